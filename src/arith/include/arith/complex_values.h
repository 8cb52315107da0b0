// Complex numbers inside real arithmetic: the roots of negative numbers answer texts in i
// ("1.41421356*i", "1.25992105+2.18224727i"), and a line that computes on with them gets their
// complex value a+bi, never a text of terms that reads as another value ("+9/3.74165739*i").
#pragma once

#include <string>
#include <string_view>

class BigNumber;

namespace engine {

// A complex number text: its real and imaginary parts as real-number texts ("0" when absent).
struct ComplexText {
    std::string re, im;
};

// Reads a text that holds i as a complex number: bi, b*i, i, -i, a+bi, a-b*i, bi+a, each part
// a real number, the whole in brackets or not. False for any other text (a real number too).
bool readComplexText(std::string_view text, ComplexText &z);

// The text of a+bi as the roots write it: "a+bi", "a-bi", "bi", "i", "-i", or the real part
// alone when the imaginary part is zero.
std::string complexTextOf(const ComplexText &z);

// One step of real arithmetic ('+', '-', '*', '/', or '^' with an integer exponent) of which
// an operand is a complex number text and the other a number or one too: true, with the
// complex value in `out` and log10 of the factor by which it may magnify its operands' error
// in `magnification`. False (nothing computed) for any other pair of texts.
bool complexStep(BigNumber &bn, char op, const std::string &a, const std::string &b, std::string &out,
                 double &magnification);

}  // namespace engine
