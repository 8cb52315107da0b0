// The exponential e^x in its two forms: `exponential` (the command) and `exponentialValue`
// (the script's twin, which takes its argument by value). Both answer alike: the script's exp
// is the calculator's, to the precision.
//
// e^1 is the stored e cut to the precision (for 1.0 and +01 as for 1); any other argument gives
// the precision's decimals rounded half up, a decimal argument as a whole number: a typed line,
// which computes with guard digits, shows them all, and the command answers as the line does. The digits themselves are
// computed with guard digits, so each one is the true digit of e^x. An answer whose integer
// part alone would be too long to write is refused with a message.
#include <cmath>

#include "BigNumber.h"
#include "call_arguments.h"
#include "arith/arithmetic.h"
#include "elementary/elementary.h"
#include "engine/number_text.h"
#include "realfn/elementary_common.h"
#include "engine/engine.h"
#include "globals.h"
#include "tools.h"

using namespace engine;
using namespace elementary;

namespace {

bool isZeroLiteral(const std::string &x) { return x.empty() || x == "0" || x == "+0" || x == "-0"; }

// The value of an argument that the series accept (digits, a decimal with a point, the
// literals above, any of them behind '-'); false for other texts.
bool readArgument(const std::string &x, RealText &value, bool &negative) {
    if (isNegative(x)) {
        if (!readArgument(x.substr(1), value, negative)) return false;
        negative = !negative && !isZero(value);
        return true;
    }
    negative = false;
    if (isZeroLiteral(x)) return splitReal("0", value);
    if (!isAllDigits(x) && !isDecimal(x)) return false;
    return splitReal(x, value);
}

// log10 of the value, roughly (it only decides sizes); huge for long integer parts.
double approxLog10OfExp(const RealText &x) {
    if (x.integer.size() > 15) return 1e300;
    std::string lead = (x.integer.empty() ? "0" : x.integer) + "." + x.fraction.substr(0, 17) + "0";
    return std::stod(lead) * 0.4342944819032518;
}

// `rounded` tells whether the answer is a rounding of e^x rather than e^x itself.
std::string expDigits(const std::string &x, const RealText &r, bool negative, size_t decimals, realfn::LastDigit mode,
                      bool &rounded) {
    rounded = false;
    if (decimals > kMaxPrecision) return precisionMessage("exp");
    if (isZero(r)) return oneText(decimals);
    rounded = true;
    double digits = approxLog10OfExp(r);
    if (negative && digits > double(decimals) + 1100) return decimals == 0 ? "0" : "0." + std::string(decimals, '0');
    auto tooLong = [&] {
        return "Error> exp(" + x + ") would have more than " + std::to_string(kMaxAnswerDigits) + " digits.";
    };
    // Compared as a double before it becomes a count: a long argument's size is 1e300.
    if (!negative && digits > double(kMaxAnswerDigits)) {
        rounded = false;
        return tooLong();
    }
    size_t intDigits = negative ? 0 : size_t(digits) + 1;
    if (!negative && double(intDigits + decimals) > double(kMaxAnswerDigits)) {
        rounded = false;
        return tooLong();
    }
    const bool one = !negative && isWhole(r, "1");
    std::string out;
    realfn::decideWithGuards(decimals, mode, [&](size_t guard, value::Decimal &a) {
        size_t s = decimals + guard;
        if (one) {  // e itself: no reduction by ln 2, no pieces
            a = value::Decimal{realfn::eAt(s), s, false};
        } else {
            value::Decimal arg = toScaled(r, s + intDigits + 2, negative);
            a = value::Decimal{realfn::expAt(arg, s), s, false};
        }
        a.radius = nat::from_u64(realfn::kKernelError);
        return true;
    }, out);
    return out;
}

// `cut` tells whether the answer is e itself cut to the precision: the argument's value is 1,
// however it is written.
std::string expText(BigNumber &bn, const std::string &typed, bool &rounded, bool &cut) {
    const std::string x = withoutPlusSign(typed);  // exp(+5) is exp(5), in either twin
    size_t p;
    precisionDecimals(bn.getPrecision(), p);  // past the cap expDigits answers the message
    rounded = cut = false;
    if (isZeroLiteral(x)) return "1";
    RealText r;
    bool negative;
    if (!readArgument(x, r, negative)) return "Error";
    if (!isNegative(x) && isWhole(r, "1")) {
        cut = true;
        if (bn.getPrecision() < 10000) {
            rounded = true;
            return cutConstant(__e__, p);
        }
        // e itself past its stored decimals: its series' digits, cut as the stored ones are
        return expDigits(x, r, false, p, realfn::LastDigit::Cut, rounded);
    }
    if (isNegative(x)) {
        if (isZero(r)) return "1";  // 1 divided by e^0 ends at once
        // e^-x is 10^(-x log10 e): its significant digits are kept within a guarded evaluation
        return expDigits(x, r, negative, keptDecimals(bn, p, -approxLog10OfExp(r) - 1), realfn::LastDigit::Rounded,
                         rounded);
    }
    return expDigits(x, r, false, p, realfn::LastDigit::Rounded, rounded);
}

}  // namespace

// An error of x becomes e^x times as large.
std::string &exponential(BigNumber &bn, const std::string &x) {
    Operation op(bn, Step::Exp, x);
    noteOpenCutPoint(bn, op, x, "1");  // e cut, not rounded
    bool rounded, cut;
    std::string answer = expText(bn, x, rounded, cut);
    if (rounded) bn.noteRounding();
    if (rounded && cut) bn.noteCutConstant(answer);  // e is cut, not rounded
    return bn.getResult() = answer;
}

std::string &exponentialValue(BigNumber &bn, std::string x) { return exponential(bn, x); }
