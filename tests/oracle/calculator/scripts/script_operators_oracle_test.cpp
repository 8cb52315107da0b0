// The script language's operators on number texts, as a script computes them (a global's
// string, a function's locals, a loop's words, a literal), against the engine's answer for the
// same two texts through the bridge, in numerical and fraction mode at two precisions; the
// integers' answers also against GMP. Operands from every class: zero, signs, the short words'
// edges, 2^63 and 2^64, long integers, decimals, fractions and texts written unusually.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Calculator.h"
#include "bridge/engine_bridge.h"
#include "entry/line_entry.h"
#include "kscript.h"
#include "oracle/oracle_support.h"
#include "oracle/script_runs.h"
#include "tools.h"

namespace {

using oracle::Rng;
using oracle::runScript;
using oracle::ScriptRun;


struct Operator {
    const char *typed;
    const char *(*bridge)(BigNumber *, const char *, const char *);  // none for the comparisons
};

const Operator kOperators[] = {
    {"+", calc_bridge_add},      {"-", calc_bridge_subtract}, {"*", calc_bridge_multiply},
    {"/", calc_bridge_divide},   {"|", calc_bridge_divide_fr}, {"%", calc_bridge_intdiv},
    {"@", calc_bridge_mod},      {"^", calc_bridge_circumflex}, {"<", nullptr},
    {"<=", nullptr},             {"==", nullptr},             {"!=", nullptr},
};

// What the script must print for a op b: the engine's answer and a line end, or the refusal
// that ends the run.
struct Expected {
    bool refused;
    std::string text;
};

Expected engineAnswer(const Operator &op, const std::string &a, const std::string &b, int mode, int precision) {
    BigNumber engine;
    engine.setPrecision(precision);
    engine.setMode(mode);
    if (op.bridge != nullptr) {
        const std::string answer = op.bridge(&engine, a.c_str(), b.c_str());
        return {isMessageText(answer), answer};
    }
    const bool less = calc_bridge_less(&engine, a.c_str(), b.c_str()) == 1;
    const bool greater = calc_bridge_less(&engine, b.c_str(), a.c_str()) == 1;
    const std::string typed = op.typed;
    const bool truth = typed == "<" ? less : typed == "<=" ? !greater : typed == "==" ? !less && !greater
                                                                                      : less || greater;
    return {false, truth ? "true" : "false"};
}

// The exact answer of integers where GMP has it, or "" where the engine alone decides.
std::string gmpAnswer(const std::string &typed, const mpz_class &a, const mpz_class &b) {
    if (typed == "+") return mpz_class(a + b).get_str();
    if (typed == "-") return mpz_class(a - b).get_str();
    if (typed == "*") return mpz_class(a * b).get_str();
    if (typed == "<") return a < b ? "true" : "false";
    if (typed == "<=") return a <= b ? "true" : "false";
    if (typed == "==") return a == b ? "true" : "false";
    if (typed == "!=") return a != b ? "true" : "false";
    if (b == 0) return "";
    if (typed == "%") return mpz_class(a / b).get_str();  // truncated
    if (typed == "@") {
        mpz_class r = a % abs(b);
        if (r < 0) r += abs(b);
        return r.get_str();
    }
    return "";
}

bool plainInteger(const std::string &t) {
    const size_t from = t[0] == '-' ? 1 : 0;
    return t.size() > from && t.find_first_not_of("0123456789", from) == std::string::npos &&
           (t[from] != '0' || t.size() == from + 1) && t != "-0";
}

std::vector<std::string> operands(Rng &rng) {
    std::vector<std::string> v = {"0", "1", "-1", "7", "-12", "140737488355327", "140737488355328", "-140737488355328",
                                  "-140737488355329", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
                                  "18446744073709551616", "-18446744073709551617", "2.5", "-0.125", "1.0", "1|3", "-2|7",
                                  "007", "-0", "+5"};
    for (int i = 0; i < 4; i++) v.push_back(oracle::randomInteger(rng, 40, true));
    for (int i = 0; i < 2; i++) v.push_back(oracle::randomDecimal(rng, 6, 5));
    return v;
}

// A's and b's texts as a script holds them in each form, and the statements that print a op b.
std::string script(const std::string &typed, const std::string &a, const std::string &b, int mode) {
    const std::string sa = "\"" + a + "\"", sb = "\"" + b + "\"";
    std::string s = mode == 1 ? ":mode1; " : ":mode0; ";
    // globals holding the strings
    s += "var a = " + sa + "; var b = " + sb + "; println a " + typed + " b; ";
    // a function's locals, the function run first on short words, which quickens its steps
    s += "fun f(x, y) { return x " + typed + " y; } f(3, 4); f(5, 6); println f(a, b); ";
    // the texts rebuilt by arithmetic where they are integers: short words or long answers
    if (plainInteger(a) && plainInteger(b)) {
        const std::string la = a[0] == '-' ? "(0 - " + a.substr(1) + ")" : a;
        const std::string lb = b[0] == '-' ? "(0 - " + b.substr(1) + ")" : b;
        s += "{ var x = " + la + " + 0; var y = " + lb + " * 1; println x " + typed + " y; println x " + typed + " " + lb +
             "; }";
    }
    return s;
}

TEST(ScriptOperatorsOracle, EveryOperatorOnEveryTextAsTheEngineAnswersIt) {
    Rng rng = oracle::rngFor(0x5c41);
    const std::vector<std::string> texts = operands(rng);
    Calculator calculator;
    calculator.setOperatorChars();
    for (const int precision : {8, 30}) {
        for (const int mode : {0, 1}) {
            for (const Operator &op : kOperators) {
                for (const std::string &a : texts) {
                    for (const std::string &b : texts) {
                        // powers by small exponents only, and not every pair at the second precision
                        const std::string typed = op.typed;
                        if (typed == "^" && b.size() > 3) continue;
                        if (precision == 30 && rng() % 4 != 0) continue;
                        calculator.core.setPrecision(precision);
                        const Expected want = engineAnswer(op, a, b, mode, precision);
                        const std::string source = script(typed, a, b, mode);
                        const ScriptRun run = runScript(calculator, source);
                        const bool integers = plainInteger(a) && plainInteger(b);
                        const int prints = integers ? 4 : 2;
                        std::string printed = run.out;
                        for (const std::string note : {"switch into numerical mode.\n", "switch into fraction mode.\n"}) {
                            if (printed.rfind(note, 0) == 0) printed.erase(0, note.size());
                        }
                        if (want.refused) {
                            EXPECT_EQ(run.status, 2) << source;
                            EXPECT_EQ(run.err.substr(0, want.text.size()), want.text) << source;
                        } else {
                            std::string all;
                            for (int i = 0; i < prints; i++) all += want.text + "\n";
                            EXPECT_EQ(run.status, 0) << source << "\n" << run.err;
                            EXPECT_EQ(printed, all) << source;
                        }
                        if (integers) {
                            const std::string exact = gmpAnswer(typed, mpz_class(a), mpz_class(b));
                            // fraction mode may write a whole number over 1 (a - 0 is a's fraction)
                            std::string value = want.text;
                            if (mode == 1 && value.size() > 2 && value.ends_with("|1")) value.resize(value.size() - 2);
                            if (!exact.empty()) {
                                EXPECT_EQ(value, exact) << a << " " << typed << " " << b << " in mode " << mode;
                            }
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
