// The windows around the tabs: the directory tree, the read-only side and output panes, and
// the command bar (a label and a one-line field at the bottom of the main window).
#include <algorithm>

#include "commands.h"
#include "editor_messages.h"
#include "tovrel.h"
#include "wide_text.h"

namespace {

constexpr COLORREF kPaneBack = 0xF0F0F0;
constexpr COLORREF kCommandBarBack = 0xF0F0F0;
constexpr int kInitialMainWidth = 800;
constexpr int kInitialTreeWidth = 220, kInitialTreeHeight = 300;
constexpr int kInitialOutputHeight = 150;
constexpr int kLabelWidth = 20, kInitialFieldX = 30, kInitialFieldWidth = 300;
// Added to the font size to give the bar's height: size 12 makes 24.
constexpr int kFontExtraHeight = 12;
constexpr int kMinimumBarHeight = 24, kMinimumFieldWidth = 50, kBarLeftGap = 2;
// The largest command line read; the read buffer is one larger for the terminator.
constexpr int kFieldTextLimit = 1023;
constexpr wchar_t kPlaceholder[] = L"Type command ...";

// A pane nothing writes to: read-only, no margin, wrapped, grey.
void configureReadOnlyPane(HWND pane) {
    // SCI_STYLECLEARALL copies the default style to all styles, so it comes after the grey
    // background is set on the default style.
    const GUI::ScintillaPrimitive view = GUI::Scintilla(pane);
    view.Send(SCI_SETREADONLY, 1);
    view.Send(SCI_SETMARGINTYPEN, 0, SC_MARGIN_SYMBOL);
    view.Send(SCI_SETMARGINWIDTHN, 0, 0);
    view.Send(SCI_SETWRAPMODE, SC_WRAP_WORD);
    view.Send(SCI_STYLESETBACK, STYLE_DEFAULT, kPaneBack);
    view.Send(SCI_STYLECLEARALL);
}

// The reference carries the Tovrel pointer given to SetWindowSubclass.
LRESULT CALLBACK commandEditSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR reference) {
    // The subclass takes itself off on WM_NCDESTROY; that message still goes on to DefSubclassProc
    // below.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, commandEditSubclassProc, id);
    auto *self = reinterpret_cast<Tovrel *>(reference);
    if (self == nullptr) return DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        wchar_t text[kFieldTextLimit + 1] = {};
        // Longer text is cut to 1023 characters.
        GetWindowTextW(window, text, kFieldTextLimit + 1);
        const std::wstring line = trimWhitespace(text);
        // A blank or whitespace-only line runs nothing, and the field keeps its text.
        if (!line.empty()) self->ExecuteCommandLine(line);
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        // The wish is cleared too, so FitCommandBarToTab does not bring the bar back on a tab
        // switch.
        self->WantCommandBar(false);
        self->ShowCommandBar(false);
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_UP) {
        self->CommandHistoryPrevious();
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_DOWN) {
        self->CommandHistoryNext();
        return 0;
    }
    // Escape is character 27; its key-down was already handled above.
    if (message == WM_CHAR && (wParam == L'\r' || wParam == 27)) return 0; // no beep
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

void Tovrel::CreateDirectoryTree(HINSTANCE programInstance, HWND parent) {
    // The size here is only a start: UpdateLayout places the tree later.
    directoryTree = CreateWindowExW(0, WC_TREEVIEWW, L"",
                                    WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                                    0, toolbarHeight, kInitialTreeWidth, kInitialTreeHeight, parent, nullptr,
                                    programInstance, nullptr);
    treeWidth = kInitialTreeWidth;
}

void Tovrel::CreateOutputPane(HINSTANCE programInstance, HWND parent) {
    // The starting x uses the current treeWidth.
    outputPane = CreateWindowExW(0, L"Scintilla", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, treeWidth,
                                 0, kInitialMainWidth - treeWidth, kInitialOutputHeight, parent, nullptr,
                                 programInstance, nullptr);
    configureReadOnlyPane(outputPane);
    outputHeight = kInitialOutputHeight;
}

void Tovrel::CreateSidePane() {
    sidePane = CreateWindowExW(0, L"Scintilla", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, 0, 0, 100,
                               sidePaneHeight, mainWindow.GetHandle(), nullptr, instance, nullptr);
    configureReadOnlyPane(sidePane);
}

void Tovrel::CreateCommandBar(HWND parent) {
    // A font setting with defaults, whose face is then turned into a fixed-pitch one.
    FontSpec mono = GetFontProperty(L"font.monospace", L"Consolas", 12);
    mono.face = FixedPitchFace(mono.face);
    // The height is at least commandBarHeight.
    const int height = std::max(mono.size + kFontExtraHeight, commandBarHeight);
    commandLabel = CreateWindowExW(0, L"STATIC", L">", WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_CENTERIMAGE, 0, 0,
                                   kLabelWidth, height, parent, nullptr, instance, nullptr);
    commandEdit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, kInitialFieldX, 0,
                                  kInitialFieldWidth, height, parent, nullptr, instance, nullptr);
    // If either window failed, nothing more is set up.
    if (commandLabel == nullptr || commandEdit == nullptr) return;
    // Deletes a font from an earlier call before a new one is made.
    if (commandFont != nullptr) DeleteObject(commandFont);
    commandFont = CreatePointFont(mono);
    for (HWND window : {commandLabel, commandEdit})
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(commandFont), TRUE);
    // One brush serves the bar for the program's life (every showing of the bar sets it again).
    if (commandBrush == nullptr) commandBrush = CreateSolidBrush(kCommandBarBack);
    for (HWND window : {commandEdit, commandLabel})
        SetClassLongPtrW(window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(commandBrush));
    // Hooks Enter, Escape, Up and Down in the field.
    SetWindowSubclass(commandEdit, commandEditSubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
    commandBarVisible = true;
    commandHistoryIndex = 0;
    LayoutCommandBar();
    // The placeholder is fully selected, so the first typed key replaces it.
    SetWindowTextW(commandEdit, kPlaceholder);
    SendMessageW(commandEdit, EM_SETSEL, 0, -1);
    // The bar starts hidden; ShowCommandBar or FitCommandBarToTab shows it.
    ShowWindow(commandLabel, SW_HIDE);
    ShowWindow(commandEdit, SW_HIDE);
}

void Tovrel::ShowCommandBar(bool show) {
    if (commandEdit == nullptr || commandLabel == nullptr) return;
    // Read before the flag changes, so the tab is resized only on a real change.
    const bool changed = show != commandBarVisible;
    commandBarVisible = show;
    ShowWindow(commandLabel, show ? SW_SHOW : SW_HIDE);
    ShowWindow(commandEdit, show ? SW_SHOW : SW_HIDE);
    if (changed) ResizeActiveTab(); // the strip under the page is the bar's, or the page's again
    if (show) {
        SetWindowTextW(commandEdit, L"");
        SetFocus(commandEdit);
        // The history index is set past the last entry.
        commandHistoryIndex = int(commandHistory.size());
        LayoutCommandBar();
        for (HWND window : {commandEdit, commandLabel})
            SetClassLongPtrW(window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(commandBrush));
    } else if (HWND text = GetActiveTextWindow()) {
        // The console for the terminal: its hidden editor window must not take the keys.
        SetFocus(text);
    }
    InvalidateRect(mainWindow.GetHandle(), nullptr, TRUE);
    UpdateWindow(mainWindow.GetHandle());
}

void Tovrel::ToggleCommandBar() {
    // The new wish is the opposite of what is shown now, not of the old wish.
    WantCommandBar(!commandBarVisible);
    ShowCommandBar(commandBarWanted);
}

void Tovrel::WantCommandBar(bool wanted) {
    commandBarWanted = wanted;
    CheckViewItem(CmdCommandBar, wanted);
}

void Tovrel::FitCommandBarToTab(const EditorTab &tab) {
    if (commandEdit == nullptr || commandLabel == nullptr) return;
    // A terminal tab never shows the bar; the wish itself is kept for the other tabs.
    const bool shown = commandBarWanted && !tab.isTerminal;
    if (shown == commandBarVisible) return;
    // Shown again without the keyboard focus, which stays with the tab the user picked.
    commandBarVisible = shown;
    ShowWindow(commandLabel, shown ? SW_SHOW : SW_HIDE);
    ShowWindow(commandEdit, shown ? SW_SHOW : SW_HIDE);
    if (shown) {
        commandHistoryIndex = int(commandHistory.size());
        LayoutCommandBar();
    }
}

int Tovrel::CommandBarHeight() const {
    // The bar is never less than 24 pixels high.
    return std::max(commandBarHeight, kMinimumBarHeight);
}

int Tovrel::CommandBarStrip() const {
    // The height the tab page gives up at its bottom: 0 when there is no bar or it is hidden.
    return commandEdit != nullptr && commandBarVisible ? CommandBarHeight() : 0;
}

void Tovrel::LayoutCommandBar() {
    HWND main = mainWindow.GetHandle();
    // Nothing is laid out while the main window is gone or minimized, or while its client area is
    // empty.
    if (commandEdit == nullptr || commandLabel == nullptr || main == nullptr || !IsWindow(main) || IsIconic(main))
        return;
    RECT client{};
    GetClientRect(main, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    const int h = CommandBarHeight();
    RECT status{};
    if (statusBar != nullptr) {
        GetWindowRect(statusBar, &status);
        // The status bar's two corners are mapped from screen to main-window client coordinates.
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT *>(&status), 2);
    } else {
        // With no status bar, a zero-height one is taken at the client bottom.
        status.top = status.bottom = client.bottom;
    }
    // The bar sits right above the status bar: a status top of 580 and a height of 24 give y 556.
    int y = std::max(int(status.top) - h, 0);
    // When clamping to 0 leaves the bar reaching past the client bottom, y is worked out again
    // from the client bottom and the status bar's height.
    if (client.bottom < h + y) y = client.bottom - (status.bottom - status.top) - h;
    // Example: tree width 220 and splitter 4 put the label at x 226.
    const int x = kBarLeftGap + (showTree ? treeWidth + splitterSize : 0);
    SetWindowPos(commandLabel, HWND_TOP, x, y, kLabelWidth, h, SWP_NOACTIVATE);
    // The field is at least 50 wide, even past the client edge.
    SetWindowPos(commandEdit, HWND_TOP, x + kLabelWidth, y, std::max(int(client.right) - (x + kLabelWidth), kMinimumFieldWidth),
                 h, SWP_NOACTIVATE);
    for (HWND window : {commandLabel, commandEdit}) {
        // Raised again so the bar lies over the bottom strip of the tab area, then repainted.
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        InvalidateRect(window, nullptr, TRUE);
    }
}
