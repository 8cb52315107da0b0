// A typed line in numerical mode shows every decimal right: its steps compute with guard
// digits and the answer is rounded once to the precision. Each class of line is typed on both
// roads where it has two: the script attempt and, with the cmd mode on, the engine's own
// evaluation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator_test_support.h"
#include "handler_test_support.h"
#include "kscript.h"
#include "engine/pi_digits.h"
#include "session/script_machine.h"

namespace {

using texts::engineAnswer;
using texts::scriptAnswer;

const std::string kClosing = "\n\n" + texts::rule + "\n\n" + texts::prompt;

// A numerical expression with its value: typed as it is, then again in cmd mode, where the
// engine answers it.
struct Numerical {
    const char *typed;
    const char *value;
};

void expectBothRoads(int precision, const std::vector<Numerical> &rows) {
    Calculator calculator;
    calculator.setOperatorChars();
    calculator.core.setPrecision(precision);
    std::vector<TranscriptRow> script, engine;
    for (const Numerical &row : rows) {
        script.push_back({row.typed, scriptAnswer(row.value)});
        engine.push_back({row.typed, engineAnswer(row.value)});
    }
    expectTranscript(calculator, script);
    expectTranscript(calculator, {{":mode cmd", "Switch into cmd mode.\n\n" + texts::prompt}});
    expectTranscript(calculator, engine);
}

TEST(TypedPrecision, IntermediateValuesKeepGuardDigits) {
    // Before, each step kept the precision and the products kept every digit of the rounded
    // steps: (1/3)*(1/3) was 0.1111111088888889, (2/3)^5 0.13168724609053501234...
    expectBothRoads(8, {
                           {"(2/3)^5", "0.13168724"},
                           {"(1/3)*(1/3)", "0.11111111"},
                           {"(1/7)*7", "1.00000000"},
                           {"1/3+1/6", "0.50000000"},
                           {"-(1/3)*(1/3)", "-0.11111111"},
                           {"(0-1)/3*0.000000001", "0.00000000"}, // rounds to zero: no sign
                           {"1/3*10^20", "33333333333333333333.33333333"},
                           {"3^(0-2)", "0.11111111"},
                       });
    expectBothRoads(30, {{"(211/113)^7", "79.145838166480390800130450794965"}});
    expectBothRoads(3, {{"2^(1/2)*1000", "1414.214"}});
    // A rounded quotient divided back out of its product is the exact value: shown as it ends
    // on both roads (the script's showed the precision's zeros, 98.250000000000).
    expectBothRoads(12, {
                            {"(8/60)*(786/8)/(8/60)", "98.25"},
                            {"(786/8)+(8/60)*(786/8)/(8/60)", "196.50"},
                            {"(484/8)+(60/890)*(484/8)/(60/890)", "121.0"},
                            {"(1/3)*(995/4)*3", "248.750000000000"},
                        });
    expectBothRoads(16, {{"(995/4)+(7/9)*(995/4)/(7/9)", "497.50"}});
}

TEST(TypedPrecision, ExactLinesAreShownWhole) {
    // Nothing rounded: the answer keeps all its digits, past the precision too, less only the
    // zeros the guard digits wrote.
    expectBothRoads(8, {
                           {"12345*6789", "83810205"},
                           {"0.5^20", "0.00000095367431640625"},
                           {"1.5*1.5", "2.25"},
                           {"1/4", "0.25"},
                           {"4^(1/2)", "2"},
                           {"2^200", "1606938044258990275541962092341162602522202993782792835301376"},
                       });
}

// Lines that hold a call, which the script answers on both roads: typed in the default mode and
// again in cmd mode.
void expectInBothModes(int precision, const std::vector<TranscriptRow> &rows) {
    for (const char *mode : {":mode numerical", ":mode cmd"}) {
        Calculator calculator;
        calculator.setOperatorChars();
        captureStdout([&] { processInputLine(mode, calculator); });
        shownText(calculator);
        calculator.core.setPrecision(precision);
        expectTranscript(calculator, rows);
    }
}

TEST(TypedPrecision, QuotientsAndRootsAreShownToThePrecision) {
    // A quotient or root that ends past the precision's decimals is rounded there all the same:
    // 1/16 was 0.0625 at precision 1, the quotient below had nine decimals at precision 8.
    expectBothRoads(1, {
                           {"1/16", "0.1"},
                           {"3/8+1", "1.4"},
                           {"0-1/16", "-0.1"},
                           {"1/32", "0.0"},
                           {"2^(0-4)", "0.1"},
                           {"0.0625^(1/2)", "0.3"},
                           {"0.5^4", "0.0625"},  // a power of the number typed: whole
                       });
    expectBothRoads(8, {
                           {"2208731745031586097077856778570433.779497594/6",
                            "368121957505264349512976129761738.96324960"},
                           {"1/16", "0.0625"},
                       });
    expectInBothModes(1, {{"sqrt(0.0625)", "0.3"}, {"sqrt(1/16)*2", scriptAnswer("0.5")}});
}

TEST(TypedPrecision, TiesReachedThroughFunctionsGoAwayFromZero) {
    // 5/10^9 at precision 8 is a tie, whichever functions its value passed through: exp(ln(5))
    // came out a hair below 5 and was shown 0.00000000.
    expectInBothModes(8, {
                             {"exp(ln(5))/10^9", scriptAnswer("0.00000001")},
                             {"ln(exp(5))/10^9", scriptAnswer("0.00000001")},
                             {"sqrt(5)^2/10^9", scriptAnswer("0.00000001")},
                             {"0-exp(ln(5))/10^9", scriptAnswer("-0.00000001")},
                             {"sin(pi()/6)*3/10^8", scriptAnswer("0.00000002")},
                             {"exp(ln(5))/10^9+1", scriptAnswer("1.00000001")},
                         });
}

TEST(TypedPrecision, TheLastAnswerIsTheOneShown) {
    // "_" recalls the engine's last answer, which the guard digits wrote.
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(calculator, {
                                     {"(1/3)*(1/3)", scriptAnswer("0.11111111")},
                                     {"_", texts::lastAnswer("0.11111111")},
                                     {"sqrt(4)", "2.00000000"}, // exact: the guard digits' zeros go
                                     {"_", texts::lastAnswer("2.00000000")},
                                 });
}

TEST(TypedPrecision, FunctionsInsideExpressions) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(calculator, {
                                     {"sin(1)^2+cos(1)^2", scriptAnswer("1.00000000")},
                                     {"exp(2)*2", scriptAnswer("14.77811220")},
                                     {"exp(0.5)+exp(0.5)", scriptAnswer("3.29744254")},
                                     {"exp(1.0)+sin(1)", scriptAnswer("3.55975281")},
                                     {"pi()*2", scriptAnswer("6.28318531")},
                                     {"sqrt(2)*sqrt(2)", scriptAnswer("2.00000000")},
                                     {"ln(2)*3", scriptAnswer("2.07944154")},
                                     {"setprecision(3)", "3"},
                                     {"sqrt(2)*1000", scriptAnswer("1414.214")},
                                     // e^(100/3) has 15 integer digits: the quotient needs as many more
                                     {"exp(100/3)", "299559246914181.864"},
                                 });
}

// Square roots whose radicand fits four words and those past them (2^64, 2^128 and 10^38 near
// the edge), sines and cosines of short angles at scales on both sides of the short sums (the
// precision 28 and 29), signs and zeros: every decimal right on either road.
TEST(TypedPrecision, ShortRootsAndSinesOnBothSidesOfTheirShortRoads) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(calculator, {
                                     {"sqrt(0)", "0.00000000"},
                                     {"sqrt(2)", "1.41421356"},
                                     {"sqrt(-2)", "1.41421356*i"},
                                     {"sqrt(18446744073709551616)", "4294967296.00000000"},
                                     {"sqrt(18446744073709551615)", "4294967296.00000000"},
                                     {"sqrt(340282366920938463463374607431768211456)", "18446744073709551616.00000000"},
                                     {"sqrt(340282366920938463463374607431768211455)", "18446744073709551616.00000000"},
                                     {"sqrt(99999999999999999999999999999999999999)", "10000000000000000000.00000000"},
                                     {"sqrt(0.000000001)", "0.00003162"},
                                     {"sin(0)", "0"},
                                     {"sin(1)", "0.84147098"},
                                     {"sin(-1)", "-0.84147098"},
                                     {"cos(1.5)", "0.07073720"},
                                     {"cos(-0.123456789)", "0.99238889"},
                                     {"sin(0.1234567891)", "0.12314342"},
                                     {"setprecision(28)", "28"},
                                     {"sin(1)", "0.8414709848078965066525023216"},
                                     {"cos(1.5)", "0.0707372016677029100881898514"},
                                     {"sqrt(2)", "1.4142135623730950488016887242"},
                                     {"sqrt(18446744073709551616)", "4294967296.0000000000000000000000000000"},
                                     {"setprecision(29)", "29"},
                                     {"sin(1)", "0.84147098480789650665250232163"},
                                     {"cos(1.5)", "0.07073720166770291008818985143"},
                                     {"sqrt(2)", "1.41421356237309504880168872421"},
                                 });
}

TEST(TypedPrecision, FractionsTypedAsArgumentsAndExponents) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(calculator, {
                                     {"setprecision(30)", "30"},
                                     // 355/226 lies within 2e-7 of pi/2: the tangent magnifies
                                     // the error of the quotient 10^13 times
                                     {"tan(355/226)", "-7497258.185325587112905071831891248663"},
                                     {"tan(486/297)", "-15.229640680090519261930731015376"},
                                     {"setprecision(20)", "20"},
                                     {"cot(42/724)", "17.21875388182896673042"},
                                     {"8^(1/3)", scriptAnswer("2.00000000000000000000")},
                                     {"100^(1/3)", scriptAnswer("4.64158883361277889241")},
                                     {"85.7486^(389/261)", scriptAnswer("760.89206810789870013789")},
                                     {"setprecision(8)", "8"},
                                     {"ln(1/3)", "-1.09861229"},
                                     {"sqrt(1/3)", "0.57735027"},
                                     {"exp(1/3)", "1.39561243"},
                                 });
}

TEST(TypedPrecision, NegativeBasesTakeThePrincipalValue) {
    // |x|^y (cos(pi y) + i sin(pi y)): before, a fraction exponent, a decimal with a
    // denominator 10^k here, took a 10^k-th root and gave about +2 for (-8)^(1/3).
    expectBothRoads(8, {
                           {"(0-8)^(1/3)", "1.00000000+1.73205081i"},
                           {"(0-27)^(1/3)", "1.50000000+2.59807621i"},
                           {"(0-8)^(2/3)", "-2.00000000+3.46410162i"},
                           {"(0-8)^(0-1/3)", "0.25000000-0.43301270i"},
                           {"(0-32)^0.2", "1.61803399+1.17557050i"},
                           {"(0-2)^1.5", "-2.82842712i"}, // a quarter turn: no real part
                           {"(0-4)^0.5", "2i"},
                           {"(0-1)^0.5", "i"},
                           // small angles: the sine's leading zeros are no digits of the answer
                           {"(0-2)^0.001", "1.00068845+0.00314377i"},
                           {"(0-0.001)^0.125", "0.38959677+0.16137627i"},
                       });
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(calculator,
                     {{"(-8)^(1/3)", scriptAnswer("1.00000000+1.73205081i")},
                      {"setprecision(20)", "20"},
                      {"(-8)^(1/3)", scriptAnswer("1.00000000000000000000+1.73205080756887729353i")},
                      {"(-2)^0.0001", scriptAnswer("1.00006926776893430686+0.00031418103680652266i")}});
}

TEST(TypedPrecision, NegativeExponentsDivideOneByTheWholePower) {
    // 1 was divided by the power rounded to the precision: 0.00006^6.6 rounds to 0, and
    // 0.0000999^(26/3) keeps three digits.
    expectBothRoads(8, {
                           {"0.00006^(0-2)", "277777777.77777778"},
                           {"0.00006^(0-66/10)", "7314788062554367056087239070.10395903"},
                           {"0.0000999^(0-26/3)", "46820110611680016122954464781802729.55024309"},
                       });
}

TEST(TypedPrecision, SetprecisionZeroIsTheDefaultAndTheHintOffersOneOn) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(
        calculator,
        {
            {"setprecision(30)", "30"},
            {"setprecision(0)", "Now the precision is: 8" + kClosing},
            {"1/3", scriptAnswer("0.33333333")},
            {"setprecision(100001)",
             "hint> 100001 is out of range: an integer from 1 to 100000 is needed here." + kClosing},
        });
}

TEST(TypedPrecision, CommandsKeepGuardDigitsThroughAnExpressionArgument) {
    // Without them 1/7*7 was 0.99999998 by the time the command took it.
    Calculator calculator;
    calculator.setOperatorChars();
    ASSERT_EQ(runScriptSource(&calculator.core, "var sqrt = nil;"), VM_OK); // the command answers sqrt
    expectTranscript(calculator, {
                                     {"disp(1/7*7)", "out> 1.00000000" + kClosing},
                                     {"decimal2fraction(1/7*7)", "out> 1+0|1==1|1" + kClosing},
                                     {"sqrt(1/7*7*100)", "out> 10.00000000" + kClosing},
                                 });
    restartScriptMachine();
}

TEST(TypedPrecision, ALineThatSetsThePrecisionOrTheModeKeepsIt) {
    // The line runs at the precision plus its guard digits (18 here): its own setting stays, and
    // a setting of the mode alone gives the precision back as it was.
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(calculator, {
                                     {"setprecision(18)", "18"},
                                     {"1/3", scriptAnswer("0.333333333333333333")},
                                     {"setprecision(8)", "8"},
                                     {"setmode(0)", "0"},
                                     {"getprecision()", "Now the precision is: 8" + kClosing},
                                 });
}

// An intermediate keeps significant digits, not a fixed count of decimals: these were infinity,
// minus infinity, 0.00000000 and sixty zeros.
TEST(TypedPrecision, TinyIntermediatesKeepTheirDigits) {
    expectBothRoads(8, {
                           {"1/(1/10^19)", "10000000000000000000"},
                           {"(1/7)^30*7^30", "1.00000000"},
                           {"0/(0-1)", "0"},  // a zero has no sign
                           {"(1/3-1/3)*(0-1)", "0.00000000"},
                       });
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(calculator,
                     {
                         {"ln(10^(-20))", "-46.05170186"},  // a call the script answers
                         {"10^25*sqrt(1/10^50)", scriptAnswer("1.00000000")},
                         {"exp(-60)*10^26", scriptAnswer("0.87565108")},
                         {"sin(10^(-30))*10^30", scriptAnswer("1.00000000")},
                         {"sin(pi())/cos(pi())", scriptAnswer("0")},
                         {"setprecision(60)", "60"},
                         {"sqrt(10^-100)", "0." + std::string(49, '0') + "1" + std::string(10, '0')},
                     });
}

// Commands take an argument written as an expression at its value: exp of an exp was refused
// ("the input is wrong"), and on the commands' own road (no script answering a call first) a
// fraction was echoed or refused ("1/3 contains non digit char").
TEST(TypedPrecision, CommandsTakeExpressionsAsArguments) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(calculator, {
                                     {"exp(exp(1))", "15.15426224"},
                                     {"exp(1/exp(1))", "1.44466786"},
                                     {"exp(2*exp(1))", "229.65166408"},
                                 });
    // the command of each name alone answers (its argument holds no call the script would need)
    const HandlerRoad road(calculator);
    calculator.core.setPrecision(1001);
    for (const char *line : {"sin(1/3)", "ln(1/3)", "cos(2/7)", "tan(1/3)", "floor(7/2)"}) {
        captureStdout([&] { processInputLine(line, calculator); });
        const std::string shown = shownText(calculator);
        EXPECT_TRUE(shown.starts_with("out> ")) << line << ": " << shown.substr(0, 80);
        EXPECT_EQ(shown.find("contains non digit"), std::string::npos) << line;
    }
    expectTranscript(calculator, {{"floor(7/2)", "out> 3" + kClosing}});
}

// Pi past its 10120 stored decimals comes from its series, typed and from its command; the
// digits beside it are those the script machine keeps (14999 decimals).
TEST(TypedPrecision, PiPastItsStoredDecimals) {
    Calculator calculator;
    calculator.setOperatorChars();
    calculator.core.setPrecision(12000);
    captureStdout([&] { processInputLine("pi()", calculator); });
    EXPECT_EQ(shownText(calculator), "3." + std::string(kPiDigits + 1, 12000)); // a call's value alone
    {
        const HandlerRoad road(calculator);
        captureStdout([&] { processInputLine("pi()", calculator); });
        EXPECT_EQ(shownText(calculator), "out> 3." + std::string(kPiDigits + 1, 12000) + kClosing);
    }
    calculator.core.setPrecision(15000);
    captureStdout([&] { processInputLine("sin(pi()/6)*2-1", calculator); });
    EXPECT_EQ(shownText(calculator), scriptAnswer("0." + std::string(15000, '0')));
}

} // namespace
