// Transcripts of the command handlers: typed lines and the exact text the terminal shows.
// The script's functions of the commands' names are unbound meanwhile, so that no script
// answers a call first and every line reaches its handler; rows that need another precision
// set it in the line before.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "calculator_test_support.h"
#include "kscript.h"
#include "registry/builtin_commands.h"
#include "session/script_machine.h"

// While it lives, the script machine's function of each command's name is nil: a typed call
// meets the command's handler, as the interpreter meets it when the script cannot answer. The
// machine starts anew afterwards, its functions bound again.
class HandlerRoad {
  public:
    explicit HandlerRoad(Calculator &calculator) {
        for (const BuiltinCommand &c : builtin_commands()) {
            const std::string name = c.name;
            if (runScriptSource(&calculator.core, ("print " + name + ";").c_str()) != VM_OK ||
                std::string(vm_print_result_text()) != "<native fn>")
                continue;
            EXPECT_EQ(runScriptSource(&calculator.core, ("var " + name + " = nil;").c_str()), VM_OK) << name;
        }
    }
    ~HandlerRoad() { restartScriptMachine(); }
    HandlerRoad(const HandlerRoad &) = delete;
    HandlerRoad &operator=(const HandlerRoad &) = delete;
};

namespace handler_texts {

inline const std::string closing = "\n\n" + texts::rule + "\n\n" + texts::prompt;
inline std::string answer(const std::string &value) { return "out> " + value + closing; }
inline std::string hint(const std::string &text) { return "hint> " + text + closing; }
inline const std::string shapeHint = hint("the input is wrong.");
inline const std::string unclosed = hint("the input is wrong (missing ')' or mismatched parentheses).");

} // namespace handler_texts

// The precision of the handlers' transcripts (their answers say it in places).
constexpr int32_t kHandlerPrecision = 1001;

// Types each row's line at kHandlerPrecision (set again before every row) on the handlers' road
// and compares what is shown. Gives what the lines printed on the standard output besides.
inline std::string expectHandlerTranscript(Calculator &calculator, const std::vector<TranscriptRow> &rows) {
    const HandlerRoad road(calculator);
    std::string printed;
    for (const TranscriptRow &row : rows) {
        calculator.core.setPrecision(kHandlerPrecision);
        printed += captureStdout([&] { processInputLine(row.typed, calculator); });
        EXPECT_EQ(shownText(calculator), row.shown) << "typed: \"" << row.typed << "\"";
    }
    return printed;
}

// The Collatz commands append their orbits to files in the working folder: a folder of the
// test's own, so that no run leaves them in the tree it was started from.
class InScratchFolder {
  public:
    InScratchFolder() : saved_(std::filesystem::current_path()) {
        folder_ = std::filesystem::temp_directory_path() / ("kavlo-collatz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    ~InScratchFolder() {
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(folder_);
    }

  private:
    std::filesystem::path saved_, folder_;
};
