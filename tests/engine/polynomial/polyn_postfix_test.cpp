#include <gtest/gtest.h>

#include "BigNumber.h"
#include "polynomial.h"

TEST(PolynomialPostfix, AnswerTable) {
    const std::pair<const char *, const char *> cases[] = {
        {"x,1,+", "x+1"},
        {"x,1,+,x,1,-,*", "x^2-1"},
        {"x,-", "-1x^1"},
        {"x,2,^", "x^2"},
        {"x,x,/", "1"},
        {"x,1,+,x,/", "(x^1+1)/(x^1)"},
        {"f[,x,],2,*", "(f[x])*(2)"},
        {"f[,x,;,y,]", "f[x;y]"},
        {"+", "+"},  // a single operator is not applied
        {"x,1", "error"},
        // a quotient an earlier step wrote is an operand like a polynomial (it travelled on as
        // the text ((-1x^1)/(-1x^1-1))+(1)); the gcd is -1
        {"x,x,1,+,/,1,+", "(-2x-1)/(-1x^1-1)"},
        {"1,x,/,1,x,2,^,/,+", "(x+1)/(x^2)"},
        {"1,x,/,2,^", "(1)/(x^2)"},
        {"x,1,+,2,^,", "x^2+2x^1+1"},
        {",,x,,", "x"},
        {"", "error"},
        {"]", "]"},
        {"[,[,]", "[[]"},
        {"x,[,+", "(x)+([)"},
        {"x,+,+", "x"},
        // steps that cannot compute are written out, the left text growing
        {"f[,1,],f[,2,],+,f[,3,],+", "((f[1])+(f[2]))+(f[3])"},
        {"f[,1,],f[,2,],f[,3,],+,*", "(f[1])*((f[2])+(f[3]))"},
        {"f[,1,],x,+,x,+", "((f[1])+(x))+(x)"},
        {"x,1,+,f[,x,],/", "(x+1)/(f[x])"},
        {"f[,x,1,+,]", "error"}, // the inner step leaves its record beside the call's
    };
    for (auto [postfix, answer] : cases) EXPECT_EQ(polyn_eval_postfix(postfix, true), answer) << postfix;
}

TEST(PolynomialPostfix, MessagesEndTheWalk) {
    EXPECT_EQ(polyn_eval_postfix("x,1,+,99999,^,1,+", true), kPolynTooBig);
    EXPECT_EQ(polyn_eval_postfix("x,200000,^,x,1,+,%,1,+", true), kPolynTooBig);
    // The multi-variable road answers through its own code.
    EXPECT_EQ(polyn_eval_postfix("x,1,+", false), "x+1");
}

TEST(PolynomialPostfix, ThroughTheEvaluator) {
    const struct {
        int32_t flags;
        const char *text, *answer;
    } cases[] = {
        {2, "(x+1)^2", "x^2+2x^1+1"},
        {2, "(x^2-1)/(x-1)", "x^1+1"},
        {2, "x/(x+1)+1", "(-2x-1)/(-1x^1-1)"},
        {2, "1/(x-1)-1/(x+1)", "(2)/(x^2-1)"},
        {2, "(1/x)*x^2", "x^1"},
        {2, "2x^3mod(x+1)", "-2"},
        {2, "(x^3-1)%(x-1)", "x^2+x^1+1"},
        {2, "x~x", "1"},
        {2, "x^(2", "x^(2"},  // an unclosed bracket: refused, the text comes back
        {2, "-x^2+1/2x", "-1x^2+1|2x"},  // a sum is written in the forward form
        {3, "(x/2-1)^2", "1|4x^2-1x^1+1"},
        {2, "(x+1)^1000-(x+1)^1000", "0"},
        {2, "f(x)*2", "(f[x])*(2)"},
    };
    for (const auto &c : cases) {
        BigNumber bn;
        std::string answer;
        bn.EvalInfixExprNoOutput(c.text, answer, c.flags);
        EXPECT_EQ(answer, c.answer) << c.text;
    }
}

// Operators that find no left operand on the stack take an empty one, never an operand of an
// earlier step: taken again at every step it doubled the text, and this line of 80 characters
// grew a text of a megabyte whose terms took minutes to merge.
TEST(PolynomialPostfix, AMissingLeftOperandIsNotAnEarlierOne) {
    BigNumber bn;
    std::string answer;
    bn.EvalInfixExprNoOutput("m+~(|~~(|~~(|~~)~~~-1+~~(|~~(|~~(|~~)m~~~-1+~~~)m~~~-1+~+~(|~~(|~>(|~~)~~~-i0",
                             answer, 2);
    EXPECT_LT(answer.size(), 2000u);
    EXPECT_EQ(polyn_eval_postfix("x,1,-,*", true), "0") << "the product of nothing and x-1, not of x and x-1";
}

// A chain of steps that cannot compute (a sum of calls of an unknown function) is one text that
// grows at its end: its answer is the whole nested sum, however long the chain.
TEST(PolynomialPostfix, AChainOfUncomputedStepsIsWrittenWhole) {
    constexpr int n = 10000;
    std::string postfix = "f[,1,]";
    for (int i = 1; i < n; i++) postfix += ",f[,1,],+";
    std::string answer(n - 1, '(');
    answer += "f[1]";
    for (int i = 1; i < n; i++) answer += ")+(f[1])";
    EXPECT_EQ(polyn_eval_postfix(postfix, true), answer);
}
