// A value of the simplex tableau: a reduced fraction held in two 128-bit parts while both fit,
// and in binary words beyond. The tableau of a program of 100 constraints holds parts of
// 20 to 40 digits, past the words of the rationals and below the length where limbs pay: a row
// operation on them stays in machine words, without an allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "nat/words.h"
#include "value/rational.h"

namespace lp {

using U128 = unsigned __int128;

// gcd(a, b) of two-word parts.
U128 partsGcd(U128 a, U128 b);
// The remainder of the natural of `n` <= 8 words `w` (least significant first) by d > 0, and
// its quotient into `quotient` (n words) where given.
U128 wordsRemainder(const uint64_t *w, int n, U128 d, uint64_t *quotient);

class Cell {
  public:
    Cell() = default;
    explicit Cell(const value::Rational &v) { assign(v); }
    Cell(const Cell &other) { *this = other; }
    Cell(Cell &&) noexcept = default;
    Cell &operator=(const Cell &other) {
        num_ = other.num_;
        den_ = other.den_;
        negative_ = other.negative_;
        wide_ = other.wide_ ? std::make_unique<WideParts>(*other.wide_) : nullptr;
        return *this;
    }
    Cell &operator=(Cell &&) noexcept = default;
    void assign(const value::Rational &v);
    value::Rational rational() const;
    bool isZero() const { return !wide_ && num_ == 0; }  // a wide value is never 0
    bool isNegative() const { return negative_; }
    bool isPositive() const { return !isZero() && !negative_; }
    // The length of its fraction text (value::textLength of its value).
    size_t textLength() const;
    // Its fraction text (value::text of its value) appended to `out`.
    void appendText(std::string &out) const;
    // Its decimal text rounded half up at `decimals` places as the integer division writes it
    // (fewer places where the division ends before, an integer without a point), appended to
    // `out`, or only its length: false for parts past two words or more than 37 places, which
    // the division's own road takes.
    bool appendRounded(std::string &out, size_t decimals) const;
    bool roundedLength(size_t decimals, size_t &length) const;
    // a - g b, reduced.
    static Cell minusProduct(const Cell &a, const Cell &g, const Cell &b);
    // num / den with the sign given, num and den already in lowest terms (num 0 for 0).
    static Cell ofParts(U128 num, U128 den, bool negative);
    static Cell ofWordParts(nat::Words num, nat::Words den, bool negative) {
        return ofWords(std::move(num), std::move(den), negative);
    }
    // Its parts while they fit two words: false for a wide value.
    bool parts(U128 &num, U128 &den) const {
        num = num_;
        den = den_;
        return !wide_;
    }

  private:
    friend class RowOperation;
    // The reduced |value| = num / den from words, in two parts where they fit.
    static Cell ofWords(nat::Words num, nat::Words den, bool negative);
    nat::Words numWords() const;
    nat::Words denWords() const;
    // a - g b in words, for parts of any length.
    static Cell minusProductInWords(const Cell &a, const Cell &g, const Cell &b);

    U128 num_ = 0, den_ = 1;  // |value| = num_ / den_ in lowest terms, zero never negative
    bool negative_ = false;
    // The parts where one of them passes 128 bits, apart: a tableau of some 80,000 cells is
    // walked at every pivot, and a cell of two words keeps small.
    struct WideParts {
        nat::Words num, den;
    };
    std::unique_ptr<WideParts> wide_;
};

// a - g b along a row, for one g: the gcds that depend on the denominators alone are kept from
// the cell before, as the cells of a tableau row mostly share their denominator, and so do
// those of the pivot row.
class RowOperation {
  public:
    // What a column of the pivot row keeps from one row to the next: gcd(b's numerator, gDen),
    // as the rows' multipliers mostly share their denominator too.
    struct Column {
        U128 gDen = 0, g2 = 1;
    };
    explicit RowOperation(const Cell &g) : g_(g) {}
    Cell apply(const Cell &a, const Cell &b) {
        Column column;
        return apply(a, b, column);
    }
    // The same, b being the cell of the pivot row that `column` belongs to.
    Cell apply(const Cell &a, const Cell &b, Column &column);

  private:
    Cell g_;
    U128 bDen_ = 0, g1_ = 1;  // g1_ = gcd(g's numerator, bDen_)
    // For a's denominator aDen_ and -g b's pd1_ pd2_: d1_ = gcd(aDen_, pd1_ pd2_), aScale_ =
    // aDen_ / d1_, and pd1_ pd2_ / d1_ = pScale1_ pScale2_.
    U128 aDen_ = 0, pd1_ = 0, pd2_ = 0, d1_ = 1, aScale_ = 1, pScale1_ = 1, pScale2_ = 1;
};

}  // namespace lp
