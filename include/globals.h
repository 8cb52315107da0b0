// The engine's process-wide constants, built before the program's entry point runs, and the
// state a session keeps for the engine (SessionState), which each Calculator owns.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BigNumber;

// Number constants used instead of literals.
extern const std::string cst_0, cst_1, cst_2, cst_3, cst_4, cst_6, cst_8, cst_16, cst_half;

// Long constants: "3." + 10120 decimals of pi (cut), "2." + 9999 decimals of e (rounded),
// "0." + 1000 decimals of ln 2 (cut).
extern const std::string __pi__;
extern const std::string __e__;
extern const std::string __ln2__;

// A rule of the symbolic derivative: d/dx f(u) = sign * g(u)^power * u'.
struct DerivativeRule {
    std::string function;
    std::string derivative;
    int sign = 1;
    int power = 1;
};

// A registered multi-variable polynomial variable.
struct PolyVarName {
    int64_t index = 0;
    std::string name;
    std::string internalName;
};

using EqualityClaimReader = const std::string *(*)(const void *tables, const std::string &name);

// What a calculator's session keeps for the engine: the registry of polynomial variables, the
// main variable, the derivative's rules, the engine whose mode and precision the matrix
// operations follow, and the reader of the session's equality claims. Each Calculator owns
// one, so that two calculators in one process answer as each does alone; the engine reaches
// the session whose line runs on its thread (SessionScope), or the process's own where none
// runs (the engine used by itself).
struct SessionState {
    std::map<std::string, int> poly_vars;
    std::vector<std::string> poly_internal_names;
    std::vector<PolyVarName> poly_varnames;
    // The letter of the main variable in polynomial text ('x' at start; ":change" sets another).
    char main_var = 'x';
    std::vector<DerivativeRule> derivative_rules;
    // The calculator's engine: the matrix operations compute in its mode and at its precision.
    // None (the engine used by itself): in decimals, to 8 decimals.
    const BigNumber *engine = nullptr;
    // A run's own matrix mode and precision in place of the engine's (MatrixSettingsScope);
    // negative: none.
    int32_t matrix_mode = -1;
    int32_t matrix_precision = -1;
    // The claims belong to the calculator; the engine reads only the right side of the
    // equality claim made for a name. None installed, no claims.
    EqualityClaimReader claimReader = nullptr;
    const void *claimTables = nullptr;
};

// The session whose line runs on this thread, or the process's own.
SessionState &session();

// Names `state` as the session whose line runs on this thread until the scope ends; scopes
// nest, the innermost one counts.
class SessionScope {
  public:
    explicit SessionScope(SessionState &state);
    ~SessionScope();
    SessionScope(const SessionScope &) = delete;
    SessionScope &operator=(const SessionScope &) = delete;

  private:
    SessionState *previous;
};

// The claim reader and tables of the session in force.
void set_equality_claim_reader(EqualityClaimReader reader, const void *tables);
const void *equality_claim_tables();
const std::string *claimed_right_side(const std::string &name);

// Every maximal run of non-delimiter characters of `buffer`, appended in order; the
// buffer's delimiters are overwritten with NUL bytes. Returns the number appended.
int split_tokens(char *buffer, const char *delimiters, std::vector<std::string> &out);
