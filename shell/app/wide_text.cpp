/*
 * Trims blanks, tabs, line feeds and carriage returns from both ends of wide and UTF-8 texts, and
 * splits wide text at blanks. The in-place trim works through the view-returning one.
 */
#include "wide_text.h"

namespace {

constexpr wchar_t kWhitespace[] = L" \t\n\r";
constexpr char kUtf8Whitespace[] = " \t\n\r";

} // namespace

std::wstring trimWhitespace(const std::wstring &text) {
    const size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::wstring::npos) return std::wstring();
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

std::string_view trimmedWhitespace(std::string_view text) {
    const size_t first = text.find_first_not_of(kUtf8Whitespace);
    // An all-whitespace text gives an empty view at its end, so the pointer still lies inside the
    // text, as trimWhitespaceInPlace needs.
    if (first == std::string_view::npos) return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(kUtf8Whitespace) - first + 1);
}

void trimWhitespaceInPlace(std::string &text) {
    const std::string_view kept = trimmedWhitespace(text);
    const size_t first = size_t(kept.data() - text.data());
    // The tail goes first so the offset of the head stays valid.
    text.erase(first + kept.size());
    text.erase(0, first);
}

std::vector<std::wstring> splitAtBlanks(const std::wstring &text) {
    std::vector<std::wstring> pieces;
    size_t at = 0;
    while (at < text.size()) {
        // Only blanks split; tabs stay inside pieces. For example "a  b " gives {"a", "b"}.
        const size_t end = text.find(L' ', at);
        const size_t stop = end == std::wstring::npos ? text.size() : end;
        if (stop > at) pieces.push_back(text.substr(at, stop - at));
        at = stop + 1;
    }
    return pieces;
}
