// Arithmetic modulo an odd number on binary 64-bit words in Montgomery form: the kernel under
// the primality tests, the modular powers and the factor searches. A residue x is held as
// x*R mod n with R = 2^(64k); a product then needs no division, only word products and one
// reduction. `Montgomery<K>` keeps its residues in fixed arrays of K words (the loops unroll,
// the residues stay in registers and on the stack); K = 0 is the same arithmetic on vectors for
// any length, whose products and reductions go by the row kernels of the binary naturals
// (nat/words.h), Karatsuba's from a few dozen words.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "modular/montgomery_adx.h"
#include "nat/word_mod.h"
#include "nat/wrapped_products.h"
#include "nat/nat.h"
#include "per_thread.h"
#include "nat/words.h"
#include "stop_request.h"

namespace modular {

using u64 = uint64_t;
using u128 = unsigned __int128;

// A binary natural number: words least significant first, no zero word at the top.
using Words = nat::Words;

inline Words toWords(const nat::Nat &a) { return nat::to_words(a); }
inline nat::Nat fromWords(const Words &w) { return nat::from_words(w); }

inline bool testBit(const Words &w, size_t i) { return i / 64 < w.size() && (w[i / 64] >> (i % 64) & 1); }
inline size_t bitLength(const Words &w) {
    return w.empty() ? 0 : 64 * (w.size() - 1) + 64 - size_t(__builtin_clzll(w.back()));
}
// w / 2^bits and w + 1, for exponents.
inline Words shiftRight(const Words &w, size_t bits) {
    const size_t words = bits / 64, s = bits % 64;
    Words r;
    for (size_t i = words; i < w.size(); i++) {
        const u64 lo = w[i] >> s, hi = s && i + 1 < w.size() ? w[i + 1] << (64 - s) : 0;
        r.push_back(lo | hi);
    }
    nat::binary::trim(r);
    return r;
}
inline Words addOne(Words w) {
    for (auto &x : w)
        if (++x != 0) return w;
    w.push_back(1);
    return w;
}

// Powers of a modulus of at least this many words look at a stop request at each step.
constexpr size_t kStopCheckedWords = 4;
// From this many words Montgomery's reduction goes by two products rather than by rows.
constexpr size_t kProductReductionWords = 96;

template <class M> typename M::Res windowPower(const M &m, const typename M::Res &base, const Words &e);

template <size_t K> class Montgomery {
public:
    using Res = std::conditional_t<K == 0, Words, std::array<u64, K>>;

    // `modulus` odd, above 1, of at most K words when K is fixed.
    explicit Montgomery(const Words &modulus) : k(K ? K : modulus.size()) {
        n = blank();
        for (size_t i = 0; i < modulus.size(); i++) n[i] = modulus[i];
        ninv = u64(0) - wordmod::inverseTwoPower<u64>(n[0]);
        if constexpr (hasAdxProduct) {
            for (size_t i = 0; i < K; i++) nx[i] = n[i];
            nx[K] = ninv;
        }
        if constexpr (K == 0) {
            // -n^-1 mod R word by word for the reduction by products: word i of the sum
            // 1 + n x, cleared by x_i = that word times -n^-1 mod 2^64
            if (k >= kProductReductionWords) {
                nInv.assign(k, 0);
                Words sum(k, 0);
                sum[0] = 1;
                for (size_t i = 0; i < k; i++) {
                    nInv[i] = sum[i] * ninv;
                    nat::binary::addmul_1(sum.data() + i, n.data(), k - i, nInv[i]);
                }
            }
        }
        // R mod n and R^2 mod n, the form of 1 and of R, by a division each
        auto powerOfR = [&](size_t times) {
            Words power(times * k + 1, 0), q, rest;
            power.back() = 1;
            nat::binary::divmod(power, modulus, q, rest);
            Res x = blank();
            for (size_t i = 0; i < rest.size(); i++) x[i] = rest[i];
            return x;
        };
        r1 = powerOfR(1);
        r2 = powerOfR(2);
    }

    size_t size() const { return K ? K : k; }
    const Res &modulus() const { return n; }
    Res one() const { return r1; }
    Res zero() const { return blank(); }

    Res mul(const Res &a, const Res &b) const {
        Res r = blank();
        if constexpr (hasAdxProduct) {
            if (adx::enabled()) {
                if constexpr (K <= 5) {
                    u64 t[K + 1];
                    adx::product<K>(a.data(), b.data(), nx.data(), t);
                    finish(t, r.data());
                } else {
                    u64 w[2 * K + 2] = {};
                    adx::productInMemory<K>(a.data(), b.data(), nx.data(), w);
                    finish(w + K, r.data());
                }
                return r;
            }
        }
        if constexpr (K == 1) {
            r[0] = wordmod::montgomeryProduct(a[0], b[0], n[0], ninv);
        } else if constexpr (K == 2) {
            // the word-by-word reduction of the general case, written out for two words
            u64 t0, t1, t2, c;
            u128 s = u128(a[0]) * b[0];
            t0 = u64(s);
            s = u128(a[1]) * b[0] + u64(s >> 64);
            t1 = u64(s);
            t2 = u64(s >> 64);
            u64 m = t0 * ninv;
            s = u128(m) * n[0] + t0;
            s = u128(m) * n[1] + t1 + u64(s >> 64);
            t0 = u64(s);
            s = u128(t2) + u64(s >> 64);
            t1 = u64(s);
            t2 = u64(s >> 64);
            s = u128(a[0]) * b[1] + t0;
            t0 = u64(s);
            s = u128(a[1]) * b[1] + t1 + u64(s >> 64);
            t1 = u64(s);
            s = u128(t2) + u64(s >> 64);
            t2 = u64(s);
            c = u64(s >> 64);
            m = t0 * ninv;
            s = u128(m) * n[0] + t0;
            s = u128(m) * n[1] + t1 + u64(s >> 64);
            t0 = u64(s);
            s = u128(t2) + u64(s >> 64);
            t1 = u64(s);
            t2 = c + u64(s >> 64);
            r[0] = t0;
            r[1] = t1;
            if (t2 || !below(r.data(), n.data())) subtractModulus(r.data());
        } else if constexpr (K > 0 && K < 6) {
            fixedProduct(a.data(), b.data(), r.data());
        } else if constexpr (K > 0) {
            // compiled, the interleaved rows of six words and more no longer stay in registers
            u64 t[2 * K];
            nat::binary::mul(a.data(), K, b.data(), K, t);
            reduce(t, r.data());
        } else {
            u64 *t = scratch().data();
            nat::binary::mul(a.data(), k, b.data(), k, t);
            reduce(t, r.data());
        }
        return r;
    }
    Res sqr(const Res &a) const {
        if constexpr (K > 0) return mul(a, a);
        Res r = blank();
        u64 *t = scratch().data();
        nat::binary::sqr(a.data(), k, t);
        reduce(t, r.data());
        return r;
    }

    Res add(const Res &a, const Res &b) const {
        Res r = blank();
        u64 carry = 0;
        for (size_t i = 0; i < size(); i++) {
            u128 s = u128(a[i]) + b[i] + carry;
            r[i] = u64(s);
            carry = u64(s >> 64);
        }
        if (carry || !below(r.data(), n.data())) subtractModulus(r.data());
        return r;
    }

    Res sub(const Res &a, const Res &b) const {
        Res r = blank();
        u64 borrow = 0;
        for (size_t i = 0; i < size(); i++) {
            u128 d = u128(a[i]) - b[i] - borrow;
            r[i] = u64(d);
            borrow = u64(d >> 64) & 1;
        }
        if (borrow) {
            u64 carry = 0;
            for (size_t i = 0; i < size(); i++) {
                u128 s = u128(r[i]) + n[i] + carry;
                r[i] = u64(s);
                carry = u64(s >> 64);
            }
        }
        return r;
    }

    // a / 2 modulo n (n is odd, so an odd a is made even by adding n).
    Res half(const Res &a) const {
        Res r = a;
        halve(r.data());
        return r;
    }

    // The inverse of a modulo n into `inverse` when a is prime to n; the answer is gcd(a, n)
    // (its words), so a residue that shares a factor with n names that factor. By the binary
    // algorithm on the plain value A = aR of the residue, keeping x1 A = R^2 u and x2 A = R^2 v
    // modulo n while u and v shrink to their gcd: where u reaches 1, x1 = R^2 A^-1 = a^-1 R,
    // the form of the inverse.
    Words inverse(const Res &a, Res &inverse) const {
        Res u = a, v = n, x1 = r2, x2 = blank();
        auto isOne = [&](const Res &w) {
            if (w[0] != 1) return false;
            for (size_t i = 1; i < size(); i++)
                if (w[i]) return false;
            return true;
        };
        while (!isZero(u) && !isZero(v) && !isOne(u) && !isOne(v)) {
            while (!(u[0] & 1)) {
                shiftDown(u.data());
                halve(x1.data());
            }
            while (!(v[0] & 1)) {
                shiftDown(v.data());
                halve(x2.data());
            }
            if (below(u.data(), v.data())) {
                subtractWords(v.data(), u.data());
                x2 = sub(x2, x1);
            } else {
                subtractWords(u.data(), v.data());
                x1 = sub(x1, x2);
            }
        }
        const Res &g = isZero(u) ? v : isZero(v) ? u : isOne(u) ? u : v;
        Words gw(g.begin(), g.end());
        nat::binary::trim(gw);
        if (gw.size() == 1 && gw[0] == 1) inverse = isOne(u) ? x1 : x2;
        return gw;
    }

    // Into Montgomery form: any w below R (every value of at most size() words).
    Res from(const Words &w) const {
        Res a = blank();
        for (size_t i = 0; i < w.size() && i < size(); i++) a[i] = w[i];
        return mul(a, r2);
    }
    Res from(u64 v) const {
        Res a = blank();
        a[0] = v;
        return mul(a, r2);
    }
    // Out of Montgomery form.
    Words value(const Res &a) const {
        Res one1 = blank();
        one1[0] = 1;
        Res v = mul(a, one1);
        Words w(v.begin(), v.end());
        while (!w.empty() && w.back() == 0) w.pop_back();
        return w;
    }

    static bool equal(const Res &a, const Res &b) { return a == b; }
    bool isZero(const Res &a) const {
        for (size_t i = 0; i < size(); i++)
            if (a[i]) return false;
        return true;
    }

    Res pow(const Res &base, const Words &e) const { return windowPower(*this, base, e); }
    // Residues from and to plain numbers, as the long-modulus arithmetic takes them too.
    Res fromNat(const nat::Nat &x) const { return from(toWords(x)); }
    nat::Nat valueNat(const Res &a) const { return fromWords(value(a)); }

private:
    Res blank() const {
        if constexpr (K > 0) return Res{};
        else return Res(k, 0);
    }

    // The double-length product under the reduction and two numbers of the reduction by products
    // (one buffer a thread).
    Words &scratch() const {
        Words &t = perThread<Words, Montgomery>();
        if (t.size() < 4 * k) t.resize(4 * k);
        return t;
    }

    // r = t / R mod n for t < n R of 2k words: row i adds m n 2^(64 i) with m chosen to clear
    // word i, by the row kernel (a product of words and a reduction take the same kernel, which
    // runs near a word product a cycle). Each row's carry waits in the word it cleared, and the
    // carries join the upper half in one pass at the end; the result is below 2n.
    //
    // From kProductReductionWords on, the same by two products of k words, each cheaper than a
    // whole product: q = t mod R times -n^-1, modulo R, so that t + q n is a multiple of R, and
    // W = q n modulo R - 1. The low half of q n is R - (t mod R) (0 where t mod R is 0), so with
    // S = W + t mod R the high half H of q n is S - 1 modulo R - 1, and (t + q n) / R =
    // t / R + H + 1 comes to floor(t / R) + S + carry of S (t mod R = 0 gives q = W = 0 and the
    // same sum).
    void reduce(u64 *t, u64 *r) const {
        const size_t len = size();
        if (len >= kProductReductionWords) {
            u64 *q = t + 2 * len, *w = q + len;
            nat::binary::mullo(t, nInv.data(), len, q);
            nat::binary::mul_wrapped(q, n.data(), len, w);
            u64 carry = nat::binary::add_n(w, w, t, len);  // S and its carry
            u64 top = nat::binary::add_n(r, t + len, w, len);
            for (size_t i = 0; carry && i < len; i++) carry = ++r[i] == 0;  // S's carry at the bottom
            if (top + carry || !below(r, n.data())) subtractModulus(r);
            return;
        }
        for (size_t i = 0; i < len; i++) t[i] = nat::binary::addmul_1(t + i, n.data(), len, t[i] * ninv);
        const u64 carry = nat::binary::add_n(r, t + len, t, len);
        if (carry || !below(r, n.data())) subtractModulus(r);
    }

    bool below(const u64 *a, const u64 *b) const {
        for (size_t i = size(); i-- > 0;)
            if (a[i] != b[i]) return a[i] < b[i];
        return false;
    }

    void subtractModulus(u64 *a) const { subtractWords(a, n.data()); }

    // r = t mod n for t[0..size()] below 2n.
    void finish(u64 *t, u64 *r) const {
        if (t[size()] || !below(t, n.data())) subtractModulus(t);
        for (size_t i = 0; i < size(); i++) r[i] = t[i];
    }

    // a -= b on size() words, the borrow out dropped.
    void subtractWords(u64 *a, const u64 *b) const {
        u64 borrow = 0;
        for (size_t i = 0; i < size(); i++) {
            u128 d = u128(a[i]) - b[i] - borrow;
            a[i] = u64(d);
            borrow = u64(d >> 64) & 1;
        }
    }

    // a >>= 1 on size() words.
    void shiftDown(u64 *a) const {
        for (size_t i = 0; i + 1 < size(); i++) a[i] = a[i] >> 1 | a[i + 1] << 63;
        a[size() - 1] >>= 1;
    }

    // a = a / 2 modulo n.
    void halve(u64 *a) const {
        u64 carry = 0;
        if (a[0] & 1) {
            for (size_t i = 0; i < size(); i++) {
                u128 s = u128(a[i]) + n[i] + carry;
                a[i] = u64(s);
                carry = u64(s >> 64);
            }
        }
        for (size_t i = 0; i + 1 < size(); i++) a[i] = a[i] >> 1 | a[i + 1] << 63;
        a[size() - 1] = a[size() - 1] >> 1 | carry << 63;
    }

    // r = a b / R mod n for K fixed words, the product and the reduction interleaved word by
    // word (each row of the product is followed by the row that clears its lowest word), so
    // that the running sum stays K + 2 words.
    void fixedProduct(const u64 *a, const u64 *b, u64 *r) const {
        u64 t[K + 2] = {};
#pragma GCC unroll 8
        for (size_t i = 0; i < K; i++) {
            u64 c = 0;
#pragma GCC unroll 8
            for (size_t j = 0; j < K; j++) {
                u128 s = u128(a[j]) * b[i] + t[j] + c;
                t[j] = u64(s);
                c = u64(s >> 64);
            }
            u128 s = u128(t[K]) + c;
            t[K] = u64(s);
            t[K + 1] = u64(s >> 64);
            const u64 m = t[0] * ninv;
            s = u128(m) * n[0] + t[0];
            c = u64(s >> 64);
#pragma GCC unroll 8
            for (size_t j = 1; j < K; j++) {
                s = u128(m) * n[j] + t[j] + c;
                t[j - 1] = u64(s);
                c = u64(s >> 64);
            }
            s = u128(t[K]) + c;
            t[K - 1] = u64(s);
            t[K] = t[K + 1] + u64(s >> 64);
        }
        // t < 2n: one subtraction at most
        if (t[K] || !below(t, n.data())) subtractModulus(t);
#pragma GCC unroll 8
        for (size_t i = 0; i < K; i++) r[i] = t[i];
    }

    // Two to sixteen words take the products of montgomery_adx.h where the processor has them.
    static constexpr bool hasAdxProduct = adx::kBuilt && K >= 2;

    size_t k;
    Res n{}, r1{}, r2{};  // n, and R and R^2 modulo n
    std::array<u64, hasAdxProduct ? K + 2 : 1> nx{};  // n, -n^-1 mod 2^64 and 0, for those products
    u64 ninv = 0;
    Words nInv;  // -n^-1 mod R, for the reduction by products
};

// The window of the power below: 2^(w-1) odd powers made first against bits/(w+1) products.
inline size_t powerWindow(size_t bits) {
    constexpr size_t kLimits[] = {24, 80, 240, 700, 2000, 6000, 18000};
    size_t w = 1;
    while (w <= std::size(kLimits) && bits > kLimits[w - 1]) w++;
    return w;
}

// base^e by a sliding window over e (left to right), for any arithmetic M of residues (the
// Montgomery forms and the long moduli alike).
template <class M> typename M::Res windowPower(const M &m, const typename M::Res &base, const Words &e) {
    const size_t bits = bitLength(e);
    if (bits == 0) return m.one();
    const size_t w = powerWindow(bits);
    std::vector<typename M::Res> odd(size_t(1) << (w - 1));  // base^1, base^3, ...
    odd[0] = base;
    if (odd.size() > 1) {
        auto b2 = m.sqr(base);
        for (size_t i = 1; i < odd.size(); i++) odd[i] = m.mul(odd[i - 1], b2);
    }
    typename M::Res r = m.one();
    bool started = false;
    for (size_t i = bits; i-- > 0;) {
        // a power of a long modulus (a primality test of thousands of digits) takes seconds
        if (m.size() >= kStopCheckedWords) engineStopPoint();
        if (!testBit(e, i)) {
            if (started) r = m.sqr(r);
            continue;
        }
        // the longest window of at most w bits from bit i down that ends in a 1
        size_t low = i >= w - 1 ? i - (w - 1) : 0;
        while (!testBit(e, low)) low++;
        size_t window = 0;
        for (size_t j = i + 1; j-- > low;) window = window << 1 | (testBit(e, j) ? 1 : 0);
        if (started)
            for (size_t j = low; j <= i; j++) r = m.sqr(r);
        r = started ? m.mul(r, odd[window / 2]) : odd[window / 2];
        started = true;
        i = low;
    }
    return r;
}

// Calls f(Montgomery<K>&) with the smallest arithmetic that holds the odd modulus n > 1.
template <class F> decltype(auto) withMontgomery(const Words &n, F &&f) {
    switch (n.size()) {
    case 1: { Montgomery<1> m(n); return f(m); }
    case 2: { Montgomery<2> m(n); return f(m); }
    case 3: { Montgomery<3> m(n); return f(m); }
    case 4: { Montgomery<4> m(n); return f(m); }
    case 5: { Montgomery<5> m(n); return f(m); }
    case 6: { Montgomery<6> m(n); return f(m); }
    case 7: { Montgomery<7> m(n); return f(m); }
    case 8: { Montgomery<8> m(n); return f(m); }
    case 9: { Montgomery<9> m(n); return f(m); }
    case 10: { Montgomery<10> m(n); return f(m); }
    case 11: { Montgomery<11> m(n); return f(m); }
    case 12: { Montgomery<12> m(n); return f(m); }
    case 13: { Montgomery<13> m(n); return f(m); }
    case 14: { Montgomery<14> m(n); return f(m); }
    case 15: { Montgomery<15> m(n); return f(m); }
    case 16: { Montgomery<16> m(n); return f(m); }
    default: { Montgomery<0> m(n); return f(m); }
    }
}

// gcd of a residue's words with the modulus n of m; the Montgomery factor R is prime to n,
// so the form of the residue does not change the gcd.
template <class M> nat::Nat gcdWith(const M &m, const typename M::Res &x) {
    Words w(x.begin(), x.end()), mw(m.modulus().begin(), m.modulus().end());
    nat::binary::trim(w);
    nat::binary::trim(mw);
    Words g = nat::binary::gcd(std::move(w), std::move(mw));
    if (g.size() == 1) return nat::from_u64(g[0]);
    return fromWords(g);
}

}  // namespace modular
