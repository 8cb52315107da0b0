#include "text_codec.h"

#include <cstdint>

#include "utf8/utf8.h"

namespace {

constexpr uint32_t kUnitMask = 0xFFFF; // a wide string holds UTF-16 units

struct Decoded {
    wchar_t units[2];
    size_t count;    // units
    size_t consumed; // bytes
};

// One sequence at p, with `left` >= 1 bytes of input remaining, by the lenient reading.
Decoded decodeAt(const unsigned char *p, size_t left) {
    const utf8::LenientUnits d = utf8::decodeLenient(std::string_view(reinterpret_cast<const char *>(p), left));
    return {{wchar_t(d.units[0]), wchar_t(d.units[1])}, d.count, d.consumed};
}

// The character at u (not 0), with `left` >= 1 units remaining: a pair, or one unit (an
// unpaired surrogate as U+FFFD, the unit after it read on its own).
utf8::Utf16Char characterAt(const wchar_t *u, size_t left) {
    const auto unit = char16_t(uint32_t(u[0]) & kUnitMask);
    const auto next = left > 1 ? char16_t(uint32_t(u[1]) & kUnitMask) : char16_t(0);
    return utf8::readUtf16(unit, next);
}

// Well-formed UTF-8 holding no NUL byte: the lenient reading and the writing give it back.
bool writtenAsItIs(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const utf8::Sequence s = utf8::decode(bytes.substr(at));
        if (!s.wellFormed || s.value == 0) return false;
        at += s.length;
    }
    return true;
}

} // namespace

size_t utf16DecodedLength(const unsigned char *bytes, size_t length) {
    size_t units = 0;
    for (size_t at = 0; at < length;) {
        const Decoded d = decodeAt(bytes + at, length - at);
        units += d.count;
        at += d.consumed;
    }
    return units;
}

size_t utf8Decode(std::string_view bytes, wchar_t *out, size_t capacity) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    size_t written = 0;
    for (size_t at = 0; at < bytes.size();) {
        const Decoded d = decodeAt(p + at, bytes.size() - at);
        if (d.count > capacity - written) break;
        for (size_t i = 0; i < d.count; ++i) out[written++] = d.units[i];
        at += d.consumed;
    }
    return written;
}

size_t utf8EncodedLength(const wchar_t *units, size_t count) {
    size_t bytes = 0;
    for (size_t at = 0; at < count && units[at] != 0;) {
        const utf8::Utf16Char c = characterAt(units + at, count - at);
        bytes += utf8::encodedLength(c.value);
        at += c.units;
    }
    return bytes;
}

void utf8Encode(const wchar_t *units, size_t count, char *out) {
    for (size_t at = 0; at < count && units[at] != 0;) {
        const utf8::Utf16Char c = characterAt(units + at, count - at);
        out += utf8::encode(c.value, out);
        at += c.units;
    }
}

std::wstring utf8ToWide(std::string_view text) {
    if (text.empty()) return std::wstring();
    std::wstring wide(utf16DecodedLength(reinterpret_cast<const unsigned char *>(text.data()), text.size()), L'\0');
    wide.resize(utf8Decode(text, wide.data(), wide.size()));
    return wide;
}

std::wstring utf8ToWide(const char *text) {
    return text == nullptr ? std::wstring() : utf8ToWide(std::string_view(text));
}

std::wstring utf8ToWide(const std::string &text) {
    return utf8ToWide(std::string_view(text));
}

std::string wideToUtf8(std::wstring_view text) {
    if (text.empty()) return std::string();
    std::string bytes(utf8EncodedLength(text.data(), text.size()), '\0');
    utf8Encode(text.data(), text.size(), bytes.data());
    return bytes;
}

std::string wstringToUtf8(const std::wstring &text) {
    return wideToUtf8(text);
}

std::string wellFormedUtf8(std::string bytes) {
    if (writtenAsItIs(bytes)) return bytes;
    return wideToUtf8(utf8ToWide(bytes));
}
