/*
 * Shared framing for the command handlers: startAnswer empties calculator.output; the cutters take
 * arguments out of calculator.commandText; the writers end the answer with a value, a hint or a
 * refusal. Every writer except writeUsageLine appends the rule and prompt. Hints quote arguments
 * as typed, undoing the engine's leading "0-" and its "@" for mod, and an argument that is already
 * an engine message is written alone instead of quoted. The cutters differ in which ")" ends the
 * argument (the match of the first "(", the last one, or the first in the text) and in whether
 * text may follow it.
 */
#include "handlers/handler_frame.h"

#include <ostream>
#include <string>
#include <string_view>

#include "Calculator.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "interpreter/texts.h"
#include "handlers/number_arguments.h"
#include "mode_word.h"
#include "polynomial/infix_door.h"
#include "number_theory/number_theory.h"
#include "text/string_utils.h"
#include "tools.h"

namespace {

// Indexed by the underlying value of Hint, so the messages must stay in the enumerators' order;
// each message begins with a space because it is written directly after the quoted argument.
constexpr std::string_view kHintMessages[] = {
    " contains non digit char.",
    " contains non digit char, it is regarded as a string.",
    " is not a decimal number.",
    " is not a decimal integer.",
    " is not a binary number.",
    " is not a valid infix expression.",
    " is not a positive integer.",
    " must be a nonnegative integer.",
    " is not a prime.",
    " is NOT a polynomial.",
    " is NOT a polynomial of x",
    " is NOT polynomial.",
    " is invalid function name.",
};
// The assertion checks the count alone, taking InvalidFunctionName as the last enumerator; the
// order of the messages is kept equal to the enum order by hand.
static_assert(std::size(kHintMessages) == size_t(Hint::InvalidFunctionName) + 1, "one message a hint");

} // namespace

// str("") empties the buffer and clear() resets the error flags, so a stream left failed by an
// earlier command writes again.
std::ostream &startAnswer(Calculator &calculator) {
    calculator.output.str("");
    calculator.output.clear();
    return calculator.output;
}

void putEngineLinesFirst(Calculator &calculator) {
    // When the engine wrote nothing, the answer is left as it is; otherwise joined holds the
    // engine lines and then the handler's text before clearAnswerStreams runs, and that text is
    // written back into output.
    std::string joined = calculator.core.outStream.str();
    if (joined.empty()) return;
    joined += calculator.output.str();
    calculator.clearAnswerStreams();
    calculator.output << joined;
}

std::ostream &startBlankFreeAnswer(Calculator &calculator) {
    // Blanks are removed from commandText in place, so every later cutter of this command sees
    // f(1,2) for f( 1, 2 ).
    deleteBlanks(calculator.commandText);
    return startAnswer(calculator);
}

namespace {

// The closing block after a line break, one write to the stream (every answer of a command ends
// so); without its first character, the block alone.
std::string_view closingWithBreak() {
    // Built once as a function-local static: two line breaks, the rule, two line breaks, then the
    // prompt.
    static const std::string text = std::string("\n\n") + kRule + "\n\n" + kPrompt;
    return text;
}

void writeText(std::ostream &out, std::string_view text) { out.write(text.data(), std::streamsize(text.size())); }

} // namespace

void writeClosing(std::ostream &out) { writeText(out, closingWithBreak()); }

// Drops the first "\n", for output whose last line already ends in a line break.
void writeClosingBlock(std::ostream &out) { writeText(out, closingWithBreak().substr(1)); }

void writeAnswer(std::ostream &out, std::string_view value) {
    if (!isRefusalText(value)) out << "out> "; // a refusal is the whole answer, not a value
    out << value;
    writeClosing(out);
}

std::string_view hintMessage(Hint hint) { return kHintMessages[size_t(hint)]; }

// An argument whose evaluation was refused is answered by that refusal alone: a hint would
// quote the message as if it had been typed ("hint> Warning> n is too big. is not a decimal
// integer.").
static bool writtenRefusal(std::ostream &out, std::string_view argument) {
    // isMessageText decides whether the argument is an engine message; when it is, the message and
    // the closing block are the whole answer.
    if (!isMessageText(argument)) return false;
    out << argument;
    writeClosing(out);
    return true;
}

// An argument as the user typed it: the zero that normalisation writes before a minus at the
// start, after "(", "," or "~" ("0-1" for -1) is the engine's, not the user's, and so is the
// operator "@" that stands for "mod".
static std::string typedForm(std::string_view argument) {
    std::string typed;
    typed.reserve(argument.size());
    for (size_t i = 0; i < argument.size(); i++) {
        // For "(0-3)@4", the "0-" after "(" loses its zero, giving "(-3) mod 4"; in "10-3" the
        // "0-" follows a digit and stays; a text that is only "0-" is kept, because it has nothing
        // after the minus.
        const bool opens = i == 0 || argument[i - 1] == '(' || argument[i - 1] == ',' || argument[i - 1] == '~';
        if (opens && argument.substr(i, 2) == "0-" && argument.size() > i + 2) continue;
        typed += argument[i];
    }
    return withTypedMod(typed);
}

std::string withTypedMod(std::string_view text) {
    std::string typed;
    typed.reserve(text.size());
    // Each "@" becomes " mod " with spaces around it: "7@3" is written "7 mod 3".
    for (char c : text) {
        if (c == '@') typed += " mod ";
        else typed += c;
    }
    return typed;
}

void writeHint(std::ostream &out, std::string_view argument, Hint hint) {
    if (writtenRefusal(out, argument)) return;
    out << "hint> " << typedForm(argument) << hintMessage(hint);
    writeClosing(out);
}

void writeHint(std::ostream &out, std::string_view first, std::string_view second, Hint hint) {
    // The || short-circuits: when first is a message, second is not examined, and only the first
    // refusal is written.
    if (writtenRefusal(out, first) || writtenRefusal(out, second)) return;
    out << "hint> " << typedForm(first) << " or " << typedForm(second) << hintMessage(hint);
    writeClosing(out);
}

bool writtenScientificHint(std::ostream &out, std::string_view text) {
    // An empty number means no scientific notation was found; true tells the caller that the hint
    // and closing block are written and it must stop.
    const ScientificNumber found = scientificNumberIn(text);
    if (found.number.empty()) return false;
    out << "hint> " << scientificNotationAdvice(found);
    writeClosing(out);
    return true;
}

void writeShapeHint(std::ostream &out) {
    out << "hint> the input is wrong.";
    writeClosing(out);
}

void writeRangeHint(std::ostream &out, std::string_view text, int64_t low, int64_t high) {
    // The engine's range message, as a hint.
    const std::string message = integerRangeMessage(text, low, high);
    // The "Error> " head of the engine's range message is cut off, so the line reads "hint> ..."
    // rather than "hint> Error> ...".
    constexpr std::string_view kEngineHead = "Error> ";
    out << "hint> " << (message.starts_with(kEngineHead) ? message.substr(kEngineHead.size()) : message);
    writeClosing(out);
}

void writeComparisonFailure(std::ostream &out, std::string_view a, std::string_view b) {
    out << "Error: " << a << " is less than " << b << ".";
    writeClosing(out);
}

// No closing block is written, unlike the hint writers.
void writeUsageLine(std::ostream &out, std::string_view form) { out << "syntax> " << form << "\n"; }

bool getParenArgument(Calculator &calculator, std::string &argument, std::ostream &out) {
    // clear() resets the stream's error flags only, not its text; argument is emptied so that a
    // failure leaves it empty.
    out.clear();
    argument.clear();
    const std::string &text = calculator.commandText;
    const size_t open = text.find('(');
    if (open == std::string::npos) {
        out << "hint> the input is wrong (missing '(').";
        writeClosing(out);
        return false;
    }
    // The matching ")" is used, so f((1+2)*3) gives (1+2)*3; text after that ")" is not checked.
    const size_t close = matching_close_paren(text, open);
    if (close == std::string::npos) {
        out << "hint> the input is wrong (missing ')' or mismatched parentheses).";
        writeClosing(out);
        return false;
    }
    argument = text.substr(open + 1, close - open - 1);
    return true;
}

std::string restAfterOpen(const std::string &text) {
    const size_t open = text.find('(');
    // Without a "(", the whole text is returned.
    return open == std::string::npos ? text : text.substr(open + 1);
}

bool closedRest(const std::string &text, std::string &argument, Close close) {
    const std::string rest = restAfterOpen(text);
    // the ")" that closes the call, past the brackets inside its argument (fibonacci((15 mod 6)*6))
    size_t end = rest.rfind(')');
    if (close == Close::First) {
        const size_t match = matching_close_paren("(" + rest, 0);
        end = match == std::string::npos ? match : match - 1;
    }
    // Either way the chosen ")" must be the last character of rest.
    if (end == std::string::npos || end + 1 != rest.size()) return false;
    argument = rest.substr(0, end);
    return true;
}

bool firstBracketArgument(const std::string &text, std::string &argument) {
    const size_t open = text.find('(');
    if (open == std::string::npos) return false;
    // The first ")" anywhere is taken, so f((1+2)) gives "(1+2"; a ")" before the "(" fails, and a
    // missing ")" takes the rest of the text.
    const size_t close = text.find(')');
    if (close != std::string::npos && close < open) return false;
    argument = close == std::string::npos ? text.substr(open + 1) : text.substr(open + 1, close - open - 1);
    return true;
}

bool wholeBracketArgument(const std::string &line, std::string &argument, bool lineEnd) {
    const size_t open = line.find('(');
    // The outermost pair is taken: the first "(" and the last ")"; with lineEnd set, that ")" must
    // also end the line.
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    if (lineEnd && close + 1 != line.size()) return false;
    argument = line.substr(open + 1, close - open - 1);
    return true;
}

size_t argumentComma(const std::string &text, size_t from) {
    size_t depth = 0;
    // The scan starts just after from, which is the position of the "(", and counts only commas at
    // depth 0; a ")" that closes that "(" first gives npos. In "f(g(1,2),3)" from 1 the comma
    // found is at 8.
    for (size_t i = from + 1; i < text.size(); i++) {
        if (text[i] == '(') {
            depth++;
        } else if (text[i] == ')') {
            if (depth == 0) return std::string::npos;
            depth--;
        } else if (text[i] == ',' && depth == 0) {
            return i;
        }
    }
    return std::string::npos;
}

bool isArgumentList(const std::string &argument) {
    // The added brackets let argumentComma scan the whole argument: "1,2" is a list, "g(1,2)" is
    // not.
    return argumentComma("(" + argument + ")", 0) != std::string::npos;
}

bool twoArguments(const std::string &text, std::string &first, std::string &second, Close close) {
    const size_t open = text.find('(');
    if (open == std::string::npos) return false;
    const size_t comma = argumentComma(text, open);
    if (comma == std::string::npos) return false;
    // second runs from the comma to the end, so f(1,2,3) gives second "2,3"; callers that need
    // exactly two arguments test second with isArgumentList, as binom does. A missing ")" takes
    // the text to its end.
    size_t end = close == Close::First ? matching_close_paren(text, open) : text.rfind(')');
    if (end != std::string::npos && end < comma) return false;
    if (end == std::string::npos) end = text.size();
    first = text.substr(open + 1, comma - open - 1);
    second = text.substr(comma + 1, end - comma - 1);
    return true;
}

bool itemList(Calculator &calculator, const std::string &argument, std::vector<std::string> &items) {
    items.clear();
    if (!expandItemList(calculator.core, argument, items, ',')) return false;
    // Fraction mode keeps an item that is an expression in brackets ((0-4) for -4): its exact
    // value, a whole number written whole, is the item.
    if (!(calculator.core.getMode() & kFractionBit)) {
        // an item computed in decimals that is a whole number exactly ((1/3)*3*6) is that integer
        std::vector<std::string> typed;
        // Items are matched with their typed texts only when splitting yields as many texts as
        // expanded items; otherwise the expanded items stand unchanged.
        if (splitAtChar(calculator.core, argument, typed, ',') && typed.size() == items.size())
            for (size_t i = 0; i < items.size(); i++) wholeWhereExact(calculator.core, typed[i], items[i]);
        return true;
    }
    for (std::string &item : items) {
        if (!item.starts_with('(')) continue;
        std::string value;
        EvalInfixExprNoOutput(calculator.core, item, value, calculator.core.getMode());
        // A whole number is written without its "|1" denominator ("5|1" becomes "5"); the value
        // replaces the item only when it is a real number or a fraction.
        if (value.ends_with("|1")) value.resize(value.size() - 2);
        if (!value.empty() && (isRealNumber(value) || isFraction(value))) item = value;
    }
    return true;
}

bool boundParameters(Calculator &calculator, const std::string &name, std::vector<std::string> &values,
                     std::ostream &out) {
    values.clear();
    std::string argument;
    if (!closedRest(calculator.commandText, argument, Close::Last)) {
        writeShapeHint(out);
        return false;
    }
    // A failure to bind the arguments to name's parameters gets the same shape hint as a failure
    // to cut them.
    if (!calculator.functions.bindArguments(name, argument, values)) {
        writeShapeHint(out);
        return false;
    }
    return true;
}

bool readBackMinus(std::string &argument, size_t minLength) {
    // With minLength 3, "0-5" becomes "-5" while a bare "0-" is left as it is; the return says
    // whether the zero was removed.
    if (argument.size() < minLength || !argument.starts_with("0-")) return false;
    argument.erase(0, 1);
    return true;
}

bool cutMinus(std::string &argument, size_t minLength) {
    if (argument.size() < minLength || !argument.starts_with("0-")) return false;
    // Both characters go: "0-5" becomes "5", and true tells the caller the value was negative.
    argument.erase(0, 2);
    return true;
}

bool boundedInteger(std::ostream &out, const std::string &argument, int64_t low, int64_t high, int64_t &value) {
    // checkedInt64 sets value only within [low, high]; otherwise the range hint is written and
    // false is returned.
    if (checkedInt64(argument, low, high, value)) return true;
    writeRangeHint(out, argument, low, high);
    return false;
}
