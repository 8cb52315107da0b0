// Matrix cells with letters ("x+1", "1/3+i"). The fraction arithmetic would take such a cell
// apart at its first bar as numerator|denominator ("1/3+i" as 1 over 3+i): a complex number of
// number parts computes by exact value instead, shared by every matrix operation's cell steps.
#pragma once

#include <string>

namespace matrix_complex {

// The cell operation of each kind.
enum class CellOp { Sum, Difference, Product, Quotient };

// Whether a cell has letters; the special words (Inf, NaN, undefined) are numbers of the
// arithmetic.
bool symbolicCell(const std::string &t);

// Whether a cell is a complex number of number parts, as complexCellOperation reads it.
bool complexNumberCell(const std::string &t);

// A complex cell with a fraction part (1|3+2|7i) as a decimal-mode answer shows it: each part
// rounded at the precision. False for any other cell.
bool shownComplexCell(const std::string &cell, std::string &shown);

// a op b where both are complex numbers of number parts (a number, or re+im*i in any order:
// "1/3+i", "2-3|4i", "-i", "4*i", in brackets or not), by exact value: `out` receives it as the
// complex numbers are written, with fractions (`fractions`) or decimals of the precision, a
// real value as any number cell. False for any other pair and for a division by zero, which
// the arithmetic answers.
bool complexCellOperation(CellOp op, const std::string &a, const std::string &b, std::string &out,
                          bool fractions);

}  // namespace matrix_complex
