// Integer matrix products in words, and by residues modulo primes below 2^26 (exact_products.h).
#include "exact_products.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "exact.h"
#include "lane_cell_products.h"
#include "short_cell_products.h"
#include "transform_products.h"
#include "modular/prime_basis.h"
#include "nat/nat.h"
#include "stop_request.h"
#include "text_helpers.h"
#include "value/text.h"

namespace matrix_words {
namespace {

constexpr double kNoBits = -std::numeric_limits<double>::infinity();
// Products of residues below 2^26 have 52 bits: this many add up in a word (with the residue
// left by the reduction before them).
constexpr size_t kSumsInAWord = 4095;
// Entries whose bound stays below this many bits are summed in words directly (the bound is a
// sum of doubles: a bit of room is left).
constexpr double kWordBits = 61;
// Digits of a canonical integer read straight into a word.
constexpr size_t kWordDigits = 18;

using Unsigned = unsigned __int128;

// log2 of the sum of 2^x over the values; -infinity for none, or all -infinity.
double log2Sum(const std::vector<double> &x) {
    double top = kNoBits;
    for (double v : x) top = std::max(top, v);
    if (std::isinf(top)) return top;
    double sum = 0;
    for (double v : x) sum += std::exp2(v - top);
    return top + std::log2(sum);
}

// log2 of the largest sum of |m_ij| along a row, and of the largest |m_ij|.
void normsLog2(const IntegerMatrix &m, double &rowSum, double &entry) {
    rowSum = entry = kNoBits;
    std::vector<double> row(m.cols);
    for (size_t i = 0; i < m.rows; i++) {
        for (size_t j = 0; j < m.cols; j++) entry = std::max(entry, row[j] = m.log2Of(i * m.cols + j));
        rowSum = std::max(rowSum, log2Sum(row));
    }
}

MatrixShape shapeOf(const IntegerMatrix &m) {
    MatrixShape s{m.rows, m.cols, !m.cells.empty()};
    normsLog2(m, s.rowSumBits, s.entryBits);
    for (size_t k = 0; k < m.rows * m.cols; k++) s.nonzero += !m.isZero(k);
    if (!s.inLimbs) {
        s.averageLimbs = m.wides.empty() ? 1 : 2;
        s.longestLimbs = m.wides.empty() ? 3 : 5;
        return s;
    }
    double limbs = 0;
    for (const value::Integer &x : m.cells) {
        limbs += double(x.magnitude.size());
        s.longestLimbs = std::max(s.longestLimbs, x.magnitude.size());
    }
    s.averageLimbs = std::max(1.0, limbs / double(m.cells.size()));
    return s;
}

IntegerMatrix zeros(size_t rows, size_t cols) { return IntegerMatrix{rows, cols, std::vector<int64_t>(rows * cols), {}, {}}; }

// The value of an entry known to lie below 2^61 (a join of many residues writes small values in
// limbs too).
int64_t wordOf(const IntegerMatrix &m, size_t k) {
    if (m.inWords()) return m.words[k];
    if (!m.wides.empty()) return int64_t(m.wides[k]);
    const value::Integer &x = m.cells[k];
    uint64_t v = 0;
    nat::to_u64(x.magnitude, v);
    return x.negative ? -int64_t(v) : int64_t(v);
}

std::vector<int64_t> wordsOf(const IntegerMatrix &m) {
    if (m.inWords()) return m.words;
    std::vector<int64_t> w(m.rows * m.cols);
    for (size_t k = 0; k < w.size(); k++) w[k] = wordOf(m, k);
    return w;
}

// a b with every value in a word: the bound leaves the entries and their sums below 2^61.
IntegerMatrix wordProduct(const IntegerMatrix &a, const IntegerMatrix &b) {
    const std::vector<int64_t> x = wordsOf(a), y = wordsOf(b);
    IntegerMatrix c = zeros(a.rows, b.cols);
    for (size_t i = 0; i < a.rows; i++) {
        engineStopPoint();
        int64_t *row = &c.words[i * b.cols];
        for (size_t k = 0; k < a.cols; k++) {
            const int64_t v = x[i * a.cols + k];
            if (v == 0) continue;
            const int64_t *from = &y[k * b.cols];
            for (size_t j = 0; j < b.cols; j++) row[j] += v * from[j];
        }
    }
    return c;
}

using matrix_exact::Residues;
using matrix_exact::kBasisPrimeBits;
using matrix_exact::kJoinLimbBits;
using matrix_exact::kResidueLimbNs;

// The residues of m modulo the primes, prime by prime: out[k * cells + e] (a prime basis's sums
// for cells in limbs, a remainder a cell for words).
void residuesOf(const IntegerMatrix &m, const std::vector<uint32_t> &primes, uint32_t *out) {
    const size_t cells = m.rows * m.cols;
    if (!m.cells.empty()) {
        wordmod::sharedBasis(primes).residues(m.cells.data(), cells, out);
        return;
    }
    for (size_t k = 0; k < primes.size(); k++)
        for (size_t e = 0; e < cells; e++) out[k * cells + e] = uint32_t(m.residue(e, primes[k]));
}

// c = a b modulo p (rows x inner times inner x cols): each row of c summed in words, reduced
// once every kSumsInAWord terms.
void productModulo(const uint32_t *a, const uint32_t *b, size_t rows, size_t inner, size_t cols, uint32_t p,
                   uint32_t *c) {
    const wordmod::Barrett mod(p);
    std::vector<uint64_t> sum(cols);
    // the rows of b that a row of a takes (its zero cells take none), and their factors
    std::vector<const uint32_t *> taken;
    std::vector<uint32_t> factors;
    for (size_t i = 0; i < rows; i++) {
        engineStopPoint();
        std::fill(sum.begin(), sum.end(), 0);
        for (size_t k0 = 0; k0 < inner; k0 += kSumsInAWord) {
            if (k0 > 0)
                for (uint64_t &s : sum) s = mod(s);
            taken.clear();
            factors.clear();
            for (size_t k = k0; k < std::min(inner, k0 + kSumsInAWord); k++)
                if (a[i * inner + k] != 0) {
                    taken.push_back(&b[k * cols]);
                    factors.push_back(a[i * inner + k]);
                }
            wordmod::addProducts(sum.data(), taken.data(), factors.data(), taken.size(), cols);
        }
        for (size_t j = 0; j < cols; j++) c[i * cols + j] = uint32_t(mod(sum[j]));
    }
}

// The primes whose product passes twice 2^bits (the sign) with slack.
std::vector<uint32_t> primesFor(double bits) {
    return matrix_exact::productPrimes(bits + 1 + matrix_exact::kBoundSlackBits);
}

// The entries from their residues r[k * cells + e].
IntegerMatrix joined(size_t rows, size_t cols, const std::vector<uint32_t> &primes, const Residues &r) {
    const size_t cells = rows * cols;
    IntegerMatrix c{rows, cols, {}, {}, {}};
    if (!Garner::wide(primes.size())) {
        matrix_exact::joinValues(primes, r, cells, c.cells);
        return c;
    }
    const Garner join(std::vector<uint64_t>(primes.begin(), primes.end()));
    c.wides.resize(cells);
    std::vector<uint64_t> x(primes.size()), t;
    for (size_t e = 0; e < cells; e++) {
        if (e % 1024 == 0) engineStopPoint();
        for (size_t k = 0; k < primes.size(); k++) x[k] = r[k * cells + e];
        c.wides[e] = join.wideValue(x, t);
    }
    return c;
}

// ---- the choice between the residues and the products of the cells themselves ----
// Estimates in nanoseconds (as nat's products estimate theirs; a residue's in exact.h): a word
// product added modulo a prime, and a limb of a sum of long cells.
constexpr double kModularProductNs = 0.15, kSumLimbNs = 0.5;

// The residue road of a b whose entries lie within 2^bound, with `products` products of the
// residue matrices (one for a product, the squarings and products of a power).
double residueNs(const MatrixShape &a, const MatrixShape &b, bool square, double bound, double products) {
    const double primes = (bound + 10) / kBasisPrimeBits;
    // a square's residues are taken once
    const double in = double(a.rows * a.cols) * a.averageLimbs + (square ? 0 : double(b.rows * b.cols) * b.averageLimbs);
    const double out = double(a.rows * b.cols) * (primes <= 4 ? 4 : primes * kBasisPrimeBits / kJoinLimbBits);
    return primes * ((in + out) * kResidueLimbNs +
                     products * double(a.rows) * double(a.cols) * double(b.cols) * kModularProductNs);
}

// The products of the cells themselves.
double directNs(size_t rows, size_t inner, size_t cols, double la, double lb) {
    const double each = nat::detail::choose_ns(size_t(la), size_t(lb), false) + (la + lb) * kSumLimbNs;
    return double(rows) * double(inner) * double(cols) * each;
}

// a b as sums of products of its cells (cells in limbs on either side).
IntegerMatrix directProduct(const IntegerMatrix &a, const IntegerMatrix &b) {
    IntegerMatrix c{a.rows, b.cols, {}, {}, std::vector<value::Integer>(a.rows * b.cols)};
    std::vector<value::Integer> left(a.rows * a.cols), right(b.rows * b.cols);
    for (size_t k = 0; k < left.size(); k++) left[k] = a.integer(k);
    for (size_t k = 0; k < right.size(); k++) right[k] = b.integer(k);
    for (size_t i = 0; i < a.rows; i++)
        for (size_t j = 0; j < b.cols; j++) {
            value::Integer sum;
            for (size_t k = 0; k < a.cols; k++) {
                engineStopPoint();
                const value::Integer &x = left[i * a.cols + k], &y = right[k * b.cols + j];
                if (value::isZero(x) || value::isZero(y)) continue;
                sum = nat::add(sum, nat::mul(x, y));
            }
            c.cells[i * b.cols + j] = std::move(sum);
        }
    return c;
}

}  // namespace

uint64_t IntegerMatrix::residue(size_t k, uint64_t p) const {
    if (!cells.empty()) return wordmod::residue(cells[k], p);
    if (!wides.empty()) {
        const Wide v = wides[k];
        const uint64_t r = uint64_t((v < 0 ? Unsigned(0) - Unsigned(v) : Unsigned(v)) % p);
        return v < 0 && r ? p - r : r;
    }
    const int64_t v = words[k];
    const uint64_t r = (v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v)) % p;
    return v < 0 && r ? p - r : r;
}

bool IntegerMatrix::isZero(size_t k) const {
    return !cells.empty() ? value::isZero(cells[k]) : !wides.empty() ? wides[k] == 0 : words[k] == 0;
}

double IntegerMatrix::log2Of(size_t k) const {
    if (!cells.empty()) return value::log2Of(cells[k].magnitude);
    if (!wides.empty()) {
        const Wide v = wides[k];
        return v == 0 ? kNoBits : std::log2(double(v < 0 ? Unsigned(0) - Unsigned(v) : Unsigned(v)));
    }
    const int64_t v = words[k];
    return v == 0 ? kNoBits : std::log2(std::fabs(double(v)));
}

void IntegerMatrix::appendText(size_t k, std::string &out) const {
    if (!cells.empty()) {
        value::appendText(out, cells[k]);
        return;
    }
    if (!wides.empty()) {
        const Wide v = wides[k];
        if (v < 0) out += '-';
        appendMagnitude(v < 0 ? Unsigned(0) - Unsigned(v) : Unsigned(v), out);
        return;
    }
    const int64_t v = words[k];
    if (v < 0) out += '-';
    appendMagnitude(v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v), out);
}

value::Integer IntegerMatrix::integer(size_t k) const {
    if (!cells.empty()) return cells[k];
    return value::integerOfWide(wides.empty() ? Wide(words[k]) : wides[k]);
}

namespace {

// The length of the longest of the canonical integers (digits with no sign), or false.
bool longestCanonical(const std::vector<std::string> &texts, size_t cells, size_t &longest) {
    longest = 0;
    for (size_t k = 0; k < cells; k++) {
        std::string_view t = texts[k];
        const bool negative = !t.empty() && t[0] == '-';
        if (negative) t.remove_prefix(1);
        if (t.empty() || !isAllDigits(t) || (t[0] == '0' && (t.size() > 1 || negative))) return false;
        longest = std::max(longest, t.size());
    }
    return true;
}

// Beyond this many digits the cells of an integer matrix are held in limbs (below, in 128 bits).
constexpr size_t kWideDigits = 38;

// The magnitude written by canonical digits as a double, from its first 9 (an estimate's
// precision; within the range of doubles up to 300 digits).
double valueOfDigits(std::string_view d) {
    static const std::array<double, 300> tens = [] {
        std::array<double, 300> t{};
        t[0] = 1;
        for (size_t k = 1; k < t.size(); k++) t[k] = t[k - 1] * 10;
        return t;
    }();
    const size_t lead = std::min<size_t>(d.size(), nat::LIMB_DIGITS);
    // one limb's digits, read as the limbs are (every cell of a matrix is looked at here)
    nat::Limb v = 0;
    nat::from_decimal(d.substr(0, lead), &v);
    const size_t scale = d.size() - lead;
    return scale < tens.size() ? double(v) * tens[scale] : std::numeric_limits<double>::infinity();
}

// The shape of the matrix of these canonical integer texts, where they make one in limbs short
// enough for the road of short cells (the one road that reads texts); false for any other cells.
bool shortShapeOfTexts(const std::vector<std::string> &texts, size_t rows, size_t cols, MatrixShape &s) {
    size_t longest = 0;
    if (!longestCanonical(texts, rows * cols, longest) || longest <= kWideDigits) return false;
    s = MatrixShape{rows, cols, true};
    s.longestLimbs = (longest + nat::LIMB_DIGITS - 1) / nat::LIMB_DIGITS;
    s.longestDigits = longest;
    if (!shortCellsFit(s, s)) return false;
    // the norms from the cells' values in doubles (the short cells lie far within their range)
    double limbs = 0, rowSum = 0, entry = 0;
    for (size_t i = 0; i < rows; i++) {
        double sum = 0;
        for (size_t k = i * cols; k < (i + 1) * cols; k++) {
            const std::string_view d = std::string_view(texts[k]).substr(texts[k][0] == '-');
            if (d == "0") continue;
            const double v = valueOfDigits(d);
            sum += v;
            entry = std::max(entry, v);
            s.nonzero++;
            limbs += double((d.size() + nat::LIMB_DIGITS - 1) / nat::LIMB_DIGITS);
        }
        rowSum = std::max(rowSum, sum);
    }
    s.rowSumBits = std::log2(rowSum);
    s.entryBits = std::log2(entry);
    s.averageLimbs = std::max(1.0, limbs / double(rows * cols));
    return true;
}

}  // namespace

bool readCanonicalIntegers(const std::vector<std::string> &texts, size_t rows, size_t cols, IntegerMatrix &out) {
    out = IntegerMatrix{rows, cols, std::vector<int64_t>(rows * cols), {}, {}};
    size_t longest = 0;
    if (!longestCanonical(texts, rows * cols, longest)) return false;
    if (longest <= kWordDigits) {
        for (size_t k = 0; k < rows * cols; k++) {
            const bool negative = texts[k][0] == '-';
            int64_t v = 0;
            for (size_t d = negative; d < texts[k].size(); d++) v = v * 10 + (texts[k][d] - '0');
            out.words[k] = negative ? -v : v;
        }
        return true;
    }
    out.words.clear();
    if (longest <= kWideDigits) { // below 2^127
        out.wides.resize(rows * cols);
        for (size_t k = 0; k < rows * cols; k++) {
            const bool negative = texts[k][0] == '-';
            Unsigned v = 0;
            for (size_t d = negative; d < texts[k].size(); d++) v = v * 10 + Unsigned(texts[k][d] - '0');
            out.wides[k] = negative ? -Wide(v) : Wide(v);
        }
        return true;
    }
    // canonical: the digits alone make the magnitude, and zero is "0"
    out.cells.resize(rows * cols);
    for (size_t k = 0; k < rows * cols; k++) {
        const bool negative = texts[k][0] == '-';
        out.cells[k].magnitude = nat::from_decimal(std::string_view(texts[k]).substr(negative));
        out.cells[k].negative = negative;
    }
    return true;
}

namespace {

// The roads of a b: a bound on the bits of its entries, and the estimated times of the roads
// for entries beyond a word.
struct Roads {
    double bound;
    double residues = 0, direct = 0, transform = 0;
    bool shortCells = false;
};

Roads roadsOf(const MatrixShape &a, const MatrixShape &b, bool square) {
    Roads r{a.rowSumBits + b.entryBits};
    if (std::isinf(r.bound) || r.bound < kWordBits) return r;
    const bool limbs = a.inLimbs || b.inLimbs;
    r.residues = residueNs(a, b, square, r.bound, 1);
    r.direct = limbs ? directNs(a.rows, a.cols, b.cols, a.averageLimbs, b.averageLimbs) : r.residues;
    r.transform = limbs ? transformNs(a, b, square) : std::numeric_limits<double>::infinity();
    // the lanes take what they fit in place of the limbs of 10^18
    r.shortCells = shortCellsFit(a, b) &&
                   std::min(shortCellNs(a, b), laneCellNs(a, b)) < std::min({r.residues, r.direct, r.transform});
    return r;
}

Roads roadsOf(const IntegerMatrix &a, const IntegerMatrix &b) {
    const MatrixShape sa = shapeOf(a);
    return roadsOf(sa, &a == &b ? sa : shapeOf(b), &a == &b);
}

// a b on the road `roads` chooses.
IntegerMatrix productOn(const IntegerMatrix &a, const IntegerMatrix &b, const Roads &roads) {
    // a square (b is a itself) takes a's norms and residues for both factors
    const bool square = &a == &b;
    if (std::isinf(roads.bound)) return zeros(a.rows, b.cols);
    if (roads.bound < kWordBits) return wordProduct(a, b);
    // the road of the lowest estimate; the transform road may still decline (no plan, or too
    // much memory), and then the others stand
    if (roads.shortCells) return shortCellProduct(a, b);
    const double residues = roads.residues, direct = roads.direct;
    IntegerMatrix c;
    if (roads.transform < std::min(residues, direct) && transformProduct(a, b, c)) return c;
    if (direct < residues) return directProduct(a, b);
    const std::vector<uint32_t> primes = primesFor(roads.bound);
    const size_t K = primes.size(), sa = a.rows * a.cols, sb = b.rows * b.cols, sc = a.rows * b.cols;
    Residues ra(K * sa), rb(square ? 0 : K * sb), rc(K * sc);
    residuesOf(a, primes, ra.data());
    if (!square) residuesOf(b, primes, rb.data());
    const uint32_t *fromB = square ? ra.data() : rb.data();
    for (size_t k = 0; k < K; k++)
        productModulo(&ra[k * sa], &fromB[k * sb], a.rows, a.cols, b.cols, primes[k], &rc[k * sc]);
    return joined(a.rows, b.cols, primes, rc);
}

}  // namespace

IntegerMatrix product(const IntegerMatrix &a, const IntegerMatrix &b) { return productOn(a, b, roadsOf(a, b)); }

bool productTexts(const IntegerMatrix &a, const IntegerMatrix &b, std::vector<std::string> &texts,
                  IntegerMatrix &value) {
    // the roads are measured once for either answer (the norms read every cell)
    const Roads roads = roadsOf(a, b);
    if (!roads.shortCells) {
        value = productOn(a, b, roads);
        return false;
    }
    shortCellProductTexts(a, b, texts);
    return true;
}

bool productTexts(const std::vector<std::string> &a, size_t rows, size_t inner, const std::vector<std::string> &b,
                  size_t cols, bool square, std::vector<std::string> &texts) {
    MatrixShape sa, sb;
    if (!shortShapeOfTexts(a, rows, inner, sa)) return false;
    if (square) sb = sa;
    else if (!shortShapeOfTexts(b, inner, cols, sb)) return false;
    if (!roadsOf(sa, sb, square).shortCells) return false;
    shortCellProductTexts(a, sa, square ? a : b, sb, texts);
    return true;
}

IntegerMatrix power(const IntegerMatrix &a, uint64_t e) {
    if (e <= 1) return a;
    const MatrixShape s = shapeOf(a);
    // |a^e| <= |a|^e entrywise, whose entries are at most the largest row sum to the e-1 times
    // the largest entry
    const double bound = double(e - 1) * s.rowSumBits + s.entryBits;
    if (std::isinf(bound)) return zeros(a.rows, a.cols);
    const size_t n = a.rows;
    const int top = std::bit_width(e) - 1;
    if (!a.cells.empty()) {
        // Long cells and few rows: squarings of the cells themselves, whose lengths double, cost
        // about the last ones; the residues pay for every prime of the last bound at each step.
        double chain = 0, limbs = s.averageLimbs;
        for (int bit = top - 1; bit >= 0; bit--, limbs *= 2) chain += 2 * directNs(n, n, n, limbs, limbs);
        if (chain < residueNs(s, s, true, std::max(bound, 0.0), 2.0 * top)) {
            IntegerMatrix x = a;
            for (int bit = top - 1; bit >= 0; bit--) {
                x = product(x, x);
                if ((e >> bit) & 1) x = product(x, a);
            }
            return x;
        }
    }
    const std::vector<uint32_t> primes = primesFor(std::max(bound, 0.0));
    const size_t K = primes.size(), cells = n * n;
    Residues base(K * cells), r(K * cells), t(cells);
    residuesOf(a, primes, base.data());
    for (size_t k = 0; k < K; k++) {
        const uint32_t *b = &base[k * cells];
        uint32_t *x = &r[k * cells];
        std::copy(b, b + cells, x);
        for (int bit = top - 1; bit >= 0; bit--) {
            productModulo(x, x, n, n, n, primes[k], t.data());
            if ((e >> bit) & 1) productModulo(t.data(), b, n, n, n, primes[k], x);
            else std::copy(t.begin(), t.end(), x);
        }
    }
    return joined(n, n, primes, r);
}

}  // namespace matrix_words
