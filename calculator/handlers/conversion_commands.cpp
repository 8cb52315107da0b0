// The number-base, digit and rounding commands: each cuts one or two number texts, checks
// them and answers the engine's rewrite of them.
#include <string>

#include "Calculator.h"
#include "arith/arithmetic.h"
#include "engine/number_text.h"
#include "arith/guard_digits.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "mode_word.h"
#include "polynomial/infix_door.h"
#include "tools.h"

namespace {

using Rewrite = std::string (*)(BigNumber &core, const std::string &argument);

// The bases a positional text can be written in: digits 0-9, then a-z.
constexpr int64_t kLowestBase = 2;
constexpr int64_t kHighestBase = 36;


void answerRounding(std::ostream &out, Calculator &calculator, const std::string &argument, Rewrite rewrite) {
    // An expression of numbers is rounded at its exact value: in fraction mode (1|2+1|3) and for a
    // fraction (33|10) as the fraction road gives it, and in numerical mode where it has one
    // (floor((1/3)*3) is 1, whatever digits the product of rounded thirds ends in). One road each.
    std::string exact;
    const bool fractionRoad = (calculator.core.getMode() & kFractionBit) || argument.find('|') != std::string::npos;
    if (!isRealArgument(argument) &&
        (fractionRoad ? exactArgumentValue(calculator, argument, exact)
                      : isInfixValid(argument) && exactFraction(calculator.core, argument, exact))) {
        if (exact.ends_with("|1")) exact.resize(exact.size() - 2);
        if (exact.find('|') != std::string::npos)
            return writeAnswer(out, rewrite(calculator.core, roundingTwin(calculator.core, exact)));
        return writeAnswer(out, rewrite(calculator.core, exact));
    }
    // An expression of numbers (7/2) is rounded at its value, as computed.
    std::string value;
    if (functionOfExpression(calculator, argument, [&](const std::string &x) { return rewrite(calculator.core, x); },
                             value))
        return writeAnswer(out, value);
    // A text that is no number is refused: its hint is the whole answer.
    if (!isRealArgument(argument)) return writeHint(out, argument, Hint::TakenAsString);
    writeAnswer(out, rewrite(calculator.core, argument));
}

void cmd_round(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string x;
    if (!getParenArgument(calculator, x, out)) return;
    readBackMinus(x, 2);
    answerRounding(out, calculator, x, [](BigNumber &core, const std::string &a) { return round_real(core, a); });
}

// ceil and floor read the typed line, where a minus stands as typed.
void answerTypedRounding(Calculator &calculator, Rewrite rewrite) {
    std::ostream &out = startAnswer(calculator);
    std::string x;
    if (!closedRest(calculator.inputLine, x, Close::Last)) return writeShapeHint(out);
    answerRounding(out, calculator, x, rewrite);
}

void cmd_ceil(Calculator &calculator) {
    answerTypedRounding(calculator, [](BigNumber &core, const std::string &a) { return ceil_real(core, a); });
}

void cmd_floor(Calculator &calculator) {
    answerTypedRounding(calculator, [](BigNumber &core, const std::string &a) { return floor_real(core, a); });
}

void cmd_trimzeros(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string x;
    if (!getParenArgument(calculator, x, out)) return;
    x = commandArgument(calculator, x);
    if (!isRealArgument(x)) return writeHint(out, x, Hint::NonDigit);
    writeAnswer(out, trimZeros(x));
}

bool isBinary(const std::string &x) { return hasDigit(x) && isBinaryString(x); }

void cmd_xor(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string a, b;
    if (!twoArguments(calculator.commandText, a, b, Close::First)) return writeShapeHint(out);
    // bits only: a sign or a point has no bit to pair with (xor(1.1,1) was 100)
    if (!isDigitsArgument(a) || !isDigitsArgument(b) || !isBinary(a) || !isBinary(b))
        return writeHint(out, a, b, Hint::NotBinary);
    writeAnswer(out, binary_xor(calculator.core, a, b));
}

// The argument of a call of one: whole where the call's ")" ends the line ((9/8)*(8/12)*12
// holds brackets of its own), else up to the first ")"; not empty.
bool oneArgument(const std::string &text, std::string &x) {
    return (closedRest(text, x, Close::First) || firstBracketArgument(text, x)) && !x.empty();
}

// The commands of one first-bracket argument: the checks in order, then the rewrite.
struct Check {
    bool (*passes)(const std::string &argument);
    Hint hint;
};

// What the argument of a command is: a decimal number, which an expression stands for by its
// value (decimal2hex(10^40)), or a text in another base, taken as written, or so with a minus
// typed before it (-0xff).
enum class Argument { Decimal, Written, Signed };

void answerFirstBracket(Calculator &calculator, std::initializer_list<Check> checks, Rewrite rewrite,
                        Argument argument = Argument::Written) {
    std::ostream &out = startAnswer(calculator);
    std::string x;
    if (!oneArgument(calculator.commandText, x)) return writeShapeHint(out);
    if (argument == Argument::Decimal) x = commandArgument(calculator, x);
    if (argument == Argument::Signed) readBackMinus(x);
    for (const Check &check : checks)
        if (!check.passes(x)) return writeHint(out, x, check.hint);
    writeAnswer(out, rewrite(calculator.core, x));
}

bool isSignedDigits(const std::string &x) { return engine::isIntegerText(x); }
bool isAnything(const std::string &) { return true; }

void cmd_octal2decimal(Calculator &calculator) {
    answerFirstBracket(calculator, {{isAnything, Hint::NonDigit}},
                       [](BigNumber &core, const std::string &x) { return octal_to_decimal(core, x); },
                       Argument::Signed);
}

void cmd_hex2decimal(Calculator &calculator) {
    answerFirstBracket(calculator, {{isAnything, Hint::NonDigit}},
                       [](BigNumber &core, const std::string &x) { return hex_to_decimal(core, x); },
                       Argument::Signed);
}

void cmd_decimal2octal(Calculator &calculator) {
    answerFirstBracket(calculator, {{isSignedDigits, Hint::NotDecimalNumber}},
                       [](BigNumber &core, const std::string &x) { return decimal_to_octal(core, x); },
                       Argument::Decimal);
}

void cmd_decimal2hex(Calculator &calculator) {
    answerFirstBracket(calculator, {{isSignedDigits, Hint::NotDecimalInteger}},
                       [](BigNumber &core, const std::string &x) { return decimal_to_hex(core, x); },
                       Argument::Decimal);
}

void cmd_decimal2binary(Calculator &calculator) {
    answerFirstBracket(calculator, {{isRealArgument, Hint::NotDecimalNumber}},
                       [](BigNumber &core, const std::string &x) { return decimal_to_binary(core, x); },
                       Argument::Decimal);
}

void cmd_binary2decimal(Calculator &calculator) {
    answerFirstBracket(calculator, {{isRealArgument, Hint::NonDigit}, {isBinary, Hint::NotBinary}},
                       [](BigNumber &core, const std::string &x) { return binary_to_decimal(core, x); });
}

void cmd_binary2graycode(Calculator &calculator) {
    answerFirstBracket(calculator, {{isDigitsArgument, Hint::NonDigit}, {isBinary, Hint::NotBinary}},
                       [](BigNumber &core, const std::string &x) { return binary_to_gray(core, x); });
}

void cmd_graycode2binary(Calculator &calculator) {
    answerFirstBracket(calculator, {{isDigitsArgument, Hint::NonDigit}, {isBinary, Hint::NotBinary}},
                       [](BigNumber &core, const std::string &x) { return gray_to_binary(core, x); });
}

// decimal2any and any2decimal: a number and its base, 2 to 36 (the engine would divide by 0
// or 1 for a smaller base).
using BaseRewrite = std::string &(*)(BigNumber &, const std::string &x, const std::string &p);

void answerBase(Calculator &calculator, BaseRewrite rewrite, Argument argument) {
    std::ostream &out = startAnswer(calculator);
    std::string number, base;
    if (!twoArguments(calculator.commandText, number, base, Close::First) || number.empty())
        return writeShapeHint(out);
    if (argument == Argument::Decimal) number = commandArgument(calculator, number);
    base = commandArgument(calculator, base);
    readBackMinus(number);
    if (!isDigitsArgument(base)) return writeHint(out, base, Hint::NonDigit);
    int64_t radix = 0;
    if (!boundedInteger(out, base, kLowestBase, kHighestBase, radix)) return;
    writeAnswer(out, rewrite(calculator.core, number, std::to_string(radix)));
}

void cmd_decimal2any(Calculator &calculator) {
    answerBase(calculator, &decimal_to_base, Argument::Decimal);
}
void cmd_any2decimal(Calculator &calculator) {
    answerBase(calculator, &base_to_decimal, Argument::Written);
}

// decimalToFraction and decimal2fraction: a decimal, or an expression evaluated first.
using FractionRewrite = std::string (*)(BigNumber &, const std::string &x);

void answerFraction(Calculator &calculator, FractionRewrite rewrite) {
    std::ostream &out = startAnswer(calculator);
    std::string x;
    if (!oneArgument(calculator.commandText, x)) return writeShapeHint(out);
    if (!isRealArgument(x)) {
        if (!isInfixValid(x)) return writeHint(out, x, Hint::NotDecimalNumber);
        const std::string value = valueWithGuardDigits(calculator.core, [&] {
            std::string v;
            EvalInfixExprNoOutput(calculator.core, x, v, 0);
            return v;
        });
        // An expression without a value (a division by zero) answers the engine's message.
        if (!isRealArgument(value)) return writeAnswer(out, value);
        x = value;
    }
    writeAnswer(out, rewrite(calculator.core, x));
}

void cmd_decimalToFraction(Calculator &calculator) { answerFraction(calculator, &decimal_to_fraction); }
void cmd_decimal2fraction(Calculator &calculator) { answerFraction(calculator, &decimal_to_fraction2); }

constexpr BuiltinCommand kCommands[] = {
    {"any2decimal", cmd_any2decimal, {"num1", "base"},
     "Convert a number of the given base (at most 36) to decimal.\n任意进制转十进制\n\nExample: any2decimal(zz,36)"},
    {"binary2decimal", cmd_binary2decimal, {"binary"},
     "Convert binary to decimal.\n二进制转十进制\n\nExample: binary2decimal(1010)"},
    {"binary2graycode", cmd_binary2graycode, {"binary"},
     "Convert binary to Gray code.\n二进制转格雷码\n\nExample: binary2graycode(10110)"},
    {"ceil", cmd_ceil, {"num"},
     "The ceil function ceil(x) returns the smallest integer value which is greater than or equal to x, i.e., [x] "
     "when x is an integer or returns [x]+1 otherwise.", ScriptTwin::Native},
    {"decimal2any", cmd_decimal2any, {"num1", "base"},
     "Convert decimal to the given base (at most 36).\n十进制转任意进制\n\nExample: decimal2any(1295,36)"},
    {"decimal2binary", cmd_decimal2binary, {"num"},
     "Convert decimal to binary.\n十进制转二进制\n\nExample: decimal2binary(10.625)"},
    {"decimal2fraction", cmd_decimal2fraction, {"num"},
     "Convert a decimal to a mixed fraction and an improper fraction.\n小数转带分数和假分数\n\nExample: "
     "decimal2fraction(2.5)"},
    {"decimal2hex", cmd_decimal2hex, {"num"},
     "Convert decimal to hexadecimal.\n十进制转十六进制\n\nExample: decimal2hex(255)"},
    {"decimal2octal", cmd_decimal2octal, {"num"},
     "Convert decimal to octal.\n十进制转八进制\n\nExample: decimal2octal(255)"},
    {"decimalToFraction", cmd_decimalToFraction, {"num"},
     "Convert a decimal to a fraction.\n小数转分数\n\nExample: decimalToFraction(0.75)"},
    {"floor", cmd_floor, {"num"},
     "The floor function floor(x) returns the largest integer value which is less than or equal to x, i.e., [x].",
     ScriptTwin::Native},
    {"graycode2binary", cmd_graycode2binary, {"binary"}, "Convert Gray code to binary.\n格雷码转二进制"},
    {"hex2decimal", cmd_hex2decimal, {"num"},
     "Convert hexadecimal to decimal.\n十六进制转十进制\n\nExample: hex2decimal(0xff)"},
    {"octal2decimal", cmd_octal2decimal, {"num"},
     "Convert octal to decimal.\n八进制转十进制\n\nExample: octal2decimal(0377)"},
    {"round", cmd_round, {"string"}, "round(3.14)=3; round(-3.14)=-3; round(-3.5)=-4", ScriptTwin::Native},
    {"trimzeros", cmd_trimzeros, {"num"},
     "Remove the leading and the trailing zeros of the number.\ntrimzeros(000.0900) will return 0.09"},
    {"xor", cmd_xor, {"num1", "num2"},
     "Return the bitwise exclusive or of two binary numbers.\nxor(10110,1101)"},
};

} // namespace

std::span<const BuiltinCommand> conversion_command_table() { return kCommands; }
