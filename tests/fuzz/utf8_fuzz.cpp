// fuzz-links: kavlo_utf8
// The UTF-8 coder on any bytes: readings stay inside the input, the strict reading of
// well-formed text survives the trip through UTF-16 unchanged, and whatever comes back from
// UTF-16 is well formed. The same bytes read as UTF-16 and as UTF-32 units: what is written of
// them is well-formed UTF-8 that reads back as the units, each unpaired surrogate or value
// that is no character as one U+FFFD, nothing lost.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "utf8/utf8.h"

namespace {

// Every character of the text well formed; its code points in order.
std::u32string strictCodePoints(std::string_view bytes) {
    std::u32string points;
    for (size_t at = 0; at < bytes.size();) {
        const utf8::Sequence s = utf8::decode(bytes.substr(at));
        if (!s.wellFormed) std::abort();
        points += s.value;
        at += s.length;
    }
    return points;
}

void checkUtf16(const uint8_t *data, size_t size) {
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    // what the units stand for, read here without the coder
    std::u32string expected;
    size_t length = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        const bool high = u >= 0xD800 && u <= 0xDBFF, surrogate = u >= 0xD800 && u <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            expected += 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00);
        else
            expected += surrogate ? utf8::kReplacement : u;
        length += utf8::encodedLength(expected.back());
    }
    const std::string bytes = utf8::fromUtf16(units);
    if (bytes.size() != length || strictCodePoints(bytes) != expected) std::abort();
}

void checkUtf32(const uint8_t *data, size_t size) {
    std::u32string units(size / 4, U'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char32_t(data[4 * i]) | char32_t(data[4 * i + 1]) << 8 | char32_t(data[4 * i + 2]) << 16 |
                   char32_t(data[4 * i + 3]) << 24;
    std::u32string expected;
    for (char32_t u : units)
        expected += u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF) ? utf8::kReplacement : u;
    if (strictCodePoints(utf8::fromUtf32(units)) != expected) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    bool wellFormed = true;
    for (size_t at = 0; at < size;) {
        const utf8::Sequence s = utf8::decode(bytes.substr(at));
        if (s.length == 0 || s.length > size - at) std::abort();
        wellFormed = wellFormed && s.wellFormed;
        at += s.length;
    }
    for (size_t at = 0; at < size;) {
        const utf8::LenientUnits d = utf8::decodeLenient(bytes.substr(at));
        if (d.consumed == 0 || d.consumed > size - at || d.count == 0 || d.count > 2) std::abort();
        at += d.consumed;
    }
    const std::string back = utf8::fromUtf16(utf8::toUtf16(bytes));
    if (wellFormed && back != bytes) std::abort();
    strictCodePoints(back);
    checkUtf16(data, size);
    checkUtf32(data, size);
    return 0;
}
