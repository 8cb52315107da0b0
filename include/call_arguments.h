// The checks of a call's argument texts that the calculator's commands and the script's
// functions of the same names share. A typed call is answered by the script's function while
// the precision allows and by the command otherwise; both roads take an argument only when
// the one check below says so, so that they cannot disagree on what is a number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text_helpers.h"

// A decimal number (isRealNumber) with at least one digit.
bool isRealArgument(const std::string &argument);
// A number or a fraction (the radicands of the roots).
bool isRealOrFraction(const std::string &argument);
// isRealOrFraction without the digit rule: a lone sign or a lone point passes too (the texts
// that the matrix step limits and the equation solver take as numbers).
bool isRealOrFractionLoose(const std::string &text);
// Digits only, not empty.
bool isDigitsArgument(const std::string &argument);
// The text without a '+' that stands before a digit or a point: +5 is the number 5.
std::string withoutPlusSign(const std::string &argument);
// An optional sign and at least one digit: true with its digits, leading zeros dropped ("0"
// for zero), and whether it was negative.
bool integerParts(const std::string &text, std::string &digits, bool &negative);
// A positive integer: an optional "+" and then digits not all zero; true with its digits
// without leading zeros.
bool positiveIntegerDigits(std::string_view text, std::string &digits);

// The prime sieve takes the bounds below 2^32.
constexpr int64_t kLargestSievedBound = 4294967295;
// A list of the primes up to a bound past this is refused before the sieve: 26 million
// primes already make a text of 260 MB. Their count is given up to the last sieved bound.
constexpr int64_t kLargestListedBound = 500000000;
