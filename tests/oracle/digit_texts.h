// Arguments that are texts in another base, drawn for the conversion commands: binary texts
// (with a point, a sign, leading zeros, hundreds of bits), hexadecimal and octal texts with and
// without their prefixes, signed, and with a digit outside the base. gp reads each as a string.
#pragma once

#include <string>

#include "oracle/sweep_cases.h"

namespace oracle {

inline std::string digitsOf(Draws &d, const char *alphabet, size_t size, size_t length) {
    std::string text;
    for (size_t k = 0; k < length; k++) text += alphabet[d.below(size)];
    return text;
}

inline Typed asWritten(const std::string &text) { return {text, "\"" + text + "\""}; }

inline Typed binaryText(Draws &d) {
    const std::string bits = "1" + digitsOf(d, "01", 2, size_t(d.between(0, 20)));
    switch (d.below(7)) {
    case 0: return asWritten("0");
    case 1: return asWritten("-" + bits);
    case 2: return asWritten(bits + "." + digitsOf(d, "01", 2, size_t(d.between(1, 6))));
    case 3: return asWritten("00" + bits);
    case 4: return asWritten("1" + digitsOf(d, "01", 2, size_t(d.between(100, 300))));
    default: return asWritten(bits);
    }
}

inline Typed hexText(Draws &d) {
    const std::string digits = digitsOf(d, "0123456789abcdefABCDEF", 22, size_t(d.between(1, 24)));
    switch (d.below(7)) {
    case 0: return asWritten("-0x" + digits);
    case 1: return asWritten(digits);
    case 2: return asWritten("0x" + digits + "g");
    case 3: return asWritten("0x0");
    default: return asWritten("0x" + digits);
    }
}

inline Typed octalText(Draws &d) {
    const std::string digits = digitsOf(d, "01234567", 8, size_t(d.between(1, 24)));
    switch (d.below(7)) {
    case 0: return asWritten("-0" + digits);
    case 1: return asWritten("1" + digits);
    case 2: return asWritten("0" + digits + "8");
    case 3: return asWritten("00");
    default: return asWritten("0" + digits);
    }
}

}  // namespace oracle
