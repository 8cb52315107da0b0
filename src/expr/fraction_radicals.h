// The exact values of the fraction walk past the fractions: rational multiples of a root,
// c * R^(1/Q) (written "3*sqrt(2)", "sqrtn(18, 3)|3", or as the power "2^(1|2)" that gives
// it), and sums and products of them ("(1+sqrt(2))", "(sqrt(5)+1)/4"); where asked for, times
// a whole power of pi ("2*pi|3"). Products, quotients by one such value, integer powers
// and roots of them stay exact; what no such text can hold (a quotient by a sum, a root of a
// sum) is answered in decimals.
#pragma once

#include <string>
#include <string_view>

class BigNumber;

namespace radicals {

// One step of the fraction walk ("+", "-", "*", "/", "^", "~") of which an operand is such a
// value and the other one too or a fraction: true, with the value in `out`, exact where the
// texts can hold it and otherwise its decimals to the precision with `approximated` set.
// False for any other pair (two fractions, a text with names), which the fraction arithmetic
// answers.
bool step(BigNumber &bn, const std::string &op, const std::string &a, const std::string &b, std::string &out,
          bool &approximated);

// The same step when an operand is a complex number: the imaginary unit i, or a text of terms
// one of which is a coefficient followed by "i" or "*i" (3-4i, 2*sqrt(3)*i, 56|145-82|145i),
// each part an exact value as above or a decimal (the fraction it writes); the other operand
// one too or an exact real value. The answer is written the same way ("<" and ">" answer that
// complex numbers have no order; in fraction mode, parts that are fractions past the powers'
// digits the powers' refusal). False for any other pair.
bool complexStep(BigNumber &bn, const std::string &op, const std::string &a, const std::string &b, std::string &out,
                 bool &approximated);

// The same step in real arithmetic (+ - * / ^ and the comparisons ~ < >, answered "1" or "0"),
// where a fraction text (1|2) or a root text (the exact square root of a fraction,
// 1|(2*sqrt(2))) meets a number, or a complex number with such parts (in fraction mode any
// complex number) meets one: true with its value, exact where a text can hold it, else in
// decimals with `approximated` set. False when neither operand is such a text. While the
// engine carries pi as a text (BigNumber::ExactLine), the factor pi is read too.
bool realStep(BigNumber &bn, char op, const std::string &a, const std::string &b, std::string &out,
              bool &approximated);

// The text of such a value as the walk writes it, or "" when the text is none: a quotient of
// roots written another way ("1|2*sqrt(2)") comes out as "sqrt(2)|4".
std::string canonicalText(const std::string &text);

// Whether the text holds a root of what is not digits (sqrt((5-sqrt(5))/2)): an exact value
// that no such text holds.
bool holdsRootOfSum(std::string_view text);

// The angle text ("1/3pi", "-5/6pi") of a text that is a rational multiple of pi as these
// values write it (pi|3, -5*pi|6); false for any other text.
bool piAngle(const std::string &text, std::string &angle);

}  // namespace radicals
