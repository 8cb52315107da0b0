// Transcripts of the factorisation commands (factorise, Factorise, Factorise_analysis,
// firstfactor, tau, biggest_factor, mobius, EulerVarphi, q_duanwu, q_DuanwuPlus) and of the
// factorial, binomial and digit-reversal commands (factorial, Factorial, binom, reverse,
// reverse_plus).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "number_command_support.h"

using namespace numbers;

TEST(FactorisationCommands, Transcript) {
    HandlerCalculator h;
    expectTranscript(
        h.calculator,
        {
            // the engine's printed forms come first; a line that repeats the answer is not shown
            {"factorise(360)", answer("2*2*2*3*3*5")},
            {"factorise(2^10-1)", "in> 2^10-1\n\nout> 1023\n" + answer("3*11*31")},
            {"factorise((2+3)*4)", "in> (2+3)*4\n\nout> 20\n" + answer("2*2*5")}, // brackets inside the call
            {"factorise(0)", hint("0 is not a positive integer.")},
            {"factorise(x)", hint("x is not a valid infix expression.")},
            {"Factorise(360)", "360 == 2*2*2*3*3*5\n2^3*3^2*5^1\n" + answer("360 == 2^3*3^2*5")},
            {"Factorise(7)", "7 == 7\n" + answer("7 == 7^1")},
            {"Factorise_analysis(50)", answer("50 == 2 * 5^2\n\n\tdelta(50) = 3\n\tepsilon(50) = 0\n\txi(50) = 1")},
            {"Factorise_analysis(1)", answer("1 == 1\n\n\tdelta(1) = 1\n\tepsilon(1) = 1\n\txi(1) = -1")},
            {"Factorise(5!)", "in> 5!\n\nout> 120\n120 == 2*2*2*3*5\n2^3*3^1*5^1\n" + answer("120 == 2^3*3*5")},
            {"Factorise(x)", hint("x contains non digit char, it is regarded as a string.")},
            {"tau(360)", answer("24")},
            {"tau(5!)", "in> 5!\n\nout> 120\n" + answer("16")},
            {"tau(0)", hint("0 is not a positive integer.")},
            {"biggest_factor(360)", answer("5")},
            {"mobius(30)", answer("-1")},
            {"mobius(12)", answer("0")},
            {"mobius(6)", answer("1")},
            {"mobius(7)", answer("-1")},
            {"mobius(0)", hint("0 is not a positive integer.")},
            {"mobius(-6)", "in> 0-6\n\nout> -6\n" + hint("-6 is not a positive integer.")},
            {"firstfactor(91)", "7" + closing},
            {"firstfactor(97)", "97" + closing},
            {"firstfactor(0)", hint("0 is not a positive integer.")},
            {"firstfactor(x)", hint("x contains non digit char.")},
            {"EulerVarphi(36)", answer("12")},
            {"EulerVarphi(1)", answer("1")},
            {"EulerVarphi(2.5)", hint("2.5 is not a positive integer.")},
            {"EulerVarphi(0)", hint("0 is not a positive integer.")},
            {"EulerVarphi(x)", hint("x contains non digit char, it is regarded as a string.")},
            {"q_duanwu(12)", "12==2*2*3\n223==223\n\n" + answer("2")},
            {"q_DuanwuPlus(12)", "12==2*2*3\n2+2+3==7\n\n" + answer("2")},
            {"q_duanwu(+12)", "12==2*2*3\n223==223\n\n" + answer("2")},
            {"q_duanwu(7)", "7==7\n\n" + answer("1")},
            {"q_duanwu(-12)", hint("-12 is not a decimal number.")},
            {"q_duanwu(0)", hint("0 is not a positive integer.")},
            // 4 = 2*2 sums to 4 again
            {"q_DuanwuPlus(4)", "4==2*2\nStopped at 4, met before: the walk repeats.\n\n" + answer("1")},
        });
}

// A value that is no positive integer is refused before any factoriser sees it.
TEST(FactorisationCommands, FractionsAreRefused) {
    HandlerCalculator h(8);
    expectTranscript(h.calculator, {
                                       {"factorise(1/3)", "in> 1/3\n\nout> 0.33333333\n" +
                                                              hint("0.33333333 is not a positive integer.")},
                                       {"Factorise_analysis(360)", answer("360 == 2^3 * 5 * 3^2\n\n"
                                                                          "\tdelta(360) = 2\n\tepsilon(360) = 0\n"
                                                                          "\txi(360) = 0")},
                                       {"tau(1|2)", "in> 1|2\n\nout> 0.5\n" + hint("0.5 is not a positive integer.")},
                                   });
}

TEST(FactorialCommands, Transcript) {
    HandlerCalculator h;
    expectTranscript(h.calculator,
                     {
                         {"factorial(5)", answer("120")},
                         {"factorial(0)", answer("1")},
                         {"factorial(5.0)", hint("5.0 contains non digit char.")},
                         {"factorial()", hint(" contains non digit char.")},
                         {"Factorial(10)", "expr = 2^8*3^4*5^2*7^1\n\n" + answer("3628800")},
                         {"Factorial(0)", answer("1")},
                         {"Factorial(1)", answer("1")},
                         {"binom(5,2)", answer("10")},
                         {"binom(5,0)", answer("1")},
                         {"binom(5,5)", answer("1")},
                         {"binom(2,5)", answer("0")},
                         // n around 2^31, 2^32, 2^63 and 2^64 and past the machine words
                         {"binom(2147483648,2)", answer("2305843008139952128")},
                         {"binom(4294967296,2)", answer("9223372034707292160")},
                         {"binom(9223372036854775808,2)", answer("42535295865117307928310139910543638528")},
                         {"binom(18446744073709551615,2)", answer("170141183460469231704017187605319778305")},
                         {"binom(18446744073709551616,2)", answer("170141183460469231722463931679029329920")},
                         {"binom(18446744073709551616,18446744073709551614)",
                          answer("170141183460469231722463931679029329920")},
                         {"binom(100000000000000000000,2)", answer("4999999999999999999950000000000000000000")},
                         // too large an answer is refused, without "out> "
                         {"binom(100000000000000000000,1000000)", "Warning> n is too big." + closing},
                         {"binom(x,2)", answer("(x)!/((2)!*(x-2)!)")},
                         // no k below 0 is chosen (never a formula of negative factorials); a
                         // negative n chooses with the sign of (-1)^k
                         {"binom(7,-2)", answer("0")},
                         {"binom(x,-1)", answer("0")},
                         {"binom(-5,2)", answer("15")},
                         {"binom(-5,3)", answer("-35")},
                         {"binom(-1,0)", answer("1")},
                         {"binom(,2)", shapeHint},
                         {"binom(12,18,5)", shapeHint},
                         // n no integer: the k factors from n down over k!, rounded once (gp's
                         // binomial); a k no integer is refused
                         {"binom(25.975,4)", answer("14888.945743505859375")},
                         {"binom(3|12,2)", answer("-0.09375")},
                         {"binom(-2.5,3)", answer("-6.5625")},
                         {"binom(1/3,0)", answer("1")},
                         {"binom(2.5,1.5)", hint("1.5 is not a decimal integer.")},
                         // an argument computed is its exact value; a complex one is refused first
                         {"binom(-30,4!+9)", answer("-409894288378212890")},
                         {"binom(3/2,32 mod 8)", answer("1")},
                         {"binom(3+7i,-30)", hint("3+7i contains non digit char.")},
                         // a call that gave no number is no name of a formula of factorials
                         {"binom(Jacobi(0,2i),1)", hint("Jacobi(0,2i) contains non digit char.")},
                         {"binom(1/3,20000)", "Warning> n is too big." + closing},
                         {"reverse(abc)", answer("cba")},
                         // read before the minus was rewritten
                         {"reverse(-1.5)", answer("5.1-")},
                         {"reverse_plus(123,45)", "hint> 321+54\n" + answer("375")},
                         {"reverse_plus(-12,3.5)", "hint> (-21)+5.3\n" + answer("-15.7")},
                         {"reverse_plus(1a,2)", hint("1a or 2 contains non digit char.")},
                     });
}

// In polynomial mode the n - k of a binomial of texts is a polynomial in the main variable; in
// fraction mode a binomial of a fraction is that fraction.
TEST(FactorialCommands, BinomialsByMode) {
    const std::pair<int32_t, std::vector<TranscriptRow>> modes[] = {
        {kPolynBit,
         {
             {"binom(x+3,2)", answer("(x+3)!/((2)!*(x^1+1)!)")},
             {"binom(2x,x)", answer("(2x)!/((x)!*(x^1)!)")},
             {"binom(x^2,x-1)", answer("(x^2)!/((x-1)!*(x^2-1x^1+1)!)")},
             {"binom(3+7i,-30)", hint("3+7i contains non digit char.")},
             {"binom(-30,4!+9)", answer("-409894288378212890")},
         }},
        {kFractionBit,
         {
             {"binom(1/4,2)", answer("-3|32")},
             {"binom(-5/2,3)", answer("-105|16")},
             {"binom(25.975,4)", answer("304925608827|20480000")},
         }},
    };
    for (const auto &[mode, rows] : modes) {
        HandlerCalculator h;
        h.calculator.core.setMode(mode);
        expectTranscript(h.calculator, rows);
    }
}
