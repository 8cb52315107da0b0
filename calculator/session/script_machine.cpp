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

namespace {

// The machine reads a zero-terminated text: a line holding a NUL byte would be run cut.
bool printable(const std::string &text) { return text.find('\0') == std::string::npos; }

// A stop that ended an attempt ends the line: the other roads are not tried.
int stopChecked(int status) {
    if (status != VM_OK) engineStopPoint();
    return status;
}

} // namespace

bool scriptMayAnswerCall(const std::string &name, bool builtIn, const std::string &line) {
    return !builtIn || !vm_ready() || line.find(':') != std::string::npos || vm_has_global(name);
}

int runPrintStatement(BigNumber &engine, const std::string &text) {
    if (!printable(text)) return VM_COMPILE_ERROR;
    const std::string source = "print " + text + ";";
    return stopChecked(runScriptSource(&engine, source.c_str()));
}

int runCallStatement(BigNumber &engine, const std::string &name, const std::string &text) {
    if (!printable(text) || !printable(name)) return VM_COMPILE_ERROR;
    const std::string source = "print " + text + ";";
    return stopChecked(runTypedCall(&engine, name.c_str(), source.c_str()));
}

std::string scriptMemoryError() {
    return vm_memory_error_text();
}

std::string scriptErrorReport() {
    std::string report = vm_error_text();
    if (const uint64_t whole = vm_error_length(); whole > report.size()) report += cutNote(report.size(), whole);
    return report;
}

void writePrintedValue(std::ostream &out) {
    const std::string &text = vm_printed_text();
    if (shownWhole(text.size(), VM_PRINT_WHOLE_MAX, vm_printed_length())) out << text;
    else out << wholeOrCut(text, VM_PRINT_WHOLE_MAX, vm_printed_length());
}
