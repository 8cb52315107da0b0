// The prime table, prime counting, the list of non-primes, prime indexes, the pi(x) table
// and the primes next to a number.
#include <gtest/gtest.h>

#include <sstream>

#include "BigNumber.h"
#include "number_theory/number_theory.h"
#include "engine/pi_digits.h"
#include "tools.h"

TEST(PrimeTable, Primes) {
    BigNumber bn;
    EXPECT_EQ(Primes(bn, 1), 0);
    EXPECT_EQ(Primes(bn, 0), 0);
    EXPECT_TRUE(bn.primeTable.empty());
    struct Case {
        int64_t n, count;
        uint64_t last;
    };
    const Case cases[] = {{2, 1, 2}, {8, 4, 7}, {63, 18, 61}, {64, 18, 61}, {100, 25, 97},
                          {65536, 6542, 65521}, {1000000, 78498, 999983}};
    for (const auto &c : cases) {
        EXPECT_EQ(Primes(bn, c.n), c.count) << c.n;
        ASSERT_EQ(bn.primeTable.size(), size_t(c.count));
        EXPECT_EQ(bn.primeTable.back(), c.last);
    }
    EXPECT_EQ(Primes(bn, 1), 0);  // the table stays
    EXPECT_EQ(bn.primeTable.size(), 78498u);
    EXPECT_EQ(Primes(bn, 8), 4);
    EXPECT_EQ(bn.primeTable, (std::vector<uint64_t>{2, 3, 5, 7}));
}

TEST(PrimeTable, PrintedList) {
    BigNumber bn;
    std::ostringstream listing;
    EXPECT_EQ(Primes(bn, 30, listing, 1000), 10);
    EXPECT_EQ(listing.str(), "2,3,5,7,11,13,17,19,23,29,\n\nTime used:     000\n");
    EXPECT_EQ(Primes(bn, 1, listing, 1000), 0);  // nothing to list
    EXPECT_EQ(listing.str(), "2,3,5,7,11,13,17,19,23,29,\n\nTime used:     000\n");
}

// A list longer than is shown is written up to the bound (whole primes only), then the line that
// says how long it is; the table holds every prime all the same.
TEST(PrimeTable, ALongListIsWrittenOnlyAsFarAsItIsShown) {
    BigNumber bn;
    struct Case {
        size_t shown;
        std::string listed;
    };
    // "2,3,5,7,11,13,17,19,23,29," is 26 bytes
    const Case cases[] = {
        {26, "2,3,5,7,11,13,17,19,23,29,"},
        {25, "2,3,5,7,11,13,17,19,23," + cutNote(23, 26)},
        {9, "2,3,5,7," + cutNote(8, 26)},
        {0, cutNote(0, 26)},
    };
    for (const Case &c : cases) {
        std::ostringstream listing;
        EXPECT_EQ(Primes(bn, 30, listing, c.shown), 10);
        EXPECT_EQ(listing.str(), c.listed + "\n\nTime used:     000\n") << c.shown;
        EXPECT_EQ(bn.primeTable.size(), 10u);
    }
}

TEST(PrimeTable, BoundsOf2To32AreRefused) {
    BigNumber bn;
    Primes(bn, 8);
    // The refusal is the error message, which the callers answer; nothing is printed.
    testing::internal::CaptureStdout();
    std::ostringstream listing;
    EXPECT_EQ(Primes(bn, 5000000000, listing, 1000), BigNumber::kRefusedBound);
    EXPECT_EQ(bn.getErrorMessage(), "hint> The bound 5000000000 is too large: primes are sieved below 4294967296.");
    std::vector<int64_t> out{1, 2};
    EXPECT_EQ(sieveNonPrimes(bn, 4294967296, out), BigNumber::kRefusedBound);
    EXPECT_EQ(bn.getErrorMessage(), "hint> The bound 4294967296 is too large: primes are sieved below 4294967296.");
    EXPECT_EQ(primeCount(bn, "99999999999999999999999"), BigNumber::kRefusedBound);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(listing.str(), "");
    EXPECT_EQ(bn.primeTable.size(), 4u);  // left as it was
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(piFunction(bn, "4294967296"), "hint> The bound 4294967296 is too large: primes are sieved below 4294967296.");
}

TEST(PrimeTable, Counting) {
    BigNumber bn;
    const std::pair<const char *, int64_t> cases[] = {
        {"0", 0}, {"1", 0}, {"2", 1}, {"10", 4}, {"100", 25}, {"10000000", 664579}, {"abc", BigNumber::kRefusedBound}};
    for (auto &[n, count] : cases) EXPECT_EQ(primeCount(bn, n), count) << n;
    EXPECT_EQ(piFunction(bn, "10"), "4");
    EXPECT_EQ(piFunction(bn, "10.9"), "4");
    EXPECT_EQ(piFunction(bn, "-5"), "-5 is NOT a positive number.");
    EXPECT_EQ(piFunction(bn, ""), "3.14159265");
    EXPECT_EQ(piFunction(bn, "x"), "Error> `x` is not a non-negative integer.");
    // past the stored decimals the series gives the digits, cut as the stored ones are
    bn.setPrecision(14999);
    EXPECT_EQ(piFunction(bn, ""), std::string("3.") + (kPiDigits + 1));
    bn.setPrecision(20000);
    EXPECT_EQ(piFunction(bn, "").size(), 20002u);
}

TEST(PrimeTable, NonPrimes) {
    BigNumber bn;
    std::vector<int64_t> out;
    EXPECT_EQ(sieveNonPrimes(bn, 10, out), 4);
    std::vector<int64_t> expected{0, 1, 4, 6, 8, 9, 10};
    for (int64_t i = 11; i <= 31; i++) expected.push_back(i);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(sieveNonPrimes(bn, 1, out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(sieveNonPrimes(bn, 31, out), 11);
    EXPECT_EQ(out.size(), 21u);
}

TEST(PrimeTable, IndexOfPrime) {
    BigNumber bn;
    EXPECT_EQ(indexOfPrime(bn, 7), -2);
    Primes(bn, 100);
    EXPECT_EQ(indexOfPrime(bn, 7), 4);
    EXPECT_EQ(indexOfPrime(bn, 2), 1);
    EXPECT_EQ(indexOfPrime(bn, 97), 25);
    EXPECT_EQ(indexOfPrime(bn, 9), 0);
    EXPECT_EQ(indexOfPrime(bn, 101), -3);
    EXPECT_EQ(binarySearchPrime({}, 3), -2);
    EXPECT_EQ(binarySearchPrime({2, 3, 5}, -3), -1);
    EXPECT_EQ(binarySearchPrime({2, 3, 5}, 5), 2);
}

TEST(PrimeTable, PiTable) {
    const char *const header = "x\tpi(x)\n----------------\n", *const footer = "----------------\n\n";
    struct Case {
        const char *a, *b;
        std::string text;
    };
    const Case cases[] = {
        {"5", "3", std::string(header) + "5\t3\n4\t2\n3\t2\n" + footer},
        {"3", "5", std::string(header) + "3\t2\n4\t2\n5\t3\n" + footer},
        {"0", "2", std::string(header) + "0\t0\n1\t0\n2\t1\n" + footer},
        {"1", "10000000", "hint> The range from 1 to 10000000 is too long: at most 1000000 numbers are listed.\n"},
        {"1", "4294967296", "hint> The bound 4294967296 is too large: primes are sieved below 4294967296.\n"},
        {"1", "-3", "Error> `-3` is not a non-negative integer.\n"},
    };
    BigNumber bn;
    for (const auto &c : cases) {
        listPiX(bn, c.a, c.b);
        EXPECT_EQ(bn.outStream.str(), c.text) << c.a << " " << c.b;
    }
}

TEST(PrimeStepping, NextAndPrevious) {
    struct Case {
        const char *n, *next, *prev;
    };
    const Case cases[] = {
        {"0", "2", "The input number should be greater than 2."},
        {"1", "2", "The input number should be greater than 2."},
        {"2", "3", "The input number should be greater than 2."},
        {"3", "5", "2"},
        {"4", "5", "3"},
        {"7", "11", "5"},
        {"8", "11", "7"},
        {"10", "11", "7"},
        {"13", "17", "11"},
        {"18446744073709551557", "18446744073709551629", "18446744073709551533"},
        {"18446744073709551615", "18446744073709551629", "18446744073709551557"},
        {"18446744073709551629", "18446744073709551653", "18446744073709551557"},
        {"100000000000000000000000000000000000000000000000000",
         "100000000000000000000000000000000000000000000000151",
         "99999999999999999999999999999999999999999999999943"},
    };
    BigNumber bn;
    for (const auto &c : cases) {
        std::string n = c.n;
        EXPECT_EQ(nextPrime(bn, n), c.next) << c.n;
        n = c.n;
        EXPECT_EQ(prevPrime(bn, n), c.prev) << c.n;
    }
    std::string n = "8";
    nextPrime(bn, n);
    EXPECT_EQ(n, "11");  // the argument becomes the prime
    n = "x";
    EXPECT_EQ(nextPrime(bn, n), "Error> `x` is not a non-negative integer.");
}

TEST(PrimeStepping, ProbablePrimeStepping) {
    BigNumber bn;
    std::string n = "1234567890123";
    EXPECT_EQ(nextMRprime(bn, n), "1234567890133");
    EXPECT_EQ(bn.outStream.str(), "");
    n = "10000000000000";
    EXPECT_EQ(nextMRprime(bn, n), "10000000000037");
    n = "10000000000000";
    EXPECT_EQ(prevMRprime(bn, n), "9999999999971");
    EXPECT_EQ(bn.outStream.str(),
              "using Miller-Rabin algorithm to generate next prime of 10000000000000\n"
              "using Miller-Rabin algorithm to generate previous prime of 10000000000000\n");
}
