// The digit tools, conversions and predicates of number texts (engine/number_text.cpp): they
// need no engine.
#pragma once

#include <cstdint>
#include <string>

class BigNumber;

// ---- digit tools, conversions and number-text predicates (engine/number_text.cpp) ----
std::string prependZeros(std::string &text, int n);
std::string appendZeros(std::string &text, int n);
std::string trimZeros(const std::string &text);
std::string stripLeadingZeros(const std::string &text);
bool isEven(const std::string &text);
std::string ull2string(uint64_t value);
// int64ToString under the engine's member name (the engine's own code calls int64ToString)
std::string longlong2string(int64_t value);
int64_t cstr2longlong(const char *chars);
int64_t signedString2longlong(const char *chars);
// str2int64 under the engine's member name (the engine's own code calls str2int64)
int64_t string2longlong(const std::string &text);
bool isRealNumber(const std::string &text);
bool isDecimal(const std::string &text);
bool isFraction(const std::string &text);
bool splitFraction(const std::string &text, std::string &numerator, std::string &denominator);
// Rewrites its argument: when true, the text has become its digits without a '+' or leading
// zeros (positiveIntegerDigits of call_arguments.h); when false,
// it is unchanged.
bool isPositiveInteger(std::string &text);
bool isBinaryString(const std::string &text);
