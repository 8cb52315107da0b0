// Machine-word number theory without limb numbers: Montgomery products modulo an odd word,
// primality by strong tests to as few bases as prove it for the size (Baillie-PSW above
// them, proven for words), factorisation by
// trial division and Pollard-Brent rho, and the multiplicative order from the factored
// group order. 128-bit products throughout; no division in the inner loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "nat/word_mod.h"

namespace ntheory {

// Residues modulo an odd n > 1 in Montgomery form x 2^64 mod n.
using WordModulus = wordmod::Montgomery64;

// The strong tests below the known bounds of the first prime bases; above them Baillie-PSW,
// which no composite below 2^64 passes.
bool isPrimeWord(uint64_t n);

// Prime factors of n, ascending with repetition (none for 0 and 1).
std::vector<uint64_t> wordPrimeFactors(uint64_t n);

// The smallest k >= 1 with a^k = 1 (mod m), for m > 1 and a prime to m.
uint64_t wordOrder(uint64_t a, uint64_t m);

}  // namespace ntheory
