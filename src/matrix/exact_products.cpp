// Integer matrix products in words, and by residues modulo primes below 2^26 (exact_products.h).
#include "matrix/exact_products.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "matrix/exact.h"
#include "nat/nat.h"
#include "stop_request.h"
#include "text_helpers.h"
#include "value/text.h"

namespace matrix_words {
namespace {

constexpr double kNoBits = -std::numeric_limits<double>::infinity();
// Products of residues below 2^26 have 52 bits: this many add up in a word.
constexpr size_t kSumsInAWord = 4096;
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

using Residues = std::vector<uint32_t>;

Residues residuesOf(const IntegerMatrix &m, uint32_t p) {
    Residues r(m.rows * m.cols);
    for (size_t k = 0; k < r.size(); k++) r[k] = uint32_t(m.residue(k, p));
    return r;
}

// sum[j] += v from[j] for j < n: the inner loop of the products modulo a prime.
void addTimes(uint64_t *sum, const uint32_t *from, size_t n, uint32_t v) {
    for (size_t j = 0; j < n; j++) sum[j] += uint64_t(v) * from[j];
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same four at a time on AVX2 vectors: both factors are 32-bit, one multiply of halves.
__attribute__((target("avx2"))) void addTimesAvx2(uint64_t *sum, const uint32_t *from, size_t n, uint32_t v) {
    const __m256i V = _mm256_set1_epi64x(int64_t(v));
    size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m256i y = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i *>(from + j)));
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(sum + j));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(sum + j), _mm256_add_epi64(x, _mm256_mul_epu32(V, y)));
    }
    addTimes(sum + j, from + j, n - j, v);
}
#endif

using AddTimes = void (*)(uint64_t *, const uint32_t *, size_t, uint32_t);

AddTimes addTimesKernel() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const AddTimes kernel = nat::detail::has_avx2() ? addTimesAvx2 : addTimes;
    return kernel;
#else
    return addTimes;
#endif
}

// c = a b modulo p (rows x inner times inner x cols): each row of c summed in words, reduced
// once every kSumsInAWord terms.
Residues productModulo(const Residues &a, const Residues &b, size_t rows, size_t inner, size_t cols, uint32_t p) {
    const AddTimes addRow = addTimesKernel();
    Residues c(rows * cols);
    std::vector<uint64_t> sum(cols);
    for (size_t i = 0; i < rows; i++) {
        engineStopPoint();
        std::fill(sum.begin(), sum.end(), 0);
        for (size_t k = 0; k < inner; k++) {
            if (k > 0 && k % kSumsInAWord == 0)
                for (uint64_t &s : sum) s %= p;
            const uint32_t v = a[i * inner + k];
            if (v == 0) continue;
            addRow(sum.data(), &b[k * cols], cols, v);
        }
        for (size_t j = 0; j < cols; j++) c[i * cols + j] = uint32_t(sum[j] % p);
    }
    return c;
}

// The primes whose product passes twice 2^bits (the sign) with slack.
std::vector<uint64_t> productPrimes(double bits) {
    std::vector<uint64_t> primes;
    double have = 0;
    for (size_t k = 0; have < bits + 1 + matrix_exact::kBoundSlackBits; k++) {
        primes.push_back(matrix_exact::productPrimeAt(k));
        have += std::log2(double(primes.back()));
    }
    return primes;
}

// The entries from their residues, prime by prime.
IntegerMatrix joined(size_t rows, size_t cols, const std::vector<uint64_t> &primes,
                     const std::vector<Residues> &byPrime) {
    const Garner join(primes);
    IntegerMatrix c{rows, cols, {}, {}, {}};
    if (join.wide()) c.wides.resize(rows * cols);
    else c.cells.resize(rows * cols);
    std::vector<uint64_t> r(primes.size()), t;
    for (size_t e = 0; e < rows * cols; e++) {
        if (e % 1024 == 0) engineStopPoint();
        for (size_t k = 0; k < primes.size(); k++) r[k] = byPrime[k][e];
        if (join.wide()) c.wides[e] = join.wideValue(r, t);
        else c.cells[e] = join.value(r, t);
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

bool readCanonicalIntegers(const std::vector<std::string> &texts, size_t rows, size_t cols, IntegerMatrix &out) {
    out = IntegerMatrix{rows, cols, std::vector<int64_t>(rows * cols), {}, {}};
    auto canonical = [](std::string_view t, bool &negative) {
        negative = !t.empty() && t[0] == '-';
        if (negative) t.remove_prefix(1);
        return !t.empty() && isAllDigits(t) && !(t[0] == '0' && (t.size() > 1 || negative));
    };
    size_t longest = 0;
    for (size_t k = 0; k < rows * cols; k++) {
        bool negative = false;
        if (!canonical(texts[k], negative)) return false;
        longest = std::max(longest, texts[k].size() - negative);
    }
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
    if (longest <= 38) { // below 2^127
        out.wides.resize(rows * cols);
        for (size_t k = 0; k < rows * cols; k++) {
            const bool negative = texts[k][0] == '-';
            Unsigned v = 0;
            for (size_t d = negative; d < texts[k].size(); d++) v = v * 10 + Unsigned(texts[k][d] - '0');
            out.wides[k] = negative ? -Wide(v) : Wide(v);
        }
        return true;
    }
    out.cells.resize(rows * cols);
    for (size_t k = 0; k < rows * cols; k++) value::readInteger(texts[k], out.cells[k]);
    return true;
}

IntegerMatrix product(const IntegerMatrix &a, const IntegerMatrix &b) {
    double rowSum, entry, rowSumB, entryB;
    normsLog2(a, rowSum, entry);
    normsLog2(b, rowSumB, entryB);
    const double bound = rowSum + entryB;
    if (std::isinf(bound)) return zeros(a.rows, b.cols);
    if (bound < kWordBits) return wordProduct(a, b);
    const std::vector<uint64_t> primes = productPrimes(bound);
    std::vector<Residues> byPrime;
    for (uint64_t p : primes)
        byPrime.push_back(productModulo(residuesOf(a, uint32_t(p)), residuesOf(b, uint32_t(p)), a.rows, a.cols,
                                        b.cols, uint32_t(p)));
    return joined(a.rows, b.cols, primes, byPrime);
}

IntegerMatrix power(const IntegerMatrix &a, uint64_t e) {
    if (e <= 1) return a;
    double rowSum, entry;
    normsLog2(a, rowSum, entry);
    // |a^e| <= |a|^e entrywise, whose entries are at most the largest row sum to the e-1 times
    // the largest entry
    const double bound = double(e - 1) * rowSum + entry;
    if (std::isinf(bound)) return zeros(a.rows, a.cols);
    const size_t n = a.rows;
    const std::vector<uint64_t> primes = productPrimes(std::max(bound, 0.0));
    std::vector<Residues> byPrime;
    const int top = std::bit_width(e) - 1;
    for (uint64_t p : primes) {
        const Residues base = residuesOf(a, uint32_t(p));
        Residues x = base;
        for (int bit = top - 1; bit >= 0; bit--) {
            x = productModulo(x, x, n, n, n, uint32_t(p));
            if ((e >> bit) & 1) x = productModulo(x, base, n, n, n, uint32_t(p));
        }
        byPrime.push_back(std::move(x));
    }
    return joined(n, n, primes, byPrime);
}

}  // namespace matrix_words
