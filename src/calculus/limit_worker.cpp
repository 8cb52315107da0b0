// The worker of the commands lim and limit: limits of a polynomial, or of a quotient of two
// polynomials, at a point or at infinity. The three forms of the text are recognised by one
// linear scan each, so a text of any length costs no recursion; a text of no form, or one
// the polynomial reader refuses, is expanded by the polynomial mode, which makes a
// quotient of polynomials of 1/x.
#include <algorithm>
#include <string_view>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "polynomial/infix_door.h"
#include "working_engine.h"
#include "calculus/calculus.h"
#include "engine/engine.h"
#include "globals.h"
#include "polynomial/polynomial.h"
#include "polynomial/coefficients.h"
#include "tools.h"

namespace {

constexpr int32_t kPolynomialMode = 2;  // the evaluation flag of polynomial expansion

enum class LimitForm { Quotient, Bracketed, Bare, None };

// The characters a polynomial of the forms may hold: letters, digits, "_", "+", "*", ",",
// "-", ".", "/", "^", and in the quotient form also brackets.
bool isFormChar(char c, bool brackets) {
    return engine::isDigit(c) || engine::isLetter(c) || engine::inSet("_+*,-./^", c) ||
           (brackets && (c == '(' || c == ')'));
}

bool allFormChars(std::string_view t, bool brackets) {
    for (char c : t)
        if (!isFormChar(c, brackets)) return false;
    return true;
}

// "(" numerator ")" then "/" or "|" then "(" denominator ")". Where several splits fit, the
// numerator is the longest: the last ")/(" (a "|" can only be the separator itself).
bool quotientForm(const std::string &e, std::string &numerator, std::string &denominator) {
    const size_t n = e.size();
    if (n < 5 || e.front() != '(' || e.back() != ')') return false;
    size_t k = std::string::npos;
    for (size_t i = 1; i + 1 < n; i++) {
        if (isFormChar(e[i], true)) continue;
        if (e[i] != '|' || k != std::string::npos) return false;
        k = i;
    }
    auto fits = [&](size_t at) { return at >= 2 && at + 3 <= n && e[at - 1] == ')' && e[at + 1] == '('; };
    if (k == std::string::npos) {
        for (size_t i = n - 3; i >= 2 && k == std::string::npos; i--)
            if (e[i] == '/' && fits(i)) k = i;
    }
    if (k == std::string::npos || !fits(k)) return false;
    numerator = e.substr(1, k - 2);
    denominator = e.substr(k + 2, n - 3 - k);
    return true;
}

LimitForm limitForm(const std::string &e, std::string &first, std::string &second) {
    if (quotientForm(e, first, second)) return LimitForm::Quotient;
    if (enclosedInBrackets(e) &&
        allFormChars(std::string_view(e).substr(1, e.size() - 2), false)) {
        first = e.substr(1, e.size() - 2);
        return LimitForm::Bracketed;
    }
    if (allFormChars(e, false)) {
        first = e;
        return LimitForm::Bare;
    }
    return LimitForm::None;
}

// The side an infinity word stands for: +1, -1, or 0 for a text that is none.
int infinitySide(std::string_view p) {
    int side = 1;
    if (!p.empty() && (p[0] == '-' || p[0] == '+')) {
        side = p[0] == '-' ? -1 : 1;
        p.remove_prefix(1);
    }
    return p == "Inf" || p == "inf" || p == "Infinity" || p == "infinity" ? side : 0;
}

// An integer, a decimal or a fraction, with digits on each side of a fraction bar.
bool isNumberPoint(const std::string &p) {
    if (!isRealNumber(p) && !isFraction(p)) return false;
    size_t bar = findAnyOf(p, "|/");
    if (bar == std::string::npos) return hasDigit(p);
    return hasDigit(std::string_view(p).substr(0, bar)) && hasDigit(std::string_view(p).substr(bar + 1));
}

// Descending, merged, without zero terms (a zero polynomial keeps one term "0").
TermList normalised(const poly *list) {
    TermList sorted(polyn_sort_desc(list));
    return TermList(polyn_drop_zero_terms(sorted.release()));
}

// A quotient N/D of two normalised polynomials; D is 1 for a polynomial.
struct Quotient {
    TermList num, den;
};

// The normalised polynomial of an expanded text; null when the text is none.
TermList polynomialOf(const std::string &text) {
    bool ok = false;
    TermList typed(polyn_parse(text, ok));
    if (!ok || !typed) return nullptr;
    return normalised(typed.get());
}

std::string expanded(const std::string &text) {
    WorkingEngine bn;
    std::string value;
    EvalInfixExprNoOutput(bn, text, value, kPolynomialMode, PolynRoad::MainVariable);
    return value;
}

// Grows without bound: the sign of the coefficient that leads it decides the side.
std::string unbounded(bool negative) { return negative ? "-Inf" : "Inf"; }

// The sign of a number text: a named coefficient counts as positive.
bool negativeValue(const std::string &value) { return engine::isNegative(value); }

// At infinity the leading terms decide. Towards -inf a power of odd degree turns its sign.
std::string limitAtInfinity(const poly *num, const poly *den, int side) {
    if (polyn_is_zero(den)) return kLimitDoesNotExist;  // the quotient is defined nowhere
    if (polyn_is_zero(num)) return "0";
    if (num->exponent < den->exponent) return "0";
    WorkingEngine bn;
    if (num->exponent == den->exponent) return fr_division(bn, num->coefficient, den->coefficient);
    const bool oddExcess = ((num->exponent - den->exponent) & 1) != 0;
    return unbounded((negativeValue(num->coefficient) != negativeValue(den->coefficient)) != (side < 0 && oddExcess));
}

// The value of a list at the point (the sorted copy that the evaluation makes is freed).
std::string valueAt(const poly *list, const std::string &point) {
    std::string value;
    TermList sorted(polyn_eval_at(list, point, value));
    return value;
}

bool hasNamedCoefficient(const poly *list) {
    for (const poly *t = list; t; t = t->prev)
        if (polyn::isSymbolic(t->coefficient)) return true;
    return false;
}

// How a polynomial that is not zero starts at the point: the order of its zero there and
// the first derivative that is not zero there (at 0, the coefficient of the lowest power:
// the factorial of the order cancels or keeps the sign wherever it is used).
struct Start {
    int64_t order = 0;
    std::string value;
};

std::string startAt(const poly *list, const std::string &point, Start &start) {
    if (engine::isZeroValue(point)) {
        const poly *lowest = list;
        while (lowest->prev) lowest = lowest->prev;
        start = {lowest->exponent, lowest->coefficient};
        return "";
    }
    // At a point other than 0 a polynomial vanishes to an order below its number of terms.
    int64_t terms = 0;
    for (const poly *t = list; t; t = t->prev) terms++;
    TermList p(copy_term_list(list));
    for (int64_t order = 0; order < terms; order++) {
        std::string value = valueAt(p.get(), point);
        if (isMessageText(value)) return value;
        if (!engine::isZeroValue(value)) {
            start = {order, value};
            return "";
        }
        p.reset(polyn_derivative(p.get()));
        if (const std::string *message = polyn_message(p.get())) return *message;
    }
    return kLimitDoesNotExist;  // no derivative that is not zero: a list of zeros
}

// N/D near the point: N ~ a h^m and D ~ b h^k. Of equal orders the limit is a/b; a higher
// order above gives 0; a higher order below is a pole, whose two sides agree only for an
// even difference of the orders.
std::string limitAtPoint(const poly *num, const poly *den, const std::string &point) {
    if (hasNamedCoefficient(num) || hasNamedCoefficient(den)) return kLimitNamedCoefficients;
    if (polyn_is_zero(den)) return kLimitDoesNotExist;
    if (polyn_is_zero(num)) return "0";
    Start n, d;
    if (std::string message = startAt(num, point, n); !message.empty()) return message;
    if (std::string message = startAt(den, point, d); !message.empty()) return message;
    if (n.order > d.order) return "0";
    WorkingEngine bn;
    if (n.order == d.order) return fr_division(bn, n.value, d.value);
    if (((d.order - n.order) & 1) != 0) return kLimitDoesNotExist;
    return unbounded(negativeValue(n.value) != negativeValue(d.value));
}

std::string limitOf(const Quotient &q, const std::string &point) {
    if (int side = infinitySide(point)) return limitAtInfinity(q.num.get(), q.den.get(), side);
    if (!isNumberPoint(point)) return kLimitPointNotNumber;
    return limitAtPoint(q.num.get(), q.den.get(), point);
}

std::string quotientLimit(const std::string &numerator, const std::string &denominator, const std::string &point) {
    const std::string p = expanded(numerator), q = expanded(denominator);
    if (isMessageText(p)) return p;
    if (isMessageText(q)) return q;
    Quotient f{polynomialOf(p), polynomialOf(q)};
    if (!f.num || !f.den) return kLimitNotPolynomial;  // "()" is no polynomial here
    return limitOf(f, point);
}

// A polynomial, or any text that the polynomial mode makes a quotient of two (1/x, 1/x^2+1);
// "" when it is neither: the caller answers that.
std::string singleLimit(const std::string &text, const std::string &point) {
    bool ok = false;
    TermList typed(polyn_parse(text, ok));
    Quotient f;
    if (ok) {
        if (!typed) return "";
        f.num = normalised(typed.get());
    } else {
        const std::string value = expanded(text);
        if (isMessageText(value)) return value;
        std::string n = value, d;
        if (!polyn_split_quotient(value, n, d)) d = "1";
        f.num = polynomialOf(n);
        f.den = polynomialOf(d);
        if (!f.num || !f.den) return "";
    }
    if (!f.den) f.den.reset(new_term("1", 0));
    return limitOf(f, point);
}

// The polynomials are read in the variable of the limit when it is one letter, as if
// ":change" had made it the main variable for the command: lim(1/t,t,inf) was the constant
// 1/t of the main variable x. The writers' name of the variable follows the letter.
class LimitVariable {
  public:
    explicit LimitVariable(const std::string &variable) : state(session()), letter(state.main_var) {
        if (variable.size() != 1 || !engine::isLetter(variable[0])) return;
        std::vector<std::string> &names = state.poly_internal_names;
        if (!names.empty() && names[0].size() == 1) {
            written = variable; // the one step that may throw, before anything changes
            written.swap(names[0]);
            swapped = true;
        }
        state.main_var = variable[0];
    }
    // Swaps back, so that nothing here can throw however the command ends.
    ~LimitVariable() {
        state.main_var = letter;
        if (swapped && !state.poly_internal_names.empty()) written.swap(state.poly_internal_names[0]);
    }
    LimitVariable(const LimitVariable &) = delete;
    LimitVariable &operator=(const LimitVariable &) = delete;

  private:
    SessionState &state;
    char letter;
    std::string written;
    bool swapped = false;
};

}  // namespace

std::string Limit(const std::string &expression, const std::string &variable, const std::string &point) {
    LimitVariable reading(variable);
    std::string first, second;
    switch (limitForm(expression, first, second)) {
    case LimitForm::Quotient: return quotientLimit(first, second, point);
    case LimitForm::Bracketed:
    case LimitForm::Bare: return singleLimit(first, point);
    case LimitForm::None: break;
    }
    if (expression == "(0-1)^n" && variable == "n" && point == "Inf") return kLimitDoesNotExist;
    // Any other text may still expand to a quotient of polynomials: (x-1)^2/(x-1), 1/(x-2).
    return singleLimit(expression, point);
}
