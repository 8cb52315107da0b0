// The elementary-function commands: trigonometry, exp, ln and log, square and k-th roots, pi
// and deg2rad, each answering one value of the engine.
#include <cstdint>
#include <string>

#include "Calculator.h"
#include "arith/arithmetic.h"
#include "elementary/elementary.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "globals.h"
#include "arith/guard_digits.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "interpreter/texts.h"
#include "number_theory/number_theory.h"
#include "polynomial/infix_door.h"
#include "session/script_machine.h"
#include "substitution/substitution.h"
#include "text/string_utils.h"
#include "tools.h"

namespace {

using Operation = std::string &(*)(BigNumber &, const std::string &x);

// The first call of a registered function in the text that multiplies a number or a bracket
// without "*" (5pi(), 2.5sqrt(2), (1+1)pi()): a product no evaluator reads; "" when there is
// none. A digit inside a name (a2sqrt) is part of the name.
std::string callAfterImplicitProduct(const Calculator &calculator, const std::string &text) {
    for (size_t i = 0; i < text.size();) {
        if (!engine::isNameChar(text[i])) {
            i++;
            continue;
        }
        size_t end = i, name = i;
        while (end < text.size() && engine::isNameChar(text[end])) end++;
        while (name < end && engine::isDigit(text[name])) name++;
        const bool product = name > i ? name < end : i > 0 && text[i - 1] == ')';
        if (product && end < text.size() && text[end] == '(' &&
            calculator.functions.functionExists(text.substr(name, end - name))) {
            const size_t close = matching_close_paren(text, end);
            if (close != std::string::npos) return text.substr(name, close + 1 - name);
        }
        i = end;
    }
    return "";
}

// A radicand whose root is written exactly in either mode: a fraction with its bar (1|3). A
// quotient n/d is a fraction only in fraction mode; otherwise it is the quotient's value, whose
// root has the precision's decimals as at every other precision.
bool exactRadicand(const Calculator &calculator, const std::string &number) {
    return isFraction(number) &&
           (number.find('|') != std::string::npos || (calculator.core.getMode() & kFractionBit));
}

// A call that a product without "*" kept from being computed (5pi() for 5*pi()) in the
// argument of the typed line is said so, as on the expression road; true when that answered the
// call. Written back, the argument would read as a symbol or as no number at all.
bool refusedImplicitProduct(Calculator &calculator, std::ostream &out) {
    std::string argument;
    if (!wholeBracketArgument(calculator.inputLine, argument, false)) return false;
    const std::string call = callAfterImplicitProduct(calculator, argument);
    if (call.empty()) return false;
    calculator.writeUncomputedCall(call);
    out << "\n" << kPrompt;
    return true;
}

// The trigonometric functions read the typed line, whose last ")" must end it.
void answerTrigonometry(Calculator &calculator, Operation function) {
    std::ostream &out = startAnswer(calculator);
    std::string angle;
    if (!wholeBracketArgument(calculator.inputLine, angle, true) || angle.empty() || isArgumentList(angle))
        return writeShapeHint(out);
    // a complex angle is refused as exp and ln refuse one, never written back
    if (isComplexInfix(angle)) return writeHint(out, angle, Hint::NonDigit);
    if (writtenScientificHint(out, angle)) return;
    // An angle written as an expression of numbers (1/3) is its value, not a symbol.
    std::string value;
    if (functionOfExpression(
            calculator, angle, [&](const std::string &x) { return function(calculator.core, x); }, value))
        return writeAnswer(out, value);
    if (refusedImplicitProduct(calculator, out)) return;
    writeAnswer(out, function(calculator.core, angle));
}

void cmd_sin(Calculator &calculator) { answerTrigonometry(calculator, &sine); }
void cmd_cos(Calculator &calculator) { answerTrigonometry(calculator, &cosine); }
void cmd_tan(Calculator &calculator) { answerTrigonometry(calculator, &tangent); }
void cmd_cot(Calculator &calculator) { answerTrigonometry(calculator, &cotangent); }

// An argument with brackets of its own (exp(2*exp(1))) is an expression whose value the
// function takes; true when that answered the call.
bool answeredWithBrackets(Calculator &calculator, Operation function, std::ostream &out) {
    std::string x, value;
    if (!closedRest(calculator.commandText, x, Close::Last)) return false;
    if (!functionOfExpression(calculator, x, [&](const std::string &v) { return function(calculator.core, v); },
                              value))
        return false;
    writeAnswer(out, value);
    return true;
}

void cmd_exp(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    if (refusedImplicitProduct(calculator, out)) return;
    std::string x;
    if (!closedRest(calculator.commandText, x, Close::First)) {
        if (answeredWithBrackets(calculator, &exponential, out)) return;
        return writeShapeHint(out);
    }
    if (x.empty()) return writeAnswer(out, "1"); // e to the power of nothing: e^0
    readBackMinus(x);
    std::string value;
    // an argument of no finite value (1/0) has the exponential's limit
    auto exp = [&](const std::string &v) {
        std::string limit;
        return engine::valueAtNonFinite(v, "Inf", "0", limit) ? limit : std::string(exponential(calculator.core, v));
    };
    if (functionOfExpression(calculator, x, exp, value, true)) return writeAnswer(out, value);
    if (!isRealArgument(x)) return writeHint(out, x, Hint::NonDigit);
    writeAnswer(out, exponential(calculator.core, x));
}

// ln and log: the natural logarithm, of the argument's value (-1 as typed, 0-1, is "less than
// zero", not "no digit").
void cmd_ln(Calculator &calculator) {
    calculator.core.outStream.str("");
    std::ostream &out = startAnswer(calculator);
    if (refusedImplicitProduct(calculator, out)) return;
    std::string x;
    if (!closedRest(calculator.commandText, x, Close::First) || x.empty()) {
        if (answeredWithBrackets(calculator, &naturalLog, out)) return;
        return writeShapeHint(out);
    }
    std::string value;
    if (functionOfExpression(
            calculator, x, [&](const std::string &v) { return naturalLog(calculator.core, v); }, value, true))
        return writeAnswer(out, value);
    if (!isRealArgument(x)) return writeHint(out, x, Hint::NonDigit);
    writeAnswer(out, naturalLog(calculator.core, x));
}

void cmd_sqrt(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    if (refusedImplicitProduct(calculator, out)) return;
    std::string a;
    if (!getParenArgument(calculator, a, out)) return;
    if (a.empty()) return writeShapeHint(out);
    std::string number = a;
    const std::string sign = cutMinus(number, 2) ? "-" : "";
    const bool fraction = exactRadicand(calculator, number);
    if (isRealNumber(number) || fraction)
        return writeAnswer(out, sqrt_signed(calculator.core, sign + number, fraction));
    // A complex number's principal root, the value its power 1/2 has.
    if (isComplexInfix(a)) return writeAnswer(out, complexValue(calculator.core, "(" + a + ")^(1/2)"));
    if (!isInfixValid(a)) return writeHint(out, a, Hint::NotInfix);
    std::string expression = a;
    if (!has_only_expr_chars(expression)) {
        std::string substituted, substitution;
        expression = a;
        // The names it cannot replace are listed in the answer.
        a = report_undefined_variables(calculator.core, expression, substituted, calculator.operatorChars,
                                       calculator.used_variable_names, calculator.undefined_names,
                                       calculator.variables, substitution, out);
    }
    // The expression's value keeps guard digits into the root, which is rounded once; a refused
    // or undefined value is the answer, not the root of a NaN.
    writeAnswer(out, valueWithGuardDigits(calculator.core, [&] {
                    std::string value;
                    EvalInfixExprNoOutput(calculator.core, a, value, 0);
                    if (endsEvaluation(value)) return value;
                    return sqrt_signed(calculator.core, value, false);
                }));
}

void cmd_sqrtn(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string num, k;
    if (!twoArguments(calculator.commandText, num, k, Close::Last)) return writeShapeHint(out);
    std::string number = num;
    const std::string sign = cutMinus(number, 2) ? "-" : "";
    const bool fraction = isFraction(number);
    if (!isDigitsArgument(k)) return writeHint(out, num, k, Hint::NonDigit);
    int64_t degree = 0;
    if (!boundedInteger(out, k, 1, INT64_MAX, degree)) return;
    // A radicand written as an expression (2*3, 4!) is its value; one written exactly (a fraction
    // n|d, an expression in fraction mode) is rooted exactly.
    std::string value;
    if (!exactRadicand(calculator, number) &&
        functionOfExpression(
            calculator, sign + number,
            [&](const std::string &v) { return complexRootsText(calculator.core, v, degree, false); }, value))
        return writeAnswer(out, value);
    if (!isRealOrFraction(number)) return writeHint(out, num, k, Hint::NonDigit);
    writeAnswer(out, complexRootsText(calculator.core, sign + number, degree, fraction));
}

// The constant pi to the precision (nothing between the brackets), else the count of primes
// up to the argument.
void cmd_pi(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string x;
    if (!closedRest(calculator.commandText, x, Close::First)) return writeShapeHint(out);
    x = argumentValue(calculator, x);
    if (!x.empty() && !isRealArgument(x)) return writeHint(out, x, Hint::NonDigit);
    const std::string answer = piFunction(calculator.core, x);
    if (!isMessageText(answer)) return writeAnswer(out, answer);
    out << (isRefusalText(answer) ? "" : "hint> ") << answer; // a refusal, never a count ("-1 is NOT ...")
    writeClosing(out);
}

void cmd_deg2rad(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string degrees;
    if (!wholeBracketArgument(calculator.inputLine, degrees, false) || degrees.empty()) return writeShapeHint(out);
    if (isRealArgument(degrees)) return writeAnswer(out, deg2radText(calculator.core, degrees));
    // An expression of numbers is its exact value (1/3 degree is 1/540pi, not the fraction of its
    // cut decimals); one that no fraction holds (sqrt(2)) is the radians' value, rounded once.
    if (std::string exact; exactArgumentValue(calculator, degrees, exact))
        return writeAnswer(out, deg2radText(calculator.core, exact));
    const TypedPrint radians = runTypedPrint(calculator.core, "(" + degrees + ")*pi()/180");
    if (radians.status == 0 && isRealArgument(std::string(typedPrintValue(radians))))
        return writeAnswer(out, typedPrintValue(radians));
    writeAnswer(out, deg2radText(calculator.core, commandArgument(calculator, degrees)));
}

constexpr BuiltinCommand kCommands[] = {
    {"cos", cmd_cos, {"num"},
     "cos(x) 余弦函数\n\nExample: cos(1), cos(1.5pi), cos(1/3pi) or cos(60d)", ScriptTwin::Native},
    {"cot", cmd_cot, {"num"}, "cot(x) 余切函数\n\nExample: cot(1), cot(1/4pi) or cot(45d)", ScriptTwin::Native},
    {"deg2rad", cmd_deg2rad, {"deg"},
     "Convert degrees to radians, as a multiple of pi.\n角度转弧度\n\nExample: deg2rad(30)"},
    {"exp", cmd_exp, {"num"}, "e^x 指数函数\n\nExample: exp() 等同于 exp(0)\nexp(1)", ScriptTwin::Native},
    {"ln", cmd_ln, {"num"}, "ln(x) 自然对数函数\n\nExample: ln(2) 或 ln(10)", ScriptTwin::Native},
    {"log", cmd_ln, {"num"}, "log(x) 自然对数函数, 等同于 ln(x)\n\nExample: log(2)", ScriptTwin::Native},
    {"pi", cmd_pi, {""},
     "pi() will return the number pi, and pi(x) will return the number of primes which are less or equal to x.",
     ScriptTwin::Native},
    {"sin", cmd_sin, {"num"},
     "sin(x) 正弦函数\n\nExample: sin(1), sin(1.5pi), sin(3/2pi) or sin(30d)", ScriptTwin::Native},
    {"sqrt", cmd_sqrt, {"num"}, "sqrt(x) 平方根函数\n\nExample: sqrt(2) 或 sqrt(12)", ScriptTwin::Native},
    {"sqrtn", cmd_sqrtn, {"num", "k"},
     "sqrtn(x,k) x 的 k 次方根\n\nExample: sqrtn(2,3) 或 sqrtn(27,3)", ScriptTwin::Native},
    {"tan", cmd_tan, {"num"}, "tan(x) 正切函数\n\nExample: tan(1), tan(1/4pi) or tan(45d)", ScriptTwin::Native},
};

} // namespace

std::span<const BuiltinCommand> elementary_command_table() { return kCommands; }
