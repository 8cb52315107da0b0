// Coefficient and exponent texts of polynomials in several variables: their products and
// sums as the engine's fraction arithmetic writes them, integers computed by the value layer.
#include <algorithm>
#include <charconv>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "text_helpers.h"
#include "globals.h"
#include "polynomial/coefficients.h"
#include "polynomial/polynomial.h"
#include "multipolyn_internal.h"
#include "value/text.h"

namespace multipolyn {

namespace {

// An integer's text as the arithmetic reads it: an optional sign, then digits without a
// leading zero; the signed zeros "+0" and "-0" are left to the engine, which keeps them as
// written. At most 18 digits are read in a word.
bool readInteger(std::string_view text, value::Rational &out) {
    const bool signed_ = !text.empty() && (text[0] == '+' || text[0] == '-');
    const std::string_view digits = text.substr(signed_);
    if (digits.empty() || (digits[0] == '0' && text.size() > 1) || !isAllDigits(digits)) return false;
    if (digits.size() <= 18) {
        uint64_t magnitude = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
        out = value::Rational(text[0] == '-' ? -int64_t(magnitude) : int64_t(magnitude));
        return true;
    }
    value::Integer x;
    if (!value::readInteger(text, x, value::Sign::MinusOrPlus)) return false;
    out = value::Rational(x);
    return true;
}

NumberText integerNumber(value::Rational x) {
    NumberText n;
    n.integer = true;
    n.value = std::move(x);
    return n;
}

// The forms the engine takes for a zero factor and for a factor one.
bool isZeroFactor(const NumberText &n) {
    if (n.integer) return n.value.isZero();
    return n.text == "0|1" || n.text == "0/1" || n.text.empty();
}
bool isOneFactor(const NumberText &n) {
    int64_t v;
    return n.integer ? !n.plus && n.word(v) && v == 1 : n.text == "1|1";
}
bool isZero(const NumberText &n) { return n.integer && n.value.isZero(); }

// a op b where either is a complex number (1+i, +i as a term's sign writes it): by its parts,
// never a text of terms such as (+i+i).
bool complexResult(char op, const NumberText &a, const NumberText &b, NumberText &out) {
    if (a.integer && b.integer) return false;
    auto unsigned_ = [](std::string t) { return t.size() > 1 && t[0] == '+' ? t.substr(1) : t; };
    std::string z;
    if (!polyn::complexStep(op, unsigned_(a.written()), unsigned_(b.written()), z)) return false;
    out = NumberText::of(z);
    return true;
}

}  // namespace

bool isCanonicalInteger(std::string_view text) {
    std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    if (digits.empty() || (digits[0] == '0' && text.size() > 1)) return false;
    return isAllDigits(digits);
}

NumberText NumberText::of(const std::string &text) {
    NumberText n;
    n.integer = readInteger(text, n.value);
    if (n.integer) n.plus = text[0] == '+';
    else n.text = text;
    return n;
}

void NumberText::appendTo(std::string &out) const {
    if (!integer) {
        out += text;
        return;
    }
    if (plus) out += '+';
    value::appendText(out, value);
}

std::string NumberText::written() const {
    std::string out;
    appendTo(out);
    return out;
}

bool isNumberLike(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '|' || c == '.'; });
}

bool combinesTooLong(const NumberText &a, const NumberText &b, size_t limit) {
    if (a.text.size() + b.text.size() <= limit) return false;  // integers keep no text
    return !(isNumberLike(a.text) && isNumberLike(b.text));
}

// The engine answers "0" for a zero factor, then passes the other operand through when one is
// "1" (a whole number n|1 written n); products of integers are written in plain digits.
NumberText product(const NumberText &a, const NumberText &b) {
    if (isZeroFactor(a) || isZeroFactor(b)) return integerNumber({});
    auto passed = [](const NumberText &n) {
        return !n.integer && n.text.ends_with("|1") ? NumberText::of(n.text.substr(0, n.text.size() - 2)) : n;
    };
    if (isOneFactor(a)) return passed(b);
    if (isOneFactor(b)) return passed(a);
    if (a.integer && b.integer) return integerNumber(a.value * b.value);
    if (NumberText z; complexResult('*', a, b, z)) return z;
    return NumberText::of(fr_multiplication(polyn_engine(), a.written(), b.written()));
}

// The engine passes the other operand through when one is "0".
NumberText sum(const NumberText &a, const NumberText &b) {
    if (isZero(a)) return b;
    if (isZero(b)) return a;
    if (a.integer && b.integer) return integerNumber(a.value + b.value);
    if (NumberText z; complexResult('+', a, b, z)) return z;
    return NumberText::of(fr_addition(polyn_engine(), a.written(), b.written()));
}

std::string productText(const std::string &a, const std::string &b) {
    return product(NumberText::of(a), NumberText::of(b)).written();
}

std::string sumText(const std::string &a, const std::string &b) { return sum(NumberText::of(a), NumberText::of(b)).written(); }

}  // namespace multipolyn
