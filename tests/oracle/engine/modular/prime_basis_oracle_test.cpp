// A prime basis's residues and joins (and the mixed radix's and the product tree's), and the row
// operations modulo a prime, against GMP, on the wide loops and on the portable ones: values
// across the lengths where the sums are reduced (255 limbs) and the joins carried (255 primes),
// the blocks of primes and of values, prime counts on both sides of the mixed radix's groups of
// four, of the tree's leaves and of the count where the tree takes over, zero, and the edges of
// the values a join gives back, (M - 1)/2 and -(M - 1)/2.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernels/kernels.h"
#include "modular/prime_basis.h"
#include "modular/residues.h"
#include "modular/rows.h"
#include "nat/nat.h"
#include "oracle/oracle_support.h"

namespace {

// The first `count` primes below 2^26, counting down.
std::vector<uint32_t> basisPrimes(size_t count) {
    std::vector<uint32_t> primes;
    for (uint32_t c = wordmod::kBasisPrimeCeiling - 1; primes.size() < count; c -= 2)
        if (mpz_probab_prime_p(mpz_class(c).get_mpz_t(), 30)) primes.push_back(c);
    return primes;
}

nat::Int toInt(const mpz_class &x) {
    const std::string digits = mpz_class(abs(x)).get_str();
    return nat::make_int(nat::from_decimal(digits), x < 0);
}

mpz_class toMpz(const nat::Int &x) {
    mpz_class v(x.magnitude.empty() ? "0" : nat::to_decimal(x.magnitude), 10);
    return x.negative ? mpz_class(-v) : v;
}

// The loops the test runs on, restored after it: the widest or the portable ones.
struct Loops {
    explicit Loops(bool wide) : setting(wide ? kernels::widest() : kernels::Setting::Portable) {}
    kernels::ScopedSetting setting;
};

}  // namespace

TEST(PrimeBasisOracle, ResiduesAndValuesOfLongIntegers) {
    oracle::Rng rng = oracle::rngFor(8001);
    // primes: one, a carry's worth and one more, past a residue block (512) and a value batch
    for (size_t count : {1u, 4u, 5u, 254u, 255u, 256u, 600u}) {
        const std::vector<uint32_t> primes = basisPrimes(count);
        mpz_class M = 1;
        for (uint32_t p : primes) M *= p;
        const mpz_class half = (M - 1) / 2;
        for (bool wide : {true, false}) {
            Loops loops(wide);
            const wordmod::PrimeBasis basis(primes);
            // values that are joined back, below M/2 in magnitude: the edges and more than a
            // batch of joins; then values of any length, whose residues alone are checked: across
            // 255 limbs (2295 digits) and twice that
            std::vector<mpz_class> values = {0, 1, -1, half, -half, half - 1, -(half - 1)};
            for (size_t k = 0; k < 70; k++) {
                const mpz_class x = mpz_class(oracle::randomDigits(rng, 1 + rng() % 1000, false), 10) % half;
                values.push_back(rng() % 2 ? mpz_class(-x) : x);
            }
            const size_t joined = values.size();
            for (size_t digits : {9u, 10u, 2295u, 2296u, 4600u, 5000u}) {
                const mpz_class x(oracle::randomDigits(rng, digits, false), 10);
                values.push_back(rng() % 2 ? mpz_class(-x) : x);
            }
            std::vector<nat::Int> ints;
            for (const mpz_class &x : values) ints.push_back(toInt(x));
            std::vector<uint32_t> r(count * ints.size());
            basis.residues(ints.data(), ints.size(), r.data());
            for (size_t k = 0; k < count; k++)
                for (size_t i = 0; i < ints.size(); i++) {
                    mpz_class expected = values[i] % primes[k];
                    if (expected < 0) expected += primes[k];
                    ASSERT_EQ(r[k * ints.size() + i], expected.get_ui()) << "prime " << k << " value " << i;
                }
            // a range of primes on its own gives the same residues
            if (count > 2) {
                std::vector<uint32_t> part((count - 2) * ints.size());
                basis.residues(ints.data(), ints.size(), 1, count - 1, part.data());
                EXPECT_TRUE(std::equal(part.begin(), part.end(), r.begin() + std::ptrdiff_t(ints.size())));
            }
            std::vector<uint32_t> some(count * joined);
            for (size_t k = 0; k < count; k++)
                std::copy_n(r.begin() + std::ptrdiff_t(k * ints.size()), joined, some.begin() + std::ptrdiff_t(k * joined));
            std::vector<nat::Int> back(joined);
            basis.values(some.data(), joined, back.data());
            for (size_t i = 0; i < joined; i++)
                ASSERT_EQ(toMpz(back[i]), values[i]) << count << " primes, value " << i << (wide ? " wide" : "");
            // the mixed radix (four primes' chains side by side), the product tree and the join
            // of either by the count join one value at a time
            const std::vector<uint64_t> wordPrimes(primes.begin(), primes.end());
            const wordmod::MixedRadix radix(wordPrimes);
            const wordmod::ProductTreeJoin tree(wordPrimes);
            const wordmod::ResidueJoin join(wordPrimes, 1);
            std::vector<uint64_t> one(count), scratch;
            for (size_t i = 0; i < joined; i += 7) {
                for (size_t k = 0; k < count; k++) one[k] = some[k * joined + i];
                ASSERT_EQ(toMpz(tree.value(one.data())), values[i]) << count << " primes, value " << i;
                ASSERT_EQ(toMpz(join.value(std::vector<uint64_t>(one).data(), scratch)), values[i]) << count << " primes";
                ASSERT_EQ(toMpz(radix.value(one.data(), scratch)), values[i]) << count << " primes, value " << i;
            }
        }
    }
}

// The joins of the primes below one limb (the polynomials' images): the tree's leaves of
// sixteen primes take products of sixteen limbs there, its levels every shape of an odd node
// taken up alone, on both sides of the count where the tree takes over.
TEST(PrimeBasisOracle, JoinsOfPrimesBelowALimb) {
    oracle::Rng rng = oracle::rngFor(8003);
    std::vector<uint64_t> all;
    for (uint64_t c = nat::BASE - 1; all.size() < 700; c -= 2)
        if (mpz_probab_prime_p(mpz_class(c).get_mpz_t(), 30)) all.push_back(c);
    for (size_t count : {size_t(1), size_t(2), size_t(15), size_t(16), size_t(17), wordmod::kTreeJoinPrimesForValues - 1,
                         wordmod::kTreeJoinPrimesForValues, size_t(33), wordmod::kTreeJoinPrimes - 1,
                         wordmod::kTreeJoinPrimes, wordmod::kTreeJoinPrimes + 1, size_t(700)}) {
        const std::vector<uint64_t> primes(all.begin(), all.begin() + std::ptrdiff_t(count));
        mpz_class M = 1;
        for (uint64_t p : primes) M *= mpz_class(std::to_string(p));
        const mpz_class half = (M - 1) / 2;
        std::vector<mpz_class> values = {0, 1, -1, half, -half, half - 1, -(half - 1)};
        for (size_t k = 0; k < 12; k++) {
            const mpz_class x = mpz_class(oracle::randomDigits(rng, 1 + rng() % (9 * count + 9), false), 10) % half;
            values.push_back(rng() % 2 ? mpz_class(-x) : x);
        }
        const wordmod::MixedRadix radix(primes);
        const wordmod::ProductTreeJoin tree(primes);
        const wordmod::ResidueJoin join(primes, 1), joinOfMany(primes, wordmod::kTreeJoinValues);
        std::vector<uint64_t> r(count), scratch;
        for (size_t i = 0; i < values.size(); i++) {
            for (size_t k = 0; k < count; k++) {
                mpz_class residue = values[i] % mpz_class(std::to_string(primes[k]));
                if (residue < 0) residue += mpz_class(std::to_string(primes[k]));
                r[k] = residue.get_ui();
            }
            ASSERT_EQ(toMpz(tree.value(r.data())), values[i]) << count << " primes, value " << i;
            ASSERT_EQ(toMpz(join.value(std::vector<uint64_t>(r).data(), scratch)), values[i]) << count << " primes";
            ASSERT_EQ(toMpz(joinOfMany.value(std::vector<uint64_t>(r).data(), scratch)), values[i]) << count << " primes";
            ASSERT_EQ(toMpz(radix.value(r.data(), scratch)), values[i]) << count << " primes, value " << i;
        }
    }
}

TEST(PrimeBasisOracle, RowOperationsModuloAPrime) {
    oracle::Rng rng = oracle::rngFor(8002);
    const uint32_t moduli[] = {3, 67108859, 999999937, 2147483647, 2147483629};
    for (bool wide : {true, false}) {
        Loops loops(wide);
        for (uint32_t p : moduli)
            for (size_t n : {1u, 7u, 8u, 9u, 33u}) {
                std::vector<uint32_t> x(n), y(n);
                for (size_t j = 0; j < n; j++) {
                    x[j] = j % 5 == 0 ? p - 1 : uint32_t(rng() % p);
                    y[j] = j % 7 == 0 ? p - 1 : uint32_t(rng() % p);
                }
                for (uint32_t g : {0u, 1u, p - 1, uint32_t(rng() % p)}) {
                    std::vector<uint32_t> sum = x, scaled = x;
                    wordmod::addMultipleRow(sum.data(), y.data(), n, g, p);
                    wordmod::scaleRow(scaled.data(), n, g, p);
                    for (size_t j = 0; j < n; j++) {
                        const mpz_class s = (mpz_class(x[j]) + mpz_class(g) * y[j]) % p, t = mpz_class(g) * x[j] % p;
                        ASSERT_EQ(sum[j], s.get_ui()) << p << " " << g << " " << j << (wide ? " wide" : "");
                        ASSERT_EQ(scaled[j], t.get_ui()) << p << " " << g << " " << j << (wide ? " wide" : "");
                    }
                }
            }
    }
}
