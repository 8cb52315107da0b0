#include <gtest/gtest.h>

#include "BigNumber.h"
#include "arith/arithmetic.h"

TEST(Powers, IntPower) {
    struct {
        const char *x;
        int64_t n;
        const char *want;
    } cases[] = {
        {"1", 0, "1"},     {"1", 99, "1"},       {"-1", 5, "-1"},      {"-1", 4, "1"},    {"0", 3, "0"},
        {"0", 0, "0^0 is undefined."},           {"7", 0, "1"},        {"2", 8, "256"},   {"-2", 3, "-8"},
        {"1.5", 2, "2.25"}, {"2.50", 2, "6.25"}, {"2.0", 2, "4.00"},   {"0.5", 2, "0.25"}, {"-0.5", 3, "-0.125"},
        {"2", int64_t(1) << 62, "Warning> n is too big."}, {"", 3, "[empty]^3 is not allowed."},
        {"007", 2, "49"},  {"10", 20, "100000000000000000000"}, {"0.1", 3, "0.001"}, {"00", 2, "0"},
        // either side of the powers computed in 128 bits
        {"2", 127, "170141183460469231731687303715884105728"},
        {"2", 128, "340282366920938463463374607431768211456"},
        {"-3", 41, "-36472996377170786403"}, {"3", 81, "443426488243037769948249630619149892803"},
        {"-2", 64, "18446744073709551616"}, {"+2", 3, "8"},
    };
    BigNumber bn;
    for (auto &c : cases) EXPECT_EQ(int_power(bn, c.x, c.n), c.want) << c.x << "^" << c.n;
    EXPECT_EQ(int_power(bn, "3", 200).size(), 96u);
}

// The bound counts the answer's digits: 2^6643856 has 2,000,000 and 2^6643857 one more, an
// estimate at the edge that the power's own digits decide; a decimal base counts its decimals
// times the power, a whole exponent written as a decimal is the same power, and a complex power
// counts its two parts.
TEST(Powers, AnswersUpToTwoMillionDigits) {
    BigNumber bn;
    EXPECT_EQ(int_power(bn, "2", 3000000).size(), 903090u);
    EXPECT_EQ(int_power(bn, "2", 6643856).size(), 2000000u);
    EXPECT_EQ(int_power(bn, "2", 6643857), "Warning> n is too big.");
    EXPECT_EQ(int_power(bn, "10", 2000000), "Warning> n is too big.");
    EXPECT_EQ(int_power(bn, "0.5", 1999998).size(), 1999999u + 1);  // "0." and its decimals
    EXPECT_EQ(int_power(bn, "0.5", 2000000), "Warning> n is too big.");
    EXPECT_EQ(power(bn, "2", "3000000.0").size(), 903090u + 9);
    EXPECT_EQ(power(bn, "2", "6643857.0"), "Warning> n is too big.");
    // (1+i)^k has parts of k log10(sqrt(2)) digits; (1+i)^1500000 is (-4)^375000 = 2^750000
    EXPECT_EQ(power(bn, "1+i", "7000000"), "Warning> n is too big.");
    EXPECT_EQ(power(bn, "1+i", "1500000"), int_power(bn, "2", 750000));
}

TEST(Powers, FractionPower) {
    struct {
        const char *x;
        int64_t n;
        const char *want;
    } cases[] = {{"6|4", 2, "9|4"}, {"-2|3", 3, "-8|27"}, {"5", 2, "25|1"}, {"abc", 2, "abc is NOT a fraction."},
                 {"0|5", 0, "0^0 is undefined.|1"}};
    BigNumber bn;
    for (auto &c : cases) EXPECT_EQ(fr_power(bn, c.x, c.n), c.want) << c.x << "^" << c.n;
}

TEST(Powers, GeneralPower) {
    BigNumber bn;
    struct {
        const char *base, *exponent, *want;
    } cases[] = {
        {"x", "3", "x^3"},          {"2", "x", "2^x"},       {"x+y", "0.5", "(x+y)^(0.5)"},
        {"x+y", "-0.5", "(x+y)^(-0.5)"}, {"4", "0.5", "2"}, {"4", "-0.5", "0.5"},
        // a base written beside "^" stays one operand: 1+i^i read as 1 plus i^i
        {"1+i", "i", "(1+i)^i"},    {"1+2i", "1+i", "(1+2i)^(1+i)"}, {"x+y", "z", "(x+y)^z"}, {"y", "x", "y^x"},
        {"4", "-3|2", "0.125"},     {"-8", "1|3", "1.00000000+1.73205081i"},     {"2", "10000000000000000000", "Warning> n is too big."},
        {"2", "4611686018427387904", "Warning> n is too big."}, {"3", "2", "9"}, {"2", "1|0", "Error> a root of degree 0 is not defined."},
        // 0, 1 and -1 have every power, however large the exponent
        {"1", "10000000000000000000", "1"}, {"-1", "10000000000000000001", "-1"}, {"-1.0", "10000000000000000000", "1"},
        {"0", "10000000000000000000", "0"}, {"1.5", "10000000000000000000", "Warning> n is too big."},
    };
    for (auto &c : cases) EXPECT_EQ(power(bn, c.base, c.exponent), c.want) << c.base << "^" << c.exponent;
}

TEST(Powers, DecimalExponentsWithLongDenominatorsFinish) {
    BigNumber bn;
    // 8^0.33333333 would be a 10^8-th root of a power with millions of digits; the answer
    // is the real power to the precision instead.
    EXPECT_EQ(power(bn, "8", "0.33333333"), "1.99999999");
    EXPECT_EQ(power(bn, "2", "0.123456789"), "1.08934187");
    EXPECT_EQ(power(bn, "10", "-0.12345"), "0.75257537");
    // A negative exponent is the power's own: 1 over a rounded power lost its digits (0.00006^6.6
    // rounds to 0, 1/0 was the answer).
    EXPECT_EQ(power(bn, "0.00006", "-6.6"), "7314788062554367056087239070.10395903");
    EXPECT_EQ(power(bn, "0.0000999", "-26|3"), "46820110611680016122954464781802729.55024309");
    EXPECT_EQ(power(bn, "0.00006", "-2"), "277777777.77777778");
    bn.setPrecision(20);
    EXPECT_EQ(power(bn, "3", "2.718281828"), "19.81299073528270332241");
}

TEST(Powers, LargePowersWithFractionalExponents) {
    BigNumber bn;
    // Past the exact road the real power gives the same digits the exact road would:
    // 2^(30001/2) is the square root of 2^30001.
    std::string exact = nthRootNumeric(bn, int_power(bn, "2", 30001), 2);
    EXPECT_EQ(power(bn, "2", "15000.5"), exact);
    EXPECT_EQ(power(bn, "2", "-15000.5").substr(0, 4), "0.00");
    // A whole exponent written as a decimal needs no root and stays exact.
    EXPECT_EQ(power(bn, "3", "65536.0"), int_power(bn, "3", 65536) + ".00000000");
    // A real power too long to compute in reasonable time is refused.
    EXPECT_EQ(power(bn, "2", "70000.5"), "Warning> n is too big.");
    EXPECT_EQ(power(bn, "120", "9700.55"), "Warning> n is too big.");
}

// A real power costs about one logarithm and one exponential at its precision, whatever
// the exponent's decimals: past a cheap root the road through them gives the same digits as
// the exact root (2.30176 is 7193/3125, a root of degree 3125 of a power of 2166 digits).
TEST(Powers, RealPowersTakeTheCheaperRoad) {
    BigNumber bn;
    struct {
        const char *base, *exponent;
        int64_t num, den;
        int precision;
    } cases[] = {
        {"2", "2.30176", 7193, 3125, 30}, {"2", "0.001", 1, 1000, 40},   {"3.7", "0.0123", 123, 10000, 9},
        {"10", "0.25", 1, 4, 50},         {"7", "1.0625", 17, 16, 80},   {"123", "0.09375", 3, 32, 25},
    };
    for (auto &c : cases) {
        bn.setPrecision(c.precision);
        std::string exact = nthRootNumeric(bn, int_power(bn, c.base, c.num), c.den);
        EXPECT_EQ(power(bn, c.base, c.exponent), exact) << c.base << "^" << c.exponent;
        EXPECT_EQ(power(bn, c.base, std::to_string(c.num) + "|" + std::to_string(c.den)), exact) << c.base;
    }
    // exact roots stay bare integers on every road
    bn.setPrecision(100);
    EXPECT_EQ(power(bn, "65536", "0.0625"), "2");
    EXPECT_EQ(power(bn, "65536", "-0.0625"), "0.5");
    EXPECT_EQ(power(bn, "1024", "0.1"), "2");
    // at high precision, where the exact roots took tens of seconds
    bn.setPrecision(30);
    std::string short2 = power(bn, "2", "2.30176");
    bn.setPrecision(5000);
    std::string long2 = power(bn, "2", "2.30176");
    EXPECT_EQ(long2.size(), 5002u);
    EXPECT_EQ(long2.substr(0, 30), short2.substr(0, 30));
    bn.setPrecision(10000);
    EXPECT_EQ(power(bn, "2", "0.001").substr(0, 12), "1.0006933874");
}

TEST(Powers, SymbolicPowersStayWrittenPastAModestLength) {
    // Like terms are not collected, so (l+c)^36 would expand into billions of terms.
    BigNumber bn;
    EXPECT_EQ(power(bn, "l+0.00578035", "36"), "(l+0.00578035)^36");
    EXPECT_EQ(power(bn, "l+1", "2"), "l*l+l+l+1");
}

TEST(Powers, RealPowersOfBasesNearOne) {
    // Seventeen digits of the base cannot tell its logarithm from zero: the size of the
    // answer comes from the logarithm itself.
    BigNumber bn;
    EXPECT_EQ(power(bn, "1.000000000000000000000001", "0.3333333"), "1.00000000");
    EXPECT_EQ(power(bn, "0.9999999999999999999999", "0.3333333"), "1.00000000");
    EXPECT_EQ(power(bn, "1.0000000000001", "1000000000000.5"), "1.10517092");  // e^0.1
}

// A base or an exponent written as an expression and the power are one evaluation: the power
// of the expression's rounded value showed the rounding magnified. gp: (1/3)^2, (1/3)^(2/3),
// (1/3)^(1/3).
TEST(Powers, AnExpressionAndItsPowerAreOneEvaluation) {
    struct {
        int precision;
        const char *base, *exponent, *want;
    } cases[] = {
        {8, "1|3", "2", "0.11111111"},       // was 0.1111111088888889
        {8, "1|3", "2|3", "0.48074986"},     // was 0.48074985
        {0, "1|3", "1|3", "1"},              // 0.69..., was 0
        {8, "2+3", "2", "25"},               // a sum of numbers is exact
        {8, "0.1+0.2", "-1", "3.33333333"},
        {8, "(1+1)", "0.5", "1.41421356"},
        // an expression whose value is no number has the power of that value: (1|0)^2 was
        // 73+8276, the letters of +Inf multiplied as digits
        {8, "1|0", "2", "Inf"},              {8, "1|0", "3", "Inf"},
        {8, "0|0", "2", "NaN"},              {8, "1/0", "2", "Inf"},
    };
    for (auto &c : cases) {
        BigNumber bn;
        bn.setPrecision(c.precision);
        EXPECT_EQ(power(bn, c.base, c.exponent), c.want) << c.base << "^" << c.exponent;
    }
}
