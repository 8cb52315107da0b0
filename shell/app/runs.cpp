// The computations of the terminal and of the run-code command run off the window's thread,
// one at a time, so that the window keeps answering; Ctrl+C in the console (with nothing
// selected) and Ctrl+Break stop the one that is going.
#include "editor_messages.h"
#include "stop_request.h"
#include "tovrel.h"

namespace {

constexpr wchar_t kBusyLabel[] = L"Terminal (running)";
constexpr DWORD kStopWait = 5000;

} // namespace

bool Tovrel::RunBusy() const {
    return run.busy();
}

void Tovrel::ShowRunBusy(bool busy) {
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (!tabs[i].isTerminal) continue;
        if (!busy) {
            UpdateTabLabel(&tabs[i]);
            continue;
        }
        SetTabLabel(int(i), kBusyLabel);
    }
    UpdateStatusBar();
}

bool Tovrel::StartRun(std::function<void()> job, std::function<void()> finish) {
    const bool started = run.start(mainWindow.GetHandle(), std::move(job), [this, finish = std::move(finish)] {
        OnRunEnding();
        if (finish) finish();
        OnRunEnded();
    });
    if (started) OnRunStarted();
    return started;
}

void Tovrel::StopRun() {
    if (!run.busy()) return;
    requestEngineStop();
}

// Ctrl+C in the terminal while a run is going and nothing is selected to copy.
bool Tovrel::StopRunOnCopy() {
    if (activeTab < 0 || activeTab >= int(tabs.size()) || !GetActiveTab().isTerminal) return false;
    const EditorTab &tab = GetActiveTab();
    if (!RunBusy() && tab.pasted.empty()) return false;
    const GUI::ScintillaPrimitive console = GUI::Scintilla(tab.consoleWindow);
    if (console.Send(SCI_GETSELECTIONSTART) != console.Send(SCI_GETSELECTIONEND)) return false;
    return StopTerminalRun();
}

bool Tovrel::StopRunAndWait() {
    StopRun();
    return run.wait(kStopWait);
}

void Tovrel::OnRunFinished() {
    run.finished();
}

// What the user typed while the run went on stays the input, after the answer and the prompt.
void Tovrel::AppendKeepingTypedInput(HWND console, const std::function<void(EditorTab *)> &show) {
    EditorTab *tab = FindTabByConsole(console);
    const std::string typed = GetTerminalInput(tab);
    if (!typed.empty()) ReplaceTerminalInput(tab, "");
    show(tab);
    tab = FindTabByConsole(console);
    if (!typed.empty()) ReplaceTerminalInput(tab, typed);
}

void Tovrel::TellAfterRun(std::wstring text, std::wstring caption, UINT flags) {
    runBoxes.push_back({std::move(text), std::move(caption), flags});
    PostMessageW(mainWindow.GetHandle(), kRunBoxMessage, 0, 0);
}

void Tovrel::ShowRunBox() {
    if (runBoxes.empty()) return;
    const RunBox box = std::move(runBoxes.front());
    runBoxes.pop_front();
    MessageBoxW(mainWindow.GetHandle(), box.text.c_str(), box.caption.c_str(), box.flags);
}
