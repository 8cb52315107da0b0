// The small text helpers of the engine and the layers above, each written once: character
// classes, digit and integer-text tests, blanks, quotes and brackets, integer <-> text.
// Character classes are ASCII only: a byte of 128 or more is neither a digit nor a letter
// nor a blank, whatever the locale.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <sstream>
#include <string>
#include <string_view>

#include "kernels/kernels.h"

namespace engine {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A character of a name: a letter, a digit or '_'.
inline bool isNameChar(char c) { return isLetter(c) || isDigit(c) || c == '_'; }
// The blanks of the C locale: ' ', '\t', '\n', '\v', '\f' and '\r'.
inline bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// c is one of the characters of the NUL-terminated set (the NUL itself never is).
inline bool inSet(const char *set, char c) { return c != '\0' && std::strchr(set, c) != nullptr; }

inline bool startsWith(std::string_view t, char c) { return !t.empty() && t[0] == c; }
inline bool isNegative(std::string_view t) { return startsWith(t, '-'); }

// The text without one leading '+' or '-'.
inline std::string_view unsignedPart(std::string_view t) {
    return !t.empty() && (t[0] == '+' || t[0] == '-') ? t.substr(1) : t;
}

// The decimal digits of v, zero-padded on the left to at least `width` characters.
inline std::string decimalText(uint64_t v, size_t width = 1) {
    char buf[20];
    size_t i = sizeof buf;
    do {
        buf[--i] = char('0' + v % 10);
        v /= 10;
    } while (v);
    size_t digits = sizeof buf - i;
    std::string out(width > digits ? width - digits : 0, '0');
    out.append(buf + i, digits);
    return out;
}

}  // namespace engine

// Every character a digit; the empty text counts. Sixteen bytes and more go to the kernels' scan.
inline bool isAllDigits(std::string_view text) {
    if (text.size() >= 16) return kernels::active().all_digits(text.data(), text.size());
    for (char c : text)
        if (!engine::isDigit(c)) return false;
    return true;
}
// The first place in the text of a character of `set`, or npos: one search for each character
// of the set, each within what the ones before left, where find_first_of asks memchr of the whole
// set at every character of the text (which numbers of many digits feel).
inline size_t findAnyOf(std::string_view text, std::string_view set) {
    size_t first = std::string_view::npos;
    for (char c : set) first = std::min(first, text.substr(0, first).find(c));
    return first;
}
// Whether the text holds '|' or '/', a fraction's bar: one pass for both (every cell of a
// matrix answer is looked at here before it is shown).
inline bool hasFractionBar(std::string_view text) {
    if (text.size() >= 16) return kernels::active().has_fraction_bar(text.data(), text.size());
    for (char c : text)
        if (c == '|' || c == '/') return true;
    return false;
}
// A text stream about to take `more` bytes at its end gets the room for them at once: a long
// answer then lands in one buffer of its size rather than in a string that doubles, copying
// what it holds (and faulting in fresh pages) at every step. Other streams are left as they are.
inline void reserveStreamRoom(std::ostream &out, size_t more) {
    auto *buffer = dynamic_cast<std::stringbuf *>(out.rdbuf());
    if (buffer == nullptr || more < (size_t(64) << 10)) return; // a short text grows cheaply
    const auto read = buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    const auto write = buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::out);
    if (write < 0) return; // not written to
    std::string text = std::move(*buffer).str(); // moved out, not copied
    try {
        if (more <= text.max_size() - text.size()) text.reserve(text.size() + more);
    } catch (const std::bad_alloc &) {
        // no room to spare: the text goes back as it was and grows (or fails) as it is written
    }
    buffer->str(std::move(text));
    buffer->pubseekpos(write, std::ios_base::out);
    if (read >= 0) buffer->pubseekpos(read, std::ios_base::in);
}
// At least one digit anywhere: the number tests take "", a lone sign or a lone point otherwise.
inline bool hasDigit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }
// An optional sign, then digits; a lone sign and the empty text count.
bool isSignedInteger(const std::string &text);

namespace engine {

// An optional sign, then at least one digit (isSignedInteger without the lone sign and the
// empty text).
inline bool isIntegerText(std::string_view t) {
    std::string_view u = unsignedPart(t);
    return !u.empty() && isAllDigits(u);
}

// An integer text whose value is zero ("0", "-00", "+0").
inline bool isZeroInteger(std::string_view t) {
    std::string_view u = unsignedPart(t);
    return !u.empty() && u.find_first_not_of('0') == std::string_view::npos;
}

}  // namespace engine

void trim(std::string &text);          // leading and trailing ' ' only
void deleteBlanks(std::string &text);  // every ' '
bool stripQuotes(std::string &text);   // one enclosing pair of "" or ''
bool startsWithBracket(const std::string &text);
// Whether the "(" at the text's start closes at its end: "(1+2)", not "(1)+(2)".
bool enclosedInBrackets(std::string_view text);
// A side of a power that stays written, as it stands beside "^": bare where it is one name, one
// unsigned number or already in brackets, else in brackets, so that the power reads as itself
// ((1+i)^i was written 1+i^i, (x+1)^y x+1^y).
std::string powerOperand(const std::string &side);
// The first ch at or after `from` outside round brackets ("2^(3|4)|5" has its bar at 7), or npos.
size_t findOutsideBrackets(std::string_view text, char ch, size_t from = 0);
bool hasSignChar(const std::string &text);
std::string removeParentheses(const std::string &text);
// Occurrences of ch; lastIndex gets the last one, or all bits set when there is none.
int countChar(const std::string &text, char ch, uint32_t &lastIndex);
bool isValidIdentifier(const std::string &text);

std::string int64ToString(int64_t value);
int64_t str2int64(const std::string &text);  // digits by place value, wrapping, unchecked

// The value written by a string stream with its default formatting.
template <typename T> std::string toString(T value) {
    std::ostringstream os;
    os << value;
    return os.str();
}

// Bytes of the ANSI code page as wide characters (Latin-1 where there is none). The encoding
// name is taken and never read: the bytes are always read in that code page.
std::wstring string2wstring(const std::string &text, const std::string &encodingName);
