// The binomial of two texts written as a quotient of factorials, its n - k computed by the
// evaluator in the engine's mode.
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "polynomial/infix_door.h"

TEST(Factorials, BinomialsWrittenAsProducts) {
    BigNumber bn;
    EXPECT_EQ(expand_factorial_expr(bn, "7", "2"), "(7)!/((2)!*(5)!)");
    bn.setMode(1);
    EXPECT_EQ(expand_factorial_expr(bn, "n", "2"), "(n)!/((2)!*((n-2))!)");
}
