// The factor searches on naturals: a search that gives up names what it left unsplit, the
// quadratic sieve, and a stop request during a long search. (The texts of the factorisation
// are tested with the number theory that writes them, tests/engine/number_theory/factor_test.cpp.)
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "nat/nat.h"
#include "factoring/factor_search.h"
#include "factoring/siqs.h"
#include "engine/run_progress.h"
#include "stop_request.h"

TEST(Factorisation, SearchGivesUpWithAClearText) {
    // Two primes of 30 digits are beyond a search with no curves: the composite stays
    // unsplit and is named, never passed off as a prime.
    nat::Nat p = nat::from_decimal("100000000000000000000000000319");
    nat::Nat q = nat::from_decimal("100000000000000000000000000379");
    ntheory::Factorisation f = ntheory::factorise(nat::mul(nat::mul(p, q), nat::Nat{12}), {0, 1000, 100, 0, 0});
    EXPECT_FALSE(f.complete());
    ASSERT_EQ(f.powers.size(), 2u);
    EXPECT_EQ(f.powers[0].prime, nat::Nat{2});
    EXPECT_EQ(f.powers[0].exponent, 2u);
    EXPECT_EQ(f.powers[1].prime, nat::Nat{3});
    EXPECT_EQ(f.powers[1].exponent, 1u);
    ASSERT_EQ(f.unsplit.size(), 1u);
    EXPECT_EQ(f.unsplit[0], nat::mul(p, q));
}

// Trial division takes each small prime out as often as it divides, in steps of its largest
// power below 2^64 and then the rest: n! against Legendre's exponents, and numbers whose powers
// end just below, on and just past those steps, beside a prime cofactor above the table.
TEST(Factorisation, SmallPrimesTakenOutAsOftenAsTheyDivide) {
    for (uint64_t n : {uint64_t(25), uint64_t(700), uint64_t(2000)}) {
        ntheory::Factorisation f = ntheory::factorise(nat::factorial(n));
        ASSERT_TRUE(f.complete());
        size_t at = 0;
        for (uint64_t p = 2; p <= n; p++) {
            bool prime = true;
            for (uint64_t d = 2; d * d <= p; d++) prime = prime && p % d != 0;
            if (!prime) continue;
            uint64_t e = 0;
            for (uint64_t q = n / p; q > 0; q /= p) e += q;
            ASSERT_LT(at, f.powers.size()) << n << "!";
            EXPECT_EQ(f.powers[at].prime, nat::from_u64(p)) << n << "!";
            EXPECT_EQ(f.powers[at].exponent, e) << n << "! at " << p;
            at++;
        }
        EXPECT_EQ(at, f.powers.size()) << n << "!";
    }
    const nat::Nat big = nat::from_decimal("1000000000000000000000000000057"); // a prime
    struct Case {
        uint64_t p;
        uint64_t e;
    };
    // 3^40 and 65521^4 are the largest powers below 2^64 of 3 and of the table's last prime
    for (const Case c : {Case{3, 39}, Case{3, 40}, Case{3, 41}, Case{3, 121}, Case{2, 64}, Case{2, 200}, Case{65521, 3},
                         Case{65521, 4}, Case{65521, 9}, Case{7, 1}}) {
        const nat::Nat n = nat::mul(nat::pow(nat::from_u64(c.p), c.e), big);
        ntheory::Factorisation f = ntheory::factorise(nat::mul(n, nat::Nat{5}));
        ASSERT_EQ(f.powers.size(), 3u) << c.p << "^" << c.e;
        const size_t five = c.p < 5 ? 1 : 0, power = 1 - five;
        EXPECT_EQ(f.powers[five].prime, nat::Nat{5});
        EXPECT_EQ(f.powers[five].exponent, 1u);
        EXPECT_EQ(f.powers[power].prime, nat::from_u64(c.p));
        EXPECT_EQ(f.powers[power].exponent, c.e) << c.p << "^" << c.e;
        EXPECT_EQ(f.powers[2].prime, big);
        EXPECT_EQ(f.powers[2].exponent, 1u);
    }
}

// The sweep of small primes ends once one word is left; the primes still in that word are
// found by the word search, and every list stays ascending and complete: numbers of many words
// whose last small primes lie in sweeps not yet made, whose word is left after the twos alone,
// and with a cofactor of several words beside them.
TEST(Factorisation, AWordLeftAfterTheSweepKeepsTheOrder) {
    struct Power {
        uint64_t p, e;
    };
    const std::vector<std::vector<Power>> cases = {
        {{3, 50}, {65519, 1}, {65521, 2}},
        {{2, 70}, {7, 1}, {65497, 1}, {65521, 1}},
        {{2, 1}, {3, 1}, {5, 1}, {7, 1}, {11, 40}, {32749, 2}, {32771, 1}},
        {{13, 60}, {65537, 1}, {4294967291ull, 1}},
        {{5, 45}, {101, 1}, {65521, 1}, {1000003, 3}},
        {{3, 41}, {65519, 3}, {65521, 3}},
    };
    for (const auto &powers : cases) {
        nat::Nat n{1};
        for (const Power &q : powers) n = nat::mul(n, nat::pow(nat::from_u64(q.p), q.e));
        const ntheory::Factorisation f = ntheory::factorise(n);
        ASSERT_TRUE(f.complete()) << nat::to_decimal(n);
        ASSERT_EQ(f.powers.size(), powers.size()) << nat::to_decimal(n);
        for (size_t k = 0; k < powers.size(); k++) {
            EXPECT_EQ(f.powers[k].prime, nat::from_u64(powers[k].p)) << nat::to_decimal(n);
            EXPECT_EQ(f.powers[k].exponent, powers[k].e) << nat::to_decimal(n) << " at " << powers[k].p;
        }
    }
}

TEST(Factorisation, QuadraticSieve) {
    // products of two primes of equal length, from 20 to 50 digits
    const std::pair<const char *, const char *> cases[] = {
        {"4000000007", "6000000001"},
        {"400000000000063", "600000000000073"},
        {"10000000000000000051", "11000000000000000023"},
        {"1000000000000000000000007", "3000000000000000000000007"},
    };
    for (auto &[a, b] : cases) {
        nat::Nat p = nat::from_decimal(a), q = nat::from_decimal(b);
        nat::Nat f = ntheory::siqs(nat::mul(p, q));
        EXPECT_TRUE(f == p || f == q) << a << " " << b;
    }
}

// A stop request from another thread ends a long search within a fraction of a second, in the
// sieve and in the curves of a longer number; while they run, they say how far they have come,
// and the text goes when they end.
TEST(Factorisation, AStopRequestEndsALongSearch) {
    using Clock = std::chrono::steady_clock;
    struct Case {
        std::function<void()> run;
        const char *says;  // the progress text begins so
    };
    // two primes of 35 digits; two of 45 digits
    const nat::Nat sieved = nat::from_decimal("5411825962105161310960748644058360584421151558099241578849584231863181");
    const nat::Nat curves = nat::from_decimal(
        "210000000000000000000000000000000000000000076600000000000000000000000000000000000000003913");
    const Case cases[] = {
        {[&] { ntheory::siqs(sieved); }, "quadratic sieve on 70 digits: "},
        {[&] { ntheory::factorise(curves); }, "elliptic curves on 90 digits: curve "},
    };
    for (const Case &c : cases) {
        bool stopped = false;
        Clock::time_point ended;
        std::thread worker([&] {
            try {
                c.run();
            } catch (const EngineStopped &) {
                stopped = true;
            }
            ended = Clock::now();
        });
        std::string progress;
        for (int round = 0; round < 6000 && progress.find(" of ") == std::string::npos; round++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            progress = runProgress();
        }
        const Clock::time_point asked = Clock::now();
        requestEngineStop();
        worker.join();
        clearEngineStop();
        EXPECT_TRUE(stopped) << c.says;
        // a step of a search takes milliseconds, the whole search minutes: the bound leaves room
        // for a machine loaded by a whole test run under the sanitizers (500 ms was missed there)
        EXPECT_LT(ended - asked, std::chrono::milliseconds(2000)) << c.says;
        EXPECT_EQ(progress.substr(0, std::strlen(c.says)), c.says) << progress;
        EXPECT_EQ(runProgress(), "") << c.says;
    }
}
