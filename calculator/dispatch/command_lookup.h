// The built-in command of a typed name, found by the name's dispatch key and then its text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "registry/builtin_commands.h"

// A command under its dispatch key; a table of them is sorted by key.
struct KeyedCommand {
    uint64_t key;
    const BuiltinCommand *command;
};

// Among the rows of `byKey` that carry the key of `name`, the one whose name is `name` byte for
// byte: two texts may share a key (a name cut at a NUL byte shares the key of its start), and
// a shared key must never call another command. Null when no row is that name.
const BuiltinCommand *find_keyed_command(std::span<const KeyedCommand> byKey, std::string_view name);

// The built-in command of exactly that name, case and all; null for every other name (the name
// of a plugin module among them).
const BuiltinCommand *find_builtin_command(std::string_view name);

// Whether the text holds a call name(...) (a letter first: 2nextprime(5) is a product).
bool holdsCall(const std::string &text);
