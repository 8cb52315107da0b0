// Falling products x(x-1)...y (the two-operand '!': n! is n!1), in numerical and fraction
// mode, and binomial coefficients. Integer products are formed by product trees on fast
// multiplication; the answers are those of the factor-by-factor walk.
#include <cmath>
#include <utility>

#include "BigNumber.h"
#include "call_arguments.h"
#include "mode_word.h"
#include "arith_helpers.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "nat/nat.h"
#include "nat/nat_int.h"
#include "arith/numeric_terms.h"
#include "realfn/real_elementary.h"
#include "stop_request.h"
#include "tools.h"
#include "value/decimal.h"
#include "value/text.h"

using namespace engine;

namespace {

const char *const kTooBig = "Warning> n is too big.";
// Products with more digits than this are refused (100000! has 456574).
constexpr double kMaxProductDigits = 5e5;
constexpr uint64_t kMaxTextWalk = 10000;  // factors of a walk on decimal or signed texts

std::string syntaxMessage(const std::string &operand) {
    return "\nhint> ===*=== syntax error ===*===\n    > the operand `" + operand + "` is not a valid infix.";
}

std::string orderMessage(const std::string &x, const std::string &y) {
    return "\nhint> ===*=== error ===*===\n    > `" + x + "` should be greater than `" + y + "`.";
}

// log10 of hi!/lo!, for the size guard.
double productDigits(double lo, double hi) { return (std::lgamma(hi + 1) - std::lgamma(lo + 1)) / std::log(10.0); }

// A fraction of digits as written (not reduced), its denominator not zero: the walk's
// factors and its bound on their size come from these parts.
bool readFractionParts(const std::string &t, value::Integer &num, nat::Nat &den) {
    std::string n, d;
    value::Integer top, bottom;
    if (!splitFraction(t, n, d) || !value::readInteger(unsignedPart(n), top) ||
        !value::readInteger(d, bottom) || value::isZero(bottom))
        return false;
    num = nat::make_int(std::move(top.magnitude), isNegative(n));
    den = std::move(bottom.magnitude);
    return true;
}

// a - b for a natural b.
nat::Int minus(const nat::Int &a, const nat::Nat &b) { return nat::add(a, nat::make_int(b, true)); }

nat::Nat productTree(std::vector<nat::Nat> &v, size_t lo, size_t hi) {
    if (hi - lo == 1) return v[lo];
    size_t mid = lo + (hi - lo) / 2;
    return nat::mul(productTree(v, lo, mid), productTree(v, mid, hi));
}

// A real number's text as an exact decimal; a lone sign or point is zero.
value::Decimal decimalOf(const std::string &t) {
    value::Decimal d;
    if (!value::readDecimal(t, d)) d = value::Decimal{};
    return d;
}

// The value at `decimals` decimals (at least one); a difference writes zero unsigned, a
// product keeps the sign its factors give it
std::string decimalText(bool negative, const nat::Nat &v, size_t decimals, bool signedZero = false) {
    std::string t;
    value::appendFixed(t, v, decimals, negative && (signedZero || !nat::is_zero(v)));
    return t;
}

}  // namespace

std::string &falling_factorial(BigNumber &bn, const std::string &x, const std::string &y) {
    // 0! = 1: the product from 0 down to 1 has no factor (the script's "!" comes here), however
    // the zero and the one are written: 00!, -0! and 0.0! were "less than 1".
    if (isZeroValue(x) && (y == "1" || (isRealNumber(y) && isEqualTo(bn, y, "1")))) return bn.getResult() = "1";
    Operation op(bn, Step::FallingProduct, x, y);
    if (isLessThan(bn, x, y)) return bn.getResult() = x + " is less than " + y;
    if (isAllDigits(x) && isAllDigits(y)) {
        nat::Nat X = nat::from_decimal(x), Y = nat::from_decimal(y);
        // The factors y+1 ... x: their count bounds the work, whatever their size.
        uint64_t count;
        if (!nat::to_u64(nat::sub(X, Y), count)) return bn.getResult() = kTooBig;
        if (count == 0) {
            // No factor above y: the walk stops at x itself, the last factor only when the
            // texts are the same.
            return bn.getResult() = x == y ? int_multiplication(bn, "1", x) : "1";
        }
        uint64_t hi, lo;
        const bool words = nat::to_u64(X, hi) && nat::to_u64(Y, lo);
        if (words ? productDigits(double(lo), double(hi)) > kMaxProductDigits
                  : double(count) * double(nat::decimal_digits(X)) > kMaxProductDigits)
            return bn.getResult() = kTooBig;
        // The walk ends on y as the subtraction writes it (without leading zeros).
        bool lastFactor = y == stripLeadingZeros(y) && !y.empty();
        nat::Nat p;
        if (words) {
            p = lo <= 1 ? nat::factorial(hi) : nat::product_range(lo + 1, hi);
        } else {
            // factors past the machine words, few of them by the guard above
            std::vector<nat::Nat> factors(count);
            nat::Nat f = Y;
            for (nat::Nat &factor : factors) {
                nat::add_small(f, 1);
                factor = f;
            }
            p = productTree(factors, 0, factors.size());
        }
        if (lastFactor) p = nat::mul(p, Y);
        bn.getResult().clear();
        nat::append_decimal(p, bn.getResult(), 1);
        return bn.getResult();
    }
    if (!isRealNumber(x) || !isRealNumber(y)) return bn.getResult() = x + " and " + y + " should be real numbers.";
    return decimalFallingProduct(bn, x, y);
}

// x, x-1, x-2, ... while above y, and y itself when the walk lands on its text, for
// decimals and signed values. Each step keeps x's decimals, each product adds its
// factors' decimals, so the answer is the exact product written with all of them; it is
// computed at once by a product tree on the scaled factors.
std::string &decimalFallingProduct(BigNumber &bn, const std::string &x, const std::string &y) {
    const value::Decimal X = decimalOf(x), Y = decimalOf(y);
    const nat::Int xValue = nat::make_int(X.magnitude, X.negative);
    size_t f = X.scale;
    // A whole x walks as a decimal without decimals down to a real y (5 down to -3 meets 0, 4
    // down to 2.5 is 12); "5." and texts that are no numbers take one walk step.
    std::string xDigits;
    bool xNegative = false;
    const bool wholeWalk = x.find('.') == std::string::npos && integerParts(x, xDigits, xNegative) && isRealNumber(y);
    if (f == 0 && !wholeWalk) return bn.getResult() = multiplication(bn, "1", x);
    value::Decimal difference = value::difference(X, Y);
    nat::Nat &d = difference.magnitude;
    const size_t S = difference.scale;
    uint64_t m = 0;
    if (!difference.negative && !nat::is_zero(d)) {
        nat::sub_small(d, 1);
        nat::Nat q = nat::shift_decimal_down(d, S);
        if (!nat::to_u64(q, m) || m >= 1000000) return bn.getResult() = kTooBig;
        m++;
    }
    if (m == 0) return bn.getResult() = x == y ? multiplication(bn, "1", x) : "1";
    nat::Nat step = nat::pow10(f);
    nat::Int last = minus(xValue, nat::mul(step, nat::from_u64(m)));
    bool lands = decimalText(last.negative, last.magnitude, f) == y;
    double digits = double(m) * double(nat::decimal_digits(X.magnitude) + 1);
    if (digits > kMaxProductDigits) return bn.getResult() = kTooBig;
    std::vector<nat::Nat> factors;
    bool negative = false;
    for (uint64_t k = 0; k < m; k++) {
        nat::Nat kf = step;
        if (k < nat::BASE) nat::mul_small(kf, nat::Limb(k));
        else kf = nat::mul(kf, nat::from_u64(k));
        nat::Int v = minus(xValue, kf);
        negative ^= v.negative;
        factors.push_back(std::move(v.magnitude));
    }
    size_t t = size_t(m) * f;
    if (lands) {
        factors.push_back(Y.magnitude);
        negative ^= Y.negative;
        t += Y.scale;
    }
    nat::Nat P = productTree(factors, 0, factors.size());
    // a zero with decimals keeps its factors' sign; a whole zero has none
    return bn.getResult() = decimalText(negative, P, t, t != 0);
}

std::string &factorial_operator(BigNumber &bn, const std::string &x0, const std::string &y0) {
    Operation op(bn, Step::FallingProduct, x0, y0);
    if (x0 == "0" && y0 == "1") return bn.getResult() = "1";
    std::string x = x0, y = y0;
    for (std::string *operand : {&x, &y}) {
        if (isRealNumber(*operand)) continue;
        if (!isInfixValid(*operand)) {
            bn.getErrorMessage() = syntaxMessage(*operand);
            return bn.getErrorMessage();
        }
        std::string value = arith::valueOfExpression(bn, *operand);
        if (value == *operand) {
            bn.getErrorMessage() = syntaxMessage(*operand);
            return bn.getErrorMessage();
        }
        *operand = std::move(value);
    }
    // 0! is 1, the empty product, however the 0 is written ((0)!, (1-1)!)
    if (!x0.empty() && isRealNumber(y0) && isEqualTo(bn, x, "0") && isEqualTo(bn, y0, "1")) return bn.getResult() = "1";
    if (startsWith(real_subtraction(bn, x, y), '-')) {
        bn.getErrorMessage() = orderMessage(x, y);
        return bn.getErrorMessage();
    }
    op.measure(x, y);
    return falling_factorial(bn, x, y);
}

std::string &fr_factorial_operator(BigNumber &bn, const std::string &x, const std::string &y) {
    if (x == "0" && y == "1") return bn.getResult() = "1";
    auto asFraction = [&](const std::string &t) {
        return t.find('|') != std::string::npos && t.find('.') == std::string::npos ? t : decimal_to_fraction(bn, t);
    };
    std::string xf = asFraction(x), yf = asFraction(y);
    // Only numbers have a falling product; a name would make the walk endless.
    for (const std::string *operand : {&x, &y}) {
        std::string n, d, f = asFraction(*operand);
        if (!splitFraction(f, n, d) || !isRealNumber(n) || n.empty() || d.empty()) {
            bn.getErrorMessage() = syntaxMessage(*operand);
            return bn.getErrorMessage();
        }
        // n|0 is no number: the walk from it would never come down to y.
        if (isZeroInteger(d)) return bn.getResult() = "NaN";
    }
    // 0! is 1 as in numerical mode: the operands come here as fractions (0|1 and 1|1)
    std::string xn, xd, yn, yd;
    if (splitFraction(xf, xn, xd) && splitFraction(yf, yn, yd) && isZeroInteger(xn) && yn == yd)
        return bn.getResult() = "1";
    if (startsWith(fr_subtraction(bn, xf, yf), '-')) {
        bn.getErrorMessage() = orderMessage(x, y);
        return bn.getErrorMessage();
    }
    return fr_falling_factorial(bn, xf, yf);
}


// The walk x, x-1, ... while above y, and y itself when the walk lands on it, multiplied
// as fractions. On fractions of digits it is computed at once: the number of factors from
// x - y, the numerators (x_n - k x_d) by a product tree over x_d^m, reduced once at the end;
// the answer is the reduced fraction the step-by-step products would give.
std::string &fr_falling_factorial(BigNumber &bn, const std::string &x, const std::string &y) {
    value::Integer xNum, yNum;
    nat::Nat xDen, yDen;
    if (!readFractionParts(x, xNum, xDen) || !readFractionParts(y, yNum, yDen)) return fractionWalk(bn, x, y);
    // d = x - y = (xn yd - yn xd) / (xd yd)
    nat::Nat dden = nat::mul(xDen, yDen);
    nat::Int difference = value::sub(nat::mul(xNum, yDen), nat::mul(yNum, xDen));
    const nat::Nat &dnum = difference.magnitude;
    uint64_t m = 0;
    bool lands = nat::is_zero(dnum);
    if (!difference.negative && !lands) {
        nat::Nat q, r;
        nat::divmod(dnum, dden, q, r);
        lands = nat::is_zero(r);
        if (!nat::to_u64(q, m) || m >= kMaxTextWalk) return bn.getResult() = kTooBig;
        if (!lands) m++;
    }
    if (m == 0) return lands ? fr_multiplication(bn, "1", x) : (bn.getResult() = "1");
    if (m == 1 && !lands) return bn.getResult() = x;  // the first product keeps the text of x
    double digits = double(m) * double(nat::decimal_digits(xNum.magnitude) + nat::decimal_digits(xDen) + 1);
    if (digits > kMaxProductDigits) return bn.getResult() = kTooBig;
    std::vector<nat::Nat> nums;
    bool negative = false;
    for (uint64_t k = 0; k < m; k++) {
        nat::Nat kd = xDen;
        nat::mul_small(kd, nat::Limb(k));
        nat::Int f = minus(xNum, kd);
        negative ^= f.negative;
        nums.push_back(std::move(f.magnitude));
    }
    if (lands) {
        nums.push_back(yNum.magnitude);
        negative ^= yNum.negative;
    }
    nat::Nat N = productTree(nums, 0, nums.size());
    if (nat::is_zero(N)) return bn.getResult() = "0";
    nat::Nat D = nat::pow(xDen, m);
    if (lands) D = nat::mul(D, yDen);
    return bn.getResult() = value::text(value::Rational::fraction(nat::make_int(std::move(N), negative), D));
}

// The walk itself, for operands that are not fractions of digits.
std::string &fractionWalk(BigNumber &bn, const std::string &x, const std::string &y) {
    std::string p = "1", r = x;
    for (uint64_t steps = 0; isFractionGreater(bn, r, y); steps++) {
        if (steps == kMaxTextWalk) return bn.getResult() = kTooBig;  // texts whose order never settles
        p = fr_multiplication(bn, p, r);
        r = fr_subtraction(bn, r, "1|1");
    }
    if (isFractionEqual(bn, r, y)) p = fr_multiplication(bn, p, r);
    return bn.getResult() = p;
}

std::string &binom_value(BigNumber &bn, const std::string &n, const std::string &k) {
    if (n == k) return bn.getResult() = "1";
    if (!isAllDigits(n) || !isAllDigits(k)) return bn.getResult() = "NaN";
    nat::Nat N = nat::from_decimal(n), K = nat::from_decimal(k);
    if (nat::compare(K, N) > 0) return bn.getResult() = "0";  // no way to choose more than there are
    nat::Nat rest = nat::sub(N, K);
    if (nat::compare(rest, K) < 0) K.swap(rest);  // C(n, k) = C(n, n - k): the shorter product
    uint64_t n64, k64;
    if (!nat::to_u64(K, k64)) return bn.getResult() = kTooBig;
    if (k64 == 0) return bn.getResult() = "1";
    nat::Nat q, r;
    if (!nat::to_u64(N, n64)) {
        // n past the machine words: the k factors n, n-1, ..., n-k+1 as limb numbers, whose
        // product has at most k times the digits of n.
        double digits = double(k64) * double(nat::decimal_digits(N));
        if (digits > kMaxProductDigits) return bn.getResult() = kTooBig;
        std::vector<nat::Nat> factors;
        factors.reserve(size_t(k64));
        nat::Nat f = N;
        for (uint64_t i = 0; i < k64; i++) {
            factors.push_back(f);
            nat::sub_small(f, 1);
        }
        nat::divmod(productTree(factors, 0, factors.size()), nat::factorial(k64), q, r);
    } else {
        double digits = (std::lgamma(double(n64) + 1) - std::lgamma(double(k64) + 1) -
                         std::lgamma(double(n64 - k64) + 1)) / std::log(10.0);
        if (digits > kMaxProductDigits) return bn.getResult() = kTooBig;
        q = nat::binomial(n64, k64);
    }
    bn.getResult().clear();
    nat::append_decimal(q, bn.getResult(), 1);
    return bn.getResult();
}

namespace {

// A count of factors written as a whole number that fits a word.
bool countOf(const std::string &text, uint64_t &count) {
    value::Integer v;
    return value::readInteger(text, v) && !v.negative && nat::to_u64(v.magnitude, count);
}

// Digit steps (factors times the digits of each product) the rounded binomial may take.
constexpr double kMaxRoundedBinomialWork = 2e7;

// log10 |x| of a number text, from its leading digits; -inf for zero.
double log10Of(const value::Decimal &x) {
    const size_t digits = nat::decimal_digits(x.magnitude);
    if (digits == 0) return -INFINITY;
    std::string text;
    value::appendFixed(text, x.magnitude, 0, false);
    const size_t lead = std::min<size_t>(digits, 17);
    return std::log10(std::stod(text.substr(0, lead))) + double(digits - lead) - double(x.scale);
}

// C(x, k) for a rational x whose exact walk is refused for the length of its digits (the
// decimals of a quotient at a high precision), rounded at the precision as the exact value
// would be: the k factors x - j multiplied as balls at a scale whose cuts, grown by the later
// factors and shrunk by k!, stay below the last decimal. False when the text cannot be decided
// within the work bound; the caller keeps the walk's refusal then.
bool roundedBinomial(BigNumber &bn, const std::string &fraction, const std::string &kText, std::string &out) {
    size_t decimals;
    uint64_t k;
    value::Rational x;
    if (!precisionDecimals(bn.getPrecision(), decimals) || !value::readQuotient(fraction, "|", x) ||
        !countOf(kText, k) || k == 0 || k > kMaxTextWalk)
        return false;
    // Each cut costs one unit of the scale, multiplied by the factors after it: the scale
    // holds the largest such product over k!, with room for the k cuts.
    const value::Decimal rough = value::decimalOf(x, 20);
    const double lx = log10Of(rough);
    const bool near = std::isfinite(lx) && lx < 15;
    std::string roughText;
    value::appendFixed(roughText, rough.magnitude, rough.scale, rough.negative);
    const double xd = near ? std::stod(roughText) : 0;
    double suffix = 0, largest = 0;
    for (uint64_t j = k; j-- > 1;) {
        suffix += near ? std::log10(std::max(std::fabs(xd - double(j)), 1e-12)) : lx;
        largest = std::max(largest, suffix);
    }
    const double excess = largest - std::lgamma(double(k) + 1) / std::log(10.0) + std::log10(double(k)) + 2;
    const size_t extra = excess > 0 ? size_t(std::ceil(excess)) : 0;
    const double integerDigits = std::max(0.0, std::isfinite(lx) ? lx * double(k) : 0.0);
    const nat::Nat kFactorial = nat::factorial(k);
    for (size_t guard = 16; guard <= 256; guard *= 4) {
        const size_t scale = decimals + guard + extra;
        if (double(k) * (double(scale) + integerDigits) > kMaxRoundedBinomialWork) return false;
        const value::Decimal X = value::decimalOf(x, scale);
        value::Decimal p = X;
        for (uint64_t j = 1; j < k; j++) {
            engineStopPoint(j);
            p = value::product(p, value::difference(X, value::Decimal{nat::from_u64(j), 0, false, {}}), scale);
        }
        // the quotient by k!, cut: its radius the radius's quotient, rounded up, and the cut
        value::Decimal c{{}, scale, p.negative, {}};
        nat::Nat rest, radius;
        nat::divmod(p.magnitude, kFactorial, c.magnitude, rest);
        const bool cut = !nat::is_zero(rest);
        if (!p.radius.empty()) nat::divmod(p.radius, kFactorial, radius, rest);
        if (!p.radius.empty() || cut) {
            nat::add_small(radius, 2);
            c.radius = std::move(radius);
        }
        if (nat::is_zero(c.magnitude)) c.negative = false;
        if (realfn::decideText(c, decimals, realfn::LastDigit::Rounded, out)) return true;
    }
    return false;
}

// The k factors n (n-1) ... (n-k+1) of the fraction n over k!, k a whole number from 1 on.
std::string fractionBinomial(BigNumber &bn, const std::string &fraction, const std::string &k) {
    const std::string last = fr_subtraction(bn, fraction, int_subtraction(bn, k, "1") + "|1");
    const std::string product = fr_falling_factorial(bn, fraction, last);
    if (isMessageText(product)) {
        // too many digits for the exact walk; a value rounded at the precision needs none of them
        std::string rounded;
        if (!(bn.getMode() & kFractionBit) && roundedBinomial(bn, fraction, k, rounded)) return rounded;
        return product;
    }
    const std::string kFactorial = falling_factorial(bn, k, "1");
    const std::string value = fr_division(bn, product, kFactorial);
    std::string numerator, denominator;
    if ((bn.getMode() & kFractionBit) || !splitFraction(value, numerator, denominator)) return value;
    return real_division(bn, numerator, denominator);
}

// log10 of the factor by which C(x, k) magnifies an error in x: |C(x, k)| times the sum of
// 1/|x - j| over its factors; NaN where it cannot be measured (a value that came out zero).
double binomialMagnification(const std::string &x, const std::string &k, const std::string &value) {
    const double size = log10Size(value), xValue = measureOf(x).value;
    uint64_t factors;
    if (!std::isfinite(size) || !std::isfinite(xValue) || !countOf(k, factors)) return std::nan("");
    double sum = 0;
    for (uint64_t j = 0; j < std::min<uint64_t>(factors, kMaxTextWalk); j++)
        sum += 1 / std::max(std::fabs(xValue - double(j)), 1e-300);
    return size + std::log10(sum);
}

}  // namespace

bool binomial_of_numbers(BigNumber &bn, const std::string &n, const std::string &k, std::string &value) {
    // the guard digits' account of it: an error that n brings is magnified by the walk
    Operation op(bn, Step::FallingProduct, n, k);
    std::string nDigits, kDigits;
    bool nNegative = false, kNegative = false;
    if (!integerParts(k, kDigits, kNegative)) return false;
    // n (n-1) ... (n-k+1) / k!, which no k below 0 has
    if (kNegative) {
        value = "0";
        return true;
    }
    std::string whole = n, fraction, numerator, denominator;
    if (isFraction(n) && n.find('|') != std::string::npos) fraction = n;
    else if (!integerParts(n, nDigits, nNegative) && isRealArgument(n)) fraction = decimal_to_fraction(bn, n);
    // a decimal that is a whole number (5.0) takes the integers' road
    if (!fraction.empty() && splitFraction(fraction, numerator, denominator) && denominator == "1") whole = numerator;
    if (integerParts(whole, nDigits, nNegative)) {
        // No way to choose more items than there are.
        if (!nNegative) {
            value = isLessThan(bn, nDigits, kDigits) ? std::string("0") : binom_value(bn, nDigits, kDigits);
            return true;
        }
        // The product of k factors from -m down is (-1)^k times the one from m + k - 1 down to m.
        const std::string sum = int_addition(bn, nDigits, kDigits);
        const std::string m = int_subtraction(bn, sum, "1");
        value = binom_value(bn, m, kDigits);
        // a refusal (too many digits) keeps its text: no sign before a message
        if (!isEven(kDigits) && value != "0" && !isMessageText(value)) value = "-" + value;
        return true;
    }
    if (!isFraction(fraction)) return false;
    value = kDigits == "0" ? std::string("1") : fractionBinomial(bn, fraction, kDigits);
    if (!isMessageText(value)) op.magnifies(binomialMagnification(n, kDigits, value));
    return true;
}
