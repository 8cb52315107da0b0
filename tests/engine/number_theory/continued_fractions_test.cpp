/*
 * Checks the conversions between rationals and continued fractions, Farey sequences and
 * continuants on a shared `BigNumber` engine. `continuedFraction` takes a number text and returns
 * the quotient list. Through its reference arguments it also fills a plain expression, a TeX form
 * and, on request, the Euclid steps. `continuedFractionValue` runs the other way, from a list of
 * quotients to a value. Any text a routine echoes lands in `bn.outStream`, which the tests read
 * and reset between calls.
 */
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"

// Each row gives the input, the quotient list, the nested expression and its TeX form. For 43/19
// the quotients come from 43 = 2*19+5, 19 = 3*5+4, 5 = 1*4+1 and 4 = 4*1+0, giving (2,3,1,4).
TEST(ContinuedFraction, QuotientsExpressionAndTex) {
    struct {
        const char *x, *list, *expression, *tex;
    } cases[] = {
        {"43/19", "(2,3,1,4)", "2+1/(3+1/(1+1/(4)))", "2+\\frac{1}{3+\\frac{1}{1+\\frac{1}{4}}}"},
        {"43|19", "(2,3,1,4)", "2+1/(3+1/(1+1/(4)))", "2+\\frac{1}{3+\\frac{1}{1+\\frac{1}{4}}}"},
        {"-43/19", "(-3,1,2,1,4)", "-3+1/(1+1/(2+1/(1+1/(4))))",
         "-3+\\frac{1}{1+\\frac{1}{2+\\frac{1}{1+\\frac{1}{4}}}}"},
        {"3/7", "(0,2,3)", "0+1/(2+1/(3))", "0+\\frac{1}{2+\\frac{1}{3}}"},
        {"5", "(5)", "5", "5"},
        {"-2", "(-2)", "-2", "-2"},
        {"0", "(0)", "0", "0"},
        {"-0", "(0)", "0", "0"},
        {"0.5", "(0,2)", "0+1/(2)", "0+\\frac{1}{2}"},
        {"-0.5", "(-1,2)", "-1+1/(2)", "-1+\\frac{1}{2}"},
        {"1+1/2", "(1,2)", "1+1/(2)", "1+\\frac{1}{2}"},
    };
    BigNumber bn;
    for (auto &c : cases) {
        std::string expression, detail, tex;
        // `detail` enters empty, which asks for no Euclid steps, so it must still be empty
        // afterwards.
        EXPECT_EQ(continuedFraction(bn, c.x, expression, detail, tex), c.list) << c.x;
        EXPECT_EQ(expression, c.expression) << c.x;
        EXPECT_EQ(tex, c.tex) << c.x;
        EXPECT_EQ(detail, "") << c.x;
    }
    // None of these conversions writes to the engine's stream.
    EXPECT_EQ(bn.outStream.str(), "");
}

TEST(ContinuedFraction, LongNumbers) {
    BigNumber bn;
    std::string expression, detail, tex;
    std::string ones(5000, '1');  // (10^5000 - 1)/9: the quotient 1 then 1...
    // A number over itself reduces to 1, so each 5000-digit term stays within the limit and the
    // list is just (1).
    EXPECT_EQ(continuedFraction(bn, ones + "/" + ones, expression, detail, tex), "(1)");
    // Appending a digit gives the denominator 5001 digits, one past the limit, so the error text
    // takes the place of the list.
    EXPECT_EQ(continuedFraction(bn, "1/" + ones + "1", expression, detail, tex),
              "Error: continued fractions are made of numbers of at most 5000 digits.");
    EXPECT_EQ(continuedFraction(bn, "0." + std::string(5001, '3'), expression, detail, tex),
              "Error: continued fractions are made of numbers of at most 5000 digits.");
}

TEST(ContinuedFraction, EuclidSteps) {
    BigNumber bn;
    // Three spellings of the option all switch on the step listing, and `detail` carries the steps
    // back out.
    for (const char *option : {"detail", "true", "t"}) {
        std::string expression, detail = option, tex;
        continuedFraction(bn, "43/19", expression, detail, tex);
        // Each line holds one quotient and the remainder of that division, matching the 43/19
        // trace above.
        EXPECT_EQ(detail, "q=2; r2=5\nq=3; r2=4\nq=1; r2=1\nq=4; r2=0\n") << option;
    }
    std::string expression, detail = "detail", tex;
    continuedFraction(bn, "-43/19", expression, detail, tex);
    // For -43/19 the first remainder is -43 + 3*19 = 14, the step to the floor quotient -3.
    EXPECT_EQ(detail.substr(0, 11), "q=0; r2=14\n");
}

TEST(ContinuedFraction, InvalidInputLeavesTextsAlone) {
    // The inputs cover text that is no number, a zero denominator in several spellings and an
    // empty text.
    for (const char *x : {"abc", "1/0", "1|0", "", "1/", "2/0+1", "1/(1-1)"}) {
        BigNumber bn;
        std::string expression = "e", detail = "detail", tex = "t";
        EXPECT_EQ(continuedFraction(bn, x, expression, detail, tex), "Error: Invalid number input.") << x;
        EXPECT_EQ(bn.outStream.str(), "");
        // An invalid input leaves all three output strings exactly as they were.
        EXPECT_EQ(expression + detail + tex, "edetailt") << x;
    }
}

TEST(ContinuedFraction, ValueOfQuotients) {
    BigNumber bn;
    std::string expression, tex;
    // The value comes back with `|` as the fraction sign, here 43|19.
    EXPECT_EQ(continuedFractionValue(bn, {"2", "3", "1", "4"}, expression, tex), "43|19");
    EXPECT_EQ(expression, "2+1/(3+1/(1+1/(4)))");
    EXPECT_EQ(tex, "2+\\frac{1}{3+\\frac{1}{1+\\frac{1}{4}}}");
    EXPECT_EQ(continuedFractionValue(bn, {"7"}, expression, tex), "7|1");
    EXPECT_EQ(expression, "7");
    // 1 + 1/(1/2) = 3.
    EXPECT_EQ(continuedFractionValue(bn, {"1", "1/2"}, expression, tex), "3");  // quotients need not be whole
    // 8 + 1/2 = 17/2.
    EXPECT_EQ(continuedFractionValue(bn, {"(2^3)", "2"}, expression, tex), "17|2");  // a list of fraction mode
    // An empty list or any element that does not parse as a number gives the same error.
    for (std::vector<std::string> bad : {std::vector<std::string>{}, {"2", ""}, {"x", "1"}, {"5@/.!0601", "1"}, {".", "1"}, {"1/", "2"}})
        EXPECT_EQ(continuedFractionValue(bn, bad, expression, tex), "Error: Invalid number input.");
}

TEST(Farey, MembersCountAndContinuedFractions) {
    BigNumber bn;
    std::vector<std::string> list;
    // The count comes back as a text and the list holds every member as "p/q". With the last
    // argument false, nothing is echoed.
    EXPECT_EQ(fareySequence(bn, "5", list, false), "11");
    std::vector<std::string> five{"0/1", "1/5", "1/4", "1/3", "2/5", "1/2", "3/5", "2/3", "3/4", "4/5", "1/1"};
    EXPECT_EQ(list, five);
    EXPECT_EQ(bn.outStream.str(), "");
    // With echo on, every member except 0/1 is written with its continued fraction, followed by a
    // blank line.
    EXPECT_EQ(fareySequence(bn, "5", list, true), "11");
    EXPECT_EQ(bn.outStream.str(),
              "1/5 = (0,5)\n1/4 = (0,4)\n1/3 = (0,3)\n2/5 = (0,2,2)\n1/2 = (0,2)\n3/5 = (0,1,1,2)\n"
              "2/3 = (0,1,2)\n3/4 = (0,1,3)\n4/5 = (0,1,4)\n\n");
    bn.outStream.str("");
    EXPECT_EQ(fareySequence(bn, "1", list, true), "2");
    EXPECT_EQ(list, (std::vector<std::string>{"0/1", "1/1"}));
    EXPECT_EQ(bn.outStream.str(), "1/1 = (1)\n");
    // A leading sign and zeros are accepted, so "+002" is order 2.
    EXPECT_EQ(fareySequence(bn, "+002", list, false), "3");
    EXPECT_EQ(list, (std::vector<std::string>{"0/1", "1/2", "1/1"}));
    // the count of the members of order n is 1 plus the sum of phi up to n
    EXPECT_EQ(fareySequence(bn, "100", list, false), "3045");
    // Of the 3045 members, index 1 is 1/100 and index 3043 is the last before 1/1.
    EXPECT_EQ(list[1], "1/100");
    EXPECT_EQ(list[3043], "99/100");
    // A zero, negative or unparsable order returns "0" and leaves the list untouched.
    for (const char *n : {"0", "-3", "abc", ""}) {
        std::vector<std::string> untouched{"x"};
        EXPECT_EQ(fareySequence(bn, n, untouched, false), "0") << n;
        EXPECT_EQ(untouched.size(), 1u);
    }
    EXPECT_EQ(fareySequence(bn, "1001", list, false),
              "Error> 1001 is out of range: an integer from 1 to 1000 is needed here.");
    EXPECT_EQ(fareySequence(bn, "123456789012345678901234567890", list, false),
              "Error> 123456789012345678901234567890 is out of range: an integer from 1 to 1000 is needed here.");
}

TEST(EulerBrackets, Continuants) {
    // A continuant follows K(n) = a(n)*K(n-1) + K(n-2), starting from K() = 1. For (2,3,1,4) that
    // gives 2, then 3*2+1 = 7, then 1*7+2 = 9, then 4*9+7 = 43.
    EXPECT_EQ(euler_brackets({"3", "1", "2", "4", "1", "2"}), "166");
    EXPECT_EQ(euler_brackets({}), "1");
    EXPECT_EQ(euler_brackets({"7"}), "7");
    EXPECT_EQ(euler_brackets({"2", "3", "1", "4"}), "43");  // the numerator of 43/19
    // 2*(-1)+1 = -1.
    EXPECT_EQ(euler_brackets({"-1", "2"}), "-1");
    // 2*0.5+1 is kept in decimal form as 2.0.
    EXPECT_EQ(euler_brackets({"0.5", "2"}), "2.0");
    EXPECT_EQ(euler_brackets({"2", "x"}), "Error: Invalid number input.");
    EXPECT_EQ(euler_brackets({"2", ""}), "Error: Invalid number input.");
    EXPECT_EQ(euler_brackets({"2", "-"}), "Error: Invalid number input.");
}
