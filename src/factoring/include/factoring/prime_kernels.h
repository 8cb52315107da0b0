// Primality of machine words and of limb numbers, the table of small primes, and the
// engine's own small random generator (the same draws on every platform).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "nat/nat.h"
#include "modular/montgomery.h"

namespace ntheory {

// The multi-word modular arithmetic, which the searches and tests here are written in.
using modular::addOne;
using modular::bitLength;
using modular::fromWords;
using modular::gcdWith;
using modular::kStopCheckedWords;
using modular::Montgomery;
using modular::shiftRight;
using modular::testBit;
using modular::toWords;
using modular::u128;
using modular::u64;
using modular::withMontgomery;
using modular::Words;

// Below this bound the strong test to the first thirteen primes as bases is a proof.
constexpr const char *kProvenMillerRabinBound = "3317044064679887385961981";
// Primes below this bound form the trial-division table.
constexpr uint32_t kSmallPrimeBound = 1 << 16;

const std::vector<uint32_t> &smallPrimes();  // ascending, all below kSmallPrimeBound

uint32_t modSmall(const nat::Nat &a, uint32_t d);  // a mod d, for 0 < d < 2^32
// a mod d[j] for `count` (at most kModSmallMany) moduli 0 < d[j] < kModSmallManyBound at once.
constexpr size_t kModSmallMany = 16;
constexpr uint32_t kModSmallManyBound = 1u << 23;
void modSmallMany(const nat::Nat &a, const uint32_t *d, size_t count, uint32_t *out);
nat::Nat natMod(const nat::Nat &a, const nat::Nat &n);  // n > 0

bool isPrimeU64(u64 n);
// Exact below kProvenMillerRabinBound; above it the Baillie-PSW test (a strong test to
// base 2 and an almost extra strong Lucas test), which no composite is known to pass.
bool isProbablePrime(const nat::Nat &n);
// The same test on the arithmetic of long moduli whatever the length of n (which takes it
// from kLongModulusWords on), so that the two roads can be checked against each other.
bool isProbablePrimeOnLimbs(const nat::Nat &n);
bool isPerfectSquare(const nat::Nat &n);
// The strong probable-prime test of the odd n > 3 to the base a (1 < a < n - 1).
bool strongProbablePrime(const nat::Nat &n, const nat::Nat &a);
// The smallest prime below `bound` (at most kSmallPrimeBound) that divides n, or 0.
uint32_t smallFactor(const nat::Nat &n, uint32_t bound);
// Numbers of up to this many limbs are tried for small factors on binary words: their
// conversion (quadratic) costs less than the remainders of the limbs by every prime.
constexpr size_t kWordTrialLimbs = 1024;
// The index of the first of the odd primes p[0..count) (below 2^32, with inverse[j] =
// p[j]^-1 mod 2^64) that divides the number of words w, or count.
size_t firstDividing(const Words &w, const uint32_t *p, const u64 *inverse, size_t count);

// Hands `take` the odd primes of the table below `bound` (at most kSmallPrimeBound) that divide
// the number of words w (odd, not zero), ascending; `take` divides each out of w. The sweep ends
// once w is one word: what is left of it then has only primes above those handed over.
void takeOddPrimeDivisors(Words &w, uint32_t bound, const std::function<void(uint32_t)> &take);
// w / d into q (no zero word at its top) for an odd word d (inverse = d^-1 mod 2^64), when d
// divides w: 0 is returned. Otherwise the borrow b of the division from the low word, not 0,
// with w = -b 2^(64 words) modulo d, and q unspecified.
u64 divideExactly(const Words &w, u64 d, u64 inverse, Words &q);

// Jacobi symbol (a/m) for an odd m > 0.
int jacobi(u64 a, u64 m);

// splitmix64: small, fast and the same on every platform, unlike the runtime's rand.
struct SmallRandom {
    u64 state;
    u64 next() {
        u64 z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
};

}  // namespace ntheory
