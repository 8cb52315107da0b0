// What the sweeps share: typed lines in every mode and at several precisions, each answer
// sorted (answer_classes.h) and put to PARI/GP in one run. A case's truth is a gp expression:
// its value is what the line must show (exactly, or rounded or cut at the precision's
// decimals), an error in it means no value exists (the line must refuse clearly), and the
// error "ANY" accepts any clean answer (a value the sweep does not check, or a refusal).
//
// The size of a run: KAVLO_SWEEP_SIZE times the cases CI types (default 1); the seed is the
// oracle tests' KAVLO_ORACLE_SEED. A run by hand prints every failure group with a few lines
// of each; failures that are open rows of the tracker's table are counted apart as known gaps
// (KAVLO_SWEEP_VERBOSE=1 lists them too), and KAVLO_SWEEP_DUMP=<file> keeps the gp program.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "Calculator.h"
#include "entry/line_entry.h"
#include "oracle/answer_classes.h"
#include "oracle/command_lines.h"
#include "oracle/oracle_support.h"
#include "oracle/precision_cases.h"

namespace oracle {

inline int sweepSize() {
    static const int size = [] {
        const char *text = std::getenv("KAVLO_SWEEP_SIZE");
        const int n = text && *text ? std::atoi(text) : 1;
        return n > 0 ? n : 1;
    }();
    return size;
}

// An argument or operand as typed and as gp reads it.
struct Typed {
    std::string typed, gp;
};

// The calculating modes a line is typed in; the colon command that enters each.
enum class Mode { Numerical, Fraction, Complex, Polyn };
inline const char *modeName(Mode mode) {
    static const char *const kNames[] = {"numerical", "fraction", "complex", "polyn"};
    return kNames[int(mode)];
}

inline constexpr int kSweepPrecisions[] = {8, 30, 1000};
// Past the script attempt's limit every line takes the handlers' and the evaluator's roads: one
// precision just past the stored constants' decimals (pi's 10120), and one well above it.
inline constexpr int kHighPrecisions[] = {10121, 20000};

// A calculator that types lines in a mode and at a precision, as a user does.
class Session {
  public:
    Session() { calculator_.setOperatorChars(); }

    // The text shown for the line.
    std::string type(const std::string &line) { return shownFor(calculator_, line); }

    void enter(Mode mode, int precision) {
        if (mode != mode_) {
            type(":mode polyn=off");
            type(":mode complex=off");
            type(":mode numerical");
            if (mode == Mode::Fraction) type(":mode fraction");
            if (mode == Mode::Complex) type(":mode complex");
            if (mode == Mode::Polyn) type(":mode polyn");
            mode_ = mode;
        }
        // a typed setprecision may have changed it
        calculator_.core.setPrecision(precision);
    }

    Calculator &calculator() { return calculator_; }

  private:
    Calculator calculator_;
    Mode mode_ = Mode::Numerical;
};

// A shown value as a gp expression: fractions with "/", i as I, pi as Pi, products written
// out (2x^2 as 2*x^2, xy as x*y), lists as vectors, truths as 1 and 0, decimals as exact
// fractions.
inline std::string gpFromShown(const std::string &value) {
    if (value == "true") return "1";
    if (value == "false") return "0";
    std::string text;
    for (size_t i = 0; i < value.size();) {
        const char c = value[i];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            size_t end = i;
            while (end < value.size() && std::isalpha(static_cast<unsigned char>(value[end]))) end++;
            const std::string name = value.substr(i, end - i);
            if (!text.empty() && (std::isalnum(static_cast<unsigned char>(text.back())) || text.back() == ')'))
                text += "*";
            if (name == "pi") text += "Pi";
            else if (name == "sqrt" || name == "sqrtn" || name == "cos" || name == "sin") text += name;
            else if (name == "i") text += "I";
            else
                for (size_t k = 0; k < name.size(); k++) text += (k ? "*" : "") + std::string(1, name[k]);
            i = end;
            continue;
        }
        text += c == '|' ? '/' : c == '{' ? '(' : c == '}' ? ')' : c;
        i++;
    }
    if (text.size() > 1 && text.front() == '(' && text.back() == ')' && text.find(',') != std::string::npos &&
        text.find("sqrt") == std::string::npos)
        text = "[" + text.substr(1, text.size() - 2) + "]";
    return exactDecimals(text);
}

// One typed line and what must be shown for it.
struct SweepCase {
    std::string group;   // the command or operator, for the report
    std::string typed;   // the line
    Mode mode = Mode::Numerical;
    int precision = 8;
    std::string truth;   // gp expression: its value, an error (no value), or error("ANY")
    std::string cut = "0";  // gp: 1 when the value is cut at its last decimal, 0 rounded, 2 either
    std::vector<std::string> arguments;
    bool symbols = false;  // a polynomial may be the value
    bool listing = false;  // any clean text is the answer: a listing the sweep does not read
    unsigned forms = 0;    // value forms besides those of the mode
    bool shortDecimals = false;  // the value's trailing zeros may be dropped (an exact text of the decimals)
    std::string shown;
    Answer answer;
};

// A failure that is an open row of the tracker's table: the sweep counts it apart until the
// row's fix lands. `row` names the row; `line` matches the typed line, `mode` (empty: any) the
// mode, `failure` the failure's text.
struct KnownGap {
    const char *row, *mode, *line, *failure;
};

inline const char *const kGpVerdicts =
    "default(colors, \"no\");\n"
    // c: 1 cut, 0 rounded, 2 either (a constant alone is cut, a product of it rounded)
    "kr(s, t, p, c) = my(d = s - t, e = 10^-(p + 45), h = 10^-p / 2);"
    " if(c == 2, return(max(kr(s, t, p, 0), kr(s, t, p, 1))));"
    " if(abs(d) <= e, return(2));"
    " if(c, return(if(t >= 0, d <= e && -d < 2 * h - e, d >= -e && d < 2 * h - e)));"
    " if(abs(d) < h - e, return(1));"
    " abs(abs(d) - h) <= e && abs(s) > abs(t);\n"
    "kc(s, t, p, c) = min(kr(real(s), real(t), p, c), kr(imag(s), imag(t), p, c));\n"
    // the domains of the truths: an error there is a refusal expected
    "Z(x) = if(type(x) != \"t_INT\", error(\"not an integer\")); x;\n"
    "N(x) = if(Z(x) < 0, error(\"negative\")); x;\n"
    "P(x) = if(Z(x) < 1, error(\"not positive\")); x;\n"
    "R(x) = if(type(x) == \"t_COMPLEX\" || type(x) == \"t_POL\", error(\"not real\")); x;\n"
    "Q(x) = if(type(x) != \"t_INT\" && type(x) != \"t_FRAC\", error(\"not rational\")); x;\n"
    "ANY() = error(\"ANY\");\n"
    // a refusal is as good as the value v
    "OPT(v) = ['OPT, v];\n"
    "isany(E) = errname(E) == \"e_USER\" && Str(component(E, 1)) == \"[\\\"ANY\\\"]\";\n"
    // shown raw, shown as gp, truth, precision, cut: 2 the value itself, 1 right at the last
    // decimal, 0 wrong
    // a truth that is a function holds of the values it accepts (a gcd, any constant multiple),
    // given as gp reads them
    "sv(r, s, t, p, c) = iferr(if(type(t) == \"t_STR\", return(2 * (r == t)));"
    " if(type(t) == \"t_CLOSURE\", return(2 * !!t(s)));"
    " my(v = eval(s)); if(v == t, return(2));"
    " if(type(t) == \"t_POL\" || type(t) == \"t_VEC\" || type(t) == \"t_MAT\" || type(v) == \"t_POL\", return(0));"
    " kc(v, t, p, c), E, 0);\n";

struct SweepRun {
    std::vector<SweepCase> cases;
    std::vector<KnownGap> gaps;
    std::string definitions;  // gp functions the truths call

    void type(Session &session, SweepCase c) {
        session.enter(c.mode, c.precision);
        c.shown = session.type(c.typed);
        const unsigned forms = c.forms | (c.symbols || c.mode == Mode::Polyn ? unsigned(kPolynomials) : 0u) |
                               (c.mode == Mode::Numerical ? 0u : unsigned(kRadicals));
        c.answer = classifyAnswer(c.typed, c.shown, c.arguments, forms);
        // a listing (an empty one too: a range without terms) is not read
        if (c.listing && (c.answer.why == "neither a value nor a refusal" || c.answer.why == "no answer"))
            c.answer = {AnswerKind::Value, "", ""};
        cases.push_back(std::move(c));
    }

    // The failure of each case ("" when it passes), from gp's verdict line.
    std::string failureOf(const SweepCase &c, const std::string &verdict) const {
        switch (c.answer.kind) {
        case AnswerKind::Bad: return "bad answer: " + c.answer.why;
        case AnswerKind::Refusal: return verdict == "V" ? "refused where a value exists" : "";
        case AnswerKind::Value:
            if (verdict == "A") return "";
            if (verdict == "N") return "a value where none exists";
            if (verdict == "0") return "wrong value";
            // a complex value's parts may be one exact, the other rounded
            if (verdict == "1" && !isComplexText(c.answer.value))
                for (size_t count : decimalCounts(c.answer.value))
                    if (count != 0 && count != size_t(c.precision) && !(c.shortDecimals && count < size_t(c.precision)))
                        return "not the precision's decimals";
            return verdict == "1" || verdict == "2" ? "" : "gp: " + verdict;
        }
        return "";
    }

    const KnownGap *knownGap(const SweepCase &c, const std::string &failure) const {
        for (const KnownGap &gap : gaps)
            if ((!*gap.mode || std::string(gap.mode) == modeName(c.mode)) &&
                std::regex_search(c.typed, std::regex(gap.line)) && std::regex_search(failure, std::regex(gap.failure)))
                return &gap;
        return nullptr;
    }

    void check() const {
        std::string program = kGpVerdicts + definitions;
        for (const SweepCase &c : cases) {
            const std::string p = std::to_string(c.precision);
            const size_t digits = size_t(c.precision) + 60 + integerDigits(c.answer.value);
            program += "default(realprecision, " + std::to_string(digits) + "); t = iferr(" + c.truth +
                       ", E, if(isany(E), 'ANY, 'NOVAL)); o = type(t) == \"t_VEC\" && #t == 2 && t[1] === 'OPT;"
                       " if(o, t = t[2]); print(if(t === 'NOVAL, if(o, \"A\", \"N\"), t === 'ANY, \"A\", ";
            if (c.answer.kind == AnswerKind::Value)
                program += "sv(\"" + c.answer.value + "\", \"" + gpFromShown(c.answer.value) + "\", t, " + p + ", " +
                           c.cut + ")));\n";
            else
                program += "if(o, \"A\", \"V\")));\n";
        }
        if (const char *dump = std::getenv("KAVLO_SWEEP_DUMP")) {
            FILE *out = std::fopen(dump, "w");
            if (out) {
                std::fputs(program.c_str(), out);
                std::fclose(out);
            }
        }
        const std::vector<std::string> verdicts = runGp(program);
        ASSERT_EQ(verdicts.size(), cases.size()) << (verdicts.empty() ? "gp gave no answer" : verdicts.back());
        std::map<std::string, std::vector<size_t>> failures, known;
        std::map<std::string, int> kinds;
        for (size_t i = 0; i < cases.size(); i++) {
            const SweepCase &c = cases[i];
            kinds[c.answer.kind == AnswerKind::Value ? "values" : c.answer.kind == AnswerKind::Refusal ? "refusals" : "bad"]++;
            std::string failure = failureOf(c, verdicts[i]);
            if (failure.empty()) continue;
            for (const char *special : {"Inf", "∞", "NaN"})
                if (c.shown.find(special) != std::string::npos) {
                    failure += " (no finite value shown)";
                    break;
                }
            const std::string key = c.group + " [" + modeName(c.mode) + "]: " + failure;
            if (const KnownGap *gap = knownGap(c, failure)) known[std::string(gap->row) + " | " + key].push_back(i);
            else failures[key].push_back(i);
        }
        std::printf("[sweep] %zu lines typed: %d values, %d refusals, %d bad; %zu new failure groups, %zu known-gap "
                    "groups\n",
                    cases.size(), kinds["values"], kinds["refusals"], kinds["bad"], failures.size(), known.size());
        const bool verbose = std::getenv("KAVLO_SWEEP_VERBOSE") != nullptr;
        for (const auto &[key, at] : known) {
            if (!verbose) continue;
            std::printf("[sweep] known gap (%zu): %s\n", at.size(), key.c_str());
            for (size_t k = 0; k < at.size() && k < 3; k++)
                std::printf("          %s at %d shows %s\n", cases[at[k]].typed.c_str(), cases[at[k]].precision,
                            withoutBlanks(cases[at[k]].shown).substr(0, 160).c_str());
        }
        for (const auto &[key, at] : failures) {
            std::string lines;
            for (size_t k = 0; k < at.size() && k < 4; k++) {
                const SweepCase &c = cases[at[k]];
                std::string shown = c.shown;
                for (char &ch : shown)
                    if (ch == '\n') ch = '/';
                lines += "\n    " + c.typed + "   (precision " + std::to_string(c.precision) + ", gp " +
                         c.truth.substr(0, 120) + ") shows: " + shown.substr(0, 240);
                // a long answer's end too: the words of a refusal may follow thousands of digits
                if (shown.size() > 240) lines += " ... " + shown.substr(std::max<size_t>(240, shown.size() - 240));
            }
            ADD_FAILURE() << key << " (" << at.size() << " lines)" << lines;
        }
    }
};

// The factorial's truth: n! of a whole n, and of any other x above 1 the product x(x-1)...
// of the factors above 1 (2.5! is 3.75); no value below 1 but at 0.
inline const char *const kFactorialTruth =
    "F(x) = if(x == 0, 1, type(x) == \"t_INT\" && x > 0, x!, x <= 1 || type(x) == \"t_COMPLEX\", error(\"below 1\"),"
    " my(p = 1, r = x); while(r > 1, p *= r; r -= 1); p);\n";

// ---- draws across a domain ----

struct Draws {
    Rng rng;
    explicit Draws(uint64_t salt) : rng(rngFor(salt)) {}
    uint64_t below(uint64_t n) { return rng() % n; }
    int64_t between(int64_t low, int64_t high) { return low + int64_t(below(uint64_t(high - low + 1))); }
    template <typename T> const T &pick(const std::vector<T> &v) { return v[below(v.size())]; }

    static Typed number(const std::string &text) {
        return {text, text[0] == '-' ? "(" + exactDecimals(text) + ")" : exactDecimals(text)};
    }
    Typed small() { return number(std::to_string(between(2, 40))); }
    Typed negative() { return number("-" + std::to_string(between(1, 40))); }
    Typed big() { return number(randomInteger(rng, 30, false)); }
    Typed huge() { return number(randomDigits(rng, size_t(between(60, 160)), false)); }
    Typed decimal() {
        const std::string text = std::to_string(between(0, 30)) + "." + std::to_string(between(1, 99)) + "5";
        return number(below(3) ? text : "-" + text);
    }
    Typed fraction() {  // a quotient that is no integer, with "/" or the fraction bar
        int64_t a = between(1, 40), b = between(2, 12);
        if (a % b == 0) a++;
        const std::string bar = below(2) ? "/" : "|";
        return {std::to_string(a) + bar + std::to_string(b), "(" + std::to_string(a) + "/" + std::to_string(b) + ")"};
    }
    Typed complex() {
        const int64_t a = between(0, 9), b = between(1, 9);
        const std::string sign = below(2) ? "-" : "+";
        if (a == 0) return {sign == "-" ? "-" + std::to_string(b) + "i" : std::to_string(b) + "i", "(" + sign + std::to_string(b) + "*I)"};
        return {std::to_string(a) + sign + std::to_string(b) + "i", "(" + std::to_string(a) + sign + std::to_string(b) + "*I)"};
    }
    // a product of rounded quotients whose exact value is a whole number ((a/b)*(b/c)*c is a):
    // its decimals may lie a unit of their last place off it, on either side
    Typed quotients() {
        const std::string a = std::to_string(between(-9, 40)), b = std::to_string(between(3, 13)),
                          c = std::to_string(between(3, 13));
        return {"(" + a + "/" + b + ")*(" + b + "/" + c + ")*" + c, "(" + a + ")"};
    }
    // an expression with mod, a factorial, a fraction bar, a product or a power whose value is
    // a whole number or a quotient
    Typed expression() {
        const std::string a = std::to_string(between(5, 60)), b = std::to_string(between(2, 9)),
                          n = std::to_string(between(0, 6));
        switch (below(6)) {
        case 0: return {a + " mod " + b, "(" + a + "%" + b + ")"};
        case 1: return {n + "!", "(" + n + "!)"};
        case 2: return {n + "!+" + b, "(" + n + "!+" + b + ")"};
        case 3: return {a + "*" + b, "(" + a + "*" + b + ")"};
        case 4: return {b + "^" + n, "(" + b + "^" + n + ")"};
        default: return {"(" + a + " mod " + b + ")*" + b, "((" + a + "%" + b + ")*" + b + ")"};
        }
    }
};

// The classes of argument a command's domain is drawn from.
enum Class : unsigned {
    kZero = 1, kOne = 2, kSmall = 4, kNegative = 8, kBig = 16, kHuge = 32, kDecimal = 64, kFraction = 128,
    kComplex = 256, kExpression = 512, kQuotients = 1024,
};
inline constexpr unsigned kIntegers = kZero | kOne | kSmall | kNegative | kBig | kExpression | kQuotients;
inline constexpr unsigned kReals = kIntegers | kDecimal | kFraction;
inline constexpr unsigned kAll = kReals | kComplex | kHuge;

inline Typed drawOf(Draws &d, unsigned classes) {
    std::vector<unsigned> options;
    for (unsigned bit = 1; bit <= kQuotients; bit <<= 1)
        if (classes & bit) options.push_back(bit);
    switch (d.pick(options)) {
    case kZero: return {"0", "0"};
    case kOne: return {"1", "1"};
    case kSmall: return d.small();
    case kNegative: return d.negative();
    case kBig: return d.big();
    case kHuge: return d.huge();
    case kDecimal: return d.decimal();
    case kFraction: return d.fraction();
    case kComplex: return d.complex();
    case kQuotients: return d.quotients();
    default: return d.expression();
    }
}

}  // namespace oracle
