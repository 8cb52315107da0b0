// Complex numbers inside real arithmetic: the texts the roots of negative numbers answer are
// read as the numbers they are, and the arithmetic of the engine computes on with them.
#include <gtest/gtest.h>

#include <string>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "arith/complex_values.h"

TEST(ComplexValues, TextsReadAndWritten) {
    const struct {
        const char *text, *re, *im;
    } read[] = {
        {"1.41421356*i", "0", "1.41421356"}, {"2i", "0", "2"},         {"i", "0", "1"},
        {"-i", "0", "-1"},                   {"1.25+2.5i", "1.25", "2.5"}, {"3-4*i", "3", "-4"},
        {"2.5i+1", "1", "2.5"},              {"(1-i)", "1", "-1"},
    };
    for (const auto &row : read) {
        engine::ComplexText z;
        ASSERT_TRUE(engine::readComplexText(row.text, z)) << row.text;
        EXPECT_EQ(z.re, row.re) << row.text;
        EXPECT_EQ(z.im, row.im) << row.text;
    }
    // no number in i: a real number, a name, a term of names, two imaginary parts
    for (const char *text : {"2.5", "x", "2*x*i", "sin(i)", "1i+2i", "i^2", ""}) {
        engine::ComplexText z;
        EXPECT_FALSE(engine::readComplexText(text, z)) << text;
    }
    EXPECT_EQ(engine::complexTextOf({"1", "-1"}), "1-i");
    EXPECT_EQ(engine::complexTextOf({"0", "2.5"}), "2.5i");
    EXPECT_EQ(engine::complexTextOf({"-2", "0.000"}), "-2");
}

TEST(ComplexValues, TheArithmeticComputesOn) {
    BigNumber bn;
    EXPECT_EQ(multiplication(bn, "1.5*i", "2i"), "-3.0");
    EXPECT_EQ(multiplication(bn, "2", "1+i"), "2+2i");
    EXPECT_EQ(addition(bn, "1", "2.5*i"), "1+2.5i");
    EXPECT_EQ(real_subtraction(bn, "1+i", "1+i"), "0");
    EXPECT_EQ(real_division(bn, "9", "3*i"), "-3i");
    EXPECT_EQ(real_division(bn, "1+i", "1-i"), "i");
    EXPECT_EQ(real_division(bn, "i", "0"), "+Inf");
    EXPECT_EQ(power(bn, "i", "2"), "-1");
    EXPECT_EQ(power(bn, "1+i", "-2"), "-0.5i");
    EXPECT_EQ(power(bn, "2i", "100000000"), "Warning> n is too big.");
    // texts with names are the term arithmetic's, as before
    EXPECT_EQ(multiplication(bn, "x", "2"), "2*x");
}
