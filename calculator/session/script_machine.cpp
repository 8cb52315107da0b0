#include "session/script_machine.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "BigNumber.h"
#include "kscript.h"
#include "stop_request.h"
#include "text/answer_cut.h"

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

// The statement's source, in one buffer that every typed line reuses: a line costs no allocation
// for it (the machine copies what it keeps).
const char *printSource(const std::string &text) {
    static std::string source;
    constexpr size_t kFrame = sizeof("print ;") - 1;
    if (text.size() > source.capacity() - std::min(source.capacity(), kFrame)) {
        // Room for exactly this statement: growing by doubling would hold up to twice a long line.
        source.clear();
        source.shrink_to_fit();
        source.reserve(text.size() + kFrame);
    }
    source.assign("print ");
    source += text;
    source += ';';
    return source.c_str();
}

} // namespace

bool scriptMayAnswerCall(const std::string &name, bool builtIn, const std::string &line) {
    return !builtIn || !vm_ready() || line.find(':') != std::string::npos || vm_has_global(name);
}

bool scriptKnows(const std::string &name) {
    return vm_ready() && vm_has_global(name);
}

int runPrintStatement(BigNumber &engine, const std::string &text) {
    if (!printable(text)) return VM_COMPILE_ERROR;
    return stopChecked(runScriptSource(&engine, printSource(text)));
}

int runCallStatement(BigNumber &engine, const std::string &name, const std::string &text) {
    if (!printable(text) || !printable(name)) return VM_COMPILE_ERROR;
    return stopChecked(runTypedCall(&engine, name.c_str(), printSource(text)));
}

std::string scriptMemoryError() {
    return vm_memory_error_text();
}

std::string scriptFailureAnswer() {
    std::string answer = vm_memory_error_text();
    return answer.empty() ? vm_refusal_text() : answer;
}

std::string scriptErrorReport() {
    std::string report = vm_error_text();
    if (const uint64_t whole = vm_error_length(); whole > report.size()) report += cutNote(report.size(), whole);
    return report;
}

void writePrintedValue(std::ostream &out) {
    out << vm_run_notes();  // what the natives wrote on the way comes first
    const std::string &text = vm_printed_text();
    if (shownWhole(text.size(), VM_PRINT_WHOLE_MAX, vm_printed_length())) out << text;
    else out << wholeOrCut(text, VM_PRINT_WHOLE_MAX, vm_printed_length());
}

TypedPrint runTypedPrint(BigNumber &engine, const std::string &text, const std::string *callName) {
    TypedPrint print;
    auto run = [&] {
        return callName != nullptr ? runCallStatement(engine, *callName, text)
                                   : runPrintStatement(engine, text);
    };
    if (!guardDigitsApply(engine)) {
        print.status = run();
        print.answer.kind = GuardedAnswer::AsComputed;
        return print;
    }
    answerWithGuardDigits(
        engine,
        [&]() -> const std::string * {
            print.status = run();
            return print.status == VM_OK ? &vm_printed_text() : nullptr;
        },
        print.answer, callName == nullptr ? &text : nullptr);
    if (print.answer.kind != GuardedAnswer::Failed) print.status = VM_OK; // a later run that failed
    return print;
}

void writeTypedPrint(std::stringstream &out, const TypedPrint &print, std::string_view tail) {
    // The value is the long part of the answer: written into the stream's own growth it could
    // take twice its room, so the whole answer is put together once, in exactly its room.
    const std::string &notes = vm_run_notes();
    std::string cut;
    const std::string *value = &cut;
    if (print.answer.kind != GuardedAnswer::Shown) {
        const std::string &text = vm_printed_text();
        if (shownWhole(text.size(), VM_PRINT_WHOLE_MAX, vm_printed_length())) value = &text;
        else cut = wholeOrCut(text, VM_PRINT_WHOLE_MAX, vm_printed_length());
    } else {
        // A value past the machine's limit is held only in part, and shown so.
        const std::string &shown = print.answer.shown;
        cut = wholeOrCut(shown, VM_PRINT_WHOLE_MAX, std::max(vm_printed_length(), shown.size()));
    }
    const std::string_view before = out.view();
    const bool withNotes = print.answer.kind != GuardedAnswer::Shown;
    std::string answer;
    answer.reserve(before.size() + (withNotes ? notes.size() : 0) + value->size() + tail.size());
    answer += before;
    if (withNotes) answer += notes; // what the natives wrote on the way comes first
    answer += *value;
    answer += tail;
    out.str(std::move(answer));
    out.seekp(0, std::ios::end);
}
