// Exact quotients and gcds of polynomials in several variables. The gcd is Euclid's over the
// integers one variable at a time: a polynomial is taken in its first variable with
// coefficients in the others, its content (the gcd of those coefficients, found the same way
// one variable fewer) split off, and the primitive parts reduced by pseudo-remainders, each
// made primitive again so that the coefficients stay short.
#include "polynomial/multipolyn_algebra.h"

#include <algorithm>
#include <string>

#include "globals.h"
#include "polynomial.h"
#include "polynomial/multipolyn_internal.h"
#include "stop_request.h"
#include "tools.h"
#include "value/integer.h"
#include "value/text.h"

namespace multipolyn::algebra {

namespace {

// Products of coefficients one quotient or gcd may spend (a coefficient of many limbs
// counting as its share of products of words): about a second.
constexpr double kMaxWork = 4e6;

struct Refused {
    Status status;
};

class Work {
  public:
    // A product of the two coefficients is spent.
    void spend(const value::Rational &a, const value::Rational &b) {
        spent_ += 1 + double(limbs(a)) * double(limbs(b)) / 16;
        if (spent_ > kMaxWork) throw Refused{Status::tooBig};
        if (++steps_ % 1024 == 0) engineStopPoint();
    }

  private:
    static size_t limbs(const value::Rational &x) {
        uint64_t n, d;
        if (x.words(n, d)) return 1;
        nat::Nat s1, s2;
        return x.numeratorMagnitude(s1).size() + x.denominatorMagnitude(s2).size();
    }
    double spent_ = 0;
    uint64_t steps_ = 0;
};

using Terms = decltype(Poly::terms);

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
        if (inserted) continue;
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

// The first variable in which a or b has a positive exponent; the frame's size when none has.
size_t firstVariable(const Poly &a, const Poly &b, size_t variables) {
    size_t v = variables;
    for (const Poly *p : {&a, &b})
        for (const auto &[e, c] : p->terms)
            for (size_t k = 0; k < v; k++)
                if (e[k] > 0) {
                    v = k;
                    break;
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
        const Poly la = coefficientsIn(a, v).rbegin()->second;
        Poly next = times(lb, a, work);
        Exponents m = none;
        m[v] = da - db;
        for (const auto &[e, c] : la.terms) addScaled(next, b, -c, shifted(e, m), work);
        a = std::move(next);
    }
    return a;
}

// The gcd of two polynomials with integer coefficients, up to its sign.
Poly integerGcd(const Poly &a, const Poly &b, size_t variables, Work &work) {
    if (a.isZero()) return b;
    if (b.isZero()) return a;
    const size_t v = firstVariable(a, b, variables);
    if (v == variables) {  // two integers
        nat::Nat s1, s2;
        const nat::Nat g =
            value::gcdOf(a.terms.begin()->second.numeratorMagnitude(s1), b.terms.begin()->second.numeratorMagnitude(s2));
        return constant(value::Rational(value::integerOf(g)), variables);
    }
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
