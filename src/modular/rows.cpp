/*
 * Row operations modulo p, passed to the active kernel table with g's Shoup factor computed once
 * for the whole row.
 */
#include "modular/rows.h"

#include "kernels/kernels.h"

namespace wordmod {

void addMultipleRow(uint32_t *x, const uint32_t *y, size_t n, uint32_t g, uint32_t p) {
    // Adding zero times y leaves x unchanged, so the kernel call is skipped.
    if (g == 0) return;
    kernels::active().add_multiple_row(x, y, n, g, kernels::shoupFactor(g, p), p);
}

void scaleRow(uint32_t *x, size_t n, uint32_t g, uint32_t p) {
    kernels::active().scale_row(x, n, g, kernels::shoupFactor(g, p), p);
}

}  // namespace wordmod
