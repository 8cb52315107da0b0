// Fraction-free elimination on integer matrices, and the estimates that choose it over the
// residues (exact.h).
//
// Bareiss's step turns row i, against pivot row k, into (a_kk a_ij - a_ik a_kj) / p, p the
// pivot of the step before: by Sylvester's identity the quotient is exact, and every entry after
// step k is a minor of order k + 1, so the numbers grow no more than the determinant. Taken on
// [B | I] for every row but the pivot's (Gauss-Jordan), the left half ends as d I and the right
// as d B^-1, d the last pivot: the determinant and the adjugate up to the sign of the row
// exchanges.
#include <cmath>
#include <utility>

#include "exact.h"
#include "stop_request.h"
#include "value/integer.h"

namespace matrix_exact {
namespace {

using value::isZero;

bool isOne(const Int &x) { return !x.negative && nat::is_one(x.magnitude); }

// (a d - b c) / e, exact.
Int crossStep(const Int &a, const Int &d, const Int &b, const Int &c, const Int &e) {
    Int x = isZero(b) || isZero(c) ? nat::mul(a, d) : nat::cross_difference(a, d, b, c);
    return isOne(e) || isZero(x) ? x : value::divideExactly(x, e);
}

// The first row from k on with a non-zero entry in column k, or rows when none has one.
size_t pivotRow(const std::vector<Int> &m, size_t rows, size_t width, size_t k) {
    size_t r = k;
    while (r < rows && isZero(m[r * width + k])) r++;
    return r;
}

// ---- the estimates, in nanoseconds of the machine the products' estimates were measured on ----
// An update of one entry modulo a prime in the eliminations.
constexpr double kEliminationNs = 0.3;
// A value's join by the mixed radix: about this times the square of the primes. Past
// wordmod::kTreeJoinPrimes the product tree joins in less, but the estimate is kept: the other
// terms of the residues' cost fall short of it (measured on 1000-digit cells, 5 rows by Bareiss
// take half the time of the residues with the tree's join, 6 rows three quarters).
constexpr double kMixedRadixNs = 2.0;
// An exact division of a (k+1)-minor's numerator by the pivot, against one product of the step.
constexpr double kDivisionProducts = 2.5;

double productNs(double limbs) {
    const size_t l = size_t(std::max(1.0, limbs));
    return nat::detail::choose_ns(l, l, false);
}

}  // namespace

Int bareissDeterminant(std::vector<Int> m, size_t n) {
    bool negative = false;
    Int previous = value::integerOf(1);
    for (size_t k = 0; k < n; k++) {
        engineStopPoint();
        const size_t p = pivotRow(m, n, n, k);
        if (p == n) return Int{};
        if (p != k) {
            for (size_t j = k; j < n; j++) std::swap(m[k * n + j], m[p * n + j]);
            negative = !negative;
        }
        for (size_t i = k + 1; i < n; i++) {
            for (size_t j = k + 1; j < n; j++) {
                engineStopPoint();
                m[i * n + j] = crossStep(m[k * n + k], m[i * n + j], m[i * n + k], m[k * n + j], previous);
            }
        }
        previous = m[k * n + k];
    }
    return negative ? nat::negated(std::move(previous)) : previous;
}

void bareissAdjugate(std::vector<Int> B, size_t n, Int &det, std::vector<Int> &adjugate) {
    const size_t width = 2 * n;
    std::vector<Int> m(n * width);
    for (size_t i = 0; i < n; i++) {
        for (size_t j = 0; j < n; j++) m[i * width + j] = std::move(B[i * n + j]);
        m[i * width + n + i] = value::integerOf(1);
    }
    bool negative = false;
    Int previous = value::integerOf(1);
    for (size_t k = 0; k < n; k++) {
        engineStopPoint();
        const size_t p = pivotRow(m, n, width, k);
        if (p == n) {  // singular: no adjugate from these steps (the callers ask for none)
            det = Int{};
            adjugate.assign(n * n, Int{});
            return;
        }
        if (p != k) {
            for (size_t j = 0; j < width; j++) std::swap(m[k * width + j], m[p * width + j]);
            negative = !negative;
        }
        const Int &pivot = m[k * width + k];
        for (size_t i = 0; i < n; i++) {
            if (i == k) continue;
            Int *row = &m[i * width];
            // the columns of the pivots before: zero but the row's own, which becomes the pivot
            if (i < k) row[i] = pivot;
            for (size_t j = k + 1; j < width; j++) {
                engineStopPoint();
                row[j] = crossStep(pivot, row[j], row[k], m[k * width + j], previous);
            }
            row[k] = Int{};
        }
        previous = pivot;
    }
    // The steps, exchanges included, made [B | I] into [d I | E]: E = d B^-1, and d is the
    // determinant of B with its rows exchanged, det B up to the exchanges' sign.
    adjugate.assign(n * n, Int{});
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            Int &x = m[i * width + n + j];
            adjugate[i * n + j] = negative ? nat::negated(std::move(x)) : std::move(x);
        }
    det = negative ? nat::negated(previous) : previous;
}

bool bareissPays(const std::vector<Int> &B, size_t n, double boundLog2, bool adjugate) {
    if (n <= 1) return true;
    double limbs = 0;
    for (const Int &x : B) limbs += double(x.magnitude.size());
    const double cell = std::max(1.0, limbs / double(B.size()));  // limbs of a cell, on average
    // Bareiss: at step k, (rows) x (columns) entries of k + 2 cells' length, each two products
    // and a division.
    double bareiss = 0;
    for (size_t k = 0; k + 1 < n; k++) {
        const double entries = adjugate ? double(n - 1) * double(2 * n - k - 1) : double(n - k - 1) * double(n - k - 1);
        bareiss += entries * (2 + kDivisionProducts) * productNs(double(k + 1) * cell);
    }
    // Residues: every cell modulo every prime, the eliminations, the joins.
    const double primes = std::max(1.0, (boundLog2 + 9) / kBasisPrimeBits), order = double(n);
    double residues = double(B.size()) * cell * primes * kResidueLimbNs;
    residues += primes * order * order * order * (adjugate ? 1.0 : 1.0 / 3) * kEliminationNs;
    residues += adjugate ? order * order * primes * (primes * kBasisPrimeBits / kJoinLimbBits) * kResidueLimbNs
                         : primes * primes * kMixedRadixNs;
    return bareiss < residues;
}

}  // namespace matrix_exact
