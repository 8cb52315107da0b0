// The values of typed lines on their roads against PARI/GP and exact fractions: tan and cot in
// cmd mode, angles in pi and degrees, roots of negative numbers inside real expressions, roots
// in fraction mode, remainders of decimals, the last answer "_" and commands whose arguments
// are expressions. A shown value is read back from the terminal's text and computed in gp 50
// digits past the precision: an exact text (a fraction, a radical, an integer) must be the
// value itself, a decimal within half a unit of its last place, with the precision's decimals.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator/calculator_test_support.h"
#include "oracle/oracle_support.h"

namespace {

using oracle::Rng;

struct Lines {
    Calculator calculator;
    std::string lastValueLine;  // the value after "out> " in the last answer, wherever it stands
    Lines() { calculator.setOperatorChars(); }

    // The value a line shows, without its frame: "v\n>> " or "v" from the script, "\nout> v\n..."
    // from the engine, "out> v\n..." from a command.
    std::string value(const std::string &line, int precision, int32_t mode) {
        calculator.core.setPrecision(precision);
        calculator.core.setMode(mode);
        captureStdout([&] { processInputLine(line, calculator); });
        const std::string text = shownText(calculator);
        const size_t out = text.find("out> ");
        lastValueLine = out == std::string::npos ? "" : text.substr(out + 5, text.find('\n', out) - out - 5);
        return shownValue(text);
    }
};

// A shown value as gp reads it: the fraction bar as "/", a complex number a+bi, bi or b*i as
// a+b*I.
std::string gpText(std::string shown) {
    for (char &c : shown)
        if (c == '|') c = '/';
    if (shown.empty() || shown.back() != 'i' || shown.find("sqrt") != std::string::npos) return shown;
    std::string body = shown.substr(0, shown.size() - 1);
    if (!body.empty() && body.back() == '*') body.pop_back();
    size_t sign = body.find_last_of("+-");
    if (sign == std::string::npos) sign = 0;
    std::string re = body.substr(0, sign), im = body.substr(sign);
    if (im.empty() || im == "+" || im == "-") im += "1";
    return (re.empty() ? "0" : re) + "+(" + im + ")*I";
}

bool readable(const std::string &shown) {
    return !shown.empty() && shown.find_first_not_of("0123456789.+-*/|()isqrtn, ") == std::string::npos;
}

bool isDecimalText(const std::string &shown) { return shown.find('.') != std::string::npos; }

// The decimals of every number in a shown value.
std::vector<size_t> decimalCounts(const std::string &shown) {
    std::vector<size_t> counts;
    for (size_t i = 0; i < shown.size();) {
        const size_t end = std::min(shown.find_first_not_of("0123456789.", i), shown.size());
        const std::string number = shown.substr(i, end - i);
        const size_t point = number.find('.');
        if (!number.empty()) counts.push_back(point == std::string::npos ? 0 : number.size() - point - 1);
        i = end + 1;
    }
    return counts;
}

// The cases of one class, checked in one run of gp: it prints 2 for a shown value that is the
// true one, 1 for one within half a unit of its last decimal (in each part), 0 otherwise.
struct GpValues {
    std::vector<std::string> labels, shown;
    std::vector<int> precisions;
    std::string program = "default(colors, \"no\");\n";

    void add(const std::string &label, int precision, const std::string &value, const std::string &truth) {
        labels.push_back(label + " at " + std::to_string(precision) + " shows " + value);
        shown.push_back(value);
        precisions.push_back(precision);
        if (!readable(value)) {
            program += "print(-1);\n";
            return;
        }
        const std::string p = std::to_string(precision);
        program += "default(realprecision, " + std::to_string(precision + 80) + "); kd = (" + gpText(value) + ") - (" +
                   truth + "); ke = max(abs(real(kd)), abs(imag(kd))); print(if(ke <= 10^-(" + p +
                   " + 40), 2, ke <= 10^-" + p + "/2 + 10^-(" + p + " + 40), 1, 0));\n";
    }

    void check() const {
        const std::vector<std::string> lines = oracle::runGp(program);
        ASSERT_EQ(lines.size(), labels.size()) << (lines.empty() ? "gp gave no answer" : lines.back());
        for (size_t i = 0; i < lines.size(); i++) {
            EXPECT_NE(lines[i], "-1") << "no value: " << labels[i];
            EXPECT_NE(lines[i], "0") << "a wrong value: " << labels[i];
            // a value that is not the true one is rounded, to the precision's decimals
            if (lines[i] != "1") continue;
            EXPECT_TRUE(isDecimalText(shown[i])) << "an exact text that is not the value: " << labels[i];
            for (size_t count : decimalCounts(shown[i])) {
                if (count == 0) continue;  // an integer part is exact
                EXPECT_EQ(count, size_t(precisions[i])) << "the precision's decimals: " << labels[i];
            }
        }
    }
};

int randomPrecision(Rng &rng) {
    static const int kPrecisions[] = {8, 8, 8, 12, 20, 30};
    return kPrecisions[rng() % std::size(kPrecisions)];
}

int small(Rng &rng, int below) { return 1 + int(rng() % uint64_t(below)); }

// a.bc, with 1 to 4 decimals, below 3 (inside the first half turn of tan).
std::string angleDecimal(Rng &rng) {
    return std::to_string(rng() % 3) + "." + oracle::randomDigits(rng, 1 + rng() % 4, true);
}

// tan and cot of decimals inside expressions, in the default mode and in cmd mode (which the
// engine once read as a fraction mode).
TEST(LineRoadsOracle, TangentsInExpressions) {
    Rng rng = oracle::rngFor(81);
    Lines lines;
    GpValues cases;
    for (int i = 0; i < 200; i++) {
        const int p = randomPrecision(rng);
        const std::string x = angleDecimal(rng), k = std::to_string(small(rng, 30));
        if (x.find_first_not_of("0.") == std::string::npos) continue;
        const std::string f = rng() % 2 ? "tan" : "cot", g = f == "tan" ? "tan" : "cotan";
        std::string line, truth;
        switch (rng() % 4) {
        case 0: line = "2*" + f + "(" + x + ")", truth = "2*" + g + "(" + x + ")"; break;
        case 1: line = f + "(" + x + ")+" + k, truth = g + "(" + x + ")+" + k; break;
        case 2: line = "1/(1+(" + k + "/" + f + "(" + x + "))^2)", truth = "1/(1+(" + k + "/" + g + "(" + x + "))^2)"; break;
        default: line = f + "(" + x + ")*" + f + "(" + x + ")", truth = g + "(" + x + ")^2"; break;
        }
        cases.add(line, p, lines.value(line, p, i % 2 ? kCmdBit : kNumericalMode), truth);
    }
    cases.check();
}

// sin, cos, tan and cot of k/n pi and of whole degrees: the exact text where the table has one,
// the value to the precision otherwise; a pole is the division by zero.
TEST(LineRoadsOracle, AnglesInPiAndDegrees) {
    Rng rng = oracle::rngFor(82);
    Lines lines;
    GpValues cases;
    const char *const kNames[][2] = {{"sin", "sin"}, {"cos", "cos"}, {"tan", "tan"}, {"cot", "cotan"}};
    for (int i = 0; i < 300; i++) {
        const int p = randomPrecision(rng);
        const auto &name = kNames[rng() % 4];
        int k, n;
        std::string angle;
        if (rng() % 4 == 0) {  // degrees with decimals, read as typed
            const std::string whole = std::to_string(int(rng() % 721) - 360);
            // the last decimal not 0: no pole is typed this way
            const std::string decimals = oracle::randomDigits(rng, rng() % 9, true) + char('1' + rng() % 9);
            const std::string line = std::string(name[0]) + "(" + whole + "." + decimals + "d)";
            const std::string degrees = whole + "." + decimals;
            cases.add(line, p, lines.value(line, p, kNumericalMode),
                      std::string(name[1]) + "((" + degrees + ")*Pi/180)");
            continue;
        }
        if (rng() % 3) {
            n = small(rng, 30), k = int(rng() % uint64_t(4 * n + 1)) - 2 * n;
            angle = std::to_string(k) + "/" + std::to_string(n) + "pi";
        } else {
            k = int(rng() % 1441) - 720, n = 180;
            angle = std::to_string(k) + "d";
        }
        // the poles: tan at odd multiples of pi/2, cot at multiples of pi
        const bool pole = std::string(name[0]) == "tan" ? (2 * k) % n == 0 && ((2 * k) / n) % 2 != 0
                          : std::string(name[0]) == "cot" ? k % n == 0
                                                          : false;
        const std::string line = std::string(name[0]) + "(" + angle + ")";
        const std::string shown = lines.value(line, p, kNumericalMode);
        if (pole) {
            EXPECT_TRUE(shown == "+Inf" || shown == "-Inf") << line << " shows " << shown;
            continue;
        }
        cases.add(line, p, shown, std::string(name[1]) + "(" + std::to_string(k) + "*Pi/" + std::to_string(n) + ")");
    }
    cases.check();
}

// Roots of negative numbers computed on inside real expressions: the complex value a+bi, each
// part to the precision, on the script's road and in cmd mode.
TEST(LineRoadsOracle, RootsOfNegativeNumbers) {
    Rng rng = oracle::rngFor(83);
    Lines lines;
    GpValues cases;
    for (int i = 0; i < 200; i++) {
        const int p = randomPrecision(rng);
        const std::string a = std::to_string(small(rng, 60)), b = std::to_string(small(rng, 60));
        const std::string k = std::to_string(small(rng, 20));
        std::string line, truth;
        switch (rng() % 8) {
        case 0: line = "sqrt(-" + a + ")^2", truth = "sqrt(-" + a + ")^2"; break;
        case 1: line = k + "/sqrt(-" + a + ")", truth = k + "/sqrt(-" + a + ")"; break;
        case 2: line = "sqrt(-" + a + ")*sqrt(-" + b + ")", truth = "sqrt(-" + a + ")*sqrt(-" + b + ")"; break;
        case 3: line = "sqrt(-" + a + ")/sqrt(-" + b + ")", truth = "sqrt(-" + a + ")/sqrt(-" + b + ")"; break;
        case 4: line = k + "/(0-" + a + ")^(1/3)", truth = k + "/(-" + a + ")^(1/3)"; break;
        case 5: line = "(0-" + a + ")^(1/3)*" + k, truth = "(-" + a + ")^(1/3)*" + k; break;
        case 6: line = k + "-sqrt(-" + a + ")*" + b, truth = k + "-sqrt(-" + a + ")*" + b; break;
        default: line = "sqrt(-" + a + ")^3+" + k, truth = "sqrt(-" + a + ")^3+" + k; break;
        }
        cases.add(line, p, lines.value(line, p, i % 2 ? kCmdBit : kNumericalMode), truth);
    }
    cases.check();
}

// Roots in fraction mode: products, quotients and powers of radicals are exact texts of the
// value; a line that no such text holds is its value in decimals.
TEST(LineRoadsOracle, RootsInFractionMode) {
    Rng rng = oracle::rngFor(84);
    Lines lines;
    GpValues cases;
    for (int i = 0; i < 250; i++) {
        const int p = randomPrecision(rng);
        const std::string a = std::to_string(1 + small(rng, 48)), b = std::to_string(1 + small(rng, 48));
        const std::string q = std::to_string(1 + small(rng, 4)), r = std::to_string(small(rng, 6));
        const std::string u = std::to_string(small(rng, 5));
        std::string line;
        const uint64_t form = rng() % 10;
        switch (form) {
        case 0: line = "(" + a + "^(1/" + q + "))^" + r; break;
        case 1: line = "(" + a + "^(" + u + "/" + q + "))^" + r; break;
        case 2: line = a + "^(1/2)*" + b + "^(1/2)"; break;
        case 3: line = "(" + a + "/" + b + ")^(1/" + q + ")*" + r; break;
        case 4: line = a + "^(1/" + q + ")*" + b + "^(1/" + r + ")"; break;
        case 5: line = a + "^(" + u + "/" + q + ")/" + b + "^(1/2)"; break;
        case 6: line = "(" + a + "^(1/2)+" + b + "^(1/2))^2"; break;
        case 7: line = a + "^(1/2)+" + b + "^(1/2)-" + r; break;
        case 8: line = r + "/(" + a + "^(1/2)+1)"; break;
        default: line = "(0-" + a + ")^(1/3)*" + r; break;
        }
        // gp's root of a negative number is the principal one; the line's odd root is real
        const std::string truth = form == 9 ? "-(" + a + ")^(1/3)*" + r : line;
        cases.add(line, p, lines.value(line, p, kFractionBit), truth);
    }
    cases.check();
}

// Comparisons in fraction mode of powers of fractions: small ones (radicals the exact road
// computes), large ones (written for their size), equal values written two ways, and the two
// beside each other; gp decides each order on the logarithms.
TEST(LineRoadsOracle, ComparisonsOfPowersInFractionMode) {
    Rng rng = oracle::rngFor(86);
    Lines lines;
    oracle::GpCases cases;
    cases.program = "default(realprecision, 200);\n";
    struct Power {
        int64_t a, b, p, q;
    };
    auto text = [](const Power &x) {
        const std::string p = x.p < 0 ? "0-" + std::to_string(-x.p) : std::to_string(x.p);
        return "(" + std::to_string(x.a) + "|" + std::to_string(x.b) + ")^(" + p + "|" + std::to_string(x.q) + ")";
    };
    auto logOf = [](const Power &x) {
        return "(" + std::to_string(x.p) + "/" + std::to_string(x.q) + ")*log(" + std::to_string(x.a) + "/" +
               std::to_string(x.b) + ")";
    };
    const int64_t reach[] = {30, 3000, 300000};
    for (int i = 0; i < 120; i++) {
        auto random = [&](int64_t r) {
            return Power{small(rng, 40), small(rng, 40), int64_t(rng() % uint64_t(2 * r + 1)) - r, small(rng, 6)};
        };
        const Power x = random(reach[i % 3]);
        Power y = random(reach[(i / 3) % 3]);
        if (i % 4 == 1) y = {x.a * x.a, x.b * x.b, x.p, 2 * x.q};  // the same value
        if (i % 4 == 2) y = {x.a, x.b, x.p + 1, x.q};
        const std::string d = "(" + logOf(x) + ")-(" + logOf(y) + ")";
        for (const char *op : {"<", "~"}) {
            const std::string line = text(x) + op + text(y);
            const std::string truth = *op == '<' ? "if(" + d + " < -10^-150, 1, 0)" : "if(abs(" + d + ") < 10^-150, 1, 0)";
            cases.add(line, lines.value(line, 8, kFractionBit), truth);
        }
    }
    cases.check();
}

// "mod" of decimals is the real remainder a - |b| floor(a / |b|), exactly.
TEST(LineRoadsOracle, RemaindersOfDecimals) {
    Rng rng = oracle::rngFor(85);
    Lines lines;
    auto exact = [](const std::string &text) {
        const size_t point = text.find('.');
        if (point == std::string::npos) return mpq_class(mpz_class(text, 10));
        const std::string digits = text.substr(0, point) + text.substr(point + 1);
        mpq_class v(mpz_class(digits, 10), mpz_class("1" + std::string(text.size() - point - 1, '0'), 10));
        v.canonicalize();
        return v;
    };
    for (int i = 0; i < 300; i++) {
        const std::string a = (rng() % 3 ? "" : "-") + oracle::randomDecimal(rng, 1 + rng() % 4, rng() % 4);
        std::string b = oracle::randomDecimal(rng, 1 + rng() % 2, 1 + rng() % 3);
        if (b.find_first_not_of("0.") == std::string::npos) continue;
        const bool negativeDivisor = rng() % 4 == 0;
        const std::string line = (a[0] == '-' ? "(0" + a + ")" : a) + " mod " + (negativeDivisor ? "(0-" + b + ")" : b);
        const mpq_class x = exact(a), m = exact(b);
        mpq_class quotient = x / m;
        mpz_class floor;
        mpz_fdiv_q(floor.get_mpz_t(), quotient.get_num_mpz_t(), quotient.get_den_mpz_t());
        const mpq_class want = x - m * floor;
        for (int32_t mode : {kNumericalMode, kCmdBit}) {
            const std::string shown = lines.value(line, 8, mode);
            ASSERT_FALSE(shown.empty()) << line;
            ASSERT_EQ(shown.find_first_not_of("0123456789.-"), std::string::npos) << line << " shows " << shown;
            EXPECT_EQ(exact(shown), want) << line << " shows " << shown << " in mode " << mode;
        }
    }
}

// "_" in a line is the last answer, as a value: the line with "_" shows what the line with the
// answer's digits in its place shows.
TEST(LineRoadsOracle, TheLastAnswer) {
    Rng rng = oracle::rngFor(86);
    Lines lines;
    for (int i = 0; i < 200; i++) {
        const mpz_class a(oracle::randomInteger(rng, 12, false), 10), b(oracle::randomInteger(rng, 12, false), 10);
        const mpz_class c(oracle::randomInteger(rng, 6, false), 10);
        const std::string first = a.get_str() + (i % 2 ? "*" : "-") + b.get_str();
        const mpz_class value = i % 2 ? mpz_class(a * b) : mpz_class(a - b);
        const char op = "+-*"[rng() % 3];
        const bool left = rng() % 2;
        const std::string line = left ? "_" + std::string(1, op) + c.get_str() : c.get_str() + op + "_";
        const mpz_class want = op == '+' ? mpz_class(value + c)
                             : op == '*' ? mpz_class(value * c)
                             : left      ? mpz_class(value - c)
                                         : mpz_class(c - value);
        const int32_t mode = i % 3 == 0 ? kCmdBit : kNumericalMode;
        lines.value(first, 8, mode);
        EXPECT_EQ(lines.value(line, 8, mode), want.get_str()) << first << " then " << line;
    }
}

// A command reads the value of an argument that is an expression: the primes after and before
// powers, modular powers of powers, logarithms of quotients and of expressions.
TEST(LineRoadsOracle, ArgumentsThatAreExpressions) {
    Rng rng = oracle::rngFor(87);
    Lines lines;
    oracle::GpCases exact;
    GpValues values;
    for (int i = 0; i < 60; i++) {
        const std::string k = std::to_string(small(rng, 40)), j = std::to_string(small(rng, 999));
        const std::string n = "10^" + k + "+" + j;
        const std::string step = i % 2 ? "nextprime" : "prevprime";
        exact.add(step + "(" + n + ")", lines.value(step + "(" + n + ")", 8, kNumericalMode),
                  i % 2 ? "nextprime(" + n + "+1)" : "precprime(" + n + "-1)");
        const std::string a = std::to_string(small(rng, 999)), e = std::to_string(small(rng, 60));
        const std::string m = "10^" + std::to_string(small(rng, 20)) + "+" + std::to_string(small(rng, 99));
        const std::string expmod = "expmod(" + a + ",2^" + e + "," + m + ")";
        lines.value(expmod, 8, kNumericalMode);  // its first line says what it computes
        const std::string shown = lines.lastValueLine;
        // (% again: gp leaves a zero divisor's power unreduced past a word's exponent)
        exact.add(expmod, shown, "lift(Mod(" + a + "," + m + ")^(2^" + e + "))%(" + m + ")");
    }
    for (int i = 0; i < 100; i++) {
        const std::string a = std::to_string(small(rng, 999)), b = std::to_string(small(rng, 999));
        const int p = i < 10 ? 1001 : randomPrecision(rng);  // past 1000: the command alone
        const std::string line = i % 2 ? "ln(" + a + "/" + b + ")" : "log(" + a + "+" + b + "^2)";
        values.add(line, p, lines.value(line, p, kNumericalMode),
                   i % 2 ? "log(" + a + "/" + b + ")" : "log(" + a + "+" + b + "^2)");
    }
    exact.check();
    values.check();
}

} // namespace
