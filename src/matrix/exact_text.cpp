// Exact cell values written back in the form of the matrix mode, and the decimals an answer
// shows for them.
#include <algorithm>
#include <ostream>

#include "BigNumber.h"
#include "matrix/exact.h"
#include "matrix/matrix_engine.h"
#include "text_helpers.h"

namespace matrix_exact {

namespace {

// Whether p/q (reduced, q > 1) ends within the precision's decimals: q = 2^a 5^b with a and
// b at most that many.
bool endsWithinPrecision(nat::Nat q) {
    const int32_t precision = getMatrixPrecision();
    if (precision < 0) return false;
    const uint64_t decimals = uint64_t(precision);
    if (nat::remove_factor(q, nat::Nat{2}, decimals + 1) > decimals ||
        nat::remove_factor(q, nat::Nat{5}, decimals + 1) > decimals)
        return false;
    return nat::is_one(q);
}

}  // namespace

std::string decimalText(const Rational &r) {
    MatrixEngine bn;
    return bn.real_division((r.negative && !r.num.empty() ? "-" : "") + nat::to_decimal(r.num), nat::to_decimal(r.den));
}

std::string numericalText(const Rational &r) {
    const Rational n = normalized(r);
    if (nat::is_one(n.den) || n.num.empty() || !endsWithinPrecision(n.den)) return rationalText(n);
    return decimalText(n);
}

std::string numericalForm(const std::string &reduced) {
    Rational r;
    if (reduced.find('|') == std::string::npos || !parseRational(reduced, true, r) || !endsWithinPrecision(r.den))
        return reduced;
    return decimalText(r);
}

std::string modeText(const Rational &r, bool fractions) { return fractions ? rationalText(r) : numericalText(r); }

}  // namespace matrix_exact

namespace {

// r^n for a small exponent; false for zero to a negative power.
bool power(const matrix_exact::Rational &r, int64_t n, matrix_exact::Rational &out) {
    if (n < 0 && r.num.empty()) return false;
    const uint64_t e = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    out.num = nat::pow(n < 0 ? r.den : r.num, e);
    out.den = nat::pow(n < 0 ? r.num : r.den, e);
    out.negative = r.negative && e % 2 == 1 && !out.num.empty();
    return true;
}

}  // namespace

std::string exactNumberStep(char op, const std::string &a, const std::string &b) {
    using namespace matrix_exact;
    Rational x, y, r;
    if (!parseCell(a, x) || !parseCell(b, y)) return "";
    switch (op) {
    case '+': r = sum(x, y); break;
    case '-': r = sum(x, negated(y)); break;
    case '*': r = product(x, y); break;
    case '/':
        if (isZero(y)) return "";
        r = quotient(x, y);
        break;
    case '^': {
        int64_t n = 0;
        uint64_t digits = 0;
        if (!nat::is_one(y.den) || !nat::to_u64(y.num, digits) || digits > uint64_t(kMaxExactExponent)) return "";
        n = y.negative ? -int64_t(digits) : int64_t(digits);
        if (n == 0 && isZero(x)) return ""; // 0^0 has no value
        // the power's length in bits, bounded before it is computed
        const double bits = std::max(log2Of(x.num), log2Of(x.den)) * double(digits);
        if (bits > double(kMaxExactExponent) * 64 || !power(normalized(x), n, r)) return "";
        break;
    }
    default: return "";
    }
    return modeText(r, matrixFractionMode());
}

std::string shownCell(const std::string &cell) {
    matrix_exact::Rational value;
    if (matrixFractionMode() || cell.find_first_of("|/") == std::string::npos || !matrix_exact::parseCell(cell, value))
        return cell;
    return matrix_exact::decimalText(value);
}

std::ostream &writeShownCells(std::ostream &out, const KV_Matrix &m) {
    if (matrixFractionMode()) return writeMatrixCells(out, m);
    std::string row; // one write a row
    for (uint64_t i = 0; i < m.rows; i++) {
        row.clear();
        for (uint64_t j = 0; j < m.cols; j++) {
            const std::string &cell = m.cells[i * m.cols + j];
            row += cell.find_first_of("|/") == std::string::npos ? cell : shownCell(cell);
            row += '\t';
        }
        out.write(row.data(), std::streamsize(row.size()));
        out << std::endl;
    }
    return out;
}

void printShownTo(std::ostream &out, const KV_Matrix &m) {
    if (m.isEmpty()) out << "error> This matrix is empty." << std::endl;
    else writeShownCells(out, m);
}

bool isNumberCell(const std::string &cell) {
    matrix_exact::Rational value;
    return matrix_exact::parseCell(cell, value);
}

std::string roundedCell(const std::string &cell) {
    matrix_exact::Rational value;
    if (!matrix_exact::parseCell(cell, value)) return cell;
    value = matrix_exact::normalized(value);
    if (nat::is_one(value.den)) return matrix_exact::rationalText(value);
    std::string shown = matrix_exact::decimalText(value);
    if (!shown.empty() && shown[0] == '-' && shown.find_first_not_of("0.", 1) == std::string::npos) shown.erase(0, 1);
    return shown;
}

std::string fractionCell(const std::string &cell) {
    matrix_exact::Rational value;
    return matrix_exact::parseCell(cell, value) ? matrix_exact::rationalText(matrix_exact::normalized(value)) : cell;
}
