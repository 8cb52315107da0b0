// Angle texts: the pi and degree forms, degrees as a reduced fraction of pi, and the whole
// turns of an angle in radians.
#include "BigNumber.h"
#include "angle_text.h"
#include "elementary/elementary.h"
#include "realfn/elementary_common.h"
#include "engine/engine.h"
#include "globals.h"
#include "nat/nat.h"

using namespace engine;

namespace angles {
namespace {

// Reads an optional sign and a run of digits from `at`; false when there is no digit.
size_t digitRun(const std::string &t, size_t at) {
    size_t end = at;
    while (end < t.size() && isDigit(t[end])) end++;
    return end - at;
}

std::string signAt(const std::string &t, size_t &at) {
    if (at < t.size() && (t[at] == '+' || t[at] == '-')) return std::string(1, t[at++]);
    return "";
}

bool endsWithAt(const std::string &t, size_t at, const char *tail) { return t.compare(at, std::string::npos, tail) == 0; }

}  // namespace

bool matchPiAngle(const std::string &t, PiAngle &out) {
    size_t at = 0;
    out.sign = signAt(t, at);
    size_t n = digitRun(t, at);
    if (n == 0) return false;
    out.numerator = t.substr(at, n);
    at += n;
    out.denominator.clear();
    if (at < t.size() && (t[at] == '/' || t[at] == '|' || t[at] == '.')) {
        out.form = t[at] == '.' ? PiAngle::Decimal : PiAngle::Fraction;
        size_t m = digitRun(t, ++at);
        if (m == 0) return false;
        out.denominator = t.substr(at, m);
        at += m;
    } else {
        out.form = PiAngle::Whole;
    }
    return endsWithAt(t, at, "pi");
}

bool matchDegreeAngle(const std::string &t, DegreeAngle &out) {
    size_t at = 0;
    out.sign = signAt(t, at);
    size_t n = digitRun(t, at);
    if (n == 0) return false;
    out.whole = t.substr(at, n);
    at += n;
    out.decimals.clear();
    if (at < t.size() && t[at] == '.') {
        size_t m = digitRun(t, ++at);
        out.decimals = t.substr(at, m);
        at += m;
    }
    return endsWithAt(t, at, "d");
}

}  // namespace angles

namespace {

using elementary::kPiTooShort;

}  // namespace

// Degrees with decimals are reduced exactly as well: 30.5 degrees are 61/360pi, and so are the
// degrees of a fraction n|d: 1|3 degree is 1/540pi. Their decimals are limited, since the
// reduction of two long numbers takes time of the square of their length.
std::string deg2radText(BigNumber &, const std::string &degrees) {
    const size_t maxDecimals = 1000;
    std::string sign = isNegative(degrees) ? "-" : "";
    const std::string magnitude = sign.empty() ? degrees : degrees.substr(1);
    const size_t bar = magnitude.find('|');
    std::string over = "1";  // the denominator of a fraction's degrees
    elementary::RealText r;
    if (!elementary::splitReal(magnitude.substr(0, bar), r) || degrees == "+" || degrees == "-" ||
        (bar != std::string::npos && (!isAllDigits(over = magnitude.substr(bar + 1)) || over.empty() ||
                                      over.find_first_not_of('0') == std::string::npos)))
        return "Error> " + degrees + " is not a number of degrees.";
    if (elementary::isZero(r)) return "0";
    r.fraction.erase(r.fraction.find_last_not_of('0') + 1);
    if (r.fraction.size() > maxDecimals)
        return "Error> degrees are reduced with at most " + std::to_string(maxDecimals) + " decimals.";
    nat::Nat numerator = nat::from_decimal(r.integer + r.fraction);
    nat::Nat denominator = nat::mul(nat::shift_decimal(nat::from_u64(180), r.fraction.size()), nat::from_decimal(over));
    nat::Nat g = nat::gcd(numerator, denominator), n, d, rest;
    nat::divmod(numerator, g, n, rest);
    nat::divmod(denominator, g, d, rest);
    return sign + nat::to_decimal(n) + "/" + nat::to_decimal(d) + "pi";
}

// 2pi is taken with precision + 5 decimals and one more for each integer digit of the
// angle after the first, so that the whole turns it removes cost no digit of the answer;
// the floor of angle / 2pi is exact.
// Part of the engine's interface: no line of the calculator reaches it, its tests do.
std::string turnOffset(BigNumber &bn, const std::string &angle, std::string &twoPi) {
    twoPi.clear();
    bool negative = isNegative(angle);
    elementary::RealText x;
    if (!elementary::splitReal(negative ? angle.substr(1) : angle, x))
        return "Error> " + angle + " is not an angle in radians.";
    size_t intDigits = x.integer.size();
    size_t decimals;
    precisionDecimals(bn.getPrecision(), decimals);  // past the cap, the stored pi is too short anyway
    decimals += 5 + (intDigits > 1 ? intDigits - 1 : 0);
    nat::Nat pi;
    if (!realfn::piAt(decimals, pi)) return kPiTooShort;
    nat::Nat turn = nat::add(pi, pi);
    std::string turnDigits = nat::to_decimal(turn, decimals + 1);
    twoPi = turnDigits.substr(0, turnDigits.size() - decimals) + "." + turnDigits.substr(turnDigits.size() - decimals);
    // floor(a / 10^f / (turn / 10^D)) = floor(a 10^D / (turn 10^f))
    nat::Nat a = nat::shift_decimal(nat::from_decimal(x.integer + x.fraction), decimals);
    nat::Nat q, rest;
    nat::divmod(a, nat::shift_decimal(turn, x.fraction.size()), q, rest);
    if (negative && !rest.empty()) nat::add_small(q, 1);  // the floor of a negative quotient
    if (q.empty()) return "0";
    return (negative ? "" : "-") + nat::to_decimal(q);
}
