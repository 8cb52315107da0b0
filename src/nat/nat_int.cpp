#include "nat/nat_int.h"

#include <utility>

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

std::string to_decimal(const Int &x) {
    if (x.magnitude.empty()) return "0";
    std::string t = x.negative ? "-" : "";
    append_decimal(x.magnitude, t);
    return t;
}

}  // namespace nat
