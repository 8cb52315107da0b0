// Text of polynomials in several variables: the reader of typed and internal text and the
// writers with the user's or the internal names. The reader works on the zero-terminated
// form of the text and never looks past its end; it refuses only a variable index that is
// negative (-1 would make the factor a constant) or past 64 bits.

#include "BigNumber.h"
#include "polynomial/infix_door.h"
#include "working_engine.h"
#include "text_helpers.h"
#include "globals.h"
#include "polynomial/multipolyn.h"
#include "polynomial/coefficients.h"
#include "multipolyn_internal.h"
#include "stop_request.h"
#include "tools.h"

namespace {

using engine::isDigit;
bool isBlank(char c) { return c == ' ' || c == '\t'; }

void skipBlanks(const char *&p) {
    while (isBlank(*p)) p++;
}

// A number text as the reader keeps it: numerical expressions are evaluated on an engine of
// its own at the running precision, anything else stays. The engine is made for the call, not
// kept: lines of two calculators run on their own threads at once.
std::string readerValue(const std::string &text, int32_t flags) {
    if (multipolyn::isCanonicalInteger(text) || !isInfixValid(text)) return text;
    WorkingEngine engine;
    std::string value;
    EvalInfixExprNoOutput(engine, text, value, flags);
    return value;
}

// An integer exponent as written without its '+' and leading zeros; past the machine's
// integers the digits stay as they are, never a saturated value.
std::string integerExponent(std::string_view text) {
    int64_t value = 0;
    if (checkedInt64(text, INT64_MIN, INT64_MAX, value)) return std::to_string(value);
    std::string_view digits = text.substr(isDigit(text[0]) ? 0 : 1);
    digits.remove_prefix(digits.find_first_not_of('0'));
    return (text[0] == '-' ? "-" : "") + std::string(digits);
}

// After "^": a signed integer (with a decimal or fraction tail kept as written), a bracketed
// text (evaluated when numerical), or a single character.
std::string readExponent(const char *&p) {
    std::string exponent = "1";
    if (isDigit(*p) || *p == '+' || *p == '-') {
        const char *digits = isDigit(*p) ? p : p + 1, *end = digits;
        while (isDigit(*end)) end++;
        if (end != digits) {
            exponent = integerExponent(std::string_view(p, size_t(end - p)));
            p = end;
            if (*p == '.' || *p == '|') {
                exponent += *p++;
                while (isDigit(*p)) exponent += *p++;
            }
        }
    } else if (*p == '(') {
        bool closed = false;
        const char *q = polyn::pastClosingBracket(p, closed);
        exponent.assign(p, q);
        p = q;
        // An exponent that is no number is kept as written.
        if (isInfixValid(exponent)) exponent = readerValue(exponent, 1);
    } else if (*p != '\0') {
        exponent.assign(1, *p++);
    }
    skipBlanks(p);
    return exponent;
}

struct FactorText {
    std::string coefficient;
    std::string exponent;
    int64_t index = kConstantIndex;
    std::string refused;  // the answer when the variable's index is out of range
};

// One factor: an optional sign, the coefficient text, a variable and its exponent.
FactorText readFactor(const char *&p, char mainLetter) {
    FactorText f;
    skipBlanks(p);
    const char sign = *p == '-' || *p == '+' ? *p++ : '\0';
    int64_t depth = 0;
    bool variable = false;
    for (char c; (c = *p) != '\0';) {
        if (c == 'x' && p[1] == '_') {
            p += 2;
            std::string_view used;
            if (!multipolyn::readVariableIndex(p, f.index, used)) f.refused = multipolyn::indexRangeMessage(used);
            variable = true;
            break;
        }
        if (c == mainLetter) {
            p++;
            f.index = 0;
            variable = true;
            break;
        }
        if (c == '(') depth++;
        else if (c == ')' && depth > 0) depth--;  // a ')' that closes nothing is coefficient text
        if (depth == 0 && (c == '+' || c == '-' || c == '*' || isBlank(c))) break;
        f.coefficient += c;
        p++;
    }
    if (!variable) f.index = kConstantIndex;
    // In exact fractions: "2/3" is the number 2|3, never the decimal 0.66666667. A text that
    // begins with "/" divides the term: x_1^2/3 is 1|3 times x_1^2.
    if (!f.coefficient.empty() && f.coefficient[0] == '/') f.coefficient.insert(0, 1, '1');
    f.coefficient = f.coefficient.empty() ? "1" : readerValue(f.coefficient, 1);
    if (sign) f.coefficient.insert(f.coefficient.begin(), sign);
    if (*p == '^') {
        p++;
        f.exponent = readExponent(p);
    } else {
        if (*p == '*' || isBlank(*p)) p++;
        f.exponent = "1";
    }
    if (f.index == kConstantIndex) f.exponent = "0";
    if (*p == '*') p++;
    return f;
}

// Reads factors to the end of the text; `eachOwnTerm` makes every factor a term of its own,
// otherwise a factor whose text began with a sign opens a new term.
poly_pt *readFactors(const std::string &text, bool eachOwnTerm, bool &ok) {
    ok = true;
    // Owned as it grows: reading a factor may evaluate its text, where a stop request throws.
    MultiPolyn handle;
    poly_pt *last = nullptr;
    for (const char *p = text.c_str(); *p != '\0';) {
        FactorText f = readFactor(p, session().main_var);
        // Saturating the index would make two names one variable.
        if (!f.refused.empty()) return multipolyn_message_list(f.refused);
        poly_pt *n = new_term_pt(std::move(f.coefficient), std::move(f.exponent), 0);
        if (!n) {
            ok = false;
            return nullptr;
        }
        n->index = f.index;
        n->starts_term = n->coefficient[0] == '+' || n->coefficient[0] == '-';
        if (!handle) {
            handle.reset(n);
        } else if (eachOwnTerm || n->starts_term) {
            last->next_term = n;
            n->prev_term = last;
        } else {
            last->next = n;
            n->prev = last;
        }
        last = n;
    }
    return handle.release();
}

// The texts that the product of coefficients answers with "0": a zero factor.
bool isZeroText(const std::string &c) { return c == "0" || c == "0|1" || c == "0/1" || c.empty(); }

// Appends the text of the term whose first factor is given, gathering its coefficient into
// that factor.
void appendTermText(poly_pt *first, bool internal, std::string &out) {
    std::string accumulator = "1";
    bool one = true;
    for (poly_pt *f = first; f; f = f->next) {
        if (f->coefficient == "1") continue;
        // 1 times c is c itself, but for the texts the arithmetic takes as zero.
        if (one) accumulator = isZeroText(f->coefficient) ? "0" : std::move(f->coefficient);
        else accumulator = multipolyn::productText(accumulator, f->coefficient);
        one = false;
        f->coefficient = "1";
    }
    if (first) first->coefficient = accumulator;
    one = accumulator == "1" || accumulator == "+1";
    const bool minusOne = accumulator == "-1";
    bool names = false;
    for (const poly_pt *f = first; f && !names; f = f->next) names = f->exponent != "0";
    if (minusOne) {
        out += '-';
    } else if (!one) {
        // a complex coefficient before names in brackets, so that the text reads back as one
        // factor; an integer, the common case, needs no look
        const bool integer = isAllDigits(std::string_view(accumulator).substr(1));
        const bool bracketed = names && !integer && polyn::bracketedBeforeVariable(accumulator);
        if (bracketed) out += '(';
        out += accumulator;
        if (bracketed) out += ')';
    }
    if (!names && (one || minusOne)) out += '1';
    for (const poly_pt *f = first; f; f = f->next) {
        if (f->exponent == "0") continue;
        multipolyn::appendVariableName(out, f->index, internal);
        if (f->exponent != "1") {
            out += '^';
            out += f->exponent;
        }
    }
}

std::string termText(poly_pt *first, bool internal) {
    std::string text;
    appendTermText(first, internal, text);
    return text;
}

std::string polynomialText(poly_pt *list, bool internal) {
    if (const std::string *m = multipolyn_message(list)) return *m;
    std::string out, t;
    for (poly_pt *first = list; first; first = multipolyn_next_term(first)) {
        engineStopPoint();
        t.clear();
        appendTermText(first, internal, t);
        if (first == list) out.append(t, t[0] == '+' ? 1 : 0);
        else if (t[0] == '+' || t[0] == '-') out += t;
        else (out += '+') += t;
    }
    return out;
}

}  // namespace

namespace multipolyn {

bool readVariableIndex(const char *&p, int64_t &index, std::string_view &used) {
    index = 0;
    const char *q = p;
    while (*q == ' ' || (*q >= '\t' && *q <= '\r')) q++;
    const char *sign = q;
    if (*q == '+' || *q == '-') q++;
    const char *digits = q;
    while (isDigit(*q)) q++;
    if (q == digits) {
        used = {};
        return true;
    }
    used = std::string_view(p, size_t(q - p));
    p = q;
    return checkedInt64(std::string_view(sign, size_t(q - sign)), 0, INT64_MAX, index);
}

std::string indexRangeMessage(std::string_view used) {
    return integerRangeMessage("x_" + std::string(used), 0, INT64_MAX);
}

}  // namespace multipolyn

poly_pt *multipolyn_parse(const std::string &text, uint8_t &ok) {
    bool read = false;
    poly_pt *list = readFactors(text, false, read);
    ok = read ? 1 : 0;
    return list;
}

poly_pt *multipolyn_parse_internal(const std::string &text) {
    bool read = false;
    return readFactors(text, true, read);
}

// Part of the engine's interface: no line of the calculator reaches it, its tests do.
std::string multipolyn_terms_to_text(poly_pt *first) { return termText(first, false); }

// Part of the engine's interface: no line of the calculator reaches it, its tests do.
std::string multipolyn_terms_to_internal_text(poly_pt *first) { return termText(first, true); }

std::string multipolyn_to_string(poly_pt *list) { return polynomialText(list, false); }

std::string multipolyn_to_internal_string(poly_pt *list) { return polynomialText(list, true); }
