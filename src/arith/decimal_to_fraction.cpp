// Decimal texts to exact fractions: the digits after the point become a numerator over a
// power of ten, reduced to lowest terms (no detection of repeating decimals).
#include <algorithm>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "nat/nat.h"
#include "tools.h"

using namespace engine;

namespace {

struct DecimalFraction {
    std::string I, F, D, N;  // integer part, reduced fraction digits and denominator, numerator
};

}  // namespace

// w: a real-number text with a point, without sign. The gcd of the digits after the point
// with 10^k is a power of two times a power of five: only those factors are divided out,
// which stays fast for the long fractions of decimal powers (0.6^666666 has 666666 decimals).
static DecimalFraction reduceDecimal(BigNumber &bn, const std::string &w) {
    DecimalFraction r;
    size_t p = w.find('.');
    r.I = w.substr(0, p);
    const std::string digits = w.substr(p + 1);
    const uint64_t k = digits.size();
    nat::Nat f = nat::from_decimal(digits), d{1};
    if (!nat::is_zero(f)) {
        uint64_t twos = nat::remove_factor(f, nat::from_u64(2), k);
        uint64_t fives = nat::remove_factor(f, nat::from_u64(5), k);
        // 2^(k - twos) 5^(k - fives): the power of ten they share, times the rest of the one
        const uint64_t ten = std::min(k - twos, k - fives);
        d = nat::pow10(ten);
        if (k - twos > ten) d = nat::mul(d, nat::pow(nat::from_u64(2), k - twos - ten));
        if (k - fives > ten) d = nat::mul(d, nat::pow(nat::from_u64(5), k - fives - ten));
    }
    r.F = nat::is_zero(f) ? "0" : nat::to_decimal(f);
    r.D = nat::to_decimal(d);
    if (r.I == "0") {  // no integer part to scale (an exponent 0.333...3 of a thousand digits)
        r.N = r.F;
        return r;
    }
    std::string scaledInteger = multiplication(bn, r.I, r.D);
    r.N = addition(bn, scaledInteger, r.F);
    return r;
}

// A text that is not a real number: a fraction with '/' or '|', reduced when both parts
// are digits; anything else comes back as it is.
static std::string otherToFraction(BigNumber &bn, const std::string &w) {
    size_t bar = w.find('/');
    if (bar == 0 || bar + 1 == w.size()) bar = std::string::npos;
    if (bar == std::string::npos) {
        bar = w.find('|');
        if (bar == 0 || bar + 1 == w.size()) bar = std::string::npos;
    }
    if (bar == std::string::npos) return w;
    std::string num = w.substr(0, bar), den = w.substr(bar + 1);
    if (isAllDigits(num) && isAllDigits(den)) {
        num = stripLeadingZeros(num);  // one zero stays: 0|4 is no |4
        den = stripLeadingZeros(den);
        std::string g = gcd(bn, num, den);
        if (isAllDigits(g) && g != "0") {
            num = int_division(bn, num, g);
            den = int_division(bn, den, g);
        }
    }
    return num + "|" + den;
}

std::string decimal_to_fraction(BigNumber &bn, const std::string &x) {
    bool negative = isNegative(x);
    std::string unsignedText = negative ? x.substr(1) : x;
    std::string w = trimZeros(unsignedText);
    std::string sign = negative ? "-" : "";
    // A fraction's parts keep their zeros until they are read one by one: 0|4 is no |4.
    if (!isRealNumber(w)) return sign + otherToFraction(bn, isFraction(unsignedText) ? unsignedText : w);
    if (w.find('.') == std::string::npos) return sign + w + "|1";
    DecimalFraction f = reduceDecimal(bn, w);
    return sign + f.N + "|" + f.D;
}

std::string decimal_to_fraction2(BigNumber &bn, const std::string &x) {
    bool negative = isNegative(x);
    std::string w = trimZeros(negative ? x.substr(1) : x);
    if (!isRealNumber(w) || w.find('.') == std::string::npos) return decimal_to_fraction(bn, x);
    DecimalFraction f = reduceDecimal(bn, w);
    std::string mixed = f.I + "+" + f.F + "|" + f.D, improper = f.N + "|" + f.D;
    if (negative) return "-(" + mixed + ")==-(" + improper + ")";
    return mixed + "==" + improper;
}
