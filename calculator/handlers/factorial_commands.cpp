// The factorial, binomial and digit-reversal commands: factorial, Factorial, binom, reverse,
// reverse_plus.
#include <string>

#include "Calculator.h"
#include "arith/arithmetic.h"
#include "dispatch/command_lookup.h"
#include "engine/number_text.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "number_theory/number_theory.h"
#include "polynomial/infix_door.h"
#include "tools.h"

namespace {

void cmd_factorial(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    if (!digitRest(calculator, n, out)) return;
    // 0! = 1, the empty product.
    writeAnswer(out, n == "0" ? std::string("1") : falling_factorial(calculator.core, n, "1"));
}

void cmd_Factorial(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    if (!digitRest(calculator, n, out)) return;
    // 0! and 1! have no prime in their product: both are 1.
    writeAnswer(out, n == "0" || n == "1" ? std::string("1") : factorial_decomposition(calculator.core, n));
}

void cmd_binom(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n, k;
    if (!twoArguments(calculator.commandText, n, k, Close::First) || n.empty() || k.empty() || isArgumentList(k)) {
        writeShapeHint(out);
        return;
    }
    readBackMinus(n, 3);
    readBackMinus(k, 3);
    // binom(+5,2) chooses from 5, not from the text "+5"
    n = withoutPlusSign(n);
    k = withoutPlusSign(k);
    if (writtenScientificHint(out, n) || writtenScientificHint(out, k)) return;
    // a complex n or k has no binomial here: refused, never a formula of complex factorials
    for (const std::string *argument : {&n, &k})
        if (isComplexInfix(*argument)) return writeHint(out, *argument, Hint::NonDigit);
    // An argument written as an expression (4!+9, 32 mod 8, -30) is its exact value, in every
    // mode: the integers' road below reads whole numbers only.
    std::string nExact, kExact;
    const bool nValued = exactArgumentValue(calculator, n, nExact);
    const bool kValued = exactArgumentValue(calculator, k, kExact);
    std::string nDigits, kDigits;
    bool nNegative = false, kNegative = false;
    if (nValued && integerParts(nExact, nDigits, nNegative)) n = nExact;
    if (kValued && integerParts(kExact, kDigits, kNegative)) k = kExact;
    // binom(n,k) = n (n-1) ... (n-k+1) / k!, which no k below 0 has: 0 then, whatever n is.
    if (integerParts(k, kDigits, kNegative) && kNegative) return writeAnswer(out, "0");
    // A number n (2.5 and 3|12 as their exact values: a formula of factorials of n - k would
    // show negative ones, binom(1/4,2)) needs a whole k.
    if (nValued) {
        std::string value;
        if (!binomial_of_numbers(calculator.core, integerParts(n, nDigits, nNegative) ? n : nExact, k, value))
            return writeHint(out, k, Hint::NotDecimalInteger);
        return writeAnswer(out, value);
    }
    // A call left in an argument gave no number (binom(Jacobi(0,2i),1)): no formula of its
    // factorials, which would only write the call back.
    for (const std::string *argument : {&n, &k})
        if (holdsCall(*argument)) return writeHint(out, *argument, Hint::NonDigit);
    writeAnswer(out, expand_factorial_expr(calculator.core, n, k));
}

void cmd_reverse(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string s;
    // The text as typed, before the minus and decimal points were rewritten.
    if (!closedRest(calculator.core.getOriginalExpression(), s, Close::Last)) {
        writeShapeHint(out);
        return;
    }
    writeAnswer(out, reverse_string(s));
}

// An argument of reverse_plus reversed: its sign stays in front, shown in parentheses.
void reversedPart(const std::string &argument, std::string &reversed, std::string &shown) {
    const bool signed_ = argument[0] == '+' || argument[0] == '-';
    std::string digits = argument.substr(signed_ ? 1 : 0);
    reverse_string(digits);
    reversed = (signed_ ? argument.substr(0, 1) : "") + digits;
    shown = signed_ ? "(" + reversed + ")" : reversed;
}

void cmd_reverse_plus(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string a, b;
    if (!twoArguments(calculator.commandText, a, b, Close::First)) {
        writeShapeHint(out);
        return;
    }
    readBackMinus(a, 2);
    readBackMinus(b, 2);
    if (!isRealArgument(a) || !isRealArgument(b)) {
        writeHint(out, a, b, Hint::NonDigit);
        return;
    }
    std::string reversedA, shownA, reversedB, shownB;
    reversedPart(a, reversedA, shownA);
    reversedPart(b, reversedB, shownB);
    out << "hint> " << shownA << "+" << shownB << "\n";
    writeAnswer(out, addition(calculator.core, reversedA, reversedB));
}

constexpr BuiltinCommand kCommands[] = {
    {"factorial", cmd_factorial, {"positiveinteger"},
     "阶乘函数\n\nExample: factorial(9) 等同于输入  9!", ScriptTwin::Native},
    {"Factorial", cmd_Factorial, {"positiveinteger"}, "阶乘函数, 并写出 n! 的素因数分解\n\nExample: Factorial(10)"},
    {"binom", cmd_binom, {"n", "k"},
     "Return the binomial coefficient, i.e., the number of k-element subsets of n elements.\nbinom(5,2)",
     ScriptTwin::Native},
    {"reverse", cmd_reverse, {"string"},
     "Return the string with its characters in reverse order.\nreverse(12345)"},
    {"reverse_plus", cmd_reverse_plus, {"num1", "num2"},
     "Reverse the digits of the two numbers and return their sum.\nreverse_plus(12,34)"},
};

} // namespace

std::span<const BuiltinCommand> factorial_command_table() { return kCommands; }
