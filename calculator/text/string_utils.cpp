/*
 * Stateless text helpers that work only on their arguments. Replacement and wide-text conversion
 * hand their work to routines from the included headers; the other helpers scan the bytes
 * themselves.
 */
#include "text/string_utils.h"

#include <sstream>
#include <type_traits>

#include "BigNumber.h"
#include "expr/evaluation.h"
#include "utf8/utf8.h"

void replace_all(std::string &text, const std::string &pattern, const std::string &replacement) {
    replaceAll(text, pattern, replacement);
}

std::vector<std::string> split_by_char(const std::string &text, char delimiter) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // Only a non-empty tail is pushed, so "a,b," gives {"a","b"}, ",a" gives {"","a"} and "" gives
    // nothing.
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

// The answers keep every character: a unit that is no character shows as U+FFFD, a 0 unit
// stays in the text.
std::string wide_to_utf8(const std::wstring &text) {
    if constexpr (sizeof(wchar_t) == 2) {
        return utf8::fromUtf16(std::u16string(text.begin(), text.end()));
    } else {
        // Through an unsigned type: a negative wchar_t must not pass as a small code point.
        std::u32string units;
        units.reserve(text.size());
        for (wchar_t w : text) units += char32_t(std::make_unsigned_t<wchar_t>(w));
        return utf8::fromUtf32(units);
    }
}

int64_t kmp_find(const std::string &text, const std::string &pattern) {
    const size_t m = pattern.size();
    if (m == 0) return -3;
    if (m > text.size()) return -2;
    // border[k]: length of the longest proper border of the first k pattern characters.
    std::vector<size_t> border(m + 1, 0);
    for (size_t i = 1; i < m; i++) {
        // Start from the border of the prefix before i and fall back through shorter borders until
        // one extends by pattern[i]; for "abab" this gives border {0,0,0,1,2}.
        size_t j = border[i];
        while (j > 0 && pattern[j] != pattern[i]) j = border[j];
        if (pattern[j] == pattern[i]) border[i + 1] = j + 1;
    }
    size_t j = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == pattern[j]) {
            if (++j == m) return int64_t(i + 1 - m);
            i++;
        } else if (j > 0) {
            // On a mismatch after j matched bytes, i stays put and the pattern shifts to its
            // border, so i never moves backward.
            j = border[j];
        } else {
            i++;
        }
    }
    return -1;
}

size_t matching_close_paren(const std::string &text, size_t open) {
    // Depth counts from the byte at `open`, and a ")" met while depth is zero is skipped.
    size_t depth = 0;
    for (size_t at = open; at < text.size(); at++) {
        if (text[at] == '(') depth++;
        else if (text[at] == ')' && depth > 0 && --depth == 0) return at;
    }
    return std::string::npos;
}

void reserveStreamRoom(std::stringstream &out, size_t extra) {
    const std::streampos at = out.tellp();
    const size_t size = out.view().size();
    // A failed stream reports -1, and a write position before the end would be lost by the seek to
    // the end below.
    if (at < 0 || size_t(at) != size) return;
    std::string text = std::move(out).str();
    // The clamp keeps size + extra within max_size, so the sum cannot wrap.
    if (extra > text.max_size() - size) extra = text.max_size() - size;
    text.reserve(size + extra);
    out.str(std::move(text));
    // str() puts the write position back at the start, so without this seek the next write would
    // overwrite the text.
    out.seekp(0, std::ios::end);
}
