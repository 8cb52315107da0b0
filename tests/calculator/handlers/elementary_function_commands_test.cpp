// The elementary-function commands as the terminal shows them.
#include <gtest/gtest.h>

#include "handler_test_support.h"

namespace {

using namespace handler_texts;

// An angle holding a call that was not computed, as a product written without "*", is said so
// as on the expression road (it was written back as a symbol: sin(5pi()/6) while
// sin(5*pi()/6) answers); an angle in a name stays symbolic. The argument of exp, ln and sqrt
// likewise (they answered "the input is wrong" or "2pi() is not a valid infix expression").
TEST(ElementaryFunctionCommands, CallsInsideAnAngleNotComputed) {
    expectTranscriptAfter({}, {
                                  {"sin(5pi()/6)", texts::uncomputedCall("pi()")},
                                  {"tan(5pi()/6)", texts::uncomputedCall("pi()")},
                                  {"cos(2sqrt(2))", texts::uncomputedCall("sqrt(2)")},
                                  {"sqrt(2pi())", texts::uncomputedCall("pi()")},
                                  {"exp(2pi())", texts::uncomputedCall("pi()")},
                                  {"ln(3sqrt(2))", texts::uncomputedCall("sqrt(2)")},
                                  {"sqrt(2*pi())", "2.50662827"},
                                  {"sin(5*pi()/6)", "0.50000000"},
                                  {"sin(x)", answer("sin(x)")},
                              });
}

TEST(ElementaryFunctionCommands, Transcript) {
    Calculator calculator;
    calculator.setOperatorChars();
    // Square roots are written to the precision, exact or not.
    const std::string two = "2." + std::string(kHandlerPrecision, '0');
    const std::string half = "0.5" + std::string(kHandlerPrecision - 1, '0');
    expectHandlerTranscript(calculator,
                            {
                                {"sin(0)", answer("0")},
                                {"sin(1/6pi)", answer("(1/2)")},
                                {"cos(pi)", answer("-1")},
                                // texts that denote the value
                                {"tan(1/4pi)", answer("1")},
                                {"cot(1/4pi)", answer("1")},
                                {"tan(1/3pi)", answer("sqrt(3)")},
                                {"tan(1/6pi)", answer("sqrt(3)/3")},
                                {"cot(1/6pi)", answer("sqrt(3)")},
                                {"tan(5/12pi)", answer("2+sqrt(3)")},
                                {"tan(1/5pi)", answer("sqrt(5-2*sqrt(5))")},
                                
                                {"tan(x)", answer("sin(x)/cos(x)")},
                                {"sin(1/12pi)", answer("(sqrt(6)-sqrt(2))/4")},
                                {"cos(1/8pi)", answer("sqrt(2+sqrt(2))/2")},
                                {"sin(30d)", answer("(1/2)")},
                                {"sin()", shapeHint},
                                {"cos()", shapeHint},
                                {"exp()", answer("1")},
                                {"exp(0)", answer("1")},
                                {"exp(x)", hint("x contains non digit char.")},
                                {"ln(1)", answer("0")},
                                {"log(1)", answer("0")},
                                {"ln(0)", answer("-∞")},
                                {"ln(-1)", "Error: -1 is less than zero." + closing},
                                {"log(2^0)", answer("0")},
                                {"exp(10^10)", "Error> exp(10000000000) would have more than 120000 digits." + closing},
                                {"ln()", shapeHint},
                                {"sqrt(4)", answer(two)},
                                // a quotient is a number, as at every precision; n|d is a fraction
                                {"sqrt(1/4)", answer(half)},
                                {"sqrt(1|4)", answer("1|2")},
                                {"sqrt(2+2)", answer(two)},
                                {"sqrt(-4)", answer(two + "*i")},
                                {"sqrt((1+3))", answer(two)},
                                {"sqrt(abc)", hint("abc is not a valid infix expression.")},
                                {"sqrt()", shapeHint},
                                {"sqrtn(8,3)", answer("2")},
                                {"sqrtn(-8,3)", answer("-2")},
                                {"sqrtn(8,x)", hint("8 or x contains non digit char.")},
                                {"sqrtn(8,0)", hint("0 is out of range: an integer from 1 to "
                                                    "9223372036854775807 is needed here.")},
                                {"sqrtn(8,18446744073709551617)",
                                 hint("18446744073709551617 is out of range: an integer from 1 to "
                                      "9223372036854775807 is needed here.")},
                                {"sqrtn(8)", shapeHint},
                                {"pi(10)", answer("4")},
                                {"pi(10.9)", answer("4")},
                                {"pi(100)", answer("25")},
                                {"pi(-5)", hint("-5 is NOT a positive number.")},
                                // a refusal is the whole answer, not a value
                                {"pi(10000000000)",
                                 hint("The bound 10000000000 is too large: primes are sieved below 4294967296.")},
                                {"deg2rad(30)", answer("1/6pi")},
                                {"deg2rad(0)", answer("0")},
                                {"deg2rad(-90)", answer("-1/2pi")},
                                {"deg2rad()", shapeHint},
                            });
}

} // namespace
