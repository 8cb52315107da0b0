// Dependencies among the sparse rows of a matrix over GF(2): sets of rows whose sum is zero.
// The relations of the quadratic sieve become such rows (the columns of odd exponent), and each
// dependency is a square congruence. Small matrices are eliminated densely; larger ones go by
// Montgomery's block Lanczos method, whose cost grows with the rows times the entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ntheory {

// Rows in compressed form: row r holds the columns columns[start[r] .. start[r + 1]), each
// below `columnCount` and named once (an entry twice would cancel).
struct SparseRows {
    std::vector<uint32_t> columns;
    std::vector<uint32_t> start{0};
    uint32_t columnCount = 0;

    size_t size() const { return start.size() - 1; }
    void addRow(const uint32_t *first, size_t count) {
        columns.insert(columns.end(), first, first + count);
        start.push_back(uint32_t(columns.size()));
    }
};

// One word a row: bit j says that the row belongs to dependency j. Every dependency given is
// a non-empty set of rows whose sum is zero (checked); there are up to 64 of them, fewer when
// the rows have fewer, none when none was found. `seed` varies the random start of the
// iterative method, so that a second call can find others.
std::vector<uint64_t> gf2Dependencies(const SparseRows &rows, uint64_t seed);

// The parts below are exposed for their tests.
namespace gf2 {

// Rows above this count (after the rows that can be in no dependency are gone) take the
// iterative method.
constexpr size_t kDenseRowLimit = 1200;

// For the symmetric 64 x 64 matrix t (row i a word of columns) and the columns chosen the step
// before: the columns S chosen now (all of those not chosen before among them, when that
// is possible) and winv, the inverse of t restricted to S, zero outside it. Returns S.
uint64_t chooseColumns(const uint64_t t[64], uint64_t previous, uint64_t winv[64]);

std::vector<uint64_t> denseDependencies(const SparseRows &rows);
// Empty when the iteration failed (a new seed may succeed).
std::vector<uint64_t> lanczosDependencies(const SparseRows &rows, uint64_t seed);

}  // namespace gf2
}  // namespace ntheory
