// The self-initialising quadratic sieve: a factor of an odd composite of up to
// kSiqsMaxDigits digits with no small factors, not a perfect power.
#pragma once

#include <cstddef>

#include "nat/nat.h"

namespace ntheory {

constexpr size_t kSiqsMaxDigits = 79;

// A proper factor of n, or zero when the sieve found none (n too long, or too short for a
// factor base). It runs until it has one, saying how far it has come (run_progress.h), and
// ends at a stop request with EngineStopped.
nat::Nat siqs(const nat::Nat &n);

}  // namespace ntheory
