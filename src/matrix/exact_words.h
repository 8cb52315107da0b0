// Exact determinants and adjugates of integer matrices in machine words: cells read straight
// from their texts into words, residues modulo word-sized primes, and each value joined from
// its residues in 128 bits while Hadamard's bound leaves it room there, in limbs beyond.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exact.h"
#include "modular/residues.h"
#include "value/integer.h"

namespace matrix_words {

using Wide = __int128;

// Cells written as integers of at most kMaxCellDigits digits after an optional '-' (leading
// zeros allowed, as the exact road reads them); false for any other cell.
constexpr size_t kMaxCellDigits = 12;
bool readIntegers(const std::vector<std::string> &cells, std::vector<int64_t> &values);

// An integer matrix in row order, its cells held in the narrowest form that holds them all:
// one word each, 128 bits each (the joins of up to four primes), or limbs. One of the three
// vectors holds the cells.
struct IntegerMatrix {
    size_t rows = 0, cols = 0;
    std::vector<int64_t> words;
    std::vector<Wide> wides;
    std::vector<value::Integer> cells;

    bool inWords() const { return wides.empty() && cells.empty(); }
    bool isZero(size_t k) const;
    uint64_t residue(size_t k, uint64_t p) const;
    double log2Of(size_t k) const;
    // Cell k's digits, with '-' when negative.
    void appendText(size_t k, std::string &out) const;
    value::Integer integer(size_t k) const;
};

// What the choice of a product's road reads of a factor, measured on its cells or on their
// texts: its size, its cells' lengths in limbs of 10^9 (a word's value counts as 3, 128 bits as
// 5), the cells that are not zero, log2 of the largest sum of |m_ij| along a row and of the
// largest |m_ij| (-infinity for a zero matrix), and on texts the digits of the longest cell.
struct MatrixShape {
    size_t rows = 0, cols = 0;
    bool inLimbs = false;  // the cells held in limbs, not in words
    double averageLimbs = 1;
    size_t longestLimbs = 0, nonzero = 0;
    double rowSumBits = 0, entryBits = 0;
    size_t longestDigits = 0;  // measured on the texts only (0 otherwise)
};

// log2 of Hadamard's bound for the n x n matrix (the product of its row lengths) and, through
// `adjugateLog2`, for its adjugate's entries (that product but the shortest row); -infinity
// for a zero row.
double hadamardLog2(const std::vector<int64_t> &cells, size_t n, double &adjugateLog2);

// The determinant (and with `adjugate` the adjugate) of the n x n matrix (n >= 2) from its
// residues modulo two or three primes below 2^62, for a Hadamard bound that Garner::holds and
// a few rows: NotInReach otherwise.
enum class WideRoad { NotInReach, Singular, Found };
// Up to this order the eliminations modulo the primes near 2^62 cost less than those of the
// five or more primes below 2^26, whose rows the vector kernels take eight or sixteen cells
// at a time (measured: 10 rows take half the time, 25 rows a fifth more).
constexpr size_t kMaxWideOrder = 16;
// Whether adjugate() gives the adjugate in 128 bits (`wides`), by the same bounds it takes.
bool adjugateInWides(const std::vector<int64_t> &cells, size_t n);
WideRoad wideAdjugate(const std::vector<int64_t> &cells, size_t n, Wide &det, std::vector<Wide> *adjugate);

// The determinant alone the same way, from up to six primes (Hadamard's bound below about
// 2^360), joined in limbs; false past them or past the rows of that road.
bool wideDeterminant(const std::vector<int64_t> &cells, size_t n, value::Integer &det);

// The determinant and the adjugate of an n x n matrix whose values pass 128 bits, each value
// a magnitude of `width` binary words (least significant first) and a sign.
struct WordsAdjugate {
    size_t width = 0;
    std::vector<uint64_t> det;  // `width` words
    bool detNegative = false;
    std::vector<uint64_t> magnitudes;  // n^2 values of `width` words, in row order
    std::vector<uint8_t> negative;
};
// The rows and the bound in bits of that road: values from residues modulo the primes below
// 2^26 (whose inverses the vector kernels take) joined in binary words, where the road of limbs
// joins them by the tables of a prime basis and reduces and writes them in limbs (measured on
// typed hundredths: 12 to 32 rows take half to three quarters of the time, 33 to 40 rows some
// five sixths).
constexpr size_t kMaxWordsOrder = 40;
constexpr double kMaxWordsBits = 500;
// From residues modulo the primes below 2^26 (those that divide the determinant passed over for
// the adjugate), for n >= 2 and bounds of at most kMaxWordsBits: NotInReach otherwise. Singular
// leaves `out` unset.
WideRoad wordsAdjugate(const std::vector<int64_t> &cells, size_t n, WordsAdjugate &out);

// The determinant of the n x n matrix in row order.
value::Integer determinant(const std::vector<int64_t> &cells, size_t n);

enum class Inverse { Singular, Found };
// The determinant and the adjugate (n x n) of the n x n matrix, or Singular.
Inverse adjugate(const std::vector<int64_t> &cells, size_t n, value::Integer &det, IntegerMatrix &adj);

// gcd(x, d) for the many x of a matrix's quotients by one d (not zero). d = s c with s made
// of small primes (below 2^10; below 2^16 for a long d) and c of the others; learn() finds whether c is prime to every
// number given (mostly it is: a prime p of c divides a cell of an adjugate of n rows with a
// chance near 2n/p), or moves the primes c shares with them into s until it is, and the gcd
// of a product of them with d is then its gcd with s, mostly one remainder by a word, in place
// of a long gcd.
class DivisorGcd {
  public:
    explicit DivisorGcd(const nat::Nat &d) : d_(d) {}
    // From this many numbers learn() pays: a pass of the small primes over d, then one
    // Montgomery product a number.
    static constexpr size_t kWorthNumbers = 400;
    // With an order n, the first n^2 numbers are, in row order, the adjugate of an integer
    // matrix whose determinant is d.
    void learn(const std::vector<const nat::Nat *> &numbers, size_t adjugateOrder = 0);
    // gcd(x, d) for x zero or a product of numbers given to learn().
    nat::Nat of(const nat::Nat &x) const;
    // The same for the entries of an adjugate of that order (an order of 2 or more) held in
    // 128 bits, each times one of `scales` (none: times 1), from any count of them on; and
    // gcd(x, d) in 128 bits for x such a product (d in 128 bits too). A d of 128 bits is learnt
    // on words, without limbs (a tenth of a 10 x 10 inverse took the limbs).
    void learnWide(const std::vector<Wide> &adjugate, size_t order, const std::vector<uint64_t> &scales = {});
    unsigned __int128 ofWide(unsigned __int128 x) const;
    // The same for an adjugate whose entries are magnitudes of `width` binary words (zero words
    // at the top allowed); and gcd(x, d) for x such a product in binary words when the learnt
    // part of d fits a word: false otherwise (of() then tells it).
    void learnWords(const uint64_t *adjugate, size_t width, size_t order, const std::vector<uint64_t> &scales);
    bool ofWords(const uint64_t *x, size_t size, uint64_t &g) const;

  private:
    void learnFrom(const std::vector<const nat::Nat *> &numbers, size_t adjugateOrder);
    void learnFromWide(unsigned __int128 d, const std::vector<unsigned __int128> &numbers);

    nat::Nat d_;
    // cofactorPrime_: c is prime to every number learnt; smoothWord_ is s when it fits 32
    // bits, else 0.
    bool cofactorPrime_ = false;
    nat::Nat smooth_;
    uint64_t smoothWord_ = 0;
    // learnWide of a d in 128 bits keeps d and s there too (wideLearnt_), where ofWide takes them.
    bool wideLearnt_ = false;
    unsigned __int128 dWide_ = 0, smoothWide_ = 0;
    // an s of one word past 32 bits, shifted to its top bit, and its reciprocal (0: none)
    int smoothShift_ = 0;
    uint64_t smoothReciprocal_ = 0;
};

// The cells of a over one d (not zero) in lowest terms: an integer, or "p|q" / "-p|q". Mostly
// the quotient does not reduce and its denominator is d: its digits are written once.
class Quotients {
  public:
    // With the cells `a` (the quotients to be written: the adjugate of an integer matrix whose
    // determinant is d) the gcds learn from them (DivisorGcd).
    explicit Quotients(const value::Integer &d, const IntegerMatrix *a = nullptr);
    std::string text(const IntegerMatrix &a, size_t k) const;
    // The same as the decimal mode keeps it (numericalText).
    std::string numerical(const IntegerMatrix &a, size_t k) const;

  private:
    // a(k) / d reduced: its sign, numerator and denominator; `den` null when it is d itself.
    // The numerator returned is a's own cell or `num`.
    const nat::Nat &reduced(const IntegerMatrix &a, size_t k, bool &negative, nat::Nat &num, nat::Nat &den,
                            bool &whole) const;
    std::string written(bool negative, const nat::Nat &num, const nat::Nat *den) const;

    value::Integer d_;
    DivisorGcd gcd_;
    std::string dDigits_;
    bool dWithinPrecision_;
    // The part of d made of twos and fives: a reduced denominator d / g above it keeps a prime
    // of d's other part, so its quotient does not end (no test of the factors a cell).
    nat::Nat dTwosAndFives_;
};

// ---- shared with the matrix products (exact_products.cpp) ----
// The digits of a magnitude of up to 128 bits, nineteen at a time.
void appendMagnitude(unsigned __int128 m, std::string &out);
// The digits of a magnitude of `size` binary words (least significant first; zero words at the
// top allowed), nineteen at a time.
void appendMagnitude(const uint64_t *words, size_t size, std::string &out);
// Values in (-M/2, M/2] from their residues modulo the primes (M their product): in 128 bits
// up to four primes, in limbs beyond.
class Garner {
  public:
    explicit Garner(const std::vector<uint64_t> &primes);
    bool wide() const;
    // Whether the values of this many primes are joined in 128 bits.
    static bool wide(size_t primes);
    // Whether values below 2^boundLog2 are, whatever the primes: Horner's rule on the mixed
    // radix, wrapping at 2^128, ends on the magnitude itself.
    static bool holds(double boundLog2);
    // `r` holds the residues (it is left changed); `t` is scratch. wideValue only where wide().
    Wide wideValue(std::vector<uint64_t> &r, std::vector<uint64_t> &t) const;
    value::Integer value(std::vector<uint64_t> &r, std::vector<uint64_t> &t) const;

  private:
    wordmod::MixedRadix radix_;
    unsigned __int128 productWrapped_ = 1;  // the product of the primes modulo 2^128
};

}  // namespace matrix_words
