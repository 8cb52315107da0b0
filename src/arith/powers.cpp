// Powers: exact integer powers of integer and decimal texts, powers of fractions, and the
// general power behind '^' (decimal, fraction, negative and symbolic exponents).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "BigNumber.h"
#include "arith_helpers.h"
#include "arith/arithmetic.h"
#include "arith/complex_values.h"
#include "engine/engine.h"
#include "arith/complex_terms.h"
#include "engine/number_text.h"
#include "nat/nat.h"
#include "realfn/elementary_common.h"
#include "realfn/real_functions.h"
#include "arith/guard_digits.h"
#include "arith/numeric_terms.h"
#include "tools.h"

using namespace engine;

namespace {

const char *const kTooBig = "Warning> n is too big.";
constexpr int64_t kMaxExponent = (int64_t(1) << 62) - 1;
// The count of an answer's digits from the logarithm is off by far less than this; within it of
// the bound the answer is computed and its digits counted.
constexpr double kEdgeDigits = 1e-3;
// A real power (a fractional exponent past the exact road) is a logarithm and an
// exponential to every digit of the answer, whose cost grows much faster than the digits:
// twenty thousand digits take a tenth of a second, a hundred thousand take seconds.
constexpr double kMaxRealPowerDigits = 20000;
constexpr size_t kMaxSymbolicPowerText = 20000;
// The exact road's root of degree d at p decimals works on a number of d(p + 1) digits, and
// its cost grows faster than d times that of the real power (one logarithm, one exponential
// at the precision): measured, the two cost the same near d = 12 from a hundred decimals up,
// and near d(p + 1) = 2000 below. Past both the real power is the cheaper road.
constexpr uint64_t kCheapRootDegree = 12;
constexpr double kCheapRootDigits = 2000;

// Puts the engine's precision back, however a step that works with more decimals ends. The
// precision is set as a member, not through setPrecision: a step's own decimals are no setting
// of the line.
struct PrecisionKept {
    int32_t &precision;
    int32_t saved;
    ~PrecisionKept() { precision = saved; }
};

bool exactRoadIsCheap(uint64_t degree, size_t decimals) {
    return degree <= kCheapRootDegree || double(degree) * double(decimals + 1) <= kCheapRootDigits;
}

// An integer base whose power by n is a perfect power of degree d with at most d digits: the
// exact road answers its root as a bare integer (8^(1/3) is 2), at no cost worth naming.
bool isSmallPerfectPower(const std::string &magnitude, uint64_t n, uint64_t d) {
    if (!isAllDigits(magnitude) || magnitude.empty()) return false;
    size_t digits = magnitude.size() - std::min(magnitude.find_first_not_of('0'), magnitude.size());
    if (digits == 0 || double(n) * double(digits - 1) >= double(d)) return false;  // at least d + 1 digits
    nat::Nat f = nat::pow(nat::from_decimal(magnitude), n);
    if (nat::decimal_digits(f) > d) return false;
    return nat::pow(nat::root(f, d), d) == f;
}

bool isZeroValue(const std::string &magnitude) {
    return !magnitude.empty() && magnitude.find_first_not_of("0.") == std::string::npos;
}

std::string &realPower(BigNumber &bn, const std::string &magnitude, const nat::Nat &num, const nat::Nat &den,
                       bool baseNegative, bool exponentNegative);

// A quotient's decimal as the error terms measure an exponent (its value; a rounded one carries).
std::string quotientText(int64_t num, int64_t den) {
    char text[64];
    std::snprintf(text, sizeof text, "%.20f", double(num) / double(den));
    return text;
}

// A digit text as the schoolbook products write it: a value and a width (the value
// zero-padded on the left), with a sign.
struct DigitText {
    nat::Nat value;
    size_t width;
    bool negative;
    bool exactZero;  // the text "0" itself, which the products answer at once
};

size_t topDigit(const DigitText &t) {
    size_t digits = nat::decimal_digits(t.value);
    if (digits < t.width || digits == 0) return 0;
    std::string s = nat::to_decimal(t.value);
    return size_t(s[0] - '0');
}

// The product of two digit texts with the width of the schoolbook total.
DigitText multiplyTexts(const DigitText &x, const DigitText &y) {
    if (x.exactZero || y.exactZero) return {nat::Nat{}, 1, false, true};
    DigitText r;
    r.negative = x.negative != y.negative;
    r.exactZero = false;
    r.value = &x == &y ? nat::sqr(x.value) : nat::mul(x.value, y.value);
    size_t rows = x.width + y.width > 0 ? x.width + y.width - 1 : 0;
    nat::Nat top = x.value;
    nat::mul_small(top, nat::Limb(topDigit(y)));
    if (nat::decimal_digits(top) > x.width) rows++;
    r.width = std::max({size_t(1), rows, nat::decimal_digits(r.value)});
    return r;
}

// w^n for a digit text w of a word above one, when it stays below 2^128 (every short line's
// power, as 2^64): the products of the digit texts build two numbers a step.
bool wordPower(const std::string &digits, int64_t n, unsigned __int128 &power) {
    using Wide = unsigned __int128;
    int64_t w;
    if (!checkedInt64(digits, 2, std::numeric_limits<int64_t>::max(), w)) return false;
    power = 1;
    for (int64_t k = 0; k < n; k++) {
        if (power > ~Wide(0) / uint64_t(w)) return false;
        power *= uint64_t(w);
    }
    return true;
}

// Whether x^n, whose digits powerDigits estimates, is refused for its size; `atEdge` tells that
// the estimate cannot decide, and the digits of the power itself must.
bool tooManyDigits(double digits, bool &atEdge) {
    atEdge = digits > kMaxPowerDigits - kEdgeDigits && digits <= kMaxPowerDigits + kEdgeDigits;
    return digits > kMaxPowerDigits + kEdgeDigits;
}

// Exponent text of digits (the empty text reads as 0): its value, or false when it does not
// fit below 2^62.
bool exponentValue(const std::string &digits, int64_t &n) {
    n = 0;
    return digits.empty() || checkedInt64(digits, 0, kMaxExponent, n);
}

// x^n of x 0, 1 or -1 and n a digit text (neither empty nor 0): "0", "1" or "-1"; null for
// any other x.
const char *unitPower(const std::string &x, const std::string &n) {
    if (!isRealNumber(x) || x.empty()) return nullptr;
    if (isZeroValue(x)) return "0";
    const std::string_view u = unsignedPart(x);
    const bool one = u.substr(0, 1) == "1" &&
                     (u.size() == 1 || (u[1] == '.' && u.find_first_not_of('0', 2) == std::string_view::npos));
    if (!one) return nullptr;
    return isNegative(x) && (n.back() - '0') % 2 == 1 ? "-1" : "1";
}

// v^n of a special word v (Inf, NaN, the infinity sign) and a whole n >= 0: 1 for n = 0, NaN
// at NaN, an infinity signed by v's sign and n's parity otherwise. False for any other v.
bool wholePowerOfSpecial(const std::string &v, int64_t n, std::string &value) {
    if (!isSpecialWord(v)) return false;
    if (n == 0) {
        value = "1";
        return true;
    }
    return valueAtNonFinite(v, "Inf", n % 2 == 1 ? "-Inf" : "Inf", value);
}

}  // namespace

double powerDigits(const std::string &digits, size_t decimals, int64_t n) {
    const double logOfDigits = log10Magnitude(digits);  // -inf for zero
    const double fromValue = std::isfinite(logOfDigits) ? std::floor(double(n) * logOfDigits) + 1 : 0;
    return std::max(fromValue, double(decimals) * double(n) + 1);
}

std::string &int_power(BigNumber &bn, const std::string &x, int64_t n) {
    if (x == "1") return bn.getResult() = "1";
    if (x == "-1") return bn.getResult() = n % 2 ? "-1" : "1";
    if (x == "0") return bn.getResult() = n == 0 ? "0^0 is undefined." : "0";
    if (n == 0) return bn.getResult() = "1";
    if (n > kMaxExponent || n < 0) return bn.getResult() = kTooBig;
    std::string b = trimZeros(x);
    if (b.empty()) return bn.getResult() = "[empty]^" + int64ToString(n) + " is not allowed.";
    size_t f = 0;
    if (isDecimal(b)) {
        size_t p = b.find('.');
        f = b.size() - p - 1;
        b.erase(p, 1);
    }
    bool negative = isNegative(b);
    std::string digits = negative ? b.substr(1) : b;
    // The size guard comes before any product, of digits or of text: a text of a million
    // characters squared by the schoolbook takes minutes. A number counts the digits of its
    // answer, a text its own characters.
    const bool number = isAllDigits(digits);
    bool atEdge = false;
    if (number ? tooManyDigits(powerDigits(digits, f, n), atEdge) : double(digits.size()) * double(n) > kMaxPowerDigits)
        return bn.getResult() = kTooBig;
    if (!number) {
        // Not a number: the digit products have no value to work on. Multiply as text, each
        // product costing the lengths of both texts: only texts of a modest length.
        if (double(b.size()) * double(std::min<int64_t>(n, 64)) > double(kMaxSymbolicPowerText))
            return bn.getResult() = kTooBig;
        std::string r = b;
        for (int64_t k = 1; k < n && k < 64; k++) r = int_multiplication(bn, r, b);
        return bn.getResult() = r;
    }
    if (digits.empty()) return bn.getResult() = "0";  // "." or "-.": no digit, the value zero
    // An integer with no zero in front: the schoolbook's width is the power's own digits.
    if (unsigned __int128 power; f == 0 && digits[0] != '0' && wordPower(digits, n, power)) {
        std::string &result = bn.getResult();
        result.assign(negative && n % 2 == 1 ? "-" : "");
        nat::append_decimal_u128(power, result);
        return result;
    }
    DigitText base{nat::from_decimal(digits), digits.size(), negative, b == "0"};
    DigitText r = base;
    int top = 62;
    while (!((n >> top) & 1)) top--;
    for (int bit = top - 1; bit >= 0; bit--) {
        r = multiplyTexts(r, r);
        if ((n >> bit) & 1) r = multiplyTexts(r, base);
    }
    if (atEdge && double(std::max(nat::decimal_digits(r.value), f * size_t(n) + 1)) > kMaxPowerDigits)
        return bn.getResult() = kTooBig;
    // written where the answer stays: a copy of a long power's text beside it was one more
    // stretch of fresh pages in a new process
    std::string &text = bn.getResult();
    text.assign(r.negative ? "-" : "");
    nat::append_decimal(r.value, text, r.width);
    if (f > 0) {
        size_t decimals = size_t(uint64_t(f) * uint64_t(n));
        if (text.size() > decimals) text.insert(text.size() - decimals, 1, '.');
    }
    return text;
}

std::string &fr_power(BigNumber &bn, const std::string &x, int64_t n) {
    std::string a, b;
    if (!splitFraction(x, a, b)) return bn.getResult() = x + " is NOT a fraction.";
    std::string g = gcd(bn, a, b);
    if (g != "1") {
        a = int_division(bn, a, g);
        b = int_division(bn, b, g);
    }
    a = int_power(bn, a, n);
    b = int_power(bn, b, n);
    return bn.getResult() = a + "|" + b;
}

// The rational power base^(num/den) of a real base; signs as they arrived.
std::string &rationalPower(BigNumber &bn, const std::string &base, int64_t num, int64_t den, bool baseNegative,
                                      bool exponentNegative) {
    std::string F = int_power(bn, base, num);
    if (!isRealNumber(F)) return bn.getResult() = F;  // a message of the power
    // A negative exponent divides 1 by the power itself, not by its rounding, which would carry
    // only as many digits as it has past its leading zeros (0.00006^(-2) was 1/0).
    if (den == 1 && exponentNegative) return real_division(bn, "1", F);
    if (den == 1) {
        // A whole exponent written as a decimal (2.0): the power to the precision's decimals,
        // one form for every base (the root of degree one would give a lone digit back bare).
        std::string magnitude(unsignedPart(F));
        if (!isDecimal(magnitude)) magnitude += ".0";
        std::string r = nthRootNumeric(bn, magnitude, 1);
        if (!isRealNumber(r)) return bn.getResult() = r;  // the precision's message
        if (isNegative(F)) r = "-" + r;
        return bn.getResult() = r;
    }
    if (!baseNegative) {
        if (!exponentNegative) return nthRootNumeric(bn, F, den);
        // 1/root magnifies the root's error 1/root^2 times: the root carries that many more
        // decimals, and the quotient is rounded once.
        double rootDigits = log10Magnitude(F) / double(den);
        size_t extra = 2 + (rootDigits < 0 ? size_t(std::ceil(-2 * rootDigits)) : 0);
        std::string root;
        {
            PrecisionKept kept{bn.stepPrecision(), bn.getPrecision()};
            size_t p;
            if (precisionDecimals(bn.getPrecision(), p) && p + extra <= kMaxPrecision) bn.stepPrecision() = int32_t(p + extra);
            root = nthRootNumeric(bn, F, den);
        }
        return real_division(bn, "1", root);
    }
    std::string E = complexRootsText(bn, F, den, false);
    if (!exponentNegative) return bn.getResult() = E;
    if (isNegative(F)) return bn.getResult() = complexReciprocal(bn, E);
    return real_division(bn, "1", E);
}

namespace {

// The whole power of a rounded decimal (an earlier step of the evaluation rounded, so the base may
// carry its error) whose exact digits would pass the powers' bound: to the working decimals,
// each right, as any other rounded step. The guarded runs then measure the error it magnifies:
// its exact power refused the run that took the digits the bound asked for, and the line kept the
// first run's answer (sqrt(3)^4000 was right to 16 of its 955 digits). False where the exact
// power is computed as before.
bool roundedWholePower(BigNumber &bn, const std::string &base, int64_t n, std::string &out) {
    if (n < 2 || !isDecimal(base)) return false;
    const std::string magnitude(unsignedPart(base));
    size_t places = 0;
    const std::string scaled = scaledDigits(magnitude, places);
    bool atEdge = false;
    size_t decimals = 0;
    if (!tooManyDigits(powerDigits(scaled, places, n), atEdge) || !precisionDecimals(bn.getPrecision(), decimals))
        return false;
    // past the digits any run can carry, the bound of its error cannot be met: refused as before
    if (double(n) * log10Magnitude(magnitude) + double(decimals) > double(kMaxPrecision)) return false;
    if (!realfn::powRational(magnitude, nat::from_u64(uint64_t(n)), nat::Nat{1}, decimals, double(kMaxPowerDigits), out)) {
        out = kTooBig;  // its whole digits alone pass the bound
        return true;
    }
    if (isNegative(base) && n % 2 == 1 && !isZeroValue(out)) out = "-" + out;
    bn.noteRounding();
    return true;
}

}  // namespace

std::string &power(BigNumber &bn, const std::string &base, const std::string &exponent) {
    Operation op(bn, Step::Power, base, exponent);
    bool baseNegative = isNegative(base), exponentNegative = isNegative(exponent);
    std::string z;
    double magnification;
    if (!isRealNumber(base) && complexStep(bn, '^', base, exponent, z, magnification)) {
        if (op.counts()) op.magnifies(magnification);
        return bn.getResult() = z;
    }
    std::string num, den;
    // A complex number to a power that is no integer (a decimal or a fraction): its principal value.
    if (ComplexText w; !isRealNumber(base) && !isAllDigits(exponent) && readComplexText(base, w) &&
                       (isRealNumber(exponent) || splitFraction(exponent, num, den))) {
        if (isRealNumber(exponent)) splitFraction(decimal_to_fraction(bn, std::string(unsignedPart(exponent))), num, den);
        else if (isNegative(num)) num.erase(0, 1);
        if (!isAllDigits(num) || !isAllDigits(den) || num.empty() || den.empty()) return bn.getResult() = "(" + base + ")^(" + exponent + ")";
        const nat::Nat n = nat::from_decimal(num), d = nat::from_decimal(den), g = nat::gcd(n, d);
        if (nat::is_zero(d)) return bn.getResult() = "Error> a root of degree 0 is not defined.";
        nat::Nat p, q, rest;
        nat::divmod(n, g, p, rest);
        nat::divmod(d, g, q, rest);
        if (q == nat::Nat{1}) {  // a whole exponent written otherwise (2.0, 4|2)
            if (!complexStep(bn, '^', base, (exponentNegative ? "-" : "") + nat::to_decimal(p), z, magnification))
                return bn.getResult() = kTooBig;
            if (op.counts()) op.magnifies(magnification);
            return bn.getResult() = z;
        }
        return principalPower(bn, w.re, w.im, nat::to_decimal(p), nat::to_decimal(q), exponentNegative);
    }
    if (isAllDigits(exponent)) {
        int64_t n;
        if (!exponentValue(exponent, n)) {
            // 0, 1 and -1 as typed have every power, -1 by the exponent's parity; a value an
            // earlier step rounded may lie beside them, where the power is past every bound
            const char *unit = unitPower(base, exponent);
            return bn.getResult() = unit && !op.counts() ? unit : kTooBig;
        }
        if (isRealNumber(base)) {
            if (std::string rounded; op.counts() && roundedWholePower(bn, base, n, rounded)) return bn.getResult() = rounded;
            return int_power(bn, base, n);
        }
        if (isValidIdentifier(base)) return bn.getResult() = base + "^" + exponent;
        // The expression and its power are one evaluation: the power of a rounded value would
        // show the rounding magnified ((1|3)^2 was 0.1111111088888889).
        if (isInfixValid(base)) {
            bool written = false;  // a text the arithmetic does not compute stays a symbolic power
            std::string r = arith::asEvaluation(bn, [&] {
                std::string v = arith::valueOfExpression(bn, base);
                written = v == base;
                if (written) return std::string();
                // A value that is no number (1|0 is Inf) has its power by the rules of such
                // values: the digit products read its letters as digits ((1|0)^2 was 73+8276).
                if (std::string special; wholePowerOfSpecial(v, n, special)) return special;
                return std::string(int_power(bn, v, n));
            });
            if (!written) return bn.getResult() = r;
        }
        if (n > 64) return bn.getResult() = kTooBig;  // a symbolic product of that many factors
        if (base.size() > kMaxSymbolicPowerText) return bn.getResult() = "(" + base + ")^" + exponent;
        // Like terms are not collected, so (a+b)^n can reach 2^n terms: past a modest
        // length the power stays written.
        std::string r = "1";
        for (int64_t k = 0; k < n; k++) {
            r = multiplication(bn, r, base);
            if (r.size() > kMaxSymbolicPowerText) return bn.getResult() = "(" + base + ")^" + exponent;
        }
        return bn.getResult() = r;
    }
    bool realExponent = isRealNumber(exponent);
    if (realExponent || splitFraction(exponent, num, den)) {
        if (isRealNumber(base)) {
            if (realExponent) splitFraction(decimal_to_fraction(bn, std::string(unsignedPart(exponent))), num, den);
            else if (isNegative(num)) num.erase(0, 1);
            return powerByFraction(bn, base, num, den, baseNegative, exponentNegative);
        }
        // A numerical expression as the base is evaluated first, in one evaluation with its
        // power; an evaluation that gives the text back leaves the power symbolic.
        bool symbolic = !isInfixValid(base);
        std::string r;
        if (!symbolic)
            r = arith::asEvaluation(bn, [&] {
                std::string v = arith::valueOfExpression(bn, base);
                symbolic = v.empty() || v == base;
                if (symbolic) return std::string();
                op.measure(v, exponent);
                return std::string(power(bn, v, exponent));
            });
        return bn.getResult() = symbolic ? "(" + base + ")^(" + exponent + ")" : r;
    }
    if (isInfixValid(exponent)) {
        std::string v = arith::valueOfExpression(bn, exponent);
        if (v == exponent) return bn.getResult() = powerOperand(base) + "^(" + exponent + ")";
        op.measure(base, v);
        return power(bn, base, v);
    }
    if (isValidIdentifier(exponent)) return bn.getResult() = powerOperand(base) + "^" + exponent;
    return bn.getResult() = powerOperand(base) + "^(" + exponent + ")";
}

// base^(num/den) for a real base: the exact path through the integer power and its root
// where both stay of modest size and the root is cheap, otherwise the real power to the
// precision through the logarithm and the exponential, whose digits are the same (a decimal
// exponent such as 0.33333333 is 33333333/10^8, whose exact path would take a power with
// millions of digits and a 10^8-th root; 2.30176 is 7193/3125, a root of degree 3125).
std::string &powerByFraction(BigNumber &bn, const std::string &base, const std::string &numText,
                                        const std::string &denText, bool baseNegative, bool exponentNegative) {
    if (!isIntegerText(numText) || !isIntegerText(denText)) return bn.getResult() = "(" + base + ")^(" + numText + "|" + denText + ")";
    nat::Nat num = nat::from_decimal(unsignedPart(numText)), den = nat::from_decimal(unsignedPart(denText));
    if (nat::is_zero(den)) return bn.getResult() = "Error> a root of degree 0 is not defined.";
    uint64_t n = 0, d = 0;
    std::string magnitude(unsignedPart(base));
    if (baseNegative && !(bn.getMode() & kFractionBit) && !isZeroValue(magnitude)) {
        nat::Nat g = nat::gcd(num, den), rest;
        nat::divmod(num, g, num, rest);
        nat::divmod(den, g, den, rest);
        if (den != nat::Nat{1})
            return principalPower(bn, "-" + magnitude, "0", nat::to_decimal(num), nat::to_decimal(den), exponentNegative);
    }
    size_t baseDigits = magnitude.size();
    // A whole exponent written as a decimal (65536.0) needs no root: only the power's size bounds
    // it, as the integer power counts it (the digits of its answer).
    bool whole = den == nat::Nat{1};
    size_t fractionDigits;
    const std::string scaled = scaledDigits(magnitude, fractionDigits);
    bool small = nat::to_u64(num, n) && nat::to_u64(den, d) && d <= kMaxExactRootDegree && n <= uint64_t(kMaxExponent) &&
                 (whole ? powerDigits(scaled, fractionDigits, int64_t(n)) <= kMaxPowerDigits + kEdgeDigits
                        : double(n) * double(baseDigits) <= kMaxExactPowerDigits);
    size_t decimals;
    if (!precisionDecimals(bn.getPrecision(), decimals)) decimals = kMaxPrecision;  // the roads answer the cap
    if (small && (whole || exactRoadIsCheap(d, decimals) || isSmallPerfectPower(magnitude, n, d)))
        return rationalPower(bn, base, int64_t(n), int64_t(d), baseNegative, exponentNegative);
    if (isZeroValue(magnitude)) {  // 0 to any positive power is 0, whatever the root
        int64_t n1 = nat::is_zero(num) ? 0 : 1, d1 = nat::to_u64(den, d) && d <= kMaxExactRootDegree ? int64_t(d) : 1;
        return rationalPower(bn, base, n1, d1, baseNegative, exponentNegative);
    }
    return realPower(bn, magnitude, num, den, baseNegative, exponentNegative);
}

std::string &powerByQuotient(BigNumber &bn, const std::string &base, int64_t num, int64_t den) {
    Operation op(bn, Step::Power, base, quotientText(num, den));
    const nat::Nat n = nat::from_u64(uint64_t(num < 0 ? -num : num)), d = nat::from_u64(uint64_t(den));
    const nat::Nat g = nat::gcd(n, d);
    nat::Nat p, q, rest;
    nat::divmod(n, g, p, rest);
    nat::divmod(d, g, q, rest);
    uint64_t tail = 0;
    nat::to_u64(q, tail);
    while (tail % 2 == 0) tail /= 2;
    while (tail % 5 == 0) tail /= 5;
    // A quotient with an ending decimal is that decimal's fraction, as the decimal exponent reads it.
    if (tail == 1) return powerByFraction(bn, base, nat::to_decimal(p), nat::to_decimal(q), false, num < 0);
    return realPower(bn, std::string(unsignedPart(base)), p, q, false, num < 0);
}

namespace {

// magnitude^(num/den) to the precision through the logarithm and the exponential (or a root of a
// short rational exponent), the sign of a negative base as its root gives it.
std::string &realPower(BigNumber &bn, const std::string &magnitude, const nat::Nat &num, const nat::Nat &den,
                       bool baseNegative, bool exponentNegative) {
    std::string r;
    size_t p;
    if (!precisionDecimals(bn.getPrecision(), p)) return bn.getResult() = precisionMessage("power");
    // A negative exponent is taken by the real power itself: the reciprocal of its rounding would
    // keep only the digits past its leading zeros.
    bool powered = true;
    // a small power keeps its significant digits within a guarded evaluation
    r = significantAnswer(bn, p, [&](size_t d) {
        std::string text;
        powered = powered && realfn::powRational(magnitude, num, den, d, kMaxRealPowerDigits, text, exponentNegative);
        return text;
    });
    if (!powered) return bn.getResult() = kTooBig;
    bn.noteRounding();
    bool oddNumerator = !nat::is_zero(num) && (num[0] % 2 == 1);
    bool oddDenominator = den[0] % 2 == 1;
    if (!baseNegative || !oddNumerator) return bn.getResult() = r;  // a positive radicand
    if (oddDenominator) return bn.getResult() = "-" + r;           // an odd root of a negative number is negative
    // the principal value turns the magnitude by num*pi/den (the root of the negative num-th power
    // alone would turn it by pi/den); a degree past a machine word keeps no such text
    uint64_t steps = 0, degree = 0;
    if (!nat::to_u64(num, steps) || !nat::to_u64(den, degree) || steps > uint64_t(INT64_MAX) ||
        degree > uint64_t(INT64_MAX / 2))
        return bn.getResult() = kTooBig;
    const std::string turn = turnFactorText(exponentNegative ? -int64_t(steps) : int64_t(steps), int64_t(degree));
    bn.outStream << "it is equal to Sqrtn(" << magnitude << "^" << nat::to_decimal(num) << ", " << degree << ")*" << turn
                 << std::endl << std::endl;
    return bn.getResult() = r + "*" + turn;
}

}  // namespace

std::string complexReciprocal(BigNumber &, const std::string &z) {
    const ComplexTerms one(complex_parse("1")), w(complex_parse(z.c_str()));
    const ComplexTerms q(complex_divide(one.get(), w.get()));
    return complex_to_string(q.get());
}

// z^y for a complex z = re + im i (a negative number: im 0) and an exponent y = num/den in
// lowest terms that is no integer: the principal value |z|^y (cos(y arg z) + i sin(y arg z)),
// written re+imi, each part rounded half up to the precision. The parts come from |z|^y, cos and
// sin computed with more decimals, until the error those carry leaves no digit of the parts open.
// A negative number's angle is a rational part of a half turn: at a quarter turn the value is
// x^y i or -x^y i exactly.
std::string &principalPower(BigNumber &bn, const std::string &re, const std::string &im, const std::string &numText,
                                       const std::string &denText, bool exponentNegative) {
    nat::Nat num = nat::from_decimal(numText), den = nat::from_decimal(denText);
    const bool negativeNumber = isZeroValue(im);
    // the angle pi y of a negative number as a part r/den of a half turn, r below a whole turn
    nat::Nat turn = nat::add(den, den), q, r;
    // |z|^y as x^(num/rootDegree): x = |re| for a negative number, else |z|^2 and a degree 2 den
    std::string magnitude(unsignedPart(re)), rootDegree = denText;
    if (negativeNumber) {
        nat::divmod(num, turn, q, r);
        if (exponentNegative && !nat::is_zero(r)) r = nat::sub(turn, r);
        nat::Nat twice = nat::add(r, r);
        bool up = twice == den, down = twice == nat::add(den, turn);
        if (up || down) {
            std::string m = powerByFraction(bn, magnitude, numText, denText, false, exponentNegative);
            if (!isRealNumber(m)) return bn.getResult() = m;
            return bn.getResult() = (down ? "-" : "") + (m == "1" ? "" : m) + "i";
        }
    } else {
        const std::string reSquared = multiplication(bn, re, re), imSquared = multiplication(bn, im, im);
        magnitude = addition(bn, reSquared, imSquared);
        rootDegree = nat::to_decimal(turn);
    }
    size_t p;
    if (!precisionDecimals(bn.getPrecision(), p)) return bn.getResult() = precisionMessage("power");
    PrecisionKept kept{bn.stepPrecision(), bn.getPrecision()};
    // digits of |z|^y, roughly: the first run carries that many more; y magnifies the angle's error
    const double logRatio = log10Magnitude(numText) - log10Magnitude(rootDegree);
    double size = std::max(0.0, log10Magnitude(magnitude) * std::pow(10.0, logRatio));
    size_t guard = 10 + (size < 1e5 ? size_t(size) : kMaxPrecision);
    const size_t angleDigits = 2 + size_t(std::max(0.0, log10Magnitude(numText) - log10Magnitude(denText)));
    std::string parts[2];
    for (;;) {
        size_t work = std::min(p + guard, kMaxPrecision), s = work + 2;
        bn.stepPrecision() = int32_t(work);
        std::string m = powerByFraction(bn, magnitude, numText, rootDegree, false, exponentNegative);
        if (!isRealNumber(m)) return bn.getResult() = m;
        nat::Nat theta, rest;
        bool turnsBack = false;  // the angle is negative: its sine is negated
        if (negativeNumber) {
            nat::Nat pi;
            if (!realfn::piAt(s, pi)) return bn.getResult() = elementary::kPiTooShort;
            nat::divmod(nat::mul(pi, r), den, theta, rest);
        } else {
            value::Decimal argument;
            if (!realfn::argumentAt(re, im, s + angleDigits, argument)) return bn.getResult() = elementary::kPiTooShort;
            nat::divmod(nat::mul(argument.magnitude, num), den, theta, rest);
            theta = nat::shift_decimal_down(theta, angleDigits);
            turnsBack = argument.negative != exponentNegative;
        }
        std::string digits = nat::to_decimal(theta, s + 1);
        std::string angle = digits.substr(0, digits.size() - s) + "." + digits.substr(digits.size() - s);
        // as the evaluation's step sin(angle) would give them at the working precision
        auto sinOrCos = [&](bool cosine) {
            return significantAnswer(bn, work, [&](size_t d) {
                std::string text;
                return realfn::sinOrCosText(angle, cosine, d, text) ? text : std::string(elementary::kPiTooShort);
            });
        };
        std::string cosineText = sinOrCos(true), sineText = sinOrCos(false);
        if (turnsBack && !isZeroValue(sineText)) sineText = isNegative(sineText) ? sineText.substr(1) : "-" + sineText;
        std::string values[2] = {multiplication(bn, m, cosineText), multiplication(bn, m, sineText)};
        // m within ten units of its last decimal, cos and sin within one: m cos within
        // 10 + |m| + 1 units
        double errorDigits = std::log10(12 + std::pow(10.0, std::max(0.0, log10Magnitude(m))));
        bool decided = true;
        for (int i = 0; i < 2; i++)
            decided = decided && roundedOnce(values[i], p, work, errorDigits, parts[i]);
        if (decided) break;
        if (work >= kMaxPrecision || guard > 4 * kFirstGuardDigits + size_t(errorDigits) * 4) {
            for (int i = 0; i < 2; i++)
                roundedOnce(values[i], p, work, -std::numeric_limits<double>::infinity(), parts[i]);
            break;
        }
        guard *= 2;
    }
    bn.noteRounding();
    return bn.getResult() = parts[0] + (startsWith(parts[1], '-') ? "" : "+") + parts[1] + "i";
}
