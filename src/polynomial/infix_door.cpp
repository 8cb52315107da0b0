// BigNumber::EvalInfixExprNoOutput, the door of the evaluation driver (expr/evaluation_driver.cpp)
// for every caller that may ask for the polynomial roads: it hands the driver those roads, which
// live here above it. One variable, or several once names are declared for them.
#include <string>

#include "BigNumber.h"
#include "expr/infix_evaluation.h"
#include "globals.h"
#include "multipolyn.h"
#include "polynomial.h"
#include "polynomial/multipolyn_value.h"
#include "tools.h"

namespace {

std::string oneVariableRoad(BigNumber &bn) {
    bn.preparePolynExpression();
    if (isMessageText(bn.getExpression())) return bn.getExpression();
    bn.setExpression(bn.tokenizePolynInfix());
    bn.ConvertPolynInfixToPostfix();
    return polyn_eval_postfix(bn.InsertCommaInPolynPostfix(), true);
}

std::string polynomialRoad(BigNumber &bn, BigNumber::PolynRoad road) {
    if (road == BigNumber::PolynRoad::MainVariable || !multipolyn_names_declared(bn.getExpression()))
        return oneVariableRoad(bn);
    return multiPolynValue(bn);
}

}  // namespace

void BigNumber::EvalInfixExprNoOutput(const std::string &e, std::string &v, int32_t flags, PolynRoad road) {
    expr::evaluateInfix(*this, e, v, flags, polynomialRoad, road);
}
