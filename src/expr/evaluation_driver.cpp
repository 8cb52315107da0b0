// The one entry that turns an infix text into a value text. It normalises the text, lets
// the numerical validator or the symbolic syntax check pick the road (numerical, fraction,
// symbolic, one- or multi-variable polynomial), then tokenises, converts and evaluates.
// Steps of a walk call back into the driver on the same engine while an evaluation runs (a
// power in the fraction walk, the half angles of the trigonometric doors; the arithmetic below
// this folder cannot), so every evaluator gets its own copy of the postfix text and never
// rereads the engine's.
// The numerical road is the door of the guard digits (guard_digits.h): an evaluation that is
// no step of another one computes with guard digits and is rounded once; so does a text whose
// only letters are sines and cosines of numbers or the imaginary unit i, which the symbolic
// check lets through.
// The polynomial roads live above this folder: their door hands them in (expr/infix_evaluation.h).
#include <string>

#include "BigNumber.h"
#include "engine/syntax_checks.h"
#include "expr/evaluation.h"
#include "expression_chars.h"
#include "expr/infix_evaluation.h"
#include "arith/guard_digits.h"
#include "mode_word.h"
#include "tools.h"
#include "working_engine.h"

namespace {


// Steps of a walk re-enter the driver while it evaluates; a few levels are normal. A chain of
// re-entries that keeps going is a cycle between operations, answered with an error text
// instead of running out of stack.
constexpr int kMaxNesting = 32;
thread_local int nesting = 0;

struct NestingLevel {
    NestingLevel() { nesting++; }
    ~NestingLevel() { nesting--; }
    NestingLevel(const NestingLevel &) = delete;
    NestingLevel &operator=(const NestingLevel &) = delete;
};

// The walk of the engine's postfix with guard digits, rounded once. `input` is the text as the
// caller gave it: its fraction road decides a value on a rounding boundary.
std::string guardedWalk(BigNumber &bn, const std::string &input) {
    const std::string postfix = bn.getPostfix();
    std::string value;
    GuardedAnswer answer;
    const ExactOfInfixText exact(input);
    answerWithGuardDigits(
        bn,
        [&]() -> const std::string * {
            value = EvalPostfixExprNoOutput(bn, postfix);
            return &value;
        },
        answer, &exact);
    return answer.kind == GuardedAnswer::Shown ? std::move(answer.shown) : value;
}

std::string numericalRoad(BigNumber &bn, const std::string &input) {
    bn.setExpression(tokenizeInfix(bn));
    ConvertInfixToPostfix(bn);
    return guardedWalk(bn, input);
}

// Whether the only letters of a text are those of sin and cos called on what follows: a number
// to compute, as the numerical road computes it, not a symbolic text.
bool onlyCallsOfNumbers(const std::string &text) {
    bool called = false;
    for (size_t i = 0; i < text.size(); i++) {
        if (!expr::isNameLetter(text[i])) continue;
        if (text.compare(i, 4, "sin(") != 0 && text.compare(i, 4, "cos(") != 0) return false;
        called = true;
        i += 3;
    }
    return called;
}

std::string fractionRoad(BigNumber &bn) {
    bn.setExpression(tokenizeFractionInfix(bn));
    ConvertFractionInfixToPostfix(bn);
    return EvalFractionPostfixExprNoOutput(bn, InsertCommaInPostfix(bn));
}

std::string symbolicRoad(BigNumber &bn, bool fraction, const std::string &input) {
    bn.setExpression(tokenizeSymbolicInfix(bn));
    if (!fraction) {
        ConvertInfixToPostfix(bn);
        if (onlyCallsOfNumbers(input) || isComplexInfix(input)) return guardedWalk(bn, input);
        return EvalPostfixExprNoOutput(bn, bn.getPostfix());
    }
    ConvertFractionInfixToPostfix(bn);
    return EvalFractionPostfixExprNoOutput(bn, InsertCommaInPostfix(bn));
}

std::string symbolicOrPolynRoad(BigNumber &bn, const std::string &input, int32_t flags,
                                expr::PolynomialRoad polynomial, PolynRoad road) {
    if (!(flags & kPolynBit) || polynomial == nullptr) return symbolicRoad(bn, flags & kFractionBit, input);
    return polynomial(bn, road);
}

std::string replaced(const std::string &subject, const std::string &from, const std::string &to) {
    std::string out;
    out.reserve(subject.size());
    size_t pos = 0;
    for (size_t hit; (hit = subject.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(subject, pos, hit - pos);
        out += to;
    }
    out.append(subject, pos, std::string::npos);
    return out;
}

}  // namespace

void expr::evaluateInfix(BigNumber &bn, const std::string &e, std::string &v, int32_t flags,
                         PolynomialRoad polynomial, PolynRoad road) {
    NestingLevel level;
    const RunningEngineScope running(bn);
    if (nesting > kMaxNesting) {
        v = "Error(EvalInfixExprNoOutput)> The evaluation nests too deeply.";
        return;
    }
    const std::string input = e;  // the roads are chosen by the caller's text, which may alias ours
    bn.setExpression(input);
    replaceInExpression(bn, "mod", "@");
    replaceInExpression(bn, "==", "~");
    prepareExpression(bn);
    // A malformed point or "!" is answered by its message, which says where it is.
    if (isNormalisationMessage(bn.getExpression())) {
        v = bn.getExpression();
        return;
    }
    bool numerical = isInfixValid(input);
    if (!numerical && !checkInfixSyntax(bn, input)) {
        v = input;
        return;
    }
    if (isMessageText(bn.getExpression())) {
        v = bn.getExpression();
        return;
    }
    // A number asked for on a polynomial road handed in is a constant of a polynomial, exact as
    // its coefficients are: (1/3)^2 is 1|9, never 0.11111111 made the fraction 11111111|100000000.
    const bool polynomialConstant = (flags & kPolynBit) && polynomial != nullptr;
    if (numerical)
        v = (flags & kFractionBit) || polynomialConstant ? fractionRoad(bn) : numericalRoad(bn, input);
    else v = symbolicOrPolynRoad(bn, input, flags, polynomial, road);
}

std::string complexValue(BigNumber &bn, const std::string &text) {
    const NonFiniteAsValues words;  // ((9+7i)/0)*21 is Inf, as (9/0)*21 is
    std::string value;
    if (bn.getMode() & kFractionBit) {
        bn.takeFractionApproximated();
        expr::evaluateInfix(bn, text, value, kFractionBit);
        if (!bn.takeFractionApproximated()) return value;
    }
    // A step no exact text holds: the line's value in decimals, as the numerical mode computes
    // it. The mode is the line's own again afterwards: no setting of it.
    struct ModeKept {
        int32_t &mode;
        int32_t saved;
        ~ModeKept() { mode = saved; }
    } kept{bn.stepMode(), bn.getMode()};
    bn.stepMode() &= ~kFractionBit;
    expr::evaluateInfix(bn, text, value, 0);
    return value;
}

void EvalInfixExpression(BigNumber &bn, const std::string &e, std::string &v) {
    const RunningEngineScope running(bn);
    const std::string input = e;  // the caller's text may be ours
    bn.getExpression() = input;
    replaceInExpression(bn, "mod", "@");
    replaceInExpression(bn, "==", "~");
    const std::string normalised = prepareExpression(bn);
    // the echo writes the operator "@" as the "mod" that was typed
    std::string echoed = normalised;
    replaceAll(echoed, "@", " mod ");
    bn.outStream << "in> " << echoed << "\n";
    if (isMessageText(normalised)) {
        bn.outStream << "\nout> " << normalised << "\n";
        v = normalised;
        return;
    }
    bn.setExpression(tokenizeInfix(bn));
    std::string postfixCopy;
    if (bn.getMode() & kFractionBit) {
        ConvertFractionInfixToPostfix(bn);
        postfixCopy = InsertCommaInPostfix(bn);
        bn.outStream << "\nout> ";
        v = EvalPostfixExpression(bn, std::move(postfixCopy));
        return;
    }
    ConvertInfixToPostfix(bn);
    postfixCopy = bn.getPostfix();
    const ExactOfInfixText exact(input);
    v = valueWithGuardDigits(bn, [&] { return EvalPostfixExprNoOutput(bn, postfixCopy); }, &exact);
    bn.outStream << "\nout> " << v << "\n";
}

// A text without the pattern is left as it is, not written anew.
void replaceInExpression(BigNumber &bn, const std::string &from, const std::string &to) {
    if (from.empty() || to.empty() || bn.getExpression().find(from) == std::string::npos) return;
    bn.getExpression() = replaced(bn.getExpression(), from, to);
}

void replaceAll(std::string &subject, const std::string &from, const std::string &to) {
    if (from.empty() || subject.find(from) == std::string::npos) return;
    subject = replaced(subject, from, to);
}

std::string charToString(char c) { return std::string(1, c); }
