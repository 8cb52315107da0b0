// The rows of every family gathered into one list, the one all the others derive from.
#include "registry/builtin_commands.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "handlers/families.h"

namespace {

// Names are ordered by their lowercased characters, and names equal in that order fall back to
// byte order, so "Farey" ('F' before 'f') sorts before "farey" and the order stays strict.
bool beforeWithoutCase(const BuiltinCommand &a, const BuiltinCommand &b) {
    const std::string_view x(a.name), y(b.name);
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    const bool less = std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                                   [&](char p, char q) { return lower(p) < lower(q); });
    const bool more = std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(),
                                                   [&](char p, char q) { return lower(p) < lower(q); });
    return less || (!more && x < y);
}

// Rows are appended family by family in kCommandFamilies order and then sorted, so the result does
// not depend on that order.
std::vector<BuiltinCommand> gatherCommands() {
    std::vector<BuiltinCommand> commands;
    for (CommandFamily family : kCommandFamilies) {
        const std::span<const BuiltinCommand> rows = family();
        commands.insert(commands.end(), rows.begin(), rows.end());
    }
    std::sort(commands.begin(), commands.end(), beforeWithoutCase);
    return commands;
}

} // namespace

std::span<const BuiltinCommand> builtin_commands() {
    // The vector is built once, on the first call; the returned span views this static vector, so
    // it stays valid for the rest of the program.
    static const std::vector<BuiltinCommand> commands = gatherCommands();
    return commands;
}
