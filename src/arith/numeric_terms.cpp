// Numeric terms combined on their numbers. A term is read as a typed line reads a number: ".5"
// is 0.5, a minus in front is a subtraction from zero, a '+' is dropped. A term that is no
// number but a lone sign or a lone point leaves the text of the combination as it stands, as
// does a sum that ends in a bare point ("+5."); a point that closes a number inside the text
// is read as ".0", and then nothing is rounded for the guard digits' sake, as nothing is when
// such a text is typed.
#include "arith/numeric_terms.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <utility>

#include "arith_helpers.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "nat/nat.h"
#include "text_helpers.h"
#include "tools.h"
#include "value/rational.h"
#include "value/text.h"

using namespace engine;

namespace arith {

namespace {

// A number, one whose point closes it ("5."), or no number (a lone sign or point, any other text).
enum class Shape { Number, PointLast, NoNumber };

struct NumberTerm {
    bool negative;
    std::string digits;  // without the sign, ".5" as "0.5" and "5." as "5.0"
    Shape shape;
};

NumberTerm readTerm(const std::string &text) {
    const bool signed_ = !text.empty() && (text[0] == '+' || text[0] == '-');
    NumberTerm t{signed_ && text[0] == '-', text.substr(signed_ ? 1 : 0), Shape::Number};
    if (!isRealNumber(t.digits) || !hasDigit(t.digits) || startsWith(t.digits, '+') ||
        startsWith(t.digits, '-')) {
        t.shape = Shape::NoNumber;
        return t;
    }
    if (t.digits.back() == '.') {
        t.shape = Shape::PointLast;
        t.digits += '0';
    }
    if (t.digits[0] == '.') t.digits.insert(0, 1, '0');
    return t;
}

// How the combination of the terms is computed.
enum class Road { Guarded, Plain, AsWritten };

Road roadOf(const std::vector<NumberTerm> &terms) {
    Road road = Road::Guarded;
    for (const NumberTerm &t : terms) {
        if (t.shape == Shape::NoNumber) return Road::AsWritten;
        if (t.shape == Shape::PointLast) road = Road::Plain;
    }
    return road;
}

// A term's value: a minus is a subtraction from zero.
std::string valueOf(BigNumber &bn, const NumberTerm &t) {
    return t.negative ? std::string(real_subtraction(bn, "0", t.digits)) : t.digits;
}

// On the plain road as computed, else as an evaluation shows it.
template <typename Compute>
std::string computed(BigNumber &bn, Road road, Compute &&compute, const ExactValue *exact = nullptr) {
    return road == Road::Plain ? compute() : asEvaluation(bn, compute, exact);
}

// The text inside brackets that enclose all of it, as often as they do: "((1+1))" is "1+1".
std::string_view withoutBrackets(std::string_view t) {
    while (enclosedInBrackets(t)) t = t.substr(1, t.size() - 2);
    return t;
}

// The quotient of two number terms as an exact fraction text.
std::string fractionOf(const NumberTerm &a, const NumberTerm &b) {
    size_t fa = 0, fb = 0;
    std::string x = scaledDigits(a.digits, fa), y = scaledDigits(b.digits, fb);
    nat::Nat n = nat::shift_decimal(nat::from_decimal(x), fb), d = nat::shift_decimal(nat::from_decimal(y), fa);
    return (a.negative != b.negative ? "-" : "") + nat::to_decimal(n) + "|" + nat::to_decimal(d);
}

}  // namespace

std::vector<std::string> collectTerms(BigNumber &bn, std::vector<std::string> pieces, bool &hadSymbolic,
                                      bool &hadNumeric) {
    std::vector<std::string> terms, numeric;
    terms.reserve(pieces.size());
    for (std::string &t : pieces) (isRealNumber(t) ? numeric : terms).push_back(std::move(t));
    hadSymbolic = !terms.empty();
    hadNumeric = !numeric.empty();
    if (hadNumeric) {
        std::string value = sumOfTerms(bn, numeric);
        if (!startsWith(value, '+') && !startsWith(value, '-')) value.insert(0, 1, '+');
        terms.push_back(std::move(value));
    }
    return terms;
}

std::string sumOfTerms(BigNumber &bn, const std::vector<std::string> &terms) {
    std::string written;
    for (const std::string &t : terms) written += t;
    if (written.size() <= 1) return written;
    std::vector<NumberTerm> read;
    for (const std::string &t : terms) read.push_back(readTerm(t));
    // a lone point at the end is reported where it stands, as a typed line's would be
    if (written.back() == '.' && !isDigit(written[written.size() - 2]))
        return "[error 5822: last charactor is not a digit]\n`" + written +
               "` is wrong at position : " + std::to_string(written.size() - 1);
    Road road = read.back().shape == Shape::PointLast ? Road::AsWritten : roadOf(read);
    if (road == Road::AsWritten) return written;
    return computed(bn, road, [&] {
        std::string sum = valueOf(bn, read[0]);
        for (size_t i = 1; i < read.size(); i++)
            sum = read[i].negative ? real_subtraction(bn, sum, read[i].digits) : addition(bn, sum, read[i].digits);
        return sum;
    });
}

bool sumOfNumberText(BigNumber &bn, const std::string &text, std::string &value) {
    std::vector<std::string> terms = splitTerms(text);
    for (const std::string &t : terms)
        if (!isRealNumber(t)) return false;
    if (!startsWith(text, '+') && !startsWith(text, '-')) terms[0].erase(0, 1);  // the sign splitTerms wrote
    value = sumOfTerms(bn, terms);
    return true;
}

namespace {

bool isUnsignedNumber(const std::string &t) {
    return !t.empty() && t[0] != '+' && t[0] != '-' && isRealNumber(t);
}

// The digits up to which a written power is computed, and whether one was past them (1 for an
// integer base, 2 for a fraction's).
struct WrittenSizes {
    double limit;
    int written = 0;
};

// power(bn, base, exponent) of digit texts as an integer; a power the arithmetic refuses leaves its
// refusal in `refusal`.
bool integerPower(BigNumber &bn, const std::string &base, const std::string &exponent, value::Integer &out,
                  std::string &refusal) {
    const std::string p = power(bn, base, exponent);
    if (isMessageText(p)) {
        refusal = p;
        return true;
    }
    return value::readInteger(p, out);
}

// The exponent p|q of a written power in lowest terms, q in `degree`; false when either part
// is not a machine integer (q positive). `num` becomes p.
bool rootOfExponent(std::string &num, const std::string &den, uint64_t &degree) {
    int64_t p = 0, q = 0;
    if (!checkedInt64(withoutBrackets(num), INT64_MIN + 1, INT64_MAX, p) ||
        !checkedInt64(withoutBrackets(den), 1, INT64_MAX, q))
        return false;
    const int64_t g = std::gcd(p, q);
    num = std::to_string(p / g);
    degree = uint64_t(q / g);
    return true;
}

// Replaces the digits of n by their root of the degree when that root is exact.
bool exactRoot(std::string &n, uint64_t degree) {
    const nat::Nat x = nat::from_decimal(n), r = nat::root(x, degree);
    if (nat::compare(nat::pow(r, degree), x) != 0) return false;
    n = nat::to_decimal(r);
    return true;
}

// A factor of a term as an exact value: a number ("(-3)" in brackets), or a power of an unsigned integer
// to an integer exponent (2^10001, 2^(10001) or 2^(10001|1), as the fraction road leaves a power
// it keeps whole); false for any other text. With `fractions`, the base may also be a fraction
// of digits in brackets, either with its sign ((2|3)^(10001|1), (-2)^(10001|1)), and the
// exponent signed (2^(-10001|1)): the powers the fraction road writes for their size. A power
// the arithmetic refuses leaves its refusal in `refusal`.
// A power of more digits than `sizes->limit` leaves `sizes->written` set instead: 1 for an
// integer base, 2 for a fraction's, and nothing computed.
bool exactFactor(BigNumber &bn, std::string_view factor, value::Rational &out, std::string &refusal,
                 WrittenSizes *sizes = nullptr) {
    const bool fractions = sizes != nullptr;
    factor = withoutBrackets(factor);
    const size_t caret = factor.find('^');
    if (caret == std::string_view::npos)
        return isRealNumber(std::string(factor)) && hasDigit(factor) && value::readDecimal(factor, out);
    std::string base(factor.substr(0, caret));
    std::string exponent(withoutBrackets(factor.substr(caret + 1)));
    std::string num, den;
    uint64_t rootDegree = 1;
    if (splitFraction(exponent, num, den)) {
        if (withoutBrackets(den) != "1" && !(fractions && rootOfExponent(num, den, rootDegree))) return false;
        exponent = std::string(withoutBrackets(num));
    }
    const bool exponentNegative = fractions && startsWith(exponent, '-');
    if (exponentNegative) exponent.erase(0, 1);
    bool baseNegative = false;
    std::string baseDen = "1";
    if (fractions && base != withoutBrackets(base)) {
        base = std::string(withoutBrackets(base));
        baseNegative = startsWith(base, '-');
        if (baseNegative) base.erase(0, 1);
        const size_t bar = base.find('|');
        if (bar != std::string::npos) {
            baseDen = base.substr(bar + 1);
            base.erase(bar);
        }
    }
    for (const std::string *t : {&base, &baseDen, &exponent})
        if (t->empty() || !isAllDigits(*t)) return false;
    // a root power is exact when the root of its base is: (4|9)^(3|2) is (2|3)^3
    if (rootDegree > 1 && ((baseNegative && rootDegree % 2 == 0) || !exactRoot(base, rootDegree) || !exactRoot(baseDen, rootDegree)))
        return false;
    if (fractions) {
        // a power that the arithmetic refuses is refused below, at once, as the answer
        const double e = std::stod(exponent.size() > 300 ? "1e300" : exponent);
        const double digits = std::max(log10Magnitude(base), 0.0) + std::max(log10Magnitude(baseDen), 0.0);
        if (digits * e > sizes->limit && exponent.size() < 19 &&
            std::max(powerDigits(base, 0, std::stoll(exponent)), powerDigits(baseDen, 0, std::stoll(exponent))) <=
                kMaxPowerDigits) {
            sizes->written = std::max(sizes->written, baseDen == "1" ? 1 : 2);
            return true;
        }
        // the base in lowest terms: its powers then share no factor, and need no gcd of their size
        if (baseDen != "1") {
            const std::string g = gcd(bn, base, baseDen);
            if (!isAllDigits(g) || g == "0") return false;
            if (g != "1") base = int_quotient(bn, base, g), baseDen = int_quotient(bn, baseDen, g);
        }
    }
    value::Integer n, d = value::integerOf(1);
    if (!integerPower(bn, base, exponent, n, refusal)) return false;
    if (refusal.empty() && baseDen != "1" && !integerPower(bn, baseDen, exponent, d, refusal)) return false;
    if (!refusal.empty()) return true;
    if (baseNegative && !isEven(exponent)) n.negative = !value::isZero(n);
    if (value::isZero(d) || (exponentNegative && value::isZero(n))) return false;
    if (!fractions) out = value::Rational::fraction(n, d);
    else if (!exponentNegative) out = value::Rational::coprimeFraction(std::move(n), std::move(d.magnitude));
    else out = value::Rational::coprimeFraction(value::integerOf(std::move(d.magnitude), n.negative), std::move(n.magnitude));
    return true;
}

// The unsigned body of a term as an exact value: factors joined by '*', with at most one '|'
// or '/', before the last factor (a*b|c is the same value however the bar binds).
bool exactBody(BigNumber &bn, std::string_view body, value::Rational &out, std::string &refusal,
               WrittenSizes *sizes = nullptr) {
    body = withoutBrackets(body);
    std::vector<std::string_view> factors;
    bool divide = false;  // the last factor divides
    long depth = 0;
    size_t from = 0;
    for (size_t i = 0; i < body.size(); i++) {
        const char c = body[i];
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (depth != 0 || (c != '*' && c != '/' && c != '|')) continue;
        if (divide) return false;  // a factor after the bar
        factors.push_back(body.substr(from, i - from));
        divide = c != '*';
        from = i + 1;
    }
    factors.push_back(body.substr(from));
    value::Rational f;
    for (size_t k = 0; k < factors.size(); k++) {
        if (!exactFactor(bn, factors[k], f, refusal, sizes)) return false;
        if (!refusal.empty()) return true;
        if (k == 0) out = f;
        else if (divide && k + 1 == factors.size()) {
            if (f.isZero()) return false;
            out = out / f;
        } else out = out * f;
    }
    return true;
}

// A value whose denominator has no prime but 2 and 5 as the decimal it is (5|2 is 2.5), as the
// numerical arithmetic writes it; false for any other value.
bool terminatingDecimal(const value::Rational &x, std::string &out) {
    constexpr size_t kMaxDecimals = 1000;
    nat::Nat den = x.denominator(), q;
    size_t twos = 0, fives = 0;
    while (twos <= kMaxDecimals && nat::divmod_small(den, 2, q) == 0) den = q, twos++;
    while (fives <= kMaxDecimals && nat::divmod_small(den, 5, q) == 0) den = q, fives++;
    const size_t decimals = std::max(twos, fives);
    if (!nat::is_one(den) || decimals > kMaxDecimals) return false;
    nat::Nat scaled = nat::shift_decimal(x.numerator().magnitude, decimals), r;
    nat::divmod(scaled, x.denominator(), q, r);
    out.clear();
    value::appendFixed(out, q, decimals, x.isNegative());
    return true;
}

}  // namespace

std::string valueOfExpression(BigNumber &bn, const std::string &text) {
    std::string_view inner = withoutBrackets(text);
    std::string value;
    if (sumOfNumberText(bn, std::string(inner), value)) return value;
    size_t op = findAnyOf(inner, "*/|");
    if (op != std::string::npos) {
        const std::string a(inner.substr(0, op)), b(inner.substr(op + 1));
        if (isUnsignedNumber(a) && isUnsignedNumber(b))
            return inner[op] == '*' ? productOfNumbers(bn, a, b) : quotientOfNumbers(bn, a, b);
    }
    // A sum of such terms whose value is an integer; anything else is the caller's to keep written.
    value::Rational sum, term;
    std::string refusal;
    for (const std::string &t : splitTerms(std::string(inner))) {
        if (!exactBody(bn, std::string_view(t).substr(1), term, refusal)) return text;
        if (!refusal.empty()) return refusal;
        sum = t[0] == '-' ? sum - term : sum + term;
    }
    if (sum.isInteger()) return value::text(sum);
    std::string decimal;
    return terminatingDecimal(sum, decimal) ? decimal : text;
}

namespace {

// An operand as an exact value: a sum of terms, each a product of numbers without points,
// fractions and written powers; false for any other text.
bool exactOperand(BigNumber &bn, const std::string &text, value::Rational &out, std::string &refusal,
                  WrittenSizes &sizes) {
    if (text.find('.') != std::string::npos) return false;  // decimals keep their own road
    value::Rational term;
    out = value::Rational();
    for (const std::string &t : splitTerms(std::string(withoutBrackets(text)))) {
        if (!exactBody(bn, std::string_view(t).substr(1), term, refusal, &sizes)) return false;
        if (!refusal.empty()) return true;
        out = t[0] == '-' ? out - term : out + term;
    }
    return true;
}

}  // namespace

namespace {

// Whether the text raises a bracket that holds a bar to a power ((2|3)^(x|1)): split at that bar,
// it would be the halves of the base.
bool powerOfFraction(std::string_view t) {
    for (size_t caret = t.find(")^"); caret != std::string_view::npos; caret = t.find(")^", caret + 1)) {
        long depth = 0;
        for (size_t k = caret + 1; k-- > 0;) {
            depth += t[k] == ')' ? 1 : t[k] == '(' ? -1 : 0;
            if (depth == 0) {
                if (t.substr(k, caret - k).find('|') != std::string_view::npos) return true;
                break;
            }
        }
    }
    return false;
}

}  // namespace

bool writtenPowerArithmetic(BigNumber &bn, const std::string &a, char op, const std::string &b,
                            std::string &answer) {
    if (a.find('^') == std::string::npos && b.find('^') == std::string::npos) return false;
    value::Rational x, y;
    std::string refusal;
    WrittenSizes sizes{kMaxExactFractionDigits};
    const bool read = exactOperand(bn, a, x, refusal, sizes) && (!refusal.empty() || exactOperand(bn, b, y, refusal, sizes));
    if (read && !refusal.empty() && sizes.written == 0) {
        answer = refusal;
        return true;
    }
    // Past the exact sizes the combination stays written, each operand a factor of its own, and so
    // does a power of a fraction that has no value ((2|3)^(x|1)); the powers of integers keep the
    // road they had.
    if (read ? sizes.written == 2 : powerOfFraction(a) || powerOfFraction(b)) {
        auto factor = [&](std::string t, bool divisor) {
            const size_t bar = t.find('|');
            if (bar != std::string::npos && t.compare(bar, std::string::npos, "|1") == 0 && isAllDigits(t.substr(0, bar)))
                t.erase(bar);  // a whole number as the fraction road carries it (3|1)
            const bool bare = isAllDigits(t) || (!divisor && findAnyOf(t, "+-") == std::string_view::npos);
            return bare ? t : "(" + t + ")";
        };
        answer = factor(a, op == '/') + (op == '/' ? '|' : op) + factor(b, op != '+');
        return true;
    }
    if (!read || sizes.written != 0) return false;
    if (op == '/' && y.isZero()) return false;  // the division's own answer for a zero divisor
    const value::Rational r = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y;
    answer = value::text(r);
    return true;
}

namespace {

// A positive rational base n|d that is no perfect power, and the exponent p|q (q > 0) scaled to
// it: n^(1/k) and d^(1/k) taken while both are exact, p times k. Two powers with such bases are
// equal only with equal bases and exponents (the exponents of the primes of the base have no
// common divisor). Empty when the digits are too long to try every degree, or p overflows.
std::string powerForm(std::string n, std::string d, int64_t p, int64_t q) {
    constexpr size_t kMaxFormDigits = 1000;
    if (n.size() > kMaxFormDigits || d.size() > kMaxFormDigits || (n == "1" && d == "1")) return "";
    const uint64_t degrees = uint64_t(double(std::max(n.size(), d.size())) * 3.33) + 1;  // the bits
    for (uint64_t k = 2; k <= degrees; k++) {
        bool prime = true;
        for (uint64_t f = 2; f * f <= k && prime; f++) prime = k % f != 0;
        if (!prime) continue;
        for (std::string rn = n, rd = d; exactRoot(rn, k) && exactRoot(rd, k); rn = n, rd = d) {
            if (__builtin_mul_overflow(p, int64_t(k), &p)) return "";
            n = std::move(rn), d = std::move(rd);
        }
    }
    const int64_t g = std::gcd(p, q);
    return n + "|" + d + "^" + std::to_string(p / g) + "|" + std::to_string(q / g);
}

}  // namespace

bool magnitudeOf(std::string_view text, Magnitude &m) {
    text = withoutBrackets(text);
    int sign = 1;
    if (!text.empty() && text[0] == '-') sign = -1, text.remove_prefix(1);
    const size_t caret = text.find('^');
    std::string base(withoutBrackets(text.substr(0, caret))), p = "1", q = "1";
    if (caret != std::string_view::npos) {
        std::string exponent(withoutBrackets(text.substr(caret + 1)));
        if (!splitFraction(exponent, p, q)) p = exponent;
        p = std::string(withoutBrackets(p)), q = std::string(withoutBrackets(q));
    }
    if (startsWith(base, '-')) sign = -sign, base.erase(0, 1);
    std::string num = base, den = "1";
    if (const size_t bar = base.find('|'); bar != std::string::npos) num = base.substr(0, bar), den = base.substr(bar + 1);
    int64_t pw = 0, qw = 0;
    if (!checkedInt64(p, INT64_MIN + 1, INT64_MAX, pw) || !checkedInt64(q, 1, INT64_MAX, qw)) return false;
    const double ln = log10Magnitude(num), ld = log10Magnitude(den);
    if (!std::isfinite(ld)) return false;
    if (std::isnan(ln)) return false;
    if (std::isinf(ln)) {  // a zero base
        if (pw <= 0) return false;
        m = {};
        return true;
    }
    if (sign < 0 && pw % 2 != 0 && qw % 2 == 0) return false;
    const double e = double(pw) / double(qw);
    m.sign = pw % 2 == 0 ? 1 : sign;
    m.log10 = e * (ln - ld);
    // the digits' logarithms are good to a few units of 1e-16 of their size, e to one unit
    m.error = std::fabs(e) * (std::fabs(ln) + std::fabs(ld) + 1) * 1e-14 + std::fabs(m.log10) * 1e-15;
    if (isAllDigits(num) && isAllDigits(den)) m.form = powerForm(num, den, pw, qw);
    return true;
}

bool magnitudeOrder(const Magnitude &x, const Magnitude &y, int &order) {
    if (x.sign != y.sign || x.sign == 0) {
        order = x.sign < y.sign ? -1 : x.sign > y.sign ? 1 : 0;
        return true;
    }
    if (std::fabs(x.log10 - y.log10) <= x.error + y.error) {
        if (x.form.empty() || x.form != y.form) return false;
        order = 0;
        return true;
    }
    order = (x.log10 < y.log10 ? -1 : 1) * x.sign;
    return true;
}

namespace {

bool magnitudeOrder(std::string_view a, std::string_view b, int &order) {
    Magnitude x, y;
    return magnitudeOf(a, x) && magnitudeOf(b, y) && magnitudeOrder(x, y, order);
}

}  // namespace

bool writtenPowerOrder(BigNumber &bn, const std::string &a, const std::string &b, int &order) {
    if (a.find('^') == std::string::npos && b.find('^') == std::string::npos) return false;
    value::Rational x, y;
    std::string refusal;
    WrittenSizes sizes{kMaxComparedDigits};
    // a root that is no fraction has no exact value: such powers are ordered by their logarithms
    if (!exactOperand(bn, a, x, refusal, sizes) || !refusal.empty() || sizes.written != 0)
        return magnitudeOrder(a, b, order);
    if (!exactOperand(bn, b, y, refusal, sizes) || !refusal.empty() || sizes.written != 0)
        return magnitudeOrder(a, b, order);
    order = x == y ? 0 : x < y ? -1 : 1;
    return true;
}

std::string combineSums(BigNumber &bn, const std::string &p, const std::string &q, bool subtract) {
    std::vector<NumberTerm> read;
    for (const std::string *sum : {&p, &q})
        for (const std::string &t : splitTerms(*sum)) {
            if (!isRealNumber(t)) return "";
            read.push_back(readTerm(t));
        }
    Road road = roadOf(read);
    if (road == Road::AsWritten) return "";
    return computed(bn, road, [&] {
        std::string x, y;
        sumOfNumberText(bn, p, x);
        sumOfNumberText(bn, q, y);
        return std::string(subtract ? real_subtraction(bn, x, y) : addition(bn, x, y));
    });
}

std::string productOfNumbers(BigNumber &bn, const std::string &g, const std::string &f) {
    const std::vector<NumberTerm> read = {readTerm(g), readTerm(f)};
    Road road = roadOf(read);
    if (road == Road::AsWritten) return "(" + g + ")*(" + f + ")";
    return computed(bn, road, [&] {
        std::string x = valueOf(bn, read[0]);
        return std::string(multiplication(bn, x, valueOf(bn, read[1])));
    });
}

std::string quotientOfNumbers(BigNumber &bn, const std::string &dividend, const std::string &divisor) {
    const std::vector<NumberTerm> read = {readTerm(dividend), readTerm(divisor)};
    Road road = roadOf(read);
    if (road == Road::AsWritten) return dividend + "/(" + divisor + ")";
    const std::string fraction = fractionOf(read[0], read[1]);
    const ExactNumber exact(fraction);
    return computed(
        bn, road,
        [&] {
            // -a/(b) is 0 - a/(b): the quotient of the digits, then the sign
            std::string d = valueOf(bn, read[1]);
            std::string q = real_division(bn, read[0].digits, d);
            return read[0].negative ? std::string(real_subtraction(bn, "0", q)) : q;
        },
        &exact);
}

}  // namespace arith
