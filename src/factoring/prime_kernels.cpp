// Primality of machine words and limb numbers: trial division by small primes, strong
// probable-prime tests in Montgomery arithmetic, and the Lucas test of Baillie-PSW.
#include "factoring/prime_kernels.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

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

u64 divideExactly(const Words &w, u64 d, u64 inverse, Words &q) {
    // As firstDividing: w = d q - b 2^(64 words), so d divides w exactly when b is 0.
    q.resize(w.size());
    u64 borrow = 0;
    for (size_t k = 0; k < w.size(); k++) {
        const u64 under = w[k] < borrow, x = (w[k] - borrow) * inverse;
        q[k] = x;
        borrow = u64(u128(x) * d >> 64) + under;
    }
    if (borrow == 0) nat::binary::trim(q);
    return borrow;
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

// For every prime of the table: floor((2^64 - 1) / p). An odd p divides a word w exactly when
// w p^-1 mod 2^64 is at most that (the multiples of p are the images of 0 .. floor(w / p)).
const std::vector<u64> &primeLimits() {
    static const std::vector<u64> table = [] {
        std::vector<u64> t;
        for (uint32_t p : smallPrimes()) t.push_back(UINT64_MAX / p);
        return t;
    }();
    return table;
}

// Products of consecutive odd primes of the table, each below 2^64, with their inverses modulo
// 2^64 and the primes they hold.
struct PrimeProducts {
    std::vector<u64> products, inverses;
    std::vector<size_t> first; // the index in smallPrimes() of each product's first prime; one more at the end
};

const PrimeProducts &primeProducts() {
    static const PrimeProducts table = [] {
        PrimeProducts t;
        const auto &primes = smallPrimes();
        for (size_t i = 1; i < primes.size();) {
            t.first.push_back(i);
            u64 product = 1;
            while (i < primes.size() && product <= UINT64_MAX / primes[i]) product *= primes[i++];
            t.products.push_back(product);
            t.inverses.push_back(wordmod::inverseTwoPower<u64>(product));
        }
        t.first.push_back(primes.size());
        return t;
    }();
    return table;
}

} // namespace

void takeOddPrimeDivisors(Words &w, uint32_t bound, const std::function<void(uint32_t)> &take) {
    // The borrow b of the exact division by a product d of primes (firstDividing) makes
    // w = d q - b 2^(64 words): an odd prime of d divides w exactly when it divides b. Eight
    // products a pass, their chains overlapping; the primes found are taken out before the next
    // pass, so that a number made of small primes only is not swept by all the larger ones.
    const auto &primes = smallPrimes();
    const auto &inverses = primeInverses();
    const auto &limits = primeLimits();
    const PrimeProducts &t = primeProducts();
    constexpr size_t kGroup = 8;
    for (size_t g = 0; g < t.products.size() && primes[t.first[g]] < bound && w.size() > 1; g += kGroup) {
        engineStopPoint();
        const size_t c = std::min(kGroup, t.products.size() - g);
        u64 borrow[kGroup] = {}, product[kGroup], inverse[kGroup];
        for (size_t j = 0; j < kGroup; j++) { // a short last group repeats its last product
            product[j] = t.products[g + std::min(j, c - 1)];
            inverse[j] = t.inverses[g + std::min(j, c - 1)];
        }
        for (u64 word : w)
            for (size_t j = 0; j < kGroup; j++) {
                const u64 under = word < borrow[j], q = (word - borrow[j]) * inverse[j];
                borrow[j] = u64(u128(q) * product[j] >> 64) + under;
            }
        for (size_t j = 0; j < c; j++)
            for (size_t i = t.first[g + j]; i < t.first[g + j + 1] && primes[i] < bound; i++)
                if (borrow[j] * inverses[i] <= limits[i]) take(primes[i]);
    }
}

namespace {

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
    const auto &limits = primeLimits();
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

// The almost extra strong Lucas test (Mo and Jones), the Lucas half of Baillie-PSW as PARI's
// ispseudoprime takes it: Q = 1 and P the first odd number from 3 with ((P^2 - 4)/n) = -1; with
// n + 1 = d 2^s (d odd), n passes when V_d is 2 or -2, or V_(d 2^r) is 0 for some r < s - 1 (a V
// of 2 on the way leaves every later one 2: n fails). Only V of the Lucas sequence is needed,
// by the ladder V_2k = V_k^2 - 2, V_(2k+1) = V_k V_(k+1) - P: a square and a product a bit, where
// the strong test with Selfridge's parameters took three products a bit and more. n is odd, not
// a square, without small factors.
template <class M> bool lucasTest(const M &m, const nat::Nat &nNat, const Words &n) {
    u64 P = 3;
    for (;; P += 2) {
        // ((P^2 - 4)/n) = (n/(P^2 - 4)) by reciprocity: P^2 - 4 is 1 modulo 4
        const u64 c = P * P - 4;
        const int j = jacobi(modSmall(nNat, uint32_t(c)), c);
        if (j == -1) break;
        if (j == 0) return false;  // c shares a factor with n, which is larger than c
    }
    const auto two = m.from(2), minusTwo = m.sub(m.zero(), two), p = m.from(P);
    Words np1 = addOne(n);
    size_t s = 0;
    while (!testBit(np1, s)) s++;
    const Words d = shiftRight(np1, s);
    auto V = two, W = p;  // V_k and V_(k+1), from k = 0
    for (size_t i = bitLength(d); i-- > 0;) {
        if (testBit(d, i)) {
            V = m.sub(m.mul(V, W), p);
            W = m.sub(m.sqr(W), two);
        } else {
            W = m.sub(m.mul(V, W), p);
            V = m.sub(m.sqr(V), two);
        }
    }
    if (M::equal(V, two) || M::equal(V, minusTwo)) return true;
    for (size_t r = 1; r < s; r++) {
        if (m.isZero(V)) return true;
        V = m.sub(m.sqr(V), two);
        if (M::equal(V, two)) return false;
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
    return lucasTest(m, n, w);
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
