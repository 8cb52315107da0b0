// The evaluator's door (polynomial/infix_door.cpp) and the driver beneath it (expr/): the roads
// of every mode, the polynomial roads handed in from above, and the texts a caller may pass.
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "expr/evaluation.h"
#include "expr/infix_evaluation.h"
#include "globals.h"
#include "mode_word.h"
#include "polynomial/polynomial.h"
#include "polynomial/multipolyn.h"
#include "polynomial/infix_door.h"

namespace {

const char *kTwoOps = "Two operators occur consecutively\n    > at index: 1, 2";

std::string eval(BigNumber &bn, const std::string &text, int32_t flags = 0) {
    std::string v = "unset";
    EvalInfixExprNoOutput(bn, text, v, flags);
    return v;
}

}  // namespace

TEST(EvaluationDriver, NumericalAndSymbolicAnswers) {
    struct {
        const char *text, *answer;
    } cases[] = {
        {"1+2*3", "7"},
        {"(1+2)*3", "9"},
        {"7mod4", "3"},
        {"7+1mod3", "2"},
        {"-5+3", "-2"},
        {"2*(-3)", "-6"},
        {"-(-2)", "2"},
        {"10/4", "2.5"},
        {"1|4", "0.25"},
        {"7%3", "2"},
        {"(5)%3", "1"},
        {"(2+3)%2", "2"},
        {"50%", "0.5"},
        {"200+5%", "210.00"},
        {"200-5%", "190.00"},
        {"+5%", "0.05"},
        {"(+5%)", "0.05"},
        {"2^3^2", "512"},
        {"3!^2", "36"},
        {"5!3", "60"},
        {"(2+3)!", "120"},
        {"2^(-1)", "0.5"},
        {"0^0", "undefined"},
        {"3<1", "0"},
        {"1<3", "1"},
        {"1~1~0", "0"},
        {".5+1", "1.5"},
        {"!3+1", "10"},
        {"1.2.3", "1.2.3"},
        {"x+1+2", "x+3"},
        {"x-x", "0"},
        {"x-1", "x-1"},
        {"(x+4)/2", "x/2+2"},
    };
    for (auto &c : cases) {
        BigNumber bn;
        EXPECT_EQ(eval(bn, c.text), c.answer) << c.text;
    }
}

TEST(EvaluationDriver, FractionAnswers) {
    struct {
        const char *text, *answer;
    } cases[] = {{"1|3+1|6", "1|2"}, {"0.5*0.25", "1|8"}, {"-1|2+1", "1|2"}, {"2*(1|3)", "2|3"}};
    for (auto &c : cases) {
        BigNumber bn;
        EXPECT_EQ(eval(bn, c.text, 1), c.answer) << c.text;
    }
}

TEST(EvaluationDriver, RoadsAndTheirPostfix) {
    struct {
        int32_t flags;
        const char *text, *postfix;
    } cases[] = {
        {0, "1+2*3", "1,2,3,*,+,"},       // numerical
        {0, "7mod4", "7,4,@,"},           // symbolic, numerical arithmetic
        {1, "1|3+1|6", "1|3,1|6,+,"},     // fraction
        {1, "2x+1", "2,x,*,1,+,"},        // symbolic, fraction arithmetic
        {2, "1+2", "1,2,+,"},             // a numerical text ignores the polynomial flag
        {3, "1+2", "1,2,+,"},
        {2, "x+x", "x,x,+"},              // one-variable polynomial
        {3, "x^2-1", "x,2,^,1,-"},
    };
    // The answer is the road's evaluator on the road's postfix (the engine's own postfix text
    // is scratch once the arithmetic has re-entered the driver).
    for (auto &c : cases) {
        BigNumber bn, reference;
        std::string answer = eval(bn, c.text, c.flags);
        std::string postfix = c.postfix, expected;
        if (c.flags & 2 && postfix.back() != ',') expected = polyn_eval_postfix(postfix, true);
        else if (c.flags & 1) expected = EvalFractionPostfixExprNoOutput(reference, postfix);
        else expected = EvalPostfixExprNoOutput(reference, postfix);
        EXPECT_EQ(answer, expected) << c.flags << ": " << c.text;
        if (c.flags & 2 && postfix.back() != ',') {
            EXPECT_EQ(bn.getPostfix(), postfix) << c.text;
        }
    }
}

TEST(EvaluationDriver, MultiVariablePolynomialRoad) {
    session().poly_vars = {{"x", 0}, {"y", 1}};
    session().poly_varnames = {{0, "x", "x"}, {1, "y", "x_1"}};
    BigNumber bn;
    testing::internal::CaptureStdout();
    std::string answer = eval(bn, "x*y", 2);
    std::string printed = testing::internal::GetCapturedStdout();
    session().poly_vars.clear();
    session().poly_varnames.clear();
    EXPECT_EQ(bn.getPostfix(), "x,x_1,*,");
    EXPECT_EQ(answer, "xy");
    EXPECT_EQ(printed, "");  // the driver writes nothing, on any road
    EXPECT_EQ(bn.outStream.str(), "");
}

// Below the polynomials the driver runs without their roads: there the bit kPolynBit is not
// read, and every other road answers as through the door. A road handed in is taken only by
// a text that is no number, under the bit, and sees the text normalised.
namespace {

std::string roadSaw;
std::string fakeRoad(BigNumber &bn, PolynRoad road) {
    roadSaw = bn.getExpression() + (road == PolynRoad::MainVariable ? " main" : " declared");
    return "road";
}

}  // namespace

TEST(EvaluationDriver, BelowThePolynomialsTheirRoadIsHandedIn) {
    const char *texts[] = {"1+2*3", "1|3+1|6", "x+x", "2x+1", "7mod4", "1/3", "1..2", "x^2-1", "", "3!"};
    for (const char *text : texts)
        for (int32_t flags : {0, 1}) {
            BigNumber door, below, belowWithBit;
            std::string v, w;
            expr::evaluateInfix(below, text, v, flags);
            expr::evaluateInfix(belowWithBit, text, w, flags | kPolynBit);
            EXPECT_EQ(v, eval(door, text, flags)) << flags << ": " << text;
            EXPECT_EQ(w, v) << flags << ": " << text;
        }
    BigNumber bn;
    std::string v;
    roadSaw.clear();
    expr::evaluateInfix(bn, "1+2", v, kPolynBit, fakeRoad);
    EXPECT_EQ(v, "3");
    EXPECT_EQ(roadSaw, "");
    // a number under the bit is a polynomial's constant: exact, in fractions
    expr::evaluateInfix(bn, "(1/3)^2", v, kPolynBit, fakeRoad);
    EXPECT_EQ(v, "1|9");
    EXPECT_EQ(roadSaw, "");
    expr::evaluateInfix(bn, "(x^3+1)mod(x-1)", v, 0, fakeRoad);
    EXPECT_EQ(roadSaw, "");
    expr::evaluateInfix(bn, "(x^3+1)mod(x-1)", v, kPolynBit, fakeRoad, PolynRoad::MainVariable);
    EXPECT_EQ(v, "road");
    EXPECT_EQ(roadSaw, "(x^3+1)@(x-1) main");
}

TEST(EvaluationDriver, RejectedTextComesBackUnchanged) {
    struct {
        const char *text, *error;
    } cases[] = {
        {"1==2", ""},  {"1 + 2", ""}, {"2+", "An operand is missing after \"+\"\n    > at index: 1 of `2+`"},
        {"1+*2", kTwoOps}, {"2*-3", kTwoOps},
        {"a_b+1", ""}, {"\xc3\xa4+1", ""}, {"1,2", ""},
    };
    for (auto &c : cases) {
        BigNumber bn;
        EXPECT_EQ(eval(bn, c.text), c.text);
        EXPECT_EQ(bn.getErrorMessage(), c.error) << c.text;
    }
    BigNumber bn;
    EXPECT_EQ(eval(bn, "1==2"), "1==2");
    EXPECT_EQ(bn.getOriginalExpression(), "1~2");  // the rewrite happened, the tests saw "="
    bn.setErrorMessage("stale");
    EXPECT_EQ(eval(bn, ""), "");
    EXPECT_EQ(bn.getErrorMessage(), "stale");
    EXPECT_EQ(eval(bn, "model"), "@(el)");
    EXPECT_EQ(bn.getOriginalExpression(), "@el");  // "mod" is replaced inside names too
}

// Powers and zeros: exact answers in fraction mode (a number text the walk computes on), one
// form for a zero quotient and one for a whole exponent written as a decimal.
TEST(EvaluationDriver, PowerAndZeroForms) {
    struct {
        int32_t flags;
        const char *text, *answer;
    } cases[] = {
        {1, "(0-3)^(0-1)/2", "-1|6"},    // was -1/3|2, no number text
        {1, "(1+2)^(0-1)+1", "4|3"},     // was the decimal 1.33333333
        {1, "(1+1)^(1+1)", "4"},         // was left written as 2^2
        {1, "(0-2)^(0-3)", "-1|8"},
        {1, "(0-3)^(0-2)", "1|9"},
        {1, "2^(0-3)", "1|8"},
        {1, "(2+3)^(2+1)", "125"},
        {1, "0^(0-1)", "Inf"},           // one divided by zero, not 0
        {1, "(0-0)^(0-1)", "Inf"},
        {1, "0.0^(0-1)", "Inf"},
        {1, "x^(0-2)", "1/x^2"},         // letters: still written
        {0, "0/0.001", "0"},             // was 0000
        {0, "0/7.5", "0"},               // was 0.00000000
        {0, "9^2.0", "81.00000000"},
        {0, "3^2.0", "9.00000000"},      // was 9, unlike 9^2.0
        {0, "(0-3)^3.0", "-27.00000000"},
        {0, "2.5^2.0", "6.25000000"},
        {0, "9^(0-2.0)", "0.01234568"},
        {0, "0^2.0", "0.00000000"},
        {0, "4^0.5", "2"},               // a true root stays exact
    };
    for (auto &c : cases) {
        BigNumber bn;
        bn.setMode(c.flags);
        EXPECT_EQ(eval(bn, c.text, c.flags), c.answer) << c.flags << ": " << c.text;
    }
}

TEST(EvaluationDriver, FaultsAnsweredSoundly) {
    BigNumber reference;
    std::string sin5 = sine(reference, "5");
    std::string sin30 = sine(reference, "30");
    struct {
        const char *text;
        std::string answer;
    } cases[] = {
        // a function as the last step gives its value, not the last sum before it
        {"sin(2+3)", sin5},
        {"sin(30)", sin30},
        // operands left over are an error, not the last partial result
        {"2(3+1)", "Error(EvalPostfixExprNoOutput)> The expression leaves 2 values on the stack instead of one."},
        // a normalisation message is the answer; it is not evaluated as an expression
        {".x", "[error 5776] `.x` is wrong at position : 1"},
        {"x!", "[error 5917]`x!` is wrong at position : 0"},
        {"!x", "[error 5874] `!x` is wrong at position : 1"},
    };
    for (auto &c : cases) {
        BigNumber bn;
        EXPECT_EQ(eval(bn, c.text), c.answer) << c.text;
    }
}

TEST(EvaluationDriver, EndlessReentryEndsAndLeavesTheEngineUsable) {
    // In fraction mode the coefficients of this product keep re-entering the driver; the
    // nesting limit ends the chain instead of the stack.
    BigNumber bn;
    eval(bn, "0|.3-0|.3.033|0+3", 1);
    EXPECT_EQ(eval(bn, "1+2"), "3");
    EXPECT_EQ(eval(bn, "x+1+2"), "x+3");  // the term path still re-enters normally
}

TEST(EvaluationDriver, CallerTextsMayBeTheEnginesOwn) {
    BigNumber bn;
    bn.setExpression("1+2");
    std::string v;
    EvalInfixExprNoOutput(bn, bn.getExpression(), v, 0);
    EXPECT_EQ(v, "3");
    std::string s = "2*3";
    EvalInfixExprNoOutput(bn, s, s, 0);
    EXPECT_EQ(s, "6");
    EvalInfixExprNoOutput(bn, bn.getResult(), bn.getResult(), 0);
    EXPECT_EQ(bn.getResult(), "6");
}

TEST(EvaluationDriver, TracedEvaluation) {
    struct {
        int32_t mode;
        const char *text, *output, *answer;
    } cases[] = {
        {0, "-5+3", "in> 0-5+3\n\nout> -2\n", "-2"},
        {0, "7mod4", "in> 7 mod 4\n\nout> 3\n", "3"},  // the echo writes mod as typed
        {0, "sin(30)", "", ""},  // filled in below
        {1, "1|2+1", "in> 1|2+1\n\nout> 1.5\n", "1.5"},
        {0, "\xe2\x88\x9e+1", "in> \xe2\x88\x9e+1\n\nout> \xe2\x88\x9e+1\n", "\xe2\x88\x9e+1"},
        {0, "x.", "in> [error 5822: last charactor is not a digit]\n`x.` is wrong at position : 1\n\nout> "
                  "[error 5822: last charactor is not a digit]\n`x.` is wrong at position : 1\n",
         "[error 5822: last charactor is not a digit]\n`x.` is wrong at position : 1"},
    };
    BigNumber reference;
    std::string sin30 = sine(reference, "30");
    for (auto &c : cases) {
        BigNumber bn;
        bn.setMode(c.mode);
        std::string v;
        EvalInfixExpression(bn, c.text, v);
        std::string answer = c.answer, output = c.output;
        if (std::string(c.text) == "sin(30)") {
            answer = sin30;
            output = "in> sin(30)\n\nout> " + sin30 + "\n";
        }
        EXPECT_EQ(v, answer) << c.text;
        EXPECT_EQ(bn.outStream.str(), output) << c.text;
    }
}

TEST(EvaluationDriver, Replacements) {
    BigNumber bn;
    bn.setExpression("aaa");
    replaceInExpression(bn, "a", "aa");
    EXPECT_EQ(bn.getExpression(), "aaaaaa");
    replaceInExpression(bn, "a", "");
    EXPECT_EQ(bn.getExpression(), "aaaaaa");
    replaceInExpression(bn, "", "b");
    EXPECT_EQ(bn.getExpression(), "aaaaaa");
    replaceInExpression(bn, "aa", "a");
    EXPECT_EQ(bn.getExpression(), "aaa");

    std::string s = "x+xy-x";
    replaceAll(s, "x", "");
    EXPECT_EQ(s, "+y-");
    s = "abc";
    replaceAll(s, "", "z");
    EXPECT_EQ(s, "abc");
    s = "x_1*x";
    replaceAll(s, "x", "x_2");
    EXPECT_EQ(s, "x_2_1*x_2");
    EXPECT_EQ(charToString('%'), "%");
    EXPECT_EQ(charToString('\0'), std::string(1, '\0'));
}
