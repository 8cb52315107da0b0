#include "complex_cells.h"

#include <algorithm>
#include <string_view>

#include "arith/complex_values.h"
#include "engine/engine.h"
#include "matrix/matrix.h"
#include "exact.h"
#include "text_helpers.h"
#include "value/text.h"

namespace matrix_complex {

using value::Rational;

bool symbolicCell(const std::string &t) {
    return std::any_of(t.begin(), t.end(), [](char c) { return engine::isLetter(c); }) &&
           !engine::isSpecialWord(t);
}

namespace {

struct ComplexCell {
    Rational re, im;
};

// A number of the cells or re+im*i of two of them in any order ("1/3+i", "2-3|4i", "-i", "4*i"),
// in brackets or not.
bool readComplexCell(std::string_view t, ComplexCell &z) {
    while (enclosedInBrackets(t)) t = t.substr(1, t.size() - 2);
    z = ComplexCell{};
    bool haveRe = false, haveIm = false;
    size_t start = 0;
    for (size_t i = 1; i <= t.size(); i++) {
        if (i < t.size() && t[i] != '+' && t[i] != '-') continue;
        std::string_view term = t.substr(start, i - start);
        start = i;
        const bool negative = term.front() == '-';
        if (term.front() == '+' || negative) term.remove_prefix(1);
        const bool imaginary = !term.empty() && term.back() == 'i';
        bool &seen = imaginary ? haveIm : haveRe;
        if (seen) return false;
        seen = true;
        Rational v{1};
        if (imaginary) {
            term.remove_suffix(1);
            if (!term.empty() && term.back() == '*') {
                term.remove_suffix(1);
                if (term.empty()) return false;
            }
        }
        if ((!imaginary || !term.empty()) && !value::readQuotient(term, matrix_exact::kCellBars, v))
            return false;
        (imaginary ? z.im : z.re) = negative ? -v : v;
    }
    return haveRe || haveIm;
}

// False for a division by zero, which the arithmetic answers.
bool applyComplex(CellOp op, const ComplexCell &x, const ComplexCell &y, ComplexCell &r) {
    switch (op) {
    case CellOp::Sum:
        r = {x.re + y.re, x.im + y.im};
        return true;
    case CellOp::Difference:
        r = {x.re - y.re, x.im - y.im};
        return true;
    case CellOp::Product:
        r = {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
        return true;
    case CellOp::Quotient: {
        const Rational norm = y.re * y.re + y.im * y.im;
        if (norm.isZero()) return false;
        r = {(x.re * y.re + x.im * y.im) / norm, (x.im * y.re - x.re * y.im) / norm};
        return true;
    }
    }
    return false;
}

// As a cell keeps it, each part in the mode's form: in decimals a part that no decimal of the
// precision holds stays a fraction (1|3+2|7i), so that the steps after it do not carry its
// rounding; an answer shows it rounded (shownComplexCell). A real value as any number cell.
std::string complexCellText(const ComplexCell &z, bool fractions) {
    if (z.im.isZero()) return matrix_exact::modeText(z.re, fractions);
    return engine::complexTextOf({matrix_exact::modeText(z.re, fractions), matrix_exact::modeText(z.im, fractions)});
}

}  // namespace

bool complexNumberCell(const std::string &t) {
    ComplexCell z;
    return readComplexCell(t, z);
}

bool shownComplexCell(const std::string &cell, std::string &shown) {
    ComplexCell z;
    if (!symbolicCell(cell) || !readComplexCell(cell, z) || z.im.isZero()) return false;
    shown = engine::complexTextOf({matrix_exact::decimalText(z.re), matrix_exact::decimalText(z.im)});
    return true;
}

bool complexCellOperation(CellOp op, const std::string &a, const std::string &b, std::string &out,
                          bool fractions) {
    ComplexCell x, y, r;
    if (!readComplexCell(a, x) || !readComplexCell(b, y) || !applyComplex(op, x, y, r)) return false;
    out = complexCellText(r, fractions);
    return true;
}

}  // namespace matrix_complex
