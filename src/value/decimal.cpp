/*
 * Ball arithmetic on Decimal: each operation computes the midpoint exactly at some scale, then
 * cuts it to the scale asked for, widening the radius by the error it brings in and by a unit for
 * any digits the cut drops. cut and cutUp give the truncated and rounded-up quotients by a power
 * of ten, and make keeps a zero midpoint unsigned.
 */
#include "value/decimal.h"

#include <utility>

namespace value {
namespace {

// floor(a / 10^k) and whether a non-zero digit was dropped.
Nat cut(const Nat &a, size_t k, bool &dropped) {
    Nat q = nat::shift_decimal_down(a, k);
    // Shifting the quotient back and comparing tells whether digits were dropped: a = 1234, k = 2
    // gives 12, and 1200 differs, so dropped is set.
    dropped = nat::compare(nat::shift_decimal(q, k), a) != 0;
    return q;
}

// ceil(a / 10^k)
Nat cutUp(const Nat &a, size_t k) {
    bool dropped;
    Nat q = cut(a, k, dropped);
    if (dropped) nat::add_small(q, 1);
    return q;
}

Decimal make(Nat magnitude, size_t scale, bool negative, Nat radius) {
    Decimal d;
    d.negative = negative && !magnitude.empty();
    d.magnitude = std::move(magnitude);
    d.scale = scale;
    d.radius = std::move(radius);
    return d;
}

Rational atScale(const Nat &units, bool negative, size_t scale) {
    return Rational::fraction(nat::make_int(units, negative), nat::pow10(scale));
}

}  // namespace

Decimal negated(Decimal x) {
    x.negative = !x.negative && !x.magnitude.empty();
    return x;
}

Decimal rescaled(const Decimal &x, size_t scale) {
    if (scale >= x.scale) {
        const size_t k = scale - x.scale;
        return make(nat::shift_decimal(x.magnitude, k), scale, x.negative, nat::shift_decimal(x.radius, k));
    }
    const size_t k = x.scale - scale;
    bool dropped;
    Nat m = cut(x.magnitude, k, dropped);
    Nat r = cutUp(x.radius, k);
    // Example: 1.234 exact taken to scale 1 gives midpoint 12 and radius 0 + 1, so 1.2 ± 0.1,
    // which still covers 1.234.
    if (dropped) nat::add_small(r, 1);
    return make(std::move(m), scale, x.negative, std::move(r));
}

Decimal sum(const Decimal &a, const Decimal &b) {
    // the operand of the smaller scale alone is brought to the other's
    if (a.scale < b.scale) return sum(rescaled(a, b.scale), b);
    if (b.scale < a.scale) return sum(a, rescaled(b, a.scale));
    bool negative;
    Nat m = nat::add_signed(a.magnitude, a.negative, b.magnitude, b.negative, negative);
    return make(std::move(m), a.scale, negative, nat::add(a.radius, b.radius));
}

Decimal difference(const Decimal &a, const Decimal &b) { return sum(a, negated(b)); }

Decimal product(const Decimal &a, const Decimal &b, size_t scale) {
    const size_t s = a.scale + b.scale;
    Nat m = nat::mul(a.magnitude, b.magnitude);
    // Exact at scale s first: 1.5 ± 0.1 times exact 2.0 gives 300 and 15·0 + 20·1 + 0 = 20, so
    // 3.00 ± 0.20 before rescaling.
    Nat r = nat::add(nat::add(nat::mul(a.magnitude, b.radius), nat::mul(b.magnitude, a.radius)),
                     nat::mul(a.radius, b.radius));
    return rescaled(make(std::move(m), s, a.negative != b.negative, std::move(r)), scale);
}

Decimal decimalOf(const Rational &x, size_t scale) {
    Nat s1, s2;
    const Nat &num = x.numeratorMagnitude(s1), &den = x.denominatorMagnitude(s2);
    Nat q, r;
    // floor(|num| 10^scale / den): 1/3 at scale 2 gives 33 with remainder 1, so 0.33 ± 0.01; make
    // drops the sign of a zero quotient.
    nat::divmod(nat::shift_decimal(num, scale), den, q, r);
    return make(std::move(q), scale, x.isNegative(), r.empty() ? Nat{} : Nat{1});
}

Rational midpoint(const Decimal &x) { return atScale(x.magnitude, x.negative, x.scale); }

Rational lowerEnd(const Decimal &x) { return midpoint(x) - atScale(x.radius, false, x.scale); }

Rational upperEnd(const Decimal &x) { return midpoint(x) + atScale(x.radius, false, x.scale); }

}  // namespace value
