// Natural numbers on binary 64-bit words: the road of long gcds, of modular arithmetic and of
// power-of-two bases. A word carries 64 bits where a decimal limb carries under 30, so a product
// of words takes about a fifth of the multiplications of the same product on limbs, and one of
// Euclid's steps collected on the leading words moves twice as far.
//
// A Words value holds its words least significant first with no zero word at the top (zero is
// empty). The decimal naturals convert to and from it in about M(n) log n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernels/kernels.h"
#include "nat/nat.h"

namespace nat {

using Word = uint64_t;
using Words = std::vector<Word>;

// Decimal limbs <-> binary words, by divide and conquer on kept powers (10^(9 2^j) in binary,
// 2^(64 2^j) in decimal) above a few dozen words, Horner's rule below.
Words to_words(const Nat &a);
Nat from_words(const Words &w);
// floor(y 10^q / 2^(64 n)) for a y with n words of fraction, 2^(64 (n - 1)) >= 10^q: its integer
// part and q digits of its fraction, read off by products of the fraction by powers of ten (no
// power of ten built in binary nor a long conversion), always written to `out`. False where the
// rest of that product lies within 10^q / 2^(64 n), and a unit of its top word, of the next
// integer: y, short of a longer value, may not decide that value's floor.
bool fraction_digits(const Words &y, size_t n, size_t q, Nat &out);

namespace binary {

void trim(Words &a);
int compare(const Words &a, const Words &b);
Words add(const Words &a, const Words &b);
Words sub(const Words &a, const Words &b);  // requires a >= b
Words mul(const Words &a, const Words &b);
Words sqr(const Words &a);
// Sums of two products whose operands meet in several sums (the matrices of the half gcd): each
// x0 y0 + x1 y1, or with `minus` |x0 y0 - x1 y1| and its sign. Where transforms are the fastest
// road, each operand (told apart by its address) is transformed once and each sum inverted once.
struct ProductSum {
    ProductSum(const Words *x0_, const Words *y0_, const Words *x1_, const Words *y1_, bool minus_ = false)
        : x0(x0_), y0(y0_), x1(x1_), y1(y1_), minus(minus_) {}
    const Words *x0, *y0, *x1, *y1;
    bool minus;
    Words value;
    bool negative = false;
};
void product_sums(ProductSum *sums, size_t count);
// q = a / b, r = a mod b for a non-zero b (Knuth's long division: for quotients of a few words,
// as Euclid's are).
void divmod(const Words &a, const Words &b, Words &q, Words &r);
Words gcd(Words a, Words b);
// The gcd of two words, by Stein's binary method (shifts and subtractions, no division).
Word gcd(Word a, Word b);

// Row kernels: r[0..n) += a[0..n) m, r[0..n) -= a[0..n) m, r[0..n) = a[0..n) m, each returning
// the word carried (or borrowed) out of r[n-1]. n may be 0. r may be a in all three. The loops
// of the table in force (kernels/kernels.h).
inline Word addmul_1(Word *r, const Word *a, size_t n, Word m);
inline Word submul_1(Word *r, const Word *a, size_t n, Word m);
inline Word mul_1(Word *r, const Word *a, size_t n, Word m);
// r[0..n) = a + b (a, b of n words), the carry out; r may be a or b.
Word add_n(Word *r, const Word *a, const Word *b, size_t n);
// r[0..n) = a - b, the borrow out; r may be a or b.
Word sub_n(Word *r, const Word *a, const Word *b, size_t n);

// Products into out[0..na+nb), which must not overlap the operands; na, nb > 0.
void mul(const Word *a, size_t na, const Word *b, size_t nb, Word *out);
void sqr(const Word *a, size_t n, Word *out);

namespace detail {
// The schoolbook and Karatsuba's road as such, for the tests at their thresholds.
void mul_school(const Word *a, size_t na, const Word *b, size_t nb, Word *out);
void sqr_school(const Word *a, size_t n, Word *out);
}  // namespace detail

inline Word addmul_1(Word *r, const Word *a, size_t n, Word m) { return kernels::active().addmul_1(r, a, n, m); }
inline Word submul_1(Word *r, const Word *a, size_t n, Word m) { return kernels::active().submul_1(r, a, n, m); }
inline Word mul_1(Word *r, const Word *a, size_t n, Word m) { return kernels::active().mul_1(r, a, n, m); }

}  // namespace binary
}  // namespace nat
