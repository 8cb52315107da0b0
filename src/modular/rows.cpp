#include "modular/rows.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "nat/nat.h"

namespace wordmod {
namespace {

// g y mod p for y below 2^32 from gs = floor(g 2^32 / p): the quotient estimate (gs y) >> 32 is
// short by at most one, so g y less it times p lies in [0, 2p), which 32 bits hold for p below
// 2^31 whatever the products' high words.
inline uint32_t timesFactor(uint32_t y, uint32_t g, uint32_t gs, uint32_t p) {
    const uint32_t q = uint32_t((uint64_t(gs) * y) >> 32);
    const uint32_t r = g * y - q * p;
    return r >= p ? r - p : r;
}

inline uint32_t shoupFactor(uint32_t g, uint32_t p) { return uint32_t((uint64_t(g) << 32) / p); }

void addMultiplePortable(uint32_t *x, const uint32_t *y, size_t n, uint32_t g, uint32_t gs, uint32_t p) {
    for (size_t j = 0; j < n; j++) {
        const uint32_t s = x[j] + timesFactor(y[j], g, gs, p);
        x[j] = s >= p ? s - p : s;
    }
}

void scalePortable(uint32_t *x, size_t n, uint32_t g, uint32_t gs, uint32_t p) {
    for (size_t j = 0; j < n; j++) x[j] = timesFactor(x[j], g, gs, p);
}

#if defined(__x86_64__) && defined(__GNUC__)
// g y mod p in eight lanes: the high words of gs y from two multiplies of the even and the odd
// lanes, then g y - q p in low 32-bit products, and min(r, r - p) for the one subtraction.
__attribute__((target("avx2"))) inline __m256i timesFactor8(__m256i y, __m256i G, __m256i GS, __m256i P) {
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(y, GS), 32);
    const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(y, 32), GS);
    const __m256i q = _mm256_blend_epi32(even, odd, 0xAA);
    const __m256i r = _mm256_sub_epi32(_mm256_mullo_epi32(y, G), _mm256_mullo_epi32(q, P));
    return _mm256_min_epu32(r, _mm256_sub_epi32(r, P));
}

__attribute__((target("avx2"))) void addMultipleAvx2(uint32_t *x, const uint32_t *y, size_t n, uint32_t g, uint32_t gs,
                                                     uint32_t p) {
    const __m256i G = _mm256_set1_epi32(int(g)), GS = _mm256_set1_epi64x(int64_t(gs)), P = _mm256_set1_epi32(int(p));
    size_t j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m256i r = timesFactor8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(y + j)), G, GS, P);
        const __m256i s = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(x + j)), r);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(x + j), _mm256_min_epu32(s, _mm256_sub_epi32(s, P)));
    }
    addMultiplePortable(x + j, y + j, n - j, g, gs, p);
}

__attribute__((target("avx2"))) void scaleAvx2(uint32_t *x, size_t n, uint32_t g, uint32_t gs, uint32_t p) {
    const __m256i G = _mm256_set1_epi32(int(g)), GS = _mm256_set1_epi64x(int64_t(gs)), P = _mm256_set1_epi32(int(p));
    size_t j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m256i r = timesFactor8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(x + j)), G, GS, P);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(x + j), r);
    }
    scalePortable(x + j, n - j, g, gs, p);
}

#endif

bool &wideInUse() {
    static bool wide = nat::detail::has_avx2();
    return wide;
}

}  // namespace

bool useWideLoops(bool wide) { return wideInUse() = wide && nat::detail::has_avx2(); }

bool wideLoops() { return wideInUse(); }

void addMultipleRow(uint32_t *x, const uint32_t *y, size_t n, uint32_t g, uint32_t p) {
    if (g == 0) return;
    const uint32_t gs = shoupFactor(g, p);
#if defined(__x86_64__) && defined(__GNUC__)
    if (wideLoops()) return addMultipleAvx2(x, y, n, g, gs, p);
#endif
    addMultiplePortable(x, y, n, g, gs, p);
}

void scaleRow(uint32_t *x, size_t n, uint32_t g, uint32_t p) {
    const uint32_t gs = shoupFactor(g, p);
#if defined(__x86_64__) && defined(__GNUC__)
    if (wideLoops()) return scaleAvx2(x, n, g, gs, p);
#endif
    scalePortable(x, n, g, gs, p);
}

}  // namespace wordmod
