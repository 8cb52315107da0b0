// The engine bridge: which member answers, absent inputs, the mode word; and the integer road,
// which must answer exactly what the engine answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "bridge/engine_bridge.h"
#include "bridge/integer_road.h"
#include "script_test_support.h"

namespace {

// calc_bridge_less answers 1 or 0 and compares by value, so "2" and "2.0" are not less than each
// other in either order.
TEST(EngineBridge, ComparisonsAndAbsentInputs) {
    BigNumber engine;
    EXPECT_EQ(calc_bridge_less(&engine, "1", "2"), 1);
    EXPECT_EQ(calc_bridge_less(&engine, "2", "1"), 0);
    EXPECT_EQ(calc_bridge_less(&engine, "2", "2.0"), 0);
    EXPECT_EQ(calc_bridge_less(&engine, "2.0", "2"), 0);
    EXPECT_EQ(calc_bridge_less(&engine, nullptr, "1"), 1); // absent reads "0"
    EXPECT_TRUE(calc_bridge_equal(&engine, "2", "2.0"));
    // An absent input is unequal to anything, without asking the engine (there is none here).
    EXPECT_FALSE(calc_bridge_equal(nullptr, nullptr, "1"));
    EXPECT_FALSE(calc_bridge_equal(nullptr, "1", nullptr));
    // With both inputs absent, each reads as "0", so the sum is "0".
    EXPECT_STREQ(calc_bridge_add(&engine, nullptr, nullptr), "0");
    // An absent first operand also reads as zero in subtraction: 0 - 5 gives "-5".
    EXPECT_STREQ(calc_bridge_subtract(&engine, nullptr, "5"), "-5");
    // With no engine, setmode hands back the mode word it was given, here 3.
    EXPECT_EQ(calc_bridge_setmode(nullptr, 3), 3);
}

TEST(EngineBridge, TheModeWordPicksDecimalsOrFractions) {
    BigNumber engine;
    struct Case {
        const char *(*bridge)(BigNumber *, const char *, const char *);
        const char *a;
        const char *b;
        const char *decimal;
        const char *fraction;
    };
    // Each row holds the answer under mode word 0 (decimals) and under mode word 1 (fractions
    // written with "|"). For example, 1 divided by 3 gives "0.33333333" in mode 0 and "1|3" in
    // mode 1.
    const Case cases[] = {
        {calc_bridge_divide, "1", "3", "0.33333333", "1|3"},
        {calc_bridge_divide_fr, "1", "3", "1|3", "1|3"},
        {calc_bridge_add, "1", "0.5", "1.5", "3|2"},
        {calc_bridge_subtract, "1", "0.25", "0.75", "3|4"},
        {calc_bridge_multiply, "0.5", "0.5", "0.25", "1|4"},
        // Quotient, remainder, power and falling product do not depend on the mode.
        {calc_bridge_intdiv, "7", "2", "3", "3"},
        {calc_bridge_mod, "-7", "2", "1", "1"},
        {calc_bridge_circumflex, "2", "10", "1024", "1024"},
        {calc_bridge_factorial, "5", "3", "60", "60"},
    };
    // The mode is set before each call, so every row is checked under both modes on the same
    // engine.
    for (const Case &c : cases) {
        calc_bridge_setmode(&engine, 0);
        EXPECT_STREQ(c.bridge(&engine, c.a, c.b), c.decimal) << c.a << " " << c.b;
        calc_bridge_setmode(&engine, 1);
        EXPECT_STREQ(c.bridge(&engine, c.a, c.b), c.fraction) << c.a << " " << c.b;
    }
    // With decimal mode set again, a non-integer operand to the integer quotient comes back as the
    // error text itself, as the answer string.
    calc_bridge_setmode(&engine, 0);
    EXPECT_EQ(std::string(calc_bridge_intdiv(&engine, "7.5", "2")),
              "\nhint> ===*=== syntax error ===*===\n    > the operand `7.5` of % must be integers.");
}

// An input may be the engine's own answer text: the bridge copies it before the call.
TEST(EngineBridge, AnInputMayBeTheEnginesLastAnswer) {
    BigNumber engine;
    const char *sum = calc_bridge_add(&engine, "1", "2");
    // sum is "3", and both inputs point at the engine's answer text, which this call overwrites;
    // the result must still be 3 + 3 = "6".
    EXPECT_STREQ(calc_bridge_add(&engine, sum, sum), "6");
    // The inner call's answer "3" is the dividend, so 3 / 2 gives "1.5".
    EXPECT_STREQ(calc_bridge_divide(&engine, calc_bridge_add(&engine, "1", "2"), "2"), "1.5");
}

TEST(IntegerRoad, OnlyTheEnginesIntegerForm) {
    struct Case {
        const char *text;
        IntegerForm form;
        int64_t value;
    };
    // The short form covers at most 18 digits: eighteen nines is short, while 10^18 (19 digits) is
    // long. Leading zeros, "-0", a plus sign, an empty text, a lone minus, points, bars, trailing
    // letters and a leading space all give INTEGER_FORM_NONE.
    const Case cases[] = {
        {"0", INTEGER_FORM_SHORT, 0},
        {"-7", INTEGER_FORM_SHORT, -7},
        {"999999999999999999", INTEGER_FORM_SHORT, 999999999999999999},
        {"-999999999999999999", INTEGER_FORM_SHORT, -999999999999999999},
        {"1000000000000000000", INTEGER_FORM_LONG, 0},
        {"-123456789012345678901234567890", INTEGER_FORM_LONG, 0},
        {"007", INTEGER_FORM_NONE, 0},
        {"-0", INTEGER_FORM_NONE, 0},
        {"+5", INTEGER_FORM_NONE, 0},
        {"", INTEGER_FORM_NONE, 0},
        {"-", INTEGER_FORM_NONE, 0},
        {"1.0", INTEGER_FORM_NONE, 0},
        {"1|2", INTEGER_FORM_NONE, 0},
        {"12a", INTEGER_FORM_NONE, 0},
        {" 1", INTEGER_FORM_NONE, 0},
        {"1234567890123456789012345x", INTEGER_FORM_NONE, 0},
    };
    for (const Case &c : cases) {
        int64_t value = 0;
        EXPECT_EQ(integer_form(c.text, static_cast<int>(std::string(c.text).size()), &value), c.form)
            << c.text;
        // The value is compared only for the short form; for the other forms the test does not
        // look at it.
        if (c.form == INTEGER_FORM_SHORT) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// Random integer texts of every length up to some dozens of digits, with the edges of the
// short form, carries and borrows through long runs of nines and zeros, and powers of ten.
std::vector<std::string> integer_texts(std::mt19937_64 &random) {
    // The fixed texts sit on the edges named above: the largest short values, the first long one,
    // and long runs of nines and zeros.
    std::vector<std::string> texts = {"0",
                                      "1",
                                      "-1",
                                      "7",
                                      "-7",
                                      "10",
                                      "100000000000000000000",
                                      "999999999",
                                      "999999999999999999",
                                      "-999999999999999999",
                                      "1000000000000000000",
                                      "99999999999999999999999999",
                                      "-100000000000000000000000000",
                                      "1000000000"};
    for (int i = 0; i < 300; ++i) {
        // Each random text has 1 to 60 digits, so it falls on both sides of the 18-digit short
        // limit.
        int digits = 1 + static_cast<int>(random() % 60);
        // The first digit is 1 to 9, because a leading zero would make the text no integer form at
        // all.
        std::string t(1, static_cast<char>('1' + random() % 9));
        // One fill digit is repeated on about a quarter of the places, which makes runs that carry
        // or borrow over many digits.
        char fill = "0123456789"[random() % 10];
        for (int d = 1; d < digits; ++d)
            t += random() % 4 == 0 ? fill : static_cast<char>('0' + random() % 10);
        texts.push_back(random() % 2 ? t : "-" + t);
    }
    return texts;
}

// The road against the engine: whenever it answers, it answers the engine's text, and the form
// it reports is the form of that text; long operands given by their limbs answer the same.
TEST(IntegerRoad, AnswersExactlyAsTheEngine) {
    using Member = std::string &(*)(BigNumber &, const std::string &, const std::string &);
    // Each road operation is paired with the engine member whose text it must match exactly.
    const std::pair<IntegerOp, Member> operations[] = {
        {INTEGER_ADD, &addition},
        {INTEGER_SUBTRACT, &real_subtraction},
        {INTEGER_MULTIPLY, &multiplication},
        {INTEGER_QUOTIENT, &quotient_operator},
        {INTEGER_REMAINDER, &int_remainder},
    };
    // The seed is fixed, so every run draws the same texts and the same pairs.
    std::mt19937_64 random(13);
    std::vector<std::string> texts = integer_texts(random);
    BigNumber engine;
    std::uniform_int_distribution<size_t> pick(0, texts.size() - 1);
    std::string out;
    std::string fromLimbs;
    std::map<IntegerOp, int> answered;
    for (int i = 0; i < 6000; ++i) {
        const std::string &ta = texts[pick(random)];
        const std::string &tb = texts[pick(random)];
        // a and b are read from the text; la and lb carry the same values given by their limbs.
        // The comparisons below mix the two kinds.
        const RoadOperand a(ta), b(tb), la(ta, true), lb(tb, true);
        ASSERT_EQ(integer_less(a.operand, b.operand), isLessThan(engine, ta, tb)) << ta << " < " << tb;
        ASSERT_EQ(integer_less(la.operand, b.operand), isLessThan(engine, ta, tb)) << ta << " < " << tb;
        ASSERT_EQ(integer_less(a.operand, lb.operand), isLessThan(engine, ta, tb)) << ta << " < " << tb;
        for (auto &[op, member] : operations) {
            int64_t shortValue = 0;
            // The test asks whether the operation is short before it asks the road, so that the
            // two answers can be checked against each other.
            const bool isShort = integer_short_value(op, a.operand, b.operand, &shortValue);
            IntegerAnswer answer{};
            // When the road declines, the result must not have been short, and the limb operands
            // must be declined too.
            if (!road_answer_text(op, a, b, out, &answer)) {
                ASSERT_FALSE(isShort); // the engine's to answer
                ASSERT_FALSE(road_answer_text(op, la, lb, fromLimbs));
                continue;
            }
            answered[op]++;
            // The engine is asked only when the road answers, and the answered count below keeps a
            // check on how often that happens.
            const std::string expected = member(engine, ta, tb);
            if (isShort) {
                ASSERT_EQ(answer.form, INTEGER_FORM_SHORT) << out;
                ASSERT_EQ(shortValue, answer.value) << out;
            }
            ASSERT_EQ(out, expected) << ta << " op" << op << " " << tb;
            ASSERT_TRUE(road_answer_text(op, la, lb, fromLimbs));
            ASSERT_EQ(fromLimbs, expected) << ta << " op" << op << " " << tb << " from limbs";
            int64_t read = 0;
            // The form the road reports must be the form integer_form reads from the text it
            // wrote; for a short form the two values must match as well.
            ASSERT_EQ(answer.form, integer_form(out.c_str(), static_cast<int>(out.size()), &read)) << out;
            if (answer.form == INTEGER_FORM_SHORT) {
                ASSERT_EQ(answer.value, read) << out;
            }
        }
    }
    // Not a vacuous agreement: every operation took the road, short and long texts alike.
    for (auto &[op, member] : operations) EXPECT_GT(answered[op], 500) << op;
}

// Division by zero and INTEGER_NONE are declined, whether the operands are short, long, or given
// by their limbs.
TEST(IntegerRoad, LeavesTheRestToTheEngine) {
    std::string out;
    const std::string longText = "123456789012345678901234567890";
    struct Case {
        IntegerOp op;
        const char *a;
        const char *b;
    };
    const Case cases[] = {
        {INTEGER_QUOTIENT, "5", "0"},
        {INTEGER_REMAINDER, "5", "0"},
        {INTEGER_QUOTIENT, longText.c_str(), "0"},
        {INTEGER_REMAINDER, longText.c_str(), "0"},
        {INTEGER_NONE, "1", "1"},
        {INTEGER_NONE, longText.c_str(), "1"},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(road_answer_text(c.op, RoadOperand(c.a), RoadOperand(c.b), out)) << c.a << " " << c.b;
        EXPECT_FALSE(road_answer_text(c.op, RoadOperand(c.a, true), RoadOperand(c.b, true), out)) << c.a << " " << c.b;
    }
    // a zero quotient has no sign
    IntegerAnswer answer{};
    // -1 divided by 2 gives the quotient "0", never "-0", which is no integer form; it is reported
    // as short with value 0.
    ASSERT_TRUE(road_answer_text(INTEGER_QUOTIENT, RoadOperand("-1"), RoadOperand("2"), out, &answer));
    EXPECT_EQ(out, "0");
    EXPECT_EQ(answer.form, INTEGER_FORM_SHORT);
    EXPECT_EQ(answer.value, 0);
}

} // namespace
