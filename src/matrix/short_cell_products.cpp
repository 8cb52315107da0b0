// Products of matrices of short integer cells in limbs of 10^18 (short_cell_products.h).
#include "matrix/short_cell_products.h"

#include <algorithm>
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
    if (rest > uint64_t(q)) {
        q1--;
        rest += kShifted;
    }
    if (rest >= kShifted) {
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
// (column of a right one) limb p of its cells one after the other, so that the sum over the
// inner index is a run of products of two arrays.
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

// Cell k's limbs, signed, into out[0], out[gap], ... (stride of them).
void writeLimbs(const IntegerMatrix &m, size_t k, int64_t *out, size_t gap) {
    if (!m.cells.empty()) {
        const nat::Nat &d = m.cells[k].magnitude;
        const int64_t sign = m.cells[k].negative ? -1 : 1;
        for (size_t p = 0; p < d.size(); p += 2)
            out[p / 2 * gap] = sign * int64_t(d[p] + (p + 1 < d.size() ? uint64_t(d[p + 1]) * nat::BASE : 0));
        return;
    }
    const Wide v = m.wides.empty() ? Wide(m.words[k]) : m.wides[k];
    const int64_t sign = v < 0 ? -1 : 1;
    size_t p = 0;
    for (Unsigned u = v < 0 ? Unsigned(0) - Unsigned(v) : Unsigned(v); u != 0; p++) {
        uint64_t r = 0;
        u = divideByBase(u, r);
        out[p * gap] = sign * int64_t(r);
    }
}

// The rows of m (`byRows`) or its columns, each as stride x inner limbs.
SignedLimbs linesOf(const IntegerMatrix &m, bool byRows) {
    SignedLimbs x;
    x.stride = strideOf(m);
    const size_t lines = byRows ? m.rows : m.cols, inner = byRows ? m.cols : m.rows;
    x.limbs.assign(lines * x.stride * inner, 0);
    for (size_t line = 0; line < lines; line++)
        for (size_t k = 0; k < inner; k++)
            writeLimbs(m, byRows ? line * m.cols + k : k * m.cols + line, &x.limbs[line * x.stride * inner + k], inner);
    return x;
}

// Signed 128-bit column sums hold this many products of two limbs below 10^18 (each under
// 2^119.6), with room for a limb and a carry.
constexpr size_t kColumnProducts = 150;

// One cell of the product: its column sums added, a block of the inner index at a time, into
// limbs of 10^18 whose sum with high 10^(18 width) is the value.
class CellSum {
  public:
    explicit CellSum(size_t width) : limbs_(width), sums_(width) {}

    void clear() {
        std::fill(limbs_.begin(), limbs_.end(), 0);
        high_ = 0;
    }

    // The products of limbs x[p * gap + k] y[q * gap + k] for k < count into column p + q.
    void add(const int64_t *x, size_t lx, const int64_t *y, size_t ly, size_t gap, size_t count) {
        const size_t columns = lx + ly - 1;
        for (size_t t = 0; t < columns; t++) {
            // two sums, so that the additions of the next product need not wait for the last
            Wide even = 0, odd = 0;
            for (size_t p = t < ly ? 0 : t - ly + 1; p <= std::min(t, lx - 1); p++) {
                const int64_t *u = x + p * gap, *v = y + (t - p) * gap;
                size_t k = 0;
                for (; k + 1 < count; k += 2) {
                    even += Wide(u[k]) * v[k];
                    odd += Wide(u[k + 1]) * v[k + 1];
                }
                if (k < count) even += Wide(u[k]) * v[k];
            }
            sums_[t] = even + odd;
        }
        // each limb the floor's remainder of its column with the carry, the carry the quotient
        Wide carry = 0;
        for (size_t t = 0; t < limbs_.size(); t++) {
            const Wide v = (t < columns ? sums_[t] : 0) + Wide(limbs_[t]) + carry;
            uint64_t r = 0;
            if (v >= 0) {
                carry = Wide(divideByBase(Unsigned(v), r));
            } else {
                carry = -Wide(divideByBase(Unsigned(0) - Unsigned(v), r));
                if (r != 0) {
                    r = kBase - r;
                    carry--;
                }
            }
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

// Estimates in nanoseconds: a product of two limbs added to its column, a pair of limb runs
// (their loop), and a column settled.
constexpr double kLimbProductNs = 0.4, kLimbPairNs = 2, kColumnNs = 2;
// Cells of up to this many limbs of 10^18 (288 digits): beyond, the residues and the
// transforms are the roads (a cell's product costs the square of its limbs here).
constexpr size_t kMaxStride = 16;

}  // namespace

bool shortCellsFit(const IntegerMatrix &a, const IntegerMatrix &b) {
    return std::max(strideOf(a), strideOf(b)) <= kMaxStride;
}

double shortCellNs(const IntegerMatrix &a, const IntegerMatrix &b) {
    const double la = double(strideOf(a)), lb = double(strideOf(b));
    return double(a.rows) * double(b.cols) *
           ((double(a.cols) * kLimbProductNs + kLimbPairNs) * la * lb + (la + lb) * kColumnNs);
}

IntegerMatrix shortCellProduct(const IntegerMatrix &a, const IntegerMatrix &b) {
    const SignedLimbs x = linesOf(a, true), y = linesOf(b, false);
    const size_t n = a.cols, lx = x.stride, ly = y.stride;
    // a block of the inner index adds at most block min(lx, ly) products to a column
    const size_t block = std::max<size_t>(1, kColumnProducts / std::min(lx, ly));
    IntegerMatrix c{a.rows, b.cols, {}, {}, std::vector<value::Integer>(a.rows * b.cols)};
    // the longest product, and a limb for the carries of the sum (n below 10^18) and one of room
    CellSum sum(lx + ly + 2);
    for (size_t i = 0; i < a.rows; i++)
        for (size_t j = 0; j < b.cols; j++) {
            engineStopPoint();
            sum.clear();
            const int64_t *row = &x.limbs[i * lx * n], *col = &y.limbs[j * ly * n];
            for (size_t k0 = 0; k0 < n; k0 += block) sum.add(row + k0, lx, col + k0, ly, n, std::min(block, n - k0));
            sum.write(c.cells[i * b.cols + j]);
        }
    return c;
}

}  // namespace matrix_words
