// The steps of the fraction walk (fraction_evaluation.cpp) and of the complex walk
// (complex_evaluation.cpp).
#pragma once

#include <string>

class BigNumber;

std::string evaluatePowerText(BigNumber &bn, const std::string &x, const std::string &y);
std::string fractionPower(BigNumber &bn, const std::string &a, const std::string &b);
std::string fractionToFractionPower(BigNumber &bn, const std::string &aw, const std::string &av,
                                    const std::string &au, const std::string &at, bool aNeg, bool bNeg);
std::string walkFractionPostfix(BigNumber &bn, const std::string &postfixText, bool traced);
std::string complexPower(BigNumber &bn, const std::string &a, const std::string &b);
