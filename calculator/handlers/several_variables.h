// A text in the variables declared for several variables read as the polynomial mode reads
// it: brackets, products and powers expanded, like terms merged.
#pragma once

#include <string>

#include "polynomial/multipolyn.h"

// Its value, like terms merged and zero terms gone; null, with the message or an empty one,
// for a text that is no polynomial in them.
MultiPolyn readSeveralVariables(const std::string &text, std::string &message);
