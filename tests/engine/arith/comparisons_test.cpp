/*
 * Checks the ordering and equality tests on decimal number texts, each with a BigNumber engine.
 * isLessThan is checked against isGreaterThan with the operands swapped, isEqualTo against its
 * text form equalToText, and isLessBelowOne on operands under one. Leading zeros, a plus sign and
 * trailing fractional zeros do not change a value, while a minus zero sorts below zero.
 */
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "arith/arithmetic.h"

TEST(Comparisons, LessThan) {
    struct {
        const char *a, *b;
        bool less;
    } cases[] = {
        {"2", "10", true},   {"-3", "-2", true},  {"0.5", "0.50", false}, {"7", "7", false},
        {"007", "7", false}, {"-0", "0", true},   {"0", "-0", false},     {"1", "+5", true},
        {"+5", "1", false},  {"-5", "+1", true},  {"1.25", "1.3", true},  {"-1.3", "-1.25", true},
        {"10", "9.999", false}, {".5", "0.6", true},
    };
    BigNumber bn;
    for (auto &c : cases) {
        // Each row is tried both ways, so a pair that is not less, such as 7 and 7, must also not
        // be greater when reversed.
        EXPECT_EQ(isLessThan(bn, c.a, c.b), c.less) << c.a << " < " << c.b;
        EXPECT_EQ(isGreaterThan(bn, c.b, c.a), c.less) << c.b << " > " << c.a;
    }
    EXPECT_TRUE(isLessOrEqual(bn, "7", "007"));
    EXPECT_FALSE(isLessOrEqual(bn, "8", "7"));
}

TEST(Comparisons, Equality) {
    struct {
        const char *a, *b;
        bool equal;
        const char *text;
    } cases[] = {
        {"007.50", "7.5", true, "1"}, {"-0", "0", true, "0"}, {"+0", "0", true, "1"},
        {"2.5", "1", false, "0"},     {"1.5", "1.0", false, "0"}, {"3", "3.0", true, "1"},
        {"-2", "2", false, "0"},      {".5", "0.5", true, "1"},   {"2.5", "2.50", true, "1"},
        {"1", "2", false, "0"},       {"-2.5", "-2.50", true, "1"},
    };
    BigNumber bn;
    for (auto &c : cases) {
        EXPECT_EQ(isEqualTo(bn, c.a, c.b), c.equal) << c.a << " == " << c.b;
        EXPECT_EQ(equalToText(bn, c.a, c.b), c.text) << c.a << " ~ " << c.b;
    }
}

TEST(Comparisons, TextAnswersAndBelowOne) {
    BigNumber bn;
    // The text forms answer "1" or "0" where the others return a bool.
    EXPECT_EQ(lessThanText(bn, "1", "2"), "1");
    EXPECT_EQ(lessThanText(bn, "2", "2"), "0");
    EXPECT_EQ(greaterThanText(bn, "3", "2"), "1");
    EXPECT_EQ(greaterThanText(bn, "-3", "2"), "0");
    struct {
        const char *a, *b;
        bool less;
    } below[] = {{"0.25", "0.3", true},   {"0.3", "0.25", false}, {"0.5", "0.50", false},
                 {"0.5", "0.501", true},  {"0.5", "0.5", false},  {"1.5", "0.3", false},
                 {"0.", "0.1", false},    {"0.125", "0.12", false}};
    for (auto &c : below) EXPECT_EQ(isLessBelowOne(c.a, c.b), c.less) << c.a << " " << c.b;
}
