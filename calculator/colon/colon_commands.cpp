// Colon commands: lines ':name ...' addressed to the interpreter itself. The names are
// compared exactly (case matters) in the order of the table; the first that matches answers.
#include "colon/colon_commands.h"

#include "info/info_texts.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/texts.h"

namespace {

ColonOutcome quitCommand(Calculator &, const InputStatement &) {
    return ColonOutcome::endBatch(kLineQuit);
}

// ":help" alone shows the short help; ":help name" is answered as the call help(name).
ColonOutcome helpCommand(Calculator &calculator, const InputStatement &statement) {
    if (statement.arg.empty()) {
        printHelp(calculator.output);
        return ColonOutcome::endBatch(kLineDone);
    }
    calculator.inputLine = "help(" + statement.arg + ")";
    return ColonOutcome::restart();
}

using InfoText = void (*)(std::ostream &);

// A command answered by an information text, or by a handler.
struct ColonCommand {
    const char *name;
    ColonHandler handler;
    InfoText text;
};

const ColonCommand kColonCommands[] = {
    {"quit", quitCommand, nullptr},
    {"q", quitCommand, nullptr},
    {"exit", quitCommand, nullptr},
    {"change", changeCommand, nullptr},
    {"delete", deleteCommand, nullptr},
    {"del", deleteCommand, nullptr},
    {"clear", clearCommand, nullptr},
    {"mode", modeCommand, nullptr},
    {"expand", expandCommand, nullptr},
    {"help", helpCommand, nullptr},
    {"h", helpCommand, nullptr},
    {"more", nullptr, &printMoreHelp},
    {"thanks", nullptr, &printThanks},
    {"kavlo", nullptr, &printLogo},
    {"home", nullptr, &printHomeBanner},
    {"about", nullptr, &printAbout},
    {"v", nullptr, &printVersion},
    {"version", nullptr, &printVersion},
    {"dev_history", nullptr, &printDevHistory},
    {"list", listCommand, nullptr},
    {"poly_vars", polyVarsCommand, nullptr},
    {"claim", claimCommand, nullptr},
    {"show", showCommand, nullptr},
};

} // namespace

Calculator::LineOutcome Calculator::answerColonCommand(const InputStatement &statement) {
    for (const ColonCommand &command : kColonCommands) {
        if (statement.name != command.name) continue;
        if (command.handler != nullptr) return command.handler(*this, statement);
        command.text(output);
        return LineOutcome::endBatch(kLineDone);
    }
    output << "info> Input error, please try again.\n" << kPrompt;
    return LineOutcome::endBatch(kLineDone);
}
