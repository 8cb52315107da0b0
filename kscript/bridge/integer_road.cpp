#include "bridge/integer_road.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cstring>
#include <string_view>

#include "nat/nat.h"

namespace {

constexpr int64_t SHORT_INTEGER_LIMIT = 1000000000000000000; // 10^18: one digit more than short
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

// ---- long operands, in limbs ----

using nat::Limb;

// An operand's magnitude in limbs and its sign: its own limbs, or those of its word (in `word`)
// or of its text (read into `scratch`).
struct Magnitude {
    const Limb *limbs;
    size_t count;
    bool negative;
};

// A short magnitude (below 10^18) in two limbs at most.
using WordLimbs = std::array<Limb, 2>;

Magnitude magnitude_of(const IntegerText &t, WordLimbs &word, nat::Nat &scratch) {
    if (t.form == INTEGER_FORM_SHORT) {
        const auto v = static_cast<uint64_t>(magnitude(t.value));
        word = {Limb(v % nat::BASE), Limb(v / nat::BASE)};
        return {word.data(), word[1] != 0 ? size_t(2) : word[0] != 0 ? size_t(1) : size_t(0), t.value < 0};
    }
    if (t.limbs != nullptr) return {t.limbs, t.limbCount, t.negative};
    std::string_view digits(t.chars, static_cast<size_t>(t.length));
    const bool negative = digits[0] == '-';
    if (negative) digits.remove_prefix(1);
    scratch.resize((digits.size() + nat::LIMB_DIGITS - 1) / nat::LIMB_DIGITS);
    scratch.resize(nat::from_decimal(digits, scratch.data()));
    return {scratch.data(), scratch.size(), negative};
}

size_t top_length(Limb top) {
    constexpr Limb POWERS[] = {10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    return 1 + static_cast<size_t>(std::upper_bound(std::begin(POWERS), std::end(POWERS), top) - std::begin(POWERS));
}

// The answer of r[0..count) (zero limbs at the top allowed): a short one by its value.
void settle_answer(const Limb *r, size_t count, bool negative, IntegerAnswer &answer) {
    while (count > 0 && r[count - 1] == 0) --count;
    const size_t length = count == 0 ? 1 : integer_text_length(r, count, negative);
    if (length - (negative ? 1 : 0) <= SHORT_INTEGER_DIGITS_MAX) {
        int64_t v = 0;
        for (size_t k = count; k-- > 0;) v = v * nat::BASE + r[k];
        answer = {INTEGER_FORM_SHORT, count == 0 || !negative ? v : -v, 0, false, 0};
        return;
    }
    answer = {INTEGER_FORM_LONG, 0, count, negative, length};
}

void short_answer_of(int64_t v, IntegerAnswer &answer) {
    answer = {INTEGER_FORM_SHORT, v, 0, false, 0};
}

// x + y, or x - y: magnitudes of one sign add, of two signs the smaller comes off the larger.
void sum_answer(Magnitude x, Magnitude y, bool difference, LimbRoom &room, IntegerAnswer &answer) {
    if (difference && y.count > 0) y.negative = !y.negative;
    if (x.negative == y.negative) {
        if (x.count < y.count) std::swap(x, y);
        Limb *r = room.room(x.count + 1);
        nat::add(x.limbs, x.count, y.limbs, y.count, r);
        settle_answer(r, x.count + 1, x.negative, answer);
        return;
    }
    const int order = nat::compare(x.limbs, x.count, y.limbs, y.count);
    if (order == 0) return short_answer_of(0, answer);
    if (order < 0) std::swap(x, y);
    Limb *r = room.room(x.count);
    nat::sub(x.limbs, x.count, y.limbs, y.count, r);
    settle_answer(r, x.count, x.negative, answer);
}

void product_answer(Magnitude x, Magnitude y, LimbRoom &room, IntegerAnswer &answer) {
    if (x.count == 0 || y.count == 0) return short_answer_of(0, answer);
    const bool negative = x.negative != y.negative;
    if (x.count < y.count) std::swap(x, y); // y: the shorter factor
    if (y.count == 1) {
        // One pass over the longer factor's limbs.
        Limb *r = room.room(x.count + 1);
        r[x.count] = nat::mul_small(x.limbs, x.count, y.limbs[0], r);
        settle_answer(r, x.count + 1, negative, answer);
        return;
    }
    const nat::Nat p = nat::mul(nat::Nat(x.limbs, x.limbs + x.count), nat::Nat(y.limbs, y.limbs + y.count));
    Limb *r = room.room(p.size());
    std::memcpy(r, p.data(), p.size() * sizeof(Limb));
    settle_answer(r, p.size(), negative, answer);
}

// The quotient truncated toward zero, or the remainder by the divisor's magnitude, not negative.
void division_answer(IntegerOp op, Magnitude x, Magnitude y, LimbRoom &room, IntegerAnswer &answer) {
    const nat::Nat a(x.limbs, x.limbs + x.count);
    nat::Nat q;
    nat::Nat r;
    if (y.count == 1) {
        const Limb rest = nat::divmod_small(a, y.limbs[0], q);
        if (rest != 0) r.push_back(rest);
    } else {
        nat::divmod(a, nat::Nat(y.limbs, y.limbs + y.count), q, r);
    }
    bool negative = false;
    if (op == INTEGER_QUOTIENT) {
        negative = x.negative != y.negative && !q.empty();
    } else if (x.negative && !r.empty()) {
        r = nat::sub(nat::Nat(y.limbs, y.limbs + y.count), r);
    }
    const nat::Nat &v = op == INTEGER_QUOTIENT ? q : r;
    if (v.size() <= 2) {
        settle_answer(v.data(), v.size(), negative, answer);
        return;
    }
    Limb *out = room.room(v.size());
    std::memcpy(out, v.data(), v.size() * sizeof(Limb));
    settle_answer(out, v.size(), negative, answer);
}

// Both operands' magnitudes, with the room their words or texts are read into.
struct Operands {
    Operands(const IntegerText &a, const IntegerText &b)
        : x(magnitude_of(a, wordA, scratchA)), y(magnitude_of(b, wordB, scratchB)) {}
    WordLimbs wordA{};
    WordLimbs wordB{};
    nat::Nat scratchA;
    nat::Nat scratchB;
    Magnitude x;
    Magnitude y;
};

bool long_answer(IntegerOp op, const IntegerText &a, const IntegerText &b, LimbRoom &room, IntegerAnswer &answer) {
    const Operands operands(a, b);
    const Magnitude &x = operands.x;
    const Magnitude &y = operands.y;
    switch (op) {
    case INTEGER_ADD:
    case INTEGER_SUBTRACT:
        sum_answer(x, y, op == INTEGER_SUBTRACT, room, answer);
        return true;
    case INTEGER_MULTIPLY:
        product_answer(x, y, room, answer);
        return true;
    case INTEGER_QUOTIENT:
    case INTEGER_REMAINDER:
        if (y.count == 0) return false; // the engine's answer to a zero divisor
        division_answer(op, x, y, room, answer);
        return true;
    case INTEGER_NONE:
        break;
    }
    return false;
}

// The magnitudes' order of two operands of the integer form with one sign, at least one long.
int compare_magnitudes(const IntegerText &a, const IntegerText &b) {
    if (a.limbs == nullptr && b.limbs == nullptr) {
        // Texts: by their lengths, then their digits.
        const int la = a.length - (a.chars[0] == '-' ? 1 : 0);
        const int lb = b.length - (b.chars[0] == '-' ? 1 : 0);
        if (la != lb) return la < lb ? -1 : 1;
        const int c = std::memcmp(a.chars + (a.length - la), b.chars + (b.length - lb), static_cast<size_t>(la));
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    const Operands operands(a, b);
    return nat::compare(operands.x.limbs, operands.x.count, operands.y.limbs, operands.y.count);
}

bool is_negative(const IntegerText &t) {
    if (t.form == INTEGER_FORM_SHORT) return t.value < 0;
    return t.limbs != nullptr ? t.negative : t.chars[0] == '-';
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

bool integer_answer(IntegerOp op, const IntegerText &a, const IntegerText &b, LimbRoom &room, IntegerAnswer &answer) {
    if (a.form == INTEGER_FORM_SHORT && b.form == INTEGER_FORM_SHORT) {
        const ShortAnswer r = short_answer(op, a.value, b.value);
        if (r.known) {
            // A short answer may still have nineteen digits.
            if (magnitude(r.value) < SHORT_INTEGER_LIMIT) {
                short_answer_of(r.value, answer);
                return true;
            }
        } else if (op != INTEGER_MULTIPLY) {
            return false; // a zero divisor, or no road
        }
    }
    return long_answer(op, a, b, room, answer);
}

bool integer_short_value(IntegerOp op, const IntegerText &a, const IntegerText &b, int64_t *value) {
    if (a.form != INTEGER_FORM_SHORT || b.form != INTEGER_FORM_SHORT) return false;
    ShortAnswer answer = short_answer(op, a.value, b.value);
    if (!answer.known || magnitude(answer.value) >= SHORT_INTEGER_LIMIT) return false;
    *value = answer.value;
    return true;
}

// The order of two operands of the integer form is that of their signs, then of their
// magnitudes: of their lengths, then of their digits.
bool integer_less(const IntegerText &a, const IntegerText &b) {
    if (a.form == INTEGER_FORM_SHORT && b.form == INTEGER_FORM_SHORT) return a.value < b.value;
    const bool na = is_negative(a);
    if (na != is_negative(b)) return na;
    int order = 0;
    if (a.form == INTEGER_FORM_SHORT || b.form == INTEGER_FORM_SHORT) {
        order = a.form == INTEGER_FORM_SHORT ? -1 : 1; // a short magnitude is the smaller
    } else {
        order = compare_magnitudes(a, b);
    }
    return na ? order > 0 : order < 0;
}

size_t integer_text_length(const uint32_t *limbs, size_t count, bool negative) {
    return (negative ? 1 : 0) + (count - 1) * nat::LIMB_DIGITS + top_length(limbs[count - 1]);
}

void integer_append_text(const uint32_t *limbs, size_t count, bool negative, std::string &out) {
    if (negative) out += '-';
    nat::append_decimal(limbs, count, out);
}
