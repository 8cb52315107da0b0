// The guard digits of the evaluator, their door: it computes with guard digits and rounds its
// answer once.
#include <gtest/gtest.h>

#include <string>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "expr/evaluation.h"
#include "expr/infix_evaluation.h"
#include "arith/guard_digits.h"

namespace {

std::string evaluated(int precision, const std::string &text) {
    BigNumber bn;
    bn.setPrecision(precision);
    std::string value;
    expr::evaluateInfix(bn, text, value, 0);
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
        expr::evaluateInfix(bn, "1/3", inner, 0);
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
    bn.setExpression(tokenizeInfix(bn));
    ConvertInfixToPostfix(bn);
    const std::string postfix = bn.getPostfix();
    int runs = 0;
    const std::string shown = valueWithGuardDigits(bn, [&] {
        runs++;
        return EvalPostfixExprNoOutput(bn, postfix);
    });
    EXPECT_EQ(shown, "1747.54689571");
    EXPECT_EQ(runs, 1);
    // a value that an operation changes after the walk is bounded by the whole evaluation
    runs = 0;
    const std::string scaled = valueWithGuardDigits(bn, [&] {
        runs++;
        return multiplication(bn, EvalPostfixExprNoOutput(bn, postfix), "1");
    });
    EXPECT_EQ(scaled, "1747.54689571");
    EXPECT_EQ(runs, 2);
}

}  // namespace
