// Where a run prints. The entry points give a run a stream (the editor's run command), a text
// of its caller's (a script file run from a typed line), or neither (the calculator's script
// attempts, whose print statements fill the print buffer). What the natives and the compiler
// write besides the printed values goes the same way; a run without a stream or text keeps it
// among its notes, which its caller reads with the print buffer.
#include <cstdio>
#include <string>
#include <string_view>

#include "vm/vm_internal.h"

RunOutput vm_output;

namespace {

std::string notes;

} // namespace

// Within the bound of the run's output, as its printed values are.
void vm_write_output(std::string_view text) {
    if (vm_output.file != nullptr || vm_output.text != nullptr) vm_stream_output.write(text.data(), text.size());
    else notes.append(text);
}

void vm_forget_run_notes() {
    notes.clear();
}

const std::string &vm_run_notes() {
    return notes;
}
