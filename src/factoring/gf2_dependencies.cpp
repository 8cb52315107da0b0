// Dependencies among sparse rows over GF(2). First the rows that hold a column no other row
// holds are dropped, again and again (they are in no dependency). What is left is eliminated
// on packed rows when it is small, and otherwise solved by Montgomery's block Lanczos method:
// with B the matrix whose columns are the rows, A = B^T B is symmetric, and blocks of 64
// vectors V_0 = A Y, V_1, ... that are A-orthogonal to each other give X with A X = A Y; the
// 128 vectors of X - Y and of the last block then combine into vectors of the kernel of B.
#include "gf2_dependencies.h"

#include <algorithm>
#include <array>
#include <utility>

#include "factoring/prime_kernels.h"
#include "stop_request.h"

namespace ntheory {
namespace gf2 {
namespace {

using Mat = std::array<uint64_t, 64>;  // row i a word of columns

Mat identity() {
    Mat m{};
    for (size_t i = 0; i < 64; i++) m[i] = uint64_t(1) << i;
    return m;
}

bool isZero(const Mat &m) {
    for (uint64_t w : m)
        if (w) return false;
    return true;
}

// p q
Mat mul(const Mat &p, const Mat &q) {
    Mat r{};
    for (size_t i = 0; i < 64; i++) {
        uint64_t acc = 0;
        for (uint64_t w = p[i]; w; w &= w - 1) acc ^= q[size_t(__builtin_ctzll(w))];
        r[i] = acc;
    }
    return r;
}

// x^T y for two blocks of n words: row i is the sum of the y[k] whose x[k] has bit i. The words
// of y are gathered by the bytes of x into eight tables first.
Mat innerProduct(const uint64_t *x, const uint64_t *y, size_t n) {
    std::vector<uint64_t> table(8 * 256, 0);
    for (size_t k = 0; k < n; k++) {
        const uint64_t u = x[k], v = y[k];
        for (size_t b = 0; b < 8; b++) table[b * 256 + (u >> (8 * b) & 255)] ^= v;
    }
    Mat r{};
    for (size_t b = 0; b < 8; b++)
        for (size_t j = 0; j < 8; j++) {
            uint64_t acc = 0;
            for (size_t byte = 0; byte < 256; byte++)
                if (byte >> j & 1) acc ^= table[b * 256 + byte];
            r[8 * b + j] = acc;
        }
    return r;
}

// out ^= x m for a block of n words, by the sums of m's rows for each byte value.
void mulAdd(uint64_t *out, const uint64_t *x, const Mat &m, size_t n) {
    std::vector<uint64_t> table(8 * 256);
    for (size_t b = 0; b < 8; b++) {
        uint64_t *t = table.data() + b * 256;
        t[0] = 0;
        for (size_t byte = 1; byte < 256; byte++) t[byte] = t[byte & (byte - 1)] ^ m[8 * b + size_t(__builtin_ctzll(byte))];
    }
    for (size_t k = 0; k < n; k++) {
        const uint64_t u = x[k];
        uint64_t acc = 0;
        for (size_t b = 0; b < 8; b++) acc ^= table[b * 256 + (u >> (8 * b) & 255)];
        out[k] ^= acc;
    }
}

// out = B v: the sum of v over the rows that hold each column.
void mulB(const SparseRows &m, const uint64_t *v, uint64_t *out) {
    std::fill(out, out + m.columnCount, 0);
    const uint32_t *c = m.columns.data();
    for (size_t r = 0; r < m.size(); r++)
        for (uint32_t k = m.start[r]; k < m.start[r + 1]; k++) out[c[k]] ^= v[r];
}

// out = B^T u: for each row the sum of u over its columns.
void mulBt(const SparseRows &m, const uint64_t *u, uint64_t *out) {
    const uint32_t *c = m.columns.data();
    for (size_t r = 0; r < m.size(); r++) {
        uint64_t acc = 0;
        for (uint32_t k = m.start[r]; k < m.start[r + 1]; k++) acc ^= u[c[k]];
        out[r] = acc;
    }
}

}  // namespace

uint64_t chooseColumns(const uint64_t t[64], uint64_t previous, uint64_t winv[64]) {
    // [t | I] reduced column by column, those left out the step before first: a column with a
    // pivot in t's half is chosen; one without is cleared through the identity's half and its
    // row emptied. The identity's half then holds the inverse on the chosen columns.
    uint64_t left[64], right[64];
    for (size_t i = 0; i < 64; i++) left[i] = t[i], right[i] = uint64_t(1) << i;
    size_t order[64], at = 0;
    for (size_t i = 0; i < 64; i++)
        if (!(previous >> i & 1)) order[at++] = i;
    for (size_t i = 0; i < 64; i++)
        if (previous >> i & 1) order[at++] = i;
    uint64_t chosen = 0;
    for (size_t j = 0; j < 64; j++) {
        const size_t k = order[j];
        const uint64_t bit = uint64_t(1) << k;
        size_t l = j;
        while (l < 64 && !(left[order[l]] & bit)) l++;
        const bool inLeft = l < 64;
        if (!inLeft) {
            l = j;
            while (l < 64 && !(right[order[l]] & bit)) l++;
            if (l == 64) continue;  // cannot happen for a matrix [t | I] of full rank
        }
        std::swap(left[order[l]], left[k]);
        std::swap(right[order[l]], right[k]);
        const uint64_t *column = inLeft ? left : right;
        for (size_t r = 0; r < 64; r++)
            if (r != k && (column[r] & bit)) left[r] ^= left[k], right[r] ^= right[k];
        if (inLeft) chosen |= bit;
        else left[k] = right[k] = 0;
    }
    for (size_t i = 0; i < 64; i++) winv[i] = right[i];
    return chosen;
}

std::vector<uint64_t> denseDependencies(const SparseRows &m) {
    const size_t rows = m.size(), cw = (m.columnCount + 63) / 64, hw = (rows + 63) / 64, width = cw + hw;
    std::vector<uint64_t> a(rows * width, 0);
    for (size_t r = 0; r < rows; r++) {
        uint64_t *w = a.data() + r * width;
        for (uint32_t k = m.start[r]; k < m.start[r + 1]; k++) w[m.columns[k] / 64] ^= uint64_t(1) << (m.columns[k] % 64);
        w[cw + r / 64] |= uint64_t(1) << (r % 64);
    }
    // column by column: a pivot row among those not yet used clears the column from the rest
    std::vector<uint8_t> used(rows, 0);
    for (size_t c = 0; c < m.columnCount; c++) {
        engineStopPoint(c);
        const size_t word = c / 64;
        const uint64_t bit = uint64_t(1) << (c % 64);
        size_t pivot = rows;
        for (size_t r = 0; r < rows && pivot == rows; r++)
            if (!used[r] && (a[r * width + word] & bit)) pivot = r;
        if (pivot == rows) continue;
        used[pivot] = 1;
        const uint64_t *p = a.data() + pivot * width;
        for (size_t r = 0; r < rows; r++) {
            uint64_t *w = a.data() + r * width;
            if (used[r] || !(w[word] & bit)) continue;
            for (size_t k = word; k < width; k++) w[k] ^= p[k];
        }
    }
    std::vector<uint64_t> deps(rows, 0);
    size_t found = 0;
    for (size_t r = 0; r < rows && found < 64; r++) {
        if (used[r]) continue;
        const uint64_t *w = a.data() + r * width + cw;
        for (size_t q = 0; q < rows; q++)
            if (w[q / 64] >> (q % 64) & 1) deps[q] |= uint64_t(1) << found;
        found++;
    }
    return deps;
}

std::vector<uint64_t> lanczosDependencies(const SparseRows &m, uint64_t seed) {
    const size_t n = m.size();
    if (n < 64) return {};
    SmallRandom rng{seed};
    std::vector<uint64_t> y(n), v0(n), v(n), v1(n, 0), v2(n, 0), av(n), x(n, 0), next(n), scratch(m.columnCount);
    auto applyA = [&](const uint64_t *in, uint64_t *out) {
        mulB(m, in, scratch.data());
        mulBt(m, scratch.data(), out);
    };
    for (uint64_t &w : y) w = rng.next();
    applyA(y.data(), v0.data());
    v = v0;
    Mat winv1{}, winv2{}, vtav1{}, vta2v1{};
    uint64_t chosen1 = ~uint64_t(0);
    const Mat eye = identity();
    bool ended = false;
    // about n / 63 steps end it; a breakdown that never ends is cut off
    for (size_t step = 0, limit = n / 60 + 64; step < limit; step++) {
        engineStopPoint();
        applyA(v.data(), av.data());
        const Mat vtav = innerProduct(v.data(), av.data(), n), vta2v = innerProduct(av.data(), av.data(), n);
        if (isZero(vtav)) {
            ended = true;
            break;
        }
        Mat winv;
        const uint64_t chosen = chooseColumns(vtav.data(), chosen1, winv.data());
        if (~chosen & ~chosen1) return {};  // a column left out twice: the iteration broke down
        mulAdd(x.data(), v.data(), mul(winv, innerProduct(v.data(), v0.data(), n)), n);
        // the coefficients of V_(i+1) = A V_i S S^T + V_i D + V_(i-1) E + V_(i-2) F
        Mat t{}, d, e, f;
        for (size_t i = 0; i < 64; i++) t[i] = (vta2v[i] & chosen) ^ vtav[i];
        d = mul(winv, t);
        for (size_t i = 0; i < 64; i++) d[i] ^= eye[i];
        for (size_t i = 0; i < 64; i++) t[i] = vtav[i] & chosen;
        e = mul(winv1, t);
        Mat g = mul(vtav1, winv1);
        for (size_t i = 0; i < 64; i++) g[i] ^= eye[i], t[i] = (vta2v1[i] & chosen1) ^ vtav1[i];
        f = mul(mul(winv2, g), t);
        for (size_t i = 0; i < 64; i++) f[i] &= chosen;
        for (size_t k = 0; k < n; k++) next[k] = av[k] & chosen;
        mulAdd(next.data(), v.data(), d, n);
        mulAdd(next.data(), v1.data(), e, n);
        mulAdd(next.data(), v2.data(), f, n);
        std::swap(v2, v1);
        std::swap(v1, v);
        std::swap(v, next);
        winv2 = winv1;
        winv1 = winv;
        vtav1 = vtav;
        vta2v1 = vta2v;
        chosen1 = chosen;
    }
    if (!ended) return {};
    // B (X - Y) and B V_m need not vanish: the combinations c of their 128 columns with
    // B [X - Y | V_m] c = 0 do, from the rows (one a column of B) reduced to echelon form.
    for (size_t k = 0; k < n; k++) x[k] ^= y[k];
    std::vector<uint64_t> bx(m.columnCount), bv(m.columnCount);
    mulB(m, x.data(), bx.data());
    mulB(m, v.data(), bv.data());
    std::array<std::pair<uint64_t, uint64_t>, 128> pivot{};  // by lowest bit
    std::array<bool, 128> has{};
    auto lowest = [](const std::pair<uint64_t, uint64_t> &w) {
        return w.first ? size_t(__builtin_ctzll(w.first)) : 64 + size_t(__builtin_ctzll(w.second));
    };
    for (size_t c = 0; c < m.columnCount; c++) {
        std::pair<uint64_t, uint64_t> w{bx[c], bv[c]};
        while (w.first | w.second) {
            const size_t b = lowest(w);
            if (!has[b]) {
                has[b] = true;
                pivot[b] = w;
                break;
            }
            w.first ^= pivot[b].first;
            w.second ^= pivot[b].second;
        }
    }
    auto bitOf = [](const std::pair<uint64_t, uint64_t> &w, size_t b) {
        return (b < 64 ? w.first >> b : w.second >> (b - 64)) & 1;
    };
    for (size_t b = 128; b-- > 0;) {
        if (!has[b]) continue;
        for (size_t a = 0; a < b; a++)
            if (has[a] && bitOf(pivot[a], b)) pivot[a].first ^= pivot[b].first, pivot[a].second ^= pivot[b].second;
    }
    // each free bit f gives e_f plus the pivots whose rows hold f; those of X - Y first
    Mat klo{}, khi{};
    size_t count = 0;
    for (size_t f = 0; f < 128 && count < 64; f++) {
        if (has[f]) continue;
        auto set = [&](size_t b) { (b < 64 ? klo[b] : khi[b - 64]) |= uint64_t(1) << count; };
        set(f);
        for (size_t b = 0; b < f; b++)
            if (has[b] && bitOf(pivot[b], f)) set(b);
        count++;
    }
    std::vector<uint64_t> deps(n, 0);
    mulAdd(deps.data(), x.data(), klo, n);
    mulAdd(deps.data(), v.data(), khi, n);
    return deps;
}

}  // namespace gf2

std::vector<uint64_t> gf2Dependencies(const SparseRows &rows, uint64_t seed) {
    const size_t n = rows.size();
    // drop the rows with a column that no other row holds, until none is left
    std::vector<uint32_t> weight(rows.columnCount, 0);
    for (uint32_t c : rows.columns) weight[c]++;
    std::vector<uint8_t> alive(n, 1);
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t r = 0; r < n; r++) {
            if (!alive[r]) continue;
            bool alone = false;
            for (uint32_t k = rows.start[r]; k < rows.start[r + 1] && !alone; k++) alone = weight[rows.columns[k]] == 1;
            if (!alone) continue;
            alive[r] = 0;
            changed = true;
            for (uint32_t k = rows.start[r]; k < rows.start[r + 1]; k++) weight[rows.columns[k]]--;
        }
    }
    std::vector<uint32_t> column(rows.columnCount, 0), kept;
    SparseRows left;
    for (uint32_t c = 0; c < rows.columnCount; c++)
        if (weight[c]) column[c] = left.columnCount++;
    std::vector<uint32_t> buffer;
    for (size_t r = 0; r < n; r++) {
        if (!alive[r]) continue;
        buffer.clear();
        for (uint32_t k = rows.start[r]; k < rows.start[r + 1]; k++) buffer.push_back(column[rows.columns[k]]);
        left.addRow(buffer.data(), buffer.size());
        kept.push_back(uint32_t(r));
    }
    std::vector<uint64_t> deps(n, 0);
    if (left.size() == 0) return deps;
    std::vector<uint64_t> found;
    if (left.size() <= gf2::kDenseRowLimit) found = gf2::denseDependencies(left);
    for (uint64_t attempt = 0; found.empty() && attempt < 4; attempt++)
        found = gf2::lanczosDependencies(left, seed + 0x9e3779b97f4a7c15ull * attempt);
    if (found.empty()) return deps;
    // keep the dependencies whose rows do sum to zero, and that are not empty
    std::vector<uint64_t> sum(left.columnCount, 0);
    uint64_t any = 0;
    for (size_t r = 0; r < left.size(); r++) {
        any |= found[r];
        for (uint32_t k = left.start[r]; k < left.start[r + 1]; k++) sum[left.columns[k]] ^= found[r];
    }
    uint64_t bad = 0;
    for (uint64_t s : sum) bad |= s;
    const uint64_t good = any & ~bad;
    for (size_t r = 0; r < left.size(); r++) deps[kept[r]] = found[r] & good;
    return deps;
}

}  // namespace ntheory
