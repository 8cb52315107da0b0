#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "polyn_test_support.h"
#include "polynomial/coefficients.h"

using polyn_test::backward;
using polyn_test::engineForm;
using polyn_test::normalised;
using polyn_test::Terms;
using polyn_test::termsOf;

namespace {

std::pair<std::string, std::string> divided(const TermList &a, const TermList &b) {
    PolynDivision d = polyn_divide(a.get(), b.get());
    TermList q(d.quotient), r(d.remainder);
    return {polyn_to_string(q.get()), polyn_to_string(r.get())};
}

std::string gcdOf(const char *a, const char *b) {
    return polyn_to_string(TermList(polyn_gcd_list(normalised(a).get(), normalised(b).get())).get());
}

}  // namespace

TEST(PolynomialDivision, QuotientAndRemainder) {
    const struct {
        const char *a, *b, *q, *r;
    } cases[] = {
        {"x^3-1", "x-1", "x^2+x^1+1", "0"},
        {"x^2+1", "x^3", "0", "x^2+1"},
        {"4x^2+2", "2", "2x^2+1", "0"},
        {"2x^3+x", "x+1", "2x^2-2x^1+3", "-3"},
        {"x^4", "2x^2+1/3", "1|2x^2-1|12", "1|36"},
        {"x^2+x^-1", "x", "x^1", "x^-1"},
        {"1/2x^5-3", "-3x^2+x", "-1|6x^3-1|18x^2-1|54x^1-1|162", "1|162x^1-3"},
        {"6x^2+x^-2", "3", "2x^2+1|3x^-2", "0"},  // a constant divisor divides every term
    };
    for (const auto &c : cases) {
        auto [q, r] = divided(normalised(c.a), normalised(c.b));
        EXPECT_EQ(q, c.q) << c.a << " / " << c.b;
        EXPECT_EQ(r, c.r) << c.a << " / " << c.b;
    }
    PolynDivision d = polyn_divide(normalised("x^3-1").get(), normalised("x-1").get());
    EXPECT_EQ(termsOf(d.remainder), (Terms{{"0", 0}}));
    free_term_list(d.quotient);
    free_term_list(d.remainder);
    d = polyn_divide(nullptr, normalised("x").get());
    EXPECT_EQ(d.quotient, nullptr);
    EXPECT_EQ(d.remainder, nullptr);
}

TEST(PolynomialDivision, EndsWhereTheLeadingTermDoesNotCancel) {
    // A divisor whose leading coefficient is zero, or coefficients that are not numbers,
    // leave the degree where it was: the division stops with a message, not a loop.
    auto [q1, r1] = divided(normalised("x^2"), backward({{"0", 1}, {"1", 0}}));
    EXPECT_EQ(q1, kPolynDivisionStalls);
    EXPECT_EQ(r1, kPolynDivisionStalls);
    auto [q2, r2] = divided(normalised("3x^2+1"), backward({{"y", 1}, {"1", 0}}));
    EXPECT_EQ(q2, kPolynDivisionStalls);
    // Dividing a zero polynomial that kept an exponent stops at the quotient term 0.
    auto [q3, r3] = divided(backward({{"0", 1}}), normalised("x+1"));
    EXPECT_EQ(q3, "0");
    EXPECT_EQ(r3, "0");
}

TEST(PolynomialDivision, LongQuotientsAndTheirLimit) {
    PolynDivision d = polyn_divide(normalised("x^20000").get(), normalised("x-1").get());
    TermList q(d.quotient), r(d.remainder);
    size_t terms = 0;
    for (const poly *t = q.get(); t; t = t->prev) terms++;
    EXPECT_EQ(terms, 20000u);
    EXPECT_EQ(polyn_to_string(r.get()), "1");
    auto [q2, r2] = divided(normalised("x^200000"), normalised("x+1"));
    EXPECT_EQ(q2, kPolynTooBig);
}

TEST(PolynomialGcd, NotMadeMonic) {
    const struct {
        const char *a, *b, *gcd;
    } cases[] = {
        {"x^2-1", "x-1", "x^1-1"},
        {"x^2+1", "x", "1"},
        {"2x", "4", "4"},
        {"x-1", "x^2-1", "x^1-1"},  // the first division only swaps the operands
        {"x^3-x", "2x^2-2", "2x^2-2"},
        {"x^2-3x+2", "x^2-4x+3", "x^1-1"},
        {"2x^2+2x", "3x^2-3", "2x^1+2"},
        {"x^4+x^3", "x^3+x^2", "x^3+x^2"},
        {"x^2+x+1/2", "x+1", "1|2"},
        // The remainders are found modulo word-sized primes; here the third remainder's leading
        // coefficient (and in the next case the last remainder) vanishes modulo the first two
        // of them, which must be passed over, not taken for a gcd of higher degree.
        {"x^3", "x^2+999999866000004473", "999999866000004473"},
        {"x^2+1", "x+696672398587517189", "485352430953684422198874891370461722"},
        {"x^200000+1", "x^199999", "1"},  // far apart exponents stay sparse
    };
    for (const auto &c : cases) EXPECT_EQ(gcdOf(c.a, c.b), c.gcd) << c.a << ", " << c.b;
    // A list of either form; a coefficient the tree merges is one number.
    bool ok = false;
    TermList f(polyn_parse("x^2-1/2-1/2", ok)), g(polyn_parse("x-1", ok));
    EXPECT_EQ(polyn_to_string(TermList(polyn_gcd_list(f.get(), g.get())).get()), "x^1-1");
    EXPECT_EQ(polyn_gcd_list(nullptr, g.get()), nullptr);
}

namespace {

// The gcd as the command Gcd wrote it from Euclid's remainders: the running gcd of the operands
// in order, then the content of the operands times its primitive part.
std::string euclideanGcd(const std::vector<TermList> &lists) {
    TermList gcd(copy_term_list(lists.front().get()));
    for (size_t k = 1; k < lists.size() && !polyn_is_one(gcd.get()); k++)
        gcd.reset(polyn_gcd_list(gcd.get(), lists[k].get()));
    std::vector<const poly *> operands;
    for (const TermList &l : lists) operands.push_back(l.get());
    gcd.reset(polyn_gcd_normalised(gcd.get(), operands));
    std::ostringstream out;
    polyn_print_backward(gcd.get(), out);
    return out.str();
}

std::string printed(poly *list) {
    TermList owned(list);
    std::ostringstream out;
    polyn_print_backward(owned.get(), out);
    return out.str();
}

// A random polynomial of the given degree as typed text: coefficients of a few digits, a third
// of them zero, now and then fractions or a power of x as a factor.
std::string randomPolynomial(std::mt19937_64 &rng, int64_t degree, bool fractions) {
    std::string text;
    const int64_t low = rng() % 4 == 0 ? std::min(degree, int64_t(rng() % 3)) : 0;
    for (int64_t e = degree; e >= low; e--) {
        int64_t c = int64_t(rng() % 19) - 9;
        if (e == degree && c == 0) c = 1 + int64_t(rng() % 5);
        if (c == 0 || (e != degree && rng() % 3 == 0)) continue;
        text += (c > 0 && !text.empty() ? "+" : "") + std::to_string(c);
        if (fractions && rng() % 3 == 0) text += "/" + std::to_string(2 + rng() % 6);
        if (e > 0) text += "x^" + std::to_string(e);
    }
    return text;
}

std::string productText(const std::string &a, const std::string &b) {
    return polyn_to_string(TermList(polyn_multiply_normalized(normalised(a).get(), normalised(b).get())).get());
}

}  // namespace

// The gcd from images modulo primes must print what Euclid's road printed, byte for byte, for
// lists of plain numbers (integers and fractions) and for typed plain texts: coprime pairs,
// common factors, constants, powers of x, negative leading coefficients, several operands.
TEST(PolynomialGcd, ByImagesAsEuclidsRoadWroteIt) {
    std::mt19937_64 rng(1729);
    for (int iter = 0; iter < 400; iter++) {
        const bool fractions = iter % 3 == 1;
        const int64_t commonDegree = iter % 4 == 0 ? 0 : int64_t(rng() % 6);
        const std::string common = randomPolynomial(rng, commonDegree, fractions);
        std::vector<std::string> texts;
        const size_t count = 1 + (iter % 7 == 0 ? 2 : 1);
        for (size_t k = 0; k < count; k++) {
            std::string t = randomPolynomial(rng, int64_t(rng() % 9), fractions);
            texts.push_back(commonDegree > 0 || rng() % 2 ? productText(common, t) : t);
        }
        if (iter % 11 == 5) texts.push_back(texts.front());  // an operand twice
        std::vector<TermList> lists;
        std::vector<const poly *> operands;
        bool zero = false;
        for (const std::string &t : texts) {
            lists.push_back(normalised(t));
            operands.push_back(lists.back().get());
            zero = zero || polyn_is_zero(lists.back().get());
        }
        if (zero) continue;
        std::string label;
        for (const std::string &t : texts) label += t + " ; ";
        const std::string expected = euclideanGcd(lists);
        poly *byImages = polyn_gcd_by_images(operands);
        ASSERT_TRUE(byImages) << label;
        EXPECT_EQ(printed(byImages), expected) << label;
        if (poly *fromTexts = polyn_gcd_of_plain_texts(texts)) EXPECT_EQ(printed(fromTexts), expected) << label;
        else EXPECT_TRUE(fractions || texts.front().find('/') != std::string::npos) << label;
    }
    // Texts the plain road leaves to the general one (a power below zero is read, but a gcd
    // of such terms is Euclid's).
    for (const char *t :
         {"x^2 + 1", "2*x", "x^2+x-x^2-x", "1|2x", "(x+1)", "x^1.5", "0x", "x^+2", "--x", "x+", "x^-1", "07x"})
        EXPECT_EQ(polyn_gcd_of_plain_texts({t, "x"}), nullptr) << t;
}

namespace {

// sum over k = 0..degree of ((k^3 + b k + c) mod 1999 - 999) x^k: dense, three-digit
// coefficients; gp builds the same with the same formula.
std::string wide(int64_t degree, int64_t b, int64_t c) {
    std::string text;
    for (int64_t k = degree; k >= 0; k--) {
        const int64_t coefficient = (k * k * k + b * k + c) % 1999 - 999;
        if (coefficient == 0) continue;
        text += (coefficient > 0 && !text.empty() ? "+" : "") + std::to_string(coefficient) + "x^" + std::to_string(k);
    }
    return text;
}

std::string sumText(const std::string &a, const std::string &b) {
    return engineForm(a + (b[0] == '-' ? "" : "+") + b);
}

}  // namespace

// A divisor whose leading coefficient is not 1 and a quotient with integer coefficients: the
// quotient comes from its images modulo primes, so it must be the one the long division gives
// over the rationals, byte for byte; where it is no integer polynomial (a fraction below the top
// term) the long division answers.
TEST(PolynomialDivision, QuotientsByLeadingCoefficientsOtherThanOne) {
    const struct {
        const char *a, *b, *q, *r;
    } cases[] = {
        {"4x^2+6x+3", "2x+1", "2x^1+2", "1"},
        {"-6x^3+2x^2+9x-3", "3x^2-x-4", "-2x^1", "x^1-3"},
        {"2x^2+x+1", "2x+2", "x^1-1|2", "2"},  // the top divides, the next coefficient does not
        {"2x^2+3x+1", "2x+1", "x^1+1", "0"},
        {"6x^4-3x^2", "-3x^2", "-2x^2+1", "0"},
        {"12x^3+1", "-4x^3+5x", "-3", "15x^1+1"},
    };
    for (const auto &c : cases) {
        auto [q, r] = divided(normalised(c.a), normalised(c.b));
        EXPECT_EQ(q, c.q) << c.a << " / " << c.b;
        EXPECT_EQ(r, c.r) << c.a << " / " << c.b;
    }
    // Random b q + r and random a: b q + r is a again and r is of lower degree.
    std::mt19937_64 rng(4099);
    for (int iter = 0; iter < 200; iter++) {
        const int64_t degB = 1 + int64_t(rng() % 12);
        std::string b = std::to_string(2 + rng() % 9) + "x^" + std::to_string(degB);
        const std::string low = randomPolynomial(rng, degB - 1, false);
        if (!low.empty()) b += (low[0] == '-' ? "" : "+") + low;
        const std::string q = randomPolynomial(rng, int64_t(rng() % 20), false);
        const std::string r = degB > 1 ? randomPolynomial(rng, int64_t(rng() % uint64_t(degB)), false) : "7";
        const std::string a = iter % 4 == 3 ? randomPolynomial(rng, degB + int64_t(rng() % 20), false)
                                            : sumText(productText(b, q), r);
        const std::string label = a + " / " + b;
        PolynDivision d = polyn_divide(normalised(a).get(), normalised(b).get());
        TermList quotient(d.quotient), remainder(d.remainder);
        ASSERT_FALSE(polyn_message(quotient.get())) << label;
        if (iter % 4 != 3) {
            EXPECT_EQ(polyn_to_string(quotient.get()), engineForm(q)) << label;
            EXPECT_EQ(polyn_to_string(remainder.get()), engineForm(r)) << label;
        }
        TermList product(polyn_multiply_normalized(normalised(b).get(), quotient.get()));
        const std::string back = sumText(polyn_to_string(product.get()), polyn_to_string(remainder.get()));
        EXPECT_EQ(back, engineForm(a)) << label;
        poly *top = nullptr;
        EXPECT_LT(polyn_degree(remainder.get(), top), degB) << label;
        free_term_list(top);
    }
    // Degree 4000 by 2000 with three-digit coefficients (gp: divrem(b q + r, b) == [q, r]), which
    // the powers of the leading coefficient -991 made too big; and by x^2000 + ..., whose inverse
    // series grows as the divisor's roots allow
    const std::string q = wide(2000, 3, 1), r = wide(1999, 1, 4);
    for (const std::string &b : {wide(2000, 5, 2), sumText("x^2000", wide(1999, 5, 2))}) {
        auto [q1, r1] = divided(normalised(sumText(productText(b, q), r)), normalised(b));
        EXPECT_EQ(q1, engineForm(q));
        EXPECT_EQ(r1, engineForm(r));
    }
}

// Sparse dividends of high degree by divisors of few terms whose leading coefficient is not 1:
// each quotient coefficient is a fraction over the primes of that coefficient, made in lowest
// terms as the division goes. b q + r is a again, r of lower degree, with integers and fractions,
// and with a leading coefficient whose primes are large.
TEST(PolynomialDivision, ShortDivisorsOfLeadingCoefficientOtherThanOne) {
    std::mt19937_64 rng(8191);
    const char *const leads[] = {"2", "-3", "6", "-12", "2018", "99991", "7/3", "-1/10"};
    for (int iter = 0; iter < 40; iter++) {
        const int64_t degB = 1 + int64_t(rng() % 9);
        std::string b = std::string(leads[iter % 8]) + "x^" + std::to_string(degB);
        for (int64_t e = degB - 1; e >= 0; e--)
            if (rng() % 3 == 0) b += (rng() % 2 ? "+" : "-") + std::to_string(1 + rng() % 9) + (iter % 3 == 1 ? "/5" : "") + "x^" + std::to_string(e);
        std::string a = std::to_string(1 + rng() % 9) + "x^" + std::to_string(200 + rng() % 300);
        for (int k = 0; k < 4; k++) a += (rng() % 2 ? "+" : "-") + std::to_string(1 + rng() % 9) + (iter % 4 == 2 ? "/7" : "") + "x^" + std::to_string(rng() % 200);
        const std::string label = a + " / " + b;
        PolynDivision d = polyn_divide(normalised(a).get(), normalised(b).get());
        TermList quotient(d.quotient), remainder(d.remainder);
        ASSERT_FALSE(polyn_message(quotient.get())) << label;
        TermList product(polyn_multiply_normalized(normalised(b).get(), quotient.get()));
        EXPECT_EQ(sumText(polyn_to_string(product.get()), polyn_to_string(remainder.get())), engineForm(a)) << label;
        poly *top = nullptr;
        EXPECT_LT(polyn_degree(remainder.get(), top), degB) << label;
        free_term_list(top);
    }
}

// A quotient whose text would pass the bounds of one result is refused from sizes found before it
// is written, at a small part of the work one division may take: the digits of its fractions in
// lowest terms made on the road of short divisors, or the least digits of their denominators and
// the least count of their terms, found from the primes of the leading coefficient (a divisor with
// fractions, a quotient of more terms than one may hold). The long division wrote up to the bound
// and refused then, after the whole budget of its work.
TEST(PolynomialDivision, RefusedFromTheAnswersSizes) {
    const struct {
        const char *a, *b;
    } cases[] = {
        {"x^16000-1", "2x^3+x+1"},         // fractions over 2^k: some forty million digits
        {"x^16000-1", "99991x^3+x+1"},     // a prime past the small ones
        {"1/3x^16000-1", "2x^3+x+1"},      // a dividend of fractions
        {"x^16000-1", "2x^3+1/5x+1"},      // a divisor of fractions: the denominators alone pass
        {"x^200000-1", "x^3+x+1"},         // two hundred thousand terms
        {"x^300000-1", "3x^2+x+1"},        // past the slots the short road walks
    };
    for (const auto &c : cases) {
        const double before = polyn::exactWorkDone();
        auto [q, r] = divided(normalised(c.a), normalised(c.b));
        EXPECT_EQ(q, kPolynTooBig) << c.a << " / " << c.b;
        EXPECT_LT(polyn::exactWorkDone() - before, polyn::kMaxExactWork / 20) << c.a << " / " << c.b;
    }
}

// Gcds of large degree from their images; dense operands whose images would cost too much are
// refused from their sizes, before the images, with the message of a polynomial too big.
TEST(PolynomialGcd, LargeDegreesFromImagesAndRefusalsFromSizes) {
    // f g and f h of degree 1200, f of degree 600 primitive with leading coefficient 856:
    // gp's gcd is f
    const std::string f = wide(600, 3, 1);
    const std::vector<std::string> texts = {productText(f, wide(600, 5, 2)), productText(f, wide(600, 1, 4))};
    EXPECT_EQ(printed(polyn_gcd_of_plain_texts(texts)), printed(normalised(f).release()));
    std::vector<TermList> lists;
    std::vector<const poly *> operands;
    for (const std::string &t : texts) {
        lists.push_back(normalised(t));
        operands.push_back(lists.back().get());
    }
    EXPECT_EQ(printed(polyn_gcd_by_images(operands)), printed(normalised(f).release()));
    // dense operands of degree 30000: the images would take a thousand primes
    const std::vector<std::string> large = {wide(30000, 5, 2), wide(30000, 1, 4) + "+x^30001"};
    EXPECT_EQ(printed(polyn_gcd_of_plain_texts(large)), kPolynTooBig);
    // sparse ones take Euclid's road, whose remainders stay short
    EXPECT_EQ(polyn_gcd_of_plain_texts({"x^90000-1", "x^60000-1"}), nullptr);
}

TEST(PolynomialGcd, PrintedStepsAndBezoutIdentity) {
    const struct {
        const char *f, *g, *text, *gcd;
    } cases[] = {
        {"x^2-1", "x-1",
         "x^2-1 == (x^1+1)*(x^1-1) + (0)\n\n"
         "\n-------------------------------------\n"
         "f(x) = x^2-1\ng(x) = x^1-1\n\n The remainder polynomials are:\n\n"
         "\n-----u(x)*f(x)+v(x)*g(x)---------\n"
         "x^1-1 == \n\t(0)*f(x) + (1)*g(x)\n",
         "x^1-1"},
        {"x^2+1", "x",
         "x^2+1 == (x^1)*(x^1) + (1)\n\n"
         "\n-------------------------------------\n"
         "f(x) = x^2+1\ng(x) = x^1\n\n The remainder polynomials are:\n\nr(1) = 1\n"
         "\n-----u(x)*f(x)+v(x)*g(x)---------\n"
         "1 == \n\t(1)*f(x) + (-1x^1)*g(x)\n",
         "1"},
        {"x^3-1", "x^2-1",
         "x^3-1 == (x^1)*(x^2-1) + (x^1-1)\n\n"
         "x^2-1 == (x^1+1)*(x^1-1)\n\n"
         "\n-------------------------------------\n"
         "f(x) = x^3-1\ng(x) = x^2-1\n\n The remainder polynomials are:\n\nr(1) = x^1-1\n"
         "\n-----u(x)*f(x)+v(x)*g(x)---------\n"
         "x^1-1 == \n\t(1)*f(x) + (-1x^1)*g(x)\n",
         "x^1-1"},
        {"x^3+2x+1", "x^2+1",
         "x^3+2x^1+1 == (x^1)*(x^2+1) + (x^1+1)\n\n"
         "x^2+1 == (x^1-1)*(x^1+1) + (2)\n\n"
         "x^1+1 == (1|2x^1+1|2)*(2)\n\n"
         "\n-------------------------------------\n"
         "f(x) = x^3+2x^1+1\ng(x) = x^2+1\n\n The remainder polynomials are:\n\nr(1) = x^1+1\nr(2) = 2\n"
         "\n-----u(x)*f(x)+v(x)*g(x)---------\n"
         "2 == \n\t(-1x^1+1)*f(x) + (x^2-1x^1+1)*g(x)\n",
         "2"},
    };
    for (const auto &c : cases) {
        bool ok = false;
        TermList f(polyn_parse(c.f, ok)), g(polyn_parse(c.g, ok));
        std::ostringstream out;
        TermList gcd(polyn_gcd_steps(f.get(), g.get(), out));
        EXPECT_EQ(out.str(), c.text) << c.f << ", " << c.g;
        EXPECT_EQ(polyn_to_string(gcd.get()), c.gcd);
    }
}

TEST(PolynomialFactorTests, PrimitiveAndEisenstein) {
    const std::pair<const char *, bool> primitive[] = {
        {"2x^2+4x+6", false}, {"2x^2+3", true}, {"5x", false}, {"2x-1", true}, {"-4x^2+6", false},
        {"1/2x+1", false},   {"6x^3+10x+15", true}};
    for (auto [p, want] : primitive) EXPECT_EQ(isPrimitivePolyn(normalised(p).get()), want) << p;
    EXPECT_FALSE(isPrimitivePolyn(nullptr));

    const struct {
        const char *p;
        bool irreducible;
        const char *prime;
    } eisenstein[] = {
        {"x^2+2x+2", true, "2"},
        // a monomial or a constant: no prime fits (p^2 divides the zero constant term)
        {"3x", false, ""},
        {"x^2", false, ""},
        {"7", false, ""},
        {"-2x^2+7x+7", true, "7"},
        {"x^2+15x+10", true, "5"},
        {"x^2+4x+4", false, ""},
        {"x^2+100000000000000000000000000006x+100000000000000000000000000006", true, "2"},
        {"1/2x^2+1", false, ""},
        // primes beyond the small ones, and the smallest that fits is named
        {"x^2+11", true, "11"},
        {"x^3+1000003x+1000003", true, "1000003"},
        {"x^2+100000000000000000039", true, "100000000000000000039"},
        {"x^2+30x+30", true, "2"},
        // 2 divides the leading coefficient, 3 squared divides the constant: 5 fits
        {"2x^2+30x+90", true, "5"},
        {"4x^2+12x+9", false, ""},
        // a prime that divides the constant term twice fits no better than one absent
        {"x^2+10000000000000000000000000000000000000000000000000000000000000000000000000000x+"
         "100000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000",
         false, ""},
    };
    for (const auto &c : eisenstein) {
        std::string prime = "99";
        std::ostringstream note;
        EXPECT_EQ(eisenstein_criterion(normalised(c.p).get(), prime, note), c.irreducible) << c.p;
        EXPECT_EQ(prime, c.prime) << c.p;
        EXPECT_EQ(note.str(), "") << c.p;
    }
    std::string prime;
    std::ostringstream note;
    EXPECT_FALSE(eisenstein_criterion(normalised("x^3+x").get(), prime, note));
    EXPECT_EQ(note.str(), "This polynomial has factor x^1\n");
    // A gcd with a composite part too long to factor is not searched: only its small
    // primes count, and the note says so.
    const std::string semiprime = "1522605027922533360535618378132637429718068114961380688657908494580122963258952897654"
                                  "000350692006139";  // RSA-100
    note.str("");
    EXPECT_FALSE(eisenstein_criterion(normalised("x^2+" + semiprime).get(), prime, note));
    EXPECT_EQ(note.str(), "The coefficients share a factor too large to split into primes: only the primes below "
                          "1000 were tried.\n");
    note.str("");
    const std::string threeTimes = "4567815083767600081606855134397912289154204344884142065973725483740368889776858"
                                   "692962001052076018417";
    EXPECT_TRUE(eisenstein_criterion(normalised("x^2+" + threeTimes).get(), prime, note));
    EXPECT_EQ(prime, "3");
}
