/*
 * Converts through the Windows code-page functions in two passes: the first call measures the
 * result, the second fills a buffer of that size. Any failure or length mismatch returns an empty
 * string. The byte table maps each byte of a single-byte ANSI page.
 */
#ifdef _WIN32
#include "code_pages.h"

#include <climits>

#include <windows.h>

namespace {

// The platform counts in int: longer texts are refused as the platform would refuse them.
bool fitsInt(size_t length) {
    // INT_MAX bounds the lengths the platform functions can take.
    return length <= size_t(INT_MAX);
}

} // namespace

std::wstring bytesToWide(CodePage page, std::string_view bytes) {
    if (bytes.empty() || !fitsInt(bytes.size())) return std::wstring();
    const UINT cp = UINT(page);
    const int n = MultiByteToWideChar(cp, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(size_t(n), L'\0');
    if (MultiByteToWideChar(cp, 0, bytes.data(), int(bytes.size()), wide.data(), n) != n) return std::wstring();
    return wide;
}

std::string wideToBytes(CodePage page, std::wstring_view units) {
    if (units.empty() || !fitsInt(units.size())) return std::string();
    const UINT cp = UINT(page);
    const int n = WideCharToMultiByte(cp, 0, units.data(), int(units.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string bytes(size_t(n), '\0');
    if (WideCharToMultiByte(cp, 0, units.data(), int(units.size()), bytes.data(), n, nullptr, nullptr) != n)
        return std::string();
    return bytes;
}
bool ansiByteTable(wchar_t (&units)[256]) {
    CPINFO info{};
    // A page of more than one byte a character, or a failed query, gives no table.
    if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 1) return false;
    for (int byte = 0; byte < 256; ++byte) {
        const char in = char(byte);
        wchar_t unit = 0;
        char back = 0;
        BOOL defaulted = FALSE;
        // A byte keeps its unit only if it converts to one unit that converts back to the same
        // byte with no best-fit or default character; otherwise it gets 0xFFFF.
        const bool roundTrip = MultiByteToWideChar(CP_ACP, 0, &in, 1, &unit, 1) == 1 &&
                               WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &unit, 1, &back, 1, nullptr,
                                                   &defaulted) == 1 &&
                               !defaulted && back == in;
        units[byte] = roundTrip ? unit : wchar_t(0xFFFF);
    }
    return true;
}
#endif
