// One exact rational in lowest terms, in two machine words while its numerator and
// denominator fit in 63 bits and in limbs beyond: the cells of a computation that goes step
// by step (the simplex tableau), read from their texts once and written back only where a
// step is shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "matrix/exact.h"

namespace matrix_exact {

class Value {
  public:
    Value() = default; // 0
    explicit Value(int64_t integer)
        : num_(integer < 0 ? uint64_t(0) - uint64_t(integer) : uint64_t(integer)), negative_(integer < 0) {}
    // A number as a matrix cell holds it (parseCell); false, with `out` untouched, for any
    // other text.
    static bool read(std::string_view text, Value &out);

    // The reduced fraction text: "0", "-3", "7|2" (rationalText).
    std::string text() const;
    void appendText(std::string &out) const;

    bool isZero() const { return !big_ && num_ == 0; }
    bool isNegative() const { return big_ ? big_->negative : negative_; }
    bool isPositive() const { return !isZero() && !isNegative(); }

    friend Value operator+(const Value &a, const Value &b);
    friend Value operator-(const Value &a, const Value &b);
    friend Value operator*(const Value &a, const Value &b);
    // b not zero.
    friend Value operator/(const Value &a, const Value &b);
    friend bool operator<(const Value &a, const Value &b);
    Value operator-() const;
    // a - g b: the step of a row operation. The product, whose numerator and denominator may
    // pass 64 bits while the difference is short again, is kept in 128 bits on the way.
    static Value minusProduct(const Value &a, const Value &g, const Value &b);

  private:
    static Value fromRational(const Rational &r); // r need not be reduced
    Rational rational() const;
    // The reduced num / den (den > 0), negated when `negative`.
    static Value words(bool negative, unsigned __int128 num, unsigned __int128 den);

    // In words: |value| = num_ / den_ in lowest terms, zero never negative.
    uint64_t num_ = 0, den_ = 1;
    bool negative_ = false;
    std::shared_ptr<const Rational> big_; // reduced; set only when the value does not fit the words
};

} // namespace matrix_exact
