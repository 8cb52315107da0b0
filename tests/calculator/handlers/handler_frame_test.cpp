// The frame the command handlers share: the cutting styles, the minus read back, the blocks,
// the checked integers, the family tables and what the terminal is shown.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>

#include "calculator_test_support.h"
#include "dispatch/command_lookup.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "tools.h"

namespace {

// Every hint and every answer block in these tests ends with this tail: two newlines, the rule,
// two newlines and the prompt.
const std::string kClosing = "\n\n" + texts::rule + "\n\n" + texts::prompt;

TEST(HandlerFrame, ParenArgumentCountsDepthAndIgnoresTheTail) {
    struct Row {
        const char *commandText;
        bool cut;
        const char *argument;
        std::string written;
    };
    const Row rows[] = {
        {"sqrt(4)", true, "4", ""},
        {"sqrt((1+2)*(3))", true, "(1+2)*(3)", ""},
        {"sqrt(9)+1)", true, "9", ""},
        {"sqrt()", true, "", ""},
        {"sqrt", false, "", "hint> the input is wrong (missing '(')." + kClosing},
        {"sqrt((4)", false, "", "hint> the input is wrong (missing ')' or mismatched parentheses)." + kClosing},
    };
    Calculator calculator;
    for (const Row &row : rows) {
        calculator.commandText = row.commandText;
        // The argument starts as "stale" so the check shows that it is overwritten on every row:
        // the failing rows expect it to be empty.
        std::string argument = "stale";
        // startAnswer empties calculator.output before each row, so row.written is compared with
        // that row's text alone.
        std::ostream &out = startAnswer(calculator);
        // getParenArgument reads commandText from the first "(" to the ")" that brings the depth
        // back to zero, and whatever follows is ignored: "sqrt(9)+1)" gives "9". In "sqrt((4)" the
        // depth never returns to zero, so the hint about ')' is written.
        EXPECT_EQ(getParenArgument(calculator, argument, out), row.cut) << row.commandText;
        EXPECT_EQ(argument, row.argument) << row.commandText;
        EXPECT_EQ(calculator.output.str(), row.written) << row.commandText;
    }
}

TEST(HandlerFrame, ClosedRestFirstBracketAndWholeBracket) {
    struct Row {
        const char *text;
        Close close;
        bool cut;
        const char *argument;
    };
    // With Close::First the rest ends at the ")" that closes the call, and nothing may follow it
    // ("f((1)*2)x)" fails on "x)"). With Close::Last the text must end in ")", and the rest runs
    // up to that final ")". The row "1)" shows that text with no "(" is all rest.
    const Row rest[] = {
        {"f(1,2)", Close::First, true, "1,2"},
        {"f(1,(2))", Close::First, true, "1,(2)"}, // the ")" that closes the call
        {"f((1)*2)x)", Close::First, false, ""},
        {"f(1)(2)", Close::First, false, ""},
        {"f(1,(2))", Close::Last, true, "1,(2)"},
        {"f()", Close::First, true, ""},
        {"f(1)x", Close::Last, false, ""},
        {"f(1", Close::Last, false, ""},
        {"1)", Close::Last, true, "1"}, // no "(": the whole text is the rest
    };
    for (const Row &row : rest) {
        std::string argument;
        EXPECT_EQ(closedRest(row.text, argument, row.close), row.cut) << row.text;
        // The argument is checked only when the cut succeeds, because these rows fix nothing about
        // it after a refusal.
        if (row.cut) {
            EXPECT_EQ(argument, row.argument) << row.text;
        }
    }
    struct Pair {
        const char *text;
        bool cut;
        const char *argument;
    };
    // firstBracketArgument takes the inside of the first bracket pair and ignores the rest; "f(12"
    // shows that a missing ")" runs to the end of the text. A ")" before any "(", or no "(" at
    // all, is refused.
    const Pair first[] = {{"f(1)+(2)", true, "1"}, {"f(12", true, "12"}, {"f)(1)", false, ""}, {"f1)", false, ""}};
    for (const Pair &row : first) {
        std::string argument;
        EXPECT_EQ(firstBracketArgument(row.text, argument), row.cut) << row.text;
        if (row.cut) {
            EXPECT_EQ(argument, row.argument) << row.text;
        }
    }
    std::string argument;
    // When the third argument is true, the bracket has to close at the very end of the text, so
    // "len(ab)x" is refused. When it is false, the same tail is ignored, as "sin(ab)x" shows.
    EXPECT_TRUE(wholeBracketArgument("len(a(b)c)", argument, true));
    EXPECT_EQ(argument, "a(b)c");
    EXPECT_FALSE(wholeBracketArgument("len(ab)x", argument, true));
    EXPECT_TRUE(wholeBracketArgument("sin(ab)x", argument, false));
    EXPECT_EQ(argument, "ab");
    EXPECT_FALSE(wholeBracketArgument("len)(", argument, false));
}

TEST(HandlerFrame, TwoArguments) {
    struct Row {
        const char *text;
        Close close;
        bool cut;
        const char *first;
        const char *second;
    };
    // The comma that splits the two arguments is the first one at depth one. In "f(g(1,2),3)x)"
    // the comma inside g is skipped. First then stops at the ")" that closes f, which gives "3",
    // while Last runs to the final ")", which gives "3)x". If no comma is found at depth one, as
    // in "f(g(1,2))" or "f(7)", the split fails. "f(,)" succeeds with two empty arguments.
    const Row rows[] = {
        {"f(7,2)", Close::First, true, "7", "2"},
        {"f(7,2", Close::First, true, "7", "2"},     // a missing ")" runs to the end
        {"f(7,(2))", Close::Last, true, "7", "(2)"}, // sqrtn's last ")"
        {"f(7,(2))", Close::First, true, "7", "(2)"},
        {"f(g(1,2),3)x)", Close::First, true, "g(1,2)", "3"}, // commas and ")" of an inner call
        {"f(g(1,2),3)x)", Close::Last, true, "g(1,2)", "3)x"},
        {"f(g(1,2))", Close::First, false, "", ""},
        {"f(7)", Close::First, false, "", ""},
        {"f(7),2", Close::First, false, "", ""},
        {"f7,2)", Close::First, false, "", ""},
        {"f(,)", Close::First, true, "", ""},
    };
    for (const Row &row : rows) {
        std::string first, second;
        EXPECT_EQ(twoArguments(row.text, first, second, row.close), row.cut) << row.text;
        if (!row.cut) continue;
        EXPECT_EQ(first, row.first) << row.text;
        EXPECT_EQ(second, row.second) << row.text;
    }
}

TEST(HandlerFrame, ItemListAndBoundParameters) {
    Calculator calculator;
    std::vector<std::string> items;
    // The ellipsis is filled in: "3,4,...,7" becomes the five items 3 through 7.
    ASSERT_TRUE(itemList(calculator, "3,4,...,7", items));
    EXPECT_EQ(items, (std::vector<std::string>{"3", "4", "5", "6", "7"}));

    std::vector<std::string> values;
    calculator.commandText = "gcd(12,18)";
    ASSERT_TRUE(boundParameters(calculator, "gcd", values, startAnswer(calculator)));
    EXPECT_EQ(values, (std::vector<std::string>{"12", "18"}));
    calculator.commandText = "gcd(12)";
    ASSERT_TRUE(boundParameters(calculator, "gcd", values, startAnswer(calculator)));
    // With one argument given, gcd's second parameter is bound to an empty string. The same vector
    // is reused, and this result shows it is replaced, not appended to.
    EXPECT_EQ(values, (std::vector<std::string>{"12", ""}));
    calculator.commandText = "gcd(1,2,3)";
    EXPECT_FALSE(boundParameters(calculator, "gcd", values, startAnswer(calculator)));
    // Each failing call starts its answer again, so the output holds only the latest shape hint.
    EXPECT_EQ(calculator.output.str(), "hint> the input is wrong." + kClosing);
    calculator.commandText = "gcd(1,2)x";
    EXPECT_FALSE(boundParameters(calculator, "gcd", values, startAnswer(calculator)));
    EXPECT_EQ(calculator.output.str(),
              "hint> the input is wrong." + kClosing);
    calculator.commandText = "gcd(1,2";
    EXPECT_FALSE(boundParameters(calculator, "gcd", values, startAnswer(calculator)));
    EXPECT_EQ(calculator.output.str(),
              "hint> the input is wrong." + kClosing);
}

TEST(HandlerFrame, MinusReadBack) {
    struct Row {
        const char *argument;
        size_t minLength;
        bool readBack;
        const char *kept;
        const char *cut;
    };
    // An argument that starts with "0-" and has at least minLength characters gets its minus back.
    // readBackMinus drops only the "0" ("0-2.5" becomes "-2.5"), while cutMinus drops "0-" too
    // ("2.5"). With "0-", minLength 3 is too long, so nothing changes, but 2 is not. "10-2" and ""
    // do not start with "0-".
    const Row rows[] = {
        {"0-2.5", 3, true, "-2.5", "2.5"},
        {"0-", 3, false, "0-", "0-"},
        {"0-", 2, true, "-", ""},
        {"10-2", 3, false, "10-2", "10-2"},
        {"", 3, false, "", ""},
    };
    for (const Row &row : rows) {
        std::string kept = row.argument, cut = row.argument;
        EXPECT_EQ(readBackMinus(kept, row.minLength), row.readBack) << row.argument;
        EXPECT_EQ(cutMinus(cut, row.minLength), row.readBack) << row.argument;
        EXPECT_EQ(kept, row.kept) << row.argument;
        EXPECT_EQ(cut, row.cut) << row.argument;
    }
}

TEST(HandlerFrame, Blocks) {
    struct Row {
        std::function<void(std::ostream &)> write;
        std::string text;
    };
    const Row rows[] = {
        {[](std::ostream &o) { writeAnswer(o, "7"); }, "out> 7\n\n" + texts::rule + "\n\n>> "},
        {[](std::ostream &o) { writeClosingBlock(o); }, "\n" + texts::rule + "\n\n>> "},
        // the zero normalisation writes before a minus is not shown: the hint quotes -255
        {[](std::ostream &o) { writeHint(o, "0-255", Hint::NotDecimalInteger); },
         "hint> -255 is not a decimal integer." + kClosing},
        {[](std::ostream &o) { writeHint(o, "(0-2)*3", "1~0-4", Hint::NonDigit); },
         "hint> (-2)*3 or 1~-4 contains non digit char." + kClosing},
        // an argument whose evaluation was refused: the refusal alone
        {[](std::ostream &o) { writeHint(o, "Warning> n is too big.", Hint::NotDecimalInteger); },
         "Warning> n is too big." + kClosing},
        {[](std::ostream &o) { writeHint(o, "a", "b", Hint::NonDigit); }, "hint> a or b contains non digit char." + kClosing},
        {[](std::ostream &o) { writeHint(o, "f", Hint::InvalidFunctionName); },
         "hint> f is invalid function name." + kClosing},
        {[](std::ostream &o) { writeHint(o, "x", Hint::NotPolynomialOfX); }, "hint> x is NOT a polynomial of x" + kClosing},
        {[](std::ostream &o) { writeShapeHint(o); }, "hint> the input is wrong." + kClosing},
        {[](std::ostream &o) { writeComparisonFailure(o, "2", "5"); }, "Error: 2 is less than 5." + kClosing},
        {[](std::ostream &o) { writeUsageLine(o, "sort(num1,num2,num3,...,numK)"); },
         "syntax> sort(num1,num2,num3,...,numK)\n"},
    };
    for (const Row &row : rows) {
        // Each row writes to a stream of its own, so one row's text never reaches the next row's
        // check.
        std::ostringstream out;
        row.write(out);
        EXPECT_EQ(out.str(), row.text);
    }
    // Every hint has its own message.
    std::set<std::string_view> messages;
    // The loop takes every Hint value from 0 to InvalidFunctionName. A set keeps only distinct
    // texts, so its size equals that count only if no two hints share a message.
    for (int h = 0; h <= int(Hint::InvalidFunctionName); h++) messages.insert(hintMessage(Hint(h)));
    EXPECT_EQ(messages.size(), size_t(Hint::InvalidFunctionName) + 1);
}

TEST(HandlerFrame, BoundedIntegerIsChecked) {
    struct Row {
        const char *argument;
        bool read;
        int64_t value;
    };
    std::ostringstream shown;
    writeRangeHint(shown, "99999999999", 1, 100000);
    EXPECT_EQ(shown.str(), "hint> 99999999999 is out of range: an integer from 1 to 100000 is needed here." + kClosing);
    const Row rows[] = {
        {"36", true, 36}, {"036", true, 36}, {"1", false, 0}, {"37", false, 0}, {"", false, 0},
        {"99999999999", false, 0}, {"18446744073709551617", false, 0}, {"1.5", false, 0}, {"0-3", false, 0},
    };
    for (const Row &row : rows) {
        std::ostringstream out;
        int64_t value = -1;
        EXPECT_EQ(boundedInteger(out, row.argument, 2, 36, value), row.read) << row.argument;
        if (row.read) {
            EXPECT_EQ(value, row.value);
            EXPECT_EQ(out.str(), "");
        } else {
            // After a refusal the value is left as it was, -1 here, and nothing is stored.
            EXPECT_EQ(value, -1) << row.argument;
            // The expected hint is the range message with its first seven characters dropped,
            // after "hint> ", and then the closing tail.
            EXPECT_EQ(out.str(), "hint> " + integerRangeMessage(row.argument, 2, 36).substr(7) + kClosing);
        }
    }
}

TEST(HandlerFrame, StartAnswerReplacesTheOutput) {
    Calculator calculator;
    calculator.output << "earlier answer";
    // The fail bit is set on purpose. writeAnswer still writes "out> 1" afterwards, so startAnswer
    // both empties the text and clears the stream's state.
    calculator.output.setstate(std::ios::failbit);
    writeAnswer(startAnswer(calculator), "1");
    EXPECT_EQ(calculator.output.str(), "out> 1" + kClosing);
}

// A command's answer shows everything written for the line, the engine's stream first.
TEST(HandlerFrame, EngineLinesGoBeforeTheAnswer) {
    Calculator calculator;
    calculator.output << "out> 6\n";
    calculator.core.outStream << "step ∞\n";
    // The engine's text is moved in front of what the command wrote, and the engine stream is
    // emptied. A multi-byte character such as ∞ passes through unchanged.
    putEngineLinesFirst(calculator);
    EXPECT_EQ(calculator.output.str(), "step ∞\nout> 6\n");
    EXPECT_EQ(calculator.core.outStream.str(), "");
    // A second call finds the engine stream empty and leaves the output unchanged.
    putEngineLinesFirst(calculator);
    EXPECT_EQ(calculator.output.str(), "step ∞\nout> 6\n");
}

// Every row of a family is a built-in command, found by its name, and no name is in two
// families: the gathered list holds each row once.
TEST(CommandFamilies, EveryRowIsOneBuiltinCommand) {
    std::set<std::string> seen;
    // Each family is a function that returns its rows. Every row's name has to be new to the set,
    // and find_builtin_command has to return the same handler and help. Equal sizes at the end
    // mean the families together cover builtin_commands exactly once.
    for (CommandFamily family : kCommandFamilies)
        for (const BuiltinCommand &row : family()) {
            EXPECT_TRUE(seen.insert(row.name).second) << row.name << " is in two families";
            EXPECT_NE(row.handler, nullptr) << row.name;
            const BuiltinCommand *found = find_builtin_command(row.name);
            ASSERT_NE(found, nullptr) << row.name;
            EXPECT_EQ(found->handler, row.handler) << row.name;
            EXPECT_EQ(found->help, row.help) << row.name;
        }
    EXPECT_EQ(seen.size(), builtin_commands().size());
}

} // namespace
