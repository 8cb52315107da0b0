// The exact tableau: the cells of the printed tableau as exact values, in every mode. Signs
// and ratios are decided on these, so a rounding leftover of the printed decimals is never
// taken for a pivot, and in fraction mode the printed cells are these values' texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "linear_program.h"
#include "value/rational.h"

struct LpExactTableau {
    LpExactTableau(uint64_t rows, uint64_t cols) : rows(rows), cols(cols), cells(rows * cols) {}
    value::Rational &at(uint64_t i, uint64_t j) { return cells[i * cols + j]; }
    const value::Rational &at(uint64_t i, uint64_t j) const { return cells[i * cols + j]; }

    uint64_t rows, cols;
    std::vector<value::Rational> cells;
    // Whether every printed number is the reduced fraction text of its value. In fraction mode
    // the printed tableau's own arithmetic keeps it so at every step (its sums, products and
    // quotients of reduced fractions are the reduced fractions of the results), so the texts
    // are then written from the values rather than computed as text: the printed tableau
    // keeps its first numbers, and each row's printed line is written anew from the values
    // when the row changes.
    bool textsFollowValues = false;
    std::vector<std::string> lines;  // the rows as printed, without their line ends
};
