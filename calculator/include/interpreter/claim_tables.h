// The claims a session holds: made with ":claim", read by the preprocessor and, for the
// equality claims, by the engine (globals.h) while the session's lines run.
#pragma once

#include <string>
#include <unordered_map>

struct EqualityClaim {
    bool active = true;
    std::string lhs = "0";
    std::string rhs = "0";
    std::string difference;
};

struct InequalityClaim {
    bool active = true;
    bool strict = false;
    std::string lhs = "0";
    std::string relation = "<=";
    std::string rhs = "0";
    std::string difference;
};

// The claims by name; a name holds at most one of each kind.
struct ClaimTables {
    std::unordered_map<std::string, EqualityClaim> equality_claims;
    std::unordered_map<std::string, InequalityClaim> inequality_claims;
};
