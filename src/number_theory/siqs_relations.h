// The relations of the quadratic sieve and what becomes of them: each is a value z = A x + B
// with z^2 = A Q(x) (mod N) and the factorisation of A Q(x) over the factor base, beside up to
// two large primes beyond it. Relations with large primes are the edges of a graph on those
// primes (and 1): every cycle of it is a product in which each large prime is squared, so
// that it counts as one relation over the factor base. Once there are more of those than
// columns, dependencies of the matrix give square congruences X^2 = Y^2 (mod N).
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

    // z's magnitude in three words, the sign of A Q(x), the factor-base indices of A Q(x)
    // with repetition, and its large primes (1 where there is none; large1 <= large2).
    // False when the same z came before (only the first counts).
    bool add(const uint64_t z[3], bool negative, const uint32_t *factors, size_t count, uint32_t large1,
             uint32_t large2);

    // Relations over the factor base so far: the full ones and the cycles.
    size_t combined() const { return fullCount + cycleCount; }
    size_t fulls() const { return fullCount; }
    size_t stored() const { return relations.size(); }

    // A proper factor of n from the dependencies of the relations, or zero when every
    // congruence was trivial (more relations may then help). `seed` varies the start of the
    // linear algebra.
    nat::Nat factor(const nat::Nat &n, uint64_t seed) const;

  private:
    struct Relation {
        uint64_t z[3];
        uint32_t factorStart, factorCount;
        uint32_t large[2];
        bool negative;
    };
    struct Edge {
        uint32_t u, v, relation;
    };
    uint32_t vertex(uint32_t prime);
    uint32_t root(uint32_t v);
    // The rows of the matrix, each a list of relations: every full one, then one cycle for
    // each edge beyond a spanning forest of the graph.
    std::vector<std::vector<uint32_t>> rows() const;

    const std::vector<uint32_t> &primes;
    std::vector<Relation> relations;
    std::vector<uint32_t> factorPool;
    std::unordered_set<uint64_t> seen;  // by a hash of z
    size_t fullCount = 0, cycleCount = 0;
    // the graph: vertex 0 is 1, the others large primes; union-find over it counts cycles
    std::unordered_map<uint32_t, uint32_t> vertexOf;
    std::vector<uint32_t> parent;
    std::vector<Edge> edges;
};

}  // namespace ntheory
