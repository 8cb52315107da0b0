#include "natives/native_support.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bridge/integer_road.h"
#include "bridge/native_bridge.h"
#include "object.h"
#include "text_buffer.h"
#include "tools.h"
#include "vm/vm_internal.h"

namespace {

// A text step of the natives costs like one of the arithmetic: one unit and one more for every
// this many characters.
constexpr size_t BUDGET_CHARACTERS_PER_UNIT = 64;

// The digits from text on, as a magnitude held to limit; text moves past them.
uint64_t leading_digits(const char *&text, uint64_t limit) {
    uint64_t value = 0;
    for (; engine::isDigit(*text); ++text) {
        auto digit = static_cast<uint64_t>(*text - '0');
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return value;
}

// The name of the typed call whose native answers as its command; none outside a typed call.
const char *typed_call_name = nullptr;

} // namespace

NativeCommandChecks::NativeCommandChecks(const char *name) : outer_(typed_call_name) {
    typed_call_name = name;
}

NativeCommandChecks::~NativeCommandChecks() {
    typed_call_name = outer_;
}

bool native_as_command(const char *native, bool alike) {
    if (alike || typed_call_name == nullptr || std::strcmp(native, typed_call_name) != 0) return true;
    // Not the script's error: shown only while error reports are on, as the machine's own.
    vm_script_error("%s: the calculator's command answers this call.", native);
    return false;
}

ScriptValue native_command_answer(const char *native, const char *answer, size_t inputCharacters) {
    if (!native_as_command(native, !isRefusalText(answer))) return VALUE_NIL;
    return native_engine_answer(answer, inputCharacters);
}

bool native_text_view(const char *native, const ScriptValue *args, int index, std::string &scratch,
                      std::string_view &text) {
    ScriptValue arg = args[index];
    if (is_object_kind(arg, OBJ_STRING)) {
        text = string_text_view(value_as_string(arg), scratch);
        return true;
    }
    if (value_is_integer(arg)) { // a textual native's argument: the text the word stands for
        char digits[VALUE_INTEGER_TEXT_MAX];
        scratch.assign(digits, static_cast<size_t>(value_integer_text(value_as_integer(arg), digits)));
        text = scratch;
        return true;
    }
    if (value_is_number(arg)) {
        scratch = native_decimal_text(value_as_number(arg));
        text = scratch;
        return true;
    }
    vm_runtime_error("%s: argument %d is neither a string nor a number.", native, index + 1);
    return false;
}

bool native_text(const char *native, const ScriptValue *args, int index, std::string &text) {
    std::string_view view;
    if (!native_text_view(native, args, index, text, view)) return false;
    if (view.data() != text.data()) text.assign(view);
    return true;
}

bool native_texts(const char *native, int argCount, const ScriptValue *args, std::vector<std::string> &texts) {
    texts.assign(static_cast<size_t>(argCount), std::string());
    for (int i = 0; i < argCount; ++i)
        if (!native_text(native, args, i, texts[static_cast<size_t>(i)])) return false;
    return true;
}

void native_whole_fraction(std::string &text) {
    if (std::string integer; calc_bridge_whole_fraction(vm_engine, text, integer)) text = std::move(integer);
}

bool native_integer_texts(const char *native, int argCount, const ScriptValue *args, std::vector<std::string> &texts) {
    if (!native_texts(native, argCount, args, texts)) return false;
    for (std::string &text : texts) native_whole_fraction(text);
    return true;
}

std::string native_number_text(const char *format, double value) {
    int length = std::snprintf(nullptr, 0, format, value);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, value);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string native_decimal_text(double value) {
    if (!std::isfinite(value)) return native_number_text("%g", value);
    // A zero has no sign to hand on: -0d is 0 (pi(-0d) was refused as a negative bound).
    if (value == 0.0) return "0";
    // The shortest digits that read back as the same double, never with an exponent.
    char digits[400]; // DBL_MAX has 309 digits before the point, the smallest denormal 767 after
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    if (error != std::errc()) return native_number_text("%g", value);
    return std::string(digits, end);
}

int64_t native_truncate(double value, int64_t limit) {
    if (std::isnan(value)) return 0;
    // Compared as doubles first, so that no value outside the range is ever converted.
    auto bound = static_cast<double>(limit);
    if (value <= -bound) return -limit;
    if (value >= bound) return limit;
    return static_cast<int64_t>(value);
}

int64_t native_leading_integer(const char *text, int64_t limit) {
    while (engine::isSpace(*text)) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    auto magnitude = static_cast<int64_t>(leading_digits(text, static_cast<uint64_t>(limit)));
    return negative ? -magnitude : magnitude;
}

bool native_spend(size_t characters) {
    return vm_spend(1 + characters / BUDGET_CHARACTERS_PER_UNIT);
}

ScriptValue native_string(std::string_view text) {
    return value_from_object(string_copy(text.data(), static_cast<int>(text.size())));
}

ScriptValue native_string(const char *text) {
    return value_from_object(string_copy(text, static_cast<int>(std::strlen(text))));
}

const char *native_chars(ScriptValue arg) {
    return is_object_kind(arg, OBJ_STRING) ? string_chars(value_as_string(arg)) : nullptr;
}

bool native_short_integer(ScriptValue arg, int64_t &value) {
    if (value_is_integer(arg)) {
        value = value_as_integer(arg);
        return true;
    }
    if (!is_object_kind(arg, OBJ_STRING)) return false;
    StringObject *s = value_as_string(arg);
    if (s->integerForm == INTEGER_FORM_UNKNOWN) s->integerForm = integer_form(s->chars, s->length, &s->integer);
    value = s->integer;
    return s->integerForm == INTEGER_FORM_SHORT;
}

int native_int_argument(ScriptValue arg, int fallback) {
    if (value_is_number(arg)) return static_cast<int>(native_truncate(value_as_number(arg), INT_MAX));
    if (const char *chars = native_chars(arg)) return static_cast<int>(native_leading_integer(chars, INT_MAX));
    return fallback;
}

bool native_bounded_argument(ScriptValue arg, int64_t low, int64_t high, int64_t &value, std::string &text) {
    if (is_object_kind(arg, OBJ_STRING)) {
        std::string scratch;
        text.assign(string_text_view(value_as_string(arg), scratch));
        return checkedInt64(text, low, high, value);
    }
    if (value_is_integer(arg)) {
        char digits[VALUE_INTEGER_TEXT_MAX];
        text.assign(digits, static_cast<size_t>(value_integer_text(value_as_integer(arg), digits)));
        value = value_as_integer(arg);
        return value >= low && value <= high;
    }
    if (!value_is_number(arg)) {
        text.clear();
        return false;
    }
    const double number = value_as_number(arg);
    text = native_number_text("%g", number);
    const double whole = std::trunc(number); // false for NaN below
    constexpr double kExactLimit = 9.0e15; // integers below it convert exactly both ways
    if (!(std::fabs(whole) < kExactLimit)) return false;
    if (whole < static_cast<double>(low) || whole > static_cast<double>(high)) return false;
    value = static_cast<int64_t>(whole);
    return true;
}

ScriptValue native_engine_answer(const char *answer, size_t inputCharacters) {
    size_t length = std::strlen(answer);
    if (!native_spend(inputCharacters + length)) return VALUE_NIL;
    // The engine refused the input ("Warning> n is too big."): its message is no value.
    if (isMessageText(std::string_view(answer, length))) return native_refusal(std::string_view(answer, length));
    return value_from_object(string_copy(answer, static_cast<int>(length)));
}

ScriptValue native_refusal(std::string_view message) {
    vm_refusal(message.data(), static_cast<int>(message.size()));
    return VALUE_NIL;
}

ScriptValue native_unary(const char *native, int argCount, const ScriptValue *args, UnaryTextBridge bridge,
                         const char *fallback, TextCheck takes, FractionReading reading) {
    if (!native_as_command(native, argCount == 1)) return VALUE_NIL;
    if (argCount != 1) return native_string(fallback);
    std::string x;
    if (!native_text(native, args, 0, x)) return VALUE_NIL;
    // A fraction of fraction mode is the number it is, for a native of real numbers; so is one
    // in every mode in the argument of another command's typed call, as that call's own command
    // reads it (binom(pi(25|6),1) is binom(2,1)).
    if (reading == nullptr) reading = calc_bridge_fraction_quotient;
    const bool nested = typed_call_name != nullptr && std::strcmp(native, typed_call_name) != 0;
    if (std::string number; !takes(x) &&
                            (reading(vm_engine, x, number) ||
                             (nested && calc_bridge_any_fraction_quotient(vm_engine, x, number))) &&
                            takes(number))
        x = std::move(number);
    if (!native_as_command(native, takes(x))) return VALUE_NIL;
    return native_command_answer(native, bridge(vm_engine, x.c_str()), x.size());
}

ScriptValue native_binary(const char *native, int argCount, const ScriptValue *args, BinaryTextBridge bridge,
                          const char *fallback, TextCheck takes) {
    if (!native_as_command(native, argCount == 2)) return VALUE_NIL;
    if (argCount != 2) return native_string(fallback);
    std::vector<std::string> texts;
    if (!native_integer_texts(native, argCount, args, texts)) return VALUE_NIL;
    if (!native_as_command(native, takes(texts[0]) && takes(texts[1]))) return VALUE_NIL;
    return native_command_answer(native, bridge(vm_engine, texts[0].c_str(), texts[1].c_str()),
                                 texts[0].size() + texts[1].size());
}
