// The polynomial mode of the expression evaluator: a comma-separated postfix text in the
// main variable evaluated on a stack of texts, each operator applied by the rational
// operation. Calls f(a) arrive as f, "[", the tokens of a, "]" and stay text.
#include <array>
#include <cstring>
#include <memory>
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

// A text on the stacks. A step that cannot compute writes "(" + left + ")" op "(" + right + ")":
// a chain of such steps (f[1]+f[2]+...+f[n]) grows its left text at every step, so the opening
// brackets are counted, not written, and the rest is appended where the text lies; and whether
// a text is a polynomial is looked up once. A text holding a call ("[" or "]") never is one,
// nor is any text made with it, so no step reads such a text again.
struct Text {
    std::string rest;  // the text after its counted opening brackets
    size_t opens = 0;
    bool call = false;
    bool blank = false;      // only a text with a blank can be a message
    int8_t polynomial = -1;  // not looked up yet

    std::string whole() const { return opens == 0 ? rest : std::string(opens, '(') + rest; }
};
using Shared = std::shared_ptr<Text>;

Shared textOf(std::string written) {
    auto text = std::make_shared<Text>();
    text->call = written.find_first_of("[]") != std::string::npos;
    text->blank = written.find(' ') != std::string::npos;
    text->rest = std::move(written);
    return text;
}

bool accepted(Text &text) {
    if (text.call) return false;
    if (text.polynomial < 0) text.polynomial = accepted(text.whole()) ? 1 : 0;
    return text.polynomial == 1;
}

// "(" + left + ")" + op + "(" + right + ")", made from the left text in place when nothing else
// holds it.
Shared uncomputed(Shared left, const std::string &op, const Text &right) {
    if (left.use_count() > 1) left = std::make_shared<Text>(*left);
    left->opens++;
    left->rest.append(")").append(op).append("(").append(right.whole()).append(")");
    left->call = left->call || right.call;
    left->blank = left->blank || right.blank;
    left->polynomial = -1;
    return left;
}

// The working stack E and the record M of what stands outside brackets, whose single
// entry is the answer. M is never shortened below empty. Both hold the same texts.
struct Stacks {
    std::vector<Shared> E, M;
    Shared pop() {
        if (E.empty()) return nullptr;
        Shared s = std::move(E.back());
        E.pop_back();
        return s;
    }
    void dropRecords(size_t k) {
        while (k-- > 0 && !M.empty()) M.pop_back();
    }
    void push(Shared s, bool record) {
        if (record) M.push_back(s);
        E.push_back(std::move(s));
    }
};

// "]": the group back to its "[" and the name before it becomes one text, f[x].
Shared closeGroup(Stacks &s) {
    std::vector<Shared> collected;
    while (!s.E.empty()) {
        collected.push_back(s.pop());
        if (collected.back()->opens == 0 && collected.back()->rest == "[") break;
    }
    if (!s.E.empty()) collected.push_back(s.pop());
    std::string group;
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) group += (*it)->whole();
    group += "]";
    return textOf(std::move(group));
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
            s.push(textOf(g), depth == 0);
            return true;
        }
        if (g == "]") {
            depth--;
            s.push(closeGroup(s), true);
            return true;
        }
        s.push(textOf(g), true);
        if (count < 2) return true;
        s.pop(); // the operator itself
        Shared right = s.pop();
        s.dropRecords(2);
        Shared left;
        if (!s.E.empty()) {
            left = s.pop();
            s.dropRecords(1);
        } else {
            // A sign without a left operand applies to 0; any other operator finds an empty
            // operand, never the one of an earlier step (which, taken again and again, would
            // double the text at every step).
            left = textOf(g == "-" || g == "+" ? "0" : "");
        }
        if (right == nullptr) right = textOf("");
        Shared answer;
        bool maybeMessage = true;
        if (!accepted(*right) || !accepted(*left)) {
            answer = uncomputed(std::move(left), g, *right);
            maybeMessage = answer->blank; // it begins with "(": only a phrase could make it one
        } else {
            h = {g, right->whole(), left->whole()};
            answer = textOf(oneVariable ? polyn_rational_op(h) : multipolyn_apply_op_text(h));
        }
        // A message ends the walk: taken as an operand it would become coefficient text.
        if (maybeMessage && isMessageText(answer->whole())) {
            message = answer->whole();
            return false;
        }
        s.push(std::move(answer), true);
        return true;
    });
    if (!message.empty()) return message;
    return s.M.size() == 1 ? s.M[0]->whole() : "error";
}
