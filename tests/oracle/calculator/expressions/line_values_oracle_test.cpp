// Typed expression lines against PARI/GP: random expressions that mix the elementary
// functions (rounded once, at several precisions), the same in fraction mode (exact where a
// text holds the value), complex expressions with leading and inner minus signs in complex
// mode (exact), and complex quotients, products and powers over every sign pattern in
// numerical mode (rounded once) and fraction mode (exact where a text holds the value). The
// answer is read back from the text the terminal shows.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "Calculator.h"
#include "entry/line_entry.h"
#include "oracle/oracle_support.h"
#include "oracle/precision_cases.h"
#include "calculator/calculator_test_support.h"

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

// ---- fraction mode ----

// A fraction (a/b), in brackets where it has a bar.
Term randomFraction(oracle::Rng &rng) {
    const std::string a = std::to_string(1 + rng() % 40), b = std::to_string(1 + rng() % 12);
    if (b == "1") return {a, a};
    return {"(" + a + "/" + b + ")", "(" + a + "/" + b + ")"};
}

// A term whose value fraction mode holds exactly: a fraction, its square or square root, or a
// sine, cosine or tangent at a multiple of pi whose exact value is a sum of square roots
// (denominators 1, 2, 3, 4, 6 and 12; no pole of the tangent).
Term exactTerm(oracle::Rng &rng) {
    switch (rng() % 5) {
    case 0: return randomFraction(rng);
    case 1: {
        const Term f = randomFraction(rng);
        return {f.typed + "^2", f.gp + "^2"};
    }
    case 2: {
        const Term f = randomFraction(rng);
        return {"sqrt(" + f.typed + ")", "sqrt(" + f.gp + ")"};
    }
    default: {
        static const char *const kNames[] = {"sin", "cos", "tan"};
        const std::string name = kNames[rng() % 3];
        static const int kDenominators[] = {1, 2, 3, 4, 6, 12}, kTangentDenominators[] = {3, 4, 6};
        const int d = name == "tan" ? kTangentDenominators[rng() % 3] : kDenominators[rng() % 6];
        int n = 1 + int(rng() % unsigned(2 * d));
        while (name == "tan" && (2 * n) % d == 0 && (2 * n / d) % 2 == 1) n = 1 + int(rng() % unsigned(2 * d));
        const std::string k = std::to_string(n), den = std::to_string(d);
        const std::string angle = rng() % 2 ? k + "*pi()/" + den : "pi()*" + k + "/" + den;
        return {name + "(" + angle + ")", name + "(" + k + "*Pi/" + den + ")"};
    }
    }
}

// A term whose value is no such text: pi, e to a power, a logarithm, a function of radians;
// none is zero as a `divisor`.
Term inexactTerm(oracle::Rng &rng, bool divisor = false) {
    static const char *const kArguments[] = {"2", "3/2", "0.5", "5/4", "29", "1"};
    const std::string x = kArguments[rng() % (std::size(kArguments) - (divisor ? 1 : 0))];
    switch (rng() % 6) {
    case 0: return {"pi()", "Pi"};
    case 1: return {"exp(" + x + ")", "exp(" + x + ")"};
    case 2: return {"ln(" + x + ")", "log(" + x + ")"};
    case 3: return {"ln(ln(29))", "log(log(29))"};
    case 4: return {"sqrt(pi())", "sqrt(Pi)"};
    default: {
        static const char *const kNames[] = {"sin", "cos", "tan"};
        static const char *const kRadians[] = {"1", "2/3", "38/24", "0.7", "5/4"};
        const std::string name = kNames[rng() % 3], r = kRadians[rng() % std::size(kRadians)];
        return {name + "(" + r + ")", name + "(" + r + ")"};
    }
    }
}

// A coefficient as typed and as gp reads it: an integer, a decimal or a fraction (in brackets,
// so that it multiplies i as one number).
Term randomCoefficient(oracle::Rng &rng) {
    const std::string n = std::to_string(1 + rng() % 12);
    switch (rng() % 3) {
    case 0: return {n, n};
    case 1: {
        const std::string d = n + "." + std::to_string(rng() % 10) + std::to_string(1 + rng() % 9);
        return {d, oracle::exactDecimals(d)};
    }
    default: {
        const std::string f = n + "/" + std::to_string(2 + rng() % 9);
        return {"(" + f + ")", "(" + f + ")"};
    }
    }
}

// a+bi with the signs of the sign pattern's two bits, as typed and as gp reads it.
Term signedComplex(oracle::Rng &rng, unsigned signs) {
    const Term re = randomCoefficient(rng), im = randomCoefficient(rng);
    const std::string reSign = signs & 1 ? "-" : "", imSign = signs & 2 ? "-" : "+";
    return {"(" + reSign + re.typed + imSign + im.typed + "*i)", "(" + reSign + re.gp + imSign + im.gp + "*I)"};
}

// A shown value as gp reads it: n|d is n/d, pi is Pi, and the imaginary unit is I.
std::string gpForm(const std::string &shown) {
    std::string t;
    for (size_t k = 0; k < shown.size(); k++) {
        const char c = shown[k];
        if (c == '|') t += '/';
        else if (shown.compare(k, 2, "pi") == 0) t += "Pi", k++;
        else if (c == 'i' && k > 0 && (std::isdigit(static_cast<unsigned char>(shown[k - 1])) || shown[k - 1] == ')')) t += "*I";
        else if (c == 'i') t += 'I';
        else t += c;
    }
    return t;
}

} // namespace

// Fraction mode keeps a value exact where a text holds it (a fraction, a sum of roots, the exact
// sine of a multiple of pi) and shows any other value as the numerical mode does, rounded once at
// the precision: never a fraction made of cut decimals, never a function written around a
// fraction. A line of exact terms joined by + - * is exact; a comparison is decided on the values.
TEST(LineValuesOracle, FractionModeFunctions) {
    oracle::Rng rng = oracle::rngFor(79);
    Lines lines;
    lines.shown(":mode fraction");
    oracle::PrecisionCases decimals;
    oracle::GpCases exact;
    exact.program = "default(realprecision, 150);\n";
    for (int precision : {8, 20}) {
        lines.shown("setprecision(" + std::to_string(precision) + ")");
        const std::string close = "10^-" + std::to_string(precision + 40);
        for (int i = 0; i < 80; i++) {
            const bool exactLine = rng() % 2;
            std::vector<Term> terms(2 + rng() % 2);
            for (Term &t : terms) t = exactLine || rng() % 2 ? exactTerm(rng) : inexactTerm(rng);
            if (!exactLine) terms[rng() % terms.size()] = inexactTerm(rng);
            if (rng() % 5 == 0 && !terms[0].typed.ends_with("^2")) terms[0] = {"-" + terms[0].typed, "-(" + terms[0].gp + ")"};
            std::string typed = terms[0].typed, gp = terms[0].gp;
            for (size_t k = 1; k < terms.size(); k++) {
                const char op = (exactLine ? "+-*" : "+-*/")[rng() % (exactLine ? 3 : 4)];
                // A divisor is no exact zero (a sine at a multiple of pi): a line that divides by
                // one and holds a value no text holds exactly shows the numerical mode's value,
                // where pi is cut and the divisor is not zero.
                if (op == '/') terms[k] = rng() % 2 ? inexactTerm(rng, true) : randomFraction(rng);
                typed += op + terms[k].typed;
                gp += op + ("(" + terms[k].gp + ")");
            }
            std::string comparison;
            if (rng() % 6 == 0) {  // a comparison with a root or an exact sine
                static const char *const kComparisons[] = {"<", ">", "=="};
                comparison = kComparisons[rng() % 3];
                const Term other = exactTerm(rng);
                typed += comparison + other.typed;
                gp = "(" + gp + ")-(" + other.gp + ")";
            }
            std::string value = shownValue(lines.shown(typed));
            const std::string label = typed + " at " + std::to_string(precision) + " shows " + value;
            if (!comparison.empty()) {
                if (value == "1" || value == "0") value = value == "1" ? "true" : "false";  // the engine's road
                const std::string truth = comparison == "==" ? "abs(" + gp + ")<" + close
                                          : comparison == "<" ? "(" + gp + ")<-" + close
                                                              : "(" + gp + ")>" + close;
                exact.add(label, value, "if(" + truth + ",\"true\",\"false\")");
            } else if (value.find('.') != std::string::npos && value.find('|') == std::string::npos) {
                EXPECT_FALSE(exactLine) << "an exact value in decimals: " << label;
                decimals.add(typed, precision, value, gp);
            } else {
                exact.add(label, "1", "abs((" + gpForm(value) + ")-(" + gp + "))<" + close);
            }
        }
    }
    decimals.check();
    exact.check();
}

// The commands of roots at a precision past the script's: a quotient n/d is a number whose root
// has the precision's decimals, as at every other precision; n|d is a fraction, exact.
TEST(LineValuesOracle, RootsOfQuotientsPastTheScriptsPrecision) {
    Lines lines;
    lines.shown("setprecision(1001)");
    oracle::PrecisionCases cases;
    for (const char *typed : {"sqrt(1/3)", "sqrt(2/7)", "sqrtn(1/3,3)", "sqrtn(5/7,4)"}) {
        const std::string text = typed, inside = text.substr(text.find('(') + 1, text.size() - text.find('(') - 2);
        const size_t comma = inside.find(',');
        const std::string gp = comma == std::string::npos ? "sqrt(" + inside + ")"
                                                           : "sqrtn(" + inside.substr(0, comma) + "," + inside.substr(comma + 1) + ")";
        std::string shown = lines.shown(typed);
        const size_t out = shown.find("out> ");  // after the lines sqrtn writes first
        cases.add(typed, 1001, shownValue(out == std::string::npos ? shown : shown.substr(out)), gp);
    }
    cases.check();
    EXPECT_EQ(shownValue(lines.shown("sqrt(1|4)")), "1|2");
}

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

// Quotients, products, sums and powers (whole, negative and fractional exponents) of complex
// numbers of every sign pattern, with integer, decimal and fraction parts: in numerical mode
// each part rounded once at the precision; in fraction mode the exact value where a text holds
// it (always, but for fractional powers), else the decimals numerical mode shows.
TEST(LineValuesOracle, ComplexNumbersInEveryMode) {
    oracle::Rng rng = oracle::rngFor(79);
    static const char *const kExponents[] = {"2", "3", "(-1)", "(-2)", "(-3)", "(1/2)", "(1/3)", "(-1/2)", "(2/3)"};
    oracle::PrecisionCases rounded;
    oracle::GpCases exact;
    for (const char *mode : {":mode numerical", ":mode fraction"}) {
        const bool fraction = std::string(mode) == ":mode fraction";
        for (int precision : {8, 30, 100}) {
            Lines lines;
            lines.shown(mode);
            lines.shown("setprecision(" + std::to_string(precision) + ")");
            for (unsigned pattern = 0; pattern < 16; pattern++)
                for (int k = 0; k < 4; k++) {
                    const Term a = signedComplex(rng, pattern & 3), b = signedComplex(rng, pattern >> 2);
                    std::string typed, gp;
                    bool root = false;  // a fractional power, a float to gp however exact
                    const int op = int(rng() % 6);
                    if (op < 4) {
                        const std::string sign(1, "/*+-"[op]);
                        typed = a.typed + sign + b.typed;
                        gp = a.gp + sign + b.gp;
                    } else {
                        const std::string e = kExponents[rng() % std::size(kExponents)];
                        typed = a.typed + "^" + e;
                        gp = a.gp + "^" + e;
                        root = e.find('/') != std::string::npos;
                    }
                    const std::string value = shownValue(lines.shown(typed));
                    // (an exact radical is a float to gp, as its fractional power is, and so is a
                    // root that comes out rational ((-3+4i)^(-1/2) is 1|5-2|5i): they meet within
                    // its precision, not to the last bit)
                    if (fraction && value.find('.') == std::string::npos &&
                        (value.find("sqrt") != std::string::npos || root))
                        exact.add(typed + " shows " + value, "1",
                                  "abs((" + gpForm(value) + ")-(" + gp + "))<10^-30");
                    else if (fraction && value.find('.') == std::string::npos)
                        exact.add(typed + " shows " + value, "1", "(" + gpForm(value) + ")==(" + gp + ")");
                    else
                        rounded.add(typed, precision, value, gp);
                }
        }
    }
    rounded.check();
    exact.check();
}

// Roots of negative numbers computed on, on the line's first road (the script): numerically
// rounded once; in fraction mode exact radicals in i.
TEST(LineValuesOracle, RootsOfNegativeNumbersComputedOn) {
    oracle::Rng rng = oracle::rngFor(80);
    oracle::PrecisionCases rounded;
    oracle::GpCases exact;
    for (const char *mode : {":mode numerical", ":mode fraction"}) {
        const bool fraction = std::string(mode) == ":mode fraction";
        Lines lines;
        lines.shown(mode);
        for (int k = 0; k < 60; k++) {
            const std::string a = std::to_string(1 + rng() % 50), b = std::to_string(1 + rng() % 50);
            const std::string c = std::to_string(1 + rng() % 9);
            std::string typed;
            switch (rng() % 6) {
            case 0: typed = "sqrt(-" + a + ")+sqrt(-" + b + ")"; break;
            case 1: typed = "sqrt(-" + a + ")*sqrt(-" + b + ")"; break;
            case 2: typed = "sqrt(-" + a + ")/sqrt(-" + b + ")"; break;
            case 3: typed = c + "/sqrt(-" + a + ")"; break;
            case 4: typed = "sqrt(-" + a + ")^" + c; break;
            default: typed = "sqrt(-" + a + ")-" + c; break;
            }
            const std::string value = shownValue(lines.shown(typed));
            if (fraction)
                exact.add(typed + " shows " + value, "1", "abs((" + gpForm(value) + ")-(" + typed + "))<10^-30");
            else
                rounded.add(typed, 8, value, typed);
        }
    }
    rounded.check();
    exact.check();
}
