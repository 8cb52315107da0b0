#include "BigNumber.h"

#include <string>

BigNumber::BigNumber() = default;
BigNumber::~BigNumber() = default;

// The guard-digit ledger's notes: every folder's rounding steps make them, so they sit with the
// object, below every folder that rounds.
void BigNumber::noteRounding() {
    ledger.roundings++;
    ledger.allRoundings++;
    if (!ledger.open || ledger.depth != 0) return;
    ledger.roundedOperations++;
    ledger.noteTerm(0, true);
}

void BigNumber::noteCutConstant(const std::string &answer) {
    noteRounding();
    if (!ledger.open) return;
    ledger.cutAnswer = answer;
    ledger.cutNotes++;
}
