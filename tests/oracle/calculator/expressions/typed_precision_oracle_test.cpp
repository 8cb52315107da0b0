// Typed lines in numerical mode against PARI/GP: every decimal a line shows must be right. Each
// answer is read back from the text the terminal shows and checked in gp, which computes the
// true value 50 digits past the precision: the true value rounded half up at the last shown
// decimal (precision_cases.h), with exactly the precision's decimals unless it is the value
// itself. A line of numbers and
// operators is typed on both of its roads (the script attempt, and the engine's evaluation in
// cmd mode) and must show the same text on both.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calculator/calculator_test_support.h"
#include "oracle/oracle_support.h"
#include "oracle/precision_cases.h"

namespace {

using oracle::Rng;

struct TypedLines {
    Calculator calculator;
    TypedLines() { calculator.setOperatorChars(); }

    // The value a line shows, without the frame around it: "v\n>> " or "v" from the script,
    // "\nout> v\n..." from the engine, "out> v\n..." from a command.
    std::string value(const std::string &line, int precision, bool cmdMode) {
        calculator.core.setPrecision(precision);
        calculator.core.setMode(cmdMode ? kCmdBit : 0);
        captureStdout([&] { processInputLine(line, calculator); });
        const std::string text = shownText(calculator);
        return shownValue(text);
    }
};

using oracle::LastDigit;
using oracle::PrecisionCases;

int randomPrecision(Rng &rng) {
    static const int kPrecisions[] = {1, 2, 3, 5, 8, 8, 8, 10, 12, 16, 20, 25, 30, 40};
    return kPrecisions[rng() % std::size(kPrecisions)];
}

std::string positive(Rng &rng, size_t digits) {
    return oracle::randomInteger(rng, digits, false);
}

// A quotient a/b of positive integers.
std::string quotient(Rng &rng, size_t digits) {
    return positive(rng, digits) + "/" + positive(rng, digits);
}

// A quotient of positive integers that is no integer: the command exp takes no quotient, and
// answers a typed exp of an integer (a quotient that comes out whole) itself.
std::string fraction(Rng &rng, size_t digits) {
    for (;;) {
        const std::string a = positive(rng, digits), b = positive(rng, digits);
        if (std::stoull(a) % std::stoull(b) != 0) return a + "/" + b;
    }
}

// a.b, not zero, with 1 to 3 integer digits and 1 to 4 decimals.
std::string decimal(Rng &rng) {
    for (;;) {
        std::string d = oracle::randomDecimal(rng, 1 + rng() % 3, 1 + rng() % 4);
        if (d.find_first_not_of("0.") != std::string::npos) return d;
    }
}

// Types a line of numbers and operators on both roads; both must show the same text.
void addBothRoads(TypedLines &lines, PrecisionCases &cases, const std::string &line, int precision,
                  const std::string &gpTruth) {
    const std::string script = lines.value(line, precision, false);
    const std::string engine = lines.value(line, precision, true);
    EXPECT_EQ(script, engine) << line << " at " << precision << ": the two roads";
    cases.add(line, precision, script, gpTruth);
}

TEST(TypedPrecisionOracle, IntermediateValuesKeepGuardDigits) {
    Rng rng = oracle::rngFor(71);
    TypedLines lines;
    PrecisionCases cases;
    for (int i = 0; i < 300; i++) {
        const int p = i < 20 ? 1001 + int(rng() % 10) : randomPrecision(rng); // past 1000: the engine alone
        const std::string q = "(" + quotient(rng, 3) + ")", r = "(" + quotient(rng, 3) + ")";
        const std::string k = std::to_string(2 + rng() % 8), m = positive(rng, 4), d = decimal(rng);
        std::string line;
        switch (rng() % 7) {
        case 0:
            line = q + "^" + k;
            break;
        case 1:
            line = q + "*" + r;
            break;
        case 2:
            line = q + "*" + m;
            break;
        case 3:
            line = q + "^" + k + "*" + m + "-" + r;
            break;
        case 4:
            line = q + "+" + r + "*" + q + "/" + r;
            break;
        case 5:
            line = d + "^" + k + "/" + q;
            break;
        default:
            line = "(0-" + m + ")/" + q + "*" + d;
            break;
        }
        addBothRoads(lines, cases, line, p, line);
    }
    cases.check();
}

TEST(TypedPrecisionOracle, FractionsTypedAsArgumentsAndExponents) {
    Rng rng = oracle::rngFor(72);
    TypedLines lines;
    PrecisionCases cases;
    // Near the poles of tan and cot the quotient's error is magnified most: 355/226 is within
    // 2e-7 of pi/2.
    for (const char *line : {"tan(355/226)", "cot(710/226)", "tan(52163/33208)", "tan(1/3)", "cot(42/724)"})
        for (int p : {8, 30})
            cases.add(line, p, lines.value(line, p, false),
                      std::string(line).starts_with("cot") ? "1/tan(" + std::string(line).substr(4) : line);
    for (int i = 0; i < 300; i++) {
        const int p = randomPrecision(rng);
        const std::string q = quotient(rng, 3), small = positive(rng, 2) + "/" + positive(rng, 2);
        std::string line, truth;
        LastDigit last = LastDigit::Rounded;
        switch (rng() % 9) {
        case 0:
            line = truth = "tan(" + q + ")";
            break;
        case 1:
            line = "cot(" + q + ")", truth = "1/tan(" + q + ")";
            break;
        case 2:
            line = truth = "sin(" + q + ")";
            break;
        case 3:
            line = truth = "exp(" + fraction(rng, 3) + ")";
            break;
        case 4: {
            line = "ln(" + q + ")", truth = "log(" + q + ")";
            // ln 2 is cut, whatever quotient gives 2 (ln(2/1))
            const size_t bar = q.find('/');
            if (std::stoull(q.substr(0, bar)) == 2 * std::stoull(q.substr(bar + 1))) last = LastDigit::Cut;
            break;
        }
        case 5:
            line = truth = "sqrt(" + q + ")";
            break;
        case 6:
            line = truth = decimal(rng) + "^(" + small + ")";
            break;
        case 7: // a small base to a negative power: the root is divided into 1
            line = "0.0000" + positive(rng, 3) + "^(0-" + small + ")";
            truth = "0.0000" + line.substr(6, line.find('^') - 6) + "^(-" + small + ")";
            break;
        default:
            line = truth = positive(rng, 3) + "^(" + small + ")";
            break;
        }
        cases.add(line, p, lines.value(line, p, false), truth, last);
    }
    cases.check();
}

// Roots and powers by short rational exponents of short arguments, and exp of short arguments,
// at long precisions: on both sides of the length where a root moves from binary words to
// decimal limbs (2,000 digits of the root), every decimal to the last.
TEST(TypedPrecisionOracle, ShortRootsAndExponentialsAtLongPrecisions) {
    TypedLines lines;
    PrecisionCases cases;
    static const char *const kLines[][2] = {
        {"2^(1/3)", "2^(1/3)"},     {"3^(2/5)", "3^(2/5)"},       {"2^(0-1/3)", "2^(-1/3)"},
        {"2^(-1/3)", "2^(-1/3)"},
        {"sqrtn(5,5)", "5^(1/5)"},  {"sqrt(2)", "sqrt(2)"},       {"7.5^(1/2)", "(75/10)^(1/2)"},
        {"exp(2/7)", "exp(2/7)"},   {"exp(0-1/3)", "exp(-1/3)"}, {"exp(0.1)", "exp(1/10)"},
    };
    for (int p : {500, 1000, 1985, 1999, 2000, 2013, 4000})
        for (const auto &[line, truth] : kLines) cases.add(line, p, lines.value(line, p, false), truth);
    cases.check();
}

// exp of short quotients and decimals, whose series is summed on binary words up to a scale of
// 3,000 digits and on decimal limbs past it: the precisions put the working scale (the
// precision and its guard digits) on both sides of that length; the arguments range from a
// millionth to a sum of many terms, and a negative one takes the reciprocal; the largest values
// have hundreds of integer digits, for which the quotient needs words beside the decimals'.
TEST(TypedPrecisionOracle, ExponentialsOfShortQuotientsAcrossTheWordRoad) {
    TypedLines lines;
    PrecisionCases cases;
    static const char *const kLines[][2] = {
        {"exp(1/3)", "exp(1/3)"},           {"exp(22/7)", "exp(22/7)"},   {"exp(0-5/2)", "exp(-5/2)"},
        {"exp(1/999999)", "exp(1/999999)"}, {"exp(7.25)", "exp(29/4)"},   {"exp(0-0.0625)", "exp(-1/16)"},
        {"exp(40/3)", "exp(40/3)"},         {"exp(360)", "exp(360)"},     {"exp(2000/3)", "exp(2000/3)"},
        {"exp(0-360)", "exp(-360)"},
    };
    for (int p : {30, 1000, 2963, 2964, 2979, 2980, 2981, 2990})
        for (const auto &[line, truth] : kLines) cases.add(line, p, lines.value(line, p, false), truth);
    cases.check();
}

// An exponent typed as a quotient of two integers: one with an endless decimal (1/3) is taken
// whole by the power of a positive base, the others (1/4, 4/2, any of a negative or zero base, any
// in fraction mode) as the quotient the division writes; both roads show the same digits.
TEST(TypedPrecisionOracle, ExponentsTypedAsQuotients) {
    TypedLines lines;
    PrecisionCases cases;
    static const char *const kBases[] = {"2", "8", "0.001", "3.75", "1000000", "0.00006"};
    static const char *const kExponents[] = {"1/3", "-1/3", "2/3", "22/7", "1/6", "-5/12", "1/50", "100/3", "1/4", "4/2"};
    for (int p : {1, 8, 30, 300})
        for (const char *base : kBases)
            for (const char *exponent : kExponents) {
                const std::string line = std::string(base) + "^(" + exponent + ")";
                addBothRoads(lines, cases, line, p, line);
            }
    for (const char *line : {"(0-8)^(1/3)", "(0-2)^(-2/3)"})
        for (int p : {8, 30}) addBothRoads(lines, cases, line, p, "(-" + std::string(line).substr(3));
    cases.check();
}

TEST(TypedPrecisionOracle, NegativeBasesTakeThePrincipalValue) {
    Rng rng = oracle::rngFor(73);
    TypedLines lines;
    PrecisionCases cases;
    for (int i = 0; i < 300; i++) {
        const int p = randomPrecision(rng);
        const std::string base = rng() % 2 ? positive(rng, 3) : decimal(rng);
        const std::string exponent =
            rng() % 3 ? positive(rng, 1) + "/" + positive(rng, 1) : "0." + positive(rng, 2);
        const std::string sign = rng() % 4 ? "" : "0-";
        const std::string line = "(0-" + base + ")^(" + sign + exponent + ")";
        // the principal value by the logarithm: gp's power of a negative fraction to a fraction
        // is a root of the power, (-16/100)^(9/6) = +8/125*I where the principal value is -0.064i
        addBothRoads(lines, cases, line, p,
                     "exp((" + std::string(sign.empty() ? "" : "-") + exponent + ")*log(-" + base + "))");
    }
    cases.check();
}

TEST(TypedPrecisionOracle, TheExponentialInsideExpressions) {
    Rng rng = oracle::rngFor(74);
    TypedLines lines;
    PrecisionCases cases;
    for (int i = 0; i < 300; i++) {
        const int p = randomPrecision(rng);
        // A line that begins with exp is taken for a call of the command exp, which takes no
        // operators after it and leaves exp of an integer to the command: such a line holds
        // exp of decimals only.
        const std::string x = rng() % 2 ? positive(rng, 2) : decimal(rng), y = decimal(rng);
        const std::string k = positive(rng, 3);
        std::string line;
        switch (rng() % 7) {
        case 0:
            line = k + "*exp(" + x + ")";
            break;
        case 1:
            line = k + "*exp(" + y + ")+exp(" + x + ")";
            break;
        case 2:
            line = "exp(" + y + ")+sin(" + x + ")";
            break;
        case 3:
            line = k + "*exp(" + y + ")-" + x;
            break;
        case 4:
            line = "exp(" + y + ")/" + k;
            break;
        case 5:
            line = "exp(" + y + ")*2";
            break;
        default:
            line = "exp(" + y + ")*exp(0-" + x + ")";
            break;
        }
        const std::string truth = line;
        cases.add(line, p, lines.value(line, p, false), truth);
    }
    cases.check();
}

} // namespace
