// The bridges behind the natives: like those of engine_bridge.h, each calls one member of the
// engine of the current run with terminated texts and hands back the member's answer. A text
// answer points into the engine and stays valid until the next call into it; a missing input
// (null) reads as "0".
#pragma once

#include <ostream>
#include <string>

class BigNumber;

// In fraction mode a fraction n|d is a number: the quotient as a decimal to the precision, for
// a native of real numbers (noted as rounded where it has more decimals). False, with nothing
// written, for another text or in another mode.
bool calc_bridge_fraction_quotient(BigNumber *engine, const std::string &x, std::string &quotient);
// The quotient of a fraction n|d in every mode, as above; false for another text.
bool calc_bridge_any_fraction_quotient(BigNumber *engine, const std::string &x, std::string &quotient);
// A fraction n|d whose denominator divides its numerator is the integer it is, in every mode
// (12|4 is 3), for a native of integers: its text as the engine writes integers. False, with
// nothing written, for another text.
bool calc_bridge_whole_fraction(BigNumber *engine, const std::string &x, std::string &integer);
// The same for a floor, ceiling or rounding in the exact run of a numerical line: a decimal that
// rounds as the fraction does exactly, since the quotient's decimals may hide where it lies
// (ceil((7*10^700+1)/10^700) is 8); elsewhere the quotient.
bool calc_bridge_rounding_twin(BigNumber *engine, const std::string &x, std::string &twin);

const char *calc_bridge_pi(BigNumber *engine, const char *x); // "" asks for the constant itself
const char *calc_bridge_exp(BigNumber *engine, const char *x);
const char *calc_bridge_ln(BigNumber *engine, const char *x);
const char *calc_bridge_EulerVarphi(BigNumber *engine, const char *x);
// Angles as the engine reads them: radians, multiples of pi, or degrees with a closing "d".
const char *calc_bridge_cot(BigNumber *engine, const char *x);
const char *calc_bridge_tan(BigNumber *engine, const char *x);
const char *calc_bridge_cos(BigNumber *engine, const char *x);
const char *calc_bridge_sin(BigNumber *engine, const char *x);
// binom(n, k) of a number n and a whole k (a negative n, a decimal and a fraction too); an
// error text for other texts.
const char *calc_bridge_binom(BigNumber *engine, const char *n, const char *k);
int calc_bridge_ispseudoprime(BigNumber *engine, const char *x); // 1 or 0
// The long primality report, written into `out`: 1 prime, 0 not, -1 empty text.
int calc_bridge_isprime_hint(BigNumber *engine, const char *x, std::ostream &out);
int calc_bridge_isprime(BigNumber *engine, const char *x); // 1 or 0
// The gcd, with Euclid's steps written to the engine's message stream.
const char *calc_bridge_gcd2(BigNumber *engine, const char *a, const char *b);
const char *calc_bridge_gcd(BigNumber *engine, const char *a, const char *b);
const char *calc_bridge_multiplicativeOrder(BigNumber *engine, const char *a, const char *m);
const char *calc_bridge_biggest_factor(BigNumber *engine, const char *n);
const char *calc_bridge_tau(BigNumber *engine, const char *n); // the number of divisors, or the refusal
const char *calc_bridge_round(BigNumber *engine, const char *x);
const char *calc_bridge_ceil(BigNumber *engine, const char *x);
const char *calc_bridge_floor(BigNumber *engine, const char *x);
// The signed square root for n = 2, the engine's n-th root (its error text for n < 1) otherwise;
// exact for a fraction.
const char *calc_bridge_sqrtn(BigNumber *engine, const char *x, int n);
// Sets the precision when digits > 0 and there is an engine; answers digits either way.
int calc_bridge_setprecision(BigNumber *engine, int digits);
