// Complex numbers as term lists in i: their arithmetic and text, and the terms read back
// (powers of i past every machine integer among them).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "arith/complex_terms.h"

TEST(ComplexTerms, ArithmeticAndText) {
    auto op = [](complex_term *(*f)(const complex_term *, const complex_term *), const char *a, const char *b) {
        complex_term *x = complex_parse(a), *y = complex_parse(b), *z = f(x, y);
        std::string s = complex_to_string(z);
        complex_free(x);
        complex_free(y);
        complex_free(z);
        return s;
    };
    EXPECT_EQ(op(complex_add, "3+4i", "1-2i"), "4+2i");
    EXPECT_EQ(op(complex_multiply, "1+2i", "3+4i"), "-5+10i");
    EXPECT_EQ(op(complex_divide, "1+2i", "3+4i"), "11|25+2|25i");
    EXPECT_EQ(op(complex_divide, "1", "2i"), "0-1|2i");
    EXPECT_EQ(op(complex_multiply, "1+i", "1-i"), "2");
    EXPECT_EQ(op(complex_subtract, "5", "5"), "0");
    struct {
        const char *text;
        int64_t power;
        const char *coefficient;
    } terms[] = {{"i^4", 0, "1"}, {"i^(5)", 1, "1"}, {"i^{-3}", 1, "1"}, {"-i", 1, "-1"}, {"i^2", 0, "-1"},
                 {"2i^3", 1, "-2"}, {"2*i", 1, "2*"},
                 // powers past every machine integer: their last two digits decide
                 {"i^18446744073709551617", 1, "1"}, {"i^(-99999999999999999999999)", 1, "1"},
                 {"i^100000000000000000000000000002", 0, "-1"}};
    for (auto &c : terms) {
        complex_term *t = complex_parse(c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->i_power, c.power) << c.text;
        EXPECT_EQ(t->coefficient, c.coefficient) << c.text;
        complex_free(t);
    }
    complex_term *e = complex_parse("");
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(complex_to_string(e), "0");
}

// A list of terms in powers of i reduced to its real and imaginary part.
TEST(ComplexTerms, Collapsed) {
    const std::pair<const char *, const char *> cases[] = {
        {"3+4i-1+2i", "2+6i"}, {"i^2+i^4", "0"}, {"2i^3+i", "0-1i"}, {"1|2+1|3i+1|2", "1+1|3i"}, {"", "0"}};
    for (auto [text, reduced] : cases) {
        complex_term *t = complex_parse(text);
        complex_term *r = complex_collapse(t);
        EXPECT_EQ(complex_to_string(r), reduced) << text;
        complex_free(t);
        complex_free(r);
    }
}

// The parts of a number that hold names are written with their sums in brackets: a term begins
// only at a sign outside them (0+((b+3))i was read as ((b, +3)) and i, so the bracket's two
// halves fell into the two parts). A text whose brackets hold an i, or do not pair up, is read at
// every sign as before.
TEST(ComplexTerms, PartsWithNamesAreReadWhole) {
    const struct {
        const char *text;
        std::vector<std::pair<std::string, int64_t>> terms;
    } cases[] = {
        {"0+((b+3))i", {{"0", 0}, {"((b+3))", 1}}},
        {"(29+10*(7+b))|10+a", {{"(29+10*(7+b))|10", 0}, {"a", 0}}},
        {"-(x-1)*(x+1)i^2-(a-b)", {{"(x-1)*(x+1)", 0}, {"-(a-b)", 0}}},
        {"(1+i)|3", {{"(1", 0}, {"1", 1}, {")|3", 0}}},
        {"(b+1", {{"(b", 0}, {"1", 0}}},
    };
    for (const auto &c : cases) {
        complex_term *list = complex_parse(c.text);
        std::vector<std::pair<std::string, int64_t>> read;
        for (const complex_term *t = list; t; t = t->next) read.emplace_back(t->coefficient, t->i_power);
        EXPECT_EQ(read, c.terms) << c.text;
        complex_free(list);
    }
}
