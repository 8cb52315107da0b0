// Calls 'name(arguments)' of registered functions. While the precision allows, the line is
// first run as a script print statement, whose printed value answers it; otherwise the call
// text is prepared for the handlers and the handler is that of the command of exactly the name.
#include <algorithm>
#include <string_view>

#include "Calculator.h"
#include "dispatch/command_lookup.h"
#include "engine/number_text.h"
#include "entry/last_answer.h"
#include "expr/evaluation.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "interpreter/texts.h"
#include "kscript.h"
#include "session/script_machine.h"
#include "text/string_utils.h"
#include "text_helpers.h"
#include "tools.h"

namespace {

// After "mod" (withModOperator), in this order.
const char *const kCallRewrites[][2] = {{"==", "~"}, {")(", ")*("}};

// Commands that read an argument as it was typed, "mod" there being no operator: any2decimal's
// first argument is digits of a base up to 36, letters among them (any2decimal(mod,36) is
// 29389); len counts the bytes of its whole argument (len(dmod) is 4).
struct TypedArgument {
    std::string_view name;
    bool firstOnly;  // up to the first comma
};
constexpr TypedArgument kTypedArguments[] = {{"any2decimal", true}, {"len", false}};

// The line with "mod" as the operator, an argument read as typed aside.
std::string withModOutsideDigits(const Calculator &calculator, const std::string &line, const std::string &name) {
    const size_t open = line.find('(');
    const auto typed = std::find_if(std::begin(kTypedArguments), std::end(kTypedArguments),
                                    [&name](const TypedArgument &call) { return call.name == name; });
    if (open == std::string::npos || typed == std::end(kTypedArguments)) return calculator.withModOperator(line);
    if (!typed->firstOnly) return line;
    const size_t comma = line.find(',', open);
    const size_t end = comma == std::string::npos ? line.size() : comma;
    return line.substr(0, end) + calculator.withModOperator(line.substr(end));
}

// The blanks a command's argument keeps: disp shows its text back, and det's matrix literal
// parts its cells with them (outside the brackets a blank parts nothing: det( A * B )).
void deleteArgumentBlanks(std::string &text, const std::string &name) {
    if (name == "disp") return;
    if (name != "det") return deleteBlanks(text);
    int depth = 0;
    std::erase_if(text, [&depth](char c) {
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        return c == ' ' && depth <= 0;
    });
}

// Calls inside calls inside calls are computed while they are this deep: a line of thousands of
// nested calls would otherwise take as many frames of the stack.
constexpr int kMostNestedCalls = 16;

// The start of the name of the call whose "(" is at `open` (a letter first: 2nextprime(5) is a
// product), or `open` when no name stands before it.
size_t callNameStart(const std::string &text, size_t open) {
    size_t name = open;
    while (name > 0 && engine::isNameChar(text[name - 1])) name--;
    while (name < open && engine::isDigit(text[name])) name++;
    return name;
}

// A value a call or an argument gave: a number or a fraction (the engine's number tests take
// the empty text and a lone sign too).
bool isNumberValue(std::string_view value) {
    return !value.empty() && value != "+" && value != "-" &&
           (isRealNumber(std::string(value)) || isFraction(std::string(value)));
}

} // namespace

bool holdsCall(const std::string &text) {
    for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1))
        if (callNameStart(text, open) < open) return true;
    return false;
}

std::string Calculator::valueOfCall(const std::string &call, const std::string &name) {
    // The nested call is answered as a line of its own would be, and the line at hand is put back.
    const std::string line = inputLine, command = commandText, expression = core.getExpression(), shown = output.str();
    const std::optional<std::string> value = shownValue;
    inputLine = call;
    InputStatement statement;
    statement.name = name;
    statement.kind = 2;
    answerCall(statement);
    std::string answer = last_answer::commandAnswerValue(output.view());
    if (!isNumberValue(answer)) answer.clear();
    inputLine = line;
    commandText = command;
    core.setExpression(expression);
    clearAnswerStreams();
    output << shown;
    shownValue = value;
    return answer;
}

std::string Calculator::withCommandValues(const std::string &text) {
    if (nestedCalls >= kMostNestedCalls || !holdsCall(text)) return text;
    nestedCalls++;
    std::string out;
    size_t copied = 0;
    for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
        const size_t name = callNameStart(text, open), close = matching_close_paren(text, open);
        if (name == open || close == std::string::npos) continue;
        const std::string called = text.substr(name, open - name);
        const std::string call = called + "(" + withCommandValues(text.substr(open + 1, close - open - 1)) + ")";
        const BuiltinCommand *command = find_builtin_command(called);
        std::string value;
        if (command != nullptr && takesNumberArguments(*command) && !scriptKnows(called))
            value = valueOfCall(call, called);
        out.append(text, copied, name - copied);
        out += value.empty() ? call : value[0] == '-' ? "(" + value + ")" : value;
        copied = close + 1;
        open = close;
    }
    nestedCalls--;
    return out + text.substr(copied);
}

void Calculator::computeCallArguments() {
    deleteBlanks(commandText);
    const size_t open = commandText.find('(');
    const size_t close = open == std::string::npos ? open : matching_close_paren(commandText, open);
    if (close == std::string::npos || !holdsCall(commandText.substr(open + 1, close - open - 1))) return;
    std::string computed = commandText.substr(0, open + 1);
    size_t start = open + 1;
    for (size_t i = start, depth = 0; i <= close; i++) {
        if (commandText[i] == '(') depth++;
        if (i < close && (commandText[i] != ',' || depth > 0)) {
            if (commandText[i] == ')') depth--;
            continue;
        }
        const std::string argument = commandText.substr(start, i - start);
        std::string value;
        if (holdsCall(argument) && ((core.getMode() & kFractionBit) || !percentBeforeSign(argument))) {
            const TypedPrint print = runTypedPrint(core, argument);
            if (print.status == 0) value = typedPrintValue(print);
        }
        computed += isNumberValue(value) ? value : argument;
        computed += commandText[i];
        start = i + 1;
    }
    commandText = computed + commandText.substr(close + 1);
}


Calculator::LineOutcome Calculator::answerCall(const InputStatement &statement) {
    // "mod" is the operator "@" in a call's argument as on an expression line (sin(7 mod 3)): for
    // the script's attempt, for the handlers that read the line and for those that cut the
    // command text, which keeps the line's other blanks.
    inputLine = withModOutsideDigits(*this, inputLine, statement.name);
    // A call of a number command inside the argument (factorise(nextprime(10^10))) is computed
    // first, unless the script computes it: the argument then holds its value.
    if (const size_t open = inputLine.find('('); open != std::string::npos)
        inputLine = inputLine.substr(0, open + 1) + withCommandValues(inputLine.substr(open + 1));
    core.setExpression(inputLine);
    const BuiltinCommand *command = find_builtin_command(statement.name);
    const bool attempt = scriptAttemptAllowed(core);
    std::string limit;  // of the script, where its attempt failed at one
    // The blanks go as for the attempt, whether or not it is made: some handlers read the line.
    if (attempt && getConfig("deleteblank") == "y") deleteBlanks(inputLine);
    // (fraction mode keeps the script's reading: its handlers write an expression's call back)
    const bool percentLeftToEngine = !(core.getMode() & kFractionBit) && percentBeforeSign(inputLine);
    if (attempt && scriptMayAnswerCall(statement.name, command != nullptr, inputLine) && !percentLeftToEngine) {
        std::string rewritten;
        const TypedPrint print = runTypedPrint(core, scriptTextOfLine(inputLine, true, rewritten), &statement.name);
        clearAnswerStreams();
        if (print.status == 0) {
            showValue(typedPrintValue(print));  // before the answer, which may take the text over
            writeTypedPrint(output, print);
            return LineOutcome::nextLine();
        }
        if (const std::string error = scriptFailureAnswer(); !error.empty()) {
            output << error << "\n" << kPrompt;
            return LineOutcome::nextLine();
        }
        limit = scriptLimitReached();
    }
    // The engine's expression is still the line with its blanks: only inputLine lost them. The
    // handlers read the command text without them (a blank parts no argument: pi( 9 | 2 ) is
    // pi(9|2)), except where a blank may part the argument (det's matrix cells, disp's text).
    deleteArgumentBlanks(core.getExpression(), statement.name);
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
        // what the script computes in a number command's argument is computed first too
        if (takesNumberArguments(*command)) computeCallArguments();
        command->handler(*this);
        putEngineLinesFirst(*this);
        // an argument echoed or named in a hint shows the mod that was typed, not the engine's @
        if (output.view().find('@') != std::string_view::npos) {
            const std::string typed = withTypedMod(output.view());
            output.str(typed);
            output.seekp(0, std::ios::end);
        }
        // A handler that could only write the call back (its argument holds calls it does not
        // compute) answers nothing: the line was refused for its length, and says so.
        if (!limit.empty() && output.str().starts_with("out> " + inputLine + "\n")) {
            output.str("");
            output << scriptLimitHint(limit) << "\n\n" << kRule << "\n\n" << kPrompt;
        }
        // the value the command's answer shows, unless it noted one itself
        // (a value it finds is one value already, or empty where there is none)
        if (!shownValue) shownValue = last_answer::commandAnswerValue(output.view());
    }
    return LineOutcome::nextLine();
}
