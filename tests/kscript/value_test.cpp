/*
 * Tests the script value word and the heap objects behind it. The encoding, equality and parsing
 * tests need no machine. The ValueObjects tests get a fresh one from ScriptVmTest, and each object
 * that must outlive later allocations is pushed onto the machine stack to keep it reachable. They
 * cover string interning, string hashing (including short integer texts hashed by their value),
 * printing to a stream versus formatting into a bounded buffer, cycles and stop requests while
 * printing lists, and the list and closure helpers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "script_test_support.h"
#include "stop_request.h"
#include "value.h"

namespace {

// Makes an interned string value from a C text. Equal texts give one object, so two calls with the
// same text give equal words. It allocates, so only tests with a live machine use it.
ScriptValue str(const char *text) {
    return value_from_object(string_copy(text, static_cast<int>(std::strlen(text))));
}

// One bit pattern and the four kind tests expected of it. In every case exactly one flag is true.
struct EncodingCase {
    const char *what;
    ScriptValue bits;
    bool number, nil, boolean, object;
};

// The object case uses the address of a static int, which is no real object. Kind tests and
// value_as_object therefore work from the pointer bits alone.
TEST(ValueEncoding, TestsReadOnlyTheBits) {
    static int anObject;
    const EncodingCase cases[] = {
        {"1.5", value_from_number(1.5), true, false, false, false},
        {"nil", 0x7ffc000000000001ULL, false, true, false, false},
        {"false", VALUE_FALSE, false, false, true, false},
        {"true", VALUE_TRUE, false, false, true, false},
        {"default NaN", 0xfff8000000000000ULL, true, false, false, false},
        {"infinity", value_from_number(INFINITY), true, false, false, false},
        {"object", value_from_object(reinterpret_cast<ScriptObject *>(&anObject)), false, false, false, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(value_is_number(c.bits), c.number) << c.what;
        EXPECT_EQ(value_is_nil(c.bits), c.nil) << c.what;
        EXPECT_EQ(value_is_bool(c.bits), c.boolean) << c.what;
        EXPECT_EQ(value_is_object(c.bits), c.object) << c.what;
    }
    EXPECT_EQ(value_as_object(value_from_object(reinterpret_cast<ScriptObject *>(&anObject))),
              reinterpret_cast<ScriptObject *>(&anObject));
    // -2.0 keeps its IEEE 754 double bits: sign set and biased exponent 1024.
    EXPECT_EQ(value_as_bits(value_from_number(-2.0)), 0xc000000000000000ULL);
}

// Numbers compare as doubles, so 0.0 equals -0.0 and NaN is not equal even to itself. Nil, false
// and 0 are all distinct.
TEST(ValueEquality, NumbersByValueEverythingElseByWord) {
    EXPECT_TRUE(value_equal(value_from_number(0.0), value_from_number(-0.0)));
    EXPECT_FALSE(value_equal(value_from_number(NAN), value_from_number(NAN)));
    EXPECT_TRUE(value_equal(VALUE_TRUE, VALUE_TRUE));
    EXPECT_FALSE(value_equal(VALUE_NIL, VALUE_FALSE));
    EXPECT_FALSE(value_equal(VALUE_NIL, value_from_number(0)));
}

struct ParseIntCase {
    const char *text;
    int code;
    int stored; // the value expected in the result place (it starts at -777)
};

// On trailing text the leading integer is still stored, 12 from "12a" and 2 from "2.5". The
// failing codes leave -777 untouched. Overflowing the conversion and overflowing int are reported
// by different codes.
TEST(ValueParseInt, CodesAndStoredValue) {
    const ParseIntCase cases[] = {
        {"12", PARSE_INT_OK, 12},
        {"  -7", PARSE_INT_OK, -7},
        {"+3", PARSE_INT_OK, 3},
        {"12a", PARSE_INT_TRAILING, 12},
        {"2.5", PARSE_INT_TRAILING, 2},
        {"", PARSE_INT_NO_TEXT, -777},
        {"abc", PARSE_INT_NO_DIGITS, -777},
        {"99999999999999999999", PARSE_INT_CONVERSION_RANGE, -777},
        {"3000000000", PARSE_INT_OUT_OF_INT, -777},
        {"-2147483648", PARSE_INT_OK, -2147483647 - 1},
    };
    for (const auto &c : cases) {
        int result = -777;
        EXPECT_EQ(value_parse_int(c.text, &result), c.code) << c.text;
        EXPECT_EQ(result, c.stored) << c.text;
    }
    // A null text and a null result place each have their own code.
    int result = 0;
    EXPECT_EQ(value_parse_int(nullptr, &result), PARSE_INT_NO_TEXT);
    EXPECT_EQ(value_parse_int("5", nullptr), PARSE_INT_NO_RESULT);
}

using ValueObjects = ScriptVmTest;

// A short integer word keeps its value to the last bit at both ends of its range, is neither a
// number nor an object, and is equal to the interned string of its text and to nothing else.
TEST_F(ValueObjects, ShortIntegerWordsAtTheirLimits) {
    const int64_t values[] = {0, 1, -1, 4096, -123456789, VALUE_INTEGER_MAX, VALUE_INTEGER_MIN};
    for (int64_t v : values) {
        ASSERT_TRUE(value_integer_fits(v)) << v;
        ScriptValue word = value_from_integer(v);
        EXPECT_TRUE(value_is_integer(word)) << v;
        EXPECT_EQ(value_as_integer(word), v);
        EXPECT_FALSE(value_is_number(word) || value_is_nil(word) || value_is_bool(word) || value_is_object(word))
            << v;
        std::string text = std::to_string(v);
        // A word equals the interned string of its decimal text in either order, so a short
        // integer may be held either as a word or as its text.
        EXPECT_TRUE(value_equal(word, str(text.c_str()))) << v;
        EXPECT_TRUE(value_equal(str(text.c_str()), word)) << v;
        char buffer[32];
        EXPECT_STREQ(value_format(buffer, sizeof buffer, word), text.c_str());
    }
    // The largest word is 2^48 - 1 = 281474976710655. One more, one below the minimum, and
    // INT64_MIN all fail value_integer_fits.
    EXPECT_EQ(VALUE_INTEGER_MAX, (int64_t(1) << 48) - 1);
    EXPECT_FALSE(value_integer_fits(VALUE_INTEGER_MAX + 1));
    EXPECT_FALSE(value_integer_fits(VALUE_INTEGER_MIN - 1));
    EXPECT_FALSE(value_integer_fits(INT64_MIN));
    // Neither the doubles nor the other tagged values are words.
    for (ScriptValue other : {VALUE_NIL, VALUE_TRUE, VALUE_FALSE, value_from_number(7.0), str("7"),
                              value_from_number(NAN), ScriptValue(0xfff8000000000000ULL)})
        EXPECT_FALSE(value_is_integer(other)) << std::hex << other;
    // Equal only to its own text.
    ScriptValue list = value_from_object(new_list());
    // Pushed so the list stays reachable while str allocates the strings below.
    vm_push(list);
    ScriptValue twelve = value_from_integer(12);
    EXPECT_TRUE(value_equal(twelve, value_from_integer(12)));
    // Only the exact text "12" matches. A leading zero, a decimal point, a sign, or the double
    // 12.0 all compare unequal.
    for (ScriptValue other : {value_from_integer(13), str("012"), str("12.0"), str("-12"), value_from_number(12.0),
                              VALUE_NIL, list})
        EXPECT_FALSE(value_equal(twelve, other)) << std::hex << other;
    vm_pop();
}

TEST_F(ValueObjects, InterningGivesOneObjectPerText) {
    // string_copy with a length copies just that prefix, "abc" from "abcdef", and finds the object
    // already interned.
    EXPECT_EQ(str("abc"), str("abc"));
    EXPECT_NE(str("abc"), str("abd"));
    EXPECT_EQ(string_copy("abcdef", 3), value_as_string(str("abc")));
    StringObject *s = value_as_string(str("hello"));
    EXPECT_EQ(s->length, 5);
    EXPECT_EQ(s->chars[5], '\0');
    EXPECT_EQ(s->hash, string_hash("hello", 5));
    // 32-bit FNV-1a of "a" and of the empty text.
    EXPECT_EQ(string_hash("a", 1), 0xe40c292cu);
    // The empty text leaves the FNV offset basis unchanged.
    EXPECT_EQ(string_hash("", 0), 2166136261u);
}

// string_take owns a mem_allocate buffer of length characters plus the terminator. When the text
// is new it adopts that buffer as the string's chars without copying.
TEST_F(ValueObjects, StringTakeAdoptsOrReleasesItsBuffer) {
    StringObject *first = value_as_string(str("taken"));
    char *buffer = mem_allocate<char>(6);
    std::memcpy(buffer, "taken", 6);
    EXPECT_EQ(string_take(buffer, 5), first); // buffer released, the interned string returned

    char *fresh = mem_allocate<char>(4);
    std::memcpy(fresh, "new", 4);
    StringObject *adopted = string_take(fresh, 3);
    EXPECT_EQ(adopted->chars, fresh);
    EXPECT_EQ(value_as_string(str("new")), adopted);
}

// The hash found from a neighbouring string's stored hash is the hash itself, whatever the two
// texts share.
TEST_F(ValueObjects, AHashFoundFromANeighbourIsTheHash) {
    // The base is 200 sevens then "12345". The neighbours change its last digit, extend it, cut
    // it, equal it, change its first character, are empty, doubled, or all sevens. Any shortcut
    // from the stored hash must still equal string_hash.
    std::string base(200, '7');
    base += "12345";
    StringObject *near = value_as_string(str(base.c_str()));
    const std::string texts[] = {base + "0",           base.substr(0, base.size() - 1) + "9",
                                 base.substr(0, 100),  base,
                                 "x" + base.substr(1), "",
                                 base + base,          std::string(300, '7')};
    for (const std::string &t : texts)
        EXPECT_EQ(string_hash_near(near, t.c_str(), static_cast<int>(t.size())),
                  string_hash(t.c_str(), static_cast<int>(t.size())))
            << t.size();
}

// Short integer texts hash by their value, so the arithmetic can hash an answer it holds as a
// machine word; every other text, and a neighbour of either kind, keeps the character hash.
TEST_F(ValueObjects, ShortIntegerTextsHashByTheirValue) {
    struct Case {
        const char *text;
        bool byValue;
        int64_t value;
    };
    // byValue marks canonical decimal integers of at most eighteen digits: no leading zero, no
    // "-0", nothing else. Every other case must hash differently from string_integer_hash(0).
    const Case cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {"-7", true, -7},
        {"999999999999999999", true, 999999999999999999},
        {"-999999999999999999", true, -999999999999999999},
        {"1000000000000000000", false, 0}, // nineteen digits: long
        {"-0", false, 0},
        {"007", false, 0},
        {"12a", false, 0},
        {"1.5", false, 0},
        {"", false, 0},
        {"-", false, 0},
    };
    for (const Case &c : cases) {
        int length = static_cast<int>(std::strlen(c.text));
        uint32_t hash = string_hash(c.text, length);
        if (c.byValue) {
            EXPECT_EQ(hash, string_integer_hash(c.value)) << c.text;
        } else {
            EXPECT_NE(hash, string_integer_hash(c.value)) << c.text;
        }
        // The hash stored in the interned object agrees with string_hash for both kinds.
        EXPECT_EQ(value_as_string(str(c.text))->hash, hash) << c.text;
    }
    // Values that differ in one bit spread over the low bits a table indexes by.
    EXPECT_NE(string_integer_hash(1) & 1023, string_integer_hash(1025) & 1023);
    // Stepping between a long text and a short one, either way round, still gives the hash.
    std::string longText(100, '4');
    // The 100-digit text hashes by characters and "4444" by value. Each is used as the neighbour
    // for texts of the other kind.
    StringObject *longNear = value_as_string(str(longText.c_str()));
    StringObject *shortNear = value_as_string(str("4444"));
    for (const std::string &t : {std::string("4444"), std::string("44445"), longText + "1", longText})
        for (StringObject *near : {longNear, shortNear})
            EXPECT_EQ(string_hash_near(near, t.c_str(), static_cast<int>(t.size())),
                      string_hash(t.c_str(), static_cast<int>(t.size())))
                << t << " near " << near->length;
}

TEST_F(ValueObjects, ListsPrintAlikeOnAStreamAndInABuffer) {
    ListObject *list = new_list();
    vm_push(value_from_object(list));
    list_append(list, str("1"));
    list_append(list, str("2"));
    ScriptValue v = value_from_object(list);
    // The stream print and value_format give the same text for the list.
    EXPECT_EQ(capture_stream([&](FILE *f) { value_print_stream(f, v); }), "[1, 2]");
    char buffer[32];
    EXPECT_STREQ(value_format(buffer, sizeof buffer, v), "[1, 2]");
    vm_pop();
}

// value_print_stream turns a backslash pair into its control character, while value_format copies
// the two stored characters.
TEST_F(ValueObjects, PrintingTranslatesEscapesButFormattingKeepsThem) {
    ScriptValue s = str("a\\nb");
    EXPECT_EQ(capture_stream([&](FILE *f) { value_print_stream(f, s); }), "a\nb");
    char buffer[16];
    EXPECT_STREQ(value_format(buffer, sizeof buffer, s), "a\\nb");
}

// Each object is pushed as soon as it is made, so the allocations after it cannot collect it. The
// closure and bound method print as the function they wrap.
TEST_F(ValueObjects, PrintedFormsOfEveryKind) {
    FunctionObject *function = new_function();
    vm_push(value_from_object(function));
    function->name = value_as_string(str("area"));
    FunctionObject *script = new_function();
    vm_push(value_from_object(script));
    ClassObject *klass = new_class(value_as_string(str("Shape")));
    vm_push(value_from_object(klass));
    InstanceObject *instance = new_instance(klass);
    vm_push(value_from_object(instance));
    ClosureObject *closure = new_closure(function);
    vm_push(value_from_object(closure));
    BoundMethodObject *bound = new_bound_method(value_from_object(instance), closure);
    vm_push(value_from_object(bound));
    NativeObject *native = new_native(nullptr);
    vm_push(value_from_object(native));
    UpvalueObject *upvalue = new_upvalue(&vm_machine.stack[0]);
    vm_push(value_from_object(upvalue));

    const std::pair<ScriptObject *, const char *> cases[] = {
        {function, "<fn area>"}, {script, "<script>"}, {klass, "Shape"},        {instance, "Shape instance"},
        {closure, "<fn area>"},  {bound, "<fn area>"}, {native, "<native fn>"}, {upvalue, "upvalue"},
    };
    for (const auto &[object, text] : cases) {
        ScriptValue v = value_from_object(object);
        // A stream names the script itself apart (below).
        if (object != script) {
            EXPECT_EQ(capture_stream([&](FILE *f) { value_print_stream(f, v); }), text);
        }
        char buffer[64];
        EXPECT_STREQ(value_format(buffer, sizeof buffer, v), text);
    }
    // The nameless function formats as "<script>" but prints as "<stream_script>" on a stream.
    EXPECT_EQ(capture_stream([&](FILE *f) { value_print_stream(f, value_from_object(script)); }),
              "<stream_script>");
    EXPECT_EQ(capture_stream([&](FILE *f) { value_print_stream(f, value_from_object(instance)); }),
              "Shape instance");
    // Resets the stack top directly, dropping all eight pushed objects at once.
    vm_machine.stackTop = vm_machine.stack;
}

TEST_F(ValueObjects, ScalarsPrintAndFormat) {
    const std::pair<ScriptValue, const char *> cases[] = {
        {VALUE_TRUE, "true"},        {VALUE_FALSE, "false"},          {VALUE_NIL, "nil"},
        {value_from_number(3), "3"}, {value_from_number(0.5), "0.5"}, {value_from_number(1e20), "1e+20"},
    };
    for (const auto &[v, text] : cases) {
        EXPECT_EQ(capture_stream([&](FILE *f) { value_print_stream(f, v); }), text);
        char buffer[15000];
        EXPECT_STREQ(value_format(buffer, sizeof buffer, v), text);
    }
}

// A size of 1 leaves room for nothing but the terminator, so value_format returns null and writes
// nothing, as it does for a null buffer. Otherwise it keeps size minus 1 characters: 3 gives "fa",
// 2 gives "a".
TEST_F(ValueObjects, FormatCutsToTheBufferAndRefusesNoRoom) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(value_format(buffer, 1, VALUE_NIL), nullptr);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(value_format(nullptr, 10, VALUE_NIL), nullptr);
    EXPECT_STREQ(value_format(buffer, 3, VALUE_FALSE), "fa");
    EXPECT_STREQ(value_format(buffer, 2, str("abcdef")), "a");
}

// 2^5000 has 1506 digits; printing it must neither overflow nor cut it.
TEST_F(ValueObjects, LongStringsPrintWhole) {
    // 1506 digits, a 1 followed by sevens, printed through the stream with nothing cut.
    std::string digits(1506, '7');
    digits.front() = '1';
    ScriptValue s = value_from_object(string_copy(digits.c_str(), static_cast<int>(digits.size())));
    EXPECT_EQ(capture_stream([&](FILE *f) { value_print_stream(f, s); }), digits);
}

// A list of millions of items takes seconds to print: the walk looks at the stop request and
// ends with the engine's stop, which the run's entry answers.
TEST_F(ValueObjects, PrintingALongListEndsAtAStopRequest) {
    ListObject *list = new_list();
    ScriptValue v = value_from_object(list);
    vm_push(v);
    for (int i = 0; i < 10000; ++i) list_append(list, value_from_number(i));
    std::string text;
    // Only the first 100 characters are kept, but the full length is returned. For [0, 1, ...,
    // 9999] that is 38890 digits, 9999 separators of two characters, and 2 brackets: 58890.
    EXPECT_EQ(value_text(text, 100, v), 58890u);  // the whole text is counted, its start kept
    requestEngineStop();
    // With a stop requested, the walk throws EngineStopped. The request is then cleared so the
    // calls that follow run.
    EXPECT_THROW(value_text(text, 100, v), EngineStopped);
    clearEngineStop();
    vm_pop();
}

TEST_F(ValueObjects, ListThatContainsItselfPrintsOnce) {
    ListObject *list = new_list();
    ScriptValue v = value_from_object(list);
    vm_push(v);
    list_append(list, str("1"));
    // The list holds itself, so the inner reference prints as [...] on a stream and in a buffer
    // alike.
    list_append(list, v);
    EXPECT_EQ(capture_stream([&](FILE *f) { value_print_stream(f, v); }), "[1, [...]]");
    char buffer[64];
    EXPECT_STREQ(value_format(buffer, sizeof buffer, v), "[1, [...]]");
    vm_pop();
}

TEST_F(ValueObjects, ListHelpers) {
    ListObject *list = new_list();
    vm_push(value_from_object(list));
    for (int i = 0; i < 9; ++i) list_append(list, value_from_number(i));
    // After nine appends the capacity is 16, and valid indexes run from 0 to count minus 1.
    EXPECT_EQ(list->capacity, 16);
    EXPECT_TRUE(list_index_valid(list, 8));
    EXPECT_FALSE(list_index_valid(list, 9));
    EXPECT_FALSE(list_index_valid(list, -1));
    EXPECT_EQ(list_set(list, 2, VALUE_TRUE), 2);
    EXPECT_EQ(list_get(list, 2), VALUE_TRUE);
    // Deleting index 0 shifts the items down: the true at 2 moves to 1, count drops to 8, and the
    // vacated items[8] is set to nil.
    list_delete_at(list, 0);
    EXPECT_EQ(list->count, 8);
    EXPECT_EQ(list_get(list, 1), VALUE_TRUE);
    EXPECT_EQ(list->items[8], VALUE_NIL);
    // list_release_items frees the storage and resets count, capacity and items, and a later
    // append allocates again.
    list_release_items(list);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->capacity, 0);
    EXPECT_EQ(list->items, nullptr);

    list_append(list, str("only"));
    list_delete_at(list, 0);
    EXPECT_EQ(list->count, 0);
    // After the only item is deleted, its vacated slot holds nil.
    EXPECT_EQ(list->items[0], VALUE_NIL);
    vm_pop();
}

TEST_F(ValueObjects, ClosureStartsWithEmptyUpvalueSlots) {
    FunctionObject *function = new_function();
    vm_push(value_from_object(function));
    // upvalueCount is set on the function before new_closure, which sizes the closure's slots from
    // it. Every slot starts null.
    function->upvalueCount = 3;
    ClosureObject *closure = new_closure(function);
    EXPECT_EQ(closure->upvalueCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(closure->upvalues[i], nullptr);
    vm_pop();
}

} // namespace
