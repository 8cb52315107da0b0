/*
 * Reads script source and captured run output from disk, and manages the temporary file and stream
 * a run prints into. readSourceFile hands the read to the script library's reader and turns its
 * status into a SourceRead. readCapped and readFrom read in chunks of at most kChunk bytes.
 * CaptureSink puts one mutex around opening, flushing and closing the shared stream, so a flush
 * never meets a close. CaptureFile gets a system-made temporary name and deletes that file when
 * the holder is destroyed, unless keep() cleared the path.
 */
#include "script_files.h"

#include "kscript.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <windows.h>

namespace {

// Largest request per ReadFile (65536 bytes), so each request fits in a DWORD.
constexpr size_t kChunk = 1 << 16;

struct ReadStatus {
    ScriptFileRead read;
    SourceRead source;
};
// Pairs each reader status with the status callers see; a status not listed here becomes
// Unreadable.
constexpr ReadStatus kReadStatuses[] = {
    {ScriptFileRead::Ok, SourceRead::Ok},
    {ScriptFileRead::NotOpened, SourceRead::Missing},
    {ScriptFileRead::NotRegular, SourceRead::NotRegular},
    {ScriptFileRead::TooLarge, SourceRead::TooLarge},
    {ScriptFileRead::Unreadable, SourceRead::Unreadable},
};

} // namespace

SourceRead readSourceFile(const std::wstring &path, std::string &text, uint64_t *size) {
    const ScriptFileRead read = readScriptText(std::filesystem::path(path), SCRIPT_FILE_LIMIT, text, size);
    for (const ReadStatus &status : kReadStatuses)
        if (status.read == read) return status.source;
    return SourceRead::Unreadable;
}

CaptureRead readCapped(const std::wstring &path, uint64_t limit, std::string &bytes, uint64_t &total) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return CaptureRead::NotOpened;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
        CloseHandle(file);
        return CaptureRead::NoSize;
    }
    total = uint64_t(size.QuadPart);
    // For example, a 100 MiB file with a 64 MiB limit reads 64 MiB while `total` stays 100 MiB, so
    // the caller can tell the output was cut.
    const uint64_t wanted = total < limit ? total : limit;
    bytes.assign(size_t(wanted), '\0');
    size_t at = 0;
    while (at < bytes.size()) {
        DWORD got = 0;
        const DWORD ask = DWORD(std::min<size_t>(bytes.size() - at, kChunk));
        // Zero bytes means the file ended early (it shrank meanwhile); the loop stops short, and
        // the result is Incomplete with `bytes` emptied.
        if (!ReadFile(file, bytes.data() + at, ask, &got, nullptr) || got == 0) break;
        at += got;
    }
    CloseHandle(file);
    if (at == bytes.size()) return CaptureRead::Ok;
    bytes.clear();
    return CaptureRead::Incomplete;
}

bool readFrom(const std::wstring &path, uint64_t offset, size_t limit, std::string &bytes) {
    // These sharing flags let the file be opened while a run still holds it open for writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER at{};
    at.QuadPart = LONGLONG(offset);
    bool read = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0;
    const size_t before = bytes.size();
    while (read && bytes.size() - before < limit) {
        const size_t ask = std::min(limit - (bytes.size() - before), kChunk);
        const size_t end = bytes.size();
        bytes.resize(end + ask);
        DWORD got = 0;
        read = ReadFile(file, bytes.data() + end, DWORD(ask), &got, nullptr) != 0;
        // Shrinks away the space that was not filled; after a failed read none of this chunk's
        // space is kept, and earlier chunks stay.
        bytes.resize(end + (read ? got : 0));
        // End of file: returns true with whatever was appended.
        if (got == 0) break;
    }
    CloseHandle(file);
    return read;
}

FILE *CaptureSink::open(const std::wstring &path) {
    std::lock_guard<std::mutex> hold(lock_);
    file_ = _wfopen(path.c_str(), L"wb");
    return file_;
}

void CaptureSink::close() {
    std::lock_guard<std::mutex> hold(lock_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

void CaptureSink::flush() {
    std::lock_guard<std::mutex> hold(lock_);
    if (file_ != nullptr) std::fflush(file_);
}

CaptureFile::~CaptureFile() {
    // An empty path means keep() was called or create() never succeeded.
    if (!path_.empty()) DeleteFileW(path_.c_str());
}

bool CaptureFile::create(bool &folderRead) {
    wchar_t folder[MAX_PATH + 1] = L"";
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // A length above MAX_PATH is the size the buffer would have needed, so it counts as a failure.
    folderRead = length > 0 && length <= MAX_PATH;
    if (!folderRead) return false;
    wchar_t name[MAX_PATH + 1] = L"";
    // A zero unique number makes the system choose the name and create the empty file.
    if (GetTempFileNameW(folder, L"KscriptRes", 0, name) == 0) return false;
    path_ = name;
    return true;
}
