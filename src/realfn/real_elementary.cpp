// Exponential, logarithm, sine and cosine in fixed point, by the bit-burst method: the
// argument is cut into pieces of 9, 18, 36, ... digits, and each piece, a short rational,
// is summed by binary splitting; the pieces are combined by e^(a+b) = e^a e^b and the
// angle-addition formulas. The logarithm runs the same pieces backwards: it divides its
// argument by e^r for ever longer approximations r of its own logarithm until what is left
// is 1 to the scale.
// ln 10 and ln 5/4 (and ln 2 where they are kept already) come from one basis of three series,
//   ln 2  = 14 atanh(1/31) + 10 atanh(1/49) +  6 atanh(1/161)
//   ln 10 = 46 atanh(1/31) + 34 atanh(1/49) + 20 atanh(1/161)
//   ln 5/4 = 4 atanh(1/31) +  4 atanh(1/49) +  2 atanh(1/161)
// and ln 2 asked alone from series that converge faster and need one division in all,
//   ln 2 = 18 atanh(1/26) - 2 atanh(1/4801) + 8 atanh(1/8749).
#include "realfn/real_elementary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "globals.h"
#include "nat/nat_int.h"
#include "per_thread.h"
#include "value/text.h"

namespace realfn {

using nat::Nat;

Nat shiftDown(const Nat &x, size_t digits) { return nat::shift_decimal_down(x, digits); }

Nat mulScaled(const Nat &a, const Nat &b, size_t scale) { return shiftDown(nat::mul(a, b), scale); }

Nat divScaled(const Nat &a, const Nat &b, size_t scale) {
    Nat q, r;
    nat::divmod(nat::shift_decimal(a, scale), b, q, r);
    return q;
}

Nat divScaledNear(const Nat &a, const Nat &b, size_t scale) { return nat::divide_near(nat::shift_decimal(a, scale), b); }

double leadingLog10(const Nat &x) {
    if (x.empty()) return -std::numeric_limits<double>::infinity();
    double lead = 0;
    size_t n = std::min<size_t>(x.size(), 3);
    for (size_t i = 0; i < n; i++) lead = lead * double(nat::BASE) + double(x[x.size() - 1 - i]);
    return std::log10(lead) + double(nat::LIMB_DIGITS) * double(x.size() - n);
}

namespace {

// The three arctangents behind ln 2, ln 10 and ln 5/4, kept at the largest scale asked
// for so far: a smaller scale is a cut of them. Each thread keeps its own (the window's
// worker computes beside the tests' threads and other calculators), and lets go of them with
// the other work arrays between computations.
struct LogBasis {
    size_t scale = 0;
    Nat a31, a49, a161;
    size_t heldBytes() const { return (a31.capacity() + a49.capacity() + a161.capacity()) * sizeof(nat::Limb); }
};

LogBasis &keptBasis() { return perThread<LogBasis>(); }

// A constant past its stored decimals, kept like the basis: ln 2 from its own series, and pi
// (with four decimals more than its scale).
struct KeptConstant {
    size_t scale = 0;
    Nat value;
    size_t heldBytes() const { return value.capacity() * sizeof(nat::Limb); }
};
struct KeptLn2 : KeptConstant {};
struct KeptPi : KeptConstant {};

KeptLn2 &keptLn2() { return perThread<KeptLn2>(); }

KeptPi &keptPi() { return perThread<KeptPi>(); }

// A kept value is replaced only once its successor is whole: a stop (or memory that runs out)
// inside a series leaves the kept one as it was, never a raised scale over an older value.
const LogBasis &logBasis(size_t scale) {
    LogBasis &basis = keptBasis();
    if (basis.scale < scale) {
        LogBasis grown;
        grown.scale = std::max(scale, basis.scale * 3 / 2);  // grow geometrically
        grown.a31 = atanhOfInverse(31, grown.scale);
        grown.a49 = atanhOfInverse(49, grown.scale);
        grown.a161 = atanhOfInverse(161, grown.scale);
        basis = std::move(grown);
    }
    return basis;
}

Nat logCombination(size_t scale, uint32_t c31, uint32_t c49, uint32_t c161) {
    size_t s = scale + 2;  // the cut and the weights stay below one unit of the answer
    const LogBasis &b = logBasis(s);
    size_t drop = b.scale - s;
    Nat x = shiftDown(b.a31, drop), y = shiftDown(b.a49, drop), z = shiftDown(b.a161, drop);
    nat::mul_small(x, c31);
    nat::mul_small(y, c49);
    nat::mul_small(z, c161);
    return shiftDown(nat::add(nat::add(x, y), z), 2);
}

// The digits of t (t < 10 at the scale) as one integer digit and `scale` decimals.
std::string digitsOf(const Nat &t, size_t scale) { return nat::to_decimal(t, scale + 1); }

// The pieces of the argument: decimals (0, 9], (9, 18], (18, 36], ... as a / 10^d; the
// first piece also takes the integer digit.
template <typename Use> void forEachPiece(const Nat &t, size_t scale, Use use) {
    std::string digits = digitsOf(t, scale);
    size_t done = 0;
    for (size_t d = 9;; d *= 2) {
        size_t upto = std::min(d, scale);
        std::string piece = done == 0 ? digits.substr(0, 1 + upto) : digits.substr(1 + done, upto - done);
        Nat a = nat::from_decimal(piece);
        if (!a.empty()) use(a, upto);
        done = upto;
        if (done >= scale) break;
    }
}

// e^t for 0 <= t < 1 at the scale.
Nat expOfSmall(const Nat &t, size_t scale) {
    Nat value = nat::pow10(scale);
    forEachPiece(t, scale, [&](const Nat &a, size_t d) { value = mulScaled(value, expOfRatio(a, d, scale), scale); });
    return value;
}

size_t digitCount(uint64_t v) {
    size_t n = 1;
    while (v >= 10) {
        v /= 10;
        n++;
    }
    return n;
}

}  // namespace

void forgetKeptConstants() {
    keptBasis() = LogBasis{};
    keptLn2() = KeptLn2{};
    keptPi() = KeptPi{};
}

Nat ln2Series(size_t scale) { return atanhSum({{18, 26}, {-2, 4801}, {8, 8749}}, scale); }

Nat ln2At(size_t scale) {
    KeptLn2 &kept = keptLn2();
    if (kept.scale < scale && keptBasis().scale >= scale + 2) return logCombination(scale, 14, 10, 6);
    if (kept.scale < scale) {
        size_t s = std::max(scale, kept.scale * 3 / 2);  // grow geometrically
        kept.value = ln2Series(s);  // the series first: the scale is raised only with its value
        kept.scale = s;
    }
    return shiftDown(kept.value, kept.scale - scale);
}
Nat ln10At(size_t scale) { return logCombination(scale, 46, 34, 20); }
Nat ln5over4At(size_t scale) { return logCombination(scale, 4, 4, 2); }

size_t storedPiDecimals() { return __pi__.size() - 2; }

bool piAt(size_t scale, Nat &pi) {
    if (scale <= storedPiDecimals()) {
        pi = nat::from_decimal("3" + __pi__.substr(2, scale));
        return true;
    }
    if (scale > kMaxPiDecimals) return false;
    KeptPi &kept = keptPi();
    if (kept.scale < scale) {
        const size_t s = std::min(kMaxPiDecimals, std::max(scale, kept.scale * 3 / 2));  // grow geometrically
        kept.value = piSeries(s + 4);  // as ln 2's: the series first, then the scale
        kept.scale = s;
    }
    pi = shiftDown(kept.value, kept.scale + 4 - scale);
    return true;
}

Nat eAt(size_t scale) { return eSeries(scale); }

namespace {

// A rational p/q takes the series of e^(p/q) itself, by binary splitting (as e does), where the
// sum's denominator stays within this many times the scale's digits; beyond, the argument's
// digits go in pieces (the bit-burst below), each a sum of its own.
constexpr double kRationalSumWidth = 8;
// Arguments up to this size may take the rational sum: its terms grow with the argument.
constexpr double kRationalSumMaxArgument = 4096;
// A continued fraction's convergent stands for a number when it holds the number's first
// kConvergentDigits digits after the point, its denominator below kMaxConvergentDenominator.
constexpr int kConvergentDigits = 30;
constexpr uint64_t kMaxConvergentDenominator = 100000000;

// The integer and the first kConvergentDigits digits after the point of |x|, false when the
// integer is past a word.
bool leadingDigits(const Decimal &x, uint64_t &whole, unsigned __int128 &digits) {
    Nat w = shiftDown(x.magnitude, x.scale);
    if (!nat::to_u64(w, whole)) return false;
    Nat fraction = nat::sub(x.magnitude, nat::shift_decimal(w, x.scale));
    fraction = x.scale >= size_t(kConvergentDigits) ? shiftDown(fraction, x.scale - kConvergentDigits)
                                                     : nat::shift_decimal(fraction, kConvergentDigits - x.scale);
    digits = 0;
    for (size_t i = fraction.size(); i-- > 0;) digits = digits * nat::BASE + fraction[i];
    return true;
}

// The convergent h/k (k below kMaxConvergentDenominator) of the continued fraction of
// F = digits / 10^30 with the smallest k that holds F's digits, |F 10^30 k - h 10^30| <= k; false
// when none does.
bool convergentOf(unsigned __int128 digits, uint64_t &h, uint64_t &k) {
    using U = unsigned __int128;
    U one = 1;
    for (int i = 0; i < kConvergentDigits; i++) one *= 10;
    U num = digits, den = one;  // F = num / den, and its complete quotients after
    U h1 = 1, h0 = 0, k1 = 0, k0 = 1;  // the two convergents before
    for (int steps = 0; steps < 64; steps++) {
        U a = num / den, rest = num - a * den;
        U hn = a * h1 + h0, kn = a * k1 + k0;
        if (kn >= kMaxConvergentDenominator) return false;
        U lhs = digits * kn, rhs = hn * one;
        if ((lhs > rhs ? lhs - rhs : rhs - lhs) <= kn) {
            h = uint64_t(hn);
            k = uint64_t(kn);
            return true;
        }
        if (rest == 0) return false;
        h0 = h1, h1 = hn, k0 = k1, k1 = kn;
        num = den, den = rest;
    }
    return false;
}

}  // namespace

bool shortDecimal(const Decimal &x, NearRational &out) {
    if (x.magnitude.empty()) return false;
    size_t zeroLimbs = 0;
    while (zeroLimbs < x.magnitude.size() && x.magnitude[zeroLimbs] == 0) zeroLimbs++;
    size_t zeros = std::min(x.scale, zeroLimbs * nat::LIMB_DIGITS);
    Nat m = shiftDown(x.magnitude, zeros);
    size_t d = x.scale - zeros;
    for (Nat q; d > 0 && nat::divmod_small(m, 10, q) == 0; d--) m.swap(q);
    if (d > size_t(kConvergentDigits)) return false;
    Nat q = nat::pow10(d), g = nat::gcd(m, q), rest;
    nat::divmod(m, g, out.p, rest);
    nat::divmod(q, g, out.q, rest);
    out.r = nat::Int{};
    return true;
}

bool convergentNear(const Decimal &x, NearRational &out) {
    uint64_t whole, h, k;
    unsigned __int128 digits;
    if (x.magnitude.empty() || !leadingDigits(x, whole, digits) || !convergentOf(digits, h, k)) return false;
    out.q = nat::from_u64(k);
    out.p = nat::add(nat::mul(nat::from_u64(whole), out.q), nat::from_u64(h));
    out.r = nat::add(nat::Int{nat::mul(x.magnitude, out.q), false}, nat::Int{nat::shift_decimal(out.p, x.scale), true});
    return true;
}

double restLog10(const NearRational &c, size_t scale) {
    if (c.r.magnitude.empty()) return -std::numeric_limits<double>::infinity();
    return leadingLog10(c.r.magnitude) - double(scale) - leadingLog10(c.q);
}

namespace {

// The short rational near |x| whose series costs least: |x| itself where it is a short decimal,
// else its convergent; false when neither is near enough for e^(|x|) to be e^(p/q) (1 + d) at
// the scale (d the rest over p/q, whose square the scale no longer sees) or its sum too long.
bool rationalForExp(const Decimal &x, size_t scale, NearRational &out) {
    double lx = leadingLog10(x.magnitude) - double(x.scale);  // log10 |x|
    if (x.magnitude.empty() || lx > std::log10(kRationalSumMaxArgument)) return false;
    double eDigits = std::pow(10.0, lx) * 0.4342944819032518;  // log10 e^|x|
    auto cheap = [&](const Nat &p, const Nat &q) {
        // the digits of the sum's denominator, q^n n!, for its n terms: n the first past the
        // largest term (at |x|) whose term (p/q)^n / n! falls below the scale
        const double lp = leadingLog10(p) - leadingLog10(q), floor = -(double(scale) + eDigits + 3);
        auto logTerm = [&](double n) { return n * lp - std::lgamma(n + 1) / std::log(10.0); };
        double lo = std::ceil(std::pow(10.0, lx)), hi = lo + 1;
        while (logTerm(hi) > floor) hi *= 2;
        while (hi - lo > 1) {
            const double mid = std::floor((lo + hi) / 2);
            (logTerm(mid) > floor ? lo : hi) = mid;
        }
        double digits = hi * leadingLog10(q) + std::lgamma(hi + 1) / std::log(10.0);
        return digits <= kRationalSumWidth * double(scale + 10);
    };
    if (shortDecimal(x, out) && cheap(out.p, out.q)) return true;
    // the rest d = r / (q 10^X): e^|x| d^2 below a hundredth of a unit of the scale
    return convergentNear(x, out) && 2 * restLog10(out, x.scale) + eDigits <= -(double(scale) + 2) &&
           cheap(out.p, out.q);
}

// e^x for an x near a short rational (rationalForExp), at the scale; false for any other x.
bool expOfNearRational(const Decimal &x, size_t scale, Nat &out) {
    NearRational c;
    if (!rationalForExp(x, scale, c)) return false;
    size_t s = scale + 4;
    Nat e = expOfRational(c.p, c.q, s, x.negative);  // e^(p/q), or for a negative x e^(-p/q)
    if (!c.r.magnitude.empty()) {  // e^(+-(p/q + d)) = e^(+-p/q) (1 +- d) at the scale
        Nat part, rest;
        nat::divmod(nat::mul(e, c.r.magnitude), c.q, part, rest);
        part = shiftDown(part, x.scale);
        e = c.r.negative != x.negative ? (nat::compare(e, part) > 0 ? nat::sub(e, part) : Nat{}) : nat::add(e, part);
    }
    out = shiftDown(e, 4);
    return true;
}

}  // namespace

Nat expAt(const Decimal &x, size_t scale) {
    Nat near;
    if (expOfNearRational(x, scale, near)) return near;
    // x = k ln 2 + r with |r| <= ln 2 / 2, e^x = 2^k e^r
    double approx = std::pow(10.0, leadingLog10(x.magnitude) - double(x.scale));
    int64_t k = x.magnitude.empty() ? 0 : int64_t(std::llround(approx / std::log(2.0)));
    if (x.negative) k = -k;
    uint64_t absK = uint64_t(k < 0 ? -k : k);
    // 2^k multiplies the error of e^r: carry its digits as well
    size_t s = scale + 4 + (k > 0 ? size_t(double(k) * 0.30103) + 1 : 0);
    size_t sl = s + digitCount(absK) + 1;
    Nat kln2 = shiftDown(nat::mul(ln2At(sl), nat::from_u64(absK)), sl - s);
    Decimal xs{x.scale <= s ? nat::shift_decimal(x.magnitude, s - x.scale) : shiftDown(x.magnitude, x.scale - s), s,
              x.negative};
    Decimal r = value::sum(xs, Decimal{kln2, s, k > 0});
    Nat er = expOfSmall(r.magnitude, s);
    if (r.negative) er = divScaled(nat::pow10(s), er, s);
    Nat two = nat::from_u64(2);
    if (k >= 0) return shiftDown(nat::mul(er, nat::pow(two, absK)), s - scale);
    Nat q, rem;
    nat::divmod(er, nat::pow(two, absK), q, rem);
    return shiftDown(q, s - scale);
}

Decimal lnAt(const Nat &mantissa, int64_t exponent, size_t scale) {
    // m = 2^j y with y in [0.7, 1.42]; ln(m 10^e) = e ln 10 + j ln 2 + ln y
    size_t s = scale + 4;
    Nat m = nat::shift_decimal(mantissa, 4);
    double md = std::pow(10.0, leadingLog10(m) - double(s));
    uint64_t j = uint64_t(std::llround(std::log2(md)));
    Nat y;
    Nat rem;
    nat::divmod(m, nat::pow(nat::from_u64(2), j), y, rem);
    // the pieces of ln y: r0 from a double, then ever longer cuts of y - 1
    Nat one = nat::pow10(s);
    double yd = std::pow(10.0, leadingLog10(y) - double(s));
    int64_t r0 = std::llround(std::log(yd) * 1e9);
    Decimal total{nat::shift_decimal(nat::from_u64(uint64_t(r0 < 0 ? -r0 : r0)), s - 9), s, r0 < 0};
    auto divideOut = [&](const Nat &a, size_t d, bool negative) {  // y = y / e^(+-a/10^d)
        Nat e = expOfRatio(a, d, s);
        y = negative ? mulScaled(y, e, s) : divScaled(y, e, s);
    };
    if (r0 != 0) divideOut(nat::from_u64(uint64_t(r0 < 0 ? -r0 : r0)), 9, r0 < 0);
    for (size_t d = 18;; d *= 2) {
        Decimal delta = value::sum(Decimal{y, s, false}, Decimal{one, s, true});
        if (d >= s) {  // ln y = (y - 1) - (y - 1)^2 / 2 ..., and (y - 1)^2 is below the scale
            total = value::sum(total, delta);
            break;
        }
        Nat a = shiftDown(delta.magnitude, s - d);
        if (a.empty()) continue;
        divideOut(a, d, delta.negative);
        total = value::sum(total, Decimal{nat::shift_decimal(a, s - d), s, delta.negative});
    }
    uint64_t absE = exponent < 0 ? uint64_t(-exponent) : uint64_t(exponent);
    if (absE > 0) {
        size_t sl = s + digitCount(absE) + 1;
        Nat eln10 = shiftDown(nat::mul(ln10At(sl), nat::from_u64(absE)), sl - s);
        total = value::sum(total, Decimal{eln10, s, exponent < 0});
    }
    if (j > 0) {
        Nat jln2 = ln2At(s);
        nat::mul_small(jln2, nat::Limb(j));
        total = value::sum(total, Decimal{jln2, s, false});
    }
    bool negative = total.negative;
    Nat magnitude = shiftDown(total.magnitude, 4);
    return Decimal{magnitude, scale, negative && !magnitude.empty()};
}

void sinCosAt(const Nat &t, size_t scale, Nat &sine, Nat &cosine, bool wantCosine) {
    size_t s = scale + 4;
    Nat ts = nat::shift_decimal(t, 4);
    // An angle of one piece (its decimals past the first piece zeros) is its piece's sine.
    Nat firstPiece, rest;
    if (!wantCosine && s > 9) {
        nat::divmod(ts, nat::pow10(s - 9), firstPiece, rest);
        if (rest.empty()) {
            Nat ps, pc;
            if (!firstPiece.empty()) sinCosOfRatio(firstPiece, 9, s, ps, pc, false);
            sine = shiftDown(ps, 4);
            cosine.clear();
            return;
        }
    }
    Nat sn, cs = nat::pow10(s);
    forEachPiece(ts, s, [&](const Nat &a, size_t d) {
        Nat ps, pc;
        sinCosOfRatio(a, d, s, ps, pc);
        Nat nextSin = nat::add(mulScaled(sn, pc, s), mulScaled(cs, ps, s));
        Nat cc = mulScaled(cs, pc, s), ss = mulScaled(sn, ps, s);
        cs = nat::compare(cc, ss) >= 0 ? nat::sub(cc, ss) : Nat{};
        sn = nextSin;
    });
    sine = shiftDown(sn, 4);
    cosine = shiftDown(cs, 4);
}

namespace {

// A natural below 2^126 as a number of two words: false for larger ones.
bool belowWideLimit(const Nat &x, unsigned __int128 &value) {
    using Wide = unsigned __int128;
    constexpr Wide kLimit = Wide(1) << 126;
    if (x.size() > 5) return false;
    value = 0;
    for (size_t i = x.size(); i-- > 0;) {
        if (value > (kLimit - x[i]) / nat::BASE) return false;
        value = value * nat::BASE + x[i];
    }
    return true;
}

// decideText on a value and radius below 2^126 each, dropping at most 37 digits, as every short
// line's answer is (the guards take it past a word): the same decision without a number
// allocated. False in `fits` when they are longer. Below 2^126 the sums of the value, its radius
// and half a unit stay below 2^128.
bool decideWordText(const Decimal &v, size_t drop, size_t decimals, LastDigit mode, std::string &out, bool &fits) {
    using Wide = unsigned __int128;
    Wide m = 0, r = 0;
    fits = drop <= 37 && belowWideLimit(v.magnitude, m) && belowWideLimit(v.radius, r);
    if (!fits) return false;
    Wide unit = 1;
    for (size_t k = 0; k < drop; k++) unit *= 10;
    const Wide half = mode == LastDigit::Rounded && drop > 0 ? unit / 2 : 0;
    const Wide lo = m > r ? m - r : 0, hi = m + r;
    const Wide q = (lo + half) / unit;
    if (q != (hi + half) / unit) return false;
    // a value that may lie on either side of zero is decided only when it prints as zero
    if (m <= r && q != 0) return false;
    out.clear();
    if (v.negative && q != 0) out += '-';
    nat::append_decimal_u128(q, out, decimals + 1);
    if (decimals != 0) out.insert(out.end() - std::ptrdiff_t(decimals), '.');
    return true;
}

}  // namespace

bool decideText(const Decimal &v, size_t decimals, LastDigit mode, std::string &out) {
    if (v.scale < decimals) return false;
    size_t drop = v.scale - decimals;
    bool fits = false;
    if (const bool decided = decideWordText(v, drop, decimals, mode, out, fits); fits) return decided;
    Nat half = drop > 0 ? nat::shift_decimal(nat::from_u64(5), drop - 1) : Nat{};
    auto key = [&](const Nat &m) { return shiftDown(mode == LastDigit::Rounded ? nat::add(m, half) : m, drop); };
    Nat lo = nat::compare(v.magnitude, v.radius) > 0 ? nat::sub(v.magnitude, v.radius) : Nat{};
    Nat hi = nat::add(v.magnitude, v.radius);
    Nat q = key(lo);
    if (nat::compare(q, key(hi)) != 0) return false;
    // a value that may lie on either side of zero is decided only when it prints as zero
    if (nat::compare(v.magnitude, v.radius) <= 0 && !q.empty()) return false;
    out.clear();
    value::appendFixed(out, q, decimals, v.negative && !q.empty());
    return true;
}

bool decideWithGuards(size_t decimals, LastDigit mode, const std::function<bool(size_t, Decimal &)> &compute,
                      std::string &out) {
    Decimal best;
    bool have = false;
    for (size_t guard = 16; guard <= 1024; guard *= 2) {
        Decimal next;
        if (!compute(guard, next)) break;
        best = next;
        have = true;
        if (decideText(best, decimals, mode, out)) return true;
    }
    if (!have) return false;
    // Still open after 1024 guard digits (or pi ran out): print the approximation itself.
    best.radius.clear();
    return decideText(best, decimals, mode, out);
}

}  // namespace realfn
