// Exact determinants and adjugates in machine words. The values are found modulo primes
// below 10^9 until their product passes twice Hadamard's bound (with slack), as on the road
// of limbs; four such primes make at most 120 bits, so the answer and the joining of its
// residues (Garner's mixed radix) fit 128 bits.
#include "matrix/exact_words.h"

#include <cmath>
#include <limits>

#include "matrix/exact.h"
#include "text_helpers.h"

namespace matrix_words {
namespace {

using Unsigned = unsigned __int128;

constexpr size_t kMaxPrimes = 4;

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

// The first primes, skipping those that divide `skipDividing` (when not zero), whose product
// passes 2^bits; false when more than kMaxPrimes would be needed.
bool primesFor(double bits, Wide skipDividing, std::vector<uint64_t> &primes) {
    double have = 0;
    for (size_t k = 0; have < bits; k++) {
        const uint64_t p = matrix_exact::primeAt(k);
        if (skipDividing != 0 && skipDividing % Wide(p) == 0) continue;
        if (primes.size() == kMaxPrimes) return false;
        primes.push_back(p);
        have += std::log2(double(p));
    }
    return true;
}

matrix_exact::Residues residues(const std::vector<int64_t> &cells, uint64_t p) {
    matrix_exact::Residues r(cells.size());
    const int64_t q = int64_t(p);
    for (size_t k = 0; k < cells.size(); k++) r[k] = uint64_t((cells[k] % q + q) % q);
    return r;
}

// The value in (-M/2, M/2] with the given residues modulo the primes (M their product).
class Garner {
  public:
    explicit Garner(const std::vector<uint64_t> &primes) : primes_(primes) {
        Unsigned m = 1;
        for (uint64_t p : primes) {
            inverses_.push_back(m == 1 ? 1 : matrix_exact::inverseMod(uint64_t(m % p), p));
            m *= p;
        }
        modulus_ = m;
    }
    Wide value(const std::vector<uint64_t> &r) const {
        Unsigned x = 0, m = 1;
        for (size_t k = 0; k < primes_.size(); k++) {
            const uint64_t p = primes_[k], have = uint64_t(x % p);
            const uint64_t t = (r[k] + p - have) % p * inverses_[k] % p;
            x += m * t;
            m *= p;
        }
        return x > modulus_ / 2 ? -Wide(modulus_ - x) : Wide(x);
    }

  private:
    std::vector<uint64_t> primes_, inverses_;
    Unsigned modulus_ = 1;
};

Unsigned magnitude(Wide v) { return v < 0 ? Unsigned(0) - Unsigned(v) : Unsigned(v); }

void appendDigits(Unsigned v, std::string &out) {
    char digits[40];
    size_t k = sizeof digits;
    do {
        digits[--k] = char('0' + int(v % 10));
        v /= 10;
    } while (v != 0);
    out.append(digits + k, sizeof digits - k);
}

Unsigned gcd(Unsigned a, Unsigned b) {
    while (b != 0) {
        Unsigned t = a % b;
        a = b;
        b = t;
    }
    return a;
}

}  // namespace

bool readIntegers(const std::vector<std::string> &cells, std::vector<int64_t> &values) {
    values.resize(cells.size());
    for (size_t k = 0; k < cells.size(); k++) {
        std::string_view digits = cells[k];
        const bool negative = !digits.empty() && digits[0] == '-';
        if (negative) digits.remove_prefix(1);
        if (digits.empty() || digits.size() > kMaxCellDigits || !engine::allDigits(digits)) return false;
        int64_t v = 0;
        for (char c : digits) v = v * 10 + (c - '0');
        values[k] = negative ? -v : v;
    }
    return true;
}

bool determinant(const std::vector<int64_t> &cells, size_t n, Wide &det) {
    double bound = 0;
    for (double row : rowLengthsLog2(cells, n)) bound += row;
    if (std::isinf(bound)) {  // a zero row
        det = 0;
        return true;
    }
    std::vector<uint64_t> primes;
    if (!primesFor(bound + 1 + matrix_exact::kBoundSlackBits, 0, primes)) return false;
    std::vector<uint64_t> r;
    for (uint64_t p : primes) r.push_back(matrix_exact::eliminate(residues(cells, p), n, p, nullptr));
    det = Garner(primes).value(r);
    return true;
}

Inverse adjugate(const std::vector<int64_t> &cells, size_t n, Wide &det, std::vector<Wide> &adj) {
    if (!determinant(cells, n, det)) return Inverse::Unfit;
    if (det == 0) return Inverse::Singular;
    // The entries of the adjugate are minors of order n - 1: bounded by the product of all
    // row lengths but the shortest.
    const std::vector<double> rows = rowLengthsLog2(cells, n);
    double bound = 0, shortest = std::numeric_limits<double>::infinity();
    for (double row : rows) {
        bound += row;
        shortest = std::min(shortest, row);
    }
    std::vector<uint64_t> primes;
    if (!primesFor(bound - shortest + 1 + matrix_exact::kBoundSlackBits, det, primes)) return Inverse::Unfit;
    // Residues by prime, then by cell.
    std::vector<matrix_exact::Residues> byPrime;
    for (uint64_t p : primes) {
        matrix_exact::Residues inv;
        const uint64_t d = matrix_exact::eliminate(residues(cells, p), n, p, &inv);
        for (uint64_t &x : inv) x = x * d % p;  // adj = det * inverse
        byPrime.push_back(std::move(inv));
    }
    const Garner join(primes);
    adj.assign(n * n, 0);
    std::vector<uint64_t> r(primes.size());
    for (size_t c = 0; c < n * n; c++) {
        for (size_t k = 0; k < primes.size(); k++) r[k] = byPrime[k][c];
        adj[c] = join.value(r);
    }
    return Inverse::Found;
}

std::string integerText(Wide value) {
    std::string text = value < 0 ? "-" : "";
    appendDigits(magnitude(value), text);
    return text;
}

std::string quotientText(Wide a, Wide d) {
    if (a == 0) return "0";
    const Unsigned x = magnitude(a), y = magnitude(d), g = gcd(x, y);
    std::string text = (a < 0) != (d < 0) ? "-" : "";
    appendDigits(x / g, text);
    if (y / g != 1) {
        text += '|';
        appendDigits(y / g, text);
    }
    return text;
}

}  // namespace matrix_words
