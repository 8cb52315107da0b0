#include <gtest/gtest.h>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "mode_word.h"

namespace {
const std::string kOrder = "\nhint> ===*=== error ===*===\n    > `";
}

TEST(Factorials, FallingProducts) {
    struct {
        const char *x, *y, *want;
    } cases[] = {{"5", "1", "120"}, {"5", "3", "60"}, {"5", "5", "5"},   {"5", "0", "0"},
                 {"1", "1", "1"},   {"3", "5", "3 is less than 5"}, {"2.5", "1", "3.75"},
                 {"20", "1", "2432902008176640000"}, {"05", "5", "1"}, {"-1.5", "-3.5", "-13.125"},
                 // signed whole numbers walk all their factors: through 0, or below it
                 {"5", "-3", "0"}, {"-1", "-3", "-6"}, {"-1", "-1", "-1"},
                 // a few factors past the machine words are multiplied, not refused
                 {"18446744073709551616", "18446744073709551615", "340282366920938463444927863358058659840"},
                 {"18446744073709551618", "18446744073709551616", "6277101735386680764856636523970481806529372754906758250496"},
                 {"1000000000000000000000000000001", "1000000000000000000000000000000",
                  "1000000000000000000000000000001000000000000000000000000000000"},
                 {"18446744073709551616", "018446744073709551615", "18446744073709551616"},
                 {"18446744073709551616", "18446744073709551616", "18446744073709551616"},
                 // 0! = 1 however the zero and the one are written (they were "less than 1")
                 {"00", "1", "1"}, {"-0", "1", "1"}, {"+0", "1", "1"}, {"0.0", "1", "1"}, {"0", "1.0", "1"},
                 {"0", "01", "1"}};
    BigNumber bn;
    for (auto &c : cases) EXPECT_EQ(falling_factorial(bn, c.x, c.y), c.want) << c.x << "!" << c.y;
    EXPECT_EQ(falling_factorial(bn, "1000", "1").size(), 2568u);
    EXPECT_EQ(falling_factorial(bn, "100000000000", "1"), "Warning> n is too big.");
    // the count of factors decides, however large they are
    EXPECT_EQ(falling_factorial(bn, "1000000000000000000000000000000", "1"), "Warning> n is too big.");
    EXPECT_EQ(falling_factorial(bn, "1000000000000000000000000000000", "999999999999999999999990000000"),
              "Warning> n is too big.");
}

// The falling product of decimals is computed at once; it must give the texts of the walk
// that multiplies factor by factor and subtracts one at a time.
TEST(Factorials, DecimalProductsMatchTheWalk) {
    BigNumber bn, walker;
    auto walk = [&](const std::string &x, const std::string &y) {
        std::string p = "1", r = x;
        while (isGreaterThan(walker, r, y)) {
            p = multiplication(walker, p, r);
            r = real_subtraction(walker, r, "1");
        }
        if (r == y) p = multiplication(walker, p, r);
        return p;
    };
    const char *xs[] = {"2.5", "5.0", "0.5", "-0.5", "3.25", "007.5", "-2.50", "10.001", "1.0", "0.0", "4.5", "5", "-1"};
    const char *ys[] = {"1", "0.5", "-0.5", "1.0", "-3.5", "0", "0.0", "2.25", "-1", "4.5", "-0.50", "-3"};
    for (const char *x : xs)
        for (const char *y : ys) {
            if (isLessThan(bn, x, y)) continue;
            EXPECT_EQ(falling_factorial(bn, x, y), walk(x, y)) << x << "!" << y;
        }
}

TEST(Factorials, Operators) {
    BigNumber bn;
    EXPECT_EQ(factorial_operator(bn, "0", "1"), "1");
    EXPECT_EQ(factorial_operator(bn, "5", "1"), "120");
    EXPECT_EQ(factorial_operator(bn, "3", "5"), kOrder + "3` should be greater than `5`.");
    EXPECT_EQ(bn.getErrorMessage(), kOrder + "3` should be greater than `5`.");
    EXPECT_EQ(factorial_operator(bn, "x", "1"),
              "\nhint> ===*=== syntax error ===*===\n    > the operand `x` is not a valid infix.");
    EXPECT_EQ(fr_factorial_operator(bn, "0", "1"), "1");
    EXPECT_EQ(fr_factorial_operator(bn, "5", "1"), "120");
    EXPECT_EQ(fr_factorial_operator(bn, "5", "3"), "60");
    EXPECT_EQ(fr_factorial_operator(bn, "5|2", "1|2"), "15|8");
    EXPECT_EQ(fr_factorial_operator(bn, "1|2", "5|2"), kOrder + "1|2` should be greater than `5|2`.");
    // The walk in fractions: landing on y or not, whole numbers written whole, negatives.
    EXPECT_EQ(fr_falling_factorial(bn, "5|1", "5|1"), "5");
    EXPECT_EQ(fr_falling_factorial(bn, "5|2", "2|1"), "5|2");
    EXPECT_EQ(fr_falling_factorial(bn, "7|2", "0|1"), "105|16");
    EXPECT_EQ(fr_falling_factorial(bn, "1|2", "-5|2"), "-15|16");
    EXPECT_EQ(fr_falling_factorial(bn, "3|1", "-1|1"), "0");
    EXPECT_EQ(fr_factorial_operator(bn, "x", "1"),
              "\nhint> ===*=== syntax error ===*===\n    > the operand `x` is not a valid infix.");
    EXPECT_NE(fr_factorial_operator(bn, "2120.02", "1").find('|'), std::string::npos);  // 2120 factors, at once
    // A zero denominator is no number: answered at once rather than walked down forever.
    EXPECT_EQ(fr_factorial_operator(bn, "1|0", "0"), "NaN");
    EXPECT_EQ(fr_factorial_operator(bn, "5", "0|00"), "NaN");
}

TEST(Factorials, Binomials) {
    struct {
        const char *n, *k, *want;
    } cases[] = {{"5", "2", "10"}, {"5", "3", "10"}, {"5", "5", "1"}, {"5", "0", "1"}, {"0", "0", "1"},
                 {"4", "2", "6"},  {"2", "5", "0"},  {"52", "5", "2598960"},
                 {"100", "50", "100891344545564193334812497256"}};
    BigNumber bn;
    for (auto &c : cases) EXPECT_EQ(binom_value(bn, c.n, c.k), c.want) << c.n << " " << c.k;
    // n across the machine words' borders, k small or close to n: n(n-1)/2 and n(n-1)(n-2)/6
    // in 128-bit arithmetic
    using u128 = unsigned __int128;
    auto text = [](u128 v) {
        std::string t;
        do t.insert(t.begin(), char('0' + int(v % 10))); while ((v /= 10) != 0);
        return t;
    };
    for (u128 n : {u128(1) << 31, (u128(1) << 32) - 1, u128(1) << 32, (u128(1) << 63) + 1, (u128(1) << 64) - 1,
                   u128(1) << 64, (u128(1) << 64) + 1}) {
        const std::string N = text(n);
        const u128 pairs = n % 2 == 0 ? n / 2 * (n - 1) : (n - 1) / 2 * n;
        EXPECT_EQ(binom_value(bn, N, "2"), text(pairs)) << N;
        EXPECT_EQ(binom_value(bn, N, text(n - 2)), text(pairs)) << N;  // the shorter product
        EXPECT_EQ(binom_value(bn, N, "1"), N);
        if (n < (u128(1) << 40)) {
            EXPECT_EQ(binom_value(bn, N, "3"), text(n * (n - 1) * (n - 2) / 6)) << N;
        }
    }
    EXPECT_EQ(binom_value(bn, "100000000000000000000", "2"), "4999999999999999999950000000000000000000");
    EXPECT_EQ(binom_value(bn, "100000000000000000000", "3"),
              "166666666666666666661666666666666666666700000000000000000000");
    EXPECT_EQ(binom_value(bn, "100000000000000000000", "1000000"), "Warning> n is too big.");
}

// The binomials of numbers: a negative n, a decimal or a fraction n, a k below 0; a refusal of
// size keeps its text, with no sign before it; a k that is no whole number has none.
TEST(Factorials, BinomialsOfNumbers) {
    struct {
        const char *n, *k, *want;
    } cases[] = {{"5", "2", "10"},         {"2", "5", "0"},      {"-5", "2", "15"},   {"-5", "3", "-35"},
                 {"-1", "3", "-1"},        {"5", "-2", "0"},     {"x", "-1", "0"},    {"1|2", "2", "-0.125"},
                 {"2.5", "2", "1.875"},    {"-2.5", "0", "1"},   {"1|3", "2", "-0.11111111"},
                 {"5.0", "3", "10"},       {"-5.00", "3", "-35"},
                 {"-1000000", "999999", "Warning> n is too big."}};
    BigNumber bn;
    for (auto &c : cases) {
        std::string value;
        EXPECT_TRUE(binomial_of_numbers(bn, c.n, c.k, value)) << c.n << " " << c.k;
        EXPECT_EQ(value, c.want) << c.n << " " << c.k;
    }
    bn.setMode(kFractionBit);  // the exact quotient
    std::string value;
    EXPECT_TRUE(binomial_of_numbers(bn, "1|3", "2", value));
    EXPECT_EQ(value, "-1|9");
    for (const char *k : {"1.5", "x", ""}) EXPECT_FALSE(binomial_of_numbers(bn, "5", k, value)) << k;
    EXPECT_FALSE(binomial_of_numbers(bn, "x", "2", value));
}
