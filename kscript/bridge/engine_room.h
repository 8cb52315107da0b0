// The engine computes on the script's behalf outside the machine's own memory: its copies of the
// texts, their limbs, the transforms of a long product and its answer text. A call whose digits
// would not fit under the machine's limit beside what the machine holds is refused before the
// engine starts, as an allocation of the machine would be (the run ends with "Out of memory."),
// so that a number squared again and again stops at the limit rather than taking the system's
// memory.
#pragma once

#include <cstddef>
#include <cstdint>

enum class EngineWork : uint8_t {
    LINEAR,   // sums, differences, comparisons, rounding: a few copies of the digits
    PRODUCT,  // products, quotients, powers, roots, gcds: limbs and transforms
    FRACTION, // fraction arithmetic: several products and a gcd of the parts
};

// Refuses (throws ScriptOutOfMemory) a call whose work, beside `heldBytes` that the engine keeps
// for the script between calls, does not fit under the machine's limit, after a collection if
// need be: the strings that the operands point into must be reachable.
void engine_room(EngineWork work, size_t operandDigits, size_t answerDigits, size_t heldBytes = 0);
