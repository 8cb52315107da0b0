// What the files of the multi-variable polynomial code share: the bounds of their work and
// the arithmetic of coefficient and exponent texts with its fast road for small integers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "polynomial/multipolyn.h"
#include "exact_kernel.h"
#include "value/rational.h"

namespace multipolyn {

// Pairs of terms that one product may form (a tenth of a second on small coefficients).
constexpr double kMaxProductPairs = 1e6;
// Characters of the coefficient and exponent texts of one product term; a product whose
// terms could grow beyond it is refused (numbers grow by their digits, texts with letters
// by being written out again).
constexpr double kMaxTermChars = 2e6;
constexpr double kMaxSymbolicTermChars = 4000;
// Characters of all the coefficients of one product.
constexpr double kMaxProductChars = 4e7;
// Characters of the distinct terms one product keeps (its answer's length, about): each
// distinct term costs a chain of factors, its normalisation and its writing, so two million
// take half a second, and a product of many distinct terms is refused once it passes them
// (the pairs and characters above bound the work on its operands, not what it makes).
constexpr double kMaxResultChars = 2e6;
// Characters of a coefficient or exponent that is no number (a name, a bracket) built by
// adding or multiplying such texts: the engine writes their sum or product out in full and
// reads each operand whole, so building one piece by piece costs the square of its length.
constexpr size_t kMaxExpressionChars = 20000;

// "0", or digits without a leading zero after an optional '-': the texts the arithmetic
// writes for integers.
bool isCanonicalInteger(std::string_view text);

// A coefficient or exponent text: an integer held as the value layer's rational (in words
// while it fits them, in limbs beyond), with the '+' it may be written with ("+5" stays "+5":
// the form belongs to the text, not to the number), or any other text as it is (read and
// written by the layer where it is an integer). The arithmetic below gives the texts that
// fr_multiplication and fr_addition of the polynomial engine write, without the engine for
// integers: the coefficients of a power grow long, and reading and writing their digits at
// every product would cost more than the products.
struct NumberText {
    bool integer = false;  // `value` holds the text's integer
    bool plus = false;     // the integer is written with a leading '+', kept so
    value::Rational value;
    std::string text;  // when no integer

    static NumberText of(const std::string &text);
    std::string written() const;
    void appendTo(std::string &out) const;
    // The integer when it fits a signed word.
    bool word(int64_t &v) const { return integer && value.toInt64(v); }
};

// Digits with signs, fraction bars and points: a text the engine computes as a number, whose
// sums and products do not grow by being written out.
bool isNumberLike(std::string_view text);
// True when a and b together are an expression text (not a number) longer than `limit`: the
// length of their sum.
bool combinesTooLong(const NumberText &a, const NumberText &b, size_t limit = kMaxExpressionChars);

// The index written after "x_" at `p`: blanks, an optional sign and digits, as strtoll reads
// them; no digits read nothing and give 0. `p` moves past the digits and `used` holds what
// was read. False for a negative index or one past 64 bits (index left 0).
bool readVariableIndex(const char *&p, int64_t &index, std::string_view &used);
// The answer to an index that readVariableIndex refused.
std::string indexRangeMessage(std::string_view used);

// Appends the name of variable `index` as poly_variable_name writes it.
void appendVariableName(std::string &out, int64_t index, bool internal);

NumberText product(const NumberText &a, const NumberText &b);
NumberText sum(const NumberText &a, const NumberText &b);
std::string productText(const std::string &a, const std::string &b);
std::string sumText(const std::string &a, const std::string &b);

// A sum of many polynomials taken one at a time, as the steps of a typed sum take them: the
// terms kept merged in the order of their first appearance, as each step's normalisation
// leaves them, and their keys kept in a table from step to step. A step of multipolyn_add or
// multipolyn_subtract would take the whole sum apart and merge it again, so a sum of n terms
// typed cost the square of n. Only sums of plain numbers (see take) are run so.
class SumRun {
  public:
    // A normalised list (taken), or null where it is not one for the run (left with the
    // caller).
    static std::unique_ptr<SumRun> of(MultiPolyn &list);
    ~SumRun();
    SumRun(const SumRun &) = delete;
    SumRun &operator=(const SumRun &) = delete;
    // The sum plus b, or minus b with `subtract` (b normalised): true when taken (b with it);
    // false, both untouched, where the step is not a plain merge of plain terms (a minuend
    // whose first term is 0, which the difference drops; terms that would not come back as
    // they are from the text a step writes), which the caller then takes as before on the
    // list released.
    bool take(MultiPolyn &b, bool subtract);
    // The sum's list; the run is empty afterwards.
    poly_pt *release();

  private:
    SumRun() = default;
    std::vector<poly_pt *> terms_;
    std::unordered_map<std::string, size_t> at_;
    bool settled_ = true;  // every term plain: a merge may have made one otherwise
};

// Puts factor f after `last` in one term's chain; `first` is set by the chain's first factor.
inline void appendFactor(poly_pt *&first, poly_pt *&last, poly_pt *f) {
    if (last) {
        last->next = f;
        f->prev = last;
    } else {
        first = f;
    }
    last = f;
}

}  // namespace multipolyn
