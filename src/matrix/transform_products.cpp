// Integer matrix products of long cells in the transform domain (transform_products.h).
#include "transform_products.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "nat/nat.h"
#include "stop_request.h"

namespace matrix_words {
namespace {

using nat::detail::DecimalSumPlan;
using nat::detail::Spectrum;

// Estimates in nanoseconds, as exact_products.cpp's: a unit of a transform's work (as
// fft_cost counts it), a point of a product added up in frequency while a block's transforms
// (two rows of one factor's, two columns of the other's) stay in the second-level cache, and
// past it, where tiles take them a chunk at a time; an entry rounded and carried, and a limb of it.
constexpr double kTransformUnitNs = 0.39, kPointNs = 0.48, kPointInTilesNs = 0.85, kEntryNs = 400,
                 kEntryLimbNs = 7;
constexpr double kCacheBytes = double(1 << 20);
// A tile's side in entries, and the bytes of the chunks of its transforms that one pass over its
// entries reads (within the second-level cache, with room for the sums).
constexpr size_t kTile = 16;
constexpr double kChunkBytes = double(768 << 10);
// Past this many bytes of spectra held at once the product takes another road.
constexpr double kMaxSpectrumBytes = double(size_t(512) << 20);

// Whether the transforms that a block of 2 x 2 entries reads (two rows of one factor's, two
// columns of the other's) stay in the second-level cache.
bool fitsTheCache(size_t inner, size_t n) {
    return 4 * double(inner) * 2 * double(n) * sizeof(double) <= kCacheBytes;
}

// The limbs of cell k: its own, or those of its value for cells held in words.
struct CellLimbs {
    const nat::Nat *magnitude;
    bool negative;
    value::Integer held;  // the value of a cell in words

    CellLimbs(const IntegerMatrix &m, size_t k) {
        if (m.cells.empty()) {
            held = m.integer(k);
            magnitude = &held.magnitude;
            negative = held.negative;
        } else {
            magnitude = &m.cells[k].magnitude;
            negative = m.cells[k].negative;
        }
    }
};

// The longest cell in limbs (a word's value has at most 3, 128 bits at most 5).
size_t longestOf(const IntegerMatrix &m) {
    if (m.cells.empty()) return m.wides.empty() ? 3 : 5;
    size_t longest = 0;
    for (const value::Integer &x : m.cells) longest = std::max(longest, x.magnitude.size());
    return longest;
}

bool planFor(size_t la, size_t lb, size_t inner, DecimalSumPlan &plan) {
    return la > 0 && lb > 0 && nat::detail::plan_decimal_sum(la, lb, inner, plan);
}

// The transforms of m's cells at the plan (a zero cell's holds no pieces).
std::vector<Spectrum> spectraOf(const IntegerMatrix &m, const DecimalSumPlan &plan) {
    std::vector<Spectrum> out(m.rows * m.cols);
    for (size_t k = 0; k < out.size(); k++) {
        engineStopPoint();
        const CellLimbs x(m, k);
        nat::detail::transform_decimal(plan, x.magnitude->data(), x.magnitude->size(), x.negative, out[k]);
    }
    return out;
}

}  // namespace

double transformNs(const MatrixShape &a, const MatrixShape &b, bool square) {
    DecimalSumPlan plan;
    if (!planFor(a.longestLimbs, square ? a.longestLimbs : b.longestLimbs, a.cols, plan))
        return std::numeric_limits<double>::infinity();
    const size_t inA = a.nonzero, inB = square ? 0 : b.nonzero;
    const double spectrum = 2 * double(plan.n) * sizeof(double);
    if (double(inA + inB) * spectrum > kMaxSpectrumBytes) return std::numeric_limits<double>::infinity();
    const double entries = double(a.rows) * double(b.cols), products = entries * double(a.cols);
    const double point = fitsTheCache(a.cols, plan.n) ? kPointNs : kPointInTilesNs;
    const double entryLimbs = double(plan.mark) * plan.digits / nat::LIMB_DIGITS;
    return kTransformUnitNs * nat::detail::decimal_transform_cost(plan) * (double(inA + inB) + entries) +
           point * double(plan.n) * products + entries * (kEntryNs + kEntryLimbNs * entryLimbs);
}

bool transformProduct(const IntegerMatrix &a, const IntegerMatrix &b, IntegerMatrix &c) {
    DecimalSumPlan plan;
    if (!planFor(longestOf(a), &a == &b ? longestOf(a) : longestOf(b), a.cols, plan)) return false;
    const std::vector<Spectrum> sa = spectraOf(a, plan), sb = &a == &b ? std::vector<Spectrum>() : spectraOf(b, plan);
    const std::vector<Spectrum> &right = &a == &b ? sa : sb;
    const size_t inner = a.cols, n = plan.n;
    c = IntegerMatrix{a.rows, b.cols, {}, {}, std::vector<value::Integer>(a.rows * b.cols)};
    // the transforms of rows i, i + 1 of a (x) and columns j, j + 1 of b (y) for a block
    std::vector<const Spectrum *> x(2 * inner), y(2 * inner);
    auto takeRows = [&](size_t i, size_t rows) {
        for (size_t r = 0; r < rows; r++)
            for (size_t k = 0; k < inner; k++) x[r * inner + k] = &sa[(i + r) * inner + k];
    };
    auto takeColumns = [&](size_t j, size_t cols) {
        for (size_t s = 0; s < cols; s++)
            for (size_t k = 0; k < inner; k++) y[s * inner + k] = &right[k * b.cols + j + s];
    };
    if (fitsTheCache(inner, n)) {  // blocks of 2 x 2 entries, each summed and inverted at once
        nat::Nat sums[4];
        bool negative[4];
        for (size_t i = 0; i < a.rows; i += 2) {
            const size_t rows = std::min<size_t>(2, a.rows - i);
            takeRows(i, rows);
            for (size_t j = 0; j < b.cols; j += 2) {
                engineStopPoint();
                const size_t cols = std::min<size_t>(2, b.cols - j);
                takeColumns(j, cols);
                if (!nat::detail::inverse_decimal_sums(plan, x.data(), rows, y.data(), cols, inner, sums, negative))
                    return false;
                for (size_t r = 0; r < rows; r++)
                    for (size_t s = 0; s < cols; s++) {
                        value::Integer &entry = c.cells[(i + r) * b.cols + j + s];
                        entry.magnitude = std::move(sums[r * cols + s]);
                        entry.negative = negative[r * cols + s];
                    }
            }
        }
        return true;
    }
    // Past the cache, tiles of entries summed a chunk of points at a time: the chunks of a tile's
    // rows and columns of transforms stay in the cache while every 2 x 2 block of its entries
    // reads them.
    const size_t tileRows = std::min(kTile, a.rows), tileCols = std::min(kTile, b.cols);
    size_t chunk = n;
    while (chunk > 4 && double(tileRows + tileCols) * double(inner * chunk) * 2 * sizeof(double) > kChunkBytes)
        chunk /= 2;
    nat::WorkBuffer<double> sums(tileRows * tileCols * 2 * n);
    for (size_t i0 = 0; i0 < a.rows; i0 += kTile)
        for (size_t j0 = 0; j0 < b.cols; j0 += kTile) {
            const size_t i1 = std::min(a.rows, i0 + kTile), j1 = std::min(b.cols, j0 + kTile);
            auto entry = [&](size_t i, size_t j) { return sums.data() + ((i - i0) * tileCols + j - j0) * 2 * n; };
            for (size_t from = 0; from < n; from += chunk)
                for (size_t i = i0; i < i1; i += 2) {
                    engineStopPoint();
                    const size_t rows = std::min<size_t>(2, i1 - i);
                    takeRows(i, rows);
                    for (size_t j = j0; j < j1; j += 2) {
                        const size_t cols = std::min<size_t>(2, j1 - j);
                        takeColumns(j, cols);
                        const size_t lastRow = i + rows - 1, lastCol = j + cols - 1;
                        double *const z[4] = {entry(i, j), entry(i, lastCol), entry(lastRow, j),
                                              entry(lastRow, lastCol)};
                        nat::detail::sum_decimal_products(plan, x.data(), rows, y.data(), cols, inner, from,
                                                          from + chunk, z);
                    }
                }
            for (size_t i = i0; i < i1; i++)
                for (size_t j = j0; j < j1; j++) {
                    engineStopPoint();
                    value::Integer &cell = c.cells[i * b.cols + j];
                    if (!nat::detail::finish_decimal_sum(plan, entry(i, j), cell.magnitude, cell.negative))
                        return false;
                }
        }
    return true;
}

}  // namespace matrix_words
