// Exact determinants and adjugates of matrices of rational numbers, by residues modulo
// word-sized primes joined by the Chinese remainder theorem. Internal to the matrix code:
// the matrix operations decide when a matrix of cell texts may take this road and turn
// the exact values back into the texts their cell-by-cell arithmetic would write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nat/nat.h"

namespace matrix_exact {

// A signed integer in limbs; zero is never negative.
struct Int {
    nat::Nat mag;
    bool negative = false;
};

// A rational number: sign, numerator and a positive denominator, not necessarily reduced.
struct Rational {
    nat::Nat num;
    nat::Nat den{1};
    bool negative = false;
};

// Reads an optionally signed integer, or in fraction form n|d or n/d with a non-zero
// denominator (only when `fractions`). Anything else, leading '+' included, is refused.
bool parseRational(std::string_view text, bool fractions, Rational &out);

// The reduced text: "0", an integer with '-' when negative, or "p|q" / "-p|q".
std::string rationalText(const Rational &r);
// a / b for a non-zero b (not reduced).
Rational quotient(const Rational &a, const Rational &b);
// a + b and a * b (not reduced).
Rational sum(const Rational &a, const Rational &b);
Rational product(const Rational &a, const Rational &b);
// Reads a text that is already the reduced text of its value ("3", "-1|2"; not "2|4",
// "-0", "+3" or "1/2"), so that writing the value back gives the text itself.
bool parseReduced(std::string_view text, Rational &out);

// Reads a number as a matrix cell holds it: an optionally signed integer or decimal ("-2.5",
// ".5"), or a quotient n|d or n/d of two such numbers with d not zero. The cell is one exact
// value on every road, whichever form the mode writes at the end ("1/2" is never taken apart
// as text).
bool parseCell(std::string_view text, Rational &out);
// Whether a cell is a number that the mode's cell arithmetic would take apart as text:
// "a/b" in any mode, "a|b" in decimal mode, a decimal in fraction mode (whose fraction
// products keep the point: "156.2|3").
bool unreadableQuotient(const std::vector<std::string> &cells, bool fractions);
// Every cell typed "a/b" (a number) becomes the reduced fraction text of its value: the
// fraction arithmetic reads "a|b" but would take "a/b" apart as text.
void slashesToFractions(std::vector<std::string> &cells);
// Whether every cell reads as a number; `values` receives them.
bool parseCells(const std::vector<std::string> &cells, std::vector<Rational> &values);
// The value in the mode's form: the reduced fraction text in fraction mode, otherwise the
// quotient in decimals as the engine's division writes it (at the default precision).
std::string modeText(const Rational &r, bool fractions);
Rational negated(Rational r);
// The same value with numerator and denominator in lowest terms.
Rational normalized(const Rational &r);
// The inverse of a non-singular n x n matrix, in row order (and its determinant when `det`
// is given); false when it is singular.
bool inverse(const std::vector<Rational> &cells, size_t n, std::vector<Rational> &inv, Rational *det = nullptr);
bool isZero(const Rational &r);

// Determinant of the n x n matrix of rationals in row order.
Rational determinant(const std::vector<Rational> &cells, size_t n);

// Adjugate (the transposed cofactor matrix) of a non-singular n x n matrix, in row order;
// false when the matrix is singular (the adjugate is then not computed).
bool adjugate(const std::vector<Rational> &cells, size_t n, std::vector<Rational> &adj);

// ---- residues modulo word-sized primes (the road of both the limbs and the words) ----
// Primes below 10^9, so that a residue fits a limb and a product of two fits 64 bits.
constexpr uint32_t kPrimeCeiling = 1000000000u;
// Slack added to a bound in bits: the logarithms are sums of doubles.
constexpr double kBoundSlackBits = 8.0;
using Residues = std::vector<uint64_t>;
// The k-th prime below kPrimeCeiling, counting down; the list grows on demand.
uint32_t primeAt(size_t k);
// a^-1 mod p for a not divisible by the prime p.
uint64_t inverseMod(uint64_t a, uint64_t p);
// a mod p.
uint32_t residue(const nat::Nat &a, uint32_t p);
// log2 of a, -infinity for zero.
double log2Of(const nat::Nat &a);

// Products modulo a prime p below 2^30 by Barrett's reduction: a multiplication by
// m = floor(2^64 / p) in place of a division. Any x below 2^64 is reduced.
struct Modulus {
    uint64_t p, m;
    explicit Modulus(uint64_t p) : p(p), m(~uint64_t(0) / p) {}
    uint64_t operator()(uint64_t x) const {
        const uint64_t r = x - uint64_t((unsigned __int128)x * m >> 64) * p;
        return r >= p ? r - p : r;
    }
    // a^-1 = a^(p-2) for a not divisible by p: products only, no division.
    uint64_t inverse(uint64_t a) const {
        uint64_t r = 1;
        for (uint64_t e = p - 2; e; e >>= 1) {
            if (e & 1) r = (*this)(r * a);
            a = (*this)(a * a);
        }
        return r;
    }
    // For many products by one factor g < p (a row operation): floor(g 2^32 / p), with which
    // g y mod p takes two 32-bit products and no reduction of a 64-bit product (Shoup's).
    uint64_t prepare(uint64_t g) const { return (g << 32) / p; }
    // g y mod p for y < 2^32, with gs = prepare(g): the quotient estimate is short by at most 1.
    uint64_t times(uint64_t y, uint64_t g, uint64_t gs) const {
        const uint64_t r = g * y - ((gs * y) >> 32) * p;
        return r >= p ? r - p : r;
    }
    // x + g y mod p for x, y < p.
    uint64_t plusTimes(uint64_t x, uint64_t y, uint64_t g, uint64_t gs) const {
        const uint64_t r = x + times(y, g, gs);
        return r >= p ? r - p : r;
    }
};

// Garner's mixed radix for values known modulo distinct primes p_0 .. p_(K-1) below 2^30:
// the digits t_k < p_k of x = t_0 + t_1 p_0 + t_2 p_0 p_1 + ... in [0, M), M the product of
// the primes, found with word operations only.
class MixedRadix {
public:
    explicit MixedRadix(const std::vector<uint64_t> &primes);
    const std::vector<uint64_t> &primes() const { return primes_; }
    // The digits of x from its residues r[k] modulo primes[k].
    void digits(const uint64_t *r, std::vector<uint64_t> &t) const;
    // Whether x, of digits t, passes M/2: the signed value it stands for is x - M.
    bool pastHalf(const std::vector<uint64_t> &t) const;
    // The signed value in (-M/2, M/2], in limbs; `r` is left changed, `t` is scratch.
    Int value(uint64_t *r, std::vector<uint64_t> &t) const;

private:
    std::vector<uint64_t> primes_, inverses_;
};

// Determinant modulo p of the n x n residues by elimination; with `inverse` also the
// inverse of a non-singular matrix (Gauss-Jordan on [m | I]).
uint64_t eliminate(Residues m, size_t n, uint64_t p, Residues *inverse);

}  // namespace matrix_exact
