// The polynomial mode of the expression evaluator: a comma-separated postfix text in the
// main variable evaluated on a stack of texts, each operator applied by the rational
// operation. Calls f(a) arrive as f, "[", the tokens of a, "]" and stay text.
//
// Sums, differences, products and powers of polynomials whose coefficients are plain numbers
// are computed on the exact kernel and kept there: the text of such a step is written only
// when something reads it. A chain of a thousand factors would otherwise write and read again
// a growing text at every factor. The text written on demand is the rational operation's, and
// reading it gives back the same polynomial, so the answers are those of the text road.
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "expr/postfix_fields.h"
#include "globals.h"
#include "polynomial/multipolyn.h"
#include "polynomial/polynomial.h"
#include "polynomial/coefficients.h"
#include "exact_kernel.h"
#include "stop_request.h"
#include "text_helpers.h"
#include "tools.h"

namespace {

using polyn::exact::QPoly;

bool isOperatorToken(const std::string &g) { return g.size() == 1 && std::strchr("+-*/%@^!<>]~", g[0]); }

bool isPolynomial(const std::string &text) {
    bool ok = false;
    TermList l(polyn_parse(text, ok));
    return ok;
}

// A polynomial, or a quotient (N)/(D) of two as an earlier step wrote it: 1/x+1 adds the
// quotient (1)/(x^1) and 1 rather than leaving the text ((1)/(x^1))+(1).
bool acceptedText(const std::string &text) {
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

// Which writer the text road uses for a step's answer: sums are written forward (2x), the
// other steps by polyn_to_string (2x^1).
enum class Writer { engine, forward };

// A value on the stacks: a text; a polynomial of the exact kernel, whose text is written the
// first time it is asked for; or a chain of factors whose product is formed then. The
// polynomial of a text is read once, when a step asks for it.
//
// A step that cannot compute writes "(" + left + ")" op "(" + right + ")": a chain of such
// steps (f[1]+f[2]+...+f[n]) grows its left text at every step, so a text's opening brackets
// are counted, not written, and the rest is appended where the text lies; and whether a text
// is a polynomial is looked up once. A text holding a call ("[" or "]") never is one, nor is
// any text made with it, so no step reads such a text again.
class Entry {
  public:
    explicit Entry(std::string text) : text_(std::move(text)), written_(true) { noteText(); }
    Entry(QPoly value, Writer writer) : value_(std::move(value)), read_(true), writer_(writer) {}
    explicit Entry(polyn::exact::ProductChain chain) : chain_(std::move(chain)), read_(true) {}

    // The whole text, its counted brackets written.
    std::string text() {
        const std::string &r = rest();
        return opens_ == 0 ? r : std::string(opens_, '(') + r;
    }

    bool is(const char *token) { return opens_ == 0 && rest() == token; }

    // A polynomial, or a quotient of two, as the rational operation reads it.
    bool accepted() {
        rest();
        if (call_) return false;
        if (polynomial_ < 0) polynomial_ = acceptedText(text()) ? 1 : 0;
        return polynomial_ == 1;
    }

    // Only a text with a blank can be a message.
    bool mayBeMessage() {
        rest();
        return blank_;
    }

    // "(" + this + ")" op "(" + right + ")", in place: only for a text that nothing else holds.
    bool isPlainText() const { return written_ && !value_ && !chain_; }
    void becomeUncomputed(const std::string &op, Entry &right) {
        opens_++;
        text_.append(")").append(op).append("(").append(right.text()).append(")");
        call_ = call_ || right.call_;
        blank_ = blank_ || right.blank_;
        polynomial_ = -1;
        read_ = false;
    }

    // A text entry of the same text, which a step may change in place.
    std::shared_ptr<Entry> textCopy() {
        auto copy = std::make_shared<Entry>(rest());
        copy->opens_ = opens_;
        return copy;
    }

    // The polynomial, when the entry is one with plain-number coefficients as the rational
    // operation reads it (no quotient, no call, nothing the reader refuses); else null.
    QPoly *exact() {
        if (!read_) {
            read_ = true;
            if (!call_) value_ = readExact(text());
        }
        if (chain_) {
            QPoly product;
            if (chain_->product(product) == polyn::exact::Status::ok) value_ = std::move(product);
            else refused_ = true;  // a step of the chain was refused: its text is the message
            chain_.reset();
        }
        if (run_) {
            value_.emplace();
            run_->sum(*value_);
            run_.reset();
        }
        return value_ ? &*value_ : nullptr;
    }

    // Adds b (subtracts it with `subtract`) to the polynomial of an entry that nothing else
    // holds, when b lies past its terms: the entry stands for the sum from then on, written by
    // `writer`. False, the entry unchanged in value, for any other case.
    bool appended(const QPoly &b, bool subtract, Writer writer) {
        if (!run_) {
            if (!exact() || value_->terms.empty()) return false;
            run_.emplace(std::move(*value_));
            value_.reset();
        }
        if (!run_->take(b, subtract)) return false;
        written_ = false;
        writer_ = writer;
        opens_ = 0;
        polynomial_ = -1;
        return true;
    }

    // A chain whose product a step refused (formed first, when it is one).
    bool refused() {
        rest();
        return refused_;
    }

    bool hasChain() const { return chain_.has_value(); }

    // The chain of a product that nothing else holds, started from the polynomial itself;
    // the entry stands for the product from then on.
    polyn::exact::ProductChain *chain() {
        if (!chain_ && exact()) {
            chain_.emplace(std::move(*value_));
            value_.reset();
            written_ = false;
            writer_ = Writer::engine;
            opens_ = 0;
            polynomial_ = -1;
        }
        return chain_ ? &*chain_ : nullptr;
    }

  private:
    static std::optional<QPoly> readExact(const std::string &text) {
        // The tokens of most lines, read without the reader: the variable alone and a
        // positive integer (as the reader writes it: no leading zero).
        auto monomial = [](int64_t exponent, nat::Nat c) {
            return QPoly{{{exponent, nat::make_int(std::move(c), false)}}, nat::Nat{1}};
        };
        if (text.size() == 1 && text[0] == session().main_var) return monomial(1, nat::Nat{1});
        if (!text.empty() && text.size() <= 18 && isAllDigits(text) && text[0] != '0')
            return monomial(0, nat::from_decimal(text));
        if (findAnyOf(text, "/[") != std::string_view::npos) return std::nullopt;
        bool ok = false;
        TermList typed(polyn_parse(text, ok));
        if (!ok) return std::nullopt;
        if (findAnyOf(text, "()") != std::string_view::npos)
            typed.reset(polyn_parse(polyn::withoutBrackets(text), ok));
        if (!ok || !typed) return std::nullopt;
        TermList sorted(polyn::sortedWithMergesEvaluated(typed.get()));
        QPoly value;
        if (!polyn::exact::fromList(sorted.get(), value)) return std::nullopt;
        return value;
    }

    // The text after its counted opening brackets, written when first asked for.
    const std::string &rest() {
        if (!written_) {
            const QPoly *value = exact();
            text_ = value ? polyn::exact::text(*value, polyn_variable_text(), writer_ == Writer::forward)
                          : std::string(kPolynTooBig);
            written_ = true;
            noteText();
        }
        return text_;
    }

    void noteText() {
        call_ = findAnyOf(text_, "[]") != std::string_view::npos;
        blank_ = text_.find(' ') != std::string::npos;
    }

    std::string text_;
    size_t opens_ = 0;
    bool call_ = false, blank_ = false;
    int8_t polynomial_ = -1;  // not looked up yet
    std::optional<QPoly> value_;
    std::optional<polyn::exact::ProductChain> chain_;
    std::optional<polyn::exact::SumRun> run_;
    bool written_ = false, read_ = false, refused_ = false;
    Writer writer_ = Writer::engine;
};

using EntryPtr = std::shared_ptr<Entry>;

EntryPtr textEntry(std::string text) { return std::make_shared<Entry>(std::move(text)); }

// The readers read the main letter and the writers write the first internal name: the
// values may skip the text between steps only while the two agree.
bool writtenAsRead() {
    const std::string v = polyn_variable_text();
    return v.size() == 1 && v[0] == session().main_var;
}

// The message of a step the kernel refused on two polynomials it holds: the text road would
// write them out and read them again only to meet the same refusal (a product past the bounds of
// one result refused after seconds of writing its factors' texts).
std::string refusalOf(polyn::exact::Status s) {
    return s == polyn::exact::Status::exponentRange ? kPolynExponentRange : kPolynTooBig;
}

// The product of two entries' polynomials. A running product that nothing else holds takes
// the other as one more factor of its chain; where the chain cannot vouch for the step, the
// step is made at once, in the storage of an operand that nothing else holds when it can be.
// A product the kernel refuses leaves its message in `refusal`.
EntryPtr product(EntryPtr &left, EntryPtr &right, std::string &refusal) {
    using polyn::exact::Status;
    // The running product: a chain already, else the left operand, each only when nothing
    // else holds it.
    EntryPtr *running = nullptr;
    const bool leftFree = left.use_count() == 1, rightFree = right.use_count() == 1;
    if (rightFree && right->hasChain() && !(leftFree && left->hasChain())) running = &right;
    else if (leftFree) running = &left;
    else if (rightFree) running = &right;
    if (running) {
        EntryPtr &other = running == &left ? right : left;
        QPoly *b = other->exact();
        polyn::exact::ProductChain *chain = b ? (*running)->chain() : nullptr;
        if (!chain) return nullptr;
        QPoly factor = other.use_count() == 1 ? std::move(*b) : *b;
        if (chain->take(factor)) return std::move(*running);
        if (other.use_count() == 1) *b = std::move(factor);
    }
    QPoly *a = left->exact(), *b = right->exact();
    if (!a || !b) return nullptr;
    QPoly *into = left.use_count() == 1 ? a : right.use_count() == 1 ? b : nullptr;
    if (into && a != b) {
        if (const Status s = polyn::exact::multiplyInto(*into, into == a ? *b : *a); s != Status::ok) {
            refusal = refusalOf(s);
            return nullptr;
        }
        return std::make_shared<Entry>(std::move(*into), Writer::engine);
    }
    QPoly r;
    if (const Status s = polyn::exact::multiply(*a, *b, r); s != Status::ok) {
        refusal = refusalOf(s);
        return nullptr;
    }
    return std::make_shared<Entry>(std::move(r), Writer::engine);
}

// The step on the exact kernel, when both operands are plain polynomials and the kernel
// computes it within its bounds; null for every other case, which the text road takes
// (with its messages, its quotients and the cancellations that it writes its own way). A step
// the kernel refuses leaves its message in `refusal`.
EntryPtr exactStep(const std::string &op, EntryPtr &left, EntryPtr &right, std::string &refusal) {
    if (op.size() != 1 || !std::strchr("+-*^", op[0])) return nullptr;
    if (op == "*") return product(left, right, refusal);
    QPoly r;
    if (op == "^") {
        const QPoly *a = left->exact();
        if (!a) return nullptr;
        const std::string b = right->text();
        int64_t n = 0;
        // A number to a negative whole power is the reciprocal of its power, exactly: the
        // decimals of 10^(-9) at the precision were 0, and x^2-2*10^(-9) read as x^2.
        if (b.size() > 1 && b[0] == '-' && isAllDigits(b.substr(1)) && a->terms.size() == 1 &&
            a->terms[0].exponent == 0 && checkedInt64(b.substr(1), 1, INT32_MAX, n)) {
            if (const polyn::exact::Status s = polyn::exact::power(*a, int32_t(n), r); s != polyn::exact::Status::ok) {
                refusal = refusalOf(s);
                return nullptr;
            }
            polyn::exact::Term &t = r.terms[0];
            std::swap(t.value.magnitude, r.denominator);
            return std::make_shared<Entry>(std::move(r), Writer::engine);
        }
        if (b.empty() || !isAllDigits(b) || !checkedInt64(b, 2, INT32_MAX, n)) return nullptr;
        if (const polyn::exact::Status s = polyn::exact::power(*a, int32_t(n), r); s != polyn::exact::Status::ok) {
            refusal = refusalOf(s);
            return nullptr;
        }
        return std::make_shared<Entry>(std::move(r), Writer::engine);
    }
    QPoly *b = right->exact();
    if (!b) return nullptr;
    const bool subtract = op == "-";
    const Writer writer = subtract ? Writer::engine : Writer::forward;
    // A term typed after the ones before it, on the sum of those that nothing else holds:
    // appended, without a merge that would copy the whole sum at every term.
    if (left.use_count() == 1 && left != right && left->appended(*b, subtract, writer)) return std::move(left);
    QPoly *a = left->exact();
    if (!a) return nullptr;
    // The text road writes a zero its own way (0x for a sum that cancels at x).
    if (polyn::exact::cancels(*a, *b, subtract)) return nullptr;
    polyn::exact::add(left.use_count() == 1 && a != b ? std::move(*a) : *a, *b, subtract, r);
    return std::make_shared<Entry>(std::move(r), writer);
}

// "(" + left + ")" op "(" + right + ")", made from the left text in place when nothing else
// holds it.
EntryPtr uncomputed(EntryPtr left, const std::string &op, Entry &right) {
    if (left.use_count() > 1 || !left->isPlainText()) left = left->textCopy();
    left->becomeUncomputed(op, right);
    return left;
}

// The working stack E and the record M of what stands outside brackets, whose single
// entry is the answer. M is never shortened below empty. Both hold the same entries.
struct Stacks {
    std::vector<EntryPtr> E, M;
    EntryPtr pop() {
        if (E.empty()) return textEntry("");
        EntryPtr s = std::move(E.back());
        E.pop_back();
        return s;
    }
    void dropRecords(size_t k) {
        while (k-- > 0 && !M.empty()) M.pop_back();
    }
    void push(EntryPtr s, bool record) {
        if (record) M.push_back(s);
        E.push_back(std::move(s));
    }
};

// "]": the group back to its "[" and the name before it becomes one text, f[x].
std::string closeGroup(Stacks &s) {
    std::vector<std::string> collected{"]"};
    while (!s.E.empty()) {
        EntryPtr e = s.pop();
        const bool open = e->is("[");
        collected.push_back(e->text());
        if (open) break;
    }
    if (!s.E.empty()) collected.push_back(s.pop()->text());
    std::string group;
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) group += *it;
    return group;
}

}  // namespace

std::string polyn_eval_postfix(const std::string &postfix, bool oneVariable) {
    const size_t count = fieldCount(postfix);
    const bool exactSteps = oneVariable && writtenAsRead();
    Stacks s;
    int64_t depth = 0;
    std::array<std::string, 3> h;
    std::string message;
    forEachToken(postfix, [&](const std::string &g) {
        if (!isOperatorToken(g)) {
            if (g == "[" && ++depth > 0) s.dropRecords(1);
            s.push(textEntry(g), depth == 0);
            return true;
        }
        if (g == "]") {
            depth--;
            s.push(textEntry(closeGroup(s)), true);
            return true;
        }
        if (count < 2) {
            s.push(textEntry(g), true);
            return true;
        }
        // The operator would be pushed, recorded and popped at once with the record before it:
        // only that record goes.
        EntryPtr right = s.pop(), left;
        s.dropRecords(1);
        if (!s.E.empty()) {
            left = s.pop();
            s.dropRecords(1);
        } else {
            // A sign without a left operand applies to 0; any other operator finds an empty
            // operand, never the one of an earlier step (which, taken again and again, would
            // double the text at every step).
            left = textEntry(g == "-" || g == "+" ? "0" : "");
        }
        if (EntryPtr value = exactSteps ? exactStep(g, left, right, message) : nullptr) {
            s.push(std::move(value), true);
            return true;
        }
        if (!message.empty()) return false;
        if (left->refused() || right->refused()) {
            message = kPolynTooBig;
            return false;
        }
        EntryPtr answer;
        bool maybeMessage = true;
        if (!right->accepted() || !left->accepted()) {
            answer = uncomputed(std::move(left), g, *right);
            maybeMessage = answer->mayBeMessage();  // it begins with "(": only a phrase could make it one
        } else {
            h = {g, right->text(), left->text()};
            answer = textEntry(oneVariable ? polyn_rational_op(h) : multipolyn_apply_op_text(h));
        }
        // A message ends the walk: taken as an operand it would become coefficient text.
        if (maybeMessage && isMessageText(answer->text())) {
            message = answer->text();
            return false;
        }
        s.push(std::move(answer), true);
        return true;
    });
    if (!message.empty()) return message;
    return s.M.size() == 1 ? s.M[0]->text() : "error";
}
