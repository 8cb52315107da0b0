// Exact determinants and adjugates by residues.
//
// The rows of a rational matrix are scaled to integers (row i by the lcm s_i of its
// denominators): A = diag(s)^-1 B, so det A = det B / prod(s) and adj A = adj B diag(s) /
// prod(s). det B and adj B are integers no larger than Hadamard's bound (the product of
// the row lengths); they are found modulo enough primes below 10^9 that the product of
// the primes exceeds twice the bound, and joined by the Chinese remainder theorem. The
// cost is n^3 word operations a prime, against the n^3 long-number operations of an
// elimination whose numbers grow to the size of the answer.
#include "matrix/exact.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "factoring/word_factor.h"
#include "stop_request.h"
#include "text_helpers.h"
#include "value/text.h"

namespace matrix_exact {

using nat::Nat;

namespace {

// The primes below an even ceiling, counting down, found as they are asked for.
uint32_t primeBelow(std::vector<uint32_t> &primes, uint32_t ceiling, size_t k) {
    uint32_t candidate = primes.empty() ? ceiling - 1 : primes.back() - 2;
    while (primes.size() <= k) {
        while (!ntheory::isPrimeWord(candidate)) candidate -= 2;
        primes.push_back(candidate);
        candidate -= 2;
    }
    return primes[k];
}

}  // namespace

uint32_t primeAt(size_t k) {
    static std::vector<uint32_t> primes;
    return primeBelow(primes, kPrimeCeiling, k);
}

uint32_t productPrimeAt(size_t k) {
    static std::vector<uint32_t> primes;
    return primeBelow(primes, kProductPrimeCeiling, k);
}

namespace {

// Integer rows B and the row scales s with A = diag(s)^-1 B.
void scaleRows(const std::vector<Rational> &cells, size_t n, std::vector<Int> &B, std::vector<Nat> &scale) {
    B.assign(n * n, Int{});
    scale.assign(n, Nat{1});
    for (size_t i = 0; i < n; i++) {
        Nat &s = scale[i];
        for (size_t j = 0; j < n; j++) {
            const Rational &c = cells[i * n + j];
            if (c.isInteger()) continue;
            const Nat d = c.denominator();
            s = value::lcmOf(s, d);
        }
        for (size_t j = 0; j < n; j++) {
            const Rational &c = cells[i * n + j];
            Int num = c.numerator();
            if (c.isInteger()) {
                B[i * n + j] = nat::is_one(s) ? std::move(num) : nat::mul(num, s);
                continue;
            }
            B[i * n + j] = nat::mul(num, value::quotientOf(s, c.denominator()));
        }
    }
}

// log2 of Hadamard's bound for det B (the product of the row lengths) and of the
// shortest row; -infinity for a zero row.
double hadamardLog2(const std::vector<Int> &B, size_t n, double &shortestRow) {
    double total = 0;
    shortestRow = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; i++) {
        double top = -std::numeric_limits<double>::infinity();
        std::vector<double> l(n);
        for (size_t j = 0; j < n; j++) top = std::max(top, l[j] = 2 * value::log2Of(B[i * n + j].magnitude));
        if (std::isinf(top)) {
            shortestRow = top;
            return top;
        }
        double sum = 0;
        for (double x : l) sum += std::exp2(x - top);
        double row = (top + std::log2(sum)) / 2;
        total += row;
        shortestRow = std::min(shortestRow, row);
    }
    return total;
}

Residues reduce(const std::vector<Int> &B, uint32_t p) {
    Residues m(B.size());
    for (size_t k = 0; k < B.size(); k++) m[k] = wordmod::residue(B[k], p);
    return m;
}

}  // namespace

uint64_t eliminate(Residues m, size_t n, uint64_t p, Residues *inverse) {
    const Modulus mod(p);
    Residues inv;
    if (inverse) {
        inv.assign(n * n, 0);
        for (size_t i = 0; i < n; i++) inv[i * n + i] = 1;
    }
    uint64_t det = 1, scale = 1;
    for (size_t c = 0; c < n; c++) {
        engineStopPoint();
        size_t piv = c;
        while (piv < n && m[piv * n + c] == 0) piv++;
        if (piv == n) return 0;
        if (piv != c) {
            for (size_t j = 0; j < n; j++) std::swap(m[c * n + j], m[piv * n + j]);
            if (inverse)
                for (size_t j = 0; j < n; j++) std::swap(inv[c * n + j], inv[piv * n + j]);
            det = p - det;
        }
        uint64_t pv = m[c * n + c];
        det = mod(det * pv);
        if (!inverse) {
            // Fraction-free: a row below becomes pv * row - f * pivot row, which scales the
            // determinant by pv; one inverse at the end undoes the scales.
            for (size_t r = c + 1; r < n; r++) {
                uint64_t f = m[r * n + c];
                if (f == 0) continue;
                uint64_t g = p - f;
                for (size_t j = c + 1; j < n; j++) m[r * n + j] = mod(pv * m[r * n + j] + g * m[c * n + j]);
                scale = mod(scale * pv);
            }
            continue;
        }
        uint64_t pinv = mod.inverse(pv);
        for (size_t j = 0; j < n; j++) m[c * n + j] = mod(m[c * n + j] * pinv);
        for (size_t j = 0; j < n; j++) inv[c * n + j] = mod(inv[c * n + j] * pinv);
        for (size_t r = 0; r < n; r++) {
            uint64_t f = m[r * n + c];
            if (r == c || f == 0) continue;
            uint64_t g = p - f;
            for (size_t j = c; j < n; j++) m[r * n + j] = mod(m[r * n + j] + g * m[c * n + j]);
            for (size_t j = 0; j < n; j++) inv[r * n + j] = mod(inv[r * n + j] + g * inv[c * n + j]);
        }
    }
    if (inverse) *inverse = std::move(inv);
    return scale == 1 ? det : mod(det * mod.inverse(scale));
}

namespace {

// Values known modulo primes below 2^30, gathered a prime at a time until the primes
// multiply past a bound and joined once by the mixed radix: word operations only, where a
// join a prime at a time would rewrite every value in limbs at each prime.
class Crt {
public:
    explicit Crt(size_t count) : count(count) {}
    void add(uint32_t p, const Residues &r) {
        primes.push_back(p);
        residues.insert(residues.end(), r.begin(), r.end());
        bits += std::log2(double(p));
    }
    double bits = 0;
    // The signed values in (-M/2, M/2], M the product of the primes, in the order of the residues.
    std::vector<Int> values() const {
        const wordmod::MixedRadix radix(primes);
        std::vector<uint64_t> r(primes.size()), t;
        std::vector<Int> out(count);
        for (size_t v = 0; v < count; v++) {
            engineStopPoint();
            for (size_t k = 0; k < primes.size(); k++) r[k] = residues[k * count + v];
            out[v] = radix.value(r.data(), t);
        }
        return out;
    }

private:
    size_t count;
    std::vector<uint64_t> primes;
    Residues residues; // prime by prime, `count` a prime
};

Int determinantOfIntegers(const std::vector<Int> &B, size_t n, double boundLog2) {
    Crt crt(1);
    for (size_t k = 0; crt.bits < boundLog2 + kBoundSlackBits; k++) {
        uint32_t p = primeAt(k);
        crt.add(p, Residues{eliminate(reduce(B, p), n, p, nullptr)});
    }
    return std::move(crt.values()[0]);
}

Nat product(const std::vector<Nat> &v) {
    Nat r{1};
    for (const Nat &x : v) r = nat::mul(r, x);
    return r;
}

}  // namespace

bool unreadableQuotient(const std::vector<std::string> &cells, bool fractions) {
    for (const std::string &c : cells)
        if (c.find_first_of(fractions ? "/." : "|/") != std::string::npos) return true;
    return false;
}

void slashesToFractions(std::vector<std::string> &cells) {
    for (std::string &cell : cells) {
        Rational v;
        if (cell.find('/') != std::string::npos && value::readQuotient(cell, kCellBars, v)) cell = value::text(v);
    }
}

bool parseCells(const std::vector<std::string> &cells, std::vector<Rational> &values) {
    values.assign(cells.size(), Rational{});
    for (size_t k = 0; k < cells.size(); k++)
        if (!value::readQuotient(cells[k], kCellBars, values[k])) return false;
    return true;
}

bool parseReduced(std::string_view text, Rational &out) {
    if (text.find('/') != std::string_view::npos || !value::readFraction(text, "|", out)) return false;
    return value::text(out) == text;
}

namespace {

// A = diag(s)^-1 B with its integer rows, and Hadamard's bound for B.
struct ScaledRows {
    std::vector<Int> B;
    std::vector<Nat> scale;
    double bound = 0, shortest = 0;  // log2; -infinity for a zero row
};

ScaledRows scaledRows(const std::vector<Rational> &cells, size_t n) {
    ScaledRows m;
    scaleRows(cells, n, m.B, m.scale);
    m.bound = hadamardLog2(m.B, n, m.shortest);
    return m;
}

// adj B, for det B not zero.
std::vector<Int> adjugateOfIntegers(const ScaledRows &m, size_t n) {
    // The entries of adj B are minors of order n - 1: bounded by the product of all row
    // lengths but the shortest.
    double adjBound = m.bound - m.shortest;
    Crt crt(n * n);
    for (size_t k = 0; crt.bits < adjBound + kBoundSlackBits; k++) {
        uint32_t p = primeAt(k);
        Residues inv;
        uint64_t d = eliminate(reduce(m.B, p), n, p, &inv);
        if (d == 0) continue;  // det B is a multiple of p: this prime tells nothing of adj B
        for (uint64_t &x : inv) x = x * d % p;
        crt.add(p, inv);
    }
    return crt.values();
}

}  // namespace

Rational determinant(const std::vector<Rational> &cells, size_t n) {
    if (n == 0) return Rational{};
    const ScaledRows m = scaledRows(cells, n);
    if (std::isinf(m.bound)) return Rational{};
    return Rational::fraction(determinantOfIntegers(m.B, n, m.bound), product(m.scale));
}

// adj A = adj B diag(s) / prod(s)
bool adjugate(const std::vector<Rational> &cells, size_t n, std::vector<Rational> &adj) {
    const ScaledRows m = scaledRows(cells, n);
    if (n == 0 || std::isinf(m.bound) || determinantOfIntegers(m.B, n, m.bound).magnitude.empty()) return false;
    const std::vector<Int> values = adjugateOfIntegers(m, n);
    const Nat total = product(m.scale);
    adj.assign(n * n, Rational{});
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            engineStopPoint();
            adj[i * n + j] = Rational::fraction(nat::mul(values[i * n + j], m.scale[j]), total);
        }
    return true;
}

// A^-1 = adj B diag(s) / det B: one reduction an entry.
bool inverse(const std::vector<Rational> &cells, size_t n, std::vector<Rational> &inv, Rational *detOut) {
    if (n == 1) {
        if (cells[0].isZero()) return false;
        inv.assign(1, cells[0].inverse());
        if (detOut) *detOut = cells[0];
        return true;
    }
    const ScaledRows m = scaledRows(cells, n);
    const Int detB = std::isinf(m.bound) ? Int{} : determinantOfIntegers(m.B, n, m.bound);
    if (detOut) *detOut = Rational::fraction(detB, product(m.scale));
    if (detB.magnitude.empty()) return false;
    const std::vector<Int> values = adjugateOfIntegers(m, n);
    inv.assign(n * n, Rational{});
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            engineStopPoint();
            inv[i * n + j] = Rational::fraction(nat::mul(values[i * n + j], m.scale[j]), detB);
        }
    return true;
}

}  // namespace matrix_exact
