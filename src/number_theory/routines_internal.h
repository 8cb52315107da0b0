// Helpers shared by the number-theory routines of sequences, lists and symbols (not part of
// the public interface).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "nat/nat.h"

class BigNumber;

namespace routines {

// A signed integer text (optional '+' or '-', at least one digit) as a sign and a
// magnitude; false for any other text.
bool readInteger(std::string_view text, nat::Nat &magnitude, bool &negative);
// The canonical text of a signed magnitude ("0" for zero, never "-0").
std::string integerText(const nat::Nat &magnitude, bool negative);

// The value of an expression text: numerically (the evaluator's flags 0; a text the
// evaluator refuses comes back unchanged) or as a fraction text "n|d". The fraction road
// normalises the text first: without it, minus signs at the start or after "(" are lost.
std::string numericalValue(BigNumber &bn, const std::string &text);
std::string fractionValue(BigNumber &bn, const std::string &text);
// By bit 0 of the engine's mode word.
std::string modeValue(BigNumber &bn, const std::string &text);

// Index walks over a range of values: a range longer than this is refused.
constexpr int64_t kMaxRangeItems = 1000000;
// Items of an expanded list, and the characters all of them may hold together.
constexpr size_t kMaxListItems = 1000000;
constexpr size_t kMaxListChars = 64u << 20;

// The bytes a listing of terms has written, within its bound (kMaxListingBytes for a typed line).
class BoundedListing {
  public:
    BoundedListing(std::ostream &out, size_t limit) : out_(out), limit_(limit) {}
    // Whether `bytes` more fit (they are counted then).
    bool fits(size_t bytes);
    // The line that ends a listing whose next term, `term`, did not fit.
    void stopBefore(const std::string &term);

  private:
    std::ostream &out_;
    size_t limit_, written_ = 0;
};

}  // namespace routines
