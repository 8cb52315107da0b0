// Elementary functions in fixed point on limb naturals, each with a known bound on its
// error, and the choice of the last printed digit from that bound.
//
// A value is a decimal of the value layer: magnitude / 10^scale with a sign, and the radius
// of its error in units of the scale. The kernels answer within kKernelError units of the
// scale they are asked for; the text functions retry with more guard digits whenever that
// radius leaves the last printed digit open, so the printed digits are the true ones
// (rounded half up or cut, as the caller asks).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "nat/nat.h"
#include "nat/nat_int.h"
#include "value/decimal.h"

namespace realfn {

using value::Decimal;

constexpr uint64_t kKernelError = 1000;

// ---- sums of series by binary splitting (binary_splitting.cpp) ----
// e^(a / 10^d) for 0 <= a / 10^d <= 1, at the scale (d <= scale); e itself is one sum of 1/k!.
nat::Nat expOfRatio(const nat::Nat &a, size_t d, size_t scale);
// e^(p/q) for a rational p/q >= 0 (q > 0) at the scale, within a few units, or e^(-p/q) with
// `reciprocal` (the sum's quotient turned over: one division); the sum takes as many terms as
// p/q asks for, so a large p/q makes a long sum.
nat::Nat expOfRational(const nat::Nat &p, const nat::Nat &q, size_t scale, bool reciprocal = false);
// e at the scale from its own sum of 1/k!, whose terms need no numerators.
nat::Nat eSeries(size_t scale);
// sin and cos of a / 10^d for 0 <= a / 10^d <= 1.5, at the scale (d <= scale); without
// `wantCosine` the cosine's series is not summed (cosine is left zero).
void sinCosOfRatio(const nat::Nat &a, size_t d, size_t scale, nat::Nat &sine, nat::Nat &cosine,
                   bool wantCosine = true);
// atanh(1/q) for an integer q from 2 to 10^4, at the scale.
nat::Nat atanhOfInverse(uint64_t q, size_t scale);
// The sum of weight * atanh(1/q) over the terms (q from 2 to 10^4, weights below 10^4 in
// magnitude) at the scale; zero where the sum is not positive.
struct AtanhTerm {
    int64_t weight;
    uint64_t q;
};
nat::Nat atanhSum(std::initializer_list<AtanhTerm> terms, size_t scale);

// ---- fixed-point helpers (real_elementary.cpp) ----
nat::Nat shiftDown(const nat::Nat &x, size_t digits);  // floor(x / 10^digits)
nat::Nat mulScaled(const nat::Nat &a, const nat::Nat &b, size_t scale);
nat::Nat divScaled(const nat::Nat &a, const nat::Nat &b, size_t scale);
// The same within a few units, cheaper for long operands (the series' last division).
nat::Nat divScaledNear(const nat::Nat &a, const nat::Nat &b, size_t scale);
double leadingLog10(const nat::Nat &x);               // log10 of the value, roughly; -inf for zero

// ---- constants ----
nat::Nat ln2At(size_t scale);
// ln 2 from its own series, at the scale, nothing kept.
nat::Nat ln2Series(size_t scale);
nat::Nat ln10At(size_t scale);
nat::Nat ln5over4At(size_t scale);
// pi at the scale from its own series (Chudnovsky's), within a few units.
nat::Nat piSeries(size_t scale);
// pi cut at the scale: the stored decimals, and past them the series (within a unit of the
// cut); false past kMaxPiDecimals.
bool piAt(size_t scale, nat::Nat &pi);
size_t storedPiDecimals();
// The decimals of pi that the engine computes at most: the reduction of an angle takes as many
// more than the precision as the angle has integer digits.
constexpr size_t kMaxPiDecimals = 300000;
// Drops the values the calling thread keeps for later calls (each thread keeps its own), so
// that its next call computes them afresh (the benchmarks time a first call this way).
void forgetKeptConstants();

// ---- short rationals near a decimal ----
// |x| = p/q + r / (q 10^X), X the scale of x: a short rational and what is left of |x| beyond it.
struct NearRational {
    nat::Nat p, q;
    nat::Int r;
};
// |x| itself as p/q in lowest terms (r zero) when it has at most thirty decimals past its last
// non-zero one; false otherwise, and for zero.
bool shortDecimal(const Decimal &x, NearRational &out);
// The convergent p/q of |x|'s continued fraction with the smallest q (below 10^8) that holds
// |x|'s first thirty decimals, and the rest r; false when none does, |x| is zero or its integer
// part passes a word.
bool convergentNear(const Decimal &x, NearRational &out);
// log10 of the rest r / (q 10^scale); -inf where it is zero.
double restLog10(const NearRational &c, size_t scale);

// ---- functions ----
// e at the scale.
nat::Nat eAt(size_t scale);
// e^x at the scale; the caller makes the scale large enough for the integer digits.
nat::Nat expAt(const Decimal &x, size_t scale);
// ln(m * 10^e) for a mantissa m in [1, 10) given at the scale.
Decimal lnAt(const nat::Nat &mantissa, int64_t exponent, size_t scale);
// sin and cos of t for 0 <= t <= 1.5 (t at the scale). Without `wantCosine` the cosine may be
// left zero (where the sine needs none of it: an angle of one piece, as sin(1)).
void sinCosAt(const nat::Nat &t, size_t scale, nat::Nat &sine, nat::Nat &cosine, bool wantCosine = true);

// ---- the printed text ----
enum class LastDigit { Rounded, Cut };

// The text with exactly `decimals` decimals (none and no point for 0), when every value
// within the radius gives the same text; a zero is written without a sign.
bool decideText(const Decimal &x, size_t decimals, LastDigit mode, std::string &out);

// Asks `compute` for approximations with 16, 32, 64 ... guard digits until the text is
// decided. `compute` returns false when it cannot go further (pi too short); then the
// best approximation so far is printed. False when not even the first one was possible.
bool decideWithGuards(size_t decimals, LastDigit mode, const std::function<bool(size_t, Decimal &)> &compute,
                      std::string &out);

}  // namespace realfn
