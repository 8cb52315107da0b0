#include "entry/line_entry.h"

#include <algorithm>
#include <iostream>
#include <new>

#include "interpreter/texts.h"
#include "kscript.h"
#include "matrix_lines/matrix_lines.h"
#include "session/script_machine.h"
#include "stop_request.h"

BigNumber *session_engine = nullptr;

namespace {

constexpr char kEntryBracketError[] =
    "\nError[1011]> The symbols () [] {} are NOT matched, please input again.\n";
constexpr char kNoMemory[] = "No enough memory.";
constexpr char kFarewell[] = "欢迎再次使用 Kavlo!\n再会!\n";

void writeTo(FILE *file, const std::string &text) {
    std::fwrite(text.data(), 1, text.size(), file);
}

void writeToStdout(const std::string &text) {
    std::cout << text << std::flush;
}

// Where an answer goes besides `output` and the output file: the standard output stream of a
// program that shows its answers there, or nowhere for a window that shows them itself.
enum class Echo { StandardOutput, None };

// The answer of a line, written where the line entry copies it.
void echoAnswer(Calculator &calculator, Echo echo, bool alsoToFile) {
    if (echo == Echo::None && (!alsoToFile || calculator.outputFile == nullptr)) return;
    const std::string answer = calculator.output.str();
    if (echo == Echo::StandardOutput) writeToStdout(answer);
    if (alsoToFile && calculator.outputFile != nullptr) writeTo(calculator.outputFile, answer);
}

// The engine's settings and last answer as a line found them. A stopped computation may have
// changed the settings for a while (a member that works at its own precision or mode and puts
// the caller's back when it ends) and left a step's value as the answer: both are put back, so
// the next line computes, and "_" reads, as before the stopped one.
struct EngineSettings {
    int32_t precision, mode, expand, fixVariables;
    std::string lastAnswer;

    explicit EngineSettings(BigNumber &engine)
        : precision(engine.getPrecision()), mode(engine.getMode()), expand(engine.getExpand()),
          fixVariables(engine.getFixVariables()), lastAnswer(engine.getResult()) {}

    void restore(BigNumber &engine) const {
        engine.setPrecision(precision);
        engine.setMode(mode);
        engine.setExpand(expand);
        engine.setFixVariables(fixVariables);
        engine.setResult(lastAnswer);
    }
};

// Prepares the batch of a balanced line; true when a matrix literal was written anew. What the
// preparation tells besides is not kept: on a long line it is one more copy of it.
bool prepareBatch(Calculator &calculator, const std::string &line) {
    std::string name, value;
    size_t rows = 0, columns = 0;
    return calculator.parseInputLine(line, name, value, rows, columns) == kLineMatrixLiteral;
}

int runBalanced(Calculator &calculator, const std::string &line, Echo echo) {
    // The typed line is balanced; a matrix literal is written anew, and its new text is
    // checked where it is read.
    const bool rewritten = prepareBatch(calculator, line);
    engineStopPoint();
    const int code = calculator.dealWithInputCommand(
        calculator.pendingLines, rewritten ? Calculator::Brackets::Unchecked : Calculator::Brackets::Balanced);
    if (code == kLineQuit) {
        calculator.closeSessionFiles();
        writeToStdout(kFarewell);
    } else if (code == kLineDone) {
        echoAnswer(calculator, echo, true);
    } else if (calculator.outputFile != nullptr) {
        writeTo(calculator.outputFile, calculator.output.str());
    } else {
        echoAnswer(calculator, echo, false);
    }
    return code;
}

int runUnbalanced(Calculator &calculator, const std::string &line, Echo echo) {
    calculator.clearAnswerStreams();
    const int code = calculator.dealWithInputCommand({line}, Calculator::Brackets::Unbalanced);
    if (code == kLineQuit) {
        calculator.closeSessionFiles();
        calculator.output << kFarewell;
    } else if (calculator.outputFile != nullptr) {
        writeTo(calculator.outputFile, calculator.output.str());
    } else {
        echoAnswer(calculator, echo, false);
    }
    return code;
}

int enterLine(const std::string &line, Calculator &calculator, Echo echo) {
    if (BigNumber::isBracketBalanced(line)) return runBalanced(calculator, line, echo) == kLineQuit ? -1 : 0;
    calculator.output << line << "\n";
    if (line.find('[') == std::string::npos) {
        calculator.output << kEntryBracketError << kRule << "\n\n" << kPrompt;
        return 0;
    }
    runUnbalanced(calculator, line, echo);
    return 0;
}

// A line whose computation did not end: nothing of it is kept (variables are written only once
// a value is complete, and what was printed on the way is no answer), the engine's settings are
// those the line found, and the answer says why.
void answerUnfinishedLine(Calculator &calculator, const EngineSettings &settings, const char *why) {
    settings.restore(calculator.core);
    calculator.pendingLines.clear();
    calculator.clearAnswerStreams();
    calculator.output << why << "\n" << kPrompt;
}

int enterGuarded(const std::string &line, Calculator &calculator, Echo echo) {
    session_engine = &calculator.core;
    const EngineSettings settings(calculator.core);
    try {
        return enterLine(line, calculator, echo);
    } catch (const EngineStopped &) {
        answerUnfinishedLine(calculator, settings, kStoppedText);
    } catch (const std::bad_alloc &) {
        answerUnfinishedLine(calculator, settings, kNoMemory);
    }
    return 0;
}

} // namespace

int processInputLine(const std::string &line, Calculator &calculator) {
    return enterGuarded(line, calculator, Echo::StandardOutput);
}

std::string answerInputLine(const std::string &line, Calculator &calculator) {
    enterGuarded(line, calculator, Echo::None);
    return calculator.takeAnswer();
}

int runParsedLine(Calculator &calculator, const std::string &line) {
    return runBalanced(calculator, line, Echo::StandardOutput);
}

int runLine(Calculator &calculator, const std::string &line) {
    return runUnbalanced(calculator, line, Echo::StandardOutput);
}

std::string cutNote(uint64_t shown, uint64_t total) {
    return "\n(输出过长, 只显示前 " + std::to_string(shown) + " 字节; 共 " + std::to_string(total) + " 字节)\n";
}

std::string wholeOrCut(std::string text, size_t limit, uint64_t total) {
    if (shownWhole(text.size(), limit, total)) return text;
    size_t shown = std::min(limit, text.size());
    // A UTF-8 character is never split: the cut moves back over continuation bytes.
    while (shown > 0 && shown < text.size() && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
    text.resize(shown);
    text += cutNote(shown, total);
    return text;
}

int kscriptInterpret(Calculator &calculator, const char *source, FILE *out) {
    if (source == nullptr) return VM_COMPILE_ERROR; // no text, nothing to compile
    const int status = vm_interpret_stream(&calculator.core, source, out);
    // What the script printed past the bound was counted, not written: the note says how long
    // it was, as under a long answer.
    const VmStreamPrinted printed = vm_stream_printed();
    if (out != nullptr && printed.printed > printed.written) {
        const std::string note = cutNote(printed.written, printed.printed);
        std::fwrite(note.data(), 1, note.size(), out);
    }
    return status;
}

void kscriptResetVM(Calculator &) {
    restartScriptMachine();
}

void kscriptFreeVM(Calculator &) {
    stopScriptMachine();
}
