// The input texts of the bridges: each bridge copies its inputs before it calls the engine, so
// an input may point into the engine's own answer.
#pragma once

#include <string>

#include "BigNumber.h"

inline std::string text_or_zero(const char *text) {
    return text != nullptr ? std::string(text) : std::string("0");
}

using BinaryMember = std::string &(BigNumber::*)(const std::string &, const std::string &);

// The member on copies of the two inputs; the answer is the engine's own text.
inline const char *call_binary(BigNumber *engine, BinaryMember member, const char *a, const char *b) {
    std::string left = text_or_zero(a);
    std::string right = text_or_zero(b);
    return (engine->*member)(left, right).c_str();
}
