/*
 * Holds the helpers that the matrix handlers share: sorting an argument into scalar, name or
 * literal, cutting it out of the line, the closing and hint blocks, and inverse, determinant and
 * rank computed either on the cells or, through matrix_cells, on the values of expression cells.
 * literalMatrix is the road for an argument that is no name. It first tries the text as an
 * expression over matrix variables, then strips the brackets, substitutes variables, checks the
 * literal as typed and after substitution, and reads it through the assignment reader. The
 * computed flag it sets decides how ArgumentMatrix later shows cells. Along the way it updates the
 * calculator's lists of used and undefined names.
 */
#include "handlers/matrix_command_shape.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "expressions/matrix_expressions.h"
#include "handlers/handler_frame.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/texts.h"
#include "matrix_cells/cell_values.h"
#include "matrix_lines/matrix_lines.h"
#include "substitution/substitution.h"
#include "text/string_utils.h"
#include "tools.h"
#include "variables/matrix_variables.h"

namespace matrix_commands {

// The scalar test comes first, so text accepted as a number expression is never looked up as a
// name; anything that is not an identifier is taken as a literal body.
ArgumentKind kindOf(const std::string &argument) {
    std::string text = argument;
    if (has_only_expr_chars(text)) return ArgumentKind::Scalar;
    return isValidIdentifier(argument) ? ArgumentKind::Name : ArgumentKind::Literal;
}

std::string withoutBlanks(std::string text) {
    deleteBlanks(text);
    return text;
}

std::string commandWithoutBlanks(const Calculator &calculator) { return withoutBlanks(calculator.commandText); }

// Line end, rule, a flushed line end, then the prompt.
void writeClosing(std::ostream &out) { out << "\n" << kRule << "\n" << std::endl << kPrompt; }

void writeHint(std::ostream &out) {
    out << "hint> the input is wrong." << std::endl;
    writeClosing(out);
}

void writeScalar(std::ostream &out, const std::string &argument) {
    const std::string scalar = withoutBlanks(argument);
    // no argument at all is a call of the wrong shape, not an empty answer
    if (scalar.empty()) return writeHint(out);
    out << scalar << "\n" << kPrompt;
}

// A name that is no matrix variable is echoed without a prompt. A matrix variable without a value
// skips `answer` but still gets the prompt.
void answerName(Calculator &calculator, const std::string &name, const std::function<void(const KV_Matrix &)> &answer) {
    VariableBase *variable = nullptr;
    if (!getMatrixVariable(calculator, name, variable)) {
        calculator.output << name << "\n";
        return;
    }
    if (const KV_Matrix *m = matrixValueOf(calculator, name)) answer(*m);
    calculator.output << "\n" << kPrompt;
}

// The shape is checked before the cells are touched, so a non-square matrix gets its own reason
// and never reaches inverse().
bool inverseOf(const KV_Matrix &m, KV_Matrix &inverse, std::string &why) {
    if (m.rows != m.cols) {
        why = "The matrix is not square: it has no inverse.\n";
        return false;
    }
    return matrix_cells::onCellValues(
        {&m},
        [](const std::vector<const KV_Matrix *> &operands, KV_Matrix &result, std::string &reason) {
            KV_Matrix copy = *operands[0]; // the determinant may rewrite the cells it reads
            std::ostringstream refusal;
            result = copy.inverse(refusal);
            reason = refusal.str();
            // An empty result marks the failure: the inverse's own message is kept, and a general
            // one is used when it wrote nothing.
            if (!result.isEmpty()) return true;
            if (reason.empty()) reason = "The matrix has no inverse.\n";
            return false;
        },
        inverse, why);
}

// Non-square shapes are refused here because the determinant would answer "NaN" for them.
bool determinantOf(const KV_Matrix &m, std::string &determinant, std::string &why) {
    if (m.rows != m.cols) {
        why = "The matrix is not square: it has no determinant.\n";
        return false;
    }
    // cells typed as plain decimals hold no expression: their value is read from them at once
    if (plainDecimalDeterminant(m, determinant)) return true;
    // The determinant is wrapped as a 1 x 1 matrix so that the cell-value road, which yields
    // matrices, can carry it.
    KV_Matrix value;
    if (!matrix_cells::onCellValues(
            {&m},
            [](const std::vector<const KV_Matrix *> &operands, KV_Matrix &result, std::string &) {
                result = KV_Matrix(1, 1, matrixDeterminant(*operands[0]));
                return true;
            },
            value, why))
        return false;
    determinant = value.cells[0];
    return true;
}

// Without expression cells matrix_rank answers directly; otherwise the rank comes from the cells'
// values. A failure writes why and returns kNoRank, which writeRank tests.
uint64_t rankOf(const KV_Matrix &m, std::ostream &out) {
    if (!matrix_cells::hasExpressionCells(m)) return matrix_rank(m, out);
    uint64_t rank = 0;
    std::string why;
    if (matrix_cells::rankOnValues(m, rank, why)) return rank;
    out << why;
    return kNoRank;
}

// The positions must be strictly ordered; adjacent ones, as in "f()", give an empty text and true.
bool between(const std::string &text, size_t open, size_t close, std::string &out) {
    if (open == std::string::npos || close == std::string::npos || open >= close) return false;
    out = text.substr(open + 1, close - open - 1);
    return true;
}

// For "inv((A-B)^2)" the matching ")" is at 11, where the first ")" would be at 8. The first ")"
// is used when there is no "(" or it is never closed.
size_t argumentClose(const std::string &line) {
    const size_t open = line.find('('), close = open == std::string::npos ? open : matching_close_paren(line, open);
    return close == std::string::npos ? line.find(')') : close;
}

// Only the "0" is erased: "0-5" becomes "-5", while "0-" alone is kept.
void restoreMinus(std::string &argument) {
    if (argument.size() > 2 && argument.compare(0, 2, "0-") == 0) argument.erase(0, 1);
}

void readNumberVariable(const Calculator &calculator, std::string &argument) {
    if (kindOf(argument) != ArgumentKind::Name) return;
    const auto it = calculator.variables.find(argument);
    if (it == calculator.variables.end()) return;
    const SymbolEntry &entry = it->second;
    if (entry.typeCode != kIntType && entry.typeCode != kDoubleType) return;
    // a negative number is kept in brackets, as it is put into an expression
    std::string number = entry.valueText;
    // A negative value stored as "(-3)" is read as "-3". The argument changes only when the result
    // is a number expression; otherwise the name stays.
    if (number.size() > 2 && number.front() == '(' && number.back() == ')')
        number = number.substr(1, number.size() - 2);
    if (!number.empty() && kindOf(number) == ArgumentKind::Scalar) argument = std::move(number);
}

void ArgumentMatrix::writeCells(std::ostream &out, const KV_Matrix &x) const {
    if (computed) writeShownCells(out, x);
    else writeMatrixCells(out, x);
}

void ArgumentMatrix::printTo(std::ostream &out, const KV_Matrix &x) const {
    if (computed) printShownTo(out, x);
    else x.printTo(out);
}

// A determinant text goes through shownCell only for a computed argument; a literal's stays as
// computed.
std::string ArgumentMatrix::cell(const std::string &c) const { return computed ? shownCell(c) : c; }

namespace {

// A text without a letter, an underscore or a byte past ASCII holds no variable's name: the
// substitution would give it back as it is (a closing "=" aside, which it reads as a name's).
bool namesNothing(const std::string &text) {
    if (!text.empty() && text.back() == '=') return false;
    // Built once at compile time; bytes from 0x80 count as name bytes, so any non-ASCII text goes
    // through the substitution.
    static constexpr auto kNameBytes = [] {
        std::array<bool, 256> bytes{};
        for (size_t c = 0; c < bytes.size(); c++)
            bytes[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
        return bytes;
    }();
    // The unsigned cast keeps bytes of 0x80 and above at indices 128 to 255 instead of negative
    // ones.
    return std::none_of(text.begin(), text.end(), [](char c) { return kNameBytes[static_cast<unsigned char>(c)]; });
}

}  // namespace

bool literalMatrix(Calculator &calculator, std::string text, Columns columns, ArgumentMatrix &arg) {
    KV_Matrix &m = arg.m;
    // an expression over matrix variables (A+A, 2*A) is the matrix it computes, never a cell
    arg.computed = false;
    // Refused gets only the closing here; Hinted returns as it is; None falls through to reading a
    // literal.
    switch (matrixExpressionValue(calculator, text, m)) {
    case MatrixExpressionKind::Computed: arg.computed = true; return true;
    case MatrixExpressionKind::Refused: writeClosing(calculator.output); return false;
    case MatrixExpressionKind::Hinted: return false;
    case MatrixExpressionKind::None: break;
    }
    // The typed text is kept for both literal checks and as the reference of each hint.
    const std::string typed = text;
    // the brackets off; a literal the text never closes ends with it
    if (!text.empty() && text.front() == '[') text.erase(0, 1);
    // The closing "]" is dropped only when an opening one was: "[1,2;3,4]" becomes "1,2;3,4", and
    // "[1,2" runs to its end.
    if (!text.empty() && text.back() == ']' && typed.front() == '[') text.pop_back();
    std::string substituted;
    // Text such as "1,2;3,4" skips the substitution; the name lists are emptied so that they hold
    // nothing from earlier lines.
    if (namesNothing(text)) {
        calculator.used_variable_names.clear();
        calculator.undefined_names.clear();
        substituted = text;
    } else {
        substitute_variables(text, calculator.operatorChars, calculator.used_variable_names,
                             calculator.undefined_names, calculator.variables, substituted);
    }
    // Checked as typed, and once more after the substitution: a variable's value may bring
    // brackets of its own.
    const std::string afterSubstitution = "[" + substituted + "]";
    for (const std::string *literal : {&typed, &afterSubstitution}) {
        if (literal != &typed && afterSubstitution == typed) break;  // nothing was substituted
        if (const std::string hint = matrixLiteralHint(*literal, typed); !hint.empty()) {
            calculator.output << hint;
            return false;
        }
    }
    // The last argument counts columns by the first row for Columns::FromFirstRow.
    m = matrixOfAssignment(std::string(kLiteralName) + "=[" + substituted + "]", columns == Columns::FromFirstRow);
    return true;
}

} // namespace matrix_commands
