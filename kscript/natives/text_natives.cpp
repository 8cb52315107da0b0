// The natives of texts: the length, one character, and texts cut after a count of characters.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "natives/native_functions.h"
#include "natives/native_support.h"
#include "object.h"
#include "text_helpers.h"

namespace {

// Counts and positions read from arguments stay far inside the 64-bit range, so that a count
// plus one never overflows.
constexpr int64_t COUNT_LIMIT = INT64_C(1) << 62;

// A count or position: the truncated value of a number or the integer a text holds (its sign
// kept, "-1" is -1), 0 for anything else. An integer past the range is held to it with its
// sign, as a number is: a count of 10^20 keeps the whole text, it does not count as 0.
int64_t count_argument(ScriptValue arg) {
    if (value_is_number(arg)) return native_truncate(value_as_number(arg), COUNT_LIMIT);
    int64_t count = 0;
    if (native_short_integer(arg, count)) return count; // a loop's counter, read once
    std::string text;
    if (native_bounded_argument(arg, -COUNT_LIMIT, COUNT_LIMIT, count, text)) return count;
    if (!engine::isIntegerText(text)) return 0;
    return text[0] == '-' ? -COUNT_LIMIT : COUNT_LIMIT;
}

// A position: the truncated value of a number, or the integer a text holds; anything else
// counts as 0. False for a number that names no position at all (NaN) or an integer past the
// range of every count, however many digits it has.
bool index_argument(ScriptValue arg, int64_t &index) {
    index = 0;
    if (value_is_number(arg)) {
        if (std::isnan(value_as_number(arg))) return false;
        index = native_truncate(value_as_number(arg), COUNT_LIMIT);
        return true;
    }
    if (native_short_integer(arg, index)) return true;
    std::string text;
    if (native_bounded_argument(arg, -COUNT_LIMIT, COUNT_LIMIT, index, text)) return true;
    index = 0;
    return !engine::isIntegerText(text);
}

ScriptValue index_out_of_range(const char *native) {
    return native_refusal(std::string(native) + ": index out of range.");
}

bool within(int64_t position, std::string_view text) {
    return position >= 0 && static_cast<uint64_t>(position) < text.size();
}

// The answer that is the whole text: the argument itself when it is a string (strings are
// interned, so a copy would be that same string).
ScriptValue whole_text(ScriptValue arg, std::string_view text) {
    return is_object_kind(arg, OBJ_STRING) ? arg : native_string(text);
}

} // namespace

// The natives read their text argument where it lies: a character or a start of a long text
// costs what it takes, not a copy of the whole text.

ScriptValue native_length(int argCount, ScriptValue *args) {
    if (argCount != 1) return native_string("0");
    std::string scratch;
    std::string_view s;
    if (!native_text_view("length", args, 0, scratch, s)) return VALUE_NIL;
    return native_integer(static_cast<int64_t>(s.size()));
}

// ith_char(s) is the first character, ith_char(s, i) character i (i a number, or a string of
// digits; anything else counts as 0). An i that names no character of s (past its end,
// negative, or past every count) ends the run: a blank in its place would read as a character.
ScriptValue native_ith_char(int argCount, ScriptValue *args) {
    // A string read at a loop's counter, as the general road below reads it, without its steps.
    if (argCount == 2 && is_object_kind(args[0], OBJ_STRING) && value_is_integer(args[1])) {
        StringObject *s = value_as_string(args[0]);
        const int64_t i = value_as_integer(args[1]);
        if (i >= 0 && i < s->length) return value_from_object(string_copy(string_chars(s) + i, 1));
        return index_out_of_range("ith_char");
    }
    if (argCount == 0 || argCount > 2) return native_number(0);
    std::string scratch;
    std::string_view s;
    if (!native_text_view("ith_char", args, 0, scratch, s)) return VALUE_NIL;
    int64_t i = 0;
    if (argCount == 2 && !index_argument(args[1], i)) return index_out_of_range("ith_char");
    if (!within(i, s)) return index_out_of_range("ith_char");
    return native_string(s.substr(static_cast<size_t>(i), 1));
}

// The first k characters of s; all of s for a negative k or one past its end.
ScriptValue native_Shorten(int argCount, ScriptValue *args) {
    if (argCount != 2) return native_string("Usage: Shorten(s,5d)\n\twhere s is string, 5d means number 5");
    std::string scratch;
    std::string_view s;
    if (!native_text_view("Shorten", args, 0, scratch, s)) return VALUE_NIL;
    int64_t k = count_argument(args[1]);
    if (k >= 0 && static_cast<uint64_t>(k) < s.size()) return native_string(s.substr(0, static_cast<size_t>(k)));
    return whole_text(args[0], s);
}

// s with at most k characters behind its first point; a text without a point keeps its first
// k + 1 characters. A negative k leaves s whole.
ScriptValue native_truncate(int argCount, ScriptValue *args) {
    if (argCount != 2) return native_string("Usage: truncate(s,5d)\n\twhere s is string, 5d means number 5");
    std::string scratch;
    std::string_view s;
    if (!native_text_view("truncate", args, 0, scratch, s)) return VALUE_NIL;
    int64_t k = count_argument(args[1]);
    if (k < 0) return whole_text(args[0], s);
    auto keep = static_cast<uint64_t>(k) + 1;
    size_t point = s.find('.');
    if (point != std::string_view::npos) keep += point;
    if (keep < s.size()) return native_string(s.substr(0, static_cast<size_t>(keep)));
    return whole_text(args[0], s);
}
