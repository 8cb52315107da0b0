// The numeric terms of a sum of terms (+1, -2.5) as the arithmetic combines them: summed, and
// the products and quotients of single numbers that multiplying and dividing sums out leaves.
// Each is computed on the numbers themselves, with the digits and the answer text a typed line
// of the same numbers would give: when no evaluation is under way, as one of its own, with
// guard digits and rounded once to the precision (guard_digits.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "BigNumber.h"
#include "guard_digits.h"

namespace arith {

// The answer of `compute` (a text) as an evaluation of its own shows it, computed with guard
// digits and rounded once, or as computed when an evaluation is under way and this is one of its
// steps. `exact`, when given, is the exact value: it decides a rounding boundary.
template <typename Compute>
std::string asEvaluation(BigNumber &bn, Compute &&compute, const ExactValue *exact = nullptr) {
    std::string value;
    GuardedAnswer answer;
    answerWithGuardDigits(
        bn,
        [&]() -> const std::string * {
            value = compute();
            return &value;
        },
        answer, exact);
    return answer.kind == GuardedAnswer::Shown ? std::move(answer.shown) : value;
}

// The symbolic terms of `pieces` in their order, then the numeric ones summed into one term
// with its sign ("+3", "-0.5"); hadSymbolic and hadNumeric tell which there were.
std::vector<std::string> collectTerms(BigNumber &bn, std::vector<std::string> pieces, bool &hadSymbolic,
                                      bool &hadNumeric);

// The sum of numeric terms, each with its sign, written one after another as `terms` are.
std::string sumOfTerms(BigNumber &bn, const std::vector<std::string> &terms);

// The value of a text that is a sum of numbers (2+3, -0.5+1), as a typed line of it shows it;
// false, with nothing computed, for any other text.
bool sumOfNumberText(BigNumber &bn, const std::string &text, std::string &value);

// The value of an operand written as a numerical expression (an infix text of numbers and
// operators): a sum of numbers, a product or a quotient of two numbers (a|b is a/b), each perhaps
// in brackets, or a sum of numbers and written powers of numbers (2^(10001|1)+1), is computed
// on its numbers. Any other text comes back as it is: the evaluators hand the arithmetic
// values, so only a caller of the members with a text of its own gets there, and it keeps
// its text written.
std::string valueOfExpression(BigNumber &bn, const std::string &text);

// p + q, or p - q when `subtract`, of two sums of numbers (a number with or without its sign is
// one), as the text p+q or p-(q) would be evaluated; empty when either is no such sum.
std::string combineSums(BigNumber &bn, const std::string &p, const std::string &q, bool subtract);

// a op b for op '+', '-', '*' or '/' on the exact values when either operand holds a power that
// the fraction road writes for its size ((2|3)^(10001|1), 2^(10001|1)): the reduced fraction text,
// or the refusal of a power the arithmetic does not compute. False, with nothing written, when
// neither does or an operand has no exact value (letters, decimals), and for a zero divisor.
bool writtenPowerArithmetic(BigNumber &bn, const std::string &a, char op, const std::string &b, std::string &answer);

// The order of a and b (-1, 0 or 1) when either holds a power written for its size: on their
// exact values where both have one of at most kMaxComparedDigits (a written difference has no
// sign to read), else by their magnitudes (below).
constexpr double kMaxComparedDigits = 2e6;
bool writtenPowerOrder(BigNumber &bn, const std::string &a, const std::string &b, int &order);

// The sign and the decimal logarithm of a value's size, with a bound of the logarithm's error;
// for a power, its base n|d and exponent p|q in the form that makes equal values equal texts
// (`form`, empty when not made).
struct Magnitude {
    int sign = 0;
    double log10 = 0, error = 0;
    std::string form;
};
// A number of digits (n or n|d, with points) or a power of one to an exponent p or p|q, with a
// sign in front or inside the base's brackets: its magnitude from the logarithms of the digits.
// False for any other text, or a root of a negative base.
bool magnitudeOf(std::string_view text, Magnitude &m);
// The order of two values by their magnitudes; false when the logarithms are too close to tell
// and the forms do not show the values equal.
bool magnitudeOrder(const Magnitude &x, const Magnitude &y, int &order);

// The product of two number texts, each perhaps with a sign.
std::string productOfNumbers(BigNumber &bn, const std::string &g, const std::string &f);

// The quotient of a number text by another, each perhaps with a sign.
std::string quotientOfNumbers(BigNumber &bn, const std::string &dividend, const std::string &divisor);

}  // namespace arith
