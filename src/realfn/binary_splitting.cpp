// Series with rational term ratios, summed exactly by binary splitting.
//
// For terms t_k = t_(k-1) * p(k)/q(k) (t_0 = 1), the sum over k in [lo, hi) of the
// products p(lo)...p(k) / q(lo)...q(k) is T/Q with
//   leaf:  P = p(k), Q = q(k), T = p(k)
//   merge: P = P1 P2, Q = Q1 Q2, T = T1 Q2 + P1 T2
// so n terms cost a few products of numbers of the answer's size instead of n divisions
// at full precision. p(k) may be negative (sine and cosine alternate).
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "realfn/real_elementary.h"
#include "nat/nat_int.h"
#include "nat/words.h"

namespace realfn {
namespace {

using nat::Nat;

using nat::Int;

struct Split {
    Int P;
    Nat Q;
    Int T;
};

// Ranges this short are summed term by term, from the last: with T/Q the sum over [k, hi),
//   T(k) = p(k) (Q(k+1) + T(k+1)),  Q(k) = q(k) Q(k+1),  P(k) = p(k) P(k+1),
// products by the short p and q only, where merging would build a tree of tiny numbers.
constexpr uint64_t kLeafTerms = 32;

// sum = Q + T for a T of either sign, written into sum's room (not Q's nor T's); its sign in
// `negative`.
void addSignedInto(const Nat &Q, const Int &T, Nat &sum, bool &negative) {
    const Nat &t = T.magnitude;
    negative = false;
    if (!T.negative) {
        const Nat &x = Q.size() >= t.size() ? Q : t, &y = Q.size() >= t.size() ? t : Q;
        sum.resize(x.size() + 1);
        nat::add(x.data(), x.size(), y.data(), y.size(), sum.data());
    } else if (nat::compare(Q, t) >= 0) {
        sum.resize(Q.size());
        nat::sub(Q.data(), Q.size(), t.data(), t.size(), sum.data());
    } else {
        sum.resize(t.size());
        nat::sub(t.data(), t.size(), Q.data(), Q.size(), sum.data());
        negative = true;
    }
    nat::normalize(sum);
    negative = negative && !sum.empty();
}

// ratio(k, p, q) gives the ratio of term k to term k-1 as p/q, written over the p and q of the
// term before: a short series builds its numbers in the same room from term to term.
template <typename Ratio> Split sumInSequence(uint64_t lo, uint64_t hi, const Ratio &ratio, bool needP) {
    auto times = [](Nat &x, const Nat &m) {  // in place where m is one limb; none by one
        if (nat::is_one(m)) return;
        if (m.size() == 1) nat::mul_small(x, m[0]);
        else x = nat::mul(x, m);
    };
    Split s{Int{Nat{1}, false}, Nat{1}, Int{}};
    Int p;
    Nat q, sum;
    for (uint64_t k = hi; k-- > lo;) {
        ratio(k, p, q);
        bool negative;
        addSignedInto(s.Q, s.T, sum, negative);  // Q + T
        std::swap(s.T.magnitude, sum);
        times(s.T.magnitude, p.magnitude);
        s.T.negative = negative != p.negative && !s.T.magnitude.empty();
        times(s.Q, q);
        if (needP) {
            times(s.P.magnitude, p.magnitude);
            s.P.negative = s.P.negative != p.negative;
        }
    }
    return s;
}

template <typename Ratio> Split splitRange(uint64_t lo, uint64_t hi, const Ratio &ratio, bool needP) {
    if (hi - lo <= kLeafTerms) return sumInSequence(lo, hi, ratio, needP);
    uint64_t mid = lo + (hi - lo) / 2;
    Split left = splitRange(lo, mid, ratio, true);
    Split right = splitRange(mid, hi, ratio, needP);
    Split s;
    s.T = nat::add(nat::mul(left.T, right.Q), nat::mul(left.P, right.T));
    s.Q = nat::mul(left.Q, right.Q);
    if (needP) s.P = nat::mul(left.P, right.P);
    return s;
}

// Terms 1..n with the ratio summed: T/Q, where the sum is t_1 + ... + t_n (t_0 = 1 apart).
template <typename Ratio> Split sumTerms(uint64_t n, const Ratio &ratio) { return splitRange(1, n + 1, ratio, false); }

// The number of terms after t_0 until log10 |t_k| falls below -(scale + 3).
template <typename Log10Ratio> uint64_t termsFor(size_t scale, const Log10Ratio &log10Ratio) {
    double lg = 0, floor = -(double(scale) + 3);
    uint64_t k = 0;
    while (lg > floor) lg += log10Ratio(++k);
    return k;
}

// The same count where log10 |t_k| has a closed form, decreasing in k: by doubling, then
// bisection, instead of a logarithm a term.
template <typename Log10Term> uint64_t termsForClosed(size_t scale, const Log10Term &log10Term) {
    double floor = -(double(scale) + 3);
    uint64_t hi = 1;
    while (log10Term(hi) > floor) hi *= 2;
    uint64_t lo = hi / 2;  // log10Term(lo) > floor, or lo = 0
    while (hi - lo > 1) {
        uint64_t mid = lo + (hi - lo) / 2;
        (log10Term(mid) > floor ? lo : hi) = mid;
    }
    return hi;
}

// a / 10^d with the common factors of ten taken out: the terms' numbers shrink with them.
void lowestTerms(Nat &a, size_t &d) {
    while (d >= size_t(nat::LIMB_DIGITS) && !a.empty() && a[0] == 0) {
        a.erase(a.begin());
        d -= nat::LIMB_DIGITS;
    }
    while (d > 0 && !a.empty() && a[0] % 10 == 0) {
        nat::divmod_small(a, 10, a);
        d--;
    }
}

// Q and T both cut by whole limbs so that Q keeps about scale + 20 digits: the quotient
// keeps its relative accuracy, and the division works on numbers of the answer's size.
void trimPair(Nat &Q, Int &T, size_t scale) {
    // the ratio's integer digits need room of their own: e^360 has 157 of them, which a cut at the
    // scale's digits alone took from its last decimals
    const size_t over = T.magnitude.size() > Q.size() ? T.magnitude.size() - Q.size() : 0;
    size_t keepLimbs = (scale + 20) / nat::LIMB_DIGITS + 3 + over;
    if (Q.size() <= keepLimbs) return;
    size_t drop = Q.size() - keepLimbs;
    Q.erase(Q.begin(), Q.begin() + long(drop));
    if (T.magnitude.size() <= drop) T.magnitude.clear();
    else T.magnitude.erase(T.magnitude.begin(), T.magnitude.begin() + long(drop));
    if (T.magnitude.empty()) T.negative = false;
}

// (Q + T) / Q as a natural at the scale (T > -Q), or with `inverted` Q / (Q + T).
Nat onePlusRatio(Nat Q, Int T, size_t scale, bool inverted = false) {
    trimPair(Q, T, scale);
    Nat numerator = T.negative ? nat::sub(Q, T.magnitude) : nat::add(Q, T.magnitude);
    return inverted ? divScaledNear(Q, numerator, scale) : divScaledNear(numerator, Q, scale);
}

}  // namespace

Nat expOfRatio(const Nat &a0, size_t d, size_t scale) {
    if (a0.empty()) return nat::pow10(scale);
    Nat a = a0;
    lowestTerms(a, d);
    return expOfRational(a, nat::pow10(d), scale);
}

namespace {

// A natural of a few limbs of nat::BASE on the stack, least significant first: the terms of a
// short series, built and cut in place.
struct ShortNat {
    static constexpr size_t kLimbs = 8;
    std::array<uint64_t, kLimbs> limb{};
    size_t size = 0;  // limbs up to the top non-zero one

    // 10^k for k below 9 kLimbs
    static ShortNat power10(size_t k) {
        ShortNat r;
        uint64_t v = 1;
        for (size_t i = 0; i < k % nat::LIMB_DIGITS; i++) v *= 10;
        r.limb[k / nat::LIMB_DIGITS] = v;
        r.size = k / nat::LIMB_DIGITS + 1;
        return r;
    }
    bool zero() const { return size == 0; }
    // times m below 2^32; the caller keeps the product inside kLimbs
    void times(uint64_t m) {
        uint64_t carry = 0;
        for (size_t i = 0; i < size; i++) {
            const uint64_t v = limb[i] * m + carry;  // below 2^32 BASE + 2^32
            carry = v / nat::BASE;
            limb[i] = v % nat::BASE;
        }
        for (; carry; carry /= nat::BASE) limb[size++] = carry % nat::BASE;
    }
    // floor of the quotient by v, 1 <= v < 2^32
    void over(uint64_t v) {
        uint64_t rest = 0;
        for (size_t i = size; i-- > 0;) {
            const uint64_t cur = rest * nat::BASE + limb[i];  // below 2^32 BASE
            limb[i] = cur / v;
            rest = cur % v;
        }
        while (size > 0 && limb[size - 1] == 0) size--;
    }
    void add(const ShortNat &b) {
        uint64_t carry = 0;
        const size_t n = std::max(size, b.size);
        for (size_t i = 0; i < n; i++) {
            const uint64_t v = limb[i] + b.limb[i] + carry;
            carry = v >= nat::BASE;
            limb[i] = carry ? v - nat::BASE : v;
        }
        size = n;
        if (carry) limb[size++] = 1;
    }
    // this - b for this >= b
    void subtract(const ShortNat &b) {
        uint64_t borrow = 0;
        for (size_t i = 0; i < size; i++) {
            const uint64_t sub = b.limb[i] + borrow;
            borrow = limb[i] < sub;
            limb[i] = borrow ? limb[i] + nat::BASE - sub : limb[i] - sub;
        }
        while (size > 0 && limb[size - 1] == 0) size--;
    }
    bool below(const ShortNat &b) const {
        if (size != b.size) return size < b.size;
        for (size_t i = size; i-- > 0;)
            if (limb[i] != b.limb[i]) return limb[i] < b.limb[i];
        return false;
    }
    Nat toNat() const { return Nat(limb.begin(), limb.begin() + std::ptrdiff_t(size)); }
};

// The largest scale the short sums take: a term times the angle's numerator (below 10^9) and
// one limb of carry stay inside the limbs.
constexpr size_t kShortSeriesScale = 9 * ShortNat::kLimbs - 12;

// sin and cos of a / 10^d term by term on the stack, for a short angle (a below 10^9, d at
// most 9) at a short scale, as a line's sin(1) at the default precision asks: each term cut
// to a unit of the scale, at most five cuts a term, so the sums lie within a few hundred
// units, inside the kernels' bound. False where the angle or the scale is longer.
bool sinCosShort(const Nat &a, size_t d, size_t scale, Nat &sine, Nat &cosine, bool wantCosine) {
    if (scale > kShortSeriesScale || d > 9 || d > scale || a.size() != 1) return false;
    const uint64_t x = a[0];
    uint64_t den = 1;
    for (size_t k = 0; k < d; k++) den *= 10;
    if (x * 2 > den * 3) return false;  // past the series' range its terms need not fall
    // the terms from `term`, each the last times -x^2 over the two factors of the factorial it
    // gains; the positive ones and the negative ones summed apart
    // x^2 and 10^(2d) in one step each where they fit a short factor (sin(1): one division a term)
    constexpr uint64_t kShort = uint64_t(1) << 32;
    const bool shortSquares = x * x < kShort && den * den < kShort;
    auto sum = [&](ShortNat term, uint64_t firstFactor) {
        ShortNat plus = term, minus;
        for (uint64_t k = firstFactor, negative = 1; !term.zero(); k += 2, negative ^= 1) {
            uint64_t factors = k * (k + 1);
            if (shortSquares) {
                if (x != 1) term.times(x * x);
                if (factors * den * den < kShort) factors *= den * den;
                else term.over(den * den);
            } else {
                term.times(x);
                term.over(den);
                term.times(x);
                term.over(den);
            }
            term.over(factors);
            if (negative) minus.add(term);
            else plus.add(term);
        }
        if (plus.below(minus)) return Nat{};
        plus.subtract(minus);
        return plus.toNat();
    };
    ShortNat first = ShortNat::power10(scale - d);
    first.times(x);
    sine = sum(first, 2);
    if (wantCosine) cosine = sum(ShortNat::power10(scale), 1);
    else cosine.clear();
    return true;
}

} // namespace

void sinCosOfRatio(const Nat &a0, size_t d, size_t scale, Nat &sine, Nat &cosine, bool wantCosine) {
    if (a0.empty()) {
        sine.clear();
        cosine = nat::pow10(scale);
        return;
    }
    Nat a = a0;
    lowestTerms(a, d);
    if (sinCosShort(a, d, scale, sine, cosine, wantCosine)) return;
    Nat a2 = nat::sqr(a), den2 = nat::pow10(2 * d);
    // (2k)(2k+1) 10^(2d), in place of the term before's
    auto denominator = [&](uint64_t factors, Nat &q) {
        q = den2;
        if (factors < nat::BASE) nat::mul_small(q, nat::Limb(factors));
        else q = nat::mul(q, nat::from_u64(factors));
    };
    double lx2 = 2 * (leadingLog10(a) - double(d));
    // sin x / x: ratio -x^2 / ((2k)(2k+1)); cos x: ratio -x^2 / ((2k-1)(2k))
    uint64_t ns = termsFor(scale, [&](uint64_t k) { return lx2 - std::log10(double(2 * k) * double(2 * k + 1)); });
    Split s = sumTerms(ns, [&](uint64_t k, Int &p, Nat &q) {
        p.magnitude = a2;
        p.negative = true;
        denominator((2 * k) * (2 * k + 1), q);
    });
    // sin x = (a / 10^d) (Q + T) / Q: divide with d more digits, then take the factor a
    Nat unitSine = onePlusRatio(std::move(s.Q), std::move(s.T), scale + d);
    sine = shiftDown(nat::mul(unitSine, a), 2 * d);
    cosine.clear();
    if (!wantCosine) return;
    uint64_t nc = termsFor(scale, [&](uint64_t k) { return lx2 - std::log10(double(2 * k - 1) * double(2 * k)); });
    Split c = sumTerms(nc, [&](uint64_t k, Int &p, Nat &q) {
        p.magnitude = a2;
        p.negative = true;
        denominator((2 * k - 1) * (2 * k), q);
    });
    cosine = onePlusRatio(std::move(c.Q), std::move(c.T), scale);
}

namespace {

// x * v in place, v below BASE^2
void timesWord(Nat &x, uint64_t v) {
    if (v < nat::BASE) nat::mul_small(x, nat::Limb(v));
    else x = nat::mul(x, nat::from_u64(v));
}

// The updates of a leaf's terms in one pass over the limbs: T = T M + B C and B = B V, for M
// below BASE^2 and C, V below BASE (one term of atanh: M = (2k+1) q^2, C = 1; two terms at once
// where the factors allow; a term of e: M = 1). Each is a chain of carries through divisions;
// side by side, one waits while the other runs. A multiplier of two limbs M = Mh BASE + Ml takes
// T's limb below times Mh.
void leafStep(Nat &T, uint64_t M, uint64_t C, Nat &B, uint64_t V) {
    uint64_t mh = M / nat::BASE, ml = M % nat::BASE;
    size_t n = std::max(T.size(), B.size()) + (mh ? 1 : 0);
    T.resize(n, 0);
    B.resize(n, 0);
    uint64_t ct = 0, cb = 0, below = 0;  // each sum below 3 BASE^2 + a carry: fits
    for (size_t j = 0; j < n; j++) {
        uint64_t tj = T[j], bj = B[j];
        uint64_t t = tj * ml + below * mh + bj * C + ct, b = bj * V + cb;
        below = tj;
        ct = t / nat::BASE;
        cb = b / nat::BASE;
        T[j] = nat::Limb(t - ct * nat::BASE);
        B[j] = nat::Limb(b - cb * nat::BASE);
    }
    ct += below * mh;  // the top limb's share of the upper multiplier
    for (; ct; ct /= nat::BASE) T.push_back(nat::Limb(ct % nat::BASE));
    for (; cb; cb /= nat::BASE) B.push_back(nat::Limb(cb % nat::BASE));
    nat::normalize(T);
    nat::normalize(B);
}

// A product of one-limb factors, balanced so that the long products meet at the top.
Nat productOf(const std::vector<nat::Limb> &factors, size_t lo, size_t hi) {
    if (hi - lo <= 16) {
        Nat r{1};
        for (size_t i = lo; i < hi; i++) nat::mul_small(r, factors[i]);
        return r;
    }
    size_t mid = lo + (hi - lo) / 2;
    return nat::mul(productOf(factors, lo, mid), productOf(factors, mid, hi));
}

// The sum of 1 / ((2k+1) Q^k), Q = q^2, over k < n. Over a range [a, b) of m terms the part
//   V = sum 1 / ((2k+1) Q^(k-a))  is  T / (D Q^(m-1)),
// D a common multiple of the 2k+1, and two ranges merge as
//   T = T1 (D / D1) Q^m2 + T2 (D / D2),   D = lcm(D1, D2).
// D is kept as the product of the parts of the 2k+1 made of primes above kSmallPrimes (a prime
// that large meets few of them, so little is lost by multiplying) times the small primes to the
// largest power among them, kept as exponents: D / D1 is then the other range's large part times
// a few small prime powers, and the small primes' repeats, the bulk of a product of odd numbers
// over its least common multiple, never enter the numbers.
class AtanhSeries {
public:
    // q^2 is one limb: the leaves multiply by (2k+1) q^2 in a word and divide by q^2 as a limb.
    explicit AtanhSeries(uint64_t q) : q_(q), q2_(q * q) { assert(q >= 2 && q2_ < nat::BASE); }

    // 10^scale times the sum of 1 / ((2k+1) q^(2k+1)) over k < n, within a few units. The two
    // halves of the range become fixed-point numbers by a division each: the denominator of the
    // whole sum, as long as the answer, is never made, nor the top merge's products, and the
    // right half, which reaches only the lower half of the digits, divides at half the length.
    Nat value(uint64_t n, size_t scale) {
        if (n >= 4 * kLeafTerms) n = (n + 3) / 4 * 4;  // even halves: their powers from one square
        prepare(n);
        if (n < 4 * kLeafTerms) {
            Node r = range(0, n);
            Nat den = nat::mul(denominator(r), power(n - 1));
            timesWord(den, q_);
            return divScaledNear(r.T, den, scale);
        }
        uint64_t mid = n / 2;
        Node left = range(0, mid), right = range(mid, n);
        // The halves' own top merges keep Q^(mid/2): its square is Q^mid, a division by the one
        // limb Q gives Q^(mid-1), and the square of Q^mid over Q is Q^(n-1).
        Nat power = nat::sqr(this->power(mid / 2)), below;
        nat::divmod_small(power, nat::Limb(q2_), below);
        // T_L / (q D_L Q^(mid-1))
        Nat den = nat::mul(denominator(left), below);
        timesWord(den, q_);
        Nat v = divScaledNear(left.T, den, scale);
        // T_R / (q D_R Q^(n-1)), of which only the upper limbs reach a unit: Q^(n-1) cut first
        Nat num = nat::shift_decimal(right.T, scale), whole = nat::sqr(power);
        nat::divmod_small(whole, nat::Limb(q2_), whole);
        size_t quotient = num.size() + 2 > whole.size() ? num.size() + 2 - whole.size() : 0;
        size_t cut = whole.size() > quotient + 6 ? whole.size() - (quotient + 6) : 0;
        den = nat::mul(denominator(right), nat::drop_limbs(whole, cut));
        timesWord(den, q_);
        num = nat::drop_limbs(num, cut);
        if (num.size() < den.size()) return v;
        size_t keep = num.size() - den.size() + 4;
        cut = den.size() > keep ? den.size() - keep : 0;
        return nat::add(v, nat::divide_near(nat::drop_limbs(num, cut), nat::drop_limbs(den, cut)));
    }

private:
    static constexpr uint32_t kSmallPrimes = 1000;

    struct Node {
        Nat T, rough;            // rough: D itself where e is empty
        std::vector<uint8_t> e;  // exponents of the small odd primes in D
    };

    uint64_t q_, q2_;
    std::vector<uint32_t> primes_;  // the odd primes up to kSmallPrimes (and below 2n)
    std::vector<uint16_t> slot_;    // at (p-1)/2 for a small prime p: its place in primes_
    // at (u-1)/2 for the odd u < 2n: u = p^e r with p its least prime factor
    std::vector<uint32_t> spf_, rest_;
    std::vector<uint8_t> exp_;
    std::map<uint64_t, Nat> powers_;

    // Q^m from the kept powers: the square of Q^(m/2), Q^(m-1) times Q, or else the largest
    // kept power below m times the power for the rest
    const Nat &power(uint64_t m) {
        auto it = powers_.find(m);
        if (it != powers_.end()) return it->second;
        Nat r;
        auto half = powers_.find(m / 2), before = powers_.find(m - 1);
        auto below = powers_.lower_bound(m);
        if (m >= 2 && half != powers_.end()) {
            r = nat::sqr(half->second);
            if (m % 2) timesWord(r, q2_);
        } else if (m >= 1 && before != powers_.end()) {
            r = before->second;
            timesWord(r, q2_);
        } else if (below != powers_.begin() && std::prev(below)->first >= m / 4) {
            uint64_t k = std::prev(below)->first;
            Nat part = std::prev(below)->second;  // before the map grows
            r = nat::mul(part, power(m - k));
        } else {
            r = nat::pow(nat::from_u64(q2_), m);
        }
        return powers_.emplace(m, std::move(r)).first->second;
    }

    void prepare(uint64_t n) {
        spf_.assign(n, 0);
        for (uint64_t p = 3; p * p < 2 * n; p += 2) {
            if (spf_[(p - 1) / 2] != 0) continue;
            for (uint64_t u = p * p; u < 2 * n; u += 2 * p)
                if (spf_[(u - 1) / 2] == 0) spf_[(u - 1) / 2] = uint32_t(p);
        }
        slot_.assign(kSmallPrimes / 2 + 1, 0);
        for (uint64_t u = 3; u < 2 * n && u <= kSmallPrimes; u += 2)
            if (spf_[(u - 1) / 2] == 0) {
                slot_[(u - 1) / 2] = uint16_t(primes_.size());
                primes_.push_back(uint32_t(u));
            }
        rest_.assign(n, 1);
        exp_.assign(n, 0);
        for (uint64_t k = 1; k < n; k++) {  // from the entries of u / p, made before u's
            uint64_t u = 2 * k + 1;
            if (spf_[k] == 0) spf_[k] = uint32_t(u);
            uint64_t v = u / spf_[k], j = (v - 1) / 2;
            bool same = v > 1 && spf_[j] == spf_[k];
            exp_[k] = uint8_t(same ? exp_[j] + 1 : 1);
            rest_[k] = same ? rest_[j] : uint32_t(v);
        }
    }

    Nat denominator(const Node &x) { return x.e.empty() ? x.rough : nat::mul(x.rough, smallPart(x.e, nullptr)); }

    // prod p^(e - below) over the small primes (below none: 0), gathered in one-limb factors
    Nat smallPart(const std::vector<uint8_t> &e, const std::vector<uint8_t> *below) {
        Nat r{1};
        uint64_t acc = 1;
        for (size_t i = 0; i < e.size(); i++) {
            uint32_t t = e[i] - (below ? (*below)[i] : 0);
            if (t == 0) continue;
            uint64_t p = primes_[i];
            for (; t > 0; t--) {
                if (acc * p >= nat::BASE) {
                    nat::mul_small(r, nat::Limb(acc));
                    acc = 1;
                }
                acc *= p;
            }
        }
        if (acc > 1) nat::mul_small(r, nat::Limb(acc));
        return r;
    }

    // A leaf term by term, D the plain product B of its 2k+1: T' = T (2k+1) Q + B, B' = B (2k+1).
    Node leaf(uint64_t a, uint64_t b) {
        Node r{Nat{1}, nat::from_u64(2 * a + 1), {}};
        // room for the whole leaf at once: a limb per 9 digits of each term's factors
        double digits = double(b - a) * (std::log10(double(q2_)) + std::log10(double(2 * b + 1)));
        r.T.reserve(size_t(digits / nat::LIMB_DIGITS) + 3);
        r.rough.reserve(r.T.capacity());
        for (uint64_t k = a + 1; k < b; k++) {
            // two terms: T (m1 m2) + B (m2 + v1), B v1 v2, with m = (2k+1) Q, v = 2k+1
            uint64_t v1 = 2 * k + 1, m1 = v1 * q2_, v2 = v1 + 2, m2 = v2 * q2_;
            if (k + 1 < b && m2 + v1 < nat::BASE && v1 * v2 < nat::BASE) {
                leafStep(r.T, m1 * m2, m2 + v1, r.rough, v1 * v2);
                k++;
            } else {
                leafStep(r.T, m1, 1, r.rough, v1);
            }
        }
        return r;
    }

    // A node with D the plain product B (in `rough`) as one with D split: the small primes'
    // exponents summed over its terms, the product of the rest of each 2k+1.
    void split(Node &x, uint64_t a, uint64_t b) {
        x.e.assign(primes_.size(), 0);
        std::vector<nat::Limb> factors;
        uint64_t acc = 1;
        for (uint64_t k = a; k < b; k++)
            for (uint64_t u = 2 * k + 1; u > 1;) {  // by least prime factors
                uint64_t j = (u - 1) / 2, p = spf_[j];
                uint8_t v = exp_[j];
                u = rest_[j];
                if (p <= kSmallPrimes) {
                    x.e[slot_[(p - 1) / 2]] += v;
                    continue;
                }
                for (; v > 0; v--) {
                    if (acc * p >= nat::BASE) {
                        factors.push_back(nat::Limb(acc));
                        acc = 1;
                    }
                    acc *= p;
                }
            }
        if (acc > 1) factors.push_back(nat::Limb(acc));
        x.rough = factors.empty() ? Nat{1} : productOf(factors, 0, factors.size());
    }

    // Ranges below kSplitTerms keep D as the plain product (their 2k+1 share few factors, and
    // the exponents would cost more than they save); longer ones split it.
    static constexpr uint64_t kSplitTerms = 128;

    Node range(uint64_t a, uint64_t b) {
        if (b - a <= kLeafTerms) return leaf(a, b);
        uint64_t mid = a + (b - a) / 2;
        Node left = range(a, mid), right = range(mid, b);
        Node r;
        if (b - a < kSplitTerms) {  // T = T1 B2 Q^m2 + T2 B1, B = B1 B2
            r.T = nat::add(nat::mul(left.T, nat::mul(right.rough, power(b - mid))), nat::mul(right.T, left.rough));
            r.rough = nat::mul(left.rough, right.rough);
            return r;
        }
        if (left.e.empty()) split(left, a, mid);
        if (right.e.empty()) split(right, mid, b);
        r.e.resize(primes_.size());
        for (size_t i = 0; i < r.e.size(); i++) r.e[i] = std::max(left.e[i], right.e[i]);
        Nat toLeft = nat::mul(right.rough, smallPart(r.e, &left.e));
        Nat toRight = nat::mul(left.rough, smallPart(r.e, &right.e));
        r.T = nat::add(nat::mul(left.T, nat::mul(toLeft, power(b - mid))), nat::mul(right.T, toRight));
        r.rough = nat::mul(left.rough, right.rough);
        return r;
    }
};

}  // namespace

Nat atanhSum(std::initializer_list<AtanhTerm> terms, size_t scale) {
    // Each term w atanh(1/q) as a fixed-point number within a few units; their sum.
    Int total;
    for (const AtanhTerm &term : terms) {
        uint64_t q = term.q;
        // terms until 1 / ((2k+1) q^(2k)) falls below the scale
        double lq2 = 2 * std::log10(double(q));
        uint64_t n = termsForClosed(scale, [&](uint64_t k) { return -std::log10(double(2 * k + 1)) - double(k) * lq2; });
        Int t{AtanhSeries(q).value(n + 1, scale), term.weight < 0};
        timesWord(t.magnitude, uint64_t(term.weight < 0 ? -term.weight : term.weight));
        total = nat::add(std::move(total), t);
    }
    return total.negative ? Nat{} : total.magnitude;
}

Nat atanhOfInverse(uint64_t q, size_t scale) { return atanhSum({{1, q}}, scale); }

namespace {

// The sum S(a, b) of a! / k! over a < k <= b as T / Q, Q = (a+1)(a+2)...b. From the top,
// S(j-1, b) = (1 + S(j, b)) / j:  T(j-1) = Q(j) + T(j),  Q(j-1) = j Q(j); two steps at once,
// T(j-2) = (j+1) Q(j) + T(j) and Q(j-2) = (j-1) j Q(j), while (j-1) j is one limb. Ranges
// merge as T = T1 Q2 + T2, Q = Q1 Q2: no P, whose terms are all 1.
struct ESum {
    Nat T, Q;
};

constexpr uint64_t kELeafTerms = 64;

// x += y * v in place, v below BASE
void addTimes(Nat &x, const Nat &y, uint64_t v) {
    if (x.size() < y.size()) x.resize(y.size(), 0);
    uint64_t carry = 0;  // y[j] v + x[j] + carry stays below BASE^2 + BASE
    for (size_t j = 0; j < x.size(); j++) {
        uint64_t t = (j < y.size() ? uint64_t(y[j]) * v : 0) + x[j] + carry;
        carry = t / nat::BASE;
        x[j] = nat::Limb(t - carry * nat::BASE);
        if (j >= y.size() && carry == 0) break;
    }
    if (carry) x.push_back(nat::Limb(carry));
}

ESum eRange(uint64_t a, uint64_t b) {
    if (b - a <= kELeafTerms) {
        ESum s{Nat{}, Nat{1}};
        uint64_t j = b;
        while (j > a) {
            if (j >= a + 2 && (j - 1) * j < nat::BASE) {
                leafStep(s.T, 1, j + 1, s.Q, (j - 1) * j);
                j -= 2;
            } else {
                addTimes(s.T, s.Q, 1);
                timesWord(s.Q, j);
                j -= 1;
            }
        }
        return s;
    }
    uint64_t mid = a + (b - a) / 2;
    ESum left = eRange(a, mid), right = eRange(mid, b);
    nat::detail::Spectrum q2;  // both products take Q2: its transform once
    ESum s{Nat{}, nat::mul(left.Q, right.Q, q2)};
    s.T = nat::add(nat::mul(left.T, right.Q, q2), right.T);
    return s;
}

}  // namespace

namespace {

// The sum over a < k <= b of x^(k-a) / ((a+1)...k) for x = p/q of one word each, as T / Q with
// Q = q^(b-a) (a+1)...b and P = p^(b-a), as e's sum is taken: from the top, S(j-1) = (p / (q j))
// (1 + S(j)), that is T(j-1) = p (Q(j) + T(j)) and Q(j-1) = q j Q(j), two steps at once while
// their factors stay one limb; ranges merge as T = T1 Q2 + P1 T2, Q = Q1 Q2, P = P1 P2.
struct RationalExpSum {
    Nat T, Q, P;
};

RationalExpSum rationalExpRange(uint64_t p, uint64_t q, uint64_t a, uint64_t b, bool needP) {
    if (b - a <= kELeafTerms) {
        RationalExpSum s{Nat{}, Nat{1}, Nat{1}};
        uint64_t j = b;
        while (j > a) {
            // T(j-2) = p^2 T + (p q j + p^2) Q, Q(j-2) = q^2 (j-1) j Q (p^2 < BASE^2 and q j < BASE:
            // no product overflows a word)
            const uint64_t m = p * p;
            const bool two = j >= a + 2 && m < nat::BASE;
            const uint64_t c = two ? p * q * j + m : 0, v = two ? q * (j - 1) * q * j : 0;
            if (two && c < nat::BASE && v < nat::BASE) {
                leafStep(s.T, m, c, s.Q, v);
                j -= 2;
            } else {
                leafStep(s.T, p, p, s.Q, q * j);
                j -= 1;
            }
        }
        if (needP) s.P = nat::pow(nat::from_u64(p), b - a);
        return s;
    }
    uint64_t mid = a + (b - a) / 2;
    RationalExpSum left = rationalExpRange(p, q, a, mid, true), right = rationalExpRange(p, q, mid, b, needP);
    nat::detail::Spectrum q2;  // both products take Q2: its transform once
    RationalExpSum s{nat::add(nat::mul(left.T, right.Q, q2), nat::mul(left.P, right.T)), nat::mul(left.Q, right.Q, q2),
                     needP ? nat::mul(left.P, right.P) : Nat{}};
    return s;
}

// The same sum on binary words, for the scales of everyday long precisions: a product of words
// takes about a fifth of the multiplications of the same product on limbs, and the quotient comes
// back as a binary fraction whose digits are read off, with no long conversion. Past this scale
// the reading (a pass over the fraction per 18 digits) and the long division grow as squares.
constexpr size_t kWordExpMaxScale = 3000;

using nat::Word;
using nat::Words;

struct WordExpSum {
    Words T, Q, P;
};

// T = T M + Q C and Q = Q V in place, for one or two terms of a leaf: one pass over the words,
// each product's carry a word of its own ((2^64 - 1)^2 plus two words' carries fits 128 bits).
void wordLeafStep(Words &T, Word M, Word C, Words &Q, Word V) {
    using U = unsigned __int128;
    const size_t n = std::max(T.size(), Q.size());
    T.resize(n + 2, 0);
    Q.resize(n + 1, 0);
    Word ct = 0, cc = 0, cq = 0;
    for (size_t i = 0; i < n; i++) {
        const U x = U(T[i]) * M + ct, y = U(Q[i]) * C + Word(x) + cc, z = U(Q[i]) * V + cq;
        ct = Word(x >> 64);
        cc = Word(y >> 64);
        cq = Word(z >> 64);
        T[i] = Word(y);
        Q[i] = Word(z);
    }
    T[n] = ct + cc;
    T[n + 1] = T[n] < ct;
    Q[n] = cq;
    nat::binary::trim(T);
    nat::binary::trim(Q);
}

// rationalExpRange on words, for p and q n below 2^32 (every single step's factors fit a word);
// P is left empty where p is 1.
WordExpSum wordExpRange(uint64_t p, uint64_t q, uint64_t a, uint64_t b, bool needP) {
    using U = unsigned __int128;
    if (b - a <= kELeafTerms) {
        WordExpSum s{Words{}, Words{1}, Words{}};
        uint64_t j = b;
        while (j > a) {
            const U m = U(p) * p, c = U(p) * q * j + m, v = U(q) * (j - 1) * q * j;
            if (j >= a + 2 && c <= UINT64_MAX && v <= UINT64_MAX) {
                wordLeafStep(s.T, Word(m), Word(c), s.Q, Word(v));
                j -= 2;
            } else {
                wordLeafStep(s.T, p, p, s.Q, q * j);
                j -= 1;
            }
        }
        if (needP && p != 1) {
            s.P = Words{1};
            for (uint64_t k = a; k < b; k++) {
                s.P.push_back(nat::binary::mul_1(s.P.data(), s.P.data(), s.P.size(), p));
                nat::binary::trim(s.P);
            }
        }
        return s;
    }
    const uint64_t mid = a + (b - a) / 2;
    WordExpSum left = wordExpRange(p, q, a, mid, true), right = wordExpRange(p, q, mid, b, needP);
    WordExpSum s;
    s.T = nat::binary::add(nat::binary::mul(left.T, right.Q), p == 1 ? right.T : nat::binary::mul(left.P, right.T));
    s.Q = nat::binary::mul(left.Q, right.Q);
    if (needP && p != 1) s.P = nat::binary::mul(left.P, right.P);
    return s;
}

// (Q + T) / Q at the scale, or with `inverted` Q / (Q + T), within a unit or two: the quotient
// to n words of binary fraction (2^(64 (n - 1)) >= 10^scale), both operands first cut by whole
// words to the divisor's n + 2 and the quotient's integer words, and its digits read off.
Nat wordOnePlusRatio(Words Q, const Words &T, size_t scale, bool inverted) {
    const size_t n = size_t(std::ceil(double(scale) * 3.3219280948873626 + 2) / 64) + 2;
    Words sum = nat::binary::add(Q, T);
    Words &top = inverted ? Q : sum, &bottom = inverted ? sum : Q;
    // the ratio's integer words need room of their own beside the fraction's (e^360 has 9)
    const size_t over = top.size() > bottom.size() ? top.size() - bottom.size() : 0;
    if (bottom.size() > n + 2 + over) {
        const size_t drop = bottom.size() - (n + 2 + over);
        bottom.erase(bottom.begin(), bottom.begin() + std::ptrdiff_t(drop));
        top.erase(top.begin(), top.begin() + std::ptrdiff_t(std::min(drop, top.size())));
    }
    top.insert(top.begin(), n, 0);
    Words y, rest;
    nat::binary::divmod(top, bottom, y, rest);
    Nat out;
    nat::fraction_digits(y, n, scale, out);  // a unit off at most either way: near is enough
    return out;
}

}  // namespace

Nat expOfRational(const Nat &p, const Nat &q, size_t scale, bool reciprocal) {
    if (p.empty()) return nat::pow10(scale);
    double lx = leadingLog10(p) - leadingLog10(q);
    // log10 of term k, k lx - log10 k!
    uint64_t n = termsForClosed(scale, [&](uint64_t k) { return double(k) * lx - std::lgamma(double(k) + 1) / std::log(10.0); });
    uint64_t pw, qw;
    if (nat::to_u64(p, pw) && nat::to_u64(q, qw) && scale <= kWordExpMaxScale && pw < (uint64_t(1) << 32) &&
        qw < (uint64_t(1) << 32) / n) {
        WordExpSum s = wordExpRange(pw, qw, 0, n, false);
        return wordOnePlusRatio(std::move(s.Q), s.T, scale, reciprocal);
    }
    // One leaf step multiplies by p and by q k, each kept below a limb.
    if (nat::to_u64(p, pw) && nat::to_u64(q, qw) && pw < nat::BASE && qw * n < nat::BASE) {
        RationalExpSum s = rationalExpRange(pw, qw, 0, n, false);
        return onePlusRatio(std::move(s.Q), Int{std::move(s.T), false}, scale, reciprocal);
    }
    Split s = sumTerms(n, [&](uint64_t k, Int &pk, Nat &qk) {
        pk.magnitude = p;
        pk.negative = false;
        qk = nat::mul(nat::from_u64(k), q);
    });
    return onePlusRatio(s.Q, s.T, scale, reciprocal);
}

Nat eSeries(size_t scale) {
    uint64_t n = termsForClosed(scale, [](uint64_t k) { return -std::lgamma(double(k) + 1) / std::log(10.0); });  // 1/k!
    ESum s = eRange(0, n);
    return onePlusRatio(std::move(s.Q), Int{std::move(s.T), false}, scale);
}

namespace {

// Chudnovsky's series, pi = 426880 sqrt(10005) / S with
//   S = sum (-1)^k (6k)! (13591409 + 545140134 k) / ((3k)! k!^3 640320^(3k)),
// each term some 14.18 digits below the one before. Over a range [a, b): P the product of the
// ratios' numerators (6k-5)(2k-1)(6k-1), Q of their denominators k^3 640320^3 / 24 (1 for
// k = 0), T the range's part of S times Q(0, b), merged as T = T1 Q2 + P1 T2.
constexpr uint64_t kChudnovskyA = 13591409, kChudnovskyB = 545140134, kChudnovskyC3Over24 = 10939058860032000;

struct PiSplit {
    Nat P, Q;
    Int T;
};

// Below this k a term's P, Q and T fit 128 bits (72 k^3, 1.1 10^16 k^3 and 3.9 10^10 k^4 stay
// under 2^128 up to k = 3 10^6): every term of the scales the engine asks for is taken in words.
constexpr uint64_t kWordTerms = 1000000;
static_assert(kMaxPiDecimals / 14 < kWordTerms, "pi's terms fit the words");

PiSplit piTerm(uint64_t a) {
    using U = unsigned __int128;
    const U p = a == 0 ? 1 : U((6 * a - 5) * (2 * a - 1)) * (6 * a - 1);
    const U q = a == 0 ? 1 : U(a * a) * a * kChudnovskyC3Over24;
    return PiSplit{nat::from_u128(p), nat::from_u128(q), Int{nat::from_u128(p * (U(kChudnovskyB) * a + kChudnovskyA)), a % 2 == 1}};
}

// `withP`: P is wanted (the whole series' is not: it only serves the merges above a range).
PiSplit piRange(uint64_t a, uint64_t b, bool withP) {
    if (b - a == 1) return piTerm(a);
    uint64_t m = a + (b - a) / 2;
    PiSplit left = piRange(a, m, true), right = piRange(m, b, withP);
    PiSplit s;
    s.T = nat::add(nat::mul(left.T, right.Q), nat::mul(Int{right.T.magnitude, right.T.negative}, left.P));
    if (withP) s.P = nat::mul(left.P, right.P);
    s.Q = nat::mul(left.Q, right.Q);
    return s;
}

}  // namespace

Nat piSeries(size_t scale) {
    size_t s = scale + 10;
    uint64_t terms = uint64_t(double(s) / 14.18) + 2;
    if (terms >= kWordTerms) throw std::length_error("pi: a scale beyond the series' terms in words");
    PiSplit split = piRange(0, terms, false);
    // sqrt(10005) at the scale s, then Q 426880 sqrt(10005) / T
    Nat root = nat::root(nat::shift_decimal(nat::from_u64(10005), 2 * s), 2);
    Nat numerator = nat::mul(nat::mul(split.Q, nat::from_u64(426880)), root);
    // a few units off the floor at most, far below the ten digits cut off (as the root's floor is)
    return shiftDown(nat::divide_near(numerator, split.T.magnitude), 10);
}

}  // namespace realfn
