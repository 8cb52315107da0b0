#pragma once

#include <string_view>

#include "object.h"

// Compiles a whole script (every byte of the text) to its top-level function; none after any
// compile error. Errors are kept in the run's error report, and written to the machine's error
// stream while its error reports are on.
FunctionObject *compiler_compile(std::string_view source);

// For the collector: the functions being filled by compiles in progress.
void compiler_mark_roots();
