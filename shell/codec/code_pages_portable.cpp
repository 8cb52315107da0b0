#ifndef _WIN32
// The native build has no code pages of its own: the ANSI page is taken as Latin-1.
#include "code_pages.h"

#include <cstdint>

namespace {

constexpr uint32_t kLatin1Last = 0xFF;
constexpr char kLatin1Default = '?';

} // namespace

std::wstring bytesToWide(CodePage, std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) out += wchar_t(b);
    return out;
}

std::string wideToBytes(CodePage, std::wstring_view units) {
    std::string out;
    out.reserve(units.size());
    for (wchar_t u : units) out += uint32_t(u) <= kLatin1Last ? char(u) : kLatin1Default;
    return out;
}
bool ansiByteTable(wchar_t (&units)[256]) {
    for (int byte = 0; byte < 256; ++byte) units[byte] = wchar_t(byte);
    return true;
}
#endif
