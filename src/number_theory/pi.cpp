// The constant pi to the precision, and the count of primes up to a bound.
#include "BigNumber.h"
#include "call_arguments.h"
#include "number_theory/number_theory.h"
#include "realfn/real_elementary.h"
#include "engine/engine.h"
#include "globals.h"
#include "number_theory_internal.h"
#include "engine/pi_digits.h"

using namespace engine;

// With no argument it answers pi to the precision. With one it counts the primes up to the integer
// part of the argument.
std::string &piFunction(BigNumber &bn, const std::string &typed) {
    const std::string x = withoutPlusSign(typed);  // pi(+10) counts up to 10
    if (x.empty()) {
        size_t decimals;
        if (!precisionDecimals(bn.getPrecision(), decimals)) return bn.getResult() = precisionMessage("pi");
        // The prefix of decimals + 2 characters keeps "3." and that many decimals, for example
        // 3.14159 for five.
        if (decimals <= kPiDecimals) {
            bn.getResult() = __pi__.substr(0, decimals + 2);
            bn.noteCutConstant(bn.getResult());
            return bn.getResult();
        }
        // past the stored decimals, the series' digits, cut as the stored ones are
        std::string out;
        // Each attempt works at decimals + guard places and the digits are cut at decimals, not
        // rounded, as the stored ones are.
        realfn::decideWithGuards(decimals, realfn::LastDigit::Cut, [&](size_t guard, value::Decimal &a) {
            a.scale = decimals + guard;
            a.radius = nat::Nat{2};
            return realfn::piAt(a.scale, a.magnitude);
        }, out);
        bn.noteCutConstant(out);
        return bn.getResult() = out;
    }
    if (isNegative(x)) return bn.getResult() = x + " is NOT a positive number.";
    // Only the integer part counts: "10.7" counts up to 10, and ".5" reads as 0.
    std::string whole = x.substr(0, x.find('.')), digits;
    if (whole.empty() && x[0] == '.') whole = "0";
    if (!ntheory::naturalDigits(whole, digits)) return bn.getResult() = ntheory::notNaturalText(x);
    int64_t count = primeCount(bn, digits);
    // primeCount answers kRefusedBound for a bound it will not sieve and any other negative value
    // when it could not allocate.
    if (count == BigNumber::kRefusedBound) return bn.getResult() = ntheory::refusedBoundText(digits);
    if (count < 0) return bn.getResult() = "Not enough memory.";
    return bn.getResult() = int64ToString(count);
}
