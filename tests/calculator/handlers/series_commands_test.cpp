// Transcripts of sum, printSeries and printRecursiveSeries.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calculator_test_support.h"
#include "dispatch/command_lookup.h"

namespace {

const std::string kClosingBlock = "\n" + texts::rule + "\n\n" + texts::prompt;
const std::string kWrongShape = "hint> the input is wrong.\n" + kClosingBlock;

std::string usage(const std::string &form) { return "syntax> " + form + "\n" + kClosingBlock; }

// The line's refusal of a term with two operators side by side at the indices given.
std::string pairRefused(const std::string &at) {
    return "hint> ===*=== syntax error ===*===\n\t > Two operators occur consecutively\n    > at index: " + at +
           "\n\t > type `:help` to view some rules.\n" + kClosingBlock;
}

const std::string kSumUsage = usage("sum(general_term,n,minValue,maxValue)");
const std::string kPrintUsage = usage("printSeries(general_term,n,minValue,maxValue,delimiter)");
const std::string kRecursiveUsage =
    "syntax> printRecursiveSeries(Iteration_expression, general_item, initialValue, numberOfItems, delimiter)\n"
    "example: \n        printRecursiveSeries((a_n+n+1)/(1+a_n*(n+1)),a_n,2,100)\n     or: \n"
    "        printRecursiveSeries(a_{n+d}=(a_n+n+1)/(1+a_n*(n+1)),a_3=2,100,\\n,lineno)\n" +
    kClosingBlock;

TEST(SeriesCommands, Sum) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(
        calculator,
        {
            {"sum(n^2,n,1,10)", "385" + kClosingBlock},
            {"sum(n^2, n, 1, 10)", "385" + kClosingBlock},
            {"sum(n^2,n,1,4,expand)", "1^2+2^2+3^2+4^2\nout> 30\n30" + kClosingBlock},
            {"sum(n,n,-3,3)", "0" + kClosingBlock},
            {"sum(n,n,3,1)", "0" + kClosingBlock},
            // the index steps by one: the bounds are integers, and the terms are capped
            {"sum(n,n,1,2.5)", "hint> 2.5 is not a decimal integer.\n" + kClosingBlock},
            {"sum(n,n,a,3)", "hint> a is not a decimal integer.\n" + kClosingBlock},
            {"sum(n,n,1,)", "hint>  is not a decimal integer.\n" + kClosingBlock},
            {"sum(n,n,1,10000000000)", "Error: a series is limited to 1000000 terms." + kClosingBlock},
            {"sum(,n,1,3)", kWrongShape + kSumUsage},
            {"sum(n,n,1,10,a,b)", kSumUsage},
            // the index is put in as a whole name and, when negative, in brackets
            {"sum(2*n+1,n,-8,9)", "36" + kClosingBlock},
            {"sum(n^2,n,-2,1,expand)", "(-2)^2+(-1)^2+0^2+1^2\nout> 6\n6" + kClosingBlock},
            {"sum(2n+sin(n),n,0,0)", "0" + kClosingBlock},
            // two operators side by side are refused as the line refuses them (the sum of
            // n^-1 was the text 1^+2^+3^-3, of n--1 the terms written out)
            {"sum(n^-1,n,1,3)", pairRefused("1, 2")},
            {"sum(1/n^-2,n,1,3,expand)", pairRefused("3, 4")},
            {"sum(n--1,n,1,3)", pairRefused("1, 2")},
            {"sum(n^(-1),n,1,3)", "1.83333333" + kClosingBlock},
            {":mode fraction", "Switch into fraction calculating mode.\ne.g., 1/2+1/3 will return 5/6\n\n" +
                                   texts::prompt},
            {"sum(n^3-n,n,-13,-2)", "-8190" + kClosingBlock},
            {"sum(1/n^2,n,-3,-1)", "49|36" + kClosingBlock},
            // complex terms with parts past the roots' digits are added as the values they are:
            // the sum was a text of 140,000 characters of the unreduced terms
            {"sum((-1)^n*((1|3)^15000+(1|7)^10000)+i,n,1,2)", "2i" + kClosingBlock},
        });
}

// Terms with calls the engine's evaluators do not know take the script's values: a term that
// is no real number leaves the sum none, and in fraction mode a term no fraction holds has the
// sum in decimals.
TEST(SeriesCommands, TermsWithCalls) {
    const std::string noRoot = "Error: sqrt((-2)) has no real value." + kClosingBlock;
    const std::vector<TranscriptRow> bothModes = {
        {"sum(sqrt(n),n,2,19)", "56.19384186" + kClosingBlock},
        {"sum(sqrt(n),n,-2,24)", noRoot},
        {"sum(sqrt(n),n,0,3)", "4.14626437" + kClosingBlock},
        {"sum(ln(n),n,2,3)", "1.79175947" + kClosingBlock},
        {"sum(sqrt(n),n,2,3,expand)", "sqrt(2)+sqrt(3)\nout> 3.14626437\n3.14626437" + kClosingBlock},
    };
    expectTranscriptAfter({}, bothModes);
    expectTranscriptAfter({}, {{"printSeries(sqrt(n),n,2,4)", "1.41421356,1.73205081,2.00000000,\n" + kClosingBlock},
                               {"printRecursiveSeries(sqrt(a_n)+n,a_n,4,3)", "4,3.00000000,3.73205081,\n" + kClosingBlock},
                               {"printRecursiveSeries(ln(a_n),a_n,4,4)",
                                "4,1.38629436,0.32663426,-1.11891420,\n" + kClosingBlock}});
    expectTranscriptAfter({":mode fraction"}, bothModes);
    expectTranscriptAfter({":mode fraction"}, {{"sum(sqrt(n^2),n,2,3)", "5" + kClosingBlock},
                                               {"sum(sqrt(n)/2,n,4,5)", "2.11803399" + kClosingBlock},
                                               {"sum(sin(n),n,2,3)", "1.05041743" + kClosingBlock},
                                               // a constant term is summed exactly
                                               {"sum(1/3,n,2,21)", "20|3" + kClosingBlock},
                                               {"sum(0.5,n,1,3)", "3|2" + kClosingBlock}});
}

// A term with names is carried as the text the line writes for it, in both modes: the fraction
// walk read b^2 as ^(b2) and answered x with a message of its stack. A number in scientific
// notation is refused as the line refuses it (n*1e2 was summed as e2+2*e2).
TEST(SeriesCommands, TermsWithNames) {
    const std::string scientific = "hint> 1e2 is written in scientific notation, which a line does not read: write "
                                   "1*10^2.\n" + kClosingBlock;
    const std::vector<TranscriptRow> refused = {
        {"sum(n*1e2,n,1,2)", scientific},
        {"printSeries(1e2*n,n,1,2,;)", scientific},
        {"sum(1e2,n,1,2)", scientific},
    };
    expectTranscriptAfter({}, refused);
    expectTranscriptAfter({":mode fraction"}, refused);
    expectTranscriptAfter({}, {{"sum(a,n,1,3)", "a+a+a" + kClosingBlock},
                               {"printSeries(n*x,n,1,3,;)", "x;2*x;3*x;\n" + kClosingBlock}});
    expectTranscriptAfter({":mode fraction"},
                          {{"sum(a,n,1,3)", "(a+a+a)" + kClosingBlock},
                           {"sum(b^2,n,1,3)", "(b^2+b^2+b^2)" + kClosingBlock},
                           {"sum(n*x,n,1,3)", "(x+2*x+3*x)" + kClosingBlock},
                           {"sum(1/n+a,n,1,3)", "(3*2*a+3*2*a+9+2*3*a+2)|6" + kClosingBlock},
                           {"printSeries(a,n,1,3,;)", "a;a;a;\n" + kClosingBlock},
                           {"printSeries(n/2+a,n,1,3,;)", "(1+2*a)|2;(1+a);(3+2*a)|2;\n" + kClosingBlock},
                           // the terms without names keep the fraction walk
                           {"sum((n/2)^2,n,1,4)", "15|2" + kClosingBlock},
                           {"printSeries(sin(n),n,1,2,;)", "0.84147098;0.90929743;\n" + kClosingBlock}});
}

TEST(SeriesCommands, PrintSeries) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(calculator, {
                                         {"printSeries(n^2,n,1,5)", "1,4,9,16,25,\n" + kClosingBlock},
                                         {"printSeries(n^2,n,1,5,\\b)", "1 4 9 16 25 \n" + kClosingBlock},
                                         {"printSeries(n^2,n,1,5,\\null)", "1491625\n" + kClosingBlock},
                                         {"printSeries(n,n,1,3,\\n)", "1\n2\n3\n\n" + kClosingBlock},
                                         {"printSeries(2,n,1,3)", "2,2,2\n\n" + kClosingBlock},
                                         {"printSeries(n,n,1,10000000000)",
                                          "Error: a series is limited to 1000000 terms.\n" + kClosingBlock},
                                         {"printSeries(n,n,1,2.5)", "hint> 2.5 is not a decimal integer.\n" + kClosingBlock},
                                         {"printSeries(n,n,1,3,;,x)", kPrintUsage},
                                         {"printSeries(1-n^2,n,-3,3)", "-8,-3,0,1,0,-3,-8,\n" + kClosingBlock},
                                         {"printSeries(2n,n,1,3)", "2,4,6,\n" + kClosingBlock},
                                         {"printSeries(n^-1,n,1,3)", pairRefused("1, 2")},
                                     });
}

TEST(SeriesCommands, PrintRecursiveSeries) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(
        calculator,
        {
            {"printRecursiveSeries(x/2,x,2,5,\\n)", "2\n1\n0.5\n0.25\n0.125\n\n" + kClosingBlock},
            {"printRecursiveSeries(x+1,x,1,5,;,linenumber)", "[1]\t1;[2]\t2;[3]\t3;[4]\t4;[5]\t5;\n" + kClosingBlock},
            {"printRecursiveSeries(x+1,x,1,3,\\b,plain)", "(1) (1)+1 ((1)+1)+1 \n" + kClosingBlock},
            {"printRecursiveSeries(a_{n+1}==(a_n+n+1)/(1+a_n*(n+1)),a_3=2,5)",
             "initialValue=(2)\n2,0.66666667,1.30769230,0.82608696,1.15384615,\n" + kClosingBlock},
            // no "=" in the initial condition: the first term is 1, nothing echoed
            {"printRecursiveSeries(a_{n+1}==a_n+1,a_1,3)", "1,2,3,\n" + kClosingBlock},
            // the count is an integer from 1 on (it was narrowed to 32 bits, or read from "abc")
            {"printRecursiveSeries(x+1,x,1,4294967297)",
             "hint> 4294967297 is out of range: an integer from 1 to 2147483647 is needed here.\n" + kClosingBlock},
            {"printRecursiveSeries(x/2,x,2,abc)",
             "hint> abc is out of range: an integer from 1 to 2147483647 is needed here.\n" + kClosingBlock},
            {"printRecursiveSeries(x/2,x,2,0)",
             "hint> 0 is out of range: an integer from 1 to 2147483647 is needed here.\n" + kClosingBlock},
            {"printRecursiveSeries(x+1,x,1,2000000)", "Error: a series is limited to 1000000 terms.\n" + kClosingBlock},
            {"printRecursiveSeries(x/2,x,,3)", kWrongShape + kRecursiveUsage},
            {"printRecursiveSeries(1,2,3,4,5,6,7,8)", kRecursiveUsage},
            // a negative index and a fraction term go in bracketed
            {"printRecursiveSeries(a_{n+1}==a_n*n^2,a_{-2}=1,4)", "initialValue=(1)\n1,4,4,0,\n" + kClosingBlock},
            // a term without a finite value ends the listing: the terms after it were formulas of
            // Inf that doubled at every step (thirty of them did not end)
            {"printRecursiveSeries(1/x,x,0,30)",
             "0,\nError: the term 2 has no finite value; the series stops there.\n" + kClosingBlock},
            // nor is a refused step computed on as a text ((Warning> n is too big.)^2000000...)
            {"printRecursiveSeries(x^2000000,x,10,3)",
             "10,\nError: the term 2 is not computed: Warning> n is too big.\n" + kClosingBlock},
            // an iteration with two operators side by side is refused as the line refuses it (its
            // terms were the texts ((2))^-1, ...); a plain series writes the texts it asks for
            {"printRecursiveSeries(x^-1,x,2,3)", pairRefused("1, 2")},
            {"printRecursiveSeries(a_{n+1}==a_n*-2,a_1=1,3)", pairRefused("3, 4")},
            {"printRecursiveSeries(x*-1,x,2,2,;,plain)", "(2);(2)*-1;\n" + kClosingBlock},
            {":mode fraction", "Switch into fraction calculating mode.\ne.g., 1/2+1/3 will return 5/6\n\n" +
                                   texts::prompt},
            {"printRecursiveSeries(x^2,x,2/3,3)", "2|3,4|9,16|81,\n" + kClosingBlock},
            {"printRecursiveSeries(1/x-1,x,1,30)",
             "1|1,0,\nError: the term 3 has no finite value; the series stops there.\n" + kClosingBlock},
            // complex terms are computed on as the complex numbers they are: the fraction walk
            // took 2i*(1+i) for two values, the sum of i^n was the text (^(i0)+^(i1)+...) and the
            // sum of 1/(n+i) a text of terms that read as another value
            {"printRecursiveSeries(x*(1+i),x,1,5)", "1|1,1+i,2i,-2+2i,-4,\n" + kClosingBlock},
            {"printRecursiveSeries(1/(x+i),x,1,4)", "1|1,1|2-1|2i,1-i,1,\n" + kClosingBlock},
            // however long their parts grow on the way (-1.00000000i: the product kept 8 decimals)
            {"printRecursiveSeries(x*((1|3)^15000+i)*((1|7)^10000+i)-x*(1|3)^15000*(1|7)^10000-x*((1|3)^15000+(1|7)^"
             "10000)*i,x,i,3)",
             "i,-i,i,\n" + kClosingBlock},
            {"sum(i^n,n,0,5)", "1+i" + kClosingBlock},
            {"sum(1/(n+i),n,1,2)", "9|10-7|10i" + kClosingBlock},
            {"sum((1+i)/n,n,1,3)", "11|6+11|6i" + kClosingBlock},
        });
}

// The argument text must end with its last ")" (the line entry lets no such line through,
// so the handlers are called directly): the diagnostic lines, the hint, the usage.
TEST(SeriesCommands, TextNotEndingInItsLastBracket) {
    Calculator calculator;
    const std::string diagnostics;
    for (const auto &[name, usageText] : {std::pair{"sum", kSumUsage}, std::pair{"printSeries", kPrintUsage},
                                          std::pair{"printRecursiveSeries", kRecursiveUsage}}) {
        calculator.commandText = std::string(name) + "(n,n,1";
        find_builtin_command(name)->handler(calculator);
        EXPECT_EQ(calculator.output.str(), diagnostics + kWrongShape + usageText) << name;
    }
}

}  // namespace
