// Short lines typed at the terminal, through the whole interpreter in this process as the window
// hands them over: the line entry, classification, the answer and its hand-back.
// bench/compare-gp times gp reading the same lines beside them.
#include <benchmark/benchmark.h>

#include <string>

#include "Calculator.h"
#include "entry/line_entry.h"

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

} // namespace
