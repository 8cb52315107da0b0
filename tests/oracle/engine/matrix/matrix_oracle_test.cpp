// Determinants and inverses of random matrices against exact rational arithmetic (GMP):
// fraction-mode texts must be the reduced exact values.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <sstream>

#include "kernels/kernels.h"
#include "engine/matrix/matrix_test_support.h"
#include "matrix/matrix.h"
#include "value/text.h"
#include "matrix/exact_products.h"
#include "matrix/exact_words.h"
#include "matrix/lane_cell_products.h"
#include "matrix/short_cell_products.h"
#include "matrix/transform_products.h"
#include "nat/word_digits.h"
#include "matrix/word_decimals.h"
#include "oracle/exact_rounding.h"
#include "oracle/oracle_support.h"

namespace {

using Grid = std::vector<mpq_class>;

std::string text(const mpq_class &q) {
    if (q.get_den() == 1) return q.get_num().get_str();
    return q.get_num().get_str() + "|" + q.get_den().get_str();
}

// Gauss-Jordan on [A | I]: the determinant, and the inverse when it is not zero.
mpq_class gaussJordan(Grid a, size_t n, Grid &inverse) {
    inverse.assign(n * n, 0);
    for (size_t i = 0; i < n; i++) inverse[i * n + i] = 1;
    mpq_class det = 1;
    for (size_t c = 0; c < n; c++) {
        size_t p = c;
        while (p < n && a[p * n + c] == 0) p++;
        if (p == n) return 0;
        if (p != c) {
            for (size_t j = 0; j < n; j++) {
                std::swap(a[p * n + j], a[c * n + j]);
                std::swap(inverse[p * n + j], inverse[c * n + j]);
            }
            det = -det;
        }
        mpq_class pivot = a[c * n + c];
        det *= pivot;
        for (size_t j = 0; j < n; j++) {
            a[c * n + j] /= pivot;
            inverse[c * n + j] /= pivot;
        }
        for (size_t r = 0; r < n; r++) {
            if (r == c || a[r * n + c] == 0) continue;
            mpq_class f = a[r * n + c];
            for (size_t j = 0; j < n; j++) {
                a[r * n + j] -= f * a[c * n + j];
                inverse[r * n + j] -= f * inverse[c * n + j];
            }
        }
    }
    return det;
}

}  // namespace

TEST(MatrixOracle, FractionModeDeterminantAndInverse) {
    oracle::Rng rng = oracle::rngFor(23);
    ModeScope mode(1);
    for (int iter = 0; iter < 60; iter++) {
        size_t n = 1 + iter % 9;
        if (iter % 20 == 19) n = 20;
        bool fractions = iter % 3 == 0;
        long range = iter % 7 == 0 ? 1000000000L : 20;
        std::vector<std::string> cells(n * n);
        Grid values(n * n);
        for (size_t k = 0; k < n * n; k++) {
            long num = long(rng() % uint64_t(2 * range + 1)) - range;
            long den = fractions ? 1 + long(rng() % 12) : 1;
            values[k] = mpq_class(num, den);
            values[k].canonicalize();
            cells[k] = std::to_string(num) + (fractions ? "|" + std::to_string(den) : "");
        }
        Grid inverse;
        mpq_class det = gaussJordan(values, n, inverse);
        KV_Matrix m(cells, n, n);
        std::string d = m.determinant();
        if (n > 1) {
            EXPECT_EQ(d, text(det)) << "order " << n << " round " << iter;
        }
        if (det == 0) continue;
        std::ostringstream why;
        KV_Matrix inv = m.inverse(why);
        ASSERT_EQ(inv.size, n * n) << "order " << n;
        for (size_t k = 0; k < n * n; k++) EXPECT_EQ(inv.cells[k], text(inverse[k])) << "order " << n << " cell " << k;
    }
}

// Integer matrices in decimal mode have integer determinants, also beyond the orders the
// expansion could reach: up to 32 rows and Hadamard's bound near 2^360 from six primes near
// 2^62 at the most (30 rows of -99..99: 2^249; 32 rows of +-10^5: 2^549, past it), beyond from
// the primes below 2^26; rows that repeat one another give 0.
TEST(MatrixOracle, DecimalModeIntegerDeterminant) {
    oracle::Rng rng = oracle::rngFor(5);
    ModeScope mode(0);
    const struct {
        size_t n;
        long magnitude;
        bool repeated;
    } cases[] = {{2, 99, false},     {5, 99, false},     {12, 99, false},   {30, 99, false}, {32, 99, false},
                 {33, 99, false},    {50, 99, false},    {32, 100000, false}, {16, 99, true}};
    for (const auto &c : cases) {
        const size_t n = c.n;
        std::vector<std::string> cells(n * n);
        Grid values(n * n);
        for (size_t k = 0; k < n * n; k++) {
            long v = c.repeated && k >= n * (n - 1) ? values[k % n].get_num().get_si()
                                                     : long(rng() % uint64_t(2 * c.magnitude + 1)) - c.magnitude;
            cells[k] = std::to_string(v);
            values[k] = v;
        }
        Grid unused;
        EXPECT_EQ(KV_Matrix(cells, n, n).determinant(), text(gaussJordan(values, n, unused))) << n;
    }
}

namespace {

enum class Shape { Signs, Random, Unimodular, Blocks, Singular };

// An n x n integer matrix of the given shape: every cell +-magnitude (Hadamard's bound is
// then exact), cells up to the magnitude, a product of unit triangular matrices (determinant 1), two diagonal blocks
// (cofactors 0 outside them), or a last row that repeats the first.
Grid integerMatrix(oracle::Rng &rng, size_t n, long magnitude, Shape shape) {
    Grid a(n * n);
    auto small = [&rng] { return long(rng() % 7) - 3; };
    if (shape == Shape::Unimodular) {
        Grid l(n * n, 0), u(n * n, 0);
        for (size_t i = 0; i < n; i++)
            for (size_t j = 0; j < n; j++) {
                l[i * n + j] = i == j ? 1 : i > j ? small() : 0;
                u[i * n + j] = i == j ? 1 : i < j ? small() : 0;
            }
        for (size_t i = 0; i < n; i++)
            for (size_t j = 0; j < n; j++)
                for (size_t k = 0; k < n; k++) a[i * n + j] += l[i * n + k] * u[k * n + j];
        return a;
    }
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            const bool outside = shape == Shape::Blocks && (i < n / 2) != (j < n / 2);
            a[i * n + j] = outside ? 0 : rng() % 2 ? magnitude : -magnitude;
            if (!outside && shape != Shape::Signs) a[i * n + j] = long(rng() % uint64_t(2 * magnitude + 1)) - magnitude;
        }
    if (shape == Shape::Singular)
        for (size_t j = 0; j < n; j++) a[(n - 1) * n + j] = a[j];
    return a;
}

}  // namespace

// Integer determinants and inverses are joined in 128-bit words while Hadamard's bound and
// four primes below 10^9 allow it, in limbs beyond, and cells of more than 12 digits take
// the road of limbs from the start (`words`: the cells are read in words): every side gives
// the exact values, in both modes.
TEST(MatrixOracle, IntegerMatricesOnBothSidesOfTheWords) {
    oracle::Rng rng = oracle::rngFor(4304);
    const struct {
        size_t n;
        long magnitude;
        Shape shape;
        bool words;
    } cases[] = {
        {12, 100, Shape::Signs, true},        {13, 100, Shape::Signs, true},
        {13, 110, Shape::Signs, true},       {2, 999999999999L, Shape::Signs, true},
        {2, 1000000000000L, Shape::Signs, false}, {3, 999999999999L, Shape::Signs, true},
        {6, 1000, Shape::Unimodular, true},   {6, 1000, Shape::Blocks, true},
        {7, 1000, Shape::Singular, true},     {25, 1000, Shape::Blocks, true},
        {25, 1000, Shape::Singular, true},   {20, 100, Shape::Signs, true},
        // adjugate entries below and above 256 bits: the common factors of the written
        // quotients found in four words or in limbs
        {6, 999999999999L, Shape::Signs, true}, {8, 999999999999L, Shape::Random, true},
    };
    for (const auto &c : cases)
        for (int round = 0; round < 3; round++) {
            const Grid values = integerMatrix(rng, c.n, c.magnitude, c.shape);
            std::vector<std::string> cells(values.size());
            for (size_t k = 0; k < values.size(); k++) cells[k] = values[k].get_str();
            SCOPED_TRACE(literal(KV_Matrix(cells, c.n, c.n)));
            std::vector<int64_t> integers;
            EXPECT_EQ(matrix_words::readIntegers(cells, integers), c.words);
            Grid inverse;
            const mpq_class det = gaussJordan(values, c.n, inverse);
            if (c.words) {
                EXPECT_EQ(value::text(matrix_words::determinant(integers, c.n)), text(det));
            }
            for (int mode : {0, 1}) {
                ModeScope scope(mode);
                EXPECT_EQ(KV_Matrix(cells, c.n, c.n).determinant(), text(det)) << "mode " << mode;
            }
            ModeScope fractions(1);
            std::ostringstream why;
            [&] {
                KV_Matrix inv = KV_Matrix(cells, c.n, c.n).inverse(why);
                if (det == 0) {
                    EXPECT_EQ(inv.size, 0u);
                    return;
                }
                ASSERT_EQ(inv.size, c.n * c.n);
                // A determinant 1 passes a zero cofactor through as it is written, "-0" in
                // the odd places.
                for (size_t k = 0; k < c.n * c.n; k++)
                    EXPECT_EQ(det == 1 && inv.cells[k] == "-0" ? "0" : inv.cells[k], text(inverse[k])) << "cell " << k;
            }();
            EXPECT_EQ(why.str(), det == 0 ? "行列式为0, 矩阵不可逆.\n" : "");
        }
}

// The residues of the adjugate come through the inverse modulo each prime, which a prime
// that divides the determinant does not have: such primes are passed over. 999999937 is
// the first prime of the road and 3a - 2 the determinant of [a,1,1;1,2,1;1,1,2].
TEST(MatrixOracle, DeterminantThatIsOneOfThePrimes) {
    ModeScope fractions(1);
    for (long a : {333333313L, 333333313L * 2 + 1}) {
        const Grid values = {a, 1, 1, 1, 2, 1, 1, 1, 2};
        std::vector<std::string> cells;
        for (const mpq_class &v : values) cells.push_back(v.get_str());
        Grid inverse;
        const mpq_class det = gaussJordan(values, 3, inverse);
        EXPECT_EQ(KV_Matrix(cells, 3, 3).determinant(), text(det));
        std::ostringstream why;
        KV_Matrix inv = KV_Matrix(cells, 3, 3).inverse(why);
        ASSERT_EQ(inv.size, 9u);
        for (size_t k = 0; k < 9; k++) EXPECT_EQ(inv.cells[k], text(inverse[k])) << a << " cell " << k;
    }
}

namespace {

// |v| for |v| below 2^128.
unsigned __int128 wideOf(const mpz_class &v) {
    const mpz_class m = abs(v);
    const mpz_class high = m >> 64, low = m - (high << 64);
    return (static_cast<unsigned __int128>(high.get_ui()) << 64) | low.get_ui();
}

mpz_class mpzOf(unsigned __int128 v) {
    return (mpz_class(static_cast<unsigned long>(uint64_t(v >> 64))) << 64) + static_cast<unsigned long>(uint64_t(v));
}

}  // namespace

// The gcds of an adjugate's entries times the scales with a determinant of up to 128 bits, learnt
// on words, are GMP's: a determinant made of many small primes, of powers of 2 and 5 only, near
// 2^127, negative, with a large prime that divides whole rows of the adjugate (its square in the
// determinant) below and above 2^64 once taken out, and with zeros in the first row (the whole
// adjugate learnt). The matrices are L D U with unit triangular L and U, so D sets the
// determinant.
TEST(MatrixOracle, WideDivisorGcdsAreGmps) {
    oracle::Rng rng = oracle::rngFor(12807);
    const mpz_class q = 1000003, bigQ = mpz_class("1099511627791");
    const struct {
        std::vector<mpz_class> diagonal;
        std::vector<uint64_t> scales;
        bool mixed;  // L and U not the identity
    } cases[] = {
        {{30030, 17 * 19 * 23 * 29, 31 * 37 * 41 * 43 * 47, mpz_class(53 * 59 * 61) * 67 * 71 * 73}, {100, 100, 100, 100}, true},
        {{mpz_class(1) << 40, mpz_class("95367431640625"), 1000000}, {1, 10, 100}, true},
        {{mpz_class(1) << 40, mpz_class("95367431640625"), 1000000}, {1, 10, 100}, false},
        {{(mpz_class(1) << 63) - 25, (mpz_class(1) << 63) + 29}, {1, 1}, false},
        {{(mpz_class(1) << 63) - 25, (mpz_class(1) << 62) + 135}, {1, 1}, true},
        {{-((mpz_class(1) << 50) * 3), 7, mpz_class(1) << 60}, {1, 4, 25}, true},
        {{-5, 3 * 125, 1000003, 1}, {1000, 1000003, 7, 1}, true},
        {{q, q, 7 << 20}, {100, 1, 100}, false},
        {{q, q, 7 << 20}, {100, 1, 100}, true},
        {{bigQ, bigQ, 3}, {1, 2, 5}, false},
        {{bigQ, bigQ, 3 * 1024}, {1, 2, 5}, true},
        {{mpz_class("18446744073709551557"), 2, 2}, {1, 1, 1}, true},
    };
    for (const auto &c : cases) {
        const size_t n = c.diagonal.size();
        Grid l(n * n, 0), u(n * n, 0), a(n * n, 0);
        for (size_t i = 0; i < n; i++)
            for (size_t j = 0; j < n; j++) {
                const long small = c.mixed ? long(rng() % 5) - 2 : 0;
                l[i * n + j] = i == j ? 1 : i > j ? small : 0;
                u[i * n + j] = i == j ? c.diagonal[i] : i < j ? mpz_class(c.diagonal[i] * small) : mpz_class(0);
            }
        for (size_t i = 0; i < n; i++)
            for (size_t j = 0; j < n; j++)
                for (size_t k = 0; k < n; k++) a[i * n + j] += l[i * n + k] * u[k * n + j];
        Grid inverse;
        const mpq_class det = gaussJordan(a, n, inverse);
        ASSERT_NE(det, 0);
        const mpz_class d = det.get_num();
        std::vector<matrix_words::Wide> adjugate(n * n);
        for (size_t k = 0; k < n * n; k++) {
            const mpq_class entry = inverse[k] * det;
            ASSERT_EQ(entry.get_den(), 1);
            ASSERT_LT(abs(entry.get_num()) * *std::max_element(c.scales.begin(), c.scales.end()), mpz_class(1) << 127);
            const matrix_words::Wide w = matrix_words::Wide(wideOf(entry.get_num()));
            adjugate[k] = entry < 0 ? -w : w;
        }
        SCOPED_TRACE(d.get_str());
        ASSERT_LT(abs(d), mpz_class(1) << 127);
        matrix_words::DivisorGcd gcd(nat::from_u128(wideOf(d)));
        gcd.learnWide(adjugate, n, c.scales);
        for (size_t k = 0; k < n * n; k++) {
            const unsigned __int128 x = wideOf(mpzOf(wideOf(mpz_class(inverse[k] * det))) * c.scales[k % n]);
            mpz_class expected;
            mpz_gcd(expected.get_mpz_t(), mpzOf(x).get_mpz_t(), d.get_mpz_t());
            EXPECT_EQ(mpzOf(gcd.ofWide(x)), expected) << "cell " << k;
            EXPECT_EQ(nat::to_decimal(gcd.of(nat::from_u128(x))), expected.get_str()) << "cell " << k;
        }
    }
}

namespace {

// A random cell as it may be typed (an integer, a/b, a|b or a decimal) and its value.
std::string randomCell(oracle::Rng &rng, mpq_class &value) {
    const long num = long(rng() % 19) - 9, den = 1 + long(rng() % 6);
    switch (rng() % 4) {
    case 0: value = num; return std::to_string(num);
    case 1: value = mpq_class(num, den); value.canonicalize(); return std::to_string(num) + "/" + std::to_string(den);
    case 2: value = mpq_class(num, den); value.canonicalize(); return std::to_string(num) + "|" + std::to_string(den);
    default: {
        const long tenths = num * 10 + long(rng() % 10) * (num < 0 ? -1 : 1);
        value = mpq_class(tenths, 10);
        value.canonicalize();
        std::string digits = std::to_string(std::labs(tenths) / 10) + "." + std::to_string(std::labs(tenths) % 10);
        return (tenths < 0 ? "-" : "") + digits;
    }
    }
}

size_t rankOf(Grid a, size_t rows, size_t cols) {
    size_t r = 0;
    for (size_t c = 0; c < cols && r < rows; c++) {
        size_t p = r;
        while (p < rows && a[p * cols + c] == 0) p++;
        if (p == rows) continue;
        for (size_t j = 0; j < cols; j++) std::swap(a[p * cols + j], a[r * cols + j]);
        for (size_t i = 0; i < rows; i++) {
            if (i == r || a[i * cols + c] == 0) continue;
            mpq_class f = a[i * cols + c] / a[r * cols + c];
            for (size_t j = 0; j < cols; j++) a[i * cols + j] -= f * a[r * cols + j];
        }
        r++;
    }
    return r;
}

mpq_class cellValue(std::string t) {
    std::replace(t.begin(), t.end(), '|', '/');
    size_t point = t.find('.');
    if (point != std::string::npos) {  // a decimal: its digits over a power of ten
        const size_t decimals = t.size() - point - 1;
        t.erase(point, 1);
        mpq_class q(mpz_class(t, 10), mpz_class("1" + std::string(decimals, '0'), 10));
        q.canonicalize();
        return q;
    }
    mpq_class q(t, 10);
    q.canonicalize();
    return q;
}

}  // namespace

// Cells typed as a/b, a|b and decimals are exact values on the roads of rank, solve and the
// product, in both modes: fraction mode writes the exact values, decimal mode the values
// rounded once at the precision.
TEST(MatrixOracle, CellsTypedInEveryFormAreExact) {
    oracle::Rng rng = oracle::rngFor(36);
    for (int iter = 0; iter < 120; iter++) {
        ModeScope mode(iter % 2);
        const size_t rows = 2 + rng() % 3, cols = 2 + rng() % 3, inner = 1 + rng() % 3;
        std::vector<std::string> a(rows * cols), b(cols * inner);
        Grid va(rows * cols), vb(cols * inner);
        for (size_t k = 0; k < a.size(); k++) a[k] = randomCell(rng, va[k]);
        // a dependent last row now and then, so that ranks below full occur
        if (iter % 3 == 0)
            for (size_t j = 0; j < cols; j++) a[(rows - 1) * cols + j] = a[j], va[(rows - 1) * cols + j] = va[j];
        for (size_t k = 0; k < b.size(); k++) b[k] = randomCell(rng, vb[k]);
        const std::string shown = literal(KV_Matrix(a, rows, cols));

        KV_Matrix reduced(a, rows, cols);
        std::ostringstream steps;
        const size_t rank = rankOf(va, rows, cols);
        EXPECT_EQ(row_echelon_steps(reduced, steps, 0), rank) << shown;

        KV_Matrix product = KV_Matrix(a, rows, cols) * KV_Matrix(b, cols, inner);
        ASSERT_EQ(product.size, rows * inner) << shown;
        for (size_t i = 0; i < rows; i++)
            for (size_t j = 0; j < inner; j++) {
                mpq_class exact = 0;
                for (size_t k = 0; k < cols; k++) exact += va[i * cols + k] * vb[k * inner + j];
                const std::string &cell = product.cells[i * inner + j];
                if (iter % 2) EXPECT_EQ(cellValue(cell), exact) << shown << " times " << literal(KV_Matrix(b, cols, inner));
                else EXPECT_NEAR(cellValue(cell).get_d(), exact.get_d(), 1e-7) << shown << " gave " << cell;
            }

        // A x = b with b = A x0: E_0 solves it and each basis vector solves A x = 0.
        Grid x0(cols);
        std::vector<std::string> ab((cols + 1) * rows);
        for (size_t j = 0; j < cols; j++) x0[j] = long(rng() % 7) - 3;
        KV_Matrix augmented(rows, cols + 1, "0");
        for (size_t i = 0; i < rows; i++) {
            mpq_class rhs = 0;
            for (size_t j = 0; j < cols; j++) {
                augmented.set(i, j, a[i * cols + j]);
                rhs += va[i * cols + j] * x0[j];
            }
            augmented.set(i, cols, text(rhs));
        }
        uint64_t rankA = 0, rankAb = 0;
        std::vector<std::string> solution;
        std::ostringstream printed;
        gauss_eliminate_steps(augmented, "A", "x", "b", rankA, rankAb, solution, printed, 0);
        ASSERT_EQ(rankA, rank) << shown;
        const size_t free = cols - rank;
        ASSERT_EQ(solution.size(), cols * (free + 1)) << shown;
        for (size_t v = 0; v <= free; v++)
            for (size_t i = 0; i < rows; i++) {
                mpq_class lhs = 0, rhs = 0;
                for (size_t j = 0; j < cols; j++) {
                    lhs += va[i * cols + j] * cellValue(solution[j * (free + 1) + v]);
                    rhs += v == 0 ? va[i * cols + j] * x0[j] : mpq_class(0);
                }
                EXPECT_EQ(lhs, rhs) << shown << " E_" << v;
            }
    }
}

namespace {

// A factor's cell c*sqrt(k) as written ("-2*sqrt(6)|3", "sqrt(2)", "3|5"): c and k.
std::pair<mpq_class, mpz_class> radical(const std::string &t) {
    const size_t root = t.find("sqrt(");
    if (root == std::string::npos) return {cellValue(t), 1};
    const size_t close = t.find(')', root), bar = t.find('|', close), star = t.find('*');
    mpq_class c = t[0] == '-' ? -1 : 1;
    if (star != std::string::npos && star < root) c *= cellValue(t.substr(t[0] == '-' ? 1 : 0, star - (t[0] == '-' ? 1 : 0)));
    if (bar != std::string::npos) c /= cellValue(t.substr(bar + 1));
    return {c, mpz_class(t.substr(root + 5, close - root - 5), 10)};
}

}  // namespace

// QR in fraction mode on random integer matrices: column l of Q and row l of R share the
// root of one squared norm, so Q R is rational and must be A exactly, and Q^T Q = I exactly
// (the root of a product of two roots stands outside each sum).
TEST(MatrixOracle, FractionQRIsExact) {
    oracle::Rng rng = oracle::rngFor(3607);
    ModeScope mode(1);
    int done = 0;
    for (int iter = 0; iter < 60; iter++) {
        const size_t n = 2 + iter % 3;
        std::vector<std::string> cells(n * n);
        Grid values(n * n);
        for (size_t k = 0; k < n * n; k++) {
            values[k] = long(rng() % 11) - 5;
            cells[k] = values[k].get_str();
        }
        Grid unused;
        if (gaussJordan(values, n, unused) == 0) continue;  // a dependent column has no norm
        KV_Matrix a(cells, n, n), q, r;
        ASSERT_EQ(a.QRFraction(q, r), "") << literal(a);
        done++;
        for (size_t i = 0; i < n; i++)
            for (size_t j = 0; j < n; j++) {
                mpq_class product = 0, gram = 0;
                for (size_t l = 0; l < n; l++) {
                    auto [cq, kq] = radical(q.get(i, l));
                    auto [cr, kr] = radical(r.get(l, j));
                    if (cr != 0 && cq != 0) {
                        EXPECT_EQ(kq, kr) << literal(q) << literal(r);
                        product += cq * cr * mpq_class(kq);
                    }
                    auto [x, kx] = radical(q.get(l, i));
                    auto [y, ky] = radical(q.get(l, j));
                    gram += x * y;
                }
                EXPECT_EQ(product, values[i * n + j]) << literal(a) << " Q " << literal(q) << " R " << literal(r);
                if (i == j) {
                    mpz_class k = 1;  // the root of column i, read from a cell that is not 0
                    for (size_t l = 0; l < n; l++)
                        if (radical(q.get(l, i)).first != 0) k = radical(q.get(l, i)).second;
                    EXPECT_EQ(gram * mpq_class(k), 1) << literal(q);
                } else {
                    EXPECT_EQ(gram, 0) << literal(q);
                }
            }
    }
    EXPECT_GT(done, 40);
}

namespace {

// A cell of the exact road: a reduced fraction with parts of up to two or up to thirty
// digits, an integer, or a/b as typed.
std::string roadCell(oracle::Rng &rng, bool longParts) {
    const std::string num = oracle::randomInteger(rng, longParts ? 30 : 2, true),
                      den = oracle::randomInteger(rng, longParts ? 30 : 2, false);
    if (rng() % 4 == 0) return num + "/" + den;
    mpq_class value(mpz_class(num, 10), mpz_class(den, 10));
    value.canonicalize();
    return text(value);
}

std::string gpMatrix(const std::vector<std::string> &cells, size_t rows, size_t cols) {
    std::string m = "[";
    for (size_t i = 0; i < rows; i++)
        for (size_t j = 0; j < cols; j++) {
            std::string c = cells[i * cols + j];
            std::replace(c.begin(), c.end(), '|', '/');
            m += c + (j + 1 < cols ? "," : i + 1 < rows ? ";" : "]");
        }
    return m;
}

}  // namespace

// Rank and solve of random fraction matrices against gp's matrank and matsolve, on both sides
// of the sizes where the steps stop (1024 cells), with cells in words and past them, ranks
// full and below: the rank is gp's; a square system of full rank has gp's solution; any
// other solvable system has E_0 and E_1.. that gp finds to satisfy it, as many as gp's rank
// leaves free.
TEST(MatrixOracle, RankAndSolveAgainstGp) {
    oracle::Rng rng = oracle::rngFor(6061);
    const struct {
        size_t rows, cols;
        bool longParts, deficient;
    } shapes[] = {{4, 4, false, false},  {6, 9, false, true},  {9, 5, true, false},   {12, 12, false, true},
                  {33, 33, false, false}, {20, 50, false, true}, {40, 40, false, false}, {20, 20, true, false},
                  {60, 60, false, false}, {60, 60, false, true}};
    oracle::GpCases gp;
    for (const auto &shape : shapes) {
        const size_t rows = shape.rows, cols = shape.cols, n = cols;
        std::vector<std::string> cells(rows * (cols + 1));
        for (std::string &cell : cells) cell = roadCell(rng, shape.longParts);
        if (shape.deficient)  // the second half of the rows repeats the first
            for (size_t i = rows / 2; i < rows; i++)
                for (size_t j = 0; j <= cols; j++) cells[i * (cols + 1) + j] = cells[(i - rows / 2) * (cols + 1) + j];
        std::vector<std::string> a;
        for (size_t i = 0; i < rows; i++)
            for (size_t j = 0; j < cols; j++) a.push_back(cells[i * (cols + 1) + j]);
        const std::string shown = std::to_string(rows) + "x" + std::to_string(cols);
        const std::string A = gpMatrix(a, rows, cols), Ab = gpMatrix(cells, rows, cols + 1);

        std::ostringstream out;
        const uint64_t rank = matrix_rank(KV_Matrix(a, rows, cols), out);
        gp.add("rank " + shown, std::to_string(rank), "matrank(" + A + ")");

        KV_Matrix ab(cells, rows, cols + 1);
        uint64_t rankA = 0, rankAb = 0;
        std::vector<std::string> solution;
        std::ostringstream answer;
        gauss_eliminate_steps(ab, "A", "x", "b", rankA, rankAb, solution, answer, 0);
        EXPECT_EQ(rankA, rank) << shown;
        gp.add("rank [A|b] " + shown, std::to_string(rankAb), "matrank(" + Ab + ")");
        if (rankA != rankAb) continue;
        const size_t width = n - rankA + 1;
        ASSERT_EQ(solution.size(), n * width) << shown;
        if (rows == cols && rankA == n) {
            std::string x = "(";
            for (size_t j = 0; j < n; j++) {
                std::string c = solution[j];
                std::replace(c.begin(), c.end(), '|', '/');
                x += c + (j + 1 < n ? "," : ")");
            }
            gp.add("solve " + shown, x, "matsolve(" + A + ",(" + Ab + ")[," + std::to_string(n + 1) + "])~");
            continue;
        }
        // A X = [b | 0 ...], and n - rank vectors E_1.. as gp's rank leaves free
        const std::string X = gpMatrix(solution, n, width), zeros = "matrix(" + std::to_string(rows) + "," +
                                                                       std::to_string(width - 1) + ")";
        gp.add("general solution " + shown, "1",
               A + "*" + X + "==matconcat([(" + Ab + ")[," + std::to_string(n + 1) + "]," + zeros + "])");
        gp.add("free unknowns " + shown, std::to_string(width - 1), std::to_string(n) + "-matrank(" + A + ")");
    }
    gp.check();
}

namespace {

// A rational whose numerator and denominator sit near the edges of the word form (2^63,
// 2^64) or well inside or past it, with its exact value.
std::string edgeRational(oracle::Rng &rng, mpq_class &value) {
    auto part = [&rng](bool sign) {
        mpz_class x;
        switch (rng() % 4) {
        case 0: x = mpz_class(1) << 64; break;
        case 1: x = mpz_class(1) << 63; break;
        case 2: x = mpz_class(oracle::randomDigits(rng, 1 + rng() % 12, false), 10); break;
        default: x = mpz_class(oracle::randomDigits(rng, 19 + rng() % 25, false), 10); break;
        }
        if (rng() % 3 == 0) x -= int(rng() % 5);
        if (rng() % 3 == 0) x += int(rng() % 5);
        if (x <= 0) x = 1 + rng() % 7;
        return sign && rng() % 2 ? mpz_class(-x) : x;
    };
    value = mpq_class(part(true), part(false));
    if (rng() % 8 == 0) value = 0;
    value.canonicalize();
    return text(value);
}

}  // namespace

// The exact values of the simplex tableau: sums, differences, products, quotients, the step
// a - g b and comparisons in words, past 64 bits and across, against GMP; each result is
// written as the reduced fraction.
TEST(MatrixOracle, ExactValuesAcrossTheWordsEdge) {
    using Value = value::Rational;
    oracle::Rng rng = oracle::rngFor(6402);
    for (int round = 0; round < 3000; round++) {
        mpq_class qa, qb, qg;
        const std::string ta = edgeRational(rng, qa), tb = edgeRational(rng, qb), tg = edgeRational(rng, qg);
        Value a, b, g;
        ASSERT_TRUE(value::readQuotient(ta, "|/", a) && value::readQuotient(tb, "|/", b) && value::readQuotient(tg, "|/", g));
        const std::string shown = ta + " " + tb + " " + tg;
        EXPECT_EQ(value::text(a), ta);
        EXPECT_EQ(value::text(a + b), text(mpq_class(qa + qb))) << shown;
        EXPECT_EQ(value::text(a - b), text(mpq_class(qa - qb))) << shown;
        EXPECT_EQ(value::text(a * b), text(mpq_class(qa * qb))) << shown;
        if (qb != 0) {
            EXPECT_EQ(value::text(a / b), text(mpq_class(qa / qb))) << shown;
        }
        EXPECT_EQ(value::text(Value::minusProduct(a, g, b)), text(mpq_class(qa - qg * qb))) << shown;
        EXPECT_EQ(a < b, qa < qb) << shown;
        EXPECT_EQ(value::text(-a), text(mpq_class(-qa))) << shown;
    }
}

namespace {

// An n x m matrix of integers of up to `digits` digits (some much shorter, some zero, half
// negative) as cells, and its values.
std::vector<std::string> longCells(oracle::Rng &rng, size_t rows, size_t cols, size_t digits, Grid &values) {
    std::vector<std::string> cells(rows * cols);
    values.assign(rows * cols, 0);
    for (size_t k = 0; k < cells.size(); k++) {
        const size_t kind = rng() % 8;
        cells[k] = kind == 0 ? "0" : oracle::randomInteger(rng, kind == 1 ? 20 : digits, true);
        if (kind > 1 && cells[k].size() < digits / 2) cells[k] = oracle::randomDigits(rng, digits, false);
        values[k] = mpz_class(cells[k], 10);
    }
    return cells;
}

std::vector<value::Integer> integersOf(const Grid &values) {
    std::vector<value::Integer> out;
    for (const mpq_class &v : values) {
        const mpz_class m = abs(v.get_num());
        out.push_back(nat::make_int(nat::from_decimal(m.get_str()), v < 0));
    }
    return out;
}

}  // namespace

// Matrices of long integer cells take the products of their cells where few rows make that
// cheaper, residues modulo many primes (their residues and joins as sums of word products)
// where many rows do, and the determinant and adjugate by fraction-free steps or by residues
// as the estimates choose: every road writes the exact values (GMP), in both modes. The cases
// lie on both sides of each choice.
TEST(MatrixOracle, LongCellsOnEveryRoad) {
    oracle::Rng rng = oracle::rngFor(8080);
    const struct {
        size_t rows, inner, cols, digits;
    } products[] = {{2, 2, 2, 5000}, {3, 4, 2, 3000}, {1, 6, 1, 2000}, {10, 10, 10, 1000}, {12, 12, 12, 300},
                    {9, 14, 5, 120},  {20, 20, 20, 40}, {10, 10, 10, 100}, {8, 30, 6, 200}};
    for (const auto &c : products) {
        Grid va, vb;
        const std::vector<std::string> a = longCells(rng, c.rows, c.inner, c.digits, va),
                                       b = longCells(rng, c.inner, c.cols, c.digits, vb);
        for (int mode : {0, 1}) {
            ModeScope scope(mode);
            const KV_Matrix p = KV_Matrix(a, c.rows, c.inner) * KV_Matrix(b, c.inner, c.cols);
            ASSERT_EQ(p.size, c.rows * c.cols);
            for (size_t i = 0; i < c.rows; i++)
                for (size_t j = 0; j < c.cols; j++) {
                    mpz_class exact = 0;
                    for (size_t k = 0; k < c.inner; k++)
                        exact += va[i * c.inner + k].get_num() * vb[k * c.cols + j].get_num();
                    ASSERT_EQ(p.cells[i * c.cols + j], exact.get_str()) << c.rows << "x" << c.inner << " cell " << i << "," << j;
                }
        }
    }

    // powers: squarings of long cells, or residues of the power's bound
    const struct {
        size_t n, digits;
        uint64_t e;
    } powers[] = {{2, 4000, 3}, {2, 1500, 6}, {6, 200, 5}, {4, 30, 9}};
    for (const auto &c : powers) {
        Grid v;
        const std::vector<std::string> cells = longCells(rng, c.n, c.n, c.digits, v);
        std::vector<mpz_class> x(c.n * c.n), base(x.size());
        for (size_t k = 0; k < x.size(); k++) base[k] = x[k] = v[k].get_num();
        for (uint64_t e = 1; e < c.e; e++) {
            std::vector<mpz_class> y(x.size(), 0);
            for (size_t i = 0; i < c.n; i++)
                for (size_t j = 0; j < c.n; j++)
                    for (size_t k = 0; k < c.n; k++) y[i * c.n + j] += x[i * c.n + k] * base[k * c.n + j];
            x = y;
        }
        const KV_Matrix p = matrixPower(KV_Matrix(cells, c.n, c.n), c.e);
        ASSERT_EQ(p.size, c.n * c.n);
        for (size_t k = 0; k < x.size(); k++) EXPECT_EQ(p.cells[k], x[k].get_str()) << c.n << "^" << c.e << " cell " << k;
    }

    // determinants and inverses; `pivotless`: the first column zero but in the last row, so that
    // the steps exchange rows; `singular`: the last row repeats the first
    const struct {
        size_t n, digits;
        bool bareiss, pivotless, singular;
    } squares[] = {{2, 3000, true, false, false},  {3, 2000, true, true, false},  {3, 2000, true, false, true},
                   {4, 800, true, false, false},   {12, 300, false, false, false}, {12, 300, false, true, false},
                   {16, 60, false, false, true},   {24, 20, false, false, false}};
    for (const auto &c : squares) {
        Grid values;
        std::vector<std::string> cells = longCells(rng, c.n, c.n, c.digits, values);
        if (c.pivotless)
            for (size_t i = 0; i + 1 < c.n; i++) cells[i * c.n] = "0", values[i * c.n] = 0;
        if (c.singular)
            for (size_t j = 0; j < c.n; j++) cells[(c.n - 1) * c.n + j] = cells[j], values[(c.n - 1) * c.n + j] = values[j];
        const std::string shown = std::to_string(c.n) + "x" + std::to_string(c.n) + " of " + std::to_string(c.digits);
        const std::vector<value::Integer> B = integersOf(values);
        double bound = 0;
        for (size_t i = 0; i < c.n; i++) {
            mpz_class row = 0;
            for (size_t j = 0; j < c.n; j++) row += values[i * c.n + j].get_num() * values[i * c.n + j].get_num();
            bound += double(mpz_sizeinbase(row.get_mpz_t(), 2)) / 2;
        }
        EXPECT_EQ(matrix_exact::bareissPays(B, c.n, bound, false), c.bareiss) << shown;
        Grid inverse;
        const mpq_class det = gaussJordan(values, c.n, inverse);
        EXPECT_EQ(value::text(matrix_exact::bareissDeterminant(B, c.n)), text(det)) << shown;
        for (int mode : {0, 1}) {
            ModeScope scope(mode);
            EXPECT_EQ(KV_Matrix(cells, c.n, c.n).determinant(), text(det)) << shown << " mode " << mode;
        }
        ModeScope fractions(1);
        std::ostringstream why;
        const KV_Matrix inv = KV_Matrix(cells, c.n, c.n).inverse(why);
        if (det == 0) {
            EXPECT_EQ(inv.size, 0u) << shown;
            continue;
        }
        ASSERT_EQ(inv.size, c.n * c.n) << shown;
        for (size_t k = 0; k < inv.size; k++)
            EXPECT_EQ(det == 1 && inv.cells[k] == "-0" ? "0" : inv.cells[k], text(inverse[k])) << shown << " cell " << k;
        value::Integer d;
        std::vector<value::Integer> adj;
        matrix_exact::bareissAdjugate(B, c.n, d, adj);
        EXPECT_EQ(value::text(d), text(det)) << shown;
        for (size_t k = 0; k < adj.size(); k++)
            EXPECT_EQ(value::text(adj[k]), text(mpq_class(inverse[k] * det))) << shown << " adjugate " << k;
    }
}

// The products of long cells added up in the transform domain: rectangular and square
// factors (a square transformed once), cells of unequal lengths, zero and negative cells, a
// zero row, a factor in words, and enough inner terms for the bound to take shorter pieces;
// inner products whose transforms pass the cache, summed in tiles a chunk of points at a time.
// Every entry is the exact value (GMP).
TEST(MatrixOracle, LongCellsInTheTransformDomain) {
    oracle::Rng rng = oracle::rngFor(8081);
    const struct {
        size_t rows, inner, cols, digits, digitsB;
        bool square, zeroRow;
    } cases[] = {{1, 1, 1, 1000, 1000, false, false}, {3, 7, 2, 1000, 1000, false, true},
                 {10, 10, 10, 1000, 1000, true, false}, {4, 5, 3, 100, 2500, false, false},
                 {2, 40, 2, 2000, 2000, false, false},  {5, 6, 4, 1000, 12, false, false},
                 {6, 6, 6, 300, 300, true, true},       {18, 70, 3, 1000, 1000, false, false}};
    for (const auto &c : cases) {
        Grid va, vb;
        std::vector<std::string> ta = longCells(rng, c.rows, c.inner, c.digits, va),
                                 tb = longCells(rng, c.inner, c.cols, c.digitsB, vb);
        if (c.zeroRow)
            for (size_t k = 0; k < c.inner; k++) ta[k] = "0", va[k] = 0;
        if (c.square) tb = ta, vb = va;
        matrix_words::IntegerMatrix a, b, p;
        ASSERT_TRUE(matrix_words::readCanonicalIntegers(ta, c.rows, c.inner, a));
        ASSERT_TRUE(matrix_words::readCanonicalIntegers(tb, c.inner, c.cols, b));
        const std::string shown = std::to_string(c.rows) + "x" + std::to_string(c.inner) + "x" + std::to_string(c.cols) +
                                  " of " + std::to_string(c.digits);
        ASSERT_TRUE(matrix_words::transformProduct(a, c.square ? a : b, p)) << shown;
        ASSERT_EQ(p.rows * p.cols, c.rows * c.cols) << shown;
        for (size_t i = 0; i < c.rows; i++)
            for (size_t j = 0; j < c.cols; j++) {
                mpz_class exact = 0;
                for (size_t k = 0; k < c.inner; k++) exact += va[i * c.inner + k].get_num() * vb[k * c.cols + j].get_num();
                std::string entry;
                p.appendText(i * c.cols + j, entry);
                EXPECT_EQ(entry, exact.get_str()) << shown << " cell " << i << "," << j;
            }
    }
}

// The inverse of a large matrix reduces each quotient by the determinant through the
// determinant's small primes once the rest of it is known prime to every cell; where a prime
// past 2^16 of the determinant divides cells (the first column its multiples, or a
// denominator), or the small part passes a word, the gcds take their other roads. Every
// cell is the exact value (GMP), in both modes, on integer and on fraction cells.
TEST(MatrixOracle, QuotientsByLargeDeterminants) {
    oracle::Rng rng = oracle::rngFor(9090);
    const struct {
        const char *shape;
        size_t n;
        long firstColumn, firstDen, den;  // den: denominators 1..den elsewhere
    } cases[] = {
        {"digits", 32, 1, 1, 1},
        {"first column times a prime past 2^16", 21, 1000003, 1, 1},
        {"first column times two primes below 2^16", 20, 65521L * 65519L, 1, 1},
        {"fractions", 20, 1, 1, 12},
        {"first column over a prime past 2^16", 20, 1, 1000003, 12},
        // fewer cells than the test takes: the long gcds
        {"first column times two primes below 2^16, 19 rows", 19, 65521L * 65519L, 1, 1},
        {"fractions, 19 rows", 19, 1, 1, 12},
    };
    for (const auto &c : cases) {
        std::vector<std::string> cells(c.n * c.n);
        Grid values(cells.size());
        for (size_t k = 0; k < cells.size(); k++) {
            const bool first = k % c.n == 0;
            const long num = (long(rng() % 19) - 9) * (first ? c.firstColumn : 1);
            const long den = first && c.firstDen > 1 ? c.firstDen : 1 + long(rng() % uint64_t(c.den));
            values[k] = mpq_class(num, den);
            values[k].canonicalize();
            cells[k] = text(values[k]);
        }
        Grid inverse;
        const mpq_class det = gaussJordan(values, c.n, inverse);
        ASSERT_NE(det, 0) << c.shape;
        for (int mode : {0, 1}) {
            ModeScope scope(mode);
            std::ostringstream why;
            const KV_Matrix inv = KV_Matrix(cells, c.n, c.n).inverse(why);
            ASSERT_EQ(inv.size, c.n * c.n) << c.shape;
            for (size_t k = 0; k < inv.size; k++) {
                value::Rational exact;
                ASSERT_TRUE(value::readFraction(text(inverse[k]), "|", exact));
                EXPECT_EQ(inv.cells[k], mode == 1 ? text(inverse[k]) : matrix_exact::numericalText(exact))
                    << c.shape << " mode " << mode << " cell " << k;
            }
        }
    }
}

// A*A reads its cells once for both factors, whether the line names one matrix twice or two
// matrices of the same cells: integer cells in words, in 128 bits and in limbs (fraction cells
// keep a row scale for the left factor and a column scale for the right). Every entry is the
// exact value (GMP), in both modes.
TEST(MatrixOracle, SquaresOfOneMatrix) {
    oracle::Rng rng = oracle::rngFor(7070);
    for (size_t digits : {3, 30, 300})
        for (size_t n : {3, 10}) {
            Grid v;
            const std::vector<std::string> cells = longCells(rng, n, n, digits, v);
            for (int mode : {0, 1}) {
                ModeScope scope(mode);
                const KV_Matrix a(cells, n, n);
                const KV_Matrix one = a * a, two = a * KV_Matrix(cells, n, n);
                ASSERT_EQ(one.size, n * n);
                ASSERT_EQ(two.size, n * n);
                for (size_t i = 0; i < n; i++)
                    for (size_t j = 0; j < n; j++) {
                        mpz_class exact = 0;
                        for (size_t k = 0; k < n; k++) exact += v[i * n + k].get_num() * v[k * n + j].get_num();
                        EXPECT_EQ(one.cells[i * n + j], exact.get_str()) << n << " rows of " << digits << " digits";
                        EXPECT_EQ(two.cells[i * n + j], exact.get_str()) << n << " rows of " << digits << " digits";
                    }
            }
        }
    ModeScope fractions(1);
    const size_t n = 4;
    std::vector<std::string> cells(n * n);
    Grid v(n * n);
    for (size_t k = 0; k < cells.size(); k++) {
        v[k] = mpq_class(long(rng() % 19) - 9, 1 + long(rng() % 12));
        v[k].canonicalize();
        cells[k] = text(v[k]);
    }
    const KV_Matrix a(cells, n, n);
    const KV_Matrix p = a * a;
    ASSERT_EQ(p.size, n * n);
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            mpq_class exact = 0;
            for (size_t k = 0; k < n; k++) exact += v[i * n + k] * v[k * n + j];
            EXPECT_EQ(p.cells[i * n + j], text(exact)) << "fractions, cell " << i << "," << j;
        }
}

namespace {

// The product of the cells' values (GMP), cell (i, j) of rows x inner times inner x cols.
mpz_class exactCell(const Grid &a, const Grid &b, size_t i, size_t j, size_t inner, size_t cols) {
    mpz_class sum = 0;
    for (size_t k = 0; k < inner; k++) sum += a[i * inner + k].get_num() * b[k * cols + j].get_num();
    return sum;
}

// rows x inner and inner x cols factors whose every cell is +-(10^digits - 1), the largest of
// its limbs: of one sign (pattern 0), the right one negative (1), or with the signs alternating
// along the inner index (2).
struct Factors {
    Grid va, vb;
    std::vector<std::string> a, b;
};
Factors ninesFactors(size_t digits, size_t rows, size_t inner, size_t cols, int pattern) {
    mpz_class top = 1;
    for (size_t d = 0; d < digits; d++) top *= 10;
    top -= 1;
    Factors f{Grid(rows * inner), Grid(inner * cols), {}, {}};
    for (size_t k = 0; k < f.va.size(); k++) {
        f.va[k] = pattern == 2 && (k % inner) % 2 ? mpz_class(-top) : top;
        f.a.push_back(mpz_class(f.va[k].get_num()).get_str());
    }
    for (size_t k = 0; k < f.vb.size(); k++) {
        f.vb[k] = pattern == 1 || (pattern == 2 && (k / cols) % 3 == 0) ? mpz_class(-top) : top;
        f.b.push_back(mpz_class(f.vb[k].get_num()).get_str());
    }
    return f;
}

// [a0, a1] [b0; b1] whose products cancel to 0, -1 or 1 whatever their limbs, and differences
// of a power of ten and 1 that borrow through every limb, of either sign.
struct TwoByTwo {
    mpz_class a0, a1, b0, b1;
};
std::vector<TwoByTwo> cancellingSums(const mpz_class &x, const mpz_class &power) {
    return {{x, 1, x, -(x * x)}, {x, 1, x, -(x * x) - 1}, {x, 1, x, -(x * x) + 1}, {-x, 1, x, x * x - 1},
            {power, -1, 1, 1},   {-power, 1, 1, 1},      {power, -1, power, 1}};
}

void expectShortProduct(const std::vector<std::string> &a, const Grid &va, const std::vector<std::string> &b,
                        const Grid &vb, size_t rows, size_t inner, size_t cols, const std::string &shown) {
    matrix_words::IntegerMatrix x, y;
    ASSERT_TRUE(matrix_words::readCanonicalIntegers(a, rows, inner, x)) << shown;
    ASSERT_TRUE(matrix_words::readCanonicalIntegers(b, inner, cols, y)) << shown;
    const matrix_words::IntegerMatrix c = matrix_words::shortCellProduct(x, y);
    std::vector<std::string> texts;
    matrix_words::shortCellProductTexts(x, y, texts);
    ASSERT_EQ(c.rows * c.cols, rows * cols) << shown;
    ASSERT_EQ(texts.size(), rows * cols) << shown;
    for (size_t i = 0; i < rows; i++)
        for (size_t j = 0; j < cols; j++) {
            std::string cell;
            c.appendText(i * cols + j, cell);
            const std::string exact = exactCell(va, vb, i, j, inner, cols).get_str();
            ASSERT_EQ(cell, exact) << shown << " cell " << i << "," << j;
            ASSERT_EQ(texts[i * cols + j], exact) << shown << " cell " << i << "," << j << " as text";
        }
}

}  // namespace

// Short cells summed in limbs of 18 digits: cells held in words, in 128 bits or in limbs on
// either side, of unequal lengths with zeros and both signs, inner sizes whose column sums
// are settled in several blocks, strides on either side of the unrolled ones, and sums that
// cancel to zero or change sign across limbs.
TEST(MatrixOracle, ShortCellProducts) {
    oracle::Rng rng = oracle::rngFor(8081);
    const struct {
        size_t rows, inner, cols, digitsA, digitsB;
    } cases[] = {{3, 4, 5, 18, 300}, {4, 120, 3, 30, 30},   {5, 7, 4, 100, 60}, {10, 10, 10, 100, 100},
                 {2, 20, 3, 288, 288}, {1, 3, 1, 700, 500}, {6, 3, 2, 40, 2},
                 // factors of unequal strides (both take the longer), the longest unrolled
                 // stride beside the first beyond it, and one cell each
                 {3, 12, 2, 2, 287},  {2, 19, 3, 288, 36},  {1, 1, 1, 288, 289}, {1, 1, 1, 9, 10}};
    for (const auto &c : cases) {
        Grid va, vb;
        const std::vector<std::string> a = longCells(rng, c.rows, c.inner, c.digitsA, va),
                                       b = longCells(rng, c.inner, c.cols, c.digitsB, vb);
        expectShortProduct(a, va, b, vb, c.rows, c.inner, c.cols,
                           std::to_string(c.rows) + "x" + std::to_string(c.inner) + "x" + std::to_string(c.cols) + " of " +
                               std::to_string(c.digitsA) + "/" + std::to_string(c.digitsB));
    }

    const mpz_class nines("999999999999999999999999999999999999999999999999999999", 10);
    const mpz_class power = nines + 1, x("123456789012345678901234567890123456789", 10);
    std::vector<TwoByTwo> sums = cancellingSums(x, power);
    sums.push_back({nines, 1, -nines, nines * nines});
    sums.push_back({power * power, -1, -1, 1});
    for (const auto &s : sums) {
        const Grid va{s.a0, s.a1}, vb{s.b0, s.b1};
        expectShortProduct({s.a0.get_str(), s.a1.get_str()}, va, {s.b0.get_str(), s.b1.get_str()}, vb, 1, 2, 1,
                           s.a0.get_str() + " " + s.a1.get_str() + " " + s.b0.get_str() + " " + s.b1.get_str());
    }

    // every cell 10^d - 1 (the largest of its limbs), so that each block's column sums and the
    // pair sums of cells are as large as they get: of one sign, of opposite signs, and with the
    // sign alternating along the inner index, for inner sizes odd and even across many blocks
    for (const auto &[digits, inner] :
         {std::pair<size_t, size_t>{18, 61}, {18, 241}, {36, 4}, {108, 9}, {108, 45}, {144, 25}, {90, 40}}) {
        for (int pattern = 0; pattern < 3; pattern++) {
            const size_t rows = 3, cols = 2;
            const Factors f = ninesFactors(digits, rows, inner, cols, pattern);
            expectShortProduct(f.a, f.va, f.b, f.vb, rows, inner, cols,
                               "nines of " + std::to_string(digits) + " digits, inner " + std::to_string(inner) +
                                   ", signs " + std::to_string(pattern));
        }
    }
}

// Cells of up to 105 digits on 52-bit vector products, four columns of the product at once:
// every cell against GMP for random cells of every length in limbs of 15 digits, widths that
// leave lanes empty, inner sizes settled in one block and in several, squares read once, the
// largest cells of one sign, of both and of alternating signs (the raised limbs' terms then
// largest), and sums that cancel to 0 or +-1 or borrow through every limb. Skipped where the
// processor has no such products (the limbs of 18 digits then take these cells, above).
TEST(MatrixOracle, ShortCellProductsOnLanes) {
    if (!kernels::processorHas(kernels::Set::Avx512Ifma)) GTEST_SKIP() << "no 52-bit vector products here";
    const kernels::ScopedSetting widest(kernels::Setting::Avx512);
    auto expectLanes = [](const std::vector<std::string> &a, const Grid &va, const std::vector<std::string> &b,
                          const Grid &vb, size_t rows, size_t inner, size_t cols, const std::string &shown) {
        ASSERT_TRUE(matrix_words::laneCellsFit(a, b)) << shown;
        std::vector<std::string> texts;
        matrix_words::laneCellProductTexts(a, b, rows, inner, cols, texts);
        ASSERT_EQ(texts.size(), rows * cols) << shown;
        for (size_t i = 0; i < rows; i++)
            for (size_t j = 0; j < cols; j++)
                ASSERT_EQ(texts[i * cols + j], exactCell(va, vb, i, j, inner, cols).get_str())
                    << shown << " cell " << i << "," << j;
    };
    oracle::Rng rng = oracle::rngFor(8083);
    const struct {
        size_t rows, inner, cols, digitsA, digitsB;
        bool square;
    } cases[] = {{1, 1, 1, 1, 1, false},        {3, 5, 7, 15, 16, false},    {10, 10, 10, 100, 100, true},
                 {5, 129, 6, 105, 105, false},  {4, 300, 9, 30, 105, false}, {9, 2, 1, 105, 1, false},
                 {13, 13, 13, 45, 45, true},    {2, 7, 13, 60, 90, false},   {6, 6, 6, 14, 14, true}};
    for (const auto &c : cases) {
        Grid va, vb;
        const std::vector<std::string> a = longCells(rng, c.rows, c.inner, c.digitsA, va);
        const std::vector<std::string> b = c.square ? a : longCells(rng, c.inner, c.cols, c.digitsB, vb);
        if (c.square) vb = va;
        expectLanes(a, va, c.square ? a : b, vb, c.rows, c.inner, c.cols,
                    std::to_string(c.rows) + "x" + std::to_string(c.inner) + "x" + std::to_string(c.cols) + " of " +
                        std::to_string(c.digitsA) + "/" + std::to_string(c.digitsB));
    }

    for (const auto &[digits, inner] : {std::pair<size_t, size_t>{15, 1}, {15, 128}, {105, 129}, {105, 257}, {60, 9}}) {
        for (int pattern = 0; pattern < 3; pattern++) {
            const size_t rows = 3, cols = 5;
            const Factors f = ninesFactors(digits, rows, inner, cols, pattern);
            expectLanes(f.a, f.va, f.b, f.vb, rows, inner, cols,
                        "nines of " + std::to_string(digits) + ", inner " + std::to_string(inner) + ", signs " +
                            std::to_string(pattern));
        }
    }

    // the sums that cancel within 105 digits, and zeros
    std::vector<TwoByTwo> sums = cancellingSums(mpz_class("123456789012345678901234567890123456789012345678901", 10),
                                                mpz_class("1" + std::string(90, '0'), 10));
    sums.push_back({0, 0, 0, 0});
    for (const auto &s : sums) {
        const Grid va{s.a0, s.a1}, vb{s.b0, s.b1};
        expectLanes({s.a0.get_str(), s.a1.get_str()}, va, {s.b0.get_str(), s.b1.get_str()}, vb, 1, 2, 1,
                    s.a0.get_str() + " " + s.a1.get_str() + " " + s.b0.get_str() + " " + s.b1.get_str());
    }

    // beyond 105 digits the lanes decline, and switched off they decline everything
    const std::vector<std::string> longest{std::string(105, '9')}, longer{std::string(106, '9')};
    EXPECT_TRUE(matrix_words::laneCellsFit(longest, longest));
    EXPECT_FALSE(matrix_words::laneCellsFit(longest, longer));
    const kernels::ScopedSetting narrower(kernels::Setting::Avx2);
    EXPECT_FALSE(matrix_words::laneCellsFit(longest, longest));
}

// Short cells read straight from their texts into limbs: squares (whose columns are taken from
// the rows read once) and products of two matrices, inner sizes odd and even, zeros and both
// signs, the longest cells the road takes. Cells the road does not read give false and write
// nothing: texts not canonical, all within 128 bits, or longer than the road's cells.
TEST(MatrixOracle, ShortCellProductsFromTexts) {
    oracle::Rng rng = oracle::rngFor(8082);
    const struct {
        size_t rows, inner, cols, digitsA, digitsB;
        bool square;
    } cases[] = {{10, 10, 10, 100, 100, true}, {7, 7, 7, 60, 60, true},     {5, 5, 5, 288, 288, true},
                 {6, 9, 4, 100, 70, false},    {8, 4, 3, 40, 250, false},  {4, 3, 6, 120, 45, false}};
    for (const auto &c : cases) {
        Grid va, vb;
        const std::vector<std::string> a = longCells(rng, c.rows, c.inner, c.digitsA, va);
        const std::vector<std::string> b = c.square ? a : longCells(rng, c.inner, c.cols, c.digitsB, vb);
        if (c.square) vb = va;
        const std::string shown = std::to_string(c.rows) + "x" + std::to_string(c.inner) + "x" + std::to_string(c.cols) +
                                  " of " + std::to_string(c.digitsA) + "/" + std::to_string(c.digitsB);
        // in limbs of 18 digits, then on the vector lanes where there are any
        for (const bool lanes : {false, true}) {
            const kernels::ScopedSetting loops(lanes ? kernels::Setting::Avx512 : kernels::Setting::Avx2);
            std::vector<std::string> texts;
            ASSERT_TRUE(matrix_words::productTexts(a, c.rows, c.inner, b, c.cols, c.square, texts)) << shown;
            ASSERT_EQ(texts.size(), c.rows * c.cols) << shown;
            for (size_t i = 0; i < c.rows; i++)
                for (size_t j = 0; j < c.cols; j++)
                    ASSERT_EQ(texts[i * c.cols + j], exactCell(va, vb, i, j, c.inner, c.cols).get_str())
                        << shown << " cell " << i << "," << j << (lanes ? " on lanes" : "");
        }
    }

    const std::string long40 = "1234567890123456789012345678901234567890";
    const struct {
        std::vector<std::string> cells;
        const char *why;
    } declined[] = {{{long40, "007", "1", "2"}, "leading zeros"},
                    {{long40, "-0", "1", "2"}, "negative zero"},
                    {{long40, "+3", "1", "2"}, "a plus sign"},
                    {{long40, "1|2", "1", "2"}, "a fraction"},
                    {{long40.substr(2), "5", "-1", "2"}, "all within 128 bits"},
                    {{std::string(289, '7'), "5", "-1", "2"}, "longer than the road's cells"}};
    for (const auto &d : declined) {
        std::vector<std::string> texts{"untouched"};
        EXPECT_FALSE(matrix_words::productTexts(d.cells, 2, 2, d.cells, 2, true, texts)) << d.why;
        EXPECT_EQ(texts, std::vector<std::string>{"untouched"}) << d.why;
    }
}

namespace {

// A decimal of two places from -9.99 to 9.99 and its value.
std::string hundredths(oracle::Rng &rng, mpq_class &value) {
    const long a = long(rng() % 1999) - 999, m = a < 0 ? -a : a;
    value = mpq_class(a, 100);
    value.canonicalize();
    return (a < 0 ? "-" : "") + std::to_string(m / 100) + "." + (m % 100 < 10 ? "0" : "") + std::to_string(m % 100);
}

// An exact value whose denominator divides a power of ten, written with the fewest decimals.
std::string endingDecimal(const mpq_class &q) {
    mpz_class num = abs(q.get_num()), den = q.get_den();
    size_t places = 0;
    while (den != 1 && places < 100000) {
        const mpz_class g = gcd(den, 10);
        den /= g;
        num *= 10 / g;
        places++;
    }
    std::string digits = num.get_str();
    if (places > 0) {
        if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
        digits.insert(digits.size() - places, ".");
    }
    return (q < 0 ? "-" : "") + digits;
}

}  // namespace

// Decimal cells in decimal mode: the determinant is exact, written with the decimals its value
// needs; in fraction mode the inverse of decimals and typed quotients is the reduced exact one.
TEST(MatrixOracle, DecimalAndQuotientCellsAreExact) {
    oracle::Rng rng = oracle::rngFor(9731);
    for (size_t n : {3u, 11u, 30u, 45u}) {
        std::vector<std::string> cells(n * n);
        Grid values(n * n);
        for (size_t k = 0; k < n * n; k++) {
            if (k % 3 == 2) {  // a typed quotient
                const long a = long(rng() % 19) - 9, b = 1 + long(rng() % 9);
                cells[k] = std::to_string(a) + "/" + std::to_string(b);
                values[k] = mpq_class(a, b);
                values[k].canonicalize();
            } else {
                cells[k] = hundredths(rng, values[k]);
            }
        }
        // the determinant of the decimals alone (quotients would not end)
        std::vector<std::string> decimals = cells;
        Grid decimalValues = values;
        for (size_t k = 2; k < n * n; k += 3) decimals[k] = hundredths(rng, decimalValues[k]);
        Grid inverse;
        {
            ModeScope mode(0);
            const mpq_class det = gaussJordan(decimalValues, n, inverse);
            EXPECT_EQ(KV_Matrix(decimals, n, n).determinant(), endingDecimal(det)) << "order " << n;
        }
        ModeScope mode(1);
        const mpq_class det = gaussJordan(values, n, inverse);
        ASSERT_NE(det, 0) << "order " << n;
        std::ostringstream why;
        const KV_Matrix inv = KV_Matrix(cells, n, n).inverse(why);
        ASSERT_EQ(inv.size, n * n) << "order " << n;
        for (size_t k = 0; k < n * n; k++)
            EXPECT_EQ(inv.cells[k], inverse[k] == 0 ? inv.cells[k] : text(inverse[k])) << "order " << n << " cell " << k;
    }
}

namespace {

// q rounded half up (on the magnitude) at `places` decimals, every place written; a value that
// rounds to zero has no sign.
std::string roundedHalfUp(const mpq_class &q, unsigned places) {
    mpz_class scale, m;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, places);
    const mpz_class num = abs(q.get_num()) * scale, den = q.get_den();
    m = num / den;
    if (2 * (num - m * den) >= den) m++;
    std::string digits = m.get_str();
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    if (places > 0) digits.insert(digits.size() - places, ".");
    return (q < 0 && m != 0 ? "-" : "") + digits;
}

// Whether q's decimal expansion ends within `places` decimals: its denominator divides 10^places.
bool endsWithin(const mpq_class &q, unsigned places) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, places);
    return mpz_divisible_p(power.get_mpz_t(), q.get_den().get_mpz_t()) != 0;
}

mpq_class decimalValue(const std::string &cell) {
    const size_t point = cell.find('.');
    if (point == std::string::npos) return mpq_class(mpz_class(cell, 10));
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, cell.size() - point - 1);
    mpq_class q(mpz_class(cell.substr(0, point) + cell.substr(point + 1), 10), power);
    q.canonicalize();
    return q;
}

// "0.000...0d" with d at the given decimal place.
std::string atPlace(unsigned place, const std::string &digits) {
    return "0." + std::string(place - 1, '0') + digits;
}

}  // namespace

// Inverses of decimal cells in decimal mode, each cell kept exact (a decimal where it ends
// within the precision, else the reduced fraction) and shown rounded once, half up: cells whose
// expansion is ...4999, ...5000 or ...5001 at the precision's place, negative ones, denominators
// 2^a 5^b on each side of the precision, a nearly singular and a singular matrix, rows of plain
// decimals on each side of what is read at once, and random hundredths (400 cells and more: the
// gcds that learn from all the cells).
TEST(MatrixOracle, DecimalInversesShownAtThePrecision) {
    oracle::Rng rng = oracle::rngFor(4417);
    ModeScope mode(0);
    for (const unsigned p : {1u, 8u, 30u, 100u}) {
        const PrecisionScope precision{int32_t(p)};
        const auto power = [](unsigned base, unsigned e) {
            mpz_class v;
            mpz_ui_pow_ui(v.get_mpz_t(), base, e);
            return v.get_str();
        };
        std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
            // -u/2 at the place p: ...5 exactly, just under and just over it
            {"tie", {"1", atPlace(p, "7"), "0", "0", "2", "0", "0", "0", "3"}},
            {"under a tie", {"1", atPlace(p, "69998"), "0", "0", "2", "0", "0", "0", "3"}},
            {"over a tie", {"1", atPlace(p, "70002"), "0", "0", "2", "0", "0", "0", "3"}},
            {"negative tie", {"-1", "-" + atPlace(p, "3"), "0", "0", "2", "0", "0", "0", "0.3"}},
            // 1/2^p and 1/5^p end at the precision, 1/2^(p+1) and 1/5^(p+1) one place past it
            {"twos", {power(2, p), "0", "0", "0", power(2, p + 1), "0", "0", "0", "0.3"}},
            {"fives", {power(5, p), "0", "0", "0", power(5, p + 1), "0", "0", "0", "-0.7"}},
            {"nearly singular", {"3", "3", "0", "1", "1." + std::string(p + 2, '0') + "1", "0", "0", "0", "1"}},
        };
        // hundredths of 10 and 11 rows are inverted in 128 bits, of 12 and more in binary words
        for (size_t n : {5u, 10u, 11u, 12u, 20u, 21u}) {
            std::vector<std::string> cells(n * n);
            Grid ignored(1);
            for (std::string &c : cells) c = hundredths(rng, ignored[0]);
            cases.push_back({"hundredths " + std::to_string(n), cells});
        }
        // plain decimals are read straight into rows scaled by ten to their most places: scales
        // past the lcm of the denominators, leading zeros, a negative zero and integer cells
        // among them; a row whose scaled cells would pass 18 digits, and rows of 18 digits
        // whose adjugate passes the words, take the road of the exact values
        cases.push_back({"scales past the denominators", {"1.50", "2.5", "0.250", "-0.00", "007.50", "3", "1", "0.5", "-2"}});
        cases.push_back({"a scaled cell past 18 digits", {"12345678901234567.8", "0.01", "1", "2", "-3.5", "0", "1", "1", "1"}});
        cases.push_back({"rows of 18 digits",
                         {"123456789012345678", "987654321098765432", "1", "-555555555555555555", "7", "1", "0.25", "3", "1.5"}});
        // cells of the inverse whose integer parts pass a word (10^22 and more)
        cases.push_back({"integer parts past a word",
                         {"0.0000000000000000000003", "1", "0", "0", "0.0000000000000000000007", "0", "0", "2.5", "9"}});
        for (const auto &[name, cells] : cases) {
            const size_t n = cells.size() == 9 ? 3 : size_t(std::lround(std::sqrt(double(cells.size()))));
            Grid values(cells.size()), inverse;
            for (size_t k = 0; k < cells.size(); k++) values[k] = decimalValue(cells[k]);
            ASSERT_NE(gaussJordan(values, n, inverse), 0) << name;
            std::ostringstream why;
            const KV_Matrix inv = KV_Matrix(cells, n, n).inverse(why);
            ASSERT_EQ(inv.size, n * n) << name << " at " << p;
            for (size_t k = 0; k < inv.size; k++) {
                const mpq_class &exact = inverse[k];
                const std::string &kept = inv.cells[k];
                if (exact.get_den() == 1 || endsWithin(exact, p)) {
                    EXPECT_EQ(kept, exact.get_den() == 1 ? exact.get_num().get_str() : endingDecimal(exact))
                        << name << " at " << p << " cell " << k;
                    continue;
                }
                EXPECT_EQ(kept, text(exact)) << name << " at " << p << " cell " << k;
                EXPECT_EQ(shownCell(kept), roundedHalfUp(exact, p)) << name << " at " << p << " cell " << k;
            }
            // the answer shows the same texts: at the precision of the inverse (the shown texts
            // made with its cells), and at another one (each quotient read back), where the
            // texts made with the cells no longer hold
            for (const unsigned shownAt : {p, p + 7}) {
                const PrecisionScope shownPrecision{int32_t(shownAt)};
                std::string expected;
                for (size_t k = 0; k < inv.size; k++) {
                    const mpq_class &exact = inverse[k];
                    const bool quotient = exact.get_den() != 1 && !endsWithin(exact, p);
                    expected += quotient ? oracle::shownQuotient(exact, int(shownAt)) : inv.cells[k];
                    expected += (k + 1) % n == 0 ? "\t\n" : "\t";
                }
                std::ostringstream shown;
                writeShownCells(shown, inv);
                EXPECT_EQ(shown.str(), expected) << name << " at " << p << " shown at " << shownAt;
            }
        }
        // a singular matrix has none
        std::ostringstream why;
        EXPECT_EQ(KV_Matrix(std::vector<std::string>{"1.5", "3", "-0.5", "-1"}, 2, 2).inverse(why).size, 0u) << p;
    }
}

// The digits of magnitudes of up to 128 bits, as every exact cell in words is written: each
// side of the powers of ten (where a word's count of digits changes), of 2^64 (a word of
// twenty digits, the split into parts of nineteen) and the largest, and random lengths.
TEST(MatrixOracle, WideMagnitudesWrittenInDigits) {
    oracle::Rng rng = oracle::rngFor(5129);
    const auto wide = [](const mpz_class &v) {
        unsigned __int128 w = 0;
        for (const char c : v.get_str()) w = w * 10 + unsigned(c - '0');
        return w;
    };
    std::vector<mpz_class> values = {0, 1, 9};
    for (unsigned e = 1; e <= 38; e++) {
        mpz_class power;
        mpz_ui_pow_ui(power.get_mpz_t(), 10, e);
        for (long d : {-1L, 0L, 1L}) values.push_back(power + d);
    }
    for (unsigned e : {63u, 64u, 127u, 128u})
        for (long d : {-1L, 0L, 1L}) {
            const mpz_class v = (mpz_class(1) << e) + d;
            if (v < (mpz_class(1) << 128)) values.push_back(v);
        }
    // nineteen digits a chunk, split off by a reciprocal: chunks at their ends beside the
    // largest and smallest quotients
    for (const char *q : {"1", "9999999999999999999", "18446744073709551615", "34028236692093846346"})
        for (const char *r : {"0", "1", "5000000000000000000", "9999999999999999999"}) {
            const mpz_class v = mpz_class(q, 10) * mpz_class("10000000000000000000", 10) + mpz_class(r, 10);
            if (v < (mpz_class(1) << 128)) values.push_back(v);
        }
    for (size_t k = 0; k < 200; k++) {
        mpz_class v = 0;
        for (int half = 0; half < 4; half++) v = (v << 32) + mpz_class(static_cast<unsigned long>(rng() >> 32));
        values.push_back(v >> (rng() % 128));
    }
    for (const mpz_class &v : values) {
        ASSERT_LT(mpz_sizeinbase(v.get_mpz_t(), 2), 129u);
        std::string digits = "x";
        matrix_words::appendMagnitude(wide(v), digits);
        EXPECT_EQ(digits, "x" + v.get_str()) << v.get_str();
    }
}

// Quotient cells "p|q" shown at the precision, rounded on binary words while both parts fit
// eight words (154 digits) and the integer part one, on limbs beyond: ties at the precision's
// place and one unit either side, values that end within it or just past it, integer parts
// on both sides of 2^64, parts on both sides of eight words, and negative values that round
// to zero.
TEST(MatrixOracle, QuotientCellsShownOnWordsAndLimbs) {
    oracle::Rng rng = oracle::rngFor(6203);
    ModeScope mode(0);
    const auto power = [](unsigned base, unsigned e) {
        mpz_class v;
        mpz_ui_pow_ui(v.get_mpz_t(), base, e);
        return v;
    };
    const auto digits = [&rng](size_t count) {
        std::string d(1, char('1' + rng() % 9));
        while (d.size() < count) d += char('0' + rng() % 10);
        return d;
    };
    for (const unsigned p : {0u, 5u, 19u, 30u, 38u, 60u, 100u}) {
        const PrecisionScope precision{int32_t(p)};
        const mpz_class ten = power(10, p);
        std::vector<std::pair<mpz_class, mpz_class>> cases = {
            {2 * 12345 + 1, 2 * ten},      // a tie: ...5 at place p + 1
            {2 * 12345 * 1000 + 999, 2000 * ten}, {2 * 12345 * 1000 + 1001, 2000 * ten},
            {-(2 * 7 + 1), 2 * ten},       // a negative tie
            {-1, 3 * ten},                 // a negative value that rounds to zero
            {7, power(2, p)},              {7, power(2, p + 1)},  // ends at the precision, one place past it
            {3, power(5, p + 1)},          {-99999, 8 * ten},
            {power(2, 64) * 3 + 1, 3},     {power(2, 64) * 3 - 1, 3},  // integer parts on both sides of 2^64
            {mpz_class(digits(154)), mpz_class(digits(150))}, {mpz_class(digits(155)), mpz_class(digits(154))},
            {mpz_class(digits(40)), mpz_class(digits(153))},  {mpz_class(digits(160)), mpz_class(digits(159))},
        };
        for (size_t k = 0; k < 30; k++)
            cases.push_back({mpz_class(digits(1 + rng() % 60)) * (rng() % 2 ? 1 : -1), mpz_class(digits(2 + rng() % 60))});
        for (auto &[num, den] : cases) {
            mpq_class q(num, den);
            q.canonicalize();
            if (q.get_den() == 1) continue;  // an integer is no quotient cell
            const std::string cell = text(q);
            EXPECT_EQ(shownCell(cell), oracle::shownQuotient(q, int(p))) << cell << " at " << p;
        }
    }
}

// Integer matrices in decimal mode: each cell of the inverse is kept as the integer, the ending
// decimal or the reduced fraction, and shown as the exact value rounded once. Up to 16 rows
// and Hadamard's bound 2^125 the adjugate comes from two or three primes near 2^62 (10 rows of
// +-1000: 2^116; 11 rows: 2^129, past it), beyond from the primes below 2^26, joined in 128
// bits or in limbs. A singular matrix has none.
TEST(MatrixOracle, DecimalModeIntegerInversesOnBothSidesOf128Bits) {
    oracle::Rng rng = oracle::rngFor(7719);
    ModeScope mode(0);
    const struct {
        size_t n;
        long magnitude;
        Shape shape;
    } cases[] = {
        {2, 9, Shape::Random},     {4, 9, Shape::Random},     {16, 9, Shape::Random},  {17, 9, Shape::Random},
        {25, 9, Shape::Random},    {10, 1000, Shape::Signs},  {11, 1000, Shape::Signs}, {12, 100, Shape::Signs},
        {8, 1000, Shape::Unimodular}, {16, 9, Shape::Blocks}, {16, 9, Shape::Singular}, {25, 9, Shape::Singular},
    };
    for (const unsigned p : {8u, 30u}) {
        const PrecisionScope precision{int32_t(p)};
        for (const auto &c : cases) {
            const Grid values = integerMatrix(rng, c.n, c.magnitude, c.shape);
            std::vector<std::string> cells(values.size());
            for (size_t k = 0; k < values.size(); k++) cells[k] = values[k].get_str();
            SCOPED_TRACE(literal(KV_Matrix(cells, c.n, c.n)));
            Grid inverse;
            const mpq_class det = gaussJordan(values, c.n, inverse);
            std::ostringstream why;
            const KV_Matrix inv = KV_Matrix(cells, c.n, c.n).inverse(why);
            if (det == 0) {
                EXPECT_EQ(inv.size, 0u);
                continue;
            }
            ASSERT_EQ(inv.size, c.n * c.n);
            // a determinant whose reciprocal ends keeps the cofactors' decimal road
            if (endsWithin(mpq_class(1 / det), p)) continue;
            for (size_t k = 0; k < inv.size; k++) {
                const mpq_class &exact = inverse[k];
                const std::string kept = exact.get_den() == 1 ? exact.get_num().get_str()
                                         : endsWithin(exact, p) ? endingDecimal(exact)
                                                                : text(exact);
                EXPECT_EQ(inv.cells[k], kept) << "cell " << k;
                EXPECT_EQ(shownCell(inv.cells[k]), oracle::shownQuotient(exact, int(p))) << "cell " << k;
            }
        }
    }
}

namespace {

// The first primes below 2^26, counting down: those whose residues the inverses of decimal cells
// take first.
std::vector<mpz_class> primesBelow26(size_t count) {
    std::vector<mpz_class> primes;
    mpz_class p = (mpz_class(1) << 26) - 1;
    while (primes.size() < count) {
        if (mpz_probab_prime_p(p.get_mpz_t(), 30) != 0) primes.push_back(p);
        p -= 2;
    }
    return primes;
}

// A decimal of `places` places from the integer a (its value a / 10^places).
std::string decimalOf(const mpz_class &a, unsigned places) {
    std::string digits = mpz_class(abs(a)).get_str();
    if (places > 0) {
        if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
        digits.insert(digits.size() - places, ".");
    }
    return (a < 0 ? "-" : "") + digits;
}

// Decimal cells of two places, of n rows, whose inverse's values pass 128 bits: joined in binary
// words up to 40 rows and a bound near 500 bits, in limbs beyond (41 rows, larger cells). With
// `dividing` the matrix is that many diagonal blocks, the k-th block's first cell moved so that
// the k-th prime of the residues divides its determinant (such a prime tells nothing of the
// adjugate).
struct DecimalCase {
    std::string name;
    size_t n;
    long magnitude;  // cells a / 100 with |a| up to it
    bool words;      // joined in binary words
    size_t dividing = 0;
    bool singular = false;
};

std::vector<std::string> decimalCells(oracle::Rng &rng, const DecimalCase &c, Grid &values) {
    const size_t n = c.n, blocks = std::max<size_t>(c.dividing, 1);
    const auto block = [&](size_t i) { return std::min(blocks - 1, i / (n / blocks)); };
    std::vector<mpz_class> a(n * n);
    for (size_t k = 0; k < n * n; k++)
        if (block(k / n) == block(k % n)) a[k] = long(rng() % uint64_t(2 * c.magnitude + 1)) - c.magnitude;
    if (c.singular)  // the last row twice the first
        for (size_t j = 0; j < n; j++) a[(n - 1) * n + j] = 2 * a[j];
    const std::vector<mpz_class> primes = primesBelow26(c.dividing);
    for (size_t b = 0; b < c.dividing; b++) {
        // the block's determinant is d + t m with m the cofactor of its first cell, moved by t
        std::vector<size_t> rows;
        for (size_t i = 0; i < n; i++)
            if (block(i) == b) rows.push_back(i);
        const size_t r = rows.size();
        Grid cellsOf(r * r), minor((r - 1) * (r - 1)), ignored;
        for (size_t i = 0; i < r; i++)
            for (size_t j = 0; j < r; j++) {
                cellsOf[i * r + j] = a[rows[i] * n + rows[j]];
                if (i > 0 && j > 0) minor[(i - 1) * (r - 1) + j - 1] = a[rows[i] * n + rows[j]];
            }
        const mpz_class d = mpq_class(gaussJordan(cellsOf, r, ignored)).get_num(),
                        m = mpq_class(gaussJordan(minor, r - 1, ignored)).get_num();
        const mpz_class &p = primes[b];
        mpz_class inverse;
        if (mpz_invert(inverse.get_mpz_t(), m.get_mpz_t(), p.get_mpz_t()) == 0) continue;
        mpz_class t = (-d * inverse) % p;
        if (t > p / 2) t -= p;
        if (t < -p / 2) t += p;
        a[rows[0] * n + rows[0]] += t;
    }
    std::vector<std::string> cells(n * n);
    values.assign(n * n, 0);
    for (size_t k = 0; k < n * n; k++) {
        cells[k] = decimalOf(a[k], 2);
        values[k] = mpq_class(a[k], 100);
        values[k].canonicalize();
    }
    return cells;
}

}  // namespace

// Inverses of decimal cells in decimal mode whose values pass 128 bits, on both sides of the
// rows and the bound of the road of binary words: each cell kept exact and shown rounded once, a
// singular matrix without one, and determinants that one to four primes of the residues divide.
TEST(MatrixOracle, DecimalInversesPast128Bits) {
    oracle::Rng rng = oracle::rngFor(5113);
    ModeScope mode(0);
    const DecimalCase cases[] = {
        {"12 rows", 12, 999, true},          {"16 rows", 16, 999, true},     {"17 rows", 17, 999, true},
        {"20 rows", 20, 999, true},          {"24 rows", 24, 999, true},     {"32 rows", 32, 999, true},
        {"33 rows", 33, 999, true},          {"40 rows", 40, 99, true},      {"41 rows", 41, 99, false},
        {"32 rows near the bound", 32, 9999, true}, {"32 rows past the bound", 32, 19999, false},
        {"20 rows, singular", 20, 999, true, 0, true},
        {"12 rows, one prime divides", 12, 999, true, 1}, {"20 rows, one prime divides", 20, 999, true, 1},
        {"20 rows, two primes divide", 20, 999, true, 2}, {"24 rows, three primes divide", 24, 999, true, 3},
        {"24 rows, four primes divide", 24, 999, true, 4},
    };
    for (const unsigned p : {0u, 30u, 100u}) {
        const PrecisionScope precision{int32_t(p)};
        for (const DecimalCase &c : cases) {
            Grid values, inverse;
            const std::vector<std::string> cells = decimalCells(rng, c, values);
            std::vector<int64_t> scaled(values.size());
            for (size_t k = 0; k < values.size(); k++) scaled[k] = mpz_class(values[k] * 100).get_si();
            matrix_words::WordsAdjugate words;
            EXPECT_EQ(matrix_words::wordsAdjugate(scaled, c.n, words) != matrix_words::WideRoad::NotInReach, c.words)
                << c.name;
            const mpq_class det = gaussJordan(values, c.n, inverse);
            std::ostringstream why;
            const KV_Matrix inv = KV_Matrix(cells, c.n, c.n).inverse(why);
            if (det == 0) {
                EXPECT_EQ(inv.size, 0u) << c.name;
                EXPECT_EQ(why.str(), "行列式为0, 矩阵不可逆.\n") << c.name;
                continue;
            }
            EXPECT_FALSE(c.singular) << c.name;
            ASSERT_EQ(inv.size, c.n * c.n) << c.name << " at " << p;
            for (size_t k = 0; k < inv.size; k++) {
                const mpq_class &exact = inverse[k];
                const std::string kept = exact.get_den() == 1 ? exact.get_num().get_str()
                                         : endsWithin(exact, p) ? endingDecimal(exact)
                                                                : text(exact);
                EXPECT_EQ(inv.cells[k], kept) << c.name << " at " << p << " cell " << k;
                EXPECT_EQ(shownCell(inv.cells[k]), oracle::shownQuotient(exact, int(p)))
                    << c.name << " at " << p << " cell " << k;
            }
        }
    }
}

// The digits of magnitudes in binary words, written nineteen at a time by products with the
// reciprocal of 10^19: one word to forty (on the stack up to sixteen), zero words at the top,
// words of all ones and of zeros below, and powers of ten at the edges of a chunk.
TEST(MatrixOracle, DigitsOfBinaryWords) {
    oracle::Rng rng = oracle::rngFor(2207);
    std::vector<std::vector<uint64_t>> cases = {{0}, {0, 0}, {1}, {~uint64_t(0), ~uint64_t(0), ~uint64_t(0)},
                                                {0, 0, 1}, {10000000000000000000u, 0, 0, 0}};
    for (unsigned e : {19u, 38u, 57u, 190u}) {
        mpz_class power;
        mpz_ui_pow_ui(power.get_mpz_t(), 10, e);
        for (const mpz_class &v : {mpz_class(power - 1), power}) {
            std::vector<uint64_t> words((mpz_sizeinbase(v.get_mpz_t(), 2) + 63) / 64);
            mpz_export(words.data(), nullptr, -1, sizeof(uint64_t), 0, 0, v.get_mpz_t());
            cases.push_back(words);
        }
    }
    for (size_t size = 1; size <= 40; size++) {
        std::vector<uint64_t> words(size);
        for (uint64_t &w : words) w = (uint64_t(rng()) << 32) ^ uint64_t(rng());
        cases.push_back(words);
        words.push_back(0);  // a zero word at the top
        cases.push_back(words);
    }
    for (const std::vector<uint64_t> &words : cases) {
        mpz_class expected;
        mpz_import(expected.get_mpz_t(), words.size(), -1, sizeof(uint64_t), 0, 0, words.data());
        std::string text = "x";
        matrix_words::appendMagnitude(words.data(), words.size(), text);
        EXPECT_EQ(text, "x" + expected.get_str()) << words.size() << " words";
    }
}

// Remainders by one word taken with its reciprocal, as the gcds of many quotients by one
// determinant are: moduli of every count of leading zero bits and at the ends of a word, and
// numbers at the ends of 128 bits and next to multiples of the modulus, beside GMP's.
TEST(MatrixOracle, RemaindersByAReciprocal) {
    oracle::Rng rng = oracle::rngFor(6151);
    const auto random64 = [&] { return (uint64_t(rng()) << 32) ^ uint64_t(rng()); };
    const auto mpzOf128 = [](unsigned __int128 x) -> mpz_class {
        return (mpz_class(static_cast<unsigned long>(uint64_t(x >> 64))) << 64) + mpz_class(static_cast<unsigned long>(uint64_t(x)));
    };
    std::vector<uint64_t> moduli = {1, 3, (uint64_t(1) << 32) + 1, (uint64_t(1) << 63) - 1, uint64_t(1) << 63,
                                    ~uint64_t(0), 10000000000000000000u};
    for (int bits = 1; bits <= 64; bits++) moduli.push_back((random64() >> (64 - bits)) | (uint64_t(1) << (bits - 1)));
    for (const uint64_t m : moduli) {
        const int shift = std::countl_zero(m);
        const uint64_t reciprocal = nat::reciprocalOf(m << shift);
        std::vector<unsigned __int128> numbers = {0, 1, m - 1, m, ~(unsigned __int128)0,
                                                  (unsigned __int128)m * ~uint64_t(0), (unsigned __int128)m * random64() - 1};
        for (int k = 0; k < 20; k++) numbers.push_back(((unsigned __int128)random64() << 64 | random64()) >> (rng() % 128));
        for (const unsigned __int128 x : numbers) {
            const mpz_class expected = mpzOf128(x) % mpz_class(static_cast<unsigned long>(m));
            EXPECT_EQ(mpz_class(static_cast<unsigned long>(nat::remainderByReciprocal(x, m, shift, reciprocal))),
                      expected)
                << mpzOf128(x).get_str() << " mod " << m;
        }
    }
}
