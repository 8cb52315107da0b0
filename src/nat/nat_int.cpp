#include "nat/nat_int.h"

#include <algorithm>
#include <utility>

#include "per_thread.h"

namespace nat {

Int make_int(Nat magnitude, bool negative) {
    Int r;
    r.negative = negative && !magnitude.empty();
    r.magnitude = std::move(magnitude);
    return r;
}

Int negated(Int x) {
    x.negative = !x.negative && !x.magnitude.empty();
    return x;
}

Int mul(const Int &a, const Int &b) { return make_int(mul(a.magnitude, b.magnitude), a.negative != b.negative); }

Int mul(const Int &a, const Nat &b) { return make_int(mul(a.magnitude, b), a.negative); }

Nat add_signed(const Nat &a, bool aNegative, const Nat &b, bool bNegative, bool &negative) {
    Nat sum;
    negative = aNegative;
    if (aNegative == bNegative) {
        sum = add(a, b);
    } else if (compare(a, b) >= 0) {
        sum = sub(a, b);
    } else {
        sum = sub(b, a);
        negative = bNegative;
    }
    negative = negative && !sum.empty();
    return sum;
}

Int add(const Int &a, const Int &b) {
    Int r;
    r.magnitude = add_signed(a.magnitude, a.negative, b.magnitude, b.negative, r.negative);
    return r;
}

namespace {

// The four transforms of a cross difference, kept from call to call: fresh pages cost more than
// the arithmetic on them (the thread lets go of them between lines, as of its other work arrays).
struct CrossSpectra {
    detail::Spectrum s[4];
    size_t heldBytes() const {
        size_t bytes = 0;
        for (const detail::Spectrum &x : s) bytes += x.heldBytes();
        return bytes;
    }
};

}  // namespace

Int cross_difference(const Int &a, const Int &d, const Int &b, const Int &c) {
    const Nat &ma = a.magnitude, &md = d.magnitude, &mb = b.magnitude, &mc = c.magnitude;
    detail::DecimalSumPlan plan;
    // Where both products are long, they meet in the transform domain: each factor transformed
    // once and the difference inverted and joined once, where two products would do both twice.
    if (!ma.empty() && !md.empty() && !mb.empty() && !mc.empty() && detail::by_transform(ma.size(), md.size()) &&
        detail::by_transform(mb.size(), mc.size()) &&
        detail::plan_decimal_sum(std::max(ma.size(), mb.size()), std::max(md.size(), mc.size()), 2, plan)) {
        detail::Spectrum *s = perThread<CrossSpectra>().s;
        detail::transform_decimal(plan, ma.data(), ma.size(), a.negative, s[0]);
        detail::transform_decimal(plan, mb.data(), mb.size(), b.negative, s[1]);
        detail::transform_decimal(plan, md.data(), md.size(), d.negative, s[2]);
        detail::transform_decimal(plan, mc.data(), mc.size(), !c.negative, s[3]);  // - b c = b (-c)
        const detail::Spectrum *x[2] = {&s[0], &s[1]}, *y[2] = {&s[2], &s[3]};
        Int r;
        if (detail::inverse_decimal_sums(plan, x, 1, y, 1, 2, &r.magnitude, &r.negative)) return r;
    }
    return add(mul(a, d), negated(mul(b, c)));
}

std::string to_decimal(const Int &x) {
    if (x.magnitude.empty()) return "0";
    std::string t = x.negative ? "-" : "";
    append_decimal(x.magnitude, t);
    return t;
}

}  // namespace nat
