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
#include "expr/expression_chars.h"
#include "expr/infix_evaluation.h"
#include "guard_digits.h"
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
            value = bn.EvalPostfixExprNoOutput(postfix);
            return &value;
        },
        answer, &exact);
    return answer.kind == GuardedAnswer::Shown ? std::move(answer.shown) : value;
}

std::string numericalRoad(BigNumber &bn, const std::string &input) {
    bn.setExpression(bn.tokenizeInfix());
    bn.ConvertInfixToPostfix();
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
    bn.setExpression(bn.tokenizeFractionInfix());
    bn.ConvertFractionInfixToPostfix();
    return bn.EvalFractionPostfixExprNoOutput(bn.InsertCommaInPostfix());
}

std::string symbolicRoad(BigNumber &bn, bool fraction, const std::string &input) {
    bn.setExpression(bn.tokenizeSymbolicInfix());
    if (!fraction) {
        bn.ConvertInfixToPostfix();
        if (onlyCallsOfNumbers(input) || isComplexInfix(input)) return guardedWalk(bn, input);
        return bn.EvalPostfixExprNoOutput(bn.getPostfix());
    }
    bn.ConvertFractionInfixToPostfix();
    return bn.EvalFractionPostfixExprNoOutput(bn.InsertCommaInPostfix());
}

std::string symbolicOrPolynRoad(BigNumber &bn, const std::string &input, int32_t flags,
                                expr::PolynomialRoad polynomial, BigNumber::PolynRoad road) {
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

void expr::evaluateInfix(BigNumber &bn, const std::string &e, std::string &v, int32_t flags, PolynomialRoad polynomial,
                         BigNumber::PolynRoad road) {
    NestingLevel level;
    const RunningEngineScope running(bn);
    if (nesting > kMaxNesting) {
        v = "Error(EvalInfixExprNoOutput)> The evaluation nests too deeply.";
        return;
    }
    const std::string input = e;  // the roads are chosen by the caller's text, which may alias ours
    bn.setExpression(input);
    bn.replaceInExpression("mod", "@");
    bn.replaceInExpression("==", "~");
    bn.prepareExpression();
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
    if (numerical) v = (flags & kFractionBit) ? fractionRoad(bn) : numericalRoad(bn, input);
    else v = symbolicOrPolynRoad(bn, input, flags, polynomial, road);
}

std::string BigNumber::complexValue(const std::string &text) {
    std::string value;
    if (mode & kFractionBit) {
        takeFractionApproximated();
        expr::evaluateInfix(*this, text, value, kFractionBit);
        if (!takeFractionApproximated()) return value;
    }
    // A step no exact text holds: the line's value in decimals, as the numerical mode computes
    // it. The mode is the line's own again afterwards: no setting of it.
    struct ModeKept {
        int32_t &mode;
        int32_t saved;
        ~ModeKept() { mode = saved; }
    } kept{mode, mode};
    mode &= ~kFractionBit;
    expr::evaluateInfix(*this, text, value, 0);
    return value;
}

void BigNumber::EvalInfixExpression(const std::string &e, std::string &v) {
    const RunningEngineScope running(*this);
    const std::string input = e;  // the caller's text may be ours
    expression = input;
    replaceInExpression("mod", "@");
    replaceInExpression("==", "~");
    const std::string normalised = prepareExpression();
    outStream << "in> " << normalised << "\n";
    if (isMessageText(normalised)) {
        outStream << "\nout> " << normalised << "\n";
        v = normalised;
        return;
    }
    setExpression(tokenizeInfix());
    std::string postfixCopy;
    if (mode & kFractionBit) {
        ConvertFractionInfixToPostfix();
        postfixCopy = InsertCommaInPostfix();
        outStream << "\nout> ";
        v = EvalPostfixExpression(std::move(postfixCopy));
        return;
    }
    ConvertInfixToPostfix();
    postfixCopy = postfix;
    const ExactOfInfixText exact(input);
    v = valueWithGuardDigits(*this, [&] { return EvalPostfixExprNoOutput(postfixCopy); }, &exact);
    outStream << "\nout> " << v << "\n";
}

// A text without the pattern is left as it is, not written anew.
void BigNumber::replaceInExpression(const std::string &from, const std::string &to) {
    if (from.empty() || to.empty() || expression.find(from) == std::string::npos) return;
    expression = replaced(expression, from, to);
}

void BigNumber::replaceAll(std::string &subject, const std::string &from, const std::string &to) {
    if (from.empty() || subject.find(from) == std::string::npos) return;
    subject = replaced(subject, from, to);
}

std::string BigNumber::charToString(char c) { return std::string(1, c); }
