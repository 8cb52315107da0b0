// Machine-word primality, factorisation and multiplicative orders against GMP and PARI/GP:
// the strong pseudoprimes that end each range of prime bases, numbers on both sides of
// those bounds, and moduli on both sides of 2^64 (the word road and the limb road).
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "factoring/word_factor.h"
#include "number_theory/number_theory.h"
#include "oracle/oracle_support.h"

namespace {

bool gmpPrime(uint64_t n) { return mpz_probab_prime_p(mpz_class(std::to_string(n)).get_mpz_t(), 40) != 0; }

}  // namespace

TEST(WordFactorOracle, PrimalityAcrossTheBaseBounds) {
    // Each bound is the smallest strong pseudoprime to the first k prime bases; the last
    // ones pass many bases.
    const uint64_t pseudoprimes[] = {2047,          1373653,       25326001,        3215031751,
                                     2152302898747, 3474749660383, 341550071728321, 3825123056546413051ull};
    oracle::Rng rng = oracle::rngFor(45);
    for (uint64_t b : pseudoprimes) {
        EXPECT_FALSE(ntheory::isPrimeWord(b)) << b;
        for (int i = 0; i < 300; i++) {
            uint64_t n = b - 600 + rng() % 1200;
            ASSERT_EQ(ntheory::isPrimeWord(n), gmpPrime(n)) << n;
        }
    }
    for (int i = 0; i < 3000; i++) {
        uint64_t n = rng() >> (rng() % 64);
        ASSERT_EQ(ntheory::isPrimeWord(n), gmpPrime(n)) << n;
    }
    for (uint64_t n : {0ull, 1ull, 2ull, 3ull, 4ull, 2809ull, 2811ull, 18446744073709551557ull, 18446744073709551615ull})
        EXPECT_EQ(ntheory::isPrimeWord(n), gmpPrime(n)) << n;
}

TEST(WordFactorOracle, BailliePswAboveTheBaseBounds) {
    // Above the last bound of the prime bases: squares of primes (no Selfridge parameter
    // exists for them), products of two close primes, Chernick's Carmichael numbers (which
    // often pass the strong test to base 2) and random words
    oracle::Rng rng = oracle::rngFor(50);
    auto nextPrime = [](uint64_t n) {
        mpz_class p(std::to_string(n));
        mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
        return std::stoull(p.get_str());
    };
    for (int i = 0; i < 400; i++) {
        uint64_t p = nextPrime(18500000 + rng() % 4200000000u), q = nextPrime(p);
        uint64_t square = p * p, pair = p * q;
        ASSERT_EQ(ntheory::isPrimeWord(square), false) << square;
        ASSERT_EQ(ntheory::isPrimeWord(pair), false) << pair;
        uint64_t n = 341550071728321ull + rng() % (UINT64_MAX - 341550071728321ull);
        ASSERT_EQ(ntheory::isPrimeWord(n), gmpPrime(n)) << n;
        uint64_t prime = nextPrime(n / 2);
        ASSERT_TRUE(ntheory::isPrimeWord(prime)) << prime;
    }
    int carmichaels = 0;  // (6k+1)(12k+1)(18k+1) above the bound: k from 6500 to 240000
    for (uint64_t k = 6500 + rng() % 200000; carmichaels < 12 && k < 240000; k++) {
        uint64_t a = 6 * k + 1, b = 12 * k + 1, c = 18 * k + 1;
        if (!gmpPrime(a) || !gmpPrime(b) || !gmpPrime(c)) continue;
        carmichaels++;
        ASSERT_FALSE(ntheory::isPrimeWord(a * b * c)) << a * b * c;
    }
    EXPECT_GT(carmichaels, 0);
}

TEST(WordFactorOracle, Factorisations) {
    oracle::Rng rng = oracle::rngFor(46);
    auto randomPrime = [&](int bits) {
        mpz_class p(std::to_string(rng() >> (64 - bits) | (1ull << (bits - 1))));
        mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
        return p.get_ui();
    };
    for (int i = 0; i < 1500; i++) {
        uint64_t n;
        switch (i % 4) {
        case 0: n = rng() >> (rng() % 64); break;
        case 1: n = randomPrime(32) * randomPrime(31); break;  // two large primes
        case 2: {  // a prime just above the trial bound, squared, times small ones
            uint64_t p = randomPrime(9 + int(rng() % 8));
            n = p * p * (1 + rng() % 1000);
            break;
        }
        default: n = randomPrime(20) * randomPrime(20) * randomPrime(20); break;
        }
        std::vector<uint64_t> primes = ntheory::wordPrimeFactors(n);
        mpz_class product = 1;
        for (size_t j = 0; j < primes.size(); j++) {
            ASSERT_TRUE(gmpPrime(primes[j])) << n << ": " << primes[j];
            if (j) {
                ASSERT_LE(primes[j - 1], primes[j]) << n;
            }
            product *= mpz_class(std::to_string(primes[j]));
        }
        ASSERT_EQ(product.get_str(), n < 2 ? "1" : std::to_string(n)) << n;
    }
}

TEST(WordFactorOracle, OrdersOnBothSidesOfTheWord) {
    oracle::Rng rng = oracle::rngFor(47);
    BigNumber bn;
    oracle::GpCases cases;
    for (int i = 0; i < 400; i++) {
        // moduli of 1 to 21 digits: 2^64 has 20; odd and even ones, primes and composites
        std::string m = oracle::randomInteger(rng, 1 + i % 21, false);
        if (i % 3 == 0) m = nextPrime(bn, m);
        if (i % 5 == 0) m = int_multiplication(bn, m, "2");
        if (i % 7 == 0) m = addition(bn, "18446744073709551616", std::to_string(int(rng() % 200) - 100));
        std::string a = (i % 4 ? "" : "-") + oracle::randomInteger(rng, 22, false);
        mpz_class g;
        mpz_gcd(g.get_mpz_t(), mpz_class(a).get_mpz_t(), mpz_class(m).get_mpz_t());
        if (g != 1 || m == "1") continue;
        cases.add("order " + a + " " + m, orderModulo(bn, a, m), "znorder(Mod(" + a + "," + m + "))");
    }
    cases.check();
}
