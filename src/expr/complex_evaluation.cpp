// Evaluation of postfix texts over complex numbers, through the term lists in i.
#include <algorithm>

#include "BigNumber.h"
#include "arith/complex_values.h"
#include "arith/complex_terms.h"
#include "engine/engine.h"
#include "expr/evaluation.h"
#include "expr/postfix_fields.h"
#include "walk_steps.h"
#include "stop_request.h"
#include "tools.h"

using namespace engine;

namespace {

bool isComplexOperator(const std::string &f) {
    static const char *const ops[] = {"+", "-", "*", "/", "%", "@", "^", "!", "<", ">", "[", "]", "~"};
    for (const char *op : ops)
        if (f == op) return true;
    return false;
}

std::string applied(complex_term *(*f)(const complex_term *, const complex_term *), const ComplexTerms &a,
                    const ComplexTerms &b) {
    const ComplexTerms r(f(a.get(), b.get()));
    return complex_to_string(r.get());
}

// -z as the arithmetic gives it (0 - z): a text negation would turn only the first term's sign.
std::string negated(const std::string &operand) {
    const ComplexTerms zero(complex_parse("0")), z(complex_parse(operand.c_str()));
    return applied(complex_subtract, zero, z);
}

constexpr int64_t kMaxComplexExponent = 100000;

// Parts that hold names stay texts, and a step that adds or multiplies them rescans its
// operands' terms: past this many characters one step takes seconds and grows with the square
// of the length, so a line such as (B+pi*i)^351*B would compute for minutes where no stop can
// reach it. A power's squarings keep their texts whole and stay fast four times that size: they
// stop at a longer bound.
constexpr size_t kMaxNamedComplexText = size_t(64) << 10;
constexpr size_t kMaxNamedComplexPowerText = size_t(1) << 20;

bool holdsName(std::string_view t) {
    for (char c : t)
        if ((c >= 'a' && c <= 'z' && c != 'i' && c != 'e') || (c >= 'A' && c <= 'Z' && c != 'E')) return true;
    return false;
}

// Whether a step on these operands would pass the bound above.
bool namedTextTooLong(std::string_view a, std::string_view b) {
    return a.size() + b.size() > kMaxNamedComplexText && (holdsName(a) || holdsName(b));
}

// The length of a term list's text, without writing it.
size_t termsLength(const complex_term *t) {
    size_t n = 0;
    for (; t; t = t->next) n += t->coefficient.size() + 4;
    return n;
}

constexpr char kTooBig[] = "Warning> n is too big.";

}  // namespace

// A^k for an integer k by repeated squaring; a negative k gives the reciprocal.
std::string complexPower(BigNumber &bn, const std::string &a, const std::string &b) {
    if (!isIntegerText(b)) return "Error> the exponent of a complex power must be an integer.";
    bool negative = isNegative(b);
    int64_t k;
    if (!checkedInt64(unsignedPart(b), 0, kMaxComplexExponent, k)) {
        // The powers of 1, -1, i and -i repeat every fourth: i^(2^40) is 1, whatever the size
        // of the exponent. Any other base would outgrow every bound.
        const ComplexTerms z(complex_parse(a.c_str()));
        const std::string unit = complex_to_string(z.get());
        if (unit != "1" && unit != "-1" && unit != "0+1i" && unit != "0-1i") return kTooBig;
        const std::string_view digits = unsignedPart(b);
        const int64_t lastTwo = int64_t(digits.size() > 1 ? (digits[digits.size() - 2] - '0') * 10 : 0) +
                                (digits.back() - '0');
        return complexPower(bn, a, (negative ? "-" : "") + std::to_string(lastTwo % 4));
    }
    ComplexTerms acc(complex_parse("1"));
    ComplexTerms base(complex_parse(a.c_str()));
    const bool named = holdsName(a);
    for (int64_t e = k; e > 0; e >>= 1) {
        engineStopPoint();
        if (named && termsLength(acc.get()) + termsLength(base.get()) > kMaxNamedComplexPowerText) return kTooBig;
        if (e & 1) acc.reset(complex_multiply(acc.get(), base.get()));
        if (e > 1) base.reset(complex_multiply(base.get(), base.get()));
    }
    if (negative) {
        const ComplexTerms one(complex_parse("1"));
        acc.reset(complex_divide(one.get(), acc.get()));
    }
    return complex_to_string(acc.get());
}

std::string complexBinaryOp(BigNumber &bn, const OperandSlots &slots) {
    const std::string &op = slots[0], &b = slots[1], &a = slots[2];
    if (op == "%" || op == "@") return "Error> % and @ are not defined for complex numbers.";
    // A side with no finite value (1/0) leaves the step none, as in the other modes: (9+7i)/0 is
    // Inf, and so is that quotient times 21 or times 2+3i.
    if (isNonFiniteText(a) || isNonFiniteText(b)) {
        if (op == "+" || op == "-" || op == "*" || op == "/" || op == "^") return nonFiniteStep(op, a, b);
        if (op == "~") {  // beside a complex number an infinity equals nothing
            std::string equal = nonFiniteComparison(op, a, b);
            return equal.empty() ? "0" : equal;
        }
    }
    if (op == "^") return complexPower(bn, a, b);
    if (namedTextTooLong(a, b)) return kTooBig;
    const ComplexTerms A(complex_parse(a.c_str())), B(complex_parse(b.c_str()));
    // a quotient by zero is Inf, or NaN for 0/0, as a real one is: no text of NaN parts
    if (op == "/" && complex_to_string(B.get()) == "0") return complex_to_string(A.get()) == "0" ? "NaN" : "Inf";
    if (op == "+") return applied(complex_add, A, B);
    if (op == "-") return applied(complex_subtract, A, B);
    if (op == "*") return applied(complex_multiply, A, B);
    if (op == "/") return applied(complex_divide, A, B);
    if (op == "~") {
        // Equal values, whatever the order or number of the written terms.
        const ComplexTerms d(complex_subtract(A.get(), B.get()));
        return complex_to_string(d.get()) == "0" ? "1" : "0";
    }
    return complexOperatorMessage(op);
}

std::string complexPostfixEval(BigNumber &bn, std::string postfixText) {
    // The fields before each comma, read one at a time. The answer is the one value the walk
    // leaves: a lone field is answered as written, a sign before a single operand negates it
    // (-3i, -(9-7i)), and a failed step ends the walk with its message.
    const size_t n = size_t(std::count(postfixText.begin(), postfixText.end(), ','));
    expr::PostfixFields fields(postfixText, expr::PostfixFields::Cut::EveryComma);
    std::vector<std::string> stack;
    std::string_view view;
    for (uint64_t step = 1; fields.next(view); step++) {
        engineStopPoint();
        const std::string field(view);
        if (!isComplexOperator(field)) {
            stack.push_back(field);
            continue;
        }
        // an operator with nothing below it
        if (stack.empty()) return "Error(complexPostfixEval)> The stack is empty.";
        OperandSlots slots{field, std::move(stack.back()), ""};
        stack.pop_back();
        if (stack.empty()) {
            if (field == "-") stack.push_back(negated(slots[1]));
            else if (field == "+") stack.push_back(std::move(slots[1]));
            else return "Error(complexPostfixEval)> The operator " + field + " has one operand.";
        } else {
            slots[2] = std::move(stack.back());
            stack.pop_back();
            stack.push_back(complexBinaryOp(bn, slots));
        }
        if (endsEvaluation(stack.back())) return stack.back();
    }
    if (stack.size() == 1) return stack.back();
    if (n == 0) return "";
    return "Error(complexPostfixEval)> The expression leaves " + std::to_string(stack.size()) +
           " values on the stack instead of one.";
}
