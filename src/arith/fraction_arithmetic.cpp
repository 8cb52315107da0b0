// Exact arithmetic on fraction texts (numerator '|' denominator, the sign on the
// numerator), and the helpers that reduce fractions and split coefficients off terms.
#include "BigNumber.h"
#include "arith_helpers.h"
#include "arith/arithmetic.h"
#include "arith/complex_terms.h"
#include "arith/complex_values.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "engine/syntax_checks.h"
#include "arith/numeric_terms.h"
#include "text_helpers.h"
#include "tools.h"
#include "working_engine.h"

using namespace engine;

int split_coefficient(BigNumber &, const std::string &term, std::string &coefficient, std::string &rest) {
    if (findAnyOf(term, "+*-/^") != std::string_view::npos) {
        coefficient = "1";
        rest = term;
        return -1;
    }
    size_t n = 0;
    while (n < term.size() && (isDigit(term[n]) || term[n] == '.')) n++;
    coefficient = n == 0 ? "1" : term.substr(0, n);
    rest = term.substr(n);
    return int(n);
}

std::string reduce_fraction(const std::string &text) {
    size_t n = text.size();
    if (n >= 3 && (text[n - 2] == '|' || text[n - 2] == '/') && text[n - 1] == '1') return text.substr(0, n - 2);
    size_t bar = text.find('|');
    if (bar == std::string::npos) bar = text.find('/');
    if (bar == std::string::npos) return text;
    std::string num = text.substr(0, bar), den = text.substr(bar + 1);
    if (den == "1") return num;
    if (isAllDigits(num) && isAllDigits(den) && !num.empty() && !den.empty()) {
        WorkingEngine bn;
        std::string g = gcd(bn, num, den);
        if (g != "0" && g != "Inf" && isAllDigits(g)) {
            num = int_division(bn, num, g);
            den = int_division(bn, den, g);
        }
    }
    return den == "1" ? num : num + "|" + den;
}

namespace {

// numerator|denominator split at the first '|' outside brackets only (the bar of
// "3^(1000000|1)" is its exponent's); no such '|' stands over "1".
void splitAtBar(const std::string &t, std::string &n, std::string &d) {
    const size_t bar = findOutsideBrackets(t, '|');
    if (bar == std::string::npos) {
        n = t;
        d = "1";
    } else {
        n = t.substr(0, bar);
        d = t.substr(bar + 1);
    }
}

// A fraction of digits over a zero denominator (0|0, -5|00).
bool isOverZero(const std::string &t) {
    std::string numerator, denominator;
    return findAnyOf(t, "|/") != std::string_view::npos && splitFraction(t, numerator, denominator) &&
           !denominator.empty() && denominator.find_first_not_of('0') == std::string::npos &&
           numerator.find_first_of("0123456789") != std::string::npos;
}

bool isOneOf(const std::string &t, std::initializer_list<const char *> words) {
    for (const char *w : words)
        if (t == w) return true;
    return false;
}

// A number or a fraction n|d of digits.
bool isPlainFraction(const std::string &t) {
    if (isRealNumber(t)) return hasDigit(t);
    size_t bar = t.find('|');
    return bar != std::string::npos && t.find('/') == std::string::npos && isFraction(t) &&
           hasDigit(t.substr(0, bar)) && hasDigit(t.substr(bar + 1));
}

// n/d or n|d split as BigNumber::splitFraction splits it (a '/' before a '|', a '+' in front
// dropped), at a bar outside brackets only: a power that a step wrote (2^(10001|1)) is a
// numerator whole, not the halves of its exponent.
void splitOutsideBrackets(const std::string &t, std::string &n, std::string &d) {
    const size_t s = startsWith(t, '+') || startsWith(t, '-') ? 1 : 0;
    size_t bar = findOutsideBrackets(t, '/', s);
    if (bar == std::string::npos) bar = findOutsideBrackets(t, '|', s);
    if (bar == std::string::npos) {
        n = t;
        d = "1";
        return;
    }
    n = (startsWith(t, '-') ? "-" : "") + t.substr(s, bar - s);
    d = t.substr(bar + 1);
}

// Whether a side of a quotient N|M is read back as one with the bar beside it: a typed bar binds
// tighter than any operator, so a numerator may not hold a sum, a power or a quotient of its own
// outside brackets, nor a denominator any operator ("3|2*x" reads (3|2)*x, "x^2|3" x^(2|3)).
// A side that holds a bar of its own is bracketed even when it is enclosed already.
bool readsWholeBesideBar(const std::string &t, bool denominator) {
    if (isRealNumber(t)) return true;
    // over an imaginary number in brackets: 1|2i is the complex number i/2 as the arithmetic
    // writes it, never the quotient by 2i
    if (denominator && t.size() > 1 && t.back() == 'i' && isDigit(t[t.size() - 2])) return false;
    if (t.find('|') != std::string::npos) return false;
    if (enclosedInBrackets(t)) return true;
    const char *breaking = denominator ? "+-^/* " : "+-^/ ";
    for (const char *c = breaking; *c != '\0'; c++)
        if (findOutsideBrackets(t, *c, 1) != std::string::npos) return false;
    return true;
}

// A signed integer, or a fraction of digits over digits other than zero.
bool isRationalText(const std::string &t) {
    const std::string u = startsWith(t, '-') || startsWith(t, '+') ? t.substr(1) : t;
    const size_t bar = u.find('|');
    if (bar == std::string::npos) return !u.empty() && isAllDigits(u);
    const std::string n = u.substr(0, bar), d = u.substr(bar + 1);
    return !n.empty() && isAllDigits(n) && !d.empty() && isAllDigits(d) && d.find_first_not_of('0') != std::string::npos;
}

// A complex number as the steps below take it beside a name: its parts, fractions as the
// fraction walk writes them (1|3+1|3i, 1|2i), over one denominator, (1+i)|3, i|2, and a sum that
// opens with '-' in brackets, (-2+i). The steps split a text at its first bar, which is a
// part's, not the whole number's ((1+i)/3 times x was x over 1|3*i+3), and take a leading '-'
// for the sign of the whole (x/(i-2) was -x over 2+i). Any other text as it is.
std::string complexAsOneFactor(BigNumber &bn, const std::string &t) {
    if ((t.find('|') == std::string::npos && !startsWith(t, '-')) || t.find('i') == std::string::npos ||
        t.size() > 10000)
        return t;
    const ComplexTerms terms(complex_parse(t.c_str()));
    for (const complex_term *k = terms.get(); k; k = k->next)
        if (k->i_power > 1 || !isRationalText(k->coefficient)) return t;
    const ComplexTerms z(complex_collapse(terms.get()));
    if (!z || !z->next) return t;
    std::string re = z->coefficient, im = z->next->coefficient, reN, reD, imN, imD;
    splitAtBar(re, reN, reD);
    splitAtBar(im, imN, imD);
    const std::string g = gcd(bn, reD, imD);
    if (!isAllDigits(g) || g == "0") return t;
    const std::string d = multiplication(bn, reD, int_division(bn, imD, g));
    const std::string n = complexTextOf({fr_multiplication(bn, re, d), fr_multiplication(bn, im, d)});
    const std::string whole = n.find_first_of("+-", 1) == std::string::npos ? n : "(" + n + ")";
    if (d != "1") return whole + "|" + d;
    return startsWith(t, '-') ? whole : t;
}

bool hasLetterOtherThanI(const std::string &t) {
    for (char c : t)
        if (c != 'i' && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return true;
    return false;
}

// The two operands with a complex number as one factor (complexAsOneFactor) where the other
// is no number.
void complexAsFactors(BigNumber &bn, std::string &a, std::string &b) {
    const bool symbolicA = hasLetterOtherThanI(a), symbolicB = hasLetterOtherThanI(b);
    if (symbolicB && !symbolicA) a = complexAsOneFactor(bn, a);
    if (symbolicA && !symbolicB) b = complexAsOneFactor(bn, b);
}

// A '-' that is the sign of the whole text, not of the first term of a sum (-1-3i, the value
// a complex step writes for (-1-3i), is no negative of 1-3i).
bool signOfWhole(const std::string &t) {
    return isNegative(t) && findOutsideBrackets(t, '+', 1) == std::string::npos &&
           findOutsideBrackets(t, '-', 1) == std::string::npos;
}

// The operands as complexAsFactors leaves them: true when it rewrote either.
bool rewroteComplex(BigNumber &bn, const std::string &a0, const std::string &b0, std::string &a, std::string &b) {
    auto candidate = [](const std::string &t) {
        return t.find('i') != std::string::npos && (t.find('|') != std::string::npos || startsWith(t, '-'));
    };
    if (!candidate(a0) && !candidate(b0)) return false;
    a = a0;
    b = b0;
    complexAsFactors(bn, a, b);
    return a != a0 || b != b0;
}

void unwrapParentheses(std::string &t) {
    // only brackets that close each other: (a+b)*(c+d) keeps its own
    if (enclosedInBrackets(t)) t = t.substr(1, t.size() - 2);
}

}  // namespace

std::string &fr_division(BigNumber &bn, const std::string &a0, const std::string &b0) {
    if (std::string x, y; rewroteComplex(bn, a0, b0, x, y)) return fr_division(bn, x, y);
    // A power written for its size is one factor, not halves at the bar of its base or exponent.
    if (std::string v; arith::writtenPowerArithmetic(bn, a0, '/', b0, v)) return bn.getResult() = v;
    bool na = signOfWhole(a0), nb = signOfWhole(b0);
    std::string a = na ? a0.substr(1) : a0, b = nb ? b0.substr(1) : b0;
    std::string aN, aD, bN, bD;
    splitAtBar(a, aN, aD);
    splitAtBar(b, bN, bD);
    std::string N = multiplication(bn, aN, bD);
    std::string M = multiplication(bn, aD, bN);
    if (N == "NaN" || M == "NaN") return bn.getResult() = "NaN";  // zero times an infinity: no value
    std::string q;
    if (isEqualTo(bn, M, "1")) {
        q = N;
    } else if (isEqualTo(bn, M, "0")) {
        q = isEqualTo(bn, N, "0") ? "NaN" : "Inf";
    } else if (isEqualTo(bn, N, "0")) {
        q = "0";
    } else if (isAllDigits(N) && isAllDigits(M)) {
        std::string g = gcd(bn, N, M);
        N = int_division(bn, N, g);
        M = int_division(bn, M, g);
        q = M == "1" ? N : N + "|" + M;
    } else {
        // A side that the bar would not part whole is bracketed: one bar must part the two.
        if (!readsWholeBesideBar(N, false)) N = "(" + N + ")";
        if (!readsWholeBesideBar(M, true)) M = "(" + M + ")";
        q = N + "|" + M;
    }
    // NaN is no number, with no sign
    return bn.getResult() = (na != nb && q != "NaN" ? "-" : "") + q;
}

std::string &fr_multiplication(BigNumber &bn, const std::string &a0, const std::string &b0) {
    if (std::string x, y; rewroteComplex(bn, a0, b0, x, y)) return fr_multiplication(bn, x, y);
    const bool zeroA = isOneOf(a0, {"0|1", "0", "0/1", ""}), zeroB = isOneOf(b0, {"0|1", "0", "0/1", ""});
    // Zero times an infinity or NaN (a word, or a fraction over zero: 0|0, 5|0) has no value: NaN,
    // not the zero.
    if (zeroA || zeroB) {
        const std::string &other = zeroA ? b0 : a0;
        return bn.getResult() = isInfinityOrNaN(other) || isOverZero(other) ? "NaN" : "0";
    }
    // one times a whole number n|1 is n, as every other product over 1 is written
    auto whole = [](const std::string &t) { return t.ends_with("|1") ? t.substr(0, t.size() - 2) : t; };
    if (a0 == "1" || a0 == "1|1") return bn.getResult() = whole(b0);
    if (b0 == "1" || b0 == "1|1") return bn.getResult() = whole(a0);
    if (std::string v; arith::writtenPowerArithmetic(bn, a0, '*', b0, v)) return bn.getResult() = v;
    std::string a = a0, b = b0;
    if (isRealNumber(a) && isRealNumber(b)) {
        a = decimal_to_fraction(bn, a0);
        b = decimal_to_fraction(bn, b0);
    }
    std::string aN, aD, bN, bD;
    splitFraction(a, aN, aD);
    splitFraction(b, bN, bD);
    std::string N = multiplication(bn, aN, bN);
    std::string M = multiplication(bn, aD, bD);
    if (M == "1") return bn.getResult() = N;
    bool negN = signOfWhole(N), negM = signOfWhole(M);
    if (negN || startsWith(N, '+')) N.erase(0, 1);
    if (negM || startsWith(M, '+')) M.erase(0, 1);
    std::string q;
    if (isAllDigits(N) && isAllDigits(M)) {
        std::string g = gcd(bn, N, M);
        if (isAllDigits(g) && g != "0") {
            N = int_division(bn, N, g);
            M = int_division(bn, M, g);
        }
        q = M == "1" ? N : N + "|" + M;
    } else {
        if (!isRealNumber(N)) N = "(" + N + ")";
        if (!isRealNumber(M)) M = "(" + M + ")";
        q = N + "|" + M;
    }
    return bn.getResult() = (negN != negM ? "-" : "") + q;
}

// Value of the numerator text T, which is P op Q: sums of numbers are combined as the text T of
// them would be, fractions as fractions (the numerator stays exact), any other numerical
// expression (a power a step wrote) is computed; any other text stays written.
std::string fractionNumerator(BigNumber &bn, const std::string &T, const std::string &P, const std::string &Q,
                                         bool subtract) {
    if (isRealNumber(P) && isRealNumber(Q) && hasDigit(P) && hasDigit(Q) && !startsWith(P, '+') &&
        !startsWith(Q, '+'))
        return subtract ? real_subtraction(bn, P, Q) : addition(bn, P, Q);
    if (!isInfixValid(T)) return "(" + T + ")";
    std::string E = arith::combineSums(bn, P, Q, subtract);
    if (!E.empty()) return E;
    if (isPlainFraction(P) && isPlainFraction(Q)) return subtract ? fr_subtraction(bn, P, Q) : fr_addition(bn, P, Q);
    std::string value = arith::valueOfExpression(bn, T);
    return value == T ? "(" + T + ")" : value;
}

std::string &fr_subtraction(BigNumber &bn, const std::string &a0, const std::string &b0) {
    if (std::string x, y; rewroteComplex(bn, a0, b0, x, y)) return fr_subtraction(bn, x, y);
    if (isOneOf(b0, {"0", "0|1", ""})) return bn.getResult() = a0;
    if (isOneOf(a0, {"0", "0|1", ""})) return fr_multiplication(bn, "-1", b0);
    if (std::string v; arith::writtenPowerArithmetic(bn, a0, '-', b0, v)) return bn.getResult() = v;
    std::string a = isRealNumber(a0) ? decimal_to_fraction(bn, a0) : a0;
    std::string b = isRealNumber(b0) ? decimal_to_fraction(bn, b0) : b0;
    std::string aN, aD, bN, bD;
    splitOutsideBrackets(a, aN, aD);
    splitOutsideBrackets(b, bN, bD);
    std::string P = fr_multiplication(bn, aN, bD);
    std::string Q = fr_multiplication(bn, aD, bN);
    std::string D = fr_multiplication(bn, aD, bD);
    if (P == "NaN" || Q == "NaN" || D == "NaN") return bn.getResult() = "NaN";  // zero times an infinity: no value
    std::string T;
    if (!hasPlusOrMinus(Q) || enclosedInBrackets(Q)) T = P + "-" + Q;
    else T = P + "-(" + Q + ")";
    std::string E = fractionNumerator(bn, T, P, Q, true);
    if (isMessageText(E)) return bn.getResult() = E;  // a refused numerator is the answer, never half of a fraction
    return fr_division(bn, E, D);
}

std::string &fr_addition(BigNumber &bn, const std::string &a, const std::string &b) {
    if (std::string x, y; rewroteComplex(bn, a, b, x, y)) return fr_addition(bn, x, y);
    if (a == "0") return bn.getResult() = b;
    if (b == "0") return bn.getResult() = a;
    if (std::string v; arith::writtenPowerArithmetic(bn, a, '+', b, v)) return bn.getResult() = v;
    std::string aN, aD, bN, bD;
    splitAtBar(a, aN, aD);
    splitAtBar(b, bN, bD);
    for (std::string *part : {&aN, &aD, &bN, &bD}) unwrapParentheses(*part);
    std::string P = fr_multiplication(bn, aN, bD);
    std::string Q = fr_multiplication(bn, aD, bN);
    std::string D = fr_multiplication(bn, aD, bD);
    std::string T;
    if (Q.empty()) T = P;
    else if (startsWith(Q, '-') || startsWith(Q, '+')) T = P + Q;
    else T = P + "+" + Q;
    std::string E;
    if (!Q.empty()) {
        E = fractionNumerator(bn, T, P, Q, false);
    } else {
        std::vector<std::string> terms = splitTerms(T);
        bool numbers = isInfixValid(T);
        for (const std::string &t : terms) numbers = numbers && isRealNumber(t);
        E = numbers ? arith::sumOfTerms(bn, terms) : "(" + T + ")";
    }
    if (isMessageText(E)) return bn.getResult() = E;  // a refused numerator is the answer, never half of a fraction
    return fr_division(bn, E, D);
}

std::string &reciprocal(BigNumber &bn, const std::string &x, int kind) {
    if (kind == 0) return real_division(bn, "1", x);
    if (kind == 1) return fr_division(bn, "1", x);
    return bn.getResult();
}

namespace {

// Whether an operand of the fraction walk (an integer or n|d) is a whole number; a zero
// denominator is left to the division.
bool isWholeOperand(BigNumber &bn, const std::string &x) {
    std::string numerator, denominator;
    if (!splitFraction(x, numerator, denominator)) return x.find('.') == std::string::npos;
    if (isZeroValue(denominator)) return true;
    const std::string rest = int_remainder(bn, numerator, denominator);
    return isZeroValue(rest);
}

}  // namespace

// The integer quotient of two fractions, truncated as '%' truncates integers.
std::string fractionQuotient(BigNumber &bn, const std::string &a, const std::string &b) {
    // Outside fraction mode the exact road decides a line the numerical mode computes, whose
    // '%' takes integers only: 12.000000000000000001 is refused however its decimals were reached.
    if ((bn.getMode() & kFractionBit) == 0 || bn.exactLine().numerical)
        for (const std::string &operand : {a, b})
            if (!isWholeOperand(bn, operand)) {
                bn.exactLine().refused = true;
                return integerQuotientRefusal(bn, operand);
            }
    std::string q = fr_division(bn, a, b);
    if (isSpecialWord(q) || q == "-Inf") return q;
    size_t bar = q.find('|');
    if (bar == std::string::npos) return q;
    std::string r = int_quotient(bn, q.substr(0, bar), q.substr(bar + 1));
    return r == "-0" ? "0" : r;
}

// The remainder in [0, |b|), as '@' gives it for integers: a - |b| * floor(a / |b|).
std::string fractionRemainder(BigNumber &bn, const std::string &a, const std::string &b) {
    std::string m = isNegative(b) ? b.substr(1) : b;
    std::string q = fr_division(bn, a, m);
    if (isSpecialWord(q) || q == "-Inf") return "NaN";  // no remainder by zero, as in numerical mode
    size_t bar = q.find('|');
    std::string fl = q;
    if (bar != std::string::npos) {
        std::string num = q.substr(0, bar), den = q.substr(bar + 1);
        fl = int_quotient(bn, num, den);
        if (isNegative(num)) fl = real_subtraction(bn, fl, "1");  // floor, not truncation
    }
    std::string t = fr_multiplication(bn, m, fl);
    std::string r = fr_subtraction(bn, a, t);
    return r;
}
