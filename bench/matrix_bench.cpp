// Determinant and inverse of integer matrices, rank and solve of fraction matrices (the
// exact roads by residues), and the simplex method with its printed tableaux. The cells come
// from fixed formulas that bench/compare-gp gives PARI/GP as well, the program from
// operands.h, which glpsol reads too.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "linear_program/linear_program.h"
#include "matrix/matrix.h"
#include "operands.h"

namespace {

// The n x n benchmark matrix in row order: values from -100 to 100 drawn from the linear
// congruential sequence x = (1103515245 x + 12345) mod 2^31 from x = 1, each cell
// (x >> 16) mod 201 - 100.
std::vector<std::string> benchCells(int64_t n) {
    std::vector<std::string> cells;
    uint64_t x = 1;
    for (int64_t k = 0; k < n * n; k++) {
        x = (x * 1103515245u + 12345u) % 2147483648u;
        cells.push_back(std::to_string(int64_t((x >> 16) % 201) - 100));
    }
    return cells;
}

// The determinant in decimal mode (integers take the same exact road in both modes), and
// the inverse in fraction mode, whose cells are exact.
void timeOperation(benchmark::State &state, bool inverse) {
    setMatrixMode(inverse ? 1 : 0);
    KV_Matrix m(benchCells(state.range(0)), uint64_t(state.range(0)), uint64_t(state.range(0)));
    std::ostringstream why;  // a singular matrix says so here; none of these is
    for (auto _ : state) {
        KV_Matrix copy = m;
        if (inverse) benchmark::DoNotOptimize(copy.inverse(why));
        else benchmark::DoNotOptimize(copy.determinant());
    }
    setMatrixMode(0);
}

void BM_MatrixDeterminant(benchmark::State &state) { timeOperation(state, false); }
void BM_MatrixInverse(benchmark::State &state) { timeOperation(state, true); }
BENCHMARK(BM_MatrixDeterminant)->Arg(8)->Arg(12)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixInverse)->Arg(8)->Arg(12)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

// Matrices of long cells (operands.h, which bench/compare-gp gives gp): the product A*A and
// the determinant at n rows of d digits, and a 2 x 2 matrix of 100,000-digit cells, whose
// determinant, inverse and square cost about what their few products of cells cost.
constexpr unsigned kLongCellSeed = 80;

KV_Matrix longCellMatrix(int64_t n, int64_t digits) {
    return KV_Matrix(longCells(size_t(n), size_t(digits), kLongCellSeed), uint64_t(n), uint64_t(n));
}

void BM_LongCellProduct(benchmark::State &state) {
    const KV_Matrix a = longCellMatrix(state.range(0), state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(a * a);
}
BENCHMARK(BM_LongCellProduct)
    ->Args({10, 100})->Args({40, 100})->Args({80, 100})
    ->Args({10, 1000})->Args({20, 1000})->Args({40, 1000})->Args({80, 1000})
    ->Unit(benchmark::kMillisecond);

void BM_LongCellDeterminant(benchmark::State &state) {
    const KV_Matrix a = longCellMatrix(state.range(0), state.range(1));
    for (auto _ : state) {
        KV_Matrix copy = a;
        benchmark::DoNotOptimize(copy.determinant());
    }
}
BENCHMARK(BM_LongCellDeterminant)
    ->Args({10, 1000})->Args({20, 1000})->Args({40, 1000})->Args({80, 1000})
    ->Unit(benchmark::kMillisecond);

// 0: det(C), 1: inv(C) in fraction mode, 2: C^2, for C 2 x 2 of 100,000-digit cells.
void BM_LongCellTwoByTwo(benchmark::State &state) {
    const KV_Matrix c = longCellMatrix(2, 100000);
    setMatrixMode(state.range(0) == 1 ? 1 : 0);
    std::ostringstream why;
    for (auto _ : state) {
        KV_Matrix copy = c;
        switch (state.range(0)) {
        case 0: benchmark::DoNotOptimize(copy.determinant()); break;
        case 1: benchmark::DoNotOptimize(copy.inverse(why)); break;
        default: benchmark::DoNotOptimize(matrixPower(copy, 2)); break;
        }
    }
    setMatrixMode(0);
}
BENCHMARK(BM_LongCellTwoByTwo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// rows x cols cells "a/b" as typed, in row order: a from -100 to 100 and b from 1 to 100,
// drawn in turn from the sequence of benchCells ((x >> 16) mod 201 - 100, then
// (x >> 16) mod 100 + 1). With `repeat`, the rows from rows/2 on repeat the first half.
std::vector<std::string> fractionCells(int64_t rows, int64_t cols, bool repeat = false) {
    std::vector<std::string> cells;
    BenchSequence sequence;
    for (int64_t k = 0; k < rows * cols; k++) {
        const int64_t a = sequence.next(201) - 100, b = sequence.next(100) + 1;
        cells.push_back(std::to_string(a) + "/" + std::to_string(b));
    }
    if (repeat)
        for (int64_t k = rows / 2 * cols; k < rows * cols; k++) cells[size_t(k)] = cells[size_t(k - rows / 2 * cols)];
    return cells;
}

// rank(A): the rank alone, as the command answers it.
void timeRank(benchmark::State &state, bool repeat) {
    const int64_t n = state.range(0);
    const KV_Matrix m(fractionCells(n, n, repeat), uint64_t(n), uint64_t(n));
    std::ostringstream out;
    for (auto _ : state) benchmark::DoNotOptimize(matrix_rank(m, out));
}
void BM_MatrixRank(benchmark::State &state) { timeRank(state, false); }
void BM_MatrixRankHalf(benchmark::State &state) { timeRank(state, true); }
BENCHMARK(BM_MatrixRank)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixRankHalf)->Arg(60)->Unit(benchmark::kMillisecond);

// solve(A*x==b): the reduction of [A|b] (n x n+1) and the answer's text.
void BM_MatrixSolve(benchmark::State &state) {
    const int64_t n = state.range(0);
    const KV_Matrix ab(fractionCells(n, n + 1), uint64_t(n), uint64_t(n + 1));
    for (auto _ : state) {
        KV_Matrix copy = ab;
        std::ostringstream out;
        uint64_t rankA = 0, rankAb = 0;
        std::vector<std::string> solution;
        gauss_eliminate_steps(copy, "A", "x", "b", rankA, rankAb, solution, out, 0);
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_MatrixSolve)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

// The program of operands.h typed as "max z=...", in numerical (0) or fraction mode (1):
// every tableau printed, as the interpreter runs it.
void BM_LinearProgram(benchmark::State &state) {
    const std::string text = BenchProgram().engineText();
    for (auto _ : state) {
        LpProblem problem(1, "z");
        problem.setArithmeticMode(int32_t(state.range(0)));
        lp_parse_problem(problem, "z", text, "max z=");
        std::ostringstream out;
        lp_run(problem, out);
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_LinearProgram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
