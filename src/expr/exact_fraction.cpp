// The exact value of an infix text, for the guard digits to decide a rounding boundary with: the
// evaluator's fraction road computes it.
#include <cstdint>
#include <string>

#include "BigNumber.h"
#include "expr/infix_evaluation.h"
#include "arith/guard_digits.h"
#include "mode_word.h"

bool exactFraction(BigNumber &engine, const std::string &text, std::string &value) {
    if (isExactValueText(text)) {  // a number or n|d is its own value
        value = text;
        return true;
    }
    // The fraction road, as a step of nothing: its answer is exact only when none of its steps rounded.
    const uint64_t roundings = engine.guardLedger().allRoundings;  // a run within sets `roundings` back
    expr::evaluateInfix(engine, text, value, kFractionBit);
    return engine.guardLedger().allRoundings == roundings && isExactValueText(value);
}

bool ExactOfInfixText::fraction(BigNumber &engine, std::string &value) const {
    return exactFraction(engine, text, value);
}
