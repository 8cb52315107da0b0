// Exact division and the greatest common divisor of polynomials in several variables whose
// coefficients are numbers: the lists are read into sparse polynomials (exponent vectors over
// the variables they name, rational coefficients), computed on, and written back as lists.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "polynomial/multipolyn.h"
#include "value/rational.h"

namespace multipolyn::algebra {

// Exponents of a monomial, one per variable of the computation's frame.
using Exponents = std::vector<int64_t>;

// Terms in descending lexicographic order of their exponents, the frame's first variable
// (the main one when present) weighing most; no zero coefficient; no terms is zero.
struct Poly {
    std::map<Exponents, value::Rational, std::greater<Exponents>> terms;
    bool isZero() const { return terms.empty(); }
};

// The variables of one computation: the registry indices its lists name, ascending.
struct Frame {
    std::vector<int64_t> indices;
    // Takes in the variables a list names.
    void gather(const poly_pt *list);
};

enum class Status { ok, notNumbers, tooBig, exponentRange, notDivisible };

// The list as a polynomial of the frame (which holds its variables); notNumbers for a
// coefficient that is no number or an exponent that is no integer from 0 up.
Status fromList(const poly_pt *list, const Frame &frame, Poly &out);
// The normalised list, terms in the polynomial's order; the zero polynomial is the constant 0.
poly_pt *toList(const Poly &p, const Frame &frame);

// a / b when b divides a (b not zero); notDivisible otherwise.
Status divide(const Poly &a, const Poly &b, Poly &quotient);
// a = q b + r (b not zero), no term of r divisible by the leading term of b: the leading
// terms divided as long as they divide, the others passed to the remainder.
Status divideWithRemainder(const Poly &a, const Poly &b, Poly &quotient, Poly &remainder);
// The gcd of the polynomials: the gcd of their contents times the gcd of their primitive
// parts, its leading coefficient positive (as the gcd of one variable is made); zero
// polynomials change nothing, and the gcd of none but zeros is zero.
Status gcd(const std::vector<Poly> &operands, Poly &g);

}  // namespace multipolyn::algebra
