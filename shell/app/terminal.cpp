// The terminal tab: a console window in which earlier output stays readable and the user
// types after the last prompt. Positions in the console count bytes of its UTF-8 document;
// the shell's texts are wide and converted at the border, and a typed line stays the console's
// UTF-8 on its way to the calculator.
#include <algorithm>
#include <climits>
#include <vector>

#include "commands.h"
#include "console_bounds.h"
#include "editor_messages.h"
#include "entry/line_entry.h"
#include "text_codec.h"
#include "terminal_session.h"
#include "tovrel.h"
#include "wide_text.h"

namespace {

constexpr wchar_t kWelcome[] = L"欢迎使用内置终端\n输入help显示内置命令. 输入 :home 或任何 Kavlo 的命令、表达式等均可进入 "
                               L"Kavlo.\n按 Enter 执行，Shift+Enter 换行\n\n~# ";
constexpr size_t kHistoryLimit = 50;
constexpr int kShadePercent = 90; // the console is a little darker than a button face
constexpr int kCaretPeriod = 500, kLineCaret = 1;
constexpr COLORREF kCaretColour = 0x000000;

COLORREF shaded(COLORREF colour) {
    return RGB(GetRValue(colour) * kShadePercent / 100, GetGValue(colour) * kShadePercent / 100,
               GetBValue(colour) * kShadePercent / 100);
}

} // namespace

void Tovrel::OpenTerminal() {
    if (!RunBusy()) kscriptResetVM(); // a running script keeps its machine
    RegisterTerminalCommands();
    // The console takes the typing: switching to it hides the command bar (F10 brings it back).
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].isTerminal) {
            SwitchToTab(int(i));
            return;
        }
    }
    const size_t before = tabs.size();
    NewTab();
    if (tabs.size() == before) return; // its editor window could not be made
    EditorTab &tab = GetActiveTab();
    tab.isTerminal = true;
    tab.isVirtual = true;
    tab.path = L"Terminal";
    tab.encoding = L"UTF-8";
    ShowWindow(tab.editorWindow, SW_HIDE);
    FitCommandBarToTab(tab);

    HWND console = CreateWindowExW(0, L"Scintilla", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, 0, 0,
                                   100, 100, tabControl, nullptr, instance, nullptr);
    if (console == nullptr) {
        MessageBoxW(mainWindow.GetHandle(), L"无法创建终端 Scintilla！", L"错误", MB_OK | MB_ICONERROR);
        CloseActiveTab();
        return;
    }
    tab.consoleWindow = console;
    activeEditor = nullptr;
    editor.SetHandle(nullptr);
    const GUI::ScintillaPrimitive view = GUI::Scintilla(console);
    ConfigureEditor(console);
    view.Send(SCI_SETMARGINTYPEN, 0, SC_MARGIN_SYMBOL);
    view.Send(SCI_SETMARGINWIDTHN, 0, 0);
    view.Send(SCI_SETWRAPMODE, SC_WRAP_WORD);

    FontSpec mono = GetFontProperty(L"font.monospace", L"Consolas", 12);
    mono.face = FixedPitchFace(mono.face);
    if (terminalFont != nullptr) DeleteObject(terminalFont);
    terminalFont = CreatePointFont(mono);
    SendMessageW(console, WM_SETFONT, reinterpret_cast<WPARAM>(terminalFont), TRUE);
    // The component draws with its default style's face, not with the font handed to it.
    const std::string face = wideToUtf8(mono.face);
    view.Send(SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<LPARAM>(face.c_str()));
    view.Send(SCI_STYLESETSIZE, STYLE_DEFAULT, mono.size);

    terminalColor = shaded(GetSysColor(COLOR_BTNFACE));
    view.Send(SCI_STYLESETBACK, STYLE_DEFAULT, terminalColor);
    view.Send(SCI_STYLECLEARALL);
    view.Send(SCI_SETCODEPAGE, SC_CP_UTF8);
    // The answers end their lines with "\n": so do the line breaks typed or pasted into the input.
    view.Send(SCI_SETEOLMODE, SC_EOL_LF);

    // A terminal opened again goes on where the closed one ended, as a console does.
    const std::string shown =
        keptScrollback.empty() ? wideToUtf8(kWelcome) : consoleTextOnReopen(std::move(keptScrollback), wideToUtf8(prompt));
    keptScrollback.clear();
    tab.history = std::move(keptHistory);
    keptHistory.clear();
    tab.historyIndex = int(tab.history.size());
    view.Send(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    view.Send(SCI_APPENDTEXT, WPARAM(shown.size()), reinterpret_cast<LPARAM>(shown.data())); // counted: a NUL is text
    tab.inputStart = view.Send(SCI_GETTEXTLENGTH);

    SetWindowSubclass(console, terminalSubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
    view.Send(SCI_SETCARETPERIOD, kCaretPeriod);
    view.Send(SCI_SETCARETSTYLE, kLineCaret);
    view.Send(SCI_SETCARETFORE, kCaretColour);
    SetFocus(console);
    view.Send(SCI_GOTOPOS, WPARAM(tab.inputStart));

    UpdateTabLabel(&tab);
    UpdateWindowTitle();
    UpdateStatusBar();
    ResizeActiveTab();
    if (RunBusy()) { // a run of the run-code command goes on: the new terminal says so
        ShowRunBusy(true);
        ShowRunNote(&GetActiveTab());
    }
}

void Tovrel::KeepTerminalSession(EditorTab &tab) {
    if (tab.consoleWindow == nullptr) return;
    HideRunNote(&tab); // a note of a run is no part of what was shown
    const std::string text = GUI::DocumentText(GUI::Scintilla(tab.consoleWindow));
    keptScrollback = text.substr(0, size_t(std::clamp<int64_t>(tab.inputStart, 0, int64_t(text.size()))));
    keptHistory = tab.history;
}

void Tovrel::AppendTerminalOutput(EditorTab *tab, const std::wstring &text) {
    // the console holds well-formed UTF-8 only: an unpaired surrogate is written as U+FFFD
    if (hasConsole(tab)) AppendTerminalUtf8(tab, wideToUtf8(text));
}

void Tovrel::AppendTerminalUtf8(EditorTab *tab, std::string text) {
    if (!hasConsole(tab)) return;
    const GUI::ScintillaPrimitive console = GUI::Scintilla(tab->consoleWindow);
    // A text longer than the scrollback keeps goes in as the scrollback would keep it: its end.
    if (const size_t start = scrollbackStartOf(text); start > 0) text.erase(0, start);
    // an answer may hold any bytes (a script's strings): ill-formed ones are written as the
    // lenient reading shows them, and well-formed text goes as it came
    const std::string bytes = wellFormedUtf8(std::move(text));
    console.Send(SCI_APPENDTEXT, WPARAM(bytes.size()), reinterpret_cast<LPARAM>(bytes.data()));
    tab->inputStart = console.Send(SCI_GETTEXTLENGTH);
    SettleConsole(tab);
    console.Send(SCI_GOTOPOS, WPARAM(tab->inputStart));
    console.Send(SCI_SCROLLCARET);
}

std::string Tovrel::GetTerminalInput(EditorTab *tab) {
    if (!hasConsole(tab)) return std::string();
    const GUI::ScintillaPrimitive console = GUI::Scintilla(tab->consoleWindow);
    const int64_t length = console.Send(SCI_GETTEXTLENGTH);
    // The range message carries 32-bit positions: input beyond them cannot be asked for.
    if (tab->inputStart < 0 || tab->inputStart >= length || length > INT32_MAX) return std::string();
    // The bytes are read once, into the string the line then lives in; the message ends them
    // with a NUL, which the string has room for.
    std::string bytes(size_t(length - tab->inputStart), '\0');
    SciTextRange range{{int32_t(tab->inputStart), int32_t(length)}, bytes.data()};
    console.Send(SCI_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    // As the console was written, the text is well formed and handed back as it is; a NUL ends it.
    return wellFormedUtf8(std::move(bytes));
}

void Tovrel::OnTerminalEnter(EditorTab *tab) {
    if (!hasConsole(tab)) return;
    if (RunBusy()) { // the line waits for the run's end
        WaitWithLine(tab);
        return;
    }
    std::string line = GetTerminalInput(tab);
    // An input of several lines (pasted, or broken with Shift+Enter) runs line by line, each as
    // if typed alone: the first now, the others in turn after it (RunWaitingLine). The echo is
    // the line alone, without the line breaks around it.
    if (line.find_first_of("\r\n") != std::string::npos) {
        std::vector<std::string> lines = inputLines(line);
        if (lines.size() > 1)
            tab->pasted.insert(tab->pasted.begin(), std::make_move_iterator(lines.begin() + 1),
                               std::make_move_iterator(lines.end()));
        line = lines.empty() ? std::string() : std::move(lines.front());
        ReplaceTerminalInput(tab, line);
    }
    trimWhitespaceInPlace(line);
    const GUI::ScintillaPrimitive console = GUI::Scintilla(tab->consoleWindow);
    console.Send(SCI_APPENDTEXT, 1, reinterpret_cast<LPARAM>("\n"));
    tab->inputStart = console.Send(SCI_GETTEXTLENGTH);
    console.Send(SCI_GOTOPOS, WPARAM(tab->inputStart));
    if (line.empty()) {
        AppendTerminalOutput(tab, L"\n" + prompt);
        return;
    }
    // The calculator's three words for quitting, never entered into the history.
    if (isLeaveWord(line) && prompt != L"> ") {
        if (prompt == L">> ") {
            prompt = L"~# ";
            AppendTerminalOutput(tab, prompt);
            ContinueWaitingLines(tab);
        } else {
            tab->pasted.clear(); // the terminal closes: what waited in it goes with it
            PostMessageW(mainWindow.GetHandle(), WM_COMMAND, CmdClose, 0);
        }
        return;
    }
    if (line == ":q") { // the script mode's own, which runs what it collected
        HWND window = tab->consoleWindow;
        ExecuteTerminalLine(std::move(line), tab);
        ContinueWaitingLines(FindTabByConsole(window));
        return;
    }
    tab->history.push_back(line); // the history's own copy; the line itself moves on
    if (tab->history.size() > kHistoryLimit) tab->history.erase(tab->history.begin());
    tab->historyIndex = int(tab->history.size());
    HWND window = tab->consoleWindow;
    ExecuteTerminalLine(std::move(line), tab);
    ContinueWaitingLines(FindTabByConsole(window));
}

void Tovrel::EnterPastedLines(HWND console, int64_t from, int64_t to) {
    EditorTab *tab = FindTabByConsole(console);
    if (!hasConsole(tab) || to <= from || from < tab->inputStart) return;
    std::string input = GetTerminalInput(tab);
    const size_t entered =
        enteredByPaste(input, size_t(from - tab->inputStart), size_t(to - tab->inputStart));
    if (entered == 0) return;
    std::string rest = input.substr(entered);
    input.resize(entered);
    ReplaceTerminalInput(tab, input);
    OnTerminalEnter(tab);
    // What the paste did not end waits as the input, also while the pasted lines run.
    tab = FindTabByConsole(console);
    if (!rest.empty() && hasConsole(tab)) ReplaceTerminalInput(tab, rest);
}

void Tovrel::HistoryPrevious(EditorTab *tab) {
    if (tab == nullptr || tab->history.empty() || tab->historyIndex <= 0) return;
    --tab->historyIndex;
    ReplaceTerminalInput(tab, tab->history[size_t(tab->historyIndex)]);
}

void Tovrel::HistoryNext(EditorTab *tab) {
    if (tab == nullptr) return;
    const int count = int(tab->history.size());
    if (tab->historyIndex < count - 1) {
        ++tab->historyIndex;
        ReplaceTerminalInput(tab, tab->history[size_t(tab->historyIndex)]);
    } else {
        tab->historyIndex = count;
        ReplaceTerminalInput(tab, "");
    }
}

void Tovrel::ReplaceTerminalInput(EditorTab *tab, const std::string &text) {
    if (!hasConsole(tab)) return;
    const GUI::ScintillaPrimitive console = GUI::Scintilla(tab->consoleWindow);
    console.Send(SCI_SETTARGETSTART, WPARAM(tab->inputStart));
    console.Send(SCI_SETTARGETEND, WPARAM(console.Send(SCI_GETTEXTLENGTH)));
    console.Send(SCI_REPLACETARGET, 0, reinterpret_cast<LPARAM>(""));
    // the text is the console's own UTF-8, read back by GetTerminalInput
    console.Send(SCI_INSERTTEXT, WPARAM(tab->inputStart), reinterpret_cast<LPARAM>(text.c_str()));
    console.Send(SCI_GOTOPOS, WPARAM(tab->inputStart + int64_t(text.size())));
}

void Tovrel::ShowTerminalPrompt(EditorTab *tab) {
    if (tab == nullptr || !tab->isTerminal) return;
    AppendTerminalOutput(tab, L"\n" + prompt);
}

EditorTab *Tovrel::FindTabByConsole(HWND console) {
    if (console == nullptr) return nullptr;
    for (EditorTab &tab : tabs)
        if (tab.consoleWindow == console) return &tab;
    return nullptr;
}

HWND Tovrel::GetActiveTextWindow() {
    if (activeTab < 0 || activeTab >= int(tabs.size())) return nullptr;
    const EditorTab &tab = tabs[size_t(activeTab)];
    return tab.isTerminal && tab.consoleWindow != nullptr ? tab.consoleWindow : tab.editorWindow;
}
