// The registry's commands as the sweeps type them: each command's parameters drawn across their
// classes, the gp truth of its value, and how its answer shows the value. The command sweep
// types them at the sweep's precisions; the twin roads type each line again by other roads.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "oracle/digit_texts.h"
#include "oracle/sweep_cases.h"

namespace oracle::commands {

// Arguments beyond numbers: a few small integers for the searches whose time grows fast with
// them, polynomials in x, matrices (literals, variables and expressions of them), general
// terms of a sum, names and words.
constexpr unsigned kTiny = 1u << 12, kPolynomial = 1u << 13, kMatrix = 1u << 14, kTerm = 1u << 15, kWord = 1u << 16;
// Texts in another base, as written (digit_texts.h): binary, hexadecimal, octal.
constexpr unsigned kBinary = 1u << 17, kHex = 1u << 18, kOctal = 1u << 19;

// The answer's value is a listing the sweep does not check: only that it is clean.
constexpr unsigned kListing = 1;
// A polynomial may be the value.
constexpr unsigned kSymbolic = 2;
// The value may be the argument itself (a word reversed, a monic polynomial).
constexpr unsigned kEchoes = 8;
// The value may be a tree of the derivative's rules.
constexpr unsigned kTreeValue = 16;
// The answer may be a sentence saying the number is a prime or a composite number: the truth
// 1 or 0 of "is it prime" (kSaysPrime) or of "is it composite" (kSaysComposite).
constexpr unsigned kSaysPrime = 32, kSaysComposite = 64;
// A fraction written with the bar has its exact root in every mode: sqrt(22|7) is
// sqrt(22)|sqrt(7), whose value gp checks.
constexpr unsigned kExactRootOfFraction = 128;
// The value is a text in the answer's own form (a product of primes, a list of quotients, digits
// in another base), no number an expression could hold.
constexpr unsigned kTextValue = 256;
// The value is a truth, which takes no arithmetic inside an expression.
constexpr unsigned kTruthValue = 512;
// The value is a real number in decimals, whole only by chance (1.00000000 is no integer's text).
constexpr unsigned kRealValue = 1024;
// The value is a matrix shown as rows of cells, each cell ended by a tab: its last block.
constexpr unsigned kMatrixValue = 2048;
// A hint line before the value repeats the arguments as the command reads them (321+54).
constexpr unsigned kHintRepeats = 4096;
inline const char *const kPrimeSentence = R"(is a (prime|PRIME|composite|COMPOSITE) number)";

struct Row {
    const char *name;
    std::vector<unsigned> parameters;  // each parameter's classes
    const char *truth;                 // gp, $1.. the arguments; "" for a listing
    unsigned flags = 0;
    const char *reader = "";  // a pattern whose first group is the value, where the answer has its own form
    const char *setup = "";   // lines typed first in the row's session, one a line
    const char *cut = "0";    // gp: the value is cut at its last decimal, not rounded (e, ln 2)
};

constexpr unsigned kNumbers = kReals | kComplex;
constexpr unsigned kCounts = kZero | kOne | kSmall | kNegative | kDecimal | kFraction | kExpression | kComplex;
constexpr unsigned kSearch = kZero | kOne | kTiny | kNegative | kDecimal | kFraction;
inline const char *const kMatrices = "A=[1,2;3,4]\nB=[2,0;1,3]";
// Numbers whose texts are read as written (no expression, whose text is not its value's), and
// numbers an expression may stand for by its value (no product of rounded quotients, whose
// digits are not its value's).
constexpr unsigned kNumberTexts = kZero | kOne | kSmall | kNegative | kBig | kDecimal | kFraction | kComplex;
constexpr unsigned kNumberValues = kNumberTexts | kExpression;
constexpr unsigned kBases = kSmall | kZero | kOne | kNegative;
// a value of its own after "out> ", on a line of its own
inline const char *const kOwnValue = R"(out> (\S+)(?:\n|$))";
inline const char *const kTotal = R"(Total: (\d+))";
inline const char *const kResult = R"(result> (\S+)(?:\n|$))";

inline const std::vector<Row> kRows = {
    // number bases, digits, rounding
    {"any2decimal", {kNumberTexts | kHuge | kWord | kHex | kOctal, kBases}, "AD($1, $2)"},
    {"binary2decimal", {kNumberTexts | kBinary}, "BD($1)"},
    {"binary2graycode", {kNumberTexts | kBinary}, "GB($1)", kTextValue, kOwnValue},
    {"ceil", {kNumbers | kHuge}, "W($1, ceil($1))"},
    {"decimal2any", {kNumberValues | kHuge, kBases}, "DA($1, $2)", kTextValue, kOwnValue},
    {"decimal2binary", {kNumberValues | kHuge}, "DB($1, $P)", kTextValue, kOwnValue},
    {"decimal2fraction", {kNumberValues}, "DF($1, $P)", kTextValue, kOwnValue},
    {"decimal2hex", {kNumberValues | kHuge}, "BS(N($1), 16)", kTextValue, kOwnValue},
    {"decimal2octal", {kNumberValues | kHuge}, "BS(N($1), 8)", kTextValue, kOwnValue},
    {"decimalToFraction", {kNumbers}, "Q($1)"},
    {"floor", {kNumbers | kHuge}, "W($1, floor($1))"},
    {"graycode2binary", {kNumberTexts | kBinary}, "BG($1)", kTextValue, kOwnValue},
    {"hex2decimal", {kNumberTexts | kWord | kHex}, "HX($1)"},
    {"octal2decimal", {kNumberTexts | kOctal}, "OC($1)"},
    {"round", {kNumbers | kHuge}, "W($1, sign($1)*floor(abs($1)+1/2))"},
    {"trimzeros", {kNumberValues}, "if(type($1) == \"t_COMPLEX\", error(\"complex\"), $1 < 0, OPT($1), $1)"},
    {"xor", {kNumberTexts | kBinary, kNumberTexts | kBinary}, "XR($1, $2)", kTextValue, kOwnValue},
    // elementary functions
    {"cos", {kNumbers}, "W($1, cos($1))", kRealValue},
    {"cot", {kNumbers}, "W($1, cotan($1))", kRealValue},
    {"deg2rad", {kNumbers}, "R($1)*Pi/180", kRealValue},
    // past 120,000 digits the value is refused
    {"exp", {kNumbers}, "W($1, if(real($1) > 250000, ANY(), exp($1)))", kRealValue, "", "", "$1 == 1"},
    {"ln", {kNumbers}, "W($1, L($1))", kRealValue, "", "", "$1 == 2"},
    {"log", {kNumbers}, "W($1, L($1))", kRealValue, "", "", "$1 == 2"},
    // past the prime table's reach a count may be refused
    {"pi", {kCounts | kBig}, "if(R($1) > 10^7, ANY(), primepi(floor(N(floor($1)))))"},
    {"sin", {kNumbers}, "W($1, sin($1))", kRealValue},
    {"sqrt", {kNumbers | kHuge}, "W($1, sqrt($1))", kExactRootOfFraction | kRealValue},
    // an even root of a negative number is written in its polar form: r*(cos(pi/k)+i*sin(pi/k))
    {"sqrtn", {kNumbers, kZero | kOne | kSmall | kNegative | kDecimal}, "if(R($1) < 0, ANY(), sqrtn($1, P($2)))",
     kExactRootOfFraction | kRealValue,
     R"(([0-9.]+\*\(cos\(pi/\d+\)\+i\*sin\(pi/\d+\)\)))"},
    {"tan", {kNumbers}, "W($1, tan($1))", kRealValue},
    // settings, variables, listings
    {"disp", {kNumbers | kWord}, "", kEchoes},
    {"fix_variables", {kZero | kOne | kNegative | kWord}, ""},
    {"getprecision", {}, "PRECISION", 0, R"(precision is: (\S+))"},
    {"getValueFromMemAddr", {kNumbers | kWord}, ""},
    {"help", {kWord | kSmall}, ""},
    {"len", {kNumbers | kWord}, "LENGTH"},
    {"listfunctions", {kZero | kOne | kWord}, ""},
    {"SELECT", {kWord}, ""},
    {"SET", {kWord, kWord | kNumbers}, ""},
    {"setprecision", {kCounts}, ""},
    // each item rounded at the precision (a list with a complex number is shown back as typed)
    {"sort", {kNumberValues & ~kComplex, kNumberValues & ~kComplex, kNumberValues & ~kComplex}, "SR([$1, $2, $3], $P)"},
    // plugins
    {"free_plugin", {kWord}, ""},
    {"list_plugins", {kWord | kZero}, ""},
    {"load_plugin", {kWord}, ""},
    // the 24 game
    {"eq24", {kSearch, kSearch, kSearch, kSearch}, ""},
    {"suo", {kSearch, kSearch, kSearch, kSearch}, ""},
    {"suo24", {kSearch, kSearch, kSearch, kSearch}, ""},
    // divisibility
    {"gcd", {kNumbers | kHuge, kNumbers | kHuge}, "gcd(Z($1), Z($2))"},
    {"lcm", {kNumbers | kHuge, kNumbers | kHuge}, "lcm(Z($1), Z($2))"},
    // the command takes digits only, its script twin any integers
    {"gcd2", {kNumberTexts | kHuge, kNumberTexts | kHuge},
     "if(Z($1) < 0 || Z($2) < 0, OPT(gcd($1, $2)), gcd($1, $2))"},
    // K(a,b) = a*b+1
    {"EulerBrackets", {kNumberValues, kNumberValues},
     "if(type($1) == \"t_COMPLEX\" || type($2) == \"t_COMPLEX\", OPT($1 * $2 + 1), $1 * $2 + 1)"},
    // (% again: gp leaves a zero divisor's power past a word's exponent unreduced, Mod(8,8))
    {"expmod", {kNumbers | kHuge, kNumbers | kBig, kNumbers | kBig},
     "if(Z($2) < 0, OPT(lift(Mod(Z($1), P($3))^$2)), lift(Mod(Z($1), P($3))^$2) % $3)"},
    {"multiplicativeOrder", {kNumbers, kNumbers},
     "if(P($2) == 1, OPT(1), gcd(Z($1), $2) != 1, error(\"none\"), znorder(Mod($1, $2)))"},
    // primality and prime search
    // the engine's test takes a sign off: the command refuses -23, the script's native is true
    {"isprime", {kNumbers | kHuge}, "if(Z($1) < 2, OPT(isprime(abs($1))), isprime($1))", kSaysPrime | kTruthValue,
     kPrimeSentence},
    {"iscomposite", {kNumbers | kHuge}, "if(Z($1) < 2, OPT(0), !isprime($1))",
     kSaysComposite | kTruthValue, kPrimeSentence},
    {"ispseudoprime", {kNumbers}, "if(Z($1) < 3, OPT(0), !isprime($1) && Mod(2, $1)^($1-1) == 1)",
     kTruthValue},
    {"nextprime", {kNumbers | kHuge}, "if(Z($1) < 0, OPT(2), nextprime($1+1))"},
    {"prevprime", {kNumbers | kHuge}, "precprime(P($1)-1) + if($1 <= 2, error(\"none\"), 0)"},
    {"nextMRprime", {kNumbers | kHuge}, "if(Z($1) < 0, OPT(2), nextprime($1+1))"},
    {"prevMRprime", {kNumbers | kHuge}, "precprime(P($1)-1) + if($1 <= 2, error(\"none\"), 0)"},
    // the prime table
    {"Primes", {kCounts}, "primes([2, N($1)])", kTextValue, R"((\[[0-9, ]*\]))"},
    {"p", {kCounts}, "if(P($1) > 303, ANY(), prime($1))", 0, "", "Primes(2000)"},
    {"index_of_prime", {kCounts}, "if(!isprime(Z($1)), error(\"not a prime\"), $1 > 2000, ANY(), primepi($1))", 0, "",
     "Primes(2000)"},
    // the first line of the table: pi of the first bound
    {"list_pi_x", {kNumberTexts & ~kBig, kNumberTexts & ~kBig}, "N($2) * 0 + primepi(N($1))", 0,
     R"(pi\(x\)\n-+\n-?\d+\t(\d+))", "Primes(2000)"},
    {"listpseudoprimes", {kCounts}, "PS($1)", 0, kTotal},
    // past about 80,000 the three-prime search stops after its candidates, and says so
    {"goldbach", {kCounts}, "if(type($1) == \"t_INT\" && $1 % 2 == 1 && $1 > 80000, ANY(), GC($1))", 0, kTotal},
    // factorisation and arithmetic functions
    {"factorise", {kCounts | kBig}, "FS(P($1))", kTextValue, R"(out> ([0-9*^]+))"},
    {"Factorise", {kCounts | kBig}, "if(P($1) == 1, ANY(), FP($1))", kTextValue, R"(out> (.*))"},
    // delta: the product of (e+1) over the primes 4k+1, 0 when a prime 4k+3 has an odd power
    {"Factorise_analysis", {kCounts}, "DL($1)", 0, R"(delta\(\d+\) = (-?\d+))"},
    {"firstfactor", {kCounts | kBig}, "if(P($1) == 1, ANY(), factor($1)[1, 1])"},
    {"tau", {kCounts | kBig}, "numdiv(P($1))"},
    {"biggest_factor", {kCounts | kBig}, "if(P($1) == 1, ANY(), vecmax(factor($1)[, 1]))"},
    {"mobius", {kCounts | kBig}, "moebius(P($1))"},
    {"EulerVarphi", {kCounts | kBig}, "eulerphi(P($1))"},
    {"q_duanwu", {kSearch}, ""},
    {"q_DuanwuPlus", {kSearch}, ""},
    // symbols
    {"Legendre", {kNumbers, kCounts}, "if(!isprime(Z($2)) || $2 == 2, error(\"no odd prime\"), kronecker(Z($1), $2))"},
    {"Jacobi", {kNumbers, kCounts}, "if(P($2) % 2 == 0, error(\"even\"), kronecker(Z($1), $2))"},
    // a fraction's order is its numerator's less its denominator's (ord_p(9|10,29) is 0); a
    // decimal is refused
    {"ord_p", {kCounts | kBig, kCounts},
     "if(!isprime(Z($2)) || Q($1) == 0, error(\"no prime\"), type($1) == \"t_FRAC\", OPT(valuation($1, $2)),"
     " valuation($1, $2))"},
    // the norm of 0 is 0
    {"norm_p", {kCounts | kBig, kCounts},
     "if(!isprime(Z($2)), error(\"no prime\"), Q($1) == 0, 0, type($1) == \"t_FRAC\", OPT($2^-valuation($1, $2)),"
     " $2^-valuation($1, $2))"},
    // factorials, binomials, reversal
    // past 5000 a factorial may be refused for its size
    {"factorial", {kCounts}, "if(real($1) > 5000, ANY(), type($1) == \"t_INT\", F($1), OPT(F($1)))"},
    {"Factorial", {kCounts}, "if(N($1) > 5000, ANY(), $1!)"},
    // past 10,000 factors the walk of a decimal's or a fraction's binomial may be refused
    {"binom", {kCounts, kCounts}, "if(type($1) != \"t_INT\" && Z($2) > 10000, ANY(), binomial(Q($1), Z($2)))"},
    {"reverse", {kNumbers | kWord}, "RV($T1)", kEchoes, R"(out> (.*))"},
    // the sum of the numbers written backwards, a sign kept in front: -12 and 3.5 give -21+5.3
    {"reverse_plus", {kNumberTexts, kNumberTexts}, "RN($T1) + RN($T2)", kHintRepeats, kOwnValue},
    // sequences
    // the count of terms; past 1000 the listing may be refused for its length
    {"Farey", {kCounts}, "if(P($1) > 1000, ANY(), FC($1))", 0, R"(Total = (\d+))"},
    {"farey", {kCounts}, "if(P($1) > 1000, ANY(), FC($1))", 0, R"(Total = (\d+))"},
    {"continued_fraction", {kNumbers}, "CF(Q($1))", kTextValue},
    // of another number a whole one near it is taken, and said: F(2) = 1
    {"fibonacci", {kCounts}, "FB($1)", 0, R"(F\(-?\d+\) ?= ?(\S+))"},
    {"Fibonacci", {kCounts}, "FB($1)", 0, R"(F\(-?\d+\) ?= ?(\S+))"},
    {"Collatz", {kSearch | kSmall | kBig | kExpression}, "CZ($1)"},
    {"print3x1Maps", {kSearch, kSearch}, ""},
    // integer searches
    {"squaresum", {kSearch, kSearch}, ""},
    {"cubicsum", {kSearch, kSearch}, ""},
    {"cubicsum2", {kSearch, kSearch, kSearch}, ""},
    {"solve_x3plusy3_zn", {kSearch, kSearch}, ""},
    {"solve_n3plus_until_m3_eq_p3", {kSearch, kSearch}, ""},
    // -1 for an empty set or none taken
    {"subset", {kSearch, kSearch}, "if(N($1) < N($2), error(\"fewer\"), $1 == 0 || $2 == 0, -1, 0)"},
    // linear equations in integers
    // ax+by = 1 is solved (1) or has no solution (0)
    {"IndefiniteEquation", {kNumberTexts, kNumberTexts}, "gcd(Z($1), Z($2)) == 1"},
    // polynomials
    {"simplify", {kPolynomial}, "$1", kSymbolic},
    {"ispolyn", {kPolynomial | kNumbers}, "if(type($1) == \"t_COMPLEX\", ANY(), \"Yes\")", 0, R"(\n(Yes|No)\n)"},
    {"integrate", {kPolynomial}, "intformal($1)", kSymbolic},
    {"deg", {kPolynomial}, "if($1 == 0, ANY(), poldegree($1))"},
    {"monic_polyn", {kPolynomial}, "if(poldegree($1) < 1, ANY(), $1/pollead($1))", kSymbolic},
    // its terms, the zero polynomial one
    {"polyn_items", {kPolynomial}, "max(1, #select(c -> c != 0, Vec($1)))", 0, R"(Total: (\d+) items)"},
    // the quotient, or the quotient and the remainder over the divisor: (x+1)+(1)/(x-1)
    {"div", {kPolynomial, kPolynomial}, "if($2 == 0, error(\"zero\"), $1 / $2)", kSymbolic, R"(\n([^\n]+)\n-{24})"},
    // a gcd is one up to a constant factor; Euclid's steps may refuse to start with a zero
    {"Gcd2", {kPolynomial, kPolynomial}, "if($1 == 0 || $2 == 0, OPT(PG($1, $2)), PG($1, $2))", kSymbolic},
    {"Gcd", {kPolynomial, kPolynomial}, "PG($1, $2)", kSymbolic},
    {"PrimitivePolyn", {kPolynomial}, "if($1 == 0, ANY(), abs(content($1)) == 1)", kTruthValue},
    {"Eisenstein", {kPolynomial}, "EI($1)", 0, "out> (True|False),"},
    // through one point: the constant
    {"LagrangePolyn", {kNumberTexts, kNumberTexts},
     "if(type($1) == \"t_COMPLEX\" || type($2) == \"t_COMPLEX\", OPT($2), $2)", 0, R"(\n *= *([^\n]+))"},
    {"symbol", {kWord}, ""},
    {"multipolyn_items", {kPolynomial}, ""},
    // series and sums
    {"sum", {kTerm}, "TERM"},
    // the terms, each rounded at the precision (at 1000 digits the listing outgrows the reading)
    {"printSeries", {kTerm}, "TERMS", 0, R"(([^\n]*[^,\n]),\s*\n)"},
    {"printRecursiveSeries", {kTerm}, ""},
    // limits, derivatives, postfix
    // the polynomial is read in x whatever the name
    {"lim", {kPolynomial, kWord, kNumberTexts}, "LM($1, $2, $3)", 0, kResult},
    {"limit", {kPolynomial, kWord, kNumberTexts}, "LM($1, $2, $3)", 0, kResult},
    {"diff", {kPolynomial}, "deriv($1)", kSymbolic | kTreeValue},
    {"InfixToPostfix", {kNumbers}, ""},
    {"solve", {kPolynomial}, ""},
    // matrices
    {"det", {kMatrix}, "matdet(SQ($1))", 0, "", kMatrices},
    // each cell rounded at the precision
    {"inv", {kMatrix}, "MI(SQ($1), $P)", kMatrixValue, "", kMatrices},
    {"QR", {kMatrix}, "", 0, "", kMatrices},
    {"rank", {kMatrix}, "matrank(M($1))", 0, "", kMatrices},
    {"transpose", {kMatrix}, "MV(M($1)~)", kMatrixValue, "", kMatrices},
    {"transform", {kMatrix, kWord}, "", 0, "", kMatrices},
    // the matrix without the row and the column
    {"CofactorMatrix", {kMatrix, kTiny | kOne, kTiny | kOne}, "CM($1, $2, $3)", kMatrixValue, "", kMatrices},
    {"DetExpansion", {kMatrix, kWord}, "", 0, "", kMatrices},
    {"E", {kTiny, kTiny, kWord}, ""},
};

// gp's helpers of the truths above.
inline const char *const kTruths =
    // a real function of a complex argument may be refused or answered rightly
    "W(x, v) = if(type(x) == \"t_COMPLEX\", OPT(v), v);\n"
    "L(x) = if(type(x) != \"t_COMPLEX\" && x <= 0, error(\"not positive\")); log(x);\n"
    // factorise's and Factorise's forms: 2*2*3, 360 == 2^3*3^2*5
    "FS(n) = my(f = factor(n), s = \"\"); for(i = 1, #f~, for(k = 1, f[i, 2], s = concat(s, if(#s, \"*\", \"\"));"
    " s = concat(s, Str(f[i, 1])))); if(n == 1, \"1\", s);\n"
    "FP(n) = my(f = factor(n), s = Str(n, \"==\")); for(i = 1, #f~, s = concat(s, if(i > 1, \"*\", \"\"));"
    " s = concat(s, Str(f[i, 1])); if(f[i, 2] > 1 || #f~ == 1, s = concat(s, Str(\"^\", f[i, 2])))); s;\n"
    // a matrix, a square one
    "M(a) = if(type(a) == \"t_VEC\" || type(a) == \"t_INT\" || type(a) == \"t_FRAC\", a = Mat(a)); if(type(a) != \"t_MAT\", error(\"not a matrix\")); a;\n"
    "SQ(a) = a = M(a); if(matsize(a)[1] != matsize(a)[2], error(\"not square\")); a;\n"
    "CF(x) = Str(\"(\", strjoin(apply(v -> Str(v), contfrac(x)), \",\"), \")\");\n"
    "FB(x) = if(type(x) == \"t_COMPLEX\", error(\"complex\"), type(x) == \"t_INT\", fibonacci(x), ANY());\n"
    "A = [1, 2; 3, 4]; B = [2, 0; 1, 3];\n"
    // a matrix as its rows are read back: one row a vector, one cell a number
    "MV(m) = if(#m~ == 1 && #m == 1, m[1, 1], #m~ == 1, m[1, ], m);\n"
    "MI(a, p) = my(t); if(matdet(a) == 0, error(\"singular\")); t = MV(a^-1); (s) -> NEAR(eval(s), t, p);\n"
    // values within half a unit of the precision's last decimal of the truth's, cell by cell
    "NEAR(v, t, p) = my(d = v - t); if(type(d) == \"t_MAT\", d = concat(Vec(d))); if(type(d) != \"t_VEC\" && type(d) != \"t_COL\", d = [d]);"
    " vecmax(abs(d)) <= 10^-p / 2 + 10^-(p + 40);\n"
    "ST(t, p) = (s) -> my(w = eval(concat([\"[\", s, \"]\"]))); #w == #t && NEAR(w, t, p);\n"
    "SR(v, p) = my(t); for(i = 1, #v, if(type(v[i]) == \"t_COMPLEX\", ANY())); t = vecsort(v);"
    " (s) -> my(w = eval(concat([\"[\", s, \"]\"]))); #w == #t && NEAR(w, t, p);\n"
    "DL(n) = my(f = factor(P(n)), d = 1); for(i = 1, #f~, if(f[i, 1] % 4 == 1, d *= f[i, 2] + 1,"
    " f[i, 1] % 4 == 3 && f[i, 2] % 2, d = 0)); d;\n"
    "CM(a, i, j) = a = SQ(a); if(i > #a~ || j > #a, error(\"no such cell\")); if(#a~ == 1 || #a == 1, ANY());"
    " MV(vecextract(a, select(k -> k != i, [1..#a~]), select(k -> k != j, [1..#a])));\n"
    // texts in other bases: a number's digits as written; a digit's value (letters either case)
    "TX(x) = if(type(x) == \"t_STR\", x, type(x) == \"t_INT\", Str(x), error(\"no digit text\"));\n"
    "DV(c) = if(c >= 48 && c <= 57, c - 48, c >= 97 && c <= 122, c - 87, c >= 65 && c <= 90, c - 55, 99);\n"
    // an integer in base b, lower-case letters, hexadecimal and octal with their prefixes
    "BS(n, b) = if(n == 0, return(\"0\")); concat(if(n < 0, \"-\", \"\"), concat(if(b == 16, \"0x\", b == 8, \"0\", \"\"),"
    " Strchr(apply(d -> if(d < 10, 48 + d, 87 + d), digits(abs(n), b)))));\n"
    "DA(n, b) = if(type(b) != \"t_INT\" || b < 2 || b > 36, error(\"no base\")); BS(Z(n), b);\n"
    // "0x" and "0" texts, signed; a lone 0 may be taken as 0
    "HX(x) = my(v = Vecsmall(TX(x)), neg = #v && v[1] == 45, r = 0); if(!#v, ANY()); if(neg, v = v[2..#v]);"
    " if(#v == 1 && v[1] == 48 && !neg, return(OPT(0))); if(#v < 3 || v[1] != 48 || v[2] != 120, error(\"no 0x\"));"
    " for(i = 3, #v, my(c = DV(v[i])); if(c > 15, error(\"no hex digit\")); r = 16 * r + c); if(neg, -r, r);\n"
    "OC(x) = my(v = Vecsmall(TX(x)), neg = #v && v[1] == 45, r = 0); if(neg, v = v[2..#v]);"
    " if(#v == 1 && v[1] == 48 && !neg, return(OPT(0))); if(#v < 2 || v[1] != 48, error(\"no 0\"));"
    " for(i = 2, #v, my(c = DV(v[i])); if(c > 7, error(\"no octal digit\")); r = 8 * r + c); if(neg, -r, r);\n"
    // a text in base b; a digit beyond the base may be refused or taken at its value; a complex
    // number's text (6i) is digits in a base past 18, which gp's value no longer shows
    "AD(x, b) = if(type(x) == \"t_COMPLEX\", ANY()); my(s = TX(x), v = Vecsmall(s), neg = 0, r = 0, over = 0);"
    " if(type(b) != \"t_INT\" || b < 2 || b > 36, error(\"no base\")); if(!#v, ANY()); if(v[1] == 45, neg = 1; v = v[2..#v]);"
    " if(#v >= 2 && v[1] == 48 && v[2] == 120, return(HX(s))); if(#v >= 2 && v[1] == 48, return(OC(s)));"
    " for(i = 1, #v, my(c = DV(v[i])); if(c > 35, error(\"no digit\")); over = over || c >= b; r = b * r + c);"
    " if(neg, r = -r); if(over, OPT(r), r);\n"
    // binary digits: their value (a point, no sign), Gray code both ways, the exclusive or
    "BT(x) = my(v = Vecsmall(TX(x))); if(!#v, error(\"empty\")); for(i = 1, #v, if(v[i] != 48 && v[i] != 49, error(\"not binary\"))); v;\n"
    "BD(x) = my(v = Vecsmall(TX(x)), r = 0, w = 1, pt = 0); if(!#v, error(\"empty\")); for(i = 1, #v,"
    " if(v[i] == 46 && !pt, pt = 1, v[i] != 48 && v[i] != 49, error(\"not binary\"), pt, w /= 2; r += w * (v[i] - 48),"
    " r = 2 * r + v[i] - 48)); r;\n"
    "GB(x) = my(v = BT(x), g = v); for(i = 2, #v, g[i] = 48 + bitxor(v[i] - 48, v[i - 1] - 48)); Strchr(g);\n"
    "BG(x) = my(g = BT(x), b = g); for(i = 2, #g, b[i] = 48 + bitxor(g[i] - 48, b[i - 1] - 48)); Strchr(b);\n"
    "XR(x, y) = my(a = BT(x), b = BT(y), n = max(#a, #b), r);"
    " a = concat(Vecsmall(vector(n - #a, i, 48)), a); b = concat(Vecsmall(vector(n - #b, i, 48)), b);"
    " r = vector(n, i, 48 + bitxor(a[i] - 48, b[i] - 48)); Strchr(r);\n"
    // a number in binary: the integer's bits, then the point and p bits of the fraction, cut; an
    // expression's value is taken at p decimals first
    "IB(n) = if(n == 0, \"0\", Strchr(apply(d -> 48 + d, digits(n, 2))));\n"
    "DB(x, p) = my(q = Q(x), i, f); if(q < 0, error(\"negative\")); if(type(q) == \"t_INT\", return(IB(q)));"
    " q = round(q * 10^p) / 10^p; i = floor(q); f = digits(floor((q - i) * 2^p), 2);"
    " concat(IB(i), concat(\".\", Strchr(apply(d -> 48 + d, concat(vector(p - #f, k, 0), f)))));\n"
    // a decimal as a mixed and an improper fraction: 2+1|2==5|2, -(2+1|2)==-(5|2); an integer n|1
    "DF(x, p) = my(q = Q(x), a, i, m, w); if(type(q) != \"t_INT\", q = round(q * 10^p) / 10^p);"
    " if(type(q) == \"t_INT\", return(Str(q, \"|1\"))); a = abs(q); i = truncate(a);"
    " m = Str(i, \"+\", numerator(a - i), \"|\", denominator(a - i)); w = Str(numerator(a), \"|\", denominator(a));"
    " if(q < 0, Str(\"-(\", m, \")==-(\", w, \")\"), Str(m, \"==\", w));\n"
    // base-2 Fermat pseudoprimes up to n; Goldbach's sums of n (odd primes from 3; 4 and 5 one each)
    "PS(n) = my(c = 0); forcomposite(k = 4, N(n), if(Mod(2, k)^(k - 1) == 1, c++)); c;\n"
    "GC(n) = my(c = 0); if(N(n) < 4, return(0)); if(n < 6, return(1)); if(n % 2 == 0,"
    " forprime(p = 3, n / 2, if(isprime(n - p), c++)), forprime(p = 3, n / 3, forprime(q = p, (n - p) / 2,"
    " if(n - p - q >= q && isprime(n - p - q), c++)))); c;\n"
    // a typed text backwards, without its blanks, "mod" kept a word
    // a number text backwards, its sign kept in front
    "RN(s) = my(v = Vecsmall(s), neg = #v && v[1] == 45, k = 0, d = 0); if(neg, v = v[2..#v]); if(!#v, error(\"empty\"));"
    " v = Vecrev(v); for(i = 1, #v, if(v[i] == 46, if(k, error(\"two points\")); k = i,"
    " v[i] < 48 || v[i] > 57, error(\"not a number\"), d = 10 * d + v[i] - 48)); if(k, d /= 10^(#v - k)); if(neg, -d, d);\n"
    "RV(s) = my(v = select(c -> c != 32, Vec(Vecrev(Vecsmall(s))))); for(i = 1, #v - 2,"
    " if(v[i] == 100 && v[i + 1] == 111 && v[i + 2] == 109, v[i] = 109; v[i + 2] = 100)); Strchr(v);\n"
    // the Farey sequence's length; the steps of n's 3x+1 orbit down to 1
    "FC(n) = 1 + sum(k = 1, P(n), eulerphi(k));\n"
    "CZ(n) = my(c = 0); P(n); while(n > 1, n = if(n % 2, 3 * n + 1, n / 2); c++); c;\n"
    // the gcd of two polynomials: any constant multiple of gp's
    "PG(a, b) = my(g = gcd(a, b)); if(g == 0, 0, (s) -> my(v = eval(s)); v != 0 && type(v / g) != \"t_RFRAC\" && poldegree(v / g) <= 0);\n"
    // Eisenstein's criterion over the integers
    "EI(f) = my(n = poldegree(f), g = 0, p); if(n < 1, return(\"False\")); if(denominator(content(f)) != 1, ANY());"
    " for(i = 0, n - 1, g = gcd(g, polcoef(f, i))); if(g == 0, return(\"False\")); p = factor(abs(g))[, 1];"
    " for(k = 1, #p, if(pollead(f) % p[k] != 0 && polcoef(f, 0) % p[k]^2 != 0, return(\"True\"))); \"False\";\n"
    // a limit of a polynomial at a number: its value; with another name than x it may be refused
    "LM(f, w, c) = if(w != \"x\" || type(c) == \"t_COMPLEX\", OPT(subst(f, x, c)), subst(f, x, c));\n";

inline std::string substituted(std::string text, const std::vector<Typed> &arguments) {
    for (size_t k = arguments.size(); k > 0; k--) {
        const std::string mark = "$" + std::to_string(k);
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), "(" + arguments[k - 1].gp + ")");
    }
    return text;
}

// $P the precision, $T1.. the arguments' texts as typed, as gp strings (a text reversed).
inline std::string withTexts(std::string text, const std::vector<Typed> &arguments, int precision) {
    for (size_t at; (at = text.find("$P")) != std::string::npos;) text.replace(at, 2, std::to_string(precision));
    for (size_t k = arguments.size(); k > 0; k--) {
        const std::string mark = "$T" + std::to_string(k);
        std::string quoted = "\"";
        for (char c : arguments[k - 1].typed) quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
        quoted += "\"";
        for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), quoted);
    }
    return text;
}

inline Typed polynomialArgument(Draws &d) {
    static const std::vector<Typed> kShapes = {
        {"x^2-1", "x^2-1"}, {"x^3+2x+1", "x^3+2*x+1"}, {"2x^2+4x+2", "2*x^2+4*x+2"}, {"(x+1)^3", "(x+1)^3"},
        {"(x-2)*(x+3)", "(x-2)*(x+3)"}, {"x", "x"}, {"-x", "-x"}, {"7", "7"}, {"0", "0"}, {"x^2+2*x+1", "x^2+2*x+1"},
        {"6x^4-3x^2+9", "6*x^4-3*x^2+9"}, {"x^5-x", "x^5-x"}, {"1/2*x^2+x", "1/2*x^2+x"}, {"x^2+0.5x", "x^2+1/2*x"},
        {"(x^2+1)*(x-1)^2", "(x^2+1)*(x-1)^2"}, {"x^(3)-8", "x^3-8"}, {"3*x*x-x", "3*x*x-x"},
    };
    return d.pick(kShapes);
}

inline Typed matrixArgument(Draws &d) {
    static const std::vector<Typed> kShapes = {
        {"A", "A"}, {"[1,2;3,4]", "[1,2;3,4]"}, {"[2,0;1,3]", "[2,0;1,3]"}, {"[1,2,3;4,5,6]", "[1,2,3;4,5,6]"},
        {"[1,2;2,4]", "[1,2;2,4]"}, {"[0]", "[0]"}, {"[5]", "[5]"}, {"[1.5,2;3,4.25]", "[3/2,2;3,17/4]"},
        {"[1/2,1;1,1/3]", "[1/2,1;1,1/3]"}, {"A+A", "A+A"}, {"2*A", "2*A"}, {"A*B", "A*B"}, {"A^2", "A^2"},
        {"A-B", "A-B"}, {"5", "5"}, {"[1,2;3]", "[1,2;3,0]"} /* a short row's missing cells are 0 */, {"[2,1,0;1,3,1;0,1,4]", "[2,1,0;1,3,1;0,1,4]"},
    };
    return d.pick(kShapes);
}

inline Typed wordArgument(Draws &d) {
    static const std::vector<Typed> kWords = {
        {"x", "\"x\""},     {"abc", "\"abc\""}, {"sin", "\"sin\""}, {"deleteblank", "\"deleteblank\""},
        {"y", "\"y\""},     {"", "\"\""},       {"r1+r2*3", "\"r1+r2*3\""}, {"1(2)", "\"1(2)\""},
        {"0xff", "\"0xff\""}, {"dmod", "\"dmod\""},
    };
    return d.pick(kWords);
}

// A sum's general term, the name and range as typed, and gp's sum.
struct Term {
    std::string typed, gp;
};
inline Term termArgument(Draws &d, const std::string &command) {
    static const std::vector<Typed> kTerms = {
        {"n^2", "n^2"}, {"1/n", "1/n"}, {"1/n^2", "1/n^2"}, {"n mod 3", "n%3"}, {"n!", "n!"}, {"2^n", "2^n"},
        {"1/3", "1/3"}, {"(-1)^n/n", "(-1)^n/n"}, {"n/(n+1)", "n/(n+1)"}, {"sqrt(n)", "sqrt(n)"}, {"1/(n*(n+1))", "1/(n*(n+1))"},
    };
    const Typed &t = d.pick(kTerms);
    // a recursive series' exact terms may double their digits at every step: a dozen of them
    // keep the run short
    const int64_t from = d.between(-2, 3), to = from + d.between(-1, command == "printRecursiveSeries" ? 12 : 30);
    const std::string range = std::to_string(from) + "," + std::to_string(to);
    // a term has no value at 0 where it divides by n, nor below 0 where it takes a root or a
    // factorial; an empty range has no term and the sum 0
    const bool terms = to >= from;
    const bool pole = from <= 0 && to >= 0 && t.typed.find("/n") != std::string::npos;
    const bool negative = from < 0 && (t.typed.find("sqrt") != std::string::npos || t.typed == "n!");
    std::string gp = "sum(n=" + std::to_string(from) + "," + std::to_string(to) + "," + t.gp + ")";
    if (terms && (pole || negative)) gp = "error(\"no value\")";
    if (command != "sum") return {command + "(" + t.typed + ",n," + range + ")", gp};
    return {"sum(" + t.typed + ",n," + range + ")", gp};
}

// The terms of a sum's range, sum(n=a,b,t), as gp's vector of them: ST([t | n <- [a..b]], p);
// any answer for an empty range, a term without a value, or a precision whose listing is long.
inline std::string termsOf(const std::string &sum, int precision) {
    const size_t comma = sum.find(','), second = sum.find(',', comma + 1);
    if (!sum.starts_with("sum(n=") || second == std::string::npos || precision > 30) return "ANY()";
    const std::string from = sum.substr(6, comma - 6), to = sum.substr(comma + 1, second - comma - 1);
    if (std::stoll(to) < std::stoll(from)) return "ANY()";
    const std::string term = sum.substr(second + 1, sum.size() - second - 2);
    // a term at a pole is listed as an infinity
    return "ST(iferr([" + term + " | n <- [" + from + ".." + to + "]], E, ANY()), " + std::to_string(precision) + ")";
}

inline Typed argumentOf(Draws &d, unsigned classes) {
    std::vector<unsigned> special;
    for (unsigned bit : {kTiny, kPolynomial, kMatrix, kWord, kBinary, kHex, kOctal})
        if (classes & bit) special.push_back(bit);
    const unsigned numbers = classes & (kAll | kHuge);
    if (!special.empty() && (numbers == 0 || d.below(2))) {
        const unsigned bit = d.pick(special);
        if (bit == kTiny) return Draws::number(std::to_string(d.between(2, 7)));
        if (bit == kPolynomial) return polynomialArgument(d);
        if (bit == kMatrix) return matrixArgument(d);
        if (bit == kBinary) return binaryText(d);
        if (bit == kHex) return hexText(d);
        if (bit == kOctal) return octalText(d);
        return wordArgument(d);
    }
    return drawOf(d, numbers ? numbers : kSmall);
}

// A case of the row; `precision` (when not 0) in place of the drawn one, the draws unchanged.
inline SweepCase commandCase(Draws &d, const Row &row, int precision = 0) {
    SweepCase c;
    static const Mode kModes[] = {Mode::Numerical, Mode::Fraction, Mode::Complex, Mode::Polyn};
    c.mode = kModes[d.below(4)];
    c.precision = kSweepPrecisions[d.below(3)];
    if (precision) c.precision = precision;
    c.group = row.name;
    c.cut = row.cut;
    c.symbols = row.flags & kSymbolic;
    c.listing = !*row.truth;
    // a listing may end with an argument (a gcd that is one of them)
    c.forms = (row.flags & kTreeValue ? unsigned(kTrees) : 0u) |
              (row.flags & kEchoes || c.listing ? unsigned(kPolynomials) : 0u);
    if (!row.parameters.empty() && row.parameters[0] == kTerm) {
        const Term t = termArgument(d, row.name);
        c.typed = t.typed;
        c.truth = *row.truth ? t.gp : "ANY()";
        if (std::string(row.truth) == "TERMS") {
            c.truth = termsOf(t.gp, c.precision);
            c.listing = c.truth == "ANY()";
        }
        return c;
    }
    std::vector<Typed> arguments;
    for (unsigned classes : row.parameters) arguments.push_back(argumentOf(d, classes));
    c.typed = std::string(row.name) + "(";
    for (size_t k = 0; k < arguments.size(); k++) {
        c.typed += (k ? "," : "") + arguments[k].typed;
        c.arguments.push_back(arguments[k].typed);
    }
    c.typed += ")";
    if ((row.flags & kExactRootOfFraction) && arguments[0].typed.find('|') != std::string::npos)
        c.forms |= kRadicals;
    std::string truth = row.truth;
    if (truth.empty()) truth = "ANY()";
    else if (truth == "PRECISION") truth = std::to_string(c.precision);
    else if (truth == "LENGTH")  // the bytes typed, without the blanks the line loses (deleteblank is y)
        truth = std::to_string(std::count_if(arguments[0].typed.begin(), arguments[0].typed.end(),
                                             [](char ch) { return ch != ' '; }));
    else if (truth == "TERM") truth = "ANY()";
    c.truth = substituted(withTexts(truth, arguments, c.precision), arguments);
    // the reverse of nothing is nothing: an empty answer
    if ((row.flags & kEchoes) && !arguments.empty() && arguments[0].typed.empty()) c.listing = true;
    c.cut = substituted(row.cut, arguments);
    if (row.name == std::string("pi") && arguments[0].typed == "0") c.truth = "0";
    return c;
}

// The last block of rows of cells in a text (cells ended by tabs, a row a line), as gp writes
// a matrix: [1,3;2,4]; one cell as a number. Empty when there is none; `said` the first line of
// words after it (a singular matrix's message after its rows), when there is one.
inline std::string lastMatrix(const std::string &shown, std::string &said) {
    std::vector<std::string> rows, block;
    for (const std::string &line : answerLines(shown)) {
        if (line.find('\t') != std::string::npos && onlyOf(line, "-+0123456789.|/\t ")) {
            block.push_back(line);
            said.clear();
            continue;
        }
        if (!block.empty()) rows = block;
        block.clear();
        if (!rows.empty() && said.empty() && line != ">>" && line.rfind(">> ", 0) != 0 && line.rfind("out>", 0) != 0)
            said = line;
    }
    if (!block.empty()) rows = block;
    std::string text, cell;
    size_t cells = 0;
    for (const std::string &row : rows) {
        if (!text.empty()) text += ";";
        bool first = true;
        for (char ch : row + "\t") {
            if (ch != '\t') {
                if (ch != ' ') cell += ch;
                continue;
            }
            if (cell.empty()) continue;
            text += (first ? "" : ",") + cell;
            first = false;
            cell.clear();
            cells++;
        }
    }
    if (cells == 1) return text;
    return rows.empty() ? "" : "[" + text + "]";
}

// A value in the answer's own form: the pattern's first group.
inline void readValue(SweepCase &c, const Row &row) {
    if ((row.flags & kMatrixValue) && c.answer.kind != AnswerKind::Refusal) {
        for (const std::string &line : answerLines(c.shown))
            if (refusalHead(line)) return;
        std::string said;
        const std::string matrix = lastMatrix(c.shown, said);
        if (!said.empty()) c.answer = {AnswerKind::Refusal, said, ""};
        else if (!matrix.empty()) c.answer = {AnswerKind::Value, matrix, ""};
        return;
    }
    if (!*row.reader || (c.answer.kind == AnswerKind::Bad && c.answer.why != "neither a value nor a refusal")) return;
    const std::vector<std::string> lines = answerLines(c.shown);
    for (const std::string &line : lines)
        if (refusalHead(line) && !((row.flags & kHintRepeats) && &line == &lines.front() && lines.size() > 1 &&
                                   lines[1].rfind("out> ", 0) == 0))
            return;
    // the last match: the lines before it may repeat the input; the pattern backtracks, so it
    // never reads a long text. A value that runs past the head (F(117649) has 24,588 digits) is
    // read on to its end.
    const std::string head = c.shown.substr(0, 2000);
    const std::regex pattern(row.reader);
    std::string value;
    size_t start = 0, end = 0;
    for (auto m = std::sregex_iterator(head.begin(), head.end(), pattern); m != std::sregex_iterator(); ++m) {
        value = (*m)[1].str();
        start = size_t(m->position(1));
        end = start + size_t(m->length(1));
    }
    // a count after a long listing (Total = 490) is read in the text's tail
    if (value.empty() && c.shown.size() > head.size()) {
        const std::string tail = c.shown.substr(c.shown.size() - 2000);
        for (auto m = std::sregex_iterator(tail.begin(), tail.end(), pattern); m != std::sregex_iterator(); ++m)
            value = (*m)[1].str();
        end = 0;
    }
    if (value.empty()) return;
    if (end == head.size() && c.shown.size() > head.size()) {
        size_t at = end;
        for (; at < c.shown.size() && !std::isspace(static_cast<unsigned char>(c.shown[at])); at++) value += c.shown[at];
        // the pattern decides again on its line with the long run put short: the head's cut ended
        // the line there, and a sentence after the run (4.22...2 is NOT a valid decimal integer.)
        // makes the answer a refusal, no value
        const size_t lineEnd = std::min(c.shown.find('\n', at), c.shown.size());
        if (lineEnd - at > head.size()) return;
        const std::string probe = head.substr(0, start) + "0" + c.shown.substr(at, lineEnd - at) + "\n";
        size_t probeStart = std::string::npos;
        for (auto m = std::sregex_iterator(probe.begin(), probe.end(), pattern); m != std::sregex_iterator(); ++m)
            probeStart = size_t(m->position(1));
        if (probeStart != start) return;
    }
    c.answer.kind = AnswerKind::Value;
    c.answer.value = withoutBlanks(value);
    if (row.flags & (kSaysPrime | kSaysComposite))
        c.answer.value = (value == "prime" || value == "PRIME") == bool(row.flags & kSaysPrime) ? "1" : "0";
}


}  // namespace oracle::commands
