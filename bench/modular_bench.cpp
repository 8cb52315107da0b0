// The joins of a value from its residues modulo word primes (the Chinese remainder theorem),
// the mixed radix beside the product tree, by the count of primes below 2^26 (as the exact
// matrix roads take them): for placing kTreeJoinPrimes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "modular/residues.h"

namespace {

// The first `count` primes below 2^26, counting down.
std::vector<uint64_t> primesBelow2To26(size_t count) {
    std::vector<uint64_t> primes;
    for (uint64_t c = (uint64_t(1) << 26) - 1; primes.size() < count; c -= 2) {
        bool prime = true;
        for (uint64_t d = 3; d * d <= c && prime; d += 2) prime = c % d != 0;
        if (prime) primes.push_back(c);
    }
    return primes;
}

// range(0) primes; range(1): 0 the mixed radix, 1 the tree, each made and then joining one value
// (a determinant's join); 2 and 3 the same joining one value more (a polynomial's coefficients).
void BM_ResidueJoin(benchmark::State &state) {
    const std::vector<uint64_t> primes = primesBelow2To26(size_t(state.range(0)));
    std::vector<uint64_t> r(primes.size()), work, t;
    uint64_t x = 88172645463325252ull;
    for (size_t k = 0; k < primes.size(); k++) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        r[k] = x % primes[k];
    }
    const wordmod::MixedRadix radix(primes);
    const wordmod::ProductTreeJoin tree(primes);
    for (auto _ : state) {
        work = r;
        switch (state.range(1)) {
        case 0: benchmark::DoNotOptimize(wordmod::MixedRadix(primes).value(work.data(), t)); break;
        case 1: benchmark::DoNotOptimize(wordmod::ProductTreeJoin(primes).value(work.data())); break;
        case 2: benchmark::DoNotOptimize(radix.value(work.data(), t)); break;
        default: benchmark::DoNotOptimize(tree.value(work.data())); break;
        }
    }
}
BENCHMARK(BM_ResidueJoin)
    ->ArgsProduct({{16, 32, 48, 64, 96, 128, 160, 192, 224, 256, 512, 1300, 4000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
