// Exact determinants and adjugates by residues.
//
// The rows of a rational matrix are scaled to integers (row i by the lcm s_i of its
// denominators): A = diag(s)^-1 B, so det A = det B / prod(s) and adj A = adj B diag(s) /
// prod(s). det B and adj B are integers no larger than Hadamard's bound (the product of
// the row lengths); they are found modulo enough primes below 10^9 that the product of
// the primes exceeds twice the bound, and joined by the Chinese remainder theorem. The
// cost is n^3 word operations a prime, against the n^3 long-number operations of an
// elimination whose numbers grow to the size of the answer.
#include "exact.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "factoring/word_factor.h"
#include "exact_words.h"
#include "modular/prime_basis.h"
#include "modular/rows.h"
#include "nat/word_digits.h"
#include "nat/work_buffer.h"
#include "per_thread.h"
#include "stop_request.h"
#include "text_helpers.h"
#include "value/text.h"
#include "word_decimals.h"

namespace matrix_exact {

using nat::Nat;

namespace {

// The primes below an even ceiling, counting down, found as they are asked for.
uint32_t primeBelow(std::vector<uint32_t> &primes, uint32_t ceiling, size_t k) {
    uint32_t candidate = primes.empty() ? ceiling - 1 : primes.back() - 2;
    while (primes.size() <= k) {
        while (!ntheory::isPrimeWord(candidate)) candidate -= 2;
        primes.push_back(candidate);
        candidate -= 2;
    }
    return primes[k];
}

}  // namespace

// Each list is the calling thread's own.
uint32_t primeAt(size_t k) {
    struct Site {};
    return primeBelow(perThread<std::vector<uint32_t>, Site>(), kPrimeCeiling, k);
}

uint32_t productPrimeAt(size_t k) {
    struct Site {};
    return primeBelow(perThread<std::vector<uint32_t>, Site>(), kProductPrimeCeiling, k);
}

namespace {

// Row i of B and its scale in words, when the row's cells, their lcm and the products fit them
// (typed fractions and decimals): one word gcd a cell in place of a long lcm and a long quotient.
bool rowInWords(const std::vector<Rational> &cells, size_t n, size_t i, int64_t *row, uint64_t &scale) {
    constexpr uint64_t kCeiling = uint64_t(1) << 62;
    uint64_t s = 1, num, den;
    for (size_t j = 0; j < n; j++) {
        if (!cells[i * n + j].words(num, den)) return false;
        const unsigned __int128 l = (unsigned __int128)(s / std::gcd(s, den)) * den;
        if (l >= kCeiling) return false;
        s = uint64_t(l);
    }
    for (size_t j = 0; j < n; j++) {
        const Rational &c = cells[i * n + j];
        c.words(num, den);
        const unsigned __int128 x = (unsigned __int128)num * (s / den);
        if (x >= kCeiling) return false;
        row[j] = c.isNegative() ? -int64_t(x) : int64_t(x);
    }
    scale = s;
    return true;
}

bool scaleRowInWords(const std::vector<Rational> &cells, size_t n, size_t i, std::vector<Int> &B, Nat &scale) {
    std::vector<int64_t> row(n);
    uint64_t s = 1;
    if (!rowInWords(cells, n, i, row.data(), s)) return false;
    for (size_t j = 0; j < n; j++)
        B[i * n + j] = nat::make_int(nat::from_u64(row[j] < 0 ? uint64_t(0) - uint64_t(row[j]) : uint64_t(row[j])),
                                     row[j] < 0);
    scale = nat::from_u64(s);
    return true;
}

}  // namespace

bool scaleRowsToWords(const std::vector<Rational> &cells, size_t n, std::vector<int64_t> &B, std::vector<uint64_t> &scale) {
    B.resize(n * n);
    scale.resize(n);
    for (size_t i = 0; i < n; i++)
        if (!rowInWords(cells, n, i, B.data() + i * n, scale[i])) return false;
    return true;
}

namespace {

// Integer rows B and the row scales s with A = diag(s)^-1 B.
void scaleRows(const std::vector<Rational> &cells, size_t n, std::vector<Int> &B, std::vector<Nat> &scale) {
    B.assign(n * n, Int{});
    scale.assign(n, Nat{1});
    for (size_t i = 0; i < n; i++) {
        engineStopPoint();
        if (scaleRowInWords(cells, n, i, B, scale[i])) continue;
        Nat &s = scale[i];
        for (size_t j = 0; j < n; j++) {
            const Rational &c = cells[i * n + j];
            if (c.isInteger()) continue;
            const Nat d = c.denominator();
            s = value::lcmOf(s, d);
        }
        for (size_t j = 0; j < n; j++) {
            const Rational &c = cells[i * n + j];
            Int num = c.numerator();
            if (c.isInteger()) {
                B[i * n + j] = nat::is_one(s) ? std::move(num) : nat::mul(num, s);
                continue;
            }
            B[i * n + j] = nat::mul(num, value::quotientOf(s, c.denominator()));
        }
    }
}

// log2 of Hadamard's bound for det B (the product of the row lengths) and of the
// shortest row; -infinity for a zero row.
double hadamardLog2(const std::vector<Int> &B, size_t n, double &shortestRow) {
    double total = 0;
    shortestRow = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; i++) {
        double top = -std::numeric_limits<double>::infinity();
        std::vector<double> l(n);
        for (size_t j = 0; j < n; j++) top = std::max(top, l[j] = 2 * value::log2Of(B[i * n + j].magnitude));
        if (std::isinf(top)) {
            shortestRow = top;
            return top;
        }
        double sum = 0;
        for (double x : l) sum += std::exp2(x - top);
        double row = (top + std::log2(sum)) / 2;
        total += row;
        shortestRow = std::min(shortestRow, row);
    }
    return total;
}

}  // namespace

std::vector<uint32_t> productPrimes(double bits, size_t first) {
    std::vector<uint32_t> primes;
    double have = 0;
    for (size_t k = first; have < bits; k++) {
        primes.push_back(productPrimeAt(k));
        have += std::log2(double(primes.back()));
    }
    return primes;
}

uint32_t determinantModulo(uint32_t *m, size_t n, uint32_t p) {
    const Modulus mod(p);
    uint64_t det = 1;
    for (size_t c = 0; c < n; c++) {
        engineStopPoint();
        size_t piv = c;
        while (piv < n && m[piv * n + c] == 0) piv++;
        if (piv == n) return 0;
        if (piv != c) {
            std::swap_ranges(m + c * n + c, m + c * n + n, m + piv * n + c);
            det = p - det;
        }
        const uint64_t pv = m[c * n + c], pinv = mod.inverse(pv);
        det = mod(det * pv);
        for (size_t r = c + 1; r < n; r++) {
            const uint64_t f = m[r * n + c];
            if (f == 0) continue;
            // row r minus f / pv times the pivot row
            wordmod::addMultipleRow(m + r * n + c + 1, m + c * n + c + 1, n - c - 1, uint32_t(mod((p - f) * pinv)), p);
        }
    }
    return uint32_t(det);
}

uint32_t inverseModulo(uint32_t *m, size_t n, uint32_t p) {
    const Modulus mod(p);
    uint64_t det = 1;
    std::vector<size_t> swapped(n);
    for (size_t c = 0; c < n; c++) {
        engineStopPoint();
        size_t piv = c;
        while (piv < n && m[piv * n + c] == 0) piv++;
        if (piv == n) return 0;
        swapped[c] = piv;
        if (piv != c) {
            std::swap_ranges(m + c * n, m + c * n + n, m + piv * n);
            det = p - det;
        }
        const uint64_t pv = m[c * n + c], pinv = mod.inverse(pv);
        det = mod(det * pv);
        // Column c of the inverse so far takes the place of the column the step clears: the
        // pivot row divided by the pivot, the other rows less their multiple of it.
        uint32_t *pivotRow = m + c * n;
        pivotRow[c] = 1;
        wordmod::scaleRow(pivotRow, n, uint32_t(pinv), p);
        for (size_t r = 0; r < n; r++) {
            uint32_t *row = m + r * n;
            const uint32_t f = row[c];
            if (r == c || f == 0) continue;
            row[c] = 0;
            wordmod::addMultipleRow(row, pivotRow, n, p - f, p);
        }
    }
    // A row exchange of the steps is an exchange of columns of the inverse, undone last first.
    for (size_t c = n; c-- > 0;)
        if (swapped[c] != c)
            for (size_t r = 0; r < n; r++) std::swap(m[r * n + c], m[r * n + swapped[c]]);
    return uint32_t(det);
}

namespace {

// Primes of a residue pass at once: their residues take at most this many words (32 MB).
constexpr size_t kResidueWords = size_t(1) << 23;

size_t primesAtOnce(size_t cells) { return std::max<size_t>(1, std::min<size_t>(512, kResidueWords / cells)); }

// A pass's residues, every one written by the basis before it is read: the block is not cleared
// first (clearing its 32 MB took up to most of a second on a loaded machine, with no look at a
// stop request; the basis looks as it writes).
using ResidueBlock = nat::WorkBuffer<uint32_t>;

// The value in (-M/2, M/2] of residues modulo the primes, M their product.
Int joinedValue(const std::vector<uint32_t> &primes, const std::vector<uint64_t> &residues) {
    const wordmod::ResidueJoin join(std::vector<uint64_t>(primes.begin(), primes.end()), 1);
    std::vector<uint64_t> r = residues, t;
    return join.value(r.data(), t);
}

// The tables of a prime basis's joins stay below this (64 MB); beyond, each value is joined
// on its own (ResidueJoin).
constexpr double kMaxJoinTableBytes = 67108864.0;

}  // namespace

void joinValues(const std::vector<uint32_t> &primes, const Residues &r, size_t count, std::vector<Int> &out) {
    out.resize(count);
    // The table costs about a remainder of the product of the primes a prime; a join on its own
    // the square of the primes a value (the mixed radix) or a few products of M's length a
    // level of the product tree.
    if (count >= 4 && wordmod::PrimeBasis::valueTableBytes(primes.size()) <= kMaxJoinTableBytes) {
        wordmod::sharedBasis(primes).values(r.data(), count, out.data());
        return;
    }
    const wordmod::ResidueJoin join(std::vector<uint64_t>(primes.begin(), primes.end()), count);
    std::vector<uint64_t> residues(primes.size()), t;
    for (size_t i = 0; i < count; i++) {
        engineStopPoint();
        for (size_t k = 0; k < primes.size(); k++) residues[k] = r[k * count + i];
        out[i] = join.value(residues.data(), t);
    }
}

bool wideMagnitude(const nat::Nat &a, unsigned __int128 &v) {
    if (a.size() > 4) return false;
    v = 0;
    for (size_t k = a.size(); k-- > 0;) v = v * nat::BASE + a[k];
    return true;
}

namespace {

// B's cells as words, when each fits one (typed fractions and decimals of few digits).
bool inWords(const std::vector<Int> &B, std::vector<int64_t> &words) {
    words.resize(B.size());
    for (size_t k = 0; k < B.size(); k++) {
        uint64_t m;
        if (!nat::to_u64(B[k].magnitude, m) || m > uint64_t(INT64_MAX)) return false;
        words[k] = B[k].negative ? -int64_t(m) : int64_t(m);
    }
    return true;
}

}  // namespace

Int integerDeterminant(const std::vector<Int> &B, size_t n, double boundLog2) {
    if (bareissPays(B, n, boundLog2, false)) return bareissDeterminant(B, n);
    // cells in words: their residues taken a word at a time, without a prime basis's tables
    if (std::vector<int64_t> words; inWords(B, words)) return matrix_words::determinant(words, n);
    const std::vector<uint32_t> primes = productPrimes(boundLog2 + 1 + kBoundSlackBits);
    const wordmod::PrimeBasis basis(primes);
    const size_t cells = n * n, step = primesAtOnce(cells);
    std::vector<uint64_t> dets(primes.size());
    ResidueBlock block;
    for (size_t k0 = 0; k0 < primes.size(); k0 += step) {
        const size_t k1 = std::min(primes.size(), k0 + step);
        block.resize((k1 - k0) * cells);
        basis.residues(B.data(), cells, k0, k1, block.data());
        for (size_t k = k0; k < k1; k++) dets[k] = determinantModulo(&block[(k - k0) * cells], n, primes[k]);
    }
    return joinedValue(primes, dets);
}

std::vector<Int> integerAdjugate(const std::vector<Int> &B, size_t n, double boundLog2, const Int &det) {
    if (bareissPays(B, n, boundLog2, true)) {
        Int d;
        std::vector<Int> adj;
        bareissAdjugate(B, n, d, adj);
        return adj;
    }
    // adj B = det B B^-1 modulo each prime that does not divide det B (one that does tells
    // nothing of the adjugate through the inverse): those are passed over.
    const size_t cells = n * n;
    const double bits = boundLog2 + 1 + kBoundSlackBits;
    std::vector<uint32_t> kept;
    Residues adj;
    ResidueBlock block;
    // room for every prime's inverse at once (primes below 2^26 add near 25.9 bits each): the
    // copies of a growing table of megabytes cost more than the inverses modulo small primes
    adj.reserve((size_t(bits / 25.5) + 2) * cells);
    double have = 0;
    for (size_t first = 0; have < bits;) {
        const std::vector<uint32_t> fresh = productPrimes(bits - have, first);
        first += fresh.size();
        std::vector<uint32_t> primes;
        for (uint32_t p : fresh)
            if (wordmod::residue(det, p) != 0) primes.push_back(p);
        const wordmod::PrimeBasis basis(primes);
        const size_t step = primesAtOnce(cells);
        for (size_t k0 = 0; k0 < primes.size(); k0 += step) {
            const size_t k1 = std::min(primes.size(), k0 + step);
            block.resize((k1 - k0) * cells);
            basis.residues(B.data(), cells, k0, k1, block.data());
            for (size_t k = k0; k < k1; k++) {
                uint32_t *inv = &block[(k - k0) * cells];
                const uint32_t d = inverseModulo(inv, n, primes[k]);
                if (d == 0) continue;  // not reached: the prime does not divide det B
                wordmod::scaleRow(inv, cells, d, primes[k]);
                adj.insert(adj.end(), inv, inv + cells);
                kept.push_back(primes[k]);
                have += std::log2(double(primes[k]));
            }
        }
    }
    std::vector<Int> values(cells);
    joinValues(kept, adj, cells, values);
    return values;
}

namespace {

Nat product(const std::vector<Nat> &v) {
    Nat r{1};
    for (const Nat &x : v) r = nat::mul(r, x);
    return r;
}

}  // namespace

bool unreadableQuotient(const std::vector<std::string> &cells, bool fractions) {
    // one search a mark: find_first_of asks memchr of the set at every character, which long
    // cells feel
    const char mark = fractions ? '.' : '|';
    for (const std::string &c : cells) {
        // a short cell, as most are, in one loop of compares
        if (c.size() < 16) {
            for (const char x : c)
                if (x == '/' || x == mark) return true;
        } else if (c.find('/') != std::string::npos || c.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void slashesToFractions(std::vector<std::string> &cells) {
    for (std::string &cell : cells) {
        Rational v;
        if (cell.find('/') != std::string::npos && value::readQuotient(cell, kCellBars, v)) cell = value::text(v);
    }
}

namespace {

// Digits, then a point and digits where `decimals` allows, as one word (at most 19 digits in
// all, each run not empty): the number of digits after the point through `scale`. One pass
// finds the point and reads the digits.
bool wordDigits(std::string_view text, bool decimals, uint64_t &value, size_t &scale, size_t &digits) {
    if (text.size() > 20) return false;  // 19 digits and a point at most
    size_t point = std::string_view::npos;
    value = 0;
    for (size_t k = 0; k < text.size(); k++) {
        const char c = text[k];
        if (c == '.' && decimals && point == std::string_view::npos) {
            point = k;
            continue;
        }
        if (c < '0' || c > '9') return false;
        value = value * 10 + uint64_t(c - '0');  // (past 19 digits it wraps, and is refused below)
    }
    const size_t whole = point == std::string_view::npos ? text.size() : point;
    scale = point == std::string_view::npos ? 0 : text.size() - point - 1;
    digits = whole + scale;
    return whole != 0 && (point == std::string_view::npos || scale != 0) && digits <= 19;
}

}  // namespace

bool readWordCell(std::string_view text, std::string_view bars, bool decimals, Rational &out) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    // two runs of at most 19 digits, each with a point, and a bar: a longer cell is no word
    // cell, and is not searched (find_first_of asks memchr of the set at every character, a
    // loop of compares costs less on a text this short)
    if (text.size() > 2 * 20 + 1) return false;
    size_t bar = std::string_view::npos;
    for (size_t k = 0; k < text.size() && bar == std::string_view::npos; k++)
        for (const char b : bars)
            if (text[k] == b) bar = k;
    uint64_t a = 0, b = 1;
    size_t s = 0, t = 0, da = 0, db = 1;
    if (!wordDigits(text.substr(0, bar), decimals, a, s, da)) return false;
    if (bar != std::string_view::npos && (!wordDigits(text.substr(bar + 1), decimals, b, t, db) || b == 0))
        return false;
    // (a / 10^s) / (b / 10^t) = a 10^t / (b 10^s), each part below 10^19
    if (da + t > 19 || db + s > 19) return false;
    out = Rational::ofWords(negative, a * nat::kPowersOfTen[t], b * nat::kPowersOfTen[s]);
    return true;
}

bool parseCells(const std::vector<std::string> &cells, std::vector<Rational> &values) {
    values.assign(cells.size(), Rational{});
    for (size_t k = 0; k < cells.size(); k++)
        if (!readWordCell(cells[k], kCellBars, true, values[k]) && !value::readQuotient(cells[k], kCellBars, values[k]))
            return false;
    return true;
}

bool parseReduced(std::string_view text, Rational &out) {
    if (text.find('/') != std::string_view::npos || !value::readFraction(text, "|", out)) return false;
    return value::text(out) == text;
}

namespace {

// A = diag(s)^-1 B with its integer rows, and Hadamard's bound for B.
struct ScaledRows {
    std::vector<Int> B;
    std::vector<Nat> scale;
    double bound = 0, shortest = 0;  // log2; -infinity for a zero row
};

ScaledRows scaledRows(const std::vector<Rational> &cells, size_t n) {
    ScaledRows m;
    scaleRows(cells, n, m.B, m.scale);
    m.bound = hadamardLog2(m.B, n, m.shortest);
    return m;
}

// adj B, for det B not zero. Its entries are minors of order n - 1: bounded by the product of
// all row lengths but the shortest.
std::vector<Int> adjugateOfIntegers(const ScaledRows &m, size_t n, const Int &detB) {
    return integerAdjugate(m.B, n, m.bound - m.shortest, detB);
}

}  // namespace

unsigned __int128 wideGcd(unsigned __int128 a, unsigned __int128 b) {
    if (a == 0 || b == 0) return a | b;
    auto zeros = [](unsigned __int128 v) {
        const uint64_t low = uint64_t(v);
        return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(uint64_t(v >> 64));
    };
    const int shift = zeros(a | b);
    a >>= zeros(a);
    while (b != 0) {
        b >>= zeros(b);
        if (a > b) std::swap(a, b);
        b -= a;
    }
    return a << shift;
}

namespace {

// x / d in lowest terms as Rational::fraction makes it, the gcd with d from `gcd`.
Rational quotientBy(Int x, const Int &d, const matrix_words::DivisorGcd &gcd) {
    uint64_t a, b;
    if (x.magnitude.empty() || (nat::to_u64(x.magnitude, a) && nat::to_u64(d.magnitude, b)))
        return Rational::fraction(x, d);
    // both in 128 bits (the inverses of small matrices): their gcd there
    if (unsigned __int128 xw, dw; wideMagnitude(x.magnitude, xw) && wideMagnitude(d.magnitude, dw)) {
        const unsigned __int128 g = wideGcd(xw, dw);
        Int num = nat::make_int(nat::from_u128(xw / g), x.negative != d.negative);
        Nat den = nat::from_u128(dw / g);
        if (nat::is_one(den)) return Rational(num);
        return Rational::coprimeFraction(std::move(num), std::move(den));
    }
    x.negative = x.negative != d.negative;
    const Nat g = gcd.of(x.magnitude);
    Int num = nat::is_one(g) ? std::move(x) : nat::make_int(value::quotientOf(x.magnitude, g), x.negative);
    Nat den = nat::is_one(g) ? d.magnitude : value::quotientOf(d.magnitude, g);
    if (nat::is_one(den)) return Rational(num);
    return Rational::coprimeFraction(std::move(num), std::move(den));
}

}  // namespace

Rational determinant(const std::vector<Rational> &cells, size_t n) {
    if (n == 0) return Rational{};
    // rows that scale to words (typed decimals and short fractions): B read in words
    std::vector<int64_t> words;
    std::vector<uint64_t> scale;
    if (n >= 2 && scaleRowsToWords(cells, n, words, scale)) {
        Nat total{1};
        for (uint64_t s : scale) total = nat::mul(total, nat::from_u64(s));
        return Rational::fraction(matrix_words::determinant(words, n), total);
    }
    const ScaledRows m = scaledRows(cells, n);
    if (std::isinf(m.bound)) return Rational{};
    return Rational::fraction(integerDeterminant(m.B, n, m.bound), product(m.scale));
}

// adj A = adj B diag(s) / prod(s)
bool adjugate(const std::vector<Rational> &cells, size_t n, std::vector<Rational> &adj) {
    const ScaledRows m = scaledRows(cells, n);
    if (n == 0 || std::isinf(m.bound)) return false;
    const Int detB = integerDeterminant(m.B, n, m.bound);
    if (detB.magnitude.empty()) return false;
    const std::vector<Int> values = adjugateOfIntegers(m, n, detB);
    const Nat total = product(m.scale);
    adj.assign(n * n, Rational{});
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            engineStopPoint();
            adj[i * n + j] = Rational::fraction(nat::mul(values[i * n + j], m.scale[j]), total);
        }
    return true;
}

// A^-1 = adj B diag(s) / det B: one reduction an entry.
bool inverse(const std::vector<Rational> &cells, size_t n, std::vector<Rational> &inv, Rational *detOut) {
    if (n == 1) {
        if (cells[0].isZero()) return false;
        inv.assign(1, cells[0].inverse());
        if (detOut) *detOut = cells[0];
        return true;
    }
    const ScaledRows m = scaledRows(cells, n);
    const Int detB = std::isinf(m.bound) ? Int{} : integerDeterminant(m.B, n, m.bound);
    if (detOut) *detOut = Rational::fraction(detB, product(m.scale));
    if (detB.magnitude.empty()) return false;
    const std::vector<Int> values = adjugateOfIntegers(m, n, detB);
    inv.assign(n * n, Rational{});
    // each numerator is an entry of the adjugate times a scale: the gcds learn from both
    matrix_words::DivisorGcd gcd(detB.magnitude);
    if (values.size() >= matrix_words::DivisorGcd::kWorthNumbers) {
        std::vector<const Nat *> numbers;
        numbers.reserve(values.size() + n);
        for (const Int &v : values) numbers.push_back(&v.magnitude);
        for (const Nat &s : m.scale) numbers.push_back(&s);
        gcd.learn(numbers, n);
    }
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            engineStopPoint();
            inv[i * n + j] = quotientBy(nat::mul(values[i * n + j], m.scale[j]), detB, gcd);
        }
    return true;
}

}  // namespace matrix_exact
