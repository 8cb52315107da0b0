// Products of binary naturals: rows of the schoolbook on the row kernels for short operands,
// Karatsuba's split in the middle range and the floating-point transform on 32-bit halves of the
// words (nat_fft.cpp) for long ones; comparison, sums and differences.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "nat/words.h"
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

// out[0..n] += x[0..nx) (n >= nx), the carry running on; out must absorb it.
void add_into(Word *out, const Word *x, size_t nx) {
    Word carry = add_n(out, out, x, nx);
    for (size_t k = nx; carry; k++) carry = ++out[k] == 0;
}

// out[0..) -= x[0..nx); the result must stay non-negative.
void sub_into(Word *out, const Word *x, size_t nx) {
    Word borrow = sub_n(out, out, x, nx);
    for (size_t k = nx; borrow; k++) borrow = out[k]-- == 0;
}

// d[0..h) = |x - y| for x of h words and y of ny <= h words; true when x < y.
bool abs_diff(const Word *x, const Word *y, size_t ny, size_t h, Word *d) {
    bool less = false;
    for (size_t k = h; k-- > 0;) {
        Word yk = k < ny ? y[k] : 0;
        if (x[k] != yk) {
            less = x[k] < yk;
            break;
        }
    }
    if (!less) {
        std::memcpy(d, x, h * sizeof(Word));
        sub_into(d, y, ny);
    } else {  // y > x, so x's words above ny are zeros
        std::memcpy(d, y, ny * sizeof(Word));
        std::memset(d + ny, 0, (h - ny) * sizeof(Word));
        sub_into(d, x, ny);
    }
    return less;
}

// Scratch for operands whose shorter one has n words: a split of the longer one (below 2n words,
// or else cut into slices of n words and a product area of 2n) keeps four half-size areas and a
// word a level.
size_t karatsuba_scratch(size_t n) {
    size_t s = 2 * n + 64;
    for (size_t m = 2 * n; m >= detail::KARATSUBA_THRESHOLD;) {
        size_t h = (m + 1) / 2;
        s += 4 * h + 2;
        m = h;
    }
    return s;
}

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

// na >= nb >= KARATSUBA_THRESHOLD (or the square's), a != b or a square.
void karatsuba(const Word *a, size_t na, const Word *b, size_t nb, Word *out, Word *ws) {
    const bool square = a == b && na == nb;
    if (2 * nb <= na) {
        // Unbalanced: b times slices of a, nb words each, added in place.
        product(a, nb, b, nb, out, ws);
        std::memset(out + 2 * nb, 0, (na - nb) * sizeof(Word));
        Word *part = ws;
        for (size_t off = nb; off < na; off += nb) {
            size_t len = std::min(nb, na - off);
            product(a + off, len, b, nb, part, ws + 2 * nb);
            add_into(out + off, part, len + nb);
        }
        return;
    }
    // a = a1 B^h + a0, b = b1 B^h + b0, with nb > na/2 leaving b1 at least empty
    const size_t h = (na + 1) / 2, na1 = na - h, nb1 = nb - h;
    const Word *a0 = a, *a1 = a + h, *b0 = b, *b1 = b + h;
    if (nb1 == 0) {  // b fits the low half
        product(a0, h, b, nb, out, ws);
        std::memset(out + h + nb, 0, na1 * sizeof(Word));
        product(a1, na1, b, nb, ws, ws + na1 + nb);
        add_into(out + h, ws, na1 + nb);
        return;
    }
    // z0 = a0 b0 in out[0..2h), z2 = a1 b1 in out[2h..), and the middle a0 b1 + a1 b0 =
    // z0 + z2 - (a0 - a1)(b0 - b1) from the product of the differences.
    product(a0, h, b0, h, out, ws);
    product(a1, na1, b1, nb1, out + 2 * h, ws);
    Word *da = ws, *db = ws + h, *t = ws + 2 * h + 1, *rest = t + 2 * h;
    bool negative;
    if (square) {
        abs_diff(a0, a1, na1, h, da);
        product(da, h, da, h, t, rest);
        negative = false;
    } else {
        negative = abs_diff(a0, a1, na1, h, da) != abs_diff(b0, b1, nb1, h, db);
        product(da, h, db, h, t, rest);
    }
    Word *mid = ws;  // 2h + 1 words over the differences, no longer needed
    std::memcpy(mid, out, 2 * h * sizeof(Word));
    mid[2 * h] = 0;
    add_into(mid, out + 2 * h, na1 + nb1);
    if (negative) add_into(mid, t, 2 * h);
    else sub_into(mid, t, 2 * h);
    size_t nmid = 2 * h + 1;
    while (nmid > 0 && mid[nmid - 1] == 0) nmid--;
    add_into(out + h, mid, nmid);
}

// The roads of a product and their estimated times, in nanoseconds on the machine they were
// measured on (only their ratios matter). The transform's length goes by powers of two, so just
// past one a split into three products of half the size costs less than the whole transform,
// while an unbalanced product, whose transform's length is that of both operands together, often
// costs less there than in slices of the shorter operand.
enum class Road { School, Transform, Split };

struct Choice {
    Road road;
    double ns;
};

// Below this many words of the shorter operand the transform is never the fastest road, and
// the estimates are not made (they cost more than a product of a few dozen words).
constexpr size_t kTransformWords = 160;

// Karatsuba's balanced product of n words, in closed form from its measured times.
double splitNs(size_t n) { return 2.6 * std::pow(double(n), 1.585); }

// na >= nb > 0
Choice choose(size_t na, size_t nb, bool square) {
    if (nb < (square ? detail::KARATSUBA_SQR_THRESHOLD : detail::KARATSUBA_THRESHOLD))
        return {Road::School, 0.42 * double(na) * double(nb)};
    if (nb < kTransformWords) {
        const double slices = double((na + nb - 1) / nb);
        return {Road::Split, slices * splitNs(nb) * (square ? 0.7 : 1.0)};
    }
    Choice best{Road::Split, 0};
    if (2 * nb <= na) {
        best.ns = double((na + nb - 1) / nb) * choose(nb, nb, false).ns + 2.0 * double(na + nb);
    } else {
        const size_t h = (na + 1) / 2;
        best.ns = 3 * choose(h, h, square).ns + 2.0 * double(na);
    }
    const double work = nat::detail::fft_binary_cost(2 * na, 2 * nb, square);
    if (work > 0 && 0.27 * work + 200 < best.ns) best = {Road::Transform, 0.27 * work + 200};
    return best;
}

// Any product (na, nb > 0) into out[0..na+nb); ws is Karatsuba's scratch, made here when null
// and the road needs it.
void product(const Word *a, size_t na, const Word *b, size_t nb, Word *out, Word *ws) {
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    const bool square = a == b && na == nb;
    const Road road = nb < (square ? detail::KARATSUBA_SQR_THRESHOLD : detail::KARATSUBA_THRESHOLD) ? Road::School
                      : nb < kTransformWords                                                       ? Road::Split
                                                                                          : choose(na, nb, square).road;
    if (road == Road::School) {
        if (square) detail::sqr_school(a, na, out);
        else detail::mul_school(a, na, b, nb, out);
        return;
    }
    if (road == Road::Transform && by_transform(a, na, b, nb, out)) return;
    if (ws == nullptr) {  // a product from outside: the thread's kept scratch (no product calls another)
        thread_local std::vector<Word> kept;
        const size_t need = karatsuba_scratch(nb);
        if (kept.size() < need) kept.resize(need);
        ws = kept.data();
    }
    karatsuba(a, na, b, nb, out, ws);
}

}  // namespace

void mul(const Word *a, size_t na, const Word *b, size_t nb, Word *out) {
    if (std::min(na, nb) >= detail::KARATSUBA_THRESHOLD) engineStopPoint();
    product(a, na, b, nb, out, nullptr);
}

void sqr(const Word *a, size_t n, Word *out) {
    if (n >= detail::KARATSUBA_THRESHOLD) engineStopPoint();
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
