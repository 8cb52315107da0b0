// The simplex tableau of a program of integer coefficients as integers over one common
// denominator, the determinant of the basis: a pivot on (r, c) takes row i to
// (p a_ij - a_ic a_rj) / d, p = a_rc the new denominator and d the old one, a division that
// leaves no remainder. A step is then two products and one exact division a cell, in machine
// words, rather than a sum of fractions with its gcds; the gcd of each changed value with the
// common denominator, for the value in lowest terms, mostly follows from the gcds of its row's
// and column's factors with it (see reduce in the source). The integers are held in two words
// while they fit and in three from there (the determinants of a program of 200 constraints
// reach some 130 bits).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lp_cell.h"

namespace lp {

// Where the values that a pivot changes go, each with its row and column. Past an answer's
// cut a sink may want only the printed length of most of them: that of the fraction text
// (Cell::textLength) where `fractions`, else of the decimal rounded at `places`
// (Cell::roundedLength), counted from the integers without the value in lowest terms where
// they allow, and given to putLength.
class CellSink {
  public:
    virtual void put(uint64_t i, uint64_t j, Cell &&value) = 0;
    virtual bool wantsValue(uint64_t, uint64_t) const { return true; }
    virtual void putLength(uint64_t, uint64_t, uint64_t) {}
    bool fractions = true;
    size_t places = 0;  // at most 37

  protected:
    ~CellSink() = default;
};

class IntegerTableau {
  public:
    IntegerTableau();
    ~IntegerTableau();
    // Takes the values of `cells` (rows x cols, row by row), each row multiplied by the lcm of
    // its denominators: false, and not taken, unless each lcm is below 2^62 and each value
    // so multiplied an integer of at most 125 bits.
    bool start(const std::vector<Cell> &cells, uint64_t rows, uint64_t cols);
    // Computes the pivot on (r, c), a positive value, into the integers: false, with nothing
    // changed, where an integer would pass 189 bits (the fractions then go on alone).
    bool pivot(uint64_t r, uint64_t c);
    // Then writes the changed values into `cells`: those of the pivot row, and those of another
    // row; false where row i's values all stay (its cell of the pivot column was 0).
    void writePivotRow(std::vector<Cell> &cells) const;
    bool writeRow(uint64_t i, std::vector<Cell> &cells) const;
    void writePivotRow(CellSink &sink) const;
    bool writeRow(uint64_t i, CellSink &sink) const;
    // The value of (i, j) in lowest terms from the integers alone, whichever pivot changed it
    // last; into `cells`, the values of column j, or every value.
    Cell value(uint64_t i, uint64_t j) const;
    void writeColumn(uint64_t j, std::vector<Cell> &cells) const;
    void writeAll(std::vector<Cell> &cells) const;

  private:
    template <int K>
    class Road;
    std::unique_ptr<Road<2>> narrow_;
    std::unique_ptr<Road<3>> wide_;  // from the first pivot that passes two words
};

}  // namespace lp
