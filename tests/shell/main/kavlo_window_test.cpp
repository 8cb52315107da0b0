// Kavlo.exe from the outside: started as its own process, driven through its windows and the
// keyboard as a user drives it, and read back through window messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "readme/tour_rows.h"
#include "window_driver.h"

namespace {

using namespace window_driver;

const std::wstring kScreenshot = L"Z:" KAVLO_TEST_OUTPUT_W L"/kavlo-terminal.bmp";
// The window as README.md shows it; scripts/screenshot puts it into the tree as a PNG.
const std::wstring kTourScreenshot = L"Z:" KAVLO_TEST_OUTPUT_W L"/kavlo-tour.bmp";

// The window's image on the screen as a 24-bit BMP file.
bool saveScreenshot(HWND window, const std::wstring &path) {
    RECT r{};
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void *pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &pixels, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    const DWORD stride = DWORD((width * 3 + 3) & ~3), size = stride * DWORD(height);
    BITMAPFILEHEADER file{0x4D42, DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) + size, 0, 0,
                          DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))};
    bool written = false;
    if (FILE *out = _wfopen(path.c_str(), L"wb")) {
        written = std::fwrite(&file, sizeof(file), 1, out) == 1 &&
                  std::fwrite(&format.bmiHeader, sizeof(BITMAPINFOHEADER), 1, out) == 1 &&
                  std::fwrite(pixels, 1, size, out) == size;
        std::fclose(out);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return written;
}

// The fixture waits for the title "Untitled Kavlo": it follows the first tab, which is made after
// the window itself.
using KavloTerminal = TerminalTest;

TEST_F(KavloTerminal, TheTerminalAnswersWhatIsTyped) {
    const auto typed = Clock::now();
    typeKeys(L"1+2");
    // the answer closes with the prompt in force: the shell's, where ":q" closes the terminal
    EXPECT_TRUE(waitFor([&] { return contains(textOf(console), L"\n~# 1+2\n3\n~# "); }, 30 * kSeconds))
        << narrow(textOf(console));
    const auto answered = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - typed).count();
    std::printf("typed line answered after %lld ms (keys, answer and polling)\n", static_cast<long long>(answered));

    typeKeys(L":v");
    EXPECT_TRUE(waitFor([&] { return contains(textOf(console), L"Version: 0.672"); }, 30 * kSeconds))
        << narrow(textOf(console));
    EXPECT_TRUE(saveScreenshot(main, kScreenshot));

    // An unsaved document makes the close request ask the Exit question.
    PostMessageW(main, WM_COMMAND, kNewFile, 0);
    HWND document = nullptr;
    ASSERT_TRUE(waitFor([&] { return (document = visibleEditor(main)) != nullptr && document != console; },
                        30 * kSeconds));
    PostMessageW(document, WM_CHAR, L'x', 1);
    ASSERT_TRUE(waitFor([&] { return textOf(main).rfind(L"*", 0) == 0; }, 30 * kSeconds)) << narrow(textOf(main));
    PostMessageW(main, WM_CLOSE, 0, 0);
    const Box question = answerBox(kavlo.id(), IDNO);
    EXPECT_EQ(question.caption, L"Save Changes?");
    EXPECT_EQ(question.text, L"There are unsaved changes. Save all before exiting?\n\nUntitled 3") << "it names them";
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}

// The terminal's own commands, a completion, and a computation without end stopped by Ctrl+C
// while the window goes on answering.
TEST_F(KavloTerminal, TerminalCommandsCompletionAndAStoppedRun) {
    typeKeys(L"cd " + kShellFolder);
    typeKeys(L"pwd");
    EXPECT_TRUE(waitFor([&] { return contains(textOf(console), L"~# pwd\nZ:\\"); }, 30 * kSeconds))
        << narrow(textOf(console));
    typeKeys(L"dir");
    EXPECT_TRUE(waitFor([&] { return contains(textOf(console), L"|- Lexilla.dll\r\n"); }, 30 * kSeconds))
        << narrow(textOf(console));
    typeKeys(L"help");
    EXPECT_TRUE(waitFor([&] { return contains(textOf(console), L"Help\n====\n  pwd  -- "); }, 30 * kSeconds));
    typeKeys(L"help Lexi", false);
    pressKey(VK_TAB);
    EXPECT_TRUE(waitFor([&] { return contains(textOf(console), L"~# help Lexilla.dll"); }, 30 * kSeconds))
        << narrow(textOf(console));
    pressKey(VK_RETURN);
    EXPECT_TRUE(waitFor([&] { return contains(textOf(console), L"Lexilla.dll -- \n"); }, 30 * kSeconds));

    typeKeys(L":mode kscript");
    typeKeys(L"while (true) {}");
    typeKeys(L":do");
    // The window answers while the run goes on: its title is read through a message.
    EXPECT_TRUE(waitFor([&] { return textOf(main) == L"Terminal Kavlo"; }, 5 * kSeconds)) << narrow(textOf(main));
    sendKey(VK_CONTROL, 0, false);
    pressKey('C');
    sendKey(VK_CONTROL, 0, true);
    EXPECT_TRUE(waitFor([&] { return contains(textOf(console), L":do\nStopped.\n"); }, 30 * kSeconds))
        << narrow(textOf(console));
    typeKeys(L":q");
    // :q runs what the script mode collected: the next line is typed once its prompt is back
    // (Enter during a run keeps the line as input).
    EXPECT_TRUE(waitFor(
        [&] {
            const std::wstring text = textOf(console);
            return text.size() >= 4 && text.compare(text.size() - 4, 4, L"\n>> ") == 0;
        },
        30 * kSeconds))
        << narrow(textOf(console));
    typeKeys(L"1+2");
    EXPECT_TRUE(waitFor([&] { return contains(textOf(console), L">> 1+2\n3\n>> "); }, 30 * kSeconds))
        << narrow(textOf(console));
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}

// A few lines of README.md's tour typed into the terminal of the running program, each
// answered as the README shows it; the window is then captured for the README.
TEST_F(KavloTerminal, TheTourAnsweredInTheTerminal) {
    const std::vector<readme_tour::Row> rows = readme_tour::rows(KAVLO_README, "you type");
    const std::vector<std::string> chosen = {"2^200", "factorise(2^32+1)", "diff(x^3+2x)", "eq24(1,2,3,4)"};
    for (const std::string &typed : chosen) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const readme_tour::Row &r) { return r.typed == typed; });
        ASSERT_NE(row, rows.end()) << typed << " is no longer a line of the tour";
        const std::string before = narrow(textOf(console));
        std::wstring wide(typed.begin(), typed.end());
        typeKeys(wide);
        // The answer is complete once the next prompt follows the echo of the line.
        std::string gained;
        EXPECT_TRUE(waitFor(
            [&] {
                const std::string now = narrow(textOf(console));
                gained = now.size() > before.size() ? now.substr(before.size()) : "";
                return gained.size() > typed.size() + 1 && gained.compare(gained.size() - 3, 3, "~# ") == 0;
            },
            30 * kSeconds))
            << gained;
        const size_t echo = gained.find('\n');
        const std::string shown = readme_tour::normaliseShown(echo == std::string::npos ? "" : gained.substr(echo + 1));
        EXPECT_TRUE(readme_tour::matches(*row, shown)) << typed << "\nshown:  " << readme_tour::asCell(shown);
    }
    // The first answered line at the top, as a reader sees the tour.
    SendMessageW(console, SCI_GOTOPOS_MESSAGE, 0, 0);
    Sleep(300);
    EXPECT_TRUE(saveScreenshot(main, kTourScreenshot));
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}


// A run of the document stopped with Ctrl+C while a line waited in the terminal: the line is
// answered as soon as the run has stopped, while the box that says so is still up.
TEST(KavloWindow, AStoppedRunOfTheDocumentLetsTheWaitingLineGoOn) {
    Program kavlo(kShellFolder);
    ASSERT_TRUE(kavlo.started());
    HWND main = nullptr;
    ASSERT_TRUE(waitFor([&] { return (main = windowOfClass(kavlo.id(), L"TovrelClass")) != nullptr; }, 60 * kSeconds));
    ASSERT_TRUE(waitFor([&] { return textOf(main) == L"Untitled Kavlo"; }, 30 * kSeconds));
    HWND document = visibleEditor(main);
    ASSERT_NE(document, nullptr);
    for (wchar_t unit : std::wstring(L"while (true) {}")) PostMessageW(document, WM_CHAR, unit, 1);
    ASSERT_TRUE(waitFor([&] { return textOf(document) == L"while (true) {}"; }, 30 * kSeconds));
    PostMessageW(main, WM_COMMAND, kRunCode, 0);
    PostMessageW(main, WM_COMMAND, kOpenTerminal, 0);
    HWND console = nullptr;
    ASSERT_TRUE(waitFor(
        [&] { return (console = visibleEditor(main)) != nullptr && contains(textOf(console), L"[running"); },
        30 * kSeconds))
        << "the run goes on";
    SetForegroundWindow(main);
    waitFor([&] { return GetForegroundWindow() == main; }, 5 * kSeconds);
    typeKeys(L"1+2");
    ASSERT_TRUE(waitFor([&] { return contains(textOf(console), L"[waiting] 1+2"); }, 30 * kSeconds))
        << narrow(textOf(console));
    pressCtrl('C');

    HWND box = nullptr;
    ASSERT_TRUE(waitFor([&] { return (box = windowOfClass(kavlo.id(), L"#32770")) != nullptr; }, 30 * kSeconds));
    EXPECT_EQ(textOf(GetDlgItem(box, 0xFFFF)), L"Stopped.");
    EXPECT_TRUE(waitFor([&] { return contains(textOf(console), L"~# 1+2\n3\n~# "); }, 30 * kSeconds))
        << "answered while the box is up: " << narrow(textOf(console));
    EXPECT_TRUE(IsWindowVisible(box));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindow(box); }, 30 * kSeconds));
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(answerBox(kavlo.id(), IDNO).text, L"There are unsaved changes. Save all before exiting?\n\nUntitled 1");
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}



// A new document typed, saved through the save dialog by a path typed into it, and searched.
TEST(KavloWindow, ANewDocumentIsSavedThroughTheDialogAndSearched) {
    std::wstring saved = L"Z:" KAVLO_TEST_OUTPUT_W L"/saved-by-dialog.txt";
    for (wchar_t &unit : saved) unit = unit == L'/' ? L'\\' : unit; // as a user types a path into the dialog
    DeleteFileW(saved.c_str());
    Program kavlo(kShellFolder);
    ASSERT_TRUE(kavlo.started());
    HWND main = nullptr;
    ASSERT_TRUE(waitFor([&] { return (main = windowOfClass(kavlo.id(), L"TovrelClass")) != nullptr; }, 60 * kSeconds));
    ASSERT_TRUE(waitFor([&] { return textOf(main) == L"Untitled Kavlo"; }, 30 * kSeconds));
    SetForegroundWindow(main);
    waitFor([&] { return GetForegroundWindow() == main; }, 5 * kSeconds);

    HWND first = visibleEditor(main), document = nullptr;
    pressCtrl('N');
    ASSERT_TRUE(waitFor([&] { return (document = visibleEditor(main)) != nullptr && document != first; }, 30 * kSeconds));
    for (wchar_t unit : std::wstring(L"hello world")) PostMessageW(document, WM_CHAR, unit, 1);
    ASSERT_TRUE(waitFor([&] { return textOf(document) == L"hello world"; }, 30 * kSeconds)) << narrow(textOf(document));

    pressCtrl('S');
    HWND dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = windowTitled(kavlo.id(), L"Save As")) != nullptr; }, 30 * kSeconds));
    for (int field : {0x480, 0x47C}) SendMessageW(GetDlgItem(dialog, field), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(waitFor([&] { return fileBytes(saved) == "hello world"; }, 30 * kSeconds)) << fileBytes(saved);
    EXPECT_TRUE(waitFor([&] { return textOf(main) == L"saved-by-dialog.txt Kavlo"; }, 30 * kSeconds))
        << narrow(textOf(main));

    SetForegroundWindow(main);
    SendMessageW(document, SCI_GOTOPOS_MESSAGE, 0, 0);
    pressCtrl('F');
    HWND find = nullptr;
    ASSERT_TRUE(waitFor([&] { return (find = windowTitled(kavlo.id(), L"Find")) != nullptr; }, 30 * kSeconds));
    SendMessageW(GetDlgItem(find, 1001), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"world"));
    PostMessageW(find, WM_COMMAND, MAKEWPARAM(1014, BN_CLICKED), 0);
    EXPECT_TRUE(waitFor(
        [&] {
            return SendMessageW(document, SCI_SELECTIONSTART_MESSAGE, 0, 0) == 6 &&
                   SendMessageW(document, SCI_SELECTIONEND_MESSAGE, 0, 0) == 11;
        },
        30 * kSeconds));
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0) << "nothing unsaved: no question";
    DeleteFileW(saved.c_str());
}

struct MissingCase {
    const char *what;
    std::vector<const wchar_t *> beside; // what lies beside Kavlo.exe
    const wchar_t *message;
};

TEST(KavloWindow, AMissingLibraryEndsTheStartWithItsMessage) {
    const MissingCase cases[] = {
        {"no editing component", {L"Lexilla.dll"},
         L"Scintilla Initialization Failed!\nPlease place Scintilla.dll in the program directory."},
        {"no lexer library", {L"Scintilla.dll"},
         L"Failed to load Lexilla.dll!\nPlease place Lexilla.dll in the program directory."},
    };
    for (const MissingCase &c : cases) {
        wchar_t temp[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, temp);
        const std::wstring folder = std::wstring(temp) + L"kavlo-missing-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder.c_str(), nullptr);
        std::vector<std::wstring> copies = {L"Kavlo.exe"};
        copies.insert(copies.end(), c.beside.begin(), c.beside.end());
        for (const std::wstring &name : copies)
            ASSERT_TRUE(CopyFileW((kShellFolder + L"/" + name).c_str(), (folder + L"\\" + name).c_str(), FALSE)) << c.what;
        {
            Program kavlo(folder);
            ASSERT_TRUE(kavlo.started()) << c.what;
            const Box box = answerBox(kavlo.id(), IDOK);
            EXPECT_EQ(box.caption, L"Error") << c.what;
            EXPECT_EQ(box.text, c.message) << c.what;
            EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 1) << c.what;
        }
        for (const std::wstring &name : copies) DeleteFileW((folder + L"\\" + name).c_str());
        RemoveDirectoryW(folder.c_str());
    }
}

} // namespace
