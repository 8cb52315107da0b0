// The command bar: its commands typed into the field, the answers in the field and in message
// boxes, the history, and the Euler-circuit tool it runs.
#include <functional>
#include <memory>

#include "commands.h"
#include "shell_test_support.h"

namespace {

// A fresh folder in the temporary folder, removed with everything in it at the end.
class ScratchFolder {
  public:
    // The folder's name carries the process id, so each test process gets its own; it is cleared
    // first in case a run with the same id left one behind. For example, a temporary folder
    // "C:\Temp\" and process 1234 give "C:\Temp\kavlo-bar-1234", because GetTempPathW ends its
    // path with a backslash.
    ScratchFolder() {
        wchar_t temp[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + L"kavlo-bar-" + std::to_wstring(GetCurrentProcessId());
        removeTree(path_);
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~ScratchFolder() { removeTree(path_); }
    // Joins a name onto the folder with a backslash: folder / L"a b.txt" is the folder's path plus
    // "\a b.txt".
    std::wstring operator/(const std::wstring &name) const { return path_ + L"\\" + name; }

  private:
    std::wstring path_;
};

// Reads the whole file as raw bytes, with no text conversion. A file that can't be opened gives an
// empty string, so a missing file and an empty file read the same. The loop ends when ReadFile
// fails or reads 0 bytes at the end of the file.
std::string fileBytes(const std::wstring &path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// Each test types lines into the command field of a shell made by ShellTest and reads the answers
// from the field, the editor and the boxes that the fixture's answerer recorded.
class CommandBarTest : public ShellTest {
  protected:
    // Types a line into the field and presses Enter there.
    void run(const std::wstring &line) {
        // The text goes straight into the field, Enter is pressed there, and the shell's messages
        // are then pumped so the command has been handled before the test looks.
        SetWindowTextW(shell->commandEdit, line.c_str());
        pressKey(shell->commandEdit, VK_RETURN);
        pump(*shell);
    }
    // Replaces the whole document of the active editor. SCI_SETTEXT takes the bytes of the
    // std::string as they are.
    void setDocument(const std::string &text) {
        SendMessageW(shell->GetActiveEditor(), SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    std::wstring field() { return windowText(shell->commandEdit); }
    // With no box seen, it gives a SeenBox with empty caption and text and answer 0, so a check of
    // the caption or text fails plainly instead of reading past the end.
    SeenBox lastBox() {
        const std::vector<SeenBox> seen = boxes.seen();
        return seen.empty() ? SeenBox{} : seen.back();
    }
};

TEST_F(CommandBarTest, UnknownWordsAreAnsweredInTheField) {
    run(L"NEW");
    EXPECT_EQ(field(), L"Unknown command: NEW");
    // EM_GETSEL packs the start into the low word and the end into the high word. "Unknown
    // command: NEW" is 17 + 3 = 20 characters, so the whole answer is selected.
    EXPECT_EQ(SendMessageW(shell->commandEdit, EM_GETSEL, 0, 0), MAKELRESULT(0, 20)) << "selected completely";
    run(L"frobnicate all things");
    // Only the first word is named; the rest of the line is ignored.
    EXPECT_EQ(field(), L"Unknown command: frobnicate");
    EXPECT_EQ(shell->tabs.size(), 1u);
}

// After each command that succeeds, the field is emptied and keeps the focus, ready for the next
// line.
TEST_F(CommandBarTest, NewCloseAndTheFieldIsEmptiedAfterwards) {
    run(L"new");
    EXPECT_EQ(shell->tabs.size(), 2u);
    EXPECT_EQ(field(), L"");
    EXPECT_EQ(GetFocus(), shell->commandEdit);
    run(L"n");
    EXPECT_EQ(shell->tabs.size(), 3u);
    run(L"q");
    EXPECT_EQ(shell->tabs.size(), 2u);
    run(L"close");
    EXPECT_EQ(shell->tabs.size(), 1u);
}

TEST_F(CommandBarTest, HistoryKeepsOneOfRepeatsAndBrowses) {
    // help shows its list, save asks for a name (cancelled), wrap asks nothing
    const struct {
        const wchar_t *line;
        std::vector<int> answers;
    } lines[] = {{L"help", {IDOK}}, {L"save", {IDCANCEL}}, {L"save", {IDCANCEL}}, {L"wrap yes", {}}};
    for (const auto &entry : lines) {
        boxes.answer(entry.answers);
        run(entry.line);
    }
    // The repeated "save" is kept once. The index of 3 is one past the newest entry, where
    // browsing starts.
    EXPECT_EQ(shell->commandHistory, (std::vector<std::wstring>{L"help", L"save", L"wrap yes"}));
    EXPECT_EQ(shell->commandHistoryIndex, 3);
    pressKey(shell->commandEdit, VK_UP);
    EXPECT_EQ(field(), L"wrap yes");
    pressKey(shell->commandEdit, VK_UP);
    pressKey(shell->commandEdit, VK_UP);
    EXPECT_EQ(field(), L"help");
    // Up at the oldest entry stays there.
    pressKey(shell->commandEdit, VK_UP);
    EXPECT_EQ(field(), L"help") << "nothing before the oldest";
    pressKey(shell->commandEdit, VK_DOWN);
    EXPECT_EQ(field(), L"save");
    pressKey(shell->commandEdit, VK_DOWN);
    pressKey(shell->commandEdit, VK_DOWN);
    EXPECT_EQ(field(), L"") << "past the newest the field is emptied";
    for (int i = 0; i < 60; ++i) shell->AddCommandHistory(L"line " + std::to_wstring(i));
    EXPECT_EQ(shell->commandHistory.size(), 50u);
    EXPECT_EQ(shell->commandHistory.front(), L"line 10");
    // Clears the boxes recorded and any buttons still queued, so none of them outlives this test.
    boxes.forget();
}

TEST_F(CommandBarTest, HelpShowsTheCommandList) {
    run(L"?");
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(lastBox().caption, L"命令行帮助");
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // this prefix.
    EXPECT_EQ(lastBox().text.rfind(L"Available commands:\n  new, n           - New file\n", 0), 0u);
    EXPECT_NE(lastBox().text.find(L"\n  help, ?          - Show this help"), std::wstring::npos);
}

TEST_F(CommandBarTest, ReplaceAllInOneUndoStep) {
    setDocument("aaa");
    // The words after "replace" are the find text and the replace text; every match is replaced
    // and the count is shown in a box captioned "Replace".
    run(L"replace a b");
    EXPECT_EQ(editorText(shell->GetActiveEditor()), "bbb");
    EXPECT_EQ(lastBox().text, L"Replaced 3 occurrences");
    EXPECT_EQ(lastBox().caption, L"Replace");
    EXPECT_TRUE(shell->tabs[0].isModified);
    setDocument("aaa");
    // Each of the 3 "a" is replaced once, giving 6 characters. A single undo then brings back
    // "aaa", so the whole replace was one undo step.
    run(L"r a aa");
    EXPECT_EQ(editorText(shell->GetActiveEditor()), "aaaaaa") << "the inserted text is not searched again";
    EXPECT_EQ(lastBox().text, L"Replaced 3 occurrences");
    SendMessageW(shell->GetActiveEditor(), SCI_UNDO, 0, 0);
    EXPECT_EQ(editorText(shell->GetActiveEditor()), "aaa");
    // Even with nothing found, both words are kept as the shell's find and replace texts.
    run(L"replace zz y");
    EXPECT_EQ(lastBox().text, L"Replaced 0 occurrences");
    EXPECT_EQ(shell->findText, L"zz");
    EXPECT_EQ(shell->replaceText, L"y");
    setDocument("x-x");
    // Trailing blanks don't make a second word, so the document is left as it is.
    run(L"replace x   ");
    EXPECT_EQ(shell->findText, L"x") << "one word only sets the find text";
    EXPECT_EQ(editorText(shell->GetActiveEditor()), "x-x");
}

TEST_F(CommandBarTest, LineNumbersAndWrap) {
    const bool numbers = shell->showLineNumbers;
    // With no argument, the setting flips. "on" and "yes" turn it on, and "0" and "off" turn it
    // off.
    run(L"linenumber");
    EXPECT_EQ(shell->showLineNumbers, !numbers);
    run(L"ln on");
    EXPECT_TRUE(shell->showLineNumbers);
    run(L"linenumber 0");
    EXPECT_FALSE(shell->showLineNumbers);
    run(L"wrap off");
    EXPECT_FALSE(shell->wrapLines);
    run(L"w yes");
    EXPECT_TRUE(shell->wrapLines);
    // The View menu's Wrap check follows the state set from the bar.
    EXPECT_EQ(GetMenuState(shell->menuBar, CmdViewWrap, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    run(L"wrap 0");
    EXPECT_EQ(GetMenuState(shell->menuBar, CmdViewWrap, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(CommandBarTest, TerminalOpensAndTakesTheFocus) {
    // "t" opens a terminal tab. The console takes the keys, so the bar is hidden.
    run(L"t");
    ASSERT_EQ(shell->tabs.size(), 2u);
    EXPECT_TRUE(shell->GetActiveTab().isTerminal);
    EXPECT_EQ(GetFocus(), shell->GetActiveTab().consoleWindow);
    EXPECT_FALSE(shell->commandBarVisible);
}

// The leading number names the line (clamped to the last); numbers that are not positive do
// nothing.
TEST_F(CommandBarTest, GotoIgnoresNumbersThatAreNotPositive) {
    // The trailing newline gives Scintilla a fourth, empty line, index 3, which "goto 99" is
    // clamped to. The cases run in order: the ones that do nothing are checked against line index
    // 1, where "goto 2" left the caret. "g 3rd" uses its leading 3.
    setDocument("1\n2\n3\n");
    HWND editor = shell->GetActiveEditor();
    const struct {
        const wchar_t *line;
        LRESULT caretLine;
    } cases[] = {{L"goto 2", 1}, {L"goto 0", 1}, {L"goto x", 1}, {L"g -4", 1}, {L"g 3rd", 2}, {L"goto 99", 3}, {L"g 1", 0}};
    for (const auto &c : cases) {
        run(c.line);
        // SCI_LINEFROMPOSITION gives the zero-based line of the caret's position.
        EXPECT_EQ(SendMessageW(editor, SCI_LINEFROMPOSITION, SendMessageW(editor, SCI_GETCURRENTPOS, 0, 0), 0), c.caretLine)
            << wideToUtf8(c.line);
    }
    EXPECT_TRUE(boxes.seen().empty()) << "nothing is asked";
}

TEST_F(CommandBarTest, EulerCircuitInAReadOnlyTab) {
    // The first line gives 3 vertices and 3 edges, then come the edges 1-2, 2-3 and 3-1.
    setDocument("3 3\n1 2\n2 3\n3 1\n");
    run(L"euler");
    ASSERT_EQ(shell->tabs.size(), 2u);
    const EditorTab &result = shell->GetActiveTab();
    EXPECT_EQ(editorText(result.editorWindow), "欧拉回路 (经过 3 个顶点, 共 3 条边):\n1 -> 2 -> 3 -> 1\n");
    EXPECT_EQ(result.path, L"Euler Result");
    EXPECT_TRUE(result.isVirtual);
    EXPECT_FALSE(result.isModified);
    // Setting the text of the result tab leaves it unchanged.
    SendMessageW(result.editorWindow, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("changed"));
    EXPECT_EQ(editorText(result.editorWindow), "欧拉回路 (经过 3 个顶点, 共 3 条边):\n1 -> 2 -> 3 -> 1\n")
        << "read-only";
    shell->SwitchToTab(0);
    // The graph text may run on one line. A single edge 1-2 leaves both vertices with an odd
    // degree, so there is no circuit, and that answer is what the active tab shows.
    setDocument("2 1 1 2");
    run(L"e");
    EXPECT_EQ(editorText(shell->GetActiveTab().editorWindow), "该图不存在欧拉回路");
}

TEST_F(CommandBarTest, EulerErrorsOpenNoTab) {
    const struct {
        std::string text;
        std::wstring message;
    } cases[] = {
        {"x", L"Invalid graph format!\nFirst line must contain two integers: vertices and edges."},
        {"0 0", L"Invalid vertex or edge count."},
        {"3 2 1 2", L"Not enough edge data or invalid format.\nExpected 2 edges."},
        {"3 1 1 4", L"Vertex index out of range: edge 1 names vertex 4, and the vertices are 1..3."},
        {"", L"Editor is empty!"},
    };
    for (const auto &c : cases) {
        setDocument(c.text);
        run(L"euler");
        // No case opens a result tab; each one answers with a box captioned "Error".
        EXPECT_EQ(shell->tabs.size(), 1u);
        EXPECT_EQ(lastBox().caption, L"Error");
        // the messages about the text's form go on with what a graph text looks like
        EXPECT_EQ(lastBox().text.substr(0, c.message.size()), c.message);
    }
}

// open and o take the rest of the line as one path, blanks and all.
TEST_F(CommandBarTest, OpenTakesAPathWithBlanks) {
    ScratchFolder folder;
    const struct {
        const wchar_t *command, *name;
        const char *text;
    } cases[] = {{L"open ", L"a b.txt", "first"}, {L"o ", L"c  d e.txt", "second"}};
    for (const auto &c : cases) {
        writeFile(folder / c.name, c.text);
        // Two trailing blanks are added after the path. The blanks inside a name, such as the
        // double blank in "c  d e.txt", must survive, while the trailing ones must not.
        run(c.command + (folder / c.name) + L"  ");
        EXPECT_EQ(shell->GetActiveTab().path, folder / c.name);
        EXPECT_EQ(editorText(shell->GetActiveEditor()), c.text);
        EXPECT_EQ(field(), L"");
    }
    // The first open reuses the untouched first tab, and the second open adds one more tab.
    EXPECT_EQ(shell->tabs.size(), 2u) << "the empty first tab took the first file";
    EXPECT_TRUE(boxes.seen().empty());
}

// quit and exit are the Exit command: its question about unsaved tabs, then the window closes.
TEST_F(CommandBarTest, QuitAndExitCloseTheWindowAfterTheQuestion) {
    // Typing into the editor marks the first tab as modified, so the Exit command has something to
    // ask about.
    typeText(shell->GetActiveEditor(), L"unsaved");
    pump(*shell);
    ASSERT_TRUE(shell->tabs[0].isModified);
    for (const wchar_t *word : {L"quit", L"exit"}) {
        // Cancel at the question keeps the window open. The question lists the unsaved tabs after
        // a blank line.
        boxes.answer({IDCANCEL});
        run(word);
        EXPECT_TRUE(IsWindow(main())) << wideToUtf8(word);
        ASSERT_FALSE(boxes.seen().empty());
        EXPECT_EQ(boxes.seen().back().text,
                  L"There are unsaved changes. Save all before exiting?\n\nUntitled 1");
    }
    boxes.answer({IDNO});
    // The handle is taken while the window still exists. After No, the window closes without
    // saving and the message loop ends.
    HWND window = main();
    SetWindowTextW(shell->commandEdit, L"exit");
    pressKey(shell->commandEdit, VK_RETURN);
    EXPECT_TRUE(pump(*shell)) << "the loop ends";
    EXPECT_FALSE(IsWindow(window));
}

// find with a text searches forward from the selection, wrapping round; a missing text says so.
TEST_F(CommandBarTest, FindSearchesForTheRestOfTheLine) {
    // In "one two one", "one" is at 0..3, "two" at 4..7 and "one" again at 8..11. searchUp is set
    // first so each case shows that find searches forward and clears it.
    setDocument("one two one");
    HWND editor = shell->GetActiveEditor();
    shell->searchUp = true;
    const struct {
        const wchar_t *line;
        LRESULT start, end;
    } cases[] = {{L"find two", 4, 7}, {L"f one", 8, 11}, {L"f one two", 0, 7}};
    for (const auto &c : cases) {
        run(c.line);
        EXPECT_EQ(SendMessageW(editor, SCI_GETSELECTIONSTART, 0, 0), c.start) << wideToUtf8(c.line);
        EXPECT_EQ(SendMessageW(editor, SCI_GETSELECTIONEND, 0, 0), c.end) << wideToUtf8(c.line);
        EXPECT_FALSE(shell->searchUp);
    }
    // The whole rest of the line, blanks included, is kept as the find text.
    EXPECT_EQ(shell->findText, L"one two");
    EXPECT_TRUE(boxes.seen().empty());
    run(L"find three");
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(lastBox().text, L"找不到 \"three\"");
}

TEST_F(CommandBarTest, HistoryShowsTheDevelopmentHistory) {
    run(L"history");
    EXPECT_EQ(shell->GetActiveTab().path, L"History");
    EXPECT_TRUE(shell->GetActiveTab().isVirtual);
    EXPECT_EQ(editorText(shell->GetActiveEditor()).rfind("Tovrel Development History\n", 0), 0u);
    EXPECT_EQ(field(), L"");
}

// Returns an empty string when the clipboard can't be opened or holds no Unicode text. The text is
// copied out while the memory is locked.
std::wstring clipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *units = static_cast<const wchar_t *>(GlobalLock(memory))) text = units;
        GlobalUnlock(memory);
    }
    CloseClipboard();
    return text;
}

// A key as it comes through the message loop (accelerators first), with Ctrl held or not.
void loopKey(Tovrel &shell, HWND window, WPARAM key, bool ctrl) {
    // held lives until the function returns, past the pump, so whatever it does for Ctrl lasts
    // while the posted keys are handled.
    std::unique_ptr<HeldKey> held = ctrl ? std::make_unique<HeldKey>(VK_CONTROL) : nullptr;
    // The keys are posted, not sent, so they go through the message loop and its accelerators. The
    // key-up's lParam has a repeat count of 1 and sets bits 30 and 31, the previous-state and
    // transition flags that a released key carries.
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, LPARAM(0xC0000001));
    pump(shell);
}

std::pair<DWORD, DWORD> fieldSelection(HWND field) {
    DWORD start = 0, end = 0;
    // With pointers, EM_GETSEL writes the full start and end into DWORDs, where the return value
    // packs each into 16 bits.
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// The edit keys act on the text field that has the focus (the bar's, the Find dialog's), never
// on the document behind it.
TEST_F(CommandBarTest, EditKeysEditTheFieldThatHasTheFocus) {
    setDocument("the document");
    // The document's caret at 2 and the window title are noted, so that the end of the test can
    // show no key reached the document.
    SendMessageW(shell->GetActiveEditor(), SCI_SETSEL, 2, 2);
    pump(*shell);
    const std::wstring title = windowText(main());
    HWND bar = shell->commandEdit;
    SetFocus(bar);
    SetWindowTextW(bar, L"abc");
    SendMessageW(bar, EM_SETSEL, 3, 3);
    loopKey(*shell, bar, 'A', true);
    EXPECT_EQ(fieldSelection(bar), std::make_pair(DWORD(0), DWORD(3)));
    loopKey(*shell, bar, 'C', true);
    EXPECT_EQ(clipboardText(), L"abc");
    loopKey(*shell, bar, VK_BACK, false);
    EXPECT_EQ(field(), L"") << "Backspace takes the selected text";
    // Backspace emptied the field, and Ctrl+C left "abc" on the clipboard, so two pastes give
    // "abcabc".
    loopKey(*shell, bar, 'V', true);
    loopKey(*shell, bar, 'V', true);
    EXPECT_EQ(field(), L"abcabc");
    loopKey(*shell, bar, 'A', true);
    loopKey(*shell, bar, 'X', true);
    EXPECT_EQ(field(), L"");
    EXPECT_EQ(clipboardText(), L"abcabc");
    // The field's own undo brings back the text that Ctrl+X cut.
    loopKey(*shell, bar, 'Z', true);
    EXPECT_EQ(field(), L"abcabc") << "undo brings the cut text back";
    SendMessageW(bar, EM_SETSEL, 0, 0);
    // With the caret at 0, Delete takes the "a".
    loopKey(*shell, bar, VK_DELETE, false);
    EXPECT_EQ(field(), L"bcabc");
    // Enter runs the field's text as a command, and the unknown word is answered in the field.
    loopKey(*shell, bar, VK_RETURN, false);
    EXPECT_EQ(field(), L"Unknown command: bcabc");

    EXPECT_EQ(editorText(shell->GetActiveEditor()), "the document");
    EXPECT_EQ(SendMessageW(shell->GetActiveEditor(), SCI_GETSELECTIONEND, 0, 0), 2) << "the document's selection stays";
    EXPECT_EQ(windowText(main()), title);

    // The Find dialog's field takes the same keys. Ctrl+A selects "needle", and the paste replaces
    // it with the clipboard's "abcabc".
    command(CmdFind);
    ASSERT_NE(shell->findDialog, nullptr);
    HWND findField = GetDlgItem(shell->findDialog, IDC_FIND_TEXT);
    SetWindowTextW(findField, L"needle");
    SendMessageW(findField, EM_SETSEL, 0, 0);
    loopKey(*shell, findField, 'A', true);
    EXPECT_EQ(fieldSelection(findField), std::make_pair(DWORD(0), DWORD(6)));
    loopKey(*shell, findField, 'V', true);
    EXPECT_EQ(windowText(findField), L"abcabc");
    EXPECT_EQ(editorText(shell->GetActiveEditor()), "the document");
    EXPECT_TRUE(boxes.seen().empty());
}

// Escape hides the bar and hands the keys to the active editor.
TEST_F(CommandBarTest, EscapeHidesTheBar) {
    SetWindowTextW(shell->commandEdit, L"half typed");
    // A real Escape brings both a key-down and a character, so both are sent to the field.
    pressKey(shell->commandEdit, VK_ESCAPE);
    SendMessageW(shell->commandEdit, WM_CHAR, 27, 1);
    pump(*shell);
    EXPECT_FALSE(shell->commandBarVisible);
    EXPECT_FALSE(IsWindowVisible(shell->commandEdit));
    EXPECT_FALSE(IsWindowVisible(shell->commandLabel));
    EXPECT_EQ(GetFocus(), shell->GetActiveEditor());
    // The half-typed line never ran, so nothing went into the history.
    EXPECT_TRUE(shell->commandHistory.empty()) << "nothing was run";
}

// A bar made anew holds the placeholder, selected, while hidden; shown, its field is empty.
TEST_F(CommandBarTest, ANewBarHoldsThePlaceholderUntilShown) {
    EXPECT_EQ(field(), L"") << "the start-up shows the bar at once";
    // The bar made at start-up is destroyed so that CreateCommandBar builds a fresh one into the
    // main window.
    DestroyWindow(shell->commandEdit);
    DestroyWindow(shell->commandLabel);
    shell->CreateCommandBar(main());
    EXPECT_EQ(field(), L"Type command ...");
    // "Type command ..." is 16 characters, all selected.
    EXPECT_EQ(SendMessageW(shell->commandEdit, EM_GETSEL, 0, 0), MAKELRESULT(0, 16));
    EXPECT_FALSE(IsWindowVisible(shell->commandEdit));
    // Showing the bar clears the placeholder.
    shell->ShowCommandBar(true);
    EXPECT_EQ(field(), L"");
    EXPECT_TRUE(IsWindowVisible(shell->commandEdit));
}

// The two tools that run the active document ask first when its file has unsaved changes:
// Cancel runs nothing, No runs the text as it stands, Yes saves and runs, and a Yes whose save
// fails runs nothing.
TEST_F(CommandBarTest, ToolsOnTheDocumentAskAboutUnsavedChanges) {
    ScratchFolder folder;
    const struct {
        const char *tool;
        std::wstring question;
        std::function<void()> start;
        std::string document, result;
    } tools[] = {
        {"euler", L"Current file has unsaved changes. Run Euler circuit?", [this] { run(L"euler"); },
         "3 3 1 2 2 3 3 1", "欧拉回路 (经过 3 个顶点, 共 3 条边):\n1 -> 2 -> 3 -> 1\n"},
        {"run code", L"Current file has unsaved changes. Run by Kscript?", [this] { command(CmdRunCode); },
         "print 6*7;", "42"},
    };
    // The queued buttons are the answers to the boxes in order. In the read-only case, Yes tries
    // to save, the save fails, and the failure box that follows is answered with OK.
    const struct {
        std::vector<int> buttons;
        bool readOnly, runs, saved;
        std::vector<std::wstring> texts; // the boxes shown
    } answers[] = {
        {{IDCANCEL}, false, false, false, {}},
        {{IDNO}, false, true, false, {}},
        {{IDYES}, false, true, true, {}},
        {{IDYES, IDOK}, true, false, false, {L"Failed to save file!"}},
    };
    int made = 0;
    for (const auto &tool : tools) {
        for (const auto &answer : answers) {
            // Each of the 8 cases gets a file of its own, doc1.txt to doc8.txt, holding "old"
            // until a save succeeds.
            const std::wstring path = folder / (L"doc" + std::to_wstring(++made) + L".txt");
            writeFile(path, "old");
            shell->OpenFileByPath(path);
            pump(*shell);
            ASSERT_EQ(shell->GetActiveTab().path, path);
            setDocument(tool.document);
            pump(*shell);
            ASSERT_TRUE(shell->GetActiveTab().isModified);
            // A read-only file makes the save after Yes fail.
            if (answer.readOnly) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
            const size_t tabs = shell->tabs.size();
            // Only this case's boxes are recorded, so the comparison below starts from the
            // question.
            boxes.forget();
            boxes.answer(answer.buttons);
            tool.start();
            // A case is named by its tool and its first button, such as "euler, answer 2", for the
            // failure messages.
            const std::string what = std::string(tool.tool) + ", answer " + std::to_string(answer.buttons[0]);
            // The question names the document: the question's text, a blank line, then the file's
            // path.
            std::vector<std::wstring> texts{tool.question + L"\n\n" + path}; // the document it asks about
            texts.insert(texts.end(), answer.texts.begin(), answer.texts.end());
            std::vector<std::wstring> seen;
            for (const SeenBox &box : boxes.seen()) seen.push_back(box.text);
            EXPECT_EQ(seen, texts) << what;
            EXPECT_EQ(boxes.seen().front().caption, L"Save Changes?") << what;
            // A run opens exactly one result tab, and a case that doesn't run opens none.
            EXPECT_EQ(shell->tabs.size(), tabs + (answer.runs ? 1 : 0)) << what;
            if (answer.runs) {
                EXPECT_EQ(editorText(shell->GetActiveTab().editorWindow), tool.result) << what;
                // The run-code's result file stays on disk as the tab's document: removed here.
                const std::wstring result = shell->GetActiveTab().path;
                if (result.find(L"\\Ksc") != std::wstring::npos) DeleteFileW(result.c_str());
            }
            // The file on disk holds the document only after a Yes whose save succeeded; every
            // other case leaves "old".
            EXPECT_EQ(fileBytes(path), answer.saved ? tool.document : "old") << what;
            // The attribute is reset because a read-only file can't be deleted with DeleteFileW,
            // which would leave it behind when the folder is removed.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
}

} // namespace
