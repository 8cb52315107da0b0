// The entry points: compile a script and run it on the machine with the caller's engine.
#include <new>

#include "BigNumber.h"
#include "compiler/compiler.h"
#include "memory.h"
#include "vm/vm_internal.h"

namespace {

constexpr char kNoEngineText[] = "No engine to compute with.";
constexpr char kOutOfMemoryText[] = "Out of memory.";

// A run needs a ready machine: a freed machine is made ready again, keeping the caller's
// choice of error reports. Where memory runs out meanwhile the machine stays freed (vm_init
// leaves nothing half-made) and the throw ends the run as any run out of memory.
void prepare_machine() {
    if (!vm_machine.ready) {
        const int report = vm_error_report_switch;
        struct KeptReport {
            int report;
            ~KeptReport() { vm_set_error_report(report); }
        } kept{report};
        vm_init();
    }
}

int run() {
    int status = vm_run();
    vm_settle_last_answer();
    return status;
}

int compile_and_run(std::string_view source, Grammar grammar) {
    FunctionObject *function = compiler_compile(source, grammar);
    if (function == nullptr) return VM_COMPILE_ERROR;
    vm_push(value_from_object(function));
    ClosureObject *closure = new_closure(function);
    vm_pop();
    vm_push(value_from_object(closure));
    if (!vm_call(closure, 0)) return VM_RUNTIME_ERROR;
    return run();
}

// A run ended by a throw: what it noted as its last answer is no answer, and the stack goes.
void forget_run() noexcept {
    vm_forget_noted_answer();
    vm_forget_checkpoint();
    vm_reset_stack();
}

// The report names the frames the stop found; then the run is forgotten.
void stopped() noexcept {
    try {
        vm_script_error("%s", kStoppedText);
    } catch (const std::bad_alloc &) { // no room for the report: the run ends all the same
    }
    forget_run();
}

// Memory that ran out: the run lets go of what it built, globals included. Where even that finds
// no room (the machine cannot be made anew), the machine is freed whole and the next run makes it
// ready again: the throw never leaves the run.
void out_of_memory() noexcept {
    try {
        vm_memory_error("%s", kOutOfMemoryText);
        vm_recover_memory();
    } catch (...) {
        vm_free();
    }
    forget_run();
}

int interpret(BigNumber *engine, std::string_view source, FILE *stream, std::string *text,
              Grammar grammar = Grammar::Script) {
    const RunOutput printing(stream, text);
    vm_run_begin();
    // A stop of the engine's computation inside a native or an operation, or memory that ran
    // out (the machine's own, or the system's for the engine's texts), ends the run like any
    // runtime error: the stack is reset and the machine is ready for the next run. Memory that
    // ran out also lets go of what the run built, globals included.
    try {
        prepare_machine();
        vm_reset_stack();
        // The engine is the caller's, and the machine keeps none of its own: a run without one
        // computes nothing.
        if (engine == nullptr) {
            vm_script_error("%s", kNoEngineText);
            return VM_RUNTIME_ERROR;
        }
        vm_engine = engine; // the natives use the engine of the current run
        vm_checkpoint_globals();
        const int status = compile_and_run(source, grammar);
        vm_forget_checkpoint();
        return status;
    } catch (const EngineStopped &) {
        stopped();
    } catch (const ScriptOutOfMemory &) {
        out_of_memory();
    } catch (const std::bad_alloc &) {
        out_of_memory();
    } catch (...) { // another failure of the engine's, which its caller answers
        forget_run();
        throw;
    }
    return VM_RUNTIME_ERROR;
}

} // namespace

int vm_interpret(BigNumber *engine, std::string_view source) {
    return interpret(engine, source, nullptr, nullptr);
}

int vm_interpret_typed_line(BigNumber *engine, std::string_view source) {
    return interpret(engine, source, nullptr, nullptr, Grammar::TypedLine);
}

int vm_interpret_typed_call(BigNumber *engine, std::string_view source) {
    return interpret(engine, source, nullptr, nullptr, Grammar::TypedCall);
}

int vm_interpret_stream(BigNumber *engine, std::string_view source, FILE *stream) {
    return interpret(engine, source, stream, nullptr);
}

int vm_interpret_text(BigNumber *engine, std::string_view source, std::string &out) {
    return interpret(engine, source, nullptr, &out);
}
