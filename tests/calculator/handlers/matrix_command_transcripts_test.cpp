// The matrix commands reached through the interpreter: typed lines and the text the
// terminal shows. The interpreter keeps the blanks of a call in its command text.
#include <gtest/gtest.h>

#include "calculator_test_support.h"
#include "handlers/matrix_commands.h"
#include "matrix_test_support.h"

namespace {

struct Line {
    const char *typed;
    const char *shown;
};

TEST(MatrixCommandTranscripts, TypedLines) {
    Calculator calculator;
    calculator.setOperatorChars();
    const Line lines[] = {
        {"S=[1,2;2,4]", "input value> [1,2;2,4]\n--------------------\n\n1\t2\t\n2\t4\t\n\n--------------------\n>> "},
        {"A=[1 2 3;4 5 6;7 8 0]",
         "input value> [1,2,3;4,5,6;7,8,0]\n--------------------\n\n1\t2\t3\t\n4\t5\t6\t\n7\t8\t0\t\n\n--------------------\n>> "},
        {"P=[3,0;4,5]", "input value> [3,0;4,5]\n--------------------\n\n3\t0\t\n4\t5\t\n\n--------------------\n>> "},
        {"rank(S)", "1\n>> "},
        {"rank(S, row)", "r2+r1*(-2) ==>\n\n1\t2\t\n0\t0\t\n\n------------\n\n"
                         "The linearly independent column vectors are:\nc1.\n1\n>> "},
        {"S.rank()", "in> S.rank()\n1\n\n>> "},
        {"QR(P)", "\n---O--------------\n0.6\t-0.8\t\n0.8\t0.6\t\n\n-----------------\n"
                  "\n---R--------------\n5.00000000\t4.0\t\n0\t3.00000000\t\n\n-----------------\n\n>> "},
        {"transform(A, r2-r1*4)", "1\t2\t3\t\n0\t-3\t-6\t\n7\t8\t0\t\n\n>> "},
        {"A", "in> A\n1\t2\t3\t\n0\t-3\t-6\t\n7\t8\t0\t\n\n>> "},
        {"det(A)", "27\n>> "}, // kept by transform with the new value
        {"transform(A, r1+c2)", "hint> usage: transform(A, ...)\nwhere ... means the operation to matrix A.\n"
                                " It can be r1+r2*k, r1-r2, and etc.\n\n------------------------\n\n>> "},
        {"E(3,2(5))", "Elementary matrix>\n\n1\t0\t0\t\n0\t5\t0\t\n0\t0\t1\t\n\n\n>> "},
        {"E(3, 1, 2)", "Elementary matrix>\n\n0\t1\t0\t\n1\t0\t0\t\n0\t0\t1\t\n\n\n>> "},
        {"DetExpansion(P, r1)", "expansion>\n\n3*(-1)^(1+1)*|P1_1|\nwhere\n\nP1_1:\n------------\n5\t\n\n\n>> "},
        {"CofactorMatrix(A, 2, 3)", "cofactor matrix at (2,3) :\n\n1\t2\t\n7\t8\t\n\n>> "},
        // a call of no form of E, and a row or column DetExpansion cannot read: the shape hint
        {"E(3,a,2)", "hint> the input is wrong.\n\n------------------------\n\n>> "},
        {"DetExpansion(P, x1)", "hint> the input is wrong.\n\n------------------------\n\n>> "},
        // a nested bracket is not a cell
        {"[[2,3]]", "hint> [[2,3]] is not a matrix literal: a bracket inside it is not a cell. Write the rows in "
                    "one pair of brackets, such as [1,2;3,4].\n\n------------------------\n\n>> "},
        {"[[1]]", "hint> [[1]] is not a matrix literal: a bracket inside it is not a cell. Write the rows in one "
                  "pair of brackets, such as [1,2;3,4].\n\n------------------------\n\n>> "},
        {"B=[1,2]*2", "hint> [1,2]*2 is not a matrix literal: the text *2 after its closing \"]\" is not "
                      "read.\n\n------------------------\n\n>> "},
        {"[1]+[[1]]", "hint> [[1]] is not a matrix literal: a bracket inside it is not a cell. Write the rows in "
                      "one pair of brackets, such as [1,2;3,4].\n\n------------------------\n\n>> "},
        {"det([[1,2]])", "hint> [[1,2]] is not a matrix literal: a bracket inside it is not a cell. Write the "
                         "rows in one pair of brackets, such as [1,2;3,4].\n\n------------------------\n\n>> "},
        // a singular matrix and a divisor without an inverse say so, on the error line and
        // never as a value; the steps before a failed one are not shown
        {"inv(S)", "行列式为0, 矩阵不可逆.\n\n\n------------------------\n\n\n>> "},
        {"P/S", "\nerror> 行列式为0, 矩阵不可逆.\n\n------------------------\n\n\n>> "},
        {"P+2", "\nerror> The operation P + 2 has no matrix value.\n\n------------------------\n\n\n>> "},
        {"P*P/S", "\nerror> 行列式为0, 矩阵不可逆.\n\n------------------------\n\n\n>> "},
        {"P*P", "\nout> \n9\t0\t\n32\t25\t\n\n------------------------\n\n\n>> "},
    };
    for (const Line &line : lines) {
        captureStdout([&] { calculator.dealWithInputCommand({line.typed}); }); // the assignments' echo
        EXPECT_EQ(shownText(calculator), line.shown) << line.typed;
    }
    EXPECT_EQ(valueTextOf(calculator, "A"), "[1,2,3;0,-3,-6;7,8,0]");
    EXPECT_EQ(valueTextOf(calculator, "E3_2x0"), "[1,0,0;0,5,0;0,0,1]");
    EXPECT_EQ(valueTextOf(calculator, "PR"), "[5.00000000,4.0;0,3.00000000]");
}

// The name of a number variable is the number it holds for det and inv, as the number typed is
// answered (det(a) after a=5 was 0, inv(a) was infinity).
TEST(MatrixCommandTranscripts, DeterminantAndInverseOfNumberVariables) {
    Calculator calculator;
    calculator.setOperatorChars();
    for (const char *typed : {"a=5", "n=-4", "b=-2.5", "z=0"})
        captureStdout([&] { calculator.dealWithInputCommand({typed}); });
    shownText(calculator);
    const Line lines[] = {
        {"det(a)", "5\n>> "},    {"inv(a)", "0.2\n>> "},  {"det(n)", "-4\n>> "},   {"inv(n)", "-0.25\n>> "},
        {"det(b)", "-2.5\n>> "}, {"inv(b)", "-0.4\n>> "}, {"det(z)", "0\n>> "},    {"inv(z)", "+Inf\n>> "},
    };
    for (const Line &line : lines) {
        captureStdout([&] { processInputLine(line.typed, calculator); });
        EXPECT_EQ(shownText(calculator), line.shown) << line.typed;
    }
}

// A command's argument that is an expression over matrices is the matrix the line would compute
// (rank(A+A) was 1, det(2*A) echoed 2*A, inv(A^2) wrote 1/A^2, QR(A+A) had NaN cells): the
// answer shows that matrix first, as for a literal, and keeps none of its steps. A typed
// expression shows its value alone (the sum of (A+B)*A was shown before the product).
TEST(MatrixCommandTranscripts, CommandsOnExpressionsOfMatrices) {
    Calculator calculator;
    calculator.setOperatorChars();
    for (const char *typed : {"A=[1,2;3,4]", "B=[2,0;1,3]", "C=[1,2,3]"})
        captureStdout([&] { calculator.dealWithInputCommand({typed}); });
    shownText(calculator);
    const Line lines[] = {
        {"rank(A+A)", "2\t4\t\n6\t8\t\n2\n\n------------------------\n\n>> "},
        {"rank(A*B)", "4\t6\t\n10\t12\t\n2\n\n------------------------\n\n>> "},
        {"rank((A-B)^2, row)", "5\t0\t\n0\t5\t\nr1*1|5 ==>\n\n1\t0\t\n0\t5\t\n\n------------\nr2*1|5 ==>\n\n1\t0\t\n0\t1\t"
                               "\n\n------------\n\nThe linearly independent column vectors are:\nc1,c2.\n2\n\n"
                               "------------------------\n\n>> "},
        {"det(2*A)", "2\t4\t\n6\t8\t\nout> -8\n\n------------------------\n\n>> "},
        {"det(A*B)", "4\t6\t\n10\t12\t\nout> -12\n\n------------------------\n\n>> "},
        // exact cells shown rounded, as the line A/3 shows them
        {"det(A/3)", "0.33333333\t0.66666667\t\n1\t1.33333333\t\nout> -0.22222222\n\n------------------------\n\n>> "},
        {"inv(A^2)", "7\t10\t\n15\t22\t\nout> \n5.50\t-2.50\t\n-3.75\t1.75\t\n\n\n------------------------\n\n"},
        {"inv(A-A)", "0\t0\t\n0\t0\t\n行列式为0, 矩阵不可逆.\n\n\n------------------------\n\n"},
        {"transpose(A*A)", ">> __Matrix__\n7\t10\t\n15\t22\t\n\n---------------------\n>> after transpose, __Matrix__ "
                           "is:\n7\t15\t\n10\t22\t\n\n------------------------\n\n>> "},
        {"QR(A+A)", "2\t4\t\n6\t8\t\n\n---O--------------\n0.31622777\t0.94868330\t\n0.94868330\t-0.31622777\t\n\n"
                    "-----------------\n\n---R--------------\n6.32455532\t8.85437745\t\n0\t1.26491106\t\n\n"
                    "-----------------\n\n>> "},
        // D names no variable: its cells are texts, whose norm the decimals do not write (it was NaN)
        {"QR(A*D)", "D\t2*D\t\n3*D\t4*D\t\nerror> QR(): column 1 of A has no norm in decimals: its cells are not "
                    "all real numbers.\n\n>> "},
        {"transform(A+B, r1+r2*3)", "3\t2\t\n4\t7\t\nafter transformation ... \n15\t23\t\n4\t7\t\n\n"
                                    "------------------------\n\n>> "},
        {"CofactorMatrix(A+B, 1, 2)", "cofactor matrix at (1,2) :\n\n>> __Matrix__\n3\t2\t\n4\t7\t\n\n"
                                      "---------------------\n>>the cofactor matrix at(1, 2) is:\n4\t\n\n"
                                      "------------------------\n\n>> "},
        {"det(A*[1,0;0,1])", "1\t2\t\n3\t4\t\nout> -2\n\n------------------------\n\n>> "},
        // an expression without a value says why, and nothing more
        {"det(A+C)", "The two matrices are of inconsistent types.\n不同类型的矩阵无法相加\n\n------------------------\n\n>> "},
        {"det(A+[[1]])", "hint> [[1]] is not a matrix literal: a bracket inside it is not a cell. Write the rows in "
                         "one pair of brackets, such as [1,2;3,4].\n\n------------------------\n\n>> "},
    };
    for (const Line &line : lines) {
        captureStdout([&] { calculator.dealWithInputCommand({line.typed}); });
        EXPECT_EQ(shownText(calculator), line.shown) << line.typed;
    }
    for (const auto &[name, entry] : calculator.variables)
        EXPECT_FALSE(name.starts_with("__tmpMatrix") || name.starts_with("MatrixLiteral")) << name;
    const Line typed[] = {
        {"(A+B)*A", "\nout> \n9\t14\t\n25\t36\t\n\n------------------------\n\n\n>> "},
        {"A+B*A", "\nout> \n3\t6\t\n13\t18\t\n\n------------------------\n\n\n>> "},
    };
    for (const Line &line : typed) {
        captureStdout([&] { calculator.dealWithInputCommand({line.typed}); });
        EXPECT_EQ(shownText(calculator), line.shown) << line.typed;
    }
}

// The singular matrix's message does not depend on the size of the matrix: a 300 x 300
// literal typed at the prompt whose first and last rows are equal.
TEST(MatrixCommandTranscripts, InverseOfALargeSingularMatrix) {
    Calculator calculator;
    calculator.setOperatorChars();
    const size_t n = 300;
    std::string literal = "L=[";
    for (size_t i = 0; i < n; i++) {
        const size_t row = i + 1 == n ? 0 : i;
        for (size_t j = 0; j < n; j++) literal += (j ? "," : "") + std::to_string((row * j) % 7 + (row == j));
        literal += i + 1 < n ? ";" : "]";
    }
    captureStdout([&] { processInputLine(literal, calculator); });
    shownText(calculator);
    const Line lines[] = {
        {"inv(L)", "行列式为0, 矩阵不可逆.\n\n\n------------------------\n\n\n>> "},
        {"det(L)", "out> 0\n\n------------------------\n\n>> "},
    };
    for (const Line &line : lines) {
        captureStdout([&] { processInputLine(line.typed, calculator); });
        EXPECT_EQ(shownText(calculator), line.shown) << line.typed;
    }
}

// Cells typed as a/b, a|b or decimals are exact rationals on every matrix road, written in
// the mode's form at the end.
TEST(MatrixCommandTranscripts, CellsTypedAsQuotients) {
    Calculator calculator;
    calculator.setOperatorChars();
    const Line lines[] = {
        {"A=[1/2,1;1,2]", "input value> [1/2,1;1,2]\n--------------------\n\n1/2\t1\t\n1\t2\t\n\n--------------------\n>> "},
        // a pivot typed 1/2 is the fraction 1|2, not the text "1|1/2" of its reciprocal
        {"rank(A)", "1\n>> "},
        {"rank(A,row)", "r1*2 ==>\n\n1\t2\t\n1\t2\t\n\n------------\nr2+r1*(-1) ==>\n\n1\t2\t\n0\t0\t\n\n------------\n\nThe linearly independent column vectors are:\nc1.\n1\n>> "},
        {":mode numerical", "Switch into numerical calculating mode.\ne.g., 1/2+1/3 will return 0.83333333\n\n>> "},
        {"A=[3/2]", "input value> [3/2]\n--------------------\n\n3/2\t\n\n--------------------\n>> "},
        {"b=[4]", "input value> [4]\n--------------------\n\n4\t\n\n--------------------\n>> "},
        {"solve(A*x==b)", "3/2\t4\t\n\nThe solution is:\nx= E_0 + \nwhere E_0 is the special solution and the others form the base of the solution:\n---------------\nE_0\t\n------------------------\n8|3\t\n\n------------------------\n\n>> "},
        {"A=[2/3,1;4/3,2]", "input value> [2/3,1;4/3,2]\n--------------------\n\n2/3\t1\t\n4/3\t2\t\n\n--------------------\n>> "},
        {"b=[1;2]", "input value> [1;2]\n--------------------\n\n1\t\n2\t\n\n--------------------\n>> "},
        {"solve(A*x==b)", "The augmented matrix is:\n2/3\t1\t1\t\n4/3\t2\t2\t\n\n-----------------------\n\nThe solution is:\nx= E_0 + C_1*E_1\nwhere E_0 is the special solution and the others form the base of the solution:\n---------------\nE_0\tE_1\t\n------------------------\n3|2\t-3|2\t\n0\t1\t\n\n------------------------\n\n>> "},
        {"A2=[1/3,1/2]", "input value> [1/3,1/2]\n--------------------\n\n1/3\t1/2\t\n\n--------------------\n>> "},
        {"A2/3", "\nout> \n0.11111111\t0.16666667\t\n\n------------------------\n\n\n>> "},
        {"A3=[1|3,1|2]", "input value> [1|3,1|2]\n--------------------\n\n1|3\t1|2\t\n\n--------------------\n>> "},
        {"B3=[1|3,1|3]", "input value> [1|3,1|3]\n--------------------\n\n1|3\t1|3\t\n\n--------------------\n>> "},
        {"T3=[1|2;3]", "input value> [1|2;3]\n--------------------\n\n1|2\t\n3\t\n\n--------------------\n>> "},
        {"A3*T3", "\nout> \n1.66666667\t\n\n------------------------\n\n\n>> "},
        // a|b cells in decimal mode are numbers, written as decimals at the end
        {"A3+B3", "\nout> \n0.66666667\t0.83333333\t\n\n------------------------\n\n\n>> "},
        {"[1|3,1|2]+[1/3,1/3]", "\nout> \n0.66666667\t0.83333333\t\n\n------------------------\n\n\n>> "},
        {"A=[8,-3;2,4/3]", "input value> [8,-3;2,4/3]\n--------------------\n\n8\t-3\t\n2\t4/3\t\n\n--------------------\n>> "},
        {"inv(A)", "out> \n0.08\t0.18\t\n-0.12\t0.48\t\n\n\n------------------------\n\n\n>> "},
        {"S=[-107|15,-35|3,14|3,-4;-51|20,-1,-13|2,-1;971|560,51|28,19|56,7|4;11|20,3,-3|10,-19|5]", "input value> [-107|15,-35|3,14|3,-4;-51|20,-1,-13|2,-1;971|560,51|28,19|56,7|4;11|20,3,-3|10,-19|5]\n--------------------\n\n-107|15\t-35|3\t14|3\t-4\t\n-51|20\t-1\t-13|2\t-1\t\n971|560\t51|28\t19|56\t7|4\t\n11|20\t3\t-3|10\t-19|5\t\n\n--------------------\n>> "},
        // singular: decided on the exact cells, not on a determinant rounded near 0
        {"inv(S)", "行列式为0, 矩阵不可逆.\n\n\n------------------------\n\n\n>> "},
        {"det(S)", "out> 0\n\n------------------------\n\n>> "},
        // a determinant of decimal cells is written whole where it ends (short and long
        // denominators of twos and fives), else rounded to the precision
        {"det([0.5,0;0,0.25])", "0.5\t0\t\n0\t0.25\t\nout> 0.125\n\n------------------------\n\n>> "},
        {"det([2.5,1;0.75,0.04])", "2.5\t1\t\n0.75\t0.04\t\nout> -0.65\n\n------------------------\n\n>> "},
        {"det([0.0000000000000000001,0;0,-0.000000000000000000002])",
         "0.0000000000000000001\t0\t\n0\t-0.000000000000000000002\t\nout> -0.0000000000000000000000000000000000000002\n\n------------------------\n\n>> "},
        {"det([1|3,0;0,0.2])", "1|3\t0\t\n0\t0.2\t\nout> 0.06666667\n\n------------------------\n\n>> "},
        // plain decimal cells read at once: rows scaled past their denominators, leading zeros,
        // a negative zero
        {"inv([1.50,2.5;0.250,1])", "1.50\t2.5\t\n0.250\t1\t\nout> \n1.14285714\t-2.85714286\t\n-0.28571429\t1.71428571\t\n\n\n------------------------\n\n"},
        {"inv([007.50,-0.00;1,0.2])", "007.50\t-0.00\t\n1\t0.2\t\nout> \n0.13333333\t0\t\n-0.66666667\t5\t\n\n\n------------------------\n\n"},
        {":mode fraction", "Switch into fraction calculating mode.\ne.g., 1/2+1/3 will return 5/6\n\n>> "},
        {"P=[1/3,1/3]", "input value> [1/3,1/3]\n--------------------\n\n1/3\t1/3\t\n\n--------------------\n>> "},
        {"Q=[1;1]", "input value> [1;1]\n--------------------\n\n1\t\n1\t\n\n--------------------\n>> "},
        // a/b cells in fraction mode are fractions
        {"P*Q", "\nout> \n2|3\t\n\n------------------------\n\n\n>> "},
        {"C=[1/3,1/2]", "input value> [1/3,1/2]\n--------------------\n\n1/3\t1/2\t\n\n--------------------\n>> "},
        {"D=[1/3,1/3]", "input value> [1/3,1/3]\n--------------------\n\n1/3\t1/3\t\n\n--------------------\n>> "},
        {"C+D", "\nout> \n2|3\t5|6\t\n\n------------------------\n\n\n>> "},
        // literals joined by operators are answered as the same matrices held by names would be
        {"[1/3,1/2]+[1/3,1/3]", "\nout> \n2|3\t5|6\t\n\n------------------------\n\n\n>> "},
        // the value of the whole, as for names
        {"[1,2;3,4]*[1/2;1/3] - [1;1]", "\nout> \n1|6\t\n11|6\t\n\n------------------------\n\n\n>> "},
        {"A2/3", "\nout> \n1|9\t1|6\t\n\n------------------------\n\n\n>> "},
        {"Qc=[1,1,0;1,0,1;0,1,1]", "input value> [1,1,0;1,0,1;0,1,1]\n--------------------\n\n1\t1\t0\t\n1\t0\t1\t\n0\t1\t1\t\n\n--------------------\n>> "},
        // norms that are no squares: each factor a rational times one square root
        {"QR(Qc)", "\n---O--------------\nsqrt(2)|2\tsqrt(6)|6\t-sqrt(3)|3\t\nsqrt(2)|2\t-sqrt(6)|6\tsqrt(3)|3\t\n0\tsqrt(6)|3\tsqrt(3)|3\t\n\n-----------------\n\n---R--------------\nsqrt(2)\tsqrt(2)|2\tsqrt(2)|2\t\n0\tsqrt(6)|2\tsqrt(6)|6\t\n0\t0\t2*sqrt(3)|3\t\n\n-----------------\n\n>> "},
    };
    for (const Line &line : lines) {
        captureStdout([&] { calculator.dealWithInputCommand({line.typed}); });
        EXPECT_EQ(shownText(calculator), line.shown) << line.typed;
    }
    // the literals were held only while their line was answered
    EXPECT_EQ(calculator.variables.count("MatrixLiteral1"), 0u);
    EXPECT_EQ(calculator.variables.count("MatrixLiteral2"), 0u);
}

} // namespace

// In numerical mode transform keeps a cell that a division made exact (the answer shows it
// rounded once), and QR of cells typed in any form is right to the precision in force: the
// squared norms and orthogonal columns are exact, each cell rounded once.
TEST(MatrixCommandTranscripts, ExactCellsRoundedOnce) {
    const std::string close = "\n-----------------\n";
    auto factors = [&](const std::string &o, const std::string &r) {
        return "\n---O--------------\n" + o + close + "\n---R--------------\n" + r + close + "\n>> ";
    };
    expectTranscriptAfter(
        {"A=[1,2,3;4,5,6;7,8,9]"},
        {{"transform(A,r3+r1/3)", "1\t2\t3\t\n4\t5\t6\t\n7.33333333\t8.66666667\t10\t\n\n>> "},
         {"transform(A,r3*3)", "1\t2\t3\t\n4\t5\t6\t\n22\t26\t30\t\n\n>> "},
         {"QR([1,2;3,4])", "1\t2\t\n3\t4\t\n" + factors("0.31622777\t0.94868330\t\n0.94868330\t-0.31622777\t\n",
                                                       "3.16227766\t4.42718872\t\n0\t0.63245553\t\n")},
         {"QR([12,-51,4;6,167,-68;-4,24,-41])",
          "12\t-51\t4\t\n6\t167\t-68\t\n-4\t24\t-41\t\n" +
              factors("0.85714286\t-0.39428571\t-0.33142857\t\n0.42857143\t0.90285714\t0.03428571\t\n"
                      "-0.28571429\t0.17142857\t-0.94285714\t\n",
                      "14.00000000\t21\t-14\t\n0\t175.00000000\t-70\t\n0\t0\t35.00000000\t\n")},
         {"QR([-2.5,-8;8,-5/6])", "-2.5\t-8\t\n8\t-5/6\t\n" +
                                      factors("-0.29827499\t-0.95447998\t\n0.95447998\t-0.29827499\t\n",
                                              "8.38152731\t1.59079996\t\n0\t7.88440232\t\n")},
         {"setprecision(30)", "30"},
         {"QR([1,2;3,4])",
          "1\t2\t\n3\t4\t\n" +
              factors("0.316227766016837933199889354443\t0.948683298050513799599668063330\t\n"
                      "0.948683298050513799599668063330\t-0.316227766016837933199889354443\t\n",
                      "3.162277660168379331998893544433\t4.427188724235731064798450962206\t\n"
                      "0\t0.632455532033675866399778708887\t\n")}});
}

// A column that depends on the ones before it has no column of Q: QR refuses with the reason,
// in both modes (Q's column was ∞, or in fraction mode a text of 0/0 growing past a kilobyte),
// as for cells that are expressions; the variable's factors are not stored.
TEST(MatrixCommandTranscripts, QROfDependentColumnsIsRefused) {
    auto refusal = [](int column, const char *what) {
        return "error> QR(): column " + std::to_string(column) + " of A " + what +
               ": O has no column of its own there.\n";
    };
    const std::string depends = "depends on the ones before it";
    for (const char *mode : {":mode numerical", ":mode fraction"}) {
        Calculator calculator;
        calculator.setOperatorChars();
        for (const char *line : {mode, "S=[1,1,2;0,1,1;1,0,1]"}) {
            captureStdout([&] { processInputLine(line, calculator); });
            shownText(calculator);
        }
        expectTranscript(calculator,
                         {
                             {"QR([1,2;2,4])", "1\t2\t\n2\t4\t\n" + refusal(2, depends.c_str()) + "\n>> "},
                             {"QR([1,1;1,1])", "1\t1\t\n1\t1\t\n" + refusal(2, depends.c_str()) + "\n>> "},
                             {"QR([0,1;0,2])", "0\t1\t\n0\t2\t\n" + refusal(1, "is zero") + "\n>> "},
                             {"QR(S)", refusal(3, depends.c_str()) + "\n>> "},
                         });
        EXPECT_EQ(calculator.variables.count("SO"), 0u) << mode;
    }
}

// A cell whose value rounds to zero at the precision is shown without a sign, as every other
// answer shows such a number (inv gave -0.00000000).
TEST(MatrixCommandTranscripts, CellsThatRoundToZeroHaveNoSign) {
    expectTranscriptAfter({}, {
                                  {"inv([3,1;1,10^20])", "3\t1\t\n1\t10^20\t\nout> \n0.33333333\t0.00000000\t\n"
                                                         "0.00000000\t0.00000000\t\n\n\n------------------------\n\n"},
                                  {"inv([-300000000000,0;0,1])", "-300000000000\t0\t\n0\t1\t\nout> \n0.00000000\t0\t\n"
                                                                 "0\t1\t\n\n\n------------------------\n\n"},
                              });
}

// A literal keeps every cell typed: an empty cell beside a comma is 0 (at the start or the end
// of a row too, where the 1 of [1,] was lost and the matrix shown as 0 0), and the matrix
// shown is the one its commands read. A control character in a cell is refused.
TEST(MatrixCommandTranscripts, LiteralsKeepTheCellsTyped) {
    auto stored = [](const std::string &literal, const std::string &cells) {
        return "input value> " + literal + "\n--------------------\n\n" + cells + "\n--------------------\n>> ";
    };
    expectTranscriptAfter({}, {
                                  {"C=[1,]", stored("[1,0]", "1\t0\t\n")},
                                  {"D=[,1;2,3]", stored("[0,1;2,3]", "0\t1\t\n2\t3\t\n")},
                                  {"det(D)", "out> -2\n\n------------------------\n\n>> "},
                                  {"B=[1,;1,1]", stored("[1,0;1,1]", "1\t0\t\n1\t1\t\n")},
                                  {"det(B)", "out> 1\n\n------------------------\n\n>> "},
                                  {"det([1,,2;3,4,5;6,7,8])", "1\t0\t2\t\n3\t4\t5\t\n6\t7\t8\t\nout> -9\n\n"
                                                              "------------------------\n\n>> "},
                                  {std::string("A=[1,\0;1,1]", 11),
                                   "hint> [1, ;1,1] is not a matrix literal: the control character 0x00 in it is "
                                   "no part of a cell.\n\n------------------------\n\n>> "},
                                  {std::string("det([1,\0;1,1])", 14),
                                   "hint> [1, ;1,1] is not a matrix literal: the control character 0x00 in it is "
                                   "no part of a cell.\n\n------------------------\n\n>> "},
                              });
}

// det of a literal of decimal cells typed in every form: the cells read at once as words where
// they are plain, any other form answered as the literal reader and the cells' values make it.
TEST(MatrixCommandTranscripts, DeterminantsOfDecimalLiterals) {
    expectTranscriptAfter({}, {
        // blanks part cells as commas do, around them too
        {"det([1.5 2; -0.25 4])", "1.5\t2\t\n-0.25\t4\t\nout> 6.5\n\n------------------------\n\n>> "},
        {"det([ 1.50 , -2.25 ; 3 , 4.0 ])", "1.50\t-2.25\t\n3\t4.0\t\nout> 12.75\n\n------------------------\n\n>> "},
        // a sign, a bare point: forms the words do not read, which take the road of the texts
        {"det([+3,1.5;2,1])", "+3\t1.5\t\n2\t1\t\nout> 0\n\n------------------------\n\n>> "},
        {"det([.5,1;2,3])", "0.5\t1\t\n2\t3\t\nout> -0.5\n\n------------------------\n\n>> "},
        {"det([1.,1;2,3])", "1.0\t1\t\n2\t3\t\nout> 1\n\n------------------------\n\n>> "},
        // (an exponent is refused: read as a product with a name, 1e2 was the unknown e2, det 3*e2-2)
        {"det([1e2,1;2,3])", "hint> [1e2,1;2,3] is not a matrix literal: its cell 1e2 is written in scientific "
                             "notation, which a line does not read: write 1*10^2.\n\n------------------------\n\n>> "},
        // an empty cell is 0, a short row is filled, a long one cut to the first row's columns
        {"det([1.5,,2;0.5,1,1;1,1,1])", "1.5\t0\t2\t\n0.5\t1\t1\t\n1\t1\t1\t\nout> -1\n\n------------------------\n\n>> "},
        {"det([1.5,2;3])", "1.5\t2\t\n3\t0\t\nout> -6\n\n------------------------\n\n>> "},
        {"det([1.5,2;3,4,5])", "1.5\t2\t\n3\t4\t\nout> 0\n\n------------------------\n\n>> "},
        // refused literals say why, as before
        {"det([1.5,2;3,4]x)", "hint> [1.5,2;3,4]x is not a matrix literal: the text x after its closing \"]\" is not read.\n\n------------------------\n\n>> "},
        {"det([1.5,[2];3,4])", "hint> [1.5,[2];3,4] is not a matrix literal: a bracket inside it is not a cell. Write the rows in one pair of brackets, such as [1,2;3,4].\n\n------------------------\n\n>> "},
        // leading zeros, a negative zero, a cell that is no number, a name
        {"det([007.5,1;2,3])", "007.5\t1\t\n2\t3\t\nout> 20.5\n\n------------------------\n\n>> "},
        {"det([-0,1.5;2,3])", "-0\t1.5\t\n2\t3\t\nout> -3\n\n------------------------\n\n>> "},
        {"det([1.2.3,1;2,3])", "1.2.3\t1\t\n2\t3\t\nThe cell 1.2.3 has no real number as its value: a matrix computes on numbers.\n\n------------------------\n\n>> "},
        {"det([1.5,a;2,3])", "1.5\ta\t\n2\t3\t\nout> -4*a/2+4.5\n\n------------------------\n\n>> "},
        // 18 digits that the row's tenths would carry past a word
        {"det([123456789012345678,0.5;1,1])", "123456789012345678\t0.5\t\n1\t1\t\nout> 123456789012345677.5\n\n------------------------\n\n>> "},
        // the value is exact whatever the precision
        {"setprecision(5)", "5"},
        {"det([0.001,0.002;0.3,0.0004])", "0.001\t0.002\t\n0.3\t0.0004\t\nout> -0.0005996\n\n------------------------\n\n>> "},
                              });
}

// det of a variable keeps its determinant for the next det only where no mode or precision
// changes it: one of fraction cells is computed again (it showed -0.66666667 at precision 30,
// and in fraction mode; -5|3 in numerical mode).
TEST(MatrixCommandTranscripts, AKeptDeterminantFollowsTheModeAndPrecision) {
    const std::string closing = "\n\n------------------------\n\n>> ";
    expectTranscriptAfter({"P=[1/3,1;1,1]", "A=[1,2;3,4]"},
                          {
                              {"det(P)", "out> -0.66666667" + closing},
                              {"setprecision(30)", "30"},
                              {"det(P)", "out> -0.666666666666666666666666666667" + closing},
                              {":mode fraction", "Switch into fraction calculating mode.\ne.g., 1/2+1/3 will return 5/6\n\n>> "},
                              {"det(P)", "out> -2|3" + closing},
                              {":mode numerical", "Switch into numerical calculating mode.\ne.g., 1/2+1/3 will return 0.83333333\n\n>> "},
                              {"det(P)", "out> -0.666666666666666666666666666667" + closing},
                              // an integer is the same in every mode: kept
                              {"det(A)", "out> -2" + closing},
                              {"det(A)", "-2\n>> "},
                          });
}
