// Small text tools of the shell: wide texts, and the typed line's UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Without blanks, tabs, line feeds and carriage returns at both ends.
std::wstring trimWhitespace(const std::wstring &text);
// The same for UTF-8 text, as a view into it (those four are bytes of their own there).
std::string_view trimmedWhitespace(std::string_view text);
// The same, cut where the text lies: a long typed line is not copied.
void trimWhitespaceInPlace(std::string &text);
// The text cut at every blank, empty pieces dropped.
std::vector<std::wstring> splitAtBlanks(const std::wstring &text);
