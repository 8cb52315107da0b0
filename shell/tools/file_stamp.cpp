/*
 * Compares a tab's recorded file stamp with the current one, and two paths unit by unit.
 */
#include "file_stamp.h"

#include "completion.h"

bool changedSinceRead(const std::optional<FileStamp> &known, const std::optional<FileStamp> &now) {
    return known.has_value() && now.has_value() && *known != *now;
}

// Either separator matches either, and other units compare without case.
bool sameFilePath(const std::wstring &a, const std::wstring &b) {
    if (a.size() != b.size()) return false;
    const auto separator = [](wchar_t unit) { return unit == L'\\' || unit == L'/'; };
    for (size_t i = 0; i < a.size(); ++i)
        if (!(separator(a[i]) && separator(b[i])) && !equalNoCase(a[i], b[i])) return false;
    return true;
}
