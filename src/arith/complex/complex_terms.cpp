// Complex numbers as lists of terms in i. The four operations reduce both operands to a
// real and an imaginary part and compute with the exact fraction arithmetic.
#include "arith/complex_terms.h"

#include <cstdlib>
#include <new>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/number_text.h"
#include "working_engine.h"

namespace {

std::string negateText(const std::string &t) {
    if (t.empty()) return t;
    if (t[0] == '+') return "-" + t.substr(1);
    if (t[0] == '-') return t.substr(1);
    return "-" + t;
}

void skipBlanks(const char *&p) {
    while (*p == ' ') p++;
}

// The power after "i^": an optional bracket, a signed integer of any length (none gives 1),
// modulo 4, which its last two digits decide.
int64_t readPowerValue(const char *&p) {
    char closer = 0;
    if (*p == '(' || *p == '{') {
        closer = *p == '(' ? ')' : '}';
        p++;
    }
    int64_t v = 1;
    const char *q = *p == '+' || *p == '-' ? p + 1 : p;
    if (*q >= '0' && *q <= '9') {
        int64_t lastTwo = 0;
        for (; *q >= '0' && *q <= '9'; q++) lastTwo = (lastTwo * 10 + (*q - '0')) % 100;
        v = *p == '-' ? -lastTwo : lastTwo;
        p = q;
        if (closer && *p == closer) p++;
    }
    return ((v % 4) + 4) % 4;
}

// Whether the text's brackets pair up and none holds an i. The parts of a complex number that
// hold names are texts with their sums in brackets ((29+10*(7+b))|10+ai): the terms of such a
// text begin only at the signs outside brackets. Any other text is read at every sign, as the
// written forms of numbers ((1+i)|3) are.
bool groupsHoldParts(const char *text) {
    int64_t depth = 0;
    bool any = false;
    for (const char *p = text; *p; p++) {
        if (*p == '(') {
            depth++;
            any = true;
        } else if (*p == ')' && --depth < 0) {
            return false;
        } else if (*p == 'i' && depth > 0) {
            return false;
        }
    }
    return any && depth == 0;
}

complex_term *readTerm(const char *&p, bool grouped) {
    skipBlanks(p);
    bool negative = false;
    if (*p == '-') {
        negative = true;
        p++;
    } else if (*p == '+') {
        p++;
    }
    std::string magnitude;
    if (*p == '-') magnitude += *p++;
    for (int64_t depth = 0; *p && (depth > 0 || (*p != 'i' && *p != '+' && *p != '-'));) {
        if (grouped) depth += *p == '(' ? 1 : *p == ')' ? -1 : 0;
        magnitude += *p++;
    }
    if (magnitude.empty()) magnitude = *p == 'i' ? "1" : "0";
    std::string coefficient = negative ? "-" + magnitude : magnitude;
    skipBlanks(p);
    int64_t power = 0;
    if (*p == 'i') {
        p++;
        if (*p == '^') {
            p++;
            power = readPowerValue(p);
        } else {
            power = 1;
        }
    }
    if (power >= 2) coefficient = negateText(coefficient);
    return new_complex_term(coefficient, power % 2);
}

struct Parts {
    std::string re, im;
};

Parts reduce(const complex_term *list) {
    WorkingEngine bn;
    Parts r{"0", "0"};
    for (const complex_term *t = list; t; t = t->next) {
        std::string &part = t->i_power == 0 ? r.re : r.im;
        // a decimal is the fraction it writes: the fraction arithmetic takes no point (1.5 is 3|2)
        const bool decimal = t->coefficient.find('.') != std::string::npos && isRealNumber(t->coefficient);
        part = fr_addition(bn, part, decimal ? decimal_to_fraction(bn, t->coefficient) : t->coefficient);
    }
    return r;
}

complex_term *makeList(const std::string &re, const std::string &im) {
    ComplexTerms a(new_complex_term(re, 0));
    if (!a) return nullptr;
    a->next = new_complex_term(im, 1);
    return a.release();
}

}  // namespace

complex_term *new_complex_term(std::string coefficient, int64_t power) {
    complex_term *t = new complex_term;
    t->coefficient = std::move(coefficient);
    t->i_power = power;
    return t;
}

complex_term *complex_parse(const char *text) {
    ComplexTerms head;
    complex_term **tail = nullptr;
    const char *p = text ? text : "";
    const bool grouped = groupsHoldParts(p);
    while (*p) {
        const char *before = p;
        complex_term *t = readTerm(p, grouped);
        if (!t) break;
        if (tail == nullptr) head.reset(t);
        else *tail = t;
        tail = &t->next;
        if (p == before) break;  // nothing consumed: no progress possible
    }
    return head.release();
}

// Part of the engine's interface: no line of the calculator reaches it, its tests do.
complex_term *complex_collapse(const complex_term *list) {
    Parts p = reduce(list);
    return makeList(p.re, p.im);
}

complex_term *complex_add(const complex_term *a, const complex_term *b) {
    WorkingEngine bn;
    Parts x = reduce(a), y = reduce(b);
    std::string re = fr_addition(bn, x.re, y.re);
    std::string im = fr_addition(bn, x.im, y.im);
    return makeList(re, im);
}

complex_term *complex_subtract(const complex_term *a, const complex_term *b) {
    WorkingEngine bn;
    Parts x = reduce(a), y = reduce(b);
    std::string re = fr_subtraction(bn, x.re, y.re);
    std::string im = fr_subtraction(bn, x.im, y.im);
    return makeList(re, im);
}

complex_term *complex_multiply(const complex_term *a, const complex_term *b) {
    WorkingEngine bn;
    Parts x = reduce(a), y = reduce(b);
    std::string ac = fr_multiplication(bn, x.re, y.re), bd = fr_multiplication(bn, x.im, y.im);
    std::string re = fr_subtraction(bn, ac, bd);
    std::string bc = fr_multiplication(bn, x.im, y.re), ad = fr_multiplication(bn, x.re, y.im);
    std::string im = fr_addition(bn, bc, ad);
    return makeList(re, im);
}

complex_term *complex_divide(const complex_term *a, const complex_term *b) {
    WorkingEngine bn;
    Parts x = reduce(a), y = reduce(b);
    std::string ac = fr_multiplication(bn, x.re, y.re), bd = fr_multiplication(bn, x.im, y.im);
    std::string bc = fr_multiplication(bn, x.im, y.re), ad = fr_multiplication(bn, x.re, y.im);
    std::string cc = fr_multiplication(bn, y.re, y.re), dd = fr_multiplication(bn, y.im, y.im);
    std::string norm = fr_addition(bn, cc, dd);
    std::string reNum = fr_addition(bn, ac, bd), imNum = fr_subtraction(bn, bc, ad);
    std::string re = fr_division(bn, reNum, norm);
    std::string im = fr_division(bn, imNum, norm);
    return makeList(re, im);
}

std::string complex_to_string(const complex_term *list) {
    Parts p = reduce(list);
    std::string text = p.re;
    if (p.im != "0") {
        if (p.im.empty() || (p.im[0] != '+' && p.im[0] != '-')) text += "+";
        text += p.im + "i";
    }
    return text;
}

void complex_free(complex_term *list) {
    while (list) {
        complex_term *next = list->next;
        delete list;
        list = next;
    }
}
