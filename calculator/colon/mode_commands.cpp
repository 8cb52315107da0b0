// ":mode" (the calculation mode: bits of the engine's mode word) and ":expand".
#include <array>
#include <string>

#include "colon/colon_commands.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/texts.h"
#include "kscript.h"
#include "matrix/matrix.h"

namespace {

// Compared exactly, so "On" and "Off" are no switch words for :mode, though they are for :expand.
const std::array<const char *, 3> kOnWords = {"on", "ON", "1"};
const std::array<const char *, 3> kOffWords = {"off", "OFF", "0"};
const std::array<const char *, 4> kExpandOnWords = {"on", "ON", "On", "1"};
const std::array<const char *, 4> kExpandOffWords = {"off", "OFF", "Off", "0"};

// Each C string is compared against `word` as a std::string; N comes from the array type.
template <size_t N> bool isOneOf(const std::string &word, const std::array<const char *, N> &words) {
    for (const char *w : words)
        if (word == w) return true;
    return false;
}

constexpr char kFractionText[] = "Switch into fraction calculating mode.\ne.g., 1/2+1/3 will return 5/6";
constexpr char kNumericalText[] = "Switch into numerical calculating mode.\ne.g., 1/2+1/3 will return 0.83333333";

// A mode switched by one bit. "on" sets the bit, except for numerical, whose "on" clears
// the fraction bit; the text tells what the bit now is.
struct ModeSwitch {
    const char *name;
    int32_t bit;
    bool onSets;
    const char *setText;     // null: nothing written
    const char *clearedText;
};

// fraction and numerical share kFractionBit with opposite onSets, and kscript shares kCmdBit with
// cmd. A null setText is what switchMode takes as the kscript entry.
const ModeSwitch kModeSwitches[] = {
    {"fraction", kFractionBit, true, kFractionText, kNumericalText},
    {"numerical", kFractionBit, false, kFractionText, kNumericalText},
    {"polyn", kPolynBit, true, "Switch into polynomial mode.", "Exit polynomial mode."},
    {"complex", kComplexBit, true, "Switch into complex mode.", "Exit complex mode."},
    {"cmd", kCmdBit, true, "Switch into cmd mode.", "Exit cmd mode."},
    {"paint", kPaintBit, true, "Switch into paint mode.", "Exit paint mode."},
    {"kscript", kCmdBit, true, nullptr, "Exit kscript mode."},
};

constexpr char kModeSyntax[] =
    "Syntax:\n\t:mode=numerical\n\t:mode=fraction\n\t:mode=polyn\n\t:mode=complex\n\t:mode=cmd\nor\n\t:mode\n\t\t"
    "This will print the current calculating mode.\n"
    "Also you can type:\n\t:mode numerical\n\t:mode numerical=on\n\t:mode numerical=off"
    "\n\tHere the input `on`, `ON` and `1` are equivalent, and the input `off`, `OFF` and `0` are equivalent."
    "\n\tTry `:mode  polyn = on`\n"
    "\n\n\tType `:mode kscript` will switch in the kscript program mode.\n";

// A word missing from the table, such as 6 or one with the paint bit, is written as its number
// after the lowercase "calculating mode:".
void reportMode(std::ostream &out, int32_t word) {
    static const struct {
        int32_t word;
        const char *text;
    } kNames[] = {
        {0, "numerical"},        {1, "fraction"},           {2, "polyn & numerical"}, {3, "polyn & fraction"},
        {4, "complex & numerical"}, {5, "complex & fraction"}, {8, "cmd (command)"},
    };
    for (const auto &name : kNames)
        if (name.word == word) {
            out << "Calculating mode: " << name.text << "\n";
            return;
        }
    out << "calculating mode: " << word << "\n";
}

void setMode(Calculator &calculator, int32_t word) {
    calculator.core.setMode(word);
}

// ":mode kscript=FILE": the file runs in a fresh script machine; the runner leaves the machine
// ready for the interpreter's next script attempt. What the run printed and reported is the
// answer; a failing script is said here too and the session goes on.
void runScriptFileOf(Calculator &calculator, const std::string &path) {
    std::string printed;
    // c_str() would end the path at a NUL byte, so such a path is never run and counts as
    // unreadable.
    int status = path.find('\0') == std::string::npos ? runScriptFile(&calculator.core, path.c_str(), printed)
                                                       : int(SCRIPT_FILE_UNREADABLE);
    calculator.output << printed;
    switch (status) {
    case SCRIPT_FILE_COMPILE_ERROR:
        calculator.output << "error> The script " << path << " did not compile.\n";
        break;
    case SCRIPT_FILE_RUNTIME_ERROR:
        calculator.output << "error> The script " << path << " stopped with a runtime error.\n";
        break;
    case SCRIPT_FILE_UNREADABLE:
        calculator.output << "error> The script " << path << " could not be read.\n";
        break;
    // Any other status adds nothing to what the script printed.
    default:
        break;
    }
}

void switchMode(Calculator &calculator, const ModeSwitch &mode, const std::string &value) {
    // modeName changes even when the value is neither an on nor an off word.
    calculator.modeName = mode.name;
    int32_t word = calculator.core.getMode();
    const bool on = isOneOf(value, kOnWords), off = isOneOf(value, kOffWords);
    const bool isKscript = mode.setText == nullptr;
    if (on || off) {
        // For ":mode numerical=on", on is true and onSets false, so set is false: the fraction bit
        // is cleared and the numerical text is written. With "off", set is true, the bit is set
        // and the fraction text is written.
        bool set = on == mode.onSets;
        word = set ? word | mode.bit : word & ~mode.bit;
        const char *text = set ? mode.setText : mode.clearedText;
        // For kscript the set text is null, so ":mode kscript", whose value the classifier makes
        // "on", sets the cmd bit silently.
        if (text != nullptr) calculator.output << text << "\n";
        setMode(calculator, word);
    } else if (isKscript) {
        // The cmd bit is set before the script runs, and the value is taken as the script's path.
        setMode(calculator, word | mode.bit);
        runScriptFileOf(calculator, value);
    } else {
        // An unknown value writes the current word back unchanged.
        setMode(calculator, word);
    }
}

} // namespace

ColonOutcome modeCommand(Calculator &calculator, const InputStatement &statement) {
    const std::string &arg = statement.arg;
    const ModeSwitch *mode = nullptr;
    // There is no break, so a later entry of the same name would win; the names are distinct, so
    // at most one matches.
    for (const ModeSwitch &m : kModeSwitches)
        if (arg == m.name) mode = &m;
    if (mode != nullptr) {
        switchMode(calculator, *mode, statement.value);
    } else if (arg == "LP" || arg == "LinearProgram") {
        // LP only records the mode name and leaves the mode word alone.
        calculator.modeName = "LP";
    } else if (arg.empty()) {
        reportMode(calculator.output, calculator.core.getMode());
    } else {
        calculator.output << kModeSyntax;
    }
    calculator.output << "\n" << kPrompt;
    return ColonOutcome::endBatch(kLineDone);
}

ColonOutcome expandCommand(Calculator &calculator, const InputStatement &statement) {
    const std::string &word = statement.arg;
    std::ostream &out = calculator.output;
    if (isOneOf(word, kExpandOnWords)) {
        calculator.core.setExpand(1);
        out << "Expand on. In fraction calculation mode,\n"
            << "e.g., (a+b)*(c+d) will return a*c+a*d+b*c+b*d.\n";
    } else if (isOneOf(word, kExpandOffWords)) {
        calculator.core.setExpand(0);
        out << "Expand Off.\n"
            << "e.g., (a+b)*(c+d) will return (a+b)*(c+d).\n";
    } else if (word.empty()) {
        // Zero reads as off; any other value reads as on.
        out << (calculator.core.getExpand() == 0 ? "Expand : Off" : "Expand : On") << "\n";
    } else {
        out << "Syntax:\n:expand=on\nor\n:expand=off\nor:expand\n\tThis will print the current expand setting.\n";
    }
    out << "\n" << kPrompt;
    return ColonOutcome::endBatch(kLineDone);
}
