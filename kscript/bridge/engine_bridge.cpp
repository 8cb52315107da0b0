#include "bridge/engine_bridge.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "bridge/bridge_texts.h"
#include "bridge/engine_room.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "tools.h"

namespace {

// How long an answer may be for operands of a and b characters.
enum class AnswerSize : uint8_t { NONE, LONGER, SUM, SUM_AND_PRECISION };

// Refuses the call when the engine's work on a and b does not fit beside the machine's memory.
void make_room(BigNumber *engine, EngineWork work, AnswerSize answer, const char *a, const char *b) {
    const size_t la = length_or_zero(a);
    const size_t lb = length_or_zero(b);
    size_t digits = 0;
    if (answer == AnswerSize::LONGER) digits = std::max(la, lb) + 1;
    if (answer == AnswerSize::SUM || answer == AnswerSize::SUM_AND_PRECISION) digits = la + lb + 2;
    if (answer == AnswerSize::SUM_AND_PRECISION) digits += static_cast<size_t>(std::max(engine->getPrecision(), 0));
    engine_room(work, la + lb, digits);
}

// An integer, decimal or fraction text: the values the fraction arithmetic computes exactly.
bool isPlainRational(const char *text) {
    const std::string t = text_or_zero(text);
    return isRealNumber(t) || isFraction(t);
}

// The step of the exact texts, and whether it rounded to decimals: the steps of exact roots
// stop at a size, past which they write the value in decimals. The note of a rounded step
// stays the one before it, for the caller to add to.
struct ExactStep {
    bool stepped = false, rounded = false;
};
ExactStep exactStepNoted(BigNumber &engine, char op, const std::string &a, const std::string &b) {
    const bool before = engine.takeFractionApproximated();
    ExactStep step;
    step.stepped = exactTextStep(engine, op, a, b);
    step.rounded = engine.takeFractionApproximated();
    if (before) engine.noteFractionApproximated();
    return step;
}

// Decimal member, or the fraction member on the fractions of the inputs. A fraction's parts are
// products of the operands' parts. A fraction text or an exact root (the square root of 1|8 is
// 1|(2*sqrt(2))) is computed on as the value it is, never as a text of terms.
const char *call_by_mode(BigNumber *engine, char op, EngineMember decimal, EngineMember fraction, const char *a,
                         const char *b, EngineWork decimalWork, AnswerSize decimalAnswer, bool alwaysFraction = false) {
    const bool decimals = !alwaysFraction && (engine->getMode() & kFractionBit) == 0;
    if (decimals) make_room(engine, decimalWork, decimalAnswer, a, b);
    else make_room(engine, EngineWork::FRACTION, AnswerSize::SUM, a, b);
    if (a != nullptr && b != nullptr) {
        // 1/0+1 is Inf, as a line of the engine answers it, not the formula Inf+1
        std::string special = nonFiniteStep(std::string(1, op), a, b);
        if (!special.empty()) return (engine->getResult() = std::move(special)).c_str();
        // In fraction mode rationals past the exact texts' reach are the fraction arithmetic's:
        // (1|3)^36000 * (1|3)^9000 was 0.0000000000000000.
        const ExactStep step = exactStepNoted(*engine, op, a, b);
        const bool exactInstead =
            step.stepped && step.rounded && !decimals && isPlainRational(a) && isPlainRational(b);
        // (a step that left a root of a sum to the decimals notes so without stepping)
        if (step.rounded && !exactInstead) engine->noteFractionApproximated();
        if (step.stepped && !exactInstead) return engine->getResult().c_str();
    }
    if (decimals) return call_member(engine, decimal, a, b);
    std::string left = decimal_to_fraction(*engine, text_or_zero(a));
    std::string right = decimal_to_fraction(*engine, text_or_zero(b));
    return fraction(*engine, left, right).c_str();
}

// A member whose work is of one kind in every mode.
const char *call_checked(BigNumber *engine, EngineMember member, EngineWork work, AnswerSize answer, const char *a,
                         const char *b) {
    make_room(engine, work, answer, a, b);
    return call_member(engine, member, a, b);
}

} // namespace

const char *calc_bridge_factorial(BigNumber *engine, const char *x, const char *y) {
    return call_checked(engine, &falling_factorial, EngineWork::PRODUCT, AnswerSize::SUM, x, y);
}

int calc_bridge_setmode(BigNumber *engine, int mode) {
    if (engine != nullptr) engine->setMode(mode);
    return mode;
}

bool calc_bridge_equal(BigNumber *engine, const char *a, const char *b) {
    if (a == nullptr || b == nullptr) return false;
    make_room(engine, EngineWork::LINEAR, AnswerSize::NONE, a, b);
    return isEqualTo(*engine, std::string(a), std::string(b));
}

namespace {

// A zero has no sign to order by: the engine's order keeps the minus of -0 (its sum with the
// negated text is -0 again), so that (0-1)*0.0, which is -0.0, was below 0 and not equal to it.
std::string unsigned_zero(const char *text) {
    std::string t = text_or_zero(text);
    if (!t.empty() && t[0] == '-' && engine::isZeroValue(t)) t.erase(0, 1);
    return t;
}

} // namespace

int calc_bridge_less(BigNumber *engine, const char *a, const char *b) {
    make_room(engine, EngineWork::LINEAR, AnswerSize::NONE, a, b);
    const std::string x = unsigned_zero(a), y = unsigned_zero(b);
    // -Inf is below every number and Inf above it, and NaN has no order: the engine's order of
    // the texts had -Inf below itself and NaN above 2.
    if (engine::isSpecialWord(x) || engine::isSpecialWord(y)) return nonFiniteComparison("<", x, y) == "1" ? 1 : 0;
    // Rationals with a fraction among them by the sign of their exact difference, at every size:
    // the exact texts' step stops at a size ((1|2)^100000 was not below 1|3).
    if ((isFraction(x) || isFraction(y)) && isPlainRational(x.c_str()) && isPlainRational(y.c_str()))
        return isFractionLess(*engine, isFraction(x) ? x : decimal_to_fraction(*engine, x),
                              isFraction(y) ? y : decimal_to_fraction(*engine, y))
                   ? 1
                   : 0;
    // A fraction text or an exact root (sqrt(2), pi|3) is compared as the value it is.
    if (exactTextStep(*engine, '<', x, y)) return engine->getResult() == "1" ? 1 : 0;
    // In a guarded run whose steps rounded, the comparison is the engine's step, which notes a
    // difference within the run's error of zero: the exact value decides ((1/3)*3 < 1 is false).
    const BigNumber::GuardLedger &ledger = engine->guardLedger();
    if (ledger.open && ledger.roundings > 0 && isRealNumber(x) && isRealNumber(y))
        return lessThanText(*engine, x, y) == "1" ? 1 : 0;
    return isLessThan(*engine, x, y) ? 1 : 0;
}

namespace {

// '%' or '@' of exact values in fraction mode (128 mod 32|9 is 0), as the fraction walk takes
// them; false for any other operands, which the integer members answer.
bool fractionStep(BigNumber *engine, std::string (*step)(BigNumber &, const std::string &, const std::string &),
                  const char *a, const char *b) {
    if (engine == nullptr || a == nullptr || b == nullptr || (engine->getMode() & kFractionBit) == 0) return false;
    std::string x = a, y = b;
    if (x.find('|') == std::string::npos && y.find('|') == std::string::npos) return false;
    for (std::string *t : {&x, &y}) {
        if (isRealNumber(*t)) *t = decimal_to_fraction(*engine, *t);
        else if (!isFraction(*t)) return false;
    }
    make_room(engine, EngineWork::FRACTION, AnswerSize::SUM, a, b);
    engine->getResult() = step(*engine, x, y);
    return true;
}

} // namespace

const char *calc_bridge_intdiv(BigNumber *engine, const char *a, const char *b) {
    if (fractionStep(engine, &fractionQuotient, a, b)) return engine->getResult().c_str();
    return call_checked(engine, &quotient_operator, EngineWork::PRODUCT, AnswerSize::LONGER, a, b);
}

const char *calc_bridge_mod(BigNumber *engine, const char *a, const char *b) {
    if (fractionStep(engine, &fractionRemainder, a, b)) return engine->getResult().c_str();
    return call_checked(engine, &int_remainder, EngineWork::PRODUCT, AnswerSize::LONGER, a, b);
}

namespace {

// A fraction to a whole power, exact as the line computes it in fraction mode; false for other
// operands. A power past the powers' digits is their refusal, not the exact step's rounding
// ("1|3" ^ 2500000 was 0.00000000).
bool wholePowerOfFraction(BigNumber &engine, const std::string &base, const std::string &exponent) {
    if (base.find('|') == std::string::npos || !isFraction(base) || !engine::isIntegerText(exponent)) return false;
    int64_t k = 0;
    if (!checkedInt64(exponent, -999999999999999999, 999999999999999999, k)) return false;
    const std::string_view magnitude = engine::unsignedPart(base);
    const size_t bar = magnitude.find('|');
    std::string num(magnitude.substr(0, bar)), den(magnitude.substr(bar + 1));
    if (engine::isZeroInteger(num) || engine::isZeroInteger(den)) return false;
    const uint64_t n = k < 0 ? uint64_t(0) - uint64_t(k) : uint64_t(k);
    // its digits from the parts' magnitudes: "1|3" ^ 1400000 has 668,000, not the 2.8 million
    // that the length of its text gave, which left it rounded to 0.00000000
    const double digits = double(n) * (engine::log10Magnitude(num) + engine::log10Magnitude(den)) + 2;
    if (digits > engine::kMaxPowerDigits) {
        engine.getResult() = "Warning> n is too big.";
        return true;
    }
    if (k < 0) std::swap(num, den);
    std::string kept = engine.getResult();
    std::string r = fr_power(engine, num + "|" + den, int64_t(n));
    if (isMessageText(r)) {
        engine.getResult() = std::move(kept);
        return false;
    }
    if (engine::isNegative(base) && n % 2 == 1) r.insert(0, 1, '-');
    engine.getResult() = std::move(r);
    return true;
}

} // namespace

const char *calc_bridge_circumflex(BigNumber *engine, const char *a, const char *b) {
    // A power may be far longer than its operands, but the engine refuses one of more than two
    // million digits ("n is too big"): its work stays some tens of megabytes within the estimate.
    // An exact root to a power stays exact (sqrt(2)^2 is 2).
    if (a != nullptr && b != nullptr) {
        // (1/0)^2 is Inf, as a line of the engine answers it, not the formula Inf*Inf; 1 to any
        // power is 1
        if (std::string special = std::string_view(a) == "1" ? "" : nonFiniteStep("^", a, b); !special.empty())
            return (engine->getResult() = std::move(special)).c_str();
        // In fraction mode a decimal is the fraction it writes, as in the other steps: 0.3^(-3)
        // is 1000|27, not the decimal a real power rounds.
        std::string base = a, exponent = b;
        if (engine->getMode() & kFractionBit) {
            for (std::string *t : {&base, &exponent})
                if (t->find('.') != std::string::npos && isRealNumber(*t)) *t = decimal_to_fraction(*engine, *t);
            // So is an integer powered by a negative exponent: 3^(-3) is 1|27, not 0.03703704,
            // and 10^(-20) not 0.00000000.
            if (engine::isIntegerText(base) && !engine::isZeroInteger(base) && isRealNumber(exponent) &&
                engine::isNegative(exponent))
                base = decimal_to_fraction(*engine, base);
        }
        // The exact step rounds a power past its reach to decimals; a fraction's whole power is
        // still exact then, as the line computes it ((1|2)^100000 was 0.00000000).
        const ExactStep step = exactStepNoted(*engine, '^', base, exponent);
        if ((!step.stepped || step.rounded) && (engine->getMode() & kFractionBit) &&
            wholePowerOfFraction(*engine, base, exponent))
            return engine->getResult().c_str();
        if (step.rounded) engine->noteFractionApproximated();
        if (step.stepped) return engine->getResult().c_str();
    }
    return call_checked(engine, &power, EngineWork::PRODUCT, AnswerSize::SUM, a, b);
}

namespace {

// "p|q" as the compiler writes a typed exponent (p/q): false for any other text.
bool readQuotient(const char *text, int64_t &num, int64_t &den) {
    const char *bar = std::strchr(text, '|');
    if (bar == nullptr) return false;
    const std::string numText(text, bar), denText(bar + 1);
    const bool negative = !numText.empty() && numText[0] == '-';
    int64_t n = 0;
    if (!checkedInt64(negative ? numText.substr(1) : numText, 1, INT64_MAX, n) ||
        !checkedInt64(denText, 2, INT64_MAX, den))
        return false;
    num = negative ? -n : n;
    return true;
}

// The decimals of the quotient's decimal where it ends (q = 2^a 5^b: the larger of a and b), or
// -1 where it does not.
int endingDecimals(int64_t num, int64_t den) {
    int64_t a = num < 0 ? -num : num, b = den;
    while (b != 0) a = std::exchange(b, a % b);
    int64_t rest = den / a;
    int twos = 0, fives = 0;
    for (; rest % 2 == 0; rest /= 2) twos++;
    for (; rest % 5 == 0; rest /= 5) fives++;
    return rest == 1 ? std::max(twos, fives) : -1;
}

std::string &powerByQuotientText(BigNumber &engine, const std::string &base, const std::string &quotient) {
    int64_t num = 0, den = 1;
    readQuotient(quotient.c_str(), num, den);
    return powerByQuotient(engine, base, num, den);
}

} // namespace

const char *calc_bridge_circumflex_quotient(BigNumber *engine, const char *a, const char *b) {
    // A positive real base in decimal mode is powered by the quotient itself: the digits its
    // decimal would be carried to and rounded by, without that decimal; one that ends within the
    // precision is that decimal. Anything else takes the quotient's decimal (or fraction) as the
    // division writes it, and the power by that.
    int64_t num = 0, den = 1;
    if (a == nullptr || b == nullptr || !readQuotient(b, num, den)) return calc_bridge_circumflex(engine, a, b);
    const std::string base = a;
    const int decimals = endingDecimals(num, den);
    if ((engine->getMode() & kFractionBit) == 0 && isRealNumber(base) && !engine::isNegative(base) &&
        base.find_first_of("123456789") != std::string::npos && decimals <= engine->getPrecision())
        return call_checked(engine, &powerByQuotientText, EngineWork::PRODUCT, AnswerSize::SUM, a, b);
    const char *bar = std::strchr(b, '|');
    const std::string numText(b, bar), denText(bar + 1);
    const std::string exponent = calc_bridge_divide(engine, numText.c_str(), denText.c_str());
    if (isMessageText(exponent)) return engine->getResult().c_str();
    return calc_bridge_circumflex(engine, a, exponent.c_str());
}

const char *calc_bridge_divide_fr(BigNumber *engine, const char *a, const char *b) {
    return call_by_mode(engine, '/', &real_division, &fr_division, a, b, EngineWork::PRODUCT,
                        AnswerSize::SUM_AND_PRECISION, true);
}

const char *calc_bridge_divide(BigNumber *engine, const char *a, const char *b) {
    return call_by_mode(engine, '/', &real_division, &fr_division, a, b, EngineWork::PRODUCT,
                        AnswerSize::SUM_AND_PRECISION);
}

const char *calc_bridge_multiply(BigNumber *engine, const char *a, const char *b) {
    return call_by_mode(engine, '*', &multiplication, &fr_multiplication, a, b, EngineWork::PRODUCT,
                        AnswerSize::SUM);
}

const char *calc_bridge_subtract(BigNumber *engine, const char *a, const char *b) {
    return call_by_mode(engine, '-', &real_subtraction, &fr_subtraction, a, b, EngineWork::LINEAR,
                        AnswerSize::LONGER);
}

const char *calc_bridge_add(BigNumber *engine, const char *a, const char *b) {
    return call_by_mode(engine, '+', &addition, &fr_addition, a, b, EngineWork::LINEAR,
                        AnswerSize::LONGER);
}
