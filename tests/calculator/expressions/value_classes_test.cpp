// Lines whose values a command's argument, a mode or an operator once lost: each row is the
// line as typed and what the terminal shows, in the modes where the line was wrong. The oracle
// tests (tests/oracle/calculator/expressions/guard_classes_oracle_test.cpp) put the same
// classes against PARI/GP on random arguments.
#include <gtest/gtest.h>

#include <string>

#include "calculator_test_support.h"

namespace {

const std::string kClosing = "\n\n" + texts::rule + "\n\n" + texts::prompt;
std::string commandAnswer(const std::string &value) { return "out> " + value + kClosing; }
std::string bare(const std::string &value) { return value + kClosing; }
std::string fractionAnswer(const std::string &value) { return "\nout> " + value + "\n" + texts::expressionEnd; }

// One value in numerical and fraction mode: the grouping of the bar, factorials of zero, mod
// inside a command's argument.
TEST(ValueClasses, OneValueInEveryMode) {
    expectTranscriptAfter({}, {
                              // the bar is "/", of its rank and from the left
                              {"2^1|2", texts::scriptAnswer("1")},
                              {"8^1|3", texts::scriptAnswer("2.66666667")},
                              {"12/2|12", texts::scriptAnswer("0.5")},
                              {"12|7|12", texts::scriptAnswer("0.14285714")},
                              {"-1.5|3!+12", texts::scriptAnswer("11.75")},
                              {"sin(1|2+1|3)", "0.74017685"},
                              {"tan(1|2+1|3)", "1.10077837"},
                              {"sin(7 mod 3)", "0.84147098"},
                              {"sqrt(7 mod 3)", "1.00000000"},
                              {"floor(7 mod 3)", "1"},
                              {"(0)!*5", texts::engineAnswer("5")},
                              {"1 mod 0", texts::scriptAnswer("NaN")},
                              {"0/0", texts::scriptAnswer("NaN")},
                          });
    expectTranscriptAfter({":mode fraction"}, {
                                                  {"2^1|2", fractionAnswer("1")},
                                                  {"8^1|3", fractionAnswer("8|3")},
                                                  {"12/2|12", fractionAnswer("1|2")},
                                                  {"12|7|12", fractionAnswer("1|7")},
                                                  {"-1.5|3!+12", fractionAnswer("47|4")},
                                                  {"floor(1|2+1|3)", commandAnswer("0")},
                                                  {"round(-7|2)", "-4"},
                                                  {"0!", fractionAnswer("1")},
                                                  {"0!+1", fractionAnswer("2")},
                                                  {"(0)!*5", fractionAnswer("5")},
                                                  {"1!*5", fractionAnswer("5")},
                                                  {"sqrt(10 mod 6)", "2"},
                                                  {"lcm(-4,6)", bare("12")},
                                                  {"EulerBrackets(3,1+1,2)", bare("17")},
                                                  {"1 mod 0", fractionAnswer("NaN")},
                                                  {"0/0", fractionAnswer("NaN")},
                                                  // a power keeps its exponent's sign, whatever
                                                  // the base: (9|1) is the whole number 9 now
                                                  {"(9|1)^(0-1275|2)<(1|17)^(0-20|5)", fractionAnswer("1")},
                                                  {"x^(0-3|2)", texts::engineAnswer("x^(-3|2)")},
                                                  {"(x+1)^(-2)", texts::engineAnswer("1/(x*x+x+x+1)")},
                                              });
}

// A value with no finite value (after a division by zero) gives every later step none: never a
// formula of Inf and the numbers after it, nor a complex text of NaN parts.
TEST(ValueClasses, NoFiniteValueCarriedOn) {
    const std::vector<TranscriptRow> everyMode = {
        {"1/0+1", texts::scriptAnswer("Inf")},      {"-12*(1/0)", texts::scriptAnswer("-Inf")},
        {"1/0+1/0", texts::scriptAnswer("Inf")},    {"1/0-1/0", texts::scriptAnswer("NaN")},
        {"(1/0)*0", texts::scriptAnswer("NaN")},    {"2/(1/0)", texts::scriptAnswer("0")},
        {"0/0+1", texts::scriptAnswer("NaN")},      {"5%0+1", texts::scriptAnswer("Inf")},
    };
    for (const char *mode : {":mode numerical", ":mode complex", ":mode polyn"})
        expectTranscriptAfter({mode}, everyMode);
    // a sum with a term at a pole
    expectTranscriptAfter({}, {{"sum(1/n,n,0,9)", "Inf\n" + texts::rule + "\n\n" + texts::prompt},
                               {"sum(n/(n+1),n,-1,2)", "-Inf\n" + texts::rule + "\n\n" + texts::prompt}});
    // a complex quotient by zero is Inf, the infinity of no direction that a real infinity is
    // beside a complex factor: (1/0)*2i is 2i/0
    expectTranscriptAfter({":mode complex"}, {
                                                 {"(1/0)*2i", texts::engineAnswer("Inf")},
                                                 {"(1/0)+i", texts::engineAnswer("Inf")},
                                                 {"2i/0", texts::engineAnswer("Inf")},
                                                 {"(2+3i)/0", texts::engineAnswer("Inf")},
                                                 {"0i/0", texts::engineAnswer("NaN")},
                                             });
    // Such an infinity is carried as the word through every later step, in every mode, beside
    // real, fraction and complex operands alike.
    const std::vector<TranscriptRow> complexQuotient = {
        {"((9+7i)/0)*21", texts::engineAnswer("Inf")},
        {"((9+7i)/0)+1", texts::engineAnswer("Inf")},
        {"1-((9+7i)/0)", texts::engineAnswer("-Inf")},
        {"-((9+7i)/0)", texts::engineAnswer("-Inf")},
        {"((9+7i)/0)*(2+3i)", texts::engineAnswer("Inf")},
        {"((9+7i)/0)/(2+3i)", texts::engineAnswer("Inf")},
        {"(2+3i)/((9+7i)/0)", texts::engineAnswer("0")},
        {"((9+7i)/0)^2", texts::engineAnswer("Inf")},
        {"((9+7i)/0)^(-1)", texts::engineAnswer("0")},
        {"((9+7i)/0)*0", texts::engineAnswer("NaN")},
        {"((9+7i)/0)-((9+7i)/0)", texts::engineAnswer("NaN")},
        {"((9+7i)/0)*(1/2)", texts::engineAnswer("Inf")},
        {"((9+7i)/0)%2", texts::engineAnswer("NaN")},
        {"(1/0)*2i", texts::engineAnswer("Inf")},
        {"(1/0)+i", texts::engineAnswer("Inf")},
    };
    for (const char *mode : {":mode numerical", ":mode fraction", ":mode complex", ":mode polyn"})
        expectTranscriptAfter({mode}, complexQuotient);
    // powers of an infinity: an odd power keeps a negative sign, a negative power is 0; a power
    // to an infinity is a root of degree 0, as in fraction mode
    const std::vector<TranscriptRow> powers = {
        {"(1/0)^2", texts::scriptAnswer("Inf")},  {"(-1/0)^3", texts::scriptAnswer("-Inf")},
        {"(-1/0)^2", texts::scriptAnswer("Inf")}, {"(1/0)^(-2)", texts::scriptAnswer("0")},
        {"(1/0)>1", texts::scriptAnswer("1")},    {"2^(1/0)", texts::scriptAnswer("Error> a root of degree 0 is not defined.")},
    };
    for (const char *mode : {":mode numerical", ":mode complex", ":mode polyn"}) expectTranscriptAfter({mode}, powers);
    expectTranscriptAfter({":mode fraction"}, {
                                                  {"(1/0)^2", texts::engineAnswer("Inf\n")},
                                                  {"(-1/0)^3", texts::engineAnswer("-Inf\n")},
                                                  {"(1/0)^(-2)", texts::engineAnswer("0\n")},
                                                  {"(1/0)>1", texts::engineAnswer("1\n")},
                                                  {"(-1/0)<1", texts::engineAnswer("1\n")},
                                              });
}

// e and ln 2 are cut to the precision however their argument is written: an argument whose
// value is exactly 1 (or 2) only as a fraction arrives rounded, within its error of that value,
// and gives the constant as exp(1) and ln(2) do, not the rounded value beside it; an argument
// exactly 0 gives ln's -∞, not the message for a value below zero. A constant computed on is
// rounded with the rest, after an earlier step rounded too: its bound decides every decimal.
TEST(ValueClasses, CutConstantsOfArgumentsExactOnlyAsFractions) {
    const std::vector<TranscriptRow> rows = {
        {"exp((1/3)*3)", "2.71828182"},
        {"exp((1/7)*7)", "2.71828182"},
        {"exp((2/6)*(6/4)*2)", "2.71828182"},
        {"(exp((1/3)*3))", texts::scriptAnswer("2.71828182")},
        {"exp(-(1/3)*3)", "0.36787944"},
        {"exp((1/3)*6)", "7.38905610"},
        {"ln((1/3)*3-1)", commandAnswer("-\xE2\x88\x9E")},
        {"(ln((1/3)*3-1))", texts::scriptAnswer("-\xE2\x88\x9E")},
        {"setprecision(30)", "30"},
        {"exp((1/7)*(7/12)*12)", "2.718281828459045235360287471352"},
        {"(exp((1/7)*(7/12)*12))", texts::scriptAnswer("2.718281828459045235360287471352")},
        {"setprecision(8)", "8"},
        {"exp(29)*ln(2)", texts::scriptAnswer("2724993283904.00701710")},
        {"-exp(29)/ln(2)", texts::scriptAnswer("-5671716494566.40799853")},
        {"exp(29)/exp(1)", texts::scriptAnswer("1446257064291.47517368")},
        {"sqrt(10^25)*exp(1)", texts::scriptAnswer("8595961900177.69345117")},
    };
    expectTranscriptAfter({}, rows);
    expectTranscriptAfter({":mode fraction", "setprecision(20)"},
                          {{"-exp(29)/ln(2)", texts::scriptAnswer("-5671716494566.40799853187619943610")},
                           {"exp((1/3)*3)", "2.71828182845904523536"}});
    // ln 2 differs from its rounding at the 1000th decimal
    for (const char *mode : {":mode numerical", ":mode fraction"}) {
        Calculator calculator;
        expectTranscriptAfter(calculator, {mode, "setprecision(1000)"}, {});
        auto shown = [&](const std::string &line) {
            captureStdout([&] { processInputLine(line, calculator); });
            return shownText(calculator);
        };
        const std::string ln2 = shown("ln(2)");
        ASSERT_NE(ln2.find("2344535347"), std::string::npos) << ln2.substr(0, 40);  // ...347|648, cut
        for (const char *line : {"ln((2/10)*(10/12)*12)", "log((2/10)*(10/12)*12)", "ln((1/3)*6)"})
            EXPECT_EQ(shown(line), ln2) << line;
        EXPECT_EQ(shown("(ln((2/10)*(10/12)*12))"), shown("(ln(2))"));
    }
}

// The functions of one argument at an argument of no finite value: their limits, NaN where they
// have none.
TEST(ValueClasses, FunctionsOfNoFiniteValue) {
    const std::vector<TranscriptRow> rows = {
        {"exp(1/0)", commandAnswer("Inf")},   {"exp(-1/0)", commandAnswer("0")},
        {"sqrt(1/0)", commandAnswer("Inf")},  {"sqrt((9+7i)/0)", commandAnswer("Inf")},
        {"floor(1/0)", commandAnswer("Inf")}, {"sin(1/0)", "NaN"},
        {"(sin(1/0))", texts::scriptAnswer("NaN")},  {"(floor(-1/0))", texts::scriptAnswer("-Inf")},
    };
    for (const char *mode : {":mode numerical", ":mode complex", ":mode polyn"}) expectTranscriptAfter({mode}, rows);
    expectTranscriptAfter({":mode fraction"}, {{"sqrt(1/0)", commandAnswer("Inf")}});
}

// The commands take arguments written as expressions and calls, and blanks, on both of their
// roads: the value each shows (above precision 1000 the commands the script knows are answered
// by their handlers too).
TEST(ValueClasses, CommandsReadTheirArgumentsAsValues) {
    const std::pair<const char *, const char *> rows[] = {
        {"factorise(nextprime(10^10))", "10000000019"},
        {"factorise(2 * 6)", "2*2*3"},
        {"gcd(19 mod 7, 3)", "1"},
        {"lcm(19 mod 7, 3)", "15"},
        {"binom(nextprime(5),2)", "21"},
        {"isprime(nextprime(10^20))", "true"},
        {"sqrtn(8*8,2)", "8"},
        {"deg2rad(1/3)", "1/540pi"},
        {"deg2rad(1/7)", "1/1260pi"},
    };
    for (const char *precision : {"8", "1001"}) {
        Calculator calculator;
        calculator.setOperatorChars();
        captureStdout([&] { processInputLine(std::string("setprecision(") + precision + ")", calculator); });
        shownText(calculator);
        for (const auto &[typed, value] : rows) {
            captureStdout([&] { processInputLine(typed, calculator); });
            const std::string shown = shownText(calculator);
            const size_t out = shown.rfind("out> ");
            const std::string last = out == std::string::npos ? shown : shown.substr(out);
            EXPECT_EQ(shownValue(last), value) << typed << " at " << precision << ": " << shown;
        }
    }
    expectTranscriptAfter({}, {
                              {"sqrtn(2*3,2)", commandAnswer("2.44948974")},
                              {"sqrtn(4!,2)", commandAnswer("4.89897949")},
                              {"deg2rad(sqrt(2))", commandAnswer("0.02468268")},
                              {"expmod(2,-1,7)", "calculate: 2^-1(mod 7)\n" + commandAnswer("4")},
                              {"expmod(2,-3,7)", "calculate: 2^-3(mod 7)\n" + commandAnswer("1")},
                              {"expmod(2,-1,4)", "calculate: 2^-1(mod 4)\nError: 2 has no inverse modulo 4, so its "
                                                 "power -1 has no value modulo 4." + kClosing},
                              // counts past 2^31 and 2^32, on the script's road and the command's
                              {"tau(100!)", "39001250856960000"},
                              {"tau(2^40*3^40*5^40*7^40*11^40*13^40)", "4750104241"},
                              {"binom(5,-2)", commandAnswer("0")},
                              {"binom(-5,2)", commandAnswer("15")},
                              {"binom(179,-1)", commandAnswer("0")},
                              {"binom(25.975,4)", commandAnswer("14888.94574351")},
                              {"binom(1/3,3)", commandAnswer("0.06172840")},
                              // arguments with brackets and commas of their own
                              {"expmod((22 mod 9)*9,2,7)", "calculate: (22 mod 9)*9^2(mod 7)\n" + commandAnswer("1")},
                              {"sqrtn(gcd(8,12),2)", commandAnswer("2")},
                              {"sin(1,2)", "hint> the input is wrong." + kClosing},
                              {"sin(2+3i)", "hint> 2+3i contains non digit char." + kClosing},
                              {"binom(8+7i,2)", "hint> 8+7i contains non digit char." + kClosing},
                              // a fraction is a number to the rounding commands in every mode
                              {"floor(33|10)", commandAnswer("3")},
                              {"ceil(11|2)", commandAnswer("6")},
                              {"round(28|11)", commandAnswer("3")},
                              {"floor(-33|10)", commandAnswer("-4")},
                              // the mod typed, never the engine's @ (len counts the typed line,
                              // its blanks deleted)
                              {"len((30 mod 5)*5)", commandAnswer("10")},
                              {"len(dmod)", commandAnswer("4")},
                              {"len(mod,mod)", commandAnswer("7")},
                              {"disp((44 mod 6)*6)", commandAnswer("12")},
                              {"hex2decimal((17 mod 6)*6)",
                               commandAnswer("The first two characters of (17 mod 6)*6 should be `0x`.")},
                              {"expmod(49 mod 9,0,1)", "calculate: 49 mod 9^0(mod 1)\n" + commandAnswer("0")},
                          });
    // the command's own road (complex mode), its argument's brackets inside the call
    expectTranscriptAfter({":mode complex"}, {{"fibonacci((15 mod 6)*6)", "\nF(18) = 2584\n" + kClosing.substr(1)}});
}

// A sum is one evaluation, rounded once; the expansion is written once.
TEST(ValueClasses, SumsAreRoundedOnce) {
    expectTranscriptAfter({}, {
                              {"sum(1/3,n,1,3)", "1.00000000\n" + texts::rule + "\n\n" + texts::prompt},
                              {"sum(1/n,n,1,12)", "3.10321068\n" + texts::rule + "\n\n" + texts::prompt},
                              {"sum(1/n^2,n,1,100)", "1.63498390\n" + texts::rule + "\n\n" + texts::prompt},
                              {"sum(1/n,n,1,3,expand)",
                               "1/1+1/2+1/3\nout> 1.83333333\n1.83333333\n" + texts::rule + "\n\n" + texts::prompt},
                          });
    expectTranscriptAfter({"setprecision(30)"},
                          {{"sum(1/n,n,1,40)", "4.278543038936375986516650729636\n" + texts::rule + "\n\n" + texts::prompt}});
}

// Fraction mode answers in decimals a line no exact text holds, and exactly one it holds;
// complex numbers take the values of their calls.
TEST(ValueClasses, FractionModeAndComplexLinesWithCalls) {
    expectTranscriptAfter({":mode fraction"}, {
                                                  {"8-exp(sqrt(2))", texts::scriptAnswer("3.88674962")},
                                                  {"8+ln(sqrt(7))", texts::scriptAnswer("8.97295507")},
                                                  {"sqrt(sqrt(7)+9)", "3.41258719"},
                                                  {"sin(sqrt(2))", "0.98776595"},
                                                  {"sin(exp(sqrt(878.6)))", "0.06568734"},
                                                  {"ln((35)^(5/7))", "2.53953433"},
                                                  {"sqrt(4)+0.3^(-3)", texts::scriptAnswer("1054|27")},
                                                  {"2i*sqrt(9)", texts::engineAnswer("6i")},
                                                  {"sqrt(-4)*3i", texts::engineAnswer("-6")},
                                                  {"sqrt(-12)*9i", texts::engineAnswer("-31.17691454")},
                                              });
    expectTranscriptAfter({}, {
                                  {"2i*sqrt(9)", texts::engineAnswer("6.00000000i")},
                                  {"sqrt(-4)*3i", texts::engineAnswer("-6.00000000")},
                                  {"sqrt(-12)*9i", texts::engineAnswer("-31.17691454")},
                              });
}

// Tiny intermediates, the angle pi(), and notation no road reads.
TEST(ValueClasses, TinyValuesPiAndNotation) {
    expectTranscriptAfter({}, {
                              {"ln(10^-99999)", "-230256.20671431"},
                              {"ln(1/10^100000)", "-230258.50929940"},
                              {"ln(10^(-99990))", "-230235.48344847"},
                              {"tan(pi())", "0"},
                              {"tan(pi)", commandAnswer("0")},
                              {"1e1000000000",
                               "hint> 1e1000000000 is written in scientific notation, which a line does not read: "
                               "write 1*10^1000000000.\n\n" + texts::rule + "\n\n\n" + texts::prompt},
                          });
    expectTranscriptAfter({"setprecision(50)"},
                          {{"exp(sqrt(tan(pi())))", "1.00000000000000000000000000000000000000000000000000"}});
}

// A power of a fraction within the powers' two million digits is computed, exactly.
TEST(ValueClasses, LongPowersOfFractions) {
    Calculator calculator;
    calculator.setOperatorChars();
    captureStdout([&] { processInputLine(":mode fraction", calculator); });
    shownText(calculator);
    struct Row {
        const char *typed;
        size_t numerator, denominator;  // digits
        const char *head;
    } rows[] = {
        {"(2/3)^100000", 30103, 47713, "99900209301438450794"},
        {"(123456789/987654321)^10000", 71373, 80404, "53049011947221809078"},
        {"3^1000000/7", 477122, 1, "17977101166757438380"},
    };
    for (const Row &row : rows) {
        captureStdout([&] { processInputLine(row.typed, calculator); });
        const std::string value = shownValue(shownText(calculator));
        const size_t bar = value.find('|');
        ASSERT_NE(bar, std::string::npos) << row.typed;
        EXPECT_EQ(bar, row.numerator) << row.typed;
        EXPECT_EQ(value.size() - bar - 1, row.denominator) << row.typed;
        EXPECT_TRUE(value.starts_with(row.head)) << row.typed;
    }
}

}  // namespace

// A remainder by a quotient takes the floor of the exact quotient: where the rounded operands
// leave it within their error of an integer, the line's exact value decides (128 = 36 * 32/9);
// elsewhere the divisor's error, times the quotient, is in the bound (a long dividend).
TEST(ValueClasses, RemainderByAQuotient) {
    expectTranscriptAfter({}, {
                              {"128 mod (32/9)", texts::scriptAnswer("0.00000000")},
                              {"(5!+8) mod (32/9)", texts::scriptAnswer("0.00000000")},
                              {"128 mod (-32/9)", texts::scriptAnswer("0.00000000")},
                              {"100 mod (32/9)", texts::scriptAnswer("0.44444444")},
                              {"123456789012345678901234567 mod (32/9)", texts::scriptAnswer("3.44444444")},
                          });
    expectTranscriptAfter({"setprecision(30)"},
                          {{"128 mod (32/9)", texts::scriptAnswer("0.000000000000000000000000000000")},
                           {"100 mod (32/9)", texts::scriptAnswer("0.444444444444444444444444444444")}});
}

// A floor of rounded values (floor, ceil, round, a remainder) that lies within their error of the
// point where it steps is decided by the exact value, also inside a call (the call's exact run
// in fraction mode): the floor of 0.999... that (1/3)*3 computes to is not the floor of 1.
TEST(ValueClasses, FloorsOfRoundedValues) {
    // a line that is one call shows the call's value alone
    expectTranscriptAfter({}, {
                              {"floor((1/3)*3)", "1"},
                              {"floor(3*(1/3))", "1"},
                              {"ceil((2/3)*3)", "2"},
                              {"round((1/6)*3)", "1"},
                              {"floor(128 mod (32/9))", "0"},
                              {"sin(128 mod (32/9))", "0.00000000"},
                              {"exp(128 mod (32/9))", "1.00000000"},
                              // no exact value: the computed floor stands
                              {"floor(pi()*100)", "314"},
                              {"floor(-7/2)", "-4"},
                          });
    // a value past every run's decimals beside the integer it is not: the exact value decides
    const std::vector<TranscriptRow> beyondTheRuns = {
        {"ceil((10^45+1)/10^45)", "2"},
        {"ceil((7*10^700+1)/10^700)", "8"},
        {"floor((7*10^700-1)/10^700)", "6"},
        {"floor(-(7*10^700+1)/10^700)", "-8"},
        {"round((7*10^700+5*10^699)/10^700)", "8"},
        {"round((7*10^700+5*10^699-1)/10^700)", "7"},
    };
    expectTranscriptAfter({}, beyondTheRuns);
    expectTranscriptAfter({":mode fraction"}, beyondTheRuns);
    expectTranscriptAfter({":mode fraction"}, {
                                                  {"sin(128 mod (32/9))", "0"},
                                                  {"exp(128 mod (32/9))", "1"},
                                                  {"floor((1/3)*3)", "1"},
                                              });
}

// A floor left open in a line that no exact text holds (a sine, an exponential beside it) is
// taken of its argument's exact value, the rest of the line in decimals; a comparison is such a
// step at zero.
TEST(ValueClasses, FloorsOfRoundedValuesAmongDecimals) {
    const std::vector<TranscriptRow> rows = {
        {"(128 mod (32/9))+sin(1)", texts::scriptAnswer("0.84147098")},
        {"floor((1/3)*3)+sin(1)", texts::scriptAnswer("1.84147098")},
        {"ceil((2/3)*3)*exp(1)", texts::scriptAnswer("5.43656366")},
        {"floor((1/7)*7*(1/3)*3)+sin(1)", texts::scriptAnswer("1.84147098")},
        {"floor((1/3)*3)*pi()", texts::scriptAnswer("3.14159265")},
        {"((1/3)*3 mod 1)+sin(1)", texts::scriptAnswer("0.84147098")},
        {"((1/3)*3 < 1)+sin(1)", texts::scriptAnswer("0.84147098")},
        {"((1/3)*3 == 1)+sin(1)", texts::scriptAnswer("1.84147098")},
        {"exp(1+floor((1/3)*3))", "7.38905610"},
        {"sin((128 mod (32/9))+sin(1))", "0.74562414"},
        // the same line as exp(1), a cut constant
        {"exp(1+(128 mod (32/9)))", "2.71828182"},
        // no exact value: the computed floor stands
        {"floor(pi()*100)+sin(1)", texts::scriptAnswer("314.84147098")},
    };
    expectTranscriptAfter({}, rows);
    expectTranscriptAfter({":mode fraction"}, rows);
    expectTranscriptAfter({}, {
                              {"(1/3)*3 < 1", texts::scriptAnswer("0")},
                              {"1 > (1/3)*3", texts::scriptAnswer("0")},
                              {"(1/3)*3 == 1", texts::engineAnswer("1")},
                              {"(1/3)*3 == 0.99999999999999999999", texts::engineAnswer("0")},
                          });
    expectTranscriptAfter({"setprecision(1010)"},
                          {{"(128 mod (32/9))+1/4", texts::scriptAnswer("0.25" + std::string(1008, '0'))}});
}

// Values exactly equal that no exact text holds (logarithms, exponentials, a sine at a multiple
// of pi beside them) differ by their cuts at every run; far past the precision the difference
// is none, and a comparison answers as the values are. Values that differ stay apart however
// near they lie.
TEST(ValueClasses, ComparisonsOfEqualValuesNoExactTextHolds) {
    const std::vector<std::pair<std::string, std::string>> truths = {
        {"ln(3)*0==sin(pi()*2)", "1"},
        {"ln(3)*ln(1)>sin(pi()*2)", "0"},
        {"ln(3)*0<sin(pi()*2)", "0"},
        {"ln(3)*ln(1)==cos(pi()/2)", "1"},
        {"ln(2)+ln(3)==ln(6)", "1"},
        {"ln(2)+ln(3)<ln(6)", "0"},
        {"ln(6)-ln(2)-ln(3)==0", "1"},
        {"exp(1)*exp(1)==exp(2)", "1"},
        {"exp(1)*exp(1)>exp(2)", "0"},
        {"exp(ln(2))==2", "1"},
        {"ln(2)<ln(3)", "1"},
        {"exp(1)>2.718281828459045235360287471352662497757247093699959574966967627724076630353547594571382178525166427",
         "1"},
        {"exp(1)<2.718281828459045235360287471352662497757247093699959574966967627724076630353547594571382178525166428",
         "1"},
    };
    std::vector<TranscriptRow> rows;
    for (const auto &[line, truth] : truths) rows.push_back({line, texts::scriptAnswer(truth)});
    for (const char *mode : {":mode numerical", ":mode fraction", ":mode cmd"}) expectTranscriptAfter({mode}, rows);
    expectTranscriptAfter({"setprecision(1000)"}, {{"ln(2)+ln(3)==ln(6)", texts::scriptAnswer("1")},
                                                   {"exp(1)*exp(1)<exp(2)", texts::scriptAnswer("0")}});
}

// An integer reached through rounded quotients is the integer it is exactly where a step or a
// command takes integers only: the integer quotient, a gcd's items, a factorial, a binomial's k.
TEST(ValueClasses, IntegersOfRoundedQuotients) {
    expectTranscriptAfter({}, {
                              {"((19/7)*(7/3)*3)%12", texts::scriptAnswer("1")},
                              {"(((19/7)*(7/3)*3)%12)+sin(1)", texts::scriptAnswer("1.84147098")},
                              {"12.00%5", texts::scriptAnswer("2")},
                              // decimals the first run rounded to zeros: no integer all the same
                              {"(120000000000000000001/10000000000000000000)%5",
                               texts::scriptAnswer("\nhint> ===*=== syntax error ===*===\n    > the operand "
                                                   "`12.0000000000000000001` of % must be integers.")},
                              // zeros that two runs agree on are no integer either
                              {"((10^45+1)/10^45)%5",
                               texts::scriptAnswer("\nhint> ===*=== syntax error ===*===\n    > the operand `1." +
                                                   std::string(44, '0') + "1` of % must be integers.")},
                              // and past every run's decimals the exact value refuses it
                              {"((10^700+1)/10^700)%5",
                               texts::scriptAnswer("\nhint> ===*=== syntax error ===*===\n    > the operand `1" +
                                                   std::string(699, '0') + "1/1" + std::string(700, '0') +
                                                   "` of % must be integers.")},
                              {"nextprime(((10^700+1)/10^700)%5)",
                               bare("\nhint> ===*=== syntax error ===*===\n    > the operand `1" + std::string(699, '0') +
                                    "1/1" + std::string(700, '0') + "` of % must be integers.")},
                              {"(((10^700+1)/10^700)%5)+sin(1)",
                               texts::scriptAnswer("\nhint> ===*=== syntax error ===*===\n    > the operand `1" +
                                                   std::string(699, '0') + "1/1" + std::string(700, '0') +
                                                   "` of % must be integers.")},
                              {"factorial((1/3)*15)", commandAnswer("120")},
                              {"nextprime((1/3)*21)", commandAnswer("11")},
                              {"binom(5/2,(1/3)*6)", commandAnswer("1.875")},
                              {"binom(5/2,5!-118)", commandAnswer("1.875")},
                          });
    expectTranscriptAfter({}, {{"gcd((1/3)*3*6, 4)", bare("2")}, {"lcm((1/3)*3*6, 4, 10)", bare("60")}});
    Calculator calculator;
    calculator.setOperatorChars();
    const std::string prime = captureStdout([&] { processInputLine("isprime((1/3)*21)", calculator); }) +
                              shownText(calculator);
    EXPECT_NE(prime.find("= 7 is a prime number."), std::string::npos) << prime;
    // no integer: refused as before
    captureStdout([&] { processInputLine("7.5%2", calculator); });
    const std::string refused = shownText(calculator);
    EXPECT_NE(refused.find("the operand `7.5` of % must be integers."), std::string::npos) << refused;
}
