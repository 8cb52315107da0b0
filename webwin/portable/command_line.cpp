/*
 * Builds the argument vectors and variables for the JavaScript runtimes the bridge starts. A
 * static table, indexed by runtime id, holds for each runtime its program, its version-check
 * arguments, the arguments placed before a script path, and its variables. runtimeEntry maps an id
 * to a row, and both command builders copy from that row.
 */
#include "command_line.h"

#include <algorithm>
#include <cctype>

namespace webwin {
namespace {

struct RuntimeEntry {
    const char *program;
    std::vector<std::string> presence;
    std::vector<std::string> before_script;
    std::vector<std::pair<std::string, std::string>> variables;
};

// Indexed by runtime id (0: none).
const std::vector<RuntimeEntry> &runtimes() {
    // Built once on first use. Row 0 is an empty placeholder, so each runtime id equals its
    // position in the table, and runtimeEntry turns id 0 away.
    static const std::vector<RuntimeEntry> table = {
        {nullptr, {}, {}, {}},
        {"deno",
         {"--version"},
         {"run", "--quiet", "--allow-read", "--allow-write", "--allow-net", "--allow-env", "--allow-ffi"},
         {{"NO_COLOR", "1"}, {"DENO_NO_UPDATE_CHECK", "1"}}},
        {"node", {"-v"}, {}, {}},
        {"bun", {"-v"}, {}, {}},
    };
    return table;
}

const RuntimeEntry *runtimeEntry(uint64_t runtime) {
    if (runtime == 0 || runtime >= runtimes().size()) return nullptr;
    return &runtimes()[runtime];
}

// Each byte goes through unsigned char before toupper, so bytes above 0x7F are never passed as
// negative values.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The search for "=" starts after the first character, so "=C:=C:\dir" gives the name "=C:". An
// entry without any "=" is all name.
std::string_view variableName(std::string_view entry) {
    // Windows keeps entries such as "=C:=C:\\dir" whose name begins with "="
    const size_t equals = entry.find('=', 1);
    return entry.substr(0, equals == std::string_view::npos ? entry.size() : equals);
}

}  // namespace

bool plainArgument(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c == '"' || c < 0x20 || c == 0x7F;
    });
}

std::vector<std::string> withVariables(const std::vector<std::string> &environment,
                                       const std::vector<std::pair<std::string, std::string>> &overrides) {
    std::vector<std::string> result;
    for (const std::string &entry : environment) {
        const std::string_view name = variableName(entry);
        // An override of the same name drops the entry, so "no_color=0" goes when NO_COLOR is
        // overridden. All overrides are then appended in their own order.
        const bool replaced = std::any_of(overrides.begin(), overrides.end(),
                                          [&](const auto &variable) { return sameName(variable.first, name); });
        if (!replaced) result.push_back(entry);
    }
    for (const auto &[name, value] : overrides) result.push_back(name + "=" + value);
    return result;
}

std::optional<RuntimeCommand> runtimePresenceCommand(uint64_t runtime) {
    const RuntimeEntry *entry = runtimeEntry(runtime);
    if (entry == nullptr) return std::nullopt;
    return RuntimeCommand{entry->program, entry->presence, {}};
}

std::optional<RuntimeCommand> runtimeScriptCommand(uint64_t runtime, std::string_view script, std::string_view query) {
    const RuntimeEntry *entry = runtimeEntry(runtime);
    // The script path may not be empty, but an empty query passes and becomes an empty last
    // argument. For deno this gives "run --quiet ... <script> <query>".
    if (entry == nullptr || script.empty() || !plainArgument(script) || !plainArgument(query)) return std::nullopt;
    RuntimeCommand command{entry->program, entry->before_script, entry->variables};
    command.arguments.emplace_back(script);
    command.arguments.emplace_back(query);
    return command;
}

}  // namespace webwin
