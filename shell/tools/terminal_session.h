// What the terminal's session keeps beyond one typed line: the words that leave a prompt, and
// the console's text when the terminal is opened again after it was closed.
#pragma once

#include <string>
#include <string_view>

// ":q", ":quit" and ":exit", the calculator's three words for quitting: at the calculator's
// prompt each returns to the shell's, at the shell's each closes the terminal.
bool isLeaveWord(std::string_view line);
// The console's text on reopening: what it showed up to its input, closed by the prompt in
// force (once: a text whose last line is that prompt already ends as it is). Both UTF-8.
std::string consoleTextOnReopen(std::string kept, std::string_view prompt);
