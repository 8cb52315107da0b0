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
#include "polynomial/multipolyn_packed.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <vector>

#include "polynomial.h"
#include "polynomial/multipolyn_internal.h"
#include "stop_request.h"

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

// Coefficients in machine words: the value and whether it is written with a '+'. `fits`
// turns false once a product or a sum leaves 64 bits. The products of a power are a few
// nanoseconds each here; on the coefficient texts' own arithmetic below (the value layer's
// rational, forty bytes with its limbs' handle) the same powers take six to eight times as
// long, so the words stay the first road.
struct WordCoefficients {
    struct Value {
        int64_t value = 0;
        bool plus = false;
    };
    bool fits = true;

    static bool read(const NumberText &n, Value &out) {
        if (!n.word(out.value)) return false;
        out.plus = n.plus;
        return true;
    }
    static bool isOne(const Value &v) { return v.value == 1 && !v.plus; }
    Value product(const Value &a, const Value &b) {
        if (a.value == 0 || b.value == 0) return {};
        if (isOne(a)) return b;
        if (isOne(b)) return a;
        Value p;
        fits = fits && !__builtin_mul_overflow(a.value, b.value, &p.value);
        return p;
    }
    Value sum(const Value &a, const Value &b) {
        if (a.value == 0) return b;
        if (b.value == 0) return a;
        Value s;
        fits = fits && !__builtin_add_overflow(a.value, b.value, &s.value);
        return s;
    }
    // times * a * b and a + b written without a '+'.
    Value plainProduct(const Value &a, const Value &b, int64_t times) {
        Value p;
        fits = fits && !__builtin_mul_overflow(a.value, b.value, &p.value) &&
               !__builtin_mul_overflow(p.value, times, &p.value);
        return p;
    }
    Value plainSum(const Value &a, const Value &b) {
        Value s;
        fits = fits && !__builtin_add_overflow(a.value, b.value, &s.value);
        return s;
    }
    static bool allNonNegative(const std::vector<Value> &values) {
        return std::all_of(values.begin(), values.end(), [](const Value &v) { return v.value >= 0; });
    }
    static void write(const Value &v, std::string &out) {
        if (v.plus) out += '+';
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, v.value).ptr);
    }
    static size_t chars(const Value &v) {
        char digits[24];
        return size_t(std::to_chars(digits, digits + sizeof digits, v.value).ptr - digits) + v.plus;
    }
};

// Coefficients of any size: the arithmetic of the coefficient texts itself, whose integers
// are the value layer's.
struct LimbCoefficients {
    using Value = NumberText;
    bool fits = true;

    static bool read(const NumberText &n, Value &out) {
        if (!n.integer) return false;
        out = n;
        return true;
    }
    Value product(const Value &a, const Value &b) { return multipolyn::product(a, b); }
    Value sum(const Value &a, const Value &b) { return multipolyn::sum(a, b); }
    Value plainProduct(const Value &a, const Value &b, int64_t times) {
        Value p = product(a, b);
        p.plus = false;
        return times == 2 ? sum(p, p) : p;
    }
    Value plainSum(const Value &a, const Value &b) {
        Value s = sum(a, b);
        s.plus = false;
        return s;
    }
    static bool allNonNegative(const std::vector<Value> &values) {
        return std::all_of(values.begin(), values.end(),
                           [](const Value &v) { return !v.value.isNegative(); });
    }
    static void write(const Value &v, std::string &out) { v.appendTo(out); }
    static size_t chars(const Value &v) {
        int64_t w;
        if (v.word(w)) return WordCoefficients::chars({w, v.plus});
        nat::Nat scratch;
        return nat::decimal_digits(v.value.numeratorMagnitude(scratch)) + v.value.isNegative();
    }
};

template <class C>
struct Terms {
    std::vector<uint64_t> keys;
    std::vector<typename C::Value> coefficients;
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
        size_t chars = C::chars(t.coefficients[k]);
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

// Open addressing on the words: the product's terms, each monomial with its coefficient in
// its place of the table, and the places in the order of first appearance.
template <class C>
class TermTable {
  public:
    using Value = typename C::Value;
    explicit TermTable(size_t expected) { resize(std::bit_ceil(std::max<size_t>(16, expected * 4))); }
    // Adds `c` to the coefficient of `key`, entering the key when it is new.
    void add(uint64_t key, Value &&c, C &arithmetic) {
        size_t at = slotOf(key);
        while (entries_[at].key != kEmpty) {
            if (entries_[at].key == key) {
                entries_[at].value = arithmetic.sum(entries_[at].value, c);
                return;
            }
            at = (at + 1) & mask_;
        }
        enter(at, key, std::move(c));
    }
    // The same with the sum of plain values (see `square`).
    void addPlain(uint64_t key, Value &&c, C &arithmetic) {
        size_t at = slotOf(key);
        while (entries_[at].key != kEmpty) {
            if (entries_[at].key == key) {
                entries_[at].value = arithmetic.plainSum(entries_[at].value, c);
                return;
            }
            at = (at + 1) & mask_;
        }
        enter(at, key, std::move(c));
    }
    Terms<C> terms() && {
        Terms<C> out;
        out.keys.reserve(order_.size());
        out.coefficients.reserve(order_.size());
        for (size_t at : order_) {
            out.keys.push_back(entries_[at].key);
            out.coefficients.push_back(std::move(entries_[at].value));
        }
        return out;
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

// A square whose left and right views are one list of non-negative coefficients: pair (i, j)
// and pair (j, i) give one monomial, so a monomial first appears at a pair with i <= j and
// the pairs above the diagonal can count twice. Every sum then has two non-zero terms or
// is a diagonal product, which the coefficient rules write without a '+'.
template <class C>
Terms<C> square(const std::vector<uint64_t> &keys, const std::vector<typename C::Value> &coefficients,
                const Layout &layout, C &arithmetic, size_t expected) {
    const uint64_t exponents = layout.exponentMask;
    TermTable<C> table(expected);
    for (size_t i = 0; i < keys.size(); i++) {
        engineStopPoint();
        const uint64_t x = keys[i];
        for (size_t j = i; j < keys.size(); j++) {
            const uint64_t y = keys[j];
            const uint64_t key = ((x | y) & ~exponents) | ((x & exponents) + (y & exponents));
            table.addPlain(key, arithmetic.plainProduct(coefficients[i], coefficients[j], j == i ? 1 : 2), arithmetic);
        }
        if (!arithmetic.fits) break;
    }
    return std::move(table).terms();
}

template <class C>
Terms<C> multiply(const Terms<C> &a, const Terms<C> &b, const Layout &layout, C &arithmetic, size_t expected) {
    const std::vector<uint64_t> left = viewKeys(a.keys, layout, true), right = viewKeys(b.keys, layout, false);
    if (&a == &b && left == right && C::allNonNegative(a.coefficients)) return square(left, a.coefficients, layout, arithmetic, expected);
    const uint64_t exponents = layout.exponentMask;
    TermTable<C> table(expected);
    for (size_t i = 0; i < left.size(); i++) {
        engineStopPoint();
        const uint64_t x = left[i];
        const typename C::Value &cx = a.coefficients[i];
        for (size_t j = 0; j < right.size(); j++) {
            const uint64_t y = right[j];
            const uint64_t key = ((x | y) & ~exponents) | ((x & exponents) + (y & exponents));
            table.add(key, arithmetic.product(cx, b.coefficients[j]), arithmetic);
        }
        if (!arithmetic.fits) break;
    }
    return std::move(table).terms();
}

// The list's terms in the packed form: false when a term is not normalised (factors in
// strictly ascending index, the coefficient in the first, "1" in the others), a coefficient
// is no integer, or an exponent no small non-negative integer (a constant's exponent 0).
template <class C>
bool readTerms(const poly_pt *list, const Layout &layout, Terms<C> &out) {
    for (const poly_pt *t = list; t; t = multipolyn_next_term(t)) {
        typename C::Value c;
        if (!C::read(NumberText::of(t->coefficient), c)) return false;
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

// The slots and the field width for list^n; false when they do not fit one word.
bool layoutFor(const poly_pt *list, int32_t n, Layout &layout) {
    std::vector<int64_t> &indices = layout.indices;
    uint64_t largest = 1;
    for (const poly_pt *f = list; f; f = f->next ? f->next : f->next_term) {
        const NumberText e = NumberText::of(f->exponent);
        int64_t v;
        if (!e.word(v) || e.plus || v < 0 || (f->index == kConstantIndex && v != 0)) return false;
        largest = std::max(largest, uint64_t(v));
        indices.push_back(f->index);
    }
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    if (!indices.empty() && indices.front() == kConstantIndex && (indices.size() == 1 || indices[1] != 0))
        indices.insert(indices.begin() + 1, 0);
    uint64_t top = 0;
    if (__builtin_mul_overflow(largest, uint64_t(n), &top)) return false;
    layout.width = unsigned(std::bit_width(top));
    const size_t slots = indices.size();
    if (slots == 0 || slots * (layout.width + 1) > kPackedKeyBits) return false;
    layout.fieldMask = (uint64_t(1) << layout.width) - 1;
    layout.exponentMask = (uint64_t(1) << (slots * layout.width)) - 1;
    if (indices.front() == kConstantIndex) {
        layout.constantSlot = 0;
        layout.mainSlot = 1;
    }
    return true;
}

// The factor chains of the terms, joined into one list; null when memory runs out.
template <class C>
poly_pt *listOf(const Terms<C> &terms, const Layout &layout) {
    MultiPolyn handle;
    poly_pt *lastOfPrevious = nullptr;
    std::string coefficient;
    for (size_t k = 0; k < terms.size(); k++) {
        coefficient.clear();
        C::write(terms.coefficients[k], coefficient);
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

}  // namespace

bool packedPower(const poly_pt *list, int32_t n, poly_pt *&result) {
    Layout layout;
    if (!list || n < 2 || !layoutFor(list, n, layout)) return false;
    switch (power<WordCoefficients>(list, n, layout, result)) {
    case Outcome::Unfit: return false;
    case Outcome::Done: return true;
    case Outcome::Overflow: break;
    }
    return power<LimbCoefficients>(list, n, layout, result) == Outcome::Done;
}

}  // namespace multipolyn
