// The worker of the command diff. A polynomial is expanded and differentiated by the
// one-variable polynomial code; any other expression is converted to postfix tokens, built
// into an expression tree and differentiated symbolically.
#include <ostream>
#include <optional>
#include <sstream>

#include "BigNumber.h"
#include "expr/evaluation.h"
#include "polynomial/infix_door.h"
#include "working_engine.h"
#include "calculus/calculus.h"
#include "globals.h"
#include "arith/guard_digits.h"
#include "polynomial/polynomial.h"
#include "tools.h"

namespace {

constexpr int32_t kPolynomialMode = 2;  // the evaluation flag of polynomial expansion

void onePolynomialChain(BigNumber &bn) {
    preparePolynExpression(bn);
    bn.setExpression(tokenizePolynInfix(bn));
    ConvertPolynInfixToPostfix(bn);
}

// The derivative polynomial, when the text expands to a polynomial. A text the polynomial
// reader takes but whose expansion is none (1/x expands to a quotient) is left to the tree.
std::optional<std::string> polynomialDerivative(const std::string &argument) {
    bool ok = false;
    TermList typed(polyn_parse(argument, ok));
    if (!ok) return std::nullopt;
    // Names declared for several variables are coefficients here, as they are constants to
    // the derivative.
    WorkingEngine bn;
    std::string expanded;
    EvalInfixExprNoOutput(bn, argument, expanded, kPolynomialMode, PolynRoad::MainVariable);
    if (isMessageText(expanded)) return std::nullopt;
    TermList list(polyn_parse(expanded, ok));
    if (!ok) return std::nullopt;
    TermList derivative(polyn_derivative(list.get()));
    return polyn_to_string(derivative.get());
}

// The postfix text of the argument: a numerical expression as its value, otherwise the
// tokens of the one-variable chain. That chain marks calls, and every name but the main
// variable is a constant of the derivative, so names declared for polynomials in several
// variables need no other chain (whose tokens hold no calls, and whose names would be shown
// as the internal x_k).
std::string postfixOf(const std::string &argument) {
    WorkingEngine bn;
    bn.setExpression(argument);
    replaceInExpression(bn, "mod", "@");
    replaceInExpression(bn, "==", "~");
    prepareExpression(bn);
    if (isMessageText(bn.getExpression())) return bn.getExpression();
    if (isInfixValid(argument)) {
        bn.setExpression(tokenizeInfix(bn));
        ConvertInfixToPostfix(bn);
        const std::string postfix = bn.getPostfix();
        const ExactOfInfixText exact(argument);
        return valueWithGuardDigits(bn, [&] { return EvalPostfixExprNoOutput(bn, postfix); }, &exact);
    }
    onePolynomialChain(bn);
    return InsertCommaInPolynPostfix(bn);
}

std::string treeDerivative(const std::string &argument, std::ostream &trace) {
    // The conversion passes over brackets that do not pair; the tree would then be some
    // other expression than the one typed.
    if (!isBracketBalanced(argument)) return kExprUnreadable;
    std::string postfix = postfixOf(argument);
    if (isMessageText(postfix)) return postfix;
    if (!postfix.empty() && postfix.back() == ',') postfix.pop_back();
    std::vector<std::string> tokens;
    split_tokens(postfix.data(), ",", tokens);
    ExprTree tree;
    ExprNode *root = tree.expr_parse(tokens);
    switch (tree.parseStatus()) {
    case ExprTree::ParseStatus::Empty: return "";
    case ExprTree::ParseStatus::Unreadable: return kExprUnreadable;
    case ExprTree::ParseStatus::TooDeep: return kExprTooDeep;
    case ExprTree::ParseStatus::Ok: break;
    }
    // The input is rendered before it is differentiated: the derivative's rendering reads
    // the depths that this rendering leaves on the nodes the two share.
    std::ostringstream plain, bracketed;
    if (!tree.expr_print(root, plain, bracketed)) return kExprTooLong;
    trace << "input> " << bracketed.str() << "\ndiff> ";
    ExprNode *derivative = tree.expr_derivative_tree(charToString(session().main_var));
    plain.str("");
    bracketed.str("");
    if (!tree.expr_print(derivative, plain, bracketed)) return kExprTooLong;
    trace << bracketed.str();
    return plain.str();
}

}  // namespace

std::string diff_expression(const std::string &argument, std::ostream &out, std::ostream &trace) {
    std::optional<std::string> polynomial = polynomialDerivative(argument);
    std::string answer = polynomial ? *polynomial : treeDerivative(argument, trace);
    out << answer;
    return answer;
}
