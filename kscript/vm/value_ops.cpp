// The opcodes that compute with values: arithmetic, factorials, comparisons, printing, list
// indexing and the mode words. Two strings are number texts that the engine computes with
// (integers take the bridge's integer road to the same answer); two doubles are computed in
// floating point; any other pair is a runtime error of the operator. A short integer word is
// the string of its text: two of them (or short integer strings) whose answer is again short
// are computed in machine words, and otherwise their text takes the string's road.
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "BigNumber.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "tools.h"
#include "bridge/engine_bridge.h"
#include "bridge/engine_room.h"
#include "bridge/integer_road.h"
#include "memory.h"
#include "text_buffer.h"
#include "text_sum.h"
#include "text_helpers.h"
#include "vm/vm_internal.h"

namespace {

// The run budget charges a text operation one unit per this many characters it reads or writes.
constexpr int BUDGET_CHARACTERS_PER_UNIT = 64;

using TextBridge = const char *(*)(BigNumber *, const char *, const char *);
using NumberOperation = double (*)(double, double);

struct ArithmeticRule {
    TextBridge bridge;
    IntegerOp integers;   // its integer road
    bool roadInEveryMode; // the operation ignores the engine's fraction mode
    NumberOperation numbers;
    const char *symbol; // in the type error
};

// x (x-1) ... down to the last factor not below y, as the engine's falling product does on
// texts. It stops once more factors cannot change the answer: an infinite or NaN product, a
// zero product (the rest only flips its sign), or an x so large that x - 1 == x, which would
// otherwise loop for ever.
double falling_product(double x, double y) {
    double r = 1.0;
    while (x >= y) {
        r *= x;
        if (!std::isfinite(r)) return r;
        if (r == 0.0) {
            double rest = std::floor(x - y); // factors after x
            return std::fmod(rest, 2.0) == 1.0 ? -r : r;
        }
        if (x - 1.0 == x) return r * x * HUGE_VAL;
        x -= 1.0;
    }
    return r;
}

double add(double a, double b) {
    return a + b;
}
double subtract(double a, double b) {
    return a - b;
}
double multiply(double a, double b) {
    return a * b;
}
double divide(double a, double b) {
    return a / b;
}
double power(double a, double b) {
    return std::pow(a, b);
}
double remainder(double a, double b) {
    return std::fmod(a, b);
}

constexpr std::array<ArithmeticRule, OPCODE_COUNT> make_arithmetic_rules() {
    std::array<ArithmeticRule, OPCODE_COUNT> rules{};
    rules[OP_ADD] = {calc_bridge_add, INTEGER_ADD, false, add, "+"};
    rules[OP_SUBTRACT] = {calc_bridge_subtract, INTEGER_SUBTRACT, false, subtract, "-"};
    rules[OP_MULTIPLY] = {calc_bridge_multiply, INTEGER_MULTIPLY, false, multiply, "*"};
    rules[OP_DIVIDE] = {calc_bridge_divide, INTEGER_NONE, false, divide, "/"};
    rules[OP_DIVIDE_FR] = {calc_bridge_divide_fr, INTEGER_NONE, false, divide, "/"};
    rules[OP_CIRCUMFLEX] = {calc_bridge_circumflex, INTEGER_NONE, false, power, "pow"};
    rules[OP_CIRCUMFLEX_QUOTIENT] = {calc_bridge_circumflex_quotient, INTEGER_NONE, false, power, "pow"};
    rules[OP_FACTORIAL] = {calc_bridge_factorial, INTEGER_NONE, false, falling_product, "!"};
    rules[OP_MOD] = {calc_bridge_mod, INTEGER_REMAINDER, true, remainder, "@"};
    rules[OP_INTDIV] = {calc_bridge_intdiv, INTEGER_QUOTIENT, true, divide, "%"};
    return rules;
}

constexpr std::array<ArithmeticRule, OPCODE_COUNT> ARITHMETIC_RULES = make_arithmetic_rules();

bool is_string(ScriptValue v) {
    return is_object_kind(v, OBJ_STRING);
}


// An operand of a text operation: the characters of a string, or a fixed text ("0" of the
// negation, "1" of the single factorial). A long integer whose text is not written yet has no
// characters here (written() writes them).
struct Text {
    const char *chars;
    int length;
    StringObject *string; // none for a fixed text
    bool word = false;    // the digits of a short integer word, whose value follows
    int64_t value = 0;
};

// The operand with its characters, written where they were not (may collect: its string must be
// reachable).
Text written(const Text &text) {
    if (text.chars != nullptr) return text;
    return {string_chars(text.string), text.length, text.string};
}

// A string or a short integer: the value stands for a text.
bool is_text(ScriptValue v) {
    return value_is_integer(v) || is_string(v);
}

// The text of a string, or of a short integer written into digits.
Text text_of(ScriptValue v, char (&digits)[VALUE_INTEGER_TEXT_MAX]) {
    if (value_is_integer(v)) {
        const int64_t value = value_as_integer(v);
        return {digits, value_integer_text(value, digits), nullptr, true, value};
    }
    StringObject *s = value_as_string(v);
    return {s->chars, s->length, s};
}

// The value of a short integer word, or of a string whose text is a short integer of the
// engine's form (the string notes its form the first time it is asked).
bool short_integer(ScriptValue v, int64_t *value) {
    if (value_is_integer(v)) {
        *value = value_as_integer(v);
        return true;
    }
    if (!is_string(v)) return false;
    StringObject *s = value_as_string(v);
    if (s->integerForm == INTEGER_FORM_UNKNOWN) s->integerForm = integer_form(s->chars, s->length, &s->integer);
    *value = s->integer;
    return s->integerForm == INTEGER_FORM_SHORT;
}

// The text as the integer road takes it; false when it is no integer of the engine's form.
bool integer_text(const Text &text, IntegerText *integer) {
    StringObject *s = text.string;
    int64_t value = 0;
    IntegerForm form;
    if (text.word) {
        form = INTEGER_FORM_SHORT; // a word's value is below 2^48
        value = text.value;
    } else if (s == nullptr) {
        form = integer_form(text.chars, text.length, &value);
    } else {
        if (s->integerForm == INTEGER_FORM_UNKNOWN)
            s->integerForm = integer_form(s->chars, s->length, &s->integer);
        form = static_cast<IntegerForm>(s->integerForm);
        value = s->integer;
    }
    *integer = {text.chars, text.length, form, value};
    if (s != nullptr && s->limbs != nullptr) {
        integer->limbs = s->limbs;
        integer->limbCount = static_cast<size_t>(s->limbCount);
        integer->negative = s->limbsNegative;
    }
    return form == INTEGER_FORM_SHORT || form == INTEGER_FORM_LONG;
}

// The characters of an operand as a terminated text.
const char *terminated(const Text &text, std::string &scratch) {
    return text.string == nullptr ? text.chars : string_terminated_text(text.string, scratch);
}

// Long answers usually differ from an operand only near their end (a digit appended, a small
// number added): their hash is found from that operand's, when its text is written.
uint32_t answer_hash(const char *answer, int length, const Text &a, const Text &b) {
    constexpr int NEAR_HASH_MIN_LENGTH = 64;
    if (length < NEAR_HASH_MIN_LENGTH) return string_hash(answer, length);
    const Text &near = a.length >= b.length ? a : b;
    if (near.string == nullptr || near.chars == nullptr) return string_hash(answer, length);
    return string_hash_near(near.string, answer, length);
}

// The interned texts of recent short integer answers, by value: the answers of a script's loops
// and recursions are mostly numbers met shortly before, which this spares writing, hashing and
// looking up. A collection may free any of them, so it empties the cache.
constexpr int64_t RECENT_INTEGERS = 1024; // a power of two
struct RecentInteger {
    int64_t value;
    StringObject *string;
};
RecentInteger recentIntegers[RECENT_INTEGERS];
bool recentIntegersHeld = false; // whether any entry may be set: forgetting none costs nothing

RecentInteger &recent_slot(int64_t value) {
    return recentIntegers[static_cast<uint64_t>(value) & (RECENT_INTEGERS - 1)];
}

StringObject *recent_integer(int64_t value) {
    const RecentInteger &recent = recent_slot(value);
    return recent.string != nullptr && recent.value == value ? recent.string : nullptr;
}

// Only once the string exists: making it may collect, and the collection empties the cache and
// notes it empty. An entry written (or a slot taken) before that would outlive the collections
// that free its string.
void remember_integer(int64_t value, StringObject *string) {
    recent_slot(value) = {value, string};
    recentIntegersHeld = true;
}

bool spend_on_text(const Text &a, const Text &b, int length) {
    uint64_t characters =
        static_cast<uint64_t>(a.length) + static_cast<uint64_t>(b.length) + static_cast<uint64_t>(length);
    return vm_spend(1 + characters / BUDGET_CHARACTERS_PER_UNIT);
}

// A short answer of the integer road: the interned text of its value, or none once the run
// budget is spent.
StringObject *short_answer(const Text &a, const Text &b, int64_t value) {
    vm_noted_answer = {INTEGER_FORM_SHORT, value};
    if (StringObject *recent = recent_integer(value)) return spend_on_text(a, b, recent->length) ? recent : nullptr;
    // Written, hashed by its value and noted straight from the machine word.
    char digits[VALUE_INTEGER_TEXT_MAX];
    const int length = value_integer_text(value, digits);
    if (!spend_on_text(a, b, length)) return nullptr;
    StringObject *result = string_copy_hashed(digits, length, string_integer_hash(value));
    result->integerForm = INTEGER_FORM_SHORT;
    result->integer = value;
    remember_integer(value, result);
    return result;
}

// A long answer's limbs go into the string that holds them.
class StringRoom final : public LimbRoom {
  public:
    uint32_t *room(size_t count) override {
        if (count > static_cast<size_t>(INT32_MAX)) mem_out_of_memory();
        string = string_over_limbs(static_cast<int32_t>(count));
        return string->limbs;
    }
    StringObject *string = nullptr;
};

// Whether an operand has more than one limb.
bool long_factor(const IntegerText &t) {
    return t.form == INTEGER_FORM_LONG && (t.limbs == nullptr || t.limbCount > 1);
}

// The integer road's answer (result none once the run budget is spent); false when the engine
// has to answer.
bool long_answer(const ArithmeticRule &rule, const Text &a, const Text &b, const IntegerText &x,
                 const IntegerText &y, StringObject *&result) {
    // A product or quotient of two long numbers works on copies of their limbs and the
    // transforms of the product, outside the machine's memory.
    if (rule.integers != INTEGER_ADD && rule.integers != INTEGER_SUBTRACT && long_factor(x) && long_factor(y)) {
        const auto digits = static_cast<size_t>(a.length) + static_cast<size_t>(b.length);
        engine_room(EngineWork::PRODUCT, digits, digits + 2);
    }
    StringRoom room;
    IntegerAnswer answer;
    if (!integer_answer(rule.integers, x, y, room, answer)) return false;
    if (answer.form == INTEGER_FORM_SHORT) {
        result = short_answer(a, b, answer.value);
        return true;
    }
    if (answer.length > static_cast<size_t>(STRING_LENGTH_MAX)) mem_out_of_memory();
    StringObject *string = room.string;
    string->limbCount = static_cast<int32_t>(answer.count);
    string->limbsNegative = answer.negative;
    string->length = static_cast<int>(answer.length);
    vm_note_text_answer(string); // the engine's last answer, written once it is asked for
    result = spend_on_text(a, b, string->length) ? string : nullptr;
    return true;
}

// The engine's answer through the bridge (or the text sum's, for a sum of terms), interned.
StringObject *engine_answer(const ArithmeticRule &rule, const Text &a, const Text &b) {
    if (rule.integers == INTEGER_ADD && !vm_fraction_mode() && a.string != nullptr && b.string != nullptr) {
        if (StringObject *sum = string_sum(vm_engine, a.string, b.string)) {
            vm_note_text_answer(sum);
            return spend_on_text(a, b, sum->length) ? sum : nullptr;
        }
    }
    vm_noted_answer.form = INTEGER_FORM_UNKNOWN; // the engine writes its own answer
    std::string termA;
    std::string termB;
    const char *answer = rule.bridge(vm_engine, terminated(a, termA), terminated(b, termB));
    const int length = static_cast<int>(std::strlen(answer));
    if (isMessageText(std::string_view(answer, static_cast<size_t>(length)))) {
        vm_refusal(answer, length);
        return nullptr;
    }
    if (!spend_on_text(a, b, length)) return nullptr;
    return string_copy_hashed(answer, length, answer_hash(answer, length, a, b));
}

// The interned answer of a text operation, or none once the run budget is spent. The operands
// stay on the stack meanwhile, so interning may collect.
StringObject *text_operation(const ArithmeticRule &rule, const Text &a, const Text &b) {
    // A message is no operand: the step that made it ended the computation. Nor is undefined
    // or NaN, a value that no further step makes a number (printed alone, it is the value).
    for (const Text *operand : {&a, &b})
        if (operand->string != nullptr
                ? string_ends_evaluation(operand->string)
                : endsEvaluation(std::string_view(operand->chars, static_cast<size_t>(operand->length)))) {
            vm_refusal(operand->chars, operand->length);
            return nullptr;
        }
    // A text joined to the empty text is that text: a text built step by step from "" starts
    // with its first piece, not with a sum of it and nothing.
    if (rule.integers == INTEGER_ADD && (a.length == 0 || b.length == 0)) {
        const Text &kept = a.length == 0 ? b : a;
        if (!spend_on_text(a, b, kept.length)) return nullptr;
        StringObject *joined = kept.string != nullptr ? kept.string : string_copy(kept.chars, kept.length);
        vm_note_text_answer(joined); // the last answer, as the engine's sum would leave it
        return joined;
    }
    IntegerText x;
    IntegerText y;
    int64_t answerValue = 0;
    const bool road = rule.integers != INTEGER_NONE && (rule.roadInEveryMode || !vm_fraction_mode()) &&
                      integer_text(a, &x) && integer_text(b, &y);
    if (road && integer_short_value(rule.integers, x, y, &answerValue)) return short_answer(a, b, answerValue);
    if (road) {
        StringObject *result = nullptr;
        if (long_answer(rule, a, b, x, y, result)) return result;
    }
    return engine_answer(rule, written(a), written(b));
}

} // namespace

NotedAnswer vm_noted_answer = {INTEGER_FORM_UNKNOWN, 0};
StringObject *vm_noted_text = nullptr;

void vm_note_text_answer(StringObject *text) {
    vm_noted_answer.form = NOTED_TEXT;
    vm_noted_text = text;
}

void vm_forget_noted_answer() {
    vm_noted_answer.form = INTEGER_FORM_UNKNOWN;
    vm_noted_text = nullptr;
}

void vm_settle_last_answer() {
    if (vm_noted_answer.form == INTEGER_FORM_UNKNOWN || vm_engine == nullptr) return;
    if (vm_noted_answer.form == NOTED_TEXT) {
        std::string scratch;
        const std::string_view text = string_text_view(vm_noted_text, scratch);
        // taken over where it was written for this: a long answer's text copied would stand
        // twice beside the printed one
        if (scratch.empty()) vm_engine->setResult(std::string(text));
        else vm_engine->getResult() = std::move(scratch);
        vm_noted_text = nullptr;
    } else if (vm_noted_answer.form == INTEGER_FORM_SHORT) {
        char digits[24];
        auto [end, error] = std::to_chars(digits, digits + sizeof digits, vm_noted_answer.value);
        if (error == std::errc()) vm_engine->setResult(std::string(digits, end));
    }
    vm_noted_answer.form = INTEGER_FORM_UNKNOWN;
}

namespace {

// Replaces the two operands on top by the answer.
void replace_operands(ScriptValue answer) {
    assert(vm_stack_holds(2));
    vm_machine.stackTop -= 2;
    *vm_machine.stackTop++ = answer;
}

bool text_less(const Text &a, const Text &b) {
    IntegerText x;
    IntegerText y;
    if (integer_text(a, &x) && integer_text(b, &y)) return integer_less(x, y);
    std::string termA;
    std::string termB;
    return calc_bridge_less(vm_engine, terminated(a, termA), terminated(b, termB)) == 1;
}

// Equal values: neither text below the other, except that NaN equals nothing, not even NaN,
// which is below or above nothing either.
bool text_equal(const Text &a, const Text &b) {
    std::string termA;
    std::string termB;
    if (a.chars != nullptr && b.chars != nullptr &&
        (engine::isSpecialWord(std::string_view(a.chars, static_cast<size_t>(a.length))) ||
         engine::isSpecialWord(std::string_view(b.chars, static_cast<size_t>(b.length)))))
        return nonFiniteComparison("~", terminated(a, termA), terminated(b, termB)) == "1";
    return !text_less(a, b) && !text_less(b, a);
}

bool complex_text(const Text &t) {
    // A text not written yet is a long integer.
    return t.chars != nullptr && std::memchr(t.chars, 'i', static_cast<size_t>(t.length)) != nullptr &&
           isComplexNumberText(std::string(t.chars, static_cast<size_t>(t.length)));
}

// A string that is no number beside a double compares as the integer read from its start (0
// when none is read or it leaves the int range).
double leading_integer(ScriptValue v) {
    if (value_is_integer(v)) {
        int64_t whole = value_as_integer(v);
        return whole >= INT_MIN && whole <= INT_MAX ? static_cast<double>(whole) : 0.0;
    }
    int value = 0;
    std::string scratch;
    int code = value_parse_int(string_terminated_text(value_as_string(v), scratch), &value);
    return code == PARSE_INT_OK || code == PARSE_INT_TRAILING ? value : 0;
}

// Whether the text is a number: an integer, a decimal or a fraction, of any length.
bool number_text(const Text &text, std::string &scratch) {
    const std::string whole = terminated(text, scratch);
    return isRealNumber(whole) || isFraction(whole);
}

// The order of a double and a text: -1, 0 or 1, or 2 where there is none (a NaN). A number text
// is compared by its value with the double taken as the shortest decimal text that reads back
// as it (0.1d is 0.1, 2^53+1 stays above 2^53d), so 3000000000 > 1d and 2.5 > 2d hold; a text
// that is no number counts as its leading integer, an infinity or NaN as the value it stands for.
int double_text_order(double x, ScriptValue text) {
    if (std::isnan(x)) return 2;
    char digits[VALUE_INTEGER_TEXT_MAX];
    std::string scratch;
    const Text y = written(text_of(text, digits));
    if (!number_text(y, scratch)) {
        // An infinity is above (below) every number and NaN has no order, as beside a text: Inf
        // counted as its leading integer 0, below 1d.
        if (std::string special; engine::valueAtNonFinite(terminated(y, scratch), "Inf", "-Inf", special)) {
            if (special == "NaN") return 2;
            const double limit = special == "Inf" ? HUGE_VAL : -HUGE_VAL;
            return x < limit ? -1 : x > limit ? 1 : 0;
        }
        const double integer = leading_integer(text);
        return x < integer ? -1 : x > integer ? 1 : 0;
    }
    if (std::isinf(x)) return x < 0 ? -1 : 1;
    char shortest[400];
    const auto [end, error] = std::to_chars(shortest, shortest + sizeof shortest - 1, x, std::chars_format::fixed);
    if (error != std::errc()) return 2;
    *end = '\0';
    const Text t = {shortest, static_cast<int>(end - shortest), nullptr};
    return text_less(t, y) ? -1 : text_less(y, t) ? 1 : 0;
}

constexpr const char *LIST_INDEX_NOT_DECIMAL = "List index 不是数字";
constexpr const char *LIST_INDEX_OUT_OF_RANGE = "List index out of range";

// A whole text that is a decimal integer as the index reads it (blanks, a sign, digits), of any
// length: one that the int range does not hold is an index past the list's end, not "no number".
bool is_decimal_int(const char *text) {
    while (engine::isSpace(*text)) ++text;
    if (*text == '-' || *text == '+') ++text;
    if (!engine::isDigit(*text)) return false;
    while (engine::isDigit(*text)) ++text;
    return *text == '\0';
}

// The list errors are runtime errors like those of the natives.
bool list_error(const char *message) {
    vm_runtime_error("%s", message);
    return false;
}

// A number item reads back as the text of the signed low 32 bits of its pattern.
ScriptValue list_item_value(ScriptValue item) {
    if (!value_is_number(item)) return item;
    auto low = static_cast<int32_t>(static_cast<uint32_t>(value_as_bits(item)));
    char digits[16];
    int length = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(low));
    return value_from_object(string_copy(digits, length));
}

} // namespace

void vm_forget_recent_integers() {
    if (!recentIntegersHeld) return;
    for (RecentInteger &recent : recentIntegers) recent = {0, nullptr};
    recentIntegersHeld = false;
}

ScriptValue vm_integer_string(int64_t value) {
    if (StringObject *recent = recent_integer(value)) return value_from_object(recent);
    char digits[VALUE_INTEGER_TEXT_MAX];
    int length = value_integer_text(value, digits);
    StringObject *string = string_copy_hashed(digits, length, string_integer_hash(value));
    string->integerForm = INTEGER_FORM_SHORT;
    string->integer = value;
    remember_integer(value, string);
    return value_from_object(string);
}

bool vm_arithmetic(uint8_t opcode) {
    const ArithmeticRule &rule = ARITHMETIC_RULES[opcode];
    ScriptValue b = vm_peek(0);
    ScriptValue a = vm_peek(1);
    int64_t x = 0;
    int64_t y = 0;
    int64_t r = 0;
    if (rule.integers != INTEGER_NONE && short_integer(a, &x) && short_integer(b, &y) &&
        (rule.roadInEveryMode || !vm_fraction_mode()) &&
        integer_short_value(rule.integers, {nullptr, 0, INTEGER_FORM_SHORT, x}, {nullptr, 0, INTEGER_FORM_SHORT, y},
                            &r) &&
        value_integer_fits(r)) {
        if (!vm_spend(1)) return false; // as a text operation of so few characters
        vm_noted_answer = {INTEGER_FORM_SHORT, r};
        replace_operands(value_from_integer(r));
        return true;
    }
    if (is_text(a) && is_text(b)) {
        char digitsA[VALUE_INTEGER_TEXT_MAX];
        char digitsB[VALUE_INTEGER_TEXT_MAX];
        StringObject *answer = text_operation(rule, text_of(a, digitsA), text_of(b, digitsB));
        if (answer == nullptr) return false;
        replace_operands(value_from_object(answer));
        return true;
    }
    if (value_is_number(a) && value_is_number(b)) {
        replace_operands(value_from_number(rule.numbers(value_as_number(a), value_as_number(b))));
        return true;
    }
    vm_script_error("Operands must be two numbers or two strings for %s.", rule.symbol);
    return false;
}

bool vm_single_factorial() {
    ScriptValue x = vm_peek(0);
    if (is_text(x)) {
        char digits[VALUE_INTEGER_TEXT_MAX];
        StringObject *answer =
            text_operation(ARITHMETIC_RULES[OP_FACTORIAL], text_of(x, digits), {"1", 1, nullptr});
        if (answer == nullptr) return false;
        vm_machine.stackTop[-1] = value_from_object(answer);
        return true;
    }
    if (value_is_number(x)) {
        vm_machine.stackTop[-1] = value_from_number(falling_product(value_as_number(x), 1.0));
        return true;
    }
    vm_script_error("Operand must be a number.");
    return false;
}

bool vm_negate() {
    ScriptValue x = vm_peek(0);
    int64_t value = 0;
    if (short_integer(x, &value) && value_integer_fits(-value) && !vm_fraction_mode()) {
        if (!vm_spend(1)) return false;
        vm_noted_answer = {INTEGER_FORM_SHORT, -value};
        vm_machine.stackTop[-1] = value_from_integer(-value);
        return true;
    }
    if (is_text(x)) {
        char digits[VALUE_INTEGER_TEXT_MAX];
        StringObject *answer =
            text_operation(ARITHMETIC_RULES[OP_SUBTRACT], {"0", 1, nullptr}, text_of(x, digits));
        if (answer == nullptr) return false;
        vm_machine.stackTop[-1] = value_from_object(answer);
        return true;
    }
    if (value_is_number(x)) {
        vm_machine.stackTop[-1] = value_from_number(-value_as_number(x));
        return true;
    }
    vm_script_error("Operand must be a number.");
    return false;
}

bool vm_compare(uint8_t opcode) {
    ScriptValue b = vm_peek(0);
    ScriptValue a = vm_peek(1);
    bool answer = false;
    int64_t p = 0;
    int64_t q = 0;
    if (short_integer(a, &p) && short_integer(b, &q)) {
        // Short integers (a loop's counter and bound) compare as their values, which is what
        // the order of their texts gives them.
        answer = opcode == OP_EQUAL ? p == q : opcode == OP_LESS ? p < q : p > q;
        replace_operands(value_from_bool(answer));
        return true;
    }
    if (is_text(a) && is_text(b)) {
        char digitsA[VALUE_INTEGER_TEXT_MAX];
        char digitsB[VALUE_INTEGER_TEXT_MAX];
        Text x = text_of(a, digitsA);
        Text y = text_of(b, digitsB);
        if (opcode == OP_EQUAL && (complex_text(x) || complex_text(y))) {
            // complex numbers are equal when their parts are, exactly as written
            std::string termA;
            std::string termB;
            answer = fractionBinaryOp(*vm_engine, {"~", terminated(y, termB), terminated(x, termA)}) == "1";
        } else if (opcode == OP_EQUAL) {
            answer = text_equal(x, y);
        } else if (complex_text(x) || complex_text(y)) {
            const std::string refusal = complexOperatorMessage(opcode == OP_LESS ? "<" : ">");
            vm_refusal(refusal.data(), static_cast<int>(refusal.size()));
            return false;
        } else {
            answer = opcode == OP_LESS ? text_less(x, y) : text_less(y, x);
        }
    } else if (value_is_number(a) && value_is_number(b)) {
        double x = value_as_number(a);
        double y = value_as_number(b);
        answer = opcode == OP_EQUAL ? value_equal(a, b) : opcode == OP_LESS ? x < y : x > y;
    } else if (opcode != OP_EQUAL && (value_is_number(a) || is_text(a)) && (value_is_number(b) || is_text(b))) {
        int order = value_is_number(a) ? double_text_order(value_as_number(a), b)
                                       : -double_text_order(value_as_number(b), a);
        answer = opcode == OP_LESS ? order == -1 : order == 1;
    } else {
        const char *symbol = opcode == OP_EQUAL ? "==" : opcode == OP_LESS ? "<" : ">";
        vm_script_error("Operands must be two numbers or two strings for %s.", symbol);
        return false;
    }
    replace_operands(value_from_bool(answer));
    return true;
}

void vm_print(ScriptValue value, bool lineBreak) {
    if (StreamOutput *output = vm_machine.output; output != nullptr) {
        value_print_output(*output, value);
        if (lineBreak) output->write("\n", 1);
        return;
    }
    // No line break in the buffer: it holds the value itself.
    vm_print_whole.clear();
    vm_print_whole_length = value_text(vm_print_whole, VM_PRINT_WHOLE_MAX, value);
    const size_t start = std::min(vm_print_whole.size(), static_cast<size_t>(VM_PRINT_RESULT_LENGTH - 1));
    std::memcpy(vm_print_result->chars, vm_print_whole.data(), start);
    vm_print_result->chars[start] = '\0';
}

bool vm_list_get() {
    ScriptValue index = vm_peek(0);
    ScriptValue target = vm_peek(1);
    if (!is_object_kind(target, OBJ_LIST)) return list_error("Invalid type to index into.");
    int i = 0;
    if (value_is_integer(index)) {
        // As its text reads: a decimal int; one past the int range is past every list's end.
        int64_t whole = value_as_integer(index);
        if (whole < INT_MIN || whole > INT_MAX) return list_error(LIST_INDEX_OUT_OF_RANGE);
        i = static_cast<int>(whole);
    } else {
        if (!value_is_object(index)) return list_error("List index is not a number.");
        if (!is_string(index)) return list_error(LIST_INDEX_NOT_DECIMAL);
        std::string scratch;
        const char *text = string_terminated_text(value_as_string(index), scratch);
        const int code = value_parse_int(text, &i);
        if (code != PARSE_INT_OK)
            return list_error(is_decimal_int(text) ? LIST_INDEX_OUT_OF_RANGE : LIST_INDEX_NOT_DECIMAL);
    }
    ListObject *list = value_as_list(target);
    if (!list_index_valid(list, i)) return list_error(LIST_INDEX_OUT_OF_RANGE);
    replace_operands(list_item_value(list_get(list, i)));
    return true;
}

bool vm_list_set() {
    ScriptValue item = vm_peek(0);
    ScriptValue index = vm_peek(1);
    ScriptValue target = vm_peek(2);
    if (!is_object_kind(target, OBJ_LIST)) return list_error("Invalid type to index into.");
    if (!value_is_number(index)) return list_error("List index is not a number.");
    ListObject *list = value_as_list(target);
    // Truncated toward zero; the bounds are tested on the double, so no out-of-range or NaN
    // value is ever converted.
    double position = value_as_number(index);
    if (!(position > -1.0 && position < static_cast<double>(list->count)))
        return list_error(LIST_INDEX_OUT_OF_RANGE);
    list_set(list, static_cast<int>(position), item);
    assert(vm_stack_holds(3));
    vm_machine.stackTop -= 3;
    *vm_machine.stackTop++ = item;
    return true;
}

// The mode word (":mode0", ":mode1", ...) stays the value of the expression; its last
// character switches the engine between numbers and fractions.
void vm_mode() {
    ScriptValue word = vm_peek(0);
    if (!is_text(word)) return;
    char digits[VALUE_INTEGER_TEXT_MAX];
    Text text = text_of(word, digits);
    if (text.length == 0) return;
    std::string scratch;
    char last = text.string != nullptr ? string_text_view(text.string, scratch).back() : text.chars[text.length - 1];
    if (last == '0' || last == '1') calc_bridge_setmode(vm_engine, last - '0');
}

// No statement compiles to this step: it reads one blank-delimited word and stores it, as a
// string, in the global of that name.
void vm_scanf() {
    char word[1024] = {};
    if (std::scanf("%1023s", word) != 1) word[0] = '\0';
    StringObject *text = string_copy(word, static_cast<int>(std::strlen(word)));
    vm_push(value_from_object(text));
    if (!table_set(&vm_machine.globals, text, value_from_object(text))) vm_machine.globalsReplaced = true;
    vm_pop();
}
