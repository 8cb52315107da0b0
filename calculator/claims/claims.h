// Claims about names, made with ":claim". An equality claim a==b+1 is a rewrite rule: the
// preprocessor puts the right side wherever it meets the name. Inequality claims are only
// recorded. A name holds at most one claim of each kind; a later claim leaves it in place.
#pragma once

#include <string>

#include "interpreter/claim_tables.h"

std::string claim_value(const EqualityClaim &claim);
// The engine reads the equality claims of the session whose line runs (set_equality_claim_reader):
// read_claims_of installs these tables in the session in force.
void read_claims_of(const ClaimTables &claims);

EqualityClaim makeEqualityClaim(bool active, const std::string &lhs, const std::string &rhs);
// `strict` starts false; claim_set_strictness brings it in line with the relation.
InequalityClaim makeInequalityClaim(bool active, const std::string &lhs, const std::string &relation,
                                    const std::string &rhs);
// 1 when `strict` had to change to match the relation ("<" and ">" strict, "<=" and ">="
// not), 0 when it already matched or the relation is none of the four.
int claim_set_strictness(InequalityClaim &claim);

// Stores an active claim of `lhs` under its name: "=" and "==" in the equality table, "<"
// in the inequality table; a name that already has a claim there keeps it. False, with
// nothing stored, for any other relation.
bool store_claim(ClaimTables &claims, const std::string &lhs, const std::string &relation, const std::string &rhs);
