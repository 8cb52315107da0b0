// Small helpers shared by the engine's source files (not part of the public interface).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "BigNumber.h"
#include "engine/error_terms.h"
#include "text_helpers.h"

namespace engine {

// The exact road of a rational power x^(p/q): a q-th root (q at most this) of a power
// with at most this many digits. Beyond, the answer is the real power or stays symbolic.
constexpr uint64_t kMaxExactRootDegree = 4096;
constexpr double kMaxExactPowerDigits = 20000;
// Digits of numerator and denominator together of a fraction that sums and products of written
// powers write out.
constexpr double kMaxExactFractionDigits = 50000;
// Digits of a power by a whole exponent that is computed, a fraction's numerator and denominator
// together: larger answers take seconds to compute and would fill any terminal.
constexpr double kMaxPowerDigits = 2e6;

// Decimals that any member computes at most, whatever the precision asks: beyond, the digit
// counts alone take gigabytes. One cap, one message, for every member.
constexpr size_t kMaxPrecision = 100000;
// The precision as a count of decimals (none for a negative one); false past kMaxPrecision.
bool precisionDecimals(int32_t precision, size_t &decimals);
// The answer of `member` (its name as the user knows it) asked for more than kMaxPrecision decimals.
std::string precisionMessage(const std::string &member);

// Decimals an answer of size 10^log10Answer keeps, `decimals` being the precision's: within a
// guarded evaluation as many more as the answer has zeros after its point, so that an
// intermediate keeps significant digits, not a fixed count of decimals (1/10^19 is no zero that
// 1/(1/10^19) divides by), down to 10^-(kMaxPrecision + decimals): a smaller one keeps
// `decimals`.
size_t keptDecimals(BigNumber &engine, size_t decimals, double log10Answer);

// The zeros between the point and the first other digit of a number text whose integer part
// is zero: its decimals' count when all of them are zeros; none for other texts.
size_t leadingDecimalZeros(std::string_view text);

// The answer that compute(d) gives at d decimals, `decimals` first: within a guarded evaluation
// an answer whose first decimals are zeros is computed again with that many more, so that it
// keeps significant digits (see keptDecimals).
template <typename Compute> std::string significantAnswer(BigNumber &engine, size_t decimals, Compute compute) {
    std::string out = compute(decimals);
    // as far down as keptDecimals reaches: ln(10^(-99999)) takes its argument's digits
    const size_t most = decimals + kMaxPrecision;
    for (int rounds = 0; engine.guardLedger().open && rounds < 32 && decimals < most; rounds++) {
        const size_t zeros = leadingDecimalZeros(out);
        if (zeros == 0) break;
        const size_t before = decimals;
        decimals = std::min(decimals + zeros, most);  // all zeros: twice the decimals, until a digit shows
        const bool allZeros = zeros == before;
        out = compute(decimals);
        if (!allZeros) break;
    }
    return out;
}

// A number text of value zero, written as an integer, a decimal or a fraction ("0", "-0",
// "0.00", "0|3"); a fraction needs digits on both sides of its bar and a denominator that is
// not zero. Other texts are not zero.
bool isZeroValue(std::string_view t);

// Special words of the number text: Inf, NaN and the infinity sign, with or without a
// sign, and "undefined".
bool isSpecialWord(std::string_view t);
// Inf, NaN or the infinity sign, with or without a sign.
bool isInfinityOrNaN(std::string_view t);
// The value of a function of one argument at a special word: `atInfinity` at Inf or the
// infinity sign (with "+" or no sign), `atMinusInfinity` at those with "-", NaN at NaN and at
// undefined. False, writing nothing, for any other argument.
bool valueAtNonFinite(std::string_view x, const char *atInfinity, const char *atMinusInfinity, std::string &value);

// Compares two unsigned real-number texts (digits with at most one point) by value.
int compareMagnitude(std::string_view a, std::string_view b);

// The text cut into terms at every '+' and '-' after its first character that stands
// outside parentheses; a "+" is put in front when the text has no sign. Every term keeps
// its sign character.
std::vector<std::string> splitTerms(const std::string &text);

// Digits of an unsigned real text without its point (the number of decimals it had goes
// to `decimals`), leading zeros removed but one.
std::string scaledDigits(const std::string &unsignedReal, size_t &decimals);

// log10 of the magnitude of a real-number text, roughly (a sign and a point allowed); minus
// infinity for zero, NaN for any other text.
double log10Magnitude(std::string_view text);

// An error `carried` into a step (log10, as GuardLedger::ErrorTerm) carried through the terms the
// ledger noted from its `from`-th on (carriedError, term by term in their order); NaN, unmeasured,
// when more were noted than the ledger keeps. Inline: the walk bounds every step by it.
inline double carriedThrough(const BigNumber::GuardLedger &ledger, uint64_t from, double carried) {
    using Ledger = BigNumber::GuardLedger;
    if (ledger.termCount - from > Ledger::kKeptTerms) return std::numeric_limits<double>::quiet_NaN();
    for (uint64_t n = from; n < ledger.termCount; n++) {
        const Ledger::ErrorTerm &term = ledger.terms[n % Ledger::kKeptTerms];
        carried = carriedError(carried, term.factorDigits, term.rounded);
    }
    return carried;
}

// An operation that a guarded evaluation may call, as the guard digits account for it
// (BigNumber::GuardLedger). Operations run within one another; only the outermost one is an
// operation of the evaluation. When it ends it notes whether its answer carries a rounding;
// when it `counts` (an earlier operation rounded, so its operands may carry an error), it also
// notes how much it may magnify that error, by its row of the error terms (error_terms.h), read
// from its operands as they came in and from the engine's result as it leaves. A factor the row
// cannot measure leaves the evaluation's digits undecided by the bound. It also notes its own error
// term (GuardLedger::terms), from which a stack walk bounds each value it makes.
class Operation {
public:
    explicit Operation(BigNumber &engine, Step step = Step::Sum, std::string_view a = {}, std::string_view b = {})
        : engine(engine), ledger(engine.guardLedger()), outermost(ledger.depth++ == 0),
          roundingsBefore(ledger.roundings), cutNotesBefore(ledger.cutNotes),
          cutPointOpenBefore(ledger.cutPointOpen), step(step) {
        if (outermost) ledger.answerBounded = false;  // what it answers is no longer the walk's answer
        if (!counts()) return;
        first = measureOf(a);
        second = measureOf(b);
    }
    ~Operation() {
        ledger.depth--;
        if (!outermost || !ledger.open) return;
        const bool rounded = ledger.roundings > roundingsBefore;
        if (rounded) ledger.roundedOperations++;
        if (ledger.cutNotes == cutNotesBefore) {
            ledger.cutAnswer.clear();  // its answer is no cut constant
            // A constant computed on is rounded with the rest: whether it was cut no longer
            // matters (exp(29)*ln(2) is decided by its bound).
            if (cutPointOpenBefore && ledger.cutPointOpen) ledger.floorOpen = ledger.cutPointOpen = false;
        }
        double digits = std::nan("");
        if (counts()) {
            digits = noted;
            if (!hasNoted) {
                const Measure answer = readsAnswer(step) ? measureOf(engine.getResult()) : Measure{};
                digits = magnification(step, first, second, answer);
            }
            if (std::isnan(digits) || digits >= kMagnifiedDigitsCap) {
                ledger.unmeasured = true;
                digits = std::nan("");
            } else if (digits > 0) {
                ledger.magnifiedDigits += digits;
            }
        }
        ledger.noteTerm(digits, rounded);
    }
    bool counts() const { return outermost && ledger.open && roundingsBefore > 0; }
    // The operands again, once an operand given as an expression has its value.
    void measure(std::string_view a, std::string_view b) {
        if (!counts()) return;
        first = measureOf(a);
        second = measureOf(b);
    }
    // log10 of the factor, where the operation measured it itself (a step on complex values,
    // which the rows cannot read), in place of its row.
    void magnifies(double log10Factor) {
        noted = log10Factor;
        hasNoted = true;
    }
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

private:
    // Past this the evaluation could not be decided at any precision the engine computes to.
    static constexpr double kMagnifiedDigitsCap = 1e7;
    BigNumber &engine;
    BigNumber::GuardLedger &ledger;
    bool outermost;
    uint64_t roundingsBefore, cutNotesBefore;
    bool cutPointOpenBefore;
    Step step;
    Measure first, second;
    double noted = 0;
    bool hasNoted = false;
};

}  // namespace engine
