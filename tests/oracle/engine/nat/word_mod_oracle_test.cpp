// Word-size modular arithmetic against 128-bit products and GMP, on moduli drawn near the
// edges where a cheaper form or a signed cofactor would break: 1 and 2, just past 2^16, 2^32
// and 2^63, and just below 2^64, with operands 0, 1, m - 1 and random ones, units or not.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include "nat/word_mod.h"
#include "oracle/oracle_support.h"

namespace {

using u128 = unsigned __int128;

mpz_class big(uint64_t v) {
    mpz_class r;
    mpz_import(r.get_mpz_t(), 1, -1, sizeof v, 0, 0, &v);
    return r;
}

uint64_t word(const mpz_class &v) {
    uint64_t r = 0;
    mpz_export(&r, nullptr, -1, sizeof r, 0, 0, v.get_mpz_t());
    return r;
}

uint64_t drawModulus(oracle::Rng &rng) {
    static const uint64_t edges[] = {1, 2, 1u << 16, uint64_t(1) << 32, uint64_t(1) << 63, 0};
    const uint64_t edge = edges[rng() % 6], offset = rng() % 5;
    if (edge == 0) return ~uint64_t(0) - offset;  // just below 2^64
    return rng() % 2 || edge <= offset ? edge + offset : edge - offset;
}

uint64_t drawOperand(oracle::Rng &rng, uint64_t m) {
    switch (rng() % 5) {
    case 0: return 0;
    case 1: return 1;
    case 2: return m - 1;
    case 3: return rng();  // above m, reduced by the callee
    default: return rng() % m;
    }
}

TEST(WordModOracle, ProductsPowersAndInversesAtTheEdges) {
    oracle::Rng rng = oracle::rngFor(0x5707);
    for (int i = 0; i < 20000; i++) {
        const uint64_t m = drawModulus(rng), a = drawOperand(rng, m), b = drawOperand(rng, m), e = rng() >> (rng() % 64);
        const uint64_t ra = a % m, rb = b % m;
        mpz_class power;
        mpz_powm(power.get_mpz_t(), big(a).get_mpz_t(), big(e).get_mpz_t(), big(m).get_mpz_t());
        ASSERT_EQ(wordmod::powmod(a, e, m), word(power)) << a << "^" << e << " mod " << m;
        EXPECT_EQ(wordmod::pow(wordmod::Wide{m}, ra, e), word(power)) << a << "^" << e << " mod " << m;
        if (m <= uint64_t(1) << 32) {
            EXPECT_EQ(wordmod::Half{m}.mul(ra, rb), uint64_t(u128(a) * b % m)) << a << " " << b << " " << m;
            const wordmod::Barrett barrett(m);
            EXPECT_EQ(barrett(ra * rb), ra * rb % m) << a << " " << b << " " << m;
        }
        if (m <= 1u << 16) {
            EXPECT_EQ(wordmod::Short{m}.mul(ra, rb), ra * rb % m) << a << " " << b << " " << m;
        }
        if (m % 2 == 1 && m > 1) {
            const wordmod::Montgomery64 mont(m);
            EXPECT_EQ(mont.mul(mont.pow(mont.from(a), e), 1), word(power)) << a << "^" << e << " mod " << m;
        }
        mpz_class inv;
        const bool unit = mpz_invert(inv.get_mpz_t(), big(a).get_mpz_t(), big(m).get_mpz_t()) != 0 && m > 1;
        ASSERT_EQ(wordmod::inverse(a, m), unit ? word(inv) : 0) << a << " mod " << m;
    }
}

}  // namespace
