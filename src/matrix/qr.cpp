// QR decomposition by classical Gram-Schmidt: each column of A is projected on the earlier
// columns of Q (against the column of A itself, not the partly orthogonalised vector), the
// remainder normalised. One algorithm, two arithmetics: decimals at the precision in force,
// or fractions with the norms as exact radicals.
#include <algorithm>
#include <map>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "call_arguments.h"
#include "matrix/matrix.h"
#include "matrix_engine.h"
#include "exact.h"
#include "factoring/factor_search.h"
#include "stop_request.h"
#include "value/text.h"

namespace {

using Binary = std::string &(*)(BigNumber &, const std::string &, const std::string &);
using Root = std::string &(*)(BigNumber &, const std::string &);

struct Arithmetic {
    Binary product, sum, difference, quotient;
    Root squareRoot;
};

const Arithmetic kDecimals{&multiplication, &addition, &real_subtraction,
                           &real_division, &sqrtDigitPairs};
const Arithmetic kFractions{&fr_multiplication, &fr_addition, &fr_subtraction,
                            &fr_division, &simplifySqrt};

// One decomposition. Every text past kMaxStepCellText stops it: radicals and letters are
// carried along as texts, and each column repeats those of the columns before it.
class GramSchmidt {
public:
    GramSchmidt(const KV_Matrix &a, const Arithmetic &op) : q(a.rows, "0"), r(a.rows, "0"), a(a), op(op), n(a.rows) {}

    // The empty text when Q and R were written, else the reason.
    std::string run() {
        for (uint64_t i = 0; i < n; i++)
            if (!column(i)) return why;
        return "";
    }
    KV_Matrix q, r;

private:
    // Column i of Q and of R; false as soon as a text grows too long.
    bool column(uint64_t i) {
        engineStopPoint();
        std::vector<std::string> u(n);
        for (uint64_t m = 0; m < n; m++) u[m] = a.get(m, i);
        for (uint64_t k = 0; k < i; k++) {
            std::string projection = "0";
            for (uint64_t l = 0; l < n; l++)
                if (!apply(op.sum, projection, apply(op.product, a.get(l, i), q.get(l, k)), projection)) return false;
            r.set(k, i, projection);
            for (uint64_t m = 0; m < n; m++)
                if (!apply(op.difference, u[m], apply(op.product, projection, q.get(m, k)), u[m])) return false;
        }
        std::string squaredNorm = "0";
        for (uint64_t l = 0; l < n; l++)
            if (!apply(op.sum, squaredNorm, apply(op.product, u[l], u[l]), squaredNorm)) return false;
        // The digit method reads numbers only: a letter or an i among the cells leaves a norm
        // the decimals cannot write (it was NaN, and NaN went on into every later column).
        const bool noNorm = !isRealOrFraction(squaredNorm) || engine::isNegative(squaredNorm);
        if (&op == &kDecimals && noNorm) {
            why = "error> QR(): column " + std::to_string(i + 1) +
                  " of A has no norm in decimals: its cells are not all real numbers.";
            return false;
        }
        // A norm of zero has no column of Q (dividing by it wrote ∞): the remainder is zero, a
        // dependent column, or its i cells cancel in the sum of squares (1 and i).
        if (!noNorm && isZeroNumber(squaredNorm)) {
            const bool dependent = std::all_of(u.begin(), u.end(), [](const std::string &c) { return isZeroNumber(c); });
            why = dependent ? KV_Matrix::dependentColumnReason(i + 1, false)
                            : "error> QR(): column " + std::to_string(i + 1) +
                                  " of A has no norm: its cells are not all real numbers.";
            return false;
        }
        const std::string norm = op.squareRoot(bn, squaredNorm);
        r.set(i, i, norm);
        std::string cell;
        for (uint64_t m = 0; m < n; m++) {
            if (!apply(op.quotient, u[m], norm, cell)) return false;
            q.set(m, i, cell);
        }
        return true;
    }
    // The engine's members answer a reference to its own result text: copies are taken.
    std::string apply(Binary f, const std::string &x, const std::string &y) {
        std::string value = f(bn, x, y);
        if (value.size() > kMaxStepCellText && !isRealOrFractionLoose(value)) {
            value.clear();
            tooLong = true;
            why = "error> QR(): a cell grows past " + std::to_string(kMaxStepCellText) + " characters.";
        }
        return value;
    }
    bool apply(Binary f, const std::string &x, const std::string &y, std::string &out) {
        if (tooLong) return false;
        out = apply(f, x, y);
        return !tooLong;
    }

    const KV_Matrix &a;
    const Arithmetic &op;
    const uint64_t n;
    MatrixEngine bn;
    bool tooLong = false;
    std::string why;
};

// ---- fractions on number cells: every factor is a rational times one square root ----
//
// The orthogonalised columns u_i = a_i - sum_k (a_i.u_k / s_k) u_k, s_k = u_k.u_k, are
// rational; R(i,i) = sqrt(s_i), Q(m,i) = u_i(m) / sqrt(s_i) and R(k,i) = (a_i.u_k) / sqrt(s_k).
// Carried as texts, the radicals would grow past any bound by the third column.

using value::Rational;

// sqrt(s) = c * sqrt(k): s = p/q gives sqrt(p q) / q, and p q = m^2 k by a brief factorisation
// (a cofactor it cannot split stays inside the root: less simplified, never wrong).
struct Radical {
    Rational c;
    nat::Nat k;
};

Radical squareRoot(const Rational &s) {
    const nat::Nat den = s.denominator();
    nat::Nat pq = nat::mul(s.numerator().magnitude, den);
    ntheory::Factorisation f = ntheory::factorise(pq, ntheory::kBriefEffort);
    std::map<std::string, std::pair<nat::Nat, int>> count;
    for (const auto &[x, k] : f.powers) {
        auto &e = count[nat::to_decimal(x)];
        e.first = x;
        e.second += int(k);
    }
    for (const nat::Nat &x : f.unsplit) {
        auto &e = count[nat::to_decimal(x)];
        e.first = x;
        e.second++;
    }
    nat::Nat outside{1};
    Radical out{Rational{}, nat::Nat{1}};
    for (const auto &[text, e] : count) {
        outside = nat::mul(outside, nat::pow(e.first, uint64_t(e.second / 2)));
        if (e.second % 2) out.k = nat::mul(out.k, e.first);
    }
    out.c = Rational::fraction(value::integerOf(std::move(outside)), den);
    return out;
}

// c * sqrt(k) as text: "3|2", "sqrt(2)", "-2*sqrt(6)|3". Whether '|' binds before or after
// the product, the value is the same.
std::string radicalText(const Rational &c, const nat::Nat &k) {
    if (c.isZero() || nat::is_one(k)) return value::text(c);
    const nat::Nat num = c.numerator().magnitude, den = c.denominator();
    std::string text = c.isNegative() ? "-" : "";
    if (!nat::is_one(num)) text += nat::to_decimal(num) + "*";
    text += "sqrt(" + nat::to_decimal(k) + ")";
    if (!nat::is_one(den)) text += "|" + nat::to_decimal(den);
    return text;
}

Rational dot(const std::vector<Rational> &x, const std::vector<Rational> &y) {
    Rational d;
    for (size_t l = 0; l < x.size(); l++) d = d + x[l] * y[l];
    return d;
}

// How a decomposition on the exact values of number cells ended.
enum class Exact { Written, NoNumbers, Dependent };

// Q and R, or, with them untouched, the cells are no numbers (the cell-by-cell road answers
// those) or a column depends on the earlier ones (its number in `dependent`, from 0).
Exact exactFractions(const KV_Matrix &a, KV_Matrix &Q, KV_Matrix &R, size_t &dependent) {
    const size_t n = a.rows;
    std::vector<Rational> values;
    if (!matrix_exact::parseCells(a.cells, values)) return Exact::NoNumbers;
    std::vector<std::vector<Rational>> u(n, std::vector<Rational>(n));
    std::vector<Radical> norms(n);
    KV_Matrix q(n, "0"), r(n, "0");
    for (size_t i = 0; i < n; i++) {
        std::vector<Rational> column(n);
        for (size_t m = 0; m < n; m++) column[m] = values[m * n + i];
        u[i] = column;
        for (size_t k = 0; k < i; k++) {
            const Rational projection = dot(column, u[k]);
            const Rational scale = projection / dot(u[k], u[k]);
            for (size_t m = 0; m < n; m++) u[i][m] = Rational::minusProduct(u[i][m], scale, u[k][m]);
            // (a_i.u_k) / (c_k sqrt(k_k)) = (a_i.u_k) sqrt(k_k) / (c_k k_k)
            Rational c = projection / (norms[k].c * Rational(value::integerOf(norms[k].k)));
            r.set(k, i, radicalText(c, norms[k].k));
        }
        const Rational squared = dot(u[i], u[i]);
        if (squared.isZero()) {
            dependent = i;
            return Exact::Dependent;
        }
        norms[i] = squareRoot(squared);
        r.set(i, i, radicalText(norms[i].c, norms[i].k));
        // u / (c sqrt(k)) = u sqrt(k) / (c k)
        const Rational divisor = norms[i].c * Rational(value::integerOf(norms[i].k));
        for (size_t m = 0; m < n; m++) q.set(m, i, radicalText(u[i][m] / divisor, norms[i].k));
    }
    Q = std::move(q);
    R = std::move(r);
    return Exact::Written;
}

// ---- decimals on number cells: the exact columns, each factor's cell rounded once ----
//
// The orthogonalised columns u_i and their squared norms s_i are exact rationals, as above.
// R(i,i) = sqrt(s_i) is written as the engine's square root writes it, with the precision's
// decimals; Q(m,i) = u_i(m) / sqrt(s_i) and R(k,i) = (a_i.u_k) / sqrt(s_k) as its division
// writes a quotient: the decimal that is the value itself where one within the precision
// holds it, else rounded half up at the precision. Where the column q_k is written exactly in
// decimals, R(k,i) = a_i.q_k is the sum of products that the decimal arithmetic writes (exact
// then, "4.0"). A dependent column has s_i = 0 and no column of Q: the decomposition stops.

// sign * sqrt(r) for r >= 0 with `decimals` decimals, rounded half up: m = floor(sqrt(r) 10^d),
// and m + 1 when r 10^2d >= (m + 1/2)^2.
std::string roundedRoot(const Rational &r, bool negative, size_t decimals) {
    const nat::Nat den = r.denominator();
    nat::Nat scaled = nat::shift_decimal(r.numerator().magnitude, 2 * decimals), q, rem;
    nat::divmod(scaled, den, q, rem);
    nat::Nat m = nat::root(q, 2);
    nat::Nat twice = nat::add(nat::add(m, m), nat::Nat{1});
    nat::Nat lhs = nat::mul(scaled, nat::Nat{4}), rhs = nat::mul(den, nat::sqr(twice));
    if (nat::compare(lhs, rhs) >= 0) nat::add_small(m, 1);
    std::string text;
    value::appendFixed(text, m, decimals, negative && !nat::is_zero(m));
    return text;
}

// Whether r >= 0 is the square of a rational; its root then in `root`.
bool rationalRoot(const Rational &r, Rational &root) {
    const nat::Nat num = r.numerator().magnitude, den = r.denominator();
    const nat::Nat p = nat::root(num, 2), q = nat::root(den, 2);
    if (nat::compare(nat::sqr(p), num) != 0 || nat::compare(nat::sqr(q), den) != 0) return false;
    root = Rational::fraction(value::integerOf(p), q);
    return true;
}

// x / sqrt(s) for s > 0, as a division writes it.
std::string overRoot(const Rational &x, const Rational &s, size_t decimals) {
    Rational root;
    if (rationalRoot(s, root)) return matrix_exact::decimalText(x / root);
    return roundedRoot(x * x / s, x.isNegative(), decimals);
}

// One decomposition in decimals, from the exact values of the cells.
class DecimalColumns {
public:
    DecimalColumns(const KV_Matrix &a, std::vector<Rational> values)
        : q(a.rows, "0"), r(a.rows, "0"), a(a), n(a.rows), values(std::move(values)), u(n), s(n),
          writtenExactly(n, false), decimals(size_t(std::max(getMatrixPrecision(), 0))),
          plainCells(!matrix_exact::unreadableQuotient(a.cells, false)) {}

    // False at the first column that depends on the ones before it (its number in `dependent`).
    bool run(size_t &dependent) {
        for (size_t i = 0; i < n; i++) {
            engineStopPoint();
            projectOut(i);
            s[i] = dot(u[i], u[i]);
            if (s[i].isZero()) {
                dependent = i;
                return false;
            }
            normalise(i);
        }
        return true;
    }
    KV_Matrix q, r;

private:
    // u_i = a_i less its projections on the earlier u_k, and R(k, i) for k < i.
    void projectOut(size_t i) {
        std::vector<Rational> ai(n);
        for (size_t m = 0; m < n; m++) ai[m] = values[m * n + i];
        u[i] = ai;
        for (size_t k = 0; k < i; k++) {
            const Rational projection = dot(ai, u[k]);
            const Rational scale = projection / s[k];
            for (size_t m = 0; m < n; m++) u[i][m] = Rational::minusProduct(u[i][m], scale, u[k][m]);
            r.set(k, i, writtenExactly[k] && plainCells ? textSum(k, i) : overRoot(projection, s[k], decimals));
        }
    }
    // R(i, i) = sqrt(s_i) and column i of Q, for s_i > 0.
    void normalise(size_t i) {
        r.set(i, i, roundedRoot(s[i], false, decimals));
        Rational root;
        const bool rational = rationalRoot(s[i], root);
        bool exact = rational;
        for (size_t m = 0; m < n; m++) {
            std::string cell;
            if (rational) {
                const Rational v = u[i][m] / root;
                cell = matrix_exact::decimalText(v);
                Rational back;
                exact = exact && value::readQuotient(cell, matrix_exact::kCellBars, back) && back == v;
            } else {
                cell = overRoot(u[i][m], s[i], decimals);
            }
            q.set(m, i, cell);
        }
        writtenExactly[i] = exact;
    }
    // a_i.q_k as the decimal arithmetic writes it from the texts of column k of Q.
    std::string textSum(size_t k, size_t i) {
        std::string sum = "0";
        for (size_t l = 0; l < n; l++) {
            const std::string term = multiplication(bn, a.get(l, i), q.get(l, k));
            sum = addition(bn, sum, term);
        }
        return sum;
    }

    const KV_Matrix &a;
    const size_t n;
    const std::vector<Rational> values;
    std::vector<std::vector<Rational>> u;
    std::vector<Rational> s;
    std::vector<bool> writtenExactly; // column k of Q holds its values exactly
    const size_t decimals;
    const bool plainCells; // cells the decimal arithmetic reads
    MatrixEngine bn;
};

// As exactFractions, in decimals.
Exact exactDecimals(const KV_Matrix &a, KV_Matrix &Q, KV_Matrix &R, size_t &dependent) {
    std::vector<Rational> values;
    if (!matrix_exact::parseCells(a.cells, values)) return Exact::NoNumbers;
    DecimalColumns decomposition(a, std::move(values));
    if (!decomposition.run(dependent)) return Exact::Dependent;
    Q = std::move(decomposition.q);
    R = std::move(decomposition.r);
    return Exact::Written;
}

// The empty text when Q and R were written, else the reason.
std::string gramSchmidt(const KV_Matrix &a, KV_Matrix &Q, KV_Matrix &R, const Arithmetic &op) {
    if (a.rows != a.cols) return "error> QR(): parameter A is not a square matrix!";
    if (a.rows > KV_Matrix::kMaxStepOrder)
        return "error> QR(): the order of A is limited to " + std::to_string(KV_Matrix::kMaxStepOrder) + ".";
    size_t dependent = 0;
    switch (&op == &kFractions ? exactFractions(a, Q, R, dependent) : exactDecimals(a, Q, R, dependent)) {
    case Exact::Written: return "";
    case Exact::Dependent: return KV_Matrix::dependentColumnReason(dependent + 1, false);
    case Exact::NoNumbers: break;
    }
    GramSchmidt decomposition(a, op);
    if (std::string why = decomposition.run(); !why.empty()) return why;
    Q = std::move(decomposition.q);
    R = std::move(decomposition.r);
    return "";
}

}  // namespace

std::string KV_Matrix::QR(KV_Matrix &Q, KV_Matrix &R) const { return gramSchmidt(*this, Q, R, kDecimals); }

std::string KV_Matrix::dependentColumnReason(uint64_t column, bool atPrecision) {
    return "error> QR(): column " + std::to_string(column) + " of A " +
           (column == 1 ? "is zero" : "depends on the ones before it") +
           (atPrecision ? ", to the precision in force" : "") + ": O has no column of its own there.";
}

std::string KV_Matrix::QRFraction(KV_Matrix &Q, KV_Matrix &R) const { return gramSchmidt(*this, Q, R, kFractions); }
