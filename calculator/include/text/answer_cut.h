// How a long answer is cut: its start, and a line that says how long it was. The line entry
// and the script machine's printed values both cut so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools.h" // cutNote, the line that ends a cut output
// Whether a text of `size` bytes, of a whole `total` bytes long, is shown whole at `limit`.
inline bool shownWhole(size_t size, size_t limit, uint64_t total) {
    return total <= limit && size <= limit;
}
// The text whole, or, when `total` (its whole length; text may hold only its start) passes
// `limit` bytes, its first `limit` bytes, cut back to a character's border, and the cut note.
// A text handed over by moving is cut where it lies, never copied.
std::string wholeOrCut(std::string text, size_t limit, uint64_t total);
