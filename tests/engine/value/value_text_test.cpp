// The value layer's reading and writing of decimal text, and the values at the edge between
// machine words and limbs.
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "value/text.h"

namespace {

std::string readBack(std::string_view text, std::string_view bars) {
    value::Rational r;
    return value::readFraction(text, bars, r) ? value::text(r) : "refused";
}

std::string quotientBack(std::string_view text) {
    value::Rational r;
    return value::readQuotient(text, "|/", r) ? value::text(r) : "refused";
}

std::string decimalBack(std::string_view text) {
    value::Decimal d;
    return value::readDecimal(text, d) ? value::fixedText(d) : "refused";
}

}  // namespace

TEST(ValueText, IntegersReadOnlyTheirOwnForms) {
    const struct {
        const char *text;
        value::Sign sign;
        const char *written;
    } cases[] = {
        {"0", value::Sign::Minus, "0"},         {"-0", value::Sign::Minus, "0"},
        {"007", value::Sign::Minus, "7"},       {"-12345678901234567890", value::Sign::Minus, "-12345678901234567890"},
        {"+5", value::Sign::Minus, "refused"},  {"+5", value::Sign::MinusOrPlus, "5"},
        {"", value::Sign::Minus, "refused"},    {"-", value::Sign::Minus, "refused"},
        {"1.0", value::Sign::Minus, "refused"}, {"12a", value::Sign::Minus, "refused"},
        {"--1", value::Sign::Minus, "refused"}, {" 1", value::Sign::Minus, "refused"},
    };
    for (const auto &c : cases) {
        value::Integer x = value::integerOf(99);
        const bool read = value::readInteger(c.text, x, c.sign);
        EXPECT_EQ(read ? value::text(x) : "refused", c.written) << c.text;
        if (!read) {
            EXPECT_EQ(value::text(x), "99") << "untouched on refusal: " << c.text;
        }
    }
}

TEST(ValueText, FractionsAndQuotientsComeOutReduced) {
    const struct {
        const char *text, *bars, *written;
    } fractions[] = {
        {"6|4", "|", "3|2"},     {"-6|4", "|", "-3|2"},   {"-0|5", "|", "0"},      {"10|5", "|", "2"},
        {"1|0", "|", "refused"}, {"1|", "|", "refused"},  {"|2", "|", "refused"},  {"1/2", "|", "refused"},
        {"1/2", "|/", "1|2"},    {"1|-2", "|", "refused"}, {"1.5|2", "|", "refused"},
        {"18446744073709551616|2", "|", "9223372036854775808"},
        {"36893488147419103232|36893488147419103234", "|", "18446744073709551616|18446744073709551617"},
    };
    for (const auto &c : fractions) EXPECT_EQ(readBack(c.text, c.bars), c.written) << c.text;
    const struct {
        const char *text, *written;
    } quotients[] = {
        {"1.5|0.25", "6"}, {"-2.5", "-5|2"}, {".5", "1|2"},     {"5.", "5"},           {"+3", "3"},
        {"-12", "-12"},    {"007", "7"},     {"+-3", "refused"}, {"--3", "refused"},
        {"1/0.0", "refused"}, {".", "refused"}, {"1.2.3", "refused"}, {"1|2|3", "refused"}, {"-", "refused"},
    };
    for (const auto &c : quotients) {
        EXPECT_EQ(quotientBack(c.text), c.written) << c.text;
        // the shape alone says the same as the reading
        EXPECT_EQ(value::isQuotientText(c.text, "|/"), std::string(c.written) != "refused") << c.text;
    }
    for (const char *text : {"0|0.00", "-0|-0.5", "1|+2", "+.5|.", "", "|", "1||2", "1|2/3", "a|1", "3/0", "-007|000",
                             "12|0012", "+4/6", "-4|6.5", "0|1", "5|", "-|5", "9/7a", "5.", ".5", "-.5", "+5.", "1.5.", "..",
                             "-.", "12.34", "1.2x", "-0.00", "1.5|2", "1|0000000000000000000", "1|0000000000000000001",
                             "1|000000000000000000x", "7/", "7/-"}) {
        value::Rational r;
        EXPECT_EQ(value::isQuotientText(text, "|/"), value::readQuotient(text, "|/", r)) << text;
    }
}

// The length a text would have, from the sizes alone: in words and in limbs, at the digit
// counts' edges (9, 10, 18, 19, 20 digits), integers and fractions of either sign.
TEST(ValueText, LengthIsTheTextsLength) {
    for (const char *text :
         {"0", "7", "-7", "9|10", "-1|999999999", "999999999", "1000000000", "-999999999999999999",
          "1000000000000000000", "18446744073709551615", "18446744073709551616", "-18446744073709551617|3",
          "5|36893488147419103233", "123456789012345678901234567891|7",
          "-1|100000000000000000000000000000000000000000000000000000000000000000001"}) {
        value::Rational r;
        ASSERT_TRUE(value::readFraction(text, "|", r)) << text;
        EXPECT_EQ(value::textLength(r), value::text(r).size()) << text;
        EXPECT_EQ(value::textLength(r), std::string(text).size()) << text;
    }
}

TEST(ValueText, DecimalsKeepTheirScale) {
    const struct {
        const char *text, *written;
    } cases[] = {
        {"2.50", "2.50"}, {"-.5", "-0.5"}, {"-0.00", "0.00"}, {"007.", "7"}, {"+1.25", "1.25"}, {"x", "refused"},
    };
    for (const auto &c : cases) EXPECT_EQ(decimalBack(c.text), c.written) << c.text;
    std::string out;
    value::appendFixed(out, nat::Nat{}, 3, true);  // a product keeps the sign of its factors
    EXPECT_EQ(out, "-0.000");
}

// Values that pass 64 bits on the way and come back into the words.
TEST(ValueRational, CrossesBetweenWordsAndLimbs) {
    using value::Rational;
    const Rational big = Rational::fraction(value::integerOf(nat::from_decimal("18446744073709551616")), nat::Nat{1});
    const Rational one(int64_t(1));
    EXPECT_EQ(value::text(big - one), "18446744073709551615");
    uint64_t n, d;
    EXPECT_TRUE((big - one).words(n, d));
    EXPECT_FALSE(big.words(n, d));
    EXPECT_EQ(big - one + one, big);
    EXPECT_EQ(value::text((big / Rational(int64_t(3))) * Rational(int64_t(3))), "18446744073709551616");
    const Rational w = Rational::fraction(value::integerOf(int64_t(INT64_MAX)), nat::from_u64(3));
    EXPECT_EQ(value::text(Rational::minusProduct(w, w, w)), "-85070591730234615819726791673668173828|9");
    EXPECT_EQ(value::text(Rational(INT64_MIN)), "-9223372036854775808");
    EXPECT_TRUE(Rational(int64_t(-2)) < Rational(int64_t(-1)));
    EXPECT_FALSE(big < big);
}

// Integers take a road of their own in the words (no gcd, the carry in 128 bits): their sums
// and products, at the edges of the words and across them, agree with the limb integers'.
TEST(ValueRational, IntegerSumsAndProductsAgreeWithLimbs) {
    using value::Integer;
    using value::Rational;
    std::vector<Integer> xs;
    for (const char *t : {"0", "1", "-1", "2", "-3", "9223372036854775807", "-9223372036854775808",
                          "9223372036854775808", "18446744073709551615", "-18446744073709551615",
                          "18446744073709551616", "-340282366920938463463374607431768211455", "999999999999999999"}) {
        Integer x;
        ASSERT_TRUE(value::readInteger(t, x)) << t;
        xs.push_back(x);
    }
    for (const Integer &a : xs)
        for (const Integer &b : xs) {
            const Rational ra(a), rb(b);
            EXPECT_EQ(value::text(ra + rb), nat::to_decimal(nat::add(a, b))) << nat::to_decimal(a) << " + " << nat::to_decimal(b);
            EXPECT_EQ(value::text(ra - rb), nat::to_decimal(value::sub(a, b))) << nat::to_decimal(a) << " - " << nat::to_decimal(b);
            EXPECT_EQ(value::text(ra * rb), nat::to_decimal(nat::mul(a, b))) << nat::to_decimal(a) << " * " << nat::to_decimal(b);
            int64_t v;
            EXPECT_EQ((ra * rb).toInt64(v), value::toInt64(nat::mul(a, b), v));
        }
    int64_t v = 0;
    EXPECT_FALSE((Rational(int64_t(1)) / Rational(int64_t(2))).toInt64(v));
    EXPECT_TRUE(Rational(INT64_MIN).toInt64(v));
    EXPECT_EQ(v, INT64_MIN);
}

// A value in limbs shares its limbs with its copies and its negation, each with its own sign;
// the last copy to go frees them, on whichever thread (ASan reports a double free or a leak).
TEST(ValueRational, CopiesShareLimbsAcrossThreads) {
    using value::Rational;
    const Rational big = Rational::fraction(
        value::integerOf(nat::from_decimal("340282366920938463463374607431768211457"), true),
        nat::from_decimal("18446744073709551617"));
    const std::string text = value::text(big);
    Rational negated = -big;
    EXPECT_TRUE(big.isNegative());
    EXPECT_FALSE(negated.isNegative());
    EXPECT_EQ(-negated, big);
    Rational copy = big;
    const Rational &same = copy;
    copy = same;  // a copy into itself keeps its limbs
    Rational moved = std::move(negated);
    EXPECT_EQ(negated, Rational{});  // left behind: a value in words again
    EXPECT_EQ(copy + moved, Rational{});
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([big] {
            for (int i = 0; i < 2000; ++i) {
                Rational c = big, d = -c;
                c = d;
            }
        });
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(value::text(big), text);
    EXPECT_EQ(value::text(copy), text);
}

// A value that alone holds its limbs keeps them when assigned or moved onto itself (a count
// dropped before it is taken frees them under the value: ASan reports the read).
TEST(ValueRational, SoleHolderAssignedToItselfKeepsItsLimbs) {
    using value::Rational;
    const std::string text = "-340282366920938463463374607431768211457|18446744073709551617";
    Rational sole;
    ASSERT_TRUE(value::readFraction(text, "|", sole));
    const Rational &same = sole;
    sole = same;
    EXPECT_EQ(value::text(sole), text);
    Rational &itself = sole;
    sole = std::move(itself);
    EXPECT_EQ(value::text(sole), text);
    sole = -sole;  // the negation shares the limbs it replaces
    EXPECT_EQ(value::text(sole), text.substr(1));
}

// The last holder frees the limbs on whichever thread lets go last, after the other thread's
// reads of them: each value is made here and let go on two workers at once (TSan sees the
// order of the reads and the free; ASan a double free or a leak).
TEST(ValueRational, LastHolderOnAnyThreadFreesTheLimbs) {
    using value::Rational;
    const Rational step = Rational::fraction(value::integerOf(nat::from_decimal("18446744073709551617"), false),
                                             nat::from_decimal("340282366920938463463374607431768211457"));
    std::vector<Rational> values;
    std::vector<std::string> texts;
    for (int i = 0; i < 300; ++i) {
        values.push_back(step + Rational(int64_t(i)));
        texts.push_back(value::text(values.back()));
    }
    auto readAndDrop = [&texts](std::vector<Rational> own, bool &same) {
        same = true;
        for (size_t i = own.size(); i-- > 0;) {
            same = same && value::text(own[i]) == texts[i];
            own.pop_back();
        }
    };
    bool sameA = false, sameB = false;
    std::thread a(readAndDrop, values, std::ref(sameA)), b(readAndDrop, values, std::ref(sameB));
    values.clear();
    a.join();
    b.join();
    EXPECT_TRUE(sameA);
    EXPECT_TRUE(sameB);
}

// Words read as a fraction come out in lowest terms, as the limb road reduces them; words
// known coprime are taken as given, zero never negative.
TEST(ValueRational, WordFractionsAreReduced) {
    using value::Rational;
    const uint64_t top = ~uint64_t(0);
    const uint64_t words[] = {0, 1, 2, 6, 4, 10, 100, 1000000007, uint64_t(1) << 63, top - 3, top - 1, top};
    for (uint64_t n : words)
        for (uint64_t d : words) {
            if (d == 0) continue;
            for (bool negative : {false, true}) {
                const Rational r = Rational::ofWords(negative, n, d);
                const value::Integer num = value::integerOf(nat::from_u64(n), negative);
                EXPECT_EQ(r, Rational::fraction(num, nat::from_u64(d))) << (negative ? "-" : "") << n << "/" << d;
                uint64_t rn, rd;
                ASSERT_TRUE(r.words(rn, rd));
                EXPECT_EQ(Rational::coprimeWords(negative, rn, rd), r);
            }
        }
    EXPECT_EQ(value::text(Rational::ofWords(true, 6, 4)), "-3|2");
    EXPECT_EQ(value::text(Rational::ofWords(false, top - 1, top - 3)),
              "9223372036854775807|9223372036854775806");
    EXPECT_FALSE(Rational::coprimeWords(true, 0, 7).isNegative());
    EXPECT_EQ(Rational::coprimeWords(true, 0, 7), Rational{});
}
