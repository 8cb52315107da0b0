/*
 * Gathers the operating-system helpers the browser code uses: registry and environment reads,
 * process lookup, starting, waiting on and ending a child program, and file and folder work. On
 * Windows these go through Win32 calls, while elsewhere the registry, process and program
 * functions return nullopt, false, null or 0. A handle from startProgram belongs to the caller
 * until it is passed to endProgram or closeProgram. Folder removal retries with pauses, and
 * removeLibraryFolder removes only what insideLibraryFolder accepts.
 */
#include "browser_system.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "frame/library_state.h"
#include "frame/wide_text.h"
#include "portable/browser_profiles.h"
#include "portable/request_path.h"

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#endif

namespace webwin {
namespace fs = std::filesystem;

namespace {

// Six tries with a 500 ms pause after each failed one allow up to 3 s for a folder held open to be
// released.
constexpr int kRemovalTries = 6;
constexpr unsigned kRemovalPauseMs = 500;

#ifdef _WIN32
// Expands %NAME% references in a path. The first call returns the size including the closing NUL,
// which the final resize drops. A failure or a size above 32768 returns the path unchanged.
std::string expanded(const std::string &path) {
    const std::wstring text = wideText(path);
    if (text.empty()) return path;
    const DWORD length = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (length == 0 || length > 32768) return path;
    std::wstring out(length, L'\0');
    if (ExpandEnvironmentStringsW(text.c_str(), out.data(), length) == 0) return path;
    out.resize(length - 1);
    return utf8Text(out);
}

// An ordinal, case-insensitive comparison, so the result does not depend on the locale.
bool sameNameNoCase(const wchar_t *a, const std::wstring &b) {
    return CompareStringOrdinal(a, -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Removes the contents of a folder; links are removed themselves, never followed.
void removeContents(const std::wstring &folder) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = entry.cFileName;
        // Without skipping these two entries, the walk would recurse into the folder itself or its
        // parent.
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        const DWORD attributes = entry.dwFileAttributes;
        // Read-only is cleared first because deleting a read-only item fails.
        if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A directory that is a reparse point is removed as an entry without descending into
            // its target.
            if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) removeContents(path);
            RemoveDirectoryW(path.c_str());
        } else {
            DeleteFileW(path.c_str());
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}
#else
std::string expanded(const std::string &path) { return path; }
#endif

}  // namespace

#ifdef _WIN32
// Queries twice: first for the byte size, then into a buffer one wchar_t larger, so the text ends
// in a NUL even if stored without one. A missing key or value, or a size over 65536 bytes, gives
// nullopt. REG_SZ becomes UTF-8 with trailing NULs stripped, a 4-byte REG_DWORD becomes decimal
// text, and other types give an empty string.
std::optional<std::string> readRegistryText(RegistryRoot root, const std::string &key, const std::string &value) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root == RegistryRoot::local_machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, wideText(key).c_str(),
                      0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const std::wstring name = wideText(value);
    DWORD type = 0;
    DWORD size = 0;
    std::optional<std::string> text;
    if (RegQueryValueExW(opened, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size <= 65536) {
        std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        if (RegQueryValueExW(opened, name.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(buffer.data()), &got) ==
            ERROR_SUCCESS) {
            if (type == REG_SZ) {
                buffer.resize(got / sizeof(wchar_t));
                while (!buffer.empty() && buffer.back() == L'\0') buffer.pop_back();
                text = utf8Text(buffer);
            } else if (type == REG_DWORD && got == sizeof(DWORD)) {
                DWORD number = 0;
                std::memcpy(&number, buffer.data(), sizeof number);
                text = std::to_string(number);
            } else {
                text = std::string();
            }
        }
    }
    RegCloseKey(opened);
    return text;
}

// Walks a process snapshot and stops at the first image name equal, case aside, to executable. A
// failed snapshot counts as not running.
bool processRunning(const std::string &executable) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    const std::wstring wanted = wideText(executable);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        found = sameNameNoCase(entry.szExeFile, wanted);
    }
    CloseHandle(snapshot);
    return found;
}

// The first call gives the size with its NUL. A count not below that on the second call means the
// value grew in between, and empty is returned.
std::string environmentText(const char *name) {
    const std::wstring key = wideText(name);
    const DWORD length = GetEnvironmentVariableW(key.c_str(), nullptr, 0);
    if (length == 0 || length > 32768) return {};
    std::wstring value(length, L'\0');
    const DWORD got = GetEnvironmentVariableW(key.c_str(), value.data(), length);
    if (got == 0 || got >= length) return {};
    value.resize(got);
    return utf8Text(value);
}

// The command line goes in a mutable buffer because CreateProcessW may write into it. The child
// gets no console window and inherits no handles. The thread handle is closed at once and the
// process handle is returned.
void *startProgram(const std::string &program, const std::string &command_line) {
    const std::wstring application = wideText(program);
    std::wstring line = wideText(command_line);
    if (application.empty() || line.empty()) return nullptr;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &info)) {
        return nullptr;
    }
    CloseHandle(info.hThread);
    return info.hProcess;
}

// True only when the process ends within the wait with exit code 0. The handle stays open either
// way.
bool waitForProgram(void *process, unsigned milliseconds) {
    if (process == nullptr || WaitForSingleObject(process, milliseconds) != WAIT_OBJECT_0) return false;
    DWORD code = 1;
    return GetExitCodeProcess(process, &code) && code == 0;
}

// Gives 0 for a null handle or a process that has already ended; otherwise it gives the process
// id.
unsigned long runningProgramId(void *process) {
    if (process == nullptr || WaitForSingleObject(process, 0) != WAIT_TIMEOUT) return 0;
    return GetProcessId(process);
}

// Terminates with exit code 1 only if the process is still running, then closes the handle, which
// is unusable afterwards.
void endProgram(void *process) {
    if (process == nullptr) return;
    // The handle keeps the process's id from being reused: what ends is the program started.
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 1);
    CloseHandle(process);
}

void closeProgram(void *process) {
    if (process != nullptr) CloseHandle(process);
}

// On each try, a path that is gone or is not a directory counts as done. Otherwise the folder is
// emptied (unless it is itself a reparse point), removed and checked, with a pause before the next
// try.
bool removeFolderTree(const std::string &folder) {
    const std::wstring path = wideText(folder);
    if (path.empty()) return false;
    for (int attempt = 0; attempt < kRemovalTries; ++attempt) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
        if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) removeContents(path);
        RemoveDirectoryW(path.c_str());
        if (!folderExists(folder)) return true;
        sleepMs(kRemovalPauseMs);
    }
    // A last check after the final pause catches a removal that finished late.
    return !folderExists(folder);
}
#else
std::optional<std::string> readRegistryText(RegistryRoot, const std::string &, const std::string &) {
    return std::nullopt;
}

bool processRunning(const std::string &) { return false; }

std::string environmentText(const char *name) {
    const char *value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

void *startProgram(const std::string &, const std::string &) { return nullptr; }
bool waitForProgram(void *, unsigned) { return false; }
unsigned long runningProgramId(void *) { return 0; }
void endProgram(void *) {}
void closeProgram(void *) {}

bool removeFolderTree(const std::string &folder) {
    for (int attempt = 0; attempt < kRemovalTries; ++attempt) {
        std::error_code error;
        // The error code is ignored; folderExists decides whether the removal worked.
        fs::remove_all(utf8Path(folder), error);  // symbolic links are removed, not followed
        if (!folderExists(folder)) return true;
        sleepMs(kRemovalPauseMs);
    }
    return false;
}
#endif

// The && stops before any removal unless folder lies inside base by insideLibraryFolder.
bool removeLibraryFolder(const std::string &base, const std::string &folder) {
    return insideLibraryFolder(base, folder) && removeFolderTree(folder);
}

// Only this check expands environment references, and only on Windows. Errors give false instead
// of throwing.
bool fileExists(const std::string &path) {
    if (path.empty()) return false;
    std::error_code error;
    return fs::is_regular_file(utf8Path(expanded(path)), error);
}

bool folderExists(const std::string &path) {
    if (path.empty()) return false;
    std::error_code error;
    return fs::is_directory(utf8Path(path), error);
}

// The error is ignored and success is judged by the folder existing afterwards, so a folder that
// already exists also gives true.
bool makeFolder(const std::string &folder) {
    std::error_code error;
    fs::create_directories(utf8Path(folder), error);
    return folderExists(folder);
}

// Appends in binary and creates the file if it is missing. Closing before the fail check also
// catches errors that show only when the data is flushed.
bool appendToFile(const std::string &path, const std::string &text) {
    std::ofstream out(utf8Path(path), std::ios::binary | std::ios::app);
    if (!out) return false;
    out << text;
    out.close();
    return !out.fail();
}

std::optional<std::string> readWholeFile(const std::string &path) {
    std::ifstream in(utf8Path(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // Only a stream error discards what was read.
    if (in.bad()) return std::nullopt;
    return text.str();
}

// Writes path plus ".webwin-new" and then renames it over path, so a failed write leaves path
// untouched. If the write or the rename fails, the temporary file is removed and false is
// returned.
bool replaceFile(const std::string &path, const std::string &text) {
    const std::string temporary = path + ".webwin-new";
    {
        std::ofstream out(utf8Path(temporary), std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.close();
        if (out.fail()) {
            std::error_code error;
            fs::remove(utf8Path(temporary), error);
            return false;
        }
    }
    std::error_code error;
    fs::rename(utf8Path(temporary), utf8Path(path), error);
    if (!error) return true;
    fs::remove(utf8Path(temporary), error);
    return false;
}

}  // namespace webwin
