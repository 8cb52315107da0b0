// n! and the binomial C(n, k) from the exponents of their primes (Legendre: e_p(n!) = sum of
// floor(n / p^i); Kummer: e_p(C(n, k)) = e_p(n!) - e_p(k!) - e_p((n-k)!), the carries of k + (n-k)
// in base p). With P_b the product of the primes whose exponent has bit b set, the value is
// (...((P_top)^2 P_(top-1))^2 ...)^2 P_0: the long products are squares, which cost about two
// thirds of a product, and the products of primes are far shorter than the product of all the
// factors.
#include <algorithm>
#include <bit>

#include "nat/nat.h"
#include "tuning.h"
#include "per_thread.h"

namespace nat {
namespace {

// Below this n the product tree of the factors is as quick; above the other bound the
// sieve's table would be too large to keep (and the answer far too long to build).
constexpr uint64_t kLegendreFrom = 300, kLegendreTo = uint64_t(1) << 26;

// The product of the words in [lo, hi), each below BASE: one-limb runs multiplied in place,
// then a balanced tree.
Nat productOf(const Limb *words, size_t lo, size_t hi) {
    if (hi - lo <= 64) {
        Nat r{1};
        uint64_t chunk = 1;
        for (size_t i = lo; i < hi; i++) {
            if (chunk * words[i] >= BASE) {
                mul_small(r, Limb(chunk));
                chunk = 1;
            }
            chunk *= words[i];
        }
        mul_small(r, Limb(chunk));
        return r;
    }
    size_t mid = lo + (hi - lo) / 2;
    return mul(productOf(words, lo, mid), productOf(words, mid, hi));
}

// The primes up to n (n < kLegendreTo), from a sieve of the odd numbers: the primes up to the
// square root strike out their multiples, then one pass reads off what is left.
std::vector<Limb> sieve(uint64_t n) {
    std::vector<Limb> primes;
    if (n < 2) return primes;
    const uint64_t half = (n - 1) / 2;  // 2i + 1 for i in 1..half
    std::vector<uint8_t> composite(half + 1, 0);
    for (uint64_t i = 1; (2 * i + 1) * (2 * i + 1) <= n; i++)
        if (!composite[i])
            for (uint64_t j = (2 * i + 1) * (2 * i + 1) / 2; j <= half; j += 2 * i + 1) composite[j] = 1;
    // every odd number written, the count advanced past the primes only: no branch to mispredict
    primes.resize(half + 1);
    primes[0] = 2;
    size_t count = 1;
    for (uint64_t i = 1; i <= half; i++) {
        primes[count] = Limb(2 * i + 1);
        count += composite[i] ^ 1;
    }
    primes.resize(count);
    return primes;
}

// The primes of the largest n sieved so far on this thread, kept while lines ask for them: the
// sieve was an eighth of a binom(20000, 10000), and a line of several factorials sieves once.
struct KeptPrimes {
    std::vector<Limb> primes;
    uint64_t upTo = 0;
    size_t heldBytes() const { return primes.capacity() * sizeof(Limb); }
};

// The primes up to n (n < kLegendreTo).
std::vector<Limb> primesUpTo(uint64_t n) {
    KeptPrimes &kept = perThread<KeptPrimes>();
    if (kept.upTo < n) {
        kept.primes = sieve(n);  // the table first: the bound is raised only with it
        kept.upTo = n;
    }
    return std::vector<Limb>(kept.primes.begin(), std::upper_bound(kept.primes.begin(), kept.primes.end(), Limb(n)));
}

// floor(n / p) + floor(n / p^2) + ...: the exponent of p in n!.
uint64_t legendre(uint64_t n, uint64_t p) {
    uint64_t e = 0;
    for (uint64_t q = n / p; q > 0; q /= p) e += q;
    return e;
}

// The product of primes[i]^exponents[i], by the bits of the exponents.
Nat productOfPowers(const std::vector<Limb> &primes, const std::vector<uint64_t> &exponents) {
    uint64_t top = 0;
    for (uint64_t e : exponents) top |= e;
    Nat r{1};
    std::vector<Limb> part;
    for (int b = std::bit_width(top) - 1; b >= 0; b--) {
        part.clear();
        for (size_t i = 0; i < primes.size(); i++)
            if (exponents[i] >> b & 1) part.push_back(primes[i]);
        if (r.size() > 1 || r[0] > 1) r = sqr(r);
        if (!part.empty()) r = mul(r, productOf(part.data(), 0, part.size()));
    }
    return r;
}

}  // namespace

Nat factorial(uint64_t n) {
    if (n < kLegendreFrom || n >= kLegendreTo) return product_range(1, n);
    std::vector<Limb> primes = primesUpTo(n);
    std::vector<uint64_t> exponents(primes.size());
    for (size_t i = 0; i < primes.size(); i++) exponents[i] = legendre(n, primes[i]);
    return productOfPowers(primes, exponents);
}

Nat binomial(uint64_t n, uint64_t k) {
    if (k > n) return Nat{};
    if (k > n - k) k = n - k;
    // Few factors, or many more numbers to sieve than factors: the falling product over k!.
    if (k < tuning::BINOMIAL_PRIMES_FROM || n >= kLegendreTo || n / k > tuning::BINOMIAL_SIEVE_RATIO) {
        if (k == 0) return Nat{1};
        Nat q, r;
        divmod(product_range(n - k + 1, n), factorial(k), q, r);
        return q;
    }
    std::vector<Limb> primes = primesUpTo(n);
    std::vector<uint64_t> exponents(primes.size());
    size_t kept = 0;
    // Past the square root each sum has its first term only, floor(x / p) for x = n, k, n - k; as
    // p grows these quotients only fall, so each is kept and lowered rather than divided anew.
    uint64_t qn = 0, qk = 0, qm = 0;
    bool past = false;
    for (size_t i = 0; i < primes.size(); i++) {
        const uint64_t p = primes[i];
        uint64_t e;
        if (p * p > n) {
            if (!past) qn = n / p, qk = k / p, qm = (n - k) / p, past = true;
            while (qn * p > n) qn--;
            while (qk * p > k) qk--;
            while (qm * p > n - k) qm--;
            e = qn - qk - qm;
        } else {
            e = legendre(n, p) - legendre(k, p) - legendre(n - k, p);
        }
        if (e == 0) continue;
        primes[kept] = Limb(p);
        exponents[kept++] = e;
    }
    primes.resize(kept);
    exponents.resize(kept);
    return productOfPowers(primes, exponents);
}

Nat product_of(const Limb *words, size_t count) {
    return count == 0 ? Nat{1} : productOf(words, 0, count);
}

}  // namespace nat
