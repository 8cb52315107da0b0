// Scripts run from the terminal's script mode, its load(path) form, and the run-code command
// (Tools menu) into a read-only result tab: transcripts of what the console shows, failures with
// the script's own report, and the temporary files that stay or go.
#include "commands.h"
#include "entry/line_entry.h"
#include "kscript.h"
#include "shell_test_support.h"

namespace {

// The temporary files of the runs: names made by the system with the prefix "Ksc".
std::set<std::wstring> captureFiles() {
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((std::wstring(folder) + L"Ksc*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.insert(std::wstring(folder) + found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

class ScriptRunnerTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        wchar_t temp[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"kavlo-scripts-" + std::to_wstring(GetCurrentProcessId());
        removeTree(folder_);
        CreateDirectoryW(folder_.c_str(), nullptr);
        before_ = captureFiles();
    }
    void TearDown() override {
        for (const std::wstring &name : captureFiles())
            if (before_.count(name) == 0) DeleteFileW(name.c_str());
        removeTree(folder_);
        ShellTest::TearDown();
    }
    std::string file(const std::string &name) { return wideToUtf8(folder_) + "\\" + name; }
    void scriptMode() {
        command(CmdTerminal);
        enterLine(L":mode kscript");
    }
    std::set<std::wstring> newCaptureFiles() {
        std::set<std::wstring> added;
        for (const std::wstring &name : captureFiles())
            if (before_.count(name) == 0) added.insert(name);
        return added;
    }

    std::wstring folder_;
    std::set<std::wstring> before_;
};

TEST_F(ScriptRunnerTest, ScriptModeRunsTheCollectedLines) {
    scriptMode();
    const struct {
        std::wstring typed;
        std::string shown;
    } rows[] = {
        {L"var a = 20;", "var a = 20;\n\n> "},
        {L"print a + 1;", "print a + 1;\n\n> "},
        {L":do", ":do\n21\n> "},
        {L"println a * 2;", "println a * 2;\n\n> "},
        {L":q", ":q\n40\n>> "},
    };
    for (const auto &row : rows) EXPECT_EQ(enterLine(row.typed), row.shown) << wideToUtf8(row.typed);
    EXPECT_FALSE(shell->scriptMode);
    EXPECT_TRUE(newCaptureFiles().empty()) << "the capture files are removed";
}

// A failed run shows its result number and the script's own report with the line: the compile
// error (nothing ran), or the runtime error and its trace after what the run printed before it.
TEST_F(ScriptRunnerTest, ErrorsShowTheScriptsOwnReport) {
    scriptMode();
    enterLine(L"print 1;");
    enterLine(L"print (;");
    EXPECT_EQ(enterLine(L":do"),
              ":do\n错误: Kscript 执行失败 (返回码: 1)\n[line 2] Error at ';': Expect expression.\n> ")
        << "not even the earlier output";
    enterLine(L"print 1;");
    enterLine(L"fun f() {");
    enterLine(L"  return nothing;");
    enterLine(L"}");
    enterLine(L"print f();");
    EXPECT_EQ(enterLine(L":do"), ":do\n1\n错误: Kscript 执行失败 (返回码: 2)\nUndefined variable 'nothing'.\n"
                                 "[line 3] in f()\n[line 5] in script\n> ");
    EXPECT_EQ(enterLine(L":do"), ":do\n> ") << "an empty script prints nothing";
    EXPECT_TRUE(newCaptureFiles().empty()) << "failures remove the capture files too";
}

// A run that made more than the script's memory holds says why, in the console and in the box.
TEST_F(ScriptRunnerTest, AScriptPastTheMemoryLimitSaysWhy) {
    const std::string why = "Primes: the list of the primes up to 1000000000 does not fit in the script's memory "
                            "(2048 MB); Primes(n, false) counts them.\n[line 1] in script";
    scriptMode();
    enterLine(L"var p = Primes(1000000000);");
    EXPECT_EQ(enterLine(L":do"), ":do\n错误: Kscript 执行失败 (返回码: 2)\n" + why + "\n> ");
    EXPECT_EQ(enterLine(L"print size(Primes(100));"), "print size(Primes(100));\n\n> ");
    EXPECT_EQ(enterLine(L":do"), ":do\n25\n> ") << "the next run goes on";
    command(CmdNew);
    SendMessageW(shell->GetActiveEditor(), SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("var p = Primes(1000000000);"));
    command(CmdRunCode);
    ASSERT_FALSE(boxes.seen().empty());
    EXPECT_EQ(boxes.seen().back().text, L"Kscript execution failed!\n" + utf8ToWide(why));
    EXPECT_EQ(editorText(shell->GetActiveTab().editorWindow), "Kscript execution failed!\n" + why + "\n");
    EXPECT_TRUE(newCaptureFiles().empty());
}

// Scripts answer as typed lines do: the list index error in UTF-8, a number squared without end
// stopped at the memory limit (the engine's work on its digits counted), and output past the
// bound cut with the note that says how long it was; in script mode and from the run-code
// command. The bounds are made small here.
TEST_F(ScriptRunnerTest, ScriptsStopAndAreCutAsAnswersAre) {
    vm_set_memory_limit(size_t(64) << 20);
    vm_set_output_limit(64);
    const std::string shared = "var l = [1, 2]; for (var i = 0; i < 30; i = i + 1) l = [l, l]; print l;";
    const std::string cut = std::string(31, '[') + "1, 2], [1, 2]], [[1, 2], [1, 2]]]" + cutNote(64, 10737418236u);
    const std::string failed = ":do\n错误: Kscript 执行失败 (返回码: 2)\n";
    scriptMode();
    const struct {
        std::string source;
        std::string shown;
    } rows[] = {
        {"var l = [1,2]; print l[1.5];", failed + "List index 不是数字\n[line 1] in script\n> "},
        {"var x = 7; for (var i = 0; i < 30; i = i + 1) x = x * x;", failed + "Out of memory.\n[line 1] in script\n> "},
        {shared, ":do\n" + cut + "> "},
    };
    for (const auto &row : rows) {
        enterLine(utf8ToWide(row.source));
        EXPECT_EQ(enterLine(L":do"), row.shown) << row.source;
    }
    command(CmdNew);
    SendMessageW(shell->GetActiveEditor(), SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(shared.c_str()));
    command(CmdRunCode);
    EXPECT_EQ(editorText(shell->GetActiveTab().editorWindow), cut);
    vm_set_output_limit(0);
    vm_set_memory_limit(0);
}

TEST_F(ScriptRunnerTest, LoadRunsAFile) {
    writeFile(folder_ + L"\\demo.txt", "var s = 0;\nfor (var i = 1; i <= 4; i = i + 1) { s = s + i; }\nprint s;\n");
    writeFile(folder_ + L"\\empty.txt", "");
    CreateDirectoryW((folder_ + L"\\folder").c_str(), nullptr);
    writeFile(folder_ + L"\\ff.txt", "\xFFprint 1;");
    // A file larger than a run may read is refused without reading it whole.
    writeSparseFile(folder_ + L"\\huge.txt", 3000000000);
    scriptMode();
    const struct {
        std::string source;
        std::string shown;
    } rows[] = {
        {"load(" + file("demo.txt") + ")", "10\n"},
        {"  load(" + file("demo.txt") + ")  ", "10\n"},
        {"load(" + file("missing.txt") + ")", "File not found or empty.\n"},
        {"load(" + file("empty.txt") + ")", "File not found or empty.\n"},
        {"load(" + file("ff.txt") + ")", "File not found or empty.\n"},
        {"load(" + file("huge.txt") + ")", "错误: 文件有 3000000000 字节, 超过 134217728 字节, 未运行\n"},
        // what is no regular file is not read (a device never ends, a pipe waits for a writer):
        // the system says of such a name that no file has it
        {"load(Z:\\dev\\zero)", "File not found or empty.\n"},
        {"load(\\\\.\\pipe\\kavlo-load-test)", "File not found or empty.\n"},
        {"load(" + file("folder") + ")", "错误: 不是普通文件, 未运行\n"},
    };
    // A pipe with no writer: opening it for reading would wait for ever.
    HANDLE pipe = CreateNamedPipeW(L"\\\\.\\pipe\\kavlo-load-test", PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096,
                                   4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    for (const auto &row : rows) {
        enterLine(utf8ToWide(row.source));
        EXPECT_EQ(enterLine(L":do"), ":do\n" + row.shown + "> ") << row.source;
    }
    // With a blank before the bracket it is no load form but script source, which fails to
    // compile where the path begins.
    enterLine(utf8ToWide("load (" + file("demo.txt") + ")"));
    EXPECT_EQ(enterLine(L":do").rfind(":do\n错误: Kscript 执行失败 (返回码: 1)\n[line 1] Error at ", 0), 0u);
    CloseHandle(pipe);
}

TEST_F(ScriptRunnerTest, RunCodeShowsTheOutputInAReadOnlyTab) {
    SendMessageW(shell->GetActiveEditor(), SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("println 6*7;\nprint \"中\";"));
    command(CmdRunCode);
    ASSERT_EQ(shell->tabs.size(), 2u);
    const EditorTab &result = shell->GetActiveTab();
    EXPECT_EQ(editorText(result.editorWindow), "42\n中");
    EXPECT_FALSE(result.isModified);
    EXPECT_FALSE(result.isVirtual);
    const std::wstring name = result.path.substr(result.path.find_last_of(L'\\') + 1);
    EXPECT_EQ(name.rfind(L"Ksc", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 4), L".tmp");
    // named by what it holds, not by its temporary file
    EXPECT_EQ(tabLabel(shell->tabControl, 1), L"Untitled 1 output");
    EXPECT_EQ(windowText(main()), L"Untitled 1 output Kavlo");
    EXPECT_EQ(statusPart(shell->statusBar, 2), L"Untitled 1 output");
    EXPECT_EQ(newCaptureFiles(), std::set<std::wstring>{result.path}) << "the result file stays as the document";
    SendMessageW(result.editorWindow, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("changed"));
    EXPECT_EQ(editorText(result.editorWindow), "42\n中") << "read-only";
}

// A script that fails shows the script's own report in a read-only tab of its own, which has
// no file, and in the box.
TEST_F(ScriptRunnerTest, RunCodeFailuresShowTheReport) {
    command(CmdRunCode);
    SendMessageW(shell->GetActiveEditor(), SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("println 1;\nprint (;"));
    command(CmdRunCode);
    const std::vector<SeenBox> seen = boxes.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, L"Editor is empty!");
    EXPECT_EQ(seen[1].text, L"Kscript execution failed!\n[line 2] Error at ';': Expect expression.");
    EXPECT_EQ(seen[1].caption, L"Error");
    ASSERT_EQ(shell->tabs.size(), 2u);
    const EditorTab &report = shell->GetActiveTab();
    EXPECT_EQ(editorText(report.editorWindow), "Kscript execution failed!\n[line 2] Error at ';': Expect expression.\n");
    EXPECT_TRUE(report.isVirtual);
    EXPECT_FALSE(report.isModified);
    EXPECT_EQ(tabLabel(shell->tabControl, 1), L"Kscript Error");
    SendMessageW(report.editorWindow, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("changed"));
    EXPECT_EQ(editorText(report.editorWindow).substr(0, 25), "Kscript execution failed!") << "read-only";
    EXPECT_TRUE(newCaptureFiles().empty());
    // The terminal's hidden editor is empty too.
    command(CmdTerminal);
    command(CmdRunCode);
    EXPECT_EQ(boxes.seen().back().text, L"Editor is empty!");
}

// Closing the terminal frees the script machine; the run-code command finds it ready again.
TEST_F(ScriptRunnerTest, RunCodeAfterTheTerminalIsClosed) {
    command(CmdTerminal);
    command(CmdClose);
    ASSERT_EQ(shell->tabs.size(), 1u);
    SendMessageW(shell->GetActiveEditor(), SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("print 2+3;"));
    command(CmdRunCode);
    ASSERT_EQ(shell->tabs.size(), 2u);
    EXPECT_EQ(editorText(shell->GetActiveTab().editorWindow), "5");
}

// The capture file is gone when the output is to be read back: the console and the run-code
// command say that it could not be opened (the latter leaving its result tab empty), and the
// window goes on.
TEST_F(ScriptRunnerTest, ACaptureFileThatCannotBeOpened) {
    auto removeCaptureFilesOnceTheJobEnded = [this] {
        ASSERT_TRUE(runEndedAndFinishWaits());
        for (const std::wstring &name : newCaptureFiles()) DeleteFileW(name.c_str());
        settle();
    };
    scriptMode();
    enterLine(L"print 1;");
    const std::string before = editorText(console());
    typeText(console(), L":do");
    pressKey(console(), VK_RETURN);
    removeCaptureFilesOnceTheJobEnded();
    EXPECT_EQ(editorText(console()).substr(before.size()), ":do\n错误: 无法打开结果文件\n> ");
    EXPECT_EQ(enterLine(L":do"), ":do\n> ") << "the next run goes on";

    command(CmdNew);
    SendMessageW(shell->GetActiveEditor(), SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("print 2;"));
    const size_t tabs = shell->tabs.size();
    SendMessageW(main(), WM_COMMAND, CmdRunCode, 0);
    removeCaptureFilesOnceTheJobEnded();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].text, L"无法读取结果文件内容!");
    EXPECT_EQ(boxes.seen()[0].caption, L"Error");
    // The result's tab was made before the read and stays, empty and not named after the file.
    ASSERT_EQ(shell->tabs.size(), tabs + 1);
    EXPECT_EQ(editorText(shell->GetActiveTab().editorWindow), "");
    EXPECT_TRUE(shell->GetActiveTab().path.empty());
}

} // namespace
