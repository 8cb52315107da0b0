// Natural numbers on machine words: the fast core under the digit-text arithmetic.
// A Nat holds base-10^9 limbs, least significant first, with no zero limb at the top;
// zero is the empty vector. Decimal text converts in linear time (nine digits a limb).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nat/work_buffer.h"

namespace nat {

using Limb = uint32_t;
using Nat = std::vector<Limb>;

constexpr Limb BASE = 1000000000u;
constexpr int LIMB_DIGITS = 9;

// Invariant of every Nat handed out: normalized (top limb non-zero, or empty for zero).
void normalize(Nat &a);
// The normal form, asserted in Debug builds where a Nat enters and leaves the operations
// (comparison by length and every carry rest on it): every limb below BASE and no zero limb
// at the top. has_normal_top is the part that costs nothing, for the short in-place steps.
bool is_normal(const Nat &a);
inline bool has_normal_top(const Nat &a) { return a.empty() || a.back() != 0; }

// Decimal text <-> Nat. `digits` must hold only '0'..'9' (leading zeros are fine).
Nat from_decimal(std::string_view digits);
// The same into out[0..) (room for ceil(digits / 9) limbs), the count without zero limbs at
// the top returned.
size_t from_decimal(std::string_view digits, Limb *out);
// Appends the value to `out`, zero-padded on the left to at least `width` digits.
// Zero with width 0 appends nothing.
void append_decimal(const Nat &a, std::string &out, size_t width = 0);
// The same for the n limbs a[0..n), least significant first, with no zero limb at the top.
void append_decimal(const Limb *a, size_t n, std::string &out, size_t width = 0);
// The same for n limbs of BASE^2 (eighteen digits each), zero limbs at the top allowed; zero
// appends nothing.
void append_decimal_wide(const uint64_t *a, size_t n, std::string &out);
// Limbs of 10^15 (fifteen digits each), as products on 52-bit lanes take them. `digits` as for
// from_decimal, read into out[0..ceil(digits / 15)), whose count is returned (zero limbs at the
// top kept); and n limbs written as append_decimal_wide writes its.
size_t from_decimal_15(std::string_view digits, uint64_t *out);
void append_decimal_15(const uint64_t *a, size_t n, std::string &out);
std::string to_decimal(const Nat &a, size_t width = 0);
size_t decimal_digits(const Nat &a);  // 0 for zero
Nat from_u64(uint64_t v);
Nat from_u128(unsigned __int128 v);
// Appends v as append_decimal appends a number, with no number built.
void append_decimal_u128(unsigned __int128 v, std::string &out, size_t width = 0);
// Value when it fits in 64 bits; returns false otherwise.
bool to_u64(const Nat &a, uint64_t &v);

int compare(const Nat &a, const Nat &b);
inline bool is_zero(const Nat &a) { return a.empty(); }
inline bool is_one(const Nat &a) { return a.size() == 1 && a[0] == 1; }

Nat add(const Nat &a, const Nat &b);
Nat sub(const Nat &a, const Nat &b);  // requires a >= b
void add_small(Nat &a, Limb v);       // in place, v < BASE
void sub_small(Nat &a, Limb v);       // in place, requires a >= v

Nat mul(const Nat &a, const Nat &b);
Nat sqr(const Nat &a);
void mul_small(Nat &a, Limb m);  // in place, m < BASE

// The same on limbs kept in memory of the caller's own (the script's numbers): normalized
// operands, results whose top limbs may be zero. r[0..nx] = x + y with nx >= ny (r[nx] the
// carry); r[0..nx) = x - y for x >= y; r[0..n) = a m for m < BASE, the carry out (below m)
// returned. r may be x (or a).
int compare(const Limb *a, size_t na, const Limb *b, size_t nb);
void add(const Limb *x, size_t nx, const Limb *y, size_t ny, Limb *r);
void sub(const Limb *x, size_t nx, const Limb *y, size_t ny, Limb *r);
Limb mul_small(const Limb *a, size_t n, Limb m, Limb *r);
// Whole limbs: floor(a / BASE^k), a * BASE^k and BASE^k.
Nat drop_limbs(const Nat &a, size_t k);
Nat shift_limbs(const Nat &a, size_t k);
Nat power_of_base(size_t k);
// a * 10^k
Nat shift_decimal(const Nat &a, size_t k);
// floor(a / 10^k): whole limbs dropped, then one short division
Nat shift_decimal_down(const Nat &a, size_t k);
Nat pow10(size_t k);

// A divisor with its reciprocal, made once for many divisions by the same number.
struct Divisor {
    Nat value;
    Nat inverse;  // near BASE^(2k) / value for value of k limbs; empty for short divisors
};
Divisor make_divisor(const Nat &d);  // d non-zero

// q = a / d, returns a mod d; d in 1..BASE-1
Limb divmod_small(const Nat &a, Limb d, Nat &q);
// q = a / b, r = a mod b; b must be non-zero.
void divmod(const Nat &a, const Nat &b, Nat &q, Nat &r);
void divmod(const Nat &a, const Divisor &d, Nat &q, Nat &r);

// floor(a / b) within a few units (b non-zero): for long operands by two estimates of half
// the quotient's length, with no product of the whole quotient by b to check it.
Nat divide_near(const Nat &a, const Nat &b);

Nat pow(const Nat &base, uint64_t e);
Nat gcd(Nat a, Nat b);
// Divides m by p (p >= 2) as often as it divides, at most `cap` times; returns how often.
// Zero m and p below 2 return 0 with m untouched.
uint64_t remove_factor(Nat &m, const Nat &p, uint64_t cap = UINT64_MAX);
// lo * (lo+1) * ... * hi (1 when lo > hi), by a product tree
Nat product_range(uint64_t lo, uint64_t hi);
// The product of `count` numbers below BASE (1 for none), by a product tree.
Nat product_of(const Limb *words, size_t count);
// n! (1 for 0 and 1)
Nat factorial(uint64_t n);
// C(n, k), the binomial coefficient (0 for k > n)
Nat binomial(uint64_t n, uint64_t k);
// n written in a base from 2 to 36 (digits 0-9a-z), no leading zeros
std::string to_base(const Nat &n, Limb base);
// The same for a base 2^bits, bits from 1 to 5, through the binary value.
std::string to_power_of_two_base(const Nat &n, int bits);
// The value of digit values (most significant first) in any base
Nat from_digit_values(const std::vector<uint32_t> &values, const Nat &base);
// floor(n^(1/k)), k >= 1
Nat root(const Nat &n, uint64_t k);
// n^(1/k) within a few units, k >= 1: for long roots of degree 3 and more, cheaper than the floor
// (no power of the root to check it).
Nat root_near(const Nat &n, uint64_t k);

// Internals shared between the multiplication files. Each product writes out[0..na+nb),
// which must not overlap the operands.
namespace detail {
void mul_school(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out);
void mul_karatsuba(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out);
// The transform of one operand, kept for more products by the same number.
struct Spectrum {
    size_t length = 0;  // 0: nothing kept yet
    int pieces = 0;
    size_t count = 0;
    WorkBuffer<double> data;
    size_t heldBytes() const { return data.capacity() * sizeof(double); }
};
// Product through a complex floating-point transform; false (out untouched or garbage) when
// the operands are too long for its proven error bound. With `kept` (made for this b only),
// b's transform is taken from it where it fits the product, and kept in it otherwise.
bool mul_fft(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out, Spectrum *kept = nullptr);
// The work of mul_fft in butterflies, roughly (for choosing between roads); 0 when the
// operands are too long for it.
double fft_cost(size_t na, size_t nb, bool square);
// Product through three-prime number-theoretic transforms, na + nb <= NTT_MAX_LENGTH.
void mul_ntt(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out);
// The same transform on limbs of base 2^32 (binary naturals, the conversion to power-of-two
// bases); false when the operands are too long for it. `kept` as for mul_fft.
bool mul_fft_binary(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out, Spectrum *kept = nullptr);
// Its work as fft_cost counts it; 0 when the operands are too long for it.
double fft_binary_cost(size_t na, size_t nb, bool square);
// Sums of products of binary limbs through transforms of one length, for operands that meet in
// several products (the matrices of the half gcd): each operand transformed once, each sum of
// two products inverted once.
struct BinarySumPlan {
    int bits = 0;
    size_t n = 0, logN = 0;
};
// The plan for sums of `terms` products of operands of at most na and nb limbs; false past every
// length.
bool plan_binary_sum(size_t na, size_t nb, size_t terms, BinarySumPlan &plan);
// The work of one transform at the plan, as fft_cost counts it.
double binary_transform_cost(const BinarySumPlan &plan);
// The transform of a[0..na) at the plan, into `out`.
void transform_binary(const BinarySumPlan &plan, const Limb *a, size_t na, Spectrum &out);
// out[0..nout) = x0 y0 + x1 y1, or with `minus` |x0 y0 - x1 y1| and its sign in `negative`
// (x1, y1 null: x0 y0 alone), for x0, x1 of at most na limbs and y0, y1 of at most nb, all
// transformed at the plan; nout = na + nb + 1 limbs hold either. False when a coefficient lies
// too far from an integer (which the plan's bound excludes).
bool inverse_binary_sum(const BinarySumPlan &plan, const Spectrum &x0, const Spectrum &y0, const Spectrum *x1,
                        const Spectrum *y1, bool minus, size_t na, size_t nb, Limb *out, size_t nout, bool &negative);
// The same for decimal limbs with signs (the long cells of an integer matrix product): each
// operand transformed once with its sign, the products of a sum of up to `terms` added up in
// frequency, and each sum inverted once. A sum's magnitude lies below 10^(digits mark).
struct DecimalSumPlan {
    int digits = 0;
    size_t n = 0, logN = 0, mark = 0;
};
// The plan for sums of `terms` products of operands of at most na and nb limbs; false past every
// length.
bool plan_decimal_sum(size_t na, size_t nb, size_t terms, DecimalSumPlan &plan);
// The work of one transform at the plan, as fft_cost counts it.
double decimal_transform_cost(const DecimalSumPlan &plan);
// The transform of a[0..na), or of -a with `negative`, at the plan, into `out`.
void transform_decimal(const DecimalSumPlan &plan, const Limb *a, size_t na, bool negative, Spectrum &out);
// The sums of a block of up to 2 x 2 entries (as inverse_decimal_sums takes them) at the points
// from..to of the plan's length n (multiples of 4), into z[2r + c][from..to) and [n + from..n + to)
// for r < rows, c < cols.
void sum_decimal_products(const DecimalSumPlan &plan, const Spectrum *const *x, size_t rows, const Spectrum *const *y,
                          size_t cols, size_t terms, size_t from, size_t to, double *const *z);
// out = |V| and its sign in `negative` (false for zero) for the sum V whose points are z[0..2n)
// (overwritten). False when a coefficient lies too far from an integer.
bool finish_decimal_sum(const DecimalSumPlan &plan, double *z, Nat &out, bool &negative);
// The sums of a block of up to 2 x 2 entries: out[r cols + c] = |x_r . y_c| and its sign in
// negative[r cols + c] (false for zero), for r < rows, c < cols (rows, cols 1 or 2), where x_r =
// x[r terms .. (r+1) terms) and y_c = y[c terms .. (c+1) terms), all transformed at the plan
// (terms within the plan's). False when a coefficient lies too far from an integer (which the
// plan's bound excludes).
bool inverse_decimal_sums(const DecimalSumPlan &plan, const Spectrum *const *x, size_t rows, const Spectrum *const *y,
                          size_t cols, size_t terms, Nat *out, bool *negative);
// a b modulo 10^W + 1, through the same transform at the length of W >= `digits` digits rather
// than of the whole product: `out` in [0, 10^W]. False when no plan of the transform fits.
bool mul_fft_wrapped(const Limb *a, size_t na, const Limb *b, size_t nb, size_t digits, Nat &out, size_t &W);
// Its work as fft_cost counts it; 0 when no plan fits.
double fft_wrapped_cost(size_t na, size_t nb, size_t digits, bool square);
// The fastest transform that covers the length; false when none does.
bool mul_transform(const Limb *a, size_t na, const Limb *b, size_t nb, Limb *out);
// Whether a product goes through the transform (by the same estimates), and the estimate of
// the fastest road.
bool by_transform(size_t na, size_t nb);
double choose_ns(size_t na, size_t nb, bool square);
constexpr size_t NTT_MAX_LENGTH = size_t(1) << 23;
// r[0..n), each limb below 2 BASE - 1, with the carries of the limbs at or above BASE passed
// up (by blocks, without a chain of comparisons); the carry out of r[n-1].
Limb settle_carries(Limb *r, size_t n);
}  // namespace detail

// |a b - c| and its sign, when |a b - c| < 10^digits / 2 is known beforehand (the top of the
// product cancels against c): modulo 10^W + 1 (W > digits) through a transform of about
// `digits` digits where that costs less than the whole product. a and b the same object: a square.
Nat mul_sub_near(const Nat &a, const Nat &b, const Nat &c, size_t digits, bool &negative);

// a b, where b's transform is kept in `kept` (for this b only) for the next product by b.
Nat mul(const Nat &a, const Nat &b, detail::Spectrum &kept);

// a mod d for a below d^2 (a product of two remainders by d), one estimate of the quotient by
// d's reciprocal, whose transform is kept in `kept` (made for this d only) for the next one.
Nat reduce_product(const Nat &a, const Divisor &d, detail::Spectrum &kept);

}  // namespace nat
