// What the terminal's session keeps beyond one typed line: the words that leave a prompt or
// lead to one, the lines of an input taken at once, and the console's text when the terminal is
// opened again after it was closed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// ":q", ":quit" and ":exit", the calculator's three words for quitting: at the calculator's
// prompt each returns to the shell's, at the shell's each closes the terminal.
bool isLeaveWord(std::string_view line);
// The calculator's command that shows its home banner.
inline constexpr std::string_view kHomeCommand = ":home";
// A line the calculator answers with its home banner (":home", and ":home" with words after
// it), which says that ":q" quits: the calculator's prompt ">> " is in force after it, where
// ":q" does what the banner says.
bool leadsToCalculatorPrompt(std::string_view line);
// The words after ":home" in such a line, without the blanks around them: a line the user
// means for the calculator's prompt, which is answered there after the banner. Empty for any
// other line.
std::string_view homeLineRest(std::string_view line);
// The lines of an input taken at Enter, each to run as a line typed alone: a pasted text, or
// one with line breaks typed with Shift+Enter (the calculator reads one line at a time).
// Split at "\n", "\r\n" and "\r", each line trimmed of blanks and tabs, blank lines dropped.
std::vector<std::string> inputLines(std::string_view input);
// A paste runs the lines it ends, as a console takes a pasted line break for Enter: of the
// input after the paste, the pasted text lying at [pastedFrom, pastedTo), the length of the
// start that is entered, up to and including the last line break of the pasted text; 0 when it
// holds none. What follows (a last line without a line break, text after the caret) stays the
// input, waiting for the user's Enter.
size_t enteredByPaste(std::string_view input, size_t pastedFrom, size_t pastedTo);
// The console's text on reopening: what it showed up to its input, closed by the prompt in
// force (once: a text whose last line is that prompt already ends as it is). Both UTF-8.
std::string consoleTextOnReopen(std::string kept, std::string_view prompt);
