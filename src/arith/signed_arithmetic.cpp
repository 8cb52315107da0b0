// Signed addition and subtraction. Real-number texts are added exactly on their integer
// and fraction digits, keeping the zeros the digit algorithms produce (0.5 + 0.5 is 1.0);
// every other text is a sum of terms whose numeric terms are summed and whose other terms
// are written out unchanged.
#include <iterator>
#include <utility>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "arith/complex_values.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "arith/numeric_terms.h"

using namespace engine;

namespace {

struct Parts {
    std::string integer, fraction;
    bool hasPoint;
};

// Integer and fraction digits; `emptyIntegerIsZero` reads ".5" as 0.5 (subtraction does,
// addition keeps the empty integer part).
Parts splitAtPoint(const std::string &t, bool emptyIntegerIsZero) {
    size_t p = t.find('.');
    if (p == std::string::npos) return {t, "0", false};
    std::string integer = t.substr(0, p);
    if (integer.empty() && emptyIntegerIsZero) integer = "0";
    return {integer, t.substr(p + 1), true};
}

void padRight(std::string &a, std::string &b) {
    size_t n = std::max(a.size(), b.size());
    a.append(n - a.size(), '0');
    b.append(n - b.size(), '0');
}

}  // namespace

// Sums add the errors of their operands and magnify none: they are operations of an evaluation
// only so that what they compute inside is not taken for operations of its own.
std::string &addition(BigNumber &bn, const std::string &a, const std::string &b) {
    Operation op(bn, Step::Sum);
    if (!isRealNumber(a) || !isRealNumber(b)) return real_addition(bn, a, b);
    bool na = isNegative(a), nb = isNegative(b);
    std::string A(unsignedPart(a)), B(unsignedPart(b));
    if (!na && !nb) return real_addition(bn, A, B);
    if (!na && nb) return real_subtraction(bn, A, B);
    if (na && !nb) return real_subtraction(bn, B, A);
    std::string sum = real_addition(bn, A, B);
    bn.getResult() = "-" + sum;
    return bn.getResult();
}

std::string &real_addition(BigNumber &bn, const std::string &a, const std::string &b) {
    Operation op(bn, Step::Sum);
    if (a == "0") return bn.getResult() = b;
    if (b == "0") return bn.getResult() = a;
    if (isRealNumber(a) && isRealNumber(b)) {
        Parts x = splitAtPoint(a, false), y = splitAtPoint(b, false);
        if (!x.hasPoint && !y.hasPoint) return int_addition(bn, a, b);
        padRight(x.fraction, y.fraction);
        size_t n = x.fraction.size();
        std::string I = int_addition(bn, x.integer, y.integer);
        std::string F = int_addition(bn, x.fraction, y.fraction);
        if (F.size() > n) {  // the fraction digits carried over
            I = int_addition(bn, I, "1");
            F.erase(0, 1);
        }
        return bn.getResult() = I + "." + F;
    }
    // A complex number (a root of a negative number) is added as one.
    std::string z;
    double ignored;
    if (complexStep(bn, '+', a, b, z, ignored)) return bn.getResult() = z;
    // Sum of terms: symbolic terms stay in order, the numeric ones are summed at the end.
    std::vector<std::string> pieces = splitTerms(a), more = splitTerms(b);
    pieces.insert(pieces.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    bool symbolic, numeric;
    std::string sum;
    sum.reserve(a.size() + b.size() + 1);
    for (const std::string &t : arith::collectTerms(bn, std::move(pieces), symbolic, numeric)) sum += t;
    if (startsWith(sum, '+')) sum.erase(0, 1);
    return bn.getResult() = sum;
}

std::string &real_subtraction(BigNumber &bn, const std::string &a0, const std::string &b0) {
    Operation op(bn, Step::Sum);
    if (!isRealNumber(a0) || !isRealNumber(b0)) {
        std::string z;
        double ignored;
        if (complexStep(bn, '-', a0, b0, z, ignored)) return bn.getResult() = z;
        if (a0 == "0") return multiplication(bn, "-1", b0);
        if (b0 == "0") return bn.getResult() = a0;
        // A special word minus itself is no number: Inf - Inf is NaN, not 0.
        if (a0 == b0) return bn.getResult() = isSpecialWord(a0) ? "NaN" : "0";
        // a sum of numbers (0.1+0.2) negates to a signed number, which only addition takes
        std::string negated = multiplication(bn, "-1", b0);
        return addition(bn, a0, negated);
    }
    // A '+' carries no meaning here; it must not reach the digit arithmetic as a character.
    const std::string a = startsWith(a0, '+') ? a0.substr(1) : a0;
    const std::string b = startsWith(b0, '+') ? b0.substr(1) : b0;
    bool na = isNegative(a), nb = isNegative(b);
    if (na && nb) return real_subtraction(bn, b.substr(1), a.substr(1));
    if (na) {
        std::string sum = real_addition(bn, a.substr(1), b);
        return multiplication(bn, "-1", sum);
    }
    if (nb) return real_addition(bn, a, b.substr(1));

    Parts x = splitAtPoint(a, true), y = splitAtPoint(b, true);
    if (!x.hasPoint && !y.hasPoint) return int_subtraction(bn, a, b);
    padRight(x.fraction, y.fraction);
    size_t n = x.fraction.size();
    std::string I = int_subtraction(bn, x.integer, y.integer);
    std::string F = int_subtraction(bn, x.fraction, y.fraction);
    // Integer parts of equal value (the digit subtraction answers "0") decide by the fraction.
    if (isNegative(I) || (I == "0" && isNegative(F))) {
        std::string diff = real_subtraction(bn, b, a);
        return bn.getResult() = "-" + diff;
    }
    if (isNegative(F)) {  // borrow from the integer part
        F = int_subtraction(bn, "1" + std::string(n, '0'), F.substr(1));
        I = int_subtraction(bn, I, "1");
    }
    if (F.size() < n) F.insert(0, n - F.size(), '0');
    return bn.getResult() = I + "." + F;
}
