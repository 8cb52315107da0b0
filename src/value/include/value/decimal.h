// The decimal that carries its error, as ball arithmetic keeps it: a midpoint
// ±magnitude / 10^scale and a radius in units of the same scale, the true value lying within
// radius / 10^scale of the midpoint. An exact decimal has radius zero; each operation that
// cuts digits widens the radius by what it cut, so the bound of a result comes from its
// operands rather than from a ledger kept beside them.
#pragma once

#include <cstddef>

#include "value/rational.h"

namespace value {

struct Decimal {
    Nat magnitude;
    size_t scale = 0;
    bool negative = false;  // never set for a zero midpoint
    Nat radius{};           // empty: exact
};

inline bool isExact(const Decimal &x) { return x.radius.empty(); }
Decimal negated(Decimal x);
// The same value at another scale: exact upward, cut toward zero downward (the cut adds one
// unit to the radius when it drops a non-zero digit, and the radius is rounded up).
Decimal rescaled(const Decimal &x, size_t scale);
// a + b at the larger of the two scales; the radii add.
Decimal sum(const Decimal &a, const Decimal &b);
Decimal difference(const Decimal &a, const Decimal &b);
// a b at `scale`: the midpoints' product cut there, the radius |a| rb + |b| ra + ra rb
// rounded up, plus the cut.
Decimal product(const Decimal &a, const Decimal &b, size_t scale);
// The nearest decimal below |x| at the scale, with radius one unit unless it is x itself.
Decimal decimalOf(const Rational &x, size_t scale);
// The midpoint, and the ends of the ball, as exact rationals.
Rational midpoint(const Decimal &x);
Rational lowerEnd(const Decimal &x);
Rational upperEnd(const Decimal &x);

}  // namespace value
