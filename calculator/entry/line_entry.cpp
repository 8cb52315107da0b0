#include "entry/line_entry.h"

#include <algorithm>
#include <iostream>
#include <new>
#include <stdexcept>

#include "claims/claims.h"
#include "expr/evaluation.h"
#include "interpreter/texts.h"
#include "kscript.h"
#include "engine/line_memory.h"
#include "matrix_lines/matrix_lines.h"
#include "number_theory/result_files.h"
#include "per_thread.h"
#include "session/script_machine.h"
#include "stop_request.h"
#include "tools.h"
#include "working_engine.h"

namespace {

constexpr char kEntryBracketError[] =
    "\nError[1011]> The symbols () [] {} are NOT matched, please input again.\n";
constexpr char kNoMemory[] = "Not enough memory.";
constexpr char kLineFailed[] = "error> the computation failed: ";
// Lines this short go to the batch untouched, as the literal parse leaves them.
constexpr size_t kShortLineLength = 2;
constexpr char kFarewell[] = "欢迎再次使用 Kavlo!\n再会!\n";

void writeTo(FILE *file, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file);
}

// The engine's settings as a line found them, and the session's marks that a command sets on
// its way (the kind of row operation transform last read, the counters that name matrix
// temporaries and elementary matrices). A stopped computation may have changed the settings for
// a while (a member that works at its own precision or mode and puts the caller's back when it
// ends), or set a mark before the work it was for: all are put back, so the next line computes
// as before the stopped one. (The last answer, which "_" reads, is put back by the batch loop's
// LineOfLastAnswer, which takes it over for the line rather than copying it: it may be a text of
// millions of characters.)
struct LineStart {
    int32_t precision, mode, expand, fixVariables;
    int32_t transformKind, tmpMatrixCounter, elementaryMatrixCounter;
    uint64_t randomState; // the random bases a line drew

    explicit LineStart(Calculator &calculator)
        : precision(calculator.core.getPrecision()), mode(calculator.core.getMode()),
          expand(calculator.core.getExpand()), fixVariables(calculator.core.getFixVariables()),
          transformKind(calculator.transformKind), tmpMatrixCounter(calculator.tmpMatrixCounter),
          elementaryMatrixCounter(calculator.elementary_matrix_counter), randomState(calculator.core.randomState) {}

    void restore(Calculator &calculator) const {
        BigNumber &engine = calculator.core;
        engine.setPrecision(precision);
        engine.setMode(mode);
        engine.setExpand(expand);
        engine.setFixVariables(fixVariables);
        calculator.transformKind = transformKind;
        calculator.tmpMatrixCounter = tmpMatrixCounter;
        calculator.elementary_matrix_counter = elementaryMatrixCounter;
        engine.randomState = randomState;
    }
};

// Prepares the batch of a balanced line, taking the line over; true when a matrix literal was
// written anew. Only a line that holds "=[" can assign a literal; any other is trimmed where it
// lies and moved into the batch, as the literal parse would leave it, without its copies.
bool prepareBatch(Calculator &calculator, std::string &&line) {
    if (line.find("=[") != std::string::npos) {
        std::string name, value;
        size_t rows = 0, columns = 0;
        return calculator.parseInputLine(line, name, value, rows, columns) == kLineMatrixLiteral;
    }
    calculator.matrixRows.clear();
    if (line.size() > kShortLineLength) {
        trim(line);
        if (line.size() > 1 && line.back() == '#') line.pop_back();
    }
    calculator.pendingLines.clear();
    calculator.pendingLines.push_back(std::move(line));
    return false;
}

// A quit closes the Calculator's files and says farewell in the answer.
void farewell(Calculator &calculator) {
    calculator.closeSessionFiles();
    calculator.output << kFarewell;
}

// Where a line's answer is copied besides `output`: the console is the batch entry's
// standard output, the file the Calculator's output file when one is set.
enum class Copy { None, Console, FileAndConsole, FileElseConsole };

// How a line ended: the code the batch entry returns for it (-1 after a quit reached with
// balanced brackets, 0 otherwise) and where its answer is copied.
struct LineEnd {
    int code = 0;
    Copy copy = Copy::None;
};

LineEnd runBalanced(Calculator &calculator, std::string &&line) {
    // The typed line is balanced; a matrix literal is written anew, and its new text is
    // checked where it is read.
    const bool rewritten = prepareBatch(calculator, std::move(line));
    engineStopPoint();
    const int code = calculator.dealWithInputCommand(
        calculator.pendingLines, rewritten ? Calculator::Brackets::Unchecked : Calculator::Brackets::Balanced);
    if (code == kLineQuit) {
        farewell(calculator);
        return {-1, Copy::Console};
    }
    return {0, code == kLineDone ? Copy::FileAndConsole : Copy::FileElseConsole};
}

// A line whose brackets do not pair but which holds a "[" (a matrix literal still being
// typed): the interpreter decides, the echo of the line dropped.
LineEnd runUnbalanced(Calculator &calculator, std::string &&line) {
    calculator.clearAnswerStreams();
    std::vector<std::string> batch;
    batch.push_back(std::move(line));
    if (calculator.dealWithInputCommand(batch, Calculator::Brackets::Unbalanced) == kLineQuit) {
        farewell(calculator);
        return {0, Copy::None};
    }
    return {0, Copy::FileElseConsole};
}

LineEnd runLine(std::string &&line, Calculator &calculator) {
    if (isBracketBalanced(line)) return runBalanced(calculator, std::move(line));
    if (line.find('[') != std::string::npos) return runUnbalanced(calculator, std::move(line));
    calculator.output << line << "\n" << kEntryBracketError << kRule << "\n\n" << kPrompt;
    return {0, Copy::None};
}

// The texts a line leaves for the next one keep their text but not the room the longest line
// gave them; the engine's working texts of the line (its expression and postfix) go.
void releaseLineRoom(Calculator &calculator) {
    BigNumber &core = calculator.core;
    for (std::string *text : {&core.getExpression(), &core.getPostfix(), &core.getOriginalExpression()})
        std::string().swap(*text);
    for (std::string *text : {&calculator.inputLine, &calculator.commandText, &core.getResult(), &core.getErrorMessage()})
        releaseTextSlack(*text);
    for (std::string &line : calculator.pendingLines) releaseTextSlack(line);
    releaseScriptLineRoom();
}

// A line whose computation did not end: nothing of it is kept (variables are written only once
// a value is complete, and what was printed on the way is no answer), the engine's settings are
// those the line found, and the answer says why.
void answerUnfinishedLine(Calculator &calculator, const LineStart &start, const char *why) {
    start.restore(calculator);
    calculator.pendingLines.clear();
    calculator.clearAnswerStreams();
    calculator.output << why << "\n" << kPrompt;
}

// The one road of a typed line, whichever entry it came in by: the line runs and leaves its
// answer in `output`, which is copied into the output file when one is set and the line
// asks for it; the console copy is the batch entry's.
LineEnd enterGuarded(std::string &&line, Calculator &calculator) {
    const LineMemoryScope lineMemory; // declared first: it goes last, once the line has ended
    const LineStart start(calculator);
    const RunningEngineScope running(calculator.core); // the engines a step makes compute at its precision
    const SessionScope session(calculator.engineSession); // and read this session's variables and claims
    // the records a command appends to its result files reach them once the line has ended
    result_files::Deferral resultFiles;
    takeAttemptOutOfMemory();
    const bool stopTakenBefore = engineStopTaken();
    LineEnd end;
    bool unfinished = true;
    try {
        end = runLine(std::move(line), calculator);
        // A stop that a step acted on is said, even where the step ended early and the line
        // answered on (what it answered may be cut short).
        if (!stopTakenBefore && engineStopTaken()) throwEngineStopped();
        unfinished = false;
    } catch (const EngineStopped &) {
        answerUnfinishedLine(calculator, start, kStoppedText);
    } catch (const std::bad_alloc &) {
        answerUnfinishedLine(calculator, start, kNoMemory);
    } catch (const std::exception &failure) {
        // A fault of the engine's past its own answers (a length past what a text can hold,
        // say) ends this line with its word; the session goes on.
        answerUnfinishedLine(calculator, start, (kLineFailed + std::string(failure.what())).c_str());
    }
    // A script attempt that ran out of memory let go of what it built; the last answer is the
    // one the line showed, or the one it found (LineOfLastAnswer), never a step of the attempt.
    if (takeAttemptOutOfMemory()) unfinished = true;
    if (!unfinished) resultFiles.commit();
    // After a computation that ended part-way, the caches the engine keeps for the thread
    // (constants past their stored digits, tables of primes and powers, transform tables) are
    // made anew on their next use: each is raised only together with its value, and this leaves
    // none half-made should one of them not be. A line that ends as it should keeps them warm.
    if (unfinished) perThreadRenew();
    calculator.core.endPrimeTableOfLine(!unfinished);
    releaseLineRoom(calculator);
    if ((end.copy == Copy::FileAndConsole || end.copy == Copy::FileElseConsole) && calculator.outputFile != nullptr)
        writeTo(calculator.outputFile, calculator.answerStream().view());
    return end;
}

} // namespace

int processInputLine(std::string line, Calculator &calculator) {
    const LineEnd end = enterGuarded(std::move(line), calculator);
    const bool console = end.copy == Copy::Console || end.copy == Copy::FileAndConsole ||
                         (end.copy == Copy::FileElseConsole && calculator.outputFile == nullptr);
    if (console) std::cout << calculator.answerStream().view() << std::flush;
    return end.code;
}

std::string answerInputLine(std::string line, Calculator &calculator) {
    enterGuarded(std::move(line), calculator);
    return calculator.takeAnswer();
}

// A stream that holds nothing is left as it is: this runs several times a line.
void Calculator::clearAnswerStreams() {
    // An empty text moved in: the room of a long answer goes with it.
    if (!output.view().empty()) output.str(std::string());
    output.clear();
    if (!core.outStream.view().empty()) core.outStream.str(std::string());
    core.outStream.clear();
}

std::stringstream &Calculator::answerStream() {
    return output.view().empty() ? core.outStream : output;
}

std::string Calculator::takeAnswer() {
    std::string answer = std::move(answerStream()).str();
    clearAnswerStreams();
    return answer;
}

int kscriptInterpret(Calculator &calculator, const char *source, FILE *out) {
    if (source == nullptr) return VM_COMPILE_ERROR; // no text, nothing to compile
    return kscriptInterpret(calculator, std::string_view(source), out);
}

int kscriptInterpret(Calculator &calculator, std::string_view source, FILE *out) {
    const LineMemoryScope runMemory;
    const SessionScope session(calculator.engineSession);
    const std::string lastAnswer = calculator.core.getResult();
    const bool stopTakenBefore = engineStopTaken();
    const int status = vm_interpret_stream(&calculator.core, source, out);
    // A run that ran out of memory, or was stopped, lets go of what it built: the last step's
    // value, a step of a computation cut short, is no answer.
    const bool outOfMemory = status != VM_OK && *vm_memory_error_text() != '\0';
    const bool unfinished = outOfMemory || (!stopTakenBefore && engineStopTaken());
    if (unfinished) {
        calculator.core.setResult(lastAnswer);
        releaseTextSlack(calculator.core.getResult());
        perThreadRenew(); // as after a line
    }
    calculator.core.endPrimeTableOfLine(!unfinished);
    // What the script printed past the bound was counted, not written: the note says how long
    // it was, as under a long answer.
    const VmStreamPrinted printed = vm_stream_printed();
    if (out != nullptr && printed.printed > printed.written) {
        const std::string note = cutNote(printed.written, printed.printed);
        std::fwrite(note.data(), 1, note.size(), out);
    }
    vm_release_room();
    return status;
}

void kscriptResetVM() {
    restartScriptMachine();
}

void kscriptFreeVM() {
    stopScriptMachine();
}
