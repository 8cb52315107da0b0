// The run loop. Dispatch goes through a table of 256 entries indexed by the opcode byte, so
// every byte value has a step (the unused ones do nothing). The instruction pointer, the
// frame's slots and constants live in locals; the frame's own ip is brought up to date before
// anything that may report an error (the trace reads it) or change frames.
#include <cstdio>
#include <initializer_list>

#include "bridge/integer_road.h"
#include "chunk.h"
#include "vm/vm_internal.h"

namespace {

// Quick forms: a site of the code where a local's short integer meets another local's or a
// constant's in an arithmetic or a comparison, with what follows it, is rewritten the first time
// it runs so that its first byte names the whole, and the loop takes it as one step. Only that
// byte changes: the steps after it stay, and a jump into them, or operands that turn out not to
// be short integers, take them one by one as before. The quick codes lie above every opcode.
constexpr int QUICK_FIRST = 64;
constexpr int QUICK_COMPARISON_FIRST = QUICK_FIRST + 18;
constexpr int QUICK_FOR_FIRST = QUICK_FIRST + 30;
constexpr int QUICK_FORMS = 47;
// A list in a local read at a local's index (l[i]): the last quick form.
constexpr int QUICK_ITEM = QUICK_FIRST + QUICK_FORMS - 1;
static_assert(QUICK_FIRST >= OPCODE_COUNT && QUICK_FIRST + QUICK_FORMS <= 256);
// After an arithmetic: the answer pushed, stored in a local (popped at once), or stored and
// then a loop's jump back.
enum QuickTail { QUICK_PUSH = 0, QUICK_STORE = 1, QUICK_STORE_LOOP = 2 };

// Whether both values are short integer words, in one test.
inline bool both_words(ScriptValue x, ScriptValue y) {
    return (((x ^ VALUE_INTEGER_TAG) | (y ^ VALUE_INTEGER_TAG)) & VALUE_INTEGER_TAG_MASK) == 0;
}

// A word's value moved to the top of 64 bits: two such add or subtract to the top of their
// answer, overflowing exactly when the answer leaves the words' range, and compare as their
// values do.
constexpr int WORD_SHIFT = 64 - VALUE_INTEGER_BITS;
inline int64_t raised(ScriptValue word) {
    return static_cast<int64_t>(word << WORD_SHIFT);
}
inline ScriptValue word_of_raised(int64_t value) {
    return VALUE_INTEGER_TAG | (static_cast<uint64_t>(value) >> WORD_SHIFT);
}

// The product of two words raised as above; false when it leaves the words' range.
inline bool raised_product(ScriptValue x, ScriptValue y, int64_t *product) {
    int64_t r = 0;
    if (__builtin_mul_overflow(value_as_integer(x), value_as_integer(y), &r) || !value_integer_fits(r))
        return false;
    *product = static_cast<int64_t>(static_cast<uint64_t>(r) << WORD_SHIFT);
    return true;
}

// Whether the code at body is a quick form that stores a local's arithmetic and jumps back to
// site: a for loop's body of one such step, whose turns the for step takes without a dispatch.
bool quick_loop_body(const uint8_t *body, const uint8_t *site) {
    const int kind = body[0] - QUICK_FIRST;
    if (kind < 0 || kind >= 18 || kind % 3 != QUICK_STORE_LOOP) return false;
    return body + 11 - static_cast<uint16_t>((body[9] << 8) | body[10]) == site;
}

int index_of(uint8_t op, std::initializer_list<uint8_t> ops) {
    int i = 0;
    for (uint8_t candidate : ops) {
        if (candidate == op) return i;
        ++i;
    }
    return -1;
}

// The quick form of the steps after a local's step (p is past its operand), or 0. A comparison
// has one only before a branch that pops its answer on both roads (the test of if, while, for).
// Every byte read lies in the code: it is read only once the step before it is known, and no
// step is a chunk's last but the return.
// The second operand of a quick form: 0 a local's, 1 a constant's short integer; -1 neither.
int quick_source(const uint8_t *p, const ScriptValue *constants) {
    if (p[0] == OP_GET_LOCAL) return 0;
    // a constant stays what it is
    if (p[0] == OP_CONSTANT && value_is_integer(constants[p[1]])) return 1;
    return -1;
}

// The test of a loop (p at its local's step, which may be in its quick form already): a
// comparison of that local with another or a constant, before a branch that pops its answer on
// both roads. Its code among the tests (comparison, source, negation), or -1.
int loop_test(const uint8_t *p, const ScriptValue *constants) {
    if (p[0] != OP_GET_LOCAL && (p[0] < QUICK_COMPARISON_FIRST || p[0] >= QUICK_FOR_FIRST)) return -1;
    const int source = quick_source(p + 2, constants);
    const int comparison = index_of(p[4], {OP_LESS, OP_GREATER});
    if (source < 0 || comparison < 0) return -1;
    const int negated = p[5] == OP_NOT ? 1 : 0;
    const uint8_t *branch = p + 5 + negated;
    if (branch[0] != OP_JUMP_IF_FALSE || branch[3] != OP_POP) return -1;
    return comparison * 4 + source * 2 + negated;
}

uint8_t quick_form(const uint8_t *p, const ScriptValue *constants) {
    const int source = quick_source(p, constants);
    if (source < 0) return 0;
    if (int arithmetic = index_of(p[2], {OP_ADD, OP_SUBTRACT, OP_MULTIPLY}); arithmetic >= 0) {
        int tail = QUICK_PUSH;
        if (p[3] == OP_SET_LOCAL && p[5] == OP_POP) tail = p[6] == OP_LOOP ? QUICK_STORE_LOOP : QUICK_STORE;
        // A for loop's step by a constant, before its jump back to its test: the test is taken
        // in the same step.
        if (tail == QUICK_STORE_LOOP && source == 1 && arithmetic < 2) {
            const uint8_t *test = p + 9 - static_cast<uint16_t>((p[7] << 8) | p[8]);
            if (int code = loop_test(test, constants); code >= 0)
                return static_cast<uint8_t>(QUICK_FOR_FIRST + arithmetic * 8 + code);
        }
        return static_cast<uint8_t>(QUICK_FIRST + arithmetic * 6 + source * 3 + tail);
    }
    const int comparison = index_of(p[2], {OP_LESS, OP_GREATER, OP_EQUAL});
    if (comparison < 0) return 0;
    const int negated = p[3] == OP_NOT ? 1 : 0;
    const uint8_t *branch = p + 3 + negated;
    if (branch[0] != OP_JUMP_IF_FALSE || branch[3] != OP_POP) return 0;
    return static_cast<uint8_t>(QUICK_COMPARISON_FIRST + comparison * 4 + source * 2 + negated);
}

bool quickForms = true;

// The operands of a for loop's quick step (see QUICK_FOR), read from the code once for the
// turns that follow: a loop comes back to the same step thousands of times, and reading them
// afresh at every turn makes a chain of loads, each waiting for the one before.
struct ForSite {
    const uint8_t *at = nullptr; // the step, past its first byte
    uint8_t counter = 0;         // the local stepped
    uint8_t slot = 0;            // the local the sum is stored in
    uint8_t first = 0;           // the test's local
    uint8_t second = 0;          // its other operand, a local or a constant
    uint8_t *test = nullptr;     // the test's first step
    uint8_t *branch = nullptr;   // its branch, past the comparison and a negation
    uint8_t *body = nullptr;     // where a true test goes: the for loop's body, or past the branch
};

inline void read_for_site(ForSite &site, uint8_t *at, bool negated) {
    site.at = at;
    site.counter = at[0];
    site.slot = at[5];
    site.test = at + 10 - static_cast<uint16_t>((at[8] << 8) | at[9]);
    site.first = site.test[1];
    site.second = site.test[3];
    site.branch = site.test + 5 + (negated ? 1 : 0);
    site.body = site.branch + 4;
    if (site.body[0] == OP_JUMP) site.body += 3 + static_cast<uint16_t>((site.body[1] << 8) | site.body[2]);
}

// A list's item at a word's index within it, unless the item is a number, whose pattern reads
// back as a text (vm_list_get takes that, every other case and the errors).
inline bool plain_item(ScriptValue target, ScriptValue index, ScriptValue *item) {
    if (!is_object_kind(target, OBJ_LIST) || !value_is_integer(index)) return false;
    const ListObject *list = value_as_list(target);
    const int64_t i = value_as_integer(index);
    if (i < 0 || i >= list->count || value_is_number(list->items[i])) return false;
    *item = list->items[i];
    return true;
}

// The value of a short integer word, or of a string already noted as a short integer of the
// engine's form (a list's items, a native's answers, met before).
inline bool noted_short(ScriptValue v, int64_t *value) {
    if (value_is_integer(v)) {
        *value = value_as_integer(v);
        return true;
    }
    if (!is_object_kind(v, OBJ_STRING)) return false;
    const StringObject *s = value_as_string(v);
    *value = s->integer;
    return s->integerForm == INTEGER_FORM_SHORT;
}

} // namespace

void vm_set_quick_forms(bool on) {
    quickForms = on;
}

int vm_run() {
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
        for (uint8_t op : {OP_DIVIDE, OP_DIVIDE_FR, OP_CIRCUMFLEX, OP_CIRCUMFLEX_QUOTIENT, OP_FACTORIAL, OP_MOD, OP_INTDIV})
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
        // In the order of quick_code.
        const void *const quick[QUICK_FORMS] = {
            &&quick_add_local_push,
            &&quick_add_local_store,
            &&quick_add_local_loop,
            &&quick_add_constant_push,
            &&quick_add_constant_store,
            &&quick_add_constant_loop,
            &&quick_subtract_local_push,
            &&quick_subtract_local_store,
            &&quick_subtract_local_loop,
            &&quick_subtract_constant_push,
            &&quick_subtract_constant_store,
            &&quick_subtract_constant_loop,
            &&quick_multiply_local_push,
            &&quick_multiply_local_store,
            &&quick_multiply_local_loop,
            &&quick_multiply_constant_push,
            &&quick_multiply_constant_store,
            &&quick_multiply_constant_loop,
            &&quick_less_local,
            &&quick_less_local_not,
            &&quick_less_constant,
            &&quick_less_constant_not,
            &&quick_greater_local,
            &&quick_greater_local_not,
            &&quick_greater_constant,
            &&quick_greater_constant_not,
            &&quick_equal_local,
            &&quick_equal_local_not,
            &&quick_equal_constant,
            &&quick_equal_constant_not,
            &&quick_for_add_less_local,
            &&quick_for_add_less_local_not,
            &&quick_for_add_less_constant,
            &&quick_for_add_less_constant_not,
            &&quick_for_add_greater_local,
            &&quick_for_add_greater_local_not,
            &&quick_for_add_greater_constant,
            &&quick_for_add_greater_constant_not,
            &&quick_for_subtract_less_local,
            &&quick_for_subtract_less_local_not,
            &&quick_for_subtract_less_constant,
            &&quick_for_subtract_less_constant_not,
            &&quick_for_subtract_greater_local,
            &&quick_for_subtract_greater_local_not,
            &&quick_for_subtract_greater_constant,
            &&quick_for_subtract_greater_constant_not,
            &&quick_item,
        };
        for (int i = 0; i < QUICK_FORMS; ++i) dispatch[QUICK_FIRST + i] = quick[i];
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
#define FRACTION_MODE() ((engine->getMode() & kFractionBit) != 0)
// The stack's top lives in sp while the loop runs its own steps; the machine's copy is written
// before anything else reads the stack (a collection marks up to it, the helpers push and pop
// on it) and read back afterwards.
#define SYNC_OUT() (vm_machine.stackTop = sp)
#define SYNC_IN() (sp = vm_machine.stackTop)
#define HOLDS(depth)                                                                                         \
    (sp - vm_machine.stack >= (depth) && sp - vm_machine.stack <= VM_STACK_MAX + VM_STACK_RESERVE)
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
        if (budgeted || engineStopRequested()) [[unlikely]]                                                  \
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
            if ((compute) && value_integer_fits(r) && !FRACTION_MODE()) {                                    \
                vm_noted_answer = {INTEGER_FORM_SHORT, r};                                                   \
                SPEND();                                                                                     \
                sp -= 2;                                                                                     \
                wordAnswer = r;                                                                              \
                goto take_word;                                                                              \
            }                                                                                                \
        }                                                                                                    \
        STEP(vm_arithmetic(ip[-1]));                                                                         \
        NEXT();                                                                                              \
    } while (false)
// Two short integers (words, or strings noted as such) compare as their values, as their texts
// would; otherwise vm_compare.
#define WORD_COMPARISON(op)                                                                                  \
    do {                                                                                                     \
        assert(HOLDS(2));                                                                                    \
        int64_t x = 0;                                                                                       \
        int64_t y = 0;                                                                                       \
        if (noted_short(sp[-2], &x) && noted_short(sp[-1], &y)) {                                            \
            answer = x op y;                                                                                 \
            sp -= 2;                                                                                         \
            goto take_answer;                                                                                \
        }                                                                                                    \
        STEP(vm_compare(ip[-1]));                                                                            \
        NEXT();                                                                                              \
    } while (false)

    ScriptValue *sp = vm_machine.stackTop;
    const BigNumber *const engine = vm_engine;  // the same for the whole run; its mode may change
    const bool budgeted = vm_budget.limit != 0; // the test hook's budget is set between runs
    bool answer = false;                        // a word comparison's, for take_answer
    int64_t wordAnswer = 0;                     // a word arithmetic's that fits a word, for take_word
    ForSite forSite;                            // of the for loop turning last; the code of a
                                                // run stays where it is until the run ends
    LOAD_FRAME();
    NEXT();

    // The answers of the word steps, with what commonly follows them taken in the same step.
    // A comparison: a negation ("<=", ">=", "!="), then a branch that pops the answer on both of
    // its roads (the tests of if, while and for), which then never needs it pushed.
take_answer:
    if (*ip == OP_NOT) {
        ip++;
        answer = !answer;
    }
    if (*ip == OP_JUMP_IF_FALSE && ip[3] == OP_POP) {
        if (answer) {
            ip += 4;
            if (*ip == OP_JUMP) ip += 3 + static_cast<uint16_t>((ip[1] << 8) | ip[2]); // to a for loop's body
            NEXT();
        }
        ip += 3 + static_cast<uint16_t>((ip[1] << 8) | ip[2]);
        if (*ip == OP_POP) {
            ip++;
            if (*ip == OP_LOOP) { // an if without else at the end of a loop's body
                ip++;
                goto op_loop;
            }
            NEXT();
        }
        PUSH(VALUE_FALSE);
        NEXT();
    }
    PUSH(value_from_bool(answer));
    NEXT();
    // An arithmetic's word: an assignment to a local that pops it at once, and a loop's jump
    // back after it.
take_word:
    if (*ip == OP_SET_LOCAL && ip[2] == OP_POP) {
        slots[ip[1]] = value_from_integer(wordAnswer);
        ip += 3;
        if (*ip == OP_LOOP) {
            ip += 3;
            ip -= static_cast<uint16_t>((ip[-2] << 8) | ip[-1]);
            SPEND();
        }
        NEXT();
    }
    PUSH(value_from_integer(wordAnswer));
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
    // An expression statement at the end of a loop's body: the jump back is taken in this step.
    if (*ip == OP_LOOP) {
        ip++;
        goto op_loop;
    }
    NEXT();
op_get_local:
    // A short integer that meets another in a step the loops take at every turn: the site
    // becomes its quick form (see quick_form), which takes the steps as one. So does a list
    // read at another local's index.
    if (quickForms) {
        if (value_is_integer(slots[ip[0]])) {
            if (uint8_t quick = quick_form(ip + 1, constants)) {
                ip[-1] = quick;
                goto *dispatch[quick];
            }
        } else if (ip[1] == OP_GET_LOCAL && ip[3] == OP_LIST_GETIDX && is_object_kind(slots[ip[0]], OBJ_LIST)) {
            ip[-1] = QUICK_ITEM;
            goto quick_item;
        }
    }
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
    if (!table_set(&vm_machine.globals, READ_STRING(), sp[-1])) vm_machine.globalsReplaced = true;
    sp--;
    NEXT();
op_set_global: {
    StringObject *name = READ_STRING();
    SYNC_OUT();
    if (table_set(&vm_machine.globals, name, sp[-1])) {
        table_delete(&vm_machine.globals, name);
        FAIL("Undefined variable '%s'.", name->chars);
    }
    vm_machine.globalsReplaced = true;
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
    vm_print(*sp, false);
    NEXT();
op_println:
    assert(HOLDS(1));
    sp--;
    SYNC_OUT();
    vm_print(*sp, true);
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
    // A native that leaves the engine alone is called here: the frame stays the same.
    if (is_object_kind(callee, OBJ_NATIVE) && value_as<NativeObject>(callee)->textual) {
        SAVE_IP();
        SYNC_OUT();
        ScriptValue *calleeSlot = sp - argCount - 1;
        const ScriptValue result = value_as<NativeObject>(callee)->function(argCount, calleeSlot + 1);
        if (vm_run_failed()) return VM_RUNTIME_ERROR;
        sp = calleeSlot;
        *sp++ = result; // in the callee's slot
        NEXT();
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
    assert(HOLDS(2));
    if (plain_item(sp[-2], sp[-1], &sp[-2])) {
        sp--;
        NEXT();
    }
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

    // The quick forms: the operands are the first step's slot (ip[0]) and the second's slot or
    // constant (ip[2]), the operation is ip[3], and what follows it is the form's own. Operands
    // that are not two short integers, or an answer that is no word, take the first step alone:
    // the steps after it are still there.
quick_plain:
    ip += 1;
    PUSH(slots[ip[-1]]);
    NEXT();
quick_item: {
    // The item, as the index step takes it; anything else takes the steps one by one.
    ScriptValue item = VALUE_NIL;
    if (plain_item(slots[ip[0]], slots[ip[2]], &item)) {
        PUSH(item);
        ip += 4;
        NEXT();
    }
    goto quick_plain;
}
#define QUICK_ARITHMETIC(label, compute, source, tail)                                                       \
    label : {                                                                                                \
        /* The code's bytes are read before the store, which the compiler must assume changes them. */       \
        uint8_t *const at = ip;                                                                              \
        ScriptValue x = slots[at[0]];                                                                        \
        ScriptValue y = source[at[2]];                                                                       \
        const uint8_t slot = (tail) == QUICK_PUSH ? 0 : at[5];                                               \
        uint8_t *const back =                                                                                \
            (tail) == QUICK_STORE_LOOP ? at + 10 - static_cast<uint16_t>((at[8] << 8) | at[9]) : at + 7;     \
        int64_t r = 0; /* raised */                                                                          \
        if (!both_words(x, y) || !(compute) || FRACTION_MODE()) goto quick_plain;                            \
        ip = at + 4;                                                                                         \
        vm_noted_answer = {INTEGER_FORM_SHORT, r >> WORD_SHIFT};                                             \
        SPEND();                                                                                             \
        if ((tail) == QUICK_PUSH) {                                                                          \
            PUSH(word_of_raised(r));                                                                         \
            NEXT();                                                                                          \
        }                                                                                                    \
        slots[slot] = word_of_raised(r);                                                                     \
        ip = back;                                                                                           \
        if ((tail) == QUICK_STORE_LOOP) SPEND();                                                             \
        NEXT();                                                                                              \
    }
#define QUICK_ARITHMETIC_SOURCES(name, compute)                                                              \
    QUICK_ARITHMETIC(quick_##name##_local_push, compute, slots, QUICK_PUSH)                                  \
    QUICK_ARITHMETIC(quick_##name##_local_store, compute, slots, QUICK_STORE)                                \
    QUICK_ARITHMETIC(quick_##name##_local_loop, compute, slots, QUICK_STORE_LOOP)                            \
    QUICK_ARITHMETIC(quick_##name##_constant_push, compute, constants, QUICK_PUSH)                           \
    QUICK_ARITHMETIC(quick_##name##_constant_store, compute, constants, QUICK_STORE)                         \
    QUICK_ARITHMETIC(quick_##name##_constant_loop, compute, constants, QUICK_STORE_LOOP)
    QUICK_ARITHMETIC_SOURCES(add, !__builtin_add_overflow(raised(x), raised(y), &r))
    QUICK_ARITHMETIC_SOURCES(subtract, !__builtin_sub_overflow(raised(x), raised(y), &r))
    QUICK_ARITHMETIC_SOURCES(multiply, raised_product(x, y, &r))
#define QUICK_COMPARISON(label, op, source, negated)                                                         \
    label : {                                                                                                \
        ScriptValue x = slots[ip[0]];                                                                        \
        ScriptValue y = source[ip[2]];                                                                       \
        if (!both_words(x, y)) goto quick_plain;                                                             \
        ip += 4 + (negated); /* at the branch, which quick_form found */                                     \
        if ((raised(x) op raised(y)) != (negated)) {                                                         \
            ip += 4;                                                                                         \
            if (*ip == OP_JUMP) ip += 3 + static_cast<uint16_t>((ip[1] << 8) | ip[2]);                       \
            NEXT();                                                                                          \
        }                                                                                                    \
        answer = false;                                                                                      \
        goto take_answer;                                                                                    \
    }
#define QUICK_COMPARISON_SOURCES(name, op)                                                                   \
    QUICK_COMPARISON(quick_##name##_local, op, slots, false)                                                 \
    QUICK_COMPARISON(quick_##name##_local_not, op, slots, true)                                              \
    QUICK_COMPARISON(quick_##name##_constant, op, constants, false)                                          \
    QUICK_COMPARISON(quick_##name##_constant_not, op, constants, true)
    QUICK_COMPARISON_SOURCES(less, <)
    QUICK_COMPARISON_SOURCES(greater, >)
    QUICK_COMPARISON_SOURCES(equal, ==)
    // A for loop's step (a local's short integer and a constant's, added or subtracted, stored in
    // a local, the jump back), then its test at the jump's end (see loop_test), taken as the
    // quick comparison takes it; a test whose operands are not two short integers takes its
    // own steps.
#define QUICK_FOR(label, step, op, source, negated)                                                          \
    label : {                                                                                                \
        uint8_t *const at = ip;                                                                              \
        if (forSite.at != at) read_for_site(forSite, at, negated);                                           \
        ScriptValue x = slots[forSite.counter];                                                              \
        ScriptValue y = constants[at[2]];                                                                    \
        const uint8_t slot = forSite.slot;                                                                   \
        uint8_t *const test = forSite.test;                                                                  \
        const uint8_t first = forSite.first;                                                                 \
        const uint8_t second = forSite.second;                                                               \
        uint8_t *const branch = forSite.branch;                                                              \
        int64_t r = 0; /* raised */                                                                          \
        if (!both_words(x, y) || step(raised(x), raised(y), &r) || FRACTION_MODE()) goto quick_plain;        \
        ip = at + 4;                                                                                         \
        vm_noted_answer = {INTEGER_FORM_SHORT, r >> WORD_SHIFT};                                             \
        SPEND();                                                                                             \
        slots[slot] = word_of_raised(r);                                                                     \
        ip = test;                                                                                           \
        SPEND();                                                                                             \
        ScriptValue u = slots[first];                                                                        \
        ScriptValue v = source[second];                                                                      \
        if (!both_words(u, v)) NEXT();                                                                       \
        ip = branch;                                                                                         \
        if ((raised(u) op raised(v)) != (negated)) {                                                         \
            ip = forSite.body;                                                                               \
            if (ip != branch + 4 && quick_loop_body(ip, at - 1)) goto label##_turns;                         \
            NEXT();                                                                                          \
        }                                                                                                    \
        answer = false;                                                                                      \
        goto take_answer;                                                                                    \
    label##_turns : {                                                                                        \
        /* The loop's turns, body, step and test, without a dispatch: whatever turns out otherwise (an       \
           operand that is no short integer, an answer past the words, the fraction mode, a stop or a        \
           budget to spend) leaves for the step where it happens, which takes it as before. */               \
        uint8_t *const body = ip;                                                                            \
        const int kind = body[0] - QUICK_FIRST; /* its arithmetic * 6 + source * 3 + tail */                 \
        const ScriptValue *const terms = kind % 6 >= 3 ? constants : slots;                                  \
        const uint8_t sum = body[1];                                                                         \
        const uint8_t term = body[3];                                                                        \
        const uint8_t into = body[6];                                                                        \
        const uint8_t counter = forSite.counter;                                                             \
        for (;;) {                                                                                           \
            if (budgeted || engineStopRequested() || FRACTION_MODE()) NEXT();                                \
            ScriptValue p = slots[sum];                                                                      \
            ScriptValue q = terms[term];                                                                     \
            int64_t t = 0; /* raised */                                                                      \
            if (!both_words(p, q)) NEXT();                                                                   \
            if (kind < 6 ? __builtin_add_overflow(raised(p), raised(q), &t)                                  \
                         : kind < 12 ? __builtin_sub_overflow(raised(p), raised(q), &t)                      \
                                     : !raised_product(p, q, &t))                                            \
                NEXT();                                                                                      \
            vm_noted_answer = {INTEGER_FORM_SHORT, t >> WORD_SHIFT};                                         \
            slots[into] = word_of_raised(t);                                                                 \
            ip = at - 1;                                                                                     \
            x = slots[counter];                                                                              \
            if (!both_words(x, y) || step(raised(x), raised(y), &t)) NEXT();                                 \
            vm_noted_answer = {INTEGER_FORM_SHORT, t >> WORD_SHIFT};                                         \
            slots[slot] = word_of_raised(t);                                                                 \
            ip = test;                                                                                       \
            u = slots[first];                                                                                \
            v = source[second];                                                                              \
            if (!both_words(u, v)) NEXT();                                                                   \
            if ((raised(u) op raised(v)) == (negated)) {                                                     \
                ip = branch;                                                                                 \
                answer = false;                                                                              \
                goto take_answer;                                                                            \
            }                                                                                                \
            ip = body;                                                                                       \
        }                                                                                                    \
    }                                                                                                        \
    }
#define QUICK_FOR_TESTS(name, step)                                                                          \
    QUICK_FOR(quick_for_##name##_less_local, step, <, slots, false)                                          \
    QUICK_FOR(quick_for_##name##_less_local_not, step, <, slots, true)                                       \
    QUICK_FOR(quick_for_##name##_less_constant, step, <, constants, false)                                   \
    QUICK_FOR(quick_for_##name##_less_constant_not, step, <, constants, true)                                \
    QUICK_FOR(quick_for_##name##_greater_local, step, >, slots, false)                                       \
    QUICK_FOR(quick_for_##name##_greater_local_not, step, >, slots, true)                                    \
    QUICK_FOR(quick_for_##name##_greater_constant, step, >, constants, false)                                \
    QUICK_FOR(quick_for_##name##_greater_constant_not, step, >, constants, true)
    QUICK_FOR_TESTS(add, __builtin_add_overflow)
    QUICK_FOR_TESTS(subtract, __builtin_sub_overflow)
    // clang-format on

#undef LOAD_FRAME
#undef SAVE_IP
#undef FRACTION_MODE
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
#undef QUICK_ARITHMETIC
#undef QUICK_ARITHMETIC_SOURCES
#undef QUICK_COMPARISON
#undef QUICK_COMPARISON_SOURCES
#undef QUICK_FOR
#undef QUICK_FOR_TESTS
}
