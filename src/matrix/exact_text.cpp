// Exact cell values written back in the form of the matrix mode, and the decimals an answer
// shows for them.
#include <algorithm>
#include <ostream>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "arith/guard_digits.h"
#include "complex_cells.h"
#include "exact.h"
#include "exact_words.h"
#include "matrix_engine.h"
#include "text_helpers.h"
#include "word_decimals.h"
#include "value/text.h"

namespace matrix_exact {

bool endsWithinPrecision(const nat::Nat &q) {
    const int32_t precision = getMatrixPrecision();
    if (precision < 0) return false;
    const uint64_t decimals = uint64_t(precision);
    // 2^a 5^b with a, b <= decimals is at most 10^decimals: a longer q is no such product (the
    // denominators of inverses are long)
    if (q.size() > decimals / nat::LIMB_DIGITS + 1) return false;
    // q is such a product exactly when it divides 10^decimals: one remainder in 128 bits
    if (unsigned __int128 v, power = 1; decimals <= 38 && !q.empty() && wideMagnitude(q, v)) {
        for (uint64_t k = 0; k < decimals; k++) power *= 10;
        return power % v == 0;
    }
    nat::Nat rest = q;
    if (nat::remove_factor(rest, nat::Nat{2}, decimals + 1) > decimals ||
        nat::remove_factor(rest, nat::Nat{5}, decimals + 1) > decimals)
        return false;
    return nat::is_one(rest);
}

namespace {

// v 10^e, when it fits 128 bits.
bool timesPowerOfTen(unsigned __int128 v, size_t e, unsigned __int128 &out) {
    constexpr unsigned __int128 kMax = ~(unsigned __int128)0;
    for (out = v; e > 0; e--) {
        if (out > kMax / 10) return false;
        out *= 10;
    }
    return true;
}

}  // namespace

std::string decimalText(const value::Integer &num, const nat::Nat &den) {
    // The engine's division of the two integer texts, taken on the limbs themselves rather than
    // through their texts (a shown matrix divides every cell): p + 1 decimals of the quotient,
    // half up on the last, no trailing zeros where the division ends exactly. A zero, a
    // denominator 1 and a precision past the cap keep the engine's own road.
    size_t p;
    if (num.magnitude.empty() || nat::is_one(den) || !engine::precisionDecimals(getMatrixPrecision(), p)) {
        MatrixEngine bn;
        std::string text = real_division(bn, value::text(num), value::text(value::integerOf(den)));
        withoutSignOfZero(text); // a negative value that rounds to zero is shown as zero
        return text;
    }
    std::string digits;
    // on binary words while both fit them
    uint64_t nw[kDecimalWords], dw[kDecimalWords];
    size_t nn = 0, dn = 0;
    if (limbsToWords(num.magnitude, nw, nn) && limbsToWords(den, dw, dn) &&
        decimalTextOnWords(num.negative, nw, nn, dw, dn, digits))
        return digits;
    bool exact;
    unsigned __int128 n128, d128, scaled;
    if (wideMagnitude(num.magnitude, n128) && wideMagnitude(den, d128) && timesPowerOfTen(n128, p + 1, scaled)) {
        // the quotient of a shown cell in 128 bits, without limbs
        unsigned __int128 S = scaled / d128;
        const bool remainder = scaled % d128 != 0;
        const unsigned last = unsigned(S % 10);
        S /= 10;
        exact = !remainder && last == 0;
        if (!exact && last >= 5) S++;
        matrix_words::appendMagnitude(S, digits);
        if (digits.size() < p + 1) digits.insert(0, p + 1 - digits.size(), '0');
    } else {
        nat::Nat S, T;
        nat::divmod(nat::shift_decimal(num.magnitude, p + 1), den, S, T);
        const nat::Limb last = nat::divmod_small(S, 10, S);
        exact = nat::is_zero(T) && last == 0;
        if (!exact && last >= 5) nat::add_small(S, 1);
        nat::append_decimal(S, digits, p + 1);
    }
    std::string text = num.negative ? "-" : "";
    text.append(digits, 0, digits.size() - p);
    size_t decimals = p;
    if (exact)
        while (decimals > 0 && digits[digits.size() - p + decimals - 1] == '0') decimals--;
    if (decimals > 0) {
        text += '.';
        text.append(digits, digits.size() - p, decimals);
    }
    withoutSignOfZero(text);
    return text;
}

std::string decimalText(const Rational &r) { return decimalText(r.numerator(), r.denominator()); }

std::string numericalText(const Rational &r) {
    if (r.isInteger()) return value::text(r);
    nat::Nat s1, s2;
    const nat::Nat &den = r.denominatorMagnitude(s1);
    // A denominator prime to 10 (not 1) has no decimal end: no copy of it to find that out. The
    // limbs are powers of 10, so the lowest one tells divisibility by 2 and by 5.
    const bool endless = den[0] % 2 != 0 && den[0] % 5 != 0;
    if (!endless && endsWithinPrecision(den)) return decimalText(r);
    // the cells of a large inverse are long: their text in one allocation
    std::string text;
    text.reserve(2 + nat::LIMB_DIGITS * (r.numeratorMagnitude(s2).size() + den.size()));
    value::appendText(text, r);
    return text;
}

std::string modeText(const Rational &r, bool fractions) { return fractions ? value::text(r) : numericalText(r); }

}  // namespace matrix_exact

namespace {

// r^n for a small exponent; false for zero to a negative power.
bool power(const value::Rational &r, int64_t n, value::Rational &out) {
    if (n < 0 && r.isZero()) return false;
    const uint64_t e = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    const value::Rational base = n < 0 ? r.inverse() : r;
    // powers of numbers in lowest terms stay in lowest terms
    out = value::Rational::fraction(nat::make_int(nat::pow(base.numerator().magnitude, e), base.isNegative() && e % 2 == 1),
                                    nat::pow(base.denominator(), e));
    return true;
}

}  // namespace

std::string exactNumberStep(char op, const std::string &a, const std::string &b) {
    using namespace matrix_exact;
    Rational x, y, r;
    if (!value::readQuotient(a, kCellBars, x) || !value::readQuotient(b, kCellBars, y)) return "";
    switch (op) {
    case '+': r = x + y; break;
    case '-': r = x - y; break;
    case '*': r = x * y; break;
    case '/':
        if (y.isZero()) return "";
        r = x / y;
        break;
    case '^': {
        int64_t n = 0;
        uint64_t digits = 0;
        if (!y.isInteger() || !nat::to_u64(y.numerator().magnitude, digits) || digits > uint64_t(kMaxExactExponent))
            return "";
        n = y.isNegative() ? -int64_t(digits) : int64_t(digits);
        if (n == 0 && x.isZero()) return ""; // 0^0 has no value
        // the power's length in bits, bounded before it is computed
        const double bits = std::max(value::log2Of(x.numerator().magnitude), value::log2Of(x.denominator())) * double(digits);
        if (bits > double(kMaxExactExponent) * 64 || !power(x, n, r)) return "";
        break;
    }
    default: return "";
    }
    return modeText(r, matrixFractionMode());
}

namespace {

// shownCell of a cell with a fraction bar in decimal mode, into `shown`.
void quotientShown(const std::string &cell, std::string &shown) {
    // a quotient "p|q" of parts in words is rounded on them, without limbs
    bool negative = false;
    uint64_t nw[matrix_exact::kDecimalWords], dw[matrix_exact::kDecimalWords];
    size_t nn = 0, dn = 0;
    if (matrix_exact::readWordQuotient(cell, negative, nw, nn, dw, dn) &&
        matrix_exact::decimalTextOnWords(negative, nw, nn, dw, dn, shown))
        return;
    value::Integer num;
    nat::Nat den;
    if (value::readQuotient(cell, matrix_exact::kCellBars, num, den)) shown = matrix_exact::decimalText(num, den);
    else if (!matrix_complex::shownComplexCell(cell, shown)) shown = cell;
}

}  // namespace

std::string shownCell(const std::string &cell) {
    if (matrixFractionMode() || !hasFractionBar(cell)) return cell;
    std::string shown;
    quotientShown(cell, shown);
    return shown;
}

std::ostream &writeShownCells(std::ostream &out, const KV_Matrix &m) {
    if (matrixFractionMode()) return writeMatrixCells(out, m);
    // a write a row, the stream flushed once at the end: a flush a row costs more than the row
    // (one text for the shown quotients, its room kept from cell to cell)
    std::string row, shown;
    // the shown texts of a small inverse, written with its cells
    const matrix_exact::ShownQuotients &shownQuotients = matrix_exact::ShownQuotients::last();
    for (uint64_t i = 0; i < m.rows; i++) {
        row.clear();
        for (uint64_t j = 0; j < m.cols; j++) {
            const std::string &cell = m.cells[i * m.cols + j];
            if (!hasFractionBar(cell)) {
                row += cell; // as it is, not copied first
            } else if (const std::string *kept = shownQuotients.shownFor(i * m.cols + j, cell)) {
                row += *kept;
            } else {
                quotientShown(cell, shown);
                row += shown;
            }
            row += '\t';
        }
        row += '\n';
        out.write(row.data(), std::streamsize(row.size()));
    }
    return out << std::flush;
}

void printShownTo(std::ostream &out, const KV_Matrix &m) {
    if (m.isEmpty()) out << "error> This matrix is empty." << std::endl;
    else writeShownCells(out, m);
}

bool isNumberCell(const std::string &cell) {
    return value::isQuotientText(cell, matrix_exact::kCellBars);
}

std::string roundedCell(const std::string &cell) {
    value::Rational number;
    if (!value::readQuotient(cell, matrix_exact::kCellBars, number)) return cell;
    if (number.isInteger()) return value::text(number);
    return matrix_exact::decimalText(number);
}

std::string fractionCell(const std::string &cell) {
    value::Rational number;
    return value::readQuotient(cell, matrix_exact::kCellBars, number) ? value::text(number) : cell;
}
