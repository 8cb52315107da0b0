/*
 * Checks conversions between decimal integers and other bases, each call taking one shared
 * BigNumber. Tables of input, base and expected text cover prefixes, signs, zero, bases out of
 * range, and the error texts that come back in place of a value. The binary tests add fractional
 * parts, Gray code and xor. A last test round-trips a 3000-digit number through hex, base 36 and
 * binary.
 */
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "arith/arithmetic.h"

TEST(NumberBases, DecimalToBase) {
    // Hex results carry "0x" and octal results a leading "0", while other bases give bare digits.
    // "-0" comes back as "0", and a base written "016" is read as 16.
    struct {
        const char *x, *p, *want;
    } cases[] = {{"255", "16", "0xff"}, {"-255", "16", "-0xff"}, {"5", "2", "101"},  {"35", "36", "z"},
                 {"36", "36", "10"},    {"8", "8", "010"},       {"7", "8", "07"},   {"1", "2", "1"},
                 {"0", "7", "0"},       {"-0", "16", "0"},       {"10", "016", "a"},
                 {"5", "1", "Error> the base must be an integer from 2 to 36."},
                 {"5", "37", "Error> the base must be an integer from 2 to 36."},
                 {"5", "0", "Error> the base must be an integer from 2 to 36."}};
    BigNumber bn;
    for (auto &c : cases) EXPECT_EQ(decimal_to_base(bn, c.x, c.p), c.want) << c.x << " base " << c.p;
    EXPECT_EQ(decimal_to_hex(bn, "4096"), "0x1000");
    EXPECT_EQ(decimal_to_octal(bn, "64"), "0100");
}

TEST(NumberBases, BaseToDecimal) {
    // The suffix follows the input text, so a digit past the base ("9" in base 8) and a decimal
    // point give the same message.
    const std::string bad = " is NOT a valid p-base number, where p <=36.";
    struct {
        const char *x, *p;
        std::string want;
    } cases[] = {{"ff", "16", "255"},  {"FF", "16", "255"}, {"101", "2", "5"},   {"z", "36", "35"},
                 {"19", "8", "19" + bad},    {"0x1f", "10", "31"}, {"017", "2", "15"}, {"-101", "2", "-5"},
                 {"1.5", "10", "1.5" + bad}, {"0-101", "2", "-5"}, {"0-0x10", "2", "-16"}, {"-0x1f", "3", "-31"},
                 {"0", "10", "0"}};
    BigNumber bn;
    // A "0x" prefix is read as hex whatever p is ("0x1f" in base 10 gives 31), and a leading "0-"
    // marks a negative.
    for (auto &c : cases) EXPECT_EQ(base_to_decimal(bn, c.x, c.p), c.want) << c.x << " base " << c.p;
    // The prefix must be lowercase "0x" after an optional minus, and the prefix message quotes the
    // input without its minus.
    const std::pair<const char *, std::string> hex[] = {
        {"0x1f", "31"}, {"-0x1f", "-31"}, {"0x0", "0"}, {"-0", "0"}, {"-0x0", "0"},
        {"0x", "0x is NOT a valid hexadecimal number."}, {"12", "12 is NOT a valid hexadecimal number."},
        {"123", "The first two characters of 123 should be `0x`."},
        {"-123", "The first two characters of 123 should be `0x`."},
        {"0X1F", "The first two characters of 0X1F should be `0x`."}, {"0xfg", "0xfg is NOT a valid hexadecimal number."}};
    for (auto &[in, want] : hex) EXPECT_EQ(hex_to_decimal(bn, in), want) << in;
    // Without a leading zero, a single digit is refused as no octal number, while longer texts get
    // the first-character message.
    const std::pair<const char *, std::string> oct[] = {
        {"017", "15"}, {"-017", "-15"}, {"00", "0"}, {"-0", "0"}, {"0", "0"},
        {"7", "7 is NOT a valid octal number."}, {"018", "018 is NOT a valid octal number."},
        {"17", "The first character of 17 should be `0`."}};
    for (auto &[in, want] : oct) EXPECT_EQ(octal_to_decimal(bn, in), want) << in;
    std::string out = "untouched";
    // With no digits the call returns -1 and leaves out as it was; otherwise it returns 0, reading
    // digits most significant first: 15*16+15 = 255.
    EXPECT_EQ(digits_to_decimal(bn, "16", {}, out), -1);
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(digits_to_decimal(bn, "16", {"15", "15"}, out), 0);
    EXPECT_EQ(out, "255");
}

TEST(NumberBases, BinaryAndGray) {
    BigNumber bn;
    // Fractions stop at eight binary places and are not rounded: 0.1 gives 0.00011001, although
    // its ninth bit is 1.
    const std::pair<const char *, const char *> toBinary[] = {
        {"5", "101"},           {"-6", "-110"},          {"5.", "101"},     {"2.5", "10.10000000"},
        {"0.1", "0.00011001"},  {"-0.5", "-0.10000000"}, {"0", "0"},        {"1", "1"},
        {"-.5", "-0.10000000"}, {"6", "110"}};
    for (auto [in, want] : toBinary) EXPECT_EQ(decimal_to_binary(bn, in), want) << in;
    const std::pair<const char *, const char *> fromBinary[] = {
        {"101", "5"}, {"-101", "-5"}, {"10.1", "2.5"}, {"0.01", "0.25"}, {".1", "0.5"}, {"10.00", "2"}};
    for (auto [in, want] : fromBinary) EXPECT_EQ(binary_to_decimal(bn, in), want) << in;
    // Each Gray bit is a bit xor the one above it: 110 gives 1, 1^1=0, 1^0=1, so 101.
    EXPECT_EQ(binary_to_gray(bn, "110"), "101");
    EXPECT_EQ(gray_to_binary(bn, "101"), "110");
    EXPECT_EQ(binary_to_gray(bn, "011"), "010");
    // The operands are aligned on the right, and the result keeps the longer width with its
    // leading zeros: 11 xor 10 gives "01".
    EXPECT_EQ(binary_xor(bn, "101", "11"), "110");
    EXPECT_EQ(binary_xor(bn, "11", "10"), "01");
    EXPECT_EQ(gray_to_binary(bn, ""), "");
}

TEST(NumberBases, LongNumbersRoundTrip) {
    BigNumber bn;
    // A leading 9 avoids a leading zero, so each round trip must return x exactly.
    std::string x(3000, '7');
    x[0] = '9';
    std::string hex = decimal_to_hex(bn, x);
    EXPECT_EQ(hex_to_decimal(bn, hex), x);
    std::string b36 = decimal_to_base(bn, x, "36");
    EXPECT_EQ(base_to_decimal(bn, b36, "36"), x);
    std::string bits = integer_to_binary(bn, x);
    EXPECT_EQ(binary_to_decimal(bn, bits), x);
}
