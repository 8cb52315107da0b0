// Greatest common divisor of decimal naturals, computed on binary words (words_gcd.cpp): a word
// holds 64 bits where a limb holds under 30, so each of Euclid's steps collected on the leading
// bits moves the pair twice as far, and the limbs are converted only on the way in and out.
#include <utility>

#include "nat/words.h"

namespace nat {

Nat gcd(Nat a, Nat b) {
    if (compare(a, b) < 0) a.swap(b);
    if (is_zero(b)) return a;
    // A first quotient of many limbs by the long division and its reciprocal, so that both
    // numbers that go to words are of about the same length.
    if (a.size() - b.size() > 1) {
        Nat q, r;
        divmod(a, b, q, r);
        if (is_zero(r)) return b;
        a.swap(b);
        b.swap(r);
    }
    uint64_t x, y;
    if (to_u64(a, x) && to_u64(b, y)) return from_u64(binary::gcd(x, y));
    return from_words(binary::gcd(to_words(a), to_words(b)));
}

}  // namespace nat
