/*
 * Keeps a run's budget of units: setting it fills both limit and remainder, and each spend first
 * honours a pending engine stop, then deducts units or ends the run with a script error.
 */
#include "vm/vm_internal.h"

RunBudget vm_budget = {0, 0};

void vm_set_run_budget(uint64_t units) {
    vm_budget.limit = units;
    vm_budget.left = units;
}

bool vm_spend_slow(uint64_t units) {
    if (engineStopRequested() && engineStopActsNow()) {
        noteEngineStopTaken();
        vm_script_error("%s", kStoppedText);
        return false;
    }
    // A limit of zero means no budget, so nothing is deducted.
    if (vm_budget.limit == 0) return true;
    // Strictly greater: with 5 left, spending 5 fails rather than reaching zero.
    if (vm_budget.left > units) {
        vm_budget.left -= units;
        return true;
    }
    vm_script_error("Run budget spent.");
    return false;
}
