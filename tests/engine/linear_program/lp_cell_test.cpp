// The tableau's two-part values against the rationals: the row operation a - g b, the text
// length and the value given back, across the lengths where the parts change form (one word,
// two words, past 128 bits).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "arith/arithmetic.h"
#include "linear_program/lp_cell.h"
#include "value/rational.h"
#include "working_engine.h"
#include "value/text.h"

namespace {

value::Rational valueOf(const std::string &text) {
    value::Rational v;
    EXPECT_TRUE(value::readQuotient(text, "|", v)) << text;
    return v;
}

// A numerator or denominator of `digits` random digits, the first not 0.
std::string randomDigits(std::mt19937_64 &random, int digits) {
    std::string text(1, char('1' + random() % 9));
    for (int k = 1; k < digits; k++) text += char('0' + random() % 10);
    return text;
}

void expectMinusProduct(const value::Rational &a, const value::Rational &g, const value::Rational &b) {
    const lp::Cell got = lp::Cell::minusProduct(lp::Cell(a), lp::Cell(g), lp::Cell(b));
    const value::Rational want = value::Rational::minusProduct(a, g, b);
    EXPECT_EQ(value::text(got.rational()), value::text(want))
        << value::text(a) << " - " << value::text(g) << " * " << value::text(b);
    EXPECT_EQ(got.textLength(), value::textLength(want)) << value::text(want);
    EXPECT_EQ(got.isZero(), want.isZero());
    EXPECT_EQ(got.isNegative(), want.isNegative());
}

TEST(LpCell, RowOperationsAtTheEdgesOfTheParts) {
    const char *const cases[][3] = {
        {"0", "3|4", "-8|9"},                                  // from zero: the product alone
        {"5|6", "0", "7"},                                     // a zero factor keeps a
        {"1|3", "1", "1|3"},                                   // to zero
        {"18446744073709551615", "-1", "1"},                   // one past 2^64 - 1
        {"340282366920938463463374607431768211455", "1", "1"}, // 2^128 - 1, less 1
        {"340282366920938463463374607431768211455", "-1", "1"}, // 2^128: past two words
        {"1|340282366920938463463374607431768211455", "1|2", "1|2"},
        {"-7|18446744073709551616", "5|36893488147419103232", "9|2"}, // shared powers of two
        {"99999999999999999999|12345678901234567891", "-31|99999999999999999999",
         "12345678901234567891|7"},
        {"123456789012345678901234567890123456789012|7", "1", "1|3"}, // a past 128 bits
    };
    for (const auto &c : cases) expectMinusProduct(valueOf(c[0]), valueOf(c[1]), valueOf(c[2]));
}

TEST(LpCell, RandomRowOperationsAgreeWithTheRationals) {
    std::mt19937_64 random(97);
    auto draw = [&random] {
        // Lengths around one and two words and past them; denominators sharing factors often,
        // as a tableau's do.
        const int lengths[] = {1, 3, 9, 19, 20, 25, 30, 38, 39, 45};
        std::string num = randomDigits(random, lengths[random() % 10]);
        std::string den = random() % 4 == 0 ? "1" : randomDigits(random, lengths[random() % 10]);
        if (random() % 3 == 0) den += "0000";
        value::Rational v = valueOf((random() % 2 ? "-" : "") + num + "|" + den);
        return v;
    };
    for (int k = 0; k < 3000; k++) expectMinusProduct(draw(), draw(), draw());
}

// Rows of a tableau as the steps meet them: denominators drawn from a few, shared along a row,
// down a column and between the rows' multipliers, so that the gcds kept from the cell or row
// before are used as often as not.
TEST(LpCell, RowOperationsThatKeepTheirGcdsAgreeWithTheRationals) {
    std::mt19937_64 random(1215);
    std::vector<std::string> denominators = {"1", "6"};
    for (int digits : {12, 20, 27, 33}) denominators.push_back(randomDigits(random, digits) + "0");
    auto draw = [&](int digits) {
        return valueOf((random() % 2 ? "-" : "") + randomDigits(random, 1 + int(random() % unsigned(digits))) + "|" +
                       denominators[random() % denominators.size()]);
    };
    for (int pivot = 0; pivot < 6; pivot++) {
        std::vector<value::Rational> pivotRow;
        for (int j = 0; j < 30; j++) pivotRow.push_back(random() % 5 == 0 ? value::Rational{} : draw(36));
        std::vector<lp::RowOperation::Column> columns(pivotRow.size());
        for (int i = 0; i < 30; i++) {
            const value::Rational g = draw(30);
            lp::RowOperation step{lp::Cell(g)};
            for (size_t j = 0; j < pivotRow.size(); j++) {
                const value::Rational a = random() % 7 == 0 ? value::Rational{} : draw(36);
                const lp::Cell got = step.apply(lp::Cell(a), lp::Cell(pivotRow[j]), columns[j]);
                EXPECT_EQ(value::text(got.rational()), value::text(value::Rational::minusProduct(a, g, pivotRow[j])))
                    << value::text(a) << " - " << value::text(g) << " * " << value::text(pivotRow[j]);
            }
        }
    }
}

TEST(LpCell, GivesBackTheValueItHolds) {
    for (const char *text : {"0", "-1", "12|7", "-18446744073709551616|3", "340282366920938463463374607431768211455",
                             "340282366920938463463374607431768211456", "-100000000000000000000000000000000000000|3",
                             "18446744073709551615|18446744073709551617", "-7|10000000000000000000",
                             // digits written by chunks of 19: chunks of zeros and ones that start with zeros
                             "200000000000000000000000000000000000000", "-18446744073709551616|10000000000000000001",
                             "10000000000000000000000000000000000005|99999999999999999999"}) {
        const lp::Cell cell(valueOf(text));
        EXPECT_EQ(value::text(cell.rational()), value::text(valueOf(text)));
        EXPECT_EQ(cell.textLength(), value::textLength(valueOf(text))) << text;
        std::string written = "~";
        cell.appendText(written);
        EXPECT_EQ(written, "~" + value::text(valueOf(text)));
    }
}

// The decimal a cell writes from its parts against the division of its fraction's texts, at
// the places where the division ends early, where rounding carries into the whole, and for a
// negative value that rounds to zero.
void expectRounded(const value::Rational &v, int places) {
    WorkingEngine bn;
    bn.setPrecision(places);
    std::string want;
    if (v.isInteger()) {
        want = value::text(v);
    } else {
        const std::string fraction = value::text(v);
        const size_t bar = fraction.find('|');
        want = int_division(bn, fraction.substr(0, bar), fraction.substr(bar + 1));
    }
    const lp::Cell cell(v);
    std::string got = "~";
    size_t length = 0;
    ASSERT_TRUE(cell.appendRounded(got, size_t(places)) && cell.roundedLength(size_t(places), length));
    EXPECT_EQ(got, "~" + want) << value::text(v) << " at " << places;
    EXPECT_EQ(length, want.size()) << value::text(v) << " at " << places;
}

TEST(LpCell, RoundedDecimalsAgreeWithTheDivisionOfTexts) {
    const char *const cases[] = {"0", "-7", "1|4", "-3|8", "1|1024", "7|3125", "1|3", "2|3", "999999999|1000000000",
                                 "-1|1000000000", "-19999999999|2000000000", "170141183460469231731687303715884105727|3",
                                 "1|340282366920938463463374607431768211455", "123456789|78125",
                                 "2999999999|3000000001", "-2999999984|3000000001", "6999999999999999|7000000000000001"};
    for (const char *text : cases)
        for (int places : {0, 1, 8, 20, 37}) expectRounded(valueOf(text), places);
    std::mt19937_64 random(31);
    for (int k = 0; k < 2000; k++) {
        const int lengths[] = {1, 5, 12, 19, 25, 38};
        std::string den = randomDigits(random, lengths[random() % 6]);
        if (random() % 3 == 0) den = std::to_string(1ull << (random() % 40)) ;
        if (random() % 4 == 0) den += "00000";
        const value::Rational v = valueOf((random() % 2 ? "-" : "") + randomDigits(random, lengths[random() % 6]) + "|" + den);
        lp::U128 num, d;
        if (!lp::Cell(v).parts(num, d)) continue;
        expectRounded(v, int(random() % 38));
    }
}

// A value past two words leaves its decimal to the division of texts.
TEST(LpCell, WideValuesHaveNoRoundedDecimalOfTheirOwn) {
    const lp::Cell wide(valueOf("123456789012345678901234567890123456789012|7"));
    std::string out;
    size_t length;
    EXPECT_FALSE(wide.appendRounded(out, 8));
    EXPECT_FALSE(wide.roundedLength(8, length));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(lp::Cell(valueOf("1|3")).appendRounded(out, 38));
}

}  // namespace
