// Terms of a general term printed or summed over a range of its index. The index steps
// by one from the first bound while it is at most the last bound, compared by value, so
// every range ends: one whose last bound lies below the first has no term.
#include <iostream>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "call_arguments.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "arith/guard_digits.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"
#include "routines_internal.h"
#include "stop_request.h"
#include "tools.h"

using namespace engine;
using routines::BoundedListing;
using routines::kMaxRangeItems;
using routines::modeValue;
using routines::numericalValue;

namespace {

const char *const kBoundsError = "Error: the bounds of a series should be numbers.";
const std::string kTooManyTerms = "Error: a series is limited to " + std::to_string(kMaxRangeItems) + " terms.";

// The number of index values from `from` to `to` (0 for an empty range) as an integer
// text; false when a bound is no number.
bool termCount(BigNumber &bn, const std::string &from, const std::string &to, std::string &count) {
    if (!isRealArgument(from) || !isRealArgument(to)) return false;
    std::string span = real_subtraction(bn, to, from);
    if (isNegative(span)) {
        count = "0";
        return true;
    }
    std::string whole = floor_real(bn, span);
    count = addition(bn, whole, "1");
    return true;
}

bool tooManyTerms(BigNumber &bn, const std::string &count) {
    return isGreaterThan(bn, count, std::to_string(kMaxRangeItems));
}

// The value of the last term text walked: a term that names no index (10^a in a name the line
// leaves symbolic) is the same text at every index, and is computed once, not a million times.
class KeptTermValue {
  public:
    template <typename ValueOf> const std::string &of(std::string text, ValueOf valueOf) {
        if (!known_ || text != text_) {
            value_ = valueOf(text);
            text_ = std::move(text);
            known_ = true;
        }
        return value_;
    }

  private:
    std::string text_, value_;
    bool known_ = false;
};

// The walk of the index values, calling visit(i, last) for each until it answers false.
template <typename Visit> void walkIndex(BigNumber &bn, const std::string &from, const std::string &to, Visit visit) {
    for (std::string i = from; isLessOrEqual(bn, i, to);) {
        engineStopPoint();
        std::string next = addition(bn, i, "1");
        if (!visit(i, isGreaterThan(bn, next, to))) return;
        i = next;
    }
}

void writeSeparator(std::ostream &out, const std::string &delimiter) {
    if (delimiter == "\\n") out << std::endl;
    else if (delimiter == "\\t") out << "\t";
    else out << delimiter;
}

size_t separatorBytes(const std::string &delimiter) {
    return delimiter == "\\n" || delimiter == "\\t" ? 1 : delimiter.size();
}

// The sum of a constant term: its value times the number of terms.
std::string constantSum(BigNumber &bn, const std::string &term, const std::string &count) {
    if (!(bn.getMode() & kFractionBit)) return multiplication(bn, numericalValue(bn, term), count);
    // the term's exact value where the fraction walk gives one: sum(1/3,n,2,21) is 20|3, not
    // twenty times 0.33333333
    std::string fraction = routines::fractionValue(bn, term);
    if (isIntegerText(fraction)) fraction += "|1";
    else if (!isFraction(fraction)) fraction = decimal_to_fraction(bn, numericalValue(bn, term));
    return fr_multiplication(bn, fraction, count + "|1");
}

// The sum before its first term (fraction arithmetic reads "0" as the fraction 0|1).
const char *const kNoTerms = "0";

// A sum of exact terms has no sign on its zero: 0/(0-17) is the fraction -0, the sum 0.
std::string unsignedZero(const std::string &sum) { return sum == "-0" ? "0" : sum; }

// A sum in numerical mode is one evaluation: its terms keep guard digits and the sum is rounded
// once (sum(1/n,n,1,12) is 3.10321068, where the rounded terms added to 3.10321067).
template <typename Compute> std::string roundedOnce(BigNumber &bn, Compute &&compute) {
    return valueWithGuardDigits(bn, std::forward<Compute>(compute));
}

// The sum of the term's values at the index from `from` to `to` (valueOf of each substituted
// term), rounded once; an error ends the sum as its answer. A sum of exact terms has no sign on
// its zero.
template <typename ValueOf>
std::string walkedSum(BigNumber &bn, const std::string &term, const std::string &variable, const std::string &from,
                      const std::string &to, ValueOf valueOf) {
    const bool fractions = bn.getMode() & kFractionBit;
    return unsignedZero(roundedOnce(bn, [&] {
        std::string sum = kNoTerms;
        KeptTermValue kept;
        walkIndex(bn, from, to, [&](const std::string &i, bool) {
            const std::string &value = kept.of(substituteName(term, variable, i), valueOf);
            if (isMessageText(value)) {
                sum = value;
                return false;
            }
            // a term at a pole (1/n at 0) leaves the sum no finite value, not a formula Inf+...
            if (std::string special = nonFiniteStep("+", sum, value); !special.empty()) sum = std::move(special);
            // complex terms by their parts: the fraction sum of 1|2-1|2i and 2|5-1|5i was a text
            // of terms that read as another value
            else if (fractions && (isComplexNumberText(sum) || isComplexNumberText(value)) &&
                     exactTextStep(bn, '+', sum, value))
                sum = bn.getResult();
            else sum = fractions ? fr_addition(bn, sum, value) : addition(bn, sum, value);
            return true;
        });
        return sum;
    }));
}

// The expansion of a sum: its terms joined by "+".
void writeExpansion(BigNumber &bn, const std::string &term, const std::string &variable, const std::string &from,
                    const std::string &to, std::ostream &out, size_t shownBytes = kMaxListingBytes) {
    BoundedListing listing(out, shownBytes);
    walkIndex(bn, from, to, [&](const std::string &i, bool last) {
        const std::string substituted = substituteName(term, variable, i);
        if (!listing.fits(substituted.size() + 1)) {
            listing.stopBefore(i);
            return false;
        }
        out << substituted << (last ? "" : "+");
        return true;
    });
}

}  // namespace

bool BoundedListing::fits(size_t bytes) {
    if (bytes > limit_ - written_) return false;
    written_ += bytes;
    return true;
}

void BoundedListing::stopBefore(const std::string &term) {
    out_ << "\nError: the terms from " << term << " on are not shown: the listing would pass " << limit_
         << " bytes." << std::endl;
}

void printSeriesTerms(BigNumber &bn, const std::string &term, const std::string &variable, const std::string &minValue,
                                 const std::string &maxValue, const std::string &delimiter, bool constantTerm,
                                 std::ostream &out, const TermValue &termValue, size_t shownBytes) {
    std::string count;
    if (!termCount(bn, minValue, maxValue, count)) {
        out << kBoundsError << std::endl;
        return;
    }
    if (tooManyTerms(bn, count)) {
        out << kTooManyTerms << std::endl;
        return;
    }
    bool fractions = bn.getMode() & kFractionBit;
    if (constantTerm) {
        int64_t n = str2int64(count);
        if (n == 0) {
            out << std::endl;
            return;
        }
        std::string value = numericalValue(bn, term);
        if (fractions) value = decimal_to_fraction(bn, value);
        BoundedListing listing(out, shownBytes);
        for (int64_t k = 1; k <= n; k++) {
            if (!listing.fits(value.size() + separatorBytes(delimiter))) {
                listing.stopBefore(addition(bn, minValue, std::to_string(k - 1))); // the copy's index
                return;
            }
            if (k == n) break;
            out << value;
            writeSeparator(out, delimiter);
        }
        out << value << "\n" << std::endl;
        return;
    }
    BoundedListing listing(out, shownBytes);
    bool stopped = false;
    KeptTermValue kept;
    walkIndex(bn, minValue, maxValue, [&](const std::string &i, bool) {
        const std::string &value = kept.of(substituteName(term, variable, i), [&](const std::string &substituted) {
            return termValue ? termValue(substituted) : modeValue(bn, substituted);
        });
        if (!listing.fits(value.size() + separatorBytes(delimiter))) {
            listing.stopBefore(i);
            stopped = true;
            return false;
        }
        out << value;
        writeSeparator(out, delimiter);
        return true;
    });
    if (!stopped) out << std::endl;
}

std::string sumSeries(BigNumber &bn, const std::string &term, const std::string &variable, const std::string &from,
                                 const std::string &to, bool constantTerm, bool expand, std::ostream &out,
                                 size_t shownBytes) {
    std::string count;
    if (!termCount(bn, from, to, count)) return kBoundsError;
    if (constantTerm) {
        if (count == "0") return kNoTerms;
        return roundedOnce(bn, [&] { return constantSum(bn, term, count); });
    }
    if (tooManyTerms(bn, count)) return kTooManyTerms;
    if (expand) writeExpansion(bn, term, variable, from, to, out, shownBytes);
    return walkedSum(bn, term, variable, from, to, [&](const std::string &t) { return modeValue(bn, t); });
}

std::string sum_general_term(BigNumber &engine, const std::string &generalTerm, const std::string &variable,
                             const std::string &minValue, const std::string &maxValue, std::ostream &out,
                             bool expand, const TermValue &termValue) {
    std::string term = generalTerm;
    deleteBlanks(term);
    std::string count;
    if (!termCount(engine, minValue, maxValue, count)) return kBoundsError;
    bool fractions = engine.getMode() & kFractionBit;
    std::string constant = term;
    if (has_only_expr_chars(constant)) {
        std::string sum = count == "0" ? kNoTerms
                                       : roundedOnce(engine, [&] {
                                             return constantSum(engine, term, count);
                                         });
        if (expand) out << "out> " << sum << std::endl;
        return sum;
    }
    if (tooManyTerms(engine, count)) return kTooManyTerms;
    std::string name;
    bool call = function_call_name(term, name);
    if (expand) writeExpansion(engine, term, variable, minValue, maxValue, out);
    const std::string sum = walkedSum(engine, term, variable, minValue, maxValue, [&](const std::string &t) {
        std::string value = fractions ? routines::fractionValue(engine, t) : numericalValue(engine, t);
        // A power the fraction arithmetic left written out is added by its value.
        if (fractions && !call && value.find('^') != std::string::npos) value = numericalValue(engine, value);
        // a term the evaluators give no number for (sqrt(2) read as a name) is the caller's
        const bool number = fractions ? isIntegerText(value) || isFraction(value) : isRealNumber(value);
        return termValue && !number ? termValue(t) : value;
    });
    if (expand) out << "\nout> " << sum << std::endl;
    return sum;
}
