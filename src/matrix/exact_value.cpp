// Exact rationals in words first. Sums and products of two word values follow Knuth's
// reduced forms (the gcds taken on the smaller factors), so that a result is reduced without
// a gcd of the whole numerator and denominator; a result past 64 bits, and any operation on
// a value in limbs, goes through the rationals of exact.h and is reduced once.
#include "matrix/exact_value.h"

#include <array>
#include <charconv>
#include <numeric>

namespace matrix_exact {
namespace {

using UWide = unsigned __int128;

// The largest one-word value; a 128-bit value at or below it fits num_ or den_.
constexpr UWide kWordMax = ~uint64_t(0);

// Limbs of v in base nat::BASE, least significant first; zero gives an empty list.
nat::Nat natOf(UWide v) {
    nat::Nat r;
    for (; v != 0; v /= nat::BASE) r.push_back(nat::Limb(v % nat::BASE));
    return r;
}

void appendWord(uint64_t v, std::string &out) {
    // 24 chars hold the 20 digits of 2^64 - 1, so to_chars has room for any word.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

// v mod d and v / d, in one word where v fits one.
uint64_t remainder(UWide v, uint64_t d) {
    return v <= kWordMax ? uint64_t(v) % d : uint64_t(v % d);
}
UWide quotient(UWide v, uint64_t d) {
    return v <= kWordMax ? UWide(uint64_t(v) / d) : v / d;
}

// Numbers below 2^256 in four words, least significant first: the sums of Knuth's reduced
// form for a word value and a product of two.
using Quad = std::array<uint64_t, 4>;

uint64_t low(UWide v) {
    return uint64_t(v);
}
uint64_t high(UWide v) {
    return uint64_t(v >> 64);
}

Quad times(uint64_t a, UWide b) {
    // The middle word, high(p0) + low(p1), takes at most 65 bits. Its carry goes into the third
    // word, which cannot overflow because high(p1) is at most 2^64 - 2. The fourth word is always
    // zero.
    const UWide p0 = UWide(a) * low(b), p1 = UWide(a) * high(b), middle = UWide(high(p0)) + low(p1);
    return {low(p0), low(middle), high(p1) + high(middle), 0};
}

// Compares from the most significant word down; equal quads give false.
bool less(const Quad &a, const Quad &b) {
    for (size_t k = 4; k-- > 0;)
        if (a[k] != b[k]) return a[k] < b[k];
    return false;
}

Quad plus(const Quad &a, const Quad &b) {
    Quad r;
    uint64_t carry = 0;
    for (size_t k = 0; k < 4; k++) {
        const UWide s = UWide(a[k]) + b[k] + carry;
        r[k] = low(s);
        carry = high(s);
    }
    return r;
}

Quad minus(const Quad &a, const Quad &b) { // a >= b
    Quad r;
    uint64_t borrow = 0;
    for (size_t k = 0; k < 4; k++) {
        // A borrow makes the 128-bit difference wrap, setting its high word, which becomes the
        // next borrow of 1.
        const UWide d = UWide(a[k]) - b[k] - borrow;
        r[k] = low(d);
        borrow = high(d) != 0;
    }
    return r;
}

bool isZeroQuad(const Quad &a) {
    return (a[0] | a[1] | a[2] | a[3]) == 0;
}

uint64_t remainder(const Quad &a, uint64_t d) {
    UWide r = 0;
    // Long division from the top word: r stays below d, so r shifted by 64 with a word fits 128
    // bits.
    for (size_t k = 4; k-- > 0;) r = ((r << 64) | a[k]) % d;
    return uint64_t(r);
}

Quad quotient(const Quad &a, uint64_t d) {
    Quad q;
    UWide r = 0;
    for (size_t k = 4; k-- > 0;) {
        const UWide x = (r << 64) | a[k];
        // Each quotient digit is below 2^64 because r < d.
        q[k] = low(x / d);
        r = x % d;
    }
    return q;
}

nat::Nat natOf(Quad a) {
    nat::Nat r;
    while (!isZeroQuad(a)) {
        // Repeated division by BASE yields the limbs least significant first.
        r.push_back(nat::Limb(remainder(a, nat::BASE)));
        a = quotient(a, nat::BASE);
    }
    return r;
}

} // namespace

Value Value::minusProduct(const Value &a, const Value &g, const Value &b) {
    if (g.isZero() || b.isZero()) return a;
    if (a.big_ || g.big_ || b.big_)
        return fromRational(sum(a.rational(), negated(product(g.rational(), b.rational()))));
    // p = g b reduced, in 128 bits; the sum a - p by Knuth's form in 256.
    const uint64_t g1 = std::gcd(g.num_, b.den_), g2 = std::gcd(b.num_, g.den_);
    const UWide pn = UWide(g.num_ / g1) * (b.num_ / g2), pd = UWide(g.den_ / g2) * (b.den_ / g1);
    // -p is negative exactly when g and b share a sign.
    const bool pNegative = g.negative_ == b.negative_; // the sign of -p
    if (a.isZero()) return words(pNegative, pn, pd);
    // d1 = gcd(a.den_, pd), taken on the remainder so gcd works on two words; the common
    // denominator is a.den_ * pd / d1.
    const uint64_t d1 = std::gcd(a.den_, remainder(pd, a.den_));
    const uint64_t aScale = a.den_ / d1;
    const UWide pScale = pd / d1;
    // x and y are |a| and |p| over that denominator, each below 2^192, so their sum stays within
    // four words.
    const Quad x = times(a.num_, pScale), y = times(aScale, pn);
    Quad t;
    bool negative;
    // Trace of 1/6 - 1 * (1/4): pn 1, pd 4, d1 2, aScale 3, pScale 2, x 2, y 3. The signs differ
    // and y is larger, so t = 1 with the sign of -p, d2 = gcd(1, 2) = 1, and the result is -1/12.
    if (a.negative_ == pNegative) {
        t = plus(x, y);
        negative = a.negative_;
    } else {
        const bool xLarger = !less(x, y);
        t = xLarger ? minus(x, y) : minus(y, x);
        negative = xLarger ? a.negative_ : pNegative;
    }
    if (isZeroQuad(t)) return Value{};
    // By Knuth's form any factor t shares with the denominator divides d1, so d2 = gcd(t, d1)
    // completes the reduction; d1 = 1 skips it.
    const uint64_t d2 = d1 == 1 ? 1 : std::gcd(remainder(t, d1), d1);
    const Quad num = d2 == 1 ? t : quotient(t, d2), den = times(aScale, pd / d2);
    // Words when both fit, else limbs; both are already reduced, so they skip fromRational.
    if ((num[1] | num[2] | num[3] | den[1] | den[2] | den[3]) == 0) {
        Value v;
        v.num_ = num[0];
        v.den_ = den[0];
        v.negative_ = negative;
        return v;
    }
    Rational r;
    r.num = natOf(num);
    r.den = natOf(den);
    r.negative = negative;
    Value v;
    v.big_ = std::make_shared<const Rational>(std::move(r));
    return v;
}

// A zero num returns the canonical zero whatever den and negative are. Values past a word go to
// limbs as given, so callers must pass them reduced.
Value Value::words(bool negative, UWide num, UWide den) {
    Value v;
    if (num == 0) return v;
    if (num <= kWordMax && den <= kWordMax) {
        v.num_ = uint64_t(num);
        v.den_ = uint64_t(den);
        v.negative_ = negative;
        return v;
    }
    Rational r;
    r.num = natOf(num);
    r.den = natOf(den);
    r.negative = negative;
    v.big_ = std::make_shared<const Rational>(std::move(r));
    return v;
}

Value Value::fromRational(const Rational &r) {
    Rational n = normalized(r);
    uint64_t num, den;
    // Back to words when nat::to_u64 converts both parts, so a value that shrinks after a limb
    // operation returns to the word paths.
    if (nat::to_u64(n.num, num) && nat::to_u64(n.den, den)) return words(n.negative, num, den);
    Value v;
    v.big_ = std::make_shared<const Rational>(std::move(n));
    return v;
}

Rational Value::rational() const {
    if (big_) return *big_;
    Rational r;
    // Zero has num_ 0, giving an empty numerator.
    r.num = natOf(num_);
    r.den = natOf(den_);
    r.negative = negative_;
    return r;
}

bool Value::read(std::string_view text, Value &out) {
    Rational r;
    if (!parseCell(text, r)) return false;
    out = fromRational(r);
    return true;
}

void Value::appendText(std::string &out) const {
    if (big_) {
        // An empty numerator is zero, written "0" with no sign or denominator.
        if (big_->num.empty()) {
            out += '0';
            return;
        }
        if (big_->negative) out += '-';
        nat::append_decimal(big_->num, out);
        // A denominator of 1 means an integer, written without "|".
        if (big_->den == nat::Nat{1}) return;
        out += '|';
        nat::append_decimal(big_->den, out);
        return;
    }
    if (negative_) out += '-';
    appendWord(num_, out);
    if (den_ == 1) return;
    out += '|';
    appendWord(den_, out);
}

std::string Value::text() const {
    std::string out;
    appendText(out);
    return out;
}

Value Value::operator-() const {
    if (big_) return fromRational(negated(*big_));
    Value v = *this;
    // Negating zero keeps it non-negative, as the word invariant requires.
    v.negative_ = !negative_ && num_ != 0;
    return v;
}

Value operator+(const Value &a, const Value &b) {
    // A zero operand returns the other unchanged, with no gcd.
    if (a.isZero()) return b;
    if (b.isZero()) return a;
    if (a.big_ || b.big_) return Value::fromRational(sum(a.rational(), b.rational()));
    const uint64_t d1 = std::gcd(a.den_, b.den_);
    // x and y are each below 2^128, since num_ and den_ / d1 are below 2^64; only their sum can
    // wrap, which t < x catches.
    const UWide x = UWide(a.num_) * (b.den_ / d1), y = UWide(b.num_) * (a.den_ / d1);
    UWide t;
    bool negative;
    if (a.negative_ == b.negative_) {
        t = x + y;
        negative = a.negative_;
        if (t < x) return Value::fromRational(sum(a.rational(), b.rational())); // past 128 bits
    } else {
        t = x >= y ? x - y : y - x;
        negative = x >= y ? a.negative_ : b.negative_;
    }
    if (t == 0) return Value{};
    // With coprime denominators, t shares no factor with their product.
    if (d1 == 1) return Value::words(negative, t, UWide(a.den_) * b.den_);
    // Trace of 1/6 + 1/4: d1 2, x 2, y 3, t 5, d2 = gcd(1, 2) = 1, result 5 / (3 * 4) = 5/12.
    const uint64_t d2 = std::gcd(remainder(t, d1), d1);
    return Value::words(negative, quotient(t, d2), UWide(a.den_ / d1) * (b.den_ / d2));
}

Value operator-(const Value &a, const Value &b) {
    return a + (-b);
}

Value operator*(const Value &a, const Value &b) {
    if (a.isZero() || b.isZero()) return Value{};
    if (a.big_ || b.big_) return Value::fromRational(product(a.rational(), b.rational()));
    const uint64_t g1 = std::gcd(a.num_, b.den_), g2 = std::gcd(b.num_, a.den_);
    return Value::words(a.negative_ != b.negative_, UWide(a.num_ / g1) * (b.num_ / g2),
                        UWide(a.den_ / g2) * (b.den_ / g1));
}

Value operator/(const Value &a, const Value &b) {
    // A zero a returns zero before b is examined.
    if (a.isZero()) return Value{};
    if (a.big_ || b.big_) return Value::fromRational(quotient(a.rational(), b.rational()));
    // Swapping a reduced fraction keeps it reduced and keeps b's sign; the new den_ is b.num_,
    // nonzero by the precondition.
    Value inverse; // b^-1, reduced as b is
    inverse.num_ = b.den_;
    inverse.den_ = b.num_;
    inverse.negative_ = b.negative_;
    return a * inverse;
}

bool operator<(const Value &a, const Value &b) {
    if (a.big_ || b.big_) return (a - b).isNegative();
    // Zero is never negative, so differing signs decide: -1 < 0 is true and 0 < -1 false.
    if (a.negative_ != b.negative_) return a.negative_;
    // The cross products of magnitudes fit 128 bits; for two negatives the order flips.
    const UWide x = UWide(a.num_) * b.den_, y = UWide(b.num_) * a.den_;
    return a.negative_ ? y < x : x < y;
}

} // namespace matrix_exact
