/*
 * Tests and normalizes argument texts: real, fraction and digit checks built on shared text
 * helpers, and splitters that turn an optional sign plus digits into a sign flag and digits
 * without leading zeros.
 */
#include "call_arguments.h"

#include "BigNumber.h"
#include "engine/number_text.h"
#include "text_helpers.h"
#include "tools.h"

bool isRealArgument(const std::string &argument) {
    return hasDigit(argument) && isRealNumber(argument);
}

bool isRealOrFraction(const std::string &argument) {
    return isRealArgument(argument) || isFraction(argument);
}

bool isRealOrFractionLoose(const std::string &text) {
    return !text.empty() && (isRealNumber(text) || isFraction(text));
}

bool isDigitsArgument(const std::string &argument) {
    return !argument.empty() && isAllDigits(argument);
}

std::string withoutPlusSign(const std::string &argument) {
    // The plus is dropped only when a digit or point follows, so "+5" gives "5" while "+" and "+x"
    // come back unchanged.
    if (argument.size() < 2 || argument[0] != '+') return argument;
    const char first = argument[1];
    return (first >= '0' && first <= '9') || first == '.' ? argument.substr(1) : argument;
}

bool integerParts(const std::string &text, std::string &digits, bool &negative) {
    const size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() == sign || !isAllDigits(text.substr(sign))) return false;
    negative = sign == 1 && text[0] == '-';
    const size_t first = text.find_first_not_of('0', sign);
    digits = first == std::string::npos ? "0" : text.substr(first);
    // All-zero input such as "-000" gives digits "0" and clears the sign, so minus zero is never
    // reported.
    if (digits == "0") negative = false;
    return true;
}

bool positiveIntegerDigits(std::string_view text, std::string &digits) {
    std::string_view rest = !text.empty() && text[0] == '+' ? text.substr(1) : text;
    size_t first = rest.find_first_not_of('0');
    // Zero is refused: "+000" has no nonzero digit, so first is npos and the call fails.
    if (rest.empty() || !isAllDigits(rest) || first == std::string_view::npos) return false;
    digits.assign(rest.substr(first));
    return true;
}
