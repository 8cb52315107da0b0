// Reading arguments and writing constants for the elementary functions.
#include "realfn/elementary_common.h"

#include "engine/engine.h"

namespace elementary {

bool splitReal(const std::string &text, RealText &out) {
    // Only a '+' is skipped, and only at the start; every other character is left to the digit
    // tests below.
    size_t start = engine::startsWith(text, '+') ? 1 : 0;
    size_t point = text.find('.', start);
    std::string integer = text.substr(start, point == std::string::npos ? std::string::npos : point - start);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    if (!isAllDigits(integer) || !isAllDigits(fraction)) return false;
    size_t lead = integer.find_first_not_of('0');
    // An integer part of only zeros becomes empty, so "+02.50" splits into "2" and "50", and "0.5"
    // into "" and "5".
    out.integer = lead == std::string::npos ? "" : integer.substr(lead);
    out.fraction = fraction;
    return true;
}

bool isZero(const RealText &x) {
    return x.integer.empty() && x.fraction.find_first_not_of('0') == std::string::npos;
}

bool isWhole(const RealText &x, const std::string &digits) {
    return x.integer == digits && x.fraction.find_first_not_of('0') == std::string::npos;
}

value::Decimal toScaled(const RealText &x, size_t scale, bool negative) {
    std::string digits = x.integer + x.fraction.substr(0, scale);
    // The value is cut, not rounded: "3" with "14159" at scale 2 gives 314, and a fraction shorter
    // than the scale is padded with zeros.
    if (x.fraction.size() < scale) digits.append(scale - x.fraction.size(), '0');
    value::Decimal s{nat::from_decimal(digits), scale, negative};
    // A zero magnitude drops its sign, so no negative zero comes out of here.
    if (s.magnitude.empty()) s.negative = false;
    return s;
}

void mantissaOf(const RealText &x, size_t scale, nat::Nat &mantissa, int64_t &exponent) {
    std::string digits;
    if (!x.integer.empty()) {
        // The exponent is the integer digit count less one: "123.45" at scale 3 gives exponent 2
        // and digits "1234".
        exponent = int64_t(x.integer.size()) - 1;
        digits = x.integer.substr(0, scale + 1);
        if (digits.size() < scale + 1) digits += x.fraction.substr(0, scale + 1 - digits.size());
    } else {
        size_t lead = x.fraction.find_first_not_of('0');
        // The first non-zero decimal leads: ".005" gives exponent -3 and the digit "5", padded
        // below to 5000 at scale 3.
        exponent = -int64_t(lead) - 1;
        digits = x.fraction.substr(lead, scale + 1);
    }
    digits.append(scale + 1 - digits.size(), '0');
    mantissa = nat::from_decimal(digits);
}

std::string cutConstant(const std::string &constant, size_t decimals) {
    if (decimals == 0) return constant.substr(0, constant.find('.'));
    // Everything past `decimals` digits after the point is cut: "2.71828" with 3 gives "2.718".
    return constant.substr(0, constant.find('.') + 1 + decimals);
}

std::string oneText(size_t decimals) { return decimals == 0 ? "1" : "1." + std::string(decimals, '0'); }

}  // namespace elementary
