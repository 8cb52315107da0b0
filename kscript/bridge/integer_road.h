// The integer road of the bridge: for integer texts written the way the engine writes integers
// ("0", or an optional "-" and digits without a leading zero), addition, subtraction,
// multiplication, the quotient operator, the remainder and the order are computed here and
// answer exactly the text the engine would. Short texts (at most eighteen digits) compute in
// machine words; longer ones in limbs of the naturals (base 10^9), which a long answer keeps:
// its text is written only when something reads it, so that a script multiplying a long number
// step by step pays for the product alone. Anything else (other texts, a zero divisor, an
// overflowing product of short texts) is left to the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum IntegerForm : int8_t {
    INTEGER_FORM_UNKNOWN = 0, // not looked at yet
    INTEGER_FORM_SHORT = 1,   // the engine's integer form, at most eighteen digits
    INTEGER_FORM_LONG = 2,    // the engine's integer form, more digits
    INTEGER_FORM_NONE = -1,   // any other text
};

constexpr int SHORT_INTEGER_DIGITS_MAX = 18;

// The form of a text, with its value when it is short.
IntegerForm integer_form(const char *chars, int length, int64_t *value);

// An operand: a short one by its value, a long one by its limbs where they are at hand (the
// magnitude, least significant first, no zero limb at the top) or else by its text.
struct IntegerText {
    const char *chars; // none when the limbs stand for the text
    int length;        // of the text, written or not
    IntegerForm form;  // SHORT or LONG
    int64_t value;     // when SHORT
    const uint32_t *limbs = nullptr;
    size_t limbCount = 0;
    bool negative = false; // with limbs
};

enum IntegerOp {
    INTEGER_NONE,      // no road for this operation
    INTEGER_ADD,       // the engine's addition
    INTEGER_SUBTRACT,  // its subtraction
    INTEGER_MULTIPLY,  // its multiplication
    INTEGER_QUOTIENT,  // its quotient operator (truncated; a zero quotient without a sign)
    INTEGER_REMAINDER, // its non-negative remainder
};

// Where a long answer's limbs go: room for at least `count` limbs, asked for once, before any
// is written.
class LimbRoom {
  public:
    virtual uint32_t *room(size_t count) = 0;

  protected:
    ~LimbRoom() = default;
};

// An answer: short, by its value; long, by `count` limbs written into the room (no zero limb at
// the top), its sign and the length of its text.
struct IntegerAnswer {
    IntegerForm form;
    int64_t value;
    size_t count;
    bool negative;
    size_t length;
};

// The answer of two operands of the integer form; false when the engine has to answer (the
// room is then not asked for).
bool integer_answer(IntegerOp op, const IntegerText &a, const IntegerText &b, LimbRoom &room, IntegerAnswer &answer);

// For two short texts whose answer is itself a short text of the form: that answer's value.
// False for every other case (integer_answer then computes it, or leaves it to the engine).
bool integer_short_value(IntegerOp op, const IntegerText &a, const IntegerText &b, int64_t *value);

// Whether a < b, for two operands of the integer form.
bool integer_less(const IntegerText &a, const IntegerText &b);

// The length of the text of a long number's limbs (count > 0), its sign included.
size_t integer_text_length(const uint32_t *limbs, size_t count, bool negative);
// Appends that text.
void integer_append_text(const uint32_t *limbs, size_t count, bool negative, std::string &out);
