// ln, exp, sin, cos and tan in radians at random precisions, and powers with exponents near short
// rationals, against bc -l (sin, cos and tan through the evaluator's doors, which lie here),
// computed with 15 more digits than asked: the
// engine promises the true digits, so every answer must be bc's longer value written under the
// engine's own rule for that answer (rounded half up or cut, to its count of decimals), exactly.
// The long constants close the circle: e and ln 2 computed at thousands of digits must agree with
// the stored digits (themselves checked against GMP).
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "elementary/elementary.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "realfn/real_elementary.h"
#include "globals.h"
#include "nat/nat.h"
#include "oracle/machin_pi.h"
#include "oracle/oracle_support.h"

namespace {

// How an answer writes the true value: its count of decimals and its last digit.
struct Rule {
    size_t decimals;
    bool rounded;  // half up on the magnitude; otherwise cut toward zero
};

struct Case {
    std::string function;  // bc's name: l, e, s, c; t for tan, v for the script's exp
    std::string x;
    int precision;
    Rule rule;
    std::string answer;
};

// Runs one bc program and returns its output lines.
std::vector<std::string> runBc(const std::string &program) { return oracle::runPeer("BC_LINE_LENGTH=0 bc -lq", program); }

// The value of a decimal text times 10^scale, cut.
mpz_class scaled(std::string text, size_t scale) {
    bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) text.erase(0, 1);
    size_t point = text.find('.');
    std::string integer = point == std::string::npos ? text : text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    fraction = fraction.substr(0, std::min(fraction.size(), scale));
    fraction.append(scale - fraction.size(), '0');
    mpz_class v((integer.empty() ? "0" : integer) + fraction, 10);
    return negative ? mpz_class(-v) : v;
}

// The true value (bc's digits, cut at `scale`) written under the rule: a zero without sign.
std::string written(const std::string &truth, size_t scale, const Rule &rule) {
    mpz_class v = scaled(truth, scale), m = abs(v), unit, q;
    mpz_ui_pow_ui(unit.get_mpz_t(), 10, scale - rule.decimals);
    if (rule.rounded) m += unit / 2;
    mpz_fdiv_q(q.get_mpz_t(), m.get_mpz_t(), unit.get_mpz_t());
    std::string digits = q.get_str();
    if (digits.size() < rule.decimals + 1) digits.insert(0, rule.decimals + 1 - digits.size(), '0');
    std::string text = (v < 0 && q != 0 ? "-" : "") + digits.substr(0, digits.size() - rule.decimals);
    if (rule.decimals > 0) text += "." + digits.substr(digits.size() - rule.decimals);
    return text;
}

// The engine's rule for each answer: e^1 is the stored e cut, 1.0000 as 1; every other answer, of
// the command exp and of the script's twin alike, of ln, sin, cos and tan, is rounded to the
// precision.
Rule ruleFor(const std::string &function, const std::string &x, int precision) {
    const size_t p = size_t(precision);
    const bool exp = function == "e" || function == "v";
    std::string value = x;
    if (value.find('.') != std::string::npos) {
        value.erase(value.find_last_not_of('0') + 1);
        if (value.back() == '.') value.pop_back();
    }
    return {p, !(exp && value == "1")};
}

}  // namespace

TEST(ElementaryOracle, RandomArgumentsAgainstBc) {
    oracle::Rng rng = oracle::rngFor(20261210);
    BigNumber bn;
    std::vector<Case> cases;
    auto add = [&](const std::string &f, const std::string &x, int p,
                   const std::function<std::string()> &compute) {
        bn.setPrecision(p);
        cases.push_back({f, x, p, ruleFor(f, x, p), compute()});
    };
    for (int i = 0; i < 30; i++) {
        int p = 8 + int(rng() % 193);
        // ln: from tiny to huge, with short and long mantissas
        std::string x = oracle::randomDecimal(rng, rng() % 25, rng() % 30);
        if (x.find_first_not_of("0.") == std::string::npos || x == "2") x = "7.5";  // not the cut constant
        if (i == 0) x = "10";  // one number, one answer: the text 10 as well
        add("l", x, p, [&] { return naturalLog(bn, x); });
        // exp: whole numbers and decimals, both signs
        std::string y = std::to_string(1 + rng() % 99);
        if (i % 3 != 0) y += oracle::randomDecimal(rng, 0, 1 + rng() % 20).substr(1);
        if (rng() % 2) y = "-" + y;
        add("e", y, p, [&] { return exponential(bn, y); });
        if (i % 4 == 0) add("v", y, p, [&] { return exponentialValue(bn, y); });
        // sin and cos: around the first turns and far out
        std::string z = oracle::randomDecimal(rng, i % 5 == 0 ? 10 + rng() % 30 : rng() % 3, rng() % 25);
        if (z.find_first_not_of("0.") == std::string::npos) z = "0.5";
        if (rng() % 4 == 0) z = "-" + z;
        add("s", z, p, [&] { return sine(bn, z); });
        add("c", z, p, [&] { return cosine(bn, z); });
        if (i % 3 == 0) add("t", z, p, [&] { return tangent(bn, z); });
    }
    // bc reduces a large angle with too few digits of pi: give it the angle's digits twice over
    std::string program;
    for (const Case &c : cases) {
        bool angle = c.function == "s" || c.function == "c" || c.function == "t";
        size_t extra = angle ? 2 * std::min(c.x.find('.'), c.x.size()) + 10 : 0;
        std::string call = c.function == "t"   ? "s(" + c.x + ")/c(" + c.x + ")"
                           : c.function == "v" ? "e(" + c.x + ")"
                                               : c.function + "(" + c.x + ")";
        program += "scale=" + std::to_string(size_t(c.precision) + 15 + extra) + "\n" + call + "\n";
    }
    std::vector<std::string> truth = runBc(program);
    ASSERT_EQ(truth.size(), cases.size()) << "bc -l did not answer every line";
    for (size_t i = 0; i < cases.size(); i++) {
        const Case &c = cases[i];
        ASSERT_TRUE(isRealNumber(c.answer) && isRealNumber(truth[i]))
            << c.function << "(" << c.x << ") = " << c.answer << " against " << truth[i];
        EXPECT_EQ(c.answer, written(truth[i], size_t(c.precision) + 15, c.rule))
            << c.function << "(" << c.x << ") at " << c.precision << " against " << truth[i];
    }
}

// e^x for x near a short rational p/q (the rational's own sum, and what is left of x beyond it)
// and for x a short decimal, on both sides of each bound: the thirty leading digits a convergent
// must hold, its denominator below 10^8, the rest whose square the scale no longer sees, the
// length of the rational's sum against the scale; both signs.
TEST(ElementaryOracle, ExponentialsNearShortRationals) {
    // p/q written with `digits` decimals (cut), then `tail` in place of its last digits
    auto decimalsOf = [](long p, long q, size_t digits, const std::string &tail = "") {
        mpz_class unit;
        mpz_ui_pow_ui(unit.get_mpz_t(), 10, (unsigned long)digits);
        mpz_class v = mpz_class(p) * unit / q;
        std::string t = v.get_str();
        if (t.size() <= digits) t.insert(0, digits + 1 - t.size(), '0');
        t.insert(t.size() - digits, ".");
        return t.substr(0, t.size() - tail.size()) + tail;
    };
    struct Case {
        std::string x;
        int precision;
    };
    std::vector<Case> cases;
    for (int p : {20, 300, 1100}) {
        const size_t working = size_t(p) + 16;
        for (auto [a, b] : {std::pair<long, long>{1, 3}, {2, 7}, {22, 7}, {355, 113}, {1, 99999989}, {1, 100000007},
                            {12345, 99999989}, {7, 3}})
            cases.push_back({decimalsOf(a, b, working), p});
        cases.push_back({decimalsOf(1, 3, 29), p});  // a short decimal of 29 threes
        cases.push_back({decimalsOf(1, 3, 31), p});  // 31 threes: the convergent 1/3, the rest at 10^-31
        cases.push_back({decimalsOf(1, 3, working, "4"), p});
        cases.push_back({decimalsOf(1, 3, 60, "7"), p});  // the rest at 10^-60: near the half scale or past it
        cases.push_back({decimalsOf(1, 3, 40, "5" + std::string(10, '0')), p});  // off at the 30th digit
        cases.push_back({decimalsOf(1, 3, 40, "5" + std::string(11, '0')), p});  // off at the 29th
        cases.push_back({"0.1234567890123456789012345678", p});
        cases.push_back({"12.345", p});
    }
    BigNumber bn;
    std::string program;
    std::vector<std::string> answers;
    for (const Case &c : cases)
        for (const std::string &x : {c.x, "-" + c.x}) {
            bn.setPrecision(c.precision);
            answers.push_back(exponential(bn, x));
            program += "scale=" + std::to_string(c.precision + 15) + "\ne(" + x + ")\n";
        }
    std::vector<std::string> truth = runBc(program);
    ASSERT_EQ(truth.size(), answers.size()) << "bc -l did not answer every line";
    for (size_t i = 0; i < answers.size(); i++) {
        const Case &c = cases[i / 2];
        const std::string x = i % 2 ? "-" + c.x : c.x;
        EXPECT_EQ(answers[i], written(truth[i], size_t(c.precision) + 15, {size_t(c.precision), true}))
            << "e^" << x << " at " << c.precision;
    }
}

// Powers whose exponent is a decimal near a short rational a/b (a root of the base's power a, times
// what the rest of the exponent adds), and one past the largest degree b that takes that road;
// exponents of both signs, bases above and below one.
TEST(ElementaryOracle, PowersNearShortRationalExponents) {
    auto decimalsOf = [](long p, long q, size_t digits) {
        mpz_class unit;
        mpz_ui_pow_ui(unit.get_mpz_t(), 10, (unsigned long)digits);
        std::string t = mpz_class(mpz_class(p) * unit / q).get_str();
        if (t.size() <= digits) t.insert(0, digits + 1 - t.size(), '0');
        return t.insert(t.size() - digits, ".");
    };
    struct Case {
        std::string base, exponent;
        int precision;
        std::string answer;
    };
    std::vector<Case> cases;
    BigNumber bn;
    for (int p : {20, 300, 1100})
        for (const char *base : {"2", "0.5", "123.456"})
            for (const std::string &exponent :
                 {decimalsOf(1, 3, size_t(p) + 16), decimalsOf(2, 7, 60) + "1", decimalsOf(31, 32, size_t(p) + 16),
                  decimalsOf(1, 33, size_t(p) + 16), "-" + decimalsOf(5, 3, size_t(p) + 16)}) {
                bn.setPrecision(p);
                cases.push_back({base, exponent, p, power(bn, base, exponent)});
            }
    std::string program;
    for (const Case &c : cases)
        program += "scale=" + std::to_string(c.precision + 15) + "\ne((" + c.exponent + ")*l(" + c.base + "))\n";
    std::vector<std::string> truth = runBc(program);
    ASSERT_EQ(truth.size(), cases.size()) << "bc -l did not answer every line";
    for (size_t i = 0; i < cases.size(); i++) {
        const Case &c = cases[i];
        EXPECT_EQ(c.answer, written(truth[i], size_t(c.precision) + 15, {size_t(c.precision), true}))
            << c.base << "^" << c.exponent << " at " << c.precision;
    }
}

// The largest argument that takes its rational sum and one past it, at a precision where that sum
// is short enough to be taken (bc takes minutes for these): against gp's exp of the fractions.
TEST(ElementaryOracle, ExponentialsOfLargeArgumentsAgainstGp) {
    BigNumber bn;
    bn.setPrecision(6000);
    oracle::GpCases cases;
    cases.program = "default(realprecision, 8000);\n";
    const char *const arguments[][2] = {{"4095.5", "8191/2"}, {"-4095.5", "-8191/2"}, {"4097.5", "8195/2"}};
    for (const auto &[x, fraction] : arguments)
        cases.add(x, exponential(bn, x), "Strprintf(\"%.6000f\", exp(" + std::string(fraction) + "))");
    cases.check();
}

TEST(ElementaryOracle, LongConstantsAgreeWithTheStoredDigits) {
    BigNumber bn;
    bn.setPrecision(10000);  // beyond the stored e: computed
    std::string e = exponential(bn, "1");
    ASSERT_EQ(e.size(), 10002u);
    EXPECT_EQ(e.substr(0, 9990), __e__.substr(0, 9990));
    bn.setPrecision(1000);  // "2.0" is not the text "2": computed, and rounded
    std::string ln2 = naturalLog(bn, "2.0");
    EXPECT_EQ(ln2.substr(0, 990), __ln2__.substr(0, 990));
    bn.setPrecision(10000);  // sin(pi) from the stored pi is zero to every digit
    std::string sinPi = sine(bn, __pi__.substr(0, 10002));
    EXPECT_EQ(sinPi.substr(0, 9990), "0." + std::string(9988, '0'));
}

// e's own sum of 1/k! at scales on both sides of one leaf of its splitting (64 terms,
// about 89 digits) and far past it, against the same sum in GMP with guard digits.
TEST(ElementaryOracle, ESeriesAgainstGmp) {
    for (size_t scale : {1, 2, 9, 40, 87, 88, 89, 90, 91, 92, 150, 1000, 4321, 20000}) {
        const size_t guard = 30;
        mpz_class unit, term, sum = 0;
        mpz_ui_pow_ui(unit.get_mpz_t(), 10, (unsigned long)(scale + guard));
        term = unit;  // floor(10^(scale+guard) / k!), each floor below the true term by under 1
        for (unsigned long k = 1; term != 0; k++) {
            sum += term;
            term /= k;
        }
        mpz_class shift;
        mpz_ui_pow_ui(shift.get_mpz_t(), 10, (unsigned long)guard);
        mpz_class want = sum / shift;  // floor(e 10^scale): the floors of the terms are far below a unit
        mpz_class got(nat::to_decimal(realfn::eSeries(scale)));
        mpz_class gap = abs(got - want);
        EXPECT_LE(gap, 3) << "e at scale " << scale;  // the series cut and one floor
    }
}

// Pi past the stored digits comes from Chudnovsky's series, cut at the scale: short and long
// scales, one term and many, against Machin's formula.
TEST(ElementaryOracle, PiSeriesCutAtTheScale) {
    const unsigned guard = 20;
    for (unsigned scale : {1u, 14u, 15u, 29u, 100u, 1000u, 15001u, 16000u, 20011u}) {
        const std::string digits = oracle::machinPi(scale + guard).get_str();
        EXPECT_EQ(nat::to_decimal(realfn::piSeries(scale)), digits.substr(0, scale + 1)) << scale;
    }
}

// ln 2 past its stored digits, cut, against sum 1/(k 2^k) in GMP: first calls, cuts of the
// value kept by a longer call, growth past it, and ln 2 taken from the series kept for ln 10.
TEST(ElementaryOracle, Ln2PastTheStoredDigits) {
    const size_t most = 12001, guard = 20;
    mpz_class one, sum = 0;
    mpz_ui_pow_ui(one.get_mpz_t(), 10, (unsigned long)(most + guard));
    mpz_class power = one / 2;
    for (unsigned long k = 1; power != 0; k++, power /= 2) sum += power / k;
    std::string digits = sum.get_str();  // the decimals of 0.6931...
    ASSERT_EQ(digits.size(), most + guard);
    struct Step {
        int precision;
        bool ln10First;  // ln 10 at this precision before ln 2
    } steps[] = {{4500, false}, {2000, false}, {1001, false}, {6000, false}, {6700, false},
                 {12000, true}, {11000, false}, {12001, false}};
    realfn::forgetKeptConstants();
    BigNumber bn;
    for (const Step &step : steps) {
        bn.setPrecision(step.precision);
        if (step.ln10First) ln10(bn);
        std::string got = ln2(bn);
        EXPECT_EQ(got, "0." + digits.substr(0, size_t(step.precision))) << "at " << step.precision;
    }
}

// The arctangent series behind every logarithm's constants, against the series summed term by
// term in GMP (each term cut, so within a unit a term): short and long scales, the formulas' own
// q and the ends of the range, where one term's factor takes one limb or two. For q = 26 the
// scales 354 and 356 give 127 and 128 terms, where the sum is split into two halves of its own
// division each, and 716 and 719 give 255 and 256, where the first half has the 128 terms from
// which the denominators keep their small primes as exponents (1020 does the same for 9999).
TEST(ElementaryOracle, InverseHyperbolicArctangentSeries) {
    for (unsigned long q : {2ul, 3ul, 26ul, 31ul, 49ul, 161ul, 4801ul, 8749ul, 9999ul})
        for (size_t scale : {size_t(1), size_t(40), size_t(354), size_t(356), size_t(716), size_t(719), size_t(1020),
                             size_t(3000), size_t(12000)}) {
            mpz_class one;
            mpz_ui_pow_ui(one.get_mpz_t(), 10, (unsigned long)scale);
            mpz_class sum = 0, power = one / q;  // 10^scale / q^(2k+1)
            unsigned long terms = 0;
            for (unsigned long k = 0; power != 0; k++, terms++) {
                sum += power / (2 * k + 1);
                power /= q * q;
            }
            std::string text = nat::to_decimal(realfn::atanhOfInverse(q, scale));
            mpz_class got(text.empty() ? "0" : text.c_str());
            mpz_class gap = abs(got - sum);
            EXPECT_LE(gap, terms + realfn::kKernelError) << "q " << q << " scale " << scale;
        }
}
