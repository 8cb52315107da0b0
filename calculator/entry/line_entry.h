// The border between the editor and the interpreter: one typed line in, and its answer left in
// the Calculator's `output` or handed back to a window; and the three calls with which the
// editor runs whole scripts. Both entries take one road; only the batch entry copies the
// answer to the standard output stream.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "Calculator.h"
#include "text/answer_cut.h"

// The engine of the Calculator that processed the latest line. The script runs do not read it:
// each takes the engine of the Calculator it is given.
extern BigNumber *session_engine;

// The batch entry for one UTF-8 line: the answer is left in `output` and copied to the
// standard output stream (a line that failed goes to the output file instead when one is
// set). -1 after a quit reached with balanced brackets, 0 in every other case. A line handed
// over by moving runs where it lies: a long one is not copied on its way in.
int processInputLine(std::string line, Calculator &calculator);
// A window's entry for one UTF-8 line: the line runs as processInputLine runs it, but nothing
// is copied to the standard output stream; the line's one answer is handed back
// (Calculator::takeAnswer) and the answer streams are left empty. Nothing a line does
// writes to the standard output or error streams.
std::string answerInputLine(std::string line, Calculator &calculator);

// Compiles and runs a whole script with the Calculator's engine, printing into `out` (its first
// VM_OUTPUT_MAX bytes, then the cut note): 0 ok, 1 compile error, 2 runtime error. The text is
// read whole, a NUL byte in it refused with its line; a null source is no script (1).
int kscriptInterpret(Calculator &calculator, std::string_view source, FILE *out);
int kscriptInterpret(Calculator &calculator, const char *source, FILE *out);
// Starts the script machine anew, its error reports off.
void kscriptResetVM(Calculator &calculator);
// Frees the script machine.
void kscriptFreeVM(Calculator &calculator);
