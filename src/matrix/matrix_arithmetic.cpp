// Arithmetic of whole matrices: sum, difference, product, cell-by-cell product and the
// scalar products and quotient. When every cell is a number and some cell is a quotient that
// the mode's arithmetic cannot read ("a/b", or "a|b" in decimals), or the decimal division
// would round, the cells are exact values and each result is written once in the mode's form
// (in decimals an exact fraction where no decimal of the precision holds the value; the
// answer shows it rounded). Otherwise, where the text arithmetic is exact, every cell
// operation is one call of the engine's fraction arithmetic in fraction mode and of its
// decimal arithmetic otherwise, chosen when the operation runs. Shapes that do not fit answer
// the 0 x 0 matrix.
#include "BigNumber.h"
#include "matrix.h"
#include "matrix/matrix_engine.h"
#include "matrix/exact.h"
#include "stop_request.h"

using matrix_exact::Rational;

namespace {

KV_Matrix emptyMatrix() { return KV_Matrix(0, 0, "0"); }


bool sameShape(const KV_Matrix &a, const KV_Matrix &b) { return a.rows == b.rows && a.cols == b.cols; }

// The cell operation of each kind, by the mode at the moment of the call.
enum class CellOp { Sum, Difference, Product, Quotient };

std::string apply(BigNumber &bn, CellOp op, const std::string &a, const std::string &b) {
    bool fractions = matrixFractionMode();
    switch (op) {
    case CellOp::Sum: return fractions ? bn.fr_addition(a, b) : bn.addition(a, b);
    case CellOp::Difference: return fractions ? bn.fr_subtraction(a, b) : bn.real_subtraction(a, b);
    case CellOp::Product: return fractions ? bn.fr_multiplication(a, b) : bn.multiplication(a, b);
    case CellOp::Quotient: return fractions ? bn.fr_division(a, b) : bn.real_division(a, b);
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
    case CellOp::Sum: return matrix_exact::sum(a, b);
    case CellOp::Difference: return matrix_exact::sum(a, matrix_exact::negated(b));
    case CellOp::Product: return matrix_exact::product(a, b);
    case CellOp::Quotient: return matrix_exact::quotient(a, b);
    }
    return {};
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
    for (uint64_t k = 0; k < r.size; k++) r.cells[k] = apply(bn, op, a.cells[k], b.cells[k]);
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
        if (op == CellOp::Quotient && matrix_exact::isZero(v[1][0])) return emptyMatrix();
        KV_Matrix r(m.rows, m.cols, "0");
        for (uint64_t c = 0; c < r.size; c++)
            r.cells[c] = matrix_exact::modeText(op == CellOp::Product ? applyExact(op, v[1][0], v[0][c])
                                                                      : applyExact(op, v[0][c], v[1][0]),
                                                matrixFractionMode());
        return r;
    }
    MatrixEngine bn;
    KV_Matrix r(m.rows, m.cols, "0");
    for (uint64_t c = 0; c < r.size; c++)
        r.cells[c] = op == CellOp::Product ? apply(bn, op, k, m.cells[c]) : apply(bn, op, m.cells[c], k);
    return r;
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
    std::vector<std::vector<Rational>> v;
    if (exactOperands({&a.cells, &b.cells}, v)) {
        KV_Matrix p(a.rows, b.cols, "0");
        for (uint64_t i = 0; i < a.rows; i++)
            for (uint64_t j = 0; j < b.cols; j++) {
                engineStopPoint();
                Rational sum;
                for (uint64_t k = 0; k < a.cols; k++)
                    sum = matrix_exact::normalized(
                        matrix_exact::sum(sum, matrix_exact::product(v[0][i * a.cols + k], v[1][k * b.cols + j])));
                p.cells[i * p.cols + j] = matrix_exact::modeText(sum, matrixFractionMode());
            }
        return p;
    }
    MatrixEngine bn;
    KV_Matrix p(a.rows, b.cols, "0");
    for (uint64_t i = 0; i < a.rows; i++)
        for (uint64_t j = 0; j < b.cols; j++) {
            engineStopPoint();
            std::string sum = "0";
            for (uint64_t k = 0; k < a.cols; k++) {
                std::string term = apply(bn, CellOp::Product, a.cells[i * a.cols + k], b.cells[k * b.cols + j]);
                sum = apply(bn, CellOp::Sum, sum, term);
            }
            p.cells[i * p.cols + j] = std::move(sum);
        }
    return p;
}

KV_Matrix scalarTimesMatrix(const std::string &k, const KV_Matrix &m) { return withScalar(CellOp::Product, k, m); }

KV_Matrix matrixTimesScalar(const KV_Matrix &m, const std::string &k) { return withScalar(CellOp::Product, k, m); }

KV_Matrix matrixDivScalar(const KV_Matrix &m, const std::string &k) {
    if (k == "0") return emptyMatrix();
    return withScalar(CellOp::Quotient, k, m);
}
