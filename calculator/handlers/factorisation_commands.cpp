// The factorisation commands and the functions of a factorisation: factorise, Factorise,
// Factorise_analysis, firstfactor, tau, biggest_factor, mobius, EulerVarphi, q_duanwu,
// q_DuanwuPlus.
#include <sstream>
#include <string>

#include "Calculator.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"
#include "tools.h"

namespace {

// The argument of factorise and mobius: the rest after "(" up to its first ")", which must
// end it; an expression whose value is a positive integer.
bool firstCloseValue(Calculator &calculator, std::string &value, std::ostream &out) {
    // The argument ends at the ")" that matches the first "(", and that ")" must end the text, so
    // factorise(12)+1 gets the shape hint rather than a factorisation of 12.
    std::string n;
    if (!closedRest(calculator.commandText, n, Close::First)) {
        writeShapeHint(out);
        return false;
    }
    // The argument is checked as infix before it is evaluated, so text that is no expression is
    // named with the NotInfix hint rather than passed to evaluation.
    if (!isInfixValid(n)) {
        writeHint(out, n, Hint::NotInfix);
        return false;
    }
    // The caller receives the evaluated value, not the typed text, so factorise(2*3) factors 6.
    return positiveIntegerValue(calculator, n, value, out);
}

void cmd_factorise(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string v;
    if (!firstCloseValue(calculator, v, out)) return;
    writeAnswer(out, factoriseText(calculator.core, v, 12, false)); // the product once, as the answer
}

void cmd_mobius(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string v;
    if (!firstCloseValue(calculator, v, out)) return;
    writeAnswer(out, mobius_value(calculator.core, v));
}

using ValueAnswer = std::string (*)(BigNumber &, const std::string &);

// Factorise, Factorise_analysis, tau and biggest_factor: an expression, or m! with m all
// digits, which all four answer with the value of m! and its prime powers.
void answerFactorialForm(Calculator &calculator, const std::string &n, ValueAnswer answer, std::ostream &out) {
    // The m! branch below is reached only by text that fails the infix check, so any form the
    // infix check accepts is evaluated and goes to the answer function like other expressions.
    if (isInfixValid(n)) {
        std::string v;
        // When positiveIntegerValue fails, nothing further is written here; the return ends the
        // handler either way.
        if (positiveIntegerValue(calculator, n, v, out)) writeAnswer(out, answer(calculator.core, v));
        return;
    }
    // m drops the last character; the empty test keeps substr from taking size() - 1 on an empty
    // string. For "100!", m is "100", the line starts "100!=", and the prime powers of 100!
    // follow; the answer function passed in is not used on this path.
    const std::string m = n.empty() ? n : n.substr(0, n.size() - 1);
    if (!n.empty() && n.back() == '!' && isDigitsArgument(m)) {
        out << m << "!=";
        writeAnswer(out, factorial_factorization(calculator.core, m));
        return;
    }
    // Anything else, the empty argument included, gets the TakenAsString hint.
    writeHint(out, n, Hint::TakenAsString);
}

// Close::Last reads up to the last ")", which must end the text, so brackets inside the argument
// are kept: Factorise((2+3)*4) reads (2+3)*4.
void answerLastClose(Calculator &calculator, ValueAnswer answer) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    if (!closedRest(calculator.commandText, n, Close::Last)) {
        writeShapeHint(out);
        return;
    }
    answerFactorialForm(calculator, n, answer, out);
}

// These wrappers exist only to give the number-theory routines the ValueAnswer signature that
// answerFactorialForm takes.
std::string withExponents(BigNumber &core, const std::string &v) { return factorise_with_exponents(core, v); }
std::string analysis(BigNumber &core, const std::string &v) { return factorise_analysis(core, v); }

// divisor_count also writes a largest factor into its third argument, starting from "1"; tau
// answers with the count alone and drops it.
std::string divisorCount(BigNumber &core, const std::string &v) {
    std::string largest = "1";
    return divisor_count(core, v, largest);
}

std::string largestFactor(BigNumber &core, const std::string &v) {
    std::string largest = "1";
    // A refusal text from divisor_count is passed on whole; otherwise the answer is the largest
    // factor it wrote into largest, and the count is dropped.
    const std::string &count = divisor_count(core, v, largest);
    return isRefusalText(count) ? count : largest;
}

void cmd_Factorise(Calculator &calculator) { answerLastClose(calculator, withExponents); }
void cmd_Factorise_analysis(Calculator &calculator) { answerLastClose(calculator, analysis); }
void cmd_biggest_factor(Calculator &calculator) { answerLastClose(calculator, largestFactor); }

// Unlike the three commands above, tau reads up to the ")" matching the first "(", and text after
// that ")" is not checked.
void cmd_tau(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    if (!getParenArgument(calculator, n, out)) return;
    answerFactorialForm(calculator, n, divisorCount, out);
}

// A number text that must be a positive integer; its plain digits on success.
bool positiveDigits(std::string &n, std::ostream &out) {
    // n is rewritten to its plain digits only on success; on failure it is left as given, so the
    // hint quotes what was typed.
    std::string digits;
    if (!positiveIntegerDigits(n, digits)) {
        writeHint(out, n, Hint::NotPositiveInteger);
        return false;
    }
    n = digits;
    return true;
}

void cmd_firstfactor(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    // The || short-circuits: positiveDigits runs only when digitRest has read an argument, and
    // each writes its own hint when it fails.
    if (!digitRest(calculator, n, out) || !positiveDigits(n, out)) return;
    // The result is written without the "out> " that writeAnswer puts in front, then the closing
    // block follows.
    out << firstFactor(calculator.core, n, "2", 14);
    writeClosing(out);
}

void cmd_EulerVarphi(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    if (!closedRest(calculator.commandText, n, Close::Last)) {
        writeShapeHint(out);
        return;
    }
    // The two checks split the refusals: text that is not a real number gets TakenAsString, and a
    // real number that is not a positive integer (2.5) gets NotPositiveInteger from
    // positiveDigits.
    if (!isRealArgument(n)) {
        writeHint(out, n, Hint::TakenAsString);
        return;
    }
    if (!positiveDigits(n, out)) return;
    writeAnswer(out, euler_phi(calculator.core, n));
}

using FactorWalk = int (*)(const std::string &, std::ostream &);

// q_duanwu and q_DuanwuPlus: each factorisation of the walk on a line, then the number of
// factorisations; the walk says where it stopped when it reached no prime.
void answerFactorWalk(Calculator &calculator, FactorWalk walk) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    // The argument ends at the first ")" in the text, or at the end of the text when there is
    // none, so q_duanwu(12 is accepted.
    if (!firstBracketArgument(calculator.commandText, n)) {
        writeShapeHint(out);
        return;
    }
    n = commandArgument(calculator, n);
    // sign is 1 when there is one leading + or -; a lone sign, or anything but digits after it,
    // gets NotDecimalNumber, while a signed digit string passes here and is left to
    // positiveDigits.
    const size_t sign = !n.empty() && (n[0] == '+' || n[0] == '-') ? 1 : 0;
    if (n.size() == sign || !isAllDigits(n.substr(sign))) {
        writeHint(out, n, Hint::NotDecimalNumber);
        return;
    }
    if (!positiveDigits(n, out)) return;
    // The walk writes its lines into steps and returns the count of factorisations; the lines are
    // copied out first, and the count follows as the answer.
    std::ostringstream steps;
    const int count = walk(n, steps);
    out << steps.str();
    writeAnswer(out, std::to_string(count));
}

int joinFactors(const std::string &n, std::ostream &out) { return duanwu_join_factors(n, out); }
int addFactors(const std::string &n, std::ostream &out) { return duanwu_add_factors(n, out); }

void cmd_q_duanwu(Calculator &calculator) { answerFactorWalk(calculator, joinFactors); }
void cmd_q_DuanwuPlus(Calculator &calculator) { answerFactorWalk(calculator, addFactors); }

// Each row gives the command name, its handler, its parameter names and its help text, and some
// rows also give a ScriptTwin value.
constexpr BuiltinCommand kCommands[] = {
    {"factorise", cmd_factorise, {"positiveInteger"},
     "Factorise the positive integer n into its prime factors.\nfactorise(332797)"},
    {"Factorise", cmd_Factorise, {"positiveInteger"},
     "Factorise the positive integer n into prime powers.\nFactorise(360) will return 360 == 2^3*3^2*5"},
    {"Factorise_analysis", cmd_Factorise_analysis, {"positiveInteger"},
     "Factorise the positive integer n and analyse its prime factors.\nFactorise_analysis(n)"},
    {"firstfactor", cmd_firstfactor, {"positiveInteger"},
     "Return the smallest prime factor of the positive integer n.\nfirstfactor(n)"},
    {"tau", cmd_tau, {"positiveinteger"},
     "Return the number of the positive divisors of n.\ntau(n)", ScriptTwin::Native},
    {"biggest_factor", cmd_biggest_factor, {"positiveinteger"},
     "Return the biggest prime factor of the positive integer n.\nbiggest_factor(n)", ScriptTwin::Native},
    {"mobius", cmd_mobius, {"positiveInteger"},
     "Return the Mobius function mu(n): 0 when n has a square factor, otherwise (-1)^k where k is the number of its "
     "prime factors."},
    {"EulerVarphi", cmd_EulerVarphi, {"positiveinteger"},
     "Return Euler's function varphi(n), the number of integers from 1 to n which are coprime to n.\nEulerVarphi(n)",
     ScriptTwin::Native},
    {"q_duanwu", cmd_q_duanwu, {"positiveinteger"}, "把 n 的素因数连成新数, 直到得到素数\n\nExample: q_duanwu(20190622)"},
    {"q_DuanwuPlus", cmd_q_DuanwuPlus, {"positiveinteger"},
     "把 n 的素因数相加, 直到得到素数\n\nExample: q_DuanwuPlus(20190622)"},
};

} // namespace

// The span covers the whole namespace-scope table, which has static storage, so callers may keep
// it.
std::span<const BuiltinCommand> factorisation_command_table() { return kCommands; }
