// The elementary functions of number texts, run on the engine: angles in degrees and turns,
// logarithms and the exponential. (The trigonometric doors and the double-angle texts belong to
// the evaluator, expr/.)
#pragma once

#include <cstdint>
#include <string>

class BigNumber;

// ---- angles (elementary/angles.cpp) ----
std::string deg2radText(BigNumber &bn, const std::string &degrees);
std::string turnOffset(BigNumber &bn, const std::string &angle, std::string &twoPi);

// ---- logarithms (elementary/logarithms.cpp) and the exponential (elementary/exponential.cpp) ----
std::string &ln2(BigNumber &bn);
std::string &ln10(BigNumber &bn);
std::string &naturalLog(BigNumber &bn, const std::string &x);
// e^x with the precision's decimals, rounded (the command exp)
std::string &exponential(BigNumber &bn, const std::string &x);
// the same, its argument taken by value (the script's exp)
std::string &exponentialValue(BigNumber &bn, std::string x);
