// The error terms of the operations a guarded evaluation calls (guard_digits.h): one row per
// operation, in error_terms.cpp. An operation's answer carries the error its kernel makes
// (noted by BigNumber::noteRounding, at most ten units of the last working decimal) plus the
// errors its operands carried in, magnified by the row's factor. The row gives log10 of that
// factor from the operands and the answer; below one, a factor is not noted.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

enum class Step : uint8_t {
    Sum,            // a + b, a - b
    Product,        // a * b
    Quotient,       // a / b
    Power,          // a ^ y
    Root,           // x ^ (1/n), n as the second operand
    Exp,            // e ^ x
    Ln,             // ln x
    SinCos,         // sin x, cos x
    TanCot,         // tan x, cot x
    FallingProduct, // x (x-1) ... y, x!
    Remainder,      // a mod b of decimals: a - |b| floor(a / |b|)
    AsComputed,     // floor, ceil, round, %, @ of integers, comparisons: defined on the values as computed
};

// What the rows read of a number text: the size of its value and whether it may carry an
// error (a text written as an integer is exact: the steps that round answer decimals).
struct Measure {
    double log10 = 0;       // log10 of |value|; NaN when the text is no number
    bool carries = false;   // not an integer text
    double value = 0;       // the value itself, roughly (exponents); NaN when no number
};
Measure measureOf(std::string_view text);

// log10 of the factor by which the step magnifies its operands' errors: minus infinity for
// none, NaN or plus infinity when it cannot be measured (a text that is no number, a factor
// past any double).
double magnification(Step step, const Measure &a, const Measure &b, const Measure &answer);
// Whether the row reads the answer (only then is it measured).
bool readsAnswer(Step step);

// The bound of an operation's answer from the bound of what it is handed: each error carried in
// (`carried`: log10 of their sum, units of the last working decimal) magnified by the row's factor
// (`factorDigits`: log10; below one it counts as one; NaN when unmeasured), plus ten units when the
// operation rounded. Minus infinity is an exact value, NaN an unmeasured one; a factor that was
// not measured matters only when an error is carried in.
double carriedError(double carried, double factorDigits, bool rounded);
// log10 of the sum of two errors given as log10.
double sumOfErrors(double a, double b);

// log10 of the magnitude of a value text: a real number, a fraction n|d or n/d, or a complex
// number a+bi, a+b*i, bi, i (the larger part); NaN for any other text, minus infinity for zero.
double log10Size(std::string_view text);

}  // namespace engine
