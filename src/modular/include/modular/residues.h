// Integers in limbs modulo word-sized primes and back: the residues, and Garner's
// mixed-radix join of values known modulo the primes (the Chinese remainder theorem with
// word operations only, the value written in limbs once at the end).
#pragma once

#include <cstdint>
#include <vector>

#include "nat/nat_int.h"

namespace wordmod {

// a mod p, and the signed x mod p in [0, p), for p from 1 to 2^32 (a residue times a limb
// base fits a word).
uint64_t residue(const nat::Nat &a, uint64_t p);
uint64_t residue(const nat::Int &x, uint64_t p);

// Values known modulo distinct primes p_0 .. p_(K-1) below 10^9 (so that a digit fits a
// limb): the digits t_k < p_k of x = t_0 + t_1 p_0 + t_2 p_0 p_1 + ... in [0, M), M the
// product of the primes.
class MixedRadix {
public:
    explicit MixedRadix(const std::vector<uint64_t> &primes);
    const std::vector<uint64_t> &primes() const { return primes_; }
    // The digits of x from its residues r[k] modulo primes[k].
    void digits(const uint64_t *r, std::vector<uint64_t> &t) const;
    // Whether x, of digits t, passes M/2: the signed value it stands for is x - M.
    bool pastHalf(const std::vector<uint64_t> &t) const;
    // The signed value in (-M/2, M/2], in limbs; `r` is left changed, `t` is scratch.
    nat::Int value(uint64_t *r, std::vector<uint64_t> &t) const;

private:
    std::vector<uint64_t> primes_, inverses_;
};

}  // namespace wordmod
