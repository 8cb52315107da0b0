/*
 * Prints a readable listing of a chunk's bytecode to a given stream, one line per instruction.
 * disassemble_chunk steps through offsets from 0. disassemble_instruction prints each offset and
 * its source line, or "|" when the line repeats. It then sorts the opcode by operand layout with
 * form_of, checks that the operands lie inside the chunk, and passes it to a printer for that
 * form, which returns the next offset. Constants are printed only when their index is inside the
 * constant array.
 */
#include "disassembler.h"

#include <cstdio>

#include "object.h"

namespace {

// The forms index OPERAND_BYTES, so their order must match that array's entries.
enum InstructionForm { FORM_SIMPLE, FORM_BYTE, FORM_CONSTANT, FORM_INVOKE, FORM_JUMP, FORM_CLOSURE };

// Any opcode not listed is taken to have no operands.
constexpr InstructionForm form_of(uint8_t opcode) {
    switch (opcode) {
    case OP_GET_LOCAL:
    case OP_SET_LOCAL:
    case OP_GET_UPVALUE:
    case OP_SET_UPVALUE:
    case OP_CALL:
    case OP_LIST_INIT:
        return FORM_BYTE;
    case OP_CONSTANT:
    case OP_GET_GLOBAL:
    case OP_DEFINE_GLOBAL:
    case OP_SET_GLOBAL:
    case OP_GET_PROPERTY:
    case OP_SET_PROPERTY:
    case OP_GET_SUPER:
    case OP_CLASS:
    case OP_METHOD:
        return FORM_CONSTANT;
    case OP_INVOKE:
    case OP_SUPER_INVOKE:
        return FORM_INVOKE;
    case OP_JUMP:
    case OP_JUMP_IF_FALSE:
    case OP_LOOP:
        return FORM_JUMP;
    case OP_CLOSURE:
        return FORM_CLOSURE;
    default:
        return FORM_SIMPLE;
    }
}

// Operand bytes that follow the opcode, not counting the upvalue pairs of a closure.
constexpr int OPERAND_BYTES[] = {0, 1, 1, 2, 2, 1};

// A constant is printed only when the chunk has it: a listing must not read past the array.
void print_constant_value(FILE *out, const Chunk *chunk, int index) {
    if (index < chunk->constants.count) value_print_stream(out, chunk->constants.values[index]);
}

int constant_instruction(FILE *out, const char *name, const Chunk *chunk, int offset) {
    uint8_t constant = chunk->code[offset + 1];
    std::fprintf(out, "%-16s %4d '", name, constant);
    print_constant_value(out, chunk, constant);
    std::fprintf(out, "'\n");
    return offset + 2;
}

int invoke_instruction(FILE *out, const char *name, const Chunk *chunk, int offset) {
    uint8_t constant = chunk->code[offset + 1];
    uint8_t argCount = chunk->code[offset + 2];
    std::fprintf(out, "%-16s (%d args) %4d '", name, argCount, constant);
    print_constant_value(out, chunk, constant);
    std::fprintf(out, "'\n");
    return offset + 3;
}

int byte_instruction(FILE *out, const char *name, const Chunk *chunk, int offset) {
    std::fprintf(out, "%-16s %4d\n", name, chunk->code[offset + 1]);
    return offset + 2;
}

int jump_instruction(FILE *out, const char *name, int sign, const Chunk *chunk, int offset) {
    // The jump is a 16-bit big-endian operand measured from the end of the 3-byte instruction. At
    // offset 10 with bytes 0 and 5, a forward jump prints 18 and OP_LOOP prints 8.
    int jump = (chunk->code[offset + 1] << 8) | chunk->code[offset + 2];
    std::fprintf(out, "%-16s %4d -> %d\n", name, offset, offset + 3 + sign * jump);
    return offset + 3;
}

int closure_instruction(FILE *out, const char *name, const Chunk *chunk, int offset) {
    uint8_t constant = chunk->code[offset + 1];
    offset += 2;
    std::fprintf(out, "%-16s %4d ", name, constant);
    print_constant_value(out, chunk, constant);
    std::fprintf(out, "\n");
    // Without a function constant the upvalue count is unknown, so no pairs are printed and
    // listing resumes right after the constant operand.
    if (constant >= chunk->constants.count ||
        !is_object_kind(chunk->constants.values[constant], OBJ_FUNCTION))
        return offset;
    FunctionObject *function = value_as_function(chunk->constants.values[constant]);
    // Each captured variable is an isLocal byte followed by an index byte. The loop stops early
    // when a pair would run past the chunk's end.
    for (int j = 0; j < function->upvalueCount && offset + 1 < chunk->count; ++j) {
        int isLocal = chunk->code[offset];
        int index = chunk->code[offset + 1];
        std::fprintf(out, "%04d      |                     %s %d\n", offset, isLocal ? "local" : "upvalue", index);
        offset += 2;
    }
    return offset;
}

} // namespace

void disassemble_chunk(FILE *out, const Chunk *chunk, const char *name) {
    std::fprintf(out, "== %s ==\n", name);
    for (int offset = 0; offset < chunk->count;) offset = disassemble_instruction(out, chunk, offset);
}

int disassemble_instruction(FILE *out, const Chunk *chunk, int offset) {
    std::fprintf(out, "%04d ", offset);
    // lines runs parallel to code, one entry per byte.
    if (offset > 0 && chunk->lines[offset] == chunk->lines[offset - 1]) {
        std::fprintf(out, "   | ");
    } else {
        std::fprintf(out, "%4d ", chunk->lines[offset]);
    }
    uint8_t opcode = chunk->code[offset];
    const char *name = opcode_name(opcode);
    // An unknown opcode advances one byte so the listing can go on.
    if (name == nullptr) {
        std::fprintf(out, "Unknown opcode %d\n", opcode);
        return offset + 1;
    }
    InstructionForm form = form_of(opcode);
    // For example, FORM_INVOKE needs 2 operand bytes. At offset 8 in a 10-byte chunk, 8+2 >= 10
    // counts as truncated, and returning count ends disassemble_chunk's loop.
    if (offset + OPERAND_BYTES[form] >= chunk->count) {
        std::fprintf(out, "%s (truncated)\n", name);
        return chunk->count;
    }
    switch (form) {
    case FORM_SIMPLE:
        std::fprintf(out, "%s\n", name);
        return offset + 1;
    case FORM_BYTE:
        return byte_instruction(out, name, chunk, offset);
    case FORM_CONSTANT:
        return constant_instruction(out, name, chunk, offset);
    case FORM_INVOKE:
        return invoke_instruction(out, name, chunk, offset);
    case FORM_JUMP:
        return jump_instruction(out, name, opcode == OP_LOOP ? -1 : 1, chunk, offset);
    case FORM_CLOSURE:
        return closure_instruction(out, name, chunk, offset);
    }
    // Reached only for a form outside the enum.
    return offset + 1;
}
