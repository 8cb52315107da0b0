// A stop request ends the engine's long loops: the sieve, the factor searches, prime
// stepping, series and the long products and divisions under everything else. The member
// throws EngineStopped at its next look; once the request is cleared the engine answers as
// before, with nothing of the stopped computation left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/matrix/matrix_test_support.h"
#include "engine/syntax_checks.h"
#include "expr/evaluation.h"
#include "matrix/matrix.h"
#include "polynomial/multipolyn.h"
#include "number_theory/number_theory.h"
#include "polynomial/polynomial.h"
#include "stop_request.h"

namespace {

class StopRequestTest : public ::testing::Test {
  protected:
    void TearDown() override { clearEngineStop(); }
    BigNumber bn;
};

struct LongComputation {
    const char *name;
    std::function<void(BigNumber &)> run;
};

const std::string kLongDigits(200000, '7');

TEST_F(StopRequestTest, EveryLongLoopEndsAtAStopRequest) {
    const LongComputation computations[] = {
        {"sieve", [](BigNumber &e) { Primes(e, int64_t(3000000000)); }},
        // a product of two 31-digit numbers without small factors: past trial division
        {"factor search", [](BigNumber &e) {
             const std::string n = multiplication(e, "1000000000000000000000000000057", "1000000000000000000000000000621");
             factoriseText(e, n, 0, false);
         }},
        // trial division alone, over the limbs of a number of many small factors
        {"trial division", [](BigNumber &e) { factoriseText(e, std::string(20000, '9'), 0, false); }},
        {"prime listing", [](BigNumber &e) {
             std::ostringstream listing;
             Primes(e, 100000, listing, 100);
         }},
        {"sort", [](BigNumber &e) {
             std::vector<std::string> items;
             for (int k = 0; k < 1000; k++) items.push_back(std::to_string(k * 7919 % 1009));
             sort_numbers_asc(e, items);
         }},
        {"prime step", [](BigNumber &e) {
             std::string n = "1" + std::string(3000, '0');
             nextPrime(e, n);
         }},
        {"series", [](BigNumber &e) {
             std::ostringstream out;
             sumSeries(e, "k^2", "k", "1", "100000", false, false, out);
         }},
        {"long product", [](BigNumber &e) { multiplication(e, kLongDigits, kLongDigits); }},
        {"long division", [](BigNumber &e) { int_division(e, kLongDigits + kLongDigits, kLongDigits); }},
        {"several-variable power", [](BigNumber &) { multipolyn_apply_op_text({"^", "30", "x_1+x_2+x_3+1"}); }},
        // term lists built step by step: a stop inside them leaves none of them behind (the
        // sanitizer's leak check sees one)
        {"several-variable reading", [](BigNumber &) {
             uint8_t ok = 0;
             MultiPolyn read(multipolyn_parse("x_1^2+x_2^(1+1)", ok));
         }},
        {"integer matrix inverse", [](BigNumber &) {
             ModeScope fractions(1);
             std::vector<std::string> cells;
             for (int k = 0; k < 400; k++) cells.push_back(std::to_string(k * k % 201 - 100));
             std::ostringstream why;
             KV_Matrix(cells, 20, 20).inverse(why);
         }},
    };
    requestEngineStop();
    EXPECT_FALSE(engineStopTaken()) << "a request no loop has looked at ended nothing yet";
    for (const LongComputation &c : computations) EXPECT_THROW(c.run(bn), EngineStopped) << c.name;
    EXPECT_TRUE(engineStopTaken());
    clearEngineStop();
    EXPECT_FALSE(engineStopTaken());
}

// A typed line of tens of thousands of terms, 1+1+...+1, at each stage of its road: the checks
// and the normalisation, the tokenisers, the postfix converters and comma inserters, and the
// evaluators of every mode. Each stage runs to its end first; asked to stop from another
// thread, it ends at its next look, whatever the mode.
TEST_F(StopRequestTest, EveryStageOfALongLineEndsAtAStopRequest) {
    std::string line = "1";
    for (int k = 1; k < 20000; k++) line += "+1";
    BigNumber prepared;
    // The text a stage receives: the line passed through the stages before it.
    auto through = [&](std::initializer_list<std::function<void(BigNumber &)>> steps) {
        prepared.setExpression(line);
        for (const auto &step : steps) step(prepared);
        return prepared.getExpression();
    };
    auto postfixOf = [&](const std::string &expression, void (*convert)(BigNumber &)) {
        prepared.setExpression(expression);
        convert(prepared);
        return prepared.getPostfix();
    };
    auto commasOf = [&](const std::string &postfix, std::string (*insert)(BigNumber &)) {
        prepared.getPostfix() = postfix;
        return insert(prepared);
    };
    const std::string numeric = through({[](BigNumber &e) { prepareExpression(e); },
                                         [](BigNumber &e) { e.setExpression(tokenizeInfix(e)); }});
    const std::string fraction = through({[](BigNumber &e) { prepareExpression(e); },
                                          [](BigNumber &e) { e.setExpression(tokenizeFractionInfix(e)); }});
    const std::string polyn = through({[](BigNumber &e) { prepareExpression(e); },
                                       [](BigNumber &e) { e.setExpression(tokenizePolynInfix(e)); }});
    const std::string multi = through({[](BigNumber &e) { preparePolynExpression(e); },
                                       [](BigNumber &e) { e.setExpression(tokenizeMultiPolynInfix(e)); }});
    const std::string numericPostfix = postfixOf(numeric, &ConvertInfixToPostfix);
    const std::string fractionPostfix =
        commasOf(postfixOf(fraction, &ConvertFractionInfixToPostfix), &InsertCommaInPostfix);
    const std::string polynPostfix =
        commasOf(postfixOf(polyn, &ConvertPolynInfixToPostfix), &InsertCommaInPolynPostfix);
    const std::string multiPostfix =
        commasOf(postfixOf(multi, &ConvertMultiPolynInfixToPostfix), &InsertCommaInMultiPolynPostfix);
    const std::string complexPostfix =
        commasOf(postfixOf(multi, &ConvertComplexInfixToPostfix), &InsertCommaInMultiPolynPostfix);
    auto on = [](const std::string &text, std::function<void(BigNumber &)> stage) {
        return [text, stage](BigNumber &e) {
            e.setExpression(text);
            e.getPostfix() = text;
            stage(e);
        };
    };
    const LongComputation stages[] = {
        {"bracket check", [&](BigNumber &) { isBracketBalanced("(" + line + ")"); }},
        {"syntax check", on(line, [](BigNumber &e) { checkNumericInfixSyntax(e); })},
        {"normalisation", on(line, [](BigNumber &e) { prepareExpression(e); })},
        {"numerical tokeniser", on(line, [](BigNumber &e) { tokenizeInfix(e); })},
        {"fraction tokeniser", on(line, [](BigNumber &e) { tokenizeFractionInfix(e); })},
        {"symbolic tokeniser", on(line, [](BigNumber &e) { tokenizeSymbolicInfix(e); })},
        {"polynomial tokeniser", on(line, [](BigNumber &e) { tokenizePolynInfix(e); })},
        {"several-variable tokeniser", on(line, [](BigNumber &e) { tokenizeMultiPolynInfix(e); })},
        {"postfix conversion", on(numeric, [](BigNumber &e) { ConvertInfixToPostfix(e); })},
        {"fraction conversion", on(fraction, [](BigNumber &e) { ConvertFractionInfixToPostfix(e); })},
        {"polynomial conversion", on(polyn, [](BigNumber &e) { ConvertPolynInfixToPostfix(e); })},
        {"several-variable conversion", on(multi, [](BigNumber &e) { ConvertMultiPolynInfixToPostfix(e); })},
        {"complex conversion", on(multi, [](BigNumber &e) { ConvertComplexInfixToPostfix(e); })},
        {"comma insertion", on(numericPostfix, [](BigNumber &e) { InsertCommaInPostfix(e); })},
        {"polynomial comma insertion", on(polynPostfix, [](BigNumber &e) { InsertCommaInPolynPostfix(e); })},
        {"numerical evaluation",
         on(numericPostfix, [](BigNumber &e) { EvalPostfixExpression(e, e.getPostfix()); })},
        {"numerical evaluation, no output",
         on(numericPostfix, [](BigNumber &e) { EvalPostfixExprNoOutput(e, e.getPostfix()); })},
        {"fraction evaluation",
         on(fractionPostfix, [](BigNumber &e) { EvalFractionPostfixExpression(e, e.getPostfix()); })},
        {"fraction evaluation, no output",
         on(fractionPostfix, [](BigNumber &e) { EvalFractionPostfixExprNoOutput(e, e.getPostfix()); })},
        {"complex evaluation",
         on(complexPostfix, [](BigNumber &e) { complexPostfixEval(e, e.getPostfix()); })},
        {"polynomial evaluation",
         on(polynPostfix, [](BigNumber &e) { polyn_eval_postfix(e.getPostfix(), true); })},
        {"several-variable evaluation",
         on(multiPostfix, [](BigNumber &e) { multipolyn_eval_postfix_text(e.getPostfix()); })},
    };
    ::testing::internal::CaptureStdout(); // the complex evaluator writes its postfix there
    for (const LongComputation &stage : stages) EXPECT_NO_THROW(stage.run(bn)) << stage.name;
    EXPECT_EQ(EvalPostfixExpression(bn, numericPostfix), "20000");
    EXPECT_EQ(EvalFractionPostfixExpression(bn, fractionPostfix), "20000");
    std::thread([] { requestEngineStop(); }).join();
    for (const LongComputation &stage : stages) EXPECT_THROW(stage.run(bn), EngineStopped) << stage.name;
    ::testing::internal::GetCapturedStdout();
}

// A stop that lands inside a power of a complex number, while the walk holds the term lists of
// the power and of the base, leaves none of them behind (the sanitizer's leak check would see
// them).
TEST_F(StopRequestTest, AStopInsideAComplexPowerLeavesNoTermList) {
    auto complexValue = [](BigNumber &e, const std::string &text) {
        e.setExpression(text);
        preparePolynExpression(e);
        e.setExpression(tokenizeMultiPolynInfix(e));
        ConvertComplexInfixToPostfix(e);
        return complexPostfixEval(e, InsertCommaInMultiPolynPostfix(e));
    };
    ::testing::internal::CaptureStdout(); // the complex evaluator writes its postfix there
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        requestEngineStop();
    });
    EXPECT_THROW(
        for (;;) complexValue(bn, "(1+i)^100000"), EngineStopped);
    stopper.join();
    clearEngineStop();
    EXPECT_EQ(complexValue(bn, "(1+i)^2"), "0+2i");
    ::testing::internal::GetCapturedStdout();
}

// The sieve fills its table only once complete: a stopped one leaves the table it found.
TEST_F(StopRequestTest, AStoppedSieveLeavesThePrimeTableAsItWas) {
    ASSERT_EQ(Primes(bn, 100), 25);
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        requestEngineStop();
    });
    EXPECT_THROW(Primes(bn, int64_t(4000000000)), EngineStopped);
    stopper.join();
    clearEngineStop();
    ASSERT_EQ(bn.primeTable.size(), 25u);
    EXPECT_EQ(bn.primeTable.back(), 97u);
    EXPECT_EQ(multiplication(bn, "6", "7"), "42");
}

} // namespace
