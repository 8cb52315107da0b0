/*
 * Builds equality and inequality claims, each carrying its difference text "(lhs)-(rhs)", and
 * files them by name in ClaimTables through store_claim. An inequality claim is built with strict
 * false, and store_claim then runs claim_set_strictness on it. read_claims_of hands the engine a
 * reader over those tables, which looks up a name's claimed right side.
 */
#include "claims/claims.h"

#include "globals.h"

std::string claim_value(const EqualityClaim &claim) { return claim.rhs; }

namespace {

// `tables` is the address given with the reader in read_claims_of, cast back to ClaimTables; a
// name without an equality claim gives nullptr.
const std::string *claimedRightSide(const void *tables, const std::string &name) {
    const auto &claims = static_cast<const ClaimTables *>(tables)->equality_claims;
    auto it = claims.find(name);
    return it == claims.end() ? nullptr : &it->second.rhs;
}

// For lhs "a" and rhs "b+1" this gives "(a)-(b+1)"; the brackets keep a sum on the right from
// losing its sign.
std::string differenceOf(const std::string &lhs, const std::string &rhs) {
    return "(" + lhs + ")-(" + rhs + ")";
}

} // namespace

void read_claims_of(const ClaimTables &claims) {
    set_equality_claim_reader(claimedRightSide, &claims);
}

EqualityClaim makeEqualityClaim(bool active, const std::string &lhs, const std::string &rhs) {
    EqualityClaim claim;
    claim.active = active;
    claim.lhs = lhs;
    claim.rhs = rhs;
    claim.difference = differenceOf(lhs, rhs);
    return claim;
}

InequalityClaim makeInequalityClaim(bool active, const std::string &lhs, const std::string &relation,
                                    const std::string &rhs) {
    InequalityClaim claim;
    claim.active = active;
    claim.strict = false;
    claim.lhs = lhs;
    claim.relation = relation;
    claim.rhs = rhs;
    claim.difference = differenceOf(lhs, rhs);
    return claim;
}

int claim_set_strictness(InequalityClaim &claim) {
    bool strict;
    if (claim.relation == "<" || claim.relation == ">") strict = true;
    else if (claim.relation == "<=" || claim.relation == ">=") strict = false;
    else return 0;
    // A relation already matched leaves the claim as it is.
    if (claim.strict == strict) return 0;
    claim.strict = strict;
    return 1;
}

bool store_claim(ClaimTables &claims, const std::string &lhs, const std::string &relation, const std::string &rhs) {
    if (relation == "=" || relation == "==") {
        // emplace does not replace, so a second claim on the same name is dropped and true is
        // still returned.
        claims.equality_claims.emplace(lhs, makeEqualityClaim(true, lhs, rhs));
        return true;
    }
    // Only "<" is stored as an inequality; ">", "<=" and ">=" fall through to false. For "<",
    // claim_set_strictness turns strict from false to true.
    if (relation == "<") {
        InequalityClaim claim = makeInequalityClaim(true, lhs, relation, rhs);
        claim_set_strictness(claim);
        claims.inequality_claims.emplace(lhs, claim);
        return true;
    }
    return false;
}
