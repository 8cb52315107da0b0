// Assignment lines 'name=value': the value's form chooses the type (a copy of another
// variable, a quoted string, an int, a double, a matrix literal, or a string holding an
// expression) and the variable replaces any earlier one of that name.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "Calculator.h"
#include "assignments/assignment.h"
#include "classifier/classifier.h"
#include "engine/number_text.h"
#include "arith/guard_digits.h"
#include "interpreter/texts.h"
#include "matrix/matrix.h"
#include "matrix_lines/matrix_lines.h"
#include "substitution/substitution.h"
#include "tools.h"
#include "variables/symbol_table.h"

namespace {

constexpr char kShortRule[] = "--------------------"; // 20 dashes
constexpr char kBlockRule[] = "----------------------------"; // 28 dashes

using Outcome = Calculator::LineOutcome;

// What the value of an assignment becomes: the entry to store, the text that shows it and the
// number it shows ("" for a value that is no number), which "_" recalls.
struct Assigned {
    SymbolEntry entry;
    std::string shown;
    std::string number;
};

std::string closingRule() { return std::string(kShortRule) + "\n" + kPrompt; }

// "fun> " lines for 'f(x)=...', then the refusal of a name that is no identifier.
void reportBadName(Calculator &calculator, const std::string &name) {
    std::string function;
    CallArguments args;
    if (parse_function_call(name, calculator.variables, function, args)) {
        calculator.output << "fun> " << function << "\n" << "para> \n";
        for (const auto &[text, value] : args) calculator.output << text << ": " << value << "\n";
    }
    calculator.output << " The name of variable should not start with number.\n" << kPrompt;
}

// A decimal as its value reads: no "+", a 0 before a bare point, none after the last digit.
std::string decimalShown(const std::string &text) {
    const bool negative = text[0] == '-';
    std::string body = text[0] == '-' || text[0] == '+' ? text.substr(1) : text;
    const size_t point = body.find('.');
    std::string integer = stripLeadingZeros(body.substr(0, point));
    if (integer.empty()) integer = "0";
    const std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
    return (negative ? "-" : "") + integer + (fraction.empty() ? "" : "." + fraction);
}

// The number an int or double entry holds, as its value text keeps it whole: the int object
// keeps only 32 bits, the double about 16 digits.
std::string numberOfEntry(const SymbolEntry &entry) {
    std::string text = entry.valueText;
    if (text.size() > 2 && enclosedInBrackets(text)) text = text.substr(1, text.size() - 2);
    if (entry.typeCode == kIntType) return stripLeadingZeros(text);
    return text.empty() ? text : decimalShown(text);
}

void writeValue(std::ostream &out, const SymbolEntry &entry) {
    switch (entry.typeCode) {
    case kIntType:
    case kDoubleType:
        out << numberOfEntry(entry);
        break;
    case kStringType:
        if (auto *v = entry.slotAs<std::string>(kStringType)) out << v->getValue();
        break;
    case kMatrixType:
        if (auto *v = entry.slotAs<KV_Matrix>(kMatrixType)) writeShownCells(out, v->getValue());
        break;
    default:
        break;
    }
}

// The copy of another variable under a new name; none for an entry without a value.
std::optional<Assigned> copyVariable(const std::string &name, const SymbolEntry &source) {
    switch (source.typeCode) {
    // A copy keeps the number whole, as its value text holds it (4294967297, not the 1 of the
    // int object; 0.12345678, not the double's 0.123457).
    case kIntType:
        if (auto *v = source.slotAs<int>(kIntType)) {
            const std::string text = numberOfEntry(source);
            return Assigned{make_symbol_entry(kIntType, name, v->getValue(), "", source.valueText, ""),
                            text + "\n" + closingRule(), text};
        }
        break;
    case kDoubleType:
        if (auto *v = source.slotAs<double>(kDoubleType)) {
            const std::string text = numberOfEntry(source);
            return Assigned{make_symbol_entry(kDoubleType, name, v->getValue(), "", source.valueText, ""),
                            "theVarName is " + name + "\n" + "__value__ is " + text + "\n" + closingRule(), text};
        }
        break;
    case kStringType:
        // Copied like every other type, text and all.
        if (auto *v = source.slotAs<std::string>(kStringType))
            return Assigned{make_symbol_entry(kStringType, name, v->getValue(), v->getText(), source.valueText, source.text),
                            closingRule(), ""};
        break;
    case kMatrixType:
        if (auto *v = source.slotAs<KV_Matrix>(kMatrixType)) {
            return Assigned{make_symbol_entry(kMatrixType, name, v->getValue(), v->getText(), v->getValue().literal(),
                                              source.text),
                            std::string(kShortRule) + "\n" + "\n" + kPrompt, ""};
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

// The echo is the number assigned, which the value text keeps whole, not the low 32 bits the
// int object holds. A negative one is kept in brackets, as it is put into an expression; a
// "+" goes.
Assigned intVariable(const std::string &name, const std::string &integer) {
    const bool negative = integer[0] == '-';
    const size_t sign = negative || integer[0] == '+' ? 1 : 0;
    const std::string digits = stripLeadingZeros(integer.substr(sign));
    const std::string number = negative ? "-" + digits : digits;
    const std::string stored = negative ? "(" + number + ")" : integer.substr(sign);
    return {make_symbol_entry(kIntType, name, int_variable_value(number), "", stored, ""), number + "\n" + closingRule(),
            number};
}

// The value of a decimal text: its digits read as one integer, scaled down by the digits after
// the point. Read as "digits e-scale", so no length of the text overflows on the way (a
// value beyond the doubles reads as infinite).
double decimalValue(const std::string &text) {
    bool negative = !text.empty() && text[0] == '-';
    std::string body = !text.empty() && (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
    size_t point = body.find('.');
    std::string digits = body.substr(0, point) + body.substr(point + 1);
    if (digits.empty()) return 0.0;
    std::string scaled = digits + "e-" + std::to_string(body.size() - point - 1);
    double value = std::strtod(scaled.c_str(), nullptr);
    return negative ? -value : value;
}

Assigned doubleVariable(const std::string &name, const std::string &text) {
    double value = decimalValue(text);
    std::string stored = text[0] == '-' ? "(" + text + ")" : text[0] == '+' ? text.substr(1) : text;
    std::ostringstream shown;
    shown << kBlockRule << "\n"
          << " type: " << type_names[kDoubleType] << "\n"
          << " name: " << name << "\n"
          << "value: " << decimalShown(text) << "\n" // the number assigned, not the double's six digits
          << closingRule();
    return {make_symbol_entry(kDoubleType, name, value, stored, stored, ""), shown.str(), decimalShown(text)};
}

// A literal still open at the end of the line ('A=[1 2', typed with its brackets unpaired) is
// closed there, so the variable holds the rows typed and a literal that substitutes whole.
std::string closedLiteral(const std::string &literal) {
    long open = long(std::count(literal.begin(), literal.end(), '[')) - long(std::count(literal.begin(), literal.end(), ']'));
    return open > 0 ? literal + std::string(size_t(open), ']') : literal;
}

// The matrix of a literal, in the calculation mode of the moment, and its normalised text.
KV_Matrix matrixOfLiteral(const std::string &literal, std::string &normalised) {
    std::vector<std::vector<std::string>> rows;
    int32_t rowCount = 0, colCount = 0;
    size_t nextLine = 0;
    splitMatrixRows(rows, closedLiteral(literal), normalised, rowCount, colCount, {}, nextLine);
    return KV_Matrix(rows, uint64_t(std::max(rowCount, 0)), uint64_t(std::max(colCount, 0)));
}

Assigned matrixVariable(const std::string &name, const std::string &literal) {
    std::string normalised;
    KV_Matrix matrix = matrixOfLiteral(literal, normalised);
    std::ostringstream shown;
    shown << "input value> " << normalised << "\n" << kShortRule << "\n" << "\n";
    writeMatrixCells(shown, matrix);
    shown << "\n" << closingRule();
    return {make_symbol_entry(kMatrixType, name, matrix, normalised, normalised, ""), shown.str(), ""};
}

Assigned quotedString(Calculator &calculator, const std::string &name, const std::string &unquoted) {
    std::string value = "(" + unquoted + ")";
    std::ostringstream shown;  // the names it cannot replace first
    std::string text = stringVariableText(calculator, value, shown);
    shown << closingRule();
    return {make_symbol_entry(kStringType, name, value, text, value, text), shown.str(), ""};
}

Assigned expressionString(Calculator &calculator, const std::string &name, std::string value) {
    deleteBlanks(value);
    if (value.empty() || value.front() != '(' || value.back() != ')') value = "(" + value + ")";
    std::ostringstream shown;  // the names it cannot replace first
    std::string text = stringVariableText(calculator, value, shown);
    shown << kBlockRule << "\n"
          << " type: " << type_names[kStringType] << "\n"
          << " name: " << name << "\n"
          << "value: " << value << "\n"
          << "value_computed: " << text << "\n"
          << closingRule();
    return {make_symbol_entry(kStringType, name, value, text, "(" + text + ")", ""), shown.str(), ""};
}

Assigned newVariable(Calculator &calculator, const std::string &name, const std::string &value) {
    std::string unquoted = value;
    if (stripQuotes(unquoted)) return quotedString(calculator, name, unquoted);
    // A number typed with a sign is of the type of the same number without it; a zero has none.
    std::string number = value;
    withoutSignOfZero(number);
    if (engine::isIntegerText(number)) return intVariable(name, number);
    if (is_decimal_number(number)) return doubleVariable(name, number);
    if (startsWithBracket(value)) return matrixVariable(name, value);
    return expressionString(calculator, name, value);
}

// Variables are fixed: an existing name is refused with its current value, a new one too.
Outcome refuseFixed(Calculator &calculator, const std::string &name, const SymbolEntry *existing) {
    std::ostream &out = calculator.output;
    if (existing == nullptr) {
        out << " The variables has been locked. We can not define new variable.\n" << kPrompt;
        return Outcome::endBatch(kLineDone);
    }
    out << " The variable " << name << " has been defined. Try again.\n" << kPrompt;
    writeValue(out, *existing);
    out << "\n" << kPrompt;
    return Outcome::endBatch(kLineUnbalanced);
}

} // namespace

void storeMatrixLiteral(Calculator &calculator, const std::string &name, const std::string &literal) {
    std::string normalised;
    KV_Matrix matrix = matrixOfLiteral(literal, normalised);
    calculator.variables.erase(name);
    calculator.variables.emplace(name, make_symbol_entry(kMatrixType, name, matrix, normalised, normalised, ""));
}

std::string stringVariableText(Calculator &calculator, const std::string &value, std::ostream &out) {
    std::string expression = value, substituted, substitution;
    return report_undefined_variables(calculator.core, expression, substituted, calculator.operatorChars,
                                      calculator.used_variable_names, calculator.undefined_names,
                                      calculator.variables, substitution, out);
}

Calculator::LineOutcome Calculator::answerAssignment(const std::string &statementText) {
    const size_t equals = statementText.find('=');
    // 'a==b' and 'a=' are passed over in silence.
    if (equals == std::string::npos || equals + 1 >= statementText.size() || statementText[equals + 1] == '=')
        return LineOutcome::endBatch(kLineDone);
    std::string name = statementText.substr(0, equals);
    trim(name);
    if (!isValidIdentifier(name)) {
        reportBadName(*this, name);
        return LineOutcome::endBatch(kLineDone);
    }
    std::string value = statementText.substr(equals + 1);
    trim(value);

    auto target = variables.find(name);
    auto source = variables.find(value);
    if (core.getFixVariables() == 1)
        return refuseFixed(*this, name, target != variables.end() ? &target->second : nullptr);

    if (startsWithBracket(value) && source == variables.end()) {
        if (const std::string hint = matrixLiteralHint(value); !hint.empty()) {
            output << hint;
            return LineOutcome::nextLine();
        }
    }
    // The new value is made before the old variable goes: 'a=a' copies a onto itself.
    std::optional<Assigned> assigned;
    if (source != variables.end()) assigned = copyVariable(name, source->second);
    if (!assigned) assigned = newVariable(*this, name, value);
    variables.erase(name);
    variables.emplace(name, std::move(assigned->entry));
    output << assigned->shown;
    showValue(assigned->number);
    return LineOutcome::nextLine();
}
