// transform(A, op): one elementary row or column operation, typed as r2-r1*4, c1<-->c3,
// r3*(1/2), -2*c1 or r2+r1*x, carried out on the matrix variable A in place.
//
// The operation text is read by seven forms, each a fixed sequence of line names (r or c
// and a number), signs and a factor; a factor before a line name multiplies it with or without
// a "*" (r1-3*r2, r1-3r2). Every call applies the kind that the Calculator's
// `transformKind` holds after the text was read: the symbolic kinds (11 and up), once set by a
// factor in x, stay in force for the add and scale forms until an exchange sets a numeric kind
// again.
#include <string_view>

#include "handlers/families.h"
#include "arith/arithmetic.h"
#include "handlers/matrix_command_shape.h"
#include "handlers/matrix_commands.h"
#include "interpreter/texts.h"
#include "matrix_cells/cell_values.h"
#include "polynomial/infix_door.h"
#include "tools.h"
#include "variables/matrix_variables.h"

using namespace matrix_commands;

namespace {

constexpr int32_t kRowAddMultiple = 1, kColAddMultiple = 2, kRowScale = 3, kColScale = 4, kRowAddRow = 5,
                  kColAddCol = 6, kRowSwap = 7, kColSwap = 8, kSymbolic = 10;

bool isSymbolicKind(int32_t kind) { return kind > kSymbolic && kind <= 18; }

void writeUsage(std::ostream &out) {
    out << "where ... means the operation to matrix A.\n It can be r1+r2*k, r1-r2, and etc.\n"
        << "\n" << kRule << "\n\n" << kPrompt;
}

// ---- the factor texts of the forms ----

bool isInt(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// Digits, the separator, digits (at least one each).
bool isPair(std::string_view s, char separator) {
    size_t at = s.find(separator);
    return at != std::string_view::npos && isInt(s.substr(0, at)) && isInt(s.substr(at + 1));
}
bool isDecimal(std::string_view s) { return isPair(s, '.'); }
bool isFraction(std::string_view s) { return isPair(s, '/'); }
bool isIntOrFraction(std::string_view s) { return isInt(s) || isFraction(s); }
// Factors in x: "5x", "x", "x/2", "2.5x".
bool isTimesX(std::string_view s) { return !s.empty() && s.back() == 'x' && (s.size() == 1 || isInt(s.substr(0, s.size() - 1))); }
bool isXOver(std::string_view s) {
    size_t bar = s.find('/');
    return bar != std::string_view::npos && isTimesX(s.substr(0, bar)) && isInt(s.substr(bar + 1));
}
bool isDecimalX(std::string_view s) { return !s.empty() && s.back() == 'x' && isDecimal(s.substr(0, s.size() - 1)); }
bool isXFactor(std::string_view s) { return isTimesX(s) || isXOver(s) || isDecimalX(s); }

using Core = bool (*)(std::string_view);

// An optional sign from `signs`, then the core.
bool signedCore(std::string_view s, const char *signs, Core core) {
    if (!s.empty() && std::string_view(signs).find(s[0]) != std::string_view::npos) s.remove_prefix(1);
    return core(s);
}
// "(" signed core ")".
bool bracketed(std::string_view s, const char *signs, Core core) {
    return enclosedInBrackets(s) && signedCore(s.substr(1, s.size() - 2), signs, core);
}
// A signed core in brackets or without them. An unmatched bracket is refused: the cells
// would receive the evaluator's complaint about it.
bool maybeBracketed(std::string_view s, const char *signs, Core core) {
    return bracketed(s, signs, core) || signedCore(s, signs, core);
}

// The factor after a multiplication or division sign of forms 1 and 2.
bool isAddFactor(std::string_view s) {
    return bracketed(s, "-", isFraction) || bracketed(s, "-+", isDecimal) || isDecimal(s) || bracketed(s, "-+", isInt) ||
           isInt(s);
}
bool isScaleFactorLast(std::string_view s) { return maybeBracketed(s, "-", isIntOrFraction); }
bool isScaleFactorFirst(std::string_view s) {
    return bracketed(s, "-+", isFraction) || signedCore(s, "-+", isFraction) || bracketed(s, "-+", isInt) ||
           signedCore(s, "-+", isInt) || bracketed(s, "-", isDecimal) || signedCore(s, "-", isDecimal);
}
bool isSymbolicFactor(std::string_view s) { return maybeBracketed(s, "-", isXFactor); }

// ---- reading the operation ----

struct LineName {
    char letter = 0;
    std::string number;
};

// A cursor over the operation text.
struct Scanner {
    std::string_view text;
    size_t at = 0;

    bool line(LineName &l) {
        if (at >= text.size() || (text[at] != 'r' && text[at] != 'c')) return false;
        l.letter = text[at++];
        size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') at++;
        l.number = std::string(text.substr(start, at - start));
        return at > start;
    }
    bool oneOf(const char *set, char &c) {
        if (at >= text.size() || std::string_view(set).find(text[at]) == std::string_view::npos) return false;
        c = text[at++];
        return true;
    }
    bool literal(std::string_view word) {
        if (text.substr(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }
    bool atEnd() const { return at == text.size(); }
    std::string_view rest() const { return text.substr(at); }
};

enum class Form { None, AddFactorLast, AddFactorFirst, ScaleFactorLast, ScaleFactorFirst, AddLine, Exchange, AddSymbolic };

// The fields of a recognised row operation, as typed.
struct RowOperation {
    Form form = Form::None;
    LineName first, second;
    char sign = 0;   // "+" or "-" between two lines
    char scaling = 0; // "*" or "/" before a factor
    std::string factor;
};

// The forms with two lines and a trailing factor: line, sign, line, "*" or "/", factor.
bool readTwoLinesFactor(std::string_view text, Core factor, RowOperation &op) {
    Scanner s{text};
    if (!s.line(op.first) || !s.oneOf("+-", op.sign) || !s.line(op.second) || !s.oneOf("*/", op.scaling) ||
        !factor(s.rest()))
        return false;
    op.factor = std::string(s.rest());
    return true;
}

// Where a factor written before a line name ends, and where the line begins: at a "*", or
// right at the line's letter when the product is written without one (r1-3r2, 2r1).
bool splitFactorFirst(std::string_view text, size_t from, size_t &factorEnd, size_t &lineStart) {
    const size_t star = text.find('*', from);
    factorEnd = star != std::string_view::npos ? star : text.find_first_of("rc", from);
    lineStart = star != std::string_view::npos ? star + 1 : factorEnd;
    return factorEnd != std::string_view::npos;
}

bool readAddFactorFirst(std::string_view text, RowOperation &op) {
    Scanner s{text};
    if (!s.line(op.first) || !s.oneOf("+-", op.sign)) return false;
    size_t end = 0, line = 0;
    if (!splitFactorFirst(text, s.at, end, line) || !isAddFactor(text.substr(s.at, end - s.at))) return false;
    op.factor = std::string(text.substr(s.at, end - s.at));
    op.scaling = '*';
    Scanner tail{text, line};
    return tail.line(op.second) && tail.atEnd();
}

bool readScaleFactorLast(std::string_view text, RowOperation &op) {
    Scanner s{text};
    if (!s.line(op.first) || !s.oneOf("*/", op.scaling) || !isScaleFactorLast(s.rest())) return false;
    op.factor = std::string(s.rest());
    return true;
}

bool readScaleFactorFirst(std::string_view text, RowOperation &op) {
    size_t end = 0, line = 0;
    if (!splitFactorFirst(text, 0, end, line) || !isScaleFactorFirst(text.substr(0, end))) return false;
    op.factor = std::string(text.substr(0, end));
    op.scaling = '*';
    Scanner tail{text, line};
    return tail.line(op.first) && tail.atEnd();
}

bool readTwoLines(std::string_view text, RowOperation &op, bool exchange) {
    Scanner s{text};
    if (!s.line(op.first)) return false;
    bool joined = exchange ? s.literal("<-->") : s.oneOf("+-", op.sign);
    return joined && s.line(op.second) && s.atEnd();
}

RowOperation readOperation(std::string_view text) {
    RowOperation op;
    if (readTwoLinesFactor(text, isAddFactor, op)) op.form = Form::AddFactorLast;
    else if ((op = {}, readAddFactorFirst(text, op))) op.form = Form::AddFactorFirst;
    else if ((op = {}, readScaleFactorLast(text, op))) op.form = Form::ScaleFactorLast;
    else if ((op = {}, readScaleFactorFirst(text, op))) op.form = Form::ScaleFactorFirst;
    else if ((op = {}, readTwoLines(text, op, false))) op.form = Form::AddLine;
    else if ((op = {}, readTwoLines(text, op, true))) op.form = Form::Exchange;
    else if ((op = {}, readTwoLinesFactor(text, isSymbolicFactor, op))) op.form = Form::AddSymbolic;
    else op = {};
    return op;
}

// The kind a form sets: the numeric one, or its symbolic twin (10 more) while a symbolic kind
// is in force. 0 when the two lines are a row and a column.
int32_t kindOfOperation(const RowOperation &op, int32_t current) {
    const bool rows = op.first.letter == 'r';
    const bool twoLines = op.form != Form::ScaleFactorLast && op.form != Form::ScaleFactorFirst;
    if (twoLines && op.first.letter != op.second.letter) return 0;
    const int32_t sticky = isSymbolicKind(current) ? kSymbolic : 0;
    switch (op.form) {
    case Form::AddFactorLast:
    case Form::AddFactorFirst: return (rows ? kRowAddMultiple : kColAddMultiple) + sticky;
    case Form::ScaleFactorLast:
    case Form::ScaleFactorFirst: return (rows ? kRowScale : kColScale) + sticky;
    case Form::AddLine: return (rows ? kRowAddRow : kColAddCol) + sticky;
    case Form::Exchange: return rows ? kRowSwap : kColSwap;
    case Form::AddSymbolic: return (rows ? kRowAddMultiple : kColAddMultiple) + kSymbolic;
    case Form::None: return 0;
    }
    return 0;
}

// A line number as a 0-based index; 0 and numbers beyond 64 bits give an index that no
// matrix has, which the operations refuse.
uint64_t lineIndex(const std::string &number) {
    int64_t value = 0;
    if (!checkedInt64(number, 1, INT64_MAX, value)) return UINT64_MAX;
    return uint64_t(value - 1);
}

std::string withoutBrackets(const std::string &k) {
    return enclosedInBrackets(k) ? k.substr(1, k.size() - 2) : k;
}

// The factor as the operations take it: a scaling factor without its brackets; a divisor k
// as the value of 1/(k) in the mode (exact in fraction mode), or "Inf" for a zero; negated
// when a "-" joins the two lines.
std::string factorText(BigNumber &bn, const RowOperation &op, int32_t mode) {
    const bool scaling = op.form == Form::ScaleFactorLast || op.form == Form::ScaleFactorFirst;
    std::string k = scaling ? withoutBrackets(op.factor) : op.factor;
    if (op.scaling == '/') {
        std::string divisor = withoutBrackets(k);
        if (isZeroNumber(divisor)) k = "Inf";
        // in decimals 1/3 stays exact, as the cells keep it (the answer shows it rounded)
        else if ((mode & kFractionBit) || (k = exactNumberStep('/', "1", divisor)).empty())
            EvalInfixExprNoOutput(bn, "1/(" + divisor + ")", k, mode);
    }
    return op.sign == '-' && op.form != Form::AddLine ? std::string(negate(bn, k)) : k;
}

// The operation of a kind, applied; a kind of no operation changes nothing.
void applyKind(KV_Matrix &m, int32_t kind, uint64_t i, uint64_t j, const std::string &k, int32_t signCode,
               int32_t mode) {
    switch (kind) {
    case kRowAddMultiple: rowAddMultiple(m, i, j, k, mode); break;
    case kColAddMultiple: colAddMultiple(m, i, j, k, mode); break;
    case kRowScale: rowScale(m, i, k, mode); break;
    case kColScale: colScale(m, i, k, mode); break;
    case kRowAddRow: rowAddRow(m, i, signCode, j, mode); break;
    case kColAddCol: colAddCol(m, i, signCode, j, mode); break;
    case kRowSwap: rowSwap(m, i, j); break;
    case kColSwap: colSwap(m, i, j); break;
    case kSymbolic + kRowAddMultiple: rowAddMultipleSymbolic(m, i, j, k, mode); break;
    case kSymbolic + kColAddMultiple: colAddMultipleSymbolic(m, i, j, k, mode); break;
    case kSymbolic + kRowScale: rowScaleSymbolic(m, i, k, mode); break;
    case kSymbolic + kColScale: colScaleSymbolic(m, i, k, mode); break;
    case kSymbolic + kRowAddRow: rowAddRowSymbolic(m, i, signCode, j, mode); break;
    case kSymbolic + kColAddCol: colAddColSymbolic(m, i, signCode, j, mode); break;
    default: break;
    }
}

// The recognised operation, ready to apply to any matrix.
struct Transformation {
    int32_t kind;
    uint64_t i, j;
    std::string k;
    int32_t signCode;
    int32_t mode;
    RowOperation op;
    void applyTo(KV_Matrix &m) const { applyKind(m, kind, i, j, k, signCode, mode); }
    // The lines it names lie in the matrix; else the hint for the first that does not (the
    // operations pass such a line over, and the matrix came back unchanged as if done).
    bool fits(const KV_Matrix &m, std::ostream &out) const {
        const bool rows = op.first.letter == 'r';
        const uint64_t count = rows ? m.rows : m.cols;
        const bool twoLines = op.form != Form::ScaleFactorLast && op.form != Form::ScaleFactorFirst;
        for (const auto &[index, line] : {std::pair{i, &op.first}, std::pair{j, &op.second}}) {
            if (line == &op.second && !twoLines) break;
            if (index < count) continue;
            out << "hint> " << line->letter << line->number << " is not in the matrix, which has " << count
                << (rows ? " rows." : " columns.") << "\n";
            return false;
        }
        return true;
    }
};

// The matrix after the operation, on the values of its expression cells where it has them
// (matrix_cells): a cell the operation leaves keeps its text. False with the reason when a cell
// has no value, or the values leave the result open.
bool transformed(const Transformation &t, const KV_Matrix &a, KV_Matrix &w, std::string &why) {
    if (t.kind == kRowSwap || t.kind == kColSwap) {
        w = a;
        t.applyTo(w);
        return true;
    }
    return matrix_cells::onCellValues(
        {&a},
        [&](const std::vector<const KV_Matrix *> &v, KV_Matrix &r, std::string &) {
            r = *v[0];
            t.applyTo(r);
            for (size_t k = 0; k < r.cells.size(); k++)
                if (r.cells[k] == v[0]->cells[k]) r.cells[k] = a.cells[k];
            return true;
        },
        w, why);
}

} // namespace

void cmd_transform(Calculator &calculator) {
    const SessionScope session(calculator.engineSession);
    std::ostream &out = calculator.output;
    calculator.output.str("");
    const std::string &line = calculator.inputLine;
    size_t open = line.find('('), close = line.rfind(')'), comma = line.rfind(',');
    if (open == std::string::npos || close == std::string::npos || comma == std::string::npos) {
        out << "hint> usage: transform(A, ...)\n";
        return writeUsage(out);
    }
    if (!(open < comma && comma < close)) {
        out << "hint> the input is wrong." << std::endl << "\tusage: transform(A, ...)\n";
        return writeUsage(out);
    }
    std::string argument = line.substr(open + 1, comma - open - 1);
    std::string text = line.substr(comma + 1, close - comma - 1);
    trim(text);
    const int32_t mode = calculator.core.getMode();
    const RowOperation op = readOperation(text);
    const int32_t kind = kindOfOperation(op, calculator.transformKind);
    // An operation that names no kind leaves the matrix as it is: the usage says what can be typed.
    if (kind == 0) {
        out << "hint> usage: transform(A, ...)\n";
        return writeUsage(out);
    }
    calculator.transformKind = kind;
    const Transformation t{kind,
                           lineIndex(op.first.number),
                           lineIndex(op.second.number),
                           factorText(calculator.core, op, mode),
                           op.sign == '+' ? 1 : op.sign == '-' ? 2 : 0,
                           mode,
                           op};
    // A factor the evaluator could not compute is answered, not written into the cells.
    if (isMessageText(t.k)) {
        out << t.k << "\n" << kPrompt;
        return;
    }
    restoreMinus(argument);
    switch (kindOf(argument)) {
    case ArgumentKind::Scalar: return writeScalar(out, argument);
    case ArgumentKind::Name:
        return answerName(calculator, argument, [&](const KV_Matrix &a) {
            if (!t.fits(a, out)) return;
            KV_Matrix w;
            std::string why;
            if (!transformed(t, a, w, why)) {
                out << why;
                return;
            }
            storeMatrixVariable(calculator, argument, w);
            writeShownCells(out, w);
        });
    case ArgumentKind::Literal: {
        ArgumentMatrix arg;
        if (!literalMatrix(calculator, argument, Columns::FromReader, arg)) return;
        const KV_Matrix &u = arg.m;
        if (!t.fits(u, out)) return writeClosing(out);
        arg.printTo(out, u);
        out << "after transformation ... " << std::endl;
        KV_Matrix w;
        std::string why;
        if (transformed(t, u, w, why)) printShownTo(out, w);
        else out << why;
        writeClosing(out);
        return;
    }
    }
}

namespace {

constexpr BuiltinCommand kCommands[] = {
    {"transform", cmd_transform, {"A", "r1+r2*k"},
     "Matrix transformation\ntransform(A,r1+r2*3)\n where A is a matrix.\n\n"},
};

} // namespace

std::span<const BuiltinCommand> transform_command_table() { return kCommands; }
