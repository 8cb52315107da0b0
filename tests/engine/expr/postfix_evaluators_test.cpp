// The fraction and complex evaluators on postfix texts (the numerical one lives with the
// expression pipeline).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "expr/evaluation.h"
#include "expr/infix_evaluation.h"
#include "tools.h"

TEST(FractionEvaluation, Walk) {
    struct {
        const char *postfix, *want;
    } cases[] = {
        {"1|2,1|3,+,", "5|6"}, {"0.5,0.25,*,", "1|8"}, {"3,", "3|1"},        {"2|3,2|1,^,", "4|9"},
        {"2|3,-2|1,^,", "9|4"}, {"-2|3,3|1,^,", "-8|27"}, {"4|9,1|2,^,", "2|3"}, {"0|1,0|1,^,", "0^0 is undefined"},
        {"1|1,5|3,^,", "1|1"},  {"7|3,0|1,^,", "1|1"},  {"2,3,<,", "1"},       {"1|2,2|4,~,", "1"},
        {"100,1|10,[,", "110"}, {"100,1|10,],", "90"},  {"7,2,%,", "3"},       {"-7,2,%,", "-3"},
        {"7,3,@,", "1"},        {"-7,3,@,", "2"},       {"7|2,1|1,@,", "1|2"}, {"2,1|0,^,", "Error> a root of degree 0 is not defined."},
        {"5|1,1|1,!,", "120"},  {"8|1,1|3,^,", "2"},    {"2|1,1|2,^,", "sqrt(2)"},
        {"63|1,1035345|65536,^,", "63^(1035345|65536)"},  // beyond the exact road: kept as written
        // a whole base the walk computed (no bar) to a negative fraction: 6^(1|2) lost the sign
        {"6,-1|2,^,", "1|sqrt(6)"}, {"6,3|2,^,", "6*sqrt(6)"}, {"6,-3|2,^,", "1|(6*sqrt(6))"},
        // a typed fraction with a decimal or a zero denominator is a quotient: its decimals read,
        // a zero denominator a division by zero (5|0 was shown as it was typed, (5|0)*2 as 1|0)
        {"5|0,", "Inf"}, {"0|0,", "NaN"}, {"1|2.5,1,+,", "7|5"}, {"0|2.5,", "0"},
        // no finite value on a side leaves none: Inf+1 was written as a formula that grew
        {"5|0,1,+,", "Inf"}, {"5|0,2,*,", "Inf"}, {"-5|0,1,+,", "-Inf"}, {"1,5|0,-,", "-Inf"},
        {"5|0,0,*,", "NaN"}, {"3,1|0,/,", "0"}, {"1|0,1|0,-,", "NaN"}, {"0|0,1,+,", "NaN"},
    };
    BigNumber bn;
    for (auto &c : cases) EXPECT_EQ(EvalFractionPostfixExprNoOutput(bn, c.postfix), c.want) << c.postfix;
}

// Roots in the fraction walk: a power, a product or a quotient of them is a radical text of the
// value, which later steps read back; a sum of unlike roots is written as one; what no such
// text holds is answered in decimals, and the engine says so.
// The walk computes + - * / of plain fractions on their values: every answer is the text the
// fraction arithmetic gives the same operands step by step (zeros, ones and the literals' n|1
// passed through where it passes them, signs, reduced parts), on random chains of operations.
TEST(FractionEvaluation, PlainFractionsAnswerAsTheTextArithmetic) {
    std::mt19937_64 random(97);
    const char *const leaves[] = {"0", "1", "-1", "2", "7", "12", "0.5", "-2.25", "1000000007", "123456789012345678901"};
    const char *const ops[] = {"+", "-", "*", "/"};
    BigNumber bn, reference;
    for (int round = 0; round < 3000; round++) {
        // a postfix text of random leaves and operators, and the same walk through fractionBinaryOp
        std::string postfix;
        std::vector<std::string> stack;
        const int leafCount = 2 + int(random() % 5);
        bool defined = true;
        for (int k = 0; k < leafCount && defined; k++) {
            const std::string leaf = leaves[random() % std::size(leaves)];
            postfix += leaf + ",";
            stack.push_back(decimal_to_fraction(reference, leaf));
            while (stack.size() >= 2 && (k + 1 == leafCount || random() % 2)) {
                const std::string op = ops[random() % std::size(ops)];
                postfix += op + ",";
                OperandSlots slots{op, stack.back(), stack[stack.size() - 2]};
                stack.pop_back();
                stack.back() = fractionBinaryOp(reference, slots);
                defined = defined && !endsEvaluation(stack.back()); // the walk ends at such a value
            }
        }
        if (!defined || stack.size() != 1) continue;
        EXPECT_EQ(EvalFractionPostfixExprNoOutput(bn, postfix), stack.back()) << postfix;
    }
}

TEST(FractionEvaluation, Radicals) {
    const struct {
        const char *expression, *want;
        bool approximated;
    } cases[] = {
        {"(2^(1/2))^2", "2", false},
        {"(12^(1/2))^2", "12", false},
        {"(4/2)^(1/2)*3", "3*sqrt(2)", false},
        {"(9^(2/3))^4", "243*sqrtn(3, 3)", false},
        {"(1/8)^(1/2)", "1|(2*sqrt(2))", false},
        {"(1/8)^(1/2)*1", "sqrt(2)|4", false},
        {"8^(1/2)/2^(1/2)", "2", false},
        {"2^(1/2)*2^(1/3)", "sqrtn(32, 6)", false},
        {"(2^(1/2))^(1/2)", "sqrtn(2, 4)", false},
        {"(0-8)^(1/3)", "-2", false},
        {"(0-2)^(1/3)", "-sqrtn(2, 3)", false},
        // a negative exponent roots the reciprocal
        {"(0-8)^(-1/3)", "-1|2", false},
        {"(0-8)^(-2/3)", "1|4", false},
        {"(0-2)^(-1/3)", "-1|sqrtn(2, 3)", false},
        {"(0-32)^(-3/5)*2", "-1|4", false},
        // the square root of a negative number is imaginary, as sqrt(-2) is (once the text (-2)^(1|2))
        {"(0-2)^(1/2)", "sqrt(2)*i", false},
        {"(0-4)^(3/2)", "-8i", false},
        // an even root of a negative base to an odd power p turns by p*pi/q, against the sense for
        // a negative exponent: the root of the negative p-th power turned by pi/q alone
        {"(0-30.495)^(7/12)", "sqrtn(313913818298343710053632699, 12)*(cos(7*pi/12)+i*sin(7*pi/12))|(10*sqrtn(12800, 12))", false},
        {"(0-1/2)^(3/4)", "(cos(3*pi/4)+i*sin(3*pi/4))|sqrtn(8, 4)", false},
        {"(0-2.5)^(-3/4)", "sqrtn(8, 4)*(cos(3*pi/4)-i*sin(3*pi/4))|sqrtn(125, 4)", false},
        {"(0-2.5)^(-1/4)", "sqrtn(2, 4)*(cos(pi/4)-i*sin(pi/4))|sqrtn(5, 4)", false},
        {"(0-2)^(7/12)", "(-2)^(7|12)", false},  // was (-128)^(1|12), the root of (-2)^7
        {"8^(1/2)+2^(1/2)", "3*sqrt(2)", false},
        {"2^(1/2)-2^(1/2)", "0", false},
        {"(1+2^(1/2))^2", "(3+2*sqrt(2))", false},
        {"(1+2^(1/2))*(1-2^(1/2))", "-1", false},
        {"2^(1/2)<3^(1/2)", "1", false},
        {"(45/45)^(1/3)*2", "2", false},
        {"(2*3)^(-1/2)", "1|sqrt(6)", false},
        {"(54*7)^(-0.5)", "1|(3*sqrt(42))", false},
        {"1/(1+2^(1/2))", "0.41421356", true},
        {"2^(2^(1/2))", "2.66514414", true},
    };
    BigNumber bn;
    bn.setMode(1);
    for (const auto &c : cases) {
        std::string v;
        bn.takeFractionApproximated();
        expr::evaluateInfix(bn, c.expression, v, 1);
        EXPECT_EQ(v, c.want) << c.expression;
        EXPECT_EQ(bn.takeFractionApproximated(), c.approximated) << c.expression;
    }
}

// Number texts that become machine integers (root degrees, exponents, bases, operands) are
// read with a check: a value past the range is refused, never wrapped into a small one.
TEST(FractionEvaluation, IntegersFromTextsAreChecked) {
    BigNumber bn;
    bn.setMode(1);
    std::string v;
    expr::evaluateInfix(bn, "(-8)^(2/3)", v, 1);
    EXPECT_EQ(v, "4");
    expr::evaluateInfix(bn, "(-8)^(2/18446744073709551619)", v, 1);  // wrapped, the degree was 3
    EXPECT_EQ(v, "Error> 18446744073709551619 is out of range: an integer from 0 to 9223372036854775807 is "
                 "needed here.");
    expr::evaluateInfix(bn, "(-8)^(2/18446744073709551619)+1", v, 1);  // the message ends the walk
    EXPECT_EQ(v.substr(0, 28), "Error> 18446744073709551619 ");
    testing::internal::CaptureStdout();
    // a unit's power by the exponent modulo 4, read from the whole text: 1, never a wrapped value
    EXPECT_EQ(complexPostfixEval(bn, "i,-18446744073709551620,^,"), "1");
    EXPECT_EQ(complexPostfixEval(bn, "2,-18446744073709551620,^,"), "Warning> n is too big.");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(decimal_to_base(bn, "255", "18446744073709551632"), "Error> the base must be an integer from 2 to 36.");
    EXPECT_EQ(decimal_to_base(bn, "255", "0016"), "ff");
    expr::evaluateInfix(bn, "!18446744073709551619", v, 0);  // a factorial sum of 3 terms when wrapped
    EXPECT_EQ(v, "[error 5875] `!18446744073709551619`: the factorial sum !18446744073709551619 is too big (at most 5000)");
}

TEST(FractionEvaluation, StackFaultsAndTracedOutput) {
    BigNumber bn;
    testing::internal::CaptureStdout();
    EXPECT_EQ(EvalFractionPostfixExprNoOutput(bn, "*,5,"), "Error(EvalFractionPostfixExprNoOutput)> The stack is empty.");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // the error is the answer, and only there
    EXPECT_EQ(EvalFractionPostfixExprNoOutput(bn, "5,-,"), "-5");  // the one value left is the answer
    EXPECT_EQ(EvalFractionPostfixExprNoOutput(bn, "2,3,1,+,"),
              "Error(EvalFractionPostfixExprNoOutput)> The expression leaves 2 values on the stack instead of one.");
    EXPECT_EQ(EvalFractionPostfixExpression(bn, "1|2,1|2,+,"), "1");
    EXPECT_EQ(bn.outStream.str(), "1\n");
}

TEST(ComplexEvaluation, Walk) {
    struct {
        const char *postfix, *want;
    } cases[] = {
        {"2,3i,+,", "2+3i"},   {"i,2,^,", "-1"},      {"i,3,^,", "0-1i"},  {"5,", "5"},
        {"5,-,2,+,", "-3"},    {"1+2i,3+4i,*,", "-5+10i"}, {"i,-1,^,", "0-1i"}, {"i,-2,^,", "-1"},
        {"3+4i,4i+3,~,", "1"}, {"5,5,~,", "1"},       {"5,i,~,", "0"},
        // a sign before one operand negates the whole value, also as the last step
        {"3,i,*,-,", "0-3i"},  {"i,-,", "0-1i"},      {"9,7,i,*,-,-,", "-9+7i"}, {"i,i,*,-,", "1"},
        {"5,9,i,*,+,-,1,3,i,*,-,+,", "-4-12i"},       {"i,+,", "i"},
        // malformed postfix texts and undefined operators answer an error, never a stray value
        {"2,3,", "Error(complexPostfixEval)> The expression leaves 2 values on the stack instead of one."},
        {"+,5,5,", "Error(complexPostfixEval)> The stack is empty."},
        {"2,*,", "Error(complexPostfixEval)> The operator * has one operand."},
        {"2,3,<,", "Error> the operator < is not defined for complex numbers."},
        {"2,3,%,", "Error> % and @ are not defined for complex numbers."},
        {"i,0.5,^,", "Error> the exponent of a complex power must be an integer."},
        {"2i,10000000000000000000,^,", "Warning> n is too big."},
        // the powers of the units repeat every fourth, however large the exponent
        {"i,10000000000000000002,^,", "-1"},   {"0-i,1099511627777,^,", "0-1i"},
        {"i,-1099511627777,^,", "0-1i"},      {"-1,1099511627777,^,", "-1"},
    };
    BigNumber bn;
    testing::internal::CaptureStdout();
    for (auto &c : cases) EXPECT_EQ(complexPostfixEval(bn, c.postfix), c.want) << c.postfix;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(Fractions, HugePowersOfFractionsStayWritten) {
    // A power whose numerator and denominator would run past the two million digits of the
    // powers computed stays written.
    BigNumber bn;
    bn.setMode(1);
    std::string v;
    expr::evaluateInfix(bn, "341.1!2.05^25^3", v, 1);
    EXPECT_EQ(v.front(), '(');
    EXPECT_EQ(v.substr(v.size() - 7), ")^15625");
    expr::evaluateInfix(bn, "(2|3)^(5^2)", v, 1);
    EXPECT_EQ(v, "33554432|847288609443");
}

TEST(Fractions, PowersOfFractionsWithLetters) {
    // A numerator with letters has no gcd and no root: whole powers expand, others stay written.
    BigNumber bn;
    bn.setMode(1);
    std::string v;
    expr::evaluateInfix(bn, "(l+1|2)^2", v, 1);
    EXPECT_EQ(v, "(2*l*2*l+2*l+2*l+1)|4");  // the bar beside a sum would part its last term
    expr::evaluateInfix(bn, "(l+1|2)^(1|2)", v, 1);
    EXPECT_EQ(v, "((2*l+1)|2)^(1|2)");
}

// A power of a fraction that the fraction road writes for its size (arith/fractions_test.cpp) keeps
// its base in brackets and its exponent's sign as a step of the fraction walk.
TEST(Fractions, WrittenPowersInTheFractionWalk) {
    BigNumber bn;
    bn.setMode(1);
    // (a whole exponent is written whole; one written n|1 is read as well)
    const std::pair<const char *, const char *> powers[] = {
        {"2|3,3000001|1,^,", "(2|3)^3000001"},           {"2|3,-3000001|1,^,", "(2|3)^(-3000001)"},
        {"-2|3,3000001|1,^,", "(-2|3)^3000001"},         {"2|3,10001|2,^,", "(2|3)^(10001|2)"},
        {"2|1,3000001|1,^,", "2^3000001"},               {"-2|1,3000001|1,^,", "(-2)^3000001"},
        {"(2|3)^(3000001|1),2|1,^,", "(2|3)^6000002"},   {"(2|3)^3000001,-1|1,^,", "(2|3)^(-3000001)"},
        {"(2|3)^(3000001|1),0|1,^,", "1|1"},
    };
    for (auto [postfix, want] : powers)
        EXPECT_EQ(EvalFractionPostfixExprNoOutput(bn, postfix), want) << postfix;
}

// The fraction road tests its roots for exactness on integers.
TEST(Powers, FractionRoadRootsOfIntegers) {
    BigNumber bn;
    bn.setPrecision(10000);
    bn.setMode(1);
    std::string v;
    expr::evaluateInfix(bn, "2^(1/3125)", v, 1);
    EXPECT_EQ(v, "sqrtn(2, 3125)");
    expr::evaluateInfix(bn, "(1/2)^(2/3125)", v, 1);
    EXPECT_EQ(v, "1|sqrtn(4, 3125)");
}
