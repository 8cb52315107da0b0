// The two roads of elimination: where no step is printed, number cells take the road of
// residues, whose rank, reduced matrix and answer text must be those of the printed steps on
// the same matrix (the steps are the reference: every cell computed one operation at a time).
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "engine/matrix/matrix_test_support.h"
#include "matrix/matrix.h"
#include "matrix/exact.h"
#include "matrix/exact_echelon.h"
#include "value/text.h"

namespace {

using Value = value::Rational;

std::string digits(std::mt19937_64 &rng, size_t n) {
    std::string s(1, char('1' + rng() % 9));
    while (s.size() < n) s += char('0' + rng() % 10);
    return s;
}

// A cell as the steps write numbers: integers of one to forty digits, reduced fractions with
// short or long parts, a/b and decimals as typed (the steps reduce those first), and zeros.
std::string writtenCell(std::mt19937_64 &rng) {
    const std::string sign = rng() % 2 ? "-" : "";
    switch (rng() % 9) {
    case 0:
        return "0";
    case 1:
        return sign + std::to_string(1 + rng() % 9);
    case 2:
        return sign + digits(rng, 10 + rng() % 9); // a word
    case 3:
        return sign + digits(rng, 19 + rng() % 22); // limbs
    case 4: {
        Value v = Value(int64_t(rng() % 40) - 20) / Value(int64_t(1 + rng() % 30));
        return value::text(v);
    }
    case 5: {
        Value v;
        value::readQuotient(sign + digits(rng, 1 + rng() % 25) + "/" + digits(rng, 1 + rng() % 25), "|/", v);
        return value::text(v);
    }
    case 6:
        return sign + std::to_string(rng() % 50) + "/" + std::to_string(1 + rng() % 12);
    case 7:
        return sign + std::to_string(rng() % 20) + "." + std::to_string(rng() % 100);
    default:
        return sign + "." + std::to_string(1 + rng() % 9);
    }
}

// Forms the steps read by value but do not write: their rank is still the value's.
std::string unwrittenCell(std::mt19937_64 &rng) {
    static const char *const kForms[] = {"007", "-0",   "2|4", "0|5", "-3|1",  "00",   "+3",   "12|8",
                                         "1|1", "-0|5", "3/3", "1.0", "01|1.", "-1|1", "05|10"};
    return kForms[rng() % (sizeof kForms / sizeof *kForms)];
}

// rows x cols cells; some rows are sums of multiples of earlier rows, so that every rank
// occurs, and now and then a row or a column is all zero.
std::vector<std::string> randomCells(std::mt19937_64 &rng, size_t rows, size_t cols, bool written) {
    std::vector<std::string> cells(rows * cols);
    for (size_t i = 0; i < rows; i++) {
        const bool dependent = i >= 2 && rng() % 3 == 0;
        const size_t a = rng() % std::max<size_t>(i, 1), b = rng() % std::max<size_t>(i, 1);
        const Value ka(int64_t(rng() % 7) - 3), kb(int64_t(rng() % 5) - 2);
        for (size_t j = 0; j < cols; j++) {
            std::string &cell = cells[i * cols + j];
            if (dependent) {
                Value x, y;
                value::readQuotient(cells[a * cols + j], "|/", x);
                value::readQuotient(cells[b * cols + j], "|/", y);
                cell = value::text(ka * x + kb * y);
            } else {
                cell = written || rng() % 4 ? writtenCell(rng) : unwrittenCell(rng);
            }
        }
    }
    if (rng() % 6 == 0)
        for (size_t i = 0; i < rows; i++) cells[i * cols + rng() % cols] = "0";
    return cells;
}

// What the steps answer and leave.
struct Solved {
    uint64_t pivots, rankA, rankAb;
    std::vector<std::string> solution;
    std::string text, reduced;
};

Solved solve(KV_Matrix ab, int32_t mode) {
    Solved s;
    std::ostringstream out;
    s.solution = {"untouched"};
    s.pivots = gauss_eliminate_steps(ab, "A", "x", "b", s.rankA, s.rankAb, s.solution, out, mode);
    s.text = out.str();
    s.reduced = literal(ab);
    return s;
}

// Without steps the answer is the tail of the answer with steps: mode 0 that of mode 3
// (construction 1), mode 2 that of mode 1 ("-0" kept).
void expectSameAnswers(const KV_Matrix &ab) {
    for (auto [quiet, loud] : {std::pair{0, 3}, std::pair{2, 1}}) {
        const Solved fast = solve(ab, quiet), steps = solve(ab, loud);
        SCOPED_TRACE(literal(ab) + " mode " + std::to_string(quiet));
        EXPECT_EQ(fast.pivots, steps.pivots);
        EXPECT_EQ(fast.rankA, steps.rankA);
        EXPECT_EQ(fast.rankAb, steps.rankAb);
        EXPECT_EQ(fast.solution, steps.solution);
        EXPECT_EQ(fast.reduced, steps.reduced);
        ASSERT_LE(fast.text.size(), steps.text.size());
        EXPECT_EQ(fast.text, steps.text.substr(steps.text.size() - fast.text.size()));
    }
}

TEST(MatrixEliminationRoads, RankByResiduesIsTheRankOfTheSteps) {
    std::mt19937_64 rng(4021);
    for (int round = 0; round < 150; round++) {
        const size_t rows = 1 + rng() % 7, cols = 1 + rng() % 7;
        const KV_Matrix m(randomCells(rng, rows, cols, round % 3 != 0), rows, cols);
        const KV_Matrix before = m;
        KV_Matrix steps = m;
        std::ostringstream fast, reference;
        EXPECT_EQ(matrix_rank(m, fast), row_echelon_steps(steps, reference, 0)) << literal(m);
        EXPECT_EQ(fast.str(), "");
        EXPECT_EQ(m, before);
    }
}

TEST(MatrixEliminationRoads, ReducedFormByResiduesIsTheFormOfTheSteps) {
    std::mt19937_64 rng(1729);
    for (int round = 0; round < 120; round++) {
        const size_t rows = 1 + rng() % 6, cols = 1 + rng() % 7;
        KV_Matrix ab(randomCells(rng, rows, cols, round % 4 != 0), rows, cols);
        // b in the column space now and then, so that both verdicts occur
        if (rng() % 2 && cols > 1)
            for (size_t i = 0; i < rows; i++) ab.set(i, cols - 1, ab.get(i, 0));
        expectSameAnswers(ab);
    }
}

// Cells the steps would not write as they stand take the steps where no step may touch them,
// or where a step may leave them as they are: such a cell keeps its text ("+3" and "3|1" in a
// row whose pivot is 1, also once reduced from 3/3, "0|1" in a zero row, "01|1" scaled by 1).
TEST(MatrixEliminationRoads, CellsWrittenOtherwiseTakeTheSteps) {
    for (const std::vector<std::string> &cells : {std::vector<std::string>{"1", "0", "+3", "0", "2", "4"},
                                                  {"1", "0", "3|1", "0", "2", "-0"},
                                                  {"007", "1", "2", "0", "0", "0"},
                                                  {"2", "3", "5", "0|1", "0", "-0"},
                                                  {"00", "3/3", "5", "1", "2", "3"},
                                                  {"0", "0", "01|1", "2", "3", "5"}}) {
        const KV_Matrix ab(cells, 2, 3);
        std::vector<size_t> pivots;
        std::vector<std::string> reduced;
        EXPECT_EQ(matrix_exact::reducedEchelonByResidues(ab.cells, 2, 3, pivots, reduced),
                  matrix_exact::ResidueRoad::NotNumbers);
        expectSameAnswers(ab);
    }
}

// In fraction mode solve hands over the fraction forms of the cells ("3|1", "0|1"): not
// written as the steps write them, but the steps rewrite every row that is not zero, and a
// row without a cell written "1" whole. Those take the road of residues.
TEST(MatrixEliminationRoads, FractionFormsTakeTheRoadWhereTheStepsRewriteThem) {
    std::mt19937_64 rng(2718);
    int byResidues = 0;
    for (int round = 0; round < 80; round++) {
        const size_t rows = 1 + rng() % 6, cols = 2 + rng() % 6;
        KV_Matrix ab(randomCells(rng, rows, cols, true), rows, cols);
        entriesToFractions(ab.cells);
        std::vector<size_t> pivots;
        std::vector<std::string> reduced;
        byResidues += matrix_exact::reducedEchelonByResidues(ab.cells, rows, cols, pivots, reduced) ==
                      matrix_exact::ResidueRoad::Done;
        expectSameAnswers(ab);
    }
    EXPECT_GT(byResidues, 40);
}

// The thresholds of the road: numerators and denominators past a word, row scales (the lcm
// of a row's denominators) past 64 bits, a first prime that divides the minor of the pivots
// (its pivots fall behind and the next prime's replace them), and one that divides the
// determinant of the pivot rows kept (its pivot rows differ and it is passed over).
TEST(MatrixEliminationRoads, Thresholds) {
    const std::string p0 = std::to_string(matrix_exact::primeAt(0)),
                      p1 = std::to_string(matrix_exact::primeAt(1)),
                      twoP1 = std::to_string(2 * uint64_t(matrix_exact::primeAt(1)));
    const std::vector<std::pair<std::vector<std::string>, size_t>> cases = {
        {{"123456789012345678", "1", "2", "1234567890123456789", "3", "5"}, 2},
        {{"1|1000003", "1|1000033", "1|1000037", "1|1000039", "2", "1|1000081", "7|1000099", "5|1000117"}, 4},
        {{p0, "0", "1", "0", "1", "2"}, 3},
        {{p0, "0", "0", "1"}, 2},
        {{"1", "0", "1", "0", p1, twoP1, "0", "1", "2"}, 3},
        {{"1", "0", "1", "0", p0, "2", "0", "1", "3"}, 3},
        {{p0 + "|" + p1, "1", "1", "1", "0", "2"}, 3},
    };
    for (const auto &[cells, cols] : cases) {
        const size_t rows = cells.size() / cols;
        const KV_Matrix ab(cells, rows, cols);
        expectSameAnswers(ab);
        KV_Matrix steps = ab;
        std::ostringstream fast, reference;
        EXPECT_EQ(matrix_rank(ab, fast), row_echelon_steps(steps, reference, 0)) << literal(ab);
    }
}

// Past 1024 cells the road of residues answers where the steps refuse: x_i + x_(i+1) = b_i
// with x = 1, 1|2, 1|3, ..., and the solution is read back exactly.
TEST(MatrixEliminationRoads, LargeSystemsAreSolved) {
    const size_t n = 40;
    KV_Matrix ab(n, n + 1, "0");
    for (size_t i = 0; i < n; i++) {
        ab.set(i, i, "2");
        if (i + 1 < n) ab.set(i, i + 1, "1");
        const Value x = Value(1) / Value(int64_t(i + 1)),
                    next = i + 1 < n ? Value(1) / Value(int64_t(i + 2)) : Value();
        ab.set(i, n, value::text(Value(2) * x + next));
    }
    const Solved s = solve(ab, 0);
    EXPECT_EQ(s.rankA, n);
    ASSERT_EQ(s.solution.size(), n);
    for (size_t i = 0; i < n; i++) EXPECT_EQ(s.solution[i], value::text(Value(1) / Value(int64_t(i + 1))));
    std::ostringstream out;
    EXPECT_EQ(matrix_rank(ab, out), n);
    // the steps print the whole matrix each: they keep their limit
    EXPECT_EQ(solve(ab, 3).text, std::string(kStepsRefused) + "\n");
}

// Work past the bound is refused before it starts, with its reason; the matrix and the
// solution are left as they were.
TEST(MatrixEliminationRoads, TooMuchWorkIsRefused) {
    std::mt19937_64 rng(5);
    // one prime is cheap, but the rank below full would need thousands of them
    const size_t n = 120;
    const std::string cell = digits(rng, 300);
    const KV_Matrix flat(n, n, cell);
    std::ostringstream out;
    EXPECT_EQ(matrix_rank(flat, out), kNoRank);
    EXPECT_EQ(out.str(), std::string(kExactWorkRefused) + "\n");

    KV_Matrix ab(n, n + 1, cell);
    const KV_Matrix before = ab;
    const Solved s = solve(ab, 0);
    EXPECT_EQ(s.pivots, kNoRank);
    EXPECT_EQ(s.rankA, kNoRank);
    EXPECT_EQ(s.solution, std::vector<std::string>{"untouched"});
    EXPECT_EQ(s.text, std::string(kExactWorkRefused) + "\n");
    EXPECT_EQ(s.reduced, literal(before));
    EXPECT_EQ(std::string(kExactWorkRefused),
              "error> The exact elimination of this matrix would take too long.");
}

} // namespace
