// The steps the arithmetic's operations share between their files.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"

class BigNumber;

// ---- helpers of the multiplication (arith/multiplication.cpp) ----
std::string singleTermProduct(BigNumber &bn, const std::string &t, const std::string &o);

// ---- helpers of the division of terms (arith/real_division.cpp) ----
std::string &divideTerms(BigNumber &bn, const std::string &a, const std::string &b);

// ---- helpers of the fraction arithmetic (arith/fraction_arithmetic.cpp) ----
std::string fractionNumerator(BigNumber &bn, const std::string &T, const std::string &P, const std::string &Q,
                              bool subtract);

// ---- helpers of the powers (arith/powers.cpp) and roots (arith/roots.cpp) ----
std::string &rationalPower(BigNumber &bn, const std::string &base, int64_t num, int64_t den,
                           bool baseNegative, bool exponentNegative);
std::string &powerByFraction(BigNumber &bn, const std::string &base, const std::string &num,
                             const std::string &den, bool baseNegative, bool exponentNegative);
std::string complexReciprocal(BigNumber &bn, const std::string &z);
std::string &principalPower(BigNumber &bn, const std::string &re, const std::string &im,
                            const std::string &numText, const std::string &denText, bool exponentNegative);
std::string simplifyIntegerRoot(BigNumber &bn, const std::string &m, int64_t n);
// Powers written out with more digits than this are refused like a too large exponent: the
// bound of every power by a whole exponent, fraction mode's too.
using engine::kMaxPowerDigits;
// The digits of x^n written out, for |x| = m / 10^decimals with the digits of m (leading zeros
// allowed): those of m^n, and at least the n decimals times the power and the digit before the
// point; from the logarithm of m's leading digits, so within a millionth of a digit or so.
double powerDigits(const std::string &digits, size_t decimals, int64_t n);

// ---- helpers of the falling products (arith/factorials.cpp) ----
std::string &fractionWalk(BigNumber &bn, const std::string &x, const std::string &y);
std::string &decimalFallingProduct(BigNumber &bn, const std::string &x, const std::string &y);

// ---- helpers of the rounding (arith/rounding.cpp) ----
// A comparison's difference that lies within a guarded run's bound of zero may have the other
// sign: the comparison, `op`, notes an open step, which the exact value decides. True on the
// runs' last (GuardLedger::settleOpen), where such a difference is zero and nothing is noted.
bool noteOpenDifference(BigNumber &bn, const engine::Operation &op, const std::string &difference);
// A decimal that is an integer (12.00), or lies within a guarded run's bound of one, where the
// step `op` takes integers only (the integer quotient): that integer, the step noted open in the
// second case so that the exact value decides ((19/7)*(7/3)*3 is 19). False, with nothing
// noted, for any other text.
bool openInteger(BigNumber &bn, const engine::Operation &op, const std::string &x, std::string &integer);
