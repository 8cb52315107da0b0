// Transcripts of assignment lines, and the typed variables they leave in the table.
#include <gtest/gtest.h>

#include <cmath>

#include "calculator_test_support.h"
#include "matrix/matrix.h"
#include "variables/symbol_table.h"

namespace {

// The rule line that closes each stored-variable echo; stored adds the prompt after it.
const std::string rule = "--------------------";
const std::string stored = rule + "\n" + texts::prompt; // the end of most assignments

// A matrix literal assigned: the literal as it is kept, then the cells.
std::string matrixStored(const std::string &literal, const std::string &cells) {
    // Assigning a literal echoes the input value line with the literal in its kept form, then the
    // rule, a blank line and the cells, each followed by a tab.
    return "input value> " + literal + "\n" + rule + "\n\n" + cells + "\n" + stored;
}

// The echo of a double assignment: the header rule, type and name lines, then the value as shown,
// which keeps the digits typed, so 5. shows as 5 and .5 as 0.5.
std::string doubleBlock(const std::string &name, const std::string &shown) {
    return "----------------------------\n type: double\n name: " + name + "\nvalue: " + shown + "\n" + stored;
}

// The entry of a name, with the value of its typed variable.
struct Expected {
    std::string typeName;
    std::string valueText;
    std::string text;
};

// After the strings, checks that exactly one slot is filled: the one at the entry's own type code.
void expectEntry(Calculator &calculator, const std::string &name, const Expected &expected) {
    auto it = calculator.variables.find(name);
    ASSERT_NE(it, calculator.variables.end()) << name;
    const SymbolEntry &entry = it->second;
    EXPECT_EQ(entry.typeName, expected.typeName) << name;
    EXPECT_EQ(entry.name, name);
    EXPECT_EQ(entry.valueText, expected.valueText) << name;
    EXPECT_EQ(entry.text, expected.text) << name;
    for (int code = 0; code < kTypeCount; code++)
        EXPECT_EQ(entry.slots[size_t(code)] != nullptr, code == entry.typeCode) << name << " slot " << code;
}

// Each test gets its own Calculator, with operator characters set before any line is read.
class Assignments : public ::testing::Test {
  protected:
    Assignments() { calculator.setOperatorChars(); }
    Calculator calculator;
};

// Integers become int variables and anything with a point becomes a double, whatever the sign or
// size; leading zeros drop from the echo.
TEST_F(Assignments, NumbersByTheirForm) {
    expectTranscript(calculator, {
                                     {"a=123", "123\n" + stored},
                                     {"b=-1.25", doubleBlock("b", "-1.25")},
                                     {"d=.5", doubleBlock("d", "0.5")},
                                     {"e=5.", doubleBlock("e", "5")},
                                     {"f=0.1234567", doubleBlock("f", "0.1234567")},
                                     // int variables keep the low 32 bits; the value text keeps the
                                     // digits, and the echo is the number assigned
                                     {"g=4294967297", "4294967297\n" + stored},
                                     {"h=2147483648", "2147483648\n" + stored},
                                     {"k=12345678901234567890123", "12345678901234567890123\n" + stored},
                                     {"m=007", "7\n" + stored},
                                     // a sign does not change the type: a negative integer is an int,
                                     // kept in brackets as a negative double is; a zero has no sign
                                     {"n=-5", "-5\n" + stored},
                                     {"y=-4294967297", "-4294967297\n" + stored},
                                     {"z=-0", "0\n" + stored},
                                     {"v=-0.0", doubleBlock("v", "0.0")},
                                 });
    // A negative value is kept in brackets in valueText, and the text field stays empty for
    // numbers.
    expectEntry(calculator, "a", {"int", "123", ""});
    EXPECT_EQ(calculator.variables.at("a").slotAs<int>(kIntType)->getValue(), 123);
    expectEntry(calculator, "b", {"double", "(-1.25)", ""});
    EXPECT_EQ(calculator.variables.at("b").slotAs<double>(kDoubleType)->getValue(), -1.25);
    EXPECT_EQ(calculator.variables.at("b").slotAs<double>(kDoubleType)->getText(), "(-1.25)");
    expectEntry(calculator, "g", {"int", "4294967297", ""});
    // 4294967297 is 2^32 + 1, so its low 32 bits hold 1.
    EXPECT_EQ(calculator.variables.at("g").slotAs<int>(kIntType)->getValue(), 1);
    expectEntry(calculator, "n", {"int", "(-5)", ""});
    EXPECT_EQ(calculator.variables.at("n").slotAs<int>(kIntType)->getValue(), -5);
    expectEntry(calculator, "y", {"int", "(-4294967297)", ""});
    // -4294967297 has low 32 bits 0xFFFFFFFF in two's complement, so the int holds -1.
    EXPECT_EQ(calculator.variables.at("y").slotAs<int>(kIntType)->getValue(), -1);
    expectEntry(calculator, "z", {"int", "0", ""});
    // Arithmetic uses the kept digits, not the cut-down int: y+1 gives -4294967296 rather than 0.
    expectTranscript(calculator, {{"y+1", texts::scriptAnswer("-4294967296")}, {"n*n", texts::scriptAnswer("25")}});
}

TEST_F(Assignments, LongDecimalsKeepTheirValue) {
    // More digits than a 64-bit integer holds: the value is still the number typed.
    expectTranscript(calculator, {
                                     {"p=3.14159265358979323846264338327950288", doubleBlock("p", "3.14159265358979323846264338327950288")},
                                     {"q=123456789012345678901234567890.5", doubleBlock("q", "123456789012345678901234567890.5")},
                                 });
    // The double is the one nearest to the typed digits; EXPECT_DOUBLE_EQ allows a few units in
    // the last place.
    EXPECT_DOUBLE_EQ(calculator.variables.at("p").slotAs<double>(kDoubleType)->getValue(), 3.141592653589793);
    EXPECT_DOUBLE_EQ(calculator.variables.at("q").slotAs<double>(kDoubleType)->getValue(), 1.2345678901234568e29);
    // A 1 followed by 400 zeros is beyond the largest double, so only the echo is checked, and it
    // repeats the digits typed after r=.
    std::string huge = "r=1" + std::string(400, '0') + ".5";
    expectTranscript(calculator, {{huge, doubleBlock("r", huge.substr(2))}});
}

TEST_F(Assignments, Matrices) {
    // Spaces between cells become commas in the kept literal.
    expectTranscript(calculator, {{"A=[1 2;3 4]", matrixStored("[1,2;3,4]", "1\t2\t\n3\t4\t\n")}});
    expectEntry(calculator, "A", {"matrix", "[1,2;3,4]", ""});
    const auto *matrix = calculator.variables.at("A").slotAs<KV_Matrix>(kMatrixType);
    // The matrix holds its four cells as text, with dimensions 2 and 2.
    EXPECT_EQ(matrix->getValue(), KV_Matrix(std::vector<std::string>{"1", "2", "3", "4"}, 2, 2));
    EXPECT_EQ(matrix->getText(), "[1,2;3,4]");
    // A copy: its value text is the literal of the matrix.
    expectTranscript(calculator, {{"N=A", rule + "\n\n" + texts::prompt}});
    expectEntry(calculator, "N", {"matrix", "[1,2;3,4]", ""});
    EXPECT_EQ(calculator.variables.at("N").slotAs<KV_Matrix>(kMatrixType)->getValue(), matrix->getValue());
    // A literal still open at the end of the line is closed there.
    expectTranscript(calculator, {{"B=[5 6", matrixStored("[5,6]", "5\t6\t\n")}});
    expectEntry(calculator, "B", {"matrix", "[5,6]", ""});
}

// Copies keep the type and digits of their source: a copied double echoes theVarName and __value__
// lines instead of the double block, and h keeps all of 4294967297.
TEST_F(Assignments, CopiesOfVariables) {
    expectTranscript(calculator, {
                                     {"a=7", "7\n" + stored},
                                     {"b=3.0", doubleBlock("b", "3.0")},
                                     {"c=b", "theVarName is c\n__value__ is 3.0\n" + stored},
                                     {"d=a", "7\n" + stored},
                                     // a copy keeps the number whole, not what the int or double holds
                                     {"g=4294967297", "4294967297\n" + stored},
                                     {"h=g", "4294967297\n" + stored},
                                     {"p=-0.12345678", doubleBlock("p", "-0.12345678")},
                                     {"q=p", "theVarName is q\n__value__ is -0.12345678\n" + stored},
                                 });
    // c keeps the unbracketed 3.0, while the negative copy q keeps its brackets.
    expectEntry(calculator, "c", {"double", "3.0", ""});
    expectEntry(calculator, "d", {"int", "7", ""});
    expectEntry(calculator, "h", {"int", "4294967297", ""});
    expectEntry(calculator, "q", {"double", "(-0.12345678)", ""});
}

TEST_F(Assignments, SelfAssignmentKeepsTheValue) {
    // The copy is made before the old variable goes.
        expectTranscript(calculator, {
                                         {"a=42", "42\n" + stored},
                                         {"a=a", "42\n" + stored},
                                         {"x=2.5", doubleBlock("x", "2.5")},
                                         {"x=x", "theVarName is x\n__value__ is 2.5\n" + stored},
                                         {"M=[1 2]", matrixStored("[1,2]", "1\t2\t\n")},
                                         {"M=M", rule + "\n\n" + texts::prompt},
                                     });
    // Each self-assignment leaves the type and value the variable had.
    expectEntry(calculator, "a", {"int", "42", ""});
    EXPECT_EQ(calculator.variables.at("a").slotAs<int>(kIntType)->getValue(), 42);
    expectEntry(calculator, "x", {"double", "2.5", ""});
    EXPECT_EQ(calculator.variables.at("x").slotAs<double>(kDoubleType)->getValue(), 2.5);
    expectEntry(calculator, "M", {"matrix", "[1,2]", ""});
}

// Each assignment replaces the entry and its type: int, then matrix, then double.
TEST_F(Assignments, ReplacingChangesTheType) {
        expectTranscript(calculator, {
                                         {"a=1", "1\n" + stored},
                                         {"a=[1 2]", matrixStored("[1,2]", "1\t2\t\n")},
                                         {"a=2.5", doubleBlock("a", "2.5")},
                                     });
    expectEntry(calculator, "a", {"double", "2.5", ""});
    // Replacing never adds an entry: one name, one entry.
    EXPECT_EQ(calculator.variables.size(), 1u);
}

// Lines refused for their name, or dropped without a word, return 0 and write only to the
// calculator's output stream, never to stdout.
TEST_F(Assignments, RefusedAndSilentLines) {
    const std::string badName = " The name of variable should not start with number.\n" + texts::prompt;
    struct Row {
        std::string line;
        int code;
        std::string output;
    };
    // A name starting with a digit is refused, even when written as a call; a doubled = or a
    // missing value leaves the output empty, while spaces around = still store the matrix.
    const Row rows[] = {
        {"2a=5", 0, badName},
        {"9=5", 0, badName},
        // A name written as a call lists its parts first.
        {"f(x,2)=[1]", 0, "fun> f\npara> \nx: \n2: \n" + badName},
        // A second "=" after the first, or no value: nothing is written.
        {"a==[1]", 0, ""},
        {"a=", 0, ""},
        {"A = [1 2]", 0, matrixStored("[1,2]", "1\t2\t\n")},
    };
    // A fresh calculator for each row, so no row sees the variables of another.
    for (const Row &row : rows) {
        Calculator fresh;
        // -7 is a code no row expects, so a call whose result never reaches code shows as a
        // mismatch.
        int code = -7;
        EXPECT_EQ(captureStdout([&] { code = fresh.dealWithInputCommand({row.line}); }), "") << row.line;
        EXPECT_EQ(code, row.code) << row.line;
        EXPECT_EQ(fresh.output.str(), row.output) << row.line;
    }
}

// With variables fixed, a defined name cannot be reassigned and no new name can be defined.
TEST_F(Assignments, FixedVariables) {
        expectTranscript(calculator, {{"a=5", "5\n" + stored},
                                      {"x=0.25", doubleBlock("x", "0.25")},
                                      {"M=[1 2;3 4]", matrixStored("[1,2;3,4]", "1\t2\t\n3\t4\t\n")}});
    // 1 locks the table; the 0 at the end unlocks it.
    calculator.core.setFixVariables(1);
    struct Row {
        std::string line;
        int code;
        std::string output;
    };
    const std::string defined = " has been defined. Try again.\n" + texts::prompt;
    // A refused reassignment returns 1 and shows the kept value; a refused new name returns 0.
    const Row rows[] = {
        {"a=6", 1, " The variable a" + defined + "5\n>> "},
        {"x=1.5", 1, " The variable x" + defined + "0.25\n>> "},
        {"M=[0]", 1, " The variable M" + defined + "1\t2\t\n3\t4\t\n\n>> "},
        {"b=1", 0, " The variables has been locked. We can not define new variable.\n" + texts::prompt},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(calculator.dealWithInputCommand({row.line}), row.code) << row.line;
        EXPECT_EQ(calculator.output.str(), row.output) << row.line;
    }
    // The refused lines left the table as it was.
    expectEntry(calculator, "a", {"int", "5", ""});
    EXPECT_EQ(calculator.variables.count("b"), 0u);
    calculator.core.setFixVariables(0);
    // Once unlocked, a is reassigned as usual.
    expectTranscript(calculator, {{"a=6", "6\n" + stored}});
}

} // namespace

namespace {

// Quoted text becomes a std::string variable kept in brackets in both valueText and text; words in
// it that name no variable are listed first.
TEST_F(Assignments, Strings) {
    // The names of the text that are no variables are listed first.
    expectTranscript(calculator, {
                                     {"s=\"hello\"", "Here are Undefined variables: hello, \n" + stored},
                                     // A string is copied like any other variable.
                                     {"t=s", stored},
                                     {"s=s", stored},
                                 });
    expectEntry(calculator, "s", {"std::string", "(hello)", "(hello)"});
    expectEntry(calculator, "t", {"std::string", "(hello)", "(hello)"});
    // The copy holds the bracketed string itself.
    EXPECT_EQ(calculator.variables.at("t").slotAs<std::string>(kStringType)->getValue(), "(hello)");
}

// A value that is neither a number, a matrix nor a quoted string is stored as a string, with its
// computed value shown beside it.
TEST_F(Assignments, ExpressionsKeptAsStrings) {
    auto block = [](const std::string &name, const std::string &value, const std::string &computed) {
        return "----------------------------\n type: std::string\n name: " + name + "\nvalue: " + value +
               "\nvalue_computed: " + computed + "\n" + stored;
    };
    expectTranscript(calculator, {
                                     {"d=1-2", block("d", "(1-2)", "-1")},
                                     {"w=word", "Here are Undefined variables: word, \n" + block("w", "(word)", "(word)")},
                                 });
    // The valueText of w wraps the kept (word) in a second pair of brackets, and its text field
    // stays empty.
    expectEntry(calculator, "w", {"std::string", "((word))", ""});
}

} // namespace
