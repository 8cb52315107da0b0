// Cosine, sine, tangent and cotangent of an angle text (elementary/trigonometry.cpp), below
// their doors: the double-angle text of a symbolic angle needs the evaluator, which lives above
// this folder, so the doors hand it in (expr/trig_doors.cpp).
#pragma once

#include <string>

#include "BigNumber.h"
#include "engine/engine.h"

namespace elementary {

enum class Trig { Cos, Sin };

// cos (sin) of a symbolic angle written as its double-angle identity once the claim of that
// identity holds: "cos^2(y)-sin^2(y)\n" ("2sin(y)*cos(y)\n") for y half the angle.
using DoubleAngleText = std::string (*)(BigNumber &bn, const std::string &angle, Trig f);

// Without a double-angle text a symbolic angle stays written, claim or none: cos(angle).
std::string sinCosText(BigNumber &bn, const std::string &x, Trig f, DoubleAngleText doubleAngle);
// `op`, the door's step where there is one: a number it was handed within its error of a pole
// is that pole.
std::string tanCotText(BigNumber &bn, const std::string &x, bool cot, DoubleAngleText doubleAngle,
                       const engine::Operation *op = nullptr);

}  // namespace elementary
