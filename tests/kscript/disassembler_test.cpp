/*
 * Checks the disassembler's text for bytecode chunks: each test writes opcodes and operands into a
 * fixture chunk, then compares the captured listing with the exact expected text. SetUp
 * initializes the chunk after the base machine is ready, and TearDown frees it before the base is
 * torn down, so every test starts from an empty chunk. `instruction` disassembles a single offset
 * and reports where the next instruction starts, which pins each operand's width.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "script_test_support.h"

namespace {

class DisassemblerTest : public ScriptVmTest {
  protected:
    void SetUp() override {
        ScriptVmTest::SetUp();
        chunk_init(&chunk);
    }
    void TearDown() override {
        chunk_free(&chunk);
        ScriptVmTest::TearDown();
    }
    // Every byte gets the same source line, so after the first one the listing shows "|" in place
    // of a repeated line number.
    void write(std::initializer_list<int> bytes, int line = 1) {
        for (int b : bytes) chunk_write(&chunk, static_cast<uint8_t>(b), line);
    }
    std::string instruction(int offset, int *next = nullptr) {
        return capture_stream([&](FILE *out) {
            int n = disassemble_instruction(out, &chunk, offset);
            if (next) *next = n;
        });
    }
    Chunk chunk;
};

TEST_F(DisassemblerTest, ConstantThenReturnOnTheSameLine) {
    chunk_add_constant(&chunk, value_from_object(string_copy("1", 1)));
    write({OP_CONSTANT, 0, OP_RETURN});
    EXPECT_EQ(capture_stream([&](FILE *out) { disassemble_chunk(out, &chunk, "test"); }),
              "== test ==\n"
              "0000    1 OP_CONSTANT         0 '1'\n"
              "0002    | OP_RETURN\n");
}

TEST_F(DisassemblerTest, JumpTargetsCountFromAfterTheOperand) {
    for (int i = 0; i < 10; ++i) write({OP_NIL});
    // The two-byte big-endian offset counts from the end of the operand: 10 + 3 + 5 = 18.
    write({OP_JUMP, 0x00, 0x05});
    for (int i = 13; i < 20; ++i) write({OP_NIL});
    write({OP_LOOP, 0x00, 0x0f}, 2);
    int next = 0;
    EXPECT_EQ(instruction(10, &next), "0010    | OP_JUMP            10 -> 18\n");
    EXPECT_EQ(next, 13);
    EXPECT_EQ(instruction(20, &next), "0020    2 OP_LOOP            20 -> 8\n");
    EXPECT_EQ(next, 23);
}

TEST_F(DisassemblerTest, OperandForms) {
    chunk_add_constant(&chunk, value_from_object(string_copy("area", 4)));
    // OP_INVOKE and OP_SUPER_INVOKE take the constant index first and the argument count second,
    // though the listing shows the count first.
    write({OP_GET_LOCAL, 3, OP_LIST_INIT, 255, OP_INVOKE, 0, 2, OP_SUPER_INVOKE, 0, 0, OP_GET_GLOBAL, 0});
    write({OP_ADD}, 7);
    EXPECT_EQ(capture_stream([&](FILE *out) { disassemble_chunk(out, &chunk, "forms"); }),
              "== forms ==\n"
              "0000    1 OP_GET_LOCAL        3\n"
              "0002    | OP_LIST_INIT      255\n"
              "0004    | OP_INVOKE        (2 args)    0 'area'\n"
              "0007    | OP_SUPER_INVOKE  (0 args)    0 'area'\n"
              "0010    | OP_GET_GLOBAL       0 'area'\n"
              "0012    7 OP_ADD\n");
}

TEST_F(DisassemblerTest, ClosureListsItsUpvalues) {
    FunctionObject *function = new_function();
    // Kept on the stack so a collection while the name string is made or the constants grow cannot
    // free the function.
    vm_push(value_from_object(function));
    function->name = string_copy("f", 1);
    function->upvalueCount = 2;
    chunk_add_constant(&chunk, value_from_object(function));
    vm_pop();
    // Each of the two upvalues adds a pair of bytes, local flag then index, so the next offset is
    // 0 + 2 + 2 * 2 = 6.
    write({OP_CLOSURE, 0, 1, 3, 0, 1, OP_NIL});
    int next = 0;
    EXPECT_EQ(instruction(0, &next), "0000    1 OP_CLOSURE          0 <fn f>\n"
                                     "0002      |                     local 3\n"
                                     "0004      |                     upvalue 1\n");
    EXPECT_EQ(next, 6);
}

TEST_F(DisassemblerTest, UnknownAndTruncatedInstructions) {
    write({52, OP_NIL, OP_CONSTANT});
    int next = 0;
    EXPECT_EQ(instruction(0, &next), "0000    1 Unknown opcode 52\n");
    EXPECT_EQ(next, 1);
    // The operand would lie past the code: nothing past the array is read.
    EXPECT_EQ(instruction(2, &next), "0002    | OP_CONSTANT (truncated)\n");
    // A truncated instruction still advances one byte, which here is past the end of the code.
    EXPECT_EQ(next, 3);
}

} // namespace
