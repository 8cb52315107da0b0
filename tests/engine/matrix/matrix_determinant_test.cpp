#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/matrix/matrix_test_support.h"
#include "engine/number_text.h"
#include "matrix/matrix.h"
#include "matrix/exact.h"
#include "matrix/exact_words.h"
#include "polynomial/infix_door.h"
#include "tools.h"
#include "value/text.h"

namespace {

KV_Matrix cells(std::vector<std::string> texts, uint64_t rows, uint64_t cols) { return KV_Matrix(texts, rows, cols); }

// The cofactor expansion along the first column exactly as it is defined, level by level,
// n! terms: the reference for the determinant's text.
std::string literalExpansion(size_t n, const std::vector<std::string> &cells) {
    if (n == 1) return cells[0];
    BigNumber bn;
    bool fractions = matrixFractionMode();
    auto evaluated = [&](const std::string &cell) {
        std::string out;
        EvalInfixExprNoOutput(bn, cell, out, 1);
        return reduce_fraction(out);
    };
    std::string sum = "0";
    for (size_t i = 0; i < n; i++) {
        std::vector<std::string> minor;
        for (size_t r = 0; r + 1 < n; r++)
            for (size_t c = 0; c + 1 < n; c++) {
                const std::string &cell = cells[(r + (r >= i)) * n + c + 1];
                minor.push_back(fractions && cell.empty() ? "0" : evaluated(cell));
            }
        std::string pivot = cells[i * n];
        if (pivot.empty()) pivot = "0";
        else {
            std::string out;
            EvalInfixExprNoOutput(bn, pivot, out, 1);
            pivot = fractions && out.empty() ? "0" : reduce_fraction(out);
        }
        std::string sub = literalExpansion(n - 1, minor);
        std::string term = sub.empty() ? "0" : fr_multiplication(bn, pivot, sub);
        sum = i % 2 == 0 ? fr_addition(bn, sum, term) : fr_subtraction(bn, sum, term);
    }
    if (fractions) return sum;
    size_t bar = sum.find('|');
    if (bar != std::string::npos) sum[bar] = '/';
    std::string out;
    EvalInfixExprNoOutput(bn, sum, out, 0);
    return out;
}

std::vector<std::string> randomCells(std::mt19937 &rng, size_t count, const std::vector<std::string> &pool) {
    std::vector<std::string> v(count);
    for (std::string &c : v) c = pool[rng() % pool.size()];
    return v;
}

}  // namespace

TEST(MatrixDeterminant, Examples) {
    const struct {
        int mode;
        std::vector<std::string> cells;
        uint64_t rows, cols;
        const char *want;
    } cases[] = {
        {0, {"1", "2", "3", "4"}, 2, 2, "-2"},
        {1, {"1", "2", "3", "4"}, 2, 2, "-2"},
        {0, {"5"}, 1, 1, "5"},
        {0, {"1/2"}, 1, 1, "1/2"},
        {1, {"5"}, 1, 1, "5|1"},
        {0, {"1", "2", "3", "4", "5", "6"}, 2, 3, "NaN"},
        {0, {}, 0, 0, "0"},
        {0, {"2", "0", "0", "0", "3", "0", "0", "0", "4"}, 3, 3, "24"},
        {0, {"0", "3", "0", "2", "0", "0", "0", "0", "4"}, 3, 3, "-24"},
        {1, {"1|2", "1|3", "1|4", "1|5"}, 2, 2, "1|60"},
        {1, {"0.5", "1", "1", "1"}, 2, 2, "-1|2"},
        {0, {"0.5", "1", "1", "1"}, 2, 2, "-0.5"},
        {0, {"1", "2", "2", "4"}, 2, 2, "0"},
        {0, {"x", "1", "1", "x"}, 2, 2, "x*x-1"},
    };
    for (const auto &c : cases) {
        ModeScope mode(c.mode);
        KV_Matrix m = cells(c.cells, c.rows, c.cols);
        EXPECT_EQ(m.determinant(), c.want) << literal(m) << " mode " << c.mode;
    }
}

TEST(MatrixDeterminant, FractionModeRewritesTheCells) {
    ModeScope mode(1);
    KV_Matrix m = cells({"0.5", "1", "1", "1"}, 2, 2);
    m.determinant();
    EXPECT_EQ(literal(m), "[1|2,1|1;1|1,1|1]");
}

// The fast roads give the text of the expansion itself, cell for cell, in both modes:
// integers and fractions through the exact road, decimals and letters through the
// shared sub-determinants.
// The fraction form of a cell read in words, beside the engine's text arithmetic it stands in
// for: every plain form and each one just outside it (leading and trailing zeros, zero parts,
// a '+', digits past a word) give the same text.
TEST(MatrixDeterminant, FractionFormOfCells) {
    const std::vector<std::string> bodies = {
        "0", "7", "12", "007", "00", "999999999999999999", "1234567890123456789",
        "0.5", "2.25", "12.50", "0.0", "00.5", ".5", "5.", "1.000000000000000001", "12345678.1234567891",
        "123456789.123456789", "0.000000000000000008", "3/6", "0/5", "5/0", "04/6", "3|6", "10/4", "1/1",
        "999999999999999999/3", "1234567890123456789/3", "6/999999999999999999", "3/-6", "1/2/3", "1.5/2", "x"};
    std::vector<std::string> cells;
    for (const char *sign : {"", "-", "+"})
        for (const std::string &body : bodies) cells.push_back(sign + body);
    std::vector<std::string> got = cells;
    entriesToFractions(got);
    BigNumber bn;
    for (size_t k = 0; k < cells.size(); k++) EXPECT_EQ(got[k], decimal_to_fraction(bn, cells[k])) << cells[k];
}

// matrixDeterminant reads the cells of the plain forms as values where the determinant of a
// copy writes their fraction forms and reads those back: the same text, in both modes, the
// matrix left as it was. Each cell of the forms' edges stands in a matrix of plain cells, of
// cells the engine writes otherwise, of a letter, and of order 1.
TEST(MatrixDeterminant, ValuesOfTheFormsBesideTheRewrittenCopy) {
    const std::vector<std::string> bodies = {
        "0", "7", "007", "999999999999999999", "1234567890123456789", "0.5", "12.50", "0.0", ".5", "5.",
        "123456789.123456789", "3/6", "0/5", "5/0", "04/6", "3|6", "1/1", "3/-6", "1/2/3", "1.5/2", "x", "",
        "sqrt(2)", "1/3+i"};
    std::vector<std::string> cells;
    for (const char *sign : {"", "-", "+"})
        for (const std::string &body : bodies) cells.push_back(sign + body);
    for (const int32_t mode : {0, 1}) {
        ModeScope scope(mode);
        for (const std::string &cell : cells)
            for (const std::vector<std::string> &texts :
                 {std::vector<std::string>{cell, "1/2", "-3", "4"}, std::vector<std::string>{cell, "0/7", "2", "0.0"},
                  std::vector<std::string>{"1|3", "2", "5/4", cell, "-2.5", "7", "1", "x", cell},
                  std::vector<std::string>{cell}}) {
                const uint64_t n = texts.size() == 9 ? 3 : texts.size() == 4 ? 2 : 1;
                const KV_Matrix m(texts, n, n);
                const KV_Matrix kept = m;
                EXPECT_EQ(matrixDeterminant(m), KV_Matrix(m).determinant()) << mode << " " << literal(m);
                EXPECT_EQ(m, kept);
            }
    }
}

// A cell read in words takes the value the readers in limbs take, or leaves the cell to them.
TEST(MatrixDeterminant, CellsReadInWords) {
    const std::vector<std::string> cells = {
        "0", "-0", "7", "-12", "007", "9999999999999999999", "18446744073709551616", "2.5", "-0.25", "0.0",
        "5.", ".5", "1.000000000000000001", "3/6", "-3|6", "0/5", "5/0", "1.5|2", "2|0.5", "-0.5/0.25", "3/-6",
        "+3", "1/2/3", "x", "", "-", "1/", "/2", "1234567890123456789/3", "1/1234567890123456789",
        "123456789.123456789/1.5", "1.5/123456789.123456789", "1e5", "1.2.3", "..5", "5..", "-.",
        "1234567890123456789.1", "99999999999999999999", "9999999999999999999.9/2"};
    for (const std::string &cell : cells)
        for (const bool decimals : {false, true}) {
            matrix_exact::Rational words, limbs;
            const bool read = matrix_exact::readWordCell(cell, matrix_exact::kCellBars, decimals, words);
            const bool readInLimbs = decimals ? value::readQuotient(cell, matrix_exact::kCellBars, limbs)
                                              : value::readFraction(cell, matrix_exact::kCellBars, limbs);
            if (read) {
                EXPECT_TRUE(readInLimbs) << cell;
                EXPECT_EQ(value::text(words), value::text(limbs)) << cell;
            }
        }
    // the plain forms are read in words
    matrix_exact::Rational v;
    for (const char *cell : {"-12", "2.5", "-3/6", "1.5|2", "9999999999999999999"})
        EXPECT_TRUE(matrix_exact::readWordCell(cell, matrix_exact::kCellBars, true, v)) << cell;
}

// The exact determinant and inverse on both sides of the rows scaled to integers that fit a
// word (residues taken a word at a time) and those that do not (in limbs), beside Gauss-Jordan
// elimination in exact fractions.
TEST(MatrixDeterminant, ExactRoadsBesideGaussJordan) {
    using matrix_exact::Rational;
    auto gaussJordan = [](std::vector<Rational> a, size_t n, std::vector<Rational> &inv) {
        inv.assign(n * n, Rational{});
        for (size_t i = 0; i < n; i++) inv[i * n + i] = Rational(int64_t(1));
        Rational det(int64_t(1));
        for (size_t c = 0; c < n; c++) {
            size_t p = c;
            while (p < n && a[p * n + c].isZero()) p++;
            if (p == n) return Rational{};
            if (p != c) {
                for (size_t j = 0; j < n; j++) {
                    std::swap(a[p * n + j], a[c * n + j]);
                    std::swap(inv[p * n + j], inv[c * n + j]);
                }
                det = -det;
            }
            const Rational pivot = a[c * n + c];
            det = det * pivot;
            for (size_t j = 0; j < n; j++) {
                a[c * n + j] = a[c * n + j] / pivot;
                inv[c * n + j] = inv[c * n + j] / pivot;
            }
            for (size_t r = 0; r < n; r++) {
                if (r == c || a[r * n + c].isZero()) continue;
                const Rational f = a[r * n + c];
                for (size_t j = 0; j < n; j++) {
                    a[r * n + j] = a[r * n + j] - f * a[c * n + j];
                    inv[r * n + j] = inv[r * n + j] - f * inv[c * n + j];
                }
            }
        }
        return det;
    };
    std::mt19937 rng(97);
    // the largest cell of a word, the first past it, and typed fractions and decimals
    const std::vector<std::vector<std::string>> pools = {
        {"-7", "3/4", "-5/6", "2.25", "9/7", "1"},
        {"9223372036854775807", "-9223372036854775807", "3", "-1"},
        {"9223372036854775808", "-9223372036854775809", "3", "-1"},
        {"1/9223372036854775807", "2/3", "-5", "7/9223372036854775808"}};
    for (const auto &pool : pools)
        for (size_t n : {2, 3, 5, 8})
            for (int round = 0; round < 3; round++) {
                const std::vector<std::string> texts = randomCells(rng, n * n, pool);
                std::vector<Rational> values, inv, want;
                ASSERT_TRUE(matrix_exact::parseCells(texts, values));
                const Rational det = gaussJordan(values, n, want);
                EXPECT_EQ(value::text(matrix_exact::determinant(values, n)), value::text(det)) << n;
                Rational detToo;
                const bool invertible = matrix_exact::inverse(values, n, inv, &detToo);
                EXPECT_EQ(invertible, !det.isZero());
                EXPECT_EQ(value::text(detToo), value::text(det));
                for (size_t k = 0; invertible && k < n * n; k++)
                    EXPECT_EQ(value::text(inv[k]), value::text(want[k])) << n << " " << k;
            }
}

// A quotient shown in decimals is the engine's division of its two integers, on both sides of
// the quotients taken in 128 bits (both parts and the numerator's shift within them) and those
// taken in limbs.
TEST(MatrixDeterminant, ShownQuotientsAreTheDivision) {
    std::mt19937 rng(105);
    auto digits = [&](size_t count) {
        std::string d(1, char('1' + rng() % 9));
        while (d.size() < count) d += char('0' + rng() % 10);
        return d;
    };
    const int32_t saved = getMatrixPrecision();
    BigNumber bn;
    // a value that rounds to zero is shown without its sign
    auto shownDivision = [&](const std::string &num, const std::string &den) {
        std::string q = real_division(bn, num, den);
        if (q[0] == '-' && q.find_first_of("123456789") == std::string::npos) q.erase(0, 1);
        return q;
    };
    for (int32_t precision : {0, 3, 8, 20, 30}) {
        setMatrixPrecision(precision);
        bn.setPrecision(precision);
        for (size_t a : {1, 5, 18, 25, 30, 36, 37, 45})
            for (size_t b : {1, 2, 9, 20, 36, 37})
                for (int round = 0; round < 3; round++) {
                    const std::string num = (round == 1 ? "-" : "") + digits(a), den = digits(b);
                    value::Integer n, d;
                    ASSERT_TRUE(value::readInteger(num, n) && value::readInteger(den, d));
                    const std::string want = shownDivision(num, den);
                    EXPECT_EQ(matrix_exact::decimalText(n, d.magnitude), want) << num << "/" << den << " at " << precision;
                }
        // quotients that end within the precision, and halves rounded up
        for (const auto &[num, den] : std::vector<std::pair<std::string, std::string>>{
                 {"1", "8"}, {"-3", "16"}, {"5", "2"}, {"123456789012345678901234567", "1024"}, {"1", "3"}}) {
            value::Integer n, d;
            ASSERT_TRUE(value::readInteger(num, n) && value::readInteger(den, d));
            const std::string want = shownDivision(num, den);
            EXPECT_EQ(matrix_exact::decimalText(n, d.magnitude), want) << num << "/" << den << " at " << precision;
        }
    }
    setMatrixPrecision(saved);
}

TEST(MatrixDeterminant, MatchesTheLiteralExpansion) {
    std::mt19937 rng(2023);
    const std::vector<std::string> integers = {"0", "0", "1", "-1", "2", "-3", "7", "-12", "40", "-0", "007", "+3"};
    const std::vector<std::string> numbers = {"0", "1", "-2", "3|6", "-1|2", "0.5", "-1.25", "2/4", "5", "10", "0.0"};
    const std::vector<std::string> symbolic = {"0", "1", "-2", "x", "2*x", "y", "3", "0.5"};
    struct Pool {
        const std::vector<std::string> &cells;
        size_t maxOrder;
    } pools[] = {{integers, 6}, {numbers, 6}, {symbolic, 4}};
    for (int mode : {0, 1}) {
        ModeScope scope(mode);
        for (const Pool &pool : pools)
            for (size_t n = 2; n <= pool.maxOrder; n++)
                for (int round = 0; round < 4; round++) {
                    std::vector<std::string> v = randomCells(rng, n * n, pool.cells);
                    std::vector<std::string> reference = v;
                    if (mode == kFractionBit) entriesToFractions(reference);
                    KV_Matrix m(v, n, n);
                    std::string got = m.determinant();
                    EXPECT_EQ(got, literalExpansion(n, reference)) << literal(cells(v, n, n)) << " mode " << mode;
                    EXPECT_EQ(determinantCofactor(n, m.cells), got);
                }
    }
}

// Cells typed as plain decimals are read at once into scaled words; a cell of any other form, or
// a row whose scaled cells would pass 18 digits, leaves the matrix to the road through the
// texts. The text is the same on both.
TEST(MatrixDeterminant, PlainDecimalsBesideTheTextRoad) {
    ModeScope scope(0);
    std::mt19937 rng(1997);
    const struct {
        std::vector<std::string> cells;
        size_t maxOrder;
    } pools[] = {
        {{"0", "-0", "0.00", "1.50", "-9.99", "007", "0.001", "-12", "3.25", "0"}, 17},
        // past the primes near 2^62 that two or three of them hold: the road of limbs
        {{"123456789012345678", "-0.5", "1", "99999999999999999.9", "-1.000000000000001"}, 17},
        // zero pivots, rows exchanged, singular matrices
        {{"2.5", "-1", "0", "0", "0", "4.75"}, 10},
        {{"1.5", "2", "+3", ".5", "1.", "1e2", "3/4", "-2|3", "1234567890123456789"}, 4}};
    for (const auto &pool : pools)
        for (size_t n : {2, 3, 4, 10, 17}) {
            if (n > pool.maxOrder) continue;
            for (int round = 0; round < 4; round++) {
                const std::vector<std::string> texts = randomCells(rng, n * n, pool.cells);
                const KV_Matrix m(texts, n, n);
                const std::string want = determinantCofactor(n, texts);
                std::string d;
                if (plainDecimalDeterminant(m, d)) {
                    EXPECT_EQ(d, want) << literal(m);
                }
                EXPECT_EQ(matrixDeterminant(m), want) << literal(m);
            }
        }
    // which cells are read at once: the cell in the corner of [c,1;1,2]
    const struct {
        const char *cell;
        bool read;
    } corners[] = {{"1.50", true}, {"-0", true}, {"007", true}, {"-0.001", true},
                   {"123456789012345678", true}, {"12345678901234567.8", true}, {"1234567890123456789", false},
                   {"+3", false}, {".5", false}, {"1.", false}, {"-.5", false}, {"1e2", false}, {"", false},
                   {"-", false}, {"1.2.3", false}, {"3/4", false}, {"2|3", false}, {"1,5", false}};
    for (const auto &corner : corners) {
        const KV_Matrix m({corner.cell, "1", "1", "2"}, 2, 2);
        std::string d;
        EXPECT_EQ(plainDecimalDeterminant(m, d), corner.read) << corner.cell;
        if (corner.read) {
            EXPECT_EQ(d, determinantCofactor(2, m.cells)) << corner.cell;
        }
    }
    std::string d;
    // 18 digits with the row's tenths would be 19
    EXPECT_FALSE(plainDecimalDeterminant(KV_Matrix({"123456789012345678", "0.5", "1", "1"}, 2, 2), d));
    EXPECT_FALSE(plainDecimalDeterminant(KV_Matrix({"1.5"}, 1, 1), d));  // a 1 x 1 answers its text
    ModeScope fractions(kFractionBit);
    EXPECT_FALSE(plainDecimalDeterminant(KV_Matrix({"1.5", "1", "1", "2"}, 2, 2), d));
}

TEST(MatrixDeterminant, LargeOrdersAnswerAtOnce) {
    std::mt19937 rng(7);
    ModeScope mode(0);
    // A 12 x 12 integer matrix would take 12! terms by the expansion.
    std::vector<std::string> v(144);
    for (std::string &c : v) c = std::to_string(int(rng() % 19) - 9);
    KV_Matrix id(12, "0");
    id.identity();
    EXPECT_EQ(id.determinant(), "1");
    KV_Matrix m(v, 12, 12);
    std::string d = m.determinant();
    EXPECT_TRUE(isRealNumber(d)) << d;
    // Swapping two rows turns the sign.
    for (size_t j = 0; j < 12; j++) std::swap(m.cells[j], m.cells[12 + j]);
    BigNumber bn;
    EXPECT_EQ(m.determinant(), negate(bn, d));
    // Decimals in decimal mode round at every level up to order 10 and once beyond; both
    // are bounded in time.
    for (size_t n : {10u, 20u}) {
        std::vector<std::string> dec(n * n);
        for (std::string &c : dec) c = std::to_string(int(rng() % 9)) + ".5";
        EXPECT_TRUE(isRealNumber(KV_Matrix(dec, n, n).determinant())) << n;
    }
    KV_Matrix letters(7, "x");
    EXPECT_EQ(letters.determinant(), "Warning> the determinant of symbolic cells is limited to order 6.");
    std::ostringstream why;
    EXPECT_TRUE(letters.inverse(why).isEmpty());
    EXPECT_EQ(why.str(), "Warning> the determinant of symbolic cells is limited to order 6.\n");
}

TEST(MatrixDeterminant, MinorsAndCofactors) {
    KV_Matrix m = cells({"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 3, 3);
    EXPECT_EQ(literal(matrix_minor(m, 1, 1)), "[5,6;8,9]");
    EXPECT_EQ(literal(matrix_minor(m, 2, 3)), "[1,2;7,8]");
    EXPECT_EQ(literal(matrix_minor(m, 0, 1)), "[0,0;0,0]");
    EXPECT_EQ(literal(matrix_minor(m, 4, 1)), "[0,0;0,0]");
    EXPECT_TRUE(matrix_minor(KV_Matrix(0, "0"), 1, 1).isEmpty());
    // Non-square: the minor drops one row and one column and reads only inside.
    EXPECT_EQ(literal(matrix_minor(cells({"1", "2", "3", "4", "5", "6"}, 3, 2), 3, 1)), "[2;4]");

    ModeScope mode(0);
    KV_Matrix id = cells({"1", "0", "0", "1"}, 2, 2);
    EXPECT_EQ(id.cofactor(0, 1), "-0");
    EXPECT_EQ(id.cofactor(0, 0), "1");
    EXPECT_EQ(m.cofactor(0, 1), "6");
    EXPECT_EQ(m.cofactor(1, 1), "-12");
    EXPECT_EQ(KV_Matrix(1, "5").cofactor(0, 0), "1");
}

TEST(MatrixDeterminant, Adjugate) {
    KV_Matrix m = cells({"1", "2", "3", "4"}, 2, 2);
    {
        ModeScope mode(0);
        EXPECT_EQ(literal(m.adjugate()), "[4,-2;-3,1]");
        EXPECT_EQ(literal(cells({"1", "2", "3", "0", "1", "4", "5", "6", "0"}, 3, 3).adjugate()),
                  "[-24,18,5;20,-15,-4;-5,4,1]");
        // A zero cofactor in an odd place reads "-0", also on the exact road of order 3.
        EXPECT_EQ(literal(cells({"1", "0", "0", "0", "1", "0", "0", "0", "1"}, 3, 3).adjugate()),
                  "[1,-0,0;-0,1,-0;0,-0,1]");
        EXPECT_TRUE(cells({"1", "2"}, 1, 2).adjugate().isEmpty());
        EXPECT_EQ(literal(KV_Matrix(1, "5").adjugate()), "[1]");
    }
    ModeScope mode(1);
    EXPECT_EQ(literal(m.adjugate()), "[4|1,-2|1;-3|1,1|1]");
}

TEST(MatrixDeterminant, Inverse) {
    const struct {
        int mode;
        std::vector<std::string> cells;
        uint64_t n;
        const char *want;
    } cases[] = {
        {1, {"1", "2", "3", "4"}, 2, "[-2,1;3|2,-1|2]"},
        {0, {"1", "2", "3", "4"}, 2, "[-2.0,1.0;1.5,-0.5]"},
        // 1/3 is cut at the precision: each cofactor is divided by the determinant exactly, and
        // a quotient that no decimal of the precision holds is kept as a fraction (an answer
        // shows it rounded).
        {0, {"2", "1", "1", "2"}, 2, "[2|3,-1|3;-1|3,2|3]"},
        {0, {"100000000000", "0", "0", "1"}, 2, "[1|100000000000,0;0,1]"},
        // a reciprocal that the decimals hold: the cofactors times it, as the arithmetic writes them
        {0, {"4", "0", "0", "5"}, 2, "[0.25,-0.00;-0.00,0.20]"},
        // a quotient by the determinant that reduces to one ending within the precision is that
        // decimal, one that keeps another prime of the determinant stays a fraction
        {0, {"3", "0", "0", "4"}, 2, "[1|3,0;0,0.25]"},
        {0, {"3", "1", "0", "2"}, 2, "[1|3,-1|6;0,0.5]"},
        {0, {"7", "0", "0", "8"}, 2, "[1|7,0;0,0.125]"},
        {0, {"3", "1", "0", "0", "2", "0", "0", "0", "5"}, 3, "[1|3,-1|6,0;0,0.5,0;0,0,0.2]"},
        {1, {"2", "0", "0", "0", "4", "0", "0", "0", "8"}, 3, "[1|2,0,0;0,1|4,0;0,0,1|8]"},
        {1, {"5"}, 1, "[1|5]"},
        {1, {"1|2", "1|3", "1|4", "1|5"}, 2, "[12,-20;-15,30]"},
    };
    for (const auto &c : cases) {
        ModeScope mode(c.mode);
        KV_Matrix m(c.cells, c.n, c.n);
        std::ostringstream why;
        EXPECT_EQ(literal(m.inverse(why)), c.want) << literal(KV_Matrix(c.cells, c.n, c.n)) << " mode " << c.mode;
    }
    // Singular by value, whatever the text of the zero determinant.
    const std::vector<std::string> singular[] = {
        {"1", "2", "2", "4"}, {"0|1", "1", "0", "1"}, {"0.0", "1", "0", "1"}, {"1.5", "3", "0.5", "1"}};
    for (int mode : {0, 1})
        for (const auto &s : singular) {
            ModeScope scope(mode);
            std::ostringstream why;
            testing::internal::CaptureStdout();
            EXPECT_TRUE(KV_Matrix(s, 2, 2).inverse(why).isEmpty()) << literal(KV_Matrix(s, 2, 2)) << " mode " << mode;
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
            EXPECT_EQ(why.str(), "行列式为0, 矩阵不可逆.\n");
        }
    // Not square: no message, an empty answer.
    for (int mode : {0, 1}) {
        ModeScope scope(mode);
        std::ostringstream why;
        EXPECT_TRUE(cells({"1", "2", "3", "4", "5", "6"}, 2, 3).inverse(why).isEmpty());
        EXPECT_TRUE(KV_Matrix(4, 3, "1").inverse(why).isEmpty());
        EXPECT_EQ(why.str(), "");
    }
}

// The inverse is k = 1/det times the adjugate, cell for cell as the fraction product writes
// it: also where k is 1 (a "-0" cofactor passes through), -1, or cofactors are zero.
TEST(MatrixDeterminant, InverseIsTheAdjugateTimesTheReciprocal) {
    std::mt19937 rng(99);
    ModeScope mode(1);
    std::vector<std::vector<std::string>> matrices = {
        {"1", "0", "0", "0", "1", "0", "0", "0", "1"},
        {"0", "1", "0", "1", "0", "0", "0", "0", "1"},
        {"2", "1", "0", "1", "1", "0", "0", "0", "-1"},
        // fraction cells: determinant 1, -1 and 1|2 with zero cofactors; typed quotients and
        // decimals; a decimal over a bar, which the fraction arithmetic takes apart as text
        {"1|2", "0", "0", "0", "2", "0", "0", "0", "1"},
        {"0", "1|2", "0", "-2", "0", "0", "0", "0", "1"},
        {"0", "1|2", "0", "2", "0", "0", "0", "0", "1"},
        {"1/2", "1/3", "0", "1/4", "1/5", "0", "0", "0", "-1"},
        {"0.5", "1", "2", "0", "0.25", "1", "3", "0", "1"},
        {"156.2|3", "1", "0", "2", "1", "0", "0", "0", "1"},
        {"-0.5", "0", "0", "0", "-2", "0", "0", "0", "1|1"},
    };
    const std::vector<std::string> pool = {"0", "0", "0", "1", "-1", "2", "3|2", "-5", "0.25"};
    const std::vector<std::string> fractionPool = {"0", "0", "1|2", "-1|3", "2", "7|4", "-5|6", "0.5", "1/3", "-2/4"};
    for (size_t n = 3; n <= 6; n++)
        for (int round = 0; round < 6; round++) matrices.push_back(randomCells(rng, n * n, pool));
    for (size_t n = 3; n <= 6; n++)
        for (int round = 0; round < 6; round++) matrices.push_back(randomCells(rng, n * n, fractionPool));
    for (const auto &v : matrices) {
        size_t n = size_t(std::lround(std::sqrt(double(v.size()))));
        KV_Matrix m(v, n, n), reference(v, n, n);
        // the inverse reads typed quotients as the fractions they are before it takes the determinant
        matrix_exact::slashesToFractions(reference.cells);
        std::string d = reference.determinant();
        if (d == "0") continue;
        BigNumber bn;
        std::string k = reciprocal(bn, d, 1);
        std::ostringstream why;
        EXPECT_EQ(literal(m.inverse(why)), literal(scalarTimesMatrix(k, reference.adjugate()))) << literal(KV_Matrix(v, n, n));
    }
    std::ostringstream why;
    EXPECT_EQ(literal(KV_Matrix(std::vector<std::string>{"1", "0", "0", "0", "1", "0", "0", "0", "1"}, 3, 3).inverse(why)),
              "[1,-0,0;-0,1,-0;0,-0,1]");
}

// The gcds learnt for many numbers at once are the plain gcds, whatever small primes d holds:
// none, only twos, a prime of the table that is d itself, the largest one, one past the table,
// and those beside a large factor; with numbers that share that factor and without.
TEST(MatrixDeterminant, LearntDivisorGcdsAreThePlainOnes) {
    const nat::Nat big = nat::from_decimal("1000000000000000000000000000057");
    const std::vector<nat::Nat> divisors = {
        nat::Nat{1},
        nat::from_decimal("1024"),
        nat::from_decimal("7"),
        nat::from_decimal("65521"),
        nat::from_decimal("65537"),
        nat::mul(big, nat::from_decimal("4")),
        nat::mul(big, nat::from_decimal("65521")),
        nat::mul(nat::mul(big, big), nat::from_decimal("3000000")),
    };
    std::mt19937_64 rng(5);
    for (const nat::Nat &d : divisors)
        for (const bool multiples : {false, true}) {
            std::vector<nat::Nat> numbers;
            for (size_t k = 0; k < matrix_words::DivisorGcd::kWorthNumbers; k++) {
                nat::Nat x = nat::from_u64(rng() % 1000000);
                if (multiples && k % 7 == 0) x = nat::mul(x, d);
                if (k % 11 == 0) x = nat::mul(x, nat::from_decimal("65521"));
                numbers.push_back(x);
            }
            std::vector<const nat::Nat *> pointers;
            for (const nat::Nat &x : numbers) pointers.push_back(&x);
            matrix_words::DivisorGcd gcd(d);
            gcd.learn(pointers);
            for (const nat::Nat &x : numbers)
                EXPECT_EQ(nat::to_decimal(gcd.of(x)), nat::to_decimal(nat::gcd(x, d))) << nat::to_decimal(d);
        }
}

// An adjugate's gcds with its determinant learnt from one row and one column are the plain
// ones: with a prime past the table in the determinant that divides whole rows of the adjugate
// (the first column a multiple of it; two columns that sum to one), and with zeros in the first
// row (two blocks), where the whole adjugate is taken.
TEST(MatrixDeterminant, AdjugateGcdsLearntFromOneRowAndColumn) {
    const int64_t q = 1000003;
    const size_t n = 20;
    std::mt19937_64 rng(9);
    for (int shape = 0; shape < 3; shape++) {
        std::vector<int64_t> cells(n * n);
        for (size_t k = 0; k < cells.size(); k++) cells[k] = int64_t(rng() % 19) - 9;
        for (size_t i = 0; i < n; i++) {
            if (shape == 0) cells[i * n] *= q;
            if (shape == 1) cells[i * n + 1] = q * (int64_t(rng() % 3) - 1) - cells[i * n];
        }
        if (shape == 2) {
            for (size_t i = 0; i < n; i++)
                for (size_t j = 0; j < n; j++) {
                    if ((i < n / 2) != (j < n / 2)) cells[i * n + j] = 0;
                    else if (i == n / 2) cells[i * n + j] *= q;
                }
        }
        value::Integer det;
        matrix_words::IntegerMatrix adj;
        ASSERT_NE(matrix_words::adjugate(cells, n, det, adj), matrix_words::Inverse::Singular) << shape;
        std::vector<nat::Nat> entries;
        for (size_t k = 0; k < n * n; k++) entries.push_back(adj.integer(k).magnitude);
        std::vector<const nat::Nat *> pointers;
        for (const nat::Nat &x : entries) pointers.push_back(&x);
        matrix_words::DivisorGcd gcd(det.magnitude);
        gcd.learn(pointers, n);
        for (const nat::Nat &x : entries)
            EXPECT_EQ(nat::to_decimal(gcd.of(x)), nat::to_decimal(nat::gcd(x, det.magnitude))) << shape;
    }
}

// Inverses in decimal mode of decimal cells whose values pass 128 bits, joined in binary words
// up to 40 rows and a bound of 500 bits: each cell the exact quotient that the road of limbs
// finds, written as the decimal mode keeps it (rows of hundredths, of quarters and of tenths, so
// that the scales differ), beside the rows and the bound past that road; a singular matrix has
// none.
TEST(MatrixDeterminant, DecimalInversesInWordsAreThoseOfLimbs) {
    std::mt19937_64 rng(4099);
    const auto decimal = [&rng](int64_t magnitude, int places) {
        const int64_t a = int64_t(rng() % uint64_t(2 * magnitude + 1)) - magnitude, m = a < 0 ? -a : a;
        std::string fraction = std::to_string(m % (places == 2 ? 100 : 10));
        if (places == 2 && fraction.size() < 2) fraction.insert(0, "0");
        return (a < 0 ? "-" : "") + std::to_string(m / (places == 2 ? 100 : 10)) + "." + fraction;
    };
    const struct {
        size_t n;
        int64_t magnitude;
        bool words, singular;
    } cases[] = {{12, 999, true, false},  {17, 999, true, false},   {20, 999, true, false}, {20, 999, true, true},
                 {33, 999, true, false},  {40, 99, true, false},    {41, 99, false, false},
                 {32, 999999, false, false}};
    ModeScope mode(0);
    for (const int32_t precision : {5, 30}) {
        const PrecisionScope scope(precision);
        for (const auto &c : cases) {
            const size_t n = c.n;
            std::vector<std::string> texts(n * n);
            for (size_t i = 0; i < n; i++)
                for (size_t j = 0; j < n; j++)
                    texts[i * n + j] = i % 3 == 1 ? decimal(c.magnitude / 10, 1) + (j % 2 ? "5" : "0")
                                                  : decimal(c.magnitude / (i % 3 == 2 ? 10 : 1), i % 3 == 2 ? 1 : 2);
            if (c.singular)
                for (size_t j = 0; j < n; j++) texts[(n - 1) * n + j] = texts[j];
            std::vector<matrix_exact::Rational> values, exact;
            ASSERT_TRUE(matrix_exact::parseCells(texts, values));
            std::vector<int64_t> scaled;
            std::vector<uint64_t> scales;
            ASSERT_TRUE(matrix_exact::scaleRowsToWords(values, n, scaled, scales));
            matrix_words::WordsAdjugate words;
            EXPECT_EQ(matrix_words::wordsAdjugate(scaled, n, words) != matrix_words::WideRoad::NotInReach, c.words) << n;
            const bool invertible = matrix_exact::inverse(values, n, exact);
            EXPECT_EQ(invertible, !c.singular) << n;
            std::ostringstream why;
            const KV_Matrix inv = KV_Matrix(texts, n, n).inverse(why);
            ASSERT_EQ(inv.size, invertible ? n * n : 0) << n;
            for (size_t k = 0; k < inv.size; k++)
                EXPECT_EQ(inv.cells[k], matrix_exact::numericalText(exact[k])) << n << " cell " << k << " at " << precision;
        }
    }
}
