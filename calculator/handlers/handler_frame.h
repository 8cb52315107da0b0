// What the command handlers share. A handler is a few lines: start the answer, cut the
// arguments, check them, call the engine, write one block.
//
//   answer start   startAnswer: empties the output and gives the stream to write into;
//                  startBlankFreeAnswer: the same after the blanks of the command text went
//   cutting        getParenArgument (matching parenthesis), closedRest (first or last ")"),
//                  firstBracketArgument, wholeBracketArgument (typed line), twoArguments,
//                  itemList, boundParameters
//   minus          readBackMinus ("0-x" back to "-x"), cutMinus (sign kept apart)
//   numbers        boundedInteger: a text read as a machine integer in a range, checked;
//                  (the argument predicates are the engine's: call_arguments.h)
//   blocks         writeAnswer ("out> " + value + the closing), writeClosing,
//                  writeClosingBlock, writeHint with its message table (one or two
//                  arguments), writeShapeHint, writeRangeHint, writeComparisonFailure,
//                  writeUsageLine
//
// The engine's own lines (steps, echoes in its output stream) are shown before the handler's
// answer: the dispatch road puts them there after the handler (putEngineLinesFirst).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "call_arguments.h"

class Calculator;

// ---- the answer ----

// Empties the output (text and error state) and gives it: every handler starts here.
std::ostream &startAnswer(Calculator &calculator);
// Once the handler has answered: what the engine wrote into its stream (`core.outStream`) while
// the handler ran goes in front of the handler's answer in `output`, and the engine's stream is
// emptied, so that the command's answer shows everything written for it, the engine's lines
// first.
void putEngineLinesFirst(Calculator &calculator);
// The opening of the commands that read no blanks: the interpreter keeps the blanks of a
// call in the command text, so they go first; then the answer starts.
std::ostream &startBlankFreeAnswer(Calculator &calculator);

// A line end, the rule between two line ends, the prompt: the end of every block.
void writeClosing(std::ostream &out);
// The closing without its first line end, after text that already ends with one.
void writeClosingBlock(std::ostream &out);
// "out> " + value + the closing.
void writeAnswer(std::ostream &out, std::string_view value);

// ---- hints ----

// The messages of a hint block, after "hint> " and the argument text.
enum class Hint {
    NonDigit,           // " contains non digit char."
    TakenAsString,      // " contains non digit char, it is regarded as a string."
    NotDecimalNumber,   // " is not a decimal number."
    NotDecimalInteger,  // " is not a decimal integer."
    NotBinary,          // " is not a binary number."
    NotInfix,           // " is not a valid infix expression."
    NotPositiveInteger, // " is not a positive integer."
    Negative,           // " must be a nonnegative integer."
    NotPrime,           // " is not a prime."
    NotPolynomial,      // " is NOT a polynomial."
    NotPolynomialOfX,   // " is NOT a polynomial of x"
    NotPolynomialShort, // " is NOT polynomial."
    InvalidFunctionName // " is invalid function name."
};
std::string_view hintMessage(Hint hint);

// "hint> " + argument + message + the closing.
void writeHint(std::ostream &out, std::string_view argument, Hint hint);
// "hint> " + first + " or " + second + message + the closing.
void writeHint(std::ostream &out, std::string_view first, std::string_view second, Hint hint);
// "hint> " + why a number in scientific notation (1e2) is not read + the closing, when `text`
// holds one; whether it did. The symbolic roads would read 1e2 as a product with a name e2.
bool writtenScientificHint(std::ostream &out, std::string_view text);
// "hint> the input is wrong." + the closing: a call of the wrong shape.
void writeShapeHint(std::ostream &out);
// "hint> " + the engine's range message for a number that is no integer in [low, high] +
// the closing.
void writeRangeHint(std::ostream &out, std::string_view text, int64_t low, int64_t high);
// "Error: " + a + " is less than " + b + "." + the closing.
void writeComparisonFailure(std::ostream &out, std::string_view a, std::string_view b);
// "syntax> " + form + a line end: the usage line some commands add.
void writeUsageLine(std::ostream &out, std::string_view form);

// ---- cutting styles ----

// The text between the first "(" of the command text and its matching ")" (depth counted;
// text after it ignored). False, after a hint and the closing in `out`, when there is no
// "(" or the brackets never close; `argument` is then empty.
bool getParenArgument(Calculator &calculator, std::string &argument, std::ostream &out);

// Which ")" of the rest after the first "(" must be its final character.
enum class Close { First, Last };
// Everything after the first "(" (the whole text without one), whose ")" closing that "("
// (First: the brackets inside counted) or last ")" is its final character; that ")" dropped.
// False when the rest does not end so.
bool closedRest(const std::string &text, std::string &argument, Close close);

// The text between the first "(" and the first ")" of `text`; a missing ")" lets it run to
// the end, a missing "(" or a ")" before it is wrong. The tail after the ")" is ignored.
bool firstBracketArgument(const std::string &text, std::string &argument);

// The text between the first "(" and the last ")" of the typed line; with `lineEnd` the ")"
// must also be the line's final character.
bool wholeBracketArgument(const std::string &line, std::string &argument, bool lineEnd);

// "(" first "," second ")": the first "," after the "(" outside inner brackets, then the ")"
// that closes the "(" or the last ")" after it; a missing ")" lets the second run to the end.
// Texts kept as cut.
bool twoArguments(const std::string &text, std::string &first, std::string &second, Close close);
// The first "," after `from` outside brackets opened after it, npos when a ")" closes the call
// first or there is none: arguments that hold brackets of their own ((2+3)*4) are cut whole.
size_t argumentComma(const std::string &text, size_t from);
// Whether an argument is a list: a "," outside its own brackets (1,2, not gcd(8,12)).
bool isArgumentList(const std::string &argument);

// The argument cut at "," and expanded by the engine (ranges such as 3,4,...,10, items that
// are expressions evaluated); false when the engine refuses it.
bool itemList(Calculator &calculator, const std::string &argument, std::vector<std::string> &items);

// The closed rest (last ")") cut at "," into the values of the registered parameters of
// `name`, in order (missing ones empty). When the rest does not end with ")", or there are
// more values than parameters, the shape hint is written and the answer is false.
bool boundParameters(Calculator &calculator, const std::string &name, std::vector<std::string> &values,
                     std::ostream &out);
// The text after the first "(" (the whole text without one).
std::string restAfterOpen(const std::string &text);

// ---- the minus the interpreter wrote as "0-" ----

// The text with the operator "@" written as the "mod" that was typed.
std::string withTypedMod(std::string_view text);

// "0-x" (at least `minLength` bytes) becomes "-x"; true when it did.
bool readBackMinus(std::string &argument, size_t minLength = 3);
// "0-x" (at least `minLength` bytes) becomes "x"; true when the minus was cut.
bool cutMinus(std::string &argument, size_t minLength = 3);

// ---- numbers ----

// The argument as a machine integer from `low` to `high` by the engine's checked conversion;
// false, after a range hint and the closing in `out`, when it is not one.
bool boundedInteger(std::ostream &out, const std::string &argument, int64_t low, int64_t high, int64_t &value);

// The argument predicates (hasDigit, isRealArgument, isDigitsArgument, integerParts) are the
// engine's, in call_arguments.h: the script's functions of the same names check with them too.
