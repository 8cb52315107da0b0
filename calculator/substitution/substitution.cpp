#include "substitution/substitution.h"

#include <algorithm>
#include <ostream>

#include "Calculator.h"
#include "engine/syntax_checks.h"
#include "expr/evaluation.h"
#include "arith/guard_digits.h"
#include "interpreter/texts.h"
#include "text_helpers.h"
#include "stop_request.h"
#include "tools.h"
#include "variables/symbol_table.h"

namespace {

// A piece that is a number text and so names nothing: digits only (the empty piece too),
// a signed integer or a decimal number.
bool isNumberPiece(const std::string &piece) {
    return isAllDigits(piece) || isSignedInteger(piece) || is_decimal_number(piece);
}

} // namespace

bool substituteLastAnswer(std::string &line, const std::string &answer) {
    if (line.find('_') == std::string::npos) return false;
    if (answer.empty() || endsEvaluation(answer) || findAnyOf(answer, " \n") != std::string_view::npos) return false;
    // A plain number stands as it is (y=_ assigns it); any other value in brackets, a
    // fraction written as every road reads it.
    const bool plain = isAllDigits(answer) || (is_decimal_number(answer) && engine::isDigit(answer[0]));
    std::string value = plain ? answer : "(" + answer + ")";
    std::replace(value.begin(), value.end(), '|', '/');
    std::string out;
    bool found = false;
    for (size_t i = 0; i < line.size(); i++) {
        const bool alone = line[i] == '_' && (i == 0 || !engine::isNameChar(line[i - 1])) &&
                           (i + 1 == line.size() || !engine::isNameChar(line[i + 1]));
        if (alone) found = true;
        if (alone) out += value;
        else out += line[i];
    }
    if (found) line = std::move(out);
    return found;
}

bool isSubstitutionOperator(const std::vector<char> &operatorChars, char c) {
    // The fraction bar is the quotient it stands for, so it ends a name as "/" does: a|b
    // with both set is the value of their quotient, not one unknown name "a|b".
    return c == '|' || std::find(operatorChars.begin(), operatorChars.end(), c) != operatorChars.end();
}

int substitute_variables(const std::string &expression, const std::vector<char> &operatorChars,
                         std::set<std::string> &used, std::set<std::string> &undefined,
                         const VariableTable &table, std::string &out) {
    used.clear();
    undefined.clear();
    auto isOperator = [&](char c) { return isSubstitutionOperator(operatorChars, c); };
    std::string text;
    int matrices = 0, others = 0, lastCode = -1;
    std::string lastToken;
    for (size_t start = 0, k = 0; k < expression.size(); k++) {
        engineStopPoint(k); // a line of megabytes is read here before any stage of it
        bool last = k + 1 == expression.size();
        char c = expression[k];
        if (!isOperator(c) && !last) continue;
        // At the last character a final "!" or ")" still ends the piece before it; any other
        // last character belongs to the piece.
        bool ends = isOperator(c) && (!last || c == '!' || c == ')');
        std::string token = expression.substr(start, k - start + (ends ? 0 : 1));
        std::string tail = ends ? std::string(1, c) : "";
        auto it = table.find(token);
        if (it != table.end()) {
            used.insert(token);
            if (it->second.typeCode == kMatrixType) {
                text = token + "=";
                matrices++;
            } else {
                others++;
            }
            text += it->second.valueText + tail;
            lastCode = it->second.typeCode;
        } else {
            text += token + tail;
            if (!isNumberPiece(token)) undefined.insert(token);
            if (!token.empty()) others++;
            lastCode = -1;
        }
        lastToken = token;
        start = k + 1;
    }
    if (matrices > 1 || (matrices == 1 && others > 0)) {
        out = expression;
        return kMatrixExpression;
    }
    out = !text.empty() && text.back() == '=' ? lastToken : text;
    if (!undefined.empty()) return 0;
    return lastCode < 0 ? 1 : lastCode + 1;
}

std::string syntaxReportText(const std::string &reason) {
    return "hint> ===*=== syntax error ===*===\n\t > " + reason + "\n\t > type `:help` to view some rules.\n" + "\n" +
           kRule + "\n";
}

std::string report_undefined_variables(BigNumber &engine, std::string &expression, std::string &substituted,
                                       const std::vector<char> &operatorChars, std::set<std::string> &used,
                                       std::set<std::string> &undefined, const VariableTable &table,
                                       std::string &substitution, std::ostream &out) {
    deleteBlanks(expression);
    std::string plain = expression;
    if (has_only_expr_chars(plain)) {
        substitution = expression;
    } else if (substitute_variables(expression, operatorChars, used, undefined, table, substitution) == 0) {
        substituted = substitution;
        out << "Here are Undefined variables: ";
        for (const std::string &name : undefined) out << name << ", ";
        out << "\n";
        return substituted;
    }
    substituted = substitution;
    engine.setExpression(substitution);
    replaceInExpression(engine, "mod", "@");
    replaceInExpression(engine, "==", "~");
    prepareExpression(engine);
    if (!checkNumericInfixSyntax(engine)) return syntaxReportText(engine.getErrorMessage());
    // Its callers take a decimal value: the fraction rules only shape the postfix.
    std::string postfix;
    if (engine.getMode() & kFractionBit) {
        engine.setExpression(tokenizeFractionInfix(engine));
        ConvertFractionInfixToPostfix(engine);
        postfix = InsertCommaInPostfix(engine);
    } else {
        engine.setExpression(tokenizeInfix(engine));
        ConvertInfixToPostfix(engine);
        postfix = engine.getPostfix();
    }
    // through the door of the guard digits, as every evaluation in numerical mode
    const ExactOfInfixText exact(substitution);
    return valueWithGuardDigits(engine, [&] { return EvalPostfixExprNoOutput(engine, postfix); }, &exact);
}
