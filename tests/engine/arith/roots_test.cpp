/*
 * Tests square roots to a number of decimals, roots of any degree, radicals with their square and
 * higher factors taken out, and signed and complex roots. Each test shares one BigNumber across
 * its cases: its precision and mode stay set until changed, and its outStream gathers whatever
 * complexRootsText writes, so the order of the calls decides what each check sees.
 */
#include <gtest/gtest.h>


#include "BigNumber.h"
#include "arith/arithmetic.h"

TEST(Roots, SquareRootDigits) {
    struct {
        const char *x;
        int precision;
        const char *want;
    } cases[] = {
        {"2", 8, "1.41421356"},     {"4", 8, "2.00000000"},        {"10000", 8, "100.00000000"},
        {"0", 8, "0.00000000"},     {"0.25", 8, "0.50000000"},     {"99.99", 8, "9.99949999"},
        {"0.2499999999", 8, "0.50000000"}, {"99.9999999999", 8, "10.00000000"},
        {"4.", 8, "2.00000000"},    {"2", 0, "1"},                 {"529", 6, "23.000000"},
        {"0004", 2, "2.00"},        {"2", 40, "1.4142135623730950488016887242096980785697"},
    };
    BigNumber bn;
    for (auto &c : cases) {
        // The precision is set again for each case, because the shared BigNumber keeps the last
        // one; at 0 decimals the root of 2 is "1".
        bn.setPrecision(c.precision);
        EXPECT_EQ(sqrtDigitPairs(bn, c.x), c.want) << c.x;
    }
}

TEST(Roots, NthRootDigits) {
    struct {
        const char *x;
        int64_t n;
        const char *want;
    } cases[] = {
        {"8", 3, "2"},          {"27", 3, "3"},          {"16", 4, "2"},            {"2", 3, "1.25992105"},
        {"1000", 3, "10.00000000"}, {"2000", 3, "12.59921050"}, {"8.5", 3, "2.04082755"}, {"0.001", 3, "0.10000000"},
        {"8.0", 3, "2.00000000"}, {"64", 2, "8"},        {"0", 5, "0.00000000"},    {"1", 7, "1"},
        {"2", 0, "Error> the degree of a root must be at least 1."},
        {"2", 1000000, "1.00000069"},
        // Degrees far beyond the digits: answered at once, not by powers of millions of digits.
        {"8", 2147483647, "1.00000000"},   {"7", 100000, "1.00001946"}, {"99999999999999999999", 5000000000, "1.00000001"},
    };
    // A fresh BigNumber gives 8 decimals ("2", 3 is 1.25992105). An exact root of an integer comes
    // back bare ("8", 3 is "2"), while a decimal base ("8.0") keeps its decimals.
    BigNumber bn;
    for (auto &c : cases) EXPECT_EQ(nthRootNumeric(bn, c.x, c.n), c.want) << c.x << " " << c.n;
}

TEST(Roots, Radicals) {
    const std::pair<const char *, const char *> sqrts[] = {
        {"972", "18*sqrt(3)"}, {"12", "2*sqrt(3)"}, {"16", "4"},         {"2", "sqrt(2)"},     {"1", "1"},
        {"-12", "2*sqrt(3)i"}, {"-4", "2i"},        {"3|4", "sqrt(3)|2"}, {"1|8", "1|(2*sqrt(2))"},
        {"2|8", "sqrt(2)|(2*sqrt(2))"}, {"2.25", "3|2"}, {"x+1", "sqrt(x+1)"}, {"(x+1)", "sqrt(x+1)"},
        {"0", "0"},            {"0|5", "0"},        {"0.0", "0"}};
    BigNumber bn;
    // Square factors are taken out (972 = 18^2 * 3 gives 18*sqrt(3)), and a negative radicand adds
    // the factor i.
    for (auto [in, want] : sqrts) EXPECT_EQ(simplifySqrt(bn, in), want) << in;
    struct {
        const char *x;
        int64_t n;
        const char *want;
    } nths[] = {{"16", 3, "2*sqrtn(2, 3)"}, {"48", 3, "2*sqrtn(6, 3)"}, {"72", 3, "2*sqrtn(9, 3)"},
                {"64/27", 3, "4|3"},         {"2/16", 3, "1|2"},         {"1/4", 3, "1|sqrtn(4, 3)"},
                {"0", 3, "0"},               {"0|5", 3, "0"},            {"2.5", 2, "sqrt(5)|sqrt(2)"},
                {"8", 0, "Error> the degree of a root must be at least 1."}};
    // Cube factors are taken out the same way: 48 = 2^3 * 6 gives 2*sqrtn(6, 3).
    for (auto &c : nths) EXPECT_EQ(simplifySqrtn(bn, c.x, c.n), c.want) << c.x << " " << c.n;
}

TEST(Roots, SignedAndComplexRoots) {
    BigNumber bn;
    EXPECT_EQ(sqrt_signed(bn, "-2", false), "1.41421356*i");
    // In mode 1 the root is written as a radical; in mode 0 it is written in digits, as the "-2"
    // case above shows.
    bn.setMode(1);
    EXPECT_EQ(sqrt_signed(bn, "-12", false), "2*sqrt(3)*i");
    EXPECT_EQ(sqrt_signed(bn, "972", false), "18*sqrt(3)");
    bn.setMode(0);
    EXPECT_EQ(sqrt_signed(bn, "1|4", true), "1|2");
    EXPECT_EQ(complexRootsText(bn, "-8", 3, false), "-2");
    // A real cube root of -8 writes nothing to the stream.
    EXPECT_EQ(bn.outStream.str(), "");
    EXPECT_EQ(complexRootsText(bn, "-4", 2, false), "2i");
    // The stream is read whole, so this check holds only because the -8 call before it wrote
    // nothing.
    EXPECT_EQ(bn.outStream.str(), "it is equal to Sqrtn(4, 2)*(cos(pi/2)+i*sin(pi/2))\n\n");
    EXPECT_EQ(complexRootsText(bn, "-1", 2, false), "i");
    EXPECT_EQ(complexRootsText(bn, "-2", 2, false), "1.41421356i");
    EXPECT_EQ(complexRootsText(bn, "-16", 4, false), "2*(cos(pi/4)+i*sin(pi/4))");
    EXPECT_EQ(complexRootsText(bn, "+27", 3, false), "3");
    EXPECT_EQ(complexRootsText(bn, "8", 0, false), "Error> the degree of a root must be at least 1.");
}
