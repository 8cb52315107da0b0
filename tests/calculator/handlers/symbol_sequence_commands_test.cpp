// Transcripts of the symbol and p-adic commands (Legendre, Jacobi, ord_p, norm_p) and of the
// sequence commands (Farey, farey, continued_fraction, fibonacci, Fibonacci, Collatz,
// print3x1Maps).
#include <gtest/gtest.h>

#include <filesystem>

#include "number_command_support.h"

using namespace numbers;

namespace {

// Wraps a value as the Legendre and Jacobi commands answer it: "result> ", the value, then the
// shared closing text. The ord_p and norm_p rows use answer() instead, and refusals use hint().
std::string result(const std::string &value) { return "result> " + value + closing; }

} // namespace

// The symbol answers follow from quadratic reciprocity and p-adic valuation. Legendre(3,7) is
// -(7|3); 7 mod 3 is 1 and (1|3) is 1, so the answer is -1, as the show trace prints. Jacobi(2,15)
// splits into (2|3)(2|5) = (-1)(-1) = 1. ord_p(72,2) is 3 because 72 = 2^3*9, and norm_p(72,2) is
// 2^-3 = 1|8. For 3/8 the order is -3 and the norm is 8.
TEST(SymbolCommands, Transcript) {
    // A local calculator, so no variable or mode set by another test reaches these rows.
    HandlerCalculator h;
    // Each row pairs a typed line with the whole text it must show, and the rows run in order on
    // the same calculator. The refusals hold for every input: ord_p(0,5) has infinite order and is
    // refused, while norm_p(0,3) answers 0. A modulus of 1, 0, a composite or a non-number is
    // never taken as a prime. Primes larger than 32 or 64 bits, such as 2147483659, are still
    // handled exactly.
    expectTranscript(h.calculator,
                     {
                         {"Legendre(2,7)", result("1")},
                         {"Legendre(3,7)", result("-1")},
                         {"Legendre(14,7)", result("0")},
                         // the minus of -1 is read back
                         {"Legendre(-1,7)", result("-1")},
                         {"Legendre(3,7,show)", "\n(3|7) = (3|7)\n\n(3|7) = -(7|3) = -(1|3) = -1\n\n-------\n" +
                                                    result("-1")},
                         {"Legendre(3,7,yes)", result("-1")},
                         {"Legendre(1,2,3,4)", "syntax> Legendre(a,p) or Legendre(a,p,show)" + closing},
                         {"Legendre(3,9)", hint("9 is not an odd prime.")},
                         {"Legendre(3,2)", hint("2 is not an odd prime.")},
                         {"Legendre(x,7)", hint("x is not a decimal integer.")},
                         {"Jacobi(2,15)", result("1")},
                         {"Jacobi(-1,15)", result("-1")},
                         {"Jacobi(2,15,show)", "\n(2|15) = (2|3)(2|5)\n\n(2|3) = -1\n(2|5) = -1\n-------\n" + result("1")},
                         {"Jacobi(3,8)", hint("8 is not an odd positive integer.")},
                         {"Jacobi(1,2,3,4)", "syntax> Jacobi(a,p) or Jacobi(a,p,show)" + closing},
                         {"ord_p(72,2)", answer("3")},
                         {"ord_p(3/8,2)", answer("-3")},
                         {"ord_p(-72,2)", answer("3")},
                         // a signed fraction is a fraction, not the decimal of its quotient
                         {"ord_p(-3/8,2)", answer("-3")},
                         {"ord_p(-3|8,2)", answer("-3")},
                         {"norm_p(-3/8,2)", answer("8")},
                         {"ord_p(0,5)", hint("0 has no prime factorisation: its order is infinite.")},
                         {"ord_p(8,1)", hint("1 is not a prime.")},
                         {"ord_p(8,0)", hint("0 is not a prime.")},
                         {"ord_p(8,4294967298)", hint("4294967298 is not a prime.")},
                         // a prime past the machine words is a prime like any other
                         {"ord_p(72,2147483659)", answer("0")},
                         {"ord_p(2147483659^2*3,2147483659)", answer("2")},
                         {"norm_p(1000000000000000000000000000057*3,1000000000000000000000000000057)",
                          answer("1|1000000000000000000000000000057")},
                         {"ord_p(8,4294967297)", hint("4294967297 is not a prime.")},
                         {"ord_p(49,a)", hint("a is not a prime.")},
                         {"ord_p(1a,2)", hint("1a contains non digit char.")},
                         {"ord_p(3/0,2)", hint("3/0 contains non digit char.")},
                         {"norm_p(72,2)", answer("1|8")},
                         {"norm_p(3/8,2)", answer("8")},
                         {"norm_p(5,2)", answer("1")},
                         {"norm_p(0,3)", answer("0")},
                         {"norm_p(8,1)", hint("1 is not a prime.")},
                     });
}

// The sequence answers can be traced by hand. Farey(5) lists every reduced fraction from 0/1 to
// 1/1 with a denominator of at most 5, which gives 11 terms. For 677/263 the Detail lines are the
// Euclidean steps: 677 = 2*263+151, then 263 = 1*151+112, and so on down to a remainder of 0.
// continued_fraction(2,1,1,2) folds back from the right: 1+1/2 = 3/2, then 1+2/3 = 5/3, then 2+3/5
// = 13|5. fibonacci(2.6) takes the index 3, and F(-5) = (-1)^6*F(5) = 5.
TEST(SequenceCommands, Transcript) {
    // Declared before the calculator, so it lives through the whole transcript and through the
    // file checks at the end of the test.
    InScratchFolder scratch;
    HandlerCalculator h;
    // The rows check three kinds of bound. Index bounds are reported as a range of signed 32-bit
    // values, with -2147483648 left out. The engine's own limits of 20000000 for an index and
    // 20000 for a list return only the engine's error, with no F line. A Collatz start value of
    // 1001 digits is refused before any sequence is printed.
    expectTranscript(
        h.calculator,
        {
            {"Farey(5)", "out> (0/1,1/5,1/4,1/3,2/5,1/2,3/5,2/3,3/4,4/5,1/1)\n\nTotal = 11\n" + closingBlock},
            // farey also writes each fraction's continued fraction
            {"farey(3)", "1/3 = (0,3)\n1/2 = (0,2)\n2/3 = (0,1,2)\n\nout> (0/1,1/3,1/2,2/3,1/1)\n\nTotal = 5\n" +
                             closingBlock},
            {"Farey(0)", hint("0 is not a positive integer.")},
            {"Farey(x)", hint("x is not a positive integer.")},
            {"Farey(100000)", hint("100000 is out of range: an integer from 1 to 1000 is needed here.")},
            {"continued_fraction(677/263)", "\nout> (2,1,1,2,1,6,1,4)\n" + closingBlock},
            {"continued_fraction(677/263,t,t,t)",
             "\nout> (2,1,1,2,1,6,1,4)\n\nExpression:\n2+1/(1+1/(1+1/(2+1/(1+1/(6+1/(1+1/(4)))))))\n\nDetail:\n"
             "q=2; r2=151\nq=1; r2=112\nq=1; r2=39\nq=2; r2=34\nq=1; r2=5\nq=6; r2=4\nq=1; r2=1\nq=4; r2=0\n\n\n"
             "TeX Code:\n2+\\frac{1}{1+\\frac{1}{1+\\frac{1}{2+\\frac{1}{1+\\frac{1}{6+\\frac{1}{1+\\frac{1}{4}}}}}}}" +
                 closingBlock},
            {"continued_fraction(2,1,1,2)", "out> 13|5\n\nExpression:\n2+1/(1+1/(1+1/(2)))\n\nTeX Code:\n"
                                            "2+\\frac{1}{1+\\frac{1}{1+\\frac{1}{2}}}\n" +
                                                closingBlock},
            // the engine's refusal is the whole answer
            {"continued_fraction(x)", "Error: Invalid number input.\n" + closingBlock},
            {"fibonacci(10)", "\nF(10) = 55\n" + closingBlock},
            {"fibonacci(-5)", "\nF(-5) = 5\n" + closingBlock},
            {"fibonacci(2.6)", "\nF(3) = 2\n" + closingBlock},
            {"fibonacci(10,yes)", "\n0,1,1,2,3,5,8,13,21,34,55,\n\n" + texts::rule + "\n\nF(10) = 55\n" + closingBlock},
            {"fibonacci(10,xyz)", "Usage:\nFibonacci(n) or Fibonacci(n,true) or Fibonacci(n,formula) \n\n" + texts::rule +
                                      "\n\nF(10) = 55\n" + closingBlock},
            {"fibonacci(4294967296)",
             hint("4294967296 is out of range: an integer from -2147483647 to 2147483647 is needed here.")},
            {"fibonacci(x)", hint("x must be a nonnegative integer.")},
            // indices around 2^31 and past the engine's limit: the refusal alone
            {"fibonacci(2147483647)",
             "Error: the index of a Fibonacci number is limited to 20000000." + closing},
            {"fibonacci(2147483648)",
             hint("2147483648 is out of range: an integer from -2147483647 to 2147483647 is needed here.")},
            {"fibonacci(30000,yes)", "Error: the list of Fibonacci numbers is limited to the index 20000." + closing},
            {"Fibonacci(30000000)", "Error: the index of a Fibonacci number is limited to 20000000." + closing},
            {"Fibonacci(-2147483648)",
             hint("-2147483648 is out of range: an integer from -2147483647 to 2147483647 is needed here.")},
            {"Fibonacci(10)", "\nF(10)=55\n" + closingBlock},
            {"Fibonacci(-5)", "\nF(-5)=5\n" + closingBlock},
            {"Collatz(6)", "out> -----------------------------\nCollatz(6)\n6-->3-->10-->5-->16-->8-->4-->2-->1\n\n"
                           "count: 8\n---------------\n8\n" +
                               closingBlock},
            {"Collatz(2*3)", "in> 2*3\n\nout> 6\nout> -----------------------------\nCollatz(6)\n"
                             "6-->3-->10-->5-->16-->8-->4-->2-->1\n\ncount: 8\n---------------\n8\n" +
                                 closingBlock},
            // a start value past the longest refused: the refusal alone, no count after it
            {"Collatz(" + std::string(1001, '9') + ")",
             "Error: the start value of a Collatz sequence has at most 1000 digits." + closing},
            {"Collatz(0)", hint("0 is not a positive integer.")},
            {"Collatz(-3)", "in> 0-3\n\nout> -3\n" + hint("-3 is not a positive integer.")},
            {"Collatz(x)", hint("x is not a valid infix expression.")},
            {"print3x1Maps(1,5)", "1\n\n2-->1\n\n3-->10-->5-->16-->8-->4-->2-->1\n\n4-->2-->1\n\n"
                                  "5-->16-->8-->4-->2-->1\n\n\n>> "},
            {"print3x1Maps(0,1)", "Error: the start value of a Collatz sequence should be a positive integer.\n\n>> "},
            {"print3x1Maps(5,1)", "1 is less than 5\n\n>> "},
            {"print3x1Maps(a,1)", "\n----------error--------------\n\n>> "},
        });
    // The two Collatz file names are checked by relative path, so the commands of the transcript
    // must have written them into the current folder.
    EXPECT_TRUE(std::filesystem::exists("CollatzMap.txt"));
    EXPECT_TRUE(std::filesystem::exists("CollatzMaps.txt"));
}

// The formula introduction is long, so only its opening sentence and its tail are compared.
TEST(SequenceCommands, FibonacciIntroduction) {
    HandlerCalculator h;
    // Typed directly rather than through expectTranscript, because the full answer is never
    // spelled out here.
    processInputLine("fibonacci(5,formula)", h.calculator);
    // Collects everything the line put on screen, so starts_with and ends_with can test the two
    // ends of the text.
    const std::string shown = shownText(h.calculator);
    EXPECT_TRUE(shown.starts_with("\n斐波那契数列 Fibonacci(n), 或简记为 F(n), 定义为 F(n)=F(n-1)+F(n-2)."));
    // The tail is the end of the TeX closed form, then the rule, then the value itself: F(5) = 5
    // in the spaced form of fibonacci.
    EXPECT_TRUE(shown.ends_with("5^{\\frac{m-1}{2}})\n\n" + texts::rule + "\n\nF(5) = 5\n" + closingBlock)) << shown;
}
