// Real functions of number texts: powers with fractional exponents, the engine's fallback where
// the exact road (an integer power and its root) would take a power with millions of digits or a
// root of huge degree; sine and cosine of an angle in radians.
#pragma once

#include <string>

#include "realfn/elementary_common.h"
#include "nat/nat.h"
#include "value/decimal.h"

namespace realfn {

// x^(num/den), or x^(-num/den) when `inverse`, for a positive real text x, with `decimals`
// decimals rounded half up (each printed digit the true one). Returns false when the answer
// would have more than maxDigits integer digits.
bool powRational(const std::string &x, const nat::Nat &num, const nat::Nat &den, size_t decimals,
                 double maxDigits, std::string &out, bool inverse = false);

// sin and cos of the unsigned angle x (radians) at the scale, each within a unit of its last
// decimal; false when the stored pi is too short to reduce it. Without `wantCosine` the cosine
// may be left zero.
struct SinCos {
    value::Decimal sine, cosine;
};
bool sinCosOf(const elementary::RealText &x, size_t scale, SinCos &out, bool wantCosine = true);
// sin x, or cos x when `cosine`, of an unsigned real text x (radians) with `decimals` decimals
// rounded half up (each printed digit the true one); false when the stored pi is too short to
// reduce the angle.
bool sinOrCosText(const std::string &x, bool cosine, size_t decimals, std::string &out);

// The principal argument of x + yi (x and y real texts, a sign allowed, not both zero): the angle
// in (-pi, pi] at the scale, within a few units of it; false when the stored pi is too short.
bool argumentAt(const std::string &x, const std::string &y, size_t scale, value::Decimal &angle);

}  // namespace realfn
