// Transcripts of the interpreter: typed lines and the exact text the terminal shows, for
// expressions in each calculation mode, calls and the help of the function registry.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "calculator_test_support.h"
#include "handler_test_support.h"
#include "entry/line_entry.h"

namespace {

struct Row {
    const char *typed;
    std::string shown;
};

// One session: the lines of `before` are typed first (their answers are other tests'
// business), then each row's line, whose shown text must match exactly. On the commands' road
// the script's functions of their names are unbound, so that the commands alone answer.
enum class Road { Typed, Commands };
void runTranscript(const std::vector<const char *> &before, const std::vector<Row> &rows, Road roadOf = Road::Typed) {
    Calculator calculator;
    calculator.setOperatorChars();
    std::optional<HandlerRoad> road;
    if (roadOf == Road::Commands) road.emplace(calculator);
    for (const char *typed : before) {
        captureStdout([&] { processInputLine(typed, calculator); });
        shownText(calculator);
    }
    for (const Row &row : rows) {
        captureStdout([&] { processInputLine(row.typed, calculator); });
        EXPECT_EQ(shownText(calculator), row.shown) << "typed: \"" << row.typed << "\"";
    }
}

std::string helpAnswer(const std::string &text) {
    return "out> " + text + "\n\n" + texts::rule + "\n\n" + texts::prompt;
}

TEST(InterpreterTranscript, DefaultMode) {
    runTranscript({},
                  {
                      // Numerical expressions are answered by the script attempt.
                      {"1+2", texts::scriptAnswer("3")},
                      {"1/3", texts::scriptAnswer("0.33333333")},
                      {"2^3^2", texts::scriptAnswer("512")},  // "^" from the right, as the engine reads it
                      {"-5!", texts::scriptAnswer("-120")},
                      {"9!6", texts::scriptAnswer("3024")},
                      {"19 mod 7", texts::scriptAnswer("5")},
                      {"7%2", texts::scriptAnswer("3")},
                      {"2^100", texts::scriptAnswer("1267650600228229401496703205376")},
                      {"3$4", texts::notAnExpression},
                      {"foo(1)", texts::notDefined("foo")},
                      // Calls the script's natives answer: the printed value alone, without a prompt.
                      {"gcd(12, 18)", "6"},
                      {"gcd(12,18,5)", "1"},
                      {"avg(1,2)", "1.5"},
                      {"size([1,2,3])", "3"},
                      {"pi()", "3.14159265"},
                      {"pi(10)", "4"},
                      {"factorial(5)", "120"},
                      {"setprecision(20)", "20"},
                      {"1/3", texts::scriptAnswer("0.33333333333333333333")},
                      // A registered name the script does not know goes to its handler.
                      {"xor(101,11)", "out> 110\n\n" + texts::rule + "\n\n" + texts::prompt},
                      // No plugin module is loaded: the call writes only the prompt.
                      {"calc->Print()", "\n" + texts::prompt},
                      {"calc->Print(7)", "\n" + texts::prompt},
                      // A call of a handler that is built.
                      {"det([1,2;3,4])", "1\t2\t\n3\t4\t\nout> -2\n\n" + texts::rule + "\n\n" + texts::prompt},
                  });
}

TEST(InterpreterTranscript, Help) {
    runTranscript({},
                  {
                      {":help gcd", helpAnswer("Compute the greatest common divisor of k numbers, where k>=2.\n"
                                               "gcd(n1,n2,...,nk)\n\nUsage:\ngcd(num1,num2)\n")},
                      {"help(gcd)", helpAnswer("Compute the greatest common divisor of k numbers, where k>=2.\n"
                                               "gcd(n1,n2,...,nk)\n\nUsage:\ngcd(num1,num2)\n")},
                      {"help(eq24)", helpAnswer("算廿四\n\nUsage:\neq24(p1,p2,p3,p4)\n")},
                      // A misspelt name lists the registered names that contain it.
                      {"help(prime)",
                       helpAnswer("hint> Function 'prime' not found.\n\n以下是包含 'prime' 的函数名列表:\n" +
                                  texts::rule +
                                  "\nindex_of_prime\nisprime\nispseudoprime\nlistpseudoprimes\nnextMRprime\n"
                                  "nextprime\nprevMRprime\nprevprime\n")},
                      {"help(Gdc)", helpAnswer("hint> Function 'Gdc' not found.\n\n以下是包含 'Gdc' 的函数名列表:\n" +
                                               texts::rule + "\n")},
                      {"help()", "hint>  is invalid function name.\n\n" + texts::rule + "\n\n" + texts::prompt},
                      {"help(2x)", "hint> 2x is invalid function name.\n\n" + texts::rule + "\n\n" + texts::prompt},
                  });
}

TEST(InterpreterTranscript, CalculationModes) {
    runTranscript({":mode cmd"}, {
                                     {"1+2", texts::engineAnswer("3")},
                                     {"19 mod 7", texts::engineAnswer("5")},
                                     {"1/3", texts::engineAnswer("0.33333333")},
                                 });
    runTranscript({":mode fraction"}, {
                                          {"1/2+1/3", "\nout> 5|6\n" + texts::expressionEnd},
                                          {"2/4", "\nout> 1|2\n" + texts::expressionEnd},
                                          // a power kept written (past the digits of the powers computed) is
                                          // one side of the bar
                                          {"1/(12|13)^600000", "\nout> 1|((12|13)^600000)\n" + texts::expressionEnd},
                                      });
    runTranscript({":mode fraction", ":expand=on"}, {{"1/2+1/3", "\nout> 5|6\nans: 5|6\n\n" + texts::expressionEnd}});
    runTranscript({":mode complex"}, {{"(1+2i)*(3-i)", texts::engineAnswer("5+5i")}});
    // The LP mode name echoes the line and sets the mode word to 0 (cmd off again).
    runTranscript({":mode LP"}, {{"1+2", "LP>  =\n" + texts::scriptAnswer("3")}});
    runTranscript({":mode cmd", ":mode LP"}, {{"1+2", "LP>  =\n" + texts::scriptAnswer("3")}});
}

// A line is answered alike at every precision: the script answers first past a thousand digits
// too (once a line's answer changed its look there, "3" becoming "out> 3" with a rule).
TEST(InterpreterTranscript, AnswersLookAlikeAtEveryPrecision) {
    for (const char *precision : {"setprecision(8)", "setprecision(2000)", "setprecision(100000)"}) {
        runTranscript({precision}, {
                                       {"1+2", texts::scriptAnswer("3")},
                                       {"foo(1)", texts::notDefined("foo")},
                                       {"2^10", texts::scriptAnswer("1024")},
                                       // a call's value alone (the terminal closes it with its prompt)
                                       {"gcd(12,18)", "6"},
                                       {"isprime(97)", "true"},
                                       {"setprecision(2500)", "2500"},
                                       {"setprecision(3000)", "3000"},
                                   });
    }
}

// Number theory and numeric lines on both roads: the script's natives answer first (a native
// that refuses its argument hands the line to the command), and with them unbound the commands
// alone. A refusal is the whole answer on either road.
TEST(InterpreterTranscript, NumberLinesOnBothRoads) {
    const std::string closing = "\n\n" + texts::rule + "\n\n" + texts::prompt;
    auto answer = [&](const std::string &value) { return "out> " + value + closing; };
    auto hint = [&](const std::string &text) { return "hint> " + text + closing; };
    const std::string tooLarge = "The bound 4294967298 is too large: primes are sieved below 4294967296.";
    const std::string piTooLarge = "The bound 10000000000 is too large: primes are sieved below 4294967296.";
    const std::string binomial = "4999999999999999999950000000000000000000";
    const std::string analysis = "50 == 2 * 5^2\n\n\tdelta(50) = 3\n\tepsilon(50) = 0\n\txi(50) = 1";
    auto scriptList = [](const std::string &bound) {
        return "Primes: the list of the primes up to " + bound +
               " does not fit in the script's memory (2048 MB); Primes(n, false) counts them.\n>> ";
    };
    auto commandList = [&](const std::string &bound) {
        return hint("The list of the primes up to " + bound + " is too long to show: Primes(" + bound +
                    ",false) counts them.");
    };
    runTranscript({}, {
                          // a multiple of pi is no script text: the command answers
                          {"tan(1/4pi)", answer("1")},
                          {"tan(1/3pi)", answer("sqrt(3)")},
                          {"tan(1/6pi)", answer("sqrt(3)/3")},
                          {"cot(1/6pi)", answer("sqrt(3)")},
                          {"tan(\"1/3pi\")", "sqrt(3)"},
                          {"tau(0)", hint("0 is not a positive integer.")},
                          {"biggest_factor(0)", hint("0 is not a positive integer.")},
                          {"EulerVarphi(0)", hint("0 is not a positive integer.")},
                          {"tau(1|2)", "in> 1|2\n\nout> 0.5\n" + hint("0.5 is not a positive integer.")},
                          {"tau(12)", "6"},
                          {"ispseudoprime(4369)", "true"},
                          {"ispseudoprime(16843009)", "true"},
                          {"binom(100000000000000000000,2)", binomial},
                          {"sqrt(1|4)", "1|2"},
                          {"goldbach(4294967298)", hint(tooLarge)},
                          {"pi(10000000000)", hint(piTooLarge)},
                          {"Factorise_analysis(50)", answer(analysis)},
                          {"factorise(360)", answer("2*2*2*3*3*5")},
                          // the command computes an expression before it reads it, as the script does
                          {"Primes(10^9)", hint("The list of the primes up to 1000000000 is too long to show: "
                                                "Primes(1000000000,false) counts them.")},
                          {"Primes(1000000000)", commandList("1000000000")},
                          {"Primes(2147483648)", commandList("2147483648")},
                          {"Primes(4294967295)", commandList("4294967295")},
                          {"size(Primes(4294967295))", scriptList("4294967295")},
                          {"Primes(100,false)", "25"},
                          {"46306*!(^3)^466", texts::syntaxReport("An operand is missing before \"!\"\n    > at index: 6 of `46306*!(^3)^466`")},
                      });
    // The script's functions answer a typed call only as the commands do: arguments, and counts of
    // them, that the command refuses or writes otherwise go to the command on both roads.
    const std::vector<Row> commandAnswers = {
        {"gcd(1.5,2)", hint("1.5 is not a decimal integer.")},
        {"gcd(12)", "syntax> gcd(num1,num2,num3,...,numK)" + closing},
        {"gcd2(-12,18)", hint("-12 or 18 contains non digit char.")},
        {"binom(-12,18)", answer("34597290")},
        {"ispseudoprime(2.5)", hint("2.5 contains non digit char.")},
        {"isprime(5,7)", hint("5,7 contains non digit char.")},
        {"isprime(-7)", "in> 0-7\n\nout> -7\n" + hint("-7 is not a positive integer.")},
        {"ln(-1)", "Error: -1 is less than zero." + closing},
        {"pi(-1)", hint("-1 is NOT a positive number.")},
        {"exp()", answer("1")},
        {"exp(100000000000000000000)", "Error> exp(100000000000000000000) would have more than 120000 digits." + closing},
        {"sqrt(27,3)", hint("27,3 is not a valid infix expression.")},
        {"sqrtn(27)", hint("the input is wrong.")},
        {"factorial(5,2)", hint("5,2 contains non digit char.")},
        {"ceil(1|2)", "out> 1" + closing}, // a fraction is a number in every mode
        {"tau()", hint(" contains non digit char, it is regarded as a string.")},
        {"multiplicativeOrder(2)", hint("the input is wrong.")},
        {"Primes(-12)", "hint> `0-12` may contain non digit char, it is regarded as a string.\n"
                        "usage> Primes(num) or Primes(num,true) or Primes(num,false).\n" + closing.substr(1)},
        {"sin()", hint("the input is wrong.")},
    };
    runTranscript({}, commandAnswers);
    runTranscript({"setprecision(1001)"}, commandAnswers);
    runTranscript({"setprecision(1001)"}, commandAnswers, Road::Commands);
    runTranscript({"setprecision(20)"}, {{"setprecision(0)", "Now the precision is: 8" + closing}});
    runTranscript({"setprecision(1001)"},
                  {
                      {"tan(1/4pi)", answer("1")},
                      {"tan(1/3pi)", answer("sqrt(3)")},
                      {"tan(1/6pi)", answer("sqrt(3)/3")},
                      {"cot(1/6pi)", answer("sqrt(3)")},
                      {"tau(0)", hint("0 is not a positive integer.")},
                      {"tau(1|2)", "in> 1|2\n\nout> 0.5\n" + hint("0.5 is not a positive integer.")},
                      {"ispseudoprime(4369)", "true" + closing},
                      {"listpseudoprimes(4400)", "341\n561\n645\n1105\n1387\n1729\n1905\n2047\n2465\n2701\n2821\n3277\n"
                                                 "4033\n4369\n4371\n\n" + texts::rule + "\nTotal: 15 pseudo primes.\n\n>> "},
                      {"binom(100000000000000000000,2)", answer(binomial)},
                      {"sqrt(1|4)", answer("1|2")},
                      {"goldbach(4294967298)", hint(tooLarge)},
                      {"pi(10000000000)", hint(piTooLarge)},
                      {"Factorise_analysis(50)", answer(analysis)},
                      {"factorise(360)", answer("2*2*2*3*3*5")},
                      {"Primes(1000000000)", commandList("1000000000")},
                      {"Primes(2147483648)", commandList("2147483648")},
                      {"Primes(4294967295)", commandList("4294967295")},
                      {"46306*!(^3)^466", texts::syntaxReport("An operand is missing before \"!\"\n    > at index: 6 of `46306*!(^3)^466`")},
                  },
                  Road::Commands);
}

TEST(InterpreterTranscript, VariablesClaimsAndMatrices) {
    runTranscript({"a=1", "b=2", "M=[1 2;3 4]", "N=[1 0;0 1]", ":claim c==a", ":claim d==a+b"},
                  {
                      {"a+b", texts::scriptAnswer("3")},
                      {"a*b-7", texts::scriptAnswer("-5")},
                      // A claimed name that is a variable takes its value; a claim text goes in as it is,
                      // without brackets, and is not substituted again.
                      {"c*2", texts::scriptAnswer("2")},
                      {"d*2", texts::engineAnswer("(a+2*b)")},
                      {"M", "in> M\n1\t2\t\n3\t4\t\n\n" + texts::prompt},
                      {"M.det()", "in> M.det()\n-2\n\n" + texts::prompt},
                      {"M.sort(DESC)", "in> M.sort(DESC)\n4\t3\t\n2\t1\t\n\n" + texts::prompt},
                      {"M+N", "\nout> \n5\t3\t\n2\t2\t\n" + texts::expressionEnd},
                      // A method's value is written, not substituted: beside other terms it is refused.
                      {"M.det()+N.det()", texts::syntaxReport("A matrix method such as M.det(), M.rank() or "
                                                              "M.sort(DESC) stands alone on its line.")},
                      // A point in no number and no method call.
                      {".5*a", texts::syntaxReport("A \".\" stands between two digits or begins a method call "
                                                   "variable.method(argument), such as M.det().")},
                      {"M.det", texts::syntaxReport("A \".\" stands between two digits or begins a method call "
                                                    "variable.method(argument), such as M.det().")},
                      // Without names there is nothing to substitute: the script refuses ".5", the engine reads it.
                      {".5*2", texts::engineAnswer("1.0")},
                  });
}

// Polynomial, derivative, matrix and program lines whose answers were wrong or empty.
TEST(InterpreterTranscript, AlgebraLines) {
    const std::string closing = "\n\n" + texts::rule + "\n\n" + texts::prompt;
    const std::string nested = " is not a matrix literal: a bracket inside it is not a cell. Write the rows in one "
                               "pair of brackets, such as [1,2;3,4]." + closing;
    runTranscript({}, {
                          {"deg(x^3-x^3+x)", "out> 1" + closing},
                          {"deg(x^2-x^2)", "hint> x^2-x^2 is the zero polynomial, which has no degree." + closing},
                          {"E(3,a,2)", "hint> the input is wrong.\n\n" + texts::rule + "\n\n" + texts::prompt},
                          {"integrate(x^2/3)", "out> 1|9x^3" + closing},
                          {"simplify(x^2/3)", "out> 1|3x^2" + closing},
                          {"div(x^2/3,x)", "\n1|3x^1\n" + texts::rule + "\n\n" + texts::prompt},
                          {"Gcd(x^2/3,x)", "1|3x\n" + texts::rule + "\n\n" + texts::prompt},
                          {"simplify(x/2)", "out> 1|2x^1" + closing},
                          {"symbol(y)", "out> y is a variable for polynomial.\n\n" + texts::rule + "\n\n" + texts::prompt},
                          {"diff(sin(x))", "input> sin[x]\ndiff> cos[x]" + closing},
                          {"diff(x^2*y)", "out> 2*yx^1" + closing},
                          // with y declared the degree counts its powers too
                          {"deg(y^3+x)", "out> 3" + closing},
                          {"deg(x^2*y+x)", "out> 3" + closing},
                          // Coefficients in the declared names cancel as numbers do; a sum that is
                          // not zero keeps its text.
                          {"deg(x^2*y-x^2*y+x)", "out> 1" + closing},
                          {"simplify(x^2*y-x^2*y+x)", "out> x" + closing},
                          {"simplify(x^2*y-y*x^2)", "out> 0" + closing},
                          {"deg(x^2*y-x^2*y)",
                           "hint> x^2*y-x^2*y is the zero polynomial, which has no degree." + closing},
                          {"integrate(x^2*y-x^2*y+x)", "out> 1|2x^2" + closing},
                          {"div(x^3*y-x^3*y+x^2,x)", "\nx\n" + texts::rule + "\n\n" + texts::prompt},
                          {"simplify(x^2*y+x^2*y+x)", "out> 2x^2y+x" + closing},
                          {"max z=3x_1+2x_2; x_1+x_2<=4; x_1+3x_2<=6",
                           texts::unreadAfterProgram("x_1+x_2<=4; x_1+3x_2<=6")},
                          {"[[2,3]]", "hint> [[2,3]]" + nested},
                          {"[[1]]", "hint> [[1]]" + nested},
                          {"S=[1,2;2,4]", "input value> [1,2;2,4]\n--------------------\n\n1\t2\t\n2\t4\t\n\n--------------------\n>> "},
                          {"inv(S)", "行列式为0, 矩阵不可逆.\n\n\n" + texts::rule + "\n\n\n" + texts::prompt},
                      });
}

// A '+' before a number argument is the number; commands of digits alone refuse any sign.
TEST(InterpreterTranscript, PlusSignedArguments) {
    const std::string closing = "\n\n" + texts::rule + "\n\n" + texts::prompt;
    runTranscript({}, {
                          {"exp(+5)", "out> 148.41315910" + closing},
                          {"exp(+0.5)", "out> 1.64872127" + closing},
                          {"exp(+1)", "out> 2.71828182" + closing},
                          {"exp(+-5)", "hint> +-5 contains non digit char." + closing},
                          {"ln(+5)", "out> 1.60943791" + closing},
                          {"sqrt(+4)", "out> 2.00000000" + closing},
                          {"pi(+10)", "out> 4" + closing},
                          {"binom(+5,2)", "out> 10" + closing},
                          {"gcd(+4,6)", "2" + closing},
                          {"factorial(+5)", "hint> +5 contains non digit char." + closing},
                      });
}

// Lines the script cannot compile fall through to the engine, which reads them as
// polynomials in the main variable. It has no functions: a call it would write as a name is
// refused instead.
TEST(InterpreterTranscript, ScriptFailuresReachTheEngine) {
    runTranscript({}, {
                               {"2pi", texts::engineAnswer("2*pi")},
                               {"2sqrt(2)", texts::uncomputedCall("sqrt(2)")},
                               {"x^2+1", texts::engineAnswer("x^2+1")},
                               {"(x+1)*(x-1)", texts::engineAnswer("x^2-1")},
                           });
    runTranscript({":mode polyn"}, {{"x^2+2*x+1", texts::engineAnswer("x^2+2x+1")}});
}

// The script attempts run with the machine's error reports off: a failing attempt shows and
// prints nothing of its own.
TEST(InterpreterTranscript, FailedScriptAttemptsAreSilent) {
    Calculator calculator;
    calculator.setOperatorChars();
    for (const char *typed : {"2pi", "2sqrt(2)", "foo(1)", "x^2", "3$4", "gcd(1,"}) {
        ::testing::internal::CaptureStderr();
        std::string out = captureStdout([&] { calculator.dealWithInputCommand({typed}); });
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << typed;
        EXPECT_EQ(out, "") << typed;
        calculator.clearAnswerStreams();
    }
}

// The simplex method prints the problem, every tableau and the solution, with no prompt
// after it.
const char *const kOptimalAtOnce = R"(--------------------
objModel> max
zname> z
objectiveFunction> -x_1
constraints>
[1]  x_1<=2
--------------------

======================
[Analysis]
[basic_vars]: x_1 
The obj polynomial is Linear: -x_1
[1] x_1

------Matrix--A----
	z	x_1	s_1	Solution	
z	1	1	0	0	
s_1	0	1	1	2	

-------------------
When x_1 = 0, s_1 = 2, 
z = 0

====== END ======
)";

const char *const kNotFeasibleAtZero = R"(--------------------
objModel> min
zname> z
objectiveFunction> x_1
constraints>
[1]  x_1>=1
--------------------

======================
[Analysis]
[basic_vars]: x_1 
The obj polynomial is Linear: x_1
min z is found as max -z.
[1] -x_1

------Matrix--A----
	z	x_1	s_1	Solution	
z	1	1	0	0	
s_1	0	-1	1	-1	

-------------------
hint> The constraint [1] does not hold when every variable is 0; the simplex method here starts from that point and cannot solve this problem.

====== END ======
)";

// One pivot; the third is written "1|3" in fraction mode.
const char *const kOnePivot = R"(--------------------
objModel> max
zname> z
objectiveFunction> x_1
constraints>
[1]  3x_1<=1
--------------------

======================
[Analysis]
[basic_vars]: x_1 
The obj polynomial is Linear: x_1
[1] 3x_1

------Matrix--A----
	z	x_1	s_1	Solution	
z	1	-1	0	0	
s_1	0	3	1	1	

-------------------

====== Iteration [1] ======

Step 1.1
Find the minimun value of A[0]: -1
In_var: x_1

Step 1.2
pivot_element = A(1,2) = 3

------Matrix--A----
	z	x_1	s_1	Solution	
z	1	-1	0	0	
s_1	0	3	1	1	

-------------------
r_1/3 ==>

------Matrix--A----
	z	x_1	s_1	Solution	
z	1	-1	0	0	
x_1	0	1	1|3	1|3	

-------------------
Perform elementary row transformations: r_i-A(i,2)* r_1

------Matrix--A----
	z	x_1	s_1	Solution	
z	1	0	1|3	1|3	
x_1	0	1	1|3	1|3	

-------------------
When x_1 = 1|3, s_1 = 0, 
z = 1|3

====== END ======
)";

std::string inDecimals(std::string text) {
    replace_all(text, "1|3", "0.33333333");
    return text;
}

TEST(InterpreterTranscript, LinearPrograms) {
    // A program without its closing ";" is refused at once: nothing waits for more input.
    runTranscript({}, {
                          {"max z=3x_1+2x_2, x_1+x_2<=4", texts::unfinishedProgram},
                          {"Max x", texts::unfinishedProgram},
                          {"max z=-x_1, x_1<=2;", kOptimalAtOnce},
                          {"min z=x_1, x_1>=1;", kNotFeasibleAtZero},
                          {"max z=x_1, 3x_1<=1;", inDecimals(kOnePivot)},
                      });
    // The tableau computes in the engine's mode; the LP mode name sets the mode word to 0 at
    // the next expression line, not at a program line.
    runTranscript({":mode fraction", ":mode LP"}, {
                                                      {"max z=x_1, 3x_1<=1;", kOnePivot},
                                                      {"1+2", "LP>  =\n" + texts::scriptAnswer("3")},
                                                      {"max z=x_1, 3x_1<=1;", inDecimals(kOnePivot)},
                                                  });
}

} // namespace
