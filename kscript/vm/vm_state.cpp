#include <cstdint>
#include <cstring>

#include "bridge/integer_road.h"
#include "engine/line_memory.h"
#include "memory.h"
#include "natives/natives.h"
#include "engine/pi_digits.h"
#include "text_sum.h"
#include "vm/vm_internal.h"

ScriptVM vm_machine;
StringObject *vm_print_result = nullptr;
int vm_error_report_switch = 1;
BigNumber *vm_engine = nullptr;
std::string vm_print_whole;
size_t vm_print_whole_length = 0;

size_t vm_output_limit = VM_OUTPUT_MAX;

void vm_set_memory_limit(size_t bytes) {
    mem_set_limit(bytes);
}

size_t vm_memory_held() {
    return mem_system_bytes();
}

void vm_set_output_limit(size_t bytes) {
    vm_output_limit = bytes != 0 ? bytes : VM_OUTPUT_MAX;
}

void vm_reset_stack() {
    vm_machine.stackTop = vm_machine.stack;
    vm_machine.frameCount = 0;
    vm_machine.openUpvalues = nullptr;
}

void vm_set_error_report(int on) {
    vm_error_report_switch = on > 0 ? 1 : 0;
}

int vm_error_report() { return vm_error_report_switch; }

bool vm_ready() { return vm_machine.ready; }

bool vm_has_global(const std::string &name) {
    if (!vm_machine.ready || name.size() > size_t(INT32_MAX)) return false;
    const int length = static_cast<int>(name.size());
    // A name that was never interned names no global; looking it up makes no string.
    StringObject *key =
        table_find_string(&vm_machine.strings, name.data(), length, string_hash(name.data(), length));
    ScriptValue value;
    return key != nullptr && table_get(&vm_machine.globals, key, &value);
}

VmGlobalKind vm_global_kind(const std::string &name) {
    if (!vm_machine.ready || name.size() > size_t(INT32_MAX)) return VM_GLOBAL_NONE;
    const int length = static_cast<int>(name.size());
    StringObject *key =
        table_find_string(&vm_machine.strings, name.data(), length, string_hash(name.data(), length));
    ScriptValue value;
    if (key == nullptr || !table_get(&vm_machine.globals, key, &value)) return VM_GLOBAL_NONE;
    if (is_object_kind(value, OBJ_NATIVE)) return VM_GLOBAL_NATIVE;
    for (ObjectKind kind : {OBJ_CLOSURE, OBJ_FUNCTION, OBJ_CLASS, OBJ_BOUND_METHOD})
        if (is_object_kind(value, kind)) return VM_GLOBAL_FUNCTION;
    return VM_GLOBAL_VALUE;
}

namespace {

// The buffer starts out holding the engine's stored digits of pi and their terminator.
static_assert(static_cast<size_t>(VM_PRINT_RESULT_LENGTH) == kPiDigitCount);

// A string object that is never entered in the strings table: its characters may change
// without the table ever holding a key that no longer matches them.
StringObject *new_print_buffer() {
    auto size = static_cast<size_t>(VM_PRINT_RESULT_LENGTH) + 1;
    char *chars = mem_allocate<char>(size);
    std::memcpy(chars, kPiDigits, size);
    StringObject *buffer;
    try {
        buffer = static_cast<StringObject *>(object_allocate(sizeof(StringObject), OBJ_STRING));
    } catch (const ScriptOutOfMemory &) { // no room for the object: its characters go too
        mem_free_array(chars, size);
        throw;
    }
    string_init(buffer, chars, VM_PRINT_RESULT_LENGTH, string_hash(chars, VM_PRINT_RESULT_LENGTH));
    buffer->integerForm = INTEGER_FORM_NONE; // its characters change: never noted as a number
    buffer->sumForm = -1;                    // nor as a sum of terms
    buffer->messageForm = MESSAGE_FORM_NEVER; // nor as a message
    return buffer;
}

} // namespace

void vm_init() {
    if (vm_machine.ready) vm_free();
    vm_error_report_switch = 1;
    vm_reset_stack();
    vm_machine.objects = nullptr;
    vm_machine.bytesAllocated = 0;
    vm_machine.nextGC = VM_FIRST_GC_THRESHOLD;
    vm_machine.grayCount = 0;
    vm_machine.grayCapacity = 0;
    vm_machine.grayStack = nullptr;
    table_init(&vm_machine.globals);
    table_init(&vm_machine.strings);
    vm_machine.initString = nullptr;
    vm_print_result = nullptr;
    try {
        vm_machine.initString = string_copy("init", 4);
        vm_print_result = new_print_buffer();
        vm_machine.ready = true;
        for (const NativeDefinition &native : script_natives())
            vm_define_native(native.name, native.function, native.textual);
    } catch (...) {
        // No room even for the natives: nothing half-made is left (a ready machine without
        // its natives, objects no list reaches); the next run makes it anew.
        vm_free();
        throw;
    }
}

void vm_free() {
    vm_forget_recent_integers();
    string_forget_recent();
    vm_forget_noted_answer();
    table_free(&vm_machine.globals);
    table_free(&vm_machine.strings);
    vm_machine.initString = nullptr;
    vm_print_result = nullptr;
    std::string().swap(vm_print_whole);
    vm_print_whole_length = 0;
    gc_free_objects();
    vm_forget_checkpoint();
    vm_reset_stack();
    vm_machine.ready = false;
    mem_settle_after_collection(); // a large machine's memory goes back; a small one's serves the next
}

const char *vm_print_result_text() {
    return vm_print_result != nullptr ? vm_print_result->chars : "";
}

void vm_print_result_clear() {
    if (vm_print_result != nullptr) vm_print_result->chars[0] = '\0';
    vm_print_whole.clear();
    vm_print_whole_length = 0;
}

void vm_release_room() {
    // What the runs made and dropped waits for the collector's next turn, which may be a long
    // while off: after runs that made more than a megabyte since the last look, it comes now.
    constexpr size_t COLLECTED_GARBAGE = size_t(1) << 20;
    static size_t grownAtLastLook = 0;
    if (vm_machine.ready && mem_grown_total() - grownAtLastLook > COLLECTED_GARBAGE) gc_collect();
    grownAtLastLook = mem_grown_total();
    gc_release_gray_stack();
    // Blocks kept for reuse past a couple of megabytes go back to the system.
    if (mem_system_bytes() > vm_machine.bytesAllocated + 2 * COLLECTED_GARBAGE) mem_give_back();
    releaseTextSlack(vm_print_whole);
    vm_release_notes_room();
    vm_release_error_room();
}

const std::string &vm_printed_text() {
    return vm_print_whole;
}

std::string vm_take_printed_text() {
    return std::move(vm_print_whole);
}

size_t vm_printed_length() {
    return vm_print_whole_length;
}

void vm_define_native(const char *name, NativeFn function, bool textual) {
    // Both on the stack while the globals may grow and collect.
    vm_push(value_from_object(string_copy(name, static_cast<int>(std::strlen(name)))));
    NativeObject *native = new_native(function);
    native->textual = textual;
    vm_push(value_from_object(native));
    table_set(&vm_machine.globals, value_as_string(vm_peek(1)), vm_peek(0));
    vm_pop();
    vm_pop();
}

