// Primality of machine words and limb numbers: trial division by small primes, strong
// probable-prime tests in Montgomery arithmetic, and the strong Lucas test of Baillie-PSW.
#include "factoring/prime_kernels.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "modular/residues.h"
#include "nat/word_mod.h"
#include "modular/long_modulus.h"
#include "factoring/word_factor.h"
#include "stop_request.h"

namespace ntheory {

using modular::LongModulus;
using modular::withResidues;

// ---- small primes ----

const std::vector<uint32_t> &smallPrimes() {
    static const std::vector<uint32_t> table = [] {
        std::vector<bool> composite(kSmallPrimeBound, false);
        std::vector<uint32_t> p;
        for (uint32_t i = 2; i < kSmallPrimeBound; i++) {
            if (composite[i]) continue;
            p.push_back(i);
            for (uint64_t j = uint64_t(i) * i; j < kSmallPrimeBound; j += i) composite[j] = true;
        }
        return p;
    }();
    return table;
}

void modSmallMany(const nat::Nat &a, const uint32_t *d, size_t count, uint32_t *out) {
    // r * BASE + limb stays below 2^53, exact in a double: the quotient from the reciprocal
    // is off by at most one, which the signed rest corrects. The moduli's chains are
    // independent, so their latencies overlap.
    double inverse[kModSmallMany];
    int64_t r[kModSmallMany];
    for (size_t j = 0; j < count; j++) inverse[j] = 1.0 / double(d[j]), r[j] = 0;
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = 0; j < count; j++) {
            int64_t x = r[j] * int64_t(nat::BASE) + int64_t(a[i]), m = int64_t(d[j]);
            int64_t rest = x - int64_t(double(x) * inverse[j]) * m;
            rest += rest < 0 ? m : 0;
            rest -= rest >= m ? m : 0;
            r[j] = rest;
        }
    for (size_t j = 0; j < count; j++) out[j] = uint32_t(r[j]);
}

uint32_t modSmall(const nat::Nat &a, uint32_t d) {
    if (d < kModSmallManyBound) {
        uint32_t r;
        modSmallMany(a, &d, 1, &r);
        return r;
    }
    return uint32_t(wordmod::residue(a, d));
}

nat::Nat natMod(const nat::Nat &a, const nat::Nat &n) {
    if (nat::compare(a, n) < 0) return a;
    nat::Nat q, r;
    nat::divmod(a, n, q, r);
    return r;
}

size_t firstDividing(const Words &w, const uint32_t *p, const u64 *inverse, size_t count) {
    // Exact division from the low word: with b the borrow so far, q = (w_k - b) p^-1 and the
    // next borrow floor(q p / 2^64) plus the borrow of the subtraction, the number is
    // p (sum of the q) - b 2^(64 words) at the end, and b <= p: p divides it exactly when b
    // is 0 or p. The primes go eight at a time, so that their chains of products overlap.
    constexpr size_t kGroup = 8;
    for (size_t g = 0; g < count; g += kGroup) {
        const size_t c = std::min(kGroup, count - g);
        u64 borrow[kGroup] = {}, prime[kGroup], inv[kGroup];
        for (size_t j = 0; j < kGroup; j++) {  // a short last group repeats its last prime
            prime[j] = p[g + std::min(j, c - 1)];
            inv[j] = inverse[g + std::min(j, c - 1)];
        }
        for (u64 word : w)
            for (size_t j = 0; j < kGroup; j++) {
                const u64 under = word < borrow[j], q = (word - borrow[j]) * inv[j];
                borrow[j] = u64(u128(q) * prime[j] >> 64) + under;
            }
        for (size_t j = 0; j < c; j++)
            if (borrow[j] == 0 || borrow[j] == prime[j]) return g + j;
    }
    return count;
}

namespace {

// For every prime of the table: p^-1 mod 2^64 (odd p; 0 for 2).
const std::vector<u64> &primeInverses() {
    static const std::vector<u64> table = [] {
        std::vector<u64> t;
        for (uint32_t p : smallPrimes()) t.push_back(p == 2 ? 0 : wordmod::inverseTwoPower<uint64_t>(p));
        return t;
    }();
    return table;
}

// The number of table primes below the bound.
size_t primesBelow(uint32_t bound) {
    const auto &primes = smallPrimes();
    return size_t(std::lower_bound(primes.begin(), primes.end(), bound) - primes.begin());
}

// smallFactor for a value below 2^128 held in two words. With v = h 2^64 + l and
// q = l p^-1 (mod 2^64), v = q p + (h - floor(q p / 2^64)) 2^64, so p divides v exactly when
// it divides h - floor(q p / 2^64), a number below p when negative: a multiple of p exactly
// when its product by p^-1 is at most floor((2^64 - 1) / p), which is how a word is tested.
uint32_t smallFactorOfWords(u128 v, uint32_t bound) {
    const auto &primes = smallPrimes();
    const auto &inverses = primeInverses();
    static const std::vector<u64> limits = [] {
        std::vector<u64> t;
        for (uint32_t p : smallPrimes()) t.push_back(UINT64_MAX / p);
        return t;
    }();
    if (bound > 2 && v % 2 == 0 && v != 2) return 2;
    const u64 l = u64(v), h = u64(v >> 64);
    for (size_t i = 1; i < primes.size() && primes[i] < bound; i++) {
        const u64 p = primes[i], q = l * inverses[i], below = u64(u128(q) * p >> 64);
        if (h >= below && (h - below) * inverses[i] <= limits[i] && v != p) return primes[i];
    }
    return 0;
}

}  // namespace

uint32_t smallFactor(const nat::Nat &n, uint32_t bound) {
    // Up to four limbs (below 10^36 < 2^120) the value fits two words.
    if (n.size() <= 4) {
        u128 v = 0;
        for (size_t i = n.size(); i-- > 0;) v = v * nat::BASE + n[i];
        return smallFactorOfWords(v, bound);
    }
    const auto &primes = smallPrimes();
    if (n.size() <= kWordTrialLimbs) {  // above 10^36: n is none of the primes
        Words w = toWords(n);
        if (bound > 2 && (w[0] & 1) == 0) return 2;
        size_t count = primesBelow(bound);
        if (count <= 1) return 0;
        size_t i = 1 + firstDividing(w, primes.data() + 1, primeInverses().data() + 1, count - 1);
        return i < count ? primes[i] : 0;
    }
    // One pass over the limbs for up to kModSmallMany groups of primes, each group's product
    // below the bound of the fast remainders.
    size_t i = 0;
    while (i < primes.size() && primes[i] < bound) {
        engineStopPoint();  // a pass over a number of a million digits takes a few milliseconds
        uint32_t product[kModSmallMany], rest[kModSmallMany];
        size_t end[kModSmallMany], groups = 0, j = i;
        for (; groups < kModSmallMany && j < primes.size() && primes[j] < bound; groups++) {
            u64 p = 1;
            while (j < primes.size() && primes[j] < bound && p * primes[j] < kModSmallManyBound) p *= primes[j++];
            product[groups] = uint32_t(p);
            end[groups] = j;
        }
        modSmallMany(n, product, groups, rest);
        for (size_t g = 0; g < groups; g++)
            for (; i < end[g]; i++)
                if (rest[g] % primes[i] == 0 && !(n.size() == 1 && n[0] == primes[i])) return primes[i];
    }
    return 0;
}

// The binary algorithm: no division after the first, only shifts and subtractions.
int jacobi(u64 a, u64 m) {
    a %= m;
    int t = 1;
    bool twoIsMinus = m % 8 == 3 || m % 8 == 5;
    while (a != 0) {
        int zeros = __builtin_ctzll(a);
        a >>= zeros;
        if (zeros % 2 && twoIsMinus) t = -t;
        if (a < m) {  // reciprocity for the odd a and m
            std::swap(a, m);
            if (a % 4 == 3 && m % 4 == 3) t = -t;
            twoIsMinus = m % 8 == 3 || m % 8 == 5;
        }
        a -= m;
    }
    return m == 1 ? t : 0;
}

bool isPerfectSquare(const nat::Nat &n) {
    nat::Nat r = nat::root(n, 2);
    return nat::sqr(r) == n;
}

// ---- strong tests in Montgomery arithmetic ----

namespace {

// The strong probable-prime test to base a (a Montgomery residue) of the odd n.
// 2^e by squares and doublings (left to right): a doubling is an addition, where a window
// of the general power costs a product every few bits.
template <class M> typename M::Res powerOfTwo(const M &m, const Words &e) {
    auto r = m.one();
    for (size_t i = bitLength(e); i-- > 0;) {
        if (m.size() >= kStopCheckedWords) engineStopPoint();
        r = m.sqr(r);
        if (testBit(e, i)) r = m.add(r, r);
    }
    return r;
}

// The strong test of the odd n to the base a (its residue), or to the base 2 where `a` is
// absent.
template <class M> bool strongTest(const M &m, const typename M::Res *a, const Words &n) {
    size_t s = 1;
    while (!testBit(n, s)) s++;
    Words d = shiftRight(n, s);  // n - 1 = d 2^s (n is odd: bit 0 is the only one cleared)
    auto minusOne = m.sub(m.zero(), m.one());
    auto x = a ? m.pow(*a, d) : powerOfTwo(m, d);
    if (M::equal(x, m.one()) || M::equal(x, minusOne)) return true;
    for (size_t i = 1; i < s; i++) {
        x = m.sqr(x);
        if (M::equal(x, minusOne)) return true;
        if (M::equal(x, m.one())) return false;
    }
    return false;
}

template <class M> typename M::Res smallSigned(const M &m, int64_t v) {
    auto r = m.from(u64(v < 0 ? -v : v));
    return v < 0 ? m.sub(m.zero(), r) : r;
}

// x v for the small v whose residue is `residue`: by the small number itself where the
// arithmetic multiplies by one (the long moduli: a pass over the limbs instead of a product), and
// by doublings and additions where |v| has at most as many bits as the modulus has words
// (each a pass over the words, where a product takes the square of their count in word products:
// Selfridge's D and Q are a few bits, and half the Lucas test's steps take both).
template <class M> typename M::Res timesSmall(const M &m, const typename M::Res &x, int64_t v, const typename M::Res &residue) {
    const u64 a = u64(v < 0 ? -v : v);
    typename M::Res r;
    if constexpr (requires { m.mulSmall(x, u64(1)); }) {
        r = m.mulSmall(x, a);
    } else {
        const int bits = std::bit_width(a);
        if (size_t(bits) > m.size()) return m.mul(residue, x);
        r = x;
        for (int b = bits - 2; b >= 0; b--) {
            r = m.add(r, r);
            if (a >> b & 1) r = m.add(r, x);
        }
    }
    return v < 0 ? m.sub(m.zero(), r) : r;
}

// The strong Lucas test with Selfridge's parameters: D the first of 5, -7, 9, -11, ...
// with (D/n) = -1, P = 1, Q = (1 - D)/4. n is odd, not a square, without small factors.
template <class M> bool strongLucasTest(const M &m, const nat::Nat &nNat, const Words &n) {
    int64_t D = 5;
    for (;; D = D > 0 ? -(D + 2) : -D + 2) {
        u64 a = u64(D < 0 ? -D : D);
        // (|D|/n) by reciprocity from n mod |D|; (-1/n) for a negative D
        int j = jacobi(modSmall(nNat, uint32_t(a)), a);
        if ((a % 4 == 3) && (n[0] % 4 == 3)) j = -j;
        if (D < 0 && n[0] % 4 == 3) j = -j;
        if (j == -1) break;
        if (j == 0) return false;  // |D| shares a factor with n, which is larger than |D|
    }
    int64_t Q = (1 - D) / 4;
    auto q = smallSigned(m, Q), d = smallSigned(m, D);
    Words np1 = addOne(n);
    size_t s = 0;
    while (!testBit(np1, s)) s++;
    Words k = shiftRight(np1, s);
    auto U = m.one(), V = m.one(), Qk = q;  // U_1, V_1 and Q^1 for P = 1
    for (size_t i = bitLength(k) - 1; i-- > 0;) {
        U = m.mul(U, V);
        V = m.sub(m.sqr(V), m.add(Qk, Qk));
        Qk = m.sqr(Qk);
        if (testBit(k, i)) {
            auto u = m.half(m.add(U, V));
            V = m.half(m.add(timesSmall(m, U, D, d), V));
            U = u;
            Qk = timesSmall(m, Qk, Q, q);
        }
    }
    if (m.isZero(U) || m.isZero(V)) return true;
    for (size_t r = 1; r < s; r++) {
        V = m.sub(m.sqr(V), m.add(Qk, Qk));
        if (m.isZero(V)) return true;
        Qk = m.sqr(Qk);
    }
    return false;
}

}  // namespace

bool isPrimeU64(u64 n) { return isPrimeWord(n); }

// Baillie-PSW on the arithmetic m of the odd n without small factors (the proven strong
// tests below kProvenMillerRabinBound).
template <class M> bool bailliePsw(const M &m, const nat::Nat &n, const Words &w) {
    static const nat::Nat provenBound = nat::from_decimal(kProvenMillerRabinBound);
    if (nat::compare(n, provenBound) < 0) {
        for (u64 b : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41}) {
            const auto base = m.from(b);
            if (!strongTest(m, &base, w)) return false;
        }
        return true;
    }
    if (!strongTest<M>(m, nullptr, w)) return false;
    if (isPerfectSquare(n)) return false;
    return strongLucasTest(m, n, w);
}

bool isProbablePrime(const nat::Nat &n) {
    uint64_t small;
    if (nat::to_u64(n, small)) return isPrimeU64(small);
    if (smallFactor(n, 1000)) return false;
    Words w = toWords(n);
    return withResidues(n, w, [&](const auto &m) { return bailliePsw(m, n, w); });
}

bool isProbablePrimeOnLimbs(const nat::Nat &n) {
    uint64_t small;
    if (nat::to_u64(n, small)) return isPrimeU64(small);
    if (smallFactor(n, 1000)) return false;
    return bailliePsw(LongModulus(n), n, toWords(n));
}

bool strongProbablePrime(const nat::Nat &n, const nat::Nat &a) {
    Words w = toWords(n);
    return withResidues(n, w, [&](const auto &m) {
        const auto base = m.fromNat(natMod(a, n));
        return strongTest(m, &base, w);
    });
}

}  // namespace ntheory
