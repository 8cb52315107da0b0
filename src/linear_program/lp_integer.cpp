#include "lp_integer.h"

#include <algorithm>
#include <bit>

#include "nat/words.h"

namespace lp {
namespace {

// A natural of N words, least significant first.
template <int N>
struct Fixed {
    uint64_t w[N] = {};
};

template <int N>
bool isZero(const Fixed<N> &a) {
    for (int i = 0; i < N; i++)
        if (a.w[i]) return false;
    return true;
}

template <int N>
bool isOne(const Fixed<N> &a) {
    for (int i = 1; i < N; i++)
        if (a.w[i]) return false;
    return a.w[0] == 1;
}

template <int N>
bool equal(const Fixed<N> &a, const Fixed<N> &b) {
    for (int i = 0; i < N; i++)
        if (a.w[i] != b.w[i]) return false;
    return true;
}

template <int N>
bool less(const Fixed<N> &a, const Fixed<N> &b) {
    for (int i = N; i-- > 0;)
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
    return false;
}

template <int N>
int bitLength(const Fixed<N> &a) {
    for (int i = N; i-- > 0;)
        if (a.w[i]) return 64 * i + 64 - std::countl_zero(a.w[i]);
    return 0;
}

// The trailing zero bits of a > 0.
template <int N>
int lowZeros(const Fixed<N> &a) {
    for (int i = 0; i < N; i++)
        if (a.w[i]) return 64 * i + std::countr_zero(a.w[i]);
    return 64 * N;
}

// a >> s for s below 64 N, on the low M words of the result.
template <int M, int N>
Fixed<M> shiftedDown(const Fixed<N> &a, int s) {
    Fixed<M> r;
    const int words = s / 64, bits = s % 64;
    for (int i = 0; i < M && i + words < N; i++) {
        const uint64_t high = i + words + 1 < N ? a.w[i + words + 1] : 0;
        r.w[i] = bits ? (a.w[i + words] >> bits) | (high << (64 - bits)) : a.w[i + words];
    }
    return r;
}

// The words of a up to its highest that is not 0: the values of three words mostly fit two.
template <int N>
int usedWords(const Fixed<N> &a) {
    int n = N;
    while (n > 0 && a.w[n - 1] == 0) n--;
    return n;
}

template <int N>
Fixed<2 * N> product(const Fixed<N> &a, const Fixed<N> &b) {
    Fixed<2 * N> r;
    const int nb = usedWords(b);
    for (int i = 0; i < N; i++) {
        if (a.w[i] == 0) continue;
        uint64_t carry = 0;
        for (int j = 0; j < nb; j++) {
            const U128 p = U128(a.w[i]) * b.w[j] + r.w[i + j] + carry;
            r.w[i + j] = uint64_t(p);
            carry = uint64_t(p >> 64);
        }
        r.w[i + nb] = carry;
    }
    return r;
}

// a b modulo 2^(64 N).
template <int N>
Fixed<N> lowProduct(const Fixed<N> &a, const Fixed<N> &b) {
    Fixed<N> r;
    const int nb = usedWords(b);
    for (int i = 0; i < N; i++) {
        if (a.w[i] == 0) continue;
        uint64_t carry = 0;
        for (int j = 0; j < nb && i + j < N; j++) {
            const U128 p = U128(a.w[i]) * b.w[j] + r.w[i + j] + carry;
            r.w[i + j] = uint64_t(p);
            carry = uint64_t(p >> 64);
        }
        if (i + nb < N) r.w[i + nb] = carry;
    }
    return r;
}

template <int N>
Fixed<N> plus(const Fixed<N> &a, const Fixed<N> &b) {
    Fixed<N> r;
    uint64_t carry = 0;
    for (int i = 0; i < N; i++) {
        const U128 s = U128(a.w[i]) + b.w[i] + carry;
        r.w[i] = uint64_t(s);
        carry = uint64_t(s >> 64);
    }
    return r;
}

// a - b for a >= b.
template <int N>
Fixed<N> minus(const Fixed<N> &a, const Fixed<N> &b) {
    Fixed<N> r;
    uint64_t borrow = 0;
    for (int i = 0; i < N; i++) {
        const U128 d = U128(a.w[i]) - b.w[i] - borrow;
        r.w[i] = uint64_t(d);
        borrow = uint64_t(d >> 64) != 0;
    }
    return r;
}

// 1 / a modulo 2^(64 N) for an odd a: Newton's steps double the correct low bits from the
// three that a itself gives.
template <int N>
Fixed<N> inverse(const Fixed<N> &a) {
    Fixed<N> x = a, two;
    two.w[0] = 2;
    for (int bits = 3; bits < 64 * N; bits *= 2) x = lowProduct(x, minus(two, lowProduct(a, x)));
    return x;
}

template <int N>
Fixed<N> fixedOf(U128 v) {
    Fixed<N> r;
    r.w[0] = uint64_t(v);
    if (N > 1) r.w[1] = uint64_t(v >> 64);
    return r;
}

template <int N>
nat::Words wordsOf(const Fixed<N> &a) {
    nat::Words w(a.w, a.w + N);
    nat::binary::trim(w);
    return w;
}

template <int N>
Fixed<N> fixedOf(const nat::Words &w) {
    Fixed<N> r;
    for (size_t i = 0; i < w.size() && i < size_t(N); i++) r.w[i] = w[i];
    return r;
}

template <int N>
bool fitsTwoWords(const Fixed<N> &a, U128 &v) {
    for (int i = 2; i < N; i++)
        if (a.w[i]) return false;
    v = (N > 1 ? U128(a.w[1]) << 64 : 0) | a.w[0];
    return true;
}

// gcd(a, b): in two words once the one that fits takes the other's remainder.
template <int N>
Fixed<N> gcdOf(const Fixed<N> &a, const Fixed<N> &b) {
    U128 x, y;
    const bool aFits = fitsTwoWords(a, x), bFits = fitsTwoWords(b, y);
    if (aFits && bFits) return fixedOf<N>(partsGcd(x, y));
    if (bFits && y != 0) return fixedOf<N>(partsGcd(wordsRemainder(a.w, N, y, nullptr), y));
    if (aFits && x != 0) return fixedOf<N>(partsGcd(wordsRemainder(b.w, N, x, nullptr), x));
    return fixedOf<N>(nat::binary::gcd(wordsOf(a), wordsOf(b)));
}

// a / d for a d that divides it.
template <int N>
Fixed<N> exactQuotient(const Fixed<N> &a, const Fixed<N> &d) {
    U128 x, y;
    if (!fitsTwoWords(d, y)) {
        nat::Words q, rest;
        nat::binary::divmod(wordsOf(a), wordsOf(d), q, rest);
        return fixedOf<N>(q);
    }
    if (fitsTwoWords(a, x)) return fixedOf<N>(x / y);
    Fixed<N> q;
    wordsRemainder(a.w, N, y, q.w);
    return q;
}

constexpr unsigned char kOddSmallPrimes[] = {3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,
                                             53,  59,  61,  67,  71,  73,  79,  83,  89,  97,  101, 103, 107, 109,
                                             113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173, 179, 181, 191,
                                             193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251};

}  // namespace

template <int K>
class IntegerTableau::Road {
  public:
    static constexpr int kValueBits = 64 * K - 3;  // keeps every sum of two products in 2K words

    // A value's magnitude with its sign in the top bit, which the bound leaves free: the
    // tableau walked at every pivot keeps to its words.
    class Value {
      public:
        Value() = default;
        Value(const Fixed<K> &magnitude, bool negative) : packed(magnitude) {
            if (negative) packed.w[K - 1] |= kSign;
        }
        Fixed<K> magnitude() const {
            Fixed<K> m = packed;
            m.w[K - 1] &= ~kSign;
            return m;
        }
        bool negative() const { return (packed.w[K - 1] & kSign) != 0; }
        bool isZero() const { return lp::isZero(packed); }  // a 0 is never signed

      private:
        static constexpr uint64_t kSign = uint64_t(1) << 63;
        Fixed<K> packed;
    };

    uint64_t rows = 0, cols = 0, r = 0, c = 0;
    std::vector<Value> values, before;  // now and before the last pivot
    Fixed<K> den = fixedOf<K>(1);

    template <int J>
    void takeFrom(const Road<J> &narrow) {
        rows = narrow.rows;
        cols = narrow.cols;
        values.resize(narrow.values.size());
        for (size_t k = 0; k < values.size(); k++) {
            const Fixed<J> m = narrow.values[k].magnitude();
            Fixed<K> wide;
            for (int i = 0; i < J; i++) wide.w[i] = m.w[i];
            values[k] = Value(wide, narrow.values[k].negative());
        }
        for (int i = 0; i < J; i++) den.w[i] = narrow.den.w[i];
        before.assign(values.size(), Value{});
        rowShares.assign(rows, false);
        columnShares.assign(cols, false);
    }

    bool pivot(uint64_t pr, uint64_t pc) {
        const Value &pv = values[pr * cols + pc];
        if (pv.negative() || pv.isZero()) return false;
        const Fixed<K> p = pv.magnitude();
        // the old denominator 2^shift odd, divided by the odd part's inverse
        const int shift = lowZeros(den), denBits = bitLength(den);
        const Fixed<K> oddInverse = inverse(shiftedDown<K>(den, shift));
        const Value *pivotRow = &values[pr * cols];
        for (uint64_t i = 0; i < rows; i++) {
            const Value *row = &values[i * cols];
            Value *next = &before[i * cols];
            if (i == pr) {
                std::copy(row, row + cols, next);
                continue;
            }
            const Fixed<K> gm = row[pc].magnitude();
            const bool gZero = row[pc].isZero(), gNegative = row[pc].negative();
            for (uint64_t j = 0; j < cols; j++) {
                const Value &a = row[j], &b = pivotRow[j];
                const bool bZero = b.isZero();
                if (a.isZero() && (gZero || bZero)) {
                    next[j] = Value{};
                    continue;
                }
                // t = p a - g b
                Fixed<2 * K> t = product(p, a.magnitude());
                bool negative = a.negative();
                if (!gZero && !bZero) {
                    const Fixed<2 * K> gb = product(gm, b.magnitude());
                    if ((gNegative != b.negative()) != negative) {
                        t = plus(t, gb);
                    } else if (less(t, gb)) {
                        t = minus(gb, t);
                        negative = !negative;
                    } else {
                        t = minus(t, gb);
                    }
                }
                const int length = bitLength(t);
                if (length == 0) {
                    next[j] = Value{};
                    continue;
                }
                if (length > denBits + kValueBits - 1) return false;  // |t| / d may pass the bound
                const Fixed<K> u = lowProduct(shiftedDown<K>(t, shift), oddInverse);
                if (bitLength(u) > kValueBits || !equal(product(u, den), t)) return false;
                next[j] = Value(u, negative);
            }
        }
        values.swap(before);
        r = pr;
        c = pc;
        noteDenominator(p);
        return true;
    }

    void writePivotRow(std::vector<Cell> &cells) const {
        const Value *row = &values[r * cols];
        for (uint64_t j = 0; j < cols; j++)
            if (!row[j].isZero()) cells[r * cols + j] = reduce(row[j], columnShares[j]);
    }

    bool writeRow(uint64_t i, std::vector<Cell> &cells) const {
        if (before[i * cols + c].isZero()) return false;
        const Value *row = &values[i * cols], *pivotRow = &values[r * cols];
        for (uint64_t j = 0; j < cols; j++)
            if (!pivotRow[j].isZero())
                cells[i * cols + j] = reduce(row[j], largeShared || rowShares[i] || columnShares[j]);
        return true;
    }

    // The new denominator p's factor 2^twos, its odd primes below 256 with their exponents,
    // inverses modulo 2^(64 K) and the bound a product by the inverse keeps within exactly for
    // a multiple; its large part, the rest; and where the large part's primes may divide a value.
    struct SmallPrime {
        Fixed<K> inverse, bound;
        int exponent;
    };
    int twos = 0;
    std::vector<SmallPrime> small;
    Fixed<K> large = fixedOf<K>(1);
    bool largeShared = false;                   // a prime of the large part divides the old denominator
    std::vector<bool> rowShares, columnShares;  // gcd(old a_ic or a_rj, large part) > 1

    // a mod q for a small q, and a / q.
    static uint64_t remainder(const Fixed<K> &a, uint64_t q, Fixed<K> *quotient) {
        U128 rest = 0;
        for (int i = K; i-- > 0;) {
            const U128 x = (rest << 64) | a.w[i];
            if (quotient) quotient->w[i] = uint64_t(x / q);
            rest = x % q;
        }
        return uint64_t(rest);
    }

    void noteDenominator(const Fixed<K> &p) {
        const Fixed<K> oldDen = den;
        den = p;
        small.clear();
        twos = lowZeros(p);
        Fixed<K> rest = shiftedDown<K>(p, twos), allOnes;
        for (int i = 0; i < K; i++) allOnes.w[i] = ~uint64_t(0);
        for (const unsigned char q : kOddSmallPrimes) {
            if (remainder(rest, q, nullptr) != 0) continue;
            SmallPrime s{inverse(fixedOf<K>(q)), {}, 0};
            remainder(allOnes, q, &s.bound);
            while (remainder(rest, q, nullptr) == 0) remainder(rest, q, &rest), s.exponent++;
            small.push_back(s);
        }
        large = rest;
        const bool hasLarge = !isOne(large);
        largeShared = hasLarge && !isOne(gcdOf(large, oldDen));
        for (uint64_t i = 0; i < rows; i++) rowShares[i] = hasLarge && !isOne(gcdOf(before[i * cols + c].magnitude(), large));
        for (uint64_t j = 0; j < cols; j++) columnShares[j] = hasLarge && !isOne(gcdOf(values[r * cols + j].magnitude(), large));
    }

    // With a' d = p a - g b (the step's own identity, d the old denominator, p the new one): a
    // prime of p that divides a' and not d divides g b, so it divides g or b. The primes of the
    // large part of p thus divide no new value unless they divide d, the row's g or the
    // column's b, and the gcd with p is then found from its small primes alone, each a product
    // and a compare.
    Cell reduce(const Value &v, bool mayShareLarge) const {
        if (v.isZero()) return Cell{};
        const Fixed<K> magnitude = v.magnitude();
        const int shift = std::min(lowZeros(magnitude), twos);
        Fixed<K> x = shiftedDown<K>(magnitude, shift), taken = fixedOf<K>(1);  // inverse of what is taken off
        bool took = false;
        for (const SmallPrime &s : small) {
            for (int k = 0; k < s.exponent; k++) {
                const Fixed<K> y = lowProduct(x, s.inverse);
                if (less(s.bound, y)) break;
                x = y;
                taken = lowProduct(taken, s.inverse);
                took = true;
            }
        }
        // exact: what is taken divides den
        Fixed<K> d = shift == 0 ? den : shiftedDown<K>(den, shift);
        if (took) d = lowProduct(d, taken);
        if (mayShareLarge && !isOne(large)) {
            const Fixed<K> g = gcdOf(x, large);
            if (!isOne(g)) {
                x = exactQuotient(x, g);
                d = exactQuotient(d, g);
            }
        }
        U128 num, dd;
        if (fitsTwoWords(x, num) && fitsTwoWords(d, dd)) return Cell::ofParts(num, dd, v.negative());
        return Cell::ofWordParts(wordsOf(x), wordsOf(d), v.negative());
    }
};

IntegerTableau::IntegerTableau() = default;
IntegerTableau::~IntegerTableau() = default;

bool IntegerTableau::start(const std::vector<Cell> &cells, uint64_t rows, uint64_t cols) {
    wide_.reset();
    auto road = std::make_unique<Road<2>>();
    road->values.resize(cells.size());
    for (size_t k = 0; k < cells.size(); k++) {
        U128 num, den;
        if (!cells[k].parts(num, den) || den != 1 || bitLength(Fixed<2>{{uint64_t(num), uint64_t(num >> 64)}}) > 125) {
            narrow_.reset();
            return false;
        }
        road->values[k] = Road<2>::Value(Fixed<2>{{uint64_t(num), uint64_t(num >> 64)}}, cells[k].isNegative());
    }
    road->rows = rows;
    road->cols = cols;
    road->before.assign(cells.size(), {});
    road->rowShares.assign(rows, false);
    road->columnShares.assign(cols, false);
    narrow_ = std::move(road);
    return true;
}

bool IntegerTableau::pivot(uint64_t r, uint64_t c) {
    if (narrow_) {
        if (narrow_->pivot(r, c)) return true;
        wide_ = std::make_unique<Road<3>>();
        wide_->takeFrom(*narrow_);
        narrow_.reset();
    }
    return wide_ && wide_->pivot(r, c);
}

void IntegerTableau::writePivotRow(std::vector<Cell> &cells) const {
    if (narrow_) narrow_->writePivotRow(cells);
    else if (wide_) wide_->writePivotRow(cells);
}

bool IntegerTableau::writeRow(uint64_t i, std::vector<Cell> &cells) const {
    return narrow_ ? narrow_->writeRow(i, cells) : wide_ && wide_->writeRow(i, cells);
}

}  // namespace lp
