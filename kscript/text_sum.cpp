#include "text_sum.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "BigNumber.h"
#include "expr/evaluation.h"
#include "arith/numeric_terms.h"
#include "object.h"
#include "stop_request.h"
#include "text_helpers.h"
#include "text_buffer.h"
#include "tools.h"

namespace {

bool is_sign(char c) {
    return c == '+' || c == '-';
}

// The reading of one term after its sign: a number is digits, at most one point, more digits
// (the empty text included).
enum class TermState : uint8_t { WHOLE, DECIMALS, OTHER };

TermState next_state(TermState state, char c) {
    if (state == TermState::OTHER || engine::isDigit(c)) return state;
    if (c == '.' && state == TermState::WHOLE) return TermState::DECIMALS;
    return TermState::OTHER;
}

struct Cut {
    SumForm form;
    int symbolic; // with the written "+", see string_sum_form
};

// The engine's cut: a new term at every sign after the first character (of the text with its
// "+") where fewer brackets are open than one, closing ones counted negative.
Cut cut_terms(const char *chars, int length) {
    const int written = length > 0 && is_sign(chars[0]) ? 0 : 1; // the "+" before the text
    int64_t depth = 0;
    TermState state = TermState::WHOLE;
    int termStart = 0; // in the text with its "+"
    int symbolic = -1; // where the numeric terms begin, once one is met
    auto term_ends = [&] {
        if (state != TermState::OTHER) {
            if (symbolic < 0) symbolic = termStart;
            return true;
        }
        return symbolic < 0; // a term that is not a number after a numeric one
    };
    for (int i = 1 - written; i < length; ++i) {
        if ((i & 0xfffff) == 0) engineStopPoint();
        char c = chars[i];
        if (c == '(') {
            depth++;
        } else if (c == ')') {
            depth--;
        } else if (is_sign(c) && depth < 1) {
            if (!term_ends()) return {SUM_FORM_MIXED, 0};
            termStart = i + written;
            state = TermState::WHOLE;
            continue;
        }
        state = next_state(state, c);
    }
    if (!term_ends()) return {SUM_FORM_MIXED, 0};
    if (symbolic < 0) symbolic = length + written;
    return {depth == 0 ? SUM_FORM_BALANCED : SUM_FORM_UNBALANCED, symbolic};
}

bool ordered(SumForm form) {
    return form == SUM_FORM_BALANCED || form == SUM_FORM_UNBALANCED;
}

// A text as the engine's addition takes it apart: its leading terms that are not numbers and
// its numeric terms, each with the "+" written before the text where it falls to them.
struct Parts {
    std::string_view written; // "+" or nothing, before `symbolic` (or before `numeric`)
    std::string_view symbolic;
    std::string_view numeric;
    bool writtenIsNumeric;
};

Parts parts(const StringObject *s) {
    std::string_view text(s->chars, static_cast<size_t>(s->length));
    const bool unsigned_ = text.empty() || !is_sign(text[0]);
    const auto symbolic = static_cast<size_t>(s->sumSymbolic);
    std::string_view plus = unsigned_ ? std::string_view("+", 1) : std::string_view();
    if (symbolic == 0) return {plus, {}, text, true}; // no leading term that is not a number
    size_t cut = symbolic - (unsigned_ ? 1 : 0);
    return {plus, text.substr(0, cut), text.substr(cut), false};
}

} // namespace

SumForm string_sum_form(StringObject *string) {
    if (string->sumForm == SUM_FORM_UNKNOWN) {
        Cut cut = cut_terms(string->chars, string->length);
        // A complex number is added as one, by the engine: its terms are no text to join. So is
        // an exact value, a fraction or a root (1|2 and 1|3 are 5|6, not the text 1|2+1|3), and a
        // text with no finite value (Inf and Inf are Inf).
        const std::string_view text(string->chars, static_cast<size_t>(string->length));
        if (ordered(cut.form) &&
            ((text.find('i') != std::string_view::npos && isComplexNumberText(std::string(text))) ||
             text.find('|') != std::string_view::npos || text.find("sqrt") != std::string_view::npos ||
             isNonFiniteText(text)))
            cut = {SUM_FORM_MIXED, 0};
        string->sumSymbolic = cut.symbolic;
        string->sumForm = cut.form;
    }
    return static_cast<SumForm>(string->sumForm);
}

bool string_ends_evaluation(StringObject *string) {
    if (string->messageForm == MESSAGE_FORM_MESSAGE) return true;
    if (string->messageForm == MESSAGE_FORM_NONE) return false;
    const bool ends = endsEvaluation(std::string_view(string->chars, static_cast<size_t>(string->length)));
    if (string->messageForm == MESSAGE_FORM_UNKNOWN) string->messageForm = ends ? MESSAGE_FORM_MESSAGE : MESSAGE_FORM_NONE;
    return ends;
}

StringObject *string_sum(BigNumber *engine, StringObject *a, StringObject *b) {
    SumForm formA = string_sum_form(a);
    if (!ordered(formA) || a->sumSymbolic == 0) return nullptr;
    // The engine's own short cut for a zero, before it cuts anything.
    if (b->length == 1 && b->chars[0] == '0') return a;
    SumForm formB = string_sum_form(b);
    if (!ordered(formB)) return nullptr;
    const Parts x = parts(a);
    const Parts y = parts(b);

    // The numeric terms of both, summed as the engine's addition sums them, with a sign before
    // them.
    std::string numeric(x.numeric);
    if (y.writtenIsNumeric) numeric.append(y.written);
    numeric.append(y.numeric);
    std::string evaluated;
    if (!numeric.empty()) {
        arith::sumOfNumberText(*engine, numeric, evaluated);
        if (evaluated.empty() || !is_sign(evaluated[0])) evaluated.insert(0, 1, '+');
    }

    // The answer: a's leading terms (its "+" left out: the engine drops the sum's leading
    // "+"), b's, then the evaluated numeric terms. When what follows a's leading terms begins
    // with a's own numeric terms, the answer is a's whole text extended.
    std::array<std::string_view, 3> tail = {y.writtenIsNumeric ? std::string_view() : y.written, y.symbolic,
                                            std::string_view(evaluated)};
    const int skip = a->chars[0] == '+' ? 1 : 0;
    const auto symbolicEnd = static_cast<int>(x.symbolic.size());
    std::string_view kept = x.numeric; // a's numeric terms, matched against the start of the tail
    std::array<std::string_view, 3> rest = tail;
    size_t piece = 0;
    while (!kept.empty() && piece < rest.size()) {
        std::string_view &p = rest[piece];
        size_t n = std::min(kept.size(), p.size());
        if (p.substr(0, n) != kept.substr(0, n)) break;
        kept.remove_prefix(n);
        p.remove_prefix(n);
        if (p.empty()) piece++;
    }
    StringObject *sum = kept.empty() ? string_extend(a, skip, a->length, rest)
                                     : string_extend(a, skip, symbolicEnd, tail);

    // Its cut is a's leading terms, b's and the evaluated ones when no bracket is left open.
    if (sum->sumForm == SUM_FORM_UNKNOWN && formA == SUM_FORM_BALANCED && formB == SUM_FORM_BALANCED) {
        Cut cut = cut_terms(evaluated.data(), static_cast<int>(evaluated.size()));
        if (cut.form == SUM_FORM_BALANCED && cut.symbolic == 0) {
            sum->sumSymbolic = a->sumSymbolic + static_cast<int>(tail[0].size() + tail[1].size());
            sum->sumForm = SUM_FORM_BALANCED;
        }
    }
    // (`evaluated` begins with the sign written before it)
    const std::string_view written(evaluated);
    if (sum != a && sum->messageForm == MESSAGE_FORM_UNKNOWN && !endsEvaluation(written) &&
        !endsEvaluation(written.substr(written.empty() ? 0 : 1)))
        sum->messageForm = MESSAGE_FORM_NONE;
    return sum;
}
