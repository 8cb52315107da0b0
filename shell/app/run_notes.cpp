// What the window shows while a run goes: the status bar says so and how to stop it, and the
// terminal shows it in a note above its input, with what the computation says it is doing (a
// long factorisation says how far it is) and the lines entered meanwhile, which wait and run,
// in turn, once the run has ended (also after a stop: a stop ends the run that goes). The note
// is not part of any answer: it goes before the run's answer comes.
#include "editor_messages.h"
#include "run_progress.h"
#include "text_codec.h"
#include "tovrel.h"
#include "wide_text.h"

namespace {

constexpr wchar_t kRunningNote[] = L"[running: Ctrl+C or Ctrl+Break stops it]\n";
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
    const EditorTab *terminal = TerminalTab();
    if (terminal != nullptr && !terminal->waiting.empty()) PostMessageW(mainWindow.GetHandle(), kRunWaitingMessage, 0, 0);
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
    trimWhitespaceInPlace(line);
    if (line.empty()) {
        MessageBeep(MB_OK);
        return;
    }
    ReplaceTerminalInput(tab, "");
    tab->waiting.push_back(std::move(line));
    ShowRunNote(tab);
}

// The first waiting line runs as if it were entered now; what was typed after it stays the input.
void Tovrel::RunWaitingLine() {
    EditorTab *tab = TerminalTab();
    if (RunBusy() || tab == nullptr || tab->waiting.empty()) return;
    const std::string line = std::move(tab->waiting.front());
    tab->waiting.erase(tab->waiting.begin());
    HWND console = tab->consoleWindow;
    const std::string typed = GetTerminalInput(tab);
    ReplaceTerminalInput(tab, line);
    OnTerminalEnter(tab);
    // The line may have closed the terminal (exit), or opened tabs.
    tab = FindTabByConsole(console);
    if (tab == nullptr) return;
    if (!typed.empty() && GetTerminalInput(tab).empty()) ReplaceTerminalInput(tab, typed);
    if (RunBusy()) {
        if (!tab->waiting.empty()) ShowRunNote(tab);
    } else if (!tab->waiting.empty()) {
        PostMessageW(mainWindow.GetHandle(), kRunWaitingMessage, 0, 0);
    }
}
