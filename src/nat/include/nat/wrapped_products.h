// Products of binary naturals cut to n words: modulo B^n (the low half, B = 2^64) and modulo
// B^n - 1 (the sum of both halves), for Montgomery's reduction of long products and the
// arithmetic modulo powers of two.
#pragma once

#include <cstddef>

#include "nat/words.h"

namespace nat::binary {

// The low n words of a b (a, b of n words) into out[0..n).
void mullo(const Word *a, const Word *b, size_t n, Word *out);
// a b modulo 2^(64 n) - 1 (a, b of n words) into out[0..n): a value in [0, 2^(64 n) - 1], the
// last standing for zero.
void mul_wrapped(const Word *a, const Word *b, size_t n, Word *out);

}  // namespace nat::binary
