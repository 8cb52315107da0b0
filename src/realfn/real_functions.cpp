// x^(p/q) = e^(t), t = (p/q) ln x, and sin and cos of an angle reduced into the first eighth of a
// turn, on the fixed-point kernels of the elementary functions.
//
// Error: ln x comes within kKernelError units of its scale sl; t = L p / q then within
// kKernelError (p/q) + 1 units of sl, which the choice of sl below keeps under a hundredth
// of a unit of the answer's scale s after the magnification by e^t <= 10^intDigits; e^t
// adds its own kKernelError units of s.
#include "realfn/real_functions.h"

#include <algorithm>
#include <cmath>

#include "nat/scaled_root.h"
#include "realfn/elementary_common.h"
#include "realfn/real_elementary.h"

namespace realfn {

namespace {

// x^(a/b) is a root of x^a where b and a are at most this: far cheaper than the logarithm and the
// exponential at every precision.
constexpr uint64_t kMaxRootRoadDegree = 32;

// The exponent num/den as a short rational a/b (both at most kMaxRootRoadDegree) and the rest
// over it, r / (b 10^restScale): num/den itself, or where den divides a power of ten (a decimal
// exponent, 0.333...3), the convergent of that decimal.
bool shortExponent(const nat::Nat &num, const nat::Nat &den, NearRational &out, size_t &restScale) {
    uint64_t a, b;
    auto small = [](const nat::Nat &x, uint64_t &v) { return nat::to_u64(x, v) && v <= kMaxRootRoadDegree; };
    restScale = 0;
    if (small(num, a) && small(den, b)) {
        out = NearRational{num, den, nat::Int{}};
        return true;
    }
    const size_t W = nat::decimal_digits(den);
    nat::Nat g, rest;
    nat::divmod(nat::pow10(W), den, g, rest);  // a quotient of a digit or two where den divides 10^W
    if (!rest.empty()) return false;
    const Decimal exponent{nat::mul(num, g), W, false};
    if (!convergentNear(exponent, out) || !small(out.p, a) || !small(out.q, b)) return false;
    restScale = W;
    return true;
}

}  // namespace

bool powRational(const std::string &x, const nat::Nat &num, const nat::Nat &den, size_t decimals,
                 double maxDigits, std::string &out, bool inverse) {
    elementary::RealText r;
    if (!elementary::splitReal(x, r) || elementary::isZero(r) || nat::is_zero(den)) return false;
    auto zeroText = [&] { out = decimals == 0 ? "0" : "0." + std::string(decimals, '0'); };
    if (nat::is_zero(num)) {
        out = elementary::oneText(decimals);
        return true;
    }
    if (r.integer == "1" && r.fraction.find_first_not_of('0') == std::string::npos) {
        out = elementary::oneText(decimals);
        return true;
    }
    // log10 |log10 x| and the sign of log10 x, from 17 digits of x; near one a double has too
    // few digits for it, so there the logarithm itself is taken, at a scale past x's last digit.
    nat::Nat probe;
    int64_t exponent;
    elementary::mantissaOf(r, 17, probe, exponent);
    double lx = leadingLog10(probe) - 17 + double(exponent);
    bool below = (lx < 0) != inverse;
    double logAbsLx = std::log10(std::fabs(lx));
    if (std::fabs(lx) < 1e-10) {
        size_t s0 = r.integer.size() + r.fraction.size() + 20;
        nat::Nat m;
        elementary::mantissaOf(r, s0, m, exponent);
        Decimal l0 = lnAt(m, exponent, s0);
        if (l0.magnitude.empty()) {
            out = elementary::oneText(decimals);
            return true;
        }
        below = l0.negative != inverse;
        logAbsLx = leadingLog10(l0.magnitude) - double(s0) - std::log10(std::log(10.0));
    }
    double logRatio = leadingLog10(num) - leadingLog10(den);  // log10 (p/q)
    double logDigits = logRatio + logAbsLx;
    if (!std::isfinite(logDigits) || logDigits > 300) {
        if (!below) return false;
        zeroText();
        return true;
    }
    double digits = std::pow(10.0, logDigits) * (below ? -1 : 1);  // log10 of the answer
    if (!(digits <= maxDigits)) return false;
    if (digits < -double(decimals) - 2) {  // below half a unit of the last decimal
        zeroText();
        return true;
    }
    size_t intDigits = digits > 0 ? size_t(digits) + 2 : 0;
    size_t ratioDigits = logRatio > 0 ? size_t(logRatio) + 1 : 0;
    // A short rational exponent a/b + d: x^(a/b) a root, and x^d = 1 + d ln x where (d ln x)^2
    // is below the scale (ln x then needed to the digits that d leaves).
    NearRational shortForm;
    size_t restScale;
    const bool rootRoad = shortExponent(num, den, shortForm, restScale);
    const double restDigits = restLog10(shortForm, restScale) + logAbsLx + std::log10(std::log(10.0));  // log10 |d ln x|
    const nat::Nat m = nat::from_decimal(r.integer + r.fraction);  // x = m / 10^f
    const size_t f = r.fraction.size();
    decideWithGuards(decimals, LastDigit::Rounded, [&](size_t guard, Decimal &a) {
        size_t s = decimals + guard;
        const size_t s1 = s + 4;
        uint64_t p = 0, b = 0;
        if (rootRoad && nat::to_u64(shortForm.p, p) && nat::to_u64(shortForm.q, b) && b * s1 >= f * p &&
            2 * restDigits + double(intDigits) < -(double(s1) + 2)) {
            // x^(+-a/b) 10^s1 = (m^a 10^(b s1 - f a))^(1/b), or the root of 10^(b s1 + f a) / m^a
            const nat::Nat power = nat::pow(m, p);
            nat::Nat y = inverse ? nat::root_scaled(power, b * s1 + f * p, b, true)
                                 : nat::root_scaled(power, b * s1 - f * p, b);
            if (!shortForm.r.magnitude.empty()) {
                // y (1 +- d ln x), d = r / (b 10^restScale): ln x at the digits that reach a unit of y
                const size_t sl = size_t(std::max(30.0, double(s1 + intDigits) + restLog10(shortForm, restScale) + 8));
                nat::Nat mantissa;
                int64_t e;
                elementary::mantissaOf(r, sl, mantissa, e);
                const Decimal l = lnAt(mantissa, e, sl);
                nat::Nat part, rem;
                nat::divmod(nat::mul(nat::mul(y, shortForm.r.magnitude), l.magnitude), shortForm.q, part, rem);
                part = shiftDown(part, restScale + sl);
                const bool down = (shortForm.r.negative != l.negative) != inverse;
                y = down ? (nat::compare(y, part) > 0 ? nat::sub(y, part) : nat::Nat{}) : nat::add(y, part);
            }
            a = Decimal{shiftDown(y, 4), s, false};
            a.radius = nat::from_u64(kKernelError + 1);
            return true;
        }
        size_t sl = s + intDigits + ratioDigits + 8;
        nat::Nat mantissa;
        int64_t e;
        elementary::mantissaOf(r, sl, mantissa, e);
        Decimal l = lnAt(mantissa, e, sl);
        Decimal t{nat::mul(l.magnitude, num), sl, l.negative != inverse};
        nat::Nat q, rem;
        nat::divmod(t.magnitude, den, q, rem);
        t.magnitude = q;
        if (t.magnitude.empty()) t.negative = false;
        a = Decimal{expAt(t, s), s, false};
        a.radius = nat::from_u64(kKernelError + 1);
        return true;
    }, out);
    return true;
}

namespace {

// sin and cos of m quarter turns + sigma t, for m = 0..3, from sin t and cos t; sigma is
// -1 in the odd eighths of the turn (the angle is then measured back from the next eighth).
struct Quadrant {
    bool sineFromSine, sineNegative;
    bool cosineFromSine, cosineNegative;
};

constexpr Quadrant kQuadrants[] = {
    {true, false, false, false},  // sin t, cos t
    {false, false, true, true},   // cos t, -sin t
    {true, true, false, true},    // -sin t, -cos t
    {false, true, true, false},   // -cos t, sin t
};

// X (at scale s) reduced by whole turns and folded into [0, pi/4]: X = 2k pi + j pi/4 + t
// for an even eighth j, (j + 1) pi/4 - t for an odd one. Pi is taken with as many more
// decimals as X has integer digits; false when the stored pi is too short for that.
bool foldAngle(const nat::Nat &X, size_t s, size_t integerDigits, uint64_t &eighth, nat::Nat &t) {
    size_t D = s + integerDigits + 2;
    nat::Nat pi;
    if (!piAt(D, pi)) return false;
    nat::Nat turns, r, j, rest, t4;
    nat::divmod(nat::shift_decimal(X, D - s), nat::add(pi, pi), turns, r);
    nat::mul_small(r, 4);
    nat::divmod(r, pi, j, rest);  // 4r = j pi + rest
    nat::to_u64(j, eighth);
    t4 = eighth % 2 == 1 ? nat::sub(pi, rest) : rest;
    nat::divmod_small(t4, 4, t);
    t = shiftDown(t, D - s);
    return true;
}

}  // namespace

// Angles up to 1.5 (below pi/2) need no pi at all.
bool sinCosOf(const elementary::RealText &x, size_t scale, SinCos &out, bool wantCosine) {
    size_t s = scale + 2;
    nat::Nat X = elementary::toScaled(x, s, false).magnitude, sn, cs;
    Quadrant q = kQuadrants[0];
    bool odd = false;
    if (nat::compare(X, nat::shift_decimal(nat::from_u64(15), s - 1)) <= 0) {
        sinCosAt(X, s, sn, cs, wantCosine);
    } else {
        uint64_t eighth = 0;
        nat::Nat t;
        if (!foldAngle(X, s, x.integer.size(), eighth, t)) return false;
        sinCosAt(t, s, sn, cs);
        odd = eighth % 2 == 1;
        q = kQuadrants[((eighth + (odd ? 1 : 0)) / 2) % 4];
    }
    auto pick = [&](bool fromSine, bool negative) {
        nat::Nat m = shiftDown(fromSine ? sn : cs, 2);
        bool neg = (negative != (fromSine && odd)) && !m.empty();  // sin(-t) = -sin t
        return value::Decimal{m, scale, neg};
    };
    out.sine = pick(q.sineFromSine, q.sineNegative);
    out.cosine = pick(q.cosineFromSine, q.cosineNegative);
    return true;
}

bool sinOrCosText(const std::string &x, bool cosine, size_t decimals, std::string &out) {
    elementary::RealText r;
    elementary::splitReal(x, r);
    auto compute = [&](size_t guard, Decimal &a) {
        SinCos sc;
        if (!sinCosOf(r, decimals + guard, sc, cosine)) return false;
        a = cosine ? sc.cosine : sc.sine;
        a.radius = nat::from_u64(kKernelError);
        return true;
    };
    return decideWithGuards(decimals, LastDigit::Rounded, compute, out);
}

namespace {

// atan t for 0 <= t <= 1 (T = t at the scale) by Newton's steps on sin(a) - t cos(a) from the
// double's angle, the scale doubled at each step: every step squares the error it is handed and
// adds a few units of its own scale. The last scale takes two steps.
nat::Nat arctangentAt(const nat::Nat &T, size_t scale) {
    if (T.empty()) return {};
    size_t s = std::min<size_t>(15, scale);
    const double t = std::pow(10.0, leadingLog10(T) - double(scale));
    nat::Nat a = nat::from_u64(uint64_t(std::llround(std::atan(t) * std::pow(10.0, double(s)))));
    for (int last = 0; last < 2;) {
        const size_t next = std::min(2 * s, scale);
        a = nat::shift_decimal(a, next - s);
        s = next;
        if (s == scale) last++;
        const nat::Nat ts = shiftDown(T, scale - s);
        nat::Nat sine, cosine;
        sinCosAt(a, s, sine, cosine);
        // a += (t cos a - sin a) / (cos a + t sin a)
        const nat::Nat tc = mulScaled(ts, cosine, s), below = nat::add(cosine, mulScaled(ts, sine, s));
        if (below.empty()) break;
        if (nat::compare(tc, sine) >= 0) {
            a = nat::add(a, divScaled(nat::sub(tc, sine), below, s));
        } else {
            const nat::Nat step = divScaled(nat::sub(sine, tc), below, s);
            a = nat::compare(a, step) > 0 ? nat::sub(a, step) : nat::Nat{};
        }
    }
    return a;
}

}  // namespace

bool argumentAt(const std::string &x, const std::string &y, size_t scale, value::Decimal &angle) {
    const bool xNegative = !x.empty() && x[0] == '-', yNegative = !y.empty() && y[0] == '-';
    elementary::RealText rx, ry;
    if (!elementary::splitReal(x.substr(xNegative ? 1 : 0), rx) || !elementary::splitReal(y.substr(yNegative ? 1 : 0), ry))
        return false;
    // both parts exactly, at the scale of the longer fraction
    const size_t common = std::max(rx.fraction.size(), ry.fraction.size());
    const nat::Nat X = elementary::toScaled(rx, common, false).magnitude, Y = elementary::toScaled(ry, common, false).magnitude;
    if (X.empty() && Y.empty()) return false;
    const size_t s = scale + 4;
    nat::Nat pi;
    if (!piAt(s, pi)) return false;
    nat::Nat halfPi;
    nat::divmod_small(pi, 2, halfPi);
    // the angle of |x| + |y| i, in [0, pi/2]: atan of the smaller part over the larger
    const bool steep = nat::compare(Y, X) > 0;
    nat::Nat a = arctangentAt(divScaled(steep ? X : Y, steep ? Y : X, s), s);
    if (steep) a = nat::compare(halfPi, a) > 0 ? nat::sub(halfPi, a) : nat::Nat{};
    if (xNegative) a = nat::compare(pi, a) > 0 ? nat::sub(pi, a) : nat::Nat{};
    angle = value::Decimal{shiftDown(a, 4), scale, yNegative && !a.empty()};
    return true;
}

}  // namespace realfn
