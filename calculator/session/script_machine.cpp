#include "session/script_machine.h"

#include "BigNumber.h"
#include "entry/line_entry.h"
#include "kscript.h"

void restartScriptMachine() {
    vm_init(); // frees what an earlier initialisation left
    vm_set_error_report(0);
}

void stopScriptMachine() {
    if (vm_ready()) vm_free();
}

bool scriptAttemptAllowed(const BigNumber &engine) {
    return static_cast<unsigned>(engine.getPrecision()) <= kScriptPrecisionLimit;
}

namespace {

// The machine reads a zero-terminated text: a line holding a NUL byte would be run cut.
bool printable(const std::string &text) { return text.find('\0') == std::string::npos; }

} // namespace

int runPrintStatement(BigNumber &engine, const std::string &text) {
    if (!printable(text)) return VM_COMPILE_ERROR;
    return runScriptSource(&engine, ("print " + text + ";").c_str());
}

int runCallStatement(BigNumber &engine, const std::string &name, const std::string &text) {
    if (!printable(text) || !printable(name)) return VM_COMPILE_ERROR;
    return runTypedCall(&engine, name.c_str(), ("print " + text + ";").c_str());
}

std::string scriptMemoryError() {
    return vm_memory_error_text();
}

std::string scriptErrorReport() {
    return vm_error_text();
}

std::string printedValue() {
    return wholeOrCut(vm_printed_text(), VM_PRINT_WHOLE_MAX, vm_printed_length());
}
