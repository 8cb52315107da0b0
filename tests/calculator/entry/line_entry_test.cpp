// Transcripts of the line entry: typed lines and the exact text the terminal shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "calculator_test_support.h"
#include "arith/arithmetic.h"
#include "entry/line_entry.h"
#include "interpreter/interpreter_state.h"
#include "kscript.h"
#include "session/script_machine.h"

namespace {

struct Row {
    const char *typed;
    std::string shown;
    int code; // what processInputLine returns
};

// A script run as the editor runs one: its status and what it printed.
std::pair<int, std::string> scriptRun(Calculator &calculator, const char *source) {
    FILE *out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return std::make_pair(-1, std::string());
    const int status = kscriptInterpret(calculator, source, out);
    std::string printed = fileText(out);
    std::fclose(out);
    return std::make_pair(status, printed);
}

void runTranscript(Calculator &calculator, const std::vector<Row> &rows) {
    for (const Row &row : rows) {
        int code = 0;
        captureStdout([&] { code = processInputLine(row.typed, calculator); });
        EXPECT_EQ(shownText(calculator), row.shown) << "typed: \"" << row.typed << "\"";
        EXPECT_EQ(code, row.code) << "typed: \"" << row.typed << "\"";
    }
}

TEST(LineEntry, Transcript) {
    Calculator calculator;
    runTranscript(calculator,
                  {
                      {"", texts::prompt, 0},
                      {"    ", texts::prompt, 0},
                      {"_", texts::lastAnswer("0"), 0},
                      {"  _  ", texts::lastAnswer("0"), 0},
                      {"(1+2", "(1+2\n" + texts::entryBracketError, 0},
                      {"1+2)", "1+2)\n" + texts::entryBracketError, 0},
                      {"{(})", "{(})\n" + texts::entryBracketError, 0},
                      // Unbalanced with "[": the interpreter runs it, and the echo of the line is dropped.
                      {"A=[1 2", "input value> [1,2]\n--------------------\n\n1\t2\t\n\n--------------------\n>> ", 0},
                      {":2a", texts::inputError, 0},
                      {":", texts::inputError, 0},
                      {":Quit", "info> Input error, please try again.\n>> ", 0},
                      {"f(x)=x^2+1", "function name>f\npara list>x\nfunction body>x^2+1\n" + texts::inputError, 0},
                  });
}

TEST(LineEntry, LastAnswerIsTheEnginesResult) {
    Calculator calculator;
    runTranscript(calculator, {{"_", texts::lastAnswer("0"), 0}});
    addition(calculator.core, "40", "2");
    runTranscript(calculator, {{"_", texts::lastAnswer("42"), 0}, {"_", texts::lastAnswer("42"), 0}});
    int_division(calculator.core, "1", "3");
    runTranscript(calculator, {{"_", texts::lastAnswer("0.33333333"), 0}});
    // The script attempt answers "1+2" on the script machine's integer road; "_" recalls it.
    runTranscript(calculator, {{"1+2", texts::scriptAnswer("3"), 0}, {"_", texts::lastAnswer("3"), 0}});
}

TEST(LineEntry, EveryStatementKind) {
    struct KindRow {
        const char *typed;
        int kind;
        const char *name;
        std::string shown;
    };
    const KindRow rows[] = {
        {":clear", 0, "clear", "info> All variables have been cleared.\n--------------------------------\n>> "},
        {":mode fraction", 0, "mode", "Switch into fraction calculating mode.\ne.g., 1/2+1/3 will return 5/6\n\n>> "},
        {"a=5", 1, "a", "5\n--------------------\n>> "},
        {"A=[1 2;3 4]", 1, "A", "input value> [1,2;3,4]\n--------------------\n\n1\t2\t\n3\t4\t\n\n--------------------\n>> "},
        {"isPrime(17)", 2, "isPrime", texts::notDefined("isPrime")},
        {"solve(x^2-1==0)", 2, "solve",
         "\n这是一个一元二次方程.\n\n  x^2-1 == 0\n\n\nsolution>\n\tx1 = 1\n\tx2 = -1\n\n" + texts::rule + "\n\n" + texts::prompt},
        {"1+2", 3, "1+2", texts::scriptAnswer("3")},
        {"a = 5", 3, "a = 5", texts::notAnExpression},
        // told what an assigned value may be
        {"x=2*3", 3, "x=2*3",
         texts::syntaxReport("The value assigned to x is a number, a quoted text, a name or a matrix literal: 2*3 is none.")},
        {"a==b", 3, "a==b", texts::engineAnswer("0")},
        {"max 3x+2y=z", 7, "max", texts::unfinishedProgram},
        {"min x+y=w;", 8, "min",
         "--------------------\nobjModel> min\nzname> x+y\nobjectiveFunction> w\nconstraints>\n"
         "--------------------\n\n======================\n[Analysis]\n[basic_vars]: w \nThe obj polynomial is "
         "Linear: w\nmin x+y is found as max -x+y.\n\n------Matrix--A----\n\tx+y\tw\tSolution\t\nx+y\t1\t1\t0\t\n"
         "\n-------------------\nWhen w = 0, \nx+y = 0\n\n====== END ======\n"},
    };
    for (const KindRow &row : rows) {
        Calculator calculator; // the mode and the variables of one row do not reach the next
        int code = -7;
        captureStdout([&] { code = processInputLine(row.typed, calculator); });
        EXPECT_EQ(code, 0) << row.typed;
        EXPECT_EQ(shownText(calculator), row.shown) << row.typed;
        ASSERT_EQ(calculator.input_statements.size(), 1u) << row.typed;
        EXPECT_EQ(calculator.input_statements.back().kind, row.kind) << row.typed;
        EXPECT_EQ(calculator.input_statements.back().name, row.name) << row.typed;
    }
}

TEST(LineEntry, MatrixLinesAreNormalisedBeforeTheInterpreter) {
    struct MatrixRow {
        const char *typed;
        const char *prepared;
        std::vector<std::vector<std::string>> cells;
    };
    const MatrixRow rows[] = {
        {"B=[1,,2]", "B=[1,0,2]", {{"1", "0", "2"}}},
        {"C=[1 2 3]#", "C=[1 2 3]", {{"1", "2", "3"}}},
        {"  A=[1 2; 3 4]  ", "A=[1 2;3 4]", {{"1", "2"}, {"3", "4"}}},
        {"1+2#", "1+2", {}},
        // A line that holds no literal is only trimmed, and the last literal's cells are gone.
        {"  y = 3#  ", "y = 3", {}},
        {"7#", "7#", {}}, // this short, untouched
        {"D=[5]", "D=[5]", {{"5"}}},
        {"D[1]=2", "D[1]=2", {}},
    };
    Calculator calculator;
    for (const MatrixRow &row : rows) {
        captureStdout([&] { processInputLine(row.typed, calculator); });
        ASSERT_EQ(calculator.pendingLines.size(), 1u) << row.typed;
        EXPECT_EQ(calculator.pendingLines[0], row.prepared) << row.typed;
        EXPECT_EQ(calculator.matrixRows, row.cells) << row.typed;
        shownText(calculator);
    }
}

TEST(LineEntry, QuitThroughTheBalancedRoad) {
    Calculator calculator;
    calculator.outputFile = std::tmpfile();
    int code = 0;
    std::string out = captureStdout([&] { code = processInputLine(":quit", calculator); });
    EXPECT_EQ(code, -1);
    // The farewell is the answer; the batch entry copies it out like any other.
    EXPECT_EQ(out, texts::farewell);
    EXPECT_EQ(shownText(calculator), texts::farewell);
    EXPECT_EQ(calculator.outputFile, nullptr);
    for (const char *quit : {":q", ":exit", "  :quit  "}) {
        captureStdout([&] { code = processInputLine(quit, calculator); });
        EXPECT_EQ(code, -1) << quit;
        EXPECT_EQ(shownText(calculator), texts::farewell) << quit;
    }
    // A window shows it: nothing goes to the standard output.
    for (const char *quit : {":quit", ":q", ":exit", ":quit ["}) {
        std::string answer;
        EXPECT_EQ(captureStdout([&] { answer = answerInputLine(quit, calculator); }), "") << quit;
        EXPECT_EQ(answer, texts::farewell) << quit;
    }
}

TEST(LineEntry, QuitThroughTheUnbalancedRoad) {
    Calculator calculator;
    int code = -7;
    std::string out = captureStdout([&] { code = processInputLine(":quit [", calculator); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(shownText(calculator), texts::farewell);
    EXPECT_EQ(out, "");
}

TEST(LineEntry, AnswersAreCopiedOut) {
    Calculator calculator;
    // Without an output file, a line's answer also goes to the standard output.
    EXPECT_EQ(captureStdout([&] { processInputLine("", calculator); }), texts::prompt);
    shownText(calculator);
    EXPECT_EQ(captureStdout([&] { processInputLine(":2a", calculator); }), texts::inputError);
    shownText(calculator);

    // With one, a done line goes to both, any other code only to the file.
    calculator.outputFile = std::tmpfile();
    ASSERT_NE(calculator.outputFile, nullptr);
    EXPECT_EQ(captureStdout([&] { processInputLine("_", calculator); }), texts::lastAnswer("0"));
    shownText(calculator);
    EXPECT_EQ(captureStdout([&] { processInputLine(":2a", calculator); }), "");
    shownText(calculator);
    EXPECT_EQ(fileText(calculator.outputFile), texts::lastAnswer("0") + texts::inputError);
    std::fclose(calculator.outputFile);
    calculator.outputFile = nullptr;
}

// The window's road runs a line as the batch entry's does and hands back the one answer the
// terminal shows; it writes nothing to the standard output stream, where the batch entry
// writes the answer's copy and nothing else.
TEST(LineEntry, AWindowGetsTheAnswerAndNoCopyOfIt) {
    Calculator window, terminal;
    const char *const lines[] = {"1+2", "a=5", "gcd(12,18)", ":help", "(1+2", "A=[1 2", ":2a", "_", "foo(1)",
                                 ":mode fraction", "1/2+1/3", ":mode fraction", "factorise(360)"};
    for (const char *line : lines) {
        std::string answer;
        const std::string windowPrinted = captureStdout([&] { answer = answerInputLine(line, window); });
        const std::string terminalPrinted = captureStdout([&] { processInputLine(line, terminal); });
        EXPECT_EQ(answer, shownText(terminal)) << line;
        EXPECT_EQ(windowPrinted, "") << line;
        EXPECT_TRUE(terminalPrinted == answer || terminalPrinted.empty()) << line << ": " << terminalPrinted;
        EXPECT_EQ(shownText(window), "") << line << ": the answer streams are left empty";
    }
    Calculator fresh;
    EXPECT_EQ(captureStdout([&] { EXPECT_EQ(answerInputLine("2*21", fresh), "42\n>> "); }), "");
}

// One answer a line: `output` before the engine's message stream, the first that holds text;
// both are emptied.
TEST(LineEntry, TheAnswerIsTheFirstStreamThatHoldsText) {
    struct Case {
        const char *output, *narrow, *answer;
    };
    const Case cases[] = {
        {"帮助 ∞\n", "engine", "帮助 ∞\n"},
        {"", "engine ∞", "engine ∞"},
        {"", "", ""},
    };
    Calculator calculator;
    for (const Case &c : cases) {
        calculator.output << c.output;
        calculator.core.outStream << c.narrow;
        EXPECT_EQ(calculator.takeAnswer(), c.answer) << c.answer;
        EXPECT_EQ(calculator.output.str(), "");
        EXPECT_EQ(calculator.core.outStream.str(), "");
        calculator.output << "next"; // the streams take the next line's text from their start
        EXPECT_EQ(calculator.takeAnswer(), "next");
    }
}

// Two sessions typed in turn keep apart what is theirs: the engine each line (and its script
// attempt) computes with, the variables, and the counters of the matrix commands.
TEST(LineEntry, TwoCalculatorsTypedInTurnShareNoSession) {
    Calculator first, second;
    const char *const kElementary = "Elementary matrix>\n\n3\t0\t\n0\t1\t\n\n\n>> ";
    struct Typed {
        Calculator &calculator;
        const char *line, *shown;
    };
    const Typed lines[] = {
        {first, "setprecision(20)", "20"},
        {second, "1/3", "0.33333333\n>> "},
        {first, "1/3", "0.33333333333333333333\n>> "},
        {first, "a=5", "5\n--------------------\n>> "},
        {second, "a", "\nout> a\n------------------------\n\n\n>> "},
        {second, "a=7", "7\n--------------------\n>> "},
        {first, "a", "5\n>> "},
        {first, "E(2,1(3))", kElementary},
        {first, "E(2,1(3))", kElementary},
        {second, "E(2,1(3))", kElementary},
        {second, "transform(E2_1x0, r1-r2*x)", "3\t-1x^1\t\n0\t1\t\n\n>> "},
        {first, "transform(E2_1x1, r1+r2)", "3\t1\t\n0\t1\t\n\n>> "},
    };
    for (const Typed &typed : lines)
        EXPECT_EQ(answerInputLine(typed.line, typed.calculator), typed.shown) << typed.line;
    EXPECT_EQ(first.core.getPrecision(), 20);
    EXPECT_EQ(second.core.getPrecision(), 8);
    EXPECT_EQ(first.elementary_matrix_counter, 2);
    EXPECT_EQ(second.elementary_matrix_counter, 1);
    EXPECT_EQ(first.transformKind, 5);
    EXPECT_EQ(second.transformKind, 11);
}

TEST(LineEntry, ScriptRunsFromTheEditor) {
    Calculator calculator;
    struct Run {
        const char *source;
        int status;
        const char *printed;
    };
    const Run runs[] = {
        {"print 1+1;", 0, "2"},
        {"var a = 2; println a*21; print \"done\";", 0, "42\ndone"},
        {"print 1+;", 1, ""},
        {"print undefinedName;", 2, ""},
    };
    for (const Run &run : runs) {
        FILE *out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(kscriptInterpret(calculator, run.source, out), run.status) << run.source;
        EXPECT_EQ(fileText(out), run.printed) << run.source;
        std::fclose(out);
    }
    EXPECT_EQ(kscriptInterpret(calculator, nullptr, stdout), 1);
    // The editor's text is run whole: a NUL byte in it is refused with its line.
    static constexpr char nul[] = "print 1;\nprint 2;\0 print 3;";
    FILE *out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(kscriptInterpret(calculator, std::string_view(nul, sizeof nul - 1), out), 1);
    EXPECT_EQ(fileText(out), "");
    EXPECT_EQ(scriptErrorReport(), "[line 2] Error: Unexpected character.\n");
    std::fclose(out);
}

// The answers of the runs that script mode and the run-code command show: a run's output past
// the bound ends with the note of a cut answer, and so does a long error report; a runtime
// error's report is UTF-8; a number squared without end stops at the memory limit. Each bound is
// made small here.
TEST(LineEntry, ScriptRunsAreBoundedAsAnswersAre) {
    Calculator calculator;
    const std::string digits = "0123456789012345678901234567890123456789012345678901234567890123456789";
    std::string errors;
    for (int line = 1; line <= 3; ++line) errors += "[line " + std::to_string(line) + "] Error at ';': Expect expression.\n";
    const struct {
        std::string source;
        int status;
        std::string printed;
        std::string report;
    } runs[] = {
        {"print \"" + digits + "\";", 0, digits.substr(0, 64) + cutNote(64, 70), ""},
        {"print \"" + digits.substr(0, 62) + "\"; print \"中文\";", 0, digits.substr(0, 62) + cutNote(62, 68), ""},
        {"var l = [1, 2]; for (var i = 0; i < 30; i = i + 1) l = [l, l]; print l;", 0,
         std::string(31, '[') + "1, 2], [1, 2]], [[1, 2], [1, 2]]]" + cutNote(64, 10737418236u), ""},
        {"print \"" + digits.substr(0, 64) + "\";", 0, digits.substr(0, 64), ""},
        {"var l = [1,2]; print l[1.5];", 2, "", "List index 不是数字\n[line 1] in script\n"},
        {"var x = 7; for (var i = 0; i < 30; i = i + 1) x = x * x;", 2, "", "Out of memory.\n[line 1] in script\n"},
        {"print (;\nprint (;\nprint (;", 1, "", errors.substr(0, 64) + cutNote(64, errors.size())},
    };
    vm_set_output_limit(64);
    vm_set_memory_limit(size_t(8) << 20);
    for (const auto &run : runs) {
        FILE *out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(kscriptInterpret(calculator, run.source.c_str(), out), run.status) << run.source;
        EXPECT_EQ(fileText(out), run.printed) << run.source;
        EXPECT_EQ(scriptErrorReport(), run.report) << run.source;
        // What the editor shows of a failed run, through the calculator.
        if (run.status != 0) {
            EXPECT_EQ(calculator.scriptFailureReport(), run.report) << run.source;
        }
        std::fclose(out);
    }
    vm_set_memory_limit(0);
    vm_set_output_limit(0);
}

// A script that runs out of memory lets go of what it built, its globals included: the next
// script and the next typed line answer, and the memory goes back to the system. What earlier
// scripts defined stays.
TEST(LineEntry, AScriptThatRanOutOfMemoryLetsGoOfWhatItBuilt) {
    Calculator calculator;
    calculator.setOperatorChars();
    auto run = [&](const char *source) { return scriptRun(calculator, source); };
    EXPECT_EQ(run("var kept = 7;").first, 0);
    const size_t held = vm_memory_held();
    constexpr size_t room = size_t(32) << 20;
    vm_set_memory_limit(held + room);
    EXPECT_EQ(run("var l = []; while (true) { var x = 1; fun f() { return x; } append(l, f); }").first, 2);
    EXPECT_EQ(scriptErrorReport(), "Out of memory.\n[line 1] in script\n");
    EXPECT_LT(vm_memory_held(), held + room / 8);
    EXPECT_EQ(run("print kept + 1;"), std::make_pair(0, std::string("8")));
    captureStdout([&] { processInputLine("1+2", calculator); });
    EXPECT_EQ(shownText(calculator), "3\n>> ");
    vm_set_memory_limit(0);
}

// A machine that finds no room even to be made anew (its limit below what its natives take) ends
// each run with "Out of memory." on every road, again and again: the throw never leaves the run,
// and once there is room the session answers as before.
TEST(LineEntry, AMachineWithNoRoomEndsItsRunsNotTheSession) {
    Calculator calculator;
    calculator.setOperatorChars();
    const std::string file = ::testing::TempDir() + "kavlo_no_room.k";
    std::ofstream(file) << "print 6*7;";
    auto run = [&](const char *source) { return scriptRun(calculator, source); };
    vm_set_memory_limit(1);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(run("var l = [1, 2, 3]; print l;").first, 2);
        EXPECT_STREQ(vm_memory_error_text(), "Out of memory.");
        EXPECT_NO_THROW(answerInputLine("2^10", calculator));
        EXPECT_NO_THROW(answerInputLine(":mode kscript=" + file, calculator));
    }
    vm_set_memory_limit(0);
    EXPECT_EQ(run("var l = [1, 2, 3]; print l;"), std::make_pair(0, std::string("[1, 2, 3]")));
    EXPECT_EQ(shownValue(answerInputLine("1+2", calculator)), "3"); // in the mode the script file set
    EXPECT_NE(answerInputLine(":mode kscript=" + file, calculator).find("42"), std::string::npos);
    std::remove(file.c_str());
}

// A value typed at the prompt is the script's printed value: cut at the print buffer's bound,
// with the note, and counted at once however much its shared sub-lists repeat.
TEST(LineEntry, ATypedValueIsCutWithTheNote) {
    Calculator calculator;
    FILE *out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(kscriptInterpret(calculator,
                               "var s = \"a\"; for (var k = 0; k < 22; k = k + 1) s = s + s;"
                               "var l = [s, s]; for (var i = 0; i < 30; i = i + 1) l = [l, l];",
                               out),
              0);
    std::fclose(out);
    uint64_t whole = 2 * ((uint64_t(1) << 23) - 1) + 4; // [s, s], each "a+a+...+a"
    for (int i = 0; i < 30; ++i) whole = 2 * whole + 4;
    captureStdout([&] { processInputLine("l", calculator); });
    const std::string shown = shownText(calculator);
    ASSERT_GT(shown.size(), VM_PRINT_WHOLE_MAX);
    EXPECT_EQ(shown.substr(0, 36), std::string(31, '[') + "a+a+a");
    EXPECT_EQ(shown.substr(VM_PRINT_WHOLE_MAX), texts::scriptAnswer(cutNote(VM_PRINT_WHOLE_MAX, whole)));
}

TEST(LineEntry, ScriptRunsComputeWithTheCalculatorsEngine) {
    Calculator calculator;
    calculator.core.setMode(1); // fraction arithmetic
    FILE *out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(kscriptInterpret(calculator, "print 1/3+1/6;", out), 0);
    EXPECT_EQ(fileText(out), "1|2");
    std::fclose(out);
}

} // namespace
