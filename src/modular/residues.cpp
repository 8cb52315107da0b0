#include "modular/residues.h"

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

MixedRadix::MixedRadix(const std::vector<uint64_t> &primes) : primes_(primes) {
    for (size_t k = 0; k < primes.size(); k++) {
        uint64_t product = 1;
        for (size_t j = 0; j < k; j++) product = product * (primes[j] % primes[k]) % primes[k];
        inverses_.push_back(k == 0 ? 1 : inverse(product, primes[k]));
    }
}

void MixedRadix::digits(const uint64_t *r, std::vector<uint64_t> &t) const {
    t.resize(primes_.size());
    for (size_t k = 0; k < primes_.size(); k++) {
        const Barrett mod(primes_[k]);
        uint64_t x = 0;  // t_0 + t_1 p_0 + ... + t_(k-1) p_0 ... p_(k-2), modulo p_k
        for (size_t j = k; j-- > 0;) x = mod(x * primes_[j] + t[j]);
        t[k] = mod((r[k] + mod.m - x) * inverses_[k]);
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
