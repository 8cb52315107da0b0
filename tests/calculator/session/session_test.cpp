// Construction and start-up of the Calculator, its files and its hold on the script machine.
#include <gtest/gtest.h>

#include "calculator_test_support.h"
#include "entry/line_entry.h"
#include "kscript.h"

namespace {

TEST(Session, StateAfterConstruction) {
    Calculator calculator;
    EXPECT_EQ(calculator.outputFile, nullptr);
    EXPECT_EQ(calculator.core.getResult(), "0");
    EXPECT_EQ(calculator.core.getPrecision(), 8);
    EXPECT_EQ(calculator.core.getMode(), 0);
    EXPECT_EQ(calculator.output.str(), "");
    EXPECT_TRUE(calculator.variables.empty());
    EXPECT_EQ(calculator.settings, (std::map<std::string, std::string>{{"deleteblank", "y"}, {"lock", "0"}}));
    // The characters that end a name are there from the start; setting them again keeps them.
    EXPECT_EQ(std::string(calculator.operatorChars.begin(), calculator.operatorChars.end()), "+-*/%^@!()<>[]~");
    EXPECT_EQ(calculator.modeName, "");
    EXPECT_TRUE(calculator.pendingLines.empty());
    // The script machine runs, with its own error reports off.
    EXPECT_TRUE(vm_ready());
    EXPECT_EQ(vm_error_report(), 0);

    calculator.setOperatorChars();
    EXPECT_EQ(std::string(calculator.operatorChars.begin(), calculator.operatorChars.end()),
              "+-*/%^@!()<>[]~");
}

TEST(Session, PolynomialRegistryAtStartUp) {
    Calculator first;
    const SessionState &state = first.engineSession;
    EXPECT_EQ(state.poly_internal_names, std::vector<std::string>{"x"});
    ASSERT_EQ(state.poly_varnames.size(), 1u);
    EXPECT_EQ(state.poly_varnames[0].index, 0);
    EXPECT_EQ(state.poly_varnames[0].name, "x");
    EXPECT_EQ(state.poly_varnames[0].internalName, "x");
    EXPECT_TRUE(state.poly_vars.empty());
    // Start-up again empties what the session registered since.
    first.engineSession.poly_vars["y"] = 1;
    first.engineSession.poly_varnames.push_back({1, "y", "x_1"});
    first.initSession();
    EXPECT_EQ(state.poly_internal_names, std::vector<std::string>{"x"});
    EXPECT_EQ(state.poly_varnames.size(), 1u);
    EXPECT_TRUE(state.poly_vars.empty());
}

TEST(Session, DerivativeRules) {
    Calculator first;
    first.fillDerivativeRules();
    const std::vector<DerivativeRule> &table = first.engineSession.derivative_rules;
    ASSERT_EQ(table.size(), 4u); // filled at start-up, each rule once
    struct Rule {
        const char *function, *derivative;
        int sign, power;
    };
    const Rule rules[] = {
        {"sin", "cos", 1, 1}, {"cos", "sin", -1, 1}, {"tan", "sec", 1, 2}, {"exp", "exp", 1, 1}};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(table[i].function, rules[i].function);
        EXPECT_EQ(table[i].derivative, rules[i].derivative);
        EXPECT_EQ(table[i].sign, rules[i].sign);
        EXPECT_EQ(table[i].power, rules[i].power);
    }
}

// Two calculators in one process answer as each does alone, lines of the two taking turns: the
// main variable (a limit's own variable too), the polynomial variables, the matrix mode and
// precision and the claims are each session's own.
TEST(Session, TwoCalculatorsAnswerAsEachAlone) {
    Calculator changed, plain;
    const std::vector<std::pair<Calculator *, TranscriptRow>> turns = {
        {&changed, {":change x=t", "The main var has been changed to t.\n"}},
        {&plain, {":mode polyn", ""}},
        {&changed, {":mode polyn", ""}},
        {&plain, {"(x+1)^2", "x^2+2x^1+1"}},
        {&changed, {"(t+1)^2", "t^2+2t^1+1"}},
        {&changed, {"symbol(y)", ""}},
        {&plain, {"(x+y)^2", ""}},
        {&plain, {":mode numerical", ""}},
        {&changed, {":mode numerical", ""}},
        {&changed, {":mode fraction", ""}},
        {&changed, {"A=[1,2;3,4]", ""}},
        {&plain, {"A=[1,2;3,4]", ""}},
        {&plain, {"inv(A)", ""}},
        {&changed, {"inv(A)", ""}},
        // the matrix operations compute in the mode and at the precision of their own session
        {&plain, {"[1,2;4,5]/3", "0.33333333\t0.66666667\t\n1.33333333\t1.66666667"}},
        {&changed, {"[1,2;4,5]/3", "1|3\t2|3\t\n4|3\t5|3"}},
        {&changed, {":mode numerical", ""}},
        {&changed, {"setprecision(12)", ""}},
        {&plain, {"inv([1,2;4,5])", "-1.66666667\t0.66666667"}},
        {&changed, {"inv([1,2;4,5])", "-1.666666666667\t0.666666666667"}},
        {&plain, {"det([1,2;4,5]/7)", "out> -0.06122449\n"}},
        {&changed, {"det([1,2;4,5]/7)", "out> -0.061224489796\n"}},
        // a limit reads its own variable for the command alone
        {&changed, {":mode polyn", ""}},
        {&plain, {":mode polyn", ""}},
        {&plain, {"lim(1/t,t,inf)", "result> 0\n"}},
        {&changed, {"(t+1)^2", "out> t^2+2t^1+1\n"}},
        {&plain, {"(x+1)^2", "out> x^2+2x^1+1\n"}},
    };
    // Each line's answer beside the answer a calculator of its own gives to the same lines.
    Calculator changedAlone, plainAlone;
    for (const auto &[calculator, row] : turns) {
        Calculator &alone = calculator == &changed ? changedAlone : plainAlone;
        captureStdout([&] { processInputLine(row.typed, alone); });
        const std::string expected = shownText(alone);
        captureStdout([&] { processInputLine(row.typed, *calculator); });
        EXPECT_EQ(shownText(*calculator), expected) << "typed: " << row.typed;
        if (!row.shown.empty()) {
            EXPECT_NE(expected.find(row.shown), std::string::npos) << row.typed << ": " << expected;
        }
    }
}

TEST(Session, SessionFiles) {
    Calculator calculator;
    calculator.closeSessionFiles(); // none set: nothing happens
    calculator.outputFile = std::tmpfile();
    ASSERT_NE(calculator.outputFile, nullptr);
    calculator.closeSessionFiles();
    EXPECT_EQ(calculator.outputFile, nullptr);
    calculator.closeSessionFiles(); // a second close finds nothing to close
}

TEST(Session, ScriptMachineRestarts) {
    Calculator calculator;
    // Each restart frees the state before it (the leak check at exit sees any that is lost).
    for (int i = 0; i < 5; i++) {
        vm_set_error_report(1);
        kscriptResetVM();
        EXPECT_TRUE(vm_ready());
        EXPECT_EQ(vm_error_report(), 0);
    }
    kscriptFreeVM();
    EXPECT_FALSE(vm_ready());
    kscriptFreeVM(); // freeing a freed machine does nothing
    kscriptResetVM();
    EXPECT_TRUE(vm_ready());
}

} // namespace
