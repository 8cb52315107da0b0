// The exact road of one-variable polynomial arithmetic (see exact_kernel.h).
#include "exact_kernel.h"

#include "exact_internal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <tuple>
#include <string>

#include "engine/engine.h"
#include "polynomial/coefficients.h"
#include "value/text.h"
#include "modular_remainders.h"
#include "number_theory/number_theory.h"
#include "stop_request.h"
#include "tools.h"

namespace polyn::exact {

using nat::Nat;

namespace detail {

namespace {
thread_local double workDone = 0;
}  // namespace

void countWork(double work) { workDone += work; }

double log10Of(const Nat &n) {
    if (n.empty()) return 0;
    size_t s = n.size();
    double top = double(n[s - 1]) + (s > 1 ? double(n[s - 2]) / 1e9 : 0.0);
    return 9.0 * double(s - 1) + std::log10(top);
}

// It grows with the length and then with the two top limbs, so one logarithm, of the largest
// by that order, gives the largest.
double maxLog10(const std::vector<Term> &terms) {
    auto key = [](const Nat &n) {
        auto top = [&n](size_t k) { return n.size() > k ? n[n.size() - 1 - k] : nat::Limb(0); };
        return std::tuple(n.size(), top(0), top(1));
    };
    const Nat *largest = nullptr;
    for (const Term &t : terms)
        if (!largest || key(t.value.magnitude) > key(*largest)) largest = &t.value.magnitude;
    return largest ? log10Of(*largest) : 0;
}

size_t maxLimbs(const std::vector<Term> &terms) {
    size_t m = 0;
    for (const Term &t : terms) m = std::max(m, t.value.magnitude.size());
    return m;
}

uint64_t span(const std::vector<Term> &terms) {
    return uint64_t(terms.front().exponent) - uint64_t(terms.back().exponent);
}

// Limb products the gcds that reduce the fractions of one result may take.
constexpr double kMaxFractionWork = 1e9;

bool fitsResult(double terms, double digits, double denominatorDigits) {
    if (digits > kMaxCoefficientDigits || terms * digits > kMaxResultDigits) return false;
    if (denominatorDigits < 1) return true;
    const double fraction = digits + denominatorDigits, limbs = fraction / nat::LIMB_DIGITS;
    return fraction <= engine::kMaxExactFractionDigits && terms * limbs * limbs <= kMaxFractionWork;
}

void reduceContent(QPoly &p) {
    if (nat::is_one(p.denominator)) return;
    Nat g = p.denominator;
    for (const Term &t : p.terms) {
        g = nat::gcd(g, t.value.magnitude);
        if (nat::is_one(g)) return;
    }
    Nat q, r;
    for (Term &t : p.terms) {
        nat::divmod(t.value.magnitude, g, q, r);
        t.value.magnitude.swap(q);
    }
    nat::divmod(p.denominator, g, q, r);
    p.denominator.swap(q);
}

Nat content(const std::vector<Term> &terms) {
    uint64_t small = 0;
    size_t k = 0;
    for (; k < terms.size() && terms[k].value.magnitude.size() <= 1 && small != 1; k++)
        small = std::gcd(small, uint64_t(terms[k].value.magnitude.empty() ? 0 : terms[k].value.magnitude[0]));
    Nat g = small ? nat::from_u64(small) : Nat{};
    for (; k < terms.size() && !nat::is_one(g); k++) g = nat::gcd(std::move(g), terms[k].value.magnitude);
    return g;
}

}  // namespace detail

namespace {

using namespace detail;

// ---- signed integers on limb naturals ----

bool isUnit(const Int &x) { return nat::is_one(x.magnitude); }

using nat::make_int;
using nat::negated;

// a / d where d divides a.
Int divideExactly(const Int &a, const Int &d) {
    Nat q, r;
    nat::divmod(a.magnitude, d.magnitude, q, r);
    return make_int(std::move(q), a.negative != d.negative);
}

Int powerOf(const Int &b, uint64_t e) { return make_int(nat::pow(b.magnitude, e), b.negative && (e & 1)); }

// ---- texts ----

using value::gcdOf;
using value::quotientOf;

// num/den (den positive) in lowest terms, as the fraction arithmetic writes it.
std::string fractionText(const Int &num, const Nat &den) { return value::text(value::Rational::fraction(num, den)); }

// ---- sizes and work ----

// Limb products (schoolbook count) an exact division or gcd may still spend.
struct Budget {
    double left = kMaxExactWork;
    bool spend(const Nat &a, const Nat &b) {
        const double work = double(std::max<size_t>(a.size(), 1)) * double(std::max<size_t>(b.size(), 1));
        countWork(work);
        left -= work;
        return left >= 0;
    }
};

// ---- powers ----

// Powers of bases with this many terms or fewer (and dense exponents) take the recurrence.
constexpr size_t kMaxRecurrenceTerms = 8;

// x * v for a machine integer v.
Int timesSmall(const Int &x, int64_t v) {
    uint64_t m = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    Int r;
    if (m < nat::BASE) {
        r.magnitude = x.magnitude;
        nat::mul_small(r.magnitude, nat::Limb(m));
        nat::normalize(r.magnitude);
    } else {
        r.magnitude = nat::mul(x.magnitude, nat::from_u64(m));
    }
    r.negative = !r.magnitude.empty() && (x.negative != (v < 0));
    return r;
}

// out = x * c * f, in out's own storage when c and f are short (the usual case: the
// coefficients of a small base and the factors of the recurrence).
void scaledInto(Int &out, const Int &x, const Int &c, int64_t f) {
    const uint64_t m = f < 0 ? uint64_t(0) - uint64_t(f) : uint64_t(f);
    if (c.magnitude.size() != 1 || m >= nat::BASE) {
        out = timesSmall(mul(x, c), f);
        return;
    }
    out.magnitude = x.magnitude;
    const uint64_t both = uint64_t(c.magnitude[0]) * m;
    if (both < nat::BASE) {
        nat::mul_small(out.magnitude, nat::Limb(both));
    } else {
        nat::mul_small(out.magnitude, c.magnitude[0]);
        nat::mul_small(out.magnitude, nat::Limb(m));
    }
    out.negative = !out.magnitude.empty() && (x.negative != c.negative) != (f < 0);
}

// q = p^n coefficient by coefficient (J. C. P. Miller's recurrence, from p q' = n p' q):
// with p = sum p_i x^i, p_0 not zero, k p_0 q_k = sum_{i>=1} ((n+1) i - k) p_i q_(k-i),
// each division exact. A base of few terms costs a few short products per coefficient
// instead of long products of the whole polynomial; with short p_i the products and the
// division are single-limb passes.
QPoly powerByRecurrence(const QPoly &a, int32_t n) {
    const int64_t low = a.terms.back().exponent;
    std::vector<std::pair<int64_t, const Int *>> p;  // (exponent above the lowest, coefficient), ascending
    for (auto it = a.terms.rbegin(); it != a.terms.rend(); ++it)
        p.push_back({int64_t(uint64_t(it->exponent) - uint64_t(low)), &it->value});
    const Int &p0 = *p.front().second;
    const int64_t top = p.back().first * n;
    std::vector<Int> q(size_t(top) + 1);
    q[0] = powerOf(p0, uint64_t(n));
    Int sum, term;
    for (int64_t k = 1; k <= top; k++) {
        engineStopPoint();
        sum.magnitude.clear();
        sum.negative = false;
        for (size_t j = 1; j < p.size() && p[j].first <= k; j++) {
            const int64_t factor = (int64_t(n) + 1) * p[j].first - k;
            const Int &previous = q[size_t(k - p[j].first)];
            if (factor == 0 || isZero(previous)) continue;
            scaledInto(term, previous, *p[j].second, factor);
            if (isZero(sum)) std::swap(sum, term);
            else sum = add(sum, term);
        }
        if (isZero(sum)) continue;
        const uint64_t divisor = uint64_t(k) * (p0.magnitude.size() == 1 ? p0.magnitude[0] : nat::BASE);
        if (divisor < nat::BASE) {
            Int &out = q[size_t(k)];
            nat::divmod_small(sum.magnitude, nat::Limb(divisor), out.magnitude);
            out.negative = !out.magnitude.empty() && sum.negative != p0.negative;
        } else {
            q[size_t(k)] = divideExactly(sum, timesSmall(p0, k));
        }
    }
    QPoly r;
    r.denominator = nat::pow(a.denominator, uint64_t(n));
    for (int64_t k = top; k >= 0; k--)
        if (!isZero(q[size_t(k)])) r.terms.push_back({low * n + k, std::move(q[size_t(k)])});
    reduceContent(r);
    return r;
}

// ---- division ----

// lc*R - t*x^shift*B, the leading terms cancelling; lc of one costs no products.
bool cancelLeading(std::vector<Term> &r, const Int &lc, const Int &t, int64_t shift, const std::vector<Term> &b,
                   Budget &budget) {
    const bool scaled = !isUnit(lc);
    std::vector<Term> out;
    out.reserve(r.size() + b.size());
    size_t i = 0, j = 0;
    auto scaledR = [&](const Int &v) {
        if (scaled && !budget.spend(lc.magnitude, v.magnitude)) return Int{};
        return scaled ? mul(lc, v) : lc.negative ? negated(v) : v;
    };
    auto productB = [&](const Int &v) {
        budget.spend(t.magnitude, v.magnitude);
        return negated(mul(t, v));
    };
    while (i < r.size() || j < b.size()) {
        int64_t er = i < r.size() ? r[i].exponent : INT64_MIN;
        int64_t eb = j < b.size() ? b[j].exponent + shift : INT64_MIN;
        Term n;
        if (i < r.size() && (j >= b.size() || er > eb)) {
            n = {er, scaledR(r[i++].value)};
        } else if (i >= r.size() || eb > er) {
            n = {eb, productB(b[j++].value)};
        } else {
            n = {er, add(scaledR(r[i++].value), productB(b[j++].value))};
        }
        if (budget.left < 0) return false;
        if (!isZero(n.value)) out.push_back(std::move(n));
    }
    r.swap(out);
    return true;
}

// ---- the gcd: Euclidean remainders as scalar times integer polynomial ----

// An integer polynomial times a rational scalar.
struct ScaledPolynomial {
    std::vector<Term> p;  // no terms: zero
    value::Rational scalar;
};

// s * a / b (b positive): the product of rationals in lowest terms takes the gcds of the
// cross pairs only, each pairing the long scalar with a short factor.
void scaleBy(ScaledPolynomial &s, const Int &a, const Nat &b, Budget &budget) {
    Nat s1, s2;
    budget.spend(s.scalar.numeratorMagnitude(s1), b);
    budget.spend(s.scalar.denominatorMagnitude(s2), a.magnitude);
    s.scalar = s.scalar * value::Rational::fraction(a, b);
}

// Each coefficient num * p / den: num and den share nothing, so only p and den can.
poly *scaledToList(const ScaledPolynomial &s, Budget &budget) {
    if (s.p.empty()) return new_term("0", 0);
    const Int scalarNum = s.scalar.numerator();
    const Nat scalarDen = s.scalar.denominator();
    for (const Term &t : s.p) budget.spend(t.value.magnitude, scalarDen);
    if (budget.left < 0) return nullptr;
    poly *handle = nullptr, *last = nullptr;
    TermsFreedOnUnwind unfinished(handle);
    for (const Term &t : s.p) {
        engineStopPoint();
        Nat g = nat::is_one(scalarDen) ? scalarDen : gcdOf(t.value.magnitude, scalarDen);
        Int num = mul(scalarNum, make_int(quotientOf(t.value.magnitude, g), t.value.negative));
        Nat den = quotientOf(scalarDen, g);
        std::string text = nat::to_decimal(num);
        if (!nat::is_one(den)) text += "|" + nat::to_decimal(den);
        append_term(handle, last, new_term(text, t.exponent), false);
    }
    return handle;
}

// The primitive remainder sequence: remainder k+1 is prem(A, B) divided by its content, the
// scalars keeping each one equal to the Euclidean remainder over the rationals. Its members are
// the primitive parts of the subresultants, never longer than those, and the steps need no
// powers of the subresultants' scalars: a step whose degrees fall by many (as sparse operands'
// do) took the power of its scalar to that many over the integers, and divided it away.
Status remainder(const ScaledPolynomial &a, const ScaledPolynomial &b, ScaledPolynomial &r, Budget &budget) {
    const int64_t degA = a.p.front().exponent, degB = b.p.front().exponent;
    if (degB == 0) {  // a constant divisor leaves nothing
        r.p.clear();
        return Status::ok;
    }
    if (degA < degB) {  // only before the first division: the operands swap
        r = a;
        return Status::ok;
    }
    const uint64_t delta = uint64_t(degA) - uint64_t(degB);
    const Int lc = b.p.front().value;
    if (double(delta + 1) * double(lc.magnitude.size()) * double(lc.magnitude.size()) > budget.left)
        return Status::tooBig;
    std::vector<Term> rest = a.p;
    uint64_t steps = 0;
    while (!rest.empty() && rest.front().exponent >= degB) {
        if (++steps > uint64_t(kMaxQuotientTerms)) return Status::tooBig;
        engineStopPoint();
        const Int t = rest.front().value;
        if (!cancelLeading(rest, lc, t, rest.front().exponent - degB, b.p, budget)) return Status::tooBig;
    }
    if (rest.empty()) {
        r.p.clear();
        return Status::ok;
    }
    // The steps left lc^steps a - Q b, of degree below b's: the remainder over the rationals is
    // that over lc^steps, however many places the sparse steps skipped.
    Nat content = detail::content(rest);
    for (const Term &t : rest) budget.spend(t.value.magnitude, content);
    if (budget.left < 0) return Status::tooBig;
    if (!nat::is_one(content))
        for (Term &t : rest) t.value = make_int(quotientOf(t.value.magnitude, content), t.value.negative);
    Int lcPower = powerOf(lc, steps);
    r.p.swap(rest);
    r.scalar = a.scalar;
    scaleBy(r, make_int(std::move(content), lcPower.negative), lcPower.magnitude, budget);
    if (budget.left < 0) return Status::tooBig;
    return Status::ok;
}

// The handle of the remainder is the constant 1.
bool isOneRemainder(const ScaledPolynomial &r) {
    const Term &lead = r.p.front();
    if (lead.exponent != 0) return false;
    return r.scalar * value::Rational(lead.value) == value::Rational(int64_t(1));
}

// The product of many factors, by halves, so that long factors meet long ones.
Nat productOf(const std::vector<Nat> &factors, size_t from, size_t to) {
    if (to - from == 0) return Nat{1};
    if (to - from == 1) return factors[from];
    const size_t middle = from + (to - from) / 2;
    return nat::mul(productOf(factors, from, middle), productOf(factors, middle, to));
}

// n modulo each of factors[from, to), into the same places of `out`: modulo the products of
// the two halves first, each remainder then shorter than the half it goes down to.
void remaindersOf(const Nat &n, const std::vector<Nat> &factors, size_t from, size_t to, std::vector<Nat> &out) {
    engineStopPoint();
    Nat q;
    if (to - from == 1) {
        nat::divmod(n, factors[from], q, out[from]);
        return;
    }
    const size_t middle = from + (to - from) / 2;
    for (auto [lo, hi] : {std::pair{from, middle}, std::pair{middle, to}}) {
        Nat r;
        nat::divmod(n, productOf(factors, lo, hi), q, r);
        remaindersOf(r, factors, lo, hi, out);
    }
}

// Limbs of the scalar of the last remainder, above and below, whose reduction may be taken:
// about half a second.
constexpr double kMaxScalarLimbs = 20000;

// Whether an answer is refused from lower bounds of the digits of the numerator and the
// denominator, in lowest terms, of the last remainder's scalar times any of its coefficients.
using ScalarBound = std::function<bool(double numeratorDigits, double denominatorDigits)>;

// The last Euclidean remainder from the subresultant sequence of x's and y's integer
// polynomials, taken from its images (modular_remainders.h). Remainder k+1 is remainder
// k-1's scalar times g h^delta / lc^(delta+1) times member k+1, as in `remainder` above, so
// the scalar of the last one is a product of such factors along every second step. No
// answer when the images would cost too much: the integer steps may still fit, sparse
// lists above all. With `refusedBySize`, tooBig where it refuses the scalar, before the scalar is
// brought to lowest terms.
std::optional<Status> gcdByImages(const ScaledPolynomial &x, const ScaledPolynomial &y, ScaledPolynomial &result,
                                  const ScalarBound *refusedBySize) {
    SubresultantSequence sequence;
    if (subresultantSequence(x.p, y.p, sequence) != Status::ok) return std::nullopt;
    const size_t last = sequence.degrees.size() - 1;
    Int g = make_int(Nat{1}, false), h = make_int(Nat{1}, false);
    std::vector<Nat> above, below;
    bool negative = false;
    double limbsAbove = 0, limbsBelow = 0;
    for (size_t i = 1; i < last; i++) {
        const uint64_t delta = uint64_t(sequence.degrees[i - 1] - sequence.degrees[i]);
        const Int &lc = sequence.leading[i];
        if ((last - i) % 2 == 1) {  // the factor that gives member i+1, on the way to the last
            Int beta = delta == 0 ? g : mul(g, powerOf(h, delta));
            Int lcPower = powerOf(lc, delta + 1);
            negative = negative != (beta.negative != lcPower.negative);
            countWork(double(beta.magnitude.size()) * double(lcPower.magnitude.size()));
            limbsAbove += double(beta.magnitude.size());
            limbsBelow += double(lcPower.magnitude.size());
            if (std::max(limbsAbove, limbsBelow) > kMaxScalarLimbs) return Status::tooBig;
            above.push_back(std::move(beta.magnitude));
            below.push_back(std::move(lcPower.magnitude));
        }
        g = lc;
        if (delta == 1) h = lc;
        else if (delta > 1) h = divideExactly(powerOf(lc, delta), powerOf(h, delta - 1));
    }
    const ScaledPolynomial &start = last % 2 == 0 ? x : y;
    const Int startNum = start.scalar.numerator();
    above.push_back(startNum.magnitude);
    below.push_back(start.scalar.denominator());
    // Lowest terms: the numerator shares with each factor below what it shares with that
    // factor's gcd with the numerator as it was, found from the numerator's remainder modulo the
    // factor, a gcd of short numbers. Those remainders come from a tree of the factors'
    // products, so that the long numerator meets long divisors only: taken one factor at a
    // time, each cost the product of the two lengths, and a gcd of the two long products the
    // square of their length. The numerator is then divided by the short common parts alone.
    Nat num = productOf(above, 0, above.size());
    countWork(limbsAbove * std::log2(double(below.size()) + 1));
    std::vector<Nat> shared(below.size());
    remaindersOf(num, below, 0, below.size(), shared);
    double sharedDigits = 0, belowDigits = 0;
    for (size_t k = 0; k < below.size(); k++) {
        shared[k] = gcdOf(shared[k], below[k]);
        sharedDigits += log10Of(shared[k]);
        belowDigits += log10Of(below[k]);
    }
    // The whole common part divides the product of those parts; a coefficient of the last
    // member may cancel no more than its own digits.
    const double lastDigits = maxLog10(sequence.last) + 1;
    if (refusedBySize && (*refusedBySize)(log10Of(num) - sharedDigits - lastDigits, belowDigits - sharedDigits - lastDigits))
        return Status::tooBig;
    for (size_t k = 0; k < below.size(); k++) {
        if (nat::is_one(shared[k])) continue;
        const Nat common = gcdOf(num, shared[k]);
        if (nat::is_one(common)) continue;
        num = quotientOf(num, common);
        below[k] = quotientOf(below[k], common);
    }
    result = ScaledPolynomial{std::move(sequence.last),
                              value::Rational::coprimeFraction(make_int(std::move(num), negative != startNum.negative),
                                                               productOf(below, 0, below.size()))};
    return Status::ok;
}

bool hasNoNegativeExponent(const std::vector<Term> &p) { return p.back().exponent >= 0; }

// ---- division read from the top ----
//
// Long division of integer polynomials A by B, m = deg A - deg B, L the leading coefficient of
// B, read from the leading terms down: with A'_i and B'_i the coefficients i places below the
// leading ones, the quotient's coefficient k places below its leading one is P_k / L^(k+1),
// where the integers P_k satisfy P_k + sum_(i>=1) F_i P_(k-i) = A'_k L^k with F_i = B'_i L^(i-1):
// the steps of the long division with every denominator taken out. P is the series A'(Lu) / F(u)
// to m + 1 terms: a divisor of few terms gives it term by term, a longer one by Newton's inverse
// of F and one long product. Each step of the schoolbook division would instead rewrite the
// whole remainder.

// Divisors with this many terms below the leading one or fewer take the recurrence.
constexpr size_t kMaxRecurrenceDivisorTerms = 16;

// The integer series c_0 + c_1 u + ... as a polynomial in u (zeros left out); c is moved from.
QPoly seriesOf(std::vector<Int> &c) {
    QPoly s{{}, Nat{1}};
    for (size_t i = c.size(); i-- > 0;)
        if (!isZero(c[i])) s.terms.push_back({int64_t(i), std::move(c[i])});
    return s;
}

// 1 / f to n terms (f of constant term 1) by Newton's steps t - t (f t - 1), each of which
// doubles the terms that are right.
Status inverseSeries(const QPoly &f, int64_t n, QPoly &t) {
    t = QPoly{{{0, make_int(Nat{1}, false)}}, Nat{1}};
    for (int64_t k = 1; k < n;) {
        engineStopPoint();
        const int64_t next = k > n / 2 ? n : 2 * k;
        QPoly e, c;
        if (Status s = productBelow(f, t, next, e); s != Status::ok) return s;
        e.terms.pop_back();  // f t is 1 and terms from u^k on
        if (Status s = productBelow(t, e, next, c); s != Status::ok) return s;
        add(std::move(t), c, true, t);
        k = next;
    }
    return Status::ok;
}

// P_k = A''_k - sum F_i P_(k-i) over the terms (i, F_i) of F below its 1.
std::vector<Int> quotientByRecurrence(std::vector<Int> &a, const std::vector<std::pair<size_t, Int>> &f) {
    std::vector<Int> p(a.size());
    for (size_t k = 0; k < a.size(); k++) {
        engineStopPoint();
        Int sum = std::move(a[k]);
        for (const auto &[i, c] : f)
            if (i <= k && !isZero(p[k - i])) sum = add(sum, negated(mul(c, p[k - i])));
        p[k] = std::move(sum);
    }
    return p;
}

// The terms from..from+count-1 of a dense series, at exponents 0..count-1.
QPoly window(const std::vector<Int> &c, size_t from, size_t count) {
    QPoly w{{}, Nat{1}};
    for (size_t j = count; j-- > 0;)
        if (!isZero(c[from + j])) w.terms.push_back({int64_t(j), c[from + j]});
    return w;
}

// P in blocks of s = min(m + 1, r) coefficients, r the highest i of F: each block is the window
// of A'' less what the blocks before it reach into it through F, times the inverse of F to s
// terms. The inverse and the products stay as long as the divisor however long the quotient.
Status quotientByBlocks(const std::vector<Int> &a, const std::vector<std::pair<size_t, Int>> &f, std::vector<Int> &p) {
    const size_t n = a.size(), r = f.back().first, s = std::min(n, r);
    std::vector<Int> head(s);
    head[0] = make_int(Nat{1}, false);
    QPoly tail{{}, Nat{1}}, inverse;
    for (auto it = f.rbegin(); it != f.rend(); ++it) {
        tail.terms.push_back({int64_t(it->first), it->second});
        if (it->first < s) head[it->first] = it->second;
    }
    if (Status st = inverseSeries(seriesOf(head), int64_t(s), inverse); st != Status::ok) return st;
    p.assign(n, Int{});
    for (size_t k0 = 0; k0 < n; k0 += s) {
        engineStopPoint();
        const size_t count = std::min(s, n - k0);
        QPoly w = window(a, k0, count), block;
        if (k0 > 0) {
            // F times the r coefficients before the block, at the block's places
            const size_t from = k0 > r ? k0 - r : 0, shift = k0 - from;
            QPoly reach;
            if (Status st = productBelow(tail, window(p, from, shift), int64_t(shift + count), reach); st != Status::ok)
                return st;
            reach.terms.erase(std::find_if(reach.terms.begin(), reach.terms.end(),
                                           [shift](const Term &t) { return t.exponent < int64_t(shift); }),
                              reach.terms.end());
            for (Term &t : reach.terms) t.exponent -= int64_t(shift);
            add(std::move(w), reach, true, w);
        }
        if (Status st = productBelow(w, inverse, int64_t(count), block); st != Status::ok) return st;
        for (Term &t : block.terms) p[k0 + size_t(t.exponent)] = std::move(t.value);
    }
    return Status::ok;
}

// Whether the division reads its quotient from the top: a divisor above degree 0, and a
// quotient of one slot an exponent that costs no more than the operands' own terms.
bool divisionFromTop(const std::vector<Term> &a, const std::vector<Term> &b) {
    const int64_t degB = b.front().exponent;
    if (degB < 1 || a.front().exponent < degB) return false;
    const double slots = double(uint64_t(a.front().exponent) - uint64_t(degB)) + 1;
    return slots <= 4 * double(a.size() + b.size()) + 64;
}

// The terms num_k / den_k in lowest terms, after a check of their sizes: `largest` bounds the
// numerators and `denominator` the denominators.
Status termsOf(std::vector<std::pair<int64_t, Int>> &terms, const std::vector<Nat> &denominators, double largest,
               double denominator, poly *&list) {
    list = nullptr;
    if (!fitsResult(double(terms.size()), largest, denominator)) return Status::tooBig;
    poly *last = nullptr;
    TermsFreedOnUnwind unfinished(list);
    for (size_t k = 0; k < terms.size(); k++) {
        engineStopPoint();
        append_term(list, last, new_term(fractionText(terms[k].second, denominators[k]), terms[k].first), false);
    }
    return Status::ok;
}

// The division of integer polynomials A by B read from the top, in integers: B = c B1 with B1
// primitive of leading coefficient L, P as above, the powers L^0 .. L^(m+1), and the remainder
// times L^(m+1) (the one by B1 and by B alike).
struct TopDivision {
    Nat content;
    std::vector<Term> b1;
    std::vector<Int> p, power;
    QPoly rest;
};

Status divideIntegers(const std::vector<Term> &a, const std::vector<Term> &b, TopDivision &d) {
    const int64_t degA = a.front().exponent, degB = b.front().exponent;
    const int64_t m = degA - degB;
    if (m + 1 > kMaxQuotientTerms) return Status::tooBig;
    d.content = content(b);
    d.b1 = b;
    if (!nat::is_one(d.content))
        for (Term &t : d.b1) t.value.magnitude = quotientOf(t.value.magnitude, d.content);
    const Int lc = d.b1.front().value;
    // The powers of L up to L^(m+1), and with them the denominators, are refused from their sizes.
    const double logL = log10Of(lc.magnitude);
    if (!isUnit(lc) && (double(m + 1) * logL > kMaxCoefficientDigits ||
                        double(m + 1) * double(m + 2) / 2 * logL > kMaxResultDigits))
        return Status::tooBig;
    std::vector<Int> &power = d.power;
    power.assign(size_t(m) + 2, Int{});
    power[0] = make_int(Nat{1}, false);
    for (size_t i = 1; i < power.size(); i++)
        power[i] = isUnit(lc) ? make_int(Nat{1}, lc.negative && (i & 1)) : mul(power[i - 1], lc);
    std::vector<Int> top(size_t(m) + 1);  // A'_k L^k
    for (const Term &t : a) {
        if (t.exponent < degB) break;
        const size_t k = size_t(degA - t.exponent);
        top[k] = mul(t.value, power[k]);
    }
    std::vector<std::pair<size_t, Int>> f;  // F_i, i from 1
    for (size_t j = 1; j < d.b1.size(); j++) {
        const uint64_t i = uint64_t(degB) - uint64_t(d.b1[j].exponent);
        if (i <= uint64_t(m)) f.push_back({size_t(i), mul(d.b1[j].value, power[i - 1])});
    }
    if (f.size() <= kMaxRecurrenceDivisorTerms) d.p = quotientByRecurrence(top, f);
    else if (Status s = quotientByBlocks(top, f, d.p); s != Status::ok) return s;
    // L^(m+1) A - B1 Q below x^deg B, Q = the quotient times L^(m+1): of B1 Q only the terms
    // that meet below deg B.
    QPoly low{{}, Nat{1}}, product;
    for (size_t k = 0; k < d.p.size(); k++)
        if (!isZero(d.p[k]) && m - int64_t(k) < degB - d.b1.back().exponent)
            low.terms.push_back({m - int64_t(k), mul(d.p[k], power[size_t(m) - k])});
    QPoly b1Low{std::vector<Term>(d.b1.begin() + 1, d.b1.end()), Nat{1}};
    if (Status s = productBelow(b1Low, low, degB, product); s != Status::ok) return s;
    QPoly scaled{{}, Nat{1}};
    for (const Term &t : a)
        if (t.exponent < degB) scaled.terms.push_back({t.exponent, mul(t.value, power.back())});
    add(std::move(scaled), product, true, d.rest);
    return Status::ok;
}

Status divideFromTop(const QPoly &a, const QPoly &b, poly *&quotient, poly *&remainder) {
    TopDivision d;
    if (Status s = divideIntegers(a.terms, b.terms, d); s != Status::ok) return s;
    const int64_t m = int64_t(d.p.size()) - 1;
    // The quotient's term at x^(m-k): P_k db / (L^(k+1) da c).
    const Int db = make_int(b.denominator, false);
    const Nat below = nat::mul(a.denominator, d.content);
    std::vector<std::pair<int64_t, Int>> qTerms;
    std::vector<Nat> qDenominators;
    double largest = 0;
    for (size_t k = 0; k < d.p.size(); k++) {
        if (isZero(d.p[k])) continue;
        largest = std::max(largest, log10Of(d.p[k].magnitude));
        Int num = mul(d.p[k], db);
        qTerms.push_back({m - int64_t(k), d.power[k + 1].negative ? negated(std::move(num)) : std::move(num)});
        qDenominators.push_back(nat::mul(d.power[k + 1].magnitude, below));
    }
    poly *q = nullptr;
    if (Status s = termsOf(qTerms, qDenominators, largest + log10Of(b.denominator),
                           log10Of(d.power.back().magnitude) + log10Of(below), q);
        s != Status::ok)
        return s;
    TermList ownedQuotient(q);
    // The remainder's terms: over L^(m+1) da.
    const Int &scale = d.power.back();
    std::vector<std::pair<int64_t, Int>> rTerms;
    std::vector<Nat> rDenominators;
    largest = 0;
    const Nat denominator = nat::mul(scale.magnitude, a.denominator);
    for (Term &t : d.rest.terms) {
        largest = std::max(largest, log10Of(t.value.magnitude));
        rTerms.push_back({t.exponent, scale.negative ? negated(std::move(t.value)) : std::move(t.value)});
        rDenominators.push_back(denominator);
    }
    poly *r = nullptr;
    if (rTerms.empty()) r = new_term("0", 0);
    else if (Status s = termsOf(rTerms, rDenominators, largest, log10Of(denominator), r); s != Status::ok) return s;
    quotient = ownedQuotient.release();
    remainder = r;
    return Status::ok;
}

// ---- division by a short divisor whose leading coefficient has small primes only ----
//
// The quotient's coefficient k places below its top is q_k = (A'_k - sum_i B'_i q_(k-i)) / L.
// Where L has small primes only, each q_k is an integer over a product of those primes, kept in
// lowest terms as it is made (its numerator, its denominator and the exponent of each prime in
// it): a sum takes products by short powers of the primes and lowest terms a division by a
// prime or two, where the long division carries L^k through every step and reduces each
// fraction by a gcd of long numbers. The texts' length is counted as the terms are made, so the
// bounds of one result refuse an answer as soon as it passes them, before it is written.

// Divisors of this many terms or fewer take the road.
constexpr size_t kMaxShortDivisorTerms = 16;
// The quotient's slots that the road walks, zero ones included.
constexpr int64_t kMaxShortDivisionSlots = 1000000;
// The primes of L are looked for below this; the part of L left over is taken where it is a
// prime of one limb.
constexpr nat::Limb kShortDivisionPrimesBelow = 1000;

struct PrimeFraction {
    Int num;  // zero: the coefficient is 0
    Nat den{1};
    std::vector<int64_t> exponent;  // of each prime of L in den
};

class PrimeFractions {
  public:
    // false where L has a prime at or past the bound of the search.
    bool factor(const Int &lead) {
        leadNegative_ = lead.negative;
        Nat rest = lead.magnitude, q;
        for (nat::Limb p = 2; p < kShortDivisionPrimesBelow && !nat::is_one(rest); p++) {
            if (nat::divmod_small(rest, p, q) != 0) continue;
            int64_t v = 0;
            while (nat::divmod_small(rest, p, q) == 0) rest = std::move(q), v++;
            primes_.push_back({p, v});
        }
        if (rest.size() == 1 && rest[0] > 1 && is_prime_64(rest[0])) {
            primes_.push_back({rest[0], 1});
            return true;
        }
        return nat::is_one(rest);
    }
    size_t count() const { return primes_.size(); }
    PrimeFraction whole(const Int &c) const { return {c, Nat{1}, std::vector<int64_t>(primes_.size(), 0)}; }

    // sum of c_j f_j over the pairs, over L when `overLead`, in lowest terms.
    PrimeFraction sum(const std::vector<std::pair<const Int *, const PrimeFraction *>> &terms, bool overLead) const {
        PrimeFraction out = whole(Int{});
        if (terms.empty()) return out;
        std::vector<int64_t> top(primes_.size(), 0);
        const PrimeFraction *widest = terms.front().second;
        for (const auto &[c, f] : terms) {
            for (size_t j = 0; j < primes_.size(); j++) top[j] = std::max(top[j], f->exponent[j]);
            if (f->den.size() > widest->den.size()) widest = f;
        }
        Nat den = nat::mul(widest->den, raise(top, widest->exponent));
        for (const auto &[c, f] : terms) {
            countWork(double(std::max(f->num.magnitude.size(), den.size()) * std::max<size_t>(c->magnitude.size(), 1)));
            Int t = mul(*c, f->num);
            if (f->den.size() == 1 && f->den[0] == 1) t = mul(t, den);
            else t = mul(t, raise(top, f->exponent));
            out.num = add(out.num, t);
        }
        out.exponent = std::move(top);
        if (overLead && leadNegative_) out.num = negated(std::move(out.num));
        if (overLead)
            for (size_t j = 0; j < primes_.size(); j++) {
                out.exponent[j] += primes_[j].second;
                den = nat::mul(den, nat::pow(Nat{primes_[j].first}, uint64_t(primes_[j].second)));
            }
        if (isZero(out.num)) return whole(Int{});
        Nat q;
        for (size_t j = 0; j < primes_.size(); j++)
            while (out.exponent[j] > 0 && nat::divmod_small(out.num.magnitude, primes_[j].first, q) == 0) {
                out.num.magnitude = std::move(q);
                nat::divmod_small(den, primes_[j].first, q);
                den = std::move(q);
                out.exponent[j]--;
            }
        out.den = std::move(den);
        return out;
    }

  private:
    // The product of the primes to top - from.
    Nat raise(const std::vector<int64_t> &top, const std::vector<int64_t> &from) const {
        Nat f{1};
        for (size_t j = 0; j < primes_.size(); j++)
            if (top[j] > from[j]) f = nat::mul(f, nat::pow(Nat{primes_[j].first}, uint64_t(top[j] - from[j])));
        return f;
    }

    std::vector<std::pair<nat::Limb, int64_t>> primes_;  // with their exponents in L
    bool leadNegative_ = false;
};

// The fraction times `scale` (1 where it is null), in lowest terms: the product of two fractions
// in lowest terms takes the gcds of the cross pairs only, each with a short part of the scale.
value::Rational scaled(const PrimeFraction &f, const value::Rational *scale) {
    value::Rational r = value::Rational::coprimeFraction(f.num, f.den);
    return scale ? r * *scale : r;
}

// No answer where the road does not take the operands (b of few terms, a leading coefficient
// other than 1 that has small primes only, a quotient of few slots). The quotient of the
// numerators A / B is the one of a / b times db / da, and the remainder of a by b that of A by B
// over da.
std::optional<Status> divideByShortDivisor(const QPoly &qa, const QPoly &qb, poly *&quotient, poly *&remainder) {
    const std::vector<Term> &a = qa.terms, &b = qb.terms;
    const int64_t degA = a.front().exponent, degB = b.front().exponent;
    if (b.size() > kMaxShortDivisorTerms || degB < 1 || degA < degB || degA - degB >= kMaxShortDivisionSlots ||
        isUnit(b.front().value) || a.back().exponent < 0 || b.back().exponent < 0)
        return std::nullopt;
    PrimeFractions fractions;
    if (!fractions.factor(b.front().value)) return std::nullopt;
    const bool whole = nat::is_one(qa.denominator) && nat::is_one(qb.denominator);
    const value::Rational quotientScale =
        value::Rational::fraction(make_int(qb.denominator, false), qa.denominator);
    const value::Rational remainderScale = value::Rational::coprimeFraction(make_int(Nat{1}, false), qa.denominator);
    const size_t m = size_t(degA - degB);
    std::vector<PrimeFraction> q(m + 1, fractions.whole(Int{}));
    const Int one = make_int(Nat{1}, false);
    std::vector<Int> lower;  // -B'_j
    for (size_t j = 1; j < b.size(); j++) lower.push_back(negated(b[j].value));
    size_t next = 0;  // a's next term
    double digits = 0;
    std::vector<std::pair<const Int *, const PrimeFraction *>> parts;
    std::vector<PrimeFraction> own;
    own.reserve(1);
    std::vector<std::pair<int64_t, value::Rational>> qTerms, rTerms;
    for (size_t k = 0; k <= m; k++) {
        engineStopPoint();
        parts.clear();
        own.clear();
        if (next < a.size() && a[next].exponent == degA - int64_t(k)) own.push_back(fractions.whole(a[next++].value));
        if (!own.empty()) parts.push_back({&one, &own.back()});
        for (size_t j = 1; j < b.size(); j++) {
            const uint64_t i = uint64_t(degB - b[j].exponent);
            if (i <= k && !isZero(q[k - i].num)) parts.push_back({&lower[j - 1], &q[k - i]});
        }
        q[k] = fractions.sum(parts, true);
        if (isZero(q[k].num)) continue;
        qTerms.push_back({int64_t(m - k), scaled(q[k], whole ? nullptr : &quotientScale)});
        digits += double(value::textLength(qTerms.back().second));
        if (qTerms.size() > size_t(kMaxQuotientTerms) || digits > kMaxResultDigits) return Status::tooBig;
    }
    // the remainder A - B Q below x^deg b: A's terms there less B'_j times the quotient's lowest
    digits = 0;
    for (int64_t e = degB - 1; e >= 0; e--) {
        engineStopPoint();
        parts.clear();
        own.clear();
        while (next < a.size() && a[next].exponent > e) next++;
        if (next < a.size() && a[next].exponent == e) own.push_back(fractions.whole(a[next].value));
        if (!own.empty()) parts.push_back({&one, &own.back()});
        for (size_t j = 1; j < b.size(); j++) {
            const int64_t l = e - b[j].exponent;  // the quotient's exponent, m - k
            if (l >= 0 && l <= int64_t(m) && !isZero(q[m - size_t(l)].num)) parts.push_back({&lower[j - 1], &q[m - size_t(l)]});
        }
        if (parts.empty()) continue;
        const PrimeFraction t = fractions.sum(parts, false);
        if (isZero(t.num)) continue;
        rTerms.push_back({e, scaled(t, whole ? nullptr : &remainderScale)});
        digits += double(value::textLength(rTerms.back().second));
        if (digits > kMaxResultDigits) return Status::tooBig;
    }
    auto listOf = [](const std::vector<std::pair<int64_t, value::Rational>> &terms) {
        poly *head = nullptr, *last = nullptr;
        TermsFreedOnUnwind unfinished(head);
        for (const auto &[e, c] : terms) {
            engineStopPoint();
            append_term(head, last, new_term(value::text(c), e), false);
        }
        return head;
    };
    TermList ownedQuotient(listOf(qTerms));
    remainder = rTerms.empty() ? new_term("0", 0) : listOf(rTerms);
    quotient = ownedQuotient.release();
    return Status::ok;
}

}  // namespace

namespace detail {

bool dividesWithoutRemainder(const std::vector<Term> &a, const std::vector<Term> &b) {
    if (!divisionFromTop(a, b) || !mayDivide(a, b)) return false;
    // a primitive b that divides a leaves an integer quotient (Gauss), which its images find
    std::vector<Term> q, r;
    if (integerQuotient(a, b, q, r)) return r.empty();
    TopDivision d;
    return divideIntegers(a, b, d) == Status::ok && d.rest.terms.empty();
}

}  // namespace detail

namespace {

// Coefficients of the plain reader: longer ones take the reader of typed text, whose numbers
// have bounds of their own.
constexpr size_t kMaxPlainDigits = 1000;

// The length of the digits at `at`; 0 when there are none or a zero leads a longer run.
size_t digitRun(std::string_view t, size_t at) {
    size_t end = at;
    while (end < t.size() && t[end] >= '0' && t[end] <= '9') end++;
    return end > at + 1 && t[at] == '0' ? 0 : end - at;
}

}  // namespace

bool readPlain(std::string_view text, char variable, QPoly &out) {
    std::vector<Term> terms;
    for (size_t at = 0; at < text.size();) {
        const bool negative = text[at] == '-';
        if (text[at] == '-' || text[at] == '+') at++;
        else if (at > 0) return false;
        const size_t digits = digitRun(text, at);
        if (digits > kMaxPlainDigits) return false;
        Int value = make_int(digits ? nat::from_decimal(text.substr(at, digits)) : Nat{1}, negative);
        at += digits;
        int64_t exponent = 0;
        if (at < text.size() && text[at] == variable) {
            exponent = 1;
            if (++at < text.size() && text[at] == '^') {
                size_t end = ++at;
                if (end < text.size() && text[end] == '-') end++;
                const size_t first = end;
                while (end < text.size() && text[end] >= '0' && text[end] <= '9') end++;
                if (end == first || (text[first] == '0' && end - first > 1)) return false;
                if (!checkedInt64(text.substr(at, end - at), INT64_MIN, INT64_MAX, exponent)) return false;
                at = end;
            }
        } else if (digits == 0) {
            return false;  // a sign with nothing after it
        }
        if (at < text.size() && text[at] != '+' && text[at] != '-') return false;
        if (!isZero(value)) terms.push_back({exponent, std::move(value)});  // a zero term is dropped
    }
    // Like terms merged, terms that cancel gone, as normalisation leaves them.
    std::stable_sort(terms.begin(), terms.end(),
                     [](const Term &a, const Term &b) { return a.exponent > b.exponent; });
    out.terms.clear();
    for (Term &t : terms) {
        if (!out.terms.empty() && out.terms.back().exponent == t.exponent) {
            out.terms.back().value = add(out.terms.back().value, t.value);
            if (isZero(out.terms.back().value)) out.terms.pop_back();
        } else {
            out.terms.push_back(std::move(t));
        }
    }
    out.denominator = Nat{1};
    return !out.terms.empty();
}

bool fromList(const poly *list, QPoly &out) {
    if (!list || list->next) return false;
    out.terms.clear();
    std::vector<Nat> denominators;
    for (const poly *t = list; t; t = t->prev) {
        if (t != list && t->exponent >= t->next->exponent) return false;
        const std::string &c = t->coefficient;
        if (c == "0" || !isPlainNumber(c)) return false;
        const bool negative = c[0] == '-';
        size_t start = negative ? 1 : 0, bar = c.find('|');
        size_t end = bar == std::string::npos ? c.size() : bar;
        out.terms.push_back({t->exponent, make_int(nat::from_decimal(std::string_view(c).substr(start, end - start)),
                                                  negative)});
        denominators.push_back(bar == std::string::npos ? Nat{1} : nat::from_decimal(std::string_view(c).substr(bar + 1)));
    }
    Nat common{1}, q, r;
    for (const Nat &d : denominators) {
        if (nat::is_one(d)) continue;
        nat::divmod(d, nat::gcd(common, d), q, r);
        common = nat::mul(common, q);
    }
    if (!nat::is_one(common))
        for (size_t k = 0; k < out.terms.size(); k++) {
            nat::divmod(common, denominators[k], q, r);
            out.terms[k].value.magnitude = nat::mul(out.terms[k].value.magnitude, q);
        }
    out.denominator = std::move(common);
    return true;
}

poly *toList(const QPoly &p) {
    if (p.terms.empty()) return new_term("0", 0);
    poly *handle = nullptr, *last = nullptr;
    TermsFreedOnUnwind unfinished(handle);
    for (const Term &t : p.terms) {
        engineStopPoint();
        append_term(handle, last, new_term(fractionText(t.value, p.denominator), t.exponent), false);
    }
    return handle;
}

std::string text(const QPoly &p, const std::string &variable, bool forward) {
    if (p.terms.empty()) return "0";
    const bool integers = nat::is_one(p.denominator);
    std::string out, exponent;
    // room for the digits, signs and powers at once: a long text grown step by step is copied
    // into fresh pages at every doubling
    size_t room = 0;
    for (const Term &t : p.terms) room += nat::LIMB_DIGITS * t.value.magnitude.size() + variable.size() + 22;
    if (integers) out.reserve(room);
    for (const Term &t : p.terms) {
        engineStopPoint();
        // a term's sign is its separator; the first term has none
        if (t.value.negative) out += '-';
        else if (&t != &p.terms.front()) out += '+';
        const size_t start = out.size();
        if (integers) {
            nat::append_decimal(t.value.magnitude, out);
        } else {
            std::string c = fractionText(t.value, p.denominator);
            out.append(c, t.value.negative ? 1 : 0);
        }
        if (t.exponent == 0) continue;
        if (out.size() == start + 1 && out.back() == '1' && !t.value.negative) out.pop_back();
        out += variable;
        if (forward && t.exponent == 1) continue;
        exponent = std::to_string(t.exponent);
        out += '^';
        out += exponent;
    }
    return out;
}

Status power(const QPoly &a, int32_t n, QPoly &result) {
    const __int128 high = __int128(a.terms.front().exponent) * n, low = __int128(a.terms.back().exponent) * n;
    if (high > INT64_MAX || low < INT64_MIN) return Status::exponentRange;
    const double t = double(a.terms.size());
    const double terms = std::min(double(span(a.terms)) * n + 1, std::pow(t, double(n)));
    const double digits = n * (maxLog10(a.terms) + std::log10(t)) + 1;
    if (!fitsResult(terms, digits, n * log10Of(a.denominator))) return Status::tooBig;
    if (a.terms.size() <= kMaxRecurrenceTerms && double(span(a.terms)) < 4 * t) {
        result = powerByRecurrence(a, n);
        return Status::ok;
    }
    std::vector<int32_t> halves;
    for (int32_t m = n; m > 0; m /= 2) halves.push_back(m);
    QPoly r = a, next;
    for (size_t i = halves.size() - 1; i-- > 0;) {
        if (Status s = multiply(r, r, next); s != Status::ok) return s;
        r = std::move(next);
        if (halves[i] % 2 == 0) continue;
        if (Status s = multiply(r, a, next); s != Status::ok) return s;
        r = std::move(next);
    }
    result = std::move(r);
    return Status::ok;
}

// Long division with the remainder kept as an integer polynomial R over lc^k * da (k the
// steps so far): each step cancels the leading term with lc*R - t*x^shift*Nb, and the
// quotient term is t*db / (lc^(k+1) * da).
Status divide(const QPoly &a, const QPoly &b, poly *&quotient, poly *&remainder) {
    quotient = remainder = nullptr;
    const int64_t degA = a.terms.front().exponent, degB = b.terms.front().exponent;
    if (degA < degB) {
        remainder = toList(a);
        quotient = new_term("0", 0);
        return Status::ok;
    }
    const Int &lc = b.terms.front().value;
    const Int db = make_int(b.denominator, false);
    poly *q = nullptr, *last = nullptr;
    TermList owned;
    Budget budget;
    auto quotientTerm = [&](const Int &t, const Nat &lcPower, bool negative, int64_t exponent) {
        Int num = mul(t, db);
        if (negative) num = negated(num);
        Nat den = nat::mul(lcPower, a.denominator);
        budget.spend(num.magnitude, den);
        append_term(q, last, new_term(fractionText(num, den), exponent), false);
        if (!owned) owned.reset(q);
    };
    if (degB == 0) {  // a constant divisor divides every term and leaves nothing
        for (const Term &t : a.terms) quotientTerm(t.value, lc.magnitude, lc.negative, t.exponent);
        quotient = owned.release();
        remainder = new_term("0", 0);
        return Status::ok;
    }
    // A leading coefficient other than 1 puts its powers into the denominators of the
    // division's steps, whose sizes grow with the square of the quotient's degree, and a
    // leading coefficient of 1 leaves the inverse of the divisor to grow as its roots allow,
    // even where the quotient has small integer coefficients: its images find those.
    if (nat::is_one(a.denominator) && nat::is_one(b.denominator)) {
        QPoly q{{}, Nat{1}}, r{{}, Nat{1}};
        if (integerQuotient(a.terms, b.terms, q.terms, r.terms)) {
            TermList ownedQuotient(toList(q));
            remainder = toList(r);
            quotient = ownedQuotient.release();
            return Status::ok;
        }
    }
    if (divisionFromTop(a.terms, b.terms)) return divideFromTop(a, b, quotient, remainder);
    // The steps below refuse a quotient whose text passes the bounds only once they have written
    // it; its denominators and its count of terms are known from below before them.
    if (quotientPastBounds(a.terms, b.terms, b.denominator)) return Status::tooBig;
    if (std::optional<Status> s = divideByShortDivisor(a, b, quotient, remainder)) return *s;
    std::vector<Term> rest = a.terms;
    Nat lcPower{1};
    bool negativePower = false;
    double digits = 0;
    int64_t steps = 0;
    while (!rest.empty() && rest.front().exponent >= degB) {
        int64_t shift = 0;
        if (__builtin_sub_overflow(rest.front().exponent, degB, &shift)) return Status::exponentRange;
        if (++steps > kMaxQuotientTerms) return Status::tooBig;
        engineStopPoint();
        lcPower = nat::mul(lcPower, lc.magnitude);
        negativePower = negativePower != lc.negative;
        const Int t = rest.front().value;
        quotientTerm(t, lcPower, negativePower, shift);
        digits += double(last ? last->coefficient.size() : 0);
        if (digits > kMaxResultDigits || !cancelLeading(rest, lc, t, shift, b.terms, budget)) return Status::tooBig;
    }
    const Nat den = nat::mul(lcPower, a.denominator);
    for (const Term &t : rest) budget.spend(t.value.magnitude, den);
    if (budget.left < 0) return Status::tooBig;
    poly *r = nullptr, *rLast = nullptr;
    TermsFreedOnUnwind unfinished(r);
    for (const Term &t : rest)
        append_term(r, rLast, new_term(fractionText(negativePower ? negated(t.value) : t.value, den), t.exponent), false);
    quotient = owned.release();
    remainder = r ? r : new_term("0", 0);
    return Status::ok;
}

namespace {

// The last non-zero Euclidean remainder of a and b (non-zero), or 1 when a remainder is 1, as
// gcd writes it; the budget is what its steps left. `refusedBySize` as for gcdByImages.
Status lastRemainder(const QPoly &a, const QPoly &b, ScaledPolynomial &out, Budget &budget,
                     const ScalarBound *refusedBySize = nullptr) {
    ScaledPolynomial x{a.terms, value::Rational::coprimeFraction(make_int(Nat{1}, false), a.denominator)};
    ScaledPolynomial y{b.terms, value::Rational::coprimeFraction(make_int(Nat{1}, false), b.denominator)};
    // The first division of a polynomial by one of higher degree leaves it as it is: the
    // two change places.
    if (x.p.front().exponent < y.p.front().exponent) std::swap(x, y);
    // A divisor that leaves nothing is the last remainder: one division finds it, where the
    // remainders' images would take primes for every digit of the operands.
    if (detail::dividesWithoutRemainder(x.p, y.p)) {
        out = std::move(y);
        return Status::ok;
    }
    if (y.p.front().exponent > 0 && hasNoNegativeExponent(x.p) && hasNoNegativeExponent(y.p))
        if (std::optional<Status> s = gcdByImages(x, y, out, refusedBySize)) return *s;
    ScaledPolynomial r;
    if (Status s = remainder(x, y, r, budget); s != Status::ok) return s;
    for (int64_t steps = 0;; steps++) {
        if (r.p.empty() || isOneRemainder(r)) {
            out = std::move(r.p.empty() ? y : r);
            return Status::ok;
        }
        if (steps >= kMaxGcdSteps) return Status::tooBig;
        engineStopPoint();
        x = std::move(y);
        y = std::move(r);
        r = ScaledPolynomial{};
        if (Status s = remainder(x, y, r, budget); s != Status::ok) return s;
    }
}

// The longest dividend the exact quotient below holds one slot an exponent for.
constexpr double kMaxDenseSlots = 200000;

// a / b for integer polynomials where b divides a, by the long division whose every step
// divides exactly (the images where both are dense); false where a step does not divide or
// where the quotient's terms times the divisor's would pass the work of one operation.
bool exactIntegerQuotient(const std::vector<Term> &a, const std::vector<Term> &b, std::vector<Term> &q) {
    std::vector<Term> r;
    if (integerQuotient(a, b, q, r)) return r.empty();
    q.clear();
    const int64_t da = a.front().exponent, db = b.front().exponent, low = b.back().exponent;
    if (da < db || low < 0 || a.back().exponent < 0 || double(da) > kMaxDenseSlots) return false;
    std::vector<Int> rest(size_t(da) + 1);
    for (const Term &t : a) rest[size_t(t.exponent)] = t.value;
    const Int &lc = b.front().value;
    Budget budget;
    for (int64_t e = da; e >= db; e--) {
        Int &top = rest[size_t(e)];
        if (isZero(top)) continue;
        engineStopPoint();
        Nat c, left;
        nat::divmod(top.magnitude, lc.magnitude, c, left);
        if (!nat::is_zero(left)) return false;
        const Int f = make_int(std::move(c), top.negative != lc.negative);
        for (const Term &t : b) {
            if (!budget.spend(f.magnitude, t.value.magnitude)) return false;
            Int &cell = rest[size_t(e - db + t.exponent)];
            cell = add(cell, negated(mul(f, t.value)));
        }
        q.push_back({e - db, f});
    }
    for (const Int &c : rest)
        if (!isZero(c)) return false;
    return true;
}

}  // namespace

Status gcd(const QPoly &a, const QPoly &b, poly *&result) {
    result = nullptr;
    Budget budget;
    ScaledPolynomial last;
    if (Status s = lastRemainder(a, b, last, budget); s != Status::ok) return s;
    result = scaledToList(last, budget);
    return result ? Status::ok : Status::tooBig;
}

namespace {

// The list of the integer polynomial p times f: f's numerator and denominator share nothing, so
// each coefficient's fraction is reduced by the gcd of the coefficient with f's denominator
// alone, where the gcd of the whole products would take the square of their length.
Status scaledList(const std::vector<Term> &p, const value::Rational &f, poly *&list) {
    list = nullptr;
    const Int num = f.numerator();
    const Nat den = f.denominator();
    // no gcd of two long parts is taken: only the digits of the terms bound them
    if (!fitsResult(double(p.size()), maxLog10(p) + log10Of(num.magnitude) + log10Of(den), 0)) return Status::tooBig;
    poly *last = nullptr;
    TermsFreedOnUnwind unfinished(list);
    for (const Term &t : p) {
        engineStopPoint();
        const Nat g = nat::is_one(den) ? den : gcdOf(t.value.magnitude, den);
        const Int c = nat::is_one(g) ? t.value : make_int(quotientOf(t.value.magnitude, g), t.value.negative);
        const value::Rational term = value::Rational::coprimeFraction(mul(c, num), nat::is_one(g) ? den : quotientOf(den, g));
        append_term(list, last, new_term(value::text(term), t.exponent), false);
    }
    return Status::ok;
}

}  // namespace

std::optional<Status> reduceByGcd(const QPoly &n, const QPoly &d, poly *&n1, poly *&d1) {
    n1 = d1 = nullptr;
    if (!hasNoNegativeExponent(n.terms) || !hasNoNegativeExponent(d.terms)) return std::nullopt;
    if (n.terms.front().exponent == 0 || d.terms.front().exponent == 0) return std::nullopt;
    std::vector<Term> g;
    if (primitiveGcd(n.terms, d.terms, g) != Status::ok) return std::nullopt;
    // Over the rationals the remainders of g u and g v are g times those of u and v, and
    // coprime u and v end in a number c: the last remainder of n and d is c g.
    QPoly u{{}, n.denominator}, v{{}, d.denominator};
    if (g.front().exponent == 0) {
        u.terms = n.terms;
        v.terms = d.terms;
    } else if (!exactIntegerQuotient(n.terms, g, u.terms) || !exactIntegerQuotient(d.terms, g, v.terms)) {
        return std::nullopt;
    }
    // The answers' coefficients are u's and v's over c times their denominators: c's numerator
    // and denominator in lowest terms, less what the coefficient, the denominator and the
    // number that the scalar multiplies may cancel, bound their digits from below. Answers
    // that such bounds put past those of one result are refused before c is reduced.
    const ScalarBound tooLong = [&](double numeratorDigits, double denominatorDigits) {
        const double scalarDigits = numeratorDigits + denominatorDigits - 1;
        for (const QPoly *p : {&u, &v}) {
            const double denominator = log10Of(p->denominator);
            double total = 0;
            for (const Term &t : p->terms) {
                const double digits = scalarDigits - 3 * (log10Of(t.value.magnitude) + 1) - 2 * (denominator + 1);
                if (digits > kMaxCoefficientDigits) return true;
                total += std::max(digits, 0.0);
            }
            if (total > kMaxResultDigits) return true;
        }
        return false;
    };
    Budget budget;
    ScaledPolynomial c;
    if (Status s = lastRemainder(u, v, c, budget, &tooLong); s != Status::ok) return s;
    if (c.p.size() != 1 || c.p.front().exponent != 0) return std::nullopt;
    // n / (c g) = u / c, and d / (c g) = v / c: the integer numerators of u and v times
    // 1 / (c times their denominator)
    const value::Rational cValue = c.scalar * value::Rational(c.p.front().value);
    poly *numerator = nullptr;
    if (Status s = scaledList(u.terms, (cValue * value::Rational(make_int(u.denominator, false))).inverse(), numerator);
        s != Status::ok)
        return s;
    TermList ownedNumerator(numerator);
    if (Status s = scaledList(v.terms, (cValue * value::Rational(make_int(v.denominator, false))).inverse(), d1);
        s != Status::ok)
        return s;
    n1 = ownedNumerator.release();
    return Status::ok;
}

}  // namespace polyn::exact

double polyn::exactWorkDone() { return polyn::exact::detail::workDone; }
