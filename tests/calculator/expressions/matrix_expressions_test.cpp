// Expressions over matrix variables: what the evaluator writes after the interpreter's
// "\nout> " for each typed line (the standard output's lines first, then the answer), its
// result code, and the temporaries it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calculator_test_support.h"
#include "expr/evaluation.h"
#include "expressions/matrix_expressions.h"
#include "matrix_test_support.h"

namespace {

// The postfix text the interpreter hands over for a line in the current mode.
std::string postfixOf(Calculator &calculator, const std::string &line) {
    BigNumber bn;
    bn.setExpression(line);
    prepareExpression(bn);
    bool fractions = (calculator.core.getMode() & kFractionBit) != 0;
    bn.setExpression(fractions ? tokenizeSymbolicInfix(bn) : tokenizePolynInfix(bn));
    if (fractions) {
        ConvertFractionInfixToPostfix(bn);
        return InsertCommaInPostfix(bn);
    }
    ConvertPolynInfixToPostfix(bn);
    return InsertCommaInPolynPostfix(bn);
}

struct Row {
    const char *line;
    int code;
    const char *shown;
    const char *temporary; // a name the table holds afterwards, with its value text
    const char *value;
};

class MatrixExpressions : public ::testing::Test {
  protected:
    void SetUp() override {
        calculator.setOperatorChars();
        defineMatrix(calculator, "A", {"1", "2", "3", "4"}, 2, 2);
        defineMatrix(calculator, "B", {"5", "6", "7", "8"}, 2, 2);
        defineMatrix(calculator, "C", {"1", "2", "3", "4", "5", "6"}, 2, 3);
        defineMatrix(calculator, "D", {"1", "2", "3", "4", "5", "6"}, 2, 3);
        defineMatrix(calculator, "S", {"1", "2", "2", "4"}, 2, 2);
        defineMatrix(calculator, "A1", {"1.0", "2", "3", "4"}, 2, 2);
        calculator.variables["k"].typeName = "int";
        calculator.variables["k"].name = "k";
        calculator.variables["k"].valueText = "3";
        calculator.variables["n"].typeName = "int";
        calculator.variables["n"].name = "n";
        calculator.variables["n"].valueText = "-1";
    }
    void run(const Row *rows, size_t count) {
        for (size_t i = 0; i < count; i++) {
            const Row &row = rows[i];
            calculator.output.str("");
            std::string printed = captureStdout([&] {
                EXPECT_EQ(calculator.EvalMatrixPostfixExpression(postfixOf(calculator, row.line), calculator.output),
                          row.code)
                    << row.line;
            });
            EXPECT_EQ(printed + calculator.output.str(), row.shown) << row.line;
            if (row.temporary) {
                EXPECT_EQ(valueTextOf(calculator, row.temporary), row.value) << row.line;
            }
        }
    }
    Calculator calculator;
};

TEST_F(MatrixExpressions, DecimalMode) {
    const Row rows[] = {
        {"A+B", 1, "\n6\t8\t\n10\t12\t\n", "__tmpMatrixA_plus_B_0", "[6,8;10,12]"},
        // The same operation again: its result takes the temporary's place, no name is added.
        {"A+B", 1, "\n6\t8\t\n10\t12\t\n", "__tmpMatrixA_plus_B_0", "[6,8;10,12]"},
        {"B-A", 1, "\n4\t4\t\n4\t4\t\n", "__tmpMatrixB_minus_A_0", "[4,4;4,4]"},
        // the value of the whole is shown; the step's temporary is kept
        {"A+B*A", 1, "\n24\t36\t\n34\t50\t\n", "__tmpMatrixA_plus___tmpMatrixB_mul_A_0_0", "[24,36;34,50]"},
        {"(A+B)*A", 1, "\n30\t44\t\n46\t68\t\n", "__tmpMatrixA_plus_B_0", "[6,8;10,12]"},
        {"2*A", 1, "\n2\t4\t\n6\t8\t\n", "__tmpMatrix2_mul_A_0", "[2,4;6,8]"},
        {"A*2", 1, "\n2\t4\t\n6\t8\t\n", "__tmpMatrixA_mul_2_0", "[2,4;6,8]"},
        {"A*k", 1, "\n3\t6\t\n9\t12\t\n", "__tmpMatrixA_mul_k_0", "[3,6;9,12]"},
        {"x*A", 1, "\nx\t2*x\t\n3*x\t4*x\t\n", "__tmpMatrixx_mul_A_0", "[x,2*x;3*x,4*x]"},
        {"A^0", 1, "\n1\t0\t\n0\t1\t\n", "__tmpMatrixA_pow_0_0", "[1,0;0,1]"},
        {"A^3", 1, "\n37\t54\t\n81\t118\t\n", "__tmpMatrixA_pow_3_0", "[37,54;81,118]"},
        {"C^0", 1, "\n1\t0\t0\t\n0\t1\t0\t\n", "__tmpMatrixC_pow_0_0", "[1,0,0;0,1,0]"},
        {"A/2", 1, "\n0.5\t1\t\n1.5\t2\t\n", "__tmpMatrixA_div_2_0", "[0.5,1;1.5,2]"},
        // a value no decimal of the precision holds is kept exact and shown rounded
        {"A/3", 1, "\n0.33333333\t0.66666667\t\n1\t1.33333333\t\n", "__tmpMatrixA_div_3_0", "[1|3,2|3;1,4|3]"},
        {"A~A", 1, "\n0\t\n", "__tmpMatrixA_A_0", "[0]"},
        {"A~A1", -6, "", "__tmpMatrixA_A1_0", "(none)"},
        // no value, said (the answer was empty)
        {"A+2", 0, "The operation A + 2 has no matrix value.\n", "__tmpMatrixA_plus_2_0", "(none)"},
        {"A-2", 0, "The operation A - 2 has no matrix value.\n", nullptr, nullptr},
        {"A%B", 0, "The operation A % B has no matrix value.\n", nullptr, nullptr},
        {"k+k", 0, "The operation k + k has no matrix value.\n", nullptr, nullptr},
        // a product or quotient of two operands that are no matrices, a step of a longer line
        {"x*2*A", -3, "The operation x * 2 has no matrix value.\n", nullptr, nullptr},
        {"A*(2*x)", -3, "The operation 2 * x has no matrix value.\n", nullptr, nullptr},
        {"(1/x)*A", -4, "The operation 1 / x has no matrix value.\n", nullptr, nullptr},
        {"A+C", -1, "The two matrices are of inconsistent types.\n不同类型的矩阵无法相加\n", nullptr, nullptr},
        {"A-C", -2, "The two matrices are of inconsistent types.\n不同类型的矩阵无法相减\n", nullptr, nullptr},
        {"C*D", -3,
         "The number of columns of first matrix is NOT equal to the number of rows of the second matrix.\n"
         "第一个矩阵的列数不等于第二个矩阵的行数, 无法相乘\n",
         nullptr, nullptr},
        // Each refusal says why: no operation answers with nothing.
        {"C/D", -3,
         "The number of columns of first matrix is NOT equal to the number of rows of the second matrix.\n"
         "第一个矩阵的列数不等于第二个矩阵的行数, 无法相除\n",
         nullptr, nullptr},
        {"2^A", -5, "A power is a matrix to an integer power, such as A^2.\n", nullptr, nullptr},
        {"A^B", -5, "A power is a matrix to an integer power, such as A^2.\n", nullptr, nullptr},
        {"C^2", -5, "The matrix is not square: it has no powers but the 0th.\n", nullptr, nullptr},
        // A divisor without an inverse: the inverse's own reason, and no product is made.
        {"A/S", kMatrixSingular, "行列式为0, 矩阵不可逆.\n", "__tmpMatrixA_div_S_0", "(none)"},
        {"2/S", kMatrixSingular, "行列式为0, 矩阵不可逆.\n", nullptr, nullptr},
        {"S^n", kMatrixSingular, "行列式为0, 矩阵不可逆.\n", nullptr, nullptr},
        {"A/C", kMatrixSingular, "The matrix is not square: it has no inverse.\n", nullptr, nullptr},
        // Earlier steps of a failing expression stay, not shown.
        {"A+B+C", -1, "The two matrices are of inconsistent types.\n不同类型的矩阵无法相加\n", "__tmpMatrixA_plus_B_0",
         "[6,8;10,12]"},
    };
    run(rows, std::size(rows));
    EXPECT_EQ(calculator.tmpMatrixCounter, 0);
}

TEST_F(MatrixExpressions, FractionMode) {
    calculator.core.setMode(1);
    const Row rows[] = {
        {"A/B", 1, "\n3\t-2\t\n2\t-1\t\n", "__tmpMatrixA_div_B_0", "[3,-2;2,-1]"},
        {"A^-1", kMatrixMissingOperand, "The operator ^ needs two operands.\n", nullptr, nullptr},
        // Two numbers give a number: A^(0-1) is the inverse, as A^n with n = -1.
        {"A^(0-1)", 1, "\n-2\t1\t\n3|2\t-1|2\t\n", "__tmpMatrixA_pow_-1_0", "[-2,1;3|2,-1|2]"},
        {"A^n", 1, "\n-2\t1\t\n3|2\t-1|2\t\n", "__tmpMatrixA_pow_n_0", "[-2,1;3|2,-1|2]"},
        {"2/A", 1, "\n-4\t2\t\n3\t-1\t\n", "__tmpMatrix2_div_A_0", "[-4,2;3,-1]"},
        {"A/3", 1, "\n1|3\t2|3\t\n1\t4|3\t\n", "__tmpMatrixA_div_3_0", "[1|3,2|3;1,4|3]"},
    };
    run(rows, std::size(rows));
}

TEST_F(MatrixExpressions, BoundsOfTheEvaluation) {
    const Row rows[] = {
        // Operators without operands end the walk with a code and a text.
        {"+", 1, "", nullptr, nullptr}, // fewer than three tokens: nothing is evaluated
        {"A^1001", -5, "Error> 1001 is out of range: an integer from -1000 to 1000 is needed here.\n", nullptr,
         nullptr},
        {"A^1.5", -5, "Error> 1.5 is out of range: an integer from -1000 to 1000 is needed here.\n", nullptr,
         nullptr},
    };
    run(rows, std::size(rows));
    calculator.output.str("");
    EXPECT_EQ(calculator.EvalMatrixPostfixExpression("+,A,B", calculator.output), kMatrixMissingOperand);
    EXPECT_EQ(calculator.output.str(), "The operator + needs two operands.\n");
    calculator.output.str("");
    EXPECT_EQ(calculator.EvalMatrixPostfixExpression("[,A,B,,", calculator.output), kMatrixMissingOperand);
    calculator.output.str("");
    EXPECT_EQ(calculator.EvalMatrixPostfixExpression("A,B,+,*", calculator.output), kMatrixMissingOperand);
    EXPECT_EQ(calculator.output.str(), "The operator * needs two operands.\n");
}

// A generated name that a variable of another type already holds is passed over, never
// half-filled.
TEST_F(MatrixExpressions, TemporaryNamesNeverLandOnOtherVariables) {
    calculator.variables["__tmpMatrixA_plus_B_0"].valueText = "5";
    calculator.variables["__tmpMatrixA_plus_B_1"].valueText = "6";
    calculator.output.str("");
    EXPECT_EQ(calculator.EvalMatrixPostfixExpression("A,B,+", calculator.output), 1);
    EXPECT_EQ(valueTextOf(calculator, "__tmpMatrixA_plus_B_0"), "5");
    EXPECT_EQ(valueTextOf(calculator, "__tmpMatrixA_plus_B_1"), "6");
    EXPECT_EQ(valueTextOf(calculator, "__tmpMatrixA_plus_B_2"), "[6,8;10,12]");
    const KV_Matrix *m = matrixValueOf(calculator, "__tmpMatrixA_plus_B_2");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(literalText(*m), "[6,8;10,12]");
    VariableBase *v = nullptr;
    ASSERT_TRUE(getMatrixVariable(calculator, "__tmpMatrixA_plus_B_2", v));
    EXPECT_EQ(v->getText(), "-8"); // its determinant
}

// A matrix line typed again and again does not grow the session: the result of an operation
// takes the place of its temporary (the last value is what its name shows), and a name that
// is no temporary of an operation is still passed over.
TEST_F(MatrixExpressions, ARepeatedLineKeepsOneTemporaryForEachOperation) {
    auto temporaries = [&] {
        std::vector<std::string> names;
        for (const auto &[name, entry] : calculator.variables)
            if (name.starts_with("__tmpMatrix")) names.push_back(name);
        std::sort(names.begin(), names.end());
        return names;
    };
    for (int k = 0; k < 50; k++) {
        captureStdout([&] { processInputLine("B*B", calculator); });
        shownText(calculator);
    }
    captureStdout([&] { processInputLine("A+B*A", calculator); });
    shownText(calculator);
    captureStdout([&] { processInputLine("A+B*A", calculator); });
    shownText(calculator);
    EXPECT_EQ(temporaries(), (std::vector<std::string>{"__tmpMatrixA_plus___tmpMatrixB_mul_A_0_0",
                                                       "__tmpMatrixB_mul_A_0", "__tmpMatrixB_mul_B_0"}));
    EXPECT_EQ(valueTextOf(calculator, "__tmpMatrixB_mul_B_0"), "[67,78;91,106]");
    captureStdout([&] { processInputLine("B=[1,0;0,2]", calculator); });
    shownText(calculator);
    captureStdout([&] { processInputLine("B*B", calculator); });
    EXPECT_EQ(shownText(calculator), "\nout> \n1\t0\t\n0\t4\t\n" + texts::expressionEnd);
    EXPECT_EQ(valueTextOf(calculator, "__tmpMatrixB_mul_B_0"), "[1,0;0,4]");
    EXPECT_EQ(calculator.tmpMatrixCounter, 0);
}

} // namespace

namespace {

using texts::prompt;
using texts::rule;

// The answer of a matrix line: each matrix computed, then the rule and the prompt.
std::string matrixAnswer(const std::vector<std::string> &matrices) {
    std::string shown = "\nout> ";
    for (const std::string &m : matrices) shown += "\n" + m;
    return shown + "\n" + rule + "\n\n\n" + prompt;
}

std::string errorAnswer(const std::string &reason) { return "\nerror> " + reason + "\n\n" + rule + "\n\n\n" + prompt; }

// How a line shows its answer: the matrices of an expression, step by step, a value of an
// expression, a method's value, or a command's matrix.
enum class Shown { Matrices, Value, Method, Command };

// A typed line and what it shows, with the fraction bit clear and set.
struct ModeRow {
    const char *typed;
    std::vector<std::string> decimal, fraction;
    Shown shown = Shown::Matrices;
};

std::string answerOf(const ModeRow &row, const std::vector<std::string> &texts) {
    switch (row.shown) {
    case Shown::Matrices: return matrixAnswer(texts);
    case Shown::Value: return "out> " + texts.front() + "\n\n" + rule + "\n\n" + prompt;
    case Shown::Method: return "in> " + std::string(row.typed) + "\n" + texts.front() + "\n\n" + prompt;
    case Shown::Command: return "out> \n" + texts.front() + "\n\n" + rule + "\n\n\n" + prompt;
    }
    return {};
}

std::vector<TranscriptRow> transcriptIn(const std::vector<ModeRow> &rows, bool fractions) {
    std::vector<TranscriptRow> transcript;
    for (const ModeRow &row : rows) transcript.push_back({row.typed, answerOf(row, fractions ? row.fraction : row.decimal)});
    return transcript;
}

} // namespace

// Typed in numerical mode, a cell whose value is exact is computed exactly and shown rounded
// once, at the precision in force: powers stay symmetric, a third times three is one again,
// A*(1/3) and A/3 agree, a negative power of fraction cells is right to the last decimal.
TEST(MatrixExpressionLines, ExactCellsShownRoundedOnce) {
    expectTranscriptAfter({"A=[2/3,1;1,1]"},
                          {{"A^10", matrixAnswer({"193.16869041\t228.02799370\t\n228.02799370\t269.17802164\t\n"})}});
    const std::string third = "0.33333333\t0.66666667\t\n1\t1.33333333\t\n";
    expectTranscriptAfter({"A=[1,2;3,4]"},
                          {{"(A*(1/3))*3", matrixAnswer({"1\t2\t\n3\t4\t\n"})},
                           {"A*(1/3)", matrixAnswer({third})},
                           {"A/3", matrixAnswer({third})},
                           // the reciprocal the decimals hold: the arithmetic's own texts
                           {"2/A", matrixAnswer({"-4.0\t2.0\t\n3.0\t-1.0\t\n"})},
                           {"A/0", errorAnswer("The matrix is divided by zero: it has no value.")},
                           {"A/(2-2)", errorAnswer("The matrix is divided by zero: it has no value.")}});
    expectTranscriptAfter({"A=[-1,1/8,2/5;3/5,1/2,-1/2;1/4,0,1]"},
                          {{"A^(-2)", matrixAnswer({"0.90993456\t0.16276026\t0.12716240\t\n"
                                                    "1.13913147\t3.14936347\t1.52488281\t\n"
                                                    "-0.03236169\t-0.08947055\t0.86577037\t\n"})}});
    expectTranscriptAfter({"setprecision(20)", "A=[1/3,1;1,2]"},
                          {{"A^2", matrixAnswer({"1.11111111111111111111\t2.33333333333333333333\t\n"
                                                 "2.33333333333333333333\t5\t\n"})},
                           {"det(A)", "out> -0.33333333333333333333\n\n" + rule + "\n\n" + prompt}});
}

// A line over matrices has one meaning whatever modes are on (they are flags, kept together):
// the polynomial and complex walks never read the matrices' names as unknowns. The cells
// follow the fraction bit; a literal may stand anywhere in the line.
TEST(MatrixExpressionLines, SameAnswerInEveryMode) {
    const struct {
        const char *name;
        std::vector<const char *> setup;
        bool fractions;
    } modes[] = {
        {"numerical", {}, false},
        {"fraction", {":mode fraction"}, true},
        {"polyn", {":mode polyn"}, false},
        {"complex", {":mode complex"}, false},
        {"polyn and fraction", {":mode polyn", ":mode fraction"}, true},
        {"complex and fraction", {":mode complex", ":mode fraction"}, true},
        {"complex, fraction off again", {":mode complex", ":mode fraction", ":mode numerical"}, false},
        {"cmd", {":mode cmd"}, false},
        {"precision 30", {"setprecision(30)"}, false},
    };
    const std::vector<ModeRow> rows = {
        {"C*C", {"7\t10\t\n15\t22\t\n"}, {"7\t10\t\n15\t22\t\n"}},
        {"C+C", {"2\t4\t\n6\t8\t\n"}, {"2\t4\t\n6\t8\t\n"}},
        {"C^2", {"7\t10\t\n15\t22\t\n"}, {"7\t10\t\n15\t22\t\n"}},
        {"C/2", {"0.5\t1\t\n1.5\t2\t\n"}, {"1|2\t1\t\n3|2\t2\t\n"}},
        {"1/C", {"-2.0\t1.0\t\n1.5\t-0.5\t\n"}, {"-2\t1\t\n3|2\t-1|2\t\n"}},
        {"C-2*C", {"-1\t-2\t\n-3\t-4\t\n"}, {"-1\t-2\t\n-3\t-4\t\n"}},
        {"[1,2;3,4]*[1,0;0,1]", {"1\t2\t\n3\t4\t\n"}, {"1\t2\t\n3\t4\t\n"}},
        {"C*[1;1]", {"3\t\n7\t\n"}, {"3\t\n7\t\n"}},
        {"2*[1,2]", {"2\t4\t\n"}, {"2\t4\t\n"}},
        {"(C+[1,0;0,1])/2", {"1\t1\t\n1.5\t2.5\t\n"}, {"1\t1\t\n3|2\t5|2\t\n"}},
    };
    for (const auto &mode : modes) {
        SCOPED_TRACE(mode.name);
        std::vector<const char *> before = mode.setup;
        before.push_back("C=[1,2;3,4]");
        expectTranscriptAfter(before, transcriptIn(rows, mode.fractions));
    }
}

// A "+" that nothing follows leaves a sum unfinished: refused, never the matrix alone. A
// leading "+" is a sign and keeps the matrix. Literals side by side are no operands.
TEST(MatrixExpressionLines, UnfinishedLinesAreRefused) {
    auto missingOperand = [](const std::string &line, int at) {
        return "hint> ===*=== syntax error ===*===\n\t > An operand is missing after \"+\"\n    > at index: " +
               std::to_string(at) + " of `" + line + "`\n\t > type `:help` to view some rules.\n\n" + rule +
               "\n\n\n" + prompt;
    };
    for (const char *mode : {":mode numerical", ":mode complex", ":mode polyn"}) {
        SCOPED_TRACE(mode);
        expectTranscriptAfter({mode, "A=[1,2;3,4]"}, {{"A+", missingOperand("A+", 1)},
                                                      {"(A)+", missingOperand("(A)+", 3)},
                                                      {"(A+)", missingOperand("(A+)", 2)},
                                                      {"+A", "in> +A\n1\t2\t\n3\t4\t\n\n" + prompt},
                                                      {"(A)", "in> (A)\n1\t2\t\n3\t4\t\n\n" + prompt},
                                                      {"2*[1,2][3]", texts::notAnExpression},
                                                      {"A*[1;1]x", texts::notAnExpression}});
    }
}

// Cells with i or letters are no fractions to take apart at a bar: complex cells compute by
// value (fractions in fraction mode, decimals otherwise), other texts keep the letters whole,
// and a number cell beside them stays exact.
TEST(MatrixExpressionLines, ComplexAndSymbolicCells) {
    const std::vector<const char *> setup{"A=[1,2;3,4]",   "B=[1/3+i,1]",
                                          "C=[1+i,2;3,4i]", "S=[x+1/3,1]",
                                          "U=[x,1]",       "M=[1/3+i,1;1,2]",
                                          "T=[1+i,2,i;0,1/3+i,1;2,i,3]", "X=[x+1/3,1;1,2]",
                                          "Z=[i,1;1,-i]"};
    const std::string inverseM = "-0.16216216-0.97297297i\t0.08108108+0.48648649i\t\n"
                                 "0.08108108+0.48648649i\t0.45945946-0.24324324i\t\n";
    const std::string inverseMFractions = "-6|37-36|37i\t3|37+18|37i\t\n3|37+18|37i\t17|37-9|37i\t\n";
    const std::vector<ModeRow> rows = {
        {"B*2", {"0.66666667+2i\t2\t\n"}, {"2|3+2i\t2\t\n"}},
        {"B+B", {"0.66666667+2i\t2\t\n"}, {"2|3+2i\t2\t\n"}},
        {"B-B", {"0\t0\t\n"}, {"0\t0\t\n"}},
        {"A/3*i", {"0.33333333i\t0.66666667i\t\ni\t1.33333333i\t\n"}, {"1|3i\t2|3i\t\ni\t4|3i\t\n"}},
        {"A*i/3", {"0.33333333i\t0.66666667i\t\ni\t1.33333333i\t\n"}, {"1|3i\t2|3i\t\ni\t4|3i\t\n"}},
        {"C*C", {"6+2i\t2+10i\t\n3+15i\t-10\t\n"}, {"6+2i\t2+10i\t\n3+15i\t-10\t\n"}},
        {"C*[1;i]", {"1+3i\t\n-1\t\n"}, {"1+3i\t\n-1\t\n"}},
        {"C/2", {"0.5+0.5i\t1\t\n1.5\t2i\t\n"}, {"1|2+1|2i\t1\t\n3|2\t2i\t\n"}},
        {"C/i", {"1-i\t-2i\t\n-3i\t4\t\n"}, {"1-i\t-2i\t\n-3i\t4\t\n"}},
        {"S*2", {"2*x+2*1/3\t2\t\n"}, {"2*x+2*1/3\t2\t\n"}},
        // the number cell is a third again, exactly, beside a cell with a letter
        {"U/3*3", {"3*x/3\t1\t\n"}, {"3*x|3\t1\t\n"}},
        // the determinant and the inverse of complex cells by value; of letters by their texts
        {"det(M)", {"-0.33333333+2i"}, {"-1|3+2i"}, Shown::Value},
        {"M.det()", {"-0.33333333+2i"}, {"-1|3+2i"}, Shown::Method},
        {"det(T)", {"5+2.33333333i"}, {"5+7|3i"}, Shown::Value},
        {"det(Z)", {"0"}, {"0"}, Shown::Value},
        {"det(X)", {"2*3*x/3-0.33333333"}, {"((2*(3*x+1))-3)|3"}, Shown::Value},
        {"inv(M)", {inverseM}, {inverseMFractions}, Shown::Command},
        {"1/M", {inverseM}, {inverseMFractions}},
        {"inv(T)",
         {"0.31751825+0.25182482i\t-1.14963504+0.53649635i\t0.46715328-0.28467153i\t\n"
          "0.32846715-0.15328467i\t0.56934307-0.06569343i\t-0.24087591-0.08759124i\t\n"
          "-0.26277372-0.27737226i\t0.74452555-0.54744526i\t-0.00729927+0.27007299i\t\n"},
         {"87|274+69|274i\t-315|274+147|274i\t64|137-39|137i\t\n"
          "45|137-21|137i\t78|137-9|137i\t-33|137-12|137i\t\n"
          "-36|137-38|137i\t102|137-75|137i\t-1|137+37|137i\t\n"},
         Shown::Command},
    };
    for (const bool fractions : {false, true}) {
        SCOPED_TRACE(fractions ? "fraction" : "numerical");
        std::vector<const char *> before = setup;
        if (fractions) before.insert(before.begin(), ":mode fraction");
        expectTranscriptAfter(before, transcriptIn(rows, fractions));
    }
}

// In complex mode a bracketed number with i is a scalar as a real one is ((2i)*A was refused as
// "2 * i has no matrix value"), and the steps after a quotient of complex cells take its exact
// value: M^(-2) and A/M shown rounded once, not a unit off in the last decimal.
TEST(MatrixExpressionLines, ComplexScalarsAndStepsAfterAnInverse) {
    auto answer = [](const std::string &rows) { return "\nout> \n" + rows + "\n------------------------\n\n\n>> "; };
    expectTranscriptAfter({":mode complex", "A=[1,2;3,4]", "M=[1/3+i,1;1,2]"},
                          {
                              {"A*(2i)", answer("2i\t4i\t\n6i\t8i\t\n")},
                              {"(2i)*A", answer("2i\t4i\t\n6i\t8i\t\n")},
                              {"(1+i)*A", answer("1+i\t2+2i\t\n3+3i\t4+4i\t\n")},
                              {"A*(2-i)", answer("2-i\t4-2i\t\n6-3i\t8-4i\t\n")},
                              {"A/(2i)", answer("-0.5i\t-i\t\n-1.5i\t-2i\t\n")},
                              {"M^(-2)", answer("-1.15047480+0.39444850i\t0.61577794+0.04601899i\t\n"
                                                "0.61577794+0.04601899i\t-0.07815924-0.14463112i\t\n")},
                              {"A/M", answer("0\t1\t\n-0.16216216-0.97297297i\t2.08108108+0.48648649i\t\n")},
                              {"M^3", answer("1.70370370+1.33333333i\t4.77777778+2.66666667i\t\n"
                                             "4.77777778+2.66666667i\t12.33333333+i\t\n")},
                          });
}
