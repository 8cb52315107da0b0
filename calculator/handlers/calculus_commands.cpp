// lim and limit (one handler), diff and InfixToPostfix: the limit of a quotient of
// polynomials, the derivative of an expression, and the postfix form the evaluator converts
// an expression into.
// These commands read no blanks: each opens with startBlankFreeAnswer.
#include <sstream>
#include <vector>

#include "BigNumber.h"
#include "Calculator.h"
#include "calculus/calculus.h"
#include "expr/evaluation.h"
#include "handlers/bound_usage.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "text/string_utils.h"
#include "tools.h"

namespace {

void limitUsage(std::ostream &out) {
    writeUsageLine(out, "lim(expr, x->x_0) or limit(expr, x->x_0)");
    writeClosingBlock(out);
}

// Both names bind to the parameters registered for "limit". The worker answers nothing for
// a text that is no polynomial; the answer then says so.
void cmd_limit(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::vector<std::string> a;
    if (!bindWithUsage(calculator, "limit", limitUsage, out, a)) return;
    if (a[0].empty() || a[1].empty() || a[2].empty()) return writeShapeHintAndUsage(out, limitUsage);
    if (writtenScientificHint(out, a[0]) || writtenScientificHint(out, a[2])) return;
    const std::string limit = Limit(a[0], a[1], a[2]);
    out << "result> " << (limit.empty() ? kLimitNotPolynomial : limit);
    writeClosing(out);
}

// A polynomial's derivative comes back as "out> " and its text; any other expression's as
// the worker's own lines "input> ... diff> ...", which it prints.
void cmd_diff(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string expression;
    if (!wholeBracketArgument(calculator.commandText, expression, false) || expression.empty())
        return writeShapeHint(out);
    std::ostringstream derivative, trace;
    diff_expression(expression, derivative, trace);
    if (trace.str().empty())
        out << "out> " << derivative.str();
    else
        out << trace.str();
    writeClosing(out);
}

void cmd_InfixToPostfix(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string expression;
    if (!wholeBracketArgument(calculator.commandText, expression, false) || expression.empty())
        return writeShapeHint(out);
    BigNumber &core = calculator.core;
    core.setExpression(expression);
    core.setExpression(tokenizeInfix(core));
    ConvertInfixToPostfix(core);
    std::string postfix = core.getPostfix();
    replace_all(postfix, "`", " ");
    out << "in> " << expression << "\n"
        << "out> " << postfix << "\n";
    writeClosingBlock(out);
}

constexpr const char kLimitHelp[] = "Suppose expr is a function f(x), `limit(expr,x,x_0)` or `lim(expr,x,x_0)`, is "
                                    "used to calculate the limit of f(x) at x_0.";

constexpr BuiltinCommand kCommands[] = {
    {"lim", cmd_limit, {"expr", "x", "x_0"}, kLimitHelp},
    {"limit", cmd_limit, {"expr", "x", "x_0"}, kLimitHelp},
    {"diff", cmd_diff, {"polyn"},
     "Return the derivative of the expression with respect to x.\ndiff(x^3+sin(x))"},
    {"InfixToPostfix", cmd_InfixToPostfix, {"InfixExpression"},
     "Convert an infix expression into its postfix form.\nInfixToPostfix((5+2)*3/7)"},
};

}  // namespace

std::span<const BuiltinCommand> calculus_command_table() { return kCommands; }
