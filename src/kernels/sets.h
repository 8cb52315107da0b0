// The tables of the instruction sets, and the steps their loops share: the scalar forms that
// the portable table runs whole and the wider ones run on what is left past their vectors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/kernels.h"

namespace kernels {

extern const Table kPortable, kAvx2, kAdx, kAvx512, kAvx512Ifma;

namespace avx2 {
// The products by a small factor four limbs a step while four are left, as limbs_times_small
// takes them; `below` carried in and out, the count done returned.
size_t limbsTimesSmallSteps(const uint32_t *a, size_t n, uint32_t m, uint32_t *r, uint64_t &below, bool &over);
}  // namespace avx2

namespace scalar {

constexpr uint32_t kLimbBase = 1000000000u;

// g y mod p for y below 2^32 and p below 2^31 from gs = shoupFactor(g, p): the quotient estimate
// (gs y) >> 32 is short by at most one, so g y less it times p lies in [0, 2p), which 32 bits
// hold whatever the products' high words.
inline uint32_t timesFactor(uint32_t y, uint32_t g, uint32_t gs, uint32_t p) {
    const uint32_t q = uint32_t((uint64_t(gs) * y) >> 32);
    const uint32_t r = g * y - q * p;
    return r >= p ? r - p : r;
}

template <typename Cell>
void addMultipleRow(Cell *x, const Cell *y, size_t n, uint32_t g, uint32_t gs, uint32_t p) {
    for (size_t j = 0; j < n; j++) {
        const uint32_t s = uint32_t(x[j]) + timesFactor(uint32_t(y[j]), g, gs, p);
        x[j] = s >= p ? s - p : s;
    }
}

inline void scaleRow(uint32_t *x, size_t n, uint32_t g, uint32_t gs, uint32_t p) {
    for (size_t j = 0; j < n; j++) x[j] = timesFactor(x[j], g, gs, p);
}

template <int T> void addRows(uint64_t *sums, const uint32_t *const *rows, const uint32_t *v, size_t from, size_t n) {
    for (size_t j = from; j < n; j++) {
        uint64_t s = sums[j];
        for (int t = 0; t < T; t++) s += uint64_t(v[t]) * rows[t][j];
        sums[j] = s;
    }
}

inline uint64_t limbsTimesSmall(const uint32_t *a, size_t n, uint32_t m, uint32_t *r, uint64_t below, bool &over) {
    for (size_t k = 0; k < n; k++) {
        const uint64_t t = uint64_t(a[k]) * m, q = t / kLimbBase;
        r[k] = uint32_t(t - q * kLimbBase + below);
        over = over || r[k] >= kLimbBase;
        below = q;
    }
    return below;
}

// The D digits of v, zero-padded.
template <size_t D> inline void writeDigits(char *p, uint64_t v) {
    for (size_t i = D; i-- > 0; v /= 10) p[i] = char('0' + v % 10);
}

}  // namespace scalar
}  // namespace kernels
