// The simplex method on the tableau of a linear program, every step printed.
//
// Layout of the tableau (m constraints, n column labels before the slacks): column 0 the
// basic variable of the row, column 1 the objective's own variable, columns 2..n the
// decision variables, n+1..n+m the slacks, the last column the right-hand side. Row 0 is
// the objective (coefficients negated), row k the k-th accepted constraint.
#include <algorithm>
#include <memory>
#include <ostream>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "linear_program/linear_program.h"
#include "lp_arith.h"
#include "lp_exact.h"
#include "stop_request.h"
#include "tools.h"
#include "value/text.h"

using Value = value::Rational;

void LpExactTableauDeleter::operator()(LpExactTableau *tableau) const {
    delete tableau;
}

namespace {

constexpr char kEndLine[] = "\n====== END ======\n";
constexpr char kSlackPrefix[] = "s_";

uint64_t lastColumn(const LpProblem &p) {
    return p.tableau.cols - 1;
}

int64_t columnOf(const LpProblem &p, const std::string &name) {
    auto it = std::find(p.columnNames.begin(), p.columnNames.end(), name);
    return it == p.columnNames.end() ? -1 : it - p.columnNames.begin();
}

// Sets cell (i, j) of the exact tableau to the value of `text`, an exact number text of the
// reader, and of the printed one to that text in fractions, to the value rounded otherwise.
void setCell(LpProblem &p, uint64_t i, uint64_t j, const std::string &text) {
    const Value v = lp::valueOf(text);
    p.exact->at(i, j).assign(v);
    p.tableau.set(i, j, p.fractionArithmetic() ? text : p.exact->shown(v));
}

// Keeps the numbers of the first printed tableau that are not their values' texts (in
// fractions, a decimal typed): the steps write the values' texts, and compute these as text.
void keepTypedTexts(LpProblem &p) {
    LpExactTableau &e = *p.exact;
    e.ownTexts.assign(e.rows, {});
    if (!p.fractionArithmetic()) return;
    for (uint64_t i = 0; i < p.tableau.rows; i++)
        for (uint64_t j = 1; j < p.tableau.cols; j++) e.keepText(i, j, p.tableau.get(i, j));
}

// Appends a decision variable once; the objective's name at position 0 is not one of them.
void addName(std::vector<std::string> &names, std::unordered_set<std::string> &seen,
             const std::string &name) {
    if (seen.insert(name).second) names.push_back(name);
}

// The printed text of cell (i, j) at the current tableau.
std::string cellText(const LpProblem &p, uint64_t i, uint64_t j) {
    return p.exact && p.exact->textsFollowValues && j > 0 ? p.exact->text(i, j) : p.tableau.get(i, j);
}

// Row i's printed line from its basic variable's name and its values, as the tableau's own
// printing writes it: every cell followed by a tab. Past the answer's cut only its length is
// kept, from the values' parts (a cell of ownTexts by its text).
void writeLine(LpProblem &p, uint64_t i) {
    LpExactTableau &e = *p.exact;
    std::string &line = e.lines[i];
    if (e.lengthsOnly) {  // never while ownTexts holds a cell
        line.clear();
        e.lineLengths[i] = p.tableau.get(i, 0).size() + 1 + e.rowCellLengths[i] + (e.cols - 1);
        return;
    }
    if (e.cut && e.cut->isCut()) {
        line.clear();
        uint64_t length = p.tableau.get(i, 0).size() + 1;
        for (uint64_t j = 1; j < p.tableau.cols; j++) {
            const std::string *own = e.ownText(i, j);
            length += (own ? own->size() : e.shownLength(e.at(i, j))) + 1;
        }
        e.lineLengths[i] = length;
        return;
    }
    line = p.tableau.get(i, 0);
    line += '\t';
    for (uint64_t j = 1; j < p.tableau.cols; j++) {
        if (const std::string *own = e.ownText(i, j)) line += *own;
        else e.appendShown(line, e.at(i, j));
        line += '\t';
    }
    e.lineLengths[i] = line.size();
}

// Once the answer is cut, the integer road keeps the cells' lengths from here on (the cells
// all hold their values at this point), unless a text of ownTexts is still computed from
// its cell's values.
void keepLengthsPastCut(LpExactTableau &e) {
    if (e.lengthsOnly || !e.onIntegers || !e.cut || !e.cut->isCut() || e.ownTextCount != 0) return;
    e.lengthsOnly = true;
    e.cellLengths.assign(e.rows * e.cols, 0);
    e.rowCellLengths.assign(e.rows, 0);
    for (uint64_t i = 0; i < e.rows; i++)
        for (uint64_t j = 1; j < e.cols; j++) {
            e.cellLengths[i * e.cols + j] = uint32_t(e.shownLength(e.at(i, j)));
            e.rowCellLengths[i] += e.cellLengths[i * e.cols + j];
        }
}

// The changed values of a pivot past the cut: their lengths, and the values the steps read.
class LengthSink final : public lp::CellSink {
  public:
    explicit LengthSink(LpExactTableau &e) : e(e) {
        fractions = e.fraction;
        if (!fractions && !e.arith.roundedPlaces(places)) places = SIZE_MAX;  // counted from each value
    }
    bool wantsValue(uint64_t i, uint64_t j) const override { return i == 0 || j + 1 == e.cols; }
    void put(uint64_t i, uint64_t j, lp::Cell &&value) override {
        if (j == 0) return;
        putLength(i, j, e.shownLength(value));
        if (wantsValue(i, j)) e.cells[i * e.cols + j] = std::move(value);
    }
    void putLength(uint64_t i, uint64_t j, uint64_t length) override {
        const uint64_t k = i * e.cols + j;
        e.rowCellLengths[i] += length;
        e.rowCellLengths[i] -= e.cellLengths[k];
        e.cellLengths[k] = uint32_t(length);
    }

  private:
    LpExactTableau &e;
};

// The texts that a pivot on (r, col) gives the cells where a text of ownTexts takes part,
// computed before the values change as the steps' text arithmetic computes every cell: the
// pivot row's cells divided by the pivot's text t, then each other row's a - g b, with g
// its cell of the pivot column and b the pivot row's new text. Each row's are kept, where
// they are not its new values' texts, once its values changed. Elsewhere the arithmetic
// meets values' texts only, and gives its values' texts. Nothing where the steps compute
// every text as text (`fromValues` false).
class OwnTextStep {
  public:
    OwnTextStep(LpExactTableau &e, uint64_t r, uint64_t col, const std::string &t, bool fromValues) {
        if (!fromValues || e.ownTextCount == 0) return;
        byRow.resize(e.rows);
        const uint64_t last = e.cols - 1;
        const Value pivot = e.at(r, col).rational();
        // the pivot row's new texts, those that are not their values' apart
        std::vector<std::string> pivotTexts(e.cols);
        std::vector<uint64_t> ownColumns;
        auto pivotText = [&](uint64_t j) -> const std::string & {
            if (pivotTexts[j].empty()) pivotTexts[j] = e.shown(e.at(r, j).rational() / pivot);
            return pivotTexts[j];
        };
        const bool ownPivot = e.ownText(r, col) != nullptr;
        for (uint64_t j = 1; j <= last; j++) {
            if (!ownPivot && !e.ownText(r, j)) continue;
            std::string text = e.arith.div(e.text(r, j), t);
            if (text != pivotText(j)) ownColumns.push_back(j);
            pivotTexts[j] = text;
            byRow[r].emplace_back(j, std::move(text));
        }
        std::vector<uint64_t> columns;
        for (uint64_t i = 0; i < e.rows; i++) {
            engineStopPoint();  // a row may be 400 cells of text arithmetic
            if (i == r || e.at(i, col).isZero()) continue;
            columns.clear();
            if (e.ownText(i, col)) {
                for (uint64_t j = 1; j <= last; j++) columns.push_back(j);
            } else {
                columns = ownColumns;
                for (const auto &own : e.ownTexts[i]) columns.push_back(own.first);
                std::sort(columns.begin(), columns.end());
                columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
            }
            if (columns.empty()) continue;
            const std::string g = e.text(i, col);
            for (uint64_t j : columns)
                byRow[i].emplace_back(j, e.arith.sub(e.text(i, j), e.arith.mul(g, pivotText(j))));
        }
    }
    bool empty() const { return byRow.empty(); }
    // Row i's values changed.
    void settle(LpExactTableau &e, uint64_t i) {
        if (empty()) return;
        for (auto &[j, text] : byRow[i]) e.keepText(i, j, std::move(text));
        byRow[i].clear();
    }

  private:
    std::vector<std::vector<std::pair<uint64_t, std::string>>> byRow;  // none without ownTexts
};

void printTableauBlock(const LpProblem &p, std::ostream &out) {
    out << "\n------Matrix--A----\n";
    p.printHeader(out);
    if (p.exact && p.exact->textsFollowValues && !p.exact->lines.empty()) {
        const LpExactTableau &e = *p.exact;
        if (e.cut && e.cut->isCut()) { // each line and its end only counted
            uint64_t length = 0;
            for (uint64_t l : e.lineLengths) length += l + 1;
            e.cut->count(length);
        } else {
            for (const std::string &line : e.lines) {
                out.write(line.data(), std::streamsize(line.size()));
                out << std::endl;
            }
        }
    } else {
        p.tableau.printTo(out);
    }
    out << "\n-------------------\n";
}

// A decision variable whose name is the objective's or a slack's would make two columns
// with one label, and the solution could not tell them apart.
bool namesClash(const LpProblem &p, std::ostream &out) {
    std::unordered_set<std::string> slacks;
    for (uint64_t k = 1; k <= p.constraintCount; k++) slacks.insert(kSlackPrefix + std::to_string(k));
    for (size_t j = 1; j < p.columnNames.size(); j++) {
        const std::string &name = p.columnNames[j];
        if (name == p.objectiveName) {
            out << "hint> The name " << name << " is both the objective's name and a variable.\n";
            return true;
        }
        if (slacks.count(name)) {
            out << "hint> The name " << name << " is kept for a slack variable.\n";
            return true;
        }
    }
    return false;
}

} // namespace

int64_t LpProblem::findBasicRow(const std::string &name) const {
    for (uint64_t i = 0; i < tableau.rows; i++)
        if (tableau.get(i, 0) == name) return int64_t(i);
    return -1;
}

void LpProblem::printHeader(std::ostream &out) const {
    out << "\t";
    for (const auto &name : columnNames) out << name << "\t";
    out << "Solution\t\n";
}

LpOutcome lp_analysis(LpProblem &p, std::ostream &out) {
    // Every variable named gets a column: those of the objective first, in order, then
    // those that occur only in constraints.
    p.columnNames.assign(1, p.objectiveName);
    std::unordered_set<std::string> seen;
    for (const auto &name : p.objectiveTerms.names) addName(p.columnNames, seen, name);
    for (const auto &c : p.constraints)
        if (c.kind == 1 || c.kind == 2)
            for (const auto &name : c.form.names) addName(p.columnNames, seen, name);
    out << "\n======================\n"
        << "[Analysis]\n"
        << "[basic_vars]: ";
    for (size_t j = 1; j < p.columnNames.size(); j++) out << p.columnNames[j] << " ";
    out << "\n";
    if (!p.objectiveTerms.linear || !isZeroNumber(p.objectiveTerms.constant)) {
        out << "The objective is NOT linear: no tableau is built.\n";
        return LpOutcome::NotLinear;
    }
    const uint64_t n = p.columnNames.size(), m = p.constraintCount;
    if ((m + 1) * (n + m + 2) > LpProblem::kMaxTableauCells) {
        out << "hint> The linear program is too big: its tableau would pass " << LpProblem::kMaxTableauCells
            << " cells.\n";
        return LpOutcome::Refused;
    }
    if (namesClash(p, out)) return LpOutcome::Refused;
    out << "The obj polynomial is Linear: " << lp_linear_text(p.objectiveTerms) << "\n";
    lp::Arith arith;
    if (!p.isMax) out << "min " << p.objectiveName << " is found as max -" << p.objectiveName << ".\n";
    p.tableau.resizeFill(m + 1, n + m + 2, "0");
    p.exact.reset(new LpExactTableau(m + 1, n + m + 2, p.fractionArithmetic()));
    for (size_t i = 0; i < p.objectiveTerms.names.size(); i++) {
        const std::string &c = p.objectiveTerms.coefficients[i];
        setCell(p, 0, columnOf(p, p.objectiveTerms.names[i]) + 1, p.isMax ? arith.negated(c) : c);
    }
    p.tableau.set(0, 0, p.objectiveName);
    setCell(p, 0, 1, "1");
    return LpOutcome::Ready;
}

uint64_t lp_build_constraints(LpProblem &p, std::ostream &out) {
    const uint64_t n = p.columnNames.size();
    uint64_t k = 0, notLinear = 0, position = 0;
    for (const auto &c : p.constraints) {
        position++;
        if (c.kind == -1) {
            out << "[" << position << "] has neither \"<=\" nor \">=\" and is left out.\n";
        } else if (c.kind == 0) {
            notLinear++;
            out << (c.lessEqual ? "[" : "<") << position << (c.lessEqual ? "]" : ">") << " is NOT linear.\n";
        } else if (c.kind == 1) {
            k++;
            const std::string slack = kSlackPrefix + std::to_string(k);
            out << "[" << k << "] " << lp_linear_text(c.form) << "\n";
            for (size_t i = 0; i < c.form.names.size(); i++)
                setCell(p, k, columnOf(p, c.form.names[i]) + 1, c.form.coefficients[i]);
            p.tableau.set(k, 0, slack);
            setCell(p, k, 1, "0");
            setCell(p, k, n + k, "1");
            setCell(p, k, lastColumn(p), c.rhs);
            p.slackNames.push_back(slack);
            p.columnNames.push_back(slack);
        }
    }
    printTableauBlock(p, out);
    p.exact->textsFollowValues = true;
    keepTypedTexts(p);
    return notLinear;
}

bool lp_is_optimal(LpProblem &p) {
    for (uint64_t j = 1; j < lastColumn(p); j++)
        if (p.exact->at(0, j).isNegative()) return false;
    return true;
}

uint64_t lp_entering_column(LpProblem &p, uint64_t row, std::string &value) {
    uint64_t best = 0;
    for (uint64_t j = 1; j < lastColumn(p); j++) {
        const lp::Cell &cell = p.exact->at(row, j);
        if (!cell.isNegative()) continue;
        if (best == 0 || cell.rational() < p.exact->at(row, best).rational()) best = j;
        if (p.smallestIndexRule) break;
    }
    if (best != 0) value = cellText(p, row, best);
    return best == 0 ? 0 : best - 1;
}

uint64_t lp_leaving_row(LpProblem &p, uint64_t c) {
    if (p.exact->lengthsOnly && p.exact->onIntegers) p.exact->integers.writeColumn(c + 1, p.exact->cells);
    uint64_t best = 0;
    Value bestRatio;
    for (uint64_t i = 1; i <= p.constraintCount && i < p.tableau.rows; i++) {
        const lp::Cell &entry = p.exact->at(i, c + 1);
        if (!entry.isPositive()) continue;
        const Value ratio = p.exact->at(i, lastColumn(p)).rational() / entry.rational();
        if (ratio.isNegative()) continue;
        bool better =
            best == 0 || ratio < bestRatio ||
            (!(bestRatio < ratio) && columnOf(p, p.tableau.get(i, 0)) < columnOf(p, p.tableau.get(best, 0)));
        if (better) best = i, bestRatio = ratio;
    }
    // A step that gains nothing can lead back to a basis seen before: from here on the
    // smallest index decides, which never repeats one.
    if (best != 0 && bestRatio.isZero()) p.smallestIndexRule = true;
    return best;
}

void lp_pivot_step(LpProblem &p, uint64_t r, uint64_t c, std::ostream &out) {
    lp::Arith &arith = p.exact->arith;
    LpExactTableau &e = *p.exact;
    const bool fromValues = e.textsFollowValues;
    const uint64_t col = c + 1, last = lastColumn(p);
    const std::string t = cellText(p, r, col);
    if (fromValues && e.lines.size() != p.tableau.rows) {  // the first pivot: every line
        e.lines.resize(p.tableau.rows);
        e.lineLengths.resize(p.tableau.rows);
        for (uint64_t i = 0; i < p.tableau.rows; i++) writeLine(p, i);
        e.onIntegers = e.integers.start(e.cells, e.rows, e.cols);
    }
    out << "pivot_element = A(" << r << "," << col << ") = " << t << "\n";
    printTableauBlock(p, out);
    out << "r_" << r << "/" << t << " ==>\n";
    p.tableau.set(r, 0, p.columnNames[c]);
    OwnTextStep own(e, r, col, t, fromValues);
    if (fromValues && e.onIntegers) {
        e.onIntegers = e.integers.pivot(r, col);
        if (!e.onIntegers && e.lengthsOnly) {  // the fractions go on from every value
            e.integers.writeAll(e.cells);
            e.lengthsOnly = false;
        }
    }
    if (fromValues && e.onIntegers) {
        LengthSink lengths(e);
        if (own.empty()) keepLengthsPastCut(e);
        if (e.lengthsOnly) e.integers.writePivotRow(lengths);
        else e.integers.writePivotRow(e.cells);
        own.settle(e, r);
        writeLine(p, r);
        printTableauBlock(p, out);
        out << "Perform elementary row transformations: r_i-A(i," << col << ")* r_" << r << "\n";
        if (own.empty()) keepLengthsPastCut(e);
        for (uint64_t i = 0; i < p.tableau.rows; i++) {
            engineStopPoint(); // a row of a program of 200 constraints is 400 cells
            if (i == r) continue;
            if (e.lengthsOnly ? e.integers.writeRow(i, lengths) : e.integers.writeRow(i, e.cells)) {
                own.settle(e, i);
                writeLine(p, i);
            }
        }
        printTableauBlock(p, out);
        return;
    }
    const Value pivot = e.at(r, col).rational();
    for (uint64_t j = 1; j <= last; j++) {
        lp::Cell &cell = e.at(r, j);
        if (cell.isZero() && fromValues) continue;
        cell.assign(cell.rational() / pivot);
        if (!fromValues) p.tableau.set(r, j, arith.div(p.tableau.get(r, j), t));
    }
    if (fromValues) {
        own.settle(e, r);
        writeLine(p, r);
    }
    printTableauBlock(p, out);
    out << "Perform elementary row transformations: r_i-A(i," << col << ")* r_" << r << "\n";
    // Where the pivot row holds 0 a cell keeps its value; its text then too, where the texts
    // are the values' (the decimal arithmetic may still write it anew: 5 - 0.00 is 5.00).
    std::vector<uint64_t> nonZero;
    for (uint64_t j = 1; j <= last; j++)
        if (!e.at(r, j).isZero() || !fromValues) nonZero.push_back(j);
    std::vector<lp::RowOperation::Column> columns(nonZero.size());
    for (uint64_t i = 0; i < p.tableau.rows; i++) {
        engineStopPoint(); // a row of a program of 200 constraints is 400 cells
        if (i == r) continue;
        const lp::Cell g = e.at(i, col);
        if (g.isZero()) continue;
        lp::RowOperation step(g);
        const std::string shown = fromValues ? std::string() : p.tableau.get(i, col);
        for (size_t k = 0; k < nonZero.size(); k++) {
            const uint64_t j = nonZero[k];
            lp::Cell &cell = e.at(i, j);
            cell = step.apply(cell, e.at(r, j), columns[k]);
            if (!fromValues)
                p.tableau.set(i, j, arith.sub(p.tableau.get(i, j), arith.mul(shown, p.tableau.get(r, j))));
        }
        if (fromValues) {
            own.settle(e, i);
            writeLine(p, i);
        }
    }
    printTableauBlock(p, out);
}

std::string lp_variable_value(const LpProblem &p, const std::string &name) {
    int64_t row = p.findBasicRow(name);
    return row < 0 ? std::string("0") : cellText(p, uint64_t(row), lastColumn(p));
}

std::string lp_objective_value(const LpProblem &p) {
    if (p.isMax) return cellText(p, 0, lastColumn(p));
    if (p.exact->textsFollowValues && !p.exact->ownText(0, lastColumn(p)))
        return p.exact->shown(-p.exact->at(0, lastColumn(p)).rational());
    if (p.exact->textsFollowValues) return p.exact->arith.negated(*p.exact->ownText(0, lastColumn(p)));
    return p.exact->arith.negated(p.tableau.get(0, lastColumn(p)));
}

void lp_print_solution(const LpProblem &p, std::ostream &out) {
    if (p.columnNames.size() > 1) {
        out << "When ";
        for (size_t j = 1; j < p.columnNames.size(); j++)
            out << p.columnNames[j] << " = " << lp_variable_value(p, p.columnNames[j]) << ", ";
        out << "\n" << p.objectiveName << " = " << lp_objective_value(p) << "\n";
    }
    out << kEndLine;
}

namespace {

void printProblem(const LpProblem &p, std::ostream &out) {
    out << "--------------------\n"
        << "objModel> " << (p.isMax ? "max" : "min") << "\n"
        << "zname> " << p.objectiveName << "\n"
        << "objectiveFunction> " << p.objective << "\n"
        << "constraints>\n";
    p.printConstraints(out);
    out << "--------------------\n";
}

// The method starts from the point where every variable is 0: a constraint that does not
// hold there would give an infeasible answer.
bool startIsFeasible(LpProblem &p, std::ostream &out) {
    for (uint64_t k = 1; k < p.tableau.rows; k++) {
        if (!p.exact->at(k, lastColumn(p)).isNegative()) continue;
        out << "hint> The constraint [" << k
            << "] does not hold when every variable is 0; the simplex method "
            << "here starts from that point and cannot solve this problem.\n";
        return false;
    }
    return true;
}

LpOutcome iterate(LpProblem &p, std::ostream &out) {
    for (int32_t n = 1; !lp_is_optimal(p); n++) {
        if (n > LpProblem::kMaxIterations) {
            out << "\nThe iterations stop after " << LpProblem::kMaxIterations << " pivots.\n";
            return LpOutcome::IterationCap;
        }
        out << "\n====== Iteration [" << n << "] ======\n"
            << "\nStep " << n << ".1\n";
        std::string value;
        uint64_t c = lp_entering_column(p, 0, value);
        if (c == 0) break;
        if (!value.empty() && value[0] == '-')
            out << "Find the minimun value of A[0]: " << value << "\n"
                << "In_var: " << p.columnNames[c] << "\n";
        out << "\nStep " << n << ".2\n";
        uint64_t r = lp_leaving_row(p, c);
        if (r == 0) {
            out << "The objective is unbounded: no constraint limits " << p.columnNames[c] << ".\n";
            return LpOutcome::Unbounded;
        }
        lp_pivot_step(p, r, c, out);
    }
    return LpOutcome::Optimal;
}

} // namespace

LpOutcome lp_run(LpProblem &p, std::ostream &out, uint64_t shownBytes) {
    // The steps are written as far as `shownBytes` reach; the solution, or the reason there is
    // none, always follows them, after the cut note where they were cut.
    LpCutWriter cut(out.rdbuf(), shownBytes);
    std::ostream steps(&cut);
    struct ForgetCut { // also when a stop ends the run
        LpProblem &p;
        ~ForgetCut() {
            if (p.exact) p.exact->cut = nullptr;
        }
    } forget{p};
    printProblem(p, steps);
    LpOutcome outcome = lp_analysis(p, steps);
    if (outcome == LpOutcome::Ready) {
        p.exact->cut = &cut;
        lp_build_constraints(p, steps);
        outcome = startIsFeasible(p, steps) ? iterate(p, steps) : LpOutcome::InfeasibleStart;
    }
    std::ostringstream end;
    if (outcome == LpOutcome::Optimal)
        lp_print_solution(p, end);
    else
        end << kEndLine;
    steps.flush();
    const std::string ending = std::move(end).str();
    if (cut.whole() > cut.shown()) out << cutNote(cut.shown(), cut.whole() + ending.size());
    out << ending;
    return outcome;
}
