#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "BigNumber.h"
#include "expr/evaluation.h"

namespace {

struct TrigCase {
    const char *angle;
    const char *cosine;
    const char *sine;
};

void expectBoth(BigNumber &bn, const TrigCase &c) {
    EXPECT_EQ(cosine(bn, c.angle), c.cosine) << "cos " << c.angle;
    EXPECT_EQ(sine(bn, c.angle), c.sine) << "sin " << c.angle;
}

}  // namespace

// Every row of the exact table, reached by the smallest numerator, by the same residue two
// turns further on, and (where it exists) by whole degrees.
TEST(Trigonometry, ExactTable) {
    const TrigCase rows[] = {
        {"2/1pi", "1", "0"},
        {"3/1pi", "-1", "0"},
        {"1/2pi", "0", "1"},
        {"3/2pi", "0", "-1"},
        {"1/3pi", "1/2", "sqrt(3)/2"},
        {"2/3pi", "-1/2", "sqrt(3)/2"},
        {"4/3pi", "-1/2", "-sqrt(3)/2"},
        {"5/3pi", "1/2", "-sqrt(3)/2"},
        {"1/4pi", "sqrt(2)/2", "sqrt(2)/2"},
        {"3/4pi", "-sqrt(2)/2", "sqrt(2)/2"},
        {"5/4pi", "-sqrt(2)/2", "-sqrt(2)/2"},
        {"7/4pi", "sqrt(2)/2", "-sqrt(2)/2"},
        {"1/5pi", "(sqrt(5)+1)/4", "1/2*sqrt((5-sqrt(5))/2)"},
        {"2/5pi", "(sqrt(5)-1)/4", "1/2*sqrt((5+sqrt(5))/2)"},
        {"3/5pi", "(1-sqrt(5))/4", "1/2*sqrt((5+sqrt(5))/2)"},
        {"4/5pi", "-(sqrt(5)+1)/4", "1/2*sqrt((5-sqrt(5))/2)"},
        {"6/5pi", "-(sqrt(5)+1)/4", "-1/2*sqrt((5-sqrt(5))/2)"},
        {"7/5pi", "(1-sqrt(5))/4", "-1/2*sqrt((5+sqrt(5))/2)"},
        {"8/5pi", "(sqrt(5)-1)/4", "-1/2*sqrt((5+sqrt(5))/2)"},
        {"9/5pi", "(sqrt(5)+1)/4", "-1/2*sqrt((5-sqrt(5))/2)"},
        {"1/6pi", "sqrt(3)/2", "(1/2)"},
        {"5/6pi", "-sqrt(3)/2", "(1/2)"},
        {"7/6pi", "-sqrt(3)/2", "(-1/2)"},
        {"11/6pi", "sqrt(3)/2", "(-1/2)"},
        {"1/8pi", "sqrt(2+sqrt(2))/2", "sqrt(2-sqrt(2))/2"},
        {"7/8pi", "-sqrt(2+sqrt(2))/2", "sqrt(2-sqrt(2))/2"},
        {"11/8pi", "-sqrt(2-sqrt(2))/2", "-sqrt(2+sqrt(2))/2"},
        {"3/10pi", "1/2*sqrt((5-sqrt(5))/2)", "(sqrt(5)+1)/4"},
        {"19/10pi", "1/2*sqrt((5+sqrt(5))/2)", "(1-sqrt(5))/4"},
        {"1/12pi", "(sqrt(6)+sqrt(2))/4", "(sqrt(6)-sqrt(2))/4"},
        {"7/12pi", "(sqrt(2)-sqrt(6))/4", "(sqrt(6)+sqrt(2))/4"},
        {"17/12pi", "(sqrt(2)-sqrt(6))/4", "-(sqrt(6)+sqrt(2))/4"},
    };
    BigNumber bn;
    for (const TrigCase &row : rows) {
        expectBoth(bn, row);
        std::string angle = row.angle;
        size_t bar = angle.find('/');
        long a = std::stol(angle.substr(0, bar)), b = std::stol(angle.substr(bar + 1));
        std::string later = std::to_string(a + 4 * b) + "|" + std::to_string(b) + "pi";
        expectBoth(bn, {later.c_str(), row.cosine, row.sine});
        if (180 % b == 0) {
            std::string degrees = std::to_string(a * 180 / b) + "d";
            expectBoth(bn, {degrees.c_str(), row.cosine, row.sine});
        }
    }
}

TEST(Trigonometry, AngleForms) {
    const TrigCase cases[] = {
        {"4/6pi", "-1/2", "sqrt(3)/2"},         // reduced first
        {"0004/0006pi", "-1/2", "sqrt(3)/2"},   // leading zeros count by value
        {"+2/3pi", "-1/2", "sqrt(3)/2"},
        {"5pi", "-1", "0"},
        {"4pi", "1", "0"},
        {"1.5pi", "0", "-1"},
        {"0.25pi", "sqrt(2)/2", "sqrt(2)/2"},
        {"2.0pi", "1", "0"},
        {"60d", "1/2", "sqrt(3)/2"},
        {"225d", "-sqrt(2)/2", "-sqrt(2)/2"},
        {"+30d", "sqrt(3)/2", "(1/2)"},
        {"22.5d", "sqrt(2+sqrt(2))/2", "sqrt(2-sqrt(2))/2"},  // pi/8: decimals of degrees count
        {"22d", "0.92718385", "0.37460659"},  // off the table: the values
        {"1/15pi", "0.97814760", "0.20791169"},
        {"30.0d", "sqrt(3)/2", "(1/2)"},
        {"20d", "0.93969262", "0.34202014"},
        {"1/7pi", "0.90096887", "0.43388374"},
        {"0/5pi", "1", "0"},
        {"0/0pi", "Error> 0/0 is NOT allowed.", "Error> 0/0 is NOT allowed."},
        {"3/0pi", "undetermined", "undetermined"},
        {"3|0pi", "undetermined", "undetermined"},
        {"x", "cos(x)", "sin(x)"},
        {"pi/2", "cos(pi/2)", "sin(pi/2)"},      // not a pi text: symbolic
        {"1 /2pi", "cos(1 /2pi)", "sin(1 /2pi)"},
    };
    BigNumber bn;
    for (const TrigCase &c : cases) expectBoth(bn, c);
    // long numerators and denominators are decided without reducing the fraction
    std::string n(100000, '7');
    expectBoth(bn, {(n + "/" + n + "pi").c_str(), "-1", "0"});
    expectBoth(bn, {(n + "00/" + n + "0000pi").c_str(), "0.99950656", "0.03141076"});  // pi/100
    expectBoth(bn, {(n + "/" + n + "6pi").c_str(), "0.95105652", "0.30901699"});  // just below pi/10
    expectBoth(bn, {("2." + std::string(100000, '5') + "pi").c_str(), "-0.17364818", "0.98480775"});  // 23/9 pi
    expectBoth(bn, {("30." + std::string(100000, '0') + "d").c_str(), "sqrt(3)/2", "(1/2)"});
    expectBoth(bn, {("30." + std::string(100000, '0') + "1d").c_str(), "0.86602540", "0.50000000"});
}

TEST(Trigonometry, Shortcuts) {
    BigNumber bn;
    for (const char *a : {"0.5pi", "1/2pi", "1|2pi", "90d", "270d"}) EXPECT_EQ(cosine(bn, a), "0") << a;
    for (const char *a : {"0", "0pi", "2pi", "0d"}) EXPECT_EQ(cosine(bn, a), "1") << a;
    for (const char *a : {"pi", "1pi", "180d"}) EXPECT_EQ(cosine(bn, a), "-1") << a;
    for (const char *a : {"0", "pi", "-pi", "-0", "+0"}) EXPECT_EQ(sine(bn, a), "0") << a;
}

TEST(Trigonometry, NegativeAngles) {
    const TrigCase cases[] = {
        {"-60d", "1/2", "-sqrt(3)/2"},
        {"-30d", "sqrt(3)/2", "-(1/2)"},
        {"-150d", "-sqrt(3)/2", "-(1/2)"},
        {"-0.5pi", "0", "-1"},
        {"-3pi", "-1", "0"},
        {"-1/6pi", "sqrt(3)/2", "-(1/2)"},
        {"-7/6pi", "-sqrt(3)/2", "-(-1/2)"},
        {"-1/3pi", "1/2", "-sqrt(3)/2"},
        {"-3/2pi", "0", "1"},
        {"-1", "0.54030231", "-0.84147098"},
        {"-0.0", "1.00000000", "-0.00000000"},
        {"-1/7pi", "0.90096887", "-0.43388374"},
        // messages stay recognisable
        {"-0/0pi", "Error> 0/0 is NOT allowed.", "Error> 0/0 is NOT allowed."},
        {"-3/0pi", "undetermined", "undetermined"},
    };
    BigNumber bn;
    for (const TrigCase &c : cases) expectBoth(bn, c);
    // every sign flips the sine; none is taken one call at a time
    EXPECT_EQ(sine(bn, std::string(100001, '-') + "30d"), "-(1/2)");
    EXPECT_EQ(sine(bn, std::string(100000, '-') + "30d"), "(1/2)");
    EXPECT_EQ(cosine(bn, std::string(100001, '-') + "1/3pi"), "1/2");
}

TEST(Trigonometry, Radians) {
    struct {
        const char *angle;
        int precision;
        const char *cosine;
        const char *sine;
    } cases[] = {
        {"1", 8, "0.54030231", "0.84147098"},
        {"0.5", 8, "0.87758256", "0.47942554"},
        {"0.0", 8, "1.00000000", "0.00000000"},
        {"+0", 8, "1.00000000", "0"},
        {"7", 8, "0.75390225", "0.65698660"},
        {"100", 8, "0.86231887", "-0.50636564"},
        {"3.14159266", 8, "-1.00000000", "-0.00000001"},
        {"1.5707965", 8, "-0.00000017", "1.00000000"},
        {"1.5707965", 6, "0.000000", "1.000000"},  // ended in an endless reflection once
        {"1.5707965", 7, "-0.0000002", "1.0000000"},
        {"1000000000000000", 8, "-0.51319374", "0.85827279"},
        {"2", 0, "0", "1"},
        {"1", 30, "0.540302305868139717400936607443", "0.841470984807896506652502321630"},
    };
    BigNumber bn;
    for (auto &c : cases) {
        bn.setPrecision(c.precision);
        EXPECT_EQ(cosine(bn, c.angle), c.cosine) << c.angle << " at " << c.precision;
        EXPECT_EQ(sine(bn, c.angle), c.sine) << c.angle << " at " << c.precision;
    }
}

// Past its stored decimals pi comes from its series: an angle is reduced by as many as its size
// needs, up to the limit of pi's decimals.
TEST(Trigonometry, RadiansNeedTheDigitsOfPi) {
    BigNumber bn;
    const std::string refusal = "Error> the angle needs more than the 300000 decimals of pi the engine computes.";
    EXPECT_EQ(cosine(bn, "1" + std::string(300000, '0')), refusal);
    EXPECT_EQ(sine(bn, "-1" + std::string(300000, '0')), refusal);
    EXPECT_EQ(cosine(bn, "1" + std::string(10000, '0')), "-0.85368254");
    EXPECT_EQ(cosine(bn, "1" + std::string(10120, '0')), "0.81974494");  // gp: cos(10^10120)
    bn.setPrecision(10130);
    EXPECT_EQ(cosine(bn, "2").substr(0, 12), "-0.416146836");
    EXPECT_EQ(cosine(bn, "2").size(), 10130u + 3);
    EXPECT_EQ(sine(bn, "1.25").substr(0, 12), "0.9489846193");  // below pi/2: no pi needed
    bn.setPrecision(100001);
    EXPECT_EQ(cosine(bn, "1"), "Error> cos is computed to at most 100000 decimals.");
}

TEST(Trigonometry, TangentAndCotangent) {
    BigNumber bn;
    EXPECT_EQ(tangent(bn, "1/2pi"), "+Inf");   // 1 / 0
    EXPECT_EQ(cotangent(bn, "1/2pi"), "0");    // 0 / 1
    EXPECT_EQ(cotangent(bn, "0"), "+Inf");     // the two shortcuts
    EXPECT_EQ(tangent(bn, "0"), "0");
    EXPECT_EQ(tangent(bn, "1"), "1.55740772");
    EXPECT_EQ(cotangent(bn, "1"), "0.64209262");
    EXPECT_EQ(tangent(bn, "-1"), "-1.55740772");
    // near the pole the quotient of the rounded texts would be 11% off
    EXPECT_EQ(tangent(bn, "1.5707963"), "37320539.58671654");
    EXPECT_EQ(cotangent(bn, "0." + std::string(49, '0') + "1"), "1" + std::string(50, '0') + ".00000000");
    EXPECT_EQ(tangent(bn, "0/0pi"), "Error> 0/0 is NOT allowed.");
    // A value in radians is no fraction in any mode: a fraction of its cut decimals would read as
    // an exact value (tan(1) once answered 38935193|25000000). Exact texts stay exact.
    for (int32_t mode : {1, 9, 8}) {
        bn.setMode(mode);
        EXPECT_EQ(tangent(bn, "1"), "1.55740772") << mode;
        EXPECT_EQ(tangent(bn, "2"), "-2.18503986") << mode;
        EXPECT_EQ(cotangent(bn, "-1"), "-0.64209262") << mode;
        EXPECT_EQ(tangent(bn, "1/7pi"), "0.48157462") << mode;  // no exact text
        EXPECT_EQ(tangent(bn, "19|12"), "-79.75967821") << mode;  // a fraction in radians
        EXPECT_EQ(tangent(bn, "1/3pi"), "sqrt(3)") << mode;
    }
    bn.setMode(1);
    EXPECT_EQ(tangent(bn, "1/2pi"), "Inf");  // 1 / 0 as fractions
}

// A fraction n|d (a fraction walk's number) is an angle in radians, its sine and cosine the
// values at n/d, never a text written around it.
TEST(Trigonometry, FractionsInRadians) {
    BigNumber bn;
    for (int32_t mode : {0, 1}) {
        bn.setMode(mode);
        EXPECT_EQ(sine(bn, "19|12"), "0.99992141") << mode;
        EXPECT_EQ(sine(bn, "-19|12"), "-0.99992141") << mode;
        EXPECT_EQ(cosine(bn, "2/3"), "0.78588726") << mode;
        EXPECT_EQ(cosine(bn, "0|5"), "1") << mode;
        EXPECT_EQ(sine(bn, "1|0"), "sin(1|0)") << mode;  // no number
    }
}

namespace {

// The value of an exact text (numbers, sqrt, + - * / and brackets), NaN for anything else:
// what a reader makes of the text, computed apart from the engine.
class TextValue {
  public:
    explicit TextValue(const std::string &text) : t_(text) {}
    long double value() {
        long double v = sum();
        return pos_ == t_.size() ? v : NAN;
    }

  private:
    long double sum() {
        long double v = product();
        while (pos_ < t_.size() && (t_[pos_] == '+' || t_[pos_] == '-')) {
            char op = t_[pos_++];
            long double w = product();
            v = op == '+' ? v + w : v - w;
        }
        return v;
    }
    long double product() {
        long double v = unary();
        while (pos_ < t_.size() && (t_[pos_] == '*' || t_[pos_] == '/')) {
            char op = t_[pos_++];
            long double w = unary();
            v = op == '*' ? v * w : v / w;
        }
        return v;
    }
    long double unary() {
        if (pos_ < t_.size() && (t_[pos_] == '-' || t_[pos_] == '+')) {
            char op = t_[pos_++];
            long double v = unary();
            return op == '-' ? -v : v;
        }
        return primary();
    }
    long double primary() {
        if (t_.compare(pos_, 5, "sqrt(") == 0) {
            pos_ += 4;
            return std::sqrt(bracket());
        }
        if (pos_ < t_.size() && t_[pos_] == '(') return bracket();
        size_t start = pos_;
        while (pos_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[pos_])) || t_[pos_] == '.')) pos_++;
        return pos_ > start ? std::stold(t_.substr(start, pos_ - start)) : NAN;
    }
    long double bracket() {
        pos_++;  // "("
        long double v = sum();
        if (pos_ >= t_.size() || t_[pos_] != ')') return NAN;
        pos_++;
        return v;
    }
    const std::string &t_;
    size_t pos_ = 0;
};

long double valueOf(const std::string &text) { return TextValue(text).value(); }

}  // namespace

// Every exact text read back as a number is the value of the function: the sine and cosine
// at each multiple of pi/b for the tabled denominators, and the tangent and cotangent too,
// whose texts are divided only as their values are (a divisor that is no single operand
// stands in brackets).
TEST(Trigonometry, ExactTextsDenoteTheirValues) {
    BigNumber bn;
    const long double pi = 3.14159265358979323846264338327950288L;
    for (int b : {1, 2, 3, 4, 5, 6, 8, 10, 12}) {
        for (int k = -2 * b; k < 4 * b; k++) {
            const long double angle = pi * k / b;
            const std::string text = std::to_string(k) + "/" + std::to_string(b) + "pi";
            const long double s = std::sin(angle), c = std::cos(angle);
            EXPECT_NEAR(valueOf(sine(bn, text)), s, 1e-15L) << "sin " << text << " = " << sine(bn, text);
            EXPECT_NEAR(valueOf(cosine(bn, text)), c, 1e-15L) << "cos " << text << " = " << cosine(bn, text);
            for (bool cot : {false, true}) {
                const std::string answer = cot ? cotangent(bn, text) : tangent(bn, text);
                const long double divisor = cot ? s : c;
                if (std::fabs(divisor) < 1e-12L) {  // a pole: the division by zero answers
                    EXPECT_TRUE(answer == "+Inf" || answer == "-Inf") << text << " " << answer;
                    continue;
                }
                const long double expected = cot ? c / s : s / c;
                EXPECT_NEAR(valueOf(answer), expected, 1e-14L * std::max(1.0L, std::fabs(expected)))
                    << (cot ? "cot " : "tan ") << text << " = " << answer;
            }
        }
    }
}

TEST(Trigonometry, TangentTexts) {
    struct {
        const char *angle, *tangent, *cotangent;
    } cases[] = {
        {"1/4pi", "1", "1"},
        {"1/3pi", "sqrt(3)", "sqrt(3)/3"},
        {"1/6pi", "sqrt(3)/3", "sqrt(3)"},
        {"5/12pi", "2+sqrt(3)", "2-sqrt(3)"},
        {"11/12pi", "sqrt(3)-2", "-2-sqrt(3)"},
        {"3/8pi", "sqrt(2)+1", "sqrt(2)-1"},
        {"-1/3pi", "-sqrt(3)", "-sqrt(3)/3"},
        {"--1/3pi", "sqrt(3)", "sqrt(3)/3"},
        {"-11/12pi", "2-sqrt(3)", "2+sqrt(3)"},
        {"60d", "sqrt(3)", "sqrt(3)/3"},
        {"-45d", "-1", "-1"},
        {"0.25pi", "1", "1"},
        {"2pi", "0", "+Inf"},
        // no exact tangent: the value; symbols: the texts of sine and cosine, the divisor bracketed
        {"1/15pi", "0.21255656", "4.70463011"},
        {"-1/24pi", "-0.13165250", "-7.59575411"},
        {"x", "sin(x)/cos(x)", "cos(x)/sin(x)"},
        {"x+1", "sin(x+1)/cos(x+1)", "cos(x+1)/sin(x+1)"},
    };
    BigNumber bn;
    for (auto &c : cases) {
        EXPECT_EQ(tangent(bn, c.angle), c.tangent) << c.angle;
        EXPECT_EQ(cotangent(bn, c.angle), c.cotangent) << c.angle;
    }
    bn.setMode(1);  // the exact texts do not depend on the mode
    EXPECT_EQ(tangent(bn, "1/3pi"), "sqrt(3)");
    EXPECT_EQ(cotangent(bn, "1/4pi"), "1");
}
