// Exact values as the engine shows them, from GMP's rationals: rounded half up (a tie away from
// zero), or whole where they end within the decimals shown.
#pragma once

#include <gmpxx.h>

#include <string>

namespace oracle {

// The value rounded half up (away from zero) at p decimals: exactly p decimals, a zero without
// a sign.
inline std::string roundedExactly(const mpq_class &v, int p) {
    mpz_class scale, twice, q;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, unsigned(p));
    mpz_class n = abs(v.get_num()), d = v.get_den();
    twice = 2 * n * scale + d;
    mpz_fdiv_q(q.get_mpz_t(), twice.get_mpz_t(), mpz_class(2 * d).get_mpz_t());
    std::string digits = q.get_str();
    if (digits.size() < size_t(p) + 1) digits.insert(0, size_t(p) + 1 - digits.size(), '0');
    std::string text = (v < 0 && q != 0 ? "-" : "") + digits.substr(0, digits.size() - size_t(p));
    if (p > 0) text += "." + digits.substr(digits.size() - size_t(p));
    return text;
}

// A quotient as the engine shows it at precision p: as it ends where it ends within p decimals
// (0.25, 3), else rounded half up at p decimals.
inline std::string shownQuotient(const mpq_class &v, int p) {
    for (int decimals = 0; decimals <= p; decimals++) {
        mpz_class scale;
        mpz_ui_pow_ui(scale.get_mpz_t(), 10, unsigned(decimals));
        if (mpz_divisible_p(mpz_class(v.get_num() * scale).get_mpz_t(), v.get_den().get_mpz_t()))
            return roundedExactly(v, decimals);
    }
    return roundedExactly(v, p);
}

}  // namespace oracle
