// The divisibility commands: gcd, lcm, gcd2, EulerBrackets, expmod, multiplicativeOrder.
#include <string>
#include <vector>

#include "Calculator.h"
#include "arith/arithmetic.h"
#include "engine/number_text.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"
#include "polynomial/infix_door.h"
#include "text/string_utils.h"
#include "tools.h"

namespace {

// The items of a gcd or lcm list as magnitudes: the sign changes neither.
bool magnitudes(std::vector<std::string> &items, std::ostream &out) {
    for (std::string &item : items) {
        std::string digits;
        bool negative = false;
        if (!integerParts(item, digits, negative)) {
            writeHint(out, item, Hint::NotDecimalInteger);
            return false;
        }
        item = digits;
    }
    return true;
}

// gcd(0,0) is 0: every integer divides 0, and 0 is the largest in the order of divisibility.
std::string gcdOf(BigNumber &core, const std::string &a, const std::string &b) {
    if (a == "0" && b == "0") return "0";
    return gcd(core, a, b);
}

std::string lcmOf(BigNumber &core, const std::string &a, const std::string &b) { return lcm(core, a, b); }

struct ListFold {
    const char *syntax;
    std::string (*step)(BigNumber &, const std::string &, const std::string &);
    bool stopAtOne; // no later item changes a gcd of 1
};

// gcd and lcm: the list after "(" must end with its last ")" and hold a ","; the answer is
// stored as the last answer and written bare.
void answerListFold(Calculator &calculator, const ListFold &fold) {
    std::ostream &out = startAnswer(calculator);
    std::string argument;
    if (!lastCloseRest(calculator, argument, out)) return;
    std::vector<std::string> items;
    if (argument.find(',') == std::string::npos || !itemList(calculator, argument, items) || items.size() < 2) {
        out << "syntax> " << fold.syntax;
        writeClosing(out);
        return;
    }
    if (!magnitudes(items, out)) return;
    std::string value = items[0];
    for (size_t i = 1; i < items.size(); i++) {
        value = fold.step(calculator.core, value, items[i]);
        if (fold.stopAtOne && value == "1") break;
    }
    calculator.core.setResult(value);
    out << calculator.core.getResult();
    writeClosing(out);
}

void cmd_gcd(Calculator &calculator) {
    answerListFold(calculator, {"gcd(num1,num2,num3,...,numK)", gcdOf, true});
}

void cmd_lcm(Calculator &calculator) {
    answerListFold(calculator, {"lcm(num1,num2,num3,...,numK)", lcmOf, false});
}

// a and b of gcd2 and multiplicativeOrder: digits, not empty, leading zeros dropped.
bool digitPair(Calculator &calculator, std::string &a, std::string &b, std::ostream &out) {
    if (!twoArguments(calculator.commandText, a, b, Close::First)) {
        writeShapeHint(out);
        return false;
    }
    std::string x, y;
    bool negative = false;
    if (!isDigitsArgument(a) || !isDigitsArgument(b) || !integerParts(a, x, negative) ||
        !integerParts(b, y, negative)) {
        writeHint(out, a, b, Hint::NonDigit);
        return false;
    }
    a = x;
    b = y;
    return true;
}

void cmd_gcd2(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string a, b;
    if (!digitPair(calculator, a, b, out)) return;
    // Euclid's steps go to the engine's stream, shown before the answer.
    writeAnswer(out, a == "0" && b == "0" ? std::string("0") : gcd_with_steps(calculator.core, a, b));
}

// a and m of multiplicativeOrder: integers typed or computed (-1, 5^3, (1/3)*21), read in every
// mode as the numerical mode computes them; a below 0 is its residue, m below 0 has no order.
bool orderPair(Calculator &calculator, std::string &a, std::string &m, std::ostream &out) {
    std::string typedA, typedM;
    if (!twoArguments(calculator.commandText, typedA, typedM, Close::First)) {
        writeShapeHint(out);
        return false;
    }
    const std::string valueA = argumentValue(calculator, typedA), valueM = argumentValue(calculator, typedM);
    std::string x, y;
    bool aNegative = false, mNegative = false;
    if (!integerParts(valueA, x, aNegative) || !integerParts(valueM, y, mNegative) || mNegative) {
        writeHint(out, typedA, typedM, Hint::NonDigit);
        return false;
    }
    a = (aNegative ? "-" : "") + x;
    m = y;
    return true;
}

void cmd_multiplicativeOrder(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string a, m;
    if (!orderPair(calculator, a, m, out)) return;
    const std::string order = orderModulo(calculator.core, a, m);
    if (order.empty()) {
        // No order: a modulus of 0, or a and m not coprime; the engine said which.
        out << "hint> " << calculator.core.getErrorMessage();
        writeClosing(out);
        return;
    }
    writeAnswer(out, order);
}

void writeEulerBracketsUsage(std::ostream &out) {
    for (const char *line : {"syntax error> \nhint> EulerBrackets(k1,k2,...,km)",
                             "example> input `EulerBrackets(3,1,2,4,1,2)` will return 166.\n",
                             "try\n>> EulerBrackets(3,1,2,4,1,2)", "Note> EulerBrackets(3,4,...,10) is equivalent to ",
                             "    > EulerBrackets(3,4,5,6,7,8,9,10)."})
        out << line << "\n";
    writeClosing(out);
}

// The continuant of items written as numbers or expressions of numbers, exactly, shown as the
// mode shows their quotient: the items' decimals rounded first made the product wrong in its
// last places (29|7 and 32 gave 133.57142848), and fraction mode's items n|d were refused. With
// the items p_i/q_i and Q_i = q_1...q_i, k_i = K_i*Q_i is whole: k_i = k_(i-1)*p_i +
// k_(i-2)*q_(i-1)*q_i. False when an item has no exact value (a range, a name, a complex number).
bool exactContinuant(Calculator &calculator, const std::string &argument, size_t count, std::string &value) {
    std::vector<std::string> typed;
    if (!splitAtChar(calculator.core, argument, typed, ',') || typed.size() != count) return false;
    BigNumber &core = calculator.core;
    std::string before = "0", current = "1", previousQ = "1", denominator = "1";
    for (const std::string &item : typed) {
        std::string exact, p, q;
        if (!exactArgumentValue(calculator, item, exact) || !splitFraction(decimal_to_fraction(core, exact), p, q))
            return false;
        // each operation answers in the engine's one result text: copied before the next
        const std::string qq = multiplication(core, previousQ, q);
        const std::string carried = multiplication(core, before, qq);
        const std::string product = multiplication(core, current, p);
        std::string next = addition(core, product, carried);
        before = current;
        current = next;
        previousQ = q;
        denominator = std::string(multiplication(core, denominator, q));
    }
    EvalInfixExprNoOutput(core, "(" + current + ")/(" + denominator + ")", value, core.getMode());
    if (value.ends_with("|1")) value.resize(value.size() - 2);
    return !value.empty() && (isRealArgument(value) || isFraction(value));
}

void cmd_EulerBrackets(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string argument;
    if (!closedRest(calculator.commandText, argument, Close::Last)) {
        writeShapeHint(out);
        return;
    }
    std::string value = "1";
    if (!argument.empty()) {
        std::vector<std::string> items;
        if (!itemList(calculator, argument, items)) {
            writeEulerBracketsUsage(out);
            return;
        }
        // a single item too: typed -5 arrives as 0-5, which is no number to answer with
        if (!exactContinuant(calculator, argument, items.size(), value))
            value = euler_brackets(items);
    }
    calculator.core.setResult(value);
    out << calculator.core.getResult();
    writeClosing(out);
}

void writeExpmodRefusal(std::ostream &out, const std::string &a, const std::string &m, const std::string &p) {
    out << "hint> " << a << ", " << m << ", " << p << ", one of them is not a decimal number. \n"
        << "Furthermore, the parameters in function exp_mod(a, m, p) are required to satisfies:\n"
        << "\t a should be a decimal number.\n"
        << "\t m and p should be positive numbers.\n"
        << "\n------------------------\n\n"
        << ">> ";
}

void cmd_expmod(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    const std::string &text = calculator.commandText;
    const size_t open = text.find('(');
    // commas and the closing ")" outside the arguments' own brackets ((22 mod 9)*9)
    const size_t comma1 = open == std::string::npos ? open : argumentComma(text, open);
    const size_t comma2 = comma1 == std::string::npos ? comma1 : argumentComma(text, comma1);
    const size_t close = comma2 == std::string::npos ? comma2 : matching_close_paren(text, open);
    auto piece = [&](size_t from, size_t to) {
        if (from == std::string::npos) return std::string();
        return text.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
    };
    std::string a = piece(open, comma1), m = piece(comma1, comma2), p = piece(comma2, close);
    out << "calculate: " << a << "^" << m << "(mod " << p << ")\n";
    // Arguments that are expressions (10^30, 10^9+7) are read by their values.
    for (std::string *argument : {&a, &m, &p}) *argument = argumentValue(calculator, *argument);
    const size_t firstClose = text.find(')');
    if (open == std::string::npos || comma2 == std::string::npos ||
        (firstClose != std::string::npos && firstClose < open)) {
        writeShapeHint(out);
        return;
    }
    std::string base, power, modulus;
    bool negative = false, powerNegative = false, modulusNegative = false;
    // The power may be 0 (a^0 = 1), or negative (a power of the inverse); the modulus must be
    // positive (+1000 is).
    if (!integerParts(a, base, negative) || !integerParts(m, power, powerNegative) ||
        !integerParts(p, modulus, modulusNegative) || modulusNegative || modulus == "0") {
        writeExpmodRefusal(out, a, m, p);
        return;
    }
    if (negative) base = "-" + base;
    if (powerNegative) power = "-" + power;
    writeAnswer(out, int_expmod(calculator.core, base, power, modulus));
}

constexpr BuiltinCommand kCommands[] = {
    {"gcd", cmd_gcd, {"num1", "num2"},
     "Compute the greatest common divisor of k numbers, where k>=2.\ngcd(n1,n2,...,nk)", ScriptTwin::Native},
    {"lcm", cmd_lcm, {"num1", "num2"},
     "Compute the least common multiple of k numbers, where k>=2.\nlcm(n1,n2,...,nk)"},
    {"gcd2", cmd_gcd2, {"num1", "num2"},
     "Compute the greatest common divisor of two numbers and show the steps of Euclid's algorithm.\ngcd2(a,b)",
     ScriptTwin::Native},
    {"EulerBrackets", cmd_EulerBrackets, {"k1", "k2"},
     "Euler brackets. \nEulerBrackets(k1,k2,...,km)\n where m>=1.\n\nExample: EulerBrackets(3,4,...,10) is "
     "equivalent to EulerBrackets(3,4,5,6,7,8,9,10)."},
    {"expmod", cmd_expmod, {"base", "power", "mod"},
     "expmod(base,power,N) is used to compute base^power mod N.\n It is faster than the later."},
    {"multiplicativeOrder", cmd_multiplicativeOrder, {"a", "m"},
     "Return the multiplicative order of a modulo m, the least k>0 with a^k mod m == 1.\nmultiplicativeOrder(2,7)",
     ScriptTwin::Native},
};

} // namespace

std::span<const BuiltinCommand> divisibility_command_table() { return kCommands; }
