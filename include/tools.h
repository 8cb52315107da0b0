// Free tools shared by the whole program: name substitution, the checked conversion of
// integer texts, the message test, the numerical infix validator and sorting. The small text
// helpers (digit tests, blanks, quotes, integer <-> text) are in text_helpers.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stop_request.h"
#include "text_helpers.h"

// The text with a value put in for every occurrence of a name as a whole name: n in "sin"
// or "n2" is no occurrence. A value other than an unsigned decimal is bracketed, so that
// n^2 at -2 reads (-2)^2, and a number or bracket right beside the name is joined to the
// value by "*" (2n at 3 reads 2*3, not 23). A name that is no identifier is replaced
// wherever its text stands, by the same rules.
std::string substituteName(const std::string &text, const std::string &name, const std::string &value);

// The checked conversion, for every number text that becomes a machine integer: true and the
// value when the text is an integer (an optional sign, then digits only, leading zeros fine)
// from `low` to `high`; false otherwise, `value` untouched.
bool checkedInt64(std::string_view text, int64_t low, int64_t high, int64_t &value);
// The answer to a text that checkedInt64 refused (a long text is shortened in it).
std::string integerRangeMessage(std::string_view text, int64_t low, int64_t high);
// The most decimals any engine member computes, whatever the precision asks.
int64_t precisionCap();

// The line that ends an output cut after `shown` of its `total` bytes: every long answer (a
// typed line's, a script's print, a listing the engine writes only the start of) ends so.
std::string cutNote(uint64_t shown, uint64_t total);

// A text that reports a failure or an open case instead of a value (an error, warning, hint
// or syntax text, a refusal that names its operand such as "3 is less than 5", an unfinished
// case, "... not available yet"). Computing on with it would turn the message into a name
// inside ever longer term texts.
bool isMessageText(std::string_view text);
// A step's answer that ends an evaluation as its whole value: a message, or "undefined" (0^0)
// and "NaN", which no further step can make a number (the term arithmetic would write them
// into the value, as undefined+1).
bool endsEvaluation(std::string_view value);
// A message that refuses the input (an error, warning, hint or syntax text) rather than an
// open case: the whole answer of a command, never shown as its value.
bool isRefusalText(std::string_view text);
// The message that normalisation puts in place of a text with a malformed point or "!"
// ("[error 5874] `!x` is wrong at position : 1"): a syntax refusal that quotes the text.
bool isNormalisationMessage(std::string_view text);
bool isInfixValid(const std::string &text);  // plain numerical infix expression
// Where the operators of an infix text stand, whatever its characters: "" when every
// operator has its operands (a sign may open one; "!" and "%" may follow one alone) and every
// bracket is closed, else the reason with the index and the text.
std::string infixShapeFault(std::string_view text);
// The first number of a text written in scientific notation (1e5, 2.5E-3): the number as
// written, its mantissa and its exponent without a "+"; an empty number when there is none.
// No road reads the notation: the symbolic ones would take it for a product with a name
// (1e5 as e5). A name that holds such a run of letters and digits (x1e5) is a name.
struct ScientificNumber {
    std::string number, mantissa, exponent;
};
ScientificNumber scientificNumberIn(std::string_view text);
// What a hint says of such a number: "1e5 is written in scientific notation, which a line does
// not read: write 1*10^5."
std::string scientificNotationAdvice(const ScientificNumber &found);
// The first two operators that stand side by side, such as "^-" in 2^-1, which the evaluators
// do not read: the reason with their indices, "" when there are none.
std::string consecutiveOperatorsFault(std::string_view text);
// Removes every blank, then true when only digits and + - * / | % ^ @ ! ( ) . < > ~ = remain.
bool has_only_expr_chars(std::string &text);
// The answer of an operator that has no meaning for complex numbers (an order: "<", ">").
std::string complexOperatorMessage(const std::string &op);
// Whether the only letters of a text are the imaginary unit: an i that is a name of its own
// (3i, i^2, 1|2i), never one inside a name (pi, sin, x_i) or called (i(2)); false without one.
bool isComplexInfix(std::string_view text);
// The name of a call written name(...): an identifier, "(" and the ")" that closes it, which
// ends the text.
bool function_call_name(const std::string &text, std::string &name);

// Fraction text in lowest terms: the gcd of its parts divided out (no precision enters).
std::string reduce_fraction(const std::string &text);

// Puts the median of v[first], v[mid] and v[last] (by `before`) at last - 1 and returns it;
// afterwards v[first] and v[last] bound the pivot. Needs first < last, both in range.
template <typename T, typename Before>
T &medianOfThree(std::vector<T> &v, int64_t first, int64_t last, const Before &before) {
    int64_t mid = int64_t((uint64_t(first) + uint64_t(last)) / 2);
    if (before(v[size_t(mid)], v[size_t(first)])) std::swap(v[size_t(mid)], v[size_t(first)]);
    if (before(v[size_t(last)], v[size_t(first)])) std::swap(v[size_t(last)], v[size_t(first)]);
    if (before(v[size_t(last)], v[size_t(mid)])) std::swap(v[size_t(last)], v[size_t(mid)]);
    std::swap(v[size_t(mid)], v[size_t(last - 1)]);
    return v[size_t(last - 1)];
}

// Quicksort of v[first..last] with median-of-three pivots and insertion sort for ranges of
// at most ten entries, by `before`. The partition scans stop at the range's ends whatever
// `before` answers, so a comparison that is no order (texts that are not numbers) still
// gives a permutation, never a read past the vector.
template <typename T, typename Before>
void quickSort(std::vector<T> &v, int64_t first, int64_t last, const Before &before) {
    if (first < 0 || last >= int64_t(v.size())) return;
    while (first < last) {
        engineStopPoint(); // each range is a pass over its entries, or ten of them
        if (last < first + 10) {
            for (int64_t k = first + 1; k <= last; k++) {
                T t = v[size_t(k)];
                int64_t j = k;
                for (; j > first && before(t, v[size_t(j - 1)]); j--) v[size_t(j)] = v[size_t(j - 1)];
                v[size_t(j)] = t;
            }
            return;
        }
        T pivot = medianOfThree(v, first, last, before);
        int64_t i = first, j = last - 1;
        for (;;) {
            do i++;
            while (i < last - 1 && before(v[size_t(i)], pivot));
            do j--;
            while (j > first && before(pivot, v[size_t(j)]));
            if (i < j) std::swap(v[size_t(i)], v[size_t(j)]);
            else break;
        }
        std::swap(v[size_t(i)], v[size_t(last - 1)]);
        // Recurse into the smaller side, loop on the larger: the stack stays logarithmic.
        if (i - first < last - i) {
            quickSort(v, first, i - 1, before);
            first = i + 1;
        } else {
            quickSort(v, i + 1, last, before);
            last = i - 1;
        }
    }
}

// Ascending by T's less-than.
template <typename T> void quickSort(std::vector<T> &v, int64_t first, int64_t last) {
    quickSort(v, first, last, [](const T &a, const T &b) { return a < b; });
}

template <typename T> void quickSort(std::vector<T> &v) {
    if (!v.empty()) quickSort(v, 0, int64_t(v.size()) - 1);
}
