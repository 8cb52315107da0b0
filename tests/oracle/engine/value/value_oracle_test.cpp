// The value layer against GMP: integers and rationals of every size between one word and
// many limbs, and the balls of decimals, whose every end must hold the exact result.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "nat/nat.h"
#include "oracle/oracle_support.h"
#include "value/text.h"

namespace {

// Numerators and denominators around the edge of the machine words as well as far past it.
std::string randomSize(oracle::Rng &rng, bool signs) {
    // The digit counts straddle the edges of 64-bit words (a signed 64-bit value has at most 19
    // digits and an unsigned one 20) and of 128-bit values (38 to 40 digits), with 60 and 200 well
    // past both.
    static const size_t kDigits[] = {1, 3, 9, 18, 19, 20, 21, 38, 39, 40, 60, 200};
    return oracle::randomInteger(rng, kDigits[rng() % std::size(kDigits)], signs);
}

// GMP writes a rational as n/d, or as a bare integer when the denominator is 1; swapping the slash
// for a bar gives the text value::text is compared against, so -3/4 becomes -3|4.
std::string gmpText(const mpq_class &q) {
    std::string t = q.get_str();
    std::replace(t.begin(), t.end(), '/', '|');
    return t;
}

struct Pair {
    value::Rational value;
    mpq_class exact;
};

Pair randomRational(oracle::Rng &rng) {
    // One numerator in eight is zero, so the reduction of 0|d is also exercised.
    const std::string n = rng() % 8 == 0 ? "0" : randomSize(rng, true), d = randomSize(rng, false);
    Pair p;
    EXPECT_TRUE(value::readFraction(n + "|" + d, "|", p.value)) << n << "|" << d;
    p.exact = mpq_class(mpz_class(n), mpz_class(d));
    // The mpq_class constructor does not reduce, so without this step 6|4 would stay 6/4 and
    // differ from the engine's reduced 3|2.
    p.exact.canonicalize();
    return p;
}

// Rebuilds the rational from its numerator and denominator texts, so a wrong part shows up as a
// mismatch against GMP, not only a wrong text.
mpq_class exactOf(const value::Rational &r) {
    mpq_class q(mpz_class(value::text(r.numerator())), mpz_class(value::text(value::integerOf(r.denominator()))));
    return q;
}

}  // namespace

TEST(ValueOracle, IntegerArithmetic) {
    oracle::Rng rng = oracle::rngFor(70);
    for (int round = 0; round < 400; round++) {
        // Every tenth round b is zero, so addition, subtraction, comparison and the gcd meet a
        // zero operand while division is skipped.
        const std::string a = randomSize(rng, true), b = round % 10 == 0 ? "0" : randomSize(rng, true);
        value::Integer x, y;
        ASSERT_TRUE(value::readInteger(a, x) && value::readInteger(b, y));
        const mpz_class A(a), B(b);
        EXPECT_EQ(value::text(nat::add(x, y)), mpz_class(A + B).get_str()) << a << " + " << b;
        EXPECT_EQ(value::text(value::sub(x, y)), mpz_class(A - B).get_str()) << a << " - " << b;
        // The engine's compare must give exactly -1, 0 or 1, whereas GMP's cmp promises only the
        // sign.
        EXPECT_EQ(value::compare(x, y), cmp(A, B) < 0 ? -1 : cmp(A, B) > 0 ? 1 : 0) << a << " <> " << b;
        if (B != 0) {
            value::Integer q, r;
            value::divmod(x, y, q, r);
            mpz_class Q, R;
            // mpz_tdiv_qr truncates toward zero, so the remainder takes the dividend's sign: -7
            // divided by 2 gives -3 and -1, and divmod must agree.
            mpz_tdiv_qr(Q.get_mpz_t(), R.get_mpz_t(), A.get_mpz_t(), B.get_mpz_t());
            EXPECT_EQ(value::text(q), Q.get_str()) << a << " / " << b;
            EXPECT_EQ(value::text(r), R.get_str()) << a << " % " << b;
            // A product divided exactly by its nonzero factor must give back the other factor.
            EXPECT_EQ(value::text(value::divideExactly(nat::mul(x, y), y)), A.get_str());
        }
        int64_t v;
        // toInt64 must report success exactly when GMP says the value fits a signed long, and then
        // give the same value.
        EXPECT_EQ(value::toInt64(x, v), A.fits_slong_p()) << a;
        if (A.fits_slong_p()) {
            EXPECT_EQ(v, A.get_si()) << a;
        }
        mpz_class G;
        mpz_gcd(G.get_mpz_t(), A.get_mpz_t(), B.get_mpz_t());
        // GMP's gcd is never negative and gcd(a, 0) is |a|, which the rounds with a zero b check.
        EXPECT_EQ(value::text(value::integerOf(value::gcdOf(x.magnitude, y.magnitude))), G.get_str());
    }
}

TEST(ValueOracle, RationalArithmetic) {
    oracle::Rng rng = oracle::rngFor(71);
    for (int round = 0; round < 1500; round++) {
        const Pair a = randomRational(rng), b = randomRational(rng), c = randomRational(rng);
        EXPECT_EQ(value::text(a.value), gmpText(a.exact));
        EXPECT_EQ(exactOf(a.value), a.exact);
        EXPECT_EQ(value::text(a.value + b.value), gmpText(a.exact + b.exact)) << gmpText(a.exact) << " + " << gmpText(b.exact);
        EXPECT_EQ(value::text(a.value - b.value), gmpText(a.exact - b.exact));
        EXPECT_EQ(value::text(a.value * b.value), gmpText(a.exact * b.exact));
        if (b.exact != 0) {
            EXPECT_EQ(value::text(a.value / b.value), gmpText(a.exact / b.exact));
        }
        // minusProduct computes a - b*c in one step.
        EXPECT_EQ(value::text(value::Rational::minusProduct(a.value, b.value, c.value)),
                  gmpText(a.exact - b.exact * c.exact));
        EXPECT_EQ(a.value < b.value, a.exact < b.exact);
        EXPECT_EQ(a.value == b.value, a.exact == b.exact);
        // Adding b and taking it away again must give a value equal to a.
        EXPECT_EQ(a.value == a.value + b.value - b.value, true);
        // After reduction, a rational is an integer exactly when its denominator is 1.
        EXPECT_EQ(a.value.isInteger(), a.exact.get_den() == 1);
    }
}

// A long running sum and its next short term (every part below a limb, the largest among them
// at the limb's edge), with denominators sharing factors so that the sum's reduction divides,
// of either sign and on either side of the operator.
TEST(ValueOracle, LongAndShortSums) {
    oracle::Rng rng = oracle::rngFor(72);
    // The largest value one part below a limb can hold.
    const uint64_t edge = nat::BASE - 1;
    for (int chain = 0; chain < 40; chain++) {
        value::Rational sum;
        mpq_class exact;
        for (int k = 1; k <= 120; k++) {
            uint64_t n = 1 + rng() % 1000, d = 1 + rng() % 720;
            if (k % 17 == 0) n = edge;
            // Every 23rd term has a denominator of the limb's edge or one less.
            if (k % 23 == 0) d = edge - rng() % 2;
            if (k % 5 == 0) d *= 360;  // shares 2, 3 and 5 with what came before
            // When k is a multiple of both 5 and 23 (k = 115), the multiplication by 360 would
            // carry d past the edge; this brings it back.
            d = std::min(d, edge);
            const bool negative = rng() % 3 == 0;
            value::Rational term;
            ASSERT_TRUE(value::readFraction((negative ? "-" : "") + std::to_string(n) + "|" + std::to_string(d), "|", term));
            mpq_class t(mpz_class(std::to_string(n)), mpz_class(std::to_string(d)));
            t.canonicalize();
            if (negative) t = -t;
            // The term goes on either side of the operator, so both operand orders of the
            // long-and-short sum are tested.
            const bool termFirst = rng() % 2 == 0;
            sum = termFirst ? term + sum : sum + term;
            exact += t;
            // Stops the chain at the first term where it parts from GMP, so later terms do not
            // pile up failures.
            ASSERT_EQ(value::text(sum), gmpText(exact)) << "chain " << chain << ", term " << k;
            if (k % 40 == 0) {  // and a short term that takes the sum back
                // At k = 40, 80 and 120 both sums restart from the term alone, so that sum - sum
                // gives zero beside a long operand.
                sum = sum - sum + term;
                exact = t;
            }
        }
    }
}

// Readings of decimals and quotients of decimals: the exact value, whatever the form.
TEST(ValueOracle, DecimalReading) {
    oracle::Rng rng = oracle::rngFor(72);
    for (int round = 0; round < 300; round++) {
        const std::string a = oracle::randomDecimal(rng, rng() % 25, rng() % 25),
                          b = oracle::randomDecimal(rng, 1 + rng() % 25, rng() % 25);
        // Writes the decimal's digits without the point over 10 to the number of decimals and
        // reduces: "-1.25" gives -125/100, which becomes -5/4.
        auto exact = [](const std::string &t) {
            const size_t point = t.find('.');
            if (point == std::string::npos) return mpq_class(mpz_class(t, 10));
            const std::string digits = t.substr(0, point) + t.substr(point + 1);
            mpz_class den;
            mpz_ui_pow_ui(den.get_mpz_t(), 10, t.size() - point - 1);
            mpq_class q(mpz_class(digits, 10), den);
            q.canonicalize();
            return q;
        };
        value::Rational q;
        ASSERT_TRUE(value::readQuotient("-" + a, "|", q)) << a;
        EXPECT_EQ(value::text(q), gmpText(-exact(a))) << a;
        // A zero divisor has no quotient, so only the reading of the negated decimal is checked.
        if (exact(b) == 0) continue;
        ASSERT_TRUE(value::readQuotient(a + "|" + b, "|", q)) << a << "|" << b;
        EXPECT_EQ(value::text(q), gmpText(exact(a) / exact(b))) << a << "|" << b;
    }
}

// Every end of the operands' balls, combined, lies inside the ball of the result.
TEST(ValueOracle, BallsHoldTheirValues) {
    oracle::Rng rng = oracle::rngFor(73);
    // A ball with up to 30 digits, negative only when nonzero; about three in four get a radius of
    // up to 6 digits, the rest keep the default radius.
    auto randomBall = [&](size_t scale) {
        value::Decimal d;
        d.magnitude = nat::from_decimal(oracle::randomDigits(rng, 1 + rng() % 30, true));
        d.negative = rng() % 2 && !d.magnitude.empty();
        d.scale = scale;
        if (rng() % 4) d.radius = nat::from_decimal(oracle::randomDigits(rng, 1 + rng() % 6, true));
        return d;
    };
    auto inside = [](const mpq_class &x, const value::Decimal &ball) {
        return exactOf(value::lowerEnd(ball)) <= x && x <= exactOf(value::upperEnd(ball));
    };
    for (int round = 0; round < 300; round++) {
        const value::Decimal a = randomBall(rng() % 20), b = randomBall(rng() % 20);
        const size_t scale = rng() % 25;
        const value::Decimal s = value::sum(a, b), d = value::difference(a, b), p = value::product(a, b, scale),
                             r = value::rescaled(a, scale);
        // a + (-a) must show no digit but zeros, whatever the radius.
        EXPECT_EQ(value::fixedText(value::sum(a, value::negated(a))).find_first_not_of("0."), std::string::npos);
        // The products of two intervals' points fill an interval whose ends lie among the corner
        // products, so checking the four pairs of ends covers every combination.
        for (const value::Rational &x : {value::lowerEnd(a), value::upperEnd(a)}) {
            EXPECT_TRUE(inside(exactOf(x), r)) << value::fixedText(a) << " at " << scale;
            for (const value::Rational &y : {value::lowerEnd(b), value::upperEnd(b)}) {
                const mpq_class X = exactOf(x), Y = exactOf(y);
                EXPECT_TRUE(inside(X + Y, s)) << value::fixedText(a) << " + " << value::fixedText(b);
                EXPECT_TRUE(inside(X - Y, d)) << value::fixedText(a) << " - " << value::fixedText(b);
                EXPECT_TRUE(inside(X * Y, p)) << value::fixedText(a) << " * " << value::fixedText(b) << " at " << scale;
            }
        }
        // An exact decimal of an exact product stays exact; a cut leaves at most one unit more.
        if (value::isExact(a) && value::isExact(b) && scale >= a.scale + b.scale) {
            EXPECT_TRUE(value::isExact(p));
        }
        const value::Rational m = value::midpoint(a);
        // The midpoint rounded to scale decimals must hold the exact midpoint within a radius of
        // at most one unit of its last place.
        const value::Decimal near = value::decimalOf(m, scale);
        EXPECT_TRUE(inside(exactOf(m), near)) << value::fixedText(a) << " at " << scale;
        EXPECT_TRUE(nat::compare(near.radius, nat::Nat{1}) <= 0);
    }
}
