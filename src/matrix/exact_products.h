// Products and powers of integer matrices in machine words. While a bound on the entries of the
// product leaves them within 61 bits, each entry is summed in one word. Beyond, the product is
// taken modulo primes below 2^26 (the sums of up to 4096 products of residues add up in one
// word and are reduced once) and every entry joined from its residues by Garner's mixed radix,
// in 128 bits where four primes cover the bound. A power is taken by repeated squaring on the
// residues and joined once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exact_words.h"

namespace matrix_words {

// The cells as integers written as the arithmetic writes them: an optional '-' and digits
// without leading zeros ("0", "-12"; not "007", "-0" or "+3"). False for any other cell.
bool readCanonicalIntegers(const std::vector<std::string> &texts, size_t rows, size_t cols, IntegerMatrix &out);

// a * b, for a.cols == b.rows.
IntegerMatrix product(const IntegerMatrix &a, const IntegerMatrix &b);
// a * b as well: written straight as the texts of appendText where the road of short cells
// takes it (the matrix small and its cells a few limbs long); otherwise, false, its value into
// `value` and nothing written.
bool productTexts(const IntegerMatrix &a, const IntegerMatrix &b, std::vector<std::string> &texts,
                  IntegerMatrix &value);
// The same from the cells' texts (rows x inner, inner x cols; `square`: b's cells are a's),
// written straight from the texts where they are canonical integers (as above) and the road of
// short cells takes them; otherwise, false and nothing written.
bool productTexts(const std::vector<std::string> &a, size_t rows, size_t inner, const std::vector<std::string> &b,
                  size_t cols, bool square, std::vector<std::string> &texts);
// a^e of a square matrix, e >= 1.
IntegerMatrix power(const IntegerMatrix &a, uint64_t e);

}  // namespace matrix_words
