#include "modular/residues.h"

#include <algorithm>
#include <cmath>

#include "nat/word_mod.h"
#include "stop_request.h"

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

// Primes a leaf of the product tree takes: their products and sums are made a limb at a time
// in words, below them the tree's products of a few limbs would cost more in their making.
constexpr size_t kLeafPrimes = 16;

// The leaf of `count` primes (at most kLeafPrimes): its sum S = sum c_k P/p_k (P the product of
// its primes) and, with `product`, P; both kept a limb at a time by S <- S p + c P, P <- P p.
nat::Nat leafSum(const uint64_t *primes, const uint64_t *c, size_t count, nat::Nat *product) {
    // after k primes P has at most k limbs (each prime is below BASE) and S, below k P, k + 1
    nat::Limb S[kLeafPrimes + 2] = {}, P[kLeafPrimes + 2] = {1};
    for (size_t k = 0; k < count; k++) {
        uint64_t carryS = 0, carryP = 0;
        for (size_t j = 0; j < k + 2; j++) {
            const uint64_t s = uint64_t(S[j]) * primes[k] + uint64_t(P[j]) * c[k] + carryS;
            const uint64_t q = uint64_t(P[j]) * primes[k] + carryP;
            S[j] = nat::Limb(s % nat::BASE);
            carryS = s / nat::BASE;
            P[j] = nat::Limb(q % nat::BASE);
            carryP = q / nat::BASE;
        }
    }
    if (product) {
        product->assign(P, P + count + 2);
        nat::normalize(*product);
    }
    nat::Nat sum(S, S + count + 2);
    nat::normalize(sum);
    return sum;
}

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

ProductTreeJoin::ProductTreeJoin(const std::vector<uint64_t> &primes)
    : primes_(primes), inverses_(primes.size()), mods_(primes.begin(), primes.end()) {
    const size_t K = primes.size();
    if (K == 0) return;
    const std::vector<uint64_t> ones(kLeafPrimes, 1);
    std::vector<nat::Nat> leaves((K + kLeafPrimes - 1) / kLeafPrimes);
    for (size_t g = 0; g < leaves.size(); g++) {
        const size_t first = g * kLeafPrimes, count = std::min(kLeafPrimes, K - first);
        leafSum(&primes[first], ones.data(), count, &leaves[g]);
    }
    levels_.push_back(std::move(leaves));
    while (levels_.back().size() > 1) {
        engineStopPoint();
        const std::vector<nat::Nat> &below = levels_.back();
        std::vector<nat::Nat> level((below.size() + 1) / 2);
        for (size_t j = 0; j < level.size(); j++)
            level[j] = 2 * j + 1 < below.size() ? nat::mul(below[2 * j], below[2 * j + 1]) : below[2 * j];
        levels_.push_back(std::move(level));
    }
    // Down the tree, y_v = (M / P_v) mod P_v: 1 at the top, and for a child u of v beside its
    // sibling w, M / P_u = (M / P_v) P_w, so y_u = y_v P_w mod P_u.
    std::vector<nat::Nat> y{nat::Nat{1}};
    for (size_t i = levels_.size() - 1; i-- > 0;) {
        engineStopPoint();
        const std::vector<nat::Nat> &level = levels_[i];
        std::vector<nat::Nat> next(level.size());
        for (size_t j = 0; j < level.size(); j++) {
            if ((j ^ 1) >= level.size()) {
                next[j] = y[j / 2];  // taken up alone: the same product
                continue;
            }
            nat::Nat quotient;
            nat::divmod(nat::mul(y[j / 2], level[j ^ 1]), level[j], quotient, next[j]);
        }
        y.swap(next);
    }
    // A prime p of a leaf: (M / p) mod p = (M / P) (P / p) mod p.
    for (size_t g = 0; g < y.size(); g++) {
        const size_t first = g * kLeafPrimes, last = std::min(K, first + kLeafPrimes);
        for (size_t k = first; k < last; k++) {
            const Barrett &mod = mods_[k];
            uint64_t w = 0;
            for (size_t j = y[g].size(); j-- > 0;) w = mod(w * nat::BASE + y[g][j]);
            for (size_t j = first; j < last; j++)
                if (j != k) w = mod.mul(w, primes[j]);
            inverses_[k] = inverse(w, primes[k]);
        }
    }
}

nat::Int ProductTreeJoin::value(const uint64_t *r) const {
    const size_t K = primes_.size();
    if (K == 0) return nat::Int{};
    std::vector<uint64_t> c(K);
    double near = 0;
    for (size_t k = 0; k < K; k++) {
        c[k] = mods_[k].mul(mods_[k](r[k]), inverses_[k]);
        near += double(c[k]) / double(primes_[k]);
    }
    std::vector<nat::Nat> sums(levels_[0].size());
    for (size_t g = 0; g < sums.size(); g++) {
        const size_t first = g * kLeafPrimes, count = std::min(kLeafPrimes, K - first);
        sums[g] = leafSum(&primes_[first], &c[first], count, nullptr);
    }
    for (size_t i = 0; i + 1 < levels_.size(); i++) {
        const std::vector<nat::Nat> &products = levels_[i];
        std::vector<nat::Nat> up((sums.size() + 1) / 2);
        for (size_t j = 0; j < up.size(); j++)
            up[j] = 2 * j + 1 < sums.size()
                        ? nat::add(nat::mul(sums[2 * j], products[2 * j + 1]), nat::mul(sums[2 * j + 1], products[2 * j]))
                        : std::move(sums[2 * j]);
        sums.swap(up);
    }
    return centered(sums[0], levels_.back()[0], near);
}

ResidueJoin::ResidueJoin(const std::vector<uint64_t> &primes, size_t values)
    : road_(treePays(primes.size(), values) ? decltype(road_)(ProductTreeJoin(primes))
                                            : decltype(road_)(MixedRadix(primes))) {}

nat::Int ResidueJoin::value(uint64_t *r, std::vector<uint64_t> &t) const {
    if (const MixedRadix *radix = std::get_if<MixedRadix>(&road_)) return radix->value(r, t);
    return std::get<ProductTreeJoin>(road_).value(r);
}

nat::Int centered(const nat::Nat &sum, const nat::Nat &M, double near) {
    nat::Nat tm = M;
    nat::mul_small(tm, nat::Limb(std::llround(near)));
    nat::Int x = nat::compare(sum, tm) >= 0 ? nat::make_int(nat::sub(sum, tm), false)
                                            : nat::make_int(nat::sub(tm, sum), true);
    // a value near M/2 may land a multiple of M away: into (-M/2, M/2]
    const nat::Nat twice = nat::add(x.magnitude, x.magnitude);
    const int side = nat::compare(twice, M);
    if (side > 0 || (side == 0 && x.negative)) x = nat::make_int(nat::sub(M, x.magnitude), !x.negative);
    return x;
}

}  // namespace wordmod
