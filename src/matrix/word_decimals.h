// Quotients of integers held in binary words written as the decimal mode writes them: rounded
// at the precision in force, or kept exact (numericalText), without limbs or text arithmetic.
// The cells of a small inverse are quotients of a few words each, and an answer shows every
// one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace matrix_exact {

// The most words a numerator or a denominator of these roads has (512 bits, 154 digits).
constexpr size_t kDecimalWords = 8;

// 10^k for k below 20, every power of ten a word holds.
inline constexpr uint64_t kPowersOfTen[20] = {1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u,
                                              1000000000u, 10000000000u, 100000000000u, 1000000000000u,
                                              10000000000000u, 100000000000000u, 1000000000000000u,
                                              10000000000000000u, 100000000000000000u, 1000000000000000000u,
                                              10000000000000000000u};

// The pairs of digits 00..99, two characters each: a word is written two digits a division.
inline constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                      "8081828384858687888990919293949596979899";

// (high 2^64 + low) / d for high below d, and the remainder: one division instruction where
// there is one (a 128-bit quotient would call the library's general division).
uint64_t divideWide(uint64_t high, uint64_t low, uint64_t d, uint64_t &rest);

// The reciprocal floor((2^128 - 1) / d) - 2^64 of d with its top bit set, with which
// divideByReciprocal takes (high 2^64 + low) / d for high below d, and the remainder, in two
// multiplications and at most two corrections (Moller and Granlund's division by an invariant
// word), where a division instruction costs several times as much.
uint64_t reciprocalOf(uint64_t d);
uint64_t divideByReciprocal(uint64_t high, uint64_t low, uint64_t d, uint64_t reciprocal, uint64_t &rest);
// x mod m for m not zero, shift the count of m's leading zero bits and `reciprocal` that of
// m 2^shift.
uint64_t remainderByReciprocal(unsigned __int128 x, uint64_t m, int shift, uint64_t reciprocal);

// The number of decimal digits of v (1 for 0).
size_t digitCount(uint64_t v);
// The `count` decimal digits (at most 20) of v below 10^count, leading zeros written, at out.
void writeDigits(uint64_t v, size_t count, char *out);

// The digits of m at out (room for 39), without leading zeros ("0" for 0); their count.
size_t wideDigits(unsigned __int128 m, char *out);

// decimalText of (-1)^negative num / den for num and den in binary words, least significant
// first (sizes without zero words at the top), both not zero and den not 1: the same text, or
// false where either passes kDecimalWords words, the integer part passes a word or the
// precision is not one of decimals (the caller's road then).
bool decimalTextOnWords(bool negative, const uint64_t *num, size_t numWords, const uint64_t *den, size_t denWords,
                        std::string &out);

// A cell "p|q" or "-p|q" (digits only, p not zero, q not 0 or 1) read into words: false for any
// other text or for parts past kDecimalWords words.
bool readWordQuotient(std::string_view cell, bool &negative, uint64_t *num, size_t &numWords, uint64_t *den,
                      size_t &denWords);

// A magnitude in limbs as binary words (the size without zero words at the top); false past
// kDecimalWords words.
bool limbsToWords(const std::vector<uint32_t> &limbs, uint64_t *out, size_t &size);

// numericalText of x / d for d not zero, both in 127 bits, g being gcd(|x|, |d|): an
// integer, the decimal that is the value where it ends within the precision, else the reduced
// fraction. `bDigits`, when not empty, are the digits of |d| / g (written once for the many
// quotients of a matrix by one d).
std::string numericalQuotient(__int128 x, __int128 d, unsigned __int128 g, std::string_view bDigits = {});
// The same for (-1)^negative x / d in lowest terms, x and d magnitudes of binary words (sizes
// without zero words at the top, neither zero).
std::string numericalQuotient(bool negative, const uint64_t *x, size_t xWords, const uint64_t *d, size_t dWords);

// The quotient cells a small inverse wrote last, each with the text an answer shows for it (at
// the precision of that moment): the answer that shows them next takes those texts in place of
// reading every quotient's digits back. A cell is taken only where its text and the precision
// are the same again, so the texts stay right whatever matrix is shown.
class ShownQuotients {
  public:
    // The thread's own record.
    static ShownQuotients &last();
    // A new record for a matrix of `cells` cells, none of them kept yet.
    void start(size_t cells);
    // Cell k's text and its shown text (k below the count given to start).
    void keep(size_t k, const std::string &cell, const std::string &shown);
    // The shown text of cell k when the record holds that cell at the precision in force.
    const std::string *shownFor(size_t k, const std::string &cell) const;
    // What its texts hold, for the release of a thread's caches between lines.
    size_t heldBytes() const;

  private:
    int32_t precision_ = 0;
    // (their room kept from one inverse to the next)
    std::vector<std::string> cells_, shown_;
    std::vector<char> kept_;
};

// numericalQuotient for many x over one d (binary words, not zero): d's digits, and whether it ends
// within the precision, found once.
class WordQuotients {
  public:
    WordQuotients(const uint64_t *d, size_t dWords);
    // (-1)^negative x / d for x not zero (`xWords` without zero words at the top), g = gcd(x, d);
    // x is left divided by g.
    std::string text(bool negative, uint64_t *x, size_t xWords, uint64_t g) const;

  private:
    std::vector<uint64_t> d_;
    std::string digits_;
    bool plain_ = false;  // d is not 1 and does not end within the precision
};

}  // namespace matrix_exact
