#include "modular/residues.h"

#include <algorithm>

#include "nat/word_mod.h"

namespace wordmod {

uint64_t residue(const nat::Nat &a, uint64_t p) {
    uint64_t r = 0;
    for (size_t k = a.size(); k-- > 0;) r = (r * nat::BASE + a[k]) % p;
    return r;
}

uint64_t residue(const nat::Int &x, uint64_t p) {
    const uint64_t r = residue(x.magnitude, p);
    return x.negative && r ? p - r : r;
}

namespace {

// The primes' work is the square of their count, a chain of products modulo p_k for each k:
// four chains side by side, so that the products of one overlap the latency of the others'.
constexpr size_t kLanes = 4;

}  // namespace

MixedRadix::MixedRadix(const std::vector<uint64_t> &primes) : primes_(primes), inverses_(primes.size()) {
    const size_t K = primes.size();
    for (size_t k0 = 0; k0 < K; k0 += kLanes) {
        const size_t lanes = std::min(kLanes, K - k0);
        Barrett mods[kLanes] = {Barrett(primes[k0]), Barrett(primes[k0]), Barrett(primes[k0]), Barrett(primes[k0])};
        uint64_t product[kLanes] = {1, 1, 1, 1};  // p_0 ... p_(k-1) modulo p_k
        for (size_t l = 0; l < lanes; l++) mods[l] = Barrett(primes[k0 + l]);
        for (size_t j = 0; j < k0; j++)
            for (size_t l = 0; l < kLanes; l++) product[l] = mods[l](product[l] * primes[j]);
        for (size_t l = 0; l < lanes; l++) {
            for (size_t j = k0; j < k0 + l; j++) product[l] = mods[l](product[l] * primes[j]);
            inverses_[k0 + l] = k0 + l == 0 ? 1 : inverse(product[l], primes[k0 + l]);
        }
    }
}

void MixedRadix::digits(const uint64_t *r, std::vector<uint64_t> &t) const {
    const size_t K = primes_.size();
    t.resize(K);
    // x_k = t_0 + t_1 p_0 + ... + t_(k-1) p_0 ... p_(k-2) modulo p_k, summed from the lowest
    // digit up beside the product of the primes so far, so that four k take the digits below
    // the lowest of them together.
    for (size_t k0 = 0; k0 < K; k0 += kLanes) {
        const size_t lanes = std::min(kLanes, K - k0);
        Barrett mods[kLanes] = {Barrett(primes_[k0]), Barrett(primes_[k0]), Barrett(primes_[k0]), Barrett(primes_[k0])};
        for (size_t l = 0; l < lanes; l++) mods[l] = Barrett(primes_[k0 + l]);
        uint64_t x[kLanes] = {0, 0, 0, 0}, product[kLanes] = {1, 1, 1, 1};
        for (size_t j = 0; j < k0; j++)
            for (size_t l = 0; l < kLanes; l++) {
                x[l] = mods[l](x[l] + t[j] * product[l]);
                product[l] = mods[l](product[l] * primes_[j]);
            }
        for (size_t l = 0; l < lanes; l++) {
            const size_t k = k0 + l;
            for (size_t j = k0; j < k; j++) {
                x[l] = mods[l](x[l] + t[j] * product[l]);
                product[l] = mods[l](product[l] * primes_[j]);
            }
            t[k] = mods[l]((r[k] + mods[l].m - x[l]) * inverses_[k]);
        }
    }
}

bool MixedRadix::pastHalf(const std::vector<uint64_t> &t) const {
    // M - 1 = sum (p_k - 1) p_0 ... p_(k-1): x > M/2 when its digits, from the top, pass the
    // halves (p_k - 1) / 2.
    for (size_t k = t.size(); k-- > 0;)
        if (t[k] != (primes_[k] - 1) / 2) return t[k] > (primes_[k] - 1) / 2;
    return false;
}

nat::Int MixedRadix::value(uint64_t *r, std::vector<uint64_t> &t) const {
    digits(r, t);
    const bool negative = pastHalf(t);
    if (negative) {
        for (size_t k = 0; k < primes_.size(); k++) r[k] = r[k] ? primes_[k] - r[k] : 0;
        digits(r, t);
    }
    nat::Int x;
    x.magnitude.reserve(t.size() + 1);
    for (size_t k = t.size(); k-- > 0;) {
        nat::mul_small(x.magnitude, nat::Limb(primes_[k]));
        nat::add_small(x.magnitude, nat::Limb(t[k]));
    }
    x.negative = negative && !x.magnitude.empty();
    return x;
}

}  // namespace wordmod
