// The table of AVX2: the transforms on four doubles a vector, the digits of four limbs a step,
// the products by a small factor, the sums of a prime basis and Shoup's rows; and the scans of
// texts on SSE2's sixteen bytes, which every x86-64 has.
#include "sets.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace kernels {
namespace {

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace transforms {
#include "transform_loops.h"
}  // namespace transforms
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

using Limb = uint32_t;
constexpr uint32_t BASE = scalar::kLimbBase;
constexpr size_t LIMB_DIGITS = 9;

// The steps of eight_digit_pair in both 128-bit halves: the eight digits of each 64-bit lane
// (below 10^8), lane 0's then lane 1's in the low half, lane 2's then lane 3's in the high.
__attribute__((target("avx2"))) inline __m256i eight_digit_quad(__m256i r) {
    const __m256i q = _mm256_srli_epi64(_mm256_mul_epu32(r, _mm256_set1_epi32(int32_t(0xd1b71759u))), 45);
    const __m256i rest = _mm256_sub_epi32(r, _mm256_mul_epu32(q, _mm256_set1_epi32(10000)));
    const __m256i fours = _mm256_shuffle_epi32(_mm256_or_si256(q, _mm256_slli_epi64(rest, 16)), _MM_SHUFFLE(3, 1, 2, 0));
    __m256i hundred = _mm256_set1_epi16(100), ten = _mm256_set1_epi16(10);
    __asm__("" : "+x"(hundred), "+x"(ten));
    const __m256i hundreds = _mm256_srli_epi16(_mm256_mulhi_epu16(fours, _mm256_set1_epi16(5243)), 3);
    const __m256i twos =
        _mm256_unpacklo_epi16(hundreds, _mm256_sub_epi16(fours, _mm256_mullo_epi16(hundreds, hundred)));
    const __m256i tens = _mm256_mulhi_epu16(twos, _mm256_set1_epi16(6554));
    const __m256i ones = _mm256_sub_epi16(twos, _mm256_mullo_epi16(tens, ten));
    return _mm256_or_si256(_mm256_or_si256(tens, _mm256_slli_epi16(ones, 8)), _mm256_set1_epi8('0'));
}

// Whole limbs from a[k - 1] down, nine digits each, from p on: four a step, p moved past them
// and the count of limbs left (fewer than four) returned.
__attribute__((target("avx2"))) size_t writeLimbs(char *&p, const Limb *a, size_t k) {
    for (; k >= 4; k -= 4, p += 4 * LIMB_DIGITS) {
        for (size_t i = 0; i < 4; i++) p[i * LIMB_DIGITS] = char('0' + a[k - 1 - i] / 100000000);
        const __m256i d = eight_digit_quad(_mm256_set_epi64x(a[k - 4] % 100000000, a[k - 3] % 100000000,
                                                             a[k - 2] % 100000000, a[k - 1] % 100000000));
        const __m128i low = _mm256_castsi256_si128(d), high = _mm256_extracti128_si256(d, 1);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(p + 1), low);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(p + LIMB_DIGITS + 1), _mm_srli_si128(low, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(p + 2 * LIMB_DIGITS + 1), high);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(p + 3 * LIMB_DIGITS + 1), _mm_srli_si128(high, 8));
    }
    return k;
}

// Wide limbs (below 10^18) from a[k - 1] down, eighteen digits each: two a step, as above.
__attribute__((target("avx2"))) size_t writeWideLimbs(char *&p, const uint64_t *a, size_t k) {
    constexpr uint64_t kSixteen = 10000000000000000ull;
    for (; k >= 2; k -= 2, p += 4 * LIMB_DIGITS) {
        const uint32_t top1 = uint32_t(a[k - 1] / kSixteen), top2 = uint32_t(a[k - 2] / kSixteen);
        const uint64_t rest1 = a[k - 1] % kSixteen, rest2 = a[k - 2] % kSixteen;
        p[0] = char('0' + top1 / 10);
        p[1] = char('0' + top1 % 10);
        p[2 * LIMB_DIGITS] = char('0' + top2 / 10);
        p[2 * LIMB_DIGITS + 1] = char('0' + top2 % 10);
        const __m256i d = eight_digit_quad(_mm256_set_epi64x(int64_t(rest2 % 100000000), int64_t(rest2 / 100000000),
                                                             int64_t(rest1 % 100000000), int64_t(rest1 / 100000000)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p + 2), _mm256_castsi256_si128(d));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p + 2 * LIMB_DIGITS + 2), _mm256_extracti128_si256(d, 1));
    }
    return k;
}

// Limbs of 10^15 from a[k - 1] down, fifteen digits each and a byte after them as
// the table says: two a step.
__attribute__((target("avx2"))) size_t writeFifteens(char *&p, const uint64_t *a, size_t k) {
    for (; k >= 2; k -= 2, p += 30) {
        const uint64_t hi = a[k - 1], lo = a[k - 2];
        const __m256i d = _mm256_srli_si256(
            eight_digit_quad(_mm256_set_epi64x(int64_t(lo % 100000000), int64_t(lo / 100000000),
                                               int64_t(hi % 100000000), int64_t(hi / 100000000))),
            1);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm256_castsi256_si128(d));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p + 15), _mm256_extracti128_si256(d, 1));
    }
    return k;
}

uint64_t limbsTimesSmall(const uint32_t *a, size_t n, uint32_t m, uint32_t *r, uint64_t below, bool &over) {
    const size_t k = avx2::limbsTimesSmallSteps(a, n, m, r, below, over);
    return scalar::limbsTimesSmall(a + k, n - k, m, r + k, below, over);
}

// Four sums at a time on AVX2 vectors, each loaded and stored once for the T rows: both factors
// are 32-bit, one multiply of halves a row.
template <int T>
__attribute__((target("avx2"))) void addRowsAvx2(uint64_t *sums, const uint32_t *const *rows, const uint32_t *v,
                                                 size_t from, size_t n) {
    __m256i V[T];
    for (int t = 0; t < T; t++) V[t] = _mm256_set1_epi64x(int64_t(v[t]));
    size_t j = from;
    for (; j + 4 <= n; j += 4) {
        __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(sums + j));
        for (int t = 0; t < T; t++) {
            const __m256i y = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[t] + j)));
            x = _mm256_add_epi64(x, _mm256_mul_epu32(V[t], y));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(sums + j), x);
    }
    scalar::addRows<T>(sums, rows, v, j, n);
}

// Shoup's g y mod p in eight 32-bit lanes: the high words of gs y from two multiplies of the even
// and the odd lanes, then g y - q p in low 32-bit products, and min(r, r - p) for the one
// subtraction.
__attribute__((target("avx2"))) inline __m256i timesFactor8(__m256i y, __m256i G, __m256i GS, __m256i P) {
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(y, GS), 32);
    const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(y, 32), GS);
    const __m256i q = _mm256_blend_epi32(even, odd, 0xAA);
    const __m256i r = _mm256_sub_epi32(_mm256_mullo_epi32(y, G), _mm256_mullo_epi32(q, P));
    return _mm256_min_epu32(r, _mm256_sub_epi32(r, P));
}

// x + g y mod p in eight 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i plusTimes8(__m256i x, __m256i y, __m256i G, __m256i GS, __m256i P) {
    const __m256i s = _mm256_add_epi32(x, timesFactor8(y, G, GS, P));
    return _mm256_min_epu32(s, _mm256_sub_epi32(s, P));
}

// Eight cells of 32 bits as the lanes, and back.
struct Cells32 {
    using Cell = uint32_t;
    __attribute__((target("avx2"))) static __m256i load(const uint32_t *p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
    }
    __attribute__((target("avx2"))) static void store(uint32_t *p, __m256i v) {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v);
    }
};
// Eight cells of 64 bits (below 2^31) packed into the lanes, and widened back.
struct Cells64 {
    using Cell = uint64_t;
    __attribute__((target("avx2"))) static __m256i load(const uint64_t *p) {
        const __m256i low = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
        const __m256i a = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)), low);
        const __m256i b = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 4)), low);
        return _mm256_permute2x128_si256(a, b, 0x20);
    }
    __attribute__((target("avx2"))) static void store(uint64_t *p, __m256i v) {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), _mm256_cvtepu32_epi64(_mm256_castsi256_si128(v)));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(p + 4), _mm256_cvtepu32_epi64(_mm256_extracti128_si256(v, 1)));
    }
};

template <typename Cells>
__attribute__((target("avx2"))) void addMultipleRow(typename Cells::Cell *x, const typename Cells::Cell *y, size_t n,
                                                    uint32_t g, uint32_t gs, uint32_t p) {
    const __m256i G = _mm256_set1_epi32(int(g)), GS = _mm256_set1_epi64x(int64_t(gs)), P = _mm256_set1_epi32(int(p));
    size_t j = 0;
    for (; j + 8 <= n; j += 8) Cells::store(x + j, plusTimes8(Cells::load(x + j), Cells::load(y + j), G, GS, P));
    scalar::addMultipleRow(x + j, y + j, n - j, g, gs, p);
}

__attribute__((target("avx2"))) void scaleRow(uint32_t *x, size_t n, uint32_t g, uint32_t gs, uint32_t p) {
    const __m256i G = _mm256_set1_epi32(int(g)), GS = _mm256_set1_epi64x(int64_t(gs)), P = _mm256_set1_epi32(int(p));
    size_t j = 0;
    for (; j + 8 <= n; j += 8) Cells32::store(x + j, timesFactor8(Cells32::load(x + j), G, GS, P));
    scalar::scaleRow(x + j, n - j, g, gs, p);
}

// Whether `marks` (the bytes of the sixteen at a place that are sought, as a mask) finds one
// in a text of at least sixteen bytes: sixty-four bytes a test while they last, then sixteen,
// the last step ending at the text's end over bytes already looked at rather than leaving up
// to fifteen to a loop of single bytes.
template <typename Marks> bool anyMarkedByte(const char *text, size_t n, Marks marks) {
    const auto at = [&](size_t i) { return marks(_mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i))); };
    size_t i = 0;
    for (; i + 64 < n; i += 64)
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(at(i), at(i + 16)), _mm_or_si128(at(i + 32), at(i + 48)))) != 0)
            return true;
    for (; i + 16 < n; i += 16)
        if (_mm_movemask_epi8(at(i)) != 0) return true;
    return _mm_movemask_epi8(at(n - 16)) != 0;
}

bool allDigits(const char *text, size_t n) {
    // less '0' + 128, a digit is one of the ten smallest signed bytes
    return !anyMarkedByte(text, n, [](__m128i x) {
        return _mm_cmpgt_epi8(_mm_sub_epi8(x, _mm_set1_epi8(char('0' + 128))), _mm_set1_epi8(char(-128 + 9)));
    });
}

bool hasFractionBar(const char *text, size_t n) {
    return anyMarkedByte(text, n, [](__m128i x) {
        return _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('|')), _mm_cmpeq_epi8(x, _mm_set1_epi8('/')));
    });
}

}  // namespace

namespace avx2 {
// r[k] = (a[k] m mod BASE) + (a[k - 1] m div BASE) for m < 2^20, four limbs a step on AVX2
// from r[0]: t = a[k] m (below 2^50) is exact in a double, and so is t + 1/2, which lies at least
// 1/2 from every multiple of BASE; (t + 1/2) / BASE, taken as a product by the rounded 10^-9, is
// off by less than 2^20 2^-52 BASE < 1/2 / BASE, so its floor is t's quotient. `below` carries
// the high part of the last limb's product in and out; `over` gathers every r[k] at or above
// BASE (a carry to pass on). Returns the limbs done (a multiple of four).
__attribute__((target("avx2"))) size_t limbsTimesSmallSteps(const Limb *a, size_t n, Limb m, Limb *r, uint64_t &below,
                                                             bool &over) {
    const __m256d factor = _mm256_set1_pd(double(m)), inverse = _mm256_set1_pd(1e-9), half = _mm256_set1_pd(0.5);
    const __m256d base = _mm256_set1_pd(double(BASE));
    const __m128i top = _mm_set1_epi32(int32_t(BASE - 1));
    __m128i previous = _mm_set_epi32(int32_t(below), 0, 0, 0), overs = _mm_setzero_si128();
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m256d t = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i *>(a + k))), factor);
        const __m256d q = _mm256_floor_pd(_mm256_mul_pd(_mm256_add_pd(t, half), inverse));
        const __m128i qi = _mm256_cvttpd_epi32(q);
        const __m128i rest = _mm256_cvttpd_epi32(_mm256_sub_pd(t, _mm256_mul_pd(q, base)));
        // the high parts one limb up: the previous step's last, then this step's first three
        const __m128i sum = _mm_add_epi32(rest, _mm_alignr_epi8(qi, previous, 12));
        overs = _mm_or_si128(overs, _mm_cmpgt_epi32(sum, top));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(r + k), sum);
        previous = qi;
    }
    below = uint32_t(_mm_extract_epi32(previous, 3));
    over = over || _mm_movemask_epi8(overs) != 0;
    return k;
}

}  // namespace avx2

constexpr Table kAvx2 = {
    .forward = transforms::forward,
    .inverse = transforms::inverse,
    .weigh = transforms::weigh,
    .unweigh = transforms::unweigh,
    .pointwise = transforms::pointwise,
    .pointwise_sum = transforms::pointwise_sum,
    .pointwise_block = transforms::pointwise_block,
    .forward_pair_rows = transforms::forward_pair_rows,
    .inverse_pair_rows = transforms::inverse_pair_rows,
    .limbs_times_small = limbsTimesSmall,
    .write_limbs = writeLimbs,
    .write_wide_limbs = writeWideLimbs,
    .write_fifteens = writeFifteens,
    .add_rows = {addRowsAvx2<1>, addRowsAvx2<2>, addRowsAvx2<3>, addRowsAvx2<4>},
    .add_multiple_row = addMultipleRow<Cells32>,
    .add_multiple_row_64 = addMultipleRow<Cells64>,
    .scale_row = scaleRow,
    .all_digits = allDigits,
    .has_fraction_bar = hasFractionBar,
};

}  // namespace kernels

#else
namespace kernels {
constexpr Table kAvx2 = {};
}  // namespace kernels
#endif
