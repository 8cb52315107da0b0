// Expression statements: the line is made evaluable (claims and variables substituted, a
// "[" line turned into a matrix assignment), then answered by the calculation mode:
// numerically, with exact fractions, as a polynomial, with complex numbers or as an
// expression over matrix variables. A numerical expression (cmd mode off, precision within
// the limit) and a symbolic one outside the polynomial and complex modes are first run as
// a script print statement, whose printed value answers them. A line that no evaluator
// accepts may still be a plugin call module->command(...).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "Calculator.h"
#include "assignments/assignment.h"
#include "classifier/classifier.h"
#include "call_arguments.h"
#include "engine/number_text.h"
#include "engine/syntax_checks.h"
#include "entry/last_answer.h"
#include "expressions/matrix_expressions.h"
#include "expr/evaluation.h"
#include "arith/guard_digits.h"
#include "handlers/handler_frame.h"
#include "interpreter/texts.h"
#include "kscript.h"
#include "matrix_lines/matrix_lines.h"
#include "polynomial/multipolyn.h"
#include "plugins/plugin_loader.h"
#include "polynomial/polynomial.h"
#include "polynomial/infix_door.h"
#include "polynomial/multipolyn_value.h"
#include "session/script_machine.h"
#include "stop_request.h"
#include "substitution/substitution.h"
#include "text/string_utils.h"
#include "tools.h"
#include "variables/symbol_table.h"

namespace {

// "out> " and the line's value: a long value takes its room in the answer at once.
void writeOutValue(std::stringstream &output, const std::string &value) {
    reserveLongTextRoom(output, value.size());
    output << "\nout> " << value;
}

constexpr char kSeparator[] = "\n------------------------\n";
constexpr char kMatrixLinePrefix[] = "__Matrix__=";
constexpr char kNotAnExpression[] = "[plugin] It is NOT a valid expression!";
constexpr char kUncomputedCall[] =
    " is not computed inside this expression. A function is computed there when its arguments are real "
    "numbers and every product is written with \"*\", such as 2*sqrt(2); the other commands answer on a "
    "line of their own.";

// After "mod" (withModOperator), in this order.
const char *const kExpressionRewrites[][2] = {{"==", "~"}, {")(", ")*("}};

// The hint for a line that is the bare name of a function (a command's, or one a script
// defined), which has no value to show: how it is called. "" for any other line; pi is the
// constant (the script reads it as pi()), and a variable of that name is its value.
std::string bareFunctionHint(const Calculator &calculator, const std::string &line) {
    if (line == "pi" || !isValidIdentifier(line) || calculator.variables.count(line)) return "";
    const VmGlobalKind kind = vm_global_kind(line);
    const auto entry = calculator.functions.findFunction(line);
    const bool command = entry != calculator.functions.end();
    if (!command && kind != VM_GLOBAL_NATIVE && kind != VM_GLOBAL_FUNCTION) return "";
    const std::string form = command && !entry->second.signature.empty() ? entry->second.signature : line + "(...)";
    return "hint> " + line + " is a function: type it with its arguments, as in " + form + ".";
}

// The hint for a line that writes a number in scientific notation (1e5, 2.5E-3), which no road
// reads: the symbolic one would take it for a product with a name (1e1000000000 was e1000000000).
// "" for any other line.
std::string scientificNotationHint(const std::string &line) {
    const ScientificNumber found = scientificNumberIn(line);
    return found.number.empty() ? "" : "hint> " + scientificNotationAdvice(found);
}

// Whether the text names the constant pi (a whole name, not a call): the polynomial and
// complex walks know no constants and read it as unknowns.
bool namesPi(const std::string &text) {
    for (size_t at = text.find("pi"); at != std::string::npos; at = text.find("pi", at + 1)) {
        const size_t end = at + 2;
        if ((at == 0 || !engine::isNameChar(text[at - 1])) && (end == text.size() || !engine::isNameChar(text[end])) &&
            (end == text.size() || text[end] != '('))
            return true;
    }
    return false;
}

// The value of the prepared numerical line in decimals, with guard digits, whatever the mode.
std::string decimalValueOfLine(BigNumber &core, const std::string &prepared) {
    const int32_t mode = core.getMode();
    core.setMode(mode & ~kFractionBit);
    core.setExpression(prepared);
    core.setExpression(tokenizeInfix(core));
    ConvertInfixToPostfix(core);
    const std::string postfix = core.getPostfix();
    std::string value = valueWithGuardDigits(core, [&] { return EvalPostfixExpression(core, postfix); });
    std::string decided;
    if (core.guardLedger().floorOpen && withExactFloors(core, prepared, decided))
        EvalInfixExprNoOutput(core, decided, value, 0);
    core.setMode(mode);
    return value;
}

} // namespace

std::string Calculator::withModOperator(const std::string &text) const {
    if (text.find("mod") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (!engine::isNameChar(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i, name = i;
        while (end < text.size() && engine::isNameChar(text[end])) end++;
        while (name < end && engine::isDigit(text[name])) name++;  // 2expmod(…) is 2*expmod(…)
        const std::string word = text.substr(name, end - name);
        // expmod(2,10,7), and help(expmod): a plain replacement would cut the name into exp@
        const bool functionName = word != "mod" && (functions.functionExists(word) || scriptKnows(word));
        std::string run = text.substr(i, end - i);
        i = end;
        if (functionName || run.find("mod") == std::string::npos) {
            out += run;
            continue;
        }
        replace_all(run, "mod", "@");
        // the blanks around the operator go, as they go on an expression line
        if (run.front() == '@')
            while (!out.empty() && out.back() == ' ') out.pop_back();
        out += run;
        if (run.back() == '@')
            while (i < text.size() && text[i] == ' ') i++;
    }
    return out;
}

Calculator::LineOutcome Calculator::answerLiteralExpression(const InputStatement &statement,
                                                            const std::string &statementText) {
    std::string rewritten;
    std::vector<std::string> names, literals;
    if (!holdLiterals(*this, statementText, rewritten, names, literals)) return LineOutcome::nextLine();
    inputLine = std::move(rewritten); // the text as typed is read no further
    LineOutcome outcome = answerExpression(statement);
    // The answer names each literal as typed, never by the name it was held under.
    std::string answer = output.str();
    for (size_t k = names.size(); k-- > 0;) replace_all(answer, names[k], literals[k]);
    output.str(answer);
    output.seekp(0, std::ios::end);
    for (const std::string &name : names) variables.erase(name);
    return outcome;
}

Calculator::LineOutcome Calculator::answerExpression(const InputStatement &statement) {
    // The line as typed is read again below; it is copied only when the road rewrites
    // `inputLine`, which a plain expression (the long number) never needs.
    // (The character check takes the blanks out of what it reads: a line with one is copied first.)
    const bool rewrites = inputLine.find(' ') != std::string::npos ||
                          inputLine.find("mod") != std::string::npos ||
                          std::any_of(std::begin(kExpressionRewrites), std::end(kExpressionRewrites),
                                      [&](const auto &rewrite) { return inputLine.find(rewrite[0]) != std::string::npos; }) ||
                          !has_only_expr_chars(inputLine);
    std::string kept;
    if (rewrites) kept = inputLine;
    const std::string &statementText = rewrites ? kept : inputLine;
    if (statementText.empty()) return LineOutcome::endBatch(kLineDone);
    if (std::string hint = bareFunctionHint(*this, statementText); !hint.empty() ||
                                                                  !(hint = scientificNotationHint(statementText)).empty()) {
        output << hint << "\n" << kSeparator << "\n" << "\n" << kPrompt;
        return LineOutcome::nextLine();
    }
    // before the echo, which the rewritten line writes
    if (combinesLiterals(statementText))
        return answerLiteralExpression(statement, statementText);
    if (modeName == "LP") writeProgramEcho(statement.name);
    std::string text;
    if (rewrites) {
        text = withModOperator(statementText);
        for (const auto &rewrite : kExpressionRewrites) replace_all(text, rewrite[0], rewrite[1]);
    }
    if (const std::string &expression = rewrites ? text : inputLine; !expression.empty() && expression[0] == '[') {
        inputLine = kMatrixLinePrefix + expression;
        return LineOutcome::restart();
    }
    // What the matrix methods write during the substitution is kept apart, so that the echo
    // comes first and each text is shown once. A line that is not rewritten is the expression
    // already (`inputLine`): nothing is written on its way.
    KV_Matrix matrix;
    int code = 0;
    std::string written;
    if (rewrites) {
        const std::string before = output.str();
        output.str("");
        if (has_only_expr_chars(text)) inputLine = std::move(text);
        else code = inputcmd2expr(*this, text, used_variable_names, undefined_names, inputLine, matrix);
        written = output.str();
        output.str("");
        output << before;
    }
    // A long line takes a while at every step: the stop request is looked at between them.
    engineStopPoint();
    // The value put in for a name (a variable, a claim) may be a number in scientific notation,
    // which the symbolic roads would read as a product with a name (x at 1e5 as e5): it is
    // refused as the typed number is.
    if (rewrites && code != kSubstitutionSyntaxError && code != kMatrixAlone && code != kMatrixExpression &&
        code != kMatrixMethodAnswered)
        if (const std::string hint = scientificNotationHint(inputLine); !hint.empty()) {
            output << hint << "\n" << kSeparator << "\n" << "\n" << kPrompt;
            return LineOutcome::nextLine();
        }

    core.setExpression(inputLine);
    const int32_t mode = core.getMode();
    if (code == kSubstitutionSyntaxError) {
        output << syntaxReportText(core.getErrorMessage()) << "\n";
    } else if (code == kMatrixAlone) {
        output << "in> " << inputLine << "\n";
        printShownTo(output, matrix);
    } else if (code == kMatrixMethodAnswered) {
        output << "in> " << inputLine << "\n" << written << "\n";
        shownValue = last_answer::commandAnswerValue(written); // the determinant or the rank, checked there
    } else if (checkNumericInfixSyntax(core)) {
        if (answerNumerical(mode)) return LineOutcome::endBatch(kLineDone);
    } else if (checkSymbolicInfixSyntax(core)) {
        if (answerSymbolic(mode, code == kMatrixExpression, statementText)) return LineOutcome::endBatch(kLineDone);
    } else if (const std::string call = uncomputedCall(inputLine); !call.empty() && core.getErrorMessage().empty() &&
                                                                    hasArgumentList(inputLine) &&
                                                                    !isPluginCall(inputLine)) {
        // Calls of several arguments (gcd(4,6)*2) are no infix text of the engine, though it
        // found no fault in where the operators stand: the script computes the line, or it is
        // refused as a whole.
        if (answeredByScript(withModOperator(statementText), true)) return LineOutcome::endBatch(kLineDone);
        writeUncomputedCall(call);
    } else {
        answerPluginCall();
    }
    output << "\n" << kPrompt;
    return LineOutcome::nextLine();
}

bool Calculator::answeredByScript(const std::string &text, bool clearStreams) {
    std::string rewritten;
    const TypedPrint print = runTypedPrint(core, scriptTextOfLine(text, false, rewritten));
    if (clearStreams) clearAnswerStreams();
    if (print.status == 0) {
        // The engine's answer is the value the script settled, which the line's end replaces by
        // the value shown: taken over, not copied once more beside the answer's other texts.
        // (The answer may take the printed text over: the value is read first.)
        const std::string_view value = typedPrintValue(print);
        if (!value.empty() && core.getResult() == value) showValue(std::move(core.getResult()));
        else showValue(value);
        writeTypedPrint(output, print, std::string("\n") + kPrompt);
        return true;
    }
    const std::string error = scriptFailureAnswer();
    if (error.empty()) return false;
    output << error << "\n" << kPrompt;
    return true;
}

bool Calculator::answerNumerical(int32_t mode) {
    // The script attempt reads the line itself: the engine's road is prepared only once it is
    // taken, from the same text.
    if (!(mode & kFractionBit) && !(mode & kCmdBit) && scriptAttemptAllowed(core) && !percentBeforeSign(inputLine)) {
        // The engine's copy of a long line would stand beside the script's own: it is let go
        // while the script runs.
        std::string().swap(core.getExpression());
        if (answeredByScript(inputLine, false)) return true;
        vm_print_result_clear();
        core.setExpression(inputLine); // the script's arithmetic may have used the engine
    }
    commandText = prepareExpression(core);
    if (refusedByNormalisation(commandText)) return false;
    engineStopPoint();
    if (mode & kFractionBit) {
        core.setExpression(tokenizeFractionInfix(core));
        engineStopPoint();
        ConvertFractionInfixToPostfix(core);
        std::string postfix = InsertCommaInPostfix(core);
        output << "\nout> ";
        core.takeFractionApproximated();
        std::string value = EvalFractionPostfixExpression(core, std::move(postfix));
        // A step no exact text could hold (a quotient by a sum of roots): the line's value in
        // decimals, computed as the numerical mode computes it, every decimal shown right.
        if (core.takeFractionApproximated()) value = decimalValueOfLine(core, commandText);
        reserveLongTextRoom(output, value.size());
        output << value << "\n";
        showValue(value);
        if (core.getExpand() == 1) output << "ans: " << expandedFraction(value) << "\n" << "\n";
    } else {
        core.setExpression(tokenizeInfix(core));
        engineStopPoint();
        ConvertInfixToPostfix(core);
        const std::string postfix = core.getPostfix();
        const ExactOfInfixText exact(inputLine);
        std::string value =
            valueWithGuardDigits(core, [&] { return EvalPostfixExpression(core, postfix); }, &exact);
        std::string decided;  // a floor no bound decides, in a line no exact text holds
        if (core.guardLedger().floorOpen && withExactFloors(core, inputLine, decided))
            EvalInfixExprNoOutput(core, decided, value, 0);
        writeOutValue(output, value);
        showValue(value);
    }
    output << kSeparator << "\n";
    return false;
}

bool Calculator::answerSymbolic(int32_t mode, bool matrixExpression, const std::string &statementText) {
    // A line over matrices has one meaning in every mode: the polynomial and complex walks
    // would read the matrices' names as unknowns. Its cells follow the fraction bit.
    if (matrixExpression) mode &= ~(kPolynBit | kComplexBit);
    // A line whose only letter is the imaginary unit is a complex number, no polynomial in i:
    // the polynomial walk would keep (1+i)^(-1) as 1+i^(-1).
    const bool complexNumbers = !matrixExpression && isComplexInfix(inputLine);
    if (complexNumbers) mode &= ~kPolynBit;
    // The polynomial and complex walks have no functions and no constants: they would read a
    // call's name or pi as unknowns (2*pi as 2*p*i). The script computes such a line on real
    // numbers; one it cannot compute keeps the walk (pi*t), unless a call is in it.
    if (mode & (kPolynBit | kComplexBit)) {
        const std::string call = uncomputedCall(inputLine);
        if (!call.empty() || namesPi(inputLine)) {
            if (answeredByScript(withModOperator(statementText), true)) return true;
            if (!call.empty()) {
                if (!answeredComplexWithCalls(inputLine)) writeUncomputedCall(call);
                return false;
            }
        }
    }
    // A line that names variables declared for polynomials is a polynomial in them, in every
    // mode: the names x_k it brings are registered first, each with a line before the answer.
    auto severalVariables = [&] {
        multipolyn_add_var(core.getExpression(), output);
        const std::string value = multiPolynValue(core);
        if (refusedByNormalisation(value)) return false;
        writeOutValue(output, value);
        showValue(value);
        output << kSeparator << "\n";
        return true;
    };
    if (mode & kPolynBit) {
        if (multipolyn_names_declared(core.getExpression())) {
            severalVariables();
            return false;
        }
        if (refusedByNormalisation(prepareExpression(core))) return false;
        core.setExpression(tokenizePolynInfix(core));
        ConvertPolynInfixToPostfix(core);
        const std::string value = polyn_eval_postfix(InsertCommaInPolynPostfix(core), true);
        writeOutValue(output, value);
        showValue(value);
    } else if (mode & kComplexBit) {
        if (refusedByNormalisation(preparePolynExpression(core))) return false;
        core.setExpression(tokenizeMultiPolynInfix(core));
        ConvertComplexInfixToPostfix(core);
        std::string value = complexPostfixEval(core, InsertCommaInMultiPolynPostfix(core));
        // A step the walk refuses (a power of exponent 1/2, 2^(1/2)*i) is computed as the
        // other modes compute a line of complex numbers.
        if (complexNumbers && isMessageText(value)) value = complexValue(core, inputLine);
        writeOutValue(output, value);
        showValue(value);
    } else {
        // Symbols are tried on the line as typed, its "mod" the operator: the script knows its
        // own names.
        if (answeredByScript(withModOperator(statementText), true)) return true;
        // The evaluators below have no functions: they would write a call as a name. A line of
        // complex numbers takes its calls' values (2i*sqrt(9)).
        if (const std::string call = uncomputedCall(inputLine); !call.empty()) {
            if (!answeredComplexWithCalls(inputLine)) writeUncomputedCall(call);
            return false;
        }
        core.setExpression(inputLine);
        // (the one-variable walk would take the other names for coefficients: (y+y)x^1)
        if (!matrixExpression && !complexNumbers && multipolyn_user_names_named(inputLine)) {
            severalVariables();
            return false;
        }
        if (refusedByNormalisation(prepareExpression(core))) return false;
        // The imaginary unit is a number, not a polynomial's name: such a line is computed on
        // complex numbers.
        if (matrixExpression) {
            writeMatrixExpression(symbolicLinePostfix(core));
        } else if (complexNumbers) {
            const std::string value = complexValue(core, inputLine);
            writeOutValue(output, value);
            showValue(value);
        } else if (mode & kFractionBit) {
            const std::string value = EvalFractionPostfixExpression(core, symbolicLinePostfix(core));
            writeOutValue(output, value);
            showValue(value);
            if (core.getExpand() == 1) output << " ==> " << expandedFraction(value) << "\n" << "\n";
        } else {
            const std::string value = polyn_eval_postfix(symbolicLinePostfix(core), true);
            writeOutValue(output, value);
            showValue(value);
        }
    }
    output << kSeparator << "\n";
    return false;
}

// The results of the operations are the answer; the reason a failed one gives is an error
// line of its own, never shown as a value.
void Calculator::writeMatrixExpression(const std::string &postfix) {
    // The steps are written where the answer shows them, after "out> ": a matrix of long cells
    // prints megabytes, which are copied only when a failure puts its word before them.
    constexpr std::string_view kOut = "\nout> ";
    output << kOut;
    const size_t start = std::min(size_t(output.tellp()), output.view().size());
    size_t stepsEnd = start;
    const int code = EvalMatrixPostfixExpression(postfix, output, &stepsEnd);
    if (code > 0) return;
    const std::string_view all = output.view();
    stepsEnd = std::clamp(stepsEnd, start, all.size());
    const std::string_view steps = all.substr(start, stepsEnd - start), reason = all.substr(stepsEnd);
    std::string shown;
    shown.reserve(all.size() + 16);
    shown.append(all.substr(0, start - std::min(start, kOut.size())));
    if (steps.empty()) {
        shown += "\nerror> ";
    } else {
        shown += kOut;
        shown.append(steps);
        shown += "\n\nerror> ";
    }
    shown.append(reason);
    output.str(std::move(shown));
    output.seekp(0, std::ios::end);
}

// A malformed point or "!" turns the normalised text into its message, which quotes the
// line: that message is the answer, never a text to evaluate.
bool Calculator::refusedByNormalisation(const std::string &normalised) {
    if (!isNormalisationMessage(normalised)) return false;
    output << syntaxReportText(normalised) << "\n";
    return true;
}

// The first call name(...) of a registered function in the text, as typed, preferring one
// the script does not know; "" when there is none.
bool Calculator::answeredComplexWithCalls(const std::string &line) {
    if (line.find('i') == std::string::npos) return false;
    auto valueOfLine = [&]() -> std::string {
        bool computed = true;
        const std::string value = valueWithGuardDigits(core, [&]() -> std::string {
            // each call of the line, outermost first, as the value the script gives it
            std::string text;
            size_t copied = 0;
            for (size_t open = line.find('('); open != std::string::npos && computed; open = line.find('(', open + 1)) {
                size_t name = open;
                while (name > 0 && engine::isNameChar(line[name - 1])) name--;
                const size_t close = matching_close_paren(line, open);
                if (name == open || close == std::string::npos) continue;
                const TypedPrint print = runTypedPrint(core, line.substr(name, close + 1 - name));
                const std::string called(typedPrintValue(print));
                computed = print.status == 0 && !called.empty() && !isMessageText(called);
                text += line.substr(copied, name - copied) + "(" + called + ")";
                copied = close + 1;
                open = close;
            }
            text += line.substr(copied);
            return computed ? complexValue(core, text) : "";
        });
        // a number: its letters the unit and the roots of fraction mode's exact texts (2*sqrt(3)*i)
        std::string letters = value;
        replace_all(letters, "sqrt", "");
        const bool number = !value.empty() && !isMessageText(value) && (isRealNumber(letters) || isComplexInfix(letters));
        return computed && number ? value : "";
    };
    std::string value = valueOfLine();
    // in fraction mode a line no exact text holds is answered in decimals
    if (value.empty() && (core.getMode() & kFractionBit)) {
        NumericalMode numerical(core);
        value = valueOfLine();
    }
    if (value.empty()) return false;
    writeOutValue(output, value);
    output << kSeparator << "\n";
    showValue(value);
    return true;
}

std::string Calculator::uncomputedCall(const std::string &text) const {
    std::string known;
    for (size_t i = 0; i < text.size(); i++) {
        if (!std::isalpha(static_cast<unsigned char>(text[i])) && text[i] != '_') continue;
        // a whole name: "deg2rad", and "sqrt" in 2sqrt(2)
        size_t end = i;
        while (end < text.size() && !is_not_identifier_char(text[end])) end++;
        const std::string name = text.substr(i, end - i);
        if (end < text.size() && text[end] == '(' && functions.functionExists(name)) {
            const size_t close = matching_close_paren(text, end);
            if (close != std::string::npos) {
                if (!scriptKnows(name)) return text.substr(i, close + 1 - i);
                if (known.empty()) known = text.substr(i, close + 1 - i);
            }
        }
        i = end - 1;
    }
    return known;
}

void Calculator::writeUncomputedCall(const std::string &call) {
    // A line the script refused for its size is said to be so: the call is computed in a
    // shorter one.
    if (const std::string limit = scriptLimitReached(); !limit.empty()) {
        output << scriptLimitHint(limit) << "\n" << kSeparator << "\n";
        return;
    }
    // the call as typed: its "mod" is no internal "@" (isprime(47 mod 9)*1)
    output << "hint> " << withTypedMod(call) << kUncomputedCall << "\n" << kSeparator << "\n";
}

// A fraction n|d shown with its numerator and denominator evaluated apart.
std::string Calculator::expandedFraction(const std::string &value) {
    auto evaluate = [this](const std::string &text) {
        std::string v;
        EvalInfixExprNoOutput(core, text, v, 0);
        return v;
    };
    const size_t bar = value.find('|');
    if (bar == std::string::npos) return evaluate(value);
    return evaluate(value.substr(0, bar)) + "|" + evaluate(value.substr(bar + 1));
}

// A "," inside brackets, and no "=": a line of calls with several arguments, not an
// assignment the command language does not take (b=sqrt(2)).
bool Calculator::hasArgumentList(const std::string &line) {
    if (line.find('=') != std::string::npos) return false;
    size_t depth = 0;
    for (char c : line) {
        if (c == '(') depth++;
        else if (c == ')' && depth > 0) depth--;
        else if (c == ',' && depth > 0) return true;
    }
    return false;
}

bool Calculator::isPluginCall(const std::string &line) {
    std::vector<std::string> groups;
    return match_plugin_call_pattern(line, groups);
}

void Calculator::answerPluginCall() {
    std::vector<std::string> groups;
    if (!match_plugin_call_pattern(inputLine, groups)) {
        // The syntax check's own reason where it gave one: what is wrong, and where. An
        // assignment of an expression (B=A^2) is told what an assigned value may be; one of a
        // value that is such (a = 5, blanks around "=") is no assignment, for another reason.
        const size_t equals = inputLine.find('=');
        const std::string value = equals == std::string::npos ? "" : inputLine.substr(equals + 1);
        const bool assignable = isRealArgument(value) || isValidIdentifier(value) || value.starts_with('"') ||
                                value.starts_with('[');
        if (core.getErrorMessage().empty() && !value.empty() && !value.starts_with('=') && !assignable &&
            isValidIdentifier(inputLine.substr(0, equals)))
            core.setErrorMessage("The value assigned to " + inputLine.substr(0, equals) +
                                 " is a number, a quoted text, a name or a matrix literal: " +
                                 withTypedMod(value) + " is none.");
        if (core.getErrorMessage().empty()) core.setErrorMessage(kNotAnExpression);
        output << syntaxReportText(core.getErrorMessage()) << "\n";
        return;
    }
    // The argument text (group 5) is not passed on.
    callPluginModules(*this, groups[1], groups[3]);
}
