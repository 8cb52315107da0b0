// How much the console holds, so that it stays quick whatever was answered: a long answer is
// shown cut (its start, a note that says how long it is and how to open it whole, its end), and
// the scrollback keeps only the newest text, as terminals bound theirs. The editing component
// lays a line out whole, and a wrapped line of millions of characters costs it seconds and
// hundreds of megabytes; a bounded console never holds one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An answer up to this many bytes is shown whole; a longer one shows its first and last bytes.
inline constexpr size_t kConsoleHeadBytes = size_t(48) << 10;
inline constexpr size_t kConsoleTailBytes = size_t(16) << 10;
inline constexpr size_t kConsoleWholeBytes = kConsoleHeadBytes + kConsoleTailBytes;
// Past this many bytes the console lets its oldest lines go, down to the kept bytes (not on
// every answer: a trim moves the whole text).
inline constexpr int64_t kScrollbackBytes = int64_t(4) << 20;
inline constexpr int64_t kScrollbackKeptBytes = int64_t(3) << 20;

// A long answer as the console shows it: views into the answer, each cut at a character's
// border, and the length of the whole as a reader counts it: without its closing line ends, in
// digits for a whole number (its sign aside), else in characters.
struct ConsoleCut {
    std::string_view head, tail;
    uint64_t length = 0;
    bool digits = false;
};
// None when the answer is shown whole.
std::optional<ConsoleCut> consoleCut(std::string_view answer);
// The answer without the line ends that close it.
std::string_view withoutClosingLineEnds(std::string_view answer);

// A cut answer kept apart from the answer, which can then go: its start, its end and its length.
struct CutAnswer {
    std::string head, tail;
    uint64_t length = 0;
    bool digits = false;
};
CutAnswer keptApart(const ConsoleCut &cut);

// The line between a cut answer's start and end (without a line end): its length, the number
// that names it, and how to open it whole.
std::string consoleCutNote(uint64_t length, bool digits, unsigned number);
// The longest such line.
size_t longestConsoleCutNote();
// The number of the cut answer that a console line names, when the line is such a note.
std::optional<unsigned> consoleCutNoteNumber(std::string_view line);

// What the console shows of an output from byte `shown` on (the bytes before were shown as the
// output came): the rest of it when it is shown whole; else the rest of its start, the note
// of its whole copy `number` on a line of its own, and its end.
std::string consoleShown(std::string_view output, size_t shown, unsigned number);
// The same of a cut kept apart, shown from its start.
std::string consoleShown(const CutAnswer &cut, unsigned number);
// How far the console shows an output that is still being written, of which `written` was
// read so far: whole characters, and no further than the start that a cut output shows.
size_t consoleStreamEnd(std::string_view written);

// The bytes at the start of a console of `length` bytes that go (0 while it is within its
// bound); the console then lets go of the lines up to the first line start at or after them.
int64_t scrollbackExcess(int64_t length);

// Where the console starts to keep a text written into it at once that is longer than the
// scrollback keeps (a listing of a whole drive): the first line start among its last kept
// bytes, or 0 for a text that fits.
size_t scrollbackStartOf(std::string_view text);

// The length of the longest start of `bytes` that ends no character short: output read while it
// is being written may end inside a character, whose rest comes later.
size_t wholeCharactersLength(std::string_view bytes);
// The characters of UTF-8 text (bytes that begin a character).
uint64_t characterCount(std::string_view bytes);
