// Transcripts of the one-variable polynomial commands, and their answers for random
// polynomials checked against exact rational arithmetic done here.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "calculator_test_support.h"
#include "globals.h"

namespace {

const std::string kClosingBlock = "\n" + texts::rule + "\n\n" + texts::prompt;
const std::string kClosing = "\n" + kClosingBlock;

std::string out(const std::string &value) { return "out> " + value + kClosing; }
std::string hint(const std::string &text) { return "hint> " + text + kClosing; }

TEST(PolynomialCommandTranscripts, NormalFormDegreeAndIntegral) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(calculator, {
                                     {"simplify(x^2+2*x+x^2)", out("2x^2+2x^1")},
                                     // the interpreter's "0-" before a leading minus is read back
                                     {"simplify(-x^2+2*x+x^2)", out("2x^1")},
                                     {"simplify(x^2 + 2x)", out("x^2+2x^1")},  // blanks kept by the interpreter
                                     {"simplify(sin(x))", hint("sin(x) is NOT a polynomial.")},
                                     {"simplify()", hint(" is NOT a polynomial.")},
                                     {"ispolyn(x^2+2*x)", "x^2+2x\nYes\n>> "},
                                     {"ispolyn(sin(x))", "\nNo\n>> "},
                                     {"ispolyn()", "\nNo\n>> "},
                                     {"deg(x^3+1)", out("3")},
                                     {"deg()", hint("the input  is empty.")},
                                     {"deg(sin(x))", hint("sin(x) is NOT a polynomial.")},
                                     // the degree of the normal form: terms that cancel are gone
                                     {"deg(x^3-x^3+x)", out("1")},
                                     {"deg(x^2-x^2)", hint("x^2-x^2 is the zero polynomial, which has no degree.")},
                                     {"deg(0)", hint("0 is the zero polynomial, which has no degree.")},
                                     {"deg(x^-4+x^-2)", out("-2")},
                                     {"deg(x^-1)", out("-1")},
                                     // a coefficient may stand behind the power; nothing else may
                                     {"deg(x^2/3)", out("2")},
                                     {"simplify(x^2/3)", out("1|3x^2")},
                                     {"simplify(x/2)", out("1|2x^1")},
                                     {"simplify(x^2*3-x/2)", out("3x^2-1|2x^1")},
                                     // what the reader does not take as typed is expanded: x^2y is x^2*y
                                     {"simplify(x^2y)", out("yx^2")},
                                     {"simplify(x/0)", "Error> / divides by the zero polynomial." + kClosing},
                                     {"simplify((x+1)*(x-1)+1)", out("x^2")},
                                     {"simplify((x^3-1)/(x-1))", out("x^2+x^1+1")},
                                     {"simplify(1/x)", hint("1/x is NOT a polynomial.")},
                                     {"simplify(*x)", hint("*x is NOT a polynomial.")},
                                     // a constant is exact as a coefficient is (it was its decimals at the
                                     // precision made a fraction: 11111111|100000000, 533333333|100000000)
                                     {"simplify((1/3)^2)", out("1|9")},
                                     {"simplify((4/3)*(2)^2)", out("16|3")},
                                     {"integrate((4/3)*(2)^2)", out("16|3x^1")},
                                     {"simplify(2^100/3)", out("1267650600228229401496703205376|3")},
                                     // no fraction holds it: no polynomial (it was 35355339|25000000)
                                     {"simplify(2^(1/2))", hint("2^(1/2) is NOT a polynomial.")},
                                     {"deg((x+1)^30*(x-1))", out("31")},
                                     {"integrate((x+1)^2)", out("1|3x^3+x^2+x^1")},
                                     {"integrate(x^2/3)", out("1|9x^3")},
                                     {"integrate(3x^2+2x+1)", out("x^3+x^2+x^1")},
                                     {"integrate(x^-2)", out("-1x^-1")},
                                     {"integrate(sin(x))", hint("sin(x) is NOT a polynomial.")},
                                     // x^-1 has no polynomial integral: no division by 0
                                     {"integrate(x^-1+1)",
                                      hint("x^-1+1 has a term in x^-1, whose integral ln(x) is no polynomial.")},
                                 });
}

TEST(PolynomialCommandTranscripts, MonicFormAndTerms) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(calculator,
                     {
                         {"monic_polyn(2*x+4)", "out> x+2" + kClosingBlock},
                         {"monic_polyn(3x^2+1)", "out> x^2+1|3" + kClosingBlock},
                         // a polynomial with brackets of its own is cut whole and expanded
                         {"monic_polyn((x+1)*2)", "out> x+1" + kClosingBlock},
                         {"monic_polyn(2(x+1)^2)", "out> x^2+2x+1" + kClosingBlock},
                         {"monic_polyn(0)", hint("0 is the zero polynomial, which has no leading coefficient.")},
                         {"monic_polyn(x/2)", "out> x" + kClosingBlock},
                         {"monic_polyn(x^3-x^3+2x)", "out> x" + kClosingBlock},
                         {"polyn_items(x^2/3-x)", "split> 1|3x^2-1x^1\ninto items> \n\n1|3x^2\n-1x^1\n" +
                                                      texts::rule + "\nTotal: 2 items.\n\n>> "},
                         {"polyn_items(x^3-2x+1)", "split> x^3-2x^1+1\ninto items> \n\nx^3\n-2x^1\n1\n" + texts::rule +
                                                       "\nTotal: 3 items.\n\n>> "},
                         {"polyn_items(sin(x))", "The input is NOT a polynomial.\n" + kClosingBlock},
                     });
}

TEST(PolynomialCommandTranscripts, Division) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(
        calculator,
        {
            {"div(x^2-1,x-1)", "\nx^1+1" + kClosingBlock},
            {"div(x^2,x-1)", "\n quotient> q(x) = x+1\nremainder> r(x) = 1\n\n(x^1+1)+(1)/(x^1-1)" + kClosingBlock},
            {"div(1,x^2)", "\n quotient> q(x) = 0\nremainder> r(x) = 1\n\n(1)/(x^2)" + kClosingBlock},
            {"div(x^2+1, x-1)",
             "\n quotient> q(x) = x+1\nremainder> r(x) = 2\n\n(x^1+1)+(2)/(x^1-1)" + kClosingBlock},
            // letters are coefficients to the polynomial reader
            {"div(x^2,abc)", "\n1|abcx^2" + kClosingBlock},
            {"div(sin(x),x", "div(sin(x),x\n\nError[1011]> The symbols () [] {} are NOT matched, please input "
                             "again.\n" + texts::rule + "\n\n>> "},
            {"div(x^2|,x)", "x^2| is NOT a polynomial of x\n" + kClosingBlock},
            {"div(,)", " is NOT a polynomial of x\n is NOT a polynomial of x\n" + kClosingBlock},
            {"div(x)", hint("the input is wrong.")},
            // the zero polynomial divides nothing (it was "Infx^2+Inf")
            {"div(x^2+1,0)", hint("0 is the zero polynomial, which divides nothing.")},
            {"div(x^2+1,x-x)", hint("x-x is the zero polynomial, which divides nothing.")},
            // x^2/3 is one term (its remainder was the text "|(3)")
            {"div(x^2/3,x)", "\n1|3x^1" + kClosingBlock},
            // 1e2 is no name e2 (the quotient was 1|e2x^2)
            {"div(x^2,1e2)", "1e2 is NOT a polynomial of x\n" + kClosingBlock},
            {"simplify(1e2*x+1)", "hint> 1e2 is written in scientific notation, which a line does not read: "
                                  "write 1*10^2." + kClosing},
        });
}

// Complex coefficients are computed as the numbers they are, by their parts: the fraction
// arithmetic wrote the half of 1+i as "1|2i" (integrate), the quotient by 2i as "2i|2ix" and a
// difference turned one part only (div's remainder was -2+2i, Gcd a constant -4).
TEST(PolynomialCommandTranscripts, ComplexCoefficients) {
    Calculator calculator;
    calculator.setOperatorChars();
    expectTranscript(
        calculator,
        {
            {"simplify((x+i)*(x+1))", out("x^2+(1+i)x^1+i")},
            // (it was i*y+yx^1, and the derivative of (1+i)*x^2*y was 2*yx^1)
            {"simplify((1+i)*y*x)", out("(i*y+y)x^1")},
            {"diff((1+i)*x^2*y)", "input> {1+i}*x^2*y\ndiff> {1+i}*x^2*2*1/x*y" + kClosing},
            {"integrate((x+i)*(x+1))", out("1|3x^3+(1|2+1|2i)x^2+ix^1")},
            {"diff((1+i)x^2)", out("(2+2i)x^1")},
            {"monic_polyn((1+i)x+1)", "out> x+1|2-1|2i" + kClosingBlock},
            {"monic_polyn(2ix+1)", "out> x-1|2i" + kClosingBlock},
            {"div(x^3,x+1+i)", "\n quotient> q(x) = x^2+(-1-i)x+2i\nremainder> r(x) = 2-2i\n\n"
                               "(x^2+(-1-i)x^1+2i)+(2-2i)/(x^1+1+i)" +
                                   kClosingBlock},
            {"div(x^2+1,x-i)", "\nx^1+i" + kClosingBlock},
            // (-2+i)x+1+2i is (-2+i)(x-i)
            {"Gcd(x^2+1,(x-i)*(x+2))", "(-2+i)x+1+2i" + kClosingBlock},
            // a constant gcd is 1 (Euclid's last remainders 2i and 4 were the answers)
            {"Gcd(x+i,x-i)", "1" + kClosingBlock},
            {"Gcd(2i,4)", "1" + kClosingBlock},
            {"polyn_items((x+1+i)^2)", "split> x^2+(2+2i)x^1+2i\ninto items> \n\nx^2\n(2+2i)x^1\n2i\n" +
                                           texts::rule + "\nTotal: 3 items.\n\n>> "},
        });
}

TEST(PolynomialCommandTranscripts, GreatestCommonDivisors) {
    Calculator calculator;
    calculator.setOperatorChars();
    const std::string steps = "out> \nx^2-1 == (x^1+1)*(x^1-1) + (0)\n\n\n-------------------------------------\n"
                              "f(x) = x^2-1\ng(x) = x^1-1\n\n The remainder polynomials are:\n\n\n"
                              "-----u(x)*f(x)+v(x)*g(x)---------\nx^1-1 == \n\t(0)*f(x) + (1)*g(x)\n"
                              "The greatest common divisor is:\nx-1" +
                              kClosingBlock;
    expectTranscript(calculator,
                     {
                         {"Gcd2(x^2-1,x-1)", steps},
                         {"Gcd2(x,abc(1))", hint("x or abc(1) is NOT polynomial.")},
                         {"div((x+1)^3,x+1)", "\nx^2+2x^1+1" + kClosingBlock},
                         {"Gcd2(x,0)", hint("0 is the zero polynomial, which divides nothing.")},
                         {"Gcd2(0,x)", hint("0 is the zero polynomial, which divides nothing.")},
                         // the gcd of the contents times the primitive gcd, whatever the order (it
                         // was Euclid's last remainder: 2x+2 here, -3 for coprime operands)
                         {"Gcd(x^2+2x+1,x^2-1)", "x+1" + kClosingBlock},
                         {"Gcd(4x+4,2x+2)", "2x+2" + kClosingBlock},
                         {"Gcd(2x+2,4x+4)", "2x+2" + kClosingBlock},
                         {"Gcd(1/2x^2+x+1/2,3/4x+3/4)", "1|4x+1|4" + kClosingBlock},
                         {"Gcd(x^2-1,x-1,x+2)", "1" + kClosingBlock},
                         // products and powers are expanded (they were no polynomial)
                         {"Gcd((x+1)^30,(x+1)^20*(x-1))",
                          "x^20+20x^19+190x^18+1140x^17+4845x^16+15504x^15+38760x^14+77520x^13+125970x^12+"
                          "167960x^11+184756x^10+167960x^9+125970x^8+77520x^7+38760x^6+15504x^5+4845x^4+1140x^3+"
                          "190x^2+20x+1" +
                              kClosingBlock},
                         // the zero polynomial changes no gcd
                         {"Gcd(x^2-1,0,x-1)", "x-1" + kClosingBlock},
                         {"Gcd(0,0)", "0" + kClosingBlock},
                         {"Gcd(x,sin(x))", hint("sin(x) is NOT a polynomial.")},
                         {"Gcd(x,)", hint(" is NOT a polynomial.")},
                         {"Gcd(x)", "syntax> Gcd(poly1,poly2,poly3,...,polyK)\n" + kClosingBlock},
                         {"Gcd(x^2/3,x)", "1|3x" + kClosingBlock},  // it was "/(3|1)"
                     });
    // Dense operands whose gcd's images would cost too much at worst are refused from their
    // sizes, typed plain or in brackets (they took Euclid's steps for seconds before refusing).
    auto dense = [](int degree, int shift) {
        std::string t;
        for (int e = degree; e >= 0; e--)
            t += (e == degree ? "" : "+") + std::to_string(1 + (e * 7 + shift) % 9) + "x^" + std::to_string(e);
        return t;
    };
    const std::string tooBig = "Error> The polynomial is too big." + kClosingBlock;
    expectTranscript(calculator, {
                                     {"Gcd(" + dense(6000, 1) + "," + dense(6000, 4) + ")", tooBig},
                                     {"Gcd((" + dense(6000, 1) + "),(" + dense(6000, 4) + "))", tooBig},
                                 });
}

TEST(PolynomialCommandTranscripts, PrimitiveAndEisenstein) {
    Calculator calculator;
    calculator.setOperatorChars();
    const std::string yes = "out> True, it is an irreducible polynomial on Q.\n"
                            "(The prime number that satisfies the Eisenstein conditions is ";
    const std::string no = "out> False, it doesn't satisfy the conditions of Eisenstein's discriminant rule.\n";
    expectTranscript(calculator, {
                                     {"PrimitivePolyn(2x^2+3)", out("true")},
                                     {"PrimitivePolyn(2x^2+4)", out("false")},
                                     {"PrimitivePolyn(x/2)", out("false")},
                                     {"PrimitivePolyn(x^2y)", out("false")},  // x^2*y
                                     {"PrimitivePolyn(x^y)", hint("x^y contains non digit char.")},
                                     {"PrimitivePolyn(sin(x))", hint("sin(x) contains non digit char.")},
                                     {"PrimitivePolyn((2x+1)^2)", out("true")},
                                     // the content of a monomial is its coefficient (x and -x were false)
                                     {"PrimitivePolyn(x)", out("true")},
                                     {"PrimitivePolyn(-x)", out("true")},
                                     {"PrimitivePolyn(5x^3)", out("false")},
                                     {"PrimitivePolyn(0)", out("false")},
                                     {"Eisenstein(x^2+2x+2)", yes + "2.)\n" + kClosingBlock},
                                     // primes past 10 are tried (it was False)
                                     {"Eisenstein(x^2+11)", yes + "11.)\n" + kClosingBlock},
                                     // a monomial fits no prime (it was True with the prime 1)
                                     {"Eisenstein(x)", no + kClosingBlock},
                                     {"Eisenstein(x^3+x)", "This polynomial has factor x^1\n" + no + kClosingBlock},
                                     {"Eisenstein(x^2+4x+4)", no + kClosingBlock},
                                 });
}

// With y declared the commands compute in x and y together: a text the polynomial mode writes
// (2xy) is read, a power is expanded (simplify((x+y)^4) was not a polynomial), the gcd and the
// division are those of polynomials in both (the gcd divided by a leading term that did not
// cancel, or answered a multiple of the true one).
TEST(PolynomialCommandTranscripts, SeveralVariables) {
    const std::string block = kClosingBlock;
    expectTranscriptAfter(
        {"symbol(y)"},
        {
            {"simplify((x+y)^4)", out("x^4+4x^3y+6x^2y^2+4xy^3+y^4")},
            {"simplify(y+x-x)", out("y")},
            {"simplify(x^2+2xy+y^2-(x+y)^2)", out("0")},
            {"ispolyn(x^2+2xy+y^2)", "x^2+2xy+y^2\nYes\n>> "},
            {"integrate((x+y)^2)", out("1|3x^3+x^2y+xy^2")},
            {"monic_polyn(2y*x+4)", "out> xy+2" + block},
            {"polyn_items((x-y)^2)", "split> x^2-2xy+y^2\ninto items> \n\nx^2\n-2xy\ny^2\n" + texts::rule +
                                          "\nTotal: 3 items.\n\n>> "},
            {"div((x+y)^2,x+y)", "\nx+y" + block},
            {"div(x^2+y,x)", "\n quotient> q(x) = x\nremainder> r(x) = y\n\n(x)+(y)/(x)" + block},
            {"div(x,y-y)", hint("y-y is the zero polynomial, which divides nothing.")},
            {"Gcd(x*y^2,x^2*y)", "xy" + block},
            {"Gcd(x^2+2*x*y+y^2,x^2-y^2)", "x+y" + block},
            {"Gcd(x+y,x-y)", "1" + block},
            {"Gcd(3*x*y^3-5*y,x)", "1" + block},
            // the gcd of the contents times that of the primitive parts, leading coefficient
            // positive
            {"Gcd(6*x*y,-4*y^2)", "2y" + block},
            {"Gcd(y-x,x^2-y^2)", "x-y" + block},
            {"Gcd(x/2*y,y/3)", "1|6y" + block},
            {"Gcd((x+y)^3*(x-y),(x+y)^2*(x-y)^2,x^2-y^2)", "x^2-y^2" + block},
            {"Gcd(0,x*y)", "xy" + block},
            {"Gcd(a*y,x)", hint("a*y has coefficients that are no numbers: this command computes on numbers.")},
            {"PrimitivePolyn(2x+2y)", out("false")},
            {"PrimitivePolyn(2x+3y)", out("true")},
            {"Gcd2(x+y,x)", hint("Gcd2 computes on polynomials in x alone: x+y or x names several variables; "
                                 "Gcd(x+y,x) gives their gcd.")},
            {"Eisenstein(x^2+2y)",
             hint("Eisenstein computes on polynomials in x alone: x^2+2y names several variables.")},
            {"deg((x+y)^3)", out("3")},
        });
    session().poly_vars.clear();
    session().poly_varnames.clear();
    session().poly_internal_names.clear();
}

TEST(PolynomialCommandTranscripts, LagrangeInterpolation) {
    Calculator calculator;
    calculator.setOperatorChars();
    const std::string twoPoints = "The points are:\n(1,2) (3,4) \n---------------\n"
                                  "ell_0 = (x-(3))/(1-(3))\n      = -((x-3))|2\n      = -1|2x^1+3|2\n\n"
                                  "ell_1 = (x-(1))/(3-(1))\n      = (x-1)|2\n      = 1|2x^1-1|2\n\n"
                                  "Lagrange polyn is: \n\t(2)*(-1|2x^1+3|2)+(4)*(1|2x^1-1|2)\n      = x+1\n\n" +
                                  kClosingBlock;
    expectTranscript(calculator,
                     {
                         {"LagrangePolyn(1,2;3,4)", twoPoints},
                         {"LagrangePolyn(1, 2; 3, 4;)", twoPoints},
                         // a repeated or missing x was a division by 0 ("Inf" polynomials)
                         {"LagrangePolyn(1,2;1,3)", hint("1 is the x of two points: the points need distinct x.")},
                         {"LagrangePolyn(1/2,2;0.5,3)", hint("0.5 is the x of two points: the points need distinct x.")},
                         // a whole quotient meets the integer (2 and 4/2; 14 after 28/2)
                         {"LagrangePolyn(1,2;2,3;4/2,5)", hint("4/2 is the x of two points: the points need distinct x.")},
                         {"LagrangePolyn(28/2,1;14,-0)", hint("14 is the x of two points: the points need distinct x.")},
                         {"LagrangePolyn(1,2;3)", hint("3 is not a point x,y.")},
                         {"LagrangePolyn(1)", hint("1 is not a point x,y.")},
                         {"LagrangePolyn(,1;2,3)", hint(",1 is not a point x,y.")},
                         {"LagrangePolyn(1,2,3)", hint("1,2,3 is not a point x,y.")},
                         {"LagrangePolyn()", "syntax> Lagrange_Polyn(x1,y1;x2,y2;...;xn,yn)\n" + kClosingBlock},
                         // an x in the variable made every basis 1 or 0 (the answer was 1), and 1e2
                         // was the name e2
                         {"LagrangePolyn(x,1;2,3)", hint("x holds the variable x: the x of a point is a value.")},
                         {"LagrangePolyn(1,2;x^2,3)", hint("x^2 holds the variable x: the x of a point is a value.")},
                         {"LagrangePolyn(1e2,1;2,3)",
                          hint("1e2 is written in scientific notation, which a line does not read: write 1*10^2.")},
                     });
    // a complex point: the basis of (i,1) was -((x-2))|(2+i), the quotient by i-2 with the sign
    // of its real part taken for the whole's
    expectTranscript(calculator,
                     {{"LagrangePolyn(i,1;2,3)",
                       "The points are:\n(i,1) (2,3) \n---------------\n"
                       "ell_0 = (x-(2))/(i-(2))\n      = (x-2)|(-2+i)\n      = (-2|5-1|5i)x^1+4|5+2|5i\n\n"
                       "ell_1 = (x-(i))/(2-(i))\n      = (x-i)|(2-i)\n      = (2|5+1|5i)x^1+1|5-2|5i\n\n"
                       "Lagrange polyn is: \n\t(1)*((-2|5-1|5i)x^1+4|5+2|5i)+(3)*((2|5+1|5i)x^1+1|5-2|5i)\n"
                       "      = (4|5+2|5i)x+7|5-4|5i\n\n" +
                           kClosingBlock}});
}

// ---- random polynomials against exact rational arithmetic ----

// A rational number in lowest terms with a positive denominator; 128 bits hold the
// fractions of Euclid's steps on the small polynomials drawn here.
using Int = __int128;

Int gcdOf(Int a, Int b) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    while (b != 0) {
        Int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

std::string decimal(Int v) {
    if (v == 0) return "0";
    std::string digits;
    for (Int m = v < 0 ? -v : v; m > 0; m /= 10) digits.insert(digits.begin(), char('0' + int(m % 10)));
    return (v < 0 ? "-" : "") + digits;
}

struct Q {
    Int n = 0, d = 1;
    Q(Int num = 0, Int den = 1) : n(num), d(den) {
        if (d < 0) n = -n, d = -d;
        Int g = gcdOf(n, d);
        if (g > 1) n /= g, d /= g;
    }
    friend Q operator+(Q a, Q b) { return Q(a.n * b.d + b.n * a.d, a.d * b.d); }
    friend Q operator-(Q a, Q b) { return Q(a.n * b.d - b.n * a.d, a.d * b.d); }
    friend Q operator*(Q a, Q b) { return Q(a.n * b.n, a.d * b.d); }
    friend Q operator/(Q a, Q b) { return Q(a.n * b.d, a.d * b.n); }
    bool zero() const { return n == 0; }
};

// Coefficients by exponent, highest last; no trailing zeros (the zero polynomial is empty).
using Poly = std::vector<Q>;

void trimZeros(Poly &p) {
    while (!p.empty() && p.back().zero()) p.pop_back();
}

// The text the engine writes for a polynomial: descending terms, exponent 1 written "x^1",
// a coefficient 1 left out before x (-1 stays written) and x^0 the bare coefficient.
std::string engineText(const Poly &p) {
    std::string text;
    for (size_t k = p.size(); k-- > 0;) {
        const Q &c = p[k];
        if (c.zero()) continue;
        std::string coefficient = decimal(c.n < 0 ? -c.n : c.n) + (c.d == 1 ? "" : "|" + decimal(c.d));
        if (k > 0 && c.n == 1 && c.d == 1) coefficient.clear();
        text += c.n < 0 ? "-" : (text.empty() ? "" : "+");
        text += coefficient + (k == 0 ? "" : "x^" + std::to_string(k));
    }
    return text.empty() ? "0" : text;
}

// Text as typed: integer coefficients, every term written "c*x^k".
std::string typed(const Poly &p) {
    std::string text;
    for (size_t k = p.size(); k-- > 0;) {
        if (p[k].zero()) continue;
        if (!text.empty() && p[k].n > 0) text += "+";
        text += decimal(p[k].n) + (k == 0 ? "" : "*x^" + std::to_string(k));
    }
    return text.empty() ? "0" : text;
}

Poly multiply(const Poly &a, const Poly &b) {
    if (a.empty() || b.empty()) return {};
    Poly r(a.size() + b.size() - 1);
    for (size_t i = 0; i < a.size(); i++)
        for (size_t j = 0; j < b.size(); j++) r[i + j] = r[i + j] + a[i] * b[j];
    trimZeros(r);
    return r;
}

void divide(Poly a, const Poly &b, Poly &quotient, Poly &remainder) {
    quotient.assign(a.size() >= b.size() ? a.size() - b.size() + 1 : 0, Q());
    trimZeros(a);
    while (a.size() >= b.size()) {
        const size_t shift = a.size() - b.size();
        const Q factor = a.back() / b.back();
        quotient[shift] = factor;
        for (size_t k = 0; k < b.size(); k++) a[k + shift] = a[k + shift] - factor * b[k];
        trimZeros(a);
    }
    trimZeros(quotient);
    remainder = a;
}

// The gcd made monic, so that it compares with the engine's up to a constant factor.
Poly monicGcd(Poly a, Poly b) {
    while (!b.empty()) {
        Poly q, r;
        divide(a, b, q, r);
        a = b;
        b = r;
    }
    const Q lead = a.back();
    for (Q &c : a) c = c / lead;
    return a;
}

class RandomPolynomials : public testing::Test {
protected:
    std::mt19937 random{20261211};
    Poly make(size_t maxDegree) {
        Poly p(1 + std::uniform_int_distribution<size_t>(0, maxDegree)(random));
        for (Q &c : p) c = Q(std::uniform_int_distribution<int>(-9, 9)(random));
        if (p.back().zero()) p.back() = Q(1 + std::uniform_int_distribution<int>(0, 8)(random));
        return p;
    }
};

// What the terminal shows for a typed line.
std::string typeLine(Calculator &calculator, const std::string &line) {
    captureStdout([&] { processInputLine(line, calculator); });
    return shownText(calculator);
}

// The text between "out> " and the closing (or the closing block).
std::string answerValue(const std::string &shown) {
    std::string value = shown.starts_with("out> ") ? shown.substr(5) : shown;
    const size_t closing = value.find(kClosing);
    return value.substr(0, closing != std::string::npos ? closing : value.find(kClosingBlock));
}

TEST_F(RandomPolynomials, DivisionAgreesWithExactArithmetic) {
    Calculator calculator;
    calculator.setOperatorChars();
    for (int round = 0; round < 60; round++) {
        const Poly a = make(6), b = make(3);
        Poly q, r;
        divide(a, b, q, r);
        const std::string shown = typeLine(calculator, "div(" + typed(a) + "," + typed(b) + ")");
        const std::string summary =
            r.empty() ? engineText(q)
                      : (q.empty() ? "" : "(" + engineText(q) + ")+") + "(" + engineText(r) + ")/(" + engineText(b) + ")";
        ASSERT_TRUE(shown.ends_with("\n" + summary + kClosingBlock)) << typed(a) << " / " << typed(b) << "\n" << shown;
    }
}

TEST_F(RandomPolynomials, IntegralAgreesWithExactArithmetic) {
    Calculator calculator;
    calculator.setOperatorChars();
    for (int round = 0; round < 40; round++) {
        const Poly p = make(7);
        Poly integral(p.size() + 1);
        for (size_t k = 0; k < p.size(); k++) integral[k + 1] = p[k] / Q(Int(k + 1));
        trimZeros(integral);
        EXPECT_EQ(answerValue(typeLine(calculator, "integrate(" + typed(p) + ")")), engineText(integral)) << typed(p);
    }
}

// Rational coefficients typed behind the powers ("x^3*5/2", "x/3"), read as the same
// polynomial written with them in front.
std::string typedBehind(const Poly &p) {
    std::string text;
    for (size_t k = p.size(); k-- > 0;) {
        const Q &c = p[k];
        if (c.zero()) continue;
        text += c.n < 0 ? "-" : (text.empty() ? "" : "+");
        const std::string n = decimal(c.n < 0 ? -c.n : c.n), d = c.d == 1 ? "" : "/" + decimal(c.d);
        if (k == 0) text += n + d;
        else text += "x^" + std::to_string(k) + (n == "1" ? "" : "*" + n) + d;
    }
    return text.empty() ? "0" : text;
}

TEST_F(RandomPolynomials, CoefficientsBehindThePowers) {
    Calculator calculator;
    calculator.setOperatorChars();
    for (int round = 0; round < 40; round++) {
        Poly p = make(6);
        for (Q &c : p) c = c / Q(Int(1 + std::uniform_int_distribution<int>(0, 3)(random)));
        EXPECT_EQ(answerValue(typeLine(calculator, "simplify(" + typedBehind(p) + ")")), engineText(p))
            << typedBehind(p);
    }
}

// A polynomial with the terms of another added and taken away again: the degree is that of
// the first, or none when it is zero.
TEST_F(RandomPolynomials, DegreeAfterCancellingTerms) {
    Calculator calculator;
    calculator.setOperatorChars();
    for (int round = 0; round < 60; round++) {
        Poly p = round % 5 == 0 ? Poly() : make(5), q = make(8), minusQ = q;
        for (Q &c : minusQ) c = Q() - c;
        std::string text = "x^9-x^9+" + typed(q) + "+" + typedBehind(minusQ) + "+" + typed(p);
        const std::string shown = typeLine(calculator, "deg(" + text + ")");
        if (p.empty()) EXPECT_EQ(shown, hint(text + " is the zero polynomial, which has no degree.")) << text;
        else EXPECT_EQ(shown, out(std::to_string(p.size() - 1))) << text;
    }
}

// Products with a common factor: the engine's gcd, made monic here, is the common factor's
// monic gcd with the cofactors' own common part.
TEST_F(RandomPolynomials, GcdAgreesWithExactArithmetic) {
    Calculator calculator;
    calculator.setOperatorChars();
    for (int round = 0; round < 40; round++) {
        const Poly common = make(2), a = multiply(make(2), common), b = multiply(make(2), common);
        const Poly want = monicGcd(a, b);
        const std::string gcd = answerValue(typeLine(calculator, "Gcd(" + typed(a) + "," + typed(b) + ")"));
        // Read the engine's gcd back through the command that makes it monic.
        const std::string monic = answerValue(typeLine(calculator, "monic_polyn(" + gcd + ")"));
        EXPECT_EQ(answerValue(typeLine(calculator, "simplify(" + monic + ")")), engineText(want))
            << typed(a) << " , " << typed(b) << ": " << gcd;
    }
}

}  // namespace
