/*
 * Implements the wrappers' rectangle queries and the editor helpers that copy text out of the
 * component or load a document into it. Each text read sizes its buffer one byte past the counted
 * length, because the component also writes a terminating NUL, then trims back to the count.
 * LoadDocument empties the editor, reserves room, appends the text in pieces, and only then sets
 * the line-end mode, the undo history and the save point.
 */
#include "gui_window.h"

#include "editor_messages.h"
#include "line_ends.h"

namespace GUI {

namespace {

// A long document goes into the editor in pieces of about this size.
constexpr size_t kLoadPiece = size_t(16) << 20;

} // namespace

// A wrapper with no window gives an all-zero rectangle.
Rect Window::GetClientRect() const {
    RECT r{};
    if (hwnd != nullptr) ::GetClientRect(hwnd, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

Rect Window::GetWindowRect() const {
    RECT r{};
    if (hwnd != nullptr) ::GetWindowRect(hwnd, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

std::string SelectedText(const ScintillaPrimitive &view) {
    const int64_t start = view.Send(SCI_GETSELECTIONSTART), end = view.Send(SCI_GETSELECTIONEND);
    if (end <= start) return std::string();
    // A selection from 3 to 7 gives 4 bytes: the buffer holds 5 for the NUL, and the resize drops
    // it.
    std::string text(size_t(end - start) + 1, '\0');
    view.Send(SCI_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(end - start));
    return text;
}

std::string DocumentText(const ScintillaPrimitive &view) {
    const int64_t length = view.Send(SCI_GETTEXTLENGTH);
    if (length <= 0) return std::string();
    std::string text(size_t(length) + 1, '\0');
    // The length passed includes the NUL.
    view.Send(SCI_GETTEXT, WPARAM(length + 1), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(length));
    return text;
}

void KeepLineEndsOf(const ScintillaPrimitive &view, std::string_view text) {
    view.Send(SCI_SETEOLMODE, WPARAM(editor::DetectLineEnds(text, editor::LineEnd::CrLf)));
}

void LoadDocument(const ScintillaPrimitive &view, std::string_view text,
                  const std::function<void(size_t done)> &progress) {
    // The editor is emptied before the append, so nothing it held stays. The allocation reserves
    // room for the whole text at once.
    view.Send(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    view.Send(SCI_ALLOCATE, WPARAM(text.size()));
    for (size_t done = 0; done < text.size();) {
        const size_t piece = editor::WholeLinesPiece(text.substr(done), kLoadPiece);
        view.Send(SCI_APPENDTEXT, WPARAM(piece), reinterpret_cast<LPARAM>(text.data() + done));
        done += piece;
        if (progress) progress(done);
    }
    KeepLineEndsOf(view, text);
    // Emptied after the appends, so the loaded text can't be undone; the save point then marks it
    // unmodified.
    view.Send(SCI_EMPTYUNDOBUFFER);
    view.Send(SCI_SETSAVEPOINT);
    view.Send(SCI_GOTOPOS, 0);
}

} // namespace GUI
