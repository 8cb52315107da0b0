// Evaluation of comma-separated postfix texts in fraction mode: every number becomes a
// fraction before it is pushed and every operator works on fractions, so results stay
// exact; powers with fractional exponents give exact roots or radical texts.
#include <algorithm>
#include <ostream>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "fraction_radicals.h"
#include "expr/infix_evaluation.h"
#include "expr/postfix_fields.h"
#include "walk_steps.h"
#include "nat/nat.h"
#include "stop_request.h"
#include "text_helpers.h"
#include "tools.h"
#include "value/text.h"

using namespace engine;

namespace {

const char *const kDegreeZero = "Error> a root of degree 0 is not defined.";

bool isFractionOperator(const std::string &f, bool traced) {
    if (f.size() == 1 && std::string_view("+-*/%@^!<>[]~").find(f[0]) != std::string_view::npos) return true;
    return traced && (f == "sin" || f == "cos" || f == "|");
}

// Numerator without sign and denominator ("1" without a bar).
void parts(const std::string &t, std::string &num, std::string &den) {
    size_t bar = t.find('|');
    num = t.substr(0, bar);
    if (startsWith(num, '-') || startsWith(num, '+')) num.erase(0, 1);
    den = bar == std::string::npos ? "1" : t.substr(bar + 1);
}

bool hasBar(const std::string &t) { return t.find('|') != std::string::npos; }

// Whether a sign outside brackets follows a term (an operand's own sign, x*-1 or x^-1, does not).
bool holdsSum(std::string_view t) {
    int64_t depth = 0;
    for (size_t k = 0; k < t.size(); k++) {
        const char c = t[k];
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (depth == 0 && k > 0 && (c == '+' || c == '-') && (isNameChar(t[k - 1]) || t[k - 1] == ')' || t[k - 1] == '.'))
            return true;
    }
    return false;
}

// The text inside one pair of brackets that encloses all of it, else the text.
std::string unbracketed(const std::string &t) {
    return enclosedInBrackets(t) ? t.substr(1, t.size() - 2) : t;
}

// Digits, a '-' in front allowed when `signedText`.
bool isWhole(const std::string &t, bool signedText) {
    const size_t s = signedText && startsWith(t, '-') ? 1 : 0;
    return t.size() > s && isAllDigits(t.substr(s));
}

// A power written for its size, as this road writes one: the base digits or a fraction of
// digits, in brackets when it has a sign or a bar, and a whole exponent (10001, (10001|1),
// (-10001|1)); its base comes back with a bar ("2|1") and its exponent as a fraction.
bool readWrittenPower(const std::string &t, std::string &base, std::string &exponent) {
    const size_t caret = findOutsideBrackets(t, '^');
    if (caret == std::string::npos) return false;
    base = unbracketed(t.substr(0, caret));
    exponent = unbracketed(t.substr(caret + 1));
    const size_t bar = base.find('|');
    const bool bracketed = base != t.substr(0, caret);
    if (bar == std::string::npos ? !isWhole(base, bracketed)
                                 : !bracketed || !isWhole(base.substr(0, bar), true) ||
                                       !isWhole(base.substr(bar + 1), false))
        return false;
    if (bar == std::string::npos) base += "|1";
    if (exponent.size() > 2 && exponent.compare(exponent.size() - 2, 2, "|1") == 0) exponent.resize(exponent.size() - 2);
    if (!isWhole(exponent, true)) return false;
    exponent += "|1";
    return true;
}

// A power's text that a sign or a bar goes beside whole: a sum (x*x+x+x+1) in brackets, so
// that -(x+5)^3 is never written -x*x*x+5*x*x+...
std::string wholeTerm(const std::string &t) {
    const bool sum = findOutsideBrackets(t, '+', 1) != std::string::npos ||
                     findOutsideBrackets(t, '-', 1) != std::string::npos;
    return sum && !enclosedInBrackets(t) ? "(" + t + ")" : t;
}

}  // namespace

// x^y of two digit texts as the numerical evaluator computes it; other texts go through
// the evaluator itself, each side bracketed unless it is one operand: (3*x)^2 is no 3*x^2.
std::string evaluatePowerText(BigNumber &bn, const std::string &x, const std::string &y) {
    if (isAllDigits(x) && isAllDigits(y) && !x.empty() && !y.empty()) {
        if (x == "0" && y == "0") return "undefined";
        if (y == "0" || x == "1") return "1";
        return power(bn, x, y);
    }
    std::string v;
    expr::evaluateInfix(bn, powerOperand(x) + "^" + powerOperand(y), v, 0);
    return v;
}

std::string fractionPower(BigNumber &bn, const std::string &a, const std::string &b) {
    std::string aw, av, au, at;
    parts(a, aw, av);
    parts(b, au, at);
    bool aNeg = isNegative(a), bNeg = isNegative(b);
    // The '-' before a sum is its first term's, not the whole's: (-x*x-x*a-a*x-a*a)^2 was the
    // square of x*x-x*a-a*x-a*a.
    if (aNeg && holdsSum(aw)) {
        aNeg = false;
        aw = a.substr(0, a.find('|'));
    }
    // Zero to a negative power is one divided by zero, answered as the division answers it.
    if ((a == "0" || a == "0|1") && bNeg && au != "0") return fr_division(bn, "1", "0");
    // (a product that came to 0, 0*x, to the power 0|1 is 0^0 as a typed one is)
    if (a == "0") return b == "0" ? "undefined" : au == "0" ? "0^0 is undefined" : "0";
    if (b == "0") return "1";
    // A power of a power written for its size is one power of the base ((2|3)^(10001|1) squared
    // is (2|3)^(20002|1)), and stays written as that one would; a root of a negative base is not.
    if (std::string base, exponent; readWrittenPower(a, base, exponent)) {
        if (at == "1" || !isNegative(base)) {
            std::string e = fr_multiplication(bn, exponent, hasBar(b) ? b : b + "|1");
            if (!isMessageText(e)) return fractionPower(bn, base, hasBar(e) ? e : e + "|1");
        }
        return "(" + a + ")^(" + b + ")";
    }
    // A combination that stayed written for its size ((2|3)^(100000|1)+1|2) is one base.
    if (hasBar(a) && a.find('^') != std::string::npos) return "(" + a + ")^(" + b + ")";
    if (hasBar(a)) {
        if (a == "0|1") return au == "0" ? "0^0 is undefined" : "0|1";
        if (a == "1|1" || au == "0") return "1|1";
        auto wholePower = [&](const std::string &k) -> std::string {
            // A fraction past the size of the powers computed stays written as a power (still
            // exact); its numerator and denominator need no gcd, the base's being prime to each
            // other.
            int64_t n;
            if (av != "1" && isAllDigits(k) && checkedInt64(k, 0, 999999999999999999, n) &&
                double(n) * double(aw.size() + av.size()) > kMaxPowerDigits)
                return "(" + a + ")^" + (bNeg ? "(" + b + ")" : b);
            std::string N = evaluatePowerText(bn, aw, k), D = evaluatePowerText(bn, av, k);
            // A refused power is the answer, never half of a fraction.
            if (isMessageText(N)) return N;
            if (isMessageText(D)) return D;
            // a side with letters is bracketed where the bar would part it: ((x+1)|2)^2 is
            // (x*x+x+x+1)|4, not x*x+x+x+1|4
            const bool digits = isAllDigits(N) && isAllDigits(D);
            if (!digits) N = wholeTerm(N), D = wholeTerm(D);
            std::string r = digits ? (bNeg ? D + "|" + N : N + "|" + D)
                                   : std::string(bNeg ? fr_division(bn, D, N) : fr_division(bn, N, D));
            return aNeg && !isEven(k) ? "-" + r : r;
        };
        if (!hasBar(b)) return wholePower(bNeg ? b.substr(1) : b);
        // A numerator with letters has no gcd or root: whole powers are expanded, others written.
        if (!isAllDigits(aw) || !isAllDigits(av)) {
            if (at == "1" && isAllDigits(au)) return wholePower(au);
            return "(" + a + ")^(" + b + ")";
        }
        return fractionToFractionPower(bn, aw, av, au, at, aNeg, bNeg);
    }
    if (hasBar(b)) {
        if (au == "0") return a == "0" ? "undefined" : "1|1";
        if (at == "1") {
            if (au == "1") return a;
            std::string P = evaluatePowerText(bn, aw, au);
            if (isMessageText(P)) return P;
            return aNeg && !isEven(au) ? "-" + wholeTerm(P) : P;
        }
        // a whole base takes the fraction road (exact roots, radicals); any other keeps its
        // exponent's sign in the written power
        if (!aNeg && a != "1" && isAllDigits(a) && !a.empty()) return fractionPower(bn, a + "|1", b);
        if (!aNeg) return powerOperand(a) + "^(" + (bNeg ? "-" : "") + au + "|" + at + ")";
        if (at == "0" || !isAllDigits(at)) return kDegreeZero;
        int64_t degree;
        if (!checkedInt64(at, 0, INT64_MAX, degree)) return integerRangeMessage(at, 0, INT64_MAX);
        std::string P = evaluatePowerText(bn, aw, au);
        if (isMessageText(P)) return P;
        // a negative exponent roots the reciprocal: (-8)^(-2|3) is the cube root of 1|64
        const std::string radicand = bNeg ? "1|" + P : P;
        if (isEven(au)) return simplifySqrtn(bn, radicand, degree);
        // An odd root of a negative number is the negative root (the text S^1|at read as S/at).
        if (!isEven(at)) return "-" + simplifySqrtn(bn, radicand, degree);
        // An even root of an odd power stays written as the power typed: the root of the power,
        // (-128)^(1|12) for (-2)^(7|12), would be the principal value turned by pi/12, not 7*pi/12.
        return "(" + a + ")^(" + (bNeg ? "-" : "") + au + "|" + at + ")";
    }
    std::string P = evaluatePowerText(bn, aw, au);
    if (isMessageText(P)) return P;
    // Integers on both sides: the power is exact, and a negative exponent gives the fraction
    // 1|P, a number text that the walk computes on. With letters the power stays written.
    bool exact = isAllDigits(P) && !P.empty() && isAllDigits(aw) && isAllDigits(au);
    std::string one = exact ? "1|" : "1/";
    // a written power that is a sum or a product divides whole: 1/(x*x+x+x+1), not 1/x*x+...
    if (!exact && findAnyOf(P, "+-*/") != std::string::npos && !enclosedInBrackets(P)) P = "(" + P + ")";
    if (aNeg) {
        if (bNeg) return (isEven(au) ? "" : "-") + one + P;
        return isEven(au) ? P : "-" + P;
    }
    if (bNeg) return one + P;
    if (aw == "0" && au == "0") return "undefined";
    if (aw == "0") return "0";
    if (au == "0") return "1";
    return exact ? P : powerOperand(a) + "^" + powerOperand(b);
}

// (aw/av)^(au/at) with both sides fractions: reduced, powered by the numerator, and the
// root of the denominator's degree taken exactly where it exists, as a radical otherwise.
std::string fractionToFractionPower(BigNumber &bn, const std::string &aw, const std::string &av,
                                    const std::string &au, const std::string &at, bool aNeg, bool bNeg) {
    std::string g = gcd(bn, aw, av);
    std::string n = int_quotient(bn, aw, g), d = int_quotient(bn, av, g);
    std::string h = gcd(bn, au, at);
    std::string p = int_quotient(bn, au, h), q = int_quotient(bn, at, h);
    if (!isAllDigits(p) || !isAllDigits(q) || p.empty() || q.empty()) return "NaN";
    if (q.find_first_not_of('0') == std::string::npos) return kDegreeZero;
    // Beyond the exact road's sizes the power stays written as it is: still exact. A whole
    // exponent is a power alone, computed as far as every power is; a root costs more.
    int64_t pv, qv;
    if (!checkedInt64(p, 0, 999999999, pv) || !checkedInt64(q, 0, int64_t(kMaxExactRootDegree), qv) ||
        double(pv) * double(n.size() + d.size()) > (qv == 1 ? kMaxPowerDigits : kMaxExactPowerDigits)) {
        // the base in brackets when it has a sign or a bar: 2|3^(10001|1) reads as 2 over 3^10001
        std::string base = d == "1" ? n : n + "|" + d;
        if (aNeg || d != "1") base = (aNeg ? "(-" : "(") + base + ")";
        // a whole exponent written whole, so that the answer typed back reads as itself
        if (q == "1") return base + "^" + (bNeg ? "(-" + p + ")" : p);
        return base + "^(" + (bNeg ? "-" : "") + p + "|" + q + ")";
    }
    std::string T = int_power(bn, n, pv);
    std::string O = d == "1" ? "1" : int_power(bn, d, pv);
    if (!isRealNumber(T) || !isRealNumber(O)) return isRealNumber(T) ? O : T;  // a message of the power
    if (q == "1") {
        std::string r;
        if (O == "1") r = bNeg ? "1|" + T : T;
        else r = bNeg ? O + "|" + T : T + "|" + O;
        return !isEven(p) && aNeg ? "-" + r : r;
    }
    // The integer root where the value is a perfect power (found on machine words, whatever
    // the precision), the simplified radical otherwise.
    auto exactRoot = [&](const std::string &value) {
        nat::Nat v = nat::from_decimal(value), m = nat::root(v, uint64_t(qv));
        if (nat::pow(m, uint64_t(qv)) == v) return nat::to_decimal(m, 1);
        return simplifySqrtn(bn, value, qv);
    };
    std::string m = exactRoot(T), l = exactRoot(O);
    if (aNeg && !isEven(p)) {
        if (qv % 2 == 0 && qv > 2) {
            // the principal value: |base|^(p/q) turned by p*pi/q, against the sense for a negative
            // exponent; the q-th root of the negative p-th power turned it by pi/q alone
            std::string &side = bNeg ? l : m;
            const std::string turn = turnFactorText(bNeg ? -pv : pv, qv);
            side = side == "1" ? turn : side + "*" + turn;
        } else if (bNeg) {
            l = complexRootsText(bn, "-" + O, qv, false);
        } else {
            m = complexRootsText(bn, "-" + T, qv, false);
        }
    }
    // A divisor that is a product is bracketed: 1|2*sqrt(2) would read as the half of sqrt(2).
    auto divisor = [](const std::string &t) { return t.find('*') == std::string::npos ? t : "(" + t + ")"; };
    if (bNeg) return m == "1" ? l : l + "|" + divisor(m);
    return l == "1" ? m : m + "|" + divisor(l);
}

std::string fractionBinaryOp(BigNumber &bn, const OperandSlots &slots) {
    const std::string &op = slots[0], &b = slots[1], &a = slots[2];
    static const std::string kArithmetic[] = {"+", "-", "*", "/", "^", "%", "@", "[", "]", "!"};
    if (std::find(std::begin(kArithmetic), std::end(kArithmetic), op) != std::end(kArithmetic))
        if (std::string special = nonFiniteStep(op, a, b); !special.empty()) return special;
    // Roots and their sums: exact where a text can hold the value, else decimals.
    std::string value;
    if (bool approximated; radicals::step(bn, op, a, b, value, approximated)) {
        if (approximated) bn.noteFractionApproximated();
        return value;
    }
    if (op == "+") return fr_addition(bn, a, b);
    if (op == "-") return fr_subtraction(bn, a, b);
    if (op == "*") return fr_multiplication(bn, a, b);
    if (op == "/") return fr_division(bn, a, b);
    if (op == "!") return fr_factorial_operator(bn, a, b);
    if (op == "^") return fractionPower(bn, a, b);
    if (op == "<" || op == ">" || op == "~")
        if (std::string special = nonFiniteComparison(op, a, b); !special.empty()) return special;
    if (op == "<") return isFractionLess(bn, a, b) ? "1" : "0";
    if (op == ">") return isFractionGreater(bn, a, b) ? "1" : "0";
    if (op == "~") return isFractionEqual(bn, a, b) ? "1" : "0";
    if (op == "[") {
        std::string factor = fr_addition(bn, b, "1|1");
        return fr_multiplication(bn, a, factor);
    }
    if (op == "]") {
        std::string part = fr_multiplication(bn, b, "-1|1");
        std::string factor = fr_addition(bn, "1|1", part);
        return fr_multiplication(bn, a, factor);
    }
    if ((op == "%" || op == "@") && (isComplexNumberText(a) || isComplexNumberText(b)))
        return complexOperatorMessage(op == "%" ? "%" : "mod");
    if (op == "%") return fractionQuotient(bn, a, b);
    if (op == "@") return fractionRemainder(bn, a, b);
    return "";
}

// The integer quotient a/b truncated toward zero, as '%' gives it for integers.
namespace {

// A fraction as typed with a decimal (2.5|3) or a zero denominator: a quotient like any other,
// so that a zero denominator is a division by zero (5|0 was shown as a value, and (5|0)*2 as
// 1|0) and decimals are read (0|2.5 was shown as typed).
bool isWrittenFraction(const std::string &field) {
    const size_t bar = field.find('|');
    if (bar == std::string::npos || bar == 0 || bar + 1 == field.size() || field.find('|', bar + 1) != std::string::npos)
        return false;
    const std::string top = field.substr(0, bar), bottom = field.substr(bar + 1);
    if (!isRealNumber(top) || !isRealNumber(bottom) || top.find_first_of("0123456789") == std::string::npos ||
        bottom.find_first_of("0123456789") == std::string::npos)
        return false;
    // whole numbers over a nonzero denominator are read by every step as they are
    return isZeroValue(bottom) || field.find('.') != std::string::npos;
}

std::string readWrittenFraction(BigNumber &bn, const std::string &field) {
    const size_t bar = field.find('|');
    return fr_division(bn, decimal_to_fraction(bn, field.substr(0, bar)), decimal_to_fraction(bn, field.substr(bar + 1)));
}

}  // namespace

// The shared walk over the fields before each comma: a decimal number becomes a fraction before
// it is pushed, operators take one or two values. The answer is the one value the walk leaves
// (the lone field itself when there is one); a postfix that leaves none or several is malformed
// and answers an error text. The traced evaluator reads a lone sign as a number in its first
// field. Fields are read one at a time, with a look at the stop request at each.
namespace {

// A fraction text of the walk as the literals and the arithmetic's answers are written: an
// optional '-', then digits, or digits, '|' and digits, without leading zeros; its value.
bool plainFraction(std::string_view text, value::Rational &v) {
    const std::string_view body = text.starts_with('-') ? text.substr(1) : text;
    const size_t bar = body.find('|');
    const std::string_view n = body.substr(0, bar), d = bar == std::string_view::npos ? "1" : body.substr(bar + 1);
    const auto canonical = [](std::string_view digits) {
        return !digits.empty() && isAllDigits(digits) && (digits.size() == 1 || digits[0] != '0');
    };
    return canonical(n) && canonical(d) && d != "0" && !(text.starts_with('-') && n == "0") &&
           value::readFraction(text, "|", v);
}

// A value on the walk's stack: its text, and its value once read as a plain fraction. An answer
// of plainFractionStep keeps its value and writes its text only when something reads it: a
// running sum is neither read nor written again at every step.
struct StackEntry {
    explicit StackEntry(std::string t) : text(std::move(t)) {}
    explicit StackEntry(value::Rational v) : written(false), plain(Plain::Yes), value(std::move(v)) {}
    StackEntry(std::string t, value::Rational v) : text(std::move(t)), plain(Plain::Yes), value(std::move(v)) {}

    std::string text;
    bool written = true; // else the text is value::text(value)
    enum class Plain : int8_t { Unknown, Yes, No } plain = Plain::Unknown;
    value::Rational value;

    bool isPlain() {
        if (plain == Plain::Unknown) plain = plainFraction(text, value) ? Plain::Yes : Plain::No;
        return plain == Plain::Yes;
    }
    std::string &textOf() {
        if (!written) {
            text = value::text(value);
            written = true;
        }
        return text;
    }
    // Whether the text is `t`, which is "0", "0|1", "1" or "1|1": an unwritten text is the reduced
    // fraction of the value.
    bool writtenAs(std::string_view t) const {
        if (written) return text == t;
        int64_t v = 0;
        return (t == "0" || t == "1") && value.toInt64(v) && v == t[0] - '0';
    }
};

// a op b for + - * / on two plain fractions, on their values: the text that fr_addition,
// fr_subtraction, fr_multiplication and fr_division give them (the reduced fraction of the
// value, an operand passed through where they pass one through), computed on the values
// rather than through the text arithmetic, whose steps cost several times the operation on
// short operands. False for every other case (the text arithmetic answers it). The answer
// replaces a.
bool plainFractionStep(char op, StackEntry &a, StackEntry &b) {
    const auto one = [](const StackEntry &e) { return e.writtenAs("1") || e.writtenAs("1|1"); };
    const auto pass = [&](StackEntry &kept) {
        if (&kept != &a) a = std::move(kept);
        return true;
    };
    value::Rational r;
    switch (op) {
    case '+':
        if (a.writtenAs("0")) return pass(b);
        if (b.writtenAs("0")) return pass(a);
        r = a.value + b.value;
        break;
    case '-':
        if (b.writtenAs("0") || b.writtenAs("0|1")) return pass(a);
        if (a.value.isZero() && one(b)) {
            a = StackEntry(std::string("-1"));
            return true;
        }
        r = a.value - b.value;
        break;
    case '*':
        if (a.value.isZero() || b.value.isZero()) {
            a = StackEntry(std::string("0"));
            return true;
        }
        if (one(a) || one(b)) {
            // one times a whole number written n|1 is n, as fr_multiplication writes it
            StackEntry &kept = one(a) ? b : a;
            if (kept.written && kept.text.ends_with("|1")) kept.text.resize(kept.text.size() - 2);
            return pass(kept);
        }
        r = a.value * b.value;
        break;
    case '/':
        if (a.value.isZero() || b.value.isZero()) return false; // 0 over a negative is "-0"; over 0 no number
        r = a.value / b.value;
        break;
    default:
        return false;
    }
    a = StackEntry(std::move(r));
    return true;
}

// A field of digits, the walk's commonest, is the whole number n|1 that decimal_to_fraction
// writes, its value read off the digits at once rather than from that text again.
constexpr size_t kWordDigits = 18;

bool wholeField(std::string_view field, std::string &text, value::Rational &v) {
    if (field.empty() || field.size() > kWordDigits || !isAllDigits(field)) return false;
    uint64_t n = 0;
    for (const char c : field) n = n * 10 + uint64_t(c - '0');
    text = std::to_string(n) + "|1";
    v = value::Rational(int64_t(n));
    return true;
}

} // namespace

std::string walkFractionPostfix(BigNumber &bn, const std::string &postfixText, bool traced) {
    const size_t fieldCount = size_t(std::count(postfixText.begin(), postfixText.end(), ','));
    expr::PostfixFields fields(postfixText, expr::PostfixFields::Cut::EveryComma);
    std::vector<StackEntry> stack;
    const std::string who = traced ? "EvalFractionPostfixExpression" : "EvalFractionPostfixExprNoOutput";
    std::string_view view;
    for (uint64_t step = 1; fields.next(view); step++) {
        engineStopPoint();
        std::string field;
        if (value::Rational whole; wholeField(view, field, whole)) {
            if (fieldCount == 1) return field;
            stack.emplace_back(std::move(field), std::move(whole));
            continue;
        }
        field = view;
        const bool signIsNumber = traced && step == 1;
        if (isRealNumber(field) && (signIsNumber || (field != "+" && field != "-")))
            field = decimal_to_fraction(bn, field);
        else if (isWrittenFraction(field))
            field = readWrittenFraction(bn, field);
        if (fieldCount == 1) return field;
        if (!isFractionOperator(field, traced)) {
            stack.emplace_back(std::move(field));
            continue;
        }
        OperandSlots slots{field, "", ""};
        if (stack.empty()) return "Error(" + who + ")> The stack is empty.";
        StackEntry right = std::move(stack.back());
        stack.pop_back();
        if (stack.empty() || (traced && (field == "sin" || field == "cos"))) {
            slots[1] = std::move(right.textOf());
            // A lone operand under '-' is negated as a fraction (the general product would
            // treat n|d as a term with letters).
            std::string negated;
            bool approximated = false;
            if (field == "-" && radicals::complexStep(bn, "-", "0", slots[1], negated, approximated))
                slots[1] = std::move(negated);  // a complex number, negated as a whole
            else if (field == "-") slots[1] = fr_multiplication(bn, slots[1], "-1");
            else if (field == "sin") slots[1] = sine(bn, slots[1]);
            else if (field == "cos") slots[1] = cosine(bn, slots[1]);
            else if (field != "+") slots[1] = field + "(" + slots[1] + ")";
            stack.emplace_back(slots[1]);
            if (endsEvaluation(slots[1])) return slots[1];
            continue;
        }
        StackEntry &left = stack.back();
        if (field.size() == 1 && left.isPlain() && right.isPlain() && plainFractionStep(field[0], left, right)) continue;
        slots[1] = std::move(right.textOf());
        slots[2] = std::move(left.textOf());
        stack.back() = StackEntry(fractionBinaryOp(bn, slots));
        if (endsEvaluation(stack.back().text)) return stack.back().text;
    }
    if (stack.size() == 1) return stack.back().textOf();
    return "Error(" + who + ")> The expression leaves " + std::to_string(stack.size()) +
           " values on the stack instead of one.";
}

std::string EvalFractionPostfixExprNoOutput(BigNumber &bn, std::string postfixText) {
    return walkFractionPostfix(bn, postfixText, false);
}

std::string EvalFractionPostfixExpression(BigNumber &bn, std::string postfixText) {
    const bool empty = postfixText.find(',') == std::string::npos;
    std::string answer = empty ? "" : walkFractionPostfix(bn, postfixText, true);
    bn.outStream << answer << std::endl;
    return answer;
}
