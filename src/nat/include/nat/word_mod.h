// Arithmetic modulo one machine word: products, powers and inverses, in the form that suits
// the size of the modulus. Every modulus type gives mul(a, b) for a, b below the modulus and
// its value as `m`, so that pow works on any of them; the cheaper forms hold only where their
// bound on the modulus holds, which the caller knows.
//   Wide      any modulus from 1 to 2^64 - 1, by a 128-bit product and remainder
//   Half      a modulus up to 2^32: the product fits one word, one 64-bit remainder
//   Short     a modulus up to 2^16: a 32-bit product and remainder (the cheapest division)
//   Barrett   a modulus up to 2^32 reduced by a multiplication in place of a division, with
//             Shoup's products by a fixed factor for row operations
//   Montgomery32<P>  a fixed odd prime below 2^30 in Montgomery form (the transforms)
//   Montgomery64     an odd modulus below 2^64 in Montgomery form (word primality, rho)
#pragma once

#include <cstddef>
#include <cstdint>

namespace wordmod {

using u64 = uint64_t;
using u128 = unsigned __int128;

struct Wide {
    u64 m;
    u64 mul(u64 a, u64 b) const { return u64(u128(a) * b % m); }
};

struct Half {
    u64 m;
    u64 mul(u64 a, u64 b) const { return a * b % m; }
};

struct Short {
    u64 m;
    u64 mul(u64 a, u64 b) const { return uint32_t(a) * uint32_t(b) % uint32_t(m); }
};

// a^e mod m for a below m; 1 % m for e = 0, so that the modulus 1 gives 0.
template <class Mod> u64 pow(const Mod &mod, u64 a, u64 e) {
    u64 r = 1 % mod.m;
    for (; e; e >>= 1) {
        if (e & 1) r = mod.mul(r, a);
        a = mod.mul(a, a);
    }
    return r;
}

// a^e mod m for any a and m >= 1, in the cheapest form the modulus allows.
inline u64 powmod(u64 a, u64 e, u64 m) {
    if (m <= (u64(1) << 32)) return pow(Half{m}, a % m, e);
    return pow(Wide{m}, a % m, e);
}

// a^-1 mod m by the extended Euclidean algorithm, for any m >= 1; 0 when a and m have a
// common factor (no inverse), and 0 for m = 1. The cofactors stay below m in magnitude but
// pass 2^63 for the largest moduli, so they are kept as magnitudes with alternating signs.
inline u64 inverse(u64 a, u64 m) {
    // t0 and t1 are the cofactors of r0 and r1, their signs alternating: t0 = 0 counts as
    // negative, t1 = 1 is positive
    u64 r0 = m, r1 = a % m, t0 = 0, t1 = 1;
    bool t0Negative = true;
    while (r1 != 0) {
        const u64 q = r0 / r1, r2 = r0 - q * r1;
        const u64 t2 = t0 + q * t1;  // |t0 - q t1| = |t0| + q |t1| as their signs differ
        r0 = r1;
        r1 = r2;
        t0 = t1;
        t1 = t2;
        t0Negative = !t0Negative;
    }
    if (r0 != 1) return 0;
    return t0Negative && t0 ? m - t0 : t0;  // |t0| < m, and t0 = 0 only for m = 1
}

// m^-1 modulo 2^bits of U (32, 64 or 128) for an odd m by Newton's iteration: each step
// doubles the correct low bits, three at first.
template <class U> constexpr U inverseTwoPower(U odd) {
    U x = odd;
    for (int i = 0; i < 6; i++) x *= U(2) - odd * x;
    return x;
}

// Products modulo p below 2^32 by Barrett's reduction: a multiplication by
// m = floor(2^64 / p) in place of a division. Any x below 2^64 is reduced (the quotient
// estimate is short by at most one).
struct Barrett {
    u64 m, inv;
    explicit Barrett(u64 p) : m(p), inv(~u64(0) / p) {}
    u64 operator()(u64 x) const {
        const u64 r = x - u64(u128(x) * inv >> 64) * m;
        return r >= m ? r - m : r;
    }
    u64 mul(u64 a, u64 b) const { return (*this)(a * b); }
    // a^-1 = a^(p-2) for a prime p not dividing a: products only, no division.
    u64 inverse(u64 a) const { return pow(*this, a, m - 2); }
    // For many products by one factor g < p (a row operation): floor(g 2^32 / p), with which
    // g y mod p takes two 32-bit products and no reduction of a 64-bit product (Shoup's).
    u64 prepare(u64 g) const { return (g << 32) / m; }
    // g y mod p for y < 2^32, with gs = prepare(g): the quotient estimate is short by at most 1.
    u64 times(u64 y, u64 g, u64 gs) const {
        const u64 r = g * y - ((gs * y) >> 32) * m;
        return r >= m ? r - m : r;
    }
    // x + g y mod p for x, y < p.
    u64 plusTimes(u64 x, u64 y, u64 g, u64 gs) const {
        const u64 r = x + times(y, g, gs);
        return r >= m ? r - m : r;
    }
};

// Montgomery arithmetic modulo a fixed odd prime P < 2^30 with R = 2^32; values in
// Montgomery form (x R mod P) unless said otherwise.
template <uint32_t P> struct Montgomery32 {
    static constexpr uint32_t NEG_INV = uint32_t(0) - inverseTwoPower<uint32_t>(P);

    static inline uint32_t reduce(uint64_t t) {  // t R^-1 mod P for t < P 2^32
        uint32_t q = uint32_t(t) * NEG_INV;
        uint32_t u = uint32_t((t + uint64_t(q) * P) >> 32);
        return u >= P ? u - P : u;
    }
    static inline uint32_t mul(uint32_t a, uint32_t b) { return reduce(uint64_t(a) * b); }
    static inline uint32_t add(uint32_t a, uint32_t b) {
        uint32_t s = a + b;
        return s >= P ? s - P : s;
    }
    static inline uint32_t sub(uint32_t a, uint32_t b) { return a >= b ? a - b : a + P - b; }
    static uint32_t r2() {  // R^2 mod P: a plain x times it, reduced, is x in Montgomery form
        static const uint32_t v = uint32_t((u128(1) << 64) % P);
        return v;
    }
    static uint32_t to_mont(uint32_t x) { return mul(x % P, r2()); }
};

// a b / 2^64 mod n for a, b below the odd n, with ninv = -n^-1 mod 2^64: (t + m n) / 2^64, where
// the low words of t and m n cancel, with a carry exactly when the low word of t is not zero.
inline u64 montgomeryProduct(u64 a, u64 b, u64 n, u64 ninv) {
    u128 t = u128(a) * b;
    u64 lo = u64(t), m = lo * ninv;
    u128 s = (t >> 64) + ((u128(m) * n) >> 64) + (lo != 0);
    u64 v = u64(s);
    if ((s >> 64) || v >= n) v -= n;
    return v;
}

// Montgomery arithmetic modulo an odd n below 2^64 with R = 2^64.
class Montgomery64 {
public:
    explicit Montgomery64(u64 odd)
        : n(odd), ninv(~inverseTwoPower<u64>(odd) + 1), r1((0 - odd) % odd), r2(u64(u128(r1) * r1 % odd)) {}
    u64 modulus() const { return n; }
    u64 one() const { return r1; }
    u64 from(u64 x) const { return mul(x % n, r2); }
    u64 mul(u64 a, u64 b) const { return montgomeryProduct(a, b, n, ninv); }
    u64 pow(u64 base, u64 e) const {  // base and the answer in Montgomery form
        if (e == 0) return r1;
        u64 r = base;
        for (int bit = 62 - __builtin_clzll(e); bit >= 0; bit--) {
            r = mul(r, r);
            if ((e >> bit) & 1) r = mul(r, base);
        }
        return r;
    }
    // out[i] = base[i]^e for i < count, the chains side by side so that the products of one
    // overlap the latency of the others' (e > 0)
    void powMany(const u64 *base, u64 *out, size_t count, u64 e) const {
        for (size_t i = 0; i < count; i++) out[i] = base[i];
        for (int bit = 62 - __builtin_clzll(e); bit >= 0; bit--) {
            for (size_t i = 0; i < count; i++) out[i] = mul(out[i], out[i]);
            if ((e >> bit) & 1)
                for (size_t i = 0; i < count; i++) out[i] = mul(out[i], base[i]);
        }
    }

private:
    u64 n, ninv, r1, r2;
};

}  // namespace wordmod
