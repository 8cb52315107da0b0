// Integer matrix products of long cells in the transform domain: every cell of both factors
// transformed once (a square's once for both), the inner products of each entry multiplied
// and added up point by point, and each entry inverted once and its carries settled. Where
// few rows meet long cells, this costs about the transforms, while the residues pay for every
// prime of the bound on each cell and the products of the cells themselves transform each
// pair of cells anew.
#pragma once

#include "exact_words.h"

namespace matrix_words {

// The estimate of a b by transforms, in the nanoseconds of the other roads' estimates;
// infinity where no transform's bound holds or its spectra would take too much memory.
// A square (b is a) is transformed once.
double transformNs(const MatrixShape &a, const MatrixShape &b, bool square);

// a b (a.cols == b.rows) into c, cells in limbs; false (c left as it comes) where no plan holds.
bool transformProduct(const IntegerMatrix &a, const IntegerMatrix &b, IntegerMatrix &c);

}  // namespace matrix_words
