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

#include "modular/residues.h"
#include "nat/word_mod.h"
#include "nat/nat.h"
#include "nat/nat_int.h"
#include "value/rational.h"

namespace matrix_exact {

using Int = nat::Int;

// ---- what the roads' estimates count with, in one place ----
// log2 of each prime of the prime basis (below 2^26), and of each prime below 10^9 that the
// rank's elimination takes: the primes a bound in bits asks for.
constexpr double kBasisPrimeBits = 25.9, kRankPrimeBits = 29.8;
// The bits a limb of a join's mixed radix holds (a digit below 10^9).
constexpr double kJoinLimbBits = 29.9;
// Nanoseconds for a residue of a limb modulo a prime, or a limb of a value's join, measured on
// the machine the products' estimates were measured on.
constexpr double kResidueLimbNs = 0.2;
using value::Rational;

// A matrix cell's number: an optionally signed integer or decimal ("-2.5", ".5"), or a
// quotient n|d or n/d of two such numbers with d not zero. The cell is one exact value on
// every road, whichever form the mode writes at the end ("1/2" is never taken apart as text).
constexpr std::string_view kCellBars = "|/";
// Reads a text that is already the reduced text of its value ("3", "-1|2"; not "2|4",
// "-0", "+3" or "1/2"), so that writing the value back gives the text itself.
bool parseReduced(std::string_view text, Rational &out);

// Whether a cell is a number that the mode's cell arithmetic would take apart as text:
// "a/b" in any mode, "a|b" in decimal mode, a decimal in fraction mode (whose fraction
// products keep the point: "156.2|3").
bool unreadableQuotient(const std::vector<std::string> &cells, bool fractions);
// Every cell typed "a/b" (a number) becomes the reduced fraction text of its value: the
// fraction arithmetic reads "a|b" but would take "a/b" apart as text.
void slashesToFractions(std::vector<std::string> &cells);
// A cell of the plain forms ("-12", "2.5", "-3/4", "1.5|2": a '-' first or none, digits each
// side of an optional point and of a bar of `bars`, no decimals unless `decimals`) whose value
// fits words, read without limbs; false for any other text, which the readers in limbs take.
bool readWordCell(std::string_view text, std::string_view bars, bool decimals, Rational &out);
// A magnitude of at most four limbs (below 10^36) in 128 bits; false for a longer one.
bool wideMagnitude(const nat::Nat &a, unsigned __int128 &v);
// Whether every cell reads as a number; `values` receives them.
bool parseCells(const std::vector<std::string> &cells, std::vector<Rational> &values);
// The value in the mode's form, exact in both: the reduced fraction text in fraction mode,
// otherwise numericalText.
std::string modeText(const Rational &r, bool fractions);
// A value as the decimal mode keeps it: an integer, the decimal that the engine's division
// writes when that is the value itself (ending within the precision in force), or else the
// reduced fraction text, which an answer shows rounded (shownCell).
std::string numericalText(const Rational &r);
// The value as the engine's division writes it at the precision in force: the decimal that is
// the value itself where one within the precision holds it, else rounded half up there.
std::string decimalText(const Rational &r);
// The same for num / den (den positive) in any terms.
std::string decimalText(const value::Integer &num, const nat::Nat &den);
// Whether a quotient of that reduced denominator ends within the precision's decimals: it is
// 2^a 5^b with a and b at most that many.
bool endsWithinPrecision(const nat::Nat &den);
// gcd(a, b) of 128-bit numbers by the binary algorithm: shifts and differences in place of
// the divisions of Euclid's, which take a call each at that width.
unsigned __int128 wideGcd(unsigned __int128 a, unsigned __int128 b);
// The rows of an n x n matrix of rationals scaled to integers in words, A = diag(s)^-1 B: each
// scale s_i the lcm of its row's denominators; false where a cell, a scale or a cell of B
// passes 2^62.
bool scaleRowsToWords(const std::vector<Rational> &cells, size_t n, std::vector<int64_t> &B,
                      std::vector<uint64_t> &scale);
// The inverse of a non-singular n x n matrix, in row order (and its determinant when `det`
// is given); false when it is singular.
bool inverse(const std::vector<Rational> &cells, size_t n, std::vector<Rational> &inv, Rational *det = nullptr);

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
// The k-th prime below kPrimeCeiling, counting down; the list grows on demand.
uint32_t primeAt(size_t k);
// Primes of the determinants, inverses and products: below 2^26, so that a product of two
// residues has at most 52 bits and 4096 of them add up in one word, and that the residues of
// long cells and the joins of long values run on the sums of word products of a prime basis
// (modular/prime_basis.h). The k-th below the ceiling, counting down.
constexpr uint32_t kProductPrimeCeiling = uint32_t(1) << 26;
uint32_t productPrimeAt(size_t k);
// The product primes from the `first`-th on whose product passes 2^bits.
std::vector<uint32_t> productPrimes(double bits, size_t first = 0);

// Products modulo the primes by Barrett's reduction (see word_mod.h).
using Modulus = wordmod::Barrett;

// Residues of a matrix modulo one prime, in row order.
using Residues = std::vector<uint32_t>;
// The determinant modulo p (a prime below 2^31) of the n x n residues m, which it overwrites.
uint32_t determinantModulo(uint32_t *m, size_t n, uint32_t p);
// The inverse modulo p of the n x n residues m in their place (Gauss-Jordan without a second
// matrix), and the determinant; 0 for a singular matrix, m then left in pieces.
uint32_t inverseModulo(uint32_t *m, size_t n, uint32_t p);

// The values in (-M/2, M/2] from their residues r[k * count + i] modulo the primes (M their
// product), in out[i].
void joinValues(const std::vector<uint32_t> &primes, const Residues &r, size_t count, std::vector<Int> &out);

// ---- integer matrices in limbs (rows of rationals scaled to integers, long cells) ----
// The determinant of the n x n integers B in row order, |det B| below 2^boundLog2.
Int integerDeterminant(const std::vector<Int> &B, size_t n, double boundLog2);
// The adjugate of B, whose entries lie below 2^boundLog2, for det B not zero; `det` is det B.
std::vector<Int> integerAdjugate(const std::vector<Int> &B, size_t n, double boundLog2, const Int &det);

// Fraction-free elimination (Bareiss's): the road of few rows with long cells, where each
// cell would take a residue for every prime of a bound that grows with the rows. The
// determinant; with `adjugate` also the adjugate, by the same steps on [B | I].
Int bareissDeterminant(std::vector<Int> B, size_t n);
void bareissAdjugate(std::vector<Int> B, size_t n, Int &det, std::vector<Int> &adjugate);
// Whether it costs less than the residues, by estimates of both from the lengths of the cells.
bool bareissPays(const std::vector<Int> &B, size_t n, double boundLog2, bool adjugate);

}  // namespace matrix_exact
