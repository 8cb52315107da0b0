/*
 * Tests the number-theory routines that take decimal text through one shared BigNumber and answer
 * with text or an integer: gcd and lcm with signs and operands past a word, Euclid's steps,
 * modular powers with negative exponents, floor logarithms, multiplicities, phi, Möbius, divisor
 * counts, largest prime factors, multiplicative orders and factorial factorizations. Several
 * routines also write text to bn.outStream, so takeOut reads that stream and empties it after each
 * call that matters. Refusals come back either as the returned text ("NaN", "Inf" or a message)
 * or, for the integer routines, as a sentinel with a message in the stream.
 */
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"

namespace {

// Returns what was written to bn.outStream since the last call and empties it with str("");
// without this, later calls on the same bn would append to the old text and every comparison after
// the first would fail.
std::string takeOut(BigNumber &bn) {
    std::string text = bn.outStream.str();
    bn.outStream.str("");
    return text;
}

}  // namespace

// In these cases a result is negative only when the second operand is negative and divides the
// first, as 8 and -4 give -4; otherwise it is positive. "-00" and "-0" read as zero, and
// 9223372036854775808 is 2^63, one past the largest signed word.
TEST(Gcd, ZerosOnesAndSigns) {
    struct {
        const char *a, *b, *gcd;
    } cases[] = {
        {"12", "18", "6"}, {"0", "5", "5"},   {"5", "0", "5"},     {"0", "0", "Inf"},
        {"17", "5", "1"},  {"-12", "8", "4"}, {"12", "-8", "4"},   {"8", "-4", "-4"},  // divisor as written
        {"x", "4", "NaN"}, {"1.5", "3", "NaN"},
        {"-00", "7", "7"}, {"7", "-0", "7"}, {"+12", "-8", "4"}, {"9223372036854775807", "-9223372036854775807", "-9223372036854775807"},
        {"9223372036854775808", "6", "2"},  // past a word
    };
    BigNumber bn;
    for (auto &c : cases) EXPECT_EQ(gcd(bn, c.a, c.b), c.gcd) << c.a << " " << c.b;
}

// Each division is written as a==q*b+r with a remainder that is never negative, so -12 becomes
// -2*8+4. The tuple lists the operands and each remainder, and the walk stops at a remainder of 0
// or, as with 17 and 5, of 1.
TEST(Gcd, WithStepsWritesEuclidsDivisions) {
    struct {
        const char *a, *b, *gcd, *text;
    } cases[] = {
        {"12", "8", "4", "12==1*8+4\n8==2*4+0\n(12,8,4,0)\ngcd = 4\n\n"},
        {"17", "5", "1", "17==3*5+2\n5==2*2+1\n(17,5,2,1)\ngcd = 1\n\n"},
        {"8", "4", "4", "8==2*4+0\n(8,4,0)\ngcd = 4\n\n"},
        // a zero divisor has no division: gcd(a, 0) is a
        {"5", "0", "5", "(5,0)\ngcd = 5\n\n"},
        {"0", "0", "Inf", "(0,0)\ngcd = Inf\n\n"},
        // every line stays true for negative operands
        {"-12", "8", "4", "-12==-2*8+4\n8==2*4+0\n(-12,8,4,0)\ngcd = 4\n\n"},
        {"12", "-8", "4", "12==-1*-8+4\n-8==-2*4+0\n(12,-8,4,0)\ngcd = 4\n\n"},
    };
    BigNumber bn;
    for (auto &c : cases) {
        EXPECT_EQ(gcd_with_steps(bn, c.a, c.b), c.gcd) << c.a << " " << c.b;
        EXPECT_EQ(takeOut(bn), c.text) << c.a << " " << c.b;
    }
    EXPECT_EQ(gcd_with_steps(bn, "12", "y"), "NaN");
    // the text of the steps grows with the square of the length: long numbers are refused
    EXPECT_EQ(gcd_with_steps(bn, std::string(2001, '7'), "12"),
              "Error: Euclid's steps are written for numbers of at most 2000 digits.");
    // The refusal at 2001 digits is only the return value: no steps reach the stream.
    EXPECT_EQ(takeOut(bn), "");
    // Exactly 2000 digits are accepted: 7 repeated 2000 times is odd and has digit sum 14000,
    // which 3 does not divide, so it is coprime to 12.
    EXPECT_EQ(gcd_with_steps(bn, std::string(2000, '7'), "12"), "1");
}

// The signs follow a*b/gcd with gcd's own sign rule: gcd(-12,18) is 6, so -12*18/6 gives -36, and
// gcd(12,-6) is -6, so 12*-6/-6 gives 12.
TEST(Lcm, ProductOverGcd) {
    BigNumber bn;
    EXPECT_EQ(lcm(bn, "4", "6"), "12");
    EXPECT_EQ(lcm(bn, "0", "7"), "0");
    EXPECT_EQ(lcm(bn, "0", "0"), "0");
    EXPECT_EQ(lcm(bn, "21", "6"), "42");
    EXPECT_EQ(lcm(bn, "123456789012345678901234567890", "10"), "123456789012345678901234567890");
    EXPECT_EQ(lcm(bn, "4", "z"), "NaN");
    // signs, and either side of the product in 128 bits
    EXPECT_EQ(lcm(bn, "-12", "18"), "-36");
    EXPECT_EQ(lcm(bn, "12", "-6"), "12");
    EXPECT_EQ(lcm(bn, "9223372036854775807", "9223372036854775806"), "85070591730234615838173535747377725442");
    EXPECT_EQ(lcm(bn, "9223372036854775808", "9223372036854775806"), "42535295865117307923698453892116250624");
}

// Bases are reduced to a remainder that is never negative (-8 leaves 6), modulus 0 gives "Inf",
// and a base with no inverse under a negative power gives a message as the result.
TEST(ModularPower, RemaindersOfPowers) {
    struct {
        const char *base, *power, *N, *value;
    } cases[] = {
        {"3", "200", "1000", "1"},
        {"5", "0", "7", "1"},
        {"5", "0", "1", "0"},  // modulo 1 every power leaves 0, the power 0 too
        {"2", "10", "1000", "24"},
        {"-2", "3", "7", "6"},  // -8 leaves 6
        {"-2", "2", "7", "4"},
        {"7", "5", "-10", "7"},  // the sign of the modulus is not looked at
        {"4", "3", "1", "0"},
        {"4", "3", "0", "Inf"},
        // a negative power is the power of the inverse: 2^-1 is 4 modulo 7, 4^3 is 1
        {"2", "-3", "7", "1"},
        {"2", "-1", "7", "4"},
        {"-2", "-1", "7", "3"},
        {"10", "-2", "7", "4"},  // 10 leaves 3, whose inverse 5 squared leaves 4
        {"3", "-1", "1", "0"},
        {"2", "-1", "4", "Error: 2 has no inverse modulo 4, so its power -1 has no value modulo 4."},
        {"2", "x", "7", "NaN"},
    };
    BigNumber bn;
    for (auto &c : cases) EXPECT_EQ(int_expmod(bn, c.base, c.power, c.N), c.value) << c.base << "^" << c.power;
}

// The result is the largest k with base^k not above n, negative for n below 1 (2^-1 is 0.5) and
// found for non-integers too (2^10 = 1024 is not above 1024.7).
TEST(FloorLog, LargestPowerNotAbove) {
    BigNumber bn;
    EXPECT_EQ(floor_log(bn, "1000", 10), 3);
    EXPECT_EQ(floor_log(bn, "999", 10), 2);
    EXPECT_EQ(floor_log(bn, "1", 2), 0);
    EXPECT_EQ(floor_log(bn, "0.5", 2), -1);
    EXPECT_EQ(floor_log(bn, "1024.7", 2), 10);
    EXPECT_EQ(takeOut(bn), "");
    // products of 0 or 1 never pass n: refused with a message
    for (int64_t base : {1, 0, -3}) {
        EXPECT_EQ(floor_log(bn, "100", base), -1) << base;
        EXPECT_EQ(takeOut(bn), "Error: the base of the logarithm should be at least 2.\n") << base;
    }
}

// The count is how often p divides n: the sign is ignored (-81 is -3^4), 0 gives 0 rather than an
// endless count, and 2^100 gives 100.
TEST(ExactDivisions, Multiplicity) {
    BigNumber bn;
    EXPECT_EQ(count_exact_divisions(bn, "48", 2), 4);
    EXPECT_EQ(count_exact_divisions(bn, "7", 2), 0);
    EXPECT_EQ(count_exact_divisions(bn, "0", 2), 0);
    EXPECT_EQ(count_exact_divisions(bn, "-81", 3), 4);
    EXPECT_EQ(count_exact_divisions(bn, "1267650600228229401496703205376", 2), 100);
    EXPECT_EQ(takeOut(bn), "");
    EXPECT_EQ(count_exact_divisions(bn, "48", 1), 0);  // 1 divides forever: refused
    EXPECT_EQ(takeOut(bn), "Error: p should be at least 2, not 1.\n");
}

// Worked case: 360 = 2^3*3^2*5, so tau = 4*3*2 = 24, phi = 360*(1/2)*(2/3)*(4/5) = 96, Möbius is 0
// for the square 2^2 and the largest factor is 5. divisor_count writes the largest factor through
// its third argument, seeded "unset" to show it is written.
TEST(ArithmeticFunctions, PhiMobiusTauAndLargestFactor) {
    struct {
        const char *n, *phi, *mobius, *tau, *largest;
    } cases[] = {
        {"36", "12", "0", "9", "3"},  {"97", "96", "-1", "2", "97"}, {"1", "1", "1", "1", "1"},
        {"6", "2", "1", "4", "3"},    {"30", "8", "-1", "8", "5"},   {"12", "4", "0", "6", "3"},
        {"360", "96", "0", "24", "5"}, {"0", "0", "1", "0", "0"},
        {"1000000007", "1000000006", "-1", "2", "1000000007"},
        {"600851475143", "591194251200", "1", "16", "6857"},
    };
    BigNumber bn;
    for (auto &c : cases) {
        EXPECT_EQ(euler_phi(bn, c.n), c.phi) << c.n;
        EXPECT_EQ(mobius_value(bn, c.n), c.mobius) << c.n;
        std::string largest = "unset";
        EXPECT_EQ(divisor_count(bn, c.n, largest), c.tau) << c.n;
        EXPECT_EQ(largest, c.largest) << c.n;
        EXPECT_EQ(biggest_prime_factor(bn, c.n), c.largest) << c.n;
    }
    // None of these routines wrote to the stream: they answer only through their return values.
    EXPECT_EQ(takeOut(bn), "");
    // Counts past 32 and 64 bits: the products of the first 31, 32 and 64 primes.
    const struct {
        int primes;
        const char *tau, *mobius, *largest;
    } products[] = {{31, "2147483648", "-1", "127"}, {32, "4294967296", "1", "131"},
                    {64, "18446744073709551616", "1", "311"}};
    for (const auto &c : products) {
        std::string n = "1";
        int found = 0;
        for (int p = 2; found < c.primes; p++) {
            bool prime = true;
            // Trial division by every d up to the square root marks p as prime.
            for (int d = 2; d * d <= p; d++) prime = prime && p % d != 0;
            if (prime) found++, n = int_multiplication(bn, n, std::to_string(p));
        }
        std::string largest;
        EXPECT_EQ(divisor_count(bn, n, largest), c.tau) << c.primes;
        EXPECT_EQ(largest, c.largest) << c.primes;
        EXPECT_EQ(mobius_value(bn, n), c.mobius) << c.primes;
        // 7 is among the first 31 primes, so a further factor 7 makes the product divisible by 49.
        EXPECT_EQ(mobius_value(bn, int_multiplication(bn, n, "7")), "0") << c.primes;  // 7^2 divides it
    }
    const std::string refusal = "Error> `-6` is not a non-negative integer.";
    EXPECT_EQ(euler_phi(bn, "-6"), refusal);
    EXPECT_EQ(biggest_prime_factor(bn, "-6"), refusal);
    // a refusal is the answer, never a count of 0
    EXPECT_EQ(mobius_value(bn, "-6"), refusal);
    // A refused divisor_count leaves its out-argument as it found it.
    std::string largest = "kept";
    EXPECT_EQ(divisor_count(bn, "-6", largest), refusal);
    EXPECT_EQ(largest, "kept");
    EXPECT_EQ(takeOut(bn), "");
}

// The order is the least k with a^k leaving 1; for 2 modulo the prime 1000000007 it is (p-1)/2 =
// 500000003. A failure returns empty text and puts the reason in the error message, and "x" gives
// "NaN" with no reason.
TEST(ArithmeticFunctions, MultiplicativeOrder) {
    struct {
        const char *a, *m, *order, *reason;  // the error message when there is no order
    } cases[] = {
        {"2", "7", "3", ""},
        {"3", "7", "6", ""},
        {"10", "7", "6", ""},
        {"-1", "7", "2", ""},
        {"3", "1", "1", ""},  // modulo 1 every power is 1
        {"5", "-1", "1", ""},
        {"2", "1000000007", "500000003", ""},
        {"2", "4", "", "The number 2 and 4 should be coprime."},
        {"7", "0", "", "The modulus should not be 0."},
        {"x", "7", "NaN", ""},
    };
    BigNumber bn;
    for (auto &c : cases) {
        // Cleared before each case so a reason from an earlier case cannot pass for this one.
        bn.setErrorMessage("");
        // Stdout is captured to check that orderModulo prints nothing there.
        testing::internal::CaptureStdout();
        EXPECT_EQ(orderModulo(bn, c.a, c.m), c.order) << c.a << " " << c.m;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.a << " " << c.m;
        EXPECT_EQ(bn.getErrorMessage(), c.reason) << c.a << " " << c.m;
    }
}

// factorial_factorization writes "expr> " and the prime powers, factorial_decomposition writes
// "expr = " and a blank line; 10! = 2^8*3^4*5^2*7 = 256*81*25*7 = 3628800, and n = 0 or 1 writes
// an empty product.
TEST(ArithmeticFunctions, FactorialPrimePowers) {
    BigNumber bn;
    EXPECT_EQ(factorial_factorization(bn, "10"), "3628800");
    EXPECT_EQ(takeOut(bn), "expr> 2^8*3^4*5^2*7^1\n");
    EXPECT_EQ(factorial_decomposition(bn, "5"), "120");
    EXPECT_EQ(takeOut(bn), "expr = 2^3*3^1*5^1\n\n");
    EXPECT_EQ(factorial_factorization(bn, "1"), "1");
    EXPECT_EQ(takeOut(bn), "expr> \n");
    EXPECT_EQ(factorial_decomposition(bn, "0"), "1");
    EXPECT_EQ(takeOut(bn), "expr = \n\n");
    // the table is refilled only when it does not reach n, and longer tables serve too
    EXPECT_EQ(factorial_factorization(bn, "30").size(), 33u);
    EXPECT_EQ(takeOut(bn), "expr> 2^26*3^14*5^7*7^4*11^2*13^2*17^1*19^1*23^1*29^1\n");
    EXPECT_EQ(factorial_factorization(bn, "6"), "720");
    EXPECT_EQ(takeOut(bn), "expr> 2^4*3^2*5^1\n");
    // Neither refusal writes to the stream, as the takeOut after them shows.
    EXPECT_EQ(factorial_factorization(bn, "x"), "Error> `x` is not a non-negative integer.");
    EXPECT_EQ(factorial_factorization(bn, "10000000"), "Warning> n is too big.");
    EXPECT_EQ(takeOut(bn), "");
}
