#include "nat/quad.h"

#include <algorithm>
#include <utility>

namespace nat::quad {
namespace {

int lowZeroBits(const Quad &w) {
    for (size_t k = 0; k < 4; k++)
        if (w[k] != 0) return 64 * int(k) + std::countr_zero(w[k]);
    return 256;
}

void shiftRight(Quad &w, int bits) {
    const int words = bits / 64, rest = bits % 64;
    for (int k = 0; k < 4; k++) {
        const int from = k + words;
        const uint64_t lo = from < 4 ? w[size_t(from)] : 0, hi = from + 1 < 4 ? w[size_t(from + 1)] : 0;
        w[size_t(k)] = rest == 0 ? lo : (lo >> rest) | (hi << (64 - rest));
    }
}

void subtractInPlace(Quad &a, const Quad &b) {  // a >= b
    uint64_t borrow = 0;
    for (size_t k = 0; k < 4; k++) {
        const uint64_t d = a[k] - b[k];
        const uint64_t next = (a[k] < b[k]) | (d < borrow);
        a[k] = d - borrow;
        borrow = next;
    }
}

Quad shiftedLeft(const Quad &u, int bits) {
    Quad g{};
    for (int k = 3; k >= 0; k--) {
        const int from = k - bits / 64, rest = bits % 64;
        const uint64_t hi = from >= 0 ? u[size_t(from)] : 0, lo = from - 1 >= 0 ? u[size_t(from - 1)] : 0;
        g[size_t(k)] = rest == 0 ? hi : (hi << rest) | (lo >> (64 - rest));
    }
    return g;
}

}  // namespace

bool fromNat(const Nat &a, Quad &w) {
    w = {};
    for (size_t k = a.size(); k-- > 0;) {
        Wide carry = a[k];
        for (uint64_t &word : w) {
            const Wide v = Wide(word) * BASE + carry;
            word = uint64_t(v);
            carry = v >> 64;
        }
        if (carry != 0) return false;
    }
    return true;
}

Nat toNat(Quad a) {
    Nat r;
    while (!isZero(a)) {
        Wide rest = 0;
        for (size_t k = 4; k-- > 0;) {
            const Wide x = (rest << 64) | a[k];
            a[k] = low(x / BASE);
            rest = x % BASE;
        }
        r.push_back(Limb(rest));
    }
    return r;
}

namespace {

// gcd(u, v) of an odd u and a non-zero v below 2^128, Stein's steps on two words.
Wide oddGcd(Wide u, Wide v) {
    auto lowZeros = [](Wide x) {
        const uint64_t lo = uint64_t(x);
        return lo != 0 ? std::countr_zero(lo) : 64 + std::countr_zero(uint64_t(x >> 64));
    };
    for (;;) {
        v >>= lowZeros(v);
        if (v < u) std::swap(u, v);
        v -= u;
        if (v == 0) return u;
    }
}

}  // namespace

Quad gcd(Quad u, Quad v) {
    // gcd(0, v) = v: Stein's steps below take an odd u and would never end on zero
    if (isZero(u)) return v;
    if (isZero(v)) return u;
    const int shift = std::min(lowZeroBits(u), lowZeroBits(v));
    shiftRight(u, lowZeroBits(u));
    for (;;) {
        if (fitsTwoWords(u) && fitsTwoWords(v)) {
            // The rest on two words, once both are short enough (v is not zero here).
            const Wide g = oddGcd(Wide(u[1]) << 64 | u[0], Wide(v[1]) << 64 | v[0]);
            u = {low(g), high(g), 0, 0};
            break;
        }
        shiftRight(v, lowZeroBits(v));
        if (less(v, u)) std::swap(u, v);
        subtractInPlace(v, u);
        if (isZero(v)) break;
    }
    // The common factor of two is at most that of the smaller number: u << shift fits.
    return shiftedLeft(u, shift);
}

}  // namespace nat::quad
