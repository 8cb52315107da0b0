// The elliptic-curve method against PARI/GP and GMP: each curve finds the prime p of n exactly
// when the order of its starting point modulo p (gp's ellorder) has all prime powers up to B1
// but at most one prime, which lies in (B1, B2]; and factorisations of products of a small and
// a large prime, past the sieve's lengths, whose factors GMP checks.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <string>

#include "BigNumber.h"
#include "nat/nat.h"
#include "factoring/ecm.h"
#include "number_theory/number_theory.h"
#include "oracle/oracle_support.h"

namespace {

// Suyama's curve of sigma modulo p as the engine makes it: u = sigma^2 - 5, v = 4 sigma, the
// point x = u^3 / v^3 on B y^2 = x^3 + A x^2 + x with A + 2 = (v - u)^3 (3u + v) / (4 u^3 v).
// Taking B = x^3 + A x^2 + x puts the point at (x, 1); scaled by B it is (B x, B^2) on
// y^2 = x^3 + A B x^2 + B^2 x. found(p, s, b1, b2, other) tells whether the curve finds p from
// r, the order left after stage one (the point's order without the prime powers up to b1):
// surely where r is 1 or a prime of (b1, b2], never where r is past every multiple of the
// points stage two reaches (b2 and a giant step, at most 2 b1, with a baby step), and by
// chance (`other`, when it is p or none) where a small r divides one of those multiples, as
// r = 3 after 3^5 with b1 200 does. `other` too for the curves that break down modulo p.
constexpr const char *kPrediction = R"(
found(p, s, b1, b2, other) = {
  my(u = Mod(s^2 - 5, p), v = Mod(4 * s, p), x, A, B, f, r);
  if(u == 0 || v == 0 || v == u || 3 * u + v == 0, return(other));
  x = u^3 / v^3; A = (v - u)^3 * (3 * u + v) / (4 * u^3 * v) - 2; B = x^3 + A * x^2 + x;
  if(B == 0 || A^2 == 4, return(other));
  r = ellorder(ellinit([0, lift(A * B), 0, lift(B^2), 0], p), [lift(B * x), lift(B^2)]);
  f = factor(r);
  for(i = 1, #f~, my(q = f[i, 1], k = 0, t = q); if(q > b1, next);
    while(t <= b1, k++; t *= q); r /= q^min(f[i, 2], k));
  if(r == 1 || (isprime(r) && r > b1 && r <= b2), return(1));
  if(r > b2 + 3 * b1 || (other != 0 && other != 1), return(0));
  other
};
)";

mpz_class nextPrimeAbove(const mpz_class &n) {
    mpz_class p;
    mpz_nextprime(p.get_mpz_t(), n.get_mpz_t());
    return p;
}

mpz_class randomPrime(oracle::Rng &rng, size_t digits) {
    mpz_class p;
    do p = nextPrimeAbove(mpz_class(oracle::randomDigits(rng, digits, false)));
    while (p.get_str().size() != digits);
    return p;
}

}  // namespace

// Stage one and stage two of single curves on moduli of two, three and five words (each its
// own product kernel), against the order of the curve's point modulo the small prime.
TEST(EcmOracle, CurvesFindExactlyTheSmoothOrders) {
    oracle::Rng rng = oracle::rngFor(70);
    struct Row {
        size_t small, large;
        uint64_t b1, b2;
        int curves;
    } rows[] = {{9, 25, 200, 20000, 40}, {11, 40, 2000, 200000, 60}, {12, 75, 600, 60000, 40}};
    oracle::GpCases cases;
    cases.program = kPrediction;
    for (const Row &row : rows)
        for (int i = 0; i < row.curves; i++) {
            const mpz_class p = randomPrime(rng, row.small), n = p * randomPrime(rng, row.large);
            const uint64_t sigma = 6 + rng() % (uint64_t(1) << 32);
            const nat::Nat f = ntheory::ecmCurve(nat::from_decimal(n.get_str()), sigma, row.b1, row.b2);
            const std::string answer = nat::is_zero(f) ? "0" : nat::to_decimal(f) == p.get_str() ? "1" : nat::to_decimal(f);
            const std::string args = p.get_str() + ", " + std::to_string(sigma) + ", " + std::to_string(row.b1) + ", " +
                                     std::to_string(row.b2);
            cases.add("curve " + args, answer, "found(" + args + ", " + answer + ")");
        }
    cases.check();
}

// Products of a prime of 14 to 20 digits and one that makes them 80 to 100 digits long, past
// the quadratic sieve: the complete factorisation, each factor prime, ascending, their product n.
TEST(EcmOracle, UnbalancedSemiprimes) {
    oracle::Rng rng = oracle::rngFor(71);
    BigNumber bn;
    for (size_t small : {14, 16, 18}) {
        const size_t digits = 80 + rng() % 21;
        const mpz_class p = randomPrime(rng, small), q = randomPrime(rng, digits - small);
        const std::string text = factoriseText(bn, mpz_class(p * q).get_str(), 12, false);
        EXPECT_EQ(text, p.get_str() + "*" + q.get_str()) << p << " * " << q;
    }
}
