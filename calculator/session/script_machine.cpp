#include "session/script_machine.h"

#include <ostream>

#include "BigNumber.h"
#include "entry/line_entry.h"
#include "kscript.h"
#include "stop_request.h"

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

bool scriptMayAnswerCall(const std::string &name, bool builtIn, const std::string &line) {
    return !builtIn || !vm_ready() || line.find(':') != std::string::npos || vm_has_global(name);
}

int runPrintStatement(BigNumber &engine, const std::string &text) {
    // The machine reads a zero-terminated text: a line holding a NUL byte would be run cut.
    if (text.find('\0') != std::string::npos) return VM_COMPILE_ERROR;
    const std::string source = "print " + text + ";";
    const int status = runScriptSource(&engine, source.c_str());
    // A stop that ended the attempt ends the line: the other roads are not tried.
    if (status != VM_OK) engineStopPoint();
    return status;
}

std::string scriptMemoryError() {
    return vm_memory_error_text();
}

void writePrintedValue(std::ostream &out) {
    const std::string &text = vm_printed_text();
    if (shownWhole(text.size(), VM_PRINT_WHOLE_MAX, vm_printed_length())) out << text;
    else out << wholeOrCut(text, VM_PRINT_WHOLE_MAX, vm_printed_length());
}
