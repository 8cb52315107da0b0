// The engine object of the matrix operations' cell arithmetic: its divisions, roots and
// decimal sums answer at the precision in force (getMatrixPrecision), not at the default 8.
#pragma once

#include "BigNumber.h"
#include "matrix/matrix.h"

class MatrixEngine : public BigNumber {
  public:
    MatrixEngine() { setPrecision(getMatrixPrecision()); }
};
