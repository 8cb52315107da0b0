// The tables of AVX-512: the transforms on eight doubles a vector and the products by a small
// factor (F and DQ); the products of short cells on 52-bit lanes (IFMA and VL besides).
#include "sets.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#include <array>
#include <utility>

namespace kernels {
namespace {

// Eight doubles a vector: a transform of 100,000 digits takes a sixth less time than on four.
// No contraction into fused products, which would round once where the others round twice.
#if !defined(__clang__)
#define KAVLO_TRANSFORMS_512 1
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,prefer-vector-width=512")
#pragma GCC optimize("fp-contract=off")
namespace transforms {
#include "transform_loops.h"
}  // namespace transforms
#pragma GCC pop_options
#endif

// The same eight limbs a step on AVX-512; the high parts go one limb up by a rotation of the
// eight quotients and the previous step's last in lane 0.
__attribute__((target("avx512f,avx512dq"))) size_t limbsTimesSmallSteps(const uint32_t *a, size_t n, uint32_t m,
                                                                        uint32_t *r, uint64_t &below, bool &over) {
    const __m512d factor = _mm512_set1_pd(double(m)), inverse = _mm512_set1_pd(1e-9), half = _mm512_set1_pd(0.5);
    const __m512d base = _mm512_set1_pd(double(scalar::kLimbBase));
    const __m256i top = _mm256_set1_epi32(int32_t(scalar::kLimbBase - 1)), up = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
    __m256i previous = _mm256_set1_epi32(int32_t(below)), overs = _mm256_setzero_si256();
    size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        // the zero-masked forms: GCC 12 takes the plain ones' undefined sources for uninitialised
        const __m512d t = _mm512_mul_pd(
            _mm512_maskz_cvtepi32_pd(0xff, _mm256_loadu_si256(reinterpret_cast<const __m256i *>(a + k))), factor);
        const __m512d q =
            _mm512_maskz_roundscale_pd(0xff, _mm512_mul_pd(_mm512_add_pd(t, half), inverse), _MM_FROUND_TO_NEG_INF);
        const __m256i qi = _mm512_maskz_cvttpd_epi32(0xff, q);
        const __m256i rest = _mm512_maskz_cvttpd_epi32(0xff, _mm512_sub_pd(t, _mm512_mul_pd(q, base)));
        const __m256i rotated = _mm256_permutevar8x32_epi32(qi, up);
        const __m256i sum = _mm256_add_epi32(rest, _mm256_blend_epi32(rotated, previous, 1));
        overs = _mm256_or_si256(overs, _mm256_cmpgt_epi32(sum, top));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(r + k), sum);
        previous = rotated;
    }
    below = uint32_t(_mm256_extract_epi32(previous, 0));
    over = over || _mm256_movemask_epi8(overs) != 0;
    return k;
}
uint64_t limbsTimesSmall(const uint32_t *a, size_t n, uint32_t m, uint32_t *r, uint64_t below, bool &over) {
    size_t k = limbsTimesSmallSteps(a, n, m, r, below, over);
    k += avx2::limbsTimesSmallSteps(a + k, n - k, m, r + k, below, over);
    return scalar::limbsTimesSmall(a + k, n - k, m, r + k, below, over);
}

constexpr uint64_t kBase = 1000000000000000ull;  // 10^15
constexpr unsigned __int128 kRaise = (unsigned __int128)kBase * kBase;
constexpr size_t kLanes = 4;

// For a row's cells x_k (L limbs) and four columns' cells y_k (L limbs of four lanes), k <
// count: the low and high halves of the limb products with p + q = t summed, into lo and hi
// (2 L - 1 columns of four lanes). The sums stay in registers.
template <size_t L>
[[gnu::target("avx512f,avx512vl,avx512ifma")]] void laneColumns(const uint64_t *x, const uint64_t *y, size_t count,
                                                                  uint64_t *lo, uint64_t *hi) {
    constexpr size_t C = 2 * L - 1;
    __m256i l[C], h[C];
#pragma GCC unroll 16
    for (size_t t = 0; t < C; t++) l[t] = h[t] = _mm256_setzero_si256();
    for (size_t k = 0; k < count; k++, x += L, y += L * kLanes) {
#pragma GCC unroll 8
        for (size_t p = 0; p < L; p++) {
            const __m256i xp = _mm256_set1_epi64x(int64_t(x[p]));
#pragma GCC unroll 8
            for (size_t q = 0; q < L; q++) {
                const __m256i yq = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(y + q * kLanes));
                l[p + q] = _mm256_madd52lo_epu64(l[p + q], xp, yq);
                h[p + q] = _mm256_madd52hi_epu64(h[p + q], xp, yq);
            }
        }
    }
#pragma GCC unroll 16
    for (size_t t = 0; t < C; t++) {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(lo + t * kLanes), l[t]);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(hi + t * kLanes), h[t]);
    }
}

#define KAVLO_LANE_TARGET [[gnu::target("avx512f,avx512vl,avx512dq")]]

// floor(v / 10^15) for the four lanes of v (signed, within 2^62 of 0) and v less its
// multiple in `rest`: the quotient in doubles is within one, and one step each way mends it.
KAVLO_LANE_TARGET inline __m256i smallQuotient(__m256i v, __m256i &rest) {
    const __m256i base = _mm256_set1_epi64x(int64_t(kBase));
    __m256i q = _mm256_cvttpd_epi64(_mm256_floor_pd(_mm256_mul_pd(_mm256_cvtepi64_pd(v), _mm256_set1_pd(1e-15))));
    rest = _mm256_sub_epi64(v, _mm256_mullo_epi64(q, base));
    const __mmask8 below = _mm256_cmplt_epi64_mask(rest, _mm256_setzero_si256());
    rest = _mm256_mask_add_epi64(rest, below, rest, base);
    q = _mm256_mask_sub_epi64(q, below, q, _mm256_set1_epi64x(1));
    const __mmask8 above = _mm256_cmpge_epi64_mask(rest, base);
    rest = _mm256_mask_sub_epi64(rest, above, rest, base);
    return _mm256_mask_add_epi64(q, above, q, _mm256_set1_epi64x(1));
}

// Four lanes' cells of the product, each a block's columns at a time (lo and hi of lane c at
// [t * 4 + c], zero past the products' columns) less the raised limbs' terms (the row's r[t],
// the columns' c[t * 4 + c]), into limbs of 10^15 (lane c of limb t at limbs[t * 4 + c]) whose
// sum with high[c] 10^(15 width) is the lane's value. A column u, raised by 10^30 into
// [0, 2^112), is split as c0 + c1 10^15 + (c2 + 1) 10^30: its quotient by 10^15 in doubles is
// within 2^12 of the true one, so that the rest, taken modulo 2^64, is exact and small; limb t
// then gathers c0 of column t, c1 of t - 1 and c2 of t - 2, with the kept limb unless `fresh`,
// and a carry from -1 to 3.
KAVLO_LANE_TARGET void settleLanes(const uint64_t *lo, const uint64_t *hi, const int64_t *r, const int64_t *c,
                                   size_t columns, size_t width, bool fresh, uint64_t *limbs, int64_t *high) {
    const __m256i base = _mm256_set1_epi64x(int64_t(kBase)), one = _mm256_set1_epi64x(1);
    const __m256i zero = _mm256_setzero_si256();
    __m256i carry = zero, c1Below = zero, c2Below = zero, c2Two = zero;
    for (size_t t = 0; t < width; t++) {
        __m256i c0 = zero, c1 = zero, c2 = zero;
        if (t < columns) {
            const __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(hi + t * kLanes));
            // below 2^62 less terms below 2^61: within a signed word
            const __m256i low = _mm256_sub_epi64(
                _mm256_sub_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(lo + t * kLanes)),
                                 _mm256_set1_epi64x(r[t])),
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(c + t * kLanes)));
            const __m256d u = _mm256_add_pd(
                _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi64_pd(h), _mm256_set1_pd(0x1p52)), _mm256_cvtepi64_pd(low)),
                _mm256_set1_pd(1e30));
            __m256i q = _mm256_cvttpd_epi64(_mm256_mul_pd(u, _mm256_set1_pd(1e-15)));
            // u modulo 2^64 less q 10^15: u's own rest within 2^62 of 0
            const __m256i rest = _mm256_sub_epi64(
                _mm256_add_epi64(_mm256_add_epi64(_mm256_slli_epi64(h, 52), low),
                                 _mm256_set1_epi64x(int64_t(uint64_t(kRaise)))),
                _mm256_mullo_epi64(q, base));
            q = _mm256_add_epi64(q, smallQuotient(rest, c0));
            c2 = _mm256_sub_epi64(smallQuotient(q, c1), one);
        }
        __m256i x = _mm256_add_epi64(_mm256_add_epi64(c0, c1Below), _mm256_add_epi64(c2Two, carry));
        __m256i *limb = reinterpret_cast<__m256i *>(limbs + t * kLanes);
        if (!fresh) x = _mm256_add_epi64(x, _mm256_loadu_si256(limb));
        // x from -2 to below 4 10^15
        const __mmask8 m1 = _mm256_cmpge_epi64_mask(x, base),
                       m2 = _mm256_cmpge_epi64_mask(x, _mm256_set1_epi64x(2 * int64_t(kBase))),
                       m3 = _mm256_cmpge_epi64_mask(x, _mm256_set1_epi64x(3 * int64_t(kBase))),
                       below = _mm256_cmplt_epi64_mask(x, zero);
        const __m256i count = _mm256_add_epi64(_mm256_add_epi64(_mm256_maskz_mov_epi64(m1, one), _mm256_maskz_mov_epi64(m2, one)),
                                               _mm256_maskz_mov_epi64(m3, one));
        carry = _mm256_mask_sub_epi64(count, below, count, one);
        _mm256_storeu_si256(limb, _mm256_sub_epi64(x, _mm256_mullo_epi64(carry, base)));
        c2Two = c2Below;
        c2Below = c2;
        c1Below = c1;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(high),
                        _mm256_add_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(high)), carry));
}
#undef KAVLO_LANE_TARGET

template <size_t... L>
constexpr auto laneColumnsOf(std::index_sequence<L...>) {
    return std::array{&laneColumns<L + 1>...};
}
constexpr auto kLaneColumns = laneColumnsOf(std::make_index_sequence<7>{});

}  // namespace

constexpr Table kAvx512 = {
#if KAVLO_TRANSFORMS_512
    .forward = transforms::forward,
    .inverse = transforms::inverse,
    .weigh = transforms::weigh,
    .unweigh = transforms::unweigh,
    .pointwise = transforms::pointwise,
    .pointwise_sum = transforms::pointwise_sum,
    .pointwise_block = transforms::pointwise_block,
    .forward_pair_rows = transforms::forward_pair_rows,
    .inverse_pair_rows = transforms::inverse_pair_rows,
#endif
    .limbs_times_small = limbsTimesSmall,
};

constexpr Table kAvx512Ifma = {
    .lane_columns = {kLaneColumns[0], kLaneColumns[1], kLaneColumns[2], kLaneColumns[3], kLaneColumns[4],
                     kLaneColumns[5], kLaneColumns[6]},
    .settle_lanes = settleLanes,
};

}  // namespace kernels

#else
namespace kernels {
constexpr Table kAvx512 = {}, kAvx512Ifma = {};
}  // namespace kernels
#endif
