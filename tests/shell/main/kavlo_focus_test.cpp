// Where the keys of Kavlo.exe go: to the calculator's prompt after the home banner that says
// ":q" quits, to the document shown after the terminal or a tab closed, round the tabs with
// Ctrl+Tab and its kin, and the command bar that Escape hides and the View menu shows again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "window_driver.h"

namespace {

using namespace window_driver;

constexpr UINT kToolClose = 1105, kToolTerminal = 1116;

// The window that has the keyboard focus in the program's thread.
HWND focusOf(HWND main) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

int activeTabIndex(HWND main) {
    return int(sendTo(FindWindowExW(main, nullptr, L"SysTabControl32", nullptr), TCM_GETCURSEL));
}

HWND commandField(HWND main) {
    return FindWindowExW(main, nullptr, L"EDIT", nullptr);
}

// Alt with a letter, then a letter in the menu it opened.
void menuKeys(WORD menu, WORD item) {
    sendKey(VK_MENU, 0, false);
    sendKey(menu, 0, false);
    sendKey(menu, 0, true);
    sendKey(VK_MENU, 0, true);
    Sleep(300);
    pressKey(item);
}

// Typed keys land in the visible document, which has the focus.
::testing::AssertionResult keysReachTheDocument(HWND main, const std::wstring &keys) {
    HWND document = nullptr;
    if (!waitFor([&] { return (document = visibleEditor(main)) != nullptr && focusOf(main) == document; }, 10 * kSeconds))
        return ::testing::AssertionFailure() << "the focus is not on the document shown";
    const std::wstring before = textOf(document);
    typeKeys(keys, false);
    if (!waitFor([&] { return textOf(document) == before + keys; }, 10 * kSeconds))
        return ::testing::AssertionFailure() << "the document holds \"" << narrow(textOf(document)) << "\"";
    return ::testing::AssertionSuccess();
}

class KavloFocus : public ::testing::Test {
  protected:
    KavloFocus() : kavlo(kShellFolder) {}
    void SetUp() override {
        ASSERT_TRUE(kavlo.started());
        main = mainWindowOf(kavlo);
        ASSERT_NE(main, nullptr);
        SetForegroundWindow(main);
        waitFor([&] { return GetForegroundWindow() == main; }, 5 * kSeconds);
    }
    // Closed without saving what the test typed.
    void TearDown() override {
        PostMessageW(main, WM_CLOSE, 0, 0);
        HWND box = nullptr;
        if (waitFor([&] { return !kavlo.alive() || (box = windowOfClass(kavlo.id(), L"#32770")) != nullptr; },
                    10 * kSeconds) &&
            box != nullptr)
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
        EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
    }
    // New documents up to `count` tabs, the keys in the last one.
    void documents(size_t count) {
        click(visibleEditor(main), 60, 60);
        while (tabLabels(main).size() < count) {
            const size_t before = tabLabels(main).size();
            pressCtrl('N');
            ASSERT_TRUE(waitFor([&] { return tabLabels(main).size() == before + 1; }, 10 * kSeconds));
        }
        click(visibleEditor(main), 60, 60);
    }

    Program kavlo;
    HWND main = nullptr;
};

// ":home" shows the banner that says ":q for quit": its prompt is the calculator's, where a
// first ":q" returns to the shell's prompt; a second closes the terminal, and the keys then go
// to the document shown, where its caret is.
TEST_F(KavloFocus, TheHomeBannerLeadsWhereItSaysAndTheKeysFollowTheCaret) {
    HWND console = openTerminal(main);
    ASSERT_NE(console, nullptr);
    typeKeys(L":home");
    EXPECT_TRUE(consoleEndsWith(console, L":q for quit.\n>> ")) << narrow(textOf(console)).substr(0, 200);
    typeKeys(L"pwd"); // the calculator's line now, not the terminal's command
    EXPECT_TRUE(consoleEndsWith(console, L"\n>> "));
    EXPECT_FALSE(contains(textOf(console), L"pwd\nZ:\\")) << "pwd ran as the terminal's command";
    typeKeys(L":q");
    EXPECT_TRUE(consoleEndsWith(console, L":q\n~# "));
    typeKeys(L"kavlo 1+1"); // the terminal's command that shows the same banner, then answers its words
    EXPECT_TRUE(consoleEndsWith(console, L":q for quit.\n>> 1+1\n2\n>> ")) << "one prompt, the calculator's";
    typeKeys(L":q");
    EXPECT_TRUE(consoleEndsWith(console, L":q\n~# "));
    typeKeys(L":q");
    ASSERT_TRUE(waitFor([&] { return tabLabels(main).size() == 1; }, 30 * kSeconds));
    EXPECT_TRUE(keysReachTheDocument(main, L"abc"));
}

// Ctrl+W, the toolbar's close button and File > Close: the keys go to the tab now shown.
TEST_F(KavloFocus, ClosingATabGivesTheKeysToTheTabShown) {
    documents(4);
    // Each document has unsaved keys: its close asks first, answered No.
    auto closeUnsaved = [&](const size_t before) {
        HWND box = nullptr;
        waitFor([&] { return (box = windowOfClass(kavlo.id(), L"#32770")) != nullptr; }, 10 * kSeconds);
        if (box != nullptr) PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
        return waitFor([&] { return tabLabels(main).size() == before - 1; }, 10 * kSeconds);
    };
    ASSERT_TRUE(keysReachTheDocument(main, L"4"));
    pressCtrl('W');
    ASSERT_TRUE(closeUnsaved(4));
    EXPECT_TRUE(keysReachTheDocument(main, L"w")) << "after Ctrl+W";
    PostMessageW(main, WM_COMMAND, kToolClose, 0);
    ASSERT_TRUE(closeUnsaved(3));
    EXPECT_TRUE(keysReachTheDocument(main, L"x")) << "after the toolbar's close";
    menuKeys('F', 'C');
    ASSERT_TRUE(closeUnsaved(2));
    EXPECT_TRUE(keysReachTheDocument(main, L"y")) << "after File > Close";
}

// Eight tabs: Ctrl+Tab and Ctrl+PgDn go to the next, round from the last, Ctrl+Shift+Tab and
// Ctrl+PgUp to the one before; from the terminal too, whose Tab alone completes a path.
TEST_F(KavloFocus, CtrlTabAndCtrlPageKeysSwitchTabs) {
    documents(8);
    ASSERT_EQ(activeTabIndex(main), 7);
    const struct {
        WORD key;
        bool shift;
        int shown;
    } steps[] = {
        {VK_TAB, false, 0}, {VK_TAB, true, 7}, {VK_PRIOR, false, 6}, {VK_NEXT, false, 7},
        {VK_NEXT, false, 0}, {VK_TAB, false, 1}, {VK_PRIOR, false, 0},
    };
    for (const auto &step : steps) {
        pressCtrlKey(step.key, step.shift);
        EXPECT_TRUE(waitFor([&] { return activeTabIndex(main) == step.shown; }, 10 * kSeconds))
            << step.key << (step.shift ? " with Shift" : "") << ": tab " << activeTabIndex(main);
    }
    EXPECT_TRUE(keysReachTheDocument(main, L"k"));
    PostMessageW(main, WM_COMMAND, kToolTerminal, 0);
    ASSERT_TRUE(waitFor([&] { return activeTabIndex(main) == 8; }, 30 * kSeconds));
    pressCtrlKey(VK_TAB);
    EXPECT_TRUE(waitFor([&] { return activeTabIndex(main) == 0; }, 10 * kSeconds));
    pressCtrlKey(VK_TAB, true);
    ASSERT_TRUE(waitFor([&] { return activeTabIndex(main) == 8; }, 10 * kSeconds));
    HWND console = visibleEditor(main);
    typeKeys(L"1+2");
    EXPECT_TRUE(consoleEndsWith(console, L"~# 1+2\n3\n~# ")) << "the keys go to the console shown";
}

// Escape in the command bar hides it, and the View menu's item shows it again, as F10 does.
TEST_F(KavloFocus, EscapeHidesTheCommandBarAndTheViewMenuShowsIt) {
    HWND field = commandField(main);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(waitFor([&] { return IsWindowVisible(field); }, 10 * kSeconds));
    click(field, 20, 5);
    ASSERT_TRUE(waitFor([&] { return focusOf(main) == field; }, 10 * kSeconds));
    pressKey(VK_ESCAPE);
    EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(field); }, 10 * kSeconds));
    menuKeys('V', 'C');
    EXPECT_TRUE(waitFor([&] { return IsWindowVisible(field) && focusOf(main) == field; }, 10 * kSeconds))
        << "the View menu shows the bar";
    pressKey(VK_ESCAPE);
    EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(field); }, 10 * kSeconds));
    pressKey(VK_F10);
    EXPECT_TRUE(waitFor([&] { return IsWindowVisible(field); }, 10 * kSeconds));
}

// A new user's first minutes: the first keys land in Untitled 1 (the command bar waits for a
// click or F10); Ctrl+N opens a tab and asks nothing, the keys going on there; Ctrl+G goes to
// the start of the line typed; keys in a read-only tab are told why nothing happens; and the
// questions about unsaved changes name their documents.
TEST_F(KavloFocus, TheFirstKeysNewGoToAndAReadOnlyTab) {
    EXPECT_TRUE(keysReachTheDocument(main, L"one")) << "at start-up";
    EXPECT_EQ(tabLabels(main), std::vector<std::wstring>{L"Untitled 1 *"});

    pressCtrl('N');
    ASSERT_TRUE(waitFor([&] { return tabLabels(main).size() == 2; }, 10 * kSeconds));
    // A box would take these keys (n for No, Enter for Yes): they go to the new document.
    typeKeys(L"n");
    HWND second = visibleEditor(main);
    EXPECT_TRUE(waitFor([&] { return textOf(second) == L"n\r\n"; }, 10 * kSeconds)) << narrow(textOf(second));
    EXPECT_TRUE(keysReachTheDocument(main, L"two")) << "after Ctrl+N";
    EXPECT_EQ(windowOfClass(kavlo.id(), L"#32770"), nullptr) << "New asks nothing";
    EXPECT_EQ(tabLabels(main), (std::vector<std::wstring>{L"Untitled 1 *", L"Untitled 2 *"}));

    // Ctrl+G with the caret in the middle of a line: the line typed, at its start.
    HWND document = visibleEditor(main);
    for (const wchar_t *line : {L"three", L"four"}) {
        pressKey(VK_RETURN);
        typeKeys(line, false);
    }
    ASSERT_TRUE(waitFor([&] { return textOf(document).ends_with(L"four"); }, 10 * kSeconds));
    pressKey(VK_LEFT);
    pressKey(VK_LEFT);
    HWND bar = statusBarOf(main);
    ASSERT_TRUE(waitFor([&] { return statusPart(bar, 0) == L"Line 4, Col 3"; }, 10 * kSeconds))
        << narrow(statusPart(bar, 0));
    pressCtrl('G');
    ASSERT_TRUE(waitFor([&] { return windowTitled(kavlo.id(), L"Go To") != nullptr; }, 10 * kSeconds));
    typeKeys(L"3"); // the line field has the focus, its number selected
    EXPECT_TRUE(waitFor([&] { return statusPart(bar, 0) == L"Line 3, Col 1"; }, 10 * kSeconds))
        << narrow(statusPart(bar, 0));
    typeKeys(L">", false);
    EXPECT_TRUE(waitFor([&] { return contains(textOf(document), L"two\r\n>three\r\n"); }, 10 * kSeconds))
        << "the keys land at the line's start: " << narrow(textOf(document));

    // A read-only tab (the Euler tool's result): a key is told why it changed nothing.
    PostMessageW(main, WM_COMMAND, 1001, 0);
    ASSERT_TRUE(waitFor([&] { return tabLabels(main).size() == 3; }, 10 * kSeconds));
    HWND graph = visibleEditor(main);
    for (wchar_t unit : std::wstring(L"3 3 1 2 2 3 3 1")) PostMessageW(graph, WM_CHAR, unit, 1);
    ASSERT_TRUE(waitFor([&] { return textOf(graph) == L"3 3 1 2 2 3 3 1"; }, 10 * kSeconds));
    HWND field = commandField(main);
    click(field, 20, 5);
    ASSERT_TRUE(waitFor([&] { return focusOf(main) == field; }, 10 * kSeconds));
    typeKeys(L"euler");
    ASSERT_TRUE(waitFor([&] { return tabLabels(main).size() == 4; }, 10 * kSeconds));
    HWND result = visibleEditor(main);
    const std::wstring circuit = L"欧拉回路 (经过 3 个顶点, 共 3 条边):\n1 -> 2 -> 3 -> 1\n";
    EXPECT_EQ(textOf(result), circuit);
    click(result, 60, 60);
    ASSERT_TRUE(waitFor([&] { return focusOf(main) == result; }, 10 * kSeconds));
    typeKeys(L"x", false);
    const auto told = [&] {
        return sendTo(bar, SB_ISSIMPLE) != 0 && contains(statusPart(bar, 0), L"read-only");
    };
    EXPECT_TRUE(waitFor(told, 10 * kSeconds)) << narrow(statusPart(bar, 0));
    EXPECT_EQ(textOf(result), circuit);

    // File > Close on an unsaved document names it in its question.
    pressCtrlKey(VK_PRIOR);
    ASSERT_TRUE(waitFor([&] { return textOf(main) == L"*Untitled Kavlo"; }, 10 * kSeconds));
    pressCtrl('W');
    const Box question = answerBox(kavlo.id(), IDCANCEL);
    EXPECT_EQ(question.caption, L"Save Changes?");
    EXPECT_EQ(question.text, L"The file has been modified. Do you want to save changes?\n\nUntitled 3");
    EXPECT_TRUE(waitFor([&] { return !IsWindow(question.window); }, 10 * kSeconds));
}

} // namespace
