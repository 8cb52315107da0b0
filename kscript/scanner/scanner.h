#pragma once

#include <string_view>

#include "scanner/token.h"

// One global scanner over a source read whole, to its end: a NUL byte in it is an unexpected
// character like any other, never an end that drops the rest unread.
void scanner_init(std::string_view source);
Token scanner_next_token();
