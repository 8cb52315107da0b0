// Factorials, binomials, gcd, roots and base conversion on large arguments; symbols,
// continued fractions, orders, Euler's function and Fibonacci numbers.
#include <benchmark/benchmark.h>

#include <sstream>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"
#include "operands.h"

// The count is turned into text once, outside the timed loop, so only the product n·(n−1)·…·1 is
// measured; the same call with "100" builds 100! in the primality benchmarks.
static void BM_Factorial(benchmark::State &state) {
    std::string n = std::to_string(state.range(0));
    BigNumber bn;
    for (auto _ : state) benchmark::DoNotOptimize(falling_factorial(bn, n, "1"));
}
BENCHMARK(BM_Factorial)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// k is half of n, the central coefficient: at Arg 100000 this times C(100000, 50000).
static void BM_Binomial(benchmark::State &state) {
    std::string n = std::to_string(state.range(0)), k = std::to_string(state.range(0) / 2);
    BigNumber bn;
    for (auto _ : state) benchmark::DoNotOptimize(binom_value(bn, n, k));
}
BENCHMARK(BM_Binomial)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_Gcd(benchmark::State &state) {
    size_t n = size_t(state.range(0));
    // The two seeds differ, so a and b are different numbers, and randomDigits makes the first
    // digit 7, so each has exactly n digits.
    std::string a = randomDigits(n, 21), b = randomDigits(n, 22);
    BigNumber bn;
    for (auto _ : state) benchmark::DoNotOptimize(gcd(bn, a, b));
}
BENCHMARK(BM_Gcd)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(250000)->Unit(benchmark::kMillisecond);

static void BM_Sqrt2(benchmark::State &state) {
    BigNumber bn;
    // The precision is set once, before timing, from the argument, so each iteration computes the
    // root of 2 at the same precision.
    bn.setPrecision(int32_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(sqrtDigitPairs(bn, "2"));
}
BENCHMARK(BM_Sqrt2)->Arg(10000)->Arg(64000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_DecimalToHex(benchmark::State &state) {
    // Seed 23 gives a fixed number, and its leading 7 keeps the length at exactly the argument.
    std::string a = randomDigits(size_t(state.range(0)), 23);
    BigNumber bn;
    for (auto _ : state) benchmark::DoNotOptimize(decimal_to_hex(bn, a));
}
BENCHMARK(BM_DecimalToHex)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Operands of the arithmetic functions, written so that bench/compare-gp builds the same:
// a = 7^1180 and n = 3^2096 + 2 have about a thousand digits each.
static std::string thousandDigitA() {
    BigNumber bn;
    return int_power(bn, "7", 1180);
}
static std::string thousandDigitN() {
    BigNumber bn;
    std::string p = int_power(bn, "3", 2096);
    return int_addition(bn, p, "2");
}

static void BM_JacobiSymbol(benchmark::State &state) {
    // 3^2096 is odd, so n = 3^2096 + 2 is odd, as the Jacobi symbol needs of its lower argument.
    std::string a = thousandDigitA(), n = thousandDigitN();
    std::ostringstream quiet;  // nothing is shown without the steps
    for (auto _ : state) benchmark::DoNotOptimize(jacobi_symbol(a, n, false, quiet));
}
BENCHMARK(BM_JacobiSymbol)->Unit(benchmark::kMicrosecond);

static void BM_ContinuedFraction(benchmark::State &state) {
    std::string x = thousandDigitA() + "/" + thousandDigitN();
    BigNumber bn;
    for (auto _ : state) {
        // The three outputs are declared inside the loop, so each call starts from empty strings.
        std::string expression, detail, tex;
        benchmark::DoNotOptimize(continuedFraction(bn, x, expression, detail, tex));
    }
}
BENCHMARK(BM_ContinuedFraction)->Unit(benchmark::kMillisecond);

// a^e mod m for a = 7^1180, e = 5^1430 and m = 3^2096 + 2 (odd) or 3^2096 + 1 (even): a thousand
// digits each
static void BM_ExpMod(benchmark::State &state) {
    BigNumber bn;
    std::string a = thousandDigitA(), e = int_power(bn, "5", 1430);
    // An argument of 0 adds "2" and gives the odd modulus; an argument of 1 adds "1", and since
    // 3^2096 is odd, 3^2096 + 1 is even.
    std::string m = int_addition(bn, int_power(bn, "3", 2096), state.range(0) ? "1" : "2");
    for (auto _ : state) benchmark::DoNotOptimize(int_expmod(bn, a, e, m));
}
BENCHMARK(BM_ExpMod)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_MultiplicativeOrder(benchmark::State &state) {
    BigNumber bn;
    for (auto _ : state) benchmark::DoNotOptimize(orderModulo(bn, "2", "1000000000000037"));
}
BENCHMARK(BM_MultiplicativeOrder)->Unit(benchmark::kMicrosecond);

static void BM_EulerPhiSemiprime(benchmark::State &state) {
    BigNumber bn;
    // The same 20-digit operand as BM_FactoriseSemiprime at Arg 20, there written as 4000000007 *
    // 6000000001.
    for (auto _ : state) benchmark::DoNotOptimize(euler_phi(bn, "24000000046000000007"));
}
BENCHMARK(BM_EulerPhiSemiprime)->Unit(benchmark::kMicrosecond);

static void BM_Fibonacci(benchmark::State &state) {
    BigNumber bn;
    // The index is narrowed to int32_t; at Arg 1000000 this times F(1000000).
    for (auto _ : state) benchmark::DoNotOptimize(fibonacci_recursive(int32_t(state.range(0)), bn));
}
BENCHMARK(BM_Fibonacci)->Arg(1000000)->Unit(benchmark::kMillisecond);
