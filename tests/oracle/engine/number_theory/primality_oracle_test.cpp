// Primality verdicts and complete factorisations against GMP on random numbers of 1 to 40
// digits, random primes and their products, Carmichael numbers and strong pseudoprimes to
// base 2; the quadratic sieve on both sides of its size steps, and remainders by small
// moduli on both sides of the fast-remainder bound.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "nat/nat.h"
#include "factoring/factor_search.h"
#include "modular/long_modulus.h"
#include "factoring/prime_kernels.h"
#include "factoring/siqs.h"
#include "number_theory/number_theory.h"
#include "oracle/oracle_support.h"

namespace {

std::string randomNumber(oracle::Rng &rng, size_t digits) { return oracle::randomDigits(rng, digits, false); }

bool gmpPrime(const mpz_class &n) { return mpz_probab_prime_p(n.get_mpz_t(), 40) > 0; }

mpz_class nextPrimeAbove(const mpz_class &n) {
    mpz_class p;
    mpz_nextprime(p.get_mpz_t(), n.get_mpz_t());
    return p;
}

// Chernick's Carmichael numbers (6k+1)(12k+1)(18k+1) with all three factors prime.
std::vector<mpz_class> carmichaelNumbers(oracle::Rng &rng, size_t count) {
    std::vector<mpz_class> out;
    while (out.size() < count) {
        mpz_class k = mpz_class(randomNumber(rng, 1 + rng() % 12));
        mpz_class a = 6 * k + 1, b = 12 * k + 1, c = 18 * k + 1;
        if (gmpPrime(a) && gmpPrime(b) && gmpPrime(c)) out.push_back(a * b * c);
    }
    return out;
}

// Checks the factor text of n, which it returns: ascending primes whose product is n.
std::string expectFactorisation(BigNumber &bn, const mpz_class &n) {
    std::string text = factoriseText(bn, n.get_str(), 12, false);
    if (n == 1) {
        EXPECT_EQ(text, "1");
        return text;
    }
    mpz_class product = 1, previous = 0;
    size_t at = 0;
    for (;;) {
        size_t star = text.find('*', at);
        mpz_class f(text.substr(at, star - at));
        EXPECT_TRUE(gmpPrime(f)) << n << ": " << text;
        EXPECT_LE(previous, f) << n << ": " << text;
        previous = f;
        product *= f;
        if (star == std::string::npos) break;
        at = star + 1;
    }
    EXPECT_EQ(product, n) << text;
    return text;
}

// A random prime of the given number of digits.
mpz_class randomPrime(oracle::Rng &rng, size_t digits) {
    mpz_class p;
    do p = nextPrimeAbove(mpz_class(randomNumber(rng, digits)));
    while (p.get_str().size() != digits);
    return p;
}

}  // namespace

TEST(PrimalityOracle, RandomNumbersAndPrimes) {
    oracle::Rng rng = oracle::rngFor(17);
    BigNumber bn;
    for (int i = 0; i < 4000; i++) {
        mpz_class n(randomNumber(rng, 1 + rng() % 40));
        if (i % 4 == 0) n = nextPrimeAbove(n);            // a quarter are primes
        if (i % 4 == 1) n = nextPrimeAbove(n) * nextPrimeAbove(mpz_class(randomNumber(rng, 1 + rng() % 20)));
        ASSERT_EQ(isPrime(bn, n.get_str()), gmpPrime(n)) << n;
    }
}

TEST(PrimalityOracle, CarmichaelAndStrongPseudoprimes) {
    oracle::Rng rng = oracle::rngFor(18);
    BigNumber bn;
    for (const auto &n : carmichaelNumbers(rng, 200)) {
        EXPECT_FALSE(isPrime(bn, n.get_str())) << n;
        EXPECT_FALSE(millerRabinTest(bn, n.get_str(), 3)) << n;
        expectFactorisation(bn, n);
    }
    // strong pseudoprimes to base 2 (the later ones to all bases up to 7, 11, 13, 17, 37, 41)
    const char *strong[] = {"2047", "3277", "4033", "4681", "8321", "15841", "29341", "42799", "49141",
                            "52633", "65281", "74665", "80581", "85489", "88357", "90751", "3215031751",
                            "2152302898747", "3474749660383", "341550071728321", "3825123056546413051",
                            "318665857834031151167461", "3317044064679887385961981"};
    for (const char *n : strong) {
        EXPECT_FALSE(isPrime(bn, n)) << n;
        expectFactorisation(bn, mpz_class(n));
    }
}

// The arithmetic of long moduli (decimal limbs, a kept reciprocal) against GMP, on moduli of a
// word to past the length from which the tests take it.
TEST(PrimalityOracle, LongModulusArithmetic) {
    oracle::Rng rng = oracle::rngFor(31);
    gmp_randclass gmp(gmp_randinit_default);
    gmp.seed(static_cast<unsigned long>(rng()));
    auto toNat = [](const mpz_class &z) { return nat::from_decimal(z.get_str()); };
    auto text = [](const nat::Nat &a) { return a.empty() ? std::string("0") : nat::to_decimal(a); };
    for (size_t words : {1, 2, 7, 40, 257}) {
        mpz_class n = gmp.get_z_bits(64 * words);
        mpz_setbit(n.get_mpz_t(), 64 * words - 1);
        mpz_setbit(n.get_mpz_t(), 0);
        const modular::LongModulus m(toNat(n));
        for (int i = 0; i < 6; i++) {
            mpz_class x = i == 0 ? n - 1 : i == 1 ? mpz_class(0) : gmp.get_z_range(n), y = gmp.get_z_range(n);
            const nat::Nat a = m.fromNat(toNat(x)), b = m.fromNat(toNat(y + n * 3));
            const mpz_class v = i % 2 ? mpz_class(999999999) : mpz_class(1000000007);
            EXPECT_EQ(text(m.mul(a, b)), mpz_class(x * y % n).get_str()) << words;
            EXPECT_EQ(text(m.sqr(a)), mpz_class(x * x % n).get_str()) << words;
            EXPECT_EQ(text(m.add(a, b)), mpz_class((x + y) % n).get_str()) << words;
            EXPECT_EQ(text(m.sub(a, b)), mpz_class(((x - y) % n + n) % n).get_str()) << words;
            EXPECT_EQ(text(m.mulSmall(a, v.get_ui())), mpz_class(x * v % n).get_str()) << words;
            mpz_class twice = 2 * mpz_class(text(m.half(a)));
            EXPECT_EQ(mpz_class(twice % n), x) << words;
            mpz_class e = gmp.get_z_bits(words > 40 ? 70 : 300), expected;
            mpz_powm(expected.get_mpz_t(), x.get_mpz_t(), e.get_mpz_t(), n.get_mpz_t());
            EXPECT_EQ(text(m.valueNat(m.pow(a, modular::toWords(toNat(e))))), expected.get_str()) << words;
        }
    }
}

// Baillie-PSW on the long moduli's arithmetic gives the verdicts of the words' (and GMP's) on
// primes, their products, Carmichael numbers and strong pseudoprimes to base 2.
TEST(PrimalityOracle, BailliePswOnBothArithmetics) {
    oracle::Rng rng = oracle::rngFor(32);
    std::vector<mpz_class> numbers = carmichaelNumbers(rng, 20);
    for (const char *n : {"3825123056546413051", "318665857834031151167461", "3317044064679887385961981"})
        numbers.emplace_back(n);
    // one word to past the widths of fixed arrays (sixteen words, 308 digits)
    for (size_t digits : {20, 26, 40, 90, 160, 200, 300, 320}) {
        mpz_class p = randomPrime(rng, digits);
        numbers.push_back(p);
        numbers.push_back(p * randomPrime(rng, 30));
        numbers.push_back(p * p);
        numbers.push_back(mpz_class(randomNumber(rng, digits)) * 2 + 1);
    }
    for (const mpz_class &n : numbers) {
        const nat::Nat value = nat::from_decimal(n.get_str());
        EXPECT_EQ(ntheory::isProbablePrimeOnLimbs(value), gmpPrime(n)) << n;
        EXPECT_EQ(ntheory::isProbablePrime(value), gmpPrime(n)) << n;
    }
}

TEST(PrimalityOracle, CompleteFactorisations) {
    oracle::Rng rng = oracle::rngFor(19);
    BigNumber bn;
    for (int i = 0; i < 1500; i++) expectFactorisation(bn, mpz_class(randomNumber(rng, 1 + rng() % 30)));
    // products of two and three primes of up to 13 digits, and longer random numbers
    for (int i = 0; i < 150; i++) {
        mpz_class n = 1;
        for (int f = 0, k = 2 + int(rng() % 2); f < k; f++) n *= nextPrimeAbove(mpz_class(randomNumber(rng, 1 + rng() % 13)));
        expectFactorisation(bn, n);
    }
    for (int i = 0; i < 40; i++) expectFactorisation(bn, mpz_class(randomNumber(rng, 31 + rng() % 10)));
}

TEST(PrimalityOracle, QuadraticSieveAcrossItsSizes) {
    // Balanced semiprimes of every length from 18 to 40 digits and some longer: each row of
    // the sieve's size table, kN on both sides of 2^126 (where C leaves the words), small
    // factor bases that hold few primes for A, sieves shorter and longer than 2^16 (whose
    // candidates past 2^16 are tried on 32-bit lanes, the others on 16-bit ones).
    oracle::Rng rng = oracle::rngFor(48);
    for (size_t digits = 18; digits <= 50; digits += digits < 40 ? 1 : 3)
        for (int i = 0; i < (digits <= 40 ? 3 : 1); i++) {
            mpz_class p = randomPrime(rng, digits / 2), q = randomPrime(rng, digits - digits / 2);
            // the sieve takes no perfect power (its callers root those first): two equal draws
            // (runs of zeros make them likely) would be a square
            while (q == p) q = randomPrime(rng, digits - digits / 2);
            std::string f = nat::to_decimal(ntheory::siqs(nat::from_decimal(mpz_class(p * q).get_str())));
            EXPECT_TRUE(f == p.get_str() || f == q.get_str()) << p << " * " << q << " gave " << f;
        }
    // Unbalanced ones on both sides of 30 and 45 digits, where the curves before the sieve
    // change: the complete factorisation, with a third factor now and then.
    BigNumber bn;
    for (size_t digits : {29, 30, 31, 32, 44, 45, 46, 47})
        for (int i = 0; i < 3; i++) {
            size_t small = 7 + rng() % 6;
            mpz_class n = randomPrime(rng, small) * randomPrime(rng, digits - small);
            if (i == 2) n *= randomPrime(rng, 1 + rng() % 6);
            expectFactorisation(bn, n);
        }
}

// Balanced semiprimes of 50 to 70 digits through the whole factorisation: each factor a prime,
// the text gp's. The sieve runs seconds on 60 digits under the sanitizers and a minute on 70:
// the 65- and 70-digit ones run in an optimised build, or with KAVLO_ORACLE_LONG set.
TEST(PrimalityOracle, BalancedSemiprimesAgainstGp) {
    oracle::Rng rng = oracle::rngFor(61);
    std::vector<size_t> sizes = {50, 55, 60};
#ifndef NDEBUG
    if (std::getenv("KAVLO_ORACLE_LONG") != nullptr)
#endif
        sizes.insert(sizes.end(), {65, 70});
    BigNumber bn;
    oracle::GpCases cases;
    cases.program = "ftext(n) = my(f = factor(n)); strjoin(apply(x -> Str(x), concat(vector(#f~, i, vector(f[i,2], j, f[i,1])))), \"*\");\n";
    for (size_t digits : sizes) {
        const mpz_class n = randomPrime(rng, digits / 2) * randomPrime(rng, digits - digits / 2);
        cases.add(n.get_str(), expectFactorisation(bn, n), "ftext(" + n.get_str() + ")");
    }
    cases.check();
}

// A factor of 6 to 8 digits that the cycle search finds, beside a prime that makes the
// number one word, two or three long: the search's gcds on words and on limbs.
TEST(PrimalityOracle, SmallFactorsAcrossWordSizes) {
    oracle::Rng rng = oracle::rngFor(51);
    BigNumber bn;
    for (size_t digits : {18, 19, 20, 21, 37, 38, 39, 40, 41})
        for (int i = 0; i < 3; i++) {
            size_t small = 6 + rng() % 3;
            expectFactorisation(bn, randomPrime(rng, small) * randomPrime(rng, digits - small));
        }
}

TEST(PrimalityOracle, RemaindersBySmallModuli) {
    oracle::Rng rng = oracle::rngFor(49);
    BigNumber bn;
    const uint32_t edge = ntheory::kModSmallManyBound;
    for (int i = 0; i < 400; i++) {
        mpz_class a(randomNumber(rng, 1 + rng() % 200));
        nat::Nat n = nat::from_decimal(a.get_str());
        // moduli at the bound, below it (one at a time and in batches) and above it
        uint32_t d[ntheory::kModSmallMany], r[ntheory::kModSmallMany];
        for (size_t j = 0; j < ntheory::kModSmallMany; j++) {
            uint32_t pick = uint32_t(rng() % 6);
            d[j] = pick == 0 ? edge - 1 - uint32_t(rng() % 3) : pick == 1 ? 1 + uint32_t(rng() % 100) : 1 + uint32_t(rng() % (edge - 1));
        }
        size_t count = 1 + rng() % ntheory::kModSmallMany;
        ntheory::modSmallMany(n, d, count, r);
        for (size_t j = 0; j < count; j++) ASSERT_EQ(r[j], mpz_class(a % d[j]).get_ui()) << a << " mod " << d[j];
        for (uint32_t m : {edge - 1, edge, edge + 1, uint32_t(edge + rng() % (0xffffffffu - edge)), 0xffffffffu})
            ASSERT_EQ(ntheory::modSmall(n, m), mpz_class(a % m).get_ui()) << a << " mod " << m;
    }
    // the smallest prime factor below the trial-division bounds: a prime of 5 to 7 digits
    // times a cofactor with no smaller factor
    for (int i = 0; i < 40; i++) {
        mpz_class p = randomPrime(rng, 5 + rng() % 3);
        mpz_class n = p * nextPrimeAbove(mpz_class(randomNumber(rng, 20 + rng() % 60)));
        EXPECT_EQ(firstFactor(bn, n.get_str(), "2", 14), p.get_str()) << n;
    }
    // past the trial-division bounds the primality test decides first: long primes, and
    // factors of 8 to 12 digits that the search finds
    for (int i = 0; i < 30; i++) {
        mpz_class p = i % 3 ? randomPrime(rng, 8 + rng() % 5) : mpz_class(1);
        mpz_class n = p * nextPrimeAbove(mpz_class(randomNumber(rng, 15 + rng() % 25)));
        std::string expected = p == 1 ? n.get_str() : p.get_str();
        EXPECT_EQ(firstFactor(bn, n.get_str(), "2", 14), expected) << n;
    }
}

// The smallest prime factor below a bound, on both sides of four limbs (where the value
// leaves two words for the limb remainders) and of 2^64: numbers of 1 to 45 digits times a
// prime of the table, its square, or nothing, and the primes themselves.
TEST(PrimalityOracle, SmallestFactorBelowBounds) {
    oracle::Rng rng = oracle::rngFor(50);
    std::vector<uint32_t> primes;  // below the table's bound, by a sieve of our own
    std::vector<bool> composite(ntheory::kSmallPrimeBound, false);
    for (uint32_t i = 2; i < ntheory::kSmallPrimeBound; i++) {
        if (composite[i]) continue;
        primes.push_back(i);
        for (uint64_t j = uint64_t(i) * i; j < ntheory::kSmallPrimeBound; j += i) composite[j] = true;
    }
    auto smallest = [&](const mpz_class &n) -> uint32_t {
        for (uint32_t p : primes)
            if (mpz_divisible_ui_p(n.get_mpz_t(), p) && n != p) return p;
        return 0;
    };
    for (size_t digits = 1; digits <= 45; digits++)
        for (int i = 0; i < 12; i++) {
            mpz_class n(randomNumber(rng, digits));
            const uint32_t p = primes[rng() % primes.size()];
            if (i % 4 == 1) n = n * 2 + 1;
            if (i % 4 == 2) n *= p;
            if (i % 4 == 3) n *= mpz_class(p) * p;
            if (i == 0) n = p;
            const uint32_t first = smallest(n);
            for (uint32_t bound : {3u, 1000u, ntheory::kSmallPrimeBound})
                ASSERT_EQ(ntheory::smallFactor(nat::from_decimal(n.get_str()), bound), first < bound ? first : 0)
                    << n << " below " << bound;
        }
}

// Trial division of long numbers on both sides of the limbs tried on binary words (1024):
// powers of a 20-digit prime of at most 9200 digits and of more than 9216, times a prime of
// the table, one above 2^16 (past the table, where the search goes on up to 2^20 for numbers
// this long), both or neither.
TEST(PrimalityOracle, TrialDivisionOfLongNumbers) {
    oracle::Rng rng = oracle::rngFor(52);
    const mpz_class P = randomPrime(rng, 20);
    unsigned long below = 1;  // the last power of at most 9200 digits: times the primes, 1024 limbs at most
    for (mpz_class x = P * P; x.get_str().size() <= 9200; x *= P) below++;
    for (unsigned long k : {below, below + 2})  // P^(below + 2) has more than 9216 digits
        for (int pick = 0; pick < 4; pick++) {
            const uint32_t small = pick & 1 ? uint32_t(nextPrimeAbove(mpz_class(uint32_t(rng() % 65000))).get_ui()) : 0;
            const uint32_t further = pick & 2 ? uint32_t(nextPrimeAbove(mpz_class(65536 + uint32_t(rng() % 100000))).get_ui()) : 0;
            mpz_class n;
            mpz_pow_ui(n.get_mpz_t(), P.get_mpz_t(), k);
            if (small) n *= small;
            if (further) n *= further;
            const nat::Nat N = nat::from_decimal(n.get_str());
            ASSERT_EQ(ntheory::smallFactor(N, ntheory::kSmallPrimeBound), small) << k << " " << small;
            ASSERT_EQ(ntheory::trialFactor(N), small ? small : further) << k << " " << small << " " << further;
        }
}

TEST(PrimalityOracle, PrimeStepping) {
    oracle::Rng rng = oracle::rngFor(20);
    BigNumber bn;
    for (int i = 0; i < 300; i++) {
        std::string s = randomNumber(rng, 1 + rng() % 40);
        mpz_class n(s);
        std::string up = s;
        EXPECT_EQ(nextPrime(bn, up), nextPrimeAbove(n).get_str()) << s;
        if (n > 3) {
            std::string down = s;
            mpz_class p = n - 1;
            while (!gmpPrime(p)) p -= 1;
            EXPECT_EQ(prevPrime(bn, down), p.get_str()) << s;
        }
    }
}

TEST(PrimalityOracle, PrimeCounts) {
    BigNumber bn;
    ASSERT_EQ(Primes(bn, 3000000), 216816);
    mpz_class p = 1;
    for (uint64_t q : bn.primeTable) {
        p = nextPrimeAbove(p);
        ASSERT_EQ(p, mpz_class(std::to_string(q)));
    }
}
