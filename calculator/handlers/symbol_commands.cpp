// The symbol and p-adic commands: Legendre, Jacobi, ord_p, norm_p.
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "Calculator.h"
#include "engine/number_text.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"
#include "tools.h"

namespace {

// A row of the table that lets answerSymbol serve both Legendre and Jacobi: the name used to bind
// arguments, the syntax line written on a bad call, the check applied to the lower argument, and
// the routine that computes the symbol.
struct SymbolCommand {
    const char *name;
    const char *syntax;
    // The check of the lower argument: the text of its hint when it fails, else empty.
    std::string (*lowerCheck)(BigNumber &, const std::string &digits, bool negative);
    // Takes a as signed digits and the lower argument as plain digits; when show is true it writes
    // its steps into steps, which are echoed only then.
    int (*symbol)(const std::string &a, const std::string &p, bool show, std::ostream &steps);
};

std::string oddPrimeCheck(BigNumber &core, const std::string &p, bool negative) {
    // Refuses a negative value, 2 and any value isPrime rejects; for p = 9 the hint reads "9 is
    // not an odd prime."
    if (negative || p == "2" || !isPrime(core, p)) return " is not an odd prime.";
    return "";
}

std::string oddPositiveCheck(BigNumber &, const std::string &n, bool negative) {
    // Parity is read from the last decimal digit alone, so "15" passes while "14" and "0" are
    // refused; the digits come from integerParts, which has already split off the sign.
    if (negative || n == "0" || (n.back() - '0') % 2 == 0) return " is not an odd positive integer.";
    return "";
}

// Adapters that give the number-theory routines the function-pointer shape SymbolCommand expects.
int legendre(const std::string &a, const std::string &p, bool show, std::ostream &steps) {
    return legendre_symbol(a, p, show, steps);
}

int jacobi(const std::string &a, const std::string &n, bool show, std::ostream &steps) {
    return jacobi_symbol(a, n, show, steps);
}

// Shared body of Legendre and Jacobi: bind three arguments, read a and the lower argument as
// decimal integers, refuse a lower argument that fails the command's check, then write the symbol,
// preceded by its steps when asked.
void answerSymbol(Calculator &calculator, const SymbolCommand &command) {
    std::ostream &out = startAnswer(calculator);
    std::string argument;
    if (!lastCloseRest(calculator, argument, out)) return;
    std::vector<std::string> values;
    // Fewer than three bound values counts as a syntax error, since values[2] is read below for
    // the show flag.
    if (!calculator.functions.bindArguments(command.name, argument, values) || values.size() < 3) {
        out << "syntax> " << command.syntax;
        writeClosing(out);
        return;
    }
    std::string a = commandArgument(calculator, values[0]), p = commandArgument(calculator, values[1]), aDigits, pDigits;
    readBackMinus(a, 3);
    bool aNegative = false, pNegative = false;
    if (!integerParts(a, aDigits, aNegative)) {
        writeHint(out, a, Hint::NotDecimalInteger);
        return;
    }
    readBackMinus(p, 3);
    if (!integerParts(p, pDigits, pNegative)) {
        writeHint(out, p, Hint::NotDecimalInteger);
        return;
    }
    // Only the lower argument is checked; a may be any integer, negative included, and its sign is
    // put back before the symbol is computed.
    const std::string refusal = command.lowerCheck(calculator.core, pDigits, pNegative);
    if (!refusal.empty()) {
        out << "hint> " << p << refusal;
        writeClosing(out);
        return;
    }
    // Any third value other than the exact word show leaves the steps hidden.
    const bool show = values[2] == "show";
    std::ostringstream steps;
    const int symbol = command.symbol((aNegative ? "-" : "") + aDigits, pDigits, show, steps);
    if (show) out << steps.str() << "\n-------\n";
    out << "result> " << symbol;
    writeClosing(out);
}

void cmd_Legendre(Calculator &calculator) {
    answerSymbol(calculator, {"Legendre", "Legendre(a,p) or Legendre(a,p,show)", oddPrimeCheck, legendre});
}

void cmd_Jacobi(Calculator &calculator) {
    answerSymbol(calculator, {"Jacobi", "Jacobi(a,p) or Jacobi(a,p,show)", oddPositiveCheck, jacobi});
}

// num and p of ord_p and norm_p: num an integer or a fraction a/b (a|b) with b not 0, in its
// plain form; p a prime of any size, as its digits.
bool padicArguments(Calculator &calculator, std::string &num, std::string &p, bool &zero, std::ostream &out) {
    std::string pText;
    if (!twoArguments(calculator.commandText, num, pText, Close::First)) {
        writeShapeHint(out);
        return false;
    }
    // a/b is a fraction as written, signed too (the line writes -3/8 as 0-3/8); any other
    // expression stands for its value
    readBackMinus(num, 3);
    if (!isFraction(num)) num = commandArgument(calculator, num);
    pText = commandArgument(calculator, pText);
    std::string numerator, denominator, top, bottom = "1";
    bool negative = false, bottomNegative = false;
    const bool fraction = isFraction(num);
    if (fraction) splitFraction(num, numerator, denominator);
    else numerator = num;
    // The numerator and, for a fraction, the denominator must both be decimal integers, and a zero
    // denominator is refused with the same hint.
    if (!integerParts(numerator, top, negative) ||
        (fraction && (!integerParts(denominator, bottom, bottomNegative) || bottom == "0"))) {
        writeHint(out, num, Hint::NonDigit);
        return false;
    }
    bool pNegative = false;
    // p must be a nonnegative integer that isPrime accepts; the hint repeats the text as the user
    // gave it.
    if (!integerParts(pText, p, pNegative) || pNegative || !isPrime(calculator.core, p)) {
        writeHint(out, pText, Hint::NotPrime);
        return false;
    }
    // Recorded so that ord_p can refuse 0 while norm_p still passes it on.
    zero = top == "0";
    // Rebuilds num from the parsed parts: an optional minus, the numerator's digits, and for a
    // fraction "/" with the denominator's digits, so 72 stays "72" and -3/8 comes back as "-3/8".
    num = (negative ? "-" : "") + top + (fraction ? "/" + bottom : "");
    return true;
}

void cmd_ord_p(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string num, p;
    bool zero = false;
    if (!padicArguments(calculator, num, p, zero, out)) return;
    if (zero) {
        // Every power of p divides 0.
        out << "hint> 0 has no prime factorisation: its order is infinite.";
        writeClosing(out);
        return;
    }
    if (num[0] == '-') num.erase(0, 1); // the order does not see the sign
    // The order is written as a plain signed integer; for 72 and p = 2 it is 3, since 72 = 2^3 *
    // 9.
    writeAnswer(out, std::to_string(ord_p_rational(num, p)));
}

void cmd_norm_p(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string num, p;
    bool zero = false;
    // Zero is not refused here; the answer for it is whatever norm_p_rational returns.
    if (!padicArguments(calculator, num, p, zero, out)) return;
    writeAnswer(out, norm_p_rational(num, p));
}

// Each entry gives the command name, its handler, its parameter names, and the help text, whose
// second line is the usage.
constexpr BuiltinCommand kCommands[] = {
    {"Legendre", cmd_Legendre, {"a", "p", "show"},
     "Return the Legendre symbol (a/p) for an odd prime p; with the third parameter show, the steps are shown.\n"
     "Legendre(a,p) or Legendre(a,p,show)"},
    {"Jacobi", cmd_Jacobi, {"a", "p", "show"},
     "Return the Jacobi symbol (a/p) for an odd p; with the third parameter show, the steps are shown.\n"
     "Jacobi(a,p) or Jacobi(a,p,show)"},
    {"ord_p", cmd_ord_p, {"num1", "base"},
     "Return the p-adic order of the number, i.e., the exponent of the prime p in it.\nord_p(72,2)"},
    {"norm_p", cmd_norm_p, {"num1", "base"},
     "Return the p-adic norm of the number, i.e., p^(-ord_p(num)).\nnorm_p(72,2)"},
};

} // namespace

// The span views the static array, so it stays valid for the whole run of the program.
std::span<const BuiltinCommand> symbol_command_table() { return kCommands; }
