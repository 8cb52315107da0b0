/*
 * Tests two angle helpers that share a BigNumber. deg2radText turns decimal degrees into a reduced
 * fraction of pi as text. turnOffset gives minus the whole turns of 2pi in a radian angle,
 * together with the 2pi text it used.
 */
#include <gtest/gtest.h>

#include <string>

#include "BigNumber.h"
#include "elementary/elementary.h"

TEST(Angles, DegreesAsReducedFractionsOfPi) {
    // 30.5 degrees is 30.5/180 = 61/360 of pi. Whole half turns keep the denominator 1 (180 gives
    // 1/1pi), and zero in any spelling gives a bare 0.
    const std::pair<const char *, const char *> cases[] = {
        {"90", "1/2pi"},   {"-45", "-1/4pi"},  {"+30", "1/6pi"},     {"180", "1/1pi"},
        {"360", "2/1pi"},  {"7", "7/180pi"},   {"0", "0"},           {"-0", "0"},
        {"+0", "0"},       {"00", "0"},        {"0090", "1/2pi"},    {"30.5", "61/360pi"},
        {"-22.5", "-1/8pi"}, {"45.0", "1/4pi"}, {"123456789012345678901234567890", "1371742100137174210013717421/2pi"},
        {"abc", "Error> abc is not a number of degrees."}, {"-", "Error> - is not a number of degrees."},
    };
    BigNumber bn;
    for (auto [degrees, want] : cases) EXPECT_EQ(deg2radText(bn, degrees), want) << degrees;
    // 9*10^-1000 degrees over 180 reduces to 1/(2*10^1001). Trailing zeros do not count toward the
    // 1000-decimal limit, which the next line's 1001st decimal breaks.
    EXPECT_EQ(deg2radText(bn, "0." + std::string(999, '0') + "9000"), "1/2" + std::string(1001, '0') + "pi");
    EXPECT_EQ(deg2radText(bn, "0." + std::string(1000, '0') + "9"), "Error> degrees are reduced with at most 1000 decimals.");
}

TEST(Angles, TurnOffsetCountsWholeTurnsExactly) {
    struct {
        const char *angle;
        int precision;
        const char *offset;
        const char *twoPi;
    } cases[] = {
        {"1", 8, "0", "6.2831853071794"},
        {"7", 8, "-1", "6.2831853071794"},
        {"13", 8, "-2", "6.28318530717958"},  // two integer digits: one more decimal of pi
        {"-1", 8, "1", "6.2831853071794"},
        {"-7", 8, "2", "6.2831853071794"},
        {"0", 8, "0", "6.2831853071794"},
        {"6.2831853071794", 8, "-1", "6.2831853071794"},
        // just below the 2pi in use: a quotient rounded before its floor would say -1
        {"6.28318530717939999999", 8, "0", "6.2831853071794"},
        {"1000000000000000", 8, "-159154943091895", "6.2831853071795864769252867664"},
        {"1", 0, "0", "6.28318"},
    };
    BigNumber bn;
    // The offset is minus the floor of angle/2pi: 7 is 1.11 turns and gives -1. In the cases, 2pi
    // gets precision+4 decimals plus one per integer digit of the angle (8+4+2 = 14 for 13).
    for (auto &c : cases) {
        bn.setPrecision(c.precision);
        std::string twoPi;
        EXPECT_EQ(turnOffset(bn, c.angle, twoPi), c.offset) << c.angle;
        EXPECT_EQ(twoPi, c.twoPi) << c.angle;
        EXPECT_EQ(bn.getPrecision(), c.precision);
    }
}

TEST(Angles, TurnOffsetRefusesWhatThePiDigitsCannotReduce) {
    BigNumber bn;
    std::string twoPi = "old";
    EXPECT_EQ(turnOffset(bn, "1" + std::string(300000, '0'), twoPi),
              "Error> the angle needs more than the 300000 decimals of pi the engine computes.");
    // A refusal clears twoPi instead of keeping the old text.
    EXPECT_EQ(twoPi, "");
    bn.setPrecision(10116);  // past the stored decimals: pi from its series
    EXPECT_EQ(turnOffset(bn, "7", twoPi), "-1");
    // "6." plus 10116+4+1 = 10121 decimals, the same rule as above.
    EXPECT_EQ(twoPi.size(), 2u + 10121u);
    EXPECT_EQ(twoPi.substr(0, 12), "6.2831853071");
    EXPECT_EQ(turnOffset(bn, "x", twoPi), "Error> x is not an angle in radians.");
}
