// Guard digits of a typed line. A line in numerical mode computes every intermediate value with
// more decimals than the precision and rounds its answer once, to the precision: the precision is
// what the line shows, not what each of its steps keeps. The steps note in the engine's ledger
// (BigNumber::GuardLedger) where they rounded and how much they may have magnified an error
// they were handed; from that the line knows a bound of the error its answer carries, and runs
// again with more guard digits while the bound leaves a shown digit open.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class BigNumber;

// Decimals past the precision that a line computes with on its first run.
constexpr size_t kFirstGuardDigits = 10;

// Runs `road` (it computes the line's answer into its argument and says whether it could) with
// the engine's precision raised by guard digits, and writes into `shown` the answer as the
// line shows it:
// - a line none of whose steps rounded (sums, products and integer powers of the numbers typed)
//   shows its answer whole, less the zeros past the precision's decimals that only the guard
//   digits wrote (the square root of 4 is 2.00000000 at precision 8);
// - any other line shows each number of its answer that has more decimals than the precision
//   rounded half up to the precision's decimals, each of them right;
// - a line that set the precision or the mode shows its answer as it was computed.
// When it returns the precision is as before, unless the line set it. False, with nothing
// shown, when the road fails on its first run.
bool answerWithGuardDigits(BigNumber &engine, const std::function<bool(std::string &answer)> &road,
                           std::string &shown);

// The answer text of an exact line as it is shown at `decimals`: each number keeps its digits,
// less the trailing zeros past `decimals` decimals.
std::string withoutGuardZeros(const std::string &text, size_t decimals);

// The answer text of a line that rounded, as it is shown at `decimals`: each number with more
// decimals is rounded half up to `decimals`. Its value is known within 10^errorDigits units of
// the `workDecimals`-th decimal; false when a value within that error would be shown otherwise.
// A negative infinity as errorDigits rounds the text as it stands.
bool roundedOnce(const std::string &text, size_t decimals, size_t workDecimals, double errorDigits,
                 std::string &shown);
