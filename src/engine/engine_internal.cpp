/*
 * Inspects number texts for the engine without building big numbers: precision limits, zero and
 * special-word tests, magnitude comparison, splitting sums into signed terms and a double estimate
 * of log10. Several helpers read only the unsigned part of their text.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BigNumber.h"
#include "engine/number_text.h"
#include "tools.h"

namespace engine {

bool precisionDecimals(int32_t precision, size_t &decimals) {
    // Zero or negative precision counts as zero decimals; the result tells whether the count stays
    // within kMaxPrecision.
    decimals = precision > 0 ? size_t(precision) : 0;
    return decimals <= kMaxPrecision;
}

std::string precisionMessage(const std::string &member) {
    return "Error> " + member + " is computed to at most " + decimalText(kMaxPrecision) + " decimals.";
}

size_t keptDecimals(BigNumber &engine, size_t decimals, double log10Answer) {
    // Decimals grow only while the guard ledger is open and the answer is below 1 in magnitude; a
    // NaN log fails the test and leaves decimals unchanged.
    if (!engine.guardLedger().open || !(log10Answer < 0)) return decimals;
    // Example: log10Answer -3.2 gives more 4, so a requested 10 decimals becomes 14.
    const double more = std::ceil(-log10Answer);
    // as far down as a number of the largest precision reaches: 1/10^100000 keeps its digits
    if (!(more <= double(kMaxPrecision + decimals))) return decimals;
    return decimals + size_t(more);
}

size_t leadingDecimalZeros(std::string_view text) {
    std::string_view u = unsignedPart(text);
    size_t point = u.find('.');
    if (point == std::string_view::npos || u.substr(0, point).find_first_not_of('0') != std::string_view::npos)
        return 0;
    std::string_view decimals = u.substr(point + 1);
    if (!isAllDigits(decimals)) return 0;
    // When every decimal is zero, find gives npos and min returns the decimal count: "0.000" gives
    // 3, "0.0012" gives 2.
    return std::min(decimals.find_first_not_of('0'), decimals.size());
}

bool isZeroValue(std::string_view t) {
    std::string_view u = unsignedPart(t);
    size_t bar = findAnyOf(u, "|/");
    std::string_view numerator = u.substr(0, bar);
    if (bar != std::string_view::npos) {
        std::string_view denominator = u.substr(bar + 1);
        bool nonzero = denominator.find_first_not_of('0') != std::string_view::npos;
        // A fraction is zero only with an all-digit, nonzero denominator, so "0/0" is not zero.
        if (!nonzero || !isAllDigits(denominator)) return false;
    }
    size_t point = numerator.find('.');
    std::string_view whole = numerator.substr(0, point);
    std::string_view decimals = point == std::string_view::npos ? std::string_view() : numerator.substr(point + 1);
    if (whole.empty() && decimals.empty()) return false;
    // A numerator with a point is refused in a fraction: "0.0/3" is not zero though "0/3" is.
    if (bar != std::string_view::npos && point != std::string_view::npos) return false;
    return whole.find_first_not_of('0') == std::string_view::npos &&
           decimals.find_first_not_of('0') == std::string_view::npos;
}

bool isInfinityOrNaN(std::string_view t) {
    std::string_view u = unsignedPart(t);
    return u == "Inf" || u == "NaN" || u == "\xE2\x88\x9E";
}

bool isSpecialWord(std::string_view t) {
    std::string_view u = unsignedPart(t);
    // "undefined" is matched on the whole text, so "-undefined" does not count.
    return u == "Inf" || u == "NaN" || u == "\xE2\x88\x9E" || t == "undefined";
}

bool valueAtNonFinite(std::string_view x, const char *atInfinity, const char *atMinusInfinity, std::string &value) {
    if (!isSpecialWord(x)) return false;
    const std::string_view u = unsignedPart(x);
    if (u == "NaN" || x == "undefined") value = "NaN";
    else value = isNegative(x) ? atMinusInfinity : atInfinity;
    return true;
}

// Whole parts are compared by length after leading zeros, then digit by digit; fractions then
// digit by digit with missing places read as zero, so "012.5" equals "12.50".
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
    // A leading plus makes every term, the first included, start with its sign.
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
        // Example: "12.340" gives decimals 3 and digits "12340", so the value is digits over
        // 10^decimals.
        decimals = t.size() - p - 1;
        t.erase(p, 1);
    }
    return stripLeadingZeros(t);
}

double log10Magnitude(std::string_view text) {
    std::string_view u = unsignedPart(text);
    size_t point = u.find('.');
    std::string_view whole = u.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : u.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || !isAllDigits(whole) || !isAllDigits(fraction))
        return std::numeric_limits<double>::quiet_NaN();
    // The first significant digits as a number, and the power of ten of the last of them.
    constexpr size_t kTaken = 17;
    auto leading = [](std::string_view digits, double scaleOfFirst) {
        double lead = 0;
        for (char c : digits) lead = lead * 10 + (c - '0');
        // Example: digits "123" with scaleOfFirst 2 give log10(123) + 2 - 2, about 2.09.
        return std::log10(lead) + scaleOfFirst - double(digits.size() - 1);
    };
    size_t first = whole.find_first_not_of('0');
    if (first != std::string_view::npos) {
        std::string digits(whole.substr(first, kTaken));
        // Short whole parts are topped up with fraction digits, which continue the same digit run.
        if (digits.size() < kTaken) digits += fraction.substr(0, kTaken - digits.size());
        return leading(digits, double(whole.size() - first - 1));
    }
    size_t f = fraction.find_first_not_of('0');
    // An all-zero value gives minus infinity; malformed text already gave NaN.
    if (f == std::string_view::npos) return -std::numeric_limits<double>::infinity();
    // For "0.00123", f is 2, so the result is log10(123) - 3 - 2, about -2.91.
    return leading(fraction.substr(f, kTaken), -double(f + 1));
}

}  // namespace engine

int64_t precisionCap() { return int64_t(engine::kMaxPrecision); }
