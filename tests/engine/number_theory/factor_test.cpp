// Factorisation of integer texts and the printed forms: the smallest-factor search with its
// start and bound, the drivers with their echoes, the exponent and the 4k+1 / 4k+3 forms,
// and numbers whose factors lie far beyond any trial division.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "number_theory/number_theory.h"

TEST(Factorisation, FirstFactor) {
    struct Case {
        const char *n, *start;
        size_t threshold;
        const char *factor;
    };
    const Case cases[] = {
        {"91", "2", 14, "7"},
        {"529", "2", 14, "23"},
        {"899", "29", 14, "29"},
        {"31", "29", 14, "31"},
        {"1000000007", "2", 14, "1000000007"},
        {"0", "2", 14, "0"}, {"1", "2", 14, "1"}, {"7", "2", 14, "7"}, {"360", "2", 14, "2"},
        {"841", "2", 14, "29"},  // 29^2: the bound above the square root still finds 29
        // a start past small factors: the smallest divisor from the start on (23 * 29)
        {"19343", "24", 14, "29"},
        {"16560", "2", 14, "2"},
        // long numbers take the probable-prime road, whatever the threshold
        {"1000000016000000063", "2", 14, "1000000007"},
        {"1000000016000000063", "2", 3, "1000000007"},
        {"18446744073709551629", "2", 14, "18446744073709551629"},
        // 31 digits: two primes of sixteen digits
        {"1100000000000063700000000000851", "2", 14, "1000000000000037"},
    };
    BigNumber bn;
    for (const auto &c : cases) EXPECT_EQ(firstFactor(bn, c.n, c.start, c.threshold), c.factor) << c.n;
}

TEST(Factorisation, SemiprimesOfEqualHalves) {
    BigNumber bn;
    // 20, 29 and 39 digits, each the product of two primes of half its length
    EXPECT_EQ(factoriseText(bn, "10000000089000000133", 12, false), "1000000007*10000000019");
    EXPECT_EQ(factoriseText(bn, "10000000000009800000000002077", 12, false), "100000000000031*100000000000067");
    EXPECT_EQ(factoriseText(bn, "110000000000000000791000000000000001173", 12, false),
              "10000000000000000051*11000000000000000023");
}

TEST(Factorisation, DriverTexts) {
    BigNumber bn;
    EXPECT_EQ(factoriseText(bn, "360", 12, false), "2*2*2*3*3*5");
    EXPECT_EQ(factoriseText(bn, "97", 12, false), "97");
    EXPECT_EQ(factoriseText(bn, "1", 12, false), "1");
    EXPECT_EQ(factoriseText(bn, "0", 12, false), "0");
    EXPECT_EQ(factoriseText(bn, "12x", 12, false), "Error> `12x` is not a non-negative integer.");
    EXPECT_EQ(factoriseText(bn, "360", 12, true), "2*2*2*3*3*5");
    EXPECT_EQ(factoriseText(bn, "18446744073709551629", 12, true), "18446744073709551629");
    EXPECT_EQ(bn.outStream.str(), "2*2*2*3*3*5\n18446744073709551629\n");

    std::vector<std::string> list;
    EXPECT_EQ(factorsToString(bn, "12", list, 12, false), "2*2*3");
    EXPECT_EQ(list, (std::vector<std::string>{"2", "2", "3"}));
    bn.outStream.str("");
    EXPECT_EQ(factorsToString(bn, "97", list, 12, true), "");  // a prime: echoed, empty text
    EXPECT_EQ(list, (std::vector<std::string>{"97"}));
    EXPECT_EQ(bn.outStream.str(), "97\n");

    std::set<std::string> primes;
    EXPECT_EQ(factoriseToList(bn, "3300", primes, 12), "2*2*3*5*5*11");
    EXPECT_EQ(primes, (std::set<std::string>{"11", "2", "3", "5"}));

    std::map<std::string, int32_t> table;
    EXPECT_EQ(factoriseToMap(bn, "12", table, 12), 2);
    EXPECT_EQ(table, (std::map<std::string, int32_t>{{"2", 2}, {"3", 1}}));
    EXPECT_EQ(factoriseToMap(bn, "1", table, 12), 1);
    EXPECT_EQ(table, (std::map<std::string, int32_t>{{"1", 1}}));
    EXPECT_EQ(factoriseToMap(bn, "44", table, 12), 2);
    EXPECT_EQ(table.begin()->first, "11");  // ordered by text

    EXPECT_EQ(factorsToStringMR(bn, "1000000016000000063", 12, false), "1000000007*1000000009");
    EXPECT_EQ(factorsToStringMR(bn, "18446744073709551629", 12, false), "18446744073709551629");

    std::string odd;
    EXPECT_EQ(stripPowersOfTwo(bn, "40", odd), 3);
    EXPECT_EQ(odd, "5");
    EXPECT_EQ(stripPowersOfTwo(bn, "0", odd), 0);  // would halve for ever
}

TEST(Factorisation, PowerText) {
    BigNumber bn;
    std::map<std::string, int32_t> t;
    EXPECT_EQ(factorisePowerText(bn, "360", t, 12, false), "2^3*3^2*5^1");
    EXPECT_EQ(factorisePowerText(bn, "1", t, 12, false), "1");
    EXPECT_EQ(factorisePowerText(bn, "1000000007", t, 12, true), "1000000007^1");
    EXPECT_EQ(bn.outStream.str(), "1000000007^1\n");
    // the square of a 20-digit prime: found as a perfect power, not by a search
    EXPECT_EQ(factorisePowerText(bn, "100000000000000001020000000000000002601", t, 12, false),
              "10000000000000000051^2");
}

TEST(Factorisation, WithExponents) {
    const std::pair<const char *, const char *> cases[] = {
        {"360", "360 == 2^3*3^2*5"}, {"7", "7 == 7^1"}, {"8", "8 == 2^3"}, {"12", "12 == 2^2*3"},
    };
    BigNumber bn;
    for (auto &[n, text] : cases) EXPECT_EQ(factorise_with_exponents(bn, n), text) << n;
    bn.outStream.str("");
    factorise_with_exponents(bn, "360");
    EXPECT_EQ(bn.outStream.str(), "360 == 2*2*2*3*3*5\n2^3*3^2*5^1\n");
    bn.outStream.str("");
    factorise_with_exponents(bn, "7");
    EXPECT_EQ(bn.outStream.str(), "7 == 7\n");  // the powers are the answer: not echoed again
}

TEST(Factorisation, Analysis) {
    const std::pair<const char *, const char *> cases[] = {
        {"50", "50 == 2 * 5^2\n\n\tdelta(50) = 3\n\tepsilon(50) = 0\n\txi(50) = 1"},
        {"12", "12 == 2^2 * 3\n\n\tdelta(12) = 0\n\tepsilon(12) = 0\n\txi(12) = 0"},
        {"45", "45 == 5 * 3^2\n\n\tdelta(45) = 2\n\tepsilon(45) = 0\n\txi(45) = 0"},
        {"1", "1 == 1\n\n\tdelta(1) = 1\n\tepsilon(1) = 1\n\txi(1) = -1"},
        {"36", "36 == 2^2 * 3^2\n\n\tdelta(36) = 1\n\tepsilon(36) = 1\n\txi(36) = -1"},
        {"325", "325 == 5^2*13\n\n\tdelta(325) = 6\n\tepsilon(325) = 0\n\txi(325) = 0"},
    };
    BigNumber bn;
    for (auto &[n, text] : cases) EXPECT_EQ(factorise_analysis(bn, n), text) << n;
    bn.outStream.str("");
    factorise_analysis(bn, "50");
    EXPECT_EQ(bn.outStream.str(), "");  // the split is the answer's first line
}

TEST(Factorisation, FactorsOfFactorialPlusOne) {
    // 100! + 1 = 101 * 14303 * 149239 * (a 27-digit prime) * (a 121-digit prime)
    BigNumber bn;
    std::string n = addition(bn, falling_factorial(bn, "100", "1"), "1");
    EXPECT_EQ(firstFactor(bn, n, "2", 14), "101");
    std::string m = int_quotient(bn, n, "101");
    EXPECT_EQ(firstFactor(bn, m, "101", 14), "14303");
    m = int_quotient(bn, m, "14303");
    EXPECT_EQ(firstFactor(bn, m, "14303", 14), "149239");
}

TEST(Factorisation, PowerTextBeyondTrialDivision) {
    BigNumber bn;
    std::map<std::string, int32_t> t;
    EXPECT_EQ(factorisePowerText(bn, "360", t, 12, false), "2^3*3^2*5^1");
    EXPECT_EQ(t, (std::map<std::string, int32_t>{{"2", 3}, {"3", 2}, {"5", 1}}));
    EXPECT_EQ(factorisePowerText(bn, "1", t, 12, false), "1");
    EXPECT_EQ(t, (std::map<std::string, int32_t>{{"1", 1}}));
    EXPECT_EQ(factorisePowerText(bn, "1000000007", t, 12, true), "1000000007^1");
    EXPECT_EQ(bn.outStream.str(), "1000000007^1\n");
    // A 10-digit prime times a 21-digit prime: out of reach of trial division.
    EXPECT_EQ(factorisePowerText(bn, "100000000700000000039000000273", t, 12, false),
              "1000000007^1*100000000000000000039^1");
    EXPECT_EQ(factorisePowerText(bn, "18446744073709551557", t, 12, false), "18446744073709551557^1");
}
