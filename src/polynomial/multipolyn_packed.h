// Powers of polynomials in several variables on packed monomials: each term's exponents
// packed into one machine word, like terms found by a hash of that word, coefficients in
// machine words (or in limbs once they outgrow them). The road gives the very list that
// repeated squaring by term-list products gives, terms in the same order of first appearance,
// so that the written answer is the same; it applies to integer coefficients and small
// non-negative integer exponents only.
#pragma once

#include <cstdint>

#include "multipolyn.h"

namespace multipolyn {

// Bits of the word that hold a monomial: the exponent fields of every variable plus one
// presence bit a variable (a factor x^0 is part of the term's key). The word's top bit
// stays clear: the table of terms marks its empty places with it.
constexpr unsigned kPackedKeyBits = 63;

// list^n for n >= 2 by repeated squaring, with the general road's refusals at each product.
// False when the list does not fit the packed road (the general road applies); `result` then
// stays untouched. The result may be a message list, or null when memory runs out.
bool packedPower(const poly_pt *list, int32_t n, poly_pt *&result);

// The same power by repeated term-list products: the road for every other list.
poly_pt *powerByProducts(poly_pt *list, int32_t n);

}  // namespace multipolyn
