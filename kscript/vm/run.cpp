// The run loop. Dispatch goes through a table of 256 entries indexed by the opcode byte, so
// every byte value has a step (the unused ones do nothing). The instruction pointer, the
// frame's slots and constants live in locals; the frame's own ip is brought up to date before
// anything that may report an error (the trace reads it) or change frames.
#include <cstdio>
#include <initializer_list>

#include "bridge/integer_road.h"
#include "chunk.h"
#include "vm/vm_internal.h"

int vm_run(FILE *stream) {
    CallFrame *frame = nullptr;
    uint8_t *ip = nullptr;
    ScriptValue *slots = nullptr;
    ScriptValue *constants = nullptr;
    ScriptValue *const stackLimit = vm_machine.stack + VM_STACK_MAX;

    static const void *dispatch[256];
    static bool tableReady = false;
    if (!tableReady) {
        for (const void *&entry : dispatch) entry = &&op_nothing;
        dispatch[OP_CONSTANT] = &&op_constant;
        dispatch[OP_NIL] = &&op_nil;
        dispatch[OP_TRUE] = &&op_true;
        dispatch[OP_FALSE] = &&op_false;
        dispatch[OP_POP] = &&op_pop;
        dispatch[OP_GET_LOCAL] = &&op_get_local;
        dispatch[OP_SET_LOCAL] = &&op_set_local;
        dispatch[OP_GET_GLOBAL] = &&op_get_global;
        dispatch[OP_DEFINE_GLOBAL] = &&op_define_global;
        dispatch[OP_SET_GLOBAL] = &&op_set_global;
        dispatch[OP_GET_UPVALUE] = &&op_get_upvalue;
        dispatch[OP_SET_UPVALUE] = &&op_set_upvalue;
        dispatch[OP_GET_PROPERTY] = &&op_get_property;
        dispatch[OP_SET_PROPERTY] = &&op_set_property;
        dispatch[OP_GET_SUPER] = &&op_get_super;
        dispatch[OP_EQUAL] = &&op_equal;
        dispatch[OP_GREATER] = &&op_greater;
        dispatch[OP_LESS] = &&op_less;
        for (uint8_t op : {OP_DIVIDE, OP_DIVIDE_FR, OP_CIRCUMFLEX, OP_FACTORIAL, OP_MOD, OP_INTDIV})
            dispatch[op] = &&op_arithmetic;
        dispatch[OP_ADD] = &&op_add;
        dispatch[OP_SUBTRACT] = &&op_subtract;
        dispatch[OP_MULTIPLY] = &&op_multiply;
        dispatch[OP_SINGLE_FACTORIAL] = &&op_single_factorial;
        dispatch[OP_NOT] = &&op_not;
        dispatch[OP_NEGATE] = &&op_negate;
        dispatch[OP_SCANF] = &&op_scanf;
        dispatch[OP_PRINT] = &&op_print;
        dispatch[OP_PRINTLN] = &&op_println;
        dispatch[OP_JUMP] = &&op_jump;
        dispatch[OP_JUMP_IF_FALSE] = &&op_jump_if_false;
        dispatch[OP_LOOP] = &&op_loop;
        dispatch[OP_CALL] = &&op_call;
        dispatch[OP_INVOKE] = &&op_invoke;
        dispatch[OP_SUPER_INVOKE] = &&op_super_invoke;
        dispatch[OP_CLOSURE] = &&op_closure;
        dispatch[OP_CLOSE_UPVALUE] = &&op_close_upvalue;
        dispatch[OP_LIST_INIT] = &&op_list_init;
        dispatch[OP_LIST_GETIDX] = &&op_list_getidx;
        dispatch[OP_LIST_SETIDX] = &&op_list_setidx;
        dispatch[OP_RETURN] = &&op_return;
        dispatch[OP_CLASS] = &&op_class;
        dispatch[OP_INHERIT] = &&op_inherit;
        dispatch[OP_METHOD] = &&op_method;
        dispatch[OP_MODE] = &&op_mode;
        tableReady = true;
    }

#define LOAD_FRAME()                                                                                         \
    do {                                                                                                     \
        frame = &vm_machine.frames[vm_machine.frameCount - 1];                                               \
        ip = frame->ip;                                                                                      \
        slots = frame->slots;                                                                                \
        constants = frame->closure->function->chunk.constants.values;                                        \
    } while (false)
#define SAVE_IP() (frame->ip = ip)
// The stack's top lives in sp while the loop runs its own steps; the machine's copy is written
// before anything else reads the stack (a collection marks up to it, the helpers push and pop
// on it) and read back afterwards.
#define SYNC_OUT() (vm_machine.stackTop = sp)
#define SYNC_IN() (sp = vm_machine.stackTop)
#define HOLDS(depth) (sp - vm_machine.stack >= (depth) && sp - vm_machine.stack <= VM_STACK_MAX + VM_STACK_RESERVE)
#define NEXT() goto *dispatch[*ip++]
#define READ_BYTE() (*ip++)
#define READ_SHORT() (ip += 2, static_cast<uint16_t>((ip[-2] << 8) | ip[-1]))
#define READ_CONSTANT() (constants[READ_BYTE()])
#define READ_STRING() value_as_string(READ_CONSTANT())
#define PUSH(value)                                                                                          \
    do {                                                                                                     \
        if (sp >= stackLimit) [[unlikely]] {                                                                 \
            SAVE_IP();                                                                                       \
            SYNC_OUT();                                                                                      \
            vm_stack_overflow();                                                                             \
            return VM_RUNTIME_ERROR;                                                                         \
        }                                                                                                    \
        *sp++ = (value);                                                                                     \
    } while (false)
// A step that may fail, use the stack or change frames: it sees the current ip and stack top,
// and a failure ends the run.
#define STEP(call)                                                                                           \
    do {                                                                                                     \
        SAVE_IP();                                                                                           \
        SYNC_OUT();                                                                                          \
        bool stepped = (call);                                                                               \
        SYNC_IN();                                                                                           \
        if (!stepped) return VM_RUNTIME_ERROR;                                                               \
    } while (false)
// A runtime error of the step at ip; the report resets the stack.
#define FAIL(...)                                                                                            \
    do {                                                                                                     \
        SAVE_IP();                                                                                           \
        SYNC_OUT();                                                                                          \
        vm_script_error(__VA_ARGS__);                                                                        \
        return VM_RUNTIME_ERROR;                                                                             \
    } while (false)
// One unit of the run budget; the call is made only when a budget is set or a stop was asked.
#define SPEND()                                                                                              \
    do {                                                                                                     \
        if (vm_budget.limit != 0 || engineStopRequested()) [[unlikely]]                                     \
            STEP(vm_spend_slow(1));                                                                          \
    } while (false)
// Two short integer words on top (x below y) whose sum, difference or product r, computed by
// `compute`, fits a word outside fraction mode: r replaces them, as the long way (vm_arithmetic)
// would give it, after spending the budget of so short a text operation. Otherwise the long way.
#define WORD_ARITHMETIC(compute)                                                                             \
    do {                                                                                                     \
        assert(HOLDS(2));                                                                                    \
        ScriptValue a = sp[-2];                                                                              \
        ScriptValue b = sp[-1];                                                                              \
        if (value_is_integer(a) && value_is_integer(b)) {                                                    \
            int64_t x = value_as_integer(a);                                                                 \
            int64_t y = value_as_integer(b);                                                                 \
            int64_t r = 0;                                                                                   \
            if ((compute) && value_integer_fits(r) && !vm_fraction_mode()) {                                 \
                vm_noted_answer = {INTEGER_FORM_SHORT, r};                                                   \
                SPEND();                                                                                     \
                sp--;                                                                                        \
                sp[-1] = value_from_integer(r);                                                              \
                NEXT();                                                                                      \
            }                                                                                                \
        }                                                                                                    \
        STEP(vm_arithmetic(ip[-1]));                                                                         \
        NEXT();                                                                                              \
    } while (false)
// Two short integer words compare as their values, as their texts would; otherwise vm_compare.
#define WORD_COMPARISON(op)                                                                                  \
    do {                                                                                                     \
        assert(HOLDS(2));                                                                                    \
        ScriptValue a = sp[-2];                                                                              \
        ScriptValue b = sp[-1];                                                                              \
        if (value_is_integer(a) && value_is_integer(b)) {                                                    \
            bool answer = value_as_integer(a) op value_as_integer(b);                                        \
            if (*ip == OP_NOT) { /* "<=" and ">=": the negation is taken here */                            \
                ip++;                                                                                        \
                answer = !answer;                                                                            \
            }                                                                                                \
            sp--;                                                                                            \
            sp[-1] = value_from_bool(answer);                                                                \
            NEXT();                                                                                          \
        }                                                                                                    \
        STEP(vm_compare(ip[-1]));                                                                            \
        NEXT();                                                                                              \
    } while (false)

    ScriptValue *sp = vm_machine.stackTop;
    LOAD_FRAME();
    NEXT();

    // The formatter would set the labels of braced steps apart from their colon.
    // clang-format off

op_constant:
    PUSH(READ_CONSTANT());
    NEXT();
op_nil:
    PUSH(VALUE_NIL);
    NEXT();
op_true:
    PUSH(VALUE_TRUE);
    NEXT();
op_false:
    PUSH(VALUE_FALSE);
    NEXT();
op_pop:
    assert(HOLDS(1));
    sp--;
    NEXT();
op_get_local:
    PUSH(slots[READ_BYTE()]);
    NEXT();
op_set_local:
    assert(HOLDS(1));
    slots[READ_BYTE()] = sp[-1];
    // An assignment statement pops its value at once: that step is taken here.
    if (*ip == OP_POP) {
        ip++;
        sp--;
    }
    NEXT();
op_get_global: {
    StringObject *name = READ_STRING();
    // The slot the name hashes to usually holds it: found without the table's search.
    const ScriptTable &globals = vm_machine.globals;
    ScriptValue value;
    if (globals.capacity != 0) {
        const TableEntry &entry = globals.entries[name->hash & static_cast<uint32_t>(globals.capacity - 1)];
        if (entry.key == name) {
            PUSH(entry.value);
            NEXT();
        }
    }
    if (!table_get(&vm_machine.globals, name, &value)) FAIL("Undefined variable '%s'.", name->chars);
    PUSH(value);
    NEXT();
}
op_define_global:
    // The value stays on the stack while the table grows.
    SYNC_OUT();
    table_set(&vm_machine.globals, READ_STRING(), sp[-1]);
    sp--;
    NEXT();
op_set_global: {
    StringObject *name = READ_STRING();
    SYNC_OUT();
    if (table_set(&vm_machine.globals, name, sp[-1])) {
        table_delete(&vm_machine.globals, name);
        FAIL("Undefined variable '%s'.", name->chars);
    }
    NEXT();
}
op_get_upvalue:
    PUSH(*frame->closure->upvalues[READ_BYTE()]->location);
    NEXT();
op_set_upvalue:
    assert(HOLDS(1));
    *frame->closure->upvalues[READ_BYTE()]->location = sp[-1];
    NEXT();
op_get_property: {
    StringObject *name = READ_STRING();
    assert(HOLDS(1));
    if (!is_object_kind(sp[-1], OBJ_INSTANCE)) FAIL("Only instances have properties.");
    auto *instance = value_as<InstanceObject>(sp[-1]);
    ScriptValue value;
    if (table_get(&instance->fields, name, &value)) {
        sp[-1] = value;
        NEXT();
    }
    STEP(vm_bind_method(instance->klass, name));
    NEXT();
}
op_set_property: {
    StringObject *name = READ_STRING();
    assert(HOLDS(2));
    if (!is_object_kind(sp[-2], OBJ_INSTANCE)) FAIL("Only instances have fields.");
    auto *instance = value_as<InstanceObject>(sp[-2]);
    SYNC_OUT();
    table_set(&instance->fields, name, sp[-1]);
    sp[-2] = sp[-1];
    sp--;
    NEXT();
}
op_get_super: {
    StringObject *name = READ_STRING();
    assert(HOLDS(1));
    ScriptValue superclass = *--sp;
    STEP(vm_bind_method(value_as<ClassObject>(superclass), name));
    NEXT();
}
op_equal:
    WORD_COMPARISON(==);
op_greater:
    WORD_COMPARISON(>);
op_less:
    WORD_COMPARISON(<);
op_add:
    WORD_ARITHMETIC((r = x + y, true)); // words are far inside int64
op_subtract:
    WORD_ARITHMETIC((r = x - y, true));
op_multiply:
    WORD_ARITHMETIC(!__builtin_mul_overflow(x, y, &r));
op_arithmetic:
    STEP(vm_arithmetic(ip[-1]));
    NEXT();
op_single_factorial:
    STEP(vm_single_factorial());
    NEXT();
op_not:
    assert(HOLDS(1));
    sp[-1] = value_from_bool(vm_is_falsey(sp[-1]));
    NEXT();
op_negate:
    STEP(vm_negate());
    NEXT();
op_scanf:
    SYNC_OUT();
    vm_scanf();
    SYNC_IN();
    NEXT();
op_print:
    assert(HOLDS(1));
    sp--;
    SYNC_OUT();
    vm_print(*sp, false, stream);
    NEXT();
op_println:
    assert(HOLDS(1));
    sp--;
    SYNC_OUT();
    vm_print(*sp, true, stream);
    NEXT();
op_jump: {
    uint16_t offset = READ_SHORT();
    ip += offset;
    NEXT();
}
op_jump_if_false: {
    uint16_t offset = READ_SHORT();
    assert(HOLDS(1));
    if (vm_is_falsey(sp[-1])) ip += offset;
    NEXT();
}
op_loop: {
    uint16_t offset = READ_SHORT();
    ip -= offset;
    SPEND();
    NEXT();
}
op_call: {
    int argCount = READ_BYTE();
    assert(HOLDS(ptrdiff_t(argCount) + 1)); // the callee and its arguments
    ScriptValue callee = sp[-1 - argCount];
    SPEND();
    // A closure of the right arity with a frame to spare: the call frame is set up here, as
    // vm_call would set it up; everything else (and every error) takes vm_call_value.
    if (is_object_kind(callee, OBJ_CLOSURE)) {
        auto *closure = value_as<ClosureObject>(callee);
        if (closure->function->arity == argCount && vm_machine.frameCount < VM_FRAMES_MAX) {
            SAVE_IP();
            CallFrame *callee_frame = &vm_machine.frames[vm_machine.frameCount++];
            callee_frame->closure = closure;
            callee_frame->ip = closure->function->chunk.code;
            callee_frame->slots = sp - argCount - 1;
            LOAD_FRAME();
            NEXT();
        }
    }
    STEP(vm_call_value(callee, argCount));
    LOAD_FRAME();
    NEXT();
}
op_invoke: {
    StringObject *name = READ_STRING();
    int argCount = READ_BYTE();
    SPEND();
    STEP(vm_invoke(name, argCount));
    LOAD_FRAME();
    NEXT();
}
op_super_invoke: {
    StringObject *name = READ_STRING();
    int argCount = READ_BYTE();
    assert(HOLDS(1));
    auto *superclass = value_as<ClassObject>(*--sp);
    SPEND();
    STEP(vm_invoke_from_class(superclass, name, argCount));
    LOAD_FRAME();
    NEXT();
}
op_closure: {
    FunctionObject *function = value_as_function(READ_CONSTANT());
    SYNC_OUT();
    ClosureObject *closure = new_closure(function);
    PUSH(value_from_object(closure));
    SYNC_OUT(); // capturing allocates: the closure stays reachable
    for (int i = 0; i < closure->upvalueCount; ++i) {
        uint8_t isLocal = READ_BYTE();
        uint8_t index = READ_BYTE();
        closure->upvalues[i] =
            isLocal != 0 ? vm_capture_upvalue(slots + index) : frame->closure->upvalues[index];
    }
    NEXT();
}
op_close_upvalue:
    assert(HOLDS(1));
    vm_close_upvalues(sp - 1);
    sp--;
    NEXT();
op_list_init: {
    int count = READ_BYTE();
    SYNC_OUT();
    ListObject *list = new_list();
    PUSH(value_from_object(list));
    assert(HOLDS(ptrdiff_t(count) + 1));
    SYNC_OUT(); // the list and its items stay reachable while it grows
    ScriptValue *items = sp - 1 - count;
    for (int i = 0; i < count; ++i) list_append(list, items[i]);
    sp = items;
    *sp++ = value_from_object(list);
    NEXT();
}
op_list_getidx:
    STEP(vm_list_get());
    NEXT();
op_list_setidx:
    STEP(vm_list_set());
    NEXT();
op_return: {
    assert(HOLDS(1));
    ScriptValue result = *--sp;
    if (vm_machine.openUpvalues != nullptr) vm_close_upvalues(slots);
    vm_machine.frameCount--;
    if (vm_machine.frameCount == 0) {
        assert(HOLDS(1));
        sp--;
        SYNC_OUT();
        return VM_OK;
    }
    sp = slots;
    *sp++ = result;
    LOAD_FRAME();
    NEXT();
}
op_class: {
    StringObject *name = READ_STRING();
    SYNC_OUT();
    ClassObject *klass = new_class(name);
    PUSH(value_from_object(klass));
    NEXT();
}
op_inherit: {
    assert(HOLDS(2));
    ScriptValue superclass = sp[-2];
    if (!is_object_kind(superclass, OBJ_CLASS)) FAIL("Superclass must be a class.");
    auto *subclass = value_as<ClassObject>(sp[-1]);
    SYNC_OUT();
    table_add_all(&value_as<ClassObject>(superclass)->methods, &subclass->methods);
    sp--;
    NEXT();
}
op_method: {
    StringObject *name = READ_STRING();
    SYNC_OUT();
    vm_define_method(name);
    SYNC_IN();
    NEXT();
}
op_mode:
    SYNC_OUT();
    vm_mode();
    NEXT();
op_nothing:
    NEXT();
    // clang-format on

#undef LOAD_FRAME
#undef SAVE_IP
#undef NEXT
#undef READ_BYTE
#undef READ_SHORT
#undef READ_CONSTANT
#undef READ_STRING
#undef PUSH
#undef STEP
#undef SYNC_OUT
#undef SYNC_IN
#undef HOLDS
#undef FAIL
#undef SPEND
#undef WORD_ARITHMETIC
#undef WORD_COMPARISON
}
