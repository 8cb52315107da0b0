// Matrix cells that are expressions of numbers ([sqrt(2),1;1,pi()], [2^(1/2),1/3]): the one
// door where such a cell's text becomes a value. The matrix arithmetic computes on number
// texts only; an expression cell reaches it as its value, computed by the line's own roads (the
// engine's evaluator, or the script for calls such as sqrt, exp and ln) with guard digits.
//
// An operation on such cells runs at rising working precisions: each run computes on the cells'
// values at that many decimals, exactly where it can, and the runs end when two of them show the
// same cells at the precision in force. A result cell that came out the same in both runs does
// not depend on the values of the expressions and keeps its exact text; any other is shown
// rounded once at the precision. Cells with letters stay symbolic: they are no numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "matrix/matrix.h"

namespace matrix_cells {

// A text that no number text reads, made of numbers, operators and calls (every name in it
// is followed by "("), such as sqrt(2), 2^(1/2), pi(), exp(1), ln(3) or 3^(1/3).
bool isExpressionCell(const std::string &cell);
bool hasExpressionCells(const KV_Matrix &m);

// The value of an expression cell at `decimals` decimals, rounded once (an exact value, such as
// that of (1/3) or 2^3, as its fraction); false with the reason in `why` when it has no real
// number as its value.
bool cellValue(const std::string &cell, int32_t decimals, std::string &value, std::string &why);

// The first expression cell of the matrix that has no value, with the reason; false when every
// cell has one (or none is an expression).
bool cellFault(const KV_Matrix &m, std::string &why);

// An operation on the operands, each a matrix (a number operand as a 1 x 1 matrix): false with
// the reason in `why` when it has no result.
using MatrixOperation =
    std::function<bool(const std::vector<const KV_Matrix *> &operands, KV_Matrix &result, std::string &why)>;

// The operation's result on the operands' values. Without an expression cell among them it is
// the operation on the operands as they are; with one, it runs as this file's head says, under
// the matrix mode and precision in force (those of the session's engine), in decimals: fraction mode
// keeps the exact texts that do not depend on the expressions. False with the reason when a
// cell has no value, the operation fails, or no two runs agree.
bool onCellValues(const std::vector<const KV_Matrix *> &operands, const MatrixOperation &operation,
                  KV_Matrix &result, std::string &why);

// The rank of a matrix with expression cells at the precision in force: from the cells' values
// at rising working precisions, a pivot that the precision shows as zero counting as zero, until
// two runs agree. False with the reason when a cell has no value or no two runs agree.
bool rankOnValues(const KV_Matrix &m, uint64_t &rank, std::string &why);

// The cells sorted as sortMatrixEntries sorts numbers, by their values (an expression at the
// precision's decimals and guard digits), each keeping its text. False with the reason when a cell has no value.
bool sortOnValues(KV_Matrix &m, bool ascending, int32_t mode, std::string &why);

} // namespace matrix_cells
