#include <gtest/gtest.h>

#include <sstream>

#include "engine/matrix/matrix_test_support.h"
#include "matrix.h"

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

namespace {

struct PrecisionScope {
    explicit PrecisionScope(int32_t precision) : saved(getMatrixPrecision()) { setMatrixPrecision(precision); }
    ~PrecisionScope() { setMatrixPrecision(saved); }
    PrecisionScope(const PrecisionScope &) = delete;
    PrecisionScope &operator=(const PrecisionScope &) = delete;
    int32_t saved;
};

}  // namespace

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
