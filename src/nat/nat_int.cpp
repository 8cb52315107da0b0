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

Int add(const Int &a, const Int &b) {
    if (a.negative == b.negative) return make_int(add(a.magnitude, b.magnitude), a.negative);
    const int c = compare(a.magnitude, b.magnitude);
    if (c == 0) return Int{};
    return c > 0 ? make_int(sub(a.magnitude, b.magnitude), a.negative)
                 : make_int(sub(b.magnitude, a.magnitude), b.negative);
}

std::string to_decimal(const Int &x) {
    if (x.magnitude.empty()) return "0";
    std::string t = x.negative ? "-" : "";
    append_decimal(x.magnitude, t);
    return t;
}

}  // namespace nat
