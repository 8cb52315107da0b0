// The guarded runs. Their door is the evaluator (expr/guarded_evaluation_test.cpp); on a road
// that is no infix text the exact value its caller supplies decides an answer left on a rounding
// boundary, with no evaluator behind it.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "arith/guard_digits.h"
#include "mode_word.h"

namespace {

// (1/3) * 0.375 * 3 step by step: exactly 3/8, which the rounded steps leave just below 0.375.
std::string threeEighths(int precision, const ExactValue *exact) {
    BigNumber bn;
    bn.setPrecision(precision);
    const std::string shown = valueWithGuardDigits(
        bn,
        [&] {
            std::string third = real_division(bn, "1", "3");
            std::string part = multiplication(bn, third, "0.375");
            return std::string(multiplication(bn, part, "3"));
        },
        exact);
    EXPECT_EQ(bn.getPrecision(), precision);  // the runs give the precision back
    return shown;
}

TEST(GuardedRuns, TheCallersExactValueDecidesARoundingBoundary) {
    const std::string fraction = "3|8", decimal = "0.375", negative = "-3|8", far = "1|2";
    const ExactNumber exact(fraction), exactDecimal(decimal), wrongSign(negative), farOff(far);
    EXPECT_EQ(threeEighths(2, &exact), "0.38");  // half up, away from zero
    EXPECT_EQ(threeEighths(2, &exactDecimal), "0.38");
    EXPECT_EQ(threeEighths(5, &exact), "0.37500");
    // Without it, or with a value outside the computed value's bound (no value of this road), the
    // runs go on until the bound, a hundred digits and more past the precision, still holds the
    // boundary: the value is the tie it lies on (the last run's digits as they stood were 0.37).
    const ExactValue *const undecided[] = {nullptr, &wrongSign, &farOff};
    for (const ExactValue *none : undecided) EXPECT_EQ(threeEighths(2, none), "0.38");
}

TEST(GuardedRuns, AnExactValueTextIsANumberOrAFraction) {
    for (const char *text : {"3", "-3", "+0.5", ".5", "5.", "1|3", "-22|7", "0012|0004"})
        EXPECT_TRUE(isExactValueText(text)) << text;
    for (const char *text : {"", "-", "1|0", "1.5|2", "1|-2", "x", "1+2", "2|3|4", "1e5", "Inf"})
        EXPECT_FALSE(isExactValueText(text)) << text;
}

TEST(GuardDigits, AnUnmeasuredMagnificationIsDecidedByRunsThatAgree) {
    // A symbolic operand has no size: the bound says nothing, two runs that show the same text do.
    BigNumber bn;
    int runs = 0;
    const std::string shown = valueWithGuardDigits(bn, [&] {
        runs++;
        std::string third = real_division(bn, "1", "3");
        return real_division(bn, third, "x");
    });
    EXPECT_EQ(shown, "+0.33333333/x");
    EXPECT_EQ(runs, 2);
    // runs that never agree (a product keeps its coefficient as a fraction of all the digits)
    // show the first run's text
    runs = 0;
    const std::string product = valueWithGuardDigits(bn, [&] {
        runs++;
        std::string third = real_division(bn, "1", "3");
        return multiplication(bn, third, "x");
    });
    EXPECT_EQ(product, "3333333333333333333|10000000000000000000*x");
    EXPECT_EQ(runs, 6);
}

TEST(GuardDigits, FractionModeHasNoGuardDigits) {
    BigNumber bn;
    bn.setMode(kFractionBit);
    int runs = 0;
    EXPECT_EQ(valueWithGuardDigits(bn, [&] {
                  runs++;
                  return real_division(bn, "1", "3");
              }),
              "0.33333333");
    EXPECT_EQ(runs, 1);
}

// An answer rounded half up to the precision within its bound: decided from the digits cut off
// where they sit clear of the boundary, otherwise from the bound's ends; undecided where the bound
// holds the boundary. Carries through nines into the integer part, a sign lost on a zero, and each
// number of a complex answer.
TEST(GuardDigits, AnAnswerIsRoundedWithinItsBound) {
    constexpr double kAsItStands = -std::numeric_limits<double>::infinity();
    struct Case {
        const char *text;
        size_t decimals, work;
        double errorDigits;
        const char *shown;  // nullptr: undecided
    };
    static const Case kCases[] = {
        {"0.12345678901234567890", 2, 20, kAsItStands, "0.12"},
        {"0.12545678901234567890", 2, 20, 3, "0.13"},
        {"9.99999999999999999999", 2, 20, kAsItStands, "10.00"},
        {"0.99951", 3, 5, kAsItStands, "1.000"},
        {"2.50000000", 0, 8, kAsItStands, "3"},
        {"1.2344499999", 4, 10, 0, nullptr},
        {"1.2344500001", 4, 10, 0, "1.2345"},
        {"1.2344499990", 4, 10, 1, nullptr},
        {"1.2344700000", 4, 10, 0, "1.2345"},
        {"1.2344300000", 4, 10, 0, "1.2344"},
        {"1.2345000001", 4, 10, 0, "1.2345"},
        {"1.2344999990", 4, 10, 1, "1.2345"},
        {"1.23450000001", 4, 11, 0, "1.2345"},
        {"1.2345999999999", 4, 13, 2, "1.2346"},
        {"-0.0004999", 3, 7, kAsItStands, "0.000"},
        {"-1.99996", 4, 5, kAsItStands, "-2.0000"},
        {"1.23456+7.89999i", 3, 5, kAsItStands, "1.235+7.900i"},
    };
    for (const Case &c : kCases) {
        std::string shown;
        const bool decided = roundedOnce(c.text, c.decimals, c.work, c.errorDigits, shown);
        EXPECT_EQ(decided, c.shown != nullptr) << c.text;
        if (decided && c.shown) {
            EXPECT_EQ(shown, c.shown) << c.text;
        }
    }
}

}  // namespace
