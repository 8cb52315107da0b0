// Powers modulo any number above 0: on machine words when the modulus and the exponent fit,
// by Montgomery's arithmetic (or the long one) for an odd modulus, and for an even one
// 2^s o by the power modulo o joined with the power modulo 2^s.
#pragma once

#include "nat/nat.h"

namespace modular {

// a^e mod m for m > 0 (1 mod m for e = 0).
nat::Nat power(const nat::Nat &a, const nat::Nat &e, const nat::Nat &m);

// a^e mod n for n > 0 from the low bits of e up, squaring a once for each bit of e; n itself
// (never 1 for n > 1) once a square x^2 = 1 (mod n) turns up with x neither 1 nor n - 1, the
// sign of a composite n. e = 0 gives 1.
nat::Nat powerWithWitness(const nat::Nat &a, const nat::Nat &e, const nat::Nat &n);

}  // namespace modular
