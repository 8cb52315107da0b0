// The error terms of the operations, one row per operation. Each row is the derivative of the
// operation, as log10 of the factor by which an error of each operand reaches the answer; an
// operand written as an integer carries no error, and a sum of two factors is bounded by twice
// the larger (the guard's two safety digits take that in).
#include "engine/error_terms.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "text_helpers.h"

namespace engine {

namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();
constexpr double kUnmeasured = std::numeric_limits<double>::quiet_NaN();

// The larger of two terms; an unmeasured term leaves the whole unmeasured.
double larger(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return kUnmeasured;
    return std::max(x, y);
}

using Row = double (*)(const Measure &a, const Measure &b, const Measure &answer);

struct ErrorTerm {
    Step step;
    bool readsAnswer;
    Row magnification;
};

// d(a b) = b da + a db
double product(const Measure &a, const Measure &b, const Measure &) {
    return larger(a.carries ? b.log10 : kNone, b.carries ? a.log10 : kNone);
}

// d(a / b) = da / b - a db / b^2
double quotient(const Measure &a, const Measure &b, const Measure &) {
    return larger(a.carries ? -b.log10 : kNone, b.carries ? a.log10 - 2 * b.log10 : kNone);
}

// d(a^y) = y a^(y-1) da + a^y ln a dy
double power(const Measure &a, const Measure &y, const Measure &) {
    if (!a.carries && !y.carries) return kNone;
    if (std::isnan(a.log10) || std::isnan(y.value)) return kUnmeasured;
    if (y.value == 0) return kNone;
    double base = kNone, exponent = kNone;
    if (a.carries) {
        // A base near zero: a power below one magnifies without bound.
        if (std::isinf(a.log10)) base = y.value >= 1 ? kNone : std::numeric_limits<double>::infinity();
        else base = std::log10(std::fabs(y.value)) + (y.value - 1) * a.log10;
    }
    if (y.carries && a.log10 != 0 && std::isfinite(a.log10))
        exponent = y.value * a.log10 + std::log10(std::fabs(a.log10) * std::log(10.0));
    return larger(base, exponent);
}

// d(x^(1/n)) = x^(1/n - 1) / n dx
double root(const Measure &x, const Measure &n, const Measure &) {
    if (!x.carries) return kNone;
    if (std::isnan(x.log10) || !(n.value >= 1)) return kUnmeasured;
    return (1 / n.value - 1) * x.log10 - std::log10(n.value);
}

// d(e^x) = e^x dx
double exponential(const Measure &x, const Measure &, const Measure &answer) {
    return x.carries ? answer.log10 : kNone;
}

// d(ln x) = dx / x
double logarithm(const Measure &x, const Measure &, const Measure &) { return x.carries ? -x.log10 : kNone; }

// d(tan x) = (1 + tan^2 x) dx, and the same for the cotangent
double tangent(const Measure &x, const Measure &, const Measure &t) {
    if (!x.carries) return kNone;
    if (std::isnan(t.log10)) return kUnmeasured;
    double digits = 2 * t.log10;
    return digits > 0 ? digits + std::log10(1 + std::pow(10.0, -digits)) : std::log10(1 + std::pow(10.0, digits));
}

// x (x-1) ... : each factor moves by the error, the product by about its value times the number
// of factors (at most |x|) per unit
double fallingProduct(const Measure &x, const Measure &, const Measure &answer) {
    if (!x.carries) return kNone;
    return answer.log10 + std::log10(1 + std::pow(10.0, x.log10));
}

// d(a - |b| floor(a / |b|)) = da - floor(a / |b|) d|b| where the floor stays (where it moves,
// the step notes it: GuardLedger::floorOpen); |floor q| <= 2 max(1, |q|)
double remainder(const Measure &a, const Measure &b, const Measure &) {
    return larger(a.carries ? 0 : kNone, b.carries ? a.log10 - b.log10 : kNone);
}

double none(const Measure &, const Measure &, const Measure &) { return kNone; }

constexpr ErrorTerm kErrorTerms[] = {
    {Step::Sum, false, none},  // adds the errors of its operands
    {Step::Product, false, product},
    {Step::Quotient, false, quotient},
    {Step::Power, false, power},
    {Step::Root, false, root},
    {Step::Exp, true, exponential},
    {Step::Ln, false, logarithm},
    {Step::SinCos, false, none},  // |d sin x| = |cos x dx| <= |dx|
    {Step::TanCot, true, tangent},
    {Step::FallingProduct, true, fallingProduct},
    {Step::Remainder, false, remainder},
    {Step::AsComputed, false, none},
};

const ErrorTerm &rowOf(Step step) {
    for (const ErrorTerm &row : kErrorTerms)
        if (row.step == step) return row;
    return kErrorTerms[0];
}

// The value of a number text roughly, from the size and the sign.
double roughValue(std::string_view t, double log10) {
    if (std::isnan(log10)) return log10;
    double magnitude = std::pow(10.0, log10);
    return isNegative(t) ? -magnitude : magnitude;
}

// The real and imaginary parts of a complex text (re+imi, re+im*i, imi, i); false for others.
bool complexParts(std::string_view t, std::string_view &re, std::string_view &im) {
    if (t.size() < 1 || t.back() != 'i') return false;
    t.remove_suffix(1);
    if (!t.empty() && t.back() == '*') t.remove_suffix(1);
    size_t sign = t.find_last_of("+-");
    if (sign == std::string_view::npos || sign == 0) {
        re = {};
        im = t;
    } else {
        re = t.substr(0, sign);
        im = t.substr(sign);
    }
    return true;
}

double partSize(std::string_view part) {
    std::string_view u = unsignedPart(part);
    if (!u.empty() && u[0] == '+') u.remove_prefix(1);
    if (u.empty()) return 0;  // "i" alone: a part of one
    return log10Size(u);
}

}  // namespace

double log10Size(std::string_view text) {
    std::string_view u = unsignedPart(text);
    if (!u.empty() && u[0] == '+') u.remove_prefix(1);
    double real = log10Magnitude(u);
    if (!std::isnan(real)) return real;
    size_t bar = findAnyOf(u, "|/");
    if (bar != std::string_view::npos && findAnyOf(u.substr(bar + 1), "|/") == std::string_view::npos) {
        double n = log10Magnitude(u.substr(0, bar)), d = log10Magnitude(u.substr(bar + 1));
        if (std::isnan(n) || std::isnan(d) || std::isinf(d)) return kUnmeasured;
        return std::isinf(n) ? n : n - d;
    }
    std::string_view re, im;
    if (!complexParts(text, re, im)) return kUnmeasured;
    double r = re.empty() ? kNone : partSize(re), i = partSize(im);
    return larger(r, i);
}

Measure measureOf(std::string_view text) {
    Measure m;
    m.log10 = log10Size(text);
    m.carries = !isIntegerText(text);
    m.value = roughValue(text, m.log10);
    return m;
}

double magnification(Step step, const Measure &a, const Measure &b, const Measure &answer) {
    return rowOf(step).magnification(a, b, answer);
}

bool readsAnswer(Step step) { return rowOf(step).readsAnswer; }

double sumOfErrors(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return kUnmeasured;
    const double high = std::max(a, b), low = std::min(a, b);
    if (low == kNone) return high;
    return high + std::log10(1 + std::pow(10.0, low - high));
}

double carriedError(double carried, double factorDigits, bool rounded) {
    constexpr double kTenUnits = 1;  // what a kernel's rounding leaves at most
    double out = carried;  // an exact operand, or an unmeasured one, stays as it is
    if (carried != kNone && !std::isnan(carried))
        out = std::isnan(factorDigits) ? kUnmeasured : carried + std::max(factorDigits, 0.0);
    return rounded ? sumOfErrors(out, kTenUnits) : out;
}

}  // namespace engine
