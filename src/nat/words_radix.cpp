// Decimal limbs <-> binary words. Both directions split the number in halves at a power of the
// source base and join the converted halves with one product by that power written in the target
// base: 10^(9 2^j) in binary for decimal limbs, 2^(64 2^j) in decimal for words. The powers are
// squares of each other, kept on the thread for the next conversion; no division is needed.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "nat/words.h"
#include "per_thread.h"

namespace nat {
namespace {

using u128 = unsigned __int128;

// Up to this many limbs (words) a number converts by Horner's rule.
constexpr size_t kLeafLimbs = 48;
constexpr size_t kLeafWords = 24;
// The powers stay made below this level (up to the split of numbers of about 300,000 digits,
// a few megabytes in all).
constexpr size_t kKeptLevels = 16;

// The value of decimal limbs d[0..m) by Horner's rule, two limbs (a factor 10^18) a step.
Words leafToWords(const Limb *d, size_t m) {
    constexpr Word kBase2 = Word(BASE) * BASE;
    Words w((m + 1) / 2 + 1, 0);
    size_t count = 0, i = m;
    if (i % 2) {
        w[0] = d[--i];
        count = w[0] ? 1 : 0;
    }
    while (i > 0) {
        i -= 2;
        Word low = Word(d[i + 1]) * BASE + d[i];
        Word carry = binary::mul_1(w.data(), w.data(), count, kBase2);
        // add the two limbs' value
        for (size_t k = 0; k < count && low; k++) {
            w[k] += low;
            low = w[k] < low;
        }
        if (carry || low) w[count++] = carry + low;  // carry < 10^18 leaves room for one more
    }
    w.resize(count);
    binary::trim(w);
    return w;
}

struct BinaryPower {
    Words value;
    detail::Spectrum spectrum;  // its transform, for the products of a level by it
    size_t heldBytes() const { return value.capacity() * sizeof(Word) + spectrum.heldBytes(); }
};

struct DecimalPowersInBinary {
    std::vector<BinaryPower> powers{BinaryPower{Words{BASE}, {}}};
    size_t heldBytes() const { return per_thread_detail::heldBytes(powers); }
};

std::vector<BinaryPower> &decimalPowers() {  // 10^(9 2^j) in binary
    return perThread<DecimalPowersInBinary>().powers;
}

// From this many words of the high part a level's product goes through the transform with the
// power's spectrum kept, a third less work than a product of two new operands.
constexpr size_t kKeptTransformWords = 64;

// high times a kept power: through the transform on the words' 32-bit halves (the words' bytes
// on a little-endian machine), the power's transform made once; on words where that is out of
// its range.
Words timesPower(const Words &high, BinaryPower &power) {
    const Words &p = power.value;
    if (high.size() >= kKeptTransformWords && p.size() >= kKeptTransformWords) {
        std::vector<Limb> x(2 * high.size()), y(2 * p.size()), out(2 * (high.size() + p.size()));
        std::memcpy(x.data(), high.data(), high.size() * sizeof(Word));
        std::memcpy(y.data(), p.data(), p.size() * sizeof(Word));
        if (detail::mul_fft_binary(x.data(), x.size(), y.data(), y.size(), out.data(), &power.spectrum)) {
            Words r(high.size() + p.size());
            std::memcpy(r.data(), out.data(), r.size() * sizeof(Word));
            binary::trim(r);
            return r;
        }
    }
    return binary::mul(high, p);
}

Words toWords(const Limb *d, size_t m, std::vector<BinaryPower> &powers) {
    while (m > 0 && d[m - 1] == 0) m--;
    if (m <= kLeafLimbs) return leafToWords(d, m);
    size_t j = 0;  // the low part: 2^j limbs, the largest power of two below m
    while ((size_t(2) << j) < m) j++;
    while (powers.size() <= j) powers.push_back(BinaryPower{binary::sqr(powers.back().value), {}});
    const size_t low = size_t(1) << j;
    Words high = toWords(d + low, m - low, powers), lowValue = toWords(d, low, powers);
    if (high.empty()) return lowValue;
    Words r = timesPower(high, powers[j]);
    if (r.size() < lowValue.size()) r.resize(lowValue.size(), 0);
    Word carry = binary::add_n(r.data(), r.data(), lowValue.data(), lowValue.size());
    for (size_t k = lowValue.size(); carry; k++) {
        if (k == r.size()) r.push_back(0);
        carry = ++r[k] == 0;
    }
    return r;
}

// The value of words w[0..m) in decimal limbs by Horner's rule: each word enters as two halves
// of 32 bits, each a pass multiplying by 2^32 (a limb times 2^32 plus the carry fits 64 bits).
Nat leafToDecimal(const Word *w, size_t m) {
    Nat a;
    a.reserve(m * 64 / 29 + 2);
    auto step = [&a](uint32_t half) {
        uint64_t carry = half;
        for (Limb &x : a) {
            uint64_t t = (uint64_t(x) << 32) + carry;
            carry = t / BASE;
            x = Limb(t - carry * BASE);
        }
        while (carry) {
            a.push_back(Limb(carry % BASE));
            carry /= BASE;
        }
    };
    for (size_t i = m; i-- > 0;) {
        step(uint32_t(w[i] >> 32));
        step(uint32_t(w[i]));
    }
    normalize(a);
    return a;
}

struct DecimalPower {
    Nat value;
    detail::Spectrum spectrum;  // its transform, for the products of a level by it
    size_t heldBytes() const { return value.capacity() * sizeof(Limb) + spectrum.heldBytes(); }
};

struct BinaryPowersInDecimal {
    std::vector<DecimalPower> powers = [] {
        std::vector<DecimalPower> p(1);
        p[0].value = mul(from_u64(uint64_t(1) << 32), from_u64(uint64_t(1) << 32));
        return p;
    }();
    size_t heldBytes() const { return per_thread_detail::heldBytes(powers); }
};

std::vector<DecimalPower> &binaryPowers() {  // 2^(64 2^j) in decimal
    return perThread<BinaryPowersInDecimal>().powers;
}

Nat toDecimal(const Word *w, size_t m, std::vector<DecimalPower> &powers) {
    while (m > 0 && w[m - 1] == 0) m--;
    if (m <= kLeafWords) return leafToDecimal(w, m);
    size_t j = 0;
    while ((size_t(2) << j) < m) j++;
    while (powers.size() <= j) {
        DecimalPower next;
        next.value = sqr(powers.back().value);
        powers.push_back(std::move(next));
    }
    const size_t low = size_t(1) << j;
    Nat high = toDecimal(w + low, m - low, powers), lowValue = toDecimal(w, low, powers);
    if (high.empty()) return lowValue;
    return add(mul(high, powers[j].value, powers[j].spectrum), lowValue);
}

// The next `digits` (at most 18) digits of the fraction f / 2^(64 n): the integer part of
// f 10^digits, f left as the fraction part. The words below `low` are no longer read.
Word nextDigits(Words &f, Words &spare, size_t low, unsigned digits) {
    Word scale = 1;
    for (unsigned i = 0; i < digits; i++) scale *= 10;
    const Word top = binary::mul_1(spare.data() + low, f.data() + low, f.size() - low, scale);
    f.swap(spare);
    return top;
}

// The words of the fraction that still move the `left` digits to read: 10^left times the value
// of the words below them stays under 2^-128, so that each word let go moves the last fraction by
// less than that, and a digit read only where the fraction's top word is two units short of the
// next integer. Letting them go halves the products of a long reading.
size_t wordsMoving(size_t left) {
    return size_t(std::ceil(double(left) * 3.3219280948873626 / 64 + 1e-9)) + 2;
}

}  // namespace

bool fraction_digits(const Words &y, size_t n, size_t q, Nat &out) {
    Words f(n, 0), spare(n);
    std::copy(y.begin(), y.begin() + std::ptrdiff_t(std::min(n, y.size())), f.begin());
    Nat top = y.size() > n ? from_words(Words(y.begin() + std::ptrdiff_t(n), y.end())) : Nat{};
    Nat low;  // the fraction's limbs, most significant first
    low.reserve(q / LIMB_DIGITS + 2);
    size_t left = q;  // digits still to read
    auto next = [&](unsigned digits) {
        const size_t lowWord = n - std::min(n, wordsMoving(left));
        left -= digits;
        return nextDigits(f, spare, lowWord, digits);
    };
    const unsigned lead = unsigned(q % LIMB_DIGITS);
    if (lead > 0) {  // the digits above the fraction's first whole limb join the integer part
        Limb scale = 1;
        for (unsigned i = 0; i < lead; i++) scale *= 10;
        mul_small(top, scale);
        add_small(top, Limb(next(lead)));
    }
    size_t limbs = q / LIMB_DIGITS;
    if (limbs % 2 == 1) low.push_back(Limb(next(LIMB_DIGITS)));
    for (size_t i = 0; i < limbs / 2; i++) {
        const Word d = next(2 * LIMB_DIGITS);
        low.push_back(Limb(d / BASE));
        low.push_back(Limb(d % BASE));
    }
    out.assign(low.rbegin(), low.rend());
    out.insert(out.end(), top.begin(), top.end());
    normalize(out);
    // f + 10^q / 2^(64 n), and the words let go, may reach the next integer
    return f.back() < ~Word(0) - 1;
}

Words to_words(const Nat &a) {
    std::vector<BinaryPower> &powers = decimalPowers();
    Words w = toWords(a.data(), a.size(), powers);
    if (powers.size() > kKeptLevels) powers.resize(kKeptLevels);
    return w;
}

Nat from_words(const Words &w) {
    std::vector<DecimalPower> &powers = binaryPowers();
    Nat a = toDecimal(w.data(), w.size(), powers);
    if (powers.size() > kKeptLevels) powers.resize(kKeptLevels);
    return a;
}

}  // namespace nat
