// Exact long multiplication by a complex floating-point transform.
//
// The operands are cut into pieces of d decimal digits, balanced to [-10^d/2, 10^d/2). The
// real product of length 2N is one weighted cyclic convolution of complex length N: with
// w^N = i, a(x) mod (x^N - i) = a_low(x) + i a_high(x) becomes a cyclic convolution after
// x = w y, and as the product has real coefficients and degree below 2N, its low half comes
// back in the real parts and its high half in the imaginary parts.
//
// Error: by Percival's bound for radix-2 transforms, every computed coefficient lies within
//   |x| |y| ((1+u)^(3n) (1+u sqrt5)^(3n+1) (1+beta)^(3n) - 1)
// of the true one, with n = log2 N, u = 2^-53, beta the error of a stored root of unity and
// |x|, |y| the euclidean norms of the inputs: at most sqrt(c) B for c pieces of magnitude at
// most B = 10^d/2 (the zeros that fill the length add nothing); the weights add a
// multiplication at each end. Each product takes the largest d
// whose bound stays below kMaxError; rounding to the nearest integer then gives every
// coefficient exactly. A coefficient found farther than that from an integer, which the bound
// excludes, sends the product to the number-theoretic transform all the same.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kernels/kernels.h"
#include "nat/nat.h"
#include "per_thread.h"
#include "stop_request.h"

namespace nat {
namespace detail {
namespace {

constexpr double kMaxError = 0.375;
constexpr double kUnit = 1.0 / 9007199254740992.0;  // 2^-53
// A stored root is the correctly rounded one within a fraction of an ulp (see Tables); four
// units leave room for a library whose long double sine and cosine are no better than double.
constexpr double kRootError = 4 * kUnit;
constexpr int kMinDigits = 3, kMaxDigits = 5;
constexpr size_t kMaxLogLength = 26;

constexpr uint32_t kPow10[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// For operands of pa and pb pieces of magnitude at most B at length N = 2^logN. A sum of t
// products adds t - 1 = `additions` roundings to each point between the products and the
// inverse, where the pointwise product puts its own.
double error_bound(size_t logN, double B, size_t pa, size_t pb, size_t additions = 0) {
    // the bracket's growth, ln(1+x) <= x taken for each factor, depends on the length only
    static const auto growth = [] {
        std::array<double, kMaxLogLength + 1> g{};
        const double s5 = std::sqrt(5.0);
        for (size_t k = 0; k <= kMaxLogLength; k++) {
            double n = double(k);
            // the weights' two multiplications too
            g[k] = std::expm1((3 * n * (1 + s5) + s5) * kUnit + 3 * n * kRootError + 2 * (s5 * kUnit + kRootError));
        }
        return g;
    }();
    double norms = std::sqrt(double(pa) * double(pb)) * B * B;
    const double g = growth[logN];
    return norms * (g + (1 + g) * std::expm1(double(additions) * kUnit));
}

// Makes `buffer` hold at least `size` elements, of which the first `keep` keep their values
// and the others are left as they come. Fresh storage is written here a page at a time, with
// a look at a stop request between stretches of a huge page: the first write to a page costs a
// fault, and the making of a huge page may wait for the kernel to gather free memory, so that
// a pass over tens of fresh megabytes (the vector's own copy as it grows, or the zeros that
// weigh writes) ran for half a second without a look on a busy machine.
// From 2 MB on the storage is whole huge pages, which the allocator maps on their own, and the next
// growth within those pages moves nothing. Shorter arrays come from the C library's heap, which
// keeps what the last growth freed for the next one: rounded up to a huge page of their own, the
// half dozen arrays of a 160,000-digit product zeroed 2 MB each in a fresh process.
template <class T> void grow_work(WorkBuffer<T> &buffer, size_t size, size_t keep = 0) {
    if (size <= buffer.size()) return;
    if (size <= buffer.capacity()) {  // pages written when the storage was made, or huge ones
        buffer.resize(size);
        return;
    }
    constexpr size_t kHuge = size_t(2) << 20;
    const size_t bytes = size * sizeof(T);
    WorkBuffer<T> fresh;
    fresh.reserve(bytes < kHuge ? size : (bytes + kHuge - 1) / kHuge * kHuge / sizeof(T));
    fresh.resize(size);  // nothing written: default-initialised numbers
    constexpr size_t kPage = 4096 / sizeof(T), kStretch = (size_t(2) << 20) / sizeof(T);
    keep = std::min(keep, buffer.size());
    for (size_t from = 0; from < size; from += kStretch) {
        engineStopPoint();
        const size_t to = std::min(size, from + kStretch), kept = std::clamp(keep, from, to);
        // an empty buffer has no storage to offset into
        if (kept > from) std::copy(buffer.data() + from, buffer.data() + kept, fresh.data() + from);
        for (size_t j = kept; j < to; j += kPage) fresh[j] = T();
    }
    buffer.swap(fresh);
}

// roots[len / 2 + j] = e^(-i pi j / len), the first half of level len, for the powers of two len
// from 2 to top / 4 (the short levels also whole below them, kernels::kWholeLevels); weights[j] =
// e^(-i pi j / top) for j <= top / 4. The transforms' loops turn a level's first half a quarter
// for its second (-i c, an exact swap and negation) and mirror the weights' first half for the
// rest (another), so that neither is stored. A transform of length n reads the levels up to n / 2
// and weighs with the conjugates of level 2n's first half: the weights when 2n = top, roots + n
// when 4n < top, and between them (4n = top) every other weight, copied apart only once a
// transform of that length comes after the table grew. No root depends on the size, so the roots
// are kept for the largest size so far; the weights are those of that size alone. At the largest
// length n the table holds n / 2 numbers of each part for the roots and as many for the weights:
// the whole levels and weights, twice as many, were 2 of the 4.9 MB at the peak of a first
// 2^1600000 in a process, whose fresh pages cost that line more than its arithmetic.
//
// The roots are the weights' subsamples. See makeWeights for how the weights are made.
constexpr size_t kRun = 64, kFineWeights = size_t(1) << 13;

// The angles of a run of kRun weights, e^(-i pi j / T) for j = a kRun + b, are the run's first
// angle plus b steps: each weight is the run's first one, C, times 1 + f with f = e^(-i pi b / T) - 1.
// C and f are computed in extended precision and rounded (C by rotations from a sine and a cosine
// taken every kRun runs); each weight is then C + C f in doubles, a loop that vectorises. C is
// within half an ulp a part, C f is below an 80th of C (the runs start at 2^13 weights; below,
// each weight is a rotation of its own) and adds a rounding of its size only, and the sum rounds
// once more: a weight lies within 2.2 units of 2^-53 of its value, where kRootError allows four.
// A long double rotation for each weight and a sine and a cosine for every run of them took half
// a millisecond of a first 2^1600000 in a process (the tables of every length on its way), a
// fifth of what the same line typed again costs in all.
void makeWeights(WorkBuffer<double> &weightRe, WorkBuffer<double> &weightIm, size_t n) {
    const size_t T = 2 * n, eighth = n / 2;  // the weights up to the eighth of the circle
    const long double pi = 3.141592653589793238462643383279502884L;
    auto rotate = [](long double &c, long double &s, long double stepC, long double stepS) {
        const long double nc = c * stepC - s * stepS;
        s = s * stepC + c * stepS;
        c = nc;
    };
    const size_t run = n >= kFineWeights ? kRun : 1;  // below, each weight its own rotation
    double fr[kRun], fi[kRun];
    {
        const long double stepC = std::cos(pi / (long double)T), stepS = std::sin(pi / (long double)T);
        long double c = 1, s = 0;
        for (size_t b = 0; b < run; b++) {
            fr[b] = double(c - 1);
            fi[b] = -double(s);
            rotate(c, s, stepC, stepS);
        }
    }
    const long double runC = std::cos(pi * (long double)run / (long double)T),
                      runS = std::sin(pi * (long double)run / (long double)T);
    long double c = 1, s = 0;
    for (size_t a = 0, start = 0; start <= eighth; a++, start += run) {
        engineStopPoint(a);  // the table of a long product is computed for a while
        if (a % kRun == 0) {  // a fresh start every kRun runs keeps the rotations' error small
            const long double angle = pi * (long double)start / (long double)T;
            c = std::cos(angle);
            s = std::sin(angle);
        }
        const double cr = double(c), ci = -double(s);
        const size_t end = std::min(start + run, eighth + 1);
        double *__restrict wr = weightRe.data() + start, *__restrict wi = weightIm.data() + start;
        for (size_t b = 0; b < end - start; b++) {
            wr[b] = cr + (cr * fr[b] - ci * fi[b]);
            wi[b] = ci + (cr * fi[b] + ci * fr[b]);
        }
        rotate(c, s, runC, runS);
    }
}

struct Tables {
    static constexpr size_t kFront = kernels::kWholeFront;  // the short levels whole, below the roots
    WorkBuffer<double> re, im, weightRe, weightIm, halfRe, halfIm;
    size_t top = 0;

    // Where the roots start, as the transforms read them.
    static const double *roots(const WorkBuffer<double> &part) { return part.data() + kFront; }
    bool halfMade = false;  // halfRe and halfIm hold the weights of length top / 4

    size_t heldBytes() const {
        return (re.capacity() + im.capacity() + weightRe.capacity() + weightIm.capacity() + halfRe.capacity() +
                halfIm.capacity()) *
               sizeof(double);
    }

    // The roots and weights of a transform of length n.
    void grow(size_t n) {
        const size_t T = 2 * n;
        if (T <= top) {
            if (2 * T == top && !halfMade) makeHalf();
            return;
        }
        const size_t oldTop = top;
        top = 0;  // a stop may end the work below
        halfMade = false;
        grow_work(weightRe, n / 2 + 1);
        grow_work(weightIm, n / 2 + 1);
        makeWeights(weightRe, weightIm, n);
        // the levels from the old top's half on; a weight past n / 2 is a mirrored one
        const size_t size = kFront + std::max<size_t>(1, n / 2);
        grow_work(re, size, re.size());
        grow_work(im, size, im.size());
        double *hr = re.data() + kFront, *hi = im.data() + kFront;
        for (size_t len = std::max<size_t>(2, oldTop / 2); len <= n / 2; len <<= 1) {
            const size_t stride = T / len;
            for (size_t j = 0, k = 0; j < len / 2; j++, k += stride) {
                engineStopPoint(j);  // fresh pages: a long pass at the top levels
                const bool mirrored = 2 * k > n;
                hr[len / 2 + j] = mirrored ? -weightIm[n - k] : weightRe[k];
                hi[len / 2 + j] = mirrored ? -weightRe[n - k] : weightIm[k];
            }
            if (len > kernels::kWholeLevels) continue;
            // the short level whole, below the table's start: its second half turned
            double *const wr = hr - 2 * len, *const wi = hi - 2 * len;
            for (size_t j = 0; j < len; j++) {
                const size_t h = j % (len / 2);
                wr[j] = j < len / 2 ? hr[len / 2 + h] : hi[len / 2 + h];
                wi[j] = j < len / 2 ? hi[len / 2 + h] : -hr[len / 2 + h];
            }
        }
        top = T;
    }

    // The weights of length top / 4: the first half of level top / 2.
    void makeHalf() {
        const size_t m = top / 4;
        grow_work(halfRe, m / 2 + 1);
        grow_work(halfIm, m / 2 + 1);
        for (size_t j = 0; j <= m / 2; j++) {
            halfRe[j] = weightRe[2 * j];
            halfIm[j] = weightIm[2 * j];
        }
        halfMade = true;
    }

    // The conjugated weights of a transform of length n, after grow(n) or a larger one.
    const double *weightsRe(size_t n) const {
        return 2 * n == top ? weightRe.data() : 4 * n == top ? halfRe.data() : roots(re) + n;
    }
    const double *weightsIm(size_t n) const {
        return 2 * n == top ? weightIm.data() : 4 * n == top ? halfIm.data() : roots(im) + n;
    }
};

// Work arrays reused from product to product (no clearing, no fresh pages).
struct Scratch {
    WorkBuffer<double> x, y;
    size_t heldBytes() const { return (x.capacity() + y.capacity()) * sizeof(double); }
};

Tables &tables() {
    return perThread<Tables>();
}

Scratch &scratch() {
    return perThread<Scratch>();
}

// A transform of millions of points runs a long while between the looks at a stop request
// around it: from this length on its top two levels are taken here, as the kernels' recursion
// takes them (the same passes in the same order), in spans of rows with a look between them,
// and with a look between its quarters.
constexpr size_t kLookedLength = size_t(1) << 20;
// Rows of the top pair between two looks: a few megabytes of the arrays.
constexpr size_t kLookedRows = size_t(1) << 16;
// Operands from this many limbs on are cut into pieces with looks at a stop request.
constexpr size_t kLookedLimbs = kLookedLength / 4;
static_assert(kLookedLength / 4 >= kernels::kTransformBlock);

void forward(double *re, double *im, size_t n, const double *wr, const double *wi) {
    const kernels::Table &k = kernels::active();
    if (n < kLookedLength) return k.forward(re, im, n, wr, wi);
    const size_t L = n / 4;
    for (size_t from = 0; from < L; from += kLookedRows) {
        engineStopPoint();
        k.forward_pair_rows(re, im, L, from, std::min(L, from + kLookedRows), wr, wi);
    }
    for (size_t q = 0; q < 4; q++) {
        engineStopPoint();
        forward(re + q * L, im + q * L, L, wr, wi);
    }
}
void inverse(double *re, double *im, size_t n, const double *wr, const double *wi) {
    const kernels::Table &k = kernels::active();
    if (n < kLookedLength) return k.inverse(re, im, n, wr, wi);
    const size_t L = n / 4;
    for (size_t q = 0; q < 4; q++) {
        engineStopPoint();
        inverse(re + q * L, im + q * L, L, wr, wi);
    }
    for (size_t from = 0; from < L; from += kLookedRows) {
        engineStopPoint();
        k.inverse_pair_rows(re, im, L, from, std::min(L, from + kLookedRows), wr, wi);
    }
}
void weigh(double *x, size_t n, size_t count, const double *cr, const double *ci) {
    kernels::active().weigh(x, n, count, cr, ci);
}
void unweigh(double *x, size_t n, const double *cr, const double *ci) { kernels::active().unweigh(x, n, cr, ci); }
void pointwise(double *z, const double *a, const double *b, size_t n) { kernels::active().pointwise(z, a, b, n); }
void pointwise_sum(double *z, const double *a, const double *b, const double *c, const double *d, double sign,
                   size_t n) {
    kernels::active().pointwise_sum(z, a, b, c, d, sign, n);
}
void pointwise_block(double *const *z, const double *const *a0, const double *const *a1, const double *const *b0,
                     const double *const *b1, size_t terms, size_t n, size_t from, size_t to) {
    kernels::active().pointwise_block(z, a0, a1, b0, b1, terms, n, from, to);
}


// D limbs are 9D digits, exactly nine pieces of D digits. Where each piece lies in its
// limbs is known when compiling, so every division below is by a constant.
constexpr int kGroupPieces = LIMB_DIGITS;

// Piece K (D digits) of the group of D limbs at g.
// A limb is below 10^9: its upper digits need no remainder, its lower ones no quotient.
template <int D, int K> inline uint64_t piece_of(const Limb *g) {
    constexpr int start = K * D, limb = start / LIMB_DIGITS, offset = start % LIMB_DIGITS;
    if constexpr (offset + D == LIMB_DIGITS) {
        return g[limb] / kPow10[offset];
    } else if constexpr (offset == 0) {
        return g[limb] % kPow10[D];
    } else if constexpr (offset + D < LIMB_DIGITS) {
        return (g[limb] / kPow10[offset]) % kPow10[D];
    } else {
        return g[limb] / kPow10[offset] +
               uint64_t(g[limb + 1] % kPow10[offset + D - LIMB_DIGITS]) * kPow10[LIMB_DIGITS - offset];
    }
}

template <int D, size_t... K> inline void cut_group(const Limb *g, uint64_t *p, std::index_sequence<K...>) {
    ((p[K] = piece_of<D, int(K)>(g)), ...);
}

// The digits of piece K that fall into limb I of a group, in their place in the limb. A piece is
// below 10^D: its upper digits need no remainder, its lower ones no quotient.
template <int D, int I, int K> inline uint32_t limb_part(const uint32_t *p) {
    constexpr int pieceLo = K * D, limbLo = I * LIMB_DIGITS;
    constexpr int lo = pieceLo > limbLo ? pieceLo : limbLo;
    constexpr int hi = pieceLo + D < limbLo + LIMB_DIGITS ? pieceLo + D : limbLo + LIMB_DIGITS;
    if constexpr (lo >= hi) {
        return 0;
    } else if constexpr (lo == pieceLo && hi == pieceLo + D) {
        return p[K] * kPow10[lo - limbLo];
    } else if constexpr (hi == pieceLo + D) {
        return p[K] / kPow10[lo - pieceLo] * kPow10[lo - limbLo];
    } else {
        return (p[K] / kPow10[lo - pieceLo]) % kPow10[hi - lo] * kPow10[lo - limbLo];
    }
}

template <int D, int I, size_t... K> inline Limb limb_of(const uint32_t *p, std::index_sequence<K...>) {
    return Limb((limb_part<D, I, int(K)>(p) + ...));
}

template <int D, size_t... I> inline void join_group(const uint32_t *p, Limb *g, std::index_sequence<I...>) {
    ((g[I] = limb_of<D, int(I)>(p, std::make_index_sequence<kGroupPieces>{})), ...);
}

// Pieces that a value of `limbs` limbs has at most: every limb as nine digits, and a carry.
size_t piece_count(size_t limbs, int digits) {
    return (limbs * LIMB_DIGITS + size_t(digits) - 1) / size_t(digits) + 1;
}

// The values cut_pieces writes, zeros on top included.
size_t piece_space(size_t limbs, int digits) {
    return size_t(kGroupPieces) * ((limbs + size_t(digits) - 1) / size_t(digits)) + 1;
}

// Pieces of D digits of a, balanced to [-P/2, P/2), into out[0..piece_space); their count
// without the zeros on top.
template <int D> size_t cut_pieces(const Limb *a, size_t na, double *out) {
    constexpr int64_t P = kPow10[D], half = P / 2;
    int64_t carry = 0;
    size_t count = 0;
    uint64_t p[kGroupPieces];
    const bool looked = na >= kLookedLimbs;
    for (size_t k = 0; k < na; k += D) {
        if (looked) engineStopPoint(k);
        Limb tail[D] = {};
        const Limb *g = a + k;
        if (k + D > na) {
            std::copy(a + k, a + na, tail);
            g = tail;
        }
        cut_group<D>(g, p, std::make_index_sequence<kGroupPieces>{});
        for (int i = 0; i < kGroupPieces; i++) {
            int64_t v = int64_t(p[i]) + carry;
            carry = v >= half;
            out[count++] = double(v - carry * P);
        }
    }
    if (carry) out[count++] = 1;
    while (count > 0 && out[count - 1] == 0) count--;
    return count;
}

// The integers the join keeps in the coefficients' own storage, each where its coefficient was
// (the bytes copied: the storage holds doubles).
inline int64_t int_at(const double *x, size_t j) {
    int64_t v;
    std::memcpy(&v, x + j, sizeof v);
    return v;
}
inline void set_int(double *x, size_t j, int64_t v) { std::memcpy(x + j, &v, sizeof v); }

// Rounds the coefficients x[0..count) to integers, carries them in base 10^D and packs the
// digits into out[0..nout); false when a coefficient lies too far from an integer. The rounded
// coefficients and then their digits take the coefficients' places in x, which holds
// `room` >= count values: a first line of a long product took two more arrays of its length
// (12 bytes a coefficient) as fresh pages.
//
// The rounding is one pass that the compiler vectorises: adding 1.5 * 2^52 leaves the nearest
// integer in the low bits of the double. A carry then waits for a division, so one chain of
// carries would run at the division's latency: four stretches of the coefficients carry at
// once instead, each from zero, and the carry that leaves a stretch runs into the next one,
// which stops after a digit or two.
//
// With `wrapped`, the digits stop at `count` and the carry out of the last one is left there
// instead (a product modulo 10^(D count) + 1 takes it back negated).
template <int D>
bool join_pieces(double *x, size_t count, size_t room, Limb *out, size_t nout, int64_t *wrapped = nullptr) {
    constexpr int64_t P = kPow10[D];
    constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52: |v| < 2^51 rounds to nearest
    constexpr int64_t kBias = P << 42;             // above any coefficient with its carry (below 2^51)
    const size_t groups = (nout + D - 1) / D, digitsOut = groups * kGroupPieces;
    count = std::min({count, digitsOut, room});  // pieces past the output are zero in a product that fits
    // four stretches of len; the last may end short of 4 len, past the room
    const size_t len = (count + 3) / 4, filled = std::min(4 * len, room);
    int64_t kRoundBits;
    std::memcpy(&kRoundBits, &kRound, sizeof kRound);
    double worst = 0;
    size_t j = 0;
    // the passes over the coefficients of a long product look at a stop request now and then
    const bool looked = count >= kLookedLength;
#if defined(__SSE2__)
    const __m128d round = _mm_set1_pd(kRound), sign = _mm_set1_pd(-0.0);
    const __m128i roundBits = _mm_set1_epi64x(kRoundBits);
    __m128d far = _mm_setzero_pd();
    for (; j + 2 <= count; j += 2) {
        if (looked) engineStopPoint(j);
        __m128d v = _mm_loadu_pd(x + j), r = _mm_add_pd(v, round);
        far = _mm_max_pd(far, _mm_andnot_pd(sign, _mm_sub_pd(v, _mm_sub_pd(r, round))));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(x + j), _mm_sub_epi64(_mm_castpd_si128(r), roundBits));
    }
    double lanes[2];
    _mm_storeu_pd(lanes, far);
    worst = std::max(lanes[0], lanes[1]);
#endif
    for (; j < count; j++) {
        double v = x[j], r = v + kRound;
        worst = std::max(worst, std::fabs(v - (r - kRound)));
        int64_t bits;
        std::memcpy(&bits, &r, sizeof r);
        set_int(x, j, bits - kRoundBits);
    }
    for (j = count; j < filled; j++) set_int(x, j, 0);
    // the digits past the room: the stretches' last places (at most three) and the carry's
    int64_t beyond[4] = {0, 0, 0, 0};
    auto value = [&](size_t at) { return at < room ? int_at(x, at) : beyond[at - room]; };
    auto digitTo = [&](size_t at, int64_t digit) {
        if (at < room) set_int(x, at, digit);
        else beyond[at - room] = digit;
    };
    // the coefficient with its carry, made positive by a multiple of P: an unsigned division
    // by a constant, no branch
    auto step = [&](int64_t v, int64_t &carry) {
        uint64_t u = uint64_t(v + carry + kBias), q = u / P;
        carry = int64_t(q) - kBias / P;
        return int64_t(u - q * P);
    };
    int64_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
    // the rows whose four places all lie in x
    const size_t whole = filled == 4 * len ? len : room > 3 * len ? room - 3 * len : 0;
    for (size_t i = 0; i < whole; i++) {
        if (looked) engineStopPoint(i);
        set_int(x, i, step(int_at(x, i), c0));
        set_int(x, len + i, step(int_at(x, len + i), c1));
        set_int(x, 2 * len + i, step(int_at(x, 2 * len + i), c2));
        set_int(x, 3 * len + i, step(int_at(x, 3 * len + i), c3));
    }
    for (size_t i = whole; i < len; i++) {
        digitTo(i, step(value(i), c0));
        digitTo(len + i, step(value(len + i), c1));
        digitTo(2 * len + i, step(value(2 * len + i), c2));
        digitTo(3 * len + i, step(value(3 * len + i), c3));
    }
    int64_t carries[4] = {c0, c1, c2, c3}, rest = 0;  // rest: the carry into position `at`
    size_t at = 0;
    for (size_t k = 0; k < 4; k++) {
        size_t end = (k + 1) * len;
        for (; rest != 0 && at < end; at++) digitTo(at, step(value(at), rest));
        rest += carries[k];
        at = std::max(at, end);
    }
    // the stretches reach 4 len >= count; rest is the carry into 4 len
    if (wrapped) {  // the digits from count on and the carry, as one carry out of count
        for (size_t k = 4 * len; k-- > count;) {
            rest = rest * P + value(k);
            digitTo(k, 0);
        }
        *wrapped = rest;
        rest = 0;
    }
    // the digit at place k of the result: from x, from the stretches' tail, or the last carry's
    const size_t carryFrom = 4 * len;
    int64_t carryDigits[8] = {}, carryLeft = rest;  // the carry is below 10^(9+D): a few digits
    for (int64_t &digit : carryDigits) {  // the sum is the product: the last carry is not negative
        digit = carryLeft % P;
        carryLeft /= P;
    }
    auto digitAt = [&](size_t k) -> uint32_t {
        if (k < carryFrom) return uint32_t(value(k));
        return k - carryFrom < 8 ? uint32_t(carryDigits[k - carryFrom]) : 0;
    };
    const size_t direct = std::min(filled, carryFrom) / kGroupPieces;  // groups read straight from x
    for (size_t g = 0; g < groups; g++) {
        if (looked) engineStopPoint(g);
        uint32_t d[kGroupPieces];
        if (g < direct)
            for (int i = 0; i < kGroupPieces; i++) d[i] = uint32_t(int_at(x, g * kGroupPieces + size_t(i)));
        else
            for (int i = 0; i < kGroupPieces; i++) d[i] = digitAt(g * kGroupPieces + size_t(i));
        Limb limbs[D];
        join_group<D>(d, limbs, std::make_index_sequence<D>{});
        for (size_t i = 0; i < size_t(D) && g * D + i < nout; i++) out[g * D + i] = limbs[i];
    }
    return worst < kMaxError;
}

// Decimal limbs as pieces of D digits.
template <int D> struct DecimalPieces {
    static int tag() { return -D; }
    static size_t space(size_t limbs) { return piece_space(limbs, D); }
    static size_t cut(const Limb *a, size_t na, double *out) { return cut_pieces<D>(a, na, out); }
    static bool join(double *x, size_t count, size_t room, Limb *out, size_t nout) {
        return join_pieces<D>(x, count, room, out, nout);
    }
};

// Binary limbs (base 2^32) as a stream of pieces of `bits` bits, balanced like the decimal ones.
struct BinaryPieces {
    int bits;

    int tag() const { return bits; }

    size_t space(size_t limbs) const { return (32 * limbs + size_t(bits) - 1) / size_t(bits) + 1; }

    size_t cut(const Limb *a, size_t na, double *out) const {
        if (bits == 16) return cut16(a, na, out);
        const int64_t P = int64_t(1) << bits, half = P / 2;
        uint64_t acc = 0, mask = uint64_t(P - 1);
        int have = 0;
        int64_t carry = 0;
        size_t count = 0;
        auto put = [&](int64_t piece) {
            int64_t v = piece + carry;
            carry = v >= half;
            out[count++] = double(v - carry * P);
        };
        for (size_t k = 0; k < na; k++) {
            acc |= uint64_t(a[k]) << have;
            have += 32;
            for (; have >= bits; have -= bits, acc >>= bits) put(int64_t(acc & mask));
        }
        if (have > 0) put(int64_t(acc & mask));
        if (carry) out[count++] = 1;
        while (count > 0 && out[count - 1] == 0) count--;
        return count;
    }

    // Two pieces a limb: the same balancing with no bit bookkeeping.
    static size_t cut16(const Limb *a, size_t na, double *out) {
        int64_t carry = 0;
        size_t count = 0;
        for (size_t k = 0; k < na; k++) {
            int64_t low = int64_t(a[k] & 0xffff) + carry;
            carry = low >= 0x8000;
            int64_t high = int64_t(a[k] >> 16) + carry;
            out[count++] = double(low - (carry << 16));
            carry = high >= 0x8000;
            out[count++] = double(high - (carry << 16));
        }
        if (carry) out[count++] = 1;
        while (count > 0 && out[count - 1] == 0) count--;
        return count;
    }

    // join for pieces of 16 bits: the coefficients rounded in one pass (no carry between
    // them, so it runs on vectors), each integer in its coefficient's place, then carried two
    // pieces, one limb, at a time. Every coefficient is below 2^45 here, so a limb's sum stays
    // below 2^62.
    static bool join16(double *x, size_t count, Limb *out, size_t nout) {
        // v + 1.5 * 2^52 holds round(v) in its low bits (|v| < 2^51): the integer is the
        // difference of the bit patterns, a subtraction that runs on vectors like the rest
        constexpr double kRound = 6755399441055744.0;
        constexpr int64_t kRoundBits = 0x4338000000000000;
        // four running maxima of the distance to the integer: four short chains of
        // comparisons instead of one long one
        double worst[4] = {0, 0, 0, 0};
        size_t j = 0;
        for (; j + 4 <= count; j += 4)
            for (size_t i = 0; i < 4; i++) {
                double v = x[j + i], shifted = v + kRound;
                int64_t pattern;
                std::memcpy(&pattern, &shifted, sizeof pattern);
                set_int(x, j + i, pattern - kRoundBits);
                worst[i] = std::max(worst[i], std::fabs(v - (shifted - kRound)));
            }
        for (; j < count; j++) {
            double v = x[j], shifted = v + kRound;
            int64_t pattern;
            std::memcpy(&pattern, &shifted, sizeof pattern);
            set_int(x, j, pattern - kRoundBits);
            worst[0] = std::max(worst[0], std::fabs(v - (shifted - kRound)));
        }
        int64_t carry = 0;
        size_t k = 0;
        for (j = 0; j < count && k < nout; j += 2) {
            const int64_t high = j + 1 < count ? int_at(x, j + 1) : 0;
            int64_t t = int_at(x, j) + high * 65536 + carry;
            out[k++] = Limb(uint64_t(t));
            carry = t >> 32;  // floor: the carry may be negative until the end
        }
        for (; carry > 0 && k < nout; carry >>= 32) out[k++] = Limb(uint64_t(carry));
        std::fill(out + k, out + nout, Limb(0));
        return std::max(std::max(worst[0], worst[1]), std::max(worst[2], worst[3])) < kMaxError;
    }

    // Rounds, carries in base 2^bits and packs the bits into out[0..nout).
    bool join(double *x, size_t count, size_t room, Limb *out, size_t nout) const {
        count = std::min(count, room);
        if (bits == 16) return join16(x, count, out, nout);
        constexpr double kRound = 6755399441055744.0;  // as in join_pieces
        const int64_t mask = (int64_t(1) << bits) - 1;
        double worst = 0;
        int64_t carry = 0;
        uint64_t acc = 0;
        int have = 0;
        size_t k = 0;
        auto put = [&](uint64_t piece) {
            acc |= piece << have;
            have += bits;
            if (have >= 32) {
                if (k < nout) out[k++] = Limb(acc);
                acc >>= 32;
                have -= 32;
            }
        };
        for (size_t j = 0; j < count; j++) {
            double v = x[j], r = (v + kRound) - kRound;
            worst = std::max(worst, std::fabs(v - r));
            int64_t c = int64_t(r) + carry;
            put(uint64_t(c & mask));
            carry = c >> bits;  // floor: the carry may be negative until the end
        }
        while (carry > 0 && k < nout) {
            put(uint64_t(carry & mask));
            carry >>= bits;
        }
        if (have > 0 && k < nout) out[k++] = Limb(acc);
        std::fill(out + k, out + nout, Limb(0));
        return worst < kMaxError;
    }
};

// With `kept`, b's transform comes from it when it was made for the same length and pieces
// (the caller keeps one Spectrum per b), and is left in it otherwise.
template <typename Pieces>
bool product(const Pieces &pieces, const Limb *a, size_t na, const Limb *b, size_t nb, size_t n, Limb *out,
             Spectrum *kept = nullptr) {
    Tables &t = tables();
    t.grow(n);
    const double *rr = Tables::roots(t.re), *ri = Tables::roots(t.im);
    const double *wr = t.weightsRe(n), *wi = t.weightsIm(n);  // conjugated where used
    Scratch &s = scratch();
    auto transformed = [&](WorkBuffer<double> &buffer, const Limb *v, size_t nv, size_t &count) {
        grow_work(buffer, std::max(2 * n, pieces.space(nv)));
        double *x = buffer.data();
        count = pieces.cut(v, nv, x);
        weigh(x, n, count, wr, wi);
        forward(x, x + n, n, rr, ri);
        return x;
    };
    // A product of millions of limbs takes long between the looks of its caller: each pass
    // looks at a stop request.
    size_t ca, cb;
    double *x = transformed(s.x, a, na, ca);
    engineStopPoint();
    double *y = x;
    if (kept && kept->length == n && kept->pieces == pieces.tag()) {
        y = kept->data.data();
        cb = kept->count;
    } else if (kept) {
        kept->length = 0;  // nothing kept while the transform, which a stop may end, is under way
        y = transformed(kept->data, b, nb, cb);
        kept->length = n;
        kept->pieces = pieces.tag();
        kept->count = cb;
    } else if (a == b && na == nb) {
        cb = ca;
    } else {
        y = transformed(s.y, b, nb, cb);
    }
    engineStopPoint();
    if (ca == 0 || cb == 0) {  // a zero operand (all its limbs zero)
        std::fill(out, out + na + nb, Limb(0));
        return true;
    }
    pointwise(x, x, y, n);
    inverse(x, x + n, n, rr, ri);
    engineStopPoint();
    unweigh(x, n, wr, wi);
    return pieces.join(x, ca + cb - 1, s.x.size(), out, na + nb);
}

// The largest piece that the bound allows at the length it needs; false past every length.
bool plan(size_t na, size_t nb, int &digits, size_t &n, size_t &logN) {
    for (int d = kMaxDigits; d >= kMinDigits; d--) {
        size_t pa = piece_count(na, d), pb = piece_count(nb, d), pieces = pa + pb;
        n = 1;
        logN = 0;
        for (; 2 * n < pieces; n <<= 1) logN++;
        if (logN <= kMaxLogLength && error_bound(logN, double(kPow10[d]) / 2, pa, pb) < kMaxError) {
            digits = d;
            return true;
        }
    }
    return false;
}

// The plan of a product modulo 10^(2 n D) + 1 with 2 n D >= `digits`: pieces of D digits, the
// operands folded onto 2n of them (a piece k places further counts negated), so that a folded
// piece is a sum of at most `folds` pieces of its operand.
bool plan_wrapped(size_t na, size_t nb, size_t digits, int &d, size_t &n, size_t &logN) {
    for (d = kMaxDigits; d >= kMinDigits; d--) {
        n = 1;
        logN = 0;
        for (; 2 * n * size_t(d) < digits; n <<= 1) logN++;
        size_t pa = piece_count(na, d), pb = piece_count(nb, d);
        double fa = double((pa + 2 * n - 1) / (2 * n)), fb = double((pb + 2 * n - 1) / (2 * n));
        double B = double(kPow10[d]) / 2;
        if (logN <= kMaxLogLength &&
            error_bound(logN, B, std::min(pa, 2 * n), std::min(pb, 2 * n)) * fa * fb < kMaxError)
            return true;
    }
    return false;
}

template <int D>
bool product_wrapped(const Limb *a, size_t na, const Limb *b, size_t nb, size_t n, Nat &out, int64_t &carry) {
    Tables &t = tables();
    t.grow(n);
    const double *rr = Tables::roots(t.re), *ri = Tables::roots(t.im);
    const double *wr = t.weightsRe(n), *wi = t.weightsIm(n);
    Scratch &s = scratch();
    auto transformed = [&](WorkBuffer<double> &buffer, const Limb *v, size_t nv) {
        grow_work(buffer, std::max(2 * n, piece_space(nv, D)));
        double *x = buffer.data();
        size_t count = cut_pieces<D>(v, nv, x);
        for (size_t j = 2 * n; j < count; j++) x[j % (2 * n)] += (j / (2 * n)) % 2 ? -x[j] : x[j];
        weigh(x, n, std::min(count, 2 * n), wr, wi);
        forward(x, x + n, n, rr, ri);
        return x;
    };
    double *x = transformed(s.x, a, na);
    double *y = a == b && na == nb ? x : transformed(s.y, b, nb);
    pointwise(x, x, y, n);
    inverse(x, x + n, n, rr, ri);
    unweigh(x, n, wr, wi);
    size_t digits = 2 * n * D;
    out.assign((digits + LIMB_DIGITS - 1) / LIMB_DIGITS, 0);
    return join_pieces<D>(x, 2 * n, s.x.size(), out.data(), out.size(), &carry);
}

}  // namespace

double fft_cost(size_t na, size_t nb, bool square) {
    int digits;
    size_t n, logN;
    if (!plan(na, nb, digits, n, logN)) return 0;
    // the transforms, plus the linear passes (cutting, weighing, joining) as a few levels
    return double(n) * (double(logN) + 6) * (square ? 2 : 3);
}

bool mul_fft(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out, Spectrum *kept) {
    int digits;
    size_t n, logN;
    if (!plan(na, nb, digits, n, logN)) return false;
    if (digits == 5) return product(DecimalPieces<5>{}, a, na, b, nb, n, out, kept);
    if (digits == 4) return product(DecimalPieces<4>{}, a, na, b, nb, n, out, kept);
    return product(DecimalPieces<3>{}, a, na, b, nb, n, out, kept);
}

double fft_wrapped_cost(size_t na, size_t nb, size_t digits, bool square) {
    int d;
    size_t n, logN;
    if (!plan_wrapped(na, nb, digits, d, n, logN)) return 0;
    return double(n) * (double(logN) + 6) * (square ? 2 : 3);
}

bool mul_fft_wrapped(const Limb *a, size_t na, const Limb *b, size_t nb, size_t digits, Nat &out, size_t &W) {
    int d;
    size_t n, logN;
    if (!plan_wrapped(na, nb, digits, d, n, logN)) return false;
    W = 2 * n * size_t(d);
    int64_t carry = 0;  // at 10^W, which is -1
    bool ok = d == 5   ? product_wrapped<5>(a, na, b, nb, n, out, carry)
              : d == 4 ? product_wrapped<4>(a, na, b, nb, n, out, carry)
                       : product_wrapped<3>(a, na, b, nb, n, out, carry);
    if (!ok) return false;
    normalize(out);
    Nat c = from_u64(uint64_t(carry < 0 ? -carry : carry));
    if (carry > 0) {  // out - c, modulo 10^W + 1
        if (compare(out, c) < 0) {
            Nat m = pow10(W);
            add_small(m, 1);
            out = sub(add(out, m), c);
        } else {
            out = sub(out, c);
        }
    } else if (carry < 0) {
        out = add(out, c);
        Nat m = pow10(W);
        add_small(m, 1);
        if (compare(out, m) >= 0) out = sub(out, m);
    }
    return true;
}

namespace {

// The largest pieces whose bound holds at the length they need, for a sum of `terms` products
// (the error of each adds up); false when none does.
bool plan_binary(size_t na, size_t nb, int &bits, size_t &n, size_t &logN, size_t terms = 1) {
    for (bits = 16; bits >= 10; bits--) {
        BinaryPieces pieces{bits};
        size_t pa = pieces.space(na), pb = pieces.space(nb);
        n = 1;
        logN = 0;
        for (; 2 * n < pa + pb; n <<= 1) logN++;
        if (logN <= kMaxLogLength &&
            double(terms) * error_bound(logN, std::ldexp(1.0, bits - 1), pa, pb) < kMaxError)
            return true;
    }
    return false;
}

// The coefficients of the transform's products summed in frequency: x0 y0 + x1 y1, or
// x0 y0 - x1 y1, into z[0..2n), natural order, weights undone.
void inverse_of_sum(const BinarySumPlan &plan, const Spectrum &x0, const Spectrum &y0, const Spectrum *x1,
                    const Spectrum *y1, bool minus, double *z) {
    const size_t n = plan.n;
    Tables &t = tables();
    t.grow(n);  // a stop may have ended a larger table's making since the spectra were made
    if (x1 == nullptr) {
        pointwise(z, x0.data.data(), y0.data.data(), n);
    } else {
        pointwise_sum(z, x0.data.data(), y0.data.data(), x1->data.data(), y1->data.data(), minus ? -1.0 : 1.0, n);
    }
    inverse(z, z + n, n, Tables::roots(t.re), Tables::roots(t.im));
    unweigh(z, n, t.weightsRe(n), t.weightsIm(n));
}

// The pieces a product of operands with these counts spreads over (0 for a zero operand).
size_t product_count(const Spectrum &x, const Spectrum &y) {
    return x.count == 0 || y.count == 0 ? 0 : x.count + y.count - 1;
}

}  // namespace

bool mul_fft_binary(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out, Spectrum *kept) {
    int bits;
    size_t n, logN;
    if (!plan_binary(na, nb, bits, n, logN)) return false;
    return product(BinaryPieces{bits}, a, na, b, nb, n, out, kept);
}

bool plan_binary_sum(size_t na, size_t nb, size_t terms, BinarySumPlan &plan) {
    return plan_binary(na, nb, plan.bits, plan.n, plan.logN, terms);
}

double binary_transform_cost(const BinarySumPlan &plan) { return double(plan.n) * (double(plan.logN) + 6); }

namespace {

// The transform of a[0..na) (negated with `negative`) at length n, into `out`, for the sums.
template <typename Pieces>
void transform_kept(const Pieces &pieces, size_t n, const Limb *a, size_t na, bool negative, Spectrum &out) {
    Tables &t = tables();
    t.grow(n);
    out.length = 0;  // nothing kept while the transform, which a stop may end, is under way
    grow_work(out.data, std::max(2 * n, pieces.space(na)));
    double *x = out.data.data();
    out.count = pieces.cut(a, na, x);
    if (negative)
        for (size_t j = 0; j < out.count; j++) x[j] = -x[j];
    weigh(x, n, out.count, t.weightsRe(n), t.weightsIm(n));
    forward(x, x + n, n, Tables::roots(t.re), Tables::roots(t.im));
    out.length = n;
    out.pieces = pieces.tag();
    engineStopPoint();
}

}  // namespace

void transform_binary(const BinarySumPlan &plan, const Limb *a, size_t na, Spectrum &out) {
    transform_kept(BinaryPieces{plan.bits}, plan.n, a, na, false, out);
}

bool inverse_binary_sum(const BinarySumPlan &plan, const Spectrum &x0, const Spectrum &y0, const Spectrum *x1,
                        const Spectrum *y1, bool minus, size_t na, size_t nb, Limb *out, size_t nout, bool &negative) {
    WorkBuffer<double> &work = perThread<WorkBuffer<double>, struct InverseSumWork>();
    grow_work(work, 2 * plan.n);
    double *z = work.data();
    inverse_of_sum(plan, x0, y0, x1, y1, minus, z);
    engineStopPoint();
    size_t count = product_count(x0, y0);
    if (x1) count = std::max(count, product_count(*x1, *y1));
    negative = false;
    const BinaryPieces pieces{plan.bits};
    if (!minus || x1 == nullptr) return pieces.join(z, count, work.size(), out, nout);
    // A difference may be negative: 2^P, above its magnitude (below 2^(32 (na + nb))), is added
    // to it as the coefficient 1 at place q, where the plan leaves room, so that the sum joined
    // is natural; its bit P then tells the sign.
    const size_t q = (32 * (na + nb) + size_t(plan.bits) - 1) / size_t(plan.bits), P = q * size_t(plan.bits);
    z[q] += 1;
    if (!pieces.join(z, std::max(count, q + 1), work.size(), out, nout)) return false;
    const size_t top = P / 32;
    const Limb mark = Limb(1) << (P % 32);
    if (out[top] & mark) {  // V = R - 2^P
        out[top] &= ~mark;
        return true;
    }
    negative = true;  // |V| = 2^P - R, the complement of R within P bits
    Limb carry = 1;
    for (size_t k = 0; k <= top; k++) {
        const uint64_t v = uint64_t(Limb(~out[k])) + carry;
        out[k] = Limb(v);
        carry = Limb(v >> 32);
    }
    out[top] &= mark - 1;
    std::fill(out + top + 1, out + nout, Limb(0));
    return true;
}

// Pieces of d digits, at the length that holds the product's pieces and the sign's mark; the
// bound counts each of the `terms` products and the additions between them.
bool plan_decimal_sum(size_t na, size_t nb, size_t terms, DecimalSumPlan &plan) {
    if (terms == 0 || terms > BASE) return false;
    for (int d = kMaxDigits; d >= kMinDigits; d--) {
        const size_t pa = piece_count(na, d), pb = piece_count(nb, d);
        // |sum| < terms BASE^(na + nb) <= 10^(9 (na + nb + 1)) <= 10^(d mark)
        const size_t mark = (LIMB_DIGITS * (na + nb + 1) + size_t(d) - 1) / size_t(d);
        size_t n = 1, logN = 0;
        for (; 2 * n < std::max(pa + pb, mark + 1); n <<= 1) logN++;
        if (logN <= kMaxLogLength &&
            double(terms) * error_bound(logN, double(kPow10[d]) / 2, pa, pb, terms - 1) < kMaxError) {
            plan = DecimalSumPlan{d, n, logN, mark};
            return true;
        }
    }
    return false;
}

double decimal_transform_cost(const DecimalSumPlan &plan) { return double(plan.n) * (double(plan.logN) + 6); }

void transform_decimal(const DecimalSumPlan &plan, const Limb *a, size_t na, bool negative, Spectrum &out) {
    if (plan.digits == 5) return transform_kept(DecimalPieces<5>{}, plan.n, a, na, negative, out);
    if (plan.digits == 4) return transform_kept(DecimalPieces<4>{}, plan.n, a, na, negative, out);
    transform_kept(DecimalPieces<3>{}, plan.n, a, na, negative, out);
}

bool finish_decimal_sum(const DecimalSumPlan &plan, double *z, Nat &out, bool &negative) {
    const size_t n = plan.n;
    Tables &t = tables();
    t.grow(n);  // a stop may have ended a larger table's making since the spectra were made
    inverse(z, z + n, n, Tables::roots(t.re), Tables::roots(t.im));
    unweigh(z, n, t.weightsRe(n), t.weightsIm(n));
    // The sum V may be negative: 10^P (P = d mark digits, above |V|) is added as the coefficient
    // 1 at place `mark`, which the plan's length holds, so that the sum joined is natural; its
    // digit P then tells the sign.
    const size_t P = size_t(plan.digits) * plan.mark, top = P / LIMB_DIGITS;
    const Limb unit = kPow10[P % LIMB_DIGITS];
    z[plan.mark] += 1;
    out.resize(top + 1);
    // z is one of the sums side by side: its own 2n places only
    const bool ok = plan.digits == 5   ? join_pieces<5>(z, 2 * n, 2 * n, out.data(), top + 1)
                    : plan.digits == 4 ? join_pieces<4>(z, 2 * n, 2 * n, out.data(), top + 1)
                                       : join_pieces<3>(z, 2 * n, 2 * n, out.data(), top + 1);
    negative = out[top] < unit;
    if (!negative) {  // V = R - 10^P
        out[top] -= unit;
    } else {  // |V| = 10^P - R: BASE^(top + 1) - R, less (BASE - 10^(P mod 9)) BASE^top
        Limb borrow = 0;
        for (size_t k = 0; k <= top; k++) {
            const Limb r = out[k] + borrow;
            borrow = r != 0;
            out[k] = r == 0 ? 0 : BASE - r;
        }
        out[top] -= BASE - unit;
    }
    normalize(out);
    return ok;
}

void sum_decimal_products(const DecimalSumPlan &plan, const Spectrum *const *x, size_t rows, const Spectrum *const *y,
                          size_t cols, size_t terms, size_t from, size_t to, double *const *z) {
    std::vector<const double *> &operands = perThread<std::vector<const double *>, struct SumOperands>();
    operands.resize(4 * terms);
    // a missing second row or column repeats the first: its sums are left unread
    for (size_t k = 0; k < terms; k++) {
        operands[k] = x[k]->data.data();
        operands[terms + k] = x[(rows > 1 ? terms : 0) + k]->data.data();
        operands[2 * terms + k] = y[k]->data.data();
        operands[3 * terms + k] = y[(cols > 1 ? terms : 0) + k]->data.data();
    }
    const size_t r1 = rows > 1 ? 2 : 0, c1 = cols > 1 ? 1 : 0;  // where a repeat's equal sums go
    double *const out[4] = {z[0], z[c1], z[r1], z[r1 + c1]};
    const double *const *from0 = operands.data();
    pointwise_block(out, from0, from0 + terms, from0 + 2 * terms, from0 + 3 * terms, terms, plan.n, from, to);
}

bool inverse_decimal_sums(const DecimalSumPlan &plan, const Spectrum *const *x, size_t rows, const Spectrum *const *y,
                          size_t cols, size_t terms, Nat *out, bool *negative) {
    const size_t n = plan.n;
    WorkBuffer<double> &work = perThread<WorkBuffer<double>, struct InverseSumWork>();
    grow_work(work, 8 * n);
    double *z[4] = {work.data(), work.data() + 2 * n, work.data() + 4 * n, work.data() + 6 * n};
    sum_decimal_products(plan, x, rows, y, cols, terms, 0, n, z);
    bool ok = true;
    for (size_t r = 0; r < rows; r++)
        for (size_t c = 0; c < cols; c++) {
            engineStopPoint();
            ok = finish_decimal_sum(plan, z[2 * r + c], out[r * cols + c], negative[r * cols + c]) && ok;
        }
    return ok;
}

double fft_binary_cost(size_t na, size_t nb, bool square) {
    int bits;
    size_t n, logN;
    if (!plan_binary(na, nb, bits, n, logN)) return 0;
    return double(n) * (double(logN) + 6) * (square ? 2 : 3);
}

}  // namespace detail
}  // namespace nat
