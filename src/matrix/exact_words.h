// Exact determinants and adjugates of small integer matrices in machine words: cells read
// straight from their texts into words, residues modulo a few word-sized primes, and the
// answer joined in 128 bits. Only when Hadamard's bound leaves the answer room in 128 bits;
// otherwise the caller takes the road of limbs (matrix/exact.h), which gives the same values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace matrix_words {

using Wide = __int128;

// Cells written as integers of at most kMaxCellDigits digits after an optional '-' (leading
// zeros allowed, as the exact road reads them); false for any other cell.
constexpr size_t kMaxCellDigits = 12;
bool readIntegers(const std::vector<std::string> &cells, std::vector<int64_t> &values);

// The determinant of the n x n matrix in row order; false when it may not fit.
bool determinant(const std::vector<int64_t> &cells, size_t n, Wide &det);

enum class Inverse { Unfit, Singular, Found };
// The determinant and the adjugate (row order) of the n x n matrix, or Singular.
Inverse adjugate(const std::vector<int64_t> &cells, size_t n, Wide &det, std::vector<Wide> &adj);

// "0", or the digits with '-' when negative.
std::string integerText(Wide value);
// a / d in lowest terms for d not zero: an integer, or "p|q" / "-p|q".
std::string quotientText(Wide a, Wide d);

}  // namespace matrix_words
