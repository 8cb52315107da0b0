// Square roots and roots of higher degree: decimal roots to the precision, simplified
// radicals (m*sqrt(n), a*sqrtn(b, n)) and the roots of negative numbers.
//
// The decimal roots are those of the long-hand method, one digit per group of n digits:
// p + 1 decimals of the root of the argument's first n(p + 1) decimals, the extra digit
// rounding half up. That is floor(N^(1/n)) with N = trunc(x * 10^(n(p+1))), found here by
// Newton's iteration on machine words (the same digits, far fewer steps).
#include "BigNumber.h"
#include "arith_helpers.h"
#include "arith/arithmetic.h"
#include "arith/complex_values.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "nat/nat.h"
#include "nat/scaled_root.h"
#include "factoring/factor_search.h"
#include "realfn/real_functions.h"
#include "tools.h"

using namespace engine;

namespace {

const char *const kDegreeError = "Error> the degree of a root must be at least 1.";
// Above this degree the root comes from the logarithm: the digit method raises its
// estimates to powers of n (p + 1) digits, which costs seconds where the logarithm takes
// milliseconds. The digits are the same while the argument has fewer than n (p + 1)
// decimals: none is cut off, and no root of it lies halfway between two answers (such a
// root ends in 5 at decimal p + 1, so its n-th power has exactly n (p + 1) decimals).
constexpr int64_t kMaxDigitMethodDegree = 32;

bool digitMethodFor(const std::string &x, int64_t n, size_t p) {
    size_t point = x.find('.');
    size_t decimals = point == std::string::npos ? 0 : x.size() - point - 1;
    return n <= kMaxDigitMethodDegree || decimals / (p + 1) >= uint64_t(n);
}

// An unsigned real-number text with at least one digit; a '+' is dropped.
bool radicand(const std::string &x, std::string &out) {
    out = startsWith(x, '+') ? x.substr(1) : x;
    return isRealNumber(out) && !isNegative(out) && out.find_first_of("0123456789") != std::string::npos;
}

bool isZeroText(const std::string &t) { return t.find_first_not_of("0.") == std::string::npos; }

// The root digits with p decimals, rounded half up on the (p+1)-th; `exact` tells whether
// they are the root itself.
std::string digitRoot(const std::string &x, uint64_t n, size_t p, bool &exact) {
    size_t point = x.find('.');
    std::string I = x.substr(0, point), F = point == std::string::npos ? "" : x.substr(point + 1);
    size_t want = size_t(n) * (p + 1);
    bool cutZerosOnly = F.size() <= want || F.find_first_not_of('0', want) == std::string::npos;
    // cut to the digits the method brings down; the zeros padding it out to them are counted,
    // not written
    const size_t padding = want - std::min(want, F.size());
    F.resize(want - padding);
    // N = D 10^z with D the digits up to the last non-zero one: a short argument's radicand is
    // mostly the zeros brought down
    std::string D = I + F;
    const size_t trailing = D.size() - std::min(D.size(), D.find_last_not_of('0') + 1);
    D.resize(D.size() - trailing);
    const size_t z = trailing + padding;
    const nat::Nat d = nat::from_decimal(D);
    nat::Nat R = nat::root_scaled(d, z, n);
    nat::Nat q;
    nat::Limb last = nat::divmod_small(R, 10, q);
    exact = cutZerosOnly && last == 0 && nat::pow(R, n) == nat::shift_decimal(d, z);
    if (last >= 5) nat::add_small(q, 1);
    std::string digits = nat::to_decimal(q, p + 1);
    if (p > 0) digits.insert(digits.size() - p, 1, '.');
    return digits;
}

std::string zeroWithDecimals(size_t p) { return p > 0 ? "0." + std::string(p, '0') : "0"; }

}  // namespace

std::string &sqrtDigitPairs(BigNumber &bn, const std::string &x) {
    std::string r;
    if (!radicand(x, r)) return bn.getResult() = "NaN";
    size_t p;
    if (!precisionDecimals(bn.getPrecision(), p)) return bn.getResult() = precisionMessage("sqrt");
    p = keptDecimals(bn, p, log10Magnitude(r) / 2 - 1);
    bool exact;
    bn.getResult() = digitRoot(r, 2, p, exact);
    exact ? bn.noteShownToPrecision() : bn.noteRounding();
    return bn.getResult();
}

std::string &nthRootNumeric(BigNumber &bn, const std::string &x, int64_t n) {
    if (n < 1) return bn.getResult() = kDegreeError;
    std::string r;
    if (!radicand(x, r)) return bn.getResult() = "NaN";
    // An exact power written as one group of digits comes back as an integer.
    if (r.find('.') == std::string::npos && r.size() <= uint64_t(n) && !isZeroText(r)) {
        nat::Nat v = nat::from_decimal(r), c = nat::root(v, uint64_t(n));
        if (nat::pow(c, uint64_t(n)) == v) return bn.getResult() = nat::to_decimal(c);
    }
    size_t p;
    if (!precisionDecimals(bn.getPrecision(), p)) return bn.getResult() = precisionMessage("sqrtn");
    if (isZeroText(r)) return bn.getResult() = zeroWithDecimals(p);
    p = keptDecimals(bn, p, log10Magnitude(r) / double(n) - 1);
    if (digitMethodFor(r, n, p)) {
        bool exact;
        bn.getResult() = digitRoot(r, uint64_t(n), p, exact);
        exact ? bn.noteShownToPrecision() : bn.noteRounding();
        return bn.getResult();
    }
    std::string out;
    realfn::powRational(r, nat::Nat{1}, nat::from_u64(uint64_t(n)), p, 1e9, out);
    bn.noteRounding();
    return bn.getResult() = out;
}

// m*sqrt(n) (degree 2) or a*sqrtn(b, n) of an integer text, from its factorisation.
std::string simplifyIntegerRoot(BigNumber &, const std::string &m, int64_t n) {
    std::string digits = stripLeadingZeros(m);
    if (digits.empty() || isZeroText(digits)) return "0";
    // A brief search: a cofactor it cannot split stays whole under the root, which leaves
    // the radical less simplified, never wrong.
    ntheory::Factorisation f = ntheory::factorise(nat::from_decimal(digits), ntheory::kBriefEffort);
    std::map<std::string, int32_t> table;
    for (const auto &[p, e] : f.powers) table[nat::to_decimal(p)] += int32_t(e);
    for (const auto &c : f.unsplit) table[nat::to_decimal(c)]++;
    nat::Nat outside{1}, inside{1};
    bool insideIsOne = true;  // the inside text stays "1" without any factor left in
    for (auto &[prime, k] : table) {
        nat::Nat p = nat::from_decimal(prime);
        outside = nat::mul(outside, nat::pow(p, uint64_t(k / n)));
        if (k % n) {
            inside = nat::mul(inside, nat::pow(p, uint64_t(k % n)));
            insideIsOne = false;
        }
    }
    std::string a = nat::to_decimal(outside, 1);
    if (insideIsOne) return a;
    std::string b = nat::to_decimal(inside, 1);
    std::string radical = n == 2 ? "sqrt(" + b + ")" : "sqrtn(" + b + ", " + int64ToString(n) + ")";
    if (a == "1" && b == "1") return "1";
    if (a == "1") return radical;
    if (b == "1") return a;
    return a + "*" + radical;
}

static std::string joinRootFraction(const std::string &N, const std::string &D) {
    if (D == "1") return N;
    if (D.find('*') == std::string::npos) return N + "|" + D;
    return N + "|(" + D + ")";
}

std::string &simplifySqrt(BigNumber &bn, const std::string &x) {
    bool negative = isNegative(x);
    std::string y = startsWith(x, '-') || startsWith(x, '+') ? x.substr(1) : x;
    if (x == "0") return bn.getResult() = "0";
    std::string num, den;
    if (isAllDigits(y)) {
        std::string r = simplifyIntegerRoot(bn, y, 2);
        return bn.getResult() = negative && r != "0" ? r + "i" : r;
    }
    if (isRealNumber(y)) {
        std::string f = decimal_to_fraction(bn, y);
        splitFraction(f, num, den);
    } else if (!splitFraction(y, num, den) || num.empty() || den.empty()) {
        std::string s = enclosedInBrackets(y) ? "sqrt" + y : "sqrt(" + y + ")";
        return bn.getResult() = negative ? s + "i" : s;
    }
    std::string N = simplifyIntegerRoot(bn, std::string(unsignedPart(num)), 2);
    if (N == "0") return bn.getResult() = "0";  // a zero numerator: the root is zero
    std::string D = simplifyIntegerRoot(bn, den, 2);
    return bn.getResult() = joinRootFraction(N, D);
}

std::string &sqrt_signed(BigNumber &bn, const std::string &x, bool exact) {
    // the root of -Inf is an infinity of no direction, as its power 1/2 is
    if (std::string limit; valueAtNonFinite(x, "Inf", "Inf", limit)) return bn.getResult() = limit;
    // so is the root of a fraction over zero, the quotient's value (the root of 1|0 is no 1|0)
    if (std::string n, d; x.find_first_of("/|") != std::string::npos && splitFraction(x, n, d) && isZeroValue(d))
        return bn.getResult() = isZeroValue(n) ? "NaN" : "Inf";
    // A complex number's principal root: the value of its power 1/2.
    if (ComplexText z; !isRealNumber(x) && readComplexText(x, z)) return power(bn, x, "1|2");
    Operation op(bn, Step::Root, x, "2");
    bool negative = isNegative(x);
    std::string y = negative ? x.substr(1) : x;
    std::string root = (bn.getMode() & kFractionBit) || exact ? simplifySqrt(bn, y) : sqrtDigitPairs(bn, y);
    return bn.getResult() = negative ? root + "*i" : root;
}

std::string &simplifySqrtn(BigNumber &bn, const std::string &x0, int64_t n) {
    if (n < 1) return bn.getResult() = kDegreeError;
    if (x0 == "0") return bn.getResult() = "0";
    // A decimal is written as its fraction first: there is nothing to factorise in 2.5.
    std::string x = isDecimal(x0) && !isNegative(x0) ? decimal_to_fraction(bn, x0) : x0;
    size_t bar = x.find('|');
    if (bar == std::string::npos || bar + 1 >= x.size()) bar = x.find('/');
    if (bar != std::string::npos && bar + 1 >= x.size()) bar = std::string::npos;
    std::string num = bar == std::string::npos ? x : x.substr(0, bar);
    std::string den = bar == std::string::npos ? "1" : x.substr(bar + 1);
    if (!isAllDigits(num) || !isAllDigits(den) || num.empty() || den.empty())
        return bn.getResult() = "sqrtn(" + x0 + ", " + int64ToString(n) + ")";
    if (bar == std::string::npos) return bn.getResult() = simplifyIntegerRoot(bn, num, n);
    std::string g = gcd(bn, num, den);
    if (isAllDigits(g) && !isZeroText(g)) {
        num = int_quotient(bn, num, g);
        den = int_quotient(bn, den, g);
    }
    std::string N = simplifyIntegerRoot(bn, num, n);
    if (N == "0") return bn.getResult() = "0";
    return bn.getResult() = joinRootFraction(N, simplifyIntegerRoot(bn, den, n));
}

std::string turnFactorText(int64_t k, int64_t n) {
    if (n < 1 || n > INT64_MAX / 2) return "";
    const int64_t turn = k % (2 * n), steps = turn < 0 ? -turn : turn;
    const std::string ns = int64ToString(n), angle = (steps == 1 ? "" : int64ToString(steps) + "*") + "pi/" + ns;
    return "(cos(" + angle + ")" + (turn < 0 ? "-" : "+") + "i*sin(" + angle + "))";
}

std::string &complexRootsText(BigNumber &bn, const std::string &x, int64_t n, bool exact) {
    const std::string degree = int64ToString(n);
    Operation op(bn, Step::Root, x, degree);
    if (n < 1) return bn.getResult() = kDegreeError;
    bool simplified = (bn.getMode() & kFractionBit) || exact;
    auto rootOf = [&](const std::string &y) -> std::string {
        return simplified ? simplifySqrtn(bn, y, n) : nthRootNumeric(bn, y, n);
    };
    if (isNegative(x)) {
        std::string y = x.substr(1);
        if (n % 2 == 1) return bn.getResult() = "-" + rootOf(y);
        std::string ns = int64ToString(n);
        bn.outStream << "it is equal to Sqrtn(" << y << ", " << ns << ")*(cos(pi/" << ns << ")+i*sin(pi/" << ns
                  << "))" << std::endl
                  << std::endl;
        std::string r = rootOf(y);
        if (n == 2) return bn.getResult() = r == "1" ? "i" : r + "i";
        return bn.getResult() = r + "*" + turnFactorText(1, n);
    }
    return bn.getResult() = rootOf(startsWith(x, '+') ? x.substr(1) : x);
}
