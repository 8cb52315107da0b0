// The batch loop of the command language, beside the entries that hand it their lines: each
// line is trimmed, the two one-character shortcuts are answered, the brackets are checked, and
// the line is classified and handed to the road of its statement kind. Every answer goes into
// `output`.
#include "Calculator.h"
#include "classifier/classifier.h"
#include "expr/evaluation.h"
#include "interpreter/texts.h"
#include "matrix/matrix.h"
#include "stop_request.h"
#include "substitution/substitution.h"
#include "tools.h"

namespace {

constexpr char kBracketError[] = "\nError[1012]> The symbols () [] {} are NOT matched, please input again.\n";
constexpr char kClassificationError[] = "Info[dealWithInputCommand]> The input is error.\n";
constexpr char kLongRule[] = "--------------------------------"; // 32 dashes

// A rewritten line is classified again. The two rewrites (':help name' into a call, a "["
// expression into an assignment) never lead to a further rewrite; the bound only makes sure
// a road that rewrites wrongly cannot keep the loop going.
constexpr int kMaxRestarts = 8;

} // namespace

int Calculator::dealWithInputCommand(const std::vector<std::string> &lines, Brackets brackets) {
    const SessionScope session(engineSession); // the lines read this session, however they come in
    for (const std::string &line : lines) {
        // "_" reads the value this line shows in the next one, on every way out of it.
        const LineOfLastAnswer lastAnswer(*this);
        inputLine.assign(line); // the batch stays as prepared; the interpreter rewrites its copy
        trim(inputLine);
        if (inputLine.empty()) {
            output << kPrompt;
            return kLineDone;
        }
        if (inputLine == "_") {
            output << "\nout> " << lastAnswer.value() << "\n\n"
                   << kRule << "\n"
                   << "\n"
                   << kPrompt;
            return kLineDone;
        }
        const bool balanced =
            brackets == Brackets::Unchecked ? isBracketBalanced(inputLine) : brackets == Brackets::Balanced;
        if (!balanced) {
            output << inputLine << "\n";
            // A "[" line may be a matrix literal still being typed: it goes on, and the echo
            // is dropped with the other answers below unless classification fails.
            if (inputLine.find('[') == std::string::npos) {
                output << kBracketError << kRule << "\n\n";
                return kLineUnbalanced;
            }
        }
        // "_" in a line that is no colon command is the last answer, read as a value.
        if (inputLine[0] != ':') substituteLastAnswer(inputLine, lastAnswer.value());
        bool nextLine = false;
        for (int restarts = 0; !nextLine && restarts <= kMaxRestarts; restarts++) {
            // A long line takes a while at every step: the stop request is looked at between them.
            engineStopPoint();
            // Only the latest statement is ever read; older records would pile up for the session.
            input_statements.clear();
            engineStopPoint();
            // What a refused line shows of itself (a function definition's parts) comes first.
            if (!classify_input_line(inputLine, input_statements, variables, used_variable_names,
                                     operatorChars, output)) {
                output << kClassificationError << kLongRule << "\n" << kPrompt;
                return kLineRejected;
            }
            // Read in place: nothing while the statement is answered classifies another line.
            const InputStatement &statement = input_statements.back();
            clearAnswerStreams();
            engineStopPoint();
            LineOutcome outcome = answerStatement(statement);
            if (outcome.kind == LineOutcome::EndBatch) return outcome.code;
            nextLine = outcome.kind == LineOutcome::NextLine;
        }
    }
    return kLineDone;
}

Calculator::LineOutcome Calculator::answerStatement(const InputStatement &statement) {
    switch (statement.kind) {
    case kColonCommand:
        return answerColonCommand(statement);
    case kAssignment: {
        // The assignment reads the line as classified while its roads may rewrite `inputLine`.
        const std::string statementText = inputLine;
        return answerAssignment(statementText);
    }
    case kCall:
        return answerCall(statement);
    case kMaximise:
    case kMinimise:
        return answerProgram(statement);
    default:
        return answerExpression(statement);
    }
}
