/*
 * Turns matrix cells that are expressions of numbers into number texts and runs matrix operations
 * on them. RunValues evaluates each distinct expression text once per working precision through
 * cellValue, which tries an exact fraction, then the infix evaluator, then the script machine.
 * onCellValues and rankOnValues repeat the work at precisions whose guard digits double from run
 * to run, and stop when two runs agree or when kMaxRuns or kMaxWorkDecimals is reached;
 * sortOnValues needs only one run. The matrix mode and precision are read once, before the runs
 * start.
 */
#include "matrix_cells/cell_values.h"

#include <algorithm>
#include <map>

#include "BigNumber.h"
#include "engine/number_text.h"
#include "polynomial/infix_door.h"
#include "working_engine.h"
#include "arith/guard_digits.h"
#include "kscript.h"
#include "mode_word.h"
#include "session/script_machine.h"
#include "text_helpers.h"
#include "tools.h"

namespace matrix_cells {

namespace {

// Runs of an operation at most; the working decimals past the precision double from run to run.
constexpr int kMaxRuns = 6;
// The engine's precision cap: no run computes with more decimals.
constexpr int64_t kMaxWorkDecimals = 100000;

bool isNameStart(char c) { return engine::isLetter(c) || c == '_'; }
bool isNamePart(char c) { return engine::isNameChar(c); }

// Every name of the text is a call: followed by "(".
bool namesAreCalls(const std::string &text) {
    // At a name's first character the loop skips the whole name and then demands "(":
    // "sqrt(2)+pi()" passes, "x+1" fails at x, and in "2e" the digit is skipped but e must still
    // be followed by "(".
    for (size_t i = 0; i < text.size();) {
        if (!isNameStart(text[i])) {
            i++;
            continue;
        }
        while (i < text.size() && isNamePart(text[i])) i++;
        if (i == text.size() || text[i] != '(') return false;
    }
    return true;
}

bool isRealValue(const std::string &value) {
    // Empty text and message texts count as no value, whatever isRealNumber says of them.
    return !value.empty() && !isMessageText(value) && isRealNumber(value);
}

// The cells' values of one run, each expression evaluated once.
class RunValues {
  public:
    explicit RunValues(int32_t decimals) : decimals(decimals) {}
    // `out` starts as a copy of `m`, so number and symbolic cells pass through unchanged; on a
    // failure `out` is left partly replaced and `why` holds the reason.
    bool valued(const KV_Matrix &m, KV_Matrix &out, std::string &why) {
        out = m;
        for (std::string &cell : out.cells) {
            if (!isExpressionCell(cell)) continue;
            // The cache is keyed by cell text, so [sqrt(2),sqrt(2)] evaluates sqrt(2) once; a
            // RunValues serves one working precision only.
            auto known = values.find(cell);
            if (known == values.end()) {
                std::string value;
                if (!cellValue(cell, decimals, value, why)) return false;
                known = values.emplace(cell, std::move(value)).first;
            }
            cell = known->second;
        }
        return true;
    }

  private:
    int32_t decimals;
    std::map<std::string, std::string> values;
};

// The matrix mode and precision in force when the runs start.
struct SettingsKept {
    // Both values are read when the object is made, before any run sets its own working precision,
    // so every run counts its decimals from the same precision.
    int32_t mode = getMatrixMode(), precision = getMatrixPrecision();
};

std::vector<std::string> shownCells(const KV_Matrix &m) {
    std::vector<std::string> shown;
    shown.reserve(m.cells.size());
    for (const std::string &cell : m.cells) shown.push_back(roundedCell(cell));
    return shown;
}

const char *const kUndecided =
    "The answer changes with every run on more decimals of the cells' values: the matrix is singular, or "
    "too near a singular one, for its answer to be decided at this precision.\n";

} // namespace

bool isExpressionCell(const std::string &cell) {
    if (cell.empty() || isNumberCell(cell) || cell.find_first_of("0123456789(") == std::string::npos) return false;
    for (char c : cell)
        if (!isNamePart(c) && std::string_view("+-*/^().!|").find(c) == std::string_view::npos) return false;
    return namesAreCalls(cell);
}

bool hasExpressionCells(const KV_Matrix &m) {
    for (const std::string &cell : m.cells)
        if (isExpressionCell(cell)) return true;
    return false;
}

bool cellValue(const std::string &cell, int32_t decimals, std::string &value, std::string &why) {
    // A "|" in a cell is read as division: "1|3" is evaluated as "1/3".
    std::string text = cell;
    for (char &c : text)
        if (c == '|') c = '/';
    WorkingEngine engine(decimals, 0);
    std::string v;
    if (isInfixValid(text)) {
        // An exact value returns at once as its fraction text, without the real-number check
        // below.
        if (exactFraction(engine, text, value)) return true;
        EvalInfixExprNoOutput(engine, text, v, 0);
    } else if (!scriptAttemptAllowed(engine)) {
        why = "The cell " + cell + " holds calls, which are computed up to precision " +
              std::to_string(precisionCap()) + ".\n";
        return false;
    } else {
        std::string rewritten;
        const TypedPrint print = runTypedPrint(engine, scriptTextOfLine(text, false, rewritten));
        // A script run with a nonzero status leaves v empty, which the check below turns into the
        // "no real number" reason.
        if (print.status == 0) v = print.answer.kind == GuardedAnswer::Shown ? print.answer.shown : vm_printed_text();
    }
    if (!isRealValue(v)) {
        why = "The cell " + cell + " has no real number as its value: a matrix computes on numbers.\n";
        return false;
    }
    value = v;
    return true;
}

bool cellFault(const KV_Matrix &m, std::string &why) {
    RunValues values(getMatrixPrecision());
    KV_Matrix valued;
    return !values.valued(m, valued, why);
}

bool onCellValues(const std::vector<const KV_Matrix *> &operands, const MatrixOperation &operation,
                  KV_Matrix &result, std::string &why) {
    bool expressions = false;
    // A*A names one matrix twice: its cells are looked at once
    for (size_t k = 0; k < operands.size() && !expressions; k++)
        expressions = std::find(operands.begin(), operands.begin() + std::ptrdiff_t(k), operands[k]) ==
                          operands.begin() + std::ptrdiff_t(k) &&
                      hasExpressionCells(*operands[k]);
    // Without expression cells the operation gets the operands as they are, with no runs and no
    // settings changed.
    if (!expressions) return operation(operands, result, why);
    const SettingsKept kept;
    // Cells with letters make the answer a text of its own: the expressions' values rounded
    // once at the precision go into it, in one run.
    bool symbolic = false;
    // One cell that is neither a number nor an expression makes the whole operation symbolic.
    for (const KV_Matrix *m : operands)
        for (const std::string &cell : m->cells) symbolic = symbolic || !(isNumberCell(cell) || isExpressionCell(cell));
    if (symbolic) {
        RunValues values(kept.precision);
        std::vector<KV_Matrix> valued(operands.size());
        std::vector<const KV_Matrix *> pointers;
        for (size_t i = 0; i < operands.size(); i++) {
            if (!values.valued(*operands[i], valued[i], why)) return false;
            // Values are rounded before the operation, because a symbolic answer is text that no
            // second run could be compared with.
            for (std::string &cell : valued[i].cells) cell = roundedCell(cell);
            pointers.push_back(&valued[i]);
        }
        return operation(pointers, result, why);
    }
    const bool fractions = (kept.mode & kFractionBit) != 0;
    int64_t guard = int64_t(kFirstGuardDigits);
    KV_Matrix previous;
    std::vector<std::string> previousShown;
    // With precision p and first guard g the runs work at p+g, p+2g, p+4g and so on, at most six
    // of them and never past 100000 decimals; a high p can leave room for fewer runs, or none,
    // which ends in kUndecided.
    for (int run = 0; run < kMaxRuns && kept.precision + guard <= kMaxWorkDecimals; run++, guard *= 2) {
        const int32_t work = int32_t(kept.precision + guard);
        RunValues values(work);
        std::vector<KV_Matrix> valued(operands.size());
        std::vector<const KV_Matrix *> pointers;
        for (size_t i = 0; i < operands.size(); i++) {
            if (!values.valued(*operands[i], valued[i], why)) return false;
            pointers.push_back(&valued[i]);
        }
        KV_Matrix r;
        bool computed = false;
        {
            // each run in decimals at its working precision; its exact cells stay exact
            const MatrixSettingsScope decimals(kept.mode & ~kFractionBit, work);
            computed = operation(pointers, r, why);
        }
        if (!computed) return false;
        std::vector<std::string> shown = shownCells(r);
        // Agreement needs equal shown cells and equal dimensions; the first run only sets the
        // values the second is compared with.
        if (run > 0 && shown == previousShown && r.rows == previous.rows && r.cols == previous.cols) {
            result = std::move(r);
            for (size_t k = 0; k < result.cells.size(); k++) {
                std::string &cell = result.cells[k];
                // A cell whose raw text changed between the two runs depended on the expressions
                // and is shown rounded; an unchanged one keeps its exact text, made a fraction in
                // fraction mode.
                if (cell != previous.cells[k]) cell = std::move(shown[k]);
                else if (fractions) cell = fractionCell(cell);
            }
            return true;
        }
        previous = std::move(r);
        previousShown = std::move(shown);
    }
    why = kUndecided;
    return false;
}

bool rankOnValues(const KV_Matrix &m, uint64_t &rank, std::string &why) {
    const int32_t precision = getMatrixPrecision();
    // Starting from kNoRank can never match, because a kNoRank result returns earlier, so at least
    // two runs are needed.
    uint64_t previous = kNoRank;
    for (int64_t guard = int64_t(kFirstGuardDigits), run = 0; run < kMaxRuns && precision + guard <= kMaxWorkDecimals;
         run++, guard *= 2) {
        RunValues values(int32_t(precision + guard));
        KV_Matrix valued;
        if (!values.valued(m, valued, why)) return false;
        // Values carry p+g decimals but the rank is taken at p+g/2: with p=10 and g=8, values of
        // 18 decimals are judged at 14.
        rank = matrixRankAtPrecision(valued, int32_t(precision + guard / 2));
        if (rank == kNoRank) {
            why = "The rank is computed on numbers: a cell of the matrix is none.\n";
            return false;
        }
        if (rank == previous) return true;
        previous = rank;
    }
    why = kUndecided;
    return false;
}

bool sortOnValues(KV_Matrix &m, bool ascending, int32_t mode, std::string &why) {
    // One run at the precision plus the first guard digits; sorting asks for no agreement between
    // runs.
    RunValues values(int32_t(getMatrixPrecision() + kFirstGuardDigits));
    KV_Matrix valued;
    if (!values.valued(m, valued, why)) return false;
    std::multimap<std::string, std::string> texts; // each value's cells
    // The multimap keeps one entry per cell, so two cells of the same value stay apart.
    for (size_t k = 0; k < m.cells.size(); k++) texts.emplace(valued.cells[k], m.cells[k]);
    sortMatrixEntries(valued, ascending, mode);
    std::vector<std::string> sorted;
    for (const std::string &value : valued.cells) {
        // Each match is erased once used, so equal values take their original texts in turn and no
        // text is used twice.
        auto it = texts.find(value);
        if (it == texts.end()) { // the sort wrote a value anew: the values stand
            m = std::move(valued);
            return true;
        }
        sorted.push_back(it->second);
        texts.erase(it);
    }
    m.cells = std::move(sorted);
    return true;
}

} // namespace matrix_cells
