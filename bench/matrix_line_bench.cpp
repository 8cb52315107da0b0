// Matrix lines typed at the terminal, through the whole interpreter as the window hands them
// over: A assigned once from a literal of digits -9..9, then A*A, A^10, a chain of ten factors
// and inv(A), each answered with every matrix it computes printed. bench/compare-gp times gp on
// the same matrix and expressions.
#include <benchmark/benchmark.h>

#include <string>

#include "Calculator.h"
#include "entry/line_entry.h"

namespace {

// The n x n literal of digits from -9 to 9: (x >> 16) mod 19 - 9 of the sequence
// x = (1103515245 x + 12345) mod 2^31 from x = 1, in row order.
std::string digitLiteral(int64_t n) {
    std::string literal = "[";
    uint64_t x = 1;
    for (int64_t i = 0; i < n; i++)
        for (int64_t j = 0; j < n; j++) {
            x = (x * 1103515245u + 12345u) % 2147483648u;
            literal += std::to_string(int64_t((x >> 16) % 19) - 9);
            literal += j + 1 < n ? "," : i + 1 < n ? ";" : "]";
        }
    return literal;
}

void typeMatrixLine(benchmark::State &state, const std::string &line) {
    Calculator calculator;
    calculator.setOperatorChars();
    answerInputLine("A=" + digitLiteral(state.range(0)), calculator);
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.find("out>") == std::string::npos) state.SkipWithError(("no matrix: " + answer.substr(0, 200)).c_str());
}

void BM_TypedMatrixProduct(benchmark::State &state) { typeMatrixLine(state, "A*A"); }
void BM_TypedMatrixPower(benchmark::State &state) { typeMatrixLine(state, "A^10"); }
void BM_TypedMatrixChain(benchmark::State &state) { typeMatrixLine(state, "A*A*A*A*A*A*A*A*A*A"); }
void BM_TypedMatrixInverse(benchmark::State &state) { typeMatrixLine(state, "inv(A)"); }
BENCHMARK(BM_TypedMatrixProduct)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedMatrixPower)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedMatrixChain)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedMatrixInverse)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
