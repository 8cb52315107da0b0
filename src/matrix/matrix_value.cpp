// The matrix value: construction, shape, cell access, comparison, the identity pattern,
// the transpose, sorting of the cells, and the session's matrix mode.
#include "matrix/matrix.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "BigNumber.h"
#include "globals.h"
#include "arith/arithmetic.h"
#include "working_engine.h"
#include "exact.h"
#include "text_helpers.h"
#include "value/text.h"

void setMatrixMode(int32_t mode) { session().matrix_mode = mode; }
// A negative session mode means none was set for matrices: the engine's mode is used, or 0 when
// there is no engine.
int32_t getMatrixMode() {
    const SessionState &s = session();
    return s.matrix_mode >= 0 ? s.matrix_mode : s.engine ? s.engine->getMode() : 0;
}

void setMatrixPrecision(int32_t precision) { session().matrix_precision = precision; }
// As with the mode, a negative session value falls back to the engine's precision, or 8 when there
// is no engine.
int32_t getMatrixPrecision() {
    const SessionState &s = session();
    return s.matrix_precision >= 0 ? s.matrix_precision : s.engine ? s.engine->getPrecision() : 8;
}

// The raw session fields are saved, negative ones included, so the destructor restores "follow the
// engine" rather than the values it resolved to.
MatrixSettingsScope::MatrixSettingsScope(int32_t mode, int32_t precision)
    : savedMode(session().matrix_mode), savedPrecision(session().matrix_precision) {
    setMatrixMode(mode);
    setMatrixPrecision(precision);
}

MatrixSettingsScope::~MatrixSettingsScope() {
    setMatrixMode(savedMode);
    setMatrixPrecision(savedPrecision);
}

namespace {

// rows * cols when it fits under the cell limit; otherwise the shape becomes 0 x 0.
uint64_t checkedShape(uint64_t &rows, uint64_t &cols) {
    // The division tests rows * cols against kMaxCells without computing a product that could
    // overflow; rows of 0 skips it. A failed test zeroes both, so the product returned is 0.
    if (rows != 0 && cols > KV_Matrix::kMaxCells / rows) rows = cols = 0;
    return rows * cols;
}

}  // namespace

KV_Matrix::KV_Matrix() = default;

KV_Matrix::KV_Matrix(uint64_t r, uint64_t c, const std::string &fill) { resizeFill(r, c, fill); }

KV_Matrix::KV_Matrix(uint64_t n, const std::string &fill) : KV_Matrix(n, n, fill) {}

// Cells past the end of flat stay "0", and entries of flat past the shape are ignored.
KV_Matrix::KV_Matrix(const std::vector<std::string> &flat, uint64_t r, uint64_t c) : KV_Matrix(r, c, "0") {
    for (uint64_t k = 0; k < size && k < flat.size(); k++) cells[k] = flat[k];
}

KV_Matrix::KV_Matrix(std::vector<std::string> &&flat, uint64_t r, uint64_t c) {
    size = checkedShape(r, c);
    rows = r;
    cols = c;
    // a list of the shape's length is the cells themselves
    if (flat.size() == size) {
        cells = std::move(flat);
        return;
    }
    cells.assign(size, "0");
    for (uint64_t k = 0; k < size && k < flat.size(); k++) cells[k] = std::move(flat[k]);
}

KV_Matrix::KV_Matrix(const std::vector<std::vector<std::string>> &rowLists, uint64_t r, uint64_t c)
    : KV_Matrix(r, c, "0") {
    // Short or missing rows leave their remaining cells at "0".
    for (uint64_t i = 0; i < rows && i < rowLists.size(); i++)
        for (uint64_t j = 0; j < cols && j < rowLists[i].size(); j++) cells[i * cols + j] = rowLists[i][j];
}

// The moved-from vector's state is unspecified, so it is cleared to match the 0 x 0 shape left
// behind.
KV_Matrix::KV_Matrix(KV_Matrix &&other) noexcept
    : rows(std::exchange(other.rows, 0)), cols(std::exchange(other.cols, 0)),
      size(std::exchange(other.size, 0)), reserved(other.reserved), cells(std::move(other.cells)) {
    other.cells.clear();
}

KV_Matrix &KV_Matrix::operator=(KV_Matrix &&other) noexcept {
    if (this != &other) {
        rows = std::exchange(other.rows, 0);
        cols = std::exchange(other.cols, 0);
        size = std::exchange(other.size, 0);
        cells = std::move(other.cells);
        other.cells.clear();
    }
    return *this;
}

void KV_Matrix::resizeFill(uint64_t r, uint64_t c, const std::string &fill) {
    size = checkedShape(r, c);
    rows = r;
    cols = c;
    cells.assign(size, fill);
}

// Out-of-range indices give the empty text here, and set ignores them, so neither throws.
std::string KV_Matrix::get(uint64_t i, uint64_t j) const { return inside(i, j) ? cells[i * cols + j] : std::string(); }

void KV_Matrix::set(uint64_t i, uint64_t j, const std::string &text) {
    if (inside(i, j)) cells[i * cols + j] = text;
}

std::string matrixCell(const KV_Matrix &m, uint64_t i, uint64_t j) { return m.get(i, j); }

// This answers the column of the smallest cell of row r from column s on, with that cell in out. A
// start past the end is clamped to the last column. The strict less keeps the first of equal
// cells: for row 3, 1, 1 and s = 0 it answers 1. A bad row or zero columns answers 0 with out
// empty.
uint64_t KV_Matrix::rowMinFrom(uint64_t r, std::string &out, uint64_t s) const {
    out.clear();
    if (r >= rows || cols == 0) return 0;
    if (s >= cols) s = cols - 1;
    WorkingEngine bn;
    auto less = [&bn](const std::string &a, const std::string &b) {
        // A fraction bar in either cell switches to the fraction comparison.
        bool fractions = hasFractionBar(a) || hasFractionBar(b);
        return fractions ? isFractionLess(bn, a, b) : isLessThan(bn, a, b);
    };
    uint64_t best = s;
    for (uint64_t c = s + 1; c < cols; c++)
        if (less(cells[r * cols + c], cells[r * cols + best])) best = c;
    out = cells[r * cols + best];
    return best;
}

// The cells are overwritten in place and the shape kept, so a non-square matrix gets 1 on its
// leading diagonal only; a copy is returned.
KV_Matrix KV_Matrix::identity() {
    for (uint64_t i = 0; i < rows; i++)
        for (uint64_t j = 0; j < cols; j++) cells[i * cols + j] = i == j ? "1" : "0";
    return *this;
}

KV_Matrix KV_Matrix::transposeMatrix() const {
    KV_Matrix t(cols, rows, "0");
    for (uint64_t i = 0; i < rows; i++)
        for (uint64_t j = 0; j < cols; j++) t.cells[j * rows + i] = cells[i * cols + j];
    return t;
}

bool KV_Matrix::operator==(const KV_Matrix &other) const {
    return size == other.size && rows == other.rows && cols == other.cols && cells == other.cells;
}

namespace {

// In decimals, cells that are all numbers, some written as a quotient (a/b, or p|q as a kept
// value), which the decimal sort does not read as one: ordered by their exact values, equal
// values keeping their order.
bool sortedByValue(KV_Matrix &m, bool ascending, int32_t mode) {
    // Fraction mode, or cells with no unreadable quotient, leave the sort to the engine.
    if ((mode & kFractionBit) || !matrix_exact::unreadableQuotient(m.cells, false)) return false;
    std::vector<std::pair<value::Rational, std::string>> keyed(m.cells.size());
    for (size_t k = 0; k < keyed.size(); k++)
        if (!value::readQuotient(m.cells[k], matrix_exact::kCellBars, keyed[k].first)) return false;
    for (size_t k = 0; k < keyed.size(); k++) keyed[k].second = std::move(m.cells[k]);
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto &a, const auto &b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    for (size_t k = 0; k < keyed.size(); k++) m.cells[k] = std::move(keyed[k].second);
    return true;
}

}  // namespace

void sortMatrixEntries(KV_Matrix &m, bool ascending, int32_t mode) {
    if (sortedByValue(m, ascending, mode)) return;
    // The engine sort runs at the precision in force, in the given mode.
    WorkingEngine bn(running_precision(), mode);
    if (ascending) sort_numbers_asc(bn, m.cells);
    else sort_numbers_desc(bn, m.cells);
}
