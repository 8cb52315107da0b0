// The shape that the matrix commands share: the kinds of an argument, the cut of the
// argument out of the line, the hint block, and a literal argument read as a matrix.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "Calculator.h"
#include "matrix/matrix.h"

namespace matrix_commands {

// The name under which a literal argument's results are kept.
constexpr char kLiteralName[] = "__Matrix__";
// Closes the literal echo of several commands: 21 dashes.
constexpr char kThinRule[] = "---------------------";

// What an argument names: a number expression (answered as a 1 x 1 case), a name looked up
// in the variable table, or the body of a matrix literal.
enum class ArgumentKind { Scalar, Name, Literal };
ArgumentKind kindOf(const std::string &argument);

std::string withoutBlanks(std::string text);
// The command text as the matrix commands cut it: the interpreter keeps the blanks of the
// line in it, and "A, r1" must read as "A,r1" (det alone keeps them).
std::string commandWithoutBlanks(const Calculator &calculator);

// The rule and prompt that close the answers of literals and computed values.
void writeClosing(std::ostream &out);
// "hint> the input is wrong." and the closing.
void writeHint(std::ostream &out);

// The text between two positions of the line; false when either is missing or they are
// not in that order.
bool between(const std::string &text, size_t open, size_t close, std::string &out);

// The ")" that closes the first "(" of the line, so that an argument with brackets of its own,
// inv((A-B)^2), is cut whole; the first ")" when none closes it.
size_t argumentClose(const std::string &line);

// The interpreter writes a leading minus as "0-": it reads "-" again.
void restoreMinus(std::string &argument);

// The name of an int or double variable stands for the number it holds, for the commands whose
// answer is a value of it (det, inv): the argument becomes that number, answered as the number
// typed. The entry keeps no determinant or reciprocal of its own to read instead (det(a) after
// a=5 was the 0 of an empty literal, inv(a) the reciprocal of nothing, infinity).
void readNumberVariable(const Calculator &calculator, std::string &argument);

// A number expression answered as itself: its text without blanks and the prompt; the
// shape hint when there is no text.
void writeScalar(std::ostream &out, const std::string &argument);

// The answer of transpose, transform and QR to a name: `answer` computes and writes it for a
// matrix variable; a name that is no variable is echoed without a prompt; "\n>> " closes
// the answer of any variable.
void answerName(Calculator &calculator, const std::string &name, const std::function<void(const KV_Matrix &)> &answer);

// The inverse of a matrix, or false with the reason in `why`: a matrix that is not square,
// or the message of the inverse itself (a singular matrix), which it prints.
bool inverseOf(const KV_Matrix &m, KV_Matrix &inverse, std::string &why);

// The determinant of a square matrix, or false with the reason in `why` (the determinant
// would answer "NaN" for any other shape).
bool determinantOf(const KV_Matrix &m, std::string &determinant, std::string &why);

// The rank of a matrix (matrix_rank), on the values of its expression cells where it has them;
// kNoRank after the reason in `out` when there is none.
uint64_t rankOf(const KV_Matrix &m, std::ostream &out);

// How a literal's columns are counted: by the literal reader, or by its first row.
enum class Columns { FromReader, FromFirstRow };

// An argument that is no name, as the commands take it: a literal's matrix, or the value of an
// expression over matrix variables (A+A, 2*A).
struct ArgumentMatrix {
    KV_Matrix m;
    bool computed = false;  // an expression's value, whose exact cells are shown rounded in decimals
    // Writes the argument's matrix, or one the command made of it, as the answer shows it: a
    // literal's cells as typed, a value's as the line that computes it would show them.
    void writeCells(std::ostream &out, const KV_Matrix &x) const;
    void printTo(std::ostream &out, const KV_Matrix &x) const;
    std::string cell(const std::string &c) const;
};

// A literal argument as a matrix: brackets taken off, variables substituted, read as the
// literal of "__Matrix__"; the matrix mode follows the engine's mode word. An expression over
// matrix variables is the matrix it computes. False, after the literal's hint in the output,
// for a text that is no matrix literal (a bracket in a cell, text after the closing bracket),
// as typed or once its variables are substituted, and after the reason for an expression
// without a matrix value.
bool literalMatrix(Calculator &calculator, std::string text, Columns columns, ArgumentMatrix &arg);

} // namespace matrix_commands
