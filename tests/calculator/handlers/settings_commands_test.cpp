// The settings, variables and listing commands as the terminal shows them.
#include <gtest/gtest.h>

#include <sstream>

#include "handler_test_support.h"
#include "tools.h"
#include "variables/symbol_table.h"

namespace {

using namespace handler_texts;

// Builds the reply shared by getprecision and setprecision. For example, precisionAnswer(8) is
// "Now the precision is: 8" followed by the closing text.
std::string precisionAnswer(int precision) { return "Now the precision is: " + std::to_string(precision) + closing; }

// Both SET and SELECT need a non-empty key. SELECT of an unknown key shows an empty value. Once
// lock is set to 1, every later SET gets the locked reply, including SET(lock,0). The stored value
// also stays blue, as the last SELECT checks.
TEST(SettingsCommands, SetAndSelect) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectHandlerTranscript(calculator, {
                                            {"SET(color,red)", answer("新建配置成功")},
                                            {"SET(color,blue)", answer("更新成功")},
                                            {"SELECT(color)", answer("settings[color] = blue")},
                                            {"SELECT(never)", answer("settings[never] = ")},
                                            {"SET(,1)", shapeHint},
                                            {"SET(a)", shapeHint},
                                            {"SELECT()", shapeHint},
                                            {"SET(lock,1)", answer("更新成功")},
                                            {"SET(lock,0)", answer("由于锁定无法更新")},
                                            {"SET(color,green)", answer("由于锁定无法更新")},
                                            {"SELECT(color)", answer("settings[color] = blue")},
                                        });
}

// getprecision answers 1001 whatever digits it is given, and refuses only text with non-digits.
// fix_variables fixes the variables for any non-zero number, even one past every machine integer.
// Negative numbers fail the digit check before any range check.
TEST(SettingsCommands, PrecisionAndVariableLock) {
    Calculator calculator;
    calculator.setOperatorChars();
    const std::string cap = std::to_string(precisionCap());
    expectHandlerTranscript(calculator, {
                                            {"getprecision()", precisionAnswer(1001)},
                                            {"getprecision(12)", precisionAnswer(1001)},
                                            {"getprecision(x)", hint("x contains non digit char.")},
                                            {"fix_variables(2)", "Now variables are fixed" + closing},
                                            {"fix_variables(0)", "Now variables can be changed." + closing},
                                            {"fix_variables(99999999999999999999999)", "Now variables are fixed" + closing},
                                            {"fix_variables(x)", hint("x contains non digit char.")},
                                            {"fix_variables()", shapeHint},
                                            {"setprecision(x)", hint("x contains non digit char.")},
                                            {"setprecision(-5)", hint("-5 contains non digit char.")},
                                        });
    // The last accepted fix_variables was the huge number. The refused calls after it leave that
    // state in place.
    EXPECT_EQ(calculator.core.getFixVariables(), 1);
    const HandlerRoad road(calculator);
    // Numbers past the cap, or past every machine integer, change nothing.
    for (const std::string &n : {std::to_string(precisionCap() + 1), std::string("99999999999"),
                                 std::string("1000000000000")}) {
        // The precision is put back to 2000 before each line. That way, "unchanged" can be told
        // apart from any value the refused line might have set.
        calculator.core.setPrecision(2000);
        processInputLine("setprecision(" + n + ")", calculator);
        // The cap, one past it, and numbers past 32 or 64 bits all get the same range hint, which
        // names the cap.
        EXPECT_EQ(shownText(calculator), hint(n + " is out of range: an integer from 1 to " + cap + " is needed here."));
        EXPECT_EQ(calculator.core.getPrecision(), 2000);
    }
    // An empty argument and 0 both give the default of 8. The cap itself is accepted, so the upper
    // bound is inclusive.
    const std::vector<std::pair<std::string, int>> set = {{"setprecision(20)", 20}, {"setprecision()", 8},
                                                         {"setprecision(0)", 8}, {"setprecision(" + cap + ")", int(precisionCap())}};
    for (const auto &[typed, precision] : set) {
        calculator.core.setPrecision(2000);
        processInputLine(typed, calculator);
        EXPECT_EQ(shownText(calculator), precisionAnswer(precision)) << typed;
        EXPECT_EQ(calculator.core.getPrecision(), precision);
    }
}

TEST(SettingsCommands, DispLenAndHelp) {
    Calculator calculator;
    calculator.setOperatorChars();
    // The variables are set up first. Their output is drained, so the transcript starts with no
    // leftover text.
    for (const char *typed : {"v=41", "A=[1,2;3,4]", "C=[1,2,3]"}) {
        processInputLine(typed, calculator);
        shownText(calculator);
    }
    // disp of an unknown name shows the name itself. len counts the bytes of the whole argument
    // text: "é" is 2 bytes in UTF-8, and "a(b),c" is 6 characters with the comma and brackets.
    // help refuses a name that starts with a digit, and an empty one.
    expectHandlerTranscript(calculator, {
                                            {"disp(2.5)", answer("2.5")},
                                            // an expression over matrices is its matrix, as the
                                            // line shows it (it was shown back)
                                            {"disp(A)", answer("[1,2;3,4]")},
                                            {"disp(A + A)", answer("[2,4;6,8]")},
                                            {"disp(A/4)", answer("[0.25,0.5;0.75,1]")},
                                            {"disp(2*[1,2])", answer("[2,4]")},
                                            {"disp(A+C)", "The two matrices are of inconsistent types.\n不同类型的矩阵无法相加\n\n" +
                                                              texts::rule + "\n\n" + texts::prompt},
                                            {"disp(1+2)", answer("3")},
                                            {"disp(v)", answer("41")},
                                            {"disp(nothing)", answer("nothing")},
                                            {"disp()", shapeHint},
                                            {"len(ab)", answer("2")},
                                            {"len(é)", answer("2")},
                                            {"len(a(b),c)", answer("6")},
                                            {"len()", answer("0")},
                                            {"help()", hint(" is invalid function name.")},
                                            {"help(1x)", hint("1x is invalid function name.")},
                                            {"help(xor)", answer("Return the bitwise exclusive or of two binary numbers.\nxor(10110,1101)\n\nUsage:\nxor(num1,num2)\n")},
                                        });
}

// After ";" the options choose the order. desc reverses it. string and std::string compare as
// text, so 10 < 100 < 9. Unknown words such as strings, or upper-case DESC, keep the plain numeric
// ascending order. A single value, or values that are not numbers, come back as typed with only a
// newline and no closing rule.
TEST(SettingsCommands, Sort) {
    Calculator calculator;
    calculator.setOperatorChars();
    const std::string end = "\n" + texts::rule + "\n\n" + texts::prompt;
    expectHandlerTranscript(calculator, {
                                            {"sort(3,1,2)", "1,2,3" + end},
                                            {"sort(3,1,2;desc)", "3,2,1" + end},
                                            {"sort(10,9,100;std::string)", "10,100,9" + end},
                                            {"sort(10,9,100;std::string|desc)", "9,100,10" + end},
                                            {"sort(10,9,100;string)", "10,100,9" + end},
                                            {"sort(10,9,100;desc|string)", "9,100,10" + end},
                                            {"sort(10,9,100;strings)", "9,10,100" + end},
                                            {"sort(3,1,2;DESC)", "1,2,3" + end},
                                            {"sort(-1,2,1/2)", "-1,0.5,2" + end},
                                            {"sort(5)", "5\n"},
                                            {"sort(b,a)", "b,a\n"},
                                        });
}

TEST(SettingsCommands, ListFunctions) {
    Calculator calculator;
    calculator.setOperatorChars();
    calculator.core.setPrecision(kHandlerPrecision);
    // Without an argument the listing is each name from functionNames on its own line. With an
    // argument it lists functionSignatures and ends with their count.
    processInputLine("listfunctions()", calculator);
    std::string names;
    for (const std::string &name : calculator.functionNames) names += name + "\n";
    const std::string end = "\n" + texts::rule + "\n\n" + texts::prompt;
    EXPECT_EQ(shownText(calculator), names + "\n" + end);
    processInputLine("listfunctions(1)", calculator);
    std::string signatures;
    for (const std::string &s : calculator.functionSignatures) signatures += s + "\n";
    EXPECT_EQ(shownText(calculator), signatures + "\n\nTotal: " + std::to_string(calculator.functionSignatures.size()) +
                                         "\n" + end);
}

// The address the variable listing shows finds the variable; no memory is read through it.
TEST(SettingsCommands, ValueFromTheListedAddress) {
    Calculator calculator;
    calculator.setOperatorChars();
    // Each variable is created and its echo drained before its address is looked up.
    for (const char *line : {"n=7", "x=2.5"}) {
        processInputLine(line, calculator);
        shownText(calculator);
    }
    calculator.core.setPrecision(kHandlerPrecision);
    struct Row {
        const char *name;
        const char *value;
    };
    // The listing shows x with six decimals, so 2.5 comes back as 2.500000.
    for (const Row &row : {Row{"n", "7"}, Row{"x", "2.500000"}}) {
        ASSERT_TRUE(calculator.variables.count(row.name)) << row.name;
        std::ostringstream address;
        // valueAddress gives the address text the variable listing would show for this value. The
        // command must map it back to the same variable.
        address << valueAddress(calculator.variables.at(row.name));
        processInputLine("getValueFromMemAddr(" + address.str() + ")", calculator);
        EXPECT_EQ(shownText(calculator), std::string(row.value) + "\n\n" + texts::prompt) << row.name;
    }
    // An address that matches no variable shows an empty line, with no value and no rule.
    processInputLine("getValueFromMemAddr(0x1)", calculator);
    EXPECT_EQ(shownText(calculator), "\n" + texts::prompt);
}

// At the default precision the script's natives answer these lines first; what the commands
// refuse they hand to the commands, so the same refusals hold on that road, and the precision
// stays. Functions that are no commands keep the script's answers.
TEST(SettingsCommands, ScriptRoadRefusesTheSame) {
    // The rows go through expectTranscript, not the handler helper, so the script's own replies
    // keep their shapes. "20" for setprecision(20) is the script answering. Refused lines carry
    // the command's hint and its closing text.
    Calculator calculator;
    calculator.setOperatorChars();
    const std::string cap = std::to_string(precisionCap());
    // Replies from the command road end with a blank line, the rule and the prompt. The script's
    // direct answers have no such ending.
    const std::string closing = "\n\n" + texts::rule + "\n\n" + texts::prompt;
    expectTranscript(calculator,
                     {
                         {"setprecision(1000000000000)",
                          "hint> 1000000000000 is out of range: an integer from 1 to " + cap + " is needed here." +
                              closing},
                         {"round(1.5,2147483648)",
                          "hint> 1.5,2147483648 contains non digit char, it is regarded as a string." + closing},
                         {"sqrt(8,18446744073709551617)",
                          "hint> 8,18446744073709551617 is not a valid infix expression." + closing},
                         {"sqrtn(8,18446744073709551617)",
                          "hint> 18446744073709551617 is out "
                          "of range: an integer from 1 to 9223372036854775807 is needed here." + closing},
                         {"truncate(1.5,-5)", "1.5"},
                         {"ith_char(\"abc\",-1)", "ith_char: index out of range.\n" + texts::prompt},
                         {"setprecision(20)", "20"},
                         // 0 is the default on both roads
                         {"setprecision(0)", "Now the precision is: 8" + closing},
                         {"setprecision(20)", "20"},
                     });
    // The precision is the one set by the last accepted line. The refused
    // setprecision(1000000000000) earlier did not change it.
    EXPECT_EQ(calculator.core.getPrecision(), 20);
}

} // namespace
