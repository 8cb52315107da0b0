// One-variable polynomial text: the reader of typed text, the reader of the engine's own
// forms, the writers and the small text services. The readers work on the zero-terminated
// form of the text and never look past its end.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "BigNumber.h"
#include "expr/evaluation.h"
#include "globals.h"
#include "mode_word.h"
#include "polynomial/polynomial.h"
#include "polynomial/coefficients.h"
#include "polynomial/infix_door.h"
#include "stop_request.h"
#include "text_helpers.h"
#include "tools.h"
#include "working_engine.h"

namespace {

using engine::isDigit;
bool isLetterOrDigit(char c) { return isDigit(c) || engine::isLetter(c); }
using engine::isSpace;

void skipWhite(const char *&p) {
    while (isSpace(*p)) p++;
}

// The signs before a term, multiplied: -1 for an odd count of '-', +1 otherwise. A run
// like "--x" is one term x, never an empty term 0 followed by -x.
int readSign(const char *&p) {
    int sign = 1;
    for (skipWhite(p); *p == '-' || *p == '+'; skipWhite(p)) {
        if (*p == '-') sign = -sign;
        p++;
    }
    return sign;
}

// The coefficient as typed: everything up to the variable, the end, a sign, '^' or ')'
// outside brackets, or a '(' right after a letter or digit (a product the reader does not
// take). A '(' as the first character is taken without opening a bracket. `atVariable`
// tells whether the scan stopped at the variable.
std::string readCoefficientText(const char *&p, char var, bool &atVariable) {
    std::string taken;
    int64_t depth = 0;
    atVariable = false;
    for (char c; (c = *p) != '\0'; p++) {
        if (c == var) {
            atVariable = true;
            break;
        }
        if (depth == 0 && (c == '+' || c == '-' || c == '^' || c == ')')) break;
        if (c == '(') {
            if (!taken.empty() && isLetterOrDigit(taken.back())) break;
            // a complex coefficient as the writers bracket it, (1+i)x: one factor, unless a
            // bracket follows it in the term ((2i)*((b-1)), a product a step left written,
            // which the operations would read without its brackets)
            if (const size_t length = taken.empty() ? polyn::complexGroupLength(std::string_view(p, strnlen(p, 256))) : 0;
                length > 0) {
                const char *rest = p + length;
                while (*rest != '\0' && *rest != '+' && *rest != '-' && *rest != '(') rest++;
                if (*rest != '(') {
                    taken.assign(p, length);
                    p += length - 1;
                    continue;
                }
            }
            if (!taken.empty()) depth++;
        } else if (c == ')') {
            depth--;
        }
        taken += c;
    }
    return taken;
}

// A coefficient text made a value: a numerical expression evaluated in fractions and
// reduced, any other text kept; a product left open ("2*") is closed with 1.
std::string coefficientValue(std::string taken) {
    if (!polyn::isPlainNumber(taken) && isInfixValid(taken)) {
        std::string value;
        EvalInfixExprNoOutput(polyn_engine(), taken, value, 1);
        taken = reduce_fraction(value);
    }
    if (taken.size() > 1 && taken.back() == '*') taken += '1';
    return taken;
}

std::string readCoefficient(const char *&p, char var) {
    bool atVariable = false;
    std::string taken = readCoefficientText(p, var, atVariable);
    if (taken.empty()) return atVariable ? "1" : "0";
    return coefficientValue(taken);
}

// A signed integer as the C library reads one (no digit after the sign: 1, nothing taken);
// false when it does not fit in 64 bits.
bool readSignedExponent(const char *&p, int64_t &exponent) {
    const char *q = p + (*p == '+' || *p == '-' ? 1 : 0);
    if (!isDigit(*q)) {
        exponent = 1;
        return true;
    }
    while (isDigit(*q)) q++;
    if (!checkedInt64(std::string_view(p, size_t(q - p)), INT64_MIN, INT64_MAX, exponent)) return false;
    p = q;
    return true;
}

// After "^": a signed integer, or a bracketed numerical expression whose value is an
// integer. A bracket the text never closes, a fraction or a decimal is refused.
bool readExponentNumber(const char *&p, int64_t &exponent) {
    if (isDigit(*p) || *p == '+' || *p == '-') {
        if (!readSignedExponent(p, exponent)) return false;
        return *p != '.' && *p != '|';
    }
    if (*p != '(') return false;
    bool closed = false;
    const char *q = polyn::pastClosingBracket(p, closed);
    if (!closed) return false;
    std::string inner(p, q);
    p = q;
    if (!isInfixValid(inner)) return false;
    std::string value;
    EvalInfixExprNoOutput(polyn_engine(), inner, value, 0);
    return checkedInt64(value, INT64_MIN, INT64_MAX, exponent);
}

bool readExponentPart(const char *&p, char var, int64_t &exponent) {
    skipWhite(p);
    exponent = 0;
    if (*p != var) return *p == '+' || *p == '-' || *p == '\0';
    p++;
    exponent = 1;
    if (*p != '^') return true;
    p++;
    return readExponentNumber(p, exponent);
}

bool endsTerm(char c) { return c == '+' || c == '-' || c == '\0'; }

// One factor after "*" or "/" behind the power of the variable: a bracket with what it
// holds, or a run of characters that is no operator, bracket or blank and not the variable.
// Empty when there is none or the bracket holds the variable.
std::string readTrailingFactor(const char *&p, char var) {
    skipWhite(p);
    if (*p == '(') {
        bool closed = false;
        const char *q = polyn::pastClosingBracket(p, closed);
        if (!closed) return "";
        std::string factor(p, q);
        p = q;
        // x/(x-1) divides by the variable, x*(x+1) multiplies by it: no coefficient holds it
        return factor.find(var) == std::string::npos ? factor : "";
    }
    const char *start = p;
    while (*p != '\0' && *p != var && !isSpace(*p) && std::string_view("+-*/()[],@").find(*p) == std::string_view::npos)
        p++;
    return std::string(start, p);
}

// The factors and divisors that follow the power of the variable: x^2*3 is 3x^2 and x^2/3
// is 1|3x^2, as if they stood in front. The term must then end, so that nothing after a
// power is read as a term of its own (x^2y, x^2 y). False when the term is refused: a
// missing factor, a divisor that is 0, or anything else after the power.
bool readTrailingFactors(const char *&p, char var, std::string &trailing) {
    skipWhite(p);
    while (*p == '*' || *p == '/') {
        const char op = *p++;
        const std::string factor = readTrailingFactor(p, var);
        if (factor.empty()) return false;
        if (isInfixValid(factor)) {
            std::string value;
            EvalInfixExprNoOutput(polyn_engine(), factor, value, 1);
            if (isMessageText(value) || (op == '/' && polyn::isZeroCoefficient(reduce_fraction(value)))) return false;
        }
        trailing += op + factor;
        skipWhite(p);
    }
    return endsTerm(*p);
}

// One term of typed text, or null when the term (and so the text) is refused.
poly *parseTerm(const char *&p, char var) {
    if (*p == '@' || *p == ',' || *p == '[') return nullptr;
    int sign = readSign(p);
    bool atVariable = false;
    std::string text = readCoefficientText(p, var, atVariable);
    if (!text.empty() && text.back() == '(') return nullptr;
    // 1/x and 2%x divide by the variable: no coefficient "1/" of x, no polynomial; nor is
    // an operator with no operand before it a coefficient (*x was the term "*" x).
    const size_t last = text.find_last_not_of(" \t\n\v\f\r");
    if (atVariable && last != std::string::npos && (text[last] == '/' || text[last] == '%')) return nullptr;
    if (!text.empty() && std::string_view("*/^%|").find(text[0]) != std::string_view::npos) return nullptr;
    if (*p == '*') p++;
    if (*p == '@') return nullptr;
    int64_t exponent = 0;
    if (!readExponentPart(p, var, exponent)) return nullptr;
    std::string trailing;
    if (atVariable && !readTrailingFactors(p, var, trailing)) return nullptr;
    std::string coefficient;
    if (trailing.empty()) {
        coefficient = text.empty() ? (atVariable ? "1" : "0") : coefficientValue(text);
    } else {
        // "x^2*y" reads as "y*x^2" would, "x/2" as "1/2*x"
        const bool product = trailing[0] == '*';
        if (text.empty()) text = product ? trailing.substr(1) : "1" + trailing;
        else if (text.back() == '*') text += product ? trailing.substr(1) : "1" + trailing;
        else text += trailing;
        coefficient = coefficientValue(text);
    }
    if (sign < 0) coefficient = polyn::negated(coefficient);  // the sign of -4/(0-2) turns a value -2
    return new_term(coefficient, exponent);
}

// The body of a term in the engine's forms: powers of the variable and numbers, multiplied.
// Returns false at a character those forms never hold (the reading stops there).
bool readInternalBody(const char *&p, char var, int64_t &exponent, std::string &factor) {
    skipWhite(p);
    exponent = 0;
    factor = "1";
    while (*p != '\0' && *p != '+' && *p != '-') {
        int64_t step = 1;
        if (*p == var) {
            p++;
            if (*p == '^') {
                p++;
                if (!readSignedExponent(p, step)) return false;
            } else if (*p == '*') {
                p++;
            }
            if (!polyn::addExponents(exponent, step, exponent)) return false;
        } else if (isDigit(*p)) {
            factor += "*" + readCoefficient(p, var);
        } else if (*p == '*') {
            p++;
        } else {
            return false;
        }
    }
    return true;
}

void writeSeparator(std::string &out, const poly *t, bool first) {
    const std::string &c = t->coefficient;
    if (!first && (c.empty() || (c[0] != '-' && c[0] != '+') || (t->exponent != 0 && polyn::bracketedBeforeVariable(c))))
        out += '+';
}

// The display form of one term.
void writeDisplayTerm(std::string &out, const poly *t, const std::string &v) {
    const std::string &c = t->coefficient;
    if (t->exponent == 0) {
        out += c;
        return;
    }
    if (c == "-1") out += '-';
    else if (c != "1") out += polyn::bracketedBeforeVariable(c) ? "(" + c + ")" : c;
    out += v;
    if (t->exponent != 1) out += "^" + std::to_string(t->exponent);
}

// The display form of a list walked along `next` or along `prev`.
std::string displayText(const poly *list, bool alongNext) {
    const std::string v = polyn_variable_text();
    std::string text;
    for (const poly *t = list; t; t = alongNext ? t->next : t->prev) {
        engineStopPoint();
        writeSeparator(text, t, t == list);
        writeDisplayTerm(text, t, v);
    }
    return text;
}

}  // namespace

std::string polyn_variable_text() {
    return session().poly_internal_names.empty() ? std::string(1, session().main_var) : session().poly_internal_names[0];
}

poly *polyn_parse(const std::string &text, bool &ok) {
    ok = true;
    if (findAnyOf(text, "[]") != std::string_view::npos) {
        ok = false;
        return nullptr;
    }
    poly *handle = nullptr, *last = nullptr;
    TermsFreedOnUnwind unfinished(handle);
    for (const char *p = text.c_str(); *p != '\0';) {
        const char *before = p;
        engineStopPoint();
        poly *t = parseTerm(p, session().main_var);
        if (!t || p == before) {
            delete t;
            free_term_list(handle);
            ok = false;
            return nullptr;
        }
        append_term(handle, last, t, true);
    }
    return handle;
}

namespace {

// The position past the bracket group that opens at `open`, or npos when it never closes.
size_t pastGroup(const std::string &text, size_t open) {
    int64_t depth = 0;
    for (size_t k = open; k < text.size(); k++) {
        depth += text[k] == '(' ? 1 : text[k] == ')' ? -1 : 0;
        if (depth == 0) return k + 1;
    }
    return std::string::npos;
}

}  // namespace

namespace {

// An operator with nothing before it: the evaluator reads *x as 0 times x, and (*x) alike.
bool opensWithOperator(std::string_view text) {
    char before = '(';
    for (char c : text) {
        if (isSpace(c)) continue;
        if (before == '(' && std::string_view("*/^%@|)").find(c) != std::string_view::npos) return true;
        before = c;
    }
    return false;
}

}  // namespace

poly *polyn_read_expanded(const std::string &text, std::string &message) {
    message.clear();
    bool ok = false;
    TermList typed(polyn_parse(text, ok));
    if (ok) return typed.release();
    if (opensWithOperator(text)) return nullptr;
    WorkingEngine bn;
    std::string expanded;
    EvalInfixExprNoOutput(bn, text, expanded, kPolynBit, PolynRoad::MainVariable);
    if (isMessageText(expanded)) {
        message = expanded;
        return nullptr;
    }
    if (expanded == "error") return nullptr;  // a token list the evaluator could not reduce
    TermList list(polyn_parse(expanded, ok));
    return ok ? list.release() : nullptr;
}

bool polyn_split_quotient(const std::string &text, std::string &numerator, std::string &denominator) {
    if (text.empty() || text.front() != '(') return false;
    const size_t slash = pastGroup(text, 0);
    if (slash == std::string::npos || text.compare(slash, 2, "/(") != 0) return false;
    if (pastGroup(text, slash + 1) != text.size()) return false;
    numerator = text.substr(1, slash - 2);
    denominator = text.substr(slash + 2, text.size() - slash - 3);
    return true;
}

poly *polyn_parse_internal(const std::string &text) {
    poly *handle = nullptr, *last = nullptr;
    TermsFreedOnUnwind unfinished(handle);
    for (const char *p = text.c_str(); *p != '\0';) {
        const char *before = p;
        engineStopPoint();
        int sign = readSign(p);
        std::string coefficient = readCoefficient(p, session().main_var);
        if (sign < 0) coefficient = polyn::negated(coefficient);
        if (*p == '*') p++;
        int64_t exponent = 0;
        std::string factor;
        bool whole = readInternalBody(p, session().main_var, exponent, factor);
        std::string value;
        EvalInfixExprNoOutput(polyn_engine(), coefficient + "*" + factor, value, 1);
        if (poly *t = new_term(reduce_fraction(value), exponent)) append_term(handle, last, t, true);
        if (!whole || p == before) break;
    }
    return handle;
}

std::string polyn_to_string(const poly *list) {
    const std::string v = polyn_variable_text();
    std::string out;
    // room for the whole text at once: a long text grown step by step is copied into fresh
    // pages at every doubling
    size_t room = 0;
    for (const poly *t = list; t; t = t->prev) room += t->coefficient.size() + v.size() + 22;
    out.reserve(room);
    for (const poly *t = list; t; t = t->prev) {
        engineStopPoint();
        writeSeparator(out, t, t == list);
        const std::string &c = t->coefficient;
        if (t->exponent == 0) {
            out += c;
        } else if (c == "0" && !t->prev) {
            out += '0';
        } else {
            if (c != "1") out += polyn::bracketedBeforeVariable(c) ? "(" + c + ")" : c;
            out.append(v).append(1, '^').append(int64_to_text(t->exponent));
        }
    }
    return out;
}

std::string polyn_forward_to_string(const poly *list) {
    const std::string v = polyn_variable_text();
    std::string out;
    for (const poly *t = list; t; t = t->next) {
        engineStopPoint();
        writeSeparator(out, t, t == list);
        const std::string &c = t->coefficient;
        if (t->exponent == 0) {
            out += c;
            continue;
        }
        if (c != "1") out += polyn::bracketedBeforeVariable(c) ? "(" + c + ")" : c;
        out += v;
        if (t->exponent != 1) out += "^" + int64_to_text(t->exponent);
    }
    return out;
}

void polyn_print_forward(const poly *list, std::ostream &out) { out << displayText(list, true); }

void polyn_print_backward(const poly *list, std::ostream &out) { out << displayText(list, false); }

PolynDegree polyn_deg(const std::string &text) {
    using Kind = PolynDegree::Kind;
    if (text.empty()) return {Kind::Empty};
    bool ok = false;
    TermList list(polyn_parse(text, ok));
    if (!ok) return {Kind::Refused};
    // x^3-x^3+x is of degree 1: terms that cancel are no part of the polynomial.
    TermList normal(polyn_normalize_owned(list.release()));
    if (!normal) return {Kind::Empty};
    if (polyn::isZeroCoefficient(normal->coefficient)) return {Kind::Zero};
    return {Kind::Degree, normal->exponent};
}

size_t polyn_split_items(poly *list, std::vector<poly *> &items) {
    const bool forward = is_forward_list(list);
    while (list) {
        poly *after = forward ? list->next : list->prev;
        list->next = list->prev = nullptr;
        items.push_back(list);
        list = after;
    }
    return items.size();
}

std::string int64_to_text(int64_t value) { return std::to_string(value); }
