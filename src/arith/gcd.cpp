// The greatest common divisor of two integer texts, the one arithmetic step that the
// fractions, the decimals read as fractions and the radicals share.
#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "nat/nat.h"

using namespace engine;

// Euclid with non-negative remainders: when the first remainder is zero the divisor comes
// back as written (its sign and zeros included); otherwise the answer is the positive gcd.
std::string &gcd(BigNumber &bn, const std::string &a, const std::string &b) {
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
