// The terminal's directory listing (dir and ls): the pattern split into a directory and a
// file pattern, wildcard matching of names, and the listing text, flat or recursive. The
// directory reading is handed in, so the rules run anywhere.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "completion.h"

struct ListingTarget {
    std::wstring directory;
    std::wstring filePattern = L"*";
};

// What dir and ls are asked to list, from the words after the command: none, the current
// folder; the flag "-r" alone, the current folder recursively; one other word, that folder or
// pattern; two or more, a flag (recursive when it is "-r") and the folder, further words unused.
struct ListingRequest {
    std::wstring pattern = L".";
    bool recursive = false;
};
ListingRequest listingRequest(const std::vector<std::wstring> &arguments);

// Trailing separators dropped ("." when nothing is left); a last part with "*" or "?" is the
// file pattern.
ListingTarget splitListingPattern(const std::wstring &pattern);

// "*" any run of units, "?" exactly one, letter case aside; "*.*" matches every name.
bool matchesWildcard(const std::wstring &name, const std::wstring &pattern);

// Reads the entries of a directory (without "." and ".."), in the order the file system
// gives them; false when it cannot be read.
using DirectoryReader = std::function<bool(const std::wstring &directory, std::vector<NameEntry> &entries)>;

// A reader that asks `read` for the folders of a listing of `typed` by the full path `full`
// of that folder, while the listing names them as typed: a walk whose folder was relative
// reads the same folders when the current folder moves meanwhile. `read` alone when `full`
// is empty.
DirectoryReader readerAt(DirectoryReader read, std::wstring typed, std::wstring full);

// A recursive listing goes this deep and no deeper, and a listing stops after so many lines.
constexpr int kListingDepthLimit = 32;
constexpr size_t kListingLineLimit = 20000;

// The whole output of dir: the heading, the entries and the closing line of hyphens. A
// recursive listing never descends into links; a listing cut at the depth or line limit
// says so before the closing line. The walk looks at the engine's stop request between
// entries: a stop ends it with EngineStopped and no text, never with a listing cut short.
std::wstring directoryListing(const DirectoryReader &read, const ListingTarget &target, bool recursive);
