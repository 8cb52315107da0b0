// Whole-file reading and the safe write of a save: the bytes go to a temporary file beside
// the target first, and the target is replaced only once they are all on disk, so a failed
// save (a full disk, a locked file, a lost share) leaves the file as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "file_stamp.h"

enum class ReadOutcome { Read, Missing, Folder, Unreadable, TooLarge };

// Larger files are refused by their size, before a byte is read: the editor keeps its text in
// 32-bit search ranges.
constexpr uint64_t kLargestOpenFile = 0x7FFFFFFF;

// How far a long read got: the bytes read so far and the file's size, after each piece.
using ReadProgress = std::function<void(uint64_t done, uint64_t total)>;
// Reads every byte of the file; `bytes` and `stamp` (the file's as it was read, when given) are
// untouched unless the outcome is Read.
ReadOutcome readWholeFile(const std::wstring &path, std::string &bytes,
                          std::optional<FileStamp> *stamp = nullptr, const ReadProgress &progress = nullptr);
// The file's stamp now; none when there is no such file or it cannot be asked.
std::optional<FileStamp> fileStampOf(const std::wstring &path);
// The bytes of a file being written, in turn: each call gives the next piece, an empty one at
// the end. A piece stays valid until the next call.
using PieceSource = std::function<std::string_view()>;
// True when the target now holds exactly the pieces' bytes; on false the target is as it was
// and no temporary file is left behind. `keep`, asked once every piece is written, may still
// refuse the bytes (say, a conversion that lost characters on the way).
bool writeFileReplacing(const std::wstring &path, const PieceSource &pieces,
                        const std::function<bool()> &keep = nullptr);
bool writeFileReplacing(const std::wstring &path, const std::string &bytes);
