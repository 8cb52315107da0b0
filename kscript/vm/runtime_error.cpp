// Runtime errors: the message, a trace of the frames from the innermost out, and a reset of
// the stack, so that the next run starts empty whether or not anything was printed.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "text_format.h"

#include "vm/vm_internal.h"

namespace {

std::string memoryError; // the text of the last run's memory error, "" when it had none
std::string refusal;     // the message that ended the last run, "" when none did
std::string errorReport; // what the run's errors print, printed or not; its start when long
TextBound errorBound{VM_OUTPUT_MAX};

int frame_line(const CallFrame &frame) {
    const Chunk &chunk = frame.closure->function->chunk;
    auto offset = frame.ip - chunk.code - 1;
    if (offset < 0) offset = 0;
    return offset < chunk.count ? chunk.lines[offset] : 0;
}

std::string trace() {
    std::string text;
    for (int i = vm_machine.frameCount - 1; i >= 0; --i) {
        const CallFrame &frame = vm_machine.frames[i];
        text += "[line " + std::to_string(frame_line(frame)) + "] in ";
        StringObject *name = frame.closure->function->name;
        text += name == nullptr ? std::string("script") : std::string(name->chars) + "()";
        text += "\n";
    }
    return text;
}

// The message as printf writes it.
std::string formatted(const char *format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

void report(bool print, const char *format, va_list args) {
    std::string message = formatted(format, args);
    vm_report_error_text(message + "\n" + trace(), print);
    vm_reset_stack();
    vm_run_failed_flag = true;
}

} // namespace

bool vm_run_failed_flag = false;

// Printed only while error reports are on, like every other error: a caller that turned them
// off (the calculator's script attempts, whose failure hands the line to a command) shows the
// report itself when it wants it (vm_error_text).
void vm_runtime_error(const char *format, ...) {
    va_list args;
    va_start(args, format);
    report(vm_error_report_switch == 1, format, args);
    va_end(args);
}

void vm_memory_error(const char *format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    memoryError = formatted(format, copy); // whole: a cut could end in half a character
    va_end(copy);
    report(vm_error_report_switch == 1, format, args);
    va_end(args);
}

const char *vm_memory_error_text() {
    return memoryError.c_str();
}

void vm_refusal(const char *message, int length) {
    refusal.assign(message, static_cast<size_t>(length));
    vm_script_error("%s", refusal.c_str());
}

const char *vm_refusal_text() {
    return refusal.c_str();
}

const char *vm_error_text() {
    return errorReport.c_str();
}

uint64_t vm_error_length() {
    return errorBound.total;
}

void vm_report_error_text(const std::string &text, bool print) {
    if (print) std::fputs(text.c_str(), stderr);
    errorReport.append(text, 0, errorBound.take(text.data(), text.size()));
}

void vm_script_error(const char *format, ...) {
    va_list args;
    va_start(args, format);
    report(vm_error_report_switch == 1, format, args);
    va_end(args);
}

void vm_stack_overflow() {
    vm_runtime_error("Stack overflow.");
}


void vm_run_begin() {
    vm_run_failed_flag = false;
    memoryError.clear();
    refusal.clear();
    errorReport.clear();
    errorBound = TextBound{vm_output_limit};
    vm_budget.left = vm_budget.limit;
}
