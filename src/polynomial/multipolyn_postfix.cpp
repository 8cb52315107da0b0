// The evaluator's multi-variable mode: one operator on two operand texts, a postfix text
// evaluated on a stack of internal-name texts, and the road from an infix expression with
// the user's names to the text of its value.
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "BigNumber.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "polynomial/infix_door.h"
#include "working_engine.h"
#include "expr/postfix_fields.h"
#include "globals.h"
#include "polynomial/multipolyn.h"
#include "polynomial/polynomial.h"
#include "multipolyn_algebra.h"
#include "multipolyn_internal.h"
#include "polynomial/multipolyn_value.h"
#include "stop_request.h"
#include "tools.h"

namespace {

bool isOperatorToken(const std::string &g) { return g.size() == 1 && std::strchr("+-*/%@^!<>[]~", g[0]); }


// The operand read (its "power=" lines written) and, for an operator that computes,
// normalised; a text the reader refuses gives its message list.
MultiPolyn operand(const std::string &text, bool normalise, std::ostream &diagnostics) {
    uint8_t ok = 0;
    MultiPolyn list(multipolyn_parse(text, ok));
    if (!ok) diagnostics << text << " is NOT a polynomial\n";
    if (!normalise || multipolyn_message(list.get())) return list;
    return MultiPolyn(multipolyn_normalize(list.release(), 0));
}

// An operand's text with the user's names, as a message shows it.
std::string userText(const std::string &internal) {
    uint8_t ok = 0;
    MultiPolyn list(multipolyn_parse(internal, ok));
    const std::string text = multipolyn_to_string(list.get());
    return text.empty() ? internal : text;
}

// The reciprocal of a divisor that is a number other than 0, as the text of a constant; empty
// for any other divisor: a polynomial is divided by numbers only.
std::string reciprocalText(const std::string &divisor) {
    if (!isInfixValid(divisor)) return "";
    WorkingEngine bn;
    std::string value;
    EvalInfixExprNoOutput(bn, "1/(" + divisor + ")", value, 1);
    return isMessageText(value) || !(isFraction(value) || isRealNumber(value)) ? "" : value;
}

// The quotient of two polynomials when the divisor divides the dividend; why not otherwise.
poly_pt *exactQuotient(const std::string &left, const std::string &right, std::ostream &diagnostics) {
    using namespace multipolyn::algebra;
    MultiPolyn a = operand(left, true, diagnostics), b = operand(right, true, diagnostics);
    if (multipolyn_message(a.get())) return a.release();
    if (multipolyn_message(b.get())) return b.release();
    Frame frame;
    frame.gather(a.get());
    frame.gather(b.get());
    Poly x, y, q;
    const std::string divisor = userText(right);
    if (fromList(a.get(), frame, x) != Status::ok || fromList(b.get(), frame, y) != Status::ok)
        return multipolyn_message_list("Error> A polynomial is divided by a number other than 0, or by a polynomial "
                                       "with number coefficients that divides it, and " + divisor + " is none.");
    if (y.isZero()) return multipolyn_message_list("Error> / divides by the zero polynomial.");
    switch (divide(x, y, q)) {
    case Status::ok: return toList(q, frame);
    case Status::notDivisible:
        return multipolyn_message_list("Error> " + divisor + " does not divide " + userText(left) +
                                       ": a polynomial is divided by a number other than 0, or by a polynomial "
                                       "that divides it.");
    case Status::exponentRange: return multipolyn_message_list(kPolynExponentRange);
    default: return multipolyn_message_list(kPolynTooBig);
    }
}

poly_pt *operationValue(const std::string &op, const std::string &left, const std::string &right,
                  std::ostream &diagnostics) {
    MultiPolyn a = operand(left, true, diagnostics), b = operand(right, true, diagnostics);
    if (multipolyn_message(a.get())) return a.release();
    if (multipolyn_message(b.get())) return b.release();
    if (op == "+") return multipolyn_add(a.release(), b.release());
    if (op == "-") return multipolyn_subtract(a.release(), b.release());
    if (op == "*") return multipolyn_multiply(a.get(), b.get());
    int64_t n = 0;
    if (!right.empty() && !checkedInt64(right, 0, INT32_MAX, n))
        return multipolyn_message_list(integerRangeMessage(right, 0, INT32_MAX));
    poly_pt *power = multipolyn_power(a.get(), int32_t(n));
    if (power == a.get()) a.release();
    return power;
}

// A value as the answer shows it: its zero terms (x^2+0xy-y^2) gone. The steps keep theirs,
// so that a term that cancels and comes back keeps its place.
poly_pt *shown(poly_pt *list) {
    return !list || multipolyn_message(list) ? list : multipolyn_without_zero_terms(list);
}

}  // namespace

poly_pt *multipolyn_apply_op(const std::array<std::string, 3> &slots, std::ostream &diagnostics) {
    std::string op = slots[0], right = slots[1];
    const std::string &left = slots[2];
    diagnostics << "left: " << left << "\nright: " << right << "\n";
    // A quotient by a number is the product by its reciprocal, any other the polynomial that
    // times the divisor gives the dividend, when there is one; the operators without a
    // polynomial meaning are answered with why (they were the empty polynomial, which a sum
    // then passed over: x^2/3+y was y).
    if (op == "/") {
        const std::string reciprocal = reciprocalText(right);
        if (reciprocal.empty()) return exactQuotient(left, right, diagnostics);
        op = "*";
        right = reciprocal;
    }
    if (op != "+" && op != "-" && op != "*" && op != "^")
        return multipolyn_message_list("Error> The operator " + op + " has no meaning for polynomials.");
    if (op == "^" && !isAllDigits(right))
        return multipolyn_message_list("Error> A polynomial is raised to a whole number only, and " +
                                       userText(right) + " is none.");
    return operationValue(op, left, right, diagnostics);
}

namespace {

// An operand on the walk's stack: a text, or a sum of number terms run from step to step
// (multipolyn::SumRun), whose text is written only when another operator takes it.
struct StackOperand {
    std::string text;
    std::unique_ptr<multipolyn::SumRun> run;

    // The internal text, as the step that made the sum would have written it.
    const std::string &written() {
        if (run) {
            MultiPolyn list(run->release());
            run.reset();
            text = multipolyn_to_internal_string(list.get());
        }
        return text;
    }
};

}  // namespace

poly_pt *multipolyn_eval_postfix(const std::string &postfix, int, bool *wellFormed) {
    std::vector<StackOperand> stack;
    std::array<std::string, 3> slots;
    MultiPolyn last;
    bool computed = false, formed = true;
    auto pop = [&stack] {
        StackOperand top = std::move(stack.back());
        stack.pop_back();
        return top;
    };
    // The tokens between commas, read one at a time (empty ones skipped), with a look at the
    // stop request at each.
    expr::PostfixFields tokens(postfix, expr::PostfixFields::Cut::NonEmptyFields);
    std::string_view token;
    for (uint64_t step = 1; tokens.next(token); step++) {
        engineStopPoint();
        const std::string g(token);
        if (!isOperatorToken(g)) {
            stack.push_back({g, nullptr});
            continue;
        }
        // An operator needs its right operand, and its left one unless it is a sign.
        formed = !stack.empty() && (stack.size() >= 2 || g == "-" || g == "+");
        if (!formed) break;
        StackOperand right = pop(), left = stack.empty() ? StackOperand{"0", nullptr} : pop();
        const bool sum = g == "+" || g == "-";
        // A sum run so far takes the next operand's terms without being merged again.
        if (sum && left.run) {
            std::ostringstream scratch;
            MultiPolyn b = operand(right.written(), true, scratch);
            if (left.run->take(b, g == "-")) {
                last.reset();
                stack.push_back(std::move(left));
                continue;
            }
        }
        slots = {g, right.written(), left.written()};
        std::ostringstream scratch;
        last.reset(multipolyn_apply_op(slots, scratch));
        computed = true;
        if (multipolyn_message(last.get())) break;
        StackOperand answer;
        if (sum) answer.run = multipolyn::SumRun::of(last);
        if (!answer.run) answer.text = multipolyn_to_internal_string(last.get());
        stack.push_back(std::move(answer));
    }
    // A step's message is the answer: its operands have left the stack, which may be empty.
    if (multipolyn_message(last.get())) {
        if (wellFormed) *wellFormed = true;
        return last.release();
    }
    formed = formed && stack.size() == 1;
    if (wellFormed) *wellFormed = formed;
    if (!formed) return nullptr;
    if (stack.front().run) return shown(stack.front().run->release());
    if (computed) return shown(last.release());
    uint8_t ok = 0;
    return multipolyn_parse(stack.front().text, ok);
}

std::string multipolyn_eval_postfix_text(const std::string &postfix) {
    bool formed = false;
    MultiPolyn value(multipolyn_eval_postfix(postfix, 0, &formed));
    return formed ? multipolyn_to_string(value.get()) : "error";
}

std::string multipolyn_apply_op_text(const std::array<std::string, 3> &slots) {
    std::ostringstream scratch;
    MultiPolyn value(shown(multipolyn_apply_op(slots, scratch)));
    return multipolyn_to_string(value.get());
}

std::string multiPolynPostfix(BigNumber &bn) {
    const std::string typed = bn.getExpression();
    std::string substituted = typed;
    multipolyn_substitute(typed, substituted);
    bn.setExpression(substituted);
    preparePolynExpression(bn);
    if (isMessageText(bn.getExpression())) return bn.getExpression();
    bn.setExpression(tokenizeMultiPolynInfix(bn));
    ConvertMultiPolynInfixToPostfix(bn);
    return InsertCommaInMultiPolynPostfix(bn);
}

std::string multiPolynValue(BigNumber &bn) {
    const std::string postfix = multiPolynPostfix(bn);
    if (isMessageText(postfix)) return postfix;
    return multipolyn_eval_postfix_text(postfix);
}
