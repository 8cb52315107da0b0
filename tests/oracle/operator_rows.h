// The operators as the sweeps type them: each operator's operands drawn across their classes
// and the gp truth of the line, and the floors and comparisons of rounded quotients. The
// operator sweep types them at the sweep's precisions; the twin roads type each line again by
// other roads.
#pragma once

#include <string>
#include <vector>

#include "oracle/sweep_cases.h"

namespace oracle::operators {

struct Operator {
    const char *typed;
    // the truth of (a) op (b) in gp, $a and $b standing for the operands
    const char *truth;
    unsigned left, right;  // the operands' classes
    const char *numerical = nullptr;  // the truth in numerical mode, where it differs
    const char *fraction = nullptr;   // and in fraction mode
};

// Operands of the operators that take everything; the exponent and the factorial stay small.
constexpr unsigned kOperands = kAll;
constexpr unsigned kExponents = kZero | kOne | kSmall | kNegative | kDecimal | kFraction;

inline const std::vector<Operator> kOperators = {
    {"+", "$a+$b", kOperands, kOperands},
    {"-", "$a-$b", kOperands, kOperands},
    {"*", "$a*$b", kOperands, kOperands},
    {"/", "$a/$b", kOperands, kOperands},
    // 0^0 is left to the engine: both 1 and a refusal are sound
    // fraction mode takes the real root of a negative base where the exponent's denominator is
    // odd ((-8)^(1/3) is -2), the other modes the principal value
    {"^", "if($a==0&&$b==0,ANY(),$a^$b)", kReals | kComplex, kExponents, nullptr,
     "if($a==0&&$b==0,ANY(),type($b)==\"t_FRAC\"&&type($a)!=\"t_COMPLEX\"&&$a<0&&denominator($b)%2,"
     "(-1)^numerator($b)*abs($a)^$b,$a^$b)"},
    // the integer quotient of rationals is taken in fraction mode and refused in numerical mode
    {"%", "if(type($a)==\"t_INT\"&&type($b)==\"t_INT\"||$b==0,truncate($a/$b),Q($a)*Q($b);ANY())", kReals, kReals,
     "if(type($a)==\"t_INT\"&&type($b)==\"t_INT\"||$b==0,truncate($a/$b),error(\"no integers\"))"},
    // the residue lies in [0, |b|), as gp's for integers
    {" mod ", "Q($a)-abs(Q($b))*floor($a/abs($b))", kReals, kReals},
    {"|", "$a/$b", kIntegers | kDecimal, kIntegers | kDecimal},
    {"==", "$a==$b", kOperands, kOperands},
    {"<", "R($a)<R($b)", kReals | kComplex, kReals | kComplex},
    {">", "R($a)>R($b)", kReals | kComplex, kReals | kComplex},
};

inline std::string substitute(std::string text, const std::string &a, const std::string &b) {
    for (size_t at; (at = text.find("$a")) != std::string::npos;) text.replace(at, 2, "(" + a + ")");
    for (size_t at; (at = text.find("$b")) != std::string::npos;) text.replace(at, 2, "(" + b + ")");
    return text;
}

// An operand as it stands in the line: bare where a number stands alone, else in brackets.
inline std::string operand(const Typed &t, bool first) {
    const bool plain = t.typed.find_first_not_of("0123456789.") == std::string::npos;
    return plain || (first && t.typed[0] == '-' && t.typed.find_first_of("+*/^!i| ", 1) == std::string::npos)
               ? t.typed
               : "(" + t.typed + ")";
}

// A polynomial in x of degree 0 to 3 with small coefficients, as typed and for gp.
inline Typed polynomial(Draws &d) {
    std::string typed, gp;
    for (int64_t e = d.between(1, 3); e >= 0; e--) {
        const int64_t c = d.between(-5, 5);
        if (c == 0) continue;
        const std::string sign = c < 0 ? "-" : typed.empty() ? "" : "+";
        const std::string k = std::to_string(c < 0 ? -c : c);
        const std::string power = e == 0 ? "" : e == 1 ? "x" : "x^" + std::to_string(e);
        typed += sign + (e > 0 && k == "1" ? "" : k + (e > 0 ? "*" : "")) + power;
        gp += sign + (e > 0 && k == "1" ? "" : k + (e > 0 ? "*" : "")) + power;
    }
    if (typed.empty()) return {"x", "x"};
    return {typed, gp};
}

inline void addOperatorCases(SweepRun &run, Draws &d, int count) {
    static const Mode kModes[] = {Mode::Numerical, Mode::Fraction, Mode::Complex, Mode::Polyn};
    for (int i = 0; i < count; i++) {
        SweepCase c;
        c.mode = kModes[d.below(4)];
        c.precision = kSweepPrecisions[d.below(3)];
        if (d.below(8) == 0) {  // the factorial, postfix
            const Typed a = drawOf(d, kZero | kOne | kSmall | kNegative | kDecimal | kFraction);
            c.group = "!";
            c.typed = operand(a, false) + "!";
            c.truth = "F(" + a.gp + ")";
        } else if (c.mode == Mode::Polyn && d.below(3) == 0) {  // polynomials in x
            const Typed a = polynomial(d), b = polynomial(d);
            static const char *const kOps[] = {"+", "-", "*", "^"};
            const std::string op = kOps[d.below(4)];
            c.group = "polynomial " + op;
            c.symbols = true;
            if (op == "^") {
                const std::string n = std::to_string(d.between(0, 5));
                c.typed = "(" + a.typed + ")^" + n;
                c.truth = "(" + a.gp + ")^" + n;
            } else {
                c.typed = "(" + a.typed + ")" + op + "(" + b.typed + ")";
                c.truth = "(" + a.gp + ")" + op + "(" + b.gp + ")";
            }
        } else {
            const Operator &op = kOperators[d.below(kOperators.size())];
            const Typed a = drawOf(d, op.left), b = drawOf(d, op.right);
            c.group = op.typed;
            c.typed = operand(a, op.typed[0] != '^') + op.typed + operand(b, false);
            const char *truth = c.mode == Mode::Numerical && op.numerical ? op.numerical
                                : c.mode == Mode::Fraction && op.fraction ? op.fraction
                                                                          : op.truth;
            c.truth = substitute(truth, a.gp, b.gp);
            if (d.below(4) == 0) {  // the whole as an operand of another sum or product
                const Typed e = drawOf(d, kZero | kOne | kSmall | kNegative | kDecimal);
                const bool sum = d.below(2);
                c.typed = "(" + c.typed + ")" + (sum ? "+" : "*") + operand(e, false);
                c.truth = "(" + c.truth + ")" + (sum ? "+" : "*") + "(" + e.gp + ")";
            }
        }
        run.cases.push_back(c);
    }
}

// A step that floors or compares, taken of a product of rounded quotients whose exact value is
// the integer the step turns at ((a/b)*(b/c)*c is a), alone or beside a value no exact text
// holds: the step is decided by the exact value, the rest of the line in decimals.
struct FloorShape {
    const char *typed, *truth;  // $x the product, $n its exact value, $m a multiple of it
};

inline const std::vector<FloorShape> kFloorShapes = {
    {"floor($x)", "$n"},
    {"floor($x)+sin(1)", "$n+sin(1)"},
    {"sin(1)+ceil($x)", "sin(1)+$n"},
    {"ceil($x)*exp(1)", "$n*exp(1)"},
    {"round($x)+ln(2)", "$n+log(2)"},
    {"floor(-$x)*sqrt(2)", "-$n*sqrt(2)"},
    {"($m mod $x)+sin(1)", "sin(1)"},
    {"exp(2+($m mod $x))", "exp(2)"},
    {"sin(($m mod $x)+sin(1))", "sin(sin(1))"},
    {"($x mod 1)+sin(1)", "sin(1)"},
    {"($x < $n)+sin(1)", "sin(1)"},
    {"($x == $n)+sin(1)", "1+sin(1)"},
    {"$x < $n", "0"},
    {"$x == $n", "1"},
};

inline void addFloorShapeCases(SweepRun &run, Draws &d, int count) {
    static const Mode kModes[] = {Mode::Numerical, Mode::Fraction, Mode::Complex};
    for (int i = 0; i < count; i++) {
        const FloorShape &shape = kFloorShapes[d.below(kFloorShapes.size())];
        const int64_t a = d.between(1, 40), b = d.between(3, 13), c = d.between(3, 13), k = d.between(2, 9);
        const std::string x = "(" + std::to_string(a) + "/" + std::to_string(b) + ")*(" + std::to_string(b) + "/" +
                              std::to_string(c) + ")*" + std::to_string(c);
        auto substitute = [&](std::string text, const std::string &product) {
            for (size_t at; (at = text.find("$x")) != std::string::npos;) text.replace(at, 2, product);
            for (size_t at; (at = text.find("$n")) != std::string::npos;) text.replace(at, 2, std::to_string(a));
            for (size_t at; (at = text.find("$m")) != std::string::npos;) text.replace(at, 2, std::to_string(a * k));
            return text;
        };
        SweepCase c0;
        c0.group = "floor of rounded quotients: " + std::string(shape.typed);
        c0.mode = kModes[d.below(3)];
        c0.precision = kSweepPrecisions[d.below(3)];
        c0.typed = substitute(shape.typed, "(" + x + ")");
        c0.truth = substitute(shape.truth, "(" + x + ")");
        run.cases.push_back(c0);
    }
}

// The failures the sweeps count apart: behaviour decided, where PARI/GP answers otherwise.
inline const std::vector<KnownGap> kOperatorGaps = {
    // decided: a quotient or remainder by zero is the word Inf or NaN, which every later step
    // carries (Inf+1 is Inf; the evaluator of cmd mode keeps a product of it as a term, -28*Inf),
    // where PARI/GP refuses it
    {"no finite value after a division by zero", "", ".",
     R"((bad answer: ([-+]?(NaN|Inf)|neither a value nor a refusal)|a value where none exists) \(no finite value shown\))"},
    // decided: a root power past the sizes of the radicals' texts stays written exactly, as
    // base^(p|q), where PARI/GP answers in decimals
    {"a root power past the radicals' sizes written exactly", "fraction", R"(\^)", "internal fraction power"},
};

}  // namespace oracle::operators
