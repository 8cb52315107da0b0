/*
 * Creates the heap objects of each kind and manages the storage of lists. Every constructor here
 * goes through object_allocate, which allocates the kind's size, clears the mark and pushes the
 * object at the head of vm_machine.objects. allocate_object only casts that result to the concrete
 * type. Each new_* then gives every field its starting value before returning. List storage keeps
 * count <= capacity and grows only in list_append.
 */
#include "object.h"

#include "memory.h"
#include "vm/vm.h"

ScriptObject *object_allocate(size_t size, ObjectKind kind) {
    auto *object = static_cast<ScriptObject *>(mem_reallocate(nullptr, 0, size));
    object->kind = kind;
    object->marked = false;
    // Pushing at the head takes one step, so the machine's list runs from the newest object to the
    // oldest.
    object->next = vm_machine.objects;
    vm_machine.objects = object;
    return object;
}

template <typename T> static T *allocate_object(ObjectKind kind) {
    return static_cast<T *>(object_allocate(sizeof(T), kind));
}

ListObject *new_list() {
    auto *list = allocate_object<ListObject>(OBJ_LIST);
    // Capacity 0 with no array, so the first list_append does the first growth.
    list->count = 0;
    list->capacity = 0;
    list->items = nullptr;
    return list;
}

BoundMethodObject *new_bound_method(ScriptValue receiver, ClosureObject *method) {
    auto *bound = allocate_object<BoundMethodObject>(OBJ_BOUND_METHOD);
    bound->receiver = receiver;
    bound->method = method;
    return bound;
}

ClassObject *new_class(StringObject *name) {
    auto *klass = allocate_object<ClassObject>(OBJ_CLASS);
    klass->name = name;
    table_init(&klass->methods);
    return klass;
}

ClosureObject *new_closure(FunctionObject *function) {
    // The array first: allocating it may collect, and the closure must not exist half-built.
    const auto count = static_cast<size_t>(function->upvalueCount);
    auto *upvalues = mem_allocate<UpvalueObject *>(count);
    for (size_t i = 0; i < count; ++i) upvalues[i] = nullptr;
    ClosureObject *closure;
    try {
        closure = allocate_object<ClosureObject>(OBJ_CLOSURE);
    } catch (const ScriptOutOfMemory &) { // no room for the closure: its array goes too
        mem_free_array(upvalues, count);
        throw;
    }
    closure->function = function;
    closure->upvalues = upvalues;
    closure->upvalueCount = function->upvalueCount;
    return closure;
}

FunctionObject *new_function() {
    auto *function = allocate_object<FunctionObject>(OBJ_FUNCTION);
    function->arity = 0;
    function->upvalueCount = 0;
    function->name = nullptr;
    chunk_init(&function->chunk);
    return function;
}

InstanceObject *new_instance(ClassObject *klass) {
    auto *instance = allocate_object<InstanceObject>(OBJ_INSTANCE);
    instance->klass = klass;
    table_init(&instance->fields);
    return instance;
}

NativeObject *new_native(NativeFn function) {
    auto *native = allocate_object<NativeObject>(OBJ_NATIVE);
    native->function = function;
    native->textual = false;
    return native;
}

UpvalueObject *new_upvalue(ScriptValue *slot) {
    auto *upvalue = allocate_object<UpvalueObject>(OBJ_UPVALUE);
    upvalue->location = slot;
    upvalue->closed = VALUE_NIL;
    upvalue->next = nullptr;
    return upvalue;
}

void list_append(ListObject *list, ScriptValue value) {
    if (list->count + 1 > list->capacity) {
        int oldCapacity = list->capacity;
        int newCapacity = mem_grow_capacity(oldCapacity); // memory that runs out leaves the list as it was
        list->items = mem_grow_array(list->items, static_cast<size_t>(oldCapacity), static_cast<size_t>(newCapacity));
        list->capacity = newCapacity;
    }
    list->items[list->count++] = value;
}

// Neither this, list_set nor list_delete_at checks bounds; list_index_valid is the test, true only
// for 0 <= index < count, so index == count fails it.
ScriptValue list_get(ListObject *list, int index) {
    return list->items[index];
}

int list_set(ListObject *list, int index, ScriptValue value) {
    list->items[index] = value;
    return index;
}

bool list_index_valid(ListObject *list, int index) {
    return index >= 0 && index < list->count;
}

// Shifts the later items left by one. For example, with count 4 and index 1, items[1]=items[2],
// items[2]=items[3], items[3] becomes nil and count drops to 3.
void list_delete_at(ListObject *list, int index) {
    for (int i = index; i < list->count - 1; ++i) list->items[i] = list->items[i + 1];
    list->items[list->count - 1] = VALUE_NIL;
    list->count--;
}

// Frees by capacity, not count, because that is the length the array was grown to; the zeroed
// fields leave an empty list that list_append can grow again.
void list_release_items(ListObject *list) {
    mem_free_array(list->items, static_cast<size_t>(list->capacity));
    list->items = nullptr;
    list->count = 0;
    list->capacity = 0;
}
