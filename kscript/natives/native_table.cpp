#include "natives/natives.h"

#include <array>

#include "natives/native_functions.h"

namespace {

// In the order in which they are bound. A native named as a command of the calculator answers
// that command's typed calls first; the command's row says it has this twin, and the calculator's
// dispatch tests hold the two tables to each other.
constexpr std::array<NativeDefinition, 35> NATIVES = {{
    {"clock", native_clock},
    {"length", native_length, true},
    {"ith_char", native_ith_char, true},
    {"avg", native_avg},
    {"setprecision", native_setprecision},
    {"setmode", native_setmode},
    {"sqrt", native_sqrt},
    {"sqrtn", native_sqrtn},
    {"floor", native_floor},
    {"ceil", native_ceil},
    {"round", native_round},
    {"tau", native_tau},
    {"biggest_factor", native_biggest_factor},
    {"multiplicativeOrder", native_multiplicativeOrder},
    {"gcd", native_gcd},
    {"gcd2", native_gcd2},
    {"isprime", native_isprime},
    {"binom", native_binom},
    {"factorial", native_factorial},
    {"sin", native_sin},
    {"cos", native_cos},
    {"tan", native_tan},
    {"cot", native_cot},
    {"EulerVarphi", native_EulerVarphi},
    {"Shorten", native_Shorten, true},
    {"truncate", native_truncate, true},
    {"ln", native_ln},
    {"log", native_log},
    {"exp", native_exp},
    {"pi", native_pi},
    {"ispseudoprime", native_ispseudoprime},
    {"Primes", native_Primes},
    {"size", native_size, true},
    {"append", native_append, true},
    {"delete", native_delete, true},
}};

} // namespace

std::span<const NativeDefinition> script_natives() {
    return NATIVES;
}
