// Transcripts of the integer searches (squaresum, cubicsum, cubicsum2, solve_x3plusy3_zn,
// solve_n3plus_until_m3_eq_p3, subset) and of IndefiniteEquation.
#include <gtest/gtest.h>

#include "number_command_support.h"

using namespace numbers;

// Each row pairs a typed line with the full text expected after it, and all rows run on the one
// calculator in order. In squaresum(10,25) every listed pair squares to 25, for example 3^2+(-4)^2
// = 9+16. In cubicsum(5,3) every triple cubes to 3, for example 64-125+64. A space where the comma
// belongs gives the shape hint.
TEST(IntegerSearchCommands, Transcript) {
    // Only h.calculator is used: its text is compared row by row.
    HandlerCalculator h;
    // In solve_n3plus_until_m3_eq_p3 each run of cubes sums to a cube, for example 27+64+125 = 216
    // = 6^3. subset(4,2) lists the C(4,2) = 6 pairs drawn from 0..3 before its answer 0.
    // subset(5,0) answers -1. subset(40,20) answers -3 instead of a listing.
    expectTranscript(
        h.calculator,
        {
            // the solutions are written into the answer, one a line
            {"squaresum(10,25)", "out> \n3^2+(-4)^2\n3^2+(4)^2\n4^2+(-3)^2\n4^2+(3)^2\n5^2+(0)^2\n" + closingBlock},
            {"squaresum(0,5)", "out> \n" + closingBlock},
            {"squaresum(10 25)", shapeHint},
            {"squaresum(10,-25)", hint("10 or -25 is not a decimal number.")},
            {"cubicsum(5,3)", "out> \n1^3+(1)^3+(1)^3\n4^3+(-5)^3+(4)^3\n4^3+(4)^3+(-5)^3\n" + closingBlock},
            {"cubicsum(100000,5)",
             "out> \nError> 100000 is out of range: an integer from 0 to 1000 is needed here.\n" + closingBlock},
            {"cubicsum2(1,2,x)", "error:\n" + hint("1 or 2 is not a decimal number.")},
            {"solve_n3plus_until_m3_eq_p3(1,30)", "out> \n3^3 + ... + 5^3 = 6^3\n3^3 + ... + 22^3 = 40^3\n"
                                                  "11^3 + ... + 14^3 = 20^3\n\n---------\nTotal: 3 solutions.\n\n" +
                                                      closingBlock},
            {"solve_x3plusy3_zn(1,x)", hint("1 or x contains non digit char.")},
            {"subset(3,5)", "Error: 3 is less than 5.\n>> "},
            {"subset(5,0)", answer("-1")},
            {"subset(4,2)", "0 1 \n0 2 \n0 3 \n1 2 \n1 3 \n2 3 \n\n" + answer("0")},
            {"subset(4294967297,2)", hint("4294967297 is out of range: an integer from 0 to 2147483647 is needed here.")},
            {"subset(40,20)", "Error: too many subsets to list here.\n" + answer("-3")},
        });
}

// The bounds are put in order before the search.
TEST(IntegerSearchCommands, BoundsInEitherOrder) {
    // The same calculator runs both orders of the bounds, so the two texts must match exactly.
    HandlerCalculator h;
    processInputLine("solve_x3plusy3_zn(10,1)", h.calculator);
    // The comparison needs shownText to give only the text of the latest line. If the first answer
    // were still held, the two strings could never match.
    const std::string down = shownText(h.calculator);
    processInputLine("solve_x3plusy3_zn(1,10)", h.calculator);
    EXPECT_EQ(down, shownText(h.calculator));
    // The first solution shows the order of the search: 1+8 = 9 = 3^2.
    EXPECT_TRUE(down.starts_with("out> \n1^3+2^3 == 3^2\n")) << down;
}

// In 3*x+5*y = 1 the general answer x = 2+5t, y = -1-3t gives 6-5 = 1 at t = 0. Likewise
// 4*(-4)+6*4 = 8 for the second row. When ";b" is left out, the right side is 1, as the 2,3,5 row
// shows. "No solution" comes when the coefficients' common divisor does not divide the right side,
// as with 2 and 3, or with 0 = 5. A single coefficient gives only the usage line.
TEST(DiophantineCommand, Transcript) {
    HandlerCalculator h;
    expectTranscript(
        h.calculator,
        {
            {"IndefiniteEquation(3,5)", "out> Solve the equation: 3*x+5*y = 1\n5==1*3+2\n3==1*2+1\n1 1 \n"
                                        "test: -1==5*1-3*2\n3*2-5*1 == 1\nx = 2+5t\ny = -1-3t\n\n\n"
                                        "-----------end---------\n1\n" +
                                            closingBlock},
            {"IndefiniteEquation(4,6;8)", "Solve the equation: 4*x+6*y = 8\n3==1*2+1\n1 \ntest: 1==3*1-2*1\n"
                                          "3*4-2*4 == 4\nx = -4+3t\ny = 4-2t\n\n\n-----------end---------\n" +
                                              closingBlock},
            // no solution is said, not left as an empty answer
            {"IndefiniteEquation(4,6;3)", "Solve the equation: 4*x+6*y = 3\nNo solution.\n" + closingBlock},
            {"IndefiniteEquation(0,0;5)", "Solve the equation: 0*x+0*y = 5\nNo solution.\n" + closingBlock},
            {"IndefiniteEquation(1.5,2;3)", "Error> the coefficients and the right side must be integers.\n" +
                                                closingBlock},
            {"IndefiniteEquation(2,3,5;7)", "Solve the indefinite equation :\n2*X1+3*X2+5*X3 = 7\n\n"
                                            "X3=7-X2-2*u0\n---------------\nX2 = +X2\nX1 = -1*X2-2*X3+u0\n" +
                                                closingBlock},
            {"IndefiniteEquation(2,3,5)", "Solve the indefinite equation :\n2*X1+3*X2+5*X3 = 1\n\n"
                                          "X3=1-X2-2*u0\n---------------\nX2 = +X2\nX1 = -1*X2-2*X3+u0\n" +
                                              closingBlock},
            {"IndefiniteEquation(2,4,6;3)", "Solve the indefinite equation :\n2*X1+4*X2+6*X3 = 3\n\nNo solution.\n"
                                            "---------------\n" +
                                                closingBlock},
            {"IndefiniteEquation(5;10)", "syntax> IndefiniteEquation(a1,a2,...,aK;b)\n" + closingBlock},
        });
}
