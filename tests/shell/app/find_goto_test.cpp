// Find and Replace, the Go To dialog and its clamping, and the help and history pages.
#include "commands.h"
#include "resource.h"
#include "shell_test_support.h"

namespace {

// Fixture whose helpers all act on the active tab's editor through Scintilla messages, so each
// test follows whichever tab is current.
class DocumentTest : public ShellTest {
  protected:
    HWND editorWindow() { return shell->GetActiveTab().editorWindow; }
    // Parks the caret at 0 so searches start at the top, then pumps pending messages so the shell
    // has handled the change before the test goes on.
    void setText(const char *text) {
        SendMessageW(editorWindow(), SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(editorWindow(), SCI_GOTOPOS, 0, 0);
        pump(*shell);
    }
    // Returns start and end as a pair, so results compare directly with a Selection.
    std::pair<int64_t, int64_t> selection() {
        return {SendMessageW(editorWindow(), SCI_GETSELECTIONSTART, 0, 0),
                SendMessageW(editorWindow(), SCI_GETSELECTIONEND, 0, 0)};
    }
    int64_t caret() { return SendMessageW(editorWindow(), SCI_GETCURRENTPOS, 0, 0); }
};

using Selection = std::pair<int64_t, int64_t>;

TEST_F(DocumentTest, FindNextWalksThroughTheMatchesAndWraps) {
    setText("banana");
    shell->findText = L"a";
    // The a's of "banana" sit at 1, 3 and 5, so each Find Next selects one character; after the
    // match at 5 the search wraps back to 1..2.
    const Selection expected[] = {{1, 2}, {3, 4}, {5, 6}, {1, 2}};
    for (const Selection &s : expected) {
        command(CmdFindNext);
        EXPECT_EQ(selection(), s);
    }
    // Wrapping to the top shows no message box.
    EXPECT_TRUE(boxes.seen().empty());

    // With wrapping off and the last match (5..6) selected, no a lies ahead, so one "not found"
    // box appears and the selection stays.
    shell->wrapAround = false;
    SendMessageW(editorWindow(), SCI_SETSEL, 5, 6);
    command(CmdFindNext);
    EXPECT_EQ(selection(), Selection(5, 6)) << "nothing found: the selection stays";
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].text, L"找不到 \"a\"");
    EXPECT_EQ(boxes.seen()[0].caption, L"查找");

    // From 5..6 the previous a is at 3..4; afterwards searchUp reads false, so Find Previous
    // leaves the stored direction unchanged.
    command(CmdFindPrevious);
    EXPECT_EQ(selection(), Selection(3, 4)) << "Find Previous searches upwards";
    EXPECT_FALSE(shell->searchUp);
}

TEST_F(DocumentTest, MatchCaseAndWholeWord) {
    setText("Banana ana");
    shell->findText = L"ana";
    shell->wholeWord = true;
    command(CmdFindNext);
    // In "Banana ana" the only whole-word "ana" starts after the space, at 7 and ending at 10.
    EXPECT_EQ(selection(), Selection(7, 10)) << "ana inside banana is no whole word";
    shell->wholeWord = false;
    shell->matchCase = true;
    shell->findText = L"b";
    // Back to the top: the previous find left the caret at 10, past the only B.
    SendMessageW(editorWindow(), SCI_GOTOPOS, 0, 0);
    command(CmdFindNext);
    EXPECT_EQ(boxes.seen().size(), 1u) << "b does not match B with Match case";
}

TEST_F(DocumentTest, ReplaceAllIsOneUndoStepWithItsCount) {
    struct Case {
        const wchar_t *find, *with;
        const char *result, *count;
    } cases[] = {{L"a", L"aa", "baanaanaa", "替换了 3 处"}, {L"a", L"", "bnn", "替换了 3 处"}, {L"x", L"y", "banana", "替换了 0 处"}};
    for (const Case &c : cases) {
        setText("banana");
        // Clears boxes recorded in earlier rounds so exactly this round's count box is checked.
        boxes.forget();
        shell->findText = c.find;
        shell->replaceText = c.with;
        shell->ReplaceAll();
        pump(*shell);
        EXPECT_EQ(editorText(editorWindow()), c.result) << c.result;
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(wideToUtf8(boxes.seen()[0].text), c.count);
        EXPECT_EQ(boxes.seen()[0].caption, L"替换全部");
        SendMessageW(editorWindow(), SCI_UNDO, 0, 0);
        EXPECT_EQ(editorText(editorWindow()), "banana") << "one undo restores it";
    }
}

// Subclass procedure for the tab control, where the test expects the editor's notifications to
// arrive; it counts SCN_MODIFIED through the int pointer passed as the subclass data.
LRESULT CALLBACK countChanges(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR count) {
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR *>(lParam)->code == SCN_MODIFIED)
        ++*reinterpret_cast<int *>(count);
    return DefSubclassProc(window, message, wParam, lParam);
}

// Counts WM_PAINT on the editor through the int pointer passed as the subclass data.
LRESULT CALLBACK countPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR count) {
    if (message == WM_PAINT) ++*reinterpret_cast<int *>(count);
    return DefSubclassProc(window, message, wParam, lParam);
}

// Replace All of many matches, from the dialog and from the command bar, is one change of the
// text (its removal and its insertion), one undo step and one repaint.
TEST_F(DocumentTest, ReplaceAllOfManyMatchesIsOneChange) {
    std::string text;
    // 2000 lines of "foo bar N", one foo per line, so 2000 replacements are expected.
    for (int line = 0; line < 2000; ++line) text += "foo bar " + std::to_string(line) + "\n";
    std::string replaced = text;
    // Builds the expected text; stepping 3 past each replacement stops "baz" from being searched
    // again.
    for (size_t at = 0; (at = replaced.find("foo", at)) != std::string::npos; at += 3) replaced.replace(at, 3, "baz");
    // The same replacement runs once through the dialog's path and once through the command bar's
    // "replace foo baz".
    for (bool fromTheBar : {false, true}) {
        setText(text.c_str());
        SetFocus(shell->commandEdit); // no blinking caret paints meanwhile
        // Paints anything left from setText first, so only the replacement's repaint is counted.
        UpdateWindow(editorWindow());
        int changes = 0, paints = 0;
        SetWindowSubclass(shell->tabControl, countChanges, 1, reinterpret_cast<DWORD_PTR>(&changes));
        SetWindowSubclass(editorWindow(), countPaints, 1, reinterpret_cast<DWORD_PTR>(&paints));
        boxes.forget();
        if (fromTheBar) {
            SetWindowTextW(shell->commandEdit, L"replace foo baz");
            pressKey(shell->commandEdit, VK_RETURN);
        } else {
            shell->findText = L"foo";
            shell->replaceText = L"baz";
            shell->ReplaceAll();
        }
        pump(*shell);
        // Forces the pending repaint while the counter is still installed.
        UpdateWindow(editorWindow());
        RemoveWindowSubclass(shell->tabControl, countChanges, 1);
        RemoveWindowSubclass(editorWindow(), countPaints, 1);
        EXPECT_EQ(editorText(editorWindow()), replaced);
        ASSERT_EQ(boxes.seen().size(), 1u);
        // The command bar reports in English, the dialog path in Chinese.
        EXPECT_EQ(boxes.seen()[0].text, fromTheBar ? L"Replaced 2000 occurrences" : L"替换了 2000 处");
        EXPECT_EQ(changes, 2) << "the old text out, the new text in";
        EXPECT_EQ(paints, 1);
        // The caret ends just past the last "baz", at its start plus 3.
        EXPECT_EQ(caret(), int64_t(replaced.rfind("baz") + 3)) << "after the last replacement";
        SendMessageW(editorWindow(), SCI_UNDO, 0, 0);
        EXPECT_EQ(editorText(editorWindow()), text) << "one undo step";
    }
}

TEST_F(DocumentTest, ReplaceOneTakesOnlyTheExactSelection) {
    setText("Abc abc");
    shell->findText = L"abc";
    shell->replaceText = L"X";
    // With find text "abc", the selected "Abc" is not replaced.
    SendMessageW(editorWindow(), SCI_SETSEL, 0, 3); // "Abc": differs in case
    shell->ReplaceOne();
    EXPECT_EQ(editorText(editorWindow()), "Abc abc");
    // Instead the next match, 4..7, is selected, and the second call replaces it.
    EXPECT_EQ(selection(), Selection(4, 7)) << "it searches on";
    shell->ReplaceOne();
    EXPECT_EQ(editorText(editorWindow()), "Abc X");
    EXPECT_TRUE(shell->GetActiveTab().isModified);
}

TEST_F(DocumentTest, TheFindDialogTakesTheSelectionAndF3KeepsItsOptions) {
    setText("xx abc yy abc");
    // Selecting "abc" (3..6) before opening Find seeds the dialog's field.
    SendMessageW(editorWindow(), SCI_SETSEL, 3, 6);
    command(CmdFind);
    ASSERT_NE(shell->findDialog, nullptr);
    HWND field = GetDlgItem(shell->findDialog, IDC_FIND_TEXT);
    EXPECT_EQ(windowText(field), L"abc");
    DWORD from = 0, to = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    // The whole seeded text is selected in the field, 0 to 3.
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 3u);
    command(CmdFind);
    EXPECT_NE(shell->findDialog, nullptr) << "opening again keeps the one dialog";
    // The close button destroys the dialog and resets the pointer.
    SendMessageW(shell->findDialog, WM_COMMAND, IDC_CLOSE_DIALOG, 0);
    EXPECT_EQ(shell->findDialog, nullptr);
    // From the selection at 3..6, Find Next reuses the last find text and reaches the second "abc"
    // at 10..13.
    command(CmdFindNext);
    EXPECT_EQ(selection(), Selection(10, 13)) << "F3 searches with the last text";

    command(CmdReplace);
    ASSERT_NE(shell->replaceDialog, nullptr);
    // The dialog's fields are read when Replace All is pressed, not when it opened.
    SetDlgItemTextW(shell->replaceDialog, IDC_FIND_TEXT, L"yy");
    SetDlgItemTextW(shell->replaceDialog, IDC_REPLACE_TEXT, L"zz");
    SendMessageW(shell->replaceDialog, WM_COMMAND, IDC_REPLACE_ALL, 0);
    pump(*shell);
    EXPECT_EQ(editorText(editorWindow()), "xx abc zz abc");
    SendMessageW(shell->replaceDialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(shell->replaceDialog, nullptr);
}

// A find text longer than any fixed buffer is taken whole from the dialog.
TEST_F(DocumentTest, ALongFindTextIsReadWhole) {
    // 1500 a's then a b; the full 1500-character find text matches once and gives "xb", while a
    // truncated one would match repeatedly and leave other text.
    const std::string text = std::string(1500, 'a') + "b";
    setText(text.c_str());
    command(CmdReplace);
    ASSERT_NE(shell->replaceDialog, nullptr);
    SetDlgItemTextW(shell->replaceDialog, IDC_FIND_TEXT, std::wstring(1500, L'a').c_str());
    SetDlgItemTextW(shell->replaceDialog, IDC_REPLACE_TEXT, L"x");
    SendMessageW(shell->replaceDialog, WM_COMMAND, IDC_REPLACE_ALL, 0);
    pump(*shell);
    EXPECT_EQ(editorText(editorWindow()), "xb");
    SendMessageW(shell->replaceDialog, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(DocumentTest, SearchDialogsNeedATab) {
    // Closing the only tab leaves none.
    command(CmdClose);
    ASSERT_TRUE(shell->tabs.empty());
    command(CmdFind);
    command(CmdGotoLine);
    // Find and Go To each report the same error box and create no dialog.
    ASSERT_EQ(boxes.seen().size(), 2u);
    for (const SeenBox &box : boxes.seen()) {
        EXPECT_EQ(box.text, L"没有活动的标签页!");
        EXPECT_EQ(box.caption, L"错误");
    }
    EXPECT_EQ(shell->findDialog, nullptr);
}

TEST_F(DocumentTest, GotoClampsLineAndColumn) {
    setText("0123456789\nline two\n\tindented\n\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 end\nlast line!");
    struct Case {
        int line, column;
        int64_t position;
    } cases[] = {
        {1000, 1, 43},  // past the last line: the last line's start
        {5, 50, 53},    // past the last line's end: its end
        {1, 50, 10},    // past a line's end: that line's end
        {2, 3, 13},
        {4, 3, 34},     // characters, not bytes
        {3, 5, 24},     // after the tab, four characters in
    };
    for (const Case &c : cases) {
        shell->GotoLineColumn(editorWindow(), c.line, c.column);
        EXPECT_EQ(caret(), c.position) << c.line << ":" << c.column;
    }
    shell->GotoLineColumn(editorWindow(), 0, 1);
    EXPECT_EQ(caret(), 24) << "line 0 goes nowhere";
}

TEST_F(DocumentTest, GotoDialogGoesToTheTypedLineAndShowsTheCurrentOne) {
    setText("one\n\ttwo\nthree\nfour");
    SendMessageW(editorWindow(), SCI_GOTOPOS, 5, 0); // line 2, after the tab
    boxes.fill(IDC_GOTO_LINE, L"3");
    boxes.fill(IDC_GOTO_COLUMN, L"2");
    boxes.answer({IDOK});
    command(CmdGotoLine);
    EXPECT_EQ(caret(), 10);
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].caption, L"Go To");

    boxes.forget();
    boxes.fill(IDC_GOTO_LINE, L"");
    boxes.fill(IDC_GOTO_COLUMN, L"0");
    boxes.answer({IDOK});
    command(CmdGotoLine);
    EXPECT_EQ(caret(), 9) << "an empty line field stays on the current line; column 0 is its start";

    // A line typed alone: the caret goes to its start, whatever its column was.
    SendMessageW(editorWindow(), SCI_GOTOPOS, 12, 0); // line 3, after "thr"
    boxes.forget();
    boxes.fill(IDC_GOTO_LINE, L"2");
    boxes.answer({IDOK});
    command(CmdGotoLine);
    EXPECT_EQ(caret(), 4);
    EXPECT_EQ(statusPart(shell->statusBar, 0), L"Line 2, Col 1");
}

TEST_F(DocumentTest, HelpAndHistoryPages) {
    command(CmdHelpTopics);
    // The empty untitled tab is reused, so the count stays 1.
    ASSERT_EQ(shell->tabs.size(), 1u) << "the empty untitled tab shows the page";
    EditorTab &help = shell->GetActiveTab();
    EXPECT_TRUE(help.isVirtual);
    EXPECT_EQ(help.path, L"Help");
    EXPECT_EQ(tabLabel(shell->tabControl, 0), L"Help") << "the label says what the tab holds";
    const std::string text = editorText(help.editorWindow);
    // rfind from position 0 returning 0 is a starts-with check.
    EXPECT_EQ(text.rfind("Help Topics\n", 0), 0u);
    for (const char *line : {"Ctrl+N  - New File", "Ctrl+G  - Go to Line", "F3      - 查找下一个", "~# help cls pwd"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    typeText(help.editorWindow, L"x");
    // Typing into the page leaves its text unchanged.
    EXPECT_EQ(editorText(help.editorWindow), text) << "read-only";

    // Saving a page never writes a file named after it: only Save As, here cancelled.
    boxes.answer({IDCANCEL});
    command(CmdSave);
    // No file named "Help" appears in the working directory.
    EXPECT_EQ(GetFileAttributesW(L"Help"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(boxCaptions(), std::vector<std::wstring>{L"Save As"});

    boxes.forget();
    command(CmdNew);
    typeText(shell->GetActiveTab().editorWindow, L"work");
    pump(*shell);
    boxes.answer({IDNO});
    // The new tab holds "work" and is modified, so History first asks to save; No skips saving.
    command(CmdHistory);
    // Three tabs: the help page, the modified untitled tab and the history page.
    ASSERT_EQ(shell->tabs.size(), 3u) << "a modified file is asked about, then a new tab shows the page";
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].text,
              L"Current file has unsaved changes. Save before viewing history?\n\nUntitled 2");
    const std::string history = editorText(shell->GetActiveTab().editorWindow);
    // The page starts with its title, a 33-character '=' rule and a blank line before the first
    // entry.
    EXPECT_EQ(history.rfind("Tovrel Development History\n" + std::string(33, '=') + "\n\nv0.0.1 (2026-06-22)", 0), 0u);
    EXPECT_NE(history.find("v0.1.8 (2026-08-01)"), std::string::npos);
    EXPECT_NE(history.find("计划添加功能:\n  - More language support\n  - Auto-completion in Tab\n  - Code folding"),
              std::string::npos);

    boxes.forget();
    // Back on the modified untitled tab, whose save prompt is cancelled.
    shell->SwitchToTab(1);
    boxes.answer({IDCANCEL});
    command(CmdHelpTopics);
    // Cancelling the prompt opens no help tab, so the count stays 3.
    EXPECT_EQ(shell->tabs.size(), 3u);
    EXPECT_EQ(boxes.seen()[0].text, L"当前文件有未保存的修改。是否在查看帮助前保存？\n\nUntitled 2");
    EXPECT_EQ(boxes.seen()[0].caption, L"保存修改？");
}

} // namespace
