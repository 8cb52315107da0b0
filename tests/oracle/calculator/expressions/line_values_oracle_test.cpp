// Typed expression lines against PARI/GP: random expressions that mix the elementary
// functions (rounded once, at several precisions), and complex expressions with leading and
// inner minus signs in complex mode (exact). The answer is read back from the text the
// terminal shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Calculator.h"
#include "entry/line_entry.h"
#include "oracle/oracle_support.h"
#include "oracle/precision_cases.h"

namespace {

struct Lines {
    Calculator calculator;
    Lines() { calculator.setOperatorChars(); }

    // The text the terminal shows for the typed line.
    std::string shown(const std::string &line) {
        calculator.clearAnswerStreams();
        ::testing::internal::CaptureStdout();
        processInputLine(line, calculator);
        ::testing::internal::GetCapturedStdout();
        const std::string text = calculator.output.str();
        calculator.clearAnswerStreams();
        return text;
    }
};

std::string digitText(oracle::Rng &rng, int whole, int decimals) {
    std::string t = std::to_string(1 + rng() % whole);
    if (decimals > 0) t += "." + oracle::randomDigits(rng, size_t(decimals), true);
    return t;
}

// One call of an elementary function on an argument where it is finite and, for a divisor,
// bounded away from zero: the line's text and gp's.
struct Term {
    std::string typed, gp;
};

Term randomCall(oracle::Rng &rng, bool divisor) {
    static const char *const kNames[] = {"sqrt", "ln", "log", "exp", "sin", "cos", "tan"};
    const std::string name = divisor ? (rng() % 2 ? "sqrt" : "exp") : kNames[rng() % std::size(kNames)];
    std::string x;
    if (name == "tan") x = std::string(rng() % 2 ? "0." : "1.") + char('0' + rng() % 5) + char('0' + rng() % 10);  // below pi/2
    else if (name == "exp") x = (rng() % 4 == 0 && !divisor ? "-" : "") + digitText(rng, 5, int(rng() % 3));
    else if (name == "sin" || name == "cos") x = (rng() % 3 == 0 ? "-" : "") + digitText(rng, 3, int(rng() % 3));
    else x = digitText(rng, 60, int(rng() % 3));
    const std::string gpName = name == "sqrt" ? "sqrt" : name == "ln" || name == "log" ? "log" : name;
    std::string typed = name + "(" + x + ")", gp = gpName + "(" + x + ")";
    if (!divisor && rng() % 3 == 0) {  // a whole or decimal factor in front
        const std::string k = digitText(rng, 9, int(rng() % 2));
        typed = k + "*" + typed;
        gp = k + "*" + gp;
    }
    return {typed, gp};
}

// A complex number of small integer parts as the line writes it and as gp does.
Term randomComplex(oracle::Rng &rng) {
    const int a = int(rng() % 10), b = 1 + int(rng() % 9);
    const bool negativeReal = rng() % 3 == 0, negativeImaginary = rng() % 2 == 0;
    const std::string imaginaryTyped = (b == 1 && rng() % 2 ? "" : std::to_string(b)) + "i";
    const std::string imaginaryGp = std::to_string(b) + "*I";
    if (rng() % 4 == 0) {  // a number in i alone: 3i, -i
        const std::string sign = negativeImaginary ? "-" : "";
        return {"(" + sign + imaginaryTyped + ")", "(" + sign + imaginaryGp + ")"};
    }
    const std::string real = (negativeReal ? "-" : "") + std::to_string(a), sign = negativeImaginary ? "-" : "+";
    return {"(" + real + sign + imaginaryTyped + ")", "(" + real + sign + imaginaryGp + ")"};
}

// The complex answer "re+imi" (parts written n|d) as gp's real and imaginary parts.
bool complexParts(const std::string &text, std::string &re, std::string &im) {
    std::string t = text;
    for (char &c : t)
        if (c == '|') c = '/';
    if (t.empty() || t.back() != 'i') {
        re = t;
        im = "0";
        return t.find_first_not_of("0123456789/-") == std::string::npos;
    }
    const size_t sign = t.find_last_of("+-", t.size() - 2);
    if (sign == std::string::npos || sign == 0) return false;
    re = t.substr(0, sign);
    im = t.substr(sign, t.size() - 1 - sign);
    if (im[0] == '+') im.erase(0, 1);
    return true;
}

// A line of chained powers, minus signs, mod, the integer quotient, factorials and comparisons
// on small integers as it is typed, and as gp groups it: "^" from the right, a leading minus
// around a power, mod below "+" and "-" and as loose as a comparison, "%" (the integer
// quotient) beside "*".
Term groupedLine(oracle::Rng &rng) {
    auto small = [&](int from, int to) { return std::to_string(from + int(rng() % uint64_t(to - from + 1))); };
    const std::string a = small(2, 4), b = small(1, 3), c = small(1, 2), n = small(1, 4);
    const std::string x = small(1, 99), y = small(1, 99), z = small(2, 30);
    switch (rng() % 12) {
    case 0: return {a + "^" + b + "^" + c, a + "^(" + b + "^" + c + ")"};
    case 1: return {"-" + a + "^" + b, "-(" + a + "^" + b + ")"};
    case 2: return {"-" + a + "^" + b + "^" + c + "+" + x, "-(" + a + "^(" + b + "^" + c + "))+" + x};
    case 3: return {x + "-" + a + "^" + b + "*" + y, x + "-" + a + "^" + b + "*" + y};
    case 4: return {x + "+" + y + " mod " + z, "(" + x + "+" + y + ")%" + z};
    case 5: return {x + " mod " + z + "+" + y, x + "%(" + z + "+" + y + ")"};
    case 6: return {n + "!^" + b, "(" + n + "!)^" + b};
    case 7: return {a + "^" + n + "!", a + "^(" + n + "!)"};
    case 8: return {"-" + n + "!*" + b, "-(" + n + "!)*" + b};
    case 9: return {x + "*" + y + "%" + z, "(" + x + "*" + y + ")\\" + z};
    case 10: return {x + "+" + y + ">" + z + " mod 2", "((" + x + "+" + y + ")>" + z + ")%2"};
    default: return {"(-" + a + ")^" + b + "^" + c, "(-" + a + ")^(" + b + "^" + c + ")"};
    }
}

// An answer as a value gp prints: a fraction n|d as n/d (n|1 as n), a truth as 1 or 0.
std::string asGpValue(std::string value) {
    if (value == "true") return "1";
    if (value == "false") return "0";
    const size_t bar = value.find('|');
    if (bar == std::string::npos) return value;
    return value.substr(bar + 1) == "1" ? value.substr(0, bar) : value.replace(bar, 1, "/");
}

} // namespace

// Each answer must be the whole expression's value, rounded once: the true value rounded half up
// at its last decimal, gp's value at fifty more digits (precision_cases.h).
TEST(LineValuesOracle, ExpressionsOfFunctions) {
    oracle::Rng rng = oracle::rngFor(77);
    Lines lines;
    const int precisions[] = {8, 12, 20, 30};
    oracle::PrecisionCases cases;
    for (int precision : precisions) {
        lines.shown("setprecision(" + std::to_string(precision) + ")");
        for (int i = 0; i < 75; i++) {
            Term first = randomCall(rng, false), second = randomCall(rng, false);
            std::string typed = first.typed, gp = first.gp;
            const char op = "+-*/"[rng() % 4];
            if (op == '/') second = randomCall(rng, true);
            typed += std::string(1, op) + second.typed;
            gp += std::string(1, op) + second.gp;
            if (rng() % 3 == 0) {  // a third term, or the sum so far in brackets times one
                const Term third = randomCall(rng, false);
                if (rng() % 2) {
                    typed += "-" + third.typed;
                    gp += "-" + third.gp;
                } else {
                    typed = "(" + typed + ")*" + third.typed;
                    gp = "(" + gp + ")*(" + third.gp + ")";
                }
            }
            if (rng() % 4 == 0) {  // a leading minus, on the first term
                typed = "-" + typed;
                gp = "-" + gp;
            }
            const std::string shown = lines.shown(typed), prompt = "\n>> ";
            const std::string value = shown.ends_with(prompt) ? shown.substr(0, shown.size() - prompt.size()) : shown;
            cases.add(typed, precision, value, gp);
        }
    }
    cases.check();
}

// Complex expressions with a minus at the start, before a bracket and inside one: exact
// values, compared part by part.
TEST(LineValuesOracle, ComplexSigns) {
    oracle::Rng rng = oracle::rngFor(78);
    Lines lines;
    lines.shown(":mode complex");
    oracle::GpCases cases;
    for (int i = 0; i < 300; i++) {
        Term a = randomComplex(rng), b = randomComplex(rng), c = randomComplex(rng);
        std::string typed, gp;
        switch (rng() % 6) {
        case 0: typed = "-" + a.typed; gp = "-" + a.gp; break;
        case 1: typed = "-" + a.typed + "*" + b.typed; gp = "-" + a.gp + "*" + b.gp; break;
        case 2: typed = "-" + a.typed + "+" + b.typed; gp = "-" + a.gp + "+" + b.gp; break;
        case 3: typed = "-" + a.typed + "^2-" + b.typed; gp = "-" + a.gp + "^2-" + b.gp; break;
        case 4:
            typed = a.typed + "/(-" + b.typed + ")-" + c.typed;
            gp = a.gp + "/(-" + b.gp + ")-" + c.gp;
            break;
        default:
            typed = "-(" + a.typed + "-" + b.typed + ")*" + c.typed;
            gp = "-(" + a.gp + "-" + b.gp + ")*" + c.gp;
            break;
        }
        const std::string shown = lines.shown(typed), head = "\nout> ";
        std::string value = shown.starts_with(head) ? shown.substr(head.size()) : shown;
        value = value.substr(0, value.find('\n'));
        std::string re, im;
        if (!complexParts(value, re, im)) re = im = shown;  // the mismatch shows the answer
        cases.add(typed + " (real)", re, "real(" + gp + ")");
        cases.add(typed + " (imaginary)", im, "imag(" + gp + ")");
    }
    cases.check();
}

// A typed line has one value in every mode, the engine's grouping of its operators: the script
// that answers it first in numerical mode groups as the engine does (2^3^2 was 64 there and 512
// in fraction mode and in cmd mode).
TEST(LineValuesOracle, OperatorsGroupAlikeInEveryMode) {
    oracle::Rng rng = oracle::rngFor(79);
    Lines numerical, cmd, fraction;
    cmd.shown(":mode cmd");
    fraction.shown(":mode fraction");
    oracle::GpCases cases;
    // The value alone: without the script's prompt, the engine's frame and the fraction's line.
    auto valueOf = [](const std::string &shown) {
        const std::string head = "\nout> ";
        const std::string body = shown.starts_with(head) ? shown.substr(head.size()) : shown;
        return asGpValue(body.substr(0, body.find('\n')));
    };
    for (int i = 0; i < 240; i++) {
        const Term line = groupedLine(rng);
        const std::string value = valueOf(numerical.shown(line.typed));
        EXPECT_EQ(valueOf(cmd.shown(line.typed)), value) << line.typed << " in cmd mode";
        EXPECT_EQ(valueOf(fraction.shown(line.typed)), value) << line.typed << " in fraction mode";
        cases.add(line.typed, value, line.gp);
    }
    cases.check();
}
