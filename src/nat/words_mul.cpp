// Products of binary naturals: rows of the schoolbook on the row kernels for short operands,
// Karatsuba's split in the middle range and the floating-point transform on 32-bit halves of the
// words (nat_fft.cpp) for long ones; comparison, sums and differences.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "karatsuba.h"
#include "tuning.h"
#include "nat/words.h"
#include "per_thread.h"
#include "stop_request.h"

namespace nat::binary {

void trim(Words &a) {
    while (!a.empty() && a.back() == 0) a.pop_back();
}

int compare(const Words &a, const Words &b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

Words add(const Words &a, const Words &b) {
    const Words &x = a.size() >= b.size() ? a : b, &y = a.size() >= b.size() ? b : a;
    Words r(x.size() + 1);
    Word carry = add_n(r.data(), x.data(), y.data(), y.size());
    for (size_t i = y.size(); i < x.size(); i++) {
        r[i] = x[i] + carry;
        carry = r[i] < carry;
    }
    r[x.size()] = carry;
    trim(r);
    return r;
}

Words sub(const Words &a, const Words &b) {
    Words r(a.size());
    Word borrow = sub_n(r.data(), a.data(), b.data(), b.size());
    for (size_t i = b.size(); i < a.size(); i++) {
        r[i] = a[i] - borrow;
        borrow = a[i] < borrow;
    }
    trim(r);
    return r;
}

namespace detail {

void mul_school(const Word *a, size_t na, const Word *b, size_t nb, Word *out) {
    if (na < nb) {  // rows over the shorter operand, long rows
        std::swap(a, b);
        std::swap(na, nb);
    }
    out[na] = mul_1(out, a, na, b[0]);
    for (size_t i = 1; i < nb; i++) out[na + i] = addmul_1(out + i, a, na, b[i]);
}

// The products above the diagonal once (a row for each word, against the words after it),
// doubled by a shift, then the squares of the words on the diagonal.
void sqr_school(const Word *a, size_t n, Word *out) {
    using u128 = unsigned __int128;
    out[0] = 0;
    out[2 * n - 1] = 0;
    if (n > 1) {
        out[n] = mul_1(out + 1, a + 1, n - 1, a[0]);
        for (size_t i = 1; i + 1 < n; i++) out[n + i] = addmul_1(out + 2 * i + 1, a + i + 1, n - i - 1, a[i]);
    }
    for (size_t k = 2 * n - 1; k > 0; k--) out[k] = out[k] << 1 | out[k - 1] >> 63;
    out[0] <<= 1;
    Word carry = 0;
    for (size_t i = 0; i < n; i++) {
        u128 s = u128(a[i]) * a[i];
        u128 lo = u128(out[2 * i]) + Word(s) + carry;
        out[2 * i] = Word(lo);
        u128 hi = u128(out[2 * i + 1]) + Word(s >> 64) + Word(lo >> 64);
        out[2 * i + 1] = Word(hi);
        carry = Word(hi >> 64);
    }
}

}  // namespace detail

namespace {

using karatsuba::Choice;
using karatsuba::Road;

// Through the transform on the words' 32-bit halves (on a little-endian machine the words'
// bytes are those halves in order); false past its proven range.
bool by_transform(const Word *a, size_t na, const Word *b, size_t nb, Word *out) {
    std::vector<Limb> x(2 * na), y(a == b && na == nb ? 0 : 2 * nb), p(2 * (na + nb));
    std::memcpy(x.data(), a, na * sizeof(Word));
    const Limb *yb = x.data();
    if (!y.empty()) {
        std::memcpy(y.data(), b, nb * sizeof(Word));
        yb = y.data();
    }
    if (!nat::detail::mul_fft_binary(x.data(), 2 * na, yb, 2 * nb, p.data())) return false;
    std::memcpy(out, p.data(), (na + nb) * sizeof(Word));
    return true;
}

void product(const Word *a, size_t na, const Word *b, size_t nb, Word *out, Word *ws);

// Binary words for Karatsuba's step.
struct Digits {
    using Digit = Word;
    static constexpr Word kTop = ~Word(0);
    static constexpr size_t kThreshold = tuning::WORD_KARATSUBA_THRESHOLD;
    static constexpr double kSplitNsPerDigit = 2.0;
    static Word add_n(Word *r, const Word *a, const Word *b, size_t n) { return binary::add_n(r, a, b, n); }
    static Word sub_n(Word *r, const Word *a, const Word *b, size_t n) { return binary::sub_n(r, a, b, n); }
    static void product(const Word *a, size_t na, const Word *b, size_t nb, Word *out, Word *ws) {
        binary::product(a, na, b, nb, out, ws);
    }
    static double product_ns(size_t na, size_t nb, bool square);
};

// The roads of a product and their estimated times, in nanoseconds on the machine they were
// measured on (only their ratios matter). The transform's length goes by powers of two, so just
// past one a split into three products of half the size costs less than the whole transform,
// while an unbalanced product, whose transform's length is that of both operands together, often
// costs less there than in slices of the shorter operand.

// Below this many words of the shorter operand the transform is never the fastest road, and
// the estimates are not made (they cost more than a product of a few dozen words).
constexpr size_t kTransformWords = 160;

// Karatsuba's balanced product of n words, in closed form from its measured times.
double splitNs(size_t n) { return 2.6 * std::pow(double(n), 1.585); }

// na >= nb > 0
Choice choose(size_t na, size_t nb, bool square) {
    if (nb < (square ? tuning::WORD_KARATSUBA_SQR_THRESHOLD : tuning::WORD_KARATSUBA_THRESHOLD))
        return {Road::School, 0.42 * double(na) * double(nb)};
    if (nb < kTransformWords) {
        const double slices = double((na + nb - 1) / nb);
        return {Road::Split, slices * splitNs(nb) * (square ? 0.7 : 1.0)};
    }
    Choice best{Road::Split, karatsuba::split_ns<Digits>(na, nb, square)};
    const double work = nat::detail::fft_binary_cost(2 * na, 2 * nb, square);
    if (work > 0 && 0.27 * work + 200 < best.ns) best = {Road::Transform, 0.27 * work + 200};
    return best;
}

double Digits::product_ns(size_t na, size_t nb, bool square) { return choose(na, nb, square).ns; }

// Any product (na, nb > 0) into out[0..na+nb); ws is Karatsuba's scratch, made here when null
// and the road needs it.
void product(const Word *a, size_t na, const Word *b, size_t nb, Word *out, Word *ws) {
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    const bool square = a == b && na == nb;
    const Road road = nb < (square ? tuning::WORD_KARATSUBA_SQR_THRESHOLD : tuning::WORD_KARATSUBA_THRESHOLD) ? Road::School
                      : nb < kTransformWords                                                       ? Road::Split
                                                                                          : choose(na, nb, square).road;
    if (road == Road::School) {
        if (square) detail::sqr_school(a, na, out);
        else detail::mul_school(a, na, b, nb, out);
        return;
    }
    if (road == Road::Transform && by_transform(a, na, b, nb, out)) return;
    if (ws == nullptr) {  // a product from outside: the thread's kept scratch (no product calls another)
        std::vector<Word> &kept = perThread<std::vector<Word>, struct KeptScratch>();
        const size_t need = karatsuba::scratch<Digits>(nb);
        if (kept.size() < need) kept.resize(need);
        ws = kept.data();
    }
    karatsuba::step<Digits>(a, na, b, nb, out, ws);
}

}  // namespace

namespace {

// The estimated time of one transform of a sum's plan (a product's three and its overhead, as
// choose counts them, shared out).
double transformNs(const nat::detail::BinarySumPlan &plan) {
    return 0.27 * nat::detail::binary_transform_cost(plan) + 70;
}

void plainSum(ProductSum &s) {
    Words p = mul(*s.x0, *s.y0), q = mul(*s.x1, *s.y1);
    s.negative = s.minus && compare(p, q) < 0;
    s.value = !s.minus ? add(p, q) : s.negative ? sub(q, p) : sub(p, q);
}

}  // namespace

void product_sums(ProductSum *sums, size_t count) {
    // the operands, each once, in the roles x and y
    std::vector<const Words *> operands;
    size_t na = 0, nb = 0;
    double plainNs = 0;
    for (size_t i = 0; i < count; i++) {
        const ProductSum &s = sums[i];
        for (const Words *w : {s.x0, s.y0, s.x1, s.y1})
            if (std::find(operands.begin(), operands.end(), w) == operands.end()) operands.push_back(w);
        na = std::max({na, s.x0->size(), s.x1->size()});
        nb = std::max({nb, s.y0->size(), s.y1->size()});
        for (const auto &[x, y] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}})
            if (!x->empty() && !y->empty())
                plainNs += choose(std::max(x->size(), y->size()), std::min(x->size(), y->size()), false).ns;
    }
    // Transforms for every product or none: a sum inverted once where the error of two products
    // leaves the length as it is, each product inverted alone where that costs less.
    nat::detail::BinarySumPlan one, two;
    const double shared = double(operands.size());
    const double oneNs = std::min(na, nb) >= kTransformWords && nat::detail::plan_binary_sum(2 * na, 2 * nb, 1, one)
                             ? (shared + 2.0 * double(count)) * transformNs(one)
                             : 0;
    const double twoNs = oneNs > 0 && nat::detail::plan_binary_sum(2 * na, 2 * nb, 2, two)
                             ? (shared + double(count)) * transformNs(two)
                             : 0;
    if (oneNs == 0 || std::min(oneNs, twoNs > 0 ? twoNs : oneNs) >= plainNs) {
        for (size_t i = 0; i < count; i++) plainSum(sums[i]);
        return;
    }
    const bool together = twoNs > 0 && twoNs < oneNs;
    const nat::detail::BinarySumPlan &plan = together ? two : one;
    // the spectra and limb buffers are kept from call to call: fresh pages cost more than the
    // arithmetic on them
    auto &spectra = perThread<std::vector<nat::detail::Spectrum>, struct SumSpectra>();
    auto &limbs = perThread<std::vector<Limb>, struct SumLimbs>();
    if (spectra.size() < operands.size()) spectra.resize(operands.size());
    for (size_t k = 0; k < operands.size(); k++) {
        const Words &w = *operands[k];
        limbs.resize(std::max<size_t>(2 * w.size(), 1));
        if (!w.empty()) std::memcpy(limbs.data(), w.data(), w.size() * sizeof(Word));
        nat::detail::transform_binary(plan, limbs.data(), 2 * w.size(), spectra[k]);
    }
    auto spectrum = [&](const Words *w) -> const nat::detail::Spectrum & {
        return spectra[size_t(std::find(operands.begin(), operands.end(), w) - operands.begin())];
    };
    const size_t nout = 2 * (na + nb) + 1;
    limbs.resize(nout + 1);
    // x y (or the sum or difference of two) as words, its sign in `negative`; false past the bound
    auto inverse = [&](const Words *x0, const Words *y0, const Words *x1, const Words *y1, bool minus, Words &out,
                       bool &negative) {
        limbs[nout] = 0;  // the limbs' last word
        if (!nat::detail::inverse_binary_sum(plan, spectrum(x0), spectrum(y0), x1 ? &spectrum(x1) : nullptr,
                                              y1 ? &spectrum(y1) : nullptr, minus, 2 * na, 2 * nb, limbs.data(), nout,
                                              negative))
            return false;
        out.resize((nout + 1) / 2);
        std::memcpy(out.data(), limbs.data(), out.size() * sizeof(Word));
        trim(out);
        return true;
    };
    for (size_t i = 0; i < count; i++) {
        ProductSum &s = sums[i];
        bool ok;
        if (together) {
            ok = inverse(s.x0, s.y0, s.x1, s.y1, s.minus, s.value, s.negative);
        } else {
            Words p, q;
            bool unused;
            ok = inverse(s.x0, s.y0, nullptr, nullptr, false, p, unused) &&
                 inverse(s.x1, s.y1, nullptr, nullptr, false, q, unused);
            s.negative = s.minus && compare(p, q) < 0;
            s.value = !s.minus ? add(p, q) : s.negative ? sub(q, p) : sub(p, q);
        }
        if (!ok) plainSum(s);
    }
}

void mul(const Word *a, size_t na, const Word *b, size_t nb, Word *out) {
    if (std::min(na, nb) >= tuning::WORD_KARATSUBA_THRESHOLD) engineStopPoint();
    product(a, na, b, nb, out, nullptr);
}

void sqr(const Word *a, size_t n, Word *out) {
    if (n >= tuning::WORD_KARATSUBA_THRESHOLD) engineStopPoint();
    product(a, n, a, n, out, nullptr);
}

Words mul(const Words &a, const Words &b) {
    if (a.empty() || b.empty()) return {};
    Words r(a.size() + b.size());
    mul(a.data(), a.size(), b.data(), b.size(), r.data());
    trim(r);
    return r;
}

Words sqr(const Words &a) {
    if (a.empty()) return {};
    Words r(2 * a.size());
    sqr(a.data(), a.size(), r.data());
    trim(r);
    return r;
}

}  // namespace nat::binary
