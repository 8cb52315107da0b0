// Transcripts of the colon commands: typed lines and the exact text the terminal shows, with
// the state each command leaves behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "calculator_test_support.h"
#include "claims/claims.h"
#include "kscript.h"
#include "matrix/matrix.h"
#include "variables/symbol_table.h"

namespace {

// The answers to switching into fraction mode and into numerical mode. Several rows reuse them
// with `end` appended.
const std::string fractionText = "Switch into fraction calculating mode.\ne.g., 1/2+1/3 will return 5/6\n";
const std::string numericalText = "Switch into numerical calculating mode.\ne.g., 1/2+1/3 will return 0.83333333\n";
const std::string end = "\n" + texts::prompt; // after the answer of most colon commands

// One calculator runs through all the rows, so each row starts from the state the previous row
// left. The mode word behaves as bits: fraction 1, polyn 2, complex 4, cmd 8 and paint 16. For
// example, fraction (1) with polyn on gives 3, adding paint gives 3|16 = 19, and turning fraction
// off from 3 leaves 2.
TEST(ColonCommands, Modes) {
    struct ModeRow {
        std::string typed;
        std::string shown;
        int32_t word; // the mode word afterwards
        std::string modeName;
    };
    const std::string syntax =
        "Syntax:\n\t:mode=numerical\n\t:mode=fraction\n\t:mode=polyn\n\t:mode=complex\n\t:mode=cmd\nor\n\t:mode\n"
        "\t\tThis will print the current calculating mode.\nAlso you can type:\n\t:mode numerical\n"
        "\t:mode numerical=on\n\t:mode numerical=off\n\tHere the input `on`, `ON` and `1` are equivalent, and the "
        "input `off`, `OFF` and `0` are equivalent.\n\tTry `:mode  polyn = on`\n\n\n\tType `:mode kscript` will "
        "switch in the kscript program mode.\n";
    // `modeName` follows the last mode word the command named, even when nothing changed. For
    // instance, ":mode fraction=maybe" sets it to "fraction" while the word stays 3. "LP" and
    // "LinearProgram" both leave "LP" and change no bit. ":mode kscript" without a file sets only
    // the cmd bit, 8. The unknown word "fractions" gets the syntax text and leaves both the mode
    // word and the name as they were.
    const ModeRow rows[] = {
        {":mode", "Calculating mode: numerical\n" + end, 0, ""},
        {":mode fraction", fractionText + end, 1, "fraction"},
        {":mode", "Calculating mode: fraction\n" + end, 1, "fraction"},
        {":mode polyn=on", "Switch into polynomial mode.\n" + end, 3, "polyn"},
        {":mode", "Calculating mode: polyn & fraction\n" + end, 3, "polyn"},
        {":mode paint=1", "Switch into paint mode.\n" + end, 19, "paint"},
        {":mode", "calculating mode: 19\n" + end, 19, "paint"},
        {":mode paint=OFF", "Exit paint mode.\n" + end, 3, "paint"},
        // An unknown on/off word changes nothing and writes nothing, but names the mode.
        {":mode fraction=maybe", end, 3, "fraction"},
        {":mode fraction=off", numericalText + end, 2, "fraction"},
        {":mode numerical=off", fractionText + end, 3, "numerical"},
        {":mode=numerical", numericalText + end, 2, "numerical"},
        {":mode polyn=0", "Exit polynomial mode.\n" + end, 0, "polyn"},
        {":mode complex", "Switch into complex mode.\n" + end, 4, "complex"},
        {":mode", "Calculating mode: complex & numerical\n" + end, 4, "complex"},
        {":mode complex=off", "Exit complex mode.\n" + end, 0, "complex"},
        {":mode cmd", "Switch into cmd mode.\n" + end, 8, "cmd"},
        {":mode", "Calculating mode: cmd (command)\n" + end, 8, "cmd"},
        {":mode cmd=off", "Exit cmd mode.\n" + end, 0, "cmd"},
        {":mode kscript", end, 8, "kscript"},
        {":mode kscript=off", "Exit kscript mode.\n" + end, 0, "kscript"},
        {":mode LP", end, 0, "LP"},
        {":mode LinearProgram", end, 0, "LP"},
        {":mode fractions", syntax + end, 0, "LP"},
    };
    Calculator calculator;
    for (const ModeRow &row : rows) {
        expectTranscript(calculator, {{row.typed, row.shown}});
        EXPECT_EQ(calculator.core.getMode(), row.word) << row.typed;
        EXPECT_EQ(calculator.modeName, row.modeName) << row.typed;
    }
}

// The scope makes this calculator's engine session the current one, so `matrixFractionMode` and
// `getMatrixPrecision` read the state its commands set.
TEST(ColonCommands, ModeReachesTheMatrices) {
    Calculator calculator;
    const SessionScope session(calculator.engineSession);
    expectTranscript(calculator, {{":mode fraction", fractionText + end}});
    EXPECT_TRUE(matrixFractionMode());
    expectTranscript(calculator, {{":mode numerical", numericalText + end}});
    EXPECT_FALSE(matrixFractionMode());
    // `setprecision(12)` also sets the matrix precision, and its answer is the bare "12".
    expectTranscript(calculator, {{"setprecision(12)", "12"}});
    EXPECT_EQ(getMatrixPrecision(), 12);
}

// The expand setting accepts "on", "On", "Off" and "0", after either "=" or a space. "yes" gets
// the syntax text and leaves the setting unchanged. The last accepted value is "=0", so expand
// ends up off.
TEST(ColonCommands, Expand) {
    const std::string on = "Expand on. In fraction calculation mode,\ne.g., (a+b)*(c+d) will return a*c+a*d+b*c+b*d.\n";
    const std::string off = "Expand Off.\ne.g., (a+b)*(c+d) will return (a+b)*(c+d).\n";
    Calculator calculator;
    expectTranscript(calculator, {
                                     {":expand", "Expand : Off\n" + end},
                                     {":expand=on", on + end},
                                     {":expand", "Expand : On\n" + end},
                                     {":expand Off", off + end},
                                     {":expand On", on + end},
                                     {":expand=0", off + end},
                                     {":expand=yes",
                                      "Syntax:\n:expand=on\nor\n:expand=off\nor:expand\n\tThis will print the current "
                                      "expand setting.\n" +
                                          end},
                                 });
    EXPECT_EQ(calculator.core.getExpand(), 0);
}

// Two different answers appear. A proper identifier that names no command gets the "Input error"
// info text. Lines the classifier refuses outright, ":2a" and ":", get the `dealWithInputCommand`
// error text.
TEST(ColonCommands, UnknownAndMisspelledCommands) {
    const std::string inputError = "info> Input error, please try again.\n" + texts::prompt;
    Calculator calculator;
    // Command words are compared exactly: case matters.
    expectTranscript(calculator, {
                                     {":Quit", inputError},
                                     {":QUIT", inputError},
                                     {":Help", inputError},
                                     {":versions", inputError},
                                     {":2a", texts::inputError},
                                     {":", texts::inputError},
                                 });
}

// `dealWithInputCommand` takes a batch of lines. When ":quit" follows a change or a delete, the
// batch answers -1024 with empty output. When it follows a command that ends the batch, the batch
// answers 0 with only that command's text. After ":del", the output holds the mode text alone.
TEST(ColonCommands, BatchEnds) {
    // Most commands end the batch; change, delete and show go on with the next line.
    struct BatchRow {
        std::vector<std::string> lines;
        int code;
        std::string output;
    };
    const BatchRow rows[] = {
        {{":mode", ":quit"}, 0, "Calculating mode: numerical\n" + end},
        {{":expand", ":quit"}, 0, "Expand : Off\n" + end},
        {{":v", ":quit"}, 0, "Version: 0.672\n\n>> "},
        {{":list", ":quit"}, 0, "info> All variables are listed below.\n---*---*---*---\n\n" + texts::prompt},
        {{":change y t", ":quit"}, -1024, ""},
        {{":delete nothing", ":quit"}, -1024, ""},
        {{":del", ":mode"}, 0, "Calculating mode: numerical\n" + end},
    };
    for (const BatchRow &row : rows) {
        // A fresh calculator for each row keeps one batch's output from mixing with the next.
        Calculator calculator;
        EXPECT_EQ(calculator.dealWithInputCommand(row.lines), row.code) << row.lines[0];
        EXPECT_EQ(calculator.output.str(), row.output) << row.lines[0];
    }
}

// Before each test the fixture empties the current session's polynomial variable map, its records
// and its internal names, and makes 'x' the main variable again. TearDown restores 'x' for the
// tests that follow.
class PolynomialCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        session().poly_vars.clear();
        session().poly_varnames.clear();
        session().poly_internal_names.clear();
        session().main_var = 'x';
    }
    void TearDown() override { session().main_var = 'x'; }
};

// The target may be given after a space, "->" or "=", with an optional "=" after the command word.
// Each change starts from the current main variable. Over the session the main variable goes from
// x through t, u, v and w back to x, and only the single internal name "x" is left.
TEST_F(PolynomialCommands, ChangeTheMainVariable) {
    const std::string usage = "\nThe command :change will change the main variable used in polynomial.\nusage> "
                              ":change x t\n   or> :change x->t\n   or> :change x=t\n" +
                              end;
    Calculator calculator;
    expectTranscript(calculator, {
                                     {":change x t", "The main var has been changed to t.\n" + end},
                                     // The main variable is t now: from x there is nothing to change.
                                     {":change x t", end},
                                     {":change t->u", "The main var has been changed to u.\n" + end},
                                     {":change=u->v", "The main var has been changed to v.\n" + end},
                                     {":change v=w", "The main var has been changed to w.\n" + end},
                                     {":change=w=x", "The main var has been changed to x.\n" + end},
                                     {":change xy", usage},
                                     {":change x-t", usage},
                                     {":change x", usage},
                                 });
    EXPECT_EQ(calculator.engineSession.main_var, 'x');
    EXPECT_EQ(calculator.engineSession.poly_internal_names, std::vector<std::string>{"x"});
}

// After the change, polynomials are read in t, and the answer's terms are written in t, with
// explicit exponents such as "2t^1".
TEST_F(PolynomialCommands, PolynomialsInTheNewMainVariable) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(calculator, {
                                     {":mode polyn", "Switch into polynomial mode.\n" + end},
                                     {":change x t", "The main var has been changed to t.\n" + end},
                                     // Polynomials are now read and written in t.
                                     {"(t+1)^2", "\nout> t^2+2t^1+1\n------------------------\n\n\n>> "},
                                 });
}

TEST_F(PolynomialCommands, DeclareListDeleteAndClear) {
    Calculator calculator;
    // The scope makes this calculator's session the one that `declare_poly_variable` and
    // `session()` work on.
    const SessionScope own(calculator.engineSession);
    std::ostringstream ignored;
    // Each declaration returns 1 and receives the next internal name: y becomes x_1, and z becomes
    // x_2.
    ASSERT_EQ(declare_poly_variable("y", ignored), 1);
    ASSERT_EQ(declare_poly_variable("z", ignored), 1);
    const std::string usage = "\nThe command :delete or :del is used to delete the variable for polynomial.\n"
                              "usage> :delete var\n   or> :del var\n\twhere var is the name of the variable.\n" +
                              end;
    expectTranscript(calculator,
                     {
                         {":poly_vars", "y --> x_1\nz --> x_2\n\n---------------\nx, x_1, x_2, \n---*---*---*---\n\n>> "},
                         {":delete y", end},
                         // The record stays, marked deleted, and drops out of the second list.
                         {":poly_vars", "z --> x_2\n\n---------------\nx, x_2, \n---*---*---*---\n\n>> "},
                         {":del nothing", end},
                         {":del", usage},
                         {":delete", usage},
                         {":clear poly_vars", texts::prompt},
                         {":poly_vars", "\n---------------\n\n---*---*---*---\n\n>> "},
                     });
    // Clearing empties the map and the records, but the internal names made so far, x, x_1 and
    // x_2, stay.
    ASSERT_EQ(session().poly_vars.size(), 0u);
    EXPECT_TRUE(session().poly_varnames.empty());
    EXPECT_EQ(session().poly_internal_names, (std::vector<std::string>{"x", "x_1", "x_2"}));
}

TEST_F(PolynomialCommands, RegistryIndexOutsideTheRecords) {
    // A map entry whose index names no record is listed without an internal name, and
    // deleting it touches no record.
    Calculator calculator;
    const SessionScope own(calculator.engineSession);
    // Index 7 names no record, since the fixture left the records empty.
    session().poly_vars["w"] = 7;
    expectTranscript(calculator, {
                                     {":poly_vars", "w --> \n\n---------------\nx, \n---*---*---*---\n\n>> "},
                                     {":delete w", end},
                                 });
    EXPECT_TRUE(session().poly_vars.empty());
    ASSERT_EQ(session().poly_varnames.size(), 1u);
    EXPECT_EQ(session().poly_varnames[0].index, 0);
}

// The address of the value object held in the slot chosen by the entry's type code, printed as a
// stream prints a pointer, in the same form ":list" and ":clear" show it.
std::string addressOf(Calculator &calculator, const std::string &name) {
    const SymbolEntry &entry = calculator.variables.at(name);
    std::ostringstream os;
    os << static_cast<const void *>(entry.slots[size_t(entry.typeCode)].get());
    return os.str();
}

TEST(ColonCommands, ListAndClearVariables) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(calculator, {
                                     {":list", "info> All variables are listed below.\n---*---*---*---\n\n>> "},
                                     {"a=123", "123\n--------------------\n>> "},
                                 });
    // The address is read only after "a=123" has run, since the entry does not exist before.
    const std::string address = addressOf(calculator, "a");
    // ":clear" reports each variable as it deletes it, then the summary. A second ":clear" on the
    // empty table shows the summary alone.
    expectTranscript(calculator,
                     {
                         {":list", "info> All variables are listed below.\nint : a=123  \tmem addr: " + address +
                                       "\n---*---*---*---\n\n>> "},
                         {":clear", "int : a = 123  \tDeleting variable at mem addr: " + address +
                                        "\ninfo> All variables have been cleared.\n--------------------------------\n>> "},
                         {":clear", "info> All variables have been cleared.\n--------------------------------\n>> "},
                     });
    EXPECT_TRUE(calculator.variables.empty());
}

TEST(ColonCommands, InformationTexts) {
    Calculator calculator;
    const std::string version = "Version: 0.672\n\n>> ";
    const std::string about = "--------------------------------------------------\n\nName: Kavlo\n\nFunction: \n"
                              "\t 1. support doing arithmetic for big numbers\n"
                              "\t 2. other functions, such as n! sqrt(n) etc.\n"
                              "\t 3. check whether a number is a prime number.\n"
                              "\nThis project starts on: November 24th, 2018\n"
                              "type :dev_history to show the history of this project.\n"
                              "--------------------------------------------------\n>> ";
    const std::string thanks = "--------------------------------------\n 感谢您使用 Kavlo!\n Merci d'utiliser Kavlo!\n"
                               " Thank you for using Kavlo!\n--------------------------------------\n>> ";
    // ":v" and ":version" give the same text, and repeating ":v" after other texts gives it
    // unchanged.
    expectTranscript(calculator, {{":v", version},
                                  {":version", version},
                                  {":about", about},
                                  {":thanks", thanks},
                                  {":v", version}});
    // The text is the answer, in the output like every other.
    calculator.dealWithInputCommand({":v"});
    EXPECT_EQ(calculator.output.str(), version);
}

TEST(ColonCommands, ShortHelpEachTimeAfresh) {
    // The help is framed by rules of 50 '=' characters.
    const std::string rule(50, '=');
    const std::string help =
        rule + "\n                  Kavlo (数学)             \n" + rule +
        "\n\n    This calculator supports the following operations:\n\n    +, -, *, /, %, ^, mod, !\n\n"
        "try:                                        \n      (5 + 2) * 3 / 7                       \n"
        "      a=123                                 \n      b=456                                 \n"
        "      a+b                                   \n      len(2305843009213693951)              \n"
        "      help(len)\n      listfunctions()\n      listfunctions(1)\n"
        "type `:more` (without '`') to show the examples.\n     `:h` or `:help` to display this hint.\n"
        "     `:thanks` to show the thanks.\n     `:about` to show the information of this program.\n"
        "     `:version` to print the version of this program.\n"
        "     `:q` or `:quit` or `:exit` to quit this program.\n\n" +
        rule + "\n>> ";
    Calculator calculator;
    // Three identical answers show that nothing builds up between calls: "h" and "help" give the
    // same text every time.
    expectTranscript(calculator, {{":h", help}, {":h", help}, {":help", help}});
}

TEST(ColonCommands, LongHelp) {
    Calculator calculator;
    calculator.dealWithInputCommand({":more"});
    const std::string shown = shownText(calculator);
    const std::string rule(50, '=');
    // The boxes and the quoted example lines, in order; the text ends with the prompt.
    const std::vector<std::string> pieces = {
        rule + "\n        MATHEMATICAL OPERATIONS                   \n" + rule + "\n\nCalculator\t\t\n",
        "     setprecision(12)\t -- 8 is default precision for division.\n\n  Examples:\n",
        "     isprime(2^31-1)\t -- test whether it is a Mersenne Prime.\n",
        "     factorial(9)\t -- means 9!, try input 9!+1\n",
        "     9!6\t\t -- means 9*8*7*6\n",
        "     !9\t\t\t -- means 1!+2!+3!+...+9!\n",
        "     19 mod 7\t\t -- you can use @ instead of `mod`\n",
        "     if you calculate 2^180000 mod 7, please use expmod(2,180000,7) instead.\n",
        "     log(x)\t -- logarithmic function             \n \n\n  Compare two numbers:\n",
        "        DEFINE VARIABLES DYNAMICALLY              \n",
        "      b=\"hello world\"                     \n",
        "     `:q` or `:quit` or `:exit` to quit.    \n      getValueFromMemAddr(...)            \n\n",
        "        APPLICATIONS                              \n",
        "  sum(n^2,n,1,10)\n",
        "        OTHER FUNCTIONS                 \n",
        "     `trimzeros(000.0900)` -- return 0.09\n" + rule + "\n        MATRIX OPERATIONS                 \n"
            "type `A=[1,2,3;4,5,6;7,8,9]` to define a matrix.  \n" + rule + "\n>> ",
    };
    // Each piece is searched for from the end of the previous one, so the pieces must appear in
    // this order. `at` becomes found plus piece size.
    size_t at = 0;
    for (const std::string &piece : pieces) {
        size_t found = shown.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece;
        at = found + piece.size();
    }
    // After the last piece, `at` must equal the length of the text, so that piece, ending with the
    // prompt, closes the help.
    EXPECT_EQ(at, shown.size());
}

// The framed rows of an art text: each of `rows` lines after the top border is "|", `width`
// characters and "|".
void expectFrame(const std::string &text, size_t width, size_t rows) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    ASSERT_GE(lines.size(), rows + 2);
    for (size_t i = 1; i <= rows; i++) {
        // `size()` counts bytes, so with width 116 each framed row must be 118 bytes long, "|"
        // included at both ends.
        EXPECT_EQ(lines[i].size(), width + 2) << lines[i];
        EXPECT_EQ(lines[i].front(), '|') << lines[i];
        EXPECT_EQ(lines[i].back(), '|') << lines[i];
    }
}

TEST(ColonCommands, LogoAndBanner) {
    Calculator calculator;
    calculator.dealWithInputCommand({":kavlo"});
    std::string logo = shownText(calculator);
    const std::string border = "+" + std::string(116, '=') + "+\n";
    // The logo opens with a newline and a border of 116 '=' between '+' signs.
    EXPECT_EQ(logo.substr(0, 1 + border.size()), "\n" + border);
    // The logo ends with the same border followed by ">> ", which is the 3 extra characters
    // counted.
    EXPECT_EQ(logo.substr(logo.size() - border.size() - 3), border + ">> ");
    expectFrame(logo, 116, 21);
    EXPECT_NE(logo.find("|KKKKKKK"), std::string::npos); // the letters start at the left edge

    calculator.dealWithInputCommand({":home"});
    std::string banner = shownText(calculator);
    // The banner opens with 44 characters: 2 newlines, "/", 39 '=', a backslash and a newline.
    EXPECT_EQ(banner.substr(0, 44), "\n\n/" + std::string(39, '=') + "\\\n");
    const std::string tail = "\\" + std::string(39, '=') + "/\n:h for help, :v for version, :q for quit.\n>> ";
    EXPECT_EQ(banner.substr(banner.size() - tail.size()), tail);
    expectFrame(banner, 39, 7);
}

TEST(ColonCommands, DevelopmentHistory) {
    Calculator calculator;
    calculator.dealWithInputCommand({":dev_history"});
    const std::string history = shownText(calculator);
    // The prompt stands between the entries of 0.474 and 0.475, and nowhere before.
    const std::string mark = "\n===================\n\n>> ";
    // The prompt appears only once, after a line of '=' characters. Everything before it must hold
    // no prompt and end with the entry of version 0.474.
    const size_t split = history.find(mark);
    ASSERT_NE(split, std::string::npos);
    const std::string firstPart = history.substr(0, split);
    EXPECT_EQ(firstPart.find(">> "), std::string::npos);
    EXPECT_EQ(firstPart.substr(firstPart.rfind("Version: "), 15), "Version: 0.474\n");
    EXPECT_EQ(history.substr(split + mark.size(), 15), "Version: 0.475\n");
    // The history starts with the entry of version 0.441.
    EXPECT_EQ(history.substr(0, 30), "Version: 0.441\nDate: 24/11/201");
    const std::string last = "Version: 0.672\nDate: 01/08/2026\n增强数组功能.\n例: var p=Primes(100); print "
                             "p[p[2]];\n\nDate October 1, 2026\n\n\n-------------------\n\n>> ";
    // The history must be at least as long as its expected last entry before the tail is cut and
    // compared.
    ASSERT_GE(history.size(), last.size());
    EXPECT_EQ(history.substr(history.size() - last.size()), last);
    // These entries are matched anywhere in the history, each with its exact text.
    for (const char *entry :
         {"Version: 0.452\nDate: 27/08/2019\nadd function eq24(a,b,c,d)\n\n",
          "Version: 0.458\nDate: 01/12/2019\nUsing hash function to deal with functions, add several functions, such "
          "as listfunctions(), help(funcName) and etc. on 01-12-2019\n\n",
          "Version: 0.585\nDate: 5/1/2024\nAdd cosine function. Try:\n\tcos(1)\n\tcos(1.5pi)\n\tcos(30d)\n\nDate "
          "January 5, 2024\n\n"})
        EXPECT_NE(history.find(entry), std::string::npos) << entry;
}

// A temporary working folder for the script runs, which look for the folder "ext" beside them.
class ScriptFileMode : public ::testing::Test {
  protected:
    // The folder name joins the run's random seed and the test's name, so runs and tests do not
    // share a folder. Any leftover from an earlier run is removed first, and the test then works
    // inside the folder.
    void SetUp() override {
        previous = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("kavlo_kscript_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    // The previous working folder is restored before the temporary one is removed.
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // a command reads the file.
    void writeFile(const std::string &name, const std::string &text) { std::ofstream(name) << text; }
    std::filesystem::path previous, folder;
};

// What the script prints, and the report of one that fails, are the answer; nothing goes to the
// process's streams.
TEST_F(ScriptFileMode, FailingScriptsAreReportedAndTheSessionGoesOn) {
    // Four cases are set up: a script that runs, one that does not compile, one that fails while
    // running, and a name with no file.
    writeFile("good.kf", "var g = 2;\nprint g + 3;\nprintln \"\";\nprint isprime(7, \"hint\");\n");
    writeFile("syntax.kf", "print 1 +;\n");
    writeFile("runtime.kf", "print nothing;\n");
    Calculator calculator;
    // Two rounds show that a failing run leaves the session able to run the same scripts again
    // with the same answers.
    for (int round = 0; round < 2; round++) {
        ::testing::internal::CaptureStderr();
        expectTranscript(
            calculator,
            {
                {":mode kscript=good.kf", "5\n7 is a PRIME number.\n1" + end},
                {":mode kscript=syntax.kf",
                 "[line 1] Error at ';': Expect expression.\nerror> The script syntax.kf did not compile.\n" + end},
                {":mode kscript=runtime.kf", "Undefined variable 'nothing'.\n[line 1] in script\n"
                                             "error> The script runtime.kf stopped with a runtime error.\n" + end},
                {":mode kscript=missing.kf",
                 "Could not open file \"missing.kf\".\nerror> The script missing.kf could not be read.\n" + end},
            });
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        // After every run, the mode word is the cmd bit alone and the mode name is "kscript".
        EXPECT_EQ(calculator.core.getMode(), kCmdBit);
        EXPECT_EQ(calculator.modeName, "kscript");
    }
    // The machine is ready for the interpreter's script attempts, its reports off again.
    EXPECT_EQ(vm_error_report(), 0);
    // `runScriptSource` returns 0 for a script that runs and 1 for one that does not compile. The
    // text the script printed is readable afterwards.
    EXPECT_EQ(runScriptSource(&calculator.core, "print 20+22;"), 0);
    EXPECT_EQ(std::string(vm_print_result_text()), "42");
    EXPECT_EQ(runScriptSource(&calculator.core, "print 1 +;"), 1);
}

} // namespace

namespace {

// Only "=", "==" and "<" store claims. The other relations, and a claim with none, answer with the
// current operator text. A name keeps its first claim, so "a==7" changes nothing. ":show tables"
// and ":show claims" answer with an empty text.
TEST(Claims, ClaimAndShow) {
    Calculator calculator;
    expectTranscript(calculator, {
                                     {":show claim=", end},
                                     // Only "=", "==" and "<" make claims.
                                     {":claim x>0", "[__current_operator]: >\n" + end},
                                     {":claim x>=0", "[__current_operator]: >=\n" + end},
                                     {":claim x<=3", "[__current_operator]: <=\n" + end},
                                     {":claim x", "[__current_operator]: \n" + end},
                                     {":claim a==b+1", end},
                                     // A name keeps its first claim.
                                     {":claim a==7", end},
                                     {":show claim=", "claim[1]> a==b+1\n" + end},
                                     {":show claim=a", "claim> a==b+1\n" + end},
                                     {":show claim=z", end},
                                     {":show tables", ""},
                                     {":show claims", ""},
                                     {":claim x<5", end},
                                 });
    // One equality claim, for a, and one strict inequality claim, x<5, were stored.
    const ClaimTables &claims = calculator.claims;
    ASSERT_EQ(claims.equality_claims.size(), 1u);
    ASSERT_EQ(claims.inequality_claims.size(), 1u);
    EXPECT_TRUE(claims.inequality_claims.at("x").strict);
    EXPECT_EQ(claims.inequality_claims.at("x").rhs, "5");
    // Clearing the claims empties the equality claims only.
    expectTranscript(calculator, {{":clear claims", texts::prompt}, {":show claim=", end}});
    EXPECT_TRUE(claims.equality_claims.empty());
    EXPECT_EQ(claims.inequality_claims.size(), 1u);
}

TEST(Claims, ShowGoesOnWithTheNextLine) {
    Calculator calculator;
    // ":show" goes on to the next line, so the batch answers with the mode text.
    EXPECT_EQ(calculator.dealWithInputCommand({":show tables", ":mode"}), 0);
    EXPECT_EQ(calculator.output.str(), "Calculating mode: numerical\n" + end);
    // A claim ends the batch, so ":quit" is not reached and the answer is 0, not -1024.
    EXPECT_EQ(calculator.dealWithInputCommand({":claim a=1", ":quit"}), 0); // a claim ends the batch
}

TEST(ColonCommands, HelpOnOneFunction) {
    // ":help name" is answered as the call help(name), not with the short help.
    const std::string gcdHelp = "out> Compute the greatest common divisor of k numbers, where k>=2.\ngcd(n1,n2,...,nk)"
                                "\n\nUsage:\ngcd(num1,num2)\n\n\n------------------------\n\n>> ";
    Calculator calculator;
    calculator.setOperatorChars();
    // The blank-deleting setting is switched on so that the rewritten call line has no spaces.
    calculator.setConfig("deleteblank", "y");
    expectTranscript(calculator, {{":help gcd", gcdHelp}, {":h gcd", gcdHelp}});
    // Both spellings rewrite the line into the call "help(gcd)", which is kept as the input line.
    EXPECT_EQ(calculator.inputLine, "help(gcd)");
}

// A script file names something to read whole: what is not a regular file (a named pipe would
// wait for a writer for ever) is refused at once, a NUL byte in a file is refused with its line,
// and no run makes a folder the user did not ask for.
TEST_F(ScriptFileMode, WhatIsNotAWholeScriptIsRefused) {
    static constexpr char nul[] = "println 1;\nprintln 2;\0 println 3;";
    std::ofstream("zerobyte.kf", std::ios::binary).write(nul, sizeof nul - 1);
    // A folder with a script's name must be refused as not being a regular file.
    std::filesystem::create_directory("folder.kf");
    std::vector<TranscriptRow> rows = {
        {":mode kscript=zerobyte.kf",
         "[line 2] Error: Unexpected character.\nerror> The script zerobyte.kf did not compile.\n" + end},
        {":mode kscript=folder.kf", "Could not open file \"folder.kf\": it is not a regular file.\n"
                                    "error> The script folder.kf could not be read.\n" + end},
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo("pipe.kf", 0600), 0);
    rows.push_back({":mode kscript=pipe.kf", "Could not open file \"pipe.kf\": it is not a regular file.\n"
                                             "error> The script pipe.kf could not be read.\n" + end});
#endif
    // A file longer than a script may be is refused by its size, before a byte of it is read:
    // reading three gigabytes first took minutes and as much memory. (Sparse: it takes no disk.)
    std::ofstream("huge.kf", std::ios::binary).put('x');
    // 3000000000 bytes is more than the 134217728-byte limit (128 × 1024 × 1024), so the size
    // alone refuses the file.
    std::filesystem::resize_file("huge.kf", 3000000000u);
    rows.push_back({":mode kscript=huge.kf", "Could not run file \"huge.kf\": it is 3000000000 bytes, and a script "
                                             "may be at most 134217728 bytes (128 MiB).\n"
                                             "error> The script huge.kf could not be read.\n" + end});
    Calculator calculator;
    calculator.setOperatorChars();
    // Ten seconds bounds all the rows together, and the pipe would block a run that tried to read
    // it.
    const auto start = std::chrono::steady_clock::now();
    expectTranscript(calculator, rows);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "nothing was read whole";
    // None of these runs may create the "ext" folder in the working folder.
    EXPECT_FALSE(std::filesystem::exists("ext"));
}

TEST_F(ScriptFileMode, TheInterpretersScriptAttemptsWorkAfterAFileRun) {
    writeFile("syntax.kf", "print 1 +;\n");
    Calculator calculator;
    calculator.setOperatorChars();
    // A failed file run leaves the cmd bit set. Once ":mode cmd=off" clears it, "1+2" is again
    // answered by the script attempt, as it was before the run.
    expectTranscript(calculator, {
                                     {"1+2", "3\n>> "},
                                     {":mode kscript=syntax.kf",
                                      "[line 1] Error at ';': Expect expression.\n"
                                      "error> The script syntax.kf did not compile.\n" + end},
                                     {":mode cmd=off", "Exit cmd mode.\n" + end},
                                     {"1+2", "3\n>> "},
                                 });
}

} // namespace
