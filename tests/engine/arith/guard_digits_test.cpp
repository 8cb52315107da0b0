// The guard digits of a road that is no infix text: the exact value its caller supplies decides an
// answer left on a rounding boundary, with no evaluator behind it.
#include <gtest/gtest.h>

#include <string>

#include "BigNumber.h"
#include "guard_digits.h"

namespace {

// (1/3) * 0.375 * 3 step by step: exactly 3/8, which the rounded steps leave just below 0.375.
std::string threeEighths(int precision, const ExactValue *exact) {
    BigNumber bn;
    bn.setPrecision(precision);
    const std::string shown = valueWithGuardDigits(
        bn,
        [&] {
            std::string third = bn.real_division("1", "3");
            std::string part = bn.multiplication(third, "0.375");
            return std::string(bn.multiplication(part, "3"));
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

}  // namespace
