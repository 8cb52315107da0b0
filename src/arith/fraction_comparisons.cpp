// Comparisons of fraction texts by the sign of their difference.
#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "arith/numeric_terms.h"

using namespace engine;

// A power written for its size may leave the difference written too: such operands are ordered
// on their values.
bool isFractionLess(BigNumber &bn, const std::string &a, const std::string &b) {
    if (int order; arith::writtenPowerOrder(bn, a, b, order)) return order < 0;
    return startsWith(fr_subtraction(bn, a, b), '-');
}

bool isFractionGreater(BigNumber &bn, const std::string &a, const std::string &b) {
    if (int order; arith::writtenPowerOrder(bn, a, b, order)) return order > 0;
    return startsWith(fr_subtraction(bn, b, a), '-');
}

namespace {

// trimZeros, except that a numerator of zeros keeps one 0 (00|5 is 0|5) and a text that
// then begins with a point gets a 0 in front.
std::string trimFraction(const std::string &t) {
    size_t bar = findAnyOf(t, "|/");
    std::string r;
    if (bar != std::string::npos) {
        std::string num = t.substr(0, bar);
        std::string trimmed = trimZeros(num);
        r = (num.empty() ? "" : trimmed) + t.substr(bar);
    } else {
        r = trimZeros(t);
    }
    if (startsWith(r, '.')) r = "0" + r;
    return r;
}

}  // namespace

bool isFractionEqual(BigNumber &bn, const std::string &a, const std::string &b) {
    std::string x = trimFraction(a), y = trimFraction(b);
    if (x == y) return true;
    if (int order; arith::writtenPowerOrder(bn, a, b, order)) return order == 0;
    if (isNegative(x) != isNegative(y)) return false;
    if (isNegative(x)) {
        x.erase(0, 1);
        y.erase(0, 1);
    }
    std::string d = fr_subtraction(bn, x, y);
    if (d == "0|1" || d == "0") return true;
    std::string t = trimZeros(d);
    return t == "0|1" || t == "0";
}
