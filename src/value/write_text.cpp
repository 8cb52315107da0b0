/*
 * Writes integers, rationals and fixed-point decimals as text. A rational is its signed numerator
 * and, unless the denominator is one, '|' and the denominator; values in words use 64-bit
 * formatting and the others the limb decimal writer. textLength predicts the length appendText
 * produces without building the string, and each text() wraps an append form in a fresh string.
 */
#include <charconv>

#include "value/text.h"

namespace value {
namespace {

void appendWord(uint64_t v, std::string &out) {
    char digits[24];
    // A 64-bit value has at most 20 decimal digits, so the 24-byte buffer never fills.
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

// Counts decimal digits by repeated division; zero counts as one digit, as it is written.
size_t wordDigits(uint64_t v) {
    size_t digits = 1;
    while (v >= 10) v /= 10, digits++;
    return digits;
}

}  // namespace

void appendText(std::string &out, const Integer &x) {
    if (x.magnitude.empty()) {
        out += '0';
        return;
    }
    if (x.negative) out += '-';
    nat::append_decimal(x.magnitude, out);
}

std::string text(const Integer &x) {
    std::string out;
    appendText(out, x);
    return out;
}

// Zero prints as 0 with no sign; -3/4 gives -3|4, and 5/1 gives 5.
void appendText(std::string &out, const Rational &x) {
    if (x.isZero()) {
        out += '0';
        return;
    }
    if (x.isNegative()) out += '-';
    uint64_t num, den;
    if (x.words(num, den)) {
        appendWord(num, out);
        if (den == 1) return;
        out += '|';
        appendWord(den, out);
        return;
    }
    Nat s1, s2;
    nat::append_decimal(x.numeratorMagnitude(s1), out);
    const Nat &d = x.denominatorMagnitude(s2);
    if (nat::is_one(d)) return;
    out += '|';
    nat::append_decimal(d, out);
}

std::string text(const Rational &x) {
    std::string out;
    appendText(out, x);
    return out;
}

size_t textLength(const Rational &x) {
    if (x.isZero()) return 1;
    const size_t sign = x.isNegative() ? 1 : 0;
    uint64_t num, den;
    // Mirrors appendText: -3/4 gives 1 + 1 + 1 + 1 = 4.
    if (x.words(num, den)) return sign + wordDigits(num) + (den == 1 ? 0 : 1 + wordDigits(den));
    Nat s1, s2;
    const size_t numDigits = nat::decimal_digits(x.numeratorMagnitude(s1));
    const Nat &d = x.denominatorMagnitude(s2);
    return sign + numDigits + (nat::is_one(d) ? 0 : 1 + nat::decimal_digits(d));
}

void appendFixed(std::string &out, const Nat &magnitude, size_t decimals, bool negative) {
    if (negative) out += '-';
    // The point goes decimals characters from the end, so at least decimals + 1 digits are asked
    // for to leave a digit before it; magnitude 5 with decimals 2 gives 0.05.
    nat::append_decimal(magnitude, out, decimals + 1);
    if (decimals != 0) out.insert(out.end() - std::ptrdiff_t(decimals), '.');
}

// Magnitude 125 with scale 2 and the negative flag gives -1.25.
std::string fixedText(const Decimal &x) {
    std::string out;
    appendFixed(out, x.magnitude, x.scale, x.negative);
    return out;
}

}  // namespace value
