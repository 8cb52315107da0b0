// Integers in limbs modulo word-sized primes and back: the residues, and the joins of values
// known modulo the primes (the Chinese remainder theorem): Garner's mixed radix, word operations
// only and the value written in limbs once at the end, for few primes; a product tree of the
// primes, whose long products take the fast multiplication, for many.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "nat/nat_int.h"
#include "nat/word_mod.h"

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

// The same values by the product tree of the primes: x = sum c_k M/p_k - t M, with
// c_k = r_k (M/p_k)^-1 mod p_k and t the nearest integer to sum c_k / p_k, the sum added up
// the tree as S = S_left M_right + S_right M_left. Its cost is that of a few products of M's
// length a level of the tree, where the mixed radix's grows as the square of the primes.
class ProductTreeJoin {
public:
    // Distinct primes below 10^9.
    explicit ProductTreeJoin(const std::vector<uint64_t> &primes);
    // The value in (-M/2, M/2] of the residues r[k] modulo primes[k].
    nat::Int value(const uint64_t *r) const;

private:
    std::vector<uint64_t> primes_, inverses_;  // inverses_[k] = (M/p_k)^-1 mod p_k
    std::vector<Barrett> mods_;
    // levels_[0]: the products of the groups of primes at the leaves; each level above, the
    // products of pairs of the level below (an odd last one taken up alone); the top, M.
    std::vector<std::vector<nat::Nat>> levels_;
};

// The tree's making costs more than the mixed radix's (the remainders down the tree), its joins
// less: from kTreeJoinPrimes primes on it joins even one value in less time, its making
// included; from kTreeJoinValues values on, from kTreeJoinPrimesForValues primes (measured by
// BM_ResidueJoin).
constexpr size_t kTreeJoinPrimes = 256;
constexpr size_t kTreeJoinValues = 8;
constexpr size_t kTreeJoinPrimesForValues = 32;

// The join that the count of primes and of the values to be joined calls for. The primes as
// for MixedRadix.
class ResidueJoin {
public:
    ResidueJoin(const std::vector<uint64_t> &primes, size_t values);
    static bool treePays(size_t primes, size_t values) {
        return primes >= kTreeJoinPrimes || (values >= kTreeJoinValues && primes >= kTreeJoinPrimesForValues);
    }
    // The value in (-M/2, M/2]; `r` may be left changed, `t` is scratch.
    nat::Int value(uint64_t *r, std::vector<uint64_t> &t) const;

private:
    std::variant<MixedRadix, ProductTreeJoin> road_;
};

// The value in (-M/2, M/2] congruent to `sum` modulo M, for sum / M less than a half from
// `near` (a sum of fractions in doubles): sum less the nearest multiple of M to near M, which
// lies less than M away, brought into the range.
nat::Int centered(const nat::Nat &sum, const nat::Nat &M, double near);

}  // namespace wordmod
