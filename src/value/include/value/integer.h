// The value layer: the exact and the approximate numbers that the kernels above take and
// return, over the limb naturals of nat/. Text is read and written in one place (text.h).
//
// The integer is nat::Int, a magnitude of limbs and a sign, zero never negative: the one
// signed form below every kernel. What it lacks there (differences, order, quotients, the gcd
// of a long and a short number) is here.
#pragma once

#include <cstdint>

#include "nat/nat.h"
#include "nat/nat_int.h"

namespace value {

using Nat = nat::Nat;
using Integer = nat::Int;

Integer integerOf(int64_t v);
Integer integerOf(Nat magnitude, bool negative = false);
// The value of a 128-bit product or join.
Integer integerOfWide(__int128 v);
inline bool isZero(const Integer &x) { return x.magnitude.empty(); }
// -1, 0 or 1.
inline int sign(const Integer &x) { return x.magnitude.empty() ? 0 : x.negative ? -1 : 1; }
int compare(const Integer &a, const Integer &b);
Integer sub(const Integer &a, const Integer &b);
// The quotient rounded toward zero and the remainder with the sign of a; b not zero.
void divmod(const Integer &a, const Integer &b, Integer &q, Integer &r);
// a / b when b divides a (b not zero).
Integer divideExactly(const Integer &a, const Integer &b);
// The value when it fits in 64 bits.
bool toInt64(const Integer &x, int64_t &v);

// Natural helpers the rationals share: a / d (d not zero, 1 costs nothing); a mod d for a
// much longer than d, a block of limbs at a time so that each partial quotient stays short
// (the long division then costs the length of a times that of d); and the gcd taken first of
// the shorter number with the longer one's remainder by it, so that a long number against a
// short one costs that division rather than a long gcd.
Nat quotientOf(const Nat &a, const Nat &d);
Nat remainderOf(const Nat &a, const Nat &d);
Nat gcdOf(const Nat &a, const Nat &b);
// The least common multiple of two non-zero naturals (1 costs nothing).
Nat lcmOf(const Nat &a, const Nat &b);

}  // namespace value
