// Arithmetic functions of integer texts: Euler's function, the Mobius function, the
// divisor count and the largest prime factor from the complete factorisation, the exact
// multiplicity of a divisor, and the prime powers of n! by Legendre's formula.
#include <vector>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "factoring/factor_search.h"
#include "nat/nat.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"
#include "number_theory_internal.h"
#include "routines_internal.h"
#include "tools.h"

// How many times p divides n (0 for n = 0, and for anything but an integer). A p below 2
// divides forever or not at all: refused with the message of the p-adic functions.
int count_exact_divisions(BigNumber &bn, const std::string &n, int64_t p) {
    if (p < 2) {
        bn.outStream << padic_prime_error(p) << std::endl;
        return 0;
    }
    return ntheory::exactDivisions(n, nat::from_u64(uint64_t(p)));
}

int ntheory::exactDivisions(const std::string &n, const nat::Nat &p) {
    nat::Nat m;
    bool negative;
    if (!routines::readInteger(n, m, negative) || nat::is_zero(m)) return 0;
    return int(nat::remove_factor(m, p, uint64_t(INT32_MAX)));
}

// phi(n) = n times (1 - 1/p) over the distinct primes p; phi(1) = 1, the empty product (1 is
// coprime to itself).
std::string &euler_phi(BigNumber &bn, const std::string &n) {
    std::string digits, message;
    std::vector<ntheory::PrimePower> primes;
    if (!ntheory::naturalFactors(n, digits, primes, message)) return bn.getResult() = message;
    // n / (the product of its primes) * (the product of each prime less one): one division and
    // two product trees, whatever the count of the primes.
    nat::Nat radical{1}, less{1};
    std::vector<nat::Limb> small, smallLess;
    for (auto &[p, e] : primes) {
        if (p.size() == 1) {
            small.push_back(p[0]);
            smallLess.push_back(p[0] - 1);
        } else {
            radical = nat::mul(radical, p);
            less = nat::mul(less, nat::sub(p, nat::Nat{1}));
        }
    }
    radical = nat::mul(radical, nat::product_of(small.data(), small.size()));
    less = nat::mul(less, nat::product_of(smallLess.data(), smallLess.size()));
    nat::Nat q, rem;
    nat::divmod(nat::from_decimal(digits), radical, q, rem);
    return bn.getResult() = routines::integerText(primes.empty() ? nat::from_decimal(digits) : nat::mul(q, less), false);
}

namespace {

// Whether the primes found hold a square: a prime that divides more than once.
bool holdsSquare(const std::vector<ntheory::PrimePower> &primes) {
    for (auto &[p, e] : primes)
        if (e > 1) return true;
    return false;
}

}  // namespace

// 1 for 0 and 1, 0 for a square factor, else -1 to the number of primes. A square among the
// factors a brief search finds decides at once (10^1000-1 holds 3^2), whether or not the rest
// could be split; a text that cannot be factorised answers the factorisation's refusal.
std::string &mobius_value(BigNumber &bn, const std::string &n) {
    std::string digits;
    if (!ntheory::naturalDigits(n, digits)) return bn.getResult() = ntheory::notNaturalText(n);
    if (holdsSquare(ntheory::factorise(nat::from_decimal(digits), ntheory::kBriefEffort).powers))
        return bn.getResult() = "0";
    std::vector<ntheory::PrimePower> primes;
    std::string message;
    if (!ntheory::primeFactors(digits, primes, message)) return bn.getResult() = message;
    if (holdsSquare(primes)) return bn.getResult() = "0";
    return bn.getResult() = primes.size() % 2 ? "-1" : "1";
}

// The largest prime factor; n itself for 0, 1 and a prime.
std::string &biggest_prime_factor(BigNumber &bn, const std::string &n) {
    std::string digits, message;
    std::vector<ntheory::PrimePower> primes;
    if (!ntheory::naturalFactors(n, digits, primes, message)) return bn.getResult() = message;
    return bn.getResult() = primes.empty() ? digits : nat::to_decimal(primes.back().prime);
}

// The number of divisors as a decimal text (it outgrows every machine word: the product of
// the first 64 primes has 2^64), and the largest prime factor in `largest`. 1 has one divisor
// (and itself as largest); 0 has no finite count, answered 0. A text that cannot be factorised
// answers the factorisation's refusal, `largest` unchanged: a count of divisors is never 0.
std::string &divisor_count(BigNumber &bn, const std::string &n, std::string &largest) {
    std::string digits, message;
    std::vector<ntheory::PrimePower> primes;
    if (!ntheory::naturalFactors(n, digits, primes, message)) return bn.getResult() = message;
    if (primes.empty()) {
        largest = digits;
        return bn.getResult() = digits == "1" ? "1" : "0";
    }
    nat::Nat tau = nat::from_u64(1);
    for (auto &[p, e] : primes) {
        if (uint64_t(e) + 1 < nat::BASE) nat::mul_small(tau, nat::Limb(uint64_t(e) + 1));
        else tau = nat::mul(tau, nat::from_u64(uint64_t(e) + 1));
    }
    largest = nat::to_decimal(primes.back().prime);
    return bn.getResult() = nat::to_decimal(tau);
}

namespace {

// The exponent of each prime p <= N in N! (Legendre: the sum of N div p^k), the primes from
// the engine's table, refilled when it does not reach N.
std::vector<std::pair<uint64_t, uint64_t>> factorialPowers(BigNumber &bn, uint64_t N) {
    if (N >= 2 && (bn.primeTable.empty() || bn.primeTable.back() < N)) Primes(bn, int64_t(N));
    std::vector<std::pair<uint64_t, uint64_t>> powers;
    for (uint64_t p : bn.primeTable) {
        if (p > N) break;
        uint64_t e = 0;
        for (uint64_t q = N / p; q > 0; q /= p) e += q;
        powers.emplace_back(p, e);
    }
    return powers;
}

// n! for a digit text, or the refusal: a text that is no digit text, or a factorial the
// engine will not write out.
bool factorialValue(BigNumber &bn, const std::string &n, uint64_t &N, std::string &value) {
    std::string digits;
    int64_t v;
    if (!ntheory::naturalDigits(n, digits)) {
        value = ntheory::notNaturalText(n);
        return false;
    }
    value = checkedInt64(digits, 0, INT64_MAX, v) && v < 2 ? "1" : falling_factorial(bn, digits, "1");
    if (isMessageText(value)) return false;
    N = uint64_t(v);
    return true;
}

}  // namespace

std::string &factorial_factorization(BigNumber &bn, const std::string &n) {
    uint64_t N;
    std::string value;
    if (!factorialValue(bn, n, N, value)) return bn.getResult() = value;
    std::string text;
    for (auto &[p, e] : factorialPowers(bn, N)) text += std::to_string(p) + "^" + std::to_string(e) + "*";
    if (!text.empty()) text.pop_back();
    bn.outStream << "expr> " << text << std::endl;
    return bn.getResult() = value;
}

std::string &factorial_decomposition(BigNumber &bn, const std::string &n) {
    uint64_t N;
    std::string value;
    if (!factorialValue(bn, n, N, value)) return bn.getResult() = value;
    bn.outStream << "expr = ";
    const char *separator = "";
    for (auto &[p, e] : factorialPowers(bn, N)) {
        bn.outStream << separator << p << "^" << e;
        separator = "*";
    }
    bn.outStream << "\n" << std::endl;
    return bn.getResult() = value;
}
