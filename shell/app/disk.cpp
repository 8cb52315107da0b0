/*
 * Thin Win32 wrappers behind disk.h: folder paths read into 260-character buffers, a folder listed
 * with FindFirstFileW, and a relative name made full.
 */
#include "disk.h"

#include <windows.h>

#include "save_paths.h"

namespace {

constexpr DWORD kPathLimit = 260;

} // namespace

std::optional<std::wstring> currentDirectory() {
    wchar_t buffer[kPathLimit + 1] = {};
    const DWORD length = GetCurrentDirectoryW(kPathLimit, buffer);
    // A result of 260 or more is the size a larger buffer would need, so a path that doesn't fit
    // gives nullopt.
    if (length == 0 || length >= kPathLimit) return std::nullopt;
    return std::wstring(buffer, length);
}

std::optional<std::wstring> userProfileDirectory() {
    wchar_t buffer[kPathLimit + 1] = {};
    const DWORD length = GetEnvironmentVariableW(L"USERPROFILE", buffer, kPathLimit);
    if (length == 0 || length >= kPathLimit) return std::nullopt;
    return std::wstring(buffer, length);
}

bool readDirectoryEntries(const std::wstring &directory, std::vector<NameEntry> &entries) {
    WIN32_FIND_DATAW found{};
    // Entries are appended to whatever the vector already holds; false only when the search can't
    // start.
    HANDLE search = FindFirstFileW((directory + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        const DWORD attributes = found.dwFileAttributes;
        entries.push_back(NameEntry{found.cFileName, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                    (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

std::wstring fullPathOf(const std::wstring &path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0 || needed > kLongestPath + 1) return std::wstring();
    std::wstring full(needed, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    // The first call gives the size with the terminator; a second result of needed or more would
    // not have fit, and gives an empty string.
    if (written == 0 || written >= needed) return std::wstring();
    full.resize(written);
    return full;
}
