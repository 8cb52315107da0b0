/*
 * Builds once a table of the built-in commands sorted by the key fnv1a_hash64 gives for their
 * names, and finds a name by binary search on that key, then by comparing names among the rows
 * that share it.
 */
#include "dispatch/command_lookup.h"

#include <algorithm>
#include <vector>

#include "dispatch/dispatch_key.h"

namespace {

bool keyBefore(const KeyedCommand &a, const KeyedCommand &b) { return a.key < b.key; }

std::vector<KeyedCommand> keyedBuiltinCommands() {
    std::vector<KeyedCommand> byKey;
    for (const BuiltinCommand &command : builtin_commands()) byKey.push_back({fnv1a_hash64(command.name), &command});
    // A stable sort keeps registry order within a shared key, so the first row whose name matches
    // wins.
    std::stable_sort(byKey.begin(), byKey.end(), keyBefore);
    return byKey;
}

} // namespace

const BuiltinCommand *find_keyed_command(std::span<const KeyedCommand> byKey, std::string_view name) {
    const KeyedCommand probe{fnv1a_hash64(name), nullptr};
    const auto [first, last] = std::equal_range(byKey.begin(), byKey.end(), probe, keyBefore);
    for (auto it = first; it != last; ++it)
        if (std::string_view(it->command->name) == name) return it->command;
    return nullptr;
}

const BuiltinCommand *find_builtin_command(std::string_view name) {
    static const std::vector<KeyedCommand> byKey = keyedBuiltinCommands();
    return find_keyed_command(byKey, name);
}
