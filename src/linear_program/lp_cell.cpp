#include "lp_cell.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "nat/nat.h"
#include "nat/quad.h"
#include "nat/word_digits.h"
#include "nat/words.h"
#include "value/text.h"

namespace lp {
namespace {

// A natural of up to ten words, least significant first, no zero word on top: the widest
// intermediate of a row operation on two-part values is a sum of two products of 384 bits and
// a denominator of 512.
struct Multi {
    static constexpr int kWords = 10;
    uint64_t w[kWords] = {};
    int n = 0;

    static Multi of(U128 v) {
        Multi m;
        m.w[0] = uint64_t(v);
        m.w[1] = uint64_t(v >> 64);
        m.n = m.w[1] ? 2 : m.w[0] ? 1 : 0;
        return m;
    }
    void trim() {
        while (n > 0 && w[n - 1] == 0) n--;
    }
    bool fits(U128 &v) const {
        if (n > 2) return false;
        v = (U128(w[1]) << 64) | w[0];
        return true;
    }
};

// a * v for a of at most kWords - 2 words.
Multi times(const Multi &a, U128 v) {
    const uint64_t vw[2] = {uint64_t(v), uint64_t(v >> 64)};
    Multi r;
    if (a.n == 0 || v == 0) return r;
    const int vn = vw[1] ? 2 : 1;
    for (int j = 0; j < vn; j++) {
        uint64_t carry = 0;
        for (int i = 0; i < a.n; i++) {
            const U128 p = U128(a.w[i]) * vw[j] + r.w[i + j] + carry;
            r.w[i + j] = uint64_t(p);
            carry = uint64_t(p >> 64);
        }
        r.w[a.n + j] = carry;
    }
    r.n = a.n + vn;
    r.trim();
    return r;
}

int compare(const Multi &a, const Multi &b) {
    if (a.n != b.n) return a.n < b.n ? -1 : 1;
    for (int i = a.n; i-- > 0;)
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}

// a + b; both below 2^(64 (kWords - 1)).
Multi plus(const Multi &a, const Multi &b) {
    Multi r;
    const int n = a.n > b.n ? a.n : b.n;
    uint64_t carry = 0;
    for (int i = 0; i < n; i++) {
        const U128 s = U128(a.w[i]) + b.w[i] + carry;
        r.w[i] = uint64_t(s);
        carry = uint64_t(s >> 64);
    }
    r.w[n] = carry;
    r.n = n + 1;
    r.trim();
    return r;
}

// a - b for a >= b.
Multi minus(const Multi &a, const Multi &b) {
    Multi r;
    uint64_t borrow = 0;
    for (int i = 0; i < a.n; i++) {
        const U128 d = U128(a.w[i]) - b.w[i] - borrow;
        r.w[i] = uint64_t(d);
        borrow = uint64_t(d >> 64) != 0;
    }
    r.n = a.n;
    r.trim();
    return r;
}

// q = u / d and the remainder, d > 0: one word at a time for a one-word divisor, Knuth's long
// division on two-word digits of the normalised divisor otherwise.
U128 divide(const Multi &u, U128 d, Multi *q) {
    if (q) *q = Multi{};
    if (u.n == 0) return 0;
    const uint64_t dHigh = uint64_t(d >> 64);
    if (dHigh == 0) {
        const uint64_t d0 = uint64_t(d);
        U128 r = 0;
        for (int i = u.n; i-- > 0;) {
            const U128 x = (r << 64) | u.w[i];
            if (q) q->w[i] = uint64_t(x / d0);
            r = x % d0;
        }
        if (q) {
            q->n = u.n;
            q->trim();
        }
        return r;
    }
    if (u.n < 2) return (U128(u.w[1]) << 64 | u.w[0]);  // u < 2^64 <= d
    const int s = std::countl_zero(dHigh);
    const uint64_t v1 = s ? (dHigh << s) | (uint64_t(d) >> (64 - s)) : dHigh, v0 = uint64_t(d) << s;
    uint64_t un[Multi::kWords + 1];
    un[u.n] = s ? u.w[u.n - 1] >> (64 - s) : 0;
    for (int i = u.n - 1; i > 0; i--) un[i] = s ? (u.w[i] << s) | (u.w[i - 1] >> (64 - s)) : u.w[i];
    un[0] = u.w[0] << s;
    for (int j = u.n - 2; j >= 0; j--) {
        const U128 top = (U128(un[j + 2]) << 64) | un[j + 1];
        U128 qhat, rhat;
        if (un[j + 2] >= v1) {
            qhat = ~uint64_t(0);
            rhat = top - qhat * v1;
        } else {
            qhat = top / v1;
            rhat = top % v1;
        }
        while ((rhat >> 64) == 0 && qhat * v0 > ((rhat << 64) | un[j])) {
            qhat--;
            rhat += v1;
        }
        // un[j..j+2] -= qhat (v1 v0)
        const U128 p0 = qhat * v0, p1 = qhat * v1 + (p0 >> 64);
        const U128 t0 = U128(un[j]) - uint64_t(p0);
        const U128 t1 = U128(un[j + 1]) - uint64_t(p1) - uint64_t((t0 >> 64) != 0);
        const U128 t2 = U128(un[j + 2]) - uint64_t(p1 >> 64) - uint64_t((t1 >> 64) != 0);
        un[j] = uint64_t(t0);
        un[j + 1] = uint64_t(t1);
        un[j + 2] = uint64_t(t2);
        if ((t2 >> 64) != 0) {  // one too many: add the divisor back
            qhat--;
            const U128 s0 = U128(un[j]) + v0;
            const U128 s1 = U128(un[j + 1]) + v1 + uint64_t(s0 >> 64);
            un[j] = uint64_t(s0);
            un[j + 1] = uint64_t(s1);
            un[j + 2] += uint64_t(s1 >> 64);
        }
        if (q) q->w[j] = uint64_t(qhat);
    }
    if (q) {
        q->n = u.n - 1;
        q->trim();
    }
    const U128 r = (U128(un[1]) << 64) | un[0];
    return s ? (r >> s) | (U128(un[2]) << (128 - s)) : r;
}

// Stein's gcd with the difference's trailing zeros counted while the smaller value is taken,
// so that neither waits for the other, and no branch on which is the larger.
uint64_t gcd64(uint64_t a, uint64_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    int az = std::countr_zero(a);
    const int shift = std::min(az, std::countr_zero(b));
    b >>= std::countr_zero(b);
    while (a != 0) {  // b odd; a's zeros counted on the last difference
        a >>= az;
        const uint64_t up = b - a, down = a - b;
        az = std::countr_zero(up);  // the zeros of either difference
        const bool smaller = a < b;
        b = smaller ? a : b;
        a = smaller ? up : down;
    }
    return b << shift;
}

int lowZeros(U128 x) {
    const uint64_t lo = uint64_t(x);
    return lo != 0 ? std::countr_zero(lo) : 64 + std::countr_zero(uint64_t(x >> 64));
}

// gcd(a, b): a remainder first where one part fits a word, Stein's steps on two words until
// both do.
U128 gcd(U128 a, U128 b) {
    if (a < b) std::swap(a, b);
    if (b <= 1) return b == 0 ? a : 1;
    if ((b >> 64) == 0) {
        if ((a >> 64) != 0) a %= uint64_t(b);
        return gcd64(uint64_t(a), uint64_t(b));
    }
    // Stein's steps take off about a bit each, a remainder the whole difference in length.
    if (std::countl_zero(uint64_t(b >> 64)) > std::countl_zero(uint64_t(a >> 64)) + 8) {
        a %= b;
        if (a <= 1) return a == 0 ? b : 1;
        if ((a >> 64) == 0) return gcd64(uint64_t(b % uint64_t(a)), uint64_t(a));
    }
    const int shift = std::min(lowZeros(a), lowZeros(b));
    a >>= lowZeros(a);
    for (;;) {
        b >>= lowZeros(b);
        if (a > b) std::swap(a, b);
        b -= a;
        if (b == 0) return a << shift;
        if ((b >> 64) == 0 && (a >> 64) == 0) return U128(gcd64(uint64_t(a), uint64_t(b))) << shift;
    }
}

// a / d, at no cost for d = 1 and in one word where a fits one.
U128 quotient(U128 a, U128 d) {
    if (d == 1) return a;
    if ((a >> 64) == 0) return uint64_t(a) / uint64_t(d);
    return a / d;
}

// 10^k for k = 0..38.
struct PowersOfTen {
    U128 p[39];
    constexpr PowersOfTen() : p() {
        p[0] = 1;
        for (int k = 1; k < 39; k++) p[k] = p[k - 1] * 10;
    }
};
constexpr PowersOfTen kTens;

// The decimal digits of v > 0: with k = floor(bits log10 2) (1233 / 4096 gives it for every
// length to 128 bits), v < 2^bits < 10^(k + 1), so v has k + 1 digits from 10^k on, else k.
size_t digits(U128 v) {
    const int bits = 128 - ((v >> 64) ? std::countl_zero(uint64_t(v >> 64)) : 64 + std::countl_zero(uint64_t(v)));
    const int k = (bits * 1233) >> 12;
    return size_t(k + (v >= kTens.p[k] ? 1 : 0));
}

value::Nat natOf(U128 v) { return nat::from_u128(v); }

bool partOf(const value::Nat &n, U128 &v) {
    nat::Quad q;
    if (!nat::quad::fromNat(n, q) || !nat::quad::fitsTwoWords(q)) return false;
    v = (U128(q[1]) << 64) | q[0];
    return true;
}

}  // namespace

U128 partsGcd(U128 a, U128 b) { return gcd(a, b); }

U128 wordsRemainder(const uint64_t *w, int n, U128 d, uint64_t *quotient) {
    Multi u;
    std::copy(w, w + n, u.w);
    u.n = n;
    u.trim();
    Multi q;
    const U128 r = divide(u, d, quotient ? &q : nullptr);
    if (quotient) std::copy(q.w, q.w + n, quotient);
    return r;
}

Cell Cell::ofParts(U128 num, U128 den, bool negative) {
    Cell c;
    if (num == 0) return c;
    c.num_ = num;
    c.den_ = den;
    c.negative_ = negative;
    return c;
}

void Cell::assign(const value::Rational &v) {
    uint64_t n, d;
    wide_.reset();
    negative_ = v.isNegative();
    if (v.words(n, d)) {
        num_ = n;
        den_ = d;
        return;
    }
    value::Nat s1, s2;
    const value::Nat &numerator = v.numeratorMagnitude(s1), &denominator = v.denominatorMagnitude(s2);
    if (partOf(numerator, num_) && partOf(denominator, den_)) return;
    *this = ofWords(nat::to_words(numerator), nat::to_words(denominator), negative_);
}

Cell Cell::ofWords(nat::Words num, nat::Words den, bool negative) {
    nat::binary::trim(num);
    nat::binary::trim(den);
    Cell c;
    if (num.empty()) return c;
    c.negative_ = negative;
    if (num.size() <= 2 && den.size() <= 2) {
        c.num_ = (num.size() > 1 ? U128(num[1]) << 64 : 0) | num[0];
        c.den_ = (den.size() > 1 ? U128(den[1]) << 64 : 0) | den[0];
        return c;
    }
    c.wide_ = std::make_unique<WideParts>(WideParts{std::move(num), std::move(den)});
    return c;
}

namespace {

nat::Words wordsOf(U128 v) {
    nat::Words w{uint64_t(v), uint64_t(v >> 64)};
    nat::binary::trim(w);
    return w;
}

bool isOne(const nat::Words &w) { return w.size() == 1 && w[0] == 1; }

nat::Words quotientOf(const nat::Words &a, const nat::Words &d) {
    if (isOne(d)) return a;
    nat::Words q, r;
    nat::binary::divmod(a, d, q, r);
    return q;
}

nat::Words gcdOf(const nat::Words &a, const nat::Words &b) {
    if (isOne(a) || isOne(b)) return nat::Words{1};
    return nat::binary::gcd(a, b);
}

nat::Words wordsOf(const Multi &m) { return nat::Words(m.w, m.w + m.n); }

}  // namespace

nat::Words Cell::numWords() const { return wide_ ? wide_->num : wordsOf(num_); }
nat::Words Cell::denWords() const { return wide_ ? wide_->den : wordsOf(den_); }

value::Rational Cell::rational() const {
    if (wide_)
        return value::Rational::coprimeFraction(nat::make_int(nat::from_words(wide_->num), negative_),
                                                nat::from_words(wide_->den));
    if ((num_ >> 64) == 0 && (den_ >> 64) == 0) return value::Rational::coprimeWords(negative_, uint64_t(num_), uint64_t(den_));
    return value::Rational::coprimeFraction(nat::make_int(natOf(num_), negative_), natOf(den_));
}

namespace {

// The decimal digits of a part of words: for up to eight words from its length in bits and a
// compare or two with a power of ten, kept from the first call, as a tableau's wide parts
// mostly pass two words by little; the decimal text's length beyond.
size_t wordsDigits(const nat::Words &w) {
    constexpr size_t kWords = 8, kMostDigits = 155;  // 10^155 > 2^512
    if (w.size() <= 2) {
        const U128 v = (w.size() > 1 ? U128(w[1]) << 64 : 0) | (w.empty() ? 0 : w[0]);
        return v == 0 ? 0 : digits(v);
    }
    if (w.size() > kWords) return nat::decimal_digits(nat::from_words(w));
    static const std::vector<nat::Words> tens = [] {
        std::vector<nat::Words> t{nat::Words{1}};
        for (size_t k = 1; k <= kMostDigits + 1; k++) t.push_back(nat::binary::mul(t.back(), nat::Words{10}));
        return t;
    }();
    const size_t bits = 64 * (w.size() - 1) + size_t(64 - std::countl_zero(w.back()));
    size_t d = ((bits - 1) * 1233 >> 12) + 1;  // 10^(d - 1) <= 2^(bits - 1) <= w: d digits at least
    while (d < tens.size() && nat::binary::compare(w, tens[d]) >= 0) d++;
    return d;
}

}  // namespace

size_t Cell::textLength() const {
    const size_t sign = negative_ ? 1 : 0;
    if (wide_) return sign + wordsDigits(wide_->num) + (isOne(wide_->den) ? 0 : 1 + wordsDigits(wide_->den));
    if (num_ == 0) return 1;
    return sign + digits(num_) + (den_ == 1 ? 0 : 1 + digits(den_));
}

namespace {

// The digits of a part appended at once: the tableaux' digits are most of a long answer's
// work before its cut.
void appendDigits(U128 v, std::string &out) {
    char digits[40];
    out.append(digits, nat::wideDigits(v, digits));
}

}  // namespace

void Cell::appendText(std::string &out) const {
    if (wide_) {
        value::appendText(out, rational());
        return;
    }
    if (num_ == 0) {
        out += '0';
        return;
    }
    if (negative_) out += '-';
    appendDigits(num_, out);
    if (den_ == 1) return;
    out += '|';
    appendDigits(den_, out);
}

namespace {

// A value rounded at some places: its integer part and the digits of its places.
struct RoundedParts {
    U128 whole = 0, fraction = 0;
    size_t places = 0;
};

// num / den (den > 1, in lowest terms) at `places` <= 37 decimals as the long division gives
// it: where den | num 10^k for some k <= places it ends after the smallest such k, exact;
// else its last place is rounded half up on the next digit, which may carry into the whole.
RoundedParts roundedParts(U128 num, U128 den, size_t places) {
    RoundedParts r;
    r.whole = num / den;
    const U128 rest = num % den;
    const int twos = lowZeros(den);
    U128 odd = den >> twos;
    int fives = 0;
    while (odd % 5 == 0 && fives <= int(places)) odd /= 5, fives++;
    const size_t ends = size_t(std::max(twos, fives));
    if (odd == 1 && ends <= places) {
        Multi q;
        divide(times(Multi::of(rest), kTens.p[ends]), den, &q);
        q.fits(r.fraction);
        r.places = ends;
        return r;
    }
    Multi q;
    divide(times(Multi::of(rest), kTens.p[places + 1]), den, &q);
    U128 next = 0;
    q.fits(next);  // below 10^(places + 1)
    U128 s = next / 10 + (next % 10 >= 5 ? 1 : 0);
    if (s == kTens.p[places]) {
        r.whole++;
        s = 0;
    }
    r.fraction = s;
    r.places = places;
    return r;
}

}  // namespace

bool Cell::appendRounded(std::string &out, size_t decimals) const {
    if (wide_ || decimals > 37) return false;
    if (negative_) out += '-';
    if (den_ == 1) {
        nat::append_decimal_u128(num_, out, 1);
        return true;
    }
    const RoundedParts r = roundedParts(num_, den_, decimals);
    nat::append_decimal_u128(r.whole, out, 1);
    if (r.places == 0) return true;
    out += '.';
    nat::append_decimal_u128(r.fraction, out, r.places);
    return true;
}

namespace {

// a b in four words, high half first.
std::pair<U128, U128> fullProduct(U128 a, U128 b) {
    const uint64_t a0 = uint64_t(a), a1 = uint64_t(a >> 64), b0 = uint64_t(b), b1 = uint64_t(b >> 64);
    const U128 p00 = U128(a0) * b0, p01 = U128(a0) * b1, p10 = U128(a1) * b0, p11 = U128(a1) * b1;
    const U128 mid = (p00 >> 64) + uint64_t(p01) + uint64_t(p10);
    return {p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64), (mid << 64) | uint64_t(p00)};
}

// Whether a b >= c d.
bool productAtLeast(U128 a, U128 b, U128 c, U128 d) { return fullProduct(a, b) >= fullProduct(c, d); }

// v without its factors 5, each taken off by the inverse of 5 modulo 2^128, whose product with
// a multiple of 5 is its quotient and stays within 2^128 / 5 exactly then.
U128 withoutFives(U128 v) {
    constexpr U128 kInverse = (U128(0xCCCCCCCCCCCCCCCCull) << 64) | 0xCCCCCCCCCCCCCCCDull;
    for (U128 q = v * kInverse; q <= ~U128(0) / 5; q = v * kInverse) v = q;
    return v;
}

int bitLength(U128 v) {
    return (v >> 64) ? 128 - std::countl_zero(uint64_t(v >> 64)) : 64 - std::countl_zero(uint64_t(v));
}

}  // namespace

bool Cell::roundedLength(size_t decimals, size_t &length) const {
    if (wide_ || decimals > 37) return false;
    if (den_ == 1) {
        length = textLength();
        return true;
    }
    const size_t sign = negative_ ? 1 : 0;
    if (withoutFives(den_ >> lowZeros(den_)) == 1) {  // the division may end within the places
        const RoundedParts r = roundedParts(num_, den_, decimals);
        length = sign + (r.whole == 0 ? 1 : digits(r.whole)) + (r.places == 0 ? 0 : 1 + r.places);
        return true;
    }
    // Every place is written; the last, rounded half up on the next digit, carries into the
    // whole where rest 10^(places + 1) / den >= 10^(places + 1) - 5, never where the rest stays
    // below den (1 - 2^-m) for 2^m <= 2 10^places.
    const U128 whole = num_ < den_ ? 0 : num_ / den_, rest = num_ - whole * den_, scale = kTens.p[decimals + 1];
    const int m = bitLength(2 * kTens.p[decimals]) - 1;
    const bool farBelow = rest + 1 < den_ - (den_ >> m);
    const U128 shown = whole + (!farBelow && productAtLeast(rest, scale, den_, scale - 5) ? 1 : 0);
    length = sign + (shown == 0 ? 1 : digits(shown)) + (decimals == 0 ? 0 : 1 + decimals);
    return true;
}

// Knuth's forms as in the two-part road below, on words.
Cell Cell::minusProductInWords(const Cell &a, const Cell &g, const Cell &b) {
    using nat::binary::mul;
    const nat::Words gn = g.numWords(), gd = g.denWords(), bn = b.numWords(), bd = b.denWords();
    const nat::Words g1 = gcdOf(gn, bd), g2 = gcdOf(bn, gd);
    const nat::Words pn = mul(quotientOf(gn, g1), quotientOf(bn, g2)), pd = mul(quotientOf(gd, g2), quotientOf(bd, g1));
    const bool pNegative = g.negative_ == b.negative_;
    if (a.isZero()) return ofWords(pn, pd, pNegative);
    const nat::Words an = a.numWords(), ad = a.denWords();
    const nat::Words d1 = gcdOf(ad, pd), aScale = quotientOf(ad, d1);
    const nat::Words x = mul(an, quotientOf(pd, d1)), y = mul(aScale, pn);
    nat::Words t;
    bool negative;
    if (a.negative_ == pNegative) {
        t = nat::binary::add(x, y);
        negative = a.negative_;
    } else {
        const int c = nat::binary::compare(x, y);
        if (c == 0) return Cell{};
        t = c > 0 ? nat::binary::sub(x, y) : nat::binary::sub(y, x);
        negative = c > 0 ? a.negative_ : pNegative;
    }
    const nat::Words d2 = gcdOf(t, d1);
    return ofWords(quotientOf(t, d2), mul(aScale, quotientOf(pd, d2)), negative);
}

Cell Cell::minusProduct(const Cell &a, const Cell &g, const Cell &b) { return RowOperation(g).apply(a, b); }

Cell RowOperation::apply(const Cell &a, const Cell &b, Column &column) {
    const Cell &g = g_;
    if (g.isZero() || b.isZero()) return a;
    if (a.wide_ || g.wide_ || b.wide_) return Cell::minusProductInWords(a, g, b);
    // -g b = pn / pd with pn = pn1 pn2, pd = pd1 pd2, reduced by the cross gcds.
    if (b.den_ != bDen_) {
        bDen_ = b.den_;
        g1_ = gcd(g.num_, b.den_);
    }
    if (column.gDen != g.den_) {
        column.gDen = g.den_;
        column.g2 = gcd(b.num_, g.den_);
    }
    const U128 g1 = g1_, g2 = column.g2;
    const U128 pn1 = quotient(g.num_, g1), pn2 = quotient(b.num_, g2), pd1 = quotient(g.den_, g2),
               pd2 = quotient(b.den_, g1);
    const bool pNegative = g.negative_ == b.negative_;
    const Multi pn = times(Multi::of(pn1), pn2);
    Cell r;
    if (a.isZero()) {
        const Multi pd = times(Multi::of(pd1), pd2);
        if (pn.fits(r.num_) && pd.fits(r.den_)) {
            r.negative_ = pNegative;
            return r;
        }
        return Cell::ofWords(wordsOf(pn), wordsOf(pd), pNegative);
    }
    // Knuth's sum: d1 = gcd(ad, pd) = h1 h2 with h1 = gcd(ad, pd1), h2 = gcd(ad / h1, pd2), as
    // ad / h1 and pd1 / h1 share no factor.
    if (a.den_ != aDen_ || pd1 != pd1_ || pd2 != pd2_) {
        aDen_ = a.den_;
        pd1_ = pd1;
        pd2_ = pd2;
        const U128 h1 = gcd(a.den_, pd1), h2 = gcd(quotient(a.den_, h1), pd2);
        d1_ = h1 * h2;
        aScale_ = quotient(a.den_, d1_);
        pScale1_ = quotient(pd1, h1);
        pScale2_ = quotient(pd2, h2);
    }
    const U128 d1 = d1_, aScale = aScale_;
    const Multi pScale = times(Multi::of(pScale1_), pScale2_);
    const Multi x = times(pScale, a.num_), y = times(pn, aScale);
    Multi t;
    bool negative;
    if (a.negative_ == pNegative) {
        t = plus(x, y);
        negative = a.negative_;
    } else {
        const int c = compare(x, y);
        if (c == 0) return r;
        t = c > 0 ? minus(x, y) : minus(y, x);
        negative = c > 0 ? a.negative_ : pNegative;
    }
    const U128 d2 = d1 == 1 ? 1 : gcd(divide(t, d1, nullptr), d1);
    Multi num = t;
    if (d2 != 1) divide(t, d2, &num);
    const Multi den = times(times(pScale, quotient(d1, d2)), aScale);
    if (num.fits(r.num_) && den.fits(r.den_)) {
        r.negative_ = negative;
        return r;
    }
    return Cell::ofWords(wordsOf(num), wordsOf(den), negative);
}

}  // namespace lp
