// Exact quotients and gcds of polynomials in several variables. The gcd is Euclid's over the
// integers one variable at a time: a polynomial is taken in one of its variables with
// coefficients in the others, its content (the gcd of those coefficients, found the same way
// one variable fewer) split off, and the primitive parts reduced by pseudo-remainders, each
// made primitive again so that the coefficients stay short. Every operation spends from a
// budget of work and refuses past it, as the products do.
#include "multipolyn_algebra.h"

#include <algorithm>
#include <string>

#include "globals.h"
#include "modular/residues.h"
#include "nat/word_mod.h"
#include "polynomial/polynomial.h"
#include "multipolyn_internal.h"
#include "stop_request.h"
#include "tools.h"
#include "value/integer.h"
#include "value/text.h"

namespace multipolyn::algebra {

namespace {

// Products of coefficients one quotient or gcd may spend (a coefficient of many limbs
// counting as its share of products of words): a few tenths of a second.
constexpr double kMaxWork = 2e6;
// Terms of any polynomial on the way (a quotient of x^n-y^n has n of them): each holds its
// exponents apart, so a million would be a hundred megabytes.
constexpr size_t kMaxTerms = 100000;

struct Refused {
    Status status;
};

// The limbs a number is held in (one when it fits words).
size_t limbs(const value::Rational &x) {
    uint64_t n, d;
    if (x.words(n, d)) return 1;
    nat::Nat s1, s2;
    return x.numeratorMagnitude(s1).size() + x.denominatorMagnitude(s2).size();
}

class Work {
  public:
    explicit Work(double limit = kMaxWork) : limit_(limit) {}
    // A budget for a trial that may fail: a share of what is left here, spent apart, and what
    // it spent added back by `absorb`, so that a failed trial leaves the rest its part.
    Work share(double part) const { return Work((limit_ - spent_) * part); }
    void absorb(const Work &trial) { spent_ += trial.spent_; }
    // A product of the two coefficients is spent.
    void spend(const value::Rational &a, const value::Rational &b) {
        spend(1 + double(limbs(a)) * double(limbs(b)) / 16);
    }
    // Terms looked at or copied, each as much as a product of words.
    void spend(double terms) {
        spent_ += terms;
        if (spent_ > limit_) throw Refused{Status::tooBig};
        if (++steps_ % 1024 == 0) engineStopPoint();
    }

  private:
    double limit_, spent_ = 0;
    uint64_t steps_ = 0;
};

Exponents shifted(const Exponents &a, const Exponents &b) {
    Exponents sum(a.size());
    for (size_t k = 0; k < a.size(); k++)
        if (__builtin_add_overflow(a[k], b[k], &sum[k])) throw Refused{Status::exponentRange};
    return sum;
}

// r += c * m * b, for the monomial m.
void addScaled(Poly &r, const Poly &b, const value::Rational &c, const Exponents &m, Work &work) {
    for (const auto &[e, v] : b.terms) {
        work.spend(c, v);
        value::Rational p = c * v;
        auto [it, inserted] = r.terms.try_emplace(shifted(e, m), p);
        if (inserted) {
            if (r.terms.size() > kMaxTerms) throw Refused{Status::tooBig};
            continue;
        }
        it->second = it->second + p;
        if (it->second.isZero()) r.terms.erase(it);
    }
}

Poly times(const Poly &a, const Poly &b, Work &work) {
    Poly r;
    for (const auto &[e, v] : a.terms) addScaled(r, b, v, e, work);
    return r;
}

Poly constant(const value::Rational &c, size_t variables) {
    Poly p;
    if (!c.isZero()) p.terms.emplace(Exponents(variables, 0), c);
    return p;
}

bool divides(const Exponents &d, const Exponents &e) {
    for (size_t k = 0; k < d.size(); k++)
        if (d[k] > e[k]) return false;
    return true;
}

Exponents difference(const Exponents &e, const Exponents &d) {
    Exponents q(e.size());
    for (size_t k = 0; k < e.size(); k++) q[k] = e[k] - d[k];
    return q;
}

// a / b by the leading terms; false as soon as a leading term of the rest is not divisible by
// b's: then no polynomial times b is a (its leading term would be).
bool exactQuotient(const Poly &a, const Poly &b, Poly &q, Work &work) {
    Poly rest = a;
    const auto &[lead, leadValue] = *b.terms.begin();
    const value::Rational minusInverse = -leadValue.inverse();
    q.terms.clear();
    while (!rest.isZero()) {
        const auto &[e, v] = *rest.terms.begin();
        if (!divides(lead, e)) return false;
        const Exponents m = difference(e, lead);
        work.spend(v, minusInverse);
        const value::Rational c = v * minusInverse;
        q.terms.emplace(m, -c);
        if (q.terms.size() > kMaxTerms) throw Refused{Status::tooBig};
        addScaled(rest, b, c, m, work);
    }
    return true;
}

Poly quotientKnown(const Poly &a, const Poly &b, Work &work) {
    Poly q;
    exactQuotient(a, b, q, work);  // b divides a here
    return q;
}

int64_t degreeIn(const Poly &p, size_t v) {
    int64_t d = -1;
    for (const auto &[e, c] : p.terms) d = std::max(d, e[v]);
    return d;
}

// The coefficients of p in variable v, by degree: polynomials in the other variables.
std::map<int64_t, Poly> coefficientsIn(const Poly &p, size_t v) {
    std::map<int64_t, Poly> byDegree;
    for (const auto &[e, c] : p.terms) {
        Exponents rest = e;
        rest[v] = 0;
        byDegree[e[v]].terms.emplace(std::move(rest), c);
    }
    return byDegree;
}

// The variable to take the gcd in: of those both polynomials hold, the one of the least degree
// (the remainders are as many as its degree: x^1000000-y and x-y take one step in y); else one
// that either holds; the frame's size when neither holds any.
size_t gcdVariable(const Poly &a, const Poly &b, size_t variables) {
    std::vector<int64_t> da(variables, 0), db(variables, 0);
    for (const auto &[degrees, p] : {std::pair{&da, &a}, std::pair{&db, &b}})
        for (const auto &[e, c] : p->terms)
            for (size_t k = 0; k < variables; k++) (*degrees)[k] = std::max((*degrees)[k], e[k]);
    size_t v = variables;
    for (size_t k = 0; k < variables; k++) {
        if (da[k] == 0 && db[k] == 0) continue;
        const bool both = da[k] > 0 && db[k] > 0;
        if (v == variables) {
            v = k;
            continue;
        }
        const bool bothV = da[v] > 0 && db[v] > 0;
        if (both && (!bothV || std::max(da[k], db[k]) < std::max(da[v], db[v]))) v = k;
    }
    return v;
}

bool isUnit(const Poly &p) {
    if (p.terms.size() != 1) return false;
    const auto &[e, c] = *p.terms.begin();
    return std::all_of(e.begin(), e.end(), [](int64_t x) { return x == 0; }) && c.abs() == value::Rational(int64_t(1));
}

Poly integerGcd(const Poly &a, const Poly &b, size_t variables, Work &work);

// The gcd of the coefficients of p in v.
Poly contentIn(const Poly &p, size_t v, size_t variables, Work &work) {
    Poly g;
    work.spend(double(p.terms.size()));
    for (auto &[d, c] : coefficientsIn(p, v)) {
        g = g.isZero() ? c : integerGcd(g, c, variables, work);
        if (isUnit(g)) break;
    }
    return g;
}

// The pseudo-remainder of a by b in v, without the powers of b's leading coefficient that
// the primitive part drops again: each step cancels a's leading power of v.
Poly pseudoRemainder(Poly a, const Poly &b, size_t v, Work &work) {
    const int64_t db = degreeIn(b, v);
    const Poly lb = coefficientsIn(b, v).rbegin()->second;
    const Exponents none(lb.terms.begin()->first.size(), 0);
    for (int64_t da = degreeIn(a, v); !a.isZero() && da >= db; da = degreeIn(a, v)) {
        work.spend(2 * double(a.terms.size()));  // the leading coefficient and the degree read
        const Poly la = coefficientsIn(a, v).rbegin()->second;
        Poly next = times(lb, a, work);
        Exponents m = none;
        m[v] = da - db;
        for (const auto &[e, c] : la.terms) addScaled(next, b, -c, shifted(e, m), work);
        a = std::move(next);
    }
    return a;
}

// The positive content of p: the gcd of its numerators over the lcm of its denominators.
value::Rational contentOf(const Poly &p) {
    nat::Nat num, den{1}, s1, s2;
    bool first = true;
    for (const auto &[e, c] : p.terms) {
        const nat::Nat &n = c.numeratorMagnitude(s1), &d = c.denominatorMagnitude(s2);
        num = first ? n : value::gcdOf(num, n);
        den = value::lcmOf(den, d);
        first = false;
    }
    return value::Rational::fraction(value::integerOf(std::move(num)), den);
}

Poly scaled(const Poly &p, const value::Rational &k) {
    Poly r;
    for (const auto &[e, c] : p.terms) r.terms.emplace(e, c * k);
    return r;
}

// Limbs of the powers a heuristic gcd may evaluate a polynomial at: beyond them the
// pseudo-remainders take over (x^1000000 at a number of ten digits would be ten million).
constexpr double kMaxEvaluationLimbs = 2000;

value::Rational height(const Poly &p) {
    value::Rational h;
    for (const auto &[e, c] : p.terms)
        if (h < c.abs()) h = c.abs();
    return h;
}

// p with its variable v set to the integer xi: a polynomial in the others.
Poly evaluated(const Poly &p, size_t v, const value::Rational &xi, Work &work) {
    Poly r;
    std::map<int64_t, value::Rational> powers{{0, value::Rational(int64_t(1))}};
    for (const auto &[e, c] : p.terms) {
        auto at = powers.find(e[v]);
        if (at == powers.end()) {
            auto below = std::prev(powers.lower_bound(e[v]));  // the largest power known below
            value::Rational x = below->second;
            for (int64_t k = below->first; k < e[v]; k++) {
                work.spend(x, xi);
                x = x * xi;
            }
            at = powers.emplace(e[v], x).first;
        }
        Exponents rest = e;
        rest[v] = 0;
        work.spend(c, at->second);
        const value::Rational term = c * at->second;
        auto [it, inserted] = r.terms.try_emplace(std::move(rest), term);
        if (inserted) continue;
        it->second = it->second + term;
        if (it->second.isZero()) r.terms.erase(it);
    }
    return r;
}

// The polynomial in v whose value at xi is the image, its coefficients the digits of the
// image's coefficients to the base xi, each between -xi/2 and xi/2.
Poly interpolated(const Poly &image, size_t v, const value::Rational &xi, Work &work) {
    Poly h;
    const value::Integer base = xi.numerator();
    for (const auto &[e, c] : image.terms) {
        value::Integer rest = c.numerator(), q, r;
        for (int64_t k = 0; !value::isZero(rest); k++) {
            work.spend(c, xi);
            value::divmod(rest, base, q, r);
            value::Rational digit(r), next(q);
            if (xi < digit.abs() * value::Rational(int64_t(2))) {
                const value::Rational one(int64_t(digit.sign()));
                digit = digit - one * xi;
                next = next + one;
            }
            if (!digit.isZero()) {
                Exponents at = e;
                at[v] = k;
                h.terms.emplace(std::move(at), digit);
            }
            rest = next.numerator();
        }
    }
    return h;
}

Poly integerGcd(const Poly &a, const Poly &b, size_t variables, Work &work);

// The heuristic gcd of Char, Geddes and Gonnet: a variable set to an integer xi past twice the
// smaller height, the gcd of the images (one variable fewer) read back to the base xi; its
// primitive part is the gcd when it divides both, xi being that large. A few larger xi are
// tried; false leaves the gcd to the pseudo-remainders. Dense gcds of several variables, whose
// remainders' coefficients swell, take a few evaluations here.
bool heuristicTrial(const Poly &a, const Poly &b, size_t variables, Work &work, Poly &g) {
    const value::Rational ca = contentOf(a), cb = contentOf(b);
    const Poly p = scaled(a, ca.inverse()), q = scaled(b, cb.inverse());
    nat::Nat s1, s2;
    const value::Rational content(value::integerOf(value::gcdOf(ca.numeratorMagnitude(s1), cb.numeratorMagnitude(s2))));
    size_t v = variables;
    int64_t degree = 0;
    for (size_t k = 0; k < variables && v == variables; k++) {
        degree = std::max(degreeIn(p, k), degreeIn(q, k));
        if (degree > 0) v = k;
    }
    if (v == variables) {
        g = constant(content, variables);
        return true;
    }
    const value::Rational hp = height(p), hq = height(q);
    value::Rational xi = (hq < hp ? hq : hp) * value::Rational(int64_t(2)) + value::Rational(int64_t(29));
    for (int attempt = 0; attempt < 4; attempt++, xi = xi * value::Rational(int64_t(3)) + value::Rational(int64_t(7))) {
        if (double(degree) * double(limbs(xi)) > kMaxEvaluationLimbs) return false;
        const Poly fp = evaluated(p, v, xi, work), fq = evaluated(q, v, xi, work);
        if (fp.isZero() || fq.isZero()) continue;
        Poly h = interpolated(integerGcd(fp, fq, variables, work), v, xi, work);
        if (h.isZero()) continue;
        h = scaled(h, contentOf(h).inverse());
        Poly unused;
        if (exactQuotient(p, h, unused, work) && exactQuotient(q, h, unused, work)) {
            g = scaled(h, content);
            return true;
        }
    }
    return false;
}

// The heuristic on half of what is left: the images' gcds may be harder than the remainders
// of the polynomials themselves (x^1000000-y and x-y, taken at y = xi).
bool heuristicGcd(const Poly &a, const Poly &b, size_t variables, Work &work, Poly &g) {
    Work trial = work.share(0.5);
    bool found = false;
    try {
        found = heuristicTrial(a, b, variables, trial, g);
    } catch (const Refused &r) {
        if (r.status != Status::tooBig) throw;
    }
    work.absorb(trial);
    return found;
}

// The prime and the points of the test below; products of its images' degrees past the bound
// leave the gcd to the roads that follow.
constexpr uint64_t kImagePrime = 4294967291u;
constexpr double kMaxImageProducts = 4e7;

// The image of p in v: the other variables set to the point, the coefficients modulo the prime,
// as coefficients by degree; false where a denominator vanishes there.
bool imageIn(const Poly &p, size_t v, const std::vector<uint64_t> &point, std::vector<uint64_t> &image) {
    const wordmod::Wide mod{kImagePrime};
    image.assign(size_t(degreeIn(p, v)) + 1, 0);
    nat::Nat s1, s2;
    for (const auto &[e, c] : p.terms) {
        const uint64_t den = wordmod::residue(c.denominatorMagnitude(s2), kImagePrime);
        if (den == 0) return false;
        uint64_t value = mod.mul(wordmod::residue(c.numeratorMagnitude(s1), kImagePrime), wordmod::inverse(den, kImagePrime));
        if (c.isNegative() && value) value = kImagePrime - value;
        for (size_t k = 0; k < e.size(); k++)
            if (k != v && e[k] > 0) value = mod.mul(value, wordmod::pow(mod, point[k], uint64_t(e[k])));
        uint64_t &cell = image[size_t(e[v])];
        cell = (cell + value) % kImagePrime;
    }
    return true;
}

// The degree of the gcd of two images whose top coefficients are not zero, by Euclid's steps
// modulo the prime.
int64_t imageGcdDegree(std::vector<uint64_t> a, std::vector<uint64_t> b) {
    const wordmod::Wide mod{kImagePrime};
    auto trim = [](std::vector<uint64_t> &p) {
        while (!p.empty() && p.back() == 0) p.pop_back();
    };
    if (a.size() < b.size()) a.swap(b);
    while (b.size() > 1) {
        const uint64_t inverse = wordmod::inverse(b.back(), kImagePrime);
        for (size_t top = a.size(); top-- >= b.size();) {
            if (a[top] == 0) continue;
            const uint64_t f = mod.mul(a[top], inverse);
            const size_t shift = top - (b.size() - 1);
            for (size_t j = 0; j < b.size(); j++)
                a[shift + j] = (a[shift + j] + kImagePrime - mod.mul(f, b[j])) % kImagePrime;
        }
        trim(a);
        if (a.empty()) return int64_t(b.size()) - 1;
        a.swap(b);
    }
    return 0;
}

// Whether a and b, both of positive degree in v, share no factor of positive degree in v,
// proved from one image: a factor G of both keeps its degree in v at a point where a's leading
// coefficient in v does not vanish (G's divides it) and divides both images there; images whose
// gcd is a number leave G without v. false proves nothing. Coprime operands of high degree took
// the heuristic's long evaluations and the pseudo-remainders' swelling coefficients before.
bool coprimeIn(const Poly &a, const Poly &b, size_t v, size_t variables, Work &work) {
    const int64_t da = degreeIn(a, v), db = degreeIn(b, v);
    if ((double(da) + 1) * (double(db) + 1) > kMaxImageProducts) return false;
    for (uint64_t attempt = 1; attempt <= 2; attempt++) {
        work.spend(double(a.terms.size() + b.terms.size()) * double(variables) + double(da) * double(db) / 64);
        std::vector<uint64_t> point(variables);
        for (size_t k = 0; k < variables; k++) point[k] = (2654435761u * (k + 1) * attempt + 12345 * attempt) % kImagePrime;
        std::vector<uint64_t> ia, ib;
        if (!imageIn(a, v, point, ia) || !imageIn(b, v, point, ib)) return false;
        if (ia.back() == 0 || ib.back() == 0) continue;  // a leading coefficient vanishes here
        return imageGcdDegree(std::move(ia), std::move(ib)) == 0;
    }
    return false;
}

// The gcd of two polynomials with integer coefficients, up to its sign.
Poly integerGcd(const Poly &a, const Poly &b, size_t variables, Work &work) {
    if (a.isZero()) return b;
    if (b.isZero()) return a;
    if (const size_t v = gcdVariable(a, b, variables);
        v < variables && degreeIn(a, v) > 0 && degreeIn(b, v) > 0 && coprimeIn(a, b, v, variables, work))
        return integerGcd(contentIn(a, v, variables, work), contentIn(b, v, variables, work), variables, work);
    if (Poly g; heuristicGcd(a, b, variables, work, g)) return g;  // two integers among them
    work.spend(double(a.terms.size() + b.terms.size()) * double(variables));
    const size_t v = gcdVariable(a, b, variables);
    if (degreeIn(a, v) == 0) return integerGcd(a, contentIn(b, v, variables, work), variables, work);
    if (degreeIn(b, v) == 0) return integerGcd(contentIn(a, v, variables, work), b, variables, work);
    const Poly ca = contentIn(a, v, variables, work), cb = contentIn(b, v, variables, work);
    const Poly c = integerGcd(ca, cb, variables, work);
    Poly p = quotientKnown(a, ca, work), q = quotientKnown(b, cb, work);
    if (degreeIn(p, v) < degreeIn(q, v)) std::swap(p, q);
    Poly h;
    for (;;) {
        Poly r = pseudoRemainder(p, q, v, work);
        if (r.isZero()) {
            h = std::move(q);
            break;
        }
        if (degreeIn(r, v) == 0) {
            h = constant(value::Rational(int64_t(1)), variables);
            break;
        }
        p = std::move(q);
        q = quotientKnown(r, contentIn(r, v, variables, work), work);
    }
    return times(c, h, work);
}

template <typename F> Status guarded(F &&body) {
    try {
        body();
        return Status::ok;
    } catch (const Refused &r) {
        return r.status;
    }
}

}  // namespace

void Frame::gather(const poly_pt *list) {
    for (const poly_pt *t = list; t; t = multipolyn_next_term(t))
        for (const poly_pt *f = t; f; f = f->next)
            if (f->index != kConstantIndex) {
                auto at = std::lower_bound(indices.begin(), indices.end(), f->index);
                if (at == indices.end() || *at != f->index) indices.insert(at, f->index);
            }
}

Status fromList(const poly_pt *list, const Frame &frame, Poly &out) {
    out.terms.clear();
    if (multipolyn_message(list)) return Status::notNumbers;
    for (const poly_pt *t = list; t; t = multipolyn_next_term(t)) {
        Exponents e(frame.indices.size(), 0);
        value::Rational c(int64_t(1));
        for (const poly_pt *f = t; f; f = f->next) {
            value::Rational factor;
            if (!value::readQuotient(f->coefficient, "|", factor)) return Status::notNumbers;
            c = c * factor;
            int64_t exponent = 0;
            if (!checkedInt64(f->exponent, 0, INT64_MAX, exponent)) return Status::notNumbers;
            if (f->index == kConstantIndex || exponent == 0) continue;
            auto at = std::lower_bound(frame.indices.begin(), frame.indices.end(), f->index);
            int64_t &slot = e[size_t(at - frame.indices.begin())];
            if (__builtin_add_overflow(slot, exponent, &slot)) return Status::exponentRange;
        }
        if (c.isZero()) continue;
        auto [it, inserted] = out.terms.try_emplace(std::move(e), c);
        if (inserted) continue;
        it->second = it->second + c;
        if (it->second.isZero()) out.terms.erase(it);
    }
    return Status::ok;
}

poly_pt *toList(const Poly &p, const Frame &frame) {
    if (p.isZero()) return new_term_pt("0", "0", int32_t(kConstantIndex));
    MultiPolyn handle;
    poly_pt *previousLast = nullptr;
    for (const auto &[e, c] : p.terms) {
        poly_pt *first = nullptr, *last = nullptr;
        // each factor joins the list at once, so that the handle owns whatever was made
        auto append = [&](poly_pt *f) {
            if (!f) return false;
            if (!first && previousLast) {
                previousLast->next_term = f;
                f->prev_term = previousLast;
            }
            appendFactor(first, last, f);
            if (!handle) handle.reset(f);
            return true;
        };
        for (size_t k = 0; k < e.size(); k++) {
            if (e[k] == 0) continue;
            poly_pt *f = new_term_pt(first ? "1" : value::text(c), std::to_string(e[k]), 0);
            if (!append(f)) return nullptr;
            f->index = frame.indices[k];
        }
        if (!first && !append(new_term_pt(value::text(c), "0", int32_t(kConstantIndex)))) return nullptr;
        previousLast = last;
    }
    return handle.release();
}

Status divide(const Poly &a, const Poly &b, Poly &quotient) {
    return guarded([&] {
        Work work;
        if (!exactQuotient(a, b, quotient, work)) throw Refused{Status::notDivisible};
    });
}

Status divideWithRemainder(const Poly &a, const Poly &b, Poly &quotient, Poly &remainder) {
    return guarded([&] {
        Work work;
        Poly rest = a;
        const auto &[lead, leadValue] = *b.terms.begin();
        const value::Rational minusInverse = -leadValue.inverse();
        quotient.terms.clear();
        remainder.terms.clear();
        while (!rest.isZero()) {
            auto first = rest.terms.begin();
            if (!divides(lead, first->first)) {
                remainder.terms.insert(rest.terms.extract(first));
                continue;
            }
            const Exponents m = difference(first->first, lead);
            work.spend(first->second, minusInverse);
            const value::Rational c = first->second * minusInverse;
            quotient.terms.emplace(m, -c);
            addScaled(rest, b, c, m, work);
        }
    });
}

Status gcd(const std::vector<Poly> &operands, Poly &g) {
    return guarded([&] {
        Work work;
        g.terms.clear();
        Poly primitive;
        value::Rational content;
        bool any = false;
        size_t variables = 0;
        for (const Poly &p : operands) {
            if (p.isZero()) continue;
            variables = p.terms.begin()->first.size();
            const value::Rational c = contentOf(p);
            const Poly part = scaled(p, c.inverse());
            if (!any) {
                content = c;
                primitive = part;
            } else {
                // gcd(n1/d1, n2/d2) = gcd(n1, n2) / lcm(d1, d2), both in lowest terms
                nat::Nat s1, s2, s3, s4;
                content = value::Rational::fraction(
                    value::integerOf(value::gcdOf(content.numeratorMagnitude(s1), c.numeratorMagnitude(s2))),
                    value::lcmOf(content.denominatorMagnitude(s3), c.denominatorMagnitude(s4)));
                if (!isUnit(primitive)) primitive = integerGcd(primitive, part, variables, work);
            }
            any = true;
        }
        if (!any) return;
        // primitive again (a gcd of primitive parts is primitive up to its sign), then the sign
        value::Rational k = content / contentOf(primitive);
        if (primitive.terms.begin()->second.isNegative()) k = -k;
        g = scaled(primitive, k);
    });
}

}  // namespace multipolyn::algebra

namespace {

using namespace multipolyn::algebra;

// The operands read in one frame (with the main variable in it when `withMain`); false when
// one of them has a coefficient that is no number or an exponent that is no integer from 0 up.
bool readAll(const std::vector<const poly_pt *> &operands, Frame &frame, std::vector<Poly> &polys,
             bool withMain = false) {
    if (withMain) frame.indices.push_back(0);
    for (const poly_pt *o : operands) frame.gather(o);
    polys.resize(operands.size());
    for (size_t k = 0; k < operands.size(); k++)
        if (fromList(operands[k], frame, polys[k]) != Status::ok) return false;
    return true;
}

// The list of a result, or the message of a refusal.
poly_pt *listOf(Status status, const Poly &p, const Frame &frame) {
    switch (status) {
    case Status::ok: return toList(p, frame);
    case Status::exponentRange: return multipolyn_message_list(kPolynExponentRange);
    default: return multipolyn_message_list(kPolynTooBig);
    }
}

}  // namespace

poly_pt *multipolyn_gcd(const std::vector<const poly_pt *> &operands) {
    Frame frame;
    std::vector<Poly> polys;
    if (!readAll(operands, frame, polys)) return nullptr;
    Poly g;
    const Status status = gcd(polys, g);
    return listOf(status, g, frame);
}

poly_pt *multipolyn_normal_form(const poly_pt *list) {
    Frame frame;
    std::vector<Poly> p;
    if (!readAll({list}, frame, p)) return nullptr;
    return toList(p[0], frame);
}

MultiPolynDivision multipolyn_divide(const poly_pt *a, const poly_pt *b) {
    Frame frame;
    std::vector<Poly> p;
    if (!readAll({a, b}, frame, p) || p[1].isZero()) return {};
    Poly q, r;
    const Status status = divideWithRemainder(p[0], p[1], q, r);
    return {MultiPolyn(listOf(status, q, frame)), MultiPolyn(listOf(status, r, frame))};
}

poly_pt *multipolyn_integrate(const poly_pt *list) {
    Frame frame;
    std::vector<Poly> p;
    if (!readAll({list}, frame, p, true)) return nullptr;
    Poly integral;
    for (const auto &[e, c] : p[0].terms) {
        Exponents raised = e;
        if (__builtin_add_overflow(raised[0], 1, &raised[0])) return multipolyn_message_list(kPolynExponentRange);
        integral.terms.emplace(std::move(raised), c / value::Rational(raised[0]));
    }
    return toList(integral, frame);
}

poly_pt *multipolyn_monic(const poly_pt *list) {
    Frame frame;
    std::vector<Poly> p;
    if (!readAll({list}, frame, p) || p[0].isZero()) return nullptr;
    const value::Rational lead = p[0].terms.begin()->second;
    for (auto &[e, c] : p[0].terms) c = c / lead;
    return toList(p[0], frame);
}

int multipolyn_is_primitive(const poly_pt *list) {
    Frame frame;
    std::vector<Poly> p;
    if (!readAll({list}, frame, p)) return -1;
    nat::Nat g, scratch;
    for (const auto &[e, c] : p[0].terms) {
        if (!c.isInteger()) return -1;
        g = g.empty() ? c.numeratorMagnitude(scratch) : value::gcdOf(g, c.numeratorMagnitude(scratch));
    }
    return nat::is_one(g) ? 1 : 0;
}
