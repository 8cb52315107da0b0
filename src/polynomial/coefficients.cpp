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

namespace {

// The brackets of a text that can go without changing what it reads as. The reading is the
// evaluator's: ^ before the products, which run left to right ("|" a division like "/"),
// then the sums. A group goes when it only repeats the brackets around it, holds one name or
// number, is a product standing where a product reads on unchanged (a*(b|c) as a*b|c, but
// never a|(b*c)), or is a sum standing as a term of a sum ((a+b)+c, never a-(b+c) or
// (a+b)*c). Taken out everywhere, a coefficient b*b|(b*b) became b*b|b*b, b times b|b.
class LooseBrackets {
  public:
    explicit LooseBrackets(const std::string &text) : text_(text), complex_(text.find('i') != std::string::npos) {}

    // False when the brackets do not pair up.
    bool paired() {
        partner_.assign(text_.size(), std::string::npos);
        std::vector<size_t> open;
        for (size_t k = 0; k < text_.size(); k++) {
            if (text_[k] == '(') {
                open.push_back(k);
            } else if (text_[k] == ')') {
                if (open.empty()) return false;
                partner_[open.back()] = k;
                open.pop_back();
            }
        }
        return open.empty();
    }

    std::string written() {
        out_.reserve(text_.size());
        emit(0, text_.size(), '\0', 0);
        return out_;
    }

  private:
    // Past this depth the groups stay as they are: a kept bracket never changes the value.
    static constexpr int kDeepest = 64;

    struct Shape {
        bool sum = false, sign = false, product = false, power = false;
    };

    static bool isTokenChar(char c) { return engine::isDigit(c) || engine::isLetter(c) || c == '_' || c == '.'; }

    // One number, or one letter with an optional "_k" (the internal names): a run of two
    // letters is a product of names.
    static bool isOneToken(std::string_view t) {
        if (t.empty()) return false;
        if (std::all_of(t.begin(), t.end(), [](char c) { return engine::isDigit(c) || c == '.'; })) return true;
        if (!engine::isLetter(t[0])) return false;
        if (t.size() == 1) return true;
        return t[1] == '_' && t.size() > 2 && isAllDigits(t.substr(2));
    }

    // What the group's text [from, to) holds outside its own inner groups.
    Shape shapeOf(size_t from, size_t to) const {
        Shape s;
        char before = '\0';
        size_t tokenStart = from;
        for (size_t k = from; k < to; k++) {
            const char c = text_[k];
            if (c == '(') {
                if (isTokenChar(before) || before == ')') s.product = true;
                k = partner_[k];
                before = ')';
                continue;
            }
            if (c == '+' || c == '-') {
                if (k == from) s.sign = true;
                else if (before == '*' || before == '/' || before == '|' || before == '^') s.product = true;
                else s.sum = true;
            } else if (c == '*' || c == '/' || c == '|') {
                s.product = true;
            } else if (c == '^') {
                s.power = true;
            } else if (isTokenChar(c)) {
                if (before == ')') s.product = true;
                if (!isTokenChar(before)) tokenStart = k;
                if (k + 1 == to || !isTokenChar(text_[k + 1]))
                    if (!isOneToken(std::string_view(text_).substr(tokenStart, k + 1 - tokenStart))) s.product = true;
            }
            before = c;
        }
        return s;
    }

    bool loose(size_t from, size_t to, char prev, char next) const {
        if (from == to) return true;
        if (text_[from] == '(' && partner_[from] + 1 == to) return true;  // ((g)): the outer pair repeats
        const Shape s = shapeOf(from, to);
        if (next == '^') return !s.sum && !s.sign && !s.product && !s.power;
        if (s.sum)
            return (prev == '\0' || prev == '(' || prev == '+') &&
                   (next == '\0' || next == ')' || next == '+' || next == '-');
        if (s.sign) return prev == '\0' || prev == '(' || prev == '+' || prev == '-';
        if (s.product) return prev != '/' && prev != '|' && prev != '^';
        return !s.power || prev != '^';
    }

    // Writes text [from, to); `after` is the character that will follow it once written.
    void emit(size_t from, size_t to, char after, int depth) {
        for (size_t k = from; k < to; k++) {
            const char c = text_[k];
            if (c != '(') {
                out_ += c;
                continue;
            }
            const size_t close = partner_[k];
            // the brackets of a complex coefficient hold its sum together
            if (complex_) {
                if (const size_t length = complexGroupLength(std::string_view(text_).substr(k));
                    length > 0 && k + length == close + 1) {
                    out_.append(text_, k, length);
                    k = close;
                    continue;
                }
            }
            if (depth >= kDeepest) {
                out_.append(text_, k, close + 1 - k);
                k = close;
                continue;
            }
            const char next = close + 1 < to ? text_[close + 1] : after;
            const bool drop = loose(k + 1, close, out_.empty() ? '\0' : out_.back(), next);
            if (!drop) out_ += '(';
            emit(k + 1, close, drop ? next : ')', depth + 1);
            if (!drop) out_ += ')';
            k = close;
        }
    }

    const std::string &text_;
    const bool complex_;
    std::vector<size_t> partner_;
    std::string out_;
};

}  // namespace

std::string withoutBrackets(const std::string &text) {
    if (findAnyOf(text, "()") == std::string_view::npos) return text;
    LooseBrackets brackets(text);
    // brackets that do not pair up read as no brackets (the reader then refuses or not alike)
    if (!brackets.paired()) return removeParentheses(text);
    return brackets.written();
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
