#include <gtest/gtest.h>

#include "calculator_test_support.h"
#include "entry/line_entry.h"
#include "variables/symbol_table.h"

// Lines in the main variable, as the terminal shows their answers: in polynomial mode, and
// symbolic lines of the numerical mode, which the one-variable polynomial code answers too.
TEST(PolynomialLines, Transcripts) {
    struct Row {
        int32_t mode;
        const char *typed;
        std::string shown;
    };
    const Row rows[] = {
        {2, "(x+1)^3", texts::engineAnswer("x^3+3x^2+3x^1+1")},
        {2, "(x^2-1)/(x-1)", texts::engineAnswer("x^1+1")},
        {2, "(x^3+1) mod x", texts::engineAnswer("1")},
        {2, "(x+1)^100000", texts::engineAnswer("Error> The polynomial is too big.")},
        {3, "(x/2+1)^2", texts::engineAnswer("1|4x^2+x^1+1")},
        // a number to a negative power is a coefficient, its reciprocal exactly (these stayed
        // written, and 10^(-9) went into an equation as its decimals at the precision, 0)
        {2, "x^2-2*10^(-9)", texts::engineAnswer("x^2-1|500000000")},
        {2, "x*(-2)^(-3)", texts::engineAnswer("-1|8x^1")},
        {2, "x+(2/3)^(-2)", texts::engineAnswer("x+9|4")},
        // no reciprocal of zero, nor a power of a polynomial below 0
        {2, "x+0^(-2)", texts::engineAnswer("(x)+(0^(-2))")},
        {2, "(x+1)^(-2)", texts::engineAnswer("(x+1)^(-2)")},
        // the zero polynomial divides nothing (x/0 was (Infx^1)/(NaN))
        {2, "x/0", texts::engineAnswer("Error> / divides by the zero polynomial.")},
        {2, "(x^3+1) mod (x-x)", texts::engineAnswer("Error> mod divides by the zero polynomial.")},
        {0, "(x-1)*(x+1)", texts::engineAnswer("x^2-1")},
        // a bracket before the variable multiplies it (it was "error")
        {2, "(x+1)x", texts::engineAnswer("x^2+x^1")},
        // A complex coefficient with two parts is written in brackets and read back as one
        // factor: the sum 1+ix^1 was read again as 1 plus ix, so (1+i)*x+1 was ix+2 and
        // (3-2i)*x-3+4i was -2ix+4i; a difference turned one part only ((x+1+i)-x*(1+i) too).
        {2, "(1+i)*x+1", texts::engineAnswer("(1+i)x+1")},
        {2, "(3-2i)*x-3+4i", texts::engineAnswer("(3-2i)x-3+4i")},
        {2, "(3-2i)*x^2+(1+i)*x", texts::engineAnswer("(3-2i)x^2+(1+i)x")},
        {2, "(1+i)*x-x", texts::engineAnswer("ix^1")},
        {2, "-(1+i)*x", texts::engineAnswer("(-1-i)x^1")},
        {2, "(x+1+i)^2", texts::engineAnswer("x^2+(2+2i)x^1+2i")},
        {2, "(1+i)x^2+(1-i)x^2", texts::engineAnswer("2x^2")},
        {3, "x/(1+i)", texts::engineAnswer("(1|2-1|2i)x^1")},
        {2, "(x^2+1)/(x-i)", texts::engineAnswer("x^1+i")},
        {2, "(x+i)^3", texts::engineAnswer("x^3+3ix^2-3x^1-i")},
        // a coefficient that a product wrote out as a sum is bracketed too (it was y*i+yx^2)
        {2, "(1+i)*x^2*y", texts::engineAnswer("(y*i+y)x^2")},
        // a bracketed complex number is a coefficient only before the variable: (2i)*(b-1) is
        // no term 2i times the text *(b-1), and a line of names keeps the product whole
        {0, "2i*(b-1)*a", texts::engineAnswer("((2i)*((b-1)))*(a)")},
        {0, "(-3+2i)*(a+b)/2", texts::engineAnswer("((-3+2i)*((a+b)))/(2)")},
        // a quotient of names read again keeps the brackets of its coefficients: with them
        // taken out, a*b*b|(b*b) divided by one b only, so b+a/b*b had the value a+1/b
        {0, "a/b*b", texts::engineAnswer("(a*b*b|(b*b))/(b*b|(b*b))")},
        {0, "b+a/b*b", texts::engineAnswer("((b*b*b*b*b+b*b*a*b*b)|(b*b*b*b))/(b*b|(b*b))")},
        {0, "a/b*b-b", texts::engineAnswer("((a*b*b*b*b-b*b*b*b*b)|(b*b*b*b))/(b*b|(b*b))")},
        {0, "b-b/a*(6*b)", texts::engineAnswer("((b*a*a*a*a-6*b*b*a*a*a)|(a*a*a*a))/(a*a|(a*a))")},
        {0, "3+a*(a/b*b)*b",
         texts::engineAnswer("((3*b*b*b*b*b*b*b*b*b*b*b*b*b*b*b*b+b*b*b*b*b*b*b*b*a*a*b*b*b*b*b*b*b*b*b)|"
                             "(b*b*b*b*b*b*b*b*b*b*b*b*b*b*b*b))/(b*b*b*b*b*b*b*b|(b*b*b*b*b*b*b*b))")},
        {0, "(a*b*b|(b*b))/(b*b|(b*b))", texts::engineAnswer("(a*b*b*b*b|(b*b*b*b))/(b*b*b*b|(b*b*b*b))")},
        // and so do the coefficients of a quotient in the variable: -(x+a/b*a) was -b*b*x-a*a/b
        // and x/b/b*x was b*b*x^2
        {0, "-((x)+(a)/b*a)", texts::engineAnswer("(-(b*b)|((b*b))x^1-(a*a*b)|((b*b)))/(b*b|(b*b))")},
        {0, "x/b/b*x", texts::engineAnswer("(b*b*b*b|(b*b*b*b*b*b)x^2)/(b*b*b*b*b*b|(b*b*b*b*b*b))")},
        {0, "(x+(a/(6)))/a*x/(a)",
         texts::engineAnswer("(a*a*a|(a*a*a*a*a)x^2+a*a*a*a|(a*a*a*6*a*a)x^1)/(a*a*a*a*a|(a*a*a*a*a))")},
        {0, "(a/b*b+b)*a", texts::engineAnswer("(((a*b*b*b*b+b*b*b*b*b)|(b*b*b*b))/(b*b|(b*b)))*(a)")},
    };
    Calculator calculator;
    for (const Row &row : rows) {
        calculator.core.setMode(row.mode);
        captureStdout([&] { processInputLine(row.typed, calculator); });
        EXPECT_EQ(shownText(calculator), row.shown) << row.typed;
    }
}

// Lines over declared polynomial variables: the names x_k of a line are registered (with a
// notice on standard output), user names are written back in the answers.
class SeveralVariableLines : public ::testing::Test {
  protected:
    void TearDown() override {
        session().poly_vars.clear();
        session().poly_varnames.clear();
        session().poly_internal_names.clear();
    }
    static void declare(std::initializer_list<const char *> names) {
        std::ostringstream ignored;
        for (const char *name : names) ASSERT_EQ(declare_poly_variable(name, ignored), 1) << name;
    }
};

TEST_F(SeveralVariableLines, Transcript) {
    Calculator calculator;
    calculator.setOperatorChars();
    const SessionScope own(calculator.engineSession); // the declarations are this calculator's
    declare({"y", "z"});
    calculator.core.setMode(2);
    // A name x_k the line brings is registered, and the answer says so first.
    expectTranscript(
        calculator, {
                        {"(x+y)^2", texts::engineAnswer("x^2+2xy+y^2")},
                        {"(y-z)*(y+z)", texts::engineAnswer("y^2-z^2")},  // no zero term
                        {"-(y+1)*z", texts::engineAnswer("-yz-z")},
                        {"(y+1)^3-(y+1)^3", texts::engineAnswer("0")},
                        {"y*x_3", "Add var x_3 to poly_vars.\n" + texts::engineAnswer("yx_3")},
                        {"x_2+x_1", "Add var x_2 to poly_vars.\nAdd var x_1 to poly_vars.\n" +
                                        texts::engineAnswer("x_2+x_1")},
                        // a quotient by a number has rational coefficients (it was the empty answer)
                        {"y^2/3", texts::engineAnswer("1|3y^2")},
                        // a quotient by a polynomial that divides it (they were refused)
                        {"(24*x^3*y^3-16*x^2*y^3-36*y)/(4*y)", texts::engineAnswer("6x^3y^2-4x^2y^2-9")},
                        {"(-28*x^4*y^3)/(4*x*y^3)", texts::engineAnswer("-7x^3")},
                        {"(x+y)/(y-y)", texts::engineAnswer("Error> / divides by the zero polynomial.")},
                        {"x^2/3+y", texts::engineAnswer("1|3x^2+y")},  // it was y
                        {"y/z", texts::engineAnswer("Error> z does not divide y: a polynomial is divided by a "
                                                    "number other than 0, or by a polynomial that divides it.")},
                        // a divisor that divides gives the quotient (it was refused)
                        {"(y^2-z^2)/(y+z)", texts::engineAnswer("y-z")},
                        // complex coefficients: by their parts, and in brackets before the names
                        // ((1+i)*y+x+1 was 2+iy+x, (1+i)*y*x was x+ixy, (x+i*y)^2 had (+i+i)xy)
                        {"(1+i)*y+x+1", texts::engineAnswer("(1+i)y+x+1")},
                        {"(1+i)*y*x", texts::engineAnswer("(1+i)xy")},
                        {"(x+i*y)^2", texts::engineAnswer("x^2+2ixy-y^2")},
                        {"(x+(1+i)*y)*(x-y)", texts::engineAnswer("x^2+ixy+(-1-i)y^2")},
                        {"(y+i)*(y-i)", texts::engineAnswer("y^2+1")},
                        {"multipolyn_items(x^2/3+2/3*y)",
                         "split> 1|3x^2+2|3x_1\ninto items> \n\n1|3x^2\n2|3x_1\n" + texts::rule +
                             "\nTotal: 2 items.\n\n>> "},
                        // a bare x_ (index 0, the main variable) ends before its operator
                        {"x_-1*y", texts::engineAnswer("x-y")},
                        {"x_*y", texts::engineAnswer("xy")},  // no division of several variables
                        {"(2y+z)^1000000000", texts::engineAnswer("Error> The polynomial is too big.")},
                        // an index past 64 bits names no variable
                        {"x_99999999999999999999999+y",
                         texts::engineAnswer("Error> x_99999999999999999999999 is out of range: an integer from "
                                             "0 to 9223372036854775807 is needed here.")},
                        {":poly_vars", "x_1 --> x_5\nx_2 --> x_4\nx_3 --> x_3\ny --> x_1\nz --> x_2\n\n---------------\n"
                                       "x, x_1, x_2, x_3, x_4, x_5, \n---*---*---*---\n\n>> "},
                    });
}

// A line that names a declared variable is the polynomial the polynomial mode gives, in every
// mode: the numerical mode's walk took y for a coefficient and wrote (x+y)^4 with the middle
// coefficient a product of two sums, another polynomial; (x+y)^20 was too big, (x+y+1)^8
// left as typed.
TEST_F(SeveralVariableLines, EveryModeAnswersThePolynomial) {
    Calculator calculator;
    calculator.setOperatorChars();
    const SessionScope own(calculator.engineSession);
    declare({"y"});
    std::string twenty;
    for (int k = 0; k <= 20; k++) {
        static const char *const binomials[] = {"1",      "20",     "190",    "1140",   "4845",  "15504", "38760",
                                                "77520",  "125970", "167960", "184756", "167960", "125970",
                                                "77520",  "38760",  "15504",  "4845",   "1140",  "190",   "20", "1"};
        const std::string c = k == 0 || k == 20 ? "" : binomials[k];
        const std::string xs = k == 20 ? "" : k == 19 ? "x" : "x^" + std::to_string(20 - k);
        const std::string ys = k == 0 ? "" : k == 1 ? "y" : "y^" + std::to_string(k);
        twenty += (k ? "+" : "") + c + xs + ys;
    }
    for (const char *mode : {":mode numerical", ":mode fraction"}) {
        SCOPED_TRACE(mode);
        captureStdout([&] { processInputLine(mode, calculator); });
        shownText(calculator);
        expectTranscript(calculator, {
                                         {"(x+y)^4", texts::engineAnswer("x^4+4x^3y+6x^2y^2+4xy^3+y^4")},
                                         {"(x-y)^5", texts::engineAnswer("x^5-5x^4y+10x^3y^2-10x^2y^3+5xy^4-y^5")},
                                         {"(x+2*y)^4", texts::engineAnswer("x^4+8x^3y+24x^2y^2+32xy^3+16y^4")},
                                         {"(x*y+1)^5", texts::engineAnswer("x^5y^5+5x^4y^4+10x^3y^3+10x^2y^2+5xy+1")},
                                         {"(x+y)^20", texts::engineAnswer(twenty)},
                                         {"(x+y+1)^2", texts::engineAnswer("x^2+2xy+2x+y^2+2y+1")},
                                         {"(x+y)*(x-y)", texts::engineAnswer("x^2-y^2")},
                                         {"(x^2-y^2)/(x-y)", texts::engineAnswer("x+y")},
                                     });
    }
}

// Without a declaration the other names are the coefficients' own texts; their sums and products
// keep their brackets (the fraction arithmetic once joined (a+b)*(c+d)+e into (a+b)*(c+d+e)).
TEST_F(SeveralVariableLines, UndeclaredNamesAreCoefficients) {
    expectTranscriptAfter({}, {{"(x+y)^3", texts::engineAnswer("x^3+(y+y+y)x^2+(y*(y+y)+y*y)x^1+y*y*y")},
                               {"(x+y)^4", texts::engineAnswer("x^4+(y+y+y+y)x^3+(y*y+(y+y)*(y+y)+y*y)x^2+"
                                                               "(y*y*(y+y)+y*y*(y+y))x^1+y*y*y*y")}});
}

TEST_F(SeveralVariableLines, UserNamesThatAreInternalNames) {
    // x_2 declared first has the internal name x_1, and x_1 the internal name x_2: the line
    // keeps them two variables.
    Calculator calculator;
    calculator.setOperatorChars();
    const SessionScope own(calculator.engineSession);
    declare({"x_2", "x_1"});
    calculator.core.setMode(2);
    expectTranscript(calculator, {
                                     {"x_2+x_1", texts::engineAnswer("x_2+x_1")},
                                     {"x_2*x_1^2-x_1^2*x_2", texts::engineAnswer("0")},
                                 });
}

// A name x_k typed after the main variable is the user's own, as it is before it: it was read
// as the declared variable whose internal name it is (x+x_1 answered x+y after symbol(y)).
TEST_F(SeveralVariableLines, ANameAfterTheMainVariable) {
    Calculator calculator;
    expectTranscriptAfter(calculator, {"symbol(y)", ":mode polyn"},
                          {
                              {"x+x_1", "Add var x_1 to poly_vars.\n" + texts::engineAnswer("x+x_1")},
                              {"(x+x_1)^2", texts::engineAnswer("x^2+2xx_1+x_1^2")},
                              {"y*x_1-x_1*y", texts::engineAnswer("0")},
                              {"x*x_2", "Add var x_2 to poly_vars.\n" + texts::engineAnswer("xx_2")},
                          });
    EXPECT_EQ(calculator.engineSession.poly_vars.at("y"), 1);
    EXPECT_EQ(calculator.engineSession.poly_vars.at("x_1"), 2);
    // The command that splits a polynomial reads the names as the line does: y and x_1 are
    // two variables (their terms merged into 2x_1).
    expectTranscriptAfter({"symbol(y)"},
                          {{"multipolyn_items(y+x_1)", "Add var x_1 to poly_vars.\nsplit> x_1+x_2\ninto items> \n\n"
                                                       "x_1\nx_2\n" + texts::rule + "\nTotal: 2 items.\n\n>> "}});
}

// Each calculator has a registry of its own: a name another one declared is not in it.
TEST_F(SeveralVariableLines, EachCalculatorItsOwnRegistry) {
    Calculator first;
    {
        const SessionScope own(first.engineSession);
        declare({"y"});
    }
    Calculator calculator;
    calculator.setOperatorChars();
    calculator.core.setMode(2);
    EXPECT_TRUE(calculator.engineSession.poly_vars.empty());
    expectTranscript(calculator, {{"(x+1)^2", texts::engineAnswer("x^2+2x^1+1")}});
    {
        const SessionScope own(calculator.engineSession);
        declare({"y"});
    }
    expectTranscript(calculator, {
                                     {"(x+y)^2", texts::engineAnswer("x^2+2xy+y^2")},
                                     {"x-x", texts::engineAnswer("0")},  // it names no declared variable
                                 });
    EXPECT_EQ(calculator.engineSession.poly_internal_names, (std::vector<std::string>{"x", "x_1"}));
    EXPECT_EQ(first.engineSession.poly_internal_names, (std::vector<std::string>{"x", "x_1"}));
}

// A line answers the same whatever earlier lines declared, as long as it names none of it: a
// linear program declares its variables, its objective's name and its slacks, symbol(a) a name,
// ":claim" a rewrite of a name. A line that names a declared variable computes with it.
TEST_F(SeveralVariableLines, LinesThatNameNothingDeclaredAnswerAsBefore) {
    const std::vector<TranscriptRow> polynomialLines = {
        {":mode polyn", "Switch into polynomial mode.\n\n>> "},
        {"(x^3-1)/(x-1)", texts::engineAnswer("x^2+x^1+1")},
        {"(x+1)^3", texts::engineAnswer("x^3+3x^2+3x^1+1")},
        {"x-x", texts::engineAnswer("0")},
        {"deg(x^2+1)", "out> 2\n\n" + texts::rule + "\n\n>> "},
        {":mode polyn=off", "Exit polynomial mode.\n\n>> "},
    };
    const char *declarations[] = {"max z=3x_1+2x_2,x_1+x_2<=4,x_1+3x_2<=6;", "min z=3x_1+2x_2,x_1+x_2<=4,x_1+3x_2<=6;",
                                  "symbol(a)", ":claim t==5"};
    for (const char *declaration : declarations) {
        Calculator calculator;
        calculator.setOperatorChars();
        expectTranscript(calculator, polynomialLines);
        captureStdout([&] { processInputLine(declaration, calculator); });
        shownText(calculator);
        expectTranscript(calculator, polynomialLines);
    }
    expectTranscriptAfter({"symbol(a)", ":mode polyn"}, {{"(a+x)^2", texts::engineAnswer("a^2+2xa+x^2")}});
}
