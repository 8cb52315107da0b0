// Matrix cells that are expressions of numbers, typed at the prompt: the lines and the exact
// texts the terminal shows. Every decimal shown is checked against PARI/GP at 60 digits (the
// oracle table of tests/oracle/calculator/matrix_cells draws hundreds more).
#include <gtest/gtest.h>

#include "calculator_test_support.h"
#include "matrix_cells/cell_values.h"

namespace {

// Closes a one-line answer such as a determinant; kWideRule below has one more blank line and
// closes the answers that print a matrix, and the "error>" answers of a matrix power.
constexpr const char *kRule = "\n------------------------\n\n>> ";
constexpr const char *kWideRule = "\n------------------------\n\n\n>> ";
// Used in two ways: det(E) prints this text alone, while E^2 prints it after "error> ".
const std::string kNoRealValue = "The cell sqrt(-1) has no real number as its value: a matrix computes on numbers.\n";
// Shared by inv, a negative power and QR of the singular matrix S below; each row shows how its
// text is framed.
const std::string kUndecided = "The answer changes with every run on more decimals of the cells' values: the matrix is "
                               "singular, or too near a singular one, for its answer to be decided at this precision.\n";

// Builds what assigning a matrix literal prints: the literal, then the cells row by row, each cell
// followed by a tab and each row by a newline; cells keep their typed text, so sqrt(2) is echoed,
// not 1.41421356.
std::string literalEcho(const std::string &literal, const std::string &cells) {
    return "input value> " + literal + "\n--------------------\n\n" + cells + "\n--------------------\n>> ";
}

// Rows run in order on one calculator, so later rows read the variables earlier rows stored.
// Worked value: det(A) = sqrt(2)*sqrt(3) - 1*1 = 2.44948974 - 1 = 1.44948974, and det(B) =
// 1.41421356*3 - 1 = 3.24264069.
TEST(MatrixCellValues, NumericalModeComputesOnTheValues) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(
        calculator,
        {
            {"A=[sqrt(2),1;1,sqrt(3)]", literalEcho("[sqrt(2),1;1,sqrt(3)]", "sqrt(2)\t1\t\n1\tsqrt(3)\t\n")},
            {"A^3", std::string("\nout> \n7.38890506\t8.44948974\t\n8.44948974\t10.07446760\t\n") + kWideRule},
            {"det(A)", std::string("out> 1.44948974\n") + kRule},
            {"inv(A)", std::string("out> \n1.19493830\t-0.68989795\t\n-0.68989795\t0.97566304\t\n\n") + kWideRule},
            {"B=[2^(1/2),1;1,3]", literalEcho("[2^(1/2),1;1,3]", "2^(1/2)\t1\t\n1\t3\t\n")},
            {"det(B)", std::string("out> 3.24264069\n") + kRule},
            // a cell that does not depend on the root keeps its exact text
            {"B^2", std::string("\nout> \n3.00000000\t4.41421356\t\n4.41421356\t10\t\n") + kWideRule},
            {"C=[pi(),1;1,2]", literalEcho("[pi(),1;1,2]", "pi()\t1\t\n1\t2\t\n")},
            {"det(C)", std::string("out> 5.28318531\n") + kRule},
            {"C^2", std::string("\nout> \n10.86960440\t5.14159265\t\n5.14159265\t5\t\n") + kWideRule},
            {"QR(C)", "\n---O--------------\n0.95289051\t-0.30331447\t\n0.30331447\t0.95289051\t\n\n-----------------\n"
                      "\n---R--------------\n3.29690831\t1.55951946\t\n0\t1.60246656\t\n\n-----------------\n\n>> "},
            {"A*C", std::string("\nout> \n5.44288294\t3.41421356\t\n4.87364346\t4.46410162\t\n") + kWideRule},
            {"A/C", std::string("\nout> \n0.34608423\t0.32695788\t\n0.05071736\t0.84066673\t\n") + kWideRule},
            {"G=[(1/3),1;1,pi()]", literalEcho("[(1/3),1;1,pi()]", "(1/3)\t1\t\n1\tpi()\t\n")},
            {"G*3", std::string("\nout> \n1\t3\t\n3\t9.42477796\t\n") + kWideRule},
            // letters are symbols: their algebra stays
            {"D=[a,b;c,d]", literalEcho("[a,b;c,d]", "a\tb\t\nc\td\t\n")},
            {"det(D)", std::string("out> a*d-c*b\n") + kRule},
            // the determinant follows the precision: it is not kept from the last det
            {"setprecision(20)", "20"},
            {"det(A)", std::string("out> 1.44948974278317809820\n") + kRule},
            {"A^2", std::string("\nout> \n3.00000000000000000000\t3.14626436994197234233\t\n"
                                "3.14626436994197234233\t4.00000000000000000000\t\n") +
                        kWideRule},
        });
}

// For S the exact determinant is sqrt(2)*sqrt(2) - 2*1 = 0, so det prints 0.00000000; the inverse
// and QR cannot be settled from the decimals and print kUndecided instead.
TEST(MatrixCellValues, ACellWithoutAValueOrAnUndecidedAnswerSaysSo) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(
        calculator,
        {
            {"E=[sqrt(-1),1;1,1]", literalEcho("[sqrt(-1),1;1,1]", "sqrt(-1)\t1\t\n1\t1\t\n")},
            {"det(E)", kNoRealValue + kRule},
            {"E^2", "\nerror> " + kNoRealValue + kWideRule},
            // singular by its exact values: the determinant is zero at the precision, and the
            // inverse is no number the cells' decimals decide
            {"S=[sqrt(2),2;1,sqrt(2)]", literalEcho("[sqrt(2),2;1,sqrt(2)]", "sqrt(2)\t2\t\n1\tsqrt(2)\t\n")},
            {"det(S)", std::string("out> 0.00000000\n") + kRule},
            {"inv(S)", kUndecided + "\n" + kWideRule},
            {"S^(-1)", "\nerror> " + kUndecided + kWideRule},
            {"QR(S)", kUndecided + "\n>> "},
        });
}

// transform changes A itself: the second transform's second row already holds the first one's
// result. In r2-r1*3, 1-3*sqrt(2) = -3.24264069 and sqrt(3)-3 = -1.26794919, while the untouched
// first row keeps sqrt(2). sort orders by value: 1 < 1.414 < 3 < 3.14159.
TEST(MatrixCellValues, RankTransformAndSortReadTheValuesToo) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(
        calculator,
        {
            {"S=[sqrt(2),2;1,sqrt(2)]", literalEcho("[sqrt(2),2;1,sqrt(2)]", "sqrt(2)\t2\t\n1\tsqrt(2)\t\n")},
            // the second row is the first over sqrt(2): one independent row
            {"rank(S)", "1\n>> "},
            {"rank(S,row)", "The steps are written for cells that are numbers; the cells' values give the rank:\n1\n>> "},
            {"S.rank()", "in> S.rank()\n1\n\n>> "},
            {"A=[sqrt(2),1;1,sqrt(3)]", literalEcho("[sqrt(2),1;1,sqrt(3)]", "sqrt(2)\t1\t\n1\tsqrt(3)\t\n")},
            {"rank(A)", "2\n>> "},
            {"A.det()", "in> A.det()\n1.44948974\n\n>> "},
            // a cell the operation leaves keeps its text
            {"transform(A, r2-r1*3)", "sqrt(2)\t1\t\n-3.24264069\t-1.26794919\t\n\n>> "},
            {"transform(A, r1*2)", "2.82842712\t2\t\n-3.24264069\t-1.26794919\t\n\n>> "},
            {"T=[pi(),3,sqrt(2),1]", literalEcho("[pi(),3,sqrt(2),1]", "pi()\t3\tsqrt(2)\t1\t\n")},
            {"T.sort()", "in> T.sort()\n1\tsqrt(2)\t3\tpi()\t\n\n>> "},
        });
}

// Each solve first prints the augmented matrix [P|q]. For S*z==r there is no solution: S's second
// row is its first divided by sqrt(2), but 2 is not 1/sqrt(2), so the augmented rank is higher.
TEST(MatrixCellValues, SolveReadsTheValues) {
    Calculator calculator;
    calculator.setOperatorChars();
    const std::string closing = "\n------------------------\n\n>> ";
    expectTranscript(
        calculator,
        {
            {"P=[sqrt(2),1;1,sqrt(3)]", literalEcho("[sqrt(2),1;1,sqrt(3)]", "sqrt(2)\t1\t\n1\tsqrt(3)\t\n")},
            {"q=[1;pi()]", literalEcho("[1;pi()]", "1\t\npi()\t\n")},
            {"solve(P*y==q)", "sqrt(2)\t1\t1\t\n1\tsqrt(3)\tpi()\t\n\nThe solution is:\ny= E_0 + \nwhere E_0 is the "
                              "special solution and the others form the base of the solution:\n---------------\nE_0\t\n"
                              "------------------------\n-0.97244003\t\n2.37523788\t\n" +
                                  closing},
            {"S=[sqrt(2),2;1,sqrt(2)]", literalEcho("[sqrt(2),2;1,sqrt(2)]", "sqrt(2)\t2\t\n1\tsqrt(2)\t\n")},
            {"r=[1;2]", literalEcho("[1;2]", "1\t\n2\t\n")},
            {"solve(S*z==r)", "sqrt(2)\t2\t1\t\n1\tsqrt(2)\t2\t\nrank(S) < rank([S|r])\nwhere[S | r] is the "
                              "augmentation matrix.\nTherefore the linear equations have NO solution.\n" +
                                  closing},
        });
}

// F^2's cell (2,2) is 1*(1/3) + 3*3 = 28/3 and stays exact as "28|3", because no root takes part
// in it. Cell (1,1) is sqrt(2)^2 + 1/3 and prints as 2.33333333. det(F) = 3*sqrt(2) - 1/3 =
// 3.90930735.
TEST(MatrixCellValues, FractionModeKeepsTheExactCellsAndShowsTheOthersInDecimals) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(
        calculator,
        {
            {":mode fraction", "Switch into fraction calculating mode.\ne.g., 1/2+1/3 will return 5/6\n\n>> "},
            {"F=[2^(1/2),1/3;1,3]", literalEcho("[2^(1/2),1/3;1,3]", "2^(1/2)\t1/3\t\n1\t3\t\n")},
            {"F^2", std::string("\nout> \n2.33333333\t1.47140452\t\n4.41421356\t28|3\t\n") + kWideRule},
            {"det(F)", std::string("out> 3.90930735\n") + kRule},
        });
}

// Only cells whose value comes from numbers through an operation or call count as expressions.
// Plain numbers ("1/3", "-2.5", "1|3") do not, nor do anything holding a letter, the bare word pi,
// or the empty cell; the parenthesised "(1/3)" does.
TEST(MatrixCellValues, WhichCellsAreExpressionsOfNumbers) {
    const struct {
        const char *cell;
        bool expression;
    } cases[] = {
        {"sqrt(2)", true}, {"2^(1/2)", true}, {"pi()", true},  {"exp(1)", true}, {"ln(3)", true},
        {"(1/3)", true},   {"3!", true},      {"1/3", false},  {"1|3", false},   {"-2.5", false},
        {"a", false},      {"2a", false},     {"sqrt(x)", false}, {"pi", false}, {"NaN", false},
        {"", false},       {"2*i", false},
    };
    for (const auto &c : cases) EXPECT_EQ(matrix_cells::isExpressionCell(c.cell), c.expression) << c.cell;
}

} // namespace
