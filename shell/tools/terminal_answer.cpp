/*
 * Closes calculator answers for the console: the interpreter's own ">> " comes off, and the prompt
 * in force goes on a line of its own, after "Stopped." and a note when they are wanted.
 * readyAnswer runs where the line was computed, cutting a long answer and handing its whole copy
 * to keepWhole; readyAnswerText later renders the result with the copy's number. endLine keeps
 * each added piece on a line of its own.
 */
#include "terminal_answer.h"

#include "stop_request.h"

namespace {

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A line end unless the text is empty or ends a line already.
void endLine(std::string &text) {
    if (!text.empty() && text.back() != '\n') text += '\n';
}

} // namespace

const char kCalculatorPromptNote[] =
    "提示: 在 >> 提示符下, 每一行都交给计算器, 终端命令 (pwd, cd, dir, ls, open, cls, exit, "
    "help) 不可用; 输入 :q 回到 ~# 提示符.";

// Only exact matches count, so " help" and "Help" are not requests for help.
bool isHelpRequest(std::string_view line) {
    return line == "help" || line == ":help" || line == ":h";
}

std::string_view withoutInterpreterPrompt(std::string_view answer) {
    // sizeof counts the array's closing null, hence the minus one: three bytes come off.
    if (endsWith(answer, kInterpreterPrompt)) answer.remove_suffix(sizeof kInterpreterPrompt - 1);
    return answer;
}

ReadyAnswer readyAnswer(std::string answer, const std::function<std::wstring(std::string_view)> &keepWhole) {
    ReadyAnswer ready;
    // An answer that is not cut is kept as it came, its interpreter prompt still on it.
    if (!consoleCut(answer)) {
        ready.text = std::move(answer);
        return ready;
    }
    const std::string_view body = withoutInterpreterPrompt(answer);
    // The first test saw the prompt too. The body without it is tested again, and when it is no
    // longer cut it is shown whole.
    const std::optional<ConsoleCut> cut = consoleCut(body);
    if (!cut) {
        ready.text = std::string(body);
        return ready;
    }
    ready.cut = keptApart(*cut);
    ready.wholeCopy = keepWhole(withoutClosingLineEnds(body));
    return ready;
}

std::string readyAnswerText(ReadyAnswer ready, unsigned number) {
    // ready is taken by value, so its text is moved out rather than copied.
    return ready.cut ? consoleShown(*ready.cut, number) : std::move(ready.text);
}

std::string answerClosedByPrompt(std::string answer, bool stopped, std::string_view prompt,
                                 std::string_view note) {
    // Resizing to the prefix's length drops the prompt in place; the view's size is read before
    // answer changes.
    answer.resize(withoutInterpreterPrompt(answer).size());
    // A computation of the engine that was stopped answers the stop itself; a stop asked for
    // after the line had ended stopped nothing, and its answer is complete.
    if (stopped && !endsWith(answer, std::string(kStoppedText) + "\n")) {
        endLine(answer);
        answer += kStoppedText;
    }
    if (!note.empty()) {
        endLine(answer);
        answer.append(note).append("\n");
    }
    // An empty answer with no stop and no note gets the prompt alone, since endLine adds nothing
    // to empty text.
    return closedByPrompt(std::move(answer), prompt);
}

std::string droppedPastedNote(size_t count) {
    // A count of 1 takes the singular; 0 reads "0 pasted lines were not run.".
    return std::to_string(count) + (count == 1 ? " pasted line was not run." : " pasted lines were not run.");
}

std::string closedByPrompt(std::string output, std::string_view prompt) {
    endLine(output);
    output += prompt;
    return output;
}
