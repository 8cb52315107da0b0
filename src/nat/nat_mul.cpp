// Multiplication of limb naturals: schoolbook for short operands, Karatsuba in the
// middle range, the floating-point transform (nat_fft.cpp) for long ones and the
// number-theoretic transform (nat_ntt.cpp) past the floating-point transform's proven range.
#include <algorithm>
#include <cassert>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "karatsuba.h"
#include "nat/nat.h"
#include "tuning.h"
#include "stop_request.h"

namespace nat {
namespace detail {
namespace {

using karatsuba::Choice;
using karatsuba::Road;

// A 64-bit column sum takes kRowsPerFold products below BASE^2 on top of a folded column
// (below BASE + 2^64 / BASE) before it must be folded again: 16 (BASE-1)^2 + BASE + 2^64 / BASE
// < 2^64. So the inner loops are plain multiply-adds.
constexpr size_t kRowsPerFold = 16;

// Folds acc[from..to): each column keeps its value mod BASE plus the quotient of the column
// below it, and acc[to] takes the quotient of the last. No column waits for the division of
// another, so the pass runs at the divisions' throughput rather than their latency.
void fold_columns(uint64_t *acc, size_t from, size_t to) {
    uint64_t below = 0;
    for (size_t k = from; k < to; k++) {
        uint64_t v = acc[k], q = v / BASE;
        acc[k] = v - q * BASE + below;
        below = q;
    }
    acc[to] += below;
}

// A fold between rows needs only room for the next ones: moving floor(v / 2^30) BASEs up, a
// shift instead of a division, leaves a column below 0.07 v + 2^31 (2^30 - BASE is 0.07 of
// 2^30), and 1.2e18 + 16 (BASE-1)^2 < 2^64.
void quick_fold(uint64_t *acc, size_t from, size_t to) {
    uint64_t below = 0;
    for (size_t k = from; k < to; k++) {
        uint64_t v = acc[k], q = v >> 30;
        acc[k] = v - q * BASE + below;
        below = q;
    }
    acc[to] += below;
}

// The columns acc[0..n), each below 2^64 - BASE, carried into out[0..n); the sum must fit
// (acc[n] is scratch). A fold leaves them below BASE + 2^35, a second below BASE + 19, so the
// last carries are 0 or 1: settle_carries passes them up by blocks. For the second fold a column
// below 2^35 divides by BASE = 2^9 5^9 as floor((v >> 9) M / 2^47), exact below 3.4e10 with
// M = ceil(2^47 / 5^9), which the vector multiply of 32-bit halves takes two columns at a time.
void carry_columns(uint64_t *acc, size_t n, Limb *out) {
    fold_columns(acc, 0, n);
    constexpr uint64_t M = 72057595;  // ceil(2^47 / 1953125)
    size_t k = 0;
    uint64_t below = 0;
#if defined(__SSE2__)
    const __m128i m = _mm_set1_epi64x(int64_t(M)), base = _mm_set1_epi64x(int64_t(BASE));
    __m128i prev = _mm_setzero_si128();
    for (; k + 2 <= n; k += 2) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(acc + k));
        __m128i q = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(v, 9), m), 47);
        __m128i r = _mm_sub_epi64(v, _mm_mul_epu32(q, base));
        __m128i from = _mm_unpacklo_epi64(_mm_srli_si128(prev, 8), q);  // the quotients of k-1, k
        __m128i limbs = _mm_shuffle_epi32(_mm_add_epi64(r, from), 0x08);  // the low halves, in lanes 0, 1
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + k), limbs);
        prev = q;
    }
    uint64_t lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes), prev);
    below = k > 0 ? lanes[1] : 0;
#endif
    for (; k < n; k++) {
        uint64_t v = acc[k], q = (v >> 9) * M >> 47;
        out[k] = Limb(v - q * BASE + below);
        below = q;
    }
    acc[n] += below;
    settle_carries(out, n);
}

// Scratch of up to this many 64-bit words lives on the stack.
constexpr size_t kStackWords = 4 * tuning::LIMB_KARATSUBA_THRESHOLD;

struct StackOrHeapWords {
    uint64_t local[kStackWords];
    std::vector<uint64_t> heap;
    uint64_t *p;
    explicit StackOrHeapWords(size_t n) {
        if (n <= kStackWords) {
            p = local;
        } else {
            heap.resize(n);
            p = heap.data();
        }
        std::memset(p, 0, n * sizeof(uint64_t));
    }
};

// R rows of the schoolbook at once: acc[c] += sum of b[t] a[c - t] over t < R, for every column
// c < na + R - 1 (and acc[na + R - 1] is written unchanged or with zeros). `wide` holds a with
// each limb in a 64-bit word, the form in which the vector multiply takes it, and with zeros in
// the kPad words before and after it. Each column is loaded and stored once for R products.
constexpr size_t kPad = 8;

template <size_t R> void add_rows(uint64_t *acc, const uint64_t *wide, size_t na, const Limb *b) {
    size_t c = 0, end = na + R - 1;
#if defined(__SSE2__)
    __m128i row[R];
    for (size_t t = 0; t < R; t++) row[t] = _mm_set1_epi64x(int64_t(b[t]));
    for (; c < end; c += 2) {
        __m128i sum = _mm_loadu_si128(reinterpret_cast<const __m128i *>(acc + c));
        for (size_t t = 0; t < R; t++)
            sum = _mm_add_epi64(sum, _mm_mul_epu32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(wide + c - t)), row[t]));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(acc + c), sum);
    }
#endif
    for (; c < end; c++) {
        uint64_t sum = acc[c];
        for (size_t t = 0; t < R; t++) sum += uint64_t(b[t]) * wide[c - t];
        acc[c] = sum;
    }
}

// add_rows for r rows, r from 1 to 8.
void add_some_rows(size_t r, uint64_t *acc, const uint64_t *wide, size_t na, const Limb *b) {
    using Rows = void (*)(uint64_t *, const uint64_t *, size_t, const Limb *);
    static constexpr Rows kByCount[] = {nullptr,      add_rows<1>, add_rows<2>, add_rows<3>, add_rows<4>,
                                        add_rows<5>, add_rows<6>, add_rows<7>, add_rows<8>};
    kByCount[r](acc, wide, na, b);
}

// a in 64-bit words at wide[kPad..kPad+n), zeros around it; returns where a starts.
uint64_t *widen(const Limb *a, size_t n, uint64_t *wide) {
    for (size_t j = 0; j < n; j++) wide[kPad + j] = a[j];
    return wide + kPad;
}

void sqr_school(const Limb *a, size_t n, Limb *out) {
    // The products above the diagonal once, doubled, then the squares on the diagonal. A block
    // of rows a[i..i+8) takes the limbs after it through the rows kernel, and the few products
    // within the block one by one; a column takes at most one product a row. The kernel wants
    // zeros before the limbs it takes: the block's own limbs, which no later block reads, are
    // cleared in the widened copy.
    size_t total = 2 * n;
    StackOrHeapWords scratch(total + 2 + n + 2 * kPad);
    uint64_t *acc = scratch.p, *wide = widen(a, n, acc + total + 2);
    size_t pending = 0;
    for (size_t i = 0; i < n; i += 8) {
        size_t r = std::min<size_t>(8, n - i);
        if (pending + r > kRowsPerFold) {  // the columns that rows from i on still reach
            quick_fold(acc, 2 * i, total);
            pending = 0;
        }
        for (size_t t = 0; t < r; t++)
            for (size_t u = t + 1; u < r; u++) acc[2 * i + t + u] += uint64_t(a[i + t]) * a[i + u];
        if (i + r < n) {
            std::memset(wide + i, 0, r * sizeof(uint64_t));
            add_some_rows(r, acc + 2 * i + r, wide + i + r, n - i - r, a + i);
        }
        pending += r;
    }
    fold_columns(acc, 0, total);
    for (size_t k = 0; k < total; k++) acc[k] = 2 * acc[k] + (k % 2 == 0 ? uint64_t(a[k / 2]) * a[k / 2] : 0);
    carry_columns(acc, total, out);
}

void product(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out, Limb *ws);
Choice choose(size_t na, size_t nb, bool square);

// Decimal limbs for Karatsuba's step: a sum carries at BASE.
struct Digits {
    using Digit = Limb;
    static constexpr Limb kTop = BASE - 1;
    static constexpr size_t kThreshold = tuning::LIMB_KARATSUBA_THRESHOLD;
    static constexpr double kSplitNsPerDigit = 12.0;  // the additions and copies
    static Limb add_n(Limb *r, const Limb *a, const Limb *b, size_t n) {
        Limb carry = 0;
        for (size_t k = 0; k < n; k++) {
            const Limb s = a[k] + b[k] + carry;
            carry = s >= BASE;
            r[k] = carry ? s - BASE : s;
        }
        return carry;
    }
    static Limb sub_n(Limb *r, const Limb *a, const Limb *b, size_t n) {
        Limb borrow = 0;
        for (size_t k = 0; k < n; k++) {
            const Limb s = b[k] + borrow;
            borrow = a[k] < s;
            r[k] = borrow ? a[k] + BASE - s : a[k] - s;
        }
        return borrow;
    }
    static void product(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out, Limb *ws) {
        detail::product(a, na, b, nb, out, ws);
    }
    static double product_ns(size_t na, size_t nb, bool square);
};

// The roads of a product and their estimated time, in nanoseconds on the machine they were
// measured on (only their ratios matter). The transform's length goes by powers of two, so just
// past one, a Karatsuba step into three products of half the size costs less than the whole
// transform; an unbalanced product is cut into slices of the shorter operand's length.

double school_ns(size_t na, size_t nb) { return 0.165 * double(na) * double(nb) + 3.5 * double(na + nb); }

// na >= nb > 0
Choice choose(size_t na, size_t nb, bool square) {
    Choice best{Road::School, school_ns(na, nb)};
    if (nb < tuning::LIMB_KARATSUBA_THRESHOLD) return best;
    double transform = fft_cost(na, nb, square);
    if (transform == 0) return {Road::Transform, 0};  // past the floating-point range: the other transform
    transform = 0.39 * transform + 150;
    if (transform < best.ns) best = {Road::Transform, transform};
    const double split = karatsuba::split_ns<Digits>(na, nb, square);
    if (split < best.ns) best = {Road::Split, split};
    return best;
}

double Digits::product_ns(size_t na, size_t nb, bool square) { return choose(na, nb, square).ns; }

}  // namespace

bool by_transform(size_t na, size_t nb) {
    if (na < nb) std::swap(na, nb);
    return nb >= tuning::LIMB_KARATSUBA_THRESHOLD && choose(na, nb, false).road == Road::Transform;
}

double choose_ns(size_t na, size_t nb, bool square) {
    if (na < nb) std::swap(na, nb);
    return nb == 0 ? 0 : choose(na, nb, square).ns;
}

namespace {

// Any product of two operands (na, nb > 0) into out[0..na+nb); ws is Karatsuba scratch, made
// here when null and the road needs it (a product by a transform does not).
void product(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out, Limb *ws) {
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    bool square = a == b && na == nb;
    Road road = choose(na, nb, square).road;
    if (road == Road::Transform) {
        if (mul_transform(a, na, b, nb, out)) return;
        road = Road::Split;  // past both transforms' lengths: Karatsuba's halves come within them
    }
    if (road == Road::Split) {
        std::vector<Limb> own;
        if (ws == nullptr) {
            own.resize(karatsuba::scratch<Digits>(nb));
            ws = own.data();
        }
        karatsuba::step<Digits>(a, na, b, nb, out, ws);
    } else if (square) {
        sqr_school(a, na, out);
    } else {
        mul_school(a, na, b, nb, out);
    }
}

}  // namespace

void mul_school(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out) {
    if (na < nb) {  // rows over the shorter operand, long inner loops
        std::swap(a, b);
        std::swap(na, nb);
    }
    if (nb == 1) {  // one row: the carry at once, no column sums
        uint64_t m = b[0], carry = 0;
        for (size_t j = 0; j < na; j++) {
            uint64_t t = a[j] * m + carry;
            carry = t / BASE;
            out[j] = Limb(t - carry * BASE);
        }
        out[na] = Limb(carry);
        return;
    }
    size_t total = na + nb;
    StackOrHeapWords scratch(total + 2 + na + 2 * kPad);
    uint64_t *acc = scratch.p, *wide = widen(a, na, acc + total + 2);
    size_t pending = 0, folded = 0;
    for (size_t i = 0; i < nb; i += 8) {
        size_t r = std::min<size_t>(8, nb - i);
        if (pending + r > kRowsPerFold) {  // rows up to i reach the columns below i + na
            quick_fold(acc, folded, i + na);
            folded = i;
            pending = 0;
        }
        add_some_rows(r, acc + i, wide, na, b + i);
        pending += r;
    }
    carry_columns(acc, total, out);
}

void mul_karatsuba(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out) {
    if (na == 0 || nb == 0) {
        std::memset(out, 0, (na + nb) * sizeof(Limb));
        return;
    }
    std::vector<Limb> ws(karatsuba::scratch<Digits>(std::min(na, nb)));
    if (na < nb) karatsuba::step<Digits>(b, nb, a, na, out, ws.data());
    else karatsuba::step<Digits>(a, na, b, nb, out, ws.data());
}

// The transforms in order of speed; false when neither covers the length.
bool mul_transform(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out) {
    if (mul_fft(a, na, b, nb, out)) return true;
    if (na + nb > NTT_MAX_LENGTH) return false;
    mul_ntt(a, na, b, nb, out);
    return true;
}

}  // namespace detail

// n zero limbs for a product. Millions of them lie on fresh pages, each of which costs a fault
// at its first write (more than the product's own work on it on a busy machine), so the zeros
// are written a stretch at a time with a look at a stop request between stretches.
constexpr size_t kZeroStretch = size_t(1) << 18;
[[gnu::noinline]] static Nat long_product_limbs(size_t n) {
    Nat r;
    r.reserve(n);
    for (size_t k = 0; k < n; k += kZeroStretch) {
        engineStopPoint();
        r.resize(std::min(n, k + kZeroStretch));
    }
    return r;
}
// The short ones, made by every product, in the caller's own code: a call apiece cost the
// products of a typed line of polynomials a percent.
static inline Nat product_limbs(size_t n) { return n <= kZeroStretch ? Nat(n) : long_product_limbs(n); }

static Nat mul_dispatch(const Nat &a, const Nat &b) {
    assert(is_normal(a) && is_normal(b));
    if (a.empty() || b.empty()) return Nat{};
    Nat r = product_limbs(a.size() + b.size());
    size_t shorter = std::min(a.size(), b.size());
    // Every long computation is made of long products: a look at a stop request here costs
    // nothing beside them.
    if (shorter >= tuning::LIMB_KARATSUBA_THRESHOLD) engineStopPoint();
    detail::product(a.data(), a.size(), b.data(), b.size(), r.data(), nullptr);
    normalize(r);
    assert(is_normal(r));
    return r;
}

Nat mul(const Nat &a, const Nat &b) { return mul_dispatch(a, b); }

Nat mul(const Nat &a, const Nat &b, detail::Spectrum &kept) {
    if (!detail::by_transform(a.size(), b.size())) return mul_dispatch(a, b);
    engineStopPoint();
    Nat r = product_limbs(a.size() + b.size());
    if (!detail::mul_fft(a.data(), a.size(), b.data(), b.size(), r.data(), &kept)) return mul_dispatch(a, b);
    normalize(r);
    return r;
}
Nat sqr(const Nat &a) { return mul_dispatch(a, a); }

namespace {

// x mod 10^W
Nat low_decimal(const Nat &x, size_t W) {
    size_t whole = W / LIMB_DIGITS;
    if (x.size() <= whole) return x;
    Nat r(x.begin(), x.begin() + std::ptrdiff_t(whole));
    if (W % LIMB_DIGITS) {
        Limb unit = 1;
        for (size_t i = 0; i < W % LIMB_DIGITS; i++) unit *= 10;
        r.push_back(x[whole] % unit);
    }
    normalize(r);
    return r;
}

Nat fermat_modulus(size_t W) {
    Nat m = pow10(W);
    add_small(m, 1);
    return m;
}

// x mod 10^W + 1, from the alternating sum of its W-digit parts (10^W is -1).
Nat fermat_mod(const Nat &x, size_t W, const Nat &m) {
    if (decimal_digits(x) <= W) return x;
    Nat hi = fermat_mod(shift_decimal_down(x, W), W, m), lo = low_decimal(x, W);
    return compare(lo, hi) >= 0 ? sub(lo, hi) : sub(add(lo, m), hi);
}

}  // namespace

Nat mul_sub_near(const Nat &a, const Nat &b, const Nat &c, size_t digits, bool &negative) {
    size_t na = a.size(), nb = b.size();
    if (na < nb) std::swap(na, nb);
    double wrapped = nb >= tuning::LIMB_KARATSUBA_THRESHOLD ? detail::fft_wrapped_cost(na, nb, digits + 1, &a == &b) : 0;
    Nat v;
    size_t W = 0;
    if (wrapped > 0 && 0.39 * wrapped + 150 + 2.0 * double(na + nb + c.size()) < detail::choose_ns(na, nb, &a == &b) &&
        detail::mul_fft_wrapped(a.data(), a.size(), b.data(), b.size(), digits + 1, v, W)) {
        // a b - c modulo 10^W + 1, which is more than twice its magnitude
        Nat m = fermat_modulus(W), cm = fermat_mod(c, W, m);
        Nat t = compare(v, cm) >= 0 ? sub(v, cm) : sub(add(v, m), cm);
        Nat half = pow10(W - 1);
        mul_small(half, 5);
        negative = compare(t, half) > 0;
        return negative ? sub(m, t) : t;
    }
    Nat p = a.empty() || b.empty() ? Nat{} : (&a == &b ? sqr(a) : mul(a, b));
    negative = compare(p, c) < 0;
    return negative ? sub(c, p) : sub(p, c);
}


}  // namespace nat
