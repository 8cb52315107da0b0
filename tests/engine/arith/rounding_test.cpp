/*
 * Checks floor_real, ceil_real and round_real on the same inputs and the same rules. Halves round
 * away from zero (2.5 gives 3, -2.5 gives -3), and a point with no digit on either side still
 * reads as a number. Text that is no real number gets a message from each of the three.
 */
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "arith/arithmetic.h"

// A zero has no sign: ceil(-0.4) is 0, not -0; neither has an answer a plus or leading zeros.
TEST(Rounding, FloorCeilRound) {
    struct {
        const char *x, *floor, *ceil, *round;
    } cases[] = {
        {"2.7", "2", "3", "3"},     {"-2.7", "-3", "-2", "-3"}, {"-2.0", "-2", "-2", "-2"},
        {"-0.5", "-1", "0", "-1"},  {"-0.0", "0", "0", "0"}, {"+2.5", "2", "3", "3"},
        {"7", "7", "7", "7"},       {"-7", "-7", "-7", "-7"},   {"2.1", "2", "3", "2"},
        {"2.0", "2", "2", "2"},     {"9.5", "9", "10", "10"},   {"09.5", "9", "10", "10"},
        {"2.49", "2", "3", "2"},    {"2.51", "2", "3", "3"},    {"-2.5", "-3", "-2", "-3"},
        {"-2.4", "-3", "-2", "-2"}, {"-0.4", "-1", "0", "0"}, {"+2.4", "2", "3", "2"},
        {"2.", "2", "2", "2"},      {".5", "0", "1", "1"},      {"-.5", "-1", "0", "-1"},
        {"99999999999999999999.9", "99999999999999999999", "100000000000000000000", "100000000000000000000"},
        // written as the engine writes integers: no plus, no leading zero
        {"007.5", "7", "8", "8"},   {"-007.5", "-8", "-7", "-8"}, {"00.5", "0", "1", "1"},
        {"+000.000001", "0", "1", "0"}, {"+.5", "0", "1", "1"}, {"-00.0", "0", "0", "0"},
    };
    BigNumber bn;
    for (auto &c : cases) {
        EXPECT_EQ(floor_real(bn, c.x), c.floor) << c.x;
        EXPECT_EQ(ceil_real(bn, c.x), c.ceil) << c.x;
        // Rounding depends only on the first decimal: 2.49 gives 2, and +000.000001 gives 0.
        EXPECT_EQ(round_real(bn, c.x), c.round) << c.x;
    }
    // All three functions answer text that is no number with the same message built from the
    // input.
    EXPECT_EQ(floor_real(bn, "abc"), "abc should be a valid real number.");
    EXPECT_EQ(ceil_real(bn, "abc"), "abc should be a valid real number.");
    EXPECT_EQ(round_real(bn, "abc"), "abc should be a valid real number.");
}
