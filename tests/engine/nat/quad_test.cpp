// The four-word naturals against the limb naturals: the conversions at the 256-bit edge, the
// gcd of values of every width and shared powers of two, the word operations on carries, and
// the square root.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "nat/quad.h"
#include "nat/scaled_root.h"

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

// The root on four words against the limb naturals' root, at the squares and their neighbours
// and at the edges of the words; a radicand past 256 bits is refused by its product.
TEST(Quad, SquareRootIsTheFloorOfTheRoot) {
    const nat::Nat top = nat::sub(twoTo(256), nat::Nat{1});
    std::vector<nat::Nat> cases = {{}, {1}, {2}, {3}, {4}, twoTo(64), twoTo(128), twoTo(255), top,
                                   nat::sub(twoTo(128), nat::Nat{1}), nat::pow10(76)};
    for (const nat::Nat &r : {nat::from_u64(~uint64_t(0)), nat::sub(twoTo(128), nat::Nat{1}), nat::pow10(30)})
        for (const nat::Nat &x : {nat::sub(nat::sqr(r), nat::Nat{1}), nat::sqr(r), nat::add(nat::sqr(r), nat::Nat{1})})
            cases.push_back(x);
    std::mt19937_64 rng(11);
    for (int round = 0; round < 300; round++) {  // every width, and squares of every width
        nat::Nat x = nat::Nat{1};
        for (int word = 0; word < 1 + round % 4; word++) x = nat::add(nat::mul(x, twoTo(64)), nat::from_u64(rng()));
        x = nat::shift_decimal_down(x, rng() % 60);
        cases.push_back(round % 3 == 0 ? nat::sqr(nat::root(x, 2)) : x);
    }
    for (const nat::Nat &x : cases) {
        nat::Quad w;
        if (!nat::quad::fromNat(x, w)) continue;  // the random ones past 256 bits
        EXPECT_EQ(nat::quad::toNat(nat::quad::squareRoot(w)), nat::root(x, 2)) << nat::to_decimal(x);
    }
    nat::Quad w;
    ASSERT_TRUE(nat::quad::fromNat(twoTo(192), w));
    EXPECT_TRUE(nat::quad::timesWord(w, ~uint64_t(0)));
    EXPECT_EQ(nat::quad::toNat(w), nat::mul(twoTo(192), nat::from_u64(~uint64_t(0))));
    ASSERT_TRUE(nat::quad::fromNat(twoTo(192), w));
    EXPECT_TRUE(nat::quad::timesWord(w, uint64_t(1) << 63));
    EXPECT_FALSE(nat::quad::timesWord(w, 2));  // 2^256
}

// floor(sqrt(m 10^z)) where the radicand fits four words and just past them: the same as the
// root of the decimal radicand.
TEST(Quad, ScaledSquareRootsOnBothSidesOfTheWords) {
    const nat::Nat ms[] = {{2}, {1}, nat::from_u64(~uint64_t(0)), nat::sub(twoTo(128), nat::Nat{1}), twoTo(128),
                           nat::from_decimal("99999999999999999999999999999999999999")};
    for (const nat::Nat &m : ms)
        for (size_t z = 0; z <= 80; z += (z < 30 ? 7 : 1)) {
            EXPECT_EQ(nat::root_scaled(m, z, 2), nat::root(nat::shift_decimal(m, z), 2)) << nat::to_decimal(m) << " 10^" << z;
        }
}

}  // namespace
