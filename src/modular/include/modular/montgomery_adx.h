// Montgomery's product of two to sixteen words with mulx, adcx and adox (x86-64 processors with the
// BMI2 and ADX extensions): compiled C++ carries the low and the high halves of the word
// products through one flag and moves them through registers at every word; here each row of
// word products runs on two carry flags with the running sum in registers, about three
// instructions a word product instead of a dozen. In force with the table of BMI2 and ADX's word
// rows (kernels/kernels.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/kernels.h"

namespace modular::adx {

// Whether the products below run.
inline bool enabled() { return kernels::inForce(kernels::Set::Adx); }

#if defined(__x86_64__) && defined(__GNUC__)
constexpr bool kBuilt = true;

// One word product of a row: the low half into t_j on the CF chain, the high half into t_k
// (k = j + 1) on the OF chain; rdx holds the row's factor.
#define KAVLO_MONT_STEP(j, k, src)                                                                            \
    "mulx " #j "*8(%[" src "]), %[lo], %[hi]\n\t"                                                           \
    "adcx %[lo], %[t" #j "]\n\t"                                                                             \
    "adox %[hi], %[t" #k "]\n\t"
// The end of a row: both chains' carries into the top words (zero is the word after -n^-1).
#define KAVLO_MONT_TAIL(k, top, zero)                                                                         \
    "adcx " #zero "*8(%[n]), %[t" #k "]\n\t"                                                                 \
    "adox " #zero "*8(%[n]), %[t" #top "]\n\t"                                                               \
    "adcx " #zero "*8(%[n]), %[t" #top "]\n\t"
// A round of Montgomery's product: t += a b_i, then m = t_0 (-n^-1) and t += m n, which clears
// t_0; the shift of t by a word follows (SHIFT). xor and test clear both flags; mov leaves them.
#define KAVLO_MONT_ROUND(i, K, ROW, SHIFT)                                                                    \
    "xor %%edx, %%edx\n\t"                                                                                   \
    "mov " #i "*8(%[b]), %%rdx\n\t" ROW("a") "mov %[t0], %%rdx\n\t"                                         \
    "imul " #K "*8(%[n]), %%rdx\n\t"                                                                         \
    "test %[lo], %[lo]\n\t" ROW("n") SHIFT

#define KAVLO_MONT_ROW2(src) KAVLO_MONT_STEP(0, 1, src) KAVLO_MONT_STEP(1, 2, src) KAVLO_MONT_TAIL(2, 3, 3)
#define KAVLO_MONT_ROW3(src)                                                                                  \
    KAVLO_MONT_STEP(0, 1, src) KAVLO_MONT_STEP(1, 2, src) KAVLO_MONT_STEP(2, 3, src) KAVLO_MONT_TAIL(3, 4, 4)
#define KAVLO_MONT_ROW4(src)                                                                                  \
    KAVLO_MONT_STEP(0, 1, src) KAVLO_MONT_STEP(1, 2, src) KAVLO_MONT_STEP(2, 3, src)                         \
    KAVLO_MONT_STEP(3, 4, src) KAVLO_MONT_TAIL(4, 5, 5)
#define KAVLO_MONT_ROW5(src)                                                                                  \
    KAVLO_MONT_STEP(0, 1, src) KAVLO_MONT_STEP(1, 2, src) KAVLO_MONT_STEP(2, 3, src)                         \
    KAVLO_MONT_STEP(3, 4, src) KAVLO_MONT_STEP(4, 5, src) KAVLO_MONT_TAIL(5, 6, 6)
#define KAVLO_MONT_MOVE(from, to) "mov %[t" #from "], %[t" #to "]\n\t"
#define KAVLO_MONT_CLEAR(k) "xor %k[t" #k "], %k[t" #k "]\n\t"
#define KAVLO_MONT_SHIFT2 KAVLO_MONT_MOVE(1, 0) KAVLO_MONT_MOVE(2, 1) KAVLO_MONT_MOVE(3, 2) KAVLO_MONT_CLEAR(3)
#define KAVLO_MONT_SHIFT3 KAVLO_MONT_MOVE(1, 0) KAVLO_MONT_MOVE(2, 1) KAVLO_MONT_MOVE(3, 2) KAVLO_MONT_MOVE(4, 3) KAVLO_MONT_CLEAR(4)
#define KAVLO_MONT_SHIFT4                                                                                     \
    KAVLO_MONT_MOVE(1, 0) KAVLO_MONT_MOVE(2, 1) KAVLO_MONT_MOVE(3, 2) KAVLO_MONT_MOVE(4, 3)                  \
    KAVLO_MONT_MOVE(5, 4) KAVLO_MONT_CLEAR(5)
#define KAVLO_MONT_SHIFT5                                                                                     \
    KAVLO_MONT_MOVE(1, 0) KAVLO_MONT_MOVE(2, 1) KAVLO_MONT_MOVE(3, 2) KAVLO_MONT_MOVE(4, 3)                  \
    KAVLO_MONT_MOVE(5, 4) KAVLO_MONT_MOVE(6, 5) KAVLO_MONT_CLEAR(6)

// t[0..K] = a b / 2^(64 K) modulo n, below 2n (t[K] is 0 or 1), for a, b below n of K words;
// nx holds n's K words, -n^-1 mod 2^64 and a zero word.
template <size_t K> inline void product(const uint64_t *a, const uint64_t *b, const uint64_t *nx, uint64_t *t);

template <> [[gnu::always_inline]] inline void product<2>(const uint64_t *a, const uint64_t *b, const uint64_t *nx, uint64_t *t) {
    uint64_t t0 = 0, t1 = 0, t2 = 0, t3 = 0, lo, hi;
    __asm__(KAVLO_MONT_ROUND(0, 2, KAVLO_MONT_ROW2, KAVLO_MONT_SHIFT2)
                KAVLO_MONT_ROUND(1, 2, KAVLO_MONT_ROW2, KAVLO_MONT_SHIFT2)
            : [t0] "+&r"(t0), [t1] "+&r"(t1), [t2] "+&r"(t2), [t3] "+&r"(t3), [lo] "=&r"(lo), [hi] "=&r"(hi)
            : [a] "r"(a), [b] "r"(b), [n] "r"(nx)
            : "rdx", "cc", "memory");
    t[0] = t0, t[1] = t1, t[2] = t2;
}

template <> [[gnu::always_inline]] inline void product<3>(const uint64_t *a, const uint64_t *b, const uint64_t *nx, uint64_t *t) {
    uint64_t t0 = 0, t1 = 0, t2 = 0, t3 = 0, t4 = 0, lo, hi;
    __asm__(KAVLO_MONT_ROUND(0, 3, KAVLO_MONT_ROW3, KAVLO_MONT_SHIFT3)
                KAVLO_MONT_ROUND(1, 3, KAVLO_MONT_ROW3, KAVLO_MONT_SHIFT3)
                    KAVLO_MONT_ROUND(2, 3, KAVLO_MONT_ROW3, KAVLO_MONT_SHIFT3)
            : [t0] "+&r"(t0), [t1] "+&r"(t1), [t2] "+&r"(t2), [t3] "+&r"(t3), [t4] "+&r"(t4), [lo] "=&r"(lo),
              [hi] "=&r"(hi)
            : [a] "r"(a), [b] "r"(b), [n] "r"(nx)
            : "rdx", "cc", "memory");
    t[0] = t0, t[1] = t1, t[2] = t2, t[3] = t3;
}

template <> [[gnu::always_inline]] inline void product<4>(const uint64_t *a, const uint64_t *b, const uint64_t *nx, uint64_t *t) {
    uint64_t t0 = 0, t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, lo, hi;
    __asm__(KAVLO_MONT_ROUND(0, 4, KAVLO_MONT_ROW4, KAVLO_MONT_SHIFT4)
                KAVLO_MONT_ROUND(1, 4, KAVLO_MONT_ROW4, KAVLO_MONT_SHIFT4)
                    KAVLO_MONT_ROUND(2, 4, KAVLO_MONT_ROW4, KAVLO_MONT_SHIFT4)
                        KAVLO_MONT_ROUND(3, 4, KAVLO_MONT_ROW4, KAVLO_MONT_SHIFT4)
            : [t0] "+&r"(t0), [t1] "+&r"(t1), [t2] "+&r"(t2), [t3] "+&r"(t3), [t4] "+&r"(t4), [t5] "+&r"(t5),
              [lo] "=&r"(lo), [hi] "=&r"(hi)
            : [a] "r"(a), [b] "r"(b), [n] "r"(nx)
            : "rdx", "cc", "memory");
    t[0] = t0, t[1] = t1, t[2] = t2, t[3] = t3, t[4] = t4;
}

template <> [[gnu::always_inline]] inline void product<5>(const uint64_t *a, const uint64_t *b, const uint64_t *nx, uint64_t *t) {
    uint64_t t0 = 0, t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, t6 = 0, lo, hi;
    __asm__(KAVLO_MONT_ROUND(0, 5, KAVLO_MONT_ROW5, KAVLO_MONT_SHIFT5)
                KAVLO_MONT_ROUND(1, 5, KAVLO_MONT_ROW5, KAVLO_MONT_SHIFT5)
                    KAVLO_MONT_ROUND(2, 5, KAVLO_MONT_ROW5, KAVLO_MONT_SHIFT5)
                        KAVLO_MONT_ROUND(3, 5, KAVLO_MONT_ROW5, KAVLO_MONT_SHIFT5)
                            KAVLO_MONT_ROUND(4, 5, KAVLO_MONT_ROW5, KAVLO_MONT_SHIFT5)
            : [t0] "+&r"(t0), [t1] "+&r"(t1), [t2] "+&r"(t2), [t3] "+&r"(t3), [t4] "+&r"(t4), [t5] "+&r"(t5),
              [t6] "+&r"(t6), [lo] "=&r"(lo), [hi] "=&r"(hi)
            : [a] "r"(a), [b] "r"(b), [n] "r"(nx)
            : "rdx", "cc", "memory");
    t[0] = t0, t[1] = t1, t[2] = t2, t[3] = t3, t[4] = t4, t[5] = t5;
}

// Six to sixteen words: the running sum in memory (a window of t that moves up a word each
// round), each word product on both chains as in the row kernels: the low half and t_j on CF,
// the high half of the word before on OF. h0 and h1 take the high halves in turn.
#define KAVLO_MONT_MSTEP(j, src, hiNew, hiOld)                                                                \
    "mulx " #j "*8(%[" src "]), %[lo], %[" hiNew "]\n\t"                                                    \
    "adcx " #j "*8(%[t]), %[lo]\n\t"                                                                        \
    "adox %[" hiOld "], %[lo]\n\t"                                                                          \
    "mov %[lo], " #j "*8(%[t])\n\t"
// The last high half, both carries and t_K into t_K, their carries into t_(K+1).
#define KAVLO_MONT_MTAIL(k, top, zero, hi)                                                                    \
    "adcx " #k "*8(%[t]), %[" hi "]\n\t"                                                                    \
    "adox " #zero "*8(%[n]), %[" hi "]\n\t"                                                                 \
    "mov %[" hi "], " #k "*8(%[t])\n\t"                                                                     \
    "mov " #top "*8(%[t]), %[lo]\n\t"                                                                       \
    "adcx " #zero "*8(%[n]), %[lo]\n\t"                                                                     \
    "adox " #zero "*8(%[n]), %[lo]\n\t"                                                                     \
    "mov %[lo], " #top "*8(%[t])\n\t"
#define KAVLO_MONT_MSTEPS6(src)                                                                               \
    "xor %k[h1], %k[h1]\n\t" KAVLO_MONT_MSTEP(0, src, "h0", "h1") KAVLO_MONT_MSTEP(1, src, "h1", "h0")      \
    KAVLO_MONT_MSTEP(2, src, "h0", "h1") KAVLO_MONT_MSTEP(3, src, "h1", "h0")                              \
    KAVLO_MONT_MSTEP(4, src, "h0", "h1") KAVLO_MONT_MSTEP(5, src, "h1", "h0")
// Each further pair of steps, the even one's high half into h0 and the odd one's into h1.
#define KAVLO_MONT_MPAIR(j, k, src) KAVLO_MONT_MSTEP(j, src, "h0", "h1") KAVLO_MONT_MSTEP(k, src, "h1", "h0")
#define KAVLO_MONT_MSTEPS8(src) KAVLO_MONT_MSTEPS6(src) KAVLO_MONT_MPAIR(6, 7, src)
#define KAVLO_MONT_MSTEPS10(src) KAVLO_MONT_MSTEPS8(src) KAVLO_MONT_MPAIR(8, 9, src)
#define KAVLO_MONT_MSTEPS12(src) KAVLO_MONT_MSTEPS10(src) KAVLO_MONT_MPAIR(10, 11, src)
#define KAVLO_MONT_MSTEPS14(src) KAVLO_MONT_MSTEPS12(src) KAVLO_MONT_MPAIR(12, 13, src)
#define KAVLO_MONT_MSTEPS16(src) KAVLO_MONT_MSTEPS14(src) KAVLO_MONT_MPAIR(14, 15, src)
// A row of an even K ends on h1, of an odd K (one step past the pairs) on h0.
#define KAVLO_MONT_MROW6(src) KAVLO_MONT_MSTEPS6(src) KAVLO_MONT_MTAIL(6, 7, 7, "h1")
#define KAVLO_MONT_MROW7(src) KAVLO_MONT_MSTEPS6(src) KAVLO_MONT_MSTEP(6, src, "h0", "h1") KAVLO_MONT_MTAIL(7, 8, 8, "h0")
#define KAVLO_MONT_MROW8(src) KAVLO_MONT_MSTEPS8(src) KAVLO_MONT_MTAIL(8, 9, 9, "h1")
#define KAVLO_MONT_MROW9(src) KAVLO_MONT_MSTEPS8(src) KAVLO_MONT_MSTEP(8, src, "h0", "h1") KAVLO_MONT_MTAIL(9, 10, 10, "h0")
#define KAVLO_MONT_MROW10(src) KAVLO_MONT_MSTEPS10(src) KAVLO_MONT_MTAIL(10, 11, 11, "h1")
#define KAVLO_MONT_MROW11(src) KAVLO_MONT_MSTEPS10(src) KAVLO_MONT_MSTEP(10, src, "h0", "h1") KAVLO_MONT_MTAIL(11, 12, 12, "h0")
#define KAVLO_MONT_MROW12(src) KAVLO_MONT_MSTEPS12(src) KAVLO_MONT_MTAIL(12, 13, 13, "h1")
#define KAVLO_MONT_MROW13(src) KAVLO_MONT_MSTEPS12(src) KAVLO_MONT_MSTEP(12, src, "h0", "h1") KAVLO_MONT_MTAIL(13, 14, 14, "h0")
#define KAVLO_MONT_MROW14(src) KAVLO_MONT_MSTEPS14(src) KAVLO_MONT_MTAIL(14, 15, 15, "h1")
#define KAVLO_MONT_MROW15(src) KAVLO_MONT_MSTEPS14(src) KAVLO_MONT_MSTEP(14, src, "h0", "h1") KAVLO_MONT_MTAIL(15, 16, 16, "h0")
#define KAVLO_MONT_MROW16(src) KAVLO_MONT_MSTEPS16(src) KAVLO_MONT_MTAIL(16, 17, 17, "h1")
#define KAVLO_MONT_MROUND(i, K, ROW)                                                                          \
    "mov " #i "*8(%[b]), %%rdx\n\t" ROW("a") "mov (%[t]), %%rdx\n\t"                                     \
    "imul " #K "*8(%[n]), %%rdx\n\t" ROW("n") "lea 8(%[t]), %[t]\n\t"

// The same product for K of six to sixteen words, on a running sum w of 2K + 2 zero words: the
// result in w[K..2K].
template <size_t K> inline void productInMemory(const uint64_t *a, const uint64_t *b, const uint64_t *nx, uint64_t *w);

#define KAVLO_MONT_MEMORY(K, ROUNDS)                                                                          \
    template <>                                                                                              \
    inline void productInMemory<K>(const uint64_t *a, const uint64_t *b, const uint64_t *nx, uint64_t *w) {  \
        uint64_t lo, h0, h1;                                                                                 \
        __asm__ volatile(ROUNDS                                                                                       \
                : [t] "+&r"(w), [lo] "=&r"(lo), [h0] "=&r"(h0), [h1] "=&r"(h1)                               \
                : [a] "r"(a), [b] "r"(b), [n] "r"(nx)                                                        \
                : "rdx", "cc", "memory");                                                                    \
    }
// Round i of the product for K words; the K rounds of each K, one more than the K before.
#define KAVLO_MONT_MR(i, K) KAVLO_MONT_MROUND(i, K, KAVLO_MONT_MROW##K)
#define KAVLO_MONT_MROUNDS6(K)                                                                                \
    KAVLO_MONT_MR(0, K) KAVLO_MONT_MR(1, K) KAVLO_MONT_MR(2, K) KAVLO_MONT_MR(3, K) KAVLO_MONT_MR(4, K) KAVLO_MONT_MR(5, K)
#define KAVLO_MONT_MROUNDS7(K) KAVLO_MONT_MROUNDS6(K) KAVLO_MONT_MR(6, K)
#define KAVLO_MONT_MROUNDS8(K) KAVLO_MONT_MROUNDS7(K) KAVLO_MONT_MR(7, K)
#define KAVLO_MONT_MROUNDS9(K) KAVLO_MONT_MROUNDS8(K) KAVLO_MONT_MR(8, K)
#define KAVLO_MONT_MROUNDS10(K) KAVLO_MONT_MROUNDS9(K) KAVLO_MONT_MR(9, K)
#define KAVLO_MONT_MROUNDS11(K) KAVLO_MONT_MROUNDS10(K) KAVLO_MONT_MR(10, K)
#define KAVLO_MONT_MROUNDS12(K) KAVLO_MONT_MROUNDS11(K) KAVLO_MONT_MR(11, K)
#define KAVLO_MONT_MROUNDS13(K) KAVLO_MONT_MROUNDS12(K) KAVLO_MONT_MR(12, K)
#define KAVLO_MONT_MROUNDS14(K) KAVLO_MONT_MROUNDS13(K) KAVLO_MONT_MR(13, K)
#define KAVLO_MONT_MROUNDS15(K) KAVLO_MONT_MROUNDS14(K) KAVLO_MONT_MR(14, K)
#define KAVLO_MONT_MROUNDS16(K) KAVLO_MONT_MROUNDS15(K) KAVLO_MONT_MR(15, K)
KAVLO_MONT_MEMORY(6, KAVLO_MONT_MROUNDS6(6))
KAVLO_MONT_MEMORY(7, KAVLO_MONT_MROUNDS7(7))
KAVLO_MONT_MEMORY(8, KAVLO_MONT_MROUNDS8(8))
KAVLO_MONT_MEMORY(9, KAVLO_MONT_MROUNDS9(9))
KAVLO_MONT_MEMORY(10, KAVLO_MONT_MROUNDS10(10))
KAVLO_MONT_MEMORY(11, KAVLO_MONT_MROUNDS11(11))
KAVLO_MONT_MEMORY(12, KAVLO_MONT_MROUNDS12(12))
KAVLO_MONT_MEMORY(13, KAVLO_MONT_MROUNDS13(13))
KAVLO_MONT_MEMORY(14, KAVLO_MONT_MROUNDS14(14))
KAVLO_MONT_MEMORY(15, KAVLO_MONT_MROUNDS15(15))
KAVLO_MONT_MEMORY(16, KAVLO_MONT_MROUNDS16(16))

#undef KAVLO_MONT_MSTEP
#undef KAVLO_MONT_MTAIL
#undef KAVLO_MONT_MSTEPS6
#undef KAVLO_MONT_MROW6
#undef KAVLO_MONT_MROW7
#undef KAVLO_MONT_MROW8
#undef KAVLO_MONT_MROW9
#undef KAVLO_MONT_MROW10
#undef KAVLO_MONT_MROW11
#undef KAVLO_MONT_MROW12
#undef KAVLO_MONT_MROW13
#undef KAVLO_MONT_MROW14
#undef KAVLO_MONT_MROW15
#undef KAVLO_MONT_MROW16
#undef KAVLO_MONT_MSTEPS8
#undef KAVLO_MONT_MSTEPS10
#undef KAVLO_MONT_MSTEPS12
#undef KAVLO_MONT_MSTEPS14
#undef KAVLO_MONT_MSTEPS16
#undef KAVLO_MONT_MPAIR
#undef KAVLO_MONT_MR
#undef KAVLO_MONT_MROUNDS6
#undef KAVLO_MONT_MROUNDS7
#undef KAVLO_MONT_MROUNDS8
#undef KAVLO_MONT_MROUNDS9
#undef KAVLO_MONT_MROUNDS10
#undef KAVLO_MONT_MROUNDS11
#undef KAVLO_MONT_MROUNDS12
#undef KAVLO_MONT_MROUNDS13
#undef KAVLO_MONT_MROUNDS14
#undef KAVLO_MONT_MROUNDS15
#undef KAVLO_MONT_MROUNDS16
#undef KAVLO_MONT_MROUND
#undef KAVLO_MONT_MEMORY
#undef KAVLO_MONT_STEP
#undef KAVLO_MONT_TAIL
#undef KAVLO_MONT_ROUND
#undef KAVLO_MONT_ROW2
#undef KAVLO_MONT_ROW3
#undef KAVLO_MONT_ROW4
#undef KAVLO_MONT_ROW5
#undef KAVLO_MONT_MOVE
#undef KAVLO_MONT_CLEAR
#undef KAVLO_MONT_SHIFT2
#undef KAVLO_MONT_SHIFT3
#undef KAVLO_MONT_SHIFT4
#undef KAVLO_MONT_SHIFT5
#else
constexpr bool kBuilt = false;
template <size_t K> inline void product(const uint64_t *, const uint64_t *, const uint64_t *, uint64_t *) {}
template <size_t K> inline void productInMemory(const uint64_t *, const uint64_t *, const uint64_t *, uint64_t *) {}
#endif

}  // namespace modular::adx
