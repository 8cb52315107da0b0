// Products and powers of polynomials in several variables on packed monomials: each term's exponents
// packed into one machine word, like terms found by a hash of that word, coefficients in
// machine words (or in limbs once they outgrow them). The road gives the very list that
// repeated squaring by term-list products gives, terms in the same order of first appearance,
// so that the written answer is the same; it applies to integer coefficients and small
// non-negative integer exponents only.
#pragma once

#include <cstdint>

#include "polynomial/multipolyn.h"

namespace multipolyn {

// Bits of the word that hold a monomial: the exponent fields of every variable plus one
// presence bit a variable (a factor x^0 is part of the term's key). The word's top bit
// stays clear: the table of terms marks its empty places with it.
constexpr unsigned kPackedKeyBits = 63;

// list^n for n >= 2 by repeated squaring, with the general road's refusals at each product.
// False when the list does not fit the packed road (the general road applies); `result` then
// stays untouched. The result may be a message list, or null when memory runs out.
bool packedPower(const poly_pt *list, int32_t n, poly_pt *&result);

// a b as the term-list product gives it (multipolyn_multiply), for lists of integer
// coefficients and small non-negative integer exponents: refused from the sizes before any work
// when a term of it could pass two million characters or its terms about two million in all.
// False when the lists do not fit the packed road; `result` then stays untouched.
bool packedProduct(const poly_pt *a, const poly_pt *b, poly_pt *&result);

// The same product on the term lists: the road for every other pair of lists (non-null).
poly_pt *productByTerms(const poly_pt *a, const poly_pt *b);

// The same power by repeated term-list products: the road for every other list.
poly_pt *powerByProducts(poly_pt *list, int32_t n);

}  // namespace multipolyn
