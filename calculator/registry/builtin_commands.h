// The built-in functions of the command language, one row a command: its name, its handler,
// its formal parameters and help text, and whether the script language answers it first.
// The rows live in their families' files (handlers/families.h); the registry, the name list and
// the dispatch are all taken from them, so a new command is one new row.
#pragma once

#include <initializer_list>
#include <span>

class Calculator;

// A handler empties the Calculator's output, cuts its arguments from the command text (a few
// from the typed line), and writes its whole answer, prompt included, into the output.
using CommandHandler = void (*)(Calculator &);

// A command whose name the script language binds as a native of its own: while the precision
// allows, that native answers the typed call, as the command would, before the handler is
// reached. The native is the script language's (its table binds it whether or not a calculator
// runs), so the row says only that the two are paired; the dispatch tests hold both tables to it.
enum class ScriptTwin : bool { None, Native };

struct BuiltinCommand {
    const char *name;
    CommandHandler handler;
    // Display texts: one name may hold commas or brackets ("n1,n2,...,nk"). A function that
    // takes no argument has one parameter with an empty name, so its signature reads "pi()".
    std::initializer_list<const char *> parameters;
    const char *help; // UTF-8
    ScriptTwin twin = ScriptTwin::None;
};

// The 128 commands of every family, by name without regard to case (names that differ only in
// case by their bytes: "Farey" before "farey").
std::span<const BuiltinCommand> builtin_commands();
