// The self-initialising quadratic sieve. With a multiplier k that makes kN rich in small
// quadratic residues, values Q(x) = A x^2 + 2 B x + C = ((A x + B)^2 - kN) / A over
// -M <= x < M are sieved by the factor base (the primes p with kN a square modulo p) in
// blocks that stay in the first-level cache; those whose logarithms reach near the values'
// own are divided out. A is a product of a few base primes near sqrt(2 kN) / M, and each A
// gives 2^(s-1) values of B (a Gray code over the signs of its parts), between which every
// root moves by one addition. The primes beyond a block sieve through buckets: for each
// polynomial every such prime drops its hits into the blocks' lists, read back when the
// block is sieved and again when a value is divided. A value that leaves one large prime
// beyond the base is kept until another with the same prime turns up (siqs_relations.cpp);
// a second large prime, split off the rest, did not pay below 80 digits.
#include "factoring/siqs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>

#include "nat/word_mod.h"
#include "factoring/prime_kernels.h"
#include "factoring/prime_sieve.h"
#include "siqs_relations.h"
#include "engine/run_progress.h"
#include "stop_request.h"

namespace ntheory {
namespace {

using i128 = __int128;

constexpr uint32_t kBlockBits = 15;
constexpr uint32_t kBlock = uint32_t(1) << kBlockBits;  // bytes of the sieve a pass
constexpr uint32_t kMaxBlocks = 32;

struct SiqsSize {
    size_t digits;             // up to this many digits of kN
    uint32_t primes;           // size of the factor base
    uint32_t blocks;           // the sieve's blocks, both sides of 0 together
    uint32_t largeMultiplier;  // large primes up to this many times the largest base prime
    // how far below the logarithm of the largest values a sieve sum may stay, in bits: the
    // share of the large primes and of the small primes left out of the sieve
    double slack;
};
// Tuned on balanced semiprimes; a length between two rows takes the sizes in between.
constexpr SiqsSize kSiqsSizes[] = {
    {20, 80, 1, 30, 14},      {25, 120, 1, 30, 16},    {30, 180, 1, 40, 19},
    {35, 280, 2, 60, 23},     {42, 500, 2, 100, 28},   {47, 900, 2, 120, 31},
    {52, 1500, 2, 150, 34},   {57, 2500, 2, 150, 36},  {62, 4500, 6, 200, 40},
    {67, 9000, 8, 200, 44},   {72, 15000, 10, 200, 46}, {77, 24000, 12, 200, 48},
    {kSiqsMaxDigits + 3, 34000, 14, 200, 50},
};
constexpr uint32_t kTinyPrimeBound = 30;
// relations beyond the size of the base: enough for a few dozen dependencies (each splits
// n with odds of one half at least), fewer for a small base
constexpr size_t kExtraRelations = 96;
constexpr size_t kMaxAFactors = 20;
constexpr uint64_t kMaxPolynomials = uint64_t(1) << 28;
constexpr double kAPrimeSize = 2000;
constexpr uint32_t kNoRoot = UINT32_MAX;  // the roots of A's primes, which are not sieved
constexpr uint16_t kNoRoot16 = UINT16_MAX;

// v mod p by three 64-bit remainders (a 128-bit remainder is a slow library call).
uint32_t mod128(u128 v, uint32_t p) {
    if (v >> 64 == 0) return uint32_t(uint64_t(v) % p);
    uint64_t r = uint64_t(v >> 64) % p;
    r = (r << 32 | (uint64_t(v) >> 32)) % p;
    return uint32_t((r << 32 | (uint64_t(v) & 0xffffffff)) % p);
}

// A square root of the quadratic residue a modulo the odd prime p < 2^32 (Tonelli-Shanks).
uint32_t sqrtMod(uint64_t a, uint32_t p) {
    const wordmod::Half mod{p};
    a %= p;
    if (a == 0) return 0;
    if (p % 4 == 3) return uint32_t(wordmod::pow(mod, a, (p + 1) / 4));
    uint64_t q = p - 1, s = 0;
    while (q % 2 == 0) q /= 2, s++;
    uint64_t z = 2;
    while (wordmod::pow(mod, z, (p - 1) / 2) != p - 1) z++;
    uint64_t m = s, c = wordmod::pow(mod, z, q), t = wordmod::pow(mod, a, q), r = wordmod::pow(mod, a, (q + 1) / 2);
    while (t != 1) {
        uint64_t i = 0, tt = t;
        while (tt != 1) tt = mod.mul(tt, tt), i++;
        uint64_t b = c;
        for (uint64_t j = 0; j + i + 1 < m; j++) b = mod.mul(b, b);
        m = i;
        c = mod.mul(b, b);
        t = mod.mul(t, c);
        r = mod.mul(r, b);
    }
    return uint32_t(r);
}

// n mod p for the small primes in ascending order, made a batch at a time (one pass over
// n's limbs for kModSmallMany primes).
class SmallResidues {
public:
    explicit SmallResidues(const nat::Nat &n) : n(n) {}
    uint32_t at(size_t i) {
        const auto &primes = smallPrimes();
        while (r.size() <= i) {
            size_t begin = r.size(), count = std::min(kModSmallMany, primes.size() - begin);
            r.resize(begin + count);
            modSmallMany(n, primes.data() + begin, count, r.data() + begin);
        }
        return r[i];
    }

private:
    const nat::Nat &n;
    std::vector<uint32_t> r;
};

// The odd primes below this bound weigh the multipliers, and their quadratic residues are
// kept as bit sets.
constexpr uint32_t kResidueTableBound = 2000;

// Whether a (below p) is a non-zero square modulo the odd prime p.
bool isSquareResidue(uint32_t a, uint32_t p) {
    static const auto table = [] {
        std::vector<std::vector<bool>> t(kResidueTableBound);
        for (uint32_t q : smallPrimes()) {
            if (q >= kResidueTableBound) break;
            if (q == 2) continue;
            t[q].assign(q, false);
            for (uint64_t x = 1; x <= q / 2; x++) t[q][x * x % q] = true;
        }
        return t;
    }();
    return p < kResidueTableBound ? table[p][a] : a != 0 && jacobi(a, p) == 1;
}

// Knuth and Schroeppel's choice of a small multiplier k that makes kN rich in small
// quadratic residues. (kN/p) = (k/p)(N/p): N mod p is taken once per prime, and (k/p) comes
// from (p mod k / k) by reciprocity, both odd; the primes' parts of the scores are tables.
uint32_t chooseMultiplier(const nat::Nat &n, SmallResidues &residues) {
    static constexpr uint32_t candidates[] = {1,  3,  5,  7,  11, 13, 15, 17, 19, 21,
                                              23, 29, 31, 33, 35, 37, 39, 41, 43};
    constexpr size_t kCount = std::size(candidates);
    static_assert(kCount <= 32);
    // per odd prime p: the score a candidate gains when p divides it (whatever N is), and
    // when (kN/p) = 1; the candidates with (k/p) = 1, = -1 and p | k as bit sets
    struct PrimeRow {
        uint32_t p;
        double divides, square;
        uint32_t plus, minus, divisors;
    };
    static const auto rows = [] {
        std::vector<PrimeRow> t;
        for (uint32_t p : smallPrimes()) {
            if (p == 2) continue;
            if (p > kResidueTableBound) break;
            double lp = std::log(double(p));
            PrimeRow row{p, lp / p, 2 * lp / (p - 1), 0, 0, 0};
            for (size_t c = 0; c < kCount; c++) {
                uint32_t k = candidates[c];
                if (k % p == 0) {
                    row.divisors |= 1u << c;
                    continue;
                }
                int kp = jacobi(p % k, k) * (k % 4 == 3 && p % 4 == 3 ? -1 : 1);
                (kp == 1 ? row.plus : row.minus) |= 1u << c;
            }
            t.push_back(row);
        }
        return t;
    }();
    std::array<double, kCount> score;
    uint32_t n8 = modSmall(n, 8);
    for (size_t c = 0; c < kCount; c++) {
        uint32_t kn8 = (candidates[c] * n8) % 8;
        score[c] = -0.5 * std::log(double(candidates[c])) +
                   (kn8 == 1 ? 2 * std::log(2.0) : kn8 == 5 ? std::log(2.0) : 0.5 * std::log(2.0));
    }
    for (size_t i = 0; i < rows.size(); i++) {
        const PrimeRow &row = rows[i];
        uint32_t r = residues.at(i + 1);  // the primes after 2, in order
        uint32_t gaining = r == 0 ? 0 : isSquareResidue(r, row.p) ? row.plus : row.minus;
        for (uint32_t m = row.divisors; m; m &= m - 1) score[size_t(__builtin_ctz(m))] += row.divides;
        for (uint32_t m = gaining; m; m &= m - 1) score[size_t(__builtin_ctz(m))] += row.square;
    }
    return candidates[std::max_element(score.begin(), score.end()) - score.begin()];
}

// ---- signed numbers of four words (two's complement), for the values of the polynomials ----

using W4 = std::array<uint64_t, 4>;

W4 w4Signed(i128 v) {
    const uint64_t fill = v < 0 ? ~uint64_t(0) : 0;
    return {uint64_t(v), uint64_t(u128(v) >> 64), fill, fill};
}

W4 w4Add(const W4 &a, const W4 &b) {
    W4 r;
    unsigned char carry = 0;
    for (size_t i = 0; i < 4; i++) {
        u128 s = u128(a[i]) + b[i] + carry;
        r[i] = uint64_t(s);
        carry = (unsigned char)(s >> 64);
    }
    return r;
}

bool w4Negative(const W4 &a) { return a[3] >> 63; }

W4 w4Negate(const W4 &a) {
    W4 r;
    for (size_t i = 0; i < 4; i++) r[i] = ~a[i];
    for (size_t i = 0; i < 4 && ++r[i] == 0; i++) {
    }
    return r;
}

// a x modulo 2^256, which is the signed product while it stays below 2^255
W4 w4Times(const W4 &a, int64_t x) {
    const uint64_t m = x < 0 ? uint64_t(0) - uint64_t(x) : uint64_t(x);
    W4 r;
    uint64_t carry = 0;
    for (size_t i = 0; i < 4; i++) {
        u128 p = u128(a[i]) * m + carry;
        r[i] = uint64_t(p);
        carry = uint64_t(p >> 64);
    }
    return x < 0 ? w4Negate(r) : r;
}

W4 w4FromNat(const nat::Nat &v, bool negative) {
    Words w = toWords(v);
    W4 r{};
    for (size_t i = 0; i < w.size() && i < 4; i++) r[i] = w[i];
    return negative ? w4Negate(r) : r;
}

// a b modulo 2^256
W4 w4Mul(const W4 &a, const W4 &b) {
    W4 r{};
    for (size_t i = 0; i < 4; i++) {
        uint64_t carry = 0;
        for (size_t j = 0; i + j < 4; j++) {
            const u128 t = u128(a[i]) * b[j] + r[i + j] + carry;
            r[i + j] = uint64_t(t);
            carry = uint64_t(t >> 64);
        }
    }
    return r;
}

W4 w4Square(i128 v) {
    const u128 m = v < 0 ? u128(-v) : u128(v);
    const W4 w{uint64_t(m), uint64_t(m >> 64), 0, 0};
    return w4Mul(w, w);
}

// a^-1 modulo 2^256 for an odd a, by Newton's iteration (each step doubles the correct bits)
W4 w4Inverse(const W4 &a) {
    W4 x = a, two{2, 0, 0, 0};
    for (int i = 0; i < 8; i++) x = w4Mul(x, w4Add(two, w4Negate(w4Mul(a, x))));
    return x;
}

// ---- the sieve ----

struct LargeGroup {
    uint32_t begin, end;  // factor-base indices, all of one logarithm
    uint8_t logp;
    size_t base, capacity;  // of the group's lists in the bucket store, and of each list
};

class Sieve {
public:
    Sieve(const nat::Nat &n, const nat::Nat &kn, const SiqsSize &size) : n(n), kn(kn), size(size) {}
    // false with `found` set when a base prime divides n; false alone when the base is too
    // small to sieve with
    bool prepare(nat::Nat &found);
    nat::Nat run();

private:
    bool buildFactorBase(nat::Nat &found);
    bool chooseA();
    void initialisePolynomials();
    void nextPolynomial(uint32_t index);
    void fillBuckets();
    void sievePolynomial();
    void sieveBlock(uint32_t block);
    void candidate(uint32_t block, uint32_t offset);
    void showProgress(bool solving);

    const nat::Nat &n;
    const nat::Nat &kn;  // n times the multiplier
    const SiqsSize &size;
    size_t digits = 0;
    SmallRandom rng{0x51455153};

    // the factor base: 2 first (divided out, never sieved), then the odd primes p with kN a
    // square modulo p, each with a root t of kN modulo p
    std::vector<uint32_t> prime, sqrtKn;
    std::vector<uint8_t> logp;
    std::vector<uint64_t> inverse, limit;  // p^-1 mod 2^64 and (2^64 - 1) / p, for exact division
    std::vector<wordmod::Barrett> barrett;  // products modulo p
    std::vector<uint64_t> wordHigh;         // 2^64 mod p
    // [1, tinyEnd) not sieved, [tinyEnd, directEnd) (below kBlock) sieved block by block and
    // found in a value by their roots, the rest sieved through buckets
    size_t tinyEnd = 1, directEnd = 1;
    std::vector<uint16_t> prime16, reciprocal16, step16;  // below directEnd: p, floor(2^16 / p), kBlock mod p
    std::vector<LargeGroup> groups;
    // each group has a list a block
    std::vector<uint32_t> bucketStore, bucketCount;  // bucketCount[group * blocks + block]
    uint32_t *list(size_t g, uint32_t block) { return bucketStore.data() + groups[g].base + size_t(block) * groups[g].capacity; }
    uint32_t listSize(size_t g, uint32_t block) const { return bucketCount[g * blocks + block]; }

    uint32_t blocks = 0, interval = 0, halfWidth = 0;
    uint8_t initial = 0;  // the sieve's bytes start here; a byte that reaches 128 is a candidate
    uint64_t largeBound = 0;  // a rest below it is a large prime (or 1)

    // the current A, its parts B_l and the current B, C
    double logTarget = 0;
    size_t aCount = 0;
    size_t aLo = 0, aHi = 0;  // A's primes come from these indices
    std::vector<uint32_t> aIndex;
    std::unordered_set<uint64_t> usedA;
    u128 A = 0;
    std::vector<u128> Bl;
    std::vector<bool> minus;
    i128 B = 0;
    W4 a4{}, twoB4{}, b4{}, c4{}, aInverse{};
    uint32_t polynomialsPerA = 0, polynomial = 0;

    // roots of the current polynomial as offsets into the interval, and modulo p the moves
    // of the roots at each change of sign of a B_l
    std::vector<uint32_t> root1, root2;
    std::vector<std::vector<uint32_t>> delta;
    std::vector<uint16_t> block1, block2;  // the roots relative to the block being sieved
    std::vector<uint8_t> sieve;
    std::vector<uint16_t> meets;
    std::vector<uint16_t> candidates;  // offsets in the block being sieved
    std::vector<uint32_t> largeHits;   // the bucket entries that meet them

    SiqsRelations *relations = nullptr;
    size_t wanted = 0, shown = SIZE_MAX;
};

bool Sieve::buildFactorBase(nat::Nat &found) {
    prime.push_back(2);
    sqrtKn.push_back(1);
    logp.push_back(1);
    // the primes to look at: about twice as many as the base needs, more when that is short
    std::vector<uint32_t> candidates;
    uint64_t bound = std::max<uint64_t>(1000, uint64_t(2.6 * size.primes * std::log(2.6 * size.primes + 10)));
    size_t next = 0;
    uint32_t residues[kModSmallMany];
    while (prime.size() < size.primes) {
        if (next == candidates.size()) {
            if (!candidates.empty()) bound *= 2;
            if (bound >= (uint64_t(1) << 31)) return false;
            const uint64_t from = candidates.empty() ? 3 : uint64_t(candidates.back()) + 1;
            forEachPrime(from, bound, [&](uint64_t p) { candidates.push_back(uint32_t(p)); });
            if (next == candidates.size()) return false;
        }
        const size_t count = std::min(kModSmallMany, candidates.size() - next);
        if (candidates[next + count - 1] < kModSmallManyBound) {
            modSmallMany(kn, candidates.data() + next, count, residues);
        } else {
            for (size_t j = 0; j < count; j++) residues[j] = modSmall(kn, candidates[next + j]);
        }
        for (size_t j = 0; j < count && prime.size() < size.primes; j++) {
            const uint32_t p = candidates[next + j], r = residues[j];
            if (r == 0) {
                if (modSmall(n, p) == 0) {
                    found = nat::from_u64(p);
                    return false;
                }
                // p divides k: one root, 0
            } else if (!isSquareResidue(r, p)) {
                continue;
            }
            prime.push_back(p);
            sqrtKn.push_back(sqrtMod(r, p));
            logp.push_back(uint8_t(std::lround(std::log2(double(p)))));
        }
        next += count;
    }
    return true;
}

bool Sieve::prepare(nat::Nat &found) {
    digits = nat::decimal_digits(kn);
    if (!buildFactorBase(found)) return false;
    const size_t fb = prime.size();
    for (uint32_t p : prime) {
        inverse.push_back(p == 2 ? 0 : wordmod::inverseTwoPower<uint64_t>(p));
        limit.push_back(UINT64_MAX / p);
        barrett.emplace_back(p);
        wordHigh.push_back(uint64_t((u128(1) << 64) % p));
    }
    while (tinyEnd < fb && prime[tinyEnd] < kTinyPrimeBound) tinyEnd++;
    directEnd = tinyEnd;
    while (directEnd < fb && prime[directEnd] < kBlock) directEnd++;
    for (size_t i = 0; i < directEnd; i++) {
        prime16.push_back(uint16_t(prime[i]));
        reciprocal16.push_back(uint16_t(65536 / prime[i]));
        step16.push_back(uint16_t(kBlock % prime[i]));
    }
    if (fb >= (size_t(1) << (32 - kBlockBits))) return false;  // a bucket entry holds the index in 17 bits
    blocks = std::min(size.blocks, kMaxBlocks);
    interval = blocks * kBlock;
    halfWidth = interval / 2;
    // the primes sieved through buckets, by logarithm; beyond a block, a root hits it at most
    // once
    for (size_t i = directEnd; i < fb;) {
        LargeGroup g{uint32_t(i), 0, logp[i], 0, 0};
        while (i < fb && logp[i] == g.logp) i++;
        g.end = uint32_t(i);
        g.capacity = 2 * size_t(g.end - g.begin);
        g.base = groups.empty() ? 0 : groups.back().base + groups.back().capacity * blocks;
        groups.push_back(g);
    }
    if (!groups.empty()) bucketStore.resize(groups.back().base + groups.back().capacity * blocks);
    bucketCount.assign(groups.size() * blocks, 0);
    if (fb < 20 || prime.back() < 100) return false;

    const double largest = prime.back();
    // below the square of the largest prime, so that a rest below it is 1 or a prime
    largeBound = std::min<uint64_t>({uint64_t(largest) * size.largeMultiplier, uint64_t(largest) * uint64_t(largest), UINT32_MAX});

    // the values reach about M sqrt(kN / 2) at the ends and at 0
    const double log2Kn = double(digits - 1) * std::log2(10.0) +
                          std::log2(std::stod(nat::to_decimal(kn).substr(0, 15)) / 1e14);
    const double log2Max = std::log2(double(halfWidth)) + log2Kn / 2 - 0.5;
    const double threshold = std::clamp(log2Max - size.slack, 8.0, 127.0);
    initial = uint8_t(128 - std::lround(threshold));

    // A near sqrt(2 kN) / M as a product of primes of the base sieved by their roots (the
    // buckets have no room for primes without roots): three
    // at least where they are well above the primes left out of the sieve, so that there are
    // many A (and 2^(count-1) polynomials each), and of about kAPrimeSize at most, so that
    // each A serves many polynomials
    logTarget = (0.5 + log2Kn / 2 - std::log2(double(halfWidth))) * std::log(2.0);
    if (directEnd - tinyEnd < 12) return false;
    const double biggest = double(prime[directEnd - 1]);
    aCount = size_t(std::max(2.0, std::round(logTarget / std::log(std::min(kAPrimeSize, biggest / 2)))));
    while (aCount < 3 && std::exp(logTarget / double(aCount + 1)) >= 4 * kTinyPrimeBound) aCount++;
    while (std::exp(logTarget / double(aCount)) > biggest / 2) aCount++;
    if (aCount > kMaxAFactors) return false;
    const double rootSize = std::exp(logTarget / double(aCount));
    aLo = tinyEnd;
    aHi = directEnd;
    while (aLo < directEnd && prime[aLo] < rootSize / 2) aLo++;
    while (aHi > aLo && prime[aHi - 1] > rootSize * 2) aHi--;
    // a small factor base may hold too few primes of that size: take neighbours
    while (aHi < aLo + aCount + 6 && (aLo > tinyEnd || aHi < directEnd)) {
        if (aLo > tinyEnd) aLo--;
        if (aHi < directEnd) aHi++;
    }
    if (aHi < aLo + aCount + 4) return false;

    root1.assign(fb, 0);
    root2.assign(fb, 0);
    delta.assign(aCount, std::vector<uint32_t>(fb, 0));
    block1.assign(directEnd, 0);
    block2.assign(directEnd, 0);
    meets.assign((directEnd + 7) / 8 * 8, 0);
    sieve.assign(kBlock, 0);
    return true;
}

// A new A: count - 1 primes at random, and the one that brings the product nearest the
// target; false when none near enough turns up.
bool Sieve::chooseA() {
    const auto byPrime = [&](uint32_t p) {
        return size_t(std::lower_bound(prime.begin() + long(tinyEnd), prime.begin() + long(directEnd), p) - prime.begin());
    };
    for (int attempt = 0; attempt < 200; attempt++) {
        aIndex.clear();
        double logA = 0;
        for (size_t tries = 0; aIndex.size() + 1 < aCount && tries < 1000; tries++) {
            const auto i = uint32_t(aLo + rng.next() % (aHi - aLo));
            if (sqrtKn[i] == 0 || std::find(aIndex.begin(), aIndex.end(), i) != aIndex.end()) continue;
            aIndex.push_back(i);
            logA += std::log(double(prime[i]));
        }
        if (aIndex.size() + 1 != aCount) return false;
        const double want = std::exp(logTarget - logA);
        if (want < kTinyPrimeBound || want >= prime[directEnd - 1]) continue;
        // the base prime nearest to want, not among those chosen
        size_t best = directEnd;
        const size_t at = byPrime(uint32_t(want));
        for (size_t i = at >= 3 ? at - 3 : 0; i < std::min(directEnd, at + 3); i++) {
            if (i < tinyEnd || sqrtKn[i] == 0 || std::find(aIndex.begin(), aIndex.end(), i) != aIndex.end()) continue;
            if (best == directEnd || std::abs(std::log(prime[i] / want)) < std::abs(std::log(prime[best] / want))) best = i;
        }
        if (best == directEnd || std::abs(std::log(prime[best] / want)) > 0.4) continue;
        aIndex.push_back(uint32_t(best));
        std::sort(aIndex.begin(), aIndex.end());
        u128 a = 1;
        for (uint32_t i : aIndex) a *= prime[i];
        if (a >> 120 || !usedA.insert(uint64_t(a) ^ uint64_t(a >> 64)).second) continue;
        A = a;
        return true;
    }
    return false;
}

// The parts B_l = (A/q_l) * (t_l (A/q_l)^-1 mod q_l), so that B = sum of +-B_l has
// B^2 = kN (mod A); the inverse of A and the moves of the roots modulo every other prime.
void Sieve::initialisePolynomials() {
    Bl.clear();
    for (uint32_t i : aIndex) {
        const uint32_t q = prime[i];
        const u128 rest = A / q;
        uint64_t g = wordmod::Half{q}.mul(sqrtKn[i], wordmod::inverse(mod128(rest, q), q));
        if (g > q / 2) g = q - g;
        Bl.push_back(rest * g);
    }
    B = 0;
    for (u128 b : Bl) B += i128(b);
    minus.assign(aCount, false);
    polynomialsPerA = uint32_t(1) << (aCount - 1);
    // every prime's share by Barrett's products rather than divisions: this runs through the
    // whole base at each A
    const size_t fb = prime.size();
    uint64_t bl[kMaxAFactors];
    for (size_t i = 1; i < fb; i++) {
        const wordmod::Barrett &mod = barrett[i];
        const uint64_t p = prime[i], high = wordHigh[i];
        const auto reduce = [&](u128 v) { return mod(mod(uint64_t(v >> 64)) * high + mod(uint64_t(v))); };
        const uint64_t am = reduce(A);
        if (am == 0) {  // one of A's primes
            for (size_t l = 0; l < aCount; l++) delta[l][i] = 0;
            root1[i] = root2[i] = kNoRoot;
            continue;
        }
        const uint64_t inv = mod.inverse(am);
        uint64_t bm = 0;  // B = the sum of the B_l
        for (size_t l = 0; l < aCount; l++) {
            bl[l] = reduce(Bl[l]);
            bm += bl[l];
            delta[l][i] = uint32_t(mod.mul(2 * bl[l], inv));
        }
        bm = mod(bm);
        const uint64_t shift = halfWidth % p, t = sqrtKn[i];
        root1[i] = uint32_t(mod(mod.mul(inv, t + p - bm) + shift));
        root2[i] = uint32_t(mod(mod.mul(inv, 2 * p - t - bm) + shift));
    }
    // C = (B^2 - kN) / A on words; the next ones by exact division modulo 2^256
    const nat::Nat b = fromWords(Words{uint64_t(u128(B)), uint64_t(u128(B) >> 64)});  // B > 0 here
    const nat::Nat b2 = nat::mul(b, b);
    const bool negative = nat::compare(b2, kn) < 0;
    nat::Nat q, r;
    nat::divmod(negative ? nat::sub(kn, b2) : nat::sub(b2, kn), fromWords(Words{uint64_t(A), uint64_t(A >> 64)}), q, r);
    c4 = w4FromNat(q, negative);
    a4 = w4Signed(i128(A));
    aInverse = w4Inverse(a4);
    polynomial = 0;
}

// The next B of the Gray code changes the sign of one B_l, and every root moves by one
// addition modulo its prime, without branches.
void Sieve::nextPolynomial(uint32_t index) {
    const size_t l = size_t(__builtin_ctz(index));
    minus[l] = !minus[l];
    const i128 before = B;
    B += minus[l] ? -2 * i128(Bl[l]) : 2 * i128(Bl[l]);
    // B'^2 - B^2 = A (C' - C)
    c4 = w4Add(c4, w4Mul(w4Add(w4Square(B), w4Negate(w4Square(before))), aInverse));
    const uint32_t *__restrict d = delta[l].data();
    const uint32_t *__restrict p = prime.data();
    uint32_t *__restrict r1 = root1.data(), *__restrict r2 = root2.data();
    // B grew by -2 B_l: the roots grow by 2 B_l / A; B fell by it: they fall
    const size_t fb = prime.size();
    if (minus[l]) {
        for (size_t i = 1; i < fb; i++) {
            const uint32_t a = r1[i] + d[i], b = r2[i] + d[i];
            r1[i] = a >= p[i] ? a - p[i] : a;
            r2[i] = b >= p[i] ? b - p[i] : b;
        }
    } else {
        for (size_t i = 1; i < fb; i++) {
            const uint32_t a = r1[i] + p[i] - d[i], b = r2[i] + p[i] - d[i];
            r1[i] = a >= p[i] ? a - p[i] : a;
            r2[i] = b >= p[i] ? b - p[i] : b;
        }
    }
    for (uint32_t i : aIndex) root1[i] = root2[i] = kNoRoot;  // the moves wrapped them
    fillBuckets();
}

// The hits of the primes beyond the blocks, into each block's list of the prime's group:
// the factor-base index and the offset in the block in one word.
void Sieve::fillBuckets() {
    const uint32_t *__restrict p = prime.data();
    const uint32_t *__restrict r1 = root1.data(), *__restrict r2 = root2.data();
    // The entries are words like the roots and the bounds: those are held in locals, which
    // the stores cannot touch.
    const uint32_t end = interval;
    for (size_t g = 0; g < groups.size(); g++) {
        const LargeGroup &group = groups[g];
        uint32_t *at[kMaxBlocks];
        for (uint32_t b = 0; b < blocks; b++) at[b] = list(g, b);
        const uint32_t groupEnd = group.end;
        for (uint32_t i = group.begin; i < groupEnd; i++) {
            uint32_t a = r1[i], b = r2[i];
            const uint32_t q = p[i], tag = i << kBlockBits;
            for (; a < end; a += q) *at[a >> kBlockBits]++ = tag | (a & (kBlock - 1));
            for (; b < end; b += q) *at[b >> kBlockBits]++ = tag | (b & (kBlock - 1));
        }
        for (uint32_t b = 0; b < blocks; b++) bucketCount[g * blocks + b] = uint32_t(at[b] - list(g, b));
    }
}

void Sieve::sievePolynomial() {
    b4 = w4Signed(B);
    twoB4 = w4Add(b4, b4);
    for (size_t i = 0; i < directEnd; i++) {
        block1[i] = root1[i] == kNoRoot ? kNoRoot16 : uint16_t(root1[i]);
        block2[i] = root2[i] == kNoRoot ? kNoRoot16 : uint16_t(root2[i]);
    }
    for (uint32_t block = 0; block < blocks; block++) {
        sieveBlock(block);
        // the roots move on to the next block: back by kBlock modulo p
        uint16_t *__restrict r1 = block1.data(), *__restrict r2 = block2.data();
        const uint16_t *__restrict p = prime16.data(), *__restrict step = step16.data();
        for (size_t i = 1; i < directEnd; i++) {  // without branches, eight lanes a vector
            const uint16_t s = step[i], a = r1[i], c = r2[i];
            r1[i] = uint16_t(a - s + (p[i] & -uint16_t(a < s)));
            r2[i] = uint16_t(c - s + (p[i] & -uint16_t(c < s)));
        }
        for (uint32_t i : aIndex) block1[i] = block2[i] = kNoRoot16;
    }
}

// Adds the logarithms of the primes [begin, end) at their hits in the block, from the roots
// relative to it. Kept out of line, as is the division of a candidate: inlined in the loop over
// the blocks, they leave their loops short of registers.
__attribute__((noinline)) void sieveByRoots(uint8_t *__restrict s, const uint16_t *__restrict prime, const uint8_t *__restrict logp,
                  const uint16_t *__restrict root1, const uint16_t *__restrict root2, size_t begin, size_t end) {
    for (size_t i = begin; i < end; i++) {
        const uint32_t p = prime[i];
        const uint8_t l = logp[i];
        // without branches on the order of the roots (A's primes have both beyond the block)
        const uint32_t x = root1[i], y = root2[i];
        uint32_t a = std::min(x, y), b = x ^ y ^ a;
        while (b < kBlock) {
            s[a] = uint8_t(s[a] + l);
            s[b] = uint8_t(s[b] + l);
            a += p;
            b += p;
        }
        if (a < kBlock) s[a] = uint8_t(s[a] + l);
    }
}

void Sieve::sieveBlock(uint32_t block) {
    uint8_t *__restrict s = sieve.data();
    std::memset(s, initial, kBlock);
    sieveByRoots(s, prime16.data(), logp.data(), block1.data(), block2.data(), tinyEnd, directEnd);
    for (size_t g = 0; g < groups.size(); g++) {
        const uint32_t *e = list(g, block);
        const uint32_t count = listSize(g, block);
        const uint8_t l = groups[g].logp;
        for (uint32_t j = 0; j < count; j++) {
            uint8_t &cell = s[e[j] & (kBlock - 1)];
            cell = uint8_t(cell + l);
        }
    }
    candidates.clear();
    for (uint32_t j = 0; j < kBlock; j += 64) {
        uint64_t w[8];
        std::memcpy(w, s + j, sizeof w);
        if (!((w[0] | w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7]) & 0x8080808080808080ull)) continue;
        for (uint32_t o = j; o < j + 64; o++)
            if (s[o] & 0x80) candidates.push_back(uint16_t(o));
    }
    if (candidates.empty()) return;
    // the hits of the bucket primes on the candidates, in one pass over the lists
    largeHits.clear();
    for (size_t g = 0; g < groups.size(); g++) {
        const uint32_t *e = list(g, block);
        const uint32_t count = listSize(g, block);
        for (uint32_t j = 0; j < count; j++)
            if (s[e[j] & (kBlock - 1)] & 0x80) largeHits.push_back(e[j]);
    }
    for (uint16_t o : candidates) candidate(block, o);
}

// Removes every factor p = prime[i] from the value u of len words, noting i for each.
void divideOut(uint64_t *u, size_t &len, uint32_t i, uint32_t p, uint64_t inv, uint64_t lim, uint32_t *factors,
               size_t &count) {
    for (;;) {
        if (len == 1) {
            for (uint64_t q = u[0] * inv; q <= lim; q = u[0] * inv) {
                u[0] = q;
                factors[count++] = i;
            }
            return;
        }
        // exact division word by word from the bottom; the borrow out of the top is zero
        // exactly when p divides u
        uint64_t q[4], borrow = 0;
        for (size_t w = 0; w < len; w++) {
            const uint64_t x = u[w], t = x - borrow;
            const uint64_t under = x < borrow;
            q[w] = t * inv;
            borrow = uint64_t((u128(q[w]) * p) >> 64) + under;
        }
        if (borrow) return;
        std::memcpy(u, q, len * sizeof(uint64_t));
        factors[count++] = i;
        while (len > 1 && u[len - 1] == 0) len--;
    }
}

__attribute__((noinline)) void Sieve::candidate(uint32_t block, uint32_t offset) {
    const int64_t x = int64_t(block) * kBlock + offset - int64_t(halfWidth);
    W4 v = w4Add(w4Times(w4Add(w4Times(a4, x), twoB4), x), c4);
    const bool negative = w4Negative(v);
    if (negative) v = w4Negate(v);
    uint64_t u[4] = {v[0], v[1], v[2], v[3]};
    size_t len = 4;
    while (len > 0 && u[len - 1] == 0) len--;
    if (len == 0) return;
    // a value below 2^256 has fewer than 256 prime factors, A fewer than kMaxAFactors
    uint32_t factors[256 + kMaxAFactors];
    size_t count = 0;
    {
        const int zeros = __builtin_ctzll(u[0] ? u[0] : u[1] ? u[1] : u[2] ? u[2] : u[3]) +
                          64 * (u[0] ? 0 : u[1] ? 1 : u[2] ? 2 : 3);
        const size_t words = size_t(zeros) / 64, bits = size_t(zeros) % 64;
        for (size_t w = 0; w + words < len; w++)
            u[w] = (u[w + words] >> bits) | (bits && w + words + 1 < len ? u[w + words + 1] << (64 - bits) : 0);
        for (size_t w = len - words; w < len; w++) u[w] = 0;
        while (len > 0 && u[len - 1] == 0) len--;
        for (int z = 0; z < zeros; z++) factors[count++] = 0;
    }
    // the primes sieved by blocks whose roots meet the offset: one pass without branches on
    // 16-bit lanes flags them
    {
        const uint16_t *__restrict p = prime16.data(), *__restrict rc = reciprocal16.data();
        const uint16_t *__restrict r1 = block1.data(), *__restrict r2 = block2.data();
        uint16_t *__restrict m = meets.data();
        const uint32_t o = offset;
        for (size_t i = 0; i < directEnd; i++) {
            uint16_t r = uint16_t(o - p[i] * ((o * rc[i]) >> 16));  // below 2p
            r = r >= p[i] ? uint16_t(r - p[i]) : r;
            m[i] = uint16_t((r == r1[i]) | (r == r2[i]));
        }
        m[0] = 0;
        for (size_t i = 0; i < directEnd; i += 4) {
            uint64_t four;
            std::memcpy(&four, m + i, sizeof four);
            if (!four) continue;
            for (size_t j = i; j < i + 4; j++)
                if (m[j]) divideOut(u, len, uint32_t(j), prime[j], inverse[j], limit[j], factors, count);
        }
    }
    for (uint32_t i : aIndex) divideOut(u, len, i, prime[i], inverse[i], limit[i], factors, count);
    for (uint32_t e : largeHits) {
        if ((e & (kBlock - 1)) != offset) continue;
        const uint32_t i = e >> kBlockBits;
        divideOut(u, len, i, prime[i], inverse[i], limit[i], factors, count);
    }
    // every prime factor of the rest is beyond the base: below the square of the largest base
    // prime, the rest is 1 or a prime
    if (len != 1 || u[0] >= largeBound) return;
    for (uint32_t i : aIndex) factors[count++] = i;
    W4 z = w4Add(w4Times(a4, x), b4);
    if (w4Negative(z)) z = w4Negate(z);
    relations->add(z.data(), negative, factors, count, uint32_t(u[0]));
}

// "quadratic sieve on 70 digits: 1234 of 12690 relations", then "...: 12690 relations, solving".
void Sieve::showProgress(bool solving) {
    const size_t have = relations->combined();
    if (have == shown && !solving) return;
    shown = have;
    const std::string head = "quadratic sieve on " + std::to_string(nat::decimal_digits(n)) + " digits: ";
    setRunProgress(solving ? head + std::to_string(have) + " relations, solving"
                           : head + std::to_string(std::min(have, wanted)) + " of " + std::to_string(wanted) + " relations");
}

nat::Nat Sieve::run() {
    SiqsRelations found(prime);
    relations = &found;
    const size_t extra = std::min(kExtraRelations, 16 + prime.size() / 16);
    wanted = prime.size() + extra;
    found.reserve(10 * wanted);  // with the partial ones
    uint64_t polynomials = 0;
    for (int round = 0; round < 8; round++) {
        while (relations->combined() < wanted) {
            engineStopPoint();  // a polynomial is a few blocks
            // far beyond what any length needs: something went wrong
            if (++polynomials > kMaxPolynomials) return {};
            if (polynomial + 1 >= polynomialsPerA || polynomialsPerA == 0) {
                if (!chooseA()) return {};
                initialisePolynomials();
                fillBuckets();
            } else {
                nextPolynomial(++polynomial);
            }
            sievePolynomial();
            if (polynomials % 16 == 0) showProgress(false);
        }
        showProgress(true);
        nat::Nat g = relations->factor(n, 0x6c616e637a6f73ull + uint64_t(round));
        if (!nat::is_zero(g)) return g;
        wanted += extra;
    }
    return {};
}

}  // namespace

nat::Nat siqs(const nat::Nat &n) {
    if (nat::decimal_digits(n) > kSiqsMaxDigits) return {};
    SmallResidues residues(n);
    const uint32_t k = chooseMultiplier(n, residues);
    const nat::Nat kn = nat::mul(n, nat::from_u64(k));
    const size_t digits = nat::decimal_digits(kn);
    const SiqsSize *row = kSiqsSizes;
    while (row->digits < digits) row++;
    SiqsSize between = *row;
    if (row > kSiqsSizes && row->digits > digits) {
        const SiqsSize &before = row[-1];
        const double t = double(digits - before.digits) / double(row->digits - before.digits);
        auto mix = [t](double a, double b) { return a + t * (b - a); };
        between.primes = uint32_t(std::lround(mix(before.primes, row->primes)));
        between.blocks = before.blocks;
        between.largeMultiplier = uint32_t(std::lround(mix(before.largeMultiplier, row->largeMultiplier)));
        between.slack = mix(before.slack, row->slack);
    }
    const SiqsSize *size = &between;
    RunProgressScope progress;
    Sieve sieve(n, kn, *size);
    nat::Nat found;
    if (!sieve.prepare(found)) return found;
    return sieve.run();
}

}  // namespace ntheory
