// Tabs: making, switching and closing them, their labels, the modified state that follows
// the editor, and the questions asked before unsaved work is dropped.
#include "commands.h"
#include "shell_test_support.h"

namespace {

std::vector<std::wstring> labels(const Tovrel &shell) {
    std::vector<std::wstring> all;
    const int count = int(SendMessageW(shell.tabControl, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) all.push_back(tabLabel(shell.tabControl, i));
    return all;
}

// Types into a document tab, which leaves its save point.
void modify(Tovrel &shell, int index) {
    typeText(shell.tabs[size_t(index)].editorWindow, L"x");
    pump(shell);
}

using Labels = std::vector<std::wstring>;

TEST_F(ShellTest, NewTabsAreNumberedByTheCountOfTabs) {
    shell->NewTab();
    shell->NewTab();
    EXPECT_EQ(labels(*shell), (Labels{L"Untitled 1", L"Untitled 2", L"Untitled 3"}));
    EXPECT_EQ(shell->activeTab, 2);
    shell->CloseTabAt(&shell->tabs[1]);
    EXPECT_EQ(shell->activeTab, 1) << "the former third tab";
    EXPECT_EQ(labels(*shell), (Labels{L"Untitled 1", L"Untitled 3"}));
    shell->NewTab();
    EXPECT_EQ(labels(*shell), (Labels{L"Untitled 1", L"Untitled 3", L"Untitled 3"}));
    shell->CloseTabAt(&shell->tabs[2]);
    EXPECT_EQ(shell->activeTab, 1) << "the new last tab";
    // A tab keeps its name when those before it close: typed into, it is still "Untitled 3".
    shell->CloseTabAt(&shell->tabs[0]);
    modify(*shell, 0);
    EXPECT_EQ(labels(*shell), (Labels{L"Untitled 3 *"}));
}

// New opens a tab beside the document shown, which keeps its changes: nothing is asked.
TEST_F(ShellTest, NewAsksNothing) {
    modify(*shell, 0);
    for (int id : {CmdNew, CmdToolNew}) command(id);
    EXPECT_TRUE(boxes.seen().empty());
    ASSERT_EQ(shell->tabs.size(), 3u);
    EXPECT_EQ(shell->activeTab, 2);
    EXPECT_TRUE(shell->tabs[0].isModified);
    EXPECT_EQ(GetFocus(), shell->tabs[2].editorWindow) << "the keys go on in the new document";
}

TEST_F(ShellTest, SwitchingShowsOneEditorAndBindsIt) {
    shell->NewTab();
    shell->SwitchToTab(0);
    EXPECT_TRUE(IsWindowVisible(shell->tabs[0].editorWindow));
    EXPECT_FALSE(IsWindowVisible(shell->tabs[1].editorWindow));
    EXPECT_EQ(shell->activeEditor, shell->tabs[0].editorWindow);
    EXPECT_EQ(SendMessageW(shell->tabControl, TCM_GETCURSEL, 0, 0), 0);
    shell->SwitchToTab(7);
    shell->SwitchToTab(-1);
    EXPECT_EQ(shell->activeTab, 0) << "indexes outside the tabs change nothing";
    // A click on the tab control reaches the shell as a selection change.
    SendMessageW(shell->tabControl, TCM_SETCURSEL, 1, 0);
    NMHDR change{shell->tabControl, 0, UINT(TCN_SELCHANGE)};
    SendMessageW(main(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(shell->activeTab, 1);
}

// The label, the title and the status bar all show whether the document has unsaved changes.
TEST_F(ShellTest, ModifiedStateFollowsTheEditor) {
    HWND window = shell->tabs[0].editorWindow;
    modify(*shell, 0);
    EXPECT_TRUE(shell->tabs[0].isModified);
    EXPECT_EQ(tabLabel(shell->tabControl, 0), L"Untitled 1 *");
    EXPECT_EQ(windowText(main()), L"*Untitled Kavlo");
    EXPECT_EQ(statusPart(shell->statusBar, 1), L"* UTF-8");
    EXPECT_EQ(statusPart(shell->statusBar, 0), L"Line 1, Col 2");
    EXPECT_TRUE(shell->HasUnsavedTabs());
    SendMessageW(window, SCI_UNDO, 0, 0);
    pump(*shell);
    EXPECT_FALSE(shell->tabs[0].isModified) << "undone back to the save point";
    EXPECT_EQ(windowText(main()), L"Untitled Kavlo");
    EXPECT_EQ(statusPart(shell->statusBar, 1), L"UTF-8");
    EXPECT_EQ(tabLabel(shell->tabControl, 0), L"Untitled 1");
    // a tab that is not active shows it as well
    shell->NewTab();
    modify(*shell, 0);
    EXPECT_EQ(labels(*shell), (std::vector<std::wstring>{L"Untitled 1 *", L"Untitled 2"}));
}

// The tabs the tools and pages make are called what they hold, as the title calls them.
TEST_F(ShellTest, ResultAndPageTabsSayWhatTheyHold) {
    SendMessageW(shell->GetActiveEditor(), SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("3 3\n1 2\n2 3\n3 1"));
    shell->RunEulerCircuit();
    pump(*shell);
    shell->ShowHelpPage();
    pump(*shell);
    EXPECT_EQ(labels(*shell), (std::vector<std::wstring>{L"Untitled 1 *", L"Euler Result", L"Help"}));
    EXPECT_EQ(windowText(main()), L"Help Kavlo");
    shell->SwitchToTab(1);
    EXPECT_EQ(windowText(main()), L"Euler Result Kavlo");
    EXPECT_EQ(statusPart(shell->statusBar, 2), L"Euler Result");
}

TEST_F(ShellTest, ClosingTheLastTabLeavesNoDocument) {
    shell->CloseActiveTab();
    EXPECT_EQ(shell->activeTab, -1);
    EXPECT_EQ(shell->activeEditor, nullptr);
    EXPECT_EQ(windowText(main()), L"Kavlo");
    EXPECT_EQ(statusPart(shell->statusBar, 0), L"Line 1, Col 1");
    EXPECT_EQ(statusPart(shell->statusBar, 1), L"Ready");
    EXPECT_EQ(statusPart(shell->statusBar, 2), L"No Document");
    for (int id : {CmdCut, CmdCopy, CmdPaste, CmdSelectAll, CmdUndo, CmdRedo, CmdDelete, CmdClose}) command(id);
    EXPECT_TRUE(boxes.seen().empty());
    command(CmdNew);
    EXPECT_EQ(shell->tabs.size(), 1u);
    EXPECT_EQ(windowText(main()), L"Untitled Kavlo");
}

// What the tab strip repaints: the update region of each paint, gathered.
LRESULT CALLBACK gatherPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR gathered) {
    if (message == WM_PAINT) {
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        if (GetUpdateRgn(window, update, FALSE) != ERROR)
            CombineRgn(reinterpret_cast<HRGN>(gathered), reinterpret_cast<HRGN>(gathered), update, RGN_OR);
        DeleteObject(update);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// With its last tab gone the strip is painted whole, the empty place where the tabs stood too,
// and at once (not at some later paint); closing all tabs does the same.
TEST_F(ShellTest, TheTabStripIsRepaintedWholeWhenItsLastTabCloses) {
    for (int road : {0, 1}) {
        if (shell->tabs.empty()) command(CmdNew);
        command(CmdNew);
        pump(*shell);
        UpdateWindow(shell->tabControl);
        HRGN painted = CreateRectRgn(0, 0, 0, 0);
        ASSERT_TRUE(SetWindowSubclass(shell->tabControl, gatherPaints, 1, reinterpret_cast<DWORD_PTR>(painted)));
        if (road == 0) {
            shell->CloseActiveTab();
            shell->CloseActiveTab();
        } else {
            shell->CloseAllTabs();
        }
        RemoveWindowSubclass(shell->tabControl, gatherPaints, 1);
        ASSERT_TRUE(shell->tabs.empty()) << road;
        RECT client{};
        GetClientRect(shell->tabControl, &client);
        HRGN whole = CreateRectRgnIndirect(&client), left = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(left, whole, painted, RGN_DIFF), NULLREGION) << "left unpainted, road " << road;
        for (HRGN region : {painted, whole, left}) DeleteObject(region);
    }
}

struct CloseCase {
    const char *what;
    std::vector<int> answers;
    size_t tabsLeft;
    std::vector<std::wstring> captions;
};

// The question of a modified tab: Cancel keeps it; No drops the changes; Yes tries to save,
// and a tab still modified afterwards (its save dialog cancelled) stays open.
TEST_F(ShellTest, ClosingAModifiedTabAsksFirst) {
    const CloseCase cases[] = {
        {"Cancel", {IDCANCEL}, 2, {L"Save Changes?"}},
        {"Yes, not saved", {IDYES, IDCANCEL}, 2, {L"Save Changes?", L"Save As"}},
        {"No", {IDNO}, 1, {L"Save Changes?"}},
    };
    for (const CloseCase &c : cases) {
        shell->NewTab();
        modify(*shell, 1);
        boxes.forget();
        boxes.answer(c.answers);
        shell->CloseActiveTab();
        pump(*shell);
        EXPECT_EQ(shell->tabs.size(), c.tabsLeft) << c.what;
        EXPECT_EQ(boxCaptions(), c.captions) << c.what;
        if (shell->tabs.size() == 2) {
            SendMessageW(shell->tabs[1].editorWindow, SCI_UNDO, 0, 0);
            pump(*shell);
            shell->CloseActiveTab();
        }
    }
    // the question names the document it is about
    EXPECT_EQ(boxes.seen().front().text,
              L"The file has been modified. Do you want to save changes?\n\nUntitled 2");
}

std::string fileText(const std::wstring &path) {
    std::string bytes;
    if (FILE *in = _wfopen(path.c_str(), L"rb")) {
        char piece[256];
        for (size_t got; (got = std::fread(piece, 1, sizeof piece, in)) > 0;) bytes.append(piece, got);
        std::fclose(in);
    }
    return bytes;
}

// The window's messages go on while a question waits for its answer: a terminal line that
// waited for a run may close the tab before the one asked about, or open one. The answer is
// about the document the question named: Yes saves that one, never the tab that took its place
// in the list, and a run runs that one.
TEST_F(ShellTest, AnAnswerIsAboutTheDocumentAskedWhateverTheTabsDidMeanwhile) {
    struct Case {
        const char *what;
        int command;       // what asks: closing the tab, or running it
        int meanwhile;     // what the window does while the question waits
        Labels labelsLeft; // the question's tab was b.k
    };
    const Case cases[] = {
        {"close, the tab before it closes", CmdClose, CmdTabClose, {L"c.k *"}},
        {"close, a new tab opens", CmdClose, CmdNew, {L"a.k", L"c.k *", L"Untitled 4"}},
        {"run, the tab before it closes", CmdRunCode, CmdTabClose, {L"b.k", L"c.k *", L"b.k output"}},
        {"run, a new tab opens", CmdRunCode, CmdNew, {L"a.k", L"b.k", L"c.k *", L"Untitled 4", L"b.k output"}},
    };
    wchar_t temporary[MAX_PATH + 1] = L"";
    ASSERT_GT(GetTempPathW(MAX_PATH + 1, temporary), 0u);
    const std::wstring folder = std::wstring(temporary) + L"kavlo_asked_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring a = folder + L"\\a.k", b = folder + L"\\b.k", c = folder + L"\\c.k";
    const auto closeAll = [&] {
        boxes.forget();
        if (shell->HasUnsavedTabs()) boxes.answer({IDYES});
        SendMessageW(main(), WM_COMMAND, CmdTabCloseAll, 0);
        pump(*shell);
    };
    for (const Case &row : cases) {
        closeAll();
        writeFile(a, "print 1;");
        writeFile(b, "print 2;");
        writeFile(c, "print 3;");
        for (const std::wstring &path : {a, b, c}) shell->OpenFileByPath(path);
        ASSERT_EQ(labels(*shell), (Labels{L"a.k", L"b.k", L"c.k"})) << row.what;
        for (size_t index : {1u, 2u}) { // typed at the end, where a blank keeps the script as it was
            HWND editorWindow = shell->tabs[index].editorWindow;
            SendMessageW(editorWindow, SCI_GOTOPOS, WPARAM(SendMessageW(editorWindow, SCI_GETTEXTLENGTH, 0, 0)), 0);
            typeText(editorWindow, L" ");
            pump(*shell);
        }
        const std::string asked = editorText(shell->tabs[1].editorWindow);
        shell->SwitchToTab(1);
        boxes.forget();
        boxes.answer({IDYES});
        shell->menuTab = 0;
        PostMessageW(main(), WM_COMMAND, WPARAM(row.meanwhile), 0);
        command(row.command);
        EXPECT_EQ(fileText(b), asked) << row.what << ": the document asked about is saved";
        EXPECT_EQ(fileText(c), "print 3;") << row.what << ": no other document is written";
        EXPECT_EQ(labels(*shell), row.labelsLeft) << row.what;
        if (row.command == CmdRunCode && !shell->tabs.empty()) {
            EXPECT_EQ(editorText(shell->tabs.back().editorWindow), "2") << row.what << ": it runs what was asked about";
        }
        ASSERT_EQ(boxes.seen().size(), 1u) << row.what;
    }
    closeAll();
    boxes.forget();
    removeTree(folder);
}

TEST_F(ShellTest, CloseAllAsksOnceThenClosesEverything) {
    shell->NewTab();
    shell->NewTab();
    modify(*shell, 1);
    boxes.answer({IDNO});
    command(CmdTabCloseAll);
    EXPECT_EQ(shell->tabs.size(), 3u);
    boxes.answer({IDYES});
    command(CmdTabCloseAll);
    EXPECT_TRUE(shell->tabs.empty());
    EXPECT_EQ(shell->activeTab, -1);
    EXPECT_EQ(shell->menuTab, -1);
    const std::vector<SeenBox> seen = boxes.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].caption, L"确认关闭");
    EXPECT_EQ(seen[1].text, L"有些文件未保存，关闭所有标签页？\n\nUntitled 2");
}

// Closing the other tabs asks about each modified one, as closing one tab does: no unsaved
// work is dropped without a question.
TEST_F(ShellTest, CloseOthersAsksForEachModifiedTab) {
    for (int i = 0; i < 3; ++i) shell->NewTab(); // four tabs
    modify(*shell, 0);
    modify(*shell, 3);
    HWND kept = shell->tabs[2].editorWindow;
    shell->menuTab = 2;
    boxes.answer({IDCANCEL});
    command(CmdTabCloseOthers);
    ASSERT_EQ(shell->tabs.size(), 4u) << "Cancel at the first question closes nothing";
    shell->menuTab = 2;
    boxes.answer({IDNO, IDNO});
    command(CmdTabCloseOthers);
    ASSERT_EQ(shell->tabs.size(), 1u);
    EXPECT_EQ(shell->tabs[0].editorWindow, kept);
    EXPECT_EQ(shell->activeTab, 0);
    EXPECT_EQ(shell->menuTab, -1);
    // each question names its document, the last tab's first
    std::vector<std::wstring> texts;
    for (const SeenBox &box : boxes.seen()) texts.push_back(box.text);
    const std::wstring question = L"The file has been modified. Do you want to save changes?\n\n";
    EXPECT_EQ(texts, (Labels{question + L"Untitled 4", question + L"Untitled 4", question + L"Untitled 1"}));
}

TEST_F(ShellTest, TabMenuCommandsActOnTheMenusTab) {
    shell->NewTab();
    shell->NewTab();
    HWND third = shell->tabs[2].editorWindow;
    shell->menuTab = 0;
    command(CmdTabClose);
    ASSERT_EQ(shell->tabs.size(), 2u);
    EXPECT_EQ(shell->menuTab, -1);
    EXPECT_EQ(shell->tabs[1].editorWindow, third);
    shell->menuTab = 9;
    command(CmdTabClose);
    command(CmdTabCloseOthers);
    EXPECT_EQ(shell->tabs.size(), 2u) << "a menu tab outside the tabs does nothing";
}

TEST_F(ShellTest, ExitAsksAboutUnsavedTabs) {
    HWND window = main();
    SendMessageW(window, WM_CLOSE, 0, 0); // nothing unsaved: no question
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(pump(*shell)) << "the loop ends";
    EXPECT_TRUE(boxes.seen().empty());
}

struct ExitCase {
    const char *what;
    std::vector<int> answers;
    bool ends;
    std::vector<std::wstring> captions;
};

// The close box and the system menu reach Exit's question, as File > Exit does.
TEST(ShellExit, CloseRequestsAskAsExitDoes) {
    const ExitCase cases[] = {
        {"Cancel", {IDCANCEL}, false, {L"Save Changes?"}},
        {"No", {IDNO}, true, {L"Save Changes?"}},
        {"Yes, not saved, stay", {IDYES, IDCANCEL, IDNO}, false, {L"Save Changes?", L"Save As", L"Warning"}},
        {"Yes, not saved, exit anyway", {IDYES, IDCANCEL, IDYES}, true, {L"Save Changes?", L"Save As", L"Warning"}},
    };
    for (UINT request : {UINT(WM_CLOSE), UINT(WM_SYSCOMMAND), UINT(WM_COMMAND)}) {
        for (const ExitCase &c : cases) {
            BoxAnswerer boxes(GetCurrentThreadId());
            Tovrel shell;
            ASSERT_TRUE(shell.Initialize(GetModuleHandleW(nullptr), SW_SHOW));
            typeText(shell.tabs[0].editorWindow, L"unsaved");
            pump(shell);
            HWND window = shell.mainWindow.GetHandle();
            boxes.answer(c.answers);
            if (request == WM_CLOSE) SendMessageW(window, WM_CLOSE, 0, 0);
            else if (request == WM_SYSCOMMAND) SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            else SendMessageW(window, WM_COMMAND, CmdExit, 0);
            const bool quit = pump(shell);
            EXPECT_EQ(!IsWindow(window), c.ends) << c.what << " " << request;
            EXPECT_EQ(quit, c.ends) << c.what << " " << request;
            std::vector<std::wstring> captions;
            for (const SeenBox &box : boxes.seen()) captions.push_back(box.caption);
            EXPECT_EQ(captions, c.captions) << c.what << " " << request;
            EXPECT_EQ(boxes.seen().front().text,
                      L"There are unsaved changes. Save all before exiting?\n\nUntitled 1");
            EXPECT_EQ(boxes.unanswered(), 0u);
        }
    }
}

} // namespace
