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

// e^x of a whole x at a high precision: the series' ratio keeps room for the value's integer
// digits, which a cut at the precision's digits alone took from its last decimals (from the
// 900th on for e^360).
TEST(ElementaryFunctionCommands, ExpOfAWholeNumberAtAHighPrecision) {
    const std::string value =
        "221826529753855539998966590355866991914541655541670714145209173641068835423938118917626349209916"
        "1305456370634866869456599324653490020485859733959481571336669.8739861863890592591170979355699439"
        "991560614750355729241207620433557888996835460489768151632895116780037930075463894828879664792328"
        "277935332314765139363755342583978776792886397979211773623625162099529730339158927015387985355731"
        "020964620019113313404223287783830994576128220805717509600045096650256512797992742461439236013447"
        "989600883507812235031143237104662384796799220778162995708794975705641201095210348579079314934927"
        "177131531576485171936530002642489152826471358323360711076686707799940927716173632855221646367358"
        "897448316227073671158106389836806839430476141503939276973386075337822395100918659481288781261892"
        "395665463045905661130442443656157534582667987380415915123629292982535664611224190936393918340615"
        "789875261847313921523273544850339738156245942036105871933815065921963855911542542604481595877249"
        "559890882693417766627862993631306211978683908304718524718592806429212900341754855928695465438988"
        "511178697930462539672672832776864803764593584352284692519022357886754732211680165391743092660329"
        "703708";
    expectTranscriptAfter({"setprecision(1000)"}, {{"exp(360)", value}});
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
