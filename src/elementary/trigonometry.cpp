// Cosine, sine, tangent and cotangent of an angle text: exact texts at rational multiples
// of pi with denominators up to 6, 8, 10 and 12 (and the degrees that reduce to them), values
// to the precision for numbers in radians, and symbolic answers for everything else. A
// quotient of texts is written so that it reads as the quotient of their values.
//
// In radians the value is computed with guard digits and rounded half up to the
// precision: the angle is reduced by whole turns with as many stored digits of pi as its
// size needs, folded into the first eighth of a turn, and summed by binary splitting.
// The doors (cosine and the others, expr/evaluation.h) live with the evaluator, which writes out the
// double-angle texts of a symbolic angle (expr/trig_doors.cpp).
#include <cmath>
#include <numeric>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "angle_text.h"
#include "elementary/trig_text.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "globals.h"
#include "nat/nat.h"
#include "realfn/elementary_common.h"
#include "realfn/real_functions.h"
#include "text_helpers.h"
#include "tools.h"

using namespace engine;
using nat::Nat;

using elementary::DoubleAngleText;
using elementary::Trig;

namespace {

struct ExactRow {
    unsigned denominator;
    unsigned residue;  // numerator modulo 2 * denominator
    const char *cosine;
    const char *sine;
};

constexpr ExactRow kExactTable[] = {
    {1, 0, "1", "0"},
    {1, 1, "-1", "0"},
    {2, 1, "0", "1"},
    {2, 3, "0", "-1"},
    {3, 1, "1/2", "sqrt(3)/2"},
    {3, 2, "-1/2", "sqrt(3)/2"},
    {3, 4, "-1/2", "-sqrt(3)/2"},
    {3, 5, "1/2", "-sqrt(3)/2"},
    {4, 1, "sqrt(2)/2", "sqrt(2)/2"},
    {4, 3, "-sqrt(2)/2", "sqrt(2)/2"},
    {4, 5, "-sqrt(2)/2", "-sqrt(2)/2"},
    {4, 7, "sqrt(2)/2", "-sqrt(2)/2"},
    {5, 1, "(sqrt(5)+1)/4", "1/2*sqrt((5-sqrt(5))/2)"},
    {5, 2, "(sqrt(5)-1)/4", "1/2*sqrt((5+sqrt(5))/2)"},
    {5, 3, "(1-sqrt(5))/4", "1/2*sqrt((5+sqrt(5))/2)"},
    {5, 4, "-(sqrt(5)+1)/4", "1/2*sqrt((5-sqrt(5))/2)"},
    {5, 6, "-(sqrt(5)+1)/4", "-1/2*sqrt((5-sqrt(5))/2)"},
    {5, 7, "(1-sqrt(5))/4", "-1/2*sqrt((5+sqrt(5))/2)"},
    {5, 8, "(sqrt(5)-1)/4", "-1/2*sqrt((5+sqrt(5))/2)"},
    {5, 9, "(sqrt(5)+1)/4", "-1/2*sqrt((5-sqrt(5))/2)"},
    {6, 1, "sqrt(3)/2", "(1/2)"},
    {6, 5, "-sqrt(3)/2", "(1/2)"},
    {6, 7, "-sqrt(3)/2", "(-1/2)"},
    {6, 11, "sqrt(3)/2", "(-1/2)"},
    // pi/8 and 3pi/8: sqrt(2+sqrt(2))/2 and sqrt(2-sqrt(2))/2
    {8, 1, "sqrt(2+sqrt(2))/2", "sqrt(2-sqrt(2))/2"},
    {8, 3, "sqrt(2-sqrt(2))/2", "sqrt(2+sqrt(2))/2"},
    {8, 5, "-sqrt(2-sqrt(2))/2", "sqrt(2+sqrt(2))/2"},
    {8, 7, "-sqrt(2+sqrt(2))/2", "sqrt(2-sqrt(2))/2"},
    {8, 9, "-sqrt(2+sqrt(2))/2", "-sqrt(2-sqrt(2))/2"},
    {8, 11, "-sqrt(2-sqrt(2))/2", "-sqrt(2+sqrt(2))/2"},
    {8, 13, "sqrt(2-sqrt(2))/2", "-sqrt(2+sqrt(2))/2"},
    {8, 15, "sqrt(2+sqrt(2))/2", "-sqrt(2-sqrt(2))/2"},
    // pi/10 and 3pi/10, written as the values of pi/5 and 2pi/5 they share
    {10, 1, "1/2*sqrt((5+sqrt(5))/2)", "(sqrt(5)-1)/4"},
    {10, 3, "1/2*sqrt((5-sqrt(5))/2)", "(sqrt(5)+1)/4"},
    {10, 7, "-1/2*sqrt((5-sqrt(5))/2)", "(sqrt(5)+1)/4"},
    {10, 9, "-1/2*sqrt((5+sqrt(5))/2)", "(sqrt(5)-1)/4"},
    {10, 11, "-1/2*sqrt((5+sqrt(5))/2)", "(1-sqrt(5))/4"},
    {10, 13, "-1/2*sqrt((5-sqrt(5))/2)", "-(sqrt(5)+1)/4"},
    {10, 17, "1/2*sqrt((5-sqrt(5))/2)", "-(sqrt(5)+1)/4"},
    {10, 19, "1/2*sqrt((5+sqrt(5))/2)", "(1-sqrt(5))/4"},
    // pi/12 and 5pi/12: (sqrt(6)+sqrt(2))/4 and (sqrt(6)-sqrt(2))/4
    {12, 1, "(sqrt(6)+sqrt(2))/4", "(sqrt(6)-sqrt(2))/4"},
    {12, 5, "(sqrt(6)-sqrt(2))/4", "(sqrt(6)+sqrt(2))/4"},
    {12, 7, "(sqrt(2)-sqrt(6))/4", "(sqrt(6)+sqrt(2))/4"},
    {12, 11, "-(sqrt(6)+sqrt(2))/4", "(sqrt(6)-sqrt(2))/4"},
    {12, 13, "-(sqrt(6)+sqrt(2))/4", "(sqrt(2)-sqrt(6))/4"},
    {12, 17, "(sqrt(2)-sqrt(6))/4", "-(sqrt(6)+sqrt(2))/4"},
    {12, 19, "(sqrt(6)-sqrt(2))/4", "-(sqrt(6)+sqrt(2))/4"},
    {12, 23, "(sqrt(6)+sqrt(2))/4", "(sqrt(2)-sqrt(6))/4"},
};

// The tangent at t units of pi/120 (0 <= t < 60), and its negation, the tangent at 120 - t
// units. 60 units (pi/2) is a pole; denominators past 12 have no row.
struct TangentRow {
    unsigned units;
    const char *value;
    const char *negated;
};

constexpr TangentRow kTangentTable[] = {
    {0, "0", "0"},
    {10, "2-sqrt(3)", "sqrt(3)-2"},
    {12, "sqrt(25-10*sqrt(5))/5", "-sqrt(25-10*sqrt(5))/5"},
    {15, "sqrt(2)-1", "1-sqrt(2)"},
    {20, "sqrt(3)/3", "-sqrt(3)/3"},
    {24, "sqrt(5-2*sqrt(5))", "-sqrt(5-2*sqrt(5))"},
    {30, "1", "-1"},
    {36, "sqrt(25+10*sqrt(5))/5", "-sqrt(25+10*sqrt(5))/5"},
    {40, "sqrt(3)", "-sqrt(3)"},
    {45, "sqrt(2)+1", "-sqrt(2)-1"},
    {48, "sqrt(5+2*sqrt(5))", "-sqrt(5+2*sqrt(5))"},
    {50, "2+sqrt(3)", "-2-sqrt(3)"},
};

struct Shortcut {
    const char *angle;
    const char *answer;
};

constexpr Shortcut kCosineShortcuts[] = {
    {"0.5pi", "0"}, {"1/2pi", "0"}, {"1|2pi", "0"}, {"90d", "0"}, {"270d", "0"}, {"0", "1"},
    {"0pi", "1"},   {"2pi", "1"},   {"0d", "1"},    {"pi", "-1"}, {"1pi", "-1"}, {"180d", "-1"},
};

constexpr Shortcut kSineShortcuts[] = {{"0", "0"}, {"pi", "0"}, {"-pi", "0"}, {"-0", "0"}, {"+0", "0"}};

const char *const kTodo = "TODO...";
const char *const kZeroOverZero = "Error> 0/0 is NOT allowed.";
const char *const kUndetermined = "undetermined";
using elementary::kPiTooShort;

template <size_t N> const char *shortcut(const Shortcut (&table)[N], const std::string &x) {
    for (const Shortcut &s : table)
        if (x == s.angle) return s.answer;
    return nullptr;
}

// The angle a/b pi as a whole number of units of pi/120 modulo two turns (zero tested by
// value, so leading zeros do not matter); otherwise the message that answers for it. The
// fraction reduces to a denominator dividing 120 exactly when 120a/b is a whole number: one
// product and one division, no greatest common divisor of long numbers.
const char *piUnits(const Nat &a, const Nat &b, unsigned &units) {
    units = 0;
    if (a.empty()) return b.empty() ? kZeroOverZero : nullptr;
    if (b.empty()) return kUndetermined;
    Nat a120 = a, m, rest, ignored;
    nat::mul_small(a120, 120);
    nat::divmod(a120, b, m, rest);
    if (!rest.empty()) return kTodo;
    units = nat::divmod_small(m, 240, ignored);
    return nullptr;
}

// The exact text of the sine or cosine at a number of units of pi/120.
const char *exactTrig(unsigned units, Trig f) {
    unsigned g = std::gcd(units % 120, 120u);
    unsigned denominator = 120 / g, residue = units / g;
    for (const ExactRow &row : kExactTable)
        if (row.denominator == denominator && row.residue == residue) return f == Trig::Cos ? row.cosine : row.sine;
    return kTodo;  // denominators 15, 20, 24, 30, 40, 60 and 120
}

// The exact tangent at a number of units of pi/120, or null at a pole or where no row is.
const char *exactTangent(unsigned units) {
    unsigned t = units % 120;
    bool negated = t > 60;
    if (negated) t = 120 - t;
    for (const TangentRow &row : kTangentTable)
        if (row.units == t) return negated ? row.negated : row.value;
    return nullptr;
}

// The angle of a pi or degree text (without a leading "-") as the fraction a/b of pi; false
// for any other text.
bool piFraction(const std::string &x, Nat &a, Nat &b) {
    angles::PiAngle pi;
    angles::DegreeAngle degrees;
    if (angles::matchPiAngle(x, pi)) {
        switch (pi.form) {
        case angles::PiAngle::Whole:
            a = nat::from_decimal(pi.numerator);
            b = Nat{1};
            break;
        case angles::PiAngle::Decimal:
            a = nat::from_decimal(pi.numerator + pi.denominator);
            b = nat::pow10(pi.denominator.size());
            break;
        case angles::PiAngle::Fraction:
            a = nat::from_decimal(pi.numerator);
            b = nat::from_decimal(pi.denominator);
            break;
        }
        return true;
    }
    if (angles::matchDegreeAngle(x, degrees)) {  // d degrees are d/180 pi
        a = nat::from_decimal(degrees.whole + degrees.decimals);
        b = nat::shift_decimal(nat::from_u64(180), degrees.decimals.size());
        return true;
    }
    return false;
}

// ---- radians ----

using realfn::SinCos;
using realfn::sinCosOf;

std::string radians(const std::string &x, Trig f, size_t decimals) {
    if (decimals > kMaxPrecision) return precisionMessage(f == Trig::Cos ? "cos" : "sin");
    std::string out;
    if (!realfn::sinOrCosText(x, f == Trig::Cos, decimals, out)) return kPiTooShort;
    return out;
}

// The text of a/b pi moved into the first turn (of a/b itself when not `timesPi`), with two
// decimals more than `decimals`, within one unit of the `decimals`-th; false when the stored
// pi is too short.
bool angleText(const Nat &a, const Nat &b, bool timesPi, size_t decimals, std::string &out) {
    Nat turns, r, pi, x, rest;
    if (timesPi) {
        nat::divmod(a, nat::add(b, b), turns, r);  // a/b pi = 2 turns pi + r/b pi, r/b below 2
        if (!realfn::piAt(decimals + 2, pi)) return false;
        nat::divmod(nat::mul(pi, r), b, x, rest);  // within 3 units of the scale decimals + 2
    } else {
        nat::divmod(nat::mul(a, nat::pow10(decimals + 2)), b, x, rest);
    }
    std::string digits = nat::to_decimal(x, decimals + 3);
    out = digits.substr(0, digits.size() - decimals - 2) + "." + digits.substr(digits.size() - decimals - 2);
    return true;
}

// sin or cos of a/b pi where no exact text is tabled, or of a/b radians when not `timesPi`:
// the value to the precision. The angle's text is a hundred times finer than the scale the
// value is summed at, so its error stays far within the kernel's bound.
std::string rationalAngle(BigNumber &bn, const Nat &a, const Nat &b, Trig f, bool timesPi = true) {
    size_t decimals;
    if (!precisionDecimals(bn.getPrecision(), decimals)) return precisionMessage(f == Trig::Cos ? "cos" : "sin");
    std::string out;
    auto compute = [&](size_t guard, value::Decimal &v) {
        const size_t scale = decimals + guard;
        std::string angle;
        elementary::RealText r;
        SinCos sc;
        if (!angleText(a, b, timesPi, scale + 2, angle) || !elementary::splitReal(angle, r) || !sinCosOf(r, scale, sc))
            return false;
        v = f == Trig::Cos ? sc.cosine : sc.sine;
        v.radius = nat::from_u64(realfn::kKernelError + 1);
        return true;
    };
    if (!realfn::decideWithGuards(decimals, realfn::LastDigit::Rounded, compute, out)) return kPiTooShort;
    bn.noteRounding();
    return out;
}

// A fraction of digits n|d (or n/d) with a denominator other than zero: a number of radians,
// as a fraction walk writes one.
bool fractionAngle(const std::string &x, Nat &n, Nat &d) {
    const size_t bar = findAnyOf(x, "|/");
    if (bar == std::string::npos || bar == 0 || bar + 1 == x.size() || !isAllDigits(x.substr(0, bar)) ||
        !isAllDigits(x.substr(bar + 1)))
        return false;
    n = nat::from_decimal(x.substr(0, bar));
    d = nat::from_decimal(x.substr(bar + 1));
    return !d.empty();
}

// ---- the text road ----

std::string trig(BigNumber &bn, const std::string &x, Trig f, DoubleAngleText doubleAngle);

// The sine of a negative angle is the negated sine of the positive one, negated as text.
std::string negateText(const std::string &s) {
    if (s == "0" || s == "+0" || s == "-0" || isMessageText(s)) return s;  // a message is passed on
    if (s == "-" || s == "+") return "err";
    if (startsWith(s, '-')) return s.substr(1);
    return "-" + s;
}

std::string symbolic(BigNumber &bn, const std::string &x, Trig f, DoubleAngleText doubleAngle) {
    const char *key = f == Trig::Cos ? "cos(2x)" : "sin(2x)";
    const char *identity = f == Trig::Cos ? "cos^2(x)-sin^2(x)" : "2sin(x)*cos(x)";
    const std::string *claimed = claimed_right_side(key);
    if (doubleAngle && claimed && *claimed == identity) return doubleAngle(bn, x, f);
    return (f == Trig::Cos ? "cos(" : "sin(") + x + ")";
}

// A negative angle: its leading '-' characters come off a number, a pi or degree text or a
// single term (each one flips the sign of a sine); a sum of terms is multiplied by -1 so
// that every term changes its sign. A product that still begins with '-' is not taken
// further: the angle stays symbolic.
std::string negativeAngle(BigNumber &bn, const std::string &x, Trig f, DoubleAngleText doubleAngle) {
    size_t signs = x.find_first_not_of('-');
    std::string rest = x.substr(signs == std::string::npos ? x.size() : signs);
    angles::PiAngle pi;
    angles::DegreeAngle degrees;
    if (isRealNumber(rest) || angles::matchPiAngle(rest, pi) || angles::matchDegreeAngle(rest, degrees) ||
        splitTerms(rest).size() == 1) {
        std::string positive = trig(bn, rest, f, doubleAngle);
        return f == Trig::Sin && (x.size() - rest.size()) % 2 == 1 ? negateText(positive) : positive;
    }
    std::string product = multiplication(bn, x, "-1");
    if (product.empty() || isNegative(product)) return symbolic(bn, x, f, doubleAngle);
    std::string positive = trig(bn, product, f, doubleAngle);
    return f == Trig::Cos ? positive : negateText(positive);
}

std::string trig(BigNumber &bn, const std::string &x, Trig f, DoubleAngleText doubleAngle) {
    if (const char *s = f == Trig::Cos ? shortcut(kCosineShortcuts, x) : shortcut(kSineShortcuts, x)) return s;
    if (isNegative(x)) return negativeAngle(bn, x, f, doubleAngle);
    Nat a, b;
    if (piFraction(x, a, b)) {
        unsigned units = 0;
        const char *message = piUnits(a, b, units);
        const char *text = message ? message : exactTrig(units, f);
        return text == kTodo ? rationalAngle(bn, a, b, f) : text;
    }
    if (isRealNumber(x)) {
        size_t decimals;
        precisionDecimals(bn.getPrecision(), decimals);  // radians() answers the cap
        bn.noteRounding();
        // a zero (00.0, a product's text) has no significant digit to look further for
        if (isZeroValue(x)) return radians(x, f, decimals);
        // a small value keeps its significant digits within a guarded evaluation
        return significantAnswer(bn, decimals, [&](size_t d) { return radians(x, f, d); });
    }
    if (fractionAngle(x, a, b)) {
        if (a.empty()) return f == Trig::Cos ? "1" : "0";
        return rationalAngle(bn, a, b, f, false);
    }
    return symbolic(bn, x, f, doubleAngle);
}

// Whether the text is one operand as it stands: a number, a name, a call or a bracket
// that encloses all of it. Anything else is put in brackets before it stands beside a "/".
bool isOneOperand(const std::string &t) {
    if (isRealNumber(t)) return true;
    size_t i = 0;
    while (i < t.size() && isNameChar(t[i])) i++;
    if (i == t.size()) return i > 0;
    if (t[i] != '(' || t.back() != ')') return false;
    int depth = 0;
    for (size_t j = i; j < t.size(); j++) {
        if (t[j] == '(') depth++;
        else if (t[j] == ')' && --depth == 0) return j + 1 == t.size();
    }
    return false;
}

// Whether a "+" or "-" joins terms of the text outside brackets (a leading sign does not).
bool hasOuterSum(const std::string &t) {
    int depth = 0;
    for (size_t j = 0; j < t.size(); j++) {
        if (t[j] == '(') depth++;
        else if (t[j] == ')') depth--;
        else if (depth == 0 && j > 0 && (t[j] == '+' || t[j] == '-')) return true;
    }
    return false;
}

// The quotient of two texts that are not both numbers, written so that it reads as their
// quotient: a sum as the dividend and anything but one operand as the divisor in brackets.
std::string quotientText(std::string dividend, std::string divisor) {
    for (std::string *t : {&dividend, &divisor})  // a double-angle text ends its line
        while (!t->empty() && t->back() == '\n') t->pop_back();
    std::string left = hasOuterSum(dividend) ? "(" + dividend + ")" : dividend;
    std::string right = isOneOperand(divisor) ? divisor : "(" + divisor + ")";
    return left + "/" + right;
}

// tan (or cot) of a number in radians: the quotient of sine and cosine carried with as
// many more digits as the divisor has leading zeros, so that the quotient keeps the
// precision near the poles too. `tooClose` tells a divisor too small to resolve within
// the digit limit from a pi too short.
bool quotientApprox(const elementary::RealText &x, bool negative, size_t scale, bool cot, value::Decimal &out,
                    bool &tooClose) {
    // Away from the poles eight digits more are enough, at once; a divisor with leading zeros
    // takes twice as many more. Only a divisor not yet seen at all doubles the digits: doubling
    // every time computed each value twice and refused every tangent past half the limit
    // (tan(1) at 60000 decimals was "too close to a pole").
    size_t s = scale + 8;
    for (;;) {
        SinCos sc;
        if (!sinCosOf(x, s, sc)) return false;
        const value::Decimal &num = cot ? sc.cosine : sc.sine, &den = cot ? sc.sine : sc.cosine;
        size_t digits = nat::decimal_digits(den.magnitude);
        size_t zeros = s - std::min(s, digits);
        size_t needed = scale + 2 * zeros + 8;
        if (digits < 8 || s < needed) {
            s = digits < 8 ? std::max(needed, 2 * s) : needed;
            if (s > elementary::kMaxAnswerDigits) {
                tooClose = true;
                return false;
            }
            continue;
        }
        // d(n/d) = (dn + q dd) / d: with both errors E units, E (1 + q) / d units of q
        Nat q = realfn::divScaled(num.magnitude, den.magnitude, s), e, rest;
        Nat spread = nat::mul(nat::from_u64(realfn::kKernelError), nat::add(nat::pow10(s), q));
        nat::divmod(spread, den.magnitude, e, rest);
        nat::add_small(e, 2);
        bool neg = (num.negative != den.negative) != negative;
        out = value::Decimal{q, s, neg && !q.empty()};
        out.radius = e;
        return true;
    }
}

// tan (or cot) of a/b pi where no exact text is tabled (never a pole: those are), or of a/b
// radians when not `timesPi` (never a pole either: pi is no fraction), to the precision.
// quotientApprox sums at up to twice the scale and more digits near a pole (at most twice the
// digits of b), so the angle's text carries that many. A value is no fraction in any mode.
std::string rationalQuotient(BigNumber &bn, const Nat &a, const Nat &b, bool negative, bool cot, bool timesPi = true) {
    size_t decimals;
    if (!precisionDecimals(bn.getPrecision(), decimals)) return precisionMessage(cot ? "cot" : "tan");
    const size_t extra = 2 * nat::decimal_digits(b) + 24;
    std::string out;
    bool tooClose = false;
    auto compute = [&](size_t guard, value::Decimal &v) {
        const size_t scale = decimals + guard;
        std::string angle;
        elementary::RealText r;
        return angleText(a, b, timesPi, 2 * scale + extra, angle) && elementary::splitReal(angle, r) &&
               quotientApprox(r, negative, scale, cot, v, tooClose);
    };
    if (!realfn::decideWithGuards(decimals, realfn::LastDigit::Rounded, compute, out)) {
        if (tooClose) return "Error> the angle is too close to a pole of " + std::string(cot ? "cot" : "tan") + ".";
        return kPiTooShort;
    }
    bn.noteRounding();
    return out;
}

// Whether a number in radians is a pole of tan (cot) cut or rounded to its own d decimals:
// within m + 1 units of its last decimal of the pole m pi of cot, or of (m - 1/2) pi of tan
// (m + 1 cuts of pi make at most that error), for m + 1 up to 10^(d/2), d/2 rounded up. Only a
// number with as many decimals as the engine computes with is so read, as pi() is pi cut there
// (cot(pi()) is the pole, not the cotangent of the cut); a number typed with fewer is the number
// it is, its tangent computed however near the pole it lies.
bool atPole(const elementary::RealText &x, size_t decimals, bool cot) {
    const size_t d = x.fraction.size();
    if (d < decimals) return false;
    // At this scale the error of m pi (m below 10^integer digits) is far below a unit of x.
    const size_t s = d + 4 + x.integer.size();
    Nat pi, m, rest;
    if (!realfn::piAt(s, pi)) return false;
    Nat y = elementary::toScaled(x, s, false).magnitude;
    if (!cot) {  // tan x has its poles where x + pi/2 is a multiple of pi
        Nat half;
        nat::divmod_small(pi, 2, half);
        y = nat::add(y, half);
    }
    nat::divmod(nat::add(nat::add(y, y), pi), nat::add(pi, pi), m, rest);  // the nearest multiple
    // Only a small multiple: a window of m + 1 units past 10^(d/2) would take in numbers that
    // merely lie near a pole (10^40/3 is within 10^39 units of one at any number of decimals).
    const Nat window = nat::add(m, Nat{1});
    if (nat::compare(window, nat::pow10((d + 1) / 2)) > 0) return false;
    const Nat pole = nat::mul(m, pi);
    const Nat distance = nat::compare(y, pole) >= 0 ? nat::sub(y, pole) : nat::sub(pole, y);
    return nat::compare(distance, nat::mul(nat::pow10(s - d), window)) < 0;
}

// Whether a number that earlier steps rounded (pi/2 as a line computes it) lies within its
// error of the pole of tan (cot) nearest to it: then no digit it carries tells it from the pole,
// however many decimals the rounding wrote (the cut pi halved ends in one decimal more).
bool withinErrorOfPole(BigNumber &bn, const engine::Operation *op, const elementary::RealText &x,
                       bool negative, size_t decimals, bool cot) {
    if (op == nullptr || !op->counts()) return false;
    const size_t s = std::max(x.fraction.size(), decimals) + x.integer.size() + 5;
    Nat pi, m, rest, half;
    if (!realfn::piAt(s, pi)) return false;
    const Nat y = elementary::toScaled(x, s, false).magnitude;
    nat::divmod_small(pi, 2, half);
    // the nearest multiple m of pi to x, or to x + pi/2 for tan, whose poles lie at (m - 1/2) pi
    const Nat shifted = cot ? y : nat::add(y, half);
    nat::divmod(nat::add(nat::add(shifted, shifted), pi), nat::add(pi, pi), m, rest);
    Nat pole = nat::mul(m, pi);
    if (!cot) pole = nat::sub(pole, half);  // m is at least 1 for x >= 0
    const std::string sign = negative ? "-" : "", digits = nat::to_decimal(pole, s + 1);
    const std::string text = sign + digits.substr(0, digits.size() - s) + "." + digits.substr(digits.size() - s);
    const std::string number =
        sign + (x.integer.empty() ? "0" : x.integer) + (x.fraction.empty() ? "" : "." + x.fraction);
    return noteOpenPoint(bn, *op, number, text.c_str());
}

// The sign of tan (cot) just off the pole does not exist: the pole is answered as the division
// of the value beside it by zero, +Inf or -Inf as the exact angles give it (cot(pi) is -Inf).
std::string poleAnswer(BigNumber &bn, const elementary::RealText &x, size_t decimals, bool negative, bool cot) {
    SinCos sc;
    const bool dividendNegative = sinCosOf(x, decimals + 2, sc) && (cot ? sc.cosine : sc.sine).negative;
    return real_division(bn, dividendNegative != negative ? "-1" : "1", "0");
}

std::string quotient(BigNumber &bn, const std::string &x, bool cot, DoubleAngleText doubleAngle,
                     const engine::Operation *op) {
    bool negative = isNegative(x);
    std::string magnitude = negative ? x.substr(1) : x;
    elementary::RealText r;
    // Numbers in radians: the quotient of the values, not of their rounded texts. Zero
    // keeps the division of the texts, whose zero divisor answers for itself.
    if (elementary::splitReal(magnitude, r) && !(negative && startsWith(magnitude, '+')) && !elementary::isZero(r)) {
        size_t decimals;
        if (!precisionDecimals(bn.getPrecision(), decimals)) return precisionMessage(cot ? "cot" : "tan");
        if (atPole(r, decimals, cot) || withinErrorOfPole(bn, op, r, negative, decimals, cot))
            return poleAnswer(bn, r, decimals, negative, cot);
        bool tooClose = false;
        bool failed = false;
        // a small value keeps its significant digits within a guarded evaluation
        std::string out = significantAnswer(bn, decimals, [&](size_t d) -> std::string {
            std::string text;
            auto compute = [&](size_t guard, value::Decimal &a) {
                return quotientApprox(r, negative, d + guard, cot, a, tooClose);
            };
            failed = !realfn::decideWithGuards(d, realfn::LastDigit::Rounded, compute, text);
            return text;
        });
        if (failed)
            return tooClose ? "Error> " + x + " is too close to a pole of " + (cot ? "cot" : "tan") + "." : kPiTooShort;
        bn.noteRounding();
        // A value in radians is no fraction in any mode: its decimals are cut, not exact.
        return out;
    }
    Nat a, b;
    if (fractionAngle(magnitude, a, b) && !a.empty()) return rationalQuotient(bn, a, b, negative, cot, false);
    // A pi or degree angle with a tabled tangent: its text.
    size_t signs = x.find_first_not_of('-');
    if (signs != std::string::npos && piFraction(x.substr(signs), a, b)) {
        unsigned units = 0;
        const char *message = piUnits(a, b, units);
        if (message == kTodo) return rationalQuotient(bn, a, b, signs % 2 == 1, cot);
        if (!message) {
            if (signs % 2 == 1) units = (240 - units) % 240;  // each "-" turns the angle round
            if (cot) units = (60 + 240 - units % 120) % 240;  // cot a = tan(pi/2 - a)
            if (const char *t = exactTangent(units)) return t;
            if (units % 120 != 60) return rationalQuotient(bn, nat::from_u64(units), nat::from_u64(120), false, false);
        }
    }
    std::string s = trig(bn, x, Trig::Sin, doubleAngle);
    std::string c = trig(bn, x, Trig::Cos, doubleAngle);
    if (isMessageText(s)) return s;
    if (isMessageText(c)) return c;
    const std::string &dividend = cot ? c : s, &divisor = cot ? s : c;
    if (!isRealNumber(dividend) || !isRealNumber(divisor))
        return quotientText(dividend, divisor);
    // A zero has no sign: tan(pi) is 0 over -1.
    if (isZeroValue(dividend) && !isZeroValue(divisor)) return "0";
    // Decimals are no exact values: only exact texts ("0", "-1") are divided as fractions.
    const bool decimals = dividend.find('.') != std::string::npos || divisor.find('.') != std::string::npos;
    if (!(bn.getMode() & kFractionBit) || decimals) return real_division(bn, dividend, divisor);
    std::string fa = decimal_to_fraction(bn, dividend);
    std::string fb = decimal_to_fraction(bn, divisor);
    return fr_division(bn, fa, fb);
}

}  // namespace

std::string elementary::sinCosText(BigNumber &bn, const std::string &x, Trig f, DoubleAngleText doubleAngle) {
    return trig(bn, x, f, doubleAngle);
}

std::string elementary::tanCotText(BigNumber &bn, const std::string &x, bool cot, DoubleAngleText doubleAngle,
                                   const engine::Operation *op) {
    return quotient(bn, x, cot, doubleAngle, op);
}
