// Expressions over matrix variables ("A+B*A", "2*A", "A^3", "A/B", "A~B"), evaluated from
// their postfix text: each operation stores its result as a temporary matrix variable,
// named after its operands; the value of the whole is printed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Calculator.h"
#include "matrix/matrix.h"

// Result codes of one operation.
constexpr int kMatrixSum = 1;
constexpr int kMatrixDifference = 2;
constexpr int kMatrixProduct = 3;  // also the quotient of two matrices
constexpr int kMatrixByScalar = 4; // a quotient with a scalar
constexpr int kMatrixPower = 5;
constexpr int kMatricesEqual = 6;
constexpr int kMatrixNoResult = 0;
constexpr int kMatrixSumShapes = -1;
constexpr int kMatrixDifferenceShapes = -2;
constexpr int kMatrixProductShapes = -3;
constexpr int kMatrixQuotientOperands = -4;
constexpr int kMatrixPowerOperands = -5;
constexpr int kMatricesNotEqual = -6;
constexpr int kMatrixMissingOperand = -7; // an operator with fewer than two operands
constexpr int kMatrixSingular = -8;       // a divisor, or the base of a negative power, without an inverse
constexpr int kMatrixZeroDivisor = -9;    // a matrix divided by a number zero
constexpr int kMatrixNoValue = -10;       // a cell without a value, or an answer its cells' values leave open

// Exponents of a matrix power: beyond them the power is refused with a message, since
// each unit of the exponent is one matrix product.
constexpr int64_t kMaxMatrixPower = 1000;

// The operation triple: operator, right operand, left operand.
using MatrixOperation = std::array<std::string, 3>;

// Applies one operator to two operand texts (matrix variables, other variables, or plain
// texts such as numbers). `result` comes in as the default 1 x 1 "0" and receives the
// result; shape messages go into the Calculator's output. Copies the engine's mode word
// into the matrix mode.
int matrixBinaryOp(Calculator &calculator, const MatrixOperation &operation, KV_Matrix &result);

// Whether the line is an expression of literals rather than one literal to store: one that
// begins with a literal and goes on with an operator ("[1,2]+[3,4]"), or that holds a literal
// as an operand further on ("2*[1,2]", "A*[1;1]", "(A+[1,0;0,1])").
bool combinesLiterals(const std::string &text);
// The literals of such an expression stored under free names (MatrixLiteral1, ...), which
// `rewritten` holds in their places; `names` and `literals` pair each name with the literal
// it holds. False after the hint for a literal that is none (nothing is stored then).
bool holdLiterals(Calculator &calculator, const std::string &text, std::string &rewritten,
                  std::vector<std::string> &names, std::vector<std::string> &literals);

// The postfix text of a symbolic line (a matrix line among them) whose normalised expression
// the engine holds: the conversion of fraction mode, or the polynomial walk's.
std::string symbolicLinePostfix(BigNumber &core);

// A command's argument that is an expression over matrix variables ("A+A", "2*A", "(A*B)^2"):
// its matrix, computed as the line would be without showing it (its steps leave no
// temporaries). None for a text that names no matrix variable and combines no literals;
// Refused after the reason in the calculator's output, Hinted after a literal's whole hint.
enum class MatrixExpressionKind { None, Computed, Refused, Hinted };
MatrixExpressionKind matrixExpressionValue(Calculator &calculator, const std::string &text, KV_Matrix &value);
