// Lines of complex numbers outside complex mode, as the terminal shows them: the imaginary unit
// typed (the engine's road) and reached through roots of negative numbers (the script's road).
// Numerical mode shows each part rounded once at the precision, fraction mode the exact value
// where a text holds it (the coefficient of i written after it: 56|145-82|145i, sqrt(2)|2*i).
#include <gtest/gtest.h>

#include "calculator_test_support.h"

namespace {

const std::string kNoOrder = "Error> the operator < is not defined for complex numbers.";
const std::string kNoGreater = "Error> the operator > is not defined for complex numbers.";

// A line of numbers alone in fraction mode: its value is followed by a line end.
std::string fractionAnswer(const std::string &value) {
    return texts::engineAnswer(value + "\n");
}

// Quotients by a divisor of every sign, whole and fractional powers and a sum of roots: once
// the conjugate, a polynomial's quotient text, a dropped bracket or two terms side by side.
TEST(ComplexLines, NumericalMode) {
    expectTranscriptAfter({}, {
                                  {"(6+8i)/(-5+3i)", texts::engineAnswer("-0.17647059-1.70588235i")},
                                  {"(-9-5i)/(-1+1i)", texts::engineAnswer("2+7i")},
                                  {"1/(5-4i)^3", texts::engineAnswer("-0.00166858+0.00342421i")},
                                  {"(1+i)^(-1)", texts::engineAnswer("0.5-0.5i")},
                                  {"(3+1i)^(1/2)", texts::engineAnswer("1.75531730+0.28484878i")},
                                  {"(2i)^(-1)", texts::engineAnswer("-0.5i")},
                                  {"2i^3", texts::engineAnswer("-2i")},
                                  {"-(6+8i)", texts::engineAnswer("-6-8i")},
                                  {"sqrt(-10)+sqrt(-10)", texts::scriptAnswer("6.32455532i")},
                                  {"sqrt(-9)+sqrt(-16)", texts::scriptAnswer("7.00000000i")},
                                  {"sqrt(-8)^(1/3)", texts::scriptAnswer("1.22474487+0.70710678i")},
                                  // a power of complex exponent stays written, its sides in
                                  // brackets: 1+i^i read as 1 plus i^i
                                  {"(1+i)^i", texts::engineAnswer("(1+i)^i")},
                                  {"(1+2i)^(1+i)", texts::engineAnswer("(1+2i)^(1+i)")},
                                  // a call the script answers shows its value alone
                                  {"sqrt(sqrt(-4))", "1.00000000+1.00000000i"},
                                  // complex numbers have no order; equal ones are equal
                                  {"sqrt(-2)<1", texts::scriptAnswer(kNoOrder)},
                                  {"(1+i)<2", texts::engineAnswer(kNoOrder)},
                                  // even where their difference is real
                                  {"(2+6i)<(7+6i)", texts::engineAnswer(kNoOrder)},
                                  {"((2+6i)>(7+6i))+15.465", texts::engineAnswer(kNoGreater)},
                                  {"sqrt(-2)==sqrt(-2)", texts::scriptAnswer("1")},
                                  {"sqrt(-2)==sqrt(-3)", texts::scriptAnswer("0")},
                                  {"(1+i)==(1+i)", texts::engineAnswer("1")},
                                  // nor an integer quotient or remainder
                                  {"(1+i)%2", texts::engineAnswer("Error> the operator % is not defined for complex numbers.")},
                                  {"(1+i) mod 2",
                                   texts::engineAnswer("Error> the operator mod is not defined for complex numbers.")},
                              });
}

// A part that rounds to zero is shown without a sign, as a real number that does is: these
// showed -0.00000000-0.00000000i, -0.00000000i and 1-0.00000000i.
TEST(ComplexLines, PartsThatRoundToZeroHaveNoSign) {
    expectTranscriptAfter({}, {
                                  {"(-10^(-12))*(1+i)", texts::engineAnswer("0.00000000+0.00000000i")},
                                  {"-10^(-12)*i", texts::engineAnswer("0.00000000i")},
                                  {"1-10^(-12)*i", texts::engineAnswer("1+0.00000000i")},
                                  {"-10^(-12)+10^(-12)*i", texts::engineAnswer("0.00000000+0.00000000i")},
                                  {"(0.5-10^(-12)*i)^2", texts::engineAnswer("0.25000000+0.00000000i")},
                                  {"-2-10^(-12)*i", texts::engineAnswer("-2+0.00000000i")},
                                  // a part that is not zero keeps its sign
                                  {"-10^(-8)*(1+i)", texts::engineAnswer("-0.00000001-0.00000001i")},
                                  {"sqrt(-10^(-20))*(-1)", texts::scriptAnswer("0.00000000i")},
                                  {"-10^(-12)", texts::scriptAnswer("0.00000000")},
                              });
}

TEST(ComplexLines, FractionModeIsExact) {
    expectTranscriptAfter({":mode fraction"}, {
                                                  {"(2+8i)/(-8+9i)", texts::engineAnswer("56|145-82|145i")},
                                                  {"(-7-3i)/(7-3i)", texts::engineAnswer("-20|29-21|29i")},
                                                  {"(1+i)^2", texts::engineAnswer("2i")},
                                                  {"(1+i)^(-2)", texts::engineAnswer("-1|2i")},
                                                  {"(4+5i)^(-2)", texts::engineAnswer("-9|1681-40|1681i")},
                                                  {"1/(2i)", texts::engineAnswer("-1|2i")},
                                                  {"1.5i*2", texts::engineAnswer("3i")},
                                                  // the principal root, exact where its parts are
                                                  {"(-4)^(1/2)", fractionAnswer("2i")},
                                                  {"(-2)^(3/2)", fractionAnswer("-2*sqrt(2)*i")},
                                                  // a value no text holds: its decimals
                                                  {"(1+i)^(1/2)", texts::engineAnswer("1.09868411+0.45508986i")},
                                                  // roots of negative numbers computed on (a call the script answers shows its value alone)
                                                  {"sqrt(-10)+sqrt(-10)", texts::scriptAnswer("2*sqrt(10)*i")},
                                                  {"sqrt(-2)*sqrt(-3)", texts::scriptAnswer("-sqrt(6)")},
                                                  {"9/sqrt(-14)", texts::scriptAnswer("-9*sqrt(14)|14*i")},
                                                  {"sqrt(-2)+1", texts::scriptAnswer("1+sqrt(2)*i")},
                                                  {"sqrt(sqrt(-4))", "1+i"},
                                                  {"sqrt(sqrt(-2))", "0.84089642+0.84089642i"},
                                                  {"sqrt(-2)<1", texts::scriptAnswer(kNoOrder)},
                                                  {"sqrt(-2)==sqrt(-3)", texts::scriptAnswer("0")},
                                                  {"sqrt(-8)==2*sqrt(-2)", texts::scriptAnswer("1")},
                                                  // exact past the roots' digits: each step kept 8
                                                  // decimals, where a part of 7000 digits is 0
                                                  {"((1|3)^15000+i)*((1|7)^10000+i)-(1|3)^15000*(1|7)^10000-((1|3)^15000+(1|7)^10000)*i",
                                                   texts::engineAnswer("-1")},
                                                  {"(((1|3)^15000+i)^2)^(1|2)-(1|3)^15000", texts::engineAnswer("i")},
                                                  {"((1|3)^15000+i)/((1|7)^10000+i)*((1|7)^10000+i)-(1|3)^15000",
                                                   texts::engineAnswer("i")},
                                                  {"(1|3+i)^30000*3^30000/(1+3i)^30000", texts::engineAnswer("1")},
                                                  {"(1|2+1|2i)^200001*2^100001", texts::engineAnswer("1+i")},
                                                  {"(2^(1|2))^140000-2^70000", fractionAnswer("0")},
                                                  {"sqrt(3)^100000-3^50000", texts::scriptAnswer("0")},
                                                  {"sqrt(3)^100000==3^50000", texts::scriptAnswer("1")},
                                                  // and past the powers' digits the refusal, at once
                                                  {"((1|3)^15000+i)^130", texts::engineAnswer("Warning> n is too big.")},
                                                  {"(1+i)^100000000000000000", texts::engineAnswer("Warning> n is too big.")},
                                              });
}

// A complex number beside a name is one factor: the bar of a fraction part was taken for the
// whole number's ((1+i)/3*x was x over 1|3*i+3, (1+i)/2+x a text of the value (2i+3x)/3), and
// the '-' that opens -2+i for the sign of the whole (x/(i-2) was -x over 2+i).
TEST(ComplexLines, ComplexNumbersBesideNames) {
    expectTranscriptAfter({":mode fraction"}, {
                                                  {"(1+i)/3*x", texts::engineAnswer("(x*(1+i))|3")},
                                                  {"(1+i)/2+x", texts::engineAnswer("(1+i+2*x)|2")},
                                                  {"x-(1+i)/2", texts::engineAnswer("(2*x-(1+i))|2")},
                                                  {"x/((1+i)/2)", texts::engineAnswer("2*x|(1+i)")},
                                                  {"(1/2)*i*x", texts::engineAnswer("(i*x)|2")},
                                                  {"(1+i)/3*a+1", texts::engineAnswer("(a*(1+i)+3)|3")},
                                                  {"x/(i-2)", texts::engineAnswer("x|(-2+i)")},
                                                  {"(x-2)/(i-2)", texts::engineAnswer("(x-2)|(-2+i)")},
                                                  // 5 times -(-1-i) was written 5*b--5-5i, which reads
                                                  // 5b+5-5i
                                                  {"b-(-1-i)+a/5", texts::engineAnswer("(5*b-(-5-5i)+a)|5")},
                                                  // over 2i, not the complex number 1|2i the bare bar reads
                                                  {"b*(a/((0+2i)/3))+a*a", texts::engineAnswer("(b*3*a+2*i*a*a)|(2i)")},
                                                  // a product of bracketed factors under the bar is
                                                  // bracketed: |(b)*(a) reads as a times the quotient by b
                                                  {"b-(a/b)*b-(b/a*b)",
                                                   texts::engineAnswer("((b*(b)-(a*b))*(a)-(b)*(b*b))|((b)*(a))")},
                                              });
    // it was 3*a*i|4
    expectTranscriptAfter({}, {{"(1+i)/3*a", texts::engineAnswer("(a*i+a)|3")}});
}

// The square root of a complex number is its principal root, the value of its power 1/2.
TEST(ComplexLines, SquareRootOfAComplexNumber) {
    const std::string closing = "\n\n" + texts::rule + "\n\n" + texts::prompt;
    expectTranscriptAfter({}, {
                                  {"sqrt(3+4i)", "out> 2.00000000+1.00000000i" + closing},
                                  {"sqrt(-3-4i)", "out> 1.00000000-2.00000000i" + closing},
                                  {"sqrt(i)", "out> 0.70710678+0.70710678i" + closing},
                              });
    expectTranscriptAfter({":mode fraction"}, {
                                                  {"sqrt(3+4i)", "out> 2+i" + closing},
                                                  {"sqrt(i)", "out> sqrt(2)|2+sqrt(2)|2*i" + closing},
                                              });
}

// A step of the complex mode reads the parts of its operands whole, their bracketed sums
// included: a step on 2.9+(7+b) was (((29+10*(7)+b))|10+a), on (b+3)*i a real part of halves
// of the bracket, and ((2/5)+x)^3 was written over a bar that reads it as divided by 5 and
// multiplied by 25.
TEST(ComplexLines, ComplexModeNamedPartsReadWhole) {
    expectTranscriptAfter({":mode complex"}, {
                                                 {"2.9+(7+b)+a", texts::engineAnswer("(29+10*b+70+10*a)|10")},
                                                 {"(b+3)*i/2", texts::engineAnswer("0+2*(b+3)|4i")},
                                                 {"i+i*b-1", texts::engineAnswer("-1+(1+b)i")},
                                                 {"(i+x)*(x+b)+b", texts::engineAnswer("(x*(x+b)+b)+(x+b)i")},
                                                 {"((2/5)+x)^3", texts::engineAnswer("((2+5*x)*((2+5*x)*(2+5*x)))|125")},
                                             });
}

// Complex mode reads a decimal coefficient as the fraction it writes.
TEST(ComplexLines, ComplexModeDecimals) {
    expectTranscriptAfter({":mode complex"}, {
                                                 {"(1.5+2i)/(1-i)", texts::engineAnswer("-1|4+7|4i")},
                                                 {"1.5i*2", texts::engineAnswer("0+3i")},
                                             });
}

// Parts that hold names stay texts that grow with each step: a step on texts past their bound is
// refused at once (the first line once computed for minutes, out of a stop's reach), while short
// ones are still computed.
TEST(ComplexLines, ComplexModeNamedPartsHaveABound) {
    const std::string tooBig = texts::engineAnswer("Warning> n is too big.");
    expectTranscriptAfter({":mode complex"}, {
                                                 {"piBBBBBBBx^351BBBBBB101 ", tooBig},
                                                 {"piBx^128B", tooBig},
                                                 {"piBx^1000", tooBig},
                                                 {"a*(b+i)", texts::engineAnswer("a*b+ai")},
                                                 {"(1+i)^10", texts::engineAnswer("0+32i")},
                                             });
}

// A line whose only letter is the imaginary unit is a complex number in every mode: the
// polynomial mode computes it as the numerical and fraction modes do (never 1+i^(-1) for
// (1+i)^(-1)), and a step the complex mode's walk refuses is computed all the same.
TEST(ComplexLines, ComplexNumbersInThePolynomialAndComplexModes) {
    const std::vector<TranscriptRow> decimals = {
        {"(1+i)^(-1)", texts::engineAnswer("0.5-0.5i")},
        {"(1+i)^(1/2)", texts::engineAnswer("1.09868411+0.45508986i")},
        {"1/(2i)", texts::engineAnswer("-0.5i")},
        {"2^(1/2)*i", texts::engineAnswer("1.41421356i")},
        {"(3+4i)/(1-2i)", texts::engineAnswer("-1+2i")},
    };
    expectTranscriptAfter({":mode polyn"}, decimals);
    expectTranscriptAfter({":mode polyn", ":mode fraction"}, {
                                                                 {"(1+i)^(-1)", texts::engineAnswer("1|2-1|2i")},
                                                                 {"2^(1/2)*i", texts::engineAnswer("sqrt(2)*i")},
                                                             });
    // the complex mode writes its own values as before (the real part always)
    expectTranscriptAfter({":mode complex"}, {
                                                 {"(1+i)^(1/2)", texts::engineAnswer("1.09868411+0.45508986i")},
                                                 {"2^(1/2)*i", texts::engineAnswer("1.41421356i")},
                                                 {"(1+i)^10", texts::engineAnswer("0+32i")},
                                                 {"(1+i)^(-1)", texts::engineAnswer("1|2-1|2i")},
                                                 {"((2+6i)>(7+6i))+15.465", texts::engineAnswer(kNoGreater)},
                                                 {"(2+6i)==(2+6i)", texts::engineAnswer("1")},
                                             });
    expectTranscriptAfter({":mode complex", ":mode fraction"}, {{"2^(1/2)*i", texts::engineAnswer("sqrt(2)*i")}});
}

} // namespace
