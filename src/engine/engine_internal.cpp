#include "engine/engine_internal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BigNumber.h"
#include "tools.h"

namespace engine {

bool precisionDecimals(int32_t precision, size_t &decimals) {
    decimals = precision > 0 ? size_t(precision) : 0;
    return decimals <= kMaxPrecision;
}

std::string precisionMessage(const std::string &member) {
    return "Error> " + member + " is computed to at most " + decimalText(kMaxPrecision) + " decimals.";
}

bool isZeroValue(std::string_view t) {
    std::string_view u = unsignedPart(t);
    size_t bar = u.find_first_of("|/");
    std::string_view numerator = u.substr(0, bar);
    if (bar != std::string_view::npos) {
        std::string_view denominator = u.substr(bar + 1);
        bool nonzero = denominator.find_first_not_of('0') != std::string_view::npos;
        if (!nonzero || !allDigits(denominator)) return false;
    }
    size_t point = numerator.find('.');
    std::string_view whole = numerator.substr(0, point);
    std::string_view decimals = point == std::string_view::npos ? std::string_view() : numerator.substr(point + 1);
    if (whole.empty() && decimals.empty()) return false;
    if (bar != std::string_view::npos && point != std::string_view::npos) return false;
    return whole.find_first_not_of('0') == std::string_view::npos &&
           decimals.find_first_not_of('0') == std::string_view::npos;
}

bool isSpecialWord(std::string_view t) {
    std::string_view u = unsignedPart(t);
    return u == "Inf" || u == "NaN" || u == "\xE2\x88\x9E" || t == "undefined";
}

int compareMagnitude(std::string_view a, std::string_view b) {
    size_t pa = std::min(a.find('.'), a.size()), pb = std::min(b.find('.'), b.size());
    std::string_view ia = a.substr(0, pa), ib = b.substr(0, pb);
    ia.remove_prefix(std::min(ia.find_first_not_of('0'), ia.size()));
    ib.remove_prefix(std::min(ib.find_first_not_of('0'), ib.size()));
    if (ia.size() != ib.size()) return ia.size() < ib.size() ? -1 : 1;
    if (int c = ia.compare(ib)) return c < 0 ? -1 : 1;
    std::string_view fa = pa < a.size() ? a.substr(pa + 1) : std::string_view();
    std::string_view fb = pb < b.size() ? b.substr(pb + 1) : std::string_view();
    for (size_t i = 0; i < std::max(fa.size(), fb.size()); i++) {
        char x = i < fa.size() ? fa[i] : '0', y = i < fb.size() ? fb[i] : '0';
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

std::vector<std::string> splitTerms(const std::string &text) {
    std::string t = startsWith(text, '+') || startsWith(text, '-') ? text : "+" + text;
    std::vector<std::string> terms;
    size_t start = 0;
    long depth = 0;
    for (size_t i = 0; i < t.size(); i++) {
        char c = t[i];
        if (c == '(') depth++;
        else if (c == ')') depth--;
        else if ((c == '+' || c == '-') && i >= 1 && depth < 1) {
            terms.push_back(t.substr(start, i - start));
            start = i;
        }
    }
    terms.push_back(t.substr(start));
    return terms;
}

std::string scaledDigits(const std::string &unsignedReal, size_t &decimals) {
    std::string t = unsignedReal;
    size_t p = t.find('.');
    decimals = 0;
    if (p != std::string::npos) {
        decimals = t.size() - p - 1;
        t.erase(p, 1);
    }
    return BigNumber::stripLeadingZeros(t);
}

double log10Magnitude(std::string_view text) {
    std::string_view u = unsignedPart(text);
    size_t point = u.find('.');
    std::string_view whole = u.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : u.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || !allDigits(whole) || !allDigits(fraction))
        return std::numeric_limits<double>::quiet_NaN();
    // The first significant digits as a number, and the power of ten of the last of them.
    constexpr size_t kTaken = 17;
    auto leading = [](std::string_view digits, double scaleOfFirst) {
        double lead = 0;
        for (char c : digits) lead = lead * 10 + (c - '0');
        return std::log10(lead) + scaleOfFirst - double(digits.size() - 1);
    };
    size_t first = whole.find_first_not_of('0');
    if (first != std::string_view::npos) {
        std::string digits(whole.substr(first, kTaken));
        if (digits.size() < kTaken) digits += fraction.substr(0, kTaken - digits.size());
        return leading(digits, double(whole.size() - first - 1));
    }
    size_t f = fraction.find_first_not_of('0');
    if (f == std::string_view::npos) return -std::numeric_limits<double>::infinity();
    return leading(fraction.substr(f, kTaken), -double(f + 1));
}

namespace {

bool mayCarryError(std::string_view t) { return !isIntegerText(t); }

constexpr double kNone = -std::numeric_limits<double>::infinity();

// The value of an exponent text (an integer, a decimal or a fraction n|d or n/d), roughly;
// NaN for other texts.
double roughValue(std::string_view t) {
    size_t bar = t.find_first_of("|/");
    if (bar != std::string_view::npos) return roughValue(t.substr(0, bar)) / roughValue(t.substr(bar + 1));
    double digits = log10Magnitude(t);
    if (std::isnan(digits)) return digits;
    double magnitude = std::pow(10.0, digits);
    return !t.empty() && t[0] == '-' ? -magnitude : magnitude;
}

}  // namespace

double productMagnification(std::string_view a, std::string_view b) {
    double digits = kNone;
    if (mayCarryError(a)) digits = log10Magnitude(b);
    if (mayCarryError(b)) digits = std::max(digits, log10Magnitude(a));
    return digits;
}

double quotientMagnification(std::string_view dividend, std::string_view divisor) {
    double b = log10Magnitude(divisor), digits = kNone;
    if (mayCarryError(dividend)) digits = -b;
    if (mayCarryError(divisor)) digits = std::max(digits, log10Magnitude(dividend) - 2 * b);
    return digits;
}

// d(a^y) = y a^(y-1) da + a^y ln a dy.
double powerMagnification(std::string_view base, std::string_view exponent) {
    double a = log10Magnitude(base), y = roughValue(exponent), digits = kNone;
    if (!std::isfinite(a) || !std::isfinite(y) || y == 0) return kNone;
    if (mayCarryError(base)) digits = std::log10(std::fabs(y)) + (y - 1) * a;
    if (mayCarryError(exponent) && a != 0)
        digits = std::max(digits, y * a + std::log10(std::fabs(a) * std::log(10.0)));
    return digits;
}

// d(x^(1/n)) = x^(1/n - 1) / n dx.
double rootMagnification(std::string_view radicand, double degree) {
    if (!mayCarryError(radicand) || degree < 1) return kNone;
    return (1 / degree - 1) * log10Magnitude(radicand) - std::log10(degree);
}

std::string cutDecimals(const std::string &text, size_t places) {
    size_t point = text.find('.');
    if (point == std::string::npos || text.size() <= point + 1 + places) return text;
    return text.substr(0, point + 1 + places);
}

}  // namespace engine

int64_t precisionCap() { return int64_t(engine::kMaxPrecision); }
