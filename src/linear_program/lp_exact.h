// The exact tableau: the cells of the printed tableau as exact values, in every mode. The
// steps compute on these and decide signs and ratios on them; the printed cells are these
// values' texts: their fractions, or their decimals each rounded once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "linear_program.h"
#include "linear_program/lp_arith.h"
#include "value/rational.h"

struct LpExactTableau {
    LpExactTableau(uint64_t rows, uint64_t cols, bool fraction)
        : rows(rows), cols(cols), cells(rows * cols), fraction(fraction) {}
    value::Rational &at(uint64_t i, uint64_t j) { return cells[i * cols + j]; }
    // The printed text of a value.
    std::string shown(const value::Rational &v) { return arith.shown(v, fraction); }
    const value::Rational &at(uint64_t i, uint64_t j) const { return cells[i * cols + j]; }

    uint64_t rows, cols;
    std::vector<value::Rational> cells;
    // Whether every printed number is its value's text: always in decimals, where each is the
    // value rounded once. In fraction mode the printed tableau's own arithmetic keeps the
    // numbers the reduced fraction texts of their values at every step (its sums, products and
    // quotients of reduced fractions are the reduced fractions of the results) once they are
    // so, and only a decimal typed makes them otherwise. The texts are then written from the
    // values rather than computed as text: the printed tableau keeps its first numbers, and
    // each row's printed line is written anew from the values when the row changes.
    bool textsFollowValues = false;
    bool fraction = true;  // the values are shown as fractions, else rounded to decimals
    lp::Arith arith;
    std::vector<std::string> lines;  // the rows as printed, without their line ends
};
