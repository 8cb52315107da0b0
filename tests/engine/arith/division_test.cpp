/*
 * Checks the engine's division family on decimal texts: int_quotient cuts toward zero,
 * int_remainder gives a value in [0, |b|), int_division and real_division round to the engine's
 * precision, and quotient_operator answers % for integers. Answers for a zero divisor differ by
 * function, as NaN, a signed Inf text or the kInf bytes, so each table pins the exact text.
 */
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "arith/arithmetic.h"

namespace {
struct Case {
    const char *a, *b, *want;
};
// kInf and its signed forms are the byte texts that int_division, real_division and
// quotient_operator return for some zero divisors.
const char *kInf = "\xE2\x88\x9E";
const std::string kMinusInf = std::string("-") + kInf, kPlusInf = std::string("+") + kInf;
}  // namespace

TEST(IntegerDivision, Quotient) {
    const Case cases[] = {
        {"100", "1", "100"}, {"-8", "1", "-8"}, {"0", "5", "0"},  {"9", "3", "3"},   {"5", "7", "0"},
        {"-5", "7", "0"},    {"-5", "10", "0"}, {"007", "7", "1"}, {"7", "2", "3"},  {"-7", "2", "-3"},
        {"7", "-2", "-3"},   {"-7", "-2", "3"},
        {"123456789012345678901234567890", "987654321", "124999998873437499901"},
    };
    BigNumber bn;
    for (const Case &c : cases) EXPECT_EQ(int_quotient(bn, c.a, c.b), c.want) << c.a << " % " << c.b;
}

TEST(IntegerDivision, Remainder) {
    const Case cases[] = {
        // no remainder by zero: NaN, never an infinity
        {"5", "0", "NaN"}, {"0", "0", "NaN"}, {"5", "1", "0"},  {"-5", "1", "0"}, {"6", "3", "0"},
        {"-6", "3", "0"},  {"-7", "3", "2"},  {"7", "-3", "1"}, {"3", "7", "3"},  {"-3", "7", "4"},
        {"19", "7", "5"},  {"-680", "47", "25"}, {"-7", "-3", "2"}, {"-5", "-1", "0"},
        // Divisors of value zero, or written with leading zeros, are taken by value.
        {"5", "00", "NaN"}, {"500", "-0", "NaN"}, {"-7", "03", "2"}, {"7", "", "NaN"},
        // Decimals have their real remainder, exact, in [0, |b|): never NaN, nor 0 by 1.
        {"7.5", "2", "1.5"}, {"0.33333333", "1", "0.33333333"}, {"7", "2.5", "2"}, {"-7.5", "2", "0.5"},
        {"7.5", "-2", "1.5"}, {"7.5", "2.5", "0"}, {"-0.001", "1", "0.999"}, {"7.5", "0.0", "NaN"},
        {"x.5", "2", "NaN"},
    };
    BigNumber bn;
    for (const Case &c : cases) EXPECT_EQ(int_remainder(bn, c.a, c.b), c.want) << c.a << " @ " << c.b;
}

TEST(IntegerDivision, ToPrecision) {
    struct {
        const char *a, *b;
        int precision;
        std::string want;
    } cases[] = {
        {"1", "0", 8, kInf},           {"-1", "0", 8, kMinusInf},     {"0", "0", 8, kInf},
        {"5", "1", 8, "5"},            {"1", "3", 8, "0.33333333"},   {"2", "3", 8, "0.66666667"},
        {"-2", "3", 8, "-0.66666667"}, {"2", "-3", 8, "-0.66666667"}, {"-2", "-3", 8, "0.66666667"},
        {"1", "4", 8, "0.25"},         {"3", "4", 1, "0.8"},          {"1", "16", 3, "0.063"},
        {"99", "100", 1, "1.0"},       {"999", "100", 1, "10.0"},     {"00", "5", 8, "0.00000000"},
        {"10", "5", 8, "2"},           {"7", "2", 8, "3.5"},          {"1", "8", 2, "0.13"},
        {"-1", "8", 2, "-0.13"},       {"1", "512", 8, "0.00195313"}, {"9996", "1000", 2, "10.00"},
        {"996", "1000", 2, "1.00"},    {"-1", "1000", 2, "-0.00"},    {"1", "7", 0, "0"},
        {"5", "00", 8, kInf},          {"10", "05", 8, "2"},          {"1", "3", 30, "0.333333333333333333333333333333"},
        // either side of the quotients computed in 128 bits (a 10^(p+1) below 2^128, 19 digits)
        {"1", "3", 37, "0.3333333333333333333333333333333333333"},
        {"1", "3", 38, "0.33333333333333333333333333333333333333"},
        {"2", "3", 37, "0.6666666666666666666666666666666666667"},
        {"4", "3", 37, "1.3333333333333333333333333333333333333"},
        {"1", "8", 37, "0.125"},
        {"9999999999999999999", "7", 17, "1428571428571428571.28571428571428571"},
        {"9999999999999999999", "7", 19, "1428571428571428571.2857142857142857143"},
        {"-09999999999999999999", "7", 17, "-1428571428571428571.28571428571428571"},
    };
    BigNumber bn;
    for (auto &c : cases) {
        // The precision is set on the shared engine before each row, so rows with different places
        // do not depend on their order.
        bn.setPrecision(c.precision);
        EXPECT_EQ(int_division(bn, c.a, c.b), c.want) << c.a << " / " << c.b << " @" << c.precision;
    }
}

TEST(RealDivision, Numbers) {
    struct {
        const char *a, *b;
        int precision;
        std::string want;
    } cases[] = {
        {"1", "4", 8, "0.25"},  {"2", "3", 8, "0.66666667"}, {"10", "4", 8, "2.5"},   {"0.3", "0.1", 8, "3"},
        {"1", "0.03", 8, "33.33333333"}, {"7", "-2", 8, "-3.5"}, {"+6", "3", 8, "2"}, {"007", "7", 8, "1"},
        {"1.5", "0.5", 8, "3"}, {"2.5", "1", 8, "2.5"},      {"5", "0.1", 8, "50"},   {"-1", "3", 8, "-0.33333333"},
        {"-1", "-3", 8, "0.33333333"}, {"0", "-5", 8, "-0"}, {"-0", "5", 8, "-0"},    {"0.0", "5", 8, "0"},
        {"5", "0", 8, "+Inf"},  {"-5", "0", 8, "-Inf"},      {"5", "-0", 8, "-Inf"},  {"-5", "-0", 8, "+Inf"},
        {"0", "0", 8, "NaN"},   {"-0", "-0", 8, "NaN"},     {"0", "+0", 8, kInf},    {"-3", "0.0", 8, kMinusInf},
        {"0", "0.0", 8, kInf},  {"0", "0.5", 8, "0"},       {"-1", "1000", 2, "-0.00"},
        // one form for a zero quotient, whatever the decimals of the operands
        {"0", "0.001", 8, "0"}, {"0.000", "7.5", 8, "0"},    {"-0.0", "0.25", 8, "-0"},  {"0", "7", 8, "0"},
    };
    BigNumber bn;
    for (auto &c : cases) {
        bn.setPrecision(c.precision);
        EXPECT_EQ(real_division(bn, c.a, c.b), c.want) << c.a << " / " << c.b;
    }
}

TEST(QuotientOperator, IntegersZerosAndDecimals) {
    const std::string hint = "\nhint> ===*=== syntax error ===*===\n    > the operand `";
    struct {
        const char *a, *b;
        std::string want;
    } cases[] = {
        {"9", "3", "3"},       {"0", "5", "0"},        {"0", "0", "NaN"},      {"-0", "+0", "NaN"},
        {"7", "2", "3"},       {"-7", "2", "-3"},      {"7", "-2", "-3"},      {"2", "7", "0"},
        {"-5", "7", "0"},      {"100", "1", "100"},    {"5", "0", kPlusInf},   {"5", "+0", kPlusInf},
        {"5", "-0", kMinusInf}, {"-5", "0", kMinusInf}, {"-5", "+0", kMinusInf}, {"-5", "-0", kPlusInf},
        // A divisor of value zero written otherwise is still zero (this used to never end).
        {"5", "00", kPlusInf}, {"500", "-00", kMinusInf}, {"00", "000", "NaN"},
        {"7.5", "2", hint + "7.5` of % must be integers."},
        {"7", "2.5", hint + "2.5` of % must be integers."},
        {"7.5", "2.5", hint + "7.5` of % must be integers."},
    };
    BigNumber bn;
    for (auto &c : cases) EXPECT_EQ(quotient_operator(bn, c.a, c.b), c.want) << c.a << " % " << c.b;
    // A refused % leaves the engine's result text empty: the refusal exists only as the returned
    // string.
    quotient_operator(bn, "7.5", "2");
    EXPECT_EQ(bn.getResult(), "");
}
