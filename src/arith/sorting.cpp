// Sorting of number texts by value: the shared quicksort (median-of-three pivot, insertion
// sort for ranges of at most ten entries) with the engine's comparisons. In fraction mode
// (any mode bit) the entries are compared, and left, as fractions.
#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "tools.h"

namespace {

struct Order {
    BigNumber &bn;
    bool fractions;
    bool descending;
    // "comes before": less for ascending, greater for descending
    bool operator()(const std::string &a, const std::string &b) const {
        bool lessWanted = !descending;
        if (fractions) return lessWanted ? isFractionLess(bn, a, b) : isFractionGreater(bn, a, b);
        return lessWanted ? isLessThan(bn, a, b) : isGreaterThan(bn, a, b);
    }
};

void toFractions(BigNumber &bn, std::vector<std::string> &v) {
    for (std::string &t : v)
        if (t.find('|') == std::string::npos) t = decimal_to_fraction(bn, t);
}

}  // namespace

void sort_numbers_asc_range(BigNumber &bn, std::vector<std::string> &v, int64_t first, int64_t last) {
    Order o{bn, bn.getMode() != kNumericalMode, false};
    if (o.fractions) toFractions(bn, v);
    quickSort(v, first, last, o);
}

void sort_numbers_desc_range(BigNumber &bn, std::vector<std::string> &v, int64_t first, int64_t last) {
    Order o{bn, bn.getMode() != kNumericalMode, true};
    if (o.fractions) toFractions(bn, v);
    quickSort(v, first, last, o);
}

// The entries are rewritten as fractions once: a text that is no number may change again
// on a second pass.
void sort_numbers_asc(BigNumber &bn, std::vector<std::string> &v) { sort_numbers_asc_range(bn, v, 0, int64_t(v.size()) - 1); }

void sort_numbers_desc(BigNumber &bn, std::vector<std::string> &v) { sort_numbers_desc_range(bn, v, 0, int64_t(v.size()) - 1); }

// A range of fewer than two entries (or outside the vector) has no pivot: the engine's
// result text, emptied, stands in for it.
// Part of the engine's interface: no line of the calculator reaches it, its tests do.
std::string &sort_numbers_median3(BigNumber &bn, std::vector<std::string> &v, int64_t first, int64_t last) {
    if (first < 0 || last >= int64_t(v.size()) || last <= first) return bn.getResult() = "";
    return medianOfThree(v, first, last, Order{bn, bn.getMode() != kNumericalMode, false});
}
