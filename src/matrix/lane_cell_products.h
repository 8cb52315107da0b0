// Products of integer matrices whose cells have at most 105 digits, on the 52-bit products of
// AVX-512 (IFMA), four cells of a row of the product at once. The cells are read in limbs of
// 10^15 raised by 10^15, so that every limb is positive and below 2^51 as the unsigned products
// take them; each lane adds the low and the high halves of its limb products into columns, and
// what the raised limbs add (a row's and a column's limbs times 10^15, and a count times 10^30)
// is taken off as the columns settle into limbs of 10^15 (the kernels' lane loops). Where those
// are not in force, or a cell is longer, the products in limbs of 10^18 stand.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "exact_words.h"

namespace matrix_words {

// Whether the lanes are in use and the cells of a and b (canonical integers) fit them.
bool laneCellsFit(const std::vector<std::string> &a, const std::vector<std::string> &b);
// Its estimated time in nanoseconds for factors of these shapes, measured on their texts;
// infinite where the lanes are not in use or do not fit the cells.
double laneCellNs(const MatrixShape &a, const MatrixShape &b);
// a b for a rows x inner and b inner x cols, written as shortCellProductTexts writes it.
void laneCellProductTexts(const std::vector<std::string> &a, const std::vector<std::string> &b, size_t rows,
                          size_t inner, size_t cols, std::vector<std::string> &texts);

}  // namespace matrix_words
