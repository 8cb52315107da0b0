// Greatest common divisor. Short numbers by Lehmer's method: the quotients of Euclid's
// algorithm are found on the leading two limbs of both numbers, collected in a 2x2 matrix, and
// applied to the full numbers at once. Long ones by the half gcd: the quotients that reduce the
// leading half of both numbers to a quarter are found recursively, collected in a matrix of
// naturals, and applied to the whole numbers with products of half their length, so the gcd
// costs a few long products a level instead of a pass over the limbs for every quotient.
//
// Invariant of a reduction: (a0; b0) = M (a; b) for the pair (a0, b0) it started from, where
// M has natural entries and determinant +-1. Every step keeps it exactly, so the gcd of the
// reduced pair is the gcd of the original one.
#include <algorithm>
#include <utility>

#include "nat/nat.h"
#include "stop_request.h"

namespace nat {
namespace {

using i128 = __int128;

// Below this many limbs a half gcd finds its quotients by Lehmer's method on the whole pair,
// and below GCD_HGCD_THRESHOLD the gcd itself does.
constexpr size_t HGCD_THRESHOLD = 60;
constexpr size_t GCD_HGCD_THRESHOLD = 200;

// x*u - y*v for non-negative u, v with x*u >= y*v
Nat combine(const Nat &x, uint64_t u, const Nat &y, uint64_t v) {
    return sub(mul(x, from_u64(u)), mul(y, from_u64(v)));
}

// Leading two limbs of x, aligned to the top of the longer number with `n` limbs.
uint64_t leading(const Nat &x, size_t n) {
    uint64_t hi = n >= 1 && n - 1 < x.size() ? x[n - 1] : 0;
    uint64_t lo = n >= 2 && n - 2 < x.size() ? x[n - 2] : 0;
    return hi * BASE + lo;
}

// Euclid's steps on the leading limbs of a and b (a >= b, of about the same length): the
// matrix (A B; C D) of the quotients found, with (A a + B b, C a + D b) the pair they lead to.
// Knuth's algorithm L with the cofactor test that keeps every collected quotient a true
// quotient of the full numbers. B == 0: no quotient could be collected.
struct Cofactors {
    i128 A = 1, B = 0, C = 0, D = 1;
};

// With a floor (in units of the leading limbs' lowest place), only steps whose new remainder
// surely stays at or above it: its leading value, less the cofactors' error, not below it.
// The leading values lie below BASE^2 < 2^60 and the cofactors below them, so the steps run on
// signed words (a division of words, not of 128-bit numbers); a step whose words would overflow
// ends the collection early, which every later step allows.
Cofactors leadingQuotients(const Nat &a, const Nat &b, i128 floor = 0) {
    size_t n = a.size();
    int64_t ah = int64_t(leading(a, n)), bh = int64_t(leading(b, n));
    int64_t A = 1, B = 0, C = 0, D = 1;
    auto size = [](int64_t v) { return i128(v < 0 ? -v : v); };
    for (;;) {
        int64_t lowC, lowD, highA, highB;
        if (__builtin_add_overflow(bh, C, &lowC) || __builtin_add_overflow(bh, D, &lowD) || lowC == 0 || lowD == 0 ||
            __builtin_add_overflow(ah, A, &highA) || __builtin_add_overflow(ah, B, &highB))
            break;
        const int64_t q = highA / lowC;
        if (q != highB / lowD) break;
        int64_t qC, qD, qb, c, d;
        if (__builtin_mul_overflow(q, C, &qC) || __builtin_mul_overflow(q, D, &qD) || __builtin_mul_overflow(q, bh, &qb) ||
            __builtin_sub_overflow(A, qC, &c) || __builtin_sub_overflow(B, qD, &d))
            break;
        const int64_t rest = ah - qb;
        if (floor > 0 && i128(rest) - size(c) - size(d) - 2 < floor) break;
        A = C;
        C = c;
        B = D;
        D = d;
        ah = bh;
        bh = rest;
    }
    Cofactors t;
    t.A = A;
    t.B = B;
    t.C = C;
    t.D = D;
    return t;
}

// Cofactors below 2^31 keep a limb's whole row, A a_k + B b_k plus the carry, in one signed
// word; they are the common case, as the leading two limbs hold about 60 bits.
constexpr i128 kWordCofactor = i128(1) << 31;

bool wordCofactors(const Cofactors &t) {
    for (i128 v : {t.A, t.B, t.C, t.D})
        if (v >= kWordCofactor || v <= -kWordCofactor) return false;
    return true;
}

// (x, y) <- (p x + q y, r x + s y) in place, in one pass over the limbs, for word coefficients
// (below 2^31 in size) whose results are natural: a limb's row and its carry fit a signed word.
void combineInPlace(Nat &x, Nat &y, int64_t p, int64_t q, int64_t r, int64_t s) {
    const size_t n = std::max(x.size(), y.size());
    x.resize(n, 0);
    y.resize(n, 0);
    const int64_t base = int64_t(BASE);
    int64_t carryX = 0, carryY = 0;  // floor carries, of either sign until the end
    for (size_t k = 0; k < n; k++) {
        const int64_t u0 = int64_t(x[k]), v0 = int64_t(y[k]);
        int64_t u = p * u0 + q * v0 + carryX, v = r * u0 + s * v0 + carryY;
        int64_t qu = u / base, qv = v / base;
        int64_t ru = u - qu * base, rv = v - qv * base;
        if (ru < 0) ru += base, qu--;
        if (rv < 0) rv += base, qv--;
        x[k] = Limb(ru);
        y[k] = Limb(rv);
        carryX = qu;
        carryY = qv;
    }
    for (; carryX > 0; carryX /= base) x.push_back(Limb(carryX % base));
    for (; carryY > 0; carryY /= base) y.push_back(Limb(carryY % base));
    normalize(x);
    normalize(y);
}

// The pair (A a + B b, C a + D b), both natural; in each row exactly one cofactor is negative.
void applyCofactors(const Cofactors &t, Nat &a, Nat &b) {
    if (wordCofactors(t)) {
        combineInPlace(a, b, int64_t(t.A), int64_t(t.B), int64_t(t.C), int64_t(t.D));
        return;
    }
    Nat na = t.B <= 0 ? combine(a, uint64_t(t.A), b, uint64_t(-t.B)) : combine(b, uint64_t(t.B), a, uint64_t(-t.A));
    Nat nb = t.D <= 0 ? combine(a, uint64_t(t.C), b, uint64_t(-t.D)) : combine(b, uint64_t(t.D), a, uint64_t(-t.C));
    a.swap(na);
    b.swap(nb);
}

void divisionStep(Nat &a, Nat &b) {
    Nat q, r;
    divmod(a, b, q, r);
    a.swap(b);
    b.swap(r);
}

Nat lehmerGcd(Nat a, Nat b) {
    if (compare(a, b) < 0) a.swap(b);
    while (!is_zero(b)) {
        if (a.size() <= 2 || a.size() - b.size() > 1) {
            divisionStep(a, b);
            continue;
        }
        Cofactors t = leadingQuotients(a, b);
        if (t.B == 0) {
            divisionStep(a, b);
            continue;
        }
        applyCofactors(t, a, b);
        if (compare(a, b) < 0) a.swap(b);
    }
    return a;
}

// (A B; C D) with natural entries and determinant -1 when `negative`, +1 otherwise.
struct Matrix {
    Nat A{1}, B, C, D{1};
    bool negative = false;
};

bool isIdentity(const Matrix &m) { return is_zero(m.B) && is_zero(m.C) && m.A == Nat{1} && m.D == Nat{1}; }

// m (q 1; 1 0): one quotient more.
void appendQuotient(Matrix &m, const Nat &q) {
    Nat a = add(mul(m.A, q), m.B), c = add(mul(m.C, q), m.D);
    m.B.swap(m.A);
    m.A.swap(a);
    m.D.swap(m.C);
    m.C.swap(c);
    m.negative = !m.negative;
}

// m (0 1; 1 0): the pair's two numbers trade places.
void appendSwap(Matrix &m) {
    m.A.swap(m.B);
    m.C.swap(m.D);
    m.negative = !m.negative;
}

Matrix product(const Matrix &m, const Matrix &n) {
    Matrix r;
    r.A = add(mul(m.A, n.A), mul(m.B, n.C));
    r.B = add(mul(m.A, n.B), mul(m.B, n.D));
    r.C = add(mul(m.C, n.A), mul(m.D, n.C));
    r.D = add(mul(m.C, n.B), mul(m.D, n.D));
    r.negative = m.negative != n.negative;
    return r;
}

// m T^-1 for the cofactors T = (A B; C D) of Euclid's steps: T^-1 = (|D| |B|; |C| |A|), natural
// and of the same determinant.
void appendInverse(Matrix &m, const Cofactors &t) {
    auto magnitude = [](i128 v) { return v < 0 ? -v : v; };
    const i128 p = magnitude(t.D), q = magnitude(t.B), r = magnitude(t.C), s = magnitude(t.A);
    if (wordCofactors(t)) {
        // each row (x, y) of m becomes (p x + r y, q x + s y)
        combineInPlace(m.A, m.B, int64_t(p), int64_t(r), int64_t(q), int64_t(s));
        combineInPlace(m.C, m.D, int64_t(p), int64_t(r), int64_t(q), int64_t(s));
    } else {
        Matrix inverse;
        inverse.A = from_u64(uint64_t(p));
        inverse.B = from_u64(uint64_t(q));
        inverse.C = from_u64(uint64_t(r));
        inverse.D = from_u64(uint64_t(s));
        m = product(m, inverse);
    }
    if (t.A * t.D - t.B * t.C < 0) m.negative = !m.negative;
}

struct Reduction {
    Matrix m;
    Nat a, b;
};

// a >= B^s
bool atLeastPower(const Nat &a, size_t s) { return a.size() > s; }

void putInOrder(Reduction &r) {
    if (compare(r.a, r.b) >= 0) return;
    r.a.swap(r.b);
    appendSwap(r.m);
}

// (a, b) -> (b, a mod b) when the remainder stays at least B^s.
bool stepAbove(Reduction &r, size_t s) {
    Nat q, rem;
    divmod(r.a, r.b, q, rem);
    if (!atLeastPower(rem, s)) return false;
    appendQuotient(r.m, q);
    r.a.swap(r.b);
    r.b.swap(rem);
    return true;
}

// Euclid's steps on a short pair while the remainder stays at least B^s: quotients collected on
// the leading limbs while the pair is well above that bound, single divisions near it.
void reduceShort(Reduction &r, size_t s) {
    while (atLeastPower(r.b, s)) {
        const size_t n = r.a.size();
        if (n >= 3 && n - r.b.size() <= 1) {
            // B^s in units of the leading limbs' lowest place B^(n-2) (one unit where that is more)
            i128 floor = n - 2 >= s ? 1 : n - 2 + 1 == s ? i128(BASE) : i128(BASE) * BASE;
            Cofactors t = leadingQuotients(r.a, r.b, floor);
            if (t.B != 0) {
                applyCofactors(t, r.a, r.b);
                appendInverse(r.m, t);
                putInOrder(r);
                continue;
            }
        }
        if (!stepAbove(r, s)) break;
    }
}

Nat lowLimbs(const Nat &a, size_t k) {
    Nat r(a.begin(), a.begin() + std::ptrdiff_t(std::min(k, a.size())));
    normalize(r);
    return r;
}

// top B^k + sign (x - y), false when that is negative.
bool shiftedSum(const Nat &top, size_t k, const Nat &x, const Nat &y, bool negative, Nat &out) {
    const Nat &plus = negative ? y : x, &minus = negative ? x : y;
    Nat shifted = shift_limbs(top, k);
    if (compare(plus, minus) >= 0) {
        out = add(shifted, sub(plus, minus));
        return true;
    }
    Nat gap = sub(minus, plus);
    if (compare(shifted, gap) < 0) return false;
    out = sub(shifted, gap);
    return true;
}

// The reduction `top` of the leading limbs of r's pair (all but the lowest k), carried over to
// the whole pair: with (a; b) = M (alpha; beta) on the leading limbs, the whole pair becomes
// (alpha B^k + a0', beta B^k + b0') where (a0'; b0') = M^-1 (a0; b0) for the low limbs. The
// low parts stay below alpha B^k as long as top's pair keeps more than half of its limbs, so
// the new pair is natural; false (r unchanged) otherwise.
bool carryOver(Reduction &r, const Reduction &top, size_t k) {
    if (isIdentity(top.m)) return false;
    Nat a0 = lowLimbs(r.a, k), b0 = lowLimbs(r.b, k);
    const Matrix &m = top.m;
    Nat a, b;
    // M^-1 = det (D -B; -C A)
    if (!shiftedSum(top.a, k, mul(m.D, a0), mul(m.B, b0), m.negative, a) ||
        !shiftedSum(top.b, k, mul(m.A, b0), mul(m.C, a0), m.negative, b))
        return false;
    r.m = product(r.m, m);
    r.a.swap(a);
    r.b.swap(b);
    putInOrder(r);
    return true;
}

// Reduces (a, b), a >= b, of n limbs towards s = n/2 + 1 limbs: Euclid's steps while both stay
// at least B^s. The matrix is the identity when b is below that already.
Reduction halfGcd(const Nat &a, const Nat &b) {
    Reduction r{Matrix{}, a, b};
    const size_t n = r.a.size(), s = n / 2 + 1;
    if (!atLeastPower(r.b, s)) return r;
    if (n < HGCD_THRESHOLD) {
        reduceShort(r, s);
        return r;
    }
    engineStopPoint();
    // the leading half first, reduced to a quarter; then one quotient by division
    size_t k = n / 2;
    carryOver(r, halfGcd(drop_limbs(r.a, k), drop_limbs(r.b, k)), k);
    if (!atLeastPower(r.b, s) || !stepAbove(r, s)) return r;
    // then the leading limbs of what is left, twice as many as it is above s
    size_t n2 = r.a.size();
    if (n2 > s + 1) {
        size_t k2 = 2 * s > n2 ? 2 * s - n2 : 0;
        carryOver(r, halfGcd(drop_limbs(r.a, k2), drop_limbs(r.b, k2)), k2);
    }
    reduceShort(r, s);
    return r;
}

}  // namespace

Nat gcd(Nat a, Nat b) {
    if (compare(a, b) < 0) a.swap(b);
    while (b.size() >= GCD_HGCD_THRESHOLD) {
        if (a.size() - b.size() > 1) {
            divisionStep(a, b);
            continue;
        }
        Reduction r = halfGcd(a, b);
        if (!isIdentity(r.m)) {
            a.swap(r.a);
            b.swap(r.b);
        }
        // a reduced pair's next quotient is a true division (and it ends a pair that was not)
        if (!is_zero(b)) divisionStep(a, b);
    }
    return lehmerGcd(std::move(a), std::move(b));
}

}  // namespace nat
