// Products of short cells on 52-bit vector products (lane_cell_products.h).
#include "lane_cell_products.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

#include "kernels/kernels.h"
#include "nat/nat.h"
#include "stop_request.h"

namespace matrix_words {
namespace {

constexpr uint64_t kBase = 1000000000000000ull;  // 10^15
constexpr size_t kBaseDigits = 15;
// Cells of up to this many limbs (105 digits): the 2 L - 1 columns of two sums each fill 26 of
// the 32 vector registers, and one more holds the limb of the row.
constexpr size_t kMaxLimbs = 7;
static_assert(kMaxLimbs == std::extent_v<decltype(kernels::Table::lane_columns)>);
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

// Estimates in nanoseconds, a third of the measured times as the other roads' are: a product
// of two limbs in a lane, and a limb of a cell of the product (its column settled and written,
// the factors' limbs read).
constexpr double kLaneProductNs = 0.055, kCellLimbNs = 3;

// The lanes' loops are in force where the setting and the processor allow AVX-512's IFMA.
bool lanesInUse() { return kernels::active().settle_lanes != nullptr; }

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

}  // namespace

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
    const kernels::Table &k = kernels::active();
    const auto kernel = k.lane_columns[L - 1];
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
                k.settle_lanes(lo, hi, &rowTerms[(i * blocks + b) * columns],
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
}

}  // namespace matrix_words
