#include "routines_internal.h"

#include "BigNumber.h"
#include "engine/engine.h"
#include "expr/evaluation.h"
#include "expr/infix_evaluation.h"
#include "tools.h"

namespace routines {

bool readInteger(std::string_view text, nat::Nat &magnitude, bool &negative) {
    if (!engine::isIntegerText(text)) return false;
    negative = engine::isNegative(text);
    magnitude = nat::from_decimal(engine::unsignedPart(text));
    if (nat::is_zero(magnitude)) negative = false;
    return true;
}

std::string integerText(const nat::Nat &magnitude, bool negative) {
    if (nat::is_zero(magnitude)) return "0";
    std::string text = negative ? "-" : "";
    nat::append_decimal(magnitude, text);
    return text;
}

std::string numericalValue(BigNumber &bn, const std::string &text) {
    std::string value;
    expr::evaluateInfix(bn, text, value, 0);
    return value;
}

namespace {

// Whether a text names a value, not only functions to call: a run of letters that no bracket
// follows (b in b^2), past a digit's exponent (2e3).
bool namesAValue(const std::string &text) {
    for (size_t i = 0; i < text.size();) {
        if (!engine::isLetter(text[i])) {
            i++;
            continue;
        }
        const bool afterDigit = i > 0 && engine::isDigit(text[i - 1]);
        size_t end = i;
        while (end < text.size() && engine::isNameChar(text[end])) end++;
        if (!afterDigit && (end == text.size() || text[end] != '(')) return true;
        i = end;
    }
    return false;
}

}  // namespace

std::string fractionValue(BigNumber &bn, const std::string &text) {
    // a text of complex numbers is computed on them, as a typed line is (the fraction walk took
    // the term 2i*(1+i) for two values)
    if (isComplexInfix(text)) return complexValue(bn, text);
    // a text with names is the text the line answers for it (b^2, 2*x), as the numerical walk
    // carries it: the fraction tokens took the names for operands (b^2 was ^(b2), x no value)
    if (namesAValue(text)) {
        std::string value;
        expr::evaluateInfix(bn, text, value, kFractionBit);
        return value;
    }
    bn.setExpression(text);
    prepareExpression(bn);
    std::string tokens = tokenizeFractionInfix(bn);
    bn.setExpression(tokens);
    ConvertFractionInfixToPostfix(bn);
    return EvalFractionPostfixExprNoOutput(bn, InsertCommaInPostfix(bn));
}

std::string modeValue(BigNumber &bn, const std::string &text) {
    return (bn.getMode() & kFractionBit) ? fractionValue(bn, text) : numericalValue(bn, text);
}

}  // namespace routines
