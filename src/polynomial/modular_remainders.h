// Remainders and gcds of integer polynomials from their images modulo word-sized primes.
//
// The subresultant remainder sequence of two integer polynomials, found from its images
// modulo many word-sized primes: the degree and the leading coefficient of every member and
// the whole last member, exact. The coefficients of every member are determinants of the
// Sylvester matrix's minors, so their size is known beforehand (Hadamard's bound), while
// the members computed over the integers grow step by step at a cost that rises with the
// fourth power of the degree.
#pragma once

#include <cstdint>
#include <vector>

#include "exact_kernel.h"

namespace polyn::exact {

struct SubresultantSequence {
    std::vector<int64_t> degrees;  // of every non-zero member, the two operands first
    std::vector<Int> leading;      // the leading coefficient of each
    std::vector<Term> last;        // the last non-zero member, descending, no zero term
};

// Whether b may divide a (integer polynomials, deg b >= 1): false when the remainder of their
// images modulo a word prime that keeps b's degree is not zero, which it is when b divides a;
// true also where no image is taken (an exponent below 0, a degree past the dense ones).
bool mayDivide(const std::vector<Term> &a, const std::vector<Term> &b);

// The quotient of the long division of a by b (integer polynomials, deg a >= deg b >= 1) when
// it has integer coefficients, found from its images modulo word primes and proved by one exact
// product: q and r with a = b q + r, deg r < deg b. false when the quotient is no integer
// polynomial (its leading coefficient shows most), when its images do not settle within the
// primes that the operands' sizes call for, or when an operand is not dense enough for images;
// the caller then has another road, and q and r are left empty.
bool integerQuotient(const std::vector<Term> &a, const std::vector<Term> &b, std::vector<Term> &q,
                     std::vector<Term> &r);

// Whether the quotient of the long division of a by b (integer polynomials, deg a >= deg b >= 1,
// exponents at least 0) times `scale` (a positive integer: the divisor's own denominator) would
// pass the bounds of one result, found from lower bounds of its size taken modulo word-sized
// powers of the primes of b's leading coefficient L before any step of the division: each
// coefficient k places below the top is P_k / L^(k+1) for an integer P_k, so its denominator in
// lowest terms holds p^((k+1) v_p(L) - v_p(P_k) - v_p(scale)), and P_k modulo p^J tells v_p(P_k)
// where it is below J; a P_k that is not zero there is a term the division writes. true only
// where the digits of those denominators pass the result's digits or those terms pass the
// quotient's: the steps of the division would be refused there too, after their work.
bool quotientPastBounds(const std::vector<Term> &a, const std::vector<Term> &b, const nat::Nat &scale);

// The sequence S(1) = a, S(2) = b, S(k+1) = prem(S(k-1), S(k)) / (g h^delta) with g and h
// carried as Collins and Brown carry them, up to the first zero member. a and b descending,
// no zero term, every exponent at least 0, deg a >= deg b >= 1. tooBig, before any large
// work, when the images would cost more than the bound of one operation; the caller then
// has another road.
Status subresultantSequence(const std::vector<Term> &a, const std::vector<Term> &b, SubresultantSequence &out);

// The gcd of two integer polynomials made primitive with a positive leading coefficient, from
// its images modulo word primes (Brown's dense modular gcd): each image is the monic gcd
// modulo one prime, scaled by the gcd of the leading coefficients, and the images of the
// lowest degree are joined once their primes pass twice the Mignotte bound of its
// coefficients. A join that does not divide both operands came from primes that all had a
// larger gcd, and more primes are taken. a and b descending, no zero term, every exponent at
// least 0. tooBig, before any large work, when the images would cost more than the bound of
// one operation, or when no prime settles it within a bound of tries; `out` is then untouched
// (it may be an operand).
Status primitiveGcd(const std::vector<Term> &a, const std::vector<Term> &b, std::vector<Term> &out);

}  // namespace polyn::exact
