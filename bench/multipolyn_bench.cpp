// Polynomials in several variables: (x_1+x_2+x_3+1)^n expanded from text to text, and the
// product of two expanded polynomials whose coefficients pass 64 bits (the term-list product
// and its coefficient arithmetic, text to text).
#include <benchmark/benchmark.h>

#include <string>

#include "polynomial/multipolyn.h"

static void BM_MultiPolynPower(benchmark::State &state) {
    const std::string n = std::to_string(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(multipolyn_apply_op_text({"^", n, "x_1+x_2+x_3+1"}));
}
BENCHMARK(BM_MultiPolynPower)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

// (1234567890x_1+987654321x_2-x_3+2)^n times (x_1-3x_2+5x_3-7)^n, each written out first:
// dense polynomials in three variables, the product's answer up to 1.4 million characters (at
// n = 20 it would pass two million and is refused).
static void BM_MultiPolynProduct(benchmark::State &state) {
    const std::string n = std::to_string(state.range(0));
    const std::string a = multipolyn_apply_op_text({"^", n, "1234567890x_1+987654321x_2-x_3+2"});
    const std::string b = multipolyn_apply_op_text({"^", n, "x_1-3x_2+5x_3-7"});
    std::string product;
    for (auto _ : state) {
        product = multipolyn_apply_op_text({"*", a, b});
        benchmark::DoNotOptimize(product.data());
    }
    state.counters["chars"] = double(product.size());
    if (product.find("x_") == std::string::npos) state.SkipWithError(("no product: " + product.substr(0, 200)).c_str());
}
BENCHMARK(BM_MultiPolynProduct)->Arg(4)->Arg(8)->Arg(12)->Arg(16)->Arg(17)->Unit(benchmark::kMillisecond);
