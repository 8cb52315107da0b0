// The binomial coefficient of two texts that are not digit texts, written as a quotient of
// factorials. Its n - k is an expression of whatever the texts hold (names, fractions, a
// polynomial in the engine's mode): the evaluator's to compute, in the engine's mode.
#include "BigNumber.h"
#include "mode_word.h"
#include "polynomial/infix_door.h"
#include "tools.h"

std::string expand_factorial_expr(BigNumber &bn, const std::string &n, const std::string &k) {
    std::string d;
    EvalInfixExprNoOutput(bn, "(" + n + ")-(" + k + ")", d, bn.getMode());
    if (bn.getMode() == kFractionBit) d = reduce_fraction(d);
    return "(" + n + ")!/((" + k + ")!*(" + d + ")!)";
}
