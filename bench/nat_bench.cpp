// The limb products on their own, by operand length in limbs, for tuning the thresholds
// between schoolbook, Karatsuba and the transforms.
#include <benchmark/benchmark.h>

#include "nat/nat.h"
#include "nat/scaled_root.h"
#include "operands.h"

static void BM_NatMul(benchmark::State &state) {
    size_t digits = size_t(state.range(0)) * nat::LIMB_DIGITS;
    nat::Nat a = nat::from_decimal(randomDigits(digits, 31)), b = nat::from_decimal(randomDigits(digits, 32));
    for (auto _ : state) benchmark::DoNotOptimize(nat::mul(a, b));
}
BENCHMARK(BM_NatMul)->RangeMultiplier(2)->Range(16, 1 << 17)->Unit(benchmark::kMicrosecond);

static void BM_NatSqr(benchmark::State &state) {
    nat::Nat a = nat::from_decimal(randomDigits(size_t(state.range(0)) * nat::LIMB_DIGITS, 33));
    for (auto _ : state) benchmark::DoNotOptimize(nat::sqr(a));
}
BENCHMARK(BM_NatSqr)->RangeMultiplier(4)->Range(16, 1 << 16)->Unit(benchmark::kMicrosecond);

// The three roads side by side at one length (limbs), to place the thresholds.
static void BM_NatMulRoad(benchmark::State &state) {
    size_t n = size_t(state.range(0));
    nat::Nat a = nat::from_decimal(randomDigits(n * nat::LIMB_DIGITS, 34));
    nat::Nat b = nat::from_decimal(randomDigits(n * nat::LIMB_DIGITS, 35));
    nat::Nat out(2 * n);
    for (auto _ : state) {
        switch (state.range(1)) {
        case 0: nat::detail::mul_school(a.data(), n, b.data(), n, out.data()); break;
        case 1: nat::detail::mul_karatsuba(a.data(), n, b.data(), n, out.data()); break;
        case 2: nat::detail::mul_fft(a.data(), n, b.data(), n, out.data()); break;
        default: nat::detail::mul_ntt(a.data(), n, b.data(), n, out.data()); break;
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_NatMulRoad)->ArgsProduct({{16, 32, 48, 64, 96, 128, 160, 192, 256, 512, 1024, 2048}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

// A quotient as long as the divisor (limbs), once with a fresh reciprocal and once with a
// kept one, to place the division's threshold.
static void BM_NatDivide(benchmark::State &state) {
    size_t n = size_t(state.range(0));
    nat::Nat a = nat::from_decimal(randomDigits(2 * n * nat::LIMB_DIGITS, 36));
    nat::Nat b = nat::from_decimal(randomDigits(n * nat::LIMB_DIGITS, 37));
    nat::Nat q, r;
    for (auto _ : state) nat::divmod(a, b, q, r);
}
BENCHMARK(BM_NatDivide)->RangeMultiplier(2)->Range(16, 4096)->Unit(benchmark::kMicrosecond);

static void BM_NatDivideKept(benchmark::State &state) {
    size_t n = size_t(state.range(0));
    nat::Nat a = nat::from_decimal(randomDigits(2 * n * nat::LIMB_DIGITS, 36));
    nat::Divisor d = nat::make_divisor(nat::from_decimal(randomDigits(n * nat::LIMB_DIGITS, 37)));
    nat::Nat q, r;
    for (auto _ : state) nat::divmod(a, d, q, r);
}
BENCHMARK(BM_NatDivideKept)->RangeMultiplier(2)->Range(16, 4096)->Unit(benchmark::kMicrosecond);

// The gcd of two random naturals of the same length (limbs), across the lengths where it moves
// from decimal limbs to binary words and on to the half gcd.
static void BM_NatGcd(benchmark::State &state) {
    size_t n = size_t(state.range(0));
    nat::Nat a = nat::from_decimal(randomDigits(n * nat::LIMB_DIGITS, 38));
    nat::Nat b = nat::from_decimal(randomDigits(n * nat::LIMB_DIGITS, 39));
    for (auto _ : state) benchmark::DoNotOptimize(nat::gcd(a, b));
}
BENCHMARK(BM_NatGcd)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

// Decimal text from a natural number and back, by length in digits: a matrix's cells are a few
// hundred digits each, and every answer is written this way.
static void BM_NatToDecimal(benchmark::State &state) {
    const nat::Nat a = nat::from_decimal(randomDigits(size_t(state.range(0)), 34));
    std::string text;
    for (auto _ : state) {
        text.clear();
        nat::append_decimal(a, text);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_NatToDecimal)->Arg(14)->Arg(200)->Arg(10000);

static void BM_NatFromDecimal(benchmark::State &state) {
    const std::string text = randomDigits(size_t(state.range(0)), 35);
    for (auto _ : state) benchmark::DoNotOptimize(nat::from_decimal(text));
}
BENCHMARK(BM_NatFromDecimal)->Arg(14)->Arg(200)->Arg(10000);

// The root of 2 10^z to a root of the given digits, degree 2 and 3: the root of the decimal
// radicand (road 0) beside the radicand built in binary words (road 1), for the length where
// the roots change roads.
static void BM_NatScaledRoot(benchmark::State &state) {
    const uint64_t k = uint64_t(state.range(0));
    const size_t z = size_t(state.range(1)) * k;
    const nat::Nat two{2};
    for (auto _ : state) {
        if (state.range(2) == 0) benchmark::DoNotOptimize(nat::root(nat::shift_decimal(two, z), k));
        else benchmark::DoNotOptimize(nat::root_scaled(two, z, k));
    }
}
BENCHMARK(BM_NatScaledRoot)
    ->ArgsProduct({{2, 3}, {1000, 2000, 4000, 10000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
