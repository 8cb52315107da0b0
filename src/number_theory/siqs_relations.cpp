/*
 * Collects sieve relations and turns them into a factor of n. add drops any z whose hash was seen
 * before. It counts a relation with no large prime as full, and stores any other as an edge
 * between its two large-prime vertices, with vertex 0 standing for 1. Union-find over those edges
 * counts the cycles as they appear. factor asks rows for the full relations and one cycle per edge
 * outside a BFS spanning forest. It builds their parity matrix, takes GF(2) dependencies, and
 * tries gcd(x - y, n) for each one.
 */
#include "number_theory/siqs_relations.h"

#include <algorithm>

#include "number_theory/gf2_dependencies.h"
#include "number_theory/montgomery.h"
#include "number_theory/prime_kernels.h"
#include "stop_request.h"

namespace ntheory {

namespace {

uint64_t hashOf(const uint64_t z[3]) {
    uint64_t h = 0x243f6a8885a308d3ull;
    for (size_t i = 0; i < 3; i++) h = (h ^ z[i]) * 0x9e3779b97f4a7c15ull, h ^= h >> 29;
    return h;
}

bool isOne(const nat::Nat &a) { return a.size() == 1 && a[0] == 1; }

}  // namespace

// The prime 1 maps to vertex 0 without a map entry. A new prime gets the next index and starts as
// its own union-find root.
uint32_t SiqsRelations::vertex(uint32_t prime) {
    if (prime == 1) return 0;
    auto [it, fresh] = vertexOf.try_emplace(prime, uint32_t(parent.size()));
    if (fresh) parent.push_back(it->second);
    return it->second;
}

uint32_t SiqsRelations::root(uint32_t v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
}

bool SiqsRelations::add(const uint64_t z[3], bool negative, const uint32_t *factors, size_t count, uint32_t large1,
                        uint32_t large2) {
    // A repeated z is rejected before anything is stored, so the counts are unchanged.
    if (!seen.insert(hashOf(z)).second) return false;
    // Vertex 0 must exist before any edge, because vertex(1) returns 0 without pushing a parent.
    if (parent.empty()) parent.push_back(0);  // the vertex of 1
    const auto id = uint32_t(relations.size());
    relations.push_back({{z[0], z[1], z[2]}, uint32_t(factorPool.size()), uint32_t(count), {large1, large2}, negative});
    factorPool.insert(factorPool.end(), factors, factors + count);
    if (large1 == 1 && large2 == 1) {
        fullCount++;
        return true;
    }
    // A relation with one large prime p (large1 = 1) becomes the edge (0, vertex(p)).
    const uint32_t u = vertex(large1), v = vertex(large2);
    edges.push_back({u, v, id});
    const uint32_t ru = root(u), rv = root(v);
    // Equal roots mean the edge closes a cycle. For example, with edges (1,p), (1,q) and (p,q),
    // the third edge finds p and q already joined, so cycleCount becomes 1.
    if (ru == rv) cycleCount++;
    else parent[ru] = rv;
    return true;
}

std::vector<std::vector<uint32_t>> SiqsRelations::rows() const {
    std::vector<std::vector<uint32_t>> out;
    for (uint32_t r = 0; r < relations.size(); r++)
        if (relations[r].large[0] == 1 && relations[r].large[1] == 1) out.push_back({r});
    // a spanning forest by breadth-first search; each edge outside it closes one cycle with
    // the paths of the forest from its ends to where they meet
    const size_t vertices = parent.size();
    // Compressed adjacency: counts are shifted one place and then prefix-summed into start
    // offsets. For edges (0,1) and (0,2), the counts [0,2,1,1] become [0,2,3,4], so vertex 0's
    // edges sit at slots 0 and 1.
    std::vector<uint32_t> degree(vertices + 1, 0), adjacent(2 * edges.size());
    for (const Edge &e : edges) degree[e.u + 1]++, degree[e.v + 1]++;
    for (size_t v = 0; v < vertices; v++) degree[v + 1] += degree[v];
    std::vector<uint32_t> fill(degree.begin(), degree.end() - 1);
    for (uint32_t e = 0; e < edges.size(); e++) {
        adjacent[fill[edges[e].u]++] = e;
        adjacent[fill[edges[e].v]++] = e;
    }
    constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint32_t> up(vertices, kNone), depth(vertices, 0), queue;  // up: the edge to the parent
    std::vector<uint8_t> reached(vertices, 0), tree(edges.size(), 0);
    // A BFS from every unreached vertex gives each component a tree. tree marks the edges that
    // reached a new vertex, and up records that edge for the vertex.
    for (uint32_t start = 0; start < vertices; start++) {
        if (reached[start]) continue;
        reached[start] = 1;
        queue.assign(1, start);
        for (size_t head = 0; head < queue.size(); head++) {
            const uint32_t v = queue[head];
            for (uint32_t k = degree[v]; k < degree[v + 1]; k++) {
                const Edge &e = edges[adjacent[k]];
                const uint32_t w = e.u == v ? e.v : e.u;
                if (reached[w]) continue;
                reached[w] = 1;
                tree[adjacent[k]] = 1;
                up[w] = adjacent[k];
                depth[w] = depth[v] + 1;
                queue.push_back(w);
            }
        }
    }
    for (uint32_t e = 0; e < edges.size(); e++) {
        if (tree[e]) continue;
        std::vector<uint32_t> cycle{edges[e].relation};
        uint32_t u = edges[e].u, v = edges[e].v;
        while (u != v) {
            // Stepping the deeper end up keeps both ends moving toward their common ancestor. An
            // edge with large1 == large2 has u == v, so its row is that relation alone.
            uint32_t &deeper = depth[u] >= depth[v] ? u : v;
            const Edge &step = edges[up[deeper]];
            cycle.push_back(step.relation);
            deeper = step.u == deeper ? step.v : step.u;
        }
        out.push_back(std::move(cycle));
    }
    return out;
}

nat::Nat SiqsRelations::factor(const nat::Nat &n, uint64_t seed) const {
    const std::vector<std::vector<uint32_t>> rowList = rows();
    // column 0 is the sign, column i + 1 the factor-base prime i
    SparseRows matrix;
    matrix.columnCount = uint32_t(primes.size() + 1);
    std::vector<uint8_t> parity(matrix.columnCount, 0);
    std::vector<uint32_t> touched, odd;
    for (const auto &row : rowList) {
        touched.clear();
        odd.clear();
        // touched lists the columns flipped, so parity returns to all zeros for the next row
        // without clearing the whole vector.
        auto flip = [&](uint32_t c) {
            if (!parity[c]) touched.push_back(c);
            parity[c] ^= 1;
        };
        for (uint32_t r : row) {
            const Relation &rel = relations[r];
            if (rel.negative) flip(0);
            for (uint32_t k = 0; k < rel.factorCount; k++) flip(factorPool[rel.factorStart + k] + 1);
        }
        for (uint32_t c : touched) {
            if (parity[c]) odd.push_back(c);
            parity[c] = 0;
        }
        matrix.addRow(odd.data(), odd.size());
    }
    // Bit j of deps[r] puts row r in dependency j. present marks which of the 64 bits any row
    // uses.
    const std::vector<uint64_t> deps = gf2Dependencies(matrix, seed);
    uint64_t present = 0;
    for (uint64_t d : deps) present |= d;
    return withMontgomery(toWords(n), [&](const auto &m) -> nat::Nat {
        // A z that fits within the modulus words converts directly; a longer z is first reduced
        // mod n.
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
                    x = m.mul(x, residue(z));
                    negatives += rel.negative;
                    for (uint32_t k = 0; k < rel.factorCount; k++) exponent[factorPool[rel.factorStart + k]]++;
                    for (uint32_t l : rel.large)
                        if (l != 1) large.push_back(l);
                }
            }
            // the product is a square: every exponent even, each large prime an even number of times
            std::sort(large.begin(), large.end());
            // Rows with an odd total exponent, a unpaired large prime or an odd count of negatives
            // are skipped.
            bool square = negatives % 2 == 0 && large.size() % 2 == 0;
            for (size_t i = 0; square && i < large.size(); i += 2) square = large[i] == large[i + 1];
            for (size_t i = 0; square && i < exponent.size(); i++) square = exponent[i] % 2 == 0;
            if (!square) continue;
            uint64_t group = 1;  // factors below 2^32 gathered into words
            auto take = [&](uint64_t p) {
                // group is flushed once it exceeds 32 bits. This keeps group below 2^32 before
                // each multiplication by p < 2^32, so the product stays below 2^64.
                if (group >> 32) y = m.mul(y, m.from(group)), group = 1;
                group *= p;
            };
            for (size_t i = 0; i < exponent.size(); i++)
                for (uint32_t e = 0; e < exponent[i] / 2; e++) take(primes[i]);
            // After sorting, the large primes come in equal pairs, and one of each pair goes into
            // the square root y.
            for (size_t i = 0; i < large.size(); i += 2) take(large[i]);
            y = m.mul(y, m.from(group));
            nat::Nat g = gcdWith(m, m.sub(x, y), n);
            // A result of 0, 1 or n is trivial, so the next dependency is tried.
            if (!nat::is_zero(g) && !isOne(g) && g != n) return g;
        }
        return {};
    });
}

}  // namespace ntheory
