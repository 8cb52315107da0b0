// The arithmetic engine: operations on decimal number texts, run on one BigNumber object.
//
// Numbers travel as text ("12", "-0.50", "3|4", "Inf", "2*x"). A member that produces a
// number writes it into `result` and returns a reference to it; the reference is valid only
// until the next member call on the same engine, so callers copy it at once. Failures are
// answers too: special words and message texts come back through the same channel.
//
// The members are implemented by topic in src/ (one file per topic); the file names follow
// the groups below. The operations of a layer that has its own public header (src/<layer>/include)
// are free functions declared there, taking the engine as their first argument.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mode_word.h"

struct SeriesSettings;

class BigNumber {
public:
    BigNumber();
    ~BigNumber();
    BigNumber(const BigNumber &) = delete;
    BigNumber &operator=(const BigNumber &) = delete;

    // ---- settings and working texts (engine/BigNumber.cpp) ----
    void setResult(const std::string &text) { result = text; }
    std::string &getResult() { return result; }
    void setPrecision(int32_t n) {
        precision = n;
        ledger.precisionSets++;
    }
    int32_t getPrecision() const { return precision; }
    void setMode(int32_t word) {
        mode = word;
        ledger.modeSets++;
    }
    int32_t getMode() const { return mode; }
    // A step's own precision or mode, set and put back inside one operation: no setting of the
    // line, so the ledger does not count it.
    int32_t &stepPrecision() { return precision; }
    int32_t &stepMode() { return mode; }
    void setExpand(int32_t n) { expand = n; }
    int32_t getExpand() const { return expand; }
    void setFixVariables(int32_t n) { fix_variables = n > 0 ? 1 : 0; }
    int32_t getFixVariables() const { return fix_variables; }
    void setExpression(const std::string &text) { expression = text; }
    std::string &getExpression() { return expression; }
    std::string &getPostfix() { return postfix; }
    std::string &getOriginalExpression() { return originalExpression; }
    void setErrorMessage(const std::string &text) { errorMessage = text; }
    std::string &getErrorMessage() { return errorMessage; }

    // ---- guard digits (the ledger: engine/BigNumber.cpp; the runs: arith/guard_digits.cpp) ----
    // An evaluation is computed with guard digits past the precision and shown rounded once
    // (guard_digits.h). While its ledger is open, the operations note whether their answer
    // carries a rounding and how much they may magnify an error their operands carry in.
    struct GuardLedger {
        bool open = false;
        bool unmeasured = false;        // a magnification the error terms could not measure
        int depth = 0;                  // operations under way, within one another
        uint64_t roundings = 0;         // answers cut or rounded, at any depth, open or not
        uint64_t allRoundings = 0;      // the same, never set back by a run (an exact road's look)
        uint64_t roundedOperations = 0; // outermost operations whose answer carries a rounding
        uint64_t shownToPrecision = 0;  // answers that ended exactly but are shown to the precision
        double magnifiedDigits = 0;     // log10 of the product of the outermost magnifications
        uint64_t precisionSets = 0;     // open or not
        uint64_t modeSets = 0;
        std::string cutAnswer;          // a constant cut rather than rounded (pi, e, ln 2), while it
        uint64_t cutNotes = 0;          // is the last answer of the outermost operations
        // The error term of each outermost operation and of each rounding outside one, the newest
        // kKeptTerms in a ring (`terms[n % kKeptTerms]` is the n-th): the stack walk carries each
        // value's error through the terms of the step that made it (three at most; a step whose
        // terms the ring lost is unmeasured). An error is log10 of its bound in units of the last
        // working decimal (minus infinity: exact; NaN: unmeasured).
        struct ErrorTerm {
            double factorDigits = 0;  // log10 of the magnification of the errors handed in
            bool rounded = false;     // the answer carries a rounding of its own
        };
        static constexpr size_t kKeptTerms = 16;
        std::array<ErrorTerm, kKeptTerms> terms{};
        uint64_t termCount = 0;
        void noteTerm(double factorDigits, bool rounded) { terms[termCount++ % kKeptTerms] = {factorDigits, rounded}; }
        // The bound of the walk's answer, which holds while no operation runs after it.
        bool answerBounded = false;
        double answerError = 0;
        uint64_t answerRoundings = 0;   // `roundings` as the walk ended
        std::string boundedAnswer;
    };
    GuardLedger &guardLedger() { return ledger; }
    // An answer was cut or rounded to the precision.
    void noteRounding();
    // An answer ended within the working decimals but is shown to the precision all the same, as
    // a rounded one is (a quotient, a root: 1/16 is 0.1 at precision 1): only sums, products and
    // integer powers of the numbers typed are shown whole.
    void noteShownToPrecision() { ledger.shownToPrecision++; }
    // The answer is a constant that is cut, not rounded, in its last place: an evaluation that
    // answers it alone shows it cut.
    void noteCutConstant(const std::string &answer);

    // ---- the binomial of two texts written as a product (polynomial/binomial_text.cpp) ----
    std::string expand_factorial_expr(const std::string &n, const std::string &k);

    // ---- the evaluation driver (expr/evaluation_driver.cpp; its door EvalInfixExprNoOutput,
    //      which takes the polynomial roads too, polynomial/infix_door.cpp) ----
    // The road of the flag kPolynBit: polynomials in several variables once names are
    // declared for them, or always the main variable alone (every other name a coefficient),
    // as the one-variable operations need.
    enum class PolynRoad { ByDeclaredNames, MainVariable };
    void EvalInfixExprNoOutput(const std::string &e, std::string &v, int32_t flags,
                               PolynRoad road = PolynRoad::ByDeclaredNames);
    void EvalInfixExpression(const std::string &e, std::string &v);
    void replaceInExpression(const std::string &from, const std::string &to);
    static void replaceAll(std::string &subject, const std::string &from, const std::string &to);
    static std::string charToString(char c);

    // ---- normalisation (expr/normalisation.cpp) ----
    std::string &prepareExpression();
    std::string &preparePolynExpression();
    std::string fixDecimalPoints(const std::string &text);
    std::string expandFactorialSums(const std::string &text);
    // fixDecimalPoints, then expandFactorialSums unless the first answered its message.
    std::string fixedPointsAndSums(const std::string &text);
    std::string factorialSum(int32_t n);

    // ---- tokenisers (expr/tokenisers.cpp) ----
    std::string tokenizeInfix();
    std::string tokenizeFractionInfix();
    std::string tokenizeSymbolicInfix();
    std::string tokenizePolynInfix();
    std::string tokenizeMultiPolynInfix();
    static int percentToFraction(std::string &text);
    static int countPercentSigns(const std::string &text);
    static bool isOperatorChar(char &c);
    static bool isBracketBalanced(const std::string &text);

    // ---- infix to postfix (expr/postfix_conversion.cpp) ----
    void ConvertInfixToPostfix();
    void ConvertFractionInfixToPostfix();
    void ConvertPolynInfixToPostfix();
    void ConvertMultiPolynInfixToPostfix();
    void ConvertComplexInfixToPostfix();
    std::string InsertCommaInPostfix();
    std::string InsertCommaInPolynPostfix();
    std::string InsertCommaInMultiPolynPostfix();
    static bool hasHigherPriority(const std::string &top, const std::string &incoming);
    static bool hasHigherCharPriority(char top, char incoming);
    static bool isOperandChar(char c);
    static bool isFractionOperandChar(char c);
    static bool isPolynOperandChar(char c);
    static bool isMultiPolynOperandChar(char c);
    static bool isComplexOperandChar(char c);

    // ---- postfix evaluation (expr/numeric_evaluation.cpp, expr/fraction_evaluation.cpp,
    //      expr/complex_evaluation.cpp). Slots: 0 operator, 1 right operand, 2 left operand.
    using OperandSlots = std::array<std::string, 3>;
    std::string EvalPostfixExprNoOutput(std::string postfixText);
    std::string EvalPostfixExpression(std::string postfixText);
    std::string numericBinaryOp(const OperandSlots &slots);
    std::string EvalFractionPostfixExprNoOutput(std::string postfixText);
    std::string EvalFractionPostfixExpression(std::string postfixText);
    std::string fractionBinaryOp(const OperandSlots &slots);
    // A step of real arithmetic (+ - * / ^, or a comparison ~ < > answered "1" or "0") of which
    // an operand is a fraction text (1|2) or an exact root (1|(2*sqrt(2)), the square root of a
    // fraction), or a complex number with such parts (in fraction mode any complex number): true
    // with its value in the result text, exact where a text holds it, else in decimals (noted as a
    // step that left the exact values). False for any other pair.
    bool exactTextStep(char op, const std::string &a, const std::string &b);
    // A number with an imaginary part as the arithmetic reads one: 3i, 2.5-1.41421356*i,
    // 2*sqrt(3)*i, 1|2+3|4i.
    static bool isComplexNumberText(const std::string &text);
    // Whether a step of a fraction walk or an exact text step since the last look left the exact
    // values for decimals (a quotient by a sum of roots, say); looking clears it.
    bool takeFractionApproximated() {
        const bool approximated = fractionApproximated;
        fractionApproximated = false;
        return approximated;
    }
    // The value of a text whose only letters are the imaginary unit (isComplexInfix, tools.h) in
    // the engine's mode: exact in fraction mode where a text holds it ("56|145-82|145i"), else in
    // decimals with guard digits ("0.38620690-0.56551724i").
    std::string complexValue(const std::string &text);
    std::string complexPostfixEval(std::string postfixText);
    std::string complexBinaryOp(const OperandSlots &slots);
    // A typed line in fraction mode is computed exactly first: while `piAsText` is set, the
    // script's constant pi() is the text "pi", which the exact text steps carry as a factor (the
    // sine of pi|3 is sqrt(3)/2); `piGiven` notes that it was given.
    struct ExactLine {
        bool piAsText = false;
        bool piGiven = false;
    };
    ExactLine &exactLine() { return exactLineState; }

    // ---- trigonometry (elementary/trigonometry.cpp; the doors below and the double-angle
    //      texts, expr/trig_doors.cpp) ----
    const char *cosDoubleAngleText(const char *angle);
    const char *sinDoubleAngleText(const char *angle);
    std::string &cosine(const std::string &x);
    std::string &sine(const std::string &x);
    std::string &tangent(const std::string &x);
    std::string &cotangent(const std::string &x);

    uint64_t randomState = 0x6b61766c6f726e67;  // the generator of the random bases, never reseeded

    // What the prime counts (number_theory/number_theory.h) answer for a bound they refuse.
    static constexpr int64_t kRefusedBound = -2;

    // ---- polynomials in one variable and rational functions (polynomial/): the term lists and
    //      the term tree are declared in polyn_terms.h, the operations in polynomial.h ----

    // ---- polynomials in several variables and interpolation (polynomial/): the lists and
    //      their operations are declared in multipolyn.h, interpolation in polynomial.h, the
    //      value of the expression in polynomial/multipolyn_value.h ----

    // ---- expression trees, derivatives and limits (calculus/): the trees, the derivative
    //      and the workers of diff and lim are declared in calculus.h ----

    // ---- matrices (matrix/): the matrix value and its operations are declared in matrix.h ----
    // ---- linear programs (linear_program/): the simplex method is declared in linear_program.h ----

    std::vector<uint64_t> primeTable;  // refilled by the prime sieve
    std::stringstream outStream;       // printed output of members that print as they compute

private:
    // ---- steps of the fraction walk (expr/fraction_evaluation.cpp) and complex walk
    //      (expr/complex_evaluation.cpp) ----
    std::string evaluatePowerText(const std::string &x, const std::string &y);
    std::string fractionPower(const std::string &a, const std::string &b);
    std::string fractionToFractionPower(const std::string &aw, const std::string &av, const std::string &au,
                                        const std::string &at, bool aNeg, bool bNeg);
    std::string fractionQuotient(const std::string &a, const std::string &b);
    std::string fractionRemainder(const std::string &a, const std::string &b);
    std::string walkFractionPostfix(const std::string &postfixText, bool traced);
    bool fractionApproximated = false;
    ExactLine exactLineState;
    std::string complexPower(const std::string &a, const std::string &b);

    char textBuffer[1001] = {};  // formatting buffer of the double-angle texts
    GuardLedger ledger;
    std::string result = "0";
    int32_t precision = 8;
    int32_t mode = 0;  // bit 0: fractions; 2 polyn, 4 complex, 8 cmd, 16 paint
    int32_t expand = 0;
    int32_t fix_variables = 0;
    std::string expression;
    std::string postfix;
    std::string originalExpression;
    std::string errorMessage;
};
