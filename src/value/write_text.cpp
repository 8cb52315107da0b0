#include <charconv>

#include "value/text.h"

namespace value {
namespace {

void appendWord(uint64_t v, std::string &out) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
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

void appendFixed(std::string &out, const Nat &magnitude, size_t decimals, bool negative) {
    if (negative) out += '-';
    nat::append_decimal(magnitude, out, decimals + 1);
    if (decimals != 0) out.insert(out.end() - std::ptrdiff_t(decimals), '.');
}

std::string fixedText(const Decimal &x) {
    std::string out;
    appendFixed(out, x.magnitude, x.scale, x.negative);
    return out;
}

}  // namespace value
