// Exact determinants and adjugates of integer matrices in machine words: cells read straight
// from their texts into words, residues modulo word-sized primes, and each value joined from
// its residues in 128 bits while Hadamard's bound leaves it room there, in limbs beyond.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "matrix/exact.h"
#include "modular/residues.h"
#include "value/integer.h"

namespace matrix_words {

using Wide = __int128;

// Cells written as integers of at most kMaxCellDigits digits after an optional '-' (leading
// zeros allowed, as the exact road reads them); false for any other cell.
constexpr size_t kMaxCellDigits = 12;
bool readIntegers(const std::vector<std::string> &cells, std::vector<int64_t> &values);

// An integer matrix in row order, its cells held in the narrowest form that holds them all:
// one word each, 128 bits each (the joins of up to four primes), or limbs. One of the three
// vectors holds the cells.
struct IntegerMatrix {
    size_t rows = 0, cols = 0;
    std::vector<int64_t> words;
    std::vector<Wide> wides;
    std::vector<value::Integer> cells;

    bool inWords() const { return wides.empty() && cells.empty(); }
    bool isZero(size_t k) const;
    uint64_t residue(size_t k, uint64_t p) const;
    double log2Of(size_t k) const;
    // Cell k's digits, with '-' when negative.
    void appendText(size_t k, std::string &out) const;
    value::Integer integer(size_t k) const;
};

// The determinant of the n x n matrix in row order.
value::Integer determinant(const std::vector<int64_t> &cells, size_t n);

enum class Inverse { Singular, Found };
// The determinant and the adjugate (n x n) of the n x n matrix, or Singular.
Inverse adjugate(const std::vector<int64_t> &cells, size_t n, value::Integer &det, IntegerMatrix &adj);

// Cell k of a over d in lowest terms for d not zero: an integer, or "p|q" / "-p|q".
std::string quotientText(const IntegerMatrix &a, size_t k, const value::Integer &d);

// ---- shared with the matrix products (exact_products.cpp) ----
// The digits of a magnitude of up to 128 bits, nineteen at a time.
void appendMagnitude(unsigned __int128 m, std::string &out);
// Values in (-M/2, M/2] from their residues modulo the primes (M their product): in 128 bits
// up to four primes, in limbs beyond.
class Garner {
  public:
    explicit Garner(const std::vector<uint64_t> &primes);
    bool wide() const;
    // `r` holds the residues (it is left changed); `t` is scratch. wideValue only where wide().
    Wide wideValue(std::vector<uint64_t> &r, std::vector<uint64_t> &t) const;
    value::Integer value(std::vector<uint64_t> &r, std::vector<uint64_t> &t) const;

  private:
    wordmod::MixedRadix radix_;
};

}  // namespace matrix_words
