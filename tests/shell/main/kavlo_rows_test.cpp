// Kavlo.exe as a new user finds it: keys typed after a click in the terminal's earlier output,
// the words that leave a prompt, a terminal closed and opened again, script runs, the marks and
// names on the tabs, a Save As onto a file another tab holds, the layout, and the TeX command
// with no browser to show the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include "status_texts.h"
#include "window_driver.h"

namespace {

using namespace window_driver;

const std::wstring kOutput = L"Z:" KAVLO_TEST_OUTPUT_W;
constexpr UINT kUndo = 2001, kSaveAs = 1004, kTex = 1115;

// What the console shows from its end back, for failure messages.
std::string tail(HWND console) {
    const std::string text = narrow(textOf(console));
    return text.size() > 300 ? text.substr(text.size() - 300) : text;
}

// Types a line and waits until the console ends with `end`.
bool enter(HWND console, const std::wstring &line, const std::wstring &end) {
    typeKeys(line);
    return consoleEndsWith(console, end);
}

// The program's message box whose text holds `part`, once it is up; null when none came.
HWND boxSaying(DWORD process, const std::wstring &part, int milliseconds = 30 * kSeconds) {
    HWND found = nullptr;
    waitFor(
        [&] {
            for (HWND window : windowsOf(process))
                if (className(window) == L"#32770" && contains(textOf(GetDlgItem(window, 0xFFFF)), part))
                    return (found = window) != nullptr;
            return false;
        },
        milliseconds);
    return found;
}

void press(HWND box, int button) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

RECT screenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

void postText(HWND window, const std::wstring &text) {
    for (wchar_t unit : text) PostMessageW(window, WM_CHAR, unit, 1);
}

// Every row of the terminal: keys after a click in the earlier output reach the input whole,
// the status bar follows the console's caret, the three quit words, script runs closed by one
// prompt, and a terminal closed by one :q too many that comes back as it was.
using KavloTerminalRows = TerminalTest;

TEST_F(KavloTerminalRows, TheTerminalKeepsEveryKeyAndWhatItShowed) {
    HWND bar = statusBarOf(main);
    // the welcome's last line is the prompt "~# ", the caret after it
    EXPECT_TRUE(waitFor([&] { return statusPart(bar, 0) == L"Line 5, Col 4"; }, 10 * kSeconds))
        << narrow(statusPart(bar, 0));
    typeKeys(L"12", false);
    EXPECT_TRUE(waitFor([&] { return statusPart(bar, 0) == L"Line 5, Col 6"; }, 10 * kSeconds))
        << narrow(statusPart(bar, 0));
    pressKey(VK_BACK);
    pressKey(VK_BACK);

    // A click in the earlier output, then a line typed: its first key is not lost.
    const struct {
        const wchar_t *typed, *answer;
    } lines[] = {{L"-5+3", L"-2"}, {L"2*3", L"6"}, {L"1+1", L"2"}};
    int x = 12;
    for (const auto &line : lines) {
        click(console, x, 8); // the welcome's first line; each click elsewhere, or two make a double click
        x += 30;
        EXPECT_TRUE(waitFor(
            [&] {
                const LRESULT caret = SendMessageW(console, 2008 /* SCI_GETCURRENTPOS */, 0, 0);
                return SendMessageW(console, 2166 /* SCI_LINEFROMPOSITION */, WPARAM(caret), 0) == 0;
            },
            10 * kSeconds))
            << "the click put the caret into the output";
        EXPECT_TRUE(
            enter(console, line.typed, std::wstring(L"~# ") + line.typed + L"\n" + line.answer + L"\n~# "))
            << tail(console);
    }

    // At the calculator's prompt each of the three words returns to the shell's.
    for (const wchar_t *word : {L":q", L":quit", L":exit"}) {
        ASSERT_TRUE(enter(console, L":mode kscript", L"\n> ")) << tail(console);
        ASSERT_TRUE(enter(console, L":q", L":q\n>> ")) << tail(console);
        EXPECT_TRUE(enter(console, word, word + std::wstring(L"\n~# "))) << tail(console);
    }
    // A script run ends with one prompt, the one in force.
    ASSERT_TRUE(enter(console, L":mode kscript", L"\n> ")) << tail(console);
    ASSERT_TRUE(enter(console, L"print 5050;", L"print 5050;\n\n> ")) << tail(console);
    EXPECT_TRUE(enter(console, L":do", L":do\n5050\n> ")) << tail(console);
    ASSERT_TRUE(enter(console, L"print 1;", L"print 1;\n\n> ")) << tail(console);
    EXPECT_TRUE(enter(console, L":q", L":q\n1\n>> ")) << tail(console);
    ASSERT_TRUE(enter(console, L":q", L":q\n~# ")) << tail(console);

    // One :q too many closes the terminal; opened again it shows what it showed.
    typeKeys(L":q");
    ASSERT_TRUE(waitFor([&] { return tabLabels(main).size() == 1; }, 30 * kSeconds));
    console = openTerminal(main);
    ASSERT_NE(console, nullptr);
    const std::wstring reopened = textOf(console);
    EXPECT_TRUE(contains(reopened, L"~# -5+3\n-2\n~# 2*3\n6\n")) << narrow(reopened);
    EXPECT_TRUE(consoleEndsWith(console, L"~# :q\n~# ")) << tail(console);
    pressKey(VK_UP); // and its history
    EXPECT_TRUE(consoleEndsWith(console, L"~# print 1;")) << tail(console);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}

// The documents' rows: the layout has nothing empty, the command bar sits under the documents
// and leaves the terminal to the console, every label shows unsaved changes and says what a
// result tab holds, and a Save As onto a file another tab holds names that tab first.
TEST(KavloRows, TabsSayWhatTheyHoldAndTheLayoutHasNothingEmpty) {
    const std::wstring folder = kOutput + L"/rows";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring fact = folder + L"/fact.k", other = folder + L"/a.txt";
    for (std::wstring *path : {&fact, &other})
        for (wchar_t &unit : *path) unit = unit == L'/' ? L'\\' : unit; // as a user types a path
    if (FILE *out = _wfopen(fact.c_str(), L"wb")) {
        std::fputs("fun fact(n) { if (n < 2) return 1; return n * fact(n - 1); }\nprint fact(30);\n", out);
        std::fclose(out);
    }
    if (FILE *out = _wfopen(other.c_str(), L"wb")) {
        std::fputs("old text", out);
        std::fclose(out);
    }
    Program kavlo(kShellFolder);
    ASSERT_TRUE(kavlo.started());
    HWND main = mainWindowOf(kavlo);
    ASSERT_NE(main, nullptr);
    SetForegroundWindow(main);
    waitFor([&] { return GetForegroundWindow() == main; }, 5 * kSeconds);
    HWND document = visibleEditor(main);
    ASSERT_NE(document, nullptr);

    // No pane without anything in it (the panes are the editing component's windows beside the
    // tabs), and the command bar below the document, not over it.
    for (HWND child = FindWindowExW(main, nullptr, L"Scintilla", nullptr); child != nullptr;
         child = FindWindowExW(main, child, L"Scintilla", nullptr))
        EXPECT_FALSE(IsWindowVisible(child)) << "an empty pane is shown";
    HWND field = FindWindowExW(main, nullptr, L"EDIT", nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(IsWindowVisible(field));
    EXPECT_LE(screenRect(document).bottom, screenRect(field).top);

    // Typing marks the label, the undo back to the save point clears it.
    postText(document, L"x");
    EXPECT_TRUE(waitFor([&] { return tabLabels(main) == std::vector<std::wstring>{L"Untitled 1 *"}; },
                        30 * kSeconds));
    PostMessageW(main, WM_COMMAND, kUndo, 0);
    EXPECT_TRUE(
        waitFor([&] { return tabLabels(main) == std::vector<std::wstring>{L"Untitled 1"}; }, 30 * kSeconds));

    // The Euler tool from the command bar: its result tab is called what its title says.
    postText(document, L"3 3  1 2  2 3  3 1"); // the triangle (line breaks mean nothing to the tool)
    click(field, 20, 5);
    typeKeys(L"euler");
    EXPECT_TRUE(waitFor([&] { return tabLabels(main).size() == 2 && tabLabels(main)[1] == L"Euler Result"; },
                        30 * kSeconds));
    EXPECT_EQ(textOf(main), L"Euler Result Kavlo");

    // The terminal: the bar leaves it, and comes back under the documents.
    HWND console = openTerminal(main);
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(IsWindowVisible(field));
    typeKeys(L"open " + fact);
    ASSERT_TRUE(waitFor([&] { return textOf(main) == L"fact.k Kavlo"; }, 30 * kSeconds))
        << narrow(textOf(main));
    EXPECT_TRUE(IsWindowVisible(field));
    EXPECT_LE(screenRect(visibleEditor(main)).bottom, screenRect(field).top);
    // Run code: a tab of what fact.k printed.
    PostMessageW(main, WM_COMMAND, 7002, 0);
    EXPECT_TRUE(waitFor([&] { return textOf(main) == L"fact.k output Kavlo"; }, 30 * kSeconds))
        << narrow(textOf(main));
    EXPECT_EQ(tabLabels(main).back(), L"fact.k output");
    EXPECT_EQ(narrow(textOf(visibleEditor(main))), "265252859812191058636308480000000");

    // Save As onto a file that another tab holds: that tab is named, and goes.
    console = openTerminal(main);
    ASSERT_NE(console, nullptr);
    typeKeys(L"open " + other);
    ASSERT_TRUE(waitFor([&] { return textOf(main) == L"a.txt Kavlo"; }, 30 * kSeconds));
    PostMessageW(main, WM_COMMAND, kNewFile, 0);
    ASSERT_TRUE(waitFor([&] { return textOf(main) == L"Untitled Kavlo"; }, 30 * kSeconds));
    document = visibleEditor(main);
    postText(document, L"new text");
    ASSERT_TRUE(waitFor([&] { return textOf(document) == L"new text"; }, 30 * kSeconds));
    const size_t tabsBefore = tabLabels(main).size();
    PostMessageW(main, WM_COMMAND, kSaveAs, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (dialog = windowTitled(kavlo.id(), L"Save As")) != nullptr; }, 30 * kSeconds));
    for (int item : {0x480, 0x47C})
        SendMessageW(GetDlgItem(dialog, item), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(other.c_str()));
    press(dialog, IDOK);
    HWND replace = boxSaying(kavlo.id(), L"already exists"); // the dialog's own question
    ASSERT_NE(replace, nullptr);
    press(replace, IDYES);
    HWND question = boxSaying(kavlo.id(), L"is open in the tab");
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(contains(textOf(GetDlgItem(question, 0xFFFF)), other + L"\nis open in the tab \"a.txt\"."))
        << narrow(textOf(GetDlgItem(question, 0xFFFF)));
    press(question, IDYES);
    EXPECT_TRUE(waitFor([&] { return fileBytes(other) == "new text"; }, 30 * kSeconds)) << fileBytes(other);
    EXPECT_TRUE(waitFor([&] { return tabLabels(main).size() == tabsBefore - 1; }, 30 * kSeconds));
    const std::vector<std::wstring> labels = tabLabels(main);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), L"a.txt"), 1) << "one tab of the file";
    EXPECT_EQ(textOf(main), L"a.txt Kavlo");

    PostMessageW(main, WM_CLOSE, 0, 0);
    if (HWND unsaved = boxSaying(kavlo.id(), L"unsaved changes", 10 * kSeconds)) press(unsaved, IDNO);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
    DeleteFileW(fact.c_str());
    DeleteFileW(other.c_str());
    RemoveDirectoryW(folder.c_str());
}

// TeX with no browser installed and a handler for addresses that opens nothing (wine's own,
// its browser list a program that does nothing): one message across the status bar at once, in
// a form that fits the bar, and no box afterwards that takes the keys typed meanwhile; the
// message goes when the user moves on, and is not told on the other tabs.
TEST(KavloRows, TexWithoutABrowserSaysSoOnceAndTakesNoKeys) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\WineBrowser", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    wchar_t before[256] = L"";
    DWORD size = sizeof before, type = 0;
    const bool had = RegQueryValueExW(key, L"Browsers", nullptr, &type, reinterpret_cast<BYTE *>(before),
                                      &size) == ERROR_SUCCESS;
    const wchar_t browsers[] = L"true";
    RegSetValueExW(key, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE *>(browsers), sizeof browsers);

    Program kavlo(kShellFolder);
    ASSERT_TRUE(kavlo.started());
    HWND main = mainWindowOf(kavlo);
    ASSERT_NE(main, nullptr);
    // A second tab, where the TeX is typed; the first stays as it was.
    PostMessageW(main, WM_COMMAND, kNewFile, 0);
    ASSERT_TRUE(waitFor([&] { return tabLabels(main).size() == 2; }, 30 * kSeconds));
    HWND document = visibleEditor(main);
    postText(document, L"$x^2$");
    ASSERT_TRUE(waitFor([&] { return textOf(document) == L"$x^2$"; }, 30 * kSeconds));
    HWND bar = statusBarOf(main);
    // the text across the bar while it shows one (the parts' texts are read then as that one)
    const auto message = [&] { return sendTo(bar, SB_ISSIMPLE) != 0 ? statusPart(bar, 0) : L""; };
    const std::vector<std::wstring> &forms = previewMessage(PreviewNews::NoBrowser);
    const auto pressed = Clock::now();
    PostMessageW(main, WM_COMMAND, kTex, 0);
    // a first word at once, then what came of it
    EXPECT_TRUE(waitFor([&] { return contains(message(), L"opening"); }, 3 * kSeconds)) << narrow(message());
    const auto ms = [&] {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed).count());
    };
    std::printf("the status bar said the first word after %lld ms\n", ms());
    EXPECT_TRUE(waitFor([&] { return contains(message(), L"no web browser"); }, 10 * kSeconds)) << narrow(message());
    std::printf("the status bar said what came of it after %lld ms\n", ms());
    const std::wstring wide = message();
    EXPECT_NE(std::find(forms.begin(), forms.end(), wide), forms.end()) << narrow(wide);
    // The handler's few seconds, and more: keys go on reaching the document, and no box comes.
    for (int second = 0; second < 9; ++second) {
        postText(document, L" ");
        Sleep(kSeconds);
        EXPECT_EQ(windowOfClass(kavlo.id(), L"#32770"), nullptr) << "a box after " << second + 1 << " s";
    }
    EXPECT_EQ(textOf(document), L"$x^2$         ");
    EXPECT_EQ(message(), wide) << "the message stays while the user has not moved on";
    // A narrower window: a shorter form, which fits it.
    RECT r{};
    GetWindowRect(main, &r);
    SetWindowPos(main, nullptr, 0, 0, 420, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(waitFor([&] { return !message().empty() && message().size() < wide.size(); }, 10 * kSeconds))
        << narrow(message()) << " / " << narrow(wide) << " / " << narrow(statusPart(bar, 2));
    EXPECT_NE(std::find(forms.begin(), forms.end(), message()), forms.end()) << narrow(message());
    SetWindowPos(main, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    // A click in the document moves on: the parts are back. Told again, the message is not told
    // on a tab made or shown afterwards.
    SetForegroundWindow(main);
    click(document, 60, 60);
    EXPECT_TRUE(waitFor([&] { return message().empty() && statusPart(bar, 2) == L"Untitled"; }, 10 * kSeconds))
        << narrow(message());
    PostMessageW(main, WM_COMMAND, kTex, 0);
    ASSERT_TRUE(waitFor([&] { return contains(message(), L"no web browser"); }, 10 * kSeconds));
    pressCtrlKey(VK_PRIOR);
    EXPECT_TRUE(waitFor([&] { return textOf(main) == L"Untitled Kavlo"; }, 10 * kSeconds));
    EXPECT_TRUE(waitFor([&] { return message().empty() && statusPart(bar, 2) == L"Untitled"; }, 10 * kSeconds))
        << narrow(message());
    pressCtrlKey(VK_NEXT);
    EXPECT_TRUE(waitFor([&] { return textOf(main) == L"*Untitled Kavlo"; }, 10 * kSeconds));
    EXPECT_TRUE(message().empty()) << "told once, not again on coming back: " << narrow(message());
    PostMessageW(main, WM_CLOSE, 0, 0);
    if (HWND unsaved = boxSaying(kavlo.id(), L"unsaved changes", 10 * kSeconds)) press(unsaved, IDNO);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);

    if (had)
        RegSetValueExW(key, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE *>(before), size);
    else
        RegDeleteValueW(key, L"Browsers");
    RegCloseKey(key);
}

} // namespace
