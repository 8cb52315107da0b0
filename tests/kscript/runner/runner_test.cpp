// The script runner: source runs into the print buffer, file runs with their statuses, the
// walk of the "ext" folder, and the machine the runner leaves behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "runner/runner.h"
#include "runner/script_file.h"
#include "stop_request.h"
#include "script_test_support.h"

namespace {

namespace fs = std::filesystem;

class RunnerTest : public ScriptVmTest {
  protected:
    BigNumber engine;
};

TEST_F(RunnerTest, SourceRunsLeaveTheLastPrintedValueInTheBuffer) {
    struct Case {
        const char *source;
        int status;
        const char *buffer;
    };
    const Case cases[] = {
        {"print 1+1;", VM_OK, "2"},
        {"println 5;", VM_OK, "5"}, // no line break in the buffer
        {"print 1, 2;", VM_OK, "2"},
        {"print [1, \"a\\nb\", 2.5d, nil];", VM_OK, "[1, a\\nb, 2.5, nil]"}, // escapes stay as written
        {"var g = 3; print g * g;", VM_OK, "9"},
        {"print g + 1;", VM_OK, "4"}, // globals persist from run to run
    };
    for (const Case &c : cases) {
        EXPECT_EQ(runScriptSource(&engine, c.source), c.status) << c.source;
        EXPECT_STREQ(vm_print_result_text(), c.buffer) << c.source;
    }
    vm_set_error_report(0);
    EXPECT_EQ(runScriptSource(&engine, "print 1+;"), VM_COMPILE_ERROR);
    EXPECT_EQ(runScriptSource(&engine, "print nothing;"), VM_RUNTIME_ERROR);
    vm_print_result_clear();
    EXPECT_STREQ(vm_print_result_text(), "");
}

// A typed line groups its operators as the calculator's expressions do; a script keeps its own
// grouping, in a function it defined too, however the function is called.
TEST_F(RunnerTest, TypedLinesGroupAsTheCalculatorDoes) {
    struct Case {
        const char *expression, *script, *typed;
    };
    const Case cases[] = {
        {"2^3^2", "64", "512"},
        {"-2^2", "4", "-4"},
        {"-2^2*3", "12", "-12"},
        {"10-2^2", "6", "6"},
        {"7+1@3", "8", "2"},
        {"7@3+1", "2", "3"},
        {"5!2!1", "", "120"},  // a falling product of the falling product: the script's is 120!
        {"2^3!", "64", "64"},
        {"-3!", "-6", "-6"},
        {"2^-1", "0.5", "0.5"},
        // a typed comparison is the calculator's number; "|" the quotient of numerical mode
        {"1<2", "true", "1"},
        {"2>=3", "false", "0"},
        {"1|4+1", "5|4", "1.25"},
    };
    for (const Case &c : cases) {
        const std::string source = std::string("print ") + c.expression + ";";
        ASSERT_EQ(runTypedLine(&engine, source.c_str()), VM_OK) << c.expression;
        EXPECT_STREQ(vm_print_result_text(), c.typed) << c.expression;
        ASSERT_EQ(runScriptSource(&engine, source.c_str()), VM_OK) << c.expression;
        if (*c.script != '\0') {
            EXPECT_STREQ(vm_print_result_text(), c.script) << c.expression;
        }
    }
    ASSERT_EQ(runScriptSource(&engine, "fun power() { return 2^3^2; }"), VM_OK);
    ASSERT_EQ(runTypedLine(&engine, "print power() + 2^3^2;"), VM_OK);
    EXPECT_STREQ(vm_print_result_text(), "576");
    // a typed call hands a fraction to its command as the fraction it is
    ASSERT_EQ(runTypedCall(&engine, "sqrt", "print sqrt(1|4);"), VM_OK);
    EXPECT_STREQ(vm_print_result_text(), "1|2");
}

TEST_F(RunnerTest, ALongPrintedTextIsCutToTheBuffer) {
    std::string text(VM_PRINT_RESULT_LENGTH + 10, 'x');
    EXPECT_EQ(runScriptSource(&engine, ("print \"" + text + "\";").c_str()), VM_OK);
    EXPECT_EQ(std::string(vm_print_result_text()), text.substr(0, VM_PRINT_RESULT_LENGTH - 1));
}

// Printing writes into the buffer's characters; the buffer is no key of the strings table, so
// every key there still matches its stored hash, and interning the printed text finds the
// text's own string, not the buffer.
TEST_F(RunnerTest, PrintingKeepsTheStringsTableTrue) {
    for (const char *source : {"print \"abc\";", "print 12 * 12;", "print [1, 2];"}) {
        ASSERT_EQ(runScriptSource(&engine, source), VM_OK) << source;
        for (int i = 0; i < vm_machine.strings.capacity; ++i) {
            StringObject *key = vm_machine.strings.entries[i].key;
            if (key == nullptr) continue;
            EXPECT_NE(key, vm_print_result);
            EXPECT_EQ(key->hash, string_hash(key->chars, key->length)) << key->chars;
        }
        const char *printed = vm_print_result_text();
        EXPECT_NE(string_copy(printed, static_cast<int>(std::strlen(printed))), vm_print_result);
    }
}

// A temporary working folder for file runs, which look for "ext" in the working folder.
class ScriptFolderTest : public RunnerTest {
  protected:
    void SetUp() override {
        RunnerTest::SetUp();
        previous_ = fs::current_path();
        folder_ = fs::temp_directory_path() /
                  ("kscript_runner_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(folder_);
        RunnerTest::TearDown();
    }
    static void write(const fs::path &path, const std::string &text) {
        fs::create_directories(path.parent_path().empty() ? fs::path(".") : path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

  private:
    fs::path previous_;
    fs::path folder_;
};

TEST_F(ScriptFolderTest, FileStatuses) {
    fs::create_directory("ext");
    write("ok.kf", ":mode1;");
    write("compile.kf", "print 1 +;");
    write("runtime.kf", "print missing;");
    // Everything the runs write, the error reports too, goes to the text the caller gives;
    // with the reports off nothing goes to the error stream, and never anything to the
    // process's streams.
    vm_set_error_report(0);
    std::string err, out;
    std::string printed = capture_process_streams([&] {
        err = capture_errors([&] {
            EXPECT_EQ(runScriptFile(&engine, "ok.kf", out), SCRIPT_FILE_OK);
            EXPECT_EQ(runScriptFile(&engine, "compile.kf", out), SCRIPT_FILE_COMPILE_ERROR);
            EXPECT_EQ(runScriptFile(&engine, "runtime.kf", out), SCRIPT_FILE_RUNTIME_ERROR);
            EXPECT_EQ(runScriptFile(&engine, "absent.kf", out), SCRIPT_FILE_UNREADABLE);
            EXPECT_EQ(runScriptFile(&engine, "ext", out), SCRIPT_FILE_UNREADABLE);
        });
    });
    EXPECT_EQ(printed + err, "");
    EXPECT_EQ(engine.getMode(), 1); // the engine keeps what the script changed
    EXPECT_EQ(out, "switch into fraction mode.\n"
                   "[line 1] Error at ';': Expect expression.\n"
                   "Undefined variable 'missing'.\n[line 1] in script\n"
                   "Could not open file \"absent.kf\".\n"
                   "Could not open file \"ext\": it is not a regular file.\n");
    // With the reports on, the machine writes them to the error stream its owner gave as well;
    // without one they are only kept.
    vm_set_error_report(1);
    out.clear();
    err = capture_errors([&] { EXPECT_EQ(runScriptFile(&engine, "runtime.kf", out), SCRIPT_FILE_RUNTIME_ERROR); });
    EXPECT_EQ(err, "Undefined variable 'missing'.\n[line 1] in script\n");
    EXPECT_EQ(out, err);
    EXPECT_EQ(vm_error_report_switch, 1);
    out.clear();
    printed = capture_process_streams(
        [&] { EXPECT_EQ(runScriptFile(&engine, "runtime.kf", out), SCRIPT_FILE_RUNTIME_ERROR); });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(out, err);
}

// What a script prints goes where its run prints: the stream given, the text given, or the
// print buffer; the natives' reports and the compiler's messages go the same way.
TEST_F(RunnerTest, NativesWriteWhereTheRunPrints) {
    vm_set_error_report(0);
    const char *source = "println 1; print isprime(7, 9, \"hint\"); :mode0; print ispseudoprime(341, \"hint\");";
    // The mode word speaks while it is compiled, before anything runs.
    const std::string compiled = "switch into numerical mode.\n";
    const std::string primes = "7 is a PRIME number.\n9 is NOT a prime number.\n";
    const std::string pseudo = "341 is a pseudo prime.\n";
    std::string text;
    std::string printed = capture_process_streams([&] { EXPECT_EQ(vm_interpret_text(&engine, source, text), VM_OK); });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(text, compiled + "1\n" + primes + "1" + pseudo + "1");
    const std::string reports = compiled + primes + pseudo;
    // Without a stream or a text the reports are the run's notes, beside the print buffer.
    printed = capture_process_streams([&] { EXPECT_EQ(runScriptSource(&engine, source), VM_OK); });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(vm_run_notes(), reports);
    EXPECT_STREQ(vm_print_result_text(), "1");
    EXPECT_EQ(runScriptSource(&engine, "print 2;"), VM_OK);
    EXPECT_EQ(vm_run_notes(), "");  // a new run starts without them
}

// After a file run the machine is ready again, reporting as the caller chose, without the
// globals of the run.
TEST_F(ScriptFolderTest, TheMachineIsReadyAfterAFileRun) {
    fs::create_directory("ext");
    write("main.kf", "var fromFile = 1;");
    vm_set_error_report(0);
    EXPECT_EQ(runScriptSource(&engine, "var before = 1;"), VM_OK);
    std::string out;
    EXPECT_EQ(runScriptFile(&engine, "main.kf", out), SCRIPT_FILE_OK);
    EXPECT_EQ(out, "");
    EXPECT_EQ(vm_error_report_switch, 0);
    EXPECT_EQ(runScriptSource(&engine, "print 2 + 2;"), VM_OK);
    EXPECT_STREQ(vm_print_result_text(), "4");
    std::string err = capture_errors([&] {
        EXPECT_EQ(runScriptSource(&engine, "print fromFile;"), VM_RUNTIME_ERROR);
        EXPECT_EQ(runScriptSource(&engine, "print before;"), VM_RUNTIME_ERROR);
    });
    EXPECT_EQ(err, "");
}

TEST_F(ScriptFolderTest, TheExtWalkLoadsKfFilesAndKfFolders) {
    write("ext/a.kf", "var fromA = 2;");
    write("ext/b.txt", "var fromB = 1;");
    write("ext/README", "var fromReadme = 1;");
    write("ext/notes.markdown", "var fromNotes = 1;");
    write("ext/lib/c.kf", "var fromLib = 1;");
    write("ext/lib.kf/c.kf", "var fromC = 3;");
    write("ext/lib.kf/d.txt", "var fromD = 1;");
    write("ext/broken.kf", "var = ;");
    // Both globals of the walk reach the main script; the other files were never run.
    write("main.kf", "if (fromA * fromC == 6) print unknown;");
    write("others.kf", "print fromB;");
    vm_set_error_report(0);
    std::string out;
    EXPECT_EQ(runScriptFile(&engine, "main.kf", out), SCRIPT_FILE_RUNTIME_ERROR);
    for (const char *loaded : {"load ext/a.kf\n", "load ext/lib.kf/c.kf\n", "load ext/broken.kf\n"})
        EXPECT_NE(out.find(loaded), std::string::npos) << loaded << out;
    EXPECT_NE(out.find("Error copying string"), std::string::npos) << out;
    for (const char *skipped : {"b.txt", "README", "ext/lib/", "d.txt", "notes"})
        EXPECT_EQ(out.find(skipped), std::string::npos) << skipped;
    // The broken extension script is reported and skipped; the walk went on.
    EXPECT_NE(out.find("load ext/broken.kf\n[line 1] Error at '=': Expect variable name.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Undefined variable 'unknown'."), std::string::npos) << out;
    EXPECT_EQ(runScriptFile(&engine, "others.kf", out), SCRIPT_FILE_RUNTIME_ERROR);
}

// A run makes nothing the user did not ask for: without an "ext" folder nothing is loaded and
// no folder is made.
TEST_F(ScriptFolderTest, AMissingExtFolderIsNotMade) {
    write("main.kf", "var x = 1;");
    std::string out;
    EXPECT_EQ(runScriptFile(&engine, "main.kf", out), SCRIPT_FILE_OK);
    EXPECT_EQ(out, "");
    EXPECT_FALSE(fs::exists("ext"));
}

// The whole file is the script: a NUL byte in it is refused with its line, never taken for the
// end of the text (which would drop the rest unread).
TEST_F(ScriptFolderTest, ANulByteIsRefusedWithItsLine) {
    static constexpr char nul[] = "println 1;\nprintln 2;\0 println 3;";
    static constexpr char text[] = "println 1;\nprintln \"a\0b\";";
    write("zerobyte.kf", std::string(nul, sizeof nul - 1));
    write("text.kf", std::string(text, sizeof text - 1));
    vm_set_error_report(0);
    for (const char *file : {"zerobyte.kf", "text.kf"}) {
        std::string out;
        EXPECT_EQ(runScriptFile(&engine, file, out), SCRIPT_FILE_COMPILE_ERROR) << file;
        EXPECT_EQ(out, "[line 2] Error: Unexpected character.\n") << file;
    }
}

#ifndef _WIN32
// A named pipe would wait for a writer for ever: what is not a regular file is refused at once,
// as the main script and in the "ext" folder.
TEST_F(ScriptFolderTest, APipeIsRefused) {
    ASSERT_EQ(mkfifo("pipe.kf", 0600), 0);
    fs::create_directory("ext");
    ASSERT_EQ(mkfifo("ext/pipe.kf", 0600), 0);
    std::string out;
    EXPECT_EQ(runScriptFile(&engine, "pipe.kf", out), SCRIPT_FILE_UNREADABLE);
    EXPECT_EQ(out, "Could not open file \"pipe.kf\": it is not a regular file.\n");
}
#endif

// Opening a file on a host that does not answer can take minutes: the wait for it ends at a
// stop request like any run, the helper that waits on the system left to end alone.
TEST(StoppableWait, AStopEndsTheWait) {
    std::atomic<bool> ended{false};
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        requestEngineStop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(waitStoppably([&ended](const std::atomic<bool> &abandoned) {
                     while (!abandoned) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                     ended = true;
                 }),
                 EngineStopped);
    stopper.join();
    clearEngineStop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    while (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(5)); // told, it ends
    // Without a stop the wait lasts as long as the work.
    int value = 0;
    waitStoppably([&value](const std::atomic<bool> &) { value = 42; });
    EXPECT_EQ(value, 42);
}

TEST_F(ScriptFolderTest, AnExtThatIsAFileIsReportedAndTheScriptStillRuns) {
    write("ext", "not a folder");
    write("main.kf", ":mode1;");
    std::string out;
    EXPECT_EQ(runScriptFile(&engine, "main.kf", out), SCRIPT_FILE_OK);
    EXPECT_EQ(out.rfind("Cannot open ext (", 0), 0u) << out;
    EXPECT_EQ(engine.getMode(), 1);
}

// A path longer than the walk allows is skipped, never cut to another name.
TEST_F(ScriptFolderTest, OverlongPathsAreSkipped) {
    std::string folder = "ext/" + std::string(120, 'f') + ".kf";
    write(folder + "/" + std::string(150, 'g') + ".kf", "var tooLong = 1;");
    write(folder + "/short.kf", "var fine = 1;");
    std::string out;
    EXPECT_EQ(loadScriptDir(&engine, "ext", out), 1);
    EXPECT_NE(out.find("/short.kf\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("load ext/" + std::string(120, 'f') + ".kf/ggg"), std::string::npos) << out;
    EXPECT_NE(out.find("Cannot open ext/" + std::string(120, 'f') + ".kf/ggg"), std::string::npos) << out;
}

TEST(FileExtension, TheTextAfterTheLastDot) {
    const std::pair<const char *, const char *> cases[] = {{"a.kf", "kf"}, {"x.tar.gz", "gz"},
                                                           {".kf", "kf"},  {"a.", ""},
                                                           {"README", ""}, {"a.1234567", "1234567"}};
    std::string said;
    for (auto &[name, extension] : cases) EXPECT_EQ(fileExtension(name, said), extension) << name;
    EXPECT_EQ(said, "");
    EXPECT_EQ(fileExtension("notes.markdown", said), "");
    EXPECT_EQ(said, "Error copying string");
}

} // namespace
