// Complete factorisation: trial division by the small primes, then each composite cofactor
// is split by Pollard-Brent rho (small factors), the elliptic-curve method (ecm.h: factors
// much smaller than their cofactor) and the quadratic sieve (cofactors below 80 digits, after
// a few curves). The modular arithmetic is Montgomery's on machine words.
#include "factoring/factor_search.h"

#include <algorithm>

#include "nat/word_mod.h"
#include "modular/montgomery.h"
#include "ecm.h"
#include "factoring/prime_kernels.h"
#include "factoring/prime_sieve.h"
#include "factoring/siqs.h"
#include "factoring/word_factor.h"
#include "engine/run_progress.h"
#include "stop_request.h"

namespace ntheory {
namespace {

constexpr u64 kSearchSeed = 0x4b61766c6f;  // fixed: the same factors in the same order on every run

bool isOne(const nat::Nat &a) { return a.size() == 1 && a[0] == 1; }

// A proper factor of the odd composite n by Brent's cycle search on x -> x^2 + c, or zero
// when `iterations` steps pass without one.
template <class M> nat::Nat rho(const M &m, const nat::Nat &n, uint64_t iterations, SmallRandom &rng) {
    using Res = typename M::Res;
    constexpr uint64_t kBatch = 128;  // differences multiplied together between two gcds
    while (iterations > 0) {
        Res c = m.from(1 + rng.next() % 1000), y = m.from(2 + rng.next() % 1000), x = y, ys = y, q = m.one();
        auto f = [&](const Res &v) { return m.add(m.sqr(v), c); };
        nat::Nat g{1};
        for (uint64_t r = 1; isOne(g) && iterations > 0; r *= 2) {
            x = y;
            for (uint64_t i = 0; i < r; i++) {
                engineStopPoint(i);
                y = f(y);
            }
            for (uint64_t k = 0; k < r && isOne(g) && iterations > 0; k += kBatch) {
                engineStopPoint();
                ys = y;
                uint64_t steps = std::min(kBatch, r - k);
                for (uint64_t i = 0; i < steps; i++) {
                    y = f(y);
                    q = m.mul(q, m.sub(x, y));
                }
                iterations -= std::min(iterations, r + steps);
                g = gcdWith(m, q);
            }
        }
        if (g == n)  // the batch overshot: step through it one difference at a time
            for (uint64_t i = 0; i < kBatch && (isOne(g) || g == n); i++) {
                ys = f(ys);
                g = gcdWith(m, m.sub(x, ys));
            }
        if (!isOne(g) && g != n) return g;
    }
    return {};
}

// ---- the driver ----

// The root r and degree k when n = r^k with k > 1 and every prime factor of n at least
// 2^16; k = 1 otherwise.
uint64_t perfectPower(const nat::Nat &n, nat::Nat &root) {
    size_t bits = bitLength(toWords(n));
    for (uint64_t k = 2; 16 * k <= bits; k++) {
        if (k > 2 && k % 2 == 0) continue;
        nat::Nat r = nat::root(n, k);
        if (nat::pow(r, k) == n) {
            root = r;
            return k;
        }
    }
    return 1;
}

// Takes the odd prime p out of w as often as it divides it: by
// its largest power d below 2^64 while that divides, then once by the power that the last
// division's borrow holds (w is -borrow 2^(64 words) modulo d, and p is odd). Returns how often.
uint64_t removeOddPrime(Words &w, uint32_t p, Words &q) {
    u64 d = p;
    int j = 1;
    while (d <= UINT64_MAX / p) d *= p, j++;
    const u64 inverse = wordmod::inverseTwoPower<u64>(d);
    uint64_t count = 0;
    for (;;) {
        engineStopPoint();
        const u64 borrow = divideExactly(w, d, inverse, q);
        if (borrow == 0) {
            w.swap(q);
            count += uint64_t(j);
            continue;
        }
        u64 power = 1;
        int i = 0;
        for (u64 b = borrow; b % p == 0; b /= p) power *= p, i++;
        if (i > 0) {
            divideExactly(w, power, wordmod::inverseTwoPower<u64>(power), q);
            w.swap(q);
        }
        return count + uint64_t(i);
    }
}

// Removes the prime factors below kSmallPrimeBound from n: on binary words, the twos by a
// shift, the odd primes that divide n found in sweeps of remainders by their products, each
// then taken out in steps of its largest power below 2^64, so that a number made of many
// small primes many times over costs about one pass over its words for each word of it. Once
// one word is left, its factors are counted in words (their primes are above those taken).
void trialDivide(nat::Nat &n, std::vector<PrimePower> &out) {
    Words w = toWords(n), q;
    size_t zeroWords = 0;
    while (w[zeroWords] == 0) zeroWords++;
    const unsigned bits = unsigned(__builtin_ctzll(w[zeroWords]));
    const uint64_t twos = uint64_t(zeroWords) * 64 + bits;
    if (twos > 0) {
        w.erase(w.begin(), w.begin() + std::ptrdiff_t(zeroWords));
        w = shiftRight(w, bits);
    }
    if (twos > 0) out.push_back({nat::Nat{2}, twos});
    takeOddPrimeDivisors(w, kSmallPrimeBound, [&](uint32_t p) { out.push_back({nat::Nat{p}, removeOddPrime(w, p, q)}); });
    n = fromWords(w);
}

}  // namespace

Factorisation factorise(const nat::Nat &n0, const SearchEffort &effort) {
    RunProgressScope progress;
    Factorisation f;
    nat::Nat n = n0;
    if (nat::compare(n, nat::Nat{2}) < 0) return f;
    // The primes as they are found, then ordered and counted.
    std::vector<nat::Nat> found, work;
    if (uint64_t word; nat::to_u64(n, word)) {
        // in order already: counted in words, one number a distinct prime
        uint64_t last = 0;
        for (uint64_t p : wordPrimeFactors(word)) {
            if (p == last) f.powers.back().exponent++;
            else f.powers.push_back({nat::from_u64(p), 1});
            last = p;
        }
        return f;
    } else {
        trialDivide(n, f.powers);
        if (!isOne(n)) work.push_back(n);
    }
    SmallRandom rng{kSearchSeed};
    while (!work.empty()) {
        nat::Nat c = work.back();
        work.pop_back();
        uint64_t c64;
        if (nat::to_u64(c, c64)) {
            for (uint64_t p : wordPrimeFactors(c64)) found.push_back(nat::from_u64(p));
            continue;
        }
        if (nat::decimal_digits(c) > effort.maxDigits) {
            f.unsplit.push_back(c);
            continue;
        }
        if (isProbablePrime(c)) {
            found.push_back(c);
            continue;
        }
        nat::Nat root;
        if (uint64_t k = perfectPower(c, root); k > 1) {
            for (uint64_t i = 0; i < k; i++) work.push_back(root);
            continue;
        }
        nat::Nat d = withMontgomery(toWords(c), [&](const auto &m) { return rho(m, c, effort.rhoIterations, rng); });
        if (nat::is_zero(d)) {
            // A few curves first catch a factor much smaller than its cofactor, which the
            // sieve would not find sooner; then the sieve, then the rest of the curves.
            double work = 0;
            size_t digits = nat::decimal_digits(c);
            if (digits > effort.sieveDigits) {
                d = ecmFactor(c, 0, effort.ecmLevels, effort.ecmWork, work, rng);
            } else {
                // about a tenth of what the sieve costs at each length
                int before = std::min(effort.ecmLevels, digits <= 30 ? 0 : digits <= 50 ? 1 : digits <= 58 ? 2 : digits <= 66 ? 3 : 4);
                d = ecmFactor(c, 0, before, effort.ecmWork, work, rng);
                if (nat::is_zero(d)) d = siqs(c);
                if (nat::is_zero(d)) d = ecmFactor(c, before, effort.ecmLevels, effort.ecmWork, work, rng);
            }
        }
        if (nat::is_zero(d)) {
            f.unsplit.push_back(c);
            continue;
        }
        nat::Nat q, r;
        nat::divmod(c, d, q, r);
        work.push_back(d);
        work.push_back(q);
    }
    auto less = [](const nat::Nat &a, const nat::Nat &b) { return nat::compare(a, b) < 0; };
    // The trial division's primes are the smallest, in order; the others follow counted.
    std::sort(found.begin(), found.end(), less);
    for (nat::Nat &p : found) {
        if (!f.powers.empty() && f.powers.back().prime == p) f.powers.back().exponent++;
        else f.powers.push_back({std::move(p), 1});
    }
    std::sort(f.unsplit.begin(), f.unsplit.end(), less);
    return f;
}

uint64_t trialFactor(const nat::Nat &n) {
    if (uint64_t p = smallFactor(n, kSmallPrimeBound)) return p;
    // Trial division further up, while it costs little beside the search that follows:
    // to 2^16 .. 2^20 by the size of n.
    const Words w = toWords(n);
    size_t bits = bitLength(w);
    constexpr uint64_t kTrialBound = uint64_t(1) << 20;
    uint64_t bound = uint64_t(1) << std::clamp<size_t>(bits / 6, 16, 20);
    uint64_t word = 0;
    bool short_ = nat::to_u64(n, word);
    // the primes above the small-prime table, sieved once, with their inverses: a search
    // often ends early
    struct Further {
        std::vector<uint32_t> primes;
        std::vector<u64> inverses;
    };
    static const Further further = [] {
        Further f;
        forEachPrime(kSmallPrimeBound, kTrialBound, [&](uint64_t p) {
            f.primes.push_back(uint32_t(p));
            f.inverses.push_back(wordmod::inverseTwoPower<uint64_t>(p));
        });
        return f;
    }();
    // the primes to try: up to the bound, and below n when n is a word
    const auto &primes = further.primes;
    size_t count = size_t(std::upper_bound(primes.begin(), primes.end(), bound) - primes.begin());
    if (short_) count = std::min(count, size_t(std::lower_bound(primes.begin(), primes.end(), word) - primes.begin()));
    if (count == 0) return 0;
    if (n.size() <= kWordTrialLimbs) {
        size_t i = firstDividing(w, further.primes.data(), further.inverses.data(), count);
        return i < count ? further.primes[i] : 0;
    }
    uint32_t rest[kModSmallMany];
    for (size_t at = 0; at < count; at += kModSmallMany) {  // the batch's primes in turn
        engineStopPoint();
        size_t size = std::min(kModSmallMany, count - at);
        modSmallMany(n, further.primes.data() + at, size, rest);
        for (size_t i = 0; i < size; i++)
            if (rest[i] == 0) return further.primes[at + i];
    }
    return 0;
}

nat::Nat smallestPrimeFactor(const nat::Nat &n, const SearchEffort &effort) {
    if (uint64_t p = trialFactor(n)) return nat::from_u64(p);
    Factorisation f = factorise(n, effort);
    if (!f.complete()) return {};
    return f.powers.front().prime;
}

}  // namespace ntheory
