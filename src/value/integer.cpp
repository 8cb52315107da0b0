#include "value/integer.h"

#include <utility>

namespace value {

Integer integerOf(int64_t v) {
    const uint64_t m = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    return nat::make_int(nat::from_u64(m), v < 0);
}

Integer integerOf(Nat magnitude, bool negative) { return nat::make_int(std::move(magnitude), negative); }

int compare(const Integer &a, const Integer &b) {
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    const int c = nat::compare(a.magnitude, b.magnitude);
    return a.negative ? -c : c;
}

Integer sub(const Integer &a, const Integer &b) {
    Integer r;
    r.magnitude = nat::add_signed(a.magnitude, a.negative, b.magnitude, !b.negative && !b.magnitude.empty(), r.negative);
    return r;
}

void divmod(const Integer &a, const Integer &b, Integer &q, Integer &r) {
    Nat qm, rm;
    nat::divmod(a.magnitude, b.magnitude, qm, rm);
    q = nat::make_int(std::move(qm), a.negative != b.negative);
    r = nat::make_int(std::move(rm), a.negative);
}

Integer divideExactly(const Integer &a, const Integer &b) {
    return nat::make_int(quotientOf(a.magnitude, b.magnitude), a.negative != b.negative);
}

bool toInt64(const Integer &x, int64_t &v) {
    uint64_t m;
    if (!nat::to_u64(x.magnitude, m)) return false;
    if (x.negative ? m > uint64_t(INT64_MAX) + 1 : m > uint64_t(INT64_MAX)) return false;
    v = x.negative ? int64_t(0 - m) : int64_t(m);
    return true;
}

Nat quotientOf(const Nat &a, const Nat &d) {
    if (nat::is_one(d)) return a;
    Nat q, r;
    nat::divmod(a, d, q, r);
    return q;
}

Nat gcdOf(const Nat &a, const Nat &b) {
    if (a.empty() || b.empty()) return nat::gcd(a, b);
    const Nat &longer = a.size() >= b.size() ? a : b, &shorter = a.size() >= b.size() ? b : a;
    if (longer.size() == shorter.size()) return nat::gcd(a, b);
    Nat q, r;
    nat::divmod(longer, shorter, q, r);
    return nat::gcd(shorter, std::move(r));
}

}  // namespace value
