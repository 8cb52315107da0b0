// The road of a typed line: a built-in terminal command at the shell prompt, the script
// mode, or the calculator's line entry, whose answer comes back into the console. The line is
// the console's UTF-8 and moves along this road; only a command's words are cut out of it.
#include <memory>

#include "entry/line_entry.h"
#include "console_bounds.h"
#include "terminal_answer.h"
#include "terminal_session.h"
#include "text_codec.h"
#include "tovrel.h"
#include "wide_text.h"

namespace {

constexpr wchar_t kShellPrompt[] = L"~# ";
constexpr wchar_t kCalculatorPrompt[] = L">> ";
constexpr wchar_t kScriptModePrompt[] = L"> ";
constexpr wchar_t kScriptBanner[] = L"\n进入 Kscript 多行输入模式（输入 load(path/filename) 加载文件; 输入 :q 执行并退出 "
                                    L"kscript 模式; 输入 :do 执行但不退出 kscript.）\n";

// A typed line's first word, up to its first blank, and the rest after that blank, both
// without blanks, tabs and line ends at their ends: views into the line.
struct FirstWord {
    std::string_view command, rest;
};

FirstWord firstWord(std::string_view line) {
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return {trimmedWhitespace(line), {}};
    return {trimmedWhitespace(line.substr(0, blank)), trimmedWhitespace(line.substr(blank + 1))};
}

// One final line feed of the collected source is not part of the script.
void dropFinalLineFeed(std::string &source) {
    if (!source.empty() && source.back() == '\n') source.pop_back();
}

// Answers are shown whole up to this many bytes; a longer one is cut with a line that says how
// long it was (the console would take seconds to take it in).
constexpr size_t kLongestAnswer = size_t(32) << 20;

// The answer as the console takes it, made ready on the calling thread: past what is kept of it,
// cut; past what the console shows whole, cut again with its whole copy written.
ReadyAnswer readyForConsole(std::string answer) {
    const size_t length = answer.size();
    return readyAnswer(wholeOrCut(std::move(answer), kLongestAnswer, length), Tovrel::WrittenWholeCopy);
}

} // namespace

void Tovrel::ExecuteTerminalLine(std::string line, EditorTab *tab) {
    if (tab == nullptr || tab->consoleWindow == nullptr || line.empty()) return;
    const std::wstring promptAtEntry = prompt;
    // Only the first word is looked up among the terminal's own commands, and only at the
    // shell's prompt; the words of a line are cut only for a command.
    const FirstWord first = firstWord(line);
    const auto found = promptAtEntry == kShellPrompt ? terminalCommands.find(first.command) : terminalCommands.end();
    if (found != terminalCommands.end()) {
        // A command may open or close tabs: `tab` is not used after it, and the prompt goes to
        // the terminal's own console, whichever tab is active. A command that started a run
        // (kavlo, dir and ls) shows it after its answer.
        HWND console = tab->consoleWindow;
        const TerminalCommand body = found->second;
        body(splitAtBlanks(utf8ToWide(first.rest)), tab);
        if (!RunBusy()) ShowTerminalPrompt(FindTabByConsole(console));
        return;
    }
    ProcessTerminalInput(std::move(line), tab, promptAtEntry);
}

void Tovrel::ProcessTerminalInput(std::string line, EditorTab *tab, const std::wstring &promptAtEntry) {
    if (scriptMode) {
        if (line != ":q" && line != ":do") {
            scriptBuffer += line;
            scriptBuffer += '\n';
            prompt = scriptPrompt;
            ShowTerminalPrompt(tab);
            return;
        }
        const bool leave = line == ":q";
        scriptMode = !leave;
        // The prompt in force after the run is in force from now on: the run's output closes
        // with it, once, and a line entered meanwhile waits for it.
        prompt = leave ? kCalculatorPrompt : scriptPrompt;
        dropFinalLineFeed(scriptBuffer);
        std::string source = std::move(scriptBuffer);
        scriptBuffer.clear();
        RunKscriptBuffer(tab, std::move(source));
        return;
    }
    if (const FirstWord first = firstWord(line); first.command == ":mode" && first.rest == "kscript") {
        scriptMode = true;
        scriptBuffer.clear();
        scriptPrompt = kScriptModePrompt;
        prompt = scriptPrompt;
        AppendTerminalOutput(tab, kScriptBanner);
        ShowTerminalPrompt(tab);
        return;
    }
    prompt = kCalculatorPrompt;
    // At the calculator's prompt the terminal's commands are not looked up: its help says how
    // to get back to them.
    const bool noted = promptAtEntry == kCalculatorPrompt && isHelpRequest(line);
    // The home banner says that ":q" quits: its prompt is the calculator's, where ":q" does so.
    // Words after ":home" are a line for that prompt: it runs there after the banner, as typed.
    const bool home = leadsToCalculatorPrompt(line);
    std::string homeLine(homeLineRest(line));
    if (!homeLine.empty()) line = kHomeCommand;
    const bool started = StartCalculatorLine(
        std::move(line), tab, [this, promptAtEntry, noted, home](EditorTab *terminal, ReadyAnswer answer) {
            // The prompt goes back first: the answer closes with the prompt the next line meets.
            if (promptAtEntry != kCalculatorPrompt && !home) prompt = kShellPrompt;
            ShowCalculatorAnswer(terminal, std::move(answer), noted ? kCalculatorPromptNote : "");
        });
    if (!started) {
        prompt = promptAtEntry;
        ShowTerminalPrompt(tab);
        return;
    }
    if (!homeLine.empty()) tab->waiting.insert(tab->waiting.begin(), std::move(homeLine));
}

// The answer closes with the prompt in force on a line of its own, also one the interpreter
// left without its prompt, or empty. It stays the calculator's UTF-8 up to the console, whose
// document holds UTF-8. A long answer came cut, its whole copy in a file that its note names.
void Tovrel::ShowCalculatorAnswer(EditorTab *tab, ReadyAnswer answer, std::string_view note) {
    const unsigned number =
        answer.cut && !answer.wholeCopy.empty() ? KeepWholeFile(std::move(answer.wholeCopy)) : 0;
    std::string shown = readyAnswerText(std::move(answer), number);
    std::string notes(note);
    if (pastedDropped > 0) {
        notes = droppedPastedNote(pastedDropped) + (notes.empty() ? "" : "\n") + notes;
        pastedDropped = 0;
    }
    AppendTerminalUtf8(tab,
                       answerClosedByPrompt(std::move(shown), run.endedByStop(), wideToUtf8(prompt), notes));
}

bool Tovrel::StartCalculatorLine(std::string line, EditorTab *tab,
                                 std::function<void(EditorTab *, ReadyAnswer)> show) {
    HWND console = tab->consoleWindow;
    // The worker leaves the line's answer here, made ready for the console: a long answer is cut
    // and its whole copy written there, and the answer goes there too, so that the window's
    // thread does nothing in proportion to it (writing the copy of a 12.8 MB answer held the
    // window 60 to 250 ms, and the next line's keys waited). The window's thread takes it once
    // the run ended.
    auto answer = std::make_shared<ReadyAnswer>();
    // The line moves to the worker: a long one is not copied again.
    return StartRun([this, line = std::move(line),
                     answer] { *answer = readyForConsole(answerInputLine(line, calculator)); },
                    [this, console, answer, show = std::move(show)] {
                        // A failure past the line entry's own handlers: what the streams hold is no
                        // answer, the failure's word is.
                        if (answer->text.empty() && !answer->cut)
                            *answer = readyForConsole(calculator.takeAnswer());
                        if (!run.failure().empty()) *answer = readyForConsole(run.failure() + "\n");
                        AppendKeepingTypedInput(
                            console, [&](EditorTab *terminal) { show(terminal, std::move(*answer)); });
                    });
}
