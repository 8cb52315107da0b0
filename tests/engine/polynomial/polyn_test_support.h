// Helpers of the polynomial tests: lists from text and terms, and lists as comparable pairs.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "polynomial/polynomial.h"

namespace polyn_test {

using Terms = std::vector<std::pair<std::string, int64_t>>;

// The terms of a list in its walking order.
inline Terms termsOf(const poly *list) {
    Terms out;
    for (const poly *t = list; t; t = walk_next(list, t)) out.emplace_back(t->coefficient, t->exponent);
    return out;
}

// A backward list holding the terms in the given order (the first one is the handle).
inline TermList backward(const Terms &terms) {
    poly *handle = nullptr, *last = nullptr;
    for (const auto &[c, e] : terms) append_term(handle, last, new_term(c, e), false);
    return TermList(handle);
}

// The normalised polynomial of a typed text.
inline TermList normalised(const std::string &text) {
    bool ok = false;
    TermList parsed(polyn_parse(text, ok));
    EXPECT_TRUE(ok) << text;
    return TermList(polyn_normalize(parsed.get()));
}

inline std::string engineForm(const std::string &text) { return polyn_to_string(normalised(text).get()); }

// Walks postfix tokens as the evaluator's text roads do: a token among `operators` takes
// {operator, right, left} off the stack (left "0" for a sign without a left operand) and
// `step` gives the text put back, or nothing to stop there. Gives the stack at the end.
template <class Step>
std::vector<std::string> walkPostfix(const std::vector<std::string> &tokens, const char *operators, Step step) {
    std::vector<std::string> stack;
    for (const std::string &g : tokens) {
        if (g.size() != 1 || !std::strchr(operators, g[0])) {
            stack.push_back(g);
            continue;
        }
        std::array<std::string, 3> slots{g, stack.back(), "0"};
        stack.pop_back();
        if (!stack.empty()) {
            slots[2] = stack.back();
            stack.pop_back();
        }
        std::optional<std::string> answer = step(slots);
        if (!answer) break;
        stack.push_back(std::move(*answer));
    }
    return stack;
}

}  // namespace polyn_test
