// The relations of the quadratic sieve and what becomes of them: each is a value z = A x + B
// with z^2 = A Q(x) (mod N) and the factorisation of A Q(x) over the factor base, beside at
// most one large prime beyond it. Two relations with the same large prime make one over the
// factor base, their product having it squared. Once there are more relations than columns,
// dependencies of the matrix give square congruences X^2 = Y^2 (mod N).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "nat/nat.h"

namespace ntheory {

class SiqsRelations {
  public:
    // `primes`: the factor base, whose indices the factor lists name
    explicit SiqsRelations(const std::vector<uint32_t> &primes) : primes(primes) {}

    // Room for about this many relations, so that they are not copied as they come.
    void reserve(size_t count);

    // z's magnitude in three words, the sign of A Q(x), the factor-base indices of A Q(x)
    // with repetition, and its large prime (1 where there is none). False when the same z
    // came before (only the first counts).
    bool add(const uint64_t z[3], bool negative, const uint32_t *factors, size_t count, uint32_t large);

    // Relations over the factor base so far: the full ones and the pairs.
    size_t combined() const { return fullCount + pairCount; }

    // A proper factor of n from the dependencies of the relations, or zero when every
    // congruence was trivial (more relations may then help). `seed` varies the start of the
    // linear algebra.
    nat::Nat factor(const nat::Nat &n, uint64_t seed) const;

  private:
    struct Relation {
        uint64_t z[3];
        uint32_t factorStart, factorCount;
        uint32_t large;
        bool negative;
    };
    // The rows of the matrix, each a list of relations: every full one alone, and every
    // relation with a large prime beside the first one that had it.
    std::vector<std::vector<uint32_t>> rows() const;

    const std::vector<uint32_t> &primes;
    std::vector<Relation> relations;
    std::vector<uint32_t> factorPool;
    std::unordered_set<uint64_t> seen;  // by a hash of z
    std::unordered_map<uint32_t, uint32_t> firstWith;  // large prime -> the first relation with it
    size_t fullCount = 0, pairCount = 0;
};

}  // namespace ntheory
