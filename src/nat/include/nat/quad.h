// Naturals below 2^256 in four words, least significant first: the intermediate width of the
// word kernels above (a sum of two 128-bit products in the rationals' reduced forms, the gcd of
// an adjugate's entry and its determinant), where a vector of limbs would cost an allocation.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "nat/nat.h"

namespace nat {

using Quad = std::array<uint64_t, 4>;

namespace quad {

using Wide = unsigned __int128;

inline uint64_t low(Wide v) { return uint64_t(v); }
inline uint64_t high(Wide v) { return uint64_t(v >> 64); }

inline bool isZero(const Quad &a) { return (a[0] | a[1] | a[2] | a[3]) == 0; }
inline bool fitsTwoWords(const Quad &a) { return (a[2] | a[3]) == 0; }

// a b for a word and a 128-bit value.
inline Quad times(uint64_t a, Wide b) {
    const Wide p0 = Wide(a) * low(b), p1 = Wide(a) * high(b), middle = Wide(high(p0)) + low(p1);
    return {low(p0), low(middle), high(p1) + high(middle), 0};
}

inline bool less(const Quad &a, const Quad &b) {
    for (size_t k = 4; k-- > 0;)
        if (a[k] != b[k]) return a[k] < b[k];
    return false;
}

// a + b below 2^256.
inline Quad plus(const Quad &a, const Quad &b) {
    Quad r;
    uint64_t carry = 0;
    for (size_t k = 0; k < 4; k++) {
        const Wide s = Wide(a[k]) + b[k] + carry;
        r[k] = low(s);
        carry = high(s);
    }
    return r;
}

// a - b for a >= b.
inline Quad minus(const Quad &a, const Quad &b) {
    Quad r;
    uint64_t borrow = 0;
    for (size_t k = 0; k < 4; k++) {
        const Wide d = Wide(a[k]) - b[k] - borrow;
        r[k] = low(d);
        borrow = high(d) != 0;
    }
    return r;
}

// a mod d and a / d for a word d > 0.
inline uint64_t remainder(const Quad &a, uint64_t d) {
    Wide r = 0;
    for (size_t k = 4; k-- > 0;) r = ((r << 64) | a[k]) % d;
    return uint64_t(r);
}
inline Quad quotient(const Quad &a, uint64_t d) {
    Quad q;
    Wide r = 0;
    for (size_t k = 4; k-- > 0;) {
        const Wide x = (r << 64) | a[k];
        q[k] = low(x / d);
        r = x % d;
    }
    return q;
}

// a m in place for a word m; false (a left undefined) when the product passes 256 bits.
bool timesWord(Quad &a, uint64_t m);

// floor(sqrt(a)).
Quad squareRoot(Quad a);

// Limbs <-> four words; false when the value needs more than 256 bits.
bool fromNat(const Nat &a, Quad &w);
Nat toNat(Quad a);

// gcd(a, b) by Stein's binary method (shifts and subtractions); a zero gives the other value.
Quad gcd(Quad u, Quad v);

}  // namespace quad
}  // namespace nat
