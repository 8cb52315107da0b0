// The greatest common divisor of two integer texts, the one arithmetic step that the
// fractions, the decimals read as fractions and the radicals share.
#include <limits>
#include <numeric>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "nat/nat.h"
#include "tools.h"

using namespace engine;

// Euclid with non-negative remainders: when the first remainder is zero the divisor comes
// back as written (its sign and zeros included); otherwise the answer is the positive gcd.
std::string &gcd(BigNumber &bn, const std::string &a, const std::string &b) {
    // Integers of a word each (every short line's): the same steps in words.
    constexpr int64_t kTop = std::numeric_limits<int64_t>::max();
    if (int64_t x, y; checkedInt64(a, -kTop, kTop, x) && checkedInt64(b, -kTop, kTop, y)) {
        if (x == 0 && y == 0) return bn.getResult() = "Inf";
        if (x == 0) return bn.getResult() = b;
        if (y == 0) return bn.getResult() = a;
        const uint64_t A = uint64_t(x < 0 ? -x : x), B = uint64_t(y < 0 ? -y : y), r = A % B;
        if (r == 0) return bn.getResult() = b;
        return bn.getResult() = std::to_string(std::gcd(B, r));
    }
    bool za = isEqualTo(bn, a, "0"), zb = isEqualTo(bn, b, "0");
    if (za && zb) return bn.getResult() = "Inf";
    if (za) return bn.getResult() = b;
    if (zb) return bn.getResult() = a;
    if (!isIntegerText(a) || !isIntegerText(b)) return bn.getResult() = "NaN";
    nat::Nat A = nat::from_decimal(unsignedPart(a)), B = nat::from_decimal(unsignedPart(b));
    nat::Nat q, r;
    nat::divmod(A, B, q, r);
    if (nat::is_zero(r)) return bn.getResult() = b;
    bn.getResult().clear();
    nat::append_decimal(nat::gcd(B, r), bn.getResult());
    return bn.getResult();
}
