// Infix syntax checks: one check with three character sets. They test adjacent operators,
// the admitted characters, the last character, repeated points and where the operators and
// brackets stand; they do not evaluate.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BigNumber.h"
#include "engine/number_text.h"
#include "engine/syntax_checks.h"
#include "stop_request.h"
#include "text_helpers.h"
#include "tools.h"

using engine::isDigit;
using engine::isLetter;

namespace {

constexpr const char *kOperatorSet = "+-*/|%@()^!.<>~";
constexpr const char *kPairStart = "+-*/@^<>";
constexpr const char *kPairEnd = "+-*/%@^<>";
constexpr const char *kPointSeparators = "+-*/|%@^!<>~";

// The sets above as bits of one table, so that a character is sorted with one look (these
// checks run on every typed line).
enum : uint8_t { kOperator = 1, kPairStarts = 2, kPairEnds = 4, kPointSeparator = 8 };

constexpr std::array<uint8_t, 256> kCharClasses = [] {
    std::array<uint8_t, 256> classes{};
    const std::pair<const char *, uint8_t> sets[] = {{kOperatorSet, kOperator},
                                                     {kPairStart, kPairStarts},
                                                     {kPairEnd, kPairEnds},
                                                     {kPointSeparators, kPointSeparator}};
    for (const auto &[set, bit] : sets)
        for (const char *c = set; *c != '\0'; c++) classes[static_cast<unsigned char>(*c)] |= bit;
    return classes;
}();

bool has(char c, uint8_t bit) { return (kCharClasses[static_cast<unsigned char>(c)] & bit) != 0; }

// "@" is the operator typed as "mod": the messages show it as typed, their indices counted in
// the text shown.
constexpr std::string_view kModTyped = "mod";

std::string shownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (c == '@') shown += kModTyped;
        else shown += c;
    }
    return shown;
}

size_t shownIndex(std::string_view text, size_t i) {
    size_t mods = 0;
    for (size_t k = 0; k < i && k < text.size(); k++) mods += text[k] == '@';
    return i + mods * (kModTyped.size() - 1);
}

std::string shownOperator(char op) { return op == '@' ? std::string(kModTyped) : std::string(1, op); }

struct Family {
    bool letters;     // letters admitted, also as the last character
    bool underscore;  // '_' admitted
    bool blanks;      // ' ' admitted and skipped by the operator-pair test
};

// Shared body of the three checks; the error text must already be cleared.
bool checkWith(const std::string &t, const Family &f, std::string &error) {
    if (t.empty()) return false;
    std::vector<size_t> points;
    bool charsOk = true;
    for (size_t i = 0; i < t.size(); i++) {
        engineStopPoint(i);
        const char c = t[i];
        const bool counted = isDigit(c) || has(c, kOperator) || (f.letters && isLetter(c)) ||
                             (f.underscore && c == '_') || (f.blanks && c == ' ');
        charsOk = charsOk && counted;
        if (f.blanks && c == ' ') continue;
        if (c == '.') points.push_back(i);
    }
    if (std::string pair = consecutiveOperatorsFault(t); !pair.empty()) {
        error = std::move(pair);
        return false;
    }
    char last = t.back();
    bool lastOk = isDigit(last) || last == '!' || last == ')' || last == '%' || (f.letters && isLetter(last));
    bool pointsOk = true;
    for (size_t k = 0; k + 1 < points.size(); k++) {
        size_t p = points[k], q = points[k + 1];
        bool separated = false;
        for (size_t i = p + 1; i < q; i++)
            if (has(t[i], kPointSeparator)) separated = true;
        if (!separated) {
            error = "two points '.' should not occur continuously.\n    > at position: " +
                    std::to_string(shownIndex(t, p)) + ", " + std::to_string(shownIndex(t, q));
            pointsOk = false;
            break;
        }
    }
    // Where the operators stand: each between operands (a sign before one), "!" and "%"
    // after one, every bracket closed.
    bool shapeOk = true;
    if (pointsOk) {
        const std::string fault = infixShapeFault(t);
        shapeOk = fault.empty();
        if (!shapeOk) error = fault;
    }
    return charsOk && lastOk && pointsOk && shapeOk;
}

// The text of a shape message: long texts are shown by their start.
std::string quoted(std::string_view text) {
    constexpr size_t kShown = 80;
    const std::string shown = shownText(text);
    if (shown.size() <= kShown) return "`" + shown + "`";
    return "`" + shown.substr(0, kShown) + "...`";
}

std::string at(std::string_view text, size_t i) {
    return "\n    > at index: " + std::to_string(shownIndex(text, i)) + " of " + quoted(text);
}

std::string missing(const char *where, char op, std::string_view text, size_t i) {
    return std::string("An operand is missing ") + where + " \"" + shownOperator(op) + "\"" + at(text, i);
}

// Operators that stand between two operands; "!" and "%" also stand after one (n!, 50%).
bool isInfixOperator(char c) { return c != '!' && c != '(' && c != ')' && c != '.' && has(c, kOperator); }
// A sign may open an operand: at the start, after "(" and after another operator ("~" is
// the comparison, read like a sign where an operand begins: 1~-2).
bool isSign(char c) { return c == '+' || c == '-' || c == '~'; }

}  // namespace

ScientificNumber scientificNumberIn(std::string_view text) {
    for (size_t i = 0; i < text.size(); i++) {
        engineStopPoint(i);
        if (!isDigit(text[i]) || (i > 0 && (engine::isNameChar(text[i - 1]) || text[i - 1] == '.'))) continue;
        size_t k = i;
        while (k < text.size() && (isDigit(text[k]) || text[k] == '.')) k++;
        const size_t mantissaEnd = k;
        if (k >= text.size() || (text[k] != 'e' && text[k] != 'E')) {
            i = k;
            continue;
        }
        k++;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) k++;
        const size_t digits = k;
        while (k < text.size() && isDigit(text[k])) k++;
        if (k == digits || (k < text.size() && engine::isNameChar(text[k]))) {
            i = k;
            continue;
        }
        ScientificNumber found;
        found.number = text.substr(i, k - i);
        found.mantissa = text.substr(i, mantissaEnd - i);
        found.exponent = text.substr(mantissaEnd + 1, k - mantissaEnd - 1);
        if (found.exponent[0] == '+') found.exponent.erase(0, 1);
        return found;
    }
    return {};
}

std::string scientificNotationAdvice(const ScientificNumber &found) {
    const std::string &exponent = found.exponent;
    return found.number + " is written in scientific notation, which a line does not read: write " + found.mantissa +
           "*10^" + (exponent[0] == '-' ? "(" + exponent + ")" : exponent) + ".";
}

std::string infixShapeFault(std::string_view text) {
    bool needOperand = true;  // at the start, after "(" and after an operator
    size_t lastOperator = 0;
    std::vector<size_t> opens;
    char previous = 0;  // the last character that is not a blank
    for (size_t i = 0; i < text.size(); i++) {
        engineStopPoint(i);
        const char c = text[i];
        if (c == ' ') continue;
        // !n, the factorial sum, takes the digits after it as its operand
        const bool factorialSum = c == '!' && i + 1 < text.size() && isDigit(text[i + 1]);
        if (c == '(') {
            opens.push_back(i);
            needOperand = true;
        } else if (c == ')') {
            if (opens.empty()) return "The bracket \")\" closes no \"(\"" + at(text, i);
            opens.pop_back();
            // "()" is the empty argument list of a call, such as pi()
            if (needOperand && previous != '(') return missing("after", previous, text, lastOperator);
            needOperand = false;
        } else if (c == '!' && !factorialSum) {
            if (needOperand) return missing("before", c, text, i);
            if (previous == '!') return "A factorial of a factorial needs brackets, such as (3!)!" + at(text, i);
        } else if (isInfixOperator(c) && !(c == '%' && !needOperand)) {
            // (a "%" after an operand is a percentage or the integer quotient: an operand may
            // follow or not)
            if (needOperand && !isSign(c)) return missing("before", c, text, i);
            needOperand = true;
            lastOperator = i;
        } else if (!factorialSum && c != '%') {
            needOperand = false;  // a character of a number or a name
        }
        previous = c;
    }
    if (!opens.empty()) return "The bracket \"(\" is not closed" + at(text, opens.back());
    if (needOperand && previous != 0) return missing("after", previous, text, lastOperator);
    return "";
}

std::string consecutiveOperatorsFault(std::string_view text) {
    for (size_t i = 0; i + 1 < text.size(); i++) {
        engineStopPoint(i);
        if (has(text[i], kPairStarts) && has(text[i + 1], kPairEnds))
            return "Two operators occur consecutively\n    > at index: " + std::to_string(shownIndex(text, i)) +
                   ", " + std::to_string(shownIndex(text, i + 1));
    }
    return "";
}

bool checkInfixSyntax(BigNumber &bn, const std::string &text) {
    if (text.empty()) return false;  // leaves the error text as it was
    bn.getErrorMessage().clear();
    return checkWith(text, {true, false, false}, bn.getErrorMessage());
}

bool checkSymbolicInfixSyntax(BigNumber &bn) {
    bn.getErrorMessage().clear();
    return checkWith(bn.getExpression(), {true, true, false}, bn.getErrorMessage());
}

bool checkNumericInfixSyntax(BigNumber &bn) {
    bn.getErrorMessage().clear();
    return checkWith(bn.getExpression(), {false, false, true}, bn.getErrorMessage());
}

bool hasParenthesis(const std::string &text) { return findAnyOf(text, "()") != std::string_view::npos; }

bool hasPlusOrMinus(const std::string &text) { return findAnyOf(text, "+-") != std::string_view::npos; }
