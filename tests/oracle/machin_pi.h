// Pi in GMP fixed point by Machin's formula, pi = 16 atan(1/5) - 4 atan(1/239): an independent
// computation for the engine's stored digits and its series.
#pragma once

#include <gmpxx.h>

namespace oracle {

// atan(1/x) times `one` by its alternating series, each term cut.
inline mpz_class atanInverse(unsigned long x, const mpz_class &one) {
    mpz_class sum = 0, term = one / x, x2 = x * x;
    for (unsigned long k = 1; term != 0; k += 2) {
        mpz_class t = term / k;
        if ((k / 2) % 2 == 0) sum += t;
        else sum -= t;
        term /= x2;
    }
    return sum;
}

// Pi times 10^digits, within a unit per term below the last place (guard digits absorb it).
inline mpz_class machinPi(unsigned digits) {
    mpz_class one;
    mpz_ui_pow_ui(one.get_mpz_t(), 10, digits);
    return 16 * atanInverse(5, one) - 4 * atanInverse(239, one);
}

}  // namespace oracle
