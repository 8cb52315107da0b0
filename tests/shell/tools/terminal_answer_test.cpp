// A calculator answer in the terminal ends with the prompt in force, not the interpreter's.
#include <gtest/gtest.h>

#include "terminal_answer.h"
#include "terminal_session.h"

TEST(TerminalAnswer, ClosesWithThePromptInForce) {
    const struct {
        const char *answer;
        bool stopped;
        const char *prompt, *shown;
    } cases[] = {
        {"3\n>> ", false, "~# ", "3\n~# "},
        {"3\n>> ", false, ">> ", "3\n>> "},
        {"------------------------\n\n>> ", false, "~# ", "------------------------\n\n~# "},
        // answers the interpreter left without its prompt, or empty
        {"1.41421356", false, "~# ", "1.41421356\n~# "},
        {"done\n", false, ">> ", "done\n>> "},
        {"", false, "~# ", "~# "},
        {">> ", false, "~# ", "~# "},
        // a stop: said once, whether the engine said it or not
        {"Stopped.\n>> ", true, "~# ", "Stopped.\n~# "},
        {"", true, "~# ", "Stopped.\n~# "},
        {"partial", true, ">> ", "partial\nStopped.\n>> "},
        {"3\n>> ", true, "~# ", "3\nStopped.\n~# "},
        // only the closing prompt goes: one inside the text stays
        {"a >> b\n>> ", false, "~# ", "a >> b\n~# "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(answerClosedByPrompt(c.answer, c.stopped, c.prompt), c.shown)
            << c.answer << " / " << c.prompt;
    // a call's value is left without the interpreter's prompt however long its one line is
    // (e^360 at a thousand decimals: 1,158 characters), and the console wraps it: the prompt
    // still closes it, on a line of its own
    const std::string value = std::string(157, '2') + "." + std::string(1000, '8');
    EXPECT_EQ(answerClosedByPrompt(value, false, ">> "), value + "\n>> ");
    EXPECT_EQ(answerClosedByPrompt(value + "\n", false, "~# "), value + "\n~# ");
}

// A request for help at the calculator's prompt says how to get back to the terminal's commands.
// Made ready where it was computed: a long answer leaves only its cut and whether its whole copy
// (without the closing prompt and line ends) was kept; what the console then shows is what the
// cut of the answer itself shows.
TEST(TerminalAnswer, ALongAnswerIsMadeReadyAsItsCutAndItsWholeCopy) {
    const std::string digits(kConsoleWholeBytes + 10, '7');
    const struct {
        std::string answer;
        const wchar_t *kept;     // where the writing of the whole copy says it is
        const char *whole;       // what it is handed; null: it is not called
        std::string shown;       // the text shown (before its prompt), as copy 4
    } cases[] = {
        {"3\n>> ", L"copy", nullptr, "3\n>> "},
        {digits + "\n>> ", L"copy", "digits", consoleShown(digits + "\n", 0, 4)},
        {digits + "\r\n\n>> ", L"", "digits", consoleShown(digits + "\r\n\n", 0, 4)},
        // long only with the interpreter's prompt: shown whole, without it
        {std::string(kConsoleWholeBytes, '5') + ">> ", L"copy", nullptr,
         std::string(kConsoleWholeBytes, '5')},
    };
    for (const auto &c : cases) {
        std::string handed;
        bool called = false;
        ReadyAnswer ready = readyAnswer(c.answer, [&](std::string_view whole) {
            called = true;
            handed = std::string(whole);
            return std::wstring(c.kept);
        });
        EXPECT_EQ(called, c.whole != nullptr) << c.answer.size();
        if (c.whole != nullptr) {
            EXPECT_EQ(handed, digits);
            EXPECT_EQ(ready.wholeCopy, c.kept);
            ASSERT_TRUE(ready.cut);
            EXPECT_TRUE(ready.text.empty()) << "the answer went with its cut";
        }
        EXPECT_EQ(readyAnswerText(std::move(ready), 4), c.shown) << c.answer.size();
    }
}

TEST(TerminalAnswer, TheNoteComesBeforeThePrompt) {
    for (const char *line : {"help", ":help", ":h"}) EXPECT_TRUE(isHelpRequest(line)) << line;
    for (const char *line : {"help(len)", "pwd", "HELP", " help"}) EXPECT_FALSE(isHelpRequest(line)) << line;
    const std::string note = kCalculatorPromptNote;
    EXPECT_NE(note.find(":q"), std::string::npos);
    EXPECT_EQ(answerClosedByPrompt("out> help\n>> ", false, ">> ", note), "out> help\n" + note + "\n>> ");
    EXPECT_EQ(answerClosedByPrompt("", false, ">> ", note), note + "\n>> ");
}

// A script's output closes with the prompt in force, on a line of its own, once.
TEST(TerminalAnswer, AScriptsOutputClosesWithOnePrompt) {
    EXPECT_EQ(closedByPrompt("5050\n", ">> "), "5050\n>> ");
    EXPECT_EQ(closedByPrompt("5050", "> "), "5050\n> ");
    EXPECT_EQ(closedByPrompt("", "> "), "> ");
    EXPECT_EQ(closedByPrompt("ends >> \n", ">> "), "ends >> \n>> ") << "a script's own text is its own";
}

TEST(TerminalSession, TheThreeQuitWordsAndNothingElse) {
    for (const char *word : {":q", ":quit", ":exit"}) EXPECT_TRUE(isLeaveWord(word)) << word;
    for (const char *line : {":Q", ":qu", "quit", "exit", ":q ", ":quit()", ":do", ""})
        EXPECT_FALSE(isLeaveWord(line)) << line;
}

// A reopened terminal shows what it showed, ending with the prompt in force once.
TEST(TerminalSession, TheScrollbackComesBackClosedByThePrompt) {
    const struct {
        const char *kept, *prompt, *shown;
    } cases[] = {
        {"1+2\n3\n~# :q\n", "~# ", "1+2\n3\n~# :q\n~# "},  // closed by one :q too many
        {"1+2\n3\n~# ", "~# ", "1+2\n3\n~# "},              // closed with its tab: nothing typed
        {"3\n>> ", ">> ", "3\n>> "},
        {"x\n>> ", "> ", "x\n>> \n> "},                       // another prompt is in force now
        {"~# exit", "~# ", "~# exit\n~# "},
        {"", "~# ", "~# "},
    };
    for (const auto &c : cases) EXPECT_EQ(consoleTextOnReopen(c.kept, c.prompt), c.shown) << c.kept;
}

// The home banner says that :q quits: the calculator's prompt is in force after it.
TEST(TerminalSession, TheHomeBannerLeadsToTheCalculatorsPrompt) {
    for (const char *line : {":home", " :home ", ":home x", ":home\tpi"}) EXPECT_TRUE(leadsToCalculatorPrompt(line)) << line;
    for (const char *line : {":homes", ":Home", "home", ":kavlo", ":h", "1+2", ""})
        EXPECT_FALSE(leadsToCalculatorPrompt(line)) << line;
}

// The words after ":home" are a line for the calculator's prompt, answered after the banner.
TEST(TerminalSession, TheWordsAfterHomeAreALineOfTheirOwn) {
    const struct {
        const char *line, *rest;
    } cases[] = {
        {":home 2^10", "2^10"},
        {"  :home\t 1 + 2  ", "1 + 2"},
        {":home", ""},
        {":home   ", ""},
        {":home :mode kscript", ":mode kscript"},
        {":homes 2", ""},
        {"2^10", ""},
        {"", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(homeLineRest(c.line), c.rest) << c.line;
}

// An input of several lines (a paste, or Shift+Enter) runs line by line, each as typed alone.
TEST(TerminalSession, AnInputOfSeveralLinesIsTakenLineByLine) {
    using Lines = std::vector<std::string>;
    const struct {
        const char *input;
        Lines lines;
    } cases[] = {
        {"1+1", {"1+1"}},
        {"1+1\n2+2\n", {"1+1", "2+2"}},
        {"1+1\r\n2+2\r\n3+3", {"1+1", "2+2", "3+3"}},
        {"1+1\r2+2", {"1+1", "2+2"}},
        {"  a b \n\n\t\n c\t", {"a b", "c"}},
        {"\n\r\n", {}},
        {"", {}},
        {":mode kscript\nprint 1;\n:do", {":mode kscript", "print 1;", ":do"}},
    };
    for (const auto &c : cases) EXPECT_EQ(inputLines(c.input), c.lines) << c.input;
    std::string pasted;
    for (int i = 1; i <= 10000; ++i) pasted += std::to_string(i) + "+" + std::to_string(i) + "\n";
    const Lines lines = inputLines(pasted);
    ASSERT_EQ(lines.size(), 10000u);
    EXPECT_EQ(lines.front(), "1+1");
    EXPECT_EQ(lines.back(), "10000+10000");
}

// A paste runs the lines it ends; a last line without a line break, and what lay after the
// caret, wait for Enter. The pasted text lies at [from, to) of the input after the paste.
TEST(TerminalSession, APasteRunsTheLinesItEnds) {
    const struct {
        const char *input;
        size_t from, to, entered;
    } cases[] = {
        {"1+1\n2+2\n", 0, 8, 8}, // every line ended: all run
        {"1+1\r\n2+2\r\n", 0, 10, 10},
        {"1+1\n2+2", 0, 7, 4}, // the last line waits
        {"2+2", 0, 3, 0},      // no line break: nothing runs
        {"ab1+1\n", 2, 6, 6},  // typed before the paste: part of its first line
        {"1+1\nxy", 0, 4, 4},  // pasted before typed text, which waits
        {"x\n1+1", 2, 5, 0},   // a line break typed earlier (Shift+Enter) is not the paste's
        {"1+1\r\n", 0, 4, 5},  // the "\n" after a pasted "\r" ends the same line
        {"", 0, 0, 0},
        {"1+1\n", 3, 9, 4}, // a range past the input's end is cut to it
    };
    for (const auto &c : cases) EXPECT_EQ(enteredByPaste(c.input, c.from, c.to), c.entered) << c.input;
}

TEST(TerminalAnswer, AStoppedPasteSaysHowManyLinesDidNotRun) {
    EXPECT_EQ(droppedPastedNote(1), "1 pasted line was not run.");
    EXPECT_EQ(droppedPastedNote(9998), "9998 pasted lines were not run.");
    EXPECT_EQ(answerClosedByPrompt("out> 3\n>> ", true, "~# ", droppedPastedNote(2)),
              "out> 3\nStopped.\n2 pasted lines were not run.\n~# ");
}
