// The main window's fixed chrome: menu bar, toolbar of text buttons, the three-part status
// bar and the title, which follow the active tab.
#include <iterator>
#include <string>

#include "commands.h"
#include "editor_messages.h"
#include "tab_names.h"
#include "tovrel.h"

namespace {

// Position of the View popup in the menu bar, counting from 0 in the order kMenus lists the popups
// (File 0, Edit 1, View 2). CheckViewItem finds the popup only by this position, so reordering
// kMenus means changing this too.
constexpr int kViewMenuIndex = 2;
// Right edges of the status bar's three parts, in pixels, used until the first layout. The -1
// makes the last part reach the bar's right edge.
constexpr int kInitialParts[] = {200, 400, -1};
// Shares of the bar's client width. On a 1000-pixel bar the first part ends at 200 and the second
// at 200 + 250 = 450, and the third takes the rest.
constexpr double kFirstPartShare = 0.2, kSecondPartShare = 0.25;

// One entry of a popup. When checked is set, the item starts with a check mark when the menu is
// built.
struct MenuItem {
    int id; // 0: a separator
    const wchar_t *text;
    bool checked;
};

struct Menu {
    const wchar_t *title;
    std::initializer_list<MenuItem> items;
};

// Popups in the order of the bar, with items in their order. Text after a tab is shown apart as
// the shortcut. CmdCommandBar sits in both Edit and View, but CheckViewItem searches only the View
// popup, so the Edit entry keeps no check.
const Menu kMenus[] = {
    {L"&File",
     {{CmdNew, L"&New\tCtrl+N", false},
      {CmdOpen, L"&Open...\tCtrl+O", false},
      {CmdClose, L"&Close\tCtrl+W", false},
      {CmdSave, L"&Save\tCtrl+S", false},
      {CmdSaveAs, L"Save &As...", false},
      {0, nullptr, false},
      {CmdExit, L"E&xit", false}}},
    {L"&Edit",
     {{CmdUndo, L"&Undo\tCtrl+Z", false},
      {CmdRedo, L"&Redo\tCtrl+Y", false},
      {0, nullptr, false},
      {CmdCut, L"Cu&t\tCtrl+X", false},
      {CmdCopy, L"&Copy\tCtrl+C", false},
      {CmdPaste, L"&Paste\tCtrl+V", false},
      {CmdDelete, L"&Delete", false},
      {0, nullptr, false},
      {CmdSelectAll, L"Select &All\tCtrl+A", false},
      {0, nullptr, false},
      {CmdFind, L"&Find...\tCtrl+F", false},
      {CmdFindNext, L"Find &Next\tF3", false},
      {CmdFindPrevious, L"Find Pre&vious\tShift+F3", false},
      {CmdReplace, L"&Replace...\tCtrl+H", false},
      {0, nullptr, false},
      {CmdGotoLine, L"&Go to Line...\tCtrl+G", false},
      {CmdCommandBar, L"&Command Line\tF10", false}}},
    {L"&View",
     {{CmdViewToolbar, L"&Toolbar", true},
      {CmdViewTree, L"资源管理器", true},
      {CmdViewLineNumbers, L"&Line Numbers", true},
      {CmdViewWrap, L"&Wrap Lines", true},
      // Escape in the bar hides it, and F10 brings it back: the check says which holds.
      {CmdCommandBar, L"&Command Line\tF10", true}}},
    {L"Tools", {{CmdTerminal, L"&终端", false}, {0, nullptr, false}, {CmdRunCode, L"运行代码", false}}},
    {L"&Help",
     {{CmdHelpTopics, L"&Help Topics\tF1", false},
      {0, nullptr, false},
      {CmdHistory, L"&History", false},
      {0, nullptr, false},
      {CmdContact, L"&Contact...", false},
      {CmdAbout, L"&About...", false}}},
};

// One toolbar entry. The label is shown as the button's text, since every button gets image index
// 0 and no image list is set here.
struct Button {
    int command; // 0: a separator
    const wchar_t *label;
};

// Toolbar order. Entries with command 0 become separators between groups.
const Button kButtons[] = {
    {CmdToolNew, L"\U0001F4C4"},    {CmdToolOpen, L"\U0001F4C2"}, {CmdToolSave, L"\U0001F4BE"},
    {CmdToolSaveAs, L"\U0001F4DD"}, {CmdToolClose, L"\u274C"},    {0, nullptr},
    {CmdToolUndo, L"\u21A9"},       {CmdToolRedo, L"\u21AA"},     {0, nullptr},
    {CmdToolCut, L"\u2702"},        {CmdToolCopy, L"\U0001F4CB"}, {CmdToolPaste, L"\U0001F4CE"},
    {0, nullptr},                   {CmdToolPrint, L"\U0001F5A8"}, {0, nullptr},
    {CmdToolRunCode, L"\u25B6"},    {CmdToolLatex, L"TeX"},       {CmdToolTerminal, L">_"},
    {0, nullptr},                   {CmdToolContact, L"\u2709"},  {0, nullptr},
    {CmdToolAbout, L"\u2753"},
};

// Added to the notes of the third status part while a run is busy.
constexpr wchar_t kRunningStatus[] = L"Running: Ctrl+Break (or Ctrl+C in the terminal) stops it";
// Put before every note, the first one too, so each note reads as "name", then the separator, then
// the note.
constexpr wchar_t kNoteSeparator[] = L"  \u2014  ";

// part is the zero-based index of a status bar part.
void setPart(HWND bar, int part, const std::wstring &text) {
    SendMessageW(bar, SB_SETTEXTW, WPARAM(part), reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace

// Each popup is appended in kMenus order, so its position in the bar equals its index in kMenus;
// that position is what kViewMenuIndex relies on.
void Tovrel::CreateMenus() {
    menuBar = CreateMenu();
    for (const Menu &menu : kMenus) {
        HMENU popup = CreatePopupMenu();
        for (const MenuItem &item : menu.items) {
            if (item.id == 0) AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
            else AppendMenuW(popup, MF_STRING | (item.checked ? MF_CHECKED : 0), UINT_PTR(item.id), item.text);
        }
        AppendMenuW(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), menu.title);
    }
    SetMenu(mainWindow.GetHandle(), menuBar);
}

// Reads the bar back from the window rather than using menuBar. If the window has no menu, or no
// popup at that position, nothing changes.
void Tovrel::CheckViewItem(int id, bool checked) {
    HMENU bar = GetMenu(mainWindow.GetHandle());
    HMENU view = bar != nullptr ? GetSubMenu(bar, kViewMenuIndex) : nullptr;
    if (view != nullptr) CheckMenuItem(view, UINT(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// If the window cannot be made, the method returns early and toolbarHeight keeps its earlier
// value.
void Tovrel::CreateToolbar(HWND parent, HINSTANCE programInstance) {
    toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                              WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_TOP, 0, 0,
                              0, 0, parent, nullptr, programInstance, nullptr);
    if (toolbar == nullptr) return;
    // One TBBUTTON for each kButtons entry, in the same order. A label pointer passed as iString
    // is taken by the control as the button's text.
    TBBUTTON buttons[std::size(kButtons)] = {};
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const Button &b = kButtons[i];
        buttons[i].iBitmap = 0;
        buttons[i].idCommand = b.command;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = b.command == 0 ? BYTE(BTNS_SEP) : BYTE(BTNS_BUTTON);
        buttons[i].iString = b.label != nullptr ? reinterpret_cast<INT_PTR>(b.label) : 0;
    }
    // The struct size has to be sent before TB_ADDBUTTONSW so the control reads the array with the
    // right layout.
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(toolbar, TB_ADDBUTTONSW, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
    // Autosize first, so the height measured below is the toolbar's final height.
    SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    RECT r{};
    GetWindowRect(toolbar, &r);
    toolbarHeight = r.bottom - r.top;
}

void Tovrel::CreateStatusBar(HWND parent) {
    statusBar = CreateWindowExW(0, STATUSCLASSNAMEW, L"Ready", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                parent, nullptr, instance, nullptr);
    if (statusBar == nullptr) return;
    // The constants are copied into a writable array because SB_SETPARTS takes a pointer to int.
    int parts[std::size(kInitialParts)];
    std::copy(std::begin(kInitialParts), std::end(kInitialParts), parts);
    SendMessageW(statusBar, SB_SETPARTS, std::size(parts), reinterpret_cast<LPARAM>(parts));
    // Fills the three parts, or the message, right away instead of leaving the creation text
    // "Ready".
    UpdateStatusBar();
}

// Called when the width changes. The parts are rescaled by the shares above, and a message already
// shown is refitted, because its longest form that fits depends on the width.
void Tovrel::LayoutStatusParts() {
    if (statusBar == nullptr) return;
    RECT r{};
    GetClientRect(statusBar, &r);
    const int width = r.right - r.left;
    const int first = int(width * kFirstPartShare), second = int(width * kSecondPartShare);
    int parts[] = {first, first + second, -1};
    SendMessageW(statusBar, SB_SETPARTS, std::size(parts), reinterpret_cast<LPARAM>(parts));
    if (!statusMessage.empty()) ShowStatusMessageForm(); // the form that fits the new width
}

void Tovrel::ShowStatusMessage(const StatusMessage &message) {
    statusMessage = message;
    UpdateStatusBar();
}

void Tovrel::ClearStatusMessage() {
    if (statusMessage.empty()) return;
    statusMessage.clear();
    UpdateStatusBar();
}

// A message the bar tells once takes the bar's whole width, in the longest form that fits it.
void Tovrel::ShowStatusMessageForm() {
    RECT bar{};
    GetClientRect(statusBar, &bar);
    // the text's margins and the size grip take room
    const int width = int(bar.right - bar.left) - GetSystemMetrics(SM_CXVSCROLL) - 2 * GetSystemMetrics(SM_CXEDGE) - 8;
    // Text is measured in the bar's own font, or in the default GUI font when the bar reports
    // none. The previous object is selected back in before the DC is released.
    HDC dc = GetDC(statusBar);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(statusBar, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    // fittingForm tries the forms of the message and uses the callback's pixel width to pick one
    // that fits in width.
    const std::wstring text = fittingForm(statusMessage, width, [&](const std::wstring &form) {
        SIZE size{};
        GetTextExtentPoint32W(dc, form.c_str(), int(form.size()), &size);
        return int(size.cx);
    });
    SelectObject(dc, old);
    ReleaseDC(statusBar, dc);
    // Simple mode hides the parts, so the message spans the whole bar; SB_SIMPLEID sets the text
    // of that mode.
    SetStatusSimple(true);
    SendMessageW(statusBar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.c_str()));
}

// Switched only when it changes: the bar repaints whole at every switch.
void Tovrel::SetStatusSimple(bool simple) {
    if (simple == statusSimple) return;
    statusSimple = simple;
    SendMessageW(statusBar, SB_SIMPLE, simple ? TRUE : FALSE, 0);
}

void Tovrel::UpdateStatusBar() {
    if (statusBar == nullptr) return;
    // The parts are updated even while a message hides them, so they are current once the message
    // is cleared and simple mode ends.
    UpdateStatusParts();
    if (statusMessage.empty()) SetStatusSimple(false);
    else ShowStatusMessageForm();
}

void Tovrel::UpdateStatusParts() {
    // What goes on meanwhile follows the document's name: a run, the LaTeX preview's start.
    std::wstring notes;
    // Notes keep this order: run, LaTeX status, open status, editor fault. Empty ones are skipped;
    // with a run and an open status the third part reads name, separator, running text, separator,
    // open status.
    for (const std::wstring &note :
         {std::wstring(RunBusy() ? kRunningStatus : L""), latexStatus, openStatus, editorFault})
        if (!note.empty()) notes += kNoteSeparator + note;
    // With no valid active tab, fixed placeholder texts are shown and no tooltip is set.
    if (activeTab < 0 || activeTab >= int(tabs.size())) {
        setPart(statusBar, 0, L"Line 1, Col 1");
        setPart(statusBar, 1, L"Ready");
        setPart(statusBar, 2, L"No Document" + notes);
        return;
    }
    const EditorTab &tab = tabs[size_t(activeTab)];
    // The caret where the user types: the console's, for the terminal.
    const GUI::ScintillaPrimitive view = GUI::Scintilla(GetActiveTextWindow());
    const int64_t position = view.Send(SCI_GETCURRENTPOS);
    const int64_t line = view.Send(SCI_LINEFROMPOSITION, WPARAM(position)) + 1;
    const int64_t column = view.Send(SCI_GETCOLUMN, WPARAM(position)) + 1;
    setPart(statusBar, 0, L"Line " + std::to_wstring(line) + L", Col " + std::to_wstring(column));
    // A leading "* " marks unsaved changes before the encoding's name.
    setPart(statusBar, 1, (tab.isModified ? L"* " : L"") + tab.encoding);
    setPart(statusBar, 2, documentName(NameOf(tab)) + notes);
    // The third part's tooltip shows the tab's full path, which the shortened name may hide.
    SendMessageW(statusBar, SB_SETTIPTEXTW, 2, reinterpret_cast<LPARAM>(tab.path.c_str()));
}

void Tovrel::UpdateWindowTitle() {
    // Without a valid active tab the title falls back to the program's fixed name.
    if (activeTab < 0 || activeTab >= int(tabs.size())) {
        mainWindow.SetText(L"Kavlo");
        return;
    }
    mainWindow.SetText(windowTitle(NameOf(tabs[size_t(activeTab)])));
}
