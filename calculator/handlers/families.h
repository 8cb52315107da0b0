// The command tables, one a family of commands. Each family file (handlers/<family>_commands.cpp)
// defines its table: one row a command, its handler beside its name, parameters and help.
// registry/builtin_commands.cpp gathers them; every built-in name is in exactly one.
#pragma once

#include <array>
#include <span>

#include "registry/builtin_commands.h"

using CommandFamily = std::span<const BuiltinCommand> (*)();

std::span<const BuiltinCommand> conversion_command_table();          // number bases, digits, rounding
std::span<const BuiltinCommand> elementary_command_table();          // sqrt, roots, trigonometry, ln, exp
std::span<const BuiltinCommand> settings_command_table();            // settings, variables, listings, help
std::span<const BuiltinCommand> plugin_command_table();              // load, free and list plugins
std::span<const BuiltinCommand> game24_command_table();              // eq24, suo, suo24
std::span<const BuiltinCommand> divisibility_command_table();        // gcd, lcm and their kin
std::span<const BuiltinCommand> primality_command_table();           // primality tests, prime search
std::span<const BuiltinCommand> prime_table_command_table();         // the prime table and listings
std::span<const BuiltinCommand> factorisation_command_table();       // factors, arithmetic functions
std::span<const BuiltinCommand> symbol_command_table();              // Legendre, Jacobi, p-adic
std::span<const BuiltinCommand> factorial_command_table();           // factorials, binomials, reversal
std::span<const BuiltinCommand> sequence_command_table();            // sequences
std::span<const BuiltinCommand> integer_search_command_table();      // power-sum searches, subsets
std::span<const BuiltinCommand> diophantine_command_table();         // linear equations in integers
std::span<const BuiltinCommand> polynomial_command_table();          // polynomials in one variable
std::span<const BuiltinCommand> polynomial_variable_command_table(); // symbol, several-variable items
std::span<const BuiltinCommand> series_command_table();              // series and sums
std::span<const BuiltinCommand> calculus_command_table();            // limits, derivatives, postfix
std::span<const BuiltinCommand> solve_command_table();               // solve
std::span<const BuiltinCommand> matrix_command_table();              // transpose, rank, inv, det, QR
std::span<const BuiltinCommand> transform_command_table();           // transform
std::span<const BuiltinCommand> elementary_matrix_command_table();   // E, DetExpansion, CofactorMatrix

constexpr std::array<CommandFamily, 22> kCommandFamilies = {
    conversion_command_table,     elementary_command_table,
    settings_command_table,       plugin_command_table,
    game24_command_table,         divisibility_command_table,
    primality_command_table,      prime_table_command_table,
    factorisation_command_table,  symbol_command_table,
    factorial_command_table,      sequence_command_table,
    integer_search_command_table, diophantine_command_table,
    polynomial_command_table,     polynomial_variable_command_table,
    series_command_table,         calculus_command_table,
    solve_command_table,          matrix_command_table,
    transform_command_table,      elementary_matrix_command_table,
};
