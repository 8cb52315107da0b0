// What the natives share: reading arguments, making answers, and the natives that pass one or
// two texts through a bridge. A native reads a text only from a string or a number: a number
// stands for its decimal text (native_decimal_text), and any other value ends the run with a
// runtime error that names the native and the argument. Integers read from numbers and texts
// are bounded, so no conversion overflows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "value.h"

class BigNumber;

// The text of args[index] into text; false after the runtime error of a wrong argument type.
bool native_text(const char *native, const ScriptValue *args, int index, std::string &text);
// The same without a copy of a string's characters: the view shows them (a number's text is
// written into scratch). The view lasts while the string is reachable.
bool native_text_view(const char *native, const ScriptValue *args, int index, std::string &scratch,
                      std::string_view &text);
// The texts of all argCount arguments, read before any of them is used.
bool native_texts(const char *native, int argCount, const ScriptValue *args, std::vector<std::string> &texts);

// native_texts for a native of integers: a fraction whose denominator divides its numerator
// reads as that integer (12|4 as 3), as the commands read it.
bool native_integer_texts(const char *native, int argCount, const ScriptValue *args, std::vector<std::string> &texts);
// The same for one text in place.
void native_whole_fraction(std::string &text);

// A number written with a printf format for one double ("%g", "%f").
std::string native_number_text(const char *format, double value);
// A number as the engine reads it: the shortest decimal digits that stand for exactly that
// double, without an exponent (1000000d is "1000000", not "1e+06", which the engine refuses);
// "inf" and "nan" as printf writes them; a zero without a sign.
std::string native_decimal_text(double value);

// A number truncated toward zero and held to [-limit, limit]; NaN counts as 0.
int64_t native_truncate(double value, int64_t limit);
// The leading integer of a text as the standard library's atol reads it (blanks, a sign, then
// digits), held to [-limit, limit]; 0 when no digit is read.
int64_t native_leading_integer(const char *text, int64_t limit);

// Spends the run budget of a call that handled this many characters or numbers; false when the
// budget is spent (the run has then ended).
bool native_spend(size_t characters);

// The characters of a string argument; none for any other value.
const char *native_chars(ScriptValue arg);
// An integer argument: the truncated value of a number, the leading integer of a string (as
// atol reads it), fallback for anything else; held to the int range.
int native_int_argument(ScriptValue arg, int fallback);

// A short integer word (an argument of a textual native), or a string argument whose text is a
// short integer of the engine's form (noted in the string, so a loop's counters are read once),
// with its value.
bool native_short_integer(ScriptValue arg, int64_t &value);

// An integer argument from low to high: a number truncated toward zero, or a text read by the
// engine's checked conversion. False when it is neither or out of range; `text` is then what
// the refusal names.
bool native_bounded_argument(ScriptValue arg, int64_t low, int64_t high, int64_t &value, std::string &text);

ScriptValue native_string(std::string_view text);
ScriptValue native_string(const char *text);
inline ScriptValue native_number(double value) {
    return value_from_number(value);
}
// A count, printed with all its digits (a number prints as "%g" does: 203280221 as 2.0328e+08).
inline ScriptValue native_integer(int64_t value) {
    return value_integer_fits(value) ? value_from_integer(value) : native_string(std::to_string(value));
}
// The interned copy of a bridge's answer, after spending the budget of the inputs' and the
// answer's characters; nil when the budget is spent. An answer that is the engine's message
// refusing the input ends the run with it (native_refusal).
ScriptValue native_engine_answer(const char *answer, size_t inputCharacters);
// Ends the run with a native's refusal as its runtime error, as a step whose answer is a
// message ends it: the message and the line, and the message kept as what the run was
// answered with (vm_refusal_text). Nil.
ScriptValue native_refusal(std::string_view message);

// A call typed at the calculator's prompt (runTypedCall) is answered by the native of its name
// only as the calculator's command of that name would answer it; whatever else the native would
// answer there (its own value for arguments the command refuses, its fallback for a count of
// arguments the command does not take, a refusal without the command's frame) the command
// answers instead. The checks hold for the native of `name` while the object lives.
class NativeCommandChecks {
  public:
    explicit NativeCommandChecks(const char *name);
    ~NativeCommandChecks();
    NativeCommandChecks(const NativeCommandChecks &) = delete;
    NativeCommandChecks &operator=(const NativeCommandChecks &) = delete;

  private:
    const char *outer_; // the checks this object replaced
};
// True when the native goes on answering: the checks are off for it, or `alike` says that the
// command of its name takes these arguments. Otherwise false, after the runtime error that
// hands the typed call to the command (printed only while error reports are on).
bool native_as_command(const char *native, bool alike);
// native_engine_answer for a native named as a command: with the checks on, an answer that
// refuses its input (an error, warning or hint text) is the command's to show, in its frame.
ScriptValue native_command_answer(const char *native, const char *answer, size_t inputCharacters);

using UnaryTextBridge = const char *(*)(BigNumber *, const char *);
using BinaryTextBridge = const char *(*)(BigNumber *, const char *, const char *);
// The check a command makes of one argument text (call_arguments.h).
using TextCheck = bool (*)(const std::string &text);
// How a native of real numbers reads a fraction of fraction mode (native_bridge.h): false for
// another text or in another mode.
using FractionReading = bool (*)(BigNumber *, const std::string &fraction, std::string &number);
// A native of one (two) texts answered by a bridge, named as a command that takes one (two)
// arguments, each passing `takes`; any other argument count answers fallback. A fraction of
// fraction mode that `takes` refuses is read as `reading` reads it (its quotient by default).
ScriptValue native_unary(const char *native, int argCount, const ScriptValue *args, UnaryTextBridge bridge,
                         const char *fallback, TextCheck takes, FractionReading reading = nullptr);
ScriptValue native_binary(const char *native, int argCount, const ScriptValue *args, BinaryTextBridge bridge,
                          const char *fallback, TextCheck takes);
