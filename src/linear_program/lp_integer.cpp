#include "lp_integer.h"

#include <algorithm>
#include <bit>

namespace lp {
namespace {

using I128 = __int128;

// A product of two parts, or a sum of two such, in four words: hi 2^128 + lo.
struct Wide {
    U128 hi = 0, lo = 0;
};

Wide product(U128 a, U128 b) {
    const uint64_t a0 = uint64_t(a), a1 = uint64_t(a >> 64), b0 = uint64_t(b), b1 = uint64_t(b >> 64);
    const U128 p00 = U128(a0) * b0, p01 = U128(a0) * b1, p10 = U128(a1) * b0, p11 = U128(a1) * b1;
    const U128 mid = (p00 >> 64) + uint64_t(p01) + uint64_t(p10);
    return {p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64), (mid << 64) | uint64_t(p00)};
}

Wide plus(const Wide &a, const Wide &b) {
    const U128 lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

// a - b for a >= b.
Wide minus(const Wide &a, const Wide &b) { return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo}; }

bool less(const Wide &a, const Wide &b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }

int bitLength(U128 v) {
    const uint64_t hi = uint64_t(v >> 64);
    return hi ? 128 - std::countl_zero(hi) : 64 - std::countl_zero(uint64_t(v));
}

// The trailing zero bits of v > 0.
int lowZeros(U128 v) {
    const uint64_t low = uint64_t(v);
    return low ? std::countr_zero(low) : 64 + std::countr_zero(uint64_t(v >> 64));
}

U128 magnitude(I128 v) { return v < 0 ? -U128(v) : U128(v); }

// 1 / a modulo 2^128 for an odd a: Newton's steps double the correct low bits from the three
// that a itself gives.
U128 inverse(U128 a) {
    U128 x = a;
    for (int k = 0; k < 6; k++) x *= 2 - a * x;
    return x;
}

constexpr int kValueBits = 125;  // the bound of a value, which keeps every product in four words

// The exact quotient of a signed four-word t by d = 2^shift odd, by the odd part's inverse;
// false where the quotient would pass the bound or the division leaves a remainder.
struct ExactDivisor {
    U128 d = 1, oddInverse = 1;
    int shift = 0, bits = 1;
    explicit ExactDivisor(U128 divisor) : d(divisor), bits(bitLength(divisor)) {
        shift = lowZeros(divisor);
        oddInverse = inverse(divisor >> shift);
    }
    bool divide(const Wide &t, bool negative, I128 &q) const {
        if (t.hi == 0 && t.lo == 0) {
            q = 0;
            return true;
        }
        const int length = t.hi ? 128 + bitLength(t.hi) : bitLength(t.lo);
        if (length > bits + kValueBits - 1) return false;  // |t| / d >= 2^kValueBits may be
        const U128 low = shift ? (t.lo >> shift) | (t.hi << (128 - shift)) : t.lo;
        const U128 u = low * oddInverse;
        const Wide back = product(u, d);
        if (back.hi != t.hi || back.lo != t.lo || bitLength(u) > kValueBits) return false;
        q = negative ? -I128(u) : I128(u);
        return true;
    }
};

constexpr unsigned char kSmallPrimes[] = {3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,
                                          47,  53,  59,  61,  67,  71,  73,  79,  83,  89,  97,  101, 103, 107,
                                          109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173, 179, 181,
                                          191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251};

}  // namespace

bool IntegerTableau::start(const std::vector<Cell> &cells, uint64_t rows, uint64_t cols) {
    values_.assign(cells.size(), 0);
    for (size_t k = 0; k < cells.size(); k++) {
        U128 num, den;
        if (!cells[k].parts(num, den) || den != 1 || bitLength(num) > kValueBits) return false;
        values_[k] = cells[k].isNegative() ? -I128(num) : I128(num);
    }
    rows_ = rows;
    cols_ = cols;
    den_ = 1;
    before_.assign(values_.size(), 0);
    rowShares_.assign(rows, false);
    columnShares_.assign(cols, false);
    return true;
}

bool IntegerTableau::pivot(uint64_t r, uint64_t c) {
    const I128 p = values_[r * cols_ + c];
    if (p <= 0) return false;
    const U128 pm = U128(p);
    const ExactDivisor old(den_);
    const I128 *pivotRow = &values_[r * cols_];
    for (uint64_t i = 0; i < rows_; i++) {
        const I128 *row = &values_[i * cols_];
        I128 *next = &before_[i * cols_];
        const I128 g = row[c];
        if (i == r) {
            std::copy(row, row + cols_, next);
            continue;
        }
        const U128 gm = magnitude(g);
        for (uint64_t j = 0; j < cols_; j++) {
            const I128 a = row[j], b = pivotRow[j];
            if (a == 0 && (g == 0 || b == 0)) {
                next[j] = 0;
                continue;
            }
            // t = p a - g b
            Wide t = product(pm, magnitude(a));
            bool negative = a < 0;
            if (g != 0 && b != 0) {
                const Wide gb = product(gm, magnitude(b));
                const bool gbNegative = (g < 0) != (b < 0);
                if (gbNegative != negative) {
                    t = plus(t, gb);
                } else if (less(t, gb)) {
                    t = minus(gb, t);
                    negative = !negative;
                } else {
                    t = minus(t, gb);
                }
            }
            if (!old.divide(t, negative, next[j])) return false;
        }
    }
    values_.swap(before_);
    r_ = r;
    c_ = c;
    // The new denominator's small primes and large part, and where the large part's primes
    // may divide a value: see reduce.
    const U128 oldDen = den_;
    den_ = pm;
    small_.clear();
    twos_ = lowZeros(pm);
    U128 rest = pm >> twos_;
    for (const unsigned char q : kSmallPrimes) {
        if (rest % q != 0) continue;
        SmallPrime s{q, inverse(q), ~U128(0) / q, 0};
        while (rest % q == 0) rest /= q, s.exponent++;
        small_.push_back(s);
    }
    large_ = rest;
    const bool hasLarge = large_ != 1;
    largeShared_ = hasLarge && partsGcd(large_, oldDen) != 1;
    for (uint64_t i = 0; i < rows_; i++)
        rowShares_[i] = hasLarge && partsGcd(magnitude(before_[i * cols_ + c]), large_) != 1;
    for (uint64_t j = 0; j < cols_; j++)
        columnShares_[j] = hasLarge && partsGcd(magnitude(values_[r * cols_ + j]), large_) != 1;
    return true;
}

// With num' d = p num - g b (the step's own identity, d the old denominator, p the new one): a
// prime of p that divides num' and not d divides g b, so it divides g or b. The primes of the
// large part of p thus divide no new value unless they divide d, the row's g or the column's b,
// and the gcd with p is then found from the small primes alone, each a product and a compare.
Cell IntegerTableau::reduce(I128 num, bool mayShareLarge) const {
    if (num == 0) return Cell{};
    U128 x = magnitude(num), quotient = 1;  // the inverse of the factors taken off, mod 2^128
    const int twos = std::min(lowZeros(x), twos_);
    x >>= twos;
    for (const SmallPrime &s : small_) {
        for (int k = 0; k < s.exponent; k++) {
            const U128 y = x * s.inverse;
            if (y > s.bound) break;
            x = y;
            quotient *= s.inverse;
        }
    }
    U128 den = (den_ >> twos) * quotient;  // exact: the factors taken divide den_
    if (mayShareLarge && large_ != 1) {
        const U128 g = partsGcd(x, large_);
        if (g != 1) {
            x /= g;
            den /= g;
        }
    }
    return Cell::ofParts(x, den, num < 0);
}

void IntegerTableau::writePivotRow(std::vector<Cell> &cells) const {
    const I128 *row = &values_[r_ * cols_];
    for (uint64_t j = 0; j < cols_; j++)
        if (row[j] != 0) cells[r_ * cols_ + j] = reduce(row[j], columnShares_[j]);
}

bool IntegerTableau::writeRow(uint64_t i, std::vector<Cell> &cells) const {
    if (before_[i * cols_ + c_] == 0) return false;
    const I128 *row = &values_[i * cols_], *pivotRow = &values_[r_ * cols_];
    for (uint64_t j = 0; j < cols_; j++)
        if (pivotRow[j] != 0) cells[i * cols_ + j] = reduce(row[j], largeShared_ || rowShares_[i] || columnShares_[j]);
    return true;
}

}  // namespace lp
