// What the window shows while a run goes: the status bar says so and how to stop it, and the
// terminal shows it in a note above its input, with what the computation says it is doing (a
// long factorisation says how far it is) and the lines entered meanwhile, which wait and run,
// in turn, once the run has ended (also after a stop: a stop ends the run that goes). The note
// is not part of any answer: it goes before the run's answer comes.
#include "editor_messages.h"
#include "engine/run_progress.h"
#include "stop_request.h"
#include "terminal_answer.h"
#include "terminal_session.h"
#include "text_codec.h"
#include "tovrel.h"
#include "wide_text.h"

namespace {

constexpr wchar_t kRunningNote[] = L"[running: Ctrl+C or Ctrl+Break stops it]\n";
// What the note says of the pasted lines that wait.
std::string pastedNote(size_t count) {
    return "[" + std::to_string(count) + (count == 1 ? " pasted line waits" : " pasted lines wait") +
           "; Ctrl+C stops them too]\n";
}
constexpr char kWaitingMark[] = "[waiting] ";
// A run that ends sooner shows no note: a line answered at once does not flicker.
constexpr UINT kNoteDelayMs = 300;
// How often the note looks for news from the computation.
constexpr UINT kProgressPeriodMs = 1000;

} // namespace

EditorTab *Tovrel::TerminalTab() {
    for (EditorTab &tab : tabs)
        if (tab.isTerminal && tab.consoleWindow != nullptr) return &tab;
    return nullptr;
}

void Tovrel::OnRunStarted() {
    ShowRunBusy(true);
    SetTimer(mainWindow.GetHandle(), kRunNoteTimer, kNoteDelayMs, nullptr);
}

void Tovrel::OnRunNoteTimer() {
    if (!RunBusy()) {
        KillTimer(mainWindow.GetHandle(), kRunNoteTimer);
        return;
    }
    EditorTab *tab = TerminalTab();
    if (tab != nullptr && (tab->noteLength <= 0 || utf8ToWide(runProgress()) != runNoteProgress)) ShowRunNote(tab);
    SetTimer(mainWindow.GetHandle(), kRunNoteTimer, kProgressPeriodMs, nullptr);
}

// Before the run's own finish step: the note goes, so that the answer takes its place.
void Tovrel::OnRunEnding() {
    KillTimer(mainWindow.GetHandle(), kRunNoteTimer);
    HideRunNote(TerminalTab());
}

// After the finish step: the terminal's name and the status bar are as before, and a line that
// waits runs next.
void Tovrel::OnRunEnded() {
    ShowRunBusy(false);
    ContinueWaitingLines(TerminalTab());
}

// The next waiting line runs once the window is free: at once, unless keys or clicks wait, which
// go first (a run of pasted lines that need no computation would keep Ctrl+C from ever coming).
void Tovrel::ContinueWaitingLines(EditorTab *tab) {
    if (RunBusy() || tab == nullptr || (tab->waiting.empty() && tab->pasted.empty())) return;
    if (HIWORD(GetQueueStatus(QS_INPUT)) != 0) SetTimer(mainWindow.GetHandle(), kPastedLineTimer, USER_TIMER_MINIMUM, nullptr);
    else PostMessageW(mainWindow.GetHandle(), kRunWaitingMessage, 0, 0);
}

// Ctrl+C and Ctrl+Break in the terminal: the run that goes stops, and the pasted lines that wait
// go; the next answer says how many did not run.
bool Tovrel::StopTerminalRun() {
    EditorTab *tab = TerminalTab();
    const size_t dropped = tab != nullptr ? tab->pasted.size() : 0;
    if (!RunBusy() && dropped == 0) return false;
    if (tab != nullptr) tab->pasted.clear();
    if (RunBusy()) {
        pastedDropped += dropped;
        StopRun();
        if (tab != nullptr && tab->noteLength > 0) ShowRunNote(tab);
        return true;
    }
    AppendKeepingTypedInput(tab->consoleWindow, [&](EditorTab *terminal) {
        AppendTerminalUtf8(terminal, "\n" + closedByPrompt(std::string(kStoppedText) + "\n" + droppedPastedNote(dropped),
                                                        wideToUtf8(prompt)));
    });
    return true;
}

void Tovrel::ShowRunNote(EditorTab *tab) {
    if (tab == nullptr || tab->consoleWindow == nullptr) return;
    HideRunNote(tab);
    if (!RunBusy()) return;
    const GUI::ScintillaPrimitive console = GUI::Scintilla(tab->consoleWindow);
    std::wstring note = kRunningNote;
    runNoteProgress = utf8ToWide(runProgress());
    if (!runNoteProgress.empty()) note += L"[" + runNoteProgress + L"]\n";
    std::string waiting; // the lines are the console's UTF-8
    for (const std::string &line : tab->waiting) waiting += kWaitingMark + line + "\n";
    if (!tab->pasted.empty()) waiting += pastedNote(tab->pasted.size());
    const int64_t at = tab->inputStart;
    // The note begins a line of its own, also after a prompt.
    char before[2] = "";
    if (at > 0 && at <= INT32_MAX) {
        SciTextRange range{{int32_t(at - 1), int32_t(at)}, before};
        console.Send(SCI_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
        if (before[0] != '\n') note.insert(0, L"\n");
    }
    const std::string bytes = wideToUtf8(note) + waiting;
    const auto length = int64_t(bytes.size());
    // The caret and the selection stay on the text they were on (one at the input start stays
    // there, after the note).
    const int64_t caret = console.Send(SCI_GETCURRENTPOS), selectionStart = console.Send(SCI_GETSELECTIONSTART);
    const int64_t anchor = caret == selectionStart ? console.Send(SCI_GETSELECTIONEND) : selectionStart;
    console.Send(SCI_INSERTTEXT, WPARAM(at), reinterpret_cast<LPARAM>(bytes.c_str()));
    tab->noteStart = at;
    tab->noteLength = length;
    tab->inputStart = at + length;
    auto moved = [&](int64_t position) { return position >= at ? position + length : position; };
    console.Send(SCI_SETSEL, WPARAM(moved(anchor)), LPARAM(moved(caret)));
    console.Send(SCI_SCROLLCARET);
}

void Tovrel::HideRunNote(EditorTab *tab) {
    if (tab == nullptr || tab->consoleWindow == nullptr || tab->noteLength <= 0) return;
    const GUI::ScintillaPrimitive console = GUI::Scintilla(tab->consoleWindow);
    const int64_t start = tab->noteStart, end = start + tab->noteLength;
    tab->noteStart = -1;
    tab->noteLength = 0;
    // Output appended after the note (a listing of Tab) leaves it before the input start: the
    // guard of the output area lets this removal happen.
    consoleGuard = true;
    console.Send(SCI_SETTARGETSTART, WPARAM(start));
    console.Send(SCI_SETTARGETEND, WPARAM(end));
    console.Send(SCI_REPLACETARGET, 0, reinterpret_cast<LPARAM>(""));
    consoleGuard = false;
    if (tab->inputStart >= end) tab->inputStart -= end - start;
    else if (tab->inputStart > start) tab->inputStart = start;
}

// Enter while a run goes: the typed line waits, shown in the note, and leaves the input.
void Tovrel::WaitWithLine(EditorTab *tab) {
    std::string line = GetTerminalInput(tab);
    std::vector<std::string> lines = inputLines(line);
    if (lines.empty()) {
        MessageBeep(MB_OK);
        return;
    }
    ReplaceTerminalInput(tab, "");
    // One line waits as typed, shown in the note; the lines of a paste wait among the pasted ones.
    if (lines.size() == 1) tab->waiting.push_back(std::move(lines.front()));
    else tab->pasted.insert(tab->pasted.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    ShowRunNote(tab);
}

// The first waiting line runs as if it were entered now; what was typed after it stays the input.
void Tovrel::RunWaitingLine() {
    KillTimer(mainWindow.GetHandle(), kPastedLineTimer);
    EditorTab *tab = TerminalTab();
    if (RunBusy() || tab == nullptr || (tab->waiting.empty() && tab->pasted.empty())) return;
    std::string line;
    if (!tab->waiting.empty()) {
        line = std::move(tab->waiting.front());
        tab->waiting.erase(tab->waiting.begin());
    } else {
        line = std::move(tab->pasted.front());
        tab->pasted.pop_front();
    }
    HWND console = tab->consoleWindow;
    const std::string typed = GetTerminalInput(tab);
    ReplaceTerminalInput(tab, line);
    OnTerminalEnter(tab);
    // The line may have closed the terminal (exit), or opened tabs.
    tab = FindTabByConsole(console);
    if (tab == nullptr) return;
    if (!typed.empty() && GetTerminalInput(tab).empty()) ReplaceTerminalInput(tab, typed);
    if (RunBusy() && (!tab->waiting.empty() || !tab->pasted.empty()) && tab->noteLength > 0) ShowRunNote(tab);
}
