// The rows of the error terms: each operation's magnification of the errors its operands carry,
// as log10 of the factor; a factor that cannot be measured is NaN, never left out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "BigNumber.h"
#include "engine/engine.h"
#include "engine/error_terms.h"

namespace {

using engine::magnification;
using engine::measureOf;
using engine::Step;

double rowOf(Step step, const char *a, const char *b, const char *answer = "0") {
    return magnification(step, measureOf(a), measureOf(b), measureOf(answer));
}

TEST(ErrorTerms, EachOperationMagnifiesByItsDerivative) {
    struct Row {
        Step step;
        const char *a, *b, *answer;
        double digits;
    } rows[] = {
        {Step::Product, "0.5", "1000", "500", 3},        // d(ab) = b da
        {Step::Product, "12", "0.25", "3", std::log10(12.0)},
        {Step::Quotient, "0.5", "1000", "0.0005", -3},    // d(a/b) = da/b
        {Step::Quotient, "1", "0.01", "100", 4},          // and a db/b^2
        {Step::Quotient, "0.5", "0.001", "500", std::log10(0.5e6)},
        {Step::Root, "0.0001", "2", "0.01", std::log10(50.0)},  // x^(-1/2)/2 at 10^-4
        {Step::Exp, "2.5", "", "12.18249396", std::log10(12.18249396)},
        {Step::Ln, "0.001", "", "-6.9", 3},
        {Step::TanCot, "1.5", "", "100", std::log10(1 + 1e4)},
        {Step::Power, "0.5", "3", "0.125", std::log10(3 * 0.25)},
    };
    for (const Row &row : rows)
        EXPECT_NEAR(rowOf(row.step, row.a, row.b, row.answer), row.digits, 1e-9)
            << int(row.step) << " " << row.a << " " << row.b;
}

TEST(ErrorTerms, IntegersAndSumsCarryNothingToMagnify) {
    for (Step step : {Step::Sum, Step::SinCos, Step::AsComputed})
        EXPECT_TRUE(std::isinf(rowOf(step, "0.3", "0.7")) && rowOf(step, "0.3", "0.7") < 0) << int(step);
    EXPECT_LT(rowOf(Step::Product, "12", "34"), -1e300);
    EXPECT_LT(rowOf(Step::Exp, "2", "", "7.38905610"), -1e300);
}

TEST(ErrorTerms, WhatCannotBeMeasuredIsSaidSo) {
    EXPECT_TRUE(std::isnan(rowOf(Step::Product, "0.5", "x")));         // a symbol has no size
    EXPECT_TRUE(std::isnan(rowOf(Step::Quotient, "0.5", "2*sqrt(2)")));
    EXPECT_TRUE(std::isinf(rowOf(Step::Root, "0.000", "2")));          // the root's slope at zero
    // complex and fractional operands are measured by their size
    EXPECT_NEAR(rowOf(Step::Product, "0.5", "3.0+4.0i"), std::log10(4.0), 1e-9);
    EXPECT_NEAR(rowOf(Step::Product, "0.5", "-2.5*i"), std::log10(2.5), 1e-9);
    EXPECT_NEAR(rowOf(Step::Product, "0.5", "100|4"), std::log10(25.0), 1e-9);
    EXPECT_NEAR(engine::log10Size("i"), 0, 1e-12);
}

// An answer's bound: its own rounding (ten units) plus the errors handed in, magnified.
TEST(ErrorTerms, AnAnswerCarriesItsOperandsErrorsMagnified) {
    constexpr double kExact = -std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double carried, factorDigits;
        bool rounded;
        double bound;
    } rows[] = {
        {kExact, kNaN, false, kExact},             // exact operands: no factor is needed
        {kExact, kNaN, true, 1},                   // only the step's rounding
        {1, 3, false, 4},                          // ten units magnified a thousandfold
        {1, 3, true, std::log10(10010.0)},
        {2, -5, false, 2},                         // a factor below one counts as one
        {std::log10(20.0), 0, true, std::log10(30.0)},
        {1, std::numeric_limits<double>::infinity(), false, std::numeric_limits<double>::infinity()},
    };
    for (const Row &row : rows) {
        const double bound = engine::carriedError(row.carried, row.factorDigits, row.rounded);
        const std::string label = std::to_string(row.carried) + " " + std::to_string(row.factorDigits);
        if (std::isinf(row.bound)) EXPECT_EQ(bound, row.bound) << label;
        else EXPECT_NEAR(bound, row.bound, 1e-12) << label << " " << row.rounded;
    }
    EXPECT_TRUE(std::isnan(engine::carriedError(1, kNaN, true)));       // an unmeasured factor
    EXPECT_TRUE(std::isnan(engine::carriedError(kNaN, 0, false)));      // an unmeasured operand
    EXPECT_NEAR(engine::sumOfErrors(1, 1), std::log10(20.0), 1e-12);
    EXPECT_EQ(engine::sumOfErrors(kExact, 2), 2);
}

// A step's answer is bounded through the terms of the step's own operations, in their order (a
// rounding is magnified only by what comes after it); a step whose terms the ledger no longer
// holds all of is unmeasured, never bounded by the terms of a later step alone.
TEST(ErrorTerms, AStepCarriesItsErrorThroughItsOwnTerms) {
    BigNumber::GuardLedger ledger;
    ledger.noteTerm(5, false);  // an earlier step's term
    const uint64_t from = ledger.termCount;
    ledger.noteTerm(0, true);
    ledger.noteTerm(3, false);
    EXPECT_NEAR(engine::carriedThrough(ledger, from, 1), std::log10(20000.0), 1e-12);  // (10 + 10) * 1000
    ledger.noteTerm(3, false);
    ledger.noteTerm(0, true);
    EXPECT_NEAR(engine::carriedThrough(ledger, from + 2, 1), std::log10(10010.0), 1e-12);
    EXPECT_EQ(engine::carriedThrough(ledger, ledger.termCount, 2), 2);  // a step without operations
    for (size_t k = 0; k < BigNumber::GuardLedger::kKeptTerms; k++) ledger.noteTerm(0, false);
    EXPECT_TRUE(std::isnan(engine::carriedThrough(ledger, from, 1)));
}

}  // namespace
