// A run that ran out of memory lets go of what it built. Its locals went with the stack; but
// a global it defined or set (a list grown without end) would hold the machine full, and every
// later run, the calculator's typed lines included, would fail at its first allocation. So the
// globals go back to what the run found, the machine collects, and what it no longer needs is
// given back to the system. When the machine still holds more than a quarter of the room the
// run had (an old list the run grew in place), it starts anew.
#include <algorithm>
#include <vector>

#include "memory.h"
#include "table.h"
#include "vm/vm_internal.h"

namespace {

// The globals as the run found them: the table's array copied whole (one copy of a few hundred
// bytes a run), its empty entries and tombstones passed over where it is read. Outside the
// machine's memory, so that keeping them costs the run no allocation of its own and restoring
// them needs none.
std::vector<TableEntry> checkpoint;
bool checkpointHeld = false;
size_t bytesAtStart = 0; // garbage included: the room it leaves is the least the run had

} // namespace

void vm_checkpoint_globals() {
    const ScriptTable &globals = vm_machine.globals;
    checkpoint.assign(globals.entries, globals.entries + globals.capacity);
    checkpointHeld = true;
    bytesAtStart = vm_machine.bytesAllocated;
    vm_machine.globalsReplaced = false;
}

void vm_forget_checkpoint() {
    checkpoint.clear();
    checkpointHeld = false;
}

// While the run lasts, what the globals held when it began stays alive: a value the run
// replaced may come back. Until the run replaces one, the table itself reaches them all; after
// that, an entry still in its place is marked with the table and passed over here.
void vm_mark_checkpoint() {
    if (!checkpointHeld || !vm_machine.globalsReplaced) return;
    const ScriptTable &globals = vm_machine.globals;
    const bool samePlaces = static_cast<size_t>(globals.capacity) == checkpoint.size();
    for (size_t i = 0; i < checkpoint.size(); ++i) {
        const TableEntry &kept = checkpoint[i];
        if (kept.key == nullptr) continue;
        if (samePlaces && globals.entries[i].key == kept.key && globals.entries[i].value == kept.value) continue;
        gc_mark_object(kept.key);
        gc_mark_value(kept.value);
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
            for (const TableEntry &kept : checkpoint)
                if (kept.key != nullptr) table_set(&globals, kept.key, kept.value);
            vm_forget_checkpoint();
            gc_collect();
        } catch (const ScriptOutOfMemory &) {
            restored = false;
        }
    }
    vm_forget_checkpoint();
    const size_t room = mem_limit() - std::min(mem_limit(), bytesAtStart);
    // An old list grown in place by doubling holds about half the room when its next doubling
    // no longer fits: a quarter tells it apart from the little a run leaves.
    if (!restored || vm_machine.bytesAllocated > bytesAtStart + room / 4) {
        vm_init(); // frees the old machine whole
        vm_set_error_report(report);
    }
    gc_release_gray_stack();
    mem_give_back();
}
