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

#include "number_theory/word_factor.h"
#include "stop_request.h"
#include "text_helpers.h"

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

double log2Of(const Nat &a) {
    if (a.empty()) return -std::numeric_limits<double>::infinity();
    double top = a.back() + (a.size() > 1 ? a[a.size() - 2] / double(nat::BASE) : 0.0);
    return std::log2(top) + double(a.size() - 1) * std::log2(double(nat::BASE));
}

namespace {

// Integer rows B and the row scales s with A = diag(s)^-1 B.
void scaleRows(const std::vector<Rational> &cells, size_t n, std::vector<Int> &B, std::vector<Nat> &scale) {
    B.assign(n * n, Int{});
    scale.assign(n, Nat{1});
    for (size_t i = 0; i < n; i++) {
        Nat &s = scale[i];
        for (size_t j = 0; j < n; j++) {
            const Nat &d = cells[i * n + j].den;
            if (nat::is_one(d)) continue;
            Nat g = nat::gcd(s, d), q, r;
            nat::divmod(d, g, q, r);
            s = nat::mul(s, q);
        }
        for (size_t j = 0; j < n; j++) {
            const Rational &c = cells[i * n + j];
            Nat q = s, r;
            if (!nat::is_one(c.den)) nat::divmod(s, c.den, q, r);
            B[i * n + j] = Int{nat::is_one(q) ? c.num : nat::mul(c.num, q), c.negative && !c.num.empty()};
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
        for (size_t j = 0; j < n; j++) top = std::max(top, l[j] = 2 * log2Of(B[i * n + j].magnitude));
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

Rational overDenominator(Int a, Nat den) {
    Rational r;
    r.num = std::move(a.magnitude);
    r.den = std::move(den);
    r.negative = a.negative && !r.num.empty();
    return r;
}

}  // namespace

bool parseRational(std::string_view t, bool fractions, Rational &out) {
    bool negative = !t.empty() && t[0] == '-';
    if (negative) t.remove_prefix(1);
    size_t bar = fractions ? t.find_first_of("|/") : std::string_view::npos;
    std::string_view num = t.substr(0, bar), den = bar == std::string_view::npos ? "1" : t.substr(bar + 1);
    auto digits = [](std::string_view s) {
        return !s.empty() && isAllDigits(s);
    };
    if (!digits(num) || !digits(den)) return false;
    out.den = nat::from_decimal(den);
    if (out.den.empty()) return false;
    out.num = nat::from_decimal(num);
    out.negative = negative && !out.num.empty();
    return true;
}

namespace {

// An optionally signed integer or decimal: its digits over a power of ten.
bool parseDecimal(std::string_view t, Rational &out) {
    bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
    size_t point = t.find('.');
    std::string_view whole = t.substr(0, point), part = point == std::string_view::npos ? "" : t.substr(point + 1);
    if (whole.empty() && part.empty()) return false;
    if ((!whole.empty() && !isAllDigits(whole)) || (!part.empty() && !isAllDigits(part))) return false;
    out.num = nat::from_decimal(std::string(whole) + std::string(part));
    out.den = nat::from_decimal("1" + std::string(part.size(), '0'));
    out.negative = negative && !out.num.empty();
    return true;
}

}  // namespace


bool unreadableQuotient(const std::vector<std::string> &cells, bool fractions) {
    for (const std::string &c : cells)
        if (c.find_first_of(fractions ? "/." : "|/") != std::string::npos) return true;
    return false;
}

void slashesToFractions(std::vector<std::string> &cells) {
    for (std::string &cell : cells) {
        Rational value;
        if (cell.find('/') != std::string::npos && parseCell(cell, value)) cell = rationalText(value);
    }
}

bool parseCell(std::string_view text, Rational &out) {
    size_t bar = text.find_first_of("|/");
    if (bar == std::string_view::npos) return parseDecimal(text, out);
    Rational n, d;
    if (!parseDecimal(text.substr(0, bar), n) || !parseDecimal(text.substr(bar + 1), d) || d.num.empty())
        return false;
    out = quotient(n, d);
    return true;
}

bool parseCells(const std::vector<std::string> &cells, std::vector<Rational> &values) {
    values.assign(cells.size(), Rational{});
    for (size_t k = 0; k < cells.size(); k++)
        if (!parseCell(cells[k], values[k])) return false;
    return true;
}

Rational negated(Rational r) {
    r.negative = !r.negative && !r.num.empty();
    return r;
}

bool isZero(const Rational &r) { return r.num.empty(); }

namespace {

// The reduced numerator and denominator.
void reduced(const Rational &r, Nat &p, Nat &q) {
    uint64_t a, b;
    if (nat::to_u64(r.num, a) && nat::to_u64(r.den, b)) {  // the common case, in machine words
        uint64_t g = std::gcd(a, b);
        p = nat::from_u64(a / g);
        q = nat::from_u64(b / g);
        return;
    }
    if (nat::is_one(r.den)) {
        p = r.num;
        q = r.den;
        return;
    }
    Nat g = nat::gcd(r.num, r.den), rem;
    nat::divmod(r.num, g, p, rem);
    nat::divmod(r.den, g, q, rem);
}

}  // namespace

std::string rationalText(const Rational &r) {
    if (r.num.empty()) return "0";
    Nat p, q;
    reduced(r, p, q);
    std::string text = r.negative ? "-" : "";
    nat::append_decimal(p, text);
    if (nat::is_one(q)) return text;
    text += '|';
    nat::append_decimal(q, text);
    return text;
}

Rational normalized(const Rational &r) {
    Rational n;
    if (r.num.empty()) return n;
    reduced(r, n.num, n.den);
    n.negative = r.negative;
    return n;
}

Rational quotient(const Rational &a, const Rational &b) {
    Rational r;
    r.num = nat::mul(a.num, b.den);
    r.den = nat::mul(a.den, b.num);
    r.negative = (a.negative != b.negative) && !r.num.empty();
    return r;
}

Rational sum(const Rational &a, const Rational &b) {
    Nat x = nat::mul(a.num, b.den), y = nat::mul(b.num, a.den);
    Rational r;
    r.den = nat::mul(a.den, b.den);
    if (a.negative == b.negative) {
        r.num = nat::add(x, y);
        r.negative = a.negative;
    } else if (nat::compare(x, y) >= 0) {
        r.num = nat::sub(x, y);
        r.negative = a.negative;
    } else {
        r.num = nat::sub(y, x);
        r.negative = b.negative;
    }
    r.negative = r.negative && !r.num.empty();
    return r;
}

Rational product(const Rational &a, const Rational &b) {
    Rational r;
    r.num = nat::mul(a.num, b.num);
    r.den = nat::mul(a.den, b.den);
    r.negative = (a.negative != b.negative) && !r.num.empty();
    return r;
}

bool parseReduced(std::string_view text, Rational &out) {
    if (text.find('/') != std::string_view::npos || !parseRational(text, true, out)) return false;
    return rationalText(out) == text;
}

Rational determinant(const std::vector<Rational> &cells, size_t n) {
    if (n == 0) return Rational{};
    std::vector<Int> B;
    std::vector<Nat> scale;
    scaleRows(cells, n, B, scale);
    double shortest;
    double bound = hadamardLog2(B, n, shortest);
    if (std::isinf(bound)) return Rational{};
    return overDenominator(determinantOfIntegers(B, n, bound), product(scale));
}

bool adjugate(const std::vector<Rational> &cells, size_t n, std::vector<Rational> &adj) {
    std::vector<Int> B;
    std::vector<Nat> scale;
    scaleRows(cells, n, B, scale);
    double shortest;
    double bound = hadamardLog2(B, n, shortest);
    if (n == 0 || std::isinf(bound) || determinantOfIntegers(B, n, bound).magnitude.empty()) return false;
    // The entries of adj B are minors of order n - 1: bounded by the product of all row
    // lengths but the shortest.
    double adjBound = bound - shortest;
    Crt crt(n * n);
    for (size_t k = 0; crt.bits < adjBound + kBoundSlackBits; k++) {
        uint32_t p = primeAt(k);
        Residues inv;
        uint64_t d = eliminate(reduce(B, p), n, p, &inv);
        if (d == 0) continue;  // det B is a multiple of p: this prime tells nothing of adj B
        for (uint64_t &x : inv) x = x * d % p;
        crt.add(p, inv);
    }
    Nat total = product(scale);
    std::vector<Int> values = crt.values();
    adj.assign(n * n, Rational{});
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            engineStopPoint();
            Int v = std::move(values[i * n + j]);
            v.magnitude = nat::mul(v.magnitude, scale[j]);
            adj[i * n + j] = overDenominator(std::move(v), total);
        }
    return true;
}

bool inverse(const std::vector<Rational> &cells, size_t n, std::vector<Rational> &inv, Rational *detOut) {
    if (n == 1) {
        if (cells[0].num.empty()) return false;
        inv.assign(1, normalized(quotient(Rational{Nat{1}}, cells[0])));
        if (detOut) *detOut = normalized(cells[0]);
        return true;
    }
    Rational det = determinant(cells, n);
    if (detOut) *detOut = normalized(det);
    if (det.num.empty() || !adjugate(cells, n, inv)) return false;
    for (Rational &x : inv) {
        engineStopPoint();
        x = normalized(quotient(x, det));
    }
    return true;
}

}  // namespace matrix_exact
