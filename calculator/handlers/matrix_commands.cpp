#include "handlers/matrix_commands.h"

#include <algorithm>

#include "arith/arithmetic.h"
#include "handlers/families.h"
#include "handlers/matrix_command_shape.h"
#include "interpreter/interpreter_state.h"
#include "matrix_cells/cell_values.h"
#include "interpreter/texts.h"
#include "tools.h"
#include "variables/matrix_variables.h"

using namespace matrix_commands;

namespace {

// The common start of inv, det and QR: the answer emptied, the argument cut from the line
// between the two positions with its minus restored; false, after the hint, when the cut
// fails.
bool startHandler(Calculator &calculator, const std::string &line, size_t open, size_t close,
                  std::string &argument) {
    calculator.output.str("");
    if (!between(line, open, close, argument)) {
        writeHint(calculator.output);
        return false;
    }
    restoreMinus(argument);
    return true;
}

// The method of rank(A,method): rows, columns, or rows or columns by the shape with "hint";
// anything else is the silent row reduction.
int32_t rankMethod(const std::string &method) {
    static const std::pair<const char *, int32_t> kMethods[] = {{"row", 1}, {"col", 2}, {"hint", 3}};
    for (auto [name, number] : kMethods)
        if (method == name) return number;
    return 0;
}

// The rank with its steps, and the rank's line unless the elimination refused or stopped
// (it has then written why). The rank is the line's value, which its steps come before.
bool writeRank(Calculator &calculator, const KV_Matrix &m, int32_t method) {
    std::ostream &out = calculator.output;
    uint64_t rank = 0;
    if (method != 0 && matrix_cells::hasExpressionCells(m))
        out << "The steps are written for cells that are numbers; the cells' values give the rank:\n";
    if (method == 0 || matrix_cells::hasExpressionCells(m)) {
        rank = rankOf(m, out);
    } else {
        KV_Matrix steps = m; // the steps reduce the matrix they are given
        rank = row_echelon_steps(steps, out, method);
    }
    if (rank == kNoRank) return false;
    out << rank << "\n";
    calculator.showValue(std::to_string(rank));
    return true;
}

// O and R of a matrix, by the mode word: fractions with radicals in fraction mode alone (on
// cells that are numbers). False, with the reason written, when the decomposition refused.
bool decompose(Calculator &calculator, const KV_Matrix &a, KV_Matrix &o, KV_Matrix &r) {
    o = KV_Matrix(a.rows, a.cols, "0");
    r = KV_Matrix(a.rows, a.cols, "0");
    const bool radicals = calculator.core.getMode() == kFractionBit;
    KV_Matrix both; // O above R
    std::string why;
    const bool decomposed = matrix_cells::onCellValues(
        {&a},
        [&](const std::vector<const KV_Matrix *> &v, KV_Matrix &factors, std::string &reason) {
            KV_Matrix q = o, f = r;
            // the runs on the values of expression cells compute in decimals
            reason = radicals && matrixFractionMode() ? v[0]->QRFraction(q, f) : v[0]->QR(q, f);
            if (!reason.empty()) return false;
            factors = KV_Matrix(q.rows + f.rows, q.cols, "0");
            std::copy(q.cells.begin(), q.cells.end(), factors.cells.begin());
            std::copy(f.cells.begin(), f.cells.end(), factors.cells.begin() + std::ptrdiff_t(q.cells.size()));
            return true;
        },
        both, why);
    if (!decomposed) {
        calculator.output << why << (why.empty() || why.back() != '\n' ? "\n" : "");
        return false;
    }
    std::copy(both.cells.begin(), both.cells.begin() + std::ptrdiff_t(o.cells.size()), o.cells.begin());
    std::copy(both.cells.begin() + std::ptrdiff_t(o.cells.size()), both.cells.end(), r.cells.begin());
    // A norm that the cells' values show as zero: the column depends on the earlier ones, and
    // what O holds in its place is the direction of rounding errors.
    if (!matrix_cells::hasExpressionCells(a)) return true;
    for (uint64_t i = 0; i < r.rows && i < r.cols; i++)
        if (isZeroNumber(r.get(i, i))) {
            calculator.output << KV_Matrix::dependentColumnReason(i + 1, true) << "\n";
            return false;
        }
    return true;
}

// "out> " and the cells of the inverse, or why there is none (a singular matrix, one that
// is not square).
void writeInverse(std::ostream &out, const KV_Matrix &m, KV_Matrix &inverse) {
    std::string why;
    if (!inverseOf(m, inverse, why)) {
        out << why;
        return;
    }
    out << "out> " << std::endl;
    printShownTo(out, inverse);
}

void writeFactor(std::ostream &out, char letter, const KV_Matrix &factor, bool existed) {
    out << "\n---" << letter << "--------------\n";
    if (existed) writeMatrixCells(out, factor);
    else factor.printTo(out);
    out << "\n-----------------\n";
}

} // namespace

void cmd_transpose(Calculator &calculator) {
    const SessionScope session(calculator.engineSession);
    std::ostream &out = calculator.output;
    calculator.output.str("");
    const std::string &line = calculator.inputLine;
    size_t open = line.find('(');
    if (open == std::string::npos || line.size() < open + 2 || line.back() != ')') return writeHint(out);
    std::string argument = line.substr(open + 1, line.size() - open - 2);
    switch (kindOf(argument)) {
    case ArgumentKind::Scalar: return writeScalar(out, argument);
    case ArgumentKind::Name:
        return answerName(calculator, argument, [&](const KV_Matrix &m) {
            KV_Matrix t = m.transposeMatrix();
            storeMatrixVariable(calculator, argument + "_t", t);
            writeShownCells(out, t);
        });
    case ArgumentKind::Literal: {
        ArgumentMatrix arg;
        if (!literalMatrix(calculator, argument, Columns::FromReader, arg)) return;
        out << kPrompt << kLiteralName << "\n";
        arg.writeCells(out, arg.m);
        out << "\n" << kThinRule << "\n" << kPrompt << "after transpose, " << kLiteralName << " is:\n";
        KV_Matrix t = arg.m.transposeMatrix();
        storeMatrixVariable(calculator, kLiteralName, t);
        arg.writeCells(out, t);
        writeClosing(out);
        return;
    }
    }
}

void cmd_rank(Calculator &calculator) {
    const SessionScope session(calculator.engineSession);
    std::ostream &out = calculator.output;
    calculator.output.str("");
    const std::string line = commandWithoutBlanks(calculator);
    size_t open = line.find('('), close = argumentClose(line), comma = line.rfind(',');
    // The method follows the last "," outside the argument's own brackets: the commas of a
    // literal separate its cells (rank([1,2;3,4]) is the rank of the whole literal).
    if (open != std::string::npos && close != std::string::npos && open < close && comma < close) {
        comma = std::string::npos;
        int64_t depth = 0;
        for (size_t k = open + 1; k < close; k++) {
            const char c = line[k];
            if (c == '(' || c == '[') depth++;
            else if ((c == ')' || c == ']') && depth > 0) depth--;
            else if (c == ',' && depth == 0) comma = k;
        }
    }
    std::string argument, method;
    if (comma == std::string::npos) {
        if (!between(line, open, close, argument)) return writeHint(out);
    } else if (close == std::string::npos || comma > close || !between(line, open, comma, argument)) {
        argument.clear(); // a comma outside the brackets leaves no argument
    } else {
        between(line, comma, close, method);
    }
    restoreMinus(argument);
    BigNumber &bn = calculator.core;
    switch (kindOf(argument)) {
    case ArgumentKind::Scalar:
        if (withoutBlanks(argument).empty()) return writeHint(out);
        out << (isEqualTo(bn, argument, "0") ? "0" : "1") << "\n" << kPrompt;
        return;
    case ArgumentKind::Name: {
        VariableBase *variable = nullptr;
        if (!getMatrixVariable(calculator, argument, variable)) {
            out << (isEqualTo(bn, argument, "0") ? "0" : "1") << "\n" << kPrompt;
        } else if (const KV_Matrix *m = matrixValueOf(calculator, argument)) {
            writeRank(calculator, *m, rankMethod(method));
            out << kPrompt;
        } else {
            out << kPrompt;
        }
        return;
    }
    case ArgumentKind::Literal: {
        ArgumentMatrix arg;
        if (!literalMatrix(calculator, argument, Columns::FromFirstRow, arg)) return;
        arg.printTo(out, arg.m);
        writeRank(calculator, arg.m, rankMethod(method));
        writeClosing(out);
        return;
    }
    }
}

void cmd_inv(Calculator &calculator) {
    const SessionScope session(calculator.engineSession);
    std::ostream &out = calculator.output;
    const std::string line = commandWithoutBlanks(calculator);
    std::string argument;
    if (!startHandler(calculator, line, line.find('('), argumentClose(line), argument)) return;
    readNumberVariable(calculator, argument);
    BigNumber &bn = calculator.core;
    switch (kindOf(argument)) {
    case ArgumentKind::Scalar:
        if (withoutBlanks(argument).empty()) return writeHint(out);
        out << reciprocal(bn, withoutBlanks(argument), 0) << "\n" << kPrompt;
        return;
    case ArgumentKind::Name: {
        auto it = calculator.variables.find(argument);
        if (it == calculator.variables.end()) {
            out << argument << "^(-1)\n";
            return;
        }
        if (it->second.typeName != type_names[kMatrixType]) {
            out << reciprocal(bn, it->second.text, 0) << "\n" << kPrompt;
            return;
        }
        KV_Matrix inverse;
        writeInverse(out, matrixOfAssignment(argument + "=" + it->second.valueText, false), inverse);
        storeMatrixVariable(calculator, "_inv_" + argument, std::move(inverse));
        out << "\n\n" << kRule << "\n" << std::endl << "\n" << kPrompt;
        return;
    }
    case ArgumentKind::Literal: {
        ArgumentMatrix arg;
        if (!literalMatrix(calculator, argument, Columns::FromReader, arg)) return;
        arg.printTo(out, arg.m);
        KV_Matrix inverse;
        writeInverse(out, arg.m, inverse);
        out << "\n\n" << kRule << "\n" << std::endl;
        return;
    }
    }
}

void cmd_det(Calculator &calculator) {
    const SessionScope session(calculator.engineSession);
    std::ostream &out = calculator.output;
    const std::string &line = calculator.commandText;
    // The argument runs to the last ")", which must end the line.
    size_t close = line.rfind(')');
    if (close + 1 != line.size()) close = std::string::npos;
    std::string argument;
    if (!startHandler(calculator, line, line.find('('), close, argument)) return;
    readNumberVariable(calculator, argument);
    switch (kindOf(argument)) {
    case ArgumentKind::Scalar: return writeScalar(out, argument);
    case ArgumentKind::Name: {
        VariableBase *variable = nullptr;
        if (!getMatrixVariable(calculator, argument, variable)) {
            out << argument << "\n";
            return;
        }
        std::string text = variable ? variable->getText() : "";
        // A variable made by the matrix commands keeps its determinant as its text; one
        // assigned by the user keeps its literal until the first det. A kept determinant that
        // is no integer was computed in the mode and at the precision of its day (-0.66666667,
        // -5|3): a matrix's is computed again from its literal.
        const auto entry = calculator.variables.find(argument);
        const bool matrix = entry != calculator.variables.end() && matrixValueOf(calculator, argument) != nullptr;
        if (!text.empty() && text[0] != '[' && matrix && !engine::isIntegerText(text))
            text = entry->second.valueText;
        if (!text.empty() && text[0] != '[') {
            out << text << "\n" << kPrompt;
            return;
        }
        std::string name, literal;
        uint64_t rows = 0, cols = 0;
        // its own list: the batch this line came in with is still being walked
        std::vector<std::string> lines;
        parseMatrixAssignment(argument + "=" + text, name, literal, rows, cols, lines, calculator.matrixRows);
        const auto &cells = calculator.matrixRows;
        KV_Matrix m(cells, cells.size(), cells.empty() ? 0 : cells[0].size());
        std::string d, why;
        if (!determinantOf(m, d, why)) {
            out << why;
            writeClosing(out);
            return;
        }
        // kept for the next det, unless the cells' expressions make it depend on the precision
        if (variable && !matrix_cells::hasExpressionCells(m)) variable->setText(d);
        out << "out> " << d << std::endl;
        writeClosing(out);
        return;
    }
    case ArgumentKind::Literal: {
        ArgumentMatrix arg;
        if (!literalMatrix(calculator, argument, Columns::FromFirstRow, arg)) return;
        arg.printTo(out, arg.m);
        std::string d, why;
        if (determinantOf(arg.m, d, why)) out << "out> " << arg.cell(d) << std::endl;
        else out << why;
        writeClosing(out);
        return;
    }
    }
}

void cmd_QR(Calculator &calculator) {
    const SessionScope session(calculator.engineSession);
    std::ostream &out = calculator.output;
    const std::string line = commandWithoutBlanks(calculator);
    std::string argument;
    if (!startHandler(calculator, line, line.find('('), argumentClose(line), argument)) return;
    switch (kindOf(argument)) {
    case ArgumentKind::Scalar: return writeScalar(out, argument);
    case ArgumentKind::Name:
        return answerName(calculator, argument, [&](const KV_Matrix &a) {
            KV_Matrix o, r;
            if (!decompose(calculator, a, o, r)) return;
            writeFactor(out, 'O', o, storeMatrixVariable(calculator, argument + "O", o));
            writeFactor(out, 'R', r, storeMatrixVariable(calculator, argument + "R", r));
        });
    case ArgumentKind::Literal: {
        ArgumentMatrix arg;
        KV_Matrix o, r;
        if (!literalMatrix(calculator, argument, Columns::FromFirstRow, arg)) return;
        arg.printTo(out, arg.m);
        if (decompose(calculator, arg.m, o, r)) {
            writeFactor(out, 'O', o, false);
            writeFactor(out, 'R', r, false);
        }
        out << "\n" << kPrompt;
        return;
    }
    }
}

namespace {

constexpr BuiltinCommand kCommands[] = {
    {"det", cmd_det, {"matrix"}, "Return the determinant of the square matrix A.\ndet(A) or det([1,2;3,4])"},
    {"inv", cmd_inv, {"matrix"}, "Return the inverse of the square matrix A.\ninv(A) or inv([1,2;3,4])"},
    {"QR", cmd_QR, {"matrix"},
     "Compute the QR decomposition A=QR of the matrix A, where Q is orthogonal and R is upper triangular.\nQR(A)"},
    {"rank", cmd_rank, {"matrix"}, "Return the rank of the matrix A.\nrank(A) or rank([1,2;3,4])"},
    {"transpose", cmd_transpose, {"matrix"},
     "Return the transpose of the matrix A.\ntranspose(A) or transpose([1,2;3,4])"},
};

} // namespace

std::span<const BuiltinCommand> matrix_command_table() { return kCommands; }
