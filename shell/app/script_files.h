// Files of the script runs: a script file read whole within a size limit, and the temporary
// file that catches a run's printed output (made by the system under a name of its own,
// removed when the holder goes unless kept).
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

// Captured output past this size is not read whole.
constexpr uint64_t kCapturedOutputLimit = uint64_t(64) << 20;

enum class SourceRead { Ok, Missing, NotRegular, TooLarge, Unreadable };

// The whole file (read until its end, so a file that changes meanwhile is still bounded); only
// a regular file of at most the script language's SCRIPT_FILE_LIMIT bytes (a longer one is
// refused by its size, `size` then giving it). Run off the window's thread: the read waits as a
// run does, and a stop request ends it (EngineStopped).
SourceRead readSourceFile(const std::wstring &path, std::string &text, uint64_t *size = nullptr);

// Which step of reading a captured output failed, if any.
enum class CaptureRead { Ok, NotOpened, NoSize, Incomplete };

// The file's bytes up to `limit` into `bytes`; `total` is its whole length.
CaptureRead readCapped(const std::wstring &path, uint64_t limit, std::string &bytes, uint64_t &total);
// Appends to `bytes` what the file holds from `offset` on, at most `limit` bytes; the file may be
// open for writing meanwhile. False when it cannot be read.
bool readFrom(const std::wstring &path, uint64_t offset, size_t limit, std::string &bytes);

class CaptureFile {
  public:
    CaptureFile() = default;
    ~CaptureFile();
    CaptureFile(const CaptureFile &) = delete;
    CaptureFile &operator=(const CaptureFile &) = delete;
    // False when the temporary folder cannot be read; `folderRead` tells which step failed.
    bool create(bool &folderRead);
    const std::wstring &path() const { return path_; }
    void keep() { path_.clear(); } // the file outlives the holder

  private:
    std::wstring path_;
};

// The stream a run prints into, shared by the run and the window: the window writes out what the
// stream holds (fflush) while the run goes, so that the output shows as it comes, and the run
// closes the stream under the same lock when it ends.
class CaptureSink {
  public:
    // Opens the file for writing ("wb"); the run's thread.
    FILE *open(const std::wstring &path);
    void close();
    void flush();

  private:
    std::mutex lock_;
    FILE *file_ = nullptr;
};
