// How a calculator answer closes in the terminal. The interpreter ends its answers with its own
// prompt ">> "; the console ends with the prompt that is in force instead, so that the line the
// user types at says what a typed line (":q" above all) will do there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console_bounds.h"

// The interpreter's prompt that closes its answers, in the answers' UTF-8.
inline constexpr char kInterpreterPrompt[] = ">> ";

// The answer without the interpreter's closing prompt.
std::string_view withoutInterpreterPrompt(std::string_view answer);
// A line's answer made ready for the console where it was computed, so that the window's thread
// does nothing in proportion to a long one: an answer too long to show whole is cut, its whole
// copy (without the interpreter's closing prompt and line ends) handed to `keepWhole`, which
// writes it and names where (nothing when it could not), and the answer itself goes there.
struct ReadyAnswer {
    std::string text; // the answer, when it is shown whole
    std::optional<CutAnswer> cut;
    std::wstring wholeCopy; // where the whole of a cut answer is kept; empty when nowhere
};
ReadyAnswer readyAnswer(std::string answer, const std::function<std::wstring(std::string_view)> &keepWhole);
// What the console shows of it (its prompt still to come): the cut names its whole copy `number`.
std::string readyAnswerText(ReadyAnswer ready, unsigned number);

// The answer as the console shows it: the interpreter's closing prompt taken off, "Stopped."
// after an answer that a stop ended without saying so, `note` when there is one, and `prompt`
// (UTF-8) on a line of its own at the end. An empty answer is the prompt alone.
std::string answerClosedByPrompt(std::string answer, bool stopped, std::string_view prompt,
                                 std::string_view note = {});
// Said after the answer of a run that Ctrl+C stopped while pasted lines waited, which it let go
// (a line of its own).
std::string droppedPastedNote(size_t count);
// Any output (a script's) closed the same way: `prompt` on a line of its own after it, the
// prompt alone after nothing.
std::string closedByPrompt(std::string output, std::string_view prompt);

// At the calculator's prompt every line goes to the calculator, the terminal's own commands
// too: a request for help typed there ("help", ":help", ":h") gets this note after its answer,
// which says how to get back to the terminal's commands.
bool isHelpRequest(std::string_view line);
extern const char kCalculatorPromptNote[];
