// Sums, differences, products and powers of random polynomials in several variables against
// exact rational arithmetic (GMP). Integer coefficients go the whole text road (read, compute,
// write); fraction coefficients, which the reader would turn into decimals, go in as lists.
// The answers are read back by a reader of this test and compared as values: a product keeps
// terms that differ only by a factor x^0 apart, so its text may name one monomial twice.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <map>

#include "globals.h"
#include "polynomial/multipolyn.h"
#include "oracle/oracle_support.h"
#include "polynomial/multipolyn_packed.h"

namespace {

using Monomial = std::map<int64_t, int64_t>;  // index to exponent, no exponent 0
using Q = std::map<Monomial, mpq_class>;      // no coefficient 0

void addTerm(Q &p, const Monomial &m, const mpq_class &c) {
    mpq_class &slot = p[m];
    slot += c;
    if (slot == 0) p.erase(m);
}

Q times(const Q &a, const Q &b) {
    Q r;
    for (const auto &[ma, ca] : a)
        for (const auto &[mb, cb] : b) {
            Monomial m = ma;
            for (const auto &[index, e] : mb) m[index] += e;
            addTerm(r, m, ca * cb);
        }
    return r;
}

Q plus(Q a, const Q &b, int sign) {
    for (const auto &[m, c] : b) addTerm(a, m, sign * c);
    return a;
}

std::string numberText(const mpq_class &q) {
    if (q.get_den() == 1) return q.get_num().get_str();
    return q.get_num().get_str() + "|" + q.get_den().get_str();
}

// Typed text of a polynomial with integer coefficients, its terms in map order.
std::string typed(const Q &p) {
    std::string out;
    for (const auto &[m, c] : p) {
        std::string t = c.get_num().get_str();
        if (!out.empty() && t[0] != '-') out += '+';
        out += t;
        for (const auto &[index, e] : m) out += "x_" + std::to_string(index) + "^" + std::to_string(e);
    }
    return out;
}

// A normalised list built factor by factor: coefficient in the first factor, factors in
// ascending index, exponents as the arithmetic writes integers.
MultiPolyn listOf(const Q &p) {
    poly_pt *handle = nullptr, *lastFactor = nullptr;
    for (const auto &[m, c] : p) {
        poly_pt *first = nullptr, *previous = nullptr;
        auto add = [&](poly_pt *f) {
            if (previous) {
                previous->next = f;
                f->prev = previous;
            } else {
                first = f;
            }
            previous = f;
        };
        if (m.empty()) add(new_term_pt(numberText(c), "0", int32_t(kConstantIndex)));
        for (const auto &[index, e] : m) add(new_term_pt(first ? "1" : numberText(c), std::to_string(e), int32_t(index)));
        if (lastFactor) {
            lastFactor->next_term = first;
            first->prev_term = lastFactor;
        } else {
            handle = first;
        }
        lastFactor = previous;
    }
    return MultiPolyn(handle);
}

// Reads the engine's answer in internal names: signed terms of a coefficient (digits, or
// numerator "|" denominator) and the factors x_k^e (x alone is index 0, no "^" exponent 1).
bool readAnswer(const std::string &text, Q &out) {
    size_t i = 0;
    auto digits = [&] {
        size_t start = i;
        while (i < text.size() && isdigit(uint8_t(text[i]))) i++;
        return text.substr(start, i - start);
    };
    while (i < text.size()) {
        int sign = 1;
        if (text[i] == '+' || text[i] == '-') sign = text[i++] == '-' ? -1 : 1;
        mpq_class c(1);
        std::string n = digits();
        if (!n.empty()) {
            c = mpq_class(mpz_class(n));
            if (i < text.size() && text[i] == '|') {
                i++;
                c /= mpz_class(digits());
            }
        }
        Monomial m;
        while (i < text.size() && text[i] == 'x') {
            std::string index = "0", e = "1";
            if (text.compare(i, 2, "x_") == 0) {
                i += 2;
                index = digits();
            } else {
                i++;
            }
            if (i < text.size() && text[i] == '^') {
                i++;
                e = digits();
            }
            if (index.empty() || e.empty() || index.size() > 9 || e.size() > 9) return false;
            m[std::stoll(index)] += std::stoll(e);
        }
        if (i < text.size() && text[i] != '+' && text[i] != '-') return false;
        addTerm(out, m, sign * c);
    }
    return true;
}

struct Random {
    oracle::Rng rng;
    explicit Random(uint64_t salt) : rng(oracle::rngFor(salt)) {}
    int64_t below(int64_t n) { return int64_t(rng() % uint64_t(n)); }
    mpz_class integer(int digits) {
        return mpz_class(oracle::randomDigits(rng, size_t(1 + below(digits)), true), 10);
    }
    mpq_class coefficient(bool fractions) {
        mpq_class q(integer(below(4) ? 3 : 25), fractions && below(2) ? mpz_class(integer(3) + 1) : mpz_class(1));
        q.canonicalize();
        if (q == 0) q = 1;
        return below(2) ? mpq_class(-q) : q;
    }
    Q polynomial(bool fractions) {
        Q p;
        for (int64_t terms = 1 + below(5); terms > 0; terms--) {
            Monomial m;
            for (int64_t v = 1; v <= 4; v++)
                if (below(2)) m[v] = 1 + below(3);
            addTerm(p, m, coefficient(fractions));
        }
        return p.empty() ? Q{{Monomial{}, mpq_class(1)}} : p;
    }
};

class MultiPolynOracle : public ::testing::Test {
  protected:
    void SetUp() override { session().poly_varnames.clear(); }
};

}  // namespace

TEST_F(MultiPolynOracle, TextRoadWithIntegerCoefficients) {
    Random r(20211107);
    for (int round = 0; round < 300; round++) {
        Q a = r.polynomial(false), b = r.polynomial(false);
        const int n = int(r.below(6));
        const struct {
            const char *op;
            std::string right;
            Q expected;
        } cases[] = {
            {"+", typed(b), plus(a, b, 1)},
            {"-", typed(b), plus(a, b, -1)},
            {"*", typed(b), times(a, b)},
            {"^", std::to_string(n), [&] {
                 Q p{{Monomial{}, mpq_class(1)}};
                 for (int k = 0; k < n; k++) p = times(p, a);
                 return p;
             }()},
        };
        for (const auto &c : cases) {
            const std::string answer = multipolyn_apply_op_text({c.op, c.right, typed(a)});
            Q value;
            ASSERT_TRUE(readAnswer(answer, value)) << answer;
            ASSERT_EQ(value, c.expected) << typed(a) << " " << c.op << " " << c.right << " gave " << answer;
        }
    }
}

TEST_F(MultiPolynOracle, ListsWithFractionCoefficients) {
    Random r(1119);
    for (int round = 0; round < 200; round++) {
        Q a = r.polynomial(true), b = r.polynomial(true);
        MultiPolyn x = listOf(a), y = listOf(b);
        Q value;
        const std::string product = multipolyn_to_internal_string(MultiPolyn(multipolyn_multiply(x.get(), y.get())).get());
        ASSERT_TRUE(readAnswer(product, value)) << product;
        ASSERT_EQ(value, times(a, b)) << typed(a) << " times " << typed(b) << " gave " << product;

        const int n = int(r.below(5));
        Q expected{{Monomial{}, mpq_class(1)}};
        for (int k = 0; k < n; k++) expected = times(expected, a);
        MultiPolyn p(multipolyn_power(x.get(), n));
        if (p.get() == x.get()) p.release();
        const std::string power = multipolyn_to_internal_string(n == 1 ? x.get() : p.get());
        value.clear();
        ASSERT_TRUE(readAnswer(power, value)) << power;
        ASSERT_EQ(value, expected) << "power " << n << " gave " << power;

        // The sum and the difference take their operands over.
        value.clear();
        const std::string sum = multipolyn_to_internal_string(MultiPolyn(multipolyn_add(x.release(), y.release())).get());
        ASSERT_TRUE(readAnswer(sum, value)) << sum;
        ASSERT_EQ(value, plus(a, b, 1)) << sum;
        value.clear();
        const std::string difference =
            multipolyn_to_internal_string(MultiPolyn(multipolyn_subtract(listOf(a).release(), listOf(b).release())).get());
        ASSERT_TRUE(readAnswer(difference, value)) << difference;
        ASSERT_EQ(value, plus(a, b, -1)) << difference;
    }
}

namespace {

// A list as the evaluator's operands are: the typed text read and normalised.
MultiPolyn operandOf(const std::string &text) {
    uint8_t ok = 0;
    return MultiPolyn(multipolyn_normalize(multipolyn_parse(text, ok), 0));
}

std::string internalText(poly_pt *list) { return multipolyn_to_internal_string(list); }

// Every factor of every term as the list holds it, with the coefficient texts as they are
// (a '+' included), which the writers hide.
std::string factorTexts(const poly_pt *list) {
    std::string out;
    for (const poly_pt *t = list; t; t = multipolyn_next_term(t)) {
        for (const poly_pt *f = t; f; f = f->next)
            out += "[" + f->coefficient + " x" + std::to_string(f->index) + "^" + f->exponent + "]";
        out += ';';
    }
    return out;
}

// list^n by the packed road, which must be taken exactly when `packs`, and by products:
// the same texts, and the value of the GMP power of `value`.
void expectSamePower(const std::string &typedText, const Q &value, int n, bool packs) {
    SCOPED_TRACE(typedText + " ^ " + std::to_string(n));
    MultiPolyn list = operandOf(typedText);
    poly_pt *packed = nullptr;
    ASSERT_EQ(multipolyn::packedPower(list.get(), n, packed), packs);
    MultiPolyn byPackedRoad(packed);
    MultiPolyn byProducts(multipolyn::powerByProducts(list.get(), n));
    const std::string expected = internalText(byProducts.get());
    if (packs) {
        EXPECT_EQ(internalText(byPackedRoad.get()), expected);
        EXPECT_EQ(factorTexts(byPackedRoad.get()), factorTexts(byProducts.get()));
        EXPECT_EQ(multipolyn_to_string(byPackedRoad.get()), multipolyn_to_string(byProducts.get()));
    }
    Q power{{Monomial{}, mpq_class(1)}}, read;
    for (int k = 0; k < n; k++) power = times(power, value);
    ASSERT_TRUE(readAnswer(expected, read)) << expected;
    EXPECT_EQ(read, power);
}

// Typed text whose terms take every form the reader gives a term: a coefficient on the
// variable ("3x_1"), a constant factor before it ("3*x_1", a factor of index -1 in the
// list), a bare constant, the main variable (x, index 0), signs written as '+' and '-'.
struct TypedPolynomial {
    std::string text;
    Q value;
};

TypedPolynomial randomTyped(Random &r, int variables, int64_t largestExponent, int coefficientDigits, int terms) {
    TypedPolynomial p;
    for (int t = 0; t < terms; t++) {
        mpz_class c(oracle::randomDigits(r.rng, size_t(1 + r.below(coefficientDigits)), false), 10);
        if (r.below(2)) c = -c;
        Monomial m;
        std::string factors;
        for (int v = 0; v < variables; v++) {
            if (r.below(2)) continue;
            const int64_t e = 1 + r.below(largestExponent);
            m[v] += e;
            factors += (v == 0 ? std::string("x") : "x_" + std::to_string(v)) + "^" + std::to_string(e);
        }
        const std::string digits = mpz_class(abs(c)).get_str();
        p.text += c < 0 ? "-" : (t > 0 ? "+" : "");
        if (factors.empty()) p.text += digits;
        else p.text += (r.below(2) ? digits + "*" : digits) + factors;
        addTerm(p.value, m, c);
    }
    return p;
}

}  // namespace

namespace {

// a b by the packed road, which must take it, and on the term lists: the same texts, '+'s of the
// coefficients included, and the value of the GMP product.
void expectSameProduct(const TypedPolynomial &a, const TypedPolynomial &b) {
    SCOPED_TRACE(a.text + " times " + b.text);
    MultiPolyn x = operandOf(a.text), y = operandOf(b.text);
    poly_pt *packed = nullptr;
    ASSERT_TRUE(multipolyn::packedProduct(x.get(), y.get(), packed));
    MultiPolyn byPackedRoad(packed), byTerms(multipolyn::productByTerms(x.get(), y.get()));
    const std::string expected = internalText(byTerms.get());
    EXPECT_EQ(internalText(byPackedRoad.get()), expected);
    EXPECT_EQ(factorTexts(byPackedRoad.get()), factorTexts(byTerms.get()));
    Q read;
    ASSERT_TRUE(readAnswer(expected, read)) << expected;
    EXPECT_EQ(read, times(a.value, b.value));
}

}  // namespace

// Products on the packed road: coefficients in words, in integers of two to thirty-two words
// (the longest of 250 digits) and past them, terms that cancel, constants and the main variable.
TEST_F(MultiPolynOracle, PackedProductsAreTheProductsOnTheTermLists) {
    Random r(4304);
    for (int round = 0; round < 300; round++) {
        const int digits = int(r.below(4)) == 0 ? 1 + int(r.below(300)) : 1 + int(r.below(12));
        TypedPolynomial a = randomTyped(r, 1 + int(r.below(4)), 1 + r.below(4), digits, 1 + int(r.below(12)));
        TypedPolynomial b = randomTyped(r, 1 + int(r.below(4)), 1 + r.below(4), 1 + int(r.below(digits)), 1 + int(r.below(12)));
        expectSameProduct(a, b);
        expectSameProduct(b, a);
        // sums that cancel: (a - x_1^e) (a + x_1^e)
        const int64_t e = 1 + r.below(3);
        TypedPolynomial minus = a, plus = a;
        minus.text += "-x_1^" + std::to_string(e);
        addTerm(minus.value, Monomial{{1, e}}, -1);
        plus.text += "+x_1^" + std::to_string(e);
        addTerm(plus.value, Monomial{{1, e}}, 1);
        expectSameProduct(minus, plus);
    }
}

TEST_F(MultiPolynOracle, PackedPowersAreThePowersByProducts) {
    Random r(4301);
    for (int round = 0; round < 400; round++) {
        TypedPolynomial p = randomTyped(r, 1 + int(r.below(5)), 1 + r.below(3), 1 + int(r.below(6)), 1 + int(r.below(5)));
        expectSamePower(p.text, p.value, 2 + int(r.below(6)), true);
    }
}

// The word holds a field of bit_width(n * largest exponent) bits and a presence bit for each
// variable of the list; the variables here are x_1..x_7, the constant and the main variable
// x it stands for: 9 slots, so fields of 6 bits fit and fields of 7 do not.
TEST_F(MultiPolynOracle, PackedPowersOnBothSidesOfTheWord) {
    Random r(4302);
    const struct {
        int n;
        int64_t largest;
        bool packs;
    } cases[] = {{3, 21, true}, {3, 22, false}, {7, 9, true}, {7, 10, false}, {2, 31, true}, {2, 32, false}};
    for (const auto &c : cases)
        for (int round = 0; round < 2; round++) {
            std::string text = "x_1^" + std::to_string(c.largest) + "+5";
            Q value{{Monomial{{1, c.largest}}, mpq_class(1)}, {Monomial{}, mpq_class(5)}};
            for (int v = 2; v <= 7; v++) {
                const int64_t e = 1 + r.below(c.largest);
                const int64_t k = 1 + r.below(9);
                text += "-" + std::to_string(k) + "x_" + std::to_string(v) + "^" + std::to_string(e);
                addTerm(value, Monomial{{v, e}}, -k);
            }
            expectSamePower(text, value, c.n, c.packs);
        }
}

// Coefficients are machine words until a product or a sum leaves 64 bits; from there the
// power starts again on limbs. Values around the square root of 2^63 put the squares on
// either side, and sums of two such squares cross it too.
TEST_F(MultiPolynOracle, PackedPowersOnBothSidesOfTheWordCoefficients) {
    Random r(4303);
    const mpz_class root("3037000499");  // floor(sqrt(2^63 - 1))
    for (int round = 0; round < 60; round++) {
        const mpz_class a = root + r.below(5) - 2, b = root / (1 + r.below(3)) + r.below(5) - 2;
        const int signs = int(r.below(4));
        const std::string x = (signs & 1 ? "-" : "") + a.get_str(), y = (signs & 2 ? "-" : "+") + b.get_str();
        Q value;
        addTerm(value, Monomial{{1, 1}}, signs & 1 ? mpq_class(-a) : mpq_class(a));
        addTerm(value, Monomial{{2, 1}}, signs & 2 ? mpq_class(-b) : mpq_class(b));
        addTerm(value, Monomial{}, mpq_class(1));
        expectSamePower(x + "x_1" + y + "x_2+1", value, 2 + int(r.below(2)), true);
    }
}

// A coefficient written with a '+' keeps it through the coefficient rules (times 1, plus 0)
// on either kind of number: words, and the value layer's integers past them.
TEST_F(MultiPolynOracle, PackedPowersOfCoefficientsWrittenWithAPlus) {
    const mpz_class big("3037000500");  // its square passes 2^63: the power goes on in limbs
    const struct {
        std::string text;
        Q value;
    } cases[] = {
        {"+3x_1+1", {{Monomial{{1, 1}}, mpq_class(3)}, {Monomial{}, mpq_class(1)}}},
        {"x_1+x_2+x_3+1", {{Monomial{{1, 1}}, mpq_class(1)}, {Monomial{{2, 1}}, mpq_class(1)}, {Monomial{{3, 1}}, mpq_class(1)}, {Monomial{}, mpq_class(1)}}},
        {"x_1-x_2+2", {{Monomial{{1, 1}}, mpq_class(1)}, {Monomial{{2, 1}}, mpq_class(-1)}, {Monomial{}, mpq_class(2)}}},
        {"x_1+" + big.get_str() + "x_2+1", {{Monomial{{1, 1}}, mpq_class(1)}, {Monomial{{2, 1}}, mpq_class(big)}, {Monomial{}, mpq_class(1)}}},
    };
    for (const auto &c : cases)
        for (int n : {2, 3, 5}) expectSamePower(c.text, c.value, n, true);
}
