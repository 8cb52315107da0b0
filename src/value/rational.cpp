/*
 * Exact rational arithmetic on a three-word value. Small fractions sit in two 64-bit words,
 * numerator and denominator. Any value whose parts do not fit sits in a shared, reference-counted
 * block of limbs, reached through a tagged pointer whose low bit is the sign. The factories
 * fraction, words, reduced and fromBig choose the form, so each value is in lowest terms with a
 * positive denominator and is held in words exactly when both of its parts fit one. The operators
 * try 64- and 128-bit paths first and fall back to sumInLimbs or productInLimbs when an operand is
 * big or a sum overflows.
 */
#include "value/rational.h"

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <numeric>
#include <type_traits>
#include <utility>

#include "nat/quad.h"

namespace value {
namespace {

using UWide = unsigned __int128;

// All ones in the low 64 bits: a 128-bit value at or below it fits one word, which the helpers
// below and words() test for.
constexpr UWide kWordMax = ~uint64_t(0);

Nat natOf(UWide v) { return nat::from_u128(v); }

// v mod d and v / d, in one word where v fits one.
uint64_t remainder(UWide v, uint64_t d) { return v <= kWordMax ? uint64_t(v) % d : uint64_t(v % d); }
// The result stays 128 bits wide, since dividing a value above a word by a small d, such as 1,
// leaves it above a word.
UWide quotient(UWide v, uint64_t d) { return v <= kWordMax ? UWide(uint64_t(v) / d) : v / d; }

using nat::Quad;
using nat::quad::less;
using nat::quad::minus;
using nat::quad::plus;
using nat::quad::quotient;
using nat::quad::remainder;
using nat::quad::times;

// Quad is four 64-bit words with index 0 the lowest, as minusProduct reads num[0] alone once the
// other three are zero.
Nat natOf(const Quad &a) { return nat::quad::toNat(a); }

}  // namespace

// Three words: a matrix or a polynomial holds its coefficients side by side.
static_assert(sizeof(Rational) == 3 * sizeof(uint64_t));
// A growing row moves its values rather than copying them, so no count is touched.
static_assert(std::is_nothrow_move_constructible_v<Rational> && std::is_nothrow_move_assignable_v<Rational>);

// Moves both parts into a new Big and ORs the sign into bit 0 of its address; that bit is free
// because a Big, which holds an atomic count and Nats, is aligned to more than one byte.
Rational::Tail Rational::Tail::of(Nat num, Nat den, bool negative) {
    Tail t;
    t.bits_ = reinterpret_cast<uintptr_t>(new Big(std::move(num), std::move(den))) | uintptr_t(negative);
    return t;
}

// Drops one reference; only the caller that takes the count from 1 to 0 deletes, and acq_rel
// orders the other holders' earlier uses before that delete.
void Rational::Tail::release(const Big *big) {
    if (big->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete big;
}

// Estimates log2 from the two most significant limbs, with back() the top one: limbs [lo, hi] give
// log2(hi + lo/BASE) + log2(BASE). Lower limbs are ignored, so the result is approximate; an empty
// Nat is zero and gives minus infinity.
double log2Of(const Nat &a) {
    if (a.empty()) return -std::numeric_limits<double>::infinity();
    double top = a.back() + (a.size() > 1 ? a[a.size() - 2] / double(nat::BASE) : 0.0);
    return std::log2(top) + double(a.size() - 1) * std::log2(double(nat::BASE));
}

// A magnitude that fits one word goes into num_ and keeps its sign only when nonzero, so -0
// becomes plain zero; anything larger goes to a Big over 1.
Rational::Rational(const Integer &integer) {
    uint64_t m;
    if (nat::to_u64(integer.magnitude, m)) {
        num_ = m;
        tail_.setNegative(integer.negative && m != 0);
        return;
    }
    tail_ = Tail::of(integer.magnitude, Nat{1}, integer.negative);
}

// Reduces num/den and picks the form. A zero numerator ignores den. When both parts fit a word,
// one 64-bit gcd does it: 6/4 with g = 2 gives 3/2. Otherwise a denominator of one needs no gcd,
// and a limb gcd of 1 skips both divisions.
Rational Rational::fraction(const Integer &num, const Nat &den) {
    if (num.magnitude.empty()) return Rational{};
    uint64_t a, b;
    if (nat::to_u64(num.magnitude, a) && nat::to_u64(den, b)) {
        const uint64_t g = std::gcd(a, b);
        return words(num.negative, a / g, b / g);
    }
    if (nat::is_one(den)) return Rational(num);
    const Nat g = gcdOf(num.magnitude, den);
    if (nat::is_one(g)) return reduced(num.magnitude, den, num.negative);
    return reduced(quotientOf(num.magnitude, g), quotientOf(den, g), num.negative);
}

// A negative denominator moves its sign onto the numerator, so only a magnitude is passed on: 3
// over -6 becomes -3/6, then -1/2.
Rational Rational::fraction(const Integer &num, const Integer &den) {
    return fraction(den.negative ? nat::negated(num) : num, den.magnitude);
}

// Takes num and den as already coprime and skips the gcd; only the form is chosen.
Rational Rational::coprimeFraction(Integer num, Nat den) {
    return reduced(std::move(num.magnitude), std::move(den), num.negative);
}

// Builds from 128-bit parts the caller has already reduced. A zero numerator gives the unsigned
// zero whatever den is; parts within a word take the word form, and other parts go to a Big.
Rational Rational::words(bool negative, UWide num, UWide den) {
    Rational v;
    if (num == 0) return v;
    if (num <= kWordMax && den <= kWordMax) {
        v.num_ = uint64_t(num);
        v.den_ = uint64_t(den);
        v.tail_.setNegative(negative);
        return v;
    }
    v.tail_ = Tail::of(natOf(num), natOf(den), negative);
    return v;
}

// Chooses the form for parts already in lowest terms: words when both fit 64 bits, a Big
// otherwise. This keeps a value that fits the words out of limbs, which operator== relies on.
Rational Rational::reduced(Nat num, Nat den, bool negative) {
    uint64_t a, b;
    if (num.empty()) return Rational{};
    if (nat::to_u64(num, a) && nat::to_u64(den, b)) return words(negative, a, b);
    return fromBig(std::move(num), std::move(den), negative);
}

// Always allocates a Big; its callers reach it only once the parts are known not to fit words.
Rational Rational::fromBig(Nat num, Nat den, bool negative) {
    Rational v;
    v.tail_ = Tail::of(std::move(num), std::move(den), negative);
    return v;
}

Integer Rational::numerator() const {
    if (big()) return nat::make_int(big()->num, isNegative());
    return nat::make_int(nat::from_u64(num_), isNegative());
}

Nat Rational::denominator() const { return big() ? big()->den : nat::from_u64(den_); }

// Only integers in the word form qualify. A negative magnitude may reach 2^63: for num_ = 2^63, 0
// - num_ wraps to 2^63 unsigned, which converts to INT64_MIN.
bool Rational::toInt64(int64_t &v) const {
    if (!isWordInteger()) return false;
    if (isNegative() ? num_ > uint64_t(INT64_MAX) + 1 : num_ > uint64_t(INT64_MAX)) return false;
    v = isNegative() ? int64_t(0 - num_) : int64_t(num_);
    return true;
}

// Returns the Big's own Nat when there is one, else writes the word into scratch and returns that,
// so the reference is valid only while both this value and scratch live.
const Nat &Rational::numeratorMagnitude(Nat &scratch) const {
    if (big()) return big()->num;
    return scratch = nat::from_u64(num_);
}

const Nat &Rational::denominatorMagnitude(Nat &scratch) const {
    if (big()) return big()->den;
    return scratch = nat::from_u64(den_);
}

Rational Rational::operator-() const {
    Rational v = *this;  // in limbs, the same limbs
    // Zero is never flagged negative, which keeps the field-wise comparison in operator== exact.
    v.tail_.setNegative(!isNegative() && !isZero());
    return v;
}

// Swapping parts keeps lowest terms, since gcd is symmetric; on the big path the swapped parts go
// through reduced, which picks their form again.
Rational Rational::inverse() const {
    if (big()) return reduced(big()->den, big()->num, isNegative());
    Rational v;
    v.num_ = den_;
    v.den_ = num_;
    v.tail_.setNegative(isNegative());
    return v;
}

// Knuth's sum: with d1 = gcd(a.den, b.den), t = a.num (b.den/d1) + b.num (a.den/d1) and
// d2 = gcd(t, d1), the sum is (t/d2) / ((a.den/d1)(b.den/d2)) in lowest terms.
Rational Rational::sumInLimbs(const Rational &a, const Rational &b) {
    // A long value and a short one, each part below a limb (a running sum and its next term,
    // 1/2 + 2/3 + ... + m/(m+1)): the gcds taken on one limb and the products by one, no long
    // operand made of the short one. With g = gcd(ad, sd): (an (sd/g) + sn (ad/g)) / (ad sd/g),
    // reduced by the gcd of that numerator with g, which divides every common factor.
    if ((a.big() == nullptr) != (b.big() == nullptr)) {
        // l is the operand in limbs and s the one in words.
        const Rational &l = a.big() ? a : b, &s = a.big() ? b : a;
        // Taken only for a nonzero s whose parts are each below one limb, so every gcd, product
        // and division by s's parts is a one-limb step; any other s takes the general path below.
        if (s.num_ != 0 && s.num_ < nat::BASE && s.den_ < nat::BASE) {
            const Nat &ln = l.big()->num, &ld = l.big()->den;
            const nat::Limb sn = nat::Limb(s.num_), sd = nat::Limb(s.den_);
            Nat scratch;
            // gcd(ld mod sd, sd) equals gcd(ld, sd), found with one limb division of ld.
            const nat::Limb g = std::gcd(nat::divmod_small(ld, sd, scratch), sd);
            Nat lScale = ld;  // ld / g
            if (g != 1) nat::divmod_small(ld, g, lScale);
            Nat x = ln, y = lScale;
            nat::mul_small(x, sd / g);
            nat::mul_small(y, sn);
            bool negative;
            // t = ln (sd/g) ± sn (ld/g) with the signs applied; add_signed reports the sign of the
            // result.
            Nat t = nat::add_signed(x, l.isNegative(), y, s.isNegative(), negative);
            if (t.empty()) return Rational{};
            // d2 = gcd(t, g), taken on t mod g; with g = 1 the sum is already in lowest terms.
            const nat::Limb d2 = g == 1 ? 1 : std::gcd(nat::divmod_small(t, g, scratch), g);
            // Divides t by d2 into scratch and swaps the quotient back into t.
            if (d2 != 1) nat::divmod_small(t, d2, scratch), t.swap(scratch);
            nat::mul_small(lScale, sd / d2);  // ld sd / (g d2)
            return reduced(std::move(t), std::move(lScale), negative);
        }
    }
    // General path: every part as a Nat, with word parts copied into the scratch Nats, which must
    // outlive the references.
    Nat s1, s2, s3, s4;
    const Nat &an = a.numeratorMagnitude(s1), &ad = a.denominatorMagnitude(s2);
    const Nat &bn = b.numeratorMagnitude(s3), &bd = b.denominatorMagnitude(s4);
    const bool oneA = nat::is_one(ad), oneB = nat::is_one(bd);
    if (oneA && oneB) {  // integers: the sum alone
        bool negative;
        Nat t = nat::add_signed(an, a.isNegative(), bn, b.isNegative(), negative);
        return reduced(std::move(t), Nat{1}, negative);
    }
    // When a denominator is one the gcd is one, so no limb gcd is taken and each scale is just its
    // own denominator.
    const Nat d1 = oneA || oneB ? Nat{1} : gcdOf(ad, bd);
    const Nat aScale = quotientOf(ad, d1), bScale = quotientOf(bd, d1);
    bool negative;
    // An integer side is scaled by one, so its multiplication is skipped: when b is an integer,
    // bScale = bd / 1 = 1.
    Nat t = nat::add_signed(oneB ? an : nat::mul(an, bScale), a.isNegative(), oneA ? bn : nat::mul(bn, aScale),
                            b.isNegative(), negative);
    if (t.empty()) return Rational{};
    // Coprime denominators: the denominator is their product, or only the one that is not one when
    // a side is an integer.
    if (nat::is_one(d1)) return reduced(std::move(t), oneA ? bd : oneB ? ad : nat::mul(ad, bd), negative);
    // Example 1/6 + 1/10: d1 = 2, scales 3 and 5, t = 5 + 3 = 8, d2 = gcd(8, 2) = 2, giving 4 over
    // 3 * 5, that is 4/15.
    const Nat d2 = gcdOf(t, d1);
    return reduced(quotientOf(t, d2), nat::mul(aScale, quotientOf(bd, d2)), negative);
}

// (a.num / g1)(b.num / g2) over (a.den / g2)(b.den / g1), g1 = gcd(a.num, b.den) and
// g2 = gcd(b.num, a.den): in lowest terms.
Rational Rational::productInLimbs(const Rational &a, const Rational &b) {
    Nat s1, s2, s3, s4;
    const Nat &an = a.numeratorMagnitude(s1), &ad = a.denominatorMagnitude(s2);
    const Nat &bn = b.numeratorMagnitude(s3), &bd = b.denominatorMagnitude(s4);
    if (nat::is_one(ad) && nat::is_one(bd))  // integers: the product alone
        return reduced(nat::mul(an, bn), Nat{1}, a.isNegative() != b.isNegative());
    // A denominator of one shares no factor, so it serves as its own gcd. Example 4/9 * 3/8: g1 =
    // gcd(4, 8) = 4 and g2 = gcd(3, 9) = 3, giving (1 * 1)/(3 * 2) = 1/6.
    const Nat g1 = nat::is_one(bd) ? bd : gcdOf(an, bd), g2 = nat::is_one(ad) ? ad : gcdOf(bn, ad);
    return reduced(nat::mul(quotientOf(an, g1), quotientOf(bn, g2)), nat::mul(quotientOf(ad, g2), quotientOf(bd, g1)),
                   a.isNegative() != b.isNegative());
}

// Computes a - g b in one step. A zero product returns a as it is, any big operand uses the
// generic operators, and the word case never builds g b as a separate value.
Rational Rational::minusProduct(const Rational &a, const Rational &g, const Rational &b) {
    if (g.isZero() || b.isZero()) return a;
    if (a.big() || g.big() || b.big()) return a - g * b;
    // p = g b reduced, in 128 bits; the sum a - p by Knuth's form in 256.
    const uint64_t g1 = std::gcd(g.num_, b.den_), g2 = std::gcd(b.num_, g.den_);
    // Cross-cancelling first leaves pn / pd in lowest terms; each is a product of two words, so it
    // fits 128 bits.
    const UWide pn = UWide(g.num_ / g1) * (b.num_ / g2), pd = UWide(g.den_ / g2) * (b.den_ / g1);
    const bool pNegative = g.isNegative() == b.isNegative();  // the sign of -p
    // With a zero, the result is -p, which is already reduced.
    if (a.isZero()) return words(pNegative, pn, pd);
    // d1 = gcd(a.den, pd), taken on pd mod a.den so the gcd stays in 64 bits.
    const uint64_t d1 = std::gcd(a.den_, remainder(pd, a.den_));
    const uint64_t aScale = a.den_ / d1;
    const UWide pScale = pd / d1;
    // A 64-bit by 128-bit product can reach 192 bits and the sum one more, so t is held in 256
    // bits.
    const Quad x = times(a.num_, pScale), y = times(aScale, pn);
    Quad t;
    bool negative;
    if (a.isNegative() == pNegative) {
        t = plus(x, y);
        negative = a.isNegative();
    } else {
        // Opposite signs: the smaller magnitude is subtracted and the larger one's sign wins.
        const bool xLarger = !less(x, y);
        t = xLarger ? minus(x, y) : minus(y, x);
        negative = xLarger ? a.isNegative() : pNegative;
    }
    if (nat::quad::isZero(t)) return Rational{};
    // Example a = 1/2, g = 1/3, b = 1/2: p = 1/6, d1 = 2, x = 3, y = 1, t = 2, d2 = 2, giving 1
    // over 1 * 3, that is 1/3.
    const uint64_t d2 = d1 == 1 ? 1 : std::gcd(remainder(t, d1), d1);
    const Quad num = d2 == 1 ? t : quotient(t, d2), den = times(aScale, pd / d2);
    // With the upper three words of both parts zero the result fits words; otherwise it goes to
    // limbs.
    if ((num[1] | num[2] | num[3] | den[1] | den[2] | den[3]) == 0) {
        Rational v;
        v.num_ = num[0];
        v.den_ = den[0];
        v.tail_.setNegative(negative);
        return v;
    }
    return fromBig(natOf(num), natOf(den), negative);
}

Rational operator+(const Rational &a, const Rational &b) {
    // A zero operand returns the other one as it is, sharing its Big if it has one.
    if (a.isZero()) return b;
    if (b.isZero()) return a;
    if (a.big() || b.big()) return Rational::sumInLimbs(a, b);
    if (a.den_ == 1 && b.den_ == 1) {  // integers: no gcd to take, and no carry past 128 bits
        const bool same = a.isNegative() == b.isNegative(), larger = a.num_ >= b.num_;
        // Same signs add into at most 65 bits. Opposite signs subtract the smaller magnitude, and
        // equal magnitudes give t = 0, which words turns into zero.
        const UWide t = same ? UWide(a.num_) + b.num_ : larger ? a.num_ - b.num_ : b.num_ - a.num_;
        return Rational::words(same || larger ? a.isNegative() : b.isNegative(), t, 1);
    }
    const uint64_t d1 = std::gcd(a.den_, b.den_);
    // Each term is a word times a word, below 2^128; their sum may not be.
    const UWide x = UWide(a.num_) * (b.den_ / d1), y = UWide(b.num_) * (a.den_ / d1);
    UWide t;
    bool negative;
    if (a.isNegative() == b.isNegative()) {
        t = x + y;
        negative = a.isNegative();
        // Unsigned wraparound leaves the sum below x exactly when it passed 2^128.
        if (t < x) return Rational::sumInLimbs(a, b);  // past 128 bits
    } else {
        t = x >= y ? x - y : y - x;
        negative = x >= y ? a.isNegative() : b.isNegative();
    }
    if (t == 0) return Rational{};
    // Coprime denominators: their product fits 128 bits and needs no reduction.
    if (d1 == 1) return Rational::words(negative, t, UWide(a.den_) * b.den_);
    // Example 1/4 + 1/4: d1 = 4, t = 2, d2 = gcd(2 mod 4, 4) = 2, giving 1 over (4/4)(4/2), that
    // is 1/2.
    const uint64_t d2 = std::gcd(remainder(t, d1), d1);
    return Rational::words(negative, quotient(t, d2), UWide(a.den_ / d1) * (b.den_ / d2));
}

Rational operator-(const Rational &a, const Rational &b) { return a + (-b); }

Rational operator*(const Rational &a, const Rational &b) {
    if (a.isZero() || b.isZero()) return Rational{};
    if (a.big() || b.big()) return Rational::productInLimbs(a, b);
    // Integers: two words multiply to less than 2^128 and need no reduction.
    if (a.den_ == 1 && b.den_ == 1)
        return Rational::words(a.isNegative() != b.isNegative(), UWide(a.num_) * b.num_, 1);
    // Cross-cancelling, as in productInLimbs, leaves the product in lowest terms with 128-bit
    // parts.
    const uint64_t g1 = std::gcd(a.num_, b.den_), g2 = std::gcd(b.num_, a.den_);
    return Rational::words(a.isNegative() != b.isNegative(), UWide(a.num_ / g1) * (b.num_ / g2),
                           UWide(a.den_ / g2) * (b.den_ / g1));
}

Rational operator/(const Rational &a, const Rational &b) {
    // A zero dividend returns zero before b is inverted.
    if (a.isZero()) return Rational{};
    return a * b.inverse();
}

bool operator<(const Rational &a, const Rational &b) {
    // With a big operand, the sign of the difference decides.
    if (a.big() || b.big()) return (a - b).isNegative();
    // Signs differ: the negative one is smaller. Zero carries no sign, so it is compared with the
    // positives below.
    if (a.isNegative() != b.isNegative()) return a.isNegative();
    // Cross products of words fit 128 bits; for two negatives the order of the magnitudes flips.
    const UWide x = UWide(a.num_) * b.den_, y = UWide(b.num_) * a.den_;
    return a.isNegative() ? y < x : x < y;
}

bool operator==(const Rational &a, const Rational &b) {
    // Lowest terms with a positive denominator: one form a value.
    if (!a.big() && !b.big()) return a.num_ == b.num_ && a.den_ == b.den_ && a.isNegative() == b.isNegative();
    if (!a.big() || !b.big()) return false;  // a value in limbs never fits the words
    return a.isNegative() == b.isNegative() && a.big()->num == b.big()->num && a.big()->den == b.big()->den;
}

}  // namespace value
