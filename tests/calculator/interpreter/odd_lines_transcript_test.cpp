// Transcripts of hostile and odd lines outside arithmetic: colon commands with odd words,
// claims, assignments of every shape, settings, plugin commands and calls, unbalanced
// brackets, control characters and bytes that are no UTF-8. Each table is one session whose
// ordinary lines must keep their answers; the walk types all of them into one session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator_test_support.h"

namespace {

using namespace std::string_literals;

const std::string end = "\n" + texts::prompt;
const std::string closing = "\n\n" + texts::rule + "\n\n" + texts::prompt; // after a command's answer
const std::string modeSyntax =
    "Syntax:\n\t:mode=numerical\n\t:mode=fraction\n\t:mode=polyn\n\t:mode=complex\n\t:mode=cmd\nor\n\t:mode\n"
    "\t\tThis will print the current calculating mode.\nAlso you can type:\n\t:mode numerical\n"
    "\t:mode numerical=on\n\t:mode numerical=off\n\tHere the input `on`, `ON` and `1` are equivalent, and the "
    "input `off`, `OFF` and `0` are equivalent.\n\tTry `:mode  polyn = on`\n\n\n\tType `:mode kscript` will "
    "switch in the kscript program mode.\n" + end;
const std::string changeUsage = "\nThe command :change will change the main variable used in polynomial."
                                "\nusage> :change x t\n   or> :change x->t\n   or> :change x=t\n" + end;
const std::string unknownCommand = "info> Input error, please try again.\n" + texts::prompt;
const std::string operatorsSideBySide(int at) {
    return texts::syntaxReport("Two operators occur consecutively\n    > at index: " + std::to_string(at) + ", " +
                               std::to_string(at + 1));
}
// A number in scientific notation, typed or put in for a name: refused, never read as a
// product with a name (1e5 as e5).
std::string scientific(const std::string &number, const std::string &written) {
    return "hint> " + number + " is written in scientific notation, which a line does not read: write " + written +
           ".\n\n" + texts::rule + "\n\n\n" + texts::prompt;
}
// The same refusal of a command's argument, closed as a command's hint.
std::string scientificArgument(const std::string &number, const std::string &written) {
    return "hint> " + number + " is written in scientific notation, which a line does not read: write " + written +
           "." + closing;
}
std::string notALiteral(const std::string &literal, const std::string &fault) {
    return "hint> " + literal + " is not a matrix literal: " + fault + "\n\n" + texts::rule + "\n\n" + texts::prompt;
}
std::string commandAnswer(const std::string &value) {
    return "out> " + value + closing;
}
const std::string wrongInput = "hint> the input is wrong." + closing;
std::string invalidName(const std::string &name) {
    return "hint> " + name + " is invalid function name." + closing;
}
const std::string stored = "\n--------------------\n" + texts::prompt;

// Each ordinary line keeps its answer whatever came before it.
const std::vector<TranscriptRow> colonRows = {
    // An on/off word that is none changes nothing and writes nothing.
    {":mode fraction=maybe", end},
    {"1/2+1/3", texts::scriptAnswer("0.83333333")},
    {":mode =", "Calculating mode: numerical\n" + end},
    {":mode==", modeSyntax},
    {":mode a=b=c", modeSyntax},
    {":mode 中文", modeSyntax},
    {":mode fraction\r", modeSyntax},
    // The linear-program mode echoes the problem line of an expression until a mode is chosen.
    {":mode LinearProgram", end},
    {":mode numerical", "Switch into numerical calculating mode.\ne.g., 1/2+1/3 will return 0.83333333\n" + end},
    {"1+2", texts::scriptAnswer("3")},
    {":mode  polyn = on", "Switch into polynomial mode.\n" + end},
    {"(x+1)^2", texts::engineAnswer("x^2+2x^1+1")},
    {":mode polyn=off", "Exit polynomial mode.\n" + end},
    {":expand on off", "Syntax:\n:expand=on\nor\n:expand=off\nor:expand\n\tThis will print the current expand "
                       "setting.\n" + end},
    {":expand=", "Expand : Off\n" + end},
    {":change", changeUsage},
    {":change ->", changeUsage},
    {":change x->中", changeUsage},
    {":change a=b", end}, // the main variable is no a: nothing changes
    {":delete", "\nThe command :delete or :del is used to delete the variable for polynomial.\nusage> :delete var\n"
                "   or> :del var\n\twhere var is the name of the variable.\n" + end},
    {":delete zz", end},
    {":clear=claims", texts::prompt},
    {":clear foo", "info> All variables have been cleared.\n--------------------------------\n" + texts::prompt},
    {":list", "info> All variables are listed below.\n---*---*---*---\n\n" + texts::prompt},
    {":Quit", unknownCommand},
    {":", texts::inputError},
    {"::", texts::inputError},
    {":mode:", texts::inputError},
    {":中文", texts::inputError},
    {":mode\r", texts::inputError},
    {"2*3", texts::scriptAnswer("6")},
    {":mode", "Calculating mode: numerical\n" + end},
};

const std::vector<TranscriptRow> claimRows = {
    {":claim", "[__current_operator]: \n" + end},
    {":claim x>0", "[__current_operator]: >\n" + end},
    {":claim ==5", end},
    {":claim z==", end},
    {":claim 中==文", end},
    {":show claim=中", "claim> 中==文\n" + end},
    {":show claims", ""},
    {":show tables", ""},
    {"7-2", texts::scriptAnswer("5")},
    // A claimed value in scientific notation is refused where it is put in.
    {":claim c==2e3", end},
    {"c+1", scientific("2e3", "2*10^3")},
    {"c", scientific("2e3", "2*10^3")},
    {":clear claims", texts::prompt},
    {"c+1", texts::engineAnswer("(c+1)")},
    {"3*3", texts::scriptAnswer("9")},
};

const std::vector<TranscriptRow> assignmentRows = {
    // Stored as an expression text, as any other value of letters and digits; reading it is
    // refused as the typed number is (it was answered e5 and (e5+1)).
    {"x=1e5", "Here are Undefined variables: 1e5, \n----------------------------\n type: std::string\n name: x\n"
              "value: (1e5)\nvalue_computed: (1e5)" + stored},
    {"x", scientific("1e5", "1*10^5")},
    {"x+1", scientific("1e5", "1*10^5")},
    // A cell in scientific notation was kept as text and read as a name (R*2 was 2*e999999999).
    {"R=[1e999999999]", notALiteral("[1e999999999]", "its cell 1e999999999 is written in scientific notation, "
                                                      "which a line does not read: write 1*10^999999999.")},
    {"det([1e5])", notALiteral("[1e5]", "its cell 1e5 is written in scientific notation, which a line does not read: "
                                        "write 1*10^5.")},
    {"[2.5E-3]*2", scientific("2.5E-3", "2.5*10^(-3)")},
    // so is one in a command's expression argument, which the symbolic roads read as e2: solve
    // found no root of x-1e2, binom wrote a formula of (e1-2)!, sin(1e2) came back as written
    {"solve(x-1e2==0,x,0,200)", scientificArgument("1e2", "1*10^2")},
    {"solve(x-100==0,x,0,2e2)", scientificArgument("2e2", "2*10^2")},
    {"lim(x*1e2,x,1)", scientificArgument("1e2", "1*10^2")},
    {"binom(1e1,2)", scientificArgument("1e1", "1*10^1")},
    {"sin(1e2)", scientificArgument("1e2", "1*10^2")},
    {"cos(2.5E-3)", scientificArgument("2.5E-3", "2.5*10^(-3)")},
    {"sin(x1e5)", commandAnswer("sin(x1e5)")},
    {"4*5", texts::scriptAnswer("20")},
    {"a==[1]", ""},
    {"a=", ""},
    {"=5", texts::notAnExpression},
    {"2a=5", " The name of variable should not start with number.\n" + texts::prompt},
    {"s=''", texts::syntaxReport("The value assigned to s is a number, a quoted text, a name or a matrix literal: "
                                 "'' is none.")},
    {"中文=1", texts::notAnExpression},
    {"n=4294967297", "4294967297" + stored},
    {"n+1", texts::scriptAnswer("4294967298")},
    {"G=[]", "input value> []\n--------------------\n\n0\t\n" + stored},
    {"K=[,,,;,,]", "input value> [0,0,0,0;0,0,0]\n--------------------\n\n0\t0\t0\t0\t\n0\t0\t0\t0\t\n" + stored},
    {"K", "in> K\n0\t0\t0\t0\t\n0\t0\t0\t0\t\n" + end},
    {"L=[1 2;3]", "input value> [1,2;3]\n--------------------\n\n1\t2\t\n3\t0\t\n" + stored},
    {"L", "in> L\n1\t2\t\n3\t0\t\n" + end},
    {"N=[[1]]", notALiteral("[[1]]", "a bracket inside it is not a cell. Write the rows in one pair of brackets, "
                                     "such as [1,2;3,4].")},
    {"P=[1 2]]", notALiteral("[1 2]]", "the text ] after its closing \"]\" is not read.")},
    {"F=[1 2]*2", notALiteral("[1 2]*2", "the text *2 after its closing \"]\" is not read.")},
    {"9-3", texts::scriptAnswer("6")},
};

const std::vector<TranscriptRow> settingAndPluginRows = {
    {"SET(,)", wrongInput},
    {"SET()", wrongInput},
    {"SET(k,b,c)", commandAnswer("新建配置成功")}, // the value is the rest of the line
    {"SELECT(k)", commandAnswer("settings[k] = b,c")},
    {"SELECT()", wrongInput},
    {"SET(中文,值)", commandAnswer("新建配置成功")},
    {"SELECT(中文)", commandAnswer("settings[中文] = 值")},
    {"SET(deleteblank,n)", commandAnswer("更新成功")},
    {"1 + 2", texts::scriptAnswer("3")},
    {"SET(deleteblank,y)", commandAnswer("更新成功")},
    // A plugin's name is a file of its folder, never a path.
    {"load_plugin(../../etc/passwd)", invalidName("../../etc/passwd")},
    {"load_plugin(/etc/passwd)", invalidName("/etc/passwd")},
    {"load_plugin(中文)", invalidName("中文")},
    {"free_plugin(nothing)", commandAnswer("0")},
    {"free_plugin(nothing)", commandAnswer("0")},
    {"free_plugin()", wrongInput},
    {"calc->Print()", end},
    {"q->b()", end},
    {"->b()", operatorsSideBySide(0)},
    {"calc->", operatorsSideBySide(4)},
    {"calc->Print(1,2)", operatorsSideBySide(4)},
    {"calc-> Print()", end},
    {"6/3", texts::scriptAnswer("2")},
};

const std::vector<TranscriptRow> bracketAndByteRows = {
    {"(1+2", "(1+2\n" + texts::entryBracketError},
    {"1+2)", "1+2)\n" + texts::entryBracketError},
    {")(", ")(\n" + texts::entryBracketError},
    {"(1+2]", "(1+2]\n" + texts::entryBracketError},
    {"][", texts::notAnExpression},
    {"{1+2}", texts::notAnExpression},
    {"1\0"s "2", texts::notAnExpression},
    {"\x1b[31m1+2", texts::notAnExpression},
    {"1+2\x7f", texts::notAnExpression},
    {"\xff\xfe", texts::notAnExpression},
    {"1+\xc3\xa9", texts::notAnExpression},
    {"a\xff=5", texts::notAnExpression},
    {"\t1+2\t", texts::notAnExpression},
    {"1+2\r", texts::notAnExpression},
    {"10/4", texts::scriptAnswer("2.5")},
};

TEST(OddLines, ColonCommands) {
    expectTranscriptAfter({}, colonRows);
}

TEST(OddLines, Claims) {
    expectTranscriptAfter({}, claimRows);
}

TEST(OddLines, Assignments) {
    expectTranscriptAfter({}, assignmentRows);
}

TEST(OddLines, SettingsAndPlugins) {
    expectTranscriptAfter({}, settingAndPluginRows);
}

TEST(OddLines, BracketsAndBytes) {
    expectTranscriptAfter({}, bracketAndByteRows);
}

// All the odd lines in one session, each followed by ordinary lines whose answers must not
// change: no odd line may leave a state that a later line answers wrongly.
TEST(OddLines, SessionWalk) {
    Calculator calculator;
    calculator.setOperatorChars();
    const std::vector<TranscriptRow> ordinary = {
        {"1/4+2^3", texts::scriptAnswer("8.25")},
        {"gcd(12, 18)", "6"},
        {"(2+3)*4", texts::scriptAnswer("20")},
    };
    for (const auto *rows : {&colonRows, &claimRows, &assignmentRows, &settingAndPluginRows, &bracketAndByteRows})
        for (const TranscriptRow &row : *rows) {
            expectTranscript(calculator, {row});
            // (the linear-program mode echoes each expression line until the next row leaves it)
            if (row.typed != ":mode LinearProgram") expectTranscript(calculator, ordinary);
        }
}

} // namespace
