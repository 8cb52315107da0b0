// Primality tests on integer texts: the exact test across the 64-bit border and far above
// it, the small-divisor screen, the random-base tests, pseudoprimes and Mersenne numbers.
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "number_theory/number_theory.h"

namespace {

struct Verdict {
    const char *n;
    bool prime;
};

}  // namespace

TEST(Primality, IsPrimeAcrossSizes) {
    const Verdict cases[] = {
        {"", false}, {"0", false}, {"1", false}, {"2", true}, {"-7", true}, {"+7", true}, {"23", true},
        {"91", false}, {"1000000007", true}, {"7000000049", false},
        {"18446744073709551557", true},   // 2^64 - 59, the largest prime below 2^64
        {"18446744073709551615", false},  // 2^64 - 1
        {"18446744073709551616", false},  // 2^64
        {"18446744073709551629", true},   // 2^64 + 13, the first prime above 2^64
        {"340282366920938463463374607431768211297", true},  // the largest prime below 2^128
        // a product of two primes above the screen, past 2^64 and past the proven range
        {"1000000016000000063", false},
        {"100000000000000000039000000000000000000091", false},
        // Carmichael numbers and strong pseudoprimes to many bases
        {"561", false}, {"3215031751", false}, {"3825123056546413051", false},
        {"318665857834031151167461", false},  // strong pseudoprime to the bases 2 .. 37
        {"3317044064679887385961981", false},  // the bound of the proven bases: composite
        {"170141183460469231731687303715884105727", true},  // 2^127 - 1
        {"12a", false}, {"--7", false}, {"1e9", false},
    };
    BigNumber bn;
    for (const auto &c : cases) EXPECT_EQ(isPrime(bn, c.n), c.prime) << c.n;
    EXPECT_EQ(bn.getPrecision(), 8);
}

TEST(Primality, LargePrimesAnswerAtOnce) {
    BigNumber bn;
    // 10^99 + 289 and 10^299 + 669 are the first primes above their powers of ten
    EXPECT_TRUE(isPrime(bn, "1" + std::string(96, '0') + "289"));
    EXPECT_FALSE(isPrime(bn, "1" + std::string(96, '0') + "291"));
    EXPECT_TRUE(isPrime(bn, "1" + std::string(296, '0') + "669"));
    EXPECT_FALSE(isPrime(bn, "1" + std::string(296, '0') + "667"));
}

TEST(Primality, Is64BitFastPath) {
    EXPECT_TRUE(is_prime_64(18446744073709551557ull));
    EXPECT_FALSE(is_prime_64(18446744073709551615ull));
    EXPECT_FALSE(is_prime_64(0));
    EXPECT_FALSE(is_prime_64(1));
    EXPECT_TRUE(is_prime_64(4294967291ull));
    EXPECT_FALSE(is_prime_64(4294967291ull * 4294967279ull));
}

TEST(Primality, SmallestSmallDivisor) {
    const std::pair<const char *, int> cases[] = {
        {"", 0}, {"0", 2}, {"1", 0}, {"23", 1}, {"19", 1}, {"25", 5}, {"1000000007", 0},
        {"7000000049", 7}, {"13000000091", 13}, {"19000000133", 19}, {"11000000077", 11}, {"17000000119", 17},
        {"123456789012345678901234567890123", 3},
    };
    BigNumber bn;
    for (auto &[n, code] : cases) EXPECT_EQ(smallestSmallDivisor(bn, n), code) << n;
    EXPECT_TRUE(divisibleBySmallPrimeRule("1234567890123456789012345", 13) == false);
    EXPECT_TRUE(divisibleBySmallPrimeRule("7000000049", 7));
    EXPECT_FALSE(divisibleBySmallPrimeRule("21", 3));  // only 7, 11, 13, 17 and 19
    EXPECT_TRUE(isDivisibleBy3("123"));
    EXPECT_TRUE(isDivisibleBy5("40"));
    EXPECT_FALSE(isDivisibleBy5("41"));
}

TEST(Primality, RandomBaseTestsNeverRejectAPrime) {
    BigNumber bn;
    // Bases are drawn from 2 to n - 2: neither 0 nor 1 can make a prime look composite.
    for (int i = 0; i < 200; i++) {
        EXPECT_FALSE(isCompositeByLittleFermat(bn, "1000000007"));
        std::string b = randomBase(bn, "7");
        EXPECT_TRUE(b == "2" || b == "3" || b == "4" || b == "5") << b;
    }
    EXPECT_TRUE(millerRabinTest(bn, "1000000007", 0));
    EXPECT_TRUE(millerRabinTest(bn, "170141183460469231731687303715884105727", 3));
    // Carmichael numbers pass every Fermat trial but not the strong test
    EXPECT_FALSE(millerRabinTest(bn, "3215031751", 3));
    EXPECT_FALSE(millerRabinTest(bn, "561", 3));
    EXPECT_FALSE(millerRabinTest(bn, "1", 0));
    EXPECT_TRUE(millerRabinTest(bn, "3", 0));
    EXPECT_FALSE(millerRabinTest(bn, "4", 0));
    EXPECT_TRUE(isCompositeByLittleFermat(bn, "100000000000000000039000000000000000000091"));
    EXPECT_TRUE(isComposite(bn, "1"));
    EXPECT_FALSE(isComposite(bn, "18446744073709551629"));
    EXPECT_TRUE(isProbablePrime(bn, "18446744073709551629"));
    EXPECT_FALSE(isProbablePrime(bn, "1"));
    EXPECT_TRUE(isProbablePrime(bn, "23"));
}

TEST(Primality, SameDrawsOnEveryEngine) {
    BigNumber a, b;
    for (int i = 0; i < 5; i++) EXPECT_EQ(randomBase(a, "1000000000000"), randomBase(b, "1000000000000"));
}

TEST(Primality, PowersWithTheSquareRootWitness) {
    BigNumber bn;
    EXPECT_EQ(mr_powmod(bn, "2", "340", "341"), "1");
    EXPECT_EQ(mr_powmod(bn, "2", "4368", "4369"), "4369");  // 2^8 = 256 is a square root of 1
    EXPECT_EQ(mr_powmod(bn, "3", "5", "7"), "5");
    EXPECT_EQ(mr_powmod(bn, "3", "0", "7"), "1");
    EXPECT_EQ(mr_powmod(bn, "3", "5", "10"), "3");  // even moduli too
    EXPECT_EQ(mr_powmod(bn, "3", "5", "8"), "8");   // 3^2 = 1 (mod 8)
    EXPECT_EQ(mr_powmod(bn, "3", "5", "0"), "Inf");
    EXPECT_EQ(mr_powmod(bn, "x", "5", "7"), "NaN");
    EXPECT_EQ(powmod_u64(2, 340, 341), 1u);
    EXPECT_EQ(powmod_u64(2, 4368, 4369), 4369u);
    EXPECT_EQ(powmod_u64(3, 5, 0), 0u);
    // exact for moduli above 2^32 too
    EXPECT_EQ(powmod_u64(10, 18, 18446744073709551557ull), 1000000000000000000u);
}

TEST(Primality, Pseudoprimes) {
    BigNumber bn;
    const Verdict cases[] = {{"341", true}, {"4369", true}, {"16843009", true}, {"1", false}, {"7", false}, {"561", true},
                             {"2047", true}, {"0", false}, {"", false}, {"3825123056546413051", true}};
    for (const auto &c : cases) EXPECT_EQ(isPseudoprime(bn, c.n), c.prime) << c.n;
}

TEST(Primality, MersenneForm) {
    struct Case {
        const char *text;
        bool form;
        const char *exponent;
    };
    const Case cases[] = {{"2^7-1", true, "7"}, {"2^9-1", false, "1"}, {"2^x-1", false, "0"},
                          {"3^7-1", false, "0"}, {"2^-1", false, "0"}, {"2^2-1", true, "2"}};
    BigNumber bn;
    for (const auto &c : cases) {
        std::string p = "?";
        EXPECT_EQ(isMersenneForm(bn, c.text, p), c.form) << c.text;
        EXPECT_EQ(p, c.exponent) << c.text;
    }
}

TEST(Primality, LucasLehmer) {
    BigNumber bn;
    std::string m;
    EXPECT_TRUE(lucasLehmerTest(bn, "2^13-1", m));
    EXPECT_EQ(m, "8191");
    EXPECT_FALSE(lucasLehmerTest(bn, "2^11-1", m));
    EXPECT_EQ(m, "2047");
    EXPECT_FALSE(lucasLehmerTest(bn, "2^2-1", m));  // no rounds: 4 stays
    EXPECT_TRUE(lucasLehmerTest(bn, "2^3-1", m));
    EXPECT_TRUE(lucasLehmerTest(bn, "2^521-1", m));
    EXPECT_FALSE(lucasLehmerTest(bn, "2^523-1", m));
    EXPECT_NE(bn.outStream.str().find("in> "), std::string::npos);
}
