// The elliptic-curve search: a factor of about a dozen digits beside cofactors that make the
// modulus two to ten words long (each width of the arithmetic), and the cost budget. (A stop
// request that ends the curves: factorisation_test.cpp.)
#include <gtest/gtest.h>

#include <string>

#include "nat/nat.h"
#include "factoring/ecm.h"

namespace {

// lead * 10^zeros + tail, for a tail of fewer digits than zeros
nat::Nat powerOfTenPlus(const char *lead, size_t zeros, const std::string &tail) {
    return nat::from_decimal(lead + std::string(zeros - tail.size(), '0') + tail);
}

}  // namespace

TEST(EllipticCurves, FindTheSmallFactorAtEveryWidth) {
    struct Case {
        const char *small;
        nat::Nat large;
    } cases[] = {
        {"3000000019", powerOfTenPlus("4", 19, "19")},             // 30 digits, 2 words
        {"70000000033", powerOfTenPlus("3", 39, "37")},            // 51 digits, 3 words
        {"500000000023", powerOfTenPlus("6", 74, "239")},          // 87 digits, 5 words
        {"900000000013", powerOfTenPlus("2", 139, "89")},          // 152 digits, 8 words
        {"200000000041", powerOfTenPlus("3", 174, "31")},          // 186 digits, 10 words
    };
    for (const Case &c : cases) {
        const nat::Nat p = nat::from_decimal(c.small), n = nat::mul(p, c.large);
        ntheory::SmallRandom rng{1};
        double work = 0;
        const nat::Nat f = ntheory::ecmFactor(n, 0, ntheory::kEcmLevels, 1e12, work, rng);
        EXPECT_TRUE(f == p || f == c.large) << c.small << " in " << nat::to_decimal(n);
        EXPECT_GT(work, 0) << c.small;
    }
}

// The budget ends the search: two primes of 30 digits are beyond curves that may cost little.
TEST(EllipticCurves, StopAtTheBudget) {
    const nat::Nat n = nat::mul(powerOfTenPlus("1", 29, "319"), powerOfTenPlus("1", 29, "379"));
    ntheory::SmallRandom rng{1};
    double work = 0;
    EXPECT_TRUE(nat::is_zero(ntheory::ecmFactor(n, 0, ntheory::kEcmLevels, 1e8, work, rng)));
    EXPECT_GT(work, 1e8);
    EXPECT_LT(work, 2e8);  // the curve that would pass the budget is not run
}
