#include "expressions/matrix_expressions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "assignments/assignment.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "handlers/matrix_command_shape.h"
#include "matrix_cells/cell_values.h"
#include "matrix_lines/matrix_lines.h"
#include "polynomial/infix_door.h"
#include "text/string_utils.h"
#include "text_helpers.h"
#include "tools.h"
#include "variables/matrix_variables.h"
#include "variables/symbol_table.h"


namespace {

constexpr char kOperatorTokens[] = "+-*/%@^!<>[]~";

bool isOperatorToken(const std::string &token) {
    return token.size() == 1 && std::string_view(kOperatorTokens).find(token[0]) != std::string_view::npos;
}

std::string operatorTag(char op) {
    switch (op) {
    case '+': return "_plus_";
    case '-': return "_minus_";
    case '*': return "_mul_";
    case '/': return "_div_";
    case '^': return "_pow_";
    default: return "_";
    }
}

// What a token of the expression names as an operation sees it: a matrix (the variable's
// value, which no operation changes), the value text of a variable of another type, or the
// token text itself.
struct ResolvedToken {
    bool variable = false;
    bool matrix = false;
    const KV_Matrix *stored = nullptr;
    std::string text;
    const KV_Matrix &value() const { return *stored; }
};

ResolvedToken resolve(Calculator &calculator, const std::string &token) {
    ResolvedToken o;
    o.text = token;
    VariableBase *found = nullptr;
    if (!getMatrixVariable(calculator, token, found)) return o;
    o.variable = true;
    if (const KV_Matrix *m = matrixValueOf(calculator, token)) {
        o.matrix = true;
        o.stored = m;
    } else {
        o.text = calculator.variables.find(token)->second.valueText;
    }
    return o;
}

int shapeMessage(Calculator &calculator, const char *english, const char *chinese, int code) {
    calculator.output << english << "\n" << chinese << "\n";
    return code;
}

constexpr const char *kZeroDivisor = "The matrix is divided by zero: it has no value.\n";

// The result of `compute` on the operands' values (an expression cell, such as sqrt(2), as the
// number it is), or false after the reason in the output. A number operand is a 1 x 1 matrix.
using Values = std::vector<const KV_Matrix *>;
bool onValues(Calculator &calculator, const Values &operands, const std::function<KV_Matrix(const Values &)> &compute,
              KV_Matrix &result) {
    std::string why;
    if (matrix_cells::onCellValues(
            operands,
            [&](const Values &values, KV_Matrix &r, std::string &) {
                r = compute(values);
                return true;
            },
            result, why))
        return true;
    calculator.output << why;
    return false;
}

// The same for a computation that multiplies by the inverse of `divisor` (one of the operands):
// false after the reason when it has none.
bool onValuesWithInverse(Calculator &calculator, const Values &operands, size_t divisor,
                         const std::function<KV_Matrix(const Values &, const KV_Matrix &)> &compute, KV_Matrix &result) {
    std::string why;
    if (matrix_cells::onCellValues(
            operands,
            [&](const Values &values, KV_Matrix &r, std::string &reason) {
                KV_Matrix inverse;
                if (!matrix_commands::inverseOf(*values[divisor], inverse, reason)) return false;
                r = compute(values, inverse);
                return true;
            },
            result, why))
        return true;
    calculator.output << why;
    return false;
}

// An exponent as an integer: as written, or as the value of the text a variable holds
// ("(-1)" for n=-1).
bool exponentValue(Calculator &calculator, const std::string &exponent, int64_t &n) {
    if (checkedInt64(exponent, -kMaxMatrixPower, kMaxMatrixPower, n)) return true;
    std::string value;
    if (isInfixValid(exponent)) EvalInfixExprNoOutput(calculator.core, exponent, value, 0);
    return !value.empty() && checkedInt64(value, -kMaxMatrixPower, kMaxMatrixPower, n);
}

// A ^ n: n products on the right, from the identity pattern of A's shape (matrixPower); a
// negative n multiplies by the inverse.
int power(Calculator &calculator, const ResolvedToken &a, const std::string &exponent, KV_Matrix &result) {
    int64_t n = 0;
    if (!exponentValue(calculator, exponent, n)) {
        calculator.output << integerRangeMessage(exponent, -kMaxMatrixPower, kMaxMatrixPower) << "\n";
        return kMatrixPowerOperands;
    }
    if (n != 0 && a.value().rows != a.value().cols) {
        calculator.output << "The matrix is not square: it has no powers but the 0th.\n";
        return kMatrixPowerOperands;
    }
    if (n == 0) {
        result = KV_Matrix(a.value().rows, a.value().cols, "0");
        result.identity();
        return kMatrixPower;
    }
    const uint64_t times = uint64_t(n < 0 ? -n : n);
    if (n < 0)
        return onValuesWithInverse(calculator, {&a.value()}, 0,
                                   [&](const Values &, const KV_Matrix &inverse) { return matrixPower(inverse, times); },
                                   result)
                   ? kMatrixPower
                   : kMatrixSingular;
    return onValues(calculator, {&a.value()}, [&](const Values &v) { return matrixPower(*v[0], times); }, result)
               ? kMatrixPower
               : kMatrixNoValue;
}

int sumOrDifference(Calculator &calculator, char op, const ResolvedToken &l, const ResolvedToken &r, KV_Matrix &result) {
    // -A reaches here as 0-A, the zero that normalisation writes before a leading minus.
    if (op == '-' && !l.variable && l.text == "0" && r.matrix) {
        return onValues(calculator, {&r.value()}, [](const Values &v) { return matrixTimesScalar(*v[0], "-1"); },
                        result)
                   ? kMatrixDifference
                   : kMatrixNoValue;
    }
    if (!l.matrix || !r.matrix) return kMatrixNoResult;
    bool sum = op == '+';
    if (l.value().rows != r.value().rows || l.value().cols != r.value().cols)
        return shapeMessage(calculator, "The two matrices are of inconsistent types.",
                            sum ? "不同类型的矩阵无法相加" : "不同类型的矩阵无法相减",
                            sum ? kMatrixSumShapes : kMatrixDifferenceShapes);
    if (!onValues(calculator, {&l.value(), &r.value()},
                  [sum](const Values &v) { return sum ? *v[0] + *v[1] : *v[0] - *v[1]; }, result))
        return kMatrixNoValue;
    return sum ? kMatrixSum : kMatrixDifference;
}

int product(Calculator &calculator, const ResolvedToken &l, const ResolvedToken &r, KV_Matrix &result) {
    if (l.matrix && r.matrix && r.value().rows != l.value().cols)
        return shapeMessage(calculator,
                            "The number of columns of first matrix is NOT equal to the number of rows of the "
                            "second matrix.",
                            "第一个矩阵的列数不等于第二个矩阵的行数, 无法相乘", kMatrixProductShapes);
    if (!l.matrix && !r.matrix) return kMatrixProductShapes;
    // a number operand is the scalar of the product, on either side
    const KV_Matrix scalar(1, 1, l.matrix ? r.text : l.text);
    const KV_Matrix &left = l.matrix ? l.value() : scalar, &right = r.matrix ? r.value() : scalar;
    const bool both = l.matrix && r.matrix;
    return onValues(calculator, {&left, &right},
                    [&](const Values &v) {
                        return both ? *v[0] * *v[1]
                                    : matrixTimesScalar(l.matrix ? *v[0] : *v[1], (l.matrix ? *v[1] : *v[0]).cells[0]);
                    },
                    result)
               ? kMatrixProduct
               : kMatrixNoValue;
}

// A / B is A times the inverse of B, c / B the inverse times c.
int quotient(Calculator &calculator, const ResolvedToken &l, const ResolvedToken &r, KV_Matrix &result) {
    if (l.matrix && r.matrix) {
        if (l.value().cols != r.value().rows)
            return shapeMessage(calculator,
                                "The number of columns of first matrix is NOT equal to the number of rows of the "
                                "second matrix.",
                                "第一个矩阵的列数不等于第二个矩阵的行数, 无法相除", kMatrixProductShapes);
        return onValuesWithInverse(calculator, {&l.value(), &r.value()}, 1,
                                   [](const Values &v, const KV_Matrix &inverse) { return *v[0] * inverse; }, result)
                   ? kMatrixProduct
                   : kMatrixSingular;
    }
    if (l.matrix) {
        if (isZeroNumber(r.text)) {
            calculator.output << kZeroDivisor;
            return kMatrixZeroDivisor;
        }
        const KV_Matrix divisor(1, 1, r.text);
        std::string why;
        if (matrix_cells::onCellValues(
                {&l.value(), &divisor},
                [](const Values &v, KV_Matrix &quotient, std::string &reason) {
                    if (isZeroNumber(v[1]->cells[0])) { // an expression whose value is zero
                        reason = kZeroDivisor;
                        return false;
                    }
                    quotient = matrixDivScalar(*v[0], v[1]->cells[0]);
                    return true;
                },
                result, why))
            return kMatrixByScalar;
        calculator.output << why;
        return why == kZeroDivisor ? kMatrixZeroDivisor : kMatrixNoValue;
    }
    if (r.matrix) {
        const KV_Matrix scalar(1, 1, l.text);
        return onValuesWithInverse(
                   calculator, {&scalar, &r.value()}, 1,
                   [](const Values &v, const KV_Matrix &inverse) { return matrixTimesScalar(inverse, v[0]->cells[0]); },
                   result)
                   ? kMatrixByScalar
                   : kMatrixSingular;
    }
    return kMatrixQuotientOperands;
}

// A number written in the line (not a variable's name): 2, -1, 0.5, 1|2; in complex mode
// also one with an imaginary part (i, 2i, 1+i), which (2i)*A scales A by.
bool isNumberToken(Calculator &calculator, const std::string &token) {
    if (calculator.variables.count(token) != 0) return false;
    std::string numerator, denominator;
    return (isRealNumber(token) && !token.empty() && token != "+" && token != "-") ||
           (splitFraction(token, numerator, denominator) && isRealNumber(numerator) &&
            isAllDigits(denominator) && !denominator.empty()) ||
           ((calculator.core.getMode() & kComplexBit) && (token == "i" || isComplexNumberText(token)));
}

// A step between two numbers of which one has an imaginary part: its value in the mode, as a
// line of numbers computes it.
bool isComplexStep(Calculator &calculator, const std::string &left, const std::string &right) {
    return (calculator.core.getMode() & kComplexBit) && (isComplexInfix(left) || isComplexInfix(right));
}

// The operators whose steps between two numbers give a number: (-1)*A is -1 times A.
bool isArithmeticToken(const std::string &token) { return token.size() == 1 && std::strchr("+-*/^", token[0]); }

// The temporary's name. The result of an operation a temporary already holds takes its place:
// a line typed again and again would otherwise add a temporary each time that no later line
// names (fifty B*B of a 100 x 100 B held fifty of them). When the name is a variable's of any
// other kind, the counter goes up until a free name appears, so a temporary never lands on
// (or beside) a variable of the same name.
std::string temporaryName(Calculator &calculator, const std::string &left, char op, const std::string &right) {
    std::string stem = "__tmpMatrix" + left + operatorTag(op) + right + "_";
    int32_t &counter = calculator.tmpMatrixCounter;
    std::string name = stem + std::to_string(counter);
    for (auto it = calculator.variables.find(name);
         it != calculator.variables.end() && !(it->second.temporary && it->second.typeCode == kMatrixType);
         it = calculator.variables.find(name))
        name = stem + std::to_string(++counter);
    return name;
}

} // namespace

int matrixBinaryOp(Calculator &calculator, const MatrixOperation &operation, KV_Matrix &result) {
    const char op = operation[0].empty() ? ' ' : operation[0][0];
    ResolvedToken r = resolve(calculator, operation[1]);
    ResolvedToken l = resolve(calculator, operation[2]);
    if (l.variable && r.variable && !l.matrix && !r.matrix) return kMatrixNoResult;
    switch (op) {
    case '+':
    case '-': return sumOrDifference(calculator, op, l, r, result);
    case '*': return product(calculator, l, r, result);
    case '/': return quotient(calculator, l, r, result);
    case '^':
        if (!l.matrix || r.matrix) {
            calculator.output << "A power is a matrix to an integer power, such as A^2.\n";
            return kMatrixPowerOperands;
        }
        return power(calculator, l, r.text, result);
    case '~': {
        // An operand that is no matrix counts as the 1 x 1 matrix "0".
        KV_Matrix left = l.matrix ? l.value() : KV_Matrix(), right = r.matrix ? r.value() : KV_Matrix();
        return left == right ? kMatricesEqual : kMatricesNotEqual;
    }
    default: return kMatrixNoResult;
    }
}

namespace {

// The walk of a postfix text: each operation's result kept as a temporary, whose name stands
// for it in the rest of the text. `result` receives what the text comes to: the last
// temporary, or the one operand of a text without operations; `made` the temporaries that
// were no variables before.
int walkMatrixPostfix(Calculator &calculator, const std::string &postfix, std::ostream &out, std::string &result,
                      std::vector<std::string> *made = nullptr) {
    std::vector<std::string> tokens;
    for (const std::string &t : split_by_char(postfix, ','))
        if (!t.empty()) tokens.push_back(t);
    // With fewer than three tokens nothing can be computed: operators stay operands.
    const bool evaluate = tokens.size() >= 3;
    std::vector<std::string> stack;
    // Each operand as the messages name it: a temporary by the operation that made it (-A,
    // (A*B)), never by its name in the table.
    std::vector<std::string> shown;
    BigNumber &core = calculator.core;
    for (const std::string &token : tokens) {
        if (!evaluate || !isOperatorToken(token)) {
            stack.push_back(token);
            shown.push_back(token);
            continue;
        }
        if (stack.size() < 2) {
            out << "The operator " << token << " needs two operands.\n";
            return kMatrixMissingOperand;
        }
        MatrixOperation operation{token, stack[stack.size() - 1], stack[stack.size() - 2]};
        const std::string left = shown[shown.size() - 2], right = shown.back();
        stack.resize(stack.size() - 2);
        shown.resize(shown.size() - 2);
        if (isArithmeticToken(token) && isNumberToken(calculator, operation[1]) && isNumberToken(calculator, operation[2])) {
            // two numbers: their value, in the calculation mode, is the next operand; in decimals
            // an exact value that no decimal of the precision holds stays a fraction, as a cell
            // does, so that (A*(1/3))*3 is A
            const std::string step = "(" + operation[2] + ")" + token + "(" + operation[1] + ")";
            std::string value = core.getMode() & kFractionBit
                                    ? std::string()
                                    : exactNumberStep(token[0], operation[2], operation[1]);
            if (value.empty() && isComplexStep(calculator, operation[2], operation[1]))
                value = complexValue(core, step);
            if (value.empty())
                EvalInfixExprNoOutput(core, step, value, core.getMode() & kFractionBit);
            if (isMessageText(value)) {
                out << value << "\n"; // a refused step ends the evaluation, with its reason
                return kMatrixNoResult;
            }
            if (!isNumberToken(calculator, value)) {
                out << "The operation " << left << " " << token << " " << right << " gives " << value
                    << ", no number.\n";
                return kMatrixNoResult;
            }
            stack.push_back(value);
            shown.push_back(value);
            continue;
        }
        KV_Matrix value;
        const std::streampos written = out.tellp();
        int code = matrixBinaryOp(calculator, operation, value);
        // an operation without a value says so, rather than leaving the answer empty (a
        // product or quotient of two operands that are no matrices: t*2*A); two matrices that
        // differ are the comparison's answer
        if (code == kMatrixNoResult || (code < 0 && code != kMatricesNotEqual && out.tellp() == written))
            out << "The operation " << left << " " << token << " " << right << " has no matrix value.\n";
        if (code <= 0) return code;
        std::string name = temporaryName(calculator, operation[2], token[0], operation[1]);
        if (made && calculator.variables.count(name) == 0) made->push_back(name);
        storeMatrixVariable(calculator, name, std::move(value));
        calculator.variables.at(name).temporary = true;
        stack.push_back(name);
        shown.push_back(token == "-" && operation[2] == "0" ? "-" + right : "(" + left + token + right + ")");
    }
    if (stack.size() == 1) result = stack.front();
    return 1;
}

} // namespace

int Calculator::EvalMatrixPostfixExpression(const std::string &postfix, std::stringstream &out, size_t *stepsEnd) {
    const SessionScope session(engineSession); // this session's mode and precision, however it is called
    auto markSteps = [&] {
        if (stepsEnd) *stepsEnd = size_t(out.tellp());
    };
    markSteps();
    std::string result;
    const int code = walkMatrixPostfix(*this, postfix, out, result);
    // The value of the whole expression is the answer; the temporaries of its steps are kept
    // for later lines, not shown.
    const KV_Matrix *value = code > 0 && result.starts_with("__tmpMatrix") ? matrixValueOf(*this, result) : nullptr;
    if (!value) return code;
    out << "\n";
    // the cells' texts and their separators, and the few lines that close the answer
    size_t room = size_t(value->rows) + kAnswerTailRoom;
    for (const std::string &cell : value->cells) room += cell.size() + 1;
    reserveStreamRoom(out, room);
    writeShownCells(out, *value);
    markSteps();
    return code;
}

std::string symbolicLinePostfix(BigNumber &core) {
    if (core.getMode() & kFractionBit) {
        core.setExpression(tokenizeSymbolicInfix(core));
        ConvertFractionInfixToPostfix(core);
        return InsertCommaInPostfix(core);
    }
    core.setExpression(tokenizePolynInfix(core));
    ConvertPolynInfixToPostfix(core);
    return InsertCommaInPolynPostfix(core);
}

namespace {

// Whether a name of the text (outside a literal, which is read as such) is a matrix variable.
bool namesMatrixVariable(Calculator &calculator, const std::string &text) {
    if (findAnyOf(text, "[];,") != std::string::npos) return false;
    for (size_t i = 0; i < text.size(); i++) {
        if (!std::isalpha(static_cast<unsigned char>(text[i])) && text[i] != '_') continue;
        size_t end = i;
        while (end < text.size() && !is_not_identifier_char(text[end])) end++;
        if (matrixValueOf(calculator, text.substr(i, end - i))) return true;
        i = end - 1;
    }
    return false;
}

} // namespace

namespace {

// Literals of a "[" line that combines them ("[1,2]+[3,4]") are held under this name, followed
// by a number, while the line is answered: matrix expressions take names of letters and
// digits only.
constexpr char kLiteralNamePrefix[] = "MatrixLiteral";
constexpr char kLiteralOperators[] = "+-*/^";

// One past the "]" that closes the "[" at `open`, or npos when the text never closes it.
size_t pastLiteral(const std::string &text, size_t open) {
    // A literal with no bracket inside, as most are, ends at the first "]" after it: two
    // searches in place of a loop over its characters.
    const std::string_view view(text);
    const size_t close = view.find(']', open + 1);
    if (close != std::string::npos && view.substr(open + 1, close - open - 1).find('[') == std::string::npos)
        return close + 1;
    size_t depth = 0;
    for (size_t i = open; i < text.size(); i++) {
        if (text[i] == '[') depth++;
        else if (text[i] == ']' && --depth == 0) return i + 1;
    }
    return std::string::npos;
}

bool isLiteralOperator(char c) { return c != '\0' && std::strchr(kLiteralOperators, c) != nullptr; }

} // namespace

// Whether the line is an expression of literals rather than one literal to store: one that
// begins with a literal and goes on with an operator ("[1,2]+[3,4]"), or that holds a literal
// as an operand further on ("2*[1,2]", "A*[1;1]", "(A+[1,0;0,1])").
bool combinesLiterals(const std::string &text) {
    if (!text.empty() && text[0] == '[') {
        size_t end = pastLiteral(text, 0);
        if (end == std::string::npos) return false;
        end = text.find_first_not_of(' ', end);
        return end != std::string::npos && isLiteralOperator(text[end]);
    }
    // Each literal further on stands as an operand: an operator or "(" before it, an operator,
    // ")" or the end after it ("2*[1,2][3]" is none).
    bool any = false;
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open)) {
        const size_t before = open == 0 ? std::string::npos : text.find_last_not_of(' ', open - 1);
        const size_t end = pastLiteral(text, open);
        if (before == std::string::npos || end == std::string::npos ||
            (text[before] != '(' && !isLiteralOperator(text[before])))
            return false;
        const size_t after = text.find_first_not_of(' ', end);
        if (after != std::string::npos && text[after] != ')' && !isLiteralOperator(text[after])) return false;
        any = true;
        open = end;
    }
    return any;
}

bool holdLiterals(Calculator &calculator, const std::string &text, std::string &rewritten,
                  std::vector<std::string> &names, std::vector<std::string> &literals) {
    for (size_t i = 0; i < text.size(); i++) {
        const size_t end = text[i] == '[' ? pastLiteral(text, i) : std::string::npos;
        if (end == std::string::npos) continue;
        if (const std::string hint = matrixLiteralHint(text.substr(i, end - i)); !hint.empty()) {
            calculator.output << hint;
            return false;
        }
        i = end - 1;
    }
    size_t number = 0;
    for (size_t i = 0; i < text.size();) {
        size_t end = text[i] == '[' ? pastLiteral(text, i) : std::string::npos;
        if (end == std::string::npos) {
            rewritten += text[i++];
            continue;
        }
        std::string name; // a name the user holds is passed over
        do name = kLiteralNamePrefix + std::to_string(++number);
        while (calculator.variables.count(name));
        storeMatrixLiteral(calculator, name, text.substr(i, end - i));
        names.push_back(name);
        literals.push_back(text.substr(i, end - i));
        rewritten += name;
        i = end;
    }
    return true;
}

MatrixExpressionKind matrixExpressionValue(Calculator &calculator, const std::string &text, KV_Matrix &value) {
    const SessionScope session(calculator.engineSession);
    const bool literals = combinesLiterals(text);
    if (!literals && !namesMatrixVariable(calculator, text)) return MatrixExpressionKind::None;
    std::string expression;
    std::vector<std::string> names, typed;
    if (!literals) expression = text;
    else if (!holdLiterals(calculator, text, expression, names, typed)) return MatrixExpressionKind::Hinted;
    const size_t reasonsFrom = calculator.output.view().size();
    BigNumber &core = calculator.core;
    core.setExpression(expression);
    const std::string prepared = prepareExpression(core);
    if (isNormalisationMessage(prepared)) {
        calculator.output << prepared << "\n";
        return MatrixExpressionKind::Refused;
    }
    std::string result;
    std::vector<std::string> made;
    // the operations write their reasons where the answer shows them
    const int code = walkMatrixPostfix(calculator, symbolicLinePostfix(core), calculator.output, result, &made);
    const KV_Matrix *m = code > 0 ? matrixValueOf(calculator, result) : nullptr;
    if (m) value = *m;
    else if (code > 0) calculator.output << text << " has no matrix value.\n";
    // the steps of an argument are no variables of the session, and its literals are named as typed
    for (const std::string &name : made) calculator.variables.erase(name);
    for (const std::string &name : names) calculator.variables.erase(name);
    if (!names.empty()) {
        const std::string all = calculator.output.str();
        std::string reasons = all.substr(std::min(reasonsFrom, all.size()));
        for (size_t k = names.size(); k-- > 0;) replace_all(reasons, names[k], typed[k]);
        calculator.output.str(all.substr(0, std::min(reasonsFrom, all.size())) + reasons);
        calculator.output.seekp(0, std::ios::end);
    }
    return m ? MatrixExpressionKind::Computed : MatrixExpressionKind::Refused;
}
