// The digits of words and of 128-bit naturals, and the division by a reciprocal that makes them,
// against the limbs' own decimal text and the compiler's 128-bit division: at the edges of the
// nineteen-digit chunks, of the words and of the lanes of eight digits, and at random.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "nat/nat.h"
#include "nat/word_digits.h"

namespace {

using u128 = unsigned __int128;

std::string wideText(u128 v) {
    char digits[40];
    return std::string(digits, nat::wideDigits(v, digits));
}

TEST(WordDigits, WideDigitsAreTheDecimalText) {
    const u128 ten19 = nat::kPowersOfTen[19], top = ~u128(0);
    std::vector<u128> values = {0, 1, 9, 10, 99999999, 100000000, ten19 - 1, ten19, ten19 + 1, ~uint64_t(0),
                                u128(1) << 64, ten19 * ten19 - 1, ten19 * ten19, ten19 * ten19 * 3, top - 1, top};
    std::mt19937_64 rng(5);
    for (int k = 0; k < 2000; k++) {
        const u128 v = (u128(rng()) << 64) | rng();
        values.push_back(v >> (rng() % 128));
    }
    for (u128 v : values) EXPECT_EQ(wideText(v), v == 0 ? "0" : nat::to_decimal(nat::from_u128(v)));
}

TEST(WordDigits, WordDigitsAtTheirCountAndWithLeadingZeros) {
    for (size_t k = 1; k < 20; k++) {
        for (uint64_t v : {nat::kPowersOfTen[k] - 1, nat::kPowersOfTen[k], nat::kPowersOfTen[k] + 7}) {
            const std::string text = std::to_string(v);
            EXPECT_EQ(nat::digitCount(v), text.size()) << v;
            char digits[20];
            nat::writeDigits(v, text.size(), digits);
            EXPECT_EQ(std::string(digits, text.size()), text);
            nat::writeDigits(v % nat::kPowersOfTen[k], k, digits);  // the low k digits, zeros kept
            EXPECT_EQ(std::string(digits, k), text.substr(text.size() - k)) << v << " " << k;
        }
    }
    char digits[20];
    nat::writeDigits(~uint64_t(0), 20, digits);
    EXPECT_EQ(std::string(digits, 20), std::to_string(~uint64_t(0)));
    EXPECT_EQ(nat::digitCount(0), 1u);
}

TEST(WordDigits, DivisionByAReciprocalIsTheQuotientAndTheRest) {
    std::mt19937_64 rng(9);
    for (int k = 0; k < 20000; k++) {
        const uint64_t d = rng() | (uint64_t(1) << 63), high = rng() % d, low = rng();
        uint64_t rest = 0;
        const uint64_t q = nat::divideByReciprocal(high, low, d, nat::reciprocalOf(d), rest);
        const u128 n = (u128(high) << 64) | low;
        EXPECT_EQ(q, uint64_t(n / d));
        EXPECT_EQ(rest, uint64_t(n % d));
    }
}

}  // namespace
