// The rank and the reduced row echelon form by residues.
//
// Row i of the rational matrix A scaled by a common multiple s_i of its denominators gives an
// integer row B_i; scaling rows changes neither the rank nor the reduced echelon form R. Every
// minor of B is at most H, the product of the lengths of its rows (at least 1 each): Hadamard's
// bound, taken once for all sizes.
//
// Rank. Modulo a prime p the rank can only drop, and drops only when p divides every minor of
// the true rank. So a rank modulo one prime that is already the largest possible is the rank;
// otherwise the largest rank found is the rank once the primes that gave it multiply past H:
// were the rank larger, each of them would divide one fixed non-zero minor of at most H.
//
// Reduced form. The pivot columns are fixed by the ranks of the leading columns of B, which,
// modulo a prime, can only drop too: the pivots modulo p are never ahead of the true ones,
// column by column. With I the rows of the first pivots found and J the pivot columns, R is
// B[I,J]^-1 B[I,:]; by Cramer's rule D R has integer entries, D = det B[I,J], minors of B of
// the rank's size. D and D R are found modulo primes that give the same pivots (a prime with
// pivots ahead of the ones kept replaces them, one behind is passed over) and joined by the
// Chinese remainder theorem once the primes multiply past 2H: the pivots are then those of B
// (were they not, each of those primes would divide one fixed non-zero minor), and the values
// are exact. The rows I are put first from then on, so that a prime finds them again whenever
// it does not divide D. Each entry of R is then one quotient N / D, reduced once.
#include "exact_echelon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string_view>

#include "exact.h"
#include "modular/prime_basis.h"
#include "stop_request.h"
#include "value/text.h"

namespace matrix_exact {
namespace {

using nat::Nat;


// 1 to 18 digits: a value below 10^18.
bool wordDigits(std::string_view s, uint64_t &v) {
    if (s.empty() || s.size() > 18) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
    }
    return true;
}

// Where a typed quotient or decimal has its '/' or '.', or npos: a plain scan, where
// find_first_of("/.") asks memchr of the set for every character (a fifth of the time of the
// rank of a 60 x 60 matrix of typed fractions).
size_t quotientMark(std::string_view s) {
    for (size_t k = 0; k < s.size(); k++)
        if (s[k] == '/' || s[k] == '.') return k;
    return std::string_view::npos;
}

// The common typed forms read in words: -n/d and -i.f with at most 18 digits a part (the
// steps reduce a cell with '/' or '.' before their first operation).
bool readTypedWords(std::string_view s, Rational &c) {
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    uint64_t n, d = 1;
    const size_t mark = quotientMark(s);
    const std::string_view before = s.substr(0, mark), after = s.substr(mark + 1);
    if (s[mark] == '/') {
        if (!wordDigits(before, n) || !wordDigits(after, d) || d == 0) return false;
    } else { // a decimal: its digits over a power of ten
        if (before.size() + after.size() > 18 || before.size() + after.size() == 0) return false;
        n = 0;
        for (std::string_view part : {before, after})
            for (char ch : part) {
                if (ch < '0' || ch > '9') return false;
                n = n * 10 + uint64_t(ch - '0');
            }
        for (size_t k = 0; k < after.size(); k++) d *= 10;
    }
    c = Rational::ofWords(negative, n, d);
    return true;
}

// How a cell is written, against the text the steps write for its value: as they write it
// (a/b and decimals count so, the steps reduce them before their first operation), as an
// integer over 1 ("3|1", "0|1": the fraction forms that solve hands over in fraction mode,
// which the steps rewrite as the integer wherever they touch them), or otherwise.
enum class Form : char { Other, Written, OverOne };

// The value of a cell as the elimination reads it, and how its text is written.
bool readCell(std::string_view t, Rational &c, Form &form) {
    if (quotientMark(t) != std::string_view::npos) {
        form = Form::Written;
        return readTypedWords(t, c) || value::readQuotient(t, kCellBars, c);
    }
    std::string_view s = t;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    const size_t bar = s.find('|');
    const std::string_view n = s.substr(0, bar), d = bar == std::string_view::npos ? "" : s.substr(bar + 1);
    uint64_t nv, dv = 1;
    if (wordDigits(n, nv) && (bar == std::string_view::npos || wordDigits(d, dv))) {
        if (dv == 0) return false;
        const bool integer = (n.size() == 1 || n[0] != '0') && !(negative && nv == 0);
        // the one gcd of the cell: its value's lowest terms, and whether n|d is written so
        const uint64_t g = dv == 1 ? 1 : std::gcd(nv, dv);
        c = g == 1 ? Rational::coprimeWords(negative, nv, dv)
                   : Rational::coprimeWords(negative, nv / g, dv / g);
        if (bar == std::string_view::npos)
            form = integer ? Form::Written : Form::Other;
        else if (d == "1")
            form = integer ? Form::OverOne : Form::Other;
        else
            form = integer && dv > 1 && d[0] != '0' && g == 1 ? Form::Written : Form::Other;
        return true;
    }
    if (!value::readFraction(t, kCellBars, c)) return false;
    const std::string written = value::text(c);
    form = written == t ? Form::Written : written + "|1" == t ? Form::OverOne : Form::Other;
    return true;
}

// Every cell read, with its form; false when one is no number.
bool readCells(const std::vector<std::string> &texts, std::vector<Rational> &cells,
               std::vector<Form> &forms) {
    cells.resize(texts.size());
    forms.resize(texts.size());
    for (size_t k = 0; k < texts.size(); k++)
        if (!readCell(texts[k], cells[k], forms[k])) return false;
    return true;
}

// a mod p, a limb at a time: r BASE + limb with BASE mod p prepared for its products.
struct LimbResidues {
    const Modulus &mod;
    uint64_t base = nat::BASE % mod.m, baseShoup = mod.prepare(base);
    explicit LimbResidues(const Modulus &mod) : mod(mod) {}
    uint64_t operator()(const Nat &a) const {
        uint64_t r = 0;
        for (size_t k = a.size(); k-- > 0;) {
            r = mod.times(r, base, baseShoup) + a[k]; // below p + BASE < 3p
            r = r >= mod.m ? r - mod.m : r;
            r = r >= mod.m ? r - mod.m : r;
        }
        return r;
    }
};

uint64_t residueOf(const Nat &a, const Modulus &mod) {
    return LimbResidues(mod)(a);
}

uint64_t signedResidue(uint64_t r, bool negative, uint64_t p) {
    return negative && r ? p - r : r;
}

// The cells in limbs, apart: the word cells' residues stay inline in the loops.
[[gnu::noinline]] uint64_t bigNumeratorResidue(const Rational &c, const Modulus &mod) {
    Nat scratch;
    return signedResidue(residueOf(c.numeratorMagnitude(scratch), mod), c.isNegative(), mod.m);
}

[[gnu::noinline]] uint64_t bigDenominatorResidue(const Rational &c, const Modulus &mod) {
    Nat scratch;
    return residueOf(c.denominatorMagnitude(scratch), mod);
}

uint64_t numeratorResidue(const Rational &c, const Modulus &mod) {
    uint64_t n, d;
    if (c.words(n, d)) return signedResidue(mod(n), c.isNegative(), mod.m);
    return bigNumeratorResidue(c, mod);
}

uint64_t denominatorResidue(const Rational &c, const Modulus &mod) {
    uint64_t n, d;
    return c.words(n, d) ? mod(d) : bigDenominatorResidue(c, mod);
}

// log2 |value|; -infinity for zero.
double log2Value(const Rational &c) {
    if (c.isZero()) return -std::numeric_limits<double>::infinity();
    uint64_t n, d;
    if (c.words(n, d)) return std::log2(double(n)) - std::log2(double(d));
    Nat s1, s2;
    return value::log2Of(c.numeratorMagnitude(s1)) - value::log2Of(c.denominatorMagnitude(s2));
}

double log2Denominator(const Rational &c) {
    uint64_t n, d;
    Nat scratch;
    return c.words(n, d) ? std::log2(double(d)) : value::log2Of(c.denominatorMagnitude(scratch));
}

// log2 of the length of a row from log2 of its entries' magnitudes.
double log2Length(const std::vector<double> &entries) {
    double top = -std::numeric_limits<double>::infinity();
    for (double x : entries) top = std::max(top, x);
    if (std::isinf(top)) return top;
    double sum = 0;
    for (double x : entries) sum += std::exp2(2 * (x - top));
    return top + std::log2(sum) / 2;
}

// ---- echelon forms modulo one prime ----

struct ModularEchelon {
    std::vector<uint32_t> columns; // the pivot columns, in order
    std::vector<uint32_t> places;  // the place (in the matrix as given) of each pivot's row
    uint64_t det = 1;              // the product of the pivots
};

// Residues of a matrix modulo one prime in row order, each below 2^64 and reduced when read.
using WordResidues = std::vector<uint64_t>;

// Products g y of residues are below 2^60: sixteen of them added to a residue stay below 2^64.
constexpr size_t kUnreducedSteps = 15;

// row[c] += g source[c], unreduced: a loop of 32-bit products that the compiler vectorises.
void accumulate(uint64_t *__restrict row, const uint32_t *__restrict source, size_t n, uint32_t g) {
    for (size_t c = 0; c < n; c++) row[c] += uint64_t(g) * source[c];
}

// Forward elimination of the rows x cols residues, the pivot at the first row at or below
// that holds a non-zero residue, every pivot row scaled to 1. The rows below a pivot receive
// their multiples of the pivot row unreduced, and are reduced where an entry is read (the
// column of the next pivot, the next pivot row) or before a sum could pass 64 bits. The
// determinant of the pivot rows on the pivot columns, in pivot order, is the product of the
// pivots: each row received multiples of the pivot rows before it only.
void forward(WordResidues &m, size_t rows, size_t cols, const Modulus &mod, ModularEchelon &e) {
    std::vector<uint32_t> at(rows), source(cols);
    std::iota(at.begin(), at.end(), 0u);
    size_t k = 0, unreduced = 0;
    for (size_t j = 0; j < cols && k < rows; j++) {
        engineStopPoint();
        for (size_t r = k; r < rows; r++) m[r * cols + j] = mod(m[r * cols + j]);
        size_t r = k;
        while (r < rows && m[r * cols + j] == 0) r++;
        if (r == rows) continue;
        if (r != k) { // both rows are zero before column j
            std::swap_ranges(&m[r * cols + j], &m[r * cols] + cols, &m[k * cols + j]);
            std::swap(at[r], at[k]);
        }
        uint64_t *pivotRow = &m[k * cols];
        const uint64_t pivot = pivotRow[j], inverse = mod.inverse(pivot);
        e.det = mod(e.det * pivot);
        e.columns.push_back(uint32_t(j));
        e.places.push_back(at[k]);
        pivotRow[j] = 1;
        const size_t rest = cols - j - 1;
        for (size_t c = 0; c < rest; c++)
            source[c] = uint32_t(pivotRow[j + 1 + c] = mod(mod(pivotRow[j + 1 + c]) * inverse));
        for (size_t i = k + 1; i < rows; i++) {
            uint64_t *row = &m[i * cols];
            if (row[j] == 0) continue;
            const uint32_t g = uint32_t(mod.m - row[j]);
            row[j] = 0;
            accumulate(row + j + 1, source.data(), rest, g);
        }
        if (++unreduced == kUnreducedSteps) {
            unreduced = 0;
            for (size_t i = k + 1; i < rows; i++)
                for (size_t c = j + 1; c < cols; c++) m[i * cols + c] = mod(m[i * cols + c]);
        }
        k++;
    }
}

// After `forward`: the pivot rows cleared above each pivot at the columns in `free` (the
// pivot columns need no work: their entries above a pivot become 0).
void backward(WordResidues &m, size_t cols, const Modulus &mod, const std::vector<uint32_t> &pivots,
              const std::vector<uint32_t> &free) {
    for (size_t k = pivots.size(); k-- > 0;) {
        engineStopPoint();
        const uint64_t *pivotRow = &m[k * cols];
        const size_t from = size_t(std::upper_bound(free.begin(), free.end(), pivots[k]) - free.begin());
        for (size_t i = 0; i < k; i++) {
            uint64_t *row = &m[i * cols];
            if (row[pivots[k]] == 0) continue;
            const uint64_t g = mod.m - row[pivots[k]], gs = mod.prepare(g);
            row[pivots[k]] = 0;
            for (size_t t = from; t < free.size(); t++)
                row[free[t]] = mod.plusTimes(row[free[t]], pivotRow[free[t]], g, gs);
        }
    }
}

// Whether the pivot columns a are those of b (0), ahead of them column by column (1), or
// neither (-1): a is ahead when it has a pivot for each of b's, each at the same column or
// before.
int compareProfiles(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    if (a == b) return 0;
    if (a.size() < b.size()) return -1;
    for (size_t k = 0; k < b.size(); k++)
        if (a[k] > b[k]) return -1;
    return 1;
}

// The sign of the permutation that sorts `v` (distinct values below `limit`): -1 when odd.
int sortingSign(const std::vector<uint32_t> &v, size_t limit) {
    std::vector<uint32_t> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    std::vector<uint32_t> rankOf(limit);
    for (size_t k = 0; k < sorted.size(); k++) rankOf[sorted[k]] = uint32_t(k);
    std::vector<bool> seen(v.size(), false);
    size_t parity = 0;
    for (size_t k = 0; k < v.size(); k++) {
        if (seen[k]) continue;
        size_t length = 0;
        for (size_t t = k; !seen[t]; t = rankOf[v[t]]) {
            seen[t] = true;
            length++;
        }
        parity += length - 1;
    }
    return parity % 2 ? -1 : 1;
}

// ---- integer rows ----

// Row i times the lcm of its denominators, as integers; log2 of the scale through `scaleBits`.
void scaleRow(const Rational *row, size_t cols, Int *out, double &scaleBits) {
    uint64_t s = 1;
    bool wide = false;
    Nat S;
    for (size_t j = 0; j < cols; j++) {
        const Rational &c = row[j];
        if (c.isInteger()) continue;
        uint64_t n, d;
        if (!wide && c.words(n, d)) {
            const uint64_t g = std::gcd(s, d);
            const unsigned __int128 x = (unsigned __int128)(s / g) * d;
            if ((x >> 64) == 0) {
                s = uint64_t(x);
                continue;
            }
        }
        if (!wide) S = nat::from_u64(s);
        wide = true;
        Nat scratch;
        S = value::lcmOf(S, c.denominatorMagnitude(scratch));
    }
    scaleBits = wide ? value::log2Of(S) : std::log2(double(s));
    for (size_t j = 0; j < cols; j++) {
        const Rational &c = row[j];
        Int &b = out[j];
        uint64_t n, d;
        if (!wide && c.words(n, d)) {
            b.magnitude = nat::from_u128((unsigned __int128)n * (s / d));
            b.negative = c.isNegative();
            continue;
        }
        Nat s1, s2, q, r;
        nat::divmod(wide ? S : nat::from_u64(s), c.denominatorMagnitude(s2), q, r);
        b.magnitude = nat::mul(c.numeratorMagnitude(s1), q);
        b.negative = c.isNegative() && !b.magnitude.empty();
    }
}

// log2 of the product of the lengths of the rows (at least 1 each), the rows' own lengths
// scaled by 2^scaleBits[i].
double hadamardBits(const std::vector<Rational> &cells, size_t rows, size_t cols,
                    const std::vector<double> &scaleBits) {
    double total = 0;
    std::vector<double> entries(cols);
    for (size_t i = 0; i < rows; i++) {
        for (size_t j = 0; j < cols; j++) entries[j] = log2Value(cells[i * cols + j]);
        const double length = log2Length(entries) + scaleBits[i];
        if (length > 0) total += length;
    }
    return total;
}

// Residues modulo p of the rows, each scaled by the product of its denominators; false when
// p divides a denominator.
bool productScaledResidues(const std::vector<Rational> &cells, size_t rows, size_t cols, const Modulus &mod,
                           WordResidues &m, std::vector<uint64_t> &after) {
    m.resize(rows * cols);
    after.resize(cols + 1);
    for (size_t i = 0; i < rows; i++) {
        const Rational *row = &cells[i * cols];
        uint64_t *out = &m[i * cols];
        bool whole = true;
        for (size_t j = 0; j < cols && whole; j++) whole = row[j].isInteger();
        if (whole) {
            for (size_t j = 0; j < cols; j++) out[j] = numeratorResidue(row[j], mod);
            continue;
        }
        after[cols] = 1;
        for (size_t j = cols; j-- > 0;) {
            const uint64_t d = denominatorResidue(row[j], mod);
            if (d == 0) return false;
            after[j] = mod(after[j + 1] * d);
        }
        uint64_t before = 1;
        for (size_t j = 0; j < cols; j++) {
            out[j] = mod(mod(numeratorResidue(row[j], mod) * before) * after[j + 1]);
            before = mod(before * denominatorResidue(row[j], mod));
        }
    }
    return true;
}

// A matrix too large for one elimination, refused before its cells are read into values:
// TooMuchWork when every cell may be a number, NotNumbers (the steps' refusal) otherwise.
ResidueRoad tooLarge(const std::vector<std::string> &texts) {
    for (const std::string &t : texts)
        if (t.empty() || t.find_first_not_of("0123456789-|/.") != std::string::npos)
            return ResidueRoad::NotNumbers;
    return ResidueRoad::TooMuchWork;
}

// Word products of one elimination modulo a prime and of reading the residues.
double eliminationWork(size_t rows, size_t cols) {
    return double(rows) * double(cols) * double(std::min(rows, cols)) + double(rows) * double(cols);
}

double primesFor(double bits, double primeBits = kRankPrimeBits) {
    return bits / primeBits + 1;
}

// The residues of the cells of B in limbs past two words modulo the product primes, a block of
// primes at a time through a prime basis: sums of word products, where a remainder a limb and a
// prime makes the cost of long cells the square of their length.
class LongCellResidues {
  public:
    LongCellResidues(const std::vector<Int> &B, const std::vector<char> &inWords) : index_(B.size()) {
        for (size_t k = 0; k < B.size(); k++)
            if (!inWords[k]) {
                index_[k] = cells_.size();
                cells_.push_back(B[k]);
            }
    }
    // Cell `at` (signed) modulo the k-th product prime.
    uint64_t operator()(size_t k, size_t at) {
        if (!filled_ || k < first_ || k >= first_ + kBlock) fill(k);
        return block_[(k - first_) * cells_.size() + index_[at]];
    }

  private:
    static constexpr size_t kBlock = 64;
    void fill(size_t k) {
        std::vector<uint32_t> primes(kBlock);
        for (size_t t = 0; t < kBlock; t++) primes[t] = productPrimeAt(k + t);
        block_.resize(kBlock * cells_.size());
        wordmod::PrimeBasis(primes).residues(cells_.data(), cells_.size(), block_.data());
        first_ = k;
        filled_ = true;
    }
    std::vector<Int> cells_;
    std::vector<size_t> index_;
    std::vector<uint32_t> block_;
    size_t first_ = 0;
    bool filled_ = false;
};

} // namespace

ResidueRoad rankByResidues(const std::vector<std::string> &texts, size_t rows, size_t cols, uint64_t &rank) {
    const double perPrime = eliminationWork(rows, cols);
    if (perPrime > kMaxResidueWork) return tooLarge(texts);
    std::vector<Rational> cells;
    std::vector<Form> forms;
    if (!readCells(texts, cells, forms)) return ResidueRoad::NotNumbers;
    const size_t full = std::min(rows, cols);
    rank = 0;
    if (full == 0) return ResidueRoad::Done;
    // The bound for the rows scaled by the products of their denominators (the scale of the
    // residues below).
    double bound = -1;
    double agreeing = 0; // log2 of the product of the primes that gave the rank found
    WordResidues m;
    std::vector<uint64_t> scratch;
    for (size_t k = 0;; k++) {
        const uint32_t p = primeAt(k);
        const Modulus mod(p);
        if (!productScaledResidues(cells, rows, cols, mod, m, scratch)) continue;
        ModularEchelon e;
        forward(m, rows, cols, mod, e);
        if (e.columns.size() > rank) {
            rank = e.columns.size();
            agreeing = 0;
        }
        if (e.columns.size() == rank) agreeing += std::log2(double(p));
        if (rank == full) return ResidueRoad::Done;
        if (bound < 0) {
            std::vector<double> scales(rows, 0.0);
            for (size_t i = 0; i < rows; i++)
                for (size_t j = 0; j < cols; j++) scales[i] += log2Denominator(cells[i * cols + j]);
            bound = hadamardBits(cells, rows, cols, scales) + kBoundSlackBits;
            if (primesFor(bound) * perPrime > kMaxResidueWork) return ResidueRoad::TooMuchWork;
        }
        if (agreeing > bound) return ResidueRoad::Done;
    }
}

namespace {

// Whether the steps rewrite every cell written as an integer over 1, and no cell is written
// otherwise. A row that is not zero in value receives a step: a multiple of a pivot row where
// it holds a non-zero entry in a pivot's column, its scaling where it holds the pivot, unless
// that pivot is written "1" (a row that escaped both would be zero). A row with no cell
// written "1" is thus rewritten whole; a zero row keeps its texts. A cell with '/' or '.' is
// written "1" once the steps have reduced it when its value is 1.
bool stepsRewriteTheOthers(const std::vector<std::string> &texts, const std::vector<Rational> &cells,
                           const std::vector<Form> &forms, size_t rows, size_t cols) {
    const Rational unit(int64_t(1));
    for (size_t i = 0; i < rows; i++) {
        bool overOne = false, zero = true, one = false;
        for (size_t j = 0; j < cols; j++) {
            const std::string &text = texts[i * cols + j];
            if (forms[i * cols + j] == Form::Other) return false;
            overOne = overOne || forms[i * cols + j] == Form::OverOne;
            zero = zero && cells[i * cols + j].isZero();
            one = one || text == "1" ||
                  (quotientMark(text) != std::string_view::npos && cells[i * cols + j] == unit);
        }
        if (overOne && (zero || one)) return false;
    }
    return true;
}

} // namespace

ResidueRoad reducedEchelonByResidues(const std::vector<std::string> &texts, size_t rows, size_t cols,
                                     std::vector<size_t> &pivots, std::vector<std::string> &reduced) {
    if (eliminationWork(rows, cols) > kMaxResidueWork) return tooLarge(texts);
    std::vector<Rational> cells;
    std::vector<Form> forms;
    if (!readCells(texts, cells, forms) || !stepsRewriteTheOthers(texts, cells, forms, rows, cols))
        return ResidueRoad::NotNumbers;
    pivots.clear();
    reduced.assign(rows * cols, "0");
    if (rows == 0 || cols == 0) return ResidueRoad::Done;

    std::vector<Int> B(rows * cols);
    std::vector<double> scales(rows);
    for (size_t i = 0; i < rows; i++) scaleRow(&cells[i * cols], cols, &B[i * cols], scales[i]);
    const double bound = hadamardBits(cells, rows, cols, scales) + 1 + kBoundSlackBits;
    double limbs = 0;
    for (const Int &b : B) limbs += double(b.magnitude.size());
    const size_t full = std::min(rows, cols);
    // The work of the primes' eliminations and of joining the values, and the bits of the
    // residues kept and the values joined.
    const double primeCount = primesFor(bound, kBasisPrimeBits), values = double(full) * double(cols - full / 2);
    const double work =
        primeCount * (eliminationWork(rows, cols) + limbs + double(full) * double(full) * double(cols)) +
        values * primeCount * primeCount;
    if (work > kMaxResidueWork || values * (bound + 64 * primeCount) > kMaxResidueBits)
        return ResidueRoad::TooMuchWork;

    // The magnitudes of B in two binary words where they fit (four limbs or fewer, below
    // 10^36), which take two reductions a prime rather than one a limb in a chain.
    std::vector<unsigned __int128> words(B.size());
    std::vector<char> inWords(B.size());
    for (size_t k = 0; k < B.size(); k++) {
        inWords[k] = B[k].magnitude.size() <= 4;
        for (size_t l = B[k].magnitude.size(); inWords[k] && l-- > 0;)
            words[k] = words[k] * nat::BASE + B[k].magnitude[l];
    }
    std::vector<uint32_t> order(rows), best, chosen, free;
    std::iota(order.begin(), order.end(), 0u);
    LongCellResidues longResidues(B, inWords);
    // The residues of D and D R modulo each prime kept, and log2 of the primes' product.
    std::vector<uint32_t> primes;
    std::vector<WordResidues> byPrime;
    double bits = 0;
    bool haveBest = false;
    WordResidues m(rows * cols);
    for (size_t k = 0; primes.empty() || bits <= bound; k++) {
        const uint32_t p = productPrimeAt(k);
        const Modulus mod(p);
        const uint64_t high = mod((uint64_t(1) << 63) % p * 2), highShoup = mod.prepare(high); // 2^64 mod p
        for (size_t t = 0; t < rows; t++)
            for (size_t j = 0; j < cols; j++) {
                const size_t at = order[t] * cols + j;
                m[t * cols + j] =
                    inWords[at] ? signedResidue(mod.plusTimes(mod(uint64_t(words[at])), mod(uint64_t(words[at] >> 64)),
                                                              high, highShoup),
                                                B[at].negative, p)
                                : longResidues(k, at);
            }
        ModularEchelon e;
        forward(m, rows, cols, mod, e);
        const int profile = haveBest ? compareProfiles(e.columns, best) : 1;
        if (profile < 0) continue; // this prime divides a minor that the pivots kept do not
        std::vector<uint32_t> given(e.places.size());
        for (size_t t = 0; t < given.size(); t++) given[t] = order[e.places[t]];
        std::vector<uint32_t> sortedRows = given;
        std::sort(sortedRows.begin(), sortedRows.end());
        if (profile > 0) {
            haveBest = true;
            best = e.columns;
            chosen = sortedRows;
            free.clear();
            for (uint32_t j = 0, t = 0; j < cols; j++) {
                if (t < best.size() && best[t] == j)
                    t++;
                else
                    free.push_back(j);
            }
            std::vector<bool> inChosen(rows, false);
            for (uint32_t i : chosen) inChosen[i] = true;
            order = chosen;
            for (uint32_t i = 0; i < rows; i++)
                if (!inChosen[i]) order.push_back(i);
            primes.clear();
            byPrime.clear();
            bits = 0;
        } else if (sortedRows != chosen) {
            continue; // p divides det B[I,J]: these rows are not the ones kept
        }
        backward(m, cols, mod, best, free);
        const uint64_t det = sortingSign(given, rows) < 0 ? (p - e.det) % p : e.det;
        WordResidues found(1 + best.size() * free.size());
        found[0] = det;
        for (size_t r = 0; r < best.size(); r++)
            for (size_t t = 0; t < free.size(); t++)
                found[1 + r * free.size() + t] = mod(det * m[r * cols + free[t]]);
        primes.push_back(p);
        byPrime.push_back(std::move(found));
        bits += std::log2(double(p));
    }

    const size_t count = byPrime[0].size();
    Residues residues(primes.size() * count);
    for (size_t k = 0; k < primes.size(); k++)
        for (size_t v = 0; v < count; v++) residues[k * count + v] = uint32_t(byPrime[k][v]);
    byPrime.clear();
    std::vector<Int> joined;
    joinValues(primes, residues, count, joined);
    const Int &D = joined[0];
    for (size_t r = 0; r < best.size(); r++) {
        engineStopPoint();
        pivots.push_back(best[r]);
        reduced[r * cols + best[r]] = "1";
        for (size_t t = 0; t < free.size(); t++) {
            if (free[t] < best[r]) continue;
            reduced[r * cols + free[t]] = value::text(Rational::fraction(joined[1 + r * free.size() + t], D));
        }
    }
    return ResidueRoad::Done;
}

} // namespace matrix_exact
