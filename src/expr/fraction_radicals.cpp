// A value is a sum of terms c * R^(1/Q) * pi^k: c = n/d in lowest terms with its sign, R a
// natural number without a factor that is a Q-th power (as far as a brief factorisation finds
// them; a factor it cannot split stays inside, which leaves the text less simple, never wrong),
// Q the smallest degree that writes the root, and k a whole power of pi (read only where the
// caller asks for it: a typed line's exact road, where pi is carried as the text "pi"). Like
// terms (the same R, Q and k) are added; each step writes its value anew in that form.
#include "fraction_radicals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "walk_steps.h"
#include "working_engine.h"
#include "arith/complex_values.h"
#include "realfn/elementary_common.h"
#include "realfn/real_elementary.h"
#include "realfn/real_functions.h"
#include "engine/engine.h"
#include "nat/nat.h"
#include "arith/numeric_terms.h"
#include "factoring/factor_search.h"
#include "arith/guard_digits.h"
#include "mode_word.h"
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
constexpr int64_t kMaxPiPower = 64;
// Decimals of the difference of two unlike values that decide which is the smaller.
constexpr size_t kComparedDecimals = 60;
// The largest whole exponent of a complex power computed exactly, as of any power: the growth
// of its parts is bounded before it is computed (powerDigits).
constexpr int64_t kMaxComplexExponent = (int64_t(1) << 62) - 1;

// In fraction mode the coefficient of a term is a fraction, which the fraction arithmetic
// writes out to the engine's bound of a power's digits: a sum or power of fractions, or a root
// times one, is no rounder for passing through these steps ((1|3)^15000+i plus (1|7)^10000 had
// lost its real part). The other modes round them past the roots' bound.
constexpr double kMaxRationalDigits = engine::kMaxPowerDigits;
const char *const kPowerTooBig = "Warning> n is too big.";
thread_local double rationalDigits = kMaxDigits;  // the coefficients' bound on this thread

// Sets the bound of coefficients for one step: the long one where the answer is to be exact.
class FractionBound {
  public:
    explicit FractionBound(bool exact) : saved_(rationalDigits) {
        if (exact) rationalDigits = kMaxRationalDigits;
    }
    ~FractionBound() { rationalDigits = saved_; }
    FractionBound(const FractionBound &) = delete;
    FractionBound &operator=(const FractionBound &) = delete;

  private:
    double saved_;
};

const Nat kOne{1};

struct RadicalTerm {
    bool negative = false;
    Nat n{1}, d{1}, R{1};
    uint64_t Q = 1;
    int64_t pi = 0;  // the power of pi
    bool rational() const { return Q == 1 && pi == 0; }
};
using Sum = std::vector<RadicalTerm>;  // no term: zero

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
bool normalise(RadicalTerm &t) {
    if (nat::is_zero(t.n)) {
        t = RadicalTerm{};
        t.n = Nat{};
        return true;
    }
    if (t.Q > 1 && !isOne(t.R)) {
        std::vector<std::pair<Nat, uint64_t>> powers;
        if (nat::decimal_digits(t.R) <= kMaxFactorisedDigits) {
            ntheory::Factorisation f = ntheory::factorise(t.R, ntheory::kBriefEffort);
            std::map<std::string, std::pair<Nat, uint64_t>> counted;  // by the factor's digits
            for (const auto &[p, e] : f.powers) counted[nat::to_decimal(p)] = {p, e};
            for (const Nat &p : f.unsplit) {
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
    const double coefficient = digits(t.n) + digits(t.d), radicand = digits(t.R);
    if (rationalDigits > kMaxDigits) return coefficient <= rationalDigits && radicand <= kMaxDigits;
    return coefficient + radicand <= kMaxDigits;
}

bool product(const RadicalTerm &x, const RadicalTerm &y, RadicalTerm &out) {
    const uint64_t L = std::lcm(x.Q, y.Q);
    if (L > kMaxDegree || digits(x.R) * double(L / x.Q) + digits(y.R) * double(L / y.Q) > kMaxDigits) return false;
    if (std::abs(x.pi + y.pi) > kMaxPiPower) return false;
    out.negative = x.negative != y.negative;
    out.n = nat::mul(x.n, y.n);
    out.d = nat::mul(x.d, y.d);
    out.R = nat::mul(nat::pow(x.R, L / x.Q), nat::pow(y.R, L / y.Q));
    out.Q = L;
    out.pi = x.pi + y.pi;
    return normalise(out);
}

// 1 / (c R^(1/Q)) = (d / (n R)) * (R^(Q-1))^(1/Q).
bool reciprocal(const RadicalTerm &x, RadicalTerm &out) {
    if (nat::is_zero(x.n) || digits(x.R) * double(x.Q - 1) > kMaxDigits) return false;
    out.negative = x.negative;
    out.n = x.d;
    out.d = nat::mul(x.n, x.R);
    out.R = nat::pow(x.R, x.Q - 1);
    out.Q = x.Q;
    out.pi = -x.pi;
    return normalise(out);
}

// x^k for k >= 0: R^k is R^(k div Q) outside and R^(k mod Q) inside.
bool power(const RadicalTerm &x, uint64_t k, RadicalTerm &out) {
    // n^k d^k outside, R^(k div Q) outside and R^(k mod Q) inside
    const double r = log10Of(x.R);
    // (the radicand left inside has fewer digits than R^Q)
    if ((log10Of(x.n) + log10Of(x.d) + r / double(x.Q)) * double(k) + r + 3 > rationalDigits) return false;
    if (x.pi != 0 && k > uint64_t(kMaxPiPower / std::abs(x.pi))) return false;
    out.pi = x.pi * int64_t(k);
    out.negative = x.negative && k % 2 == 1;
    out.n = nat::mul(nat::pow(x.n, k), nat::pow(x.R, k / x.Q));
    out.d = nat::pow(x.d, k);
    out.R = nat::pow(x.R, k % x.Q);
    out.Q = x.Q;
    return normalise(out);
}

// The t-th root: (n/d)^(1/t) R^(1/(Qt)) = (1/d) (n d^(t-1))^(1/t) R^(1/(Qt)). A negative value
// has a real root of odd degree only.
bool root(const RadicalTerm &x, uint64_t t, RadicalTerm &out) {
    if (x.negative && t % 2 == 0) return false;
    if (x.rational() && t <= kMaxDegree) {
        // a fraction whose parts are t-th powers has a fraction for its root, at any length
        const Nat n = nat::root(x.n, t), d = nat::root(x.d, t);
        if (nat::pow(n, t) == x.n && nat::pow(d, t) == x.d) {
            out = x;
            out.n = n;
            out.d = d;
            return true;
        }
    }
    if (t > kMaxDegree || x.Q * t > kMaxDegree || digits(x.d) * double(t) > kMaxDigits) return false;
    if (x.pi % int64_t(t) != 0) return false;  // no root of pi is such a term
    RadicalTerm a, b;
    a.d = x.d;
    a.R = nat::mul(x.n, nat::pow(x.d, t - 1));
    a.Q = t;
    b.R = x.R;
    b.Q = x.Q * t;
    if (!normalise(a) || !normalise(b) || !product(a, b, out)) return false;
    out.negative = x.negative;
    out.pi = x.pi / int64_t(t);
    return true;
}

bool sameRoot(const RadicalTerm &x, const RadicalTerm &y) { return x.Q == y.Q && x.R == y.R && x.pi == y.pi; }

// Adds y into the like term of the sum, or appends it.
bool addTerm(Sum &s, const RadicalTerm &y) {
    if (nat::is_zero(y.n)) return true;
    for (size_t i = 0; i < s.size(); i++) {
        RadicalTerm &x = s[i];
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
    for (RadicalTerm t : y) {
        t.negative = t.negative != subtract;
        if (!addTerm(out, t)) return false;
    }
    return true;
}

bool product(const Sum &x, const Sum &y, Sum &out) {
    out.clear();
    if (x.size() * y.size() > kMaxTerms * kMaxTerms) return false;
    for (const RadicalTerm &a : x)
        for (const RadicalTerm &b : y) {
            RadicalTerm p;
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
        out = {RadicalTerm{}};
        for (uint64_t i = 0; i < k; i++) {
            Sum next;
            if (!product(out, x, next)) return false;
            out = std::move(next);
        }
        return true;
    }
    // the root first: it is taken of the base's digits, not of the power's
    RadicalTerm v = x[0], w;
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

// What a reader takes besides numbers and roots.
struct Reading {
    // The powers of fractions that the fraction road writes for their size (for comparisons
    // only: their sums and products stay that road's).
    bool written = false;
    // The constant pi, written "pi" or "pi^k".
    bool pi = false;
};

bool readSum(std::string_view text, Sum &out, Reading how);

bool single(Sum &out, RadicalTerm t) {
    out.clear();
    return normalise(t) && addTerm(out, t);
}

// A factor: digits, sqrt(R), sqrtn(R, Q), pi, pi^k, R^(u|t), R^k or a bracketed sum.
bool readFactor(std::string_view f, Sum &out, Reading how) {
    out.clear();
    RadicalTerm t;
    if (allDigits(f)) {
        t.n = nat::from_decimal(f);
        return single(out, t);
    }
    if (enclosedInBrackets(f)) return readSum(f.substr(1, f.size() - 2), out, how);
    if (f.starts_with("sqrt(") && f.back() == ')' && allDigits(f.substr(5, f.size() - 6))) {
        t.R = nat::from_decimal(f.substr(5, f.size() - 6));
        t.Q = 2;
        return single(out, t);
    }
    if (f.starts_with("sqrtn(") && f.back() == ')') {
        std::string_view inside = f.substr(6, f.size() - 7);
        size_t comma = inside.find(", ");
        if (comma == std::string_view::npos || !allDigits(inside.substr(0, comma)) ||
            !readDegree(inside.substr(comma + 2), t.Q))
            return false;
        t.R = nat::from_decimal(inside.substr(0, comma));
        return single(out, t);
    }
    if (how.pi && (f == "pi" || f.starts_with("pi^"))) {
        int64_t k = 1;
        if (f.size() > 2 && (!allDigits(f.substr(3)) || !checkedInt64(f.substr(3), 1, kMaxPiPower, k))) return false;
        t.pi = k;
        return single(out, t);
    }
    // A power of digits, or of a fraction of digits in brackets as the fraction road writes a
    // power for its size ((1|2)^(-37386)), to a signed exponent u or u|t.
    size_t caret = f.find('^');
    if (caret == std::string_view::npos) return false;
    std::string_view b = f.substr(0, caret);
    RadicalTerm base;
    if (how.written && enclosedInBrackets(b)) {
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
    uint64_t root = 1;
    if (!checkedInt64(e.substr(0, bar), how.written ? -1000000 : 0, 1000000, u)) return false;
    if (bar != std::string_view::npos && !readDegree(e.substr(bar + 1), root)) return false;
    return power(Sum{base}, u, root, out);
}

bool readProduct(std::string_view p, Sum &out, Reading how) {
    if (p.empty()) return false;
    out = {RadicalTerm{}};
    size_t start = 0;
    std::vector<size_t> stars = outerPositions(p, "*");
    stars.push_back(p.size());
    for (size_t star : stars) {
        Sum f, next;
        if (!readFactor(p.substr(start, star - start), f, how) || !product(out, f, next)) return false;
        out = std::move(next);
        start = star + 1;
    }
    return true;
}

// A term: a sign, a product, and a bar ("|" or "/") before its divisor, a product of one term.
bool readTerm(std::string_view t, Sum &out, Reading how) {
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    std::vector<size_t> bars = outerPositions(t, "|/");
    if (bars.size() > 1) return false;
    if (!readProduct(bars.empty() ? t : t.substr(0, bars[0]), out, how)) return false;
    if (!bars.empty()) {
        Sum den, quotient;
        RadicalTerm inverse;
        if (!readProduct(t.substr(bars[0] + 1), den, how) || den.size() != 1 || !reciprocal(den[0], inverse) ||
            !product(out, Sum{inverse}, quotient))
            return false;
        out = std::move(quotient);
    }
    if (negative)
        for (RadicalTerm &x : out) x.negative = !x.negative;
    return true;
}

// Where the terms of a sum end: at the signs between terms (a "+" or "-" outside brackets that
// follows no operator) and at the end of the text.
std::vector<size_t> termEnds(std::string_view text) {
    std::vector<size_t> cuts;
    for (size_t i : outerPositions(text, "+-"))
        if (i > 0 && std::string_view("*/|^(,").find(text[i - 1]) == std::string_view::npos) cuts.push_back(i);
    cuts.push_back(text.size());
    return cuts;
}

bool readSum(std::string_view text, Sum &out, Reading how) {
    while (enclosedInBrackets(text)) text = text.substr(1, text.size() - 2);
    out.clear();
    if (text.empty()) return false;
    size_t start = 0;
    for (size_t cut : termEnds(text)) {
        Sum t;
        if (!readTerm(text.substr(start, cut - start), t, how)) return false;
        for (const RadicalTerm &x : t)
            if (!addTerm(out, x)) return false;
        start = cut;
    }
    return true;
}

std::string piText(int64_t k) { return k == 1 ? "pi" : "pi^" + std::to_string(k); }

// The factors joined by "*"; "1" for none.
std::string productText(const std::vector<std::string> &factors) {
    std::string s;
    for (const std::string &f : factors) s += (s.empty() ? "" : "*") + f;
    return s.empty() ? "1" : s;
}

std::string termText(const RadicalTerm &t, char bar) {
    std::vector<std::string> above, below;
    const std::string n = nat::to_decimal(t.n, 1), R = nat::to_decimal(t.R, 1);
    if (n != "1" || (t.Q == 1 && t.pi <= 0)) above.push_back(n);
    if (t.Q > 1) above.push_back(t.Q == 2 ? "sqrt(" + R + ")" : "sqrtn(" + R + ", " + std::to_string(t.Q) + ")");
    if (t.pi > 0) above.push_back(piText(t.pi));
    if (!isOne(t.d)) below.push_back(nat::to_decimal(t.d, 1));
    if (t.pi < 0) below.push_back(piText(-t.pi));
    std::string s = (t.negative ? "-" : "") + productText(above);
    if (below.size() == 1) s += bar + below[0];
    else if (below.size() > 1) s += bar + ("(" + productText(below) + ")");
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

// R^(1/Q) pi^k of a term at the scale: within half a unit without pi, within a unit with it.
bool termFactor(const RadicalTerm &t, size_t scale, Nat &out) {
    auto rootAt = [&](size_t s, Nat &r) {
        if (t.Q == 1) {
            r = nat::pow10(s);
            return true;
        }
        std::string text;
        if (!realfn::powRational(nat::to_decimal(t.R, 1), kOne, nat::from_u64(t.Q), s, 1e9, text)) return false;
        text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
        r = nat::from_decimal(text);
        return true;
    };
    if (t.pi == 0) return rootAt(scale, out);
    // Each product or quotient by pi (below 4) adds a unit of its scale and multiplies what the
    // factor carried by at most 4: guard digits for both, dropped at the end.
    const double k = double(std::abs(t.pi));
    const double magnitude = log10Of(t.R) / double(t.Q) + 1 + 0.61 * k;
    const size_t guard = size_t(std::ceil(0.61 * k + magnitude + std::log10(k + 1))) + 4;
    const size_t s = scale + guard;
    Nat x, pi;
    if (!rootAt(s, x) || !realfn::piAt(s, pi)) return false;
    for (int64_t i = 0; i < std::abs(t.pi); i++) x = t.pi > 0 ? realfn::mulScaled(x, pi, s) : realfn::divScaled(x, pi, s);
    out = realfn::shiftDown(x, guard);
    return true;
}

// The value of the sum to `decimals` decimals, rounded half up, each printed digit the true
// one: every root (and power of pi) is taken to more decimals until its error leaves no digit
// open.
std::string decimalText(const Sum &s, size_t decimals) {
    std::string out;
    auto compute = [&](size_t guard, value::Decimal &v) {
        const size_t scale = decimals + guard;
        Nat positive, negative, error;
        for (const RadicalTerm &t : s) {
            Nat scaled;
            if (!termFactor(t, scale, scaled)) return false;
            Nat q, rest;
            nat::divmod(nat::mul(t.n, scaled), t.d, q, rest);  // within n/(2d) + 1 units, 2n/d + 1 with pi
            (t.negative ? negative : positive) = nat::add(t.negative ? negative : positive, q);
            nat::divmod(t.n, t.d, q, rest);
            if (t.pi != 0) q = nat::add(q, q);
            error = nat::add(error, nat::add(q, nat::from_u64(t.pi != 0 ? 3 : 2)));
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
    if (!readSum(text, s, Reading{true, false}) || s.size() != 1) return arith::magnitudeOf(text, m);
    const RadicalTerm &t = s[0];
    const double n = log10Of(t.n), d = log10Of(t.d), r = log10Of(t.R) / double(t.Q);
    m = {};
    m.sign = t.negative ? -1 : 1;
    m.log10 = n - d + r + double(t.pi) * std::log10(3.14159265358979);
    m.error = (n + d + r + 1) * 1e-14;
    return true;
}

// The decimals of a sum of distinct radicals, which is not zero: more of them until one shows,
// however small the sum (a difference of 10^-880 is 0 in its first sixty decimals). They are
// the decimals of the sum scaled past the leading zeros of its largest term, which keeps its
// sign: (sqrt(3)-sqrt(2))/3^50000 has 23,856 of them, and was 0 at every count of decimals.
std::string differenceSign(const Sum &z) {
    double zeros = std::numeric_limits<double>::infinity();
    for (const RadicalTerm &t : z) zeros = std::min(zeros, log10Of(t.d) - log10Of(t.n) - log10Of(t.R) / double(t.Q));
    Sum scaled = z;
    if (zeros >= 1 && zeros <= kMaxRationalDigits) {
        const Nat up = nat::pow10(size_t(zeros));
        for (RadicalTerm &t : scaled) t.n = nat::mul(t.n, up);
    }
    std::string value;
    for (size_t decimals = kComparedDecimals; decimals <= size_t(kMaxDigits); decimals *= 4) {
        value = decimalText(scaled, decimals);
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
    OperandSlots slots{std::string(1, op), b, a};
    return numericBinaryOp(bn, slots);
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
            out = fr_division(bn, "1", "0");
            return;
        }
        RadicalTerm inverse;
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

// ---- complex values: re + im i, each part such a sum ----

struct Complex {
    Sum re, im;
};

Sum negatedSum(Sum s) {
    for (RadicalTerm &t : s) t.negative = !t.negative;
    return s;
}

// A real part or a coefficient of i: such a sum, a decimal being the fraction it writes (and
// pi while the engine carries it as a text).
bool readPart(BigNumber &bn, std::string_view text, Sum &out) {
    const Reading how{false, bn.exactLine().piAsText};
    if (text.find('.') != std::string_view::npos && isRealNumber(std::string(text)))
        return readSum(decimal_to_fraction(bn, std::string(text)), out, how);
    return readSum(text, out, how);
}

// A text that holds the imaginary unit: terms cut as a sum's are, each a real value, a
// coefficient (none: 1) followed by "i" or "*i", or such a text in brackets after its sign
// (-(6+8i)). False for any other text, and for one without an imaginary term.
bool readComplex(BigNumber &bn, std::string_view text, Complex &z, bool &imaginary) {
    while (enclosedInBrackets(text)) text = text.substr(1, text.size() - 2);
    z = {};
    if (text.empty()) return false;
    size_t start = 0;
    for (size_t cut : termEnds(text)) {
        std::string_view chunk = text.substr(start, cut - start);
        start = cut;
        const bool negative = !chunk.empty() && chunk[0] == '-';
        if (!chunk.empty() && (chunk[0] == '-' || chunk[0] == '+')) chunk.remove_prefix(1);
        if (chunk.empty()) return false;
        Complex term;
        // (The constant pi ends in an "i" too: a coefficient with pi is written before "*i".)
        if (chunk.back() == 'i' && !chunk.ends_with("pi")) {
            chunk.remove_suffix(1);
            if (!chunk.empty() && chunk.back() == '*') {
                chunk.remove_suffix(1);
                if (chunk.empty()) return false;
            }
            if (chunk.empty()) term.im = {RadicalTerm{}};
            else if (!readPart(bn, chunk, term.im)) return false;
            imaginary = true;
        } else if (enclosedInBrackets(chunk)) {
            if (!readComplex(bn, chunk, term, imaginary)) return false;
        } else if (!readPart(bn, chunk, term.re)) {
            return false;
        }
        if (negative) term = {negatedSum(term.re), negatedSum(term.im)};
        Sum re, im;
        if (!sum(z.re, term.re, false, re) || !sum(z.im, term.im, false, im)) return false;
        z = {re, im};
    }
    return true;
}

// A complex operand (one with the imaginary unit), or an exact real value beside one.
bool readOperand(BigNumber &bn, const std::string &text, Complex &z, bool &imaginary) {
    if (text.find('i') != std::string::npos) return readComplex(bn, text, z, imaginary);
    z.im.clear();
    return readPart(bn, text, z.re);
}

// re, then the coefficient of i: "i", "-i", "3i", "-82|145i", and after a coefficient with a
// root, pi or a bracket "*i" ("2*sqrt(3)*i", as the square root of -12 is written).
std::string complexText(const Complex &z) {
    if (z.im.empty()) return sumText(z.re);
    std::string im = sumText(z.im);
    if (im == "1") im = "i";
    else if (im == "-1") im = "-i";
    else im += im.find_first_not_of("0123456789|-") == std::string::npos ? "i" : "*i";
    if (z.re.empty()) return im;
    return sumText(z.re) + (im[0] == '-' ? "" : "+") + im;
}

// The value in decimals to the precision, as the numerical arithmetic reads a complex number.
std::string complexDecimals(const Complex &z, size_t decimals) {
    const std::string re = z.re.empty() ? "0" : decimalText(z.re, decimals);
    const std::string im = z.im.empty() ? "0" : decimalText(z.im, decimals);
    if (re.empty() || im.empty()) return "";
    return engine::complexTextOf({re, im});
}

// x op y in decimals, each part rounded half up to `decimals`: computed from the parts with
// guard digits, on an engine of their precision, until two runs with different guard digits
// agree (the magnification of a complex step is not measured).
std::string complexDecimalStep(char op, const Complex &x, const Complex &y, size_t decimals) {
    std::string previous;
    for (size_t guard = 10; guard <= 160 && decimals + guard <= engine::kMaxPrecision; guard *= 2) {
        const size_t work = decimals + guard;
        const std::string left = complexDecimals(x, work), right = complexDecimals(y, work);
        if (left.empty() || right.empty()) return elementary::kPiTooShort;
        WorkingEngine engine(int32_t(work), 0);
        const std::string value = numericBinaryOp(engine, {std::string(1, op), right, left});
        if (endsEvaluation(value)) return value;
        std::string shown;
        roundedOnce(value, decimals, work, -std::numeric_limits<double>::infinity(), shown);
        if (shown == previous) break;
        previous = std::move(shown);
    }
    return previous;
}

bool complexProduct(const Complex &x, const Complex &y, Complex &z) {
    Sum ac, bd, ad, bc;
    return product(x.re, y.re, ac) && product(x.im, y.im, bd) && product(x.re, y.im, ad) &&
           product(x.im, y.re, bc) && sum(ac, bd, true, z.re) && sum(ad, bc, false, z.im);
}

// x / y by the conjugate of y: exact when |y|^2 is a single term. `zero` for y = 0.
bool complexQuotient(const Complex &x, const Complex &y, Complex &z, bool &zero) {
    Sum cc, dd, norm;
    if (!product(y.re, y.re, cc) || !product(y.im, y.im, dd) || !sum(cc, dd, false, norm)) return false;
    zero = norm.empty();
    RadicalTerm inverse;
    Complex numerator;
    if (zero || norm.size() > 1 || !reciprocal(norm[0], inverse) ||
        !complexProduct(x, {y.re, negatedSum(y.im)}, numerator))
        return false;
    return product(numerator.re, Sum{inverse}, z.re) && product(numerator.im, Sum{inverse}, z.im);
}

// The principal square root of a + bi where a, b and |z| are rational:
// sqrt((|z| + a)/2) + i sign(b) sqrt((|z| - a)/2), each the root of a fraction.
bool complexSquareRoot(const Complex &x, Complex &z) {
    if (!isRational(x.re) || !isRational(x.im)) return false;
    Sum aa, bb, norm, modulus;
    if (!product(x.re, x.re, aa) || !product(x.im, x.im, bb) || !sum(aa, bb, false, norm) ||
        !power(norm, 1, 2, modulus) || !isRational(modulus))
        return false;
    RadicalTerm half;
    half.d = nat::from_u64(2);
    Sum reSquared, imSquared, r, i;
    if (!sum(modulus, x.re, false, r) || !sum(modulus, x.re, true, i) || !product(r, Sum{half}, reSquared) ||
        !product(i, Sum{half}, imSquared) || !power(reSquared, 1, 2, z.re) || !power(imSquared, 1, 2, z.im))
        return false;
    if (!x.im.empty() && x.im[0].negative) z.im = negatedSum(z.im);
    return true;
}

// About the digits of the two parts of a power of x by n, which together hold what a power's
// digits may: each factor x adds its denominators' digits to a part's denominator and, with
// its largest term's numerator and the count of its terms, to the part's numerator.
double powerDigits(const Complex &x, uint64_t n) {
    double perFactor = 0, largest = 0;
    size_t terms = 0;
    for (const Sum *part : {&x.re, &x.im})
        for (const RadicalTerm &t : *part) {
            perFactor += 2 * log10Of(t.d);
            largest = std::max(largest, log10Of(t.n) + log10Of(t.R));
            terms++;
        }
    perFactor += largest + std::log10(double(std::max<size_t>(terms, 1)));
    return 2 * perFactor * double(n);
}

bool rationalParts(const Complex &z) {
    return std::all_of(z.re.begin(), z.re.end(), [](const RadicalTerm &t) { return t.rational(); }) &&
           std::all_of(z.im.begin(), z.im.end(), [](const RadicalTerm &t) { return t.rational(); });
}

bool complexPower(const Complex &x, int64_t k, Complex &z) {
    const uint64_t n = k < 0 ? uint64_t(-(k + 1)) + 1 : uint64_t(k);
    // a power past the fractions' longest bound is refused before its squarings are computed
    if (powerDigits(x, n) > kMaxRationalDigits) return false;
    Complex r{{RadicalTerm{}}, {}}, base = x;
    for (uint64_t e = n; e > 0; e >>= 1) {
        if (e & 1 && !complexProduct(r, base, r)) return false;
        if (e > 1 && !complexProduct(base, base, base)) return false;
    }
    if (k >= 0) {
        z = r;
        return true;
    }
    bool zero = false;
    return complexQuotient({{RadicalTerm{}}, {}}, r, z, zero);
}

// Whether a sum is zero: like terms are collected, and distinct roots are told apart by decimals.
bool isZeroSum(const Sum &s) {
    if (s.size() <= 1) return s.empty();
    const std::string value = differenceSign(s);
    return value.find_first_not_of("-0.") == std::string::npos;
}

// x op y exactly, or false when no text holds the value (the caller computes it in decimals).
// A division by zero and a comparison that has no answer are written into `out` at once.
// `tooLong` marks a failed step that, on parts that are fractions, failed only for its length.
bool exactComplexStep(BigNumber &bn, char op, const Complex &x, const Complex &y, Complex &z, std::string &out,
                      bool &tooLong) {
    tooLong = false;
    switch (op) {
    case '+':
    case '-':
        tooLong = !(sum(x.re, y.re, op == '-', z.re) && sum(x.im, y.im, op == '-', z.im));
        return !tooLong;
    case '*':
        tooLong = !complexProduct(x, y, z);
        return !tooLong;
    case '/': {
        bool zero = false;
        if (complexQuotient(x, y, z, zero)) return true;
        if (zero) out = fr_division(bn, "1", "0");
        tooLong = !zero;
        return false;
    }
    case '^': {
        // a rational exponent: a whole power, or the square root of a power
        if (!y.im.empty() || !isRational(y.re)) return false;
        if (y.re.empty()) {
            out = "1";
            return false;
        }
        const RadicalTerm &e = y.re[0];
        int64_t u;
        if (!checkedInt64(nat::to_decimal(e.n, 1), 0, kMaxComplexExponent, u)) return false;
        if (e.negative) u = -u;
        Complex root;
        if (!isOne(e.d) && !(e.d == nat::from_u64(2) && complexSquareRoot(x, root))) return false;
        tooLong = !complexPower(isOne(e.d) ? x : root, u, z);
        return !tooLong;
    }
    case '~': {
        Complex d;
        if (!sum(x.re, y.re, true, d.re) || !sum(x.im, y.im, true, d.im)) return false;
        out = isZeroSum(d.re) && isZeroSum(d.im) ? "1" : "0";
        return false;
    }
    default:  // "<", ">": only real values have an order
        out = complexOperatorMessage(std::string(1, op));
        return false;
    }
}

}  // namespace

bool complexStep(BigNumber &bn, const std::string &op, const std::string &a, const std::string &b, std::string &out,
                 bool &approximated) {
    const FractionBound bound(bn.getMode() & kFractionBit);
    if (op.size() != 1 || std::string_view("+-*/^~<>").find(op[0]) == std::string_view::npos) return false;
    // A negative number to a power of denominator 2 has an imaginary root: (-4)^(1/2) is 2i, as
    // sqrt(-4) is. (The texts are looked at first: most powers are no such step.)
    const bool negativeRoot = op == "^" && engine::startsWith(a, '-') && b.size() > 2 && b.ends_with("|2");
    if (!negativeRoot && a.find('i') == std::string::npos && b.find('i') == std::string::npos) return false;
    Complex x, y, z;
    bool imaginary = false;
    if (!readOperand(bn, a, x, imaginary) || !readOperand(bn, b, y, imaginary)) return false;
    if (!imaginary && !(negativeRoot && x.re.size() == 1 && y.re.size() == 1 && y.re[0].rational())) return false;
    approximated = false;
    out.clear();
    bool tooLong = false;
    if (exactComplexStep(bn, op[0], x, y, z, out, tooLong)) {
        out = complexText(z);
        return true;
    }
    if (!out.empty()) return true;
    // Parts that are fractions are past the powers' digits: their refusal, not decimals that
    // keep nothing of the smaller part ((1|3)^1400000+i squared was -1.00000000).
    if (tooLong && (bn.getMode() & kFractionBit) && rationalParts(x) && rationalParts(y)) {
        out = kPowerTooBig;
        return true;
    }
    approximated = true;
    size_t p;
    if (!engine::precisionDecimals(bn.getPrecision(), p)) {
        out = engine::precisionMessage("power");
        return true;
    }
    out = complexDecimalStep(op[0], x, y, p);
    return true;
}

bool step(BigNumber &bn, const std::string &op, const std::string &a, const std::string &b, std::string &out,
          bool &approximated) {
    const FractionBound bound(bn.getMode() & kFractionBit);
    if (op.size() != 1 || std::string_view("+-*/^~<>").find(op[0]) == std::string_view::npos) return false;
    if (complexStep(bn, op, a, b, out, approximated)) return true;
    Sum x, y;
    // Two fractions are the fraction arithmetic's; a power that is a fraction (1^(1|3)) is not.
    const bool comparison = std::string_view("~<>").find(op[0]) != std::string_view::npos;
    if (plainFraction(a) && plainFraction(b)) return false;
    const Reading how{comparison, false};
    const bool readA = readSum(a, x, how), readB = readA && readSum(b, y, how);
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

bool realStep(BigNumber &bn, char op, const std::string &a, const std::string &b, std::string &out,
              bool &approximated) {
    const FractionBound bound(bn.getMode() & kFractionBit);
    const Reading how{false, bn.exactLine().piAsText};
    // In fraction mode the exact sines write their quotients with "/" ("(1/2)", "sqrt(3)/2").
    const bool slash = bn.getMode() & kFractionBit;
    auto exactText = [&](const std::string &t) {
        return t.find('|') != std::string::npos || t.find("sqrt") != std::string::npos ||
               (slash && t.find('/') != std::string::npos) || (how.pi && t.find("pi") != std::string::npos);
    };
    if (std::string_view("+-*/^~<>").find(op) == std::string_view::npos) return false;
    // A complex number with exact parts is computed on exactly, as in fraction mode every one
    // is; one of decimals is the numerical arithmetic's.
    auto exactComplex = [&](const std::string &t) { return t.find('i') != std::string::npos && exactText(t); };
    if (((bn.getMode() & kFractionBit) || exactComplex(a) || exactComplex(b)) &&
        complexStep(bn, std::string(1, op), a, b, out, approximated))
        return true;
    if (!exactText(a) && !exactText(b)) return false;
    // A decimal is the fraction it writes.
    auto asFraction = [&](const std::string &t) {
        return isRealNumber(t) && t.find('.') != std::string::npos ? decimal_to_fraction(bn, t) : t;
    };
    Sum x, y;
    if (!readSum(asFraction(a), x, how) || !readSum(asFraction(b), y, how)) return false;
    valueStep(bn, op, x, y, out, approximated);
    return true;
}

std::string canonicalText(const std::string &text) {
    Sum s;
    if (!readSum(text, s, Reading{})) return "";
    return sumText(s);
}

bool holdsRootOfSum(std::string_view text) {
    for (size_t at = text.find("sqrt"); at != std::string_view::npos; at = text.find("sqrt", at + 4)) {
        const size_t open = text.find('(', at);
        if (open == std::string_view::npos) return false;
        size_t end = open + 1;
        while (end < text.size() && engine::isDigit(text[end])) end++;
        if (end == open + 1 || end == text.size() || (text[end] != ')' && text[end] != ',')) return true;
    }
    return false;
}

bool piAngle(const std::string &text, std::string &angle) {
    if (text.find("pi") == std::string::npos) return false;
    Sum s;
    if (!readSum(text, s, Reading{false, true}) || s.size() != 1 || s[0].Q != 1 || s[0].pi != 1) return false;
    const RadicalTerm &t = s[0];
    angle = (t.negative ? "-" : "") + nat::to_decimal(t.n, 1) + "/" + nat::to_decimal(t.d, 1) + "pi";
    return true;
}

}  // namespace radicals

bool isComplexNumberText(const std::string &text) {
    if (text.find('i') == std::string::npos) return false;
    // a text of the longest parts that any mode computes on is one
    const radicals::FractionBound bound(true);
    WorkingEngine bn;
    radicals::Complex z;
    bool imaginary = false;
    return radicals::readComplex(bn, text, z, imaginary) && imaginary;
}

bool exactTextStep(BigNumber &bn, char op, const std::string &a, const std::string &b) {
    std::string value;
    bool approximated = false;
    if (!radicals::realStep(bn, op, a, b, value, approximated)) {
        // A root of a sum (the exact sine of pi/5) is no text these steps compute with: a step
        // on it in fraction mode leaves the exact values.
        if ((bn.getMode() & kFractionBit) && (radicals::holdsRootOfSum(a) || radicals::holdsRootOfSum(b)))
            bn.noteFractionApproximated();
        return false;
    }
    if (approximated) bn.noteFractionApproximated();
    bn.getResult() = std::move(value);
    return true;
}
