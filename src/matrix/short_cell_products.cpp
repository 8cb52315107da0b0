// Products of matrices of short integer cells in limbs of 10^18 (short_cell_products.h).
#include "short_cell_products.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "lane_cell_products.h"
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
// Cells of up to this many limbs of 10^18 (288 digits): beyond, the residues and the
// transforms are the roads (a cell's product costs the square of its limbs here).
constexpr size_t kMaxStride = 16;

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

size_t strideOf(const MatrixShape &m) { return m.inLimbs ? std::max<size_t>(1, (m.longestLimbs + 1) / 2) : kWideLimbs; }

size_t strideOf(const IntegerMatrix &m) {
    size_t stride = 1;
    if (m.cells.empty()) return kWideLimbs;
    for (const value::Integer &c : m.cells) stride = std::max(stride, (c.magnitude.size() + 1) / 2);
    return stride;
}

// The n limbs of 10^9 d[0..n) paired into limbs of 10^18 with the sign, into out[0], out[1], ...
void pairLimbs(const nat::Limb *d, size_t n, bool negative, int64_t *out) {
    const int64_t sign = negative ? -1 : 1;
    for (size_t p = 0; p < n; p += 2) out[p / 2] = sign * int64_t(d[p] + (p + 1 < n ? uint64_t(d[p + 1]) * nat::BASE : 0));
}

// Cell k's limbs, signed, into out[0], out[1], ...
void writeLimbs(const IntegerMatrix &m, size_t k, int64_t *out) {
    if (!m.cells.empty()) {
        const nat::Nat &d = m.cells[k].magnitude;
        pairLimbs(d.data(), d.size(), m.cells[k].negative, out);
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

// A cell's text (a canonical integer of at most 2 stride limbs), its limbs into out[0], ...
void writeLimbs(const std::string &text, int64_t *out) {
    const bool negative = text[0] == '-';
    nat::Limb d[2 * kMaxStride];
    pairLimbs(d, nat::from_decimal(std::string_view(text).substr(negative), d), negative, out);
}

// The rows of a rows x cols matrix (`byRows`) or its columns, each as `inner` cells of `stride`
// limbs (zero cells after the matrix's own); `write(k, out)` writes cell k's.
template <typename Write>
SignedLimbs linesOf(size_t rows, size_t cols, bool byRows, size_t stride, size_t inner, Write write) {
    SignedLimbs x;
    x.stride = stride;
    const size_t lines = byRows ? rows : cols, own = byRows ? cols : rows;
    x.limbs.assign(lines * inner * stride, 0);
    for (size_t line = 0; line < lines; line++)
        for (size_t k = 0; k < own; k++)
            write(byRows ? line * cols + k : k * cols + line, &x.limbs[(line * inner + k) * stride]);
    return x;
}

// The columns of an n x n matrix as lines of `inner` cells, from its rows as lines.
SignedLimbs transposedLines(const SignedLimbs &rows, size_t n, size_t inner) {
    const size_t L = rows.stride;
    SignedLimbs x;
    x.stride = L;
    x.limbs.assign(n * inner * L, 0);
    for (size_t j = 0; j < n; j++)
        for (size_t k = 0; k < n; k++)
            std::copy_n(&rows.limbs[(k * inner + j) * L], L, &x.limbs[(j * inner + k) * L]);
    return x;
}

SignedLimbs linesOf(const IntegerMatrix &m, bool byRows, size_t stride, size_t inner) {
    return linesOf(m.rows, m.cols, byRows, stride, inner, [&](size_t k, int64_t *out) { writeLimbs(m, k, out); });
}

SignedLimbs linesOf(const std::vector<std::string> &texts, const MatrixShape &m, bool byRows, size_t stride,
                    size_t inner) {
    return linesOf(m.rows, m.cols, byRows, stride, inner,
                   [&](size_t k, int64_t *out) { writeLimbs(texts[k], out); });
}

// ---- the column sums of a cell of the product ----
// sums[t] = the sum over k < count of the products x_k[p] y_k[q] with p + q = t, for cells x_k,
// y_k of L limbs each, one after the other in x and y. Sums are taken modulo 2^128: the pair
// road's terms may pass beyond 128 bits before its row and column terms are taken off, and
// what is left, a column of the product itself, lies well within.
using Columns = void (*)(const int64_t *x, const int64_t *y, size_t count, Unsigned *sums);

// Column T of the products of cells x_k, y_k (L limbs each, `step` words apart) for k < count:
// the limb products with p + q = T unrolled, summed in registers. A column at a time, so that
// no sum waits on memory and the columns' sums overlap one another.
template <size_t L, size_t T>
inline Unsigned columnSum(const int64_t *x, const int64_t *y, size_t step, size_t count) {
    constexpr size_t lo = T < L ? 0 : T - L + 1, terms = (T < L ? T : L - 1) - lo + 1;
    Unsigned sum = 0;
    for (size_t k = 0; k < count; k++, x += step, y += step)
        [&]<size_t... P>(std::index_sequence<P...>) {
            ((sum += Unsigned(Wide(x[lo + P]) * y[T - lo - P])), ...);
        }(std::make_index_sequence<terms>{});
    return sum;
}

template <size_t L>
inline void columnSums(const int64_t *x, const int64_t *y, size_t step, size_t count, Unsigned *sums) {
    [&]<size_t... T>(std::index_sequence<T...>) {
        ((sums[T] = columnSum<L, T>(x, y, step, count)), ...);
    }(std::make_index_sequence<2 * L - 1>{});
}

template <size_t L>
void columnsOf(const int64_t *x, const int64_t *y, size_t count, Unsigned *sums) {
    columnSums<L>(x, y, L, count, sums);
}

// The same for the products of a line's cells 2m and 2m + 1 (x_2m x_2m+1 for m < count, from
// x on; y unused): the pair road's row or column term.
template <size_t L>
void lineTermsOf(const int64_t *x, const int64_t *, size_t count, Unsigned *sums) {
    columnSums<L>(x, x + L, 2 * L, count, sums);
}

// The same for any L (cells beyond the table below, which the oracle tests reach directly).
void anyColumns(size_t L, const int64_t *x, const int64_t *y, size_t count, Unsigned *sums) {
    std::fill(sums, sums + 2 * L - 1, 0);
    for (size_t k = 0; k < count; k++, x += L, y += L)
        for (size_t p = 0; p < L; p++)
            for (size_t q = 0; q < L; q++) sums[p + q] += Unsigned(Wide(x[p]) * y[q]);
}

// At most this many pairs a block (kColumnProducts below over 2 L at L = 1).
constexpr size_t kMaxPairs = 60;

// Winograd's inner product: the sum over k of x_k y_k is the sum over pairs of
// (x_2m + y_2m+1)(x_2m+1 + y_2m), less the sums of x_2m x_2m+1 and of y_2m y_2m+1, which
// serve a whole row and a whole column. Half the cell products a cell of the product; the
// sums of two cells are taken limb by limb (under 2 10^18), so a limb product is under
// 4 10^36 and fits a signed product of 128 bits. sums[t] as in columnsOf, for `count` pairs of
// cells in x and y.
template <size_t L>
void pairColumnsOf(const int64_t *x, const int64_t *y, size_t count, Unsigned *sums) {
    // the sums of the pairs' cells first, u_m then v_m, L limbs each
    int64_t uv[kMaxPairs * 2 * L];
    for (size_t m = 0; m < count; m++, x += 2 * L, y += 2 * L)
        for (size_t p = 0; p < L; p++) {
            uv[2 * m * L + p] = x[p] + y[L + p];
            uv[2 * m * L + L + p] = x[L + p] + y[p];
        }
    columnSums<L>(uv, uv + L, 2 * L, count, sums);
}

// The limbs of a cell of the product: the longest product, a limb for the carries of its sum
// (fewer than 10^18 terms) and one of room.
constexpr size_t widthFor(size_t L) { return 2 * L + 2; }

// columnsOf<L> at L - 1.
template <size_t... L>
constexpr std::array<Columns, sizeof...(L)> columnTable(std::index_sequence<L...>) {
    return {&columnsOf<L + 1>...};
}
constexpr std::array<Columns, kMaxStride> kColumns = columnTable(std::make_index_sequence<kMaxStride>{});

// Pairs pay where a block still holds several of them (a settled block costs about what a
// pair of cell products saves at the longest stride): up to this stride.
constexpr size_t kMaxPairStride = 8;
static_assert(kMaxPairStride <= kMaxStride, "the pairs' own terms take the unrolled products");
template <size_t... L>
constexpr std::array<Columns, sizeof...(L)> pairColumnTable(std::index_sequence<L...>) {
    return {&pairColumnsOf<L + 1>...};
}
constexpr std::array<Columns, kMaxPairStride> kPairColumns = pairColumnTable(std::make_index_sequence<kMaxPairStride>{});
template <size_t... L>
constexpr std::array<Columns, sizeof...(L)> lineTermTable(std::index_sequence<L...>) {
    return {&lineTermsOf<L + 1>...};
}
constexpr std::array<Columns, kMaxPairStride> kLineTerms = lineTermTable(std::make_index_sequence<kMaxPairStride>{});

// A block's column of the product is a sum of at most this many products of two limbs below
// 10^18 (each under 10^36), so that it lies within kBias: a cell's own column has at most L
// products a cell of the inner index.
constexpr size_t kColumnProducts = 120;
static_assert(kColumnProducts / 2 <= kMaxPairs, "a block of pairs fits the kernel's sums");
// 128 10^36: a column plus this lies in [0, 2^128) and splits into three limbs of 10^18, the
// top one 128 more than the column's, with no branch on the sign (as often one as the other).
constexpr Unsigned kBias = Unsigned(kBase) * kBase * 128;
constexpr int64_t kBiasTop = 128;

// A column v (its value, modulo 2^128, within 128 10^36 of 0) as c0 + c1 10^18 + c2 10^36,
// c0 and c1 limbs, c2 signed and small. Columns split apart from one another, so their
// divisions overlap; only the small carries of the sum of three limbs wait for the column
// below.
struct ColumnLimbs {
    uint64_t c0, c1;
    int64_t c2;
};

constexpr Unsigned kBaseSquared = Unsigned(kBase) * kBase;
// 10^36 / 2^64 rounded up: the high word of u over this is u / 10^36 or one less.
constexpr uint64_t kSquaredHigh = uint64_t(kBaseSquared >> 64) + 1;

inline ColumnLimbs splitColumn(Unsigned v) {
    const Unsigned u = v + kBias;
    uint64_t top = uint64_t(u >> 64) / kSquaredHigh;
    Unsigned rest = u - Unsigned(top) * kBaseSquared;
    const bool over = rest >= kBaseSquared;
    top += over;
    rest -= over ? kBaseSquared : 0;
    // rest below 10^36: one step of the shifted division gives both limbs
    ColumnLimbs s;
    s.c1 = divideStep(uint64_t(rest >> (64 - kShift)), uint64_t(rest << kShift), s.c0);
    s.c0 >>= kShift;
    s.c2 = int64_t(top) - kBiasTop;
    return s;
}

// One cell of the product: its column sums added, a block of the inner index at a time, into
// limbs of 10^18 whose sum with high 10^(18 width) is the value.
class CellSum {
  public:
    explicit CellSum(size_t width) : limbs_(width), sums_(width), split_(width + 2) {}

    // zero: the first block's settling writes the limbs without reading them
    void clear() {
        fresh_ = true;
        high_ = 0;
    }

    // The products of the cells x_k y_k (L limbs each, one after the other) for k < count:
    // by the unrolled code of `fixed` where there is one.
    void add(size_t L, Columns fixed, const int64_t *x, const int64_t *y, size_t count) {
        if (fixed) fixed(x, y, count, sums_.data());
        else anyColumns(L, x, y, count, sums_.data());
        settle(2 * L - 1);
    }

    // The pair sums of `fixed` (pairColumnsOf) for `count` pairs, less the row and column
    // terms r and c of the same pairs (2 L - 1 column sums each).
    void addPairs(size_t L, Columns fixed, const int64_t *x, const int64_t *y, size_t count, const Unsigned *r,
                  const Unsigned *c) {
        fixed(x, y, count, sums_.data());
        for (size_t t = 0; t + 1 < 2 * L; t++) sums_[t] -= r[t] + c[t];
        settle(2 * L - 1);
    }

    // The value into `out`: the limbs, or for high -1 the limbs less 10^(18 width).
    void write(value::Integer &out) {
        const bool negative = magnitude();
        nat::Nat &d = out.magnitude;
        d.resize(2 * limbs_.size());
        d.resize(decimalLimbs(d.data()));
        out.negative = negative && !d.empty();
    }

    // The same as text, "-" before a negative value, "0" for zero.
    void write(std::string &out) {
        const bool negative = magnitude();
        out.clear();
        if (negative) out += '-';
        nat::append_decimal_wide(limbs_.data(), limbs_.size(), out);
        if (out.size() == size_t(negative)) out = "0";
    }

  private:
    // The limbs made the value's magnitude; whether it is negative.
    bool magnitude() {
        const size_t width = limbs_.size();
        if (fresh_) std::fill(limbs_.begin(), limbs_.end(), 0); // no block was added
        fresh_ = false;
        if (high_ >= 0) return false;
        size_t z = 0;
        while (z < width && limbs_[z] == 0) z++;
        if (z < width) {
            limbs_[z] = kBase - limbs_[z];
            for (size_t s = z + 1; s < width; s++) limbs_[s] = kBase - 1 - limbs_[s];
        }
        return true;
    }

    // The magnitude in decimal limbs into d (2 width of room), their count without zeros at
    // the top returned.
    size_t decimalLimbs(nat::Limb *d) const {
        const size_t width = limbs_.size();
        for (size_t s = 0; s < width; s++) {
            d[2 * s] = nat::Limb(limbs_[s] % nat::BASE);
            d[2 * s + 1] = nat::Limb(limbs_[s] / nat::BASE);
        }
        size_t n = 2 * width;
        while (n > 0 && d[n - 1] == 0) n--;
        return n;
    }

    // sums_ into the limbs. The columns split first, each on its own, so that their divisions
    // overlap; split_ holds column t's limbs at t + 2, two empty columns below and the rest
    // above (the limbs past the last column gather nothing new). Not inlined: within the cell
    // loop's registers the splits kept their quotients on the stack.
    [[gnu::noinline]] void settle(size_t columns) {
        ColumnLimbs *split = split_.data();
        for (size_t t = 0; t < columns; t++) split[t + 2] = splitColumn(sums_[t]);
        if (fresh_) carryLimbs<true>();
        else carryLimbs<false>();
        fresh_ = false;
    }

    // Limb t gathers c0 of column t, c1 of t - 1 and c2 of t - 2 (from -128 to 127) with the
    // kept limb, unless `kFresh`, and the carry: the carry out, floor(x / 10^18), is from -1 to
    // 3 (to 2 for fresh limbs).
    template <bool kFresh>
    void carryLimbs() {
        const ColumnLimbs *split = split_.data();
        const int64_t B = int64_t(kBase);
        int64_t carry = 0;
        for (size_t t = 0; t < limbs_.size(); t++) {
            const int64_t x = (kFresh ? 0 : int64_t(limbs_[t])) + int64_t(split[t + 2].c0) + int64_t(split[t + 1].c1) +
                              split[t].c2 + carry;
            carry = int64_t(x >= B) + int64_t(x >= 2 * B) + (kFresh ? 0 : int64_t(x >= 3 * B)) - int64_t(x < 0);
            limbs_[t] = uint64_t(x - carry * B);
        }
        high_ += carry;
    }

    std::vector<uint64_t> limbs_;
    std::vector<Unsigned> sums_;
    std::vector<ColumnLimbs> split_;
    int64_t high_ = 0;
    bool fresh_ = true;
};

// Estimates in nanoseconds: a product of two limbs added to its column, and a limb of a cell
// of the product (its column settled and written, the factors' limbs taken). They are a third
// of the measured times, as the residue road's estimate, beside which they choose, is a
// third of its time at the sizes where the two meet (its joins weigh more than it counts).
constexpr double kLimbProductNs = 0.22, kCellLimbNs = 6;

}  // namespace

bool shortCellsFit(const MatrixShape &a, const MatrixShape &b) { return std::max(strideOf(a), strideOf(b)) <= kMaxStride; }

double shortCellNs(const MatrixShape &a, const MatrixShape &b) {
    const double L = double(std::max(strideOf(a), strideOf(b)));
    return double(a.rows) * double(b.cols) * (double(a.cols) * L * L * kLimbProductNs + L * kCellLimbNs);
}

namespace {

// The sums over pairs of the products of a line's cells 2m and 2m + 1, for each of `lines`
// lines of `inner` (even) cells in x and each block of `block` pairs: the terms the pair sums
// add beyond the product, as column sums (2 L - 1 a line and block).
class PairTerms {
  public:
    PairTerms(const SignedLimbs &x, size_t lines, size_t inner, size_t block)
        : columns_(2 * x.stride - 1), blocks_((inner / 2 + block - 1) / block),
          sums_(lines * blocks_ * columns_) {
        const size_t L = x.stride, pairs = inner / 2;
        const Columns terms = kLineTerms[L - 1];
        for (size_t line = 0; line < lines; line++)
            for (size_t b = 0; b < blocks_; b++)
                terms(&x.limbs[(line * inner + 2 * b * block) * L], nullptr, std::min(block, pairs - b * block),
                      &sums_[(line * blocks_ + b) * columns_]);
    }

    // The terms of a line's block b.
    const Unsigned *operator()(size_t line, size_t b) const { return &sums_[(line * blocks_ + b) * columns_]; }

  private:
    size_t columns_, blocks_;
    std::vector<Unsigned> sums_;
};

// The inner size of the lines of cells of L limbs for an inner size n: an odd one gains a zero
// cell where the pairs take the product (its pair is the last product alone).
bool pairsTake(size_t L, size_t n) { return L <= kMaxPairStride && n >= 4; }
size_t innerFor(size_t L, size_t n) { return pairsTake(L, n) ? n + n % 2 : n; }

// The product of the rows x (rows of a) and columns y (of b) of `inner` cells of L limbs (the
// n of a b's own, then zeros), each cell written into out[i * cols + j] (an Integer or a text).
template <typename Cell>
void productInto(const SignedLimbs &x, const SignedLimbs &y, size_t rows, size_t n, size_t cols, Cell *out) {
    const size_t L = x.stride, inner = innerFor(L, n);
    const size_t width = widthFor(L);
    CellSum sum(width);
    // each cell of the product: its sum cleared, its blocks added by `blocks`, its value written
    auto eachCell = [&](auto &&blocks) {
        for (size_t i = 0; i < rows; i++)
            for (size_t j = 0; j < cols; j++) {
                engineStopPoint();
                sum.clear();
                blocks(i, j);
                sum.write(out[i * cols + j]);
            }
    };
    if (pairsTake(L, n)) {
        const size_t pairs = inner / 2;
        // a block's pairs are 2 block cells of the inner index: 2 block L products to a column
        const size_t block = std::max<size_t>(1, kColumnProducts / (2 * L));
        const PairTerms rowTerms(x, rows, inner, block), colTerms(y, cols, inner, block);
        const Columns fixed = kPairColumns[L - 1];
        eachCell([&](size_t i, size_t j) {
            const int64_t *row = &x.limbs[i * inner * L], *col = &y.limbs[j * inner * L];
            for (size_t m0 = 0, b = 0; m0 < pairs; m0 += block, b++)
                sum.addPairs(L, fixed, row + 2 * m0 * L, col + 2 * m0 * L, std::min(block, pairs - m0), rowTerms(i, b),
                             colTerms(j, b));
        });
        return;
    }
    const Columns fixed = L <= kMaxStride ? kColumns[L - 1] : nullptr;
    // a block of the inner index adds at most block L products to a column
    const size_t block = std::max<size_t>(1, kColumnProducts / L);
    eachCell([&](size_t i, size_t j) {
        const int64_t *row = &x.limbs[i * n * L], *col = &y.limbs[j * n * L];
        for (size_t k0 = 0; k0 < n; k0 += block)
            sum.add(L, fixed, row + k0 * L, col + k0 * L, std::min(block, n - k0));
    });
}

// a b, each cell written into out[i * b.cols + j].
template <typename Cell>
void productInto(const IntegerMatrix &a, const IntegerMatrix &b, Cell *out) {
    // both factors in cells of the longer stride: one unrolled kernel for the pair
    const size_t L = std::max(strideOf(a), strideOf(b)), inner = innerFor(L, a.cols);
    productInto(linesOf(a, true, L, inner), linesOf(b, false, L, inner), a.rows, a.cols, b.cols, out);
}

}  // namespace

IntegerMatrix shortCellProduct(const IntegerMatrix &a, const IntegerMatrix &b) {
    IntegerMatrix c{a.rows, b.cols, {}, {}, std::vector<value::Integer>(a.rows * b.cols)};
    productInto(a, b, c.cells.data());
    return c;
}

void shortCellProductTexts(const IntegerMatrix &a, const IntegerMatrix &b, std::vector<std::string> &texts) {
    texts.assign(a.rows * b.cols, std::string());
    productInto(a, b, texts.data());
}

void shortCellProductTexts(const std::vector<std::string> &a, const MatrixShape &sa, const std::vector<std::string> &b,
                           const MatrixShape &sb, std::vector<std::string> &texts) {
    const size_t L = std::max(strideOf(sa), strideOf(sb)), inner = innerFor(L, sa.cols);
    // the cells are read into limbs on the stack
    if (!sa.inLimbs || !sb.inLimbs || L > kMaxStride) throw std::logic_error("short cells: texts beyond the road");
    if (laneCellsFit(a, b)) {
        laneCellProductTexts(a, b, sa.rows, sa.cols, sb.cols, texts);
        return;
    }
    texts.assign(sa.rows * sb.cols, std::string());
    const SignedLimbs x = linesOf(a, sa, true, L, inner);
    // a square's columns are its rows' cells, read once
    const SignedLimbs y = &a == &b ? transposedLines(x, sa.rows, inner) : linesOf(b, sb, false, L, inner);
    productInto(x, y, sa.rows, sa.cols, sb.cols, texts.data());
}

}  // namespace matrix_words
