// The terminal tab: opening it, typed lines and the text the console shows (transcripts),
// the prompts and the script mode, the history, and the guard of the output area.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "commands.h"
#include "entry/line_entry.h"
#include "shell_test_support.h"

namespace {

const std::string kWelcome = "欢迎使用内置终端\n输入help显示内置命令. 输入 :home 或任何 Kavlo 的命令、表达式等均可进入 "
                             "Kavlo.\n按 Enter 执行，Shift+Enter 换行\n\n~# ";
// The interpreter's answer to unbalanced brackets, without the prompt that closes it.
const std::string kBracketError =
    "\nError[1011]> The symbols () [] {} are NOT matched, please input again.\n------------------------\n\n";
const std::string kScriptBanner = "\n进入 Kscript 多行输入模式（输入 load(path/filename) 加载文件; 输入 :q 执行并退出 "
                                  "kscript 模式; 输入 :do 执行但不退出 kscript.）\n";
const std::string kPromptNote =
    "提示: 在 >> 提示符下, 每一行都交给计算器, 终端命令 (pwd, cd, dir, ls, open, cls, "
    "exit, help) 不可用; 输入 :q 回到 ~# 提示符.";
const std::string kCompileError =
    "错误: Kscript 执行失败 (返回码: 1)\n[line 2] Error at 'cls': Expect ';' after expression.\n";

class TerminalTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        command(CmdTerminal);
    }

    struct Row {
        const wchar_t *typed;
        std::string shown;      // what the console gains: the echo of the line and the answer
        const wchar_t *prompt;  // the prompt in force afterwards
    };
    void runTranscript(const std::vector<Row> &rows) {
        for (const Row &row : rows) {
            EXPECT_EQ(enterLine(row.typed), row.shown) << "typed: " << wideToUtf8(row.typed);
            EXPECT_EQ(shell->prompt, row.prompt) << "typed: " << wideToUtf8(row.typed);
        }
    }

    // Sends ":do" for the script collected so far and leaves it running; false when no run
    // is going afterwards.
    bool startCollectedRun() {
        typeText(console(), L":do");
        pressKey(console(), VK_RETURN);
        pump(*shell);
        return shell->RunBusy();
    }
};

TEST_F(TerminalTest, OpensWithItsWelcome) {
    ASSERT_EQ(shell->tabs.size(), 2u);
    EXPECT_EQ(shell->activeTab, 1);
    const EditorTab &tab = terminal();
    EXPECT_TRUE(tab.isVirtual);
    EXPECT_EQ(tab.path, L"Terminal");
    EXPECT_EQ(editorText(console()), kWelcome);
    EXPECT_EQ(tab.inputStart, int64_t(kWelcome.size()));
    EXPECT_EQ(SendMessageW(console(), SCI_GETCURRENTPOS, 0, 0), LRESULT(kWelcome.size()));
    EXPECT_EQ(GetFocus(), console());
    EXPECT_TRUE(IsWindowVisible(console()));
    EXPECT_FALSE(IsWindowVisible(tab.editorWindow));
    EXPECT_FALSE(shell->commandBarVisible) << "opening the terminal hides the command bar";
    EXPECT_EQ(shell->activeEditor, nullptr);
    EXPECT_EQ(tabLabel(shell->tabControl, 1), L"Terminal");
    EXPECT_EQ(windowText(main()), L"Terminal Kavlo");
    EXPECT_EQ(statusPart(shell->statusBar, 2), L"Terminal");
    EXPECT_EQ(statusPart(shell->statusBar, 0), L"Line 5, Col 4") << "the console's caret, after the prompt";
    typeText(console(), L"12");
    pump(*shell);
    EXPECT_EQ(statusPart(shell->statusBar, 0), L"Line 5, Col 6");
    EXPECT_EQ(shell->GetActiveTextWindow(), console());
    EXPECT_EQ(shell->terminalCommands.size(), 9u);
}

TEST_F(TerminalTest, OpeningAgainShowsTheSameTabAndResetsTheScriptMachine) {
    ASSERT_EQ(kscriptInterpret(shell->calculator, "var kept = 41;", nullptr), 0);
    shell->SwitchToTab(0);
    command(CmdToolTerminal);
    EXPECT_EQ(shell->tabs.size(), 2u);
    EXPECT_EQ(shell->activeTab, 1);
    EXPECT_EQ(editorText(console()), kWelcome) << "no second welcome";
    FILE *out = scratchFile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(kscriptInterpret(shell->calculator, "print kept;", out), 2) << "script globals are gone";
    std::fclose(out);
}

// An answer to a line typed at the shell's prompt closes with that prompt, which is still in
// force: the line the user types at says what it does (":q" closes the terminal there).
TEST_F(TerminalTest, LinesAndTheirAnswers) {
    runTranscript({
        {L"", "\n\n~# ", L"~# "},
        {L"1+2", "1+2\n3\n~# ", L"~# "},
        {L"  2*21  ", "  2*21  \n42\n~# ", L"~# "},
        // the prompt is still the shell's: the command word is looked up
        {L"help cls", "help cls\ncls -- 清屏\n\n~# ", L"~# "},
        {L"(1+2", "(1+2\n(1+2\n" + kBracketError + "~# ", L"~# "},
        {L"(中文∞", "(中文∞\n(中文∞\n" + kBracketError + "~# ", L"~# "},
        // a list the script's memory cannot hold is refused at once; the window goes on
        {L"size(Primes(10^9))",
         "size(Primes(10^9))\nPrimes: the list of the primes up to 1000000000 does not fit in the script's "
         "memory "
         "(2048 MB); Primes(n, false) counts them.\n~# ",
         L"~# "},
        {L"1+2", "1+2\n3\n~# ", L"~# "},
    });
    enterLine(L":q");
    EXPECT_EQ(shell->tabs.size(), 1u) << ":q at the prompt shown closes the terminal";
}

TEST_F(TerminalTest, PromptsAndTheScriptMode) {
    runTranscript({
        {L":mode  kscript", ":mode  kscript\n" + kScriptBanner + "\n> ", L"> "},
        {L"print 1;", "print 1;\n\n> ", L"> "},
        {L"help cls", "help cls\n\n> ", L"> "},
        {L":do", ":do\n" + kCompileError + "> ", L"> "},
        {L":q", ":q\n>> ", L">> "},
        {L"1+2", "1+2\n3\n>> ", L">> "},
        {L"pwd", "pwd\n\nout> pwd\n------------------------\n\n\n>> ", L">> "},
        // the help at the calculator's prompt says how to get back to the terminal's commands
        {L"help",
         "help\nhint> help is a function: type it with its arguments, as in help(funcName).\n\n"
         "------------------------\n\n\n" + kPromptNote + "\n>> ",
         L">> "},
        {L":q", ":q\n~# ", L"~# "},
        {L"help cls", "help cls\ncls -- 清屏\n\n~# ", L"~# "},
    });
    EXPECT_FALSE(shell->scriptMode);
    EXPECT_EQ(terminal().history, (std::vector<std::string>{":mode  kscript", "print 1;", "help cls", ":do", "1+2",
                                                            "pwd", "help", "help cls"}))
        << ":q is never entered into the history";
    // ":mode kscript" with more in its rest is no switch: it goes to the calculator.
    enterLine(L":mode kscript demo.k");
    EXPECT_FALSE(shell->scriptMode);
}

// At the calculator's prompt the calculator's three words for quitting return to the shell's
// prompt, as its help says; at the shell's prompt each closes the terminal. None is entered
// into the history, and none reaches the calculator.
TEST_F(TerminalTest, TheThreeQuitWordsLeaveThePrompt) {
    for (const wchar_t *word : {L":q", L":quit", L":exit"}) {
        const std::string typed = wideToUtf8(word);
        runTranscript({
            {L":mode kscript", ":mode kscript\n" + kScriptBanner + "\n> ", L"> "},
            {L":q", ":q\n>> ", L">> "},
            {word, typed + "\n~# ", L"~# "},
        });
    }
    EXPECT_EQ(terminal().history, (std::vector<std::string>{":mode kscript", ":mode kscript", ":mode kscript"}));
    for (const wchar_t *word : {L":quit", L":exit", L":q"}) {
        enterLine(word);
        pump(*shell);
        ASSERT_EQ(shell->tabs.size(), 1u) << wideToUtf8(word);
        EXPECT_FALSE(shell->tabs[0].isTerminal);
        EXPECT_EQ(shell->activeTab, 0);
        command(CmdTerminal);
    }
}

// A terminal closed (by one :q too many, exit, or its tab) and opened again shows what it showed
// and keeps its history: nothing the user saw is lost.
TEST_F(TerminalTest, ClosedAndOpenedAgainItGoesOnAsItWas) {
    enterLine(L"1+2");
    enterLine(L":mode kscript");
    enterLine(L"print 5050;");
    enterLine(L":q");
    enterLine(L"2*21");
    const std::string shown = editorText(console()); // ends with the prompt ">> "
    command(CmdClose);
    ASSERT_EQ(shell->tabs.size(), 1u);
    command(CmdTerminal);
    EXPECT_EQ(editorText(console()), shown) << "closed with its tab at the calculator's prompt";
    EXPECT_EQ(terminal().inputStart, int64_t(shown.size()));
    pressKey(console(), VK_UP);
    EXPECT_EQ(shell->GetTerminalInput(&terminal()), "2*21") << "the history came back too";
    shell->ReplaceTerminalInput(&terminal(), "");
    enterLine(L":q");
    enterLine(L":q"); // one too many
    ASSERT_EQ(shell->tabs.size(), 1u);
    command(CmdTerminal);
    EXPECT_EQ(editorText(console()), shown + ":q\n~# :q\n~# ");
    EXPECT_EQ(enterLine(L"1+1"), "1+1\n2\n~# ");
    enterLine(L"exit");
    command(CmdTerminal);
    EXPECT_NE(editorText(console()).find("1+1\n2\n~# exit\n~# "), std::string::npos);
}

TEST_F(TerminalTest, HistoryBrowsing) {
    for (const wchar_t *line : {L"1", L"2", L"3"}) enterLine(line);
    const int64_t inputStart = terminal().inputStart;
    auto input = [&] { return shell->GetTerminalInput(&terminal()); };
    for (const char *expected : {"3", "2", "1", "1"}) {
        pressKey(console(), VK_UP);
        EXPECT_EQ(input(), expected);
    }
    for (const char *expected : {"2", "3", ""}) {
        pressKey(console(), VK_DOWN);
        EXPECT_EQ(input(), expected);
    }
    EXPECT_EQ(terminal().inputStart, inputStart);
    terminal().history.clear();
    for (int i = 0; i < 50; ++i) terminal().history.push_back("h" + std::to_string(i));
    enterLine(L"4"); // the 51st line
    ASSERT_EQ(terminal().history.size(), 50u) << "the oldest line is dropped";
    EXPECT_EQ(terminal().history.front(), "h1");
    EXPECT_EQ(terminal().history.back(), "4");
    EXPECT_EQ(terminal().historyIndex, 50);
}

TEST_F(TerminalTest, InputIsReadFromTheInputStartAndCountsBytes) {
    typeText(console(), L"αβ中");
    EXPECT_EQ(shell->GetTerminalInput(&terminal()), "αβ中");
    SendMessageW(console(), SCI_GOTOPOS, WPARAM(terminal().inputStart + 2), 0); // caret inside the input
    const int64_t before = terminal().inputStart;
    pressKey(console(), VK_RETURN);
    pump(*shell);
    // the whole input went as one line; its echo is 2 + 2 + 3 bytes long
    EXPECT_EQ(terminal().history.back(), "αβ中");
    EXPECT_EQ(editorText(console()).substr(size_t(before), 8), "αβ中\n");
}

// The input goes on as the console holds it when it is well-formed UTF-8, the common case;
// bytes that are not (the form of a lone surrogate) are read as the codec reads them, and a
// NUL ends the input.
TEST_F(TerminalTest, InputIsWellFormedUtf8UpToANul) {
    const struct {
        std::string held, read;
    } rows[] = {
        {"1+2 αβ中", "1+2 αβ中"},
        {"x\xED\xA0\x80y", "x\xEF\xBF\xBDy"},
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const auto &row : rows) {
        shell->ReplaceTerminalInput(&terminal(), "");
        SendMessageW(console(), SCI_APPENDTEXT, WPARAM(row.held.size()), reinterpret_cast<LPARAM>(row.held.data()));
        EXPECT_EQ(shell->GetTerminalInput(&terminal()), row.read) << row.held;
    }
}

// Shift+Enter breaks the input's line; Enter then takes its lines one by one, each as typed
// alone (the calculator reads one line at a time), as it takes pasted lines.
TEST_F(TerminalTest, ShiftEnterBreaksTheLineAndEnterTakesItsLinesInTurn) {
    typeText(console(), L"2*3");
    {
        HeldKey shift(VK_SHIFT);
        pressKey(console(), VK_RETURN);
    }
    typeText(console(), L"4");
    const std::string input = shell->GetTerminalInput(&terminal());
    EXPECT_TRUE(input == "2*3\r\n4" || input == "2*3\n4" || input == "2*3\r4") << input;
    pressKey(console(), VK_RETURN);
    for (int round = 0; round < 200 && (!terminal().pasted.empty() || shell->RunBusy()); ++round) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        pump(*shell);
    }
    settle();
    EXPECT_EQ(editorText(console()), kWelcome + "2*3\n6\n~# 4\n4\n~# ");
    EXPECT_EQ(terminal().history, (std::vector<std::string>{"2*3", "4"}));
}

// The clipboard holds `text`, as a copy in another program leaves it.
void putClipboardText(const std::wstring &text) {
    for (int attempt = 0; attempt < 100 && !OpenClipboard(nullptr); ++attempt) Sleep(5);
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
        std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t *>(GlobalLock(memory)));
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    }
    CloseClipboard();
}

TEST_F(TerminalTest, TheOutputAreaStaysAsItIs) {
    const int64_t inputStart = terminal().inputStart;
    HWND window = console();
    auto caret = [&] { return int64_t(SendMessageW(window, SCI_GETCURRENTPOS, 0, 0)); };

    pressKey(window, VK_BACK); // at the input start
    EXPECT_EQ(editorText(window), kWelcome);
    typeText(window, L"ab");
    SendMessageW(window, SCI_GOTOPOS, WPARAM(inputStart), 0);
    pressKey(window, VK_BACK);
    EXPECT_EQ(editorText(window), kWelcome + "ab");
    pressKey(window, VK_DELETE); // Delete at the input start takes the first typed character
    EXPECT_EQ(editorText(window), kWelcome + "b");

    // Deletions aimed at the output delete nothing: the caret goes to the end of the input.
    for (WPARAM key : {VK_DELETE, VK_BACK}) {
        SendMessageW(window, SCI_GOTOPOS, 3, 0);
        pressKey(window, key);
        EXPECT_EQ(editorText(window), kWelcome + "b");
        EXPECT_EQ(caret(), inputStart + 1);
    }
    // A change that still reaches the output (a message of another window) is undone at once.
    SendMessageW(window, SCI_INSERTTEXT, 3, reinterpret_cast<LPARAM>("x"));
    pump(*shell);
    EXPECT_EQ(editorText(window), kWelcome + "b");
    EXPECT_EQ(caret(), inputStart);
    EXPECT_FALSE(shell->consoleGuard);

    pressKey(window, VK_TAB);
    typeText(window, L"\t");
    EXPECT_EQ(editorText(window), kWelcome + "b") << "no tab character is ever typed";

    // The edit commands keep the output as it is: no cut, no undo, and a paste goes into the
    // input wherever the caret is.
    command(CmdSelectAll);
    command(CmdCut);
    command(CmdUndo);
    command(CmdDelete);
    EXPECT_EQ(editorText(window), kWelcome + "b");
    SendMessageW(window, SCI_SETSEL, WPARAM(inputStart - 3), LPARAM(inputStart + 1)); // "~# b"
    command(CmdCopy);
    SendMessageW(window, SCI_GOTOPOS, 3, 0);
    command(CmdPaste);
    EXPECT_EQ(editorText(window), kWelcome + "b~# b");
    EXPECT_EQ(caret(), int64_t(editorText(window).size()));
}

// A paste runs the lines it ends at once, each as typed, and leaves a last line without a line
// break as the input, with the text that followed the caret.
TEST_F(TerminalTest, APasteRunsTheLinesItEnds) {
    HWND window = console();
    typeText(window, L"xy");
    SendMessageW(window, SCI_GOTOPOS, WPARAM(terminal().inputStart), 0);
    putClipboardText(L"1+1\r\n2+2\r\n3");
    command(CmdPaste);
    for (int round = 0; round < 200 && (!terminal().pasted.empty() || shell->RunBusy()); ++round) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        pump(*shell);
    }
    settle();
    EXPECT_EQ(editorText(window), kWelcome + "1+1\n2\n~# 2+2\n4\n~# 3xy");
    EXPECT_EQ(terminal().history, (std::vector<std::string>{"1+1", "2+2"}));
}

// A key typed after a click in the earlier output (or after a dialog's click landed there) goes
// to the input: the line runs as typed, its first key kept. A paste goes there too.
TEST_F(TerminalTest, KeysTypedInTheHistoryGoToTheInput) {
    HWND window = console();
    const auto clickFirstLine = [&] {
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 8));
        SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(12, 8));
        pump(*shell);
        ASSERT_LT(SendMessageW(window, SCI_GETCURRENTPOS, 0, 0), LRESULT(terminal().inputStart))
            << "the click put the caret into the output";
    };
    const struct {
        const wchar_t *typed;
        const char *answer;
    } lines[] = {{L"-5+3", "-2"}, {L"2*3", "6"}, {L"1+1", "2"}, {L"(1+2)*3", "9"}};
    for (const auto &line : lines) {
        clickFirstLine();
        const std::string typed = wideToUtf8(line.typed);
        EXPECT_EQ(enterLine(line.typed), typed + "\n" + line.answer + "\n~# ") << typed;
        EXPECT_EQ(terminal().history.back(), typed);
    }
    // half a line, a click in the output, the rest: one line
    typeText(window, L"7*");
    clickFirstLine();
    enterLine(L"6");
    const std::string shown = editorText(window), end = "~# 7*6\n42\n~# ";
    EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), end.size())), end);
    // Ctrl+V with the caret in the output pastes into the input.
    putClipboardText(L"5*5");
    const std::string before = editorText(window);
    clickFirstLine();
    {
        HeldKey ctrl(VK_CONTROL);
        pressKey(window, 'V');
    }
    EXPECT_EQ(editorText(window), before + "5*5");
}

// The component's own roads (its shortcut keys, the messages its menu sends) pass the same
// guard: no undo reaches back into the answers, and typing goes on normally afterwards.
TEST_F(TerminalTest, TheComponentsOwnRoadsPassTheGuard) {
    enterLine(L"1+2");
    HWND window = console();
    const std::string before = editorText(window);
    {
        HeldKey ctrl(VK_CONTROL);
        pressKey(window, 'Z');
        pressKey(window, 'Y');
        pressKey(window, 'X');
    }
    for (UINT message : {SCI_UNDO, SCI_REDO, SCI_CUT, SCI_CLEAR}) SendMessageW(window, message, 0, 0);
    SendMessageW(window, SCI_SETSEL, 0, 5);
    SendMessageW(window, SCI_CLEAR, 0, 0);
    pump(*shell);
    EXPECT_EQ(editorText(window), before);
    SendMessageW(window, SCI_GOTOPOS, WPARAM(before.size()), 0);
    typeText(window, L"ab");
    pump(*shell);
    EXPECT_EQ(editorText(window), before + "ab") << "typed keys are not undone";
}

TEST_F(TerminalTest, FocusPutsTheCaretAtTheInputStart) {
    SendMessageW(console(), SCI_GOTOPOS, 0, 0);
    SetFocus(main());
    SetFocus(console());
    EXPECT_EQ(SendMessageW(console(), SCI_GETCURRENTPOS, 0, 0), LRESULT(terminal().inputStart));
    shell->SwitchToTab(0);
    EXPECT_FALSE(IsWindowVisible(console()));
    shell->SwitchToTab(1);
    EXPECT_TRUE(IsWindowVisible(console()));
    EXPECT_EQ(GetFocus(), console());
}

// A terminal command that changes the tabs leaves the terminal able to go on: it is found
// again by its console, never through a pointer the moved tab list left behind.
TEST_F(TerminalTest, ACommandThatChangesTheTabsDoesNotLoseTheTerminal) {
    shell->terminalCommands["grow"] = [this](const std::vector<std::wstring> &, EditorTab *) {
        for (int i = 0; i < 20; ++i) shell->NewTab(); // the tab list moves in memory
        shell->CloseTabAt(&shell->tabs[0]);
        for (size_t i = 0; i < shell->tabs.size(); ++i)
            if (shell->tabs[i].isTerminal) shell->SwitchToTab(int(i));
    };
    EXPECT_EQ(enterLine(L"grow"), "grow\n\n~# ");
    EXPECT_EQ(enterLine(L"1+2"), "1+2\n3\n~# ");
}

// Closing the terminal tab frees the script machine, yet later script runs work: the machine
// is initialised again when needed.
TEST_F(TerminalTest, ScriptsRunAfterTheTerminalIsClosed) {
    command(CmdClose);
    ASSERT_EQ(shell->tabs.size(), 1u);
    EXPECT_EQ(processInputLine("1+2", shell->calculator), 0);
    EXPECT_EQ(shell->calculator.output.str(), "3\n>> ");
    shell->calculator.clearAnswerStreams();
    FILE *out = scratchFile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(kscriptInterpret(shell->calculator, "print 2+3;", out), 0);
    std::rewind(out);
    char printed[16] = {};
    EXPECT_NE(std::fgets(printed, sizeof printed, out), nullptr);
    EXPECT_STREQ(printed, "5");
    std::fclose(out);
    command(CmdTerminal);
    EXPECT_EQ(enterLine(L"2^10"), "2^10\n1024\n~# ");
}

} // namespace

namespace {

// Every answer ends on its own line with the prompt after it, also one that the interpreter
// left without its prompt, so the next line is never glued to it.
TEST_F(TerminalTest, EveryAnswerEndsWithALineEndAndThePrompt) {
    for (const wchar_t *typed : {L"sqrt(2)", L"gcd(12,18)", L"1+2"}) {
        const std::string shown = enterLine(typed);
        ASSERT_GE(shown.size(), 4u);
        EXPECT_EQ(shown.substr(shown.size() - 4), "\n~# ") << wideToUtf8(typed) << ": " << shown;
    }
}

// The console draws with a fixed-pitch face: columns line up. The face is the one the console
// itself holds for its text, asked of any pitch, as the component asks for it.
TEST_F(TerminalTest, TheConsoleFaceIsFixedPitch) {
    for (int style : {STYLE_DEFAULT, 0}) {
        char name[256] = "";
        SendMessageW(console(), SCI_STYLEGETFONT, WPARAM(style), reinterpret_cast<LPARAM>(name));
        const std::wstring face = utf8ToWide(name);
        ASSERT_FALSE(face.empty()) << "style " << style;
        HDC dc = GetDC(nullptr);
        HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
        HGDIOBJ old = SelectObject(dc, font);
        SIZE narrow{}, wide{};
        GetTextExtentPoint32W(dc, L"iiii", 4, &narrow);
        GetTextExtentPoint32W(dc, L"WWWW", 4, &wide);
        SelectObject(dc, old);
        DeleteObject(font);
        ReleaseDC(nullptr, dc);
        EXPECT_EQ(narrow.cx, wide.cx) << name << " (style " << style << ")";
    }
    EXPECT_EQ(shell->FixedPitchFace(L"No Such Face 123"), shell->FixedPitchFace(L"Consolas"))
        << "the first installed fixed face stands in";
}

} // namespace

namespace {

// A line that runs without end takes no hostage: the window answers meanwhile, a line entered
// waits, Ctrl+C stops the run with "Stopped.", and the waiting line goes on after it.
TEST_F(TerminalTest, AnEndlessRunIsStoppedByCtrlC) {
    enterLine(L":mode kscript");
    enterLine(L"while (true) {}");
    HWND window = console();
    typeText(window, L":do");
    pressKey(window, VK_RETURN);
    pump(*shell);
    ASSERT_TRUE(shell->RunBusy());
    EXPECT_EQ(tabLabel(shell->tabControl, 1), L"Terminal (running)");

    SendMessageW(main(), WM_COMMAND, CmdNew, 0); // the window still works
    pump(*shell);
    EXPECT_EQ(shell->tabs.size(), 3u);
    shell->SwitchToTab(1);
    typeText(window, L"1+2");
    pressKey(window, VK_RETURN); // waits while the run goes on
    pump(*shell);
    EXPECT_TRUE(shell->RunBusy());
    EXPECT_EQ(shell->GetTerminalInput(&terminal()), "");

    {
        HeldKey control(VK_CONTROL);
        pressKey(window, 'C');
    }
    settle();
    EXPECT_FALSE(shell->RunBusy());
    const std::string text = editorText(window), end = ":do\nStopped.\n> 1+2\n\n> ";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << "collected as script source";
    EXPECT_EQ(tabLabel(shell->tabControl, 1), L"Terminal");
    enterLine(L":q");
    EXPECT_EQ(enterLine(L"1+2"), "1+2\n3\n>> ");
}

// Waits, pumping, until the console holds the text; false when it does not within seconds.
bool consoleShows(Tovrel &shell, HWND console, const std::string &text) {
    for (int round = 0; round < 2000; ++round) {
        if (editorText(console).find(text) != std::string::npos) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        pump(shell);
    }
    return false;
}

const std::string kRunningNote = "[running: Ctrl+C or Ctrl+Break stops it]\n";
const std::wstring kRunningStatus = L"Running: Ctrl+Break (or Ctrl+C in the terminal) stops it";

// While a run goes the status bar says so and how to stop it, and so does the terminal after a
// moment; a line entered meanwhile is shown waiting and runs once the run has ended, before
// what was typed after it. The notes go with the run: the console keeps the lines and answers.
TEST_F(TerminalTest, ARunIsShownAndALineEnteredMeanwhileWaits) {
    enterLine(L":mode kscript");
    enterLine(L"while (true) {}");
    HWND window = console();
    typeText(window, L":q");
    pressKey(window, VK_RETURN);
    pump(*shell);
    ASSERT_TRUE(shell->RunBusy());
    EXPECT_NE(statusPart(shell->statusBar, 2).find(kRunningStatus), std::wstring::npos);
    ASSERT_TRUE(consoleShows(*shell, window, ":q\n" + kRunningNote));

    typeText(window, L"1+2");
    pressKey(window, VK_RETURN);
    pump(*shell);
    EXPECT_NE(editorText(window).find(kRunningNote + "[waiting] 1+2\n"), std::string::npos);
    EXPECT_EQ(shell->GetTerminalInput(&terminal()), "");
    typeText(window, L"4");
    EXPECT_TRUE(shell->RunBusy());

    {
        HeldKey control(VK_CONTROL);
        pressKey(window, 'C');
    }
    settle();
    EXPECT_FALSE(shell->RunBusy());
    const std::string text = editorText(window), end = ":q\nStopped.\n>> 1+2\n3\n>> 4";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    EXPECT_EQ(text.find("[running"), std::string::npos);
    EXPECT_EQ(text.find("[waiting"), std::string::npos);
    EXPECT_EQ(shell->GetTerminalInput(&terminal()), "4");
    EXPECT_EQ(terminal().history.back(), "1+2");
    EXPECT_EQ(statusPart(shell->statusBar, 2).find(L"Running"), std::wstring::npos);
}

// A long factorisation says in the note how far its sieve has come, and the note follows it;
// Ctrl+C ends it and the note goes.
TEST_F(TerminalTest, ALongFactorisationSaysHowFarItHasCome) {
    HWND window = console();
    // two primes of 35 digits
    typeText(window, L"factorise(5411825962105161310960748644058360584421151558099241578849584231863181)");
    pressKey(window, VK_RETURN);
    pump(*shell);
    ASSERT_TRUE(shell->RunBusy());
    const std::string sieving = kRunningNote + "[quadratic sieve on 70 digits: ";
    ASSERT_TRUE(consoleShows(*shell, window, sieving));
    auto progress = [&] {
        const std::string text = editorText(window);
        const size_t at = text.find(sieving);
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at + sieving.size()) - at);
    };
    const std::string first = progress();
    EXPECT_NE(first.find(" relations]"), std::string::npos) << first;
    bool moved = false;
    for (int round = 0; round < 2000 && !moved; ++round) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        pump(*shell);
        moved = progress() != first && !progress().empty();
    }
    EXPECT_TRUE(moved) << "the note follows the sieve: " << first;
    {
        HeldKey control(VK_CONTROL);
        pressKey(window, 'C');
    }
    settle();
    EXPECT_FALSE(shell->RunBusy());
    const std::string text = editorText(window), end = "Stopped.\n~# ";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    EXPECT_EQ(text.find("[running"), std::string::npos);
    EXPECT_EQ(text.find("[quadratic"), std::string::npos);
}

// A run of the run-code command is shown too: in the status bar at once, and in a terminal
// opened meanwhile; Ctrl+Break stops it from whichever window has the keys.
TEST_F(TerminalTest, ARunOfTheDocumentIsShownAndCtrlBreakStopsItAnywhere) {
    command(CmdClose); // the terminal
    ASSERT_EQ(shell->tabs.size(), 1u);
    SendMessageW(shell->GetActiveEditor(), SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("while (true) {}"));
    SendMessageW(main(), WM_COMMAND, CmdRunCode, 0);
    pump(*shell);
    ASSERT_TRUE(shell->RunBusy());
    EXPECT_NE(statusPart(shell->statusBar, 2).find(kRunningStatus), std::wstring::npos);
    shell->OpenTerminal();
    EXPECT_EQ(editorText(console()), kWelcome.substr(0, kWelcome.size() - 3) + "~# \n" + kRunningNote)
        << "the new terminal says so at once";
    EXPECT_EQ(tabLabel(shell->tabControl, 1), L"Terminal (running)");

    boxes.forget();
    shell->SwitchToTab(0);
    PostMessageW(shell->GetActiveEditor(), WM_KEYDOWN, VK_CANCEL, 1);
    settle();
    EXPECT_FALSE(shell->RunBusy());
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].text, L"Stopped.");
    EXPECT_EQ(editorText(console()), kWelcome) << "the note went with the run";
    EXPECT_EQ(terminal().inputStart, int64_t(kWelcome.size()));
}

// Typing over Select All in the console: the selection is left and the keys go to the input.
TEST_F(TerminalTest, TypingOverASelectionOfEverythingGoesToTheInput) {
    HWND window = console();
    typeText(window, L"1+");
    command(CmdSelectAll);
    typeText(window, L"2");
    pump(*shell);
    EXPECT_EQ(editorText(window), kWelcome + "1+2");
    EXPECT_EQ(SendMessageW(window, SCI_GETSELECTIONSTART, 0, 0), SendMessageW(window, SCI_GETSELECTIONEND, 0, 0));
    pressKey(window, VK_RETURN);
    settle();
    EXPECT_EQ(editorText(window), kWelcome + "1+2\n3\n~# ");
}

// A stopped script keeps what it printed before the stop, and the stop is said after it; so does
// a script that failed at run time. The run-code command keeps it too, in the result's tab.
TEST_F(TerminalTest, AStoppedOrFailedScriptKeepsWhatItPrinted) {
    enterLine(L":mode kscript");
    enterLine(L"println 1; println 2; print 3; while (true) {}");
    ASSERT_TRUE(startCollectedRun());
    {
        HeldKey control(VK_CONTROL);
        pressKey(console(), 'C');
    }
    settle();
    std::string text = editorText(console());
    EXPECT_TRUE(text.ends_with(":do\n1\n2\n3\nStopped.\n> ")) << text.substr(text.size() - 60);
    enterLine(L"println 4; var x = nothing;");
    EXPECT_EQ(enterLine(L":do"), ":do\n4\n错误: Kscript 执行失败 (返回码: 2)\nUndefined variable 'nothing'.\n"
                                 "[line 1] in script\n> ");
    enterLine(L":q");
    command(CmdNew);
    SendMessageW(shell->GetActiveEditor(), SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("println 7; while (true) {}"));
    SendMessageW(main(), WM_COMMAND, CmdRunCode, 0);
    pump(*shell);
    ASSERT_TRUE(shell->RunBusy());
    boxes.forget();
    PostMessageW(shell->GetActiveEditor(), WM_KEYDOWN, VK_CANCEL, 1);
    settle();
    EXPECT_EQ(editorText(shell->GetActiveTab().editorWindow), "7\nStopped.\n");
    EXPECT_EQ(tabLabel(shell->tabControl, shell->activeTab), L"Untitled 3 output");
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].text, L"Stopped.");
}

// Lines pasted at once run one by one, each as if typed alone, at the prompt each meets: the
// calculator's, the terminal's commands, the script mode.
TEST_F(TerminalTest, PastedLinesRunOneByOne) {
    shell->ReplaceTerminalInput(&terminal(), "1+1\r\n  2+2\n\n:mode kscript\nprint 5;\n:q\n:q\npwd\n");
    pressKey(console(), VK_RETURN);
    for (int round = 0; round < 200 && (!terminal().pasted.empty() || shell->RunBusy()); ++round) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        pump(*shell);
    }
    settle();
    const std::string text = editorText(console()).substr(kWelcome.size());
    wchar_t folder[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, folder);
    EXPECT_EQ(text, "1+1\n2\n~# 2+2\n4\n~# :mode kscript\n" + kScriptBanner + "\n> print 5;\n\n> :q\n5\n>> "
                    ":q\n~# pwd\n" + wideToUtf8(folder) + "\n~# ");
    EXPECT_EQ(terminal().history.back(), "pwd") << "each line is in the history";
}

// An answer too long for the console is shown cut, its whole copy kept in a file; cls lets the
// copies go with the text.
TEST_F(TerminalTest, ALongAnswerIsShownCutAndKeptWhole) {
    const std::string answer = enterLine(L"2^300000");
    EXPECT_LT(answer.size(), size_t(70000));
    // 2^300000 has 90309 digits: the note counts them, as the whole copy holds them
    const size_t note =
        answer.find("[answer 1 cut: 90309 digits in all; double-click this line to open it whole in a tab]");
    ASSERT_NE(note, std::string::npos) << answer.substr(0, 100);
    EXPECT_TRUE(answer.starts_with("2^300000\n997009")) << answer.substr(0, 40);
    EXPECT_TRUE(answer.ends_with("109376\n~# ")) << answer.substr(answer.size() - 20);
    ASSERT_EQ(shell->wholeAnswers.size(), 1u);
    const std::wstring file = shell->wholeAnswers[0].path;
    FILE *in = _wfopen(file.c_str(), L"rb");
    ASSERT_NE(in, nullptr);
    std::string whole(100000, '\0');
    whole.resize(std::fread(whole.data(), 1, whole.size(), in));
    std::fclose(in);
    EXPECT_EQ(whole.size(), 90309u);
    EXPECT_TRUE(whole.starts_with("997009") && whole.ends_with("109376")) << whole.substr(0, 10);
    enterLine(L"cls");
    EXPECT_TRUE(shell->wholeAnswers.empty());
    EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES) << "its file goes too";
}

// The home banner says ":q for quit": its prompt is the calculator's, where ":q" does so.
TEST_F(TerminalTest, TheHomeBannerLeadsToTheCalculatorsPrompt) {
    const std::string banner = enterLine(L":home");
    EXPECT_TRUE(banner.ends_with(":q for quit.\n>> ")) << banner;
    EXPECT_EQ(shell->prompt, L">> ");
    EXPECT_EQ(enterLine(L":q"), ":q\n~# ");
    EXPECT_EQ(shell->tabs.size(), 2u) << "the terminal stays";
}

// Ctrl+Break stops too; closing the terminal during a run stops the run first.
TEST_F(TerminalTest, CtrlBreakAndClosingStopARun) {
    enterLine(L":mode kscript");
    enterLine(L"var n = 0; while (true) { n = n + 1; }");
    ASSERT_TRUE(startCollectedRun());
    pressKey(console(), VK_CANCEL);
    settle();
    EXPECT_FALSE(shell->RunBusy());
    const std::string text = editorText(console());
    EXPECT_NE(text.find(":do\nStopped.\n"), std::string::npos);

    enterLine(L"while (true) {}");
    ASSERT_TRUE(startCollectedRun());
    command(CmdClose);
    EXPECT_FALSE(shell->RunBusy());
    EXPECT_EQ(shell->tabs.size(), 1u);
}

// A calculator line that computes long (counting the primes up to four thousand million) is stopped the
// same way: the engine's loop sees the request, the answer is "Stopped." and the next line
// computes.
TEST_F(TerminalTest, ALongCalculatorLineIsStoppedByCtrlC) {
    HWND window = console();
    typeText(window, L"Primes(4000000000,false)");
    pressKey(window, VK_RETURN);
    pump(*shell);
    ASSERT_TRUE(shell->RunBusy());
    SendMessageW(main(), WM_COMMAND, CmdNew, 0); // the window answers meanwhile
    pump(*shell);
    EXPECT_EQ(shell->tabs.size(), 3u);
    shell->SwitchToTab(1);
    {
        HeldKey control(VK_CONTROL);
        pressKey(window, 'C');
    }
    settle();
    EXPECT_FALSE(shell->RunBusy());
    const std::string text = editorText(window);
    const std::string end = "Primes(4000000000,false)\nStopped.\n~# ";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    EXPECT_EQ(enterLine(L"1+2"), "1+2\n3\n~# ");
}

// The window takes each line's one answer from the calculator, in UTF-8, and shows it as it came:
// a help text (the engine's wide stream, Chinese included), a script answer and an engine
// answer. Nothing of them goes to the process's standard output.
TEST_F(TerminalTest, AnswersReachTheConsoleAndNothingIsCopiedOut) {
    for (const char *line : {":help", ":version", "1+2", "factorise(360)", "sqrt(2)"}) {
        Calculator reference;
        std::string expected = answerInputLine(line, reference);
        ASSERT_FALSE(expected.empty()) << line;
        // closed by the shell's prompt, which is in force, in place of the interpreter's
        if (expected.size() >= 3 && expected.compare(expected.size() - 3, 3, ">> ") == 0)
            expected.resize(expected.size() - 3);
        expected += (expected.back() == '\n' ? "~# " : "\n~# ");
        std::string shown;
        ::testing::internal::CaptureStdout();
        shown = enterLine(utf8ToWide(line));
        std::fflush(stdout);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << line;
        EXPECT_EQ(shown, std::string(line) + "\n" + expected) << line;
    }
}

// An answer longer than the script print buffer is shown whole: 2^100000 has 30103 digits.
TEST_F(TerminalTest, ALongAnswerIsShownWhole) {
    const std::string shown = enterLine(L"2^100000");
    const std::string echo = "2^100000\n", end = "\n~# ";
    ASSERT_EQ(shown.size(), echo.size() + 30103 + end.size());
    EXPECT_EQ(shown.substr(0, echo.size() + 5), echo + "99900");
    EXPECT_EQ(shown.substr(shown.size() - end.size() - 5), "09376" + end);
    EXPECT_EQ(shown.find_first_not_of("0123456789", echo.size()), shown.size() - end.size());
}

// Exit during a run asks first; No keeps the run and the window.
TEST_F(TerminalTest, ExitDuringARunAsks) {
    enterLine(L":mode kscript");
    enterLine(L"while (true) {}");
    ASSERT_TRUE(startCollectedRun());
    boxes.answer({IDNO});
    SendMessageW(main(), WM_CLOSE, 0, 0);
    pump(*shell);
    EXPECT_TRUE(IsWindow(main()));
    EXPECT_TRUE(shell->RunBusy());
    ASSERT_FALSE(boxes.seen().empty());
    EXPECT_EQ(boxes.seen().back().text, L"A computation is still running. Stop it and exit?");
    shell->StopRun();
    settle();
}

// While a line runs the terminal's label says so; after it the shorter label leaves nothing
// of the longer one on the tab strip.
TEST_F(TerminalTest, TheBusyLabelLeavesNothingBehind) {
    EXPECT_EQ(enterLine(L"1+2"), "1+2\n3\n~# ");
    EXPECT_EQ(tabLabel(shell->tabControl, 1), L"Terminal");
    HWND strip = shell->tabControl;
    RedrawWindow(strip, nullptr, nullptr, RDW_UPDATENOW);
    RECT item{}, client{};
    ASSERT_TRUE(TabCtrl_GetItemRect(strip, 1, &item));
    GetClientRect(strip, &client);
    HDC dc = GetDC(strip);
    // Every row from the tabs' middle down to the page's top edge is one colour right of the
    // last tab, as it is at the strip's far end: the bare strip, then the page's border.
    RECT page = client;
    TabCtrl_AdjustRect(strip, FALSE, &page);
    const int end = std::min<int>(item.right + 160, client.right - 12);
    int differing = 0;
    for (int y = (item.top + item.bottom) / 2; y < page.top; ++y) {
        const COLORREF atFarEnd = GetPixel(dc, client.right - 12, y);
        for (int x = item.right + 2; x < end; ++x) differing += GetPixel(dc, x, y) != atFarEnd;
    }
    ReleaseDC(strip, dc);
    EXPECT_EQ(differing, 0) << "nothing of the longer label is left beside the last tab";
}

// Yes stops the run, then the window closes (nothing unsaved: no second question).
TEST_F(TerminalTest, ExitDuringARunStopsItAndCloses) {
    enterLine(L":mode kscript");
    enterLine(L"while (true) {}");
    ASSERT_TRUE(startCollectedRun());
    boxes.forget();
    boxes.answer({IDYES});
    HWND window = main();
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(shell->RunBusy());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(pump(*shell)) << "the loop ends";
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].text, L"A computation is still running. Stop it and exit?");
}

} // namespace

namespace {

// After a message box, a new tab or the main window taking the focus, the keys go to the
// active console or editor, never to a pane that takes no typing.
TEST_F(TerminalTest, FocusComesBackToWhereTheUserTypes) {
    command(CmdAbout);
    EXPECT_EQ(GetFocus(), console());
    SetFocus(main());
    EXPECT_EQ(GetFocus(), console());
    command(CmdNew);
    EXPECT_EQ(GetFocus(), shell->GetActiveEditor());
    SetFocus(main());
    EXPECT_EQ(GetFocus(), shell->GetActiveEditor());
    boxes.forget();
}

} // namespace

namespace {

// Ctrl+C that lands after the run ended, before its answer is shown, stopped nothing: the
// answer is shown complete, without "Stopped.".
TEST_F(TerminalTest, ACtrlCAfterTheRunEndedStopsNothing) {
    const struct {
        std::vector<std::wstring> before; // lines entered first
        const wchar_t *typed;
        std::string shown;
    } rows[] = {
        {{}, L"1+2", "1+2\n3\n~# "},
        {{L":mode kscript", L"print 5;"}, L":do", ":do\n5\n> "},
    };
    for (const auto &row : rows) {
        for (const std::wstring &line : row.before) enterLine(line);
        const std::string before = editorText(console());
        typeText(console(), row.typed);
        pressKey(console(), VK_RETURN);
        ASSERT_TRUE(runEndedAndFinishWaits());
        {
            HeldKey control(VK_CONTROL);
            pressKey(console(), 'C');
        }
        settle();
        EXPECT_EQ(editorText(console()).substr(before.size()), row.shown) << wideToUtf8(row.typed);
    }

    // The run-code command's failure is its own, not a stop.
    command(CmdNew);
    SendMessageW(shell->GetActiveEditor(), SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("print nothing;"));
    boxes.forget();
    SendMessageW(main(), WM_COMMAND, CmdRunCode, 0);
    ASSERT_TRUE(runEndedAndFinishWaits());
    shell->StopRun();
    settle();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].text, L"Kscript execution failed!\nUndefined variable 'nothing'.\n[line 1] in script");
}

// A run's output and the prompt after it go to the terminal's console even when another tab is
// active by the time the run ends.
TEST_F(TerminalTest, ARunAnswersInTheTerminalWhicheverTabIsActive) {
    enterLine(L":mode kscript");
    enterLine(L"while (true) {}");
    ASSERT_TRUE(startCollectedRun());
    const std::string before = editorText(console());
    SendMessageW(main(), WM_COMMAND, CmdNew, 0);
    pump(*shell);
    ASSERT_FALSE(shell->GetActiveTab().isTerminal);
    shell->StopRun();
    settle();
    EXPECT_EQ(editorText(shell->GetActiveEditor()), "") << "nothing lands in the active document";
    EXPECT_EQ(editorText(console()).substr(before.size()), "Stopped.\n> ");
    for (size_t i = 0; i < shell->tabs.size(); ++i)
        if (shell->tabs[i].isTerminal) shell->SwitchToTab(int(i));
    EXPECT_EQ(enterLine(L":q"), ":q\n>> ");
}

} // namespace

namespace {

std::wstring clipboardText() {
    std::wstring text;
    for (int attempt = 0; attempt < 100 && !OpenClipboard(nullptr); ++attempt) Sleep(5);
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *units = static_cast<const wchar_t *>(GlobalLock(data))) text = units;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void emptyClipboard() {
    for (int attempt = 0; attempt < 100 && !OpenClipboard(nullptr); ++attempt) Sleep(5);
    EmptyClipboard();
    CloseClipboard();
}

// Ctrl+C with a selection copies it, in the console and from the Edit menu; the run goes on.
TEST_F(TerminalTest, CtrlCWithASelectionCopiesAndTheRunGoesOn) {
    enterLine(L":mode kscript");
    enterLine(L"while (true) {}");
    ASSERT_TRUE(startCollectedRun());
    const struct {
        const char *road;
        std::function<void()> copy;
    } roads[] = {
        {"Ctrl+C in the console",
         [this] {
             HeldKey control(VK_CONTROL);
             pressKey(console(), 'C');
         }},
        {"Edit > Copy", [this] { SendMessageW(main(), WM_COMMAND, CmdCopy, 0); }},
    };
    const std::string welcome = "欢迎使用内置终端";
    for (const auto &road : roads) {
        emptyClipboard();
        SendMessageW(console(), SCI_SETSEL, 0, WPARAM(welcome.size()));
        road.copy();
        pump(*shell);
        EXPECT_TRUE(shell->RunBusy()) << road.road;
        EXPECT_EQ(wideToUtf8(clipboardText()), welcome) << road.road;
    }
    SendMessageW(console(), SCI_SETSEL, WPARAM(-1), WPARAM(-1));
    shell->StopRun();
    settle();
    EXPECT_FALSE(shell->RunBusy());
}

} // namespace
