// The row kernels under every product, division and Montgomery reduction on binary words.
//
// A row r += a m is a chain of word products whose low halves go into r[i] and whose high halves
// go into r[i+1]. Compiled C++ carries both through one flag, about 1.5 cycles a word; with the
// BMI2 and ADX extensions (x86-64 processors since 2014-2017) mulx leaves the flags alone and
// adcx and adox carry the two halves on two separate flags, which runs near one product a cycle.
// Those kernels are chosen once, by the processor's identification, at start-up.
#include "nat/words.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#define KAVLO_WORDS_X86 1
#endif

namespace nat::binary {
namespace {

using u128 = unsigned __int128;

Word addmulPortable(Word *r, const Word *a, size_t n, Word m) {
    Word carry = 0;
    for (size_t i = 0; i < n; i++) {
        u128 t = u128(a[i]) * m + r[i] + carry;  // below 2^128
        r[i] = Word(t);
        carry = Word(t >> 64);
    }
    return carry;
}

Word submulPortable(Word *r, const Word *a, size_t n, Word m) {
    Word borrow = 0;
    for (size_t i = 0; i < n; i++) {
        u128 t = u128(a[i]) * m + borrow;
        Word lo = Word(t), x = r[i];
        r[i] = x - lo;
        borrow = Word(t >> 64) + (x < lo);
    }
    return borrow;
}

Word mulPortable(Word *r, const Word *a, size_t n, Word m) {
    Word carry = 0;
    for (size_t i = 0; i < n; i++) {
        u128 t = u128(a[i]) * m + carry;
        r[i] = Word(t);
        carry = Word(t >> 64);
    }
    return carry;
}

#if KAVLO_WORDS_X86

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

__attribute__((target("bmi2,adx"))) Word addmulAdx(Word *r, const Word *a, size_t n, Word m) {
    Word carry = 0;
    if (n >= 4) {
        Word lo0, hi0, lo1, hi1, zero;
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
        r[i] = Word(t);
        carry = Word(t >> 64);
    }
    return carry;
}

__attribute__((target("bmi2,adx"))) Word submulAdx(Word *r, const Word *a, size_t n, Word m) {
    Word borrow = 0;
    if (n >= 4) {
        Word lo0, hi0, lo1, hi1, x, zero;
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
        Word lo = Word(t), x = r[i];
        r[i] = x - lo;
        borrow = Word(t >> 64) + (x < lo);
    }
    return borrow;
}

__attribute__((target("bmi2,adx"))) Word mulAdx(Word *r, const Word *a, size_t n, Word m) {
    Word carry = 0;
    if (n >= 4) {
        Word lo0, hi0, lo1, hi1, zero;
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
        r[i] = Word(t);
        carry = Word(t >> 64);
    }
    return carry;
}

#undef KAVLO_ROW_LOOP
#undef KAVLO_MUL_PAIR
#undef KAVLO_SUBMUL_PAIR
#undef KAVLO_ADDMUL_PAIR

bool hasAdx() {
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    return (ebx & (1u << 8)) && (ebx & (1u << 19));  // BMI2, ADX
}

#endif

}  // namespace

namespace detail {

RowKernels portable_kernels() { return {addmulPortable, submulPortable, mulPortable}; }

RowKernels extended_kernels() {
#if KAVLO_WORDS_X86
    if (hasAdx()) return {addmulAdx, submulAdx, mulAdx};
#endif
    return {nullptr, nullptr, nullptr};
}

// The portable kernels until the start-up of the program puts the extended ones in their place,
// before any thread but the first runs; a product computed before that (by another static
// initializer) takes the portable ones.
RowKernels active_kernels = {addmulPortable, submulPortable, mulPortable};

namespace {
[[maybe_unused]] const bool kExtendedChosen = [] {
    RowKernels k = extended_kernels();
    if (k.addmul_1) active_kernels = k;
    return true;
}();
}  // namespace

}  // namespace detail

#if KAVLO_WORDS_X86

// Sums and differences of words: four words a pass on one carry flag, which dec leaves alone.
// (Compiled loops move the flag through a register at every word.)
Word add_n(Word *r, const Word *a, const Word *b, size_t n) {
    const size_t blocks = n / 4;
    Word carry = 0;
    if (blocks) {
        Word x, y;
        size_t count = blocks;
        __asm__ volatile(
            "xor %k[carry], %k[carry]\n\t"
            "1:\n\t"
            "mov (%[a]), %[x]\n\t"
            "adc (%[b]), %[x]\n\t"
            "mov %[x], (%[r])\n\t"
            "mov 8(%[a]), %[y]\n\t"
            "adc 8(%[b]), %[y]\n\t"
            "mov %[y], 8(%[r])\n\t"
            "mov 16(%[a]), %[x]\n\t"
            "adc 16(%[b]), %[x]\n\t"
            "mov %[x], 16(%[r])\n\t"
            "mov 24(%[a]), %[y]\n\t"
            "adc 24(%[b]), %[y]\n\t"
            "mov %[y], 24(%[r])\n\t"
            "lea 32(%[a]), %[a]\n\t"
            "lea 32(%[b]), %[b]\n\t"
            "lea 32(%[r]), %[r]\n\t"
            "dec %[count]\n\t"
            "jnz 1b\n\t"
            "adc $0, %[carry]\n\t"
            : [a] "+r"(a), [b] "+r"(b), [r] "+r"(r), [count] "+r"(count), [x] "=&r"(x), [y] "=&r"(y),
              [carry] "=&r"(carry)
            :
            : "cc", "memory");
    }
    for (size_t i = 0; i < n % 4; i++) {  // a, b and r stand at the words after the blocks
        Word s = a[i] + carry, c1 = s < carry;
        s += b[i];
        carry = c1 | (s < b[i]);
        r[i] = s;
    }
    return carry;
}

Word sub_n(Word *r, const Word *a, const Word *b, size_t n) {
    const size_t blocks = n / 4;
    Word borrow = 0;
    if (blocks) {
        Word x, y;
        size_t count = blocks;
        __asm__ volatile(
            "xor %k[borrow], %k[borrow]\n\t"
            "1:\n\t"
            "mov (%[a]), %[x]\n\t"
            "sbb (%[b]), %[x]\n\t"
            "mov %[x], (%[r])\n\t"
            "mov 8(%[a]), %[y]\n\t"
            "sbb 8(%[b]), %[y]\n\t"
            "mov %[y], 8(%[r])\n\t"
            "mov 16(%[a]), %[x]\n\t"
            "sbb 16(%[b]), %[x]\n\t"
            "mov %[x], 16(%[r])\n\t"
            "mov 24(%[a]), %[y]\n\t"
            "sbb 24(%[b]), %[y]\n\t"
            "mov %[y], 24(%[r])\n\t"
            "lea 32(%[a]), %[a]\n\t"
            "lea 32(%[b]), %[b]\n\t"
            "lea 32(%[r]), %[r]\n\t"
            "dec %[count]\n\t"
            "jnz 1b\n\t"
            "adc $0, %[borrow]\n\t"
            : [a] "+r"(a), [b] "+r"(b), [r] "+r"(r), [count] "+r"(count), [x] "=&r"(x), [y] "=&r"(y),
              [borrow] "=&r"(borrow)
            :
            : "cc", "memory");
    }
    for (size_t i = 0; i < n % 4; i++) {
        Word x = a[i], y = b[i], d = x - y;
        Word b1 = x < y;
        r[i] = d - borrow;
        borrow = b1 | (d < borrow);
    }
    return borrow;
}

#else

Word add_n(Word *r, const Word *a, const Word *b, size_t n) {
    Word carry = 0;
    for (size_t i = 0; i < n; i++) {
        Word s = a[i] + carry, c1 = s < carry;
        s += b[i];
        carry = c1 | (s < b[i]);
        r[i] = s;
    }
    return carry;
}

Word sub_n(Word *r, const Word *a, const Word *b, size_t n) {
    Word borrow = 0;
    for (size_t i = 0; i < n; i++) {
        Word x = a[i], y = b[i], d = x - y;
        Word b1 = x < y;
        r[i] = d - borrow;
        borrow = b1 | (d < borrow);
    }
    return borrow;
}

#endif

}  // namespace nat::binary
