#include "nat/quad.h"

#include <algorithm>
#include <cmath>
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

bool timesWord(Quad &a, uint64_t m) {
    Wide carry = 0;
    for (uint64_t &word : a) {
        carry += Wide(word) * m;
        word = low(carry);
        carry >>= 64;
    }
    return carry == 0;
}

namespace {

// y^2 for y below 2^128.
Quad squareOf(Wide y) {
    const Wide lo = Wide(low(y)) * low(y), cross = Wide(low(y)) * high(y), hi = Wide(high(y)) * high(y);
    // y^2 = hi 2^128 + 2 cross 2^64 + lo
    const Quad middle = {0, low(cross), high(cross), 0};
    return plus(plus({low(lo), high(lo), low(hi), high(hi)}, middle), middle);
}

double toDouble(const Quad &a) {
    double r = 0;
    for (size_t k = 4; k-- > 0;) r = r * 0x1p64 + double(a[k]);
    return r;
}

}  // namespace

// Newton's steps on doubles from the double's root: the first leaves an error of about 2^22 (the
// root's 128 bits against the double's 53), the second one of a unit or two, which the exact
// squares at the end take away.
Quad squareRoot(Quad a) {
    if (isZero(a)) return a;
    constexpr double kTop = 0x1p128;
    const double first = std::sqrt(toDouble(a));
    Wide y = first >= kTop ? ~Wide(0) : Wide(first);
    if (y == 0) y = 1;
    for (int step = 0; step < 2; step++) {
        const Quad square = squareOf(y);
        const bool above = less(a, square);
        const double gap = toDouble(above ? minus(square, a) : minus(a, square)) / (2 * double(y));
        const Wide move = gap >= kTop ? ~Wide(0) : Wide(gap);
        if (above) y = move < y ? y - move : 1;
        else y = move > ~Wide(0) - y ? ~Wide(0) : y + move;
    }
    while (less(a, squareOf(y))) y--;
    while (y != ~Wide(0) && !less(a, squareOf(y + 1))) y++;
    return {low(y), high(y), 0, 0};
}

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
