// Exact determinants and adjugates of integer matrices in machine words: cells read straight
// from their texts into words, residues modulo word-sized primes, and each value joined from
// its residues in 128 bits while Hadamard's bound leaves it room there, in limbs beyond.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "nat/nat.h"
#include "matrix/exact.h"
#include "modular/residues.h"
#include "nat/nat.h"
#include "nat/nat_int.h"

namespace matrix_words {

using Wide = __int128;

// Cells written as integers of at most kMaxCellDigits digits after an optional '-' (leading
// zeros allowed, as the exact road reads them); false for any other cell.
constexpr size_t kMaxCellDigits = 12;
bool readIntegers(const std::vector<std::string> &cells, std::vector<int64_t> &values);

// An exact integer: in 128 bits when it was joined there, else in limbs.
struct Integer {
    bool wide = true;
    Wide value = 0;
    nat::Int big;  // when not wide

    bool isZero() const { return wide ? value == 0 : big.magnitude.empty(); }
    bool isOne() const { return wide ? value == 1 : !big.negative && nat::is_one(big.magnitude); }
    // "0", or the digits with '-' when negative.
    std::string text() const;
};

// The determinant of the n x n matrix in row order.
Integer determinant(const std::vector<int64_t> &cells, size_t n);

enum class Inverse { Singular, Found };
// The determinant and the adjugate (row order) of the n x n matrix, or Singular.
Inverse adjugate(const std::vector<int64_t> &cells, size_t n, Integer &det, std::vector<Integer> &adj);

// a / d in lowest terms for d not zero: an integer, or "p|q" / "-p|q".
std::string quotientText(const Integer &a, const Integer &d);

// ---- shared with the matrix products (exact_products.cpp) ----
// x mod p in [0, p).
uint64_t residueOf(const Integer &x, uint64_t p);
// log2 |x|; -infinity for zero.
double log2Of(const Integer &x);
// x as a rational over 1.
matrix_exact::Rational rationalOf(const Integer &x);
// Values in (-M/2, M/2] from their residues modulo the primes (M their product): in 128 bits
// up to four primes, in limbs beyond.
class Garner {
  public:
    explicit Garner(const std::vector<uint64_t> &primes);
    // `r` holds the residues (it is left changed); `t` is scratch.
    Integer value(std::vector<uint64_t> &r, std::vector<uint64_t> &t) const;

  private:
    wordmod::MixedRadix radix_;
};

}  // namespace matrix_words
