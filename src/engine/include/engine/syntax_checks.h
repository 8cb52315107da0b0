// The syntax checks of infix texts (engine/syntax_checks.cpp): of a text given, or of the
// engine's expression.
#pragma once

#include <string>

class BigNumber;

// ---- infix syntax checks (engine/syntax_checks.cpp) ----
bool checkInfixSyntax(BigNumber &bn, const std::string &text);
bool checkSymbolicInfixSyntax(BigNumber &bn);
bool checkNumericInfixSyntax(BigNumber &bn);
bool hasParenthesis(const std::string &text);
bool hasPlusOrMinus(const std::string &text);
