// What a tab knows of its file on disk, so that a save never silently overwrites changes made
// to the file after the tab read it (by another tab or another program), and the rule by which
// two paths name the same file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Which file it is (its volume and index: a save that replaces a file makes a new one), its size
// and its last write time.
struct FileStamp {
    uint64_t volume = 0, index = 0, size = 0, writeTime = 0;
    bool operator==(const FileStamp &) const = default;
};

// Whether writing the file now would overwrite changes made since the tab read or last wrote
// it (`known`). A tab that knows no state of its file, and a file that is gone, lose nothing.
bool changedSinceRead(const std::optional<FileStamp> &known, const std::optional<FileStamp> &now);

// Whether two full paths name the same file as the user sees them: letter case and the kind of
// separator aside.
bool sameFilePath(const std::wstring &a, const std::wstring &b);
