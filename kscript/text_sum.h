// The engine adds texts that are not both numbers as sums of terms: each text is cut into terms
// at the signs outside brackets (a "+" put before a text without a sign), the terms that are
// not numbers are written out in order, and after them the numeric terms, evaluated together.
// A script that extends a text step by step (s = s + "ab") would have the engine cut the whole
// text into terms again at every step. Here a text's cut is noted once in its string; when the
// numeric terms of each text all come after its other terms, the engine's answer is the first
// text's leading terms, the second's, and the evaluated numeric terms, which is made by
// extending the first text (in place where its buffer allows, see text_buffer.h) with the
// rest: each step costs what it adds.
#pragma once

#include <cstdint>

class BigNumber;
struct StringObject;

enum SumForm : int8_t {
    SUM_FORM_UNKNOWN = 0,    // not looked at yet
    SUM_FORM_BALANCED = 1,   // terms that are not numbers, then numeric terms; brackets balanced
    SUM_FORM_UNBALANCED = 2, // the same order, with brackets left open (or closed too often)
    SUM_FORM_MIXED = -1,     // a numeric term before one that is not
};

// The form of the text as the engine's addition cuts it (noted in the string). For the two
// ordered forms, sumSymbolic is the length of its leading terms that are not numbers, counted
// in the text with the "+" the engine puts before a text that begins without a sign.
SumForm string_sum_form(StringObject *string);

// The engine's addition of a and b in decimal mode (with the engine's own evaluation of the
// numeric terms), when a has a term that is not a number and both texts are in an ordered form:
// the interned answer; none when the engine is to answer. a and b must be reachable.
// Whether a string is a message that ends an evaluation (endsEvaluation of the engine), noted
// in the string.
enum MessageForm : int8_t { MESSAGE_FORM_UNKNOWN = 0, MESSAGE_FORM_MESSAGE = 1, MESSAGE_FORM_NONE = 2, MESSAGE_FORM_NEVER = -1 };
bool string_ends_evaluation(StringObject *string);
// Its operands are no messages (the caller looked): the sum is none either unless the terms the
// engine evaluated are one, as no message phrase holds a sign that could join two terms.
StringObject *string_sum(BigNumber *engine, StringObject *a, StringObject *b);
