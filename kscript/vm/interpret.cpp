// The entry points: compile a script and run it on the machine with the caller's engine.
#include <new>

#include "BigNumber.h"
#include "compiler/compiler.h"
#include "memory.h"
#include "vm/vm_internal.h"

namespace {

constexpr char kNoEngineText[] = "No engine to compute with.";

// A run needs a ready machine: a freed machine is made ready again, keeping the caller's
// choice of error reports.
void prepare_machine() {
    if (!vm_machine.ready) {
        int report = vm_error_report_switch;
        vm_init();
        vm_set_error_report(report);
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

int interpret(BigNumber *engine, std::string_view source, FILE *stream, std::string *text,
              Grammar grammar = Grammar::Script) {
    const RunOutput printing(stream, text);
    prepare_machine();
    vm_reset_stack();
    vm_run_begin();
    // The engine is the caller's, and the machine keeps none of its own: a run without one
    // computes nothing.
    if (engine == nullptr) {
        vm_script_error("%s", kNoEngineText);
        return VM_RUNTIME_ERROR;
    }
    vm_engine = engine; // the natives use the engine of the current run
    // A stop of the engine's computation inside a native or an operation, or memory that ran
    // out, ends the run like any runtime error: the stack is reset and the machine stays ready.
    // Memory that ran out also lets go of what the run built, globals included.
    try {
        vm_checkpoint_globals();
        const int status = compile_and_run(source, grammar);
        vm_forget_checkpoint();
        return status;
    } catch (const EngineStopped &) {
        vm_script_error("%s", kStoppedText);
    } catch (const ScriptOutOfMemory &) {
        vm_memory_error("Out of memory.");
        vm_recover_memory();
    } catch (const std::bad_alloc &) { // the engine's own texts, inside a native or an operation
        vm_memory_error("Out of memory.");
        vm_recover_memory();
    }
    vm_forget_checkpoint();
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
