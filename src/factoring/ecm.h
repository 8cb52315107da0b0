// The elliptic-curve method: a factor search whose cost follows the size of the factor it
// finds rather than of the number it splits.
#pragma once

#include "nat/nat.h"
#include "factoring/prime_kernels.h"

namespace ntheory {

// Rows of the schedule of curves, each with a larger first bound: the rows run in turn find
// factors of about 8, 10, 15, 20, 25, 30 and 35 digits.
constexpr int kEcmLevels = 7;

// Curves of the rows [first, last) of the schedule on the odd composite n (no prime factor below
// 2^16, not a perfect power), as long as their cost, counted in products of words and added to
// `work`, stays within `budget`: a proper factor of n, or zero. The curves' parameters come from
// `rng`, so a run repeats the one before it.
nat::Nat ecmFactor(const nat::Nat &n, int first, int last, double budget, double &work, SmallRandom &rng);

// One curve of the family with the parameter sigma (at least 6) and the bounds b1 < b2 (b1 at
// least 15) on the odd n: a proper factor of n, or zero. The tests check it against the order
// of the curve's point modulo a prime of n.
nat::Nat ecmCurve(const nat::Nat &n, uint64_t sigma, uint64_t b1, uint64_t b2);

}  // namespace ntheory
