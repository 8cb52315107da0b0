// The cell-by-cell road of the matrix product, for which the integer kernels (exact_products.h)
// stand in wherever they write its texts: each cell the running sum, from "0", of the products
// of the mode's arithmetic. Matrices of other cells (letters, decimals) keep it.
#pragma once

#include "matrix/matrix.h"

KV_Matrix plainProduct(const KV_Matrix &a, const KV_Matrix &b);
