// The integer tableau over the basis determinant against the fractions' own row operations:
// every value, after every pivot of the simplex method on a program of 50 constraints, and
// the refusals at its bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include "linear_program/lp_arith.h"
#include "linear_program/lp_cell.h"
#include "linear_program/lp_integer.h"
#include "value/text.h"

namespace {

lp::Cell cellOf(int64_t v) { return lp::Cell(value::Rational(v)); }

struct Tableau {
    uint64_t rows, cols;
    std::vector<lp::Cell> cells;
    lp::Cell &at(uint64_t i, uint64_t j) { return cells[i * cols + j]; }
};

// The tableau of max c x, A x <= b as the steps lay it out: column 1 the objective's, then the
// variables, the slacks and the right-hand side; row 0 the objective.
// Coefficients `scale` times the usual ones make determinants that grow past two words.
Tableau program(std::mt19937_64 &random, int n, int64_t scale = 1) {
    Tableau t{uint64_t(n) + 1, 2 * uint64_t(n) + 3, {}};
    t.cells.assign(t.rows * t.cols, lp::Cell{});
    t.at(0, 1) = cellOf(1);
    for (int j = 0; j < n; j++) t.at(0, 2 + j) = cellOf(-1 - int64_t(random() % 9));
    for (int i = 1; i <= n; i++) {
        for (int j = 0; j < n; j++) {
            // one draw after the other: the order of two draws within one expression is the
            // compiler's, and the programs must be the same under every build
            const int64_t low = int64_t(random() % uint64_t(scale));
            const int64_t high = i == j + 1 ? 10 + int64_t(random() % 10) : int64_t(random() % 4);
            t.at(i, 2 + j) = cellOf(scale * high + low);
        }
        t.at(i, 1 + n + i) = cellOf(1);
        t.at(i, t.cols - 1) = cellOf(50 + int64_t(random() % 50));
    }
    return t;
}

// The same tableau with every number divided by 1 to 4 (by its row and column), but the 1s
// of the objective's column and of the slacks: each row on its own denominators.
Tableau withFractions(Tableau t) {
    for (uint64_t i = 0; i < t.rows; i++)
        for (uint64_t j = 2; j < t.cols; j++)
            if (j != t.cols / 2 + i)
                t.at(i, j) = lp::Cell(t.at(i, j).rational() / value::Rational(int64_t(1 + (i + j) % 4)));
    return t;
}

// The pivot on the fractions: the row divided, the others less their multiple of it.
void pivotOnFractions(Tableau &t, uint64_t r, uint64_t c) {
    const value::Rational pivot = t.at(r, c).rational();
    for (uint64_t j = 0; j < t.cols; j++) t.at(r, j) = lp::Cell(t.at(r, j).rational() / pivot);
    for (uint64_t i = 0; i < t.rows; i++) {
        if (i == r) continue;
        const lp::Cell g = t.at(i, c);
        for (uint64_t j = 0; j < t.cols; j++) t.at(i, j) = lp::Cell::minusProduct(t.at(i, j), g, t.at(r, j));
    }
}

// The entering column of the most negative objective value and the leaving row of the
// smallest ratio; false at the optimum.
bool simplexPivot(Tableau &t, uint64_t &r, uint64_t &c) {
    c = 0;
    for (uint64_t j = 1; j + 1 < t.cols; j++)
        if (t.at(0, j).isNegative() && (c == 0 || t.at(0, j).rational() < t.at(0, c).rational())) c = j;
    if (c == 0) return false;
    r = 0;
    value::Rational best;
    for (uint64_t i = 1; i < t.rows; i++) {
        if (!t.at(i, c).isPositive()) continue;
        const value::Rational ratio = t.at(i, t.cols - 1).rational() / t.at(i, c).rational();
        if (r == 0 || ratio < best) r = i, best = ratio;
    }
    return r != 0;
}

// Runs the simplex method on both roads while the integers keep within their bound, comparing
// every value after every pivot; the pivots taken, and the longest denominator met in bits.
int pivotsAgreeing(Tableau fractions, int &longest) {
    Tableau integers = fractions;
    lp::IntegerTableau road;
    EXPECT_TRUE(road.start(integers.cells, integers.rows, integers.cols));
    int pivots = 0;
    longest = 0;
    for (uint64_t r, c; pivots < 200 && simplexPivot(fractions, r, c) && road.pivot(r, c); pivots++) {
        road.writePivotRow(integers.cells);
        for (uint64_t i = 0; i < integers.rows; i++)
            if (i != r) road.writeRow(i, integers.cells);
        pivotOnFractions(fractions, r, c);
        for (size_t k = 0; k < fractions.cells.size(); k++) {
            const lp::Cell &want = fractions.cells[k], &got = integers.cells[k];
            lp::U128 wantNum, wantDen, gotNum, gotDen;
            const bool parts = want.parts(wantNum, wantDen) && got.parts(gotNum, gotDen);
            const bool same = parts ? wantNum == gotNum && wantDen == gotDen && want.isNegative() == got.isNegative()
                                    : value::text(want.rational()) == value::text(got.rational());
            EXPECT_TRUE(same) << "pivot " << pivots << ", cell " << k << ": " << value::text(got.rational())
                              << " for " << value::text(want.rational());
            if (!same) return pivots;
            if (parts) longest = std::max(longest, 128 - (wantDen >> 64 ? std::countl_zero(uint64_t(wantDen >> 64))
                                                                          : 64 + std::countl_zero(uint64_t(wantDen))));
            else longest = std::max(longest, 129);
        }
    }
    return pivots;
}

TEST(LpInteger, EveryValueOfEveryPivotAgreesWithTheFractions) {
    std::mt19937_64 random(2027);
    int longest;
    EXPECT_GT(pivotsAgreeing(program(random, 50), longest), 20);  // to the optimum, on two words
    // rows of fractions, each multiplied by the lcm of its denominators until it is a pivot row
    EXPECT_GT(pivotsAgreeing(withFractions(program(random, 50)), longest), 20);
    // coefficients of 13 bits: the determinants pass two words, and then three
    const int pivots = pivotsAgreeing(program(random, 50, 4096), longest);
    EXPECT_GT(longest, 125);
    EXPECT_LT(pivots, 40);
}

// Keeps only the printed lengths of the values that a pivot changes, as a tableau past an
// answer's cut does: the lengths of all the cells.
struct LengthsOnly final : lp::CellSink {
    std::vector<uint64_t> lengths;
    uint64_t cols = 0;
    size_t (*lengthOf)(const lp::Cell &, size_t) = nullptr;  // for a value given whole
    bool wantsValue(uint64_t, uint64_t) const override { return false; }
    void put(uint64_t i, uint64_t j, lp::Cell &&value) override { lengths[i * cols + j] = lengthOf(value, places); }
    void putLength(uint64_t i, uint64_t j, uint64_t length) override { lengths[i * cols + j] = length; }
};

// The length of a value's decimal at `places`: from its parts where they allow, else from the
// text of the division where its places are the running precision's; SIZE_MAX (not compared)
// for a wide value at other places.
size_t decimalLength(const lp::Cell &v, size_t places) {
    size_t length, running;
    if (v.roundedLength(places, length)) return length;
    lp::Arith arith;
    return arith.roundedPlaces(running) && running == places ? arith.rounded(v.rational()).size() : SIZE_MAX;
}

size_t fractionLength(const lp::Cell &v, size_t) { return v.textLength(); }

// Runs the simplex method on both roads, the integers keeping only lengths, and compares the
// length of every value after every pivot with that of the fractions' value: in fractions
// where `places` is SIZE_MAX, else in decimals at those places. The pivots taken.
int lengthsAgreeing(Tableau fractions, size_t places) {
    lp::IntegerTableau road;
    EXPECT_TRUE(road.start(fractions.cells, fractions.rows, fractions.cols));
    LengthsOnly sink;
    sink.fractions = places == SIZE_MAX;
    sink.places = sink.fractions ? 0 : places;
    sink.lengthOf = sink.fractions ? fractionLength : decimalLength;
    sink.cols = fractions.cols;
    for (const lp::Cell &cell : fractions.cells) sink.lengths.push_back(sink.lengthOf(cell, sink.places));
    int pivots = 0;
    for (uint64_t r, c; pivots < 200 && simplexPivot(fractions, r, c) && road.pivot(r, c); pivots++) {
        road.writePivotRow(sink);
        for (uint64_t i = 0; i < fractions.rows; i++)
            if (i != r) road.writeRow(i, sink);
        pivotOnFractions(fractions, r, c);
        for (size_t k = 0; k < fractions.cells.size(); k++) {
            const size_t want = sink.lengthOf(fractions.cells[k], sink.places);
            if (want == SIZE_MAX || sink.lengths[k] == SIZE_MAX) continue;
            EXPECT_EQ(sink.lengths[k], want) << "pivot " << pivots << ", cell " << k << ": "
                                             << value::text(fractions.cells[k].rational()) << " at " << places;
            if (sink.lengths[k] != want) return pivots;
        }
    }
    return pivots;
}

TEST(LpInteger, LengthsOfEveryPivotAgreeWithTheFractions) {
    size_t running;
    ASSERT_TRUE(lp::Arith().roundedPlaces(running));
    for (const size_t places : {SIZE_MAX, running, size_t(0), size_t(1), size_t(30), size_t(37)}) {
        std::mt19937_64 random(2029);
        EXPECT_GT(lengthsAgreeing(program(random, 30), places), 10) << places;
        EXPECT_GT(lengthsAgreeing(withFractions(program(random, 30)), places), 10) << places;
        // three words from some pivot on, to where they would pass their bound
        EXPECT_GT(lengthsAgreeing(program(random, 30, 4096), places), 5) << places;
    }
}

// Pivots on denominators whose part past the small primes (1009 1013, 2^61 - 1) divides some
// of the pivot column's or the pivot row's values, or the denominator before: the values that
// share it are found and reduced, by value and by length, and no other is. A pivot of 1 leaves
// integers, written without a denominator.
TEST(LpInteger, DenominatorsOfOneAndOfLargePrimesSharedWithARowOrAColumn) {
    const int64_t q = 1009 * 1013, mersenne = (int64_t(1) << 61) - 1;
    struct Case {
        const char *what;
        uint64_t rows, cols;
        std::vector<int64_t> cells;
        std::vector<std::pair<uint64_t, uint64_t>> pivots;
    };
    const Case cases[] = {
        {"a row's g shares 1009", 3, 3, {q, 3, 5, 2018, 7, 11, 3, 1, 2}, {{0, 0}}},
        {"a g a multiple of the whole part", 3, 3, {q, 3, 5, 2 * q, 7, 11, 3, 1, 2}, {{0, 0}}},
        {"a column's b shares 1013", 3, 3, {q, 5 * 1013, 5, 2, 7, 11, 3, 1, 2}, {{0, 0}}},
        {"a word-long prime shared by a row", 3, 3, {mersenne, 3, 5, 2 * mersenne, 7, 11, 3, 1, 2}, {{0, 0}}},
        {"a pivot of 1", 2, 3, {1, 2, 3, 4, 5, 6}, {{0, 0}}},
        {"a pivot of 2 then of 1", 2, 3, {2, 3, 8, 1, 2, 6}, {{0, 0}, {1, 1}}},
        {"then a denominator sharing the one before", 3, 4, {1009, 1, 2, 3, 2018, 1009 * 2 + 1, 5, 7, 4, 9, 1, 1}, {{0, 0}, {1, 1}}},
    };
    for (const Case &c : cases) {
        Tableau fractions{c.rows, c.cols, {}};
        for (int64_t v : c.cells) fractions.cells.push_back(cellOf(v));
        Tableau integers = fractions;
        lp::IntegerTableau road;
        ASSERT_TRUE(road.start(integers.cells, c.rows, c.cols)) << c.what;
        LengthsOnly lengths;
        lengths.lengthOf = fractionLength;
        lengths.cols = c.cols;
        lengths.lengths.assign(c.rows * c.cols, 0);
        for (const auto &[r, col] : c.pivots) {
            ASSERT_TRUE(road.pivot(r, col)) << c.what;
            road.writePivotRow(integers.cells);
            road.writePivotRow(lengths);
            for (uint64_t i = 0; i < c.rows; i++)
                if (i != r) road.writeRow(i, integers.cells), road.writeRow(i, lengths);
            pivotOnFractions(fractions, r, col);
            for (size_t k = 0; k < fractions.cells.size(); k++) {
                const std::string want = value::text(fractions.cells[k].rational());
                EXPECT_EQ(value::text(integers.cells[k].rational()), want) << c.what << ", cell " << k;
                if (lengths.lengths[k] != 0) {
                    EXPECT_EQ(lengths.lengths[k], want.size()) << c.what << ", cell " << k;
                }
            }
        }
    }
}

TEST(LpInteger, RefusesWhatPassesItsBounds) {
    lp::IntegerTableau road;
    // an integer past 125 bits, alone or once multiplied by its row's denominators; a row whose
    // denominators' lcm passes 2^62
    value::Rational wide(1);
    for (int k = 0; k < 126; k++) wide = wide * value::Rational(2);
    std::vector<lp::Cell> cells = {cellOf(1), lp::Cell(wide)};
    EXPECT_FALSE(road.start(cells, 1, 2));
    const value::Rational half(value::Rational(1) / value::Rational(2)), third(value::Rational(1) / value::Rational(3));
    const value::Rational eighth = half * half * half;
    cells = {lp::Cell(wide * eighth), lp::Cell(half)};  // 2^123 taken as 2^124 over 2
    EXPECT_TRUE(road.start(cells, 1, 2));
    cells = {lp::Cell(wide * half * half), lp::Cell(third)};  // 2^124 taken as 3 2^124 over 3
    EXPECT_FALSE(road.start(cells, 1, 2));
    value::Rational power(1);
    for (int k = 0; k < 31; k++) power = power * value::Rational(2);
    cells = {lp::Cell(value::Rational(1) / (power + value::Rational(1))), lp::Cell(value::Rational(1) / (power + value::Rational(3)))};
    EXPECT_FALSE(road.start(cells, 1, 2));
    cells.push_back(cellOf(1));
    EXPECT_FALSE(road.start(cells, 1, 2));  // not rows x cols
    // a product past the bound: refused
    value::Rational large(1);
    for (int k = 0; k < 100; k++) large = large * value::Rational(2);
    cells = {lp::Cell(large), lp::Cell(large + value::Rational(1)), lp::Cell(large + value::Rational(3)), cellOf(1)};
    ASSERT_TRUE(road.start(cells, 2, 2));
    EXPECT_FALSE(road.pivot(0, 0));
}

}  // namespace
