// fuzz-links: webwin_portable
// Command lines of started programs and the texts of the process search: whatever a request or
// the system hands over, an argument comes back whole from the C runtime's splitting, a text
// refused for a request holds a quote or control character, and a process list is read safely.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "portable/browser_command.h"
#include "portable/command_line.h"
#include "portable/native_texts.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// The C runtime's splitting of the arguments after the program's name: blanks separate outside
// quotes; 2n backslashes and a quote give n backslashes and open or close the quotes; 2n+1
// backslashes and a quote give n backslashes and a quote; other backslashes stay.
std::vector<std::string> split(std::string_view line) {
    std::vector<std::string> arguments;
    size_t at = 0;
    while (true) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (at == line.size()) return arguments;
        std::string argument;
        bool quoted = false;
        while (at < line.size() && (quoted || (line[at] != ' ' && line[at] != '\t'))) {
            size_t backslashes = 0;
            while (at < line.size() && line[at] == '\\') {
                ++backslashes;
                ++at;
            }
            if (at < line.size() && line[at] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument.push_back('"');
                } else {
                    quoted = !quoted;
                }
                ++at;
            } else {
                argument.append(backslashes, '\\');
                if (at < line.size() && (quoted || (line[at] != ' ' && line[at] != '\t'))) argument.push_back(line[at++]);
            }
        }
        arguments.push_back(argument);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string input(reinterpret_cast<const char *>(data), size);
    if (input.find('\0') == std::string::npos) {
        const std::vector<std::string> arguments = {"C:\\root\\app.js", input, "tail\\"};
        const std::string program = "\"C:\\node.exe\" ";
        const auto line = webwin::commandLine("C:\\node.exe", arguments);
        // quoting at most doubles a text: shorter inputs always fit in a line
        require(line.has_value() || input.size() > webwin::kMaxCommandLine / 2 - 64);
        if (line) {
            require(line->compare(0, program.size(), program) == 0);
            require(split(std::string_view(*line).substr(program.size())) == arguments);
        }
    }
    bool special = false;
    for (const char ch : input) {
        const auto c = static_cast<unsigned char>(ch);
        special = special || c == '"' || c < 0x20 || c == 0x7F;
    }
    require(webwin::plainArgument(input) == !special);
    const auto command = webwin::runtimeScriptCommand(2 /* node */, "/root/app.js", input);
    require(command.has_value() == !special);
    const size_t half = size / 2;
    (void)webwin::pidFromProcessList(std::string_view(input).substr(0, half), std::string_view(input).substr(half));
    (void)webwin::pidFromProcessList(input, "http://localhost:4040");
    return 0;
}
