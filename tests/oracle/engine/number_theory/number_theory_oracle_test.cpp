// Gcd, lcm, modular powers, orders, Euler's function, the Mobius function, divisor counts,
// Jacobi and Legendre symbols and continued fractions on thousands of random operands,
// against PARI/GP run once per test on a program of all the cases (modular powers against
// GMP: gp answers huge powers of bases that share a factor with the modulus wrongly).
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"
#include "oracle/oracle_support.h"

using Cases = oracle::GpCases;

TEST(NumberTheoryOracle, GcdLcmAndModularPowers) {
    oracle::Rng rng = oracle::rngFor(18);
    BigNumber bn;
    Cases cases;
    for (int i = 0; i < 2000; i++) {
        size_t digits = i % 100 == 0 ? 400 : 40;
        std::string a = oracle::randomInteger(rng, digits, false), b = oracle::randomInteger(rng, digits, false);
        // common factors make the gcd interesting
        if (i % 3 == 0) {
            std::string c = oracle::randomInteger(rng, 12, false);
            a = int_multiplication(bn, a, c);
            b = int_multiplication(bn, b, c);
        }
        cases.add("gcd " + a + " " + b, gcd(bn, a, b), "gcd(" + a + "," + b + ")");
        cases.add("gcd " + a + " -" + b, gcd(bn, "-" + a, b), "gcd(" + a + "," + b + ")");
        cases.add("lcm " + a + " " + b, lcm(bn, a, b), "lcm(" + a + "," + b + ")");
        std::string steps = gcd_with_steps(bn, a, b);
        bn.outStream.str("");
        cases.add("gcd2 " + a + " " + b, steps, "gcd(" + a + "," + b + ")");
        std::string base = (i % 2 ? "-" : "") + oracle::randomInteger(rng, 50, false), e = oracle::randomInteger(rng, 30, false);
        std::string N = oracle::randomInteger(rng, i % 50 == 0 ? 200 : 25, false);
        mpz_class power;
        mpz_powm(power.get_mpz_t(), mpz_class(base).get_mpz_t(), mpz_class(e).get_mpz_t(), mpz_class(N).get_mpz_t());
        ASSERT_EQ(int_expmod(bn, base, e, N), power.get_str()) << base << "^" << e << " mod " << N;
    }
    cases.check();
}

// Modular powers on each road against GMP: machine words, Montgomery's arithmetic of every
// width, the long moduli from their threshold on, even moduli (2^s times an odd part, joined by
// the Chinese remainder theorem), the modulus 1, the exponent 0 and exponents around each window
// size, bases above the modulus, zero and negative. The power with the square-root witness on
// the same roads: the value, or the modulus where a square of 1 from neither 1 nor -1 turns up.
TEST(NumberTheoryOracle, ModularPowersOnEveryRoad) {
    oracle::Rng rng = oracle::rngFor(30);
    gmp_randclass gmp(gmp_randinit_default);
    gmp.seed(static_cast<unsigned long>(rng()));
    BigNumber bn;
    auto witnessed = [](const mpz_class &b, const mpz_class &e, const mpz_class &m) {
        mpz_class c = 1, x = b % m;
        for (size_t i = 0, bits = e == 0 ? 0 : mpz_sizeinbase(e.get_mpz_t(), 2); i < bits; i++) {
            if (mpz_tstbit(e.get_mpz_t(), i)) c = c * x % m;
            const mpz_class y = x;
            x = y * y % m;
            if (x == 1 && y != 1 && y != m - 1) return m;
        }
        return c;
    };
    auto check = [&](const mpz_class &b, const mpz_class &e, const mpz_class &m) {
        // the power 0 is 1, but modulo 1, where every residue is 0 (GMP's answer there)
        mpz_class expected = 1;
        if (e != 0 || abs(m) == 1) mpz_powm(expected.get_mpz_t(), b.get_mpz_t(), e.get_mpz_t(), m.get_mpz_t());
        ASSERT_EQ(int_expmod(bn, b.get_str(), e.get_str(), m.get_str()), expected.get_str())
            << b << "^" << e << " mod " << m;
        if (b >= 0 && m > 1) {
            ASSERT_EQ(mr_powmod(bn, b.get_str(), e.get_str(), m.get_str()), mpz_class(witnessed(b, e, m)).get_str())
                << b << "^" << e << " mod " << m << " with the witness";
        }
    };
    auto odd = [&](size_t bits) {
        mpz_class m = gmp.get_z_bits(bits);
        mpz_setbit(m.get_mpz_t(), bits - 1);
        mpz_setbit(m.get_mpz_t(), 0);
        return m;
    };
    auto bases = [&](const mpz_class &m) {  // below m, above it, zero, m - 1, negative
        mpz_class r = gmp.get_z_range(m);
        return std::vector<mpz_class>{r, r + m * 5, 0, m - 1, -r};
    };
    // odd moduli: one word to past the long moduli's threshold (256 words), across the
    // reduction by products (96 words), exponents shorter as the modulus grows
    for (size_t words : {1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 52, 95, 96, 97, 208, 255, 256, 257})
        for (size_t ebits : {0, 1, 2, 24, 25, 80, 81, 240, 241, 700, 2000, 6001, 18001}) {
            if ((words > 52 && ebits > 81) || (words > 9 && ebits > 2000)) continue;
            mpz_class m = odd(64 * words - (words % 2 ? 0 : 3)), e = ebits ? mpz_class(odd(ebits) - (ebits % 3 == 0)) : mpz_class(0);
            for (const mpz_class &b : bases(m)) check(b, e, m);
        }
    // even moduli: 2^s o for a few odd parts, s on both sides of the word and long (4096 bits,
    // where the binary part's products go by Karatsuba's)
    for (size_t s : {1, 63, 64, 65, 200, 4096, 4097})
        for (size_t obits : {0, 2, 150, 2600}) {
            mpz_class m = (obits ? odd(obits) : mpz_class(1)) << s;
            for (size_t ebits : {1, 30, 300}) {
                mpz_class e = odd(ebits);
                for (const mpz_class &b : bases(m)) check(b, e, m);
                check(2, e, m);  // an even base whose power vanishes modulo 2^s
            }
        }
    for (const mpz_class &e : {mpz_class(0), mpz_class(1), odd(100)}) check(7, e, 1);
}

TEST(NumberTheoryOracle, ContinuedFractions) {
    oracle::Rng rng = oracle::rngFor(19);
    BigNumber bn;
    Cases cases;
    for (int i = 0; i < 1000; i++) {
        std::string a = (i % 2 ? "-" : "") + oracle::randomInteger(rng, i % 100 == 0 ? 300 : 30, false);
        std::string b = oracle::randomInteger(rng, 30, false);
        std::string expression, detail, tex;
        std::string list = continuedFraction(bn, a + "/" + b, expression, detail, tex);
        cases.add("cf " + a + "/" + b, list, "contfrac(" + a + "/" + b + ")");
        // the value of the quotients is the number again
        std::vector<std::string> quotients;
        splitAtChar(bn, list.substr(1, list.size() - 2), quotients, ',');
        std::string value = continuedFractionValue(bn, quotients, expression, tex);
        if (value.size() > 2 && value.compare(value.size() - 2, 2, "|1") == 0) value.resize(value.size() - 2);
        cases.add("cf value " + list, value, "my(q = " + a + "/" + b +
                  "); if(denominator(q) == 1, q, Str(numerator(q), \"|\", denominator(q)))");
    }
    cases.check();
}

TEST(NumberTheoryOracle, ArithmeticFunctionsAndOrders) {
    oracle::Rng rng = oracle::rngFor(20);
    BigNumber bn;
    Cases cases;
    for (int i = 0; i < 1500; i++) {
        // smooth numbers and products of two large primes as well as plain random ones
        std::string n = oracle::randomInteger(rng, 22, false);
        if (i % 5 == 1) n = int_multiplication(bn, oracle::randomInteger(rng, 3, false), int_power(bn, oracle::randomInteger(rng, 2, false), 3));
        if (i % 5 == 2) {
            std::string p = oracle::randomInteger(rng, 9, false), q = oracle::randomInteger(rng, 9, false);
            n = int_multiplication(bn, nextPrime(bn, p), nextPrime(bn, q));
        }
        if (n == "1") n = "2";
        cases.add("phi " + n, euler_phi(bn, n), "eulerphi(" + n + ")");
        cases.add("mobius " + n, mobius_value(bn, n), "moebius(" + n + ")");
        std::string largest;
        cases.add("tau " + n, divisor_count(bn, n, largest), "numdiv(" + n + ")");
        cases.add("largest " + n, largest, "vecmax(factor(" + n + ")[,1])");
        std::string m = oracle::randomInteger(rng, 14, false), a = (i % 4 ? "" : "-") + oracle::randomInteger(rng, 20, false);
        mpz_class g;
        mpz_gcd(g.get_mpz_t(), mpz_class(a).get_mpz_t(), mpz_class(m).get_mpz_t());
        if (g != 1 || m == "1") continue;
        cases.add("order " + a + " " + m, orderModulo(bn, a, m), "znorder(Mod(" + a + "," + m + "))");
    }
    cases.check();
}

TEST(NumberTheoryOracle, JacobiAndLegendreSymbols) {
    oracle::Rng rng = oracle::rngFor(21);
    BigNumber bn;
    Cases cases;
    std::ostringstream noSteps;  // without the steps nothing is written
    for (int i = 0; i < 3000; i++) {
        std::string n = oracle::randomInteger(rng, i % 100 == 0 ? 300 : 30, false);
        n = int_multiplication(bn, n, "2");
        n = int_addition(bn, n, "1");  // odd
        std::string a = (i % 3 ? "" : "-") + oracle::randomInteger(rng, 35, false);
        cases.add("jacobi " + a + " " + n, std::to_string(jacobi_symbol(a, n, false, noSteps)),
                  "kronecker(" + a + "," + n + ")");
        std::string p = oracle::randomInteger(rng, 25, false);
        p = nextPrime(bn, p);
        if (p == "2") continue;  // the symbol of the prime 2 is 0 here
        cases.add("legendre " + a + " " + p, std::to_string(legendre_symbol(a, p, false, noSteps)),
                  "kronecker(" + a + "," + p + ")");
    }
    // the derivation gives the same values
    for (int i = 0; i < 300; i++) {
        std::string n = int_addition(bn, int_multiplication(bn, oracle::randomInteger(rng, 8, false), "2"), "1");
        std::string a = oracle::randomInteger(rng, 9, false);
        std::ostringstream quiet;
        cases.add("jacobi shown " + a + " " + n, std::to_string(jacobi_symbol(a, n, true, quiet)),
                  "kronecker(" + a + "," + n + ")");
        std::string p = oracle::randomInteger(rng, 8, false);
        p = nextPrime(bn, p);
        if (p == "2") continue;
        cases.add("legendre shown " + a + " " + p, std::to_string(legendre_symbol(a, p, true, quiet)),
                  "kronecker(" + a + "," + p + ")");
    }
    cases.check();
}

TEST(NumberTheoryOracle, FibonacciNumbersByDoubling) {
    // the last doubling step differs for even and odd indices, and the ones before it for
    // even and odd halves; long indices reach the transform products
    oracle::Rng rng = oracle::rngFor(22);
    std::vector<int32_t> indices{1, 2, 3, 4, 5, 6, 7, 8, 63, 64, 65, 4097, 65536, 131071, 200001};
    for (int i = 0; i < 40; i++) indices.push_back(int32_t(rng() % 30000));
    BigNumber bn;
    for (int32_t k : indices) {
        mpz_class f;
        mpz_fib_ui(f.get_mpz_t(), (unsigned long)k);
        ASSERT_EQ(fibonacci_recursive(k, bn), f.get_str()) << k;
        if (k % 2 == 0) f = -f;
        ASSERT_EQ(fibonacci_recursive(-k, bn), k ? f.get_str() : "0") << -k;
    }
}
