/*
 * Reads what the terminal takes in: it matches leave words exactly, tells ":home" lines apart from
 * words that only begin with it, splits an input of several lines, measures how much of it a paste
 * enters, and closes a restored console text with the prompt. The functions share no state; each
 * works on views or copies of its input.
 */
#include "terminal_session.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 3> kLeaveWords = {":q", ":quit", ":exit"};

std::string_view trimmedBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // find_last_not_of cannot be npos here, since a character that is not blank was found, so the
    // length spans from the first such character to the last.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

// The line is not trimmed, so " :q" is no leave word.
bool isLeaveWord(std::string_view line) {
    for (std::string_view word : kLeaveWords)
        if (line == word) return true;
    return false;
}

bool leadsToCalculatorPrompt(std::string_view line) {
    line = trimmedBlanks(line);
    if (!line.starts_with(kHomeCommand)) return false;
    line.remove_prefix(kHomeCommand.size());
    // A blank or nothing must follow ":home", so ":homework" does not lead to the prompt.
    return line.empty() || line.front() == ' ' || line.front() == '\t';
}

std::string_view homeLineRest(std::string_view line) {
    if (!leadsToCalculatorPrompt(line)) return {};
    line = trimmedBlanks(line);
    // The line is trimmed again because leadsToCalculatorPrompt trimmed only its own copy: "
    // :home  2+3 " gives "2+3".
    return trimmedBlanks(line.substr(kHomeCommand.size()));
}

std::vector<std::string> inputLines(std::string_view input) {
    std::vector<std::string> lines;
    while (!input.empty()) {
        const size_t end = input.find_first_of("\r\n");
        const std::string_view line = trimmedBlanks(input.substr(0, end));
        if (!line.empty()) lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        // "\r\n" is skipped as one break and leaves no blank line, while a lone "\r" or "\n" skips
        // one byte: "1\r\n2" gives "1" and "2".
        input.remove_prefix(end + (input.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
    return lines;
}

size_t enteredByPaste(std::string_view input, size_t pastedFrom, size_t pastedTo) {
    // A paste end past the input is clamped, and an empty or reversed range enters nothing.
    pastedTo = std::min(pastedTo, input.size());
    if (pastedFrom >= pastedTo) return 0;
    const size_t lineBreak = input.substr(0, pastedTo).find_last_of("\r\n");
    // A break before the paste's start was typed earlier, not pasted: for "ab\ncd" with the paste
    // at [3, 5), the last break is at 2, so nothing is entered.
    if (lineBreak == std::string_view::npos || lineBreak < pastedFrom) return 0;
    // a "\r\n" whose "\n" follows the pasted text ends the same line
    return lineBreak + (input.compare(lineBreak, 2, "\r\n") == 0 ? 2 : 1);
}

std::string consoleTextOnReopen(std::string kept, std::string_view prompt) {
    // The start of the last line, which is 0 when there is no line break.
    const size_t lineStart = kept.rfind('\n') == std::string::npos ? 0 : kept.rfind('\n') + 1;
    // A text whose last line is already the prompt is left alone, so reopening twice does not
    // stack prompts.
    if (std::string_view(kept).substr(lineStart) == prompt) return kept;
    // Otherwise the prompt goes on a line of its own; an empty kept text gets the prompt alone.
    if (!kept.empty() && kept.back() != '\n') kept += '\n';
    kept += prompt;
    return kept;
}
