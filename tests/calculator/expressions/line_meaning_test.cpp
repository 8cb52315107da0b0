// What a typed line means, as the terminal shows it: an expression that mixes functions is
// computed whole or refused whole; a leading minus negates what follows, in every mode; a
// step the engine refuses is the whole answer, once; a malformed line gets the syntax
// refusal in its own text; the matrix commands read a literal argument whole.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "calculator_test_support.h"

namespace {

std::string syntaxAt(const std::string &reason, int index, const std::string &text) {
    return texts::syntaxReport(reason + "\n    > at index: " + std::to_string(index) + " of `" + text + "`");
}

std::string missingBefore(const std::string &op, int index, const std::string &text) {
    return syntaxAt("An operand is missing before \"" + op + "\"", index, text);
}

// The answer of an expression over matrices: the matrix of the whole (its steps are not
// shown), then the rule.
std::string matrixValue(const std::string &cells) { return "\nout> \n" + cells + texts::expressionEnd; }

const std::string closing = "\n\n" + texts::rule + "\n\n" + texts::prompt;

std::string assignedExpression(const std::string &name, const std::string &value) {
    return texts::syntaxReport("The value assigned to " + name +
                               " is a number, a quoted text, a name or a matrix literal: " + value + " is none.");
}

TEST(LineMeaning, AnExpressionOfFunctionsIsComputedWhole) {
    expectTranscriptAfter({}, {
                          // once read as sqrt of "2)+log(3", and the tangent of "1)-log(2"
                          {"sqrt(2)+log(3)", texts::scriptAnswer("2.51282585")},
                          {"tan(1)-log(2)", texts::scriptAnswer("0.86426054")},
                          // log is the natural logarithm, also where ln is
                          {"log(2)*2", texts::scriptAnswer("1.38629436")},
                          {"log(1/2)", "-0.69314718"},
                          // calls of several arguments, wherever they stand
                          {"gcd(4,6)+gcd(6,9)", texts::scriptAnswer("5")},
                          {"2*gcd(4,6)", texts::scriptAnswer("4")},
                          // what no road computes is refused whole, never rewritten
                          {"deg2rad(30)+1", texts::uncomputedCall("deg2rad(30)")},
                          {"sqrtn(8,3)+deg2rad(30,2)", texts::uncomputedCall("deg2rad(30,2)")},
                          {"isprime(7)+1", texts::uncomputedCall("isprime(7)")},
                          // named as typed, its "mod" no internal "@"
                          {"lcm(4,7 mod 4)*1", texts::uncomputedCall("lcm(4,7 mod 4)")},
                          // an assignment of an expression is no expression of calls, and is
                          // told what an assigned value may be
                          {"b=sqrt(2)", assignedExpression("b", "sqrt(2)")},
                          {"b=a^2", assignedExpression("b", "a^2")},
                          {"B=A^2", assignedExpression("B", "A^2")},
                          // the remainder is named as typed, not by the engine's operator
                          {"x=128 mod (32/9)", assignedExpression("x", "128 mod (32/9)")},
                      });
    // complex mode reads no function: the script computes a line of them, or each call of a line
    // of complex numbers, whose arguments are real
    expectTranscriptAfter({":mode complex"}, {
                                         {"sqrt(2)+log(3)", texts::scriptAnswer("2.51282585")},
                                         {"sqrt(2)+i", texts::engineAnswer("1.41421356+i")},
                                         {"sqrt(x)+i", texts::uncomputedCall("sqrt(x)")},
                                     });
}

// A number times a function of a symbol: no road computes it, so it is refused whole with the
// call named, in either mode (the evaluator's "leaves 2 values on the stack" was once the
// answer); with a number for the symbol it is computed.
TEST(LineMeaning, ANumberTimesAFunctionOfASymbol) {
    const std::vector<TranscriptRow> refused = {
        {"0.5*sqrt(x)", texts::uncomputedCall("sqrt(x)")}, {"2*sqrt(x)", texts::uncomputedCall("sqrt(x)")},
        {"sqrt(x)*0.5", texts::uncomputedCall("sqrt(x)")}, {"0.5sqrt(x)", texts::uncomputedCall("sqrt(x)")},
        {"0.5*sin(x)", texts::uncomputedCall("sin(x)")},
    };
    std::vector<TranscriptRow> decimal = refused, fraction = refused;
    decimal.push_back({"0.5*sqrt(4)", texts::scriptAnswer("1.00000000")});
    fraction.push_back({"0.5*sqrt(4)", texts::scriptAnswer("1")});
    fraction.push_back({"0.5*sqrt(2)", texts::scriptAnswer("sqrt(2)|2")});
    expectTranscriptAfter({}, decimal);
    expectTranscriptAfter({":mode fraction"}, fraction);
}

// The digits of exp are another matter (its last decimal is cut); the value is the whole
// expression's, not a part of it.
TEST(LineMeaning, ExponentialsInAnExpressionGiveItsValue) {
    Calculator calculator;
    calculator.setOperatorChars();
    const struct {
        const char *typed;
        double value;
    } rows[] = {{"exp(1)+sin(1)", 3.5597528132669415}, {"exp(1)*exp(3)", 54.598150033144236}};
    for (const auto &row : rows) {
        captureStdout([&] { processInputLine(row.typed, calculator); });
        const std::string shown = shownText(calculator);
        ASSERT_TRUE(shown.ends_with("\n" + texts::prompt)) << row.typed << ": " << shown;
        const std::string number = shown.substr(0, shown.size() - texts::prompt.size() - 1);
        ASSERT_EQ(number.find_first_not_of("0123456789.-"), std::string::npos) << row.typed << ": " << shown;
        EXPECT_NEAR(std::stod(number), row.value, row.value * 1e-7) << row.typed;
    }
}

TEST(LineMeaning, ALeadingMinusNegatesWhatFollows) {
    // complex numbers: the whole value, also as the last step (written as the mode writes
    // every complex number: its real part, then its imaginary part)
    expectTranscriptAfter({":mode complex"}, {
                                         {"-3i", texts::engineAnswer("0-3i")},
                                         {"-(9-7i)", texts::engineAnswer("-9+7i")},
                                         {"-(5+9i)+(1-3i)", texts::engineAnswer("-4-12i")},
                                         {"-i*i", texts::engineAnswer("1")},
                                         {"-i", texts::engineAnswer("0-1i")},
                                         {"-(1+i)^2", texts::engineAnswer("0-2i")},
                                         {"1/(-i)", texts::engineAnswer("0+1i")},
                                         {"+i", texts::engineAnswer("i")},
                                     });
    // matrices: -A is the negated matrix, and a number before a matrix is its factor
    const std::string negated = "-1\t-2\t\n-3\t-4\t\n";
    expectTranscriptAfter({"A=[1,2;3,4]", "B=[5,6;7,8]"},
                  {
                      {"-A", matrixValue(negated)},
                      {"-A+B", matrixValue("4\t4\t\n4\t4\t\n")},
                      {"-1*A", matrixValue(negated)},
                      {"(-1)*A", matrixValue(negated)},
                      {"A*(-1)", matrixValue(negated)},
                      {"-(A+B)", matrixValue("-6\t-8\t\n-10\t-12\t\n")},
                      // a bracket changes no value: the matrix alone, by its name
                      {"(A)", "in> (A)\n1\t2\t\n3\t4\t\n\n" + texts::prompt},
                      // a step without a value names its operands as typed
                      {"-A+2", "\nerror> The operation -A + 2 has no matrix value.\n" + texts::expressionEnd},
                      {"[1,2]+3",
                       "\nerror> The operation [1,2] + 3 has no matrix value.\n" + texts::expressionEnd},
                  });
}

// Random integer matrices: a minus before a matrix, a bracket or a number negates it, exactly.
TEST(LineMeaning, NegatedMatricesAreExact) {
    using Cells = std::vector<std::vector<long>>;
    std::mt19937_64 rng(2026);
    auto randomMatrix = [&](size_t n) {
        Cells m(n, std::vector<long>(n));
        for (auto &row : m)
            for (long &cell : row) cell = long(rng() % 41) - 20;
        return m;
    };
    auto literal = [](const Cells &m) {
        std::string text = "[";
        for (size_t r = 0; r < m.size(); r++)
            for (size_t c = 0; c < m.size(); c++)
                text += std::to_string(m[r][c]) + (c + 1 < m.size() ? "," : r + 1 < m.size() ? ";" : "]");
        return text;
    };
    auto written = [](const Cells &m) {
        std::string text;
        for (const auto &row : m) {
            for (long cell : row) text += std::to_string(cell) + "\t";
            text += "\n";
        }
        return text;
    };
    // each line and the matrix it gives from A and B
    const std::vector<std::pair<const char *, long (*)(long, long)>> lines = {
        {"-A", [](long a, long) { return -a; }},
        {"-A+B", [](long a, long b) { return -a + b; }},
        {"-1*A", [](long a, long) { return -a; }},
        {"(-1)*A", [](long a, long) { return -a; }},
        {"-(A+B)", [](long a, long b) { return -(a + b); }},
        {"A*(-2)-B", [](long a, long b) { return -2 * a - b; }},
        {"B-(-A)", [](long a, long b) { return b + a; }},
    };
    for (int round = 0; round < 40; round++) {
        const size_t n = 2 + rng() % 2;
        const Cells a = randomMatrix(n), b = randomMatrix(n);
        Calculator calculator;
        calculator.setOperatorChars();
        for (const std::string &assignment : {"A=" + literal(a), "B=" + literal(b)}) {
            captureStdout([&] { processInputLine(assignment, calculator); });
            shownText(calculator);
        }
        for (const auto &[typed, cell] : lines) {
            Cells expected = a;
            for (size_t r = 0; r < n; r++)
                for (size_t c = 0; c < n; c++) expected[r][c] = cell(a[r][c], b[r][c]);
            captureStdout([&] { processInputLine(typed, calculator); });
            const std::string shown = shownText(calculator);
            // the last step's matrix, its last n lines, is the value
            ASSERT_TRUE(shown.ends_with(texts::expressionEnd)) << typed << ": " << shown;
            const std::string steps = shown.substr(0, shown.size() - texts::expressionEnd.size());
            size_t start = steps.size() - 1;
            for (size_t lines = 0; lines < n && start != std::string::npos; lines++) start = steps.rfind('\n', start - 1);
            ASSERT_NE(start, std::string::npos) << typed << ": " << shown;
            EXPECT_EQ(steps.substr(start + 1), written(expected))
                << typed << " with A=" << literal(a) << ", B=" << literal(b);
        }
    }
}

TEST(LineMeaning, Factorials) {
    expectTranscriptAfter({}, {
                          {"0!", texts::scriptAnswer("1")},
                          {"3!", texts::scriptAnswer("6")},
                          // a factorial of a factorial is written with brackets
                          {"3!!", syntaxAt("A factorial of a factorial needs brackets, such as (3!)!", 2, "3!!")},
                          {"-3!!", syntaxAt("A factorial of a factorial needs brackets, such as (3!)!", 3, "-3!!")},
                          {"(3!)!", texts::engineAnswer("720")},
                      });
    expectTranscriptAfter({":mode cmd"}, {{"0!", texts::engineAnswer("1")}, {"(3!)!", texts::engineAnswer("720")}});
}

TEST(LineMeaning, ARefusedStepIsTheWholeAnswer) {
    const std::string tooBig = "Warning> n is too big.";
    expectTranscriptAfter({}, {
                          {"2^(2^40)+1", texts::scriptAnswer(tooBig)},
                          {"3*2^(2^41)-7", texts::scriptAnswer(tooBig)},
                          {"9^9^9^9^9^9^9^9^9^9", texts::scriptAnswer(tooBig)},
                          {"sqrt(2)+ln(-1)", texts::scriptAnswer("Error: -1 is less than zero.")},
                          {"0^0+1", texts::scriptAnswer("0^0 is undefined.")},
                          {"3!5+1", texts::scriptAnswer("3 is less than 5")},
                          {"-2^(2^40)*A", texts::scriptAnswer(tooBig)},
                      });
    // the polynomial road: a refused factorial is no term of the value
    expectTranscriptAfter({}, {
                                  {"x+(10^7)!", texts::engineAnswer(tooBig)},
                                  {"x+3!", texts::engineAnswer("x+6")},
                                  {"(x+1)!", texts::engineAnswer("Error> The operator ! has no meaning for polynomials.")},
                              });
    expectTranscriptAfter({":mode cmd"}, {
                                     {"2^(2^40)+1", texts::engineAnswer(tooBig)},
                                     {"0^0+1", texts::engineAnswer("undefined")},
                                 });
    expectTranscriptAfter({":mode fraction"}, {
                                          {"2^(2^40)", "\nout> " + tooBig + "\n" + texts::expressionEnd},
                                          {"2^(2^40)+1", "\nout> " + tooBig + "\n" + texts::expressionEnd},
                                          {"0^0+1", "\nout> 0^0 is undefined\n" + texts::expressionEnd},
                                      });
    expectTranscriptAfter({":mode complex"}, {
                                         {"i+2^(2^40)*i", texts::engineAnswer(tooBig)},
                                         // the powers of i repeat: no refusal where a value exists
                                         {"i^(2^40)+1", texts::engineAnswer("2")},
                                     });
    // a command's argument that the engine refuses: its refusal, not a hint quoting it, at every
    // precision (the script computes the argument first)
    for (const char *precision : {"setprecision(8)", "setprecision(1001)"})
        expectTranscriptAfter({precision}, {
                                               {"gcd(2^(2^40),2)", tooBig + "\n" + texts::prompt},
                                               {"sqrt(2^(2^40)+1)", tooBig + "\n" + texts::prompt},
                                           });
}

TEST(LineMeaning, AMalformedLineIsRefusedInItsOwnText) {
    expectTranscriptAfter({}, {
                          {"(5)*!(^2)", missingBefore("!", 4, "(5)*!(^2)")},
                          {"sqrt(4)*!(^3)", missingBefore("!", 8, "sqrt(4)*!(^3)")},
                          {"sqrt(46306)*!(^3)^466", missingBefore("!", 12, "sqrt(46306)*!(^3)^466")},
                          {"!(^3)", missingBefore("!", 0, "!(^3)")},
                          {"(*2)", missingBefore("*", 1, "(*2)")},
                          {"1|*2", missingBefore("*", 2, "1|*2")},
                          {"2^", syntaxAt("An operand is missing after \"^\"", 1, "2^")},
                          // "mod" is shown as typed, the indices counted in that text
                          {"7 mod", syntaxAt("An operand is missing after \"mod\"", 1, "7mod")},
                          {"1*(reverse(dmod))", syntaxAt("An operand is missing after \"mod\"", 12, "1*(reverse(dmod))")},
                          {"7 mod -3", texts::syntaxReport("Two operators occur consecutively\n    > at index: 1, 4")},
                          {"5 mod 2.3.4",
                           texts::syntaxReport("two points '.' should not occur continuously.\n    > at position: 5, 7")},
                          // the normalisation's message quotes the line as typed and is not evaluated
                          {"x!", texts::syntaxReport("[error 5917]`x!` is wrong at position : 0")},
                          {"[46306)*!(^3)^466]",
                           "hint> [46306)*!(^3)^466] is not a matrix literal: its cell 46306)*!(^3)^466 is not an "
                           "expression. The bracket \")\" closes no \"(\".\n\n" +
                               texts::rule + "\n\n" + texts::prompt},
                          {"[1 + 2]", "hint> [1 + 2] is not a matrix literal: its cell + is not an expression. An "
                                      "operand is missing after \"+\".\n\n" +
                                          texts::rule + "\n\n" + texts::prompt},
                          // a negative argument is quoted as typed, without the zero before its minus
                          {"EulerVarphi(-12)", "hint> -12 contains non digit char, it is regarded as a string." + closing},
                          // a negative argument is evaluated: the logarithm refuses its value
                          {"ln(-1)", "Error: -1 is less than zero." + closing},
                      });
}

TEST(LineMeaning, MatrixCommandsReadTheirLiteralsWhole) {
    const std::string notSquare = "The matrix is not square: it has no determinant." + closing;
    expectTranscriptAfter({"C=[1,2,3;4,5,6]"},
                  {
                      // a literal is shown before its answer, as inv shows it
                      {"det([1,2,3;4,5,6])", "1\t2\t3\t\n4\t5\t6\t\n" + notSquare},
                      {"det(C)", notSquare},
                      {"C.det()", "in> C.det()\nThe matrix is not square: it has no determinant.\n\n" + texts::prompt},
                      // the commas of a literal separate its cells, not the arguments
                      {"CofactorMatrix([1,2;3,4],1,2)",
                       "cofactor matrix at (1,2) :\n\n>> __Matrix__\n1\t2\t\n3\t4\t\n\n---------------------\n>>the "
                       "cofactor matrix at(1, 2) is:\n3\t\n" + closing.substr(1)},
                      {"DetExpansion([1,2;3,4],r1)",
                       "expansion>\n\n>> __Matrix__\n1\t2\t\n3\t4\t\n\n---------------------\n>>1*(-1)^(1+1)*|__Matrix__"
                       "1_1| + 2*(-1)^(1+2)*|__Matrix__1_2| \nwhere\n\n__Matrix__1_1:\n------------\n4\t\n\n__Matrix__"
                       "1_2:\n------------\n3\t\n\n"},
                  });
}

} // namespace
