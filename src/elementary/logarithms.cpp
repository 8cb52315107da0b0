// Natural logarithms: ln 2 and ln 10 cut to the precision, and ln x rounded half up.
//
// ln 2 comes from its stored digits up to 1000 decimals. The constant ln 10 is ln(5/4) +
// 3 ln 2 with ln 2 already cut to the precision, so it may end a unit or two below the true
// digits, as it always has. ln x of every argument but 2 (2, 2.0 and +02 alike: one number,
// one answer, as 10 and 10.0 are) is computed with guard digits (reduced to a mantissa near 1,
// then by binary splitting) so that all printed digits are correct.
#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "elementary/elementary.h"
#include "engine/number_text.h"
#include "realfn/elementary_common.h"
#include "engine/engine.h"
#include "globals.h"

using namespace engine;
using namespace elementary;

namespace {

const char *const kMinusInfinity = "-\xE2\x88\x9E";

// The answers for the special words of the number text.
const char *specialLog(const std::string &x) {
    std::string_view u = unsignedPart(x);
    if (u == "NaN" || x == "undefined") return "NaN";
    if (isNegative(x)) return nullptr;  // a negative infinity is less than zero
    if (u == "Inf") return "Inf";
    if (u == "\xE2\x88\x9E") return "\xE2\x88\x9E";
    return nullptr;
}

}  // namespace

std::string &ln2(BigNumber &bn) {
    size_t p;
    if (!precisionDecimals(bn.getPrecision(), p)) return bn.getResult() = precisionMessage("ln");
    if (p <= 1000) {
        bn.getResult() = cutConstant(__ln2__, p);
        bn.noteCutConstant(bn.getResult());
        return bn.getResult();
    }
    std::string out;
    realfn::decideWithGuards(p, realfn::LastDigit::Cut, [&](size_t guard, value::Decimal &a) {
        size_t s = p + guard;
        a = value::Decimal{realfn::ln2At(s), s, false};
        a.radius = nat::from_u64(realfn::kKernelError);
        return true;
    }, out);
    bn.noteCutConstant(out);
    return bn.getResult() = out;
}

// ln 10 = ln(5/4) + 3 ln 2 with ln 2 cut to the precision: its last digit may lie a unit or
// two below the true one. Where the cut ln 2 loses more than that (with fewer than two
// decimals it carries almost nothing), the true digits are given.
// Part of the engine's interface: no line of the calculator reaches it, its tests do.
std::string &ln10(BigNumber &bn) {
    size_t p;
    if (!precisionDecimals(bn.getPrecision(), p)) return bn.getResult() = precisionMessage("ln");
    bn.noteRounding();
    RealText cutLn2;
    auto cutText = [&](bool trueValue) {
        std::string out;
        realfn::decideWithGuards(p, realfn::LastDigit::Cut, [&](size_t guard, value::Decimal &a) {
            size_t s = p + guard;
            nat::Nat threeLn2 = toScaled(cutLn2, s, false).magnitude;
            nat::mul_small(threeLn2, 3);
            nat::Nat value = trueValue ? realfn::ln10At(s) : nat::add(realfn::ln5over4At(s), threeLn2);
            a = value::Decimal{value, s, false};
            a.radius = nat::from_u64(realfn::kKernelError);
            return true;
        }, out);
        return out;
    };
    // the true value first: the series kept for it give ln 2 as well
    std::string exact = cutText(true);
    splitReal(ln2(bn), cutLn2);
    std::string kept = cutText(false);
    RealText k, e;
    splitReal(kept, k);
    splitReal(exact, e);
    nat::Nat deficit = nat::sub(toScaled(e, p, false).magnitude, toScaled(k, p, false).magnitude);
    return bn.getResult() = nat::compare(deficit, nat::from_u64(2)) <= 0 && p > 0 ? kept : exact;
}

// In fraction mode the answer is the fraction of the decimal answer: a logarithm has no
// exact fraction, and this one is correct to the precision. An error of x becomes 1/x times as
// large.
std::string &naturalLog(BigNumber &bn, const std::string &x) {
    Operation op(bn, Step::Ln, x);
    const bool nearZero = noteOpenPoint(bn, op, x, "0");  // -∞ there
    noteOpenCutPoint(bn, op, x, "2");                      // ln 2 cut, not rounded
    if (x == "1" || x == "+1") return bn.getResult() = "0";
    if (x == "0") return bn.getResult() = kMinusInfinity;
    if (const char *special = specialLog(x)) return bn.getResult() = special;
    if (isNegative(x)) {  // a zero with a sign is no less than zero, nor is a value within its error of zero
        if ((isRealNumber(x) && isZeroValue(x)) || nearZero) return bn.getResult() = kMinusInfinity;
        return bn.getResult() = "Error: " + x + " is less than zero.";
    }
    RealText r;
    if (!splitReal(x, r) || x == "+") return bn.getResult() = "Error: " + x + " is not a real number.";
    if (isWhole(r, "2")) return ln2(bn);
    if (isZero(r)) return bn.getResult() = kMinusInfinity;
    size_t p;
    if (!precisionDecimals(bn.getPrecision(), p)) return bn.getResult() = precisionMessage("ln");
    bn.noteRounding();
    // Near 1 the logarithm is small: its significant digits are kept within a guarded evaluation.
    std::string out = significantAnswer(bn, p, [&](size_t decimals) {
        std::string text;
        realfn::decideWithGuards(decimals, realfn::LastDigit::Rounded, [&](size_t guard, value::Decimal &a) {
            size_t s = decimals + guard;
            nat::Nat mantissa;
            int64_t exponent;
            mantissaOf(r, s, mantissa, exponent);
            a = realfn::lnAt(mantissa, exponent, s);
            a.radius = nat::from_u64(realfn::kKernelError);
            return true;
        }, text);
        return text;
    });
    if (bn.getMode() & kFractionBit) return bn.getResult() = decimal_to_fraction(bn, out);
    return bn.getResult() = out;
}
