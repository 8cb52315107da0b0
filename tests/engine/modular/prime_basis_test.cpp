// A prime basis keeps the tables of its joins from call to call (the basis itself is kept per
// thread): a join that a stop ended while the tables were made leaves none of them behind, and
// the next join makes them whole.
#include <gtest/gtest.h>

#include <vector>

#include "modular/prime_basis.h"
#include "nat/nat.h"
#include "stop_request.h"

namespace {

TEST(PrimeBasis, AJoinStoppedWhileItsTablesAreMadeMakesThemAgain) {
    // primes below 2^26 (as the basis takes them), found by trial division
    std::vector<uint32_t> primes;
    for (uint32_t c = wordmod::kBasisPrimeCeiling - 1; primes.size() < 40; c -= 2) {
        bool prime = true;
        for (uint32_t d = 3; d * d <= c && prime; d += 2) prime = c % d != 0;
        if (prime) primes.push_back(c);
    }
    const std::vector<nat::Int> values = {
        nat::make_int(nat::from_decimal("123456789012345678901234567890123456789"), false),
        nat::make_int(nat::from_decimal("987654321098765432109876543210"), true),
        nat::make_int(nat::from_decimal("0"), false),
        nat::make_int(nat::from_decimal("4000000000000000000000000000000000000000000000000000000001"), false),
    };
    const wordmod::PrimeBasis basis(primes);
    std::vector<uint32_t> residues(primes.size() * values.size());
    basis.residues(values.data(), values.size(), residues.data());
    std::vector<nat::Int> joined(values.size());
    requestEngineStop();
    EXPECT_THROW(basis.values(residues.data(), values.size(), joined.data()), EngineStopped);
    clearEngineStop();
    basis.values(residues.data(), values.size(), joined.data());
    for (size_t i = 0; i < values.size(); i++) {
        EXPECT_EQ(joined[i].magnitude, values[i].magnitude) << i;
        EXPECT_EQ(joined[i].negative, values[i].negative && !values[i].magnitude.empty()) << i;
    }
}

} // namespace
