/*
 * Checks the digit-string arithmetic of the engine: int_addition, int_subtraction and
 * int_multiplication on digit texts, some longer than a machine word, the sign helpers negate and
 * absolute, and the double helpers sqrt_by_digits and pow10_double. Leading zeros often survive
 * into a result, so the expected texts keep them where the engine does.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BigNumber.h"
#include "arith/arithmetic.h"

namespace {
struct Case {
    const char *a, *b, *want;
};
}  // namespace

TEST(DigitArithmetic, Addition) {
    // A sum keeps the width of the wider operand plus any carry digit, so 007+5 is 012, and an
    // empty operand adds nothing.
    const Case cases[] = {
        {"999", "1", "1000"}, {"5", "5", "10"},   {"007", "5", "012"}, {"0", "0", "0"},
        {"", "42", "42"},     {"", "", ""},       {"0042", "", "0042"},
        {"99999999999999999999", "1", "100000000000000000000"},  // past one machine word
        {"0000000000000000000001", "9", "0000000000000000000010"},
    };
    BigNumber bn;
    for (const Case &c : cases) EXPECT_EQ(int_addition(bn, c.a, c.b), c.want) << c.a << "+" << c.b;
}

TEST(DigitArithmetic, Subtraction) {
    const Case cases[] = {
        {"1000", "1", "999"}, {"1", "1000", "-999"}, {"42", "42", "0"}, {"10", "9", "1"},
        {"9", "10", "-1"},    {"100", "99", "1"},    {"0", "7", "-7"},  {"09", "10", "-1"},
        {"10", "09", "1"},
        // Leading zeros do not make an operand the larger, equal values give "0".
        {"007", "8", "-1"},   {"007", "7", "0"},     {"00", "0", "0"},
        {"100000000000000000000000", "1", "99999999999999999999999"},
        {"1", "100000000000000000000000", "-99999999999999999999999"},
    };
    BigNumber bn;
    for (const Case &c : cases) EXPECT_EQ(int_subtraction(bn, c.a, c.b), c.want) << c.a << "-" << c.b;
}

TEST(DigitArithmetic, Multiplication) {
    // The expected products fit a width of len(a)+len(b) digits with one leading zero dropped:
    // 12*05 is 0060 before the drop and 060 after, 00*5 is 000 and then 00.
    const Case cases[] = {
        {"12", "12", "144"}, {"-3", "4", "-12"}, {"-3", "-4", "12"}, {"0", "-5", "0"}, {"5", "0", "0"},
        {"25", "4", "100"},
        // The schoolbook width: leading zeros of the factors can survive in the product.
        {"00", "5", "00"},   {"12", "05", "060"}, {"05", "3", "15"}, {"-0", "5", "-0"},
        {"00", "-5", "-00"}, {"", "12", "0"},
        {"123456789012345678901234567890", "987654321098765432109876543210",
         "121932631137021795226185032733622923332237463801111263526900"},
        {"000000000000000000001", "000000000000000000001", "00000000000000000000000000000000000000001"},
    };
    BigNumber bn;
    for (const Case &c : cases) EXPECT_EQ(int_multiplication(bn, c.a, c.b), c.want) << c.a << "*" << c.b;
}

TEST(DigitArithmetic, NonDigitsDoNotCrash) {
    BigNumber bn;
    // Meaningless answers, but answers: the per-character path.
    EXPECT_FALSE(int_addition(bn, "+5", "3").empty());
    EXPECT_FALSE(int_subtraction(bn, "x1", "2").empty());
    EXPECT_FALSE(int_multiplication(bn, "1a", "2.5").empty());
}

TEST(DigitArithmetic, SignTools) {
    BigNumber bn;
    const std::pair<const char *, const char *> negations[] = {
        {"5", "-5"}, {"-5", "5"}, {"+5", "-5"}, {"0", "-0"}, {"-0", "0"}, {"", "-"}};
    // negate only flips or adds the first sign, so an empty text becomes a lone minus and 0
    // becomes -0.
    for (auto [in, want] : negations) EXPECT_EQ(negate(bn, in), want) << in;
    for (auto in : {"-7", "+7", "7"}) EXPECT_EQ(absolute(bn, in), "7") << in;
    EXPECT_EQ(absolute(bn, "--7"), "-7");  // one sign only
    std::string s = "abc", e;
    EXPECT_EQ(reverse_string(s), "cba");
    EXPECT_EQ(reverse_string(e), "");
}

TEST(DigitArithmetic, ResultIsTheEnginesText) {
    BigNumber bn;
    // int_addition returns a reference to the engine's result text, so the next call on the same
    // engine overwrites what r refers to; copy the result to keep it.
    std::string &r = int_addition(bn, "1", "2");
    int_addition(bn, "5", "5");
    EXPECT_EQ(r, "10");
}

TEST(DigitArithmetic, SqrtByDigitsAndPow10) {
    EXPECT_NEAR(sqrt_by_digits(2), 1.41421356, 1e-8);
    EXPECT_DOUBLE_EQ(sqrt_by_digits(100), 10);
    EXPECT_DOUBLE_EQ(sqrt_by_digits(0), 0);
    EXPECT_NEAR(sqrt_by_digits(0.25), 0.5, 1e-12);
    // From 10^18 on the units place is no longer counted up one at a time.
    EXPECT_DOUBLE_EQ(sqrt_by_digits(1e18), 1e9);
    EXPECT_DOUBLE_EQ(sqrt_by_digits(4e30), 2e15);
    EXPECT_DOUBLE_EQ(sqrt_by_digits(1e300), std::floor(std::sqrt(1e300)));
    // For a non-square the result is the floor of the root, checked by r squared staying at or
    // below big while (r+1) squared exceeds it.
    double big = 123456789012345678.0 * 1000;  // not a square
    double r = sqrt_by_digits(big);
    EXPECT_LE(r * r, big);
    EXPECT_GT((r + 1) * (r + 1), big);
    EXPECT_DOUBLE_EQ(pow10_double(0), 1);
    EXPECT_DOUBLE_EQ(pow10_double(3), 1000);
    EXPECT_DOUBLE_EQ(pow10_double(-2), 0.1 * 0.1);
    // Exponents beyond the double range give HUGE_VAL upward and 0.0 downward.
    EXPECT_EQ(pow10_double(100000), HUGE_VAL);
    EXPECT_EQ(pow10_double(-100000), 0.0);
}
