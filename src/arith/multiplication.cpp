// Multiplication of any two texts. Real numbers are multiplied exactly on their digits and
// keep as many fraction digits as both factors together (0.5 * 0.2 is 0.10). Other texts
// are sums of terms, multiplied out term by term; a product of two single terms combines
// their leading numeric coefficients and chains the rest with '*'. Like terms are never
// collected.
#include "BigNumber.h"
#include "arith_helpers.h"
#include "arith/arithmetic.h"
#include "arith/complex_values.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "engine/syntax_checks.h"
#include "arith/numeric_terms.h"
#include "text_helpers.h"
#include "tools.h"

using namespace engine;

namespace {

constexpr size_t kMaxExpandedTerms = 4096;

// Terms of an operand: its symbolic terms in order, then its numeric terms summed into one.
std::vector<std::string> prepareTerms(BigNumber &bn, const std::string &operand) {
    bool symbolic, numeric;
    return arith::collectTerms(bn, splitTerms(operand), symbolic, numeric);
}

// "0" for a zero coefficient, the rest alone for 1, else coefficient*rest.
std::string withCoefficient(const std::string &c, const std::string &rest) {
    if (c == "0") return "0";
    if (c == "1") return rest;
    return c + "*" + rest;
}

// A term that begins with a fraction written with a bar (2|3a, 1|2) has that fraction as its
// coefficient: its leading digits alone are no coefficient, the rest would begin with the bar.
// Any other term with a bar is all rest, as a term with '/' or '*' is (1|2*a stays a chain).
// False for a term without a bar.
bool splitAtBar(const std::string &term, std::string &coefficient, std::string &rest) {
    size_t bar = term.find('|');
    if (bar == std::string::npos) return false;
    size_t end = bar + 1;
    while (end < term.size() && isDigit(term[end])) end++;
    const bool fraction = bar > 0 && isAllDigits(std::string_view(term).substr(0, bar)) && end > bar + 1 &&
                          term.find_first_not_of('0', bar + 1) < end && term.find('|', end) == std::string::npos &&
                          findAnyOf(term, "+*-/^") == std::string_view::npos && (end == term.size() || term[end] != '.');
    coefficient = fraction ? term.substr(0, end) : "1";
    rest = fraction ? term.substr(end) : term;
    return true;
}

}  // namespace

std::string &multiplication(BigNumber &bn, const std::string &a, const std::string &b) {
    Operation op(bn, Step::Product, a, b);
    if (isRealNumber(a) && isRealNumber(b)) {
        bool negative = isNegative(a) != isNegative(b);
        size_t fa, fb;
        std::string E = scaledDigits(std::string(unsignedPart(a)), fa);
        std::string D = scaledDigits(std::string(unsignedPart(b)), fb);
        size_t t = fa + fb;
        std::string P = int_multiplication(bn, E, D);
        if (t > 0) {
            if (P.size() >= t) {
                std::string integer = P.substr(0, P.size() - t);
                P = (integer.empty() ? "0" : integer) + "." + P.substr(P.size() - t);
            } else {
                P = "0." + std::string(t - P.size(), '0') + P;
            }
        }
        if (P == "0") return bn.getResult() = "0";
        return bn.getResult() = negative ? "-" + P : P;
    }
    // Zero times an infinity (or NaN) has no value: NaN, not the zero a product of terms makes.
    if ((isZeroValue(a) && isInfinityOrNaN(b)) || (isZeroValue(b) && isInfinityOrNaN(a))) return bn.getResult() = "NaN";
    std::string z;
    double magnification;
    if (complexStep(bn, '*', a, b, z, magnification)) {  // a root of a negative number
        if (op.counts()) op.magnifies(magnification);
        return bn.getResult() = z;
    }
    std::vector<std::string> x = prepareTerms(bn, a), y = prepareTerms(bn, b);
    // Multiplying out sums this long would take quadratic time and text: kept as a product.
    if (x.size() * y.size() > kMaxExpandedTerms) return bn.getResult() = "(" + a + ")*(" + b + ")";
    // Two numbers left by summing the numeric terms (3 times 2+3) are multiplied as numbers.
    auto pairProduct = [&bn](const std::string &G, const std::string &F) -> std::string {
        if (!isRealNumber(G) || !isRealNumber(F)) return multiplication(bn, G, F);
        return !G.empty() && !F.empty() ? arith::productOfNumbers(bn, G, F) : G + F;
    };
    if (x.size() == 1 && y.size() == 1) {
        bool negative = x[0][0] != y[0][0];
        std::string G = x[0].substr(1), F = y[0].substr(1);
        std::string p = isRealNumber(G) && isRealNumber(F) ? pairProduct(G, F) : singleTermProduct(bn, G, F);
        return bn.getResult() = negative ? "-" + p : p;
    }
    std::string expansion;
    for (const std::string &s : x)
        for (const std::string &r : y) {
            std::string P = pairProduct(s.substr(1), r.substr(1));
            if (P.size() >= 2 && P[0] == '0' && isLetter(P[1])) P = "0";
            else if (P.size() >= 2 && P[0] == '1' && isLetter(P[1])) P.erase(0, 1);
            // a complex product with a sign or two parts (5 times (-1-i) is -5-5i) goes after the
            // term's sign whole: b-(-1-i) times 5 was 5*b--5-5i
            if (ComplexText z; readComplexText(P, z) && (startsWith(P, '-') || P.find_first_of("+-", 1) != std::string::npos))
                P = "(" + P + ")";
            expansion += (s[0] == r[0] ? '+' : '-');
            expansion += P;
        }
    if (startsWith(expansion, '+')) expansion.erase(0, 1);
    return bn.getResult() = expansion;
}

// Product of two unsigned single terms: leading numeric coefficients are multiplied as
// fractions, the rest are chained with '*'.
std::string singleTermProduct(BigNumber &bn, const std::string &t, const std::string &o) {
    auto splittable = [](const std::string &term) { return !hasPlusOrMinus(term) && !hasParenthesis(term); };
    // A coefficient that is no number (a lone point, two points) leaves the term unsplit:
    // multiplying it as a fraction would come back here without end.
    auto numeric = [](const std::string &c) {
        return isRealNumber(c) && c.find_first_of("0123456789") != std::string::npos;
    };
    std::string ct, ht, co, ho;
    bool ts = splittable(t), os = splittable(o);
    if (ts && !splitAtBar(t, ct, ht)) split_coefficient(bn, t, ct, ht);
    if (os && !splitAtBar(o, co, ho)) split_coefficient(bn, o, co, ho);
    ts = ts && (numeric(ct) || isFraction(ct));
    os = os && (numeric(co) || isFraction(co));
    if (ts && os) {
        // The fraction evaluator would turn both into fractions and multiply them.
        auto fraction = [&bn](const std::string &c) { return isRealNumber(c) ? decimal_to_fraction(bn, c) : c; };
        std::string c = fr_multiplication(bn, fraction(ct), fraction(co));
        c = reduce_fraction(c);
        if (ht.empty() && ho.empty()) return c;  // two fractions (3 times 1|3)
        if (ht.empty()) return withCoefficient(c, ho);
        if (ho.empty()) return withCoefficient(c, ht);
        return withCoefficient(c, ht + "*" + ho);
    }
    if (ts) return withCoefficient(ct, ht.empty() ? o : ht + "*" + o);
    if (os) return withCoefficient(co, ho.empty() ? t : ho + "*" + t);
    if (t == "0" || o == "0") return "0";
    if (t == "1") return o;
    if (o == "1") return t;
    return t + "*" + o;
}
