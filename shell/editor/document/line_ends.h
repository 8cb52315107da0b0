// How the lines of a text end: "\r\n", "\n" or a lone "\r". A document keeps the kind of the
// file it came from, so that what is typed or pasted into it ends its lines the same way.
#pragma once

#include <string>
#include <string_view>

namespace editor {

// The values are those of the component's end-of-line modes (SC_EOL_*).
enum class LineEnd { CrLf = 0, Cr = 1, Lf = 2 };

std::string_view LineEndBytes(LineEnd kind);

// The kind most line ends of the text are; a tie goes to CR LF, then to LF. A text without any
// line end is `none`.
LineEnd DetectLineEnds(std::string_view text, LineEnd none);

// The text with each of its line ends written as `kind`; "\r\n" counts as one line end.
std::string ConvertLineEnds(std::string_view text, LineEnd kind);

// How much of the text goes into a piece of about `limit` bytes when a long text is given in
// pieces: the whole text when it is no longer; else up to the last line feed within the limit;
// a piece without one ends at a character's start and never between "\r" and "\n". Never 0 for
// a text that is not empty.
size_t WholeLinesPiece(std::string_view text, size_t limit);

}  // namespace editor
