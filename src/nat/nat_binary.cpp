// Writing a natural in a base 2^k: its binary value first, from the decimal limbs by divide and
// conquer on the powers 10^(9 * 2^j) (one product a level, no division), then k bits a digit.
// Division by the powers of the base, as for the other bases, costs two products a level and a
// reciprocal.
#include <algorithm>

#include "nat/nat.h"

namespace nat {
namespace {

using Binary = std::vector<Limb>;  // base 2^32, least significant first, no zero limb on top

constexpr size_t kSchoolLimbs = 64;  // shorter operands multiply by rows
constexpr size_t kLeafLimbs = 64;    // decimal limbs this few are read by Horner's rule

void trim(Binary &a) {
    while (!a.empty() && a.back() == 0) a.pop_back();
}

// The limbs a[0..n) as 64-bit words, two a word.
void pair_limbs(const Limb *a, size_t n, uint64_t *w) {
    for (size_t i = 0; 2 * i < n; i++) w[i] = a[2 * i] | (2 * i + 1 < n ? uint64_t(a[2 * i + 1]) << 32 : 0);
}

// Rows of products on 64-bit words: a quarter of the products of 32-bit limbs.
void school(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out) {
    const size_t wa = (na + 1) / 2, wb = (nb + 1) / 2;
    thread_local std::vector<uint64_t> x, y, z;
    x.resize(wa);
    y.resize(wb);
    z.assign(wa + wb, 0);
    pair_limbs(a, na, x.data());
    pair_limbs(b, nb, y.data());
    for (size_t i = 0; i < wb; i++) {
        uint64_t carry = 0;
        for (size_t j = 0; j < wa; j++) {
            unsigned __int128 t = (unsigned __int128)x[j] * y[i] + z[i + j] + carry;  // below 2^128
            z[i + j] = uint64_t(t);
            carry = uint64_t(t >> 64);
        }
        z[i + wa] = carry;
    }
    for (size_t k = 0; k < na + nb; k++) out[k] = Limb(z[k / 2] >> (32 * (k % 2)));
}

// The value of at most kLeafLimbs decimal limbs by Horner's rule on 64-bit words, two limbs
// (a factor 10^18) a step.
void leaf(const Limb *d, size_t m, Binary &out) {
    constexpr uint64_t kBase2 = uint64_t(BASE) * BASE;
    uint64_t w[kLeafLimbs / 2 + 2];  // 10^(9 m) < 2^(30 m)
    size_t count = 0, i = m;
    if (i % 2) {
        w[0] = d[--i];
        count = w[0] ? 1 : 0;
    }
    while (i > 0) {
        i -= 2;
        uint64_t carry = uint64_t(d[i + 1]) * BASE + d[i];
        for (size_t k = 0; k < count; k++) {
            unsigned __int128 t = (unsigned __int128)w[k] * kBase2 + carry;
            w[k] = uint64_t(t);
            carry = uint64_t(t >> 64);
        }
        if (carry) w[count++] = carry;
    }
    out.resize(2 * count);
    for (size_t k = 0; k < 2 * count; k++) out[k] = Limb(w[k / 2] >> (32 * (k % 2)));
    trim(out);
}

// out = a b; b's transform kept in `kept` where given (for b alone)
bool multiply(const Binary &a, const Binary &b, Binary &out, detail::Spectrum *kept = nullptr) {
    if (a.empty() || b.empty()) {
        out.clear();
        return true;
    }
    out.assign(a.size() + b.size(), 0);
    if (std::min(a.size(), b.size()) < kSchoolLimbs) school(a.data(), a.size(), b.data(), b.size(), out.data());
    else if (!detail::mul_fft_binary(a.data(), a.size(), b.data(), b.size(), out.data(), kept)) return false;
    trim(out);
    return true;
}

// a += b
void add_into(Binary &a, const Binary &b) {
    if (a.size() < b.size()) a.resize(b.size(), 0);
    uint64_t carry = 0;
    for (size_t i = 0; i < a.size() && (i < b.size() || carry); i++) {
        uint64_t t = uint64_t(a[i]) + (i < b.size() ? b[i] : 0) + carry;
        a[i] = Limb(t);
        carry = t >> 32;
    }
    if (carry) a.push_back(Limb(carry));
}

// 10^(9 * 2^j) in binary, with its transform: the blocks of one level all multiply by it.
struct Power {
    Binary value;
    detail::Spectrum spectrum;
};

// The powers and their transforms stay made for the next conversion on the thread, below
// this level (up to 10^(9 * 2^15), which splits numbers of 300,000 digits; about two
// megabytes in all).
constexpr size_t kKeptLevels = 16;

std::vector<Power> &keptPowers() {
    thread_local std::vector<Power> powers(1, Power{Binary{BASE}, {}});
    return powers;
}

// The value of decimal limbs d[0..m).
bool from_decimal_limbs(const Limb *d, size_t m, std::vector<Power> &powers, Binary &out) {
    if (m <= kLeafLimbs) {
        leaf(d, m, out);
        return true;
    }
    size_t j = 0;  // the low part: 2^j limbs, the largest power of two below m
    while ((size_t(2) << j) < m) j++;
    while (powers.size() <= j) {
        Power square;
        if (!multiply(powers.back().value, powers.back().value, square.value)) return false;
        powers.push_back(std::move(square));
    }
    size_t low = size_t(1) << j;
    Binary high, lowValue;
    if (!from_decimal_limbs(d + low, m - low, powers, high) || !from_decimal_limbs(d, low, powers, lowValue) ||
        !multiply(high, powers[j].value, out, &powers[j].spectrum))
        return false;
    add_into(out, lowValue);
    return true;
}

}  // namespace

bool to_power_of_two_base(const Nat &n, int bits, std::string &out) {
    if (is_zero(n)) {
        out = "0";
        return true;
    }
    std::vector<Power> &powers = keptPowers();
    Binary value;
    const bool made = from_decimal_limbs(n.data(), n.size(), powers, value);
    if (powers.size() > kKeptLevels) powers.resize(kKeptLevels);
    if (!made) return false;
    size_t bitLength = 32 * value.size() - size_t(__builtin_clz(value.back()));
    size_t digits = (bitLength + size_t(bits) - 1) / size_t(bits);
    std::string text(digits, '0');
    if (bits == 4) {  // hexadecimal: eight digits a limb, from the low end
        size_t at = digits;
        for (Limb limb : value)
            for (int d = 0; d < 8 && at > 0; d++, limb >>= 4) text[--at] = "0123456789abcdef"[limb & 15];
        out = std::move(text);
        return true;
    }
    for (size_t i = 0; i < digits; i++) {  // digit i from the least significant end
        size_t pos = i * size_t(bits), limb = pos / 32, shift = pos % 32;
        uint64_t window = value[limb];
        if (limb + 1 < value.size()) window |= uint64_t(value[limb + 1]) << 32;
        text[digits - 1 - i] = "0123456789abcdefghijklmnopqrstuv"[(window >> shift) & ((1u << bits) - 1)];
    }
    out = std::move(text);
    return true;
}

}  // namespace nat
