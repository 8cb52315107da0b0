#include "bridge/integer_road.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstring>
#include <string_view>

#include "value/integer.h"
#include "value/text.h"

namespace {

constexpr int64_t SHORT_INTEGER_LIMIT = 1000000000000000000; // 10^18: one digit more than short
// A long number is multiplied here only by a factor of one limb of the naturals (below 10^9):
// one pass over its limbs. A product of two long numbers is the engine's.
constexpr size_t LONG_FACTOR_DIGITS = nat::LIMB_DIGITS;
// The most last digits of a long operand that a sum with a shorter one computes in a word.
constexpr size_t WORD_TAIL_DIGITS_MAX = SHORT_INTEGER_DIGITS_MAX;

constexpr std::array<int64_t, WORD_TAIL_DIGITS_MAX + 1> powers_of_ten() {
    std::array<int64_t, WORD_TAIL_DIGITS_MAX + 1> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}
constexpr std::array<int64_t, WORD_TAIL_DIGITS_MAX + 1> POWERS_OF_TEN = powers_of_ten();

int64_t magnitude(int64_t v) {
    return v < 0 ? -v : v;
}

// ---- short texts, in machine words ----

struct ShortAnswer {
    bool known; // false: the engine has to answer
    int64_t value;
};

// Truncated quotient; a zero quotient has no sign, as the engine writes it.
ShortAnswer short_quotient(int64_t a, int64_t b) {
    if (b == 0) return {false, 0};
    int64_t q = magnitude(a) / magnitude(b);
    return {true, (a < 0) != (b < 0) ? -q : q};
}

// Non-negative remainder by the magnitude of the divisor.
ShortAnswer short_remainder(int64_t a, int64_t b) {
    if (b == 0) return {false, 0};
    int64_t m = magnitude(b);
    int64_t r = magnitude(a) % m;
    if (a < 0 && r != 0) r = m - r;
    return {true, r};
}

ShortAnswer short_answer(IntegerOp op, int64_t a, int64_t b) {
    int64_t r = 0;
    switch (op) {
    case INTEGER_ADD:
        return {true, a + b}; // both below 10^18: no overflow
    case INTEGER_SUBTRACT:
        return {true, a - b};
    case INTEGER_MULTIPLY:
        if (__builtin_mul_overflow(a, b, &r)) return {false, 0};
        return {true, r};
    case INTEGER_QUOTIENT:
        return short_quotient(a, b);
    case INTEGER_REMAINDER:
        return short_remainder(a, b);
    case INTEGER_NONE:
        break;
    }
    return {false, 0};
}

bool write_short(const ShortAnswer &answer, std::string &out, IntegerForm *form, int64_t *value) {
    if (!answer.known) return false;
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, answer.value);
    if (error != std::errc()) return false;
    out.assign(digits, end);
    *form = magnitude(answer.value) < SHORT_INTEGER_LIMIT ? INTEGER_FORM_SHORT : INTEGER_FORM_LONG;
    *value = answer.value;
    return true;
}

// ---- long texts, through the value layer ----

// An operand as its text stands: its sign and its digits (no leading zero).
struct Signed {
    const IntegerText *text;
    bool negative;
    std::string_view digits;
};

Signed split(const IntegerText &t) {
    std::string_view text(t.chars, static_cast<size_t>(t.length));
    if (!text.empty() && text[0] == '-') return {&t, true, text.substr(1)};
    return {&t, false, text};
}

// The operand's value: a short one from its word, a long one read from its text.
value::Integer integer_of(const IntegerText &t) {
    if (t.form == INTEGER_FORM_SHORT) return value::integerOf(t.value);
    value::Integer x;
    [[maybe_unused]] bool read = value::readInteger(std::string_view(t.chars, static_cast<size_t>(t.length)), x);
    assert(read); // the form was checked
    return x;
}

// The answer begins with a sign and x's leading digits, which are copied as they stand; with
// the sign x's text has (a difference negates its second operand), that is where x's text
// begins, so the answer's hash steps from x's.
void write_head(bool negative, const Signed &x, size_t headDigits, std::string &out, IntegerShared &shared,
                size_t tailDigits) {
    out.clear();
    out.reserve(1 + headDigits + tailDigits);
    if (negative) out += '-';
    out.append(x.digits.data(), headDigits);
    const bool textNegative = x.text->chars[0] == '-';
    shared = negative == textNegative ? IntegerShared{x.text->chars, static_cast<int>(out.size())} : IntegerShared{};
}

// The computed last digits often begin as x's did too (a carry stops early): the shared part
// grows by them, so that the hash steps over fewer characters.
void share_tail(const Signed &x, size_t head, const std::string &out, IntegerShared &shared) {
    if (shared.text == nullptr) return;
    const size_t from = static_cast<size_t>(shared.length);
    size_t same = 0;
    while (head + same < x.digits.size() && out[from + same] == x.digits[head + same]) ++same;
    shared.length += static_cast<int>(same);
}

// x + s y (s = 1 or -1) in a machine word, for x's last `tail` digits (at most eighteen) and a
// short y: the answer, unless a carry or a borrow runs past those digits.
bool word_tail_sum(const Signed &x, const Signed &y, size_t tail, std::string &out, IntegerShared &shared) {
    if (tail >= x.digits.size()) return false;
    const size_t head = x.digits.size() - tail;
    int64_t t = 0;
    for (size_t i = head; i < x.digits.size(); ++i) t = t * 10 + (x.digits[i] - '0');
    const int64_t m = magnitude(y.text->value);
    int64_t r = x.negative == y.negative ? t + m : t - m; // both below 10^18: no overflow
    if (r < 0 || r >= POWERS_OF_TEN[tail]) return false;
    write_head(x.negative, x, head, out, shared, tail);
    // r's digits, with the zeros in front that make them `tail`
    const size_t at = out.size();
    out.resize(at + tail);
    for (size_t i = at + tail; i-- > at; r /= 10) out[i] = static_cast<char>('0' + r % 10);
    share_tail(x, head, out, shared);
    return true;
}

// x + y for y shorter than x, when the sum of x's last digits and y keeps x's sign and stays
// within those digits: x's other digits are the answer's too. A short y is tried with one digit
// more than it has, then with eighteen; a long one with a limb's digits more. False when a
// carry or a borrow runs past them (the whole sum is computed then).
bool tail_sum(const Signed &x, const Signed &y, std::string &out, IntegerShared &shared) {
    if (y.digits.size() <= SHORT_INTEGER_DIGITS_MAX) {
        const size_t near = std::min(y.digits.size() + 1, WORD_TAIL_DIGITS_MAX);
        return word_tail_sum(x, y, near, out, shared) ||
               (near < WORD_TAIL_DIGITS_MAX && word_tail_sum(x, y, WORD_TAIL_DIGITS_MAX, out, shared));
    }
    const size_t tail = y.digits.size() + nat::LIMB_DIGITS;
    if (tail >= x.digits.size()) return false;
    const size_t head = x.digits.size() - tail;
    value::Integer t;
    value::Integer m;
    value::readInteger(x.digits.substr(head), t);
    value::readInteger(y.digits, m);
    const value::Integer r = x.negative == y.negative ? nat::add(t, m) : value::sub(t, m);
    if (r.negative || nat::decimal_digits(r.magnitude) > tail) return false;
    write_head(x.negative, x, head, out, shared, tail);
    nat::append_decimal(r.magnitude, out, tail);
    share_tail(x, head, out, shared);
    return true;
}

// a + b, or a - b: the sum of the two values written once. When one operand has more digits,
// the answer usually differs from it only in its last digits (a script building a long number
// adds a digit or a small number at every step): those are computed alone.
void sum_answer(const IntegerText &a, const IntegerText &b, bool difference, std::string &out, IntegerShared &shared) {
    Signed x = split(a);
    Signed y = split(b);
    if (difference && y.digits != "0") y.negative = !y.negative;
    if (x.digits.size() < y.digits.size()) std::swap(x, y);
    if (x.digits.size() > y.digits.size() && tail_sum(x, y, out, shared)) return;
    const value::Integer u = integer_of(a);
    const value::Integer v = integer_of(b);
    out.clear();
    value::appendText(out, difference ? value::sub(u, v) : nat::add(u, v));
}

// A power of ten: "1" and zeros.
bool is_power_of_ten(std::string_view digits) {
    return digits[0] == '1' && digits.find_first_not_of('0', 1) == std::string_view::npos;
}

bool product_answer(const IntegerText &a, const IntegerText &b, std::string &out, IntegerShared &shared) {
    Signed x = split(a);
    Signed y = split(b);
    if (x.digits == "0" || y.digits == "0") {
        out = "0";
        return true;
    }
    const bool negative = x.negative != y.negative;
    if (y.digits.size() > x.digits.size()) std::swap(x, y); // y: the shorter factor
    if (is_power_of_ten(y.digits)) {
        // x's digits and the zeros
        const size_t zeros = y.digits.size() - 1;
        write_head(negative, x, x.digits.size(), out, shared, zeros);
        out.append(zeros, '0');
        return true;
    }
    if (y.digits.size() > LONG_FACTOR_DIGITS) return false; // two long factors: the engine's product
    value::Integer p = integer_of(*x.text);
    nat::mul_small(p.magnitude, static_cast<nat::Limb>(magnitude(y.text->value)));
    p.negative = negative;
    out.clear();
    value::appendText(out, p);
    return true;
}

bool long_answer(IntegerOp op, const IntegerText &a, const IntegerText &b, std::string &out, IntegerShared &shared) {
    switch (op) {
    case INTEGER_ADD:
    case INTEGER_SUBTRACT:
        sum_answer(a, b, op == INTEGER_SUBTRACT, out, shared);
        return true;
    case INTEGER_MULTIPLY:
        return product_answer(a, b, out, shared);
    default:
        return false; // the quotient and the remainder of long texts are the engine's
    }
}

int compare_magnitudes(std::string_view x, std::string_view y) {
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    int c = std::memcmp(x.data(), y.data(), x.size());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

IntegerForm integer_form(const char *chars, int length, int64_t *value) {
    const char *p = chars;
    const char *end = chars + length;
    bool negative = p < end && *p == '-';
    if (negative) ++p;
    auto digits = end - p;
    // "0" alone; no leading zero, no "-0".
    if (digits < 1 || (*p == '0' && (digits > 1 || negative))) return INTEGER_FORM_NONE;
    int64_t v = 0;
    for (const char *q = p; q < end; ++q) {
        auto d = static_cast<unsigned char>(*q - '0');
        if (d > 9) return INTEGER_FORM_NONE;
        if (digits <= SHORT_INTEGER_DIGITS_MAX) v = v * 10 + d;
    }
    if (digits > SHORT_INTEGER_DIGITS_MAX) return INTEGER_FORM_LONG;
    *value = negative ? -v : v;
    return INTEGER_FORM_SHORT;
}

bool integer_answer(IntegerOp op, const IntegerText &a, const IntegerText &b, std::string &out,
                    IntegerForm *form, int64_t *value, IntegerShared *shared) {
    if (a.form == INTEGER_FORM_SHORT && b.form == INTEGER_FORM_SHORT) {
        if (shared != nullptr) *shared = {};
        return write_short(short_answer(op, a.value, b.value), out, form, value);
    }
    IntegerShared copied;
    if (!long_answer(op, a, b, out, copied)) return false;
    assert(copied.length == 0 || (out.size() >= static_cast<size_t>(copied.length) &&
                                  std::memcmp(out.data(), copied.text, static_cast<size_t>(copied.length)) == 0));
    if (shared != nullptr) *shared = copied;
    // Long answers are written in the integer form; only a short one needs reading for its value.
    size_t digits = out.size() - (out[0] == '-' ? 1 : 0);
    *form = digits > SHORT_INTEGER_DIGITS_MAX ? INTEGER_FORM_LONG
                                              : integer_form(out.data(), static_cast<int>(out.size()), value);
    return true;
}

bool integer_short_value(IntegerOp op, const IntegerText &a, const IntegerText &b, int64_t *value) {
    if (a.form != INTEGER_FORM_SHORT || b.form != INTEGER_FORM_SHORT) return false;
    ShortAnswer answer = short_answer(op, a.value, b.value);
    if (!answer.known || magnitude(answer.value) >= SHORT_INTEGER_LIMIT) return false;
    *value = answer.value;
    return true;
}

// The order of two texts of the integer form is that of their signs, then of their lengths,
// then of their digits: nothing needs computing.
bool integer_less(const IntegerText &a, const IntegerText &b) {
    if (a.form == INTEGER_FORM_SHORT && b.form == INTEGER_FORM_SHORT) return a.value < b.value;
    Signed x = split(a);
    Signed y = split(b);
    if (x.negative != y.negative) return x.negative;
    int order = compare_magnitudes(x.digits, y.digits);
    return x.negative ? order > 0 : order < 0;
}
