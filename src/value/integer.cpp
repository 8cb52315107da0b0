/*
 * Signed operations on nat::Int built from the natural kernels, and the natural helpers the
 * rationals share; gcdOf and lcmOf go through remainderOf, so a long number meets a short one by
 * division first.
 */
#include "value/integer.h"

#include <utility>

namespace value {

Integer integerOf(int64_t v) {
    // Negating in unsigned arithmetic gives INT64_MIN its magnitude 2^63 without overflow.
    const uint64_t m = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    return nat::make_int(nat::from_u64(m), v < 0);
}

Integer integerOfWide(__int128 v) {
    const unsigned __int128 m = v < 0 ? (unsigned __int128)0 - (unsigned __int128)v : (unsigned __int128)v;
    return nat::make_int(nat::from_u128(m), v < 0);
}

Integer integerOf(Nat magnitude, bool negative) { return nat::make_int(std::move(magnitude), negative); }

int compare(const Integer &a, const Integer &b) {
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    const int c = nat::compare(a.magnitude, b.magnitude);
    return a.negative ? -c : c;
}

Integer sub(const Integer &a, const Integer &b) {
    Integer r;
    // Computed as a + (-b), with the flag for b kept false when b is zero.
    r.magnitude = nat::add_signed(a.magnitude, a.negative, b.magnitude, !b.negative && !b.magnitude.empty(), r.negative);
    return r;
}

void divmod(const Integer &a, const Integer &b, Integer &q, Integer &r) {
    Nat qm, rm;
    nat::divmod(a.magnitude, b.magnitude, qm, rm);
    // Example: -7 and 2 give q -3 and r -1, the quotient rounded toward zero.
    q = nat::make_int(std::move(qm), a.negative != b.negative);
    r = nat::make_int(std::move(rm), a.negative);
}

Integer divideExactly(const Integer &a, const Integer &b) {
    return nat::make_int(quotientOf(a.magnitude, b.magnitude), a.negative != b.negative);
}

bool toInt64(const Integer &x, int64_t &v) {
    uint64_t m;
    if (!nat::to_u64(x.magnitude, m)) return false;
    // A negative value may reach 2^63, which 0 - m turns into INT64_MIN.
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

Nat remainderOf(const Nat &a, const Nat &d) {
    constexpr size_t kBlock = 120;
    Nat q, r;
    if (a.size() <= d.size() + kBlock) {
        nat::divmod(a, d, q, r);
        return r;
    }
    Nat part;
    // Long division from the top block down: each part is a[begin, end) with the remainder so far
    // appended after it as its higher limbs, and as r < d a part is at most kBlock limbs longer
    // than d.
    for (size_t end = a.size(); end > 0;) {
        size_t begin = end > kBlock ? end - kBlock : 0;
        part.assign(a.begin() + long(begin), a.begin() + long(end));
        part.insert(part.end(), r.begin(), r.end());
        nat::normalize(part);
        nat::divmod(part, d, q, r);
        end = begin;
    }
    return r;
}

Nat gcdOf(const Nat &a, const Nat &b) {
    // An empty argument goes straight to nat::gcd, as remainderOf would divide by it.
    if (a.empty() || b.empty()) return nat::gcd(a, b);
    return a.size() >= b.size() ? nat::gcd(b, remainderOf(a, b)) : nat::gcd(a, remainderOf(b, a));
}

Nat lcmOf(const Nat &a, const Nat &b) {
    if (nat::is_one(a)) return b;
    if (nat::is_one(b)) return a;
    return nat::mul(a, quotientOf(b, gcdOf(a, b)));
}

}  // namespace value
