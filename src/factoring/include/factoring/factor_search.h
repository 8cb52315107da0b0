// Complete factorisation of limb numbers: trial division by the small primes, Pollard-Brent
// rho on machine words, perfect powers, the quadratic sieve for composites below 80 digits,
// and the elliptic-curve method with growing bounds.
#pragma once

#include <cstdint>
#include <vector>

#include "nat/nat.h"
#include "factoring/siqs.h"

namespace ntheory {

// How hard the search tries before it leaves a composite unsplit.
struct SearchEffort {
    // Rows of the elliptic-curve schedule that are run (first bounds of 200, 600, 2000, 11000,
    // 50000, 250000 and 10^6: factors of about 8, 10, 15, 20, 25, 30 and 35 digits).
    int ecmLevels;
    uint64_t rhoIterations;  // per composite, before the curves
    size_t maxDigits;        // longer composites are left unsplit after trial division
    double ecmWork;          // word products the curves may cost per composite
    size_t sieveDigits;      // composites up to this length go to the quadratic sieve
};

// The answers of the factorisation commands: every composite below 80 digits is split (the
// sieve goes on until it has a factor, or a stop request ends it); in longer numbers factors
// of up to about 25 digits are found, and a longer composite that resists the curves gives up
// after a minute at most.
constexpr SearchEffort kFullEffort{5, 1u << 12, 100000, 4e10, kSiqsMaxDigits};
// Radical simplification inside expressions: only what a brief search finds.
constexpr SearchEffort kBriefEffort{0, 1u << 18, 80, 0, 0};

// A prime and how often it divides.
struct PrimePower {
    nat::Nat prime;
    uint64_t exponent;
};

struct Factorisation {
    std::vector<PrimePower> powers;  // ascending by prime, each prime once
    std::vector<nat::Nat> unsplit;   // composites that resisted the search
    bool complete() const { return unsplit.empty(); }
};

// n >= 2 gives its prime factors; 0 and 1 give none.
Factorisation factorise(const nat::Nat &n, const SearchEffort &effort = kFullEffort);

// The smallest prime factor of n >= 2 found by trial division up to a bound that grows
// with n (2^16 to 2^20), or 0: a cheap look before a primality test or a search.
uint64_t trialFactor(const nat::Nat &n);

// The smallest prime factor of n >= 2 without the whole factorisation when it is small
// (trial division finds it); zero when it lies beyond the search.
nat::Nat smallestPrimeFactor(const nat::Nat &n, const SearchEffort &effort = kFullEffort);

}  // namespace ntheory
