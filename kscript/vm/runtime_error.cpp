// Runtime errors: the message, a trace of the frames from the innermost out, and a reset of
// the stack, so that the next run starts empty whether or not anything was printed.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/line_memory.h"
#include "text_format.h"

#include "vm/vm_internal.h"

namespace {

std::string memoryError; // the text of the last run's memory error, "" when it had none
std::string refusal;     // the message that ended the last run, "" when none did
std::string errorReport; // what the run's errors print, printed or not; its start when long
TextBound errorBound{VM_OUTPUT_MAX};
FILE *errorStream = nullptr; // the owner's, where reported errors go; none keeps them only

int frame_line(const CallFrame &frame) {
    const Chunk &chunk = frame.closure->function->chunk;
    auto offset = frame.ip - chunk.code - 1;
    if (offset < 0) offset = 0;
    return offset < chunk.count ? chunk.lines[offset] : 0;
}

// One line of the trace: where the frame stands, and in which function.
struct TraceLine {
    int line;
    const StringObject *function; // none for the script itself
    bool operator==(const TraceLine &) const = default;
};

std::string function_name(const StringObject *function) {
    return function == nullptr ? std::string("script") : std::string(function->chars) + "()";
}

// A deep recursion repeats a frame, or a short cycle of frames (f calls g calls f), thousands
// of times: past its first lines such a run is one line that counts the rest.
constexpr size_t TRACE_RUN_SHOWN = 8;
constexpr size_t TRACE_CYCLE_MAX = 4;

// The count with its thousands set apart: 2,040.
std::string grouped(size_t count) {
    std::string digits = std::to_string(count);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

// How many lines from `at` on repeat a cycle of `period` lines, the first cycle included.
size_t cycle_run(const std::vector<TraceLine> &lines, size_t at, size_t period) {
    size_t end = at + period;
    while (end < lines.size() && lines[end] == lines[end - period]) ++end;
    return end - at;
}

std::string trace() {
    std::vector<TraceLine> lines;
    lines.reserve(static_cast<size_t>(vm_machine.frameCount));
    for (int i = vm_machine.frameCount - 1; i >= 0; --i) {
        const CallFrame &frame = vm_machine.frames[i];
        lines.push_back({frame_line(frame), frame.closure->function->name});
    }
    std::string text;
    for (size_t at = 0; at < lines.size();) {
        size_t run = 1, period = 1;
        for (size_t p = 1; p <= TRACE_CYCLE_MAX && at + p <= lines.size(); ++p) {
            const size_t length = cycle_run(lines, at, p);
            if (length > run) run = length, period = p;
        }
        const size_t shown = run > TRACE_RUN_SHOWN + 1 ? TRACE_RUN_SHOWN : run;
        for (size_t k = at; k < at + shown; ++k)
            text += "[line " + std::to_string(lines[k].line) + "] in " + function_name(lines[k].function) + "\n";
        if (shown < run) {
            std::string names;
            for (size_t k = at; k < at + period; ++k) names += (k > at ? ", " : "") + function_name(lines[k].function);
            text += "… " + grouped(run - shown) + " more frames of " + names + "\n";
        }
        at += run;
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

// Written to the error stream only while error reports are on, like every other error: a caller
// that turned them off (the calculator's script attempts, whose failure hands the line to a
// command) shows the report itself when it wants it (vm_error_text).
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

void vm_set_error_stream(FILE *stream) {
    errorStream = stream;
}

void vm_report_error_text(const std::string &text, bool print) {
    if (print && errorStream != nullptr) std::fwrite(text.data(), 1, text.size(), errorStream);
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


void vm_release_error_room() {
    releaseTextSlack(memoryError);
    releaseTextSlack(refusal);
    releaseTextSlack(errorReport);
}

void vm_run_begin() {
    vm_run_failed_flag = false;
    memoryError.clear();
    refusal.clear();
    errorReport.clear();
    errorBound = TextBound{vm_output_limit};
    vm_budget.left = vm_budget.limit;
}
