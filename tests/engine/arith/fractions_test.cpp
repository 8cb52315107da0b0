#include <gtest/gtest.h>

#include <algorithm>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "nat/nat.h"
#include "value/rational.h"
#include "value/text.h"
#include "tools.h"

namespace {
struct Case {
    const char *a, *b, *want;
};
}  // namespace

TEST(DecimalToFraction, Table) {
    const std::pair<const char *, const char *> cases[] = {
        {"0.5", "1|2"},    {"2.25", "9|4"},  {"-2.25", "-9|4"}, {"0.125", "1|8"},   {"0.05", "1|20"},
        {"12.50", "25|2"}, {"3.14", "157|50"}, {"5.0", "5|1"},  {"0.0", "0|1"},     {"-0.0", "-0|1"},
        {"6/8", "3|4"},    {"-6|8", "-3|4"}, {"007|14", "1|2"}, {"0", "0|1"},       {"-0", "-0|1"},
        {"000.000", "0|1"}, {"1.50", "3|2"}, {"01.5", "3|2"},   {"0.050", "1|20"},  {"0.333", "333|1000"},
        {"1.001", "1001|1000"}, {"10/4", "5|2"}, {"10|5", "2|1"}, {"-10|5", "-2|1"}, {"/5", "/5"},
        {"5/", "5/"},      {"7", "7|1"},     {"+5", "5|1"},     {"3/x", "3|x"},     {"x", "x"},
        {"1|", "1|"},      {"0|1", "0|1"},   {"-0|5", "-0|1"},  {"00/3", "0|1"},
        // a zero numerator stays a digit (the zeros of the whole text were once cut: |4)
        {"0|4", "0|1"},    {"-0|4", "-0|1"}, {"00|7", "0|1"},   {"0/0", "0|0"},     {"6|08", "3|4"},
    };
    BigNumber bn;
    for (auto [in, want] : cases) EXPECT_EQ(decimal_to_fraction(bn, in), want) << in;
    const std::pair<const char *, const char *> mixed[] = {
        {"2.25", "2+1|4==9|4"}, {"-2.25", "-(2+1|4)==-(9|4)"}, {"0.5", "0+1|2==1|2"},
        {"5.0", "5+0|1==5|1"},  {"-0.5", "-(0+1|2)==-(1|2)"},  {"7", "7|1"}, {"6/8", "3|4"}};
    for (auto [in, want] : mixed) EXPECT_EQ(decimal_to_fraction2(bn, in), want) << in;
}

// Long fractions of decimal powers: 0.6^k is 6^k / 10^k, which reduces to 3^k / 5^k, and
// 0.5^k to 1 / 2^k; the reduction stays quick for a hundred thousand decimals.
TEST(DecimalToFraction, LongDecimalsOfPowers) {
    BigNumber bn;
    auto power = [](uint64_t b, uint64_t k) { return nat::to_decimal(nat::pow(nat::from_u64(b), k)); };
    for (uint64_t k : {1u, 30u, 1000u, 100000u}) {
        EXPECT_EQ(decimal_to_fraction(bn, "0." + nat::to_decimal(nat::pow(nat::from_u64(6), k), k)),
                  power(3, k) + "|" + power(5, k)) << k;
        EXPECT_EQ(decimal_to_fraction(bn, "2." + nat::to_decimal(nat::pow(nat::from_u64(5), k), k)),
                  nat::to_decimal(nat::add(nat::pow(nat::from_u64(2), k + 1), nat::from_u64(1))) + "|" + power(2, k)) << k;
    }
}

TEST(FractionArithmetic, FourOperations) {
    BigNumber bn;
    const Case div[] = {{"1|2", "1|4", "2"},  {"3|4", "3|2", "1|2"}, {"6", "1", "6"},     {"0", "0", "NaN"},
                        {"5", "0", "Inf"},    {"-5", "0", "-Inf"},   {"0", "7", "0"},     {"-1|2", "-1|4", "2"},
                        {"2", "4", "1|2"},    {"-1|2", "0", "-Inf"}, {"0", "-3", "-0"},   {"-3|4", "1|2", "-3|2"}};
    for (const Case &c : div) EXPECT_EQ(fr_division(bn, c.a, c.b), c.want) << c.a << " / " << c.b;
    const Case mul[] = {{"2|3", "3|4", "1|2"}, {"1|2", "2|3", "1|3"},   {"-2", "3", "-6"},  {"1|1", "2|4", "2|4"},
                        {"0|1", "7|3", "0"},   {"0.5", "0.25", "1|8"},  {"-1|2", "-1|2", "1|4"}, {"2|4", "1", "2|4"}};
    for (const Case &c : mul) EXPECT_EQ(fr_multiplication(bn, c.a, c.b), c.want) << c.a << " * " << c.b;
    const Case sub[] = {{"5|6", "0|1", "5|6"}, {"0", "3|4", "-3|4"}, {"1|2", "1|2", "0"}, {"1|3", "1|2", "-1|6"},
                        {"1|2", "1|3", "1|6"}, {"3|4", "3|4", "0"},  {"-1|3", "1|6", "-1|2"}};
    for (const Case &c : sub) EXPECT_EQ(fr_subtraction(bn, c.a, c.b), c.want) << c.a << " - " << c.b;
    const Case add[] = {{"0", "3|6", "3|6"},   {"1|6", "1|3", "1|2"}, {"1|2", "1|2", "1"},
                        {"1|2", "1|3", "5|6"}, {"-1|2", "1|3", "-1|6"}, {"0.5", "0.25", "0.75"}};
    for (const Case &c : add) EXPECT_EQ(fr_addition(bn, c.a, c.b), c.want) << c.a << " + " << c.b;
    // a numerator that is a fraction stays exact: 1 + (1|2)|3 was 3.5|3
    const Case nested[] = {{"1", "(1|2)|3", "7|6"}, {"+3", "(1|2)|3", "19|6"}, {"1|3", "(1|2)|3", "1|2"}};
    for (const Case &c : nested) EXPECT_EQ(fr_addition(bn, c.a, c.b), c.want) << c.a << " + " << c.b;
    // Symbolic operands keep the brackets of their own products: (a+b)*(c+d) plus e was
    // (a+b)*(c+d+e), the outer brackets taken for one pair.
    const Case symbolic[] = {{"(a+b)*(c+d)", "e", "((a+b)*(c+d)+e)"}, {"(y*y)+(y+y)*(y+y)", "y*y", "((y*y)+(y+y)*(y+y)+y*y)"},
                             {"(a+b)", "c", "(a+b+c)"}};
    for (const Case &c : symbolic) EXPECT_EQ(fr_addition(bn, c.a, c.b), c.want) << c.a << " + " << c.b;
    // (it was x-(a)-(b))
    EXPECT_EQ(fr_subtraction(bn, "x", "(a)-(b)"), "(x-((a)-(b)))");
    EXPECT_EQ(reciprocal(bn, "4", 0), "0.25");
    EXPECT_EQ(reciprocal(bn, "4", 1), "1|4");
    EXPECT_EQ(reciprocal(bn, "2|3", 1), "3|2");
    EXPECT_EQ(reciprocal(bn, "0", 1), "Inf");
    bn.setResult("kept");
    EXPECT_EQ(reciprocal(bn, "4", 7), "kept");
}

TEST(FractionArithmetic, ReduceAndSplitCoefficient) {
    const std::pair<const char *, const char *> reduce[] = {
        {"10|5", "2"}, {"0|5", "0"}, {"7", "7"},   {"3|1", "3"}, {"-6|4", "-6|4"}, {"1.5|3", "1.5|3"},
        {"4|6", "2|3"}, {"2/4", "1|2"}, {"x|1", "x"}, {"6/1", "6"}, {"2|11", "2|11"}, {"4|2", "2"}};
    for (auto [in, want] : reduce) EXPECT_EQ(reduce_fraction(in), want) << in;
    struct {
        const char *term, *coefficient, *rest;
        int n;
    } split[] = {{"3x", "3", "x", 1},    {"2.5ab", "2.5", "ab", 3}, {"x", "1", "x", 0},
                 {"12", "12", "", 2},    {"2*x", "1", "2*x", -1},  {"-3x", "1", "-3x", -1}};
    BigNumber bn;
    for (auto &c : split) {
        std::string co, rest;
        EXPECT_EQ(split_coefficient(bn, c.term, co, rest), c.n) << c.term;
        EXPECT_EQ(co, c.coefficient) << c.term;
        EXPECT_EQ(rest, c.rest) << c.term;
    }
}

TEST(FractionComparisons, Table) {
    struct {
        const char *a, *b;
        bool less, greater, equal;
    } cases[] = {
        {"1|2", "2|4", false, false, true}, {"03|4", "3|4", false, false, true}, {"-1|2", "-1|2", false, false, true},
        {"1|2", "1|3", false, true, false}, {"1|3", "1|2", true, false, false},  {"00|5", "00|5", false, false, true},
        {"5", "9|2", false, true, false},
    };
    BigNumber bn;
    for (auto &c : cases) {
        EXPECT_EQ(isFractionLess(bn, c.a, c.b), c.less) << c.a << " " << c.b;
        EXPECT_EQ(isFractionGreater(bn, c.a, c.b), c.greater) << c.a << " " << c.b;
        EXPECT_EQ(isFractionEqual(bn, c.a, c.b), c.equal) << c.a << " " << c.b;
    }
    EXPECT_FALSE(isFractionEqual(bn, "-1|2", "1|-2"));  // one sign in front, one inside
}

TEST(Sorting, NumbersAndFractions) {
    BigNumber bn;
    std::vector<std::string> v = {"10", "9", "-1", "2.5", "007", "7"};
    sort_numbers_asc(bn, v);
    EXPECT_EQ(v, (std::vector<std::string>{"-1", "2.5", "007", "7", "9", "10"}));
    std::vector<std::string> big;
    for (int i = 0; i < 40; i++) big.push_back(std::to_string((i * 17) % 40 - 20) + (i % 3 ? ".5" : ""));
    sort_numbers_desc(bn, big);
    for (size_t i = 1; i < big.size(); i++) EXPECT_FALSE(isLessThan(bn, big[i - 1], big[i])) << big[i - 1];
    std::vector<std::string> asc = big;
    sort_numbers_asc(bn, asc);
    for (size_t i = 1; i < asc.size(); i++) EXPECT_FALSE(isLessThan(bn, asc[i], asc[i - 1]));
    bn.setMode(1);
    std::vector<std::string> f = {"0.5", "1|3", "2"};
    sort_numbers_asc(bn, f);
    EXPECT_EQ(f, (std::vector<std::string>{"1|3", "1|2", "2|1"}));
    std::vector<std::string> one = {"0.25"};
    sort_numbers_asc(bn, one);
    EXPECT_EQ(one, (std::vector<std::string>{"1|4"}));
    std::vector<std::string> empty;
    sort_numbers_desc(bn, empty);
    EXPECT_TRUE(empty.empty());
}

// Texts that are not numbers compare without any order ("-x" is less than itself): the
// sort must still end within the vector and give back the same entries.
TEST(Sorting, TextsWithoutOrderStayInBounds) {
    BigNumber bn;
    for (int32_t mode : {0, 1}) {
        bn.setMode(mode);
        for (size_t n : {12, 13, 40}) {
            std::vector<std::string> v(n, "-x");
            v[n / 2] = "3";
            v[1] = "-y";
            std::vector<std::string> before = v;
            sort_numbers_asc(bn, v);
            sort_numbers_desc(bn, before);
            std::sort(v.begin(), v.end());
            std::sort(before.begin(), before.end());
            EXPECT_EQ(v, before) << n;
            EXPECT_EQ(v.size(), n);
        }
    }
    bn.setMode(0);
    std::vector<std::string> v = {"3", "1", "2"};
    sort_numbers_asc_range(bn, v, 0, 3);  // a range past the end sorts nothing
    sort_numbers_asc_range(bn, v, -1, 1);
    EXPECT_EQ(v, (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_EQ(sort_numbers_median3(bn, v, 0, 2), "2");
    EXPECT_EQ(v, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(sort_numbers_median3(bn, v, 1, 1), "");  // no pivot in one entry
    EXPECT_EQ(sort_numbers_median3(bn, v, 0, 7), "");
}

namespace {

// (n/d)^e as the reduced fraction text, computed on limbs.
value::Rational powerValue(int64_t n, uint64_t d, uint64_t e) {
    nat::Nat num = nat::pow(nat::from_decimal(std::to_string(n < 0 ? -n : n)), e);
    nat::Nat den = nat::pow(nat::from_decimal(std::to_string(d)), e);
    return value::Rational::fraction(value::integerOf(num, n < 0 && e % 2 == 1), den);
}

}  // namespace

// A power that the fraction road writes for its size is one factor of the arithmetic, never the
// halves of its base's or its exponent's bar: (2|3)^10001 + 1|2 once gave the value of
// ((2*2|3^10001)+1)|2 and (2|3)^10001 * 3 that of 6|3^10001. Its value is computed where it
// fits the exact sizes; past them the combination stays written, each factor in brackets, and a
// power the arithmetic refuses is the answer.
TEST(FractionArithmetic, WrittenPowersAreOneFactor) {
    using value::text;
    const value::Rational third = powerValue(2, 3, 10001), half = powerValue(1, 2, 1);
    const value::Rational three(3), one(1);
    struct Row {
        char op;
        const char *a, *b;
        std::string want;
    };
    const Row rows[] = {
        {'+', "(2|3)^10001", "1|2", text(third + half)},
        {'+', "(2|3)^(10001|1)", "1|2", text(third + half)},
        {'-', "(2|3)^(10001|1)", "1|2", text(third - half)},
        {'-', "1|2", "(2|3)^(10001|1)", text(half - third)},
        {'*', "(2|3)^(10001|1)", "3", text(third * three)},
        {'/', "(2|3)^(10001|1)", "2", text(third / value::Rational(2))},
        {'/', "3", "(2|3)^(10001|1)", text(three / third)},
        {'/', "(2|3)^(10001|1)", "(2|3)^(10000|1)", "2|3"},
        {'*', "(2|3)^(10001|1)", "(3|2)^(10001|1)", "1"},
        {'-', "(2|3)^(10001|1)", "(2|3)^(10001|1)", "0"},
        {'+', "(-2|3)^(10001|1)", "1", text(powerValue(-2, 3, 10001) + one)},
        {'*', "(2|3)^(-10001|1)", "1|2", text(third.inverse() * half)},
        {'*', "2^(10001|1)", "2^(10001|1)", text(powerValue(2, 1, 20002))},
        {'+', "(-2)^(10001|1)", "1", text(powerValue(-2, 1, 10001) + one)},
        // past the exact sizes: written, and read as written
        {'+', "(2|3)^(100000|1)", "1|2", "(2|3)^(100000|1)+1|2"},
        {'-', "(2|3)^(100000|1)", "1|2", "(2|3)^(100000|1)-(1|2)"},
        {'*', "(2|3)^(100000|1)", "3|1", "(2|3)^(100000|1)*3"},
        {'/', "(2|3)^(100000|1)", "3", "((2|3)^(100000|1))|3"},
        {'/', "3", "(2|3)^(100000|1)", "3|((2|3)^(100000|1))"},
        {'+', "(1|3)^(10000000000000000000|1)", "1|2", "Warning> n is too big."},
        // a power of a fraction that has no value is one factor too, never halves of its base
        {'*', "(2|3)^(x|1)", "2", "(2|3)^(x|1)*2"},
        {'+', "(2|3)^(x|1)", "1|2", "(2|3)^(x|1)+1|2"},
        {'/', "1", "(2|3)^(x|1)", "1|((2|3)^(x|1))"},
        // the powers of integers keep their road: a quotient past the sizes stays written
        {'/', "1", "3^(1000000|1)", "1|(3^(1000000|1))"},
    };
    BigNumber bn;
    for (const Row &r : rows) {
        std::string got = r.op == '+'   ? fr_addition(bn, r.a, r.b)
                          : r.op == '-' ? fr_subtraction(bn, r.a, r.b)
                          : r.op == '*' ? fr_multiplication(bn, r.a, r.b)
                                        : fr_division(bn, r.a, r.b);
        EXPECT_EQ(got, r.want) << r.a << ' ' << r.op << ' ' << r.b;
    }
}
