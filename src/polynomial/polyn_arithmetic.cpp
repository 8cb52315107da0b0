// Arithmetic on one-variable term lists: the three merges, their normalising wrappers,
// powers, normalisation, derivative, integral, monic form, tests, degree and the value at
// a point. Coefficients are combined as text on `polyn_engine()`; lists of plain numbers
// take the exact kernel for products and powers.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "globals.h"
#include "polynomial/polynomial.h"
#include "polynomial/coefficients.h"
#include "exact_kernel.h"
#include "polynomial/infix_door.h"
#include "stop_request.h"
#include "tools.h"
#include "per_thread.h"
#include "working_engine.h"

namespace {

// A home that perThread<> can make anew: the engine itself is neither copied nor moved.
struct PolynEngineHome {
    std::unique_ptr<BigNumber> engine = std::make_unique<BigNumber>();
};

poly *zeroTerm() { return new poly("0", 0); }

// The result of a merge under construction: a chain of terms along `next` (forward) or
// along `prev` (backward); each step fills the current term and hangs a fresh one on.
struct MergeResult {
    poly *first = nullptr;
    poly *current = nullptr;
    bool backward = false;

    void put(int64_t exponent, std::string coefficient) {
        current->exponent = exponent;
        current->coefficient = std::move(coefficient);
    }
    void extend() { append_term(first, current, zeroTerm(), !backward); }
};

std::string addedCoefficients(const std::string &a, const std::string &b) {
    if (std::string z; polyn::complexStep('+', a, b, z)) return z;
    std::string sum = addition(polyn_engine(), a, b);
    return polyn::evaluatedCoefficient(sum);
}

std::string subtractedCoefficients(const std::string &a, const std::string &b) {
    if (std::string z; polyn::complexStep('-', a, b, z)) return z;
    return fr_subtraction(polyn_engine(), a, b);
}

std::string sameCoefficient(const std::string &c) { return c; }

// a * b and a / b of two coefficients: a complex one by its parts, any other pair by the
// fraction arithmetic.
std::string multipliedCoefficients(const std::string &a, const std::string &b) {
    if (std::string z; polyn::complexStep('*', a, b, z)) return z;
    return fr_multiplication(polyn_engine(), a, b);
}

std::string dividedCoefficients(const std::string &a, const std::string &b) {
    if (std::string z; polyn::complexStep('/', a, b, z)) return z;
    return fr_division(polyn_engine(), a, b);
}

// What sets addition and subtraction apart in the merge they share.
struct MergeRule {
    bool backward;  // the result hangs along `prev` (a backward list) or along `next`
    std::string (*equal)(const std::string &, const std::string &);
    std::string (*onlyB)(const std::string &);
};

// Merges two descending backward lists into a descending list whose handle is its first
// term: a term of one list alone is copied (one of b through onlyB), equal exponents are
// combined. Both lists empty give the single term 0.
poly *mergeDescending(const poly *a, const poly *b, const MergeRule &rule) {
    MergeResult r;
    r.backward = rule.backward;
    r.first = r.current = zeroTerm();
    TermsFreedOnUnwind unfinished(r.first);
    while (a && b) {
        if (a->exponent > b->exponent) {
            r.put(a->exponent, a->coefficient);
            a = a->prev;
        } else if (b->exponent > a->exponent) {
            r.put(b->exponent, rule.onlyB(b->coefficient));
            b = b->prev;
        } else {
            r.put(a->exponent, rule.equal(a->coefficient, b->coefficient));
            a = a->prev;
            b = b->prev;
        }
        if (a || b) r.extend();
    }
    const bool fromB = !a;
    for (const poly *&rest = a ? a : b; rest; rest = rest->prev) {
        r.put(rest->exponent, fromB ? rule.onlyB(rest->coefficient) : rest->coefficient);
        if (rest->prev) r.extend();
    }
    return r.first;
}

std::string statusMessage(polyn::exact::Status s) {
    return s == polyn::exact::Status::exponentRange ? kPolynExponentRange : kPolynTooBig;
}

// The normalised list of a kernel product or power, or its message.
poly *kernelList(polyn::exact::Status s, const polyn::exact::QPoly &p) {
    return s == polyn::exact::Status::ok ? polyn::exact::toList(p) : polyn_message_list(statusMessage(s));
}

poly *descendingReadOut(const poly *list) {
    ThreadedTree tree;
    polyn_tree_insert_all(list, tree);
    return tree.getListofThreadedTree();
}

// x^e at a point, in decimals or in fractions; a negative e divides 1 by x^-e, and x^0 is 1
// whatever x is.
std::string pointPower(const std::string &x, int64_t e, bool fractions) {
    BigNumber &bn = polyn_engine();
    if (e == 0) return "1";
    if (e == INT64_MIN) return kPolynTooBig;
    std::string p = fractions ? fr_power(bn, x, e < 0 ? -e : e) : int_power(bn, x, e < 0 ? -e : e);
    if (e > 0 || isMessageText(p)) return p;
    return fractions ? fr_division(bn, "1", p) : real_division(bn, "1", p);
}

}  // namespace

BigNumber &polyn_engine() {
    BigNumber &engine = *perThread<PolynEngineHome>().engine;
    engine.setPrecision(running_precision());
    return engine;
}

poly *polyn_message_list(const std::string &text) { return new_term(text, 0); }

const std::string *polyn_message(const poly *list) {
    if (!list || list->next || list->prev || list->exponent != 0) return nullptr;
    return isMessageText(list->coefficient) ? &list->coefficient : nullptr;
}

poly *poly_addition_DES(const poly *a, const poly *b) {
    static const MergeRule rule{false, addedCoefficients, sameCoefficient};
    return mergeDescending(a, b, rule);
}

poly *poly_subtraction_DES(const poly *a, const poly *b) {
    static const MergeRule rule{true, subtractedCoefficients, polyn::negated};
    return polyn_drop_zero_terms(mergeDescending(a, b, rule));
}

poly *poly_multiplication_DES(const poly *a, const poly *b) {
    if (!a || !b) return new_term("0", 0);
    auto length = [](const poly *l) {
        int64_t n = 0;
        for (; l; l = l->prev) n++;
        return n;
    };
    if (double(length(a)) * double(length(b)) > double(polyn::kMaxTextPairs)) return polyn_message_list(kPolynTooBig);
    size_t symbolicChars = 0;
    MergeResult r;
    r.first = r.current = zeroTerm();
    TermList owned(r.first);
    for (const poly *s = a; s; s = s->prev)
        for (const poly *t = b; t; t = t->prev) {
            engineStopPoint();
            int64_t exponent = 0;
            if (!polyn::addExponents(s->exponent, t->exponent, exponent)) return polyn_message_list(kPolynExponentRange);
            r.put(exponent, multipliedCoefficients(s->coefficient, t->coefficient));
            const std::string &c = r.current->coefficient;
            if (polyn::isSymbolic(c) && (c.size() > polyn::kMaxSymbolicCoefficient ||
                                         (symbolicChars += c.size()) > polyn::kMaxSymbolicChars))
                return polyn_message_list(kPolynTooBig);
            if (s->prev || t->prev) r.extend();
        }
    return owned.release();
}

poly *polyn_multiply_normalized(const poly *a, const poly *b) {
    polyn::exact::QPoly x, y, product;
    if (polyn::exact::fromList(a, x) && (a == b || polyn::exact::fromList(b, y)))
        return kernelList(polyn::exact::multiply(x, a == b ? x : y, product), product);
    TermList pairs(poly_multiplication_DES(a, b));
    if (const std::string *m = polyn_message(pairs.get())) return polyn_message_list(*m);
    TermList merged(descendingReadOut(pairs.get()));
    for (const poly *t = merged.get(); t; t = t->prev)
        if (polyn::isSymbolic(t->coefficient) && t->coefficient.size() > polyn::kMaxSymbolicCoefficient)
            return polyn_message_list(kPolynTooBig);
    return polyn_drop_zero_terms(merged.release());
}

poly *polyn_subtract_normalized(const poly *a, const poly *b) {
    TermList difference(poly_subtraction_DES(a, b));
    return polyn_drop_zero_terms(descendingReadOut(difference.get()));
}

poly *polyn_power(poly *list, int32_t n) {
    if (n == 0) return new_term("1", 0);
    if (n < 2) return list;
    polyn::exact::QPoly x, result;
    if (polyn::exact::fromList(list, x)) return kernelList(polyn::exact::power(x, n, result), result);
    // Every coefficient with letters is written out n times over in the power.
    double symbolic = 0;
    for (const poly *t = list; t; t = walk_next(list, t))
        if (polyn::isSymbolic(t->coefficient)) symbolic += double(t->coefficient.size());
    if (symbolic * n > double(polyn::kMaxSymbolicCoefficient)) return polyn_message_list(kPolynTooBig);
    std::vector<int32_t> halves;
    for (int32_t m = n; m > 0; m /= 2) halves.push_back(m);
    TermList owned;
    const poly *r = list;
    for (size_t i = halves.size() - 1; i-- > 0;) {
        owned.reset(polyn_multiply_normalized(r, r));
        r = owned.get();
        if (polyn_message(r)) break;
        if (halves[i] % 2 == 0) continue;
        owned.reset(polyn_multiply_normalized(r, list));
        r = owned.get();
        if (polyn_message(r)) break;
    }
    return owned.release();
}

bool polyn_power_text(const poly *list, int32_t n, std::string &out) {
    polyn::exact::QPoly x, result;
    if (n < 2 || !polyn::exact::fromList(list, x)) return false;
    const polyn::exact::Status s = polyn::exact::power(x, n, result);
    out = s == polyn::exact::Status::ok ? polyn::exact::text(result, polyn_variable_text()) : statusMessage(s);
    return true;
}

poly *polyn_normalize(const poly *list) { return polyn_drop_zero_terms(descendingReadOut(list)); }

poly *polyn_normalize_owned(poly *list) {
    // a list already in descending order with no like terms is its own read-out: its nodes are
    // linked backward as they stand, not copied through the tree (a long expansion's megabytes)
    const bool forward = is_forward_list(list);
    bool descending = list != nullptr;
    for (const poly *t = list; descending && t && walk_next(list, t); t = walk_next(list, t))
        descending = t->exponent > walk_next(list, t)->exponent;
    if (!descending) {
        TermList owned(list);
        return polyn_normalize(list);
    }
    if (forward)
        for (poly *t = list; t; t = t->prev) std::swap(t->next, t->prev);
    return polyn_drop_zero_terms(list);
}

poly *polyn_drop_zero_terms(poly *list) {
    poly *handle = list;
    TermsFreedOnUnwind unfinished(handle);
    for (poly *t = list; t;) {
        poly *below = t->prev;
        // Evaluated before the test, so that a sum that cancels goes too.
        polyn::normaliseCoefficient(t->coefficient);
        if (polyn::isZeroCoefficient(t->coefficient)) {
            if (!t->next && !below) return t;  // every term was zero: the last one stays
            if (t->next) t->next->prev = below;
            else handle = below;
            if (below) below->next = t->next;
            delete t;
        }
        t = below;
    }
    return handle;
}

poly *polyn_drop_zero_terms_forward(poly *list) {
    poly *handle = list;
    TermsFreedOnUnwind unfinished(handle);
    for (poly *t = list; t;) {
        poly *after = t->next;
        t->coefficient = reduce_fraction(t->coefficient);
        if (t->coefficient == "0") {
            if (t->prev) {
                t->prev->next = after;
                if (after) after->prev = t->prev;
                delete t;
            } else if (after) {
                after->prev = nullptr;
                handle = after;
                delete t;
            } else {
                return t;
            }
        }
        t = after;
    }
    return handle;
}

poly *polyn_derivative(const poly *list) {
    TermList l(polyn_sort_desc(list));
    for (poly *t = l.get(); t; t = t->prev) {
        if (t->exponent == INT64_MIN) return polyn_message_list(kPolynExponentRange);
        t->coefficient = multipliedCoefficients(t->coefficient, int64_to_text(t->exponent));
        t->exponent--;
    }
    return l ? polyn_drop_zero_terms(l.release()) : nullptr;
}

poly *polyn_integrate(const poly *list) {
    TermList l(polyn_sort_desc(list));
    for (poly *t = l.get(); t; t = t->prev) {
        if (t->exponent == INT64_MAX) return polyn_message_list(kPolynExponentRange);
        t->exponent++;
        t->coefficient = dividedCoefficients(t->coefficient, int64_to_text(t->exponent));
    }
    return l ? polyn_drop_zero_terms(l.release()) : nullptr;
}

poly *polyn_make_monic(const poly *list) {
    poly *l = descendingReadOut(list);
    if (!l) return nullptr;
    TermsFreedOnUnwind unfinished(l);
    const std::string lead = l->coefficient;
    for (poly *t = l; t; t = t->prev) t->coefficient = dividedCoefficients(t->coefficient, lead);
    return l;
}

bool polyn_is_one(const poly *list) { return list && list->coefficient == "1" && list->exponent == 0; }

bool polyn_is_zero(const poly *list) { return list && list->coefficient == "0"; }

bool polyn_equal(const poly *a, const poly *b) {
    if (!a || !b) return false;
    TermList d(polyn_drop_zero_terms(poly_subtraction_DES(a, b)));
    if (!d || polyn_message(d.get())) return false;
    // A normalised difference of plain numbers is zero exactly when it is the term "0".
    bool plain = true;
    for (const poly *t = d.get(); t && plain; t = t->prev) plain = polyn::isPlainNumber(t->coefficient);
    if (plain) return polyn_is_zero(d.get());
    WorkingEngine local;
    std::string value;
    EvalInfixExprNoOutput(local, polyn_to_string(d.get()), value, 0);
    return value == "0";
}

int64_t polyn_degree(const poly *list, poly *&out) {
    out = nullptr;
    if (!list) return -2;
    out = descendingReadOut(list);
    return out ? out->exponent : -2;
}

int64_t polyn_last_exponent(const poly *list) {
    if (!list) return -2;
    while (list->next) list = list->next;
    return list->exponent;
}

bool polyn_has_integer_coefficients(const poly *list) {
    for (const poly *t = list; t; t = t->prev)
        if (!engine::isIntegerText(t->coefficient)) return false;
    return true;
}

poly *polyn_eval_at(const poly *list, const std::string &x, std::string &out) {
    if (!list) {
        out.clear();
        return nullptr;
    }
    poly *l = polyn_sort_desc(list);
    TermsFreedOnUnwind unfinished(l);
    out = "0";
    const bool real = isRealNumber(x), fraction = isFraction(x);
    if (!real && !fraction) return l;
    // A fraction coefficient at a decimal point: the decimal products cannot take a
    // fraction, so such a value is computed in fractions.
    bool fractionCoefficient = false;
    double digits = 0;
    const double weight = x == "0" || x == "1" || x == "-1" ? 0 : double(x.size());
    for (const poly *t = l; t; t = t->prev) {
        fractionCoefficient = fractionCoefficient || isFraction(t->coefficient);
        digits += std::abs(double(t->exponent)) * weight;
    }
    if (digits > polyn::kMaxResultDigits) {
        out = kPolynTooBig;
        return l;
    }
    const bool decimals = real && !fractionCoefficient;
    const std::string point = real && !decimals ? decimal_to_fraction(polyn_engine(), x) : x;
    for (const poly *t = l; t; t = t->prev) {
        std::string r = pointPower(point, t->exponent, !decimals);
        if (isMessageText(r)) {
            out = r;
            return l;
        }
        if (decimals) {
            r = multiplication(polyn_engine(), r, t->coefficient);
            out = addition(polyn_engine(), out, r);
        } else {
            r = fr_multiplication(polyn_engine(), r, t->coefficient);
            out = fr_addition(polyn_engine(), out, r);
        }
    }
    if (!fraction && !decimals) out = reduce_fraction(out);
    return l;
}
