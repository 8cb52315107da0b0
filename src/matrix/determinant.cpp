// Determinant, minors, cofactors, adjugate and inverse.
//
// The determinant's text is that of the cofactor expansion along the first column, whose
// every level evaluates its cells as fractions and, in decimal mode, writes its sum as a
// decimal. Three roads give that text:
// - cells that are all exact numbers (integers, or in fraction mode fractions too): the
//   expansion is exact, so its text is the reduced exact value, found by residues in
//   polynomial time; in decimal mode decimal and quotient cells give the exact value too,
//   written as a decimal once;
// - other cells, up to a bounded order: the expansion itself, with each sub-determinant
//   computed once (a minor of the first-column expansion is fixed by the rows it keeps,
//   so there are 2^n of them instead of n!) and rows of a zero pivot skipped;
// - decimal cells beyond that order: the exact value, written as a decimal once (the
//   expansion's text, rounded at every level, is out of reach there).
// Symbolic cells beyond their order answer a warning instead of a text of n! terms. Cells that
// are complex numbers ("1/3+i", which the fraction arithmetic would read as 1 over 3+i) take
// the expansion by exact value, written in the mode's form once.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <optional>
#include <string_view>
#include <ostream>
#include <unordered_map>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "matrix/matrix.h"
#include "complex_cells.h"
#include "matrix_engine.h"
#include "exact.h"
#include "exact_words.h"
#include "word_decimals.h"
#include "nat/nat.h"
#include "nat/word_digits.h"
#include "nat/words.h"
#include "polynomial/infix_door.h"
#include "stop_request.h"
#include "tools.h"
#include "value/text.h"

using matrix_complex::CellOp;
using matrix_exact::Rational;

namespace {

// The orders up to which the expansion itself runs: it keeps 2^n sub-determinants, and
// with symbolic cells each of its texts grows like n!.
constexpr size_t kMaxExpansionOrder = 10;
constexpr size_t kMaxSymbolicOrder = 6;

const std::string kTooBigSymbolic = "Warning> the determinant of symbolic cells is limited to order 6.";

// A cell as a level of the expansion reads it: evaluated as a fraction and reduced. A
// pivot (the first-column cell of its row) reads an empty text as "0".
std::string evaluatedCell(BigNumber &bn, const std::string &cell, bool fractions, bool pivot) {
    if (cell.empty() && (pivot || fractions)) return "0";
    std::string out;
    EvalInfixExprNoOutput(bn, cell, out, 1);
    if (pivot && fractions && out.empty()) return "0";
    return reduce_fraction(out);
}

// The texts that a fraction product takes as zero: a term of such a pivot is "0", and
// adding or subtracting "0" leaves the sum as it is, so the row can be skipped.
bool isZeroFactor(const std::string &t) { return t == "0" || t == "0|1" || t == "0/1" || t.empty(); }

// A level's sum in decimal mode: the fraction evaluated as a decimal. One that ends (its
// denominator all twos and fives, as the products of decimal cells make it) is written whole,
// the sums and products that it is; any other is the quotient to the precision.
// The decimal that is the value itself, when its denominator is made of twos and fives.
// A denominator of a few limbs (the product of a few rows' powers of ten) is searched in a
// double word: its twos and fives counted there, and the numerator scaled by the one factor
// 10^decimals / denominator in place of a long division.
bool endingDecimalInWords(const Rational &exact, std::string &out) {
    const nat::Nat &den = exact.denominator();
    if (den.size() > 4) return false;  // below 10^36 < 2^120
    unsigned __int128 d = 0;
    for (size_t k = den.size(); k-- > 0;) d = d * nat::BASE + den[k];
    if (d == 0) return false;
    uint64_t twos = 0, fives = 0;
    while ((d & 1) == 0) {
        d >>= 1;
        twos++;
    }
    while (d % 5 == 0) {
        d /= 5;
        fives++;
    }
    if (d != 1) {
        out.clear();
        return true;  // not a decimal that ends: `out` empty says so
    }
    const uint64_t decimals = std::max(twos, fives);
    unsigned __int128 factor = 1;  // 2^(decimals - twos) 5^(decimals - fives) < 10^36
    for (uint64_t k = twos; k < decimals; k++) factor *= 2;
    for (uint64_t k = fives; k < decimals; k++) factor *= 5;
    const value::Integer num = exact.numerator();
    out.clear();
    value::appendFixed(out, factor == 1 ? num.magnitude : nat::mul(num.magnitude, nat::from_u128(factor)),
                       size_t(decimals), num.negative);
    return true;
}

bool endingDecimal(const Rational &exact, std::string &out) {
    if (endingDecimalInWords(exact, out)) return !out.empty();
    nat::Nat rest = exact.denominator();
    const uint64_t twos = nat::remove_factor(rest, nat::Nat{2}), fives = nat::remove_factor(rest, nat::Nat{5});
    const size_t decimals = size_t(std::max(twos, fives));
    if (!nat::is_one(rest)) return false;
    const value::Integer num = exact.numerator();
    nat::Nat scaled, remainder;
    nat::divmod(nat::shift_decimal(num.magnitude, decimals), exact.denominator(), scaled, remainder);
    out.clear();
    value::appendFixed(out, scaled, decimals, num.negative);
    return true;
}

std::string asDecimal(BigNumber &bn, std::string sum) {
    Rational exact;
    std::string out;
    if (value::readFraction(sum, matrix_exact::kCellBars, exact) && endingDecimal(exact, out)) return out;
    size_t bar = sum.find('|');
    if (bar != std::string::npos) sum[bar] = '/';
    EvalInfixExprNoOutput(bn, sum, out, 0);
    return out;
}

// The same for an exact value, read from no text where it ends.
std::string asDecimal(BigNumber &bn, const Rational &exact) {
    std::string out;
    return endingDecimal(exact, out) ? out : asDecimal(bn, value::text(exact));
}

// Cells of complex numbers, one of them with i: the expansion takes them by exact value.
bool complexCells(const std::vector<std::string> &cells) {
    return std::any_of(cells.begin(), cells.end(), matrix_complex::symbolicCell) &&
           std::all_of(cells.begin(), cells.end(), matrix_complex::complexNumberCell);
}

class CofactorExpansion {
public:
    CofactorExpansion(size_t n, const std::vector<std::string> &cells, bool fractions, bool complex)
        : n(n), fractions(fractions), complex(complex), chains(cells.size()) {
        for (size_t k = 0; k < cells.size(); k++) chains[k].push_back(cells[k]);
    }
    std::string run() {
        std::string d = determinant((uint32_t(1) << n) - 1), written;
        // the exact complex value, in decimals once at the end
        if (complex && !fractions &&
            matrix_complex::complexCellOperation(CellOp::Sum, "0", d, written, false))
            return matrix_complex::shownComplexCell(written, d) ? d : written;
        return d;
    }

private:
    // One step of the expansion: complex cells by exact value, kept as fractions.
    std::string step(CellOp op, const std::string &a, const std::string &b) {
        std::string z;
        if (complex && matrix_complex::complexCellOperation(op, a, b, z, true)) return z;
        switch (op) {
        case CellOp::Product: return fr_multiplication(bn, a, b);
        case CellOp::Sum: return fr_addition(bn, a, b);
        case CellOp::Difference: return fr_subtraction(bn, a, b);
        case CellOp::Quotient: return fr_division(bn, a, b);
        }
        return {};
    }
    // Cell (r, c) as the level `depth` levels down holds it: evaluated once per level (complex
    // cells are read as they stand).
    const std::string &cellAt(size_t r, size_t c, size_t depth) {
        std::vector<std::string> &chain = chains[r * n + c];
        if (complex) return chain.front();
        while (chain.size() <= depth) chain.push_back(cached(minorCache, chain.back(), false));
        return chain[depth];
    }
    const std::string &cached(std::unordered_map<std::string, std::string> &cache, const std::string &cell,
                              bool pivot) {
        auto it = cache.find(cell);
        if (it == cache.end()) it = cache.emplace(cell, evaluatedCell(bn, cell, fractions, pivot)).first;
        return it->second;
    }
    // The determinant of the minor that keeps the rows of `mask` and the last popcount
    // columns.
    std::string determinant(uint32_t mask) {
        size_t order = size_t(std::popcount(mask)), depth = n - order;
        if (order == 1) return cellAt(size_t(std::countr_zero(mask)), n - 1, depth);
        auto known = memo.find(mask);
        if (known != memo.end()) return known->second;
        std::string sum = "0";
        size_t position = 0;
        for (size_t r = 0; r < n; r++) {
            if (!(mask & (uint32_t(1) << r))) continue;
            engineStopPoint();
            const std::string &cell = cellAt(r, depth, depth);
            std::string pivot = complex ? cell : cached(pivotCache, cell, true);
            if (!isZeroFactor(pivot)) {
                std::string sub = determinant(mask & ~(uint32_t(1) << r));
                std::string term = sub.empty() ? "0" : step(CellOp::Product, pivot, sub);
                sum = step(position % 2 == 0 ? CellOp::Sum : CellOp::Difference, sum, term);
            }
            position++;
        }
        if (!fractions && !complex) sum = asDecimal(bn, sum);
        return memo[mask] = sum;
    }

    size_t n;
    bool fractions, complex;
    MatrixEngine bn;
    std::vector<std::vector<std::string>> chains;
    std::unordered_map<std::string, std::string> minorCache, pivotCache;
    std::unordered_map<uint32_t, std::string> memo;
};

// How the expansion reads a cell: an exact number it keeps exact (`Exact`: integers, and
// in fraction mode fractions too), another number, or a text with letters or marks.
enum class CellKind { Exact, Number, Symbolic };

CellKind classify(BigNumber &bn, const std::string &cell, bool fractions, Rational &out) {
    bool parsed = value::readFraction(cell, fractions ? matrix_exact::kCellBars : "", out) ||
                  value::readFraction(evaluatedCell(bn, cell, fractions, false), matrix_exact::kCellBars, out);
    if (!parsed) return CellKind::Symbolic;
    return fractions || out.isInteger() ? CellKind::Exact : CellKind::Number;
}

// The values of the cells and the weakest kind among them. With `toFractions` each cell is
// read as the engine's fraction form of it would be (a number keeps its value there, so
// only the other cells are rewritten first).
CellKind classifyAll(const std::vector<std::string> &cells, bool fractions, std::vector<Rational> &values,
                     bool toFractions = false) {
    MatrixEngine bn;
    CellKind weakest = CellKind::Exact;
    values.assign(cells.size(), Rational{});
    for (size_t k = 0; k < cells.size(); k++) {
        engineStopPoint(k);
        const std::string_view bars = fractions ? matrix_exact::kCellBars : "";
        bool number = matrix_exact::readWordCell(cells[k], bars, false, values[k]) ||
                      value::readFraction(cells[k], bars, values[k]);
        CellKind kind = number ? CellKind::Exact
                               : classify(bn, toFractions ? decimal_to_fraction(bn, cells[k]) : cells[k], fractions,
                                          values[k]);
        if (kind == CellKind::Symbolic) return kind;
        if (kind == CellKind::Number) weakest = kind;
    }
    return weakest;
}

KV_Matrix emptyMatrix() { return KV_Matrix(0, 0, "0"); }

// The (rows-1) x (cols-1) matrix without row i and column j (0-based); all "0" when i or j
// lies outside.
KV_Matrix minorWithout(const KV_Matrix &m, uint64_t i, uint64_t j) {
    if (m.rows == 0 || m.cols == 0) return emptyMatrix();
    KV_Matrix minor(m.rows - 1, m.cols - 1, "0");
    if (i >= m.rows || j >= m.cols) return minor;
    for (uint64_t r = 0; r < minor.rows; r++)
        for (uint64_t c = 0; c < minor.cols; c++)
            minor.cells[r * minor.cols + c] = m.cells[(r + (r >= i)) * m.cols + c + (c >= j)];
    return minor;
}

bool isZeroValue(const std::string &t) {
    MatrixEngine bn;
    if (isRealNumber(t)) return isEqualTo(bn, t, "0");
    std::string p, q;
    return splitFraction(t, p, q) && engine::isZeroInteger(p) && !engine::isZeroInteger(q);
}

// The adjugate of a square matrix of exact cells of order 3 or more, from the exact
// adjugate: each cofactor text is that of its minor's determinant (the reduced exact
// value), negated by text in the odd places. False when the road does not apply.
// `exact` receives the adjugate's values.
bool exactAdjugate(const KV_Matrix &m, KV_Matrix &adj, std::vector<Rational> &exact) {
    bool fractions = matrixFractionMode();
    std::vector<Rational> values;
    // Each minor's determinant reads the cells in fraction form in fraction mode.
    if (m.rows < 3 || m.rows != m.cols || classifyAll(m.cells, fractions, values, fractions) != CellKind::Exact ||
        !matrix_exact::adjugate(values, m.rows, exact))
        return false;
    MatrixEngine bn;
    size_t n = m.rows;
    adj = KV_Matrix(n, "0");
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            // cofactor (i, j) = adj (j, i); its minor's determinant carries the sign (-1)^(i+j)
            bool odd = (i + j) % 2 == 1;
            std::string text = value::text(odd ? -exact[j * n + i] : exact[j * n + i]);
            adj.cells[j * n + i] = odd ? negate(bn, text) : text;
        }
    return true;
}

// k = 1/d times the adjugate in fraction mode. The fraction product of the reduced k and a
// non-zero reduced cofactor is the reduced exact quotient, written here from the exact
// adjugate without the product's text arithmetic; the product's own rules stay for k = 1
// (which passes a "-0" cofactor through) and for zero cofactors.
KV_Matrix fractionInverse(const KV_Matrix &m, const std::string &d, const std::string &k) {
    KV_Matrix adj;
    std::vector<Rational> exact;
    Rational det;
    if (!exactAdjugate(m, adj, exact) || !value::readFraction(d, matrix_exact::kCellBars, det))
        return scalarTimesMatrix(k, m.adjugate());
    MatrixEngine bn;
    bool unit = k == "1" || k == "1|1";
    for (uint64_t c = 0; c < adj.size; c++) {
        std::string &cell = adj.cells[c];
        if (unit || cell == "0" || cell == "-0") cell = fr_multiplication(bn, k, cell);
        else cell = value::text(exact[c] / det);
    }
    return adj;
}

}  // namespace

namespace {

// The digits of a plain part: at most 18 (so that a decimal's digits all fit a word) and no
// leading zero but a lone one; false for any other text.
bool plainDigits(std::string_view digits, uint64_t &value) {
    if (digits.empty() || digits.size() > 18 || (digits[0] == '0' && digits.size() > 1)) return false;
    value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + uint64_t(c - '0');
    }
    return true;
}

// The value of a cell typed the plain way ("-7", "2.25", "-3/6", "3|6") in words, reduced:
// the form whose engine fraction text plainFractionText writes without the text arithmetic.
// False for a form that arithmetic writes otherwise (a leading zero, a zero numerator or
// denominator, trailing zeros of a decimal, a sign '+') or whose digits pass a word; a zero
// numerator passes with `zeroQuotient` (its form, "0|1" or "-0|1", reads as zero all the same).
bool plainFractionParts(const std::string &cell, bool &negative, uint64_t &num, uint64_t &den,
                        bool zeroQuotient = false) {
    std::string_view body = cell;
    negative = !body.empty() && body[0] == '-';
    if (negative) body.remove_prefix(1);
    // (two runs of digits that fit words and a mark at most: a longer cell is not searched)
    if (body.size() > 2 * 20 + 1) return false;
    num = 0;
    den = 1;
    size_t split = 0;
    while (split < body.size() && body[split] != '.' && body[split] != '/' && body[split] != '|') split++;
    if (split == body.size()) {
        if (!plainDigits(body, num)) return false;
    } else if (body[split] == '.') {
        const std::string_view whole = body.substr(0, split), decimals = body.substr(split + 1);
        uint64_t w = 0, f = 0;
        if (whole.size() + decimals.size() > 18 || !plainDigits(whole, w) || decimals.empty() ||
            decimals.back() == '0' || decimals.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        for (const char c : decimals) {
            f = f * 10 + uint64_t(c - '0');
            den *= 10;
        }
        num = w * den + f;
    } else if (!plainDigits(body.substr(0, split), num) || !plainDigits(body.substr(split + 1), den) ||
               (num == 0 && !zeroQuotient) || den == 0) {
        return false;
    }
    const uint64_t g = den == 1 ? 1 : std::gcd(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    return true;
}

// The engine's fraction form of such a cell: the reduced value over its denominator, "|1"
// after an integer as typed ("-0|1").
bool plainFractionText(const std::string &cell, std::string &out) {
    bool negative = false;
    uint64_t num = 0, den = 1;
    if (!plainFractionParts(cell, negative, num, den)) return false;
    out.clear();
    if (negative) out += '-';
    out += std::to_string(num);
    out += '|';
    out += std::to_string(den);
    return true;
}

// The values the fraction mode's determinant reads from the cells' fraction forms, each form
// read as the number it is: a cell of the plain forms without its form written first. False
// where a form is no such number, or no cell is of the plain forms (the forms may then all be
// integers, which the determinant reads on a road of their own), for the road through the texts.
bool fractionFormValues(const std::vector<std::string> &cells, std::vector<Rational> &values) {
    values.resize(cells.size());
    std::optional<MatrixEngine> bn;
    bool plain = false;
    for (size_t k = 0; k < cells.size(); k++) {
        engineStopPoint(k);
        bool negative = false;
        uint64_t num = 0, den = 1;
        if (plainFractionParts(cells[k], negative, num, den, true)) {
            values[k] = Rational::coprimeWords(negative, num, den);  // reduced already
            plain = true;
            continue;
        }
        if (!bn) bn.emplace();
        const std::string form = decimal_to_fraction(*bn, cells[k]);
        if (!matrix_exact::readWordCell(form, matrix_exact::kCellBars, false, values[k]) &&
            !value::readFraction(form, matrix_exact::kCellBars, values[k]))
            return false;
    }
    return plain;
}

}  // namespace

void entriesToFractions(std::vector<std::string> &cells) {
    MatrixEngine bn;
    std::string plain;
    for (std::string &c : cells) {
        if (plainFractionText(c, plain)) c.swap(plain);
        else c = decimal_to_fraction(bn, c);
    }
}

std::string determinantCofactor(uint64_t n, const std::vector<std::string> &cells) {
    if (n > KV_Matrix::kMaxCells || cells.size() != n * n) return "NaN";
    if (n <= 1) return n == 0 ? "0" : cells[0];
    // Integer cells: the exact value, in machine words while it fits them.
    std::vector<int64_t> integers;
    if (matrix_words::readIntegers(cells, integers)) return value::text(matrix_words::determinant(integers, n));
    bool fractions = matrixFractionMode();
    std::vector<Rational> values;
    // Decimal cells in decimal mode: their values read from the texts, as the evaluator would
    // give them a cell at a time (a bar or a slash it may read otherwise, so those cells take
    // its road).
    if (!fractions && !matrix_exact::unreadableQuotient(cells, false) && matrix_exact::parseCells(cells, values)) {
        const bool integers = std::all_of(values.begin(), values.end(), [](const Rational &v) { return v.isInteger(); });
        const Rational exact = matrix_exact::determinant(values, n);
        if (integers) return value::text(exact);
        MatrixEngine bn;
        return asDecimal(bn, exact);
    }
    CellKind kind = classifyAll(cells, fractions, values);
    if (kind == CellKind::Exact) return value::text(matrix_exact::determinant(values, n));
    // Decimal and quotient cells in decimal mode: the exact value, rounded once at the end
    // (the expansion would round every level whose value has more decimals).
    if (kind == CellKind::Number && matrix_exact::parseCells(cells, values)) {
        MatrixEngine bn;
        return asDecimal(bn, matrix_exact::determinant(values, n));
    }
    if (n <= kMaxExpansionOrder && (kind == CellKind::Number || n <= kMaxSymbolicOrder))
        return CofactorExpansion(n, cells, fractions, complexCells(cells)).run();
    if (kind == CellKind::Symbolic) return kTooBigSymbolic;
    MatrixEngine bn;
    return asDecimal(bn, matrix_exact::determinant(values, n));
}

std::string KV_Matrix::determinant() {
    if (matrixFractionMode()) entriesToFractions(cells);
    return rows == cols ? determinantCofactor(rows, cells) : "NaN";
}

namespace {

// The scaled rows B = diag(10^s) A of cells typed as plain decimals ("-1.53", "7", "0.250": an
// optional '-', digits, and a point with digits after it), each row scaled by ten to the most
// places among its cells, with the sum of those places (and each row's scale, where `rowScales`
// asks for them). False for any other cell, or where a scaled cell would pass 18 digits.
bool decimalRowsInWords(const std::vector<std::string> &cells, size_t n, std::vector<int64_t> &B, size_t &places,
                        std::vector<uint64_t> *rowScales = nullptr) {
    B.resize(n * n);
    if (rowScales != nullptr) rowScales->resize(n);
    std::vector<uint8_t> scales(n);
    places = 0;
    for (size_t i = 0; i < n; i++) {
        uint8_t most = 0;
        for (size_t j = 0; j < n; j++) {
            const std::string &cell = cells[i * n + j];
            const char *at = cell.data(), *const end = at + cell.size();
            const bool negative = at != end && *at == '-';
            at += negative;
            // 18 digits and a point at most: the digits read below stay below 10^19
            if (end - at > 19) return false;
            uint64_t v = 0;
            const char *const whole = at;
            while (at != end && uint8_t(*at - '0') < 10) v = v * 10 + uint64_t(*at++ - '0');
            const char *const point = at;
            if (at == whole || (at != end && (*at++ != '.' || at == end))) return false;
            const char *const decimals = at;
            while (at != end && uint8_t(*at - '0') < 10) v = v * 10 + uint64_t(*at++ - '0');
            if (at != end || (point - whole) + (end - decimals) > 18) return false;
            scales[j] = uint8_t(end - decimals);
            most = std::max(most, scales[j]);
            B[i * n + j] = negative ? -int64_t(v) : int64_t(v);
        }
        for (size_t j = 0; j < n; j++) {
            const size_t shift = most - scales[j];
            int64_t &b = B[i * n + j];
            const uint64_t magnitude = b < 0 ? uint64_t(0) - uint64_t(b) : uint64_t(b);
            // (at most 18 digits once scaled: below 10^(18 - shift) before)
            if (magnitude >= nat::kPowersOfTen[18 - shift]) return false;
            b *= int64_t(nat::kPowersOfTen[shift]);
        }
        if (rowScales != nullptr) (*rowScales)[i] = nat::kPowersOfTen[most];
        places += most;
    }
    return true;
}

// d / 10^places written with the fewest places that hold it, as the exact decimal is written.
std::string placedDecimal(const value::Integer &d, size_t places) {
    if (d.magnitude.empty()) return "0";
    std::string digits;
    nat::append_decimal(d.magnitude, digits);
    size_t zeros = 0;
    while (zeros < places && zeros < digits.size() && digits[digits.size() - 1 - zeros] == '0') zeros++;
    digits.resize(digits.size() - zeros);
    places -= zeros;
    std::string out;
    out.reserve(digits.size() + places + 3);
    if (d.negative) out += '-';
    if (digits.size() <= places) {
        out += "0.";
        out.append(places - digits.size(), '0');
        out += digits;
        return out;
    }
    out.append(digits, 0, digits.size() - places);
    if (places != 0) {
        out += '.';
        out.append(digits, digits.size() - places, places);
    }
    return out;
}

}  // namespace

bool plainDecimalDeterminant(const KV_Matrix &m, std::string &determinant) {
    if (m.rows != m.cols || m.rows < 2 || m.rows > KV_Matrix::kMaxCells || m.cells.size() != m.rows * m.cols ||
        matrixFractionMode())
        return false;
    std::vector<int64_t> B;
    size_t places = 0;
    if (!decimalRowsInWords(m.cells, m.rows, B, places)) return false;
    determinant = placedDecimal(matrix_words::determinant(B, m.rows), places);
    return true;
}

std::string matrixDeterminant(const KV_Matrix &m) {
    // Fraction mode writes every cell as its fraction text and reads the texts back as values:
    // cells of the plain forms give those values as they stand (a 1 x 1 determinant is the
    // text itself, which the copy's road writes).
    std::vector<Rational> values;
    if (std::string d; plainDecimalDeterminant(m, d)) return d;
    if (m.rows == m.cols && m.rows >= 2 && matrixFractionMode() && fractionFormValues(m.cells, values))
        return value::text(matrix_exact::determinant(values, m.rows));
    return KV_Matrix(m).determinant();
}

KV_Matrix matrix_minor(const KV_Matrix &m, uint64_t i, uint64_t j) {
    if (i == 0 || j == 0) return minorWithout(m, m.rows, m.cols);
    return minorWithout(m, i - 1, j - 1);
}

std::string KV_Matrix::cofactor(uint64_t i, uint64_t j) const {
    // The minor of a 1 x 1 matrix is empty, and an empty product is 1.
    if (rows == 1 && cols == 1 && i == 0 && j == 0) return "1";
    std::string d = minorWithout(*this, i, j).determinant();
    if ((i + j) % 2 == 0) return d;
    MatrixEngine bn;
    return negate(bn, d);
}

KV_Matrix KV_Matrix::adjugate() const {
    if (rows != cols) return emptyMatrix();
    KV_Matrix adj;
    std::vector<Rational> exact;
    if (exactAdjugate(*this, adj, exact)) return adj;
    adj = KV_Matrix(rows, "0");
    for (uint64_t i = 0; i < rows; i++)
        for (uint64_t j = 0; j < cols; j++) adj.cells[j * rows + i] = cofactor(i, j);
    return adj;
}

namespace {

// The inverse in fraction mode when every cell is a number: singularity is decided on the
// exact values (a determinant rounded in decimals may miss 0); the cells keep the texts of
// the cell-by-cell road.
bool exactInverse(const KV_Matrix &m) {
    std::vector<Rational> values;
    if (m.rows != m.cols || m.rows == 0 || !matrix_exact::parseCells(m.cells, values)) return true;
    // the exact determinant decides it; the inverse's reduced cells would be thrown away
    return !matrix_exact::determinant(values, m.rows).isZero();
}

// Whether 1/d is a decimal of the precision, and d one too.
bool decimalReciprocal(const Rational &d) {
    const std::string reciprocal = matrix_exact::numericalText(d.inverse());
    return reciprocal.find('|') == std::string::npos && matrix_exact::numericalText(d).find('|') == std::string::npos;
}

enum class WordInverse { NotInWords, Singular, Undecided, Found };

// wordInverse past 128 bits (the hundredths of some twelve to thirty rows): the determinant and
// the adjugate in binary words, each cell adj(B)_ij s_j / det B reduced by a gcd of words and
// written from them.
WordInverse wordsInverse(const std::vector<int64_t> &B, const std::vector<uint64_t> &scale, size_t n, bool quotients,
                         KV_Matrix &inv) {
    matrix_words::WordsAdjugate a;
    switch (matrix_words::wordsAdjugate(B, n, a)) {
    case matrix_words::WideRoad::NotInReach: return WordInverse::NotInWords;
    case matrix_words::WideRoad::Singular: return WordInverse::Singular;
    case matrix_words::WideRoad::Found: break;
    }
    const size_t width = a.width;
    nat::Words detWords = a.det;
    nat::binary::trim(detWords);
    const value::Integer detB = nat::make_int(nat::from_words(detWords), a.detNegative);
    nat::Nat product{1};
    for (uint64_t s : scale) product = nat::mul(product, nat::from_u64(s));
    if (!quotients && decimalReciprocal(Rational::fraction(detB, product))) return WordInverse::Undecided;
    matrix_words::DivisorGcd gcd(detB.magnitude);
    gcd.learnWords(a.magnitudes.data(), width, n, scale);
    const matrix_exact::WordQuotients written(detWords.data(), detWords.size());
    std::vector<uint64_t> x(width + 1);
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            engineStopPoint();
            const size_t c = i * n + j;
            // x = |adj(B)_ij| s_j
            x[width] = nat::binary::mul_1(x.data(), &a.magnitudes[c * width], width, scale[j]);
            size_t xs = width + 1;
            while (xs > 0 && x[xs - 1] == 0) xs--;
            if (xs == 0) {
                inv.cells[c] = "0";
                continue;
            }
            const bool negative = (a.negative[c] != 0) != a.detNegative;
            uint64_t g = 0;
            if (gcd.ofWords(x.data(), xs, g)) {
                inv.cells[c] = written.text(negative, x.data(), xs, g);
                continue;
            }
            // a gcd past a word: in limbs
            nat::Words w(x.begin(), x.begin() + std::ptrdiff_t(xs));
            const value::Integer num = nat::make_int(nat::from_words(w), negative);
            inv.cells[c] = matrix_exact::numericalText(Rational::fraction(num, detB.magnitude));
        }
    return WordInverse::Found;
}

// decimalInverse of number cells whose rows scale to integers in words, A = diag(s)^-1 B, and
// whose adjugate, determinant and quotients fit 128 bits: cell (i, j) is adj(B)_ij s_j / det B,
// reduced and written in words. Undecided where the cofactors times the reciprocal keep the
// decimal road (see decimalInverse).
WordInverse scaledInverse(const std::vector<int64_t> &B, const std::vector<uint64_t> &scale, size_t n, bool quotients,
                          KV_Matrix &inv) {
    double adjugateBits = 0;
    matrix_words::hadamardLog2(B, n, adjugateBits);
    const uint64_t largest = *std::max_element(scale.begin(), scale.end());
    if (!matrix_words::adjugateInWides(B, n) ||
        !matrix_words::Garner::holds(adjugateBits + std::log2(double(largest)) + 1))
        return wordsInverse(B, scale, n, quotients, inv);
    value::Integer detB;
    matrix_words::IntegerMatrix adj;
    if (matrix_words::adjugate(B, n, detB, adj) == matrix_words::Inverse::Singular) return WordInverse::Singular;
    if (!adj.cells.empty()) return WordInverse::NotInWords;  // (the bound keeps it in 128 bits)
    nat::Nat product{1};
    for (uint64_t s : scale) product = nat::mul(product, nat::from_u64(s));
    if (!quotients && decimalReciprocal(Rational::fraction(detB, product))) return WordInverse::Undecided;
    __int128 d = 0;
    for (size_t k = detB.magnitude.size(); k-- > 0;) d = d * nat::BASE + detB.magnitude[k];
    if (detB.negative) d = -d;
    if (adj.inWords()) adj.wides.assign(adj.words.begin(), adj.words.end());
    // the gcds of the quotients learn from the adjugate and the scales
    matrix_words::DivisorGcd gcd(detB.magnitude);
    gcd.learnWide(adj.wides, n, scale);
    // mostly a cell does not reduce and its denominator is |d|: its digits written once
    const unsigned __int128 dMagnitude = d < 0 ? -(unsigned __int128)d : d;
    // The cells' gcds with d take few values (the scales' factors mostly): the digits of the
    // reduced denominator |d| / g written once for each of the last few.
    struct Denominator {
        unsigned __int128 g = 0;
        size_t length = 0;
        char digits[40];
    };
    std::array<Denominator, 4> denominators;
    size_t nextDenominator = 0;
    const auto denominatorDigits = [&](unsigned __int128 g) {
        for (const Denominator &known : denominators)
            if (known.g == g) return std::string_view(known.digits, known.length);
        Denominator &slot = denominators[nextDenominator++ % denominators.size()];
        slot.g = g;
        slot.length = nat::wideDigits(dMagnitude / g, slot.digits);
        return std::string_view(slot.digits, slot.length);
    };
    // the text an answer shows for each quotient, from the words at hand (x / d has the value
    // of the reduced cell)
    matrix_exact::ShownQuotients &shown = matrix_exact::ShownQuotients::last();
    shown.start(n * n);
    const uint64_t dWords[2] = {uint64_t(dMagnitude), uint64_t(dMagnitude >> 64)};
    std::string shownText;
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            engineStopPoint();
            const size_t c = i * n + j;
            const __int128 x = adj.wides[c] * __int128(scale[j]);
            const unsigned __int128 xMagnitude = x < 0 ? -(unsigned __int128)x : x;
            const unsigned __int128 g = gcd.ofWide(xMagnitude);
            inv.cells[c] = matrix_exact::numericalQuotient(x, d, g, x == 0 ? std::string_view() : denominatorDigits(g));
            if (inv.cells[c].find('|') == std::string::npos) continue;
            const uint64_t xWords[2] = {uint64_t(xMagnitude), uint64_t(xMagnitude >> 64)};
            if (matrix_exact::decimalTextOnWords((x < 0) != (d < 0), xWords, xWords[1] != 0 ? 2 : 1, dWords,
                                                 dWords[1] != 0 ? 2 : 1, shownText))
                shown.keep(c, inv.cells[c], shownText);
        }
    return WordInverse::Found;
}

WordInverse wordInverse(const std::vector<Rational> &values, size_t n, bool quotients, KV_Matrix &inv) {
    std::vector<int64_t> B;
    std::vector<uint64_t> scale;
    if (!matrix_exact::scaleRowsToWords(values, n, B, scale)) return WordInverse::NotInWords;
    return scaledInverse(B, scale, n, quotients, inv);
}

// The inverse in decimal mode of a matrix of number cells, from its exact values; false for a
// singular one. Where 1/det and det are decimals of the precision and no cell is a quotient,
// the cofactors times the reciprocal are exact as the decimal arithmetic writes them ("-2.0"),
// and that road keeps them (`decided` false); otherwise each cell is the exact quotient, kept
// as numericalText (the answer shows it rounded once).
bool decimalInverse(const KV_Matrix &m, KV_Matrix &inv, bool &decided) {
    decided = false;
    const size_t n = m.rows;
    std::vector<Rational> values;
    if (matrixFractionMode() || m.rows != m.cols || n == 0) return true;
    std::vector<int64_t> integers;
    // integer cells are read once, in words
    const bool inWords = n >= 2 && matrix_words::readIntegers(m.cells, integers);
    // plain decimal cells ("-1.53") are read once, straight into rows scaled by powers of ten;
    // a matrix past the words' reach takes the road of the values below
    if (!inWords && n >= 2 && m.cells.size() == n * n) {
        std::vector<uint64_t> scale;
        size_t places = 0;
        if (decimalRowsInWords(m.cells, n, integers, places, &scale)) {
            inv = KV_Matrix(n, "0");
            switch (scaledInverse(integers, scale, n, false, inv)) {
            case WordInverse::Singular: return false;
            case WordInverse::Undecided: return true;
            case WordInverse::Found: decided = true; return true;
            case WordInverse::NotInWords: break;
            }
        }
    }
    if (!inWords && !matrix_exact::parseCells(m.cells, values)) return true;
    const bool quotients = !inWords && matrix_exact::unreadableQuotient(m.cells, false);
    inv = KV_Matrix(n, "0");
    if (inWords) {
        value::Integer det;
        matrix_words::IntegerMatrix adj;
        if (matrix_words::adjugate(integers, n, det, adj) == matrix_words::Inverse::Singular) return false;
        if (decimalReciprocal(Rational(det))) return true;
        const matrix_words::Quotients quotients(det, &adj);
        for (uint64_t c = 0; c < inv.size; c++) {
            engineStopPoint();
            inv.cells[c] = quotients.numerical(adj, c);
        }
        decided = true;
        return true;
    }
    if (n >= 2) {
        switch (wordInverse(values, n, quotients, inv)) {
        case WordInverse::Singular: return false;
        case WordInverse::Undecided: return true;
        case WordInverse::Found: decided = true; return true;
        case WordInverse::NotInWords: break;
        }
    }
    std::vector<Rational> exact;
    Rational det;
    if (!matrix_exact::inverse(values, n, exact, &det)) return false;
    if (!quotients && decimalReciprocal(det)) return true;
    for (uint64_t c = 0; c < inv.size; c++) {
        engineStopPoint();
        inv.cells[c] = matrix_exact::numericalText(exact[c]);
    }
    decided = true;
    return true;
}

}  // namespace

namespace {

// The inverse in fraction mode of a matrix of integer cells, of order 3 or more, computed
// once in machine words: each cell the reduced quotient of the adjugate's entry by the
// determinant, as the road through the adjugate's texts writes it.
// That road's own rules stay for a determinant 1 and for zero entries (see fractionInverse):
// `decided` false then. False for a singular matrix.
bool integerInverse(const KV_Matrix &m, KV_Matrix &inv, bool &decided) {
    decided = false;
    std::vector<int64_t> integers;
    if (!matrixFractionMode() || m.rows != m.cols || m.rows < 3 || !matrix_words::readIntegers(m.cells, integers))
        return true;
    const size_t n = m.rows;
    value::Integer det;
    matrix_words::IntegerMatrix adj;
    if (matrix_words::adjugate(integers, n, det, adj) == matrix_words::Inverse::Singular) return false;
    bool zeroEntry = false;
    for (size_t c = 0; c < n * n && !zeroEntry; c++) zeroEntry = adj.isZero(c);
    if ((!det.negative && nat::is_one(det.magnitude)) || zeroEntry) return true;
    inv = KV_Matrix(n, "0");
    const matrix_words::Quotients quotients(det, &adj);
    for (uint64_t c = 0; c < inv.size; c++) {
        engineStopPoint();
        inv.cells[c] = quotients.text(adj, c);
    }
    decided = true;
    return true;
}

// Whether a cell's value is the same on every road: a decimal with a bar or a slash ("156.2|3")
// is taken apart by the fraction arithmetic as text.
bool plainNumberCell(const std::string &cell) {
    return cell.find('.') == std::string::npos ||
           (cell.find('|') == std::string::npos && cell.find('/') == std::string::npos);
}

// The inverse in fraction mode of a matrix of number cells that are not all integers, of order
// 3 or more: the determinant, the adjugate and their reduced quotients computed once (the road
// through the texts takes the determinant three times and reduces every cell twice). The cells
// are those of fractionInverse: the reduced quotient, and the fraction product's own text for
// a determinant 1 and for zero cofactors ("-0" in the odd places). False for a singular matrix.
bool fractionCellInverse(const KV_Matrix &m, KV_Matrix &inv, bool &decided) {
    decided = false;
    const size_t n = m.rows;
    std::vector<Rational> values;
    std::vector<int64_t> integers;
    if (!matrixFractionMode() || m.rows != m.cols || n < 3 || matrix_words::readIntegers(m.cells, integers) ||
        !std::all_of(m.cells.begin(), m.cells.end(), plainNumberCell) || !matrix_exact::parseCells(m.cells, values))
        return true;
    std::vector<Rational> exact;
    Rational det;
    if (!matrix_exact::inverse(values, n, exact, &det)) return false;
    MatrixEngine bn;
    const std::string k = reciprocal(bn, value::text(det), 1);
    const bool unit = k == "1" || k == "1|1";
    inv = KV_Matrix(n, "0");
    for (size_t c = 0; c < inv.size; c++) {
        engineStopPoint();
        const bool zero = exact[c].isZero();
        if (!unit && !zero) {
            inv.cells[c] = value::text(exact[c]);
            continue;
        }
        // the cofactor's text: the adjugate's entry (the inverse's, det being 1), "-0" in the odd places
        const std::string cofactor = zero ? ((c / n + c % n) % 2 == 1 ? "-0" : "0") : value::text(exact[c]);
        inv.cells[c] = fr_multiplication(bn, k, cofactor);
    }
    decided = true;
    return true;
}

// The inverse of a matrix of complex cells: the determinant and the cofactors by exact value,
// each cell their quotient written once in the mode's form (cofactors written in decimals would
// carry their rounding into it). False for a singular matrix.
bool complexInverse(const KV_Matrix &m, KV_Matrix &inv) {
    const size_t n = m.rows;
    const std::string d = CofactorExpansion(n, m.cells, true, true).run();
    const bool fractions = matrixFractionMode();
    inv = KV_Matrix(n, "0");
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            engineStopPoint();
            const std::string minor =
                n == 1 ? "1" : CofactorExpansion(n - 1, minorWithout(m, i, j).cells, true, true).run();
            std::string cofactor = minor;
            if ((i + j) % 2 == 1 &&
                !matrix_complex::complexCellOperation(CellOp::Difference, "0", minor, cofactor, true))
                return false;
            // a zero determinant is the one division that fails
            std::string &cell = inv.cells[j * n + i];
            if (!matrix_complex::complexCellOperation(CellOp::Quotient, cofactor, d, cell, fractions))
                return false;
        }
    return true;
}

}  // namespace

KV_Matrix KV_Matrix::inverse(std::ostream &out) {
    KV_Matrix exact;
    bool decided = false;
    const bool invertible = matrixFractionMode()
                                ? integerInverse(*this, exact, decided) &&
                                      (decided || fractionCellInverse(*this, exact, decided)) &&
                                      (decided || exactInverse(*this))
                                : decimalInverse(*this, exact, decided);
    if (!invertible) {
        out << "行列式为0, 矩阵不可逆." << std::endl;
        return emptyMatrix();
    }
    if (decided) return exact;
    if (rows == cols && rows <= kMaxSymbolicOrder && complexCells(cells)) {
        if (complexInverse(*this, exact)) return exact;
        out << "行列式为0, 矩阵不可逆." << std::endl;
        return emptyMatrix();
    }
    if (matrixFractionMode()) matrix_exact::slashesToFractions(cells);
    std::string d = determinant();
    if (isZeroValue(d)) {
        out << "行列式为0, 矩阵不可逆." << std::endl;
        return emptyMatrix();
    }
    if (isMessageText(d)) {
        // a determinant that was refused: the inverse says why it has none
        out << d << std::endl;
        return emptyMatrix();
    }
    MatrixEngine bn;
    bool fractions = matrixFractionMode();
    std::string k = reciprocal(bn, d, fractions ? 1 : 0);
    if (fractions) return fractionInverse(*this, d, k);
    if (!isRealNumber(d) || isEqualTo(bn, multiplication(bn, k, d), "1"))
        return scalarTimesMatrix(k, adjugate());
    // A decimal reciprocal cut at the precision carries its error into every cell (and
    // makes every cell 0 once 1/d lies below the precision): divide each cofactor instead.
    return matrixDivScalar(adjugate(), d);
}
