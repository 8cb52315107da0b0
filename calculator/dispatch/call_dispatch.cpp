// Calls 'name(arguments)' of registered functions. While the precision allows, the line is
// first run as a script print statement, whose printed value answers it; otherwise the call
// text is prepared for the handlers and the handler is that of the command of exactly the name.
#include "Calculator.h"
#include "dispatch/command_lookup.h"
#include "entry/last_answer.h"
#include "expr/evaluation.h"
#include "handlers/handler_frame.h"
#include "interpreter/texts.h"
#include "session/script_machine.h"
#include "tools.h"

namespace {

// The handlers' view of "mod" is the operator "@"; the name expmod must survive that.
const char *const kCallRewrites[][2] = {
    {"expmod", "expdom"}, {"mod", "@"}, {"expdom", "expmod"}, {"==", "~"}, {")(", ")*("},
};

} // namespace

Calculator::LineOutcome Calculator::answerCall(const InputStatement &statement) {
    core.setExpression(inputLine);
    const BuiltinCommand *command = find_builtin_command(statement.name);
    const bool attempt = scriptAttemptAllowed(core);
    std::string limit;  // of the script, where its attempt failed at one
    // The blanks go as for the attempt, whether or not it is made: some handlers read the line.
    if (attempt && getConfig("deleteblank") == "y") deleteBlanks(inputLine);
    if (attempt && scriptMayAnswerCall(statement.name, command != nullptr, inputLine)) {
        std::string rewritten;
        const TypedPrint print = runTypedPrint(core, scriptTextOfLine(inputLine, true, rewritten), &statement.name);
        clearAnswerStreams();
        if (print.status == 0) {
            writeTypedPrint(output, print);
            showValue(typedPrintValue(print));
            return LineOutcome::nextLine();
        }
        if (const std::string error = scriptFailureAnswer(); !error.empty()) {
            output << error << "\n" << kPrompt;
            return LineOutcome::nextLine();
        }
        limit = scriptLimitReached();
    }
    // The engine's expression is still the line with its blanks: only inputLine lost them.
    for (const auto &rewrite : kCallRewrites) replaceInExpression(core, rewrite[0], rewrite[1]);
    commandText = prepareExpression(core);
    if (!functions.functionExists(statement.name)) {
        output << ">> function " << statement.name << "() is not defined.\n" << "\n" << kPrompt;
        return LineOutcome::nextLine();
    }
    if (command == nullptr) {
        // A plugin module's name: plugin functions are called as module->command(...).
        output << "input...> " << inputLine << "\n" << "Default..." << "\n";
    } else {
        command->handler(*this);
        putEngineLinesFirst(*this);
        // A handler that could only write the call back (its argument holds calls it does not
        // compute) answers nothing: the line was refused for its length, and says so.
        if (!limit.empty() && output.str().starts_with("out> " + inputLine + "\n")) {
            output.str("");
            output << scriptLimitHint(limit) << "\n\n" << kRule << "\n\n" << kPrompt;
        }
        // the value the command's answer shows, unless it noted one itself
        if (!shownValue) showValue(last_answer::commandAnswerValue(output.view()));
    }
    return LineOutcome::nextLine();
}
