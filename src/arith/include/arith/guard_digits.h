// Guard digits: the door every evaluation in numerical mode passes. An evaluation computes every
// intermediate value with more decimals than the precision and rounds its answer once, to the
// precision: the precision is what the answer shows, not what each of its steps keeps. The
// steps note in the engine's ledger (BigNumber::GuardLedger) where they rounded and how much they
// may have magnified an error they were handed (their rows in engine/error_terms.h); from that
// the evaluation knows a bound of the error its answer carries (the evaluator's stack walk, a
// bound for each of its values), and runs again with more guard digits while the bound leaves a
// shown digit open.
//
// The door is EvalInfixExprNoOutput (polynomial/infix_door.h) for an infix text (its numerical
// road is guarded whenever no evaluation is under way on the engine), and valueWithGuardDigits
// below for any other road (a typed line's script attempt, a command's computation over several
// values): the road is run at the raised precision, and every number of the text it answers is
// rounded once. Within a guarded run every evaluation is a step of that run, computed at its
// precision.
//
// What an evaluation shows:
// - one none of whose steps rounded or divided (sums, products and integer powers of the numbers
//   typed) shows its answer whole, less the zeros past the precision's decimals that only the
//   guard digits wrote;
// - one whose quotients and roots all ended exactly shows each number of its answer rounded half
//   up to the precision's decimals, as it stands (1/16 is 0.1 at precision 1, the square root of
//   4 is 2.00000000 at precision 8);
// - any other shows each number of its answer that has more decimals than the precision
//   rounded half up to the precision's decimals, each of them right: decided by the bound, or,
//   for a value on a rounding boundary, by its exact value where it is rational, or, where a
//   step's magnification cannot be measured (a complex or symbolic operand, a factor past any
//   bound), by two runs with different guard digits that agree;
// - one that set the precision or the mode shows its answer as it was computed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "BigNumber.h"

// Decimals past the precision that an evaluation computes with on its first run.
constexpr size_t kFirstGuardDigits = 10;
// Runs of an evaluation at most: the guard digits grow at least twofold from run to run.
constexpr int kMaxGuardedRuns = 6;
// A value known to this many digits past the precision to lie on a rounding boundary is a tie;
// a comparison's difference known so near zero is zero.
constexpr size_t kTieDigits = 100;

// Whether an evaluation computes with guard digits in the engine's mode: with decimals, not
// with the exact fractions.
bool guardDigitsApply(const BigNumber &engine);

// The exact value of what a guarded evaluation computes, asked for only when its answer is left
// on a rounding boundary: the caller knows it (a quotient of two numbers is its fraction) or
// knows a road to it (the evaluator's fraction road: ExactOfInfixText).
class ExactValue {
  public:
    // The value as a number or a fraction n|d; false when it is not known to be one.
    virtual bool fraction(BigNumber &engine, std::string &value) const = 0;

  protected:
    ~ExactValue() = default;
};

// A value written as a number or a fraction n|d.
class ExactNumber final : public ExactValue {
  public:
    explicit ExactNumber(const std::string &text) : text(text) {}
    bool fraction(BigNumber &engine, std::string &value) const override;

  private:
    const std::string &text;
};

// The value of an infix text, as exactFraction gives it (the evaluator's: src/expr).
class ExactOfInfixText final : public ExactValue {
  public:
    explicit ExactOfInfixText(const std::string &text) : text(text) {}
    bool fraction(BigNumber &engine, std::string &value) const override;

  private:
    const std::string &text;
};

// How a guarded evaluation ended: its road failed on the first run, or its last answer is shown
// as the road left it, or `shown` is shown.
struct GuardedAnswer {
    enum Kind { Failed, AsComputed, Shown } kind = Failed;
    std::string shown;
};

// The runs of one evaluation. While a run is open the precision is raised and the ledger open;
// the precision is put back (unless the evaluation set it) when the run closes or the runs end,
// however they end. The run of an evaluation that computes exactly, the most usual one, costs a
// few stores: its steps are inline.
class GuardedRuns {
  public:
    // The answer is written into `answer` as the runs end; `exactValueOf` as answerWithGuardDigits.
    GuardedRuns(BigNumber &engine, GuardedAnswer &answer, const ExactValue *exactValueOf = nullptr);
    ~GuardedRuns() { restore(); }
    GuardedRuns(const GuardedRuns &) = delete;
    GuardedRuns &operator=(const GuardedRuns &) = delete;
    // Opens the next run; false when the evaluation is answered or no run is left.
    bool open() {
        if (done) return false;
        runs++;
        if (plain) return true;
        BigNumber::GuardLedger &ledger = engine.guardLedger();
        engine.setPrecision(int32_t(work = decimals + guard));
        precisionSets = ledger.precisionSets;
        modeSets = ledger.modeSets;
        ledger.open = true;
        ledger.unmeasured = false;
        ledger.floorOpen = false;
        ledger.cutPointOpen = false;
        // Two values exactly equal that no exact road knows (ln 2 + ln 3 and ln 6) differ by their
        // cuts at every run: on the last, far past the precision, such a difference is none.
        ledger.settleOpen = lastRunSettles;
        ledger.settledDifference = false;
        ledger.cutAnswer.clear();
        ledger.depth = 0;
        ledger.roundings = 0;
        ledger.roundedOperations = 0;
        ledger.shownToPrecision = 0;
        ledger.magnifiedDigits = 0;
        ledger.answerBounded = false;
        running = true;
        return true;
    }
    // Closes the run with the road's answer text (none when the road failed).
    void close(const std::string *answer) {
        const BigNumber::GuardLedger &ledger = engine.guardLedger();
        const bool exactAsItStands = answer != nullptr && running && ledger.roundings == 0 &&
                                     !settingsChanged() && answer->find('.') == std::string::npos &&
                                     !isSignedZeroStart(*answer);
        if (!exactAsItStands) return closeOtherwise(answer);
        restore();
        done = true;
        result.kind = GuardedAnswer::AsComputed;
    }

  private:
    // "-0..." or "+0...": perhaps a zero with a sign, which is shown without it.
    static bool isSignedZeroStart(const std::string &t) {
        return t.size() > 1 && (t[0] == '-' || t[0] == '+') && t[1] == '0';
    }
    BigNumber &engine;
    int32_t precision;
    size_t decimals = 0, guard = 0, work = 0;
    int runs = 0;
    bool running = false, done = false, plain = false;
    bool lastRunSettles = false; // the next run is the last, with kTieDigits past the precision
    uint64_t precisionSets = 0, modeSets = 0; // the ledger's counts when the run opened
    GuardedAnswer &result; // its text holds the answer of an earlier run, rounded plainly, meanwhile
    bool haveFallback = false;
    bool fallbackFloorOpen = false; // the earlier answer stands on a floor no run decided
    std::string firstShown; // the first run's answer rounded plainly
    const ExactValue *exactValueOf;
    // Refused: the exact road found no value (an integer quotient of a value that is no integer)
    enum class Exact { Untried, Known, None, Refused } exact = Exact::Untried;
    std::string exactValue; // the exact value as a fraction, once asked for
    void restore() {
        if (!running) return;
        running = false;
        BigNumber::GuardLedger &ledger = engine.guardLedger();
        ledger.open = false;
        ledger.settleOpen = false;
        if (ledger.precisionSets == precisionSets) engine.setPrecision(precision);
    }
    // Whether the evaluation set the precision or the mode.
    bool settingsChanged() const {
        const BigNumber::GuardLedger &ledger = engine.guardLedger();
        return ledger.precisionSets != precisionSets || ledger.modeSets != modeSets;
    }
    void closeOtherwise(const std::string *answer);
    // Whether the answer's exact value is known, asked of exactValueOf once for all the runs.
    bool exactValueKnown();
};

// Runs `road` with guard digits: road() computes the answer and returns a pointer to its text,
// which stays valid until it runs again (null when it could not answer). `exactValueOf`, when
// given, gives the exact value of the answer: a value left on a rounding boundary is decided by
// it.
template <typename Road>
void answerWithGuardDigits(BigNumber &engine, Road &&road, GuardedAnswer &answer,
                           const ExactValue *exactValueOf = nullptr) {
    GuardedRuns runs(engine, answer, exactValueOf);
    while (runs.open()) runs.close(road());
}

// The value that `compute` gives (a text), computed with guard digits where they apply, as it
// is shown.
template <typename Compute>
std::string valueWithGuardDigits(BigNumber &engine, Compute &&compute,
                                 const ExactValue *exactValueOf = nullptr) {
    if (!guardDigitsApply(engine)) return compute();
    std::string value;
    GuardedAnswer answer;
    answerWithGuardDigits(
        engine,
        [&]() -> const std::string * {
            value = compute();
            return &value;
        },
        answer, exactValueOf);
    return answer.kind == GuardedAnswer::Shown ? std::move(answer.shown) : value;
}

// The answer text of an exact evaluation as it is shown at `decimals`: each number keeps its digits,
// less the trailing zeros past `decimals` decimals. False, with nothing written, when no
// number has such zeros.
bool withoutGuardZeros(const std::string &text, size_t decimals, std::string &shown);

// A lone zero with a sign ("-0", "-0.00") as it is shown: without its sign; false for other texts.
bool withoutSignOfZero(std::string &text);

// The answer text of an evaluation that rounded, as it is shown at `decimals`: each number with more
// decimals is rounded half up to `decimals`. Its value is known within 10^errorDigits units of
// the `workDecimals`-th decimal; false when a value within that error would be shown otherwise.
// A negative infinity as errorDigits rounds the text as it stands.
bool roundedOnce(const std::string &text, size_t decimals, size_t workDecimals, double errorDigits,
                 std::string &shown);

// The ledger's bound of the error of every value the open run has computed so far: log10 of it
// in units of the last working decimal. False when no bound is measured.
bool ledgerErrorDigits(const BigNumber::GuardLedger &ledger, double &digits);

// An exact value (a number or a fraction n|d) as an evaluation at the engine's precision shows it:
// an integer as it is where `computed` (what the road answered) is one too, else rounded half up
// to the precision's decimals. False for any other text.
bool shownExactly(const BigNumber &engine, const std::string &exactValue, const std::string &computed,
                  std::string &shown);

// Whether a text is a number or a fraction n|d (a sign in front or not), its own exact value.
bool isExactValueText(const std::string &text);
// The exact value of an infix text: the text itself when it is a number or a fraction n|d, else its
// fraction road's answer, when none of its steps rounded and it is a number or a fraction n|d.
// False otherwise. The evaluator's (src/expr).
bool exactFraction(BigNumber &engine, const std::string &text, std::string &value);
// The exact value rounded half up (away from zero) to `decimals`, when it lies within
// 10^errorDigits units of the `workDecimals`-th decimal of the number `computed` (`computed`
// itself where it is that value, written with no more decimals): the decision on a rounding
// boundary. False otherwise.
bool exactlyRounded(const std::string &exactValue, const std::string &computed, size_t decimals, size_t workDecimals,
                    double errorDigits, std::string &shown);
