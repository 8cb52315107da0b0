// The arithmetic engine: operations on decimal number texts, run on one BigNumber object.
//
// Numbers travel as text ("12", "-0.50", "3|4", "Inf", "2*x"). An operation that produces a
// number writes it into the engine's `result` and returns a reference to it; the reference is
// valid only until the next operation on the same engine, so callers copy it at once. Failures
// are answers too: special words and message texts come back through the same channel.
//
// The object holds the settings, the working texts, the ledger of the guard digits and the
// evaluator's state. The operations are free functions taking the engine first, each declared in
// the public header of the folder of src/ that implements it (src/<folder>/include/<folder>/).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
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
        bool floorOpen = false;         // a floor taken of a quotient within its bound of an integer
        bool cutPointOpen = false;      // floorOpen stands only for a cut constant's point (e at 1,
                                        // ln 2 at 2): open while that answer is the last one of the
                                        // outermost operations, as cutAnswer is
        bool settleOpen = false;        // the last run, far past the precision: a comparison's
                                        // difference within its bound of zero is zero
        bool settledDifference = false; // and one was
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
        // A floor, a pole or a difference left open by the bound: no later step closes it.
        void openFloor() {
            floorOpen = true;
            cutPointOpen = false;
        }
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

    // ---- the evaluator's state (expr/) ----
    // Whether a step of a fraction walk or an exact text step since the last look left the exact
    // values for decimals (a quotient by a sum of roots, say); looking clears it.
    bool takeFractionApproximated() {
        const bool approximated = fractionApproximated;
        fractionApproximated = false;
        return approximated;
    }
    void noteFractionApproximated() { fractionApproximated = true; }
    // A typed line in fraction mode is computed exactly first: while `piAsText` is set, the
    // script's constant pi() is the text "pi", which the exact text steps carry as a factor (the
    // sine of pi|3 is sqrt(3)/2); `piGiven` notes that it was given.
    struct ExactLine {
        bool piAsText = false;
        bool piGiven = false;
        bool numerical = false;  // the run decides a line of the numerical mode, whose '%' takes integers only
        bool refused = false;    // an exact road found an operand of '%' that is no integer: no value
    };
    ExactLine &exactLine() { return exactLineState; }
    char textBuffer[1001] = {};  // formatting buffer of the double-angle texts

    uint64_t randomState = 0x6b61766c6f726e67;  // the generator of the random bases, never reseeded

    // What the prime counts (number_theory/number_theory.h) answer for a bound they refuse.
    static constexpr int64_t kRefusedBound = -2;

    std::vector<uint64_t> primeTable;  // refilled by the prime sieve
    // Empties the prime table for the one a line is about to make; the table the line found is
    // kept aside (once a line), so that a line that does not end leaves it as it was.
    void setAsidePrimeTable() {
        if (!primeTableSetAside) {
            primeTableOfLine = std::move(primeTable);
            primeTableSetAside = true;
        }
        primeTable = std::vector<uint64_t>();
    }
    // At a line's end: a line that ended keeps the table it made; one that did not gets back
    // the table it found.
    void endPrimeTableOfLine(bool ended) noexcept {
        if (primeTableSetAside && !ended) primeTable = std::move(primeTableOfLine);
        primeTableOfLine = std::vector<uint64_t>();
        primeTableSetAside = false;
    }
    std::stringstream outStream;       // printed output of operations that print as they compute

private:
    std::vector<uint64_t> primeTableOfLine;
    bool primeTableSetAside = false;
    bool fractionApproximated = false;
    ExactLine exactLineState;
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
