// Cell arithmetic of the linear programs. The numbers of a program are read and kept exactly
// in every mode, as fraction texts (a decimal typed in fraction mode stays as typed); how a
// value is shown depends on the mode: in fraction mode its fraction, otherwise its decimal
// rounded once at the running precision, so that a tableau carried in decimals never shows
// the error of earlier roundings.
#pragma once

#include <string>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "working_engine.h"
#include "matrix/matrix.h"
#include "value/rational.h"
#include "value/text.h"

namespace lp {

// The value of a number text of the reader or of the fraction arithmetic (a fraction, a
// decimal, or a quotient of decimals); anything else would stand as 0.
inline value::Rational valueOf(const std::string &text) {
    value::Rational v;
    value::readQuotient(text, "|/", v);
    return v;
}

class Arith {
  public:
    std::string add(const std::string &a, const std::string &b) { return fr_addition(bn, a, b); }
    std::string sub(const std::string &a, const std::string &b) { return fr_subtraction(bn, a, b); }
    std::string mul(const std::string &a, const std::string &b) { return fr_multiplication(bn, a, b); }
    std::string div(const std::string &a, const std::string &b) { return fr_division(bn, a, b); }
    // -a, with a zero written "0" rather than "-0".
    std::string negated(const std::string &a) { return isZeroNumber(a) ? std::string("0") : mul(a, "-1"); }

    // The decimal text of v at the running precision: its digits rounded half up at the last
    // decimal, fewer decimals where it ends before, an integer without a point.
    std::string rounded(const value::Rational &v) {
        if (v.isInteger()) return value::text(v);
        const std::string fraction = value::text(v);
        const size_t bar = fraction.find('|');
        return int_division(bn, fraction.substr(0, bar), fraction.substr(bar + 1));
    }
    // The places of rounded(): those of the running precision, where every quotient keeps them
    // (outside a guarded evaluation, which may keep more) and they are within the cap.
    bool roundedPlaces(size_t &places) {
        return engine::precisionDecimals(bn.getPrecision(), places) && !bn.guardLedger().open;
    }
    // v as the mode shows it.
    std::string shown(const value::Rational &v, bool fraction) { return fraction ? value::text(v) : rounded(v); }

  private:
    WorkingEngine bn;
};

} // namespace lp
