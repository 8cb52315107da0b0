#include <gtest/gtest.h>

#include <map>
#include <string>

#include "BigNumber.h"
#include "elementary/trig_text.h"
#include "expr/evaluation.h"
#include "globals.h"

namespace {

// The engine reads claims through the reader the calculator installs; here a table of the
// test's own stands in for the calculator's. Every case starts and ends without claims.
std::map<std::string, std::string> claims;

const std::string *readClaim(const void *tables, const std::string &name) {
    const auto &table = *static_cast<const std::map<std::string, std::string> *>(tables);
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

class SymbolicAngles : public ::testing::Test {
protected:
    void SetUp() override {
        claims.clear();
        set_equality_claim_reader(readClaim, &claims);
    }
    void TearDown() override {
        claims.clear();
        set_equality_claim_reader(nullptr, nullptr);
    }
    static void claim(const std::string &lhs, const std::string &rhs) { claims[lhs] = rhs; }
    BigNumber bn;
};

}  // namespace

TEST_F(SymbolicAngles, StaySymbolicWithoutTheClaim) {
    EXPECT_EQ(cosine(bn, "2*a"), "cos(2*a)");
    EXPECT_EQ(sine(bn, "2*a"), "sin(2*a)");
    claim("cos(2x)", "cos(x)^2-sin(x)^2");  // another right side: no identity
    EXPECT_EQ(cosine(bn, "2*a"), "cos(2*a)");
}

TEST_F(SymbolicAngles, DoubleAngleTextsWithTheClaims) {
    claim("cos(2x)", "cos^2(x)-sin^2(x)");
    EXPECT_EQ(cosine(bn, "2*a"), "cos^2(a)-sin^2(a)\n");
    EXPECT_EQ(cosine(bn, "-2*a"), "cos^2(a)-sin^2(a)\n");
    EXPECT_EQ(sine(bn, "2*a"), "sin(2*a)");
    claim("sin(2x)", "2sin(x)*cos(x)");
    EXPECT_EQ(sine(bn, "2*a"), "2sin(a)*cos(a)\n");
    EXPECT_EQ(sine(bn, "-2*a"), "-2sin(a)*cos(a)\n");
    EXPECT_EQ(cosine(bn, "1/3pi"), "1/2");  // exact angles never reach the claims
    // a half the evaluator cannot compute leaves the angle written (its message was written
    // into the identity twice)
    EXPECT_EQ(cosine(bn, "sqrt(x)"), "cos(sqrt(x))");
    EXPECT_EQ(sine(bn, "x!"), "sin(x!)");
    EXPECT_EQ(tangent(bn, "ln(x)"), "sin(ln(x))/cos(ln(x))");
    EXPECT_EQ(std::string(cosDoubleAngleText(bn, "sqrt(x)")).find("cos^2("), std::string::npos);
}

// Below the doors, without the evaluator to halve the angle, a symbolic angle stays written.
TEST_F(SymbolicAngles, WithoutTheDoorsTheAngleStaysWritten) {
    claim("cos(2x)", "cos^2(x)-sin^2(x)");
    claim("sin(2x)", "2sin(x)*cos(x)");
    EXPECT_EQ(elementary::sinCosText(bn, "2*a", elementary::Trig::Cos, nullptr), "cos(2*a)");
    EXPECT_EQ(elementary::sinCosText(bn, "-2*a", elementary::Trig::Sin, nullptr), "-sin(2*a)");
    EXPECT_EQ(elementary::tanCotText(bn, "2*a", false, nullptr), "sin(2*a)/cos(2*a)");
    EXPECT_EQ(elementary::sinCosText(bn, "1/3pi", elementary::Trig::Cos, nullptr), "1/2");
}

// The half is the angle times 0.5, whose numbers have one decimal more than the angle's; a
// zero there is dropped (2*x+2 gave x+1.0), a digit the half needs stays.
TEST_F(SymbolicAngles, TheHalfKeepsTheDigitsOfTheAngle) {
    const struct {
        const char *angle, *half;
    } rows[] = {
        {"2*x+2", "x+1"},          {"(2*x+2)", "x+1"},     {"-(2*x+2)", "-x-1"},         {"2*x-2", "x-1"},
        {"2*x+20", "x+10"},        {"4*(x+1)", "2*x+2"},   {"6*(a+b)+4", "3*a+3*b+2"},   {"2*x+2*y+6", "x+y+3"},
        {"2*x+y+2", "x+1|2*y+1"},  {"2*x+0", "x+0"},       {"2*x+1", "x+0.5"},           {"x+0.1", "1|2*x+0.05"},
        {"2*x+2.4", "x+1.2"},      {"2x+2.0", "x+1.0"},    {"0.2*x+0.2", "1|10*x+0.1"},  {"2*(x+1.5)", "x+1.5"},
        {"2*x+0.01", "x+0.005"},   {"6*b", "3*b"},         {"x", "1|2*x"},               {"3x", "3|2*x"},
    };
    for (const auto &row : rows) {
        const std::string h = row.half;
        EXPECT_EQ(cosDoubleAngleText(bn, row.angle), "cos^2(" + h + ")-sin^2(" + h + ")\n") << row.angle;
        EXPECT_EQ(sinDoubleAngleText(bn, row.angle), "2sin(" + h + ")*cos(" + h + ")\n") << row.angle;
    }
}

TEST_F(SymbolicAngles, NegativeSumsChangeEveryTerm) {
    EXPECT_EQ(cosine(bn, "-x+y"), "cos(x-y)");
    EXPECT_EQ(sine(bn, "-x+y"), "-sin(x-y)");
    EXPECT_EQ(sine(bn, "-x-y"), "-sin(x+y)");
    EXPECT_EQ(sine(bn, "-x"), "-sin(x)");
}

TEST_F(SymbolicAngles, DoubleAngleTextLimits) {
    EXPECT_STREQ(cosDoubleAngleText(bn, "6*b"), "cos^2(3*b)-sin^2(3*b)\n");
    std::string fits(400, 'a'), tooLong(999, 'a');
    std::string text = sinDoubleAngleText(bn, fits.c_str());
    EXPECT_EQ(text.substr(0, 5), "2sin(");
    EXPECT_EQ(text.back(), '\n');
    // 999 characters may be handed in, but two copies of their half do not fit the answer
    const char *refusal = "Error> the angle is too long for a double-angle text.";
    EXPECT_STREQ(sinDoubleAngleText(bn, tooLong.c_str()), refusal);
    std::string long1000(1000, 'a');  // past what may be handed in
    EXPECT_STREQ(cosDoubleAngleText(bn, long1000.c_str()), refusal);
    EXPECT_STREQ(sinDoubleAngleText(bn, long1000.c_str()), refusal);
    EXPECT_STREQ(cosDoubleAngleText(bn, nullptr), refusal);
}
