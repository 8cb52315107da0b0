// The one script machine of the process: call frames, value stack, globals, interned strings,
// open upvalues and the collector's bookkeeping, and the entry points that compile and run a
// script on it with the engine of the caller.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "kscript.h"
#include "object.h"
#include "table.h"
#include "value.h"

class BigNumber;

constexpr int VM_FRAMES_MAX = 2048;
constexpr int VM_FRAME_SLOTS = 256;
constexpr int VM_STACK_MAX = VM_FRAMES_MAX * VM_FRAME_SLOTS; // slots a script may fill
// Slots above the script's limit for the machine's own short-lived pushes (a new string kept
// reachable while it is interned, a native's answer): a script that fills the stack to its
// limit still leaves them room.
constexpr int VM_STACK_RESERVE = 64;

// The print buffer is a string whose characters serve as scratch space for one printed value.
constexpr int VM_PRINT_RESULT_LENGTH = 15000;

constexpr size_t VM_FIRST_GC_THRESHOLD = 1048576;

struct CallFrame {
    ClosureObject *closure;
    uint8_t *ip;        // next byte of the closure's chunk
    ScriptValue *slots; // the callee's own slot, then its arguments and locals
};

struct ScriptVM {
    CallFrame frames[VM_FRAMES_MAX];
    int frameCount;
    ScriptValue stack[VM_STACK_MAX + VM_STACK_RESERVE];
    ScriptValue *stackTop;
    ScriptTable globals;
    ScriptTable strings; // weak: the collector drops strings nothing else reaches
    StringObject *initString;
    UpvalueObject *openUpvalues; // highest stack slot first
    bool ready;                  // between vm_init and vm_free
    // Set when the current run gives a global that existed a new value (vm_checkpoint_globals).
    bool globalsReplaced;
    // Where the current run prints: the stream or text its caller gave, within the bound of a
    // run's output; none while no run has one (its values go to the print buffer). Set for the
    // run's length by its RunOutput (vm/run_output.cpp).
    StreamOutput *output;

    // Owned by the memory manager.
    size_t bytesAllocated;
    size_t nextGC;
    ScriptObject *objects;
    int grayCount;
    int grayCapacity;
    ScriptObject **grayStack;
};

extern ScriptVM vm_machine;
// The print buffer of runs without an output stream: its characters hold the text of the last
// value printed, terminated. It is kept out of the strings table, so writing into it can never
// leave a stale key there; no script can reach it.
extern StringObject *vm_print_result;
extern int vm_error_report_switch;
extern BigNumber *vm_engine; // the engine of the latest run, which the natives use

// The machine's entry points (init, free, interpret, switches) are in kscript.h.
// vm_interpret for a line typed at the calculator's prompt: its operators group as the
// calculator's expressions do (Grammar::TypedLine).
int vm_interpret_typed_line(BigNumber *engine, std::string_view source);
// The same for a typed call (Grammar::TypedCall).
int vm_interpret_typed_call(BigNumber *engine, std::string_view source);

void vm_reset_stack();
// Whether `depth` values lie between the bottom of the stack and its top, and the top within
// the stack with its reserve: the bounds every push, pop and peek rests on, asserted in Debug
// builds where they are used.
inline bool vm_stack_holds(ptrdiff_t depth) {
    const ptrdiff_t used = vm_machine.stackTop - vm_machine.stack;
    return depth >= 0 && used >= depth && used <= VM_STACK_MAX + VM_STACK_RESERVE;
}
// For the machine's own bounded pushes (see VM_STACK_RESERVE); the run loop bounds the pushes
// of scripts itself.
inline void vm_push(ScriptValue value) {
    assert(vm_stack_holds(0) && vm_machine.stackTop < vm_machine.stack + VM_STACK_MAX + VM_STACK_RESERVE);
    *vm_machine.stackTop++ = value;
}
inline ScriptValue vm_pop() {
    assert(vm_stack_holds(1));
    return *--vm_machine.stackTop;
}
// Distance 0 is the top.
inline ScriptValue vm_peek(int distance) {
    assert(vm_stack_holds(ptrdiff_t(distance) + 1));
    return vm_machine.stackTop[-1 - distance];
}

// The output of a run for as long as it lasts: the stream or text its caller gave (neither:
// the print buffer), which the machine writes to while the run lasts. What it wrote and printed
// is kept for vm_stream_printed when it ends; the notes of the run before are forgotten.
class RunOutput {
  public:
    RunOutput(FILE *stream, std::string *text);
    ~RunOutput();
    RunOutput(const RunOutput &) = delete;
    RunOutput &operator=(const RunOutput &) = delete;

  private:
    StreamOutput output_;
    StreamOutput *saved_;
};
// Writes text where the current run prints; a run that prints into the print buffer keeps it
// among its notes (vm_run_notes). The natives' reports and the compiler's messages go here.
void vm_write_output(std::string_view text);
void vm_forget_run_notes();
// The room of the notes and of the error texts past their length, given back (vm_release_room).
void vm_release_notes_room();
void vm_release_error_room();

// A runtime error reported by a native: message and trace kept in the run's error report and
// written to the error stream while error reports are on, then the stack is reset and
// the run ends with VM_RUNTIME_ERROR.
void vm_runtime_error(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The same for what does not fit in the machine's memory; its text is kept for the caller of the
// run (vm_memory_error_text), which shows it rather than trying the line another way.
void vm_memory_error(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Keeps a line of the current run's error report (vm_error_text), writing it to the error
// stream too when `print` is set (and the owner gave one).
void vm_report_error_text(const std::string &text, bool print);

// Test aid: with quick forms off, the run loop takes every step of a loop one by one (see
// vm/run.cpp); sites made quick before stay so.
void vm_set_quick_forms(bool on);

// Binds a native under the interned name in the globals.
void vm_define_native(const char *name, NativeFn function, bool textual = false);

inline bool vm_is_falsey(ScriptValue value) {
    return value_is_nil(value) || value == VALUE_FALSE;
}
