// The helpers that the parts of the exact kernel share: sizes of coefficients, the bounds
// of one result, and lowest terms.
#pragma once

#include <cstdint>
#include <vector>

#include "exact_kernel.h"

namespace polyn::exact::detail {

inline bool isZero(const Int &x) { return x.magnitude.empty(); }
// log10 of n from its top limbs (0 for zero).
double log10Of(const nat::Nat &n);
// The largest log10Of of the coefficients (0 for none).
double maxLog10(const std::vector<Term> &terms);
size_t maxLimbs(const std::vector<Term> &terms);
// Highest exponent minus lowest, of terms in descending order (at least one).
uint64_t span(const std::vector<Term> &terms);
// Whether a result of `terms` coefficients of up to `digits` digits, over a common
// denominator of `denominatorDigits` digits, may be written: integers up to the digit
// bounds; fractions also up to the bound of the fraction powers, and with the gcd that
// reduces each one (quadratic in its length) within a few seconds for all of them.
bool fitsResult(double terms, double digits, double denominatorDigits);
// Divides the denominator and every numerator by their common factor.
void reduceContent(QPoly &p);
// The terms of a * b below the exponent `below`, over the product of the denominators (not
// reduced): a working product of a division, whose results are bounded where they are made.
// It is bounded only by what one long product (or the pairs of a term-by-term one) may take.
Status productBelow(const QPoly &a, const QPoly &b, int64_t below, QPoly &out);
// Whether b divides a (integer polynomials) with nothing left, as the long division read from
// the top finds it, after a look at their images modulo a prime that rules out most others:
// false also where that division does not take them (b of degree 0, a of a lower degree, a
// quotient far sparser than its slots) or refuses their sizes.
bool dividesWithoutRemainder(const std::vector<Term> &a, const std::vector<Term> &b);
// Adds to what exactWorkDone tells.
void countWork(double work);
// The gcd of the coefficients' magnitudes (0 for no terms): in words while they are single
// limbs, and done as soon as it is 1.
nat::Nat content(const std::vector<Term> &terms);

}  // namespace polyn::exact::detail
