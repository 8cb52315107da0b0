// The guard digits. Their door, the engine's evaluator called directly as every caller does,
// computes with guard digits and rounds its answer once; on a road that is no infix text the
// exact value its caller supplies decides an answer left on a rounding boundary, with no
// evaluator behind it.
#include <gtest/gtest.h>

#include <string>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "guard_digits.h"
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

std::string evaluated(int precision, const std::string &text) {
    BigNumber bn;
    bn.setPrecision(precision);
    std::string value;
    bn.EvalInfixExprNoOutput(text, value, 0);
    EXPECT_EQ(bn.getPrecision(), precision) << text;  // the runs give the precision back
    return value;
}

TEST(GuardDigits, TheEvaluatorIsTheDoor) {
    const std::string n = "41764752562021378070745410870318782551600006146160626697963788586316143590987575";
    struct Row {
        int precision;
        std::string text, value;
    } rows[] = {
        // rounded step by step: wrong from the 44th decimal
        {50, "(5.1/9061)^(-2)", "3156544.44444444444444444444444444444444444444444444444444"},
        // wrong from the 8th significant digit; gp: 0.87291457^(-2)*n-n
        {8, "0.87291457^(-2)*" + n + "-" + n,
         "13046083646911304523175001514705113488124297388242460405557894357481976889261269.41196398"},
        {8, "(1/3)*(1/3)", "0.11111111"},
        {8, "1.5*1.5", "2.25"},  // exact: shown whole
        {8, "0.5^20", "0.00000095367431640625"},
        // sines and cosines of numbers are numbers too: 99833.42000000 and 0.98158407 unguarded
        {8, "sin(0.1)*1000000", "99833.41664683"},
        {8, "sin(1/3)*3", "0.98158409"},
        {20, "cos(1.234567)*10^9-10^9", "-670070089.94475883388419129432"},
    };
    for (const Row &row : rows) EXPECT_EQ(evaluated(row.precision, row.text), row.value) << row.text;
}

TEST(GuardDigits, AValueOnARoundingBoundaryIsDecidedByItsFraction) {
    // 0.375 and 0.125 exactly, through steps that round: half up, away from zero
    EXPECT_EQ(evaluated(2, "(1/3)*0.375*3"), "0.38");
    EXPECT_EQ(evaluated(2, "(0-1/3)*0.375*3"), "-0.38");
    EXPECT_EQ(evaluated(2, "(7/3)*(3/56)"), "0.13");
    EXPECT_EQ(evaluated(5, "(1/7)*0.000035*7"), "0.00004");
}

TEST(GuardDigits, AnIntermediateKeepsSignificantDigits) {
    EXPECT_EQ(evaluated(8, "1/(1/10^19)"), "10000000000000000000");
    EXPECT_EQ(evaluated(8, "1/(1/3^40)"), "12157665459056928801.00000000");
    EXPECT_EQ(evaluated(8, "(1/7)^30*7^30"), "1.00000000");
    EXPECT_EQ(evaluated(8, "1/10^50*3*10^50"), "3.00000000");
    EXPECT_EQ(evaluated(60, "1/7/10^50*7"), "0.000000000000000000000000000000000000000000000000010000000000");
}

TEST(GuardDigits, AZeroIsShownWithoutASign) {
    EXPECT_EQ(evaluated(8, "0/(0-1)"), "0");
    EXPECT_EQ(evaluated(8, "(1/3-1/3)*(0-1)"), "0.00000000");
    EXPECT_EQ(evaluated(8, "(0-1)/3*0.000000001"), "0.00000000");
}

TEST(GuardDigits, AnEvaluationWithinOneIsAStepOfIt) {
    BigNumber bn;
    std::string inner;
    const std::string shown = valueWithGuardDigits(bn, [&] {
        bn.EvalInfixExprNoOutput("1/3", inner, 0);
        return multiplication(bn, inner, "3");
    });
    EXPECT_EQ(inner.substr(0, 20), "0.333333333333333333");  // at the run's precision, unrounded
    EXPECT_EQ(shown, "1.00000000");
    EXPECT_EQ(bn.getPrecision(), 8);
}

TEST(GuardDigits, EachValueOfTheEvaluatorCarriesItsOwnBound) {
    // The error of the root is not magnified by the product in the other branch: one run
    // decides every digit, where a bound summed over the whole evaluation asks for a second.
    BigNumber bn;
    bn.setExpression("1/3*1000+2^0.5*1000");
    bn.setExpression(bn.tokenizeInfix());
    bn.ConvertInfixToPostfix();
    const std::string postfix = bn.getPostfix();
    int runs = 0;
    const std::string shown = valueWithGuardDigits(bn, [&] {
        runs++;
        return bn.EvalPostfixExprNoOutput(postfix);
    });
    EXPECT_EQ(shown, "1747.54689571");
    EXPECT_EQ(runs, 1);
    // a value that an operation changes after the walk is bounded by the whole evaluation
    runs = 0;
    const std::string scaled = valueWithGuardDigits(bn, [&] {
        runs++;
        return multiplication(bn, bn.EvalPostfixExprNoOutput(postfix), "1");
    });
    EXPECT_EQ(scaled, "1747.54689571");
    EXPECT_EQ(runs, 2);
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

}  // namespace
