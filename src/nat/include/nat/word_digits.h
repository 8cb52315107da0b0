// The decimal digits of words, and the division of two words by one that makes them: a
// word's digits two at a time from a table and eight at a time in lanes, a 128-bit natural's
// by chunks of nineteen digits taken off with a reciprocal of 10^19 rather than a division.
// The exact matrices and the linear programs' tableaux write most of their answers so.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nat {

// 10^k for k below 20, every power of ten a word holds.
inline constexpr uint64_t kPowersOfTen[20] = {1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u,
                                              1000000000u, 10000000000u, 100000000000u, 1000000000000u,
                                              10000000000000u, 100000000000000u, 1000000000000000u,
                                              10000000000000000u, 100000000000000000u, 1000000000000000000u,
                                              10000000000000000000u};

// (high 2^64 + low) / d for high below d, and the remainder: one division instruction where
// there is one (a 128-bit quotient would call the library's general division).
uint64_t divideWide(uint64_t high, uint64_t low, uint64_t d, uint64_t &rest);

// The reciprocal floor((2^128 - 1) / d) - 2^64 of d with its top bit set, with which
// divideByReciprocal takes (high 2^64 + low) / d for high below d, and the remainder, in two
// multiplications and at most two corrections (Moller and Granlund's division by an invariant
// word), where a division instruction costs several times as much.
uint64_t reciprocalOf(uint64_t d);
uint64_t divideByReciprocal(uint64_t high, uint64_t low, uint64_t d, uint64_t reciprocal, uint64_t &rest);
// x mod m for m not zero, shift the count of m's leading zero bits and `reciprocal` that of
// m 2^shift.
uint64_t remainderByReciprocal(unsigned __int128 x, uint64_t m, int shift, uint64_t reciprocal);

// The number of decimal digits of v (1 for 0).
size_t digitCount(uint64_t v);
// The `count` decimal digits (at most 20) of v below 10^count, leading zeros written, at out.
void writeDigits(uint64_t v, size_t count, char *out);

// The digits of m at out (room for 39), without leading zeros ("0" for 0); their count.
size_t wideDigits(unsigned __int128 m, char *out);

}  // namespace nat
