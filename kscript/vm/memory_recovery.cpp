// A run that ran out of memory lets go of what it built. Its locals went with the stack; but
// a global it defined or set (a list grown without end) would hold the machine full, and every
// later run, the calculator's typed lines included, would fail at its first allocation. So the
// globals go back to what the run found, the machine collects, and what it no longer needs is
// given back to the system. When the machine still holds more than half the room the run had
// (an old list the run grew in place), it starts anew.
#include <algorithm>
#include <vector>

#include "memory.h"
#include "table.h"
#include "vm/vm_internal.h"

namespace {

// The globals as the run found them; outside the machine's memory, so that keeping them costs
// the run no allocation of its own and restoring them needs none.
std::vector<TableEntry> checkpoint;
bool checkpointHeld = false;
size_t bytesAtStart = 0; // garbage included: the room it leaves is the least the run had

} // namespace

void vm_checkpoint_globals() {
    checkpoint.clear();
    const ScriptTable &globals = vm_machine.globals;
    for (int i = 0; i < globals.capacity; ++i)
        if (globals.entries[i].key != nullptr) checkpoint.push_back(globals.entries[i]);
    checkpointHeld = true;
    bytesAtStart = vm_machine.bytesAllocated;
}

void vm_forget_checkpoint() {
    checkpoint.clear();
    checkpointHeld = false;
}

// While the run lasts, what the globals held when it began stays alive: a value the run
// replaced may come back.
void vm_mark_checkpoint() {
    if (!checkpointHeld) return;
    for (const TableEntry &entry : checkpoint) {
        gc_mark_object(entry.key);
        gc_mark_value(entry.value);
    }
}

void vm_recover_memory() {
    const int report = vm_error_report_switch;
    vm_forget_noted_answer(); // the run's last answer, which may be what filled the machine
    bool restored = checkpointHeld;
    if (restored) {
        ScriptTable &globals = vm_machine.globals;
        for (int i = 0; i < globals.capacity; ++i) globals.entries[i] = {nullptr, VALUE_NIL};
        globals.count = 0;
        try {
            // The table has at least the room it had then: nothing grows.
            for (const TableEntry &entry : checkpoint) table_set(&globals, entry.key, entry.value);
            vm_forget_checkpoint();
            gc_collect();
        } catch (const ScriptOutOfMemory &) {
            restored = false;
        }
    }
    vm_forget_checkpoint();
    const size_t room = mem_limit() - std::min(mem_limit(), bytesAtStart);
    if (!restored || vm_machine.bytesAllocated > bytesAtStart + room / 2) {
        vm_init(); // frees the old machine whole
        vm_set_error_report(report);
    }
    mem_give_back();
}
