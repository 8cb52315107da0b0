#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "factoring/gf2_dependencies.h"

namespace {

using ntheory::SparseRows;

// Rows shaped like the sieve's: a few columns each, the low ones far more often (small primes
// divide more values), every column named at most once in a row.
SparseRows sieveLikeRows(size_t rows, uint32_t columns, uint64_t seed) {
    std::mt19937_64 rng(seed);
    SparseRows m;
    m.columnCount = columns;
    std::vector<uint32_t> row;
    for (size_t r = 0; r < rows; r++) {
        row.clear();
        const size_t count = 8 + rng() % 16;
        for (size_t i = 0; i < count; i++) {
            // a density near 1/column
            double u = double(rng() % 1000000 + 1) / 1e6;
            auto c = uint32_t(std::pow(double(columns), u)) - 1;
            if (std::find(row.begin(), row.end(), c) == row.end()) row.push_back(c);
        }
        m.addRow(row.data(), row.size());
    }
    return m;
}

// The dependencies found: how many, after checking that each is a non-empty set of rows whose
// columns cancel.
int checkedDependencies(const SparseRows &m, const std::vector<uint64_t> &deps) {
    EXPECT_EQ(deps.size(), m.size());
    if (deps.size() != m.size()) return 0;
    std::vector<uint64_t> sum(m.columnCount, 0);
    uint64_t any = 0;
    for (size_t r = 0; r < m.size(); r++) {
        any |= deps[r];
        for (uint32_t k = m.start[r]; k < m.start[r + 1]; k++) sum[m.columns[k]] ^= deps[r];
    }
    for (uint32_t c = 0; c < m.columnCount; c++) EXPECT_EQ(sum[c], 0u) << "column " << c;
    return __builtin_popcountll(any);
}

TEST(Gf2Dependencies, ChosenColumnsAreInvertedOnThemselves) {
    std::mt19937_64 rng(5);
    for (int round = 0; round < 40; round++) {
        // a symmetric matrix of lowered rank (from a product M^T D M with a thin middle) half of
        // the time, and a previous choice that leaves a few columns out
        std::array<uint64_t, 64> t{};
        if (round % 2 == 0) {
            for (size_t i = 0; i < 64; i++)
                for (size_t j = 0; j <= i; j++)
                    if (rng() & 1) t[i] |= uint64_t(1) << j, t[j] |= uint64_t(1) << i;
        } else {
            std::array<uint64_t, 64> mm{};
            for (auto &w : mm) w = rng() & rng();  // rows of M over 64 columns, sparse
            const size_t inner = 40 + rng() % 20;
            for (size_t i = 0; i < 64; i++)
                for (size_t j = 0; j < 64; j++) {
                    uint64_t bit = 0;
                    for (size_t k = 0; k < inner; k++) bit ^= (mm[k] >> i) & (mm[k] >> j) & 1;
                    t[i] |= bit << j;
                }
        }
        const uint64_t previous = ~uint64_t(0) ^ (uint64_t(1) << (rng() % 64)) ^ (uint64_t(1) << (rng() % 64));
        std::array<uint64_t, 64> winv{};
        const uint64_t chosen = ntheory::gf2::chooseColumns(t.data(), previous, winv.data());
        // winv t is the identity on the chosen rows and columns; winv is zero outside them
        for (size_t i = 0; i < 64; i++) {
            if (!(chosen >> i & 1)) {
                EXPECT_EQ(winv[i], 0u) << round;
                continue;
            }
            EXPECT_EQ(winv[i] & ~chosen, 0u) << round;
            uint64_t row = 0;
            for (uint64_t w = winv[i]; w; w &= w - 1) row ^= t[size_t(__builtin_ctzll(w))];
            EXPECT_EQ(row & chosen, uint64_t(1) << i) << round << " row " << i;
        }
        if (round % 2 == 0) {
            EXPECT_EQ(~chosen & ~previous, 0u) << "the columns left out before are chosen";
        }
    }
}

TEST(Gf2Dependencies, SmallAndLargeMatrices) {
    // the packed elimination, the iterative method (excess rows of 20 to 200), and a matrix
    // whose rows are all needed in one dependency
    struct Case {
        size_t rows;
        uint32_t columns;
        int atLeast;
    };
    for (const Case &c : {Case{50, 40, 8}, Case{900, 850, 40}, Case{3000, 2800, 60}, Case{6000, 5980, 15}}) {
        const SparseRows m = sieveLikeRows(c.rows, c.columns, c.rows);
        const int found = checkedDependencies(m, ntheory::gf2Dependencies(m, 7));
        EXPECT_GE(found, c.atLeast) << c.rows << " rows";
    }
    // the iterative method alone, on a matrix the elimination would take
    const SparseRows m = sieveLikeRows(2000, 1900, 3);
    EXPECT_GE(checkedDependencies(m, ntheory::gf2::lanczosDependencies(m, 11)), 50);
    EXPECT_GE(checkedDependencies(m, ntheory::gf2::denseDependencies(m)), 50);
}

TEST(Gf2Dependencies, RowsThatCannotCancelAreLeftOut) {
    // rows 0..2 each hold a column of their own; rows 3..5 sum to zero; row 6 repeats row 3
    SparseRows m;
    m.columnCount = 8;
    const std::vector<std::vector<uint32_t>> rows = {{0, 5}, {1, 5}, {2}, {3, 4}, {4, 6}, {3, 6}, {3, 4}};
    for (const auto &r : rows) m.addRow(r.data(), r.size());
    const auto deps = ntheory::gf2Dependencies(m, 1);
    EXPECT_GE(checkedDependencies(m, deps), 2);
    EXPECT_EQ(deps[0] | deps[1] | deps[2], 0u);
    // no rows at all, and rows with no dependency
    SparseRows none;
    none.columnCount = 3;
    EXPECT_TRUE(ntheory::gf2Dependencies(none, 1).empty());
    const std::vector<std::vector<uint32_t>> single = {{0}, {1}, {0, 1, 2}};
    for (const auto &r : single) none.addRow(r.data(), r.size());
    EXPECT_EQ(checkedDependencies(none, ntheory::gf2Dependencies(none, 1)), 0);
}

}  // namespace
