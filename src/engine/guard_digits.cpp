// Guard digits of a typed line: the ledger's notes, the runs of the line and its answer as
// shown at the precision.
//
// The bound of the error: each rounding step leaves at most ten units of the last working
// decimal (a step that cuts to one decimal fewer than the precision, as the exponential of a
// decimal does, leaves ten), and each later step multiplies what it is handed by its
// magnification; the bound is the count of the rounding steps times ten times the product of
// all the magnifications, which overcounts but never undercounts a step the ledger sees. Two
// digits more cover the steps that combine rounded values of their own inside one operation.
#include "guard_digits.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "BigNumber.h"
#include "elementary/real_elementary.h"
#include "engine/engine_internal.h"
#include "nat/nat.h"

using namespace engine;

void BigNumber::noteRounding() {
    ledger.roundings++;
    if (ledger.open && ledger.depth == 0) ledger.roundedOperations++;
}

namespace {

constexpr double kSafetyDigits = 2;
// Runs of a line at most: the guard digits grow at least twofold from run to run.
constexpr int kMaxRuns = 6;

// A number with a point between digits in an answer text: its integer digits [begin, point)
// and its decimals (point, end).
struct DecimalNumber {
    size_t begin, point, end;
    size_t decimals() const { return end - point - 1; }
};

bool partOfName(char c) {
    return isLetter(c) || c == '_' || c == '.' || isDigit(c);
}

// Calls `each` on every decimal number of the text, in order. Digits that continue a name
// (x1.5) or a number with two points are left alone.
template <typename Each> void forEachDecimal(const std::string &text, Each each) {
    size_t i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i]) || (i > 0 && partOfName(text[i - 1]))) {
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

} // namespace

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

bool roundedOnce(const std::string &text, size_t decimals, size_t workDecimals, double errorDigits,
                 std::string &shown) {
    // A lone negative number that rounds to zero is shown as zero, without its sign.
    if (text.size() > 1 && text[0] == '-' && BigNumber::isRealNumber(text)) {
        std::string magnitude;
        if (!roundedOnce(text.substr(1), decimals, workDecimals, errorDigits, magnitude)) return false;
        bool roundedToZero =
            magnitude != text.substr(1) && magnitude.find_first_not_of("0.") == std::string::npos;
        shown = roundedToZero ? magnitude : "-" + magnitude;
        return true;
    }
    return rewriteDecimals(text, shown, [&](const DecimalNumber &n, std::string &number) {
        if (n.decimals() <= decimals) {
            number = text.substr(n.begin, n.end - n.begin);
            return true;
        }
        std::string digits = text.substr(n.begin, n.point - n.begin) + text.substr(n.point + 1, n.decimals());
        realfn::Approx x{realfn::Scaled{nat::from_decimal(digits), n.decimals(), false},
                         errorUnits(errorDigits, n.decimals(), workDecimals)};
        return realfn::decideText(x, decimals, realfn::LastDigit::Rounded, number);
    });
}

GuardedRuns::GuardedRuns(BigNumber &engine, GuardedAnswer &answer)
    : engine(engine), precision(engine.getPrecision()), result(answer) {
    // At the cap no decimal can be added; a line within a line is a step of the outer line.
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
        result.kind = haveFallback ? GuardedAnswer::Shown : GuardedAnswer::Failed;
        return;
    }
    if (plain || changed) {
        result.kind = GuardedAnswer::AsComputed;
        return;
    }
    // "_" recalls the engine's last answer: it is written as the line shows its answer.
    std::string last;
    if (ledger.roundings == 0) {
        result.kind = withoutGuardZeros(*text, decimals, result.shown) ? GuardedAnswer::Shown
                                                                       : GuardedAnswer::AsComputed;
        if (withoutGuardZeros(engine.getResult(), decimals, last)) engine.setResult(last);
        return;
    }
    result.kind = GuardedAnswer::Shown;
    double errorDigits = kSafetyDigits + 1 +
                         std::log10(double(std::max<uint64_t>(ledger.roundedOperations, 1))) +
                         ledger.magnifiedDigits;
    if (errorDigits + 2 <= double(work - decimals) &&
        roundedOnce(*text, decimals, work, errorDigits, result.shown)) {
        if (!roundedOnce(engine.getResult(), decimals, work, errorDigits, last))
            roundedOnce(engine.getResult(), decimals, work, -std::numeric_limits<double>::infinity(), last);
        engine.setResult(last);
        return;
    }
    roundedOnce(*text, decimals, work, -std::numeric_limits<double>::infinity(), result.shown);
    haveFallback = true;
    roundedOnce(engine.getResult(), decimals, work, -std::numeric_limits<double>::infinity(), last);
    engine.setResult(last);
    if (work >= kMaxPrecision || runs >= kMaxRuns) return;
    guard = std::min(std::max(guard * 2, size_t(std::ceil(errorDigits)) + kFirstGuardDigits),
                     kMaxPrecision - decimals);
    done = false;
}

bool guardDigitsApply(const BigNumber &engine) {
    return (engine.getMode() & kFractionBit) == 0;
}
