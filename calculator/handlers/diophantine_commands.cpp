// The linear Diophantine equation command IndefiniteEquation(a1,...,aK;b).
#include <sstream>
#include <string>
#include <vector>

#include "Calculator.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "solvers/solvers.h"
#include "tools.h"

namespace {

// Used when a solver's steps are a refusal: that text alone is the answer, closed as a block.
void refuse(std::ostream &out, const std::string &message) {
    out << message;
    writeClosingBlock(out);
}

void cmd_IndefiniteEquation(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string argument;
    if (!lastCloseRest(calculator, argument, out)) return;
    // Without a semicolon b defaults to "1", and substr(0, npos) takes the whole argument as the
    // coefficient list: "3,5" is read as 3x+5y=1.
    const size_t semicolon = argument.find(';');
    const bool rightSide = semicolon != std::string::npos;
    const std::string b = rightSide ? argument.substr(semicolon + 1) : "1";
    const std::string coefficientText = argument.substr(0, semicolon);
    std::vector<std::string> coefficients;
    // A list without a comma, such as "7" or "7;2", gets the syntax line; so at least two
    // coefficients reach the solvers.
    if (coefficientText.find(',') == std::string::npos || !itemList(calculator, coefficientText, coefficients)) {
        out << "syntax> IndefiniteEquation(a1,a2,...,aK;b)\n";
        writeClosingBlock(out);
        return;
    }
    // The solvers say when the texts are no integers, when there is no solution, and when
    // every value solves the equation.
    // A refusal of the solver (texts that are no integers) is the whole answer.
    std::ostringstream steps;
    // Two coefficients go to the two-variable solver. When b was left to its default, its steps
    // follow "out> " and its returned number ends the line; with a typed b only the steps are
    // shown.
    if (coefficients.size() == 2) {
        const int solved = solve_linear_diophantine2(coefficients[0], coefficients[1], steps, b);
        if (isRefusalText(steps.str())) return refuse(out, steps.str());
        if (!rightSide) out << "out> ";
        out << steps.str();
        if (!rightSide) out << solved << "\n";
    } else {
        // Three or more coefficients: the solver writes its steps and fills `lines`, which are
        // printed one per line after a rule.
        std::vector<std::string> lines;
        solve_indefinite_equation(coefficients, b, lines, steps);
        if (isRefusalText(steps.str())) return refuse(out, steps.str());
        out << steps.str() << "---------------\n";
        for (const std::string &line : lines) out << line << "\n";
    }
    writeClosingBlock(out);
}

constexpr BuiltinCommand kCommands[] = {
    {"IndefiniteEquation", cmd_IndefiniteEquation, {"a", "b"},
     "Solve the indefinite equation ax+by=c.\nTo solve the equation like a1*x1+a2*x2+...+aK*xK=b,\ninput "
     "`IndefiniteEquation(a1,a2,...,aK;b)`.\nFor the case b=1, just input `IndefiniteEquation(a1,a2,...,aK)`."},
};

} // namespace

std::span<const BuiltinCommand> diophantine_command_table() { return kCommands; }
