// fuzz-links: kavlo_shell_tools
// The terminal's and the tree's rules on any text: wildcards, listing patterns, completion,
// columns, tree paths and the Euler tool's graph text. Besides crashes and hangs it checks what
// must hold whatever the text: "*" and a run of "?" as long as the name match every name, a name
// without wildcards matches itself, a completion is the start of its first candidate, every
// column row ends its line and every item is shown; the terminal's lines of an input hold no line
// end and no outer blank, a note of a cut answer is found again, and output read while written ends at a whole character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "completion.h"
#include "console_bounds.h"
#include "dir_listing.h"
#include "euler_graph.h"
#include "terminal_session.h"
#include "tree_paths.h"

namespace {

// Bytes as UTF-16 units two by two, so that separators, wildcards and any unit can appear.
std::wstring units(std::string_view bytes) {
    std::wstring text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += wchar_t(uint8_t(bytes[i]) | (uint16_t(uint8_t(bytes[i + 1])) << 8));
    return text;
}

void check(bool holds) {
    if (!holds) std::abort();
}

void wildcards(const std::wstring &name, const std::wstring &pattern) {
    matchesWildcard(name, pattern);
    check(matchesWildcard(name, L"*"));
    check(matchesWildcard(name, std::wstring(name.size(), L'?')));
    if (name.find_first_of(L"*?") == std::wstring::npos) check(matchesWildcard(name, name));
    const ListingTarget target = splitListingPattern(pattern);
    check(!target.directory.empty());
    check(target.filePattern.find_first_of(L"\\/") == std::wstring::npos);
}

void completion(const std::wstring &line, size_t caret, const std::vector<std::wstring> &names) {
    const size_t start = completionTokenStart(line, caret);
    check(start <= line.size() && start <= caret + 1);
    std::wstring directory, prefix;
    if (!splitCompletionToken(line.substr(start), std::wstring(L"C:\\home"), directory, prefix)) return;
    std::vector<NameEntry> entries;
    for (size_t i = 0; i < names.size(); ++i) entries.push_back(NameEntry{names[i], i % 2 == 1, false});
    const std::vector<std::wstring> candidates = completionCandidates(entries, prefix);
    for (const std::wstring &candidate : candidates) {
        check(candidate.size() >= prefix.size());
        for (size_t i = 0; i < prefix.size(); ++i) check(equalNoCase(candidate[i], prefix[i]));
    }
    const std::wstring completed = completionOf(candidates, prefix.size());
    if (!completed.empty()) check(candidates[0].compare(0, completed.size(), completed) == 0);
}

void columns(const std::vector<std::wstring> &items, int count) {
    const std::wstring text = formatInColumns(items, count);
    for (const std::wstring &item : items)
        if (item.find_first_of(L"\r\n") == std::wstring::npos) check(text.find(item) != std::wstring::npos);
    if (!text.empty()) check(text.size() >= 2 && text.compare(text.size() - 2, 2, L"\r\n") == 0);
}

void treePaths(const std::wstring &path) {
    check(parentDirectory(path).size() <= path.size() + 1);
    isDriveRoot(path);
    treeRootLabel(path);
    const std::wstring withSeparator = withTrailingSeparator(path);
    check(!withSeparator.empty() && (withSeparator.back() == L'\\' || withSeparator.back() == L'/'));
}

void terminalText(std::string_view bytes) {
    for (const std::string &line : inputLines(bytes)) {
        check(!line.empty() && line.find_first_of("\r\n") == std::string::npos);
        check(line.front() != ' ' && line.front() != '\t' && line.back() != ' ' && line.back() != '\t');
    }
    consoleCutNoteNumber(bytes);
    const bool digits = !bytes.empty() && bytes.front() % 2 == 0;
    check(consoleCutNoteNumber(consoleCutNote(bytes.size(), digits, unsigned(bytes.size()))) ==
          unsigned(bytes.size()));
    check(homeLineRest(bytes).size() < bytes.size() || bytes.empty());
    check(wholeCharactersLength(bytes) <= bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1024) return 0;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    // The Euler tool reads the bytes as they are; a graph it answers is never empty.
    const EulerAnswer answer = eulerCircuitAnswer(bytes);
    check(!answer.text.empty());
    terminalText(bytes);

    const std::wstring text = units(bytes);
    const size_t cut = text.find(L'\0');
    const std::wstring first = text.substr(0, cut);
    const std::wstring second = cut == std::wstring::npos ? std::wstring() : text.substr(cut + 1);
    wildcards(first, second);
    wildcards(second, first);

    std::vector<std::wstring> names;
    for (size_t at = 0; at <= second.size();) {
        const size_t end = std::min(second.find(L'|', at), second.size());
        names.push_back(second.substr(at, end - at));
        at = end + 1;
    }
    completion(first, size > 0 ? size_t(data[0]) : 0, names);
    columns(names, size > 1 ? int(int8_t(data[1])) : 1);
    treePaths(first);
    return 0;
}
