// Heap objects: one header shared by every kind, linked into the machine's list of all objects
// through which the collector finds them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "chunk.h"
#include "table.h"
#include "value.h"

enum ObjectKind : int32_t {
    OBJ_LIST = 0,
    OBJ_BOUND_METHOD = 1,
    OBJ_CLASS = 2,
    OBJ_CLOSURE = 3,
    OBJ_FUNCTION = 4,
    OBJ_INSTANCE = 5,
    OBJ_NATIVE = 6,
    OBJ_STRING = 7,
    OBJ_UPVALUE = 8,
};

struct ScriptObject {
    int32_t kind;
    bool marked;
    ScriptObject *next;
};

struct StringObject;
struct ClosureObject;
struct UpvalueObject;
struct ClassObject;

struct ListObject : ScriptObject {
    int count;
    int capacity;
    ScriptValue *items;
};

struct BoundMethodObject : ScriptObject {
    ScriptValue receiver;
    ClosureObject *method;
};

struct ClassObject : ScriptObject {
    StringObject *name;
    ScriptTable methods;
};

struct ClosureObject : ScriptObject {
    struct FunctionObject *function;
    UpvalueObject **upvalues;
    int upvalueCount;
};

struct FunctionObject : ScriptObject {
    int arity;
    int upvalueCount;
    Chunk chunk;
    StringObject *name; // none for the top-level script
};

struct InstanceObject : ScriptObject {
    ClassObject *klass;
    ScriptTable fields;
};

using NativeFn = ScriptValue (*)(int argCount, ScriptValue *args);

struct NativeObject : ScriptObject {
    NativeFn function;
    // It reads only texts and counts, short integer words among them, and leaves the engine
    // alone: its call neither writes the words out as strings nor settles the engine's answer.
    bool textual;
};

struct TextBuffer;

struct StringObject : ScriptObject {
    int length; // bytes without the terminator
    int sumSymbolic;
    // length + 1 bytes, NUL-terminated, except in a text buffer (below) once a longer string
    // was made from this one: its characters then go on with that string's. string_terminate
    // ends them again; whatever reads them as a terminated text calls it first.
    char *chars;
    uint32_t hash;
    bool inlineChars; // the characters follow the object in its own allocation (string_copy)
    // The arithmetic's note of whether the text is an integer of the engine's form, with its
    // value when short (an IntegerForm of bridge/integer_road.h; 0 until first looked at). The
    // text never changes, so the note stays true.
    int8_t integerForm;
    // The same note of how the engine's addition cuts the text into terms (a SumForm of
    // text_sum.h; 0 until first looked at), with the length of its leading terms that are not
    // numbers (sumSymbolic, see text_sum.h).
    int8_t sumForm;
    // The arithmetic's note of whether the text is a message that ends an evaluation (a
    // MessageForm of text_sum.h; 0 until first looked at): a text built step by step is not
    // read whole again at every step.
    int8_t messageForm;
    int64_t integer;
    // The buffer the characters lie in when the string was made by extending another, shared
    // with the strings made from it; none otherwise.
    TextBuffer *buffer;
    // A long integer answer of the integer road keeps its value, limbs of the naturals (base
    // 10^9, least significant first) after the object in its allocation, and its text is
    // written only once something reads it (string_chars): chars is none until then. Such a
    // string is in no strings table (an equal text may be another string; numbers compare by
    // value). None for every other string.
    uint32_t *limbs;
    int32_t limbCount;
    int32_t limbRoom; // limbs the allocation holds
    bool limbsNegative;
    bool interned; // in the strings table
};

struct UpvalueObject : ScriptObject {
    ScriptValue *location;
    ScriptValue closed;
    UpvalueObject *next; // next open upvalue
};

inline ObjectKind object_kind(ScriptValue v) {
    return static_cast<ObjectKind>(value_as_object(v)->kind);
}
inline bool is_object_kind(ScriptValue v, ObjectKind kind) {
    return value_is_object(v) && value_as_object(v)->kind == kind;
}

template <typename T> T *value_as(ScriptValue v) {
    return static_cast<T *>(value_as_object(v));
}
inline StringObject *value_as_string(ScriptValue v) {
    return value_as<StringObject>(v);
}
inline ListObject *value_as_list(ScriptValue v) {
    return value_as<ListObject>(v);
}
inline FunctionObject *value_as_function(ScriptValue v) {
    return value_as<FunctionObject>(v);
}

ScriptObject *object_allocate(size_t size, ObjectKind kind);

ListObject *new_list();
BoundMethodObject *new_bound_method(ScriptValue receiver, ClosureObject *method);
ClassObject *new_class(StringObject *name);
ClosureObject *new_closure(FunctionObject *function);
FunctionObject *new_function();
InstanceObject *new_instance(ClassObject *klass);
NativeObject *new_native(NativeFn function);
UpvalueObject *new_upvalue(ScriptValue *slot);

// A string made by string_copy holds its characters right after the object, in one allocation.
inline size_t string_object_size(int length) {
    return sizeof(StringObject) + static_cast<size_t>(length) + 1;
}

// FNV-1a of the characters; a short integer text of the engine's form (bridge/integer_road.h)
// hashes instead as string_integer_hash of its value.
uint32_t string_hash(const char *chars, int length);
uint32_t string_integer_hash(int64_t value);
// The hash of chars, found from the stored hash of a string that shares their beginning: the
// hash steps of the string's differing end are undone and those of the new end taken, so a
// long text that differs from its neighbour only near its end costs only that end.
uint32_t string_hash_near(const StringObject *near, const char *chars, int length);
// The same when the first `shared` characters of chars are known to be near's: nothing is
// compared.
uint32_t string_hash_sharing(const StringObject *near, int shared, const char *chars, int length);
// FNV-1a steps over more characters, from the hash of the text before them (a text hashed by
// its integer value excepted).
uint32_t string_hash_continue(uint32_t hash, const char *chars, size_t length);
StringObject *string_copy(const char *chars, int length);
// The bytes of a string made over limbs.
inline size_t string_limbs_object_size(int32_t room) {
    return sizeof(StringObject) + sizeof(uint32_t) * static_cast<size_t>(room);
}
// A long integer string over room for `room` limbs, its text not written (the caller sets the
// limbs, their count and sign, the length of the text and the form). Not interned.
StringObject *string_over_limbs(int32_t room);
// Writes the text of a string made over limbs (may collect: the string must be reachable).
void string_write(StringObject *string);
// A string's characters, written first where they are not yet.
inline const char *string_chars(StringObject *string) {
    if (string->chars == nullptr) string_write(string);
    return string->chars;
}
// The strings of one character are kept at hand by string_copy (a script that reads a text
// character by character makes one at every step); a collection may free them, so it forgets
// them.
void string_forget_recent();
// string_copy with the hash of chars already known.
StringObject *string_copy_hashed(const char *chars, int length, uint32_t hash);
StringObject *string_take(char *chars, int length);
// Every field of a new string: over chars, of no form yet, in no table.
void string_init(StringObject *string, char *chars, int length, uint32_t hash);
// A string object over chars, not yet in the strings table (string_intern enters it).
StringObject *string_new(char *chars, int length, uint32_t hash);
StringObject *string_allocate(char *chars, int length, uint32_t hash);
// Enters a new string in the strings table, keeping it reachable meanwhile.
StringObject *string_intern(StringObject *string);
// The longest string a script may make.
constexpr int STRING_LENGTH_MAX = 0x7ffffffe;

void list_append(ListObject *list, ScriptValue value);
ScriptValue list_get(ListObject *list, int index);
int list_set(ListObject *list, int index, ScriptValue value);
bool list_index_valid(ListObject *list, int index);
void list_delete_at(ListObject *list, int index);
void list_release_items(ListObject *list);

void object_print_stream(FILE *stream, ScriptValue value);
