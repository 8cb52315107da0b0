// Linear programs 'max z=...' and 'min z=...', and the echo of an expression line while the
// mode name is "LP". A program is read from its line alone: one without its closing ";"
// is refused, never continued from a standard input that a desktop program does not have.
// The simplex method prints the problem, every tableau and the solution; no prompt follows.
#include <algorithm>
#include <sstream>

#include "Calculator.h"
#include "classifier/classifier.h"
#include "interpreter/texts.h"
#include "kscript.h"
#include "linear_program/linear_program.h"
#include "tools.h"
#include "variables/symbol_table.h"

namespace {

constexpr char kProgramExample[] = "max z=3x_1+2x_2, x_1+x_2<=4, x_1<=3;";
constexpr char kUnfinishedProgram[] = "hint> The linear program has no closing \";\". Type the whole problem "
                                      "on one line and end it with \";\", such as: ";

// A program ends at its first ";": text after it would be dropped unread (constraints
// separated by ";" among them), so it is named and nothing is solved.
std::string unreadTail(const std::string &problemText) {
    const size_t end = problemText.find(';');
    if (end == std::string::npos) return "";
    std::string tail = problemText.substr(end + 1);
    trim(tail);
    return tail;
}

// The names of a program stay registered as polynomial variables: its decision variables,
// then the objective's name, then the slacks.
void registerProgramNames(const LpProblem &problem) {
    std::ostringstream scratch;
    const size_t decisions = problem.columnNames.size() - problem.slackNames.size();
    for (size_t j = 1; j < decisions; j++) declare_poly_variable(problem.columnNames[j], scratch);
    declare_poly_variable(problem.objectiveName, scratch);
    for (const auto &slack : problem.slackNames) declare_poly_variable(slack, scratch);
}

// The size an answer of every tableau may reach: three blocks a pivot, about as many pivots as
// constraints, a dozen characters a cell, and no more than its cut shows; then the cut note and
// the solution, a name and a value for each column (a step cut at the bound would otherwise
// have the whole text copied into twice the room for its last few lines).
size_t answerEstimate(const LpProblem &problem) {
    uint64_t names = problem.objectiveTerms.names.size(), rows = 1;
    for (const auto &c : problem.constraints) {
        names += c.form.names.size();
        rows += c.kind == 1;
    }
    const uint64_t cells = std::min<uint64_t>(rows * (names + rows + 2), LpProblem::kMaxTableauCells);
    const uint64_t steps = std::min<uint64_t>((3 * rows + 2) * cells * 12, VM_PRINT_WHOLE_MAX);
    return size_t(steps + std::min<uint64_t>((names + rows + 2) * 128, uint64_t(4) << 20));
}

// Makes room for `bytes` more characters in `stream` at once, its text kept and the writes going
// on after it: a program of 30 variables answers more than a megabyte, and the stream's buffer
// would otherwise double its way up to that size, copying itself each time into pages the process
// touches for the first time. Room that is not written is never touched.
void makeRoom(std::stringstream &stream, size_t bytes) {
    std::string text = std::move(stream).str();
    text.reserve(text.size() + bytes);
    stream.str(std::move(text));
    stream.seekp(0, std::ios_base::end);
}

} // namespace

Calculator::LineOutcome Calculator::answerProgram(const InputStatement &statement) {
    std::string objectiveName = statement.arg;
    trim(objectiveName); // "max z = ..." names z, not "z "
    LpProblem problem(statement.kind == kMaximise ? 1 : 0, objectiveName);
    problem.setArithmeticMode(core.getMode());
    const std::string problemText = statement.name + " " + objectiveName + "=";
    if (const std::string tail = unreadTail(statement.value); !tail.empty()) {
        output << "hint> The text after the closing \";\" was not read: " << tail
               << ". Separate the constraints with \",\" and end the problem with one \";\", such as: "
               << kProgramExample << "\n" << kPrompt;
        return LineOutcome::nextLine();
    }
    if (!lp_parse_problem(problem, objectiveName, statement.value, problemText)) {
        output << kUnfinishedProgram << kProgramExample << "\n" << kPrompt;
        return LineOutcome::nextLine();
    }
    makeRoom(output, answerEstimate(problem));
    // The tableaux are written no longer than a typed line's print shows them.
    lp_run(problem, output, VM_PRINT_WHOLE_MAX);
    registerProgramNames(problem);
    return LineOutcome::nextLine();
}

void Calculator::writeProgramEcho(const std::string &line) {
    std::string keyword, left, right;
    for (const char *candidate : {"max", "min"}) {
        if (line.compare(0, 3, candidate) == 0) {
            keyword = candidate;
            break;
        }
    }
    const size_t eq = line.find('=');
    if (!keyword.empty() && eq != std::string::npos) {
        left = line.substr(keyword.size(), eq - keyword.size());
        trim(left);
        right = line.substr(eq + 1);
    }
    output << "LP> " << keyword << " " << left << "=" << right << "\n";
    core.setMode(kNumericalMode);
}
