#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BigNumber.h"
#include "polyn_test_support.h"
#include "polynomial/polynomial.h"
#include "polynomial/infix_door.h"
#include "tools.h"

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
        EvalInfixExprNoOutput(bn, c.text, answer, c.flags);
        EXPECT_EQ(answer, c.answer) << c.text;
    }
}

// Operators that find no left operand on the stack take an empty one, never an operand of an
// earlier step: taken again at every step it doubled the text, and this line of 80 characters
// grew a text of a megabyte whose terms took minutes to merge.
TEST(PolynomialPostfix, AMissingLeftOperandIsNotAnEarlierOne) {
    BigNumber bn;
    std::string answer;
    EvalInfixExprNoOutput(bn, "m+~(|~~(|~~(|~~)~~~-1+~~(|~~(|~~(|~~)m~~~-1+~~~)m~~~-1+~+~(|~~(|~>(|~~)~~~-i0",
                          answer, 2);
    EXPECT_LT(answer.size(), 2000u);
    EXPECT_EQ(polyn_eval_postfix("x,1,-,*", true), "0") << "the product of nothing and x-1, not of x and x-1";
}

namespace {

// The walk of the text road: every step writes its answer as text and the next step reads it
// again through the rational operation. Postfix texts without brackets or calls.
std::string textRoadWalk(const std::vector<std::string> &tokens) {
    auto accepted = [](const std::string &text) {
        bool ok = false;
        std::string n, d;
        if (polyn_split_quotient(text, n, d)) {
            TermList a(polyn_parse(n, ok));
            if (!ok) return false;
            TermList b(polyn_parse(d, ok));
            return ok;
        }
        TermList a(polyn_parse(text, ok));
        return ok;
    };
    std::optional<std::string> message;
    auto step = [&](const std::array<std::string, 3> &h) -> std::optional<std::string> {
        std::string answer =
            accepted(h[1]) && accepted(h[2]) ? polyn_rational_op(h) : "(" + h[2] + ")" + h[0] + "(" + h[1] + ")";
        if (isMessageText(answer)) message = answer;
        return message ? std::nullopt : std::optional(answer);
    };
    std::vector<std::string> stack = polyn_test::walkPostfix(tokens, "+-*/^", step);
    if (message) return *message;
    return stack.size() == 1 ? stack[0] : "error";
}

}  // namespace

// The evaluator keeps sums, differences, products and powers of plain polynomials on the
// exact kernel and writes their texts only when asked; every answer must be the text road's,
// byte for byte: random postfix texts over integers, fractions, negative exponents, zero,
// cancelling terms, symbolic coefficients and quotients.
TEST(PolynomialPostfix, ExactStepsAnswerAsTheTextRoad) {
    const char *operands[] = {"x",     "1",     "2",    "0",   "3x^2", "-x",          "1|2x^3", "-5|3",
                              "x^-1",  "7x^1",  "2y",   "x^0", "-1x^1", "+1",         "1|2",    "(x+1)/(x-1)",
                              "x^2+0x", "4|6", "123456789012345678901234567890x^4"};
    const char *binary[] = {"+", "-", "*", "*", "*", "^", "/"};
    std::mt19937_64 rng(20240613);
    auto pick = [&rng](size_t n) { return size_t(rng() % n); };
    for (int iter = 0; iter < 1500; iter++) {
        std::vector<std::string> tokens;
        size_t depth = 0;
        const size_t steps = 1 + pick(10);
        if (pick(8) == 0) tokens.push_back("x"), tokens.push_back("-"), depth = 1;  // a leading sign
        while (tokens.size() < 3 * steps || depth > 1) {
            const bool operand = depth < 2 || (pick(2) == 0 && tokens.size() < 3 * steps);
            if (operand) {
                tokens.push_back(operands[pick(std::size(operands))]);
                depth++;
                continue;
            }
            std::string op = binary[pick(std::size(binary))];
            if (op == "^") {
                tokens.push_back(std::to_string(pick(4)));  // exponents 0..3 as the right operand
                depth++;
            }
            tokens.push_back(op);
            depth--;
        }
        std::string postfix;
        for (const std::string &t : tokens) postfix += t + ",";
        ASSERT_EQ(polyn_eval_postfix(postfix, true), textRoadWalk(tokens)) << postfix;
    }
}

// Long chains of products are formed as a tree of long products from leaves multiplied one
// factor at a time: the answer must still be the text road's, with factors of every kind
// (negative, fractions, powers of x below zero, sparse, long coefficients, a factor taken
// twice) and chains nested on the right.
TEST(PolynomialPostfix, LongChainsOfProductsAnswerAsTheTextRoad) {
    const char *factors[] = {"x,1,+",  "x,1,-",      "2,x,*,3,-", "x,2,^,x,+,1,+", "5|3",    "x,-1|2,+",
                             "x^50,1,+", "x^-1,2,+", "-7x^3,x,+", "999999999x,1000000001,+", "1|6x^2,1|3,-"};
    std::mt19937_64 rng(99);
    for (int iter = 0; iter < 12; iter++) {
        const size_t n = 20 + rng() % 60;
        const bool nestedRight = iter % 3 == 2;
        std::vector<std::string> tokens;
        auto push = [&tokens](const std::string &postfix) {
            for (size_t at = 0; at < postfix.size();) {
                const size_t comma = std::min(postfix.find(',', at), postfix.size());
                tokens.push_back(postfix.substr(at, comma - at));
                at = comma + 1;
            }
        };
        for (size_t k = 0; k < n; k++) {
            push(factors[rng() % std::size(factors)]);
            if (k > 0 && !nestedRight) tokens.push_back("*");
        }
        if (nestedRight)
            for (size_t k = 1; k < n; k++) tokens.push_back("*");
        std::string postfix;
        for (const std::string &t : tokens) postfix += t + ",";
        ASSERT_EQ(polyn_eval_postfix(postfix, true), textRoadWalk(tokens)) << postfix;
    }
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

// A typed polynomial is a chain of sums of its terms: each term that lies past the sum so far
// is appended, and the sum is formed at the end. The answer must be the text road's: terms
// going down or up, a way that turns, exponents met again (a term that cancels one before it,
// or the whole sum), fractions over other denominators, differences, and products and powers
// between the terms.
TEST(PolynomialPostfix, LongSumsOfTermsAnswerAsTheTextRoad) {
    const char *coefficients[] = {"1", "3", "-2", "1|2", "-5|3", "7|6", "123456789012345678901", "2|9"};
    std::mt19937_64 rng(4040);
    for (int iter = 0; iter < 200; iter++) {
        const size_t n = 2 + rng() % 30;
        const int way = iter % 4;  // down, up, either at random, down then up
        int64_t exponent = way == 1 ? int64_t(rng() % 3) - 1 : 30 + int64_t(rng() % 10);
        std::vector<std::string> tokens;
        for (size_t k = 0; k < n; k++) {
            const bool up = way == 1 || (way == 3 && k > n / 2);
            if (way == 2) exponent = int64_t(rng() % 40) - 2;
            else if (rng() % 6 != 0) exponent += up ? 1 + int64_t(rng() % 3) : -1 - int64_t(rng() % 3);
            const std::string c = coefficients[rng() % std::size(coefficients)];
            switch (rng() % 8) {
            case 0: tokens.insert(tokens.end(), {c, "x", std::to_string(std::max<int64_t>(exponent, 0)), "^", "*"}); break;
            case 1: tokens.insert(tokens.end(), {"x", "1", "+", c, "*"}); break;
            default: tokens.push_back(c + "x^" + std::to_string(exponent));
            }
            if (k > 0) tokens.push_back(rng() % 3 == 0 ? "-" : "+");
        }
        if (iter % 10 == 0) {  // the whole sum taken away again
            std::vector<std::string> again(tokens);
            tokens.insert(tokens.end(), again.begin(), again.end());
            tokens.push_back("-");
        }
        std::string postfix;
        for (const std::string &t : tokens) postfix += t + ",";
        ASSERT_EQ(polyn_eval_postfix(postfix, true), textRoadWalk(tokens)) << postfix;
    }
}
