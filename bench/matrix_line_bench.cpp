// Matrix lines typed at the terminal, through the whole interpreter as the window hands them
// over: A assigned once from a literal of digits -9..9 (or of fractions), then A*A, A^10, a
// chain of ten factors and inv(A), each answered with every matrix it computes printed. bench/compare-gp times gp on
// the same matrix and expressions.
#include <benchmark/benchmark.h>

#include <string>

#include "Calculator.h"
#include "entry/line_entry.h"
#include "operands.h"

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

// The n x n literal of fractions a/b with a from -9 to 9 and b from 1 to 9, drawn in turn from
// the same sequence ((x >> 16) mod 19 - 9, then (x >> 16) mod 9 + 1).
std::string fractionLiteral(int64_t n) {
    std::string literal = "[";
    BenchSequence sequence;
    for (int64_t k = 0; k < n * n; k++) {
        const int64_t a = sequence.next(19) - 9, b = sequence.next(9) + 1;
        literal += std::to_string(a) + "/" + std::to_string(b);
        literal += k + 1 == n * n ? "]" : (k + 1) % n == 0 ? ";" : ",";
    }
    return literal;
}

void typeLineOn(benchmark::State &state, const std::string &literal, const std::string &line) {
    Calculator calculator;
    calculator.setOperatorChars();
    answerInputLine("A=" + literal, calculator);
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.find("out>") == std::string::npos) state.SkipWithError(("no matrix: " + answer.substr(0, 200)).c_str());
}

void typeMatrixLine(benchmark::State &state, const std::string &line, bool fractions = false) {
    typeLineOn(state, fractions ? fractionLiteral(state.range(0)) : digitLiteral(state.range(0)), line);
}

void BM_TypedMatrixProduct(benchmark::State &state) { typeMatrixLine(state, "A*A"); }
void BM_TypedMatrixPower(benchmark::State &state) { typeMatrixLine(state, "A^10"); }
void BM_TypedMatrixChain(benchmark::State &state) { typeMatrixLine(state, "A*A*A*A*A*A*A*A*A*A"); }
void BM_TypedMatrixInverse(benchmark::State &state) { typeMatrixLine(state, "inv(A)"); }
void BM_TypedFractionMatrixInverse(benchmark::State &state) { typeMatrixLine(state, "inv(A)", true); }
BENCHMARK(BM_TypedMatrixProduct)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedMatrixPower)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedMatrixChain)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedMatrixInverse)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedFractionMatrixInverse)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

// A*A typed for A of n rows of d-digit cells (the long-cell matrix of operands.h, seed 80 as
// in bench/matrix_bench.cpp).
void BM_TypedLongCellProduct(benchmark::State &state) {
    typeLineOn(state, longCellLiteral(size_t(state.range(0)), size_t(state.range(1)), 80), "A*A");
}
BENCHMARK(BM_TypedLongCellProduct)
    ->Args({10, 100})->Args({40, 100})->Args({80, 100})
    ->Args({10, 1000})->Args({20, 1000})->Args({40, 1000})->Args({80, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
