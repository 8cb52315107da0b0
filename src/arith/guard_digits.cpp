// Guard digits of an evaluation: its runs and its answer as shown at the precision (the
// ledger's notes, which every rounding step makes, are the engine's: engine/BigNumber.cpp; the
// exact value of a text that decides a rounding boundary is the evaluator's: expr/exact_fraction.cpp).
//
// The bound of the error: each rounding step leaves at most ten units of the last working
// decimal (a step that cuts to one decimal fewer than the precision, as the exponential of a
// decimal does, leaves ten), and each later step multiplies what it is handed by its
// magnification; the bound is the count of the rounding steps times ten times the product of
// all the magnifications, which overcounts but never undercounts a step the ledger sees. The
// answer of a stack walk is bounded tighter, by its own operands: each value on the walk's stack
// carries the bound of its error, and a step adds its rounding to its operands' errors times its
// own magnification only (expr/numeric_evaluation.cpp). Two digits more cover the steps that
// combine rounded values of their own inside one operation.
#include "arith/guard_digits.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "BigNumber.h"
#include "arith/complex_values.h"
#include "engine/number_text.h"
#include "realfn/real_elementary.h"
#include "engine/engine.h"
#include "nat/nat.h"
#include "nat/nat_int.h"
#include "tools.h"

using namespace engine;

namespace {

constexpr double kSafetyDigits = 2;

// A number with a point between digits in an answer text: its integer digits [begin, point)
// and its decimals (point, end).
struct DecimalNumber {
    size_t begin, point, end;
    size_t decimals() const { return end - point - 1; }
};

// A character before a digit that makes the digit go on with a name (x1) or a number (1.5.2).
bool continuesNameOrNumber(char c) {
    return isLetter(c) || c == '_' || c == '.' || isDigit(c);
}

// Calls `each` on every decimal number of the text, in order. Digits that continue a name
// (x1.5) or a number with two points are left alone.
template <typename Each> void forEachDecimal(const std::string &text, Each each) {
    size_t i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i]) || (i > 0 && continuesNameOrNumber(text[i - 1]))) {
            i++;
            continue;
        }
        size_t point = i;
        while (point < text.size() && isDigit(text[point])) point++;
        if (point + 1 >= text.size() || text[point] != '.' || !isDigit(text[point + 1])) {
            i = point;
            continue;
        }
        size_t end = point + 1;
        while (end < text.size() && isDigit(text[end])) end++;
        if (end == text.size() || text[end] != '.') each(DecimalNumber{i, point, end});
        i = end;
    }
}

// The text with each decimal number replaced by what `rewrite` makes of it; false as soon as
// `rewrite` gives up.
template <typename Rewrite> bool rewriteDecimals(const std::string &text, std::string &out, Rewrite rewrite) {
    std::string rewritten;
    size_t copied = 0;
    bool ok = true;
    forEachDecimal(text, [&](const DecimalNumber &n) {
        if (!ok) return;
        std::string number;
        if (!rewrite(n, number)) {
            ok = false;
            return;
        }
        rewritten.append(text, copied, n.begin - copied);
        rewritten += number;
        copied = n.end;
    });
    if (!ok) return false;
    rewritten.append(text, copied, std::string::npos);
    out = std::move(rewritten);
    return true;
}

// The error of a number of `decimals` decimals in its own units, from the bound in units of
// the working decimals: at least one unit.
nat::Nat errorUnits(double errorDigits, size_t decimals, size_t workDecimals) {
    if (!(errorDigits > -std::numeric_limits<double>::infinity())) return nat::Nat{};
    double digits = std::ceil(errorDigits) + double(decimals) - double(workDecimals);
    return digits <= 0 ? nat::Nat{1} : nat::pow10(size_t(digits));
}

// A number text as a signed fraction n/d: an integer, a decimal or n|d; false for other texts.
bool fractionOf(const std::string &text, bool &negative, nat::Nat &n, nat::Nat &d) {
    std::string_view t = text;
    negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
    size_t bar = t.find('|');
    std::string_view top = t.substr(0, bar), bottom = bar == std::string_view::npos ? "1" : t.substr(bar + 1);
    if (top.empty() || bottom.empty() || !isAllDigits(bottom)) return false;
    size_t point = top.find('.');
    std::string digits(top.substr(0, point));
    size_t places = 0;
    if (point != std::string_view::npos) {
        if (bar != std::string_view::npos) return false;
        std::string_view fraction = top.substr(point + 1);
        digits += fraction;
        places = fraction.size();
    }
    if (digits.empty() || !isAllDigits(digits)) return false;
    n = nat::from_decimal(digits);
    d = nat::shift_decimal(nat::from_decimal(bottom), places);
    return !nat::is_zero(d);
}

// The text of n/d rounded half up (on the magnitude) to `decimals` decimals; a zero without sign.
std::string roundedFraction(bool negative, const nat::Nat &n, const nat::Nat &d, size_t decimals) {
    nat::Nat twice = nat::shift_decimal(n, decimals), q, r;
    nat::mul_small(twice, 2);
    twice = nat::add(twice, d);
    nat::Nat twiceD = d;
    nat::mul_small(twiceD, 2);
    nat::divmod(twice, twiceD, q, r);
    std::string digits = nat::to_decimal(q, decimals + 1);
    std::string out = negative && !nat::is_zero(q) ? "-" : "";
    out += digits.substr(0, digits.size() - decimals);
    if (decimals > 0) out += "." + digits.substr(digits.size() - decimals);
    return out;
}

// A positive constant cut at its last decimal (it lies within one unit above its text) cut
// again at `decimals`; false for other texts.
bool cutOnce(const std::string &text, size_t decimals, std::string &shown) {
    if (text.empty() || !isDigit(text[0]) || !isRealNumber(text)) return false;
    size_t point = text.find('.');
    if (point == std::string::npos || text.size() - point - 1 <= decimals) return false;
    value::Decimal x{nat::from_decimal(text.substr(0, point) + text.substr(point + 1)), text.size() - point - 1, false,
                     nat::Nat{1}};
    if (realfn::decideText(x, decimals, realfn::LastDigit::Cut, shown)) return true;
    x.radius.clear();  // the digits past the cut are all nines: the text as it stands
    return realfn::decideText(x, decimals, realfn::LastDigit::Cut, shown);
}

} // namespace

bool isExactValueText(const std::string &text) {
    bool negative;
    nat::Nat n, d;
    return fractionOf(text, negative, n, d);
}

bool ExactNumber::fraction(BigNumber &, std::string &value) const {
    value = text;
    return true;
}

bool exactlyRounded(const std::string &exactValue, const std::string &computed, size_t decimals,
                    size_t workDecimals, double errorDigits, std::string &shown) {
    bool negative, computedNegative;
    nat::Nat n, d, c, cd;
    if (!fractionOf(computed, computedNegative, c, cd) || !fractionOf(exactValue, negative, n, d)) return false;
    // The exact value must lie within the computed value's bound: |n/d - c/cd| <= 10^errorDigits
    // units of the working decimals, so that it is the value of the same text on the same road.
    nat::Nat left = nat::mul(n, cd), right = nat::mul(c, d), gap;
    bool gapNegative = false;
    gap = nat::add_signed(left, negative, right, !computedNegative, gapNegative);
    nat::Nat bound = nat::mul(d, cd);
    bound = nat::shift_decimal(bound, size_t(std::max(0.0, std::ceil(errorDigits))));
    if (nat::compare(nat::shift_decimal(gap, workDecimals), bound) > 0) return false;
    // A computed value that is the exact one and ends within the precision's decimals is shown
    // as it stands, as the bound shows it where it decides ((8/60)*(786/8)/(8/60) is 98.25 on
    // both roads of the line).
    const size_t point = computed.find('.');
    if (nat::is_zero(gap) && computed.find('|') == std::string::npos &&
        (point == std::string::npos || computed.size() - point - 1 <= decimals)) {
        shown = computed;
        return true;
    }
    shown = roundedFraction(negative, n, d, decimals);
    return true;
}

bool shownExactly(const BigNumber &engine, const std::string &exactValue, const std::string &computed,
                  std::string &shown) {
    bool negative;
    nat::Nat n, d;
    size_t decimals;
    if (!fractionOf(exactValue, negative, n, d) || !precisionDecimals(engine.getPrecision(), decimals)) return false;
    if (nat::is_one(d) && isRealNumber(computed) && computed.find('.') == std::string::npos) {
        shown = nat::is_zero(n) ? "0" : (negative ? "-" : "") + nat::to_decimal(n, 1);
        return true;
    }
    shown = roundedFraction(negative, n, d, decimals);
    return true;
}

bool withoutGuardZeros(const std::string &text, size_t decimals, std::string &shown) {
    if (std::memchr(text.data(), '.', text.size()) == nullptr) return false;
    bool zeros = false;
    forEachDecimal(text, [&](const DecimalNumber &n) {
        zeros = zeros || (n.decimals() > decimals && text[n.end - 1] == '0');
    });
    if (!zeros) return false;
    rewriteDecimals(text, shown, [&](const DecimalNumber &n, std::string &number) {
        size_t keep = n.end;
        while (keep > n.point + 1 + decimals && text[keep - 1] == '0') keep--;
        if (keep == n.point + 1) keep = n.point; // no decimal left (a precision of 0)
        number = text.substr(n.begin, keep - n.begin);
        return true;
    });
    return true;
}

bool withoutSignOfZero(std::string &text) {
    if (text.size() < 2 || (text[0] != '-' && text[0] != '+') || !isRealNumber(text) ||
        text.find_first_not_of("0.", 1) != std::string::npos)
        return false;
    text.erase(0, 1);
    return true;
}

namespace {

// A decimal of the text rounded half up to `decimals` read off its characters, where that needs
// no number: its bound (errorUnits) lies within the digits past the first L of those cut off,
// and these L digits sit clear of the rounding boundary and of the ends of their range, so that
// both ends of the bound round alike. False where the digits do not decide so, or the integer
// part is not written as decideText writes it.
bool roundedFromDigits(const std::string &text, const DecimalNumber &n, size_t decimals, size_t workDecimals,
                       double errorDigits, std::string &number) {
    const size_t drop = n.decimals() - decimals, integerDigits = n.point - n.begin;
    if (drop < 2 || integerDigits == 0 || (integerDigits > 1 && text[n.begin] == '0')) return false;
    double boundDigits = 0;  // the bound is 10^boundDigits units of the last decimal, or none
    if (errorDigits > -std::numeric_limits<double>::infinity())
        boundDigits = std::max(0.0, std::ceil(errorDigits) + double(n.decimals()) - double(workDecimals));
    if (!(boundDigits + 2 <= double(drop))) return false;
    const size_t L = std::min<size_t>(drop - 1 - size_t(boundDigits), 18);  // the bound lies below them
    uint64_t lead = 0, top = 1;
    for (size_t i = 0; i < L; i++) {
        lead = lead * 10 + uint64_t(text[n.point + 1 + decimals + i] - '0');
        top *= 10;
    }
    const uint64_t half = top / 2;
    const bool down = lead >= 1 && lead + 2 <= half, up = lead >= half + 1 && lead + 2 <= top;
    if (!down && !up) return false;
    number.assign(text, n.begin, integerDigits);
    if (decimals > 0) {
        number += '.';
        number.append(text, n.point + 1, decimals);
    }
    if (up) {
        size_t i = number.size();
        while (i-- > 0) {
            if (number[i] == '.') continue;
            if (number[i] != '9') {
                number[i]++;
                return true;
            }
            number[i] = '0';
        }
        number.insert(number.begin(), '1');
    }
    return true;
}

// The parts of a complex number that came out as zeros, shown without a sign as a lone zero
// is: -0.00000000-0.00000000i is 0.00000000+0.00000000i. Other texts stay as they are.
void withoutSignsOfZeroParts(std::string &text) {
    engine::ComplexText z;
    if (!engine::readComplexText(text, z)) return;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '-') continue;
        size_t end = text.find_first_not_of("0123456789.", i + 1);
        if (end == std::string::npos) end = text.size();
        const std::string_view number(text.data() + i + 1, end - i - 1);
        if (number.empty() || number.find_first_not_of("0.") != std::string_view::npos) continue;
        // a sign that leads the number is dropped; the sign between the parts turns to '+'
        if (i == 0 || text[i - 1] == '(') text.erase(i, 1);
        else text[i] = '+';
    }
}

// roundedOnce; with `atTie`, a number whose bound holds a rounding boundary is taken to be on it
// and rounded half up, away from zero.
bool roundedText(const std::string &text, size_t decimals, size_t workDecimals, double errorDigits, bool atTie,
                 std::string &shown) {
    // A lone negative number that rounds to zero is shown as zero, without its sign.
    if (text.size() > 1 && text[0] == '-' && isRealNumber(text)) {
        std::string magnitude;
        if (!roundedText(text.substr(1), decimals, workDecimals, errorDigits, atTie, magnitude)) return false;
        bool zero = magnitude.find_first_not_of("0.") == std::string::npos;
        shown = zero ? magnitude : "-" + magnitude;
        return true;
    }
    const bool rounded = rewriteDecimals(text, shown, [&](const DecimalNumber &n, std::string &number) {
        if (n.decimals() <= decimals) {
            number = text.substr(n.begin, n.end - n.begin);
            return true;
        }
        if (roundedFromDigits(text, n, decimals, workDecimals, errorDigits, number)) return true;
        std::string digits = text.substr(n.begin, n.point - n.begin) + text.substr(n.point + 1, n.decimals());
        value::Decimal x{nat::from_decimal(digits), n.decimals(), false,
                         errorUnits(errorDigits, n.decimals(), workDecimals)};
        if (realfn::decideText(x, decimals, realfn::LastDigit::Rounded, number)) return true;
        if (!atTie) return false;
        // the top of the bound lies on the boundary or past it: rounded half up, it is the tie's
        x.magnitude = nat::add(x.magnitude, x.radius);
        x.radius.clear();
        return realfn::decideText(x, decimals, realfn::LastDigit::Rounded, number);
    });
    if (rounded) withoutSignsOfZeroParts(shown);
    return rounded;
}

}  // namespace

bool roundedOnce(const std::string &text, size_t decimals, size_t workDecimals, double errorDigits,
                 std::string &shown) {
    return roundedText(text, decimals, workDecimals, errorDigits, false, shown);
}

GuardedRuns::GuardedRuns(BigNumber &engine, GuardedAnswer &answer, const ExactValue *exactValueOf)
    : engine(engine), precision(engine.getPrecision()), result(answer), exactValueOf(exactValueOf) {
    // At the cap no decimal can be added; an evaluation within one is a step of it.
    plain = !precisionDecimals(precision, decimals) || decimals >= kMaxPrecision || engine.guardLedger().open;
    guard = kFirstGuardDigits;
    if (!plain) guard = std::min(guard, kMaxPrecision - decimals);
}

void GuardedRuns::closeOtherwise(const std::string *text) {
    const BigNumber::GuardLedger &ledger = engine.guardLedger();
    const bool changed = running && settingsChanged();
    restore();
    done = true;
    if (text == nullptr) { // a later run that failed leaves the answer of an earlier one
        // unless that answer stood on an open floor, which the later run's decimals decided:
        // (120000000000000000001/10000000000000000000)%5 read 12.00… as 12 until they showed the 1
        result.kind = haveFallback && !fallbackFloorOpen ? GuardedAnswer::Shown : GuardedAnswer::Failed;
        return;
    }
    if (plain || changed || isMessageText(*text)) { // a message is no number to round
        result.kind = GuardedAnswer::AsComputed;
        return;
    }
    // "_" recalls the engine's last answer: it is written as the answer is shown.
    std::string last;
    constexpr double kAsItStands = -std::numeric_limits<double>::infinity();
    // Quotients and roots that ended are shown to the precision in an answer that is a number; a
    // text of terms keeps the numbers it was written with (x/0.000000000000001).
    engine::ComplexText z;
    const bool toPrecision =
        ledger.shownToPrecision > 0 && (isRealNumber(*text) || engine::readComplexText(*text, z));
    if (ledger.roundings == 0 && !toPrecision) {
        auto shownExactly = [&](const std::string &value, std::string &shown) {
            const bool zeros = withoutGuardZeros(value, decimals, shown);
            if (!zeros) shown = value;
            return withoutSignOfZero(shown) || zeros;
        };
        result.kind = shownExactly(*text, result.shown) ? GuardedAnswer::Shown : GuardedAnswer::AsComputed;
        if (shownExactly(engine.getResult(), last)) engine.setResult(last);
        return;
    }
    result.kind = GuardedAnswer::Shown;
    if (ledger.roundings == 0) {  // exact values, each shown to the precision
        roundedOnce(*text, decimals, work, kAsItStands, result.shown);
        withoutSignOfZero(result.shown);
        if (roundedOnce(engine.getResult(), decimals, work, kAsItStands, last)) {
            withoutSignOfZero(last);
            engine.setResult(last);
        }
        return;
    }
    // A floor that the operands' errors may move (128 mod (32/9)) leaves the answer a whole divisor
    // away from its value: no bound holds it. Its exact value decides, or else runs that agree
    // (the answer is no cut constant then: exp(1+floor((1/3)*3)) is not e).
    if (ledger.floorOpen) {
        if (exactValueKnown() && isRealNumber(*text) && shownExactly(engine, exactValue, *text, result.shown)) {
            engine.setResult(result.shown);
            engine.guardLedger().floorOpen = false;  // decided: what the runs leave open is read after them
            return;
        }
    }
    // A constant that is cut (pi, e, ln 2), answered alone, is shown cut as it is everywhere.
    if (!ledger.floorOpen && *text == ledger.cutAnswer && cutOnce(*text, decimals, result.shown)) {
        engine.setResult(result.shown);
        return;
    }
    double ledgerDigits;
    const bool ledgerMeasured = ledgerErrorDigits(ledger, ledgerDigits);
    // The answer of a stack walk carries its own bound, which no later operation has changed.
    const bool walkAnswer =
        ledger.answerBounded && ledger.answerRoundings == ledger.roundings && *text == ledger.boundedAnswer;
    const double errorDigits = walkAnswer ? kSafetyDigits + ledger.answerError : ledgerDigits;
    bool measured =
        walkAnswer ? !std::isnan(errorDigits) && errorDigits + 2 <= double(kMaxPrecision) : ledgerMeasured;
    if (ledger.floorOpen) measured = false;
    // Called once result.shown is the text rounded with `digits`.
    auto recordLast = [&](double digits) {
        // "_" is most often the answer itself, rounded as it was
        if (engine.getResult() == *text) {
            engine.setResult(result.shown);
            return;
        }
        // "_" is the walk's answer, or another value that only the ledger bounds
        if (walkAnswer) digits = ledgerMeasured ? ledgerDigits : kAsItStands;
        if (!roundedOnce(engine.getResult(), decimals, work, digits, last))
            roundedOnce(engine.getResult(), decimals, work, kAsItStands, last);
        engine.setResult(last);
    };
    if (measured && errorDigits + 2 <= double(work - decimals) &&
        roundedOnce(*text, decimals, work, errorDigits, result.shown)) {
        recordLast(errorDigits);
        return;
    }
    // On a rounding boundary the bound decides nothing at any precision: a rational value is
    // decided by its exact value.
    if (measured && exactValueKnown() &&
        exactlyRounded(exactValue, *text, decimals, work, errorDigits, result.shown)) {
        engine.setResult(result.shown);
        return;
    }
    std::string asItStands;
    roundedOnce(*text, decimals, work, kAsItStands, asItStands);
    // Without a measured bound, two runs with different guard digits that show the same text
    // decide it; not across an open floor, whose zeros more digits may end:
    // ((10^45+1)/10^45)%5 reads 1.00… as 1 until a run reaches the 45th decimal.
    const bool agreed = !measured && !ledger.floorOpen && haveFallback && asItStands == result.shown;
    if (!haveFallback) firstShown = asItStands;
    result.shown = std::move(asItStands);
    haveFallback = true;
    fallbackFloorOpen = ledger.floorOpen;
    recordLast(kAsItStands);
    if (agreed) return;
    if (work >= kMaxPrecision || runs >= kMaxGuardedRuns) {
        // Past every run's decimals the exact road decides an open floor it refused:
        // ((10^700+1)/10^700)%5 has no value, and its refusal is the answer.
        if (ledger.floorOpen && exact == Exact::Refused && isMessageText(exactValue)) {
            result.shown = exactValue;
            engine.setResult(result.shown);
            engine.guardLedger().floorOpen = false;
            return;
        }
        // Runs that never agreed wrote digits of their guard into the text (a symbolic product
        // keeps its coefficient as a fraction): the first run's text is the shortest of them.
        // A comparison the last run settled is its answer (ln 2 + ln 3 == ln 6 differs by the
        // constants' cuts at every run, whose open points stay noted).
        if (!measured && !ledger.settledDifference) result.shown = std::move(firstShown);
        // A value whose bound, hundreds of digits past the precision, still holds a rounding
        // boundary is on it: a tie reached through functions (exp(ln(5))/10^9 is 5/10^9), which
        // goes away from zero as every tie does.
        if (measured && work - decimals >= kTieDigits && errorDigits + kTieDigits <= double(work - decimals) &&
            roundedText(*text, decimals, work, errorDigits, true, result.shown))
            engine.setResult(result.shown);
        return;
    }
    const double wanted = measured ? std::ceil(errorDigits) : 0;
    guard = std::min(std::max(guard * 2, size_t(wanted) + kFirstGuardDigits), kMaxPrecision - decimals);
    lastRunSettles = (runs + 1 >= kMaxGuardedRuns || decimals + guard >= kMaxPrecision) && guard >= kTieDigits;
    done = false;
}

bool GuardedRuns::exactValueKnown() {
    if (exactValueOf != nullptr && exact == Exact::Untried) {
        // The road to the exact value may run evaluations of its own, which open the ledger anew:
        // the run's note of an open floor is read after the runs.
        BigNumber::GuardLedger &ledger = engine.guardLedger();
        const bool floorOpen = ledger.floorOpen, cutPointOpen = ledger.cutPointOpen;
        bool &refused = engine.exactLine().refused;
        const bool refusedBefore = refused;
        refused = false;
        exact = exactValueOf->fraction(engine, exactValue) ? Exact::Known : refused ? Exact::Refused : Exact::None;
        refused = refused || refusedBefore;
        ledger.floorOpen = floorOpen;
        ledger.cutPointOpen = cutPointOpen;
    }
    return exact == Exact::Known;
}

bool ledgerErrorDigits(const BigNumber::GuardLedger &ledger, double &digits) {
    digits = kSafetyDigits + 1 + std::log10(double(std::max<uint64_t>(ledger.roundedOperations, 1))) +
             ledger.magnifiedDigits;
    return !ledger.unmeasured && digits + 2 <= double(kMaxPrecision);
}

bool guardDigitsApply(const BigNumber &engine) {
    return (engine.getMode() & kFractionBit) == 0;
}
