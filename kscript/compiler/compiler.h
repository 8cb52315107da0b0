#pragma once

#include <string_view>

#include "object.h"

// Compiles a whole script (every byte of the text) to its top-level function; none after any
// compile error. Errors are written to the standard error stream while the machine's error
// reports are on.
FunctionObject *compiler_compile(std::string_view source);

// For the collector: the functions being filled by compiles in progress.
void compiler_mark_roots();
