// Numerical evaluation of a comma-separated postfix text: a stack walk over values, in which
// the sums, differences, products and quotients of decimals are computed on the value layer's
// decimals, every other two-operand operator goes to the arithmetic of texts through
// numericBinaryOp, and the function tokens "sin" and "cos" replace the value on top. The
// answer is the one value the walk leaves on the stack, written once; a postfix that leaves
// none or several is malformed and answers an error text instead of a value.
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "expr/postfix_fields.h"
#include "globals.h"
#include "stop_request.h"
#include "tools.h"
#include "value/text.h"

using expr::PostfixFields;

namespace {

const std::string kMinusOne = "-1";

bool isFunction(std::string_view field) { return field == "sin" || field == "cos"; }

bool isOperatorField(std::string_view field) {
    if (field.size() == 1) return engine::inSet("+-*/%@^!<>[]~", field[0]);
    return isFunction(field);
}

using Apply = std::string (*)(BigNumber &, const std::string &, const std::string &);

// A number of any kind or a text with no finite value: a side the steps on infinities read. A
// name or a term beside an infinity keeps the term arithmetic (x*Inf: the sign of x is unknown).
bool isNumberOrNonFinite(const std::string &t) {
    return isNonFiniteText(t) || (isRealNumber(t) && t.find_first_of("0123456789") != std::string::npos) ||
           isFraction(t) || isComplexNumberText(t);
}

thread_local bool nonFiniteAsValues = false;

// The step on a side with no finite value beside a number, as every road of a typed line
// computes it; "" for any other pair, and outside such a road.
std::string nonFiniteOfNumbers(char op, const std::string &a, const std::string &b) {
    if (!nonFiniteAsValues || !isNumberOrNonFinite(a) || !isNumberOrNonFinite(b)) return "";
    return nonFiniteStep(std::string(1, op), a, b);
}

std::string powerStep(BigNumber &bn, const std::string &a, const std::string &b) {
    if (a == "0" && b == "0") return "undefined";
    if (b == "0" || a == "1") return "1";
    if (std::string special = nonFiniteOfNumbers('^', a, b); !special.empty()) return special;
    return power(bn, a, b);
}

// a increased by the fraction b, and a decreased by it (the right operand of x+n% and x-n%
// is already n/100).
std::string increaseStep(BigNumber &bn, const std::string &a, const std::string &b) {
    std::string factor = addition(bn, b, cst_1);
    return multiplication(bn, a, factor);
}

std::string decreaseStep(BigNumber &bn, const std::string &a, const std::string &b) {
    std::string negated = multiplication(bn, b, kMinusOne);
    std::string factor = addition(bn, cst_1, negated);
    return multiplication(bn, a, factor);
}

// The integer quotient and the remainder have no meaning for complex numbers.
bool onComplexNumbers(const std::string &a, const std::string &b) {
    return isComplexNumberText(a) || isComplexNumberText(b);
}

struct BinaryRule {
    char op;
    Apply apply;
};

const BinaryRule kBinaryRules[] = {
    {'+', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string { return addition(bn, a, b); }},
    {'-', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         return real_subtraction(bn, a, b);
     }},
    {'*', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         return multiplication(bn, a, b);
     }},
    {'/', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         return real_division(bn, a, b);
     }},
    {'%', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         if (onComplexNumbers(a, b)) return complexOperatorMessage("%");
         return quotient_operator(bn, a, b);
     }},
    {'@', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         if (onComplexNumbers(a, b)) return complexOperatorMessage("mod");
         return int_remainder(bn, a, b);
     }},
    {'^', powerStep},
    {'!', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         return factorial_operator(bn, a, b);
     }},
    // complex numbers have no order, even where their difference is real: (2+6i)>(7+6i)
    {'<', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         if (onComplexNumbers(a, b)) return complexOperatorMessage("<");
         return lessThanText(bn, a, b);
     }},
    {'>', [](BigNumber &bn, const std::string &a, const std::string &b) -> std::string {
         if (onComplexNumbers(a, b)) return complexOperatorMessage(">");
         return greaterThanText(bn, a, b);
     }},
    {'~', [](BigNumber &bn, const std::string &a, const std::string &b) { return equalToText(bn, a, b); }},
    {'[', increaseStep},
    {']', decreaseStep},
};

std::string applyFunction(BigNumber &bn, const std::string &name, const std::string &x) {
    return name == "sin" ? sine(bn, x) : cosine(bn, x);
}

// A value on the stack: a ball, a midpoint and the radius that bounds its error. A plain decimal
// midpoint is read into the value layer's decimal the first time a step computes on it and
// written back into text the first time a step needs its text (the steps this walk has no decimal
// road for, and the answer): a literal is read once, a sum or a product of decimals is computed on
// the values, and the answer is written once. Any other value (a complex number, a special word, a
// sum of terms, a decimal not in its plain form) stays a text. The radius is log10 of the bound in
// units of the last working decimal, as the guard digits decide (GuardLedger::ErrorTerm), so that
// a guarded run's answer is decided by the bound of its own value.
class NumericOperand {
  public:
    static constexpr double kExact = -std::numeric_limits<double>::infinity();
    NumericOperand() = default;
    explicit NumericOperand(std::string text) : text_(std::move(text)), hasText_(true) {}
    explicit NumericOperand(value::Decimal decimal) : decimal_(std::move(decimal)), hasDecimal_(true), read_(true) {}
    // The decimal; null for a text that is not a decimal in its plain form.
    const value::Decimal *decimal() {
        if (!read_) {
            read_ = true;
            hasDecimal_ = isPlainDecimal(text_) && value::readDecimal(text_, decimal_);
        }
        return hasDecimal_ ? &decimal_ : nullptr;
    }
    const std::string &text() {
        if (!hasText_) {
            text_ = value::fixedText(decimal_);
            hasText_ = true;
        }
        return text_;
    }
    std::string takeText() {
        text();
        return std::move(text_);
    }
    bool isIntegerText() { return hasText_ ? engine::isIntegerText(text_) : decimal_.scale == 0; }
    double radius = kExact;

  private:
    // The form the digit arithmetic writes: an optional '-' before a value that is not zero, the
    // integer digits without a leading zero (one zero alone), and after a point at least one
    // digit. The decimal roads give the texts of the digit arithmetic only on these.
    static bool isPlainDecimal(std::string_view t) {
        const bool negative = !t.empty() && t[0] == '-';
        if (negative) t.remove_prefix(1);
        const size_t point = t.find('.');
        const std::string_view whole = t.substr(0, point);
        if (whole.empty() || !isAllDigits(whole) || (whole.size() > 1 && whole[0] == '0')) return false;
        if (point != std::string_view::npos) {
            const std::string_view part = t.substr(point + 1);
            if (part.empty() || !isAllDigits(part)) return false;
        }
        return !negative || t.find_first_of("123456789") != std::string_view::npos;
    }
    std::string text_;
    value::Decimal decimal_;
    bool hasText_ = false, hasDecimal_ = false, read_ = false;
};

bool isZero(const value::Decimal &x) { return x.magnitude.empty(); }

// The same operation on texts measures its operands only where an earlier step rounded.
bool measured(BigNumber &bn) {
    const BigNumber::GuardLedger &ledger = bn.guardLedger();
    return ledger.open && ledger.depth == 0 && ledger.roundings > 0;
}

// x / y to the precision's decimals, the last one rounded half up, as the digit arithmetic's
// quotient writes it: ended early without trailing zeros, and in a guarded evaluation with more
// decimals as the quotient is below one (engine::keptDecimals). False, computing nothing, for a
// zero operand and past the cap of decimals: the digit arithmetic answers those.
bool quotientStep(BigNumber &bn, NumericOperand &a, NumericOperand &b, const value::Decimal &x, const value::Decimal &y,
                  NumericOperand &out) {
    size_t p;
    if (isZero(x) || isZero(y) || !engine::precisionDecimals(bn.getPrecision(), p)) return false;
    const bool counted = measured(bn);
    engine::Operation step(bn, engine::Step::Quotient, counted ? std::string_view(a.text()) : std::string_view(),
                           counted ? std::string_view(b.text()) : std::string_view());
    // Both at the larger scale: integers of the same ratio.
    const nat::Nat A = y.scale > x.scale ? nat::shift_decimal(x.magnitude, y.scale - x.scale) : x.magnitude;
    const nat::Nat B = x.scale > y.scale ? nat::shift_decimal(y.magnitude, x.scale - y.scale) : y.magnitude;
    p = engine::keptDecimals(bn, p, double(nat::decimal_digits(A)) - double(nat::decimal_digits(B)) - 1);
    value::Decimal q;
    nat::Nat rest;
    nat::divmod(nat::shift_decimal(A, p + 1), B, q.magnitude, rest);
    const nat::Limb last = nat::divmod_small(q.magnitude, 10, q.magnitude);
    q.scale = p;
    if (nat::is_zero(rest) && last == 0) {
        while (q.scale > 0 && !isZero(q)) {  // ended early: no trailing zeros
            nat::Nat shorter;
            if (nat::divmod_small(q.magnitude, 10, shorter) != 0) break;
            q.magnitude = std::move(shorter);
            q.scale--;
        }
    } else {
        bn.noteRounding();
        if (last >= 5) nat::add_small(q.magnitude, 1);
    }
    bn.noteShownToPrecision();  // 1/16 ends, but it is a quotient all the same
    const bool negative = x.negative != y.negative;
    if (isZero(q)) {  // the digit arithmetic signs a quotient that rounds to zero
        out = NumericOperand((negative ? "-" : "") + value::fixedText(q));
        return true;
    }
    q.negative = negative;
    out = NumericOperand(std::move(q));
    return true;
}

// The sum, the difference, the product and the quotient of two decimals on the values, as an
// operation of the evaluation the same as the digit arithmetic's (engine::Operation); false,
// computing nothing, for any other step or operands. A product with a zero factor is left to the
// digit arithmetic, which signs its zero.
bool decimalStep(BigNumber &bn, char op, NumericOperand &a, NumericOperand &b, NumericOperand &out) {
    if (op != '+' && op != '-' && op != '*' && op != '/') return false;
    const value::Decimal *x = a.decimal(), *y = b.decimal();
    if (x == nullptr || y == nullptr) return false;
    if (op == '/') return quotientStep(bn, a, b, *x, *y, out);
    if (op != '*') {
        engine::Operation step(bn, engine::Step::Sum);
        out = NumericOperand(op == '+' ? value::sum(*x, *y) : value::difference(*x, *y));
        return true;
    }
    if (isZero(*x) || isZero(*y)) return false;
    const bool counted = measured(bn);
    engine::Operation step(bn, engine::Step::Product, counted ? std::string_view(a.text()) : std::string_view(),
                           counted ? std::string_view(b.text()) : std::string_view());
    out = NumericOperand(value::product(*x, *y, x->scale + y->scale));
    return true;
}

// An operator with a single operand: "-" negates, "+" keeps, a function applies, and any
// other operator is written around its operand, as in *(5). `onValues`: the step was computed on
// the values, not by the digit arithmetic.
NumericOperand singleOperandStep(BigNumber &bn, const std::string &op, NumericOperand x, bool &onValues) {
    if (op == "+") return x;
    if (op == "-") {
        NumericOperand minusOne(kMinusOne), negated;
        onValues = decimalStep(bn, '*', x, minusOne, negated);
        if (onValues) return negated;
        return NumericOperand(multiplication(bn, x.text(), kMinusOne));
    }
    if (isFunction(op)) return NumericOperand(applyFunction(bn, op, x.text()));
    return NumericOperand(op + "(" + x.takeText() + ")");
}

// The radii of the values on the stack, kept by the walk that a guarded run makes first: each
// value's radius is carried from those of its own operands through the error terms of the step
// that made it (engine::carriedThrough), so that an error in one branch is not magnified by the
// steps of another. A walk within an operation, or one handed values that an earlier step of the
// run rounded, is bounded by the run's ledger alone.
class Radii {
  public:
    explicit Radii(BigNumber &bn) : ledger(bn.guardLedger()), active(ledger.open && ledger.depth == 0) {
        if (!active) return;
        ledger.answerBounded = false;
        active = ledger.roundings == 0;
    }
    // Before a step on `count` operands: what they carry in.
    void beginStep(size_t count, NumericOperand *operands) {
        if (!active) return;
        carried = NumericOperand::kExact;
        for (size_t i = 0; i < count; i++) {
            const double r = operands[i].radius;
            // The rows read an integer text as exact: one that carries an error is left to the ledger.
            if (r == NumericOperand::kExact) continue;  // adds nothing
            if (operands[i].isIntegerText()) trusted = false;
            carried = engine::sumOfErrors(carried, r);
        }
        termsBefore = ledger.termCount;
    }
    void endStep(NumericOperand &answer) const {
        if (active) answer.radius = engine::carriedThrough(ledger, termsBefore, carried);
    }
    // The walk answers `answer`, the one value left: the guarded run reads its bound.
    void answer(const NumericOperand &value, const std::string &answer) {
        if (!active) return;
        ledger.answerBounded = trusted;
        if (!trusted) return;
        ledger.answerError = value.radius;
        ledger.answerRoundings = ledger.roundings;
        ledger.boundedAnswer = answer;
    }

  private:
    BigNumber::GuardLedger &ledger;
    bool active, trusted = true;
    double carried = NumericOperand::kExact;
    uint64_t termsBefore = 0;
};

// The stack walk shared by both evaluators; `who` names the evaluator in its messages. The walk
// looks at the stop request at every field: a step costs far more than the look.
std::string walk(BigNumber &bn, PostfixFields fields, const std::string &who) {
    std::vector<NumericOperand> stack;
    Radii radii(bn);
    OperandSlots slots;
    NumericOperand operands[2];  // the right operand, then the left one
    std::string_view field;
    bool lastOnValues = false;
    for (uint64_t step = 1; fields.next(field); step++) {
        engineStopPoint();
        if (!isOperatorField(field)) {
            stack.emplace_back(std::string(field));
            continue;
        }
        if (stack.empty()) return "Error(" + who + ")> The stack is empty.";
        operands[0] = std::move(stack.back());
        stack.pop_back();
        NumericOperand answer;
        lastOnValues = false;
        if (stack.empty() || isFunction(field)) {
            radii.beginStep(1, operands);
            slots[0] = field;
            answer = stack.empty() ? singleOperandStep(bn, slots[0], std::move(operands[0]), lastOnValues)
                                   : NumericOperand(applyFunction(bn, slots[0], operands[0].text()));
        } else {
            operands[1] = std::move(stack.back());
            stack.pop_back();
            radii.beginStep(2, operands);
            lastOnValues = field.size() == 1 && decimalStep(bn, field[0], operands[1], operands[0], answer);
            if (!lastOnValues) {
                slots[0] = field;
                slots[1] = operands[0].takeText();
                slots[2] = operands[1].takeText();
                answer = NumericOperand(numericBinaryOp(bn, slots));
            }
        }
        radii.endStep(answer);
        stack.push_back(std::move(answer));
        if (!lastOnValues && endsEvaluation(stack.back().text())) return stack.back().takeText();
    }
    if (stack.size() == 1) {
        std::string answer = stack.back().takeText();
        // The engine's result holds the last step's answer, as the digit arithmetic leaves it.
        if (lastOnValues) bn.setResult(answer);
        radii.answer(stack.back(), answer);
        return answer;
    }
    return "Error(" + who + ")> The expression leaves " + std::to_string(stack.size()) +
           " values on the stack instead of one.";
}

// The postfix of a single number is that number: its first `length` characters, when they are
// one. A comma among them makes it no number, which a long postfix is not copied to learn.
bool singleNumber(const std::string &postfix, size_t length, std::string &number) {
    if (postfix.find(',') < length) return false;
    number = postfix.substr(0, length);
    return isRealNumber(number);
}

}  // namespace

NonFiniteAsValues::NonFiniteAsValues() : saved(nonFiniteAsValues) { nonFiniteAsValues = true; }

NonFiniteAsValues::~NonFiniteAsValues() { nonFiniteAsValues = saved; }

std::string numericBinaryOp(BigNumber &bn, const OperandSlots &slots) {
    const std::string &op = slots[0], &a = slots[2], &b = slots[1];
    if (op.size() != 1) return "";
    if (engine::inSet("+-*/", op[0]))
        if (std::string special = nonFiniteOfNumbers(op[0], a, b); !special.empty()) return special;
    for (const BinaryRule &rule : kBinaryRules)
        if (rule.op == op[0]) return rule.apply(bn, a, b);
    return "";
}


std::string EvalPostfixExprNoOutput(BigNumber &bn, std::string postfixText) {
    size_t takenLength = postfixText.size();
    if (takenLength > 0 && postfixText.back() == ',') takenLength--;
    std::string taken;
    if (singleNumber(postfixText, takenLength, taken)) return taken;
    return walk(bn, PostfixFields(postfixText, PostfixFields::Cut::EveryComma), "EvalPostfixExprNoOutput");
}

std::string EvalPostfixExpression(BigNumber &bn, std::string postfixText) {
    std::string answer;
    if (!singleNumber(postfixText, postfixText.empty() ? 0 : postfixText.size() - 1, answer))
        answer = walk(bn, PostfixFields(postfixText, PostfixFields::Cut::NonEmptyFields),
                      "EvalPostfixExpression");
    bn.outStream << answer << "\n";
    return answer;
}
