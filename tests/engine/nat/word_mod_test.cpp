#include <gtest/gtest.h>

#include <cstdint>

#include "nat/word_mod.h"

namespace {

constexpr uint64_t kTop = ~uint64_t(0);                  // 2^64 - 1
constexpr uint64_t kPrime64 = 18446744073709551557ull;   // the largest prime below 2^64
constexpr uint64_t kPrime63 = 9223372036854775783ull;    // the largest prime below 2^63

TEST(WordMod, Powers) {
    struct {
        uint64_t a, e, m, power;
    } cases[] = {
        {5, 0, 1, 0},                       // everything is 0 modulo 1, a zeroth power too
        {0, 0, 7, 1},                       // 0^0 = 1
        {0, 5, 7, 0},
        {2, 340, 341, 1},                   // a Fermat liar
        {3, 4, 1u << 31, 81},
        {2, 32, (uint64_t(1) << 32) + 1, (uint64_t(1) << 32)},  // just past the one-word products
        {2, 64, kTop, 1},                   // 2^64 = 1 (mod 2^64 - 1)
        {kTop - 1, 2, kTop, 1},             // (-1)^2
        {10, 18, kPrime64, 1000000000000000000u},
        {kPrime64 - 1, kPrime64 - 1, kPrime64, 1},
        {3, kPrime63 - 1, kPrime63, 1},
        {kTop, 3, 10, 5},                   // a above the modulus is reduced first
    };
    for (const auto &c : cases) EXPECT_EQ(wordmod::powmod(c.a, c.e, c.m), c.power) << c.a << "^" << c.e << " mod " << c.m;
    // the cheaper forms agree with the wide one inside their bounds
    EXPECT_EQ(wordmod::pow(wordmod::Short{65521}, 65520, 65519), wordmod::powmod(65520, 65519, 65521));
    EXPECT_EQ(wordmod::pow(wordmod::Half{4294967291u}, 4294967290u, 123456789), 4294967290u);
    EXPECT_EQ(wordmod::pow(wordmod::Barrett(998244353), 3, 998244352), 1u);
}

TEST(WordMod, Inverses) {
    struct {
        uint64_t a, m, inverse;  // 0 where there is none
    } cases[] = {
        {3, 7, 5},        {1, 2, 1},
        {0, 7, 0},        {5, 1, 0},                     // 0 and the modulus 1 have none
        {6, 9, 0},        {2, kTop - 1, 0},              // common factors
        {kTop - 1, kTop, kTop - 1},                      // -1 is its own inverse
        {2, kTop, uint64_t(1) << 63},                    // 2 2^63 = 2^64 = 1 (mod 2^64 - 1)
        {kPrime64 - 1, kPrime64, kPrime64 - 1},
        {2, kPrime63, (kPrime63 + 1) / 2},
        {kTop, 11, 3},                                   // a above the modulus is reduced first
    };
    for (const auto &c : cases) EXPECT_EQ(wordmod::inverse(c.a, c.m), c.inverse) << c.a << " mod " << c.m;
}

TEST(WordMod, InversesModuloTwoPowers) {
    for (uint64_t odd : {uint64_t(1), uint64_t(3), uint64_t(998244353), kPrime64, kTop}) {
        EXPECT_EQ(odd * wordmod::inverseTwoPower<uint64_t>(odd), 1u) << odd;
        EXPECT_EQ(uint32_t(odd) * wordmod::inverseTwoPower<uint32_t>(uint32_t(odd)), 1u) << odd;
        const unsigned __int128 wide = (unsigned __int128)odd << 64 | odd;
        EXPECT_TRUE(wide * wordmod::inverseTwoPower(wide) == 1) << odd;
    }
}

TEST(WordMod, MontgomeryFormsRoundTrip) {
    using F = wordmod::Montgomery32<998244353>;
    for (uint32_t x : {0u, 1u, 2u, 998244352u, 123456789u}) {
        const uint32_t y = 998244350u;
        EXPECT_EQ(F::reduce(F::mul(F::to_mont(x), F::to_mont(y))), uint64_t(x) * y % 998244353) << x;
    }
    for (uint64_t n : {uint64_t(3), kPrime63, kPrime64, kTop}) {
        const wordmod::Montgomery64 mod(n);
        const uint64_t a = n - 2, b = n / 3 + 1;
        // from() enters the form, a product by plain 1 leaves it
        EXPECT_EQ(mod.mul(mod.mul(mod.from(a), mod.from(b)), 1), uint64_t(wordmod::u128(a) * b % n)) << n;
        EXPECT_EQ(mod.mul(mod.pow(mod.from(a), 5), 1), wordmod::powmod(a, 5, n)) << n;
    }
}

TEST(WordMod, BarrettRowProducts) {
    const wordmod::Barrett mod(999999937);
    for (uint64_t x : {uint64_t(0), uint64_t(999999937), kTop, kTop - 999999937}) EXPECT_EQ(mod(x), x % 999999937) << x;
    const uint64_t g = 999999936, gs = mod.prepare(g);
    for (uint64_t y : {uint64_t(0), uint64_t(1), uint64_t(999999936), uint64_t(0xffffffff)}) {
        EXPECT_EQ(mod.times(y, g, gs), uint64_t(g * (unsigned __int128)y % 999999937)) << y;
        if (y < mod.m) {
            EXPECT_EQ(mod.plusTimes(999999936, y, g, gs), (999999936 + g * y) % 999999937) << y;
        }
    }
    EXPECT_EQ(mod.mul(mod.inverse(12345), 12345), 1u);
}

}  // namespace
