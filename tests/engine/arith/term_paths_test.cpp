// Sums, differences, products and quotients of texts with letters: the arithmetic combines
// their numeric terms itself, as a typed line of those numbers would.
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "arith/arithmetic.h"

namespace {

struct TermCase {
    const char *a, *b, *answer;
};

void expectTerms(std::string &(*op)(BigNumber &, const std::string &, const std::string &), const char *name,
                 const std::vector<TermCase> &cases) {
    for (auto &c : cases) {
        BigNumber bn;
        EXPECT_EQ(op(bn, c.a, c.b), c.answer) << c.a << " " << name << " " << c.b;
    }
}

}  // namespace

TEST(TermPaths, Addition) {
    expectTerms(&addition, "+",
                {{"x+1", "2", "x+3"},
                 {"2", "x", "x+2"},
                 {"x", "-x", "x-x"},
                 {"x+1", "-1", "x+0"},
                 {"1+x", "2+y", "x+y+3"},
                 {"2*(x+1+1)", "1", "2*(x+1+1)+1"},
                 {"(x+1)*2", "3", "(x+1)*2+3"},
                 {"Inf", "1", "Inf+1"},
                 {"x+0.5", "0.25", "x+0.75"},
                 // a number whose point closes it is read with ".0", as typed
                 {"x+5.", "1", "x+6.0"},
                 // a lone point is no number: the terms stay as written (".+2+3" was "3.2")
                 {".", "2+3", ".+2+3"},
                 {"x+.", "-3", "x+.-3"}});
}

TEST(TermPaths, Subtraction) {
    expectTerms(&real_subtraction, "-",
                {{"x", "x", "0"},
                 {"x", "0", "x"},
                 {"0", "x", "-x"},
                 {"x", "1", "x-1"},
                 {"x+1", "x", "x-x+1"},
                 {"x+3", "1", "x+2"},
                 {"NaN", "1", "NaN-1"}});
}

TEST(TermPaths, Multiplication) {
    expectTerms(&multiplication, "*",
                {{"x", "x", "x*x"},
                 {"2x", "x", "2*x*x"},
                 {"x", "2x", "2*x*x"},
                 {"2x", "3y", "6*x*y"},
                 {"2", "3x", "6*x"},
                 {"3x", "2", "6*x"},
                 {"1x", "1", "x"},
                 {"2*x", "3", "3*2*x"},  // an explicit product keeps coefficient 1
                 {"-1", "y", "-y"},
                 {"x", "0", "0"},
                 {"-x", "0", "-0"},
                 {"3", "(x+1)", "3*(x+1)"},
                 {"(x+1)", "(x-1)", "(x+1)*(x-1)"},
                 {"x+1", "x+1", "x*x+x+x+1"},
                 {"x-1", "x+1", "x*x+x-x-1"},
                 {"x+1", "2", "2*x+2"},
                 {"2", "x+1", "2*x+2"},
                 {"Inf", "2", "2*Inf"},
                 // a call is one factor, whatever number multiplies it
                 {"0.5", "sqrt(x)", "0.5*sqrt(x)"},
                 {"sqrt(x)", "0.5", "0.5*sqrt(x)"},
                 {"2", "sqrt(x)", "2*sqrt(x)"},
                 {"0.5", "sin(x)", "0.5*sin(x)"},
                 {"sqrt(x)+1", "0.5", "0.5*sqrt(x)+0.5"}});
}

// A fraction written with a bar leads its term as the coefficient: its numerator was taken
// for the coefficient and the rest began with the bar (2|3a times 0.5 was |3a). A term with a
// bar that is no such lead stays whole, as one with '/' does; the decimal factor of the '/'
// term is written as the fraction the coefficients are multiplied in.
TEST(TermPaths, ProductsOfFractionCoefficients) {
    expectTerms(&multiplication, "*",
                {{"2|3a", "0.5", "1|3*a"},
                 {"0.5", "2|3a", "1|3*a"},
                 {"-2|3a", "0.5", "-1|3*a"},
                 {"2|3a", "3", "2*a"},
                 {"2|3a", "b", "2|3*a*b"},
                 {"2|3a", "2|3b", "4|9*a*b"},
                 {"2|3a+1", "0.5", "1|3*a+0.5"},
                 {"2|3", "x", "2|3*x"},
                 {"1|2", "sin(x)", "1|2*sin(x)"},
                 {"2|3", "0.5", "1|3"},
                 {"3", "1|3", "1"},
                 {"1|3", "x+1", "1|3*x+1|3"},
                 {"1|2*a", "2", "2*1|2*a"},  // an explicit product keeps coefficient 1
                 {"2|0a", "0.5", "1|2*2|0a"},
                 {"2.5|3a", "2", "2*2.5|3a"},
                 {"1/3x", "0.5", "1|2*1/3x"},
                 {"0.5", "1/3x", "1|2*1/3x"}});
}

// Two operands that are sums of numbers are multiplied as numbers; the product was the
// coefficient followed by a bare '*' (15*), and a difference took that text as a term.
TEST(TermPaths, ProductsOfSumsOfNumbers) {
    expectTerms(&multiplication, "*",
                {{"3", "2+3", "15"}, {"3", "0.1+0.2", "0.9"}, {"0.5", "2+3", "2.5"}, {"-2.25", "2+3", "-11.25"}});
    expectTerms(&real_subtraction, "-",
                {{"3", "0.1+0.2", "2.7"}, {"-0", "2+3", "-5"}, {"x+1", "2+3", "x-4"}, {"0", "1|3", "-1|3"}});
}

TEST(TermPaths, Division) {
    expectTerms(&real_division, "/",
                {{"x", "2", "x/2"},
                 {"x-y", "2", "x/2-y/2"},
                 {"x+4", "2", "x/2+2"},
                 {"x+4", "-2", "-x/2-2"},
                 {"-x", "-2", "x/2"},
                 {"-a-b", "-2", "a/2+b/2"},
                 {"a-b", "-2", "-a/2+b/2"},
                 {"2+3", "2", "+2.5"},
                 {"Inf", "2", "Inf/2"},
                 {"x", "0", "Inf"},
                 {"x", "y", "+x/y"},
                 {"2", "x", "+2/x"},
                 {"x", "-y", "+x/-y"},
                 {"x", "y+1", "+x/(y+1)"},
                 {"x+1", "y", "(x+1)/y"},
                 {"x+1", "-y", "(x+1)/(-y)"}});
}

// A divisor of one term that is a product or a quotient is divided by whole: it stood bare
// after the "/", which then divided its first factor alone (0.5/2*sqrt(x), 3/2x, 3/1/3).
TEST(TermPaths, DivisionByAProduct) {
    expectTerms(&real_division, "/",
                {{"0.5", "2*sqrt(x)", "+0.5/(2*sqrt(x))"},
                 {"3", "2x", "+3/(2x)"},
                 {"3", "1/3", "+3/(1/3)"},
                 {"x+1", "2x", "(x+1)/(2x)"},
                 {"1", "-2*y", "+1/(-2*y)"},
                 {"x", "a*b", "+x/(a*b)"},
                 // one factor, a number or a fraction with a bar stays bare
                 {"1", "sqrt(x)", "+1/sqrt(x)"},
                 {"1", "f(a*b)", "+1/f(a*b)"},
                 {"3", "1|3", "+3/1|3"},
                 {"1", "x^2", "+1/x^2"}});
}
