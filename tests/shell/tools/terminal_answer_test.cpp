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
}

// A request for help at the calculator's prompt says how to get back to the terminal's commands.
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
