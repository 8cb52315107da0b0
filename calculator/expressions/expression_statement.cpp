// Expression statements: the line is made evaluable (claims and variables substituted, a
// "[" line turned into a matrix assignment), then answered by the calculation mode:
// numerically, with exact fractions, as a polynomial, with complex numbers or as an
// expression over matrix variables. A numerical expression (cmd mode off, precision within
// the limit) and a symbolic one outside the polynomial and complex modes are first run as
// a script print statement, whose printed value answers them. A line that no evaluator
// accepts may still be a plugin call module->command(...).
#include <algorithm>
#include <cstring>

#include "Calculator.h"
#include "assignments/assignment.h"
#include "classifier/classifier.h"
#include "guard_digits.h"
#include "interpreter/texts.h"
#include "kscript.h"
#include "matrix_lines/matrix_lines.h"
#include "multipolyn.h"
#include "plugins/plugin_loader.h"
#include "polynomial.h"
#include "session/script_machine.h"
#include "stop_request.h"
#include "substitution/substitution.h"
#include "text/string_utils.h"

namespace {

constexpr char kSeparator[] = "\n------------------------\n";
constexpr char kMatrixLinePrefix[] = "__Matrix__=";
constexpr char kNotAnExpression[] = "[plugin] It is NOT a valid expression!";

const char *const kExpressionRewrites[][2] = {{"mod", "@"}, {"==", "~"}, {")(", ")*("}};

// Literals of a "[" line that combines them ("[1,2]+[3,4]") are held under this name, followed
// by a number, while the line is answered: matrix expressions take names of letters and
// digits only.
constexpr char kLiteralNamePrefix[] = "MatrixLiteral";
constexpr char kLiteralOperators[] = "+-*/^";

// One past the "]" that closes the "[" at `open`, or npos when the text never closes it.
size_t pastLiteral(const std::string &text, size_t open) {
    size_t depth = 0;
    for (size_t i = open; i < text.size(); i++) {
        if (text[i] == '[') depth++;
        else if (text[i] == ']' && --depth == 0) return i + 1;
    }
    return std::string::npos;
}

// Whether a line that begins with a literal goes on with an operator: an expression of
// literals rather than one literal to store.
bool combinesLiterals(const std::string &text) {
    size_t end = pastLiteral(text, 0);
    if (end == std::string::npos) return false;
    end = text.find_first_not_of(' ', end);
    return end != std::string::npos && std::strchr(kLiteralOperators, text[end]) != nullptr;
}

} // namespace

Calculator::LineOutcome Calculator::answerLiteralExpression(const InputStatement &statement,
                                                            const std::string &statementText) {
    for (size_t i = 0; i < statementText.size(); i++) {
        const size_t end = statementText[i] == '[' ? pastLiteral(statementText, i) : std::string::npos;
        if (end == std::string::npos) continue;
        if (const std::string hint = matrixLiteralHint(statementText.substr(i, end - i)); !hint.empty()) {
            output << hint;
            return LineOutcome::nextLine();
        }
        i = end - 1;
    }
    std::string rewritten;
    std::vector<std::string> names;
    size_t number = 0;
    for (size_t i = 0; i < statementText.size();) {
        size_t end = statementText[i] == '[' ? pastLiteral(statementText, i) : std::string::npos;
        if (end == std::string::npos) {
            rewritten += statementText[i++];
            continue;
        }
        std::string name; // a name the user holds is passed over
        do name = kLiteralNamePrefix + std::to_string(++number);
        while (variables.count(name));
        storeMatrixLiteral(*this, name, statementText.substr(i, end - i));
        names.push_back(name);
        rewritten += name;
        i = end;
    }
    LineOutcome outcome = answerExpression(statement, rewritten);
    for (const std::string &name : names) variables.erase(name);
    return outcome;
}

Calculator::LineOutcome Calculator::answerExpression(const InputStatement &statement, std::string &statementText) {
    if (statementText.empty()) return LineOutcome::endBatch(kLineDone);
    // before the echo, which the rewritten line writes
    if (statementText[0] == '[' && combinesLiterals(statementText))
        return answerLiteralExpression(statement, statementText);
    if (modeName == "LP") writeProgramEcho(statement.name);
    std::string text = statementText;
    for (const auto &rewrite : kExpressionRewrites) string_replace_all(text, rewrite[0], rewrite[1]);
    if (!text.empty() && text[0] == '[') {
        inputLine = kMatrixLinePrefix + text;
        return LineOutcome::restart();
    }
    // What the matrix methods write during the substitution is kept apart, so that the echo
    // comes first and each text is shown once.
    const std::string before = output.str();
    output.str("");
    KV_Matrix matrix;
    int code = 0;
    if (has_only_expr_chars(text)) {
        inputLine = std::move(text);
    } else {
        code = inputcmd2expr(*this, text, used_variable_names, undefined_names, inputLine, matrix);
    }
    const std::string written = output.str();
    output.str("");
    output << before;
    // A long line takes a while at every step: the stop request is looked at between them.
    engineStopPoint();

    core.setExpression(inputLine);
    const int32_t mode = core.getMode();
    if (code == kSubstitutionSyntaxError) {
        output << syntaxReportText(core.getErrorMessage()) << "\n";
    } else if (code == kMatrixAlone) {
        output << "in> " << inputLine << "\n";
        matrix.printTo(output);
    } else if (code == kMatrixMethodAnswered) {
        output << "in> " << inputLine << "\n" << written << "\n";
    } else if (core.checkNumericInfixSyntax()) {
        if (answerNumerical(mode)) return LineOutcome::endBatch(kLineDone);
    } else if (core.checkSymbolicInfixSyntax()) {
        if (answerSymbolic(mode, code == kMatrixExpression, statementText)) return LineOutcome::endBatch(kLineDone);
    } else {
        answerPluginCall();
    }
    output << "\n" << kPrompt;
    return LineOutcome::nextLine();
}

bool Calculator::answeredByScript(const std::string &text, bool clearStreams) {
    const TypedPrint print = runTypedPrint(core, text);
    if (clearStreams) clearAnswerStreams();
    if (print.status == 0) {
        writeTypedPrint(output, print);
        output << "\n" << kPrompt;
        return true;
    }
    const std::string error = scriptMemoryError();
    if (error.empty()) return false;
    output << error << "\n" << kPrompt;
    return true;
}

bool Calculator::answerNumerical(int32_t mode) {
    // The script attempt reads the line itself: the engine's road is prepared only once it is
    // taken, from the same text.
    if (!(mode & kFractionBit) && !(mode & kCmdBit) && scriptAttemptAllowed(core)) {
        if (answeredByScript(inputLine, false)) return true;
        vm_print_result_clear();
        core.setExpression(inputLine); // the script's arithmetic may have used the engine
    }
    commandText = core.prepareExpression();
    engineStopPoint();
    if (mode & kFractionBit) {
        core.setExpression(core.tokenizeFractionInfix());
        engineStopPoint();
        core.ConvertFractionInfixToPostfix();
        std::string postfix = core.InsertCommaInPostfix();
        output << "\nout> ";
        const std::string value = core.EvalFractionPostfixExpression(std::move(postfix));
        output << value << "\n";
        if (core.getExpand() == 1) output << "ans: " << expandedFraction(value) << "\n" << "\n";
    } else {
        core.setExpression(core.tokenizeInfix());
        engineStopPoint();
        core.ConvertInfixToPostfix();
        const std::string postfix = core.getPostfix();
        output << "\nout> " << valueWithGuardDigits(core, [&] { return core.EvalPostfixExpression(postfix); });
    }
    output << kSeparator << "\n";
    return false;
}

bool Calculator::answerSymbolic(int32_t mode, bool matrixExpression, const std::string &statementText) {
    if (mode & kPolynBit) {
        if (poly_vars.empty()) {
            core.prepareExpression();
            core.setExpression(core.tokenizePolynInfix());
            core.ConvertPolynInfixToPostfix();
            output << "\nout> " << polyn_eval_postfix(core.InsertCommaInPolynPostfix(), true);
        } else {
            // The names x_k it brings are registered first, each with a line before the answer.
            multipolyn_add_var(core.getExpression(), output);
            output << "\nout> " << core.multiPolynValue();
        }
    } else if (mode & kComplexBit) {
        core.preparePolynExpression();
        core.setExpression(core.tokenizeMultiPolynInfix());
        core.ConvertComplexInfixToPostfix();
        output << "\nout> " << core.complexPostfixEval(core.InsertCommaInMultiPolynPostfix());
    } else {
        // Symbols are tried on the line as typed: the script knows its own names.
        if (answeredByScript(statementText, true)) return true;
        core.setExpression(inputLine);
        core.prepareExpression();
        if (mode & kFractionBit) {
            core.setExpression(core.tokenizeSymbolicInfix());
            core.ConvertFractionInfixToPostfix();
            const std::string postfix = core.InsertCommaInPostfix();
            if (matrixExpression) {
                writeMatrixExpression(postfix);
            } else {
                const std::string value = core.EvalFractionPostfixExpression(postfix);
                output << "\nout> " << value;
                if (core.getExpand() == 1) output << " ==> " << expandedFraction(value) << "\n" << "\n";
            }
        } else {
            core.setExpression(core.tokenizePolynInfix());
            core.ConvertPolynInfixToPostfix();
            const std::string postfix = core.InsertCommaInPolynPostfix();
            if (matrixExpression) writeMatrixExpression(postfix);
            else output << "\nout> " << polyn_eval_postfix(postfix, true);
        }
    }
    output << kSeparator << "\n";
    return false;
}

// The results of the operations are the answer; the reason a failed one gives is an error
// line of its own, never shown as a value.
void Calculator::writeMatrixExpression(const std::string &postfix) {
    const size_t start = size_t(output.tellp());
    size_t stepsEnd = start;
    const int code = EvalMatrixPostfixExpression(postfix, output, &stepsEnd);
    const std::string all = output.str();
    stepsEnd = std::clamp(stepsEnd, start, all.size());
    const std::string steps = all.substr(start, stepsEnd - start), reason = all.substr(stepsEnd);
    std::string shown = all.substr(0, start);
    if (code > 0) shown += "\nout> " + steps + reason;
    else shown += (steps.empty() ? "" : "\nout> " + steps + "\n") + "\nerror> " + reason;
    output.str(shown);
    output.seekp(0, std::ios::end);
}

// A fraction n|d shown with its numerator and denominator evaluated apart.
std::string Calculator::expandedFraction(const std::string &value) {
    auto evaluate = [this](const std::string &text) {
        std::string v;
        core.EvalInfixExprNoOutput(text, v, 0);
        return v;
    };
    const size_t bar = value.find('|');
    if (bar == std::string::npos) return evaluate(value);
    return evaluate(value.substr(0, bar)) + "|" + evaluate(value.substr(bar + 1));
}

void Calculator::answerPluginCall() {
    std::vector<std::string> groups;
    if (!match_plugin_call_pattern(inputLine, groups)) {
        core.setErrorMessage(kNotAnExpression);
        output << syntaxReportText(core.getErrorMessage()) << "\n";
        return;
    }
    // The argument text (group 5) is not passed on.
    callPluginModules(*this, groups[1], groups[3]);
}
