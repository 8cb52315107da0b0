// The simplex tableau of a program of integer coefficients as integers over one common
// denominator, the determinant of the basis: a pivot on (r, c) takes row i to
// (p a_ij - a_ic a_rj) / d, p = a_rc the new denominator and d the old one, a division that
// always leaves no remainder. A step is then two products and one exact division a cell, in
// machine words, rather than a sum of fractions with its gcds; the gcd of each changed value
// with the common denominator, for the value in lowest terms, mostly follows from the gcds of
// its row's and column's factors with it (see reduce in the source).
#pragma once

#include <cstdint>
#include <vector>

#include "lp_cell.h"

namespace lp {

class IntegerTableau {
  public:
    // Takes the values of `cells` (rows x cols, row by row): false, and not taken, unless each
    // is an integer of at most 125 bits.
    bool start(const std::vector<Cell> &cells, uint64_t rows, uint64_t cols);
    // Computes the pivot on (r, c), a positive value, into the integers: false, with nothing
    // changed, where an integer would pass 125 bits (the fractions then go on alone).
    bool pivot(uint64_t r, uint64_t c);
    // Then writes the changed values into `cells`: those of the pivot row, and those of another
    // row; false where row i's values all stay (its cell of the pivot column was 0).
    void writePivotRow(std::vector<Cell> &cells) const;
    bool writeRow(uint64_t i, std::vector<Cell> &cells) const;

  private:
    using I128 = __int128;
    // num / den_ in lowest terms, given that no prime of the large part of den_ divides num
    // unless the row's or column's flag says one may.
    Cell reduce(I128 num, bool mayShareLarge) const;

    uint64_t rows_ = 0, cols_ = 0, r_ = 0, c_ = 0;
    std::vector<I128> values_, before_;  // now and before the last pivot
    U128 den_ = 1;
    // den_'s factor 2^twos_, its odd primes below 256 with their exponents, inverses modulo
    // 2^128 and the bound a product by the inverse keeps within exactly for a multiple; its
    // large part, the rest.
    struct SmallPrime {
        U128 prime, inverse, bound;
        int exponent;
    };
    int twos_ = 0;
    std::vector<SmallPrime> small_;
    U128 large_ = 1;
    bool largeShared_ = false;                // a prime of the large part divides the old denominator
    std::vector<bool> rowShares_, columnShares_;  // gcd(old a_ic or a_rj, large part) > 1
};

}  // namespace lp
