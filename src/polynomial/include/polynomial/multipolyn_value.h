// The value of the engine's expression as a polynomial in several variables
// (multipolyn_postfix.cpp); the lists and their operations are declared in multipolyn.h.
#pragma once

#include <string>

class BigNumber;

// With the user's names: the user names replaced by the internal ones, then tokenised,
// converted and evaluated. Writes nothing: a caller that registers the names x_k of the text
// first does so with multipolyn_add_var.
std::string multiPolynValue(BigNumber &bn);
// The comma-separated postfix text in internal names that multiPolynValue evaluates, or the
// message that stops it.
std::string multiPolynPostfix(BigNumber &bn);
