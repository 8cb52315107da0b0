// Tokenisers: they rewrite a normalised infix text into the token text that the postfix
// converters split without a lexer of their own. A grave accent ends every number and name,
// "#" marks a unary minus, "!" always gets a right operand, percentages become divisions by
// 100 (or the increase/decrease operators "[" and "]"), and the polynomial roads group the
// top-level terms and mark their signs and powers. Every pass is one linear scan that builds
// a new text, so long expressions cost no repeated insertions.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "BigNumber.h"
#include "expr/evaluation.h"
#include "expression_chars.h"
#include "stop_request.h"

using expr::inSet;
using expr::isDigit;
using expr::isNameLetter;
using expr::kRunEnd;

namespace {

// Every "!" gets the right operand 1 unless a digit follows it (x!1 is the factorial of x),
// and the vertical bar is the quotient "/" on every road: a fraction typed n|d is the quotient
// it stands for, grouped as "/" is (2^1|2 is (2^1)/2, 12/2|12 is (12/2)/12), so that a line
// has one value in every mode.
std::string giveFactorialsOperand(const std::string &e) {
    std::string out;
    out.reserve(e.size() + 8);
    for (size_t i = 0; i < e.size(); i++) {
        engineStopPoint(i);
        char c = e[i];
        bool examined = i + 1 < e.size();  // the last character is never rewritten
        if (examined && c == '|') c = '/';
        out += c;
        if (examined && c == '!' && !isDigit(e[i + 1])) out += '1';
    }
    if (e.size() > 1 && e.back() == '!') out += '1';
    return out;
}

// Numerical and fraction roads: end marks after numbers, and after names before an operator.
std::string markNumericRunEnds(const std::string &e, bool fraction) {
    std::string out;
    out.reserve(e.size() * 2);
    for (size_t i = 0; i < e.size(); i++) {
        engineStopPoint(i);
        char c = e[i];
        out += c;
        if (i + 1 >= e.size()) break;
        char next = e[i + 1];
        bool numberGoesOn = isDigit(next) || next == '.' || (fraction && next == '|');
        if ((isDigit(c) && !numberGoesOn) || (isNameLetter(c) && inSet("+-*/)", next))) out += kRunEnd;
    }
    if (!out.empty() && isDigit(out.back())) out += kRunEnd;
    return out;
}

// A leading minus becomes "#", a leading plus goes; after that every sign that does not
// follow an ended operand is unary: "-" becomes "#", "+" is dropped (and the character that
// moves into its place is not examined again).
std::string markUnarySigns(const std::string &e) {
    std::string t = e;
    if (!t.empty() && t[0] == '-') t[0] = '#';
    else if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return t;
    std::string out;
    out.reserve(t.size());
    out += t[0];
    for (size_t i = 1; i < t.size(); i++) {
        engineStopPoint(i);
        char c = t[i];
        bool afterOperand = out.back() == kRunEnd || out.back() == ')';
        if (c == '-' && !afterOperand) {
            out += '#';
        } else if (c == '+' && !afterOperand) {
            if (i + 1 < t.size()) out += t[++i];
        } else {
            out += c;
        }
    }
    return out;
}

// A bracket closed before a name, a number or another bracket multiplies it: (1/3)x, (x+1)2,
// (x+1)(x-1).
bool startsImplicitFactor(char c, char next) {
    return c == ')' && (isNameLetter(next) || isDigit(next) || next == '(');
}

// Whether the digit at `at` ends a number rather than a name's run of digits: the run of digits
// and points it ends has no name character before it (10x and 1.5x are numbers times x, a2x
// and x_10y are names).
bool endsNumber(const std::string &e, size_t at) {
    size_t from = at;
    while (from > 0 && (isDigit(e[from - 1]) || e[from - 1] == '.')) from--;
    return from == 0 || !(isNameLetter(e[from - 1]) || e[from - 1] == '_');
}

// Symbolic road: end marks, and "*" for the implicit products 2(…), 2x, 10x and (…)x (a digit
// inside a name such as a2x stays part of the name).
std::string markSymbolicRunEnds(std::string e) {
    std::string out;
    out.reserve(e.size() * 2);
    for (size_t i = 0; i < e.size(); i++) {
        engineStopPoint(i);
        char c = e[i];
        out += c;
        if (i + 1 >= e.size()) break;
        char &next = e[i + 1];
        if (isDigit(c)) {
            if (next == '(') out += "`*";
            else if (isOperatorChar(next)) out += kRunEnd;
            else if (isNameLetter(next) && endsNumber(e, i)) out += "`*";
        } else if (isNameLetter(c) && isOperatorChar(next)) {
            out += kRunEnd;
        } else if (startsImplicitFactor(c, next)) {
            out += '*';
        }
    }
    if (!out.empty() && (isDigit(out.back()) || isNameLetter(out.back()))) out += kRunEnd;
    return out;
}

// Polynomial roads: every top-level "+" or "-" closes a group and opens the next, and the
// whole text is one more group.
std::string groupTopLevelTerms(const std::string &e) {
    std::string out = "(";
    out.reserve(e.size() * 2);
    long depth = 0;
    uint64_t step = 0;
    for (char c : e) {
        engineStopPoint(++step);
        if (c == '(') depth++;
        else if (c == ')') depth--;
        if ((c == '+' || c == '-') && depth == 0) {
            out += ')';
            out += c;
            out += '(';
        } else {
            out += c;
        }
    }
    out += ')';
    return out;
}

// One-variable polynomial road: a name before "(" is a call, marked "[`"; the implicit
// products as on the symbolic road.
std::string markPolynRunEnds(std::string e) {
    std::string out;
    out.reserve(e.size() * 2);
    for (size_t i = 0; i + 1 < e.size(); i++) {
        engineStopPoint(i);
        char c = e[i];
        out += c;
        char &next = e[i + 1];
        if (isDigit(c)) {
            if (next == '(') out += "`*";
            else if (isOperatorChar(next)) out += kRunEnd;
            else if (isNameLetter(next)) out += "`*";
            else if (next == ',') out += kRunEnd;
        } else if (isNameLetter(c) || c == '_') {
            // a name may end in "_" (ab_): its operator must not become a sign of what follows
            if (next == '(') out += "[`";
            else if (isOperatorChar(next) || next == ',') out += kRunEnd;
        } else if (startsImplicitFactor(c, next)) {
            out += '*';
        }
    }
    if (!e.empty()) out += e.back();
    return out;
}

std::string markMultiPolynRunEnds(std::string e) {
    std::string out;
    out.reserve(e.size() * 2);
    for (size_t i = 0; i + 1 < e.size(); i++) {
        engineStopPoint(i);
        char c = e[i];
        out += c;
        char &next = e[i + 1];
        if (isDigit(c)) {
            if (next == '(') out += "`*";
            else if (isOperatorChar(next)) out += kRunEnd;
            else if (isNameLetter(next)) out += "`*";
        } else if ((isNameLetter(c) || c == '_') && isOperatorChar(next)) {
            // a bare "x_" ends too, or the number after its operator would become its index
            out += kRunEnd;
        } else if (startsImplicitFactor(c, next)) {
            out += '*';
        }
    }
    if (!e.empty()) out += e.back();
    return out;
}

bool followsOperand(char left) { return left == kRunEnd || left == ')'; }

// One-variable polynomial signs: unary "-", "+" and a power without a base become the
// markers "#", "$" and "&", which stay inside the operand that follows.
std::string markPolynSigns(const std::string &e) {
    std::string out = e;
    for (size_t i = 1; i < out.size(); i++) {
        engineStopPoint(i);
        if (followsOperand(out[i - 1])) continue;
        if (out[i] == '-') out[i] = '#';
        else if (out[i] == '+') out[i] = '$';
        else if (out[i] == '^') out[i] = '&';
    }
    return out;
}

// Multi-variable signs: a minus right after "(" is a subtraction from zero.
std::string markMultiPolynSigns(const std::string &e) {
    std::string out;
    out.reserve(e.size() + 16);
    if (!e.empty()) out += e[0];
    for (size_t i = 1; i < e.size(); i++) {
        engineStopPoint(i);
        char c = e[i];
        char left = out.back();
        if (c == '-' && left == '(') out += "0`-";
        else if (c == '+' && !followsOperand(left)) out += '$';
        else if (c == '^' && !followsOperand(left)) out += '&';
        else out += c;
    }
    return out;
}

// A percent sign between two operands (a number or a bracket on either side: 7%2, (7)%2,
// 7%(2)) is the integer quotient, as the script reads it; a run of percent signs after a digit
// that is followed by a digit gets an explicit product before that digit.
std::string maskQuotients(const std::string &text, std::vector<char> &quotient) {
    const size_t n = text.size();
    std::string t;
    t.reserve(n + 8);
    quotient.clear();
    quotient.reserve(n + 8);
    for (size_t i = 0; i < n; i++) {
        engineStopPoint(i);
        char c = text[i];
        bool guarded = c == '%' && i >= 1 && i + 1 < n && isDigit(text[i - 1]);
        bool betweenOperands = c == '%' && i >= 1 && i + 1 < n && (isDigit(text[i - 1]) || text[i - 1] == ')') &&
                               (isDigit(text[i + 1]) || text[i + 1] == '(');
        if (betweenOperands) {
            t += c;
            quotient.push_back(1);
            continue;
        }
        if (guarded && text[i + 1] == '%') {
            size_t j = i;
            for (; j < n && text[j] == '%'; j++) {
                t += '%';
                quotient.push_back(0);
            }
            if (j < n && isDigit(text[j])) {
                t += '*';
                quotient.push_back(0);
            }
            i = j - 1;
            continue;
        }
        t += c;
        quotient.push_back(0);
    }
    return t;
}

// x+n% and x-n%: the sign before the percentage becomes "[" (increase) or "]" (decrease).
// Only a sign with an operand on its left is such an operator; a sign at the start or
// after "(" or another operator is unary, and the percentage then is a plain n/100.
void markPercentOperators(std::string &t, const std::vector<char> &quotient) {
    for (size_t k = t.size(); k-- > 1;) {
        if (t[k] != '%' || quotient[k]) continue;
        size_t j = k - 1;
        while (j > 0 && isDigit(t[j])) j--;
        bool binary = j > 0 && !inSet("(+-*/|@^<>~", t[j - 1]);
        if (binary && t[j] == '+') t[j] = '[';
        else if (binary && t[j] == '-') t[j] = ']';
    }
}

}  // namespace

bool isOperatorChar(char &c) {
    if (!inSet("+-*/|%@()^!<>~", c)) return false;
    if (c == '|') c = '/';
    return true;
}

// Part of the engine's interface: no line of the calculator reaches it, its tests do.
int countPercentSigns(const std::string &text) {
    if (text.empty()) return -1;
    int n = 0;
    for (char c : text) n += c == '%';
    return n;
}

int percentToFraction(std::string &text) {
    if (text.empty()) return -1;
    if (text.find('%') == std::string::npos) return 0;
    std::vector<char> quotient;
    std::string t = maskQuotients(text, quotient);
    markPercentOperators(t, quotient);
    std::string out;
    out.reserve(t.size() + 16);
    for (size_t i = 0; i < t.size(); i++) {
        engineStopPoint(i);
        if (t[i] != '%' || i == 0 || quotient[i]) {
            out += t[i];
            continue;
        }
        out += "/100";
        if (i + 1 < t.size() && isDigit(t[i + 1])) out += '*';  // never glue 100 to the next number
    }
    text = std::move(out);
    return 1;
}

bool isBracketBalanced(const std::string &text) {
    // one look at a table passes the characters that are no bracket, most of every line
    static constexpr auto kBracket = [] {
        std::array<bool, 256> bracket{};
        for (const char c : std::string_view("()[]{}")) bracket[static_cast<unsigned char>(c)] = true;
        return bracket;
    }();
    std::string open;
    uint64_t step = 0;
    for (char c : text) {
        engineStopPoint(++step);
        if (!kBracket[static_cast<unsigned char>(c)]) continue;
        if (c == '(' || c == '[' || c == '{') {
            open += c;
        } else if (c == ')' || c == ']' || c == '}') {
            char opener = c == ')' ? '(' : c == ']' ? '[' : '{';
            if (open.empty() || open.back() != opener) return false;  // a closer left over never pairs again
            open.pop_back();
        }
    }
    return open.empty();
}

std::string tokenizeInfix(BigNumber &bn) {
    std::string e = giveFactorialsOperand(bn.getExpression());
    percentToFraction(e);
    bn.getExpression() = markUnarySigns(markNumericRunEnds(e, false));
    return bn.getExpression();
}

std::string tokenizeFractionInfix(BigNumber &bn) {
    std::string e = giveFactorialsOperand(bn.getExpression());
    percentToFraction(e);
    bn.getExpression() = markUnarySigns(markNumericRunEnds(e, true));
    return bn.getExpression();
}

std::string tokenizeSymbolicInfix(BigNumber &bn) {
    bn.getExpression() = markUnarySigns(markSymbolicRunEnds(giveFactorialsOperand(bn.getExpression())));
    return bn.getExpression();
}

std::string tokenizePolynInfix(BigNumber &bn) {
    std::string e = groupTopLevelTerms(giveFactorialsOperand(bn.getExpression()));
    bn.getExpression() = markPolynSigns(markPolynRunEnds(std::move(e)));
    return bn.getExpression();
}

std::string tokenizeMultiPolynInfix(BigNumber &bn) {
    std::string e = groupTopLevelTerms(giveFactorialsOperand(bn.getExpression()));
    bn.getExpression() = markMultiPolynSigns(markMultiPolynRunEnds(std::move(e)));
    return bn.getExpression();
}
