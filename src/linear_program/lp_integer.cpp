#include "lp_integer.h"

#include <algorithm>
#include <bit>
#include <cmath>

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

// The low M words of a.
template <int M, int N>
Fixed<M> lowWords(const Fixed<N> &a) {
    Fixed<M> r;
    for (int i = 0; i < M && i < N; i++) r.w[i] = a.w[i];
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

// 10^k for k = 0..77, all below 2^256.
struct TensInWords {
    Fixed<4> p[78];
    TensInWords() {
        p[0].w[0] = 1;
        for (int k = 1; k < 78; k++) {
            uint64_t carry = 0;
            for (int i = 0; i < 4; i++) {
                const U128 x = U128(p[k - 1].w[i]) * 10 + carry;
                p[k].w[i] = uint64_t(x);
                carry = uint64_t(x >> 64);
            }
        }
    }
};
const TensInWords kTensInWords;

// The decimal digits of a > 0 (of at most four words): 10^(d - 1) <= 2^(bits - 1) <= a for
// the first d, then a compare or two.
template <int N>
size_t decimalDigits(const Fixed<N> &a) {
    static_assert(N <= 4);
    Fixed<4> wide;
    for (int i = 0; i < N; i++) wide.w[i] = a.w[i];
    const int bits = bitLength(wide);
    size_t d = size_t((bits - 1) * 1233 >> 12) + 1;
    while (d < 78 && !less(wide, kTensInWords.p[d])) d++;
    return d;
}

// a b for a of N words and b of two, in N + 2 words.
template <int N>
Fixed<N + 2> productByParts(const Fixed<N> &a, U128 b) {
    const Fixed<N + 2> wideA = [&] {
        Fixed<N + 2> r;
        for (int i = 0; i < N; i++) r.w[i] = a.w[i];
        return r;
    }();
    Fixed<N + 2> wideB;
    wideB.w[0] = uint64_t(b);
    wideB.w[1] = uint64_t(b >> 64);
    return lowProduct(wideA, wideB);
}

// 10^k for k = 0..38 in two words.
U128 tenToThe(size_t k) {
    U128 t = 1;
    for (size_t i = 0; i < k; i++) t *= 10;
    return t;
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
    // Row i's values are those of the tableau times scales[i]: a row of fractions starts
    // multiplied by the lcm of its denominators, and keeps that factor until it is a pivot
    // row, whose division by the pivot takes it off. The integers are then those of the
    // program of scaled rows, whose values are the same but in those rows; the basis
    // determinant of that program divides every step's sum as for any program of integers.
    std::vector<uint64_t> scales;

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
        scales = narrow.scales;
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
                // d divides t: every value of the tableau times the basis determinant is an
                // integer (a minor of the first tableau, by Cramer's rule), so t = d u' for the
                // new value u'. Within the bound, the product by d's inverse modulo 2^(64 K)
                // is that u'.
                if (length > denBits + kValueBits - 1) return false;  // |t| / d may pass the bound
                const Fixed<K> u = lowProduct(shift == 0 ? lowWords<K>(t) : shiftedDown<K>(t, shift), oddInverse);
                if (bitLength(u) > kValueBits) return false;
                next[j] = Value(u, negative);
            }
        }
        values.swap(before);
        r = pr;
        c = pc;
        scales[pr] = 1;
        noteDenominator(p);
        return true;
    }

    void writePivotRow(CellSink &sink) const {
        const Value *row = &values[r * cols];
        prepareDecimals(sink);
        for (uint64_t j = 0; j < cols; j++)
            if (!row[j].isZero()) write(sink, r, j, columnShares[j]);
    }

    bool writeRow(uint64_t i, CellSink &sink) const {
        if (before[i * cols + c].isZero()) return false;
        const Value *pivotRow = &values[r * cols];
        prepareDecimals(sink);
        for (uint64_t j = 0; j < cols; j++)
            if (!pivotRow[j].isZero()) write(sink, i, j, rowShares[i] || columnShares[j]);
        return true;
    }

    void write(CellSink &sink, uint64_t i, uint64_t j, bool mayShareLarge) const {
        const Value &v = values[i * cols + j];
        if (scales[i] != 1) {
            uint64_t length;
            const DecimalRule *rule;
            if (!sink.wantsValue(i, j) && !sink.fractions && sink.places <= 37 && decimals.ready &&
                (rule = scaledRule(scales[i])) && decimalLength(v, *rule, length)) {
                sink.putLength(i, j, length);
                return;
            }
            sink.put(i, j, scaledReduce(v, mayShareLarge, scales[i]));
            return;
        }
        if (!sink.wantsValue(i, j)) {
            uint64_t length;
            if (sink.fractions) {
                sink.putLength(i, j, fractionLength(v, mayShareLarge));
                return;
            }
            if (sink.places <= 37 && decimals.ready && decimalLength(v, decimals, length)) {
                sink.putLength(i, j, length);
                return;
            }
        }
        sink.put(i, j, reduce(v, mayShareLarge));
    }

    // The length of the fraction text of v / den, in a row of factor 1: its numerator as
    // reduceParts takes it, its denominator's digits by what was taken off, a power of 2 and a
    // product of small primes, of which a pivot meets few: each one's digits are found once
    // (takenDigits), and the cell's own denominator is never made.
    uint64_t fractionLength(const Value &v, bool mayShareLarge) const {
        if (v.isZero()) return 1;
        Fixed<K> x, d;
        if (mayShareLarge && !isOne(large)) {
            reduceParts(v, mayShareLarge, x, d);
            return textLength(v, x, d);
        }
        const Fixed<K> magnitude = v.magnitude();
        const int shift = std::min(lowZeros(magnitude), twos);
        x = shift == 0 ? magnitude : shiftedDown<K>(magnitude, shift);
        uint64_t takenOdd = 1;
        for (const SmallPrime &s : small) {
            if (!divides(s, x)) continue;
            for (int k = 0; k < s.exponent; k++) {
                const Fixed<K> y = lowProduct(x, s.inverse);
                if (less(s.bound, y)) break;
                x = y;
                if (takenOdd > ~uint64_t(0) / s.prime) {  // past a word: the whole road
                    reduceParts(v, mayShareLarge, x, d);
                    return textLength(v, x, d);
                }
                takenOdd *= s.prime;
            }
        }
        return (v.negative() ? 1 : 0) + decimalDigits(x) + takenDenominatorLength(shift, takenOdd);
    }

    // "|" and the digits of den / (2^shift takenOdd), or nothing where that is 1.
    size_t takenDenominatorLength(int shift, uint64_t takenOdd) const {
        if (shift == 0 && takenOdd == 1) return isOne(den) ? 0 : 1 + denDigits;
        for (const TakenDigits &t : takenDigits)
            if (t.shift == shift && t.takenOdd == takenOdd) return t.length;
        Fixed<K> d = shift == 0 ? den : shiftedDown<K>(den, shift);
        if (takenOdd != 1) remainder(d, takenOdd, &d);  // exact: what is taken divides den
        const size_t length = isOne(d) ? 0 : 1 + decimalDigits(d);
        if (takenDigits.size() < kMostTakenDigits) takenDigits.push_back({takenOdd, shift, length});
        return length;
    }
    struct TakenDigits {
        uint64_t takenOdd;
        int shift;
        size_t length;
    };
    static constexpr size_t kMostTakenDigits = 64;
    mutable std::vector<TakenDigits> takenDigits;  // of the current den

    uint64_t textLength(const Value &v, const Fixed<K> &x, const Fixed<K> &d) const {
        if (v.isZero()) return 1;
        const size_t dDigits = equal(d, den) ? denDigits : decimalDigits(d);
        return (v.negative() ? 1 : 0) + decimalDigits(x) + (isOne(d) ? 0 : 1 + dDigits);
    }

    // For the decimals of the denominator den = 2^a 5^b m, m prime to 10: a, b, and m's
    // inverse modulo 2^(64 K) with the bound within which a product by it is exact (den and
    // the places change from one pivot to the next).
    struct DecimalRule {
        Fixed<K> den, mInverse, mBound;
        int twos = 0, fives = 0;
        size_t places = 0;
        U128 scale = 0, shownLess = 0;  // 10^(places + 1), and that less 5
        int farBits = 0;                // 2^farBits <= 2 10^places
        bool ready = false;
    };
    mutable DecimalRule decimals;
    // The same for den times a row's factor, for the few factors of the rows not yet pivot
    // rows, while that product keeps to K words.
    mutable std::vector<std::pair<uint64_t, DecimalRule>> scaledDecimals;

    void prepareDecimals(const CellSink &sink) const {
        if (sink.fractions || sink.places > 37 || (decimals.ready && equal(decimals.den, den) && decimals.places == sink.places))
            return;
        makeRule(decimals, den, sink.places);
        scaledDecimals.clear();
    }

    // The rule of den times `scale`, or none.
    const DecimalRule *scaledRule(uint64_t scale) const {
        for (const auto &[factor, rule] : scaledDecimals)
            if (factor == scale) return &rule;
        const Fixed<K + 2> product = productByParts(den, scale);
        if (scaledDecimals.size() >= 8 || product.w[K] != 0 || product.w[K + 1] != 0) return nullptr;
        scaledDecimals.emplace_back(scale, DecimalRule{});
        makeRule(scaledDecimals.back().second, lowWords<K>(product), decimals.places);
        return &scaledDecimals.back().second;
    }

    static void makeRule(DecimalRule &rule, const Fixed<K> &den, size_t places) {
        rule.den = den;
        rule.places = places;
        rule.twos = lowZeros(den);
        Fixed<K> m = shiftedDown<K>(den, rule.twos), allOnes;
        rule.fives = 0;
        while (remainder(m, 5, nullptr) == 0) remainder(m, 5, &m), rule.fives++;
        rule.mInverse = inverse(m);
        for (int i = 0; i < K; i++) allOnes.w[i] = ~uint64_t(0);
        rule.mBound = quotientFloor(allOnes, m);
        rule.scale = tenToThe(places + 1);
        rule.shownLess = rule.scale - 5;
        rule.farBits = 0;
        for (U128 t = 2 * tenToThe(places); t > 1; t >>= 1) rule.farBits++;
        rule.ready = true;
    }

    // floor(a / m), once a pivot.
    static Fixed<K> quotientFloor(const Fixed<K> &a, const Fixed<K> &m) {
        nat::Words q, rest;
        nat::binary::divmod(wordsOf(a), wordsOf(m), q, rest);
        return fixedOf<K>(q);
    }

    // The length of v's decimal rounded at the places as Cell::roundedLength counts it, from
    // |v| = n / den without reducing it: the quotient and rest of n by den give the whole and
    // the rounding (the rest's ratio to den is the reduced one's); the decimal ends within the
    // places only where m divides n, and then after max(a', b') places, a' and b' what is
    // left of a and b once n's factors 2 and 5 are taken off. False for a whole past 2^60.
    static bool decimalLength(const Value &v, const DecimalRule &rule, uint64_t &length) {
        const Fixed<K> &den = rule.den;
        const size_t places = rule.places;
        if (v.isZero()) {
            length = 1;
            return true;
        }
        const Fixed<K> n = v.magnitude();
        // the whole: 0 below den, else from the quotient of the leading 64 bits of each in
        // doubles, set right by at most a few steps
        Fixed<K + 2> wideN, wideDen;
        for (int i = 0; i < K; i++) wideN.w[i] = n.w[i], wideDen.w[i] = den.w[i];
        uint64_t whole = 0;
        Fixed<K + 2> taken;
        if (!less(n, den)) {
            const int nBits = bitLength(n), dBits = bitLength(den);
            if (nBits - dBits > 40) return false;
            const int nShift = std::max(nBits - 64, 0), dShift = std::max(dBits - 64, 0);
            const double estimate = std::ldexp(double(shiftedDown<1>(n, nShift).w[0]) / double(shiftedDown<1>(den, dShift).w[0]),
                                               nShift - dShift);
            whole = uint64_t(estimate);
            taken = productByParts(den, whole);
            for (int step = 0; less(wideN, taken); step++) {
                if (step == 4 || whole == 0) return false;
                whole--;
                taken = minus(taken, wideDen);
            }
        }
        Fixed<K + 2> rest = minus(wideN, taken);
        for (int step = 0; !less(rest, wideDen); step++) {
            if (step == 4) return false;
            whole++;
            rest = minus(rest, wideDen);
        }
        const size_t sign = v.negative() ? 1 : 0;
        if (isZero(rest)) {
            length = sign + digitsOfWhole(whole);
            return true;
        }
        if (!less(rule.mBound, lowProduct(n, rule.mInverse))) {  // m divides n: the decimal ends
            int twos = rule.twos - std::min(rule.twos, lowZeros(n)), fives = rule.fives;
            Fixed<K> rest5 = n;
            while (fives > 0 && remainder(rest5, 5, nullptr) == 0) remainder(rest5, 5, &rest5), fives--;
            const size_t ends = size_t(std::max(twos, fives));
            if (ends <= places) {
                length = sign + digitsOfWhole(whole) + 1 + ends;
                return true;
            }
        }
        // the last place rounded half up: it carries into the whole where
        // rest 10^(places + 1) >= den (10^(places + 1) - 5), never where rest < den (1 - 2^-farBits)
        Fixed<K> restK;
        for (int i = 0; i < K; i++) restK.w[i] = rest.w[i];
        const Fixed<K> margin = minus(den, shiftedDown<K>(den, rule.farBits));
        Fixed<K> restPlusOne = plus(restK, fixedOf<K>(1));
        const bool farBelow = less(restPlusOne, margin);
        if (!farBelow && !less(productByParts(restK, rule.scale), productByParts(den, rule.shownLess))) whole++;
        length = sign + digitsOfWhole(whole) + (places == 0 ? 0 : 1 + places);
        return true;
    }

    static size_t digitsOfWhole(uint64_t whole) {
        size_t d = 1;
        for (uint64_t t = whole; t >= 10; t /= 10) d++;
        return d;
    }

    // By the gcd with the whole denominator: a value that the last pivot left as it was may
    // share any prime of it.
    Cell value(uint64_t i, uint64_t j) const {
        const Value &v = values[i * cols + j];
        if (v.isZero()) return Cell{};
        if (scales[i] != 1) {  // over den times the row's factor, in words
            const nat::Words x = wordsOf(v.magnitude()), d = nat::binary::mul(wordsOf(den), nat::Words{scales[i]});
            const nat::Words g = nat::binary::gcd(x, d);
            nat::Words xq, dq, rest;
            nat::binary::divmod(x, g, xq, rest);
            nat::binary::divmod(d, g, dq, rest);
            return Cell::ofWordParts(std::move(xq), std::move(dq), v.negative());
        }
        Fixed<K> x = v.magnitude(), d = den;
        const Fixed<K> g = gcdOf(x, d);
        if (!isOne(g)) {
            x = exactQuotient(x, g);
            d = exactQuotient(d, g);
        }
        U128 num, dd;
        if (fitsTwoWords(x, num) && fitsTwoWords(d, dd)) return Cell::ofParts(num, dd, v.negative());
        return Cell::ofWordParts(wordsOf(x), wordsOf(d), v.negative());
    }

    // The new denominator p's factor 2^twos, its odd primes below 256 with their exponents,
    // inverses modulo 2^(64 K) and the bound a product by the inverse keeps within exactly for
    // a multiple; its large part, the rest; and where the large part's primes may divide a value.
    struct SmallPrime {
        Fixed<K> inverse, bound;
        int exponent;
        uint64_t prime;
        // 2^(64 i) mod q for each word i, and q's inverse modulo 2^64 with the bound within
        // which a product by it is exact: a test for q | a on one word (see divides)
        uint64_t wordRests[K], inverse64, bound64;
    };
    size_t denDigits = 1;  // of den

    // Whether q | a: the sum of a's words each times its rest is a's rest, folded into one
    // word, then one product and a compare.
    static bool divides(const SmallPrime &s, const Fixed<K> &a) {
        U128 sum = 0;
        for (int i = 0; i < K; i++) sum += U128(a.w[i]) * s.wordRests[i];  // below 2^(66 + 8)
        U128 folded = U128(uint64_t(sum)) + U128(uint64_t(sum >> 64)) * s.wordRests[1];
        if (folded >> 64) folded = U128(uint64_t(folded)) + s.wordRests[1];  // below 2^64 then
        return uint64_t(folded) * s.inverse64 <= s.bound64;
    }
    int twos = 0;
    std::vector<SmallPrime> small;
    Fixed<K> large = fixedOf<K>(1);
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
        den = p;
        small.clear();
        takenDigits.clear();
        twos = lowZeros(p);
        Fixed<K> rest = shiftedDown<K>(p, twos), allOnes;
        for (int i = 0; i < K; i++) allOnes.w[i] = ~uint64_t(0);
        for (const unsigned char q : kOddSmallPrimes) {
            if (remainder(rest, q, nullptr) != 0) continue;
            SmallPrime s{inverse(fixedOf<K>(q)), {}, 0, q, {}, 0, 0};
            remainder(allOnes, q, &s.bound);
            U128 wordRest = 1;
            for (int i = 0; i < K; i++, wordRest = (wordRest << 64) % q) s.wordRests[i] = uint64_t(wordRest);
            s.inverse64 = inverse(fixedOf<1>(q)).w[0];
            s.bound64 = ~uint64_t(0) / q;
            while (remainder(rest, q, nullptr) == 0) remainder(rest, q, &rest), s.exponent++;
            small.push_back(s);
        }
        large = rest;
        denDigits = decimalDigits(den);
        markSharing(rowShares, [&](uint64_t i) { return before[i * cols + c]; });
        markSharing(columnShares, [&](uint64_t j) { return values[r * cols + j]; });
    }

    // shares[k] := whether the value at(k) shares a prime with the large part. Only values that
    // are not 0 are read by the writes (a row whose g is 0 keeps its values, a column whose b is
    // 0 its own). The product of the values modulo the large part being prime to it, as it
    // mostly is, says at once that each is: a gcd a row and a column a pivot cost more than the
    // pivot's other work at 120 constraints.
    template <typename At>
    void markSharing(std::vector<bool> &shares, At at) const {
        std::fill(shares.begin(), shares.end(), false);
        if (isOne(large)) return;
        U128 modulus;
        if (fitsTwoWords(large, modulus)) {
            U128 product = 1;
            for (size_t k = 0; k < shares.size() && product != 0; k++) {
                const Value &v = at(k);
                if (v.isZero()) continue;
                const Fixed<K> m = v.magnitude();
                const Fixed<4> wide = product2(product, wordsRemainder(m.w, K, modulus, nullptr));
                product = wordsRemainder(wide.w, 4, modulus, nullptr);
            }
            if (product != 0 && partsGcd(product, modulus) == 1) return;
        }
        for (size_t k = 0; k < shares.size(); k++) {
            const Value &v = at(k);
            shares[k] = !v.isZero() && !isOne(gcdOf(v.magnitude(), large));
        }
    }

    // a b of two two-word values, in four words.
    static Fixed<4> product2(U128 a, U128 b) { return product(fixedOf<2>(a), fixedOf<2>(b)); }

    // With a' d = p a - g b (the step's own identity, d the old denominator, p the new one): a
    // prime of p that divides a' divides a' d, and so g b: it divides g or b, whatever d. The
    // primes of the large part of p thus divide no new value unless they divide the row's g or
    // the column's b, and the gcd with p is then found from its small primes alone, each a
    // product and a compare.
    Cell reduce(const Value &v, bool mayShareLarge) const {
        if (v.isZero()) return Cell{};
        Fixed<K> x, d;
        reduceParts(v, mayShareLarge, x, d);
        U128 num, dd;
        if (fitsTwoWords(x, num) && fitsTwoWords(d, dd)) return Cell::ofParts(num, dd, v.negative());
        return Cell::ofWordParts(wordsOf(x), wordsOf(d), v.negative());
    }

    // v / (den scale) in lowest terms: x / d = |v| / den in lowest terms first, by the step's
    // own identity as for any row (it holds for the scaled program's integers), and as x is
    // prime to d, gcd(x, d scale) = gcd(x, scale).
    Cell scaledReduce(const Value &v, bool mayShareLarge, uint64_t scale) const {
        if (v.isZero()) return Cell{};
        Fixed<K> x, d;
        reduceParts(v, mayShareLarge, x, d);
        const uint64_t h = uint64_t(partsGcd(remainder(x, scale, nullptr), scale));
        if (h != 1) remainder(x, h, &x);
        const Fixed<K + 2> wideD = productByParts(d, scale / h);
        U128 num, dd;
        if (fitsTwoWords(x, num) && fitsTwoWords(wideD, dd)) return Cell::ofParts(num, dd, v.negative());
        return Cell::ofWordParts(wordsOf(x), wordsOf(wideD), v.negative());
    }

    // |v| / den in lowest terms, x / d, for a v that is not 0.
    void reduceParts(const Value &v, bool mayShareLarge, Fixed<K> &x, Fixed<K> &d) const {
        if (v.isZero()) {
            x = Fixed<K>{};
            d = fixedOf<K>(1);
            return;
        }
        const Fixed<K> magnitude = v.magnitude();
        const int shift = std::min(lowZeros(magnitude), twos);
        Fixed<K> taken = fixedOf<K>(1);  // inverse of what is taken off
        x = shift == 0 ? magnitude : shiftedDown<K>(magnitude, shift);
        bool took = false;
        for (const SmallPrime &s : small) {
            if (!divides(s, x)) continue;
            for (int k = 0; k < s.exponent; k++) {
                const Fixed<K> y = lowProduct(x, s.inverse);
                if (less(s.bound, y)) break;
                x = y;
                taken = lowProduct(taken, s.inverse);
                took = true;
            }
        }
        // exact: what is taken divides den
        d = shift == 0 ? den : shiftedDown<K>(den, shift);
        if (took) d = lowProduct(d, taken);
        if (mayShareLarge && !isOne(large)) {
            const Fixed<K> g = gcdOf(x, large);
            if (!isOne(g)) {
                x = exactQuotient(x, g);
                d = exactQuotient(d, g);
            }
        }
    }
};

IntegerTableau::IntegerTableau() = default;
IntegerTableau::~IntegerTableau() = default;

bool IntegerTableau::start(const std::vector<Cell> &cells, uint64_t rows, uint64_t cols) {
    wide_.reset();
    narrow_.reset();
    if (cells.size() != rows * cols) return false;
    auto road = std::make_unique<Road<2>>();
    road->values.resize(cells.size());
    road->scales.assign(rows, 1);
    constexpr U128 kMostScale = U128(1) << 62, kMostValue = (U128(1) << 125) - 1;
    for (uint64_t i = 0; i < rows; i++) {
        U128 scale = 1, num, den;
        for (uint64_t j = 0; j < cols; j++) {
            if (!cells[i * cols + j].parts(num, den) || den >= kMostScale) return false;
            scale = scale / partsGcd(scale, den) * den;  // below 2^124: no overflow
            if (scale >= kMostScale) return false;
        }
        road->scales[i] = uint64_t(scale);
        for (uint64_t j = 0; j < cols; j++) {
            cells[i * cols + j].parts(num, den);
            const U128 factor = scale / den;
            if (num > kMostValue / factor) return false;
            const U128 v = num * factor;
            road->values[i * cols + j] = Road<2>::Value(Fixed<2>{{uint64_t(v), uint64_t(v >> 64)}}, cells[i * cols + j].isNegative());
        }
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

namespace {

// Into the cells of a tableau of `cols` columns, row by row.
class VectorSink final : public CellSink {
  public:
    VectorSink(std::vector<Cell> &cells, uint64_t cols) : cells(cells), cols(cols) {}
    void put(uint64_t i, uint64_t j, Cell &&value) override { cells[i * cols + j] = std::move(value); }

  private:
    std::vector<Cell> &cells;
    uint64_t cols;
};

}  // namespace

void IntegerTableau::writePivotRow(CellSink &sink) const {
    if (narrow_) narrow_->writePivotRow(sink);
    else if (wide_) wide_->writePivotRow(sink);
}

bool IntegerTableau::writeRow(uint64_t i, CellSink &sink) const {
    return narrow_ ? narrow_->writeRow(i, sink) : wide_ && wide_->writeRow(i, sink);
}

void IntegerTableau::writePivotRow(std::vector<Cell> &cells) const {
    VectorSink sink(cells, narrow_ ? narrow_->cols : wide_ ? wide_->cols : 0);
    writePivotRow(sink);
}

bool IntegerTableau::writeRow(uint64_t i, std::vector<Cell> &cells) const {
    VectorSink sink(cells, narrow_ ? narrow_->cols : wide_ ? wide_->cols : 0);
    return writeRow(i, sink);
}

Cell IntegerTableau::value(uint64_t i, uint64_t j) const {
    return narrow_ ? narrow_->value(i, j) : wide_ ? wide_->value(i, j) : Cell{};
}

void IntegerTableau::writeColumn(uint64_t j, std::vector<Cell> &cells) const {
    const uint64_t rows = narrow_ ? narrow_->rows : wide_ ? wide_->rows : 0;
    const uint64_t cols = narrow_ ? narrow_->cols : wide_ ? wide_->cols : 0;
    for (uint64_t i = 0; i < rows; i++) cells[i * cols + j] = value(i, j);
}

void IntegerTableau::writeAll(std::vector<Cell> &cells) const {
    const uint64_t cols = narrow_ ? narrow_->cols : wide_ ? wide_->cols : 0;
    for (uint64_t j = 0; j < cols; j++) writeColumn(j, cells);
}

}  // namespace lp
