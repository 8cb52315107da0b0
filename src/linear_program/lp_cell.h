// A value of the simplex tableau: a reduced fraction held in two 128-bit parts while both fit,
// and as a rational in limbs beyond. The tableau of a program of 100 constraints holds parts of
// 20 to 40 digits, past the words of the rationals and below the length where limbs pay: a row
// operation on them stays in machine words, without an allocation.
#pragma once

#include <cstddef>

#include "value/rational.h"

namespace lp {

using U128 = unsigned __int128;

class Cell {
  public:
    Cell() = default;
    explicit Cell(const value::Rational &v) { assign(v); }
    void assign(const value::Rational &v);
    value::Rational rational() const;
    bool isZero() const { return !wide_ && num_ == 0; }  // a wide value is never 0
    bool isNegative() const { return negative_; }
    bool isPositive() const { return !isZero() && !negative_; }
    // The length of its fraction text (value::textLength of its value).
    size_t textLength() const;
    // a - g b, reduced.
    static Cell minusProduct(const Cell &a, const Cell &g, const Cell &b);

  private:
    U128 num_ = 0, den_ = 1;  // |value| = num_ / den_ in lowest terms, zero never negative
    bool negative_ = false;
    bool wide_ = false;  // the value is `big_`'s, its parts past 128 bits
    value::Rational big_;
};

}  // namespace lp
