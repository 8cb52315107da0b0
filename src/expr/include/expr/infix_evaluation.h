// The evaluation driver below the polynomials. EvalInfixExprNoOutput, the door for every caller
// above them, lives with the polynomial road (polynomial/infix_door.h) and hands that road to this
// driver; the folders below the polynomials call the driver without it.
#pragma once

#include <cstdint>
#include <string>

#include "BigNumber.h"
#include "expr/evaluation.h"

namespace expr {

// The road of a text that is no number when the flags carry kPolynBit. It runs under the
// driver's nesting guard with the engine's expression holding the normalised text, and
// answers the value text.
using PolynomialRoad = std::string (*)(BigNumber &engine, PolynRoad road);

// EvalInfixExprNoOutput with the polynomial road given. Without one the bit kPolynBit is not
// read: a text that is no number takes the symbolic road, as it does without the bit.
void evaluateInfix(BigNumber &engine, const std::string &text, std::string &value, int32_t flags,
                   PolynomialRoad polynomial = nullptr,
                   PolynRoad road = PolynRoad::ByDeclaredNames);

}  // namespace expr
