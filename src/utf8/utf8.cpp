/*
 * Carries out the readers and writers the header declares. The strict decode tests a sequence
 * against the rule its first byte selects. The lenient reading takes its class from the first
 * byte's high bits alone and applies the bit formulas. encode writes a code point after
 * character() has turned a non-character into U+FFFD, and the bulk converters walk their input,
 * advancing by each reading's length.
 */
#include "utf8/utf8.h"

#include <cstdint>

namespace utf8 {

namespace {

// The length a lead byte announces and the bounds of the second byte that keep the
// sequence well formed (no overlong form, no surrogate, nothing past U+10FFFF); the later
// bytes are plain continuations. Length 0: the byte begins no sequence.
struct LeadRule {
    size_t length;
    unsigned char secondLow, secondHigh;
};

// The second-byte bounds exclude what the lead cannot: after E0 only A0-BF avoids forms below
// U+0800, after ED only 80-9F avoids surrogates, after F0 only 90-BF avoids forms below U+10000,
// after F4 only 80-8F stays within U+10FFFF; C0, C1 and F5-FF get length 0.
LeadRule leadRule(unsigned char b) {
    if (b < 0x80) return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// The class of a sequence by its first byte alone, as the lenient reading takes it.
size_t lenientLength(unsigned char lead) {
    // Nothing gets 0 here: continuation bytes 80-BF fall in the two-byte class and F8-FF in the
    // four-byte one.
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return kMaxSequence;
}

} // namespace

Sequence decode(std::string_view bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t n = bytes.size();
    const LeadRule rule = leadRule(p[0]);
    if (rule.length == 1) return {p[0], 1, true};
    if (rule.length == 0) return {kReplacement, 1, false};
    size_t good = 1;
    // good counts the bytes of the longest well-formed beginning: E0 80 keeps it at 1, so 80 is
    // read next as its own U+FFFD, while E2 82 at the end gives 2, one U+FFFD for both.
    if (n > 1 && p[1] >= rule.secondLow && p[1] <= rule.secondHigh) {
        good = 2;
        while (good < rule.length && good < n && isContinuation(p[good])) ++good;
    }
    if (good < rule.length) return {kReplacement, good, false};
    // A lead of length n keeps its low 7 - n bits: C3 A9 gives (0xC3 & 0x1F) << 6 | 0x29 = U+00E9.
    char32_t value = p[0] & (0x7F >> rule.length);
    for (size_t i = 1; i < rule.length; ++i) value = (value << 6) | (p[i] & 0x3F);
    return {value, rule.length, true};
}

bool hasSequenceShape(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = leadLength(static_cast<unsigned char>(bytes[at]));
        if (length == 0 || length > bytes.size() - at) return false;
        for (size_t i = 1; i < length; ++i)
            if (!isContinuation(static_cast<unsigned char>(bytes[at + i]))) return false;
        at += length;
    }
    return true;
}

LenientUnits decodeLenient(std::string_view bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t left = bytes.size();
    const size_t length = lenientLength(p[0]);
    // bytes must not be empty, as p[0] is read; a cut sequence consumes every byte left.
    if (length > left) return {{char16_t(kReplacement), 0}, 1, left};
    switch (length) {
    case 1:
        return {{char16_t(p[0]), 0}, 1, 1};
    case 2:
        return {{char16_t(((p[0] & 0x1Fu) << 6) + (p[1] & 0x7Fu)), 0}, 1, 2};
    case 3: // kept to 16 bits: a malformed continuation byte may carry past them
        return {{char16_t(((p[0] & 0x0Fu) << 12) + ((p[1] & 0x7Fu) << 6) + (p[2] & 0x7Fu)), 0}, 1, 3};
    default: {
        // Example: F0 9F 98 80 gives cp 0x1F600, high (0xF600 >> 10) + 0xD800 = 0xD83D and low
        // 0x200 | 0xDC00 = 0xDE00.
        const int32_t cp = int32_t(((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) |
                                   (p[3] & 0x3Fu));
        // An overlong form gives a negative offset; the shift keeps its sign and the unit
        // keeps its low 16 bits.
        const int32_t high = ((cp - 0x10000) >> 10) + 0xD800;
        const int32_t low = (cp & 0x3FF) | 0xDC00;
        return {{char16_t(uint32_t(high) & 0xFFFF), char16_t(uint32_t(low) & 0xFFFF)}, 2, kMaxSequence};
    }
    }
}

size_t encode(char32_t c, char *out) {
    // After this c is at most U+10FFFF, so a four-byte lead is at most F4.
    c = character(c);
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (c >> 18));
    out[1] = char(0x80 | ((c >> 12) & 0x3F));
    out[2] = char(0x80 | ((c >> 6) & 0x3F));
    out[3] = char(0x80 | (c & 0x3F));
    return 4;
}

void append(std::string &out, char32_t c) {
    char bytes[kMaxSequence];
    out.append(bytes, encode(c, bytes));
}

void appendUtf16(std::u16string &out, char32_t c) {
    const Utf16Units u = toUtf16Units(c);
    out.append(u.units, u.count);
}

std::string fromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size();) {
        // Past the end the unit after is 0, no low surrogate, so a final high surrogate becomes
        // U+FFFD.
        const Utf16Char c = readUtf16(units[i], i + 1 < units.size() ? units[i + 1] : char16_t(0));
        append(out, c.value);
        i += c.units;
    }
    return out;
}

std::string fromUtf32(std::u32string_view units) {
    std::string out;
    out.reserve(units.size());
    for (char32_t c : units) append(out, c);
    return out;
}

std::u16string toUtf16(std::string_view bytes) {
    std::u16string out;
    // No UTF-8 sequence gives more UTF-16 units than it has bytes, so this reserve suffices;
    // decode's length is at least 1, so the walk always advances.
    out.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        const Sequence s = decode(bytes.substr(at));
        appendUtf16(out, s.value);
        at += s.length;
    }
    return out;
}

} // namespace utf8
