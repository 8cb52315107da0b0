// Greatest common divisor. Short numbers by Lehmer's method on their decimal limbs: the
// quotients of Euclid's algorithm are found on the leading two limbs of both numbers, collected
// in a 2x2 matrix, and applied to the full numbers at once. Longer ones on binary words
// (words_gcd.cpp: Lehmer's method on 128 leading bits, the half gcd for long numbers).
//
// The reduction keeps (a0; b0) = M (a; b) for the pair (a0, b0) it started from, where M has
// integer entries and determinant +-1, so the gcd of the reduced pair is the gcd of the original.
#include <algorithm>
#include <utility>

#include "nat/words.h"

namespace nat {
namespace {

using i128 = __int128;

// From this many limbs of the shorter number the gcd goes to binary words (words_gcd.cpp), where
// Euclid's quotients collected on the leading bits move the pair twice as far a step, and the
// conversion both ways costs little beside the gcd.
constexpr size_t BINARY_GCD_THRESHOLD = 8;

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

// The leading values lie below BASE^2 < 2^60 and the cofactors below them, so the steps run on
// signed words (a division of words, not of 128-bit numbers); a step whose words would overflow
// ends the collection early, which every later step allows.
Cofactors leadingQuotients(const Nat &a, const Nat &b) {
    size_t n = a.size();
    int64_t ah = int64_t(leading(a, n)), bh = int64_t(leading(b, n));
    int64_t A = 1, B = 0, C = 0, D = 1;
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

}  // namespace

Nat gcd(Nat a, Nat b) {
    if (compare(a, b) < 0) a.swap(b);
    if (b.size() < BINARY_GCD_THRESHOLD) return lehmerGcd(std::move(a), std::move(b));
    // A first quotient of many limbs by the long division and its reciprocal, so that both
    // numbers that go to words are of about the same length.
    if (a.size() - b.size() > 1) {
        divisionStep(a, b);
        if (is_zero(b)) return a;
    }
    return from_words(binary::gcd(to_words(a), to_words(b)));
}

}  // namespace nat
