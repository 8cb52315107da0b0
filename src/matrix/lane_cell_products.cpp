// Products of short cells on 52-bit vector products (lane_cell_products.h).
#include "matrix/lane_cell_products.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "nat/nat.h"
#include "stop_request.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KAVLO_LANES 1
#endif

namespace matrix_words {
namespace {

using Unsigned = unsigned __int128;

constexpr uint64_t kBase = 1000000000000000ull;  // 10^15
constexpr size_t kBaseDigits = 15;
// Cells of up to this many limbs (105 digits): the 2 L - 1 columns of two sums each fill 26 of
// the 32 vector registers, and one more holds the limb of the row.
constexpr size_t kMaxLimbs = 7;
constexpr size_t kLanes = 4;
// The inner index settles in blocks of this many cells: a column then adds at most 7 x 128
// halves of products (the low ones below 2^52) within 64 bits, and its value, below
// 896 (2 10^15)^2 and raised by 10^30, lies below 2^112: its quotient by 10^15, below 2^62, is
// estimated in doubles within 2^12.
constexpr size_t kBlock = 128;
// The columns of a cell of the product: 2 L - 1 of products, two more of the raised limbs' terms.
constexpr size_t columnsFor(size_t L) { return 2 * L + 1; }
// Its limbs: each column splits into three.
constexpr size_t widthFor(size_t L) { return columnsFor(L) + 2; }
constexpr Unsigned kRaise = Unsigned(kBase) * kBase;

// Estimates in nanoseconds, a third of the measured times as the other roads' are: a product
// of two limbs in a lane, and a limb of a cell of the product (its column settled and written,
// the factors' limbs read).
constexpr double kLaneProductNs = 0.055, kCellLimbNs = 3;

bool &lanesInUse() {
#if KAVLO_LANES
    static bool lanes = nat::detail::has_avx512_ifma();
#else
    static bool lanes = false;
#endif
    return lanes;
}

// The limbs of the longest cell of `texts`.
size_t longestLimbs(const std::vector<std::string> &texts) {
    size_t digits = 0;
    for (const std::string &t : texts) digits = std::max(digits, t.size() - (!t.empty() && t[0] == '-'));
    return (digits + kBaseDigits - 1) / kBaseDigits;
}

// The cells of `texts`, in their order, L limbs each (zeros above a shorter cell's), raised.
std::vector<uint64_t> raisedCells(const std::vector<std::string> &texts, size_t L) {
    std::vector<uint64_t> raised(texts.size() * L);
    for (size_t k = 0; k < texts.size(); k++) {
        const bool negative = texts[k][0] == '-';
        uint64_t limbs[kMaxLimbs] = {};
        nat::from_decimal_15(std::string_view(texts[k]).substr(negative), limbs);
        for (size_t p = 0; p < L; p++) raised[k * L + p] = negative ? kBase - limbs[p] : kBase + limbs[p];
    }
    return raised;
}

// The terms the raised limbs add, for `lines` lines of `inner` cells (cell k of line m at
// raised[index(m, k) L]): for line m, block b and column t < 2 L + 1, the sum of the limbs of
// the block's cells whose products fall in column t - 1, and with `count` the number of those
// products in column t - 2 (the left factor's lines take it, once for both).
template <typename Index>
std::vector<int64_t> termsOf(const std::vector<uint64_t> &raised, size_t lines, size_t inner, size_t L, bool count,
                             Index index) {
    const size_t blocks = (inner + kBlock - 1) / kBlock, columns = columnsFor(L);
    std::vector<int64_t> terms(lines * blocks * columns, 0);
    for (size_t m = 0; m < lines; m++)
        for (size_t b = 0; b < blocks; b++) {
            const size_t k0 = b * kBlock, k1 = std::min(inner, k0 + kBlock);
            int64_t sums[kMaxLimbs] = {};
            for (size_t k = k0; k < k1; k++)
                for (size_t p = 0; p < L; p++) sums[p] += int64_t(raised[index(m, k) * L + p]) - int64_t(kBase);
            int64_t *out = &terms[(m * blocks + b) * columns];
            for (size_t t = 0; t + 1 < 2 * L; t++) {
                const size_t lo = t < L ? 0 : t - L + 1, hi = std::min(t, L - 1);
                for (size_t p = lo; p <= hi; p++) out[t + 1] += sums[p];
                if (count) out[t + 2] += int64_t((k1 - k0) * (hi - lo + 1));
            }
        }
    return terms;
}

// Words of `lines` lines (the right factor's columns), `n` each, laid out for the lanes: for
// each group of four lines, word k of the four side by side (zero past the last line).
template <typename Word>
std::vector<Word> inLanes(const std::vector<Word> &words, size_t n, size_t lines) {
    const size_t groups = (lines + kLanes - 1) / kLanes;
    std::vector<Word> out(groups * n * kLanes, 0);
    for (size_t m = 0; m < lines; m++)
        for (size_t k = 0; k < n; k++) out[(m / kLanes * n + k) * kLanes + m % kLanes] = words[m * n + k];
    return out;
}

// The limbs of 10^15 of a value less 10^(15 width), made the limbs of its magnitude.
void complement(uint64_t *limbs, size_t width) {
    size_t z = 0;
    while (z < width && limbs[z] == 0) z++;
    if (z == width) return;
    limbs[z] = kBase - limbs[z];
    for (size_t s = z + 1; s < width; s++) limbs[s] = kBase - 1 - limbs[s];
}

#if KAVLO_LANES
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

using LaneColumns = void (*)(const uint64_t *, const uint64_t *, size_t, uint64_t *, uint64_t *);
template <size_t... L>
constexpr std::array<LaneColumns, sizeof...(L)> laneTable(std::index_sequence<L...>) {
    return {&laneColumns<L + 1>...};
}
constexpr std::array<LaneColumns, kMaxLimbs> kLaneColumns = laneTable(std::make_index_sequence<kMaxLimbs>{});
#endif

#if KAVLO_LANES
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
#endif

}  // namespace

bool useLaneProducts(bool lanes) {
#if KAVLO_LANES
    return lanesInUse() = lanes && nat::detail::has_avx512_ifma();
#else
    (void)lanes;
    return false;
#endif
}

bool laneCellsFit(const std::vector<std::string> &a, const std::vector<std::string> &b) {
    return lanesInUse() && longestLimbs(a) <= kMaxLimbs && (&a == &b || longestLimbs(b) <= kMaxLimbs);
}

double laneCellNs(const MatrixShape &a, const MatrixShape &b) {
    const size_t digits = std::max(a.longestDigits, b.longestDigits);
    if (!lanesInUse() || a.longestDigits == 0 || b.longestDigits == 0 || digits > kMaxLimbs * kBaseDigits)
        return std::numeric_limits<double>::infinity();
    const double L = double((digits + kBaseDigits - 1) / kBaseDigits);
    const double lanes = double((b.cols + kLanes - 1) / kLanes * kLanes);
    return double(a.rows) * lanes * (double(a.cols) * L * L * kLaneProductNs + L * kCellLimbNs);
}

void laneCellProductTexts(const std::vector<std::string> &a, const std::vector<std::string> &b, size_t rows,
                          size_t inner, size_t cols, std::vector<std::string> &texts) {
#if KAVLO_LANES
    const size_t L = std::max<size_t>(1, std::max(longestLimbs(a), &a == &b ? 0 : longestLimbs(b)));
    const size_t columns = columnsFor(L), blocks = (inner + kBlock - 1) / kBlock;
    texts.assign(rows * cols, std::string());
    // a square's cells are read once
    const std::vector<uint64_t> x = raisedCells(a, L);
    const std::vector<int64_t> rowTerms = termsOf(x, rows, inner, L, true, [&](size_t i, size_t k) { return i * inner + k; });
    // the right factor by columns, each column's cells one after the other; the copies that
    // led there let go as soon as they have served (a large matrix's limbs are large too)
    std::vector<uint64_t> byColumns(inner * cols * L);
    {
        const std::vector<uint64_t> readB = &a == &b ? std::vector<uint64_t>() : raisedCells(b, L);
        const std::vector<uint64_t> &y = &a == &b ? x : readB;
        for (size_t k = 0; k < inner; k++)
            for (size_t j = 0; j < cols; j++)
                std::copy_n(&y[(k * cols + j) * L], L, &byColumns[(j * inner + k) * L]);
    }
    const std::vector<int64_t> colTerms =
        inLanes(termsOf(byColumns, cols, inner, L, false, [&](size_t j, size_t k) { return j * inner + k; }),
                blocks * columns, cols);
    const std::vector<uint64_t> lanes = inLanes(byColumns, inner * L, cols);
    std::vector<uint64_t>().swap(byColumns);
    const LaneColumns kernel = kLaneColumns[L - 1];
    const size_t width = widthFor(L);
    // the two columns past the products' stay zero
    uint64_t lo[columnsFor(kMaxLimbs) * kLanes] = {}, hi[columnsFor(kMaxLimbs) * kLanes] = {};
    // zero for an inner size of zero, where no block writes them
    uint64_t limbs[widthFor(kMaxLimbs) * kLanes] = {}, cell[widthFor(kMaxLimbs)];
    for (size_t i = 0; i < rows; i++)
        for (size_t j0 = 0; j0 < cols; j0 += kLanes) {
            engineStopPoint();
            int64_t high[kLanes] = {};
            for (size_t b = 0; b < blocks; b++) {
                const size_t k0 = b * kBlock;
                kernel(&x[(i * inner + k0) * L], &lanes[(j0 / kLanes * inner + k0) * L * kLanes],
                       std::min(kBlock, inner - k0), lo, hi);
                settleLanes(lo, hi, &rowTerms[(i * blocks + b) * columns],
                            &colTerms[((j0 / kLanes * blocks) + b) * columns * kLanes], columns, width, b == 0, limbs,
                            high);
            }
            for (size_t c = 0; c < kLanes && j0 + c < cols; c++) {
                for (size_t t = 0; t < width; t++) cell[t] = limbs[t * kLanes + c];
                const bool negative = high[c] < 0;
                if (negative) complement(cell, width);
                std::string &out = texts[i * cols + j0 + c];
                if (negative) out += '-';
                nat::append_decimal_15(cell, width, out);
                if (out.size() == size_t(negative)) out = "0";
            }
        }
#else
    (void)a, (void)b, (void)rows, (void)inner, (void)cols, (void)texts;
#endif
}

}  // namespace matrix_words
