// The sums and differences of binary words; their products by one word are the kernels' rows
// (kernels/kernels.h).
#include "nat/words.h"

#if defined(__x86_64__) && defined(__GNUC__)
// Defined only for GCC-compatible compilers on x86-64. Elsewhere the #if below reads the undefined
// name as 0 and takes the portable loops.
#define KAVLO_WORDS_X86 1
#endif

namespace nat::binary {

#if KAVLO_WORDS_X86

// Sums and differences of words: four words a pass on one carry flag, which dec leaves alone.
// (Compiled loops move the flag through a register at every word.)
Word add_n(Word *r, const Word *a, const Word *b, size_t n) {
    // n = 10 gives two blocks of four words in the assembly and leaves two words for the loop
    // after it.
    const size_t blocks = n / 4;
    Word carry = 0;
    if (blocks) {
        Word x, y;
        size_t count = blocks;
        // The xor zeroes carry and clears the carry flag, so the first adc adds nothing. lea and
        // dec keep the flag from block to block, and the closing adc $0 moves the final carry into
        // carry as 0 or 1.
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
        // At most one of the two additions wraps: if a[i] + carry wraps, s is 0 and adding b[i]
        // cannot wrap again, so carry stays 0 or 1.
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
        // sbb leaves the borrow in the carry flag, so the closing adc $0 turns the borrow out of
        // the last block into 0 or 1.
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
        // d wraps only when x < y, and d - borrow wraps only when d is 0 and borrow is 1, which
        // needs x == y, so borrow stays 0 or 1. Example: x = y = 5 with borrow 1 gives r[i] = 2^64
        // - 1 and borrow 1.
        r[i] = d - borrow;
        borrow = b1 | (d < borrow);
    }
    return borrow;
}

#else

// Adds word by word on every other target and returns the carry out of the top word. With n = 0 it
// writes nothing and returns 0.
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

// Returns the borrow out of the top word, which is 1 exactly when the a words, read as one number,
// are less than the b words.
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
