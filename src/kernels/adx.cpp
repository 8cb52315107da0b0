// The table of BMI2 and ADX: the rows of binary words. A row r += a m is a chain of word products
// whose low halves go into r[i] and whose high halves go into r[i+1]. Compiled C++ carries both
// through one flag, about 1.5 cycles a word; mulx leaves the flags alone and adcx and adox carry
// the two halves on two separate flags, which runs near one product a cycle.
#include "sets.h"

#if defined(__x86_64__) && defined(__GNUC__)

namespace kernels {
namespace {

using u128 = unsigned __int128;

// Eight words a pass, then four where at least four are left, then the last ones in C++. The
// loop counts a negative block count up to zero with lea and tests it with jrcxz, neither of
// which touches the two carry flags. On the way out the last high half takes both flags'
// carries: r + a m fits n + 1 words, so it cannot overflow.
//
// Two words of a row: their products' low halves into r on the CF chain, the high half of the
// product before on the OF chain.
#define KAVLO_ADDMUL_PAIR(o0, o1)                                                                              \
    "mulx " #o0 "(%[a]), %[lo0], %[hi0]\n\t"                                                                  \
    "adcx " #o0 "(%[r]), %[lo0]\n\t"                                                                          \
    "adox %[hi1], %[lo0]\n\t"                                                                                 \
    "mov %[lo0], " #o0 "(%[r])\n\t"                                                                           \
    "mulx " #o1 "(%[a]), %[lo1], %[hi1]\n\t"                                                                  \
    "adcx " #o1 "(%[r]), %[lo1]\n\t"                                                                          \
    "adox %[hi0], %[lo1]\n\t"                                                                                 \
    "mov %[lo1], " #o1 "(%[r])\n\t"
// The same for r - a m as the complement of ~r + a m: the words of r are complemented on their
// way in and out (not leaves the flags alone), and the carry out of the sum is the borrow.
#define KAVLO_SUBMUL_PAIR(o0, o1)                                                                              \
    "mulx " #o0 "(%[a]), %[lo0], %[hi0]\n\t"                                                                  \
    "mov " #o0 "(%[r]), %[x]\n\t"                                                                             \
    "not %[x]\n\t"                                                                                            \
    "adcx %[x], %[lo0]\n\t"                                                                                   \
    "adox %[hi1], %[lo0]\n\t"                                                                                 \
    "not %[lo0]\n\t"                                                                                          \
    "mov %[lo0], " #o0 "(%[r])\n\t"                                                                           \
    "mulx " #o1 "(%[a]), %[lo1], %[hi1]\n\t"                                                                  \
    "mov " #o1 "(%[r]), %[x]\n\t"                                                                             \
    "not %[x]\n\t"                                                                                            \
    "adcx %[x], %[lo1]\n\t"                                                                                   \
    "adox %[hi0], %[lo1]\n\t"                                                                                 \
    "not %[lo1]\n\t"                                                                                          \
    "mov %[lo1], " #o1 "(%[r])\n\t"
// One chain for a plain product: the low half of each word's product and the high half before.
#define KAVLO_MUL_PAIR(o0, o1)                                                                                 \
    "mulx " #o0 "(%[a]), %[lo0], %[hi0]\n\t"                                                                  \
    "adcx %[hi1], %[lo0]\n\t"                                                                                 \
    "mov %[lo0], " #o0 "(%[r])\n\t"                                                                           \
    "mulx " #o1 "(%[a]), %[lo1], %[hi1]\n\t"                                                                  \
    "adcx %[hi0], %[lo1]\n\t"                                                                                 \
    "mov %[lo1], " #o1 "(%[r])\n\t"

// The loop around a pair macro P: the blocks of eight, then one of four where n & 4. jrcxz
// reaches only 127 bytes, so where it would jump over a body it jumps to a jmp beside it.
#define KAVLO_ROW_LOOP(P)                                                                                      \
    "xor %k[hi1], %k[hi1]\n\t" /* no high half yet; clears both flags */                                     \
    "jrcxz 5f\n\t"                                                                                            \
    "jmp 1f\n\t"                                                                                              \
    "5:\n\t"                                                                                                  \
    "jmp 3f\n\t"                                                                                              \
    "1:\n\t" P(0, 8) P(16, 24) P(32, 40) P(48, 56) "lea 64(%[a]), %[a]\n\t"                                   \
    "lea 64(%[r]), %[r]\n\t"                                                                                  \
    "lea 1(%[count]), %[count]\n\t"                                                                           \
    "jrcxz 3f\n\t"                                                                                            \
    "jmp 1b\n\t"                                                                                              \
    "3:\n\t"                                                                                                  \
    "mov %[four], %[count]\n\t"                                                                               \
    "jrcxz 6f\n\t"                                                                                            \
    "jmp 2f\n\t"                                                                                              \
    "6:\n\t"                                                                                                  \
    "jmp 4f\n\t"                                                                                              \
    "2:\n\t" P(0, 8) P(16, 24) "lea 32(%[a]), %[a]\n\t"                                                     \
    "lea 32(%[r]), %[r]\n\t"                                                                                  \
    "4:\n\t"                                                                                                  \
    "mov $0, %[zero]\n\t"

__attribute__((target("bmi2,adx"))) uint64_t addmulAdx(uint64_t *r, const uint64_t *a, size_t n, uint64_t m) {
    uint64_t carry = 0;
    if (n >= 4) {
        uint64_t lo0, hi0, lo1, hi1, zero;
        int64_t count = -int64_t(n / 8), four = (n & 4) ? 1 : 0;
        __asm__ volatile(KAVLO_ROW_LOOP(KAVLO_ADDMUL_PAIR)  //
                         "adcx %[zero], %[hi1]\n\t"
                         "adox %[zero], %[hi1]\n\t"
                         : [a] "+r"(a), [r] "+r"(r), [count] "+c"(count), [lo0] "=&r"(lo0), [hi0] "=&r"(hi0),
                           [lo1] "=&r"(lo1), [hi1] "=&r"(hi1), [zero] "=&r"(zero)
                         : "d"(m), [four] "r"(four)
                         : "cc", "memory");
        carry = hi1;
    }
    for (size_t i = 0; i < n % 4; i++) {  // a and r stand at the words after the blocks
        u128 t = u128(a[i]) * m + r[i] + carry;
        r[i] = uint64_t(t);
        carry = uint64_t(t >> 64);
    }
    return carry;
}

__attribute__((target("bmi2,adx"))) uint64_t submulAdx(uint64_t *r, const uint64_t *a, size_t n, uint64_t m) {
    uint64_t borrow = 0;
    if (n >= 4) {
        uint64_t lo0, hi0, lo1, hi1, x, zero;
        int64_t count = -int64_t(n / 8), four = (n & 4) ? 1 : 0;
        __asm__ volatile(KAVLO_ROW_LOOP(KAVLO_SUBMUL_PAIR)  //
                         "adcx %[zero], %[hi1]\n\t"
                         "adox %[zero], %[hi1]\n\t"
                         : [a] "+r"(a), [r] "+r"(r), [count] "+c"(count), [lo0] "=&r"(lo0), [hi0] "=&r"(hi0),
                           [lo1] "=&r"(lo1), [hi1] "=&r"(hi1), [x] "=&r"(x), [zero] "=&r"(zero)
                         : "d"(m), [four] "r"(four)
                         : "cc", "memory");
        borrow = hi1;
    }
    for (size_t i = 0; i < n % 4; i++) {
        u128 t = u128(a[i]) * m + borrow;
        uint64_t lo = uint64_t(t), x = r[i];
        r[i] = x - lo;
        borrow = uint64_t(t >> 64) + (x < lo);
    }
    return borrow;
}

__attribute__((target("bmi2,adx"))) uint64_t mulAdx(uint64_t *r, const uint64_t *a, size_t n, uint64_t m) {
    uint64_t carry = 0;
    if (n >= 4) {
        uint64_t lo0, hi0, lo1, hi1, zero;
        int64_t count = -int64_t(n / 8), four = (n & 4) ? 1 : 0;
        __asm__ volatile(KAVLO_ROW_LOOP(KAVLO_MUL_PAIR)  //
                         "adcx %[zero], %[hi1]\n\t"
                         : [a] "+r"(a), [r] "+r"(r), [count] "+c"(count), [lo0] "=&r"(lo0), [hi0] "=&r"(hi0),
                           [lo1] "=&r"(lo1), [hi1] "=&r"(hi1), [zero] "=&r"(zero)
                         : "d"(m), [four] "r"(four)
                         : "cc", "memory");
        carry = hi1;
    }
    for (size_t i = 0; i < n % 4; i++) {
        u128 t = u128(a[i]) * m + carry;
        r[i] = uint64_t(t);
        carry = uint64_t(t >> 64);
    }
    return carry;
}

#undef KAVLO_ROW_LOOP
#undef KAVLO_MUL_PAIR
#undef KAVLO_SUBMUL_PAIR
#undef KAVLO_ADDMUL_PAIR

}  // namespace

constexpr Table kAdx = {
    .addmul_1 = addmulAdx,
    .submul_1 = submulAdx,
    .mul_1 = mulAdx,
};

}  // namespace kernels

#else
namespace kernels {
constexpr Table kAdx = {};
}  // namespace kernels
#endif
