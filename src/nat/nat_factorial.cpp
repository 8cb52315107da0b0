// n! from the exponents of its primes (Legendre: e_p = sum of floor(n / p^k)). With P_b the
// product of the primes whose exponent has bit b set, n! = (...((P_top)^2 P_(top-1))^2 ...)^2 P_0:
// the long products are squares, which cost about two thirds of a product, and the products
// of primes are far shorter than the product of all the factors 2..n.
#include <bit>

#include "nat/nat.h"

namespace nat {
namespace {

// Below this n the product tree of the factors is as quick; above the other bound the
// sieve's table would be too large to keep (and the answer far too long to build).
constexpr uint64_t kLegendreFrom = 300, kLegendreTo = uint64_t(1) << 26;

// The product of the words in [lo, hi), each below BASE: one-limb runs multiplied in place,
// then a balanced tree.
Nat productOf(const std::vector<Limb> &words, size_t lo, size_t hi) {
    if (hi - lo <= 64) {
        Nat r{1};
        uint64_t chunk = 1;
        for (size_t i = lo; i < hi; i++) {
            if (chunk * words[i] >= BASE) {
                mul_small(r, Limb(chunk));
                chunk = 1;
            }
            chunk *= words[i];
        }
        mul_small(r, Limb(chunk));
        return r;
    }
    size_t mid = lo + (hi - lo) / 2;
    return mul(productOf(words, lo, mid), productOf(words, mid, hi));
}

}  // namespace

Nat factorial(uint64_t n) {
    if (n < kLegendreFrom || n >= kLegendreTo) return product_range(1, n);
    std::vector<uint8_t> composite(n + 1, 0);
    std::vector<Limb> primes;
    std::vector<uint64_t> exponents;
    for (uint64_t p = 2; p <= n; p++) {
        if (composite[p]) continue;
        for (uint64_t m = p * p; m <= n; m += p) composite[m] = 1;
        uint64_t e = 0;
        for (uint64_t q = n / p; q > 0; q /= p) e += q;
        primes.push_back(Limb(p));
        exponents.push_back(e);
    }
    Nat r{1};
    std::vector<Limb> part;
    for (int b = std::bit_width(exponents[0]) - 1; b >= 0; b--) {  // 2 has the largest exponent
        part.clear();
        for (size_t i = 0; i < primes.size(); i++)
            if (exponents[i] >> b & 1) part.push_back(primes[i]);
        if (r.size() > 1 || r[0] > 1) r = sqr(r);
        if (!part.empty()) r = mul(r, productOf(part, 0, part.size()));
    }
    return r;
}

}  // namespace nat
