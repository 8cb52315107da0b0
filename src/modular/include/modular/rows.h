// Row operations modulo a word prime p below 2^31: a row plus a multiple of another, and a row
// times a factor, each product by the fixed factor taken by Shoup's method (two 32-bit
// products, no division: the kernels' rows). The loops of the eliminations modulo primes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wordmod {

// x[j] = (x[j] + g y[j]) mod p for j < n; x, y and g below p.
void addMultipleRow(uint32_t *x, const uint32_t *y, size_t n, uint32_t g, uint32_t p);
// x[j] = g x[j] mod p for j < n; x and g below p.
void scaleRow(uint32_t *x, size_t n, uint32_t g, uint32_t p);

}  // namespace wordmod
