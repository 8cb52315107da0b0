// Products of binary naturals cut to n words: modulo B^n (the low half, B = 2^64) and modulo
// B^n - 1 (the sum of both halves). Montgomery's reduction of a long product takes one of each
// instead of a row of the reduction for every word, and both cost less than a whole product:
// the low half leaves out the products that only reach the high half, and the product modulo
// B^n - 1 splits, for even n, into one modulo B^h - 1 and one modulo B^h + 1 (h = n/2), joined
// by the Chinese remainder theorem.
#include <algorithm>
#include <cstring>
#include <vector>

#include "nat/wrapped_products.h"

namespace nat::binary {

namespace {

// Below this many words the low half goes by rows of decreasing length (half the schoolbook);
// from it the whole product of a leading part and two low halves of the rest.
constexpr size_t kMulloSchoolWords = 40;
// Below this many words (or for odd n) the product modulo B^n - 1 is the whole product folded.
constexpr size_t kWrappedSplitWords = 32;

// out[0..n) = a b mod B^n by rows: row i reaches n - i words.
void mulloSchool(const Word *a, const Word *b, size_t n, Word *out) {
    mul_1(out, a, n, b[0]);
    for (size_t i = 1; i < n; i++) addmul_1(out + i, a, n - i, b[i]);
}

// x += y on n words, the carry out dropped (arithmetic modulo B^n).
void addLow(Word *x, const Word *y, size_t n) { add_n(x, x, y, n); }

}  // namespace

void mullo(const Word *a, const Word *b, size_t n, Word *out) {
    if (n < kMulloSchoolWords) {
        mulloSchool(a, b, n, out);
        return;
    }
    // a = a1 B^h + a0, b = b1 B^h + b0 with h about 0.7 n: a b mod B^n = a0 b0 + (a1 b0 + a0 b1) B^h,
    // the first a whole product, the two others low halves of n - h words.
    const size_t h = n * 7 / 10, l = n - h;
    std::vector<Word> work(2 * h + l);
    Word *full = work.data(), *part = full + 2 * h;
    mul(a, h, b, h, full);
    std::memcpy(out, full, n * sizeof(Word));
    mullo(a + h, b, l, part);
    addLow(out + h, part, l);
    mullo(a, b + h, l, part);
    addLow(out + h, part, l);
}

namespace {

// x mod B^n - 1 of a number of 2n words, by adding the halves with the carry brought around: a
// value in [0, B^n - 1] (B^n - 1 standing for zero). A carry that runs through every word leaves
// zeros, and the one it brings around again makes them 1.
void foldMinus(const Word *x, size_t n, Word *out) {
    Word carry = add_n(out, x, x + n, n);
    for (size_t i = 0; carry && i < n; i++) carry = ++out[i] == 0;
    if (carry) out[0] = 1;
}

bool allOnes(const Word *x, size_t n) {
    return std::all_of(x, x + n, [](Word w) { return w == ~Word(0); });
}

// x mod B^n + 1 of a number of 2n words, its low half less its high one: n words and the top
// word out[n] (0 or 1, the value B^n).
void foldPlus(const Word *x, size_t n, Word *out) {
    Word borrow = sub_n(out, x, x + n, n);
    out[n] = 0;
    if (borrow) {  // negative: B^n + 1 more
        Word carry = 1;
        for (size_t i = 0; carry && i < n; i++) carry = ++out[i] == 0;
        out[n] = carry;
    }
}

// x y mod B^n + 1 for x, y in [0, B^n] (n words and a top word of 0 or 1): B^n is -1, so a factor
// B^n turns the other into its negative, B^n + 1 - y = ~(y - 1) + 1 for y in [1, B^n - 1].
void mulPlus(const Word *x, const Word *y, size_t n, Word *out) {
    if (x[n] || y[n]) {
        std::fill(out, out + n + 1, Word(0));
        if (x[n] && y[n]) {
            out[0] = 1;
            return;
        }
        const Word *other = x[n] ? y : x;
        if (std::all_of(other, other + n, [](Word w) { return w == 0; })) return;
        std::vector<Word> less(other, other + n);
        for (size_t i = 0; i < n && less[i]-- == 0; i++) {
        }
        for (size_t i = 0; i < n; i++) out[i] = ~less[i];
        Word carry = 1;
        for (size_t i = 0; carry && i < n; i++) carry = ++out[i] == 0;
        out[n] = carry;
        return;
    }
    std::vector<Word> p(2 * n);
    mul(x, n, y, n, p.data());
    foldPlus(p.data(), n, out);
}

}  // namespace

void mul_wrapped(const Word *a, const Word *b, size_t n, Word *out) {
    if (n % 2 || n < kWrappedSplitWords) {
        std::vector<Word> p(2 * n);
        mul(a, n, b, n, p.data());
        foldMinus(p.data(), n, out);
        return;
    }
    const size_t h = n / 2;
    std::vector<Word> work(6 * h + 3);
    Word *a1 = work.data(), *b1 = a1 + h, *p1 = b1 + h;  // modulo B^h - 1
    Word *a2 = p1 + h, *b2 = a2 + h + 1, *p2 = b2 + h + 1;  // modulo B^h + 1, a top word each
    foldMinus(a, h, a1);
    foldMinus(b, h, b1);
    mul_wrapped(a1, b1, h, p1);
    foldPlus(a, h, a2);
    foldPlus(b, h, b2);
    mulPlus(a2, b2, h, p2);
    // Both residues modulo B^h - 1 in [0, B^h - 2]: p1 with B^h - 1 made 0, p2 with B^h made 1.
    if (allOnes(p1, h)) std::fill(p1, p1 + h, Word(0));
    Word *q = a1;  // free again
    std::memcpy(q, p2, h * sizeof(Word));
    if (p2[h]) q[0] = 1;  // p2 = B^h, whose low words are zeros
    else if (allOnes(q, h)) std::fill(q, q + h, Word(0));
    // t = (p1 - q) / 2 mod B^h - 1: the difference (p1 + B^h - 1 - q = p1 + ~q where p1 < q),
    // halved by turning the bits one place right, the lowest coming around to the top (2^(64 h)
    // is 1 there)
    Word *t = b1;
    if (sub_n(t, p1, q, h)) {
        for (size_t i = 0; i < h; i++) q[i] = ~q[i];
        add_n(t, p1, q, h);
    }
    const Word low = t[0] & 1;
    for (size_t i = 0; i + 1 < h; i++) t[i] = t[i] >> 1 | t[i + 1] << 63;
    t[h - 1] = t[h - 1] >> 1 | low << 63;
    // the result t (B^h + 1) + p2, below B^n - 1
    std::memcpy(out, t, h * sizeof(Word));
    std::memcpy(out + h, t, h * sizeof(Word));
    Word carry = add_n(out, out, p2, h) + p2[h];
    for (size_t i = h; carry && i < n; i++) carry = (out[i] += carry) < carry;
}

}  // namespace nat::binary
