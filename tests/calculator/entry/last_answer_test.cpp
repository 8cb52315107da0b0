// The last answer "_": the last single value a line showed, whatever road showed it.
#include <gtest/gtest.h>

#include <vector>

#include "calculator_test_support.h"
#include "entry/last_answer.h"

namespace {

// What "_" shows after the lines typed in a new session.
std::string lastAnswerAfter(const std::vector<const char *> &lines) {
    Calculator calculator;
    calculator.setOperatorChars();
    for (const char *line : lines) {
        captureStdout([&] { processInputLine(line, calculator); });
        shownText(calculator);
    }
    captureStdout([&] { processInputLine("_", calculator); });
    return shownText(calculator);
}

} // namespace

// A line of every kind that shows one value: "_" is that value.
TEST(LastAnswer, TheValueEveryKindOfLineShows) {
    const struct {
        std::vector<const char *> lines;
        const char *value;
    } rows[] = {
        {{"7"}, "7"}, // the script's print
        {{":mode cmd", "2+3"}, "5"},
        {{"setprecision(1001)", "1/4"}, "0.25"}, // the engine past the script's precision
        {{":mode fraction", "1/3+1/6"}, "1|2"},
        {{":mode polyn", "(x+1)^2"}, "x^2+2x^1+1"},
        {{":mode complex", "(1+2i)*(3-i)"}, "5+5i"},
        {{"det([1,2;3,4])"}, "-2"}, // a command whose answer shows the literal first
        {{"A=[1,3,6;1,2,3;1,4,9]", "rank(A)"}, "2"},
        {{"A=[1,3,6;1,2,3;1,4,9]", "rank(A,row)"}, "2"}, // after the steps of the elimination
        {{"A=[1,2;3,4]", "A.det()"}, "-2"},            // a matrix variable's method
        {{"tau(12)"}, "6"},
        {{"lim((x^2-1)/(x-1),x,1)"}, "2"},
        {{"factorise(2^32+1)"}, "641*6700417"},
        {{"a=41"}, "41"},
        {{"y=-4294967297"}, "-4294967297"},
        {{"z=2.5"}, "2.5"},
        {{"z=2.5", "w=z"}, "2.5"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(lastAnswerAfter(row.lines), texts::lastAnswer(row.value)) << row.lines.back();
}

// Long answers whose text is written where the engine keeps it (a power past two words, signed
// and with decimals) or from the value's words once asked for (a product of long integers): "_"
// and the next line read the value shown.
TEST(LastAnswer, LongAnswersWrittenInPlace) {
    const struct {
        const char *line, *value;
    } rows[] = {
        {"2^201", "3213876088517980551083924184682325205044405987565585670602752"},
        {"(-2)^201", "-3213876088517980551083924184682325205044405987565585670602752"},
        {"1.5^41", "16585998.48141001821340978494845330715179443359375"},
        {"123456789012345678901234567890123456789*987654321098765432109876543210987654321",
         "121932631137021795226185032733866788594487120865336229233322374638011112635269"},
    };
    for (const auto &row : rows) EXPECT_EQ(lastAnswerAfter({row.line}), texts::lastAnswer(row.value)) << row.line;
    expectTranscriptAfter({"2^201"},
                          {{"_-1", texts::scriptAnswer("3213876088517980551083924184682325205044405987565585670602751")}});
    expectTranscriptAfter(
        {"123456789012345678901234567890123456789*987654321098765432109876543210987654321"},
        {{"_+1", texts::scriptAnswer("121932631137021795226185032733866788594487120865336229233322374638011112635270")}});
}

// A line that shows no single value leaves the last answer as it was: neither its messages nor
// the engine's steps on the way (a cell's quotient, a norm) become it.
TEST(LastAnswer, LinesThatShowNoValueLeaveIt) {
    const char *const lines[] = {
        "1+",                       // a syntax report
        "foo(1)",                   // no such function
        ":mode",                    // a colon command
        "[1,2;3,4]",                // a matrix
        "inv([1,2;3,4])",           // a matrix answer
        "inv([1,2;2,4])",           // a refusal
        "QR([1,2;2,4])",            // a refusal after the literal
        "Primes(10)",               // a list
        "solve(x^2-5x+6==0)",       // a worked solution
        "help(gcd)",                // a text that ends in a call's form
        "IndefiniteEquation(3,5)",  // a worked solution that ends in a number
        "s=\"hello\"",              // a string
        "",                         // the prompt alone
    };
    for (const char *line : lines) EXPECT_EQ(lastAnswerAfter({"7", line}), texts::lastAnswer("7")) << line;
}

// "_" read as a value in the next line, as the lines type it.
TEST(LastAnswer, ReadInTheNextLine) {
    expectTranscriptAfter({"7"}, {{"_+1", texts::scriptAnswer("8")}, {"_*_", texts::scriptAnswer("64")}});
    expectTranscriptAfter({"det([1,2;3,4])"}, {{"_*3", texts::scriptAnswer("-6")}});
    expectTranscriptAfter({"tau(12)"}, {{"_+1", texts::scriptAnswer("7")}});
    expectTranscriptAfter({"lim((x^2-1)/(x-1),x,1)"}, {{"_+1", texts::scriptAnswer("3")}});
    expectTranscriptAfter({":mode fraction", "1/3+1/6"}, {{"_*2", texts::engineAnswer("1\n")}});
}

TEST(LastAnswer, OneValue) {
    for (const char *value : {"7", "-2", "0.25", "1|2", "x^2+2x^1+1", "5+5i", "641*6700417", "∞", "-∞", "true"})
        EXPECT_TRUE(last_answer::isOneValue(value)) << value;
    for (const char *text : {"", "1 2", "[2, 3, 5, 7]", "1,2,3", "x1 = 3", "0+1|2==1|2", "1+", "行列式为0",
                             "hint>", "Error> 1/0", "undetermined", "1\t2"})
        EXPECT_FALSE(last_answer::isOneValue(text)) << text;
}

TEST(LastAnswer, ValueOfACommandsAnswer) {
    const std::string closing = "\n\n" + texts::rule + "\n\n" + texts::prompt;
    const struct {
        std::string answer;
        const char *value;
    } rows[] = {
        {"out> 321" + closing, "321"},
        {"result> 2" + closing, "2"},
        {"6", "6"},
        {"1\t2\t\n3\t4\t\nout> -2" + closing, "-2"},
        {"calculate: 2^10(mod 7)\nout> 2" + closing, "2"},
        {"out> -----\nCollatz(7)\n7-->22\ncount: 16\n---------------\n16" + closing, ""}, // the last of several lines, no head
        {"hint> 8 is not a prime." + closing, ""},
        {"Elementary matrix>\n\n0\t1\t\n1\t0\t\n\n\n>> ", ""},
        {"out> 0+1|2==1|2" + closing, ""},
        {closing, ""},
    };
    for (const auto &row : rows) EXPECT_EQ(last_answer::commandAnswerValue(row.answer), row.value) << row.answer;
}
