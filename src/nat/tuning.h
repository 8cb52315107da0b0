// The thresholds of the naturals' algorithms, each limb format's together, in one place: where
// one road starts to beat another, measured on the x86-64 machines the program runs on (the
// estimates of nat_mul.cpp and words_mul.cpp choose among the roads above the first ones).
// Lengths count the format's own limbs: a decimal limb holds LIMB_DIGITS digits, a word 64 bits.
#pragma once

#include <cstddef>

namespace nat::tuning {

// ---- decimal limbs (nat.h) ----
// Below this many limbs of the shorter operand the schoolbook takes every product.
inline constexpr size_t LIMB_KARATSUBA_THRESHOLD = 96;
// A division by Newton's reciprocal from this many limbs of divisor and of quotient; reciprocals
// this short by Knuth's algorithm D.
inline constexpr size_t LIMB_NEWTON_DIVISION_THRESHOLD = 40;
inline constexpr size_t LIMB_RECIPROCAL_BASE_CASE = 16;
// The square root by the inverse root from this many limbs of N, whose base case is this short.
inline constexpr size_t LIMB_SQRT_NEWTON_THRESHOLD = 16;
inline constexpr size_t LIMB_INVERSE_ROOT_BASE_CASE = 6;
// Roots of degree 3 and more of at least this many limbs by one Newton step a doubling of their
// digits, each on the root's length only; shorter ones by Newton's iteration on the whole number.
inline constexpr size_t LIMB_ROOT_NEWTON_THRESHOLD = 2;
// The binomial C(n, k) (k <= n/2) from the exponents of the primes up to n from this k on, while
// n is at most this many times k; otherwise as the falling product of its k factors over k!,
// which sieves nothing (measured: the primes are ahead up to n/k near 100 for k = 10^3 and near
// 32 for k = 10^4, and even with the product near k = 16).
inline constexpr size_t BINOMIAL_PRIMES_FROM = 16;
inline constexpr size_t BINOMIAL_SIEVE_RATIO = 32;

// ---- binary words (words.h) ----
// Below this many words of the shorter operand the schoolbook takes every product, below the
// second every square.
inline constexpr size_t WORD_KARATSUBA_THRESHOLD = 28;
inline constexpr size_t WORD_KARATSUBA_SQR_THRESHOLD = 40;
// Below this many words a half gcd finds its quotients by Lehmer's steps on the whole pair, and
// below the second the gcd itself does: a step of Lehmer's moves the pair 64 bits in four passes
// of the row kernels, which up to several hundred words costs less than the products of the
// half gcd.
inline constexpr size_t WORD_HGCD_THRESHOLD = 100;
inline constexpr size_t WORD_GCD_HGCD_THRESHOLD = 600;

}  // namespace nat::tuning
