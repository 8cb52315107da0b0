// Integer k-th roots: floor(N^(1/k)). Square roots of long numbers come from the inverse
// square root by Newton's iteration at doubling precision, which needs no division: a few
// products in all. Other roots take Newton's iteration on the root itself, from the root of
// the upper half of the digits, so each level needs only one or two full-size steps.
#include <algorithm>
#include <cmath>

#include "nat/nat.h"
#include "tuning.h"

namespace nat {
namespace {

// log10 of N, roughly, from its leading digits.
double approxLog10(const Nat &n) {
    std::string t = to_decimal(n);
    size_t lead = std::min(t.size(), size_t(17));
    return std::log10(std::stod(t.substr(0, lead))) + double(t.size() - lead);
}

// Newton from an overestimate y >= floor root: y' = ((k-1) y + N / y^(k-1)) / k decreases
// until it stops, and the last y is the floor root.
Nat newtonFromAbove(const Nat &n, uint64_t k, Nat y) {
    Nat kk = from_u64(k), km1 = from_u64(k - 1);
    for (;;) {
        Nat q, r;
        divmod(n, pow(y, k - 1), q, r);
        Nat next, rem;
        divmod(add(mul(y, km1), q), kk, next, rem);
        if (compare(next, y) >= 0) return y;
        y.swap(next);
    }
}

Nat root_by_newton(const Nat &n, uint64_t k);

// Y close to BASE^(2t) / sqrt(X), a few units at most, for X of 2t-1 or 2t limbs.
//
// From Y_h for the upper 2h limbs of X (Y_h BASE^(t-h) is then good to about h limbs), one
// step of y' = y + y (1 - x y^2) / 2:
//   Y = Y_h BASE^(t-h) + Y_h E / (2 BASE^(t+3h)),   E = BASE^(2t+2h) - X Y_h^2,
// where E has its upper 2h limbs cancelled. Only the limbs of X and of E that reach one unit
// of Y enter the products.
Nat inverse_sqrt(const Nat &X, size_t t) {
    if (t <= tuning::LIMB_INVERSE_ROOT_BASE_CASE) {  // floor(sqrt(BASE^(4t) / X)) is within a unit
        Nat q, r;
        divmod(power_of_base(4 * t), X, q, r);
        return root_by_newton(q, 2);
    }
    size_t h = (t + 1) / 2 + 2;  // the error of Y_h, squared, stays below a unit of Y
    Nat yh = inverse_sqrt(drop_limbs(X, 2 * (t - h)), h);
    size_t j = t - 3;  // X's limbs below BASE^j move E by less than BASE^(2h+2)
    // Y_h a few units off leaves E below a few BASE^(2t+h-j) = BASE^(t+h+3): its lower limbs
    // only, from a product modulo 10^W + 1 (a limb of margin)
    bool productBelow;
    Nat e = mul_sub_near(drop_limbs(X, j), sqr(yh), power_of_base(2 * t + 2 * h - j), LIMB_DIGITS * (t + h + 4),
                         productBelow);
    bool negative = !productBelow && !e.empty();
    Nat correction = drop_limbs(mul(yh, drop_limbs(e, 2 * h + 2)), h + 1);
    divmod_small(correction, 2, correction);
    Nat y = shift_limbs(yh, t - h);
    if (!negative) return add(y, correction);
    add_small(correction, 1);
    return compare(correction, y) < 0 ? sub(y, correction) : Nat{1};
}

// sqrt(N) within a few units, for N of 2t-1 or 2t limbs. With the inverse square root y to
// about half the limbs (h), S0 = N y is the root to h limbs, and one step of Heron's rule
// with y in place of the division,
//   S = S0 B^(t-h) + (N - S0^2 B^(2(t-h))) y / (2 B^(t+h)),
// doubles that.
Nat sqrt_near(const Nat &n) {
    size_t t = (n.size() + 1) / 2, h = t / 2 + 2, low = 2 * (t - h);
    Nat y = inverse_sqrt(drop_limbs(n, low), h);  // near B^(t+h) / sqrt(N)
    // S0 = N y / B^(2t), from N's upper h+3 limbs (the rest moves it by less than a unit)
    Nat s0 = drop_limbs(mul(drop_limbs(n, 2 * t - h - 3), y), h + 3);
    // N - S0^2 B^low from N's limbs above B^low: the ones below move S by far less than a unit.
    // S0 a few units off at its h limbs leaves it below a few BASE^h: from the square modulo
    // 10^W + 1 (a limb of margin)
    bool squareBelow;
    Nat r = mul_sub_near(s0, s0, drop_limbs(n, low), LIMB_DIGITS * (h + 2), squareBelow);
    bool below = !squareBelow && !r.empty();  // N's upper limbs below S0^2
    Nat delta = drop_limbs(mul(r, y), 3 * h - t);
    divmod_small(delta, 2, delta);
    Nat s = shift_limbs(s0, t - h);
    return below ? (compare(delta, s) < 0 ? sub(s, delta) : Nat{}) : add(s, delta);
}

// floor(sqrt(N)) from an estimate s a few units off, exactly by the remainder N - s^2:
// S^2 <= N < (S+1)^2, stepping by (S -+ 1)^2 = S^2 -+ 2S + 1.
Nat sqrt_corrected(const Nat &n, Nat s) {
    Nat sq = sqr(s);
    int steps = 0;
    while (compare(sq, n) > 0 && steps++ < 32) {
        sq = sub(sq, add(s, s));
        add_small(sq, 1);
        sub_small(s, 1);
    }
    for (;;) {
        Nat next = add(add(sq, s), s);
        add_small(next, 1);
        if (compare(next, n) > 0 || steps++ >= 32) break;
        add_small(s, 1);
        sq = next;
    }
    if (compare(sq, n) > 0 || compare(add(add(sq, s), add(s, Nat{1})), n) <= 0) return root_by_newton(n, 2);
    return s;
}

// Units of the estimate's last limb kept clear of a multiple of BASE: far more than its error.
constexpr Limb kRootGuard = 1u << 20;

// floor(sqrt(N)). The estimate for N B^2 is within a few units of B sqrt(N): where its last
// limb lies well inside (0, BASE), the limbs above it are floor(sqrt(N)), and the square that
// checks an estimate is not needed. Otherwise (squares and their neighbours among them) the
// estimate for N itself is corrected exactly.
Nat sqrt_floor(const Nat &n) {
    Nat wide = sqrt_near(shift_limbs(n, 2));
    if (!wide.empty() && wide[0] >= kRootGuard && wide[0] < BASE - kRootGuard) return drop_limbs(wide, 1);
    return sqrt_corrected(n, sqrt_near(n));
}

// N^(1/k) within a few units, k >= 3. With r the root of N's upper digits (N cut by 10^(ks)),
// y0 = r 10^s lies within a few 10^s of the root R, and one step of Newton's iteration,
//   y1 = y0 + (N - y0^k) / (k y0^(k-1)),
// leaves (k-1) (y0 - R)^2 / (2R), below a unit while 2s stays a few digits short of R's, plus
// the roundings of the step. N - y0^k is exact; the correction it gives has only about s digits,
// so the quotient takes the divisor k r^(k-1) 10^(s(k-1)) cut to that length, and the division
// is half the root's.
Nat root_near_from_top(const Nat &n, uint64_t k) {
    const size_t rootDigits = decimal_digits(n) / k + 1;
    if (rootDigits <= LIMB_DIGITS * tuning::LIMB_ROOT_NEWTON_THRESHOLD) return root_by_newton(n, k);
    // s a whole number of limbs where it can be: every shift below then moves limbs
    const size_t half = (rootDigits - 8) / 2;
    const size_t s = half >= LIMB_DIGITS ? half / LIMB_DIGITS * LIMB_DIGITS : half;
    const Nat r = root_near_from_top(shift_decimal_down(n, k * s), k);
    const Nat below = pow(r, k - 1);
    // y0^k only to the digits that move the correction: for r of h digits, an error below
    // BASE^j in r^(k-1) moves N - y0^k by less than 10^(9j + h + ks), and the correction, its
    // quotient by k y0^(k-1) >= 10^((k-1)(h-1+s)), by less than a thousandth while
    // 9j <= (k-2) h - s - k - 2. From the 5th root on, that drops a lower part of the power from
    // the product by r.
    const int64_t spare = int64_t(k - 2) * int64_t(decimal_digits(r)) - int64_t(s) - int64_t(k) - 2;
    const size_t j = spare >= LIMB_DIGITS ? std::min(size_t(spare / LIMB_DIGITS), below.size()) : 0;
    const Nat power = shift_decimal(j == 0 ? mul(below, r) : shift_limbs(mul(drop_limbs(below, j), r), j), k * s);  // y0^k
    const bool down = compare(power, n) > 0;
    Nat dividend = shift_decimal_down(down ? sub(power, n) : sub(n, power), s * (k - 1));
    Nat divisor = below;
    mul_small(divisor, Limb(k));  // k < BASE: a root of degree 10^9 is 1 for every N the engine holds
    const size_t keep = s / LIMB_DIGITS + 4;  // limbs of the divisor that move the correction
    if (divisor.size() > keep) {
        const size_t drop = divisor.size() - keep;
        divisor = drop_limbs(divisor, drop);
        dividend = drop_limbs(dividend, drop);
    }
    const Nat correction = dividend.empty() ? Nat{} : divide_near(dividend, divisor);
    const Nat y = shift_decimal(r, s);
    if (!down) return add(y, correction);
    return compare(y, correction) > 0 ? sub(y, correction) : Nat{};
}

// floor(N^(1/k)) for long N, k >= 3: as for the square root, the near root of N B^k is within a
// few units of B N^(1/k); where its last limb lies well inside (0, BASE) the limbs above it are
// the floor, and otherwise the floor is the one of its two neighbours whose power checks.
Nat root_floor(const Nat &n, uint64_t k) {
    const Nat wide = root_near_from_top(shift_limbs(n, k), k);
    Nat y = drop_limbs(wide, 1);
    const Limb low = wide.empty() ? 0 : wide[0];
    if (low >= kRootGuard && low < BASE - kRootGuard) return y;
    if (low >= BASE - kRootGuard) add_small(y, 1);  // the floor is y or the one below
    if (compare(pow(y, k), n) <= 0) return y;
    sub_small(y, 1);
    return y;
}

}  // namespace

Nat root(const Nat &n, uint64_t k) {
    if (k == 2 && n.size() >= tuning::LIMB_SQRT_NEWTON_THRESHOLD) return sqrt_floor(n);
    if (k >= 3 && k < BASE && decimal_digits(n) / k >= LIMB_DIGITS * tuning::LIMB_ROOT_NEWTON_THRESHOLD)
        return root_floor(n, k);
    return root_by_newton(n, k);
}

Nat root_near(const Nat &n, uint64_t k) {
    if (k >= 3 && k < BASE) return root_near_from_top(n, k);
    return root(n, k);
}

namespace {

// N as a number of two words, when it is below 2^128.
bool toWide(const Nat &n, unsigned __int128 &wide) {
    using Wide = unsigned __int128;
    constexpr Wide kTop = ~Wide(0);
    Wide x = 0;
    for (size_t i = n.size(); i-- > 0;) {
        if (x > (kTop - n[i]) / BASE) return false;
        x = x * BASE + n[i];
    }
    wide = x;
    return true;
}

// floor(sqrt(N)) for N below 2^128, as a typed line's square root at everyday precisions
// is: the double's root (good to a few thousand units) takes one Newton step in words, which
// leaves it within a unit, and the squares of its neighbours settle the floor.
uint64_t wordSqrt(unsigned __int128 n) {
    using Wide = unsigned __int128;
    if (n < 2) return uint64_t(n);
    const double estimate = std::sqrt(double(n));
    uint64_t y = estimate >= 18446744073709551615.0 ? UINT64_MAX : std::max<uint64_t>(uint64_t(estimate), 1);
    const Wide step = (Wide(y) + n / y) / 2;
    y = step > UINT64_MAX ? UINT64_MAX : uint64_t(step);
    while (Wide(y) * y > n) y--;
    while (y < UINT64_MAX && Wide(y + 1) * (y + 1) <= n) y++;
    return y;
}

Nat root_by_newton(const Nat &n, uint64_t k) {
    if (is_zero(n) || k == 1) return n;
    if (unsigned __int128 wide; k == 2 && toWide(n, wide)) return from_u64(wordSqrt(wide));
    size_t digits = decimal_digits(n);
    // N < 10^digits < 2^(3.33 digits): from that degree on the root is 1, and a Newton start
    // of 2 or more would raise it to a power of millions of digits.
    if (k / 10 >= digits / 3 + 1) return Nat{1};
    if (digits <= 30) {
        // From a double estimate, raised until it is above the root.
        double est = std::pow(10.0, approxLog10(n) / double(k));
        Nat y = from_u64(uint64_t(est * (1 + 1e-9)) + 2);
        return newtonFromAbove(n, k, y);
    }
    size_t s = digits / (2 * k);  // digits of the root taken off below
    if (s == 0) {
        double est = std::pow(10.0, approxLog10(n) / double(k));
        std::string t = std::to_string(uint64_t(est));
        Nat y = from_decimal(t);
        add_small(y, 2);
        // est may be far from exact for huge k; make sure y^k > n before Newton.
        while (compare(pow(y, k), n) <= 0) y = add(y, y);
        return newtonFromAbove(n, k, y);
    }
    Nat top, rest;
    divmod(n, pow10(k * s), top, rest);
    Nat r = root(top, k);
    add_small(r, 1);
    return newtonFromAbove(n, k, shift_decimal(r, s));
}

}  // namespace

}  // namespace nat

namespace nat {

// Balanced product tree: equal-sized halves keep the multiplications in their fast range.
Nat product_range(uint64_t lo, uint64_t hi) {
    if (lo > hi) return Nat{1};
    if (hi - lo < 24) {
        Nat r{1};
        uint64_t chunk = 1;
        for (uint64_t k = lo; k <= hi; k++) {
            if (k != 0 && chunk > (UINT64_MAX / BASE) / k) {  // flush before the word overflows
                r = mul(r, from_u64(chunk));
                chunk = 1;
            }
            chunk *= k;
            if (k == hi) break;
        }
        return mul(r, from_u64(chunk));
    }
    uint64_t mid = lo + (hi - lo) / 2;
    return mul(product_range(lo, mid), product_range(mid + 1, hi));
}

}  // namespace nat
