// The script language's natives that are twins of the calculator's commands, called from a
// script across their domain (zero, one, signs, the machine words' edges, integers past 2^64,
// decimals, fractions with the bar and as quotients, texts written unusually), with the
// argument held in every way a script holds one (a literal, a global, a function's local, a
// value computed by arithmetic), in numerical and fraction mode at two precisions: what the
// script prints is what the same call typed alone on a calculator line answers, or both refuse.
// The integers' answers are also held against PARI/GP.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BigNumber.h"
#include "Calculator.h"
#include "bridge/engine_bridge.h"
#include "entry/line_entry.h"
#include "kscript.h"
#include "oracle/answer_classes.h"
#include "oracle/command_lines.h"
#include "oracle/oracle_support.h"
#include "oracle/script_runs.h"
#include "oracle/sweep_cases.h"
#include "registry/builtin_commands.h"
#include "tools.h"

namespace {

using namespace oracle;

// The operand classes of a native's arguments.
enum Operands : unsigned {
    kAnyNumber = 1,   // every text of the table below
    kFactorable = 2,  // integers whose factors are found at once, and the other texts
    kCount = 4,       // small counts: 0 to 40, signs, decimals, fractions
    kDegree = 8,      // root degrees
    kModulus = 16,    // small moduli
    kPrimeCount = 32, // bounds of the prime count
};

struct Native {
    const char *name;
    std::vector<unsigned> parameters;
    // gp, of the arguments $1, $2: the integer value where all the arguments are integers; ""
    // where the line alone decides
    const char *truth;
    // gp: the native's own value where the command refuses the arguments (a script's truth
    // of a number that is no integer is false, a falling factorial of a decimal is a
    // product); "" where the script must refuse too
    const char *own = "";
};

const std::vector<Native> kNatives = {
    {"sqrt", {kAnyNumber}, ""},
    // the command takes the degree in digits, the native any whole number
    {"sqrtn", {kAnyNumber, kDegree}, "", "if(real($1) < 0 || type($2) != \"t_INT\", error(\"ANY\"), sqrtn($1, $2))"},
    {"floor", {kAnyNumber}, "$1"},
    {"ceil", {kAnyNumber}, "$1"},
    {"round", {kAnyNumber}, "$1"},
    {"exp", {kCount}, ""},
    {"ln", {kAnyNumber}, ""},
    {"log", {kAnyNumber}, ""},
    {"sin", {kAnyNumber}, ""},
    {"cos", {kAnyNumber}, ""},
    {"tan", {kAnyNumber}, ""},
    {"cot", {kAnyNumber}, ""},
    {"pi", {kPrimeCount}, "if($1 < 0, error(\"ANY\"), primepi($1))"},
    {"gcd", {kAnyNumber, kAnyNumber}, "gcd($1, $2)"},
    // the command takes digits only, the native any integers
    {"gcd2", {kAnyNumber, kAnyNumber}, "gcd($1, $2)", "if(type($1) != \"t_INT\" || type($2) != \"t_INT\", error(\"no\"), gcd($1, $2))"},
    // (the engine's test takes a sign off: -7 is prime)
    {"isprime", {kAnyNumber}, "if($1 < 2, error(\"ANY\"), isprime($1))",
     "if(NAT($1), isprime($1), type($1) == \"t_INT\", isprime(abs($1)), 0)"},
    {"ispseudoprime", {kFactorable}, "if($1 < 3, error(\"ANY\"), !isprime($1) && Mod(2, $1)^($1-1) == 1)",
     "if(NAT($1), !isprime($1) && Mod(2, $1)^($1-1) == 1, 0)"},
    {"tau", {kFactorable}, "if($1 < 1, error(\"ANY\"), numdiv($1))"},
    {"biggest_factor", {kFactorable}, "if($1 < 2, error(\"ANY\"), vecmax(factor($1)[, 1]))"},
    {"EulerVarphi", {kFactorable}, "if($1 < 1, error(\"ANY\"), eulerphi($1))"},
    {"multiplicativeOrder", {kCount, kModulus}, "if($2 < 2 || gcd($1, $2) != 1, error(\"ANY\"), znorder(Mod($1, $2)))"},
    {"binom", {kAnyNumber, kCount}, "if($2 < 0, error(\"ANY\"), binomial($1, $2))"},
    // the command takes digits only, the native x (x-1) ... down to the factors above 1
    {"factorial", {kCount}, "if($1 < 0, error(\"ANY\"), $1!)", "F($1)"},
};

// The texts of each class, as a script and a line write them.
std::vector<std::string> operandsOf(unsigned cls, Rng &rng) {
    static const std::vector<std::string> kEdges = {
        "0", "1", "-1", "2", "7", "12", "-12", "97", "360", "2147483647", "2147483648", "-2147483649",
        "9223372036854775807", "9223372036854775808", "-9223372036854775808", "18446744073709551615",
        "18446744073709551616", "18446744073709551617", "-18446744073709551617",
        "340282366920938463463374607431768211457", "2.5", "-0.125", "1.0", "0.5", "3.14159", "7|8", "-2|7", "22|7",
        "12|4", "7/8", "1/3", "-5/2", "12/4", "007", "+5", "-0"};
    static const std::vector<std::string> kFactors = {
        "0", "1", "-1", "2", "7", "12", "-12", "97", "360", "561", "4369", "2147483647", "2147483648",
        "9223372036854775807", "9223372036854775808", "18446744073709551615", "18446744073709551616",
        "18446744073709551617", "1267650600228229401496703205376", "2.5", "1.0", "7|8", "12|4", "12/4", "7/8",
        "007", "+5", "-0"};
    static const std::vector<std::string> kCounts = {"0", "1", "2", "3", "5", "7", "10", "13", "20", "40",
                                                     "-1", "-3", "2.5", "0.5", "1.0", "7|2", "5/2", "12/4", "007", "+3"};
    static const std::vector<std::string> kDegrees = {"1", "2", "3", "5", "0", "-2", "2.5", "1|2", "4/2", "007"};
    static const std::vector<std::string> kModuli = {"1", "2", "7", "10", "97", "360", "1000003", "0", "-7", "2.5", "7|1"};
    static const std::vector<std::string> kBounds = {"0", "1", "2", "10", "100", "1000", "100000", "-5", "2.5",
                                                     "22|7", "100/7", "007", "+10"};
    switch (cls) {
    case kAnyNumber: {
        std::vector<std::string> v = kEdges;
        v.push_back(randomInteger(rng, 40, true));
        v.push_back(randomDecimal(rng, 6, 5));
        return v;
    }
    case kFactorable: {
        std::vector<std::string> v = kFactors;
        v.push_back(randomInteger(rng, 15, false));
        return v;
    }
    case kCount: return kCounts;
    case kDegree: return kDegrees;
    case kModulus: return kModuli;
    default: return kBounds;
    }
}

bool plainInteger(const std::string &t) {
    const size_t from = t[0] == '-' ? 1 : 0;
    return t.size() > from && t.find_first_not_of("0123456789", from) == std::string::npos &&
           (t[from] != '0' || t.size() == from + 1) && t != "-0";
}

// A text as a script literal: a number as written (a minus is the negation of what follows, a
// quotient or a fraction the script's own division), anything else as a string.
std::string literal(const std::string &t) {
    const std::string body = t.substr(t[0] == '-' ? 1 : 0);
    if (!body.empty() && body[0] != '0' && body.find_first_not_of("0123456789./|") == std::string::npos) return t;
    return "\"" + t + "\"";
}

// A text as a variable holds it: a quotient as the script computes it, any other text as its
// string (a fraction with the bar too, as a text the script was given).
std::string held(const std::string &t) {
    return t.find('/') != std::string::npos ? literal(t) : "\"" + t + "\"";
}

// The ways a script holds the arguments, and the statements that print the call.
struct Holding {
    const char *name;
    std::string (*source)(const std::string &native, const std::vector<std::string> &args);
};

std::string joined(const std::vector<std::string> &v) {
    std::string s;
    for (size_t k = 0; k < v.size(); k++) s += (k ? ", " : "") + v[k];
    return s;
}

const Holding kHoldings[] = {
    {"literal",
     [](const std::string &native, const std::vector<std::string> &args) {
         std::vector<std::string> lits;
         for (const std::string &a : args) lits.push_back(literal(a));
         return "println " + native + "(" + joined(lits) + ");";
     }},
    {"global",
     [](const std::string &native, const std::vector<std::string> &args) {
         std::string s;
         std::vector<std::string> names;
         for (size_t k = 0; k < args.size(); k++) {
             names.push_back("g" + std::to_string(k));
             s += "var " + names.back() + " = " + held(args[k]) + "; ";
         }
         return s + "println " + native + "(" + joined(names) + ");";
     }},
    {"local",
     [](const std::string &native, const std::vector<std::string> &args) {
         std::vector<std::string> params, texts;
         for (size_t k = 0; k < args.size(); k++) {
             params.push_back("p" + std::to_string(k));
             texts.push_back(held(args[k]));
         }
         return "fun f(" + joined(params) + ") { var l = " + native + "(" + joined(params) +
                "); return l; } println f(" + joined(texts) + ");";
     }},
    // integers rebuilt by arithmetic (short words or long limbs), other texts by a step that
    // keeps them
    {"computed",
     [](const std::string &native, const std::vector<std::string> &args) {
         std::string s;
         std::vector<std::string> names;
         for (size_t k = 0; k < args.size(); k++) {
             names.push_back("c" + std::to_string(k));
             const std::string &a = args[k];
             if (plainInteger(a)) {
                 const std::string magnitude = a[0] == '-' ? a.substr(1) : a;
                 s += "var " + names.back() + " = " + (a[0] == '-' ? "0 - " : "") + magnitude + " + 0; ";
             } else {
                 s += "var " + names.back() + " = " + held(a) + "; ";
             }
         }
         return s + "{ println " + native + "(" + joined(names) + "); }";
     }},
};

std::string printedValue(std::string printed) {
    for (const std::string note : {"switch into numerical mode.\n", "switch into fraction mode.\n"}) {
        if (printed.rfind(note, 0) == 0) printed.erase(0, note.size());
    }
    while (!printed.empty() && printed.back() == '\n') printed.pop_back();
    return printed;
}

TEST(ScriptNativesOracle, EveryTwinHasARow) {
    std::set<std::string> rows;
    for (const Native &n : kNatives) rows.insert(n.name);
    for (const BuiltinCommand &command : builtin_commands()) {
        if (command.twin == ScriptTwin::Native && std::string(command.name) != "setprecision" &&
            std::string(command.name) != "Primes") {
            EXPECT_TRUE(rows.count(command.name)) << command.name;
        }
    }
}

// A check gp decides: the script's value against the line's, or against the truth.
struct GpCheck {
    std::string group;  // the native and the holding
    std::string where;  // the line, the holding and the setting, for the report
    std::string shown;  // the script's value
    std::string truth;  // gp
    int precision;
    int units;  // the units of the last decimal the value may be off
};

// A whole decimal (1.0) or, in numerical mode, a fraction with the bar: the script refuses them
// clearly where the command may read them (its arithmetic takes no fraction text in numerical
// mode; the natives of integers refuse a whole decimal as the commands of gcd do).
bool refusedByTheScript(const std::vector<std::string> &args, int mode) {
    for (const std::string &a : args) {
        const size_t point = a.find('.');
        if (point != std::string::npos && a.find_first_not_of('0', point + 1) == std::string::npos) return true;
        if (mode == 0 && a.find('|') != std::string::npos) return true;
    }
    return false;
}

// A number as the engine writes one: no plus sign, no leading zero, no signed zero (a fraction
// by its numerator: fraction mode may write a whole number over 1).
bool wellWritten(const std::string &value) {
    if (!realNumber(value)) return true;
    const std::string magnitude = value.substr(value[0] == '-' ? 1 : 0, value.find('|'));
    if (value[0] == '+' || magnitude.empty()) return false;
    if (magnitude.size() > 1 && magnitude[0] == '0' && magnitude[1] != '.') return false;
    return magnitude.find_first_not_of("0.|") != std::string::npos || value[0] != '-';
}

// A quotient that the script computes in decimals at the precision, step by step.
bool decimalQuotient(const std::vector<std::string> &args, int mode) {
    if (mode != 0) return false;
    for (const std::string &a : args)
        if (a.find('/') != std::string::npos) return true;
    return false;
}

// The arguments with each quotient and fraction replaced by its decimals at the precision, as a
// script step computes them before the native reads them; none when no argument is one.
std::vector<std::string> quotientsInDecimals(const std::vector<std::string> &args, int precision) {
    std::vector<std::string> decimals;
    bool any = false;
    for (const std::string &a : args) {
        const size_t bar = a.find_first_of("/|");
        if (bar == std::string::npos) {
            decimals.push_back(a);
            continue;
        }
        BigNumber engine;
        engine.setPrecision(precision);
        engine.setMode(0);
        decimals.push_back(calc_bridge_divide(&engine, a.substr(0, bar).c_str(), a.substr(bar + 1).c_str()));
        any = true;
    }
    return any ? decimals : std::vector<std::string>{};
}

std::string substituted(std::string text, const std::vector<std::string> &args) {
    for (size_t k = args.size(); k > 0; k--) {
        const std::string mark = "$" + std::to_string(k);
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), "(" + gpFromShown(args[k - 1]) + ")");
    }
    return text;
}

const char *const kDefinitions =
    "NAT(x) = type(x) == \"t_INT\" && x >= 2;\n"
    // within u units of the p-th decimal of the truth t(), exactly equal for u = 0; an error is no value
    "CK(v, t, p, u) = iferr(my(w = t()); if(u == 0, v == w, abs(v - w) <= u * 10^-p + 10^-(p + 40)), E, "
    "if(errname(E) == \"e_USER\" && Str(component(E, 1)) == \"[\\\"ANY\\\"]\", 1, -1));\n";

TEST(ScriptNativesOracle, EveryNativeAsItsCommandAnswersAlone) {
    Rng rng = rngFor(0x5c42);
    Calculator calculator;
    calculator.setOperatorChars();
    std::map<std::string, std::vector<std::string>> failures;
    std::vector<GpCheck> checks;
    for (const Native &native : kNatives) {
        std::vector<std::vector<std::string>> operands;
        for (unsigned cls : native.parameters) operands.push_back(operandsOf(cls, rng));
        std::vector<std::vector<std::string>> calls;
        if (operands.size() == 1) {
            for (const std::string &a : operands[0]) calls.push_back({a});
        } else {
            for (const std::string &a : operands[0])
                for (const std::string &b : operands[1])
                    if (rng() % 3 == 0) calls.push_back({a, b});
        }
        const bool radicals = std::string(native.name).rfind("sqrt", 0) == 0;
        for (const int precision : {8, 30}) {
            for (const int mode : {0, 1}) {
                shownFor(calculator, mode == 1 ? ":mode fraction" : ":mode numerical");
                for (const std::vector<std::string> &args : calls) {
                    calculator.core.setPrecision(precision);
                    std::string line = std::string(native.name) + "(";
                    for (size_t k = 0; k < args.size(); k++) line += (k ? "," : "") + args[k];
                    line += ")";
                    const std::string shown = shownFor(calculator, line);
                    // a fraction written with the bar has its exact root in every mode
                    const Answer answer = classifyAnswer(line, shown, {}, radicals ? unsigned(kRadicals) : 0u);
                    // the same call of the quotients' decimals: what a script that keeps each step to
                    // the precision answers (cot(1/3) is cot(0.33333333))
                    std::string stepwise;
                    if (const std::vector<std::string> decimals = quotientsInDecimals(args, precision); !decimals.empty()) {
                        std::string decimalLine = std::string(native.name) + "(";
                        for (size_t k = 0; k < decimals.size(); k++) decimalLine += (k ? "," : "") + decimals[k];
                        decimalLine += ")";
                        const Answer a = classifyAnswer(decimalLine, shownFor(calculator, decimalLine), {},
                                                        radicals ? unsigned(kRadicals) : 0u);
                        if (a.kind == AnswerKind::Value) stepwise = gpFromShown(a.value);
                    }
                    bool integers = *native.truth != '\0';
                    for (const std::string &a : args) integers = integers && plainInteger(a);
                    for (const Holding &holding : kHoldings) {
                        calculator.core.setPrecision(precision);
                        calculator.core.setMode(mode);
                        const std::string source = holding.source(native.name, args);
                        const ScriptRun run = runScript(calculator, source);
                        const std::string value = printedValue(run.out);
                        const std::string where = line + " [" + holding.name + ", precision " +
                                                  std::to_string(precision) + ", mode " + std::to_string(mode) + "]";
                        const std::string group = std::string(native.name) + " held as " + holding.name;
                        // an exact root against the line's decimals, which are rounded
                        const bool exactRoot = value.find("sqrt") != std::string::npos;
                        auto fail = [&](const std::string &why) {
                            failures[group + ": " + why].push_back(
                                where + "\n      script: " + source + "\n      printed: " + value.substr(0, 120) +
                                " " + run.err.substr(0, run.err.find('\n')) + "\n      line shows: " +
                                withoutBlanks(shown).substr(0, 120));
                        };
                        const bool refused = run.status != 0;
                        // (the exponential of no number is refused with "Error" alone)
                        if (refused && run.err.substr(0, run.err.find('\n')).empty()) fail("a refusal without a message");
                        if (!refused && !wellWritten(value)) fail("a number not written as the engine writes one");
                        if (answer.kind == AnswerKind::Bad) {
                            fail("the line's answer is bad: " + answer.why);
                        } else if (answer.kind == AnswerKind::Value) {
                            if (refused && !refusedByTheScript(args, mode)) fail("refused where the line has a value");
                            else if (!refused && value != answer.value)
                                // the same value written otherwise (1.00000000*i and i; ln's fraction of
                                // its decimals in fraction mode), or a unit of the last decimal off where
                                // the script computed a quotient at the precision
                                checks.push_back({group, where, value,
                                                  stepwise.empty() ? gpFromShown(answer.value)
                                                                   : "if(" + gpFromShown(value) + " == " + stepwise + ", " +
                                                                         gpFromShown(value) + ", " +
                                                                         gpFromShown(answer.value) + ")",
                                                  precision, decimalQuotient(args, mode) || exactRoot ? 1 : 0});
                        } else if (!refused && value != answer.value) {
                            // the line refuses: so must the script, but where its native has a value of
                            // its own
                            if (!*native.own) fail("a value where the line refuses");
                            else checks.push_back({group, where, value, substituted(native.own, args), precision, 1});
                        }
                        if (integers && !refused)
                            checks.push_back({group + " against gp", where, value, substituted(native.truth, args), precision, 0});
                    }
                }
            }
        }
    }
    std::string program = std::string("default(colors, \"no\");\n") + kFactorialTruth + kDefinitions;
    for (const GpCheck &c : checks)
        program += "default(realprecision, " + std::to_string(c.precision + 80) + "); print(CK(" +
                   gpFromShown(c.shown) + ", () -> (" + c.truth + "), " + std::to_string(c.precision) + ", " +
                   std::to_string(c.units) + "));\n";
    if (const char *dump = std::getenv("KAVLO_SWEEP_DUMP")) {
        if (FILE *out = std::fopen(dump, "w")) {
            std::fputs(program.c_str(), out);
            std::fclose(out);
        }
    }
    const std::vector<std::string> verdicts = runGp(program);
    ASSERT_EQ(verdicts.size(), checks.size()) << (verdicts.empty() ? "gp gave no answer" : verdicts.back());
    for (size_t k = 0; k < checks.size(); k++)
        if (verdicts[k] != "1")
            failures[checks[k].group + ": wrong value"].push_back(checks[k].where + ": " + checks[k].shown.substr(0, 80) + " (gp " +
                                              checks[k].truth.substr(0, 100) + ")");
    for (const auto &[key, list] : failures) {
        std::string lines;
        for (size_t k = 0; k < list.size() && k < 6; k++) lines += "\n    " + list[k];
        ADD_FAILURE() << key << " (" << list.size() << " calls)" << lines;
    }
}

}  // namespace
