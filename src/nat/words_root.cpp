// Integer roots of a short number times a power of ten, on binary words: the radicands of a
// root to p decimals of a short argument and of a power by a short rational exponent. The
// radicand is built in binary (10^z = 5^z 2^z, a power of a short number and a shift), its root
// found there by Newton's iteration from the root of its upper bits, and only the root goes back
// to decimal limbs: a product of words takes about a fifth of the multiplications of the same
// product on limbs, and the shifts of the iteration are shifts of bits.
#include <algorithm>
#include <cmath>

#include "nat/quad.h"
#include "nat/scaled_root.h"
#include "nat/words.h"

namespace nat {
namespace {

using binary::compare;

size_t bitLength(const Words &a) { return a.empty() ? 0 : 64 * a.size() - size_t(__builtin_clzll(a.back())); }

Words shiftUp(const Words &a, size_t bits) {
    if (a.empty()) return a;
    const size_t w = bits / 64;
    const unsigned b = unsigned(bits % 64);
    Words r(a.size() + w + 1, 0);
    for (size_t i = 0; i < a.size(); i++) {
        r[i + w] |= a[i] << b;
        if (b) r[i + w + 1] = a[i] >> (64 - b);
    }
    binary::trim(r);
    return r;
}

Words shiftDown(const Words &a, size_t bits) {
    const size_t w = bits / 64;
    const unsigned b = unsigned(bits % 64);
    if (w >= a.size()) return {};
    Words r(a.size() - w);
    for (size_t i = 0; i < r.size(); i++) {
        r[i] = a[i + w] >> b;
        if (b && i + w + 1 < a.size()) r[i] |= a[i + w + 1] << (64 - b);
    }
    binary::trim(r);
    return r;
}

Words timesWord(const Words &a, Word m) {
    if (a.empty() || m == 0) return {};
    Words r(a.size() + 1);
    r[a.size()] = binary::mul_1(r.data(), a.data(), a.size(), m);
    binary::trim(r);
    return r;
}

Words power(const Words &x, uint64_t k) {
    if (k == 0) return {1};
    Words r = x;
    for (int bit = 62 - __builtin_clzll(k); bit >= 0; bit--) {
        r = binary::sqr(r);
        if ((k >> bit) & 1) r = binary::mul(r, x);
    }
    return r;
}

// Past this many digits of the root the decimal road is the cheaper: the long division of the
// correction here grows as the square of the root's length, and the root's conversion back as
// M(n) log n (measured: a cube root of 1,000 digits 13 us here, 18 us on limbs; level near 4,000
// digits; square roots level near 2,000).
constexpr double kMaxBinaryRootDigits = 2000;

// Roots below this many bits come from a double: within a small fraction of a unit, and a step
// or two of exact powers makes it the floor.
constexpr size_t kSmallRootBits = 40;

// floor(N^(1/k)) for a root of at most kSmallRootBits + 1 bits.
Words smallRoot(const Words &n, uint64_t k) {
    if (n.empty()) return {};
    const size_t bits = bitLength(n);
    const Words top = shiftDown(n, bits > 64 ? bits - 64 : 0);
    const double log2n = std::log2(double(top[0])) + double(bits > 64 ? bits - 64 : 0);
    Word y = Word(std::exp2(log2n / double(k)));
    while (y > 0 && compare(power(Words{y}, k), n) > 0) y--;
    while (compare(power(Words{y + 1}, k), n) <= 0) y++;
    return y ? Words{y} : Words{};
}

// N^(1/k) within a few units. With r the root of N's upper bits (N cut by 2^(ks)), y0 = r 2^s
// lies within a few 2^s of the root R, and one step of Newton's iteration,
//   y1 = y0 + (N - y0^k) / (k y0^(k-1)),
// leaves (k-1) (y0 - R)^2 / (2R), below a unit while 2s stays a dozen bits short of R's, plus
// the floor of the step. The correction has only about s bits, so the quotient takes the divisor
// cut to that length.
Words rootNear(const Words &n, uint64_t k) {
    const size_t rootBits = bitLength(n) / k + 1;
    if (rootBits <= kSmallRootBits) return smallRoot(n, k);
    const size_t half = (rootBits - 12) / 2;
    const size_t s = half >= 128 ? half / 64 * 64 : half;  // whole words where it can be
    const Words r = rootNear(shiftDown(n, k * s), k);
    const Words below = power(r, k - 1);
    // y0^k is needed only to the bits that move the correction: for r of h bits, an error below
    // 2^(64 j) in r^(k-1) moves N - y0^k by less than 2^(64 j + h + k s), and the correction, its
    // quotient by k y0^(k-1) >= 2^((k-1)(h-1+s)), by less than 2^-8 while 64 j <= (k-2) h - s - k - 7.
    // From the 5th root on, that drops a lower part of the power from the product by r.
    const int64_t spare = int64_t(k - 2) * int64_t(bitLength(r)) - int64_t(s) - int64_t(k) - 7;
    const size_t j = spare >= 64 ? std::min(size_t(spare / 64), below.size()) : 0;
    const Words y0k = shiftUp(j == 0 ? binary::mul(below, r) : binary::mul(Words(below.begin() + std::ptrdiff_t(j), below.end()), r),
                              k * s + 64 * j);
    const bool down = compare(y0k, n) > 0;
    Words dividend = shiftDown(down ? binary::sub(y0k, n) : binary::sub(n, y0k), s * (k - 1));
    Words divisor = timesWord(below, Word(k));
    const size_t keep = s / 64 + 3;  // words of the divisor that move the correction
    if (divisor.size() > keep) {  // whole words off both, in place
        const size_t drop = divisor.size() - keep;
        divisor.erase(divisor.begin(), divisor.begin() + std::ptrdiff_t(drop));
        dividend.erase(dividend.begin(), dividend.begin() + std::ptrdiff_t(std::min(drop, dividend.size())));
    }
    Words correction, rest;
    if (!dividend.empty()) binary::divmod(dividend, divisor, correction, rest);
    const Words y = shiftUp(r, s);
    if (!down) return binary::add(y, correction);
    return compare(y, correction) > 0 ? binary::sub(y, correction) : Words{};
}

// Units of the estimate's last word kept clear of a multiple of 2^64: far more than its error.
constexpr Word kRootGuard = Word(1) << 24;

// floor(N^(1/k)): the near root of N 2^(64k) is within a few units of 2^64 N^(1/k); where its
// last word lies well inside (0, 2^64) the words above it are the floor, and otherwise the floor
// is the one of its two neighbours whose power checks.
Words rootFloor(const Words &n, uint64_t k) {
    if (bitLength(n) / k + 1 <= kSmallRootBits) return smallRoot(n, k);
    const Words wide = rootNear(shiftUp(n, 64 * k), k);
    Words y = shiftDown(wide, 64);
    const Word low = wide.empty() ? 0 : wide[0];
    if (low >= kRootGuard && low <= ~Word(0) - kRootGuard) return y;
    if (low > ~Word(0) - kRootGuard) y = binary::add(y, Words{1});  // the floor is y or the one below
    if (compare(power(y, k), n) <= 0) return y;
    return binary::sub(y, Words{1});
}

// floor((m 10^z)^(1/k)) for z = k q + r: floor((m 10^r)^(1/k) 10^q), the root of m 10^r found to
// as many bits past its point as 10^q needs and its digits read off the fraction, with no power
// of ten built in binary nor a long conversion back; false where those bits do not decide. The
// inverse root the same of 10^r / m (the floor of a root is that of the floor's root).
bool rootByDigits(const Nat &m, size_t z, uint64_t k, bool inverse, Nat &out) {
    const size_t q = z / k;
    // the fewest words with 2^(64 (n - 1)) >= 10^q (the margin covers the double's rounding)
    const size_t n = size_t(std::ceil(double(q) * 3.3219280948873626 / 64 + 1e-9)) + 1;
    Words radicand = shiftUp(to_words(inverse ? pow10(z % k) : shift_decimal(m, z % k)), 64 * n * k), rest;
    if (inverse) binary::divmod(Words(radicand), to_words(m), radicand, rest);
    return fraction_digits(rootFloor(radicand, k), n, q, out);
}

// floor(sqrt(m 10^z)) for a radicand below 2^256, as the square root of a short argument to a
// line's precision asks: on four words, no number allocated until the root; false for a
// longer radicand.
bool squareRootOnQuad(const Nat &m, size_t z, Nat &out) {
    Quad n;
    if (!quad::fromNat(m, n)) return false;
    for (size_t left = z; left > 0;) {  // times 10^z, at most 10^19 a step
        const size_t step = std::min<size_t>(left, 19);
        Word power = 1;
        for (size_t i = 0; i < step; i++) power *= 10;
        if (!quad::timesWord(n, power)) return false;
        left -= step;
    }
    out = quad::toNat(quad::squareRoot(n));
    return true;
}

}  // namespace

Nat root_scaled(const Nat &m, size_t z, uint64_t k, bool inverse) {
    if (is_zero(m)) return {};
    if (Nat r; k == 2 && !inverse && squareRootOnQuad(m, z, r)) return r;
    const double mDigits = double(decimal_digits(m)), rootDigits = (double(z) + (inverse ? -mDigits : mDigits)) / double(k);
    if (k < 2 || rootDigits > kMaxBinaryRootDigits) {  // the decimal radicand's root
        if (!inverse) return root(shift_decimal(m, z), k);
        Nat q, rest;
        divmod(pow10(z), m, q, rest);
        return root(q, k);
    }
    if (Nat r; rootByDigits(m, z, k, inverse, r)) return r;
    const Words ten = shiftUp(power(Words{5}, z), z), w = to_words(m);
    Words n, rest;
    if (inverse) binary::divmod(ten, w, n, rest);
    else n = binary::mul(ten, w);
    return from_words(rootFloor(n, k));
}

}  // namespace nat
