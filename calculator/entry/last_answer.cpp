#include "entry/last_answer.h"

#include <algorithm>
#include <array>
#include <exception>

#include "Calculator.h"
#include "stop_request.h"
#include "tools.h"

namespace last_answer {

namespace {

// Characters no single value holds: separators of lists, cells and rows, the sides of an
// equation or a label, quotes.
constexpr std::string_view kNoValueChars = ",;[]{}=:\"'`\\";
// The values written beyond ASCII.
constexpr std::string_view kInfinities[] = {"∞", "+∞", "-∞"};
// The heads before a command's result.
constexpr std::string_view kValueHeads[] = {"out> ", "result> "};
// Lines of a command's answer that say something else than a value.
constexpr std::string_view kMessageHeads[] = {"info>", "Info", "syntax"};

std::string_view withoutBlanks(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

// The closing of an answer: blank lines, rules of dashes (also "---*---*---"), the prompt.
bool isClosingLine(std::string_view line) {
    line = withoutBlanks(line);
    return line.empty() || line == ">>" || line.find_first_not_of("-*") == std::string_view::npos;
}

bool isMessageLine(std::string_view line) {
    line = withoutBlanks(line);
    if (isRefusalText(line)) return true;
    return std::any_of(std::begin(kMessageHeads), std::end(kMessageHeads),
                       [&](std::string_view head) { return line.starts_with(head); });
}

// A number written out, digits with a sign and a point at most: the long answers (a power, a
// factorial), whose digits are looked at sixteen bytes a test rather than through the shape check.
bool isPlainNumber(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (whole.empty() || !isAllDigits(whole)) return false;
    if (point == std::string_view::npos) return true;
    const std::string_view decimals = text.substr(point + 1);
    return !decimals.empty() && isAllDigits(decimals);
}

// A text of letters, digits and points only: one operand, whose shape holds nothing to check (a
// long answer in a base past ten, 0x1f...).
bool isOneOperand(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return engine::isLetter(c) || engine::isDigit(c) || c == '.'; });
}

} // namespace

bool isOneValue(std::string_view text) {
    if (isPlainNumber(text)) return true;
    if (!text.empty() && isOneOperand(text)) return !isMessageText(text);
    if (std::find(std::begin(kInfinities), std::end(kInfinities), text) != std::end(kInfinities)) return true;
    if (text.empty() || isMessageText(text)) return false;
    // (the other texts beyond ASCII are words of messages)
    static constexpr std::array<bool, 256> kNoValue = [] {
        std::array<bool, 256> no{};
        for (int c = 0; c < 256; c++) no[size_t(c)] = c <= ' ' || c >= 0x80;
        for (const char c : kNoValueChars) no[static_cast<unsigned char>(c)] = true;
        return no;
    }();
    for (const char c : text)
        if (kNoValue[static_cast<unsigned char>(c)]) return false;
    return infixShapeFault(text).empty();
}

std::string commandAnswerValue(std::string_view answer) {
    // The lines up to the last that is no closing one: their count, the last, and whether one of
    // them says something else than a value (a closing line never does).
    std::string_view lastLine;
    size_t lines = 0, kept = 0;
    bool message = false;
    for (size_t from = 0; from <= answer.size();) {
        const size_t end = std::min(answer.find('\n', from), answer.size());
        const std::string_view line = answer.substr(from, end - from);
        lines++;
        if (!isClosingLine(line)) {
            message = message || isMessageLine(line);
            kept = lines;
            lastLine = line;
        }
        from = end + 1;
    }
    if (kept == 0 || message) return "";
    std::string_view last = withoutBlanks(lastLine);
    bool headed = false;
    for (std::string_view head : kValueHeads)
        if (last.starts_with(head)) {
            last = withoutBlanks(last.substr(head.size()));
            headed = true;
            break;
        }
    // Lines without a head after others are the tail of a text (a count, a word), not its value.
    if (!headed && kept > 1) return "";
    return isOneValue(last) ? std::string(last) : "";
}

} // namespace last_answer

void Calculator::showValue(std::string_view text) {
    shownValue = last_answer::isOneValue(text) ? std::string(text) : std::string();
}

void Calculator::showValue(std::string &&text) {
    if (last_answer::isOneValue(text)) shownValue = std::move(text);
    else shownValue = std::string();
}

Calculator::LineOfLastAnswer::LineOfLastAnswer(Calculator &calculator)
    : calculator(calculator), found(std::move(calculator.core.getResult())),
      exceptions(std::uncaught_exceptions()), stopTakenBefore(engineStopTaken()) {
    calculator.core.getResult().clear();
    calculator.shownValue.reset();
}

Calculator::LineOfLastAnswer::~LineOfLastAnswer() {
    std::optional<std::string> &shown = calculator.shownValue;
    // (texts taken over, not copied: a value may be long)
    const bool ended = std::uncaught_exceptions() == exceptions && (stopTakenBefore || !engineStopTaken());
    calculator.core.getResult() = ended && shown && !shown->empty() ? std::move(*shown) : std::move(found);
    shown.reset();
}
