// Determinants and adjugates of integer matrices whose values fit 128 bits, from residues
// modulo two or three primes below 2^62 in Montgomery form: a small matrix's values (those of
// typed decimals and digits up to some twenty rows) would take five primes or more below
// 2^26, each with its own elimination, and a join of five digits a value.
#include <algorithm>
#include <array>
#include <cmath>

#include "exact.h"
#include "exact_words.h"
#include "factoring/word_factor.h"
#include "nat/nat.h"
#include "nat/nat_int.h"
#include "nat/word_mod.h"
#include "stop_request.h"

namespace matrix_words {

namespace {

using u64 = uint64_t;
using Unsigned = unsigned __int128;

// Primes tried: three make 186 bits, past any bound that 128 bits hold; the others stand in for
// a prime that divides the determinant (which tells nothing of the adjugate).
constexpr size_t kTriedPrimes = 6, kJoinedPrimes = 3;

constexpr size_t kMaxWideDeterminantOrder = 32;

u64 widePrimeAt(size_t k) {
    static const std::array<u64, kTriedPrimes> primes = [] {
        std::array<u64, kTriedPrimes> found{};
        u64 candidate = (u64(1) << 62) - 1;
        for (u64 &p : found) {
            while (!ntheory::isPrimeWord(candidate)) candidate -= 2;
            p = candidate;
            candidate -= 2;
        }
        return found;
    }();
    return primes[k];
}

u64 minus(u64 a, u64 b, u64 p) { return a >= b ? a - b : a + (p - b); }

// a b / 2^64 mod p (ninv = -1/p mod 2^64): for p below 2^62 the sum of the high words stays
// below 2^63, so no 128-bit sum is needed (the low words cancel, carrying one unless both are
// zero)
struct Times {
    u64 p, ninv;
    u64 operator()(u64 a, u64 b) const {
        const Unsigned t = Unsigned(a) * b;
        const u64 low = u64(t), q = low * ninv;
        const u64 v = u64(t >> 64) + u64((Unsigned(q) * p) >> 64) + (low != 0);
        return v >= p ? v - p : v;
    }
};

// The cells modulo p in Montgomery form (r2 = R^2 mod p).
void residues(const std::vector<int64_t> &cells, const wordmod::Montgomery64 &mod, u64 r2, u64 *out) {
    const u64 p = mod.modulus();
    for (size_t k = 0; k < cells.size(); k++) {
        const int64_t v = cells[k];
        const u64 magnitude = v < 0 ? u64(0) - u64(v) : u64(v);
        const u64 r = magnitude < p ? magnitude : magnitude % p;
        out[k] = mod.mul(v < 0 && r != 0 ? p - r : r, r2);
    }
}

// The determinant modulo p (plain) of the n x n residues m (Montgomery form), 0 when m is
// singular there; with `inverse`, m becomes its inverse (Gauss-Jordan in place: column c of
// the inverse takes the place of the column each step clears), else m is left in pieces.
u64 eliminate(u64 *m, size_t n, const wordmod::Montgomery64 &mod, bool inverse, std::vector<size_t> &swapped) {
    // the modulus in locals: the rows' stores could otherwise alias the modulus's fields
    const u64 p = mod.modulus();
    const Times times{p, ~wordmod::inverseTwoPower<u64>(p) + 1};
    u64 det = mod.one();
    bool negative = false;
    swapped.assign(n, 0);
    for (size_t c = 0; c < n; c++) {
        engineStopPoint();
        size_t pivot = c;
        while (pivot < n && m[pivot * n + c] == 0) pivot++;
        if (pivot == n) return 0;
        swapped[c] = pivot;
        if (pivot != c) {
            for (size_t j = inverse ? 0 : c; j < n; j++) std::swap(m[c * n + j], m[pivot * n + j]);
            negative = !negative;
        }
        u64 *const row = m + c * n;
        const u64 value = row[c];
        det = mod.mul(det, value);
        // the pivot's inverse in Montgomery form
        // the pivot's inverse in Montgomery form (Euclid's divisions take fewer cycles than the
        // sixty dependent products of value^(p - 2))
        const u64 pivotInverse = mod.from(wordmod::inverse(times(value, 1), p));
        if (inverse) {
            row[c] = mod.one();
            for (size_t j = 0; j < n; j++) row[j] = times(row[j], pivotInverse);
            for (size_t r = 0; r < n; r++) {
                u64 *const other = m + r * n;
                const u64 f = other[c];
                if (r == c || f == 0) continue;
                other[c] = 0;
                for (size_t j = 0; j < n; j++) other[j] = minus(other[j], times(f, row[j]), p);
            }
        } else {
            for (size_t r = c + 1; r < n; r++) {
                u64 *const other = m + r * n;
                if (other[c] == 0) continue;
                const u64 f = times(other[c], pivotInverse);
                for (size_t j = c + 1; j < n; j++) other[j] = minus(other[j], times(f, row[j]), p);
            }
        }
    }
    // a row exchange of the steps is an exchange of columns of the inverse, undone last first
    if (inverse)
        for (size_t c = n; c-- > 0;)
            if (swapped[c] != c)
                for (size_t r = 0; r < n; r++) std::swap(m[r * n + c], m[r * n + swapped[c]]);
    const u64 plain = mod.mul(det, 1);
    return negative && plain != 0 ? p - plain : plain;
}

// The determinant modulo p (plain) of the n x n residues m (Montgomery form), m left in pieces.
// A column is cleared without dividing by its pivot: each row below becomes itself times the
// pivot less the pivot row times its cell, which multiplies the determinant by the pivot; those
// factors are divided out once at the end (Euclid's inverse a column took most of the time of a
// small matrix).
u64 determinantModulo(u64 *m, size_t n, const wordmod::Montgomery64 &mod) {
    const u64 p = mod.modulus(), ninv = ~wordmod::inverseTwoPower<u64>(p) + 1;
    const Times times{p, ninv};
    // a x - f y by one reduction of a x + (p - f) y: the sum stays below 2 p^2 < p 2^64, so the
    // reduction ends below 3p/2
    const auto difference = [p, ninv](u64 a, u64 x, u64 minusF, u64 y) {
        const Unsigned t = Unsigned(a) * x + Unsigned(minusF) * y;
        const u64 low = u64(t), q = low * ninv;
        const u64 v = u64(t >> 64) + u64((Unsigned(q) * p) >> 64) + (low != 0);
        return v >= p ? v - p : v;
    };
    u64 diagonal = mod.one(), scaled = mod.one();
    bool negative = false;
    for (size_t c = 0; c < n; c++) {
        engineStopPoint();
        size_t pivot = c;
        while (pivot < n && m[pivot * n + c] == 0) pivot++;
        if (pivot == n) return 0;
        if (pivot != c) {
            for (size_t j = c; j < n; j++) std::swap(m[c * n + j], m[pivot * n + j]);
            negative = !negative;
        }
        const u64 *const row = m + c * n;
        const u64 a = row[c];
        diagonal = times(diagonal, a);
        for (size_t r = c + 1; r < n; r++) {
            u64 *const other = m + r * n;
            const u64 f = other[c];
            if (f == 0) continue;
            scaled = times(scaled, a);
            const u64 minusF = p - f;
            for (size_t j = c + 1; j < n; j++) other[j] = difference(a, other[j], minusF, row[j]);
        }
    }
    // det * scaled = diagonal, scaled a product of pivots (none zero)
    const u64 det = times(diagonal, wordmod::inverse(times(scaled, 1), p));
    return negative && det != 0 ? p - det : det;
}

// Values in (-M/2, M/2] from their residues modulo the primes (at most three; M their
// product), by Garner's digits t_0 + t_1 p_0 + t_2 p_0 p_1, summed modulo 2^128: the values fit.
class WideJoin {
  public:
    explicit WideJoin(const std::vector<u64> &primes) : count_(primes.size()) {
        for (size_t k = 0; k < count_; k++) {
            p_[k] = primes[k];
            mods_[k] = wordmod::Montgomery64(primes[k]);
            product_ *= primes[k];
        }
        // p_0^-1 mod p_1, (p_0 p_1)^-1 mod p_2 and p_0 mod p_2 in Montgomery form
        if (count_ > 1) inverse1_ = mods_[1].from(wordmod::inverse(p_[0] % p_[1], p_[1]));
        if (count_ > 2) {
            const u64 p0 = p_[0] % p_[2], p1 = p_[1] % p_[2];
            p0Mod2_ = mods_[2].from(p0);
            inverse2_ = mods_[2].from(wordmod::inverse(u64(Unsigned(p0) * p1 % p_[2]), p_[2]));
        }
    }
    Wide value(const u64 *x) const {
        u64 t[kJoinedPrimes] = {x[0], 0, 0};
        if (count_ > 1) t[1] = mods_[1].mul(minus(x[1], t[0] % p_[1], p_[1]), inverse1_);
        if (count_ > 2) {
            // t_0 + t_1 p_0 modulo p_2
            const u64 low = t[0] % p_[2], high = mods_[2].mul(t[1] % p_[2], p0Mod2_);
            const u64 sum = low + high >= p_[2] ? low + high - p_[2] : low + high;
            t[2] = mods_[2].mul(minus(x[2], sum, p_[2]), inverse2_);
        }
        Unsigned v = 0;
        for (size_t k = count_; k-- > 0;) v = v * p_[k] + t[k];
        // past M/2 when the digits from the top pass the halves (p_k - 1) / 2
        bool past = false;
        for (size_t k = count_; k-- > 0;)
            if (t[k] != (p_[k] - 1) / 2) {
                past = t[k] > (p_[k] - 1) / 2;
                break;
            }
        return Wide(past ? v - product_ : v);
    }

  private:
    size_t count_;
    u64 p_[kJoinedPrimes] = {};
    wordmod::Montgomery64 mods_[kJoinedPrimes] = {wordmod::Montgomery64(3), wordmod::Montgomery64(3),
                                                  wordmod::Montgomery64(3)};
    u64 inverse1_ = 0, inverse2_ = 0, p0Mod2_ = 0;
    Unsigned product_ = 1;
};

// The value in (-M/2, M/2] of residues modulo any of the tried primes (M their product), in
// limbs: Garner's digits in Montgomery form, then Horner's rule on them.
value::Integer joinedInLimbs(const std::vector<u64> &primes, const std::vector<u64> &residues) {
    const size_t count = primes.size();
    std::vector<u64> t(count);
    for (size_t k = 0; k < count; k++) {
        const wordmod::Montgomery64 mod(primes[k]);
        const u64 p = primes[k];
        // x = t_0 + t_1 p_0 + ... + t_(k-1) p_0 ... p_(k-2) modulo p_k, plain, beside the product
        // p_0 ... p_(j-1) in Montgomery form (whose product with a plain value is plain)
        u64 x = 0, product = mod.one();
        for (size_t j = 0; j < k; j++) {
            const u64 term = mod.mul(product, t[j] % p);
            x = x + term >= p ? x + term - p : x + term;
            product = mod.mul(product, mod.from(primes[j] % p));
        }
        // t_k = (r_k - x) / (p_0 ... p_(k-1)) modulo p_k
        const u64 inverse = mod.from(wordmod::inverse(mod.mul(product, 1), p));
        t[k] = mod.mul(inverse, minus(residues[k] % p, x, p));
    }
    bool past = false;
    for (size_t k = count; k-- > 0;)
        if (t[k] != (primes[k] - 1) / 2) {
            past = t[k] > (primes[k] - 1) / 2;
            break;
        }
    nat::Nat value, total{1};
    for (size_t k = count; k-- > 0;) value = nat::add(nat::mul(value, nat::from_u64(primes[k])), nat::from_u64(t[k]));
    if (!past) return nat::make_int(std::move(value), false);
    for (u64 p : primes) total = nat::mul(total, nat::from_u64(p));
    return nat::make_int(nat::sub(total, value), true);
}

}  // namespace

bool wideDeterminant(const std::vector<int64_t> &cells, size_t n, value::Integer &det) {
    if (n < 2 || n > kMaxWideDeterminantOrder || cells.size() != n * n) return false;
    double adjugateBits = 0;
    const double bits = hadamardLog2(cells, n, adjugateBits);
    if (std::isinf(bits)) {  // a zero row
        det = value::Integer{};
        return true;
    }
    const double need = bits + 1 + matrix_exact::kBoundSlackBits;
    std::vector<u64> primes, residuesOf, m(n * n);
    double have = 0;
    for (size_t k = 0; have < need; k++) {
        if (k == kTriedPrimes) return false;
        const u64 p = widePrimeAt(k);
        const wordmod::Montgomery64 mod(p);
        residues(cells, mod, mod.from(mod.one()), m.data());
        primes.push_back(p);
        residuesOf.push_back(determinantModulo(m.data(), n, mod));
        have += std::log2(double(p));
    }
    det = joinedInLimbs(primes, residuesOf);
    return true;
}

WideRoad wideAdjugate(const std::vector<int64_t> &cells, size_t n, Wide &det, std::vector<Wide> *adjugate) {
    if (n < 2 || n > kMaxWideOrder || cells.size() != n * n) return WideRoad::NotInReach;
    double adjugateBits = 0;
    const double bits = hadamardLog2(cells, n, adjugateBits);
    if (std::isinf(bits)) {  // a zero row
        det = 0;
        return WideRoad::Singular;
    }
    if (!Garner::holds(bits)) return WideRoad::NotInReach;
    const double needDet = bits + 1 + matrix_exact::kBoundSlackBits,
                 needAdjugate = adjugateBits + 1 + matrix_exact::kBoundSlackBits;
    std::vector<u64> detPrimes, detResidues, adjugatePrimes, adjugateResidues, m(n * n);
    std::vector<size_t> swapped;
    double haveDet = 0, haveAdjugate = 0;
    bool detKnown = false;
    for (size_t k = 0; !detKnown || (adjugate != nullptr && haveAdjugate < needAdjugate); k++) {
        if (k == kTriedPrimes) return WideRoad::NotInReach;
        const u64 p = widePrimeAt(k);
        const wordmod::Montgomery64 mod(p);
        residues(cells, mod, mod.from(mod.one()), m.data());
        const bool inverse = adjugate != nullptr && haveAdjugate < needAdjugate;
        const u64 d = eliminate(m.data(), n, mod, inverse, swapped);
        if (!detKnown) {
            detPrimes.push_back(p);
            detResidues.push_back(d);
            haveDet += std::log2(double(p));
            if (haveDet >= needDet) {
                if (detPrimes.size() > kJoinedPrimes) return WideRoad::NotInReach;
                detKnown = true;
                det = WideJoin(detPrimes).value(detResidues.data());
                if (det == 0) return WideRoad::Singular;
            }
        }
        if (!inverse || d == 0) continue;
        // adj = det * inverse, the product leaving Montgomery form
        adjugatePrimes.push_back(p);
        for (size_t c = 0; c < n * n; c++) adjugateResidues.push_back(mod.mul(m[c], d));
        haveAdjugate += std::log2(double(p));
    }
    if (adjugate == nullptr) return WideRoad::Found;
    const size_t count = adjugatePrimes.size();
    if (count > kJoinedPrimes) return WideRoad::NotInReach;
    const WideJoin join(adjugatePrimes);
    adjugate->resize(n * n);
    u64 x[kJoinedPrimes];
    for (size_t c = 0; c < n * n; c++) {
        for (size_t k = 0; k < count; k++) x[k] = adjugateResidues[k * n * n + c];
        (*adjugate)[c] = join.value(x);
    }
    return WideRoad::Found;
}

}  // namespace matrix_words
