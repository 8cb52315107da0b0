// Transcripts of the command solve: polynomial equations of degree 1 to 3, the search of a
// range, and matrix equations A*x==b with the variables they leave.
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

#include "calculator_test_support.h"
#include "engine/solvers/root_values.h"
#include "handlers/solve_commands.h"
#include "variables/matrix_variables.h"

namespace {

const std::string kClosing = "\n" + texts::rule + "\n\n" + texts::prompt;

std::string linearAnswer(const std::string &normalForm, const std::string &root) {
    return "\n这是一个一元一次方程.\n\n  " + normalForm + " == 0\n\n\nsolution>\n\tx = " + root + "\n\t\n" +
           kClosing;
}

std::string quadraticAnswer(const std::string &normalForm, const std::string &x1, const std::string &x2) {
    return "\n这是一个一元二次方程.\n\n  " + normalForm + " == 0\n\n\nsolution>\n\tx1 = " + x1 + "\n\tx2 = " + x2 + "\n" +
           kClosing;
}

TEST(SolveCommand, PolynomialEquations) {
    Calculator calculator;
    calculator.setOperatorChars();
    // 2x^3-18x^2+13x+7/2 and -1/2 times it: a fraction coefficient over a leading one other
    // than 1 is divided exactly (q was 31|4, roots left f(x) = 81, or the text turned to
    // (-117*)); the imaginary root of Delta stays beside -q/2 in u and v
    const std::string u = "sqrtn(131|8+sqrt(88021)|(24*sqrt(3))*i, 3)", v = "sqrtn(131|8-sqrt(88021)|(24*sqrt(3))*i, 3)";
    const std::string cubicAnswer =
        " == 0\n\nAnswer:\n\tLet y=x-9/3\n\nWe get equation of y: y^3+py+q==0\nwhere\n\n\tp=b-a^2/3,    "
        "q=c-ab/3+2a^3/27,\n\nand a,b,c,d are coefficients of the equation ax^3+bx^2+cx+d==0\n\nBy computation,\n"
        "\tp = -41|2\n\tq = -131|4\nNow the equation is: \n\n\ty^3-41|2y-131|4 == 0\n\n"
        "\tDelta = (q/2)^2+(p/3)^3 = -88021|1728\n\n"
        "\tsqrt(Delta) = sqrt((q/2)^2+(p/3)^3) = sqrt(88021)|(24*sqrt(3))*i\n\n\tq/2 = -131|8\n"
        "\t-q/2 + sqrt(Delta) = 131|8+sqrt(88021)|(24*sqrt(3))*i\n"
        "\t-q/2 - sqrt(Delta) = 131|8-sqrt(88021)|(24*sqrt(3))*i\n\tu = " +
        u + "\n\tv = " + v + "\n\nsolution>\n\tx1 = " + u + "+" + v + "+3\n\tx2 = " + u + "w+" + v + "w^2+3\n\tx3 = " + u +
        "w^2+" + v + "w+3\n\nWhere w is\n\t-1/2+i*sqrt(3)/2\n\n" + kClosing;
    expectTranscript(
        calculator, {
                        {"solve(x^2+7x+8==0)", quadraticAnswer("x^2+7x^1+8", "-7|2+sqrt(17)/2", "-7|2-sqrt(17)/2")},
                        // a bracketed quotient beside no x term (it was read as 71428571|100000000)
                        {"solve((-1)*x^2+(0)*x+(5/7)==0)", quadraticAnswer("-1x^2+5|7", "-sqrt(35)|7", "+sqrt(35)|7")},
                        {"solve(x^2+(5/7)==0)", quadraticAnswer("x^2+5|7", "sqrt(35)|7i", "-sqrt(35)|7i")},
                        {"solve(x==0)", linearAnswer("x^1", "0")},
                        {"solve(x==x)", linearAnswer("0", "any real number")},
                        // a cancelled cube is 0 == 0, never a division by its zero coefficient
                        {"solve(x^3==x^3)", linearAnswer("0", "any real number")},
                        // a quotient: its numerator, a constant other than 0, has no root
                        {"solve(1/x==0)", "\n(1)/(x^1) == 0\n\nsolution>\n\tx = NO solution.\n\t\n" + kClosing},
                        // 1/x == 2 is 1 - 2x == 0, whose root is no pole
                        {"solve(1/x==2)", linearAnswer("-2x^1+1", "0.5")},
                        // a root with more decimals than the precision is rounded once, half up
                        // (3/7 was cut to 0.42857142)
                        {"solve(7x==3)", linearAnswer("7x^1-3", "0.42857143")},
                        {"solve(-3x==2)", linearAnswer("-3x^1-2", "-0.66666667")},
                        // a number to a negative power is its exact reciprocal, as its quotient
                        // is: its decimals at the precision were 0, and x^2 == 0 had the roots 0
                        // (10^(-9)*x-1==0 was no polynomial at all)
                        {"solve(x^2-2*10^(-9)==0)", quadraticAnswer("x^2-1|500000000", "sqrt(5)|50000", "-sqrt(5)|50000")},
                        {"solve(x^2-2/10^9==0)", quadraticAnswer("x^2-1|500000000", "sqrt(5)|50000", "-sqrt(5)|50000")},
                        {"solve(10^(-9)*x-1==0)", linearAnswer("1|1000000000x^1-1", "1000000000")},
                        {"solve(x+10^(-12)==0)", linearAnswer("x^1+1|1000000000000", "0")},
                        {"solve(2x^3-18x^2+13x+7/2==0)",
                         "\nIt is a univariate cubic equation.\n\n  2x^3-18x^2+13x^1+7|2" + cubicAnswer},
                        {"solve(-x^3+9x^2-6.5x-1.75==0)",
                         "\nIt is a univariate cubic equation.\n\n  -1x^3+9x^2-13|2x^1-7|4" + cubicAnswer},
                        // a root of the shift beside a radical: x+1/2 is no factor of the bar
                        {"solve(x^3+3/2x^2+0.25x-0.125==0)",
                         "\nIt is a univariate cubic equation.\n\n  x^3+3|2x^2+1|4x^1-1|8 == 0\n\nAnswer:\n"
                         "Let y=x+3|2/3\n\nWe get equation of y: y^3+py+q==0\nwhere\n\n\tp=b-a^2/3,    "
                         "q=c-ab/3+2a^3/27,\n\nand a,b,c,d are coefficients of the equation ax^3+bx^2+cx+d==0\n\n"
                         "By computation,\n\tp = -1|2\n\tq = 0\nNow the equation is: \n\n\ty^3-1|2y == 0\n\n"
                         "solution>\n\tx1 = -1|2\n\tx2 = 1|sqrt(2)-1|2\n\tx3 = -1|sqrt(2)-1|2\n\n" +
                             kClosing},
                        {"solve(2x^3+4x==0)",
                         "\nIt is a univariate cubic equation.\n\n  2x^3+4x^1 == 0\n\nAnswer:\n\tp = 2\n"
                         "\tq = 0\n\nsolution>\n\tx1 = 0\n\tx2 = sqrt(2)*i\n\tx3 = -sqrt(2)*i\n\n" +
                             kClosing},
                    });
}

// In polynomial mode a side that is no polynomial text is evaluated on the polynomial road.
TEST(SolveCommand, PolynomialModeEvaluatesTheSides) {
    Calculator calculator;
    calculator.setOperatorChars();
    calculator.core.setMode(kPolynBit);
    expectTranscript(calculator, {
                                     {"solve((x+1)^2==4)", quadraticAnswer("x^2+2x^1-3", "1", "-3")},
                                     {"solve((x-1)*(x+2)==x)", quadraticAnswer("x^2-2", "sqrt(2)", "-sqrt(2)")},
                                     {"solve(x/(x+1)==2)", linearAnswer("x^1+2", "-2")},
                                 });
}

// A command text that does not end in ")" (the line entry refuses unbalanced lines before).
TEST(SolveCommand, HandlerRefusesAnUnclosedCall) {
    Calculator calculator;
    for (const char *text : {"solve(x^2-1~0", "solve", "solve(x)+1"}) {
        calculator.commandText = text;
        cmd_solve(calculator);
        EXPECT_EQ(calculator.output.str(),
                  "hint> the input is wrong.\n" + kClosing + "syntax> solve(equation,x,minValue,maxValue)\n" + kClosing)
            << text;
    }
}

TEST(SolveCommand, SearchesARange) {
    Calculator calculator;
    calculator.setOperatorChars();
    const std::string both = "ans>> x=-1\nans>> x=1\n" + kClosing;
    const std::string refused =
        "hint> The search needs a variable name and two numbers: solve(equation,x,minValue,maxValue).\n" +
        kClosing;
    expectTranscript(calculator, {
                                     // maxValue itself is not tried
                                     {"solve(x^4==1,x,-3,1)", "ans>> x=-1\n" + kClosing},
                                     {"solve(x^4==1,x,-3,3)", both},
                                     // the search ends once it passes maxValue, however that is written
                                     {"solve(x^4==1,x,-3,+3)", both},
                                     {"solve(x^4==1,x,-3,2.5)", both},
                                     // a reversed or empty range is refused, never searched
                                     {"solve(x^4==1,x,3,-3)",
                                      "hint> The range from 3 to -3 is empty: minValue must be less than maxValue.\n" +
                                          kClosing},
                                     {"solve(2^x==8,x,5,1)",
                                      "hint> The range from 5 to 1 is empty: minValue must be less than maxValue.\n" +
                                          kClosing},
                                     {"solve(2^x==8,x,1,1)",
                                      "hint> The range from 1 to 1 is empty: minValue must be less than maxValue.\n" +
                                          kClosing},
                                     {"solve(2^x==8,x,1,5)", "ans>> x=3\n" + kClosing},
                                     {"solve(x^4==1,,-3,3)", refused},
                                     {"solve(x^4==1,x,a,3)", refused},
                                     // a constant equation holds for every value of the range
                                     {"solve(x^2+1,x,0,3)", "ans>> x=0\nans>> x=1\nans>> x=2\n" + kClosing},
                                     {"solve(x^(341-1)mod341==1,x,1,9)",
                                      "ans>> x=1\nans>> x=2\nans>> x=4\nans>> x=8\n" + kClosing},
                                     // a search that finds nothing says so (it answered the closing alone)
                                     // the variable is put in as a whole name: the n of sin stays
                                     {"solve(sin(n)==0,n,-2,2)", "ans>> n=0\n" + kClosing},
                                     {"solve(sin(n)*n^4-16*sin(n)+n==0,n,-2,2)", "ans>> n=0\n" + kClosing},
                                     {"solve(sin(x)==0,x,3,4)",
                                      "hint> No value tried satisfies the equation: the search tries 3, 3+1, ... "
                                      "below 4.\n" + kClosing},
                                     // calls the script knows and the engine's evaluators do not are
                                     // valued by the script, and a value is compared by its number (the
                                     // side became the evaluators' message, which no value satisfied)
                                     {"solve(sqrt(x)==2,x,0,10)", "ans>> x=4\n" + kClosing},
                                     {"solve(sqrt(x)-2==0,x,-3,10)", "ans>> x=4\n" + kClosing},
                                     {"solve(ln(x)==0,x,1,3)", "ans>> x=1\n" + kClosing},
                                     {"solve(factorial(x)==6,x,0,5)", "ans>> x=3\n" + kClosing},
                                     {"solve(sqrt(x)==2.0,x,0,10)", "ans>> x=4\n" + kClosing},
                                     // a search none of whose trials has a value says why
                                     {"solve(abs(x)==2,x,-3,3)", "Error: abs((-3)) has no value.\n" + kClosing},
                                 });
}

// The search of integers over a text of integers, the name and + - * ^ @ is computed on the
// integers: each answer is the evaluator's, as a maxValue written "n.0" (which the integer road
// does not take) shows, a power past the road's bound, a negative exponent and 0^0 left to the
// evaluator for the values that meet them. A range of more than ten thousand values is searched
// whole there.
TEST(SolveCommand, TheSearchOfIntegersAnswersAsTheEvaluator) {
    Calculator calculator;
    calculator.setOperatorChars();
    const char *const cases[][3] = {
        {"x^4-5*x^2+4==0", "-5", "5"},   {"x^(341-1)mod341==1", "1", "60"}, {"(x-3)*(x+2)==0", "-9", "9"},
        {"x^3==x", "-4", "4"},           {"x@7==3", "-20", "20"},           {"(0-x)@5==2", "-8", "8"},
        {"x^2-1==x^3", "-6", "6"},       {"2^x==8", "-3", "9"},             {"x^(0-1)==1", "-3", "3"},
        {"0^x==0", "-2", "3"},           {"x^100000==0", "-1", "2"},        {"(x+1)^30==0", "-2", "1"},
        {"x^21@(x+1)==0", "-3", "6"},    {"3^x@(x-2)==1", "0", "12"},       {"x*x-4==0", "-9223372036854775807", "-9223372036854775800"},
        {"99999999999*x*x-1==99999999998", "-3", "3"},
    };
    const auto typeLine = [&](const std::string &line) {
        captureStdout([&] { processInputLine(line, calculator); });
        return shownText(calculator);
    };
    for (const auto &[equation, low, high] : cases) {
        const std::string line = std::string("solve(") + equation + ",x," + low + ",";
        std::string onIntegers = typeLine(line + high + ")");
        std::string byEvaluator = typeLine(line + high + ".0)");
        const size_t hint = byEvaluator.find(std::string("below ") + high + ".0");
        if (hint != std::string::npos) byEvaluator.erase(hint + 6 + std::string(high).size(), 2);
        EXPECT_EQ(onIntegers, byEvaluator) << equation;
    }
    EXPECT_EQ(typeLine("solve(x^4==15000^4,x,0,20000)"), "ans>> x=15000\n" + kClosing);
}

TEST(SolveCommand, MatrixEquations) {
    Calculator calculator;
    calculator.setOperatorChars();
    const std::string solution =
        "\nThe solution is:\nx= E_0 + \nwhere E_0 is the special solution and the others form "
        "the base of the solution:\n---------------\nE_0\t\n------------------------\n-4\t\n9|2\t\n" +
        kClosing;
    const std::string heading = "The augmented matrix is:\n1\t2\t5\t\n3\t4\t6\t\n\n-----------------------\n";
    expectTranscript(
        calculator,
        {
            {"A=[1,2;3,4]", "input value> [1,2;3,4]\n--------------------\n\n1\t2\t\n3\t4\t\n\n--------------------\n>> "},
            {"b=[5;6]", "input value> [5;6]\n--------------------\n\n5\t\n6\t\n\n--------------------\n>> "},
            {"B=[1,2;3,4]", "input value> [1,2;3,4]\n--------------------\n\n1\t2\t\n3\t4\t\n\n--------------------\n>> "},
            // the heading only once Ab exists
            {"solve(A*x==b)", "1\t2\t5\t\n3\t4\t6\t\n" + solution},
            {"solve(A*x==b)", heading + solution},
            // b of two columns, or a name of no matrix: the reason (it was the closing alone)
            {"solve(A*x==B)", "hint> B is no column of 2 rows, as A*x==B needs: it has 2 rows and 2 columns.\n" +
                                  kClosing},
            {"solve(A*x==c)", "hint> c is no matrix variable.\n" + kClosing},
        });
    // names of any length are read without recursion; an unknown A answers nothing
    std::ostringstream out;
    solveEquation(calculator, std::string(200000, 'a') + "*x~b", "", "", "", out);
    EXPECT_EQ(out.str(), "hint> " + std::string(200000, 'a') + " is no matrix variable.\n");
    const KV_Matrix *x = matrixValueOf(calculator, "x_solution");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->cells, (std::vector<std::string>{"-4", "9|2"}));
    const KV_Matrix *ab = matrixValueOf(calculator, "Ab");
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->cells, (std::vector<std::string>{"1", "2", "5", "3", "4", "6"}));
}

// A system past a thousand cells, typed at the prompt, is solved exactly in both modes (in
// fraction mode from the fraction forms "2|1" of its cells): 2 x_i + x_(i+1) = b_i with the
// solution x_i = 1/i, and the rank of A is answered.
TEST(SolveCommand, MatrixEquationsPastAThousandCells) {
    for (const char *mode : {":mode numerical", ":mode fraction"}) {
        SCOPED_TRACE(mode);
        Calculator calculator;
        calculator.setOperatorChars();
        captureStdout([&] { processInputLine(mode, calculator); });
        shownText(calculator);
        const size_t n = 40;
        std::string a = "A=[", b = "b=[", column;
        for (size_t i = 1; i <= n; i++) {
            for (size_t j = 1; j <= n; j++)
                a += std::string(j == i ? "2" : j == i + 1 ? "1" : "0") + (j < n ? "," : "");
            a += i < n ? ";" : "]";
            // b_i = 2/i + 1/(i+1), written reduced
            const uint64_t num = i < n ? 3 * i + 2 : 2, den = i < n ? i * (i + 1) : i;
            const uint64_t g = std::gcd(num, den);
            const std::string bi =
                std::to_string(num / g) + (den / g == 1 ? "" : "|" + std::to_string(den / g));
            b += bi + (i < n ? ";" : "]");
            column += (i == 1 ? "1" : "1|" + std::to_string(i)) + "\t\n";
        }
        captureStdout([&] {
            processInputLine(a, calculator);
            shownText(calculator);
            processInputLine(b, calculator);
            shownText(calculator);
            processInputLine("solve(A*x==b)", calculator);
        });
        const std::string shown = shownText(calculator);
        EXPECT_TRUE(shown.ends_with("E_0\t\n------------------------\n" + column + kClosing)) << shown;
        const KV_Matrix *x = matrixValueOf(calculator, "x_solution");
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->rows, n);
        EXPECT_EQ(x->cells[n - 1], "1|" + std::to_string(n));
        captureStdout([&] { processInputLine("rank(A)", calculator); });
        EXPECT_EQ(shownText(calculator), "40\n>> ");
    }
}

} // namespace

namespace {

// The typed form of c[3] x^3 + c[2] x^2 + c[1] x + c[0] == 0.
std::string typedCubic(const std::vector<std::string> &c) {
    std::string text = (c[3] == "1" ? "" : c[3]) + "x^3";
    const char *const powers[] = {"", "x", "x^2"};
    for (int k = 2; k >= 0; k--)
        if (c[size_t(k)] != "0") text += (c[size_t(k)][0] == '-' ? "" : "+") + c[size_t(k)] + powers[k];
    return "solve(" + text + "==0)";
}

// The texts after "\tx1 = ", "\tx2 = " and "\tx3 = " in an answer.
std::vector<std::string> shownRoots(const std::string &shown) {
    std::vector<std::string> roots;
    for (const char *name : {"\tx1 = ", "\tx2 = ", "\tx3 = "}) {
        size_t at = shown.find(name);
        if (at == std::string::npos) return roots;
        at += std::char_traits<char>::length(name);
        roots.push_back(shown.substr(at, shown.find('\n', at) - at));
    }
    return roots;
}

} // namespace

// Cubics with a rational discriminant and irrational cube roots, typed as equations: every
// side of every printed root is substituted back (in fraction mode the leading coefficient
// is not 1, and the equation is divided by it exactly).
TEST(SolveCommand, CubicRootsWithIrrationalCubeRootsDenoteRoots) {
    std::mt19937 rng(770);
    root_values::ComplexEngine ce;
    for (const char *mode : {":mode numerical", ":mode fraction"}) {
        Calculator calculator;
        calculator.setOperatorChars();
        captureStdout([&] { processInputLine(mode, calculator); });
        calculator.clearAnswerStreams();
        const bool scaled = std::string(mode) == ":mode fraction";
        for (int n = 0; n < 12; n++) {
            std::vector<std::string> c = root_values::cubicWithRationalDelta(rng);
            if (scaled)
                for (std::string &k : c) k = std::to_string(std::stol(k) * (2 + n % 3));
            const std::string typed = typedCubic(c);
            captureStdout([&] { processInputLine(typed, calculator); });
            const std::string shown = shownText(calculator);
            const std::vector<std::string> roots = shownRoots(shown);
            ASSERT_EQ(roots.size(), 3u) << typed << "\n" << shown;
            root_values::checkRoots(ce, c, roots, 3, typed + "\n" + shown);
        }
    }
}

// A coefficient typed in brackets before the variable ((1/3)x) multiplies it, as 1/3*x does:
// the equation is a polynomial one (it went to the search), and a triple root is written three
// times as the same number (the q = 0 road wrote the zero root of p = 0 as 0*i and -0*i).
TEST(SolveCommand, BracketedCoefficientsAndTripleRoots) {
    const struct {
        const char *typed;
        std::vector<std::string> roots;
    } rows[] = {
        {"solve(x^3-x^2+(1/3)x-1/27==0)", {"1|3", "1|3", "1|3"}},
        {"solve(x^3+5x^2+(25/3)x+125/27==0)", {"-5|3", "-5|3", "-5|3"}},
        {"solve(x^3-2x^2+(4/3)x-8/27==0)", {"2|3", "2|3", "2|3"}},
        {"solve(x^3-x^2+(1/3)x==1/27)", {"1|3", "1|3", "1|3"}},
        {"solve(x^3-3x^2+3x-1==0)", {"1", "1", "1"}},
        {"solve(x^3==0)", {"0", "0", "0"}},
        {"solve(x^2+(1/3)x==0)", {"0.00000000", "-0.33333333"}}, // in the mode's decimals
    };
    for (const auto &row : rows) {
        Calculator calculator;
        calculator.setOperatorChars();
        captureStdout([&] { processInputLine(row.typed, calculator); });
        std::vector<std::string> roots = shownRoots(shownText(calculator));
        EXPECT_EQ(roots, row.roots) << row.typed;
    }
    // The sides' coefficients are read exactly, and a root over a fraction is written in the
    // mode's decimals (1/7 was read as 7142857|50000000, and (1/2)x == 1 answered +1/1|2).
    expectTranscriptAfter({}, {
                                  {"solve((1/2)x==1)", linearAnswer("1|2x^1-1", "2")},
                                  {"solve(2*x==1/7)", linearAnswer("2x^1-1|7", "0.07142857")},
                                  {"solve(0.5x==1)", linearAnswer("1|2x^1-1", "2")},
                              });
}
