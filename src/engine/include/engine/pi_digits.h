// The stored digits of pi, one copy for every layer: the engine's constant __pi__ (globals.h)
// is "3." and the first kPiDecimals decimals of them, and the script machine's print buffer
// starts out holding all of them.
#pragma once

#include <cstddef>

constexpr size_t kPiDigitCount = 15000; // "3" and 14999 decimals, cut, without the point
constexpr size_t kPiDecimals = 10120;   // the decimals of __pi__, cut

extern const char kPiDigits[kPiDigitCount + 1];
