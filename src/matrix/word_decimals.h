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
