// The binary naturals' kernels where no GMP is at hand (the windows build under wine runs these):
// the processor's row kernels against the portable ones, products on every road against a plain
// schoolbook, and division and the gcd by their defining properties.
#include <gtest/gtest.h>

#include <random>

#include "kernels/kernels.h"
#include "nat/wrapped_products.h"
#include "nat/words.h"

namespace {

using nat::Word;
using nat::Words;

Words randomWords(std::mt19937_64 &rng, size_t n, bool ones) {
    Words w(n);
    for (Word &x : w) x = ones ? ~Word(0) : rng();
    if (n && w.back() == 0) w.back() = 1;
    return w;
}

// The schoolbook on 128-bit sums, the reference of every product road.
Words reference(const Words &a, const Words &b) {
    using u128 = unsigned __int128;
    Words r(a.size() + b.size(), 0);
    for (size_t i = 0; i < b.size(); i++) {
        Word carry = 0;
        for (size_t j = 0; j < a.size(); j++) {
            u128 t = u128(a[j]) * b[i] + r[i + j] + carry;
            r[i + j] = Word(t);
            carry = Word(t >> 64);
        }
        r[i + a.size()] = carry;
    }
    nat::binary::trim(r);
    return r;
}

TEST(WordKernels, ExtendedRowsMatchThePortableOnes) {
    if (!kernels::processorHas(kernels::Set::Adx)) GTEST_SKIP() << "no BMI2 and ADX on this processor";
    const kernels::Table &portable = kernels::table(kernels::Set::Portable), &extended = kernels::table(kernels::Set::Adx);
    std::mt19937_64 rng(1);
    for (size_t n = 0; n < 40; n++)
        for (int shape = 0; shape < 4; shape++) {
            const Words a = randomWords(rng, n, shape == 1), r = randomWords(rng, n, shape == 2);
            const Word m = shape == 3 ? ~Word(0) : rng();
            for (auto kernel : {&kernels::Table::addmul_1, &kernels::Table::submul_1, &kernels::Table::mul_1}) {
                Words p = r, e = r;
                ASSERT_EQ((portable.*kernel)(p.data(), a.data(), n, m), (extended.*kernel)(e.data(), a.data(), n, m)) << n;
                ASSERT_EQ(p, e) << n;
            }
        }
}

TEST(WordKernels, ProductsOnEveryRoadMatchTheSchoolbook) {
    std::mt19937_64 rng(2);
    for (size_t n : {1, 27, 28, 41, 161, 700})
        for (size_t m : {n, n / 3 + 1, 2 * n + 1})
            for (bool ones : {false, true}) {
                const Words a = randomWords(rng, n, ones), b = randomWords(rng, m, !ones);
                ASSERT_EQ(nat::binary::mul(a, b), reference(a, b)) << n << " x " << m;
                if (m == n) {
                    ASSERT_EQ(nat::binary::sqr(a), reference(a, a)) << n;
                }
            }
}

// The low half and the product modulo 2^(64n) - 1 are the whole product cut: its low n words, and
// its halves' sum with the carry brought around.
TEST(WordKernels, CutProductsAgreeWithTheWholeOne) {
    std::mt19937_64 rng(3);
    for (size_t n : {1, 32, 40, 64, 104, 208})
        for (bool ones : {false, true}) {
            const Words a = randomWords(rng, n, ones), b = randomWords(rng, n, false);
            Words whole = reference(a, b), low(n), wrapped(n), fold(n);
            whole.resize(2 * n, 0);
            nat::binary::mullo(a.data(), b.data(), n, low.data());
            EXPECT_EQ(low, Words(whole.begin(), whole.begin() + std::ptrdiff_t(n))) << n;
            Word carry = nat::binary::add_n(fold.data(), whole.data(), whole.data() + n, n);
            for (size_t i = 0; carry && i < n; i++) carry = ++fold[i] == 0;
            nat::binary::mul_wrapped(a.data(), b.data(), n, wrapped.data());
            const Words zero(n, 0), ones(n, ~Word(0));  // the two forms of zero modulo 2^(64n) - 1
            if (fold == zero || fold == ones) EXPECT_TRUE(wrapped == zero || wrapped == ones) << n;
            else EXPECT_EQ(wrapped, fold) << n;
        }
}

TEST(WordKernels, DivisionAndGcdByTheirProperties) {
    std::mt19937_64 rng(4);
    for (size_t n : {1, 2, 5, 130, 700})
        for (size_t m : {size_t(1), n / 2 + 1, n}) {
            const Words a = randomWords(rng, n + m, false), b = randomWords(rng, m, false);
            Words q, r;
            nat::binary::divmod(a, b, q, r);
            EXPECT_LT(nat::binary::compare(r, b), 0) << n;
            EXPECT_EQ(nat::binary::add(nat::binary::mul(q, b), r), a) << n;
            // gcd(g x, g y) for x, y made coprime as consecutive numbers
            const Words g = randomWords(rng, m, false), x = randomWords(rng, n, false);
            const Words gx = nat::binary::mul(g, x), gy = nat::binary::mul(g, nat::binary::add(x, Words{1}));
            EXPECT_EQ(nat::binary::gcd(gx, gy), g) << n << " " << m;
        }
}

// The gcd of two single words: zeros, powers of two on either side (the common twos come back),
// equal words, the largest word and its neighbour, and two Fibonacci numbers (the longest walk).
TEST(WordKernels, GcdOfTwoWords) {
    const Word top = ~Word(0);
    const struct {
        Word a, b, gcd;
    } cases[] = {
        {0, 0, 0},
        {0, 12, 12},
        {12, 0, 12},
        {Word(1) << 63, Word(1) << 40, Word(1) << 40},
        {Word(3) << 50, Word(9) << 20, Word(3) << 20},
        {top, top, top},
        {top, top - 1, 1},
        {top, 3 * 5 * 17 * 257, 3 * 5 * 17 * 257},
        {12200160415121876738u, 7540113804746346429u, 1},
        {48, 180, 12},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(nat::binary::gcd(c.a, c.b), c.gcd) << c.a << " " << c.b;
        EXPECT_EQ(nat::binary::gcd(c.b, c.a), c.gcd) << c.b << " " << c.a;
    }
}

}  // namespace
