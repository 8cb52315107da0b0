// Coefficient texts: plain numbers, negation, and evaluation as normalisation does it.
#include "polynomial/coefficients.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "BigNumber.h"
#include "expr/evaluation.h"
#include "mode_word.h"
#include "engine/syntax_checks.h"
#include "polynomial/infix_door.h"
#include "working_engine.h"
#include "polynomial/multipolyn_value.h"
#include "text_helpers.h"
#include "globals.h"
#include "polynomial/multipolyn.h"
#include "polynomial/polynomial.h"
#include "nat/nat.h"
#include "tools.h"

namespace polyn {

namespace {

// Digits without a leading zero; "0" itself only where zero is allowed.
bool isDigitRun(std::string_view t, bool zeroAllowed) {
    if (t.empty() || !isAllDigits(t)) return false;
    return t[0] != '0' || (zeroAllowed && t.size() == 1);
}

// A coefficient in the names declared for several variables is a polynomial in them: the
// evaluation of a sum such as y-y keeps the text as it is, so it is its normal form in
// those names that tells whether it is zero.
bool namesCancel(const std::string &c) {
    if (c.size() > kMaxSymbolicCoefficient || !multipolyn_names_declared(c)) return false;
    WorkingEngine bn;
    bn.setExpression(c);
    const std::string postfix = multiPolynPostfix(bn);
    if (isMessageText(postfix)) return false;
    bool formed = false;
    MultiPolyn value(multipolyn_eval_postfix(postfix, 0, &formed));
    if (!formed || !value || multipolyn_message(value.get())) return false;
    // A term is zero when a factor of it has the coefficient 0.
    for (const poly_pt *term = value.get(); term; term = multipolyn_next_term(term)) {
        bool zero = false;
        for (const poly_pt *f = term; f && !zero; f = f->next) zero = f->coefficient == "0";
        if (!zero) return false;
    }
    return true;
}

}  // namespace

bool complexStep(char op, const std::string &a, const std::string &b, std::string &out) {
    if ((a.find('i') == std::string::npos || !isComplexNumberText(a)) &&
        (b.find('i') == std::string::npos || !isComplexNumberText(b)))
        return false;
    // the exact step of the fraction walk, which computes a complex number by its parts
    BigNumber &bn = polyn_engine();
    const int32_t mode = bn.getMode();
    bn.setMode(kFractionBit);
    const bool computed = exactTextStep(bn, op, a, b);
    bn.setMode(mode);
    if (computed) out = bn.getResult();
    return computed;
}

bool bracketedBeforeVariable(const std::string &c) {
    if (c.size() < 2 || enclosedInBrackets(c)) return false;
    // a sign after the first character and outside brackets: a sum (1+i, i*y+y)
    return findOutsideBrackets(c, '+', 1) != std::string::npos || findOutsideBrackets(c, '-', 1) != std::string::npos;
}

size_t complexGroupLength(std::string_view text) {
    if (text.empty() || text[0] != '(') return 0;
    // a complex number holds no bracket of its own: the look stops at the first
    constexpr size_t kLongestNumber = 200;
    const size_t close = text.find_first_of("()", 1);
    if (close == std::string_view::npos || text[close] != ')' || close > kLongestNumber) return 0;
    const std::string group(text.substr(0, close + 1));
    return group.find('i') != std::string::npos && isComplexNumberText(group) ? close + 1 : 0;
}

std::string withoutBrackets(const std::string &text) {
    if (text.find('i') == std::string::npos) return removeParentheses(text);
    std::string r;
    r.reserve(text.size());
    for (size_t k = 0; k < text.size(); k++) {
        const char c = text[k];
        if (c == '(') {
            if (const size_t length = complexGroupLength(std::string_view(text).substr(k)); length > 0) {
                r.append(text, k, length);
                k += length - 1;
            }
        } else if (c != ')') {
            r += c;
        }
    }
    return r;
}

// The parts of a text shaped like a plain number: an optional '-', digits without a
// leading zero ("0" alone allowed without a sign), and an optional bar with a denominator of
// at least 2 (empty when there is none). Lowest terms are not checked.
bool plainShape(std::string_view text, std::string_view &numerator, std::string_view &denominator) {
    std::string_view t = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    size_t bar = t.find('|');
    if (bar == std::string_view::npos) {
        numerator = t;
        denominator = {};
        return isDigitRun(t, text.size() == t.size());
    }
    numerator = t.substr(0, bar);
    denominator = t.substr(bar + 1);
    return isDigitRun(numerator, false) && isDigitRun(denominator, false) && denominator != "1";
}

bool isPlainNumber(std::string_view text) {
    std::string_view n, d;
    if (!plainShape(text, n, d)) return false;
    if (d.empty()) return true;
    nat::Nat g = nat::gcd(nat::from_decimal(n), nat::from_decimal(d));
    return nat::is_one(g);
}

std::string normalisedCoefficient(const std::string &c) {
    std::string_view n, d;
    if (plainShape(c, n, d)) {
        if (d.empty()) return c;
        // A fraction in lowest terms stays; any other is reduced, as the reduction and the
        // evaluation of the arithmetic would write it.
        nat::Nat num = nat::from_decimal(n), den = nat::from_decimal(d), g = nat::gcd(num, den);
        if (nat::is_one(g)) return c;
        nat::Nat q, r;
        nat::divmod(num, g, q, r);
        num.swap(q);
        nat::divmod(den, g, q, r);
        std::string text = (c[0] == '-' ? "-" : "") + nat::to_decimal(num);
        return nat::is_one(q) ? text : text + "|" + nat::to_decimal(q);
    }
    std::string reduced = reduce_fraction(c);
    if (isZeroCoefficient(reduced)) return reduced;
    std::string value = evaluatedCoefficient(reduced);
    return isSymbolic(value) && namesCancel(value) ? "0" : value;
}

void normaliseCoefficient(std::string &c) {
    std::string_view n, d;
    if (plainShape(c, n, d) && d.empty()) return;
    c = normalisedCoefficient(c);
}

bool isSymbolic(std::string_view c) {
    for (char ch : c)
        if (!(ch >= '0' && ch <= '9') && !std::strchr("+-*/|.()^%@!<>~", ch)) return true;
    return false;
}

std::string negated(const std::string &c) {
    // a complex number turns both its parts: 1+i is -1-i, never the text -1+i
    if (std::string z; c.find('i') != std::string::npos && complexStep('-', "0", c, z)) return z;
    if (!c.empty() && c[0] == '-') return c.substr(1);
    if (!c.empty() && c[0] == '+') return "-" + c.substr(1);
    return "-" + c;
}

std::string evaluatedCoefficient(const std::string &c) {
    if (isPlainNumber(c) || !checkInfixSyntax(polyn_engine(), c)) return c;
    std::string value;
    EvalInfixExprNoOutput(polyn_engine(), c, value, 1);
    return reduce_fraction(value);
}

poly *sortedWithMergesEvaluated(const poly *list) {
    std::vector<int64_t> exponents;
    for (const poly *t = list; t; t = walk_next(list, t)) exponents.push_back(t->exponent);
    std::sort(exponents.begin(), exponents.end());
    poly *sorted = polyn_sort_desc(list);
    TermsFreedOnUnwind unfinished(sorted);
    if (std::adjacent_find(exponents.begin(), exponents.end()) == exponents.end()) return sorted;
    for (poly *t = sorted; t; t = t->prev) {
        auto [first, last] = std::equal_range(exponents.begin(), exponents.end(), t->exponent);
        if (last - first > 1) t->coefficient = evaluatedCoefficient(t->coefficient);
    }
    return sorted;
}

}  // namespace polyn
