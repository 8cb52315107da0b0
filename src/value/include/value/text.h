// Decimal text in and out of the value layer: its readers are in read_text.cpp, its writers in
// write_text.cpp. An operation on number texts reads its operands here and writes its answer
// here; a value is read again each time its text comes back as an operand.
#pragma once

#include <string>
#include <string_view>

#include "value/decimal.h"
#include "value/rational.h"

namespace value {

// ---- reading: false (out untouched) for any other text ----
enum class Sign { Minus, MinusOrPlus };
// An optional sign, then one or more digits (leading zeros are fine).
bool readInteger(std::string_view text, Integer &out, Sign sign = Sign::Minus);
// An optional '-' or '+', then digits with at most one point and at least one digit ("-2.5",
// ".5", "5."): exact, at the scale of its decimals.
bool readDecimal(std::string_view text, Decimal &out);
// Whether readQuotient takes the text, without reading it.
bool isQuotientText(std::string_view text, std::string_view bars);
// The same as a rational (2.50 is 5|2).
bool readDecimal(std::string_view text, Rational &out);
// An integer, or n<bar>d of an integer and a non-zero natural for any bar character in `bars`
// ("|", "|/").
bool readFraction(std::string_view text, std::string_view bars, Rational &out);
// A decimal, or a quotient of two decimals joined by a bar from `bars`, the divisor not zero.
bool readQuotient(std::string_view text, std::string_view bars, Rational &out);
// The same quotient as written, not reduced: for a reader that only passes it on, where the
// gcd of long parts would cost more than the rest of its work ("1.5|2" gives 15 and 20).
bool readQuotient(std::string_view text, std::string_view bars, Integer &num, Nat &den);

// ---- writing ----
// "0", or the digits with '-' in front of a negative value.
void appendText(std::string &out, const Integer &x);
std::string text(const Integer &x);
// The reduced fraction text: "0", "-3", "7|2".
void appendText(std::string &out, const Rational &x);
std::string text(const Rational &x);
// The length of that text, from the numbers' sizes: for a reader that only counts what it
// would write.
size_t textLength(const Rational &x);
// A fixed-point text: '-' when `negative`, the integer digits without leading zeros (at least
// one), and when `decimals` is not zero a point and exactly that many digits.
void appendFixed(std::string &out, const Nat &magnitude, size_t decimals, bool negative);
// The midpoint of a decimal so written, at its own scale (a zero midpoint without a sign).
std::string fixedText(const Decimal &x);

}  // namespace value
