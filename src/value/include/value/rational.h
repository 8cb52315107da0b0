// The rational number, always in lowest terms: in two machine words while numerator and
// denominator fit 64 bits, in limbs beyond. Sums and products of word values follow Knuth's
// reduced forms (the gcds taken on the smaller factors), so that a result comes out reduced
// without a gcd of the whole numerator and denominator; so do those in limbs.
#pragma once

#include <atomic>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>

#include "value/integer.h"

namespace value {

class Rational {
  public:
    Rational() = default;  // 0
    explicit Rational(int64_t integer)
        : num_(integer < 0 ? uint64_t(0) - uint64_t(integer) : uint64_t(integer)) {
        tail_.setNegative(integer < 0);
    }
    explicit Rational(const Integer &integer);
    // num / den for a non-zero den, reduced here.
    static Rational fraction(const Integer &num, const Nat &den);
    static Rational fraction(const Integer &num, const Integer &den);
    // num / den for parts that the caller knows to share no factor (den positive): no gcd
    // taken, where the parts are long and built coprime factor by factor.
    static Rational coprimeFraction(Integer num, Nat den);
    bool isZero() const { return !big() && num_ == 0; }
    bool isNegative() const { return tail_.negative(); }
    bool isPositive() const { return !isZero() && !isNegative(); }
    bool isInteger() const { return big() ? nat::is_one(big()->den) : den_ == 1; }
    int sign() const { return isZero() ? 0 : isNegative() ? -1 : 1; }
    // The numerator with the value's sign, and the positive denominator (1 for an integer).
    Integer numerator() const;
    Nat denominator() const;
    // Their magnitudes when both fit 64 bits; false otherwise. Inline: the residue kernels
    // read every cell through it.
    bool words(uint64_t &num, uint64_t &den) const {
        if (big()) return false;
        num = num_;
        den = den_;
        return true;
    }
    // The value when it is an integer that fits a signed 64-bit word.
    bool toInt64(int64_t &v) const;
    // The magnitudes in limbs, without a copy where the value is held in limbs (`scratch`
    // holds them otherwise).
    const Nat &numeratorMagnitude(Nat &scratch) const;
    const Nat &denominatorMagnitude(Nat &scratch) const;

    Rational operator-() const;
    Rational abs() const { return isNegative() ? -*this : *this; }
    // 1 / x for x not zero.
    Rational inverse() const;
    friend Rational operator+(const Rational &a, const Rational &b);
    friend Rational operator-(const Rational &a, const Rational &b);
    friend Rational operator*(const Rational &a, const Rational &b);
    // b not zero.
    friend Rational operator/(const Rational &a, const Rational &b);
    friend bool operator<(const Rational &a, const Rational &b);
    friend bool operator==(const Rational &a, const Rational &b);
    // a - g b: the step of a row operation. The product, whose numerator and denominator may
    // pass 64 bits while the difference is short again, is kept in 128 bits on the way.
    static Rational minusProduct(const Rational &a, const Rational &g, const Rational &b);
    // num / den (den not zero) with the sign `negative`, from words: reduced by one binary gcd,
    // without one where the caller knows the parts share no factor (a reader that took the gcd
    // already). Inline: a matrix reader builds every cell through them.
    static Rational ofWords(bool negative, uint64_t num, uint64_t den) {
        const uint64_t g = num == 0 ? den : std::gcd(num, den);
        return g == 1 ? coprimeWords(negative, num, den) : coprimeWords(negative, num / g, den / g);
    }
    static Rational coprimeWords(bool negative, uint64_t num, uint64_t den) {
        Rational v;
        v.num_ = num;
        v.den_ = num == 0 ? 1 : den;
        v.tail_.setNegative(negative && num != 0);
        return v;
    }

  private:
    struct Big {
        Big(Nat n, Nat d) : num(std::move(n)), den(std::move(d)) {}
        const Nat num, den;  // den >= 1, gcd 1
        mutable std::atomic<uint64_t> refs{1};  // values may cross threads
    };
    // One word: the limbs of a value beyond the words, shared by its copies and counted in
    // them, and in the lowest bit, free as a Big is aligned, the value's sign. A value in
    // words copies, moves and ends with no count and no call.
    class Tail {
      public:
        Tail() = default;
        Tail(const Tail &t) : bits_(t.bits_) { retain(); }
        Tail(Tail &&t) noexcept : bits_(t.bits_) { t.bits_ = 0; }
        Tail &operator=(const Tail &t) {
            t.retain();  // first: t may be this
            drop();
            bits_ = t.bits_;
            return *this;
        }
        Tail &operator=(Tail &&t) noexcept {
            if (this != &t) {
                drop();
                bits_ = t.bits_;
                t.bits_ = 0;
            }
            return *this;
        }
        ~Tail() { drop(); }
        static Tail of(Nat num, Nat den, bool negative);
        const Big *big() const {
            return bits_ > 1 ? reinterpret_cast<const Big *>(bits_ & ~uintptr_t(1)) : nullptr;
        }
        bool negative() const { return bits_ & 1; }
        void setNegative(bool negative) { bits_ = (bits_ & ~uintptr_t(1)) | uintptr_t(negative); }

      private:
        void retain() const {
            if (bits_ > 1) big()->refs.fetch_add(1, std::memory_order_relaxed);
        }
        void drop() {
            if (bits_ > 1) release(big());
        }
        static void release(const Big *big);
        uintptr_t bits_ = 0;
    };
    const Big *big() const { return tail_.big(); }
    static_assert(alignof(Big) >= 2);
    // The reduced num / den (den > 0), negated when `negative`: in words where both fit.
    static Rational words(bool negative, unsigned __int128 num, unsigned __int128 den);
    static Rational reduced(Nat num, Nat den, bool negative);  // reduced already
    // In limbs, from parts that share nothing.
    static Rational fromBig(Nat num, Nat den, bool negative);
    static Rational sumInLimbs(const Rational &a, const Rational &b);
    static Rational productInLimbs(const Rational &a, const Rational &b);
    bool isWordInteger() const { return !big() && den_ == 1; }

    // In words: |value| = num_ / den_ in lowest terms, zero never negative. In limbs: 0 / 1.
    uint64_t num_ = 0, den_ = 1;
    Tail tail_;  // the sign, and the limbs where the value does not fit the words
};

// 2^bits of |x| roughly: log2 of the magnitude, -infinity for zero.
double log2Of(const Nat &a);

}  // namespace value
