#pragma once

#include <string_view>

#include "object.h"

// How the operators of a source group. A script's own: every binary operator from the left,
// "^" too, and a unary minus before all of them (-2^2 is 4). A line typed at the calculator's
// prompt reads as the calculator reads an expression: "^" and the infix "!" group from the
// right (2^3^2 is 512), a unary minus takes a power whole (-2^2 is -4), "@" (mod) binds as
// loosely as the comparisons (7+1@3 is 2), a comparison answers 1 or 0, and "|" is the "/" of
// the calculation mode (1|3 is 0.33333333 in numerical mode). A typed call reads so too, but
// keeps "|" the fraction bar: its arguments go to the command, which takes a fraction as such.
enum class Grammar { Script, TypedLine, TypedCall };

// Compiles a whole script (every byte of the text) to its top-level function; none after any
// compile error. Errors are kept in the run's error report, and written to the machine's error
// stream while its error reports are on.
FunctionObject *compiler_compile(std::string_view source, Grammar grammar = Grammar::Script);

// For the collector: the functions being filled by compiles in progress.
void compiler_mark_roots();
