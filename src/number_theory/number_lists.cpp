// Comma lists of numbers and expressions, with the ranges a,b,...,z (arithmetic),
// a,b,c,...,z (arithmetic or geometric) and a,a,...,n (n copies).
#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "call_arguments.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "number_theory/number_theory.h"
#include "routines_internal.h"
#include "tools.h"

using namespace engine;
using routines::kMaxListChars;
using routines::kMaxListItems;

namespace {

// Both three dots and two dots mark a range.
bool isRangeMarker(const std::string &item) { return item == "..." || item == ".."; }

// The items between the separators; false for an empty text. A text without the separator
// is appended whole.
bool cutAt(const std::string &text, std::vector<std::string> &list, char separator, bool &cut) {
    // Without the separator the text is pushed onto whatever `list` already holds; with it, `list`
    // is cleared first. Empty pieces are kept, so "1,,2" gives three items with an empty middle
    // one. `cut` tells the caller which case happened.
    cut = false;
    if (text.empty()) return false;
    if (text.find(separator) == std::string::npos) {
        list.push_back(text);
        return true;
    }
    list.clear();
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        engineStopPoint(list.size());
        list.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    list.push_back(text.substr(start));
    cut = true;
    return true;
}

// A list under construction that refuses to grow past the limits.
struct BoundedList {
    std::vector<std::string> items;
    size_t chars = 0;
    bool full = false;

    bool add(const std::string &item) {
        // The item is refused when the count has already reached kMaxListItems or when its
        // characters would take the total past kMaxListChars.
        if (items.size() >= kMaxListItems || chars + item.size() > kMaxListChars) {
            full = true;
            return false;
        }
        chars += item.size();
        items.push_back(item);
        return true;
    }
};

}  // namespace

bool splitAtChar(BigNumber &, const std::string &text, std::vector<std::string> &list, char separator) {
    bool cut;
    return cutAt(text, list, separator, cut);
}

// Real numbers stay as they are. An infix expression is wrapped in parentheses in fraction mode
// and evaluated otherwise. The last range marker is remembered, and any other item fails the whole
// list.
bool expandItemList(BigNumber &bn, const std::string &text, std::vector<std::string> &list, char separator) {
    bool cut;
    if (!cutAt(text, list, separator, cut)) return false;
    // A text with no separator is left as one item and is not evaluated.
    if (!cut) return true;
    size_t marker = list.size();
    for (size_t i = 0; i < list.size(); i++) {
        engineStopPoint(i);
        std::string &item = list[i];
        if (isRealNumber(item)) continue;
        if (isRangeMarker(item)) {
            marker = i;
        } else if (isInfixValid(item)) {
            if (bn.getMode() & kFractionBit) item = "(" + item + ")";
            else item = routines::numericalValue(bn, item);
        } else {
            return false;
        }
    }
    // With no marker, the evaluated items are the answer.
    if (marker == list.size()) return true;
    size_t n = list.size();
    // Only a,b,...,z (marker third of four) and a,b,c,...,z (marker fourth of five) are ranges.
    if (!((n == 4 && marker == 2) || (n == 5 && marker == 3))) return false;
    // The numbers that shape a range must be numbers, not texts the evaluator left.
    for (size_t i = 0; i < n; i++)
        if (i != marker && !isRealArgument(list[i])) return false;
    std::string first = list[0], last = list[n - 1];
    // With four items a step of 0 is the a,a,...,n form, where the last item is a count.
    std::string step = real_subtraction(bn, list[1], list[0]);
    bool geometric = false;
    if (n == 4) {
        if (isEqualTo(bn, step, "0") && isNegative(last)) {
            bn.outStream << "Error> The last number " << last << " should be positive." << std::endl;
            return false;
        }
    } else {
        std::string second = real_subtraction(bn, list[2], list[1]);
        // Equal differences make the range arithmetic. Otherwise the ratios must agree:
        // 1,2,4,...,5 has ratio 2 and gives 1,2,4,8,16. A zero in the first two items is refused
        // because the ratio divides by it.
        if (step == second) {
            if (isEqualTo(bn, step, "0") && isNegative(last)) return false;
        } else {
            if (isEqualTo(bn, list[0], "0") || isEqualTo(bn, list[1], "0")) return false;
            step = real_division(bn, list[1], list[0]);
            std::string ratio2 = real_division(bn, list[2], list[1]);
            if (step != ratio2) return false;
            geometric = true;
        }
    }
    BoundedList out;
    std::string limit = std::to_string(kMaxListItems);
    if (geometric || isEqualTo(bn, step, "0")) {
        // the last item counts the items
        if (isGreaterThan(bn, last, limit)) out.full = true;
        std::string v = first;
        // The counter runs down from last in steps of 1 while it is above 0, so 3,3,...,4 gives
        // four 3s.
        for (std::string left = last; !out.full && isGreaterThan(bn, left, "0") && out.add(v); left = addition(bn, left, "-1")) {
            engineStopPoint(out.items.size());
            if (geometric) v = multiplication(bn, v, step);
        }
    } else {
        bool rising = isGreaterThan(bn, step, "0");
        // Each item has to move toward last. When first equals last, that one item is the list.
        if (!(rising ? isLessThan(bn, first, last) : isLessThan(bn, last, first))) {
            if (!isEqualTo(bn, first, last)) {
                bn.outStream << "The last item " << last << (rising ? " is less than" : " is greater than")
                          << " the first item " << first << "." << std::endl;
                return false;
            }
            out.add(last);
        } else {
            // a range plainly too long is refused before it is walked
            std::string span = real_subtraction(bn, last, first);
            span = absolute(bn, span);
            std::string stepSize = absolute(bn, step);
            std::string reach = multiplication(bn, stepSize, limit);
            if (isGreaterThan(bn, span, reach)) out.full = true;
            std::string v = first;
            while (!out.full && (rising ? isLessThan(bn, v, last) : isLessThan(bn, last, v)) && out.add(v)) {
                engineStopPoint(out.items.size());
                v = addition(bn, v, step);
            }
            // Last is added only when the walk lands on it: 1,3,...,7 gives 1,3,5,7, but 1,3,...,8
            // gives 1,3,5,7.
            if (!out.full && isEqualTo(bn, v, last)) out.add(last);
        }
    }
    // On failure `list` keeps the items already evaluated in place.
    if (out.full) {
        bn.outStream << "Error> A list is limited to " << kMaxListItems << " items and " << kMaxListChars
                  << " characters." << std::endl;
        return false;
    }
    list.swap(out.items);
    return true;
}
