// Floor, ceiling and rounding of real-number texts, on the text alone: cut at the point
// and at most add one to the integer digits, so any length is exact.
#include <algorithm>
#include <cmath>

#include "BigNumber.h"
#include "call_arguments.h"
#include "arith_helpers.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "arith/guard_digits.h"
#include "nat/nat.h"

using namespace engine;

namespace {

struct Split {
    char sign;             // '-', '+' or 0
    std::string integer;   // between the sign and the point
    std::string fraction;  // after the point
};

Split split(const std::string &x) {
    Split s{0, "", ""};
    size_t i = 0;
    if (startsWith(x, '-') || startsWith(x, '+')) s.sign = x[i++];
    size_t p = x.find('.', i);
    s.integer = x.substr(i, p - i);
    s.fraction = x.substr(p + 1);
    // ".5" has no integer digit; it stands for 0.5. Leading zeros go, so that the answers are
    // written as the engine writes integers (floor(007.5) is 7, not 007).
    if (s.integer.empty()) s.integer = "0";
    s.integer.erase(0, std::min(s.integer.find_first_not_of('0'), s.integer.size() - 1));
    return s;
}

bool anyNonZero(const std::string &f) { return f.find_first_not_of('0') != std::string::npos; }

// An integer with its minus sign; a zero has none (ceil(-0.4) is 0, not -0), and a plus is
// not written (floor(+2.5) is 2).
std::string withSign(char sign, const std::string &integer) {
    if (sign != '-' || !anyNonZero(integer)) return integer;
    return sign + integer;
}

// Where the answer steps: at an integer (floor, ceil), at a half (round) or, for a value with
// no integer digit, at zero (a comparison's difference).
enum class StepAt { Integer, Half, Zero };

// In a guarded run whose earlier steps rounded, a value within its bound of the point where the
// answer steps may have its neighbour's answer: the step notes it, and the exact value decides
// (floor((1/3)*3) is 1, not the floor of 0.99…). `fraction` holds the digits after the point.
// Whether the value is open: near the step, or `unsure` where the bound leaves no decimal sure.
bool openStep(BigNumber &bn, const Operation &op, const std::string &fraction, StepAt at, bool &unsure) {
    double digits;
    size_t work;
    unsure = false;
    if (!op.counts() || !ledgerErrorDigits(bn.guardLedger(), digits) || !precisionDecimals(bn.getPrecision(), work))
        return false;
    // Within 10^(digits - work) of the step, the first work - digits - 1 decimals are the step's
    // own or those just under it.
    const double sure = double(work) - std::ceil(digits) - 1;
    const size_t k = sure < 1 ? 0 : size_t(sure);
    auto startsWith = [&](char first, char rest) {
        for (size_t i = 0; i < k; i++) {
            const char c = i < fraction.size() ? fraction[i] : '0';
            if (c != (i == 0 ? first : rest)) return false;
        }
        return true;
    };
    const bool near = at == StepAt::Zero      ? startsWith('0', '0')
                      : at == StepAt::Integer ? startsWith('0', '0') || startsWith('9', '9')
                                              : startsWith('5', '0') || startsWith('4', '9');
    unsure = k == 0;
    return unsure || near;
}

void noteOpenStep(BigNumber &bn, const Operation &op, const std::string &fraction, StepAt at) {
    bool unsure;
    if (openStep(bn, op, fraction, at, unsure)) bn.guardLedger().openFloor();
}

}  // namespace

namespace {

// noteOpenDifference; `settles`: a comparison's, which the last run decides.
bool openDifference(BigNumber &bn, const Operation &op, const std::string &difference, bool settles) {
    if (!isRealNumber(difference)) return false;
    const Split s = split(difference.find('.') == std::string::npos ? difference + ".0" : difference);
    if (anyNonZero(s.integer)) return false;
    bool unsure;
    if (!openStep(bn, op, s.fraction, StepAt::Zero, unsure)) return false;
    if (settles && bn.guardLedger().settleOpen && !unsure) return bn.guardLedger().settledDifference = true;
    bn.guardLedger().openFloor();
    return false;
}

}  // namespace

bool noteOpenDifference(BigNumber &bn, const Operation &op, const std::string &difference) {
    return openDifference(bn, op, difference, true);
}

bool noteOpenPoint(BigNumber &bn, const Operation &op, const std::string &x, const char *point) {
    if (!op.counts() || !isRealNumber(x)) return false;  // an argument no earlier step rounded is its value
    bool &floorOpen = bn.guardLedger().floorOpen;
    const bool wasOpen = floorOpen;
    floorOpen = false;
    openDifference(bn, op, real_subtraction(bn, x, point), false);
    const bool near = floorOpen;
    floorOpen = wasOpen || near;
    return near;
}

bool noteOpenCutPoint(BigNumber &bn, const Operation &op, const std::string &x, const char *point) {
    BigNumber::GuardLedger &ledger = bn.guardLedger();
    const bool wasOpen = ledger.floorOpen, wasCutPoint = ledger.cutPointOpen;
    const bool near = noteOpenPoint(bn, op, x, point);
    ledger.cutPointOpen = wasOpen ? wasCutPoint : near;
    return near;
}

bool openInteger(BigNumber &bn, const Operation &op, const std::string &x, std::string &integer) {
    if (!isRealNumber(x) || x.find('.') == std::string::npos) return false;
    const Split s = split(x);
    bool &floorOpen = bn.guardLedger().floorOpen;
    const bool wasOpen = floorOpen;
    floorOpen = false;
    // 12.00 is the integer it writes; reached through roundings, zeros may hide the decimals
    // of a value that is no integer: the step is open then, and the exact value decides.
    noteOpenStep(bn, op, s.fraction, StepAt::Integer);
    const bool near = floorOpen;
    floorOpen = wasOpen || near;
    if (!anyNonZero(s.fraction)) {
        integer = withSign(s.sign == '-' ? '-' : 0, s.integer);
        return true;
    }
    if (!near) return false;
    const bool up = !s.fraction.empty() && s.fraction[0] >= '5';
    integer = withSign(s.sign == '-' ? '-' : 0, up ? int_addition(bn, s.integer, "1") : s.integer);
    return true;
}

namespace {

// An integer is its own floor, ceiling and rounding, written as the engine writes integers:
// floor(-0) is 0, floor(+5) is 5, floor(007) is 7.
std::string &wholeAnswer(BigNumber &bn, const std::string &x) {
    std::string digits;
    bool negative = false;
    if (!integerParts(x, digits, negative)) return bn.getResult() = x;
    return bn.getResult() = withSign(negative ? '-' : 0, digits);
}

}  // namespace

std::string &floor_real(BigNumber &bn, const std::string &x) {
    Operation op(bn, Step::AsComputed);
    if (std::string limit; valueAtNonFinite(x, "Inf", "-Inf", limit)) return bn.getResult() = limit;
    if (!isRealNumber(x)) return bn.getResult() = x + " should be a valid real number.";
    if (x.find('.') == std::string::npos) return wholeAnswer(bn, x);
    Split s = split(x);
    noteOpenStep(bn, op, s.fraction, StepAt::Integer);
    if (s.sign == '-') {
        std::string i = anyNonZero(s.fraction) ? int_addition(bn, s.integer, "1") : s.integer;
        return bn.getResult() = withSign('-', i);
    }
    return bn.getResult() = withSign(s.sign, s.integer);
}

std::string &ceil_real(BigNumber &bn, const std::string &x) {
    Operation op(bn, Step::AsComputed);
    if (std::string limit; valueAtNonFinite(x, "Inf", "-Inf", limit)) return bn.getResult() = limit;
    if (!isRealNumber(x)) return bn.getResult() = x + " should be a valid real number.";
    if (x.find('.') == std::string::npos) return wholeAnswer(bn, x);
    Split s = split(x);
    noteOpenStep(bn, op, s.fraction, StepAt::Integer);
    if (s.sign == '-') return bn.getResult() = withSign('-', s.integer);
    std::string i = anyNonZero(s.fraction) ? int_addition(bn, s.integer, "1") : s.integer;
    return bn.getResult() = i;
}

std::string &round_real(BigNumber &bn, const std::string &x) {
    Operation op(bn, Step::AsComputed);
    if (std::string limit; valueAtNonFinite(x, "Inf", "-Inf", limit)) return bn.getResult() = limit;
    if (!isRealNumber(x)) return bn.getResult() = x + " should be a valid real number.";
    if (x.find('.') == std::string::npos) return wholeAnswer(bn, x);
    Split s = split(x);
    noteOpenStep(bn, op, s.fraction, StepAt::Half);
    bool up = !s.fraction.empty() && s.fraction[0] >= '5';
    std::string i = up ? int_addition(bn, s.integer, "1") : s.integer;
    return bn.getResult() = withSign(s.sign == '-' ? '-' : 0, i);
}

// A value that rounds as the exact fraction n|d does: its integer part q = floor(n/d) and one
// decimal that tells where the rest r = n - qd lies: 0 (none), 1 (below a half), 5 (a half), 9
// (above). Floor, ceiling and rounding half away from zero of it are those of n|d.
std::string roundingTwin(BigNumber &bn, const std::string &fraction) {
    std::string n, d;
    if (!isFraction(fraction) || !splitFraction(fraction, n, d)) return fraction;
    const bool negative = engine::isNegative(n);
    nat::Nat N = nat::from_decimal(negative ? n.substr(1) : n), D = nat::from_decimal(d), q, r;
    if (nat::is_zero(D)) return fraction;
    nat::divmod(N, D, q, r);
    if (negative && !nat::is_zero(r)) q = nat::add(q, nat::from_u64(1)), r = nat::sub(D, r);  // the floor
    const int order = nat::compare(nat::add(r, r), D);
    const char *rest = nat::is_zero(r) ? "0.0" : order < 0 ? "0.1" : order == 0 ? "0.5" : "0.9";
    return addition(bn, (negative && !nat::is_zero(q) ? "-" : "") + nat::to_decimal(q, 1), rest);
}
