// Primality, prime stepping, the prime sieve and factorisation. bench/compare-gp times the
// same operands in PARI/GP.
#include <benchmark/benchmark.h>

#include <map>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "number_theory/number_theory.h"
#include "operands.h"

namespace {

// 10^zeros + tail, for a tail of at most `zeros` digits
std::string powerOfTenPlus(int zeros, const std::string &tail) {
    return "1" + std::string(size_t(zeros) - tail.size(), '0') + tail;
}

}  // namespace

// 10^99 + 289, 10^149 + 183, 10^199 + 153 and 10^299 + 669: the first primes of 100, 150, 200 and
// 300 digits
static void BM_IsPrime(benchmark::State &state) {
    const std::map<int64_t, std::string> tails = {{100, "289"}, {150, "183"}, {200, "153"}, {300, "669"}};
    std::string n = powerOfTenPlus(int(state.range(0) - 1), tails.at(state.range(0)));
    BigNumber bn;
    for (auto _ : state) benchmark::DoNotOptimize(isPrime(bn, n));
}
BENCHMARK(BM_IsPrime)->Arg(100)->Arg(150)->Arg(200)->Arg(300)->Unit(benchmark::kMicrosecond);

// 10^N + 1 for N = 4000 and 20000: composite, without a factor below the trial bound (the least
// one divides 10^32 + 1, above 19000), so that the strong test to base 2 decides
static void BM_IsPrimeTenPowerPlusOne(benchmark::State &state) {
    std::string n = powerOfTenPlus(int(state.range(0)), "1");
    BigNumber bn;
    for (auto _ : state) benchmark::DoNotOptimize(isPrime(bn, n));
}
BENCHMARK(BM_IsPrimeTenPowerPlusOne)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond);

static void BM_NextPrimeAfter10To50(benchmark::State &state) {
    const std::string n = powerOfTenPlus(50, "0");
    BigNumber bn;
    for (auto _ : state) {
        std::string m = n;
        benchmark::DoNotOptimize(nextPrime(bn, m));
    }
}
BENCHMARK(BM_NextPrimeAfter10To50)->Unit(benchmark::kMicrosecond);

static void BM_Primes(benchmark::State &state) {
    BigNumber bn;
    for (auto _ : state) benchmark::DoNotOptimize(Primes(bn, state.range(0)));
}
BENCHMARK(BM_Primes)->Arg(10000000)->Arg(100000000)->Unit(benchmark::kMillisecond);

// products of two primes of equal length: 4000000007 * 6000000001,
// 400000000000063 * 600000000000073 and 40000000000000000019 * 60000000000000000007
static void BM_FactoriseSemiprime(benchmark::State &state) {
    std::string n = state.range(0) == 20   ? "24000000046000000007"
                    : state.range(0) == 30 ? "240000000000067000000000004599"
                                           : "2400000000000000001420000000000000000133";
    BigNumber bn;
    for (auto _ : state) benchmark::DoNotOptimize(factoriseText(bn, n, 12, false));
}
BENCHMARK(BM_FactoriseSemiprime)->Arg(20)->Arg(30)->Arg(40)->Unit(benchmark::kMicrosecond);

// Balanced semiprimes of 50 to 70 digits: the primes after two texts of random digits of half
// the length each (bench/operands.h, seeds 1000 + length and 2000 + length; bench/compare-gp
// makes the same in gp).
static void BM_FactoriseBalancedSemiprime(benchmark::State &state) {
    const auto digits = size_t(state.range(0));
    BigNumber bn;
    std::string p = randomDigits(digits / 2, unsigned(1000 + digits)), q = randomDigits(digits - digits / 2, unsigned(2000 + digits));
    nextMRprime(bn, p);
    nextMRprime(bn, q);
    const std::string n = multiplication(bn, p, q);
    for (auto _ : state) benchmark::DoNotOptimize(factoriseText(bn, n, 12, false));
}
BENCHMARK(BM_FactoriseBalancedSemiprime)->DenseRange(50, 70, 5)->Unit(benchmark::kMillisecond);

// 80-digit products of a small and a large prime (15 x 65, 20 x 60 and 25 x 55 digits): the
// primes after texts of random digits (seeds 3000 + the small length and 4000 + it), so that the
// search's cost follows the small factor; bench/compare-gp makes the same in gp.
static void BM_FactoriseUnbalancedSemiprime(benchmark::State &state) {
    const auto small = size_t(state.range(0));
    BigNumber bn;
    std::string p = randomDigits(small, unsigned(3000 + small)), q = randomDigits(80 - small, unsigned(4000 + small));
    nextMRprime(bn, p);
    nextMRprime(bn, q);
    const std::string n = multiplication(bn, p, q);
    for (auto _ : state) benchmark::DoNotOptimize(factoriseText(bn, n, 12, false));
}
BENCHMARK(BM_FactoriseUnbalancedSemiprime)->DenseRange(15, 25, 5)->Unit(benchmark::kMillisecond);

// 100! + 1 = 101 * 14303 * 149239 * (27 digits) * (121 digits): the three small factors,
// each search starting at the previous factor
static void BM_FactorialPlusOneSmallFactors(benchmark::State &state) {
    BigNumber bn;
    const std::string n = addition(bn, falling_factorial(bn, "100", "1"), "1");
    for (auto _ : state) {
        std::string m = n, f = "2";
        for (int i = 0; i < 3; i++) {
            f = firstFactor(bn, m, f, 14);
            m = int_quotient(bn, m, f);
        }
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_FactorialPlusOneSmallFactors)->Unit(benchmark::kMillisecond);
