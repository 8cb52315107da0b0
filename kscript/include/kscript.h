// The script language's one public door: the one script machine of the process, made ready
// and freed, scripts run on it with the caller's engine, and the switches of a run. The
// calculator and everything above it use the language through this header alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

class BigNumber;

enum VmResult {
    VM_OK = 0,
    VM_COMPILE_ERROR = 1,
    VM_RUNTIME_ERROR = 2,
};

// Makes the machine ready: empty stack, tables and collector, the natives bound again, error
// reports on. What an earlier initialisation left is freed first, so re-initialising never
// leaks. vm_free frees it all; freeing a freed machine does nothing.
void vm_init();
void vm_free();
// Between vm_init and vm_free.
bool vm_ready();
// Whether the ready machine holds a global of this name (a native, or what a script defined).
bool vm_has_global(const std::string &name);
// What the ready machine's global of this name holds: nothing (no such global), a native, a
// function of a script (or a class or a bound method), or any other value.
enum VmGlobalKind { VM_GLOBAL_NONE, VM_GLOBAL_NATIVE, VM_GLOBAL_FUNCTION, VM_GLOBAL_VALUE };
VmGlobalKind vm_global_kind(const std::string &name);

// Whether runtime and compile errors are reported (1) or not (0); either way the errors of a
// run are kept (vm_error_text). Reported errors are written to the error stream.
void vm_set_error_report(int on);
int vm_error_report();
// The error stream: the owner's, none until it gives one (the machine never writes to the
// process's own streams); a machine initialised anew keeps it.
void vm_set_error_stream(FILE *stream);

// The bytes the machine may hold at once, the engine's work on its numbers counted as well:
// 2 GiB unless set (0 sets that again). A script that outgrows it ends with "Out of memory."
void vm_set_memory_limit(size_t bytes);
// The bytes the machine's memory takes from the system now, the blocks it keeps for reuse
// included: after a run that ran out of memory, about what it took before the run.
size_t vm_memory_held();

// A run spends one unit per backward jump and per call, and per string operation one unit and
// one more for every 64 characters of its operands and answer; when the budget is spent the
// run ends with VM_RUNTIME_ERROR. 0 means no budget.
void vm_set_run_budget(uint64_t units);

// Compiles and runs a script with the engine of the caller: VM_OK, VM_COMPILE_ERROR or
// VM_RUNTIME_ERROR (at once, with nothing compiled, when the caller gives no engine). Without a stream, printed values go to the print buffer. Globals persist
// from run to run until the next vm_init. The source is read whole: a NUL byte in it is a
// compile error at its line, never its end.
int vm_interpret(BigNumber *engine, std::string_view source);
int vm_interpret_stream(BigNumber *engine, std::string_view source, FILE *stream);
// The same, with everything the run prints appended to `out`.
int vm_interpret_text(BigNumber *engine, std::string_view source, std::string &out);
// What the last run without a stream or text wrote besides its printed values (a native's
// reports, the compiler's message of a mode word), in order; emptied when a run starts.
const std::string &vm_run_notes();

// A run with a stream writes at most VM_OUTPUT_MAX bytes to it, the last ending at a character's
// border; what it prints after that is counted, not written. vm_stream_printed: the bytes the
// last run with a stream wrote, and the length of all it printed.
constexpr size_t VM_OUTPUT_MAX = size_t(32) << 20;
struct VmStreamPrinted {
    uint64_t written;
    uint64_t printed;
};
VmStreamPrinted vm_stream_printed();
// Test aid: another bound for the output of runs with a stream and for the error reports of runs
// (0 sets VM_OUTPUT_MAX again).
void vm_set_output_limit(size_t bytes);

// The error of the last run when it ended because what it made did not fit in the machine's
// memory ("Out of memory." or a native's refusal of a result too large); "" otherwise.
const char *vm_memory_error_text();
// The message that ended the last run: the engine answered an arithmetic step or a native
// with it ("Warning> n is too big.", "Error: -1 is less than zero."), or a native refused its
// input ("ith_char: index out of range."). A failed step ends the computation, so the message
// is the whole answer; "" otherwise.
const char *vm_refusal_text();
// The errors of the last run as the machine reports them on the error stream while reports
// are on ("[line 3] Error at ';': Expect expression.\n", or a runtime error's message
// and its "[line 2] in script" trace), whether or not they were printed; "" after a run
// without errors.
const char *vm_error_text();
// The report holds at most the first VM_OUTPUT_MAX bytes of them, in whole characters (the bound
// of vm_set_output_limit); this is the length of them all.
uint64_t vm_error_length();

// The text of the print buffer ("" while the machine is freed), and its reset to the empty text.
const char *vm_print_result_text();
void vm_print_result_clear();
// The same value whole: the print buffer holds only its start. At most VM_PRINT_WHOLE_MAX
// bytes are kept; vm_printed_length() is the length of the whole text, longer when it was cut.
constexpr size_t VM_PRINT_WHOLE_MAX = size_t(16) << 20;
const std::string &vm_printed_text();
size_t vm_printed_length();
// The printed text taken over by the caller, which leaves it empty: a long answer is built in
// its room (it keeps VM_PRINTED_FRAME bytes more for what the answer puts around it) rather
// than copied once more beside it.
constexpr size_t VM_PRINTED_FRAME = 256;
std::string vm_take_printed_text();
// Between runs: the machine collects when the last run left more than a little garbage, and the
// texts it keeps (the printed value, the notes, the error report) give back their room past
// their length: one long value printed once would keep it for the process.
void vm_release_room();

// Statuses of a script-file run.
enum ScriptFileStatus {
    SCRIPT_FILE_OK = 0,
    SCRIPT_FILE_COMPILE_ERROR = 65,
    SCRIPT_FILE_RUNTIME_ERROR = 70,
    SCRIPT_FILE_UNREADABLE = 74,
};

// Runs the source without an output stream on the machine as it stands (globals persist from
// run to run): 0 ok, 1 compile error, 2 runtime error. After 0 the print buffer
// (vm_print_result_text) holds the last printed value.
int runScriptSource(BigNumber *engine, const char *source);
// Runs the source of a line typed at the calculator's prompt, as runScriptSource does, with its
// operators grouped as the calculator groups an expression's: "^" and the infix "!" from the
// right (2^3^2 is 512), a unary minus around a power (-2^2 is -4), "@" (mod) as loosely as the
// comparisons (7+1@3 is 2), a comparison answering 1 or 0 as the calculator's do, and "|" the
// "/" of the calculation mode (1|3 is 0.33333333 in numerical mode). Functions that scripts
// defined keep their own grouping.
int runTypedLine(BigNumber *engine, const char *source);
// Runs the source of a call of `name` typed at the calculator's prompt, as runTypedLine does,
// except that "|" stays the fraction bar (the command takes a fraction as such) and that the
// native of that name, when it is named as a calculator command, answers only what the command
// answers alike: a count of arguments the command does not take, an argument
// it refuses, or an answer that refuses the input ends the run with a runtime error, and the
// calculator then hands the call to the command. Scripts, and the natives called to compute the
// call's arguments, keep the natives' own answers.
int runTypedCall(BigNumber *engine, const char *name, const char *source);

// The longest script file a run reads: compiled, a script takes up to about ten times its
// source in the machine, which holds at most 2 GiB.
constexpr uint64_t SCRIPT_FILE_LIMIT = uint64_t(128) << 20;

// Reads a script file whole without hanging the run that asked for it: only a regular file is
// read (a named pipe would wait for a writer, a device never ends), of at most `limit` bytes;
// a longer one is refused by its size, before a byte is read. A helper thread opens and reads it
// (a path on a host that does not answer can take minutes) while the caller waits as a run
// computes: a stop request ends the wait with EngineStopped. `text` holds the file on Ok and is
// empty otherwise; on TooLarge `size` (when given) is the file's size in bytes.
enum class ScriptFileRead { Ok, NotOpened, NotRegular, TooLarge, Unreadable };
ScriptFileRead readScriptText(const std::filesystem::path &path, uint64_t limit, std::string &text,
                              uint64_t *size = nullptr);

// Runs a script file in a fresh machine, after loading the .kf scripts of the folder "ext".
// Everything the runs print, the loader's lines and messages, and the error report of each
// script that fails are appended to `out`. The runs report errors on the error stream as the
// caller chose (vm_set_error_report); afterwards the machine is initialised again, with
// that choice. Returns a ScriptFileStatus.
int runScriptFile(BigNumber *engine, const char *path, std::string &out);
