// The subresultant remainder sequence from its images modulo primes (see modular_remainders.h).
//
// For a prime p that divides neither leading coefficient, the same steps over the integers
// modulo p give the images of the members as long as no leading coefficient vanishes modulo
// p. Where one does, the degrees part: at the first place they differ the image's degree is
// the lower one (or its sequence has ended). So the largest degree sequence in the order of
// words is the true one, and the primes that give it are the good ones. The values follow
// by the Chinese remainder theorem from enough good primes that their product passes twice
// the bound. That product also passes every leading coefficient, so a prime set that all
// dropped the same coefficient (a product dividing it) cannot be taken for enough.
#include "modular_remainders.h"

#include <algorithm>
#include <cmath>

#include "BigNumber.h"
#include "kernels/kernels.h"
#include "nat/nat_int.h"
#include "modular/residues.h"
#include "nat/word_mod.h"
#include "nat/nat.h"
#include "number_theory/number_theory.h"
#include "per_thread.h"
#include "polynomial/coefficients.h"
#include "exact_internal.h"
#include "stop_request.h"

namespace polyn::exact {

namespace {

using u64 = uint64_t;
using Dense = std::vector<u64>;  // coefficients by exponent, ascending; the top one non-zero

// Primes below one limb: the mixed-radix digits of the reconstruction go into limbs directly.
constexpr u64 kPrimeCeiling = nat::BASE;
static_assert(kPrimeCeiling <= u64(1) << 31, "the kernels' rows take primes below 2^31");
// Products modulo a prime that one sequence may spend on its images and their
// reconstruction: about a second.
constexpr double kMaxModularWork = 3e8;
// Images of the whole bound of work at worst that one sequence may take before its first image
// tells its work.
constexpr double kWorstImages = 8;
// Products modulo a prime that the primitive gcd may spend at worst, when its images must pass
// the whole Mignotte bound: dense operands of degree 4000 with coefficients of some digits stay
// within it, degree 6000 does not. The usual gcd, whose coefficients are far below the bound,
// stops after a few primes (degree 4000 in a few hundredths of a second); the integer quotient
// takes the same bound.
constexpr double kMaxGcdImageWork = 2e10;
// Primes that settle the usual gcd, of coefficients a few digits long, and its proof.
constexpr double kSettlingPrimes = 4;
// Degrees beyond this are sparse lists in practice, which the integer steps take as they are.
constexpr double kMaxDenseDegree = 100000;
// Bits added to the bound against the rounding of its logarithms.
constexpr double kBoundMarginBits = 16;
// Bits added to a sum of logarithms read from two limbs each, against their rounding.
constexpr double kLogRounding = 1e-6;

double log2Of(const nat::Nat &n) {
    if (n.empty()) return 0;
    const size_t s = n.size();
    const double top = double(n[s - 1]) + (s > 1 ? double(n[s - 2]) / 1e9 : 0.0);
    return (9.0 * double(s - 1) + std::log10(top)) * std::log2(10.0);
}

// log2 of the Euclidean norm of the coefficient vector.
double log2Norm(const std::vector<Term> &p) {
    double top = 0;
    for (const Term &t : p) top = std::max(top, log2Of(t.value.magnitude));
    double sum = 0;
    for (const Term &t : p) sum += std::exp2(2 * (log2Of(t.value.magnitude) - top));
    return top + 0.5 * std::log2(sum);
}

// A bound of the same from the largest coefficient alone: the norm is at most sqrt(terms) times it
// (log10Of reads two limbs and stays below the logarithm by less than the margin of the bounds).
double log2NormBound(const std::vector<Term> &p) {
    return detail::maxLog10(p) * std::log2(10.0) + 0.5 * std::log2(double(p.size()));
}

// The k-th prime below one limb, counted downwards from 0: the primes of the images, kept
// once found, each thread its own list.
struct ImagePrimes {};
u64 primeBelowLimb(size_t k) {
    std::vector<u64> &primes = perThread<std::vector<u64>, ImagePrimes>();
    for (u64 candidate = primes.empty() ? kPrimeCeiling : primes.back(); primes.size() <= k;) {
        do candidate--;
        while (!is_prime_64(candidate));
        primes.push_back(candidate);
    }
    return primes[k];
}

Dense imageOf(const std::vector<Term> &p, u64 prime) {
    Dense d(size_t(p.front().exponent) + 1, 0);
    for (const Term &t : p) d[size_t(t.exponent)] = wordmod::residue(t.value, prime);
    return d;
}

void trim(Dense &d) {
    while (!d.empty() && d.back() == 0) d.pop_back();
}

// row[j] + g q[j] mod m for j < n by Shoup's products (gs = Barrett::prepare(g), the kernels'
// shoupFactor for m < 2^31): the inner loop of the gcd images.
using RowKernel = void (*)(u64 *, const u64 *, size_t, uint32_t, uint32_t, uint32_t);

RowKernel rowKernel() { return kernels::active().add_multiple_row_64; }

// Division with remainder modulo a prime by Barrett's products: p becomes p mod q, with
// `inverse` the inverse of q's top coefficient.
void reduceByBarrett(Dense &p, const Dense &q, u64 inverse, const wordmod::Barrett &mod) {
    const size_t dq = q.size() - 1;
    const RowKernel plusTimes = rowKernel();
    for (size_t top = p.size(); top-- > dq;) {
        if (p[top] == 0) continue;
        const u64 g = mod.m - mod.mul(p[top], inverse), gs = mod.prepare(g);  // p -= f x^shift q
        plusTimes(p.data() + (top - dq), q.data(), dq, uint32_t(g), uint32_t(gs), uint32_t(mod.m));
        p[top] = 0;
    }
    p.resize(std::min(p.size(), dq));
    trim(p);
}

// p becomes its remainder by q over the integers modulo `prime`.
void reduceBy(Dense &p, const Dense &q, u64 prime) {
    reduceByBarrett(p, q, wordmod::inverse(q.back(), prime), wordmod::Barrett(prime));
}

struct Image {
    std::vector<int64_t> degrees;
    Dense leading;
    Dense last;
};

Image imageSequence(const std::vector<Term> &a, const std::vector<Term> &b, u64 prime) {
    Image im;
    Dense p = imageOf(a, prime), q = imageOf(b, prime);
    im.degrees = {int64_t(p.size()) - 1, int64_t(q.size()) - 1};
    im.leading = {p.back(), q.back()};
    const wordmod::Half mod{prime};
    u64 g = 1, h = 1;
    while (q.size() > 1) {  // a constant divisor leaves no remainder
        const u64 delta = p.size() - q.size();
        Dense r = p;
        reduceBy(r, q, prime);
        if (r.empty()) break;
        // prem = lc(q)^(delta+1) * rem, then divided by g h^delta
        const u64 f = mod.mul(wordmod::pow(mod, q.back(), delta + 1),
                              wordmod::inverse(mod.mul(g, wordmod::pow(mod, h, delta)), prime));
        for (u64 &c : r) c = mod.mul(c, f);
        im.degrees.push_back(int64_t(r.size()) - 1);
        im.leading.push_back(r.back());
        g = q.back();
        if (delta > 0) h = mod.mul(wordmod::pow(mod, g, delta), wordmod::inverse(wordmod::pow(mod, h, delta - 1), prime));
        p.swap(q);
        q.swap(r);
    }
    im.last = std::move(q);
    return im;
}

// Products modulo the prime of the images' steps for these degrees of the members (each step
// divides one member by the next, and copies it), with the images' upper bound of one.
double sequenceWork(const std::vector<int64_t> &degrees) {
    double work = 0;
    for (size_t k = 1; k < degrees.size(); k++)
        work += double(degrees[k - 1] - degrees[k] + 2) * double(degrees[k] + 1);
    return 2 * work;
}

}  // namespace

bool mayDivide(const std::vector<Term> &a, const std::vector<Term> &b) {
    if (a.back().exponent < 0 || b.back().exponent < 0 || double(a.front().exponent) > kMaxDenseDegree) return true;
    for (size_t k = 0; k < 8; k++) {
        const u64 prime = primeBelowLimb(k);
        if (wordmod::residue(b.front().value, prime) == 0) continue;
        Dense p = imageOf(a, prime);
        reduceBy(p, imageOf(b, prime), prime);
        return p.empty();
    }
    return true;
}

Status subresultantSequence(const std::vector<Term> &a, const std::vector<Term> &b, SubresultantSequence &out) {
    const double n1 = double(a.front().exponent), n2 = double(b.front().exponent);
    if (n1 > kMaxDenseDegree) return Status::tooBig;
    // Every coefficient of every member is at most |a|^n2 |b|^n1 (Euclidean norms).
    const double bits = n2 * log2Norm(a) + n1 * log2Norm(b) + 1 + kBoundMarginBits;
    const double primeBits = std::log2(double(kPrimeCeiling)) - 1;
    const double primesNeeded = std::ceil(bits / primeBits) + 1;
    const double values = 2 * n2 + 4;  // leading coefficients and the last member, at most
    const double joins = values * primesNeeded * primesNeeded;
    // At worst every degree appears; where the remainders' degrees fall faster, as those of
    // sparse operands do, the first image's degrees tell the work of every other one.
    double imageWork = (n1 + 1) * (n2 + 1) * 2;
    const bool dense = 2 * double(a.size()) >= n1 + 1 && 2 * double(b.size()) >= n2 + 1;
    if (imageWork * kWorstImages > kMaxModularWork || (dense && primesNeeded * imageWork + joins > kMaxModularWork))
        return Status::tooBig;

    std::vector<u64> primes;
    std::vector<Image> images;
    Image best;
    double collected = 0;
    const double maxTries = 2 * primesNeeded + 64;
    for (size_t tries = 0; collected < bits; tries++) {
        if (double(tries) > maxTries) return Status::tooBig;
        engineStopPoint();
        const u64 candidate = primeBelowLimb(tries);
        if (wordmod::residue(a.front().value, candidate) == 0 || wordmod::residue(b.front().value, candidate) == 0) continue;
        Image im = imageSequence(a, b, candidate);
        detail::countWork(sequenceWork(im.degrees));
        if (!images.empty() && im.degrees < best.degrees) continue;  // a leading coefficient vanished here
        if (images.empty() || best.degrees < im.degrees) {           // those before were the unlucky ones
            if (primesNeeded * std::min(imageWork, sequenceWork(im.degrees)) + joins > kMaxModularWork)
                return Status::tooBig;
            primes.clear();
            images.clear();
            collected = 0;
            best.degrees = im.degrees;
        }
        primes.push_back(candidate);
        collected += std::log2(double(candidate));
        images.push_back(std::move(im));
    }

    detail::countWork(joins);
    // the leading coefficients past a's and b's, and the last remainder's
    const size_t joinedValues = best.degrees.size() + size_t(std::max<int64_t>(0, best.degrees.back()));
    const wordmod::ResidueJoin crt(primes, joinedValues);
    std::vector<u64> residues(primes.size()), digits;
    auto valueAt = [&](auto &&pick) {
        for (size_t k = 0; k < primes.size(); k++) residues[k] = pick(images[k]);
        return crt.value(residues.data(), digits);
    };
    out.degrees = best.degrees;
    out.leading = {a.front().value, b.front().value};
    for (size_t i = 2; i < best.degrees.size(); i++) out.leading.push_back(valueAt([&](const Image &im) { return im.leading[i]; }));
    out.last.clear();
    const size_t lastSize = size_t(best.degrees.back()) + 1;
    for (size_t e = lastSize; e-- > 0;) {
        Int c = valueAt([&](const Image &im) { return im.last[e]; });
        if (!c.magnitude.empty()) out.last.push_back({int64_t(e), std::move(c)});
    }
    return Status::ok;
}

namespace {

// ---- the integer quotient ----

// The quotient of a by b modulo a prime that does not divide b's leading coefficient.
Dense quotientModulo(Dense a, const Dense &b, const wordmod::Barrett &mod) {
    const size_t db = b.size() - 1;
    const u64 inverse = wordmod::inverse(b.back(), mod.m), is = mod.prepare(inverse);
    Dense q(a.size() - db);
    const RowKernel plusTimes = rowKernel();
    for (size_t top = a.size(); top-- > db;) {
        if (a[top] == 0) continue;
        const u64 c = mod.times(a[top], inverse, is);
        q[top - db] = c;
        const u64 f = mod.m - c, fs = mod.prepare(f);
        plusTimes(a.data() + (top - db), b.data(), db, uint32_t(f), uint32_t(fs), uint32_t(mod.m));
    }
    return q;
}

// Bits past the operands' largest coefficient that the primes of an integer quotient may pass
// before the quotient is taken for no integer one: a quotient by a divisor whose roots lie
// near the unit circle, as most do, stays about as large as the dividend.
constexpr double kQuotientMarginBits = 64;
// The longest coefficients of operands whose quotient by a divisor of leading coefficient 1 the
// images take.
constexpr double kMaxUnitDivisorBits = 128;

}  // namespace

bool integerQuotient(const std::vector<Term> &a, const std::vector<Term> &b, std::vector<Term> &q,
                     std::vector<Term> &r) {
    q.clear();
    r.clear();
    const int64_t da = a.front().exponent, db = b.front().exponent;
    if (db < 1 || da < db || b.back().exponent < 0 || a.back().exponent < 0 || double(da) > kMaxDenseDegree)
        return false;
    // Images cost the slots of the operands: a sparse operand takes the integer steps.
    if (2 * double(a.size()) < double(da) + 1 || 2 * double(b.size()) < double(db) + 1) return false;
    {  // the top coefficient of the quotient is a's over b's
        nat::Nat top, rest;
        nat::divmod(a.front().value.magnitude, b.front().value.magnitude, top, rest);
        if (!nat::is_zero(rest)) return false;
    }
    const double limit = std::max(detail::maxLog10(a), detail::maxLog10(b)) * std::log2(10.0) + kQuotientMarginBits;
    // By a leading coefficient of 1 the long division carries no powers of it; it then takes long
    // coefficients in few long products, and the images only short ones.
    if (nat::is_one(b.front().value.magnitude) && limit > kQuotientMarginBits + kMaxUnitDivisorBits) return false;
    const double primeBits = std::log2(double(kPrimeCeiling)) - 1;
    if ((limit / primeBits + 2) * double(da - db + 1) * double(db + 1) > kMaxGcdImageWork) return false;
    std::vector<u64> primes;
    std::vector<Dense> images;
    std::vector<Int> candidate;  // joined from the first `joinedFrom` primes
    std::vector<u64> residues, digits;
    size_t joinedFrom = 0;
    double collected = 0;
    for (size_t k = 0; collected <= limit + primeBits; k++) {
        engineStopPoint();
        const u64 prime = primeBelowLimb(k);
        if (wordmod::residue(b.front().value, prime) == 0) continue;
        const wordmod::Barrett mod(prime);
        detail::countWork(double(da - db + 1) * double(db + 1));
        Dense image = quotientModulo(imageOf(a, prime), imageOf(b, prime), mod);
        // A candidate that the next prime's image repeats is proved or refuted by the exact
        // product; the candidate is joined anew each time the primes double, so that joining
        // costs what the last join does.
        bool repeated = joinedFrom > 0;
        for (size_t e = 0; repeated && e < image.size(); e++) repeated = wordmod::residue(candidate[e], prime) == image[e];
        primes.push_back(prime);
        images.push_back(std::move(image));
        collected += std::log2(double(prime));
        if (repeated) {
            QPoly quotient{{}, nat::Nat{1}}, product;
            for (size_t e = candidate.size(); e-- > 0;)
                if (!candidate[e].magnitude.empty()) quotient.terms.push_back({int64_t(e), std::move(candidate[e])});
            if (multiply(QPoly{b, nat::Nat{1}}, quotient, product) != Status::ok) return false;
            QPoly rest;
            add(QPoly{a, nat::Nat{1}}, product, true, rest);
            if (!rest.terms.empty() && rest.terms.front().exponent >= db) return false;
            q = std::move(quotient.terms);
            r = std::move(rest.terms);
            return true;
        }
        if (primes.size() < 2 * joinedFrom) continue;
        const wordmod::ResidueJoin crt(primes, size_t(da - db) + 1);
        candidate.assign(size_t(da - db) + 1, Int{});
        residues.resize(primes.size());
        for (size_t e = 0; e < candidate.size(); e++) {
            for (size_t j = 0; j < primes.size(); j++) residues[j] = images[j][e];
            candidate[e] = crt.value(residues.data(), digits);
        }
        joinedFrom = primes.size();
    }
    return false;
}

namespace {

// ---- the size of a quotient over the rationals ----

// Terms of the quotient that one prime may take: some milliseconds. A bound taken from the first
// terms only is a bound still.
constexpr double kMaxSizeSteps = 1e6;
// The primes of a leading coefficient are looked for below this, and the part left over is
// taken when it is a prime of one word.
constexpr nat::Limb kSizePrimesBelow = 1000;
// Exponents of the exact values (those read from the operands, and zero).
constexpr int64_t kExact = INT64_MAX / 4;

// A p-adic number known to a precision: p^e u modulo p^n, u below p^(n-e) and prime to p, or
// u = 0 and e = n where the value is 0 to that precision; n - e stays at most J, p^J below 2^32.
// The sums and products below keep what is known of the exact values they stand for.
struct PAdic {
    int64_t e, n;
    u64 u;
};

class PAdicField {
  public:
    explicit PAdicField(u64 p) : p_(p), power_{1} {
        while (power_.back() <= (u64(1) << 32) / p) power_.push_back(power_.back() * p);
    }
    u64 prime() const { return p_; }
    int64_t valuation(nat::Nat n) const {
        int64_t v = 0;
        for (nat::Nat q; nat::divmod_small(n, nat::Limb(p_), q) == 0;) n = std::move(q), v++;
        return v;
    }
    PAdic exact(const Int &c) const {
        if (c.magnitude.empty()) return {kExact, kExact, 0};
        const int64_t v = valuation(c.magnitude);
        const int64_t j = int64_t(power_.size()) - 1;
        return normalised(v, v + j, exactUnit(c, v, j), c.negative);
    }
    PAdic sum(const PAdic &x, const PAdic &y) const {
        const int64_t n = std::min(x.n, y.n);
        if (n >= kExact) return {kExact, kExact, 0};
        const int64_t e = std::min(x.e, y.e);
        if (e >= n) return {n, n, 0};
        const int64_t r = n - e;
        const u64 m = power_[size_t(r)];
        u64 s = 0;
        for (const PAdic *t : {&x, &y})
            if (t->u && t->e - e < r) s = (s + t->u % power_[size_t(r - (t->e - e))] * power_[size_t(t->e - e)]) % m;
        return normalised(e, n, s, false);
    }
    PAdic product(const PAdic &x, const PAdic &y) const {
        if (x.n >= kExact && !x.u) return x;
        if (y.n >= kExact && !y.u) return y;
        const int64_t e = x.e + y.e, n = std::min(x.n + y.e, y.n + x.e);
        if (!x.u || !y.u) return {n, n, 0};
        return {e, n, x.u * y.u % power_[size_t(n - e)]};
    }
    PAdic negated(const PAdic &x) const {
        if (!x.u) return x;
        return {x.e, x.n, power_[size_t(x.n - x.e)] - x.u};
    }
    // x / d for an exact d other than 0.
    PAdic quotient(const PAdic &x, const PAdic &d) const {
        if (x.n >= kExact && !x.u) return x;
        const int64_t e = x.e - d.e, n = x.n - d.e;
        if (!x.u) return {n, n, 0};
        const u64 m = power_[size_t(n - e)];
        return {e, n, x.u * wordmod::inverse(d.u % m, m) % m};
    }

  private:
    // c / p^v modulo p^j.
    u64 exactUnit(const Int &c, int64_t v, int64_t j) const {
        nat::Nat n = c.magnitude, q;
        for (int64_t k = 0; k < v; k++) nat::divmod_small(n, nat::Limb(p_), q), n = std::move(q);
        return wordmod::residue(n, power_[size_t(j)]);
    }
    // p^e s modulo p^n, s below p^(n-e), its factors p moved into e; -that with `negative`.
    PAdic normalised(int64_t e, int64_t n, u64 s, bool negative) const {
        if (s == 0) return {n, n, 0};
        while (s % p_ == 0) s /= p_, e++;
        const u64 m = power_[size_t(n - e)];
        s %= m;
        return {e, n, negative ? m - s : s};
    }

    u64 p_;
    std::vector<u64> power_;
};

// The primes of the leading coefficient with their exponents; the largest prime below 2^32 where
// it has none, for the count of terms.
std::vector<u64> sizePrimes(const nat::Nat &lead) {
    std::vector<u64> out;
    nat::Nat rest = lead, q;
    for (nat::Limb p = 2; p < kSizePrimesBelow && !nat::is_one(rest); p++) {
        if (!is_prime_64(p) || nat::divmod_small(rest, p, q) != 0) continue;
        out.push_back(p);
        while (nat::divmod_small(rest, p, q) == 0) rest = std::move(q);
    }
    if (rest.size() == 1 && !nat::is_one(rest) && is_prime_64(rest[0])) out.push_back(rest[0]);
    if (out.empty()) out.push_back(4294967291u);
    return out;
}

}  // namespace

bool quotientPastBounds(const std::vector<Term> &a, const std::vector<Term> &b, const nat::Nat &scale) {
    const int64_t da = a.front().exponent, db = b.front().exponent;
    if (db < 1 || da < db || a.back().exponent < 0 || b.back().exponent < 0) return false;
    const uint64_t m = uint64_t(da - db);
    std::vector<std::pair<uint64_t, const Int *>> below;  // B'_i at the places the quotient reaches
    for (size_t j = 1; j < b.size() && uint64_t(db - b[j].exponent) <= m; j++)
        below.push_back({uint64_t(db - b[j].exponent), &b[j].value});
    const uint64_t steps = std::min<uint64_t>(m + 1, uint64_t(kMaxSizeSteps / double(below.size() + 1)) + 1);
    for (const u64 prime : sizePrimes(b.front().value.magnitude)) {
        const PAdicField field(prime);
        const PAdic lead = field.exact(b.front().value);
        const int64_t scaleValuation = field.valuation(scale);
        std::vector<std::pair<uint64_t, PAdic>> f;
        for (const auto &[i, c] : below) f.push_back({i, field.exact(*c)});
        // q_k = (A'_k - sum B'_i q_(k-i)) / L, the long division's coefficient k places below the top
        std::vector<PAdic> q(steps, PAdic{kExact, kExact, 0});
        for (const Term &t : a)
            if (uint64_t(da - t.exponent) < steps) q[size_t(da - t.exponent)] = field.exact(t.value);
        const double digitsOfPrime = std::log10(double(prime));
        double digits = 0, terms = 0;
        detail::countWork(double(steps) * double(f.size() + 1));
        for (uint64_t k = 0; k < steps; k++) {
            if ((k & 0xffff) == 0) engineStopPoint();
            PAdic top = q[k];
            for (const auto &[i, c] : f)
                if (i <= k) top = field.sum(top, field.negated(field.product(c, q[k - i])));
            q[k] = field.quotient(top, lead);
            if (!q[k].u) continue;  // not known to be other than 0
            terms++;
            if (-q[k].e - scaleValuation > 0) digits += double(-q[k].e - scaleValuation) * digitsOfPrime;
            if (digits > kMaxResultDigits || terms > double(kMaxQuotientTerms)) return true;
        }
    }
    return false;
}

namespace {

// ---- the primitive gcd ----

// The operand divided by its content, its leading coefficient made positive.
std::vector<Term> primitivePart(const std::vector<Term> &p) {
    const nat::Nat g = detail::content(p);
    const bool flip = p.front().value.negative;
    std::vector<Term> out;
    out.reserve(p.size());
    for (const Term &t : p) {
        nat::Nat q = t.value.magnitude, r;
        if (!nat::is_one(g)) nat::divmod(t.value.magnitude, g, q, r);
        out.push_back({t.exponent, nat::make_int(std::move(q), t.value.negative != flip)});
    }
    return out;
}

// The operand itself when it is primitive with a positive leading coefficient, else its
// primitive part, made in `made`.
const std::vector<Term> &primitive(const std::vector<Term> &p, std::vector<Term> &made) {
    if (!p.front().value.negative && nat::is_one(detail::content(p))) return p;
    made = primitivePart(p);
    return made;
}

// The monic gcd of two non-zero images.
Dense gcdModulo(Dense a, Dense b, const wordmod::Barrett &mod) {
    if (a.size() < b.size()) a.swap(b);
    while (b.size() > 1) {
        reduceByBarrett(a, b, wordmod::inverse(b.back(), mod.m), mod);
        if (a.empty()) {
            const u64 inverse = wordmod::inverse(b.back(), mod.m), s = mod.prepare(inverse);
            for (u64 &c : b) c = mod.times(c, inverse, s);
            return b;
        }
        a.swap(b);
    }
    return Dense{1};  // a non-zero constant divides everything
}

// a / g modulo a prime for a monic g that divides a.
Dense exactQuotient(Dense a, const Dense &g, const wordmod::Barrett &mod) {
    const size_t dg = g.size() - 1;
    Dense q(a.size() - dg);
    const RowKernel plusTimes = rowKernel();
    for (size_t top = a.size(); top-- > dg;) {
        q[top - dg] = a[top];
        if (a[top] == 0) continue;
        const u64 f = mod.m - a[top], fs = mod.prepare(f);
        plusTimes(a.data() + (top - dg), g.data(), dg, uint32_t(f), uint32_t(fs), uint32_t(mod.m));
    }
    return q;
}

// The images of one prime: the gcd times the leading coefficients' gcd, and both cofactors.
struct GcdImage {
    Dense gcd, cofactorA, cofactorB;
};

// The polynomial of the values joined from the images' coefficients (one image a prime), as
// descending terms, and the log2 of its largest coefficient.
std::vector<Term> joined(const wordmod::ResidueJoin &crt, const std::vector<GcdImage> &images,
                         Dense GcdImage::*part, double &largestBits) {
    std::vector<u64> residues(images.size()), digits;
    std::vector<Term> out;
    largestBits = 0;
    for (size_t e = (images.front().*part).size(); e-- > 0;) {
        for (size_t k = 0; k < images.size(); k++) residues[k] = (images[k].*part)[e];
        Int c = crt.value(residues.data(), digits);
        if (c.magnitude.empty()) continue;
        largestBits = std::max(largestBits, log2Of(c.magnitude));
        out.push_back({int64_t(e), std::move(c)});
    }
    return out;
}

}  // namespace

namespace {

Status primitiveGcdOf(const std::vector<Term> &a0, const std::vector<Term> &b0, std::vector<Term> &out);

}  // namespace

// The operands may be `out` itself: the answer is found apart and moved in at the end.
Status primitiveGcd(const std::vector<Term> &a, const std::vector<Term> &b, std::vector<Term> &out) {
    std::vector<Term> found;
    const Status s = primitiveGcdOf(a, b, found);
    if (s == Status::ok) out = std::move(found);
    return s;
}

namespace {

Status primitiveGcdOf(const std::vector<Term> &a0, const std::vector<Term> &b0, std::vector<Term> &out) {
    std::vector<Term> madeA, madeB;
    const std::vector<Term> &a = primitive(a0, madeA), &b = primitive(b0, madeB);
    auto same = [](const Term &s, const Term &t) {
        return s.exponent == t.exponent && s.value.negative == t.value.negative &&
               s.value.magnitude == t.value.magnitude;
    };
    if (std::equal(a.begin(), a.end(), b.begin(), b.end(), same)) {
        out = a;
        return Status::ok;
    }
    out.clear();
    const int64_t da = a.front().exponent, db = b.front().exponent;
    if (da == 0 || db == 0) {  // a constant that is primitive is 1
        out.push_back({0, nat::make_int(nat::Nat{1}, false)});
        return Status::ok;
    }
    // One that divides the other is the gcd: one division finds it, where the images would take
    // primes for every digit of the operands.
    for (const auto &[x, y] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if (!detail::dividesWithoutRemainder(*x, *y)) continue;
        out = *y;
        if (out.front().value.negative)
            for (Term &t : out) t.value = nat::negated(std::move(t.value));
        return Status::ok;
    }
    if (double(std::max(da, db)) > kMaxDenseDegree) return Status::tooBig;
    const nat::Nat lcg = nat::gcd(a.front().value.magnitude, b.front().value.magnitude);
    // Each prime gives H = lcg G / lc(G) and the cofactors A' = lc(G) A / G, B' = lc(G) B / G
    // (its monic gcd g divides the images: a / g and b / g) with H A' = lcg A and H B' = lcg B
    // modulo the primes. Once the joined values are small beside the primes' product M, so that
    // neither side of either equation passes M/2, the equations hold over the integers: H
    // divides lcg A and lcg B, and its primitive part is a common divisor of the degree of every
    // image, which no gcd is below. Small gcds and cofactors are so proved by few primes.
    const double lcgBits = log2Of(lcg);
    const double operandBits = lcgBits + std::max(log2NormBound(a), log2NormBound(b));
    const double primeBits = std::log2(double(kPrimeCeiling)) - 1;
    // The values are at most lcg 2^n |a| |b| (Mignotte's bound of a factor, for each part).
    const double primesNeeded =
        std::ceil((2 * operandBits + double(da + db) + kBoundMarginBits) / primeBits) + 1;
    // Sparse operands, whose remainders over the integers may stay short, pass the bound at worst
    // from lower degrees on: their images are taken where the few primes that settle a gcd of
    // short coefficients fit it, and the primes stop at the bound.
    const double primeWork = double(da + 1) * double(db + 1) * 3;
    const bool sparse = 2 * double(a.size()) < double(da) + 1 || 2 * double(b.size()) < double(db) + 1;
    const bool capped = primesNeeded * primeWork > kMaxGcdImageWork;
    if (capped && (!sparse || kSettlingPrimes * primeWork > kMaxGcdImageWork)) return Status::tooBig;

    std::vector<u64> primes;
    std::vector<GcdImage> images;
    int64_t degree = std::min(da, db) + 1;  // of the images kept
    double collected = 0;
    for (size_t tries = 0; double(tries) <= 4 * primesNeeded + 64; tries++) {
        if (capped && double(tries + 1) * primeWork > kMaxGcdImageWork) return Status::tooBig;
        engineStopPoint();
        const u64 candidate = primeBelowLimb(tries);
        if (wordmod::residue(a.front().value, candidate) == 0 || wordmod::residue(b.front().value, candidate) == 0)
            continue;
        detail::countWork(primeWork);
        const wordmod::Barrett mod(candidate);
        Dense imageA = imageOf(a, candidate), imageB = imageOf(b, candidate);
        Dense g = gcdModulo(imageA, imageB, mod);
        const int64_t d = int64_t(g.size()) - 1;
        if (d == 0) {  // coprime: a gcd of degree 0 here is one of degree 0 over the integers
            out.push_back({0, nat::make_int(nat::Nat{1}, false)});
            return Status::ok;
        }
        if (d > degree) continue;  // this prime divides a resultant: its gcd is too large
        if (d < degree) {          // those before were such primes
            primes.clear();
            images.clear();
            collected = 0;
            degree = d;
        }
        GcdImage image{g, exactQuotient(std::move(imageA), g, mod), exactQuotient(std::move(imageB), g, mod)};
        const u64 scale = wordmod::residue(lcg, candidate), s = mod.prepare(scale);
        for (u64 &c : image.gcd) c = mod.times(c, scale, s);
        primes.push_back(candidate);
        images.push_back(std::move(image));
        collected += std::log2(double(candidate));
        if (collected < operandBits + 2) continue;  // lcg a and lcg b below M/2
        const GcdImage &first = images.front();
        const wordmod::ResidueJoin crt(primes, first.gcd.size() + first.cofactorA.size() + first.cofactorB.size());
        double h = 0, ca = 0, cb = 0;
        std::vector<Term> H = joined(crt, images, &GcdImage::gcd, h);
        joined(crt, images, &GcdImage::cofactorA, ca);
        joined(crt, images, &GcdImage::cofactorB, cb);
        // a product's coefficient is a sum of at most d + 1 products of coefficients
        const double products = h + std::max(ca, cb) + std::log2(double(d + 1)) + kLogRounding;
        if (products + 1 < collected) {
            out = primitivePart(H);
            return Status::ok;
        }
    }
    return Status::tooBig;
}

}  // namespace

}  // namespace polyn::exact
