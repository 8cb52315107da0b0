/*
 * Checks signed big integers read from decimal text: sums and products across every sign pairing,
 * and that a zero result, a negated zero or a zero built as negative never carries the minus flag.
 * fromText strips a leading minus before parsing and passes it as the sign.
 */
#include <gtest/gtest.h>

#include <string>

#include "nat/nat_int.h"

namespace {

// Expects a non-empty string; "-0" becomes zero with the negative flag asked for.
nat::Int fromText(const std::string &s) {
    const bool negative = s[0] == '-';
    return nat::make_int(nat::from_decimal(negative ? s.substr(1) : s), negative);
}

// Sums and products across the signs and the limb boundary; a zero result is never negative,
// whichever signs made it.
TEST(NatInt, SumsProductsAndTheSignOfZero) {
    // For example "-7" and "7" must sum to "0" and multiply to "-49".
    struct {
        const char *a, *b, *sum, *product;
    } cases[] = {
        {"0", "0", "0", "0"},
        {"-0", "5", "5", "0"},
        {"-7", "7", "0", "-49"},
        {"7", "-7", "0", "-49"},
        {"-3", "-4", "-7", "12"},
        {"-1000000000", "1", "-999999999", "-1000000000"},
        {"999999999", "1", "1000000000", "999999999"},
        {"1000000000000000000", "-999999999999999999", "1", "-999999999999999999000000000000000000"},
        {"-5", "0", "-5", "0"},
    };
    for (const auto &c : cases) {
        const nat::Int a = fromText(c.a), b = fromText(c.b), sum = nat::add(a, b), product = nat::mul(a, b);
        EXPECT_EQ(nat::to_decimal(sum), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(nat::to_decimal(product), c.product) << c.a << " * " << c.b;
        // Checks the flag itself, beyond the printed text.
        EXPECT_TRUE(!sum.negative || !sum.magnitude.empty()) << c.a << " + " << c.b;
        EXPECT_TRUE(!product.negative || !product.magnitude.empty()) << c.a << " * " << c.b;
        // by a natural: the sign of a alone
        EXPECT_EQ(nat::to_decimal(nat::mul(a, b.magnitude)), nat::to_decimal(nat::mul(a, nat::make_int(b.magnitude, false))));
    }
    EXPECT_FALSE(nat::negated(nat::Int{}).negative);
    EXPECT_EQ(nat::to_decimal(nat::negated(fromText("12"))), "-12");
    EXPECT_FALSE(nat::make_int(nat::Nat{}, true).negative);
}

}  // namespace
