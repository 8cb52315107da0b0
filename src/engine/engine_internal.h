// Small helpers shared by the engine's source files (not part of the public interface).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "BigNumber.h"
#include "text_helpers.h"

namespace engine {

// The exact road of a rational power x^(p/q): a q-th root (q at most this) of a power
// with at most this many digits. Beyond, the answer is the real power or stays symbolic.
constexpr uint64_t kMaxExactRootDegree = 4096;
constexpr double kMaxExactPowerDigits = 20000;
// Digits of numerator and denominator together of a fraction that a power writes out.
constexpr double kMaxExactFractionDigits = 50000;

inline bool startsWith(std::string_view t, char c) { return !t.empty() && t[0] == c; }
inline bool isNegative(std::string_view t) { return startsWith(t, '-'); }

// Decimals that any member computes at most, whatever the precision asks: beyond, the digit
// counts alone take gigabytes. One cap, one message, for every member.
constexpr size_t kMaxPrecision = 100000;
// The precision as a count of decimals (none for a negative one); false past kMaxPrecision.
bool precisionDecimals(int32_t precision, size_t &decimals);
// The answer of `member` (its name as the user knows it) asked for more than kMaxPrecision decimals.
std::string precisionMessage(const std::string &member);

// The text without one leading '+' or '-'.
inline std::string_view unsignedPart(std::string_view t) {
    return !t.empty() && (t[0] == '+' || t[0] == '-') ? t.substr(1) : t;
}

// A signed or unsigned text of digits only, at least one of them.
inline bool isIntegerText(std::string_view t) {
    std::string_view u = unsignedPart(t);
    return !u.empty() && allDigits(u);
}

// An integer text whose value is zero ("0", "-00", "+0").
inline bool isZeroInteger(std::string_view t) {
    std::string_view u = unsignedPart(t);
    return !u.empty() && u.find_first_not_of('0') == std::string_view::npos;
}

// A number text of value zero, written as an integer, a decimal or a fraction ("0", "-0",
// "0.00", "0|3"); a fraction needs digits on both sides of its bar and a denominator that is
// not zero. Other texts are not zero.
bool isZeroValue(std::string_view t);

// Special words of the number text: Inf, NaN and the infinity sign, with or without a
// sign, and "undefined".
bool isSpecialWord(std::string_view t);

// Compares two unsigned real-number texts (digits with at most one point) by value.
int compareMagnitude(std::string_view a, std::string_view b);

// The text cut into terms at every '+' and '-' after its first character that stands
// outside parentheses; a "+" is put in front when the text has no sign. Every term keeps
// its sign character.
std::vector<std::string> splitTerms(const std::string &text);

// Digits of an unsigned real text without its point (the number of decimals it had goes
// to `decimals`), leading zeros removed but one.
std::string scaledDigits(const std::string &unsignedReal, size_t &decimals);

// Keeps the characters up to and including the point and `places` more.
std::string cutDecimals(const std::string &text, size_t places);

// log10 of the magnitude of a real-number text, roughly (a sign and a point allowed); minus
// infinity for zero, NaN for any other text.
double log10Magnitude(std::string_view text);

// An operation that a typed line may call, as the guard digits account for it (BigNumber::
// GuardLedger). Operations run within one another; only the outermost one is an operation of
// the line. When it ends it notes whether its answer carries a rounding; when it `counts` (an
// earlier operation of the line rounded, so its operands may carry an error), it also notes
// how much it may magnify that error: log10 of the factor, given by `magnifies`. Factors below
// one, NaN and infinities are not noted.
class Operation {
public:
    explicit Operation(BigNumber &engine)
        : ledger(engine.guardLedger()), outermost(ledger.depth++ == 0), roundingsBefore(ledger.roundings) {}
    ~Operation() {
        ledger.depth--;
        if (!outermost || !ledger.open) return;
        if (ledger.roundings > roundingsBefore) ledger.roundedOperations++;
        if (counts() && digits > 0 && digits < kMagnifiedDigitsCap) ledger.magnifiedDigits += digits;
    }
    bool counts() const { return outermost && ledger.open && roundingsBefore > 0; }
    void magnifies(double log10Factor) { digits = log10Factor; }
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

private:
    // Past this the line could not be decided at any precision the engine computes to.
    static constexpr double kMagnifiedDigitsCap = 1e7;
    BigNumber::GuardLedger &ledger;
    bool outermost;
    uint64_t roundingsBefore;
    double digits = 0;
};

// log10 of the magnifications of the arithmetic, from the operand texts. An operand written as
// an integer carries no error (the steps that round answer decimals), so only the others count.
double productMagnification(std::string_view a, std::string_view b);
double quotientMagnification(std::string_view dividend, std::string_view divisor);
double powerMagnification(std::string_view base, std::string_view exponent);
double rootMagnification(std::string_view radicand, double degree);

}  // namespace engine
