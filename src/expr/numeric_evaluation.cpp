// Numerical evaluation of a comma-separated postfix text over decimal number texts: a stack
// walk in which every two-operand operator goes to the arithmetic through numericBinaryOp
// and the function tokens "sin" and "cos" replace the value on top. The answer is the one
// value the walk leaves on the stack; a postfix that leaves none or several is malformed
// and answers an error text instead of a value.
#include <limits>
#include <string>
#include <vector>

#include "BigNumber.h"
#include "engine/engine_internal.h"
#include "expr/postfix_fields.h"
#include "globals.h"
#include "stop_request.h"
#include "tools.h"

using expr::PostfixFields;

namespace {

const std::string kMinusOne = "-1";

bool isFunction(std::string_view field) { return field == "sin" || field == "cos"; }

bool isOperatorField(std::string_view field) {
    if (field.size() == 1) return engine::inSet("+-*/%@^!<>[]~", field[0]);
    return isFunction(field);
}

using Apply = std::string (*)(BigNumber &, const std::string &, const std::string &);

std::string powerStep(BigNumber &bn, const std::string &a, const std::string &b) {
    if (a == "0" && b == "0") return "undefined";
    if (b == "0" || a == "1") return "1";
    return bn.power(a, b);
}

// a increased by the fraction b, and a decreased by it (the right operand of x+n% and x-n%
// is already n/100).
std::string increaseStep(BigNumber &bn, const std::string &a, const std::string &b) {
    std::string factor = bn.addition(b, cst_1);
    return bn.multiplication(a, factor);
}

std::string decreaseStep(BigNumber &bn, const std::string &a, const std::string &b) {
    std::string negated = bn.multiplication(b, kMinusOne);
    std::string factor = bn.addition(cst_1, negated);
    return bn.multiplication(a, factor);
}

// The integer quotient and the remainder have no meaning for complex numbers.
bool onComplexNumbers(const std::string &a, const std::string &b) {
    return BigNumber::isComplexNumberText(a) || BigNumber::isComplexNumberText(b);
}

struct BinaryRule {
    char op;
    Apply apply;
};

const BinaryRule kBinaryRules[] = {
    {'+', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string { return bn.addition(a, b); }},
    {'-', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         return bn.real_subtraction(a, b);
     }},
    {'*', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         return bn.multiplication(a, b);
     }},
    {'/', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         return bn.real_division(a, b);
     }},
    {'%', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         if (onComplexNumbers(a, b)) return complexOperatorMessage("%");
         return bn.quotient_operator(a, b);
     }},
    {'@', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         if (onComplexNumbers(a, b)) return complexOperatorMessage("mod");
         return bn.int_remainder(a, b);
     }},
    {'^', powerStep},
    {'!', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         return bn.factorial_operator(a, b);
     }},
    {'<', [](BigNumber &bn, const std::string &a, const std::string &b) { return bn.lessThanText(a, b); }},
    {'>', [](BigNumber &bn, const std::string &a, const std::string &b) { return bn.greaterThanText(a, b); }},
    {'~', [](BigNumber &bn, const std::string &a, const std::string &b) { return bn.equalToText(a, b); }},
    {'[', increaseStep},
    {']', decreaseStep},
};

std::string applyFunction(BigNumber &bn, const std::string &name, const std::string &x) {
    return name == "sin" ? bn.sine(x) : bn.cosine(x);
}

// An operator with a single operand: "-" negates, "+" keeps, a function applies, and any
// other operator is written around its operand, as in *(5).
std::string singleOperandStep(BigNumber &bn, const std::string &op, const std::string &x) {
    if (op == "-") return bn.multiplication(x, kMinusOne);
    if (op == "+") return x;
    if (isFunction(op)) return applyFunction(bn, op, x);
    return op + "(" + x + ")";
}

// The error bounds of the values on the stack, kept by the walk that a guarded run makes first, so
// that each value's bound is that of its own operands (GuardLedger::stepError): an error in one
// branch is not magnified by the steps of another. A walk within an operation, or one handed values
// that an earlier step of the run rounded, is bounded by the run's ledger alone.
class StackErrors {
  public:
    explicit StackErrors(BigNumber &bn)
        : ledger(bn.guardLedger()), active(ledger.open && ledger.depth == 0 && !ledger.walking) {
        if (!active) return;
        ledger.answerBounded = false;
        active = ledger.roundings == 0;
        ledger.walking = active;
    }
    ~StackErrors() {
        if (active) ledger.walking = false;
    }
    StackErrors(const StackErrors &) = delete;
    StackErrors &operator=(const StackErrors &) = delete;
    void pushNumber() {
        if (active) errors.push_back(kExact);
    }
    // Before a step on the `count` values on top, `texts` their texts.
    void beginStep(size_t count, const std::string *texts) {
        if (!active) return;
        double carried = kExact;
        for (size_t i = 0; i < count; i++) {
            const double e = errors.back();
            errors.pop_back();
            // The rows read an integer text as exact: one that carries an error is left to the ledger.
            if (e != kExact && engine::isIntegerText(texts[i])) trusted = false;
            carried = engine::sumOfErrors(carried, e);
        }
        ledger.stepError = carried;
    }
    void endStep() {
        if (active) errors.push_back(ledger.stepError);
    }
    // The walk answers `answer`, the one value left.
    void answer(const std::string &answer) {
        if (!active || !trusted) return;
        ledger.answerBounded = true;
        ledger.answerError = errors.back();
        ledger.answerRoundings = ledger.roundings;
        ledger.boundedAnswer = answer;
    }

  private:
    static constexpr double kExact = -std::numeric_limits<double>::infinity();
    BigNumber::GuardLedger &ledger;
    bool active, trusted = true;
    std::vector<double> errors;
};

// The stack walk shared by both evaluators; `who` names the evaluator in its messages. The walk
// looks at the stop request at every field: a step costs far more than the look.
std::string walk(BigNumber &bn, PostfixFields fields, const std::string &who) {
    std::vector<std::string> stack;
    StackErrors errors(bn);
    BigNumber::OperandSlots slots;
    std::string_view field;
    for (uint64_t step = 1; fields.next(field); step++) {
        engineStopPoint();
        if (!isOperatorField(field)) {
            stack.emplace_back(field);
            errors.pushNumber();
            continue;
        }
        slots[0] = field;
        if (stack.empty()) return "Error(" + who + ")> The stack is empty.";
        slots[1] = std::move(stack.back());
        stack.pop_back();
        if (stack.empty()) {
            errors.beginStep(1, &slots[1]);
            stack.push_back(singleOperandStep(bn, slots[0], slots[1]));
        } else if (isFunction(field)) {
            errors.beginStep(1, &slots[1]);
            stack.push_back(applyFunction(bn, slots[0], slots[1]));
        } else {
            slots[2] = std::move(stack.back());
            stack.pop_back();
            errors.beginStep(2, &slots[1]);
            stack.push_back(bn.numericBinaryOp(slots));
        }
        errors.endStep();
        if (endsEvaluation(stack.back())) return std::move(stack.back());
    }
    if (stack.size() == 1) {
        errors.answer(stack.back());
        return std::move(stack.back());
    }
    return "Error(" + who + ")> The expression leaves " + std::to_string(stack.size()) +
           " values on the stack instead of one.";
}

// The postfix of a single number is that number: its first `length` characters, when they are
// one. A comma among them makes it no number, which a long postfix is not copied to learn.
bool singleNumber(const std::string &postfix, size_t length, std::string &number) {
    if (postfix.find(',') < length) return false;
    number = postfix.substr(0, length);
    return BigNumber::isRealNumber(number);
}

}  // namespace

std::string BigNumber::numericBinaryOp(const OperandSlots &slots) {
    const std::string &op = slots[0], &a = slots[2], &b = slots[1];
    if (op.size() != 1) return "";
    for (const BinaryRule &rule : kBinaryRules)
        if (rule.op == op[0]) return rule.apply(*this, a, b);
    return "";
}


std::string BigNumber::EvalPostfixExprNoOutput(std::string postfixText) {
    size_t takenLength = postfixText.size();
    if (takenLength > 0 && postfixText.back() == ',') takenLength--;
    std::string taken;
    if (singleNumber(postfixText, takenLength, taken)) return taken;
    return walk(*this, PostfixFields(postfixText, PostfixFields::Cut::EveryComma), "EvalPostfixExprNoOutput");
}

std::string BigNumber::EvalPostfixExpression(std::string postfixText) {
    std::string answer;
    if (!singleNumber(postfixText, postfixText.empty() ? 0 : postfixText.size() - 1, answer))
        answer = walk(*this, PostfixFields(postfixText, PostfixFields::Cut::NonEmptyFields),
                      "EvalPostfixExpression");
    outStream << answer << "\n";
    return answer;
}
