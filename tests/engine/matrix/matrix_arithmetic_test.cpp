#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <sstream>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "arith/guard_digits.h"
#include "engine/matrix/matrix_test_support.h"
#include "matrix/matrix.h"
#include "matrix/exact.h"
#include "matrix/plain_products.h"

namespace {

KV_Matrix M(std::vector<std::string> cells, uint64_t rows, uint64_t cols) { return KV_Matrix(cells, rows, cols); }

}  // namespace

TEST(MatrixArithmetic, Results) {
    KV_Matrix a = M({"1", "2", "3", "4"}, 2, 2);
    {
        ModeScope mode(0);
        EXPECT_EQ(literal(a + M({"1", "1", "1", "1"}, 2, 2)), "[2,3;4,5]");
        EXPECT_EQ(literal(a - M({"1", "1", "1", "1"}, 2, 2)), "[0,1;2,3]");
        EXPECT_EQ(literal(a * M({"5", "6"}, 2, 1)), "[17;39]");
        EXPECT_EQ(literal(a * a), "[7,10;15,22]");
        EXPECT_EQ(literal(a.elementwiseProduct(M({"2", "2", "2", "2"}, 2, 2))), "[2,4;6,8]");
        EXPECT_EQ(literal(scalarTimesMatrix("3", a)), "[3,6;9,12]");
        EXPECT_EQ(literal(matrixTimesScalar(a, "3")), "[3,6;9,12]");
        EXPECT_EQ(literal(matrixTimesScalar(a, "x")), "[x,2*x;3*x,4*x]");
        EXPECT_EQ(literal(matrixDivScalar(M({"2", "4"}, 1, 2), "4")), "[0.5,1]");
        // Only the text "0" is refused; another zero text divides into the arithmetic's own answers.
        EXPECT_TRUE(matrixDivScalar(M({"2", "4"}, 1, 2), "0").isEmpty());
        EXPECT_EQ(literal(matrixDivScalar(M({"2", "0"}, 1, 2), "0.0")), "[∞,∞]");
    }
    ModeScope mode(1);
    EXPECT_EQ(literal(M({"1|2"}, 1, 1) + M({"1|3"}, 1, 1)), "[5|6]");
    EXPECT_EQ(literal(M({"1|2"}, 1, 1) - M({"1|3"}, 1, 1)), "[1|6]");
    EXPECT_EQ(literal(matrixDivScalar(M({"2", "4"}, 1, 2), "2")), "[1,2]");
    EXPECT_EQ(literal(M({"1|2", "1"}, 1, 2) * M({"2", "1|3"}, 2, 1)), "[4|3]");
    EXPECT_EQ(literal(scalarTimesMatrix("2|3", M({"3", "1|2"}, 1, 2))), "[2,1|3]");
}

// A cell with i or letters is never read as numerator|denominator at its first bar: a complex
// number of number parts computes by value, any other text keeps its letters whole.
TEST(MatrixArithmetic, CellsWithLettersInFractionMode) {
    ModeScope mode(1);
    const struct {
        const char *a, *b, *product;
    } cells[] = {
        {"(1+i)", "1-i", "2"},        {"-i", "i", "1"},
        {"4*i", "i", "-4"},           {"2-3|4i", "4", "8-3i"},
        {"i+1/2", "2|3", "1|3+2|3i"}, {"x+1/3", "2", "2*x+2*1/3"},
        {"1+i+i", "2", "2i+2i+2"},    {"pi", "2", "2*pi"},
    };
    for (const auto &c : cells) {
        EXPECT_EQ(literal(M({c.a}, 1, 1).elementwiseProduct(M({c.b}, 1, 1))),
                  std::string("[") + c.product + "]")
            << c.a << " .* " << c.b;
    }
}

// The callers check the shapes and say what does not fit; the operations print nothing.
TEST(MatrixArithmetic, ShapeMismatchesAnswerTheEmptyMatrix) {
    const struct {
        KV_Matrix (*op)(const KV_Matrix &, const KV_Matrix &);
        KV_Matrix a, b;
    } cases[] = {
        {[](const KV_Matrix &x, const KV_Matrix &y) { return x + y; }, M({"1", "2"}, 1, 2), M({"1", "2"}, 2, 1)},
        {[](const KV_Matrix &x, const KV_Matrix &y) { return x - y; }, M({"1", "2"}, 1, 2), M({"1", "2"}, 2, 1)},
        {[](const KV_Matrix &x, const KV_Matrix &y) { return x * y; }, M({"1", "2"}, 1, 2), M({"1", "2"}, 1, 2)},
        {[](const KV_Matrix &x, const KV_Matrix &y) { return x * y; }, KV_Matrix(0, 2, "0"), KV_Matrix(2, 0, "0")},
        {[](const KV_Matrix &x, const KV_Matrix &y) { return x.elementwiseProduct(y); }, KV_Matrix(2, 3, "1"),
         KV_Matrix(3, 2, "1")},
    };
    for (const auto &c : cases) {
        testing::internal::CaptureStdout();
        KV_Matrix r = c.op(c.a, c.b);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(r.isEmpty());
        EXPECT_EQ(r.rows, 0u);
        EXPECT_EQ(r.cols, 0u);
    }
}

// In decimal mode a value is kept as the decimal that is the value itself, where one within the
// precision holds it, and as its exact fraction otherwise; an answer shows that fraction (and
// a quotient typed a/b) rounded once, at the precision in force.
TEST(MatrixArithmetic, DecimalCellsKeepExactValues) {
    ModeScope mode(0);
    const struct {
        int32_t precision;
        char op;
        const char *a, *b, *kept, *shown;
    } steps[] = {
        {8, '/', "1", "3", "1|3", "0.33333333"},
        {8, '/', "-2", "3", "-2|3", "-0.66666667"},
        {20, '/', "2", "3", "2|3", "0.66666666666666666667"},
        {8, '/', "1", "4", "0.25", "0.25"},
        {8, '/', "1", "256", "0.00390625", "0.00390625"},
        // 2^-9 has nine decimals: past the precision it stays a fraction, shown rounded
        {8, '/', "1", "512", "1|512", "0.00195313"},
        {9, '/', "1", "512", "0.001953125", "0.001953125"},
        {8, '/', "6", "3", "2", "2"},
        {8, '*', "1/3", "3", "1", "1"},
        {8, '+', "1|3", "-1/3", "0", "0"},
        {8, '-', "0.5", "1/6", "1|3", "0.33333333"},
        {8, '^', "2/3", "-2", "2.25", "2.25"},
        {8, '^', "-1/3", "3", "-1|27", "-0.03703704"},
        // no exact value: the evaluator answers these
        {8, '/', "1", "0", "", ""},
        {8, '^', "0", "0", "", ""},
        {8, '^', "2", "1/2", "", ""},
        {8, '*', "x", "2", "", ""},
    };
    for (const auto &s : steps) {
        PrecisionScope precision(s.precision);
        const std::string kept = exactNumberStep(s.op, s.a, s.b);
        EXPECT_EQ(kept, s.kept) << s.a << s.op << s.b << " at " << s.precision;
        if (!kept.empty()) {
            EXPECT_EQ(shownCell(kept), s.shown) << s.a << s.op << s.b;
        }
    }
    EXPECT_EQ(shownCell("2/4"), "0.5");
    EXPECT_EQ(shownCell("x|2"), "x|2");
    {
        ModeScope fractions(1);
        EXPECT_EQ(shownCell("1|3"), "1|3");
    }
    // Divisions, and products or sums with a quotient cell, keep the exact values.
    KV_Matrix a = M({"1", "2", "3", "4"}, 2, 2);
    EXPECT_EQ(literal(matrixDivScalar(a, "3")), "[1|3,2|3;1,4|3]");
    EXPECT_EQ(literal(matrixTimesScalar(matrixDivScalar(a, "3"), "3")), "[1,2;3,4]");
    EXPECT_EQ(literal(matrixDivScalar(a, "3") - a), "[-2|3,-4|3;-2,-8|3]");
    std::ostringstream shown;
    writeShownCells(shown, matrixDivScalar(a, "3") * a);
    EXPECT_EQ(shown.str(), "2.33333333\t3.33333333\t\n5\t7.33333333\t\n");
}

// A shown fraction cell is the engine's own division of its parts at the precision, taken on
// the limbs: rounding that carries into the integer part, quotients that end within the
// precision (no trailing zeros) or just past it, signs, precision 0, long parts. A cell that
// rounds to zero shows no sign.
TEST(MatrixArithmetic, ShownFractionIsTheEngineDivision) {
    std::mt19937_64 rng(2024);
    auto digits = [&rng](size_t n) {
        std::string t(1, char('1' + rng() % 9));
        for (size_t k = 1; k < n; k++) t += char('0' + rng() % 10);
        return t;
    };
    std::vector<std::pair<std::string, std::string>> parts = {
        {"99999999999", "100000000000"}, {"1", "8"}, {"1", "4"}, {"-1", "1000"}, {"7", "2"},
        {"-5", "2"}, {"2", "3"}, {"1", "512"}, {"999999995", "1000000000"}, {"-1", "3"}};
    for (int k = 0; k < 200; k++)
        parts.emplace_back((rng() % 2 ? "-" : "") + digits(1 + rng() % 40), digits(1 + rng() % 40));
    for (int32_t precision : {0, 1, 2, 8, 9, 25}) {
        PrecisionScope scope(precision);
        BigNumber bn;
        bn.setPrecision(precision);
        for (const auto &[num, den] : parts) {
            const std::string cell = num + "|" + den;
            std::string quotient = real_division(bn, num, den);
            withoutSignOfZero(quotient);
            EXPECT_EQ(shownCell(cell), quotient) << cell << " at " << precision;
        }
    }
}

namespace {

// A random cell of one of the kinds the products meet.
enum class CellKind { Digits, Words, Long, Fractions, Quotients, Others };

std::string randomCell(std::mt19937_64 &rng, CellKind kind) {
    auto digits = [&](size_t n) {
        std::string s(1, char('1' + rng() % 9));
        for (size_t k = 1; k < n; k++) s += char('0' + rng() % 10);
        return s;
    };
    const std::string sign = rng() % 2 ? "-" : "";
    if (rng() % 4 == 0) return "0";
    switch (kind) {
    case CellKind::Digits: return sign + digits(1);
    case CellKind::Words: return sign + digits(1 + rng() % 10); // bounds on both sides of a word
    case CellKind::Long: return sign + digits(1 + rng() % 40);   // past 128 bits too
    case CellKind::Fractions: {
        const uint64_t p = 1 + rng() % 50, q = 1 + rng() % 12, g = std::gcd(p, q);
        return sign + std::to_string(p / g) + (q / g == 1 ? "" : "|" + std::to_string(q / g));
    }
    case CellKind::Quotients: return sign + digits(1) + (rng() % 2 ? "/" : "|") + digits(1);
    case CellKind::Others: {
        static const char *const kOthers[] = {"0.5", "-1.25", "007", "-0", "+3", "2.0"};
        return kOthers[rng() % std::size(kOthers)];
    }
    }
    return "0";
}

KV_Matrix randomMatrix(std::mt19937_64 &rng, uint64_t rows, uint64_t cols, CellKind kind) {
    std::vector<std::string> cells(rows * cols);
    for (std::string &c : cells) c = randomCell(rng, kind);
    return KV_Matrix(cells, rows, cols);
}

// The exact product of number cells, as the mode writes a value.
KV_Matrix exactProduct(const KV_Matrix &a, const KV_Matrix &b) {
    std::vector<value::Rational> x, y;
    EXPECT_TRUE(matrix_exact::parseCells(a.cells, x) && matrix_exact::parseCells(b.cells, y));
    KV_Matrix p(a.rows, b.cols, "0");
    for (uint64_t i = 0; i < a.rows; i++)
        for (uint64_t j = 0; j < b.cols; j++) {
            value::Rational sum;
            for (uint64_t k = 0; k < a.cols; k++)
                sum = sum + x[i * a.cols + k] * y[k * b.cols + j];
            p.cells[i * b.cols + j] = matrix_exact::modeText(sum, matrixFractionMode());
        }
    return p;
}

}  // namespace

// The integer kernels stand in for the cell-by-cell road where it writes the exact values: their
// texts are that road's, cell for cell, in both modes, for canonical integers (zeros and
// negatives among them, in words, past them and past 128 bits) and reduced fractions, and for
// the powers those products make; cells with a quotient the road cannot read are the exact
// values; decimals and integers written otherwise ("007", "-0", "+3") keep the road itself.
TEST(MatrixArithmetic, KernelsWriteThePlainRoadsTexts) {
    std::mt19937_64 rng(6906);
    const CellKind kinds[] = {CellKind::Digits, CellKind::Words, CellKind::Long,
                              CellKind::Fractions, CellKind::Quotients, CellKind::Others};
    for (int32_t mode : {0, 1}) {
        ModeScope scope(mode);
        for (int round = 0; round < 360; round++) {
            // now and then factors of two kinds: a quotient in one takes both on the exact road
            const bool mixed = round % 3 == 0;
            const CellKind kind = mixed ? kinds[rng() % std::size(kinds)] : kinds[round % std::size(kinds)];
            const CellKind other = mixed ? kinds[rng() % std::size(kinds)] : kind;
            if ((kind == CellKind::Fractions || other == CellKind::Fractions) && mode == 0)
                continue; // "p|q" is a quotient in decimals
            const uint64_t rows = 1 + rng() % 6, inner = 1 + rng() % 6, cols = 1 + rng() % 6;
            const KV_Matrix a = randomMatrix(rng, rows, inner, kind), b = randomMatrix(rng, inner, cols, other);
            const std::string shown = literal(a) + " * " + literal(b) + " mode " + std::to_string(mode);
            auto marked = [&](const KV_Matrix &m) { return matrix_exact::unreadableQuotient(m.cells, mode == 1); };
            const KV_Matrix want = marked(a) || marked(b) ? exactProduct(a, b) : plainProduct(a, b);
            EXPECT_EQ(literal(a * b), literal(want)) << shown;
            // A^n: n products on the right from the identity
            const KV_Matrix square = randomMatrix(rng, rows, rows, kind);
            const uint64_t n = 1 + rng() % 7;
            KV_Matrix loop(rows, rows, "0");
            loop.identity();
            for (uint64_t k = 0; k < n; k++) loop = marked(square) ? exactProduct(loop, square) : plainProduct(loop, square);
            EXPECT_EQ(literal(matrixPower(square, n)), literal(loop)) << literal(square) << "^" << n << " mode " << mode;
        }
    }
}
