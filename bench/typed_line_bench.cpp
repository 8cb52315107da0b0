// Lines typed at the terminal, through the whole interpreter in this process as the window
// hands them over: the line entry, classification, the answer and its hand-back.
// bench/compare-gp times gp reading the short lines beside them, and the linear program beside
// the time it should stay under.
#include <benchmark/benchmark.h>

#include <string>

#include "Calculator.h"
#include "entry/line_entry.h"
#include "operands.h"

namespace {

void typeLines(benchmark::State &state, const std::string &line, const std::string &expected) {
    Calculator calculator;
    calculator.setOperatorChars();
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer != expected) state.SkipWithError(("wrong answer: " + answer).c_str());
}

// An expression the script attempt answers.
void BM_TypedLineProduct(benchmark::State &state) {
    typeLines(state, "12345*6789", "83810205\n>> ");
}
BENCHMARK(BM_TypedLineProduct);

// A call that no script knows, answered by its command handler.
void BM_TypedLineHandlerCall(benchmark::State &state) {
    typeLines(state, "lcm(12,18)", "36\n\n------------------------\n\n>> ");
}
BENCHMARK(BM_TypedLineHandlerCall);

// A sum of calls of a function the calculator does not know: each step writes the sum so far
// as a text, whose length grows with the terms; the whole line takes time linear in them.
void BM_TypedLineUncomputedCalls(benchmark::State &state) {
    const auto terms = size_t(state.range(0));
    std::string line = "abs(-1)";
    for (size_t k = 1; k < terms; k++) line += "+abs(-1)";
    Calculator calculator;
    calculator.setOperatorChars();
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.rfind("\nout> " + std::string(terms - 1, '('), 0) != 0) state.SkipWithError("not the written sum");
}
BENCHMARK(BM_TypedLineUncomputedCalls)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

// The linear program of operands.h typed in fraction mode: the simplex with every tableau
// printed, 1.2 MB of answer handed back.
void BM_TypedLineProgram(benchmark::State &state) {
    Calculator calculator;
    calculator.setOperatorChars();
    answerInputLine(":mode fraction", calculator);
    const std::string line = "max z=" + BenchProgram().engineText();
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.find("====== END ======") == std::string::npos) state.SkipWithError("no solution in the answer");
}
BENCHMARK(BM_TypedLineProgram)->Unit(benchmark::kMillisecond);

} // namespace
