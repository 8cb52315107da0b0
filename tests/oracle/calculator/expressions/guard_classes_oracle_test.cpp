// Typed lines of the classes that the guard digits once lost, against PARI/GP and exact values:
// tiny intermediates, calls whose argument is an expression (above precision 1000 too), exp of
// an exp, pi and e past their stored decimals, and zeros that must not show a sign; and the
// classes a line's mode or a command's argument lost: sums rounded once, the fraction bar's
// grouping in every mode, mod inside a call, fraction mode's decimals, complex lines with calls,
// long powers of fractions, ln of tiny values and tan at the precision cap's last decades. Every
// value is the true one rounded half up at its last decimal, or cut where the README says so
// (precision_cases.h), or the exact one.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "calculator/calculator_test_support.h"
#include "oracle/exact_rounding.h"
#include "oracle/oracle_support.h"
#include "oracle/precision_cases.h"

namespace {

using oracle::LastDigit;
using oracle::PrecisionCases;
using oracle::Rng;

struct TypedLines {
    Calculator calculator;
    TypedLines() { calculator.setOperatorChars(); }
    explicit TypedLines(const char *mode) : TypedLines() {
        captureStdout([&] { processInputLine(mode, calculator); });
        shownText(calculator);
    }

    // The value a line shows without its frame: "v\n>> " from the script, "\nout> v\n..." from the
    // engine, "out> v\n..." from a command, or "v" from a call the script answered.
    std::string value(const std::string &line, int precision) {
        calculator.core.setPrecision(precision);
        captureStdout([&] { processInputLine(line, calculator); });
        const std::string text = shownText(calculator);
        return shownValue(text);
    }
};

std::string positive(Rng &rng, size_t digits) { return oracle::randomInteger(rng, digits, false); }

int randomPrecision(Rng &rng) {
    static const int kPrecisions[] = {1, 3, 8, 8, 12, 20, 30, 60};
    return kPrecisions[rng() % std::size(kPrecisions)];
}

// Intermediates far below one unit of the precision keep their digits: 1/(1/10^19) was infinity.
TEST(GuardClassesOracle, TinyIntermediates) {
    Rng rng = oracle::rngFor(81);
    TypedLines lines;
    PrecisionCases cases;
    for (int i = 0; i < 250; i++) {
        const int p = randomPrecision(rng);
        const int k = p + 11 + int(rng() % 40);
        const std::string ks = std::to_string(k), a = positive(rng, 3), c = positive(rng, 4);
        std::string line, truth;
        switch (rng() % 7) {
        case 0:
            line = truth = a + "/(" + c + "/10^" + ks + ")";
            break;
        case 1:
            line = "10^" + ks + "*sqrt(" + c + "/10^" + std::to_string(2 * k) + ")";
            truth = "10^" + ks + "*sqrt(" + c + "/10^" + std::to_string(2 * k) + ")";
            break;
        case 2:
            line = "ln(" + c + "/10^(" + ks + "))", truth = "log(" + c + "/10^" + ks + ")";
            break;
        case 3:  // e^-k times the power of ten that brings it near one
            line = "exp(0-" + ks + ")*10^" + std::to_string(int(k * 0.4342944819) + 1);
            truth = "exp(-" + ks + ")*10^" + std::to_string(int(k * 0.4342944819) + 1);
            break;
        case 4:
            line = "sin(" + c + "/10^" + ks + ")*10^" + ks, truth = "sin(" + c + "/10^" + ks + ")*10^" + ks;
            break;
        case 5:
            line = truth = "(" + c + "/10^" + std::to_string(2 * k) + ")^(1/2)*10^" + ks;
            break;
        default:
            line = truth = "(1/" + a + ")^" + std::to_string(10 + rng() % 20) + "*" + a + "^" +
                           std::to_string(10 + rng() % 20);
            break;
        }
        cases.add(line, p, lines.value(line, p), truth);
    }
    cases.check();
}

// Above precision 1000 no script answers a call first: the command takes the fraction's value.
// Below, exp of an exp was refused by the command the script handed it to.
TEST(GuardClassesOracle, CallsOfExpressions) {
    Rng rng = oracle::rngFor(82);
    TypedLines lines;
    PrecisionCases cases;
    static const char *const kNames[][2] = {{"sin", "sin"}, {"cos", "cos"}, {"tan", "tan"},
                                           {"ln", "log"},   {"exp", "exp"}, {"log", "log"}};
    for (int i = 0; i < 40; i++) {
        const int p = i < 36 ? 1001 + int(rng() % 10) : 2000;
        const auto &name = kNames[rng() % std::size(kNames)];
        const uint64_t a = 1 + rng() % 99, b = 1 + rng() % 99;
        const std::string q = std::to_string(a) + "/" + std::to_string(b), f = name[0];
        // e and ln 2 are cut, whatever the argument's text that gives 1 or 2
        const bool cut = (f == "exp" && a == b) || ((f == "ln" || f == "log") && a == 2 * b);
        cases.add(f + "(" + q + ")", p, lines.value(f + "(" + q + ")", p), std::string(name[1]) + "(" + q + ")",
                  cut ? LastDigit::Cut : LastDigit::Rounded);
    }
    for (int i = 0; i < 200; i++) {
        const int p = randomPrecision(rng);
        const std::string q = positive(rng, 1) + "/" + positive(rng, 1);
        // not zero: exp(1/exp(0)) is e, which is cut
        const std::string k = std::to_string(1 + rng() % 3),
                          d = std::to_string(1 + rng() % 9) + "." + oracle::randomDigits(rng, 1 + rng() % 3, true);
        std::string line;
        switch (rng() % 5) {
        case 0:
            line = "exp(exp(" + q + "))";
            break;
        case 1:
            line = "exp(1/exp(" + d + "))";
            break;
        case 2:
            line = "exp(" + k + "*exp(1))";
            break;
        case 3:
            line = "exp(exp(1)/" + k + ")";
            break;
        default:
            line = "ln(exp(" + q + ")+" + k + ")";
            break;
        }
        std::string truth = std::regex_replace(line, std::regex("ln\\("), "log(");
        cases.add(line, p, lines.value(line, p), truth);
    }
    cases.check();
}

// A value of zero, however its steps came to it, is shown without a sign.
TEST(GuardClassesOracle, ZerosHaveNoSign) {
    Rng rng = oracle::rngFor(83);
    TypedLines lines;
    const std::regex zero("0(\\.0+)?");
    for (int i = 0; i < 200; i++) {
        const int p = randomPrecision(rng);
        const std::string a = positive(rng, 3), b = positive(rng, 2), d = "0." + positive(rng, 2);
        std::string line;
        switch (rng() % 7) {
        case 0:
            line = "(" + a + "-" + a + ")/(0-" + b + ")";
            break;
        case 1:
            line = "0*(0-" + d + ")";
            break;
        case 2:
            line = "(" + a + "/" + b + "-" + a + "/" + b + ")*(0-" + b + ")";
            break;
        case 3:
            line = "sin(" + std::to_string(1 + rng() % 9) + "*pi())/cos(pi())";
            break;
        case 4:
            line = "round(0-" + std::string("0.") + char('1' + rng() % 4) + ")";
            break;
        case 5:
            line = "ceil(0-" + d + ")";
            break;
        default:
            line = "0/(0-" + d + ")";
            break;
        }
        const std::string shown = lines.value(line, p);
        EXPECT_TRUE(std::regex_match(shown, zero)) << line << " at " << p << " shows " << shown;
    }
    // nor does a part of a complex number that rounds to zero: (0-10^(-12))*(1+i) showed
    // -0.00000000-0.00000000i, and 1-10^(-12)*i showed 1-0.00000000i
    const std::regex zeroPart("(0(\\.0+)?\\+|[1-9]\\d*\\+)?0(\\.0+)?\\*?i");
    for (int i = 0; i < 60; i++) {
        const int p = randomPrecision(rng);
        const std::string tiny = "10^(0-" + std::to_string(p + 2 + int(rng() % 20)) + ")";
        const std::string b = positive(rng, 2);
        std::string line;
        switch (rng() % 4) {
        case 0:
            line = "(0-" + tiny + ")*(1+i)";
            break;
        case 1:
            line = "(0-" + tiny + ")*i";
            break;
        case 2:
            line = b + "-" + tiny + "*i";
            break;
        default:
            line = "(0-" + tiny + ")/(" + b + "+" + b + "i)";
            break;
        }
        const std::string shown = lines.value(line, p);
        EXPECT_TRUE(std::regex_match(shown, zeroPart)) << line << " at " << p << " shows " << shown;
    }
}

// A decimal of one to three integer digits and up to three decimals, not zero.
std::string decimalLeaf(Rng &rng) {
    std::string d = std::to_string(1 + rng() % 999);
    if (const size_t decimals = rng() % 4) d += "." + oracle::randomDigits(rng, decimals, true);
    return d;
}

// Sums, products, quotients and differences of decimals, positive where `positiveOnly` asks.
std::string plainExpression(Rng &rng, int depth, bool positiveOnly) {
    if (depth == 0 || rng() % 3 == 0) return decimalLeaf(rng);
    const std::string a = plainExpression(rng, depth - 1, positiveOnly);
    const std::string b = plainExpression(rng, depth - 1, true);
    switch (rng() % (positiveOnly ? 3 : 4)) {
    case 0:
        return "(" + a + "+" + b + ")";
    case 1:
        return a + "*" + b;
    case 2:
        return "(" + a + ")/(" + b + ")";
    default:
        return "(" + a + "-" + b + ")";
    }
}

// A random expression over decimals with the functions a line computes, of at most `depth` levels.
std::string expressionWithCalls(Rng &rng, int depth) {
    if (depth == 0 || rng() % 4 == 0) {
        switch (rng() % 6) {
        case 0:
            return "sqrt(" + plainExpression(rng, 1, true) + ")";
        case 1:
            return "sin(" + plainExpression(rng, 1, false) + ")";
        case 2:
            return "cos(" + plainExpression(rng, 1, false) + ")";
        case 3: {
            const std::string decimals = oracle::randomDigits(rng, 1 + rng() % 3, true);
            return "exp(" + std::to_string(rng() % 10) + "." + decimals + ")";
        }
        case 4:
            return "ln(" + plainExpression(rng, 1, true) + ")";
        default:
            return decimalLeaf(rng);
        }
    }
    static const char *const kExponents[] = {"2", "3", "(0-2)", "0.5", "(1/3)", "1.5"};
    const std::string a = expressionWithCalls(rng, depth - 1), b = expressionWithCalls(rng, depth - 1);
    switch (rng() % 5) {
    case 0:
        return "(" + a + "+" + b + ")";
    case 1:
        return a + "*" + b;
    case 2:  // a divisor that is no zero
        return "(" + a + ")/(" + plainExpression(rng, 1, true) + ")";
    case 3:  // a base that is positive
        return "(" + plainExpression(rng, 2, true) + ")^" + kExponents[rng() % std::size(kExponents)];
    default:
        return "(" + a + "-" + b + ")";
    }
}

// Lines of the five operators and the functions, typed in cmd mode (the engine's walk computes them,
// no script does): every shown decimal right.
TEST(GuardClassesOracle, RandomLinesWithCalls) {
    Rng rng = oracle::rngFor(85);
    TypedLines lines;
    captureStdout([&] { processInputLine(":mode=cmd", lines.calculator); });
    shownText(lines.calculator);
    PrecisionCases cases;
    for (int i = 0; i < 200; i++) {
        const int p = randomPrecision(rng);
        std::string line = expressionWithCalls(rng, 1 + int(rng() % 3));
        if (rng() % 3 == 0) line = "(" + line + ")*10^" + std::to_string(rng() % 12);
        cases.add(line, p, lines.value(line, p), std::regex_replace(line, std::regex("ln\\("), "log("));
    }
    cases.check();
}

// tan and cot of a large quotient reduce it by as many digits of pi as it needs; only a small
// multiple of pi() is read as a pole (tan(10^40/3) was -Inf: any quotient lay within the window
// of m + 1 units around the m-th pole).
TEST(GuardClassesOracle, TangentsOfLargeQuotients) {
    Rng rng = oracle::rngFor(86);
    TypedLines lines;
    PrecisionCases cases;
    // gp reduces the argument with its own precision: as many digits past the value's as it has
    cases.program += "tanx(x) = localprec(400); tan(x);\ncotx(x) = localprec(400); cotan(x);\n";
    for (int i = 0; i < 120; i++) {
        const int p = randomPrecision(rng);
        const bool cot = rng() % 2;
        const std::string q =
            positive(rng, 6) + "*10^" + std::to_string(10 + rng() % 40) + "/" + positive(rng, 3);
        const std::string line = (cot ? "cot(" : "tan(") + q + ")";
        cases.add(line, p, lines.value(line, p), (cot ? "cotx(" : "tanx(") + q + ")");
    }
    cases.check();
}

// A value that is a tie at the precision, reached through functions whose answers carry errors,
// goes away from zero as every tie does (exp(ln(5))/10^9 was 0.00000000 at precision 8).
TEST(GuardClassesOracle, TiesReachedThroughFunctions) {
    Rng rng = oracle::rngFor(87);
    TypedLines lines;
    PrecisionCases cases;
    for (int i = 0; i < 60; i++) {
        const int p = 1 + int(rng() % 20);
        const int form = int(rng() % 5);
        // n ends in 5 and n/10^(p+1) has p + 1 decimals: a tie at p
        const std::string n = (form == 1 ? positive(rng, 1) : positive(rng, 4)) + "5",
                          scale = "/10^" + std::to_string(p + 1);
        std::string line;
        switch (form) {
        case 0:
            line = "exp(ln(" + n + "))" + scale;
            break;
        case 1:
            line = "ln(exp(" + n + "))" + scale;
            break;
        case 2:
            line = "sqrt(" + n + ")^2" + scale;
            break;
        case 3:
            line = "(" + n + "^(1/3))^3" + scale;
            break;
        default:
            line = "cos(pi()/3)*" + n + "*2" + scale;
            break;
        }
        std::string truth = n + scale;
        if (rng() % 3 == 0) {
            line = "0-" + line;
            truth = "-" + truth;
        }
        cases.add(line, p, lines.value(line, p), truth);
    }
    cases.check();
}

// A quotient shows the precision's decimals, rounded half up, where it ends past them too (1/16
// was 0.0625 at precision 1); one that ends within them shows where it ends. On both roads.
TEST(GuardClassesOracle, QuotientsAtEveryPrecision) {
    Rng rng = oracle::rngFor(88);
    TypedLines lines[2];
    captureStdout([&] { processInputLine(":mode cmd", lines[1].calculator); });
    shownText(lines[1].calculator);
    static const int kDivisors[] = {2, 4, 5, 6, 8, 16, 25, 32, 40, 64, 125, 256, 625, 1024, 3, 7, 48, 96};
    for (int p = 1; p <= 50; p++) {
        for (int i = 0; i < 6; i++) {
            const int b = kDivisors[rng() % std::size(kDivisors)];
            const size_t decimals = rng() % 13;
            std::string a = oracle::randomInteger(rng, 1 + rng() % 35, false);
            if (decimals > 0) a += "." + oracle::randomDigits(rng, decimals, true);
            const bool negative = rng() % 4 == 0;
            const std::string line = (negative ? "0-" : "") + a + "/" + std::to_string(b);
            mpq_class value(mpz_class(std::regex_replace(a, std::regex("\\."), ""), 10),
                            mpz_class(b) * mpz_class("1" + std::string(decimals, '0'), 10));
            value.canonicalize();
            if (negative) value = -value;
            const std::string expected = oracle::shownQuotient(value, p);
            for (TypedLines &road : lines) EXPECT_EQ(road.value(line, p), expected) << line << " at " << p;
        }
    }
}

// pi and e past their stored decimals: cut, as the stored ones are.
TEST(GuardClassesOracle, ConstantsPastTheirStoredDecimals) {
    Rng rng = oracle::rngFor(84);
    TypedLines lines;
    PrecisionCases cases;
    for (int i = 0; i < 3; i++) {
        const int p = 10121 + int(rng() % 5000);
        cases.add("pi()", p, lines.value("pi()", p), "Pi", LastDigit::Cut);
    }
    for (int i = 0; i < 2; i++) {
        const int p = 10000 + int(rng() % 3000);
        cases.add("exp(1)", p, lines.value("exp(1)", p), "exp(1)", LastDigit::Cut);
    }
    const int p = 10200 + int(rng() % 2000);
    cases.add("sin(pi()/6)*2-1", p, lines.value("sin(pi()/6)*2-1", p), "0");
    cases.add("cos(pi()/3)*2", p, lines.value("cos(pi()/3)*2", p), "1");
    cases.check();
}

// An exact value as the fraction mode writes it: n, or n|d in lowest terms.
const char *const kFractionForm = "fr(q) = if(denominator(q) == 1, Str(q), Str(numerator(q), \"|\", denominator(q)));\n";

// A sum in numerical mode is one evaluation: rounded once (harmonic sums were their terms rounded,
// then added: sum(1/n,n,1,12) was 3.10321067).
TEST(GuardClassesOracle, SumsAreRoundedOnce) {
    Rng rng = oracle::rngFor(89);
    TypedLines lines;
    PrecisionCases cases;
    for (int i = 0; i < 60; i++) {
        const int p = randomPrecision(rng);
        const std::string last = std::to_string(2 + rng() % 60), c = std::to_string(1 + rng() % 9),
                          d = std::to_string(1 + rng() % 9);
        static const char *const kTerms[] = {"1/n", "1/n^2", "1/(n*(n+1))", "1/3", "n/7"};
        std::string term = kTerms[rng() % std::size(kTerms)];
        if (rng() % 3 == 0) term = c + "/(n+" + d + ")";
        const std::string line = "sum(" + term + ",n,1," + last + ")";
        cases.add(line, p, lines.value(line, p), "sum(n=1," + last + "," + term + ")");
    }
    cases.check();
}

// A random chain of small numbers joined by |, /, *, ^, + and -, with factorials: the bar is "/"
// there, of its rank and from the left, in every mode. A third power in a row is to the power 1:
// 5!^2^3^3 has 279 million digits, which the calculator refuses and gp cannot write.
std::string barChain(Rng &rng, int length) {
    static const char *const kOperators[] = {"|", "|", "/", "*", "^", "+", "-"};
    std::string chain = std::to_string(1 + rng() % 12);
    if (rng() % 6 == 0) chain = std::to_string(rng() % 6) + "!";
    int powers = 0;  // in a row
    for (int k = 0; k < length; k++) {
        const std::string op = kOperators[rng() % std::size(kOperators)];
        powers = op == "^" ? powers + 1 : 0;
        const uint64_t n = op == "^" ? 1 + rng() % 3 : 1 + rng() % 12;
        chain += op + std::to_string(powers >= 3 ? 1 : n);
    }
    return rng() % 4 == 0 ? "-" + chain : chain;
}

std::string gpOfBars(std::string line) {
    for (char &c : line)
        if (c == '|') c = '/';
    return line;
}

TEST(GuardClassesOracle, BarChainsHaveOneValueInEveryMode) {
    Rng rng = oracle::rngFor(90);
    TypedLines numerical, fraction(":mode fraction");
    PrecisionCases cases;
    oracle::GpCases exact;
    exact.program = kFractionForm;
    for (int i = 0; i < 120; i++) {
        const std::string line = barChain(rng, 2 + int(rng() % 3));
        const int p = randomPrecision(rng);
        // numbers of a few factorials and powers of twelve: gp takes them exactly, the shown
        // value a rounded decimal or the whole value
        cases.add(line, p, numerical.value(line, p), gpOfBars(line));
        // a whole power may be written n|1 there
        std::string value = fraction.value(line, 8);
        if (value.ends_with("|1")) value.resize(value.size() - 2);
        exact.add(line, value, "fr(" + gpOfBars(line) + ")");
        // the trigonometry of a sum of fractions (sin(1|2+1|3) was written back)
        const std::string a = std::to_string(1 + rng() % 9), b = std::to_string(2 + rng() % 9),
                          c = std::to_string(1 + rng() % 9), d = std::to_string(2 + rng() % 9);
        // (a root of a sum of fractions is exact where a text holds it, as a fraction's is)
        static const char *const kFunctions[] = {"sin", "cos", "tan", "exp", "ln"};
        const std::string f = kFunctions[rng() % std::size(kFunctions)];
        const std::string call = f + "(" + a + "|" + b + "+" + c + "|" + d + ")";
        // e and ln 2 are cut where the sum is 1 or 2 (1|2+4|8, 3|3+3|3)
        const int64_t top = std::stoll(a) * std::stoll(d) + std::stoll(c) * std::stoll(b),
                      bottom = std::stoll(b) * std::stoll(d);
        const bool cut = (f == "exp" && top == bottom) || (f == "ln" && top == 2 * bottom);
        cases.add(call, p, numerical.value(call, p), (f == "ln" ? "log" : f) + "(" + a + "/" + b + "+" + c + "/" + d + ")",
                  cut ? LastDigit::Cut : LastDigit::Rounded);
    }
    cases.check();
    exact.check();
}

// mod inside a call's argument is the operator it is on a line, in either mode.
TEST(GuardClassesOracle, ModInsideCalls) {
    Rng rng = oracle::rngFor(91);
    TypedLines numerical, fraction(":mode fraction");
    PrecisionCases cases;
    for (int i = 0; i < 60; i++) {
        const int p = randomPrecision(rng);
        const std::string a = std::to_string(10 + rng() % 990), m = std::to_string(2 + rng() % 30),
                          k = std::to_string(1 + rng() % 9);
        static const char *const kFunctions[] = {"sin", "cos", "sqrt", "exp", "ln", "floor", "ceil"};
        const std::string f = kFunctions[rng() % std::size(kFunctions)];
        // mod below + and -: a mod m+k is a mod (m+k), which may be 0 (no logarithm)
        const bool bracketed = f == "ln" || rng() % 2;
        const std::string argument = bracketed ? "(" + a + (rng() % 2 ? " mod " : "mod") + m + ")+" + k
                                               : a + (rng() % 2 ? " mod " : "mod") + m + "+" + k;
        const std::string line = f + "(" + argument + ")",
                          truth = (f == "ln" ? "log" : f) + "(" + (bracketed ? "(" + a + "%" + m + ")+" + k
                                                                             : a + "%(" + m + "+" + k + ")") + ")";
        // e and ln 2 are cut where the argument's value is 1 or 2
        const int64_t av = std::stoll(a), mv = std::stoll(m), kv = std::stoll(k);
        const int64_t x = bracketed ? av % mv + kv : av % (mv + kv);
        const bool cut = (f == "exp" && x == 1) || (f == "ln" && x == 2);
        cases.add(line, p, numerical.value(line, p), truth, cut ? LastDigit::Cut : LastDigit::Rounded);
        // (fraction mode roots a whole number exactly)
        if (f == "floor" || f == "ceil") cases.add(line, p, fraction.value(line, p), truth);
    }
    cases.check();
}

// Fraction mode answers in decimals, rounded once, a line no exact text holds (a function of a
// root was Error, a refusal or written back); a line of complex numbers computes its calls.
TEST(GuardClassesOracle, FractionModeDecimalsAndComplexCalls) {
    Rng rng = oracle::rngFor(92);
    TypedLines numerical, fraction(":mode fraction");
    PrecisionCases cases;
    for (int i = 0; i < 80; i++) {
        const int p = randomPrecision(rng);
        // a radicand that is no square: its root has no exact text
        int root = 2 + int(rng() % 97);
        for (int r = 1; r * r <= root; r++)
            if (r * r == root) root++;
        const std::string a = std::to_string(root), k = std::to_string(1 + rng() % 9),
                          d = std::to_string(1 + rng() % 9) + "." + oracle::randomDigits(rng, 1, true);
        std::string line, truth;
        switch (rng() % 6) {
        case 0:
            line = k + "-exp(sqrt(" + a + "))", truth = k + "-exp(sqrt(" + a + "))";
            break;
        case 1:
            line = k + "+ln(sqrt(" + a + "))", truth = k + "+log(sqrt(" + a + "))";
            break;
        case 2:
            line = truth = "sqrt(sqrt(" + a + ")+" + k + ")";
            break;
        case 3:
            line = truth = "sin(sqrt(" + a + "))";
            break;
        case 4:
            line = "ln((" + a + ")^(" + k + "/7))", truth = "log(" + a + "^(" + k + "/7))";
            break;
        default:
            line = truth = "sin(exp(sqrt(" + d + ")))";
            break;
        }
        cases.add(line + " (fraction mode)", p, fraction.value(line, p), truth);
        // the imaginary unit beside a call of a real argument
        const std::string b = std::to_string(2 + rng() % 30), c = std::to_string(1 + rng() % 9);
        const bool negative = rng() % 2;
        const std::string complexLine = negative ? "sqrt(-" + b + ")*" + c + "i" : c + "i*sqrt(" + b + ")";
        const std::string complexTruth = negative ? "sqrt(-" + b + ")*" + c + "*I" : c + "*I*sqrt(" + b + ")";
        cases.add(complexLine, p, numerical.value(complexLine, p), complexTruth);
    }
    cases.check();
}

// Powers of fractions past fifty thousand digits (written out, not computed, once) are the exact
// fractions, within the powers' two million digits.
TEST(GuardClassesOracle, LongPowersOfFractionsAreExact) {
    Rng rng = oracle::rngFor(93);
    TypedLines fraction(":mode fraction");
    oracle::GpCases exact;
    exact.program = kFractionForm;
    for (int i = 0; i < 3; i++) {
        const std::string a = std::to_string(2 + rng() % 9998), b = std::to_string(2 + rng() % 9998);
        const std::string k = std::to_string(8000 + rng() % 4000);
        const std::string line = "(" + a + "/" + b + ")^" + k;
        exact.add(line, fraction.value(line, 8), "fr((" + a + "/" + b + ")^" + k + ")");
    }
    exact.add("3^100000/7", fraction.value("3^100000/7", 8), "fr(3^100000/7)");
    exact.check();
}

// Intermediates keep their significant digits down past 10^-100000 (ln of them was -∞), and
// tan and cot answer at the precision cap's last decades (from 60000 on they were refused as
// too close to a pole); pi() is the angle pi.
TEST(GuardClassesOracle, TinyValuesAndTheCapsLastDecades) {
    Rng rng = oracle::rngFor(94);
    TypedLines lines;
    PrecisionCases cases;
    for (int i = 0; i < 4; i++) {
        const int p = randomPrecision(rng);
        const std::string c = std::to_string(1 + rng() % 999), k = std::to_string(99980 + rng() % 21);
        cases.add("ln(" + c + "/10^" + k + ")", p, lines.value("ln(" + c + "/10^" + k + ")", p), "log(" + c + "/10^" + k + ")");
    }
    static const char *const kAngles[][2] = {{"tan(1)", "tan(1)"}, {"tan(0.5)", "tan(1/2)"}, {"cot(1)", "cotan(1)"}};
    for (const auto &angle : kAngles) {
        const int p = 99990 + int(rng() % 11);
        cases.add(angle[0], p, lines.value(angle[0], p), angle[1]);
    }
    for (int i = 0; i < 3; i++) {
        const int p = 40 + int(rng() % 100);
        cases.add("exp(sqrt(tan(pi())))", p, lines.value("exp(sqrt(tan(pi())))", p), "1");
    }
    cases.check();
}

}  // namespace
