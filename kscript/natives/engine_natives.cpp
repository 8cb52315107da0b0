// The natives of the engine's settings and of its arithmetic and elementary functions.
#include <cstdio>
#include <climits>
#include <ctime>
#include <string>
#include <vector>

#include "BigNumber.h"
#include "bridge/engine_bridge.h"
#include "bridge/native_bridge.h"
#include "engine/engine.h"
#include "call_arguments.h"
#include "expr/evaluation.h"
#include "natives/native_functions.h"
#include "natives/native_support.h"
#include "tools.h"
#include "vm/vm.h"

using engine::isNegative;

namespace {

constexpr int DEFAULT_PRECISION = 8;
constexpr int SQUARE_ROOT = 2;

// An angle given as a number is in degrees: its "%f" text and the engine's degree mark "d".
// The commands take one angle of any text.
ScriptValue angle_native(const char *native, int argCount, const ScriptValue *args, UnaryTextBridge bridge) {
    const bool text = argCount == 1 && (native_chars(args[0]) != nullptr || value_is_number(args[0]));
    if (!native_as_command(native, text)) return VALUE_NIL;
    if (argCount != 1) return native_string("error");
    std::string angle;
    if (const char *chars = native_chars(args[0])) {
        angle = chars;
    } else if (value_is_number(args[0])) {
        angle = native_number_text("%f", value_as_number(args[0])) + "d";
    } else {
        return native_string("err");
    }
    return native_command_answer(native, bridge(vm_engine, angle.c_str()), angle.size());
}

// The commands of ln and pi see a minus as the interpreter writes it, "0-x", which is no
// number: they refuse a negative argument.
bool isUnsignedReal(const std::string &x) {
    return isRealArgument(x) && !isNegative(x);
}

bool isPiArgument(const std::string &x) {
    return x.empty() || isUnsignedReal(x);
}

// The radicand of sqrt and sqrtn: a number or a fraction behind at most one minus sign.
bool isRadicand(const std::string &x) {
    return isRealOrFraction(isNegative(x) ? x.substr(1) : x);
}

// sqrt(x) and sqrt(x, n), also named sqrtn. A number x goes as its "%f" text. The command
// sqrt takes one radicand, sqrtn one and a degree written in digits, from 1 on.
ScriptValue root_native(const char *native, int commandCount, int argCount, ScriptValue *args) {
    if (!native_as_command(native, argCount == commandCount)) return VALUE_NIL;
    if (argCount == 0) return native_string("0");
    std::string x;
    if (const char *chars = native_chars(args[0])) {
        x = chars;
    } else if (value_is_number(args[0])) {
        x = native_number_text("%f", value_as_number(args[0]));
    } else {
        return native_as_command(native, false) ? native_string("0") : VALUE_NIL;
    }
    // A zero has no sign to keep: the root of -0 is 0, not -0.00000000.
    if (isNegative(x) && engine::isZeroValue(x)) x.erase(0, 1);
    // A degree past the int range is refused rather than held to it; the engine answers for
    // degrees below 1.
    int64_t degree = SQUARE_ROOT;
    std::string text;
    if (argCount >= 2 && (native_chars(args[1]) != nullptr || value_is_number(args[1])) &&
        !native_bounded_argument(args[1], INT_MIN, INT_MAX, degree, text)) {
        if (!native_as_command(native, false)) return VALUE_NIL;
        return native_refusal(integerRangeMessage(text, INT_MIN, INT_MAX));
    }
    // The command sqrtn takes the root of degree 2 by the general rule, which writes some roots
    // otherwise than the square root here does (sqrtn(1,2) is 1 there): that call is the command's.
    const bool degreeTaken =
        argCount < 2 || (isDigitsArgument(text) && degree >= 1 && degree != SQUARE_ROOT);
    // A complex number has its principal square root (sqrt(sqrt(-4)) is 1+i).
    const bool complexSquareRoot = argCount < 2 && isComplexNumberText(x);
    if (!native_as_command(native, (isRadicand(x) || complexSquareRoot) && degreeTaken)) return VALUE_NIL;
    return native_command_answer(native, calc_bridge_sqrtn(vm_engine, x.c_str(), static_cast<int>(degree)), x.size());
}

} // namespace

ScriptValue native_clock(int, ScriptValue *) {
    return native_number(static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
}

// The sum of the texts, from "0" on, divided by their count ("0" by "0" without any).
ScriptValue native_avg(int argCount, ScriptValue *args) {
    std::vector<std::string> texts;
    if (!native_texts("avg", argCount, args, texts)) return VALUE_NIL;
    std::string sum = "0";
    size_t characters = 0;
    for (const std::string &text : texts) {
        sum = calc_bridge_add(vm_engine, sum.c_str(), text.c_str());
        characters += text.size() + sum.size();
        if (isMessageText(sum)) return native_refusal(sum); // a step that failed ends the sum
    }
    std::string count = std::to_string(argCount);
    return native_engine_answer(calc_bridge_divide(vm_engine, sum.c_str(), count.c_str()), characters);
}

// No argument sets the precision back to its default; a count below 1 changes nothing.
ScriptValue native_setprecision(int argCount, ScriptValue *args) {
    // A count past the engine's cap, or no integer, is refused and changes nothing; no value
    // (or nil) sets the default. The command takes no count or one count in digits.
    int64_t digits = DEFAULT_PRECISION;
    std::string text;
    const bool counted = argCount > 0 && (native_chars(args[0]) != nullptr || value_is_number(args[0]));
    const bool bounded = !counted || native_bounded_argument(args[0], 1, precisionCap(), digits, text);
    if (!native_as_command("setprecision", argCount == 0 || (argCount == 1 && counted && bounded &&
                                                              isDigitsArgument(text))))
        return VALUE_NIL;
    if (!bounded) return native_refusal(integerRangeMessage(text, 1, precisionCap()));
    return native_number(calc_bridge_setprecision(vm_engine, static_cast<int>(digits)));
}

ScriptValue native_setmode(int argCount, ScriptValue *args) {
    int mode = argCount == 1 ? native_int_argument(args[0], 0) : 0;
    return native_number(calc_bridge_setmode(vm_engine, mode));
}

ScriptValue native_sqrt(int argCount, ScriptValue *args) {
    return root_native("sqrt", 1, argCount, args);
}

ScriptValue native_sqrtn(int argCount, ScriptValue *args) {
    return root_native("sqrtn", 2, argCount, args);
}

// The commands of rounding take one number (ceil and floor read the minus as typed, round
// reads it back).
ScriptValue native_floor(int argCount, ScriptValue *args) {
    return native_unary("floor", argCount, args, calc_bridge_floor, "Usage: floor(x)", isRealArgument,
                        calc_bridge_rounding_twin);
}

ScriptValue native_ceil(int argCount, ScriptValue *args) {
    return native_unary("ceil", argCount, args, calc_bridge_ceil, "Usage: ceil(x)", isRealArgument,
                        calc_bridge_rounding_twin);
}

ScriptValue native_round(int argCount, ScriptValue *args) {
    return native_unary("round", argCount, args, calc_bridge_round, "Usage: round(x)", isRealArgument,
                        calc_bridge_rounding_twin);
}

// The command computes the binomial of two digit texts and answers any other pair itself; in
// an expression a number and a whole number have their binomial, other texts none.
ScriptValue native_binom(int argCount, ScriptValue *args) {
    return native_binary("binom", argCount, args, calc_bridge_binom, "0", isDigitsArgument);
}

// x! with one argument, the falling product x (x-1) ... y with two. The command takes x! of
// digits only.
ScriptValue native_factorial(int argCount, ScriptValue *args) {
    if (!native_as_command("factorial", argCount == 1)) return VALUE_NIL;
    if (argCount != 1 && argCount != 2) return native_string("0");
    std::vector<std::string> texts;
    if (!native_integer_texts("factorial", argCount, args, texts)) return VALUE_NIL;
    const std::string &x = texts[0];
    if (!native_as_command("factorial", isDigitsArgument(x))) return VALUE_NIL;
    // 0! = 1, the empty product (the falling product from 0 down to 1 has no factor).
    if (argCount == 1 && !x.empty() && x.find_first_not_of('0') == std::string::npos) return native_string("1");
    const std::string y = argCount == 2 ? texts[1] : "1";
    return native_command_answer("factorial", calc_bridge_factorial(vm_engine, x.c_str(), y.c_str()),
                                 x.size() + y.size());
}

ScriptValue native_sin(int argCount, ScriptValue *args) {
    return angle_native("sin", argCount, args, calc_bridge_sin);
}

ScriptValue native_cos(int argCount, ScriptValue *args) {
    return angle_native("cos", argCount, args, calc_bridge_cos);
}

ScriptValue native_tan(int argCount, ScriptValue *args) {
    return angle_native("tan", argCount, args, calc_bridge_tan);
}

ScriptValue native_cot(int argCount, ScriptValue *args) {
    return angle_native("cot", argCount, args, calc_bridge_cot);
}

ScriptValue native_ln(int argCount, ScriptValue *args) {
    return native_unary("ln", argCount, args, calc_bridge_ln, "error", isUnsignedReal);
}

// The command log is the natural logarithm too, and so is its twin.
ScriptValue native_log(int argCount, ScriptValue *args) {
    return native_unary("log", argCount, args, calc_bridge_ln, "error", isUnsignedReal);
}

// The command answers e^0 for nothing between the brackets and reads a minus back.
ScriptValue native_exp(int argCount, ScriptValue *args) {
    return native_unary("exp", argCount, args, calc_bridge_exp, "error", isRealArgument);
}

// pi() is the constant to the engine's precision, pi(x) the number of primes up to x.
ScriptValue native_pi(int argCount, ScriptValue *args) {
    if (argCount == 0) return native_command_answer("pi", calc_bridge_pi(vm_engine, ""), 0);
    return native_unary("pi", argCount, args, calc_bridge_pi, "error", isPiArgument);
}
