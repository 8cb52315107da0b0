// The terminal lines of README.md's tour (the terminal's own commands and a script in script
// mode), typed into the console of a started window: each answer must read as the README
// shows it. The tour's folder is made for the run, with the fact.k the README shows, and
// removed after it.
#include "commands.h"
#include "readme/tour_rows.h"
#include "shell_test_support.h"

namespace {

const std::wstring kTourFolder = L"C:\\kavlo-tour";

class ReadmeTourTest : public ShellTest {
  protected:
    void SetUp() override {
        removeTree(kTourFolder);
        ASSERT_TRUE(CreateDirectoryW(kTourFolder.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW((kTourFolder + L"\\scripts").c_str(), nullptr));
        writeFile(kTourFolder + L"\\notes.txt", "x");
        const std::string fact = readme_tour::tourFile(KAVLO_README, "fact.k");
        ASSERT_NE(fact.find("fun fact(n)"), std::string::npos) << "the tour shows fact.k";
        writeFile(kTourFolder + L"\\scripts\\fact.k", fact);
        wchar_t previous[MAX_PATH] = L"";
        GetCurrentDirectoryW(MAX_PATH, previous);
        previous_ = previous;
        ShellTest::SetUp();
        command(CmdTerminal);
    }
    void TearDown() override {
        ShellTest::TearDown();
        SetCurrentDirectoryW(previous_.c_str());
        removeTree(kTourFolder);
    }
    std::wstring previous_;
};

TEST_F(ReadmeTourTest, TerminalLinesAnswerAsShown) {
    const std::vector<readme_tour::Row> rows = readme_tour::rows(KAVLO_README, "in the terminal you type");
    ASSERT_GE(rows.size(), 5u) << "the tour's table of terminal lines is missing from " KAVLO_README;
    for (const readme_tour::Row &row : rows) {
        // The console gains the echo of the typed line first: the answer is what follows it.
        const std::string gained = enterLine(utf8ToWide(row.typed));
        const size_t echo = gained.find('\n');
        const std::string shown = readme_tour::normaliseShown(
            echo == std::string::npos ? "" : gained.substr(echo + 1), row.showsPrompt);
        EXPECT_TRUE(readme_tour::matches(row, shown))
            << "README.md line " << row.line << ", typed: " << row.typed << "\nshown:  " << readme_tour::asCell(shown)
            << "\nREADME: " << readme_tour::asCell(row.answer);
    }
}

} // namespace
