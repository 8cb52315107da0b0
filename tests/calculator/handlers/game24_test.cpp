// The 24 game on the Calculator: answers, targets compared by value, and the user's
// variables left alone.
#include <gtest/gtest.h>

#include "calculator_test_support.h"
#include "handlers/game24_commands.h"
#include "interpreter/interpreter_state.h"
#include "variables/symbol_table.h"

namespace {

int play(Calculator &calc, const std::string &a, const std::string &b, const std::string &c,
         const std::string &d, const std::string &target = "24") {
    // play passes the calculator's engine, operator characters, both name sets, variables and
    // output stream to solve24, so every call appends its answer lines to calc.output and returns
    // how many answers it found; the target defaults to "24".
    return solve24(calc.core, calc.operatorChars, calc.used_variable_names, calc.undefined_names, calc.variables,
                   a, b, c, d, target, calc.output);
}

TEST(Game24OnTheCalculator, AnswersFollowTheOutputAlreadyWritten) {
    Calculator calc;
    // The newline written first must still head the stream afterwards: the expected text begins
    // with it, so solve24 appends to what is already there and does not replace it.
    calc.output << "\n";
    EXPECT_EQ(play(calc, "1", "2", "3", "4"), 4);
    EXPECT_EQ(calc.output.str(), "\n(1+3)*(2+4)==24\n1*2*3*4==24\n2*3*4/1==24\n(1+2+3)*4==24\n");
    // Emptying the stream here means the two later calls are checked only by their answer counts.
    calc.output.str("");
    EXPECT_EQ(play(calc, "8", "6", "6", "4", "28"), 4);
    EXPECT_EQ(play(calc, "1", "1", "1", "1"), 0);
}

TEST(Game24OnTheCalculator, TheUsersVariablesAreUntouched) {
    Calculator calc;
    std::ostringstream messages;
    ASSERT_TRUE(define_variable("a", "7", calc.used_variable_names, calc.variables, messages, 0));
    ASSERT_TRUE(define_variable("d", "9", calc.used_variable_names, calc.variables, messages, 0));
    // b is put in by hand as a matrix entry, and its name is added to used_variable_names as well,
    // so the solver meets a number, a matrix and an undefined name c among its four letters.
    SymbolEntry matrix;
    matrix.typeName = "matrix";
    matrix.name = "b";
    matrix.valueText = "[1,2;3,4]";
    matrix.typeCode = kMatrixType;
    matrix.slots[kMatrixType] = std::make_unique<Variable<KV_Matrix>>();
    calc.variables.emplace("b", std::move(matrix));
    calc.used_variable_names.insert("b");
    // A user's a = 7 or matrix b does not stand in for the numbers given.
    EXPECT_EQ(play(calc, "(-3)", "1", "2", "9"), 8);
    // The first 18 characters are the 16 of the first answer, its newline and the first character
    // of the second answer; "(-3)" is written as it was typed.
    EXPECT_EQ(calc.output.str().substr(0, 18), "9*(1+2)+(-3)==24\n1");
    EXPECT_EQ(calc.variables.at("a").valueText, "7");
    EXPECT_EQ(calc.variables.at("d").valueText, "9");
    EXPECT_EQ(calc.variables.at("b").valueText, "[1,2;3,4]");
    EXPECT_FALSE(variable_exists("c", calc.variables));
    // Each removal must succeed, so a, b and d are still present both in the table and in the name
    // set.
    for (const char *name : {"a", "b", "d"}) EXPECT_TRUE(remove_variable(name, calc.used_variable_names, calc.variables));
}

// A target that is an expression is compared by its value, not by its text.
TEST(Game24OnTheCalculator, TargetsAreComparedByValue) {
    Calculator calc;
    EXPECT_GT(play(calc, "1", "2", "3", "4", "(0-1)"), 0);
    // The target is echoed after "==" as it was typed, not as its value -1.
    EXPECT_NE(calc.output.str().find("==(0-1)\n"), std::string::npos);
    EXPECT_GT(play(calc, "1", "2", "3", "4", "(1/2)"), 0);
    // 24 and (48/2) have the same value, so both calls find the same number of answers.
    EXPECT_EQ(play(calc, "3", "3", "8", "8", "24"), play(calc, "3", "3", "8", "8", "(48/2)"));
}

} // namespace
