// Greatest common divisor of binary naturals. Short pairs by Lehmer's method: Euclid's quotients
// are found on the leading 128 bits of both numbers, collected in a matrix of words, and applied
// to the whole pair in four passes of the row kernels, which moves the pair about 64 bits a step.
// Long pairs by the half gcd: the quotients that reduce the leading half of both numbers to a
// quarter are found recursively, collected in a matrix of naturals, and applied to the whole
// numbers with products of half their length.
//
// Invariant of a reduction: (a0; b0) = M (a; b) for the pair (a0, b0) it started from, where M
// has natural entries and determinant +-1. Every step keeps it exactly, so the gcd of the reduced
// pair is the gcd of the original one.
//
// Why steps found on the leading bits hold for the whole pair: write a = 2^k ah + al and
// b = 2^k bh + bl with al, bl < 2^k, and let T = (A B; C D) be a product of steps (q 1; 1 0),
// q >= 1, with (alpha; beta) = T^-1 (ah; bh) natural. Then T^-1 (a; b) = 2^k (alpha; beta) +
// T^-1 (al; bl), whose second part is a difference of two products each below max(A, B, C, D) 2^k.
// The first row of T holds its larger entries, so both numbers of T^-1 (a; b) stay positive while
// beta >= A and alpha >= B (the bound of the step before); a floor under beta - A keeps the second
// above 2^k times that floor. The steps need not be Euclid's own quotients of (ah, bh): the pair
// they leave is reduced all the same, and the next step puts it in order.
#include <algorithm>
#include <utility>

#include "tuning.h"
#include "nat/words.h"
#include "stop_request.h"

namespace nat::binary {
namespace {

using u128 = unsigned __int128;


// Euclid's quotients on the leading bits, collected: (ah; bh) = T (alpha; beta) with
// T = (A B; C D) natural, of determinant -1 when `odd`. B == 0: none was taken.
struct Step {
    Word A = 1, B = 0, C = 0, D = 1;
    bool odd = false;
};

// The leading 128 bits of a pair whose first number has n >= 2 words (the second at most as
// many): both shifted right by the same k bits, k the bits of the first below its top 128 (0 for
// a first number of at most 128 bits).
struct Leading {
    u128 a, b;
    size_t k;
};

Leading leadingBits(const Words &a, const Words &b, size_t n) {
    auto word = [](const Words &x, size_t i) { return i < x.size() ? x[i] : Word(0); };
    auto window = [&](const Words &x, int lead) {
        u128 top = u128(word(x, n - 1)) << 64 | word(x, n - 2);
        if (lead == 0 || n < 3) return top;
        return top << lead | word(x, n - 3) >> (64 - lead);
    };
    const int lead = __builtin_clzll(a[n - 1]);
    if (n == 2) return {window(a, 0), window(b, 0), 0};
    return {window(a, lead), window(b, lead), 64 * (n - 2) - size_t(lead)};
}

// Euclid's steps on a pair of words x >= y, the leading bits of a pair (alpha, beta) with s bits
// below them, where (A1 B1; C1 D1) came before: a step's matrix (A B; C D) and remainder r are
// taken while r >= A + ceil((A' + floor) / 2^s), A' = A1 A + B1 C the first entry of the whole
// matrix. Then the remainder of the pair itself, which lies above 2^s (r - A), stays at or
// above A' + floor. The quotient of two words is one division: a step of this loop waits on the
// divider rather than on a mispredicted branch.
Step wordQuotients(Word x, Word y, Word A1, Word B1, u128 floor, size_t s) {
    Step t;
    const u128 round = (u128(1) << s) - 1;
    while (y > 0) {
        const Word q = x / y, r = x - q * y;
        const u128 A = u128(q) * t.A + t.B;  // below 2^128 for q and the entries below 2^64
        if (A >> 64) break;
        const Word C = q * t.C + t.D;  // at most A
        const u128 whole = u128(A1) * Word(A) + u128(B1) * C;
        if (floor > ~whole) break;  // beyond any remainder
        const u128 sum = whole + floor, extra = (sum >> s) + ((sum & round) != 0);
        if (extra >> 64 || u128(r) < A + extra) break;
        t.B = t.A;
        t.A = Word(A);
        t.D = t.C;
        t.C = C;
        t.odd = !t.odd;
        x = y;
        y = r;
    }
    return t;
}

// T^-1 (alpha; beta) for a pair of 128 bits whose reduced pair is natural: the exact values, as
// their residues modulo 2^128 are.
void reduced(const Step &t, u128 alpha, u128 beta, u128 &a, u128 &b) {
    if (!t.odd) {
        a = u128(t.D) * alpha - u128(t.B) * beta;
        b = u128(t.A) * beta - u128(t.C) * alpha;
    } else {
        a = u128(t.B) * beta - u128(t.D) * alpha;
        b = u128(t.C) * alpha - u128(t.A) * beta;
    }
}

// Euclid's steps on (ah, bh), ah >= bh, which keep the pair of the whole numbers natural and its
// second number at or above floor 2^k: by the bound above, while the remainders beta of (ah, bh)
// keep beta >= A + floor (and the one before, alpha >= B). They are found in two rounds on words:
// the leading 64 bits of (ah, bh), then those of the pair (alpha, beta) that round leaves, each
// about half the way; the steps of the second round are taken only when the exact pair they end
// at meets the bound.
Step leadingQuotients(u128 ah, u128 bh, u128 floor) {
    const Step t1 = wordQuotients(Word(ah >> 64), Word(bh >> 64), 1, 0, floor, 64);
    if (t1.B == 0) return t1;
    u128 alpha, beta;
    reduced(t1, ah, bh, alpha, beta);
    if (alpha < beta) return t1;
    const size_t s = alpha >> 64 ? size_t(64 - __builtin_clzll(Word(alpha >> 64))) : 0;
    const Step t2 = wordQuotients(Word(alpha >> s), Word(beta >> s), t1.A, t1.B, floor, s);
    if (t2.B == 0) return t1;
    const u128 A = u128(t1.A) * t2.A + u128(t1.B) * t2.C, B = u128(t1.A) * t2.B + u128(t1.B) * t2.D;
    if (A >> 64 || B >> 64) return t1;
    Step t;
    t.A = Word(A);
    t.B = Word(B);
    t.C = t1.C * t2.A + t1.D * t2.C;  // at most A and B
    t.D = t1.C * t2.B + t1.D * t2.D;
    t.odd = t1.odd != t2.odd;
    u128 gamma, delta;
    reduced(t2, alpha, beta, gamma, delta);
    if (gamma < B || delta < floor || delta - floor < A) return t1;
    return t;
}

// (a; b) <- T^-1 (a; b): for an even T (D a - B b, A b - C a), for an odd one (B b - D a,
// C a - A b), both natural by the bound above; x and y are scratch kept by the caller.
void applyStep(const Step &t, Words &a, Words &b, Words &x, Words &y) {
    const size_t n = a.size();
    b.resize(n, 0);
    x.resize(n);
    y.resize(n);
    if (!t.odd) {
        mul_1(x.data(), a.data(), n, t.D);
        submul_1(x.data(), b.data(), n, t.B);
        mul_1(y.data(), b.data(), n, t.A);
        submul_1(y.data(), a.data(), n, t.C);
    } else {
        mul_1(x.data(), b.data(), n, t.B);
        submul_1(x.data(), a.data(), n, t.D);
        mul_1(y.data(), a.data(), n, t.C);
        submul_1(y.data(), b.data(), n, t.A);
    }
    trim(x);
    trim(y);
    a.swap(x);
    b.swap(y);
}

// A pair of at most two words, a >= b: Euclid's quotients collected on the whole pair while the
// second number has two words, each round moving the pair by about a word; then one division
// down to single words.
u128 gcd128(u128 a, u128 b) {
    while (b >> 64) {
        const Step t = leadingQuotients(a, b, 0);
        if (t.B == 0) {
            const u128 r = a % b;
            a = b;
            b = r;
            continue;
        }
        reduced(t, a, b, a, b);
        if (a < b) std::swap(a, b);
    }
    return b == 0 ? a : gcd(Word(b), Word(a % b));
}

Words fromU128(u128 v) {
    Words w{Word(v), Word(v >> 64)};
    trim(w);
    return w;
}

u128 toU128(const Words &w) { return w.empty() ? 0 : w.size() == 1 ? w[0] : u128(w[1]) << 64 | w[0]; }

void divisionStep(Words &a, Words &b) {
    Words q, r;
    divmod(a, b, q, r);
    a.swap(b);
    b.swap(r);
}

Words lehmerGcd(Words a, Words b) {
    if (compare(a, b) < 0) a.swap(b);
    Words x, y;
    while (!b.empty()) {
        const size_t n = a.size();
        if (n <= 2) return fromU128(gcd128(toU128(a), toU128(b)));
        if (n - b.size() > 1) {
            divisionStep(a, b);
            continue;
        }
        const Leading top = leadingBits(a, b, n);
        const Step t = leadingQuotients(top.a, top.b, 0);
        if (t.B == 0) {
            divisionStep(a, b);
            continue;
        }
        applyStep(t, a, b, x, y);
        if (compare(a, b) < 0) a.swap(b);
    }
    return a;
}

// (A B; C D) with natural entries and determinant -1 when `negative`, +1 otherwise.
struct Matrix {
    Words A{1}, B, C, D{1};
    bool negative = false;
};

bool isIdentity(const Matrix &m) { return m.B.empty() && m.C.empty() && m.A == Words{1} && m.D == Words{1}; }

// m (q 1; 1 0): one quotient more.
void appendQuotient(Matrix &m, const Words &q) {
    Words a = add(mul(m.A, q), m.B), c = add(mul(m.C, q), m.D);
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

// A row (x, y) of a matrix times T: (A x + C y, B x + D y).
void rowTimesStep(Words &x, Words &y, const Step &t, Words &u, Words &v) {
    const size_t n = std::max(x.size(), y.size());
    x.resize(n, 0);
    y.resize(n, 0);
    u.resize(n + 1);
    v.resize(n + 1);
    u[n] = mul_1(u.data(), x.data(), n, t.A);
    u[n] += addmul_1(u.data(), y.data(), n, t.C);  // the row's sums fit: entries of T below 2^64
    v[n] = mul_1(v.data(), x.data(), n, t.B);
    v[n] += addmul_1(v.data(), y.data(), n, t.D);
    trim(u);
    trim(v);
    x.swap(u);
    y.swap(v);
}

// m T for the quotients T of Euclid's steps on the leading bits.
void appendStep(Matrix &m, const Step &t, Words &u, Words &v) {
    rowTimesStep(m.A, m.B, t, u, v);
    rowTimesStep(m.C, m.D, t, u, v);
    if (t.odd) m.negative = !m.negative;
}

// Each entry of m n is the sum of two products, and each entry of m and of n meets two others.
Matrix product(const Matrix &m, const Matrix &n) {
    ProductSum sums[4] = {{&m.A, &n.A, &m.B, &n.C}, {&m.A, &n.B, &m.B, &n.D}, {&m.C, &n.A, &m.D, &n.C},
                          {&m.C, &n.B, &m.D, &n.D}};
    product_sums(sums, 4);
    Matrix r;
    r.A.swap(sums[0].value);
    r.B.swap(sums[1].value);
    r.C.swap(sums[2].value);
    r.D.swap(sums[3].value);
    r.negative = m.negative != n.negative;
    return r;
}

struct Reduction {
    Matrix m;
    Words a, b;
    bool withMatrix = true;  // false: only the pair is wanted (the gcd's own loop)
};

// a >= 2^(64 s)
bool atLeastPower(const Words &a, size_t s) { return a.size() > s; }

void putInOrder(Reduction &r) {
    if (compare(r.a, r.b) >= 0) return;
    r.a.swap(r.b);
    if (r.withMatrix) appendSwap(r.m);
}

// (a, b) -> (b, a mod b) when the remainder stays at least 2^(64 s).
bool stepAbove(Reduction &r, size_t s) {
    Words q, rem;
    divmod(r.a, r.b, q, rem);
    if (!atLeastPower(rem, s)) return false;
    if (r.withMatrix) appendQuotient(r.m, q);
    r.a.swap(r.b);
    r.b.swap(rem);
    return true;
}

// Euclid's steps on a short pair while the remainder stays at least 2^(64 s): quotients collected
// on the leading bits while the pair is well above that bound, single divisions near it.
void reduceShort(Reduction &r, size_t s) {
    Words x, y;
    while (atLeastPower(r.b, s)) {
        const size_t n = r.a.size();
        if (n - r.b.size() <= 1) {
            const Leading top = leadingBits(r.a, r.b, n);
            // 2^(64 s) in units of the leading bits' lowest place (one unit where that is more)
            const size_t bound = 64 * s;
            if (bound < top.k + 128) {
                const u128 floor = bound <= top.k ? u128(1) : u128(1) << (bound - top.k);
                const Step t = leadingQuotients(top.a, top.b, floor);
                if (t.B != 0) {
                    applyStep(t, r.a, r.b, x, y);
                    if (r.withMatrix) appendStep(r.m, t, x, y);
                    putInOrder(r);
                    continue;
                }
            }
        }
        if (!stepAbove(r, s)) break;
    }
}

Words lowWords(const Words &a, size_t k) {
    Words r(a.begin(), a.begin() + std::ptrdiff_t(std::min(k, a.size())));
    trim(r);
    return r;
}

Words dropWords(const Words &a, size_t k) {
    if (a.size() <= k) return {};
    return Words(a.begin() + std::ptrdiff_t(k), a.end());
}

Words shiftWords(const Words &a, size_t k) {
    if (a.empty()) return {};
    Words r(k, 0);
    r.insert(r.end(), a.begin(), a.end());
    return r;
}

// top 2^(64 k) + d, or minus d with `negative`, false when that is negative.
bool shiftedSum(const Words &top, size_t k, const Words &d, bool negative, Words &out) {
    Words shifted = shiftWords(top, k);
    if (!negative) {
        out = add(shifted, d);
        return true;
    }
    if (compare(shifted, d) < 0) return false;
    out = sub(shifted, d);
    return true;
}

// The reduction `top` of the leading words of r's pair (all but the lowest k), carried over to
// the whole pair: with (a; b) = M (alpha; beta) on the leading words, the whole pair becomes
// (alpha 2^(64k) + a0', beta 2^(64k) + b0') where (a0'; b0') = M^-1 (a0; b0) for the low words.
// The low parts stay below alpha 2^(64k) as long as top's pair keeps more than half of its words,
// so the new pair is natural; false (r unchanged) otherwise.
bool carryOver(Reduction &r, const Reduction &top, size_t k) {
    if (isIdentity(top.m)) return false;
    const Words a0 = lowWords(r.a, k), b0 = lowWords(r.b, k);
    const Matrix &m = top.m;
    // M^-1 = det (D -B; -C A)
    ProductSum low[2] = {{&m.D, &a0, &m.B, &b0, true}, {&m.A, &b0, &m.C, &a0, true}};
    product_sums(low, 2);
    Words a, b;
    if (!shiftedSum(top.a, k, low[0].value, low[0].negative != m.negative, a) ||
        !shiftedSum(top.b, k, low[1].value, low[1].negative != m.negative, b))
        return false;
    if (r.withMatrix) r.m = isIdentity(r.m) ? m : product(r.m, m);
    r.a.swap(a);
    r.b.swap(b);
    putInOrder(r);
    return true;
}

// Reduces (a, b), a >= b, of n words towards s = n/2 + 1 words: Euclid's steps while both stay
// at least 2^(64 s). The matrix is the identity when b is below that already.
Reduction halfGcd(const Words &a, const Words &b, bool withMatrix) {
    Reduction r{Matrix{}, a, b, withMatrix};
    const size_t n = r.a.size(), s = n / 2 + 1;
    if (!atLeastPower(r.b, s)) return r;
    if (n < tuning::WORD_HGCD_THRESHOLD) {
        reduceShort(r, s);
        return r;
    }
    engineStopPoint();
    // the leading half first, reduced to a quarter; then one quotient by division
    const size_t k = n / 2;
    carryOver(r, halfGcd(dropWords(r.a, k), dropWords(r.b, k), true), k);
    if (!atLeastPower(r.b, s) || !stepAbove(r, s)) return r;
    // then the leading words of what is left, twice as many as it is above s
    const size_t n2 = r.a.size();
    if (n2 > s + 1) {
        const size_t k2 = 2 * s > n2 ? 2 * s - n2 : 0;
        carryOver(r, halfGcd(dropWords(r.a, k2), dropWords(r.b, k2), true), k2);
    }
    reduceShort(r, s);
    return r;
}

}  // namespace

Word gcd(Word a, Word b) {
    if (a == 0 || b == 0) return a | b;
    const int shift = __builtin_ctzll(a | b);
    a >>= __builtin_ctzll(a);
    do {  // both odd from here: their difference is even, and its twos go
        b >>= __builtin_ctzll(b);
        if (a > b) std::swap(a, b);
        b -= a;
    } while (b != 0);
    return a << shift;
}

Words gcd(Words a, Words b) {
    trim(a);
    trim(b);
    if (compare(a, b) < 0) a.swap(b);
    while (b.size() >= tuning::WORD_GCD_HGCD_THRESHOLD) {
        if (a.size() - b.size() > 1) {
            divisionStep(a, b);
            continue;
        }
        Reduction r = halfGcd(a, b, false);
        a.swap(r.a);
        b.swap(r.b);
        // a reduced pair's next quotient is a true division (and it ends a pair that was not)
        if (!b.empty()) divisionStep(a, b);
    }
    return lehmerGcd(std::move(a), std::move(b));
}

}  // namespace nat::binary
