// Modular powers and the multiplicative order.
#include <vector>

#include "BigNumber.h"
#include "engine/engine.h"
#include "modular/power.h"
#include "nat/nat.h"
#include "number_theory/number_theory.h"
#include "number_theory_internal.h"
#include "factoring/prime_kernels.h"
#include "routines_internal.h"
#include "factoring/word_factor.h"

using namespace engine;
using routines::integerText;
using routines::readInteger;

namespace {

// The inverse of b modulo m (m >= 2) by Euclid's steps on the cofactors, kept modulo m so that
// they stay below it; false when b and m have a common factor, which leaves none.
bool inverseModulo(const nat::Nat &b, const nat::Nat &m, nat::Nat &inverse) {
    nat::Nat r0 = m, r1, q, r;
    nat::divmod(b, m, q, r1);
    nat::Nat t0 = nat::from_u64(0), t1 = nat::from_u64(1);  // r_i = t_i b (mod m)
    while (!nat::is_zero(r1)) {
        nat::divmod(r0, r1, q, r);
        nat::Nat qt, t;
        nat::divmod(nat::mul(q, t1), m, qt, t);  // q t1 mod m
        t = nat::compare(t0, t) >= 0 ? nat::sub(t0, t) : nat::sub(nat::add(t0, m), t);
        r0 = std::move(r1);
        r1 = std::move(r);
        t0 = std::move(t1);
        t1 = std::move(t);
    }
    if (nat::compare(r0, nat::from_u64(1)) != 0) return false;
    inverse = std::move(t0);
    return true;
}

}  // namespace

// base^power mod N with the remainder of the engine (non-negative, the sign of N not
// looked at). The power 0 answers 1 for every N but 1, modulo which all is 0; N zero has no
// remainder ("Inf"). A negative power is the power of the inverse (2^-1 mod 7 is 4), refused
// where the base has none.
std::string &int_expmod(BigNumber &bn, const std::string &base, const std::string &power, const std::string &N) {
    nat::Nat b, e, m;
    bool bNegative, eNegative, mNegative;
    if (!readInteger(base, b, bNegative) || !readInteger(power, e, eNegative) || !readInteger(N, m, mNegative))
        return bn.getResult() = "NaN";
    // every residue modulo 1 is 0, the power 0's 1 too
    if (m == nat::Nat{1}) return bn.getResult() = "0";
    if (nat::is_zero(e)) return bn.getResult() = "1";
    if (nat::is_zero(m)) return bn.getResult() = "Inf";
    if (eNegative && nat::compare(m, nat::from_u64(1)) > 0) {
        nat::Nat q, r;
        nat::divmod(b, m, q, r);
        if (bNegative && !nat::is_zero(r)) r = nat::sub(m, r);  // the remainder of -b
        if (!inverseModulo(r, m, b))
            return bn.getResult() = "Error: " + base + " has no inverse modulo " + N +
                                    ", so its power " + power + " has no value modulo " + N + ".";
        bNegative = false;
    }
    nat::Nat r = modular::power(b, e, m);
    // (-b)^e is -(b^e) for odd e; the remainder of a negative value is taken from above
    if (bNegative && (e[0] & 1) && !nat::is_zero(r)) r = nat::sub(m, r);
    return bn.getResult() = integerText(r, false);
}

namespace {

// The distinct primes of m (m > 1), or false with the search's answer in `message`.
bool distinctPrimes(const nat::Nat &m, std::vector<nat::Nat> &primes, std::string &message) {
    std::vector<ntheory::PrimePower> powers;
    if (!ntheory::primeFactors(nat::to_decimal(m), powers, message)) return false;
    primes.clear();
    for (auto &[p, e] : powers) primes.push_back(p);
    return true;
}

}  // namespace

// The smallest k >= 1 with a^k = 1 (mod m). It divides phi(m): starting from phi(m), every
// prime factor is taken out while the power stays 1, which finds the same k as trying
// k = 1, 2, ... without a walk that grows with m. The order modulo 1 is 1.
std::string &orderModulo(BigNumber &bn, const std::string &a, const std::string &m) {
    nat::Nat A, M;
    bool aNegative, mNegative;
    if (!readInteger(a, A, aNegative) || !readInteger(m, M, mNegative)) return bn.getResult() = "NaN";
    if (nat::is_zero(M)) {
        bn.setErrorMessage("The modulus should not be 0.");
        return bn.getResult() = "";
    }
    if (!(nat::gcd(A, M) == nat::Nat{1})) {
        bn.setErrorMessage("The number " + a + " and " + m + " should be coprime.");
        return bn.getResult() = "";
    }
    if (M == nat::Nat{1}) return bn.getResult() = "1";
    if (aNegative) A = nat::sub(M, ntheory::natMod(A, M));  // a residue that is not 0 (coprime)
    if (uint64_t m64, a64; nat::to_u64(M, m64) && nat::to_u64(ntheory::natMod(A, M), a64))
        return bn.getResult() = std::to_string(ntheory::wordOrder(a64, m64));
    std::vector<nat::Nat> primes;
    std::string message;
    if (!distinctPrimes(M, primes, message)) return bn.getResult() = message;
    nat::Nat phi = M;
    for (auto &p : primes) {
        nat::Nat q, r;
        nat::divmod(phi, p, q, r);
        phi = nat::sub(phi, q);
    }
    if (!distinctPrimes(phi, primes, message)) return bn.getResult() = message;
    nat::Nat order = phi;
    for (auto &p : primes) {
        for (nat::Nat q, r;;) {
            nat::divmod(order, p, q, r);
            if (!nat::is_zero(r) || !(modular::power(A, q, M) == nat::Nat{1})) break;
            order.swap(q);
        }
    }
    return bn.getResult() = integerText(order, false);
}
