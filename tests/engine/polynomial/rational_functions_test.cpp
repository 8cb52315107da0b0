#include <gtest/gtest.h>

#include "BigNumber.h"
#include "polynomial/coefficients.h"
#include "polynomial/polynomial.h"
#include "tools.h"

namespace {

// Operands as written: left, operator, right (the slots hold them the other way round).
std::string apply(const char *left, const char *op, const char *right) { return polyn_rational_op({op, right, left}); }

std::string quotientMessage(const char *op) {
    return std::string("Error> ") + op + " takes polynomials, not quotients of polynomials.";
}

}  // namespace

TEST(RationalOperation, AnswerTable) {
    const struct {
        const char *a, *op, *b, *answer;
    } cases[] = {
        {"x+1", "*", "x-1", "x^2-1"},
        {"(x)/(x+1)", "+", "1", "(2x+1)/(x^1+1)"},
        {"(x^2)/(x^3)", "+", "(x)/(x^3)", "(x+1)/(x^2)"},
        {"(1)/(x^2+x)", "+", "(1)/(x^2+x)", "(2x+2)/(x^3+2x^2+x^1)"},
        {"x", "+", "(1)/(x)", "(x^2+1)/(x^1)"},  // only an A-denominator takes out a power of x
        {"x", "+", "-x", "0x"},
        {"x+1", "+", "x-1", "2x"},
        {"(x^2+x)/(x)", "-", "x", "(x^1)/(x^1)"},  // differences are not reduced
        {"x", "-", "(1)/(x)", "(x^2-1)/(x^1)"},
        {"x^2", "-", "x^2", "0"},
        {"x^2-1", "/", "x-1", "x^1+1"},
        {"x", "/", "x", "1"},
        {"2x", "/", "4x", "1|2"},
        {"x+1", "/", "x", "(x^1+1)/(x^1)"},
        // x^4001 (x^7999+2x^4+3) + 1 over x^7999+2x^4+3: the remainders end at 1 at once, where
        // those of operands of such degrees mostly fill in and grow past any bound: their sizes
        // alone decide nothing
        {"x^12000+2x^4005+3x^4001+1", "/", "x^7999+2x^4+3", "(x^12000+2x^4005+3x^4001+1)/(x^7999+2x^4+3)"},
        {"(x)/(x+1)", "*", "(x+1)/(x^2)", "(1)/(x^1)"},
        {"(x+1)/(2)", "/", "(x+1)/(4)", "2"},
        {"x^3+1", "%", "x", "x^2"},
        {"x^3+1", "@", "x", "1"},
        // the zero polynomial divides nothing, written or cancelled
        {"x", "/", "0", "Error> / divides by the zero polynomial."},
        {"x", "/", "(x-x)/(x+1)", "Error> / divides by the zero polynomial."},
        {"x^3+1", "%", "0x^2", "Error> % divides by the zero polynomial."},
        {"x^3+1", "@", "x-x", "Error> mod divides by the zero polynomial."},
        {"x+1", "^", "2", "x^2+2x^1+1"},
        // a power that stays written keeps the brackets of its sides: x+1^x read as x+(1^x)
        {"x", "^", "1/2", "x^(1/2)"},
        {"x+1", "^", "x", "(x+1)^x"},
        {"(x+1)", "^", "y-1", "(x+1)^(y-1)"},
        {"2x", "^", "y", "(2x)^y"},
        {"-2", "^", "x", "(-2)^x"},
        {"x", "^", "(1/2)", "x^(1/2)"},
        {"(x)", "^", "(y)", "x^y"},
        {"x", "^", "0", "1"},
        {"x", "~", "x", "1"},
        {"x", "~", "x+1", "0"},
        // no polynomial meaning: refused (the empty answer was taken as 0 by the next step)
        {"x", "!", "2", "Error> The operator ! has no meaning for polynomials."},
        {"x", "<", "2", "Error> The operator < has no meaning for polynomials."},
        {"3", "!", "1", "6"},  // numbers compute
        {"2", "<", "3", "1"},
        {"f[x]", "*", "2", ""},
        {"x", "]", "2", ""},
        {"2y", "*", "x", "2*yx^1"},
        {"y^2", "+", "x", "y^2+x"},  // not a one-variable polynomial: the multi-variable sum
    };
    for (const auto &c : cases) EXPECT_EQ(apply(c.a, c.op, c.b), c.answer) << c.a << " " << c.op << " " << c.b;
}

TEST(RationalOperation, QuotientsUnderTheOtherOperators) {
    // A power raises numerator and denominator; remainder, quotient and comparison do
    // not apply to a quotient other than one over 1.
    const struct {
        const char *a, *op, *b, *answer;
    } cases[] = {
        {"(x)/(2)", "^", "2", "1|4x^2"},
        {"(x+1)/(x)", "^", "2", "(4x^2+8x^1+4)/(4x^2)"},  // as the product: the gcd is 1|4
        {"(x)/(2)", "^", "0", "1"},
        {"(x)/(1)", "^", "3", "x^3"},
        {"(x)/(2)", "%", "x", "Error> % takes polynomials, not quotients of polynomials."},
        {"x^2", "@", "(x)/(3)", "Error> @ takes polynomials, not quotients of polynomials."},
        {"(x)/(2)", "~", "(x)/(3)", "Error> ~ takes polynomials, not quotients of polynomials."},
        {"(x)/(1)", "~", "x", "1"},
    };
    for (const auto &c : cases) EXPECT_EQ(apply(c.a, c.op, c.b), c.answer) << c.a << " " << c.op << " " << c.b;
    EXPECT_EQ(quotientMessage("%"), apply("(x)/(2)", "%", "x"));
}

TEST(RationalOperation, CoefficientSumsAndLimits) {
    // Equal exponents typed twice are one coefficient before any product takes it.
    EXPECT_EQ(apply("x+1|2+1|3", "*", "2"), "2x^1+5|3");
    EXPECT_EQ(apply("x+1/2+1/3", "*", "2"), "6|7x^1+6|7");  // split at the first "/": (x+1)/(2+1/3)
    EXPECT_EQ(apply("x", "^", "99999999999"), integerRangeMessage("99999999999", 0, 2147483647));
    EXPECT_EQ(apply("x+1", "^", ""), "1");
    EXPECT_EQ(apply("x+1", "^", "100000"), kPolynTooBig);
    EXPECT_EQ(apply("x^9223372036854775807", "*", "x"), kPolynExponentRange);
    EXPECT_EQ(apply("x^200000", "%", "x+1"), kPolynTooBig);
    EXPECT_EQ(apply("x^2", "%", "0x+1"), kPolynDivisionStalls);  // the divisor's zero leading term
}

// An operand is read without the brackets that change nothing, and with those that hold a
// group together against the products and sums around it: all taken out, the coefficient
// b*b|(b*b) read as b*b|b*b, b times b|b, and x-(a+b) as x-a+b.
TEST(RationalOperation, OperandBracketsThatStay) {
    const struct {
        const char *text, *read;
    } cases[] = {
        {"b*b|(b*b)x+a*a*b|(b*b)", "b*b|(b*b)x+a*a*b|(b*b)"},
        {"-(b*b*b)|(b)x^1-(a*a*b)|((b*b))", "-b*b*b|bx^1-a*a*b|(b*b)"},
        {"(a*(b*b))|((b))x^2", "a*b*b|bx^2"},
        {"(b|(b*b))x", "b|(b*b)x"},
        {"a|(b|c)x", "a|(b|c)x"},
        {"x+(a+b)-c", "x+a+b-c"},
        {"x-(a+b)", "x-(a+b)"},
        {"(a+b)*x", "(a+b)*x"},
        {"((x+1))", "x+1"},
        {"-(-b)x+a*(-b)", "--bx+a*(-b)"},
        {"(x)^2+(2x)^2+a^(b^2)+(x_1)^2", "x^2+(2x)^2+a^(b^2)+x_1^2"},
        {"(1+i)x^2+(2i)x+(y*i+y)x", "(1+i)x^2+(2i)x+(y*i+y)x"},
        {"(a*b", "a*b"},  // brackets that do not pair up all go, as before
        {"a*b)x", "a*bx"},
    };
    for (const auto &c : cases) EXPECT_EQ(polyn::withoutBrackets(c.text), c.read) << c.text;
}

namespace {

// sum over k = 0..degree of ((k^3 + b k + c) mod 97 mod 7 - 3) x^k: dense, one-digit
// coefficients; gp builds the same with the same formula.
std::string patterned(int64_t degree, int64_t b, int64_t c) {
    std::string text;
    for (int64_t k = degree; k >= 0; k--) {
        const int64_t coefficient = (k * k * k + b * k + c) % 97 % 7 - 3;
        if (coefficient == 0) continue;
        text += (coefficient > 0 && !text.empty() ? "+" : "") + std::to_string(coefficient) + "x^" + std::to_string(k);
    }
    return text;
}

uint64_t residue(const std::string &digits, uint64_t m) {
    uint64_t r = 0;
    for (char d : digits) r = (r * 10 + uint64_t(d - '0')) % m;
    return r;
}

}  // namespace

// A quotient of dense coprime polynomials is reduced by the number c that its Euclidean
// remainders end in, which has thousands of digits above and below the bar at degree 100 (gp:
// c = the last a % b, pollead(a) / c = 1/c of 9302 digits over 9296 at degree 100, each leading
// coefficient of the answer). At degree 250 and past, the answer would pass the bounds of one
// result; it is refused from lower bounds of c's digits in lowest terms, found before c is
// brought to them, at a small part of the work (it was reduced first, and refused after).
TEST(RationalOperation, DenseCoprimeQuotientsCarryTheLastRemainder) {
    const std::string a = patterned(100, 3, 1), b = patterned(100, 5, 2);
    const std::string answer = apply(a.c_str(), "/", b.c_str());
    ASSERT_EQ(answer.substr(0, 1), "(") << answer.substr(0, 80);
    const size_t between = answer.find(")/(");
    ASSERT_NE(between, std::string::npos);
    for (size_t at : {size_t(1), between + 3}) {
        const size_t bar = answer.find('|', at), end = answer.find("x^100", at);
        ASSERT_LT(bar, end);
        const std::string num = answer.substr(at, bar - at), den = answer.substr(bar + 1, end - bar - 1);
        EXPECT_EQ(num.size(), 9302u);
        EXPECT_EQ(den.size(), 9296u);
        EXPECT_EQ(residue(num, 1000000007), 529226067u);
        EXPECT_EQ(residue(den, 1000000007), 563332546u);
    }
    // the work is mostly the images of the remainders, which grow with the square of the degree
    for (auto [degree, part] : {std::pair{250, 8.0}, std::pair{400, 2.0}}) {
        const std::string p = patterned(degree, 3, 1), q = patterned(degree, 5, 2);
        const double before = polyn::exactWorkDone();
        EXPECT_EQ(apply(p.c_str(), "/", q.c_str()), kPolynTooBig) << degree;
        EXPECT_LT(polyn::exactWorkDone() - before, polyn::kMaxExactWork / part) << degree;
    }
}
