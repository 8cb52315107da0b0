// What the parts of the machine share among themselves: the run loop, calls and methods,
// the value operations and the error reports.
#pragma once

#include <cstdint>
#include <cstdio>

#include "BigNumber.h"
#include "mode_word.h"
#include "stop_request.h"
#include "vm/vm.h"

// The stack overflow, a runtime error like those of the natives.
void vm_stack_overflow();

// A runtime error of the machine itself: printed only while error reports are on.
void vm_script_error(const char *format, ...) __attribute__((format(printf, 1, 2)));
// An arithmetic step that answered with a message of the engine, or was handed one: the
// message ends the run as a runtime error and is kept as the run's refusal.
void vm_refusal(const char *message, int length);
// True once a runtime error of the current run has been reported (the stack is reset then).
extern bool vm_run_failed_flag;
inline bool vm_run_failed() {
    return vm_run_failed_flag;
}
void vm_run_begin();

// The globals as a run found them, kept (and marked by the collector) while it lasts; after a
// run that ran out of memory they are put back, the machine collects and gives back what it no
// longer needs, and starts anew if what is left still fills half of it.
void vm_checkpoint_globals();
void vm_forget_checkpoint();
void vm_mark_checkpoint();
void vm_recover_memory();

// The whole text of the last value printed without a stream, and its length (vm.h).
extern std::string vm_print_whole;
extern size_t vm_print_whole_length;
extern size_t vm_output_limit; // of a run's output and of its error report

// The test hook's budget (vm_set_run_budget); limit 0 means none.
struct RunBudget {
    uint64_t limit;
    uint64_t left;
};
extern RunBudget vm_budget;
bool vm_spend_slow(uint64_t units);
// Spends units of the run budget; false, with the run ended, once it is spent or a stop of
// the engine's computation was asked for.
inline bool vm_spend(uint64_t units) {
    return (vm_budget.limit == 0 && !engineStopRequested()) || vm_spend_slow(units);
}

// The engine's last answer (what the calculator recalls for "_") is the value of the last
// arithmetic operation, whichever road computed it. The integer road only notes its answer;
// this writes the noted answer into the engine, before a native may use the engine and when a
// run ends.
void vm_settle_last_answer();
// The integer road's last answer, not yet written into the engine: a short one by its value,
// a long one as its string (NOTED_TEXT below). Noting it costs the loops two stores; the
// engine's answer text is written once, when it is settled. form is INTEGER_FORM_SHORT,
// NOTED_TEXT or INTEGER_FORM_UNKNOWN (none noted, the engine holds the last answer).
struct NotedAnswer {
    int8_t form;
    int64_t value;
};
extern NotedAnswer vm_noted_answer;
// A form beside the IntegerForms: the answer is the text of vm_noted_text (a string made
// without the engine, kept by the collector while it is noted).
constexpr int8_t NOTED_TEXT = 3;
extern StringObject *vm_noted_text;
void vm_note_text_answer(StringObject *text);
void vm_forget_noted_answer(); // when the machine is freed

// Whether the engine computes "+", "-", "*" and "/" as fractions.
inline bool vm_fraction_mode() {
    return (vm_engine->getMode() & kFractionBit) != 0;
}

// Calls and methods; false after a runtime error.
bool vm_call(ClosureObject *closure, int argCount);
bool vm_call_value(ScriptValue callee, int argCount);
bool vm_invoke(StringObject *name, int argCount);
bool vm_invoke_from_class(ClassObject *klass, StringObject *name, int argCount);
bool vm_bind_method(ClassObject *klass, StringObject *name);
void vm_define_method(StringObject *name);
UpvalueObject *vm_capture_upvalue(ScriptValue *slot);
void vm_close_upvalues(ScriptValue *last);

// The run loop over the frames already set up, with the engine of vm_engine, printing to the
// run's output or, without one, to the print buffer: VM_OK or VM_RUNTIME_ERROR.
int vm_run();

// Value operations on the top of the stack; false after a runtime error.
void vm_forget_recent_integers(); // after a collection or a new machine: the strings may be gone
// The interned string of a short integer's text (may collect).
ScriptValue vm_integer_string(int64_t value);
bool vm_arithmetic(uint8_t opcode);
bool vm_single_factorial();
bool vm_negate();
bool vm_compare(uint8_t opcode);
// To the run's output when it has one, else to the print buffer.
void vm_print(ScriptValue value, bool lineBreak);
bool vm_list_get();
bool vm_list_set();
void vm_mode();
void vm_scanf();
