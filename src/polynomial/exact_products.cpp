// Sums and products of the exact kernel (see exact_kernel.h): long products by Kronecker
// substitution or term by term, products by a short factor in place, and chains of products
// formed as a balanced tree.
#include <algorithm>
#include <cmath>

#include "polynomial/coefficients.h"
#include "exact_internal.h"
#include "exact_kernel.h"
#include "stop_request.h"
#include "value/integer.h"

namespace polyn::exact {

namespace {

using nat::Nat;
using nat::make_int;
using nat::negated;
using namespace detail;

// A product by Kronecker substitution packs every coefficient into a slot of limbs of one
// long number; it pays when the exponents are dense. Sparse lists multiply term by term.
constexpr size_t kMaxKroneckerLimbs = size_t(1) << 24;
constexpr double kMaxSparsePairs = double(1 << 21);
constexpr nat::Limb kHalfBase = nat::BASE / 2;

// The coefficients as one signed number: coefficient k of the list at limb (e - low) * width.
Int pack(const std::vector<Term> &terms, int64_t low, size_t width, size_t slots) {
    Nat positive(slots * width, 0), negative;
    for (const Term &t : terms) {
        Nat &target = t.value.negative ? negative : positive;
        if (target.empty()) target.assign(slots * width, 0);
        size_t offset = size_t(uint64_t(t.exponent) - uint64_t(low)) * width;
        std::copy(t.value.magnitude.begin(), t.value.magnitude.end(), target.begin() + long(offset));
    }
    nat::normalize(positive);
    nat::normalize(negative);
    return add(make_int(std::move(positive), false), make_int(std::move(negative), true));
}

// The inverse of pack for a product: each slot is a digit of base BASE^width taken in
// -BASE^width/2 .. BASE^width/2 (every coefficient is smaller than half a slot), read from
// the low end with a carry of one for each negative digit. Terms come out descending.
void unpack(const Int &packed, int64_t low, size_t width, size_t slots, std::vector<Term> &out) {
    const Nat &m = packed.magnitude;
    std::vector<nat::Limb> s(width);
    std::vector<Term> ascending;
    bool carry = false;
    for (size_t i = 0; i < slots; i++) {
        for (size_t j = 0; j < width; j++) s[j] = i * width + j < m.size() ? m[i * width + j] : 0;
        if (carry) {
            size_t j = 0;
            while (j < width && s[j] == nat::BASE - 1) s[j++] = 0;
            if (j == width) continue;  // the slot plus the carry is exactly one unit of the next slot
            s[j]++;
        }
        Nat digit(width);
        bool negative = s[width - 1] >= kHalfBase;
        if (negative) {
            size_t z = 0;
            while (s[z] == 0) z++;
            for (size_t j = 0; j < width; j++) digit[j] = j < z ? 0 : j == z ? nat::BASE - s[j] : nat::BASE - 1 - s[j];
        } else {
            std::copy(s.begin(), s.end(), digit.begin());
        }
        carry = negative;
        nat::normalize(digit);
        if (digit.empty()) continue;
        ascending.push_back({low + int64_t(i), make_int(std::move(digit), negative != packed.negative)});
    }
    out.assign(std::make_move_iterator(ascending.rbegin()), std::make_move_iterator(ascending.rend()));
}

void sparseProduct(const std::vector<Term> &a, const std::vector<Term> &b, std::vector<Term> &out) {
    std::vector<Term> pairs;
    pairs.reserve(a.size() * b.size());
    uint64_t step = 0;
    for (const Term &s : a)
        for (const Term &t : b) {
            engineStopPoint(++step);
            pairs.push_back({s.exponent + t.exponent, mul(s.value, t.value)});
        }
    std::sort(pairs.begin(), pairs.end(), [](const Term &x, const Term &y) { return x.exponent > y.exponent; });
    out.clear();
    for (Term &p : pairs) {
        if (!out.empty() && out.back().exponent == p.exponent) out.back().value = add(out.back().value, p.value);
        else out.push_back(std::move(p));
    }
    out.erase(std::remove_if(out.begin(), out.end(), [](const Term &t) { return isZero(t.value); }), out.end());
}

// ---- products by a short factor, in place ----

// Terms of a factor that multiplies in place (each of its coefficients below one limb).
constexpr size_t kMaxShortFactorTerms = 8;

bool isShortFactor(const QPoly &b) {
    if (b.terms.size() > kMaxShortFactorTerms) return false;
    for (const Term &t : b.terms)
        if (t.value.magnitude.size() != 1) return false;
    return true;
}

// x += f y for a factor f below one limb (negative when fNegative), in x's own storage;
// `scratch` is working room that keeps its capacity from call to call.
void addScaled(Int &x, const Int &y, nat::Limb f, bool fNegative, Nat &scratch) {
    const Nat &ym = y.magnitude;
    if (ym.empty()) return;
    const bool negative = y.negative != fNegative;
    Nat &m = x.magnitude;
    if (m.empty() || x.negative == negative) {
        if (m.size() < ym.size()) m.resize(ym.size(), 0);
        uint64_t carry = 0;
        size_t k = 0;
        if (f == 1) {  // the usual factor: a carry of one at most, no division
            for (; k < ym.size(); k++) {
                const nat::Limb t = m[k] + ym[k] + nat::Limb(carry);
                carry = t >= nat::BASE;
                m[k] = carry ? t - nat::BASE : t;
            }
        }
        for (; k < ym.size(); k++) {
            const uint64_t t = m[k] + uint64_t(f) * ym[k] + carry;
            carry = t / nat::BASE;
            m[k] = nat::Limb(t - carry * nat::BASE);
        }
        for (; carry; k++) {
            if (k == m.size()) m.push_back(0);
            const uint64_t t = m[k] + carry;
            carry = t / nat::BASE;
            m[k] = nat::Limb(t - carry * nat::BASE);
        }
        x.negative = negative;
        return;
    }
    scratch.assign(ym.begin(), ym.end());
    if (f != 1) nat::mul_small(scratch, f);
    const int order = nat::compare(m, scratch);
    if (order == 0) {
        m.clear();
        x.negative = false;
        return;
    }
    if (order < 0) {  // the larger one goes first
        m.swap(scratch);
        x.negative = negative;
    }
    int64_t borrow = 0;
    for (size_t k = 0; k < m.size(); k++) {
        int64_t t = int64_t(m[k]) - (k < scratch.size() ? int64_t(scratch[k]) : 0) - borrow;
        borrow = t < 0;
        m[k] = nat::Limb(t + borrow * int64_t(nat::BASE));
        if (!borrow && k >= scratch.size()) break;
    }
    nat::normalize(m);
}

// a * b with b a short factor, in a's own storage with one slot an exponent (zeros between
// the terms of a sparse a): the slots grow by b's span at the low end and, from there up, each
// slot is scaled by b's leading coefficient and takes the multiples of the slots above it that
// b's other terms ask for, which are still a's own. A chain of products by x+1 then costs one
// addition a coefficient, where a long product would write and read the whole of a.
void multiplyShort(QPoly &a, const QPoly &b) {
    const int64_t top = a.terms.front().exponent + b.terms.front().exponent;
    if (a.terms.size() != span(a.terms) + 1) {  // sparse: a slot for every exponent
        std::vector<Term> slots(size_t(span(a.terms)) + 1);
        for (Term &t : a.terms)
            slots[size_t(uint64_t(a.terms.front().exponent) - uint64_t(t.exponent))].value = std::move(t.value);
        a.terms.swap(slots);
    }
    const size_t n = a.terms.size(), size = n + size_t(span(b.terms));
    a.terms.resize(size);
    const Int &lead = b.terms.front().value;
    struct Multiple {
        size_t offset;  // slots above
        nat::Limb factor;
        bool negative;
    };
    Multiple multiples[kMaxShortFactorTerms];
    size_t count = 0;
    for (size_t j = 1; j < b.terms.size(); j++) {
        const Int &f = b.terms[j].value;
        multiples[count++] = {size_t(uint64_t(b.terms.front().exponent) - uint64_t(b.terms[j].exponent)),
                              f.magnitude[0], f.negative};
    }
    Nat scratch;
    for (size_t k = size; k-- > 0;) {
        engineStopPoint(k);
        Int &x = a.terms[k].value;
        if (!x.magnitude.empty()) {
            if (lead.magnitude[0] != 1) nat::mul_small(x.magnitude, lead.magnitude[0]);
            x.negative = x.negative != lead.negative;
        }
        for (size_t j = 0; j < count; j++) {
            const Multiple &m = multiples[j];
            if (k >= m.offset && k - m.offset < n)
                addScaled(x, a.terms[k - m.offset].value, m.factor, m.negative, scratch);
        }
        a.terms[k].exponent = top - int64_t(k);
    }
    a.terms.erase(std::remove_if(a.terms.begin(), a.terms.end(), [](const Term &t) { return isZero(t.value); }),
                  a.terms.end());
    if (nat::is_one(a.denominator) && nat::is_one(b.denominator)) return;  // integers stay so
    a.denominator = nat::mul(a.denominator, b.denominator);
    reduceContent(a);
}

}  // namespace

bool cancels(const QPoly &a, const QPoly &b, bool subtract) {
    if (a.terms.size() != b.terms.size() || a.denominator != b.denominator) return false;
    for (size_t k = 0; k < a.terms.size(); k++) {
        const Term &s = a.terms[k], &t = b.terms[k];
        if (s.exponent != t.exponent || s.value.magnitude != t.value.magnitude ||
            (s.value.negative == t.value.negative) != subtract)
            return false;
    }
    return true;
}

void add(QPoly a, const QPoly &b, bool subtract, QPoly &sum) {
    // Over the least common denominator; each side's numerators take the other's cofactor.
    const bool integers = nat::is_one(a.denominator) && nat::is_one(b.denominator);
    const Nat g = integers ? Nat{1} : nat::gcd(a.denominator, b.denominator);
    const Nat fa = value::quotientOf(b.denominator, g), fb = value::quotientOf(a.denominator, g);
    auto scaled = [](Int v, const Nat &f, bool negate) {
        if (!nat::is_one(f)) v = mul(v, f);
        return negate ? negated(std::move(v)) : v;
    };
    QPoly r;
    r.denominator = integers ? Nat{1} : nat::mul(a.denominator, fa);
    r.terms.reserve(a.terms.size() + b.terms.size());
    size_t i = 0, j = 0;
    while (i < a.terms.size() || j < b.terms.size()) {
        engineStopPoint();
        const bool restA = i < a.terms.size(), restB = j < b.terms.size();
        const bool fromA = !restB || (restA && a.terms[i].exponent >= b.terms[j].exponent);
        const bool fromB = !restA || (restB && b.terms[j].exponent >= a.terms[i].exponent);
        if (fromA && fromB) {
            Int v = nat::add(scaled(std::move(a.terms[i].value), fa, false),
                             scaled(b.terms[j].value, fb, subtract));
            if (!isZero(v)) r.terms.push_back({a.terms[i].exponent, std::move(v)});
            i++, j++;
        } else if (fromA) {
            r.terms.push_back({a.terms[i].exponent, scaled(std::move(a.terms[i].value), fa, false)});
            i++;
        } else {
            r.terms.push_back({b.terms[j].exponent, scaled(b.terms[j].value, fb, subtract)});
            j++;
        }
    }
    reduceContent(r);
    sum = std::move(r);
}

SumRun::SumRun(QPoly first) : terms_(std::move(first.terms)), high_(terms_.front().exponent), low_(terms_.back().exponent) {
    pieces_.push_back({0, std::move(first.denominator)});
}

bool SumRun::take(const QPoly &b, bool subtract) {
    if (b.terms.empty() || terms_.empty()) return false;
    const bool down = way_ != Way::up && b.terms.front().exponent < low_;
    const bool up = !down && way_ != Way::down && b.terms.back().exponent > high_;
    if (!down && !up) return false;
    if (up && way_ == Way::open) std::reverse(terms_.begin(), terms_.end());  // the first piece alone
    way_ = down ? Way::down : Way::up;
    if (pieces_.back().denominator != b.denominator) pieces_.push_back({terms_.size(), b.denominator});
    const size_t start = terms_.size();
    for (const Term &t : b.terms) {
        engineStopPoint();
        terms_.push_back({t.exponent, subtract ? negated(t.value) : t.value});
    }
    if (up) std::reverse(terms_.begin() + long(start), terms_.end());
    if (down) low_ = b.terms.back().exponent;
    else high_ = b.terms.front().exponent;
    return true;
}

void SumRun::sum(QPoly &out) {
    // Over the least common denominator of the pieces; each piece's numerators take its
    // cofactor. The pieces are in lowest terms each, so one content reduction of the whole
    // brings the sum to the form that the steps one by one reach.
    Nat common{1};
    for (const Piece &p : pieces_)
        if (p.denominator != common) common = value::lcmOf(common, p.denominator);
    for (size_t k = 0; k < pieces_.size() && !nat::is_one(common); k++) {
        const Nat f = value::quotientOf(common, pieces_[k].denominator);
        if (nat::is_one(f)) continue;
        const size_t end = k + 1 < pieces_.size() ? pieces_[k + 1].start : terms_.size();
        for (size_t i = pieces_[k].start; i < end; i++) {
            engineStopPoint();
            terms_[i].value = mul(terms_[i].value, f);
        }
    }
    if (way_ == Way::up) std::reverse(terms_.begin(), terms_.end());
    out.terms = std::move(terms_);
    out.denominator = std::move(common);
    reduceContent(out);
    terms_.clear();
    pieces_.clear();
}

namespace {

// Whether the product of a and b (both non-zero) may be formed: its exponents in range and
// its coefficients within the bounds of one result.
Status productFits(const QPoly &a, const QPoly &b) {
    int64_t high = 0, low = 0;
    if (!addExponents(a.terms.front().exponent, b.terms.front().exponent, high) ||
        !addExponents(a.terms.back().exponent, b.terms.back().exponent, low))
        return Status::exponentRange;
    const double ta = double(a.terms.size()), tb = double(b.terms.size());
    const double slots = double(span(a.terms)) + double(span(b.terms)) + 1;
    const double denominatorDigits = log10Of(a.denominator) + log10Of(b.denominator);
    const double digits = maxLog10(a.terms) + maxLog10(b.terms) + std::log10(std::min(ta, tb)) + 1;
    return fitsResult(std::min(slots, ta * tb), digits, denominatorDigits) ? Status::ok : Status::tooBig;
}

// Dense enough that a product may take one slot an exponent.
bool denseProduct(const QPoly &a, const QPoly &b) {
    const double slots = double(span(a.terms)) + double(span(b.terms)) + 1;
    return slots <= 4 * double(a.terms.size()) * double(b.terms.size()) + 64;
}

// Whether one long number of Kronecker slots holds the product.
bool kroneckerFits(const QPoly &a, const QPoly &b) {
    const double slots = double(span(a.terms)) + double(span(b.terms)) + 1;
    return slots * double(maxLimbs(a.terms) + maxLimbs(b.terms) + 1) <= double(kMaxKroneckerLimbs);
}

// Whether `multiply` takes a and b on one of its roads (after productFits).
bool productRoad(const QPoly &a, const QPoly &b) {
    return (denseProduct(a, b) && kroneckerFits(a, b)) ||
           double(a.terms.size()) * double(b.terms.size()) <= kMaxSparsePairs;
}

// Bounds of the numbers carried in logarithms against their rounding: log10Of reads two
// limbs, so it is below the logarithm by less than 1e-9.
constexpr double kLogMargin = 1e-6;

// Integers above 0 at every exponent of the span: a product of such factors cancels nothing,
// and is one of them again.
bool positiveWithoutGaps(const QPoly &p) {
    if (!nat::is_one(p.denominator) || p.terms.empty() || uint64_t(p.terms.size()) - 1 != span(p.terms))
        return false;
    for (const Term &t : p.terms)
        if (t.value.negative) return false;
    return true;
}

// At most the log10 of the value at 1, the sum of the coefficients.
double log10AtOne(const QPoly &p) {
    Nat sum;
    for (const Term &t : p.terms) sum = nat::add(sum, t.value.magnitude);
    return log10Of(sum);
}

}  // namespace

Status multiplyInto(QPoly &a, const QPoly &b) {
    if (a.terms.empty() || b.terms.empty()) {
        a = QPoly{{}, Nat{1}};
        return Status::ok;
    }
    if (Status s = productFits(a, b); s != Status::ok) return s;
    if (&a != &b && isShortFactor(b) && denseProduct(a, b) && productRoad(a, b)) {
        multiplyShort(a, b);
        return Status::ok;
    }
    QPoly r;
    Status s = multiply(a, b, r);
    if (s == Status::ok) a = std::move(r);
    return s;
}

Status multiply(const QPoly &a, const QPoly &b, QPoly &product) {
    if (a.terms.empty() || b.terms.empty()) {
        product = QPoly{{}, Nat{1}};
        return Status::ok;
    }
    if (Status s = productFits(a, b); s != Status::ok) return s;
    const int64_t low = a.terms.back().exponent + b.terms.back().exponent;
    const double ta = double(a.terms.size()), tb = double(b.terms.size());
    const double slots = double(span(a.terms)) + double(span(b.terms)) + 1;
    const size_t width = maxLimbs(a.terms) + maxLimbs(b.terms) + 1;
    QPoly r;
    r.denominator = nat::mul(a.denominator, b.denominator);
    if (denseProduct(a, b) && kroneckerFits(a, b)) {
        Int pa = pack(a.terms, a.terms.back().exponent, width, span(a.terms) + 1);
        Int packed = &a == &b ? make_int(nat::sqr(pa.magnitude), false)
                              : mul(pa, pack(b.terms, b.terms.back().exponent, width, span(b.terms) + 1));
        unpack(packed, low, width, size_t(slots), r.terms);
    } else if (ta * tb <= kMaxSparsePairs) {
        sparseProduct(a.terms, b.terms, r.terms);
    } else {
        return Status::tooBig;
    }
    reduceContent(r);
    product = std::move(r);
    return Status::ok;
}

namespace detail {

Status productBelow(const QPoly &a, const QPoly &b, int64_t below, QPoly &out) {
    out = QPoly{{}, nat::mul(a.denominator, b.denominator)};
    if (a.terms.empty() || b.terms.empty()) return Status::ok;
    // Only terms that meet below `below` take part: a's below it less b's lowest exponent.
    auto cut = [below](const QPoly &p, int64_t otherLow) {
        QPoly c{{}, p.denominator};
        int64_t limit = 0;
        if (__builtin_sub_overflow(below, otherLow, &limit)) return c;
        for (const Term &t : p.terms)
            if (t.exponent < limit) c.terms.push_back(t);
        return c;
    };
    const QPoly x = cut(a, b.terms.back().exponent), y = cut(b, a.terms.back().exponent);
    if (x.terms.empty() || y.terms.empty()) return Status::ok;
    int64_t high = 0, low = 0;
    if (!addExponents(x.terms.front().exponent, y.terms.front().exponent, high) ||
        !addExponents(x.terms.back().exponent, y.terms.back().exponent, low))
        return Status::exponentRange;
    if (denseProduct(x, y) && kroneckerFits(x, y)) {
        const size_t width = maxLimbs(x.terms) + maxLimbs(y.terms) + 1;
        Int packed = mul(pack(x.terms, x.terms.back().exponent, width, span(x.terms) + 1),
                         pack(y.terms, y.terms.back().exponent, width, span(y.terms) + 1));
        unpack(packed, low, width, size_t(span(x.terms) + span(y.terms) + 1), out.terms);
    } else if (double(x.terms.size()) * double(y.terms.size()) <= kMaxSparsePairs) {
        sparseProduct(x.terms, y.terms, out.terms);
    } else {
        return Status::tooBig;
    }
    out.terms.erase(out.terms.begin(), std::find_if(out.terms.begin(), out.terms.end(),
                                                    [below](const Term &t) { return t.exponent < below; }));
    return Status::ok;
}

}  // namespace detail

ProductChain::ProductChain(QPoly first)
    : high_(first.terms.front().exponent), low_(first.terms.back().exponent),
      terms_(double(first.terms.size())), digits_(maxLog10(first.terms) + kLogMargin),
      denominatorDigits_(log10Of(first.denominator) + kLogMargin), positive_(positiveWithoutGaps(first)),
      log10AtOne_(positive_ ? log10AtOne(first) : 0) {
    factors_.push_back(std::move(first));
}

bool ProductChain::take(QPoly &factor) {
    const std::vector<Term> &b = factor.terms;
    if (b.empty()) return false;
    int64_t high = 0, low = 0;
    if (!addExponents(high_, b.front().exponent, high) || !addExponents(low_, b.back().exponent, low))
        return false;
    // The step's own checks, on bounds of the running product: its coefficients are sums of
    // at most min(ta, tb) products of one of its own and one of the factor's.
    const double tb = double(b.size()), slots = double(uint64_t(high) - uint64_t(low)) + 1;
    const double grown = maxLog10(b) + kLogMargin + std::log10(std::min(terms_, tb));
    const double denominatorDigits = denominatorDigits_ + log10Of(factor.denominator) + kLogMargin;
    // (a step might find no road past the sparse pairs)
    const bool holds = vouched_ == factors_.size() &&
                       fitsResult(std::min(slots, terms_ * tb), digits_ + grown + 1, denominatorDigits) &&
                       terms_ * tb <= kMaxSparsePairs;
    const bool positive = positive_ && positiveWithoutGaps(factor);
    if (!holds && !positive) return false;
    high_ = high;
    low_ = low;
    terms_ = std::min(slots, terms_ * tb);
    digits_ += grown;
    denominatorDigits_ = denominatorDigits;
    positive_ = positive;
    if (positive) log10AtOne_ += log10AtOne(factor);
    if (holds) vouched_++;
    factors_.push_back(std::move(factor));
    return true;
}

// The last product of a chain without cancellation, from below: a term at every exponent of its
// span, and a largest coefficient of at least its value at 1 over its terms. Where these break
// the bounds of one result, so does the last step's product (its checks bound it from above).
bool ProductChain::refusedBySize() const {
    if (!positive_) return false;
    const double terms = double(uint64_t(high_) - uint64_t(low_)) + 1;
    return !fitsResult(terms, log10AtOne_ - std::log10(terms) - kLogMargin, 0);
}

Status ProductChain::product(QPoly &out) {
    // Runs of factors are multiplied one by one into leaves of a few hundred limbs, where a
    // long product would cost more than it saves; then the leaves pair off, neighbours first,
    // level by level, each level pairing products of about the same length. The factors stay
    // until the tree is done, so that a product the tree cannot form leaves them to the
    // chain's own steps.
    constexpr size_t kLeafLimbs = 256;
    if (vouched_ < factors_.size() && refusedBySize()) {
        factors_.clear();
        return Status::tooBig;
    }
    // The vouched factors by the tree, the others step by step.
    const size_t n = vouched_;
    if (n == 1) return inOrder(out, 0);
    std::vector<QPoly> level;
    for (size_t k = 0; k < n; k++) {
        if (level.empty() || level.back().terms.size() * maxLimbs(level.back().terms) > kLeafLimbs) {
            level.push_back(factors_[k]);
            continue;
        }
        QPoly &leaf = level.back();
        const QPoly &f = factors_[k];
        // A leaf of a few hundred limbs times a short factor is far within the bounds of one
        // result: only its exponents are checked (a run's sum of them is not a prefix's).
        int64_t high = 0, low = 0;
        if (isShortFactor(f) && denseProduct(leaf, f) &&
            addExponents(leaf.terms.front().exponent, f.terms.front().exponent, high) &&
            addExponents(leaf.terms.back().exponent, f.terms.back().exponent, low))
            multiplyShort(leaf, f);
        else if (multiplyInto(leaf, f) != Status::ok)
            return inOrder(out, 0);
    }
    while (level.size() > 1) {
        std::vector<QPoly> next;
        for (size_t k = 0; k < level.size(); k += 2) {
            if (k + 1 == level.size()) {
                next.push_back(std::move(level[k]));
                break;
            }
            QPoly r;
            if (multiply(level[k], level[k + 1], r) != Status::ok) return inOrder(out, 0);
            next.push_back(std::move(r));
        }
        level.swap(next);
    }
    factors_[n - 1] = std::move(level.front());
    return inOrder(out, n - 1);
}

// The product of the factors from `from` on, one step at a time.
Status ProductChain::inOrder(QPoly &out, size_t from) {
    QPoly running = std::move(factors_[from]);
    for (size_t k = from + 1; k < factors_.size(); k++)
        if (Status s = multiplyInto(running, factors_[k]); s != Status::ok) {
            factors_.clear();
            return s;
        }
    out = std::move(running);
    factors_.clear();
    return Status::ok;
}

}  // namespace polyn::exact
