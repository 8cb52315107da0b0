// Matrix lines typed at the terminal, through the whole interpreter as the window hands them
// over: A assigned once from a literal of digits -9..9 (or of fractions), then A*A, A^10, a
// chain of ten factors and inv(A), each answered with every matrix it computes printed. bench/compare-gp times gp on
// the same matrix and expressions.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

// The n x n literal of decimals of two places from -9.99 to 9.99: ((x >> 16) mod 1999 - 999) / 100
// of the same sequence, in row order.
std::string decimalLiteral(int64_t n) {
    std::string literal = "[";
    BenchSequence sequence;
    for (int64_t k = 0; k < n * n; k++) {
        const int64_t a = sequence.next(1999) - 999, m = a < 0 ? -a : a;
        const std::string hundredths = std::to_string(m % 100);
        literal += (a < 0 ? "-" : "") + std::to_string(m / 100) + "." + (m % 100 < 10 ? "0" : "") + hundredths;
        literal += k + 1 == n * n ? "]" : (k + 1) % n == 0 ? ";" : ",";
    }
    return literal;
}

// `setup` lines (a mode, a precision) are typed before A is assigned.
void typeLineOn(benchmark::State &state, const std::string &literal, const std::string &line,
                const std::vector<std::string> &setup = {}, bool matrixAnswer = true) {
    Calculator calculator;
    calculator.setOperatorChars();
    for (const std::string &s : setup) answerInputLine(s, calculator);
    answerInputLine("A=" + literal, calculator);
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    // a determinant answers its value alone
    if (answer.empty() || (matrixAnswer && answer.find("out>") == std::string::npos)) state.SkipWithError(("no matrix: " + answer.substr(0, 200)).c_str());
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

// The same fractions in fraction mode, where every answer is exact: inv(A), and det of the literal
// (a matrix variable keeps its determinant once taken).
const std::vector<std::string> kFractionMode = {":mode fraction"};
void BM_TypedFractionModeInverse(benchmark::State &state) {
    typeLineOn(state, fractionLiteral(state.range(0)), "inv(A)", kFractionMode);
}
void BM_TypedFractionModeDeterminant(benchmark::State &state) {
    typeLineOn(state, "[0]", "det(" + fractionLiteral(state.range(0)) + ")", kFractionMode, false);
}
BENCHMARK(BM_TypedFractionModeInverse)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedFractionModeDeterminant)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

// Decimal cells of two places at precision 30: inv(A) and det of the literal.
const std::vector<std::string> kPrecision30 = {"setprecision(30)"};
void BM_TypedDecimalInverse(benchmark::State &state) {
    typeLineOn(state, decimalLiteral(state.range(0)), "inv(A)", kPrecision30);
}
void BM_TypedDecimalDeterminant(benchmark::State &state) {
    typeLineOn(state, "[0]", "det(" + decimalLiteral(state.range(0)) + ")", kPrecision30, false);
}
BENCHMARK(BM_TypedDecimalInverse)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedDecimalDeterminant)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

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
