// The engine's evaluator called directly through its door, as the matrix cells, the commands and
// the script's natives call it, against PARI/GP and exact fractions: every shown decimal right, the value
// rounded once half up (precision_cases.h), a value on a rounding boundary decided by its exact
// value.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <string>

#include "BigNumber.h"
#include "oracle/exact_rounding.h"
#include "oracle/oracle_support.h"
#include "oracle/precision_cases.h"
#include "polynomial/infix_door.h"

namespace {

using oracle::Rng;
using oracle::roundedExactly;

std::string evaluated(BigNumber &bn, int precision, const std::string &text) {
    bn.setPrecision(precision);
    std::string value;
    EvalInfixExprNoOutput(bn, text, value, 0);
    return value;
}

int randomPrecision(Rng &rng) {
    static const int kPrecisions[] = {1, 2, 3, 5, 8, 8, 12, 20, 30, 50};
    return kPrecisions[rng() % std::size(kPrecisions)];
}

std::string positive(Rng &rng, size_t digits) { return oracle::randomInteger(rng, digits, false); }

std::string quotient(Rng &rng, size_t digits) { return "(" + positive(rng, digits) + "/" + positive(rng, digits) + ")"; }

// a decimal near one, 0.8... to 1.2..., with up to eight decimals
std::string nearOne(Rng &rng) {
    return (rng() % 2 ? "0.8" : "1.1") + oracle::randomDigits(rng, 1 + rng() % 7, true);
}

TEST(GuardDigitsOracle, TheEvaluatorRoundsOnce) {
    Rng rng = oracle::rngFor(91);
    BigNumber bn;
    oracle::PrecisionCases cases;
    for (int i = 0; i < 300; i++) {
        const int p = randomPrecision(rng);
        const std::string k = std::to_string(1 + rng() % 4), n = positive(rng, 20 + rng() % 60);
        const std::string d = std::to_string(1 + rng() % 9) + "." + oracle::randomDigits(rng, 1 + rng() % 3, true);
        std::string text, truth;
        switch (rng() % 6) {
        case 0:  // a small quotient to a negative power
            text = "(" + d + "/" + positive(rng, 4) + ")^(-" + k + ")";
            break;
        case 1:  // a power of a decimal near one times a long integer, less the integer
            text = nearOne(rng) + "^(-" + k + ")*" + n + "-" + n;
            break;
        case 2:
            text = quotient(rng, 3) + "*" + quotient(rng, 3) + "*" + positive(rng, 6);
            break;
        case 3:
            text = quotient(rng, 3) + "^" + k + "*" + positive(rng, 5) + "-" + quotient(rng, 2);
            break;
        case 4: {  // two close quotients: the difference magnified
            const std::string a = positive(rng, 4), b = positive(rng, 4);
            text = "(" + a + "/" + b + "-" + a + "1/" + b + "0)*10^" + std::to_string(rng() % 12);
            break;
        }
        default: {  // two different quotients: the divisor is not zero
            // "(a/b)" as the pair a, b
            auto parts = [](const std::string &q) {
                const size_t bar = q.find('/');
                return std::pair{std::stoll(q.substr(1, bar - 1)), std::stoll(q.substr(bar + 1, q.size() - bar - 2))};
            };
            const std::string x = quotient(rng, 3);
            std::string y = quotient(rng, 3);
            while (parts(x).first * parts(y).second == parts(y).first * parts(x).second) y = quotient(rng, 3);
            text = "1/(" + x + "-" + y + ")";
            break;
        }
        }
        truth = text;
        cases.add(text, p, evaluated(bn, p, text), truth);
    }
    cases.check();
}

// A decimal of one to three integer digits and up to three decimals, not zero.
std::string decimalLeaf(Rng &rng) {
    std::string d = oracle::randomDecimal(rng, 1 + rng() % 3, rng() % 4);
    if (d.find_first_not_of("0.") == std::string::npos) d.back() = '7';
    return d;
}

// A random expression over decimals of at most `depth` levels, with sines and cosines; a positive
// one where a divisor or a base wants it (sums, products, quotients and powers of positive values).
std::string randomExpression(Rng &rng, int depth, bool positiveOnly) {
    if (depth == 0 || rng() % 4 == 0) return decimalLeaf(rng);
    static const char *const kExponents[] = {"2", "3", "(0-2)", "0.5", "(1/3)", "1.5"};
    const std::string a = randomExpression(rng, depth - 1, positiveOnly);
    switch (rng() % (positiveOnly ? 4 : 8)) {
    case 0:
        return "(" + a + "+" + randomExpression(rng, depth - 1, positiveOnly) + ")";
    case 1:
        return a + "*" + randomExpression(rng, depth - 1, positiveOnly);
    case 2:
        return "(" + a + ")/(" + randomExpression(rng, depth - 1, true) + ")";
    case 3:
        return "(" + randomExpression(rng, depth - 1, true) + ")^" +
               kExponents[rng() % std::size(kExponents)];
    case 4:
        return "(" + a + "-" + randomExpression(rng, depth - 1, positiveOnly) + ")";
    case 5:
        return "sin(" + a + ")";
    default:
        return "cos(" + a + ")";
    }
}

// Expressions whose branches round and magnify independently: every shown decimal right.
TEST(GuardDigitsOracle, RandomExpressionsOfDecimals) {
    Rng rng = oracle::rngFor(93);
    BigNumber bn;
    oracle::PrecisionCases cases;
    for (int i = 0; i < 400; i++) {
        const int p = randomPrecision(rng);
        std::string text = randomExpression(rng, 1 + int(rng() % 3), false);
        if (rng() % 3 == 0) text = "(" + text + ")*10^" + std::to_string(rng() % 15);
        cases.add(text, p, evaluated(bn, p, text), text);
    }
    cases.check();
}

// A decimal text of p + 1 decimals whose last is 5: a tie at p decimals.
std::string tie(Rng &rng, int p, mpq_class &value) {
    const std::string digits = oracle::randomDigits(rng, size_t(p), true) + "5";
    const std::string whole = std::to_string(rng() % 100);
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, unsigned(p) + 1);
    value = mpq_class(mpz_class(whole + digits, 10), scale);
    value.canonicalize();
    return whole + "." + digits;
}

// Rational values through steps that round: a tie, or any quotient of quotients, is decided by
// its exact value, never rounded as it stands.
TEST(GuardDigitsOracle, RationalValuesAreDecidedExactly) {
    Rng rng = oracle::rngFor(92);
    BigNumber bn;
    static const int kDivisors[] = {3, 7, 9, 11, 13, 17, 19, 21, 23, 29, 31, 37, 41, 43, 99, 101, 999};
    for (int i = 0; i < 300; i++) {
        const int p = 1 + int(rng() % 14);
        const int b = kDivisors[rng() % std::size(kDivisors)], c = kDivisors[rng() % std::size(kDivisors)];
        const std::string bs = std::to_string(b), cs = std::to_string(c);
        mpq_class value;
        std::string text;
        switch (rng() % 4) {
        case 0:
            text = "(1/" + bs + ")*" + tie(rng, p, value) + "*" + bs;
            break;
        case 1:
            text = "(0-1/" + bs + ")*" + tie(rng, p, value) + "*" + bs;
            value = -value;
            break;
        case 2:
            text = tie(rng, p, value) + "+1/" + bs + "-1/" + bs;
            break;
        default: {
            long a = long(1 + rng() % 999), d = long(1 + rng() % 999);
            if (a % b == 0) a++;  // a step that rounds: shown to the precision's decimals
            text = "(" + std::to_string(a) + "/" + bs + ")*(" + std::to_string(d) + "/" + cs + ")";
            value = mpq_class(a * d, long(b) * c);
            value.canonicalize();
            break;
        }
        }
        EXPECT_EQ(evaluated(bn, p, text), roundedExactly(value, p)) << text << " at " << p;
    }
}

}  // namespace
