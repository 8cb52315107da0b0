#include "session/script_machine.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "BigNumber.h"
#include "kscript.h"
#include "mode_word.h"
#include "engine/line_memory.h"
#include "expr/evaluation.h"
#include "stop_request.h"
#include "text_helpers.h"
#include "tools.h"
#include "text/answer_cut.h"
#include "text/string_utils.h"

void restartScriptMachine() {
    vm_init(); // frees what an earlier initialisation left
    vm_set_error_report(0);
}

void stopScriptMachine() {
    if (vm_ready()) vm_free();
}

bool scriptAttemptAllowed(const BigNumber &engine) {
    const int64_t precision = engine.getPrecision();
    return precision >= 0 && precision <= precisionCap();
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
std::string statementSource;

const char *printSource(const std::string &text) {
    std::string &source = statementSource;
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

namespace {

// A number of degrees as typed: a sign, digits, a point and digits, and "d".
bool isDegreeLiteral(std::string_view t) {
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
    if (t.size() < 2 || t.back() != 'd') return false;
    t.remove_suffix(1);
    const size_t point = t.find('.');
    auto digits = [](std::string_view d) { return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos; };
    return point == std::string_view::npos ? digits(t) : digits(t.substr(0, point)) && digits(t.substr(point + 1));
}

bool isAngleCommand(std::string_view name) { return name == "sin" || name == "cos" || name == "tan" || name == "cot"; }

} // namespace

const std::string &scriptTextOfLine(const std::string &line, bool inCall, std::string &rewritten) {
    if (line.find("pi") == std::string::npos && line.find('d') == std::string::npos) return line;
    const VmGlobalKind piKind = vm_global_kind("pi");
    const bool ownPi = piKind == VM_GLOBAL_FUNCTION || piKind == VM_GLOBAL_VALUE;
    auto nameChar = [&](size_t i) { return i < line.size() && engine::isNameChar(line[i]); };
    std::string out;
    size_t copied = 0;
    auto replace = [&](size_t from, size_t to, const std::string &text) {
        out.append(line, copied, from - copied);
        out += text;
        copied = to;
    };
    for (size_t i = 0; i < line.size();) {
        if (!engine::isLetter(line[i]) || (i > 0 && nameChar(i - 1))) {
            i++;
            continue;
        }
        size_t end = i;
        while (nameChar(end)) end++;
        const std::string_view word(line.data() + i, end - i);
        // The whole argument of an angle command that is pi or degrees (30.0000001d, which the
        // script would read as a number of six decimals): the angle's text, read exactly.
        if (isAngleCommand(word) && end < line.size() && line[end] == '(') {
            const size_t close = matching_close_paren(line, end);
            const std::string_view angle =
                close == std::string::npos ? std::string_view() : std::string_view(line).substr(end + 1, close - end - 1);
            if (angle == "pi" && ((inCall && i == 0) || ownPi)) {
                i = close;  // the command of the call reads it
                continue;
            }
            // pi() is the constant pi, an angle whose trigonometry is exact (tan(pi()) is 0, not
            // the tangent of its cut decimals): its text, unless a script holds a pi of its own
            if (angle == "pi" || (angle == "pi()" && !ownPi) || isDegreeLiteral(angle)) {
                replace(end + 1, close, "\"" + std::string(angle.substr(0, angle.find('('))) + "\"");
                i = close;
                continue;
            }
        }
        if (word == "pi" && !ownPi && (end == line.size() || line[end] != '(')) replace(i, end, "pi()");
        i = end;
    }
    if (copied == 0) return line;
    out.append(line, copied, std::string::npos);
    rewritten = std::move(out);
    return rewritten;
}

void releaseScriptLineRoom() {
    statementSource.clear();
    releaseTextSlack(statementSource);
    vm_release_room();
}

bool scriptMayAnswerCall(const std::string &name, bool builtIn, const std::string &line) {
    return !builtIn || !vm_ready() || line.find(':') != std::string::npos || vm_has_global(name);
}

bool scriptKnows(const std::string &name) {
    return vm_ready() && vm_has_global(name);
}

bool percentBeforeSign(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] == '"') quoted = !quoted;
        if (quoted || line[i] != '%' || i == 0 || !(engine::isDigit(line[i - 1]) || line[i - 1] == ')')) continue;
        size_t next = i + 1;
        while (next < line.size() && line[next] == ' ') next++;
        if (next < line.size() && (line[next] == '-' || line[next] == '+')) return true;
    }
    return false;
}

namespace {
bool attemptOutOfMemory = false;

int noteMemoryFailure(int status) {
    if (status != VM_OK && *vm_memory_error_text() != '\0') attemptOutOfMemory = true;
    return status;
}
} // namespace

bool takeAttemptOutOfMemory() {
    const bool was = attemptOutOfMemory;
    attemptOutOfMemory = false;
    return was;
}

int runPrintStatement(BigNumber &engine, const std::string &text) {
    if (!printable(text)) return VM_COMPILE_ERROR;
    return stopChecked(noteMemoryFailure(runTypedLine(&engine, printSource(text))));
}

int runCallStatement(BigNumber &engine, const std::string &name, const std::string &text) {
    if (!printable(text) || !printable(name)) return VM_COMPILE_ERROR;
    return stopChecked(noteMemoryFailure(runTypedCall(&engine, name.c_str(), printSource(text))));
}

std::string scriptMemoryError() {
    return vm_memory_error_text();
}

std::string scriptFailureAnswer() {
    std::string answer = vm_memory_error_text();
    return answer.empty() ? vm_refusal_text() : answer;
}

std::string scriptValue(BigNumber &engine, const std::string &text) {
    const TypedPrint print = runTypedPrint(engine, text);
    const std::string value(typedPrintValue(print));
    if (print.status == 0 && !value.empty()) return value;
    const std::string failure = scriptFailureAnswer();
    return failure.empty() ? "Error: " + text + " has no value." : failure;
}

std::string scriptLimitReached() {
    static const char *const kLimits[] = {
        "Too many constants in one chunk.", "Too much nesting.", "Can't have more than 255 arguments.",
        "Cannot have more than 255 items in a list literal.", "Too much code to jump over.",
    };
    const std::string_view errors = vm_error_text();
    for (const char *limit : kLimits)
        if (errors.find(limit) != std::string_view::npos) return limit;
    return "";
}

std::string scriptLimitHint(const std::string &limit) {
    return "hint> The line is too long for the script that computes it (" + limit +
           "): compute it in parts, one line each.";
}

std::string scriptErrorReport() {
    std::string report = vm_error_text();
    if (const uint64_t whole = vm_error_length(); whole > report.size()) report += cutNote(report.size(), whole);
    return report;
}

namespace {

// The exact run of a typed line in fraction mode: pi is carried as its text meanwhile, and the
// engine's notes of a rounded or approximated step are read from where the run began. Whatever
// ends the run, the constant is a number again afterwards.
class ExactRun {
  public:
    explicit ExactRun(BigNumber &engine, bool numericalLine = false)
        : engine(engine), roundings(engine.guardLedger().allRoundings) {
        engine.takeFractionApproximated();
        engine.exactLine() = {true, false, numericalLine, false};
    }
    ~ExactRun() {
        engine.exactLine().piAsText = false;
        engine.exactLine().numerical = false;
    }
    ExactRun(const ExactRun &) = delete;
    ExactRun &operator=(const ExactRun &) = delete;
    // Whether the run left the exact values: a step rounded (pi, exp, ln, a sine in radians) or
    // took decimals (a quotient by a sum of roots), or pi is still in what it made, or it failed
    // on pi (exp(pi), which no exact text holds), or a function was given an exact value it has
    // no exact text for (exp(sqrt(2)) refused, sin(sqrt(2)) written back).
    bool leftExactValues(int status) {
        const bool rounded = engine.takeFractionApproximated() || engine.guardLedger().allRoundings != roundings;
        const bool piLeft = engine.exactLine().piGiven &&
                            (status != VM_OK || vm_printed_text().find("pi") != std::string::npos);
        return rounded || piLeft || status != VM_OK || holdsFunctionOfValue(vm_printed_text());
    }

  private:
    // Whether an answer holds a function written out at its argument (sin(sqrt(2))): the roots
    // are the exact texts, every other call a value not computed.
    static bool holdsFunctionOfValue(const std::string &text) {
        for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
            size_t name = open;
            while (name > 0 && engine::isLetter(text[name - 1])) name--;
            const std::string_view called(text.data() + name, open - name);
            if (!called.empty() && called != "sqrt" && called != "sqrtn") return true;
        }
        return false;
    }

  public:

  private:
    BigNumber &engine;
    uint64_t roundings;
};

// The exact value of a typed line, asked for by its guarded runs: the line as the evaluator's
// fraction road reads it. When that road cannot read it and a floor of the run is open
// (floor((1/3)*3), sin(128 mod (32/9))), the line is noted: the script's exact run decides it
// once the runs have ended.
// A call statement (floor(...), sin(...)) has no infix text: its exact run alone decides.
class ExactOfTypedLine final : public ExactValue {
  public:
    ExactOfTypedLine(const std::string &text, bool infixText) : infix(text), infixText(infixText) {}
    bool fraction(BigNumber &engine, std::string &value) const override {
        const bool floorOpen = engine.guardLedger().floorOpen;  // the fraction road may run evaluations of its own
        if (infixText && infix.fraction(engine, value)) return true;
        if (floorOpen) floorUndecided = true;
        return false;
    }
    mutable bool floorUndecided = false;

  private:
    ExactOfInfixText infix;
    bool infixText;
};

// The engine in fraction mode while it lives.
class FractionMode {
  public:
    explicit FractionMode(BigNumber &engine) : engine(engine), mode(engine.getMode()) {
        engine.setMode(mode | kFractionBit);
    }
    ~FractionMode() {
        if (engine.getMode() == (mode | kFractionBit)) engine.setMode(mode);
    }
    FractionMode(const FractionMode &) = delete;
    FractionMode &operator=(const FractionMode &) = delete;

  private:
    BigNumber &engine;
    int32_t mode;
};

} // namespace

NumericalMode::NumericalMode(BigNumber &engine) : engine(engine), mode(engine.getMode()) {
    engine.setMode(mode & ~kFractionBit);
}

NumericalMode::~NumericalMode() {
    if (engine.getMode() == (mode & ~kFractionBit)) engine.setMode(mode);
}

TypedPrint runTypedPrint(BigNumber &engine, const std::string &text, const std::string *callName) {
    TypedPrint print;
    auto run = [&] {
        return callName != nullptr ? runCallStatement(engine, *callName, text)
                                   : runPrintStatement(engine, text);
    };
    // In fraction mode an exact value is shown as it is (a fraction, a root, the exact sine of
    // pi|3), while a value no exact text holds is shown as the numerical mode shows it: rounded
    // once to the precision, never a fraction of its cut decimals.
    if (engine.getMode() & kFractionBit) {
        bool exact;
        {
            ExactRun exactRun(engine);
            print.status = run();
            exact = !exactRun.leftExactValues(print.status);
        }
        if (exact) {
            print.answer.kind = GuardedAnswer::AsComputed;
            return print;
        }
        NumericalMode numerical(engine);
        TypedPrint decimals = runTypedPrint(engine, text, callName);
        // A line the numerical mode cannot compute either keeps the exact run's failure.
        return decimals.status == VM_OK || print.status == VM_OK ? decimals : print;
    }
    if (!guardDigitsApply(engine)) {
        print.status = run();
        print.answer.kind = GuardedAnswer::AsComputed;
        return print;
    }
    const ExactOfTypedLine exactOfText(text, callName == nullptr);
    answerWithGuardDigits(
        engine,
        [&]() -> const std::string * {
            print.status = run();
            return print.status == VM_OK ? &vm_printed_text() : nullptr;
        },
        print.answer, &exactOfText);
    if (print.answer.kind != GuardedAnswer::Failed) print.status = VM_OK; // a later run that failed
    if (exactOfText.floorUndecided && print.status == VM_OK) {
        // The exact run writes over the printed text: the decimals' answer is kept aside.
        std::string computed = print.answer.kind == GuardedAnswer::Shown ? print.answer.shown : vm_printed_text();
        std::string exact;
        {
            FractionMode fractions(engine);
            ExactRun exactRun(engine, true);
            const int status = run();
            // an integer quotient of a value that only looked whole in decimals has no value
            if (engine.exactLine().refused) {
                print.status = status;
                print.answer.kind = GuardedAnswer::Failed;
                return print;
            }
            if (!exactRun.leftExactValues(status)) exact = vm_printed_text();
        }
        if (exact.ends_with("|1")) exact.resize(exact.size() - 2);
        std::string shown, decided;
        // A line no exact number holds (exp(1+(128 mod (32/9))), floor(-(1/3)*3)*sqrt(2)) is run
        // again with its floors taken of their arguments' exact values, the rest in decimals.
        const bool exactlyShown = shownExactly(engine, exact, computed, shown);
        if (!exactlyShown && withExactFloors(engine, text, decided)) return runTypedPrint(engine, decided, callName);
        print.answer.kind = GuardedAnswer::Shown;
        print.answer.shown = exactlyShown ? std::move(shown) : std::move(computed);
    }
    return print;
}

std::string_view typedPrintValue(const TypedPrint &print) {
    if (print.answer.kind == GuardedAnswer::Shown)
        return shownWhole(print.answer.shown.size(), VM_PRINT_WHOLE_MAX, vm_printed_length()) ? print.answer.shown
                                                                                                : std::string_view();
    const std::string &text = vm_printed_text();
    return shownWhole(text.size(), VM_PRINT_WHOLE_MAX, vm_printed_length()) ? text : std::string_view();
}

void writeTypedPrint(std::stringstream &out, const TypedPrint &print, std::string_view tail) {
    // The value is the long part of the answer: written into the stream's own growth it could
    // take twice its room, so the whole answer is put together once, in exactly its room.
    const std::string &notes = vm_run_notes();
    const std::string_view before = out.view();
    const bool withNotes = print.answer.kind != GuardedAnswer::Shown;
    std::string cut;
    const std::string *value = &cut;
    if (print.answer.kind != GuardedAnswer::Shown) {
        const std::string &text = vm_printed_text();
        const size_t front = before.size() + notes.size();
        if (shownWhole(text.size(), VM_PRINT_WHOLE_MAX, vm_printed_length()) &&
            text.capacity() >= front + text.size() + tail.size()) {
            // The printed text is taken over, its room holding what comes before it and the
            // tail: a long answer's text is not copied once more (a fresh copy of its length in
            // a fresh process).
            std::string answer = vm_take_printed_text();
            std::string head(before);
            head += notes;  // what the natives wrote on the way comes first
            answer.insert(0, head);
            answer += tail;
            out.str(std::move(answer));
            out.seekp(0, std::ios::end);
            return;
        }
        if (shownWhole(text.size(), VM_PRINT_WHOLE_MAX, vm_printed_length())) value = &text;
        else cut = wholeOrCut(text, VM_PRINT_WHOLE_MAX, vm_printed_length());
    } else {
        // A value past the machine's limit is held only in part, and shown so.
        const std::string &shown = print.answer.shown;
        cut = wholeOrCut(shown, VM_PRINT_WHOLE_MAX, std::max(vm_printed_length(), shown.size()));
    }
    std::string answer;
    answer.reserve(before.size() + (withNotes ? notes.size() : 0) + value->size() + tail.size());
    answer += before;
    if (withNotes) answer += notes; // what the natives wrote on the way comes first
    answer += *value;
    answer += tail;
    out.str(std::move(answer));
    out.seekp(0, std::ios::end);
}
