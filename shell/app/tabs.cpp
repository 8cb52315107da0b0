// Tabs and documents: each entry of `tabs` is the item at the same index of the tab control.
// Creating, switching and closing tabs, their labels and context menu, the modified state
// that follows the editor, and fitting the active window into the tab control.
#include <algorithm>
#include <string>
#include <vector>

#include "commands.h"
#include "editor_messages.h"
#include "entry/line_entry.h"
#include "tab_names.h"
#include "text_codec.h"
#include "tovrel.h"

namespace {

constexpr UINT kFit = SWP_NOCOPYBITS | SWP_NOACTIVATE | SWP_NOZORDER;
constexpr int kFallbackSide = 100;
constexpr size_t kLabelLimit = 255;  // characters a tab label keeps

} // namespace

// A shorter label moves the tabs after it to the left; some tab controls (wine's) repaint only
// where the tabs are now, leaving the end of the longer label on the strip: the whole strip
// is repainted.
void Tovrel::SetTabLabel(int index, std::wstring text) {
    if (text.size() > kLabelLimit) text.resize(kLabelLimit);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(tabControl, TCM_SETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    // From the top down to the page's edge, which the documents' windows do not cover.
    RECT strip{};
    if (!GetClientRect(tabControl, &strip)) return;
    RECT page = strip;
    SendMessageW(tabControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    strip.bottom = page.top;
    InvalidateRect(tabControl, &strip, TRUE);
}

void Tovrel::NewTab() {
    HWND window = CreateWindowExW(0, L"Scintilla", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, 0, 0,
                                  100, 100, tabControl, nullptr, instance, nullptr);
    if (window == nullptr) {
        MessageBoxW(mainWindow.GetHandle(), L"Failed to create Scintilla window!", L"Error", MB_OK | MB_ICONERROR);
        return;
    }
    ConfigureEditor(window);
    if (showLineNumbers) {
        GUI::Scintilla(window).Send(SCI_SETMARGINTYPEN, 0, SC_MARGIN_NUMBER);
        UpdateLineNumberMargin(window);
    }
    EditorTab tab;
    tab.editorWindow = window;
    tab.number = tabs.size() + 1;
    tabs.push_back(tab);
    const int index = int(tabs.size()) - 1;
    // Numbered by the count of tabs, so after closing tabs two may carry the same number.
    std::wstring label = tabLabel(NameOf(tabs.back()));
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = label.data();
    item.lParam = index;
    SendMessageW(tabControl, TCM_INSERTITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    SwitchToTab(index);
}

void Tovrel::SwitchToTab(int index) {
    if (index < 0 || index >= int(tabs.size())) return;
    if (index != activeTab) statusMessage.clear(); // told of the tab the user leaves
    activeTab = index;
    const EditorTab &active = tabs[size_t(index)];
    SendMessageW(tabControl, TCM_SETCURSEL, WPARAM(index), 0);
    for (int i = 0; i < int(tabs.size()); ++i) {
        const EditorTab &tab = tabs[size_t(i)];
        const bool shown = i == index;
        if (shown && tab.isTerminal && tab.consoleWindow != nullptr) {
            ShowWindow(tab.consoleWindow, SW_SHOW);
            ShowWindow(tab.editorWindow, SW_HIDE);
            SetFocus(tab.consoleWindow);
            GUI::ScintillaPrimitive console = GUI::Scintilla(tab.consoleWindow);
            console.Send(SCI_GOTOPOS, WPARAM(tab.inputStart));
            console.Send(SCI_SETFOCUS, 1);
        } else if (shown) {
            ShowWindow(tab.editorWindow, SW_SHOW);
            if (tab.consoleWindow != nullptr) ShowWindow(tab.consoleWindow, SW_HIDE);
            // The keys go to the tab now shown (also after a tab was closed, whose window had
            // them), unless the user types in the command bar, which keeps them.
            if (commandEdit == nullptr || GetFocus() != commandEdit) SetFocus(tab.editorWindow);
        } else {
            ShowWindow(tab.editorWindow, SW_HIDE);
            if (tab.consoleWindow != nullptr) ShowWindow(tab.consoleWindow, SW_HIDE);
        }
    }
    activeEditor = active.isTerminal ? nullptr : active.editorWindow;
    editor.SetHandle(activeEditor);
    if (showLineNumbers && activeEditor != nullptr) {
        editor.Send(SCI_SETMARGINTYPEN, 0, SC_MARGIN_NUMBER);
        UpdateLineNumberMargin(activeEditor);
    }
    // The command bar belongs to the documents: the terminal's console takes the typing (and
    // F10 brings the bar there too); back on a document the bar is as the user left it.
    FitCommandBarToTab(active);
    ResizeActiveTab();
    UpdateWindowTitle();
    UpdateStatusBar();
    if (commandEdit != nullptr && commandBarVisible) LayoutCommandBar();
}

void Tovrel::ResizeActiveTab() {
    if (activeTab < 0 || activeTab >= int(tabs.size())) return;
    RECT r{};
    GetClientRect(tabControl, &r);
    if (r.right - r.left < 1 || r.bottom - r.top < 1) {
        // Not laid out yet: the main window's client area stands in.
        const Rect client = mainWindow.GetClientRect();
        const int height = client.Height() - kFallbackSide;
        r = RECT{0, 0, client.Width(), height < 0 ? kFallbackSide : height};
    }
    RECT a = r;
    SendMessageW(tabControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&a));
    if (a.right <= a.left || a.bottom <= a.top) {
        a = r;
        if (a.right <= a.left) a.right = a.left + kFallbackSide;
        if (a.bottom <= a.top) a.bottom = a.top + kFallbackSide;
    }
    const EditorTab &tab = tabs[size_t(activeTab)];
    // The strip under the page is the command bar's while it is shown: no text lies under it.
    const int width = a.right - a.left, height = std::max(int(a.bottom - a.top) - CommandBarStrip(), 0);
    if (tab.isTerminal && tab.consoleWindow != nullptr)
        SetWindowPos(tab.consoleWindow, nullptr, a.left, a.top, width, height, kFit);
    // the terminal's hidden editor too: a tab's editor always fits its page
    SetWindowPos(tab.editorWindow, nullptr, a.left, a.top, width, height, kFit);
}

int Tovrel::IndexOfTab(const EditorTab *tab) const {
    for (size_t i = 0; i < tabs.size(); ++i)
        if (&tabs[i] == tab) return int(i);
    return -1;
}

EditorTab *Tovrel::FindTabByEditor(HWND window) {
    if (window == nullptr) return nullptr;
    for (EditorTab &tab : tabs)
        if (tab.editorWindow == window) return &tab;
    return nullptr;
}

EditorTab &Tovrel::GetActiveTab() {
    return tabs[size_t(activeTab)];
}

HWND Tovrel::GetActiveEditor() {
    return activeTab < 0 || activeTab >= int(tabs.size()) ? nullptr : tabs[size_t(activeTab)].editorWindow;
}

void Tovrel::DiscardTab(int index) {
    EditorTab &tab = tabs[size_t(index)];
    if (tab.isTerminal) {
        // A run still going uses the script machine: it is stopped first, and a run that
        // does not stop keeps its machine.
        if (!RunBusy() || StopRunAndWait()) kscriptFreeVM();
        KeepTerminalSession(tab);
        if (tab.consoleWindow != nullptr) DestroyWindow(tab.consoleWindow);
        tab.consoleWindow = nullptr;
    }
    if (tab.editorWindow != nullptr) DestroyWindow(tab.editorWindow);
    tab.editorWindow = nullptr;
    SendMessageW(tabControl, TCM_DELETEITEM, WPARAM(index), 0);
    tabs.erase(tabs.begin() + index);
}

void Tovrel::CloseTabAt(EditorTab *tab) {
    if (IndexOfTab(tab) < 0) return;
    // A save may close another tab (a Save As onto its file): the tab is found again after it.
    HWND window = tab->editorWindow;
    if (!tab->isTerminal && tab->isModified && !PromptSaveChanges(tab)) return;
    const int index = IndexOfTab(FindTabByEditor(window));
    if (index < 0) return;
    DiscardTab(index);
    if (tabs.empty()) {
        ShowNoDocument();
        return;
    }
    SwitchToTab(index < int(tabs.size()) ? index : index - 1);
}

void Tovrel::CloseActiveTab() {
    if (activeTab >= 0 && activeTab < int(tabs.size())) CloseTabAt(&tabs[size_t(activeTab)]);
}

void Tovrel::CloseAllTabs() {
    if (HasUnsavedTabs() &&
        MessageBoxW(mainWindow.GetHandle(),
                    namingDocuments(L"有些文件未保存，关闭所有标签页？", UnsavedTabNames()).c_str(),
                    L"确认关闭", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    while (!tabs.empty()) {
        const int last = int(tabs.size()) - 1;
        SwitchToTab(last);
        DiscardTab(last);
    }
    ShowNoDocument();
    menuTab = -1;
}

void Tovrel::StepTab(TabStep step) {
    const int next = steppedTab(activeTab, int(tabs.size()), step);
    if (next < 0 || next == activeTab) return;
    SwitchToTab(next);
    // The keys go to the tab now shown, from wherever they were pressed.
    if (HWND text = GetActiveTextWindow()) {
        SetFocus(text);
        SendMessageW(text, SCI_SETFOCUS, 1, 0);
    }
}

// With no tab left the strip is repainted whole: its items' area would keep their pixels.
void Tovrel::ShowNoDocument() {
    activeTab = -1;
    activeEditor = nullptr;
    editor.SetHandle(nullptr);
    // The keys go on somewhere: to the command bar as the user wants it (the terminal hid it),
    // else to the main window, whose keys (Ctrl+N, Ctrl+O) still act.
    if (commandEdit != nullptr && commandBarWanted) ShowCommandBar(true);
    else SetFocus(mainWindow.GetHandle());
    UpdateWindowTitle();
    UpdateStatusBar();
    InvalidateRect(tabControl, nullptr, TRUE);
    UpdateWindow(tabControl);
}

// Each modified document tab is asked about as closing it alone would be, shown while it is
// asked about; a Cancel keeps that tab and the ones not reached yet.
void Tovrel::CloseOtherTabs() {
    if (menuTab < 0 || menuTab >= int(tabs.size())) return;
    // By their windows: a save may close a tab of the list (a Save As onto its file).
    HWND keep = tabs[size_t(menuTab)].editorWindow;
    std::vector<HWND> others;
    for (auto tab = tabs.rbegin(); tab != tabs.rend(); ++tab)
        if (tab->editorWindow != keep) others.push_back(tab->editorWindow);
    for (HWND window : others) {
        EditorTab *tab = FindTabByEditor(window);
        if (tab == nullptr) continue;
        if (!tab->isTerminal && tab->isModified) {
            SwitchToTab(IndexOfTab(tab));
            if (!PromptSaveChanges(FindTabByEditor(window))) break;
        }
        const int index = IndexOfTab(FindTabByEditor(window));
        if (index >= 0) DiscardTab(index);
    }
    SwitchToTab(IndexOfTab(FindTabByEditor(keep)));
    menuTab = -1;
}

void Tovrel::CloseMenuTab() {
    if (menuTab < 0 || menuTab >= int(tabs.size())) return;
    SwitchToTab(menuTab);
    CloseActiveTab();
    menuTab = -1;
}

TabName Tovrel::NameOf(const EditorTab &tab) const {
    const int index = IndexOfTab(&tab);
    const size_t number = tab.number > 0 ? tab.number : size_t(index < 0 ? 0 : index) + 1;
    return TabName{tab.path, tab.title, tab.isVirtual, tab.isModified, number};
}

std::vector<TabName> Tovrel::UnsavedTabNames() const {
    std::vector<TabName> names;
    for (const EditorTab &tab : tabs)
        if (tab.isModified && !tab.isVirtual) names.push_back(NameOf(tab));
    return names;
}

void Tovrel::UpdateTabLabel(EditorTab *tab) {
    const int index = IndexOfTab(tab);
    if (activeTab < 0 || index < 0) return;
    SetTabLabel(index, tabLabel(NameOf(*tab)));
}

// The modified state shows on the tab's label, and on the title and the status bar while the
// tab is active; the label is written only when the state changes.
void Tovrel::SetTabModified(EditorTab *tab, bool modified) {
    const int index = IndexOfTab(tab);
    if (index < 0) return;
    const bool changed = tab->isModified != modified;
    tab->isModified = modified;
    if (changed) UpdateTabLabel(tab);
    if (index == activeTab) {
        UpdateWindowTitle();
        UpdateStatusBar();
    }
}

bool Tovrel::HasUnsavedTabs() const {
    return !UnsavedTabNames().empty();
}

bool Tovrel::SaveAllTabs() {
    // By their windows: a save may close a tab of the list (a Save As onto its file, which the
    // user agreed to).
    std::vector<HWND> unsaved;
    for (const EditorTab &tab : tabs)
        if (tab.isModified && !tab.isVirtual) unsaved.push_back(tab.editorWindow);
    bool allSaved = true;
    for (HWND window : unsaved) {
        EditorTab *tab = FindTabByEditor(window);
        if (tab == nullptr) continue;
        if (tab->path.empty()) SaveTabAs(tab);
        else SaveTab(tab);
        tab = FindTabByEditor(window);
        allSaved = allSaved && (tab == nullptr || !tab->isModified);
    }
    return allSaved;
}

void Tovrel::OnEditorNotify(int index, const NMHDR *header) {
    if (index < 0) return;
    EditorTab &tab = tabs[size_t(index)];
    const bool active = index == activeTab;
    switch (header->code) {
    case SCN_SAVEPOINTREACHED:
    case SCN_SAVEPOINTLEFT:
        SetTabModified(&tab, header->code == SCN_SAVEPOINTLEFT);
        break;
    case SCN_MODIFIED: {
        const auto *notification = reinterpret_cast<const SciNotification *>(header);
        if ((notification->modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) == 0) break;
        SetTabModified(&tab, true);
        if (active) UpdateLineNumberMargin(tab.editorWindow);
        break;
    }
    case SCN_UPDATEUI:
        if (active) UpdateStatusBar();
        break;
    case SCN_MODIFYATTEMPTRO: // a key in a result or a page: nothing changed, and the user is told why
        ShowStatusMessage(readOnlyTabMessage(tabLabelName(NameOf(tab))));
        break;
    case SCN_FAULT: {  // the editor goes on; what failed is said in the status bar
        const auto *notification = reinterpret_cast<const SciNotification *>(header);
        editorFault = utf8ToWide(std::string_view(notification->text, size_t(notification->length)));
        UpdateStatusBar();
        break;
    }
    default:
        break;
    }
}

bool Tovrel::ShowTabMenu(POINT screenPoint) {
    TCHITTESTINFO hit{};
    hit.pt = screenPoint;
    ScreenToClient(tabControl, &hit.pt);
    const int index = int(SendMessageW(tabControl, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (index < 0 || index >= int(tabs.size())) return false;
    menuTab = index;
    if (tabMenu != nullptr)
        TrackPopupMenu(tabMenu, TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0, mainWindow.GetHandle(), nullptr);
    return true;
}

LRESULT CALLBACK Tovrel::tabControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                                DWORD_PTR reference) {
    auto *self = reinterpret_cast<Tovrel *>(reference);
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, tabControlSubclassProc, id);
    if (self == nullptr) return DefSubclassProc(window, message, wParam, lParam);
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        POINT cursor;
        GetCursorPos(&cursor);
        if (self->ShowTabMenu(cursor)) return 0;
        break;
    }
    case WM_NOTIFY: {
        // Editors and consoles are children of the tab control; their notifications belong
        // to the main window procedure.
        const auto *header = reinterpret_cast<const NMHDR *>(lParam);
        if (header != nullptr && (self->FindTabByEditor(header->hwndFrom) || self->FindTabByConsole(header->hwndFrom)))
            return SendMessageW(self->mainWindow.GetHandle(), WM_NOTIFY, wParam, lParam);
        break;
    }
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// Yes saves (true only when the tab is no longer modified afterwards), No drops the
// changes, Cancel keeps everything. The question names the document it is about.
bool Tovrel::PromptSaveChanges(EditorTab *tab) {
    if (tab == nullptr || !tab->isModified) return true;
    // The window's messages go on while the box waits (a terminal line that waited for a run
    // may close or open tabs): the tab is found again by its window once it is answered.
    HWND editorWindow = tab->editorWindow;
    const std::wstring question =
        namingDocuments(L"The file has been modified. Do you want to save changes?", {NameOf(*tab)});
    const int answer = MessageBoxW(mainWindow.GetHandle(), question.c_str(), L"Save Changes?",
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer != IDYES) return true;
    tab = FindTabByEditor(editorWindow);
    if (tab == nullptr) return true; // gone meanwhile: nothing of it is left to save
    SaveTab(tab);
    const EditorTab *saved = FindTabByEditor(editorWindow);
    return saved != nullptr && !saved->isModified;
}

// The document shown keeps its tab and its changes: nothing is asked.
void Tovrel::NewFile() {
    NewTab();
}
