// Where a run prints. The entry points give a run a stream (the editor's run command), a text
// of its caller's (a script file run from a typed line), or neither (the calculator's script
// attempts, whose print statements fill the print buffer). What the natives and the compiler
// write besides the printed values goes the same way; a run without a stream or text keeps it
// among its notes, which its caller reads with the print buffer.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/line_memory.h"
#include "vm/vm_internal.h"

namespace {

std::string notes;
VmStreamPrinted lastPrinted{0, 0}; // by the last run with a stream or text

} // namespace

RunOutput::RunOutput(FILE *stream, std::string *text) : saved_(vm_machine.output) {
    output_.stream = stream;
    output_.text = text;
    output_.bound.limit = vm_output_limit;
    vm_machine.output = stream != nullptr || text != nullptr ? &output_ : nullptr;
    vm_forget_run_notes();
}

RunOutput::~RunOutput() {
    if (vm_machine.output == &output_) lastPrinted = {output_.bound.kept, output_.bound.total};
    vm_machine.output = saved_;
}

// Within the bound of the run's output, as its printed values are.
void vm_write_output(std::string_view text) {
    if (vm_machine.output != nullptr) vm_machine.output->write(text.data(), text.size());
    else notes.append(text);
}

void vm_forget_run_notes() {
    notes.clear();
}

void vm_release_notes_room() {
    releaseTextSlack(notes);
}

const std::string &vm_run_notes() {
    return notes;
}

VmStreamPrinted vm_stream_printed() {
    return lastPrinted;
}
