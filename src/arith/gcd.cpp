// The greatest common divisor of two integer texts, the one arithmetic step that the
// fractions, the decimals read as fractions and the radicals share.
#include "BigNumber.h"
#include "engine/engine_internal.h"
#include "nat/nat.h"

using namespace engine;

// Euclid with non-negative remainders: when the first remainder is zero the divisor comes
// back as written (its sign and zeros included); otherwise the answer is the positive gcd.
std::string &BigNumber::gcd(const std::string &a, const std::string &b) {
    bool za = isEqualTo(a, "0"), zb = isEqualTo(b, "0");
    if (za && zb) return result = "Inf";
    if (za) return result = b;
    if (zb) return result = a;
    if (!isIntegerText(a) || !isIntegerText(b)) return result = "NaN";
    nat::Nat A = nat::from_decimal(unsignedPart(a)), B = nat::from_decimal(unsignedPart(b));
    nat::Nat q, r;
    nat::divmod(A, B, q, r);
    if (nat::is_zero(r)) return result = b;
    result.clear();
    nat::append_decimal(nat::gcd(B, r), result);
    return result;
}
