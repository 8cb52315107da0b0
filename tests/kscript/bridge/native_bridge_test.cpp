// The bridges behind the natives: which member answers, what a missing input reads as, and
// what the flag, count and setting bridges hand back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "BigNumber.h"
#include "bridge/native_bridge.h"
#include "script_test_support.h"

namespace {

// Every answer is computed while the table is built, all through one engine, before any check
// runs. A null argument reads as zero, as the rows show: binom(0, 0) is 1, gcd(0, 18) is 18 and
// floor(0) is 0.
TEST(NativeBridge, TextBridgesAnswerTheirMembers) {
    BigNumber engine;
    struct Case {
        const char *what;
        std::string answer;
        const char *expected;
    };
    // The rounding rows fix the direction: round takes 2.5 up to 3, while ceil and floor of -2.5
    // give -2 and -3.
    const Case cases[] = {
        {"pi()", calc_bridge_pi(&engine, ""), "3.14159265"},
        {"pi(10)", calc_bridge_pi(&engine, "10"), "4"},
        {"exp(0)", calc_bridge_exp(&engine, "0"), "1"},
        {"exp(1)", calc_bridge_exp(&engine, "1"), "2.71828182"},
        {"ln(1)", calc_bridge_ln(&engine, "1"), "0"},
        {"phi(12)", calc_bridge_EulerVarphi(&engine, "12"), "4"},
        {"sin(30d)", calc_bridge_sin(&engine, "30d"), "(1/2)"},
        {"cos(60d)", calc_bridge_cos(&engine, "60d"), "1/2"},
        {"tan(0)", calc_bridge_tan(&engine, "0"), "0"},
        {"cot(90d)", calc_bridge_cot(&engine, "90d"), "0"},
        {"binom(6, 3)", calc_bridge_binom(&engine, "6", "3"), "20"},
        {"binom(null, null)", calc_bridge_binom(&engine, nullptr, nullptr), "1"},
        {"gcd(12, 18)", calc_bridge_gcd(&engine, "12", "18"), "6"},
        {"gcd(null, 18)", calc_bridge_gcd(&engine, nullptr, "18"), "18"},
        {"gcd2(12, 18)", calc_bridge_gcd2(&engine, "12", "18"), "6"},
        {"order(2, 7)", calc_bridge_multiplicativeOrder(&engine, "2", "7"), "3"},
        {"largest(84)", calc_bridge_biggest_factor(&engine, "84"), "7"},
        {"round(2.5)", calc_bridge_round(&engine, "2.5"), "3"},
        {"ceil(-2.5)", calc_bridge_ceil(&engine, "-2.5"), "-2"},
        {"floor(-2.5)", calc_bridge_floor(&engine, "-2.5"), "-3"},
        {"floor(null)", calc_bridge_floor(&engine, nullptr), "0"},
    };
    // The row's label follows a failed expectation and names the bridge that answered wrongly.
    for (const Case &c : cases) EXPECT_EQ(c.answer, c.expected) << c.what;
}

TEST(NativeBridge, FlagsAndCounts) {
    BigNumber engine;
    EXPECT_EQ(calc_bridge_isprime(&engine, "97"), 1);
    EXPECT_EQ(calc_bridge_isprime(&engine, "91"), 0);
    EXPECT_EQ(calc_bridge_isprime(&engine, nullptr), 0); // "0"
    // 341 is 11 · 31, yet this bridge answers 1, and the prime 7 answers 0, so its flag does not
    // mean prime.
    EXPECT_EQ(calc_bridge_ispseudoprime(&engine, "341"), 1);
    EXPECT_EQ(calc_bridge_ispseudoprime(&engine, "7"), 0);
    // tau answers as C text; "6" matches the six divisors of 12 (1, 2, 3, 4, 6, 12), and a null
    // argument reads as 0.
    EXPECT_STREQ(calc_bridge_tau(&engine, "12"), "6");
    EXPECT_STREQ(calc_bridge_tau(&engine, nullptr), "0");
}

// The verbose report goes to the stream given; the answer is the member's verdict.
TEST(NativeBridge, PrimalityReportGoesToTheStreamGiven) {
    BigNumber engine;
    // Starts at 2, which no expected result takes, so the check below proves that the call wrote
    // it.
    int verdict = 2;
    std::ostringstream report;
    // The capture shows that nothing reaches stdout while the report is written into the
    // ostringstream.
    EXPECT_EQ(capture_stdout([&] { verdict = calc_bridge_isprime_hint(&engine, "9", report); }), "");
    EXPECT_EQ(verdict, 0);
    EXPECT_EQ(report.str(), "9 is NOT a prime number.\n");
    // An empty input gives -1, which is distinct from the 0 of a composite number.
    verdict = calc_bridge_isprime_hint(&engine, "", report);
    EXPECT_EQ(verdict, -1);
}

// n = 2 is the signed square root; any other n the engine's n-th root, which refuses n < 1.
TEST(NativeBridge, RootsBySquareOrDegree) {
    BigNumber engine;
    // A negative number under an even root comes back imaginary, with eight decimals, while the
    // cube root of -8 stays real.
    EXPECT_EQ(std::string(calc_bridge_sqrtn(&engine, "-4", 2)), "2.00000000*i");
    EXPECT_EQ(std::string(calc_bridge_sqrtn(&engine, "-8", 3)), "-2");
    EXPECT_EQ(std::string(calc_bridge_sqrtn(&engine, "16", 4)), "2");
    EXPECT_EQ(std::string(calc_bridge_sqrtn(&engine, nullptr, 2)), "0.00000000");
    for (int n : {0, -3})
        EXPECT_EQ(std::string(calc_bridge_sqrtn(&engine, "27", n)), "Error> the degree of a root must be at least 1.");
    // In fraction mode 8 becomes 2*sqrt(2), since 8 = 4 · 2 and the 4 leaves the radical.
    engine.setMode(1); // fractions: the simplified radical
    EXPECT_EQ(std::string(calc_bridge_sqrtn(&engine, "8", 2)), "2*sqrt(2)");
}

TEST(NativeBridge, PrecisionChangesOnlyForPositiveCounts) {
    BigNumber engine;
    // The bridge hands back the count it was given whether or not the count took effect.
    EXPECT_EQ(calc_bridge_setprecision(&engine, 20), 20);
    EXPECT_EQ(engine.getPrecision(), 20);
    // Zero and negative counts are echoed too, but the precision stays at 20.
    EXPECT_EQ(calc_bridge_setprecision(&engine, 0), 0);
    EXPECT_EQ(calc_bridge_setprecision(&engine, -5), -5);
    EXPECT_EQ(engine.getPrecision(), 20);
    // A null engine is accepted and still echoes the count.
    EXPECT_EQ(calc_bridge_setprecision(nullptr, 12), 12);
}

} // namespace
