// The p-adic order of integers and fractions and the p-adic norm. A p below 2 has no
// order (1 divides every number forever): the order answers 0 and the norm the refusal.
#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/number_text.h"
#include "number_theory/number_theory.h"
#include "working_engine.h"
#include "engine/engine.h"
#include "number_theory/number_routines.h"
#include "nat/nat.h"
#include "number_theory_internal.h"
#include "routines_internal.h"

using namespace engine;

std::string padic_prime_error(int64_t p) {
    if (p >= 2) return "";
    return "Error: p should be at least 2, not " + std::to_string(p) + ".";
}

namespace {

// p as a natural of at least 2; false for any other text.
bool readBase(const std::string &p, nat::Nat &base) {
    bool negative = false;
    return routines::readInteger(p, base, negative) && !negative && nat::compare(base, nat::Nat{1}) > 0;
}

}  // namespace

int ord_p_integer(const std::string &x, int32_t p) {
    if (p < 2) return 0;
    return ntheory::exactDivisions(x, nat::from_u64(uint64_t(p)));
}

namespace {

// The numerator and denominator of x, split at the first "/" or else the first "|".
void splitRational(const std::string &x, std::string &numerator, std::string &denominator) {
    size_t bar = x.find('/');
    if (bar == std::string::npos) bar = x.find('|');
    numerator = x.substr(0, bar);
    denominator = bar == std::string::npos ? "1" : x.substr(bar + 1);
}

}  // namespace

int ord_p_rational(const std::string &x, int32_t p) {
    return p < 2 ? 0 : ord_p_rational(x, std::to_string(p));
}

std::string norm_p_rational(const std::string &x, int32_t p) {
    if (p < 2) return padic_prime_error(p);
    return norm_p_rational(x, std::to_string(p));
}

int ord_p_rational(const std::string &x, const std::string &p) {
    nat::Nat base;
    if (!readBase(p, base)) return 0;
    std::string numerator, denominator;
    splitRational(x, numerator, denominator);
    return ntheory::exactDivisions(numerator, base) - ntheory::exactDivisions(denominator, base);
}

std::string norm_p_rational(const std::string &x, const std::string &p) {
    nat::Nat base;
    if (!readBase(p, base)) return padic_prime_error(0);
    std::string numerator, denominator;
    splitRational(x, numerator, denominator);
    if (!isIntegerText(numerator) || !isIntegerText(denominator) || isZeroInteger(denominator))
        return "Error: Invalid number input.";
    if (isZeroInteger(numerator)) return "0";
    int k = ord_p_rational(x, p);
    if (k == 0) return "1";
    WorkingEngine bn;
    std::string power = int_power(bn, nat::to_decimal(base), k < 0 ? -int64_t(k) : k);
    return k < 0 ? power : "1|" + power;
}
