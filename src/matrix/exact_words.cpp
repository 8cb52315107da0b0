// Exact determinants and adjugates in machine words. The values are found modulo primes
// below 2^26 until their product M passes twice Hadamard's bound (with slack), as on the
// road of limbs, and joined by Garner's mixed radix (exact.h). Four primes make at most
// 104 bits, so up to four the value is built in 128 bits, beyond in limbs (the adjugate's
// values by the sums of word products of a prime basis).
#include "exact_words.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

#include "factoring/prime_kernels.h"
#include "exact.h"
#include "modular/long_modulus.h"
#include "modular/montgomery.h"
#include "modular/rows.h"
#include "nat/quad.h"
#include "nat/word_digits.h"
#include "nat/words.h"
#include "stop_request.h"
#include "text_helpers.h"
#include "word_decimals.h"

namespace matrix_words {
namespace {

using Unsigned = unsigned __int128;

constexpr size_t kWidePrimes = 4;

// From this order on the gcds of an inverse's quotients in 128 bits learn from its adjugate
// (a binary gcd of 128 bits takes a few thousand cycles a cell).
constexpr size_t kWideLearningOrder = 4;

// log2 of each row's length; -infinity for a zero row.
std::vector<double> rowLengthsLog2(const std::vector<int64_t> &cells, size_t n) {
    std::vector<double> rows(n);
    for (size_t i = 0; i < n; i++) {
        double sum = 0;
        for (size_t j = 0; j < n; j++) sum += double(cells[i * n + j]) * double(cells[i * n + j]);
        rows[i] = sum == 0 ? -std::numeric_limits<double>::infinity() : std::log2(sum) / 2;
    }
    return rows;
}


// The first product primes, skipping those that divide `skipDividing` (when not zero), whose
// product passes 2^bits.
std::vector<uint64_t> primesFor(double bits, const value::Integer &skipDividing) {
    std::vector<uint64_t> primes;
    double have = 0;
    for (size_t k = 0; have < bits; k++) {
        const uint64_t p = matrix_exact::productPrimeAt(k);
        if (!value::isZero(skipDividing) && wordmod::residue(skipDividing, p) == 0) continue;
        primes.push_back(p);
        have += std::log2(double(p));
    }
    return primes;
}

matrix_exact::Residues residues(const std::vector<int64_t> &cells, uint64_t p) {
    matrix_exact::Residues r(cells.size());
    const int64_t q = int64_t(p);
    for (size_t k = 0; k < cells.size(); k++) {
        const int64_t v = cells[k];
        r[k] = uint32_t(v >= 0 ? (v < q ? v : v % q) : (v > -q ? v + q : (v % q + q) % q));
    }
    return r;
}

Unsigned magnitudeOf(Wide v) { return v < 0 ? Unsigned(0) - Unsigned(v) : Unsigned(v); }




double boundLog2(const std::vector<double> &rows) {
    double bound = 0;
    for (double row : rows) bound += row;
    return bound;
}

}  // namespace

void appendMagnitude(unsigned __int128 m, std::string &out) {
    char digits[40];
    out.append(digits, nat::wideDigits(m, digits));
}

void appendMagnitude(const uint64_t *words, size_t size, std::string &out) {
    while (size > 0 && words[size - 1] == 0) size--;
    if (size <= 2) return appendMagnitude(size == 0 ? 0 : size == 1 ? words[0] : (Unsigned(words[1]) << 64) | words[0], out);
    // chunks of 10^19 from the bottom: 10^19 has its top bit set, so each step of the long
    // division is one product by its reciprocal (Moller and Granlund's division by a
    // normalized word) in place of a division instruction
    constexpr uint64_t kChunk = 10000000000000000000u;
    constexpr uint64_t kReciprocal = uint64_t(~Unsigned(0) / kChunk);  // floor((2^128 - 1) / d) - 2^64
    // on the stack up to sixteen words (seventeen chunks at most: a chunk holds 63 bits)
    constexpr size_t kLocalWords = 16;
    uint64_t localWords[kLocalWords], localChunks[kLocalWords + 2];
    std::vector<uint64_t> heapWords, heapChunks;
    if (size > kLocalWords) {
        heapWords.assign(words, words + size);
        heapChunks.resize(2 * size);
    } else {
        std::copy(words, words + size, localWords);
    }
    uint64_t *const w = size > kLocalWords ? heapWords.data() : localWords;
    uint64_t *const chunks = size > kLocalWords ? heapChunks.data() : localChunks;
    size_t count = 0;
    while (size > 0) {
        uint64_t r = 0;
        for (size_t i = size; i-- > 0;) {
            // (r, w[i]) / d with r < d
            const Unsigned q = Unsigned(kReciprocal) * r + ((Unsigned(r) << 64) | w[i]);
            uint64_t q1 = uint64_t(q >> 64) + 1, rest = w[i] - q1 * kChunk;
            if (rest > uint64_t(q)) {
                q1--;
                rest += kChunk;
            }
            if (rest >= kChunk) {
                q1++;
                rest -= kChunk;
            }
            w[i] = q1;
            r = rest;
        }
        chunks[count++] = r;
        while (size > 0 && w[size - 1] == 0) size--;
    }
    char digits[20];
    const size_t top = nat::digitCount(chunks[count - 1]);
    nat::writeDigits(chunks[count - 1], top, digits);
    out.append(digits, top);
    for (size_t k = count - 1; k-- > 0;) {
        nat::writeDigits(chunks[k], 19, digits);
        out.append(digits, 19);
    }
}

Garner::Garner(const std::vector<uint64_t> &primes) : radix_(primes) {
    for (uint64_t p : primes) productWrapped_ *= p;
}

bool Garner::wide() const { return wide(radix_.primes().size()); }

bool Garner::wide(size_t primes) { return primes <= kWidePrimes; }

bool Garner::holds(double boundLog2) { return boundLog2 < 125; }

bool adjugateInWides(const std::vector<int64_t> &cells, size_t n) {
    double adjugateBits = 0;
    const double bits = hadamardLog2(cells, n, adjugateBits);
    if (!Garner::holds(bits)) return false;
    // the primes near 2^62 up to their order; beyond, at most four primes below 2^26 (each
    // counted at a little less than its bits)
    return n <= kMaxWideOrder ||
           adjugateBits + 1 + matrix_exact::kBoundSlackBits <= double(kWidePrimes) * matrix_exact::kBasisPrimeBits;
}

double hadamardLog2(const std::vector<int64_t> &cells, size_t n, double &adjugateLog2) {
    const std::vector<double> rows = rowLengthsLog2(cells, n);
    double shortest = std::numeric_limits<double>::infinity();
    for (double row : rows) shortest = std::min(shortest, row);
    const double bound = boundLog2(rows);
    adjugateLog2 = n < 2 ? 0 : bound - shortest;
    return bound;
}

Wide Garner::wideValue(std::vector<uint64_t> &r, std::vector<uint64_t> &t) const {
    const std::vector<uint64_t> &primes = radix_.primes();
    radix_.digits(r.data(), t);
    // x or x - M, both taken modulo 2^128: the value fits there
    Unsigned m = 0;
    for (size_t k = t.size(); k-- > 0;) m = m * primes[k] + t[k];
    return Wide(radix_.pastHalf(t) ? m - productWrapped_ : m);
}

value::Integer Garner::value(std::vector<uint64_t> &r, std::vector<uint64_t> &t) const {
    return wide() ? value::integerOfWide(wideValue(r, t)) : radix_.value(r.data(), t);
}

bool readIntegers(const std::vector<std::string> &cells, std::vector<int64_t> &values) {
    values.resize(cells.size());
    for (size_t k = 0; k < cells.size(); k++) {
        std::string_view digits = cells[k];
        const bool negative = !digits.empty() && digits[0] == '-';
        if (negative) digits.remove_prefix(1);
        if (digits.empty() || digits.size() > kMaxCellDigits || !isAllDigits(digits)) return false;
        int64_t v = 0;
        for (char c : digits) v = v * 10 + (c - '0');
        values[k] = negative ? -v : v;
    }
    return true;
}

value::Integer determinant(const std::vector<int64_t> &cells, size_t n) {
    if (value::Integer d; wideDeterminant(cells, n, d)) return d;
    const double bound = boundLog2(rowLengthsLog2(cells, n));
    if (std::isinf(bound)) return value::Integer{};  // a zero row
    const std::vector<uint64_t> primes = primesFor(bound + 1 + matrix_exact::kBoundSlackBits, value::Integer{});
    std::vector<uint64_t> r, t;
    for (uint64_t p : primes) {
        matrix_exact::Residues m = residues(cells, p);
        r.push_back(matrix_exact::determinantModulo(m.data(), n, uint32_t(p)));
    }
    const Garner join(primes);
    return Garner::holds(bound) ? value::integerOfWide(join.wideValue(r, t)) : join.value(r, t);
}

namespace {

// Values in (-M/2, M/2] from their residues modulo primes below 2^26 (M their product) as
// magnitudes of binary words and signs, by the sum of r_k (M / p_k) ((M / p_k)^-1 mod p_k) less
// the multiple of M that a sum of doubles tells: the values lie far inside (-M/2, M/2) (the
// bounds keep slack bits), so that sum / M rounds to that multiple without doubt.
class WordsJoin {
  public:
    explicit WordsJoin(const std::vector<uint64_t> &primes) : primes_(primes) {
        product_.assign(1, 1);
        for (uint64_t p : primes_) multiplyBy(product_, p);
        width_ = product_.size();
        cofactors_.assign(primes_.size() * width_, 0);
        for (size_t k = 0; k < primes_.size(); k++) {
            std::vector<uint64_t> c(1, 1);
            uint64_t residue = 1;
            for (size_t j = 0; j < primes_.size(); j++) {
                if (j == k) continue;
                multiplyBy(c, primes_[j]);
                residue = residue * (primes_[j] % primes_[k]) % primes_[k];
            }
            std::copy(c.begin(), c.end(), cofactors_.begin() + std::ptrdiff_t(k * width_));
            inverses_.push_back(wordmod::inverse(residue, primes_[k]));
        }
    }
    size_t width() const { return width_; }

    // The magnitude of the value of the residues r[k stride] into out[0..width()); true when
    // negative.
    bool value(const uint32_t *r, size_t stride, uint64_t *out) const {
        uint64_t sum[kMaxWidth + 2] = {};
        double turns = 0;
        for (size_t k = 0; k < primes_.size(); k++) {
            const uint64_t p = primes_[k], y = uint64_t(r[k * stride]) * inverses_[k] % p;
            turns += double(y) / double(p);
            uint64_t carry = nat::binary::addmul_1(sum, &cofactors_[k * width_], width_, y);
            for (size_t i = width_; carry != 0; i++) {
                const Unsigned v = Unsigned(sum[i]) + carry;
                sum[i] = uint64_t(v);
                carry = uint64_t(v >> 64);
            }
        }
        // q M, beside the sum
        const uint64_t q = uint64_t(std::llround(turns));
        uint64_t multiple[kMaxWidth + 2] = {};
        multiple[width_] = nat::binary::mul_1(multiple, product_.data(), width_, q);
        bool negative = false;
        for (size_t i = width_ + 2; i-- > 0;)
            if (sum[i] != multiple[i]) {
                negative = sum[i] < multiple[i];
                break;
            }
        nat::binary::sub_n(out, negative ? multiple : sum, negative ? sum : multiple, width_);
        return negative;
    }

    // The most words of M: the bound of the road with a prime's bits to spare.
    static constexpr size_t kMaxWidth = size_t(kMaxWordsBits + 26) / 64 + 1;

  private:
    static void multiplyBy(std::vector<uint64_t> &a, uint64_t m) {
        if (const uint64_t carry = nat::binary::mul_1(a.data(), a.data(), a.size(), m); carry != 0) a.push_back(carry);
    }

    std::vector<uint64_t> primes_, product_, cofactors_, inverses_;
    size_t width_ = 0;
};

// Primes of the road of words tried at most: the bound takes some twenty, and fewer than twenty
// of them divide a determinant below its bound.
constexpr size_t kMaxWordsPrimes = 48;

bool allZero(const std::vector<uint64_t> &words) {
    return std::all_of(words.begin(), words.end(), [](uint64_t w) { return w == 0; });
}

}  // namespace

WideRoad wordsAdjugate(const std::vector<int64_t> &cells, size_t n, WordsAdjugate &out) {
    if (n < 2 || n > kMaxWordsOrder || cells.size() != n * n) return WideRoad::NotInReach;
    double adjugateBits = 0;
    const double bits = hadamardLog2(cells, n, adjugateBits);
    if (std::isinf(bits)) return WideRoad::Singular;  // a zero row
    const double needDet = bits + 1 + matrix_exact::kBoundSlackBits,
                 needAdjugate = adjugateBits + 1 + matrix_exact::kBoundSlackBits;
    if (std::max(needDet, needAdjugate) > kMaxWordsBits) return WideRoad::NotInReach;
    const size_t cells2 = n * n;
    std::vector<uint64_t> detPrimes, adjugatePrimes;
    matrix_exact::Residues detResidues, adjugateResidues;
    adjugateResidues.reserve((size_t(needAdjugate / matrix_exact::kBasisPrimeBits) + 2) * cells2);
    double haveDet = 0, haveAdjugate = 0;
    for (size_t k = 0; haveDet < needDet || haveAdjugate < needAdjugate; k++) {
        if (k == kMaxWordsPrimes) return WideRoad::NotInReach;
        const uint32_t p = matrix_exact::productPrimeAt(k);
        matrix_exact::Residues m = residues(cells, p);
        const bool inverse = haveAdjugate < needAdjugate;
        const uint32_t d =
            inverse ? matrix_exact::inverseModulo(m.data(), n, p) : matrix_exact::determinantModulo(m.data(), n, p);
        if (haveDet < needDet) {
            detPrimes.push_back(p);
            detResidues.push_back(d);
            haveDet += std::log2(double(p));
            if (haveDet >= needDet) {
                const WordsJoin join(detPrimes);
                if (join.width() > WordsJoin::kMaxWidth) return WideRoad::NotInReach;
                out.width = join.width();
                out.det.assign(out.width, 0);
                out.detNegative = join.value(detResidues.data(), 1, out.det.data());
                if (allZero(out.det)) return WideRoad::Singular;
            }
        }
        // a prime that divides the determinant tells nothing of the adjugate through the inverse
        if (!inverse || d == 0) continue;
        wordmod::scaleRow(m.data(), cells2, d, p);  // adj = det * inverse
        adjugateResidues.insert(adjugateResidues.end(), m.begin(), m.end());
        adjugatePrimes.push_back(p);
        haveAdjugate += std::log2(double(p));
    }
    const WordsJoin join(adjugatePrimes);
    if (join.width() > WordsJoin::kMaxWidth || out.width > WordsJoin::kMaxWidth) return WideRoad::NotInReach;
    // one width for the determinant and the adjugate's entries
    const size_t width = std::max(out.width, join.width());
    out.det.resize(width, 0);
    out.width = width;
    out.magnitudes.assign(cells2 * width, 0);
    out.negative.assign(cells2, 0);
    for (size_t c = 0; c < cells2; c++) {
        if (c % 1024 == 0) engineStopPoint();
        out.negative[c] = join.value(&adjugateResidues[c], cells2, &out.magnitudes[c * width]) ? 1 : 0;
    }
    return WideRoad::Found;
}

Inverse adjugate(const std::vector<int64_t> &cells, size_t n, value::Integer &det, IntegerMatrix &adj) {
    // values in 128 bits: two or three primes near 2^62
    if (Wide d = 0; n >= 2) {
        std::vector<Wide> wides;
        const WideRoad road = wideAdjugate(cells, n, d, &wides);
        if (road != WideRoad::NotInReach) {
            det = value::integerOfWide(d);
            if (road == WideRoad::Singular) return Inverse::Singular;
            adj = IntegerMatrix{n, n, {}, std::move(wides), {}};
            return Inverse::Found;
        }
    }
    det = determinant(cells, n);
    if (value::isZero(det)) return Inverse::Singular;
    // The entries of the adjugate are minors of order n - 1: bounded by the product of all
    // row lengths but the shortest. A prime that divides the determinant tells nothing of
    // the adjugate through the inverse.
    const std::vector<double> rows = rowLengthsLog2(cells, n);
    double shortest = std::numeric_limits<double>::infinity();
    for (double row : rows) shortest = std::min(shortest, row);
    const double bound = boundLog2(rows) - shortest;
    const std::vector<uint64_t> primes = primesFor(bound + 1 + matrix_exact::kBoundSlackBits, det);
    const size_t cells2 = n * n;
    matrix_exact::Residues byPrime(primes.size() * cells2);
    for (size_t k = 0; k < primes.size(); k++) {
        const uint32_t p = uint32_t(primes[k]);
        uint32_t *inv = &byPrime[k * cells2];
        const matrix_exact::Residues m = residues(cells, p);
        std::copy(m.begin(), m.end(), inv);
        const uint32_t d = matrix_exact::inverseModulo(inv, n, p);
        wordmod::scaleRow(inv, cells2, d, p);  // adj = det * inverse
    }
    adj = IntegerMatrix{n, n, {}, {}, {}};
    // (more primes are joined in limbs, by the tables of a prime basis: a mixed radix a value
    // in 128 bits costs more than they do)
    if (!Garner::wide(primes.size())) {
        matrix_exact::joinValues(std::vector<uint32_t>(primes.begin(), primes.end()), byPrime, cells2, adj.cells);
        return Inverse::Found;
    }
    const Garner join(primes);
    adj.wides.resize(cells2);
    std::vector<uint64_t> r(primes.size()), t;
    for (size_t c = 0; c < cells2; c++) {
        if (c % 1024 == 0) engineStopPoint();
        for (size_t k = 0; k < primes.size(); k++) r[k] = byPrime[k * cells2 + c];
        adj.wides[c] = join.wideValue(r, t);
    }
    return Inverse::Found;
}

namespace {

// Whether x fits 126 bits, and its value there.
bool toWide(const value::Integer &x, Wide &v) {
    if (x.magnitude.size() > 4) return false;
    Unsigned m = 0;
    for (size_t k = x.magnitude.size(); k-- > 0;) m = m * nat::BASE + x.magnitude[k];
    if (m >> 126) return false;
    v = x.negative ? -Wide(m) : Wide(m);
    return true;
}

}  // namespace

namespace {

// Divides the small primes small[from, to) out of c, their powers multiplied into `smooth` and
// the twos taken out of `odd` too. The residues of sixteen primes are taken in one pass over c
// (a pass a prime took a fifth of a 20 x 20 inverse); a prime that divides c keeps dividing it
// once the ones before it in its group are taken out.
void takeOutSmallPrimes(size_t from, size_t to, nat::Nat &c, nat::Nat &odd, nat::Nat &smooth) {
    const std::vector<uint32_t> &small = ntheory::smallPrimes();
    uint32_t rest[ntheory::kModSmallMany];
    nat::Nat q;
    for (size_t g = from; g < to && !nat::is_one(c); g += ntheory::kModSmallMany) {
        const size_t count = std::min(ntheory::kModSmallMany, to - g);
        ntheory::modSmallMany(c, &small[g], count, rest);
        for (size_t j = 0; j < count; j++) {
            if (rest[j] != 0) continue;
            const uint32_t p = small[g + j];
            while (!nat::is_one(c) && ntheory::modSmall(c, p) == 0) {
                nat::divmod_small(c, nat::Limb(p), q);
                c = std::move(q);
                nat::mul_small(smooth, nat::Limb(p));
                if (p == 2) {
                    nat::divmod_small(odd, 2, q);
                    odd = std::move(q);
                }
            }
        }
    }
}

// The numbers whose product learn() takes. Modulo a prime q of c (a factor of d, the
// determinant) an adjugate of order n >= 2 is zero or of rank one, u v^T: its entries are all
// prime to q exactly when those of its first row and first column are, unless one of those is
// zero (the product passes over zeros): the whole adjugate is taken then.
std::vector<const nat::Nat *> standingNumbers(const std::vector<const nat::Nat *> &numbers, size_t order) {
    if (order < 2 || order > numbers.size() / order) return numbers;
    std::vector<const nat::Nat *> standing;
    standing.reserve(2 * order - 1 + numbers.size() - order * order);
    for (size_t j = 0; j < order; j++) standing.push_back(numbers[j]);
    for (size_t i = 1; i < order; i++) standing.push_back(numbers[i * order]);
    for (const nat::Nat *x : standing)
        if (x->empty()) return numbers;
    standing.insert(standing.end(), numbers.begin() + std::ptrdiff_t(order * order), numbers.end());
    return standing;
}

// The primes below 2^10 come out of d first: mostly the rest of d is then already prime to every
// number, and the other small primes need no pass.
constexpr size_t kFirstSmallPrimes = 172;

}  // namespace

void DivisorGcd::learn(const std::vector<const nat::Nat *> &given, size_t adjugateOrder) {
    if (given.size() < kWorthNumbers || d_.empty()) return;
    learnFrom(given, adjugateOrder);
}

namespace {

// x mod p for p below 2^32, by words of 32 bits from the top (no division of 128 bits).
uint64_t modSmallWide(unsigned __int128 x, uint64_t p) {
    uint64_t r = uint64_t(x >> 64) % p;
    r = ((r << 32) | (uint64_t(x) >> 32)) % p;
    return ((r << 32) | (uint64_t(x) & 0xffffffffu)) % p;
}

// A magnitude of up to 128 bits in 128 bits (wideMagnitude stops at four limbs, below 10^36).
bool fitsWide(const nat::Nat &a, unsigned __int128 &v) {
    uint64_t words[matrix_exact::kDecimalWords];
    size_t size = 0;
    if (!matrix_exact::limbsToWords(a, words, size) || size > 2) return false;
    v = size == 0 ? 0 : size == 1 ? words[0] : (static_cast<unsigned __int128>(words[1]) << 64) | words[0];
    return true;
}

// x mod m for m of one word, by two division instructions.
uint64_t modWord(unsigned __int128 x, uint64_t m) {
    uint64_t r = 0;
    nat::divideWide(0, uint64_t(x >> 64), m, r);
    nat::divideWide(r, uint64_t(x), m, r);
    return r;
}

}  // namespace

void DivisorGcd::learnWide(const std::vector<Wide> &adjugate, size_t order, const std::vector<uint64_t> &scales) {
    if (d_.empty() || order < 2 || adjugate.size() != order * order) return;
    // the first row and column stand for the whole adjugate unless one of them is zero
    bool zero = false;
    for (size_t k = 0; k < order; k++) zero = zero || adjugate[k] == 0 || adjugate[k * order] == 0;
    const auto standing = [&](size_t k) { return zero || k < order || k % order == 0; };
    unsigned __int128 d = 0;
    if (fitsWide(d_, d) && d != 0) {
        std::vector<unsigned __int128> numbers;
        numbers.reserve(2 * order + scales.size());
        for (size_t k = 0; k < adjugate.size(); k++)
            if (standing(k)) numbers.push_back(magnitudeOf(adjugate[k]));
        numbers.insert(numbers.end(), scales.begin(), scales.end());
        return learnFromWide(d, numbers);
    }
    std::vector<nat::Nat> held;
    held.reserve(adjugate.size() + scales.size());
    for (size_t k = 0; k < adjugate.size(); k++)
        if (standing(k)) held.push_back(nat::from_u128(magnitudeOf(adjugate[k])));
    for (uint64_t s : scales) held.push_back(nat::from_u64(s));
    std::vector<const nat::Nat *> numbers(held.size());
    for (size_t k = 0; k < held.size(); k++) numbers[k] = &held[k];
    learnFrom(numbers, 0);
}

// learnFrom for d (not zero) in 128 bits: the same steps on words, without limbs.
void DivisorGcd::learnFromWide(unsigned __int128 d, const std::vector<unsigned __int128> &numbers) {
    unsigned __int128 c = d, smooth = 1;
    const auto settle = [&](bool prime) {
        smooth_ = nat::from_u128(smooth);
        smoothWord_ = smooth >> 32 == 0 ? uint64_t(smooth) : 0;
        smoothWide_ = smooth;
        smoothShift_ = smooth >> 64 == 0 && smooth >> 32 != 0 ? std::countl_zero(uint64_t(smooth)) : 0;
        smoothReciprocal_ = smooth >> 64 == 0 && smooth >> 32 != 0
                                ? nat::reciprocalOf(uint64_t(smooth) << smoothShift_)
                                : 0;
        dWide_ = d;
        wideLearnt_ = true;
        cofactorPrime_ = prime;
    };
    const int twos = uint64_t(c) != 0 ? std::countr_zero(uint64_t(c)) : 64 + std::countr_zero(uint64_t(c >> 64));
    c >>= twos;
    smooth <<= twos;
    const unsigned __int128 odd = c;
    const std::vector<uint32_t> &small = ntheory::smallPrimes();
    for (size_t k = 0; k < std::min(kFirstSmallPrimes, small.size()) && c != 1; k++) {
        const uint64_t p = small[k];
        if (p == 2) continue;
        while (c != 1 && modSmallWide(c, p) == 0) {
            c /= p;
            smooth *= p;
        }
    }
    if (c == 1) return settle(true);
    // the product of the numbers modulo d's odd part (a multiple of c)
    modular::Words n{uint64_t(odd)};
    if (odd >> 64 != 0) n.push_back(uint64_t(odd >> 64));
    const unsigned __int128 product = modular::withMontgomery(n, [&](auto &m) {
        // each product takes a factor R^-1 along, prime to d's odd part
        auto y = m.one();
        for (unsigned __int128 x : numbers) {
            if (x == 0) continue;
            if (odd >> 64 == 0 && x >> 64 != 0) x %= odd;
            const uint64_t words[2] = {uint64_t(x), uint64_t(x >> 64)};
            auto v = m.zero();
            for (size_t i = 0; i < m.size() && i < 2; i++) v[i] = words[i];
            y = m.mul(y, v);
        }
        const modular::Words w = m.value(y);
        unsigned __int128 value = 0;
        for (size_t k = w.size(); k-- > 0;) value = value << 64 | w[k];
        return value;
    });
    unsigned __int128 shared = matrix_exact::wideGcd(product, c);
    // the primes c shares with a number come out of c into s, whole powers of them
    for (size_t step = 0; shared != 1 && step < 130; step++) {
        c /= shared;
        smooth *= shared;
        shared = matrix_exact::wideGcd(c, shared);
    }
    settle(shared == 1);
}

void DivisorGcd::learnWords(const uint64_t *adjugate, size_t width, size_t order, const std::vector<uint64_t> &scales) {
    if (d_.empty() || order < 2 || width == 0) return;
    const auto zero = [&](size_t k) {
        return std::all_of(adjugate + k * width, adjugate + (k + 1) * width, [](uint64_t w) { return w == 0; });
    };
    // the first row and column stand for the whole adjugate unless one of them is zero
    bool anyZero = false;
    for (size_t k = 0; k < order; k++) anyZero = anyZero || zero(k) || zero(k * order);
    std::vector<nat::Nat> held;
    held.reserve(order * order + scales.size());
    for (size_t k = 0; k < order * order; k++) {
        if (!anyZero && k >= order && k % order != 0) continue;
        nat::Words w(adjugate + k * width, adjugate + (k + 1) * width);
        nat::binary::trim(w);
        held.push_back(nat::from_words(w));
    }
    for (uint64_t s : scales) held.push_back(nat::from_u64(s));
    std::vector<const nat::Nat *> numbers(held.size());
    for (size_t k = 0; k < held.size(); k++) numbers[k] = &held[k];
    learnFrom(numbers, 0);
}

bool DivisorGcd::ofWords(const uint64_t *x, size_t size, uint64_t &g) const {
    uint64_t s = 0;
    if (!cofactorPrime_ || !nat::to_u64(smooth_, s) || s == 0 ||
        std::all_of(x, x + size, [](uint64_t w) { return w == 0; }))
        return false;
    if (s == 1) {
        g = 1;
        return true;
    }
    // x mod s word by word from the top
    uint64_t r = 0;
    for (size_t i = size; i-- > 0;) r = uint64_t(((Unsigned(r) << 64) | x[i]) % s);
    g = std::gcd(r, s);
    return true;
}

unsigned __int128 DivisorGcd::ofWide(unsigned __int128 x) const {
    unsigned __int128 d = 0, smooth = 0;
    if (cofactorPrime_ && x != 0) {
        if (smoothWord_ == 1) return 1;
        if (smoothWord_ != 0) {
            // x mod s from its two words (s below 2^32)
            const uint64_t m = smoothWord_, high = uint64_t(x >> 64) % m, low = uint64_t(x) % m;
            const uint64_t wrap = (uint64_t(0) - m) % m;  // 2^64 mod m
            return std::gcd((high * wrap % m + low) % m, m);
        }
        // a longer s (the powers of ten of scaled decimals): one remainder, then the gcd of words
        if (smoothReciprocal_ != 0 && wideLearnt_) {
            const uint64_t s = uint64_t(smoothWide_);
            return std::gcd(nat::remainderByReciprocal(x, s, smoothShift_, smoothReciprocal_), s);
        }
        if (wideLearnt_) smooth = smoothWide_;
        else if (!fitsWide(smooth_, smooth)) smooth = 0;
        if (smooth >> 64 == 0 && smooth != 0) return std::gcd(modWord(x, uint64_t(smooth)), uint64_t(smooth));
        if (smooth != 0) return matrix_exact::wideGcd(x % smooth, smooth);
    }
    if (wideLearnt_) d = dWide_;
    else fitsWide(d_, d);
    return matrix_exact::wideGcd(x, d);
}

void DivisorGcd::learnFrom(const std::vector<const nat::Nat *> &given, size_t adjugateOrder) {
    nat::Nat c = d_, odd = d_;
    smooth_ = nat::Nat{1};
    const size_t primes = ntheory::smallPrimes().size();
    const auto settle = [&](bool prime) {
        uint64_t word = 0;
        smoothWord_ = nat::to_u64(smooth_, word) && word < (uint64_t(1) << 32) ? word : 0;
        cofactorPrime_ = prime;
    };
    takeOutSmallPrimes(0, std::min(kFirstSmallPrimes, primes), c, odd, smooth_);
    if (nat::is_one(c)) return settle(true);
    // the product of the numbers modulo d's odd part (a multiple of c), beyond the long
    // modulus's bound not tried
    const modular::Words n = nat::to_words(odd);
    if (n.size() >= modular::kLongModulusWords) {
        takeOutSmallPrimes(kFirstSmallPrimes, primes, c, odd, smooth_);
        return settle(nat::is_one(c));
    }
    const std::vector<const nat::Nat *> numbers = standingNumbers(given, adjugateOrder);
    const nat::Nat product = modular::withMontgomery(n, [&](auto &m) {
        // each product takes a factor R^-1 along, prime to d's odd part
        auto y = m.one();
        for (size_t k = 0; k < numbers.size(); k++) {
            if (k % 256 == 0) engineStopPoint();
            const nat::Nat &x = *numbers[k];
            if (x.empty()) continue;
            modular::Words w = nat::to_words(x);
            if (w.size() > m.size()) {
                nat::Nat quotient, rest;
                nat::divmod(x, odd, quotient, rest);
                w = nat::to_words(rest);
            }
            auto v = m.zero();
            for (size_t i = 0; i < w.size(); i++) v[i] = w[i];
            y = m.mul(y, v);
        }
        return m.valueNat(y);
    });
    nat::Nat shared = nat::gcd(product, c);
    if (nat::is_one(shared)) return settle(true);
    // Some number shares a factor with c: the primes of that gcd come out of c into s, whole
    // powers of them (each step divides c, so there are fewer steps than c has bits), and what
    // is left of c is prime to every number. (A pass of all the primes below 2^16 over c cost
    // a tenth of a 25 x 25 inverse.)
    for (size_t step = 0; !nat::is_one(shared) && step < 32 * c.size() + 32; step++) {
        nat::Nat rest, remainder;
        nat::divmod(c, shared, rest, remainder);
        c = std::move(rest);
        smooth_ = nat::mul(smooth_, shared);
        shared = nat::gcd(c, shared);
    }
    settle(nat::is_one(shared));
}

nat::Nat DivisorGcd::of(const nat::Nat &x) const {
    if (cofactorPrime_ && !x.empty()) {
        if (smoothWord_ == 1) return nat::Nat{1};
        if (smoothWord_ != 0)
            return nat::from_u64(std::gcd(uint64_t(ntheory::modSmall(x, uint32_t(smoothWord_))), smoothWord_));
        return nat::gcd(x, smooth_);
    }
    nat::Quad u, v;
    return nat::quad::fromNat(x, u) && nat::quad::fromNat(d_, v) ? nat::quad::toNat(nat::quad::gcd(u, v))
                                                                 : nat::gcd(x, d_);
}

Quotients::Quotients(const value::Integer &d, const IntegerMatrix *a) : d_(d), gcd_(d.magnitude) {
    nat::append_decimal(d.magnitude, dDigits_);
    dWithinPrecision_ = matrix_exact::endsWithinPrecision(d.magnitude);
    if (!d.magnitude.empty()) {
        nat::Nat rest = d.magnitude;
        nat::remove_factor(rest, nat::Nat{2});
        nat::remove_factor(rest, nat::Nat{5});
        dTwosAndFives_ = value::quotientOf(d.magnitude, rest);
    }
    // the gcds of quotients in 128 bits learn from a few rows on
    if (a != nullptr && !a->wides.empty() && a->rows == a->cols && a->rows >= kWideLearningOrder)
        gcd_.learnWide(a->wides, a->rows);
    if (a == nullptr || a->cells.size() < DivisorGcd::kWorthNumbers) return;
    std::vector<const nat::Nat *> numbers(a->cells.size());
    for (size_t k = 0; k < numbers.size(); k++) numbers[k] = &a->cells[k].magnitude;
    gcd_.learn(numbers, a->rows == a->cols && a->rows * a->cols == numbers.size() ? a->rows : 0);
}

const nat::Nat &Quotients::reduced(const IntegerMatrix &a, size_t k, bool &negative, nat::Nat &num, nat::Nat &den,
                                   bool &whole) const {
    // the cell's own limbs where it has them: no copy of a numerator that does not reduce
    const bool held = !a.cells.empty();
    value::Integer copy;
    if (!held) copy = a.integer(k);
    const value::Integer &x = held ? a.cells[k] : copy;
    negative = x.negative != d_.negative;
    // Mostly coprime: the divisions only when they share a factor.
    const nat::Nat g = gcd_.of(x.magnitude);
    whole = nat::is_one(g);
    if (!whole) {
        num = value::quotientOf(x.magnitude, g);
        den = value::quotientOf(d_.magnitude, g);
        return num;
    }
    if (held) return a.cells[k].magnitude;
    num = std::move(copy.magnitude);
    return num;
}

std::string Quotients::written(bool negative, const nat::Nat &num, const nat::Nat *den) const {
    if (num.empty()) return "0";
    std::string text;
    // one allocation a cell: a large inverse writes tens of thousands of them
    text.reserve(2 + nat::LIMB_DIGITS * (num.size() + (den ? den->size() : 0)) + (den ? 0 : dDigits_.size()));
    if (negative) text += '-';
    nat::append_decimal(num, text);
    if (den == nullptr) {
        if (dDigits_ != "1") {
            text += '|';
            text += dDigits_;
        }
    } else if (!nat::is_one(*den)) {
        text += '|';
        nat::append_decimal(*den, text);
    }
    return text;
}

std::string Quotients::text(const IntegerMatrix &a, size_t k) const {
    Wide wa, wd;
    if ((a.inWords() || !a.wides.empty()) && toWide(d_, wd)) {
        wa = a.inWords() ? Wide(a.words[k]) : a.wides[k];
        if (wa == 0) return "0";
        const Unsigned x = magnitudeOf(wa), y = magnitudeOf(wd), g = gcd_.ofWide(x);
        std::string text = (wa < 0) != (wd < 0) ? "-" : "";
        appendMagnitude(x / g, text);
        if (y / g != 1) {
            text += '|';
            appendMagnitude(y / g, text);
        }
        return text;
    }
    bool negative, whole;
    nat::Nat num, den;
    const nat::Nat &n = reduced(a, k, negative, num, den, whole);
    return written(negative, n, whole ? nullptr : &den);
}

std::string Quotients::numerical(const IntegerMatrix &a, size_t k) const {
    if (a.isZero(k)) return "0";
    // both in 128 bits: the reduction and the decimals on words
    if (Wide wd; (a.inWords() || !a.wides.empty()) && toWide(d_, wd)) {
        const Wide x = a.inWords() ? Wide(a.words[k]) : a.wides[k];
        return matrix_exact::numericalQuotient(x, wd, gcd_.ofWide(magnitudeOf(x)));
    }
    bool negative, whole;
    nat::Nat num, den;
    const nat::Nat &n = reduced(a, k, negative, num, den, whole);
    const nat::Nat &q = whole ? d_.magnitude : den;
    const bool ends = whole ? dWithinPrecision_
                            : nat::compare(den, dTwosAndFives_) <= 0 && matrix_exact::endsWithinPrecision(den);
    if (nat::is_one(q) || !ends)
        return written(negative, n, whole ? nullptr : &den);
    return matrix_exact::decimalText(nat::make_int(nat::Nat(n), negative), q);
}

}  // namespace matrix_words
