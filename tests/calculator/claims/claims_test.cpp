// Claims: the records, the strictness of inequality claims and storing without replacement.
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "Calculator.h"
#include "calculator_test_support.h"
#include "claims/claims.h"
#include "expr/evaluation.h"
#include "globals.h"

namespace {

TEST(ClaimRecords, Records) {
    EqualityClaim e = makeEqualityClaim(true, "a", "b+1");
    EXPECT_TRUE(e.active);
    EXPECT_EQ(e.lhs, "a");
    EXPECT_EQ(e.rhs, "b+1");
    EXPECT_EQ(e.difference, "(a)-(b+1)");
    EXPECT_EQ(claim_value(e), "b+1");
    InequalityClaim i = makeInequalityClaim(false, "x", "<=", "3");
    EXPECT_FALSE(i.active);
    EXPECT_FALSE(i.strict);
    EXPECT_EQ(i.relation, "<=");
    EXPECT_EQ(i.difference, "(x)-(3)");
}

TEST(ClaimRecords, Strictness) {
    struct Row {
        const char *relation;
        bool strictBefore;
        int result;
        bool strictAfter;
    };
    const Row rows[] = {
        {"<", false, 1, true},  {"<", true, 0, true},    {">", false, 1, true},   {"<=", false, 0, false},
        {"<=", true, 1, false}, {">=", true, 1, false},  {"==", true, 0, true},   {"", false, 0, false},
    };
    for (const Row &row : rows) {
        InequalityClaim claim = makeInequalityClaim(true, "x", row.relation, "0");
        claim.strict = row.strictBefore;
        EXPECT_EQ(claim_set_strictness(claim), row.result) << row.relation << row.strictBefore;
        EXPECT_EQ(claim.strict, row.strictAfter) << row.relation << row.strictBefore;
    }
    InequalityClaim twice = makeInequalityClaim(true, "x", "<", "5");
    EXPECT_EQ(claim_set_strictness(twice), 1);
    EXPECT_EQ(claim_set_strictness(twice), 0);
}

TEST(StoredClaims, StoringKeepsTheFirstClaim) {
    ClaimTables claims;
    EXPECT_TRUE(store_claim(claims, "a", "==", "b+1"));
    EXPECT_TRUE(store_claim(claims, "a", "==", "7"));
    EXPECT_TRUE(store_claim(claims, "c", "=", "2"));
    EXPECT_EQ(claim_value(claims.equality_claims.at("a")), "b+1");
    EXPECT_EQ(claim_value(claims.equality_claims.at("c")), "2");
    EXPECT_TRUE(store_claim(claims, "x", "<", "5"));
    EXPECT_TRUE(claims.inequality_claims.at("x").strict);
    EXPECT_EQ(claims.inequality_claims.at("x").difference, "(x)-(5)");
    for (const char *relation : {"<=", ">", ">=", "->", ""})
        EXPECT_FALSE(store_claim(claims, "y", relation, "1")) << relation;
    EXPECT_EQ(claims.equality_claims.count("y") + claims.inequality_claims.count("y"), 0u);
}

// The engine sees the equality claims only through the reader a calculator installs: those of
// the session whose line runs, none outside it.
TEST(StoredClaims, TheEngineReadsEqualityClaimsThroughTheCalculator) {
    BigNumber bn;
    {
        Calculator calculator;
        const SessionScope running(calculator.engineSession);
        EXPECT_EQ(claimed_right_side("cos(2x)"), nullptr);
        EXPECT_TRUE(store_claim(calculator.claims, "cos(2x)", "==", "cos^2(x)-sin^2(x)"));
        EXPECT_TRUE(store_claim(calculator.claims, "x", "<", "5"));
        const std::string *claimed = claimed_right_side("cos(2x)");
        ASSERT_NE(claimed, nullptr);
        EXPECT_EQ(*claimed, "cos^2(x)-sin^2(x)");
        EXPECT_EQ(claimed_right_side("x"), nullptr);  // inequality claims stay with the calculator
        EXPECT_EQ(cosine(bn, "2*a"), "cos^2(a)-sin^2(a)\n");
    }
    EXPECT_EQ(claimed_right_side("cos(2x)"), nullptr);
    EXPECT_EQ(cosine(bn, "2*a"), "cos(2*a)");
}

// A claimed double-angle identity writes cos and sin of a symbolic angle out, with half the
// angle evaluated; tan and cot are their quotients. Without the claim they stay written.
TEST(StoredClaims, DoubleAngleIdentitiesAtTheTerminal) {
    const std::string end = "\n\n" + texts::rule + "\n\n" + texts::prompt;
    auto out = [&](const std::string &value) { return "out> " + value + end; };
    expectTranscriptAfter({}, {
                                  {"cos(2*a)", out("cos(2*a)")},
                                  {":claim cos(2x)==cos^2(x)-sin^2(x)", "\n" + texts::prompt},
                                  // the identity's text ends its line
                                  {"cos(2*a)", out("cos^2(a)-sin^2(a)\n")},
                                  {"cos(6*b)", out("cos^2(3*b)-sin^2(3*b)\n")},
                                  // the half keeps the angle's digits: x+1, not x+1.0
                                  {"cos(-(2*x+2))", out("cos^2(x+1)-sin^2(x+1)\n")},
                                  {"cos(2*x+3)", out("cos^2(x+1.5)-sin^2(x+1.5)\n")},
                                  {"sin(2*a)", out("sin(2*a)")},
                                  {":claim sin(2x)==2sin(x)*cos(x)", "\n" + texts::prompt},
                                  {"sin(-2*a)", out("-2sin(a)*cos(a)\n")},
                                  {"sin((a+b)*2)", out("2sin(a+b)*cos(a+b)\n")},
                                  {"tan(2*a)", out("2sin(a)*cos(a)/(cos^2(a)-sin^2(a))")},
                                  {"cot(4*y)", out("(cos^2(2*y)-sin^2(2*y))/(2sin(2*y)*cos(2*y))")},
                                  // a half the evaluator cannot compute: the angle stays written
                                  {"cos(sqrt(x))", out("cos(sqrt(x))")},
                              });
}

// Each session's claims are its own: a claim made in one is no rewrite in another, whichever
// ran a line last.
TEST(StoredClaims, EachCalculatorHasItsOwnClaims) {
    Calculator first, second;
    first.setOperatorChars();
    second.setOperatorChars();
    expectTranscript(first, {{":claim t==5", "\n" + texts::prompt}, {"t+1", texts::scriptAnswer("6")}});
    expectTranscript(second, {{"t+1", texts::engineAnswer("(t+1)")}, {":show claim=", "\n" + texts::prompt}});
    expectTranscript(first, {{"t+1", texts::scriptAnswer("6")}});
}

} // namespace
