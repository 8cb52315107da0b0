// The printf-style formatter through which script strings are printed. Its one addition to
// printf: "%s" turns the two-character sequences backslash-n and backslash-t into a line feed
// and a tab, which is how escapes written in script string literals take effect.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

enum TextFormatFlag {
    TEXT_ZEROPAD = 1,
    TEXT_SIGN = 2,
    TEXT_PLUS = 4,
    TEXT_SPACE = 8,
    TEXT_LEFT = 16,
    TEXT_SMALL = 32,
    TEXT_SPECIAL = 64, // alternate form
};

// Formats to the stream. Returns the bytes formatted.
int text_fprintf(FILE *stream, const char *format, ...);

// Characters as "%s" writes them (escapes translated), a piece at a time: the piece of s from
// `at` (about TEXT_PIECE_BYTES of characters; neither an escape's pair nor a UTF-8 character is
// split) replaces `piece`, and the answer is where the next one begins, `length` after the last.
// "%s" ends at a NUL: `length` is counted up to one (strnlen).
constexpr size_t TEXT_PIECE_BYTES = size_t(1) << 16;
size_t text_translated_piece(const char *s, size_t length, size_t at, std::string &piece);

// The start of a text that goes out (or is kept) a piece at a time up to a bound of bytes: a
// piece that would pass the bound goes out up to the last character that fits whole, and
// nothing after it; every piece is counted in total.
struct TextBound {
    size_t limit = 0;
    uint64_t kept = 0;
    uint64_t total = 0;
    bool cut = false;

    // The bytes of the piece that go out.
    size_t take(const char *text, size_t length);
};

// Appends the formatted text to out; any length. Returns the number of bytes appended.
int text_vformat(std::string &out, const char *format, va_list args);

// Appends value in the given base (2 to 16); false, with nothing written, for another base.
bool text_format_number(std::string &out, int64_t value, int base, int width, int precision, int flags);
