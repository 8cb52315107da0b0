// Messages the status bar tells once, across its whole width, until the user moves on: each
// comes in forms from the longest to the shortest, and the bar shows the longest that fits it
// (a message cut at the bar's edge loses what it says).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

using StatusMessage = std::vector<std::wstring>; // its forms, longest first

// What the LaTeX preview tells of its start: its first word, said at once, and what came of it.
enum class PreviewNews {
    Opening,   // the preview is being opened
    NoBrowser, // no browser it knows was found: the page went to the system
    NotOpened, // the browser was started but did not open the page in time
    Opened,    // the page is open in a browser
};
const StatusMessage &previewMessage(PreviewNews news);

// A file that begins with a UTF-16 mark but is no clean UTF-16 after it, opened as ANSI text:
// its length is odd, or the byte `offset` begins a surrogate without its partner.
StatusMessage notUtf16Message(const std::wstring &name, bool oddLength, size_t offset);
// A file some of whose bytes have no character in the encoding it was opened in: the text shows
// replacements, and a save over the file asks first.
StatusMessage bytesNotKeptMessage(const std::wstring &name, const std::wstring &encoding);
// A key typed into a read-only tab (a result, a page), named by its tab's name: nothing changed.
StatusMessage readOnlyTabMessage(const std::wstring &name);

// The longest form whose width (`measure`, in the bar's units) is at most `width`; the shortest
// form when none fits, and "" for a message without forms.
std::wstring fittingForm(const StatusMessage &message, int width, const std::function<int(const std::wstring &)> &measure);

// Whether a message of the window system (its number and, for a key, the key's code) is the
// user moving on: a key other than a modifier alone, a mouse button pressed.
bool userMovesOn(unsigned message, unsigned key);
