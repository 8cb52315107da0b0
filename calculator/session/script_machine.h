// The calculator's hold on the one script machine of the process.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "arith/guard_digits.h"

class BigNumber;

// Frees the machine when it holds a state and initialises it anew with its error reports
// off, so that the interpreter's script attempts print nothing of their own.
void restartScriptMachine();
// Frees the machine's tables and objects; the next script run needs a restart first.
void stopScriptMachine();

// What the attempts keep between lines (the statement's buffer, the machine's printed value and
// reports) gives back the room a long line gave it.
void releaseScriptLineRoom();

// Calls and expressions are first tried as script print statements at every precision the
// engine takes (up to its cap; a precision that wrapped negative is none), so that a line is
// answered alike whatever the precision.
bool scriptAttemptAllowed(const BigNumber &engine);

// Whether the script attempt of a call 'name(...)' may answer it. It surely fails, changing
// nothing, when the ready machine knows no global of that name and the name is a built-in's
// (never a word of the script language): the statement's first step, reading the name, fails
// before any argument is computed, and a line without ":" holds no mode word, whose compile
// would print. Such an attempt is skipped: the handler answers as it would after it.
bool scriptMayAnswerCall(const std::string &name, bool builtIn, const std::string &line);
// Whether the ready machine holds a global of that name (a native such as sqrt or gcd).
bool scriptKnows(const std::string &name);
// Whether the line holds a percent sign before a sign (10%-5, outside quotes): the script
// reads it as the integer quotient by a signed operand, the engine's line, which takes no sign
// right after an operator, as the percentage (10/100-5). Such a line is left to the engine, so
// that it has one value in every mode and at every precision.
bool percentBeforeSign(std::string_view line);

// The typed line as the script is to read it: each bare name pi (no "(" after it) is the
// constant pi(), as pi means everywhere else on the line; the whole argument of sin, cos, tan
// or cot that is pi or a number of degrees (30.5d) is the angle's text, which the engine reads
// exactly (a lone call of pi is the command's, which reads the angle itself). The line comes
// back unchanged (and uncopied) when it holds nothing to rewrite, and pi is left alone when a
// script holds a pi of its own.
const std::string &scriptTextOfLine(const std::string &line, bool inCall, std::string &rewritten);

// Whether a script attempt ran out of memory since the last call: what it built is let go, the
// engine's last answer (a step's value, as long as what the machine could hold) included.
bool takeAttemptOutOfMemory();

// Runs "print " + text + ";" on the machine with `engine`, its operators grouped as the engine
// groups an expression's (runTypedLine): 0 ok (the printed value is then in the print buffer),
// 1 compile error, 2 runtime error.
int runPrintStatement(BigNumber &engine, const std::string &text);
// The same for a typed call of `name`: the script's function of that name answers it only as
// the command of the name would (runTypedCall), so that a failed attempt leaves the call to the
// command, whose answer the line then shows.
int runCallStatement(BigNumber &engine, const std::string &name, const std::string &text);

// The print statement of a typed line (runPrintStatement), or of a typed call of `callName`
// (runCallStatement), run with guard digits where they apply (guard_digits.h). Its status; the
// value it printed, as the line shows it, is written by writeTypedPrint.
struct TypedPrint {
    int status = 0;
    GuardedAnswer answer;
};
// In fraction mode the line is first computed exactly, the constant pi carried as its text: a
// value that stays exact is shown as it is, one that left the exact values (a rounded step, pi
// in the answer) is computed again as the numerical mode computes it and shown so.
TypedPrint runTypedPrint(BigNumber &engine, const std::string &text, const std::string *callName = nullptr);

// The engine's mode without its fraction bit while an object lives: a value computed meanwhile
// is the numerical mode's. The mode is put back unless what ran set a mode of its own.
class NumericalMode {
  public:
    explicit NumericalMode(BigNumber &engine);
    ~NumericalMode();
    NumericalMode(const NumericalMode &) = delete;
    NumericalMode &operator=(const NumericalMode &) = delete;

  private:
    BigNumber &engine;
    int32_t mode;
};
// The value is added to what `out` holds, then `tail`. The printed text may be taken over
// (vm_printed_text() is then empty): typedPrintValue reads it before.
void writeTypedPrint(std::stringstream &out, const TypedPrint &print, std::string_view tail = {});
// The value a successful print statement printed, whole; empty when it was held only in part.
std::string_view typedPrintValue(const TypedPrint &print);
// The value of a text with calls (sqrt(n), ln(n)) as the script computes it, which knows the
// functions the engine's evaluators would read as names; the script's message, or "Error: " +
// text + " has no value.", when it gives none.
std::string scriptValue(BigNumber &engine, const std::string &text);
// The error of the last print statement when what it made did not fit in the machine's memory
// ("" otherwise): the line is answered with it rather than computed again another way.
std::string scriptMemoryError();
// What a failed print statement answers the line with all the same ("" when the line is to be
// answered another way): the memory error, or the engine's message that ended the computation
// ("Warning> n is too big."): a failed step ends the evaluation, and its message is the answer.
std::string scriptFailureAnswer();
// The limit of the script's compiler that the last run failed at ("Too much nesting.", "Too
// many constants in one chunk."), or "" when it failed otherwise or not at all: a line that long
// is refused for its length, not for what it computes.
std::string scriptLimitReached();
// The hint that says so, without the closing.
std::string scriptLimitHint(const std::string &limit);

// The errors of the last script run as the machine reports them, with their lines ("" when it
// had none): a compile error's "[line 1] Error at ';': Expect expression.", a runtime error's
// message and the "[line 2] in script" lines of its trace; each line ends with a line feed.
// Past VM_OUTPUT_MAX bytes (a source of many thousand lines that all fail to compile), their
// start and the line that says how long they were.
std::string scriptErrorReport();
