// The doors of cosine, sine, tangent and cotangent. Their values are elementary's
// (elementary/trig_text.h); here, above it, the double-angle text of a symbolic angle is
// written with half the angle evaluated, and a multiple of pi as a typed line's exact values
// write it (fraction_radicals.h) is read as the angle it is.
#include <cstring>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "elementary/trig_text.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "fraction_radicals.h"
#include "expr/infix_evaluation.h"
#include "tools.h"

using namespace engine;
using elementary::Trig;

namespace {

const char *const kTooLong = "Error> the angle is too long for a double-angle text.";

// A number of the half, made by multiplying by 0.5, has one decimal more than the angle's
// numbers had; where that decimal is a zero (2*x+2 halves to x+1.0) it is dropped, so the half
// is written with the angle's digits (x+1), one more only where halving needs it (x+0.5). A sign
// after '*', '/', '^' or '|' belongs to a factor, not to a term of its own.
std::string withAngleDigits(const std::string &half) {
    std::vector<std::string> terms = splitTerms(half);
    std::string written;
    for (size_t i = 0; i < terms.size(); i++) {
        std::string &t = terms[i];
        const bool term = i == 0 || std::strchr("*/^|", terms[i - 1].back()) == nullptr;
        const size_t point = t.find('.');
        if (term && isRealNumber(t) && point != std::string::npos && point > 0 && isDigit(t[point - 1]) &&
            t.back() == '0') {
            t.pop_back();
            if (t.back() == '.') t.pop_back();
        }
        written += t;
    }
    return startsWith(half, '+') || !startsWith(written, '+') ? written : written.substr(1);
}

// Half the angle, evaluated twice as the text would be, formatted with both copies; an
// angle or an answer beyond the limits of the buffer is refused with a message, and a half
// the evaluator cannot compute is answered by its message, never written into the identity.
const char *doubleAngleText(BigNumber &bn, char *buffer, const char *angle, const char *head, const char *middle,
                            const char *tail) {
    const size_t capacity = 1001;
    if (angle == nullptr || strnlen(angle, capacity) > 999) return std::strcpy(buffer, kTooLong);
    std::string half = multiplication(bn, angle, "0.5");
    std::string once;
    expr::evaluateInfix(bn, half, once, 0);
    std::string text = once;
    if (!isMessageText(once)) {
        expr::evaluateInfix(bn, once, half, 0);
        if (!isMessageText(half)) half = withAngleDigits(half);
        text = isMessageText(half) ? half : head + half + middle + half + tail;
    }
    if (text.size() > capacity - 1) return std::strcpy(buffer, kTooLong);
    return std::strcpy(buffer, text.c_str());
}

// A half the evaluator cannot compute leaves the angle written, as without the claim.
std::string doubleAngle(BigNumber &bn, const std::string &angle, Trig f) {
    const char *text =
        f == Trig::Cos ? cosDoubleAngleText(bn, angle.c_str()) : sinDoubleAngleText(bn, angle.c_str());
    if (!isMessageText(text) || std::strcmp(text, kTooLong) == 0) return text;
    return (f == Trig::Cos ? "cos(" : "sin(") + angle + ")";
}

// While a typed line carries pi as its text (BigNumber::ExactLine), a rational multiple of pi
// as the exact values write it (pi|3, -5*pi|6) is that angle; elsewhere such a text is symbolic.
std::string angleOf(BigNumber &bn, const std::string &x) {
    std::string angle;
    return bn.exactLine().piAsText && radicals::piAngle(x, angle) ? angle : x;
}

}  // namespace

const char *cosDoubleAngleText(BigNumber &bn, const char *angle) {
    return doubleAngleText(bn, bn.textBuffer, angle, "cos^2(", ")-sin^2(", ")\n");
}

const char *sinDoubleAngleText(BigNumber &bn, const char *angle) {
    return doubleAngleText(bn, bn.textBuffer, angle, "2sin(", ")*cos(", ")\n");
}

std::string &cosine(BigNumber &bn, const std::string &x) {
    Operation op(bn, Step::SinCos, x);
    if (std::string limit; valueAtNonFinite(x, "NaN", "NaN", limit)) return bn.getResult() = limit;  // no limit
    std::string answer = elementary::sinCosText(bn, angleOf(bn, x), Trig::Cos, doubleAngle);
    return bn.getResult() = answer;
}

std::string &sine(BigNumber &bn, const std::string &x) {
    Operation op(bn, Step::SinCos, x);
    if (std::string limit; valueAtNonFinite(x, "NaN", "NaN", limit)) return bn.getResult() = limit;  // no limit
    std::string answer = elementary::sinCosText(bn, angleOf(bn, x), Trig::Sin, doubleAngle);
    return bn.getResult() = answer;
}

std::string &tangent(BigNumber &bn, const std::string &x) {
    Operation op(bn, Step::TanCot, x);
    if (std::string limit; valueAtNonFinite(x, "NaN", "NaN", limit)) return bn.getResult() = limit;  // no limit
    std::string answer = elementary::tanCotText(bn, angleOf(bn, x), false, doubleAngle, &op);
    return bn.getResult() = answer;
}

std::string &cotangent(BigNumber &bn, const std::string &x) {
    Operation op(bn, Step::TanCot, x);
    if (std::string limit; valueAtNonFinite(x, "NaN", "NaN", limit)) return bn.getResult() = limit;  // no limit
    std::string answer = elementary::tanCotText(bn, angleOf(bn, x), true, doubleAngle, &op);
    return bn.getResult() = answer;
}
