/*
 * Builds the text of dir and ls. listingRequest turns the command's words into a pattern and a
 * recursive flag, splitListingPattern divides that pattern into a directory and a file pattern,
 * and directoryListing walks the directory through the handed-in reader, with a Walk gathering
 * lines until the line or depth limit. matchesWildcard filters only file names; folders are always
 * listed. readerAt redirects the walk's reads to a full path.
 */
#include "dir_listing.h"

#include <algorithm>

#include "stop_request.h"

namespace {

constexpr wchar_t kHeading[] = L"\n目录: ";
constexpr wchar_t kUnreadable[] = L"无法打开目录: ";
constexpr wchar_t kClosing[] = L"--------------------";
constexpr wchar_t kRecursiveFlag[] = L"-r";

// Holds references to the reader and the pattern, which must outlive it. lines counts each line
// after the heading, and directoryListing reads the two cut flags after the walk.
struct Walk {
    const DirectoryReader &read;
    const std::wstring &filePattern;
    bool recursive;
    std::wstring text;
    size_t lines = 0;
    bool cutByLines = false, cutByDepth = false;

    // Checked before each line is written, so the lines never pass kListingLineLimit, and the cut
    // is recorded the first time a line is refused.
    bool full() {
        if (lines < kListingLineLimit) return false;
        cutByLines = true;
        return true;
    }
    // Indents two spaces per level only in a recursive listing, so a flat listing has no leading
    // blanks.
    void line(int depth, const std::wstring &content) {
        if (recursive) text.append(size_t(depth) * 2, L' ');
        text += content;
        text += L"\r\n";
        ++lines;
    }
    // The stop request is looked at before each folder is read and before each entry, so a
    // stop ends a walk of a large tree within one folder's reading.
    void list(const std::wstring &directory, int depth) {
        engineStopPoint();
        std::vector<NameEntry> entries;
        // An unreadable folder gets a line naming it unless the limit is reached, and the walk
        // goes on with its siblings.
        if (!read(directory, entries)) {
            if (!full()) {
                text += kUnreadable + directory + L"\r\n";
                ++lines;
            }
            return;
        }
        for (const NameEntry &entry : entries) {
            engineStopPoint();
            // The dot entries are skipped before the limit check, so they never count as lines or
            // cause a cut.
            if (entry.name == L"." || entry.name == L"..") continue;
            if (full()) return;
            if (entry.directory) {
                line(depth, L"[" + entry.name + L"]");
                // A link is listed but never entered, which keeps a link that points back up the
                // tree from being walked again.
                if (!recursive || entry.link) continue;
                // The top folder has depth 0, so with a limit of 32 the walk lists depths 0
                // through 31; a folder at depth 31 is named but its contents are not.
                if (depth + 1 >= kListingDepthLimit) {
                    cutByDepth = true;
                    continue;
                }
                // readerAt depends on every path being built from the typed directory by appending
                // names.
                list(directory + L"\\" + entry.name, depth + 1);
            } else if (matchesWildcard(entry.name, filePattern)) {
                line(depth, L"|- " + entry.name);
            }
        }
    }
};

} // namespace

// For example, {"-r"} lists "." recursively, {"-r", "x"} lists x recursively, {"/a", "x"} lists x
// flat, and {"x"} lists x flat.
ListingRequest listingRequest(const std::vector<std::wstring> &arguments) {
    ListingRequest request;
    if (arguments.empty()) return request;
    request.recursive = arguments[0] == kRecursiveFlag;
    if (arguments.size() >= 2)
        request.pattern = arguments[1];
    else if (!request.recursive)
        request.pattern = arguments[0];
    return request;
}

// For example, "C:\src\*.cpp\" loses its closing separator, and its last part holds a star, so the
// directory is "C:\src" and the file pattern is "*.cpp". A wildcard in an earlier part stays in
// the directory.
ListingTarget splitListingPattern(const std::wstring &pattern) {
    ListingTarget target;
    target.directory = pattern;
    while (!target.directory.empty() && (target.directory.back() == L'\\' || target.directory.back() == L'/'))
        target.directory.pop_back();
    if (target.directory.empty()) target.directory = L".";
    const size_t separator = target.directory.find_last_of(L"\\/");
    if (separator != std::wstring::npos) {
        const std::wstring last = target.directory.substr(separator + 1);
        if (last.find_first_of(L"*?") != std::wstring::npos) {
            target.filePattern = last;
            target.directory = target.directory.substr(0, separator);
            if (target.directory.empty()) target.directory = L".";
        }
    } else if (target.directory.find_first_of(L"*?") != std::wstring::npos) {
        target.filePattern = target.directory;
        target.directory = L".";
    }
    return target;
}

// Greedy matching with one remembered star: time bounded by the product of the lengths.
bool matchesWildcard(const std::wstring &name, const std::wstring &pattern) {
    // Without this shortcut the dot would have to match, and a name such as README would fail.
    if (pattern == L"*.*") return true;
    size_t n = 0, p = 0, starAt = std::wstring::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || (pattern[p] != L'*' && equalNoCase(pattern[p], name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            // Remembers the star and the name position where it began matching nothing.
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::wstring::npos) {
            // Lets the star take one more unit and retries the pattern after it. For "ab.c"
            // against "*.c", the star grows past a and b before '.' matches.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

// For example, with typed "src" and full "C:\work\src", a read of "src\lib" goes to
// "C:\work\src\lib". A path without that prefix is read unchanged.
DirectoryReader readerAt(DirectoryReader read, std::wstring typed, std::wstring full) {
    if (full.empty()) return read;
    // The walk names every folder as the typed one followed by names: that part is replaced.
    return [read = std::move(read), typed = std::move(typed), full = std::move(full)](
               const std::wstring &directory, std::vector<NameEntry> &entries) {
        if (directory.compare(0, typed.size(), typed) != 0) return read(directory, entries);
        return read(full + directory.substr(typed.size()), entries);
    };
}

// The heading is written before the walk and is not counted. The cut notes, the line note first,
// come before the closing line, which has no line end.
std::wstring directoryListing(const DirectoryReader &read, const ListingTarget &target, bool recursive) {
    Walk walk{read, target.filePattern, recursive, std::wstring()};
    walk.text = kHeading + target.directory + L"\r\n";
    walk.list(target.directory, 0);
    if (walk.cutByLines)
        walk.text += L"(列表已截断: 超过 " + std::to_wstring(kListingLineLimit) + L" 行)\r\n";
    if (walk.cutByDepth)
        walk.text += L"(未列出深于 " + std::to_wstring(kListingDepthLimit) + L" 层的子目录)\r\n";
    return walk.text + kClosing;
}
