// Byte-string routines shared by the interpreter, the help lookup, the matrix literal
// readers and the commands. None keeps state between calls.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Replaces every occurrence of `pattern`, left to right; the search resumes behind each
// inserted replacement, so a replacement is never searched again. An empty pattern
// changes nothing.
void replace_all(std::string &text, const std::string &pattern, const std::string &replacement);
// replace_all under its second name; the calculator's code calls replace_all.
inline void string_replace_all(std::string &text, const std::string &pattern,
                               const std::string &replacement) {
    replace_all(text, pattern, replacement);
}

// The text cut at every delimiter. Empty pieces between delimiters and before a leading
// one are kept; a trailing delimiter gives no empty last piece; the empty text gives none.
std::vector<std::string> split_by_char(const std::string &text, char delimiter);

// UTF-8 of a wide text: UTF-16 where wchar_t has 16 bits (Windows), UTF-32 elsewhere.
// A unit that is no character (a lone surrogate, a value past U+10FFFF) becomes U+FFFD; a 0
// unit is kept.
std::string wide_to_utf8(const std::wstring &text);

// Knuth-Morris-Pratt search: the 0-based position of the first occurrence of `pattern`;
// -1 when there is none, -2 when the pattern is longer than the text, -3 when it is empty.
int64_t kmp_find(const std::string &text, const std::string &pattern);

// The position of the ")" that closes the "(" at `open` (nested pairs counted); npos when
// it never closes.
size_t matching_close_paren(const std::string &text, size_t open);

// Room for `extra` more characters at the end of the stream's text, taken at once: a text of
// megabytes written piece by piece would be copied each time the stream doubled its room. The
// text is moved out and back, never copied; a stream whose writing position is not at the end
// of its text is left as it is.
void reserveStreamRoom(std::stringstream &out, size_t extra);
// Room past an answer's long text for the lines that close it (its separator and prompt).
constexpr size_t kAnswerTailRoom = 256;
// A text this long is copied several times over by the stream's doublings; a shorter one
// costs less than the taking of room.
constexpr size_t kLongStreamText = size_t(1) << 16;
// reserveStreamRoom for a text of `length` characters about to be written and the lines that
// close the answer, when the text is long.
inline void reserveLongTextRoom(std::stringstream &out, size_t length) {
    if (length >= kLongStreamText) reserveStreamRoom(out, length + kAnswerTailRoom);
}
