// Many long integers modulo many primes below 2^26, and back, each direction a sum of products
// of words. The residues of x = sum x_j BASE^j are sum x_j (BASE^j mod p); the value of the
// residues r_k is sum c_k (M / p_k) - t M, with c_k = r_k (M / p_k)^-1 mod p_k and t the nearest
// integer to sum c_k / p_k (M the product of the primes). With a table of BASE^j mod p_k and
// one of the limbs of M / p_k both become rows of word products added to rows of sums, the
// loop of the matrix products modulo primes: a few cycles a limb and a prime, where one
// remainder a limb and a prime (or Garner's mixed radix, the square of the primes a value) costs
// ten times that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "nat/nat_int.h"

namespace wordmod {

// sums[j] += v[0] rows[j] + v[1] rows[stride + j] + ... + v[terms - 1] rows[(terms - 1) stride + j]
// for j < n: products of two 32-bit words added in 64 bits by the kernels' row sums (four sums at a
// time on AVX2), each sum loaded and stored once for four rows.
void addProducts(uint64_t *sums, const uint32_t *rows, size_t stride, const uint32_t *v, size_t terms, size_t n);
// The same for rows anywhere: sums[j] += v[t] rows[t][j] over t < terms.
void addProducts(uint64_t *sums, const uint32_t *const *rows, const uint32_t *v, size_t terms, size_t n);

// The primes of a basis lie below this: a product of a limb (below 2^30) and a residue has at
// most 56 bits, so that kLimbSumsInAWord of them add up in one word.
constexpr uint32_t kBasisPrimeCeiling = uint32_t(1) << 26;
constexpr size_t kLimbSumsInAWord = 255;

class PrimeBasis {
public:
    // Distinct primes below kBasisPrimeCeiling.
    explicit PrimeBasis(std::vector<uint32_t> primes);
    const std::vector<uint32_t> &primes() const { return primes_; }
    size_t size() const { return primes_.size(); }

    // out[(k - first) * count + i] = values[i] mod primes[k], for k in [first, last): a prime's
    // residues side by side.
    void residues(const nat::Int *values, size_t count, size_t first, size_t last, uint32_t *out) const;
    void residues(const nat::Int *values, size_t count, uint32_t *out) const {
        residues(values, count, 0, size(), out);
    }

    // out[i] = the value in (-M/2, M/2] whose residues are r[k * count + i].
    void values(const uint32_t *r, size_t count, nat::Int *out) const;

    // Bytes of the tables that residues of values of `limbs` limbs and that the values take:
    // the callers keep them within their bounds.
    static double residueTableBytes(size_t primes, size_t limbs);
    static double valueTableBytes(size_t primes);

    // The room of the tables made so far.
    size_t heldBytes() const;

private:
    // BASE^j mod p_k at [j * size() + k], grown to the longest value asked for.
    void growPowers(size_t limbs) const;
    void makeCofactors() const;

    std::vector<uint32_t> primes_;
    mutable std::vector<uint32_t> powers_;
    mutable size_t powerLimbs_ = 0;
    // The limbs of M / p_k at [k * cofactorLimbs_ + j], (M / p_k)^-1 mod p_k, and M.
    mutable std::vector<uint32_t> cofactors_, inverses_;
    mutable size_t cofactorLimbs_ = 0;
    mutable nat::Nat product_;
};

// The calling thread's basis of these primes, its tables kept from the last call on the same
// primes (a product's residues and its join, the next product of the same size). Valid until
// the thread's next call: hold no reference across one.
const PrimeBasis &sharedBasis(const std::vector<uint32_t> &primes);

}  // namespace wordmod
