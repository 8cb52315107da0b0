// Exact determinants and adjugates in machine words. The values are found modulo primes
// below 10^9 until their product M passes twice Hadamard's bound (with slack), as on the
// road of limbs, and joined by Garner's mixed radix (exact.h). Four primes make at most
// 120 bits, so up to four the value is built in 128 bits, beyond in limbs.
#include "matrix/exact_words.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "matrix/exact.h"
#include "stop_request.h"
#include "text_helpers.h"

namespace matrix_words {
namespace {

using Unsigned = unsigned __int128;

constexpr size_t kWidePrimes = 4;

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
// passes 2^bits.
std::vector<uint64_t> primesFor(double bits, const Integer &skipDividing) {
    std::vector<uint64_t> primes;
    double have = 0;
    for (size_t k = 0; have < bits; k++) {
        const uint64_t p = matrix_exact::primeAt(k);
        if (!skipDividing.isZero() && residueOf(skipDividing, p) == 0) continue;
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
        r[k] = uint64_t(v >= 0 ? (v < q ? v : v % q) : (v > -q ? v + q : (v % q + q) % q));
    }
    return r;
}

Unsigned magnitudeOf(Wide v) { return v < 0 ? Unsigned(0) - Unsigned(v) : Unsigned(v); }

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


double boundLog2(const std::vector<double> &rows) {
    double bound = 0;
    for (double row : rows) bound += row;
    return bound;
}

// Numbers of up to 256 bits in four words, least significant first, for the greatest common
// divisor of an adjugate's entry and the determinant (Stein's binary algorithm: shifts and
// subtractions, no division).
using U256 = std::array<uint64_t, 4>;

// False when the value needs more than 256 bits.
bool toWords(const nat::Nat &a, U256 &w) {
    w = {};
    for (size_t k = a.size(); k-- > 0;) {
        Unsigned carry = a[k];
        for (uint64_t &word : w) {
            const Unsigned v = Unsigned(word) * nat::BASE + carry;
            word = uint64_t(v);
            carry = v >> 64;
        }
        if (carry != 0) return false;
    }
    return true;
}

bool isZeroWords(const U256 &w) { return (w[0] | w[1] | w[2] | w[3]) == 0; }

int lowZeroBits(const U256 &w) {
    for (int k = 0; k < 4; k++)
        if (w[size_t(k)] != 0) return 64 * k + std::countr_zero(w[size_t(k)]);
    return 256;
}

void shiftRight(U256 &w, int bits) {
    const int words = bits / 64, rest = bits % 64;
    for (int k = 0; k < 4; k++) {
        const int from = k + words;
        uint64_t lo = from < 4 ? w[size_t(from)] : 0, hi = from + 1 < 4 ? w[size_t(from + 1)] : 0;
        w[size_t(k)] = rest == 0 ? lo : (lo >> rest) | (hi << (64 - rest));
    }
}

bool lessWords(const U256 &a, const U256 &b) {
    for (size_t k = 4; k-- > 0;)
        if (a[k] != b[k]) return a[k] < b[k];
    return false;
}

void subtractWords(U256 &a, const U256 &b) {  // a >= b
    uint64_t borrow = 0;
    for (size_t k = 0; k < 4; k++) {
        const uint64_t d = a[k] - b[k];
        const uint64_t next = (a[k] < b[k]) | (d < borrow);
        a[k] = d - borrow;
        borrow = next;
    }
}

// gcd(a, b) of two non-zero numbers, or nothing (false) when either passes 256 bits.
bool binaryGcd(const nat::Nat &a, const nat::Nat &b, U256 &g) {
    U256 u, v;
    if (!toWords(a, u) || !toWords(b, v)) return false;
    const int shift = std::min(lowZeroBits(u), lowZeroBits(v));
    shiftRight(u, lowZeroBits(u));
    for (;;) {
        shiftRight(v, lowZeroBits(v));
        if (lessWords(v, u)) std::swap(u, v);
        subtractWords(v, u);
        if (isZeroWords(v)) break;
    }
    // u << shift: the common factor of two is at most that of the smaller number.
    g = {};
    for (int k = 3; k >= 0; k--) {
        const int from = k - shift / 64, rest = shift % 64;
        uint64_t hi = from >= 0 ? u[size_t(from)] : 0, lo = from - 1 >= 0 ? u[size_t(from - 1)] : 0;
        g[size_t(k)] = rest == 0 ? hi : (hi << rest) | (lo >> (64 - rest));
    }
    return true;
}

// The common divisor as limbs.
nat::Nat natOf(const U256 &w) {
    nat::Nat r;
    U256 x = w;
    while (!isZeroWords(x)) {
        Unsigned rest = 0;
        for (size_t k = 4; k-- > 0;) {
            const Unsigned v = (rest << 64) | x[k];
            x[k] = uint64_t(v / nat::BASE);
            rest = v % nat::BASE;
        }
        r.push_back(nat::Limb(rest));
    }
    return r;
}

}  // namespace

uint64_t residueOf(const Integer &x, uint64_t p) {
    uint64_t r = 0;
    if (x.wide) {
        const Unsigned m = magnitudeOf(x.value);
        r = uint64_t(m % p);
        return x.value < 0 && r ? p - r : r;
    }
    return wordmod::residue(x.big, p);
}

double log2Of(const Integer &x) {
    if (!x.wide) return matrix_exact::log2Of(x.big.magnitude);
    const Unsigned m = magnitudeOf(x.value);
    if (m == 0) return -std::numeric_limits<double>::infinity();
    return std::log2(double(m));
}

matrix_exact::Rational rationalOf(const Integer &x) {
    matrix_exact::Rational r;
    if (!x.wide) {
        r.num = x.big.magnitude;
        r.negative = x.big.negative;
        return r;
    }
    for (Unsigned m = magnitudeOf(x.value); m != 0; m /= nat::BASE) r.num.push_back(nat::Limb(m % nat::BASE));
    r.negative = x.value < 0;
    return r;
}

Garner::Garner(const std::vector<uint64_t> &primes) : radix_(primes) {}

Integer Garner::value(std::vector<uint64_t> &r, std::vector<uint64_t> &t) const {
    const std::vector<uint64_t> &primes = radix_.primes();
    Integer x;
    if (primes.size() > kWidePrimes) {
        x.wide = false;
        x.big = radix_.value(r.data(), t);
        return x;
    }
    radix_.digits(r.data(), t);
    const bool negative = radix_.pastHalf(t);
    if (negative) {
        for (size_t k = 0; k < r.size(); k++) r[k] = r[k] ? primes[k] - r[k] : 0;
        radix_.digits(r.data(), t);
    }
    Unsigned m = 0;
    for (size_t k = t.size(); k-- > 0;) m = m * primes[k] + t[k];
    x.value = negative ? -Wide(m) : Wide(m);
    return x;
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

std::string Integer::text() const {
    if (!wide) return nat::to_decimal(big);
    std::string t = value < 0 ? "-" : "";
    appendDigits(magnitudeOf(value), t);
    return t;
}

Integer determinant(const std::vector<int64_t> &cells, size_t n) {
    const double bound = boundLog2(rowLengthsLog2(cells, n));
    if (std::isinf(bound)) return Integer{};  // a zero row
    const std::vector<uint64_t> primes = primesFor(bound + 1 + matrix_exact::kBoundSlackBits, Integer{});
    std::vector<uint64_t> r, t;
    for (uint64_t p : primes) r.push_back(matrix_exact::eliminate(residues(cells, p), n, p, nullptr));
    return Garner(primes).value(r, t);
}

Inverse adjugate(const std::vector<int64_t> &cells, size_t n, Integer &det, std::vector<Integer> &adj) {
    det = determinant(cells, n);
    if (det.isZero()) return Inverse::Singular;
    // The entries of the adjugate are minors of order n - 1: bounded by the product of all
    // row lengths but the shortest. A prime that divides the determinant tells nothing of
    // the adjugate through the inverse.
    const std::vector<double> rows = rowLengthsLog2(cells, n);
    double shortest = std::numeric_limits<double>::infinity();
    for (double row : rows) shortest = std::min(shortest, row);
    const std::vector<uint64_t> primes = primesFor(boundLog2(rows) - shortest + 1 + matrix_exact::kBoundSlackBits, det);
    std::vector<matrix_exact::Residues> byPrime;
    for (uint64_t p : primes) {
        matrix_exact::Residues inv;
        const uint64_t d = matrix_exact::eliminate(residues(cells, p), n, p, &inv);
        for (uint64_t &x : inv) x = x * d % p;  // adj = det * inverse
        byPrime.push_back(std::move(inv));
    }
    const Garner join(primes);
    adj.assign(n * n, Integer{});
    std::vector<uint64_t> r(primes.size()), t;
    for (size_t c = 0; c < n * n; c++) {
        engineStopPoint();
        for (size_t k = 0; k < primes.size(); k++) r[k] = byPrime[k][c];
        adj[c] = join.value(r, t);
    }
    return Inverse::Found;
}

std::string quotientText(const Integer &a, const Integer &d) {
    if (!a.wide || !d.wide) {
        const matrix_exact::Rational x = a.wide ? rationalOf(a) : matrix_exact::Rational{},
                                     y = d.wide ? rationalOf(d) : matrix_exact::Rational{};
        const nat::Nat &num = a.wide ? x.num : a.big.magnitude, &den = d.wide ? y.num : d.big.magnitude;
        const bool negative = a.wide ? x.negative : a.big.negative, denNegative = d.wide ? y.negative : d.big.negative;
        if (num.empty()) return "0";
        // Mostly coprime: the divisions only when they share a factor.
        U256 w;
        const nat::Nat g = binaryGcd(num, den, w) ? natOf(w) : nat::gcd(num, den);
        nat::Nat p, q, rest;
        const bool one = g == nat::Nat{1};
        if (!one) {
            nat::divmod(num, g, p, rest);
            nat::divmod(den, g, q, rest);
        }
        const nat::Nat &top = one ? num : p, &bottom = one ? den : q;
        std::string text = negative != denNegative ? "-" : "";
        nat::append_decimal(top, text);
        if (bottom != nat::Nat{1}) {
            text += '|';
            nat::append_decimal(bottom, text);
        }
        return text;
    }
    if (a.value == 0) return "0";
    const Unsigned x = magnitudeOf(a.value), y = magnitudeOf(d.value), g = gcd(x, y);
    std::string text = (a.value < 0) != (d.value < 0) ? "-" : "";
    appendDigits(x / g, text);
    if (y / g != 1) {
        text += '|';
        appendDigits(y / g, text);
    }
    return text;
}

}  // namespace matrix_words
