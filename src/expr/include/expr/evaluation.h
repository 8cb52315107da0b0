// The evaluator of infix texts, run on the engine: the driver's text tools, normalisation,
// tokenisers, infix to postfix, the postfix walks (numeric, fraction, complex) and the doors of the
// trigonometric functions. (The door that takes the polynomial roads too, EvalInfixExprNoOutput,
// is the polynomial folder's.)
#pragma once

#include <array>
#include <cstdint>
#include <string>

class BigNumber;

// The road of the flag kPolynBit: polynomials in several variables once names are declared for
// them, or always the main variable alone (every other name a coefficient), as the one-variable
// operations need. The roads themselves are the polynomial folder's (polynomial/infix_door.h).
enum class PolynRoad { ByDeclaredNames, MainVariable };

// ---- the evaluation driver's text tools (expr/evaluation_driver.cpp) ----
void EvalInfixExpression(BigNumber &bn, const std::string &e, std::string &v);
void replaceInExpression(BigNumber &bn, const std::string &from, const std::string &to);
void replaceAll(std::string &subject, const std::string &from, const std::string &to);
std::string charToString(char c);

// ---- exact values inside a rounded line (expr/exact_fraction.cpp) ----
// The infix text with each bracket or call that holds a floor (floor, ceil, round, a remainder, an
// integer quotient or a comparison) replaced by its exact value, where it has one, or else each of its
// arguments that has one: a floor that a run's rounding left open is taken of the exact value,
// while the rest of a line no exact text holds stays in decimals. False when nothing is replaced.
bool withExactFloors(BigNumber &engine, const std::string &text, std::string &decided);

// ---- normalisation (expr/normalisation.cpp) ----
std::string &prepareExpression(BigNumber &bn);
std::string &preparePolynExpression(BigNumber &bn);
std::string fixDecimalPoints(BigNumber &bn, const std::string &text);
std::string expandFactorialSums(BigNumber &bn, const std::string &text);
// fixDecimalPoints, then expandFactorialSums unless the first answered its message.
std::string fixedPointsAndSums(BigNumber &bn, const std::string &text);
std::string factorialSum(BigNumber &bn, int32_t n);

// ---- tokenisers (expr/tokenisers.cpp) ----
std::string tokenizeInfix(BigNumber &bn);
std::string tokenizeFractionInfix(BigNumber &bn);
std::string tokenizeSymbolicInfix(BigNumber &bn);
std::string tokenizePolynInfix(BigNumber &bn);
std::string tokenizeMultiPolynInfix(BigNumber &bn);
int percentToFraction(std::string &text);
int countPercentSigns(const std::string &text);
bool isOperatorChar(char &c);
bool isBracketBalanced(const std::string &text);

// ---- infix to postfix (expr/postfix_conversion.cpp) ----
void ConvertInfixToPostfix(BigNumber &bn);
void ConvertFractionInfixToPostfix(BigNumber &bn);
void ConvertPolynInfixToPostfix(BigNumber &bn);
void ConvertMultiPolynInfixToPostfix(BigNumber &bn);
void ConvertComplexInfixToPostfix(BigNumber &bn);
std::string InsertCommaInPostfix(BigNumber &bn);
std::string InsertCommaInPolynPostfix(BigNumber &bn);
std::string InsertCommaInMultiPolynPostfix(BigNumber &bn);
bool hasHigherPriority(const std::string &top, const std::string &incoming);
bool hasHigherCharPriority(char top, char incoming);
bool isOperandChar(char c);
bool isFractionOperandChar(char c);
bool isPolynOperandChar(char c);
bool isMultiPolynOperandChar(char c);
bool isComplexOperandChar(char c);

// ---- postfix evaluation (expr/numeric_evaluation.cpp, expr/fraction_evaluation.cpp,
//      expr/complex_evaluation.cpp) ----
// A step as a walk hands it over: 0 the operator, 1 the right operand, 2 the left one.
using OperandSlots = std::array<std::string, 3>;
std::string EvalPostfixExprNoOutput(BigNumber &bn, std::string postfixText);
std::string EvalPostfixExpression(BigNumber &bn, std::string postfixText);
std::string numericBinaryOp(BigNumber &bn, const OperandSlots &slots);
std::string EvalFractionPostfixExprNoOutput(BigNumber &bn, std::string postfixText);
std::string EvalFractionPostfixExpression(BigNumber &bn, std::string postfixText);
std::string fractionBinaryOp(BigNumber &bn, const OperandSlots &slots);
// An arithmetic step (+ - * / ^ and the integer operators) on a side without a finite value
// (Inf or NaN after a division by zero) has none either; written as a formula (Inf+1) it grew
// with every later step. An infinity keeps its sign through sums and through products and
// quotients by a nonzero real number, and a power by a positive exponent (an odd integer keeps
// a negative sign); beside a complex factor or divisor it is Inf, an infinity of no direction,
// as a complex quotient by zero is; a finite value over an infinity and an infinity to a
// negative power are 0; what has no sign or no limit is NaN. "" when both sides are finite.
std::string nonFiniteStep(const std::string &op, const std::string &a, const std::string &b);
// While one lives on its thread, the numerical walk computes a step on a side without a finite
// value beside a number as nonFiniteStep does: the lines of complex numbers, which the script
// does not compute, are answered as every other typed line is. The walk alone keeps such a word
// as a term of the digit arithmetic (Inf+1).
class NonFiniteAsValues {
  public:
    NonFiniteAsValues();
    ~NonFiniteAsValues();
    NonFiniteAsValues(const NonFiniteAsValues &) = delete;
    NonFiniteAsValues &operator=(const NonFiniteAsValues &) = delete;

  private:
    bool saved;
};
// A comparison (< > ~, answered "1" or "0") with a side without a finite value: -Inf is below
// every number and Inf above it, NaN compares with nothing. "" when both sides are finite or a
// side is a complex number (which has no order).
std::string nonFiniteComparison(const std::string &op, const std::string &a, const std::string &b);
// Inf, NaN or ∞, with or without a sign, or undefined: a text with no finite value.
bool isNonFiniteText(std::string_view text);
// A step of real arithmetic (+ - * / ^, or a comparison ~ < > answered "1" or "0") of which
// an operand is a fraction text (1|2) or an exact root (1|(2*sqrt(2)), the square root of a
// fraction), or a complex number with such parts (in fraction mode any complex number): true
// with its value in the result text, exact where a text holds it, else in decimals (noted as a
// step that left the exact values). False for any other pair.
bool exactTextStep(BigNumber &bn, char op, const std::string &a, const std::string &b);
// A number with an imaginary part as the arithmetic reads one: 3i, 2.5-1.41421356*i,
// 2*sqrt(3)*i, 1|2+3|4i.
bool isComplexNumberText(const std::string &text);
// The value of a text whose only letters are the imaginary unit (isComplexInfix, tools.h) in
// the engine's mode: exact in fraction mode where a text holds it ("56|145-82|145i"), else in
// decimals with guard digits ("0.38620690-0.56551724i").
std::string complexValue(BigNumber &bn, const std::string &text);
std::string complexPostfixEval(BigNumber &bn, std::string postfixText);
std::string complexBinaryOp(BigNumber &bn, const OperandSlots &slots);

// ---- the doors of the trigonometric functions and the double-angle texts of a symbolic
//      angle (expr/trig_doors.cpp); the values are the elementary folder's ----
const char *cosDoubleAngleText(BigNumber &bn, const char *angle);
const char *sinDoubleAngleText(BigNumber &bn, const char *angle);
std::string &cosine(BigNumber &bn, const std::string &x);
std::string &sine(BigNumber &bn, const std::string &x);
std::string &tangent(BigNumber &bn, const std::string &x);
std::string &cotangent(BigNumber &bn, const std::string &x);
