// E, DetExpansion and CofactorMatrix as transcripts: the typed call, the answer, and the
// matrix variables left behind.
#include <gtest/gtest.h>

#include "calculator_test_support.h"
#include "handlers/matrix_commands.h"
#include "matrix_test_support.h"
#include "tools.h"

namespace {

using Handler = void (*)(Calculator &);

struct Row {
    const char *line;
    std::string shown;
};

class ElementaryCommands : public ::testing::Test {
  protected:
    // Defines 2x2 A, 3x3 M holding 1 to 9, 3x3 Z and 2x3 W. Z has zero cells at (1,1), (1,3) and
    // (2,3), and "0.0" at (2,3) stays as typed. W is not square, so the handlers' not-square
    // refusal can be reached.
    void SetUp() override {
        calculator.setOperatorChars();
        defineMatrix(calculator, "A", {"1", "2", "3", "4"}, 2, 2);
        defineMatrix(calculator, "M", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 3, 3);
        defineMatrix(calculator, "Z", {"0", "2", "0", "-5", "1", "0.0", "3", "1", "1"}, 3, 3);
        defineMatrix(calculator, "W", {"1", "2", "3", "4", "5", "6"}, 2, 3);
        // k is an int entry written straight into the variables, so the handlers meet a name that
        // is no matrix; the expected answer for it is the heading and an empty line.
        SymbolEntry &k = calculator.variables["k"];
        k.typeName = "int";
        k.name = "k";
        k.valueText = "4";
    }
    // The line as typed goes to the input line; the command text has its blanks removed.
    void run(Handler handler, const std::vector<Row> &rows) {
        for (const Row &row : rows) {
            calculator.inputLine = row.line;
            std::string command = row.line;
            deleteBlanks(command);
            calculator.commandText = command;
            // Every expected text lacks "stale answer", so each handler must clear
            // calculator.output before writing; a handler that appends would fail every row.
            calculator.output << "stale answer";
            // Nothing may reach stdout; the whole answer has to land in calculator.output, which
            // the next line compares.
            EXPECT_EQ(captureStdout([&] { handler(calculator); }), "") << row.line;
            EXPECT_EQ(calculator.output.str(), row.shown) << row.line;
        }
    }
    // One calculator serves every row of a test, so matrices stored by earlier rows stay visible
    // to later rows and checks, and E's counter accumulates across rows.
    Calculator calculator;
};

const std::string heading = "Elementary matrix>\n\n";
// The answer when the typed text fits no accepted form; it replaces the command's heading rather
// than following it.
const std::string shapeHint = "hint> the input is wrong.\n\n------------------------\n\n>> ";
// Refusal text for a literal that holds a bracket inside its outer pair, built around the literal
// as typed.
std::string nestedLiteral(const std::string &literal) {
    return "hint> " + literal +
           " is not a matrix literal: a bracket inside it is not a cell. Write the rows in one pair of brackets, such "
           "as [1,2;3,4].\n\n------------------------\n\n>> ";
}

// Each accepted call keeps its matrix under a name built from the arguments as typed. Commas
// become underscores, and a bracketed factor becomes "x" plus the counter, which rises only for
// factor forms: E(3,2(5)) twice gives E3_2x0 and E3_2x1, and after E2_1_2x2, E3_2_2x3 and
// E03_01_2x4 the counter is 5.
TEST_F(ElementaryCommands, ElementaryMatrices) {
    // The repeated E(3,2(5)) gets a fresh name, so a repeat never overwrites the first result.
    run(cmd_E, {
                   {"E(3,1,2)", heading + "0\t1\t0\t\n1\t0\t0\t\n0\t0\t1\t\n\n\n>> "},
                   {"E(3,2(5))", heading + "1\t0\t0\t\n0\t5\t0\t\n0\t0\t1\t\n\n\n>> "},
                   {"E(3,2(5))", heading + "1\t0\t0\t\n0\t5\t0\t\n0\t0\t1\t\n\n\n>> "},
                   {"E(2,1,2(1/2))", heading + "1\t1/2\t\n0\t1\t\n\n\n>> "},
                   // the addition form with i = j scales
                   {"E(3,2,2(7))", heading + "1\t0\t0\t\n0\t7\t0\t\n0\t0\t1\t\n\n\n>> "},
                   // exchanging a row with itself leaves the identity
                   {"E(2,2,2)", heading + "1\t0\t\n0\t1\t\n\n\n>> "},
                   {"E(03,01,2(-3|4))", heading + "1\t-3|4\t0\t\n0\t1\t0\t\n0\t0\t1\t\n\n\n>> "},
               });
    // Exchange forms such as E(3,1,2) carry no factor and so no counter suffix; leading zeros such
    // as "03" stay in the name.
    const std::pair<const char *, const char *> kept[] = {
        {"E3_1_2", "[0,1,0;1,0,0;0,0,1]"}, {"E3_2x0", "[1,0,0;0,5,0;0,0,1]"}, {"E3_2x1", "[1,0,0;0,5,0;0,0,1]"},
        {"E2_1_2x2", "[1,1/2;0,1]"},       {"E3_2_2x3", "[1,0,0;0,7,0;0,0,1]"}, {"E2_2_2", "[1,0;0,1]"},
        {"E03_01_2x4", "[1,-3|4,0;0,1,0;0,0,1]"},
    };
    for (auto [name, value] : kept) EXPECT_EQ(valueTextOf(calculator, name), value) << name;
    EXPECT_EQ(calculator.elementary_matrix_counter, 5);
}

// In E(0,1,1) the order 0 leaves no valid row, so i = 1 is reported; an index too long for a
// machine word is echoed digit for digit.
TEST_F(ElementaryCommands, ElementaryMatrixRefusals) {
    run(cmd_E, {
                   {"E(3,4,1)", "The index i: 4 is out of range.\n"},
                   {"E(3,1,0)", "The index j: 0 is out of range.\n"},
                   {"E(3,0(2))", "The index i: 0 is out of range.\n"},
                   {"E(0,1,1)", "The index i: 1 is out of range.\n"},
                   {"E(3,99999999999999999999,1)", "The index i: 99999999999999999999 is out of range.\n"},
                   // an order whose cells would not be held is refused before anything is built
                   {"E(257,1,2)", "error> E(): the order n is limited to 256.\n"},
                   {"E(99999999999999999999999,1,2(3))", "error> E(): the order n is limited to 256.\n"},
                   // no form: the shape hint
                   {"E(3, 1, 2)", shapeHint},
                   {"E(3,1,2(x))", shapeHint},
                   {"E(3,1,2(5)", shapeHint},
                   {"E(3,1,2)x", shapeHint},
                   {"E(3,a,2)", shapeHint},
                   {"E(3,1,2,4)", shapeHint},
                   {"E()", shapeHint},
               });
    // No refusal uses a counter value, not even factor forms such as E(3,0(2)), and the order
    // limit is checked before any matrix is stored.
    EXPECT_EQ(calculator.elementary_matrix_counter, 0);
    EXPECT_EQ(valueTextOf(calculator, "E257_1_2"), "(none)");
}

// Unlike the shape hint, this heading also leads index, type and not-square refusals.
const std::string expansion = "expansion>\n\n";

// "r" or "c" plus an index picks the line to expand along; each nonzero cell gives a term and
// stores its minor under the matrix name, the row, "_" and the column. An index keeps its digits
// as typed, so r02 names M02_1 and writes (02+1). A column index that is out of range is still
// reported as "index i".
TEST_F(ElementaryCommands, DetExpansion) {
    run(cmd_DetExpansion,
        {
            {"DetExpansion(A,r1)", expansion + "1*(-1)^(1+1)*|A1_1| + 2*(-1)^(1+2)*|A1_2| \nwhere\n\n"
                                               "A1_1:\n------------\n4\t\n\nA1_2:\n------------\n3\t\n\n\n>> "},
            {"DetExpansion(A,c2)", expansion + "2*(-1)^(1+2)*|A1_2| + 4*(-1)^(2+2)*|A2_2| \nwhere\n\n"
                                               "A1_2:\n------------\n3\t\n\nA2_2:\n------------\n1\t\n\n\n>> "},
            // zero cells have no term, the " + " of a later term stays
            {"DetExpansion(Z,r1)",
             expansion + " + 2*(-1)^(1+2)*|Z1_2| \nwhere\n\nZ1_2:\n------------\n-5\t0.0\t\n3\t1\t\n\n\n>> "},
            {"DetExpansion(Z,r2)", expansion + "(-5)*(-1)^(2+1)*|Z2_1| + 1*(-1)^(2+2)*|Z2_2| \nwhere\n\n"
                                               "Z2_1:\n------------\n2\t0\t\n1\t1\t\n\n"
                                               "Z2_2:\n------------\n0\t0\t\n3\t1\t\n\n\n>> "},
            // every term after the first ends in "| ", and the next begins with " + "
            {"DetExpansion(M,r02)", expansion + "4*(-1)^(02+1)*|M02_1| + 5*(-1)^(02+2)*|M02_2|  + "
                                                "6*(-1)^(02+3)*|M02_3| \nwhere\n\n"
                                                "M02_1:\n------------\n2\t3\t\n8\t9\t\n\n"
                                                "M02_2:\n------------\n1\t3\t\n7\t9\t\n\n"
                                                "M02_3:\n------------\n1\t2\t\n7\t8\t\n\n\n>> "},
            {"DetExpansion(M,r0)", expansion + "The index i: 0 is out of range.\n\n>> "},
            {"DetExpansion(M,c9)", expansion + "The index i: 9 is out of range.\n\n>> "},
            {"DetExpansion(M,r99999999999999999999)",
             expansion + "The index i: 99999999999999999999 is out of range.\n\n>> "},
            // no row or column: the shape hint alone
            {"DetExpansion(M,x1)", shapeHint},
            {"DetExpansion(M,r)", shapeHint},
            {"DetExpansion(M,r1x)", shapeHint},
            {"DetExpansion(M)", shapeHint},
            {"DetExpansion(B,r1)", expansion + "B\n"},
            {"DetExpansion(k,r1)", expansion + "\n>> "},
            // a minor of a matrix that is not square would read past its cells
            {"DetExpansion(W,r1)", expansion + "error> DetExpansion(): the matrix is not square.\n\n>> "},
            // a literal reaches the expansion whole with one column
            {"DetExpansion([5],r1)",
             expansion + ">> __Matrix__\n5\t\n\n---------------------\n>>5*(-1)^(1+1)*|__Matrix__1_1|\nwhere\n\n"
                         "__Matrix__1_1:\n------------\n\n"},
            {"DetExpansion([5;6],r1)", expansion + ">> __Matrix__\n5\t\n6\t\n\n---------------------\n>>"
                                                   "error> DetExpansion(): the matrix is not square.\n"},
            {"DetExpansion([5],r2)",
             expansion + ">> __Matrix__\n5\t\n\n---------------------\n>>The index i: 2 is out of range.\n"},
            {"DetExpansion([[5]],r1)", expansion + nestedLiteral("[[5]]")},
        });
    // [1,2;3,4] without row 1 and column 1 leaves [4]. Z1_2 keeps the cell text "0.0", and Z1_1
    // was never stored because Z's (1,1) cell is zero and gets no term.
    EXPECT_EQ(valueTextOf(calculator, "A1_1"), "[4]");
    EXPECT_EQ(valueTextOf(calculator, "Z1_2"), "[-5,0.0;3,1]");
    EXPECT_EQ(valueTextOf(calculator, "Z1_1"), "(none)");
    EXPECT_EQ(valueTextOf(calculator, "M02_3"), "[1,2;7,8]");
    // Big is stored with KV_Matrix(33, "1"), and the expected answer is the refusal naming 32 as
    // the limit on the order.
    storeMatrixVariable(calculator, "Big", KV_Matrix(33, "1"));
    run(cmd_DetExpansion,
        {{"DetExpansion(Big,r1)", expansion + "error> DetExpansion(): the order of the matrix is limited to 32.\n\n>> "}});
}

// Here the minor's name puts "_" after the matrix name (M_2_3). "x" as an index is read as 0, and
// an index past the machine word is reported as 9223372036854775807 while the heading echoes it as
// typed.
TEST_F(ElementaryCommands, CofactorMatrix) {
    // Same text as shapeHint: the malformed calls get no "cofactor matrix" heading.
    const std::string wrong = "hint> the input is wrong.\n\n------------------------\n\n>> ";
    run(cmd_CofactorMatrix,
        {
            {"CofactorMatrix(M,2,3)", "cofactor matrix at (2,3) :\n\n1\t2\t\n7\t8\t\n\n>> "},
            {"CofactorMatrix(M,-1,2)", "cofactor matrix at (-1,2) :\n\nThe index i: -1 is out of range.\n\n>> "},
            {"CofactorMatrix(M,2,4)", "cofactor matrix at (2,4) :\n\nThe index j: 4 is out of range.\n\n>> "},
            {"CofactorMatrix(M,x,1)", "cofactor matrix at (x,1) :\n\nThe index i: 0 is out of range.\n\n>> "},
            {"CofactorMatrix(M,99999999999999999999,1)",
             "cofactor matrix at (99999999999999999999,1) :\n\nThe index i: 9223372036854775807 is out of range.\n\n>> "},
            {"CofactorMatrix(M,2)", wrong},
            {"CofactorMatrix)M,1,2(", wrong},
            {"CofactorMatrix(B,1,1)", "cofactor matrix at (1,1) :\n\nB\n"},
            {"CofactorMatrix(k,1,1)", "cofactor matrix at (1,1) :\n\n\n>> "},
            {"CofactorMatrix(W,1,1)", "cofactor matrix at (1,1) :\n\nerror> CofactorMatrix(): the matrix is not square.\n\n>> "},
            {"CofactorMatrix([5],1,1)", "cofactor matrix at (1,1) :\n\n>> __Matrix__\n5\t\n\n---------------------\n>>"
                                        "the cofactor matrix at(1, 1) is:\n\n------------------------\n\n>> "},
            {"CofactorMatrix([5],1,2)", "cofactor matrix at (1,2) :\n\n>> __Matrix__\n5\t\n\n---------------------\n>>"
                                        "The index j: 2 is out of range.\n"},
            {"CofactorMatrix([[5]],1,1)", "cofactor matrix at (1,1) :\n\n" + nestedLiteral("[[5]]")},
        });
    // Deleting row 2 and column 3 of [1,2,3;4,5,6;7,8,9] leaves [1,2;7,8].
    EXPECT_EQ(valueTextOf(calculator, "M_2_3"), "[1,2;7,8]");
    VariableBase *minor = nullptr;
    ASSERT_TRUE(getMatrixVariable(calculator, "M_2_3", minor));
    // The stored minor's text is its determinant: 1*8 - 2*7 = -6.
    EXPECT_EQ(minor->getText(), "-6");
    // After the literal calls, __Matrix__ is left holding "[]\n", not the last literal.
    EXPECT_EQ(valueTextOf(calculator, "__Matrix__"), "[]\n");
}

}  // namespace
