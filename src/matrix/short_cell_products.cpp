// Products of matrices of short integer cells in limbs of 10^18 (short_cell_products.h).
#include "matrix/short_cell_products.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "stop_request.h"

namespace matrix_words {
namespace {

using Unsigned = unsigned __int128;

constexpr uint64_t kBase = 1000000000000000000ull;  // 10^18: two decimal limbs
// Division by 10^18 with a kept inverse (Moller and Granlund, "Improved division by invariant
// integers"): the base shifted to fill a word, and floor((2^128 - 1) / d) - 2^64. Two products
// and a few additions in place of a hardware division of 128 bits.
constexpr int kShift = 4;
constexpr uint64_t kShifted = kBase << kShift;
constexpr uint64_t kInverse = uint64_t(~Unsigned(0) / kShifted);
// A word holds 18 decimal digits; a value of 128 bits needs 3 such limbs.
constexpr size_t kWideLimbs = 3;

// (high 2^64 + low) / kShifted for high < kShifted; the remainder in `r`.
inline uint64_t divideStep(uint64_t high, uint64_t low, uint64_t &r) {
    const Unsigned q = Unsigned(kInverse) * high + ((Unsigned(high) + 1) << 64 | low);
    uint64_t q1 = uint64_t(q >> 64);
    uint64_t rest = low - q1 * kShifted;
    // taken about half the time: a mask, not a branch
    const uint64_t over = uint64_t(0) - uint64_t(rest > uint64_t(q));
    q1 += over;
    rest += over & kShifted;
    if (rest >= kShifted) [[unlikely]] {
        q1++;
        rest -= kShifted;
    }
    r = rest;
    return q1;
}

// v / 10^18, and v mod 10^18 in `r`.
inline Unsigned divideByBase(Unsigned v, uint64_t &r) {
    if (v >> 64 == 0) {
        r = uint64_t(v) % kBase;
        return uint64_t(v) / kBase;
    }
    uint64_t rest = 0;
    const uint64_t high = divideStep(uint64_t(v >> (128 - kShift)), uint64_t(v >> (64 - kShift)), rest);
    const uint64_t low = divideStep(rest, uint64_t(v << kShift), r);
    r >>= kShift;
    return Unsigned(high) << 64 | low;
}

// A factor's cells in limbs of 10^18 with their sign, `stride` limbs each (zeros above a
// shorter cell), least significant first, laid out by lines: for each row of a left factor
// (column of a right one) its cells one after the other, so that a cell of the product reads
// two runs of memory.
struct SignedLimbs {
    size_t stride = 1;
    std::vector<int64_t> limbs;
};

size_t strideOf(const IntegerMatrix &m) {
    size_t stride = 1;
    if (m.cells.empty()) return kWideLimbs;
    for (const value::Integer &c : m.cells) stride = std::max(stride, (c.magnitude.size() + 1) / 2);
    return stride;
}

// Cell k's limbs, signed, into out[0], out[1], ...
void writeLimbs(const IntegerMatrix &m, size_t k, int64_t *out) {
    if (!m.cells.empty()) {
        const nat::Nat &d = m.cells[k].magnitude;
        const int64_t sign = m.cells[k].negative ? -1 : 1;
        for (size_t p = 0; p < d.size(); p += 2)
            out[p / 2] = sign * int64_t(d[p] + (p + 1 < d.size() ? uint64_t(d[p + 1]) * nat::BASE : 0));
        return;
    }
    const Wide v = m.wides.empty() ? Wide(m.words[k]) : m.wides[k];
    const int64_t sign = v < 0 ? -1 : 1;
    size_t p = 0;
    for (Unsigned u = v < 0 ? Unsigned(0) - Unsigned(v) : Unsigned(v); u != 0; p++) {
        uint64_t r = 0;
        u = divideByBase(u, r);
        out[p] = sign * int64_t(r);
    }
}

// The rows of m (`byRows`) or its columns, each as inner cells of `stride` limbs.
SignedLimbs linesOf(const IntegerMatrix &m, bool byRows, size_t stride) {
    SignedLimbs x;
    x.stride = stride;
    const size_t lines = byRows ? m.rows : m.cols, inner = byRows ? m.cols : m.rows;
    x.limbs.assign(lines * inner * stride, 0);
    for (size_t line = 0; line < lines; line++)
        for (size_t k = 0; k < inner; k++)
            writeLimbs(m, byRows ? line * m.cols + k : k * m.cols + line, &x.limbs[(line * inner + k) * stride]);
    return x;
}

// ---- the column sums of a cell of the product ----
// sums[t] = the sum over k < count of the products x_k[p] y_k[q] with p + q = t, for cells x_k,
// y_k of L limbs each, one after the other in x and y.
using Columns = void (*)(const int64_t *x, const int64_t *y, size_t count, Wide *sums);

// A whole product of two cells a step, its L^2 limb products unrolled: no loop but the one over
// the inner index, whose steps need not wait for one another but in the sums.
template <size_t L>
void columnsOf(const int64_t *x, const int64_t *y, size_t count, Wide *sums) {
    Wide column[2 * L - 1] = {};
    for (size_t k = 0; k < count; k++, x += L, y += L)
        [&]<size_t... P>(std::index_sequence<P...>) {
            ((column[P / L + P % L] += Wide(x[P / L]) * y[P % L]), ...);
        }(std::make_index_sequence<L * L>{});
    std::copy(column, column + 2 * L - 1, sums);
}

// The same for any L (cells beyond the table below, which the oracle tests reach directly).
void anyColumns(size_t L, const int64_t *x, const int64_t *y, size_t count, Wide *sums) {
    std::fill(sums, sums + 2 * L - 1, 0);
    for (size_t k = 0; k < count; k++, x += L, y += L)
        for (size_t p = 0; p < L; p++)
            for (size_t q = 0; q < L; q++) sums[p + q] += Wide(x[p]) * y[q];
}

// Cells of up to this many limbs of 10^18 (288 digits): beyond, the residues and the
// transforms are the roads (a cell's product costs the square of its limbs here).
constexpr size_t kMaxStride = 16;

// columnsOf<L> at L - 1.
template <size_t... L>
constexpr std::array<Columns, sizeof...(L)> columnTable(std::index_sequence<L...>) {
    return {&columnsOf<L + 1>...};
}
constexpr std::array<Columns, kMaxStride> kColumns = columnTable(std::make_index_sequence<kMaxStride>{});

// Signed 128-bit column sums hold this many products of two limbs below 10^18 (each under
// 10^36), so that with a limb and a carry they stay within kBias.
constexpr size_t kColumnProducts = 140;
// 10^18 2^67 (about 1.476 10^38): a column with its limb and carry, plus this, lies in
// (0, 2^128), and its floor quotient by 10^18 is the biased one less 2^67, with no branch on
// the sign (which is as often one as the other).
constexpr Unsigned kBias = Unsigned(kBase) << 67;
constexpr Unsigned kBiasQuotient = Unsigned(1) << 67;

// One cell of the product: its column sums added, a block of the inner index at a time, into
// limbs of 10^18 whose sum with high 10^(18 width) is the value.
class CellSum {
  public:
    explicit CellSum(size_t width) : limbs_(width), sums_(width) {}

    void clear() {
        std::fill(limbs_.begin(), limbs_.end(), 0);
        high_ = 0;
    }

    // The products of the cells x_k y_k (L limbs each, one after the other) for k < count:
    // by the unrolled code of `fixed` where there is one.
    void add(size_t L, Columns fixed, const int64_t *x, const int64_t *y, size_t count) {
        const size_t columns = 2 * L - 1;
        if (fixed) fixed(x, y, count, sums_.data());
        else anyColumns(L, x, y, count, sums_.data());
        // each limb the floor's remainder of its column with the carry, the carry the quotient
        Wide carry = 0;
        for (size_t t = 0; t < limbs_.size(); t++) {
            const Wide v = (t < columns ? sums_[t] : 0) + Wide(limbs_[t]) + carry;
            uint64_t r = 0;
            carry = Wide(divideByBase(Unsigned(v) + kBias, r) - kBiasQuotient);
            limbs_[t] = r;
        }
        high_ += carry;
    }

    // The value into `out`: the limbs, or for high -1 the limbs less 10^(18 width).
    void write(value::Integer &out) {
        const size_t width = limbs_.size();
        const bool negative = high_ < 0;
        if (negative) {
            size_t z = 0;
            while (z < width && limbs_[z] == 0) z++;
            if (z < width) {
                limbs_[z] = kBase - limbs_[z];
                for (size_t s = z + 1; s < width; s++) limbs_[s] = kBase - 1 - limbs_[s];
            }
        }
        nat::Nat &d = out.magnitude;
        d.resize(2 * width);
        for (size_t s = 0; s < width; s++) {
            d[2 * s] = nat::Limb(limbs_[s] % nat::BASE);
            d[2 * s + 1] = nat::Limb(limbs_[s] / nat::BASE);
        }
        nat::normalize(d);
        out.negative = negative && !d.empty();
    }

  private:
    std::vector<uint64_t> limbs_;
    std::vector<Wide> sums_;
    Wide high_ = 0;
};

// Estimates in nanoseconds: a product of two limbs added to its column, and a limb of a cell
// of the product (its column settled and written, the factors' limbs taken). They are a third
// of the measured times, as the residue road's estimate, beside which they choose, is a
// third of its time at the sizes where the two meet (its joins weigh more than it counts).
constexpr double kLimbProductNs = 0.22, kCellLimbNs = 6;

}  // namespace

bool shortCellsFit(const IntegerMatrix &a, const IntegerMatrix &b) {
    return std::max(strideOf(a), strideOf(b)) <= kMaxStride;
}

double shortCellNs(const IntegerMatrix &a, const IntegerMatrix &b) {
    const double L = double(std::max(strideOf(a), strideOf(b)));
    return double(a.rows) * double(b.cols) * (double(a.cols) * L * L * kLimbProductNs + L * kCellLimbNs);
}

IntegerMatrix shortCellProduct(const IntegerMatrix &a, const IntegerMatrix &b) {
    // both factors in cells of the longer stride: one unrolled kernel for the pair
    const size_t L = std::max(strideOf(a), strideOf(b)), n = a.cols;
    const SignedLimbs x = linesOf(a, true, L), y = linesOf(b, false, L);
    const Columns fixed = L <= kMaxStride ? kColumns[L - 1] : nullptr;
    // a block of the inner index adds at most block L products to a column
    const size_t block = std::max<size_t>(1, kColumnProducts / L);
    IntegerMatrix c{a.rows, b.cols, {}, {}, std::vector<value::Integer>(a.rows * b.cols)};
    // the longest product, and a limb for the carries of the sum (n below 10^18) and one of room
    CellSum sum(2 * L + 2);
    for (size_t i = 0; i < a.rows; i++)
        for (size_t j = 0; j < b.cols; j++) {
            engineStopPoint();
            sum.clear();
            const int64_t *row = &x.limbs[i * n * L], *col = &y.limbs[j * n * L];
            for (size_t k0 = 0; k0 < n; k0 += block)
                sum.add(L, fixed, row + k0 * L, col + k0 * L, std::min(block, n - k0));
            sum.write(c.cells[i * b.cols + j]);
        }
    return c;
}

}  // namespace matrix_words
