// The evaluator's door for every caller above the polynomials (polynomial/infix_door.cpp): the
// driver (expr/) with the polynomial roads, which live here above it.
#pragma once

#include <cstdint>
#include <string>

#include "expr/evaluation.h"

class BigNumber;

// The value of the infix text `e` in `v`, by the engine's settings and the flags' mode bits.
void EvalInfixExprNoOutput(BigNumber &bn, const std::string &e, std::string &v, int32_t flags,
                           PolynRoad road = PolynRoad::ByDeclaredNames);

// The binomial of two texts that are no digit texts, written as a quotient of factorials; its
// n - k is computed through the door (polynomial/binomial_text.cpp).
std::string expand_factorial_expr(BigNumber &bn, const std::string &n, const std::string &k);
