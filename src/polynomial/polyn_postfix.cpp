// The polynomial mode of the expression evaluator: a comma-separated postfix text in the
// main variable evaluated on a stack of texts, each operator applied by the rational
// operation. Calls f(a) arrive as f, "[", the tokens of a, "]" and stay text.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "expr/postfix_fields.h"
#include "globals.h"
#include "multipolyn.h"
#include "polynomial.h"
#include "stop_request.h"
#include "tools.h"

namespace {

bool isOperatorToken(const std::string &g) { return g.size() == 1 && std::strchr("+-*/%@^!<>]~", g[0]); }

bool isPolynomial(const std::string &text) {
    bool ok = false;
    TermList l(polyn_parse(text, ok));
    return ok;
}

// A polynomial, or a quotient (N)/(D) of two as an earlier step wrote it: 1/x+1 adds the
// quotient (1)/(x^1) and 1 rather than leaving the text ((1)/(x^1))+(1).
bool accepted(const std::string &text) {
    std::string n, d;
    if (polyn_split_quotient(text, n, d)) return isPolynomial(n) && isPolynomial(d);
    return isPolynomial(text);
}

// The fields between commas, read one at a time (empty ones skipped); a call's field "f[" is
// the two tokens "f" and "[". The walk looks at the stop request at every field: a step's texts
// may grow with the walk.
template <class Step> void forEachToken(const std::string &postfix, Step step) {
    expr::PostfixFields fields(postfix, expr::PostfixFields::Cut::NonEmptyFields);
    std::string_view field;
    for (uint64_t n = 1; fields.next(field); n++) {
        engineStopPoint();
        if (field.size() > 1 && field.back() == '[') {
            if (!step(std::string(field.substr(0, field.size() - 1)))) return;
            if (!step(std::string("["))) return;
        } else if (!step(std::string(field))) {
            return;
        }
    }
}

// The number of fields between commas, empty ones skipped.
size_t fieldCount(const std::string &postfix) {
    expr::PostfixFields fields(postfix, expr::PostfixFields::Cut::NonEmptyFields);
    std::string_view field;
    size_t count = 0;
    while (fields.next(field)) count++;
    return count;
}

// The working stack E and the record M of what stands outside brackets, whose single
// entry is the answer. M is never shortened below empty.
struct Stacks {
    std::vector<std::string> E, M;
    std::string pop() {
        if (E.empty()) return "";
        std::string s = std::move(E.back());
        E.pop_back();
        return s;
    }
    void dropRecords(size_t k) {
        while (k-- > 0 && !M.empty()) M.pop_back();
    }
    void push(const std::string &s, bool record) {
        E.push_back(s);
        if (record) M.push_back(s);
    }
};

// "]": the group back to its "[" and the name before it becomes one text, f[x].
std::string closeGroup(Stacks &s) {
    std::vector<std::string> collected{"]"};
    while (!s.E.empty()) {
        collected.push_back(s.pop());
        if (collected.back() == "[") break;
    }
    if (!s.E.empty()) collected.push_back(s.pop());
    std::string group;
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) group += *it;
    return group;
}

}  // namespace

std::string polyn_eval_postfix(const std::string &postfix, bool oneVariable) {
    const size_t count = fieldCount(postfix);
    Stacks s;
    int64_t depth = 0;
    std::array<std::string, 3> h;
    std::string message;
    forEachToken(postfix, [&](const std::string &g) {
        if (!isOperatorToken(g)) {
            if (g == "[" && ++depth > 0) s.dropRecords(1);
            s.push(g, depth == 0);
            return true;
        }
        if (g == "]") {
            depth--;
            s.push(closeGroup(s), true);
            return true;
        }
        s.push(g, true);
        if (count < 2) return true;
        h[0] = s.pop();
        h[1] = s.pop();
        s.dropRecords(2);
        if (!s.E.empty()) {
            h[2] = s.pop();
            s.dropRecords(1);
        } else {
            // A sign without a left operand applies to 0; any other operator finds an empty
            // operand, never the one of an earlier step (which, taken again and again, would
            // double the text at every step).
            h[2] = g == "-" || g == "+" ? "0" : "";
        }
        std::string answer;
        if (!accepted(h[1]) || !accepted(h[2])) answer = "(" + h[2] + ")" + h[0] + "(" + h[1] + ")";
        else answer = oneVariable ? polyn_rational_op(h) : multipolyn_apply_op_text(h);
        // A message ends the walk: taken as an operand it would become coefficient text.
        if (isMessageText(answer)) {
            message = std::move(answer);
            return false;
        }
        s.push(answer, true);
        return true;
    });
    if (!message.empty()) return message;
    return s.M.size() == 1 ? s.M[0] : "error";
}
