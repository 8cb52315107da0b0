// Karatsuba's step over a digit type: the decimal limbs (nat_mul.cpp) and the binary words
// (words_mul.cpp) split their products alike and differ only in how two digits add with a carry
// and in the road each takes for the three products of half the size.
//
// A digit type comes as a class T with
//   using Digit;                                   an unsigned machine integer
//   static constexpr Digit kTop;                   the largest digit
//   static constexpr size_t kThreshold;            the shortest operand that is split
//   static constexpr double kSplitNsPerDigit;      the sums and copies of a split, per digit
//   static Digit add_n(Digit *r, const Digit *a, const Digit *b, size_t n);  carry out, r may be a or b
//   static Digit sub_n(Digit *r, const Digit *a, const Digit *b, size_t n);  borrow out, likewise
//   static void product(const Digit *a, size_t na, const Digit *b, size_t nb, Digit *out, Digit *ws);
//   static double product_ns(size_t na, size_t nb, bool square);   estimate of product's time
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace nat::karatsuba {

// The roads of a product, with the estimated time of the one chosen.
enum class Road { School, Transform, Split };

struct Choice {
    Road road;
    double ns;
};

// Scratch for operands whose shorter one has n digits: a split of the longer one (below 2n
// digits, or else cut into slices of n digits and a product area of 2n) keeps four half-size
// areas and a digit a level.
template <class T> size_t scratch(size_t n) {
    size_t s = 2 * n + 64;
    for (size_t m = 2 * n; m >= T::kThreshold;) {
        const size_t h = (m + 1) / 2;
        s += 4 * h + 2;
        m = h;
    }
    return s;
}

// out[0..) += x[0..nx), the carry running on; out must absorb it.
template <class T> void add_into(typename T::Digit *out, const typename T::Digit *x, size_t nx) {
    bool carry = T::add_n(out, out, x, nx) != 0;
    for (size_t k = nx; carry; k++) {
        carry = out[k] == T::kTop;
        out[k] = carry ? 0 : out[k] + 1;
    }
}

// out[0..) -= x[0..nx); the result must stay non-negative.
template <class T> void sub_into(typename T::Digit *out, const typename T::Digit *x, size_t nx) {
    bool borrow = T::sub_n(out, out, x, nx) != 0;
    for (size_t k = nx; borrow; k++) {
        borrow = out[k] == 0;
        out[k] = borrow ? T::kTop : out[k] - 1;
    }
}

// d[0..h) = |x - y| for x of h digits and y of ny <= h digits; true when x < y.
template <class T>
bool abs_diff(const typename T::Digit *x, const typename T::Digit *y, size_t ny, size_t h, typename T::Digit *d) {
    using Digit = typename T::Digit;
    bool less = false;
    for (size_t k = h; k-- > 0;) {
        const Digit yk = k < ny ? y[k] : 0;
        if (x[k] != yk) {
            less = x[k] < yk;
            break;
        }
    }
    if (!less) {
        std::memcpy(d, x, h * sizeof(Digit));
        sub_into<T>(d, y, ny);
    } else {  // y > x, so x's digits from ny on are zeros
        std::memcpy(d, y, ny * sizeof(Digit));
        std::memset(d + ny, 0, (h - ny) * sizeof(Digit));
        sub_into<T>(d, x, ny);
    }
    return less;
}

// The estimated time of a split of na >= nb digits: slices of the shorter operand's length when
// the longer is at least twice as long, three products of half the size otherwise.
template <class T> double split_ns(size_t na, size_t nb, bool square) {
    if (2 * nb <= na) return double((na + nb - 1) / nb) * T::product_ns(nb, nb, false) + 2.0 * double(na + nb);
    const size_t h = (na + 1) / 2;
    return 3 * T::product_ns(h, h, square) + T::kSplitNsPerDigit * double(na);
}

// The product of na >= nb digits (a != b, or a square: a == b, na == nb) into out[0..na+nb), ws
// of scratch<T>(nb) digits.
template <class T>
void step(const typename T::Digit *a, size_t na, const typename T::Digit *b, size_t nb, typename T::Digit *out,
          typename T::Digit *ws) {
    using Digit = typename T::Digit;
    const bool square = a == b && na == nb;
    if (2 * nb <= na) {
        // Unbalanced: b times slices of a, nb digits each, added in place.
        T::product(a, nb, b, nb, out, ws);
        std::memset(out + 2 * nb, 0, (na - nb) * sizeof(Digit));
        Digit *part = ws;
        for (size_t off = nb; off < na; off += nb) {
            const size_t len = std::min(nb, na - off);
            T::product(a + off, len, b, nb, part, ws + 2 * nb);
            add_into<T>(out + off, part, len + nb);
        }
        return;
    }
    // a = a1 B^h + a0, b = b1 B^h + b0, with nb > na/2 leaving b1 at least empty
    const size_t h = (na + 1) / 2, na1 = na - h, nb1 = nb - h;
    const Digit *a0 = a, *a1 = a + h, *b0 = b, *b1 = b + h;
    if (nb1 == 0) {  // b fits the low half
        T::product(a0, h, b, nb, out, ws);
        std::memset(out + h + nb, 0, na1 * sizeof(Digit));
        T::product(a1, na1, b, nb, ws, ws + na1 + nb);
        add_into<T>(out + h, ws, na1 + nb);
        return;
    }
    // z0 = a0 b0 in out[0..2h), z2 = a1 b1 in out[2h..), and the middle a0 b1 + a1 b0 =
    // z0 + z2 - (a0 - a1)(b0 - b1) from the product of the differences.
    T::product(a0, h, b0, h, out, ws);
    T::product(a1, na1, b1, nb1, out + 2 * h, ws);
    Digit *da = ws, *db = ws + h, *t = ws + 2 * h + 1, *rest = t + 2 * h;
    bool negative;
    if (square) {
        abs_diff<T>(a0, a1, na1, h, da);
        T::product(da, h, da, h, t, rest);
        negative = false;
    } else {
        negative = abs_diff<T>(a0, a1, na1, h, da) != abs_diff<T>(b0, b1, nb1, h, db);
        T::product(da, h, db, h, t, rest);
    }
    Digit *mid = ws;  // 2h + 1 digits over the differences, no longer needed
    std::memcpy(mid, out, 2 * h * sizeof(Digit));
    mid[2 * h] = 0;
    add_into<T>(mid, out + 2 * h, na1 + nb1);
    if (negative) add_into<T>(mid, t, 2 * h);
    else sub_into<T>(mid, t, 2 * h);
    size_t nmid = 2 * h + 1;
    while (nmid > 0 && mid[nmid - 1] == 0) nmid--;
    add_into<T>(out + h, mid, nmid);
}

}  // namespace nat::karatsuba
