// Arithmetic of whole matrices: sum, difference, product, cell-by-cell product and the
// scalar products and quotient. When every cell is a number and some cell is a quotient that
// the mode's arithmetic cannot read ("a/b", or "a|b" in decimals), or the decimal division
// would round, the cells are exact values and each result is written once in the mode's form
// (in decimals an exact fraction where no decimal of the precision holds the value; the
// answer shows it rounded). Otherwise, where the text arithmetic is exact, every cell
// operation is one call of the engine's fraction arithmetic in fraction mode and of its
// decimal arithmetic otherwise, chosen when the operation runs. A cell with letters is no
// fraction to take apart at a bar: a complex number of number parts computes by value, any
// other text keeps its letters whole.
// Shapes that do not fit answer the 0 x 0 matrix.
#include <algorithm>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "matrix/matrix.h"
#include "complex_cells.h"
#include "exact.h"
#include "exact_products.h"
#include "matrix_engine.h"
#include "plain_products.h"
#include "stop_request.h"
#include "text_helpers.h"
#include "value/text.h"

using value::Rational;

namespace {

KV_Matrix emptyMatrix() { return KV_Matrix(0, 0, "0"); }


bool sameShape(const KV_Matrix &a, const KV_Matrix &b) { return a.rows == b.rows && a.cols == b.cols; }

using matrix_complex::CellOp;
using matrix_complex::symbolicCell;

// The cell operation of each kind, by the mode at the moment of the call.
std::string apply(BigNumber &bn, CellOp op, const std::string &a, const std::string &b,
                  bool fractions = matrixFractionMode()) {
    switch (op) {
    case CellOp::Sum: return fractions ? fr_addition(bn, a, b) : addition(bn, a, b);
    case CellOp::Difference: return fractions ? fr_subtraction(bn, a, b) : real_subtraction(bn, a, b);
    case CellOp::Product: return fractions ? fr_multiplication(bn, a, b) : multiplication(bn, a, b);
    case CellOp::Quotient: return fractions ? fr_division(bn, a, b) : real_division(bn, a, b);
    }
    return {};
}

// The exact values of the operands' cells, when the exact road applies to them: every cell a
// number, and some cell a quotient the mode's arithmetic cannot read or (`always`) any.
bool exactOperands(std::initializer_list<const std::vector<std::string> *> operands,
                   std::vector<std::vector<Rational>> &values, bool always = false) {
    bool marked = always;
    values.clear();
    for (const std::vector<std::string> *cells : operands) {
        values.emplace_back();
        if (!matrix_exact::parseCells(*cells, values.back())) return false;
        marked = marked || matrix_exact::unreadableQuotient(*cells, matrixFractionMode());
    }
    return marked;
}

Rational applyExact(CellOp op, const Rational &a, const Rational &b) {
    switch (op) {
    case CellOp::Sum: return a + b;
    case CellOp::Difference: return a - b;
    case CellOp::Product: return a * b;
    case CellOp::Quotient: return a / b;
    }
    return {};
}

// ---- cells with letters ("x+1", "1/3+i") ----

bool anySymbolic(std::initializer_list<const std::vector<std::string> *> operands) {
    for (const std::vector<std::string> *cells : operands)
        if (std::any_of(cells->begin(), cells->end(), symbolicCell)) return true;
    return false;
}

// One cell operation of an operation that meets cells with letters: two numbers as they would
// be alone (a quotient the mode cannot read, or a decimal division, exact), complex numbers by
// value, any other pair by the mode's arithmetic, but by the decimal one where a bar stands in
// the letters' text: its texts keep such a text whole.
std::string cellText(BigNumber &bn, CellOp op, const std::string &a, const std::string &b) {
    const bool fractions = matrixFractionMode();
    if (!symbolicCell(a) && !symbolicCell(b)) {
        Rational x, y;
        const bool exact =
            value::readQuotient(a, matrix_exact::kCellBars, x) &&
            value::readQuotient(b, matrix_exact::kCellBars, y) && !(op == CellOp::Quotient && y.isZero()) &&
            ((op == CellOp::Quotient && !fractions) || matrix_exact::unreadableQuotient({a, b}, fractions));
        return exact ? matrix_exact::modeText(applyExact(op, x, y), fractions) : apply(bn, op, a, b);
    }
    std::string z;
    if (matrix_complex::complexCellOperation(op, a, b, z, fractions)) return z;
    auto hasBar = [](const std::string &t) { return findAnyOf(t, "/|") != std::string_view::npos; };
    return apply(bn, op, a, b, fractions && !hasBar(a) && !hasBar(b));
}

KV_Matrix cellwise(CellOp op, const KV_Matrix &a, const KV_Matrix &b) {
    std::vector<std::vector<Rational>> v;
    if (exactOperands({&a.cells, &b.cells}, v)) {
        KV_Matrix r(a.rows, a.cols, "0");
        for (uint64_t k = 0; k < r.size; k++)
            r.cells[k] = matrix_exact::modeText(applyExact(op, v[0][k], v[1][k]), matrixFractionMode());
        return r;
    }
    MatrixEngine bn;
    KV_Matrix r(a.rows, a.cols, "0");
    const bool symbolic = anySymbolic({&a.cells, &b.cells});
    for (uint64_t k = 0; k < r.size; k++)
        r.cells[k] =
            symbolic ? cellText(bn, op, a.cells[k], b.cells[k]) : apply(bn, op, a.cells[k], b.cells[k]);
    return r;
}

// k times every cell, or every cell divided by k; the scalar is the left operand of a product.
KV_Matrix withScalar(CellOp op, const std::string &k, const KV_Matrix &m) {
    std::vector<std::vector<Rational>> v;
    const std::vector<std::string> scalar{k};
    // The decimal division rounds at the precision: numbers are divided exactly.
    // (A divisor zero by value but not "0", such as "0.0", keeps the arithmetic's answers.)
    const bool exactQuotient = op == CellOp::Quotient && !matrixFractionMode() && !isZeroNumber(k);
    if (exactOperands({&m.cells, &scalar}, v, exactQuotient)) {
        if (op == CellOp::Quotient && v[1][0].isZero()) return emptyMatrix();
        KV_Matrix r(m.rows, m.cols, "0");
        for (uint64_t c = 0; c < r.size; c++)
            r.cells[c] = matrix_exact::modeText(op == CellOp::Product ? applyExact(op, v[1][0], v[0][c])
                                                                      : applyExact(op, v[0][c], v[1][0]),
                                                matrixFractionMode());
        return r;
    }
    MatrixEngine bn;
    KV_Matrix r(m.rows, m.cols, "0");
    const bool symbolic = anySymbolic({&m.cells, &scalar});
    auto cell = [&](const std::string &x, const std::string &y) {
        return symbolic ? cellText(bn, op, x, y) : apply(bn, op, x, y);
    };
    for (uint64_t c = 0; c < r.size; c++)
        r.cells[c] = op == CellOp::Product ? cell(k, m.cells[c]) : cell(m.cells[c], k);
    return r;
}

// ---- products on the integer kernel (exact_products.h) ----

// A matrix of number cells as one integer matrix over denominators: cell (i, j) is
// m(i, j) / (rowDen_i colDen_j), a denominator list empty when every one is 1. A left factor
// takes the common denominator of each row, a right factor of each column, a power one for all.
struct ScaledMatrix {
    matrix_words::IntegerMatrix m;
    std::vector<nat::Nat> rowDen, colDen;
};
enum class Scale { Rows, Columns, Whole };

// Whether the product kernel writes the texts of the cell-by-cell road: every cell a number,
// and either some cell of the operands a quotient that road cannot read (`marked`: the exact
// road takes them then), or every cell written as the arithmetic writes its values (canonical
// integers, reduced fractions), whose sums and products that road writes as the reduced exact
// values. `x` receives the cells.
bool exactRoad(const KV_Matrix &a, Scale scale, bool marked, ScaledMatrix &x) {
    x = ScaledMatrix{};
    if (matrix_words::readCanonicalIntegers(a.cells, a.rows, a.cols, x.m)) return true;
    std::vector<Rational> v;
    if (!matrix_exact::parseCells(a.cells, v)) return false;
    if (!marked) {
        Rational reduced;
        for (const std::string &cell : a.cells)
            if (!matrix_exact::parseReduced(cell, reduced)) return false;
    }
    const size_t lines = scale == Scale::Rows ? a.rows : scale == Scale::Columns ? a.cols : 1;
    std::vector<nat::Nat> &den = scale == Scale::Columns ? x.colDen : x.rowDen;
    den.assign(lines, nat::Nat{1});
    auto line = [&](uint64_t k) { return scale == Scale::Rows ? k / a.cols : scale == Scale::Columns ? k % a.cols : 0; };
    for (uint64_t k = 0; k < a.size; k++)
        if (!v[k].isInteger()) den[line(k)] = value::lcmOf(den[line(k)], v[k].denominator());
    x.m = matrix_words::IntegerMatrix{a.rows, a.cols, {}, {}, std::vector<value::Integer>(a.size)};
    for (uint64_t k = 0; k < a.size; k++) {
        const nat::Nat &d = den[line(k)];
        x.m.cells[k] = nat::mul(v[k].numerator(), v[k].isInteger() ? d : value::quotientOf(d, v[k].denominator()));
    }
    if (scale == Scale::Whole) den.assign(a.rows, den[0]);
    return true;
}

// The cells of c(i, j) / (rowDen_i colDen_j) in the mode's form.
KV_Matrix written(const matrix_words::IntegerMatrix &c, const std::vector<nat::Nat> &rowDen,
                  const std::vector<nat::Nat> &colDen) {
    KV_Matrix p;
    p.rows = c.rows;
    p.cols = c.cols;
    p.size = c.rows * c.cols;
    p.cells.assign(p.size, std::string());
    const bool fractions = matrixFractionMode();
    for (uint64_t i = 0; i < c.rows; i++) {
        engineStopPoint();
        for (uint64_t j = 0; j < c.cols; j++) {
            const size_t k = i * c.cols + j;
            if (rowDen.empty() && colDen.empty()) {
                c.appendText(k, p.cells[k]);
                continue;
            }
            const Rational r = Rational::fraction(
                c.integer(k),
                rowDen.empty() ? colDen[j] : colDen.empty() ? rowDen[i] : nat::mul(rowDen[i], colDen[j]));
            p.cells[k] = matrix_exact::modeText(r, fractions);
        }
    }
    return p;
}

// written(a b, rowDen, colDen), an integer product's texts written by the product itself
// where it can.
KV_Matrix productWritten(const matrix_words::IntegerMatrix &a, const matrix_words::IntegerMatrix &b,
                         const std::vector<nat::Nat> &rowDen, const std::vector<nat::Nat> &colDen) {
    if (!rowDen.empty() || !colDen.empty()) return written(matrix_words::product(a, b), rowDen, colDen);
    KV_Matrix p;
    matrix_words::IntegerMatrix value;
    if (!matrix_words::productTexts(a, b, p.cells, value)) return written(value, {}, {});
    p.rows = a.rows;
    p.cols = b.cols;
    p.size = p.rows * p.cols;
    return p;
}

}  // namespace

KV_Matrix operator+(const KV_Matrix &a, const KV_Matrix &b) {
    if (!sameShape(a, b)) return emptyMatrix();
    return cellwise(CellOp::Sum, a, b);
}

KV_Matrix operator-(const KV_Matrix &a, const KV_Matrix &b) {
    if (!sameShape(a, b)) return emptyMatrix();
    return cellwise(CellOp::Difference, a, b);
}

KV_Matrix KV_Matrix::elementwiseProduct(const KV_Matrix &b) const {
    if (!sameShape(*this, b)) return emptyMatrix();
    return cellwise(CellOp::Product, *this, b);
}

KV_Matrix operator*(const KV_Matrix &a, const KV_Matrix &b) {
    if (a.isEmpty() || b.isEmpty() || a.cols != b.rows) return emptyMatrix();
    // A*A (one matrix named twice, or two of the same cells): its cells are read once
    const bool square = &a == &b || (a.rows == b.rows && a.cols == b.cols && a.cells == b.cells);
    // short integer cells: their texts read straight into the product's limbs
    KV_Matrix p;
    if (matrix_words::productTexts(a.cells, a.rows, a.cols, b.cells, b.cols, square, p.cells)) {
        p.rows = a.rows;
        p.cols = b.cols;
        p.size = p.rows * p.cols;
        return p;
    }
    ScaledMatrix x, y;
    const bool marked = matrix_exact::unreadableQuotient(a.cells, matrixFractionMode()) ||
                        (&b != &a && matrix_exact::unreadableQuotient(b.cells, matrixFractionMode()));
    if (exactRoad(a, Scale::Rows, marked, x)) {
        // integer cells of a square serve both factors
        if (x.rowDen.empty() && square)
            return productWritten(x.m, x.m, {}, {});
        if (exactRoad(b, Scale::Columns, marked, y)) return productWritten(x.m, y.m, x.rowDen, y.colDen);
    }
    return plainProduct(a, b);
}

KV_Matrix plainProduct(const KV_Matrix &a, const KV_Matrix &b) {
    if (a.isEmpty() || b.isEmpty() || a.cols != b.rows) return emptyMatrix();
    MatrixEngine bn;
    KV_Matrix p(a.rows, b.cols, "0");
    const bool symbolic = anySymbolic({&a.cells, &b.cells});
    auto cell = [&](CellOp op, const std::string &x, const std::string &y) {
        return symbolic ? cellText(bn, op, x, y) : apply(bn, op, x, y);
    };
    for (uint64_t i = 0; i < a.rows; i++)
        for (uint64_t j = 0; j < b.cols; j++) {
            engineStopPoint();
            std::string sum = "0";
            for (uint64_t k = 0; k < a.cols; k++) {
                std::string term = cell(CellOp::Product, a.cells[i * a.cols + k], b.cells[k * b.cols + j]);
                sum = cell(CellOp::Sum, sum, term);
            }
            p.cells[i * p.cols + j] = std::move(sum);
        }
    return p;
}

KV_Matrix matrixPower(const KV_Matrix &a, uint64_t n) {
    if (a.isEmpty() || a.rows != a.cols || n == 0) return emptyMatrix();
    ScaledMatrix x;
    if (exactRoad(a, Scale::Whole, matrix_exact::unreadableQuotient(a.cells, matrixFractionMode()), x)) {
        std::vector<nat::Nat> den;
        if (!x.rowDen.empty()) den.assign(a.rows, nat::pow(x.rowDen[0], n));
        return written(matrix_words::power(x.m, n), den, {});
    }
    KV_Matrix p(a.rows, a.cols, "0");
    p.identity();
    for (uint64_t k = 0; k < n; k++) p = p * a;
    return p;
}

KV_Matrix scalarTimesMatrix(const std::string &k, const KV_Matrix &m) { return withScalar(CellOp::Product, k, m); }

KV_Matrix matrixTimesScalar(const KV_Matrix &m, const std::string &k) { return withScalar(CellOp::Product, k, m); }

KV_Matrix matrixDivScalar(const KV_Matrix &m, const std::string &k) {
    if (k == "0") return emptyMatrix();
    return withScalar(CellOp::Quotient, k, m);
}
