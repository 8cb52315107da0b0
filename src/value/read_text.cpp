#include <cstdint>
#include <string>
#include <utility>

#include "text_helpers.h"
#include "value/text.h"

namespace value {
namespace {

// Strips a leading sign that `sign` allows; true when it was '-'.
bool takeSign(std::string_view &text, Sign sign) {
    if (text.empty()) return false;
    if (text[0] == '-' || (text[0] == '+' && sign == Sign::MinusOrPlus)) {
        const bool negative = text[0] == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

// The parts of a decimal text: its sign, its whole digits and the digits after the point;
// false unless it is an optional sign, digits with at most one point and at least one digit.
bool splitDecimal(std::string_view text, bool &negative, std::string_view &whole, std::string_view &part) {
    negative = takeSign(text, Sign::MinusOrPlus);
    const size_t point = text.find('.');
    whole = text.substr(0, point);
    part = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    return !(whole.empty() && part.empty()) && isAllDigits(whole) && isAllDigits(part);
}

// The natural written by the digits of `whole` then those of `part`: in a word while they fit
// (nineteen digits always do), else read once as one run of digits.
Nat digitsOf(std::string_view whole, std::string_view part) {
    if (whole.size() + part.size() <= 19) {
        uint64_t v = 0;
        for (char c : whole) v = v * 10 + uint64_t(c - '0');
        for (char c : part) v = v * 10 + uint64_t(c - '0');
        return nat::from_u64(v);
    }
    if (part.empty()) return nat::from_decimal(whole);
    std::string digits;
    digits.reserve(whole.size() + part.size());
    digits.append(whole).append(part);
    return nat::from_decimal(digits);
}

bool hasNonZeroDigit(std::string_view digits) { return digits.find_first_not_of('0') != std::string_view::npos; }

}  // namespace

bool readInteger(std::string_view text, Integer &out, Sign sign) {
    const bool negative = takeSign(text, sign);
    if (text.empty() || !isAllDigits(text)) return false;
    out = nat::make_int(nat::from_decimal(text), negative);
    return true;
}

bool readDecimal(std::string_view text, Decimal &out) {
    bool negative;
    std::string_view whole, part;
    if (!splitDecimal(text, negative, whole, part)) return false;
    Nat m = digitsOf(whole, part);
    out = Decimal{};
    out.negative = negative && !m.empty();
    out.magnitude = std::move(m);
    out.scale = part.size();
    return true;
}

bool isQuotientText(std::string_view text, std::string_view bars) {
    // an integer, as most cells are, or a quotient of two (most others), in one pass over its digits
    std::string_view digits = text;
    takeSign(digits, Sign::MinusOrPlus);
    size_t run = 0;
    while (run < digits.size() && digits[run] >= '0' && digits[run] <= '9') run++;
    if (run > 0 && run == digits.size()) return true;
    // a decimal, as most others are: digits on one side of its point at least
    if (run < digits.size() && digits[run] == '.') {
        size_t end = run + 1;
        while (end < digits.size() && digits[end] >= '0' && digits[end] <= '9') end++;
        if (end == digits.size()) return end > 1;
    }
    if (run > 0 && bars.find(digits[run]) != std::string_view::npos) {
        const std::string_view den = digits.substr(run + 1);
        if (!den.empty() && isAllDigits(den)) return hasNonZeroDigit(den);
    }
    const size_t bar = findAnyOf(text, bars);
    bool negative;
    std::string_view whole, part;
    if (!splitDecimal(text.substr(0, bar), negative, whole, part)) return false;
    if (bar == std::string_view::npos) return true;
    return splitDecimal(text.substr(bar + 1), negative, whole, part) && (hasNonZeroDigit(whole) || hasNonZeroDigit(part));
}

bool readDecimal(std::string_view text, Rational &out) {
    Decimal d;
    if (!readDecimal(text, d)) return false;
    out = d.scale == 0 ? Rational(nat::make_int(std::move(d.magnitude), d.negative)) : midpoint(d);
    return true;
}

bool readFraction(std::string_view text, std::string_view bars, Rational &out) {
    const size_t bar = findAnyOf(text, bars);
    Integer num;
    if (!readInteger(text.substr(0, bar), num)) return false;
    if (bar == std::string_view::npos) {
        out = Rational(num);
        return true;
    }
    const std::string_view den = text.substr(bar + 1);
    if (den.empty() || !isAllDigits(den)) return false;
    Nat d = nat::from_decimal(den);
    if (d.empty()) return false;
    out = Rational::fraction(num, d);
    return true;
}

bool readQuotient(std::string_view text, std::string_view bars, Integer &num, Nat &den) {
    const size_t bar = findAnyOf(text, bars);
    Decimal n, d;
    if (!readDecimal(text.substr(0, bar), n)) return false;
    if (bar == std::string_view::npos) {
        d.magnitude = Nat{1};
    } else if (!readDecimal(text.substr(bar + 1), d) || d.magnitude.empty()) {
        return false;
    }
    // (a / 10^s) / (b / 10^t) = a 10^t / (b 10^s); the parts of integers taken as they are
    num = nat::make_int(d.scale == 0 ? std::move(n.magnitude) : nat::shift_decimal(n.magnitude, d.scale),
                        n.negative != d.negative);
    den = n.scale == 0 ? std::move(d.magnitude) : nat::shift_decimal(d.magnitude, n.scale);
    return true;
}

bool readQuotient(std::string_view text, std::string_view bars, Rational &out) {
    Integer num;
    Nat den;
    if (!readQuotient(text, bars, num, den)) return false;
    out = Rational::fraction(num, den);
    return true;
}

}  // namespace value
