// The constant pi to the precision, and the count of primes up to a bound.
#include "BigNumber.h"
#include "call_arguments.h"
#include "realfn/real_elementary.h"
#include "engine/engine_internal.h"
#include "globals.h"
#include "number_theory/number_theory_internal.h"
#include "pi_digits.h"

using namespace engine;

std::string &BigNumber::piFunction(const std::string &typed) {
    const std::string x = withoutPlusSign(typed);  // pi(+10) counts up to 10
    if (x.empty()) {
        size_t decimals;
        if (!precisionDecimals(precision, decimals)) return result = precisionMessage("pi");
        if (decimals <= kPiDecimals) {
            result = __pi__.substr(0, decimals + 2);
            noteCutConstant(result);
            return result;
        }
        // past the stored decimals, the series' digits, cut as the stored ones are
        std::string out;
        realfn::decideWithGuards(decimals, realfn::LastDigit::Cut, [&](size_t guard, value::Decimal &a) {
            a.scale = decimals + guard;
            a.radius = nat::Nat{2};
            return realfn::piAt(a.scale, a.magnitude);
        }, out);
        noteCutConstant(out);
        return result = out;
    }
    if (isNegative(x)) return result = x + " is NOT a positive number.";
    std::string whole = x.substr(0, x.find('.')), digits;
    if (whole.empty() && x[0] == '.') whole = "0";
    if (!ntheory::naturalDigits(whole, digits)) return result = ntheory::notNaturalText(x);
    int64_t count = primeCount(digits);
    if (count == kRefusedBound) return result = ntheory::refusedBoundText(digits);
    if (count < 0) return result = "No enough memory.";
    return result = int64ToString(count);
}
