// Nothing a typed line does writes to the process's standard output or error streams: the
// window shows only what the line entry hands back, so a text printed there is an answer lost.
// Every registered name with a few argument texts, and every kind of statement, is typed
// through the window's entry with both streams captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calculator_test_support.h"
#include "expr/evaluation.h"
#include "kscript.h"

namespace {

namespace fs = std::filesystem;

// Argument texts tried with every registered name: none, numbers of several kinds, a
// polynomial, matrices as a literal and as a variable, a row operation, and malformed ones.
const char *const kArgumentTexts[] = {
    "()",         "(7)",         "(12,18)",       "(2,3,5)",        "(-3)",           "(1.5)",
    "(0)",        "(x^2+1)",     "(x^2-1,x-1)",   "([1,2;3,4])",    "([1,2;3,4],2)",  "(A)",
    "(A,r1+r2)",  "([1,2;3,4],r1+r2)", "(A,2,1)", "(abc)",         "(7,11,hint)",    "(1,2,3,4)",      "(n^2,n,1,4)",
    "(x^2,x,1)",  "(1,10)",      "(0-)",          "(1,2,3,4,5,6,7,8,9)", "(x^9999999999,1/0)", "",
};

// Lines of every other statement kind, typed in this order (some set up the next).
const char *const kStatementLines[] = {
    // the shortcuts and the brackets
    "", "_", "(1+2", "A=[1 2", "1+2)",
    // assignments: int, double, string, matrix, a copy, undefined names, a fixed variable
    "a=5", "b=2.5", "c=b*2", "s=\"text\"", "t=\"x\"+q", "M=[1 2;3 4]", "N=M", "P=[1,2;3,4]*2",
    "fix_variables(1)", "a=6", "fix_variables(0)",
    // matrix literals and matrix expressions, shapes that fit and that do not
    "[1,2;3,4]", "[1,2;3,4]*[1,0;0,1]", "M*N", "M+[1,2,3]", "M*[1,2,3]", "M-N", "M^2", "inv(M)*M",
    // expressions in every mode
    "1/3+1/6", "2^100", "sqrt(2)", "1/0", "0/0", "(1+2)*", "sin(30)", "sin(pi/6)", "3!", "a+b",
    ":mode fraction", "1/3+1/6", "1/0", "2^(1/2)", "(1+2)*", ":mode numerical",
    ":mode polyn", "(x+1)^3", "(x^3-1)/(x-1)", "x/0", ":mode polyn=off",
    ":mode complex", "(1+2i)*(3-i)", "1/(1+i)", "i/0", ":mode complex=off",
    ":mode cmd", "1+2", "gcd(4,6)", "q+1", ":mode cmd=off",
    ":mode paint", "1+2", ":mode paint=off",
    // function definitions are no statement; plugin calls of a module that is not there
    "f(x)=x^2+1", "g(a,b)=a+b", "nothing->Print()", "nothing->print()",
    // linear programs: solved, unbounded, not starting at zero, unfinished
    "max z=3x_1+2x_2,x_1+x_2<=4,x_1+3x_2<=6;", "min z=x_1-x_2,x_1+x_2<=4,x_1<=3;",
    "max z=x_1+x_2,x_1-x_2<=1;", "max z=x_1,x_1>=1;", "max z=x_1,x_1<=4",
    // script statements typed as lines
    "print 1+2;", "var v = 3;", "print isprime(7,11,\"hint\");", "print ispseudoprime(341,\"hint\");",
    "print sin(30);", "print nothing;",
    // colon commands
    ":mode", ":mode LP", ":mode fraction=maybe", ":mode foo", ":expand", ":expand=on", ":expand=off",
    ":expand=maybe", ":change x t", ":change t x", ":change xy", ":delete y", ":del", ":help", ":help sin",
    ":h", ":more", ":thanks", ":kavlo", ":home", ":about", ":v", ":version", ":dev_history", ":list",
    ":poly_vars", ":claim a==b", ":claim x>0", ":claim y<1", ":show claim=", ":show claim", ":show claims",
    ":clear poly_vars", ":clear claims", ":foo", ":2a", ":Quit", ":clear", ":quit", ":q", ":exit", ":quit [",
};

// A working folder of its own: some commands write files, and script runs make "ext".
class AnswerStream : public testing::Test {
  protected:
    void SetUp() override {
        previous = fs::current_path();
        folder = fs::temp_directory_path() /
                 ("kavlo_answer_stream_" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
        calculator.setOperatorChars();
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    // The line through the window's entry; what it printed on the two streams.
    std::string typedPrinting(const std::string &line, std::string *answer = nullptr) {
        ::testing::internal::CaptureStderr();
        std::string shown;
        std::string printed = captureStdout([&] { shown = answerInputLine(line, calculator); });
        std::fflush(stderr);
        printed += ::testing::internal::GetCapturedStderr();
        if (answer != nullptr) *answer = shown;
        return printed;
    }
    void expectSilent(const std::string &line) { EXPECT_EQ(typedPrinting(line), "") << "typed: \"" << line << "\""; }
    void defineMatrix() { answerInputLine("A=[1,2;3,4]", calculator); }

    fs::path previous, folder;
    Calculator calculator;
};

TEST_F(AnswerStream, EveryRegisteredNameOnBothRoads) {
    // At the default precision a call is first tried as a script statement; past the script's
    // limit it goes to its command straight away.
    for (int32_t precision : {8, 1001}) {
        for (const std::string &name : calculator.functionNames) {
            for (const char *arguments : kArgumentTexts) {
                defineMatrix();
                calculator.core.setPrecision(precision);
                expectSilent(name + arguments);
            }
        }
    }
}

TEST_F(AnswerStream, EveryStatementKind) {
    for (int32_t precision : {8, 1001}) {
        calculator.core.setPrecision(precision);
        for (const char *line : kStatementLines) expectSilent(line);
    }
}

TEST_F(AnswerStream, ScriptFilesRunFromALine) {
    fs::create_directories("ext");
    std::ofstream("ext/helper.kf") << "fun twice(n) { return 2 * n; }\n";
    std::ofstream("good.k") << "print twice(21);\nprint isprime(7,11,\"hint\");\nprint sin(30);\n";
    std::ofstream("syntax.k") << "print 1 +;\n";
    std::ofstream("runtime.k") << "print nothing;\n";
    for (const char *line : {":mode kscript=good.k", ":mode kscript=syntax.k", ":mode kscript=runtime.k",
                             ":mode kscript=missing.k", ":mode kscript=ext", ":mode kscript=off"})
        expectSilent(line);
}

// What used to go to the standard output is in the answer now: a matrix typed as a literal
// before and after its transformation, the farewell, the literal a matrix variable keeps, a
// function definition's parts, the report of a script file that fails.
TEST_F(AnswerStream, TextsThatWentToTheStandardOutputAreInTheAnswer) {
    const std::string closing = "\n" + texts::rule + "\n\n" + texts::prompt;
    const std::vector<TranscriptRow> rows = {
        {"transform([1,2;3,4],r1+r2)", "1\t2\t\n3\t4\t\nafter transformation ... \n4\t6\t\n3\t4\t\n" + closing},
        {"det([1,2;3,4])", "1\t2\t\n3\t4\t\nout> -2\n" + closing},
        {"A=[1 2;3 4]", "input value> [1,2;3,4]\n--------------------\n\n1\t2\t\n3\t4\t\n\n--------------------\n>> "},
        {"transform(A,r1+r2)", "4\t6\t\n3\t4\t\n\n>> "},
        {"f(x)=x^2+1", "function name>f\npara list>x\nfunction body>x^2+1\n" + texts::inputError},
        {":exit", texts::farewell},
        {":quit", texts::farewell},
    };
    for (const TranscriptRow &row : rows) {
        std::string shown;
        EXPECT_EQ(typedPrinting(row.typed, &shown), "") << row.typed;
        EXPECT_EQ(shown, row.shown) << row.typed;
    }
}

// The batch entry copies a line's answer to the standard output, and nothing besides.
TEST_F(AnswerStream, TheBatchEntryCopiesOnlyTheAnswer) {
    for (const char *line : kStatementLines) {
        ::testing::internal::CaptureStderr();
        const std::string printed = captureStdout([&] { processInputLine(line, calculator); });
        std::fflush(stderr);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << line;
        const std::string shown = shownText(calculator);
        // Only a line whose brackets do not pair keeps its answer to itself.
        EXPECT_TRUE(printed == shown || (printed.empty() && !isBracketBalanced(line)))
            << line << "\nprinted: " << printed << "\nshown: " << shown;
    }
}

// A script run from the terminal's script mode prints into the stream it is given, the natives'
// reports and the compiler's words with it.
TEST_F(AnswerStream, ScriptsPrintIntoTheirStream) {
    FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const char *source = ":mode0; println sin(30d); println isprime(7, \"hint\"); println ispseudoprime(341, \"hint\");";
    int status = -1;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(captureStdout([&] { status = kscriptInterpret(calculator, source, file); }), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(status, VM_OK);
    EXPECT_EQ(fileText(file), "switch into numerical mode.\n(1/2)\n7 is a PRIME number.\n1\n"
                              "341 is a pseudo prime.\n1\n");
    std::fclose(file);
}

} // namespace
