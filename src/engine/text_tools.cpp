// The text helpers and free tools that are not written inline in their headers.
#include <algorithm>
#include <string_view>

#include "engine/number_text.h"
#include "text_helpers.h"
#include "tools.h"

#ifdef _WIN32
#include <windows.h>
#endif

using engine::isDigit;
using engine::isLetter;
using engine::isNameChar;

void trim(std::string &text) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) {
        text.clear();
        return;
    }
    // In place: a long line is not copied to lose its blanks.
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, b);
}

std::string cutNote(uint64_t shown, uint64_t total) {
    return "\n(输出过长, 只显示前 " + std::to_string(shown) + " 字节; 共 " + std::to_string(total) + " 字节)\n";
}

void deleteBlanks(std::string &text) {
    // a text without blanks, as most lines are, is only searched: no character is written again
    const size_t first = text.find(' ');
    if (first == std::string::npos) return;
    text.erase(std::remove(text.begin() + std::ptrdiff_t(first), text.end(), ' '), text.end());
}

bool stripQuotes(std::string &text) {
    if (text.size() < 2) return false;
    char f = text.front(), l = text.back();
    if (f != l || (f != '"' && f != '\'')) return false;
    text = text.substr(1, text.size() - 2);
    return true;
}

bool startsWithBracket(const std::string &text) { return !text.empty() && text[0] == '['; }

bool enclosedInBrackets(std::string_view t) {
    if (t.size() < 2 || t.front() != '(' || t.back() != ')') return false;
    int depth = 0;
    for (size_t i = 0; i < t.size(); i++) {
        if (t[i] == '(') depth++;
        else if (t[i] == ')' && --depth == 0) return i + 1 == t.size();
    }
    return false;
}

std::string powerOperand(const std::string &side) {
    const bool operand = isValidIdentifier(side) || enclosedInBrackets(side) ||
                         (isRealNumber(side) && !engine::isNegative(side) && !engine::startsWith(side, '+'));
    return operand ? side : "(" + side + ")";
}

size_t findOutsideBrackets(std::string_view t, char ch, size_t from) {
    // the brackets before `from` count too: in (b)*(a) the '*' after 1 is outside them
    long depth = 0;
    for (size_t k = 0; k < t.size(); k++) {
        depth += t[k] == '(' ? 1 : t[k] == ')' ? -1 : 0;
        if (k >= from && t[k] == ch && depth == 0) return k;
    }
    return std::string_view::npos;
}

bool hasSignChar(const std::string &text) { return findAnyOf(text, "+-") != std::string_view::npos; }

std::string removeParentheses(const std::string &text) {
    std::string r;
    r.reserve(text.size());
    for (char c : text)
        if (c != '(' && c != ')') r += c;
    return r;
}

int countChar(const std::string &text, char ch, uint32_t &lastIndex) {
    int n = 0;
    lastIndex = UINT32_MAX;
    for (size_t i = 0; i < text.size(); i++)
        if (text[i] == ch) {
            n++;
            lastIndex = uint32_t(i);
        }
    return n;
}

bool isSignedInteger(const std::string &text) { return isAllDigits(engine::unsignedPart(text)); }

bool isValidIdentifier(const std::string &text) {
    if (text.empty() || !(isLetter(text[0]) || text[0] == '_')) return false;
    return std::all_of(text.begin(), text.end(), isNameChar);
}

namespace {

// An operand that ends before the value, or one that starts after it, makes a product.
void appendValue(std::string &out, const std::string &value, bool bracket, char after) {
    if (!out.empty() && (isNameChar(out.back()) || out.back() == '.' || out.back() == ')')) out += '*';
    out += bracket ? "(" + value + ")" : value;
    if (isNameChar(after) || after == '.' || after == '(') out += '*';
}

// One pair of brackets around the whole text.
bool isBracketed(const std::string &text) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
    int64_t depth = 0;
    for (size_t i = 0; i + 1 < text.size(); i++) {
        depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
        if (depth == 0) return false;
    }
    return true;
}

}  // namespace

std::string substituteName(const std::string &text, const std::string &name, const std::string &value) {
    if (name.empty()) return text;
    const bool plainNumber = !value.empty() && std::all_of(value.begin(), value.end(),
                                                           [](char c) { return isDigit(c) || c == '.'; });
    const bool bracket = !plainNumber && !isBracketed(value);
    const bool wholeNames = isValidIdentifier(name);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t end = i;
        if (wholeNames && (isLetter(text[i]) || text[i] == '_')) {
            while (end < text.size() && isNameChar(text[end])) end++;
        } else if (wholeNames && (isDigit(text[i]) || text[i] == '.')) {
            // a number, so that the name after it ("2n") is read on its own
            while (end < text.size() && (isDigit(text[end]) || text[end] == '.')) end++;
            out.append(text, i, end - i);
            i = end;
            continue;
        } else if (!wholeNames && text.compare(i, name.size(), name) == 0) {
            end = i + name.size();
        } else {
            out += text[i++];
            continue;
        }
        if (std::string_view(text).substr(i, end - i) == name)
            appendValue(out, value, bracket, end < text.size() ? text[end] : '\0');
        else
            out.append(text, i, end - i);
        i = end;
    }
    return out;
}

bool has_only_expr_chars(std::string &text) {
    deleteBlanks(text);
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isDigit(c) || engine::inSet("+-*/|%^@!().<>~=", c); });
}

std::string complexOperatorMessage(const std::string &op) {
    return "Error> the operator " + op + " is not defined for complex numbers.";
}

bool isComplexInfix(std::string_view text) {
    bool unit = false;
    for (size_t at = 0; at < text.size(); at++) {
        const char c = text[at];
        if (static_cast<unsigned char>(c) >= 0x80) return false;  // a name's UTF-8 letter
        if (!engine::isLetter(c) && c != '_') continue;
        size_t end = at;
        while (end < text.size() && engine::isNameChar(text[end])) end++;
        if (end - at != 1 || c != 'i' || (end < text.size() && text[end] == '(')) return false;
        unit = true;
    }
    return unit;
}

bool function_call_name(const std::string &text, std::string &name) {
    name.clear();
    if (text.size() < 2) return false;
    size_t open = text.find('(', 1);
    if (open == std::string::npos || text.back() != ')') return false;
    // The bracket after the name must be the one the last ")" closes: sqrt(2)+log(3) is a sum
    // of two calls, not sqrt of "2)+log(3".
    // (bracket to bracket: a search for each kind passes the text between them at once)
    size_t depth = 0;
    for (size_t nextOpen = open, nextClose = text.find(')', open);;) {
        const size_t at = std::min(nextOpen, nextClose);
        if (at == std::string::npos || at + 1 >= text.size()) break;
        if (at == nextOpen) {
            depth++;
            nextOpen = text.find('(', at + 1);
        } else {
            if (--depth == 0) return false;
            nextClose = text.find(')', at + 1);
        }
    }
    std::string prefix = text.substr(0, open);
    if (!isValidIdentifier(prefix)) return false;
    name = prefix;
    return true;
}

std::string int64ToString(int64_t value) {
    // The unsigned magnitude: the smallest value has no overflow.
    uint64_t m = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    return value < 0 ? "-" + engine::decimalText(m) : engine::decimalText(m);
}

int64_t str2int64(const std::string &text) {
    uint64_t v = 0, place = 1;
    for (size_t i = text.size(); i-- > 0;) {
        v += uint64_t(int64_t(text[i] - 48)) * place;  // wraps modulo 2^64 by design
        place *= 10;
    }
    return int64_t(v);
}

bool checkedInt64(std::string_view text, int64_t low, int64_t high, int64_t &value) {
    bool negative = !text.empty() && text[0] == '-';
    std::string_view digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
    if (digits.empty() || !isAllDigits(digits)) return false;
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > 19) return false;  // beyond every 64-bit value
    uint64_t m = 0;
    for (char c : digits) m = m * 10 + uint64_t(c - '0');  // 19 digits fit below 2^64
    // magnitudes up to 2^63 for a negative text, 2^63 - 1 otherwise
    uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    if (m > limit) return false;
    int64_t v = negative ? int64_t(uint64_t(0) - m) : int64_t(m);
    if (v < low || v > high) return false;
    value = v;
    return true;
}

std::string integerRangeMessage(std::string_view text, int64_t low, int64_t high) {
    constexpr size_t kShown = 40;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown) shown += "...";
    return "Error> " + shown + " is out of range: an integer from " + int64ToString(low) + " to " +
           int64ToString(high) + " is needed here.";
}

namespace {

// The beginnings of the message texts, and the whole texts of the open cases.
constexpr std::string_view kMessageStarts[] = {"Error", "Warning>", "[error", "error>", "hint>", "\nhint>", "syntax>"};
constexpr std::string_view kMessageTexts[] = {"`` is empty", "undetermined", "TODO..."};
constexpr std::string_view kPendingEnd = "not available yet";
// Messages that begin with the operand they refuse ("3 is less than 5", "0^0 is undefined.",
// "abc is NOT a fraction."): a value has no blank, a message has one of these phrases.
constexpr std::string_view kMessagePhrases[] = {" is less than ", " is NOT ", " is not allowed", " should be ",
                                                "0^0 is undefined"};

}  // namespace

bool isRefusalText(std::string_view text) {
    for (std::string_view start : kMessageStarts)
        if (text.starts_with(start)) return true;
    return false;
}

bool isNormalisationMessage(std::string_view text) { return text.starts_with("[error "); }

bool isMessageText(std::string_view text) {
    if (isRefusalText(text)) return true;
    for (std::string_view whole : kMessageTexts)
        if (text == whole) return true;
    if (text.ends_with(kPendingEnd)) return true;
    if (text.find(' ') == std::string_view::npos) return false;
    for (std::string_view phrase : kMessagePhrases)
        if (text.find(phrase) != std::string_view::npos) return true;
    return false;
}

bool endsEvaluation(std::string_view value) {
    return isMessageText(value) || value == "undefined" || value == "NaN" || value == "+NaN" || value == "-NaN";
}

std::wstring string2wstring(const std::string &text, const std::string & /*encodingName*/) {
    if (text.empty()) return std::wstring();
#ifdef _WIN32
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring w(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), w.data(), n);
    return w;
#else
    // No ANSI code page here: bytes map to the code points of Latin-1 (ASCII unchanged).
    std::wstring w;
    w.reserve(text.size());
    for (unsigned char c : text) w += wchar_t(c);
    return w;
#endif
}
