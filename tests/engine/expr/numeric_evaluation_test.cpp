#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "expr/evaluation.h"
#include "expr/infix_evaluation.h"
#include "tools.h"

namespace {
const std::string kStackEmpty = "Error(EvalPostfixExprNoOutput)> The stack is empty.";
std::string leftOver(int n) {
    return "Error(EvalPostfixExprNoOutput)> The expression leaves " + std::to_string(n) +
           " values on the stack instead of one.";
}
}  // namespace

TEST(NumericEvaluation, PostfixWalk) {
    struct {
        const char *postfix;
        std::string answer;
    } cases[] = {
        {"5,", "5"},
        {"5", "5"},
        {"-2.5,", "-2.5"},
        {"", ""},
        {",", ""},
        {"-,", "-"},
        {"2,3,+,", "5"},
        {"7,2,-,", "5"},
        {"1,2,3,*,+,", "7"},
        {"1,3,/,", "0.33333333"},
        {"7,2,%,", "3"},
        {"7,3,@,", "1"},
        {"0,0,^,", "undefined"},
        {"5,0,^,", "1"},
        {"1,x,^,", "1"},
        {"200,0.1,[,", "220.0"},
        {"200,0.1,],", "180.0"},
        {"3,1,<,", "0"},
        {"1,3,<,", "1"},
        {"3,1,>,", "1"},
        {"2,2.0,~,", "1"},
        {"x,", "x"},
        {"x,1,+,", "x+1"},
        // the one value left on the stack is the answer, also after a one-operand step
        {"5,-,", "-5"},
        {"5,+,", "5"},
        {"5,*,", "*(5)"},
        {"2,3,+,-,", "-5"},
        // malformed postfix texts answer an error, never a stray operand
        {"*,5,", kStackEmpty},
        {"2,,3,+,", leftOver(2)},
        {"2,3,", leftOver(2)},
        {"2,3,4,+,", leftOver(2)},
        {"x", leftOver(0)},
    };
    for (auto &c : cases) {
        BigNumber bn;
        testing::internal::CaptureStdout();
        std::string answer = EvalPostfixExprNoOutput(bn, c.postfix);
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(answer, c.answer) << c.postfix;
        EXPECT_EQ(bn.outStream.str(), "") << c.postfix;
        EXPECT_EQ(printed, "") << c.postfix;
    }
}

TEST(NumericEvaluation, FunctionAsLastStepGivesItsValue) {
    BigNumber reference;
    std::string sin30 = sine(reference, "30");
    std::string sin5 = sine(reference, "5");
    std::string cos2 = cosine(reference, "2");
    std::string twice = multiplication(reference, "2", sin30);
    struct {
        const char *postfix;
        std::string answer;
    } cases[] = {
        {"30,sin,", sin30},
        {"2,3,+,sin,", sin5},
        {"2,cos,", cos2},
        {"2,30,sin,*,", twice},
    };
    for (auto &c : cases) {
        BigNumber bn;
        EXPECT_EQ(EvalPostfixExprNoOutput(bn, c.postfix), c.answer) << c.postfix;
    }
}

TEST(NumericEvaluation, BinaryOperators) {
    BigNumber reference;
    std::string power23 = power(reference, "2", "3");
    std::string fact53 = factorial_operator(reference, "5", "3");
    struct {
        const char *op, *a, *b;
        std::string answer;
    } cases[] = {
        {"+", "12", "-30", "-18"},  {"-", "1", "0.001", "0.999"}, {"*", "0.5", "0.2", "0.10"},
        {"/", "1", "4", "0.25"},    {"%", "-7", "2", "-3"},       {"@", "-7", "3", "2"},
        {"^", "2", "3", power23},   {"^", "0.0", "0", "1"},       {"!", "5", "3", fact53},
        {"<", "2", "10", "1"},      {">", "2", "10", "0"},        {"~", "0.50", ".5", "1"},
        {"[", "100", "0.5", "150.0"}, {"]", "100", "0.5", "50.0"}, {"?", "1", "2", ""},
        {"sin", "1", "2", ""},
    };
    for (auto &c : cases) {
        BigNumber bn;
        EXPECT_EQ(numericBinaryOp(bn, {c.op, c.b, c.a}), c.answer) << c.a << " " << c.op << " " << c.b;
    }
}

TEST(NumericEvaluation, TracedEvaluatorWritesItsAnswer) {
    struct {
        const char *postfix, *answer;
    } cases[] = {
        {"5,", "5"},
        {"2,3,+,", "5"},
        {"2,,3,+,", "5"},  // empty fields are skipped here
        {"2,3,+", "5"},    // and the text after the last comma is a field
        {"*,5,", "Error(EvalPostfixExpression)> The stack is empty."},
    };
    for (auto &c : cases) {
        BigNumber bn;
        testing::internal::CaptureStdout();
        EXPECT_EQ(EvalPostfixExpression(bn, c.postfix), c.answer) << c.postfix;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(bn.outStream.str(), std::string(c.answer) + "\n") << c.postfix;
    }
}

TEST(NumericEvaluation, AMessageEndsTheWalk) {
    // A step that answers a message stops the evaluation there: taken as an operand, the
    // message would grow into ever longer term texts.
    BigNumber bn;
    bn.setPrecision(8);
    std::string v;
    expr::evaluateInfix(bn, "2^10000000000000000000+1", v, 0);
    EXPECT_EQ(v, "Warning> n is too big.");
    expr::evaluateInfix(bn, "2^10000000000000000000+1", v, 1);  // the fraction sum's numerator refused
    EXPECT_EQ(v, "Warning> n is too big.");
    expr::evaluateInfix(bn, "-1~-4^31^3^3", v, 0);
    EXPECT_EQ(v, "Warning> n is too big.");
    // undefined and NaN end it too: undefined+1 is no value
    const char *const expected[2][2] = {{"undefined", "NaN"}, {"0^0 is undefined", "NaN"}};
    for (int32_t flags : {0, 1}) {
        bn.setMode(flags);
        expr::evaluateInfix(bn, "0^0+1", v, flags);
        EXPECT_EQ(v, expected[flags][0]) << flags;
        expr::evaluateInfix(bn, "2*(0/0)-1", v, flags);
        EXPECT_EQ(v, expected[flags][1]) << flags;
    }
}

// Every power passes the size guard before its first product, of digits or of text: a text
// of 600000 characters (the cube of "*(46306!)", a lone operator around a factorial) to the
// power 466 once took minutes of schoolbook products on its characters. The malformed lines
// that made such texts are refused by the syntax check now, at once and unchanged.
TEST(NumericEvaluation, APowerOfALongTextIsRefusedAtOnce) {
    BigNumber bn;
    bn.setPrecision(8);
    std::string v;
    for (int32_t flags : {0, 1}) {
        bn.setMode(flags);
        expr::evaluateInfix(bn, "46306*!(^3)^466", v, flags);
        EXPECT_EQ(v, "46306*!(^3)^466") << flags;
    }
    EXPECT_EQ(int_power(bn, "x" + std::string(100000, 'y'), 21), "Warning> n is too big.");
    EXPECT_EQ(int_power(bn, "x" + std::string(1000, 'y'), 40), "Warning> n is too big.");  // 63 products of text
    bn.setMode(0);
    expr::evaluateInfix(bn, "463~!)^266", v, 0);
    EXPECT_EQ(v, "463~!)^266");
    EXPECT_EQ(int_power(bn, "xy", 3), int_multiplication(bn, int_multiplication(bn, "xy", "xy"), "xy"));
    const std::string longName = "a+" + std::string(30000, 'b');
    EXPECT_EQ(power(bn, longName, "2"), "(" + longName + ")^2");
}

// The walk computes sums, differences, products and quotients of plain decimals on values: each
// answer is the text the digit arithmetic writes for the same operands, zeros kept (0.5+0.5 is
// 1.0), a quotient that ends without them, a zero signed as it signs it, and texts in other forms
// (+5, .5, 007) left to it.
TEST(NumericEvaluation, StepsOnValuesWriteTheDigitArithmeticsTexts) {
    struct Step {
        const char *op;
        std::string (*digits)(BigNumber &, const std::string &, const std::string &);
    };
    const Step steps[] = {
        {"+", [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string { return addition(bn, a, b); }},
        {"-", [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
             return real_subtraction(bn, a, b);
         }},
        {"*", [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
             return multiplication(bn, a, b);
         }},
        {"/", [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
             return real_division(bn, a, b);
         }},
    };
    std::vector<std::string> operands = {"0",     "0.0",  "-0.5", "0.5",   "1.05", "0.04", "99.99", "-100",
                                         "+5",    ".5",   "5.",   "007",   "-0",   "0.00", "2",     "-0.001",
                                         "1e5",   "3i",   "x",    "Inf",   "12345678901234567890.123456789", "0.1", "3", "0.0000000001", "1.0"};
    std::mt19937_64 rng(81);  // plain decimals of every length, carries and borrows among them
    for (int k = 0; k < 25; k++) {
        std::string t = rng() % 3 == 0 ? "-" : "";
        const size_t whole = rng() % 25, part = rng() % 25;
        t += whole == 0 ? "0" : std::to_string(1 + rng() % 9);
        for (size_t i = 1; i < whole; i++) t += char('0' + (rng() % 4 == 0 ? 9 : rng() % 10));
        if (part > 0) t += ".";
        for (size_t i = 0; i < part; i++) t += char('0' + (rng() % 4 == 0 ? 9 : rng() % 10));
        operands.push_back(t);
    }
    BigNumber bn;
    for (const Step &step : steps)
        for (const std::string &a : operands)
            for (const std::string &b : operands) {
                const std::string expected = step.digits(bn, a, b);
                EXPECT_EQ(EvalPostfixExprNoOutput(bn, a + "," + b + "," + step.op + ","), expected)
                    << a << " " << step.op << " " << b;
                // the value of a step, and a negated value, taken on by another step
                // (a message, undefined or NaN ends the walk)
                const std::string negated = multiplication(bn, expected, "-1");
                const std::string chained = endsEvaluation(expected) ? expected : step.digits(bn, negated, a);
                EXPECT_EQ(EvalPostfixExprNoOutput(bn, a + "," + b + "," + step.op + ",-," + a + "," +
                                                          step.op + ","),
                          chained)
                    << a << " " << step.op << " " << b;
            }
}
