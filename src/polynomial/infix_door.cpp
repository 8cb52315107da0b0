// EvalInfixExprNoOutput (polynomial/infix_door.h), the door of the evaluation driver
// (expr/evaluation_driver.cpp) for every caller that may ask for the polynomial roads: it hands
// the driver those roads, which live here above it. One variable, or several once names are
// declared for them.
#include <string>

#include "BigNumber.h"
#include "expr/evaluation.h"
#include "expr/infix_evaluation.h"
#include "globals.h"
#include "polynomial/multipolyn.h"
#include "polynomial/polynomial.h"
#include "polynomial/infix_door.h"
#include "polynomial/multipolyn_value.h"
#include "tools.h"

namespace {

std::string oneVariableRoad(BigNumber &bn) {
    preparePolynExpression(bn);
    if (isMessageText(bn.getExpression())) return bn.getExpression();
    bn.setExpression(tokenizePolynInfix(bn));
    ConvertPolynInfixToPostfix(bn);
    return polyn_eval_postfix(InsertCommaInPolynPostfix(bn), true);
}

std::string polynomialRoad(BigNumber &bn, PolynRoad road) {
    if (road == PolynRoad::MainVariable || !multipolyn_names_declared(bn.getExpression()))
        return oneVariableRoad(bn);
    return multiPolynValue(bn);
}

}  // namespace

void EvalInfixExprNoOutput(BigNumber &bn, const std::string &e, std::string &v, int32_t flags,
                           PolynRoad road) {
    expr::evaluateInfix(bn, e, v, flags, polynomialRoad, road);
}
