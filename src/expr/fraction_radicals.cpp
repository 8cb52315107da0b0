// A value is a sum of terms c * R^(1/Q): c = n/d in lowest terms with its sign, R a natural
// number without a factor that is a Q-th power (as far as a brief factorisation finds them;
// a factor it cannot split stays inside, which leaves the text less simple, never wrong), and
// Q the smallest degree that writes the root. Like terms (the same R and Q) are added; each
// step writes its value anew in that form.
#include "expr/fraction_radicals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <vector>

#include "BigNumber.h"
#include "realfn/elementary_common.h"
#include "realfn/real_elementary.h"
#include "realfn/real_functions.h"
#include "engine/engine_internal.h"
#include "nat/nat.h"
#include "numeric_terms.h"
#include "factoring/factor_search.h"
#include "text_helpers.h"
#include "tools.h"

namespace radicals {

namespace {

using nat::Nat;

// Bounds of the exact road: the degree of a root, the digits of a radicand or a coefficient,
// the terms of a sum, and the radicands that are factorised to simplify them.
constexpr uint64_t kMaxDegree = engine::kMaxExactRootDegree;
constexpr double kMaxDigits = 20000;
constexpr size_t kMaxTerms = 64;
constexpr size_t kMaxFactorisedDigits = 60;
// Decimals of the difference of two unlike values that decide which is the smaller.
constexpr size_t kComparedDecimals = 60;

const Nat kOne{1};

struct Term {
    bool negative = false;
    Nat n{1}, d{1}, R{1};
    uint64_t Q = 1;
    bool rational() const { return Q == 1; }
};
using Sum = std::vector<Term>;  // no term: zero

bool isOne(const Nat &x) { return x == kOne; }
double digits(const Nat &x) { return double(nat::decimal_digits(x)); }
// log10 of x (0 for 0 and 1) from its top limbs: x^k has about k times as many digits.
double log10Of(const Nat &x) {
    if (x.empty()) return 0;
    const size_t top = x.size() - 1;
    double lead = double(x[top]);
    if (top > 0) lead += double(x[top - 1]) / double(nat::BASE);
    return std::log10(lead) + 9.0 * double(top);
}

// c * R^(1/Q) in the form above; false when a bound is passed.
bool normalise(Term &t) {
    if (nat::is_zero(t.n)) {
        t = Term{};
        t.n = Nat{};
        return true;
    }
    if (t.Q > 1 && !isOne(t.R)) {
        std::vector<std::pair<Nat, uint64_t>> powers;
        if (nat::decimal_digits(t.R) <= kMaxFactorisedDigits) {
            ntheory::Factorisation f = ntheory::factorise(t.R, ntheory::kBriefEffort);
            std::map<std::string, std::pair<Nat, uint64_t>> counted;  // by the factor's digits
            for (const std::vector<Nat> *list : {&f.primes, &f.unsplit})
                for (const Nat &p : *list) {
                    auto &entry = counted[nat::to_decimal(p)];
                    entry.first = p;
                    entry.second++;
                }
            for (auto &[text, power] : counted) powers.push_back(power);
        } else {
            powers.push_back({t.R, 1});
        }
        uint64_t g = t.Q;
        for (auto &[p, e] : powers) g = std::gcd(g, e);
        const uint64_t Q = t.Q / g;
        Nat outside{1}, inside{1};
        for (auto &[p, e] : powers) {
            outside = nat::mul(outside, nat::pow(p, e / g / Q));
            inside = nat::mul(inside, nat::pow(p, e / g % Q));
        }
        if (Q > 1 && !isOne(inside)) {  // a radicand too long to factorise may be a whole power
            Nat m = nat::root(inside, Q);
            if (nat::pow(m, Q) == inside) {
                outside = nat::mul(outside, m);
                inside = kOne;
            }
        }
        t.n = nat::mul(t.n, outside);
        t.R = inside;
        t.Q = Q;
    }
    if (isOne(t.R)) t.Q = 1;
    Nat g = nat::gcd(t.n, t.d), rest;
    if (!isOne(g)) {
        nat::divmod(t.n, g, t.n, rest);
        nat::divmod(t.d, g, t.d, rest);
    }
    return digits(t.n) + digits(t.d) + digits(t.R) <= kMaxDigits;
}

bool product(const Term &x, const Term &y, Term &out) {
    const uint64_t L = std::lcm(x.Q, y.Q);
    if (L > kMaxDegree || digits(x.R) * double(L / x.Q) + digits(y.R) * double(L / y.Q) > kMaxDigits) return false;
    out.negative = x.negative != y.negative;
    out.n = nat::mul(x.n, y.n);
    out.d = nat::mul(x.d, y.d);
    out.R = nat::mul(nat::pow(x.R, L / x.Q), nat::pow(y.R, L / y.Q));
    out.Q = L;
    return normalise(out);
}

// 1 / (c R^(1/Q)) = (d / (n R)) * (R^(Q-1))^(1/Q).
bool reciprocal(const Term &x, Term &out) {
    if (nat::is_zero(x.n) || digits(x.R) * double(x.Q - 1) > kMaxDigits) return false;
    out.negative = x.negative;
    out.n = x.d;
    out.d = nat::mul(x.n, x.R);
    out.R = nat::pow(x.R, x.Q - 1);
    out.Q = x.Q;
    return normalise(out);
}

// x^k for k >= 0: R^k is R^(k div Q) outside and R^(k mod Q) inside.
bool power(const Term &x, uint64_t k, Term &out) {
    // n^k d^k outside, R^(k div Q) outside and R^(k mod Q) inside
    const double r = log10Of(x.R);
    if ((log10Of(x.n) + log10Of(x.d) + r / double(x.Q)) * double(k) + r + 3 > kMaxDigits) return false;
    out.negative = x.negative && k % 2 == 1;
    out.n = nat::mul(nat::pow(x.n, k), nat::pow(x.R, k / x.Q));
    out.d = nat::pow(x.d, k);
    out.R = nat::pow(x.R, k % x.Q);
    out.Q = x.Q;
    return normalise(out);
}

// The t-th root: (n/d)^(1/t) R^(1/(Qt)) = (1/d) (n d^(t-1))^(1/t) R^(1/(Qt)). A negative value
// has a real root of odd degree only.
bool root(const Term &x, uint64_t t, Term &out) {
    if (x.negative && t % 2 == 0) return false;
    if (t > kMaxDegree || x.Q * t > kMaxDegree || digits(x.d) * double(t) > kMaxDigits) return false;
    Term a, b;
    a.d = x.d;
    a.R = nat::mul(x.n, nat::pow(x.d, t - 1));
    a.Q = t;
    b.R = x.R;
    b.Q = x.Q * t;
    if (!normalise(a) || !normalise(b) || !product(a, b, out)) return false;
    out.negative = x.negative;
    return true;
}

bool sameRoot(const Term &x, const Term &y) { return x.Q == y.Q && x.R == y.R; }

// Adds y into the like term of the sum, or appends it.
bool addTerm(Sum &s, const Term &y) {
    if (nat::is_zero(y.n)) return true;
    for (size_t i = 0; i < s.size(); i++) {
        Term &x = s[i];
        if (!sameRoot(x, y)) continue;
        Nat left = nat::mul(x.n, y.d), right = nat::mul(y.n, x.d);
        if (x.negative == y.negative) {
            x.n = nat::add(left, right);
        } else if (nat::compare(left, right) >= 0) {
            x.n = nat::sub(left, right);
        } else {
            x.n = nat::sub(right, left);
            x.negative = y.negative;
        }
        x.d = nat::mul(x.d, y.d);
        if (!normalise(x)) return false;
        if (nat::is_zero(x.n)) s.erase(s.begin() + long(i));
        return true;
    }
    if (s.size() >= kMaxTerms) return false;
    s.push_back(y);
    return true;
}

bool sum(const Sum &x, const Sum &y, bool subtract, Sum &out) {
    out = x;
    for (Term t : y) {
        t.negative = t.negative != subtract;
        if (!addTerm(out, t)) return false;
    }
    return true;
}

bool product(const Sum &x, const Sum &y, Sum &out) {
    out.clear();
    if (x.size() * y.size() > kMaxTerms * kMaxTerms) return false;
    for (const Term &a : x)
        for (const Term &b : y) {
            Term p;
            if (!product(a, b, p) || !addTerm(out, p)) return false;
        }
    return true;
}

// x^(u/t) (u signed, t >= 1): a sum only to a whole power from 0 on.
bool power(const Sum &x, int64_t u, uint64_t t, Sum &out) {
    if (x.empty()) {
        out.clear();
        return u > 0;
    }
    const uint64_t k = u < 0 ? uint64_t(-(u + 1)) + 1 : uint64_t(u);
    if (x.size() > 1) {
        if (u < 0 || t != 1 || k > 64) return false;
        out = {Term{}};
        for (uint64_t i = 0; i < k; i++) {
            Sum next;
            if (!product(out, x, next)) return false;
            out = std::move(next);
        }
        return true;
    }
    // the root first: it is taken of the base's digits, not of the power's
    Term v = x[0], w;
    if (u < 0) {
        if (!reciprocal(x[0], v)) return false;
    }
    if (t > 1) {
        if (!root(v, t, w)) return false;
        v = w;
    }
    if (!power(v, k, w)) return false;
    out = {w};
    return true;
}

// ---- texts ----

bool allDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// The positions of the characters in `separators` outside brackets.
std::vector<size_t> outerPositions(std::string_view t, std::string_view separators) {
    std::vector<size_t> at;
    int depth = 0;
    for (size_t i = 0; i < t.size(); i++) {
        if (t[i] == '(') depth++;
        else if (t[i] == ')') depth--;
        else if (depth == 0 && separators.find(t[i]) != std::string_view::npos) at.push_back(i);
    }
    return at;
}

bool readDegree(std::string_view s, uint64_t &q) {
    int64_t v;
    if (!allDigits(s) || !checkedInt64(s, 1, int64_t(kMaxDegree), v)) return false;
    q = uint64_t(v);
    return true;
}

// `written`: the powers of fractions that the fraction road writes for their size are read too
// (for comparisons only: their sums and products stay that road's).
bool readTerm(std::string_view t, Term &out, bool written);

// A factor: digits, sqrt(R), sqrtn(R, Q), R^(u|t), R^k or a bracketed term.
bool readFactor(std::string_view f, Term &out, bool written) {
    out = Term{};
    if (allDigits(f)) {
        out.n = nat::from_decimal(f);
        return normalise(out);
    }
    if (enclosedInBrackets(f)) return readTerm(f.substr(1, f.size() - 2), out, written);
    if (f.starts_with("sqrt(") && f.back() == ')' && allDigits(f.substr(5, f.size() - 6))) {
        out.R = nat::from_decimal(f.substr(5, f.size() - 6));
        out.Q = 2;
        return normalise(out);
    }
    if (f.starts_with("sqrtn(") && f.back() == ')') {
        std::string_view inside = f.substr(6, f.size() - 7);
        size_t comma = inside.find(", ");
        if (comma == std::string_view::npos || !allDigits(inside.substr(0, comma)) ||
            !readDegree(inside.substr(comma + 2), out.Q))
            return false;
        out.R = nat::from_decimal(inside.substr(0, comma));
        return normalise(out);
    }
    // A power of digits, or of a fraction of digits in brackets as the fraction road writes a
    // power for its size ((1|2)^(-37386)), to a signed exponent u or u|t.
    size_t caret = f.find('^');
    if (caret == std::string_view::npos) return false;
    std::string_view b = f.substr(0, caret);
    Term base;
    if (written && enclosedInBrackets(b)) {
        b = b.substr(1, b.size() - 2);
        const size_t bar = b.find('|');
        if (bar != std::string_view::npos) {
            if (!allDigits(b.substr(bar + 1))) return false;
            base.d = nat::from_decimal(b.substr(bar + 1));
            if (nat::is_zero(base.d)) return false;
            b = b.substr(0, bar);
        }
    }
    if (!allDigits(b)) return false;
    base.n = nat::from_decimal(b);
    if (!normalise(base)) return false;
    std::string_view e = f.substr(caret + 1);
    if (enclosedInBrackets(e)) e = e.substr(1, e.size() - 2);
    size_t bar = findAnyOf(e, "|/");
    int64_t u;
    uint64_t t = 1;
    if (!checkedInt64(e.substr(0, bar), written ? -1000000 : 0, 1000000, u)) return false;
    if (bar != std::string_view::npos && !readDegree(e.substr(bar + 1), t)) return false;
    Sum value;
    if (!power(Sum{base}, u, t, value)) return false;
    out = value.empty() ? Term{} : value[0];
    if (value.empty()) out.n = Nat{};
    return true;
}

bool readProduct(std::string_view p, Term &out, bool written) {
    if (p.empty()) return false;
    out = Term{};
    size_t start = 0;
    std::vector<size_t> stars = outerPositions(p, "*");
    stars.push_back(p.size());
    for (size_t star : stars) {
        Term f, next;
        if (!readFactor(p.substr(start, star - start), f, written) || !product(out, f, next)) return false;
        out = next;
        start = star + 1;
    }
    return true;
}

// A term: a sign, a product, and a bar ("|" or "/") before its divisor, a product.
bool readTerm(std::string_view t, Term &out, bool written) {
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    std::vector<size_t> bars = outerPositions(t, "|/");
    if (bars.size() > 1) return false;
    Term num, den, inverse;
    if (!readProduct(bars.empty() ? t : t.substr(0, bars[0]), num, written)) return false;
    if (bars.empty()) {
        out = num;
    } else if (!readProduct(t.substr(bars[0] + 1), den, written) || !reciprocal(den, inverse) ||
               !product(num, inverse, out)) {
        return false;
    }
    out.negative = out.negative != negative;
    return true;
}

bool readSum(std::string_view text, Sum &out, bool written = false) {
    while (enclosedInBrackets(text)) text = text.substr(1, text.size() - 2);
    out.clear();
    if (text.empty()) return false;
    // The signs between terms: a "+" or "-" outside brackets that follows no operator.
    std::vector<size_t> cuts;
    for (size_t i : outerPositions(text, "+-"))
        if (i > 0 && std::string_view("*/|^(,").find(text[i - 1]) == std::string_view::npos) cuts.push_back(i);
    cuts.push_back(text.size());
    size_t start = 0;
    for (size_t cut : cuts) {
        Term t;
        if (!readTerm(text.substr(start, cut - start), t, written) || !addTerm(out, t)) return false;
        start = cut;
    }
    return true;
}

std::string termText(const Term &t, char bar) {
    std::string s = t.negative ? "-" : "";
    const std::string n = nat::to_decimal(t.n, 1), R = nat::to_decimal(t.R, 1);
    if (t.rational()) {
        s += n;
    } else {
        if (n != "1") s += n + "*";
        s += t.Q == 2 ? "sqrt(" + R + ")" : "sqrtn(" + R + ", " + std::to_string(t.Q) + ")";
    }
    if (!isOne(t.d)) s += bar + nat::to_decimal(t.d, 1);
    return s;
}

// A single term with the bar of the fraction texts; a sum in brackets, its terms with "/".
std::string sumText(const Sum &s) {
    if (s.empty()) return "0";
    if (s.size() == 1) return termText(s[0], '|');
    std::string text = "(";
    for (size_t i = 0; i < s.size(); i++) {
        if (i > 0 && !s[i].negative) text += "+";
        text += termText(s[i], '/');
    }
    return text + ")";
}

bool isRational(const Sum &s) { return s.empty() || (s.size() == 1 && s[0].rational()); }

// A fraction text as the fraction arithmetic writes it: a signed integer, a bar and digits.
bool plainFraction(std::string_view t) {
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
    const size_t bar = t.find('|');
    return allDigits(t.substr(0, bar)) && (bar == std::string_view::npos || allDigits(t.substr(bar + 1)));
}

// ---- decimals ----

// The value of the sum to `decimals` decimals, rounded half up, each printed digit the true
// one: every root is taken to more decimals until its error leaves no digit open.
std::string decimalText(const Sum &s, size_t decimals) {
    std::string out;
    auto compute = [&](size_t guard, value::Decimal &v) {
        const size_t scale = decimals + guard;
        Nat positive, negative, error;
        for (const Term &t : s) {
            Nat scaledRoot = nat::pow10(scale);
            if (!t.rational()) {
                std::string r;
                if (!realfn::powRational(nat::to_decimal(t.R, 1), kOne, nat::from_u64(t.Q), scale, 1e9, r))
                    return false;
                r.erase(std::remove(r.begin(), r.end(), '.'), r.end());
                scaledRoot = nat::from_decimal(r);
            }
            Nat q, rest;
            nat::divmod(nat::mul(t.n, scaledRoot), t.d, q, rest);  // within n/(2d) + 1 units
            (t.negative ? negative : positive) = nat::add(t.negative ? negative : positive, q);
            nat::divmod(t.n, t.d, q, rest);
            error = nat::add(error, nat::add(q, nat::from_u64(2)));
        }
        const bool below = nat::compare(positive, negative) < 0;
        v = value::Decimal{below ? nat::sub(negative, positive) : nat::sub(positive, negative), scale, below};
        v.radius = error;
        return true;
    };
    if (!realfn::decideWithGuards(decimals, realfn::LastDigit::Rounded, compute, out)) return "";
    return out;
}

// The magnitude of a text: a single radical term read as the comparisons read it, or whatever
// the written powers' magnitudes read.
bool comparedMagnitude(const std::string &text, arith::Magnitude &m) {
    Sum s;
    if (!readSum(text, s, true) || s.size() != 1) return arith::magnitudeOf(text, m);
    const Term &t = s[0];
    const double n = log10Of(t.n), d = log10Of(t.d), r = log10Of(t.R) / double(t.Q);
    m = {};
    m.sign = t.negative ? -1 : 1;
    m.log10 = n - d + r;
    m.error = (n + d + r + 1) * 1e-14;
    return true;
}

// The decimals of a sum of distinct radicals, which is not zero: more of them until one shows,
// however small the sum (a difference of 10^-880 is 0 in its first sixty decimals).
std::string differenceSign(const Sum &z) {
    std::string value;
    for (size_t decimals = kComparedDecimals; decimals <= size_t(kMaxDigits); decimals *= 4) {
        value = decimalText(z, decimals);
        if (value.empty() || value.find_first_not_of("-0.") != std::string::npos) break;
    }
    return value;
}

// The step on the decimals of both values, as the numerical evaluator computes it.
std::string decimalStep(BigNumber &bn, char op, const Sum &x, const Sum &y) {
    size_t p;
    if (!engine::precisionDecimals(bn.getPrecision(), p)) return engine::precisionMessage("power");
    const std::string a = decimalText(x, p), b = decimalText(y, p);
    if (a.empty() || b.empty()) return elementary::kPiTooShort;
    BigNumber::OperandSlots slots{std::string(1, op), b, a};
    return bn.numericBinaryOp(slots);
}

}  // namespace

namespace {

// The step on two values read from their texts, written into `out`: exact where a text holds
// the value, else in decimals with `approximated` set.
void valueStep(BigNumber &bn, char op, const Sum &x, const Sum &y, std::string &out, bool &approximated) {
    approximated = false;
    Sum z;
    bool exact = false;
    switch (op) {
    case '+':
    case '-':
        exact = sum(x, y, op == '-', z);
        break;
    case '*':
        exact = product(x, y, z);
        break;
    case '/': {
        if (y.empty()) {
            out = bn.fr_division("1", "0");
            return;
        }
        Term inverse;
        exact = y.size() == 1 && reciprocal(y[0], inverse) && product(x, Sum{inverse}, z);
        break;
    }
    case '^': {
        // A whole or fractional exponent; the even root of a negative value is no such text.
        if (y.empty()) {
            out = "1";
            return;
        }
        int64_t u;
        uint64_t t;
        exact = isRational(y) && checkedInt64(nat::to_decimal(y[0].n, 1), 0, 1000000, u) &&
                nat::to_u64(y[0].d, t) && t <= kMaxDegree && power(x, y[0].negative ? -u : u, t, z);
        break;
    }
    default: {  // "~", "<", ">": equal values have the same terms; otherwise the difference's sign
        const bool difference = sum(x, y, true, z);
        bool zero = false, less = false;
        if (difference && z.size() <= 1) {
            zero = z.empty();
            less = !zero && z[0].negative;
        } else {
            const std::string value = !difference ? decimalStep(bn, '-', x, y) : differenceSign(z);
            zero = value.find_first_not_of("-0.") == std::string::npos;
            less = !zero && value[0] == '-';
        }
        out = (op == '~' ? zero : op == '<' ? less : !zero && !less) ? "1" : "0";
        return;
    }
    }
    if (exact) {
        out = sumText(z);
        return;
    }
    approximated = true;
    out = decimalStep(bn, op, x, y);
}

}  // namespace

bool step(BigNumber &bn, const std::string &op, const std::string &a, const std::string &b, std::string &out,
          bool &approximated) {
    if (op.size() != 1 || std::string_view("+-*/^~<>").find(op[0]) == std::string_view::npos) return false;
    Sum x, y;
    // Two fractions are the fraction arithmetic's; a power that is a fraction (1^(1|3)) is not.
    const bool comparison = std::string_view("~<>").find(op[0]) != std::string_view::npos;
    if (plainFraction(a) && plainFraction(b)) return false;
    const bool readA = readSum(a, x, comparison), readB = readA && readSum(b, y, comparison);
    if (readA && readB) {
        valueStep(bn, op[0], x, y, out, approximated);
        return true;
    }
    // A radical beside a power too large to read is ordered by their magnitudes.
    arith::Magnitude mx, my;
    int order = 0;
    if (!comparison || !comparedMagnitude(a, mx) || !comparedMagnitude(b, my) || !arith::magnitudeOrder(mx, my, order))
        return false;
    approximated = false;
    out = (op[0] == '~' ? order == 0 : op[0] == '<' ? order < 0 : order > 0) ? "1" : "0";
    return true;
}

bool realStep(BigNumber &bn, char op, const std::string &a, const std::string &b, std::string &out) {
    auto exactText = [](const std::string &t) {
        return t.find('|') != std::string::npos || t.find("sqrt") != std::string::npos;
    };
    if (std::string_view("+-*/^").find(op) == std::string_view::npos || (!exactText(a) && !exactText(b))) return false;
    // A decimal is the fraction it writes.
    auto asFraction = [&](const std::string &t) {
        return BigNumber::isRealNumber(t) && t.find('.') != std::string::npos ? bn.decimal_to_fraction(t) : t;
    };
    Sum x, y;
    if (!readSum(asFraction(a), x) || !readSum(asFraction(b), y)) return false;
    bool approximated;
    valueStep(bn, op, x, y, out, approximated);
    return true;
}

std::string canonicalText(const std::string &text) {
    Sum s;
    if (!readSum(text, s)) return "";
    return sumText(s);
}

}  // namespace radicals

bool BigNumber::exactTextStep(char op, const std::string &a, const std::string &b) {
    std::string value;
    if (!radicals::realStep(*this, op, a, b, value)) return false;
    result = std::move(value);
    return true;
}
