// Typed lines of numbers, at the default precision and at 100 decimals: a sum of two quotients,
// a function times a number, and sums of 300 terms, of quotients and of decimals (the last has
// no step that rounds); typed at a calculator, and handed to the numerical walk directly.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "BigNumber.h"
#include "Calculator.h"
#include "entry/line_entry.h"
#include "polynomial/infix_door.h"

namespace {

std::string sumOfTerms(bool quotients) {
    std::string line = quotients ? "1/1" : "0.001";
    for (int k = 2; k <= 300; k++)
        line += quotients ? "+1/" + std::to_string(k) : "+" + std::to_string(k) + "." + std::to_string(k % 7) + "1";
    return line;
}

const std::string kLines[] = {"1/3+1/6", "sin(0.1)*1000000", sumOfTerms(true), sumOfTerms(false)};

// range 0: the line of kLines; range 1: the precision.
void BM_NumericWalkLine(benchmark::State &state) {
    Calculator calculator;
    calculator.setOperatorChars();
    answerInputLine("setprecision(" + std::to_string(state.range(1)) + ")", calculator);
    const std::string &line = kLines[state.range(0)];
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    // the answer's number, shown as the label: the same before and after a change of the walk
    const size_t at = answer.rfind("out> ", 0) == 0 || answer.find("\nout> ") == 0 ? answer.find("out> ") + 5 : 0;
    const std::string number = answer.substr(at, answer.find('\n', at) - at);
    if (number.empty() || !std::isdigit(static_cast<unsigned char>(number[0])))
        state.SkipWithError(("not a number: " + answer.substr(0, 80)).c_str());
    else
        state.SetLabel(number);
}
BENCHMARK(BM_NumericWalkLine)->ArgsProduct({{0, 1, 2, 3}, {8, 100}});

// The same lines at the engine's door of infix texts, which the calculator takes where the
// script attempt does not answer (the short lines above it answers): the walk alone, without
// the runs with guard digits.
void BM_NumericWalkEngine(benchmark::State &state) {
    BigNumber bn;
    bn.setPrecision(int32_t(state.range(1)));
    const std::string &line = kLines[state.range(0)];
    std::string answer;
    for (auto _ : state) {
        EvalInfixExprNoOutput(bn, line, answer, 0);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.empty() || !std::isdigit(static_cast<unsigned char>(answer[0])))
        state.SkipWithError(("not a number: " + answer.substr(0, 80)).c_str());
    else
        state.SetLabel(answer);
}
BENCHMARK(BM_NumericWalkEngine)->ArgsProduct({{0, 1, 2, 3}, {8, 100}});

}  // namespace
