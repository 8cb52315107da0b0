// The number-base, digit and rounding commands as the terminal shows them.
#include <gtest/gtest.h>

#include "handler_test_support.h"

namespace {

using namespace handler_texts;

TEST(ConversionCommands, Transcript) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectHandlerTranscript(
        calculator,
        {
            {"xor(101,11)", answer("110")},
            {"xor(1,0)", answer("1")},
            {"xor(102,1)", hint("102 or 1 is not a binary number.")},
            {"xor(,1)", hint(" or 1 is not a binary number.")},
            {"xor(1)", shapeHint},
            // a sign or a point has no bit to pair with
            {"xor(1.1,1)", hint("1.1 or 1 is not a binary number.")},
            {"xor(101,-11)", hint("101 or -11 is not a binary number.")},
            {"trimzeros(+007.500)", answer("7.5")},
            {"trimzeros(1a)", hint("1a contains non digit char.")},
            {"round(2.5)", answer("3")},
            {"round(2.49)", answer("2")},
            {"round(-2.5)", answer("-3")},
            {"round(-0.4)", answer("0")},  // a zero has no sign
            // Inner brackets belong to the argument, an expression rounded at its value. A text
            // that is no number is refused: the hint is the whole answer, never followed by a count.
            {"round((2.5))", answer("3")},
            {"round(7/2)", answer("4")},
            {"round(abc)", hint("abc contains non digit char, it is regarded as a string.")},
            {"round()", hint(" contains non digit char, it is regarded as a string.")},
            {"ceil(-2.5)", answer("-2")},
            {"floor(-2.5)", answer("-3")},
            {"ceil(2.01)", answer("3")},
            {"floor(7)", answer("7")},
            {"floor(ab)", hint("ab contains non digit char, it is regarded as a string.")},
            {"ceil(1|2)", answer("1")}, // a fraction is a number in every mode
            {"octal2decimal(017)", answer("15")},
            {"octal2decimal(17)", answer("The first character of 17 should be `0`.")},
            {"octal2decimal(-017)", answer("-15")},
            {"hex2decimal(0xff)", answer("255")},
            {"hex2decimal(ff)", answer("ff is NOT a valid hexadecimal number.")},
            {"hex2decimal(-0xff)", answer("-255")},
            {"hex2decimal(-ff)", answer("-ff is NOT a valid hexadecimal number.")},
            {"hex2decimal()", shapeHint},
            {"decimal2octal(8)", answer("010")},
            {"decimal2octal(+8)", answer("+8 is NOT a valid decimal integer.")},
            {"decimal2octal(8a)", hint("8a is not a decimal number.")},
            {"decimal2hex(255)", answer("0xff")},
            {"decimal2hex(-255)", hint("-255 is not a decimal integer.")},
            {"decimal2hex()", shapeHint},
            {"decimal2binary(10)", answer("1010")},
            {"decimal2binary(x)", hint("x is not a decimal number.")},
            {"decimal2any(255,16)", answer("0xff")},
            {"decimal2any(-255,2)", answer("-11111111")},
            {"decimal2any(35,36)", answer("z")},
            {"decimal2any(255,sixteen)", hint("sixteen contains non digit char.")},
            {"any2decimal(zz,36)", answer("1295")},
            // letters of base-36 digits that spell the operator's name are digits there
            {"decimal2any(29389,36)", answer("mod")},
            {"any2decimal(mod,36)", answer("29389")},
            {"any2decimal(1mod1,36)", answer("2737621")},
            {"any2decimal(10,7 mod 4)", answer("3")},
            {"any2decimal(12,2)", answer("12 is NOT a valid p-base number, where p <=36.")},
            // Bases outside 2 to 36 are refused before the engine divides by them.
            {"any2decimal(11,1)", hint("1 is out of range: an integer from 2 to 36 is needed here.")},
            {"decimal2any(11,0)", hint("0 is out of range: an integer from 2 to 36 is needed here.")},
            {"decimal2any(11,37)", hint("37 is out of range: an integer from 2 to 36 is needed here.")},
            {"decimal2any(11,18446744073709551618)",
             hint("18446744073709551618 is out of range: an integer from 2 to 36 is needed here.")},
            {"decimal2any(11,)", hint(" contains non digit char.")},
            {"decimal2any(,2)", shapeHint},
            {"binary2decimal(101.1)", answer("5.5")},
            {"binary2decimal(102)", hint("102 is not a binary number.")},
            {"binary2decimal(1a)", hint("1a contains non digit char.")},
            {"binary2graycode(1011)", answer("1110")},
            {"binary2graycode(1.1)", hint("1.1 contains non digit char.")},
            {"graycode2binary(1110)", answer("1011")},
            {"graycode2binary(12)", hint("12 is not a binary number.")},
            {"decimalToFraction(0.75)", answer("3|4")},
            {"decimalToFraction(2)", answer("2|1")},
            {"decimalToFraction(1/4+1/2)", answer("3|4")},
            {"decimalToFraction((9/8)*(8/12)*12)", answer("9|1")},
            {"decimalToFraction(-0.5)", answer("-1|2")},
            {"decimalToFraction(x)", hint("x is not a decimal number.")},
            {"decimal2fraction(2.5)", answer("2+1|2==5|2")},
            {"decimal2fraction(-2.5)", answer("-(2+1|2)==-(5|2)")},
            {"decimal2fraction()", shapeHint},
        });
}

// A handler's answer replaces the one before, and a hint ends with exactly one prompt.
TEST(ConversionCommands, OneAnswerOnePrompt) {
    Calculator calculator;
    calculator.setOperatorChars();
    calculator.core.setPrecision(kHandlerPrecision);
    processInputLine("decimal2hex(255)", calculator);
    processInputLine("decimal2hex(z)", calculator);
    const std::string shown = shownText(calculator);
    EXPECT_EQ(shown, hint("z is not a decimal integer."));
    EXPECT_EQ(shown.find(texts::prompt), shown.size() - texts::prompt.size());
}

// An argument written as an expression is computed before the command reads it, on every family
// of commands; a typed negative number is still read by the command's own rules.
TEST(CommandArguments, ExpressionsAreComputedFirst) {
    InScratchFolder scratch; // print3x1Maps writes its file
    Calculator calculator;
    calculator.setOperatorChars();
    const std::string block = "\n" + texts::rule + "\n\n" + texts::prompt;
    expectHandlerTranscript(
        calculator,
        {
            {"decimal2hex(10^40)", answer("0x1d6329f1c35ca4bfabb9f5610000000000")},
            {"decimal2any(10^3,36)", answer("rs")},
            {"decimal2any(255,4*4)", answer("0xff")},
            {"decimal2binary(2^10)", answer("10000000000")},
            {"trimzeros(1/4)", answer("0.25")},
            {"fibonacci(10^2)", "\nF(100) = 354224848179261915075\n" + block},
            {"fibonacci(2*5,yes)", "\n0,1,1,2,3,5,8,13,21,34,55,\n\n" + texts::rule + "\n\nF(10) = 55\n" + block},
            {"Farey(2+1)", "out> (0/1,1/3,1/2,2/3,1/1)\n\nTotal = 5\n" + block},
            {"print3x1Maps(1,1+1)", "1\n\n2-->1\n\n\n>> "},
            {"sum(k,k,1,2*5)", "55" + block},
            {"decimal2hex(-255)", hint("-255 is not a decimal integer.")},
        });
}

} // namespace
