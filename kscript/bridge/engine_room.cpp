#include "bridge/engine_room.h"

#include "memory.h"

namespace {

// Bytes the engine holds at once per digit of its operands and answer, as measured with some
// margin: a sum of decimals near 3; a product, quotient or gcd of long integers from 12 to 19; a
// sum of long fractions near 34.
constexpr size_t BYTES_PER_DIGIT[] = {8, 24, 40};

size_t saturated_sum(size_t a, size_t b) {
    return a > SIZE_MAX - b ? SIZE_MAX : a + b;
}

// The bytes a call of the engine holds at once, for operands of `operandDigits` characters and
// an answer of about `answerDigits`.
size_t engine_work_bytes(EngineWork work, size_t operandDigits, size_t answerDigits) {
    const size_t perDigit = BYTES_PER_DIGIT[static_cast<size_t>(work)];
    const size_t digits = saturated_sum(operandDigits, answerDigits);
    return digits > SIZE_MAX / perDigit ? SIZE_MAX : digits * perDigit;
}

} // namespace

void engine_room(EngineWork work, size_t operandDigits, size_t answerDigits, size_t heldBytes) {
    if (!mem_can_hold(saturated_sum(engine_work_bytes(work, operandDigits, answerDigits), heldBytes)))
        mem_out_of_memory();
}
