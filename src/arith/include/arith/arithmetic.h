// The arithmetic of number texts, run on the engine: digits, signed sums and products,
// comparisons, sorting, fractions, division, powers, factorials, rounding, number bases, roots and
// the greatest common divisor. A producing operation writes the engine's result text and returns it
// (valid until the next operation on the engine).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BigNumber;
namespace engine {
class Operation;
}

// ---- digit arithmetic on unsigned digit texts (arith/digit_arithmetic.cpp) ----
std::string &int_addition(BigNumber &bn, const std::string &a, const std::string &b);
std::string &int_subtraction(BigNumber &bn, const std::string &a, const std::string &b);
std::string &int_multiplication(BigNumber &bn, const std::string &a, const std::string &b);
std::string &negate(BigNumber &bn, const std::string &x);
std::string &absolute(BigNumber &bn, const std::string &x);
std::string &reverse_string(std::string &text);
double sqrt_by_digits(double x);
double pow10_double(int n);

// ---- signed addition and subtraction (arith/signed_arithmetic.cpp) ----
std::string &addition(BigNumber &bn, const std::string &a, const std::string &b);
std::string &real_subtraction(BigNumber &bn, const std::string &a, const std::string &b);
std::string &real_addition(BigNumber &bn, const std::string &a, const std::string &b);

// ---- multiplication of numbers and terms (arith/multiplication.cpp) ----
std::string &multiplication(BigNumber &bn, const std::string &a, const std::string &b);

// ---- comparisons (arith/comparisons.cpp) ----
bool isLessThan(BigNumber &bn, const std::string &a, const std::string &b);
bool isGreaterThan(BigNumber &bn, const std::string &a, const std::string &b);
bool isLessOrEqual(BigNumber &bn, const std::string &a, const std::string &b);
bool isEqualTo(BigNumber &bn, const std::string &a, const std::string &b);
std::string lessThanText(BigNumber &bn, const std::string &a, const std::string &b);
std::string greaterThanText(BigNumber &bn, const std::string &a, const std::string &b);
std::string equalToText(BigNumber &bn, const std::string &a, const std::string &b);
bool isLessBelowOne(const std::string &a, const std::string &b);

// ---- sorting of number texts (arith/sorting.cpp) ----
void sort_numbers_asc(BigNumber &bn, std::vector<std::string> &v);
void sort_numbers_desc(BigNumber &bn, std::vector<std::string> &v);
void sort_numbers_asc_range(BigNumber &bn, std::vector<std::string> &v, int64_t first, int64_t last);
void sort_numbers_desc_range(BigNumber &bn, std::vector<std::string> &v, int64_t first, int64_t last);
std::string &sort_numbers_median3(BigNumber &bn, std::vector<std::string> &v, int64_t first, int64_t last);

// ---- fraction comparisons (arith/fraction_comparisons.cpp) ----
bool isFractionLess(BigNumber &bn, const std::string &a, const std::string &b);
bool isFractionGreater(BigNumber &bn, const std::string &a, const std::string &b);
bool isFractionEqual(BigNumber &bn, const std::string &a, const std::string &b);

// ---- integer division (arith/integer_division.cpp) ----
std::string &int_quotient(BigNumber &bn, const std::string &a, const std::string &b);
std::string &int_remainder(BigNumber &bn, const std::string &a, const std::string &b);
std::string &int_division(BigNumber &bn, const std::string &a, const std::string &b);

// ---- fraction arithmetic (arith/fraction_arithmetic.cpp) ----
std::string &fr_addition(BigNumber &bn, const std::string &a, const std::string &b);
std::string &fr_subtraction(BigNumber &bn, const std::string &a, const std::string &b);
std::string &fr_multiplication(BigNumber &bn, const std::string &a, const std::string &b);
std::string &fr_division(BigNumber &bn, const std::string &a, const std::string &b);
std::string &reciprocal(BigNumber &bn, const std::string &x, int kind);
// '%' and '@' of fractions: the quotient truncated, the remainder in [0, |b|).
std::string fractionQuotient(BigNumber &bn, const std::string &a, const std::string &b);
std::string fractionRemainder(BigNumber &bn, const std::string &a, const std::string &b);
int split_coefficient(BigNumber &bn, const std::string &term, std::string &coefficient, std::string &rest);

// ---- real division and the quotient operator (arith/real_division.cpp) ----
std::string &real_division(BigNumber &bn, const std::string &a, const std::string &b);
std::string &quotient_operator(BigNumber &bn, const std::string &a, const std::string &b);
// The refusal of '%' outside fraction mode of an operand that is no integer (12.5, 25|2).
std::string &integerQuotientRefusal(BigNumber &bn, const std::string &operand);

// ---- decimal to fraction (arith/decimal_to_fraction.cpp) ----
std::string decimal_to_fraction(BigNumber &bn, const std::string &x);
std::string decimal_to_fraction2(BigNumber &bn, const std::string &x);

// ---- powers (arith/powers.cpp) ----
std::string &int_power(BigNumber &bn, const std::string &x, int64_t n);
std::string &fr_power(BigNumber &bn, const std::string &x, int64_t n);
std::string &power(BigNumber &bn, const std::string &base, const std::string &exponent);
// base^(num/den), den >= 2 not dividing num, for a positive real base: the power by the decimal
// of the quotient, that decimal not written (one that does not end, 1/3, carried to any length).
std::string &powerByQuotient(BigNumber &bn, const std::string &base, int64_t num, int64_t den);

// ---- factorials, falling products and binomials (arith/factorials.cpp; the binomial written
//      as a product, expand_factorial_expr, is the polynomial folder's) ----
std::string &falling_factorial(BigNumber &bn, const std::string &x, const std::string &y);
std::string &factorial_operator(BigNumber &bn, const std::string &x, const std::string &y);
std::string &fr_factorial_operator(BigNumber &bn, const std::string &x, const std::string &y);
std::string &fr_falling_factorial(BigNumber &bn, const std::string &x, const std::string &y);
std::string &binom_value(BigNumber &bn, const std::string &n, const std::string &k);
// binom(n, k) of two number texts: 0 for a whole k below 0; of a whole n (a negative one too)
// the integer; of a decimal or a fraction a|b and a whole k from 0 the quotient
// n (n-1) ... (n-k+1) / k!, exact in fraction mode and rounded once to the precision otherwise.
// False, and no value, for a k that is no whole number or an n that is no number.
bool binomial_of_numbers(BigNumber &bn, const std::string &n, const std::string &k, std::string &value);

// ---- floor, ceiling and rounding (arith/rounding.cpp) ----
std::string &floor_real(BigNumber &bn, const std::string &x);
std::string &ceil_real(BigNumber &bn, const std::string &x);
std::string &round_real(BigNumber &bn, const std::string &x);
// A function's argument within a guarded run's bound of `point`, where the function answers
// otherwise than just beside it (e cut at 1, ln 2 cut at 2): the function's step `op`
// notes it open, so that the argument's exact value decides (exp((1/3)*3) is e as exp(1) is).
// True when it noted it.
bool noteOpenPoint(BigNumber &bn, const engine::Operation &op, const std::string &x, const char *point);
// noteOpenPoint at a point where the function answers a cut constant: the step stays open only
// while its answer is the evaluation's last one (a later operation rounds it with the rest).
bool noteOpenCutPoint(BigNumber &bn, const engine::Operation &op, const std::string &x, const char *point);
// A decimal whose floor, ceiling and rounding are those of the fraction n|d (n|d itself when
// it is no fraction).
std::string roundingTwin(BigNumber &bn, const std::string &fraction);

// ---- number bases and Gray code (arith/number_bases.cpp) ----
std::string &decimal_to_base(BigNumber &bn, const std::string &x, const std::string &p);
std::string &decimal_to_hex(BigNumber &bn, const std::string &x);
std::string &decimal_to_octal(BigNumber &bn, const std::string &x);
std::string &base_to_decimal(BigNumber &bn, const std::string &x, const std::string &p);
std::string &hex_to_decimal(BigNumber &bn, const std::string &x);
std::string &octal_to_decimal(BigNumber &bn, const std::string &x);
int digits_to_decimal(BigNumber &bn, const std::string &p, const std::vector<std::string> &digits,
                      std::string &out);
std::string decimal_to_binary(BigNumber &bn, const std::string &x);
std::string integer_to_binary(BigNumber &bn, const std::string &x);
std::string fraction_to_binary(BigNumber &bn, const std::string &f);
std::string &binary_to_decimal(BigNumber &bn, const std::string &x);
std::string &binary_to_gray(BigNumber &bn, const std::string &b);
std::string &gray_to_binary(BigNumber &bn, const std::string &g);
std::string &binary_xor(BigNumber &bn, const std::string &a, const std::string &b);

// ---- square roots and higher roots (arith/roots.cpp) ----
std::string &sqrtDigitPairs(BigNumber &bn, const std::string &x);
std::string &simplifySqrt(BigNumber &bn, const std::string &x);
std::string &sqrt_signed(BigNumber &bn, const std::string &x, bool exact);
std::string &nthRootNumeric(BigNumber &bn, const std::string &x, int64_t n);
std::string &simplifySqrtn(BigNumber &bn, const std::string &x, int64_t n);
std::string &complexRootsText(BigNumber &bn, const std::string &x, int64_t n, bool exact);
// The turn e^(i*k*pi/n) of a principal power as a factor's text, (cos(k*pi/n)+i*sin(k*pi/n)), against
// the sense for a negative k; k is taken modulo 2n.
std::string turnFactorText(int64_t k, int64_t n);

// ---- the greatest common divisor (arith/gcd.cpp) ----
std::string &gcd(BigNumber &bn, const std::string &a, const std::string &b);
