/*
 * Keeps sieve relations, drops repeated z values, and pairs relations that share a large prime so
 * each pair acts as one over the factor base. add stores every relation's factor-base indices in
 * one shared pool, referenced by start and count. factor builds one GF(2) row per full relation or
 * pair from the parities of the sign and the exponents. For each dependency it forms X as the
 * product of the z values and Y as the square root of the product of the A Q(x) values. It then
 * returns the first gcd(X - Y, n) that is neither zero, one nor n.
 */
#include "siqs_relations.h"

#include <algorithm>

#include "gf2_dependencies.h"
#include "modular/montgomery.h"
#include "factoring/prime_kernels.h"
#include "stop_request.h"

namespace ntheory {

namespace {

// Each word is xored in, multiplied by an odd constant and folded with its high bits, so all three
// words affect the key; seen keeps only this key, so equal keys count as the same z.
uint64_t hashOf(const uint64_t z[3]) {
    uint64_t h = 0x243f6a8885a308d3ull;
    for (size_t i = 0; i < 3; i++) h = (h ^ z[i]) * 0x9e3779b97f4a7c15ull, h ^= h >> 29;
    return h;
}

// True only for a one-word value holding 1, which is one of the trivial gcds factor rejects.
bool isOne(const nat::Nat &a) { return a.size() == 1 && a[0] == 1; }

}  // namespace

void SiqsRelations::reserve(size_t count) {
    relations.reserve(count);
    // Each relation's factor list is appended to this one pool, so 24 slots per relation are set
    // aside.
    factorPool.reserve(count * 24);  // a value has about twenty prime factors
    seen.reserve(count);
    firstWith.reserve(count);
}

bool SiqsRelations::add(const uint64_t z[3], bool negative, const uint32_t *factors, size_t count, uint32_t large) {
    // The duplicate check comes first, so a repeated z leaves every container and counter
    // unchanged.
    if (!seen.insert(hashOf(z)).second) return false;
    const auto id = uint32_t(relations.size());
    // factorStart is the pool size before the append below, so this relation's indices are
    // factorPool[factorStart, factorStart + count).
    relations.push_back({{z[0], z[1], z[2]}, uint32_t(factorPool.size()), uint32_t(count), large, negative});
    factorPool.insert(factorPool.end(), factors, factors + count);
    if (large == 1) fullCount++;
    else if (!firstWith.try_emplace(large, id).second) pairCount++;
    return true;
}

// Builds exactly combined() rows. For example, relations 3, 7 and 9 with the same large prime give
// rows {3, 7} and {3, 9}, while relation 3 gets no row of its own.
std::vector<std::vector<uint32_t>> SiqsRelations::rows() const {
    std::vector<std::vector<uint32_t>> out;
    for (uint32_t r = 0; r < relations.size(); r++) {
        const uint32_t large = relations[r].large;
        if (large == 1) {
            out.push_back({r});
            continue;
        }
        // at() finds an entry here, since add registers every large prime other than 1.
        const uint32_t first = firstWith.at(large);
        if (first != r) out.push_back({first, r});
    }
    return out;
}

nat::Nat SiqsRelations::factor(const nat::Nat &n, uint64_t seed) const {
    const std::vector<std::vector<uint32_t>> rowList = rows();
    // column 0 is the sign, column i + 1 the factor-base prime i
    SparseRows matrix;
    matrix.columnCount = uint32_t(primes.size() + 1);
    // parity is scratch space returned to all zeros after each row. touched lists the columns set
    // along the way, so clearing costs the row's length rather than the column count.
    std::vector<uint8_t> parity(matrix.columnCount, 0);
    std::vector<uint32_t> touched, odd;
    for (const auto &row : rowList) {
        touched.clear();
        odd.clear();
        auto flip = [&](uint32_t c) {
            // A column flipped three times enters touched twice, but odd takes it once because its
            // parity is cleared at the first visit.
            if (!parity[c]) touched.push_back(c);
            parity[c] ^= 1;
        };
        for (uint32_t r : row) {
            const Relation &rel = relations[r];
            if (rel.negative) flip(0);
            // Within a pair the shared large prime appears squared and has no column, so only
            // factor-base indices are flipped.
            for (uint32_t k = 0; k < rel.factorCount; k++) flip(factorPool[rel.factorStart + k] + 1);
        }
        for (uint32_t c : touched) {
            if (parity[c]) odd.push_back(c);
            parity[c] = 0;
        }
        matrix.addRow(odd.data(), odd.size());
    }
    // Bit j of deps[r] puts row r into dependency j, so up to 64 dependencies are tried. present
    // marks the bits used by some row, and the others are skipped.
    const std::vector<uint64_t> deps = gf2Dependencies(matrix, seed);
    uint64_t present = 0;
    for (uint64_t d : deps) present |= d;
    return withMontgomery(toWords(n), [&](const auto &m) -> nat::Nat {
        // z is trimmed of zero high words below, so a magnitude no longer than the modulus
        // converts directly; a longer one is first reduced mod n.
        auto residue = [&](const Words &w) { return w.size() <= m.size() ? m.from(w) : m.fromNat(natMod(fromWords(w), n)); };
        std::vector<uint32_t> exponent(primes.size());
        std::vector<uint32_t> large;
        for (size_t j = 0; j < 64; j++) {
            if (!(present >> j & 1)) continue;
            engineStopPoint();
            auto x = m.one(), y = m.one();
            std::fill(exponent.begin(), exponent.end(), 0);
            large.clear();
            size_t negatives = 0;
            for (size_t r = 0; r < rowList.size(); r++) {
                if (!(deps[r] >> j & 1)) continue;
                for (uint32_t id : rowList[r]) {
                    const Relation &rel = relations[id];
                    Words z(rel.z, rel.z + 3);
                    while (!z.empty() && z.back() == 0) z.pop_back();
                    // Since each z^2 is congruent to its A Q(x), x^2 is congruent to the product
                    // of all the A Q(x) values in the dependency.
                    x = m.mul(x, residue(z));
                    negatives += rel.negative;
                    for (uint32_t k = 0; k < rel.factorCount; k++) exponent[factorPool[rel.factorStart + k]]++;
                    if (rel.large != 1) large.push_back(rel.large);
                }
            }
            // the product is a square: every exponent even, each large prime an even number of times
            std::sort(large.begin(), large.end());
            // The product is a square only if the sign count is even, the sorted large primes come
            // in equal adjacent pairs, and every exponent is even; for example, [1009, 1009]
            // passes and [1009, 1013] fails.
            bool square = negatives % 2 == 0 && large.size() % 2 == 0;
            for (size_t i = 0; square && i < large.size(); i += 2) square = large[i] == large[i + 1];
            for (size_t i = 0; square && i < exponent.size(); i++) square = exponent[i] % 2 == 0;
            if (!square) continue;
            uint64_t group = 1;  // factors below 2^32 gathered into words
            auto take = [&](uint64_t p) {
                // group is flushed once it reaches 2^32. Every prime is below 2^32, so group * p
                // stays below 2^64.
                if (group >> 32) y = m.mul(y, m.from(group)), group = 1;
                group *= p;
            };
            for (size_t i = 0; i < exponent.size(); i++)
                for (uint32_t e = 0; e < exponent[i] / 2; e++) take(primes[i]);
            for (size_t i = 0; i < large.size(); i += 2) take(large[i]);
            // This flushes whatever the last group still holds.
            y = m.mul(y, m.from(group));
            // Here x^2 = y^2 mod n; a gcd other than 0, 1 and n splits n.
            nat::Nat g = gcdWith(m, m.sub(x, y));
            if (!nat::is_zero(g) && !isOne(g) && g != n) return g;
        }
        // An empty value is the zero that the caller reads as all congruences being trivial.
        return {};
    });
}

}  // namespace ntheory
