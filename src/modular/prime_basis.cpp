#include "modular/prime_basis.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "kernels/kernels.h"
#include "modular/residues.h"
#include "per_thread.h"
#include "nat/word_mod.h"
#include "stop_request.h"

namespace wordmod {
namespace {

// Primes a residue pass takes at once (their rows of powers stay in the cache while every
// value passes over them), values and limbs a join takes at once (the limbs of the cofactors
// stay in the first cache while every value of the batch adds them).
constexpr size_t kResidueBlock = 512;
constexpr size_t kValueBatch = 64;
constexpr size_t kLimbBlock = 256;
// Cofactors a join adds at once: five divide the kLimbSumsInAWord terms between two carries.
constexpr size_t kCofactorsAtOnce = 5;

// acc[j] (j < n, each below 2^64) as limbs: the carries moved up into acc[j + 1], acc[n]
// taking the last one.
void carryLimbs(uint64_t *acc, size_t n) {
    for (size_t j = 0; j < n; j++) {
        acc[j + 1] += acc[j] / nat::BASE;
        acc[j] %= nat::BASE;
    }
}

}  // namespace

void addProducts(uint64_t *sums, const uint32_t *const *rows, const uint32_t *v, size_t terms, size_t n) {
    const auto &add = kernels::active().add_rows;
    for (; terms >= 4; terms -= 4, rows += 4, v += 4) add[3](sums, rows, v, 0, n);
    if (terms > 0) add[terms - 1](sums, rows, v, 0, n);
}

void addProducts(uint64_t *sums, const uint32_t *rows, size_t stride, const uint32_t *v, size_t terms, size_t n) {
    const uint32_t *at[4];
    for (size_t t = 0; t < terms; t += 4) {
        const size_t some = std::min<size_t>(4, terms - t);
        for (size_t u = 0; u < some; u++) at[u] = rows + (t + u) * stride;
        addProducts(sums, at, v + t, some, n);
    }
}

PrimeBasis::PrimeBasis(std::vector<uint32_t> primes) : primes_(std::move(primes)) {}

size_t PrimeBasis::heldBytes() const {
    return 4 * (primes_.capacity() + powers_.capacity() + cofactors_.capacity() + inverses_.capacity()) +
           product_.capacity() * sizeof(nat::Limb);
}

namespace {
struct KeptBasis {
    std::optional<PrimeBasis> basis;
    size_t heldBytes() const { return basis ? basis->heldBytes() : 0; }
};
}  // namespace

const PrimeBasis &sharedBasis(const std::vector<uint32_t> &primes) {
    KeptBasis &kept = perThread<KeptBasis>();
    if (!kept.basis || kept.basis->primes() != primes) kept.basis.emplace(primes);
    return *kept.basis;
}

double PrimeBasis::residueTableBytes(size_t primes, size_t limbs) { return 4.0 * double(primes) * double(limbs); }

double PrimeBasis::valueTableBytes(size_t primes) {
    // M / p_k has at most the limbs of M: 26 bits a prime, 29.9 a limb
    return 4.0 * double(primes) * (double(primes) * 26.0 / 29.89 + 2);
}

void PrimeBasis::growPowers(size_t limbs) const {
    const size_t K = size();
    if (limbs <= powerLimbs_) return;
    powers_.resize(limbs * K);
    for (size_t k = 0; k < K; k++) {
        const Barrett mod(primes_[k]);
        const uint64_t base = nat::BASE % primes_[k];
        for (size_t j = powerLimbs_; j < limbs; j++)
            powers_[j * K + k] = j == 0 ? 1 : uint32_t(mod(powers_[(j - 1) * K + k] * base));
    }
    powerLimbs_ = limbs;
}

void PrimeBasis::residues(const nat::Int *values, size_t count, size_t first, size_t last, uint32_t *out) const {
    size_t longest = 0;
    for (size_t i = 0; i < count; i++) longest = std::max(longest, values[i].magnitude.size());
    growPowers(longest);
    const size_t K = size();
    std::vector<uint64_t> acc(kResidueBlock);
    std::vector<Barrett> mods;
    for (size_t k0 = first; k0 < last; k0 += kResidueBlock) {
        const size_t width = std::min(last, k0 + kResidueBlock) - k0;
        mods.clear();
        for (size_t k = k0; k < k0 + width; k++) mods.emplace_back(primes_[k]);
        for (size_t i = 0; i < count; i++) {
            engineStopPoint(i);
            const nat::Nat &x = values[i].magnitude;
            std::fill(acc.begin(), acc.begin() + std::ptrdiff_t(width), 0);
            for (size_t j = 0; j < x.size(); j += kLimbSumsInAWord) {
                if (j > 0)
                    for (size_t k = 0; k < width; k++) acc[k] = mods[k](acc[k]);
                const size_t terms = std::min(kLimbSumsInAWord, x.size() - j);
                addProducts(acc.data(), &powers_[j * K + k0], K, &x[j], terms, width);
            }
            for (size_t k = 0; k < width; k++) {
                const uint32_t r = uint32_t(mods[k](acc[k]));
                out[(k0 + k - first) * count + i] = values[i].negative && r != 0 ? primes_[k0 + k] - r : r;
            }
        }
    }
}

void PrimeBasis::makeCofactors() const {
    if (!product_.empty()) return;
    const size_t K = size();
    // Made aside and kept whole: M alone marks the tables as made, and a stop between the
    // cofactors (the basis is kept from line to line) would leave them half-filled under it.
    nat::Nat product{1};
    for (uint32_t p : primes_) nat::mul_small(product, p);
    const size_t limbs = product.size();
    std::vector<uint32_t> cofactors(K * limbs, 0), inverses(K);
    nat::Nat q;
    for (size_t k = 0; k < K; k++) {
        engineStopPoint(k);
        nat::divmod_small(product, primes_[k], q);
        std::copy(q.begin(), q.end(), cofactors.begin() + std::ptrdiff_t(k * limbs));
        const Barrett mod(primes_[k]);
        uint64_t r = 0;
        for (size_t j = q.size(); j-- > 0;) r = mod(r * nat::BASE + q[j]);
        inverses[k] = uint32_t(inverse(r, primes_[k]));
    }
    cofactors_.swap(cofactors);
    inverses_.swap(inverses);
    cofactorLimbs_ = limbs;
    product_.swap(product);
}

namespace {

// The limbs' value when it is below 2^120.
bool below2To120(const nat::Nat &a, unsigned __int128 &v) {
    v = 0;
    for (size_t j = a.size(); j-- > 0;) {
        if (v >> 90) return false;  // v BASE + limb would reach 2^120
        v = v * nat::BASE + a[j];
    }
    return (v >> 120) == 0;
}

}  // namespace

void PrimeBasis::values(const uint32_t *r, size_t count, nat::Int *out) const {
    makeCofactors();
    const size_t K = size(), L = cofactorLimbs_;
    // M below 2^120 (and so fewer than 128 primes): every sum, below K M, and every step of
    // the reduction below, fits 128 bits, and a value takes no limbs but its own.
    unsigned __int128 wideM = 0;
    const bool wide = below2To120(product_, wideM);
    std::vector<uint32_t> c(kValueBatch * K);
    std::vector<uint64_t> acc(kValueBatch * (L + 1));
    std::vector<double> near(kValueBatch);
    std::vector<Barrett> mods(primes_.begin(), primes_.end());
    for (size_t v0 = 0; v0 < count; v0 += kValueBatch) {
        engineStopPoint();
        const size_t batch = std::min(count, v0 + kValueBatch) - v0;
        std::fill(near.begin(), near.end(), 0.0);
        for (size_t v = 0; v < batch; v++)
            for (size_t k = 0; k < K; k++) {
                c[v * K + k] = uint32_t(mods[k].mul(r[k * count + v0 + v], inverses_[k]));
                near[v] += double(c[v * K + k]) / double(primes_[k]);
            }
        std::fill(acc.begin(), acc.end(), 0);
        for (size_t j0 = 0; j0 < L; j0 += kLimbBlock) {
            const size_t width = std::min(L, j0 + kLimbBlock) - j0;
            for (size_t k = 0; k < K; k += kCofactorsAtOnce) {
                if (k > 0 && k % kLimbSumsInAWord == 0)
                    for (size_t v = 0; v < batch; v++) carryLimbs(&acc[v * (L + 1) + j0], width);
                const size_t terms = std::min(kCofactorsAtOnce, K - k);
                for (size_t v = 0; v < batch; v++)
                    addProducts(&acc[v * (L + 1) + j0], &cofactors_[k * L + j0], L, &c[v * K + k], terms, width);
            }
            for (size_t v = 0; v < batch; v++) carryLimbs(&acc[v * (L + 1) + j0], width);
        }
        for (size_t v = 0; v < batch && wide; v++) {
            const uint64_t *limbs = &acc[v * (L + 1)];
            unsigned __int128 sum = 0;
            for (size_t j = L + 1; j-- > 0;) sum = sum * nat::BASE + limbs[j];
            const unsigned __int128 tm = wideM * uint64_t(std::llround(near[v]));
            bool negative = sum < tm;
            unsigned __int128 x = negative ? tm - sum : sum - tm;
            if (2 * x > wideM || (2 * x == wideM && negative)) {
                x = wideM - x;
                negative = !negative;
            }
            out[v0 + v] = nat::make_int(nat::from_u128(x), negative);
        }
        for (size_t v = 0; v < batch && !wide; v++) {
            const uint64_t *limbs = &acc[v * (L + 1)];
            nat::Nat sum(L + 1);
            for (size_t j = 0; j <= L; j++) sum[j] = nat::Limb(limbs[j]);  // all below BASE after the carries
            nat::normalize(sum);
            // sum = x + t M with |x| small beside M: t is the nearest integer to sum / M
            out[v0 + v] = centered(sum, product_, near[v]);
        }
    }
}

}  // namespace wordmod
