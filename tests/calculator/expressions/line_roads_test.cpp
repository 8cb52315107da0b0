// What a typed line shows on each of its roads (the script's print, the engine in cmd mode, the
// commands): a value that reads as the value, never the text of another value, a debugging line
// or the script machine's inside text.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "handler_test_support.h"
#include "arith/arithmetic.h"
#include "nat/nat.h"

namespace {

using texts::engineAnswer;
using texts::scriptAnswer;

// A call the script answers shows its value alone; an expression it answers, the value and
// the prompt.
std::string callAnswer(const std::string &value) { return value; }
// A fraction-mode answer ends its value with a line of its own.
std::string fractionAnswer(const std::string &value) { return engineAnswer(value + "\n"); }

// A session whose script defined `source` (as the terminal's script mode runs it) before the
// rows are typed.
void expectTranscriptAfterScript(const char *source, const std::vector<TranscriptRow> &rows) {
    Calculator calculator;
    calculator.setOperatorChars();
    FILE *out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(kscriptInterpret(calculator, source, out), 0);
    std::fclose(out);
    expectTranscript(calculator, rows);
}

// tan and cot compute in decimals in cmd mode (it computes numerical lines without the
// script, and is no fraction mode); at a pole the answer is the pole, however pi was typed.
TEST(LineRoads, TangentsInCmdMode) {
    const std::vector<TranscriptRow> rows = {
        {"2*tan(1)", scriptAnswer("3.11481545")},
        {"tan(1)+1", scriptAnswer("2.55740772")},
        {"1/(1+(14/tan(1/25))^2)", scriptAnswer("0.00000817")},
        {"cot(pi())", callAnswer("-Inf")},
        {"tan(pi()/2)", callAnswer("+Inf")},
        {"cot(3*pi())", callAnswer("-Inf")},
        {"cot(pi)", handler_texts::answer("-Inf")},
        // a number typed with fewer decimals than the line computes with is that number
        {"cot(3.14159265)", callAnswer("-278567575.78279291")},
    };
    expectTranscriptAfter({":mode cmd"}, rows);
    expectTranscriptAfter({}, rows);
    // a tangent in radians is no fraction in fraction mode either: its decimals are not exact
    expectTranscriptAfter({":mode fraction"}, {{"tan(1)", callAnswer("1.55740772")}});
}

// A pole the line computes is the pole at every precision, a number beside it is not: pi cut at
// the working decimals and halved ends one decimal further, and was read as a number beside the
// pole (tan(pi/2) was 21450375127371.656 at precision 3, tan(pi*1.5) a number of a hundred
// digits at precision 30).
TEST(LineRoads, TangentsAtComputedPolesAtEveryPrecision) {
    for (const char *precision : {"setprecision(2)", "setprecision(3)", "setprecision(8)", "setprecision(30)"})
        expectTranscriptAfter({precision}, {
                                               {"tan(pi/2)", callAnswer("+Inf")},
                                               {"tan(-pi/2)", callAnswer("-Inf")},
                                               {"tan(3*pi/2)", callAnswer("-Inf")},
                                               {"tan(pi*1.5)", callAnswer("-Inf")},
                                               {"cot(pi/2*2)", callAnswer("-Inf")},
                                               {"cot(pi/4*4)", callAnswer("-Inf")},
                                           });
    expectTranscriptAfter({"setprecision(3)"}, {
                                                   {"tan(pi/2-1/10^5)", callAnswer("100000.000")},
                                                   {"tan(355/226)", callAnswer("-7497258.185")},
                                               });
}

// A large argument is no pole: 10^40/3 was read as lying within 10^31 units of one.
TEST(LineRoads, TangentsOfLargeArguments) {
    const std::vector<TranscriptRow> rows = {
        {"tan(10^40/3)", callAnswer("0.20481382")},
        {"cot(10^40/3)", callAnswer("4.88248311")},
        {"tan(26174*10^36/69)", callAnswer("13.64748317")},
        {"tan(10^40/3)*2", scriptAnswer("0.40962763")},
        {"cot(1000*pi())", callAnswer("+Inf")},  // a small multiple of pi() is the pole
    };
    expectTranscriptAfter({}, rows);
    expectTranscriptAfter({":mode cmd"}, rows);
}

// A typed line groups its operators as the engine does, on the script's road too: "^" from the
// right, a minus around a power, mod below "+" and "-", the falling product from the right.
// 2^3^2 was 64 in numerical mode and 512 in fraction mode.
TEST(LineRoads, OperatorsGroupAsTheEngineGroupsThem) {
    struct Row {
        const char *typed, *value, *fraction;
    };
    const Row rows[] = {
        {"2^3^2", "512", "512|1"},
        {"2^3^2+1", "513", "513"},
        {"-2^2", "-4", "-4"},
        {"-2^0.5", "-1.41421356", "-sqrt(2)"},
        {"7+1 mod 3", "2", "2"},
        {"5!2!1", "120", "120"},
        // a whole number walks down to a decimal bound as a decimal does: 4*3, 4*3*2*1
        {"4!2.5", "12", "12"},
        {"4!0.5", "24", "24"},
        {"(-2)^2", "4", "4"},
    };
    std::vector<TranscriptRow> numerical, cmd, fraction;
    for (const Row &row : rows) {
        numerical.push_back({row.typed, scriptAnswer(row.value)});
        cmd.push_back({row.typed, engineAnswer(row.value)});
        fraction.push_back({row.typed, fractionAnswer(row.fraction)});
    }
    expectTranscriptAfter({}, numerical);
    expectTranscriptAfter({":mode cmd"}, cmd);
    expectTranscriptAfter({":mode fraction"}, fraction);
    // a call's argument reads so too
    expectTranscriptAfter({}, {{"sqrt(2^3^2)", callAnswer("22.62741700")}});
}

// A typed line has one value whichever road answers it: the script's, which answers first in
// numerical mode, or the engine's, in cmd and fraction mode and past the script's limits. A
// comparison is 1 or 0 (it was true on the script's road), "|" is the mode's quotient (1|3+1 was
// 4|3 in numerical mode and 1.33333333 in cmd mode; 1|3+sqrt(2) was joined as a text), "%"
// before a bracket the integer quotient (7%(2) was an engine error), "%" before a sign the
// percentage (10%-5 was -2 in numerical mode, the script's quotient by -5, and -4.9 in cmd and
// fraction mode), and "mod" the remainder beside any call (gcd(4,6) mod 3 was refused). The
// values: exact fractions, and gp.
TEST(LineRoads, OneValuePerLineOnEveryRoad) {
    struct Row {
        const char *typed, *value;
        bool scriptInCmd;      // cmd mode leaves calls of commands to the script
        const char *fraction;  // the fraction mode's answer, where it has its own road
    };
    const Row rows[] = {
        {"1<2", "1", false, "1"},
        {"(1<2)+1", "2", false, "2"},
        {"gcd(4,6)==2", "1", true, nullptr},
        {"1|3+1", "1.33333333", false, "4|3"},
        {"1|3+sqrt(2)", "1.74754690", true, nullptr},
        {"1|3*sin(1)", "0.28049033", true, nullptr},
        {"7%(2)", "3", false, "3"},
        {"7%(0-2)", "-3", false, "-3"},
        {"(7)%(2)+1", "4", false, "4"},
        {"gcd(4,6) mod 3", "2", true, nullptr},
    };
    std::vector<TranscriptRow> numerical, cmd, fraction;
    for (const Row &row : rows) {
        numerical.push_back({row.typed, scriptAnswer(row.value)});
        cmd.push_back({row.typed, row.scriptInCmd ? scriptAnswer(row.value) : engineAnswer(row.value)});
        if (row.fraction != nullptr) fraction.push_back({row.typed, fractionAnswer(row.fraction)});
    }
    // a percent sign before a sign is the engine's in numerical mode too, inside a call as well
    const Row percentRows[] = {
        {"10%-5", "-4.9", false, "-49|10"},
        {"7 % -2", "-1.93", false, "-193|100"},
        {"(7)%-2+1", "-0.93", false, "-93|100"},
        {"200+10%-5", "-780.0", false, "-780"},
        {"floor(7%-2)", "-2", false, nullptr},
        {"sin(10%-5)", "0.98245261", false, nullptr},
    };
    for (const Row &row : percentRows) {
        const bool call = std::isalpha(static_cast<unsigned char>(row.typed[0]));  // the command's answer
        const std::string shown = call ? handler_texts::answer(row.value) : engineAnswer(row.value);
        numerical.push_back({row.typed, shown});
        cmd.push_back({row.typed, shown});
        if (row.fraction != nullptr)
            fraction.push_back({row.typed, call ? handler_texts::answer(row.fraction) : fractionAnswer(row.fraction)});
    }
    expectTranscriptAfter({}, numerical);
    expectTranscriptAfter({":mode cmd"}, cmd);
    expectTranscriptAfter({":mode fraction"}, fraction);
    // and at a long precision
    expectTranscriptAfter({"setprecision(1001)"}, {{"10%-5", engineAnswer("-4.9")}});
}

// Names typed beside the fraction bar are the values they hold, as the numbers typed in their
// place are (1|2+3|2 is 2.0): a|b once stayed one unknown name, answered as the text
// (a|b)/(b|b), in every mode.
TEST(LineRoads, VariablesBesideTheFractionBar) {
    struct Row {
        const char *typed, *value, *fraction;
    };
    const Row rows[] = {
        {"a|b", "0.5", "1|2"},     {"a|2", "0.5", "1|2"},         {"2|b", "1", "1"},
        {"c|b|c", "0.5", "1|2"},   {"-a|b", "-0.5", "-1|2"},      {"b^(a|b)", "1.41421356", "sqrt(2)"},
        {"a|b+c|b", "2.0", "2"},
    };
    std::vector<TranscriptRow> numerical, cmd, fraction;
    for (const Row &row : rows) {
        numerical.push_back({row.typed, scriptAnswer(row.value)});
        cmd.push_back({row.typed, engineAnswer(row.value)});
        fraction.push_back({row.typed, fractionAnswer(row.fraction)});
    }
    expectTranscriptAfter({"a=1", "b=2", "c=3"}, numerical);
    expectTranscriptAfter({":mode cmd", "a=1", "b=2", "c=3"}, cmd);
    expectTranscriptAfter({":mode fraction", "a=1", "b=2", "c=3"}, fraction);
}

// The commands answer in cmd mode as in the default mode: the mode word's cmd bit selects no
// fractions (a row operation once added rows as fractions and wrote 0.33333333 for 3+1/3).
TEST(LineRoads, CommandsInCmdModeComputeInDecimals) {
    for (const char *line : {"transform(A,r2+r1/3)", "transform(A,r1-r2)", "tan(1/15pi)"}) {
        std::string shown[2];
        for (int cmd = 0; cmd < 2; cmd++) {
            Calculator calculator;
            calculator.setOperatorChars();
            for (const char *before : {cmd ? ":mode cmd" : ":mode numerical", "A=[1,2;3,4]"}) {
                captureStdout([&] { processInputLine(before, calculator); });
                shownText(calculator);
            }
            captureStdout([&] { processInputLine(line, calculator); });
            shown[cmd] = shownText(calculator);
        }
        EXPECT_EQ(shown[1], shown[0]) << line;
        EXPECT_EQ(shown[1].find('|'), std::string::npos) << line << ": " << shown[1];
    }
}

// With the fraction bit on, the cmd bit changes nothing either: rows are scaled and added as
// fractions (a scaled row once went to decimals when cmd was on too).
TEST(LineRoads, RowOperationsInFractionModeWithCmdOn) {
    for (const char *line : {"transform(A,r2/3)", "transform(A,r2+r1/3)"}) {
        std::string shown[2];
        for (int cmd = 0; cmd < 2; cmd++) {
            Calculator calculator;
            calculator.setOperatorChars();
            std::vector<const char *> before = {":mode fraction", "A=[1,2;3,4]"};
            if (cmd) before.insert(before.begin() + 1, ":mode cmd");
            for (const char *typed : before) {
                captureStdout([&] { processInputLine(typed, calculator); });
                shownText(calculator);
            }
            captureStdout([&] { processInputLine(line, calculator); });
            shown[cmd] = shownText(calculator);
        }
        EXPECT_EQ(shown[1], shown[0]) << line;
        EXPECT_NE(shown[1].find('|'), std::string::npos) << line << ": " << shown[1];
    }
}

// Angles in pi and degrees: the exact text where the table has one, the value otherwise; the
// degree text the script hands to sin is shown nowhere; pi in a line means pi.
TEST(LineRoads, ExactAngles) {
    expectTranscriptAfter({}, {
                                  {"cos(2/7pi)", handler_texts::answer("0.62348980")},
                                  {"tan(-1/24pi)", handler_texts::answer("-0.13165250")},
                                  {"sin(31d)", callAnswer("0.51503807")},
                                  {"sin(30d)", callAnswer("(1/2)")},
                                  {"cos(1.5d)", callAnswer("0.99965732")},
                                  // degrees are read as typed, not as a number of six decimals
                                  {"sin(30.0000001d)", callAnswer("0.50000000")},
                                  {"sin(30.1234567d)*2", scriptAnswer("1.00372977")},
                                  {"sin(-30d)", callAnswer("-(1/2)")},
                                  {"sin(pi)+1", scriptAnswer("1")},
                                  {"cos(pi)+1", scriptAnswer("0")},
                                  {"sin(pi)", handler_texts::answer("0")},
                                  {"sqrt(pi)", callAnswer("1.77245385")},
                                  {"2*pi", scriptAnswer("6.28318531")},
                                  {"pi", scriptAnswer("3.14159265")},
                                  // a zero written as a product's text has no digit to seek
                                  {"sin(0.0*13)", callAnswer("0.00000000")},
                                  {"sin((0/11)*(11/13)*13)", callAnswer("0.00000000")},
                                  {"tan(0.0*13)", callAnswer("0")},
                                  {"cos(0.0*13)+1", scriptAnswer("2.00000000")},
                              });
    // a pi of the script's own is the script's
    expectTranscriptAfterScript("var pi = 3;", {{"pi+1", scriptAnswer("4")}});
}

// A root of a negative number in a real expression is a complex number, and so is what the
// line computes with it: a+bi, never a text of terms that reads as another value.
TEST(LineRoads, RootsOfNegativeNumbers) {
    const std::vector<TranscriptRow> rows = {
        {"sqrt(-2)^2", scriptAnswer("-2.00000000")},
        {"9/sqrt(-14)", scriptAnswer("-2.40535118i")},
        {"sqrt(-16)/sqrt(-16)", scriptAnswer("1")},
        {"12/(0-16)^(1/3)", scriptAnswer("2.38110158-4.12418891i")},
        {"1-sqrt(-4)", scriptAnswer("1-2.00000000i")},
        {"sqrt(-2)*sqrt(-8)", scriptAnswer("-4.00000000")},
        {"sqrt(-1)^(0-1)", scriptAnswer("-i")},
    };
    expectTranscriptAfter({}, rows);
    expectTranscriptAfter({":mode cmd"}, {
                                             {"12/(0-16)^(1/3)", engineAnswer("2.38110158-4.12418891i")},
                                             {"(0-4)^(1/2)*(0-9)^(1/2)", engineAnswer("-6")},
                                         });
}

// Fraction mode keeps roots exact: products, quotients and powers of them, and like sums, are
// texts that read as their values; what no such text holds is the line's value in decimals.
TEST(LineRoads, RootsInFractionMode) {
    expectTranscriptAfter({":mode fraction"},
                          {
                              {"(2^(1/2))^2", fractionAnswer("2")},
                              {"(12^(1/2))^2", fractionAnswer("12")},
                              {"(4/2)^(1/2)*3", fractionAnswer("3*sqrt(2)")},
                              {"(9^(2/3))^4", fractionAnswer("243*sqrtn(3, 3)")},
                              {"(1/8)^(1/2)", fractionAnswer("1|(2*sqrt(2))")},  // not 1|2*sqrt(2)
                              {"1/2^(1/2)", fractionAnswer("sqrt(2)|2")},
                              {"(0-8)^(1/3)", fractionAnswer("-2")},  // an odd root of a negative number
                              {"(0-2)^(1/3)*2", fractionAnswer("-2*sqrtn(2, 3)")},
                              {"2^(1/2)*2^(1/3)", fractionAnswer("sqrtn(32, 6)")},
                              {"8^(1/2)+2^(1/2)", fractionAnswer("3*sqrt(2)")},
                              {"(1+2^(1/2))^2", fractionAnswer("(3+2*sqrt(2))")},
                              {"2^(1/2)<2", fractionAnswer("1")},
                              {"1/(1+2^(1/2))", fractionAnswer("0.41421356")},
                              {"2^(2^(1/2))", fractionAnswer("2.66514414")},
                              // a root's coefficient is a fraction of any length: the product was
                              // left unreduced (47,000 characters), the powers were refused
                              {"2^(1/2)*(1/3)^50000*3^50000", fractionAnswer("sqrt(2)")},
                              {"(3^(1/2))^100000/3^50000", fractionAnswer("1")},
                              {"(2^(1/2))^140001/2^70000", fractionAnswer("sqrt(2)")},
                              // and such roots are ordered however small they are (the first was 0)
                              {"2^(1/2)*(1/3)^50000<3^(1/2)*(1/3)^50000", fractionAnswer("1")},
                              {"2^(1/2)*(1/3)^50000==3^(1/2)*(1/3)^50000", fractionAnswer("0")},
                          });
}

// Fraction mode with functions: an exact value stays exact (a root, the exact sine of a multiple
// of pi, however pi was combined into the angle), a value no exact text holds is shown rounded
// once as the numerical mode shows it (never a fraction of its cut decimals, never a function
// written around a fraction), and a comparison is decided on the values.
TEST(LineRoads, FunctionsInFractionMode) {
    expectTranscriptAfter({":mode fraction"},
                          {
                              {"sqrt(2)<2", scriptAnswer("1")},
                              {"sqrt(2)>2", scriptAnswer("0")},
                              {"sqrt(2)==sqrt(3)", scriptAnswer("0")},
                              {"sqrt(8)==2*sqrt(2)", scriptAnswer("1")},
                              {"pi()<22/7", scriptAnswer("1")},
                              {"2*pi()", scriptAnswer("6.28318531")},
                              {"tan(exp(12))", callAnswer("7.74597389")},
                              {"sin(1*pi()/3)", callAnswer("sqrt(3)/2")},
                              {"-sin(38/24)", scriptAnswer("-0.99992141")},
                              {"ln(ln(29))", callAnswer("1.21411000")},
                              {"exp(ln(0.6669))", callAnswer("0.66690000")},
                              // exact values feed the next step as the values they are
                              {"pi()/pi()", scriptAnswer("1")},
                              {"sin(pi()/6)*2", scriptAnswer("1")},
                              {"cos(pi()/5)*2", scriptAnswer("(sqrt(5)/2+1/2)")},
                              {"tan(pi()/3)^2", scriptAnswer("3")},
                              {"sin(pi()/5)", callAnswer("1/2*sqrt((5-sqrt(5))/2)")},
                              {"sin(pi()/5)*2", scriptAnswer("1.17557050")},  // a root of a sum
                              {"1/(1+sqrt(2))*3", scriptAnswer("1.24264069")},
                              // a fraction is the number it is for every function
                              {"exp(1/2)", callAnswer("1.64872127")},
                              {"floor(7/2)", callAnswer("3")},
                              {"cos(1/2)", callAnswer("0.87758256")},
                              {"sqrt(1/3)", callAnswer("1|sqrt(3)")},
                          });
}

// A zero does not absorb an infinity or NaN, a fraction over zero among them: 0|0*0 once
// answered 0.
TEST(LineRoads, ZeroTimesNoNumber) {
    expectTranscriptAfter({":mode fraction"}, {
                                                  {"0|0*0", fractionAnswer("NaN")},
                                                  {"1|0*0", fractionAnswer("NaN")},
                                                  {"0*(1|0)", fractionAnswer("NaN")},
                                                  {"1/0*0", fractionAnswer("NaN")},
                                                  {"0|5*0", fractionAnswer("0")},
                                              });
    expectTranscriptAfter({}, {{"1/0*0", scriptAnswer("NaN")}, {"0*(0-1/0)", scriptAnswer("NaN")}});
}

// A power of a text with letters in fraction mode takes its base whole: (3*x^2)^3 was written
// 3*x^2^3 and shown as 3*x^8, (a*b)^c as a*b^c; 10x^2 is 10 times x^2 as 2x^2 is 2 times x^2
// (it was (10x)^2 once the base was taken whole); a sign or a bar beside an expanded sum takes
// it whole ((x+1)|2 squared was x*x+x+x+1|4, whose bar divides the 1 alone), and the '-' that
// opens an expanded sum is its first term's (-((x+5)^2) squared was the square of
// x*x-5*x-5*x-25); and 0*x to the power 0 is 0^0 as a typed one is (it was 0).
TEST(LineRoads, PowersOfLettersInFractionMode) {
    const std::string negatedCube = "-(x*x*x+5*x*x+5*x*x+5*5*x+5*x*x+5*5*x+25*x+125)";
    expectTranscriptAfter({":mode fraction"}, {
                                                  {"(3*x^2)^3", engineAnswer("3*x^2*3*x^2*3*x^2")},
                                                  {"(x^2)^3", engineAnswer("x^2*x^2*x^2")},
                                                  {"(a*b)^c", engineAnswer("(a*b)^c")},
                                                  {"(a^b)^c", engineAnswer("(a^b)^c")},
                                                  {"(2*x)^(1/2)", engineAnswer("(2*x)^(1|2)")},
                                                  {"10x^2", engineAnswer("10*x^2")},
                                                  {"(10x)^2", engineAnswer("10*x*10*x")},
                                                  {"a2x^2", engineAnswer("a2x^2")},
                                                  {"((x+1)/2)^2", engineAnswer("(x*x+x+x+1)|4")},
                                                  {"(x/2)^2", engineAnswer("(x^2)|4")},
                                                  {"(-(x+5))^3", engineAnswer(negatedCube)},
                                                  {"(-((x+5)^2))^2",
                                                   engineAnswer("x*x*x*x+x*x*5*x+x*x*5*x+25*x*x+5*x*x*x+5*x*5*x+5*x*5*x+"
                                                                "25*5*x+5*x*x*x+5*x*5*x+5*x*5*x+25*5*x+25*x*x+25*5*x+"
                                                                "25*5*x+625")},
                                                  {"(0*x)^0", engineAnswer("0^0 is undefined")},
                                              });
}

// A power of fraction mode past the exact road's size stays written (2^(10001|1)) until a sum or a
// difference meets it: its value then, not its text cut at the bar of its exponent (2^10001-1
// showed a numerator and "|1)").
TEST(LineRoads, PowersWrittenForTheirSizeAddAndSubtractAsValues) {
    BigNumber bn;
    const std::string p = int_power(bn, "2", 10001);
    const std::string twice = multiplication(bn, p, "2"), thrice = multiplication(bn, p, "3");
    expectTranscriptAfter({":mode fraction"}, {
        {"2^10001+1", fractionAnswer(addition(bn, p, "1"))},
        {"2^10001-1", fractionAnswer(real_subtraction(bn, p, "1"))},
        {"1|3+2^10001", fractionAnswer(addition(bn, thrice, "1") + "|3")},
        {"2^10001-1|2", fractionAnswer(real_subtraction(bn, twice, "1") + "|2")},
        {"1|2-2^10001", fractionAnswer(real_subtraction(bn, "1", twice) + "|2")},
        // a power refused as its value is needed is the answer, not the numerator of one
        {"1|3+2^10000000000000000000", fractionAnswer("Warning> n is too big.")},
        {"(1|3)^10000000000000000000+1|2", fractionAnswer("Warning> n is too big.")},
        {"1|3-2^10000000000000000000", fractionAnswer("Warning> n is too big.")},
    });
}

// A power of a fraction is computed while its numerator and denominator have two million digits
// together, as every power is ((2|3)^100000 was written out past fifty thousand); past them it
// stays written, its base in brackets, and sums, products and quotients take it as one factor:
// its value where that fits the exact sizes, else the combination written, which reads back as
// itself.
TEST(LineRoads, PowersOfFractionsWrittenForTheirSize) {
    BigNumber bn;
    const std::string sum = fr_addition(bn, "(2|3)^(10001|1)", "1|2");
    const std::string square = int_power(bn, "2", 20002);
    const std::string numerator = int_power(bn, "2", 10001), denominator = int_power(bn, "3", 10001);
    // 1.3 million digits, but the base's four digits times the exponent are 2.4 million: written
    const std::string big = "(12|13)^600000";
    expectTranscriptAfter({":mode fraction"}, {
        {"(2|3)^10001", fractionAnswer(numerator + "|" + denominator)},
        {"(12|13)^600000", fractionAnswer(big)},
        {"(0-2|3)^3000001", fractionAnswer("(-2|3)^3000001")},
        {"(2|3)^(10001|2)", fractionAnswer("(2|3)^(10001|2)")},
        {"((12|13)^600000)^2", fractionAnswer("(12|13)^1200000")},
        {"(2|3)^10001+1|2", fractionAnswer(sum)},
        {"(2|3)^(10001|1)+1|2", fractionAnswer(sum)},
        {"(2|3)^10001*(3|2)^10001", fractionAnswer("1")},
        {"(2|3)^10001/(2|3)^10000", fractionAnswer("2|3")},
        {"(2|3)^10001-(2|3)^10001", fractionAnswer("0")},
        {"(2|3)^10001<(2|3)^10000", fractionAnswer("1")},
        {"2^10001*2^10001", fractionAnswer(square)},
        {"(12|13)^600000+1|2", fractionAnswer(big + "+1|2")},
        {big + "+1|2", fractionAnswer(big + "+1|2")},
        {"(12|13)^600000*3", fractionAnswer(big + "*3")},
        {big + "*3", fractionAnswer(big + "*3")},
        {"(12|13)^600000-1|2", fractionAnswer(big + "-(1|2)")},
        {big + "-(1|2)", fractionAnswer(big + "-(1|2)")},
        {"((12|13)^600000+1|2)^2", fractionAnswer("(" + big + "+1|2)^(2|1)")},
        // a written difference has no sign to read: the comparisons take the values
        {"(2|3)^100000<1", fractionAnswer("1")},
        {"(2|3)^3000000>1", fractionAnswer("0")},
        {"(3|2)^3000000>1", fractionAnswer("1")},
        {"(12|13)^600000+1|2>1|2", fractionAnswer("1")},
        {"(12|13)^600000+1|2<1|2", fractionAnswer("0")},
        {"(2|3)^3000000~(4|9)^1500000", fractionAnswer("1")},
        {"(2|3)^10000000<1", fractionAnswer("1")},
        {"2^10000000<3^10000000", fractionAnswer("1")},
        // a root power is exact where the root of its base is, else ordered by its logarithm
        // (each was 0: the written difference read as not negative)
        {"(2|3)^10001~(4|9)^(10001|2)", fractionAnswer("1")},
        {"(4|9)^(20002|4)~(2|3)^10001", fractionAnswer("1")},
        {"(-8|27)^(10001|3)~(-2|3)^10001", fractionAnswer("1")},
        {"(4|9)^(10001|2)<(2|3)^10000", fractionAnswer("1")},
        {"(4|9)^(10001|2)*(3|2)^10001", fractionAnswer("1")},
        {"(2|3)^(10001|2)<1", fractionAnswer("1")},
        {"(2|3)^(10001|2)<0.5", fractionAnswer("1")},
        {"(2|3)^(10001|2)~1", fractionAnswer("0")},
        {"(3|2)^(10001|2)<(3|2)^(10003|2)", fractionAnswer("1")},
        {"(2|3)^(10001|2)<(2|3)^(10003|2)", fractionAnswer("0")},
        {"(0-2|3)^(10001|1)<(2|3)^(10001|2)", fractionAnswer("1")},
        {"(2|3)^(0-10001|2)>1", fractionAnswer("1")},
        {"(5|3)^(100001|2)>(5|3)^(100001|2)", fractionAnswer("0")},
        // roots that are no fractions are equal when their bases are one power's roots
        {"(5|16)^(0-204881|5)~(25|256)^(0-204881|10)", fractionAnswer("1")},
        {"(35|8)^(298646|3)<(1225|64)^(298646|6)", fractionAnswer("0")},
        {"(2|3)^(10001|2)~(8|27)^(10001|6)", fractionAnswer("1")},
        {"(2|3)^(10001|2)~(8|27)^(10003|6)", fractionAnswer("0")},
        // radicals beside each other and beside written powers (each answer below was wrong: a
        // difference of 10^-88 was 0 in its first sixty decimals, a written power not read)
        {"(7|2)^(1405|4)<2^11240", fractionAnswer("1")},
        {"(7|2)^(1405|4)>2^11240", fractionAnswer("0")},
        {"(2|3)^(1001|2)>(2|3)^(1003|2)", fractionAnswer("1")},
        {"(2|3)^(1001|2)~(2|3)^(1003|2)", fractionAnswer("0")},
        {"(2|3)^(1001|2)+(2|3)^(1001|3)>(2|3)^(1001|3)", fractionAnswer("1")},
        {"(2|3)^(1001|2)>0", fractionAnswer("1")},
        {"(28|39)^(0-2983|6)~(784|1521)^(0-2983|12)", fractionAnswer("1")},
        {"(16|17)^(0-91135|4)>(9|8)^(8201|3)", fractionAnswer("1")},
        {"(1|2)^(0-37386|1)>(49|14)^(4045|4)", fractionAnswer("1")},
        // the bar divides: the written answers read back as themselves (1|(3^...) was the
        // fraction 1|3 raised to the power, 2|(1+1) gave 3)
        {"(12|13)^600000/3", fractionAnswer("(" + big + ")|3")},
        {"(" + big + ")|3", fractionAnswer("(" + big + ")|3")},
        {"3/(12|13)^600000", fractionAnswer("3|(" + big + ")")},
        {"3|(" + big + ")", fractionAnswer("3|(" + big + ")")},
        {"2|(1+1)", fractionAnswer("1")},
        {"(1|2)|(1|3)", fractionAnswer("3|2")},
    });
}

// A quotient with letters keeps each side whole beside its bar, so that the answer typed back is
// itself (an answer with letters has no line of its own after it): "3|2*x" was the answer to
// 3/(2x), and reads (3|2)*x.
TEST(LineRoads, QuotientsWithLettersReadBackAsThemselves) {
    const std::vector<std::pair<const char *, const char *>> quotients = {
        {"3/(2x)", "3|(2*x)"},          {"(1|2)/x", "1|(2*x)"},         {"2/3/x", "2|(3*x)"},
        {"1/(x+1)", "1|(x+1)"},         {"x^2/3", "(x^2)|3"},           {"3/x^2", "3|(x^2)"},
        {"(x+1)/3", "(x+1)|3"},         {"(x+1)/(2|5)", "5*(x+1)|2"},   {"2x/3", "2*x|3"},
    };
    std::vector<TranscriptRow> rows;
    for (const auto &[typed, answer] : quotients) {
        rows.push_back({typed, engineAnswer(answer)});
        rows.push_back({answer, engineAnswer(answer)});
    }
    expectTranscriptAfter({":mode fraction"}, rows);
}

// The exact root of a fraction (sqrt(1|8) is 1|(2*sqrt(2))) and the radicals of fraction mode
// are computed on by the script as the values they are, never as texts of terms ("2*|2"). In
// numerical mode "|" is a quotient, and the line is its decimals.
TEST(LineRoads, ExactRootsOnTheScriptRoad) {
    expectTranscriptAfter({}, {
                                  {"2*sqrt(1|4)", scriptAnswer("1.00000000")},
                                  {"sqrt(1|4)+1", scriptAnswer("1.50000000")},
                                  {"1-sqrt(1|4)", scriptAnswer("0.50000000")},
                                  {"sqrt(1|8)*2", scriptAnswer("0.70710678")},
                                  {"sqrt(1|8)+1", scriptAnswer("1.35355339")},
                              });
    expectTranscriptAfter({":mode fraction"}, {
                                                  {"2*sqrt(1|4)", scriptAnswer("1")},
                                                  {"sqrt(1|4)+1", scriptAnswer("3|2")},
                                                  {"1-sqrt(1|4)", scriptAnswer("1|2")},
                                                  {"sqrt(1|8)*2", scriptAnswer("sqrt(2)|2")},
                                                  {"sqrt(1|8)+1", scriptAnswer("(sqrt(2)/4+1)")},
                                                  {"sqrt(2)^2", scriptAnswer("2")},
                                                  {"sqrt(8)*sqrt(2)", scriptAnswer("4")},
                                                  {"sqrt(12)/2", scriptAnswer("sqrt(3)")},
                                                  {"sqrt(2)+sqrt(8)", scriptAnswer("3*sqrt(2)")},
                                                  {"1/sqrt(2)", scriptAnswer("sqrt(2)|2")},
                                              });
}

// The whole power of a computed value is as right in every digit as the value's own digits allow:
// where its exact digits pass the powers' bound it is computed to the working decimals (the run
// that took the digits the bound asked for was refused, and the first run's answer stood:
// sqrt(3)^4000 was right to 16 of its 955 digits; sqrt(2)^600000/2^300000 was n is too big).
TEST(LineRoads, PowersOfComputedValuesAreRightInEveryDigit) {
    nat::Nat whole = nat::pow(nat::from_u64(3), 1600);
    const std::vector<TranscriptRow> rows = {
        {"sqrt(3)^3200", scriptAnswer(nat::to_decimal(whole) + ".00000000")},
        {"sqrt(3)^4000/3^2000", scriptAnswer("1.00000000")},
        {"(0-sqrt(3))^4001/3^2000", scriptAnswer("-1.73205081")},
        {"sqrt(2)^600000/2^300000", scriptAnswer("1.00000000")},
        {"ln(2)^5000*10^800", scriptAnswer("13406.18554028")},
        // past the digits a run can carry, refused as before
        {"sqrt(2)^3000000", scriptAnswer("Warning> n is too big.")},
    };
    expectTranscriptAfter({}, rows);
}

// A command reads the value of an argument that is an expression; a line past a limit of the
// script says so, and a call written back is no answer.
TEST(LineRoads, RefusalsSayWhatHolds) {
    using handler_texts::closing;
    const std::string tooLong = "hint> The line is too long for the script that computes it (";
    std::string terms = "sqrt(4)", nested = "1";
    for (int i = 1; i < 129; i++) terms += "+sqrt(4)";
    for (int i = 0; i < 256; i++) nested = "sin(" + nested + ")";
    expectTranscriptAfter({}, {
                                  {"log(-1)", "Error: -1 is less than zero." + closing},
                                  {"exp(10^10)", "Error> exp(10000000000) would have more than 120000 digits." + closing},
                                  {"nextprime(10^20)", handler_texts::answer("100000000000000000039")},
                                  {"nextprime(0-5)", handler_texts::hint("-5 must be a nonnegative integer.")},
                                  {"nextprime(10/3)", handler_texts::hint("3.33333333 is not a decimal integer.")},
                                  {"expmod(3,10^30,10^9+7)",
                                   "calculate: 3^10^30(mod 10^9+7)\n" + handler_texts::answer("965115194")},
                                  {"sqrt(pi)", callAnswer("1.77245385")},
                                  {terms, tooLong + "Too many constants in one chunk.): compute it in parts, one line "
                                                    "each.\n\n" + texts::rule + "\n\n\n" + texts::prompt},
                                  {nested, tooLong + "Too much nesting.): compute it in parts, one line each." + closing},
                              });
    // on the command's road the command computes the value itself
    Calculator calculator;
    calculator.setOperatorChars();
    expectHandlerTranscript(calculator, {{"ln(10^0)", handler_texts::answer("0")},
                                         {"nextprime(2^64)", handler_texts::answer("18446744073709551629")}});
}

// "mod" (and "@") of decimals is their real remainder, never NaN or 0; "%" keeps its message.
TEST(LineRoads, RemaindersOfDecimals) {
    const std::string percentHint =
        "\nhint> ===*=== syntax error ===*===\n    > the operand `7.5` of % must be integers.";
    expectTranscriptAfter({}, {
                                  {"7.5 mod 2", scriptAnswer("1.5")},
                                  {"(1/3) mod 1", scriptAnswer("0.33333333")},
                                  {"7 mod 2.5", scriptAnswer("2")},
                                  {"-7.5 mod 2", scriptAnswer("0.5")},
                                  {"7.5@2.5", scriptAnswer("0")},
                                  {"7.5 % 2", scriptAnswer(percentHint)},
                              });
    expectTranscriptAfter({":mode cmd"}, {
                                             {"7.5 mod 2", engineAnswer("1.5")},
                                             {"(1/3) mod 1", engineAnswer("0.33333333")},
                                             {"7 mod 2.5", engineAnswer("2")},
                                         });
}

// "_" anywhere in a line is the last answer; a name that ends in "_" keeps the operator after it.
TEST(LineRoads, TheLastAnswer) {
    const struct {
        const char *typed, *shown;
    } rows[] = {{"_+1", "6"}, {"_*2", "10"}, {"_-1", "4"}, {"1+_", "6"}, {"_^_", "3125"}};
    for (const auto &row : rows) expectTranscriptAfter({"2+3"}, {{row.typed, scriptAnswer(row.shown)}});
    expectTranscriptAfter({"2+3"}, {{"sqrt(_*5)", callAnswer("5.00000000")}});
    expectTranscriptAfter({"0-7"}, {{"_*2", scriptAnswer("-14")}, {"_^2", scriptAnswer("196")}});
    expectTranscriptAfter({"6*7"}, {{"y=_", "42\n--------------------\n>> "}, {"y", scriptAnswer("42")}});
    expectTranscriptAfter({":mode cmd", "2+3"}, {{"_+1", engineAnswer("6")}});
    // (each after 2+3: a symbolic answer is the last value shown too)
    expectTranscriptAfter({"2+3"}, {{"ab_+1", engineAnswer("ab_+1")}});
    expectTranscriptAfter({"2+3"}, {{"ab_*2", engineAnswer("2*ab_")}});
    expectTranscriptAfter({"2+3"}, {{"x_1*_", engineAnswer("(x_1)*(5)")}});
    // a complex value is a value too, on every mode's road
    for (const char *mode : {":mode numerical", ":mode fraction", ":mode cmd", ":mode complex"}) {
        SCOPED_TRACE(mode);
        expectTranscriptAfter({mode, "2+3"}, {{"(1+2i)*(3-i)", engineAnswer("5+5i")},
                                              {"_", texts::lastAnswer("5+5i")},
                                              {"_*2", engineAnswer("10+10i")}});
    }
}

// The polynomial and complex walks know no functions and no constants: a call or pi in a line
// is computed by the script, as in the other modes (never (sqrt[2])*(2), nor 2*pi as 2*p*i).
// A line the script cannot compute keeps its walk, or the hint when a call is in it.
TEST(LineRoads, CallsAndPiInThePolynomialAndComplexModes) {
    const std::vector<TranscriptRow> decimals = {{"sqrt(2)*2", scriptAnswer("2.82842712")},
                                                 {"2*pi", scriptAnswer("6.28318531")},
                                                 {"pi^2", scriptAnswer("9.86960440")},
                                                 {"_", texts::lastAnswer("9.86960440")},
                                                 {"sqrt(2)*t", texts::uncomputedCall("sqrt(2)")}};
    for (const char *mode : {":mode polyn", ":mode complex"}) {
        SCOPED_TRACE(mode);
        expectTranscriptAfter({mode}, decimals);
    }
    expectTranscriptAfter({":mode polyn"}, {{"pi*t", engineAnswer("pi*t")}, {"spin*2", engineAnswer("2*spin")}});
    for (const char *mode : {":mode polyn", ":mode complex"}) {
        SCOPED_TRACE(mode);
        expectTranscriptAfter({mode, ":mode fraction"},
                              {{"sqrt(2)*2", scriptAnswer("2*sqrt(2)")}, {"2*pi", scriptAnswer("6.28318531")}});
    }
}

// A function's bare name has no value to show: how it is called; pi is the constant.
TEST(LineRoads, BareFunctionNames) {
    auto bare = [](const std::string &name, const std::string &form) {
        return "hint> " + name + " is a function: type it with its arguments, as in " + form + ".\n\n" + texts::rule +
               "\n\n\n" + texts::prompt;
    };
    expectTranscriptAfter({}, {
                                  {"sqrt", bare("sqrt", "sqrt(num)")},
                                  {"gcd", bare("gcd", "gcd(num1,num2)")},
                                  {"deg2rad", bare("deg2rad", "deg2rad(deg)")},
                                  {"pi", scriptAnswer("3.14159265")},
                              });
    // a script's function, and a variable that bears a command's name
    expectTranscriptAfterScript("fun twice(x) { return 2*x; }",
                                {{"twice", bare("twice", "twice(...)")}, {"twice(4)", callAnswer("8")}});
    expectTranscriptAfter({"E=5"}, {{"E", scriptAnswer("5")}});
}

} // namespace
