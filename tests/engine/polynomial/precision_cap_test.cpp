// The engine's cap on the decimals, as every operation answers it. The typed line goes through
// the evaluator's door, so the test lies with it.
#include <gtest/gtest.h>

#include <string>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "elementary/elementary.h"
#include "expr/evaluation.h"
#include "polynomial/infix_door.h"

// One cap on the decimals for every member: past it each answers the same message with its
// own name, at once and without allocating for the digits it was asked for.
TEST(EngineObject, PrecisionCapForEveryMember) {
    BigNumber bn;
    auto message = [](const std::string &member) {
        return "Error> " + member + " is computed to at most 100000 decimals.";
    };
    for (int32_t p : {100001, 2000000000}) {
        bn.setPrecision(p);
        EXPECT_EQ(int_division(bn, "2", "3"), message("division")) << p;
        EXPECT_EQ(real_division(bn, "2", "3"), message("division")) << p;
        EXPECT_EQ(int_division(bn, "0", "3"), "0") << p;
        EXPECT_EQ(int_division(bn, "00", "3"), message("division")) << p;  // its zeros would run to p decimals
        EXPECT_EQ(sqrtDigitPairs(bn, "2"), message("sqrt")) << p;
        EXPECT_EQ(nthRootNumeric(bn, "2", 3), message("sqrtn")) << p;
        EXPECT_EQ(nthRootNumeric(bn, "0", 3), message("sqrtn")) << p;
        EXPECT_EQ(power(bn, "2", "0.5"), message("sqrtn")) << p;
        EXPECT_EQ(power(bn, "2", "0.123456789"), message("power")) << p;
        EXPECT_EQ(naturalLog(bn, "3"), message("ln")) << p;
        EXPECT_EQ(exponential(bn, "2"), message("exp")) << p;
        EXPECT_EQ(sine(bn, "1"), message("sin")) << p;
        EXPECT_EQ(tangent(bn, "1"), message("tan")) << p;
        EXPECT_EQ(decimal_to_binary(bn, "0.5"), message("binary")) << p;
        EXPECT_EQ(binary_to_decimal(bn, "0.1"), message("binary")) << p;
        std::string v;
        EvalInfixExprNoOutput(bn, "1+2/3", v, 0);
        EXPECT_EQ(v, message("division")) << p;
        // Answers that end within the cap's decimals end there whatever the precision.
        EXPECT_EQ(int_division(bn, "1", "4"), "0.25") << p;
        EXPECT_EQ(int_division(bn, "-10", "2"), "-5") << p;
        EXPECT_EQ(nthRootNumeric(bn, "8", 3), "2") << p;
        EXPECT_EQ(power(bn, "2", "3"), "8") << p;
        EXPECT_EQ(decimal_to_binary(bn, "12"), "1100") << p;
    }
    bn.setPrecision(100000);  // the cap itself is computed
    std::string third = int_division(bn, "1", "3");
    EXPECT_EQ(third.size(), 100002u);
    EXPECT_EQ(third.substr(0, 6), "0.3333");
}
