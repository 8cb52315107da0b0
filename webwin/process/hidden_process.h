// Programs the bridge starts without any console window: a program found on the search path
// with an argument vector (no command interpreter in between), or, for the system's own
// commands, a whole command line. Output (standard output and error together) is read while
// the program runs, up to a time limit after which the program is ended.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace webwin {

inline constexpr unsigned kQuickCommandMs = 1500;   // commands expected to end at once
inline constexpr size_t kMaxProcessOutput = 64000000;  // the bridge's bound for any text

struct ProcessRun {
    bool started = false;   // the program was found and started
    bool finished = false;  // it ended within the time limit (else it was ended)
    int exit_code = -1;
    std::string output;     // what it wrote (at most kMaxProcessOutput bytes)
    bool succeeded() const { return finished && exit_code == 0; }
};

// `program` (a name looked up on PATH, or a path) with its arguments, each handed over as one
// argument; `variables` are set for the program only. With `capture` its output is collected.
ProcessRun runProgram(const std::string &program, const std::vector<std::string> &arguments,
                      const std::vector<std::pair<std::string, std::string>> &variables, bool capture,
                      unsigned milliseconds);

// A whole Windows command line, for the commands of the system (wmic, PowerShell): only texts of
// the bridge itself may go into it. 0 when it ended with exit code 0 within the time, else -1;
// `output` gets what it wrote either way. Elsewhere than Windows: -1.
int runCommandLineCapture(const std::string &line, std::string &output, unsigned milliseconds);

}  // namespace webwin
