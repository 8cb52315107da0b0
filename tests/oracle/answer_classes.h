// The sorter of typed lines' answers for the sweeps: a value (a number, a fraction, a complex
// number, a list, a truth, a polynomial), a clear refusal (a sentence that says what is wrong),
// or a bad answer: the typed text or an argument shown back, an internal symbol or name ("@",
// "~", x_0, an unreduced fraction power), a formula still holding a call, a factorial or "mod",
// NaN, or lines meant for a debugger.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace oracle {

enum class AnswerKind { Value, Refusal, Bad };

struct Answer {
    AnswerKind kind = AnswerKind::Bad;
    std::string value;  // the value's text (Value), the refusal's line (Refusal)
    std::string why;    // what makes it bad (Bad)
};

// The lines of a text, without their ends.
inline std::vector<std::string> textLines(const std::string &text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(text.substr(from, end - from));
    lines.push_back(text.substr(from));
    return lines;
}

inline std::string withoutBlanks(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
    return text;
}

// The shown text with the frame taken off: no prompt, no rule of dashes, no empty lines.
inline std::vector<std::string> answerLines(const std::string &shown) {
    std::vector<std::string> lines;
    for (std::string line : textLines(shown)) {
        if (line.rfind(">> ", 0) == 0 && line.find("not defined") == std::string::npos) line.erase(0, 3);
        if (line == ">>") line.clear();
        if (line.empty() || line.find_first_not_of('-') == std::string::npos) continue;
        lines.push_back(line);
    }
    return lines;
}

// Texts may be long (a factorial's digits): they are read by plain scans, never by a
// backtracking pattern.
inline bool onlyOf(const std::string &text, const char *allowed) {
    return text.find_first_not_of(allowed) == std::string::npos;
}
inline bool hasDigit(const std::string &text) { return text.find_first_of("0123456789") != std::string::npos; }

// Words of two letters or more.
inline int wordCount(const std::string &line) {
    int words = 0;
    for (size_t i = 0; i < line.size();) {
        size_t end = i;
        while (end < line.size() && std::isalpha(static_cast<unsigned char>(line[end]))) end++;
        if (end - i >= 2) words++;
        i = end == i ? i + 1 : end;
    }
    return words;
}

// A line that says what is wrong with the input: the heads the interpreter and the commands
// write before a refusal.
inline bool refusalHead(const std::string &line) {
    // a listing's bounds that are no whole numbers: its error rule
    for (const char *head : {"hint>", "error>", "Error", "syntax>", "syntax error>", "info>", "Info[", "warning>",
                             ">> function ", "----------error"})
        if (line.rfind(head, 0) == 0) return true;
    return line.find("is not defined") != std::string::npos;
}

// An exact radical: roots of numbers (2*sqrt(3), sqrtn(2, 3)), turned where it is a principal
// root of a negative number by (cos(3*pi/4)+i*sin(3*pi/4)). `blanks`: after the commas.
inline bool radicalText(std::string text, bool blanks) {
    if (text.find("sqrt") == std::string::npos && text.find("cos(") == std::string::npos) return false;
    for (const char *word : {"cos(", "sin(", "pi"})
        for (size_t at; (at = text.find(word)) != std::string::npos;) text.replace(at, std::strlen(word), "(");
    return onlyOf(text, blanks ? "-+0123456789.|/*(), sqrtni" : "-+0123456789.|/*(),sqrtni");
}

// A value line that is a sentence of words, not a value.
inline bool sentence(std::string line) {
    for (const char *head : {"out> ", "result> ", "ans: "})
        if (line.rfind(head, 0) == 0) line.erase(0, std::string(head).size());
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (radicalText(line, true)) return false;
    return line.find(' ') != std::string::npos && wordCount(line) >= 2;
}

// Special values the engine names: infinities stand for "no finite value", never for a number.
inline bool infinityText(const std::string &value) {
    return value == "Inf" || value == "-Inf" || value == "+Inf" || value == "∞" || value == "+∞" || value == "-∞" ||
           value == "undefined";
}

// An internal variable name x_0, x_1... that the line did not type.
inline bool internalVariable(const std::string &typed, const std::string &shown) {
    // the limit command names its point x_0 in its usage and its signature
    if (typed.find("x_") != std::string::npos || shown.find("x_0)") != std::string::npos) return false;
    for (size_t at = shown.find("x_"); at != std::string::npos; at = shown.find("x_", at + 1))
        if (at + 2 < shown.size() && std::isdigit(static_cast<unsigned char>(shown[at + 2])) &&
            (at == 0 || !std::isalnum(static_cast<unsigned char>(shown[at - 1]))))
            return true;
    return false;
}

// A power whose exponent is written as the evaluator's fraction: b^(p|q), (a|b)^(...).
inline bool internalFractionPower(const std::string &shown) {
    for (size_t at = shown.find("^("); at != std::string::npos; at = shown.find("^(", at + 1)) {
        const size_t close = shown.find(')', at);
        if (close != std::string::npos && shown.substr(at, close - at).find('|') != std::string::npos) return true;
    }
    return false;
}

// What no answer may hold, whatever it is: the internal forms and the debugger's lines.
inline std::string internalText(const std::string &typed, const std::string &shown) {
    if (shown.find('@') != std::string::npos) return "the internal mod symbol @";
    if (shown.find('~') != std::string::npos) return "the internal == symbol ~";
    if (internalVariable(typed, shown)) return "an internal variable name x_k";
    if (internalFractionPower(shown)) return "an internal fraction power";
    for (const char *word : {"NaN", "nan"})
        for (size_t at = shown.find(word); at != std::string::npos; at = shown.find(word, at + 1))
            if ((at == 0 || !std::isalpha(static_cast<unsigned char>(shown[at - 1]))) &&
                (at + 3 >= shown.size() || !std::isalpha(static_cast<unsigned char>(shown[at + 3]))))
                return "NaN";
    for (const char *debug : {"num1=", "get_precision", "pos1=", "This is function"})
        if (shown.find(debug) != std::string::npos) return "debugging text";
    return "";
}

// The value of a line of answer: after its head ("out> ", "result> "...) when it has one.
inline std::string valueOf(const std::string &line) {
    for (const char *head : {"out> ", "result> ", "diff> ", "out>", "ans: "})
        if (line.rfind(head, 0) == 0) return withoutBlanks(line.substr(std::string(head).size()));
    return withoutBlanks(line);
}

// The forms a value may take besides numbers: polynomials (polynomial mode and the
// polynomial commands), the exact radicals of the exact modes (2*sqrt(3), sqrtn(2, 3)).
// The derivative of a product is written as a tree whose factors stand in braces ({x-2}+{x+3}).
enum ValueForms : unsigned { kNumbersOnly = 0, kPolynomials = 1, kRadicals = 2, kTrees = 4 };

// A real number: a sign, digits with one point at most, a fraction's bar and digits.
inline bool realNumber(const std::string &text) {
    size_t i = text.size() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const size_t bar = text.find('|');
    const std::string top = text.substr(i, bar == std::string::npos ? std::string::npos : bar - i);
    if (top.empty() || !onlyOf(top, "0123456789.") || std::count(top.begin(), top.end(), '.') > 1 || !hasDigit(top))
        return false;
    return bar == std::string::npos || (bar + 1 < text.size() && onlyOf(text.substr(bar + 1), "0123456789"));
}

// A value's text as it may be written: numbers (with "|" fractions, "*i" or "i" complex
// parts), truths, lists and rows of numbers, multiples of pi, and the forms allowed.
inline bool valueText(const std::string &value, unsigned forms) {
    if (value.empty()) return false;
    if (value == "true" || value == "false" || realNumber(value)) return true;
    if (value.size() > 2 && value.compare(value.size() - 2, 2, "pi") == 0)
        return value.size() == 2 || onlyOf(value.substr(0, value.size() - 2), "-0123456789/|");
    if (value.back() == 'i' && onlyOf(value.substr(0, value.size() - 1), "-+0123456789.|*")) return true;
    if (onlyOf(value, "[](),;|./*+-0123456789i") && hasDigit(value) && value.find_first_of(",;") != std::string::npos)
        return true;
    if (value.size() > 2 && value.front() == '(' && value.back() == ')' && realNumber(value.substr(1, value.size() - 2)))
        return true;  // a list of one
    if ((forms & kTrees) && onlyOf(value, "-+*/^|.0123456789{}xyz")) return true;
    // a sum of radicals and a fraction is written with "/" inside its bracket: (sqrt(2)+1/2)
    if ((forms & kRadicals) && radicalText(value, false))
        return true;
    // a polynomial: terms of numbers, names and powers, no call, factorial or bracket left
    return (forms & kPolynomials) && onlyOf(value, "-+*^|.0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_");
}

// Sorts the text shown for `typed`; `arguments` are the texts the line handed to its command
// (none for an expression); `forms` the forms a value may take besides numbers.
inline Answer classifyAnswer(const std::string &typed, const std::string &shown,
                             const std::vector<std::string> &arguments = {}, unsigned forms = kNumbersOnly) {
    Answer answer;
    if (std::string why = internalText(typed, shown); !why.empty()) {
        answer.why = why;
        return answer;
    }
    const std::vector<std::string> lines = answerLines(shown);
    if (lines.empty()) {
        answer.why = "no answer";
        return answer;
    }
    for (const std::string &line : lines)
        if (refusalHead(line) || (&line == &lines.back() && sentence(line))) {
            answer.kind = AnswerKind::Refusal;
            answer.value = line;
            return answer;
        }
    // the value is the last line (the lines before it repeat the input: "in> ...")
    const std::string value = valueOf(lines.back());
    const std::string plain = withoutBlanks(typed);
    if (infinityText(value)) {
        answer.kind = AnswerKind::Refusal;
        answer.value = value;
        return answer;
    }
    // a number, a polynomial or a radical may be its own value
    const bool echoes = valueText(value, forms);
    if ((value == plain || value == "(" + plain + ")") && !echoes) {
        answer.why = "the typed line shown back";
        return answer;
    }
    for (const std::string &argument : arguments)
        if (!argument.empty() && value == withoutBlanks(argument) && !valueText(argument, kNumbersOnly) && !echoes) {
            answer.why = "an argument shown back";
            return answer;
        }
    if (!valueText(value, forms)) {
        answer.why = "neither a value nor a refusal";
        return answer;
    }
    answer.kind = AnswerKind::Value;
    answer.value = value;
    return answer;
}

}  // namespace oracle
