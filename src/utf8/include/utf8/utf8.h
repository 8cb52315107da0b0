// UTF-8, UTF-16 and UTF-32 of Unicode text: the one coder every layer uses. Two readings of
// UTF-8 bytes: the strict one (a well-formed sequence or, for a broken one, U+FFFD) and the
// codec's lenient one (the bit formulas of the class the first byte names, unchecked); one
// reading of UTF-16 (a pair joined, an unpaired surrogate U+FFFD); one writing of a code point
// (a value that is no character written as U+FFFD); and a check of the shape of sequences
// alone, lead and continuation bytes. Every reading is bounded by what it is given, and every
// writing is well formed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr size_t kMaxSequence = 4; // bytes of the longest sequence

constexpr bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
constexpr bool isSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
// The code point of a surrogate pair.
constexpr char32_t fromPair(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

constexpr bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }
// The length a first byte announces by its bit pattern alone: 0xxxxxxx 1, 110xxxxx 2,
// 1110xxxx 3, 11110xxx 4; 0 for a continuation byte and for F8-FF, which begin nothing.
constexpr size_t leadLength(unsigned char b) {
    return b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
}
// Whether the bytes are all sequences of that shape: each lead byte followed by as many
// continuation bytes as it announces, none cut short by the end. The values are not looked
// at: overlong forms, surrogates and the leads F5-F7 pass.
bool hasSequenceShape(std::string_view bytes);

// The strict reading of the character that begins `bytes` (not empty). A well-formed
// sequence (no overlong form, no surrogate, nothing past U+10FFFF, not cut short) gives its
// value and length. Otherwise the value is U+FFFD and the length that of the longest
// well-formed beginning of a sequence, at least 1: a broken sequence is one character.
struct Sequence {
    char32_t value;
    size_t length;
    bool wellFormed;
};
Sequence decode(std::string_view bytes);

// The lenient reading of the codec, into UTF-16 units: the first byte alone decides the
// length (a stray continuation byte reads as a two-byte lead), continuation bytes are not
// examined, a sequence the end cuts short is one U+FFFD for the bytes left, and a four-byte
// sequence is one pair of units (of the low 16 bits of its formula when it is overlong).
struct LenientUnits {
    char16_t units[2];
    size_t count;    // units
    size_t consumed; // bytes
};
LenientUnits decodeLenient(std::string_view bytes);

// One character of UTF-16 text: the unit `first` and the unit after it, `second` (0 where the
// text ends). A high surrogate and a low one after it give their code point and take two units;
// any other unit gives itself and takes one, an unpaired surrogate as U+FFFD. The text after an
// unpaired surrogate is read on from the unit behind it: nothing is lost.
struct Utf16Char {
    char32_t value;
    size_t units;
};
constexpr Utf16Char readUtf16(char16_t first, char16_t second) {
    if (!isSurrogate(first)) return {first, 1};
    if (isHighSurrogate(first) && isLowSurrogate(second)) return {fromPair(first, second), 2};
    return {kReplacement, 1};
}

// What the writing of a code point stands for: the code point itself, or U+FFFD for a
// surrogate or a value past U+10FFFF.
constexpr char32_t character(char32_t c) {
    return c > kLastCodePoint || isSurrogate(c) ? kReplacement : c;
}

// The UTF-8 of a code point into out (room for kMaxSequence bytes); returns its length.
size_t encode(char32_t c, char *out);
// The length encode gives, without writing.
constexpr size_t encodedLength(char32_t c) {
    c = character(c);
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}
void append(std::string &out, char32_t c);

// The UTF-16 of a code point: one unit, or a pair past U+FFFF.
struct Utf16Units {
    char16_t units[2];
    size_t count;
};
constexpr Utf16Units toUtf16Units(char32_t c) {
    c = character(c);
    if (c < 0x10000) return {{char16_t(c), 0}, 1};
    c -= 0x10000;
    return {{char16_t(0xD800 + (c >> 10)), char16_t(0xDC00 + (c & 0x3FF))}, 2};
}
void appendUtf16(std::u16string &out, char32_t c);

// UTF-16 to UTF-8 by readUtf16; a 0 unit is written like any other.
std::string fromUtf16(std::u16string_view units);
// UTF-32 to UTF-8, each unit one code point; a 0 unit is written like any other.
std::string fromUtf32(std::u32string_view units);
// UTF-8 to UTF-16 by the strict reading.
std::u16string toUtf16(std::string_view bytes);

} // namespace utf8
