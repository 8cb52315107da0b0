// The input texts of the bridges: each bridge copies its inputs before it calls the engine, so
// an input may point into the engine's own answer.
#pragma once

#include <cstring>
#include <functional>
#include <string>

#include "BigNumber.h"
#include "arith/arithmetic.h"

inline std::string text_or_zero(const char *text) {
    return text != nullptr ? std::string(text) : std::string("0");
}

// The length of the text that text_or_zero makes.
inline size_t length_or_zero(const char *text) {
    return text != nullptr ? std::strlen(text) : 1;
}

using EngineMember = std::string &(*)(BigNumber &, const std::string &, const std::string &);

// The operation (a member or a free function taking the engine first) on copies of the two
// inputs; the answer is the engine's own text.
template <typename Operation>
const char *call_member(BigNumber *engine, Operation member, const char *a, const char *b) {
    std::string left = text_or_zero(a);
    std::string right = text_or_zero(b);
    return std::invoke(member, *engine, left, right).c_str();
}
