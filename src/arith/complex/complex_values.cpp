// Complex numbers inside real arithmetic: each part is computed by the real operations of
// the engine, so the precision, the rounding and the line's guard digits apply to the parts as
// to any real value.
#include "arith/complex_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "BigNumber.h"
#include "arith_helpers.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "text_helpers.h"
#include "tools.h"

namespace engine {

namespace {

const char *const kTooBig = "Warning> n is too big.";

bool isNumberText(std::string_view t) {
    return isRealNumber(std::string(t)) && t.find_first_of("0123456789") != std::string_view::npos;
}

// One term of a complex text: a real number, or a coefficient (none: 1) followed by "i" or "*i".
bool readTerm(std::string_view term, ComplexText &z, bool &haveReal, bool &haveImaginary) {
    const bool negative = !term.empty() && term[0] == '-';
    if (!term.empty() && (term[0] == '-' || term[0] == '+')) term.remove_prefix(1);
    const std::string sign = negative ? "-" : "";
    if (term.empty() || term.back() != 'i') {
        if (haveReal || !isNumberText(term)) return false;
        haveReal = true;
        z.re = sign + std::string(term);
        return true;
    }
    term.remove_suffix(1);
    if (!term.empty() && term.back() == '*') {
        term.remove_suffix(1);
        if (term.empty()) return false;
    }
    if (haveImaginary || (!term.empty() && !isNumberText(term))) return false;
    haveImaginary = true;
    z.im = sign + (term.empty() ? std::string("1") : std::string(term));
    return true;
}

// log10 of |z|, roughly: of its larger part.
double log10Modulus(const ComplexText &z) {
    const double re = log10Magnitude(z.re), im = log10Magnitude(z.im);
    if (std::isnan(re) || std::isnan(im)) return NAN;
    return std::max(re, im);
}

struct PartArithmetic {
    BigNumber &bn;
    std::string add(const std::string &x, const std::string &y) { return addition(bn, x, y); }
    std::string sub(const std::string &x, const std::string &y) { return real_subtraction(bn, x, y); }
    std::string mul(const std::string &x, const std::string &y) { return multiplication(bn, x, y); }
    std::string div(const std::string &x, const std::string &y) { return real_division(bn, x, y); }

    ComplexText product(const ComplexText &x, const ComplexText &y) {
        return {sub(mul(x.re, y.re), mul(x.im, y.im)), add(mul(x.re, y.im), mul(x.im, y.re))};
    }
    // (a+bi)/(c+di) = ((ac+bd) + (bc-ad)i) / (c^2+d^2); false for the divisor zero.
    bool quotient(const ComplexText &x, const ComplexText &y, ComplexText &q) {
        const std::string norm = add(mul(y.re, y.re), mul(y.im, y.im));
        if (isZeroValue(norm)) return false;
        q.re = div(add(mul(x.re, y.re), mul(x.im, y.im)), norm);
        q.im = div(sub(mul(x.im, y.re), mul(x.re, y.im)), norm);
        return true;
    }
};

// The digits of z^k's two parts written out, about (they may hold together what a real power
// may): each below |z|^k <= (sqrt(2) max(|re|, |im|))^k, with k times the decimals of the longer
// part.
double complexPowerDigits(const ComplexText &z, uint64_t k) {
    double lead = std::max(log10Magnitude(z.re), log10Magnitude(z.im));  // NaN for a text that is no number
    if (std::isnan(lead)) return double(z.re.size() + z.im.size()) * double(k);
    auto decimals = [](const std::string &t) {
        const size_t point = t.find('.');
        return point == std::string::npos ? 0 : t.size() - point - 1;
    };
    const double whole = std::isfinite(lead) ? std::max(0.0, double(k) * (lead + std::log10(2.0) / 2)) + 1 : 1;
    return 2 * (whole + double(k) * double(std::max(decimals(z.re), decimals(z.im))));
}

// z^n by squaring; a negative n is the reciprocal of z^|n|.
std::string complexPower(PartArithmetic &p, const ComplexText &z, int64_t n) {
    const uint64_t k = n < 0 ? uint64_t(-(n + 1)) + 1 : uint64_t(n);
    if (complexPowerDigits(z, k) > kMaxPowerDigits) return kTooBig;
    ComplexText r{"1", "0"}, base = z;
    for (uint64_t e = k; e > 0; e >>= 1) {
        if (e & 1) r = p.product(r, base);
        if (e > 1) base = p.product(base, base);
    }
    if (n >= 0) return complexTextOf(r);
    ComplexText q;
    if (!p.quotient(ComplexText{"1", "0"}, r, q)) return p.div("1", "0");
    return complexTextOf(q);
}

}  // namespace

bool readComplexText(std::string_view text, ComplexText &z) {
    while (enclosedInBrackets(text)) text = text.substr(1, text.size() - 2);
    if (text.find('i') == std::string_view::npos) return false;
    z = {"0", "0"};
    bool haveReal = false, haveImaginary = false;
    size_t start = 0;
    for (size_t i = 1; i <= text.size(); i++) {
        if (i < text.size() && text[i] != '+' && text[i] != '-') continue;
        if (!readTerm(text.substr(start, i - start), z, haveReal, haveImaginary)) return false;
        start = i;
    }
    return haveImaginary;
}

std::string complexTextOf(const ComplexText &z) {
    if (isZeroValue(z.im)) return z.re;
    std::string im = z.im == "1" ? "" : z.im == "-1" ? "-" : z.im;
    if (!im.empty() && im[0] == '+') im.erase(0, 1);
    if (isZeroValue(z.re)) return im + "i";
    return z.re + (isNegative(im) ? "" : "+") + im + "i";
}

bool complexStep(BigNumber &bn, char op, const std::string &a, const std::string &b, std::string &out,
                 double &magnification) {
    ComplexText x, y;
    const bool complexA = readComplexText(a, x), complexB = op != '^' && readComplexText(b, y);
    if (!complexA && !complexB) return false;
    if (!complexA) {
        if (!isNumberText(a)) return false;
        x = {a, "0"};
    }
    PartArithmetic p{bn};
    magnification = NAN;
    if (op == '^') {
        int64_t n;
        if (!checkedInt64(b, INT64_MIN, INT64_MAX, n)) return false;
        magnification = std::log10(std::fabs(double(n))) + double(n - 1) * log10Modulus(x);
        out = complexPower(p, x, n);
        return true;
    }
    if (!complexB) {
        if (!isNumberText(b)) return false;
        y = {b, "0"};
    }
    switch (op) {
    case '+':
        out = complexTextOf({p.add(x.re, y.re), p.add(x.im, y.im)});
        break;
    case '-':
        out = complexTextOf({p.sub(x.re, y.re), p.sub(x.im, y.im)});
        break;
    case '*':
        magnification = std::max(log10Modulus(x), log10Modulus(y));
        out = complexTextOf(p.product(x, y));
        break;
    case '/': {
        const double divisor = log10Modulus(y);
        magnification = std::max(-divisor, log10Modulus(x) - 2 * divisor);
        ComplexText q;
        out = p.quotient(x, y, q) ? complexTextOf(q) : p.div("1", "0");
        break;
    }
    default:
        return false;
    }
    return true;
}

}  // namespace engine
