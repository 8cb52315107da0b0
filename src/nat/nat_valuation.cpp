// How often a number divides another: divisions by the squares p, p^2, p^4, ... while they
// divide, then by the same powers downwards, so a valuation v costs about 2 log2(v) long
// divisions instead of v short ones (a power of ten's fraction can hold a million twos).
#include "nat/nat.h"

namespace nat {

uint64_t remove_factor(Nat &m, const Nat &p, uint64_t cap) {
    if (is_zero(m) || compare(p, from_u64(1)) <= 0) return 0;
    std::vector<Nat> powers;  // p^(2^i) for the steps taken upwards
    uint64_t removed = 0;
    Nat q, r;
    for (Nat power = p; removed + (uint64_t(1) << powers.size()) <= cap && power.size() <= m.size();) {
        divmod(m, power, q, r);
        if (!is_zero(r)) break;
        removed += uint64_t(1) << powers.size();
        m.swap(q);
        powers.push_back(power);
        if (powers.size() >= 63) break;
        power = sqr(power);
    }
    for (size_t i = powers.size(); i-- > 0;) {
        uint64_t step = uint64_t(1) << i;
        if (removed + step > cap || powers[i].size() > m.size()) continue;
        divmod(m, powers[i], q, r);
        if (!is_zero(r)) continue;
        removed += step;
        m.swap(q);
    }
    return removed;
}

}  // namespace nat
