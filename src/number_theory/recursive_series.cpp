// The first terms of a sequence given by a recurrence a(next) = f(a(current), index).
#include "BigNumber.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"
#include "routines_internal.h"
#include "tools.h"
#include "stop_request.h"

using routines::fractionValue;
using routines::kMaxRangeItems;
using routines::numericalValue;

namespace {

struct Printer {
    std::ostream &out;
    const SeriesSettings &settings;
    std::string separator;
    routines::BoundedListing &listing;

    // Writes a term; false, and the line that says so, when it would pass the listing's bound.
    bool line(const std::string &number, const std::string &value) const {
        const std::string label = settings.lineNumber ? "[" + number + "]\t" : "";
        if (!listing.fits(label.size() + value.size() + separator.size())) {
            listing.stopBefore(number);
            return false;
        }
        out << label << value << separator;
        return true;
    }
};

std::string separatorOf(const std::string &delimiter) {
    if (delimiter == "\\n") return "\n";
    if (delimiter == "\\t") return "\t";
    if (delimiter == "\\n\\n") return "\n\n";
    return delimiter;
}

// The index name: the text after the first "_" of the item, without one pair of braces.
std::string indexNameOf(const std::string &item) {
    size_t bar = item.find('_');
    std::string name = item.substr(bar + 1);
    if (name.size() >= 2 && name.front() == '{' && name.back() == '}') name = name.substr(1, name.size() - 2);
    return name.empty() ? "i" : name;
}

// A fraction value as an operand of the next expression: "/" for the bar, a leading minus
// kept inside parentheses.
std::string fractionOperand(std::string p) {
    size_t bar = p.find('|');
    if (bar != std::string::npos) p[bar] = '/';
    return !p.empty() && p[0] == '-' ? "(" + p + ")" : p;
}

// The number of the first term. A start index that is no integer of a machine word's
// reach has no meaning; it counts from 1 rather than wrapping.
int64_t firstNumber(const std::string &startIndex) {
    constexpr int64_t kReach = 1000000000000000000;
    int64_t k = 1;
    checkedInt64(startIndex, -kReach, kReach, k);
    return k;
}

// A term without a finite value (a division by zero on the way), or one a step refused: the
// terms after it would be formulas of it, each twice the size of the one before, so the
// listing ends there.
// So does a term past two million digits, as a power's answer does: an exact term may double
// its digits at every step (x^2, 1/(x(x+1)) in fraction mode), and the next would take minutes.
constexpr size_t kMaxTermDigits = 2000000;

bool endsWithoutValue(const Printer &printer, const std::string &number, const std::string &value) {
    // the value itself is not shown: no number (Inf, or a formula of it), or too long
    if (value.size() > kMaxTermDigits) {
        printer.out << "\nError: the term " << number << " has more than " << kMaxTermDigits
                    << " digits; the series stops there." << std::endl;
        return true;
    }
    // a refused step (a power too big) is said once, not computed on as a text
    if (isMessageText(value)) {
        printer.out << "\nError: the term " << number << " is not computed: " << value << std::endl;
        return true;
    }
    if (!engine::isSpecialWord(value) && value.find("Inf") == std::string::npos &&
        value.find("NaN") == std::string::npos)
        return false;
    printer.out << "\nError: the term " << number << " has no finite value; the series stops there." << std::endl;
    return true;
}

}  // namespace

void print_recursive_series(BigNumber &bn, std::ostream &out, SeriesSettings &settings, bool constantExpression,
                                       bool plain, const TermValue &termValue, size_t shownBytes) {
    // A count below one has no term; the countdown of the printer would never meet zero.
    int64_t c = settings.numberOfItems;
    if (c < 1) return;
    if (c > kMaxRangeItems) {
        out << "Error: a series is limited to " << kMaxRangeItems << " terms." << std::endl;
        return;
    }
    routines::BoundedListing listing(out, shownBytes);
    const Printer printer{out, settings, separatorOf(settings.delimiter), listing};
    const std::string &E = settings.iterationExpression;
    const std::string &item = settings.generalItem;
    bool hasIndex = item.find('_') != std::string::npos;
    std::string N = hasIndex ? indexNameOf(item) : "i";
    std::string P = settings.initialValue;
    bool fractions = bn.getMode() & kFractionBit;
    int64_t k = firstNumber(settings.startIndex);

    if (constantExpression) {
        std::string X = substituteName(E, item, P);
        std::string value = plain ? X : fractions ? fractionValue(bn, X) : numericalValue(bn, X);
        for (; c > 1; c--, k++)
            if (!printer.line(int64ToString(k), value)) return;
        out << value << "\n\n";
        return;
    }
    if (plain && !fractions) {
        if (!printer.line(int64ToString(k), P)) return;
        int64_t j = k;
        for (c--; c > 0; c--) {
            engineStopPoint();
            std::string term = substituteName(E, item, P);
            if (hasIndex) term = substituteName(term, N, int64ToString(j++));
            if (!printer.line(int64ToString(++k), term)) return;
            P = "(" + term + ")";
        }
        out << std::endl;
        return;
    }
    if (plain) {
        if (!printer.line(int64ToString(k), fractionValue(bn, P))) return;
        uint64_t j = 1;
        for (c--; c > 0; c--) {
            engineStopPoint();
            P = fractionOperand(P);
            std::string term = substituteName(E, item, P);
            if (hasIndex) term = substituteName(term, N, ull2string(j++));
            std::string value = fractionValue(bn, term);
            const std::string number = int64ToString(++k);
            if (endsWithoutValue(printer, number, value) || !printer.line(number, value)) return;
            P = "(" + value + ")";
        }
        out << std::endl;
        return;
    }
    if (settings.indexStep.empty()) settings.indexStep = N + "+1";
    if (!printer.line(int64ToString(k), fractions ? fractionValue(bn, P) : numericalValue(bn, P))) return;
    std::string F = settings.startIndex;
    for (c--; c > 0; c--) {
        engineStopPoint();
        std::string value;
        if (termValue) {
            // a value the caller gives in the mode's own form, whole in brackets as the next operand
            std::string term = substituteName(E, item, "(" + P + ")");
            if (hasIndex) term = substituteName(term, N, F);
            value = termValue(term);
        } else if (fractions) {
            P = fractionOperand(P);
            std::string term = substituteName(E, item, P);
            if (hasIndex) term = substituteName(term, N, F);
            value = fractionValue(bn, term);
        } else {
            std::string term = substituteName(E, item, "(" + P + ")");
            if (hasIndex) term = substituteName(term, N, F);
            value = numericalValue(bn, term);
        }
        std::string number;
        if (hasIndex) {
            F = numericalValue(bn, substituteName(settings.indexStep, N, F));
            number = F;
        } else {
            number = int64ToString(++k);
        }
        if (endsWithoutValue(printer, number, value) || !printer.line(number, value)) return;
        P = "(" + value + ")";
    }
    out << std::endl;
}
