// The four-word naturals against the limb naturals: the conversions at the 256-bit edge, the
// gcd of values of every width and shared powers of two, and the word operations on carries.
#include <gtest/gtest.h>

#include <random>

#include "nat/quad.h"

namespace {

nat::Nat twoTo(uint64_t bits) { return nat::pow(nat::Nat{2}, bits); }

TEST(Quad, LimbsInAndOutUpTo256Bits) {
    const nat::Nat top = nat::sub(twoTo(256), nat::Nat{1});
    const nat::Nat cases[] = {{}, {1}, nat::from_u64(~uint64_t(0)), twoTo(64), twoTo(200), top};
    for (const nat::Nat &x : cases) {
        nat::Quad w;
        ASSERT_TRUE(nat::quad::fromNat(x, w)) << nat::to_decimal(x);
        EXPECT_EQ(nat::quad::toNat(w), x) << nat::to_decimal(x);
    }
    nat::Quad w;
    EXPECT_FALSE(nat::quad::fromNat(twoTo(256), w));
    EXPECT_FALSE(nat::quad::fromNat(nat::mul(top, top), w));
}

TEST(Quad, GcdAgreesWithTheLimbGcd) {
    std::mt19937_64 rng(7);
    for (int round = 0; round < 400; round++) {
        // A common factor times two cofactors, with a shared power of two now and then.
        const uint64_t bits = rng() % 80;
        nat::Nat g = nat::mul(nat::from_u64(rng() >> (rng() % 64)), twoTo(rng() % 3 == 0 ? rng() % 40 : 0));
        if (nat::is_zero(g)) g = nat::Nat{1};
        const nat::Nat a = nat::mul(g, nat::mul(nat::from_u64(rng() | 1), twoTo(bits)));
        const nat::Nat b = nat::mul(g, nat::from_u64((rng() >> (rng() % 63)) | 1));
        nat::Quad u, v;
        if (!nat::quad::fromNat(a, u) || !nat::quad::fromNat(b, v)) continue;
        EXPECT_EQ(nat::quad::toNat(nat::quad::gcd(u, v)), nat::gcd(a, b)) << nat::to_decimal(a) << " " << nat::to_decimal(b);
    }
    // a zero on either side gives the other (it once never ended)
    nat::Quad zero{}, x;
    ASSERT_TRUE(nat::quad::fromNat(nat::from_decimal("184071944058152917537156815"), x));
    EXPECT_EQ(nat::quad::toNat(nat::quad::gcd(zero, x)), nat::quad::toNat(x));
    EXPECT_EQ(nat::quad::toNat(nat::quad::gcd(x, zero)), nat::quad::toNat(x));
    EXPECT_TRUE(nat::is_zero(nat::quad::toNat(nat::quad::gcd(zero, zero))));
}

TEST(Quad, SumsAndDifferencesCarryAcrossWords) {
    const nat::Quad ones{~uint64_t(0), ~uint64_t(0), ~uint64_t(0), 0}, one{1, 0, 0, 0};
    EXPECT_EQ(nat::quad::plus(ones, one), (nat::Quad{0, 0, 0, 1}));
    EXPECT_EQ(nat::quad::minus(nat::Quad{0, 0, 0, 1}, one), ones);
    const nat::Quad p = nat::quad::times(~uint64_t(0), ~(unsigned __int128)0);
    // (2^64 - 1)(2^128 - 1) = 2^192 - 2^128 - 2^64 + 1
    EXPECT_EQ(nat::quad::toNat(p), nat::add(nat::sub(twoTo(192), nat::add(twoTo(128), twoTo(64))), nat::Nat{1}));
    nat::Nat q;
    const nat::Limb r = nat::divmod_small(nat::quad::toNat(p), 999999937, q);
    EXPECT_EQ(nat::quad::remainder(p, 999999937), r);
    EXPECT_EQ(nat::quad::toNat(nat::quad::quotient(p, 999999937)), q);
}

}  // namespace
