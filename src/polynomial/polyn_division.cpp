// Long division of one-variable polynomials, the Euclidean gcd with and without its printed
// steps, and the primitive and Eisenstein tests.
#include <algorithm>
#include <cstdio>
#include <ostream>

#include "BigNumber.h"
#include "expr/evaluation.h"
#include "arith/arithmetic.h"
#include "engine/number_text.h"
#include "number_theory/number_theory.h"
#include "working_engine.h"
#include "globals.h"
#include "nat/nat.h"
#include "polynomial/polynomial.h"
#include "polynomial/coefficients.h"
#include "exact_internal.h"
#include "exact_kernel.h"
#include "modular_remainders.h"
#include "stop_request.h"
#include "value/text.h"

namespace {

std::string asFraction(const std::string &c) {
    return isDecimal(c) ? decimal_to_fraction(polyn_engine(), c) : c;
}

PolynDivision messagePair(const std::string &text) { return {polyn_message_list(text), polyn_message_list(text)}; }

// The long division of the text road: each step divides the leading terms and subtracts;
// a step that leaves the degree where it was (coefficients that are not numbers, a zero
// leading coefficient of the divisor) would repeat for ever, so the division stops there.
PolynDivision textDivision(const poly *a, const poly *b) {
    TermList current(copy_term_list(a));
    poly *quotient = nullptr, *last = nullptr;
    TermList owned;
    for (int64_t steps = 1; current && current->exponent >= b->exponent; steps++) {
        if (steps > polyn::kMaxTextDivisionSteps) return messagePair(kPolynTooBig);
        engineStopPoint();
        poly *q = term_divide(current.get(), b);
        if (!q) break;
        if (const std::string *m = polyn_message(q)) {
            PolynDivision d = messagePair(*m);
            delete q;
            return d;
        }
        append_term(quotient, last, q, false);
        if (!owned) owned.reset(quotient);
        if (q->exponent == 0 && polyn::isZeroCoefficient(q->coefficient)) break;
        TermList q1(new_term(q->coefficient, q->exponent));
        TermList product(polyn_multiply_normalized(b, q1.get()));
        if (const std::string *m = polyn_message(product.get())) return messagePair(*m);
        TermList r(polyn_drop_zero_terms(poly_subtraction_DES(current.get(), product.get())));
        if (!r) break;
        if (r->coefficient == "0") r->exponent = 0;
        if (!polyn_is_zero(r.get()) && r->exponent >= current->exponent) return messagePair(kPolynDivisionStalls);
        current = std::move(r);
    }
    return {owned.release(), current.release()};
}

// The one-term-list forms of 0, 1 and -q that the gcd steps start from.
TermList constantList(const char *c) { return TermList(new_term(c, 0)); }

void writeStep(std::ostream &out, const poly *a, const poly *q, const poly *b, const poly *r, bool withRemainder) {
    out << polyn_to_string(a) << " == (" << polyn_to_string(q) << ")*(" << polyn_to_string(b) << ")";
    if (withRemainder) out << " + (" << polyn_to_string(r) << ")";
    out << "\n\n";
}

}  // namespace

poly *term_divide(const poly *dividend, const poly *divisor) {
    int64_t exponent = 0;
    if (__builtin_sub_overflow(dividend->exponent, divisor->exponent, &exponent))
        return polyn_message_list(kPolynExponentRange);
    if (std::string z; polyn::complexStep('/', dividend->coefficient, divisor->coefficient, z))
        return new_term(z, exponent);
    std::string n = asFraction(dividend->coefficient), d = asFraction(divisor->coefficient);
    return new_term(fr_division(polyn_engine(), n, d), exponent);
}

PolynDivision polyn_divide(const poly *a, const poly *b) {
    if (!a || !b) return {};
    polyn::exact::QPoly x, y;
    if (polyn::exact::fromList(a, x) && polyn::exact::fromList(b, y)) {
        PolynDivision d;
        polyn::exact::Status s = polyn::exact::divide(x, y, d.quotient, d.remainder);
        d.normalised = true;
        if (s == polyn::exact::Status::ok) return d;
        return messagePair(s == polyn::exact::Status::tooBig ? kPolynTooBig : kPolynExponentRange);
    }
    if (a->exponent < b->exponent) return {new_term("0", 0), copy_term_list(a)};
    if (b->exponent == 0) {
        poly *quotient = nullptr, *last = nullptr;
        TermsFreedOnUnwind unfinished(quotient);
        for (const poly *t = a; t; t = t->prev) append_term(quotient, last, term_divide(t, b), false);
        return {quotient, new_term("0", 0)};
    }
    return textDivision(a, b);
}

poly *polyn_gcd_list(const poly *a, const poly *b) {
    if (!a || !b) return nullptr;
    TermList x(polyn::sortedWithMergesEvaluated(a)), y(polyn::sortedWithMergesEvaluated(b));
    polyn::exact::QPoly qx, qy;
    if (polyn::exact::fromList(x.get(), qx) && polyn::exact::fromList(y.get(), qy)) {
        poly *g = nullptr;
        polyn::exact::Status s = polyn::exact::gcd(qx, qy, g);
        if (s == polyn::exact::Status::ok) return g;
        return polyn_message_list(s == polyn::exact::Status::tooBig ? kPolynTooBig : kPolynExponentRange);
    }
    PolynDivision d = polyn_divide(x.get(), y.get());
    TermList q(d.quotient), r(d.remainder);
    for (int64_t steps = 0;; steps++) {
        if (!r) return y.release();
        if (const std::string *m = polyn_message(r.get())) return polyn_message_list(*m);
        if (polyn_is_zero(r.get())) return y.release();
        if (polyn_is_one(r.get())) return new_term("1", 0);
        if (steps >= polyn::kMaxGcdSteps) return polyn_message_list(kPolynTooBig);
        engineStopPoint();
        x = std::move(y);
        y = std::move(r);
        d = polyn_divide(x.get(), y.get());
        q.reset(d.quotient);
        r.reset(d.remainder);
    }
}

bool polyn_divided_by_gcd(const poly *n, const poly *d, PolynDivision &quotients) {
    if (!n || !d) return false;
    TermList x(polyn::sortedWithMergesEvaluated(n)), y(polyn::sortedWithMergesEvaluated(d));
    polyn::exact::QPoly qx, qy;
    if (!polyn::exact::fromList(x.get(), qx) || !polyn::exact::fromList(y.get(), qy)) return false;
    const std::optional<polyn::exact::Status> s = polyn::exact::reduceByGcd(qx, qy, quotients.quotient, quotients.remainder);
    if (!s) return false;
    if (*s != polyn::exact::Status::ok)
        quotients = messagePair(*s == polyn::exact::Status::tooBig ? kPolynTooBig : kPolynExponentRange);
    return true;
}

namespace {

// A list holds at least half the terms its degree allows: Euclid's remainders of such lists
// fill in wholly, and where the images of their gcd are refused by their sizes, the integer
// steps (quartic in the degree) would spend their whole budget before refusing too. Sparse
// lists keep few terms in their remainders and may still fit there.
bool isDense(const std::vector<polyn::exact::Term> &p) {
    return 2 * double(p.size()) >= double(p.front().exponent - p.back().exponent) + 1;
}

// The gcd of polyn_gcd_by_images on the kernel's polynomials (moved from).
poly *gcdOfPlain(std::vector<polyn::exact::QPoly> &operands) {
    using namespace polyn::exact;
    // content = gcd of the numerators' contents over the lcm of the denominators, each
    // operand's content being the gcd of its numerators over its common denominator (in
    // lowest terms, as the kernel keeps it)
    nat::Nat num, den{1}, q, r;
    std::vector<Term> gcd;
    auto isConstant = [](const std::vector<Term> &p) { return p.size() == 1 && p.front().exponent == 0; };
    for (QPoly &o : operands) {
        if (o.terms.empty() || o.terms.back().exponent < 0) return nullptr;
        if (!nat::is_one(num)) num = nat::gcd(std::move(num), polyn::exact::detail::content(o.terms));
        nat::divmod(o.denominator, nat::gcd(den, o.denominator), q, r);
        den = nat::mul(den, q);
        if (gcd.empty()) {
            gcd = std::move(o.terms);
        } else if (!isConstant(gcd)) {
            const bool dense = isDense(gcd) && isDense(o.terms);
            if (primitiveGcd(gcd, o.terms, gcd) != Status::ok) return dense ? polyn_message_list(kPolynTooBig) : nullptr;
        }
    }
    if (gcd.empty()) return nullptr;
    // one operand: its own primitive part
    if (operands.size() == 1 && !isConstant(gcd) && primitiveGcd(gcd, gcd, gcd) != Status::ok) return nullptr;
    QPoly result{{}, std::move(den)};
    if (isConstant(gcd)) {  // a primitive constant is 1
        result.terms.push_back({0, nat::make_int(std::move(num), false)});
        return toList(result);
    }
    for (Term &t : gcd) result.terms.push_back({t.exponent, nat::mul(t.value, num)});
    return toList(result);
}

}  // namespace

poly *polyn_gcd_by_images(const std::vector<const poly *> &operands) {
    std::vector<polyn::exact::QPoly> plain(operands.size());
    for (size_t k = 0; k < operands.size(); k++)
        if (!polyn::exact::fromList(operands[k], plain[k])) return nullptr;
    return gcdOfPlain(plain);
}

poly *polyn_gcd_of_plain_texts(const std::vector<std::string> &texts) {
    std::vector<polyn::exact::QPoly> plain(texts.size());
    for (size_t k = 0; k < texts.size(); k++)
        if (!polyn::exact::readPlain(texts[k], session().main_var, plain[k])) return nullptr;
    return gcdOfPlain(plain);
}

poly *polyn_gcd_steps(const poly *f, const poly *g, std::ostream &out) {
    std::vector<TermList> R, U, V;
    R.emplace_back(polyn::sortedWithMergesEvaluated(f));
    R.emplace_back(polyn::sortedWithMergesEvaluated(g));
    if (!R[0] || !R[1]) return nullptr;
    U.push_back(constantList("0"));
    V.push_back(constantList("1"));
    const poly *a = R[0].get(), *b = R[1].get();
    PolynDivision d = polyn_divide(a, b);
    TermList q(d.quotient), r(d.remainder);
    auto failed = [&]() -> const std::string * {
        const std::string *m = polyn_message(r.get());
        if (m) out << *m << "\n";
        return m;
    };
    if (!q || !r) return nullptr;
    if (const std::string *m = failed()) return polyn_message_list(*m);
    writeStep(out, a, q.get(), b, r.get(), true);
    U.push_back(constantList("1"));
    V.emplace_back(poly_subtraction_DES(constantList("0").get(), q.get()));
    poly *gcd = nullptr;
    TermsFreedOnUnwind unfinished(gcd);
    for (int64_t steps = 0; !polyn_is_zero(r.get()); steps++) {
        R.push_back(std::move(r));
        if (polyn_is_one(R.back().get())) {
            gcd = new_term("1", 0);
            break;
        }
        if (steps >= polyn::kMaxGcdSteps) {
            out << kPolynTooBig << "\n";
            return polyn_message_list(kPolynTooBig);
        }
        engineStopPoint();
        a = b;
        b = R.back().get();
        d = polyn_divide(a, b);
        q.reset(d.quotient);
        r.reset(d.remainder);
        if (!q || !r) return nullptr;
        if (const std::string *m = failed()) return polyn_message_list(*m);
        for (std::vector<TermList> *W : {&U, &V}) {
            TermList product(polyn_multiply_normalized(q.get(), W->back().get()));
            W->emplace_back(polyn_subtract_normalized((*W)[W->size() - 2].get(), product.get()));
        }
        writeStep(out, a, q.get(), b, r.get(), !polyn_is_zero(r.get()));
    }
    if (!gcd) gcd = copy_term_list(b);
    out << "\n-------------------------------------\n";
    out << "f(x) = " << polyn_to_string(R[0].get()) << "\n";
    out << "g(x) = " << polyn_to_string(R[1].get()) << "\n";
    out << "\n The remainder polynomials are:\n\n";
    for (size_t k = 2; k < R.size(); k++) out << "r(" << k - 1 << ") = " << polyn_to_string(R[k].get()) << "\n";
    const size_t pair = R.size() - 2;
    out << "\n-----u(x)*f(x)+v(x)*g(x)---------\n";
    out << polyn_to_string(R.back().get()) << " == \n\t";
    out << "(" << polyn_to_string(U[pair].get()) << ")*f(x) + ";
    out << "(" << polyn_to_string(V[pair].get()) << ")*g(x)\n";
    return gcd;
}

namespace {

// Takes c into the running content num / den: the gcd of the numerators' magnitudes and the
// lcm of the denominators.
void foldContent(const value::Rational &c, bool first, nat::Nat &num, nat::Nat &den) {
    nat::Nat s1, s2;
    const nat::Nat &n = c.numeratorMagnitude(s1), &d = c.denominatorMagnitude(s2);
    if (first) {
        num = n, den = d;
        return;
    }
    num = value::gcdOf(num, n);
    if (!nat::is_one(d)) den = nat::is_one(den) ? d : nat::mul(den, value::quotientOf(d, value::gcdOf(den, d)));
}

// num / den of a content: the two share no factor, each numerator being prime to its own
// denominator.
value::Rational contentValue(nat::Nat num, nat::Nat den) {
    return value::Rational::coprimeFraction(value::integerOf(std::move(num)), std::move(den));
}

// The content of a list of plain numbers, positive; false at a coefficient that is no plain
// number.
bool contentOf(const poly *list, value::Rational &content) {
    bool first = true;
    nat::Nat num, den;
    for (const poly *t = list; t; t = walk_next(list, t)) {
        value::Rational c;
        if (!polyn::isPlainNumber(t->coefficient) || !value::readFraction(t->coefficient, "|", c)) return false;
        foldContent(c, first, num, den);
        first = false;
    }
    if (first) return false;
    content = contentValue(std::move(num), std::move(den));
    return true;
}

}  // namespace

poly *polyn_gcd_normalised(const poly *gcd, const std::vector<const poly *> &operands) {
    poly *copy = copy_term_list(gcd);
    if (!copy || polyn_message(copy) || polyn_is_zero(copy)) return copy;
    TermList g(copy);
    value::Rational own, c;
    // A constant gcd where complex coefficients take part (Euclid's last remainder for x+i and
    // x-i is 2i, for 2i and 4 it is 4): no content of such operands is read, and every such
    // constant divides them all; the gcd is 1.
    if (g->exponent == 0 && !walk_next(g.get(), g.get())) {
        bool complex = isComplexNumberText(g->coefficient);
        for (const poly *o : operands)
            for (const poly *t = o; t && !complex; t = walk_next(o, t)) complex = isComplexNumberText(t->coefficient);
        if (complex) return new_term("1", 0);
    }
    if (!contentOf(g.get(), own) || own.isZero()) return g.release();
    bool any = false;
    nat::Nat num, den;
    for (const poly *o : operands) {
        if (!o || polyn_is_zero(o)) continue;
        if (!contentOf(o, c)) return g.release();
        foldContent(c, !any, num, den);
        any = true;
    }
    // gcd = content * g / content(g), the leading coefficient made positive
    value::Rational k = any ? contentValue(std::move(num), std::move(den)) / own : value::Rational(int64_t(1));
    const poly *lead = g.get();
    for (const poly *t = g.get(); t; t = walk_next(g.get(), t))
        if (t->exponent > lead->exponent) lead = t;
    if (lead->coefficient[0] == '-') k = -k;
    for (poly *t = g.get(); t; t = walk_next(g.get(), t)) {
        value::readFraction(t->coefficient, "|", c);  // plain: contentOf read it
        t->coefficient = value::text(c * k);
    }
    return g.release();
}

bool isPrimitivePolyn(const poly *list) {
    // one term too: the content of x is 1, of 5x 5
    if (!list || !polyn_has_integer_coefficients(list)) return false;
    // The content is taken of the absolute values: a negative coefficient must not leave
    // a gcd of -1 that reads as a common factor.
    value::Integer c;
    nat::Nat g;
    for (const poly *t = list; t; t = t->prev) {
        value::readInteger(t->coefficient, c, value::Sign::MinusOrPlus);
        g = t == list ? c.magnitude : value::gcdOf(g, c.magnitude);
        if (nat::is_one(g)) return true;
    }
    return false;
}

namespace {

// Primes below this are split off the coefficient gcd by trial division; what remains is
// handed to the factoriser only up to kMaxFactoredDigits, beyond which a hostile coefficient
// would keep its search going for minutes.
constexpr nat::Limb kTrialPrimesBelow = 1000;
constexpr size_t kMaxFactoredDigits = 40;

nat::Nat magnitudeOf(const std::string &c) {
    return nat::from_decimal(c[0] == '-' || c[0] == '+' ? std::string_view(c).substr(1) : std::string_view(c));
}

// u without every prime that also divides v.
nat::Nat withoutPrimesOf(nat::Nat u, const nat::Nat &v) {
    for (nat::Nat d = nat::gcd(u, v); !nat::is_zero(d) && !nat::is_one(d); d = nat::gcd(u, v)) {
        nat::Nat q, r;
        nat::divmod(u, d, q, r);
        u = std::move(q);
    }
    return u;
}

struct PrimePower {
    nat::Nat prime;
    int32_t exponent = 0;
};

// The prime factors of u > 1 in ascending order with their exponents; false when a part of
// u is too long to factor in time (the primes found below kTrialPrimesBelow are kept).
bool primeFactorsOf(nat::Nat u, std::vector<PrimePower> &out) {
    for (nat::Limb p = 2; p < kTrialPrimesBelow && !nat::is_one(u); p++) {
        if (!is_prime_64(p)) continue;
        nat::Nat q;
        int32_t e = 0;
        while (nat::divmod_small(u, p, q) == 0) u = std::move(q), e++;
        if (e > 0) out.push_back({nat::Nat{p}, e});
    }
    if (nat::is_one(u)) return true;
    WorkingEngine local;
    const std::string rest = nat::to_decimal(u);
    std::vector<std::string> factors;
    if (isPrime(local, rest))
        factors.push_back(rest);
    else if (rest.size() <= kMaxFactoredDigits)
        factorsToString(local, rest, factors, 0, false);
    if (factors.empty()) return false;
    std::vector<PrimePower> large;
    for (const std::string &f : factors) {
        nat::Nat p = nat::from_decimal(f);
        auto same = std::find_if(large.begin(), large.end(), [&](const PrimePower &k) { return k.prime == p; });
        if (same != large.end()) same->exponent++;
        else large.push_back({std::move(p), 1});
    }
    std::sort(large.begin(), large.end(),
              [](const PrimePower &a, const PrimePower &b) { return nat::compare(a.prime, b.prime) < 0; });
    out.insert(out.end(), large.begin(), large.end());
    return true;
}

}  // namespace

// Coefficients are read as whole numbers, not machine integers, so that long coefficients
// are tested for divisibility rather than cut. A prime p fits when it divides every
// coefficient after the leading one, not the leading one, and p^2 does not divide the
// constant term: p divides the gcd g of those coefficients, and with t = constant / g,
// p^2 does not divide the constant exactly when p divides g once and does not divide t.
// So the candidates are the primes of g left after removing those of t and of the leading
// coefficient, and the answer is the smallest of them that g holds once.
bool eisenstein_criterion(const poly *list, std::string &prime, std::ostream &note) {
    prime.clear();
    if (!list || (!list->prev && !list->next)) return false;  // a constant or a monomial: no prime fits
    if (!polyn_has_integer_coefficients(list)) return false;
    const nat::Nat lead = magnitudeOf(list->coefficient);
    nat::Nat g, constant;
    int64_t lowest = list->exponent;
    for (const poly *t = list->prev; t; t = t->prev) {
        constant = magnitudeOf(t->coefficient);
        if (!nat::is_zero(constant)) g = nat::gcd(g, constant);
        lowest = t->exponent;
    }
    if (lowest > 0) {
        note << "This polynomial has factor x^" << lowest << "\n";
        return false;
    }
    if (nat::is_zero(g) || nat::is_one(g)) return false;
    nat::Nat q, r;
    nat::divmod(constant, g, q, r);
    const nat::Nat candidates = withoutPrimesOf(withoutPrimesOf(g, q), lead);
    if (nat::is_one(candidates)) return false;
    std::vector<PrimePower> primes;
    const bool complete = primeFactorsOf(candidates, primes);
    for (const PrimePower &p : primes) {
        if (p.exponent == 1) {
            prime = nat::to_decimal(p.prime);
            return true;
        }
    }
    if (!complete)
        note << "The coefficients share a factor too large to split into primes: only the primes below "
             << kTrialPrimesBelow << " were tried.\n";
    return false;
}
