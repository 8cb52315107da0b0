/*
 * Reads a text as a polynomial in several variables: a number in scientific notation is refused
 * with advice, then the text is turned into postfix by a working engine, evaluated, normalized and
 * cleared of zero terms, and any step's message goes back through `message` with a null value.
 */
#include "handlers/several_variables.h"

#include "polynomial/multipolyn_value.h"
#include "tools.h"
#include "working_engine.h"

MultiPolyn readSeveralVariables(const std::string &text, std::string &message) {
    if (const ScientificNumber found = scientificNumberIn(text); !found.number.empty()) {
        message = "hint> " + scientificNotationAdvice(found);
        return nullptr;
    }
    WorkingEngine bn;
    bn.setExpression(text);
    const std::string postfix = multiPolynPostfix(bn);
    if (isMessageText(postfix)) {
        message = postfix;
        return nullptr;
    }
    bool formed = false;
    MultiPolyn value(multipolyn_eval_postfix(postfix, 0, &formed));
    // A postfix that formed no value gives null and leaves `message` as it was.
    if (!formed || !value) return nullptr;
    if (!multipolyn_message(value.get()))
        value.reset(multipolyn_without_zero_terms(multipolyn_normalize(value.release(), 0)));
    if (const std::string *m = multipolyn_message(value.get())) {
        message = *m;
        return nullptr;
    }
    return value;
}
