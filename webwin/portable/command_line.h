// What the bridge hands to the programs it starts. A program is started with an argument vector,
// never through a command interpreter (its line is quoted by commandLine of browser_command.h),
// and texts that come from a request are refused when they could change that splitting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace webwin {

// A text a request hands to a started program: no quote and no control character (C0 or DEL).
bool plainArgument(std::string_view text);

// "NAME=value" entries with `overrides` in place of the entries of the same names (names
// compared without case, as Windows does); the others keep their order.
std::vector<std::string> withVariables(const std::vector<std::string> &environment,
                                       const std::vector<std::pair<std::string, std::string>> &overrides);

// How a served script runs under a JavaScript runtime.
struct RuntimeCommand {
    std::string program;                                       // looked up on the search path
    std::vector<std::string> arguments;                        // after the program's name
    std::vector<std::pair<std::string, std::string>> variables;  // set for the runtime only
};

// The runtime's version check (its presence test); nothing for an id that is not a runtime.
std::optional<RuntimeCommand> runtimePresenceCommand(uint64_t runtime);
// The runtime's run of a script file with the request's query (empty when it had none);
// nothing for an id that is not a runtime or when the path or query is not a plain argument.
std::optional<RuntimeCommand> runtimeScriptCommand(uint64_t runtime, std::string_view script, std::string_view query);

}  // namespace webwin
