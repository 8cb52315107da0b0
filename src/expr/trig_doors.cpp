// The doors of cosine, sine, tangent and cotangent. Their values are elementary's
// (elementary/trig_text.h); here, above it, the double-angle text of a symbolic angle is
// written with half the angle evaluated.
#include <cstring>

#include "BigNumber.h"
#include "elementary/trig_text.h"
#include "engine/engine_internal.h"
#include "expr/infix_evaluation.h"

using namespace engine;
using elementary::Trig;

namespace {

// Half the angle, evaluated twice as the text would be, formatted with both copies; an
// angle or an answer beyond the limits of the buffer is refused with a message.
const char *doubleAngleText(BigNumber &bn, char *buffer, const char *angle, const char *head, const char *middle,
                            const char *tail) {
    const size_t capacity = 1001;
    const char *tooLong = "Error> the angle is too long for a double-angle text.";
    if (angle == nullptr || strnlen(angle, capacity) > 999) return std::strcpy(buffer, tooLong);
    std::string half = bn.multiplication(angle, "0.5");
    std::string once;
    expr::evaluateInfix(bn, half, once, 0);
    expr::evaluateInfix(bn, once, half, 0);
    std::string text = head + half + middle + half + tail;
    if (text.size() > capacity - 1) return std::strcpy(buffer, tooLong);
    return std::strcpy(buffer, text.c_str());
}

std::string doubleAngle(BigNumber &bn, const std::string &angle, Trig f) {
    return f == Trig::Cos ? bn.cosDoubleAngleText(angle.c_str()) : bn.sinDoubleAngleText(angle.c_str());
}

}  // namespace

const char *BigNumber::cosDoubleAngleText(const char *angle) {
    return doubleAngleText(*this, textBuffer, angle, "cos^2(", ")-sin^2(", ")\n");
}

const char *BigNumber::sinDoubleAngleText(const char *angle) {
    return doubleAngleText(*this, textBuffer, angle, "2sin(", ")*cos(", ")\n");
}

std::string &BigNumber::cosine(const std::string &x) {
    Operation op(*this, Step::SinCos, x);
    std::string answer = elementary::sinCosText(*this, x, Trig::Cos, doubleAngle);
    return result = answer;
}

std::string &BigNumber::sine(const std::string &x) {
    Operation op(*this, Step::SinCos, x);
    std::string answer = elementary::sinCosText(*this, x, Trig::Sin, doubleAngle);
    return result = answer;
}

std::string &BigNumber::tangent(const std::string &x) {
    Operation op(*this, Step::TanCot, x);
    std::string answer = elementary::tanCotText(*this, x, false, doubleAngle);
    return result = answer;
}

std::string &BigNumber::cotangent(const std::string &x) {
    Operation op(*this, Step::TanCot, x);
    std::string answer = elementary::tanCotText(*this, x, true, doubleAngle);
    return result = answer;
}
