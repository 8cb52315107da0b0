// Number-theory commands typed as lines, each beside the engine member that does its work:
// the command should cost what its member costs. The lines go the user's way, at the default
// precision, so the script attempt answers those whose names are natives.
#include <benchmark/benchmark.h>

#include <string>

#include "BigNumber.h"
#include "Calculator.h"
#include "entry/line_entry.h"
#include "nat/nat.h"
#include "number_theory/number_theory.h"

namespace {

// 10^299 + 669, a prime of 300 digits
const std::string kPrime300 = "1" + std::string(296, '0') + "669";
// 40000000000000000019 * 60000000000000000007: a semiprime of 40 digits
const std::string kSemiprime40 = "2400000000000000001420000000000000000133";

// The window's road: the answer is handed back, nothing is copied to standard output.
void typeLine(benchmark::State &state, const std::string &line) {
    Calculator calculator;
    calculator.setOperatorChars();
    for (auto _ : state) benchmark::DoNotOptimize(answerInputLine(line, calculator).size());
}

} // namespace

static void BM_IsPrimeLine300(benchmark::State &state) { typeLine(state, "isprime(" + kPrime300 + ")"); }
BENCHMARK(BM_IsPrimeLine300)->Unit(benchmark::kMicrosecond);

static void BM_IsPrimeMember300(benchmark::State &state) {
    BigNumber bn;
    for (auto _ : state) benchmark::DoNotOptimize(isPrime(bn, kPrime300));
}
BENCHMARK(BM_IsPrimeMember300)->Unit(benchmark::kMicrosecond);

static void BM_FactoriseLine40(benchmark::State &state) { typeLine(state, "factorise(" + kSemiprime40 + ")"); }
BENCHMARK(BM_FactoriseLine40)->Unit(benchmark::kMillisecond);

static void BM_FactoriseMember40(benchmark::State &state) {
    BigNumber bn;
    for (auto _ : state) benchmark::DoNotOptimize(factoriseText(bn, kSemiprime40, 12, true));
}
BENCHMARK(BM_FactoriseMember40)->Unit(benchmark::kMillisecond);

static void BM_PrimesLine10To7(benchmark::State &state) { typeLine(state, "Primes(10000000,false)"); }
BENCHMARK(BM_PrimesLine10To7)->Unit(benchmark::kMillisecond);

static void BM_PrimesMember10To7(benchmark::State &state) {
    BigNumber bn;
    for (auto _ : state) benchmark::DoNotOptimize(Primes(bn, 10000000));
}
BENCHMARK(BM_PrimesMember10To7)->Unit(benchmark::kMillisecond);

// factorise, tau and EulerVarphi typed with n! written out: a product of many small primes,
// each many times over (bench/compare-gp times gp's factor, numdiv and eulerphi beside them).
static void BM_SmoothNumberLine(benchmark::State &state) {
    static const char *const COMMANDS[] = {"factorise", "tau", "EulerVarphi"};
    const std::string digits = nat::to_decimal(nat::factorial(static_cast<uint64_t>(state.range(0))));
    typeLine(state, std::string(COMMANDS[state.range(1)]) + "(" + digits + ")");
}
BENCHMARK(BM_SmoothNumberLine)
    ->ArgsProduct({{400, 800, 1400, 2000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
