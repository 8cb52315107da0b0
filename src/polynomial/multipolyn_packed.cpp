// Powers on packed monomials. A monomial is one word: an exponent field of `width` bits for
// each variable of the list (in ascending index, the constant's index -1 first), and above
// them one presence bit for each, since a term keeps a factor x^0 as part of its key. The
// product of two monomials is the OR of their presence bits and the sum of their fields: no
// field can carry, because the width holds n times the largest exponent of the list.
//
// Each product runs the pairs in the order of the term-list product (the terms of the left
// operand outside, the right inside), with its conversion of a constant factor into x^0 (the
// first factor of a left term, the last of a right one), its coefficient rules (a factor 1
// passes the other through, keeping a '+' it was written with) and its refusals, so that the
// answer is the same list, term for term.
#include "multipolyn_packed.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <tuple>
#include <vector>

#include "polynomial/polynomial.h"
#include "multipolyn_internal.h"
#include "stop_request.h"
#include "value/text.h"

namespace multipolyn {
namespace {

// How the words are laid out for one list.
struct Layout {
    std::vector<int64_t> indices;  // slot -> variable index, ascending
    unsigned width = 0;
    uint64_t fieldMask = 0;     // the lowest field
    uint64_t exponentMask = 0;  // all the fields
    int constantSlot = -1, mainSlot = -1;

    uint64_t presence(size_t slot) const { return uint64_t(1) << (indices.size() * width + slot); }
    uint64_t exponent(uint64_t key, size_t slot) const { return key >> (slot * width) & fieldMask; }
};

// The numbers of the coefficients, in machine words first: `fits` turns false once a product
// or a sum leaves 64 bits, and the power starts again on the value layer's integers. The
// products of a power are a few nanoseconds each in words, several times less than on the
// rationals.
struct WordNumbers {
    using Number = int64_t;
    bool fits = true;

    static bool read(const NumberText &n, Number &out) { return n.word(out); }
    static bool isZero(Number v) { return v == 0; }
    static bool isOne(Number v) { return v == 1; }
    static bool isNegative(Number v) { return v < 0; }
    Number product(Number a, Number b) {
        Number p = 0;
        fits = fits && !__builtin_mul_overflow(a, b, &p);
        return p;
    }
    // times * a * b
    Number product(Number a, Number b, int64_t times) {
        Number p = 0;
        fits = fits && !__builtin_mul_overflow(a, b, &p) && !__builtin_mul_overflow(p, times, &p);
        return p;
    }
    Number sum(Number a, Number b) {
        Number s = 0;
        fits = fits && !__builtin_add_overflow(a, b, &s);
        return s;
    }
    static void write(Number v, std::string &out) {
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    }
    static size_t chars(Number v) {
        char digits[24];
        return size_t(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
    }
};

// Integers of any size: the value layer's.
struct ValueNumbers {
    using Number = value::Rational;
    bool fits = true;

    static bool read(const NumberText &n, Number &out) {
        if (!n.integer) return false;
        out = n.value;
        return true;
    }
    static bool isZero(const Number &v) { return v.isZero(); }
    static bool isOne(const Number &v) {
        int64_t w;
        return v.toInt64(w) && w == 1;
    }
    static bool isNegative(const Number &v) { return v.isNegative(); }
    static Number product(const Number &a, const Number &b) { return a * b; }
    static Number product(const Number &a, const Number &b, int64_t times) {
        Number p = a * b;
        return times == 1 ? p : p * Number(times);
    }
    static Number sum(const Number &a, const Number &b) { return a + b; }
    static void write(const Number &v, std::string &out) { value::appendText(out, v); }
    static size_t chars(const Number &v) {
        int64_t w;
        if (v.toInt64(w)) return WordNumbers::chars(w);
        nat::Nat scratch;
        return nat::decimal_digits(v.numeratorMagnitude(scratch)) + v.isNegative();
    }
};

// Integers of K words in two's complement, for products whose coefficients are known to stay
// within them (the bound is taken from the operands before the product): a product and a sum
// touch only the words they hold, with no allocation, where the value layer's integers take
// several a step.
template <size_t K>
struct WideNumbers {
    using Number = std::array<uint64_t, K>;
    bool fits = true; // the bound was made for the product: never cleared

    static bool isNegative(const Number &v) { return v[K - 1] >> 63; }
    static bool isZero(const Number &v) {
        return std::all_of(v.begin(), v.end(), [](uint64_t w) { return w == 0; });
    }
    static bool isOne(const Number &v) { return v[0] == 1 && std::all_of(v.begin() + 1, v.end(), [](uint64_t w) { return w == 0; }); }
    static Number negated(const Number &v) {
        Number r;
        unsigned __int128 carry = 1;
        for (size_t k = 0; k < K; k++) {
            carry += ~v[k];
            r[k] = uint64_t(carry);
            carry >>= 64;
        }
        return r;
    }
    // The magnitude's words and their count without zero words at the top.
    static size_t magnitude(const Number &v, Number &m) {
        m = isNegative(v) ? negated(v) : v;
        size_t n = K;
        while (n > 0 && m[n - 1] == 0) n--;
        return n;
    }
    // The decimal limbs into words by Horner's rule: r = r 10^9 + limb.
    static bool read(const NumberText &n, Number &out) {
        if (!n.integer) return false;
        nat::Nat scratch;
        const nat::Nat &limbs = n.value.numeratorMagnitude(scratch);
        out.fill(0);
        for (size_t i = limbs.size(); i-- > 0;) {
            unsigned __int128 carry = limbs[i];
            for (uint64_t &w : out) {
                carry += (unsigned __int128)w * nat::BASE;
                w = uint64_t(carry);
                carry >>= 64;
            }
            if (carry != 0) return false;
        }
        if (isNegative(out)) return false;
        if (n.value.isNegative()) out = negated(out);
        return true;
    }
    Number product(const Number &a, const Number &b) const {
        Number x, y, r{};
        const size_t nx = magnitude(a, x), ny = magnitude(b, y);
        for (size_t i = 0; i < nx; i++) {
            unsigned __int128 carry = 0;
            for (size_t j = 0; j < ny && i + j < K; j++) {
                carry += (unsigned __int128)x[i] * y[j] + r[i + j];
                r[i + j] = uint64_t(carry);
                carry >>= 64;
            }
            if (i + ny < K) r[i + ny] = uint64_t(carry);
        }
        return isNegative(a) != isNegative(b) ? negated(r) : r;
    }
    Number product(const Number &a, const Number &b, int64_t times) const {
        Number t{};
        t[0] = uint64_t(times);
        return times == 1 ? product(a, b) : product(product(a, b), t);
    }
    static Number sum(const Number &a, const Number &b) {
        Number r;
        unsigned __int128 carry = 0;
        for (size_t k = 0; k < K; k++) {
            carry += (unsigned __int128)a[k] + b[k];
            r[k] = uint64_t(carry);
            carry >>= 64;
        }
        return r;
    }
    static void write(const Number &v, std::string &out) {
        Number m;
        const size_t n = magnitude(v, m);
        if (n == 0) {
            out += '0';
            return;
        }
        if (isNegative(v)) out += '-';
        // Decimal limbs by repeated division by 10^9, lowest first.
        nat::Nat limbs;
        for (size_t top = n; top > 0;) {
            // each word in two halves of 32 bits, so that every quotient is of 64 by 64 bits
            uint64_t rest = 0;
            for (size_t k = top; k-- > 0;) {
                const uint64_t high = rest << 32 | m[k] >> 32, low = (high % nat::BASE) << 32 | (m[k] & 0xffffffffu);
                m[k] = (high / nat::BASE) << 32 | low / nat::BASE;
                rest = low % nat::BASE;
            }
            limbs.push_back(nat::Limb(rest));
            while (top > 0 && m[top - 1] == 0) top--;
        }
        nat::normalize(limbs);
        nat::append_decimal(limbs, out);
    }
    static size_t chars(const Number &v) {
        std::string text;
        write(v, text);
        return text.size();
    }
};

// A coefficient: its number and whether its text is written with a '+', which the rules of
// the term-list product keep: a zero factor gives 0, a factor 1 written without '+' passes the
// other through ('+' and all), and so does an addend 0; any other product or sum is written
// without one. The rules are kept here once for both kinds of numbers.
template <class C>
struct Coefficient {
    typename C::Number number{};
    bool plus = false;

    static bool read(const NumberText &n, Coefficient &out) {
        out.plus = n.plus;
        return C::read(n, out.number);
    }
    bool isPlainOne() const { return !plus && C::isOne(number); }
    static Coefficient product(const Coefficient &a, const Coefficient &b, C &numbers) {
        if (C::isZero(a.number) || C::isZero(b.number)) return {};
        if (a.isPlainOne()) return b;
        if (b.isPlainOne()) return a;
        return {numbers.product(a.number, b.number), false};
    }
    static Coefficient sum(const Coefficient &a, const Coefficient &b, C &numbers) {
        if (C::isZero(a.number)) return b;
        if (C::isZero(b.number)) return a;
        return {numbers.sum(a.number, b.number), false};
    }
    void write(std::string &out) const {
        if (plus) out += '+';
        C::write(number, out);
    }
    size_t chars() const { return C::chars(number) + plus; }
};

template <class C>
struct Terms {
    std::vector<uint64_t> keys;
    std::vector<Coefficient<C>> coefficients;
    size_t size() const { return keys.size(); }
};

size_t decimalChars(uint64_t v) {
    char digits[24];
    return size_t(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
}

// The shape that the term-list product measures before it starts: the characters of the
// coefficient and exponent texts of each term (its other factors' coefficients are "1").
struct Shape {
    double terms = 0, largest = 0, chars = 0;
};

template <class C>
Shape shapeOf(const Terms<C> &t, const Layout &layout) {
    Shape s;
    for (size_t k = 0; k < t.size(); k++) {
        size_t chars = t.coefficients[k].chars();
        size_t factors = 0;
        for (size_t slot = 0; slot < layout.indices.size(); slot++) {
            if (!(t.keys[k] & layout.presence(slot))) continue;
            chars += decimalChars(layout.exponent(t.keys[k], slot));
            factors++;
        }
        chars += factors - 1;
        s.terms++;
        s.chars += double(chars);
        s.largest = std::max(s.largest, double(chars));
    }
    return s;
}

template <class C>
bool productTooBig(const Terms<C> &a, const Terms<C> &b, const Layout &layout) {
    const Shape x = shapeOf(a, layout), y = &a == &b ? x : shapeOf(b, layout);
    if (x.terms * y.terms > kMaxProductPairs) return true;
    if (x.largest + y.largest > kMaxTermChars) return true;
    return x.chars * y.terms + y.chars * x.terms > kMaxProductChars;
}

// The keys as the term-list product sees its operands: a constant factor first in a left
// term, or alone in a right term, becomes x^0 of the main variable (its exponent is 0).
std::vector<uint64_t> viewKeys(const std::vector<uint64_t> &keys, const Layout &layout, bool left) {
    if (layout.constantSlot < 0) return keys;
    const uint64_t constant = layout.presence(size_t(layout.constantSlot)),
                   main = layout.presence(size_t(layout.mainSlot)), allPresence = ~layout.exponentMask;
    std::vector<uint64_t> view = keys;
    for (uint64_t &key : view)
        if (left ? (key & constant) != 0 : (key & allPresence) == constant) key = (key & ~constant) | main;
    return view;
}

// The monomial of a product: the presence bits of both, the sums of their fields.
uint64_t productKey(uint64_t x, uint64_t y, uint64_t exponents) {
    return ((x | y) & ~exponents) | ((x & exponents) + (y & exponents));
}

// Open addressing on the words: the product's terms, each monomial with its value in its
// place of the table, and the places in the order of first appearance.
template <class Value>
class TermTable {
  public:
    explicit TermTable(size_t expected) { resize(std::bit_ceil(std::max<size_t>(16, expected * 4))); }
    // Adds `c` to the value of `key` by `sum`, entering the key when it is new.
    template <class Sum>
    void add(uint64_t key, Value &&c, Sum &&sum) {
        size_t at = slotOf(key);
        while (entries_[at].key != kEmpty) {
            if (entries_[at].key == key) {
                entries_[at].value = sum(entries_[at].value, c);
                return;
            }
            at = (at + 1) & mask_;
        }
        enter(at, key, std::move(c));
    }
    // The value of `key`, entered as Value{} when it is new.
    Value &at(uint64_t key) {
        if ((order_.size() + 1) * 4 > entries_.size()) resize(entries_.size() * 2);
        size_t at = slotOf(key);
        while (entries_[at].key != kEmpty) {
            if (entries_[at].key == key) return entries_[at].value;
            at = (at + 1) & mask_;
        }
        entries_[at].key = key;
        order_.push_back(at);
        return entries_[at].value;
    }
    // The keys in the order of first appearance and their values made terms by `term`.
    template <class Term, class Make>
    void moveTo(std::vector<uint64_t> &keys, std::vector<Term> &values, Make &&term) && {
        keys.reserve(order_.size());
        values.reserve(order_.size());
        for (size_t at : order_) {
            keys.push_back(entries_[at].key);
            values.push_back(term(std::move(entries_[at].value)));
        }
    }

  private:
    // No key has its top bit set (kPackedKeyBits).
    static constexpr uint64_t kEmpty = ~uint64_t(0);
    struct Entry {
        uint64_t key = kEmpty;
        Value value{};
    };
    size_t slotOf(uint64_t key) const {
        key ^= key >> 31;
        return size_t((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void enter(size_t at, uint64_t key, Value &&c) {
        entries_[at].key = key;
        entries_[at].value = std::move(c);
        order_.push_back(at);
        if (order_.size() * 4 > entries_.size()) resize(entries_.size() * 2);
    }
    void resize(size_t capacity) {
        std::vector<Entry> old = std::move(entries_);
        entries_.assign(capacity, Entry{});
        mask_ = capacity - 1;
        shift_ = 64 - unsigned(std::countr_zero(capacity));
        for (size_t &place : order_) {
            size_t at = slotOf(old[place].key);
            while (entries_[at].key != kEmpty) at = (at + 1) & mask_;
            entries_[at] = std::move(old[place]);
            place = at;
        }
    }
    std::vector<Entry> entries_;
    std::vector<size_t> order_;
    size_t mask_ = 0;
    unsigned shift_ = 0;
};

template <class C>
bool allNonNegative(const std::vector<Coefficient<C>> &coefficients) {
    return std::none_of(coefficients.begin(), coefficients.end(), [](const Coefficient<C> &c) { return C::isNegative(c.number); });
}

// A square whose left and right views are one list of non-negative coefficients: pair (i, j)
// and pair (j, i) give one monomial, so a monomial first appears at a pair with i <= j and
// the pairs above the diagonal can count twice. Every sum then has two non-zero terms or
// is a diagonal product, which the coefficient rules write without a '+'.
template <class C>
Terms<C> square(const std::vector<uint64_t> &keys, const std::vector<Coefficient<C>> &coefficients,
                const Layout &layout, C &numbers, size_t expected) {
    using Number = typename C::Number;
    const uint64_t exponents = layout.exponentMask;
    TermTable<Number> table(expected);
    // The loop's state in locals (the numbers apart from their '+', the overflow flag in a
    // copy): the stores into the table could otherwise alias them, and the pairs reload them.
    std::vector<Number> c;
    c.reserve(coefficients.size());
    for (const Coefficient<C> &x : coefficients) c.push_back(x.number);
    C local = numbers;
    const auto plainSum = [&local](const Number &a, const Number &b) { return local.sum(a, b); };
    const size_t count = keys.size();
    const uint64_t *k = keys.data();
    for (size_t i = 0; i < count && local.fits; i++) {
        engineStopPoint();
        const uint64_t x = k[i];
        table.add(productKey(x, x, exponents), local.product(c[i], c[i], 1), plainSum);
        for (size_t j = i + 1; j < count; j++) table.add(productKey(x, k[j], exponents), local.product(c[i], c[j], 2), plainSum);
    }
    numbers = local;
    Terms<C> out;
    std::move(table).moveTo(out.keys, out.coefficients, [](Number &&n) { return Coefficient<C>{std::move(n), false}; });
    return out;
}

template <class C>
Terms<C> multiply(const Terms<C> &a, const Terms<C> &b, const Layout &layout, C &arithmetic, size_t expected) {
    const std::vector<uint64_t> left = viewKeys(a.keys, layout, true), right = viewKeys(b.keys, layout, false);
    if (&a == &b && left == right && allNonNegative(a.coefficients)) return square(left, a.coefficients, layout, arithmetic, expected);
    const uint64_t exponents = layout.exponentMask;
    TermTable<Coefficient<C>> table(expected);
    const auto sum = [&arithmetic](const Coefficient<C> &x, const Coefficient<C> &y) { return Coefficient<C>::sum(x, y, arithmetic); };
    for (size_t i = 0; i < left.size(); i++) {
        engineStopPoint();
        const uint64_t x = left[i];
        const Coefficient<C> &cx = a.coefficients[i];
        for (size_t j = 0; j < right.size(); j++)
            table.add(productKey(x, right[j], exponents), Coefficient<C>::product(cx, b.coefficients[j], arithmetic), sum);
        if (!arithmetic.fits) break;
    }
    Terms<C> out;
    std::move(table).moveTo(out.keys, out.coefficients, [](Coefficient<C> &&c) { return std::move(c); });
    return out;
}

// A coefficient of integers of K words by its magnitude's words and sign, and what the rules of
// the coefficients ask of it: whether it is written with a '+', and whether it is a plain 1.
template <size_t K>
struct WideOperand {
    std::array<uint64_t, K> words;
    size_t count;
    bool negative, plus, plainOne;
};

template <size_t K>
std::vector<WideOperand<K>> wideOperands(const std::vector<Coefficient<WideNumbers<K>>> &coefficients) {
    std::vector<WideOperand<K>> out;
    out.reserve(coefficients.size());
    for (const auto &c : coefficients) {
        WideOperand<K> o;
        o.count = WideNumbers<K>::magnitude(c.number, o.words);
        o.negative = WideNumbers<K>::isNegative(c.number);
        o.plus = c.plus;
        o.plainOne = c.isPlainOne();
        out.push_back(o);
    }
    return out;
}

// acc += x y, or -= where their signs differ, on the words the product holds and the carry or
// borrow past them (the product fits K words with the sums it meets).
template <size_t K>
void accumulate(std::array<uint64_t, K> &acc, const WideOperand<K> &x, const WideOperand<K> &y) {
    if (x.count == 0 || y.count == 0) return;
    uint64_t p[K] = {};
    const size_t n = std::min(K, x.count + y.count);
    for (size_t i = 0; i < x.count; i++) {
        unsigned __int128 carry = 0;
        for (size_t j = 0; j < y.count && i + j < K; j++) {
            carry += (unsigned __int128)x.words[i] * y.words[j] + p[i + j];
            p[i + j] = uint64_t(carry);
            carry >>= 64;
        }
        if (i + y.count < K) p[i + y.count] = uint64_t(carry);
    }
    if (x.negative == y.negative) {
        uint64_t carry = 0;
        size_t k = 0;
        for (; k < n; k++) {
            const unsigned __int128 t = (unsigned __int128)acc[k] + p[k] + carry;
            acc[k] = uint64_t(t);
            carry = uint64_t(t >> 64);
        }
        for (; carry && k < K; k++) carry = ++acc[k] == 0;
    } else {
        uint64_t borrow = 0;
        size_t k = 0;
        for (; k < n; k++) {
            const unsigned __int128 t = (unsigned __int128)acc[k] - p[k] - borrow;
            acc[k] = uint64_t(t);
            borrow = uint64_t(t >> 64) & 1;
        }
        for (; borrow && k < K; k++) borrow = acc[k]-- == 0;
    }
}

// A term's sum and whether it is written with a '+'.
template <size_t K>
struct WideSum {
    std::array<uint64_t, K> value{};
    bool plus = false;
};

// Each pair's product is added into its term's sum where it lies. The rules of the coefficients
// (Coefficient) come down to the '+' alone: a product keeps one only where a plain 1 passes the
// other factor through, and a sum takes its addend's where it was 0 and keeps its own where the
// addend is 0. The terms come in the order of the pairs' first appearance, as above.
template <size_t K>
Terms<WideNumbers<K>> multiplyInPlace(const Terms<WideNumbers<K>> &a, const Terms<WideNumbers<K>> &b,
                                      const Layout &layout, size_t expected) {
    const std::vector<uint64_t> left = viewKeys(a.keys, layout, true), right = viewKeys(b.keys, layout, false);
    const std::vector<WideOperand<K>> x = wideOperands(a.coefficients), y = wideOperands(b.coefficients);
    const uint64_t exponents = layout.exponentMask;
    TermTable<WideSum<K>> table(expected);
    for (size_t i = 0; i < left.size(); i++) {
        engineStopPoint();
        const WideOperand<K> &cx = x[i];
        for (size_t j = 0; j < right.size(); j++) {
            const WideOperand<K> &cy = y[j];
            WideSum<K> &sum = table.at(productKey(left[i], right[j], exponents));
            const bool zero = cx.count == 0 || cy.count == 0;
            const bool plus = !zero && (cx.plainOne ? cy.plus : cy.plainOne && cx.plus);
            if (plus || sum.plus) sum.plus = WideNumbers<K>::isZero(sum.value) ? plus : zero && sum.plus;
            accumulate(sum.value, cx, cy);
        }
    }
    Terms<WideNumbers<K>> out;
    std::move(table).moveTo(out.keys, out.coefficients,
                            [](WideSum<K> &&sum) { return Coefficient<WideNumbers<K>>{sum.value, sum.plus}; });
    return out;
}

// The list's terms in the packed form: false when a term is not normalised (factors in
// strictly ascending index, the coefficient in the first, "1" in the others), a coefficient
// is no integer, or an exponent no small non-negative integer (a constant's exponent 0).
template <class C>
bool readTerms(const poly_pt *list, const Layout &layout, Terms<C> &out) {
    for (const poly_pt *t = list; t; t = multipolyn_next_term(t)) {
        Coefficient<C> c;
        if (!Coefficient<C>::read(NumberText::of(t->coefficient), c)) return false;
        uint64_t key = 0;
        size_t slot = 0;
        for (const poly_pt *f = t; f; f = f->next) {
            if (f != t && f->coefficient != "1") return false;
            while (slot < layout.indices.size() && layout.indices[slot] < f->index) slot++;
            if (slot == layout.indices.size() || layout.indices[slot] != f->index) return false;
            int64_t e = 0;
            NumberText::of(f->exponent).word(e);
            key |= layout.presence(slot) | uint64_t(e) << (slot * layout.width);
            slot++;
        }
        out.keys.push_back(key);
        out.coefficients.push_back(std::move(c));
    }
    return true;
}

// The variables of a list's factors into `indices`, and its largest exponent; false when an
// exponent is no small non-negative integer (or a constant's not 0).
bool scanExponents(const poly_pt *list, std::vector<int64_t> &indices, uint64_t &largest) {
    for (const poly_pt *f = list; f; f = f->next ? f->next : f->next_term) {
        const NumberText e = NumberText::of(f->exponent);
        int64_t v;
        if (!e.word(v) || e.plus || v < 0 || (f->index == kConstantIndex && v != 0)) return false;
        largest = std::max(largest, uint64_t(v));
        indices.push_back(f->index);
    }
    return true;
}

// The slots of the variables met and the field width for exponents up to `top`; false when
// they do not fit one word.
bool layoutOf(std::vector<int64_t> indices, uint64_t top, Layout &layout) {
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    if (!indices.empty() && indices.front() == kConstantIndex && (indices.size() == 1 || indices[1] != 0))
        indices.insert(indices.begin() + 1, 0);
    layout.width = unsigned(std::bit_width(top));
    const size_t slots = indices.size();
    if (slots == 0 || slots * (layout.width + 1) > kPackedKeyBits) return false;
    layout.fieldMask = (uint64_t(1) << layout.width) - 1;
    layout.exponentMask = (uint64_t(1) << (slots * layout.width)) - 1;
    if (indices.front() == kConstantIndex) {
        layout.constantSlot = 0;
        layout.mainSlot = 1;
    }
    layout.indices = std::move(indices);
    return true;
}

// The slots and the field width for list^n; false when they do not fit one word.
bool layoutFor(const poly_pt *list, int32_t n, Layout &layout) {
    std::vector<int64_t> indices;
    uint64_t largest = 1, top = 0;
    return scanExponents(list, indices, largest) && !__builtin_mul_overflow(largest, uint64_t(n), &top) &&
           layoutOf(std::move(indices), top, layout);
}

// The factor chains of the terms, joined into one list; null when memory runs out.
template <class C>
poly_pt *listOf(const Terms<C> &terms, const Layout &layout) {
    MultiPolyn handle;
    poly_pt *lastOfPrevious = nullptr;
    std::string coefficient;
    for (size_t k = 0; k < terms.size(); k++) {
        coefficient.clear();
        terms.coefficients[k].write(coefficient);
        MultiPolyn term;
        poly_pt *first = nullptr, *last = nullptr;
        for (size_t slot = 0; slot < layout.indices.size(); slot++) {
            if (!(terms.keys[k] & layout.presence(slot))) continue;
            poly_pt *f = new_term_pt(first ? "1" : coefficient, std::to_string(layout.exponent(terms.keys[k], slot)), 0);
            if (!f) return nullptr;
            f->index = layout.indices[slot];
            appendFactor(first, last, f);
            if (!term) term.reset(first);
        }
        first->prev_term = lastOfPrevious;
        if (lastOfPrevious) lastOfPrevious->next_term = term.release();
        else handle.reset(term.release());
        lastOfPrevious = last;
    }
    return handle.release();
}

// The size the table of list^e is made for: the monomials of degree e in the list's t terms,
// C(e + t - 1, t - 1), and no more than the pairs of the product. Factors x^0 may make more
// keys than that; the table grows then.
size_t expectedTerms(size_t t, int64_t e, size_t pairs) {
    double bound = 1;
    for (double k = 1; k < double(t) && bound < double(pairs); k++) bound = bound * (double(e) + k) / k;
    return size_t(std::min(bound, double(pairs)));
}

enum class Outcome { Unfit, Overflow, Done };

template <class C>
Outcome power(const poly_pt *list, int32_t n, const Layout &layout, poly_pt *&result) {
    Terms<C> base;
    if (!readTerms(list, layout, base)) return Outcome::Unfit;
    C arithmetic;
    Terms<C> current = base;
    int64_t exponent = 1;
    for (int bit = std::bit_width(uint32_t(n)) - 2; bit >= 0; bit--) {
        if (productTooBig(current, current, layout)) {
            result = multipolyn_message_list(kPolynTooBig);
            return Outcome::Done;
        }
        exponent *= 2;
        current = multiply(current, current, layout, arithmetic, expectedTerms(base.size(), exponent, current.size() * current.size()));
        if (!arithmetic.fits) return Outcome::Overflow;
        if (!(n >> bit & 1)) continue;
        if (productTooBig(current, base, layout)) {
            result = multipolyn_message_list(kPolynTooBig);
            return Outcome::Done;
        }
        exponent++;
        current = multiply(current, base, layout, arithmetic, expectedTerms(base.size(), exponent, current.size() * base.size()));
        if (!arithmetic.fits) return Outcome::Overflow;
    }
    result = listOf(current, layout);
    return Outcome::Done;
}

// The monomials the product of a and b can have, about: no more than its pairs, than the box
// of the exponents each variable can reach, nor than the monomials of the largest total degree
// in its variables.
template <class C>
double productTermsBound(const Terms<C> &a, const Terms<C> &b, const Layout &layout) {
    const size_t slots = layout.indices.size();
    std::vector<uint64_t> highA(slots, 0), highB(slots, 0);
    uint64_t degreeA = 0, degreeB = 0;
    for (auto [terms, high, degree] : {std::tuple{&a, &highA, &degreeA}, std::tuple{&b, &highB, &degreeB}})
        for (uint64_t key : terms->keys) {
            uint64_t total = 0;
            for (size_t slot = 0; slot < slots; slot++) {
                const uint64_t e = layout.exponent(key, slot);
                (*high)[slot] = std::max((*high)[slot], e);
                total += e;
            }
            *degree = std::max(*degree, total);
        }
    double box = 1, simplex = 1, variables = 0;
    for (size_t slot = 0; slot < slots; slot++) {
        box *= double(highA[slot] + highB[slot] + 1);
        variables += highA[slot] + highB[slot] > 0;
    }
    const double degree = double(degreeA + degreeB);
    for (double k = 1; k <= variables; k++) simplex = simplex * (degree + k) / k;
    return std::min({double(a.size()) * double(b.size()), box, simplex});
}

// Refused from the sizes before any work, as the README says a product of polynomials in
// several variables is: when one of its terms could pass two million characters, or its terms,
// as many as it can have, each as long as the longest it can make, about two million.
template <class C>
bool answerTooBig(const Terms<C> &a, const Terms<C> &b, const Layout &layout) {
    const Shape x = shapeOf(a, layout), y = shapeOf(b, layout);
    const double termChars = x.largest + y.largest;
    return termChars > kMaxTermChars || productTermsBound(a, b, layout) * termChars > kMaxResultChars;
}

template <class C>
Outcome product(const poly_pt *a, const poly_pt *b, const Layout &layout, poly_pt *&result) {
    Terms<C> x, y;
    if (!readTerms(a, layout, x) || !readTerms(b, layout, y)) return Outcome::Unfit;
    if (answerTooBig(x, y, layout)) {
        result = multipolyn_message_list(kPolynTooBig);
        return Outcome::Done;
    }
    C arithmetic;
    const size_t expected = size_t(productTermsBound(x, y, layout));
    Terms<C> p;
    if constexpr (requires { multiplyInPlace(x, y, layout, expected); }) {
        p = multiplyInPlace(x, y, layout, expected);
    } else {
        p = multiply(x, y, layout, arithmetic, expected);
    }
    if (!arithmetic.fits) return Outcome::Overflow;
    result = listOf(p, layout);
    return Outcome::Done;
}

// The bits of the largest magnitude among the coefficients of a list (0 when one is no integer).
size_t largestBits(const poly_pt *list, size_t &terms) {
    size_t bits = 0;
    nat::Nat scratch;
    for (const poly_pt *t = list; t; t = multipolyn_next_term(t)) {
        terms++;
        const NumberText c = NumberText::of(t->coefficient);
        if (!c.integer) return 0;
        const nat::Nat &m = c.value.numeratorMagnitude(scratch);
        // 10^9 < 2^30 a limb, and the top limb's own bits
        bits = std::max(bits, m.empty() ? size_t(0) : (m.size() - 1) * 30 + size_t(std::bit_width(m.back())));
    }
    return bits;
}

// The product on integers of as many words as its coefficients can need: those of the largest
// product of two coefficients, of the sum of as many of them as can meet in one term (a term of
// the left list meets each term of the right at most once), and a sign.
Outcome wideProduct(const poly_pt *a, const poly_pt *b, const Layout &layout, poly_pt *&result) {
    size_t termsA = 0, termsB = 0;
    const size_t bitsA = largestBits(a, termsA), bitsB = largestBits(b, termsB);
    if (bitsA == 0 || bitsB == 0) return Outcome::Unfit;
    const size_t bits = bitsA + bitsB + size_t(std::bit_width(std::min(termsA, termsB))) + 2;
    if (bits <= 2 * 64) return product<WideNumbers<2>>(a, b, layout, result);
    if (bits <= 4 * 64) return product<WideNumbers<4>>(a, b, layout, result);
    if (bits <= 8 * 64) return product<WideNumbers<8>>(a, b, layout, result);
    if (bits <= 16 * 64) return product<WideNumbers<16>>(a, b, layout, result);
    if (bits <= 32 * 64) return product<WideNumbers<32>>(a, b, layout, result);
    return Outcome::Overflow;
}

}  // namespace

bool packedProduct(const poly_pt *a, const poly_pt *b, poly_pt *&result) {
    std::vector<int64_t> indices;
    uint64_t largestA = 0, largestB = 0;
    Layout layout;
    if (!a || !b || !scanExponents(a, indices, largestA) || !scanExponents(b, indices, largestB) ||
        !layoutOf(std::move(indices), std::max<uint64_t>(1, largestA + largestB), layout))
        return false;
    // In words first; a coefficient past a word, when reading or computing, takes integers of a
    // few words, or the value layer's beyond them.
    if (product<WordNumbers>(a, b, layout, result) == Outcome::Done) return true;
    switch (wideProduct(a, b, layout, result)) {
    case Outcome::Done: return true;
    case Outcome::Unfit: return false;
    case Outcome::Overflow: break;
    }
    return product<ValueNumbers>(a, b, layout, result) == Outcome::Done;
}

bool packedPower(const poly_pt *list, int32_t n, poly_pt *&result) {
    Layout layout;
    if (!list || n < 2 || !layoutFor(list, n, layout)) return false;
    switch (power<WordNumbers>(list, n, layout, result)) {
    case Outcome::Unfit: return false;
    case Outcome::Done: return true;
    case Outcome::Overflow: break;
    }
    return power<ValueNumbers>(list, n, layout, result) == Outcome::Done;
}

}  // namespace multipolyn
