// Products of integer matrices whose cells are a few limbs long, cell by cell in limbs of eighteen
// decimal digits. Each cell of the product adds the products of its factors' cells, limb by limb,
// into signed 128-bit column sums, with no allocation a product (half the cell products by
// Winograd's pairs where the cells are shortest), and settles the carries once a block of them; the
// cells convert from and to the decimal limbs by pairing and splitting limbs, with no change of
// base. Where the cells are short and the matrix small, this beats the residues (whose joins cost
// the square of the primes a cell) and the products of the cells one by one (an allocation and a
// sum each).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "exact_words.h"

namespace matrix_words {

// a b for a.cols == b.rows (cells in any of the three forms).
IntegerMatrix shortCellProduct(const IntegerMatrix &a, const IntegerMatrix &b);
// The same written straight into texts as IntegerMatrix::appendText writes them, row by row.
void shortCellProductTexts(const IntegerMatrix &a, const IntegerMatrix &b, std::vector<std::string> &texts);
// The same from the texts of the cells (rows x inner and inner x cols, canonical integers as
// readCanonicalIntegers takes them) of the shapes given, read straight into the limbs.
void shortCellProductTexts(const std::vector<std::string> &a, const MatrixShape &sa, const std::vector<std::string> &b,
                           const MatrixShape &sb, std::vector<std::string> &texts);
// Whether it can take the cells of factors of these shapes, and its estimated time in nanoseconds.
bool shortCellsFit(const MatrixShape &a, const MatrixShape &b);
double shortCellNs(const MatrixShape &a, const MatrixShape &b);

}  // namespace matrix_words
