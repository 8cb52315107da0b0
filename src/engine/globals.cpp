// Definitions of the process-wide values and tables, in the order they must be built.
#include "globals.h"

#include <cstring>

#include "BigNumber.h"
#include "constants.h"
#include "engine/pi_digits.h"

const std::string cst_0 = "0", cst_1 = "1", cst_2 = "2", cst_3 = "3", cst_4 = "4", cst_6 = "6",
                  cst_8 = "8", cst_16 = "16", cst_half = "0.5";

const std::string __pi__ = "3." + std::string(kPiDigits + 1, kPiDecimals);
const std::string __e__ = kEDigits;
const std::string __ln2__ = kLn2Digits;

namespace {
// The state of the innermost SessionScope on this thread; null means session() falls back to the
// process-wide state.
thread_local SessionState *running = nullptr;
}

SessionState &session() {
    static SessionState processSession;
    return running != nullptr ? *running : processSession;
}

// Each scope keeps the pointer it replaced and puts it back when destroyed, so scopes nest and
// must end in reverse order.
SessionScope::SessionScope(SessionState &state) : previous(running) { running = &state; }

SessionScope::~SessionScope() { running = previous; }

void set_equality_claim_reader(EqualityClaimReader reader, const void *tables) {
    session().claimReader = reader;
    session().claimTables = tables;
}

const void *equality_claim_tables() { return session().claimTables; }

// Null unless the current session has both a reader and its tables set.
const std::string *claimed_right_side(const std::string &name) {
    const SessionState &s = session();
    return s.claimReader && s.claimTables ? s.claimReader(s.claimTables, name) : nullptr;
}

// Writes '\0' over every delimiter in the buffer and appends each run between them, so "a,,b" with
// "," gives "a" and "b" and returns 2; empty tokens are never produced.
int split_tokens(char *buffer, const char *delimiters, std::vector<std::string> &out) {
    int n = 0;
    char *p = buffer;
    while (*p) {
        while (*p && std::strchr(delimiters, *p)) *p++ = '\0';
        if (!*p) break;
        char *start = p;
        while (*p && !std::strchr(delimiters, *p)) p++;
        out.emplace_back(start, size_t(p - start));
        n++;
    }
    return n;
}
