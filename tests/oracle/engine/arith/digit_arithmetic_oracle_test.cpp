// The digit layer against GMP: values always, and the schoolbook widths of the texts.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "oracle/oracle_support.h"

namespace {
// n digits, the first `zeros` of them 0.
std::string digits(oracle::Rng &rng, size_t n, int zeros) {
    // Clamping `z` to `n` keeps `n - z` from wrapping when more zeros are asked for than there are
    // digits. For example, `n = 1` with `zeros = 2` gives `z = 1`.
    size_t z = std::min(size_t(zeros), n);
    return std::string(z, '0') + oracle::randomDigits(rng, n - z, true);
}
std::string canon(const std::string &s) {
    // GMP writes no leading zeros, so engine texts are stripped before comparing. An all-zero text
    // such as "000" becomes "0".
    size_t i = s.find_first_not_of('0');
    return i == std::string::npos ? "0" : s.substr(i);
}
}  // namespace

TEST(DigitArithmeticOracle, RandomOperands) {
    oracle::Rng rng = oracle::rngFor(7);
    BigNumber bn;
    for (int iter = 0; iter < 3000; iter++) {
        // Every 10th iteration lets `a` reach 3000 digits and every 7th lets `b` do so. Otherwise
        // both stay within 40 digits.
        size_t la = 1 + rng() % (iter % 10 == 0 ? 3000 : 40), lb = 1 + rng() % (iter % 7 == 0 ? 3000 : 40);
        std::string a = digits(rng, la, int(rng() % 3)), b = digits(rng, lb, int(rng() % 3));
        mpz_class A(canon(a)), B(canon(b));
        std::string sum = int_addition(bn, a, b);
        ASSERT_EQ(canon(sum), mpz_class(A + B).get_str());
        // The sum keeps the width of the longer operand, leading zeros included, and adds at most
        // one carry digit. For example, "007" + "5" must give 3 or 4 characters.
        ASSERT_GE(sum.size(), std::max(la, lb));
        ASSERT_LE(sum.size(), std::max(la, lb) + 1);
        // The difference is compared without `canon`, so it must come back already stripped, with
        // a minus sign when `b` exceeds `a`.
        ASSERT_EQ(int_subtraction(bn, a, b), mpz_class(A - B).get_str());
        if (a == "0" || b == "0") continue;
        std::string prod = int_multiplication(bn, a, b);
        ASSERT_EQ(canon(prod), mpz_class(A * B).get_str()) << a << " * " << b;
        // A schoolbook product of `la` and `lb` digits has at least `la + lb - 1` characters, even
        // when the operands start with zeros.
        ASSERT_GE(prod.size(), la + lb - 1);
    }
}
