// The binary naturals against GMP on random operands on both sides of every threshold: the
// products' roads, the low halves and the products modulo 2^(64n) - 1, division, the conversions
// from and to decimal limbs, and the gcd (Lehmer's steps and the half gcd).
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "kernels/kernels.h"
#include "nat/wrapped_products.h"
#include "nat/words.h"
#include "oracle/oracle_support.h"

namespace {

using nat::Word;
using nat::Words;

mpz_class value(const Word *w, size_t n) {
    mpz_class z;
    mpz_import(z.get_mpz_t(), n, -1, sizeof(Word), 0, 0, w);
    return z;
}
mpz_class value(const Words &w) { return value(w.data(), w.size()); }

Words words(const mpz_class &z) {
    Words w((mpz_sizeinbase(z.get_mpz_t(), 2) + 63) / 64);
    size_t count = 0;
    mpz_export(w.data(), &count, -1, sizeof(Word), 0, 0, z.get_mpz_t());
    w.resize(count);
    return w;
}

// n words (the top one not zero): random, all ones (the longest carries), or a run of ones over
// zeros, which makes the differences of Karatsuba's halves small or negative.
Words operand(oracle::Rng &rng, size_t n, int shape) {
    Words w(n);
    for (size_t i = 0; i < n; i++) {
        switch (shape % 3) {
        case 0: w[i] = rng(); break;
        case 1: w[i] = ~Word(0); break;
        default: w[i] = i >= n / 2 ? ~Word(0) : 0; break;
        }
    }
    if (n && w.back() == 0) w.back() = 1;
    return w;
}

mpz_class power(size_t bits) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 2, (unsigned long)bits);
    return p;
}

}  // namespace

// The row kernels of this processor against the portable ones, at every length a block of eight
// or four words and the words after it can take, with carries through all of them.
TEST(WordsOracle, RowKernels) {
    oracle::Rng rng = oracle::rngFor(40);
    const kernels::Table &portable = kernels::table(kernels::Set::Portable), &extended = kernels::table(kernels::Set::Adx);
    const bool adx = kernels::processorHas(kernels::Set::Adx);
    for (size_t n = 0; n < 40; n++)
        for (int shape = 0; shape < 6; shape++) {
            Words a = n ? operand(rng, n, shape) : Words{}, r = n ? operand(rng, n, shape + 1) : Words{};
            const Word m = shape == 4 ? ~Word(0) : rng();
            const mpz_class A = value(a.data(), n), R = value(r.data(), n), M = mpz_class(std::to_string(m));
            Words x = r;
            Word carry = nat::binary::addmul_1(x.data(), a.data(), n, m);
            ASSERT_EQ(value(x.data(), n) + (mpz_class(std::to_string(carry)) << (64 * n)), R + A * M) << n;
            x = r;
            Word borrow = nat::binary::submul_1(x.data(), a.data(), n, m);
            ASSERT_EQ(value(x.data(), n) - (mpz_class(std::to_string(borrow)) << (64 * n)), R - A * M) << n;
            x = r;
            carry = nat::binary::mul_1(x.data(), a.data(), n, m);
            ASSERT_EQ(value(x.data(), n) + (mpz_class(std::to_string(carry)) << (64 * n)), A * M) << n;
            if (!adx) continue;
            for (auto kernel : {&kernels::Table::addmul_1, &kernels::Table::submul_1, &kernels::Table::mul_1}) {
                Words p = r, e = r;
                ASSERT_EQ((portable.*kernel)(p.data(), a.data(), n, m), (extended.*kernel)(e.data(), a.data(), n, m)) << n;
                ASSERT_EQ(p, e) << n;
            }
        }
}

// Products below and above the schoolbook's thresholds (28 words, 40 for squares), where the
// estimates begin (160 words) and on the transform's side of them; balanced, a third as long,
// unbalanced past twice as long (slices), squares.
TEST(WordsOracle, ProductsOnEveryRoad) {
    oracle::Rng rng = oracle::rngFor(41);
    for (size_t n : {1, 2, 27, 28, 29, 39, 40, 41, 159, 160, 161, 600, 1100, 3000})
        for (size_t m : {n, n / 3 + 1, n / 2 + 1, 2 * n + 5})
            for (int shape = 0; shape < 3; shape++) {
                const Words a = operand(rng, n, shape), b = operand(rng, m, shape + 1 + int(rng() % 2));
                const mpz_class A = value(a), B = value(b);
                ASSERT_EQ(value(nat::binary::mul(a, b)), A * B) << n << " x " << m << " shape " << shape;
                if (m == n) {
                    ASSERT_EQ(value(nat::binary::sqr(a)), A * A) << n << " shape " << shape;
                }
            }
}

// The low half around its schoolbook (40 words) and the product modulo 2^(64n) - 1 around its
// split (32 words, even lengths only), with the operands whose residues are the edge values:
// zero, 2^(64n) - 1 (zero again), and the halves' sums that carry around.
TEST(WordsOracle, LowHalvesAndWrappedProducts) {
    oracle::Rng rng = oracle::rngFor(42);
    for (size_t n : {1, 2, 31, 32, 33, 39, 40, 41, 64, 66, 96, 104, 208, 256})
        for (int shape = 0; shape < 7; shape++) {
            Words a = operand(rng, n, shape), b = operand(rng, n, shape / 2);
            if (shape == 6) std::fill(a.begin(), a.end(), Word(0));
            const mpz_class A = value(a.data(), n), B = value(b.data(), n), R = power(64 * n);
            Words out(n);
            nat::binary::mullo(a.data(), b.data(), n, out.data());
            ASSERT_EQ(value(out.data(), n), A * B % R) << n << " shape " << shape;
            nat::binary::mul_wrapped(a.data(), b.data(), n, out.data());
            const mpz_class expected = A * B % (R - 1), got = value(out.data(), n);
            ASSERT_TRUE(got == expected || (expected == 0 && got == R - 1)) << n << " shape " << shape;
        }
}

// Sums and differences of two products over shared operands, on both sides of where transforms
// begin (160 words) and at lengths where the error of two products forces a longer transform or
// does not: a matrix's entries times another's (each entry in two sums) and entries times two
// long numbers, differences of either sign and zero, a zero operand, and operands of all ones.
TEST(WordsOracle, ProductSums) {
    oracle::Rng rng = oracle::rngFor(46);
    for (size_t n : {20, 159, 160, 400, 1300, 2600})
        for (size_t m : {n, 2 * n + 3})
            for (int shape = 0; shape < 3; shape++) {
                const std::string at = std::to_string(n) + " x " + std::to_string(m) + " shape " + std::to_string(shape);
                const Words A = operand(rng, n, shape), B = operand(rng, n - rng() % 3, shape + 1),
                            C = operand(rng, n, 0), D = operand(rng, n / 2 + 1, shape);
                const Words x = operand(rng, m, 0), y = operand(rng, m - rng() % 2, shape), zero;
                const mpz_class a = value(A), b = value(B), c = value(C), d = value(D), vx = value(x), vy = value(y);
                nat::binary::ProductSum sums[] = {
                    {&A, &x, &B, &y},       {&D, &x, &B, &y, true}, {&A, &y, &C, &x, true},
                    {&C, &x, &C, &x, true}, {&A, &zero, &B, &y},    {&D, &y, &A, &x, true},
                };
                const mpz_class expected[] = {a * vx + b * vy, d * vx - b * vy, a * vy - c * vx,
                                              0,               b * vy,          d * vy - a * vx};
                nat::binary::product_sums(sums, std::size(sums));
                for (size_t i = 0; i < std::size(sums); i++) {
                    const mpz_class got = sums[i].negative ? -value(sums[i].value) : value(sums[i].value);
                    ASSERT_EQ(got, expected[i]) << at << " sum " << i;
                    ASSERT_TRUE(!sums[i].negative || got != 0) << at << " sum " << i;
                }
            }
}

// Long division by one word and by longer divisors, with divisors whose top word is small (the
// shift) or the top bit alone, dividends of all ones (the estimate's corrections), and
// quotients of one word to many.
TEST(WordsOracle, Division) {
    oracle::Rng rng = oracle::rngFor(43);
    for (size_t m : {1, 2, 3, 17, 150})
        for (size_t extra : {0, 1, 2, 40})
            for (int shape = 0; shape < 8; shape++) {
                Words b = operand(rng, m, shape), a = operand(rng, m + extra, shape + 1);
                if (shape >= 6) b.back() = shape == 6 ? Word(1) << 63 : 1;
                if (a.size() < b.size() || (a.size() == b.size() && value(a) < value(b))) std::swap(a, b);
                const mpz_class A = value(a), B = value(b);
                Words q, r;
                nat::binary::divmod(a, b, q, r);
                ASSERT_EQ(value(q), A / B) << m << "+" << extra << " shape " << shape;
                ASSERT_EQ(value(r), A % B) << m << "+" << extra << " shape " << shape;
                nat::binary::divmod(b, a, q, r);  // a smaller dividend
                if (A != B) {
                    ASSERT_TRUE(q.empty() && value(r) == B) << m;
                }
            }
}

// Decimal limbs to words and back, around Horner's leaves (48 limbs, 24 words) and through many
// levels of the split.
TEST(WordsOracle, ConversionsBothWays) {
    oracle::Rng rng = oracle::rngFor(44);
    for (size_t limbs : {1, 2, 47, 48, 49, 97, 200, 5000, 60000}) {
        const std::string digits = oracle::randomDigits(rng, limbs * nat::LIMB_DIGITS - rng() % 9, false);
        const Words w = nat::to_words(nat::from_decimal(digits));
        ASSERT_EQ(value(w), mpz_class(digits)) << limbs;
        ASSERT_EQ(nat::to_decimal(nat::from_words(w)), digits) << limbs;
    }
    for (size_t n : {1, 2, 23, 24, 25, 49, 1000}) {
        const Words w = operand(rng, n, int(rng() % 3));
        ASSERT_EQ(nat::to_decimal(nat::from_words(w)), value(w).get_str()) << n;
    }
    EXPECT_TRUE(nat::to_words(nat::Nat{}).empty());
    EXPECT_TRUE(nat::from_words(Words{}).empty());
}

// The gcd on words: Lehmer's steps on the whole pair below 600 words and in the half gcd's base
// below 100, the half gcd above; random pairs, a long common factor, a multiple, consecutive
// Fibonacci numbers (every quotient 1), one huge quotient, powers sharing only small primes,
// equal numbers and a zero.
TEST(WordsOracle, Gcd) {
    oracle::Rng rng = oracle::rngFor(45);
    auto check = [](const mpz_class &A, const mpz_class &B, const std::string &what) {
        mpz_class G;
        mpz_gcd(G.get_mpz_t(), A.get_mpz_t(), B.get_mpz_t());
        ASSERT_EQ(value(nat::binary::gcd(words(A), words(B))), G) << what;
    };
    for (size_t n : {1, 2, 3, 99, 100, 101, 220, 599, 600, 601, 1500, 4000}) {
        const std::string at = std::to_string(n) + " words";
        for (int rep = 0; rep < 3; rep++) {
            const mpz_class A = value(operand(rng, n, rep)), B = value(operand(rng, n - (n > 1 ? rng() % 2 : 0), 0));
            check(A, B, at + " random");
            const mpz_class G = value(operand(rng, n / 3 + 1, 0));
            check(A * G, B * G, at + " common factor");
            check(A * B, B, at + " multiple");
        }
        mpz_class F0, F1;
        mpz_fib2_ui(F1.get_mpz_t(), F0.get_mpz_t(), (unsigned long)(double(64 * n) * 1.44));
        check(F1, F0, at + " Fibonacci");
        const mpz_class big = value(operand(rng, n, 0)), small = value(operand(rng, n / 2 + 1, 0));
        check(big * small + 1, small, at + " one huge quotient");
        mpz_class P, Q;
        mpz_ui_pow_ui(P.get_mpz_t(), 6, (unsigned long)(64 * n * 0.38));
        mpz_ui_pow_ui(Q.get_mpz_t(), 10, (unsigned long)(64 * n * 0.3));
        check(Q, P, at + " 10^k and 6^j");
        check(big, big, at + " equal");
        check(big, 0, at + " and zero");
    }
}
